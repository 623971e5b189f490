/*
 * Checks what a page draws on screens, printers and bitmaps by counting the draw calls of green
 * test shapes and reading back pixels or recorded calls. A screen pass has two stages: collecting
 * stores an in-view flag in the shapes for an area, and drawing then goes by those flags and the
 * update rectangle. The fixture's Collect runs the first stage and has to follow the adding of
 * shapes. Printing DCs differ: print-protected shapes, field tags and tab order marks are left
 * out, while band shapes out of view are drawn.
 */
#include "dc.h"
#include "gdiobj.h"
#include "page/fobandshape.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/foshapestrings.h"
#include "page_test_support.h"
#include "property/fopropids.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A shape that counts what it is asked to draw and paints its rectangle green.
class PaintShape : public CFODrawShape {
public:
    void OnDraw(CDC* pDC) override
    {
        // Counting apart from painting tells a skipped shape from one that was drawn but clipped
        // away or painted over.
        ++draws;
        const CRect rc = GetNormalRect();
        pDC->FillSolidRect(&rc, RGB(0, 160, 0));
    }
    void DrawTabOrder(CDC*) override { ++tabMarks; }
    void SetEditor(FOInplaceEditor* pEditor) { m_pInplaceEdit = pEditor; }
    int draws = 0;
    int tabMarks = 0;
};

// A printing DC that draws into an image, as a print preview bitmap would.
class PrintingImageDC : public CImageDC {
public:
    PrintingImageDC(int cx, int cy) : CImageDC(cx, cy) { m_bPrinting = TRUE; }
};

std::vector<CString> TextCalls(const CRecordingDC& dc)
{
    std::vector<CString> texts;
    for (const CString& call : dc.GetCalls())
        if (call.Find(u"ExtTextOut(") == 0) {
            // The text lies between the first and the last quote, so quotes inside it survive.
            // With quotes at 20 and 25, Mid(21, 4) returns the four characters between them.
            const int first = call.Find(u'"');
            const int last = call.ReverseFind(u'"');
            texts.push_back(call.Mid(first + 1, last - first - 1));
        }
    return texts;
}

class PageDrawTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Just the test's own references are dropped here. The page is a member and keeps its list
        // until the fixture is destroyed.
        for (CFODrawShape* p : owned)
            p->Release();
    }
    PaintShape* Add(const CRect& rc)
    {
        auto* p = new PaintShape;
        MakeRect(*p, rc);
        p->AddRef();
        owned.push_back(p);
        p->SetModel(&page);
        page.GetShapeList()->AddRefAppend(p);
        page.InvalidateBounds();
        return p;
    }
    PaintShape* AddToBand(CFOBandShape& band, const CRect& rc)
    {
        auto* p = new PaintShape;
        MakeRect(*p, rc);
        p->AddRef();
        owned.push_back(p);
        band.AddShape(p);
        return p;
    }
    // A drawing pass as the canvas runs it: in-view flags and the visible list for the area,
    // which is then the update rectangle.
    void Collect(const CRect& area)
    {
        page.SetCollectRect(area);
        // The request has to be set before collecting, because collecting without it leaves the
        // old in-view flags in place. Collecting also clears it, so a further pass needs a new
        // request.
        page.SetDrawListFlag(1);
        page.CollectVisibleShapes(area);
        page.SetUpdateRect(area);
    }

    CFODataModel page;
    std::vector<CFODrawShape*> owned;
    const CRect area{0, 0, 400, 300};
};

