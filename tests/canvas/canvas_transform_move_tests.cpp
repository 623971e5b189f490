// Dragging what already exists: the first move of a handle, anchor, page-border, guide or
// table-edge drag (what it tracks, what it leaves pressed), the resize factors with their
// fixed point, the page border's kinds, the scale guard, and the cancel that takes the
// feedback of such a drag off the screen.
#include "canvas_select_support.h"
#include "../support/overlay_marks.h"

#include "feedback/fofeedback.h"
#include "figures/forectshape.h"
#include "geometry/founits.h"
#include "page/foformprops.h"
#include "property/fopropids.h"
#include "links/folinkshape.h"
#include "ports/foportshape.h"
#include "ports/fosubgraphshape.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "wnd.h"
#include "wnd_p.h"

#include <QImage>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A label as the move list knows it: a shape that rides on its parent.
class CFOStaticShape : public TaggedShape {
    DECLARE_DYNAMIC(CFOStaticShape)
public:
    using TaggedShape::TaggedShape;
};
IMPLEMENT_DYNAMIC(CFOStaticShape, CFODrawShape)

class MirrorAxis : public CObject, public FOMirrorAxisFeedback {
public:
    void DrawAxisMoved(CDC*, const SIZE*, const SIZE*) override {}
    void DrawAxisEndMoved(CDC*, const SIZE*, const SIZE*, BOOL) override {}
    BOOL GetAxisPoints(CPoint& a, CPoint& b) const override
    {
        a = CPoint(100, 300);
        b = CPoint(300, 300);
        return TRUE;
    }
};

class CanvasTransformMove : public ShapePage {
protected:
    CanvasTransformMove()
    {
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, u"transform", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        page.GetFormProperties()->m_bWithGrid = FALSE;
        core.m_bSnapToShapes = FALSE;
        LayOut(core, &page, 400, 300);
        page.SetMeasureUnitValue(FO_UNIT_USER);
        page.SetZoom(FOFraction(1, 1));
        core.SetCanvasWnd(&wnd);
    }
    ~CanvasTransformMove() override
    {
        core.ReleaseMouseCapture();
        core.SetCanvasWnd(nullptr);
    }
    CPoint Device(CPoint pt)
    {
        core.LPtoDPPoint(&pt);
        return pt;
    }
    void Select(std::initializer_list<CFODrawShape*> shapes)
    {
        core.m_listSelected.RemoveAll();
        for (CFODrawShape* p : shapes)
            core.m_listSelected.AddTail(p);
    }
    // The press of a drag: its mode, handle and shape, at a logical point.
    void Press(int nMode, CPoint ptLogical, int nHandle = 0, CFODrawShape* pShape = nullptr)
    {
        core.m_nTrackMode = nMode;
        core.m_nTrackHandle = nHandle;
        core.m_pTrackShape = pShape;
        core.m_ptTrackStart = ptLogical;
        core.m_ptCreateAnchor = Device(ptLogical);
        core.m_ptMouseMove = core.m_ptCreateAnchor;
        core.cursors.clear();
    }

    CWnd wnd;
    RecordingCore core;
};

