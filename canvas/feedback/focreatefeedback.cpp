// Creation feedback of the drawing tools: the figure of the shape being drawn, the snap marker,
// the drop-target frame and the hovered port, drawn by NOT-XOR into the window's overlay in
// device units, so that drawing a figure twice at one point removes it.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"
#include "feedback/fotrackguide_p.h"

#include "dc.h"
#include "gdiobj.h"
#include "geom/focurves.h"
#include "geom/focurves2.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "page/foportlinks.h"
#include "shape/fodrawshape.h"
#include "shape/fopagehooks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The device point through logical units, clamped into the page when the page limits drawing.
CPoint CfbClamp(CFOViewCore& core, const CPoint& ptDevice)
{
    // Clamping works on logical points, hence the way there and back. Rounding may shift the point
    // a little, but the same input gives the same result, which the second, removing draw depends
    // on.
    POINT p = ptDevice;
    core.DPtoLPPoints(&p, 1);
    core.ClampPointsToPageIfLimited(0, &p, 1);
    core.LPtoDPPoints(&p, 1);
    return p;
}

// The clicked points in device units, the last one first clamped into the page in place.
std::vector<POINT> CfbClickPoints(CFOViewCore& core)
{
    const int n = static_cast<int>(core.m_arClickPoints.GetSize());
    if (n > 0) {
        // The clamped point is written back in logical units, so later reads of the click points
        // meet the same value. Earlier clicks are not touched.
        POINT last = core.m_arClickPoints[n - 1];
        core.ClampPointsToPageIfLimited(0, &last, 1);
        core.m_arClickPoints[n - 1] = last;
    }
    std::vector<POINT> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        pts[static_cast<size_t>(i)] = core.m_arClickPoints[i];
    // Skipped for an empty list, where the vector has no data to point to.
    if (n > 0)
        core.LPtoDPPoints(pts.data(), n);
    return pts;
}

// The overlay DC prepared for NOT-XOR drawing while it lives.
class CfbTrackDC {
public:
    // m_dc is a member and so is ready before this body prepares it.
    explicit CfbTrackDC(CFOViewCore& core) : m_core(core), m_dc(&core, FALSE) { core.PrepareRubberBandDC(m_dc.Get()); }
    // The destructor body runs before m_dc is destroyed, so the overlay still exists while its
    // state is restored.
    ~CfbTrackDC() { m_core.RestoreRubberBandDC(m_dc.Get()); }
    CfbTrackDC(const CfbTrackDC&) = delete;
    CfbTrackDC& operator=(const CfbTrackDC&) = delete;
    CDC* operator->() const { return m_dc.Get(); }
    CDC* Get() const { return m_dc.Get(); }

private:
    CFOViewCore& m_core;
    FOOverlayDC m_dc;
};

void CfbLine(CDC* pDC, const POINT& a, const POINT& b)
{
    pDC->MoveTo(a);
    pDC->LineTo(b);
}

POINT CfbPt(double x, double y) { return POINT{FORound(x), FORound(y)}; }

// A logical length along one axis in device pixels.
int CfbDeviceLength(CFOViewCore& core, int nLogical, bool bVertical)
{
    // Both sides of the size hold the length, so one conversion serves either axis. The absolute
    // value drops the sign that a flipped axis would bring.
    SIZE s{nLogical, nLogical};
    core.LPtoDP(&s);
    return std::abs(bVertical ? s.cy : s.cx);
}

// The ellipse rectangle from p0 to p1 (right and bottom + 1), p0 its centre when drawing from
// the centre.
CRect CfbEllipseRect(const POINT& p0, const POINT& p1, BOOL bFromCentre)
{
    // Normalizing lets the drag go in any direction. The added 1 makes up for the right and bottom
    // edges that ellipse drawing leaves out: (10, 10) to (50, 30) gives 10, 10, 51, 31, and so
    // does the reverse drag.
    CRect r{CPoint(p0), CPoint(p1)};
    r.NormalizeRect();
    ++r.right;
    ++r.bottom;
    if (bFromCentre)
        FOMirrorAboutPress(r, p0, p1);
    return r;
}

// The radius line from the rectangle's centre to pt, pt moved out onto the circle of radius
// max(w, h) / 2 when it lies within it.
void CfbRadiusLine(CDC* pDC, const CRect& r, POINT pt)
{
    const CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const double dRadius = std::max(r.Width(), r.Height()) / 2.0;
    const double d = FODistance(c.x, c.y, pt.x, pt.y);
    // For a 100 by 60 rectangle centred on (50, 30) the radius is 50. The point (60, 30) is 10
    // away and moves out to (100, 30), while one further off than 50 stays. A distance of 0 has no
    // direction and would divide by zero.
    if (d > 0 && d < dRadius)
        pt = CfbPt(c.x + (pt.x - c.x) * dRadius / d, c.y + (pt.y - c.y) * dRadius / d);
    CfbLine(pDC, c, pt);
}

