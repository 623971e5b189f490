// The mouse move in the drags of what already exists: the selection moved, resized, mirrored,
// rotated, sheared, distorted or bent; one shape's anchors, handles, points and link ends; the
// page border, guide lines, the mirror axis and the edges and cells of a table. The first move
// builds the tracked list and the ghosts and switches to the dragging mode; each move then
// draws the drag's feedback.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"
#include "feedback/fotrackguide_p.h"

#include "dc.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/fopsimplepolygon.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/foportlinks.h"
#include "links/folinkshape.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/foshapehandle.h"

namespace {

constexpr int kTtmArrow = 32512;

bool TtmIsLink(CFODrawShape* pShape) { return FOAsLink(pShape) != nullptr; }

// The tracked shape's bounds, or the selection's, normalised.
CRect TtmTrackRect(CFOViewCore& core)
{
    // The tracked shape takes precedence; the selection's rectangle is taken when m_pTrackShape is
    // null.
    CRect r;
    if (core.m_pTrackShape)
        r = core.m_pTrackShape->GetBoundRect();
    else
        core.GetSelectionRect(&r);
    // Normalising gives left <= right and top <= bottom, so that handle points and the size taken
    // from this rectangle do not depend on the direction a shape was drawn in.
    r.NormalizeRect();
    return r;
}

void TtmAddUnique(CFOCompList* pList, CFODrawShape* pShape)
{
    // Null is ignored and a shape already listed is not added again. Two selected labels of one
    // parent both ask for that parent, which must stand in the list once.
    if (pShape && !pList->Find(pShape))
        pList->AddTail(pShape);
}

BOOL TtmFreeToMove(CFODrawShape* pShape) { return !pShape->IsLocked() && !pShape->IsMoveProtect(); }

// The guide-line feedback of a guide mode (pressed or dragging).
void TtmDrawGuide(CFOViewCore& core, int nMode, const CPoint& ptDevice)
{
    // The modes come in pairs, the pressed one and the dragging one after it, because the first
    // move calls this with the old mode and the later steps with the new one. Modes 35 and 36
    // reach the default.
    switch (nMode) {
    case 27:
    case 28: core.DrawHorzLineFeedback(ptDevice); break;
    case 30:
    case 31: core.DrawVertLineFeedback(ptDevice); break;
    case 33:
    case 34: core.DrawHorzGuideFeedback(ptDevice); break;
    case 44:
    case 45: core.DrawVertGuideFeedback(ptDevice); break;
    default: core.DrawPointGuideFeedback(ptDevice); break;
    }
}

// The table-edge line: vertical for a column (145, 146), horizontal for a row.
void TtmDrawEdge(CFOViewCore& core, int nMode, const CPoint& ptDevice)
{
    // Modes 147 and 148 take the other branch. Both modes of a pair must give the same kind of
    // line, since the first move draws with 145 and the following step with 146.
    if (nMode == 145 || nMode == 146)
        core.DrawVertLineFeedback(ptDevice);
    else
        core.DrawHorzLineFeedback(ptDevice);
}

}  // namespace

// Adds the shapes that a move drag carries to the list. A selected label normally gives way to its
// parent; with Ctrl held it is taken itself. The list is not emptied here, so TtmStartGhosts
// clears it before the call.
void CFOViewCore::CollectMoveList(CFOCompList* pList, UINT nFlags)
{
    if (!pList)
        return;
    const bool bCtrl = (nFlags & MK_CONTROL) != 0;
    for (CFODrawShape* s : FOShapesOf(&m_listSelected)) {
        const bool bLabel = FOIsKindOfClassName(s, "CFOStaticShape") != FALSE;
        // The parent is looked up for labels alone. For other shapes p stays null, which the end
        // of the loop relies on.
        CFODrawShape* p = bLabel ? s->GetParentShape() : nullptr;
        if (bLabel && !bCtrl) {
            if (!p) {
                // A label without a parent stands for itself and has to pass the lock and
                // protection test on its own.
                if (TtmFreeToMove(s))
                    TtmAddUnique(pList, s);
            } else if (pList->Find(p)) {
                // The parent was collected earlier in the loop, so the label is not tracked beside
                // it.
                continue;
            } else if (dynamic_cast<CFOCompositeShape*>(p)) {
                // A free label of a composite moves alone; a held one moves the composite.
                if (TtmFreeToMove(s))
                    TtmAddUnique(pList, s);
                else if (TtmFreeToMove(p))
                    TtmAddUnique(pList, p);
            } else if (TtmFreeToMove(p)) {
                // With a parent that is no composite, the parent is moved in place of the label,
                // and it is the parent's lock and move protection that count.
                TtmAddUnique(pList, p);
            }
            continue;
        }
        if (!TtmFreeToMove(s))
            continue;
        // Reached with a parent only for a label while Ctrl is held. A parent collected earlier is
        // taken out so that the label moves alone. Example: with parent A selected before its
        // label L, Ctrl leaves L in the list, while without Ctrl the list holds A.
        if (p) {
            if (CFOCompList::POSITION pos = pList->Find(p))
                pList->RemoveAt(pos);
        }
        TtmAddUnique(pList, s);
    }
}

