// The small form controls: check box states and rings, radio hits and keys, combo and list
// box drawing, the menu and bitmap buttons, and the list control's rows, hits and records.
#include "../support/archive_damage.h"
#include "archive_bytes.h"
#include "forms/foformcontrols.h"
#include "forms/folistctrlshape.h"
#include "forms_support.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "ports/folistportshape.h"
#include "property/foregistry.h"
#include "../support/scoped_proxy.h"
#include "proxy/gdiplusproxy.h"
#include "shape/folinks.h"
#include "uiscript.h"

#include <gtest/gtest.h>

#include <QMenu>

#include <climits>
#include <functional>
#include <memory>

namespace {

// The reference is taken before Create runs, so the pointer returned holds a counted reference.
// The caption is empty; a test that needs text in its label builds the shape itself or sets the
// value text afterwards.
template <typename T>
std::unique_ptr<T, ShapeReleaser> MakeFormControl(const CRect& rc = CRect(10, 10, 110, 40))
{
    auto* p = new T;
    p->AddRef();
    p->Create(rc, CString());
    return std::unique_ptr<T, ShapeReleaser>(p);
}

// Takes a reference on a shape made elsewhere, such as by Copy or a maker function. A null p or a
// shape of another class gives an empty pointer, so callers test the result before they use it.
template <typename T>
std::unique_ptr<T, ShapeReleaser> AdoptFormControl(CFODrawShape* p)
{
    auto* t = dynamic_cast<T*>(p);
    if (t)
        t->AddRef();
    return std::unique_ptr<T, ShapeReleaser>(t);
}

// The property pool and the shape as an object, as a page stores them.
std::vector<BYTE> StoreFormControl(CObject* pObject)
{
    // The order counts: the shape first prepares its property references, then the pool is
    // written, then the object. LoadFormControl reads in the same order, the pool before the shape
    // whose properties refer to it.
    return StoreBytes([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE);
        if (auto* pShape = dynamic_cast<CFODrawShape*>(pObject))
            pShape->PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        ar.WriteObject(pObject);
    });
}

// Returns the object without a reference: the caller either adds one or deletes it. A
// CArchiveException from a bad record passes out through here, which the tests with cut records
// rely on.
CObject* LoadFormControl(const std::vector<BYTE>& bytes)
{
    CObject* pRead = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) {
        PropertyPoolScope scope(TRUE);
        FOGetPropertyPool().Serialize(ar);
        pRead = ar.ReadObject(nullptr);
    });
    return pRead;
}

// Stores the shape and reads it back.
template <typename T>
std::unique_ptr<T, ShapeReleaser> RoundTripFormControl(T* pShape, std::vector<BYTE>* pBytes = nullptr)
{
    // The bytes of this first store are handed out on request, so that a test can store the loaded
    // shape again and compare the two records byte for byte.
    const std::vector<BYTE> bytes = StoreFormControl(pShape);
    if (pBytes)
        *pBytes = bytes;
    CObject* pRead = LoadFormControl(bytes);
    // An object of another class is deleted here, since no reference to it exists yet, and the
    // caller gets an empty pointer. A null object takes the same path, where delete does nothing.
    auto* p = dynamic_cast<T*>(pRead);
    if (p)
        p->AddRef();
    else
        delete pRead;
    return std::unique_ptr<T, ShapeReleaser>(p);
}

// A canvas that also keeps the states and menu values it hears of.
class FormControlCanvas : public RecordingCanvas {
public:
    std::vector<int> states;
    std::vector<CString> menuValues;
    // The state is copied out of the pointer at once, so the list keeps one entry per
    // notification, repeats included. Tests compare the whole list and thereby also catch a
    // notification too many.
    void OnFormStateChanged(CFODrawShape*, const int* pnState) override { states.push_back(*pnState); }
    void OnMenuButtonItem(CFODrawShape*, const CString& strValue) override { menuValues.push_back(strValue); }
};

}  // namespace

// ---- Check box

TEST(FormCheck, RegisteredTypesMakeTheirClasses)
{
    // The registration comes before the first FONewShapeOfType, which makes the shapes from their
    // type numbers.
    FORegisterFormShapes();
    const std::pair<int, const CRuntimeClass*> types[] = {
        {6, RUNTIME_CLASS(CFOCheckShape)},       {252, RUNTIME_CLASS(CFOLabelShape)},
        {7, RUNTIME_CLASS(CFORadioShape)},       {8, RUNTIME_CLASS(CFOComboBoxShape)},
        {45, RUNTIME_CLASS(CFOTabbedComboShape)}, {9, RUNTIME_CLASS(CFOListBoxShape)},
        {5, RUNTIME_CLASS(CFOButtonShape)},      {264, RUNTIME_CLASS(CFOMenuButtonShape)},
        {265, RUNTIME_CLASS(CFOBitmapButtonShape)}, {15, RUNTIME_CLASS(CFOListCtrlShape)}};
    for (const auto& [nType, pClass] : types) {
        // The shape has no reference yet, so a plain delete at the end of the pass frees it.
        CFODrawShape* p = FONewShapeOfType(nType);
        ASSERT_NE(p, nullptr) << nType;
        EXPECT_TRUE(p->IsKindOf(pClass)) << nType;
        EXPECT_EQ(p->GetShapeType(), nType);
        delete p;
    }
}

TEST(FormCheck, ToggleCyclesThroughTheAllowedStates)
{
    struct Case {
        int nThree;
        std::vector<int> expected;
    };
    // With 9302 at 1 the box goes from its first state 1 to 2, then 0, then 1 and again 2. With
    // 9302 at 0 the state 2 is left out: 1, 0, 1, 0.
    for (const Case& c : {Case{1, {2, 0, 1, 2}}, Case{0, {0, 1, 0}}}) {
        auto box = MakeFormControl<CFOCheckShape>();
        FormControlCanvas canvas;
        box->SetView(&canvas);
        // The canvas is already attached, yet this setting must report nothing: the states
        // compared below hold one entry per key stroke and no more.
        box->SetPropInt(9302, c.nThree);
        ASSERT_EQ(box->GetCheckState(), 1);
        for (int nExpected : c.expected) {
            // The release of the space bar alone toggles the box; no key press comes before it.
            box->OnKeyUp(32, 1, 0);
            EXPECT_EQ(box->GetCheckState(), nExpected) << c.nThree;
        }
        EXPECT_EQ(canvas.states, c.expected);
        // A toggle reports twice, as a state and as a value. The values are counted and the last
        // one is compared as a double, for example 2.0 after the fourth stroke with three states.
        ASSERT_EQ(canvas.values.size(), c.expected.size());
        EXPECT_EQ(canvas.values.back(), double(c.expected.back()));
    }
}

// The canvas repaints after a click, not after a key: a space bar pressed and released on a
// check box, a label or a radio group asks for its rectangle on each stroke; other keys ask
// for nothing.
TEST(FormCheck, TheSpaceBarRepaintsTheControlOnEachStroke)
{
    // Keeps the rectangles in the order they are asked for, so the comparisons below check their
    // number as well as their place.
    class Repaints : public FormControlCanvas {
    public:
        std::vector<CRect> rects;
        void InvalidateShapeRect(const CRect& rc) override { rects.push_back(rc); }
    };
    const std::function<CFODrawShape*()> makers[] = {[] { return new CFOCheckShape; },
                                                        [] { return new CFOLabelShape; },
                                                        [] { return new CFORadioShape; }};
    for (const auto& make : makers) {
        auto shape = AdoptFormControl<CFODrawShape>(make());
        ASSERT_NE(shape, nullptr);
        shape->Create(CRect(10, 10, 110, 40), CString());
        SCOPED_TRACE(shape->GetShapeType());
        Repaints canvas;
        shape->SetView(&canvas);
        const CRect rc = shape->GetNormalRect();
        // The other key comes first, while the list is still empty; after a space bar stroke the
        // emptiness check would mean nothing.
        shape->OnKeyDown('A', 1, 0);
        shape->OnKeyUp('A', 1, 0);
        EXPECT_TRUE(canvas.rects.empty());
        shape->OnKeyDown(32, 1, 0);
        // One rectangle after the press, and a second equal one after the release. The release
        // toggles or moves the selection as well, yet must not ask for the area twice.
        EXPECT_EQ(canvas.rects, std::vector<CRect>{rc});
        shape->OnKeyUp(32, 1, 0);
        EXPECT_EQ(canvas.rects, (std::vector<CRect>{rc, rc}));
        // The canvas is declared after the shape and so is destroyed before it. Detaching it here
        // keeps the shape from holding a pointer to a dead canvas while it is released.
        shape->SetView(nullptr);
    }
}

TEST(FormCheck, CaptionSetsTheStateFromTheValueTexts)
{
    struct Case {
        const char16_t* u;
        const char16_t* c;
        const char16_t* text;
        int nState;
    };
    // With 9303 empty, a text equal to 9304 gives 1 and any other gives 0. With 9304 empty, a text
    // equal to 9303 gives 0 and any other 1. With both set, each text gives its own state and
    // anything else gives 2, so "x" against "0" and "1" is indeterminate.
    const Case cases[] = {
        {u"", u"1", u"1", 1}, {u"", u"1", u"0", 0}, {u"", u"1", u"x", 0},  {u"0", u"", u"0", 0},
        {u"0", u"", u"x", 1}, {u"0", u"1", u"0", 0}, {u"0", u"1", u"1", 1}, {u"0", u"1", u"2", 2},
        {u"0", u"1", u"x", 2},
    };
    for (const Case& c : cases) {
        auto box = MakeFormControl<CFOCheckShape>();
        box->SetPropString(9303, c.u);
        box->SetPropString(9304, c.c);
        box->SetCaption(c.text);
        EXPECT_EQ(box->GetCheckState(), c.nState) << CString(c.u).ToUtf8() << "/" << CString(c.c).ToUtf8() << "/"
                                                  << CString(c.text).ToUtf8();
        CString strBack;
        box->GetCaption(strBack);
        // The indeterminate state has no text of its own: a box set with "x" reads back as "2",
        // not as the text it was given.
        if (c.nState == 2) {
            EXPECT_EQ(strBack, CString(u"2"));
        }
    }
}

// The check state itself is not what a copy or a record carries over. Both start from property
// 9301, so a box that is checked now can come back unchecked.
TEST(FormCheck, NewIsCheckedWhileCopiesAndLoadsTakeTheInitialState)
{
    auto box = MakeFormControl<CFOCheckShape>();
    EXPECT_EQ(box->GetCheckState(), 1);
    // 2 differs from the state 1 of a new box and from the default initial state, so the checks
    // below can only pass if the property is what sets the state.
    box->SetPropInt(9301, 2);
    auto copy = AdoptFormControl<CFOCheckShape>(box->Copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetCheckState(), 2);
    auto read = RoundTripFormControl(box.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetCheckState(), 2);
    auto plain = MakeFormControl<CFOCheckShape>();
    // Nothing set 9301 here: the box is checked when it is stored and unchecked when it is read.
    EXPECT_EQ(RoundTripFormControl(plain.get())->GetCheckState(), 0);
}

