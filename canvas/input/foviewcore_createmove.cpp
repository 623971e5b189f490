// The mouse move while a drawing tool is chosen: the hover of an armed tool, the start point of
// a drag (snapped to a shape or the grid), the outline of the shape being drawn with snapping
// to shapes, grid and axes and the Shift constraints, free-hand lines, links with their target
// port and the port tool.
#include "core/foviewcore.h"

#include "dc.h"
#include "feedback/fofeedback.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "wnd.h"

#include <cstdlib>

namespace {

// The rows differ in when the start point is clamped to the page. A snaps first and clamps
// afterwards; B clamps first and then takes a shape or grid snap as it comes. GridFirst is B with
// the grid applied before the shapes, so a shape in reach overrides the grid.
enum CmvStart : int { kCmvStartA, kCmvStartB, kCmvStartGridFirst };
// What Shift holds the end to: a square, a 45-degree direction from the press, or one from the
// last collected click point. The last kind does nothing while no point is collected.
enum CmvConstraint : int { kCmvSquare, kCmvFromPress, kCmvFromLast };

// One creation family: armed value (0 for the point phases), first-press and dragging values.
struct CmvFamily {
    // A value may appear in one row only, because the lookup returns the first row that matches. A
    // zero nArmed marks a later phase of a click tool, which has no hover of its own.
    int nArmed, nPressed, nDragging;
    CmvStart start;
    CmvConstraint constraint;
    // Lets the moving end fall onto a horizontal, vertical or diagonal through the start when no
    // shape takes it.
    bool bAxisSnap;
    // When set, the drag step raises the caller's flag; when clear, the flag is left as the caller
    // had it.
    bool bKeepAutoScroll;
};

// The numbers within a row are consecutive and the release code counts on it: a click without a
// drag goes back with nMode - 1, and the click tools go forward with nMode + 1. One such tool runs
// 66, 67, 68, then 69, 70, then 71, 72 across three rows. Renumbering a row means changing the
// release switch and the ranges in DrawCreationOutline too.
constexpr CmvFamily kCmvFamilies[] = {
    {18, 19, 20, kCmvStartA, kCmvSquare, false, true},
    {23, 24, 25, kCmvStartA, kCmvSquare, false, true},
    {48, 49, 50, kCmvStartA, kCmvSquare, false, true},
    {51, 52, 53, kCmvStartA, kCmvSquare, false, true},
    {54, 55, 56, kCmvStartB, kCmvFromPress, true, true},
    {57, 58, 59, kCmvStartB, kCmvFromPress, true, true},
    {60, 61, 62, kCmvStartB, kCmvFromPress, true, true},
    {63, 64, 65, kCmvStartB, kCmvFromPress, true, true},
    {87, 88, 89, kCmvStartB, kCmvFromPress, true, false},
    {66, 67, 68, kCmvStartGridFirst, kCmvSquare, false, true},
    {73, 74, 75, kCmvStartB, kCmvSquare, false, true},
    {80, 81, 82, kCmvStartB, kCmvSquare, false, true},
    {0, 69, 70, kCmvStartA, kCmvFromLast, false, true},
    {0, 71, 72, kCmvStartA, kCmvFromLast, false, true},
    {0, 76, 77, kCmvStartA, kCmvFromLast, false, true},
    {0, 78, 79, kCmvStartA, kCmvFromLast, false, true},
    {0, 83, 84, kCmvStartA, kCmvFromLast, false, true},
    {0, 85, 86, kCmvStartA, kCmvFromLast, false, true},
    {94, 95, 96, kCmvStartA, kCmvFromLast, false, true},
    {97, 98, 99, kCmvStartA, kCmvFromLast, false, true},
    {100, 101, 102, kCmvStartA, kCmvFromLast, false, true},
    {103, 104, 105, kCmvStartA, kCmvFromLast, false, true},
};

// The first-press values whose press already drew the first outline (the click tools).
constexpr int kCmvPressDrawn[] = {67, 74, 81, 95, 98, 101, 104};

constexpr int kCmvSnapCursor = 29002, kCmvFreeLineCursor = 28285, kCmvLinkPortCursor = 29191,
              kCmvPortCursor = 28230;

const CmvFamily* CmvFamilyOf(int nMode)
{
    // The test for a nonzero nArmed keeps track mode 0 from matching the rows that have no armed
    // value.
    for (const CmvFamily& f : kCmvFamilies)
        if ((f.nArmed != 0 && f.nArmed == nMode) || f.nPressed == nMode || f.nDragging == nMode)
            return &f;
    return nullptr;
}

bool CmvPressDrew(int nMode)
{
    for (int n : kCmvPressDrawn)
        if (n == nMode)
            return true;
    return false;
}

// A missing model or missing form properties count as a hidden grid, so callers need no null test
// of their own.
bool CmvGridShown(CFODataModel* pModel)
{
    CFOFormProperties* pForm = pModel ? pModel->GetFormProperties() : nullptr;
    return pForm && pForm->m_bWithGrid;
}

}  // namespace

