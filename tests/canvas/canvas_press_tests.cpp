// The left and right press of the design canvas: the tracking mode, the selection and its
// primary shape after a press; the click tools' points; run-mode presses on form shapes.
#include "canvas_select_support.h"
#include "link_fakes.h"

#include "geometry/fopsimplepolygon.h"
#include "lines/fopathshape.h"
#include "links/fobeziershapes.h"
#include "links/folinkshape.h"
#include "links/fobezierlinkshape.h"
#include "links/focornerlinkshape.h"
#include "links/fouprightlinkshape.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "shape/fodrawportsshape.h"
#include "shape/focompositeshape.h"
#include "shape/fopagehooks.h"
#include "page/foformprops.h"
#include "support/foglobals.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "figures/forectshape.h"
#include "commdlg.h"
#include "dc.h"
#include "forms/folistctrlshape.h"
#include "grid/fopnewgridshape.h"
#include "grid/fogridshape.h"
#include "ports/fosubgraphshape.h"
#include "wnd.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The tags of the selected shapes, and of the one carrying the primary flag.
std::string PressSelectedTags(const CFOViewCore& core) { return ListOrder(core.m_listSelected); }
std::string PressPrimaryTag(const CFOViewCore& core)
{
    CFODrawShape* p = core.FindPrimarySelected();
    return p ? TagOf(p) : std::string("-");
}

// A core that keeps the rectangle the insert tool would fill and makes fake links.
class PressCore : public RecordingCore {
public:
    void PlaceInsertShape(const CRect& rc) override { placed.push_back(rc); }
    CFODrawShape* CreateLinkShape() override
    {
        auto* pLink = new FakeLink("link");
        pLink->AddRef();
        return pLink;
    }
    BOOL CanEditShape(CFODrawShape*) override { return !refuseEdit; }
    std::vector<CRect> placed;
    BOOL refuseEdit = FALSE;  // the host refuses in-place text editing
};

class CanvasPress : public ShapePage {
protected:
    CanvasPress()
    {
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        page.GetFormProperties()->m_bWithGrid = FALSE;
        page.SetGridSize(12.0, 15.0);
        a = Add("a", CRect(100, 100, 200, 200));
        b = Add("b", CRect(300, 100, 400, 200));
        c = Add("c", CRect(500, 100, 600, 200));
        // The selection keeps tab order: a, b, c.
        a->SetTabOrder(1);
        b->SetTabOrder(2);
        c->SetTabOrder(3);
        LayOut(core, &page, 800, 600);
    }
    CPoint Device(CPoint pt)
    {
        core.LPtoDPPoint(&pt);
        return pt;
    }
    TaggedShape* ByTag(char tag) { return tag == 'a' ? a : tag == 'b' ? b : tag == 'c' ? c : nullptr; }
    // The handles a press hits are those drawn last.
    void DrawHandles()
    {
        CRecordingDC dc(1200, 900);
        const int nSaved = dc.SaveDC();
        core.PrepareDCZoomed(&dc);
        core.DrawSelectionFeedback(&dc, CRect(0, 0, 1000, 1000));
        dc.RestoreDC(nSaved);
    }
    // A polygon of the square (500, 500)-(700, 700) on the page.
    CFODrawShape* AddSquarePolygon()
    {
        FOPPointList list;
        for (const CPoint& p : {CPoint(500, 500), CPoint(700, 500), CPoint(700, 700), CPoint(500, 700)})
            list.Add(p);
        return page.CreatePolygonShapeByType(27, list);
    }
    // The shape alone selected, in point editing, its vertex handles drawn.
    void EditPointsOf(CFODrawShape* pShape)
    {
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pShape);
        core.m_bEditPoints = TRUE;
        DrawHandles();
    }

    TaggedShape *a, *b, *c;
    PressCore core;
};

// A form field that counts the editors it opened and the presses it got.
class PressFormShape : public TaggedShape, public FOFormControlOps {
public:
    using TaggedShape::TaggedShape;
    BOOL BeginInplaceEdit(FOCanvasHooks*, int, int) override
    {
        ++opened;
        return TRUE;
    }
    CFOInplaceControl* GetInplaceControl() override { return nullptr; }
    void EndInplaceEdit() override {}
    void SetOwnerGroup(CFODrawShape* pGroup) override { owner = pGroup; }
    void OnLButtonDown(UINT, const CPoint&) override { ++presses; }

    int opened = 0;
    int presses = 0;
    CFODrawShape* owner = nullptr;
};