TEST(FormCheck, BoxRingsFollowTheBoxSize)
{
    // The box stands at left + 3, centred on y = 25; its rings are read along that line.
    struct Case {
        // The box starts at x = 10 + 3 = 13. At size 14 two ring pixels are read, 13 and 14, and
        // the inside at 15; at size 36 there are three, 13 to 15, and the inside at 16.
        int nSize;
        BOOL bFlat;
        std::vector<COLORREF> rings;  // from x = 13 inwards, then the white inside
    };
    // In the 3-D look the larger box widens the outer grey ring to two pixels, while the dark
    // inner one stays one pixel wide. In the flat look all the ring pixels are black.
    const Case cases[] = {
        {14, TRUE, {0, 0, 0xFFFFFF}},
        {14, FALSE, {0x808080, 0x404040, 0xFFFFFF}},
        {36, TRUE, {0, 0, 0, 0xFFFFFF}},
        {36, FALSE, {0x808080, 0x808080, 0x404040, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        auto box = MakeFormControl<CFOCheckShape>();
        box->SetCheckBoxSize(c.nSize);
        // A new box is checked; without this its mark could be read as a ring or as a wrong
        // inside. The box of 36 is taller than the 30 of the shape, but the line y = 25 crosses
        // its middle all the same.
        box->SetCheckState(0);
        box->SetPropBool(P_ID_FLAT, c.bFlat);
        CImageDC dc(130, 60);
        dc.FillSolidRect(CRect(0, 0, 130, 60), 0xFFFFFF);
        box->OnDraw(&dc);
        for (size_t i = 0; i < c.rings.size(); ++i)
            EXPECT_EQ(PixelAt(dc, 13 + static_cast<int>(i), 25), c.rings[i]) << c.nSize << " " << c.bFlat << " " << i;
    }
}

TEST(FormCheck, AStoredBoxSizeOutsideTheLimitsDrawsAsTheNearestLimit)
{
    // As a damaged or hand-written template gives them; read back and drawn in both looks.
    struct Case {
        int nStored;
        int nDrawnAs;
    };
    // Drawing holds the size between 0 and 2048. The values lie far beyond both ends and just
    // below zero, so arithmetic on the raw number could overflow or turn a rectangle inside out.
    const Case cases[] = {{INT_MAX, 2048}, {100000, 2048}, {INT_MIN, 0}, {-14, 0}};
    for (const Case& c : cases) {
        for (const BOOL bFlat : {TRUE, FALSE}) {
            auto box = MakeFormControl<CFOCheckShape>();
            box->SetCheckBoxSize(c.nStored);
            box->SetPropBool(P_ID_FLAT, bFlat);
            auto read = RoundTripFormControl(box.get());
            ASSERT_TRUE(read);
            // The record and the getter keep the number as it was stored; the limit applies when
            // the box is drawn. Clamping on reading would break this check and change the record
            // on the next store.
            ASSERT_EQ(read->GetCheckBoxSize(), c.nStored);
            auto limit = MakeFormControl<CFOCheckShape>();
            limit->SetCheckBoxSize(c.nDrawnAs);
            limit->SetPropBool(P_ID_FLAT, bFlat);
            // A loaded box takes its initial state while a new one is checked. The states are made
            // equal so that the pictures can differ by the box size alone.
            limit->SetCheckState(read->GetCheckState());
            CImageDC dcRead(130, 60), dcLimit(130, 60);
            read->OnDraw(&dcRead);
            limit->OnDraw(&dcLimit);
            // The images are compared whole, so the painting of both device contexts is finished
            // first.
            dcRead.Flush();
            dcLimit.Flush();
            EXPECT_TRUE(*dcRead.GetImage() == *dcLimit.GetImage()) << c.nStored << " " << bFlat;
        }
    }
}

TEST(FormCheck, GlyphIsBlackCheckedGreyIndeterminateAndAbsentUnchecked)
{
    // The filled square style fills the box inside the rings and the inset.
    for (const auto& [nState, crExpected] : {std::pair{1, COLORREF(0)}, {2, COLORREF(0x808080)}, {0, COLORREF(0xFFFFFF)}}) {
        // Size 36 leaves room inside the rings for a wide filled square. The box runs from x = 13
        // to 49 around y = 25, so its centre is (31, 25), the pixel read below.
        auto box = MakeFormControl<CFOCheckShape>();
        box->SetCheckBoxSize(36);
        box->SetCheckBoxStyle(5);
        box->SetCheckState(nState);
        box->SetPropBool(P_ID_FLAT, TRUE);
        CImageDC dc(130, 60);
        dc.FillSolidRect(CRect(0, 0, 130, 60), 0xFFFFFF);
        box->OnDraw(&dc);
        EXPECT_EQ(PixelAt(dc, 31, 25), crExpected) << nState;
    }
}

// Notes where the check box writes its label.
class CheckLabelRects : public CFOCheckShape {
public:
    std::vector<CRect> rects;
    void DrawLabelText(CDC* pDC, const CString& strText, CRect* pRect, UINT nFormat) override
    {
        // The rectangle is copied before the base class runs, because that gets the pointer and
        // may change what it points to.
        rects.push_back(*pRect);
        CFOCheckShape::DrawLabelText(pDC, strText, pRect, nFormat);
    }
};

TEST(FormCheck, LabelStandsBesideTheBoxOnEitherSide)
{
    // A box of 14 in (10, 10, 110, 40): the label keeps clear of it by 6, or by 9 beside the
    // rings of the 3-D look.
    struct Case {
        BOOL bFlat;
        BOOL bRight;
        CRect rcLabel;
    };
    // On the left the label starts at 10 + 14 + 6 = 30, or at 10 + 14 + 9 = 33 in the 3-D look.
    // With the box on the right it ends at 110 - 14 - 6 = 90 in both looks: the wider gap is kept
    // on the left side alone.
    const Case cases[] = {
        {TRUE, FALSE, CRect(30, 10, 110, 40)},
        {FALSE, FALSE, CRect(33, 10, 110, 40)},
        {TRUE, TRUE, CRect(10, 10, 90, 40)},
        {FALSE, TRUE, CRect(10, 10, 90, 40)},
    };
    for (const Case& c : cases) {
        // MakeFormControl would give an empty caption, and the label's place is seen only when
        // text is written. The reference is therefore taken by hand before the pointer adopts the
        // shape.
        auto* p = new CheckLabelRects;
        p->AddRef();
        std::unique_ptr<CheckLabelRects, ShapeReleaser> box(p);
        box->Create(CRect(10, 10, 110, 40), u"Accept");
        box->SetPropBool(P_ID_FLAT, c.bFlat);
        box->SetPropBool(P_ID_CHECKBOX_BUTTONRIGHT, c.bRight);
        CImageDC dc(130, 60);
        box->OnDraw(&dc);
        // The label is written once; a second call, for a shadow say, would fail here before the
        // rectangle is looked at.
        ASSERT_EQ(box->rects.size(), 1u) << c.bFlat << " " << c.bRight;
        EXPECT_EQ(box->rects[0], c.rcLabel) << c.bFlat << " " << c.bRight;
    }
}

TEST(FormLabel, ShadowTextOnlyWithShadowBrushZero)
{
    for (const int nBrush : {1, 0}) {
        auto label = MakeFormControl<CFOLabelShape>(CRect(10, 10, 110, 40));
        label->SetValueText(u"MMMM");
        label->SetPropBool(P_ID_SHADOW, TRUE);
        label->SetPropInt(P_ID_SHADOW_BRUSHTYPE, nBrush);
        // Red appears nowhere else in the label, so a pixel of exactly this colour comes from the
        // shadow. The text of wide letters gives strokes with fully coloured pixels, not just
        // blended edges.
        label->SetPropColor(P_ID_SHADOW_COLOR, RGB(255, 0, 0));
        CImageDC dc(140, 70);
        dc.FillSolidRect(CRect(0, 0, 140, 70), 0xFFFFFF);
        label->OnDrawFlat(&dc);
        dc.Flush();
        int nRed = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 140; ++x)
                nRed += PixelAt(dc, x, y) == RGB(255, 0, 0) ? 1 : 0;
        // Switching the shadow on is not enough: with brush type 1 no red pixel may appear, with
        // type 0 there must be some.
        if (nBrush == 0)
            EXPECT_GT(nRed, 0);
        else
            EXPECT_EQ(nRed, 0);
    }
}

TEST(FormLabel, ACopyKeepsTheAutoResizeOfItsSource)
{
    for (const BOOL bAuto : {TRUE, FALSE}) {
        auto label = MakeFormControl<CFOLabelShape>();
        label->SetPropBool(P_ID_AUTO_RESIZE, bAuto);
        auto copy = AdoptFormControl<CFOLabelShape>(label->Copy());
        ASSERT_TRUE(copy);
        // Starts as the opposite of the expected value, so a copy that does not have the property
        // at all fails as well.
        BOOL bCopied = !bAuto;
        copy->GetPropBool(bCopied, P_ID_AUTO_RESIZE);
        EXPECT_EQ(bCopied, bAuto);
    }
}

// ---- Radio group

TEST(FormRadio, BlankLinesMakeNoItems)
{
    // Mixes pairs, lone line feeds and a lone carriage return, with blank lines between and a line
    // end at the close. A run of them separates two items once, and the one at the end adds
    // nothing: a, b and c remain.
    auto radio = MakeFormControl<CFORadioShape>();
    radio->SetPropString(P_ID_EXT_CHOICELIST, u"a\r\n\r\nb\n\n\rc\r\n");
    CStringArray items;
    radio->GetItems(items);
    ASSERT_EQ(items.GetSize(), 3);
    EXPECT_EQ(items[2], CString(u"c"));
}

TEST(FormRadio, ClicksSelectTheItemOfTheRowAndMissesStillNotify)
{
    auto radio = MakeFormControl<CFORadioShape>(CRect(10, 10, 210, 310));
    FormControlCanvas canvas;
    radio->SetView(&canvas);
    // A device context of one pixel is enough, because it serves only to measure text and to be
    // passed to the hit test.
    CImageDC dc(1, 1);
    dc.SelectObject(radio->GetDrawFont(&dc));
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The distance from one row to the next: the taller of the mark (12) and a text line, plus a
    // gap of 20. With a line of 15 that is 35, and row 2 starts at 16 + 70 = 86. The font of the
    // radio must be selected first, or the rows computed here drift from the real ones.
    const int p = std::max<int>(12, tm.tmHeight + tm.tmExternalLeading) + 20;
    const int top = 10 + 6;
    radio->SelectItemAt(CPoint(14, top + 2 * p + 3), FALSE, &dc);
    EXPECT_EQ(radio->GetSelectedIndex(), 2);
    // Nine rows down lies below the four items. The selection stays at 2, yet the canvas hears of
    // it again, so the expected list holds 2 twice.
    radio->SelectItemAt(CPoint(14, top + 9 * p), FALSE, &dc);
    EXPECT_EQ(radio->GetSelectedIndex(), 2);
    EXPECT_EQ(canvas.states, (std::vector<int>{2, 2}));
    EXPECT_EQ(canvas.values.size(), 2u);
}

TEST(FormRadio, SpaceBarWrapsAndValueTextsSelect)
{
    auto radio = MakeFormControl<CFORadioShape>(CRect(10, 10, 210, 310));
    CImageDC dc(220, 320);
    radio->OnDraw(&dc);
    EXPECT_EQ(radio->GetItemCount(), 4);
    // The last of the four items; the space bar moves on by one, and after index 3 comes 0.
    radio->SetSelectedIndex(3);
    radio->OnKeyDown(32, 1, 0);
    radio->OnKeyUp(32, 1, 0);
    EXPECT_EQ(radio->GetSelectedIndex(), 0);
    // The value text of a radio group is the index of the selected item, not its caption.
    radio->SetValueText(u"2");
    EXPECT_EQ(radio->GetSelectedIndex(), 2);
    EXPECT_EQ(radio->GetRadioValueText(), CString(u"2"));
    // A text that is no number selects the first item; it does not leave the 2 of before.
    radio->SetValueText(u"abc");
    EXPECT_EQ(radio->GetSelectedIndex(), 0);
    // A group of one item keeps it.
    radio->SetPropString(P_ID_EXT_CHOICELIST, u"only");
    radio->OnDraw(&dc);
    // The step wraps within the number of items, so with one item the next one is the same.
    radio->OnKeyDown(32, 1, 0);
    radio->OnKeyUp(32, 1, 0);
    EXPECT_EQ(radio->GetSelectedIndex(), 0);
}

TEST(FormRadio, RowHitsFollowTheSideOfTheMarks)
{
    for (const BOOL bRight : {FALSE, TRUE}) {
        // The group is 600 wide so that three items in a row leave free space behind the last one,
        // where the click at x = 600 still lies inside the shape.
        auto radio = MakeFormControl<CFORadioShape>(CRect(10, 10, 610, 110));
        radio->SetPropBool(P_ID_RADIO_HORIZ_SHOW, TRUE);
        radio->SetPropBool(P_ID_RADIO_BUTTON_RIGHT, bRight);
        radio->SetPropString(P_ID_EXT_CHOICELIST, u"Alpha\r\nBeta\r\nGamma");
        FormControlCanvas canvas;
        radio->SetView(&canvas);
        CImageDC dc(1, 1);
        dc.SelectObject(radio->GetDrawFont(&dc));
        // Mark 12, half a mark 6, gap 50; a row starts half a mark below the top.
        const int nAlpha = dc.GetTextExtent(CString(u"Alpha")).cx, nBeta = dc.GetTextExtent(CString(u"Beta")).cx;
        // Aims at the middle of the second caption. With captions 30 and 24 wide and the marks on
        // the left that is 10 + 18 + 30 + 50 + 18 + 12 = 138; with the marks on the right the text
        // comes first, 10 + 2 + 30 + 6 + 12 + 50 + 2 + 12 = 124.
        const int xBeta = bRight ? 10 + 2 + nAlpha + 6 + 12 + 50 + 2 + nBeta / 2 : 10 + 18 + nAlpha + 50 + 18 + nBeta / 2;
        const int y = 16 + 3;
        const struct {
            int x;
            int nSelected;
        } clicks[] = {{xBeta, 1}, {12, 0}, {600, 0}};
        // The clicks share one group, so the order matters: 1 is selected, then 0, and the miss at
        // 600 keeps that 0 and reports it again.
        for (const auto& c : clicks) {
            radio->SelectItemAt(CPoint(c.x, y), FALSE, &dc);
            EXPECT_EQ(radio->GetSelectedIndex(), c.nSelected) << bRight << " at " << c.x;
        }
        EXPECT_EQ(canvas.states, (std::vector<int>{1, 0, 0})) << bRight;
        // The canvas goes out of scope before the radio group, which must not keep a pointer to
        // it.
        radio->SetView(nullptr);
    }
}

TEST(FormRadio, TheMarkOfTheSelectionIsFilledAndTheSelectionIsNotStored)
{
    auto radio = MakeFormControl<CFORadioShape>(CRect(10, 10, 210, 310));
    CImageDC m(1, 1);
    m.SelectObject(radio->GetDrawFont(&m));
    TEXTMETRIC tm{};
    m.GetTextMetrics(&tm);
    const int p = std::max<int>(12, tm.tmHeight + tm.tmExternalLeading) + 20;
    // The pixels inked in the mark of a row.
    const auto markInk = [&](int nSelected, int nRow) {
        // The lambda changes the selection of the shared radio group and leaves it changed; code
        // after it sets the index it needs.
        radio->SetSelectedIndex(nSelected);
        CImageDC dc(220, 320);
        dc.FillSolidRect(CRect(0, 0, 220, 320), 0xFFFFFF);
        radio->OnDraw(&dc);
        int n = 0;
        // Looks at the full height of the row but only at the 12 pixel columns of the mark, so
        // that the caption beside it adds no ink.
        for (int y = 16 + nRow * p; y < 16 + (nRow + 1) * p; ++y)
            for (int x = 10; x < 22; ++x)
                n += PixelAt(dc, x, y) != 0xFFFFFF;
        return n;
    };
    // Two rows are compared within the same selection. Swapping the selection swaps the result,
    // which rules out a row that simply has more ink than the other.
    EXPECT_GT(markInk(0, 0), markInk(0, 2));
    EXPECT_GT(markInk(2, 2), markInk(2, 0));
    EXPECT_GT(markInk(0, 2), 0) << "an unselected mark is drawn too";

    radio->SetSelectedIndex(2);
    radio->SetPropBool(P_ID_RADIO_HORIZ_SHOW, TRUE);
    auto back = RoundTripFormControl(radio.get());
    ASSERT_TRUE(back);
    // The index 2 is gone after reading and the first item is selected, while the horizontal
    // setting, a property, came through.
    EXPECT_EQ(back->GetSelectedIndex(), 0);
    EXPECT_TRUE(back->GetHorizontal());
}

// ---- Combo and list boxes

TEST(FormCombo, SmallComboGrowsWhenDrawnAndPrintsNoButton)
{
    auto combo = MakeFormControl<CFOComboBoxShape>(CRect(10, 10, 50, 20));
    CImageDC dc(100, 60);
    // The drawing itself changes the bounds: 40 x 10 becomes 60 x 24. The rectangle must therefore
    // be read after it, and the arrow's place below depends on the grown size.
    combo->OnDraw(&dc);
    const CRect rc = combo->GetNormalBoundRect();
    EXPECT_EQ(rc.Width(), 60);
    EXPECT_EQ(rc.Height(), 24);
    for (const BOOL bFlat : {TRUE, FALSE}) {
        combo->SetPropBool(P_ID_FLAT, bFlat);
        // The value text is emptied so that no letter can lie where the arrow is looked for.
        combo->SetValueText(CString());
        CImageDC screen(100, 60), printed(100, 60);
        screen.FillSolidRect(CRect(0, 0, 100, 60), 0xFFFFFF);
        printed.FillSolidRect(CRect(0, 0, 100, 60), 0xFFFFFF);
        printed.m_bPrinting = TRUE;
        combo->OnDraw(&screen);
        combo->OnDraw(&printed);
        // The button's black arrow stands left of the right edge, in the middle.
        const int x = rc.right - 11, y = (rc.top + rc.bottom) / 2 - 1;
        // In a combo grown to (10, 10, 70, 34) this is (59, 21). The same pixel is read on both
        // device contexts, which differ in the printing flag alone.
        EXPECT_EQ(PixelAt(screen, x, y), COLORREF(0)) << bFlat;
        EXPECT_NE(PixelAt(printed, x, y), COLORREF(0)) << bFlat;
    }
}

// Made smaller than 60 x 24 after it was placed (its matrix scales it now), a combo grows
// where it stands at its next drawing.
TEST(FormCombo, AComboResizedBelowItsMinimumGrowsInPlace)
{
    const std::function<CFOComboBoxShape*()> makers[] = {[] { return new CFOComboBoxShape; },
                                                        [] { return new CFOTabbedComboShape; }};
    for (const auto& make : makers)
        for (const BOOL bFlat : {FALSE, TRUE}) {
            auto combo = AdoptFormControl<CFOComboBoxShape>(make());
            ASSERT_NE(combo, nullptr);
            // Placed at 144 x 24 first and then set to 30 x 10, so the smallness comes from the
            // later change and not from the creation.
            combo->Create(CRect(342, 471, 486, 495), CString());
            combo->SetPropBool(P_ID_FLAT, bFlat);
            combo->SetPosition(CRect(40, 420, 70, 430));
            CImageDC dc(600, 600);
            combo->OnDraw(&dc);
            SCOPED_TRACE(testing::Message() << combo->GetShapeType() << (bFlat ? " flat" : " 3d"));
            // The left top corner stays and the combo grows to the right and downwards: 40 + 60 =
            // 100 and 420 + 24 = 444.
            EXPECT_EQ(combo->GetBoundRect(), CRect(40, 420, 100, 444));
            // The button follows the grown bounds: 2 inside the right, top and bottom edges and 18
            // wide, so from 98 - 18 = 80 to 98, in both looks.
            EXPECT_EQ(combo->GetDropButtonRect(), CRect(80, 422, 98, 442));
        }
}

TEST(FormCombo, NewComboOffersItsItemsAndTheTabbedComboHoldsOne)
{
    auto combo = MakeFormControl<CFOComboBoxShape>();
    EXPECT_EQ(combo->GetChoiceList(), CString(u"List item0\r\nList item1\r\nList item2\r\nList item3"));
    EXPECT_EQ(combo->GetValueText(), CString(u"Text"));
    auto tabbed = MakeFormControl<CFOTabbedComboShape>();
    EXPECT_EQ(tabbed->GetValueText(), CString(u"1"));
    EXPECT_EQ(tabbed->GetShapeType(), 45);
}

TEST(FormCombo, BothCombosStartAsLeftAlignedSingleLineTransparentFieldsAndCopiesKeepTheirLists)
{
    const std::function<CFOComboBoxShape*()> makers[] = {[] { return new CFOComboBoxShape; },
                                                        [] { return new CFOTabbedComboShape; }};
    for (const auto& make : makers) {
        auto combo = AdoptFormControl<CFOComboBoxShape>(make());
        ASSERT_NE(combo, nullptr);
        combo->Create(CRect(10, 10, 110, 40), CString());
        const int nType = combo->GetShapeType();
        // The variables start with values other than the expected ones, so a property that is
        // missing and leaves its variable untouched fails too.
        int nHorz = -1;
        BOOL bTransparent = FALSE, bMultiLine = TRUE;
        COLORREF crBack = 0;
        combo->GetPropInt(nHorz, P_ID_TEXT_HORZ);
        combo->GetPropBool(bTransparent, P_ID_TRANSPARENT);
        combo->GetPropBool(bMultiLine, P_ID_TEXT_MULTILINE);
        combo->GetPropColor(crBack, P_ID_BK_COLOR);
        EXPECT_EQ(nHorz, 0) << nType;
        EXPECT_TRUE(bTransparent) << nType;
        EXPECT_FALSE(bMultiLine) << nType;
        EXPECT_EQ(crBack, COLORREF(0xE9FEFF)) << nType;
        // List and value are changed from their defaults before copying; otherwise a copy that was
        // merely new would pass.
        combo->SetPropString(P_ID_EXT_CHOICELIST, u"a\r\nb");
        combo->SetValueText(CString(u"b"));
        auto copy = AdoptFormControl<CFOComboBoxShape>(combo->Copy());
        ASSERT_NE(copy, nullptr) << nType;
        EXPECT_EQ(copy->GetShapeType(), nType);
        EXPECT_EQ(copy->GetChoiceList(), CString(u"a\r\nb")) << nType;
        EXPECT_EQ(copy->GetValueText(), CString(u"b")) << nType;
    }
    // A fresh shape, because the lists of the combos above were replaced. The text is compared
    // exactly, with tabs between the columns, a lone line feed after the heading and pairs after
    // the rows.
    auto tabbed = MakeFormControl<CFOTabbedComboShape>();
    EXPECT_EQ(tabbed->GetChoiceList(),
              CString(u"Index\tTitle\nFirst\tMicrosoft\r\nSecond\tBorland\r\nThree\tAdobe\r\nFour\tSAP\r\n"));
}

namespace {

// The rows of a list box drawn at (10, 10) whose background right of the text is inverted.
std::vector<int> InvertedListBoxRows(CFOListBoxShape* list, int nHeight, int& h)
{
    // Turns the list flat and its background white, and leaves it so: an inverted background is
    // then exactly black, which the check for 0 relies on. The line height is handed back through
    // h, for the caller to count lines with.
    CImageDC dc(200, nHeight + 20);
    dc.FillSolidRect(CRect(0, 0, 200, nHeight + 20), 0xFFFFFF);
    list->SetPropBool(P_ID_FLAT, TRUE);
    list->SetPropColor(P_ID_BK_COLOR, 0xFFFFFF);
    list->OnDraw(&dc);
    dc.SelectObject(list->GetDrawFont(&dc));
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    h = tm.tmHeight + tm.tmExternalLeading;
    std::vector<int> rows;
    // Looks at whole lines only, with 4 pixels set aside for the frame. For a height of 50 and
    // lines of 15 the rows are 0, 1 and 2, since 3 x 15 + 4 = 49 still fits. The column 180 lies
    // right of the short texts.
    for (int k = 0; (k + 1) * h + 4 <= nHeight; ++k)
        if (PixelAt(dc, 180, 10 + k * h + h / 2 + 2) == COLORREF(0))
            rows.push_back(k);
    return rows;
}

}  // namespace

TEST(FormListBox, ValueBelowTheBoxBecomesTheLastShownLine)
{
    auto list = MakeFormControl<CFOListBoxShape>(CRect(10, 10, 190, 60));
    list->SetPropString(P_ID_EXT_CHOICELIST, u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh");
    list->SetValueText(u"g");
    int h = 0;
    const std::vector<int> rows = InvertedListBoxRows(list.get(), 50, h);
    // With lines of 15, 46 / 15 = 3 lines are shown. The value is item 6, so the first line shown
    // is 7 - 3 = 4, and the value stands in row 2, the last one.
    const int nShown = (50 - 4) / h;
    EXPECT_EQ(list->GetFirstShown(), 7 - nShown);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], nShown - 1);
}

