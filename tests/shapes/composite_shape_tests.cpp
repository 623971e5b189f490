// Composite shapes with real children: style commands, push-button and toggle states, the
// title, geometry that carries the children, label and form children, and drawing.
#include "archive.h"
#include "coll.h"
#include "file.h"
#include "dc.h"
#include "figures/forectshape.h"
#include "figures/fostaticshape.h"
#include "forms/foeditboxshape.h"
#include "grid/fogridshape.h"
#include "page/foshapestrings.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Passed as the flags argument of OnMouseMove to mean that the button is held during the move.
// Presses and releases in these tests pass 0 instead.
constexpr UINT kCompShapeLeftButton = 0x0001;

// The canvas hooks a composite calls, recorded.
class CompShapeCanvas : public FOCanvasHooks {
public:
    void InvalidateShapeRect(const CRect&) override {}
    // Converts nothing but the order of the edges, so logical and device coordinates are the same
    // in these tests.
    void LogicalToDeviceRect(CRect* pRect) override { pRect->NormalizeRect(); }
    void OnShapeMoved(CFODrawShape*) override {}
    void OnShapePropertyChanged(CFODrawShape*, const int*, CFOBaseProperties*) override {}
    void AdjustFontPointSize(double&, double) override {}
    void InvalidateDocRect(CObject*, int, const int*) override {}
    void InvalidateLogRect(const CRect&, int, int) override {}
    CWnd* GetCanvasWnd() override { return nullptr; }
    double GetInverseScale() override { return 1.0; }
    void ApplyShapeValue(CFODrawShape*, const double*) override {}
    void OnShapeValueChanged(CFODrawShape*, const double*) override {}
    UINT StartShapeTimer(CFODrawShape*, UINT) override { return 1; }
    void StopShapeTimer(UINT) override {}
    void OnShapeMouseUpEvent(CFODrawShape*, const int*, const CString&) override {}
    void OnShapeMouseDownEvent(CFODrawShape*, int, const CString&) override { ++nMouseDowns; }
    void OnShapeStateChanged(CFODrawShape*, const CString& strState) override { states.push_back(strState); }
    // Stores the code itself rather than the pointer, so the entry stays valid after the call. The
    // pointer is dereferenced unchecked and must not be null.
    void OnShapeValueClicked(CFODrawShape*, int* pnCode) override { clicks.push_back(*pnCode); }

    std::vector<CString> states;
    std::vector<int> clicks;
    int nMouseDowns = 0;
};

// Shapes are reference counted, so the smart pointer gives back its reference instead of deleting
// the object.
struct CompShapeRelease {
    void operator()(CFODrawShape* p) const { p->Release(); }
};
template <class T>
using CompShapePtr = std::unique_ptr<T, CompShapeRelease>;

// Takes one reference for the returned pointer, which CompShapeRelease gives back. Use it for the
// outermost shape of a test; children are created with plain new and handed to AddChild.
template <class T>
CompShapePtr<T> CompShapeNew()
{
    T* p = new T;
    p->AddRef();
    return CompShapePtr<T>(p);
}

// The result is a raw pointer with no owner yet, so callers pass it on to AddChild. A null key
// leaves the shape unkeyed, whereas an empty string would still go through FOSetKeyId1.
CFORectShape* CompShapeRect(const CRect& rc, const char16_t* pszKey = nullptr)
{
    auto* p = new CFORectShape;
    p->Create(rc);
    if (pszKey)
        FOSetKeyId1(p, CString(pszKey));
    return p;
}

std::vector<CPoint> CompShapePoints(CFODrawShape* p)
{
    std::vector<CPoint> points;
    for (int i = 0; i < p->GetPointCount(); ++i)
        points.push_back(p->GetPoint(i));
    return points;
}

// Lists the corners from the top left, then top right, bottom right and bottom left. Comparing
// this with CompShapePoints therefore checks the number and order of the points as well as their
// positions. Right and bottom are used as they are, with no one-pixel correction.
std::vector<CPoint> CompShapeCorners(const CRect& rc)
{
    return {CPoint(rc.left, rc.top), CPoint(rc.right, rc.top), CPoint(rc.right, rc.bottom), CPoint(rc.left, rc.bottom)};
}