// The angle of the vector in hundredths of a degree, snapped to the step when given.
int CfbSnappedAngle(POINT v, int nStep)
{
    int a = FONormalizeAngleHundredths(FOGetLineAngle(v));
    // With a step of 1500, an angle of 2300 gives (2300 + 750) / 1500 = 2 and so 3000. An angle of
    // 35500 rounds up to 36000, a full turn, which is why the result is normalized again.
    if (nStep != 0)
        a = FONormalizeAngleHundredths((a + nStep / 2) / nStep * nStep);
    return a;
}

// A Bezier chain whose last segment has a single inner point raised to a cubic (logical units).
void CfbCompleteBezierChain(CArray<CPoint, CPoint>& pts)
{
    const int k = static_cast<int>(pts.GetSize());
    // A whole chain has 1 + 3n points. Three or six points leave a remainder of 2 and gain one
    // point; afterwards the remainder is 0, so calling this again on the same chain changes
    // nothing.
    if (k < 3 || (k - 1) % 3 != 2)
        return;
    const CPoint q0 = pts[k - 3], q1 = pts[k - 2], q2 = pts[k - 1];
    pts[k - 2] = CPoint(q0.x + 2 * (q1.x - q0.x) / 3, q0.y + 2 * (q1.y - q0.y) / 3);
    pts[k - 1] = CPoint(q1.x + 2 * (q2.x - q1.x) / 3, q1.y + 2 * (q2.y - q1.y) / 3);
    pts.Add(q2);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Two-point tools

void CFOViewCore::DrawLineFeedback(const CPoint& ptDevice)
{
    // The raw point is kept, not the clamped one, so that passing it in again repeats the whole
    // computation and hits the same pixels. DrawBandFeedbackAgain and CancelTracking rely on this.
    // The anchor is already in device units.
    m_ptLastFeedback = ptDevice;
    const CPoint m = CfbClamp(*this, ptDevice);
    CfbTrackDC dc(*this);
    CfbLine(dc.Get(), m_ptCreateAnchor, m);
}

void CFOViewCore::DrawTwoPointBezierFeedback(const CPoint& ptDevice)
{
    m_ptLastFeedback = ptDevice;
    const CPoint m = CfbClamp(*this, ptDevice);
    const CPoint a = m_ptCreateAnchor;
    // Both inner points lie on the vertical halfway between the ends, so the curve leaves each end
    // horizontally. From (0, 0) to (100, 60) they are (50, 0) and (50, 60).
    const int xm = (a.x + m.x) / 2;
    const POINT pts[4] = {a, {xm, a.y}, {xm, m.y}, m};
    CfbTrackDC dc(*this);
    dc->PolyBezier(pts, 4);
}

void CFOViewCore::DrawDimLineFeedback(const CPoint& ptDevice)
{
    m_ptLastFeedback = ptDevice;
    const CPoint m = CfbClamp(*this, ptDevice);
    const CPoint a = m_ptCreateAnchor;
    CfbTrackDC dc(*this);
    switch (m_nDrawShapeType) {
    case 201: {
        // The dimension line lies above the anchor by the converted extension. Each extension line
        // runs 10 pixels past it from whichever side its end lies on: with a.y = 200 and a length
        // of 30 the line is at 170, the anchor's extension ends at 160, and one from m.y = 100
        // ends at 180.
        const int y = a.y - CfbDeviceLength(*this, m_nDimExtA, true);
        CfbLine(dc.Get(), a, POINT{a.x, y > a.y ? y + 10 : y - 10});
        CfbLine(dc.Get(), m, POINT{m.x, y > m.y ? y + 10 : y - 10});
        CfbLine(dc.Get(), POINT{m.x, y}, POINT{a.x, y});
        break;
    }
    case 202: {
        // The same figure turned: the dimension line stands to the left of the anchor, and the
        // extensions run horizontally 10 pixels past it.
        const int x = a.x - CfbDeviceLength(*this, m_nDimExtA, false);
        CfbLine(dc.Get(), m, POINT{m.x < x ? x + 10 : x - 10, m.y});
        CfbLine(dc.Get(), a, POINT{a.x < x ? x + 10 : x - 10, a.y});
        CfbLine(dc.Get(), POINT{x, m.y}, POINT{x, a.y});
        break;
    }
    case 203: {
        if (m == a)
            break;
        // The leader runs from the pointer through the anchor and on by the extension length; a 20
        // pixel shoulder at the pointer then leads away from the anchor.
        const double t = std::atan2(double(m.y - a.y), double(m.x - a.x));
        const double d = CfbDeviceLength(*this, m_nDimExtA, false);
        const POINT leader[3] = {m, a, CfbPt(a.x - d * std::cos(t), a.y - d * std::sin(t))};
        dc->Polyline(leader, 3);
        CfbLine(dc.Get(), m, POINT{a.x < m.x ? m.x + 20 : m.x - 20, m.y});
        break;
    }
    default: {
        if (m == a)
            break;
        // The dimension line runs parallel to the measured one. With A = (0, 0), M = (100, 0), da
        // = 20 and db = 30 the normal is (0, -1). The anchor's points start at y = 30 and 20 and
        // are mirrored to -30 and -20, the side on which the points at M are built.
        const double t = std::atan2(double(a.y - m.y), double(a.x - m.x));
        const double nx = -std::sin(t), ny = std::cos(t);
        const double da = CfbDeviceLength(*this, m_nDimExtA, false);
        const double db = CfbDeviceLength(*this, m_nDimExtB, false);
        // The points at the anchor are built on the other side and reflected across A-M.
        POINT aExt = CfbPt(a.x - db * nx, a.y - db * ny);
        POINT aDim = CfbPt(a.x - da * nx, a.y - da * ny);
        FOMirrorPoint(aExt, a, m);
        FOMirrorPoint(aDim, a, m);
        CfbLine(dc.Get(), a, aExt);
        CfbLine(dc.Get(), m, CfbPt(m.x + db * nx, m.y + db * ny));
        CfbLine(dc.Get(), aDim, CfbPt(m.x + da * nx, m.y + da * ny));
        break;
    }
    }
}

void CFOViewCore::DrawCalloutFeedback(const CPoint& ptDevice)
{
    m_ptLastFeedback = ptDevice;
    const CPoint m = CfbClamp(*this, ptDevice);
    const CPoint a = m_ptCreateAnchor;
    // Nothing is drawn for a drag of no length, on the first call and the removing call alike, so
    // the overlay stays balanced.
    if (m == a)
        return;
    // The body has a fixed size of 100 by 50 pixels around the pointer, and the anchor is where
    // the tail ends.
    const CRect body(m.x - 50, m.y - 25, m.x + 50, m.y + 25);
    FOCalloutGeometry* pGeom = FOCalloutGeometryHook();
    CfbTrackDC dc(*this);
    if (m_nDrawShapeType == 84) {
        // Filled so that it works without the hook: the last two points are equal, and the leader
        // is then drawn as a single line from the anchor to the pointer.
        CPoint leader[3] = {a, m, m};
        if (pGeom)
            pGeom->GetCaptionLeader(a, body, leader);
        dc->Polyline(leader, leader[1] == leader[2] ? 2 : 3);
        dc->Rectangle(&body);
        return;
    }
    std::vector<CPoint> outline(256);
    const int n = pGeom ? pGeom->GetCalloutOutline(m_nDrawShapeType, body, a, outline.data(), 256) : 0;
    if (n > 1) {
        // The count is capped at the buffer size in case the hook reports more points than it was
        // given room for.
        dc->Polygon(outline.data(), std::min(n, 256));
    } else {
        // Without the callout family the body and a straight tail stand in.
        dc->Rectangle(&body);
        CfbLine(dc.Get(), a, m);
    }
    if (m_nDrawShapeType != 87)
        return;
    auto bubble = [&](const CPoint& c, int hx, int hy) { dc->Ellipse(c.x - hx, c.y - hy, c.x + hx, c.y + hy); };
    // Three bubbles lead from halfway back to the anchor and get smaller on the way. The lower
    // limits keep them visible: 25 / 6 rounds to 4 and is raised to 8, so the first has half sizes
    // of 8 by 8, and the last has 3 by 2.
    bubble(CPoint((a.x + m.x) / 2, (a.y + m.y) / 2), std::max(FORound(50 / 6.0), 8), std::max(FORound(25 / 6.0), 8));
    bubble(CPoint(a.x + (m.x - a.x) / 4, a.y + (m.y - a.y) / 4), std::max(FORound(50 / 10.0), 4),
           std::max(FORound(25 / 10.0), 4));
    bubble(a, std::max(FORound(50 / 16.0), 2), std::max(FORound(25 / 16.0), 2));
}

void CFOViewCore::DrawArcFeedback(const CPoint& ptDevice)
{
    m_ptLastFeedback = ptDevice;
    const CPoint m = CfbClamp(*this, ptDevice);
    const CPoint a = m_ptCreateAnchor;
    if (m == a)
        return;
    // The arc bulges by a quarter of the distance. From a = (0, 0) to m = (100, 0), r is 25, both
    // offset points end up at y = -25, and the arc passes through their middle (50, -25).
    const int r = FORound(FODistance(a.x, a.y, m.x, m.y) / 4);
    const double t = std::atan2(double(a.y - m.y), double(a.x - m.x));
    const double nx = -std::sin(t), ny = std::cos(t);
    POINT aOff = CfbPt(a.x - r * nx, a.y - r * ny);
    FOMirrorPoint(aOff, a, m);
    const POINT mOff = CfbPt(m.x + r * nx, m.y + r * ny);
    const POINT bulge{(aOff.x + mOff.x) / 2, (aOff.y + mOff.y) / 2};
    RECT rc{};
    POINT centre{};
    FOArcRectFromPoints(rc, centre, a, bulge, m);
    CfbTrackDC dc(*this);
    // Arcs run counterclockwise by default, so starting at the pointer and ending at the anchor
    // takes the side with the bulge.
    dc->Arc(&rc, m, a);
}

// ---------------------------------------------------------------------------------------
// Three-click tools: the ellipse, then the radius to the start point, then the figure.

namespace {

enum CfbThreeClickKind { kCfbArc, kCfbPie, kCfbChord };

// The number of clicks so far picks the stage: one click sizes the ellipse with the pointer, two
// show the radius to the start point, three show the finished figure. With no click, or more than
// three, nothing is drawn.
void CfbDrawThreeClick(CFOViewCore& core, const CPoint& ptDevice, CfbThreeClickKind kind)
{
    core.m_ptLastFeedback = ptDevice;
    const CPoint m = CfbClamp(core, ptDevice);
    const std::vector<POINT> p = CfbClickPoints(core);
    if (p.empty() || p.size() > 3)
        return;
    CfbTrackDC dc(core);
    const BOOL bCentre = core.m_bDrawFromCenter;
    if (p.size() == 1) {
        const CRect r = CfbEllipseRect(p[0], m, bCentre);
        dc->Ellipse(&r);
        if (bCentre)
            CfbRadiusLine(dc.Get(), r, m);
        return;
    }
    // From the second click on, the two stored points fix the rectangle and the pointer moves just
    // the angle.
    const CRect r = CfbEllipseRect(p[0], p[1], bCentre);
    if (p.size() == 2) {
        dc->Ellipse(&r);
        CfbRadiusLine(dc.Get(), r, m);
        return;
    }
    if (kind == kCfbPie) {
        dc->Pie(&r, p[2], m);
        return;
    }
    dc->Arc(&r, p[2], m);
    // The chord shares the arc drawing; what follows adds the straight line between the arc's
    // ends.
    if (kind != kCfbChord)
        return;
    const CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const int w = r.Width(), h = r.Height();
    // Width and height are divisors in the scaling below.
    if (w <= 0 || h <= 0)
        return;
    POINT vs{p[2].x - c.x, p[2].y - c.y};
    POINT ve{m.x - c.x, m.y - c.y};
    // The shorter axis is stretched so that the angle is measured as on a circle. In a 200 by 100
    // rectangle the vector (50, 25) becomes (50, 50), which is 45 degrees.
    if (w >= h) {
        vs.y = vs.y * w / h;
        ve.y = FOMulDiv(ve.y, w, h);
    } else {
        vs.x = vs.x * h / w;
        ve.x = FOMulDiv(ve.x, h, w);
    }
    // The step is multiplied by 10 to reach the hundredths of a degree that CfbSnappedAngle works
    // in, so 150 means 15 degrees. A step of 0 turns snapping off.
    const int nStep = core.m_bSnapAngles ? 10 * core.m_nAngleStep : 0;
    POINT q0{}, q1{};
    FOGetRectPointAtAngle(r, CfbSnappedAngle(vs, nStep), q0);
    FOGetRectPointAtAngle(r, CfbSnappedAngle(ve, nStep), q1);
    CfbLine(dc.Get(), q0, q1);
}

}  // namespace

void CFOViewCore::DrawArc3Feedback(const CPoint& ptDevice) { CfbDrawThreeClick(*this, ptDevice, kCfbArc); }
void CFOViewCore::DrawPieFeedback(const CPoint& ptDevice) { CfbDrawThreeClick(*this, ptDevice, kCfbPie); }
void CFOViewCore::DrawChordFeedback(const CPoint& ptDevice) { CfbDrawThreeClick(*this, ptDevice, kCfbChord); }

// ---------------------------------------------------------------------------------------
// Polylines, polygons and Bezier chains

void CFOViewCore::DrawPolylineFeedback(const CPoint& ptDevice)
{
    m_ptLastFeedback = ptDevice;
    const CPoint m = CfbClamp(*this, ptDevice);
    std::vector<POINT> p = CfbClickPoints(*this);
    if (p.empty())
        return;
    // The pointer serves as a provisional last vertex in this local copy and is not added to the
    // stored clicks.
    p.push_back(m);
    CfbTrackDC dc(*this);
    dc->Polyline(p.data(), static_cast<int>(p.size()));
}

void CFOViewCore::DrawPolygonFeedback(const CPoint& ptDevice)
{
    m_ptLastFeedback = ptDevice;
    const CPoint m = CfbClamp(*this, ptDevice);
    std::vector<POINT> p = CfbClickPoints(*this);
    if (p.empty())
        return;
    const POINT first = p.front();
    // With a single click the closing edge would just run back over the one line there is.
    const bool bClose = p.size() >= 2;
    p.push_back(m);
    if (bClose)
        p.push_back(first);
    CfbTrackDC dc(*this);
    dc->Polyline(p.data(), static_cast<int>(p.size()));
}

namespace {

// The cubic chain of the clicked points (completed in place) drawn up to its last whole
// segment; the update rectangle grows by the points' bounds.
void CfbDrawBezierChain(CFOViewCore& core)
{
    CfbCompleteBezierChain(core.m_arClickPoints);
    const int k = static_cast<int>(core.m_arClickPoints.GetSize());
    if (k == 0)
        return;
    std::vector<POINT> p(static_cast<size_t>(k));
    // Starts at the first point, since a zero rectangle would pull the origin into the bounds.
    CRect rcBounds(core.m_arClickPoints[0], core.m_arClickPoints[0]);
    for (int i = 0; i < k; ++i) {
        p[static_cast<size_t>(i)] = core.m_arClickPoints[i];
        rcBounds.left = std::min(rcBounds.left, p[static_cast<size_t>(i)].x);
        rcBounds.top = std::min(rcBounds.top, p[static_cast<size_t>(i)].y);
        rcBounds.right = std::max(rcBounds.right, p[static_cast<size_t>(i)].x);
        rcBounds.bottom = std::max(rcBounds.bottom, p[static_cast<size_t>(i)].y);
    }
    // An empty update rectangle is replaced, not joined. The bounds are taken before the
    // conversion below, so the rectangle stays in logical units.
    if (core.m_rcCurveUpdate.IsRectEmpty())
        core.m_rcCurveUpdate = rcBounds;
    else
        core.m_rcCurveUpdate.UnionRect(&core.m_rcCurveUpdate, &rcBounds);
    // The drawing takes 1 + 3n points. Five points give 4 / 3 * 3 + 1 = 4, so the fifth waits for
    // its segment to be finished; two points give 1, and nothing is drawn.
    const int nDraw = (k - 1) / 3 * 3 + 1;
    if (nDraw < 4)
        return;
    core.LPtoDPPoints(p.data(), nDraw);
    CfbTrackDC dc(core);
    dc->PolyBezier(p.data(), nDraw);
}

}  // namespace

void CFOViewCore::DrawBezierFeedback(const CPoint& ptDevice)
{
    // The chain is made whole before anything is drawn, so that the drawing that takes the
    // figure off again meets the same points.
    if (m_nDrawShapeType != 232 && m_nDrawShapeType != 273)
        CfbCompleteBezierChain(m_arClickPoints);
    // Types 232 and 273 draw a spline through the clicks and the pointer, the other types a cubic
    // chain. Only 232 goes without the straight polyline beneath.
    if (m_nDrawShapeType != 232)
        DrawPolylineFeedback(ptDevice);
    // Type 232 has skipped the polyline call, which would have stored the point.
    m_ptLastFeedback = ptDevice;
    if (m_arClickPoints.GetSize() == 0)
        return;
    if (m_nDrawShapeType != 232 && m_nDrawShapeType != 273) {
        CfbDrawBezierChain(*this);
        return;
    }
    POINT m = CfbClamp(*this, ptDevice);
    // CfbClamp answers in device units while the clicks are logical. The spline is built in
    // logical units and its result converted as a whole.
    DPtoLPPoints(&m, 1);
    std::vector<POINT> pts;
    for (int i = 0; i < m_arClickPoints.GetSize(); ++i)
        pts.push_back(m_arClickPoints[i]);
    pts.push_back(m);
    std::vector<POINT> curve;
    FOMakeSplinePoints(pts.data(), static_cast<int>(pts.size()), curve);
    if (curve.size() < 2)
        return;
    LPtoDPPoints(curve.data(), static_cast<int>(curve.size()));
    // Repeating the first point closes the curve with a straight edge.
    if (m_nDrawShapeType == 273)
        curve.push_back(curve.front());
    CfbTrackDC dc(*this);
    dc->Polyline(curve.data(), static_cast<int>(curve.size()));
}

void CFOViewCore::DrawClosedBezierFeedback(const CPoint& ptDevice)
{
    // Comes before the polygon, which reads the click points: if the chain were completed after
    // it, the removing draw would meet one point more than the first draw did. The second
    // completion inside CfbDrawBezierChain then finds nothing to do.
    CfbCompleteBezierChain(m_arClickPoints);
    DrawPolygonFeedback(ptDevice);
    CfbDrawBezierChain(*this);
}

// Draws each part as a polyline of its flattened curve, all within one overlay DC. Null parts and
// parts without points are passed over.
void CFOViewCore::DrawOutlineFeedback(FOPSimpleCompositePolygon polygon)
{
    CfbTrackDC dc(*this);
    for (LONG i = 0; i < polygon.GetCount(); ++i) {
        const FOPSimplePolygon* pPart = polygon.GetObject(i);
        if (!pPart || pPart->GetPointCount() < 1)
            continue;
        FOPPolygon flat;
        FOPFlattenBezierPolygon(flat, *pPart);
        std::vector<POINT> p(static_cast<size_t>(flat.GetSize()));
        for (LONG j = 0; j < flat.GetSize(); ++j)
            p[static_cast<size_t>(j)] = flat.GetPoint(j);
        if (!p.empty())
            dc->Polyline(p.data(), static_cast<int>(p.size()));
    }
    polygon.Clear();
}

// ---------------------------------------------------------------------------------------
// Tool dispatch

void CFOViewCore::DrawClickToolRubberBand(int nMode, const CPoint& ptDevice)
{
    // Each tool owns a range of modes; a mode outside all of them draws nothing. Removing a figure
    // takes the same mode and point as drawing it did.
    if (nMode >= 54 && nMode <= 56)
        DrawLineFeedback(ptDevice);
    else if (nMode >= 57 && nMode <= 59)
        DrawDimLineFeedback(ptDevice);
    else if (nMode >= 60 && nMode <= 62)
        DrawCalloutFeedback(ptDevice);
    else if (nMode >= 63 && nMode <= 65)
        DrawArcFeedback(ptDevice);
    else if (nMode >= 66 && nMode <= 72)
        DrawArc3Feedback(ptDevice);
    else if (nMode >= 73 && nMode <= 79)
        DrawPieFeedback(ptDevice);
    else if (nMode >= 80 && nMode <= 86)
        DrawChordFeedback(ptDevice);
    else if (nMode >= 87 && nMode <= 89)
        DrawTwoPointBezierFeedback(ptDevice);
    else if ((nMode >= 90 && nMode <= 91) || (nMode >= 94 && nMode <= 96))
        DrawPolylineFeedback(ptDevice);
    else if ((nMode >= 92 && nMode <= 93) || (nMode >= 97 && nMode <= 99))
        DrawPolygonFeedback(ptDevice);
    else if (nMode >= 100 && nMode <= 102)
        DrawBezierFeedback(ptDevice);
    else if (nMode >= 103 && nMode <= 105)
        DrawClosedBezierFeedback(ptDevice);
}

// ---------------------------------------------------------------------------------------
// Snap marker, drop target and hovered port

void CFOViewCore::DrawSnapMarker(const CPoint& ptLogical)
{
    // Drawing and removing are the same call, so this flag must not change while a marker is
    // shown, or the marker would stay on screen.
    if (!m_bSnapToShapes)
        return;
    const int k = 0;  // the kit-wide marker size
    POINT pt = ptLogical, refX = m_ptSnapAlignRefX, refY = m_ptSnapAlignRefY;
    LPtoDPPoints(&pt, 1);
    LPtoDPPoints(&refX, 1);
    LPtoDPPoints(&refY, 1);
    // An alignment line needs exact equality with the reference in logical units, so a point that
    // was merely close, and not snapped, gets none.
    const bool bAlignX = m_bSnapAlignX && ptLogical.x == m_ptSnapAlignRefX.x;
    const bool bAlignY = m_bSnapAlignY && ptLogical.y == m_ptSnapAlignRefY.y;
    FOOverlayDC overlay(this, FALSE);
    CDC* pDC = overlay.Get();
    // Restoring this state at the end takes the local pen out of the DC before the pen is
    // destroyed.
    const int nSaved = pDC->SaveDC();
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    pDC->SelectObject(&pen);
    pDC->SetROP2(R2_NOTXORPEN);
    pDC->SelectStockObject(NULL_BRUSH);
    if (!bAlignX && !bAlignY) {
        CfbLine(pDC, POINT{pt.x - 3 * k, pt.y}, POINT{pt.x + 3 * k, pt.y});
        CfbLine(pDC, POINT{pt.x, pt.y - 3 * k}, POINT{pt.x, pt.y + 3 * k});
        CfbLine(pDC, POINT{pt.x - k, pt.y - k}, POINT{pt.x + k, pt.y + k});
        CfbLine(pDC, POINT{pt.x + k, pt.y - k}, POINT{pt.x - k, pt.y + k});
    }
    if (bAlignX) {
        const int s = refX.y < pt.y ? -1 : 1;
        CfbLine(pDC, POINT{pt.x, pt.y - s * 5 * k}, POINT{pt.x, refX.y + s * 5 * k});
    }
    if (bAlignY) {
        const int s = refY.x < pt.x ? -1 : 1;
        CfbLine(pDC, POINT{pt.x - s * 5 * k, pt.y}, POINT{refY.x + s * 5 * k, pt.y});
    }
    pDC->RestoreDC(nSaved);
}

void CFOViewCore::DrawDropTargetFrame(const CRect& rcLogical)
{
    if (!m_bSnapToShapes)
        return;
    // The corners run clockwise from the top left. Right and bottom get 1 added before the
    // conversion, so a rectangle from 10 to 20 is framed from 10 to 21.
    POINT c[4] = {{rcLogical.left, rcLogical.top},
                  {rcLogical.right + 1, rcLogical.top},
                  {rcLogical.right + 1, rcLogical.bottom + 1},
                  {rcLogical.left, rcLogical.bottom + 1}};
    LPtoDPPoints(c, 4);
    FOOverlayDC overlay(this, FALSE);
    CDC* pDC = overlay.Get();
    const int nSaved = pDC->SaveDC();
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    pDC->SelectObject(&pen);
    pDC->SetROP2(R2_NOTXORPEN);
    CfbLine(pDC, c[1], c[0]);
    CfbLine(pDC, c[1], c[2]);
    CfbLine(pDC, c[3], c[2]);
    CfbLine(pDC, c[3], c[0]);
    pDC->RestoreDC(nSaved);
}

void CFOViewCore::DrawHoverPortMark()
{
    // The hovered port must also offer FOPortOps; a null pointer or another kind of object draws
    // nothing.
    auto* pPort = dynamic_cast<FOPortOps*>(m_pHoverPort);
    if (!pPort)
        return;
    const int k = 0;
    POINT p = pPort->GetPortPoint();
    LPtoDPPoints(&p, 1);
    CfbTrackDC dc(*this);
    // Rectangle drawing leaves out its right and bottom edge, so p = (10, 10) passes 9 and 12 and
    // covers the pixels 9 to 11, centred on the port.
    dc->Rectangle(p.x - k - 1, p.y - k - 1, p.x + k + 2, p.y + k + 2);
}

void CFOViewCore::EraseHoverPortMark()
{
    if (!m_pHoverPort)
        return;
    // The second draw removes the mark and needs the pointer, which is therefore cleared
    // afterwards. A set m_pHoverPort has to mean that the mark is on screen.
    DrawHoverPortMark();
    m_pHoverPort = nullptr;
}

// ---------------------------------------------------------------------------------------
// Point alignment

BOOL CFOViewCore::SnapToPointAxes(const CPoint&, CPoint* pOut, const CPoint& pt)
{
    if (pOut)
        *pOut = pt;
    return FALSE;
}

// Aligns pt with its two neighbours, first on the horizontal and vertical axes through them and
// then on their 45-degree diagonals. Unless pOut is null it is filled even when the result is
// FALSE, with pt itself, so a caller can use it either way.
BOOL CFOViewCore::SnapToNeighbourAxes(const CPoint& ptPrev, const CPoint& ptNext, CPoint* pOut, const CPoint& pt)
{
    if (!pOut)
        return FALSE;
    *pOut = pt;
    if (!m_bOrthoSnap)
        return FALSE;
    // The tolerance is doubled and the limit itself is excluded: a setting of 3 snaps differences
    // up to 5.
    const int t = 2 * m_nOrthoSnapTolerance;
    CPoint q = pt;
    bool bHit = false;
    // Each axis snaps by itself, so x can come from one neighbour and y from the other. The test
    // uses pt, not the moved value, and the later call wins: pt.x = 100 with neighbours at 98 and
    // 103 ends at 103 when both are in reach.
    auto snap = [&](LONG& v, LONG nPt, LONG nRef) {
        if (std::abs(nPt - nRef) < t) {
            v = nRef;
            bHit = true;
        }
    };
    snap(q.x, pt.x, ptPrev.x);
    snap(q.y, pt.y, ptPrev.y);
    snap(q.x, pt.x, ptNext.x);
    snap(q.y, pt.y, ptNext.y);
    if (bHit) {
        *pOut = q;
        return TRUE;
    }
    // The foot on the 45-degree diagonal through a vertex.
    auto foot = [&](const CPoint& v) {
        // The longer of dx and dy sets the length of the diagonal, and their signs choose its
        // direction. For v = (0, 0) and pt = (50, 40) it runs to (50, 50) and the foot is (45,
        // 45); for pt = (50, -40) it runs to (50, -50).
        const LONG dx = pt.x - v.x, dy = pt.y - v.y;
        const LONG d = std::abs(dx) >= std::abs(dy) ? dx : dy;
        const LONG other = std::abs(dx) >= std::abs(dy) ? dy : dx;
        const LONG sd = (d < 0) == (other < 0) ? d : -d;
        POINT f{};
        if (std::abs(dx) >= std::abs(dy))
            FOGetPerpendicularFoot(f, pt, v.x, v.y, v.x + d, v.y + sd);
        else
            FOGetPerpendicularFoot(f, pt, v.x, v.y, v.x + sd, v.y + d);
        return CPoint(f);
    };
    // A point lying on the vertex gives a diagonal of no length, on which no foot can be found.
    if (pt == ptPrev)
        return FALSE;
    const CPoint f1 = foot(ptPrev);
    if (std::abs(f1.x - pt.x) + std::abs(f1.y - pt.y) < t) {
        *pOut = f1;
        // A point already on the diagonal reports FALSE, as nothing moved. Once ptPrev is within
        // reach, ptNext is not tried.
        return *pOut != pt;
    }
    if (pt == ptNext)
        return FALSE;
    const CPoint f2 = foot(ptNext);
    // Straight distance counts here: a foot 5 off in both directions is about 7.07 away, where the
    // test for ptPrev sums the offsets to 10.
    if (FODistance(f2.x, f2.y, pt.x, pt.y) < t) {
        *pOut = f2;
        return *pOut != pt;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------
// Cancelling

BOOL CFOViewCore::DrawBandFeedbackAgain()
{
    // Draws the current mode's figure once more at its last point, which removes a visible one or
    // brings back a removed one. FALSE tells the caller that the mode has no band handled here.
    const int nMode = m_nTrackMode;
    switch (nMode) {
    case 2:
    case 5: DrawSelectRubberBand(m_ptLastFeedback); return TRUE;
    case 20: DrawEllipseRubberBand(m_ptLastFeedback); return TRUE;
    case 25:
    case 53: DrawRectRubberBand(m_ptLastFeedback); return TRUE;
    case 50: DrawRoundRectRubberBand(m_ptLastFeedback); return TRUE;
    case 150: DrawCellRubberBand(m_ptLastFeedback); return TRUE;
    case 56: case 59: case 62: case 65: case 68: case 70: case 72: case 75: case 77: case 79:
    case 82: case 84: case 86: case 89: case 96: case 99: case 102: case 105:
        DrawClickToolRubberBand(nMode, m_ptLastFeedback);
        return TRUE;
    default: return FALSE;
    }
}

void CFOViewCore::CancelTracking()
{
    // Everything on screen is taken off by drawing it again, so the mode, shape type, click points
    // and alignment flags must stay unchanged until that is done. The resets therefore come at the
    // end.
    const int nMode = m_nTrackMode;
    // A link being drawn shows its rubber band besides the ghosts; a dragged mirror axis its
    // moved picture.
    if (nMode == 111)
        EraseLinkBand();
    if (nMode == 39 || nMode == 42)
        EraseMirrorAxisFeedback();
    switch (nMode) {
    case 2:
    case 5: DrawSelectRubberBand(m_ptLastFeedback); break;
    case 20: DrawEllipseRubberBand(m_ptLastFeedback); break;
    case 25:
    case 53: DrawRectRubberBand(m_ptLastFeedback); break;
    case 50: DrawRoundRectRubberBand(m_ptLastFeedback); break;
    case 150: DrawCellRubberBand(m_ptLastFeedback); break;
    // The freehand modes 91 and 93 are removed at m_ptLastFreehand, not at m_ptLastFeedback.
    case 91: DrawPolylineFeedback(m_ptLastFreehand); break;
    case 93: DrawPolygonFeedback(m_ptLastFreehand); break;
    case 56: case 59: case 62: case 65: case 68: case 70: case 72: case 75: case 77: case 79:
    case 82: case 84: case 86: case 89: case 96: case 99: case 102: case 105:
        DrawClickToolRubberBand(nMode, m_ptLastFeedback);
        break;
    // Takes the modes without a band of their own, among them 39, 42 and 111, whose extra pictures
    // were removed above.
    default: CancelTransformFeedback(nMode); break;
    }
    EraseHoverPortMark();
    if (m_bSnapMarkerShown) {
        // Redrawing the marker reads the alignment flags and needs its old position, so both are
        // reset after this.
        DrawSnapMarker(m_ptSnapMarker);
        m_bSnapMarkerShown = FALSE;
    }
    m_ptSnapMarker = CPoint(-3421, -3421);
    m_bSnapAlignX = m_bSnapAlignY = FALSE;
    // Waits until the figures are off, since the click tools rebuild them from these points and
    // from m_nDrawShapeType.
    m_arClickPoints.RemoveAll();
    m_nDrawShapeType = 0;
    m_bForceConstrain = FALSE;
    SetStandardCursor(32512);
    ShowSelectionHandles();
    m_listTrackShapes.RemoveAll();
    // Comes last, so that the calls before it still run under the cancelled mode.
    ResetTrackMode();
}