void CFOViewCore::CollectPathPolygons(FOPSimpleCompositePolygon& polygons)
{
    // The old outlines are dropped first, so a selection without path shapes leaves the collection
    // empty instead of holding those of the previous drag.
    polygons.Clear();
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected)) {
        if (!IsPathShape(pShape))
            continue;
        FOPSimpleCompositePolygon outline;
        pShape->GetOutlinePolygon(outline);
        polygons.InsertAll(outline);
    }
}

// ---------------------------------------------------------------------------------------
// Start operations of the resize, link-end, point and first-anchor drags

BOOL CFOViewCore::BeginSelectionResize(const CPoint& ptDevice, UINT nFlags)
{
    // Both points are in device units. FALSE makes the caller end the move with the mode still 8,
    // so a later move can try the start again.
    if (ptDevice == m_ptCreateAnchor)
        return FALSE;
    CaptureMouse();
    CRect r = TtmTrackRect(*this);
    // m_ptTrackStart becomes the logical position of the grabbed handle on the rectangle and is
    // then held to the page if the page limit is on.
    GetRectPointByIndex(&m_ptTrackStart, &r, m_nTrackHandle);
    ClampPointsToPageIfLimited(0, &m_ptTrackStart, 1);
    // The press is stored in device units but the page limit works on logical ones, so it is
    // converted, clamped and converted back. Handle and press are clamped alike, which keeps both
    // ends of the drag under the same limit.
    POINT press = m_ptCreateAnchor;
    DPtoLPPoints(&press, 1);
    ClampPointsToPageIfLimited(0, &press, 1);
    LPtoDPPoints(&press, 1);
    m_ptCreateAnchor = press;

    // Links are sorted out of the resizable shapes. If nothing else was selected the tracked list
    // is empty and no ghosts are built.
    CFOCompList list;
    CollectResizableSelection(&list);
    m_listTrackShapes.RemoveAll();
    for (CFODrawShape* pShape : FOShapesOf(&list))
        if (!TtmIsLink(pShape))
            m_listTrackShapes.AddTail(pShape);
    if (m_listTrackShapes.IsEmpty()) {
        SetStandardCursor(kTtmArrow);
        return FALSE;
    }
    // The actors are built from m_listTrackShapes, so the list must be complete before this call.
    PrepareActors(&m_listTrackShapes);
    r = TtmTrackRect(*this);
    // The factors are taken over the rectangle the ghosts scale in, so that shapes keeping their
    // size do not slow the grabbed side down.
    m_sizeTrack = FOResizeTrackRect(*this).Size();
    m_nTrackKind = 8;
    m_ptLastTrack = ptDevice;
    // Offset 0 and factors 1.0 describe a drag that has not changed anything yet; the first step
    // starts from them.
    m_sizeTrackOffset = CSize(0, 0);
    m_dTrackScaleX = m_dTrackScaleY = 1.0;
    m_actors.InitTracking();
    m_actors.ResetOutline();
    {
        // The overlay DC lives in its own block and is gone before TrackResizeHandle runs its
        // first step at the end of this method.
        FOOverlayDC dc(this, TRUE);
        const CRect rcPage = GetModelPageRect();
        dc.Get()->IntersectClipRect(&rcPage);
        const CPoint c = r.CenterPoint();
        // Scaling by 1.0 about the centre with offset 0 puts the first ghosts exactly over their
        // shapes.
        m_actors.TrackScale(dc.Get(), c.x, c.y, CPoint(0, 0), 1.0, 1.0, TRUE);
    }
    // The bounds of the ghosts are read after they have been tracked, and converted to device
    // units for the ruler marker.
    CRect b;
    m_actors.GetBoundRect(b);
    LPtoDPRect(&b);
    b.NormalizeRect();
    UpdateRulerRectMarker(b);
    SetCanvasCursor(28251);
    // The mode changes from 8 to 9 before the first step, which runs here with the same pointer
    // position. The dispatcher therefore returns right after this method and does not run the step
    // a second time.
    m_nTrackMode = 9;
    TrackResizeHandle(&ptDevice, nFlags);
    return TRUE;
}