TEST_F(CanvasPress, PressSetsModeSelectionAndPrimary)
{
    struct Case {
        const char* name;
        const char* selected;  // tags selected before, the first one primary
        const char* locked;    // tags locked
        int nModeBefore;
        UINT nFlags;
        char target;  // the shape pressed at its centre, or 0 for empty canvas at (700, 500)
        int nKind;    // 1 left, 2 right
        int nModeAfter;
        const char* selectedAfter;
        const char* primaryAfter;
    };
    const Case cases[] = {
        {"plain press on a selected shape", "a", "", 0, 0, 'a', 1, 114, "a", "a"},
        {"plain press on another shape", "a", "", 0, 0, 'b', 1, 114, "b", "b"},
        {"press with nothing selected", "", "", 0, 0, 'c', 1, 114, "c", "c"},
        {"shift on the primary of three", "b a c", "", 0, MK_SHIFT, 'b', 1, 114, "a c", "a"},
        {"shift on another of three", "b a c", "", 0, MK_SHIFT, 'c', 1, 114, "a b", "b"},
        {"shift adds a shape as primary", "a", "", 0, MK_SHIFT, 'c', 1, 114, "a c", "c"},
        {"ctrl on a selected shape makes it primary", "a b", "", 0, MK_CONTROL, 'b', 1, 114, "a b", "b"},
        {"shift on empty canvas", "a b", "", 0, MK_SHIFT, 0, 1, 1, "a b", "a"},
        {"plain press on empty canvas", "a b", "", 0, 0, 0, 1, 1, "", "-"},
        {"locked selected shape", "a", "a", 0, 0, 'a', 1, 1, "", "-"},
        {"locked unselected shape", "", "a", 0, 0, 'a', 1, 140, "a", "a"},
        {"right press selects", "", "", 0, 0, 'b', 2, 0, "b", "b"},
        {"right press on a selected shape", "a b", "", 0, 0, 'b', 2, 0, "a b", "a"},
        {"right press on empty canvas", "a b", "", 0, 0, 0, 2, 0, "", "-"},
        {"mode 9", "a", "", 9, 0, 'b', 1, 9, "a", "a"},
        {"mode 20", "a", "", 20, 0, 'b', 1, 20, "a", "a"},
        {"mode 25", "a", "", 25, 0, 'b', 1, 25, "a", "a"},
        {"mode 113", "a", "", 113, 0, 'b', 1, 113, "a", "a"},
        {"mode 117", "a", "", 117, 0, 'b', 1, 117, "a", "a"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        core.ClearSelection(FALSE, TRUE, TRUE);
        for (TaggedShape* p : {a, b, c}) {
            p->SetCurrentMark(0);
            p->SetPropBool(P_ID_LOCK, FALSE);
        }
        for (const char* t = k.locked; *t; ++t) {
            if (TaggedShape* p = ByTag(*t)) {
                ASSERT_TRUE(p->SetPropBool(P_ID_LOCK, TRUE));
            }
        }
        BOOL bFirst = TRUE;
        for (const char* t = k.selected; *t; ++t) {
            if (TaggedShape* p = ByTag(*t)) {
                core.AddToSelection(p);
                p->SetCurrentMark(bFirst);
                bFirst = FALSE;
            }
        }
        core.m_nTrackMode = k.nModeBefore;
        const CPoint pt = Device(k.target ? ByTag(k.target)->GetBoundRect().CenterPoint() : CPoint(700, 500));
        if (k.nKind == 1) {
            EXPECT_TRUE(core.OnLButtonDown(k.nFlags, pt));
        } else {
            core.SelectToolPress(k.nFlags, pt.x, pt.y, 2);
        }
        EXPECT_EQ(core.m_nTrackMode, k.nModeAfter);
        EXPECT_EQ(PressSelectedTags(core), k.selectedAfter);
        EXPECT_EQ(PressPrimaryTag(core), k.primaryAfter);
    }
}

TEST_F(CanvasPress, ToolPressesKeepTheirPoints)
{
    // Zoomed and scrolled, so that device and logical points differ.
    core.SetZoomPercent(200, 200);
    core.SetScrollPosition(40, 30);
    const CPoint ptDevice(250, 180);
    CPoint ptLogical = ptDevice;
    core.DPtoLPPoint(&ptLogical);
    ASSERT_NE(ptLogical, ptDevice);

    struct Case {
        const char* name;
        int nModeBefore;
        int nModeAfter;
        int nCursor;  // the last cursor set, or 0 for none
        int nToolType = 0;
        BOOL bConstrained = FALSE;  // the drag that follows is held to 45-degree steps
    };
    const Case cases[] = {
        {"rectangle tool", 23, 24, 0},
        {"ellipse tool", 18, 19, 0},
        {"zoom tool", 3, 4, 28371},
        {"pan tool", 106, 107, 28357},
        {"vertical guide tool", 26, 27, 0},
        {"rounded rectangle tool", 48, 49, 0},
        {"dimension tool", 57, 58, 0},
        {"callout tool", 60, 61, 0},
        {"arc tool", 63, 64, 0},
        {"two-point Bezier tool", 87, 88, 0},
        {"mirror axis tool", 37, 38, 0},
        {"free line tool", 90, 91, 28285},
        {"line tool", 54, 55, 0, 38},
        {"cross line tool", 54, 55, 0, 39, TRUE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        core.m_nTrackMode = k.nModeBefore;
        core.m_nDrawShapeType = k.nToolType;
        core.m_bForceConstrain = FALSE;
        core.cursors.clear();
        core.OnLButtonDown(0, ptDevice);
        EXPECT_EQ(core.m_nTrackMode, k.nModeAfter);
        EXPECT_EQ(core.m_ptCreateAnchor, ptDevice);
        EXPECT_EQ(core.m_ptTrackStart, ptLogical);
        EXPECT_EQ(core.cursors.empty() ? 0 : core.cursors.back(), k.nCursor);
        EXPECT_EQ(core.m_bForceConstrain, k.bConstrained);
        EXPECT_EQ(PressSelectedTags(core), "");
    }
}

TEST_F(CanvasPress, TwoPointRectangleFromTheCentre)
{
    struct Case {
        const char* name;
        BOOL bFromCentre;
        CPoint start, end;
        UINT nFlags;
        CRect expected;
        bool bGrid = false;  // the page shows its grid of 16 x 20
    };
    const Case cases[] = {
        {"from the centre", TRUE, {60, 60}, {100, 100}, 0, {20, 20, 100, 100}},
        {"from the centre, end above and left", TRUE, {60, 60}, {40, 30}, 0, {40, 30, 80, 90}},
        {"corner to corner", FALSE, {60, 60}, {100, 130}, 0, {60, 60, 100, 130}},
        // The grid would move the squared end to (96, 100).
        {"square with Shift on the grid", FALSE, {60, 60}, {100, 90}, MK_SHIFT, {60, 60, 100, 100}, true},
        {"square with Shift", FALSE, {60, 60}, {100, 90}, MK_SHIFT, {60, 60, 100, 100}},
        {"square with Shift, end above and left", FALSE, {60, 60}, {30, 40}, MK_SHIFT, {30, 30, 60, 60}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        page.GetFormProperties()->m_bWithGrid = k.bGrid;
        core.StartInsertTool(7);
        core.AddInsertValue(1, 2, 3, 4);
        ASSERT_EQ(core.m_nTrackMode, 51);
        core.m_nTrackMode = 53;
        core.m_bDrawFromCenter = k.bFromCentre;
        core.m_arClickPoints.RemoveAll();
        core.m_arClickPoints.Add(k.start);
        core.m_ptCreateAnchor = Device(k.start);
        core.placed.clear();
        core.OnLButtonDown(k.nFlags, Device(k.end));
        ASSERT_EQ(core.placed.size(), 1u);
        EXPECT_EQ(Bounds(core.placed[0]), Bounds(k.expected));
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(core.m_nDrawShapeType, 0);
        EXPECT_EQ(core.cursors.back(), 32512);
    }
    // Without a pending item the tool ends and places nothing.
    core.m_nTrackMode = 53;
    core.m_nInsertResourceId = 0;
    core.placed.clear();
    core.OnLButtonDown(0, Device(CPoint(100, 100)));
    EXPECT_TRUE(core.placed.empty());
    EXPECT_EQ(core.m_nTrackMode, 0);
}

TEST_F(CanvasPress, ClickToolsCollectPoints)
{
    // The grid spacing in canvas units; a press just off the grid point (3, 5) snaps to it.
    double dgx = 0.0, dgy = 0.0;
    page.ConvertToPixelsX(dgx, page.GetGridX());
    page.ConvertToPixelsX(dgy, page.GetGridY());
    ASSERT_GT(dgx, 4.0);
    ASSERT_GT(dgy, 4.0);
    const CPoint ptGrid(static_cast<int>(std::lround(3 * dgx)), static_cast<int>(std::lround(5 * dgy)));
    struct Case {
        const char* name;
        int nModeBefore;
        BOOL bGrid;
        UINT nFlags;
        std::vector<CPoint> before;
        CPoint press;
        CPoint expected;  // the last collected point
        int nModeAfter;
    };
    const Case cases[] = {
        {"arc tool on the grid", 66, TRUE, 0, {}, ptGrid + CSize(1, -1), ptGrid, 67},
        {"polyline first click", 94, FALSE, 0, {}, {133, 171}, {133, 171}, 95},
        {"polyline next click", 96, FALSE, 0, {{100, 100}}, {200, 130}, {200, 130}, 96},
        {"polyline next click with shift", 96, FALSE, MK_SHIFT, {{100, 100}}, {200, 130}, {200, 100}, 96},
        {"polygon next click with shift, steep", 99, FALSE, MK_SHIFT, {{100, 100}}, {110, 220}, {100, 220}, 99},
        {"bezier next click with shift, diagonal", 102, FALSE, MK_SHIFT, {{100, 100}}, {180, 170}, {180, 180}, 102},
        {"free line", 90, FALSE, 0, {}, {150, 160}, {150, 160}, 91},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        page.GetFormProperties()->m_bWithGrid = k.bGrid;
        core.m_nTrackMode = k.nModeBefore;
        core.m_arClickPoints.RemoveAll();
        for (const CPoint& pt : k.before)
            core.m_arClickPoints.Add(pt);
        core.OnLButtonDown(k.nFlags, Device(k.press));
        ASSERT_EQ(core.m_arClickPoints.GetSize(), static_cast<int>(k.before.size()) + 1);
        EXPECT_EQ(core.m_arClickPoints[core.m_arClickPoints.GetSize() - 1], k.expected);
        EXPECT_EQ(core.m_nTrackMode, k.nModeAfter);
    }
}

TEST_F(CanvasPress, ListenersAndTabOrderTakeThePressFirst)
{
    // A listener that takes the press: nothing else happens.
    struct Taker : FOCanvasListener {
        Taker() : FOCanvasListener(nullptr) {}
        BOOL OnLButtonDown(CFOViewCore*, UINT, const CPoint& pt) override
        {
            points.push_back(pt);
            return TRUE;
        }
        std::vector<CPoint> points;
    };
    auto* pTaker = new Taker;
    core.AddListener(pTaker);
    EXPECT_TRUE(core.OnLButtonDown(0, Device(CPoint(150, 150))));
    EXPECT_EQ(pTaker->points, std::vector<CPoint>{CPoint(150, 150)});
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_EQ(PressSelectedTags(core), "");
    core.RemoveListener(nullptr);

    // Tab-order editing: the press only numbers shapes (one on empty canvas ends the mode);
    // no tool acts.
    for (const CPoint& pt : {CPoint(350, 150), CPoint(700, 500)}) {
        core.m_nTabOrderEditing = 1;
        core.OnLButtonDown(0, Device(pt));
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(PressSelectedTags(core), "");
    }
    EXPECT_EQ(core.m_nTabOrderEditing, 0);
}

TEST_F(CanvasPress, HandlePressesArmTheirDrags)
{
    const BOOL bSavedSide = FOGetGlobalResources().m_bWithFrameHandles;
    struct Case {
        const char* name;
        const char* selected;
        BOOL bSideHandles;  // frame handles drawn as the shape-specific handles 21-28
        CPoint press;       // logical; (-1, -1) the rotation handle of "a"
        int nTransform;     // 0 none, 1 free mirror, 2 shear, 3 bend
        int nProp;          // a property set true on "a", or 0
        BOOL bTextEditing;  // the in-place text editor of "b" open
        int nMode;
        int nHandle;        // the handle index taken, or -1 when not read
        const char* selectedAfter;
    };
    const Case cases[] = {
        {"corner handle", "a", FALSE, {200, 200}, 0, 0, FALSE, 8, 4, "a"},
        {"side handle in free mirror", "a", FALSE, {150, 100}, 1, 0, FALSE, 10, 1, "a"},
        {"side handle in shear", "a", FALSE, {150, 100}, 2, 0, FALSE, 12, 1, "a"},
        {"corner handle in shear", "a", FALSE, {100, 100}, 2, 0, FALSE, 14, 0, "a"},
        {"corner handle in bend", "a", FALSE, {100, 200}, 3, 0, FALSE, 16, 6, "a"},
        {"locked shape keeps its selection", "a", FALSE, {200, 200}, 0, P_ID_LOCK, FALSE, 0, -1, "a"},
        {"rotation handle of a locked shape", "a", FALSE, {-1, -1}, 0, P_ID_LOCK, FALSE, 0, -1, "a"},
        // Nothing else lies under the handle: the press falls through to empty canvas.
        {"rotation handle of a rotate-protected shape", "a", FALSE, {-1, -1}, 0, P_ID_ROTATEPROTECT, FALSE, 1, -1, ""},
        {"text being edited refuses the resize", "a", FALSE, {200, 200}, 0, 0, TRUE, 0, 4, "a"},
        {"shape-specific frame handle", "a", TRUE, {200, 150}, 0, 0, FALSE, 151, 24, "a"},
        {"frame of two shapes", "a b", FALSE, {400, 200}, 0, 0, FALSE, 8, 4, "a b"},
        {"side of the frame in shear", "a b", FALSE, {250, 200}, 2, 0, FALSE, 12, 5, "a b"},
    };
    // Caption editors without a window.
    struct Editor : FOInplaceEditor {
        void GetEditText(CString& strText) override { strText = text; }
        void SetEditText(const CString& strText) override { text = strText; }
        CString text;
    };
    FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    const FOShapeUIHooks savedHooks = hooks;
    hooks.pfnCreateInplaceEditor = [](CFODrawShape*) -> FOInplaceEditor* { return new Editor; };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FOGetGlobalResources().m_bWithFrameHandles = k.bSideHandles;
        core.ClearSelection(FALSE, TRUE, TRUE);
        a->SetPropBool(P_ID_LOCK, FALSE);
        a->SetPropBool(P_ID_ROTATEPROTECT, FALSE);
        if (k.nProp) {
            ASSERT_TRUE(a->SetPropBool(k.nProp, TRUE));
        }
        for (const char* t = k.selected; *t; ++t)
            if (TaggedShape* p = ByTag(*t))
                core.AddToSelection(p);
        core.m_bTransformMirror = k.nTransform == 1;
        core.m_bTransformShear = k.nTransform == 2;
        core.m_bTransformBend = k.nTransform == 3;
        DrawHandles();
        if (k.bTextEditing) {
            core.m_pEditTextShape = b;
            b->AddRef();
            ASSERT_TRUE(b->StartTextEdit(&core, 350, 150));
            ASSERT_NE(b->GetInplaceEditor(), nullptr);
        }
        core.m_nTrackMode = 0;
        core.m_nTrackHandle = -1;
        CPoint press = k.press;
        if (press == CPoint(-1, -1)) {
            ASSERT_TRUE(a->GetRotateHandlePoint(press));
        }
        core.OnLButtonDown(0, Device(press));
        EXPECT_EQ(core.m_nTrackMode, k.nMode);
        if (k.nHandle >= 0) {
            EXPECT_EQ(core.m_nTrackHandle, k.nHandle);
        }
        EXPECT_EQ(PressSelectedTags(core), k.selectedAfter);
        if (k.bTextEditing) {
            b->EndTextEdit();
            core.ReleaseEditShapes();
        }
    }
    core.m_bTransformShear = FALSE;
    FOGetGlobalResources().m_bWithFrameHandles = bSavedSide;
    hooks = savedHooks;
}

// A Ctrl-press on a vertex in point editing takes the vertex out as one undo step: a "Remove
// Vector" step, or for a path the path's own removal, which a curve too short to lose an anchor
// refuses with a beep and no step.
TEST_F(CanvasPress, CtrlPressOnAVertexInPointEditingRemovesIt)
{
    const auto pointsOf = [](CFODrawShape* p) {
        std::string s;
        for (int i = 0; i < p->GetPointCount(); ++i)
            s += (s.empty() ? "" : " ") + std::to_string(p->GetPoint(i).x) + "," + std::to_string(p->GetPoint(i).y);
        return s;
    };
    const auto path = [&](const std::vector<POINT>& points, const std::vector<BYTE>& flags) {
        auto* p = new CFOPathShape;
        p->CreateFromPointList(points.data(), flags.data(), static_cast<int>(points.size()), FALSE);
        page.AddShape(p);
        return static_cast<CFODrawShape*>(p);
    };
    const struct {
        const char* name;
        std::function<CFODrawShape*()> make;
        CPoint press;
        const char* pszAfter;  // the points after the press; "" when refused
        const char* pszStep;   // the undo step's name
    } cases[] = {
        {"polygon",
         [&] { return AddSquarePolygon(); },
         {700, 500}, "500,500 700,700 500,700", "Remove Vector"},
        {"path of lines", [&] { return path({{500, 500}, {700, 500}, {700, 700}, {500, 700}}, {0, 0, 0, 0}); },
         {700, 500}, "500,500 700,700 500,700", "Geometry changing"},
        {"path of one curve",
         [&] {
             return path({{500, 500}, {550, 400}, {650, 400}, {700, 500}},
                         {FOP_POINT_NORMAL, FOP_POINT_CONTROL, FOP_POINT_CONTROL, FOP_POINT_NORMAL});
         },
         {500, 500}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFODrawShape* p = c.make();
        ASSERT_NE(p, nullptr);
        EditPointsOf(p);
        core.m_nTrackMode = 0;
        const std::string before = pointsOf(p);
        const CFOBaseAction* pTop = History().PeekUndo();
        const int nBeeps = AfxGetBeepCount();
        AfxSetKeyState(VK_CONTROL, TRUE);
        core.OnLButtonDown(MK_CONTROL, Device(c.press));
        AfxSetKeyState(VK_CONTROL, FALSE);
        EXPECT_EQ(core.m_nTrackMode, 0);
        core.m_bEditPoints = FALSE;
        if (!*c.pszAfter) {
            EXPECT_EQ(pointsOf(p), before);
            EXPECT_EQ(AfxGetBeepCount(), nBeeps + 1);
            EXPECT_EQ(History().PeekUndo(), pTop);
            continue;
        }
        EXPECT_EQ(pointsOf(p), c.pszAfter);
        EXPECT_EQ(AfxGetBeepCount(), nBeeps);
        ASSERT_NE(History().PeekUndo(), pTop);
        EXPECT_EQ(NameOf(History().PeekUndo()), CString::FromUtf8(c.pszStep));
        ASSERT_NE(History().UndoAction(), nullptr);
        EXPECT_EQ(pointsOf(p), before);
        ASSERT_NE(History().RedoAction(), nullptr);
        EXPECT_EQ(pointsOf(p), c.pszAfter);
    }
}

// In point editing a press on a vertex handle of a shape with points of its own drags that
// vertex; the rest of the outline stays.
TEST_F(CanvasPress, PointEditingDragsThePressedVertex)
{
    struct Case {
        const char* name;
        std::function<CFODrawShape*()> make;
    };
    const Case cases[] = {
        {"polygon",
         [&] { return AddSquarePolygon(); }},
        {"closed curve",
         [&] {
             auto* p = new CFOCloseBezierShape;
             p->Create(CRect(500, 500, 700, 700));
             page.AddShape(p);
             return static_cast<CFODrawShape*>(p);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CFODrawShape* p = k.make();
        ASSERT_NE(p, nullptr);
        EditPointsOf(p);
        std::vector<CPoint> before;
        for (int i = 0; i < p->GetPointCount(); ++i)
            before.push_back(p->GetPoint(i));
        const CPoint v = before.at(1);
        core.m_nTrackMode = 0;
        core.OnLButtonDown(0, Device(v));
        EXPECT_EQ(core.m_nTrackMode, 116);
        EXPECT_EQ(core.m_nTrackHandle, 1);
        core.OnMouseMove(MK_LBUTTON, Device(v + CPoint(20, 20)));
        core.OnMouseMove(MK_LBUTTON, Device(v + CPoint(40, 30)));
        core.OnLButtonUp(0, Device(v + CPoint(40, 30)));
        ASSERT_EQ(p->GetPointCount(), static_cast<int>(before.size()));
        for (int i = 0; i < p->GetPointCount(); ++i)
            EXPECT_EQ(CPoint(p->GetPoint(i)), i == 1 ? v + CPoint(40, 30) : before[static_cast<std::size_t>(i)]) << i;
        core.m_bEditPoints = FALSE;
    }
}

// A press on an end of a selected link drags that end, unless the end is held at its port; a
// press on a point between the ends drags the point.
TEST_F(CanvasPress, LinkEndPressesDragTheEndUnlessItIsHeldAtItsPort)
{
    auto* pOwner = new CFODrawPortsShape;
    FOPPointList points;
    for (const CPoint& p : {CPoint(500, 500), CPoint(550, 500), CPoint(550, 550), CPoint(500, 550)})
        points.Add(p);
    pOwner->CreateFromPoints(points);
    pOwner->UpdateBounds();
    page.AddShape(pOwner);
    auto* pPort = new CFOPortShape;
    pPort->Init(550, 525, pOwner);
    pOwner->AddPort(pPort);
    const struct {
        const char* name;
        BOOL bAtPort;  // the start lies at the port
        int nLockProp;
        CPoint press;  // logical; the link runs (550, 525), (800, 525), (800, 700)
        int nMode;
    } cases[] = {
        {"free start", FALSE, 0, {550, 525}, 112},
        {"free end", FALSE, 0, {800, 700}, 112},
        {"start held at its port", TRUE, P_ID_LINK_LOCK_START, {550, 525}, 0},
        {"start held but free", FALSE, P_ID_LINK_LOCK_START, {550, 525}, 112},
        {"end of a link whose start is held", TRUE, P_ID_LINK_LOCK_START, {800, 700}, 112},
        {"point between the ends", FALSE, 0, {800, 525}, 116},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pLink = new CFOLinkShape;
        const POINT raw[3] = {{550, 525}, {800, 525}, {800, 700}};
        pLink->SetPointsAndPorts(raw, 3, nullptr, nullptr);
        page.AddShape(pLink);
        if (c.bAtPort) {
            pLink->SetStartPort(pPort);
            pPort->AddLink(pLink);
        }
        if (c.nLockProp) {
            ASSERT_TRUE(pLink->SetPropBool(c.nLockProp, TRUE));
        }
        pLink->UpdateBounds();
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pLink);
        DrawHandles();
        core.m_nTrackMode = 0;
        core.OnLButtonDown(0, Device(c.press));
        EXPECT_EQ(core.m_nTrackMode, c.nMode);
        core.m_nTrackMode = 0;
        core.ClearSelection(FALSE, TRUE, TRUE);
        if (c.bAtPort) {
            pPort->RemoveLink(pLink);
            pLink->SetStartPort(nullptr);
        }
        page.RemoveShape(pLink);
    }
}

// A Ctrl-press on a bend or a segment of a link takes the bend out or puts the foot point in as
// one undo step, unless the link's kind keeps its own points: then the points and the undo
// history stay as they were.
TEST_F(CanvasPress, CtrlPressOnALinkChangesItsPointsOnlyWhenItsKindAllows)
{
    const auto pointsOf = [](CFODrawShape* p) {
        std::string s;
        for (int i = 0; i < p->GetPointCount(); ++i)
            s += (s.empty() ? "" : " ") + std::to_string(p->GetPoint(i).x) + "," + std::to_string(p->GetPoint(i).y);
        return s;
    };
    const auto plain = [](BOOL bPointEditing) {
        return [bPointEditing]() -> CFOLinkShape* {
            auto* p = new CFOLinkShape;
            const POINT raw[3] = {{550, 525}, {800, 525}, {800, 700}};
            p->SetPointsAndPorts(raw, 3, nullptr, nullptr);
            p->SetPointEditing(bPointEditing);
            return p;
        };
    };
    const auto bezier = []() -> CFOLinkShape* {
        auto* p = new CFOBezierLinkShape;
        p->Create(CRect(550, 525, 800, 700));
        return p;
    };
    const auto orthogonal = []() -> CFOLinkShape* {
        auto* p = new CFOUpRightLinkShape;
        const POINT raw[4] = {{550, 525}, {675, 525}, {675, 700}, {800, 700}};
        p->SetPointsAndPorts(raw, 4, nullptr, nullptr);
        return p;
    };
    const auto breakCentre = []() -> CFOLinkShape* {
        auto* p = new CFOPBreakCenterLinkShape;
        const POINT raw[3] = {{550, 525}, {800, 525}, {800, 700}};
        p->SetPointsAndPorts(raw, 3, nullptr, nullptr);
        p->SetPointEditing(FALSE);
        return p;
    };
    const struct {
        const char* name;
        std::function<CFOLinkShape*()> make;
        int nPoint;     // the point pressed, or -1 for the middle of the first segment
        UINT nFlags;
        const char* pszAfter;  // the points after the press, "" when unchanged
        const char* pszStep;   // the undo step's name, "" for none
    } cases[] = {
        {"bend of a plain link", plain(TRUE), 1, MK_CONTROL, "550,525 800,700", "Remove Vector"},
        {"segment of a plain link", plain(TRUE), -1, MK_CONTROL, "550,525 675,525 800,525 800,700", "Add New Vector"},
        {"bend of a link that keeps its points", plain(FALSE), 1, MK_CONTROL, "", ""},
        {"segment of a link that keeps its points", plain(FALSE), -1, MK_CONTROL, "", ""},
        {"control point of a curved link", bezier, 1, MK_CONTROL, "", ""},
        {"segment of a curved link", bezier, -1, MK_CONTROL, "", ""},
        {"bend of an orthogonal link", orthogonal, 1, MK_CONTROL, "", ""},
        {"segment of an orthogonal link", orthogonal, -1, MK_CONTROL, "", ""},
        {"segment handle of a link that keeps its points", breakCentre, -1, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFOLinkShape* pLink = c.make();
        page.AddShape(pLink);
        pLink->UpdateBounds();
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pLink);
        DrawHandles();
        const std::string before = pointsOf(pLink);
        const CPoint a = pLink->GetPoint(0), b = pLink->GetPoint(1);
        const CPoint press = c.nPoint >= 0 ? CPoint(pLink->GetPoint(c.nPoint)) : CPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        const CFOBaseAction* pTop = History().PeekUndo();
        core.m_nTrackMode = 0;
        AfxSetKeyState(VK_CONTROL, (c.nFlags & MK_CONTROL) != 0);
        core.OnLButtonDown(c.nFlags, Device(press));
        AfxSetKeyState(VK_CONTROL, FALSE);
        EXPECT_EQ(pointsOf(pLink), *c.pszAfter ? std::string(c.pszAfter) : before);
        const CFOBaseAction* pStep = History().PeekUndo() != pTop ? History().PeekUndo() : nullptr;
        EXPECT_EQ(pStep ? NameOf(pStep) : CString(), CString::FromUtf8(c.pszStep));
        core.m_nTrackMode = 0;
        core.ReleaseMouseCapture();
        core.ClearSelection(FALSE, TRUE, TRUE);
        page.RemoveShape(pLink);
    }
}

// A port at a point of its owner.
class PressPort : public TaggedShape, public FOPortOps {
public:
    PressPort(const CPoint& pt, CFODrawShape* pOwner)
        : TaggedShape("port", CRect(pt.x - 2, pt.y - 2, pt.x + 2, pt.y + 2)), m_pOwner(pOwner)
    {
    }
    CPoint GetPortPoint() override { return GetBoundRect().CenterPoint(); }
    // Hit inside its own square.
    BOOL HitTestPort(const CPoint& point, int) override
    {
        const CRect rc = GetNormalBoundRect();
        return point.x >= rc.left && point.x <= rc.right && point.y >= rc.top && point.y <= rc.bottom;
    }
    BOOL IsLinkedTo(CFODrawShape*) override { return FALSE; }
    BOOL CanAcceptLink() override { return bAccepts; }
    BOOL HasLink(CFODrawShape*) override { return FALSE; }
    void AddLink(CFODrawShape*) override {}
    void RemoveLink(CFODrawShape*) override {}
    void RemoveAllLinks() override {}
    void Init(int, int, CFODrawShape*) override {}
    void SetPortRatio(double, double) override {}
    CFODrawShape* GetOwner() override { return m_pOwner; }

    BOOL bAccepts = TRUE;

private:
    CFODrawShape* m_pOwner;
};

TEST_F(CanvasPress, LinksStartFromFreePortsOfLargeOwners)
{
    struct Case {
        const char* name;
        CRect owner;
        BOOL bAccepts;
        int nConnectType;
        int nMode;
    };
    const Case cases[] = {
        {"owner 40 x 40", {700, 400, 740, 440}, TRUE, 0, 111},
        {"owner 20 wide and 5 high", {700, 400, 720, 405}, TRUE, 0, 111},
        {"owner 19 x 19", {700, 400, 719, 419}, TRUE, 0, 114},
        {"port full", {700, 400, 740, 440}, FALSE, 0, 114},
        {"port for link ends only", {700, 400, 740, 440}, TRUE, 1, 114},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* pOwner = new PortedShape(k.owner);
        auto* pPort = new PressPort(k.owner.TopLeft(), pOwner);
        pPort->bAccepts = k.bAccepts;
        if (k.nConnectType) {
            ASSERT_TRUE(pPort->AddUserPropInt(P_ID_PORT_CONNECT_TYPE, k.nConnectType, u"connect"));
        }
        pOwner->AddPort(pPort);
        page.AddShape(pOwner);
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.m_nTrackMode = 0;
        core.OnLButtonDown(0, Device(k.owner.TopLeft()));
        EXPECT_EQ(core.m_nTrackMode, k.nMode);
        if (k.nMode == 111) {
            auto* pLink = dynamic_cast<FakeLink*>(core.m_pToolShape);
            ASSERT_NE(pLink, nullptr);
            EXPECT_EQ(pLink->GetEndPort(), pPort);
            EXPECT_EQ(core.m_pLinkStartShape, pPort);
            EXPECT_EQ(core.m_pTrackShape, pOwner);
            ASSERT_EQ(core.m_arClickPoints.GetSize(), 1);
            EXPECT_EQ(core.m_arClickPoints[0], pPort->GetPortPoint());
            EXPECT_EQ(core.m_nDrawShapeType, 91);
            EXPECT_EQ(PressSelectedTags(core), "");
        } else {
            // The press goes on as a click on the owner.
            EXPECT_EQ(core.m_listSelected.GetCount(), 1);
            EXPECT_EQ(core.GetFirstSelected(), pOwner);
        }
        page.RemoveShape(pOwner);
        core.ClearSelection(FALSE, TRUE, TRUE);
    }
}

// The link tool's next click: a link kind that takes point edits collects the click on the grid
// and goes on; one that takes none (an up-right link) ends at that click.
TEST_F(CanvasPress, ALinkClickAddsAPointOrEndsTheLinkByItsKind)
{
    page.GetFormProperties()->m_bWithGrid = TRUE;
    page.GetFormProperties()->m_bSnapToGrid = TRUE;
    const CPoint at(403, 287);
    CPoint snapped;
    core.SnapPointToGrid(&snapped, at.x, at.y);
    ASSERT_NE(snapped, at);
    const struct {
        UINT nTool;
        int nModeAfter;
        int nPointsAfter;  // collected points, none once the link is made
        int nNewShapes;
    } cases[] = {{41155, 111, 2, 0}, {41157, 0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nTool);
        const int nShapes = page.GetShapeCount();
        ASSERT_TRUE(core.OnLinkToolCommand(c.nTool));
        core.OnLButtonDown(MK_LBUTTON, Device(CPoint(900, 900)));
        ASSERT_EQ(core.m_nTrackMode, 111);
        core.OnLButtonDown(MK_LBUTTON, Device(at));
        EXPECT_EQ(core.m_nTrackMode, c.nModeAfter);
        ASSERT_EQ(core.m_arClickPoints.GetSize(), c.nPointsAfter);
        if (c.nPointsAfter == 2) {
            EXPECT_EQ(core.m_arClickPoints[1], snapped);
        }
        EXPECT_EQ(page.GetShapeCount(), nShapes + c.nNewShapes);
        core.CancelTracking();
    }
}

// On a view, a plain link drawn click by click takes each click as a bend until the double
// click ends it.
TEST(CanvasLinkClicks, APlainLinkKeepsItsBendsUntilTheDoubleClick)
{
    std::unique_ptr<CFODataModel> page = MakePage(600, 400);
    page->GetFormProperties()->m_bWithGrid = FALSE;
    CanvasFrame frame(page.get(), 400, 300);
    PageView& view = frame.View();
    view.m_bSnapToShapes = FALSE;
    auto device = [&](CPoint pt) {
        view.LPtoDPPoint(&pt);
        return pt;
    };
    ASSERT_TRUE(view.OnLinkToolCommand(41155));
    const int nShapes = page->GetShapeCount();
    const CPoint clicks[] = {{50, 50}, {200, 60}, {220, 200}};
    for (const CPoint& pt : clicks) {
        view.CFOViewCore::OnMouseMove(0, device(pt));
        view.CFOViewCore::OnLButtonDown(MK_LBUTTON, device(pt));
        view.CFOViewCore::OnLButtonUp(0, device(pt));
        EXPECT_EQ(page->GetShapeCount(), nShapes) << "no link before the double click";
    }
    view.CFOViewCore::OnLButtonDblClk(MK_LBUTTON, device(clicks[2]));
    view.CFOViewCore::OnLButtonUp(0, device(clicks[2]));
    ASSERT_EQ(page->GetShapeCount(), nShapes + 1);
    CFODrawShape* pLink = page->GetShapeAt(page->GetShapeCount() - 1);
    ASSERT_NE(FOAsLink(pLink), nullptr);
    EXPECT_EQ(pLink->GetPointCount(), 3);
    EXPECT_EQ(view.m_nTrackMode, 0);
    view.ReleaseMouseCapture();
}

TEST_F(CanvasPress, PortToolAndPageFrame)
{
    auto* pOwner = new PortedShape(CRect(700, 400, 740, 440));
    auto* pPort = new PressPort(CPoint(700, 400), pOwner);
    pOwner->AddPort(pPort);
    page.AddShape(pOwner);
    // The port tool: a press on a port selects it alone and marks its owner; elsewhere the
    // tool waits in mode 47.
    core.AddToSelection(a);
    core.m_nTrackMode = 46;
    core.OnLButtonDown(0, Device(CPoint(700, 400)));
    EXPECT_EQ(core.m_nTrackMode, 114);
    EXPECT_EQ(PressSelectedTags(core), "port");
    EXPECT_EQ(core.m_pHighlightedPort, pOwner);
    EXPECT_EQ(core.m_ptTrackStart, CPoint(700, 400));
    core.m_nTrackMode = 46;
    core.OnLButtonDown(0, Device(CPoint(900, 900)));
    EXPECT_EQ(core.m_nTrackMode, 47);
    EXPECT_EQ(PressSelectedTags(core), "port");
    EXPECT_EQ(core.m_pHighlightedPort, nullptr);

    // The page frame's handles, with both frame options on and nothing selected: the canvas
    // zooms to 100 % first.
    page.SetLayoutOptionA(TRUE);
    page.SetLayoutOptionB(1);
    const CRect rcPage = page.GetPageRect();
    for (BOOL bSelected : {TRUE, FALSE}) {
        SCOPED_TRACE(bSelected ? "with a selection" : "nothing selected");
        core.ClearSelection(FALSE, TRUE, TRUE);
        if (bSelected)
            core.AddToSelection(a);
        core.SetZoomPercent(150, 150);
        core.m_nTrackMode = 0;
        core.OnLButtonDown(0, Device(rcPage.BottomRight()));
        EXPECT_EQ(core.m_nTrackMode, bSelected ? 1 : 21);
        EXPECT_EQ(core.GetZoomPercent(), bSelected ? CSize(150, 150) : CSize(100, 100));
        EXPECT_EQ(PressSelectedTags(core), "");
    }
    EXPECT_EQ(core.m_nTrackHandle, 4);
}

// A list control: arrows in its left and right 10 units, items in its lower half.
class PressList : public TaggedShape, public FOListControlOps {
public:
    using TaggedShape::TaggedShape;
    int HitTestListArrow(const CPoint& pt) override
    {
        const CRect rc = GetBoundRect();
        return pt.x < rc.left + 10 ? 1 : pt.x > rc.right - 10 ? 2 : 0;
    }
    BOOL SelectItemAtPoint(const CPoint& pt) override { return pt.y > GetBoundRect().CenterPoint().y; }
    void SelectPrevious() override { moves.push_back(-1); }
    void SelectNext() override { moves.push_back(1); }
    void SetSelectedItemText(const CString&) override {}
    std::vector<int> moves;
};

TEST_F(CanvasPress, ClickZonesOfListsAndTables)
{
    auto* pList = new PressList("list", CRect(100, 500, 300, 560));
    page.AddShape(pList);
    auto* pTable = new CFOPTableShape;
    CRect rcTable(500, 300, 800, 420);
    const int nRows = 3, nCols = 3;
    pTable->CreateInRect(&rcTable, &nRows, &nCols, CString());
    page.AddShape(pTable);
    const std::vector<double> cols = pTable->GetColumnEdges(), rows = pTable->GetRowEdges();
    ASSERT_EQ(cols.size(), 4u);
    ASSERT_EQ(rows.size(), 4u);
    auto mid = [](double a, double b) { return static_cast<int>((a + b) / 2); };

    struct Case {
        const char* name;
        CPoint press;
        int nMode;
        const char* selected;
        std::vector<int> moves;  // of the list's selection
        int nEdge;               // the table edge pressed, or -1
        double dEdge;
        int nSelectedCells;
    };
    const Case cases[] = {
        {"list's previous arrow", {105, 520}, 0, "list", {-1}, -1, 0, 0},
        {"list's next arrow", {295, 520}, 0, "list", {1}, -1, 0, 0},
        {"list item", {200, 550}, 0, "list", {}, -1, 0, 0},
        {"list elsewhere", {200, 510}, 114, "list", {}, -1, 0, 0},
        {"table column edge", {static_cast<int>(cols[1]) - 1, mid(rows[1], rows[2])}, 145, "", {}, 1, cols[1], 0},
        {"table row edge", {mid(cols[1], cols[2]), static_cast<int>(rows[2]) - 1}, 147, "", {}, 2, rows[2], 0},
        {"table column header", {mid(cols[2], cols[3]), static_cast<int>(rows[0]) + 1}, 0, "?", {}, -1, 0, 3},
        {"table cell", {mid(cols[1], cols[2]), mid(rows[1], rows[2])}, 149, "?", {}, -1, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        core.ClearSelection(FALSE, TRUE, TRUE);
        pTable->ClearSelection();
        pList->moves.clear();
        core.m_nTrackMode = 0;
        core.m_nTableEdgeIndex = -1;
        core.OnLButtonDown(0, Device(k.press));
        EXPECT_EQ(core.m_nTrackMode, k.nMode);
        EXPECT_EQ(PressSelectedTags(core), k.selected);
        EXPECT_EQ(pList->moves, k.moves);
        EXPECT_EQ(core.m_nTableEdgeIndex, k.nEdge);
        if (k.nEdge >= 0) {
            EXPECT_EQ(core.m_dTableEdgePosition, k.dEdge);
            EXPECT_EQ(core.m_pTrackShape, pTable);
        }
        int nCells = 0;
        for (CFOPTableCell* pCell : pTable->GetAllCells())
            nCells += pCell->m_bSelected ? 1 : 0;
        EXPECT_EQ(nCells, k.nSelectedCells);
    }
}

// Dragging a table's column or row edge moves it in one step that undo takes back and redo
// puts again.
TEST_F(CanvasPress, TableEdgeDragIsOneUndoableStep)
{
    auto* pTable = new CFOPTableShape;
    CRect rcTable(500, 300, 800, 420);
    const int nRows = 3, nCols = 3;
    pTable->CreateInRect(&rcTable, &nRows, &nCols, CString());
    page.AddShape(pTable);
    const std::vector<double> cols = pTable->GetColumnEdges(), rows = pTable->GetRowEdges();
    const int midX = static_cast<int>((cols[1] + cols[2]) / 2), midY = static_cast<int>((rows[1] + rows[2]) / 2);
    const struct {
        const char* name;
        CPoint press, release;
        bool bColumn;
    } cases[] = {
        {"column edge", {static_cast<int>(cols[1]) - 1, midY}, {static_cast<int>(cols[1]) + 30, midY}, true},
        {"row edge", {midX, static_cast<int>(rows[2]) - 1}, {midX, static_cast<int>(rows[2]) - 15}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<double> before = k.bColumn ? pTable->GetColumnEdges() : pTable->GetRowEdges();
        const int nSteps = static_cast<int>(History().GetUndoRing().GetCount());
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.m_nTrackMode = 0;
        core.OnLButtonDown(0, Device(k.press));
        ASSERT_EQ(core.m_nTrackMode, k.bColumn ? 145 : 147);
        const CPoint halfway((k.press.x + k.release.x) / 2, (k.press.y + k.release.y) / 2);
        core.OnMouseMove(0, Device(halfway));
        core.OnMouseMove(0, Device(k.release));
        core.OnLButtonUp(0, Device(k.release));
        const std::vector<double> after = k.bColumn ? pTable->GetColumnEdges() : pTable->GetRowEdges();
        ASSERT_NE(after, before);
        EXPECT_EQ(static_cast<int>(History().GetUndoRing().GetCount()), nSteps + 1);
        History().UndoSteps(1);
        EXPECT_EQ(k.bColumn ? pTable->GetColumnEdges() : pTable->GetRowEdges(), before);
        History().RedoSteps(1);
        EXPECT_EQ(k.bColumn ? pTable->GetColumnEdges() : pTable->GetRowEdges(), after);
    }
}

// Run mode: the page is not in design mode.
class CanvasRunPress : public CanvasPress {
protected:
    CanvasRunPress()
    {
        page.GetFormProperties()->m_bDesignMode = FALSE;
        edit = new PressFormShape("edit", CRect(100, 300, 200, 340));
        page.AddShape(edit);
        inner = new PressFormShape("inner", CRect(400, 300, 450, 340));
        auto* pMiddle = new CFOCompositeShape;
        pMiddle->AddChild(inner);
        outer = new CFOCompositeShape;
        outer->AddChild(pMiddle);
        outer->AddChild(new TaggedShape("beside", CRect(500, 300, 550, 340)));
        for (CFODrawShape* p : {static_cast<CFODrawShape*>(pMiddle), static_cast<CFODrawShape*>(outer)}) {
            EXPECT_TRUE(p->AddUserPropBool(P_ID_ALLOW_HIT_CHILD, TRUE, u"hit child"));
            EXPECT_TRUE(p->AddUserPropBool(P_ID_COMPOSITE_ALLOWLABEL_SELECT, TRUE, u"label select"));
        }
        page.AddShape(outer);
        host.CreateEx(0, nullptr, u"run mode", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0);
        core.SetCanvasWnd(&host);
    }
    ~CanvasRunPress() override
    {
        core.ReleaseMouseCapture();
        core.SetCanvasWnd(nullptr);
    }

    PressFormShape* edit;
    PressFormShape* inner;
    CFOCompositeShape* outer;
    CWnd host;
};

TEST_F(CanvasRunPress, PressReachesTheFormShape)
{
    // A disabled edit box only clears the shape the mouse was over.
    ASSERT_TRUE(edit->SetPropBool(P_ID_DISABLED, TRUE));
    core.SetMouseOverShape(b);
    core.OnLButtonDown(0, Device(CPoint(150, 320)));
    EXPECT_EQ(core.m_pMouseOverShape, nullptr);
    EXPECT_EQ(edit->opened, 0);
    EXPECT_EQ(edit->presses, 0);
    EXPECT_EQ(core.m_pEditControlShape, nullptr);
    EXPECT_EQ(core.m_nTrackMode, 0);

    // Enabled: the first press opens the editor, the second only passes the press on and
    // repaints the control.
    ASSERT_TRUE(edit->SetPropBool(P_ID_DISABLED, FALSE));
    for (int nPress = 1; nPress <= 2; ++nPress) {
        SCOPED_TRACE(nPress);
        core.rects.clear();
        core.OnLButtonDown(0, Device(CPoint(150, 320)));
        const CRect rcEdit(Device(CPoint(100, 300)), Device(CPoint(200, 340)));
        EXPECT_TRUE(std::any_of(core.rects.begin(), core.rects.end(), [&](const CRect& rc) {
            CRect both;
            return both.IntersectRect(&rc, &rcEdit) && both == rcEdit;
        }));
        EXPECT_EQ(edit->opened, 1);
        EXPECT_EQ(edit->presses, nPress);
        EXPECT_EQ(core.m_pEditControlShape, edit);
        EXPECT_EQ(core.m_pMouseOverShape, edit);
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_FALSE(core.HasCapture());
    }

    // A nested composite passes the press to its innermost child, which records the group.
    ASSERT_EQ(page.HitTestShapes(CPoint(425, 320)), outer);
    POINT ptInner{425, 320};
    ASSERT_EQ(core.GetRunModeTarget(outer, 0, &ptInner), inner);
    core.OnLButtonDown(0, Device(CPoint(425, 320)));
    EXPECT_EQ(inner->opened, 1);
    EXPECT_EQ(inner->presses, 1);
    EXPECT_EQ(inner->owner, inner->GetParentShape());
    EXPECT_EQ(core.m_pEditControlShape, inner);
    EXPECT_EQ(edit->presses, 2);

    // A disabled child is passed over: its composite, which no other child of it lets take the
    // hit, keeps the press.
    ASSERT_TRUE(inner->SetPropBool(P_ID_DISABLED, TRUE));
    POINT pt{425, 320};
    EXPECT_EQ(core.GetRunModeTarget(outer, 0, &pt), inner->GetParentShape());
    ASSERT_TRUE(inner->SetPropBool(P_ID_DISABLED, FALSE));

    // Composites that let no child take the hit, or no label be selected, keep the press
    // themselves; a disabled composite takes none.
    ASSERT_TRUE(outer->SetPropBool(P_ID_COMPOSITE_ALLOWLABEL_SELECT, FALSE));
    EXPECT_EQ(core.GetRunModeTarget(outer, 0, &pt), outer);
    ASSERT_TRUE(outer->SetPropBool(P_ID_COMPOSITE_ALLOWLABEL_SELECT, TRUE));
    ASSERT_TRUE(outer->SetPropBool(P_ID_ALLOW_HIT_CHILD, FALSE));
    EXPECT_EQ(core.GetRunModeTarget(outer, 0, &pt), outer);
    ASSERT_TRUE(outer->SetPropBool(P_ID_DISABLED, TRUE));
    EXPECT_EQ(core.GetRunModeTarget(outer, 0, &pt), nullptr);
}

// The shape the mouse was over is repainted by the press that moves on to a control, even one
// the page has let go meanwhile: it lives until that repaint, and no longer.
TEST_F(CanvasRunPress, APressRepaintsTheShapeTheMouseLeftThoughThePageLetItGo)
{
    int nLive = 0;
    auto* pGone = new TaggedShape("gone", CRect(600, 400, 700, 450), &nLive);
    page.AddShape(pGone);
    core.SetMouseOverShape(pGone);
    page.RemoveShape(pGone);
    ASSERT_EQ(nLive, 1);
    core.rects.clear();
    core.OnLButtonDown(0, Device(CPoint(150, 320)));
    EXPECT_EQ(core.m_pMouseOverShape, edit);
    EXPECT_EQ(nLive, 0);
    const CRect rcGone(Device(CPoint(600, 400)), Device(CPoint(700, 450)));
    EXPECT_TRUE(std::any_of(core.rects.begin(), core.rects.end(), [&](const CRect& rc) {
        CRect both;
        return both.IntersectRect(&rc, &rcGone) && both == rcGone;
    }));
}

// Inside a composite a child that takes a fill is hit where its outline, as an area, meets the
// square of half the hit width around the press; the next child gets a press farther out.
TEST_F(CanvasRunPress, AFilledChildIsHitWithinHalfTheHitWidthOfItsOutline)
{
    auto* pGroup = new CFOCompositeShape;
    auto* pRect = new CFORectShape;
    pRect->Create(CRect(600, 450, 700, 500), CString());
    auto* pUnder = new PressFormShape("under", CRect(600, 450, 760, 500));
    pGroup->AddChild(pRect);
    pGroup->AddChild(pUnder);
    EXPECT_TRUE(pGroup->AddUserPropBool(P_ID_ALLOW_HIT_CHILD, TRUE, u"hit child"));
    EXPECT_TRUE(pGroup->AddUserPropBool(P_ID_COMPOSITE_ALLOWLABEL_SELECT, TRUE, u"label select"));
    page.AddShape(pGroup);
    const int nHalf = page.GetHitWidth() / 2;
    ASSERT_GT(nHalf, 1);
    const struct {
        const char* what;
        CPoint pt;
        CFODrawShape* pExpected;
    } rows[] = {
        {"inside", {650, 475}, pRect},
        {"on the right edge", {700, 475}, pRect},
        {"half the hit width right of it", {700 + nHalf, 475}, pRect},
        {"farther right", {700 + nHalf + 1, 475}, pUnder},
        {"half the hit width above it", {650, 450 - nHalf}, pRect},
    };
    for (const auto& r : rows) {
        POINT pt{r.pt.x, r.pt.y};
        EXPECT_EQ(core.GetRunModeTarget(pGroup, 0, &pt), r.pExpected) << r.what;
    }
}

TEST_F(CanvasRunPress, TableCellsOpenTheTextEditor)
{
    auto* pTable = new CFOPTableShape;
    CRect rcTable(500, 450, 800, 570);
    const int nRows = 3, nCols = 3;
    pTable->CreateInRect(&rcTable, &nRows, &nCols, CString());
    page.AddShape(pTable);
    const std::vector<double> cols = pTable->GetColumnEdges(), rows = pTable->GetRowEdges();
    // On an edge between cells no cell is active: the press goes to the table itself.
    core.OnLButtonDown(0, Device(CPoint(static_cast<int>(cols[1]), static_cast<int>((rows[1] + rows[2]) / 2))));
    EXPECT_EQ(pTable->GetActiveCell(), nullptr);
    EXPECT_EQ(core.m_pEditTextShape, nullptr);
    EXPECT_EQ(core.m_pMouseOverShape, pTable);
    EXPECT_EQ(core.m_nTrackMode, 0);
    // A host that refuses editing: the cell becomes active, the press goes to the table.
    core.refuseEdit = TRUE;
    core.OnLButtonDown(0, Device(CPoint(static_cast<int>((cols[2] + cols[3]) / 2), static_cast<int>((rows[0] + rows[1]) / 2))));
    EXPECT_EQ(pTable->GetActiveCell(), pTable->GetCell(0, 2));
    EXPECT_EQ(core.m_pEditTextShape, nullptr);
    EXPECT_EQ(core.m_pMouseOverShape, pTable);
    core.refuseEdit = FALSE;
    // In a cell: that cell becomes active and the table's text is edited.
    core.OnLButtonDown(0, Device(CPoint(static_cast<int>((cols[1] + cols[2]) / 2), static_cast<int>((rows[1] + rows[2]) / 2))));
    ASSERT_NE(pTable->GetActiveCell(), nullptr);
    EXPECT_EQ(pTable->GetActiveCell(), pTable->GetCell(1, 1));
    EXPECT_EQ(core.m_pEditTextShape, pTable);
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_FALSE(core.HasCapture());
}

TEST_F(CanvasRunPress, EmptyCanvasStartsPanning)
{
    core.m_nDrawShapeType = 5;
    core.m_bMultiSelectMode = TRUE;
    core.SetMouseOverShape(edit);
    const CPoint pt = Device(CPoint(700, 500));
    EXPECT_TRUE(core.OnLButtonDown(0, pt));
    EXPECT_EQ(core.m_nTrackMode, 107);
    EXPECT_EQ(core.cursors.back(), 28357);
    EXPECT_TRUE(core.HasCapture());
    EXPECT_EQ(core.m_ptLastFeedback, pt);
    EXPECT_EQ(core.m_nDrawShapeType, 0);
    EXPECT_FALSE(core.m_bMultiSelectMode);
    EXPECT_EQ(core.m_pMouseOverShape, nullptr);
    // With hover highlighting the shape the mouse was over stays so.
    core.ReleaseMouseCapture();
    core.m_nTrackMode = 0;
    core.m_bHoverHighlight = TRUE;
    core.SetMouseOverShape(edit);
    core.OnLButtonDown(0, pt);
    EXPECT_EQ(core.m_nTrackMode, 107);
    EXPECT_EQ(core.m_pMouseOverShape, edit);
    core.m_bHoverHighlight = FALSE;
    core.SetMouseOverShape(nullptr);

    // The armed zoom tool takes the run-mode press instead.
    core.ReleaseMouseCapture();
    core.m_nTrackMode = 3;
    core.OnLButtonDown(0, pt);
    EXPECT_EQ(core.m_nTrackMode, 4);
    EXPECT_EQ(core.cursors.back(), 28371);
    EXPECT_FALSE(core.HasCapture());
}


// A press on a sub-graph's button expands or collapses it; then the press reaches its child.
TEST_F(CanvasRunPress, ASubGraphButtonTogglesTheSubGraph)
{
    auto* pSub = new CFOPSubGraphShape;
    pSub->Create(CRect(100, 450, 400, 590), CString());
    auto* pBox = new PressFormShape("box", CRect(150, 500, 200, 550));
    pSub->AddChild(pBox);
    page.AddShape(pSub);
    ASSERT_TRUE(pSub->IsExpanded());
    for (BOOL bExpandedAfter : {FALSE, TRUE}) {
        SCOPED_TRACE(bExpandedAfter);
        CImageDC dc(1000, 1000);
        pSub->OnDraw(&dc);  // places the button
        const CPoint ptButton = pSub->GetButtonRect().CenterPoint();
        ASSERT_EQ(page.HitTestShapes(ptButton), pSub);
        core.OnLButtonDown(0, Device(ptButton));
        core.OnLButtonUp(0, Device(ptButton));
        EXPECT_EQ(pSub->IsExpanded(), bExpandedAfter);
        EXPECT_EQ(core.m_pMouseOverShape, pSub);
        EXPECT_EQ(pBox->presses, 0);
    }
    core.OnLButtonDown(0, Device(CPoint(175, 525)));
    EXPECT_EQ(pBox->presses, 1);
    EXPECT_EQ(core.m_pEditControlShape, pBox);
    core.SetMouseOverShape(nullptr);
}

// A shape that keeps the presses it is handed.
class PressPlainShape : public TaggedShape {
public:
    using TaggedShape::TaggedShape;
    void OnLButtonDown(UINT, const CPoint& pt) override { presses.push_back(pt); }
    std::vector<CPoint> presses;
};

TEST_F(CanvasRunPress, OtherShapesGetThePressAtTheLogicalPointAndStaySelectedAsTheyWere)
{
    auto* pPlain = new PressPlainShape("plain", CRect(100, 400, 200, 450));
    page.AddShape(pPlain);
    core.ClearSelection(FALSE, TRUE, TRUE);
    core.m_bMiddleButtonPan = core.m_bMiddleButtonFlag = FALSE;
    core.OnLButtonDown(MK_LBUTTON, Device(CPoint(150, 420)));
    EXPECT_EQ(pPlain->presses, std::vector<CPoint>{CPoint(150, 420)});
    EXPECT_EQ(core.m_pMouseOverShape, pPlain);
    EXPECT_TRUE(core.m_bMiddleButtonPan);
    EXPECT_TRUE(core.m_bMiddleButtonFlag);
    EXPECT_TRUE(core.m_listSelected.IsEmpty());
}

TEST_F(CanvasRunPress, ListArrowsStepTheListAndSelectIt)
{
    auto* pList = new CFOListCtrlShape;
    const CRect rc(100, 420, 300, 540);
    pList->CreateWithItems(u"First\nSecond\nThird\nFourth\nFifth\nSixth\nSeventh", &rc, u"List");
    page.AddShape(pList);
    {
        CImageDC dc(800, 600);
        pList->OnDraw(&dc);
    }
    core.ClearSelection(FALSE, TRUE, TRUE);
    core.AddToSelection(a);
    const struct {
        CRect rcArrow;
        int nTop;
    } cases[] = {{pList->GetScrollDownRect(), 1}, {pList->GetScrollUpRect(), 0}};
    for (const auto& c : cases) {
        core.OnLButtonDown(0, Device(c.rcArrow.CenterPoint()));
        core.ReleaseMouseCapture();
        EXPECT_EQ(pList->GetTopIndex(), c.nTop);
        ASSERT_EQ(core.m_listSelected.GetCount(), 1);
        EXPECT_EQ(core.m_listSelected.GetHead(), pList);
    }
}

// The text tool's click on a grid's cell selects the grid and ends the tool: no text is made
// over the grid.
TEST_F(CanvasPress, TheTextToolOnAGridCellSelectsTheGridAndMakesNoText)
{
    auto* pGrid = new CFOPNewGridShape;
    const std::vector<FOPGridColumnDesc> desc{{FOP_GRID_TEXT, CString(u"T"), 100, 0}, {FOP_GRID_TEXT, CString(u"U"), 100, 0}};
    pGrid->CreateWithColumns(CRect(20, 420, 420, 590), CString(u"grid"), desc, 3);
    pGrid->RecalcLayout();
    page.AddShape(pGrid);
    const int nShapes = page.GetShapeCount();
    const CPoint at = pGrid->CalcCellRect(1, 1, 0, pGrid->GetLayout().rects[FOP_GR_CELLS].top, 0).CenterPoint();
    core.m_nDrawShapeType = 2;
    core.m_nTrackMode = 23;
    core.OnLButtonDown(MK_LBUTTON, Device(at));
    core.OnLButtonUp(0, Device(at));
    EXPECT_EQ(core.GetFirstSelected(), pGrid);
    EXPECT_EQ(page.GetShapeCount(), nShapes);
    EXPECT_EQ(core.m_nDrawShapeType, 0);
    EXPECT_EQ(core.m_nTrackMode, 0);
    core.ReleaseMouseCapture();
    core.SetMouseOverShape(nullptr);
    core.ClearSelection(FALSE, FALSE, FALSE);
    page.RemoveShape(pGrid);
}

// A press on a grid's arrow starts the grid's cell tracker, also when the grid lies in a
// composite that lets its children take the hit.
TEST_F(CanvasRunPress, AGridInACompositeTakesItsCellPressAsOnThePage)
{
    for (bool bNested : {false, true}) {
        SCOPED_TRACE(bNested ? "in a composite" : "on the page");
        auto* pGrid = new CFOPNewGridShape;
        pGrid->Create(CRect(20, 420, 320, 590), CString(u"grid"));
        pGrid->RecalcLayout();
        CFODrawShape* pTop = pGrid;
        if (bNested) {
            auto* pGroup = new CFOCompositeShape;
            pGroup->AddChild(pGrid);
            EXPECT_TRUE(pGroup->AddUserPropBool(P_ID_ALLOW_HIT_CHILD, TRUE, u"hit child"));
            EXPECT_TRUE(pGroup->AddUserPropBool(P_ID_COMPOSITE_ALLOWLABEL_SELECT, TRUE, u"label select"));
            pTop = pGroup;
        }
        page.AddShape(pTop);
        const CRect rcArrow = pGrid->GetLayout().rects[FOP_GR_DOWN_ARROW];
        ASSERT_FALSE(rcArrow.IsRectEmpty());
        core.m_nTrackMode = 0;
        core.OnLButtonDown(MK_LBUTTON, Device(rcArrow.CenterPoint()));
        EXPECT_EQ(core.m_nTrackMode, 139);
        EXPECT_FALSE(core.HasCapture());
        EXPECT_EQ(core.GetListenerCount(), 1);
        EXPECT_GT(pGrid->GetScrollPosition().y, 0);
        core.OnLButtonUp(0, Device(rcArrow.CenterPoint()));
        // A mode 139 left from an earlier press does not stop a press on empty canvas panning.
        core.m_nTrackMode = 139;
        core.OnLButtonDown(MK_LBUTTON, Device(CPoint(700, 580)));
        EXPECT_EQ(core.m_nTrackMode, 107);
        core.ReleaseMouseCapture();
        core.SetMouseOverShape(nullptr);
        page.RemoveShape(pTop);
    }
}


// In design mode a double-click on a cell of a grid whose cells can be edited holds that cell
// as the edited control.
TEST_F(CanvasPress, ADoubleClickOnAnEditableGridCellHoldsItInEdit)
{
    FORegisterGridShapes();
    for (BOOL bEditable : {FALSE, TRUE}) {
        SCOPED_TRACE(bEditable);
        auto* pGrid = new CFOGridShape;
        pGrid->CreateGrid(CRect(100, 400, 300, 500), 2, 2, CString());
        pGrid->SetCellsEditable(bEditable);
        page.AddShape(pGrid);
        CFODrawShape* pCell = pGrid->GetCellAt(1, 1);
        ASSERT_NE(pCell, nullptr);
        const CPoint pt = pCell->GetBoundRect().CenterPoint();
        ASSERT_EQ(page.HitTestShapes(pt), pGrid);
        core.OnLButtonDblClk(0, Device(pt));
        EXPECT_EQ(core.m_pEditControlShape, bEditable ? pCell : nullptr);
        core.EndInplaceEdit();
        core.ClearSelection(FALSE, TRUE, TRUE);
        page.RemoveShape(pGrid);
    }
}

// A press on a cell of a grid whose cells can be edited opens that cell's editor; the grid
// stays the shape under the mouse.
TEST_F(CanvasRunPress, AGridCellTakesThePressInItsEditor)
{
    FORegisterGridShapes();
    for (BOOL bEditable : {FALSE, TRUE}) {
        SCOPED_TRACE(bEditable);
        auto* pGrid = new CFOGridShape;
        pGrid->CreateGrid(CRect(100, 400, 300, 500), 2, 2, CString());
        pGrid->SetCellsEditable(bEditable);
        page.AddShape(pGrid);
        CFODrawShape* pCell = pGrid->GetCellAt(1, 1);
        ASSERT_NE(pCell, nullptr);
        const CPoint pt = pCell->GetBoundRect().CenterPoint();
        ASSERT_EQ(page.HitTestShapes(pt), pGrid);
        core.OnLButtonDown(0, Device(pt));
        EXPECT_EQ(core.m_pEditControlShape, bEditable ? pCell : nullptr);
        EXPECT_EQ(core.m_pMouseOverShape, pGrid);
        EXPECT_EQ(core.m_nTrackMode, 0);
        core.EndInplaceEdit();
        core.SetMouseOverShape(nullptr);
        page.RemoveShape(pGrid);
    }
}

}  // namespace

namespace {

// A double click on a grid's column divider fits the column to its widest text; in design mode
// one on the down arrow scrolls a step (in run mode the press there has its own tracker).
void ExpectGridDoubleClickCommands(CFOViewCore& core, CFODataModel& page, const std::function<CPoint(CPoint)>& device,
                                   BOOL bDesign)
{
    auto* pGrid = new CFOPNewGridShape;
    const std::vector<FOPGridColumnDesc> desc{{FOP_GRID_TEXT, CString(u"T"), 100, 0}, {FOP_GRID_TEXT, CString(u"U"), 100, 0}};
    pGrid->CreateWithColumns(CRect(20, 420, 420, 590), CString(u"grid"), desc, 30);
    pGrid->RecalcLayout();
    pGrid->m_bFitIncludesTitle = FALSE;
    pGrid->GetCell(0, 0)->SetText(u"a");
    page.AddShape(pGrid);
    const int nFit = pGrid->FitColumnWidth(0, FALSE);
    ASSERT_NE(nFit, 100);
    const CRect c0 = pGrid->CalcColumnRect(0);
    const CPoint at(c0.right - 3, c0.top + 5);
    int nArea = 0, nCode = 0, nColumn = 0, nRow = 0;
    pGrid->HitTest(at.x, at.y, nArea, nCode, nColumn, nRow, FALSE);
    ASSERT_EQ(nCode, FOP_GH_DIVIDER);
    core.OnLButtonDblClk(MK_LBUTTON, device(at));
    EXPECT_EQ(pGrid->GetColumn(0)->m_nWidth, nFit);
    EXPECT_EQ(pGrid->GetColumn(1)->m_nWidth, 100);
    if (bDesign) {
        const CRect rcArrow = pGrid->GetLayout().rects[FOP_GR_DOWN_ARROW];
        ASSERT_FALSE(rcArrow.IsRectEmpty());
        core.OnLButtonDblClk(MK_LBUTTON, device(rcArrow.CenterPoint()));
        EXPECT_EQ(pGrid->GetScrollPosition().y, 6);
    }
    core.ReleaseMouseCapture();
    core.SetMouseOverShape(nullptr);
    page.RemoveShape(pGrid);
}

}  // namespace

TEST_F(CanvasPress, ADoubleClickOnAGridDividerFitsItsColumn)
{
    ExpectGridDoubleClickCommands(core, page, [this](CPoint p) { return Device(p); }, TRUE);
}

TEST_F(CanvasRunPress, ADoubleClickOnAGridDividerFitsItsColumn)
{
    ExpectGridDoubleClickCommands(core, page, [this](CPoint p) { return Device(p); }, FALSE);
}

namespace {

// The editor a grid opens on a cell: it keeps the text it is given.
class PressCellEditor : public CFOInplaceControl {
public:
    BOOL Create(CWnd*, DWORD, const CRect&, UINT) override { return TRUE; }
    BOOL SetText(const CString& strText) override
    {
        m_strText = strText;
        return TRUE;
    }
    void GetText(CString& strText) override { strText = m_strText; }
    CString m_strText;
};
CFOInplaceControl* NewPressCellEditor(const char*, CFODrawShape*) { return new PressCellEditor; }

// A double click on a grid's cell opens the cell's editor with its text; ending the edit stores
// what was typed in that cell.
void ExpectGridCellEditedOnDoubleClick(CFOViewCore& core, CFODataModel& page, const std::function<CPoint(CPoint)>& device)
{
    auto* pOld = FOGetShapeUIHooks().pfnCreateInplaceControl;
    FOGetShapeUIHooks().pfnCreateInplaceControl = &NewPressCellEditor;
    auto* pGrid = new CFOPNewGridShape;
    const std::vector<FOPGridColumnDesc> desc{{FOP_GRID_TEXT, CString(u"T"), 100, 0}, {FOP_GRID_TEXT, CString(u"U"), 100, 0}};
    pGrid->CreateWithColumns(CRect(20, 420, 420, 590), CString(u"grid"), desc, 3);
    pGrid->RecalcLayout();
    pGrid->GetCell(1, 1)->SetText(u"before");
    page.AddShape(pGrid);
    const CPoint at = pGrid->CalcCellRect(1, 1, 0, pGrid->GetLayout().rects[FOP_GR_CELLS].top, 0).CenterPoint();
    core.OnLButtonDown(MK_LBUTTON, device(at));
    core.OnLButtonUp(0, device(at));
    core.OnLButtonDblClk(MK_LBUTTON, device(at));
    auto* pEditor = dynamic_cast<PressCellEditor*>(pGrid->GetInplaceEditor());
    EXPECT_EQ(pGrid->GetEditedCell(), pGrid->GetCell(1, 1));
    if (pEditor) {
        EXPECT_EQ(pEditor->m_strText, CString(u"before"));
        pEditor->SetText(u"after");
    } else {
        ADD_FAILURE() << "no editor";
    }
    // The page is saved with the cells: a changed cell marks it modified, the same text not.
    page.SetModifiedFlag(FALSE);
    core.EndInplaceEdit();
    EXPECT_EQ(pGrid->GetCell(1, 1)->GetText(), CString(pEditor ? u"after" : u"before"));
    EXPECT_EQ(pGrid->GetInplaceEditor(), nullptr);
    EXPECT_TRUE(page.IsModified());
    page.SetModifiedFlag(FALSE);
    core.OnLButtonDblClk(MK_LBUTTON, device(at));
    core.EndInplaceEdit();
    EXPECT_EQ(pGrid->GetCell(1, 1)->GetText(), CString(pEditor ? u"after" : u"before"));
    EXPECT_FALSE(page.IsModified());
    core.ReleaseMouseCapture();
    core.SetMouseOverShape(nullptr);
    page.RemoveShape(pGrid);
    FOGetShapeUIHooks().pfnCreateInplaceControl = pOld;
}

}  // namespace

TEST_F(CanvasPress, ADoubleClickOnAGridCellEditsIt)
{
    ExpectGridCellEditedOnDoubleClick(core, page, [this](CPoint p) { return Device(p); });
}

TEST_F(CanvasRunPress, ADoubleClickOnAGridCellEditsIt)
{
    ExpectGridCellEditedOnDoubleClick(core, page, [this](CPoint p) { return Device(p); });
}

// In design mode a press on a grid's scroll bar starts the grid's tracker and selects the grid;
// a press on its cells is a plain click that arms a move.
TEST_F(CanvasPress, AGridTakesADesignPressOnItsScrollBar)
{
    auto* pGrid = new CFOPNewGridShape;
    pGrid->Create(CRect(20, 420, 320, 590), CString(u"grid"));
    pGrid->RecalcLayout();
    page.AddShape(pGrid);
    const struct {
        const char* name;
        CPoint press;
        int nMode;
        int nListeners;
        bool bScrolled;
    } cases[] = {
        {"down arrow", pGrid->GetLayout().rects[FOP_GR_DOWN_ARROW].CenterPoint(), 139, 1, true},
        {"cells", pGrid->GetLayout().rects[FOP_GR_CELLS].CenterPoint(), 114, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        pGrid->SetScrollPosition(CPoint(0, 0));
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(a);
        core.m_nTrackMode = 0;
        core.OnLButtonDown(MK_LBUTTON, Device(k.press));
        EXPECT_EQ(core.m_nTrackMode, k.nMode);
        EXPECT_EQ(PressSelectedTags(core), "?");
        EXPECT_EQ(core.GetListenerCount(), k.nListeners);
        EXPECT_EQ(pGrid->GetScrollPosition().y > 0, k.bScrolled);
        core.OnLButtonUp(0, Device(k.press));
        EXPECT_EQ(core.GetListenerCount(), 0);
        // The next press is an ordinary click again.
        core.OnLButtonDown(MK_LBUTTON, Device(b->GetBoundRect().CenterPoint()));
        EXPECT_EQ(core.m_nTrackMode, 114);
        EXPECT_EQ(PressSelectedTags(core), "b");
        core.OnLButtonUp(0, Device(b->GetBoundRect().CenterPoint()));
        core.ReleaseMouseCapture();
        core.SetMouseOverShape(nullptr);
    }
    page.RemoveShape(pGrid);
}
