// The mouse moves of the handle drags of one shape: vertices, turn-corner segments, the anchors,
// the text anchor, the rotation centre and the free frame handles. Each snaps the point, erases
// the ghost, lets the tracking manager draw it at the new offset from m_ptTrackStart and keeps
// that offset in m_sizeTrackOffset for the button up.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"

#include "links/folinkshape.h"
#include "links/foturncornerlinkshape.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "shape/fodrawshape.h"

namespace {

constexpr int kTrkIdleCursor = 28251;
constexpr int kTrkSnapCursor = 29002;
constexpr int kTrkCentreSnapCursor = 28505;

// How a drag snaps: along the tracked vertex's neighbours first, the page's shape snapping
// flag, the cursor of a snap (0 keeps the cursor, as the frame drag does).
struct TrkSnapRule {
    bool bNeighbours = false;
    BOOL bAllShapes = FALSE;
    int nSnapCursor = kTrkSnapCursor;
};

constexpr TrkSnapRule kTrkVertex{true, TRUE, kTrkSnapCursor};
constexpr TrkSnapRule kTrkSegment{false, TRUE, kTrkSnapCursor};
constexpr TrkSnapRule kTrkCentre{false, TRUE, kTrkCentreSnapCursor};
constexpr TrkSnapRule kTrkAnchor{false, FALSE, kTrkSnapCursor};
constexpr TrkSnapRule kTrkFrame{false, FALSE, 0};

// The snap marker moved to the point, or taken off the screen without one.
void TrkShowSnapMarker(CFOViewCore& core, const CPoint* pAt)
{
    if (core.m_bSnapMarkerShown)
        core.DrawSnapMarker(core.m_ptSnapMarker);
    core.m_bSnapMarkerShown = FALSE;
    if (pAt) {
        core.DrawSnapMarker(*pAt);
        core.m_ptSnapMarker = *pAt;
        core.m_bSnapMarkerShown = TRUE;
    }
}

// The vertex alignment with the tracked shape's neighbours of the dragged vertex (a missing
// one passed as the origin); a snap needs a neighbour and a moved point.
bool TrkSnapToNeighbours(CFOViewCore& core, const CPoint& pt, CPoint* pOut)
{
    CFODrawShape* pShape = core.m_pTrackShape;
    if (!pShape)
        return false;
    const int n = pShape->GetPointCount(), i = core.m_nTrackHandle;
    CPoint prev(0, 0), next(0, 0);
    bool bNeighbour = false;
    if (i - 1 >= 0 && i - 1 < n) {
        prev = pShape->GetPoint(i - 1);
        bNeighbour = true;
    }
    if (i + 1 >= 0 && i + 1 < n) {
        next = pShape->GetPoint(i + 1);
        bNeighbour = true;
    }
    return bNeighbour && core.SnapToNeighbourAxes(prev, next, pOut, pt) && *pOut != pt;
}

// The device point as the logical point of the drag: snapped (to the neighbours or the shapes,
// else to the grid), held to 45-degree steps with Shift, and its offset from m_ptTrackStart.
CSize TrkOffset(CFOViewCore& core, UINT nFlags, const CPoint& ptDevice, const TrkSnapRule& rule)
{
    CPoint p = ptDevice;
    core.DPtoLPPoint(&p);
    bool bSnapped = false;
    if (core.m_bSnapToShapes) {
        CPoint snapped = p;
        bSnapped = rule.bNeighbours && TrkSnapToNeighbours(core, p, &snapped);
        if (!bSnapped && core.m_pModel)
            bSnapped = core.m_pModel->SnapToShapes(&core.m_listSelected, snapped, p, rule.bAllShapes) != FALSE;
        if (bSnapped) {
            p = snapped;
            if (rule.nSnapCursor)
                core.SetCanvasCursor(rule.nSnapCursor);
            TrkShowSnapMarker(core, &p);
        } else {
            TrkShowSnapMarker(core, nullptr);
            if (rule.nSnapCursor)
                core.SetCanvasCursor(kTrkIdleCursor);
        }
    } else if (rule.nSnapCursor) {
        core.SetCanvasCursor(kTrkIdleCursor);
    }
    CFOFormProperties* pForm = core.m_pModel ? core.m_pModel->GetFormProperties() : nullptr;
    if (!bSnapped && pForm && pForm->m_bWithGrid)
        core.SnapPointToGrid(&p, p.x, p.y);
    if (nFlags & MK_SHIFT)
        core.SnapLinePoints45(core.m_ptTrackStart, &p);
    return CSize(p.x - core.m_ptTrackStart.x, p.y - core.m_ptTrackStart.y);
}

// The ghosts' extent as the status bar's position and size texts.
void TrkShowExtentTexts(CFOViewCore& core)
{
    CRect b;
    core.m_actors.GetBoundRect(b);
    const int x = b.left, y = b.top, cx = b.Width(), cy = b.Height(), nAngle = 0;
    core.FormatPositionText(&x, &y);
    core.FormatSizeText(&cx, &cy, &nAngle);
}

using TrkAnchorDrag = void (CFOShapeActorManager::*)(CDC*, int, const CPoint&, int);

void TrkAnchorMove(CFOViewCore& core, UINT nFlags, const CPoint& ptDevice, const TrkSnapRule& rule,
                   TrkAnchorDrag pDrag)
{
    const CSize d = TrkOffset(core, nFlags, ptDevice, rule);
    {
        FOOverlayDC dc(&core, TRUE);
        core.EndOutlineFeedback(dc.Get());
        (core.m_actors.*pDrag)(dc.Get(), 0, CPoint(d.cx, d.cy), 0);
    }
    core.m_sizeTrackOffset = d;
}

}  // namespace

