/*
 * Draws a link with small triangles spaced along its path and moves them by a frame counter. A
 * timer tick advances the frame and invalidates the link; drawing then slides the start of a copy
 * of the path by the frame's share of the spacing and sets the marks out from there. Free
 * functions do the measuring along the polyline, and the class's virtual methods forward to them.
 * Mark sizes come from one shared static object. Drawing also starts the timer when auto start is
 * on, and stops it when the link has no room for a mark.
 */
#include "links/foarrowflowlinkshape.h"

#include "archive.h"
#include "dc.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/fomatrix.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fopagehooks.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

IMPLEMENT_SERIAL(CFOArrowFlowLinkShape, CFOLinkShape, 0)

namespace {
constexpr int kFlowDefaultPipeWidth = 8;
// COLORREF keeps red in its lowest byte, so this is pure red.
constexpr COLORREF kFlowDefaultMarkColor = 0x0000FF;
}  // namespace

FOFlowMarkMetrics& CFOArrowFlowLinkShape::GetMarkMetrics()
{
    // Handed out by reference, so a change made through one link affects them all from their next
    // draw.
    static FOFlowMarkMetrics metrics;
    return metrics;
}

CFOArrowFlowLinkShape::CFOArrowFlowLinkShape()
{
    SetShapeType(kTypeId);
    SetPropBool(P_ID_LINK_WITH_BRIDGE, FALSE);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xFFFFFF);
    // The base constructors gathered the link's defaults; this class's are added on next use.
    m_bCustomValuesInit = 0;
}

CFOArrowFlowLinkShape::CFOArrowFlowLinkShape(const CFOArrowFlowLinkShape& other) : CFOLinkShape() { *this = other; }

CFOArrowFlowLinkShape& CFOArrowFlowLinkShape::operator=(const CFOArrowFlowLinkShape& other)
{
    if (this == &other)
        return *this;
    CFOLinkShape::operator=(other);
    // Only the interval is added to the base state; the frame and timer id stay those of the link
    // assigned to.
    m_nInterval = other.m_nInterval;
    return *this;
}

CFOArrowFlowLinkShape::~CFOArrowFlowLinkShape() { StopAnimationTimer(); }

CFODrawShape* CFOArrowFlowLinkShape::Copy() const { return new CFOArrowFlowLinkShape(*this); }

void CFOArrowFlowLinkShape::Serialize(CArchive& ar)
{
    CFOLinkShape::Serialize(ar);
    // The interval is not part of the record, so loading leaves it as it was.
    if (!ar.IsStoring())
        m_nFrame = -1;
}

void CFOArrowFlowLinkShape::InitCustomValues()
{
    CFOLinkShape::InitCustomValues();
    FOPPropertyValue width, start, colour;
    width.SetInt(kFlowDefaultPipeWidth);
    start.SetBool(FALSE);
    colour.SetColor(kFlowDefaultMarkColor);
    m_customValues.push_back(FOPCustomValue{P_ID_PIPE_LINE_WIDTH, width});
    m_customValues.push_back(FOPCustomValue{P_ID_GAUGE_AUTO_START, start});
    m_customValues.push_back(FOPCustomValue{P_ID_GAUGE_NEEDLE_COLOR, colour});
}

BOOL CFOArrowFlowLinkShape::ReattachEnds()
{
    const int nNone = -1;
    return AttachEndsToPorts(&nNone);
}

void CFOArrowFlowLinkShape::DrawHighlight(CDC* pDC)
{
    if (!pDC || m_nPointCount < 1)
        return;
    CPen pen(PS_SOLID, 2 * GetLineWidth(), GetHighlightColor());
    CPen* pOld = pDC->SelectObject(&pen);
    // The drawing call wants contiguous POINTs, and only the first m_nPointCount entries belong to
    // the line.
    std::vector<POINT> line(m_points.begin(), m_points.begin() + m_nPointCount);
    FOGetVisualProxy()->DrawPolyline(pDC, line.data(), m_nPointCount);
    pDC->SelectObject(pOld);
}

// --- Timer

void CFOArrowFlowLinkShape::StopAnimationTimer()
{
    if (m_nTimerId == -1)
        return;
    StopTimer(static_cast<UINT>(m_nTimerId));
    m_nTimerId = -1;
}

void CFOArrowFlowLinkShape::SetView(FOCanvasHooks* pView)
{
    if (!pView && m_pView)
        StopAnimationTimer();
    CFOLinkShape::SetView(pView);
}

void CFOArrowFlowLinkShape::OnTimer(UINT nTimerId)
{
    if (m_nTimerId < 0 || nTimerId != static_cast<UINT>(m_nTimerId)) {
        CFOLinkShape::OnTimer(nTimerId);
        return;
    }
    StepAnimation();
    UpdateBounds();
    Invalidate();
}

int CFOArrowFlowLinkShape::StepAnimation()
{
    // Idle -1 becomes 0, and frame 11 wraps to 0.
    m_nFrame = (m_nFrame + 1) % kFrames;
    return TRUE;
}