TEST_F(PageDrawTest, PrintProtectedShapesAreSkippedOnPrintersByEveryDrawing)
{
    struct Case {
        const char* name;
        std::function<void(CFODataModel&, CDC*, const CRect&)> draw;
    };
    const Case cases[] = {
        {"DrawShapes", [](CFODataModel& p, CDC* dc, const CRect& rc) { p.DrawShapes(dc, rc); }},
        {"DrawPanShapes", [](CFODataModel& p, CDC* dc, const CRect& rc) { p.DrawPanShapes(dc, rc); }},
        {"DrawShapesInRectPrint", [](CFODataModel& p, CDC* dc, const CRect& rc) { p.DrawShapesInRectPrint(dc, rc); }},
        {"DrawVisibleShapes", [](CFODataModel& p, CDC* dc, const CRect&) { p.DrawVisibleShapes(dc); }},
    };
    PaintShape* plain = Add(CRect(10, 10, 100, 60));
    PaintShape* guarded = Add(CRect(10, 100, 100, 160));
    ASSERT_TRUE(guarded->SetPropBool(P_ID_PRINTPROTECT, TRUE));
    Collect(area);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plain->draws = guarded->draws = 0;
        CImageDC screen(400, 300);
        c.draw(page, &screen, area);
        EXPECT_EQ(plain->draws, 1);
        EXPECT_EQ(guarded->draws, 1);
        EXPECT_EQ(screen.GetPixel(50, 130), RGB(0, 160, 0));

        PrintingImageDC printer(400, 300);
        c.draw(page, &printer, area);
        // The counts run on from the screen pass: the plain shape goes from 1 to 2, while the
        // protected one stays at 1. The pixel at (50, 130), inside the protected rectangle, stays
        // white on the printer.
        EXPECT_EQ(plain->draws, 2);
        EXPECT_EQ(guarded->draws, 1);
        EXPECT_EQ(printer.GetPixel(50, 30), RGB(0, 160, 0));
        EXPECT_EQ(printer.GetPixel(50, 130), RGB(255, 255, 255));
    }
}

TEST_F(PageDrawTest, DrawShapesNarrowsToTheUpdateRectangleUnlessItIsAPoint)
{
    struct Case {
        CRect update;
        int bRebuild;
        bool drawn;
    };
    // The shape at (50, 50) to (60, 60) lies inside the drawn rectangle of 100 by 100. Cutting
    // that down to (0, 0) to (20, 20) leaves the shape outside; a pending rebuild prevents the
    // cut, so the shape is drawn.
    const Case cases[] = {
        {CRect(5, 5, 5, 5), 0, true},         // a point: the rectangle stays whole
        {CRect(0, 0, 20, 20), 0, false},      // narrowed to the update rectangle
        {CRect(0, 0, 20, 20), 1, true},       // a rebuild is pending: not narrowed
        {CRect(200, 200, 300, 300), 0, false} // the rectangle misses the update rectangle
    };
    PaintShape* shape = Add(CRect(50, 50, 60, 60));
    Collect(area);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.update.left * 1000 + c.update.right + c.bRebuild);
        shape->draws = 0;
        page.SetUpdateRect(c.update);
        page.SetDrawListFlag(c.bRebuild);
        CImageDC dc(400, 300);
        page.DrawShapes(&dc, CRect(0, 0, 100, 100));
        EXPECT_EQ(shape->draws, c.drawn ? 1 : 0);
    }
}

TEST_F(PageDrawTest, CollectingSetsInViewFlagsOfVisibleShapesAndTheBackgroundBand)
{
    PaintShape* inside = Add(CRect(10, 10, 50, 50));
    PaintShape* outside = Add(CRect(600, 600, 650, 650));
    PaintShape* hidden = Add(CRect(20, 20, 60, 60));
    const BOOL bHide = FALSE;
    hidden->SetVisible(&bHide);
    PaintShape* bandInside = AddToBand(*page.GetMasterShape(), CRect(0, 0, 30, 30));
    PaintShape* bandOutside = AddToBand(*page.GetMasterShape(), CRect(900, 900, 950, 950));

    Collect(area);
    EXPECT_TRUE(inside->IsNewShape());
    EXPECT_FALSE(outside->IsNewShape());
    EXPECT_FALSE(hidden->IsNewShape());
    EXPECT_TRUE(bandInside->IsNewShape());
    EXPECT_FALSE(bandOutside->IsNewShape());
    EXPECT_EQ(inside->GetDrawingRect(), area);
    EXPECT_EQ(page.GetDrawListFlag(), 0);

    CImageDC dc(400, 300);
    page.DrawShapes(&dc, area);
    EXPECT_EQ(inside->draws, 1);
    EXPECT_EQ(outside->draws, 0);
    EXPECT_EQ(hidden->draws, 0);

    // Without a new request the flags stay as they are.
    page.SetCollectRect(CRect(500, 500, 700, 700));
    // The new collect rectangle covers the shape at (600, 600) and misses the one at (10, 10), so
    // recomputed flags would fail both expectations below.
    page.CollectVisibleShapes(CRect());
    EXPECT_TRUE(inside->IsNewShape());
    EXPECT_FALSE(outside->IsNewShape());
}