TEST_F(CanvasTransformMove, ResizeFactorsFollowTheGrabbedHandleAndItsFixedPoint)
{
    TaggedShape* pShape = Add("s", CRect(100, 100, 200, 150));
    TaggedShape* pKept = Add("kept", CRect(100, 200, 200, 250));
    pKept->SetPropBool(P_ID_ASPECTRATIO, TRUE);
    const struct {
        const char* name;
        CFODrawShape* pShape;
        int nHandle;
        CSize offset;   // of the point from the grabbed handle, logical
        UINT nFlags;
        CSize size;     // of the tracked rectangle
        double sx, sy;
        int nKind;
    } cases[] = {
        {"bottom-right", pShape, 4, {10, 0}, 0, {100, 50}, 1.1, 1.0, 0},
        {"bottom-right about the centre", pShape, 4, {10, 0}, MK_CONTROL, {100, 50}, 1.2, 1.0, 8},
        {"top-left inwards", pShape, 0, {10, 5}, 0, {100, 50}, 0.9, 0.9, 4},
        {"right side with Shift", pShape, 3, {10, 0}, MK_SHIFT, {100, 50}, 1.1, 1.1, 7},
        {"bottom side with Shift", pShape, 5, {0, 25}, MK_SHIFT, {100, 50}, 1.5, 1.5, 1},
        {"mirrored corner with Shift", pShape, 4, {-150, 10}, MK_SHIFT, {100, 50}, -1.2, 1.2, 0},
        {"kept aspect ratio", pKept, 3, {20, 0}, 0, {100, 50}, 1.2, 1.2, 7},
        {"zero width scales nothing", pShape, 4, {10, 10}, 0, {0, 50}, 1.0, 1.2, 0},
        {"no handle keeps the last factors", pShape, 9, {10, 10}, 0, {100, 50}, 1.3, 0.7, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select({c.pShape});
        core.m_pTrackShape = c.pShape;
        core.m_nTrackHandle = c.nHandle;
        CRect r = c.pShape->GetBoundRect();
        POINT a;
        CFOViewCore::GetRectPointByIndex(&a, &r, c.nHandle);
        core.m_ptTrackStart = a;
        core.m_sizeTrack = c.size;
        core.m_dTrackScaleX = 1.3;
        core.m_dTrackScaleY = 0.7;
        core.m_listTrackShapes.RemoveAll();
        core.m_listTrackShapes.AddTail(c.pShape);
        core.PrepareActors(&core.m_listTrackShapes);
        const CPoint pt = Device(CPoint(a.x + c.offset.cx, a.y + c.offset.cy));
        core.TrackResizeHandle(&pt, c.nFlags);
        EXPECT_NEAR(core.m_dTrackScaleX, c.sx, 1e-9);
        EXPECT_NEAR(core.m_dTrackScaleY, c.sy, 1e-9);
        EXPECT_EQ(core.m_nTrackKind, c.nKind);
        EXPECT_EQ(core.m_ptTrackPoint, CPoint(a.x + c.offset.cx, a.y + c.offset.cy));
    }
}

// One resize drag over another shape and the grid: a point near the shape's corner takes the
// corner (snap cursor and mark, no grid), away from it the mark goes and the grid applies, and
// with shape snapping off only the grid does. The rulers mark the ghosts' extent on every move.
TEST_F(CanvasTransformMove, ResizePointSnapsToAShapeBeforeTheGrid)
{
    TaggedShape* pShape = Add("s", CRect(100, 100, 200, 150));
    Add("other", CRect(305, 307, 405, 407));
    page.GetFormProperties()->m_bWithGrid = TRUE;
    page.GetFormProperties()->m_bSnapToGrid = TRUE;
    page.SetGridSize(20.0, 20.0);
    page.SetSnapSwitch(CFODataModel::kSnapHelpLines, 0);
    page.SetSnapSwitch(CFODataModel::kSnapMargins, 0);
    core.m_bShowRulerMarks = TRUE;
    Select({pShape});
    core.m_pTrackShape = pShape;
    core.m_nTrackHandle = 4;
    core.m_ptTrackStart = CPoint(200, 150);
    core.m_sizeTrack = CSize(100, 50);
    core.m_dTrackScaleX = core.m_dTrackScaleY = 1.0;
    core.m_listTrackShapes.RemoveAll();
    core.m_listTrackShapes.AddTail(pShape);
    core.PrepareActors(&core.m_listTrackShapes);
    const struct {
        const char* name;
        BOOL bSnapToShapes;
        CPoint to;     // logical
        CPoint point;  // the point the resize takes
        int nCursor;
        bool bMark;
    } moves[] = {
        {"near the corner", TRUE, {306, 308}, {305, 307}, 29002, true},
        {"away from it", TRUE, {251, 229}, {260, 220}, 28251, false},
        {"near the corner without shape snapping", FALSE, {306, 308}, {300, 300}, 28251, false},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        core.m_bSnapToShapes = m.bSnapToShapes;
        const CPoint pt = Device(m.to);
        core.TrackResizeHandle(&pt, 0);
        EXPECT_EQ(core.m_ptTrackPoint, m.point);
        ASSERT_FALSE(core.cursors.empty());
        EXPECT_EQ(core.cursors.back(), m.nCursor);
        EXPECT_EQ(core.m_bGuideFeedbackShown != FALSE, m.bMark);
        if (m.bMark)
            EXPECT_EQ(core.m_ptGuideFeedback, m.point);
        EXPECT_NEAR(core.m_dTrackScaleX, 1.0 + (m.point.x - 200) / 100.0, 1e-9);
        EXPECT_NEAR(core.m_dTrackScaleY, 1.0 + (m.point.y - 150) / 50.0, 1e-9);
        CRect rcGhosts;
        core.m_actors.GetBoundRect(rcGhosts);
        EXPECT_EQ(core.m_rcRulerMark, rcGhosts);
    }
}

// A selection frame's handle dragged while the selection holds a shape that keeps its size (a
// locked or resize-protected shape, or a link, which is not scaled): the shapes that resize are
// scaled by what the pointer moved over their own rectangle, so the grabbed side of them moves
// with the pointer, and the release gives what the ghosts showed. Two that resize are scaled
// over the rectangle of both.
TEST_F(CanvasTransformMove, SelectionResizeScalesOverTheShapesThatResize)
{
    const auto keptBy = [this](int nPropId) {
        return [this, nPropId]() -> CFODrawShape* {
            CFODrawShape* pKept = Add("kept", CRect(0, 0, 50, 50));
            pKept->SetPropBool(nPropId, TRUE);
            return pKept;
        };
    };
    const auto freeLink = [this]() -> CFODrawShape* {
        auto* pLink = new CFOLinkShape;
        const POINT raw[2] = {{0, 0}, {60, 20}};
        pLink->SetPointsAndPorts(raw, 2, nullptr, nullptr);
        page.AddShape(pLink);
        pLink->UpdateBounds();
        return pLink;
    };
    const struct {
        const char* name;
        std::function<CFODrawShape*()> addKept;
        int nHandle;
        CPoint press;  // the handle on the frame of both shapes
        CSize by;
        CRect result;  // of the shape that resizes
        CRect other;   // of the other shape when it resizes too; empty: it keeps its size
    } cases[] = {
        {"locked, top-left handle", keptBy(P_ID_LOCK), 0, {0, 0}, {-10, -5}, {90, 95, 200, 150}},
        {"resize-protected, top-left handle", keptBy(P_ID_RESIZEPROTECT), 0, {0, 0}, {-10, -5}, {90, 95, 200, 150}},
        {"locked, right side", keptBy(P_ID_LOCK), 3, {200, 75}, {20, 9}, {100, 100, 220, 150}},
        {"a link, bottom-right handle", freeLink, 4, {200, 150}, {20, 15}, {100, 100, 220, 165}},
        {"both resize, over the rectangle of both", [this] { return Add("other", CRect(0, 0, 50, 50)); }, 4,
         {200, 150}, {20, 15}, {110, 110, 220, 165}, {0, 0, 55, 55}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFODrawShape* pKept = c.addKept();
        const CRect rcKept = pKept->GetBoundRect();
        TaggedShape* pFree = Add("free", CRect(100, 100, 200, 150));
        Select({pKept, pFree});
        Press(8, c.press, c.nHandle, nullptr);
        core.OnMouseMove(0, Device(c.press + c.by));
        ASSERT_EQ(core.m_nTrackMode, 9);
        CRect rcGhosts, rcShown = c.result;
        core.m_actors.GetBoundRect(rcGhosts);
        if (!c.other.IsRectEmpty())
            rcShown.UnionRect(&c.result, &c.other);
        EXPECT_EQ(rcGhosts, rcShown);
        core.OnLButtonUp(0, Device(c.press + c.by));
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(CRect(pFree->GetBoundRect()), c.result);
        EXPECT_EQ(CRect(pKept->GetBoundRect()), c.other.IsRectEmpty() ? rcKept : c.other);
        core.ReleaseMouseCapture();
        core.m_listSelected.RemoveAll();
        core.m_listTrackShapes.RemoveAll();
        core.m_actors.Reset();
        page.DeleteShapes();
    }
}

// The page border dragged with the grid on: the point snaps as it is passed, the kind is the
// opposite handle's (the centre for no handle), and neither status texts nor ruler marks change.
TEST_F(CanvasTransformMove, PageBorderPointSnapsToTheGrid)
{
    page.GetFormProperties()->m_bWithGrid = TRUE;
    page.GetFormProperties()->m_bSnapToGrid = TRUE;
    page.SetGridSize(20.0, 20.0);
    core.m_bShowRulerMarks = TRUE;
    const struct {
        int nHandle;
        CPoint at;
        CPoint point;
        int nKind;
    } cases[] = {{4, {51, 69}, {60, 60}, 0}, {2, {129, 111}, {120, 120}, 6}, {9, {-9, 31}, {0, 40}, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nHandle);
        core.m_nTrackHandle = c.nHandle;
        core.m_strPositionText.Empty();
        core.m_strSizeText.Empty();
        core.TrackPageResize(0, c.at.x, c.at.y);
        EXPECT_EQ(core.m_ptTrackPoint, c.point);
        EXPECT_EQ(core.m_nTrackKind, c.nKind);
        EXPECT_TRUE(core.m_strPositionText.IsEmpty());
        EXPECT_TRUE(core.m_strSizeText.IsEmpty());
        EXPECT_FALSE(core.m_bRulerMarkShown);
    }
}

TEST_F(CanvasTransformMove, ScaleGuardReplacesBadAndVanishingFactors)
{
    core.m_dTrackScaleX = 0.4;
    core.m_dTrackScaleY = 2.5;
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double sx, sy, outX, outY;
    } cases[] = {
        {std::nan(""), -inf, 1.0, 1.0},
        {0.001, -0.0019, 0.4, 2.5},
        {0.0, 0.002, 0.4, 0.002},
        {-0.5, 3.0, -0.5, 3.0},
    };
    for (const auto& c : cases) {
        double sx = c.sx, sy = c.sy;
        core.SanitizeScale(&sx, &sy);
        EXPECT_EQ(sx, c.outX) << c.sx;
        EXPECT_EQ(sy, c.outY) << c.sy;
    }
}

TEST_F(CanvasTransformMove, PageHandlesStoreTheKindOfTheirOppositeHandle)
{
    const struct {
        int nHandle;
        int nKind;
        BOOL bTitleBar;
        int nStyle;
    } cases[] = {{4, 0, FALSE, 101}, {3, 7, TRUE, 102}, {5, 1, FALSE, 101}};
    const CRect rcPage = core.GetModelPageRect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nHandle);
        page.GetFormProperties()->m_bTitleBar = c.bTitleBar;
        POINT h;
        CFOViewCore::GetRectPointByIndex(&h, &rcPage, c.nHandle);
        Press(21, h, c.nHandle);
        const CPoint pt = core.m_ptCreateAnchor + CSize(7, 9);
        core.OnMouseMove(0, pt);
        EXPECT_EQ(core.m_nTrackMode, 22);
        EXPECT_EQ(core.m_nTrackKind, c.nKind);
        EXPECT_EQ(core.m_ptTrackPoint, pt) << "kept in the units passed";
        EXPECT_EQ(core.m_ptTrackStart, CPoint(h));
        CFODrawShape* pFrame = page.GetOutlineShape();
        EXPECT_EQ(core.m_listTrackShapes.GetHead(), pFrame);
        EXPECT_EQ(pFrame->GetShapeType(), c.nStyle);
        EXPECT_EQ(CRect(pFrame->GetBoundRect()), rcPage);
        core.ReleaseMouseCapture();
    }
}

