// Printing of a canvas page: print pages and tiles, page parts as one copy or a grid of
// copies, the header and footer texts, the view's print loop on the private CUPS queue and
// the print preview.
#include "canvas_view_support.h"
#include "page_fixture.h"

#include "controls.h"
#include "dc.h"
#include "frame.h"
#include "page/foformprops.h"
#include "page/fohelpline.h"
#include "page/foprintsetup.h"
#include "property/fopropids.h"
#include "view/foextview.h"
#include "print.h"
#include "winapp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// A rectangle shape that notes where it stands each time it is drawn.
class ProbeShape : public TaggedShape {
public:
    ProbeShape(const CRect& rc, std::vector<Bounds>* pDrawn) : TaggedShape("p", rc), m_pDrawn(pDrawn) {}
    void OnDraw(CDC* pDC) override
    {
        m_pDrawn->push_back(Bounds(GetBoundRect()));
        TaggedShape::OnDraw(pDC);
    }

private:
    std::vector<Bounds>* m_pDrawn;
};

// A page of the canvas rectangle whose print page (its printed-page rectangle) is cx by cy.
std::unique_ptr<CFODataModel> MakePrintPage(const CRect& rcCanvas, int cx, int cy)
{
    auto pPage = std::make_unique<CFODataModel>();
    pPage->SetCanvasSize(rcCanvas);
    // The page keeps the printable rectangle plus one.
    pPage->SetScaledPageRect(CRect(0, 0, cx - 1, cy - 1));
    return pPage;
}

Bounds PrintPageAt(CFOViewCore& core, int n)
{
    RECT rc{};
    core.GetPrintPageRectAt(&rc, &n);
    return Bounds(rc);
}

// ---------------------------------------------------------------------------------------
// Page parts

struct PagePartCase {
    const char* name;
    CRect canvas;           // the page
    CRect part;             // the rectangle drawn into
    std::vector<int> lefts;  // where the shape's left edge stands at each drawing
};

TEST(CanvasPagePart, OneCopyOrACentredGridAndThePageStaysPut)
{
    const PagePartCase cases[] = {
        {"two copies side by side", CRect(0, 0, 100, 100), CRect(0, 0, 250, 100), {10 + 21, 10 + 125}},
        {"twice as wide leaves no room for the gap", CRect(0, 0, 100, 100), CRect(0, 0, 200, 100), {10}},
        {"smaller than the page", CRect(0, 0, 100, 100), CRect(0, 0, 60, 150), {10}},
        {"a page away from the origin", CRect(40, 30, 140, 130), CRect(40, 30, 290, 130), {50 + 21, 50 + 125}},
        {"a column of copies", CRect(0, 0, 100, 100), CRect(0, 0, 100, 320), {10, 10, 10}},
        {"half a unit of room rounds away from zero", CRect(0, 0, 100, 100), CRect(0, 0, 209, 100), {10 + 1, 10 + 105}},
    };
    for (const PagePartCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto pPage = MakePrintPage(c.canvas, 400, 300);
        std::vector<Bounds> drawn;
        const CRect rcShape(c.canvas.left + 10, c.canvas.top + 10, c.canvas.left + 40, c.canvas.top + 30);
        auto* pShape = new ProbeShape(rcShape, &drawn);
        pPage->AddShape(pShape);
        BareCore core;
        LayOut(core, pPage.get(), 400, 300);
        CRecordingDC dc(400, 400);
        const RECT rcPart = c.part;
        core.DrawPagePart(&dc, &rcPart);
        std::vector<int> lefts;
        for (const Bounds& b : drawn)
            lefts.push_back(b.left);
        EXPECT_EQ(lefts, c.lefts);
        EXPECT_EQ(BoundsOf(pShape), Bounds(rcShape));
        EXPECT_EQ(Bounds(pPage->GetExtentRect()), Bounds(c.canvas));
    }
}

TEST(CanvasPagePart, GridRowsStepByThePageHeightAndTheGap)
{
    auto pPage = MakePrintPage(CRect(0, 0, 100, 100), 400, 300);
    std::vector<Bounds> drawn;
    pPage->AddShape(new ProbeShape(CRect(10, 10, 40, 30), &drawn));
    BareCore core;
    LayOut(core, pPage.get(), 400, 300);
    CRecordingDC dc(400, 400);
    // 2 x 2 copies in 230 x 230: (230 - 208) / 2 = 11 on both axes.
    const RECT rcPart{0, 0, 230, 230};
    core.DrawPagePart(&dc, &rcPart);
    std::vector<std::pair<int, int>> at;
    for (const Bounds& b : drawn)
        at.emplace_back(b.left, b.top);
    EXPECT_EQ(at, (std::vector<std::pair<int, int>>{{21, 21}, {21, 125}, {125, 21}, {125, 125}}));
}

// The recorded calls of a DC, one a line.
std::string CallText(const CRecordingDC& dc)
{
    std::string s;
    for (const CString& call : dc.GetCalls())
        s += call.ToUtf8() + "\n";
    return s;
}