// The values outside the table have their own branches in TrackCreationMove. A new mode has to be
// known both here and there: a mode that TrackCreationMove does not find is answered with TRUE and
// nothing is drawn.
BOOL CFOViewCore::IsCreationMoveMode(int nMode)
{
    return CmvFamilyOf(nMode) || (nMode >= 90 && nMode <= 93) || nMode == 109 || nMode == 111 || nMode == 46 ||
           nMode == 47;
}

// The result tells whether the point moved, not whether it lies on an axis. On FALSE, pOut still
// receives the unchanged point, unless pOut is null.
BOOL CFOViewCore::SnapLineEndToAxis(const CPoint& ptStart, CPoint* pOut, const CPoint& pt)
{
    if (!pOut)
        return FALSE;
    *pOut = pt;
    const int nTolerance = m_pModel ? m_pModel->GetHitWidth() : 8;
    const LONG dx = pt.x - ptStart.x, dy = pt.y - ptStart.y;
    if (dx == 0 && dy == 0)
        return FALSE;
    CPoint q = pt;
    // Being the smaller offset matters as well as being within tolerance. With a tolerance of 8,
    // an offset of (100, 5) becomes (100, 0), while (5, 5) fails both axis tests and goes on to
    // the diagonal.
    if (std::abs(dy) <= nTolerance && std::abs(dy) < std::abs(dx)) {
        q.y = ptStart.y;
    } else if (std::abs(dx) <= nTolerance && std::abs(dx) < std::abs(dy)) {
        q.x = ptStart.x;
    } else if (std::abs(std::abs(dx) - std::abs(dy)) <= 2 * nTolerance) {
        // The diagonal: the foot of the point on it.
        const LONG d = (std::abs(dx) + std::abs(dy)) / 2;
        // With a tolerance of 8, an offset of (100, -90) differs by 10, which is within 16, so d
        // is 95 and the end lands at (95, -95) from the start. The signs keep it in its own
        // quadrant.
        q.x = ptStart.x + (dx < 0 ? -d : d);
        q.y = ptStart.y + (dy < 0 ? -d : d);
    }
    *pOut = q;
    // A point already exactly on the line gives FALSE, so the caller goes on to its next kind of
    // snap.
    return q != pt;
}

// Showing and removing are the same call: the link branch draws a port once to mark it and again
// to unmark it. Each call must therefore stay paired with a change of m_pLinkPending.
void CFOViewCore::DrawPortHighlight(CFODrawShape* pPort)
{
    if (!pPort)
        return;
    CRect rc = pPort->GetBoundRect();
    rc.NormalizeRect();
    // Converted before it is inflated, so the margin is three device pixels at every zoom.
    LPtoDPRect(&rc);
    rc.InflateRect(3, 3);
    FOOverlayDC dc(this, FALSE);
    PrepareRubberBandDC(dc.Get());
    dc.Get()->Rectangle(rc);
    RestoreRubberBandDC(dc.Get());
}