TEST_F(PageDrawTest, MarkingTakesTheUpdateRectangleOnlyWhileARebuildIsRequested)
{
    PaintShape* a = Add(CRect(0, 0, 10, 10));
    PaintShape* b = Add(CRect(100, 100, 110, 110));
    page.SetUpdateRect(CRect(0, 0, 50, 50));
    page.SetDrawListFlag(1);
    page.MarkShapesInUpdateRect();
    EXPECT_TRUE(a->IsNewShape());
    EXPECT_FALSE(b->IsNewShape());
    // The shape outside the update rectangle still receives it as its drawing rectangle.
    EXPECT_EQ(b->GetDrawingRect(), CRect(0, 0, 50, 50));
    EXPECT_EQ(page.GetDrawListFlag(), 0);

    page.SetUpdateRect(CRect(90, 90, 120, 120));
    // No rebuild is requested this time. The rectangle now fits b and misses a, yet both flags
    // keep their first values.
    page.MarkShapesInUpdateRect();
    EXPECT_TRUE(a->IsNewShape());
    EXPECT_FALSE(b->IsNewShape());
}

TEST_F(PageDrawTest, FieldTagsShowTheDataFieldNameShortenedAfterFifteenCharacters)
{
    struct Case {
        const char16_t* field;
        const char16_t* tag;  // null: no tag
    };
    // The limit is 15 characters, not UTF-16 units. Thirteen letters, an emoji and R make 15
    // characters in 16 units and stay whole; fourteen letters, an emoji and Z make 16 characters,
    // so the cut falls after the emoji and keeps its surrogate pair together.
    const Case cases[] = {
        {u"", nullptr},
        {u"CustomerNumber1", u"CustomerNumber1"},
        {u"CustomerNumber12", u"CustomerNumber1..."},
        {u"CustomerNumberLong20", u"CustomerNumberL..."},
        // A character outside the basic plane counts once and is never cut in two.
        {u"CustomerNumbe\U0001F600R", u"CustomerNumbe\U0001F600R"},
        {u"CustomerNumber\U0001F600Z", u"CustomerNumber\U0001F600..."},
        // A lone high surrogate at the end is one character of its own.
        {u"Customer\xD83D", u"Customer\xD83D"},
    };
    std::vector<PaintShape*> shapes;
    int x = 10;
    for (const Case& c : cases) {
        PaintShape* p = Add(CRect(x, 40, x + 60, 80));
        x += 65;
        ASSERT_TRUE(p->SetPropInt(P_ID_EXT_BIND_DATA, 1));
        p->SetPropString(P_ID_EXT_DBNAME, c.field);
        ASSERT_EQ(FOGetDbFieldName(p), CString(c.field));
        shapes.push_back(p);
    }
    // This shape has a field name but is not bound, so it must add no tag; the exact comparison of
    // the text list would reveal one.
    PaintShape* unbound = Add(CRect(10, 200, 90, 240));
    ASSERT_TRUE(unbound->SetPropString(P_ID_EXT_DBNAME, u"NotBound"));
    Collect(area);

    CRecordingDC dc(400, 300);
    page.DrawBoundFieldTags(&dc, area);
    std::vector<CString> expected;
    for (const Case& c : cases)
        if (c.tag)
            expected.push_back(c.tag);
    EXPECT_EQ(TextCalls(dc), expected);

    // The text sits left of the anchor (right - 2, top + 2) of the shape's bounds.
    const CRect rcBound = shapes[3]->GetBoundRect();
    // The width has to be measured in the font the tags are drawn with, or the expected x would be
    // off.
    CFont* pOld = dc.SelectObject(FOGetGlobalResources().m_fontSmall.get());
    const CSize extent = dc.GetTextExtent(CString(u"CustomerNumberL..."));
    dc.SelectObject(pOld);
    CString strCall;
    // With a right edge of 265 and a text width of 70, x is 265 - 2 - 70 - 6 = 187; y is 2 below
    // the anchor. The casts are there because %d reads an int and rectangle fields are LONG.
    strCall.Format(u"ExtTextOut(%d,%d,", static_cast<int>(rcBound.right - 2 - extent.cx - 6),
                   static_cast<int>(rcBound.top + 4));
    bool bFound = false;
    for (const CString& call : dc.GetCalls())
        bFound = bFound || (call.Find(strCall) == 0 && call.Find(u"CustomerNumberL...") > 0);
    EXPECT_TRUE(bFound) << strCall.ToUtf8();
}