void CFOArrowFlowLinkShape::UpdateAnimationTimer()
{
    if (m_nTimerId > 0) {
        if (!HasRoomForMark()) {
            // Back to idle, so that the marks drawn right after this no longer use the last frame.
            m_nFrame = -1;
            StopAnimationTimer();
        }
        return;
    }
    if (HasRoomForMark())
        m_nTimerId = static_cast<int>(StartTimer(static_cast<UINT>(m_nInterval)));
}

// --- Measures

int FOFlowSegmentLength(int x1, int y1, int x2, int y2)
{
    // Subtracted as doubles, because the difference of two far-apart ints could overflow.
    const double dx = static_cast<double>(x1) - x2, dy = static_cast<double>(y1) - y2;
    // A segment longer than the int range (ends at its two sides) measures as the range.
    return static_cast<int>(std::min(std::sqrt(dx * dx + dy * dy), double(INT_MAX)));
}

int FOFlowPolylineLength(const POINT* pPoints, int nCount)
{
    long long nLength = 0;
    // Each length is truncated before it is added, so the sum can fall below the true length: two
    // steps of (1,1) count 1 + 1 = 2. The search by distance uses the same truncated lengths and
    // so agrees with this total.
    for (int i = 0; pPoints && i + 1 < nCount; ++i)
        nLength += FOFlowSegmentLength(pPoints[i].x, pPoints[i].y, pPoints[i + 1].x, pPoints[i + 1].y);
    return static_cast<int>(std::min<long long>(nLength, INT_MAX));
}

void FOFlowFindSegmentAtDistance(const POINT* pPoints, int nCount, POINT& ptStart, POINT& ptEnd, int& nRemainder,
                                 int nDistance, int& nSegment)
{
    long long nSum = 0;
    for (int i = 0; pPoints && i + 1 < nCount; ++i) {
        const int nLength = FOFlowSegmentLength(pPoints[i].x, pPoints[i].y, pPoints[i + 1].x, pPoints[i + 1].y);
        ptStart = pPoints[i];
        ptEnd = pPoints[i + 1];
        // For (0,0), (10,0), (10,10) and distance 14, the first segment reaches 10 and the second
        // 20, giving index 1 and remainder 4. A distance of exactly 10 stays on segment 0 with
        // remainder 10.
        if (nSum + nLength >= nDistance) {
            nSegment = i;
            nRemainder = static_cast<int>(nDistance - nSum);
            return;
        }
        nSum += nLength;
    }
}

int FOFlowPointAtDistance(const POINT* pPoints, int nCount, int nDistance, POINT& point)
{
    POINT a{0, 0}, b{0, 0};
    // These starting values decide the result beyond the path: remainder 0 gives the start of the
    // last segment, with index -1. Without any segment the point is (0,0).
    int r = 0, nSegment = -1;
    FOFlowFindSegmentAtDistance(pPoints, nCount, a, b, r, nDistance, nSegment);
    // Vertical and zero-length segments are handled apart, since the code below divides by dx.
    if (a.x == b.x) {
        point = POINT{a.x, b.y < a.y ? FOSubClamped(a.y, r) : FOAddClamped(a.y, r)};
        return nSegment;
    }
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    // y is worked out from the truncated x, which keeps the point near the line. From (0,0) to
    // (30,40) with r = 25, x is 25 * 30 / 50 = 15 and y is 15 * 40 / 30 = 20.
    const int x = FOTruncate(a.x + r * dx / std::sqrt(dx * dx + dy * dy));
    point = POINT{x, FOTruncate(a.y + std::trunc((static_cast<double>(x) - a.x) * dy / dx))};
    return nSegment;
}

CRect FOFlowMarkRect(int x, int y)
{
    const FOFlowMarkMetrics& m = CFOArrowFlowLinkShape::GetMarkMetrics();
    const double w = m.nWidth / 2.0, h = m.nHeight / 2.0;
    return CRect(FOTruncate(x - w), FOTruncate(y - h), FOTruncate(x + w), FOTruncate(y + h));
}

CRect CFOArrowFlowLinkShape::GetMarkRect(int x, int y) { return FOFlowMarkRect(x, y); }

int CFOArrowFlowLinkShape::PointDistance(int x1, int y1, int x2, int y2) { return FOFlowSegmentLength(x1, y1, x2, y2); }

int CFOArrowFlowLinkShape::GetPolylineLength(const POINT* pPoints, int nCount)
{
    return FOFlowPolylineLength(pPoints, nCount);
}

void CFOArrowFlowLinkShape::FindSegmentAtDistance(const POINT* pPoints, int nCount, POINT& ptStart, POINT& ptEnd,
                                                  int& nRemainder, int nDistance, int& nSegment)
{
    FOFlowFindSegmentAtDistance(pPoints, nCount, ptStart, ptEnd, nRemainder, nDistance, nSegment);
}