namespace {

// The common start of the drags of one shape: the capture, the shape alone as the tracked list
// with its actor, the size at the start (not for the anchor) and the offset 0. FALSE when the
// mouse has not moved from the press or nothing is tracked.
BOOL TtmBeginOneShape(CFOViewCore& core, const CPoint& ptDevice, bool bTakeSize)
{
    // The null test has to come before the shape is put into the list and asked for its bounds
    // below. Nothing has been changed when FALSE is returned here.
    if (ptDevice == core.m_ptCreateAnchor || !core.m_pTrackShape)
        return FALSE;
    core.CaptureMouse();
    core.m_listTrackShapes.RemoveAll();
    core.m_listTrackShapes.AddTail(core.m_pTrackShape);
    core.PrepareActors(&core.m_listTrackShapes);
    core.m_actors.InitTracking();
    core.m_actors.ResetOutline();
    // Without bTakeSize the previous m_sizeTrack stays as it was.
    if (bTakeSize)
        core.m_sizeTrack = core.m_pTrackShape->GetBoundRect().Size();
    core.m_ptLastTrack = ptDevice;
    core.m_sizeTrackOffset = CSize(0, 0);
    return TRUE;
}

// The position of the tracked vertex handle; m_ptTrackStart when the index names none.
CPoint TtmVertexHandlePoint(CFOViewCore& core)
{
    // The handles are collected afresh, so the index refers to the shape as it is now. With three
    // handles the indexes 0 to 2 are accepted; -1 or 3 gives the point already stored.
    CFOShapeHandleList handles;
    core.m_pTrackShape->AddVertexHandles(&handles);
    const int i = core.m_nTrackHandle;
    if (i < 0 || i >= handles.GetHandleCount() || !handles.GetHandle(i))
        return core.m_ptTrackStart;
    return handles.GetHandle(i)->GetPoint();
}

// The first ghost of a vertex or link-end drag, at offset 0.
void TtmFirstVertexGhost(CFOViewCore& core)
{
    // A link gets its own ghost call, which also needs the start point. Callers therefore set
    // m_ptTrackStart before they call this.
    FOOverlayDC dc(&core, TRUE);
    if (dynamic_cast<CFOLinkShape*>(core.m_pTrackShape))
        core.m_actors.DragLinkPoint(dc.Get(), CPoint(0, 0), core.m_nTrackHandle, core.m_ptTrackStart, CPoint(0, 0));
    else
        core.m_actors.DragVertex(dc.Get(), 0, core.m_nTrackHandle, CPoint(0, 0), 0);
}

}  // namespace

BOOL CFOViewCore::BeginTrackLinkEnd(const CPoint& ptDevice, UINT nFlags)
{
    // The dragged end's port, and the port that stays at the other end.
    if (FOLinkOps* pLink = FOAsLink(m_pTrackShape)) {
        // Handle 0 is the start of the link and any other index is taken as its end. The port of
        // the dragged end goes to m_pTrackPort, and the port of the resting end to the member for
        // its side. Dragging handle 0 thus stores the end port in m_pLinkEndPort.
        if (m_nTrackHandle != 0) {
            m_pTrackPort = pLink->GetEndPort();
            m_pLinkStartPort = pLink->GetStartPort();
        } else {
            m_pTrackPort = pLink->GetStartPort();
            m_pLinkEndPort = pLink->GetEndPort();
        }
    }
    if (!TtmBeginOneShape(*this, ptDevice, true))
        return FALSE;
    // The start point must be known before the ghost is drawn, because for a link it is handed on
    // to the ghost.
    m_ptTrackStart = TtmVertexHandlePoint(*this);
    TtmFirstVertexGhost(*this);
    m_nTrackMode = 113;
    SetCanvasCursor(28251);
    TrackLinkEnd(nFlags, ptDevice);
    return TRUE;
}