TEST_F(CanvasTransformMove, FirstMoveTracksWhatMayMoveAndLeavesThePressedModeWithoutIt)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 150));
    TaggedShape* b = Add("b", CRect(300, 100, 400, 150));
    TaggedShape* locked = Add("locked", CRect(100, 200, 150, 250));
    locked->SetPropBool(P_ID_LOCK, TRUE);
    const struct {
        int nPressed;
        std::initializer_list<CFODrawShape*> selection;
        int nHandle;
        int nAfter;
        const char* tracked;
        bool bArrow;
    } cases[] = {
        {8, {a}, 4, 9, "a", false},
        {10, {locked}, 4, 10, "", true},
        {12, {a, b, locked}, 3, 13, "a b", false},
        {14, {locked}, 0, 14, "", true},
        {16, {a}, 1, 17, "a", false},
        {137, {locked}, 0, 137, "", true},
        {137, {a, b}, 0, 138, "a b", false},
        {114, {locked}, 0, 114, "", false},
        {114, {b, a, locked}, 0, 115, "b a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPressed);
        Select(c.selection);
        core.m_listTrackShapes.RemoveAll();
        core.m_actors.Reset();
        Press(c.nPressed, CPoint(150, 125), c.nHandle, c.selection.size() == 1 ? *c.selection.begin() : nullptr);
        // A move back onto the press point starts nothing.
        core.m_ptMouseMove = CPoint(1, 1);
        core.OnMouseMove(0, core.m_ptCreateAnchor);
        EXPECT_EQ(core.m_nTrackMode, c.nPressed);
        EXPECT_EQ(core.m_actors.GetActorCount(), 0);

        core.OnMouseMove(0, core.m_ptCreateAnchor + CSize(12, 6));
        EXPECT_EQ(core.m_nTrackMode, c.nAfter);
        EXPECT_EQ(ListOrder(core.m_listTrackShapes), c.tracked);
        EXPECT_EQ(core.m_actors.GetActorCount(), core.m_listTrackShapes.GetCount());
        EXPECT_EQ(!core.cursors.empty() && core.cursors.back() == 32512, c.bArrow);
        core.ReleaseMouseCapture();
    }
}

TEST_F(CanvasTransformMove, FirstMoveSetsUpTheDataOfItsDrag)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 150));
    TaggedShape* b = Add("b", CRect(300, 200, 400, 250));

    // Shear by the right side: about the middle of the left side, along y.
    Select({a});
    Press(12, CPoint(200, 125), 3, a);
    core.OnMouseMove(0, core.m_ptCreateAnchor + CSize(0, 10));
    EXPECT_EQ(core.m_ptRotateCenter, CPoint(100, 125));
    EXPECT_EQ(core.m_ptTrackStart, CPoint(200, 125));
    EXPECT_TRUE(core.m_bTrackHorizontal);
    EXPECT_EQ(CPoint(core.GetTrackPolygon().GetPoint(0)), CPoint(100, 100));
    EXPECT_EQ(CPoint(core.GetTrackPolygon().GetPoint(2)), CPoint(200, 150));
    core.ReleaseMouseCapture();

    // Rotating two shapes turns about the centre of their rectangle.
    Select({a, b});
    Press(137, CPoint(250, 100), 0, nullptr);
    core.OnMouseMove(0, core.m_ptCreateAnchor + CSize(30, 0));
    EXPECT_EQ(core.m_nTrackMode, 138);
    EXPECT_EQ(core.m_ptRotateCenter, CPoint(250, 175));
    EXPECT_EQ(core.m_ptRotateHandlePoint, CPoint(-1, -1));
    EXPECT_EQ(core.m_nTrackLastAngle, 150) << "the first move turns by its angle from the press";
    core.ReleaseMouseCapture();

    // The free mirror takes the axis' angle; the ghosts are drawn once.
    core.m_pMirrorAxis = new MirrorAxis;
    Select({a});
    Press(10, CPoint(200, 150), 4, a);
    core.OnMouseMove(0, core.m_ptCreateAnchor + CSize(5, 5));
    EXPECT_EQ(core.m_nTrackMode, 11);
    EXPECT_EQ(core.m_nTrackLastAngle, 0);
    EXPECT_EQ(core.m_sizeTrack, CSize(100, 50));
    EXPECT_EQ(core.m_actors.GetDrawnCount(), 1);
    core.ReleaseMouseCapture();
}

// The first move of each ghost drag: the dragging mode it enters, the cursor it shows, whether
// the move keeps auto-scroll, and the direction flag of the shear, distortion and bending.
TEST_F(CanvasTransformMove, FirstMoveShowsTheCursorOfItsDragAndEntersItsDraggingMode)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 150));
    core.m_pMirrorAxis = new MirrorAxis;
    const struct {
        int nPressed, nHandle, nAfter, nCursor, nAnswer;
        int nHorizontal;  // -1: not set by the drag
    } cases[] = {
        {10, 4, 11, 28251, CFOViewCore::FO_MOVE_KEEP_SCROLL, -1},
        {12, 3, 13, 28251, CFOViewCore::FO_MOVE_KEEP_SCROLL, 1},
        {12, 1, 13, 28251, CFOViewCore::FO_MOVE_KEEP_SCROLL, 0},
        {14, 1, 15, 28251, CFOViewCore::FO_MOVE_KEEP_SCROLL, 0},
        {16, 1, 17, 28251, CFOViewCore::FO_MOVE_KEEP_SCROLL, 1},
        {16, 5, 17, 28251, CFOViewCore::FO_MOVE_KEEP_SCROLL, 1},
        {16, 3, 17, 28251, CFOViewCore::FO_MOVE_KEEP_SCROLL, 0},
        {114, 0, 115, 28230, CFOViewCore::FO_MOVE_KEEP_SCROLL, -1},
        {122, 0, 123, 29000, CFOViewCore::FO_MOVE_KEEP_SCROLL, -1},
        {124, 0, 125, 29000, CFOViewCore::FO_MOVE_KEEP_SCROLL, -1},
        {126, 0, 127, 29000, CFOViewCore::FO_MOVE_KEEP_SCROLL, -1},
        {128, 0, 129, 29000, CFOViewCore::FO_MOVE_KEEP_SCROLL, -1},
        {130, 0, 131, 28505, CFOViewCore::FO_MOVE_KEEP_SCROLL, -1},
        {132, 0, 133, 29000, CFOViewCore::FO_MOVE_KEEP_SCROLL, -1},
        {137, 0, 138, 28303, CFOViewCore::FO_MOVE_DONE, -1},
        // Drags set up by their start operations (cursor not checked here): only the resize by a
        // handle gives up auto-scroll on its first move.
        {8, 4, 9, 0, CFOViewCore::FO_MOVE_DONE, -1},
        {112, 0, 113, 0, CFOViewCore::FO_MOVE_KEEP_SCROLL, -1},
        {116, 2, 117, 0, CFOViewCore::FO_MOVE_KEEP_SCROLL, -1},
        {118, 1, 119, 0, CFOViewCore::FO_MOVE_KEEP_SCROLL, -1},
        {120, 0, 121, 0, CFOViewCore::FO_MOVE_KEEP_SCROLL, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nPressed << " handle " << c.nHandle);
        Select({a});
        core.m_listTrackShapes.RemoveAll();
        core.m_actors.Reset();
        core.m_bTrackHorizontal = c.nHorizontal == 1 ? FALSE : TRUE;
        Press(c.nPressed, CPoint(150, 125), c.nHandle, a);
        EXPECT_EQ(core.TrackTransformMove(0, core.m_ptCreateAnchor + CSize(7, 3)), c.nAnswer);
        EXPECT_EQ(core.m_nTrackMode, c.nAfter);
        ASSERT_FALSE(core.cursors.empty());
        if (c.nCursor)
            EXPECT_EQ(core.cursors.front(), c.nCursor);
        if (c.nHorizontal >= 0)
            EXPECT_EQ(core.m_bTrackHorizontal != FALSE, c.nHorizontal == 1);
        core.CancelTracking();
        core.ReleaseMouseCapture();
    }

    // The mirror axis, dragged whole or by an end: its cursor and dragging mode on the first
    // move, also at the press point.
    for (const int nPressed : {38, 41}) {
        SCOPED_TRACE(nPressed);
        Press(nPressed, CPoint(150, 125));
        core.m_sizeTrackOffset = CSize(5, 5);
        EXPECT_EQ(core.TrackTransformMove(0, core.m_ptCreateAnchor), CFOViewCore::FO_MOVE_KEEP_SCROLL);
        EXPECT_EQ(core.m_nTrackMode, nPressed + 1);
        ASSERT_FALSE(core.cursors.empty());
        EXPECT_EQ(core.cursors.front(), 28354);
        core.CancelTracking();
        core.ReleaseMouseCapture();
    }

    // The band over table cells is squared while Shift is held.
    for (const UINT nFlags : {0u, UINT(MK_SHIFT)}) {
        SCOPED_TRACE(nFlags);
        Press(149, CPoint(150, 125));
        const CPoint press = core.m_ptCreateAnchor;
        EXPECT_EQ(core.TrackTransformMove(nFlags, press + CSize(20, 5)), CFOViewCore::FO_MOVE_KEEP_SCROLL);
        EXPECT_EQ(core.m_nTrackMode, 150);
        const CSize d = core.m_ptLastFeedback - press;
        EXPECT_EQ(d.cx, 20);
        EXPECT_EQ(d.cy, nFlags ? 20 : 5);
        core.CancelTracking();
        core.ReleaseMouseCapture();
    }
}

