// Per-move feedback of the rotate, shear, distort and bend drags: the device point turned into
// the transformation, the actors' previous ghosts erased and the new ones drawn (NOT-XOR, in the
// window's overlay), the ghosts' extent marked on the rulers and written to the status texts;
// and the operations that erase each kind of ghost feedback when a drag ends.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"
#include "feedback/fotrackguide_p.h"

#include "dc.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/fopangles.h"
#include "geometry/fopsimplepolygon.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "shape/fodrawshape.h"
#include "windc.h"
#include "wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

// Turns the pointer moves of a transform drag into parameters and shows them as ghosts that vanish
// when drawn a second time. The Track methods compute first, then open an overlay DC, let the
// matching End or Erase method remove the last step's ghosts and ruler marks, and draw with the
// new values. That order matters, since NOT-XOR erases a figure only while the same figure can be
// repeated. Rotation and shear return early when nothing changed; distortion and bend redraw on
// each move. Shear, distortion and bend share two polygons, created on first use and then kept.
FOPSimplePolygon& CFOViewCore::GetTrackPolygon()
{
    if (!m_pTrackPolygon)
        m_pTrackPolygon = std::make_shared<FOPSimplePolygon>();
    return *m_pTrackPolygon;
}

FOPSimpleCompositePolygon& CFOViewCore::GetTrackCompositePolygon()
{
    if (!m_pTrackCompositePolygon)
        m_pTrackCompositePolygon = std::make_shared<FOPSimpleCompositePolygon>();
    return *m_pTrackCompositePolygon;
}

// ---------------------------------------------------------------------------------------
// Ruler marks and status texts

void CFOViewCore::ShowTrackRectOnRulers(const CRect& rcLogical)
{
    if (!m_bShowRulerMarks)
        return;
    FOOverlayDC dc(this, FALSE);
    // The old mark goes first, while m_rcRulerMark still holds the rectangle it was drawn with;
    // overwriting that member earlier would leave the old mark on the rulers.
    if (m_bRulerMarkShown)
        DrawGuideRect(dc.Get(), &m_rcRulerMark);
    m_rcRulerMark = rcLogical;
    DrawGuideRect(dc.Get(), &m_rcRulerMark);
    m_bRulerMarkShown = TRUE;
}

namespace {

void TffEraseRulerMarks(CFOViewCore& core)
{
    if (!core.m_bShowRulerMarks || !core.m_bRulerMarkShown)
        return;
    FOOverlayDC dc(&core, FALSE);
    core.DrawGuideRect(dc.Get(), &core.m_rcRulerMark);
    // Without this reset a second call would draw the mark again instead of erasing it.
    core.m_bRulerMarkShown = FALSE;
}

// The tracked shape's bounds, or the selection's, normalised.
CRect TffTrackRect(CFOViewCore& core)
{
    CRect r;
    if (core.m_pTrackShape)
        r = core.m_pTrackShape->GetBoundRect();
    else
        core.GetSelectionRect(&r);
    r.NormalizeRect();
    return r;
}

}  // namespace

// The device point in logical units, snapped to other shapes (with the guide feedback) or else
// to the grid, then clamped into the page.
CPoint FOPrepareTrackPoint(CFOViewCore& core, const POINT* pDevice)
{
    POINT p = pDevice ? *pDevice : POINT{0, 0};
    core.DPtoLPPoints(&p, 1);
    bool bShapeSnap = false;
    if (core.m_bSnapToShapes) {
        CPoint snapped;
        if (core.m_pModel && core.m_pModel->SnapToShapes(&core.m_listSelected, snapped, CPoint(p), FALSE)) {
            p = snapped;
            bShapeSnap = true;
        }
        FOShowSnapGuide(core, bShapeSnap ? &snapped : nullptr, 28251, false);
    } else {
        core.SetCanvasCursor(28251);
    }
    // The grid is left out after a shape snap, as it could pull the point off the place just
    // found. Clamping comes last, so that a snap cannot undo it.
    CFOFormProperties* pForm = core.m_pModel ? core.m_pModel->GetFormProperties() : nullptr;
    if (!bShapeSnap && pForm && pForm->m_bWithGrid)
        core.SnapPointToGrid(&p, p.x, p.y);
    core.ClampPointsToPageIfLimited(0, &p, 1);
    return p;
}