// A screen fills the page part with the page's back colour and shows the tab-order numbers while
// they are edited; a printer gets white and no numbers.
TEST(CanvasPagePart, PrinterAndScreenDifferInBackgroundAndTabOrderNumbers)
{
    auto pPage = MakePrintPage(CRect(0, 0, 100, 100), 400, 300);
    pPage->GetFormProperties()->m_crPageBackColor = RGB(10, 200, 30);
    for (const CRect& rc : {CRect(10, 10, 40, 40), CRect(50, 50, 80, 80)}) {
        auto* pShape = new TaggedShape("t", rc);
        ASSERT_TRUE(pShape->SetPropBool(P_ID_TABORDERPROTECT, FALSE));
        pPage->AddShape(pShape);
    }
    BareCore core;
    LayOut(core, pPage.get(), 400, 300);

    CImageDC screen(50, 50);
    const RECT rcFill{0, 0, 20, 20};
    core.FillPageBackground(&screen, &rcFill);
    EXPECT_EQ(screen.GetPixel(5, 5), RGB(10, 200, 30));
    CImageDC printer(50, 50);
    printer.m_bPrinting = TRUE;
    core.FillPageBackground(&printer, &rcFill);
    EXPECT_EQ(printer.GetPixel(5, 5), RGB(255, 255, 255));

    const struct {
        const char* name;
        BOOL bPrinting;
        int nTabOrderEditing;
        bool bNumbers;
    } cases[] = {
        {"picture while the tab order is edited", FALSE, 1, true},
        {"printer while the tab order is edited", TRUE, 1, false},
        {"picture otherwise", FALSE, 0, false},
    };
    const RECT rcPage{0, 0, 100, 100};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core.m_nTabOrderEditing = c.nTabOrderEditing;
        CRecordingDC dc(200, 200);
        dc.m_bPrinting = c.bPrinting;
        core.DrawPagePart(&dc, &rcPage);
        const std::string calls = CallText(dc);
        EXPECT_EQ(calls.find("Text") != std::string::npos, c.bNumbers) << calls;
    }
}

// The background band draws the design frame of a form while nothing is selected: the canvas
// tells the page at each drawing of its backdrop.
TEST(CanvasPagePart, TheBackdropTellsTheBandWhetherTheFormIsSelected)
{
    auto pPage = MakePrintPage(CRect(0, 0, 100, 100), 400, 300);
    auto* pShape = new TaggedShape("t", CRect(10, 10, 40, 40));
    pPage->AddShape(pShape);
    BareCore core;
    LayOut(core, pPage.get(), 400, 300);
    const RECT rc{0, 0, 100, 100};
    for (const bool bSelected : {false, true, false}) {
        core.m_listSelected.RemoveAll();
        if (bSelected)
            core.m_listSelected.AddTail(pShape);
        CImageDC dc(100, 100);
        core.DrawPageBackdrop(&dc, &rc);
        EXPECT_EQ(pPage->GetFormSelected(), bSelected ? 0 : 1) << bSelected;
    }
    core.m_listSelected.RemoveAll();
}

// ---------------------------------------------------------------------------------------
// The last passes of a screen drawing

// The MoveTo and LineTo calls of a recording DC, in order.
std::vector<std::string> LineCalls(const CRecordingDC& dc)
{
    std::vector<std::string> out;
    for (const CString& call : dc.GetCalls()) {
        const std::string s = call.ToUtf8();
        if (s.rfind("MoveTo(", 0) == 0 || s.rfind("LineTo(", 0) == 0)
            out.push_back(s);
    }
    return out;
}