TEST_F(CanvasTransformMove, PointAndAnchorDragsKeepTheirOffsetFromWhatWasGrabbed)
{
    TaggedShape* s = Add("s", CRect(100, 100, 200, 150));
    Select({s});
    const struct {
        int nPressed, nHandle, nAfter;
        CSize move;  // from the grabbed point, logical
        UINT nFlags;
        CSize offset;
    } cases[] = {
        {116, 2, 117, {30, 12}, 0, {30, 12}},
        {116, 2, 117, {30, 12}, MK_SHIFT, {30, 0}},
        {112, 0, 113, {-20, -18}, MK_SHIFT, {-20, -20}},
        {118, 1, 119, {4, 40}, MK_SHIFT, {0, 40}},
        {120, 0, 121, {7, 3}, 0, {7, 3}},
        {122, 0, 123, {-5, 9}, 0, {-5, 9}},
        {130, 0, 131, {6, 6}, 0, {6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPressed);
        CPoint grabbed = c.nPressed == 120   ? s->GetAnchorPoint()
                         : c.nPressed == 122 ? s->GetExtAnchorPoint()
                         : c.nPressed == 130 ? s->GetCenterAnchorPoint()
                                             : s->GetPoint(c.nHandle);
        // Pressed a little off the point it grabs.
        Press(c.nPressed, grabbed + CSize(2, 1), c.nHandle, s);
        core.OnMouseMove(c.nFlags, Device(grabbed + c.move));
        EXPECT_EQ(core.m_nTrackMode, c.nAfter);
        EXPECT_EQ(core.m_ptTrackStart, grabbed);
        EXPECT_EQ(core.m_sizeTrackOffset, c.offset);
        EXPECT_EQ(ListOrder(core.m_listTrackShapes), "s");
        core.CancelTracking();
        core.ReleaseMouseCapture();
    }
}

TEST_F(CanvasTransformMove, LabelsMoveTheirParentUnlessCtrlOrFreeInAComposite)
{
    TaggedShape* owner = Add("owner", CRect(100, 100, 200, 150));
    auto* label = new CFOStaticShape("label", CRect(100, 160, 150, 170));
    page.AddShape(label);
    auto* other = new CFOStaticShape("other", CRect(160, 160, 190, 170));
    page.AddShape(other);
    label->SetParentShape(owner);
    other->SetParentShape(owner);

    auto* comp = new CFOCompositeShape;
    auto* free = new CFOStaticShape("free", CRect(500, 500, 550, 510));
    auto* held = new CFOStaticShape("held", CRect(500, 520, 550, 530));
    held->SetPropBool(P_ID_LOCK, TRUE);
    comp->AddChild(free);
    comp->AddChild(held);
    comp->RecalcFrameFromChildren();
    page.AddShape(comp);
    free->SetParentShape(comp);
    held->SetParentShape(comp);

    const struct {
        std::initializer_list<CFODrawShape*> selection;
        UINT nFlags;
        const char* tags;
    } cases[] = {
        {{label}, 0, "owner"},
        {{label, other}, 0, "owner"},
        {{owner, label}, MK_CONTROL, "label"},
        {{other, label}, MK_CONTROL, "other label"},
        {{free}, 0, "free"},
    };
    for (const auto& c : cases) {
        Select(c.selection);
        CFOCompList list;
        core.CollectMoveList(&list, c.nFlags);
        EXPECT_EQ(ListOrder(list), c.tags);
    }
    // A held label of a composite moves the composite.
    Select({held});
    CFOCompList list;
    core.CollectMoveList(&list, 0);
    EXPECT_EQ(list.GetHead(), comp);
}

TEST_F(CanvasTransformMove, GuideAndTableEdgeDragsStartFromTheirAnchor)
{
    const struct {
        int nPressed, nAfter;
        bool bAtPress;  // the first move may be at the press point
    } cases[] = {{27, 28, true}, {33, 34, true}, {35, 36, true}, {44, 45, true}, {145, 146, false}, {147, 148, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPressed);
        Press(c.nPressed, CPoint(120, 80));
        const CPoint anchor = core.m_ptCreateAnchor;
        core.m_ptCreateAnchor = anchor + CSize(3, 3);  // the press itself, off the anchor
        core.m_ptMouseMove = CPoint(1, 1);
        core.OnMouseMove(0, core.m_ptCreateAnchor);
        if (!c.bAtPress) {
            EXPECT_EQ(core.m_nTrackMode, c.nPressed) << "an edge waits for the mouse to leave the press";
            core.OnMouseMove(0, anchor + CSize(9, 12));
        }
        EXPECT_EQ(core.m_nTrackMode, c.nAfter);
        EXPECT_EQ(core.m_ptCreateAnchor, anchor);
        const CPoint pt = anchor + CSize(20, 30);
        core.OnMouseMove(0, pt);
        EXPECT_EQ(core.m_ptLastFeedback, pt);
        EXPECT_EQ(core.m_nTrackMode, c.nAfter);
        core.ReleaseMouseCapture();
    }
}

// Grabbing the rotation handle and releasing after one move turns the shape by the angle
// between the press and the release, however far that move went.
TEST_F(CanvasTransformMove, OneMoveOfTheRotationHandleTurnsByItsWholeAngle)
{
    const struct {
        CSize to;  // from the centre, logical
        int nAngle;
    } cases[] = {{{39, 0}, 900},
                 {{-39, 0}, -900},
                 {{30, -30}, 450},
                 // Turned left past the handle above the centre: the steps still go toward 0.
                 {{-20, -39}, -150},
                 {{-2, -39}, 0}};
    int nLeft = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nAngle);
        TaggedShape* s = Add("s", CRect(nLeft, 100, nLeft + 100, 150));
        nLeft += 250;
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(s);
        CPoint handle;
        ASSERT_TRUE(s->GetRotateHandlePoint(handle));
        core.m_ptMouseMove = CPoint(1, 1);
        core.OnMouseMove(0, Device(handle));
        core.OnLButtonDown(MK_LBUTTON, Device(handle));
        ASSERT_EQ(core.m_nTrackMode, 137);
        const CPoint to = s->GetRotateCenter() + c.to;
        core.OnMouseMove(MK_LBUTTON, Device(to));
        core.OnLButtonUp(0, Device(to));
        EXPECT_EQ(s->GetRotateAngle(), c.nAngle);
    }
}

TEST_F(CanvasTransformMove, SelectionFrameSettlesOnePrimaryShape)
{
    TaggedShape* a = Add("a", CRect(0, 0, 50, 50));
    TaggedShape* b = Add("b", CRect(50, 0, 100, 50));
    Select({a, b});
    ASSERT_EQ(core.FindPrimarySelected(), nullptr);
    const BOOL bRecompute = TRUE;
    core.UpdateSelectionFrame(&bRecompute);
    EXPECT_NE(core.FindPrimarySelected(), nullptr);
    EXPECT_EQ(core.m_arMultiFrameHandles.GetSize(), 8);
}

// ---------------------------------------------------------------------------------------
// On a window: what the drags leave in the overlay.

class CanvasTransformPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        page->GetFormProperties()->m_bWithGrid = FALSE;
        frame = std::make_unique<CanvasFrame>(page.get(), 400, 300);
        View().m_bSnapToShapes = FALSE;
    }
    void TearDown() override
    {
        View().ReleaseMouseCapture();
        frame.reset();
    }
    PageView& View() { return frame->View(); }
    QImage Shown()
    {
        QImage image;
        View().GrabClient(image);
        return image.convertToFormat(QImage::Format_RGB32);
    }
    CPoint Device(CPoint pt)
    {
        View().LPtoDPPoints(&pt, 1);
        return pt;
    }
    void Press(int nMode, CPoint ptLogical, int nHandle, CFODrawShape* pShape)
    {
        CFOViewCore& core = View();
        core.m_nTrackMode = nMode;
        core.m_nTrackHandle = nHandle;
        core.m_pTrackShape = pShape;
        core.m_ptTrackStart = ptLogical;
        core.m_ptCreateAnchor = Device(ptLogical);
        core.m_ptMouseMove = core.m_ptCreateAnchor;
    }

    std::unique_ptr<CFODataModel> page = MakePage(300, 200);
    std::unique_ptr<CanvasFrame> frame;
};

TEST_F(CanvasTransformPixels, CancelTakesTheDragFeedbackOffTheScreen)
{
    auto* pShape = new TaggedShape("s", CRect(60, 60, 120, 100));
    page->AddShape(pShape);
    const struct {
        int nPressed;
        int nHandle;
        CPoint at;  // logical press
    } cases[] = {{8, 4, {120, 100}}, {33, 0, {0, 80}}, {35, 0, {90, 70}}, {44, 0, {70, 0}}, {114, 0, {80, 80}},
                 {145, 0, {90, 60}}, {122, 0, {80, 80}}, {137, 0, {90, 50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPressed);
        CFOViewCore& core = View();
        core.m_listSelected.RemoveAll();
        core.m_listSelected.AddTail(pShape);
        const QImage before = Shown();
        Press(c.nPressed, c.at, c.nHandle, pShape);
        core.OnMouseMove(0, core.m_ptCreateAnchor + CSize(15, 10));
        core.OnMouseMove(0, core.m_ptCreateAnchor + CSize(25, 18));
        EXPECT_NE(core.m_nTrackMode, c.nPressed);
        EXPECT_FALSE(Shown() == before) << "the drag shows its feedback";
        core.CancelTracking();
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_TRUE(Shown() == before);
    }
}

TEST_F(CanvasTransformPixels, ResizeGhostsStayInsideThePage)
{
    auto* pShape = new TaggedShape("s", CRect(200, 120, 280, 180));
    page->AddShape(pShape);
    CFOViewCore& core = View();
    core.m_listSelected.AddTail(pShape);
    const QImage before = Shown();
    Press(8, CPoint(280, 180), 4, pShape);
    core.OnMouseMove(0, Device(CPoint(380, 260)));
    ASSERT_EQ(core.m_nTrackMode, 9);
    const QImage after = Shown();
    CRect rcPage = core.GetModelPageRect();
    core.LPtoDPRect(&rcPage);
    int nInside = 0, nOutside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                ++(rcPage.PtInRect(CPoint(x, y)) ? nInside : nOutside);
    EXPECT_GT(nInside, 0);
    EXPECT_EQ(nOutside, 0);
}

}  // namespace

namespace {

// The non-black pixels of the window's XOR overlay in a row, between two columns.
int OverlayMarksInRow(CWnd& wnd, int y, int x0, int x1)
{
    HWND h = wnd.GetSafeHwnd();
    const QImage* pOverlay = CWnd::IsWindowHandle(h) ? h->overlay.GetImage() : nullptr;
    if (!pOverlay || y < 0 || y >= pOverlay->height())
        return 0;
    int n = 0;
    for (int x = std::max(0, x0); x <= std::min(x1, pOverlay->width() - 1); ++x)
        n += (pOverlay->pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    return n;
}

}  // namespace

// Releasing a drag takes its feedback off as cancelling does: the ghosts, and for the rotation
// by the handle also the mark of the turned handle.
TEST_F(CanvasTransformPixels, ReleaseTakesTheDragFeedbackOffTheScreen)
{
    auto* pShape = new TaggedShape("s", CRect(60, 60, 120, 100));
    page->AddShape(pShape);
    const struct {
        int nPressed;
        int nHandle;
        CPoint at;  // logical press
    } cases[] = {{8, 4, {120, 100}}, {114, 0, {80, 80}}, {137, 0, {90, 50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPressed);
        CFOViewCore& core = View();
        core.m_listSelected.RemoveAll();
        core.m_listSelected.AddTail(pShape);
        const QImage before = Shown();
        Press(c.nPressed, c.at, c.nHandle, pShape);
        core.OnMouseMove(0, core.m_ptCreateAnchor + CSize(15, 10));
        core.OnMouseMove(0, core.m_ptCreateAnchor + CSize(25, 18));
        EXPECT_FALSE(Shown() == before) << "the drag shows its feedback";
        core.OnLButtonUp(0, core.m_ptCreateAnchor + CSize(25, 18));
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(OverlayMarks(View()), 0);
        page->GetHistory().UndoAction();
    }
}

// A table edge is pressed a little off the edge it grabs, and the first move may come at the
// press point itself: that move draws no line, so the release of the drag that follows leaves
// the overlay empty.
TEST_F(CanvasTransformPixels, ATableEdgeMovedFirstOntoItsPressLeavesNoLine)
{
    CFOViewCore& core = View();
    for (const int nPressed : {145, 147}) {
        SCOPED_TRACE(nPressed);
        Press(nPressed, CPoint(90, 60), 0, nullptr);
        const CPoint edge = core.m_ptCreateAnchor;
        core.m_ptCreateAnchor = edge + CSize(2, 2);
        core.m_ptMouseMove = CPoint(1, 1);
        core.OnMouseMove(MK_LBUTTON, core.m_ptCreateAnchor);
        EXPECT_EQ(core.m_nTrackMode, nPressed);
        EXPECT_EQ(OverlayMarks(View()), 0) << "no line before the drag starts";
        core.OnMouseMove(MK_LBUTTON, edge + CSize(20, 15));
        core.OnMouseMove(MK_LBUTTON, edge + CSize(30, 25));
        EXPECT_EQ(core.m_nTrackMode, nPressed + 1);
        EXPECT_NE(OverlayMarks(View()), 0) << "the drag shows its line";
        core.OnLButtonUp(0, edge + CSize(30, 25));
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(OverlayMarks(View()), 0);
    }
}

// The outlines of a shear, distortion or bend go with their drag: the drag after one finds
// nothing of it to draw back, and its release leaves the overlay empty.
TEST_F(CanvasTransformPixels, ADragAfterAShearDistortionOrBendLeavesNothingBehind)
{
    auto* pShape = new TaggedShape("s", CRect(60, 60, 120, 100));
    page->AddShape(pShape);
    struct Drag {
        int nPressed;
        int nHandle;
        CPoint at;  // logical press
    };
    const Drag shear{12, 3, {120, 80}}, distort{14, 4, {120, 100}}, bend{16, 3, {120, 80}};
    const struct {
        const char* name;
        Drag first, second;
    } cases[] = {{"shear, distortion", shear, distort},
                 {"shear, bend", shear, bend},
                 {"distortion, distortion", distort, distort},
                 {"bend, distortion", bend, distort}};
    CFOViewCore& core = View();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Drag& d : {c.first, c.second}) {
            core.m_listSelected.RemoveAll();
            core.m_listSelected.AddTail(pShape);
            Press(d.nPressed, d.at, d.nHandle, pShape);
            core.OnMouseMove(0, core.m_ptCreateAnchor + CSize(15, 10));
            core.OnMouseMove(0, core.m_ptCreateAnchor + CSize(25, 18));
            EXPECT_NE(OverlayMarks(View()), 0) << "the drag shows its feedback";
            core.OnLButtonUp(0, core.m_ptCreateAnchor + CSize(25, 18));
            EXPECT_EQ(core.m_nTrackMode, 0);
            EXPECT_EQ(OverlayMarks(View()), 0);
        }
    }
}