TEST_F(PageDrawTest, FieldTagsOnlyInDesignModeOnScreen)
{
    PaintShape* p = Add(CRect(10, 10, 90, 50));
    ASSERT_TRUE(p->SetPropInt(P_ID_EXT_BIND_DATA, 1));
    ASSERT_TRUE(p->SetPropString(P_ID_EXT_DBNAME, u"Name"));
    Collect(area);

    CRecordingDC printer(400, 300);
    printer.m_bPrinting = TRUE;
    page.DrawBoundFieldTags(&printer, area);
    EXPECT_TRUE(TextCalls(printer).empty());

    page.GetFormProperties()->m_bDesignMode = FALSE;
    // The same screen DC serves both passes. As no text is written with design mode off, the
    // single tag found at the end must come from the second pass.
    CRecordingDC screen(400, 300);
    page.DrawBoundFieldTags(&screen, area);
    EXPECT_TRUE(TextCalls(screen).empty());

    page.GetFormProperties()->m_bDesignMode = TRUE;
    page.DrawBoundFieldTags(&screen, area);
    EXPECT_EQ(TextCalls(screen), std::vector<CString>{CString(u"Name")});
}

TEST_F(PageDrawTest, FieldTagsLeaveOutShapesBeingEdited)
{
    class Editor : public FOInplaceEditor {
    public:
        void GetEditText(CString& s) override { s.Empty(); }
        void SetEditText(const CString&) override {}
    } editor;
    PaintShape* edited = Add(CRect(10, 10, 90, 50));
    PaintShape* other = Add(CRect(110, 10, 190, 50));
    // std::pair decays the literals to character pointers, which gives both pairs the one type the
    // list needs although the names differ in length.
    for (auto [p, name] : {std::pair{edited, u"Edited"}, std::pair{other, u"Other"}}) {
        ASSERT_TRUE(p->SetPropInt(P_ID_EXT_BIND_DATA, 1));
        ASSERT_TRUE(p->SetPropString(P_ID_EXT_DBNAME, name));
    }
    edited->SetEditor(&editor);
    Collect(area);
    CRecordingDC dc(400, 300);
    page.DrawBoundFieldTags(&dc, area);
    // The editor is a local object and the shape outlives it, so the pointer must be cleared
    // before the test returns.
    edited->SetEditor(nullptr);
    EXPECT_EQ(TextCalls(dc), std::vector<CString>{CString(u"Other")});
}

TEST_F(PageDrawTest, TabOrderMarksOnScreenForTabOrderShapesOnly)
{
    PaintShape* inOrder = Add(CRect(10, 10, 60, 40));
    // The mark depends on this property being present, here with the value FALSE; the other shape
    // lacks it and gets no mark.
    ASSERT_TRUE(inOrder->SetPropBool(P_ID_TABORDERPROTECT, FALSE));
    PaintShape* noProperty = Add(CRect(100, 10, 160, 40));
    Collect(area);

    PrintingImageDC printer(400, 300);
    // On a printer the method returns TRUE and marks nothing. On the screen it returns the
    // background mode it found and leaves mode and colours as they were.
    EXPECT_EQ(page.DrawTabOrderMarks(&printer, area), TRUE);
    EXPECT_EQ(inOrder->tabMarks, 0);

    CImageDC screen(400, 300);
    const int nMode = screen.GetBkMode();
    const COLORREF crBack = screen.GetBkColor(), crText = screen.GetTextColor();
    EXPECT_EQ(page.DrawTabOrderMarks(&screen, area), nMode);
    EXPECT_EQ(screen.GetBkMode(), nMode);
    EXPECT_EQ(screen.GetBkColor(), crBack);
    EXPECT_EQ(screen.GetTextColor(), crText);
    EXPECT_EQ(inOrder->tabMarks, 1);
    EXPECT_EQ(noProperty->tabMarks, 0);
}

TEST_F(PageDrawTest, BandShapesOutOfViewAreSkippedOnScreenOnly)
{
    // The background band's shape through the page, the footer's through its own drawing.
    PaintShape* back = AddToBand(*page.GetMasterShape(), CRect(10, 10, 50, 50));
    PaintShape* foot = AddToBand(*page.GetFooterShape(), CRect(10, 10, 50, 50));
    back->SetNewShape(0);
    foot->SetNewShape(0);
    page.GetFormProperties()->m_nBrushType = 0;

    CImageDC screen(400, 300);
    page.DrawMasterBand(&screen, area);
    page.GetFooterShape()->Draw(&screen, area);
    EXPECT_EQ(back->draws, 0);
    EXPECT_EQ(foot->draws, 0);

    // The switch is static and so applies to all bands. It is turned off again before the
    // expectations, so the last pass shows that a printing DC alone is enough.
    CFOBandShape::SetKitPrinting(TRUE);
    page.DrawMasterBand(&screen, area);
    page.GetFooterShape()->Draw(&screen, area);
    CFOBandShape::SetKitPrinting(FALSE);
    EXPECT_EQ(back->draws, 1);
    EXPECT_EQ(foot->draws, 1);

    PrintingImageDC printer(400, 300);
    page.DrawMasterBand(&printer, area);
    page.GetFooterShape()->Draw(&printer, area);
    EXPECT_EQ(back->draws, 2);
    EXPECT_EQ(foot->draws, 2);
    EXPECT_EQ(back->GetDrawingRect(), area);
}