TEST(FormListBox, MatchingIsCaseSensitiveAndEqualItemsAreAllInverted)
{
    auto list = MakeFormControl<CFOListBoxShape>(CRect(10, 10, 190, 150));
    list->SetPropString(P_ID_EXT_CHOICELIST, u"x\r\nIt\r\nit\r\nIt");
    list->SetValueText(u"It");
    int h = 0;
    // Both lines reading "It" are inverted and "it" between them is not. The box is high enough
    // for all four, so nothing scrolls.
    EXPECT_EQ(InvertedListBoxRows(list.get(), 140, h), (std::vector<int>{1, 3}));
    EXPECT_EQ(list->GetFirstShown(), 0);
    // A value that no line matches leaves every line as it is.
    list->SetValueText(u"Text");
    EXPECT_TRUE(InvertedListBoxRows(list.get(), 140, h).empty());
}

// The frame, flat and 3-D, around a box of the background colour: an empty list draws nothing
// else. A box lower than a line still shows its first line: the value's line when that is the
// second, without scrolling when it is the first.
TEST(FormListBox, FramesAnEmptyListAndABoxLowerThanALine)
{
    const struct {
        BOOL b3d;
        CPoint pt;
        COLORREF cr;
    } frame[] = {
        {FALSE, {10, 10}, 0}, {FALSE, {109, 79}, 0}, {FALSE, {11, 11}, 0xE9FEFF},
        {TRUE, {10, 10}, 0x808080}, {TRUE, {109, 79}, 0xFFFFFF}, {TRUE, {11, 11}, 0},
        {TRUE, {108, 78}, GetSysColor(COLOR_BTNFACE)}, {TRUE, {12, 12}, 0xE9FEFF},
    };
    // The box covers the pixels 10 to 109 and 10 to 79. The flat frame is one pixel wide, so the
    // background starts at 11; the 3-D one has two rings and the background starts at 12.
    for (const auto& f : frame) {
        auto list = MakeFormControl<CFOListBoxShape>(CRect(10, 10, 110, 80));
        list->SetPropBool(P_ID_FLAT, !f.b3d);
        list->SetPropString(P_ID_EXT_CHOICELIST, u"");
        CImageDC dc(200, 100);
        // A colour used neither by the frame nor by the background, so that an area left unpainted
        // shows up.
        dc.FillSolidRect(CRect(0, 0, 200, 100), 0x123456);
        list->OnDraw(&dc);
        EXPECT_EQ(PixelAt(dc, f.pt.x, f.pt.y), f.cr) << f.b3d << " " << f.pt.x << "," << f.pt.y;
        int nOther = 0;
        // Counts over the area inside both frames, from 12 to 77 and from 12 to 107, and accepts
        // nothing but the background colour there.
        for (int y = 12; y < 78; ++y)
            for (int x = 12; x < 108; ++x)
                nOther += PixelAt(dc, x, y) != 0xE9FEFFu ? 1 : 0;
        EXPECT_EQ(nOther, 0) << f.b3d;
    }
    for (const auto& [pszValue, nFirst] : {std::pair{u"List item1", 1}, std::pair{u"List item0", 0}}) {
        // Only 10 high, less than a line of text. The number of whole lines is 0 here, and the
        // list must still count one as shown, or the scrolling to the value would find no place
        // for it.
        auto list = MakeFormControl<CFOListBoxShape>(CRect(10, 10, 190, 20));
        list->SetPropBool(P_ID_FLAT, TRUE);
        list->SetValueText(pszValue);
        CImageDC dc(200, 40);
        dc.FillSolidRect(CRect(0, 0, 200, 40), 0xFFFFFF);
        list->OnDraw(&dc);
        EXPECT_EQ(list->GetFirstShown(), nFirst);
        int nInk = 0;
        // Keeps a pixel away from the frame and starts right of the text's left edge at 16, so
        // that the frame is not mistaken for a drawn line.
        for (int y = 11; y < 19; ++y)
            for (int x = 17; x < 60; ++x)
                nInk += PixelAt(dc, x, y) != 0xE9FEFFu ? 1 : 0;
        EXPECT_GT(nInk, 0) << "the first line is drawn";
    }
}