// pOut is written only when the result is TRUE, so callers keep their own point otherwise. A hover
// passes null because it wants just the cursor and the guide.
BOOL CFOViewCore::SnapCreationPoint(const CPoint& ptLogical, CPoint* pOut, BOOL bAxis)
{
    if (!m_bSnapToShapes || !m_pModel)
        return FALSE;
    CPoint s = ptLogical;
    BOOL bSnapped = m_pModel->SnapToShapes(&m_listSelected, s, ptLogical, TRUE);
    // Shapes win over the axes. The axes run through m_ptTrackStart, so bAxis makes sense only
    // once a drag has a start point.
    if (!bSnapped && bAxis)
        bSnapped = SnapLineEndToAxis(m_ptTrackStart, &s, ptLogical);
    if (bSnapped) {
        SetCanvasCursor(kCmvSnapCursor);
        // The guide is drawn again only where it moves.
        if (!m_bGuideFeedbackShown || m_ptGuideFeedback != s) {
            // Drawing at the old place again removes the guide there; this has to happen before
            // m_ptGuideFeedback is overwritten below.
            if (m_bGuideFeedbackShown)
                DrawGuideFeedback(m_ptGuideFeedback);
            DrawGuideFeedback(s);
        }
        m_ptGuideFeedback = s;
        m_bGuideFeedbackShown = TRUE;
        if (pOut)
            *pOut = s;
        return TRUE;
    }
    // The point has left every snap, so the guide still on screen is removed once and the flag
    // cleared to prevent a second draw from bringing it back.
    if (m_bGuideFeedbackShown) {
        DrawGuideFeedback(m_ptGuideFeedback);
        m_bGuideFeedbackShown = FALSE;
    }
    return FALSE;
}

// Callers use this both to draw and to erase, by repeating the call at the point drawn last. The
// pressed and dragging values of a rectangle, ellipse or rounded tool select the same function, so
// an outline begun in one phase can be removed in the next.
void CFOViewCore::DrawCreationOutline(int nMode, const CPoint& ptDevice)
{
    if (nMode >= 18 && nMode <= 20)
        DrawEllipseRubberBand(ptDevice);
    else if ((nMode >= 23 && nMode <= 25) || (nMode >= 51 && nMode <= 53))
        DrawRectRubberBand(ptDevice);
    else if (nMode >= 48 && nMode <= 50)
        DrawRoundRectRubberBand(ptDevice);
    else
        DrawClickToolRubberBand(nMode, ptDevice);
}