TEST_F(PageDrawTest, MasterBandWithoutAPageIsGivenThisOne)
{
    CFOBackShape* band = page.GetMasterShape();
    PaintShape* shape = AddToBand(*band, CRect(10, 10, 50, 50));
    // This leaves a band that holds a shape but has no page; drawing must set the page on the band
    // and on the shape already in it.
    band->SetModel(nullptr);
    ASSERT_EQ(band->GetModel(), nullptr);
    CImageDC screen(400, 300);
    page.DrawMasterBand(&screen, area);
    EXPECT_EQ(band->GetModel(), &page);
    EXPECT_EQ(shape->GetModel(), &page);
    EXPECT_EQ(shape->draws, 1);
}

TEST_F(PageDrawTest, RenderToBitmapObjectDrawsTheWholeCanvas)
{
    page.SetCanvasSize(CRect(0, 0, 120, 80));
    PaintShape* shape = Add(CRect(20, 20, 60, 50));
    // A background band shape that the last screen pass left out of view is drawn all the same.
    PaintShape* back = AddToBand(*page.GetMasterShape(), CRect(70, 10, 110, 40));
    page.GetFormProperties()->m_nBrushType = 0;
    // Collecting an area beyond the canvas marks both shapes as out of view, so the bitmap would
    // lack them if rendering obeyed the flags of the last pass.
    Collect(CRect(200, 200, 400, 300));
    ASSERT_FALSE(back->IsNewShape());
    CBitmap bitmap;
    page.RenderToBitmapObject(&bitmap);
    BITMAP bm{};
    ASSERT_NE(bitmap.GetSafeHandle(), nullptr);
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 120);
    EXPECT_EQ(bm.bmHeight, 80);
    EXPECT_EQ(shape->draws, 1);
    EXPECT_EQ(shape->GetDrawingRect(), CRect(0, 0, 120, 80));

    // One pixel is enough, since this DC is just the reference for the compatible memory DC.
    CImageDC screen(1, 1);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap* pOld = memory.SelectObject(&bitmap);
    EXPECT_EQ(memory.GetPixel(40, 35), RGB(0, 160, 0));
    EXPECT_EQ(memory.GetPixel(90, 25), RGB(0, 160, 0));
    memory.SelectObject(pOld);
    EXPECT_EQ(back->draws, 1);
}

TEST_F(PageDrawTest, PrintDrawingReachesShapesThroughTheirOutlineMargin)
{
    // Position rectangle (10, 10)-(51, 51); an 8-unit line reaches 8 further out.
    PaintShape* thick = Add(CRect(10, 10, 50, 50));
    ASSERT_TRUE(thick->SetPropInt(P_ID_LINE_WIDTH, 8));
    PaintShape* far = Add(CRect(200, 200, 250, 250));
    struct Case {
        CRect rect;
        int draws;
    };
    // The outer edge is 51 + 8 = 59, and touching counts: a rectangle starting at 59 draws the
    // shape, one starting at 60 does not. On the near side, 10 - 8 = 2 meets the rectangle that
    // ends at 2.
    for (const Case& c : {Case{CRect(59, 0, 90, 90), 1}, Case{CRect(60, 0, 90, 90), 0},
                          Case{CRect(0, 59, 90, 90), 1}, Case{CRect(0, 0, 2, 2), 1}}) {
        SCOPED_TRACE(c.rect.left * 100 + c.rect.top);
        thick->draws = far->draws = 0;
        PrintingImageDC printer(400, 300);
        // The result is 2 even where nothing is drawn, so it is not the number of shapes drawn.
        EXPECT_EQ(page.DrawShapesInRectPrint(&printer, c.rect), 2);
        EXPECT_EQ(thick->draws, c.draws);
        EXPECT_EQ(far->draws, 0);
    }
}