// A list box put on a page by its factory: its four default lines one below the other, each in
// a line box h + 4 high starting 6 right of the frame, the value's line inverted short of the
// right edge; a box two lines high scrolls the value's line up to be its last.
TEST(FormListBox, NewListBoxDrawsItsLinesAndInvertsTheValue)
{
    FORegisterFormShapes();
    struct Case {
        const char16_t* pszValue;
        int nLines;              // the box holds this many lines, 0: a tall box
        std::vector<int> shown;  // items drawn, top line first
        int nInverted;           // the line shown inverted, -1 for none
    };
    const Case cases[] = {
        {u"Text", 0, {0, 1, 2, 3}, -1},
        {u"List item2", 0, {0, 1, 2, 3}, 2},
        {u"List item3", 2, {2, 3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pszValue).ToUtf8());
        CFODataModel page;
        CRecordingDC rec(200, 200);
        std::unique_ptr<CFODrawShape, ShapeReleaser> made(page.CreateShapeByType(9, CRect(10, 10, 190, 150)));
        auto* pList = dynamic_cast<CFOListBoxShape*>(made.get());
        ASSERT_NE(pList, nullptr);
        // The measuring is recorded too, which is why the calls are cleared before the drawing
        // that counts.
        rec.SelectObject(pList->GetDrawFont(&rec));
        TEXTMETRIC tm{};
        rec.GetTextMetrics(&tm);
        const int h = tm.tmHeight + tm.tmExternalLeading;
        // The height is made from the measured line, not fixed, so the box holds exactly two lines
        // whatever font is found; the 4 are for the frame.
        if (c.nLines > 0)
            pList->SetPosition(CRect(10, 10, 190, 10 + c.nLines * h + 4));
        pList->SetValueText(c.pszValue);
        rec.ClearCalls();
        pList->OnDraw(&rec);
        std::vector<CString> expected, drawn;
        for (size_t k = 0; k < c.shown.size(); ++k) {
            const int top = 10 + int(k) * h;
            // The format in hexadecimal: DT_LEFT | DT_VCENTER | DT_SINGLELINE.
            CString s;
            // With h = 15 the first line is DrawText("List item0",16,10,190,29,24). Its box is 4
            // higher than the line and so reaches into the next one, which starts at 25.
            s.Format(u"DrawText(\"List item%d\",16,%d,190,%d,24)", c.shown[k], top, top + h + 4);
            expected.push_back(s);
            if (int(k) == c.nInverted) {
                s.Format(u"InvertRect(15,%d,187,%d)", top + 1, top + h + 3);
                expected.push_back(s);
            }
        }
        // Other calls, for the frame and the background, are passed over. The order is kept, so
        // the inversion must come right after the text of its own line.
        for (const CString& call : rec.GetCalls())
            if (call.Find(u"DrawText(") == 0 || call.Find(u"InvertRect(") == 0)
                drawn.push_back(call);
        EXPECT_EQ(drawn, expected);
    }
}

TEST(FormListBox, CopiesStartWithoutACanvas)
{
    // Declared before the shapes, so it outlives them and needs no detaching.
    FormControlCanvas canvas;
    auto list = MakeFormControl<CFOListBoxShape>();
    list->SetView(&canvas);
    auto copy = AdoptFormControl<CFOListBoxShape>(list->Copy());
    // The source hears of its canvas, the copy must not: with the canvas copied along, "pasted"
    // would be noted as a change of the original.
    copy->SetValueText(u"pasted");
    auto button = MakeFormControl<CFOButtonShape>();
    button->SetView(&canvas);
    auto buttonCopy = AdoptFormControl<CFOButtonShape>(button->Copy());
    buttonCopy->SetValueText(u"pasted");
    EXPECT_TRUE(canvas.texts.empty());
}

// ---- Buttons