BOOL CFOArrowFlowLinkShape::DrawDirectionTriangle(CDC* pDC, const CRect& rect, const CPoint& ptFirst,
                                                  const CPoint& ptSecond)
{
    if (!pDC)
        return FALSE;
    CRect rc = rect;
    rc.NormalizeRect();
    POINT pts[3] = {{FOMidClamped(rc.left, rc.right), rc.bottom}, {rc.right, rc.top}, {rc.left, rc.top}};
    const int nAngle = FOGetLineAngleTenths(ptFirst.x, ptFirst.y, ptSecond.x, ptSecond.y);
    if (nAngle != 0) {
        CFOMatrix m;
        // Moving the first point to the origin and back makes it the centre of the turn, rather
        // than the rectangle's middle.
        m.Translate(-ptFirst.x, -ptFirst.y);
        m.Rotate(nAngle);
        m.Translate(ptFirst.x, ptFirst.y);
        m.TransformPoints(pts, 3);
    }
    return pDC->Polygon(pts, 3);
}

// --- Drawing

void CFOArrowFlowLinkShape::DrawFlowMarks(CDC* pDC)
{
    const int n = m_nPointCount;
    if (n < 2)
        return;
    const FOFlowMarkMetrics& metrics = GetMarkMetrics();
    const int s = metrics.nSpacing, m = metrics.nWidth;
    // With no positive spacing, t * s in the loop below would never grow to the path's length.
    if (s <= 0)
        return;
    // A copy, because its first point is moved below and the link's own points must stay.
    std::vector<POINT> pts(m_points.begin(), m_points.begin() + n);
    // The first point slides along the first segment by the frame's share of the spacing.
    const int o = FORound(static_cast<double>(m_nFrame * s / kFrames));
    const POINT p0 = pts[0], p1 = pts[1];
    const int dx = p1.x - p0.x, dy = p1.y - p0.y;
    // With offset 10 on a segment from (0,0) to (30,40), x becomes 30 * 10 / 50 = 6 and y becomes
    // 40 * 6 / 30 = 8.
    if (dx != 0) {
        const int x = static_cast<int>(dx * o / std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) + p0.x);
        pts[0] = POINT{x, p0.y + dy * (x - p0.x) / dx};
    } else {
        pts[0] = POINT{p0.x, dy >= 0 ? p0.y + o : p0.y - o};
    }
    COLORREF crMark = kFlowDefaultMarkColor;
    GetPropColor(crMark, P_ID_GAUGE_NEEDLE_COLOR);
    CBrush brush(crMark);
    CBrush* pOld = pDC->SelectObject(&brush);
    const int nLength = GetPolylineLength(pts.data(), n);
    const int nHalf = m / 2;
    // Marks stop half a spacing before the end. A length of 100 with spacing 20 allows t * s below
    // 90, so marks sit at 20, 40, 60 and 80.
    for (int t = 1; t * s < nLength - s / 2; ++t) {
        POINT tip{0, 0}, base{0, 0};
        const int nTipSegment = FOFlowPointAtDistance(pts.data(), n, t * s + nHalf, tip);
        const int nBaseSegment = FOFlowPointAtDistance(pts.data(), n, t * s - nHalf, base);
        // A mark whose tip and base lie on different segments would cut across a corner, so it is
        // left out.
        if ((tip.x == base.x && tip.y == base.y) || nTipSegment != nBaseSegment)
            continue;
        POINT a{0, 0}, b{0, 0};
        int r = 0, nSegment = -1;
        FindSegmentAtDistance(pts.data(), n, a, b, r, t * s, nSegment);
        const int nMinus = -nHalf;
        POINT tri[3];
        // The half length also serves as the half height. On a line from (0,0) to (100,0) the mark
        // at 20 has its tip at (24,0) and its base corners 4 to either side of (16,0).
        FOOffsetPerpendicular(tri[0], a, b, base, &nHalf);
        FOOffsetPerpendicular(tri[1], a, b, base, &nMinus);
        tri[2] = tip;
        pDC->Polygon(tri, 3);
    }
    pDC->SelectObject(pOld);
}

void CFOArrowFlowLinkShape::DrawFlowBody(CDC* pDC)
{
    CFOLinkShape::OnDrawFlat(pDC);
    FOPageModelHooks* pModel = GetModel();
    if (!pDC || !pModel || pModel->IsDesignMode())
        return;
    // Starts as FALSE, so a property that cannot be read counts as off here.
    BOOL bAuto = FALSE;
    GetPropBool(bAuto, P_ID_GAUGE_AUTO_START);
    if (bAuto)
        UpdateAnimationTimer();
    DrawFlowMarks(pDC);
}

void CFOArrowFlowLinkShape::OnDrawFlat(CDC* pDC) { DrawFlowBody(pDC); }

void CFOArrowFlowLinkShape::OnDraw3d(CDC* pDC) { DrawFlowBody(pDC); }