// A shape dragged onto a sub-graph highlights it; the release that drops it there takes the
// highlight off with the ghosts.
TEST_F(CanvasTransformPixels, ADropIntoASubGraphTakesItsHighlightOffTheScreen)
{
    auto* pShape = new TaggedShape("s", CRect(20, 20, 60, 50));
    page->AddShape(pShape);
    auto* pSub = new CFOPSubGraphShape;
    pSub->Create(CRect(140, 60, 290, 190), CString());
    pSub->UpdateBounds();
    page->AddShape(pSub);
    CFOViewCore& core = View();
    core.OnMouseMove(0, Device(CPoint(40, 35)));
    core.OnLButtonDown(MK_LBUTTON, Device(CPoint(40, 35)));
    core.OnMouseMove(MK_LBUTTON, Device(CPoint(45, 40)));
    core.OnMouseMove(MK_LBUTTON, Device(CPoint(200, 120)));
    ASSERT_TRUE(core.m_bContainerMarkShown);
    core.OnLButtonUp(0, Device(CPoint(200, 120)));
    EXPECT_TRUE(pSub->ContainsChild(pShape));
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_FALSE(core.m_bContainerMarkShown);
    EXPECT_EQ(OverlayMarks(View()), 0);
}

// A band dragged to the edge scrolls the canvas: the band is taken off where it was and drawn
// again from its start point's new place.
TEST(CanvasAutoScroll, TheBandFollowsItsStartPointWhenTheCanvasScrolls)
{
    std::unique_ptr<CFODataModel> page = MakePage(3000, 3000);
    page->GetFormProperties()->m_bWithGrid = FALSE;
    CanvasFrame frame(page.get(), 400, 300);
    PageView& view = frame.View();
    CRect client;
    view.GetClientRect(&client);
    const CPoint start(client.left + 120, client.top + 120);
    view.m_nTrackMode = 2;
    view.m_ptCreateAnchor = start;
    CPoint startLogical = start;
    view.DPtoLPPoint(&startLogical);
    view.m_ptTrackStart = startLogical;
    const CPoint end(client.left + 250, client.bottom - 5);
    view.DrawSelectRubberBand(end);
    ASSERT_GT(OverlayMarksInRow(view, start.y, start.x, end.x), 0);
    view.m_ptLastMouse = end;
    const CPoint scrollBefore = view.GetScrollPosition();
    view.CFOViewCore::OnTimer(9092);
    ASSERT_NE(view.GetScrollPosition(), scrollBefore) << "the step scrolled";
    CPoint moved = startLogical;
    view.LPtoDPPoint(&moved);
    ASSERT_NE(moved.y, start.y);
    EXPECT_EQ(view.m_ptCreateAnchor, moved);
    // The old top edge is gone, the new one is drawn.
    EXPECT_EQ(OverlayMarksInRow(view, start.y, start.x + 2, end.x - 2), 0);
    EXPECT_GT(OverlayMarksInRow(view, moved.y, moved.x + 2, end.x - 2), 0);
    view.DrawSelectRubberBand(view.m_ptLastFeedback);
    view.m_nTrackMode = 0;
}

namespace {

// The non-black pixels of the window's XOR overlay inside the rectangle (all of it when empty).
int OverlayMarksIn(CWnd& wnd, CRect rc = CRect())
{
    HWND h = wnd.GetSafeHwnd();
    const QImage* pOverlay = CWnd::IsWindowHandle(h) ? h->overlay.GetImage() : nullptr;
    if (!pOverlay)
        return 0;
    if (rc.IsRectEmpty())
        rc = CRect(0, 0, pOverlay->width(), pOverlay->height());
    int n = 0;
    for (int y = std::max(0, static_cast<int>(rc.top)); y < std::min(static_cast<int>(rc.bottom), pOverlay->height()); ++y)
        n += OverlayMarksInRow(wnd, y, rc.left, rc.right - 1);
    return n;
}

}  // namespace

// A move or a resize dragged to the bottom edge scrolls the canvas: the frame drawn in page
// units stands where the shape would now go, nothing of it stays at its old place, and the
// release leaves the overlay clean and the shape where the frame was.
TEST(CanvasAutoScroll, MoveAndResizeFramesFollowTheScrolledPage)
{
    for (const bool bResize : {false, true}) {
        SCOPED_TRACE(bResize ? "resize" : "move");
        std::unique_ptr<CFODataModel> page = MakePage(3000, 3000);
        page->GetFormProperties()->m_bWithGrid = FALSE;
        auto* pShape = new CFORectShape;
        pShape->Create(CRect(100, 100, 180, 160));
        // Resized by its plain corner handle.
        pShape->SetFrameHandles(FALSE);
        page->AddShape(pShape);
        CanvasFrame frame(page.get(), 400, 300);
        PageView& view = frame.View();
        view.m_bSnapToShapes = FALSE;
        view.AddToSelection(pShape);
        {
            // The handles the press tests are those drawn last.
            CImageDC image(400, 300);
            view.PrepareDC(&image, TRUE);
            view.DrawSelectionFeedback(&image, CRect(0, 0, 3000, 3000));
        }
        CPoint press = bResize ? CPoint(180, 160) : CPoint(140, 130);
        view.LPtoDPPoint(&press);
        view.CFOViewCore::OnLButtonDown(0, press);
        CRect client;
        view.GetClientRect(&client);
        const CPoint drag(press.x + 40, client.bottom - 6);
        view.CFOViewCore::OnMouseMove(0, press + CSize(3, 3));
        view.CFOViewCore::OnMouseMove(0, drag);
        ASSERT_EQ(view.m_nTrackMode, bResize ? 9 : 115);
        ASSERT_GT(OverlayMarksIn(view), 0);
        const CPoint scrollBefore = view.GetScrollPosition();
        view.m_ptLastMouse = drag;
        view.CFOViewCore::OnTimer(9092);
        ASSERT_NE(view.GetScrollPosition(), scrollBefore) << "the step scrolled";
        // Where the shape would go, in window pixels of the scrolled page.
        CPoint lp = drag;
        view.DPtoLPPoint(&lp);
        CRect expected(100, 100, 180, 160);
        if (bResize) {
            expected.right = lp.x;
            expected.bottom = lp.y;
        } else {
            expected.OffsetRect(lp.x - 140, lp.y - 130);
        }
        CRect device = expected;
        view.LPtoDPRect(&device);
        device.NormalizeRect();
        CRect inner = device;
        inner.DeflateRect(3, 3);
        EXPECT_GT(OverlayMarksIn(view, CRect(inner.left, inner.top, inner.right, inner.top + 1)), 0);
        EXPECT_GT(OverlayMarksIn(view, CRect(inner.left, device.top - 1, inner.right, device.top + 2)), 0);
        // Nothing above the frame: the old place is clean.
        EXPECT_EQ(OverlayMarksIn(view, CRect(0, 0, client.right, device.top - 3)), 0);
        view.CFOViewCore::OnLButtonUp(0, drag);
        EXPECT_EQ(view.m_nTrackMode, 0);
        EXPECT_EQ(OverlayMarksIn(view), 0) << "the release leaves nothing on the overlay";
        CRect moved = pShape->GetBoundRect();
        moved.NormalizeRect();
        EXPECT_LE(std::abs(moved.top - expected.top), 1);
        EXPECT_LE(std::abs(moved.bottom - expected.bottom), 1);
    }
}

// The mark of a snapped point: blue pixels about the point once drawn, the window as before
// when drawn again.
TEST(CanvasSnapMark, TheMarkShowsAndADrawingAgainTakesItOff)
{
    std::unique_ptr<CFODataModel> page = MakePage(600, 400);
    page->GetFormProperties()->m_bWithGrid = FALSE;
    CanvasFrame frame(page.get(), 400, 300);
    PageView& view = frame.View();
    QImage before;
    view.GrabClient(before);
    before = before.convertToFormat(QImage::Format_RGB32);
    const CPoint at(120, 90);
    view.DrawGuideFeedback(at);
    CPoint device = at;
    view.LPtoDPPoint(&device);
    QImage shown;
    view.GrabClient(shown);
    shown = shown.convertToFormat(QImage::Format_RGB32);
    int nChanged = 0;
    for (int y = device.y - 9; y <= device.y + 9; ++y)
        for (int x = device.x - 9; x <= device.x + 9; ++x)
            nChanged += shown.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    EXPECT_GT(nChanged, 20);
    view.DrawGuideFeedback(at);
    QImage after;
    view.GrabClient(after);
    EXPECT_TRUE(after.convertToFormat(QImage::Format_RGB32) == before);
}