TEST(CanvasPageDrawing, GuideLinesInDesignModeAndTheEditedControlsFrameInRunMode)
{
    struct Case {
        const char* name;
        BOOL bDesign;
        BOOL bPrinter;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Drawn twice: white first, then with the guide-line pen.
        {"design mode: the guide line across the area", TRUE, FALSE,
         {"MoveTo(0,100)", "LineTo(400,100)", "MoveTo(0,100)", "LineTo(400,100)"}},
        // The control's normal rectangle reaches one past its far corner.
        {"run mode: the frame of the control, closed at its start", FALSE, FALSE,
         {"MoveTo(50,60)", "LineTo(151,60)", "LineTo(151,91)", "LineTo(50,91)", "LineTo(50,60)"}},
        {"nothing on a printer DC", FALSE, TRUE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pPage = MakePage(400, 300);
        auto* pControl = new TaggedShape("c", CRect(50, 60, 150, 90));
        pPage->AddShape(pControl);
        pPage->AppendHelpLine(new CFOPHelpLine(CFOPHelpLine::kHorizontal, CPoint(0, 100)));
        pPage->SetDesignMode(c.bDesign);
        BareCore core;
        LayOut(core, pPage.get(), 400, 300);
        pControl->AddRef();  // the canvas holds the edited control
        core.m_pEditControlShape = pControl;
        const CRect area(0, 0, 400, 300);
        pPage->SetUpdateRect(area);
        CRecordingDC dc(400, 300);
        dc.m_bPrinting = c.bPrinter;
        core.PrepareDC(&dc, TRUE);
        dc.ClearCalls();
        core.DrawArea(&dc, area);
        EXPECT_EQ(LineCalls(dc), c.lines);
    }
}

// A repaint of part of the page draws the dotted guide lines with their dots where the whole
// page's drawing put them.
TEST(CanvasPageDrawing, GuideLineDotsStayInPlaceWhenPartOfThePageIsDrawnAgain)
{
    auto pPage = MakePage(400, 300);
    pPage->AppendHelpLine(new CFOPHelpLine(CFOPHelpLine::kHorizontal, CPoint(0, 100)));
    pPage->AppendHelpLine(new CFOPHelpLine(CFOPHelpLine::kVertical, CPoint(100, 0)));
    pPage->SetDesignMode(TRUE);
    BareCore core;
    LayOut(core, pPage.get(), 400, 300);
    const CRect all(0, 0, 400, 300);
    pPage->SetUpdateRect(all);
    CImageDC whole(500, 400);
    core.PrepareDC(&whole, TRUE);
    core.DrawArea(&whole, all);
    CImageDC parts(500, 400);
    core.PrepareDC(&parts, TRUE);
    core.DrawArea(&parts, all);
    // Strips that begin one dot off the lines' own start.
    core.DrawArea(&parts, CRect(101, 0, 400, 300));
    core.DrawArea(&parts, CRect(0, 151, 400, 300));
    const QImage a = whole.GetImage()->copy(), b = parts.GetImage()->copy();
    ASSERT_EQ(a.size(), b.size());
    int nDiffering = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            nDiffering += a.pixel(x, y) != b.pixel(x, y);
    EXPECT_EQ(nDiffering, 0);
}

// A rectangle that counts how often it is drawn.
class CountedShape : public TaggedShape {
public:
    using TaggedShape::TaggedShape;
    void OnDraw3d(CDC* pDC) override
    {
        ++nDrawn;
        TaggedShape::OnDraw3d(pDC);
    }
    int nDrawn = 0;
};

// In run mode the shape under the mouse is drawn a second time over the page, when the hover
// option is on and the drawn area meets it; design mode draws it once.
TEST(CanvasPageDrawing, RunModeDrawsTheHoveredShapeAgain)
{
    struct Case {
        const char* name;
        BOOL bDesign, bHover;
        CRect area;
        int nDrawn;
    };
    const Case cases[] = {
        {"run mode", FALSE, TRUE, CRect(0, 0, 400, 300), 2},
        {"hover option off", FALSE, FALSE, CRect(0, 0, 400, 300), 1},
        {"area beside the shape", FALSE, TRUE, CRect(0, 0, 400, 50), 0},
        {"design mode", TRUE, TRUE, CRect(0, 0, 400, 300), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pPage = MakePage(400, 300);
        auto* pShape = new CountedShape("s", CRect(50, 60, 150, 90));
        pPage->AddShape(pShape);
        pPage->SetDesignMode(c.bDesign);
        BareCore core;
        LayOut(core, pPage.get(), 400, 300);
        core.m_bHoverHighlight = c.bHover;
        core.SetMouseOverShape(pShape);
        pPage->SetUpdateRect(CRect(0, 0, 400, 300));
        CRecordingDC dc(400, 300);
        core.PrepareDC(&dc, TRUE);
        pShape->nDrawn = 0;
        core.DrawArea(&dc, c.area);
        EXPECT_EQ(pShape->nDrawn, c.nDrawn);
        core.SetMouseOverShape(nullptr);
    }
}

// A pass over part of the page marks the shapes of the whole drawn area: the next pass, over
// another part, draws the shapes there without marking them again.
TEST(CanvasPageDrawing, APassOverAnotherPartDrawsTheShapesThere)
{
    auto pPage = MakePage(400, 300);
    auto* pLeft = new CountedShape("l", CRect(20, 20, 60, 60));
    auto* pRight = new CountedShape("r", CRect(300, 200, 340, 240));
    pPage->AddShape(pLeft);
    pPage->AddShape(pRight);
    BareCore core;
    LayOut(core, pPage.get(), 400, 300);
    pPage->SetUpdateRect(CRect(0, 0, 400, 300));
    pPage->SetDrawListFlag(1);
    CRecordingDC dc(400, 300);
    core.PrepareDC(&dc, TRUE);
    core.DrawArea(&dc, CRect(0, 0, 200, 300));
    EXPECT_EQ(pLeft->nDrawn, 1);
    EXPECT_EQ(pRight->nDrawn, 0);
    core.DrawArea(&dc, CRect(200, 0, 400, 300));
    EXPECT_EQ(pLeft->nDrawn, 1);
    EXPECT_EQ(pRight->nDrawn, 1);
}

// ---------------------------------------------------------------------------------------
// Print pages and tiles

TEST(CanvasPrintPages, NumberedRowByRowFromTheTopOrTheBottom)
{
    auto pPage = MakePrintPage(CRect(0, 0, 1000, 900), 400, 300);
    BareCore core;
    LayOut(core, pPage.get(), 400, 300);
    struct Case {
        int yDirection;
        int n;
        Bounds expected;
    };
    const Case cases[] = {
        {1, 1, {0, 0, 400, 300}},       {1, 3, {800, 0, 1200, 300}},  {1, 4, {0, 300, 400, 600}},
        {1, 9, {800, 600, 1200, 900}},  {1, 0, {0, 0, 0, 0}},         {-1, 1, {0, 900, 400, 600}},
        {-1, 4, {0, 600, 400, 300}},    {-1, -2, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.n << " y direction " << c.yDirection);
        core.SetYDirection(c.yDirection);
        EXPECT_EQ(PrintPageAt(core, c.n), c.expected);
    }
    core.SetYDirection(1);
    EXPECT_EQ(core.GetPrintPageCount(), 9);
    const SIZE tile{500, 500};
    RECT rc{};
    const int n = 2;
    core.GetTileRect(&rc, &n, &tile);
    EXPECT_EQ(Bounds(rc), Bounds(500, 0, 1000, 500));
    EXPECT_EQ(core.GetTileCount(), 4);
    // Tiles across times tiles down, each rounded up; a side that is not positive has none.
    const struct {
        CSize tile;
        int nCount;
    } tiles[] = {{{300, 400}, 12}, {{1000, 900}, 1}, {{999, 1}, 1800}, {{0, 400}, 0}, {{300, -5}, 0}};
    for (const auto& t : tiles) {
        core.m_sizeTile = t.tile;
        EXPECT_EQ(core.GetTileCount(), t.nCount) << t.tile.cx << " x " << t.tile.cy;
    }
    core.m_sizeTile = CSize(500, 500);

    // A print page without width has no pages at all.
    pPage->SetScaledPageRect(CRect(0, 0, -1, 299));
    EXPECT_EQ(PrintPageAt(core, 1), Bounds(0, 0, 0, 0));
    EXPECT_EQ(core.GetPrintPageCount(), 0);
}

TEST(CanvasPrintPages, BlankPagesAndTrailingBlanksLeftOut)
{
    auto pPage = MakePrintPage(CRect(0, 0, 1000, 900), 400, 300);
    BareCore core;
    LayOut(core, pPage.get(), 400, 300);
    const SIZE tile{500, 500};
    for (int n = 1; n <= 9; ++n) {
        EXPECT_TRUE(core.IsPrintPageBlank(&n)) << n;
        EXPECT_TRUE(core.IsTileBlank(&n, &tile)) << n;
    }
    CPrintInfo info;
    info.m_bPreview = TRUE;
    core.OnPreparePrinting(&info);
    EXPECT_EQ(info.GetMaxPage(), 0u);

    // A shape on page 5 (second row, second column): pages after it are dropped.
    pPage->AddShape(new TaggedShape("a", CRect(450, 350, 500, 380)));
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(core.IsPrintPageBlank(&n), n != 5) << n;
    const int nTile = 1;
    EXPECT_FALSE(core.IsTileBlank(&nTile, &tile));
    core.OnPreparePrinting(&info);
    EXPECT_EQ(info.GetMaxPage(), 5u);
    EXPECT_EQ(pPage->GetOptionC(), 5);
}

// The print rectangle's top-left in canvas units: the page setup's unit follows its flags, and
// the print scale factors act on left and top only (truncated).
TEST(CanvasPrintPages, PrintRectangleOffsetInCanvasUnits)
{
    struct Case {
        const char* name;
        int nCanvasMode;
        DWORD dwUnit;
        RECT rcMargin;
        float fScaleX, fScaleY;
        Bounds expected;
    };
    const Case cases[] = {
        {"hundredths of a millimetre", MM_ANISOTROPIC, FO_PSD_INHUNDREDTHSOFMILLIMETERS, {2540, 1270, 5080, 2540}, 1, 1,
         {96, 48, 192, 96}},
        {"thousandths of an inch", MM_ANISOTROPIC, FO_PSD_INTHOUSANDTHSOFINCHES, {1000, 500, 2000, 1000}, 1, 1,
         {96, 48, 192, 96}},
        {"scaled left and top", MM_ANISOTROPIC, FO_PSD_INHUNDREDTHSOFMILLIMETERS, {2540, 1270, 5080, 2540}, 0.5f, 0.3f,
         {48, 14, 192, 96}},
        {"canvas in the rectangle's own unit", MM_HIMETRIC, FO_PSD_INHUNDREDTHSOFMILLIMETERS, {2540, 1270, 5080, 2540},
         0.5f, 1, {1270, 1270, 5080, 2540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pPage = MakePrintPage(CRect(0, 0, 1000, 900), 400, 300);
        FOPageSetupRecord record;
        pPage->GetPrintSettings(record);
        record.Flags = (record.Flags & ~(FO_PSD_INHUNDREDTHSOFMILLIMETERS | FO_PSD_INTHOUSANDTHSOFINCHES)) | c.dwUnit;
        record.rtMargin = c.rcMargin;
        pPage->SetPrintSettings(record);
        pPage->GetFormProperties()->m_fPrintXScale = c.fScaleX;
        pPage->GetFormProperties()->m_fPrintYScale = c.fScaleY;
        BareCore core;
        LayOut(core, pPage.get(), 400, 300);
        core.SetMapModeValue(c.nCanvasMode);
        RECT rc{};
        core.GetPrintPageRect(&rc);
        EXPECT_EQ(Bounds(rc), c.expected);
    }
}

// A tile, a rectangle and a print page each note the rectangle the page is drawn for; a print
// page draws the cell of its number.
TEST(CanvasPrintPages, TilesRectanglesAndPrintPagesNoteWhatTheyDraw)
{
    auto pPage = MakePrintPage(CRect(0, 0, 1000, 900), 400, 300);
    std::vector<Bounds> drawn;
    pPage->AddShape(new ProbeShape(CRect(10, 10, 40, 40), &drawn));
    pPage->AddShape(new ProbeShape(CRect(450, 10, 480, 40), &drawn));
    BareCore core;
    LayOut(core, pPage.get(), 400, 300);

    core.m_nTileIndex = 2;
    CRecordingDC dc(400, 400);
    core.DrawTile(&dc);
    EXPECT_EQ(Bounds(core.m_rcPrint), Bounds(500, 0, 1000, 500));
    const RECT rcPart{3, 4, 50, 60};
    core.DrawRectPart(&dc, &rcPart);
    EXPECT_EQ(Bounds(core.m_rcPrint), Bounds(3, 4, 50, 60));

    drawn.clear();
    CPrintInfo info;
    info.m_bPreview = TRUE;
    info.m_nCurPage = 2;
    info.m_rectDraw = CRect(1, 2, 300, 400);
    CRecordingDC printer(400, 400);
    printer.m_bPrinting = TRUE;
    core.PrintPage(&printer, &info);
    EXPECT_EQ(Bounds(core.m_rcPrint), Bounds(1, 2, 300, 400));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].left, 450);
}

// A page laid out as a form counts to the last print page holding a corner of a shape (one
// page at least), or every page with the second option set too.
TEST(CanvasPrintPages, FormLayoutCountsToTheLastPageWithAShapeCorner)
{
    struct Case {
        const char* name;
        int nOptionB;
        std::vector<CRect> shapes;
        int nPages;
    };
    const Case cases[] = {
        {"no shape", 0, {}, 1},
        {"a shape on page 5", 0, {CRect(450, 350, 500, 380)}, 5},
        {"a corner on page 6", 0, {CRect(450, 350, 850, 380)}, 6},
        {"both options: every page", 1, {CRect(450, 350, 500, 380)}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pPage = MakePrintPage(CRect(0, 0, 1000, 900), 400, 300);
        pPage->SetLayoutOptionA(TRUE);
        pPage->SetLayoutOptionB(c.nOptionB);
        for (const CRect& rc : c.shapes)
            pPage->AddShape(new TaggedShape("a", rc));
        BareCore core;
        LayOut(core, pPage.get(), 400, 300);
        CPrintInfo info;
        info.m_bPreview = TRUE;
        EXPECT_TRUE(core.OnPreparePrinting(&info));
        EXPECT_EQ(info.GetMaxPage(), static_cast<UINT>(c.nPages));
        EXPECT_EQ(pPage->GetOptionC(), c.nPages);
    }
}

// Between the begin and the end of a print job the canvas draws into the job's rectangle.
TEST(CanvasPrintPages, BeginAndEndOfAJobSetTheRectangleToDrawInto)
{
    auto pPage = MakePage(400, 300);
    BareCore core;
    LayOut(core, pPage.get(), 400, 300);
    CRect rc;
    EXPECT_EQ(Bounds(*core.GetDrawRect(&rc)), Bounds(0, 0, 400, 300));
    CPrintInfo info;
    info.m_bPreview = TRUE;
    info.m_rectDraw = CRect(10, 20, 500, 700);
    core.OnBeginPrinting(nullptr, &info);
    EXPECT_FALSE(core.IsUpdateLocked());
    EXPECT_EQ(Bounds(*core.GetDrawRect(&rc)), Bounds(10, 20, 500, 700));
    core.m_rcPrint = CRect(50, 50, 10, 60);  // inverted
    EXPECT_EQ(Bounds(*core.GetDrawRect(&rc)), Bounds(0, 0, 0, 0));
    core.m_nPrintPageIndex = 3;
    core.OnEndPrinting(nullptr, &info);
    EXPECT_EQ(core.m_nPrintPageIndex, -1);
    EXPECT_EQ(Bounds(*core.GetDrawRect(&rc)), Bounds(0, 0, 400, 300));
}

// ---------------------------------------------------------------------------------------
// Header and footer

struct DrawnText {
    std::string text;
    Bounds rect;
};

// The DrawText calls of a recording DC.
std::vector<DrawnText> DrawnTexts(const CRecordingDC& dc)
{
    static const QRegularExpression re(QStringLiteral("^DrawText\\(\"(.*)\",(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),"));
    std::vector<DrawnText> out;
    for (const CString& call : dc.GetCalls()) {
        const QString s = QString::fromUtf16(call.GetString(), call.GetLength());
        const QRegularExpressionMatch m = re.match(s);
        if (m.hasMatch())
            out.push_back({m.captured(1).toStdString(),
                           Bounds(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt())});
    }
    return out;
}

TEST(CanvasHeaderFooter, SixTextsInTheirBandsWithThePageFields)
{
    for (const int nDrawBottom : {540, 598}) {
        SCOPED_TRACE(nDrawBottom);
        auto pPage = MakePage(800, 600);
        pPage->SetHeaderTexts(u"L", u"&n/&P", u"R&&D");
        pPage->SetFooterTexts(u"", u"c", u"");
        pPage->SetOptionC(4);
        BareCore core;
        core.AttachModel(pPage.get());
        CRecordingDC dc(800, 600);
        dc.SelectObject(pPage->GetLabelFont(&dc));
        const int h = dc.GetTextExtent(CString(u"S")).cy;
        pPage->DeleteLabelFont();
        CPrintInfo info;
        info.m_nCurPage = 2;
        info.m_rectDraw.SetRect(50, 60, 750, nDrawBottom);
        dc.ClearCalls();
        core.DrawHeaderFooter(&dc, &info);

        const std::vector<DrawnText> texts = DrawnTexts(dc);
        ASSERT_EQ(texts.size(), 6u);
        EXPECT_EQ(texts[0].text, "L");
        EXPECT_EQ(texts[1].text, "Page 2/Total 4");
        EXPECT_EQ(texts[2].text, "R&D");
        EXPECT_EQ(texts[4].text, "c");
        // Header band: from a line below the paper's top to the drawing rectangle's top.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(texts[i].rect.top, h);
            EXPECT_EQ(texts[i].rect.bottom, 60);
        }
        EXPECT_EQ(texts[0].rect.left, 50);
        EXPECT_EQ(texts[2].rect.right, 750);
        EXPECT_NEAR((texts[1].rect.left + texts[1].rect.right) / 2.0, 400.0, 1.0);
        // Footer band: up to a line above the paper's bottom, from the drawing rectangle's bottom
        // or two lines above the paper's bottom, whichever is lower.
        const int nTop = std::max(nDrawBottom, 600 - 2 * h), nBottom = 600 - h;
        for (int i = 3; i < 6; ++i) {
            EXPECT_EQ(texts[i].rect.top, std::min(nTop, nBottom));
            EXPECT_EQ(texts[i].rect.bottom, std::max(nTop, nBottom));
        }
        EXPECT_EQ(pPage->GetOptionD(), 2);
    }
}

// ---------------------------------------------------------------------------------------
// The view's print loop on the private CUPS queue

QString PrintCupsDir() { return qEnvironmentVariable("QV_CUPS_DIR"); }

QString PrintRunTool(const QString& prog, const QStringList& args)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Waits until the queue has no pending job; the path of its output then.
QString PrintQueueOutput()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 &&
           !PrintRunTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty())
        PumpCanvasEvents(100);
    return PrintCupsDir() + QStringLiteral("/out/qv-pdf.out");
}