// The line from the centre to the rotation handle and the circle around it (NOT-XOR).
void FODrawRotateHandleMark(CFOViewCore& core, CDC* pDC, const CPoint& c, const CPoint& h, const SIZE& r)
{
    const int nSaved = pDC->SaveDC();
    pDC->SelectObject(core.GetFeedbackPen());
    pDC->SetROP2(R2_NOTXORPEN);
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->MoveTo(c);
    pDC->LineTo(h);
    pDC->Ellipse(h.x - r.cx - 1, h.y - r.cy - 1, h.x + r.cx + 1, h.y + r.cy + 1);
    pDC->RestoreDC(nSaved);
}

// ---------------------------------------------------------------------------------------
// Rotation

void CFOViewCore::TrackRotate(UINT nFlags, int x, int y)
{
    // Only the direction from the centre counts, so the point skips FOPrepareTrackPoint. A press
    // at 2690 tenths with the pointer now at -890 differs by -3580, which normalises to 20, a turn
    // of 2 degrees.
    POINT p{x, y};
    DPtoLPPoints(&p, 1);
    // The turn from the press, -180 to 180 degrees: the line angles run from -90 to 270 degrees,
    // so a turn across the handle above the centre would otherwise count nearly a whole circle.
    int nAngle = static_cast<int>(FONormalizeAngleTenthsSigned(
        FOGetLineAngleTenths(m_ptRotateCenter.x, m_ptRotateCenter.y, p.x, p.y) - m_nTrackStartAngle));
    // Steps of angleStep, toward 0 degrees.
    if (((nFlags & MK_SHIFT) || m_bSnapAngles) && m_nAngleStep > 0)
        nAngle = m_nAngleStep * (nAngle / m_nAngleStep);
    SIZE r = m_sizeHandle;
    DPtoLP(&r);
    // With a step of 150 tenths both 160 and 290 were cut to 150, so moves within one step stop
    // here and leave the ghosts alone.
    if (nAngle == m_nTrackLastAngle)
        return;

    FOOverlayDC dc(this, TRUE);
    EndRotateFeedback(dc.Get());
    CRect rcSelection;
    GetSelectionRect(&rcSelection);
    // Drawing the old mark again removes it, provided centre and size match the last draw. The
    // point -1, -1 means that no mark is up.
    const CPoint ptLineFrom = m_pTrackShape ? m_pTrackShape->GetRotateCenter() : rcSelection.CenterPoint();
    if (m_ptRotateHandlePoint != CPoint(-1, -1))
        FODrawRotateHandleMark(*this, dc.Get(), ptLineFrom, m_ptRotateHandlePoint, r);

    // Doubles keep the half unit that integer centres lose: edges 0 and 5 give 2.5 here, while
    // CenterPoint gives 2.
    double cx = (rcSelection.left + rcSelection.right) / 2.0, cy = (rcSelection.top + rcSelection.bottom) / 2.0;
    if (m_pTrackShape)
        m_pTrackShape->GetRotateCenterD(cx, cy);
    m_actors.TrackRotateAbout(dc.Get(), cx, cy, nAngle, &m_bRotateFeedbackState);

    if (m_pTrackShape) {
        CPoint h;
        if (m_pTrackShape->GetRotatedHandlePoint(h, nAngle, static_cast<int>(cx), static_cast<int>(cy))) {
            m_ptRotateHandlePoint = h;
            FODrawRotateHandleMark(*this, dc.Get(), ptLineFrom, h, r);
        }
    } else if (m_ptRotateHandleStart != CPoint(-1, -1)) {
        POINT h;
        RotateHandlePointAbout(&h, nAngle, cx, cy);
        m_ptRotateHandlePoint = h;
        FODrawRotateHandleMark(*this, dc.Get(), ptLineFrom, h, r);
    }
    FOShowActorsExtent(*this);
    m_nTrackLastAngle = nAngle;
}