// Starts the drag of one vertex, turning mode 116 into 117. It shares the capture, list and first
// ghost with the link-end start but leaves the port members alone.
BOOL CFOViewCore::BeginTrackShape(const CPoint& ptDevice, UINT nFlags)
{
    if (!TtmBeginOneShape(*this, ptDevice, true))
        return FALSE;
    m_ptTrackStart = TtmVertexHandlePoint(*this);
    TtmFirstVertexGhost(*this);
    m_nTrackMode = 117;
    SetCanvasCursor(28251);
    TrackVertexMove(nFlags, ptDevice);
    return TRUE;
}

// Starts the drag of a turn-corner segment, turning mode 118 into 119. m_nTrackHandle serves twice
// here: as a vertex index for the start point and as the segment index for the ghost.
BOOL CFOViewCore::BeginTrackShapeAt(const CPoint& ptDevice, UINT nFlags)
{
    if (!TtmBeginOneShape(*this, ptDevice, true))
        return FALSE;
    m_ptTrackStart = TtmVertexHandlePoint(*this);
    {
        FOOverlayDC dc(this, TRUE);
        m_actors.MoveTurnCornerSegment(dc.Get(), m_nTrackHandle, CPoint(0, 0));
    }
    m_nTrackMode = 119;
    SetCanvasCursor(28251);
    TrackTurnCornerMove(nFlags, ptDevice);
    return TRUE;
}