CString g_printQueue;
void PrintToQueue(CPrintInfo& info)
{
    info.m_bDirect = TRUE;
    info.m_pPD->SetDeviceName(g_printQueue);
}

CString g_boxText;
int NoteBox(LPCTSTR lpszText, UINT)
{
    g_boxText = lpszText;
    return IDOK;
}

// A black square.
class InkShape : public TaggedShape {
public:
    explicit InkShape(const CRect& rc) : TaggedShape("ink", rc) {}
    void OnDraw3d(CDC* pDC) override
    {
        const CRect rc = GetBoundRect();
        pDC->FillSolidRect(&rc, RGB(0, 0, 0));
    }
};

// Where print page k (from 0) of a 2 x 2 page has its square, relative to the page's corner.
CPoint InkSpot(int k) { return CPoint(20 + 60 * k, 20); }

// A page of 2 x 2 print pages of 400 x 300, each with a 40 x 40 square at its own place, and
// the header "&n/&P".
std::unique_ptr<CFODataModel> MakeFourPagePage()
{
    auto pPage = MakePrintPage(CRect(0, 0, 800, 600), 400, 300);
    for (int k = 0; k < 4; ++k) {
        const CPoint at = CPoint((k % 2) * 400, (k / 2) * 300) + InkSpot(k);
        pPage->AddShape(new InkShape(CRect(at.x, at.y, at.x + 40, at.y + 40)));
    }
    pPage->SetHeaderTexts(u"", u"&n/&P", u"");
    return pPage;
}

class CanvasCupsPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || PrintCupsDir().isEmpty())
            GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
        QFile::remove(PrintCupsDir() + QStringLiteral("/out/qv-pdf.out"));
        AfxSetPrintJobConfigure(&PrintToQueue);
        AfxSetMessageBoxHook(&NoteBox);
        g_boxText.Empty();
    }
    void TearDown() override
    {
        AfxSetPrintJobConfigure(nullptr);
        AfxSetMessageBoxHook(nullptr);
    }
};

TEST_F(CanvasCupsPrint, FourTilesWithTheirPageNumbersAndTheCanvasStaysWhereItWas)
{
    auto pPage = MakeFourPagePage();
    CanvasFrame host(pPage.get(), 300, 200);
    PageView& view = host.View();
    view.ScrollBy(60, 50);
    const CPoint before = view.GetScrollPosition();
    ASSERT_NE(before, CPoint(0, 0));
    g_printQueue = u"qv-pdf";
    view.OnFilePrint();
    EXPECT_EQ(view.GetScrollPosition(), before);
    EXPECT_FALSE(view.m_bPrinting);
    EXPECT_TRUE(g_boxText.IsEmpty()) << QString::fromUtf16(g_boxText.GetString()).toStdString();

    const QString out = PrintQueueOutput();
    ASSERT_TRUE(QFile::exists(out));
    const QString info = PrintRunTool(QStringLiteral("pdfinfo"), {out});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\b")))) << info.toStdString();
    const QString page2 = PrintRunTool(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                        QStringLiteral("2"), out, QStringLiteral("-")});
    // Each number formatted " %u" after its caption.
    EXPECT_TRUE(page2.contains(QStringLiteral("Page 2/Total 4"))) << page2.toStdString();
}