// ---------------------------------------------------------------------------------------
// Shear

void CFOViewCore::TrackShear(const POINT* pDevice, UINT nFlags)
{
    const CPoint p = FOPrepareTrackPoint(*this, pDevice);
    const int nHandle = m_nTrackHandle;
    const BOOL bVertical = FOGetSideHandleAxis(&nHandle) == 1;
    const CRect rc = TffTrackRect(*this);
    POINT a;
    FOGetRectHandlePoints(a, rc, &nHandle, p);

    int nLine = FOGetLineAngle(POINT{p.x - a.x, p.y - a.y});
    if (bVertical)
        nLine = 9000 - nLine;
    // A line and its reverse give the same shear, so angles beyond 90 degrees are folded by half a
    // turn: 17000 becomes 35000 and then -1000, and -17000 becomes 1000.
    int d = FONormalizeAngleHundredthsSigned(nLine);
    if (d < -9000 || d > 9000)
        d = FONormalizeAngleHundredthsSigned(d + 18000);

    // While scaling, the factor is the pointer's distance from a along the handle's axis over the
    // distance at the press: 150 now against 100 then gives 150/100.
    FOFraction f(1, 1);
    if (m_bTrackScaling) {
        f = bVertical ? FOFraction(p.y - a.y, m_ptTrackStart.y - a.y) : FOFraction(p.x - a.x, m_ptTrackStart.x - a.x);
    }
    // The nearest step of the angle.
    int nAbs = std::abs(d);
    // m_nAngleStep is in tenths, this angle in hundredths. Rounding the absolute value treats both
    // directions alike: with a step of 1500, 2200 goes to 1500 and 2300 to 3000.
    const int nStep = m_nAngleStep * 10;
    if (((nFlags & MK_SHIFT) || m_bSnapAngles) && nStep > 0)
        nAbs = nStep * ((nAbs + nStep / 2) / nStep);
    // The cap of 89 degrees keeps the tangent finite, as it grows without bound toward 90; the
    // sign comes back afterwards.
    int g = std::min(FONormalizeAngleHundredths(nAbs), 8900);
    if (d < 0)
        g = -g;
    if (g == m_nTrackLastAngle && f == m_fracTrack)
        return;

    m_fracTrack = f;
    m_bTrackHorizontal = !bVertical;
    FOOverlayDC dc(this, TRUE);
    EndShearFeedback(dc.Get());
    m_ptTrackAnchorPoint = a;
    BOOL bVert = bVertical;
    m_bShearGhostsShown = m_actors.TrackShear(dc.Get(), CPoint(a), GetTrackCompositePolygon(), GetTrackPolygon(),
                                              m_bTrackScaling, f, g, &bVert) != 0;
    FOShowActorsExtent(*this);
    m_nTrackLastAngle = g;
}

// ---------------------------------------------------------------------------------------
// Distortion

void CFOViewCore::TrackDistort(const POINT* pDevice, UINT)
{
    const CPoint p = FOPrepareTrackPoint(*this, pDevice);
    const CRect rc = TffTrackRect(*this);
    // Corner handles 0, 2, 4, 6 move corners 0 to 3; side handles move none.
    if (m_nTrackHandle >= 0 && m_nTrackHandle <= 6 && m_nTrackHandle % 2 == 0)
        GetTrackPolygon().GetPointForWrite(m_nTrackHandle / 2) = p;
    FOOverlayDC dc(this, TRUE);
    EraseDistortFeedback(dc.Get());
    m_actors.TrackBendFrame(dc.Get(), GetTrackCompositePolygon(), GetTrackPolygon(), rc);
    FOShowActorsExtent(*this);
}

// ---------------------------------------------------------------------------------------
// Bend

namespace {

enum TffBendSide { TffNoSide, TffBottom, TffLeft, TffTop, TffRight };

}  // namespace