// The overlay's marks inside a rectangle of the window.
int OverlayMarks(PageView& view, const CRect& rc)
{
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        n += OverlayMarksInRow(view, y, rc.left, rc.right);
    return n;
}

CPoint DevicePoint(PageView& view, CPoint pt)
{
    view.LPtoDPPoint(&pt);
    return pt;
}

// A shape moved or resized to the edge scrolls the canvas: its ghosts go with the canvas, and
// cancelling the drag leaves nothing in the overlay.
TEST(CanvasAutoScroll, DraggedGhostsLeaveNothingBehindWhenTheCanvasScrolls)
{
    const struct {
        const char* name;
        int nPressed, nHandle;
        CPoint press;  // logical
    } cases[] = {{"move", 114, 0, {90, 80}}, {"resize", 8, 4, {120, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CFODataModel> page = MakePage(3000, 3000);
        page->GetFormProperties()->m_bWithGrid = FALSE;
        CanvasFrame frame(page.get(), 400, 300);
        PageView& view = frame.View();
        view.m_bSnapToShapes = FALSE;
        auto* pShape = new TaggedShape("s", CRect(60, 60, 120, 100));
        page->AddShape(pShape);
        view.m_listSelected.AddTail(pShape);
        CRect client;
        view.GetClientRect(&client);
        auto marks = [&] { return OverlayMarks(view, client); };
        CPoint pressDevice = c.press;
        view.LPtoDPPoint(&pressDevice);
        view.m_nTrackMode = c.nPressed;
        view.m_nTrackHandle = c.nHandle;
        view.m_pTrackShape = pShape;
        view.m_ptTrackStart = c.press;
        view.m_ptCreateAnchor = pressDevice;
        view.m_ptMouseMove = pressDevice;
        const CPoint end(client.left + 250, client.bottom - 5);
        view.CFOViewCore::OnMouseMove(0, pressDevice + CSize(15, 10));
        view.CFOViewCore::OnMouseMove(0, end);
        ASSERT_NE(view.m_nTrackMode, c.nPressed);
        ASSERT_GT(marks(), 0) << "the ghost is shown";
        view.m_ptLastMouse = end;
        const CPoint scrollBefore = view.GetScrollPosition();
        view.CFOViewCore::OnTimer(9092);
        ASSERT_NE(view.GetScrollPosition(), scrollBefore) << "the step scrolled";
        EXPECT_GT(marks(), 0) << "the ghost is shown again";
        view.CancelTracking();
        EXPECT_EQ(marks(), 0);
        view.ReleaseMouseCapture();
    }
}

// The figure of a drawing tool with clicked points (logical units) goes with the canvas too.
TEST(CanvasAutoScroll, AClickedToolFigureLeavesNothingBehindWhenTheCanvasScrolls)
{
    std::unique_ptr<CFODataModel> page = MakePage(3000, 3000);
    page->GetFormProperties()->m_bWithGrid = FALSE;
    CanvasFrame frame(page.get(), 400, 300);
    PageView& view = frame.View();
    view.m_bSnapToShapes = FALSE;
    CRect client;
    view.GetClientRect(&client);
    auto marks = [&] { return OverlayMarks(view, client); };
    view.m_nDrawShapeType = 26;
    view.m_nTrackMode = 96;
    for (CPoint p : {CPoint(60, 60), CPoint(160, 90)})
        view.m_arClickPoints.Add(p);
    CPoint first(60, 60);
    view.LPtoDPPoint(&first);
    view.m_ptCreateAnchor = first;
    view.m_ptTrackStart = CPoint(60, 60);
    const CPoint end(client.left + 250, client.bottom - 5);
    view.DrawPolylineFeedback(end);
    ASSERT_GT(marks(), 0);
    view.m_ptLastMouse = end;
    const CPoint scrollBefore = view.GetScrollPosition();
    view.CFOViewCore::OnTimer(9092);
    ASSERT_NE(view.GetScrollPosition(), scrollBefore) << "the step scrolled";
    EXPECT_GT(marks(), 0) << "the figure is shown again";
    view.CancelTracking();
    EXPECT_EQ(marks(), 0);
}

// A link drawn from one free point to another: once it is made, or the drawing is cancelled,
// its rubber band is gone.
TEST(CanvasLinkFeedback, AFinishedOrCancelledLinkLeavesNoRubberBand)
{
    for (const bool bCancel : {false, true}) {
        SCOPED_TRACE(bCancel ? "cancelled" : "finished");
        std::unique_ptr<CFODataModel> page = MakePage(600, 400);
        page->GetFormProperties()->m_bWithGrid = FALSE;
        CanvasFrame frame(page.get(), 400, 300);
        PageView& view = frame.View();
        view.m_bSnapToShapes = FALSE;
        CRect client;
        view.GetClientRect(&client);
        auto marks = [&] { return OverlayMarks(view, client); };
        auto device = [&](CPoint pt) { return DevicePoint(view, pt); };
        ASSERT_TRUE(view.OnLinkToolCommand(41155));
        const int nShapes = page->GetShapeCount();
        view.CFOViewCore::OnMouseMove(0, device(CPoint(50, 50)));
        view.CFOViewCore::OnLButtonDown(MK_LBUTTON, device(CPoint(50, 50)));
        view.CFOViewCore::OnMouseMove(MK_LBUTTON, device(CPoint(120, 90)));
        view.CFOViewCore::OnMouseMove(MK_LBUTTON, device(CPoint(200, 150)));
        EXPECT_GT(marks(), 0) << "the rubber band is shown";
        if (bCancel) {
            view.CancelTracking();
            EXPECT_EQ(page->GetShapeCount(), nShapes);
        } else {
            view.CFOViewCore::OnLButtonUp(0, device(CPoint(200, 150)));
            EXPECT_EQ(page->GetShapeCount(), nShapes + 1) << "the link is made";
        }
        EXPECT_EQ(marks(), 0);
        view.ReleaseMouseCapture();
    }
}

// A curve drawn click by click and ended by a double click leaves nothing in the overlay: the
// chain made whole at the third click is also what the next drawing takes off.
TEST(CanvasToolFeedback, ClickedCurvesLeaveNothingBehind)
{
    // polyline, Bezier line, closed Bezier, spline line, closed spline line
    for (const UINT nTool : {41083u, 41086u, 41093u, 41288u, 41334u}) {
        SCOPED_TRACE(nTool);
        std::unique_ptr<CFODataModel> page = MakePage(600, 400);
        page->GetFormProperties()->m_bWithGrid = FALSE;
        CanvasFrame frame(page.get(), 400, 300);
        PageView& view = frame.View();
        view.m_bSnapToShapes = FALSE;
        CRect client;
        view.GetClientRect(&client);
        auto marks = [&] { return OverlayMarks(view, client); };
        auto device = [&](CPoint pt) { return DevicePoint(view, pt); };
        ASSERT_TRUE(view.OnToolCommand(nTool));
        const int nShapes = page->GetShapeCount();
        const CPoint pts[] = {{50, 50}, {150, 80}, {200, 180}};
        for (int i = 0; i < 3; ++i) {
            view.CFOViewCore::OnMouseMove(0, device(pts[i]));
            view.CFOViewCore::OnLButtonDown(MK_LBUTTON, device(pts[i]));
            view.CFOViewCore::OnLButtonUp(0, device(pts[i]));
            if (i < 2)
                view.CFOViewCore::OnMouseMove(0, device(pts[i] + CSize(20, 30)));
        }
        EXPECT_GT(marks(), 0) << "the figure is shown";
        view.CFOViewCore::OnLButtonDblClk(MK_LBUTTON, device(pts[2]));
        view.CFOViewCore::OnLButtonUp(0, device(pts[2]));
        EXPECT_EQ(view.m_nTrackMode, 0);
        EXPECT_EQ(page->GetShapeCount(), nShapes + 1);
        EXPECT_EQ(marks(), 0);
        view.ReleaseMouseCapture();
    }
}

// A link end dragged onto another port marks that port; releasing the end there, or cancelling
// the drag, takes the mark off again.
TEST(CanvasLinkFeedback, TheMarkOfThePortUnderADraggedEndGoesWithTheDrag)
{
    for (const bool bCancel : {false, true}) {
        SCOPED_TRACE(bCancel ? "cancelled" : "released");
        std::unique_ptr<CFODataModel> page = MakePage(600, 400);
        page->GetFormProperties()->m_bWithGrid = FALSE;
        CanvasFrame frame(page.get(), 400, 300);
        PageView& view = frame.View();
        view.m_bSnapToShapes = FALSE;
        CRect client;
        view.GetClientRect(&client);
        auto marks = [&] { return OverlayMarks(view, client); };
        auto device = [&](CPoint pt) { return DevicePoint(view, pt); };
        auto owner = [&](const CRect& rc) {
            auto* p = new CFODrawPortsShape;
            FOPPointList points;
            points.Add(rc.TopLeft());
            points.Add(CPoint(rc.right, rc.top));
            points.Add(rc.BottomRight());
            points.Add(CPoint(rc.left, rc.bottom));
            p->CreateFromPoints(points);
            p->UpdateBounds();
            page->AddShape(p);
            return p;
        };
        auto port = [&](CFODrawPortsShape* pOwner, CPoint pt) {
            auto* pPort = new CFOPortShape;
            pPort->Init(pt.x, pt.y, pOwner);
            pOwner->AddPort(pPort);
            return pPort;
        };
        CFOPortShape* a = port(owner(CRect(40, 40, 80, 80)), CPoint(80, 60));
        CFOPortShape* b = port(owner(CRect(200, 40, 240, 80)), CPoint(200, 60));
        CFOPortShape* c = port(owner(CRect(200, 200, 240, 240)), CPoint(200, 220));
        auto* pLink = new CFOLinkShape;
        const POINT raw[2] = {a->GetPortPoint(), b->GetPortPoint()};
        pLink->SetPointsAndPorts(raw, 2, nullptr, nullptr);
        page->AddShape(pLink);
        pLink->SetStartPort(a);
        a->AddLink(pLink);
        pLink->SetEndPort(b);
        b->AddLink(pLink);
        pLink->RecalcRoute();
        pLink->UpdateBounds();
        view.SelectShapeAlone(pLink);
        const int nBefore = marks();
        const CPoint end = pLink->GetPoint(pLink->GetPointCount() - 1);
        view.CFOViewCore::OnMouseMove(0, device(end));
        view.CFOViewCore::OnLButtonDown(MK_LBUTTON, device(end));
        view.CFOViewCore::OnMouseMove(MK_LBUTTON, device(end + CSize(0, 40)));
        view.CFOViewCore::OnMouseMove(MK_LBUTTON, device(CPoint(201, 219)));
        ASSERT_EQ(view.m_pHoverPort, c);
        if (bCancel) {
            view.CancelTracking();
            EXPECT_EQ(pLink->GetEndPort(), b);
        } else {
            view.CFOViewCore::OnLButtonUp(0, device(CPoint(201, 219)));
            EXPECT_EQ(pLink->GetEndPort(), c);
        }
        EXPECT_EQ(marks(), nBefore);
        view.ReleaseMouseCapture();
    }
}

// The free-mirror line dragged by an end or by its middle: the moved picture follows the mouse
// and goes when the drag is released or cancelled.
TEST(CanvasMirrorFeedback, DraggingTheMirrorLineLeavesNothingBehind)
{
    const struct {
        const char* name;
        int nGrip;  // 0 the first end, 1 the second, 2 the middle
        bool bCancel;
    } cases[] = {{"first end", 0, false}, {"second end", 1, false}, {"middle", 2, false}, {"middle, cancelled", 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CFODataModel> page = MakePage(600, 400);
        page->GetFormProperties()->m_bWithGrid = FALSE;
        CanvasFrame frame(page.get(), 400, 300);
        PageView& view = frame.View();
        view.m_bSnapToShapes = FALSE;
        CRect client;
        view.GetClientRect(&client);
        auto marks = [&] { return OverlayMarks(view, client); };
        auto device = [&](CPoint pt) { return DevicePoint(view, pt); };
        auto* pShape = new TaggedShape("s", CRect(100, 100, 200, 160));
        page->AddShape(pShape);
        view.SelectShapeAlone(pShape);
        ASSERT_TRUE(view.OnHandleModeCommand(41192));
        CPoint p1, p2;
        ASSERT_TRUE(view.GetTrackLinePoints(&p1, &p2));
        const int nBefore = marks();
        const CPoint at = c.nGrip == 0 ? p1 : c.nGrip == 1 ? p2 : CPoint((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
        view.CFOViewCore::OnMouseMove(0, device(at));
        view.CFOViewCore::OnLButtonDown(MK_LBUTTON, device(at));
        view.CFOViewCore::OnMouseMove(MK_LBUTTON, device(at + CSize(10, 5)));
        view.CFOViewCore::OnMouseMove(MK_LBUTTON, device(at + CSize(30, 15)));
        view.CFOViewCore::OnMouseMove(MK_LBUTTON, device(at + CSize(30, 15)));  // no move: no change
        EXPECT_GT(marks(), nBefore) << "the moved line is shown";
        if (c.bCancel)
            view.CancelTracking();
        else
            view.CFOViewCore::OnLButtonUp(0, device(at + CSize(30, 15)));
        EXPECT_EQ(marks(), nBefore);
        CPoint q1, q2;
        ASSERT_TRUE(view.GetTrackLinePoints(&q1, &q2));
        if (c.bCancel)
            EXPECT_EQ(q1, p1);
        else
            EXPECT_NE(c.nGrip == 1 ? q2 : q1, c.nGrip == 1 ? p2 : p1) << "the line moved";
        view.ReleaseMouseCapture();
    }
}

namespace {

// A core whose side of the mirror line is set by the test, and that counts the erasing of the
// mirror ghosts (each redraw erases first).
class MirrorSideCore : public RecordingCore {
public:
    BOOL IsWithinHalfTurn(const POINT*, const POINT*) override { return bSide; }
    void EndMirrorFeedback(CDC* pDC) override
    {
        ++nRedraws;
        RecordingCore::EndMirrorFeedback(pDC);
    }
    BOOL bSide = FALSE;
    int nRedraws = 0;
};

}  // namespace

// A mirror drag redraws its ghosts only on a move whose crossing flag (the side differs from the
// side the drag began on) differs from the flag drawn last; a redraw forgets the starting side.
TEST(CanvasMirrorFeedback, GhostsAreRedrawnOnlyWhenTheCrossingFlagChanges)
{
    CFODataModel page;
    page.SetCanvasSize(CRect(0, 0, 1000, 1000));
    MirrorSideCore core;
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"mirror", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    LayOut(core, &page, 400, 300);
    core.SetCanvasWnd(&wnd);
    const struct {
        BOOL bStartSide, bFlagDrawn, bSide;
        bool bRedraw;
        BOOL bFlagAfter, bStartSideAfter;
    } cases[] = {
        {FALSE, FALSE, FALSE, false, FALSE, FALSE}, {FALSE, FALSE, TRUE, true, TRUE, FALSE},
        {TRUE, FALSE, TRUE, false, FALSE, TRUE},    {TRUE, FALSE, FALSE, true, TRUE, FALSE},
        {FALSE, TRUE, TRUE, false, TRUE, FALSE},    {FALSE, TRUE, FALSE, true, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bStartSide << c.bFlagDrawn << c.bSide);
        core.m_bMirrorSide = c.bStartSide;
        core.m_bMirrorFeedbackSide = c.bFlagDrawn;
        core.bSide = c.bSide;
        core.nRedraws = 0;
        const CPoint pt(50, 50);
        core.TrackMirror(&pt, 0);
        EXPECT_EQ(core.nRedraws, c.bRedraw ? 1 : 0);
        EXPECT_EQ(core.m_bMirrorFeedbackSide, c.bFlagAfter);
        EXPECT_EQ(core.m_bMirrorSide, c.bStartSideAfter);
    }
    core.SetCanvasWnd(nullptr);
}