TEST_F(PageDrawTest, PanViewLeavesOutShapesHiddenFromIt)
{
    PaintShape* shown = Add(CRect(10, 10, 50, 50));
    PaintShape* hidden = Add(CRect(100, 100, 150, 150));
    ASSERT_TRUE(hidden->SetPropBool(P_ID_PAN_SHOW, FALSE));
    CImageDC screen(400, 300);
    page.DrawPanShapes(&screen, area);
    EXPECT_EQ(shown->draws, 1);
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_EQ(screen.GetPixel(120, 120), RGB(255, 255, 255));
}

TEST(PageDrawBitmap, ScaledBitmapStaysInsideTheRectangle)
{
    struct Case {
        CSize bitmap;
        CRect rect;
        CRect expected;  // where the bitmap lands
    };
    // A bitmap that fits keeps its size, and a larger one shrinks by the smaller of the two
    // ratios. For 300 by 100 in 100 by 10 these are 1/3 and 1/10, giving 30 by 10, centred from
    // (100 - 30) / 2 = 35 to 65.
    const Case cases[] = {
        {CSize(100, 50), CRect(0, 0, 400, 400), CRect(150, 175, 250, 225)},  // own size, centred
        {CSize(100, 50), CRect(0, 0, 40, 40), CRect(0, 10, 40, 30)},         // wide: full width
        {CSize(50, 100), CRect(0, 0, 40, 40), CRect(10, 0, 30, 40)},         // tall: full height
        {CSize(300, 100), CRect(0, 0, 100, 10), CRect(35, 0, 65, 10)},       // wider but less so
        {CSize(100, 300), CRect(0, 0, 10, 100), CRect(0, 35, 10, 65)},
        {CSize(80, 80), CRect(0, 0, 40, 40), CRect(0, 0, 40, 40)},           // equal aspect
    };
    CFODataModel page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitmap.cx * 1000 + c.rect.Width());
        // The target is larger than the rectangles in the table, so the pixels just past their
        // right and bottom edges can still be read as untouched white.
        CImageDC target(500, 500);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&target, c.bitmap.cx, c.bitmap.cy));
        {
            CDC fill;
            fill.CreateCompatibleDC(&target);
            CBitmap* pOld = fill.SelectObject(&bitmap);
            fill.FillSolidRect(0, 0, c.bitmap.cx, c.bitmap.cy, RGB(255, 0, 0));
            // GDI allows a bitmap in one DC at a time, so it must leave this one before
            // DrawBitmapScaled uses it.
            fill.SelectObject(pOld);
        }
        page.DrawBitmapScaled(&target, c.rect, &bitmap, RGB(0, 0, 255));
        const CRect& e = c.expected;
        EXPECT_EQ(target.GetPixel(e.left, e.top), RGB(255, 0, 0));
        EXPECT_EQ(target.GetPixel(e.right - 1, e.bottom - 1), RGB(255, 0, 0));
        // Blue is expected just outside the bitmap where a margin exists. Where the bitmap reaches
        // the rectangle's edge, that pixel lies beyond the rectangle, so each side has its own
        // condition.
        if (e.left > c.rect.left) {
            EXPECT_EQ(target.GetPixel(e.left - 1, e.top), RGB(0, 0, 255));
        }
        if (e.top > c.rect.top) {
            EXPECT_EQ(target.GetPixel(e.left, e.top - 1), RGB(0, 0, 255));
        }
        if (e.right < c.rect.right) {
            EXPECT_EQ(target.GetPixel(e.right, e.top), RGB(0, 0, 255));
        }
        if (e.bottom < c.rect.bottom) {
            EXPECT_EQ(target.GetPixel(e.left, e.bottom), RGB(0, 0, 255));
        }
        // Nothing reaches beyond the rectangle.
        EXPECT_EQ(target.GetPixel(c.rect.right, c.rect.top), RGB(255, 255, 255));
        EXPECT_EQ(target.GetPixel(c.rect.left, c.rect.bottom), RGB(255, 255, 255));
    }
}

TEST(PageDrawBitmap, NormalizeRectSwapsReversedEdges)
{
    CFODataModel page;
    // Both axes are reversed here: 10 and 0 swap, and so do 20 and 5. The second call shows that a
    // rectangle already in order comes back unchanged.
    EXPECT_EQ(page.NormalizeRect(CRect(10, 20, 0, 5)), CRect(0, 5, 10, 20));
    EXPECT_EQ(page.NormalizeRect(CRect(0, 5, 10, 20)), CRect(0, 5, 10, 20));
}

}  // namespace