// A new button's face colour, type and caption box; the menu button's default choice list and
// its arrow and menu switches; the bitmap button's picture settings by each creation.
TEST(FormButton, NewButtonsHoldTheirDefaults)
{
    auto button = MakeFormControl<CFOButtonShape>();
    auto menu = MakeFormControl<CFOMenuButtonShape>();
    auto bitmap = MakeFormControl<CFOBitmapButtonShape>();
    struct Case {
        CFOButtonShape* pShape;
        int nType;
    };
    for (const Case& c : {Case{button.get(), 5}, Case{menu.get(), 264}, Case{bitmap.get(), 265}}) {
        EXPECT_EQ(c.pShape->GetShapeType(), c.nType);
        COLORREF cr = 0;
        EXPECT_TRUE(c.pShape->GetPropColor(cr, P_ID_BK_COLOR) && cr == GetSysColor(COLOR_BTNFACE)) << c.nType;
        EXPECT_TRUE(c.pShape->GetWithFont() && c.pShape->GetWithLabel()) << c.nType;
        CRect rc;
        // Not 0 from the start, so that a call which does not write the wrap mode is noticed.
        int nWrap = -1;
        c.pShape->GetTextBoxRect(rc, nullptr, nWrap);
        EXPECT_EQ(rc, CRect(10, 10, 110, 40)) << c.nType;
        EXPECT_EQ(nWrap, 0) << c.nType << ": no word wrap";
    }
    // In MFC's runtime class the high bit marks a versionable schema; the rest is the schema
    // number 1.
    EXPECT_EQ(RUNTIME_CLASS(CFOButtonShape)->m_wSchema, 0x80000001u);
    CString strChoices;
    EXPECT_TRUE(menu->GetPropString(strChoices, P_ID_EXT_CHOICELIST));
    EXPECT_EQ(strChoices, CString(u"Menu item0\r\nMenu item1\r\nMenu item2\r\nMenu item3"));
    // 1946 switches the arrow and 1947 the menu, as the menu button tests below use them; both are
    // on in a new button.
    for (const int nId : {1946, 1947}) {
        BOOL b = FALSE;
        EXPECT_TRUE(menu->GetPropBool(b, nId) && b) << nId;
    }

    // Made without Create, to tell the constructor's values from those of the creation: the
    // picture id is 0 here and becomes 29314 in Create, as the button made by the helper shows.
    auto* pNew = new CFOBitmapButtonShape;
    pNew->AddRef();
    std::unique_ptr<CFOBitmapButtonShape, ShapeReleaser> bare(pNew);
    EXPECT_EQ(bare->GetResourceId(), 0u);
    EXPECT_EQ(bare->GetMasked(), 1);
    EXPECT_EQ(bare->GetMargin(), CSize(5, 5));
    EXPECT_EQ(bitmap->GetResourceId(), 29314u);
    EXPECT_EQ(bitmap->GetPosition(), 0);
    bare->CreateWithResourceId(CRect(0, 0, 80, 40), 2, 777, u"By id");
    EXPECT_TRUE(bare->GetResourceId() == 777u && bare->GetResourceName().IsEmpty() && bare->GetPosition() == 2);
    EXPECT_EQ(bare->GetCaptionText(), CString(u"By id"));
    // The second creation works on the same shape. Setting a name puts the id 777 back to 0, so
    // only one of the two says where the picture comes from.
    bare->CreateWithResourceName(CRect(0, 0, 80, 40), 3, u"pic", u"By name");
    EXPECT_TRUE(bare->GetResourceId() == 0u && bare->GetResourceName() == CString(u"pic") && bare->GetPosition() == 3);
    EXPECT_EQ(bare->GetCaptionText(), CString(u"By name"));
}

// Design mode shows the raised frame (white and black, then button face and grey a pixel in)
// over the back colour; flat buttons and buttons with their click adapter show none.
TEST(FormButton, FaceHasARaisedFrameUnlessFlatOrInForm)
{
    struct Case {
        BOOL bFlat;
        bool bEdited;
    };
    for (const Case& c : {Case{FALSE, false}, Case{TRUE, false}, Case{FALSE, true}}) {
        auto button = MakeFormControl<CFOButtonShape>();
        button->SetPropBool(P_ID_FLAT, c.bFlat);
        button->SetPropColor(P_ID_BK_COLOR, RGB(200, 10, 10));
        RecordingCanvas canvas;
        if (c.bEdited)
            button->BeginInplaceEdit(&canvas, 20, 20);
        CImageDC dc(130, 60);
        button->OnDraw(&dc);
        // The comparisons below check for equality with this flag, so they demand the frame where
        // it belongs and its absence elsewhere.
        const bool bFrame = !c.bFlat && !c.bEdited;
        EXPECT_EQ(PixelAt(dc, 30, 10) == RGB(255, 255, 255), bFrame) << c.bFlat << c.bEdited;
        EXPECT_EQ(PixelAt(dc, 109, 20) == RGB(0, 0, 0), bFrame) << c.bFlat << c.bEdited;
        if (bFrame) {
            // The inner ring, one pixel inside the bounds: the button face colour under the white
            // top line, and grey at 38, just above the bottom line at 39.
            EXPECT_EQ(PixelAt(dc, 30, 11), GetSysColor(COLOR_BTNFACE));
            EXPECT_EQ(PixelAt(dc, 30, 38), RGB(128, 128, 128));
        }
        // Near the corner, inside both rings and away from a centred caption, where the back
        // colour shows in the flat look too.
        if (!c.bEdited)
            EXPECT_EQ(PixelAt(dc, 15, 14), RGB(200, 10, 10)) << c.bFlat;
    }
}

// A click in form mode makes the click adapter only for an enabled button whose label may be
// edited; the shape answers TRUE either way.
TEST(FormButton, AClickMakesTheAdapterOnlyWhenEnabledAndEditable)
{
    struct Case {
        BOOL bDisabled;
        BOOL bLabelEdit;
        bool bAdapter;
    };
    for (const Case& c : {Case{FALSE, TRUE, true}, Case{TRUE, TRUE, false}, Case{FALSE, FALSE, false}}) {
        auto button = MakeFormControl<CFOMenuButtonShape>();
        button->SetPropBool(P_ID_DISABLED, c.bDisabled);
        button->SetPropBool(P_ID_LABEL_EDITING, c.bLabelEdit);
        RecordingCanvas canvas;
        // The return value says that the click was taken, not that an adapter exists;
        // GetInplaceControl tells that.
        EXPECT_TRUE(button->BeginInplaceEdit(&canvas, 20, 20));
        EXPECT_EQ(button->GetInplaceControl() != nullptr, c.bAdapter) << c.bDisabled << c.bLabelEdit;
    }
}

TEST(FormMenuButton, ItemsComeFromTheStateStringAndCommandsReachTheCanvas)
{
    auto button = MakeFormControl<CFOMenuButtonShape>();
    FormControlCanvas canvas;
    button->SetView(&canvas);
    // An @ parts the items and a $ parts a name from its value. The last item has no $, and its
    // whole text is the value.
    button->SetPropString(P_ID_STATE_STRING, u"Open$2#https://a@Go$4#/bin/x@Plain");
    IdTextArray items;
    button->GetMenuItems(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].strName, CString(u"Open"));
    EXPECT_EQ(items[1].strName, CString(u"Go"));
    EXPECT_EQ(items[2].strValue, CString(u"Plain"));
    // Command ids count from 31050, so 31051 is the second item. 31053 would be a fourth of three:
    // it is refused and reports nothing, which the single entry below confirms.
    EXPECT_TRUE(button->OnMenuCommand(31051, nullptr));
    EXPECT_FALSE(button->OnMenuCommand(31053, nullptr));
    ASSERT_EQ(canvas.menuValues.size(), 1u);
    EXPECT_EQ(canvas.menuValues[0], CString(u"4#/bin/x"));
    // The canvas opens values through the link check, which refuses programs.
    EXPECT_FALSE(FOCheckLink(u"/bin/sh").IsEmpty());
    button->SetPropString(P_ID_STATE_STRING, CString());
    // The array still holds the three items of the call before, so an empty result shows that the
    // call clears it first.
    button->GetMenuItems(items);
    EXPECT_TRUE(items.empty());
}

TEST(FormMenuButton, DropDownShowsTheItemsUnlessTurnedOff)
{
    auto button = MakeFormControl<CFOMenuButtonShape>();
    FormControlCanvas canvas;
    button->SetView(&canvas);
    button->SetPropString(P_ID_STATE_STRING, u"Open$2#https://a@Go$4#/bin/x@Plain");
    // Any step that does not go as the script expects is reported as a failure through this
    // callback.
    CUiScript script([](const CString& strStep) { ADD_FAILURE() << strStep.ToUtf8(); });
    QStringList shown;
    // The answer waits in the script until a menu opens. It notes the texts offered and then
    // chooses 31051, the second item.
    script.ChooseMenu([&](QMenu& menu) -> UINT {
        for (QAction* a : menu.actions())
            shown << a->text();
        return 31051;
    });
    button->SetPropBool(1947, FALSE);
    button->OnDropDown();
    // With 1947 off no menu opens, so the prepared answer is still waiting; the second drop uses
    // it up.
    EXPECT_EQ(script.Pending(), 1u);
    button->SetPropBool(1947, TRUE);
    button->OnDropDown();
    EXPECT_EQ(shown, (QStringList{"Open", "Go", "Plain"}));
    ASSERT_EQ(canvas.menuValues.size(), 1u);
    EXPECT_EQ(canvas.menuValues[0], CString(u"4#/bin/x"));
}

TEST(FormMenuButton, ArrowOnlyWhileTurnedOn)
{
    for (const BOOL bArrow : {TRUE, FALSE}) {
        auto button = MakeFormControl<CFOMenuButtonShape>(CRect(10, 10, 110, 41));
        button->SetPropBool(1946, bArrow);
        // The arrow's top row starts at 110 - 11 = 99, so the pixel at 101 lies within it; 24 is
        // just above the middle of a button running from 10 to 41.
        CImageDC dc(130, 60);
        button->OnDraw(&dc);
        // The triangle's top row starts 11 left of the right edge, centred vertically.
        EXPECT_EQ(PixelAt(dc, 101, 24) == COLORREF(0), bool(bArrow)) << bArrow;
    }
}

TEST(FormBitmapButton, PositionsLayOutAThirtyTwoSquareWithoutABitmap)
{
    struct Case {
        int nPosition;
        CRect rcImage;
        CRect rcText;
    };
    // Bounds (10, 10, 210, 110) less 2 at the right and bottom; margins 5.
    const Case cases[] = {
        {0, CRect(15, 43, 47, 75), CRect(48, 10, 208, 108)},
        {1, CRect(171, 43, 203, 75), CRect(10, 10, 170, 108)},
        {2, CRect(93, 15, 125, 47), CRect(10, 48, 208, 108)},
        {3, CRect(93, 71, 125, 103), CRect(10, 10, 208, 70)},
        {4, CRect(93, 43, 125, 75), CRect(10, 10, 208, 108)},
    };
    for (const Case& c : cases) {
        auto* pNew = new CFOBitmapButtonShape;
        pNew->AddRef();
        std::unique_ptr<CFOBitmapButtonShape, ShapeReleaser> button(pNew);
        button->CreateWithResourceName(CRect(10, 10, 210, 110), c.nPosition, CString(), u"OK");
        // The layout is called directly, without a drawing. The resource name is empty, so no
        // bitmap is loaded and the square of 32 stands in for its size.
        button->LayoutImageAndText();
        EXPECT_EQ(button->GetLoadedBitmap(), nullptr);
        EXPECT_EQ(button->GetImageRect(), c.rcImage) << c.nPosition;
        EXPECT_EQ(button->GetTextRect(), c.rcText) << c.nPosition;
    }
}