// Starts the drag of the shape's anchor, turning mode 120 into 121. The start point comes from the
// anchor itself, not from a vertex handle, and m_sizeTrack is not renewed.
BOOL CFOViewCore::BeginTrackShapeFixed(const CPoint& ptDevice, UINT nFlags)
{
    if (!TtmBeginOneShape(*this, ptDevice, false))
        return FALSE;
    m_ptTrackStart = m_pTrackShape->GetAnchorPoint();
    {
        FOOverlayDC dc(this, TRUE);
        m_actors.DragAnchor(dc.Get(), 0, CPoint(0, 0), 0);
    }
    m_nTrackMode = 121;
    SetCanvasCursor(29000);
    TrackAnchorMove(nFlags, ptDevice);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// The dispatch

namespace {

// The ghost drags' first move: the tracked list, the actors, the operation's data, the first
// ghosts and the dragging mode. FALSE when the list stays empty (the mode stays pressed).
bool TtmStartGhosts(CFOViewCore& core, UINT nFlags, const CPoint& point)
{
    // The pressed mode is kept in a local because it selects the branches below and gives the
    // dragging mode at the end.
    const int nMode = core.m_nTrackMode;
    // The four transforms are 10 for mirror, 12 for shear, 14 for distort and 16 for bend. They
    // act on the selection's rectangle, so r is filled for them and stays empty for the other
    // modes.
    const bool bTransform = nMode == 10 || nMode == 12 || nMode == 14 || nMode == 16;
    CRect r;
    if (bTransform) {
        core.CaptureMouse();
        r = TtmTrackRect(core);
        core.GetRectPointByIndex(&core.m_ptTrackStart, &r, core.m_nTrackHandle);
        core.ClampPointsToPageIfLimited(0, &core.m_ptTrackStart, 1);
        // As in the resize start, the press goes to logical units for the page limit and back to
        // device units.
        POINT press = core.m_ptCreateAnchor;
        core.DPtoLPPoints(&press, 1);
        core.ClampPointsToPageIfLimited(0, &press, 1);
        core.LPtoDPPoints(&press, 1);
        core.m_ptCreateAnchor = press;
    } else if (nMode != 114) {
        core.CaptureMouse();
    }

    // This is a reference to the member, so what is collected here stays available to the later
    // steps of the drag.
    CFOCompList& list = core.m_listTrackShapes;
    list.RemoveAll();
    // Transforms and rotation take unlocked shapes with frame handles and leave links out.
    // Rotation also drops shapes protected against it.
    if (bTransform || nMode == 137) {
        for (CFODrawShape* s : FOShapesOf(&core.m_listSelected))
            if (!s->IsLocked() && s->HasFrameHandles() && !TtmIsLink(s) && (nMode != 137 || !s->GetPropRotateProtect()))
                list.AddTail(s);
    } else if (nMode == 114) {
        // The modifier keys matter for a move alone, where Ctrl lets a label move without its
        // parent.
        core.CollectMoveList(&list, nFlags);
    } else if (core.m_pTrackShape) {
        list.AddTail(core.m_pTrackShape);
    }
    // A move of nothing leaves cursor and capture untouched, because mode 114 captures the mouse
    // after this test. The other modes go back to the arrow.
    if (list.IsEmpty()) {
        if (nMode != 114)
            core.SetStandardCursor(kTtmArrow);
        return false;
    }
    // The begin hooks get the list before the actors are built from it, so the actors match the
    // list as the hook leaves it.
    if (nMode == 114) {
        core.CaptureMouse();
        core.OnBeginTrackMove(&list);
    } else if (bTransform) {
        core.OnBeginTrackTransform(&list);
    } else if (nMode == 137) {
        core.OnBeginTrackRotate(&list);
    }
    core.PrepareActors(&list);

    CPoint lp = point;
    core.DPtoLPPoint(&lp);
    FOOverlayDC dc(&core, TRUE);
    core.m_actors.InitTracking();
    core.m_actors.ResetOutline();
    // Shared by shear, distort and bend: it stores the selection rectangle as a polygon together
    // with the outlines of the selected paths. It reads r, which is valid because those modes are
    // transforms.
    auto outline = [&] {
        core.GetTrackPolygon() = FOPSimplePolygon(FOPRect(r.left, r.top, r.right, r.bottom), 0, 0);
        core.CollectPathPolygons(core.GetTrackCompositePolygon());
        core.m_bTrackScaling = TRUE;
        core.m_fracTrack = FOFraction(1, 1);
    };
    int nCursor = 28251;
    switch (nMode) {
    case 10: {
        core.m_sizeTrack = r.Size();
        core.m_nTrackKind = 8;
        core.m_ptTrackPoint = point;
        // a and b are two points of the mirror axis. Their angle is kept normalised, together with
        // the side of the axis on which the pointer is at the start.
        CPoint a, b;
        core.GetTrackLinePoints(&a, &b);
        core.m_nTrackLastAngle = FONormalizeAngleHundredths(FOGetLineAngle(POINT{b.x - a.x, b.y - a.y}));
        core.m_bMirrorSide = core.IsWithinHalfTurn(&lp, &a);
        core.m_bMirrorFeedbackSide = FALSE;
        core.m_actors.TrackMirror(dc.Get(), a, b);
        break;
    }
    case 12: {
        const int nHandle = core.m_nTrackHandle;
        // The shear is measured about the reference point that belongs to the grabbed handle. The
        // start angle runs from there to the pointer, so the shear begins at 0.
        POINT ref;
        FOGetRectHandlePoints(ref, r, &nHandle, lp);
        core.m_ptRotateCenter = ref;
        core.m_nTrackStartAngle = FOGetLineAngle(POINT{lp.x - ref.x, lp.y - ref.y});
        core.m_nTrackLastAngle = 0;
        core.m_bTrackHorizontal = FOGetSideHandleAxis(&nHandle) != 1;
        outline();
        core.m_ptTrackAnchorPoint = r.CenterPoint();
        core.m_ptTrackAnchor2 = CPoint(0, 0);
        // A shear of 0 degrees shows no ghosts yet.
        core.m_bShearGhostsShown = FALSE;
        break;
    }
    case 14:
    case 16:
        outline();
        // Distorting stores FALSE here. Bending stores TRUE for the handles 1 and 5 and FALSE for
        // the rest; handle 3 in mode 16 gives FALSE.
        core.m_bTrackHorizontal = nMode == 16 && (core.m_nTrackHandle == 1 || core.m_nTrackHandle == 5);
        break;
    case 114:
        // No ghost is drawn here; the dispatcher goes on to TrackMoveSelection in the same call.
        core.m_sizeTrackOffset = CSize(0, 0);
        nCursor = 28230;
        break;
    case 137: {
        core.m_ptRotateHandlePoint = CPoint(-1, -1);
        // A single tracked shape turns about its own centre, a selection about the middle of its
        // rectangle. A selection from (0,0) to (200,100) turns about (100,50).
        if (core.m_pTrackShape) {
            core.m_ptRotateCenter = core.m_pTrackShape->GetRotateCenter();
        } else {
            CRect rcSel;
            core.GetSelectionRect(&rcSel);
            core.m_ptRotateCenter = rcSel.CenterPoint();
        }
        // The angle is measured from the press, so the first move already turns the ghosts.
        CPoint press = core.m_ptCreateAnchor;
        // The rotation centre is logical, so the press must be too before an angle is taken
        // between them.
        core.DPtoLPPoint(&press);
        core.m_nTrackStartAngle =
            FOGetLineAngleTenths(core.m_ptRotateCenter.x, core.m_ptRotateCenter.y, press.x, press.y);
        // An angle of 0 draws no ghosts; the first move draws them.
        core.m_nTrackLastAngle = 0;
        nCursor = 28303;
        break;
    }
    case 151: {
        // m_pTrackShape cannot be null here: for this mode the list is filled from it alone, and
        // an empty list has already returned. The same holds for the anchor modes below.
        CRect rcBase;
        core.m_pTrackShape->GetBasePointsRect(rcBase);
        CPoint h;
        const int nHandle = core.m_nTrackHandle;
        core.m_pTrackShape->GetHandlePoint(h, rcBase, &nHandle);
        core.m_ptTrackStart = h;
        core.m_ptTrackPoint = point;
        core.m_sizeTrackOffset = CSize(0, 0);
        core.m_actors.DragFrameHandle(dc.Get(), CPoint(0, 0), nHandle);
        // This value is not used for a cursor, since mode 151 takes its cursor from the resize
        // direction further down.
        nCursor = 0;
        break;
    }
    default: {
        // The anchors 122 to 132: the grabbed anchor's point, the first ghost at offset 0.
        CFODrawShape* s = core.m_pTrackShape;
        // The pointer is kept in device units, while the m_ptTrackStart set below is the anchor's
        // point as the shape reports it.
        core.m_ptTrackPoint = point;
        core.m_sizeTrackOffset = CSize(0, 0);
        const CPoint zero(0, 0);
        switch (nMode) {
        case 122: core.m_ptTrackStart = s->GetExtAnchorPoint(); core.m_actors.DragExtAnchor(dc.Get(), 0, zero, 0); break;
        case 124: core.m_ptTrackStart = s->GetThirdAnchorPoint(); core.m_actors.DragThirdAnchor(dc.Get(), 0, zero, 0); break;
        case 126: core.m_ptTrackStart = s->GetFourAnchorPoint(); core.m_actors.DragFourAnchor(dc.Get(), 0, zero, 0); break;
        case 128: core.m_ptTrackStart = s->GetFiveAnchorPoint(); core.m_actors.DragFiveAnchor(dc.Get(), 0, zero, 0); break;
        case 130:
            core.m_ptTrackStart = s->GetCenterAnchorPoint();
            core.m_actors.DragCenterAnchor(dc.Get(), 0, zero, 0);
            break;
        default: core.m_ptTrackStart = s->GetTextAnchorPoint(); core.m_actors.DragTextAnchor(dc.Get(), 0, zero, 0); break;
        }
        nCursor = nMode == 130 ? 28505 : 29000;
        break;
    }
    }
    // A frame handle drag shows no rectangle on the rulers at its start and uses the resize cursor
    // for its direction.
    if (nMode != 151) {
        CRect b;
        core.m_actors.GetBoundRect(b);
        core.ShowTrackRectOnRulers(b);
        core.SetCanvasCursor(nCursor);
    } else {
        core.SetResizeCursor(core.m_nResizeDirection);
    }
    // Set last, so that a failed start leaves the pressed mode. The dragging mode is the next
    // number: 114 becomes 115, whose step the dispatcher then runs.
    core.m_nTrackMode = nMode + 1;
    return true;
}

// The page border's first move: the page frame takes the page's corners and its resize style,
// the ghost of the frame follows the grabbed handle.
bool TtmStartPageResize(CFOViewCore& core, UINT nFlags, const CPoint& point)
{
    // Without a model or an outline shape there is no frame to drag; FALSE is returned before the
    // mouse is captured.
    CFODrawShape* pFrame = core.m_pModel ? core.m_pModel->GetOutlineShape() : nullptr;
    if (!pFrame)
        return false;
    core.CaptureMouse();
    const CRect rc = core.GetModelPageRect();
    // The corners run from the top left to the top right, bottom right and bottom left.
    // UpdateBounds must follow SetPoints, because the bounds are read again for the handle
    // position and the size.
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    const int nCount = 4;
    pFrame->SetPoints(corners, &nCount);
    pFrame->UpdateBounds();
    CFOFormProperties* pForm = core.m_pModel->GetFormProperties();
    // Missing form properties count as a form without a title bar and give type 101.
    pFrame->SetShapeType(pForm && pForm->m_bTitleBar ? 102 : 101);
    CRect rcFrame = pFrame->GetBoundRect();
    rcFrame.NormalizeRect();
    core.GetRectPointByIndex(&core.m_ptTrackStart, &rcFrame, core.m_nTrackHandle);
    POINT pts[2] = {core.m_ptTrackStart, core.m_ptCreateAnchor};
    core.ClampPageHandlePoints(0, pts, 2);
    core.m_listTrackShapes.RemoveAll();
    core.m_listTrackShapes.AddTail(pFrame);
    core.OnBeginTrackPage(&core.m_listTrackShapes);
    core.PrepareActors(&core.m_listTrackShapes);
    core.m_sizeTrack = rcFrame.Size();
    core.m_nTrackKind = 8;
    core.m_ptTrackPoint = point;
    core.m_actors.InitTracking();
    {
        FOOverlayDC dc(&core, FALSE);
        // The device origin is converted to logical units and passed along with the pointer, which
        // stays in device units.
        POINT origin{0, 0};
        core.DPtoLPPoints(&origin, 1);
        // The fixed handle lies opposite the grabbed one, four places on among eight: handle 1
        // fixes 5, and 6 fixes (6 + 4) % 8 = 2. An index outside 0 to 7 gives 8.
        int nFixed = core.m_nTrackHandle >= 0 && core.m_nTrackHandle <= 7 ? (core.m_nTrackHandle + 4) % 8 : 8;
        core.m_actors.TrackRectHandles(dc.Get(), point.x, point.y, &nFixed, origin.x, origin.y);
    }
    // The first step runs here in mode 22, so the dispatcher returns without running another one.
    core.m_nTrackMode = 22;
    core.TrackPageResize(nFlags, point.x, point.y);
    return true;
}

}  // namespace

int CFOViewCore::TrackTransformMove(UINT nFlags, const CPoint& point)
{
    CPoint lp = point;
    DPtoLPPoint(&lp);
    auto cursorText = [&] { FormatCursorText(&lp.x, &lp.y); };
    // Compared in device pixels. Most pressed modes wait until the pointer leaves the press, so a
    // plain click starts no drag.
    const bool bMoved = point != m_ptCreateAnchor;
    int nMode = m_nTrackMode;

    // First moves.
    switch (nMode) {
    case 10: case 12: case 14: case 16: case 114: case 122: case 124: case 126: case 128: case 130: case 132:
    case 137: case 151:
        if (!bMoved)
            return FO_MOVE_DONE;
        if (!TtmStartGhosts(*this, nFlags, point))
            return FO_MOVE_END;
        // Leaving the switch here lets the step below run in the same call, now in the dragging
        // mode.
        break;
    case 8: case 112: case 116: case 118: case 120: {
        // A press and release without movement never enters a dragging mode.
        if (!bMoved)
            return FO_MOVE_DONE;
        BOOL bStarted = FALSE;
        switch (nMode) {
        case 8: bStarted = BeginSelectionResize(point, nFlags); break;
        case 112: bStarted = BeginTrackLinkEnd(point, nFlags); break;
        case 116: bStarted = BeginTrackShape(point, nFlags); break;
        case 118: bStarted = BeginTrackShapeAt(point, nFlags); break;
        default: bStarted = BeginTrackShapeFixed(point, nFlags); break;
        }
        if (!bStarted) {
            SetStandardCursor(kTtmArrow);
            return FO_MOVE_END;
        }
        // Each start ran the first step of its drag.
        cursorText();
        // The resize answers FO_MOVE_DONE on its first move; its later steps, like the other four
        // starts, answer FO_MOVE_KEEP_SCROLL.
        return nMode == 8 ? FO_MOVE_DONE : FO_MOVE_KEEP_SCROLL;
    }
    case 21:
        if (!bMoved)
            return FO_MOVE_DONE;
        if (!TtmStartPageResize(*this, nFlags, point))
            return FO_MOVE_END;
        cursorText();
        return FO_MOVE_KEEP_SCROLL;
    case 27: case 30: case 33: case 35: case 44: {
        CaptureMouse();
        // The guide starts where m_ptTrackStart lies, not where the mouse was pressed. That point
        // is logical and is converted, since the press and the feedback are in device units.
        CPoint p = m_ptTrackStart;
        LPtoDPPoint(&p);
        m_ptCreateAnchor = p;
        TtmDrawGuide(*this, nMode, p);
        m_nTrackMode = nMode + 1;
        break;
    }
    case 38:
    case 41:
        CaptureMouse();
        // The mirror axis modes do not wait for movement. Offset and feedback flag are reset
        // before the step below, so the axis drag starts without the state of an earlier one.
        m_sizeTrackOffset = CSize(0, 0);
        m_bMirrorAxisFeedbackShown = FALSE;
        SetCanvasCursor(28354);
        m_nTrackMode = nMode + 1;
        break;
    case 145:
    case 147: {
        // An unmoved table edge answers FO_MOVE_KEEP_SCROLL, unlike the other pressed modes that
        // test for movement.
        if (!bMoved)
            return FO_MOVE_KEEP_SCROLL;
        CaptureMouse();
        SetCanvasCursor(29000);
        CPoint p = m_ptTrackStart;
        LPtoDPPoint(&p);
        m_ptCreateAnchor = p;
        TtmDrawEdge(*this, nMode, p);
        m_nTrackMode = nMode + 1;
        break;
    }
    case 149:
        CaptureMouse();
        // The first band is drawn at the press, so the step for mode 150 below finds one to
        // follow.
        DrawCellRubberBand(m_ptCreateAnchor);
        m_nTrackMode = 150;
        break;
    default: break;
    }
    // Steps of the dragging modes.
    nMode = m_nTrackMode;
    // The mode was read again because a first move has raised it. A press in mode 114 that moves
    // is now 115 and runs TrackMoveSelection at once; a drag already under way passed the first
    // switch unchanged.
    int nAnswer = FO_MOVE_KEEP_SCROLL;
    switch (nMode) {
    case 9: TrackResizeHandle(&point, nFlags); break;
    case 11: TrackMirror(&point, nFlags); break;
    case 13: TrackShear(&point, nFlags); break;
    case 15: TrackDistort(&point, nFlags); break;
    case 17: TrackBend(&point, nFlags); break;
    case 22: TrackPageResize(nFlags, point.x, point.y); break;
    case 113: TrackLinkEnd(nFlags, point); break;
    case 115: TrackMoveSelection(nFlags, point.x, point.y); break;
    case 117: TrackVertexMove(nFlags, point); break;
    case 119: TrackTurnCornerMove(nFlags, point); break;
    case 121: TrackAnchorMove(nFlags, point); break;
    case 123: TrackExtAnchorMove(nFlags, point); break;
    case 125: TrackThirdAnchorMove(nFlags, point); break;
    case 127: TrackFourAnchorMove(nFlags, point); break;
    case 129: TrackFiveAnchorMove(nFlags, point); break;
    case 131: TrackCenterAnchorMove(nFlags, point); break;
    case 133: TrackTextAnchorMove(nFlags, point); break;
    case 152: TrackFrameHandleMove(nFlags, point); break;
    case 138:
        TrackRotate(nFlags, point.x, point.y);
        // The rotation step differs from the others in its answer, FO_MOVE_DONE.
        nAnswer = FO_MOVE_DONE;
        break;
    case 28: case 31: case 34: case 36: case 45:
        SetCanvasCursor(m_nCursorId);
        // The guide is drawn at the last feedback point before it is drawn at the pointer. The
        // order matters: on the first move the first of the two calls meets the line drawn by the
        // start above.
        TtmDrawGuide(*this, nMode, m_ptLastFeedback);
        TtmDrawGuide(*this, nMode, point);
        break;
    case 39: TrackMirrorAxisMove(point); break;
    case 42: TrackMirrorAxisEnd(point); break;
    case 146:
    case 148:
        SetCanvasCursor(m_nCursorId);
        TtmDrawEdge(*this, nMode, m_ptLastFeedback);
        TtmDrawEdge(*this, nMode, point);
        // Table edges leave here, before the cursor text is refreshed.
        return FO_MOVE_KEEP_SCROLL;
    case 150: {
        DrawCellRubberBand(m_ptLastFeedback);
        // Shift works on a copy, so the cursor text still shows the real pointer position.
        POINT p = point;
        if (nFlags & MK_SHIFT)
            ConstrainToSquare(&p);
        DrawCellRubberBand(CPoint(p));
        break;
    }
    // A mode unknown to both switches is handed back as FO_MOVE_OTHER with the cursor text
    // untouched.
    default: return FO_MOVE_OTHER;
    }
    cursorText();
    return nAnswer;
}