// Flushes first so that pending drawing is in the image when the pixel is read. The channels are
// repacked because QRgb and COLORREF hold red and blue in opposite places; alpha is dropped.
COLORREF CompShapePixel(CImageDC& dc, int x, int y)
{
    dc.Flush();
    const QRgb c = dc.GetImage()->pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

}  // namespace

TEST(CompositeShape, StyleCommandsReachTheKeyedChildren)
{
    struct Case {
        const char16_t* pszCommand;
        // Two children share the key lamp, and only the one added first is expected to take the
        // colour.
        COLORREF crFirstLamp, crSecondLamp;
        int nFrameWidth;
        // Visibility of the children keyed a, b, c and of the unkeyed one.
        bool a, b, c, u;
        COLORREF crInner;
    };
    const COLORREF kWhite = RGB(255, 255, 255);
    // Colour digits are read in pairs from the left as red, green and blue, so 00F gives red 0,
    // green 0xF and blue 0. A width of 2.9 is cut to 2. A missing colour or an unknown key changes
    // nothing. H_H hides the keyed children it names and shows the other keyed ones, and an
    // unknown command word such as other acts the same way.
    const Case cases[] = {
        {u"C_C,lamp,FF0000", 255, kWhite, 1, true, true, false, false, kWhite},
        {u"L_W,frame,2.9", kWhite, kWhite, 2, true, true, false, false, kWhite},
        {u"C_C,lamp", kWhite, kWhite, 1, true, true, false, false, kWhite},
        {u"C_C,nobody,FF0000", kWhite, kWhite, 1, true, true, false, false, kWhite},
        {u"H_H,a,b", kWhite, kWhite, 1, false, false, true, false, kWhite},
        {u"other,a", kWhite, kWhite, 1, false, true, true, false, kWhite},
        {u"C_C,inner,0000FF", kWhite, kWhite, 1, true, true, false, false, RGB(0, 0, 255)},
        {u"C_C,inner,00F", kWhite, kWhite, 1, true, true, false, false, RGB(0, 0xF, 0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(CString(k.pszCommand).ToUtf8());
        auto comp = CompShapeNew<CFOCompositeShape>();
        // These pointers are only borrowed for the checks; the composite holds the children.
        std::map<std::u16string, CFODrawShape*> kids;
        int x = 0;
        for (const char16_t* pszKey : {u"lamp", u"lamp", u"frame", u"a", u"b", u"c", u""}) {
            CFORectShape* p = CompShapeRect(CRect(x, 0, x + 10, 10), *pszKey ? pszKey : nullptr);
            p->SetBkColor(kWhite);
            p->SetLineWidth(1);
            // A map drops a second entry with the same key, so the second lamp is stored as lamp2.
            // Its key on the shape itself is still lamp.
            kids.emplace(std::u16string(pszKey) + (kids.count(pszKey) ? u"2" : u""), p);
            comp->AddChild(p);
            x += 20;
        }
        const BOOL bHidden = FALSE;
        // Child c starts hidden so that the H_H row can show it being made visible again. The
        // unkeyed child starts hidden to show that no command touches it.
        kids[u"c"]->SetVisible(&bHidden);
        kids[u""]->SetVisible(&bHidden);
        auto* pInner = new CFOCompositeShape;
        CFORectShape* pInnerChild = CompShapeRect(CRect(0, 40, 10, 50));
        pInnerChild->SetBkColor(kWhite);
        pInner->AddChild(pInnerChild);
        // The key goes on the nested composite, not on its rectangle. The rows for inner then
        // prove that a colour set on a composite is passed down to its child.
        FOSetKeyId1(pInner, CString(u"inner"));
        comp->AddChild(pInner);

        comp->ApplyColorStyleToChildren(CString(k.pszCommand));
        EXPECT_EQ(kids[u"lamp"]->GetBkColor(), k.crFirstLamp);
        EXPECT_EQ(kids[u"lamp2"]->GetBkColor(), k.crSecondLamp);
        EXPECT_EQ(kids[u"frame"]->GetLineWidth(), k.nFrameWidth);
        EXPECT_EQ(bool(kids[u"a"]->IsVisible()), k.a);
        EXPECT_EQ(bool(kids[u"b"]->IsVisible()), k.b);
        EXPECT_EQ(bool(kids[u"c"]->IsVisible()), k.c);
        EXPECT_EQ(bool(kids[u""]->IsVisible()), k.u);
        EXPECT_EQ(pInnerChild->GetBkColor(), k.crInner);
    }
}

TEST(CompositeShape, PushButtonFollowsThePointerAndReportsTheClick)
{
    CompShapeCanvas canvas;
    auto comp = CompShapeNew<CFOCompositeShape>();
    CFORectShape* pFace = CompShapeRect(CRect(0, 0, 100, 50), u"face");
    comp->AddChild(pFace);
    // With this property on, the press itself enters the second state and the release returns to
    // the first. The toggle test below leaves it unset and sees the change only at button up.
    comp->SetPropBool(P_ID_WITH_TWO_BUTTONCLICK, TRUE);
    // States are separated by @, and each has a name, then $, then the style command to run on
    // entry. The value is the position in the list, so up gives 0 and down gives 1.
    comp->SetPropString(P_ID_STATE_STRING, CString(u"up$C_C,face,FFFFFF@down$C_C,face,FF0000"));
    // Attached after the setup, so the recorder cannot hold events from the lines above.
    comp->SetView(&canvas);

    struct Step {
        const char* what;
        std::function<void()> act;
        const char16_t* pszState;
        double dValue;
        COLORREF crFace;
    };
    // The steps build on each other and must stay in this order. The face ends at x = 100, so 150
    // and 160 lie outside and (20, 20) lies inside.
    const Step steps[] = {
        {"press", [&] { comp->OnLButtonDown(0, CPoint(10, 10)); }, u"down", 1.0, RGB(255, 0, 0)},
        {"drag out", [&] { comp->OnMouseMove(kCompShapeLeftButton, CPoint(150, 10)); }, u"up", 0.0, RGB(255, 255, 255)},
        {"still out", [&] { comp->OnMouseMove(kCompShapeLeftButton, CPoint(160, 10)); }, u"up", 0.0, RGB(255, 255, 255)},
        {"back in", [&] { comp->OnMouseMove(kCompShapeLeftButton, CPoint(20, 20)); }, u"down", 1.0, RGB(255, 0, 0)},
        {"release", [&] { comp->OnLButtonUp(0, CPoint(20, 20)); }, u"up", 0.0, RGB(255, 255, 255)},
        {"move without the button", [&] { comp->OnMouseMove(0, CPoint(150, 10)); }, u"up", 0.0, RGB(255, 255, 255)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(comp->GetStateString(), CString(step.pszState));
        EXPECT_EQ(comp->GetValue(), step.dValue);
        EXPECT_EQ(pFace->GetBkColor(), step.crFace);
    }
    // The whole sequence of press, drag out, return and release reports one click, with code -1.
    EXPECT_EQ(canvas.clicks, std::vector<int>{-1});
    // Six steps give four entries, because moving while already outside and moving without the
    // button do not change the state and must not be reported.
    EXPECT_EQ(canvas.states, (std::vector<CString>{u"down", u"up", u"down", u"up"}));
    EXPECT_EQ(canvas.nMouseDowns, 0);
    comp->SetView(nullptr);
}

TEST(CompositeShape, ToggleChangesStateOnButtonUpAndOneStateIgnoresClicks)
{
    struct Case {
        const char16_t* pszStates;
        // An empty string here means that no state value is set before the click.
        const char16_t* pszBefore;
        const char16_t* pszAfter;
        double dValue;
        // Counts only the events beyond the one from the press. A toggling row therefore expects 2
        // in total, and the single-state row expects 1.
        int nMouseDowns;
    };
    // A toggle moves to the other state of the list, and with no current state it enters the first
    // one, off, with value 0. With a single state there is nothing to change to.
    const Case cases[] = {
        {u"off@on", u"off", u"on", 1.0, 1},
        {u"off@on", u"on", u"off", 0.0, 1},
        {u"off@on", u"", u"off", 0.0, 1},
        {u"only", u"only", u"only", 0.0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(CString(k.pszBefore).ToUtf8());
        CompShapeCanvas canvas;
        auto comp = CompShapeNew<CFOCompositeShape>();
        comp->AddChild(CompShapeRect(CRect(0, 0, 100, 50)));
        comp->SetPropString(P_ID_STATE_STRING, CString(k.pszStates));
        if (*k.pszBefore)
            comp->SetPropString(P_ID_STATE_VALUE, CString(k.pszBefore));
        comp->SetView(&canvas);
        comp->OnLButtonDown(0, CPoint(10, 10));
        // The press alone must leave the state as it was; the change belongs to the button up.
        EXPECT_EQ(comp->GetStateString(), CString(k.pszBefore));
        comp->OnLButtonUp(0, CPoint(10, 10));
        EXPECT_EQ(comp->GetStateString(), CString(k.pszAfter));
        EXPECT_EQ(comp->GetValue(), k.dValue);
        // The press fires the mouse-down event; so does the toggle at button up.
        EXPECT_EQ(canvas.nMouseDowns, 1 + k.nMouseDowns);
        EXPECT_TRUE(canvas.clicks.empty());
        comp->SetView(nullptr);
    }
}

TEST(CompositeShape, LoadedDefinitionStartsInItsFirstState)
{
    auto source = CompShapeNew<CFOCompositeShape>();
    source->AddChild(CompShapeRect(CRect(0, 0, 40, 20), u"lamp"));
    source->SetPropString(P_ID_STATE_STRING, CString(u"dark$C_C,lamp,000080@lit$C_C,lamp,00FF00"));
    TempFolder folder;
    const std::string path = folder / "lamp.sid";
    {
        CFile file;
        ASSERT_TRUE(file.Open(CString::FromUtf8(path), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        source->SerializeChildren(ar);
        // Closing the archive writes out its buffer while the file is still open. The end of the
        // block then closes the file, before the path is opened again for loading.
        ar.Close();
    }
    auto target = CompShapeNew<CFOCompositeShape>();
    ASSERT_TRUE(target->LoadChildrenFromFile(CString::FromUtf8(path)));
    // The state list travels with the children, and loading enters its first state without a
    // separate call.
    EXPECT_EQ(target->GetStateString(), CString(u"dark"));
    ASSERT_EQ(target->GetChildCount(), 1);
    // Entering the state also applies its style command: 000080 is red 0, green 0 and blue 0x80.
    EXPECT_EQ(target->GetChildAt(0)->GetBkColor(), COLORREF(RGB(0, 0, 0x80)));
    // Created from the file at a rectangle, the composite keeps its size and takes the corner.
    auto placed = CompShapeNew<CFOCompositeShape>();
    // The stored child is 40 by 20, so at the corner (100, 200) it ends at (140, 220). The 200 by
    // 100 size of the rectangle is not used.
    placed->CreateFromFile(CString::FromUtf8(path), CRect(100, 200, 300, 300), CString(u"Lamp"));
    ASSERT_EQ(placed->GetChildCount(), 1);
    EXPECT_EQ(CompShapePoints(placed->GetChildAt(0)), CompShapeCorners(CRect(100, 200, 140, 220)));
    // This variant does fill the rectangle, scaling each axis by itself: 40 by 20 becomes 80 by
    // 60, twice as wide and three times as high.
    placed->CreateFromFileRect(CString::FromUtf8(path), CRect(0, 0, 80, 60), CString(u"Lamp"));
    EXPECT_EQ(CompShapePoints(placed->GetChildAt(0)), CompShapeCorners(CRect(0, 0, 80, 60)));
    // A missing file loses nothing: the composite keeps its children and is still placed.
    placed->CreateFromFileRect(CString::FromUtf8(folder / "none.sid"), CRect(10, 10, 50, 40), CString(u"Lamp"));
    ASSERT_EQ(placed->GetChildCount(), 1);
    EXPECT_EQ(CompShapePoints(placed->GetChildAt(0)), CompShapeCorners(CRect(10, 10, 50, 40)));
}

TEST(CompositeShape, TitlePointFollowsTheLabelPosition)
{
    struct Case {
        int nPosition;
        CPoint pt;
    };
    // The centre of the rectangle is cut to whole numbers: (10 + 111) / 2 gives 60 and (20 + 61) /
    // 2 gives 40. Positions 0 to 4 mean centre, top, bottom, left and right, and values outside
    // that range, here 7 and -1, fall back to the bottom.
    const Case cases[] = {{0, {60, 40}}, {1, {60, 20}}, {2, {60, 61}}, {3, {10, 40}},
                          {4, {111, 40}}, {7, {60, 61}}, {-1, {60, 61}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nPosition);
        auto comp = CompShapeNew<CFOCompositeShape>();
        comp->SetPropInt(P_ID_LABEL_POSITION, k.nPosition);
        comp->LayoutTitle(CRect(10, 20, 111, 61));
        // Both title anchors receive the same point.
        EXPECT_EQ(comp->GetAnchor(CFODrawShape::kAnchorExt, 0), k.pt);
        EXPECT_EQ(comp->GetAnchor(CFODrawShape::kAnchorExt, 1), k.pt);
    }
}

TEST(CompositeShape, GeometryCarriesTheChildren)
{
    struct Case {
        const char* what;
        CRect rcChild;
        std::function<void(CFOCompositeShape*)> act;
        CRect rcAfter;
    };
    // The lambdas below capture this by reference, so it must be declared before the table and
    // outlive it.
    const CFOMatrix identity;
    // Each row starts with one child rectangle, applies one operation to the composite, and gives
    // the rectangle that both child and frame must have afterwards. A target rectangle without
    // width, such as 5 to 5, leaves the child unchanged.
    const Case cases[] = {
        {"fit into a rectangle", CRect(10, 10, 110, 60),
         [](CFOCompositeShape* p) { p->SetPosition(CRect(0, 0, 200, 100)); }, CRect(0, 0, 200, 100)},
        {"empty rectangle", CRect(10, 10, 110, 60), [](CFOCompositeShape* p) { p->SetPosition(CRect(5, 5, 5, 50)); },
         CRect(10, 10, 110, 60)},
        {"offset, x protected", CRect(10, 10, 110, 60),
         [](CFOCompositeShape* p) {
             // Protection works per axis: the shift of (5, 5) is reduced to (0, 5), so only top
             // and bottom move.
             p->SetPropBool(P_ID_XPOSPROTECT, TRUE);
             p->OffsetPosition(5, 5);
         },
         CRect(10, 15, 110, 65)},
        {"offset, move protected", CRect(10, 10, 110, 60),
         [](CFOCompositeShape* p) {
             p->SetPropBool(P_ID_MOVEPROTECT, TRUE);
             p->OffsetPosition(5, 5);
         },
         CRect(10, 10, 110, 60)},
        {"scale, width protected", CRect(10, 10, 110, 60),
         [](CFOCompositeShape* p) {
             // Scaling by 2 about (10, 10) takes the bottom from 60 to 110, while the protected
             // width stays at 100.
             p->SetPropBool(P_ID_WIDTHPROTECT, TRUE);
             p->Scale(2.0, 2.0, 10, 10);
         },
         CRect(10, 10, 110, 110)},
        {"handle 25", CRect(10, 10, 110, 60),
         [&identity](CFOCompositeShape* p) {
             // Handle 25 moves the lower right corner: 110 + 20 gives 130 and 60 + 10 gives 70.
             p->ApplyFrameResize(CRect(10, 10, 110, 60), identity, CPoint(20, 10), 25);
         },
         CRect(10, 10, 130, 70)},
        {"handle 22 keeping the ratio", CRect(0, 0, 100, 50),
         [&identity](CFOCompositeShape* p) {
             // Handle 22 moves the top edge. Dragging it up by 10 makes the height 60, so the 2 to
             // 1 ratio needs a width of 120, and the extra 20 is split between left and right.
             p->SetPropBool(P_ID_ASPECTRATIO, TRUE);
             p->ApplyFrameResize(CRect(0, 0, 100, 50), identity, CPoint(0, -10), 22);
         },
         CRect(-10, -10, 110, 50)},
        {"handle 28", CRect(0, 0, 100, 50),
         [&identity](CFOCompositeShape* p) {
             // Handle 28 moves the left edge alone, here from 0 to -50.
             p->ApplyFrameResize(CRect(0, 0, 100, 50), identity, CPoint(-50, 0), 28);
         },
         CRect(-50, 0, 100, 50)},
        {"children into a rectangle", CRect(10, 10, 110, 60),
         [](CFOCompositeShape* p) { p->ScaleChildrenToRect(CRect(10, 10, 110, 60), CRect(0, 0, 50, 25)); },
         CRect(0, 0, 50, 25)},
        {"handle on a locked composite", CRect(0, 0, 100, 50),
         [&identity](CFOCompositeShape* p) {
             p->SetPropBool(P_ID_LOCK, TRUE);
             p->ApplyFrameResize(CRect(0, 0, 100, 50), identity, CPoint(20, 10), 25);
         },
         CRect(0, 0, 100, 50)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto comp = CompShapeNew<CFOCompositeShape>();
        CFORectShape* pChild = CompShapeRect(k.rcChild);
        comp->AddChild(pChild);
        // Checks the starting frame first, so that a wrong result below comes from the operation
        // and not from adding the child.
        ASSERT_EQ(comp->GetBoundRect(), k.rcChild);
        k.act(comp.get());
        EXPECT_EQ(CompShapePoints(pChild), CompShapeCorners(k.rcAfter));
        // The frame follows the children.
        EXPECT_EQ(CompShapePoints(comp.get()), CompShapeCorners(k.rcAfter));
        // The point lies inside the child, yet a plain rectangle is not reported by ChildAtPoint.
        EXPECT_EQ(comp->ChildAtPoint(CPoint(k.rcAfter.left + 5, k.rcAfter.top + 5)), nullptr);
    }
}

TEST(CompositeShape, LabelAndFormChildrenAreFoundUnderThePoint)
{
    auto outer = CompShapeNew<CFOCompositeShape>();
    outer->AddChild(CompShapeRect(CRect(0, 0, 200, 100)));
    // The label is created, added and returned in one call. It comes back locked and with its
    // parent already set, as the checks below require.
    CFODrawShape* pLabel = outer->AddTextChild(CString(u"title"), CString(u"Pump"), CRect(10, 10, 60, 30));
    ASSERT_NE(dynamic_cast<CFOStaticShape*>(pLabel), nullptr);
    EXPECT_EQ(pLabel->GetParentShape(), outer.get());
    EXPECT_TRUE(pLabel->IsLocked());
    EXPECT_EQ(pLabel->GetShapeName(), CString(u"title"));
    EXPECT_EQ(pLabel->GetCaptionText(), CString(u"Pump"));
    EXPECT_EQ(pLabel->GetPropTextHorzAlign(), 1);
    EXPECT_EQ(CompShapePoints(pLabel), CompShapeCorners(CRect(10, 10, 60, 30)));
    // The rectangle beside the label does not count against a single label, but it does mean that
    // the children are not all labels.
    EXPECT_TRUE(outer->HasSingleLabelChild());
    EXPECT_EQ(outer->GetSingleLabelChild(), pLabel);
    EXPECT_FALSE(outer->HasOnlyLabelChildren());

    auto* pInner = new CFOCompositeShape;
    pInner->AddChild(CompShapeRect(CRect(100, 50, 200, 100)));
    auto* pEdit = new CFOEditBoxShape;
    pEdit->Create(CRect(120, 60, 180, 90));
    pInner->AddChild(pEdit);
    // The rectangle fits one measured from the corner of the inner composite. Shifted by (100, 50)
    // it covers (100, 50) to (130, 70), which contains the probe at (110, 55) but not the one at
    // (150, 75).
    CFODrawShape* pInnerLabel = pInner->AddTextChild(CString(u"unit"), CString(u"kW"), CRect(0, 0, 30, 20));
    outer->AddChild(pInner);

    struct Case {
        CPoint pt;
        CFODrawShape* pStatic;
        CFODrawShape* pForm;
    };
    // The second and third points test the descent into the nested composite, as both searches
    // start at the outer one. The last point hits only the outer rectangle, which is neither a
    // label nor a form control.
    const Case cases[] = {
        {{20, 20}, pLabel, nullptr},
        {{110, 55}, pInnerLabel, nullptr},
        {{150, 75}, nullptr, pEdit},
        {{50, 80}, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pt.x);
        EXPECT_EQ(outer->StaticChildAtPoint(k.pt), k.pStatic);
        EXPECT_EQ(outer->FormChildAtPointAlt(k.pt), k.pForm);
        EXPECT_EQ(outer->FormChildAtPoint(k.pt), k.pForm);
    }
    // The form control records the composite it was found in.
    EXPECT_EQ(pEdit->GetOwnerGroup(), pInner);
    // Switching label selection off removes the label from the search. This comes last because the
    // label rows above need it on.
    outer->SetPropAllowLabelSelect(FALSE);
    EXPECT_EQ(outer->StaticChildAtPoint(CPoint(20, 20)), nullptr);
}

TEST(CompositeShape, DeepValuesReachTheCellsOfGrids)
{
    auto comp = CompShapeNew<CFOCompositeShape>();
    auto* pGrid = new CFOGridShape;
    pGrid->CreateGrid(CRect(0, 0, 40, 20), 2, 2, CString(u"grid"));
    comp->AddChild(pGrid);
    FOPPropertyValue value;
    value.SetColor(RGB(1, 2, 3));
    // The value must reach three levels: the composite, its grid child and each cell of the grid.
    comp->SetPropValueDeep(P_ID_BK_COLOR, value);
    for (int i = 0; i < pGrid->GetCellCount(); ++i)
        EXPECT_EQ(pGrid->GetCell(i)->GetBkColor(), COLORREF(RGB(1, 2, 3))) << i;
    EXPECT_EQ(pGrid->GetBkColor(), COLORREF(RGB(1, 2, 3)));
    EXPECT_EQ(comp->GetBkColor(), COLORREF(RGB(1, 2, 3)));
}

TEST(CompositeShape, DrawsItsTitleUnderItsChildren)
{
    const COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0);
    struct Case {
        bool bHidden;
        const char16_t* pszCaption;
    };
    // The second row hides the rectangle and sets no caption text, so the image must stay entirely
    // white.
    for (const Case& k : {Case{false, u"Title"}, Case{true, u""}}) {
        SCOPED_TRACE(k.bHidden);
        auto comp = CompShapeNew<CFOCompositeShape>();
        CFORectShape* pRect = CompShapeRect(CRect(20, 10, 80, 40));
        pRect->SetBkColor(kRed);
        // Without an outline the rectangle contributes only its red fill, so other dark pixels can
        // be put down to the title.
        pRect->SetNullPen(TRUE);
        comp->AddChild(pRect);
        comp->SetCaption(CString(k.pszCaption));
        comp->SetWithLabel(TRUE);
        comp->SetPropColor(P_ID_FONT_COLOR, RGB(0, 0, 0));
        if (k.bHidden) {
            const BOOL bShow = FALSE;
            pRect->SetVisible(&bShow);
        }
        CImageDC dc(100, 80);
        comp->OnDraw(&dc);
        int nRed = 0, nTextBelow = 0, nInk = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                const COLORREF cr = CompShapePixel(dc, x, y);
                nRed += cr == kRed;
                nInk += cr != kWhite;
                // The rectangle ends at y = 40, so marks below row 41 that are neither white nor
                // red come from the title.
                nTextBelow += y > 41 && cr != kWhite && cr != kRed;
            }
        if (k.bHidden) {
            EXPECT_EQ(nInk, 0);
            continue;
        }
        EXPECT_EQ(CompShapePixel(dc, 50, 20), kRed);
        // The rectangle covers 60 by 30, or 1800 pixels. The limit of 1250 leaves room for
        // differences at the edges and for title pixels.
        EXPECT_GT(nRed, 50 * 25);
        EXPECT_GT(nTextBelow, 0);
        EXPECT_EQ(comp->GetTitleSize().cy > 4, true);
    }
}

TEST(CompositeShape, ResourceDefinitionsComeFromTheProgramsFolder)
{
    auto source = CompShapeNew<CFOCompositeShape>();
    source->AddChild(CompShapeRect(CRect(0, 0, 40, 20)));
    source->AddChild(CompShapeRect(CRect(50, 0, 90, 20)));
    source->SetPropString(P_ID_STATE_STRING, CString(u"a@b"));
    TempFolder folder;
    ASSERT_TRUE(std::filesystem::create_directories(folder / "CompsRes"));
    {
        CFile file;
        // A resource is a file named after its number, in a folder named after its type, below the
        // module folder.
        ASSERT_TRUE(file.Open(CString::FromUtf8(folder / "CompsRes/301"), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        source->SerializeChildren(ar);
        ar.Close();
    }
    SetModuleFolder(CString::FromUtf8(folder / ""));
    struct Case {
        UINT nId;
        const char16_t* pszType;
        BOOL bRead;
        int nChildren;
    };
    // A type that contains a path, such as ../CompsRes, is refused and leaves the children alone,
    // just like an unknown number.
    const Case cases[] = {
        {301, u"CompsRes", TRUE, 2},
        {0x10000 + 301, u"CompsRes", TRUE, 2},  // the low 16 bits name the resource
        {302, u"CompsRes", FALSE, 1},  // nothing found, nothing lost
        {301, u"../CompsRes", FALSE, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nId);
        auto comp = CompShapeNew<CFOCompositeShape>();
        // This one child tells the outcomes apart: a successful read replaces it and leaves 2
        // children, while a failed read keeps it and leaves 1.
        comp->AddChild(CompShapeRect(CRect(0, 0, 5, 5)));
        EXPECT_EQ(comp->CreateChildrenFromResource(k.nId, CString(k.pszType), FALSE), k.bRead);
        EXPECT_EQ(comp->GetChildCount(), k.nChildren);
        if (k.bRead) {
            EXPECT_EQ(comp->GetStateString(), CString(u"a"));
        }
    }
    auto placed = CompShapeNew<CFOCompositeShape>();
    // This call scales to the rectangle: the pair spans 90 by 20 and is doubled to 180 by 40, so
    // the second child moves from 50..90 to 100..180. Note that the file functions pair up the
    // other way round, with CreateFromFile keeping the size.
    placed->CreateFromResource(301, CRect(0, 0, 180, 40), CString(u"Pair"));
    ASSERT_EQ(placed->GetChildCount(), 2);
    EXPECT_EQ(CompShapePoints(placed->GetChildAt(1)), CompShapeCorners(CRect(100, 0, 180, 40)));
    // Here the size is kept and only the corner is used, so the second child lands at 50 + 10 = 60
    // and stays 40 wide.
    placed->CreateFromResourceRect(301, CRect(10, 10, 500, 500), CString(u"Pair"));
    EXPECT_EQ(CompShapePoints(placed->GetChildAt(1)), CompShapeCorners(CRect(60, 10, 100, 30)));
    // The module folder is not part of any composite and would carry over into later tests, so it
    // is reset here.
    SetModuleFolder(CString());
}

TEST(CompositeShape, FreeTransformModeKeepsTheTitlePoint)
{
    for (int nMode : {0, 3}) {
        SCOPED_TRACE(nMode);
        auto comp = CompShapeNew<CFOCompositeShape>();
        comp->AddChild(CompShapeRect(CRect(10, 20, 50, 60)));
        // A point that the layout would not produce, so it is clear afterwards whether
        // UpdateBounds replaced it.
        comp->SetAnchor(CFODrawShape::kAnchorExt, 0, CPoint(1, 2));
        // The mode is set through a free function and affects shapes beyond this one, so it is
        // switched on only around UpdateBounds and put back before the check.
        FOSetFreeTransformMode(nMode);
        comp->UpdateBounds();
        FOSetFreeTransformMode(0);
        // In mode 0 the title point moves to the middle of the bottom edge: (10 + 50) / 2 = 30 and
        // y = 60. In mode 3 the point set above survives.
        EXPECT_EQ(comp->GetAnchor(CFODrawShape::kAnchorExt, 0), nMode ? CPoint(1, 2) : CPoint(30, 60));
    }
}