// Margins read from a file at the ends of the int range: the layout saturates instead of
// overflowing, and the button still draws (the sanitizers report nothing).
TEST(FormBitmapButton, StoredMarginsAtTheIntRangeEndsLayOutSaturated)
{
    // Position 0: 10 + INT_MAX stops at INT_MAX, the right edge too, so the image has no width.
    // Position 1: 108 - INT_MIN stops at INT_MAX and the left edge is 32 less. Position 2: 10 +
    // INT_MIN fits and is exact. Position 4 uses no margin and is laid out as with small ones.
    struct Case {
        int nPosition;
        int nMargin;
        CRect rcImage;
        CRect rcText;
    };
    // Bounds (10, 10, 110, 60) less 2 at the right and bottom.
    const Case cases[] = {
        {0, INT_MAX, CRect(INT_MAX, 18, INT_MAX, 50), CRect(INT_MAX, 10, 108, 58)},
        {1, INT_MIN, CRect(INT_MAX - 32, 18, INT_MAX, 50), CRect(10, 10, INT_MAX - 33, 58)},
        {2, INT_MIN, CRect(43, INT_MIN + 10, 75, INT_MIN + 42), CRect(10, INT_MIN + 43, 108, 58)},
        {3, INT_MIN, CRect(43, INT_MAX - 32, 75, INT_MAX), CRect(10, 10, 108, INT_MAX - 33)},
        {4, INT_MAX, CRect(43, 18, 75, 50), CRect(10, 10, 108, 58)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nPosition << " " << c.nMargin);
        auto* pNew = new CFOBitmapButtonShape;
        pNew->AddRef();
        std::unique_ptr<CFOBitmapButtonShape, ShapeReleaser> button(pNew);
        button->CreateWithResourceName(CRect(10, 10, 110, 60), c.nPosition, CString(), u"OK");
        button->SetMargin(CSize(c.nMargin, c.nMargin));
        // The extreme margins pass through a record, which must keep them as they are; the limits
        // belong to the layout.
        auto read = RoundTripFormControl(button.get());
        ASSERT_TRUE(read);
        CImageDC dc(130, 80);
        read->OnDraw(&dc);
        EXPECT_EQ(read->GetImageRect(), c.rcImage);
        EXPECT_EQ(read->GetTextRect(), c.rcText);
    }
}

// A button drawn, the visual proxy switched (which frees the old proxy's pictures), and the
// button drawn again: its picture is the new proxy's, drawn as before.
TEST(FormBitmapButton, DrawsItsPictureAfterTheProxyIsSwitched)
{
    // Declared before the button and so destroyed after it, when the button no longer holds a
    // picture of any proxy.
    const ScopedVisualProxy restore(RUNTIME_CLASS(CFOPVisualProxy));
    auto button = MakeFormControl<CFOBitmapButtonShape>(CRect(10, 10, 110, 60));
    // The switch is at the end of a pass, so the button is drawn with the proxy set in the pass
    // before, while the trace names the one about to be set. The GDI+ proxy is the one in use in
    // the third pass.
    for (const CRuntimeClass* pProxy : {RUNTIME_CLASS(CFOPVisualProxy), RUNTIME_CLASS(CFOPGDIPlusProxy),
                                        RUNTIME_CLASS(CFOPVisualProxy)}) {
        SCOPED_TRACE(pProxy->m_lpszClassName);
        CImageDC dc(130, 80);
        dc.FillSolidRect(CRect(0, 0, 130, 80), 0xFFFFFF);
        button->OnDraw(&dc);
        const CRect rc = button->GetImageRect();
        int nGreen = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                nGreen += PixelAt(dc, x, y) == RGB(0, 128, 0) ? 1 : 0;
        EXPECT_GT(nGreen, 20);
        // The button is kept across the switch. If it went on using the picture it had fetched
        // before, it would draw from memory the old proxy has freed.
        ASSERT_TRUE(FOSetVisualProxy(pProxy));
    }
}

TEST(FormBitmapButton, RecordRoundTripsAndTheDefaultPictureDrawsMasked)
{
    auto button = MakeFormControl<CFOBitmapButtonShape>(CRect(10, 10, 110, 60));
    EXPECT_EQ(button->GetResourceId(), 29314u);
    button->SetMargin(CSize(7, 9));
    button->SetPosition(3);
    std::vector<BYTE> bytes;
    auto read = RoundTripFormControl(button.get(), &bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetMargin(), CSize(7, 9));
    EXPECT_EQ(read->GetPosition(), 3);
    EXPECT_EQ(read->GetResourceId(), 29314u);
    // Storing what was read must give the same bytes, which also covers fields that have no check
    // of their own here.
    EXPECT_EQ(StoreFormControl(read.get()), bytes);
    // The picture's red background is left out; its green tick shows.
    button->SetPosition(0);
    CImageDC dc(130, 80);
    dc.FillSolidRect(CRect(0, 0, 130, 80), 0xFFFFFF);
    button->OnDraw(&dc);
    const CRect rc = button->GetImageRect();
    // One pixel inside the image's corner, where the background is; the count of green pixels
    // below shows that the picture was drawn at all.
    EXPECT_NE(PixelAt(dc, rc.left + 1, rc.top + 1), RGB(255, 0, 0));
    int nGreen = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            nGreen += PixelAt(dc, x, y) == RGB(0, 128, 0) ? 1 : 0;
    EXPECT_GT(nGreen, 20);
}

// The bitmap button's own record after its base's, without a version: id, name, masked flag,
// position and the two margins; a copy keeps them and fetches its picture anew.
TEST(FormBitmapButton, RecordEndsWithThePictureSettingsAndCopiesKeepThem)
{
    auto* pNew = new CFOBitmapButtonShape;
    pNew->AddRef();
    std::unique_ptr<CFOBitmapButtonShape, ShapeReleaser> button(pNew);
    button->CreateWithResourceName(CRect(0, 0, 80, 40), 3, u"ab", u"Name");
    button->SetMasked(0);
    // The second margin has two different bytes, so a record written in the wrong byte order does
    // not match.
    button->SetMargin(CSize(7, 0x0102));
    // Calls Serialize directly, without the property pool and the object header, so that the last
    // bytes are the button's own fields.
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { button->Serialize(ar); });
    const std::vector<BYTE> tail = {0, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b', 0, 0, 0, 0, 0,
                                    3, 0, 0, 0, 7, 0, 0, 0, 0x02, 0x01, 0, 0};
    // Guards the comparison below: with fewer bytes than the tail, the iterator would point before
    // the beginning of the record.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<long>(tail.size())));

    auto copy = AdoptFormControl<CFOBitmapButtonShape>(button->Copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetMargin(), CSize(7, 0x0102));
    EXPECT_TRUE(copy->GetMasked() == 0 && copy->GetPosition() == 3 && copy->GetResourceName() == CString(u"ab"));
    // The copy has the settings but no picture yet; it is not given the pointer of its source.
    EXPECT_EQ(copy->GetLoadedBitmap(), nullptr);
}

// ---- List control

TEST(FormListCtrl, ItemLinesBecomeRowsWithKeys)
{
    struct Case {
        const char16_t* text;
        std::vector<CString> rows;
    };
    // Unlike the radio group's items, a blank line makes an empty row here. A pair counts as one
    // line end, but a line feed followed by a carriage return counts as two; a line end at the
    // close starts no further row.
    const Case cases[] = {{u"a\r\n\r\nb", {u"a", u"", u"b"}}, {u"a\n\r", {u"a", u""}}, {u"a\r\n", {u"a"}}};
    for (const Case& c : cases) {
        auto list = MakeFormControl<CFOListCtrlShape>();
        list->CreateWithItems(c.text, CRect(10, 10, 200, 200), u"List");
        ASSERT_EQ(list->GetItemCount(), static_cast<int>(c.rows.size()));
        for (int i = 0; i < list->GetItemCount(); ++i) {
            EXPECT_EQ(list->GetItemAt(i)->m_strText, c.rows[i]);
            // The keys follow the position, 100 for the first row, and are what rows and their
            // ports are found by.
            EXPECT_EQ(list->GetItemAt(i)->m_nKey, 100 + i);
        }
    }
}

TEST(FormListCtrl, EllipsisCutsFromTheEnd)
{
    CImageDC dc(10, 10);
    CFOListItem item;
    const int w = item.GetTextWidth(&dc, u"abcdef");
    const int wDots = item.GetTextWidth(&dc, u"...");
    struct Case {
        int nWidth;
        const char16_t* expected;
    };
    // -1 means no limit, and a width equal to the text's leaves it whole. The dots count towards
    // the width, so room for "abc..." keeps three letters. Below the width of the dots they are
    // still kept, although they do not fit.
    const Case cases[] = {{-1, u"abcdef"}, {w, u"abcdef"}, {item.GetTextWidth(&dc, u"abc..."), u"abc..."}, {wDots, u"..."}, {1, u"..."}};
    for (const Case& c : cases) {
        CString s = u"abcdef";
        item.FitTextWithEllipsis(&dc, s, c.nWidth);
        EXPECT_EQ(s, CString(c.expected)) << c.nWidth;
    }
}

TEST(FormListCtrl, HitsLeaveOutTheMarginsAndUndrawnRows)
{
    auto list = MakeFormControl<CFOListCtrlShape>();
    list->CreateWithItems(u"a\r\nb\r\nc", CRect(10, 10, 200, 55), u"List");
    CImageDC dc(220, 80);
    // The drawing gives the rows their rectangles; before it there is nothing to hit.
    list->OnDraw(&dc);
    const CRect rc = list->GetItemAt(0)->m_rcItem;
    ASSERT_FALSE(rc.IsRectEmpty());
    const int y = (rc.top + rc.bottom) / 2;
    EXPECT_EQ(list->HitTestItem(CPoint(rc.left + 9, y)), nullptr);
    EXPECT_EQ(list->HitTestItem(CPoint(rc.right - 2, y)), nullptr);
    // The margin on the left is 10 wide, so this is the first column that hits. The hit test also
    // selects the row it finds, which the next line checks and SetSelectedItemText then uses.
    EXPECT_EQ(list->HitTestItem(CPoint(rc.left + 10, y)), list->GetItemAt(0));
    EXPECT_EQ(list->GetSelectedItem(), list->GetItemAt(0));
    // 45 high: two slots for rows below the header, the third row never drawn.
    EXPECT_TRUE(list->GetItemAt(2)->m_rcItem.IsRectEmpty());
    list->SetSelectedItemText(u"new");
    EXPECT_EQ(list->GetItemAt(0)->m_strText, CString(u"new"));
}