TEST_F(CanvasCupsPrint, AQueueCupsDoesNotListIsNamedAndGetsNoJob)
{
    auto pPage = MakeFourPagePage();
    CanvasFrame host(pPage.get(), 300, 200);
    g_printQueue = u"qv-canvas-no-such-queue";
    host.View().OnFilePrint();
    EXPECT_NE(g_boxText.Find(u"qv-canvas-no-such-queue"), -1);
    EXPECT_FALSE(host.View().m_bPrinting);
    PumpCanvasEvents(200);
    EXPECT_FALSE(QFile::exists(PrintCupsDir() + QStringLiteral("/out/qv-pdf.out")));
}

// ---------------------------------------------------------------------------------------
// Print preview

class PreviewHost {
public:
    explicit PreviewHost(CFODataModel* pPage)
    {
        m_pFrame = new CFrameWnd;
        EXPECT_TRUE(m_pFrame->Create(nullptr, u"preview"));
        m_pView = new PageView;
        EXPECT_TRUE(m_pView->Create(nullptr, u"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), m_pFrame,
                                    AFX_IDW_PANE_FIRST));
        m_pFrame->AddPane(m_pView);
        m_pFrame->SetActiveView(m_pView);
        m_pView->AttachModel(pPage);
        m_pView->OnInitialUpdate();
    }
    ~PreviewHost() { m_pFrame->DestroyWindow(); }
    CFrameWnd& Frame() { return *m_pFrame; }
    PageView& View() { return *m_pView; }

private:
    CFrameWnd* m_pFrame;
    PageView* m_pView;
};