void CFOViewCore::TrackBend(const POINT* pDevice, UINT)
{
    const bool bHorizontal = m_bTrackHorizontal != FALSE;
    const CRect rc = TffTrackRect(*this);
    const CPoint pt = FOPrepareTrackPoint(*this, pDevice);
    const int nSpan = (bHorizontal ? rc.Height() : rc.Width()) - 1;
    const CPoint c((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);

    // u is the point where the bend is held. It starts on the middle line of the bounds, level
    // with the press, and handles 0 to 7 move it to one side; other values leave it there with
    // TffNoSide.
    CPoint u = bHorizontal ? CPoint(m_ptTrackStart.x, c.y) : CPoint(c.x, m_ptTrackStart.y);
    TffBendSide side = TffNoSide;
    switch (m_nTrackHandle) {
    case 1: u.y = rc.bottom; side = TffBottom; break;
    case 2:
    case 3:
    case 4: u.x = rc.left; side = TffLeft; break;
    case 5: u.y = rc.top; side = TffTop; break;
    case 0:
    case 6:
    case 7: u.x = rc.right; side = TffRight; break;
    default: break;
    }
    const CPoint uLine = u;
    const int dx = pt.x - u.x, dy = pt.y - u.y;
    const bool bOffLine = bHorizontal ? dx != 0 : dy != 0;

    int b = 0;
    bool bBent = false;
    FOFraction f(1, 1);
    // A displacement of less than a hundredth of the distance along the line is no bend.
    if (bOffLine && (bHorizontal ? std::abs(dy) < std::abs(dx) * 100 : std::abs(dx) < std::abs(dy) * 100)) {
        int a = 0;
        // b is the signed radius of the circle that touches the line at u and passes through the
        // pointer. With dx 50 and dy 100 it is (10000 / 50 + 50) / 2 = 125; the pointer is then 75
        // and 100 from the new centre, which again makes 125. The square is formed in long long
        // because it can exceed an int.
        if (bHorizontal) {
            b = (static_cast<int>(static_cast<long long>(dy) * dy / dx) + dx) / 2;
            u.x += b;
            a = FOGetLineAngle(POINT{pt.x - u.x, dy});
        } else {
            b = (dy + static_cast<int>(static_cast<long long>(dx) * dx / dy)) / 2;
            u.y += b;
            a = FOGetLineAngle(POINT{dx, pt.y - u.y}) - 9000;
        }
        int nArc = 0;
        // The pointer's direction from the centre becomes the arc swept from the anchor; side and
        // the sign of b decide whether it is mirrored or turned by 180 degrees. Without a side it
        // is half the arc.
        if (side == TffNoSide) {
            if (b < 0)
                a += 18000;
            if (bHorizontal)
                a = 18000 - a;
            nArc = std::abs(FONormalizeAngleHundredthsSigned(a));
        } else if (b < 0) {
            if (side == TffLeft)
                a += 18000;
            else if (side == TffRight)
                a = 18000 - a;
            nArc = FONormalizeAngleHundredths(side == TffTop ? -a : a);
        } else {
            if (side == TffLeft)
                a = -a;
            else if (side == TffBottom)
                a = 18000 - a;
            else if (side == TffTop)
                a += 18000;
            nArc = FONormalizeAngleHundredths(a);
        }
        const double dCircumference = 2.0 * std::abs(b) * std::numbers::pi;
        // A radius of 0 would make the division below fail, and integer halving can produce it: dx
        // 1 and dy 0 give 1 / 2 = 0.
        if (b != 0 && nArc != 0) {
            if (m_bTrackScaling) {
                int n = FONormalizeAngleHundredths(nArc);
                if (side == TffNoSide)
                    n *= 2;
                // Length of the arc up to the pointer: b 125 and n 5313 give 115, so a span of 200
                // is scaled by 115/200.
                const int nLength = static_cast<int>(n * dCircumference / 36000.0);
                f = FOFraction(nLength, nSpan);
            } else {
                // Here nArc is half the angle that the whole span takes on the circle, and it only
                // decides bBent: a span under 0.02 degrees gives 0 and counts as unbent.
                nArc = static_cast<int>(nSpan * 360.0 / dCircumference * 100.0) / 2;
            }
            bBent = nArc != 0;
        }
    }
    if (!bBent) {
        // Unbent, possibly stretched along the handle axis.
        b = 0;
        u = uLine;
        if (m_bTrackScaling) {
            // Measured inward from the held edge, so right and bottom change sign: dy -150 at the
            // bottom with a span of 200 gives 150/200. From the middle the offset covers half the
            // span and is doubled.
            int s = bHorizontal ? dy : dx;
            if (side == TffRight || side == TffBottom)
                s = -s;
            if (side == TffNoSide)
                s *= 2;
            f = FOFraction(s, nSpan);
        }
    }
    // A fraction that is invalid, 1 or 0 is handed on as no scaling, since 1 changes nothing and 0
    // would flatten the shapes.
    m_bTrackScaling = f.IsValid() && !(f == FOFraction(1, 1)) && f.m_nNumerator != 0;
    m_fracTrack = f;

    FOOverlayDC dc(this, TRUE);
    EraseBendFeedback(dc.Get());
    m_actors.TrackBend(dc.Get(), m_nBendDirection, u, bHorizontal, m_bTrackScaling, f, b, b,
                       GetTrackCompositePolygon(), GetTrackPolygon(), rc);
    m_ptTrackAnchorPoint = u;
    // b keeps its sign, which tells the side of the line on which the centre lies; 0 stands for
    // unbent.
    m_ptTrackAnchor2 = CPoint(b, b);
    FOShowActorsExtent(*this);
}

// ---------------------------------------------------------------------------------------
// Ending the feedback

void CFOViewCore::EndOutlineFeedback(CDC* pDC)
{
    TffEraseRulerMarks(*this);
    m_actors.EndHandleFeedback(pDC);
}

void CFOViewCore::EndHandleAnchorFeedback(CDC* pDC)
{
    TffEraseRulerMarks(*this);
    m_actors.EndFrameHandleFeedback(pDC);
}

void CFOViewCore::EndResizeFeedback(CDC* pDC)
{
    TffEraseRulerMarks(*this);
    m_actors.EndScaleFeedback(pDC);
}

void CFOViewCore::EndMirrorFeedback(CDC* pDC)
{
    TffEraseRulerMarks(*this);
    m_actors.EndRotateByPointsFeedback(pDC);
}

void CFOViewCore::EndRotateFeedback(CDC* pDC)
{
    TffEraseRulerMarks(*this);
    m_actors.EndRotateFeedback(pDC);
}

void CFOViewCore::EndMoveFeedback(CDC* pDC)
{
    TffEraseRulerMarks(*this);
    m_actors.EndMoveFeedback(pDC);
}

void CFOViewCore::EndDataDragFeedback(CDC* pDC)
{
    TffEraseRulerMarks(*this);
    m_actors.EndMoveSimpleFeedback(pDC);
}

void CFOViewCore::EndCentreFeedback(CDC* pDC)
{
    TffEraseRulerMarks(*this);
    m_actors.EndHandleFeedback(pDC);
}

void CFOViewCore::EndShearFeedback(CDC* pDC)
{
    TffEraseRulerMarks(*this);
    // A shear of 0 degrees drew no ghosts, so there are none to erase.
    if (m_bShearGhostsShown)
        m_actors.EndShearFeedback(pDC);
    // Cleared so that a second end call does not draw the ghosts back in.
    m_bShearGhostsShown = FALSE;
}

void CFOViewCore::EraseDistortFeedback(CDC* pDC)
{
    TffEraseRulerMarks(*this);
    m_actors.DrawBendFrameFeedback(pDC);
}

void CFOViewCore::EraseBendFeedback(CDC* pDC)
{
    TffEraseRulerMarks(*this);
    m_actors.DrawBendFeedback(pDC);
}