// A row scrolled out of view is not hit where it was drawn before: the row shown there is.
TEST(FormListCtrl, ARowScrolledOutOfViewIsHitNoMore)
{
    // The header and three row slots of five rows.
    auto list = MakeFormControl<CFOListCtrlShape>(CRect(10, 10, 200, 70));
    // The null rectangle leaves the list at the bounds it was made with.
    list->CreateWithItems(u"r1\nr2\nr3\nr4\nr5", nullptr, u"List");
    CImageDC dc(220, 90);
    list->OnDraw(&dc);
    // Both points are taken while the list stands at its top, so they mark the first and third row
    // slots whatever rows are shown there later.
    const CPoint ptFirst = list->GetItemAt(0)->m_rcItem.CenterPoint();
    const CPoint ptLast = list->GetItemAt(2)->m_rcItem.CenterPoint();
    struct Case {
        int nTop;
        int nAtFirst, nAtLast;  // the rows hit in the first and the last slot
    };
    // With top index 1 the slots show rows 1 to 3. Back at 0 they hit as before. At 5 all rows are
    // scrolled away, and neither slot may give one.
    const Case cases[] = {{1, 1, 3}, {0, 0, 2}, {5, -1, -1}};
    for (const Case& c : cases) {
        list->SetTopIndex(c.nTop);
        // The rectangles follow the drawing, so the list is drawn again after each change of the
        // top index and before the hits.
        list->OnDraw(&dc);
        EXPECT_EQ(list->HitTestItem(ptFirst), c.nAtFirst < 0 ? nullptr : list->GetItemAt(c.nAtFirst)) << c.nTop;
        EXPECT_EQ(list->HitTestItem(ptLast), c.nAtLast < 0 ? nullptr : list->GetItemAt(c.nAtLast)) << c.nTop;
    }
}

// Rows a, b, c with both ports (keys 100-102), a top port of key 7 at 1/8 and a bottom port of
// key 8 at the middle, in a box with the header and three row slots (h = 15).
namespace {
std::unique_ptr<CFOListCtrlShape, ShapeReleaser> MakePortedList()
{
    // 60 high at 15 a row gives four slots: the header and one for each row. Six end ports and two
    // edge ports make 8 in all, the count that the record test expects.
    auto list = MakeFormControl<CFOListCtrlShape>(CRect(10, 10, 110, 70));
    for (int i = 0; i < 3; ++i)
        list->AddItem(100 + i, TRUE, TRUE, CString(1, static_cast<char16_t>(u'a' + i)));
    list->GetOrCreateTopPort(7, 0.125);
    list->GetOrCreateBottomPort(8, 0.5);
    return list;
}
}  // namespace

TEST(FormListCtrl, RowPortsFollowTheTopIndex)
{
    auto list = MakePortedList();
    struct Case {
        int nTop;
        std::vector<std::pair<int, BOOL>> rows;  // y and shown, rows a, b, c
    };
    // The header ends at 25, so the first row's middle is 25 + 15 / 2 = 32, then 47 and 62. A row
    // scrolled out has its ports hidden at y = 25, the header's lower edge.
    const Case cases[] = {
        {0, {{32, TRUE}, {47, TRUE}, {62, TRUE}}},
        {1, {{25, FALSE}, {32, TRUE}, {47, TRUE}}},
        {5, {{25, FALSE}, {25, FALSE}, {25, FALSE}}},
    };
    for (const Case& c : cases) {
        // A value that no case uses makes every SetTopIndex a real change, the first case's 0
        // included.
        list->m_nTopIndex = -1;
        list->SetTopIndex(c.nTop);
        for (int i = 0; i < 3; ++i) {
            // End 1 is the left side of a row and end 0 the right; the ports stand 4 inside, at 10
            // + 4 = 14 and 110 - 4 = 106.
            CFOListPortShape* pLeft = list->FindRowPort(100 + i, 1);
            CFOListPortShape* pRight = list->FindRowPort(100 + i, 0);
            ASSERT_TRUE(pLeft && pRight);
            EXPECT_EQ(pLeft->GetPortPoint(), CPoint(14, c.rows[i].first)) << c.nTop << " " << i;
            EXPECT_EQ(pRight->GetPortPoint(), CPoint(106, c.rows[i].first)) << c.nTop << " " << i;
            EXPECT_EQ(pLeft->IsVisible(), c.rows[i].second) << c.nTop << " " << i;
            EXPECT_EQ(pRight->IsVisible(), c.rows[i].second) << c.nTop << " " << i;
        }
        // Edge ports stay on their edges, 4 inside, x rounded half away from zero.
        EXPECT_EQ(list->FindEdgePort(7)->GetPortPoint(), CPoint(23, 14)) << c.nTop;
        EXPECT_EQ(list->FindEdgePort(8)->GetPortPoint(), CPoint(60, 66)) << c.nTop;
        EXPECT_TRUE(list->FindEdgePort(7)->IsVisible());
    }
}

TEST(FormListCtrl, PortsAreMadeFoundAndRemovedByRowKey)
{
    auto list = MakeFormControl<CFOListCtrlShape>(CRect(10, 10, 110, 70));
    CFOListPortShape* pTop = list->GetOrCreateTopPort(5, 0.5);
    // The flags ask for a left and a right port in that order, and the result is the right one. A
    // row with a left port alone gives null, although that port was made, as the search further
    // down shows.
    EXPECT_EQ(list->AddItemObject(new CFOListItem, 5, TRUE, FALSE), nullptr);
    CFOListPortShape* pRight = list->AddItemObject(new CFOListItem, 6, FALSE, TRUE);
    ASSERT_NE(pRight, nullptr);
    EXPECT_EQ(pRight, list->FindRowPort(6, 0));
    EXPECT_EQ(list->FindRowPort(6, 1), nullptr);
    EXPECT_EQ(pRight->GetOwner(), list.get());
    int nType = 0;
    EXPECT_TRUE(pRight->GetPropInt(nType, P_ID_PORTTYPE));
    EXPECT_EQ(nType, 1);
    // An existing port is handed back, not doubled; the left one does not exist yet, so the next
    // call makes it.
    EXPECT_EQ(list->GetOrCreateRightPort(6), pRight);
    CFOListPortShape* pLeft = list->GetOrCreateLeftPort(6);
    ASSERT_NE(pLeft, pRight);
    EXPECT_EQ(pLeft->m_nItemEnd, 1);

    // An edge port of a row's key is no end port of that row, and the row's ports no edge port.
    EXPECT_EQ(list->FindEdgePort(6), nullptr);
    EXPECT_EQ(list->FindEdgePort(5), pTop);
    EXPECT_TRUE(pTop->m_bTopEdge && !pTop->m_bBottomEdge);
    EXPECT_EQ(pTop->GetRatioY(), 1.0);
    // A key has one edge port for both edges: asking for one at the bottom gives back the one at
    // the top.
    EXPECT_EQ(list->GetOrCreateBottomPort(5, 0.2), pTop);
    ASSERT_NE(list->FindRowPort(5, 1), nullptr);
    EXPECT_NE(list->FindRowPort(5, 1), pTop);
    // The top port and the left port of key 5, and the right and left ports of key 6.
    EXPECT_EQ(list->GetPortCount(), 4);

    // Two rows of key 6: the last goes, and with it the key's end ports; edge ports stay.
    CFOListItem* pFirst = list->AddItem(6, FALSE, FALSE, u"first");
    list->AddItem(6, FALSE, FALSE, u"last");
    // The row goes from the end of the list, while FindItem searches from its start and still
    // finds the row at index 1. The ports belong to the key, so both are removed even though other
    // rows share it.
    EXPECT_TRUE(list->RemoveItem(6));
    EXPECT_EQ(list->FindItem(6), list->GetItemAt(1));
    EXPECT_EQ(list->GetItemAt(2), pFirst);
    EXPECT_EQ(list->FindRowPort(6, 0), nullptr);
    EXPECT_EQ(list->FindRowPort(6, 1), nullptr);
    EXPECT_FALSE(list->RemoveItem(42));
    // Takes away the end port of key 5 but keeps the row and the edge port of the same key, the
    // one port left. Removing all items then removes the edge port too.
    list->RemoveRowPorts(5);
    EXPECT_NE(list->FindItem(5), nullptr);
    EXPECT_EQ(list->GetPortCount(), 1);
    list->RemoveAllItems();
    EXPECT_EQ(list->GetPortCount(), 0);
}

TEST(FormListCtrl, MovesAndScalesLayThePortsOutAfresh)
{
    struct Case {
        const char* what;
        std::function<void(CFOListCtrlShape*)> op;
        CPoint left, right;  // row a
        bool bOnPage;
        CRect bounds;
    };
    // Row a starts with its ports at (14, 32) and (106, 32). The move adds 5 and 7. Doubling the
    // width puts the right edge at 210 and the port at 206: the distance of 4 is not scaled. On
    // the page the header ends at 17 + 20 = 37, and the row's middle is 37 + 10 = 47.
    const Case cases[] = {
        {"offset", [](CFOListCtrlShape* p) { p->OffsetPosition(5, 7); }, CPoint(19, 39), CPoint(111, 39), false,
         CRect(15, 17, 115, 77)},
        {"scale", [](CFOListCtrlShape* p) { p->Scale(2.0, 1.0, 10, 10); }, CPoint(14, 32), CPoint(206, 32), false,
         CRect(10, 10, 210, 70)},
        // On a page measured in inches the 15 point rows are 20 units high; the size stays.
        {"offset on a page", [](CFOListCtrlShape* p) { p->OffsetPosition(5, 7); }, CPoint(19, 47), CPoint(111, 47),
         true, CRect(15, 17, 115, 77)},
    };
    for (const Case& c : cases) {
        // Declared before the list, so it outlives the list that points to it.
        CFODataModel page;
        auto list = MakePortedList();
        if (c.bOnPage)
            list->SetModel(&page);
        c.op(list.get());
        // Nothing is drawn between the change and this check: the move or the scaling itself must
        // place the ports.
        EXPECT_EQ(list->FindRowPort(100, 1)->GetPortPoint(), c.left) << c.what;
        EXPECT_EQ(list->FindRowPort(100, 0)->GetPortPoint(), c.right) << c.what;
        CRect rc = list->GetBoundRect();
        rc.NormalizeRect();
        EXPECT_TRUE(rc == c.bounds) << c.what << ": " << rc.left << "," << rc.top << "," << rc.right << ","
                                    << rc.bottom;
    }
}