TEST(CanvasPrintPreview, OpensWithThePageCountAndTheBarAndCloses)
{
    auto pPage = MakeFourPagePage();
    PreviewHost host(pPage.get());
    PageView& view = host.View();
    auto* pState = new CPrintPreviewState;
    ASSERT_TRUE(view.DoPrintPreview(28426, &view, RUNTIME_CLASS(CPreviewView), pState));
    auto* pPreview = dynamic_cast<CPreviewView*>(host.Frame().GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    EXPECT_TRUE(host.Frame().IsInPreviewMode());
    EXPECT_EQ(pPreview->GetPageCount(), 4u);
    // Each page shows its own part of the page: the square of print page n at its place after
    // the printable area's offset (the preview's pixels are the canvas's units here).
    RECT rcOffset{};
    view.GetPrintPageRect(&rcOffset);
    for (int n = 1; n <= 4; ++n) {
        const QImage image = pPreview->RenderPage(static_cast<UINT>(n));
        ASSERT_FALSE(image.isNull());
        for (int k = 0; k < 4; ++k) {
            const CPoint spot = InkSpot(k) + CPoint(rcOffset.left + 20 - 4, rcOffset.top + 20 - 4);
            EXPECT_EQ(image.pixel(spot.x, spot.y) & 0xFFFFFF, k == n - 1 ? 0u : 0xFFFFFFu)
                << "page " << n << " square " << k;
        }
    }

    CFOPreviewBar* pBar = view.GetPreviewBar();
    ASSERT_NE(pBar, nullptr);
    const std::pair<UINT, const char16_t*> buttons[] = {
        {ID_PREVIEW_PRINT, u"&Print..."}, {ID_PREVIEW_NEXT, u"&Next"},       {ID_PREVIEW_PREV, u"&Previous"},
        {ID_PREVIEW_NUMPAGE, u"&Two Page"}, {ID_PREVIEW_ZOOMIN, u"Zoom &In"}, {ID_PREVIEW_ZOOMOUT, u"Zoom &Out"},
        {ID_PREVIEW_CLOSE, u"&Close"},
    };
    for (const auto& [nId, pszText] : buttons) {
        CButton* pButton = pBar->GetButton(nId);
        ASSERT_NE(pButton, nullptr) << nId;
        EXPECT_EQ(pButton->GetWindowText(), CString(pszText)) << nId;
    }
    EXPECT_FALSE(pBar->GetButton(ID_PREVIEW_PREV)->IsWindowEnabled());
    pBar->GetButton(ID_PREVIEW_NEXT)->Click();
    EXPECT_EQ(pPreview->GetCurrentPage(), 2u);
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(pBar->GetButton(ID_PREVIEW_PREV)->IsWindowEnabled());

    pBar->GetButton(ID_PREVIEW_CLOSE)->Click();
    EXPECT_FALSE(host.Frame().IsInPreviewMode());
    EXPECT_EQ(host.Frame().GetActiveView(), &view);
    EXPECT_EQ(view.GetPreviewBar(), nullptr);
    EXPECT_FALSE(view.m_bPrinting);
}

// A button takes the place of one of the bar's own; without a button, or for a command the bar
// has no button of, the bar keeps what it has and says so.
TEST(CanvasPreviewBar, AdoptsAButtonOnlyInPlaceOfOneOfItsOwn)
{
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, u"preview"));
    auto* pBar = new CFOPreviewBar;
    ASSERT_TRUE(pBar->Create(pFrame, nullptr, nullptr, 0));
    CButton* pOwn = pBar->GetButton(ID_PREVIEW_NEXT);
    ASSERT_NE(pOwn, nullptr);
    auto made = [pBar](UINT nID) {
        auto pButton = std::make_unique<CButton>();
        EXPECT_TRUE(pButton->Create(u"&Next", WS_CHILD | WS_VISIBLE, CRect(0, 2, 60, 24), pBar, nID));
        return pButton;
    };
    EXPECT_FALSE(pBar->AdoptButton(ID_PREVIEW_NEXT, nullptr));
    EXPECT_FALSE(pBar->AdoptButton(4711, made(4711)));
    EXPECT_EQ(pBar->GetButton(ID_PREVIEW_NEXT), pOwn);
    EXPECT_TRUE(pOwn->IsWindow());
    std::unique_ptr<CButton> pNew = made(ID_PREVIEW_NEXT);
    CButton* pTaken = pNew.get();
    EXPECT_TRUE(pBar->AdoptButton(ID_PREVIEW_NEXT, std::move(pNew)));
    EXPECT_EQ(pBar->GetButton(ID_PREVIEW_NEXT), pTaken);
    pFrame->DestroyWindow();
}