// FALSE comes back in two cases only: a link tool without its tool shape, and a free-hand line
// whose mouse capture is gone. A missing model or an unknown mode gives TRUE.
BOOL CFOViewCore::TrackCreationMove(UINT nFlags, const CPoint& ptDevice, BOOL* pbKeepAutoScroll)
{
    if (!m_pModel)
        return TRUE;
    const int nMode = m_nTrackMode;
    const BOOL bConstrain = (nFlags & MK_SHIFT) || m_bForceConstrain;
    // The moving end needs Ctrl for the grid, whereas the start point below takes a visible grid
    // without it.
    const BOOL bGridCtrl = CmvGridShown(m_pModel) && (nFlags & MK_CONTROL);
    CPoint lp = ptDevice;
    DPtoLPPoint(&lp);
    auto toDevice = [&](CPoint pt) {
        LPtoDPPoint(&pt);
        return pt;
    };
    auto gridPoint = [&](CPoint pt) {
        POINT g{};
        SnapPointToGrid(&g, pt.x, pt.y);
        return CPoint(g);
    };
    // Indexes the last element without a test, so callers check that the list is not empty first.
    auto lastCollectedDevice = [&] { return toDevice(m_arClickPoints[m_arClickPoints.GetSize() - 1]); };

    // The port tool: icon handles, then the snap with Ctrl, else the port under the point.
    if (nMode == 46 || nMode == 47) {
        if (HoverIconHandle(nFlags, lp.x, lp.y))
            return TRUE;
        if ((nFlags & MK_CONTROL) || GetKeyState(VK_CONTROL) < 0) {
            if (!SnapCreationPoint(lp, nullptr, FALSE))
                SetCanvasCursor(m_nCursorId);
        } else {
            CFOCompList near;
            if (m_pModel->CollectShapesNearPoint(lp, &near, FALSE))
                SetCanvasCursor(kCmvPortCursor);
        }
        return TRUE;
    }

    // Links: the target port first, else the snap and the grid.
    if (nMode == 109 || nMode == 111) {
        if (!m_pToolShape)
            return FALSE;
        CPoint p = ptDevice;
        const int nCollected = static_cast<int>(m_arClickPoints.GetSize());
        // The port search reaches 30 until two points are collected; from then on it is 20 device
        // pixels converted to logical units, and so follows the zoom.
        int nFactor = 30;
        if (nCollected > 1) {
            CSize s(20, 20);
            DPtoLP(&s);
            nFactor = s.cx;
        }
        CFODrawShape* pPort = m_pModel->PortNearPoint(lp, nFactor);
        FOPortOps* pOps = FOAsPort(pPort);
        if (pOps) {
            int nConnect = 0;
            // A port is refused when its connect type is 2, when it accepts no link, or when the
            // start port is already linked to it. Only pOps is cleared, so the code below must
            // test pOps and not pPort.
            if ((pPort->GetPropInt(nConnect, P_ID_PORT_CONNECT_TYPE) && nConnect == 2) || !pOps->CanAcceptLink())
                pOps = nullptr;
            else if (FOPortOps* pStart = FOAsPort(m_pLinkStartShape); pStart && pStart->IsLinkedTo(pPort))
                pOps = nullptr;
        }
        if (pOps) {
            // The end jumps to the port's own point, so the link is drawn where it will attach and
            // not where the mouse is.
            p = toDevice(pOps->GetPortPoint());
            if (m_pLinkPending != pPort) {
                if (m_pLinkPending)
                    DrawPortHighlight(m_pLinkPending);
                m_pLinkPending = pPort;
                DrawPortHighlight(pPort);
            }
            SetCanvasCursor(kCmvLinkPortCursor);
        } else {
            if (m_pLinkPending) {
                DrawPortHighlight(m_pLinkPending);
                m_pLinkPending = nullptr;
            }
            CPoint s;
            if (SnapCreationPoint(lp, &s, FALSE)) {
                p = toDevice(s);
            } else {
                SetCanvasCursor(m_nCursorId);
                if (bGridCtrl)
                    p = toDevice(gridPoint(lp));
            }
        }
        if (nCollected > 0) {
            // The old rubber band is removed before the last collected point may move, and the new
            // one is drawn after. m_ptLastFeedback must hold the end drawn last, or the next
            // removal would miss it.
            DrawLinkRubberBand(m_ptLastFeedback, m_nDrawShapeType);
            // Shift alone does not trigger this, only the forced constraint. At least two points
            // are required so that the link's first point is never the one moved.
            if (m_bForceConstrain && pOps && nCollected >= 2) {
                // The last collected point moves so that the last segment runs straight in.
                POINT last = m_arClickPoints[nCollected - 1];
                const CPoint ptPort = pOps->GetPortPoint();
                SnapLinePoints45(ptPort, &last);
                m_arClickPoints[nCollected - 1] = last;
            }
            DrawLinkRubberBand(p, m_nDrawShapeType);
            m_ptLastFeedback = p;
        }
        FormatCursorText(&lp.x, &lp.y);
        *pbKeepAutoScroll = TRUE;
        return TRUE;
    }

    // Free-hand lines: every move adds a point unless it lies near a collected one.
    if (nMode == 91 || nMode == 93) {
        if (!HasCapture())
            return FALSE;
        // p is the device point that is drawn and l the logical point that is stored; every branch
        // that changes one has to change the other.
        CPoint p = ptDevice, l = lp, s;
        if (SnapCreationPoint(lp, &s, FALSE)) {
            l = s;
            p = toDevice(s);
        } else {
            SetCanvasCursor(kCmvFreeLineCursor);
            if (bGridCtrl) {
                l = gridPoint(lp);
                p = toDevice(l);
            }
        }
        const int nDrawMode = nMode == 91 ? 96 : 99;
        DrawClickToolRubberBand(nDrawMode, m_ptFeedback2);
        // The 45-degree step works in device units, so the stored point is converted back from its
        // result.
        if (bConstrain && m_arClickPoints.GetSize() > 0) {
            POINT q = p;
            SnapLinePoints45(lastCollectedDevice(), &q);
            p = q;
            l = p;
            DPtoLPPoint(&l);
        }
        bool bNear = false;
        for (INT_PTR i = 0; i < m_arClickPoints.GetSize() && !bNear; ++i) {
            const CPoint& c = m_arClickPoints[i];
            // The window reaches from -4 up to but not including +4 around each collected point,
            // not just the last. Beside (100, 100), the point (103, 96) is dropped and (104, 100)
            // is kept.
            bNear = l.x >= c.x - 4 && l.x < c.x + 4 && l.y >= c.y - 4 && l.y < c.y + 4;
        }
        if (!bNear)
            m_arClickPoints.Add(l);
        DrawClickToolRubberBand(nDrawMode, p);
        // The next move and the release both erase at this point, so it is stored even when no
        // point was added.
        m_ptFeedback2 = p;
        m_ptLastFreehand = p;
        FormatCursorText(&lp.x, &lp.y);
        return TRUE;
    }

    // The armed hover of the drawing tools and the free-line tools.
    const CmvFamily* pFamily = CmvFamilyOf(nMode);
    if (nMode == 90 || nMode == 92 || (pFamily && pFamily->nArmed == nMode)) {
        if (!SnapCreationPoint(lp, nullptr, FALSE))
            SetCanvasCursor(nMode == 90 || nMode == 92 ? kCmvFreeLineCursor : m_nCursorId);
        return TRUE;
    }
    if (!pFamily)
        return TRUE;

    // The first move after the press: the start point, the first outline, the dragging value.
    if (pFamily->nPressed == nMode) {
        // The press of these tools has already put an outline on screen. It is taken away before
        // the start point moves, while its old position is still known.
        if (CmvPressDrew(nMode))
            DrawCreationOutline(nMode, m_ptLastFeedback);
        const bool bOnePoint = m_arClickPoints.GetSize() == 1 && CmvPressDrew(nMode);
        CPoint s;
        if (pFamily->start == kCmvStartA) {
            CaptureMouse();
            if (m_bSnapToShapes && m_pModel->SnapToShapes(&m_listSelected, s, m_ptTrackStart, TRUE))
                m_ptTrackStart = s;
            else if (CmvGridShown(m_pModel))
                m_ptTrackStart = gridPoint(m_ptTrackStart);
            // From here the start is kept twice, in logical units in m_ptTrackStart and in device
            // units in m_ptCreateAnchor, and the two must be changed together.
            POINT a = m_ptTrackStart;
            ClampPointsToPage(0, &a, 1);
            m_ptTrackStart = a;
            m_ptCreateAnchor = toDevice(m_ptTrackStart);
        } else {
            POINT a = m_ptTrackStart;
            ClampPointsToPage(0, &a, 1);
            m_ptTrackStart = a;
            POINT pp = m_ptCreateAnchor;
            DPtoLPPoint(&pp);
            ClampPointsToPage(0, &pp, 1);
            m_ptCreateAnchor = toDevice(pp);
            const bool bGridFirst = pFamily->start == kCmvStartGridFirst;
            if (bGridFirst && CmvGridShown(m_pModel)) {
                m_ptTrackStart = gridPoint(m_ptTrackStart);
                m_ptCreateAnchor = toDevice(m_ptTrackStart);
            }
            // Runs after the grid of a grid-first tool and replaces its result when a shape is in
            // reach. The other tools come to the grid only if this fails.
            if (m_bSnapToShapes && m_pModel->SnapToShapes(&m_listSelected, s, m_ptTrackStart, TRUE)) {
                m_ptTrackStart = s;
                m_ptCreateAnchor = toDevice(s);
            } else if (!bGridFirst && CmvGridShown(m_pModel)) {
                m_ptTrackStart = gridPoint(m_ptTrackStart);
                m_ptCreateAnchor = toDevice(m_ptTrackStart);
            }
            CaptureMouse();
        }
        // A click tool's first collected point is the start point.
        if (bOnePoint)
            m_arClickPoints[0] = m_ptTrackStart;
        DrawCreationOutline(nMode, m_ptCreateAnchor);
        // There is no return here: the same move goes on into the drag step, which reads the new
        // mode.
        m_nTrackMode = pFamily->nDragging;
    }

    // The drag step.
    const int nDrag = m_nTrackMode;
    CPoint p = ptDevice, s;
    if (SnapCreationPoint(lp, &s, pFamily->bAxisSnap)) {
        p = toDevice(s);
    } else {
        SetCanvasCursor(m_nCursorId);
        if (bGridCtrl)
            p = toDevice(gridPoint(lp));
    }
    DrawCreationOutline(nDrag, m_ptLastFeedback);
    // The constraint comes after the snap and so has the last word on where the end lies.
    if (bConstrain) {
        POINT q = p;
        if (pFamily->constraint == kCmvSquare)
            ConstrainToSquare(&q);
        else if (pFamily->constraint == kCmvFromPress)
            SnapLinePoints45(m_ptCreateAnchor, &q);
        else if (m_arClickPoints.GetSize() > 0)
            SnapLinePoints45(lastCollectedDevice(), &q);
        p = q;
    }
    DrawCreationOutline(nDrag, p);
    // This gets the mouse's own logical position, not the snapped or constrained end.
    FormatCursorText(&lp.x, &lp.y);
    if (pFamily->bKeepAutoScroll)
        *pbKeepAutoScroll = TRUE;
    return TRUE;
}