// The picture of a list made for a page's preview measures its rows as the page does.
TEST(FormListCtrl, APictureOnAPageHasThePagesRowHeight)
{
    auto picture = [](bool bOnPage) {
        CFODataModel page;
        auto list = MakePortedList();
        if (bOnPage)
            list->SetModel(&page);
        CBitmap* pBitmap = nullptr;
        // DrawToBitmap makes the bitmap and hands it out through the pointer; the unique pointer
        // then owns it.
        list->DrawToBitmap(pBitmap, 108, 68, RGB(0, 255, 0));
        std::unique_ptr<CBitmap> owner(pBitmap);
        // A deep copy of the image, because the bitmap is freed when the lambda returns. A null
        // image stands for a bitmap that was not made.
        return pBitmap && pBitmap->GetImage() ? pBitmap->GetImage()->copy() : QImage();
    };
    const QImage onPage = picture(true);
    const QImage alone = picture(false);
    // Checked before the comparison: a picture that failed would differ from a good one and pass
    // it.
    ASSERT_FALSE(onPage.isNull());
    ASSERT_FALSE(alone.isNull());
    // Rows of 15 points are 20 units on a page measured in inches, 15 without a page.
    EXPECT_NE(onPage, alone);
}

TEST(FormListCtrl, PortsRoundTripWithTheRecordAndCopies)
{
    auto list = MakePortedList();
    // The top index is stored as well: after reading, row 101 stands in the first slot at y = 32
    // and the ports of row 100 are hidden.
    list->SetTopIndex(1);
    std::vector<BYTE> bytes;
    auto read = RoundTripFormControl(list.get(), &bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetPortCount(), 8);
    CFOListPortShape* pLeft = read->FindRowPort(101, 1);
    ASSERT_NE(pLeft, nullptr);
    EXPECT_EQ(pLeft->GetOwner(), read.get());
    EXPECT_EQ(pLeft->GetPortPoint(), CPoint(14, 32));
    EXPECT_FALSE(read->FindRowPort(100, 0)->IsVisible());
    ASSERT_NE(read->FindEdgePort(8), nullptr);
    EXPECT_TRUE(read->FindEdgePort(8)->m_bBottomEdge);
    EXPECT_EQ(StoreFormControl(read.get()), bytes);

    auto copy = AdoptFormControl<CFOListCtrlShape>(list->Copy());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetPortCount(), 8);
    // The copy has ports of its own which name it as their owner; sharing them would tie two lists
    // to the same shapes.
    EXPECT_NE(copy->FindRowPort(102, 0), list->FindRowPort(102, 0));
    EXPECT_EQ(copy->FindRowPort(102, 0)->GetOwner(), copy.get());
    EXPECT_EQ(copy->FindEdgePort(7)->GetRatioX(), 0.125);
    EXPECT_EQ(StoreFormControl(copy.get()), bytes);
}

class FormListCtrlDamage : public testing::TestWithParam<damage::Kind> {};

TEST_P(FormListCtrlDamage, DamagedRecordsAreReadOrRefused)
{
    auto list = MakePortedList();
    // Adds a separator, so that the damaged bytes also touch this kind of row.
    list->AddSeparator(9);
    const std::vector<BYTE> good = StoreBytes([&](CArchive& ar) { list->Serialize(ar); });
    damage::Sweep(
        [](const std::vector<BYTE>& bytes) {
            // A new list for each damaged record, so that nothing half read is carried into the
            // next. Reading it must end in a list or in the archive error, not in a crash.
            auto read = MakeFormControl<CFOListCtrlShape>();
            LoadBytes(bytes, [&](CArchive& ar) { read->Serialize(ar); });
            return TRUE;
        },
        good, GetParam(), 81, 120);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FormListCtrlDamage,
                         testing::Values(damage::Kind::kCuts, damage::Kind::kFlips, damage::Kind::kHeadWords,
                                         damage::Kind::kBodyWords));

TEST(FormListCtrl, ScrollDownStopsAtTheSlotCount)
{
    auto list = MakeFormControl<CFOListCtrlShape>();
    // 30 high at 15 a row: two slots, the header's included.
    list->CreateWithItems(u"a", CRect(10, 10, 110, 40), u"List");
    for (int i = 0; i < 5; ++i)
        list->ScrollDown();
    // Five steps end at 2, the number of slots, although the list has just one row; a step upwards
    // then goes on from 2 and not from 5.
    EXPECT_EQ(list->GetTopIndex(), 2);
    list->ScrollUp();
    EXPECT_EQ(list->GetTopIndex(), 1);
}

TEST(FormListCtrl, RecordsRoundTripAndBadOnesRaiseTheArchiveError)
{
    auto list = MakeFormControl<CFOListCtrlShape>();
    list->CreateWithItems(u"one\r\ntwo", CRect(10, 10, 200, 100), u"List");
    // Becomes the third row, so the record holds text rows as well as a separator.
    list->AddSeparator(7);
    list->GetItemAt(1)->m_nAlign = 2;
    list->m_bGridLines = 1;
    std::vector<BYTE> bytes;
    auto read = RoundTripFormControl(list.get(), &bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetItemCount(), 3);
    EXPECT_EQ(read->GetItemAt(1)->m_nAlign, 2);
    EXPECT_EQ(read->GetItemAt(2)->m_bSeparator, 1);
    EXPECT_EQ(read->m_bGridLines, 1);
    EXPECT_EQ(StoreFormControl(read.get()), bytes);

    // A record cut short, and one whose row count is more than its bytes could hold.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 9);
    // If nothing is thrown, the object read is deleted, so a failing check does not leak it as
    // well.
    EXPECT_THROW(delete LoadFormControl(cut), CArchiveException);
    auto empty = MakeFormControl<CFOListCtrlShape>();
    std::vector<BYTE> huge = StoreFormControl(empty.get());
    // The row count (0) is the WORD just before the five ints at the end.
    const size_t at = huge.size() - 5 * 4 - 2;
    // Confirms that the computed place, 22 bytes before the end, holds the low byte of an empty
    // count, before it is overwritten.
    ASSERT_EQ(huge[at], 0);
    // Low byte first, the count is now 0xFFFE, or 65534 rows, with 20 bytes left in the record. It
    // must be refused, not answered with that many rows.
    huge[at] = 0xFE;
    huge[at + 1] = 0xFF;
    EXPECT_THROW(delete LoadFormControl(huge), CArchiveException);
}

TEST(FormListCtrl, EmptyListDrawsHeaderButtonsAndFrame)
{
    auto list = MakeFormControl<CFOListCtrlShape>(CRect(10, 10, 110, 40));
    CImageDC dc(130, 60);
    list->OnDraw(&dc);
    EXPECT_EQ(PixelAt(dc, 50, 10), COLORREF(0)) << "frame";
    // The up button in the shadow colour at top index 0, the down button in the face colour.
    const CRect up = list->GetScrollUpRect();
    EXPECT_FALSE(up.IsRectEmpty());
    // 94, three pixels into the column of the buttons. At 14 and 21 it meets the upper and the
    // lower one, both within the header.
    const int x = 110 - 1 - 1 - 17 + 3;
    EXPECT_EQ(PixelAt(dc, x, 14), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(dc, x, 21), GetSysColor(COLOR_BTNFACE));
}

TEST(FormListCtrl, AStoredIconSizePastTheLimitDrawsNoIcon)
{
    // Read from a record, as a damaged template would give it; drawn, it shows no icon at all.
    auto list = MakeFormControl<CFOListCtrlShape>(CRect(10, 10, 110, 40));
    list->m_nIconSize = 2049;
    auto read = RoundTripFormControl(list.get());
    ASSERT_TRUE(read);
    // The size is kept as it was read; leaving out the icon is decided when the list is drawn.
    ASSERT_EQ(read->m_nIconSize, 2049);
    auto plain = MakeFormControl<CFOListCtrlShape>(CRect(10, 10, 110, 40));
    // Without an icon id this list draws none, so equal pictures mean that the other one drew none
    // either.
    plain->m_nIconID = 0;
    CImageDC dcRead(130, 60), dcPlain(130, 60);
    read->OnDraw(&dcRead);
    plain->OnDraw(&dcPlain);
    dcRead.Flush();
    dcPlain.Flush();
    EXPECT_TRUE(*dcRead.GetImage() == *dcPlain.GetImage());
}

// A stored row height past any page, as a damaged template gives it, is laid out and drawn at
// 65535: the least size of two rows and the row slots stay in the int range.
TEST(FormListCtrl, AStoredRowHeightPastTheLimitIsLaidOutAtIt)
{
    struct Case {
        int nStored;
        bool bOnPage;
        int nDrawn;
        CRect bounds;
    };
    // Two rows of 65535 are 131070, and from 10 that ends at 131080; the width is raised to the
    // same least size. On a page the limit holds after the conversion to its units. A height of 0
    // counts as 1, and the box keeps its size.
    const Case cases[] = {
        {0x7FFFFFFF, false, 65535, CRect(10, 10, 131080, 131080)},
        {0x7FFFFFFF, true, 65535, CRect(10, 10, 131080, 131080)},
        {0, false, 1, CRect(10, 10, 110, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nStored << (c.bOnPage ? " on a page" : ""));
        CFODataModel page;
        auto list = MakeFormControl<CFOListCtrlShape>(CRect(10, 10, 110, 60));
        list->CreateWithItems(u"a\nb", nullptr, u"List");
        // A port on the first row, so that the port layout goes through the extreme height too.
        list->GetOrCreateLeftPort(100);
        list->m_nRowHeight = c.nStored;
        auto read = RoundTripFormControl(list.get());
        ASSERT_TRUE(read);
        if (c.bOnPage)
            read->SetModel(&page);
        EXPECT_EQ(read->GetRowHeight(), c.nDrawn);
        // Lets the list grow to its least size for the height it has read, which the bounds below
        // show.
        read->UpdateBounds();
        CImageDC dc(130, 80);
        read->OnDraw(&dc);
        CRect rc = read->GetBoundRect();
        rc.NormalizeRect();
        EXPECT_EQ(rc, c.bounds);
        EXPECT_EQ(read->m_nRowHeight, c.nStored) << "the record keeps what it read";
        read->SetModel(nullptr);
    }
}

TEST(FormControlRecords, EveryClassStoresWhatItReads)
{
    FORegisterFormShapes();
    // Covers every type of the registration test at the top, so a class added there belongs here
    // as well.
    for (const int nType : {6, 252, 7, 8, 45, 9, 5, 264, 265, 15}) {
        CFODrawShape* p = FONewShapeOfType(nType);
        ASSERT_NE(p, nullptr) << nType;
        p->AddRef();
        p->Create(CRect(10, 10, 120, 70), u"Caption");
        const std::vector<BYTE> bytes = StoreFormControl(p);
        // The base class is enough to hold the shape; that it is the right class is checked by its
        // runtime class further down.
        auto* pShape = dynamic_cast<CFODrawShape*>(LoadFormControl(bytes));
        ASSERT_NE(pShape, nullptr) << nType;
        pShape->AddRef();
        EXPECT_EQ(pShape->GetRuntimeClass(), p->GetRuntimeClass()) << nType;
        // Compares whole records, so a field that is written but not read back, or read in another
        // order, shows up for any class.
        EXPECT_EQ(StoreFormControl(pShape), bytes) << nType;
        // Cut short, the record raises the archive error.
        const std::vector<BYTE> cut(bytes.begin(), bytes.end() - 3);
        EXPECT_THROW(delete LoadFormControl(cut), CArchiveException) << nType;
        pShape->Release();
        p->Release();
    }
}