TEST(CanvasPrintPreview, AClassThatIsNoPreviewViewUndoesEverything)
{
    auto pPage = MakeFourPagePage();
    PreviewHost host(pPage.get());
    PageView& view = host.View();
    CPrintPreviewState state;
    EXPECT_FALSE(view.DoPrintPreview(28426, &view, RUNTIME_CLASS(CFODrawView), &state));
    EXPECT_FALSE(host.Frame().IsInPreviewMode());
    EXPECT_EQ(host.Frame().GetActiveView(), &view);
    EXPECT_EQ(view.GetPreviewBar(), nullptr);
}

// The view with its own bars previews through the scroll view's set-up, with the same bar.
TEST(CanvasPrintPreview, TheViewWithOwnBarsPreviewsItsPagesAndCloses)
{
    auto pPage = MakeFourPagePage();
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, u"preview"));
    auto* pView = new CFOExtView;
    pView->AttachModel(pPage.get());
    ASSERT_TRUE(pView->Create(nullptr, u"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), pFrame,
                              AFX_IDW_PANE_FIRST));
    pFrame->AddPane(pView);
    pFrame->SetActiveView(pView);
    pView->OnInitialUpdate();

    auto* pState = new CPrintPreviewState;
    ASSERT_TRUE(pView->DoPrintPreview(28426, pView, RUNTIME_CLASS(CPreviewView), pState));
    auto* pPreview = dynamic_cast<CPreviewView*>(pFrame->GetActiveView());
    ASSERT_NE(pPreview, nullptr);
    EXPECT_TRUE(pFrame->IsInPreviewMode());
    EXPECT_EQ(pPreview->GetPageCount(), 4u);
    CFOPreviewBar* pBar = pView->GetPreviewBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->GetCore(), static_cast<CFOViewCore*>(pView));
    ASSERT_NE(pBar->GetButton(ID_PREVIEW_CLOSE), nullptr);
    pBar->GetButton(ID_PREVIEW_CLOSE)->Click();
    EXPECT_FALSE(pFrame->IsInPreviewMode());
    EXPECT_EQ(pFrame->GetActiveView(), pView);
    EXPECT_EQ(pView->GetPreviewBar(), nullptr);
    pView->AttachModel(nullptr);
    pFrame->DestroyWindow();
}

}  // namespace