void CFOViewCore::TrackVertexMove(UINT nFlags, CPoint ptDevice)
{
    const CSize d = TrkOffset(*this, nFlags, ptDevice, kTrkVertex);
    {
        FOOverlayDC dc(this, TRUE);
        EndOutlineFeedback(dc.Get());
        // A link keeps its saved route and moves the bend at the index.
        if (dynamic_cast<CFOLinkShape*>(m_pTrackShape))
            m_actors.DragLinkPoint(dc.Get(), CPoint(0, 0), m_nTrackHandle, m_ptTrackStart + d, CPoint(0, 0));
        else
            m_actors.DragVertex(dc.Get(), 0, m_nTrackHandle, CPoint(d.cx, d.cy), 0);
    }
    TrkShowExtentTexts(*this);
    m_sizeTrackOffset = d;
}

void CFOViewCore::TrackTurnCornerMove(UINT nFlags, CPoint ptDevice)
{
    CSize d = TrkOffset(*this, nFlags, ptDevice, kTrkSegment);
    auto* pCorner = dynamic_cast<CFOTurnCornerLinkShape*>(m_pTrackShape);
    if (pCorner && m_bSnapToShapes) {
        // In line with a neighbouring bend when the segment comes near one.
        CPoint correction;
        pCorner->DragSegment(correction, m_ptTrackStart + d, m_nTrackHandle);
        d -= CSize(correction.x, correction.y);
    }
    {
        FOOverlayDC dc(this, TRUE);
        EndOutlineFeedback(dc.Get());
        if (pCorner)
            m_actors.MoveTurnCornerSegment(dc.Get(), m_nTrackHandle, CPoint(d.cx, d.cy));
    }
    TrkShowExtentTexts(*this);
    m_sizeTrackOffset = d;
}

void CFOViewCore::TrackAnchorMove(UINT nFlags, CPoint ptDevice)
{
    TrkAnchorMove(*this, nFlags, ptDevice, kTrkAnchor, &CFOShapeActorManager::DragAnchor);
}

void CFOViewCore::TrackExtAnchorMove(UINT nFlags, CPoint ptDevice)
{
    TrkAnchorMove(*this, nFlags, ptDevice, kTrkAnchor, &CFOShapeActorManager::DragExtAnchor);
}

void CFOViewCore::TrackThirdAnchorMove(UINT nFlags, CPoint ptDevice)
{
    TrkAnchorMove(*this, nFlags, ptDevice, kTrkAnchor, &CFOShapeActorManager::DragThirdAnchor);
}

void CFOViewCore::TrackFourAnchorMove(UINT nFlags, CPoint ptDevice)
{
    TrkAnchorMove(*this, nFlags, ptDevice, kTrkAnchor, &CFOShapeActorManager::DragFourAnchor);
}

void CFOViewCore::TrackFiveAnchorMove(UINT nFlags, CPoint ptDevice)
{
    TrkAnchorMove(*this, nFlags, ptDevice, kTrkAnchor, &CFOShapeActorManager::DragFiveAnchor);
}

void CFOViewCore::TrackTextAnchorMove(UINT nFlags, CPoint ptDevice)
{
    TrkAnchorMove(*this, nFlags, ptDevice, kTrkAnchor, &CFOShapeActorManager::DragTextAnchor);
}

void CFOViewCore::TrackCenterAnchorMove(UINT nFlags, CPoint ptDevice)
{
    TrkAnchorMove(*this, nFlags, ptDevice, kTrkCentre, &CFOShapeActorManager::DragCenterAnchor);
}

void CFOViewCore::TrackFrameHandleMove(UINT nFlags, CPoint ptDevice)
{
    const CSize d = TrkOffset(*this, nFlags, ptDevice, kTrkFrame);
    {
        FOOverlayDC dc(this, TRUE);
        EndHandleAnchorFeedback(dc.Get());
        m_actors.DragFrameHandle(dc.Get(), CPoint(d.cx, d.cy), m_nTrackHandle);
    }
    CRect b;
    m_actors.GetBoundRect(b);
    b.NormalizeRect();
    LPtoDPRect(&b);
    b.NormalizeRect();
    UpdateRulerRectMarker(b);
    m_sizeTrackOffset = d;
}
