// The proxy's outlines: plain GDI lines with the DC's pen, and outlines in a line style drawn
// segment by segment with mitred or bevelled joins and a dash pattern that runs on across
// corners.
#include "proxy/visualproxy.h"

#include "dc.h"
#include "dc/fodc.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foclamped.h"
#include "geometry/fopgeom.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "property/fodefstyle.h"
#include "proxy/folinejoin.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

// These accessors give the generic fields of FOPLineInfo their meaning as a line style; the dash
// builder and the segment renderer read the style through them, so a change of field is made here
// alone.
int FOLineDashStyle(const FOPLineInfo& line) { return line.m_nValue2; }
int FOLineDots(const FOPLineInfo& line) { return line.m_nShort1; }
int FOLineDotLength(const FOPLineInfo& line) { return line.m_nSize1; }
int FOLineDashes(const FOPLineInfo& line) { return line.m_nShort2; }
int FOLineDashLength(const FOPLineInfo& line) { return line.m_nSize2; }
int FOLineDistance(const FOPLineInfo& line) { return line.m_nSize3; }
int FOLineWidth(const FOPLineInfo& line) { return line.m_nFlag3; }
COLORREF FOLineColor(const FOPLineInfo& line) { return static_cast<COLORREF>(line.m_nValue4); }

namespace {

// Pieces one segment may be cut into; more means a broken pattern or absurd coordinates.
constexpr int kMaxPieces = 1 << 20;

bool Same(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
// Held in the int range for ends at its two sides.
POINT Add(const POINT& a, int dx, int dy) { return POINT{FOAddClamped(a.x, dx), FOAddClamped(a.y, dy)}; }

// The perpendicular of (dx, dy) with the width as length.
void Perpendicular(double dx, double dy, double len, int nWidth, int& ox, int& oy)
{
    // A segment without length has no direction: the zero offset avoids a division by zero.
    if (len <= 0) {
        ox = oy = 0;
        return;
    }
    // For (100, 0) and width 10 this gives (0, -10). Half of it added to an axis point is one
    // edge, at y - 5; taking the whole offset off again gives the other, at y + 5.
    ox = FORound(nWidth * dy / len);
    oy = -FORound(nWidth * dx / len);
}

// TRUE when moving from a to b on one axis passes or reaches e.
bool Passes(long long a, long long b, long long e)
{
    // Widened to long long, since the difference of two ints may not fit an int. A start exactly
    // on e is no passing, so a horizontal segment, whose y equals the end's y all along, does not
    // end at its first piece.
    const long long before = a - e, after = b - e;
    return (before > 0 && after <= 0) || (before < 0 && after >= 0);
}

// The DC's clip box in logical units, grown by a margin: a dash wholly outside it is walked
// past, not drawn (a dashed line across a template's whole range has a million of them).
class ClipBounds {
public:
    ClipBounds(CDC* pDC, int nMargin)
    {
        RECT box;
        if (pDC->GetClipBox(&box) == NULLREGION) {
            m_bNothing = true;  // an empty clip, or a DC without pixels
            return;
        }
        // A few device pixels more, for rounding and the width of a pixel-wide pen.
        SIZE px{4, 4};
        // The margin is given in device pixels and must follow the DC's mapping; the signs may
        // flip with the axes, hence the absolute values below.
        pDC->DPtoLP(&px);
        const long long m = std::abs(static_cast<long long>(nMargin)) + std::max(std::abs(px.cx), std::abs(px.cy)) + 2;
        // A mapping mode with an axis reversed can give a box with top above bottom in value, so
        // the sides are sorted before the margin is added.
        m_left = std::min(box.left, box.right) - m;
        m_right = std::max(box.left, box.right) + m;
        m_top = std::min(box.top, box.bottom) - m;
        m_bottom = std::max(box.top, box.bottom) + m;
    }

    // Compares bounding boxes, edges included. A slanted piece may pass without touching the clip
    // box, which costs one needless draw; a piece that does touch it is not dropped.
    bool Meets(const POINT* p, int n) const
    {
        if (m_bNothing)
            return false;
        long long l = p[0].x, r = p[0].x, t = p[0].y, b = p[0].y;
        for (int i = 1; i < n; ++i) {
            l = std::min<long long>(l, p[i].x);
            r = std::max<long long>(r, p[i].x);
            t = std::min<long long>(t, p[i].y);
            b = std::max<long long>(b, p[i].y);
        }
        return r >= m_left && l <= m_right && b >= m_top && t <= m_bottom;
    }

private:
    bool m_bNothing = false;
    long long m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
};

// The walk of one segment through the dash pattern, shared by wide and thin segments.
class DashWalk {
public:
    // Takes up the pattern where the last segment left it: first the rest of an element cut at the
    // corner, else the element after the stored one. Without a pattern the element is -1, which
    // makes Step cover the whole segment at once.
    DashWalk(const int* pDash, int nDashCount, FOLineJoinState& state) : m_pDash(pDash), m_nCount(nDashCount)
    {
        if (!m_pDash) {
            m_nPos = 0;
            m_nElement = -1;
        } else if (state.nDashRemain > 0) {
            m_nPos = state.nDashPos;
            m_nElement = state.nDashRemain;
        } else {
            m_nPos = NextPos(state.nDashPos);
            m_nElement = m_pDash[m_nPos];
        }
    }

    int Pos() const { return m_nPos; }
    // Even entries are dots and dashes, odd ones gaps, in the order BuildCustomDashArray writes
    // them. Without a pattern the position stays 0, so the line counts as drawn.
    bool IsOn() const { return m_nPos % 2 == 0; }

    // The whole-number step of the current element along (dx, dy) of the given length; the
    // fractional parts are carried to the next step.
    void Step(double dx, double dy, double len, int& ix, int& iy, double& sx, double& sy)
    {
        if (m_nElement < 0) {
            sx = dx;
            sy = dy;
        } else {
            // An element of 5 along (30, 40), length 50, steps by (3, 4).
            sx = dx * m_nElement / len;
            sy = dy * m_nElement / len;
        }
        const double tx = sx + m_fx, ty = sy + m_fy;
        // A step longer than the int range (a segment across it) stops at the range's end.
        ix = static_cast<int>(std::clamp(std::trunc(tx), double(INT_MIN), double(INT_MAX)));
        iy = static_cast<int>(std::clamp(std::trunc(ty), double(INT_MIN), double(INT_MAX)));
        // Without the carry, short elements would drift off the line. An element of 10 on a
        // diagonal steps 7.07 per axis: fourteen steps move 7 and the fifteenth moves 8.
        m_fx = tx - ix;
        m_fy = ty - iy;
    }

    // Keeps what is left of the element beyond the segment's end in the state.
    void StoreRemainder(FOLineJoinState& state, const POINT& cursor, const POINT& end, double sx, double sy) const
    {
        if (!m_pDash)
            return;
        double over, step;
        // Measured on the longer axis, where rounding to whole units weighs least and the step is
        // not zero unless both are.
        if (std::fabs(sx) >= std::fabs(sy)) {
            over = std::fabs(static_cast<double>(cursor.x) - end.x);
            step = std::fabs(sx);
        } else {
            over = std::fabs(static_cast<double>(cursor.y) - end.y);
            step = std::fabs(sy);
        }
        state.nDashPos = m_nPos;
        // An element of 10 that ran 4 past the end of a horizontal segment leaves 4 for the next
        // one. A remainder of 0 makes the next walk begin with the following element.
        state.nDashRemain = step > 0 ? static_cast<int>(m_nElement * over / step) : 0;
    }

    // Moves on to the next element after a piece that did not reach the segment's end; the carried
    // fractions are kept, as they belong to the segment and not to the element.
    void Next()
    {
        if (!m_pDash)
            return;
        m_nPos = NextPos(m_nPos);
        m_nElement = m_pDash[m_nPos];
    }

private:
    // The element after pos; the terminating entry wraps to the first.
    int NextPos(int pos) const
    {
        // The last entry is the terminator and is not walked: with 5 entries the positions run 0,
        // 1, 2, 3 and back to 0. The start value -1 leads to 0 as well.
        const int next = pos + 1;
        return next < 0 || next >= m_nCount - 1 ? 0 : next;
    }

    // Borrowed from the proxy, so the dash array must not be rebuilt while a walk is in use.
    const int* m_pDash;
    int m_nCount;
    int m_nPos = 0;
    int m_nElement = -1;
    double m_fx = 0, m_fy = 0;
};

// Keeps a solid pen selected for the length of a scope. The destructor's body puts the old pen
// back before the member pen is destroyed, so the GDI object is no longer selected when it is
// deleted.
class LinePenScope {
public:
    LinePenScope(CDC* pDC, int nWidth, COLORREF cr) : m_pDC(pDC), m_pen(PS_SOLID, nWidth, cr)
    {
        m_pOld = pDC->SelectObject(&m_pen);
    }
    ~LinePenScope()
    {
        if (m_pOld)
            m_pDC->SelectObject(m_pOld);
    }
    // A copy would put the old pen back a second time, so copying is ruled out.
    LinePenScope(const LinePenScope&) = delete;
    LinePenScope& operator=(const LinePenScope&) = delete;

private:
    CDC* m_pDC;
    CPen m_pen;
    CPen* m_pOld = nullptr;
};

std::vector<POINT> PolygonPoints(const FOPPolygon& polygon)
{
    return std::vector<POINT>(polygon.GetPointArray(), polygon.GetPointArray() + polygon.GetSize());
}

}  // namespace

// Join state

void FOLineJoinState::Begin(const POINT& from, const POINT& to, int nWidth)
{
    // Position -1 with nothing remaining makes the first walk start at entry 0 of the pattern.
    nDashPos = -1;
    nDashRemain = 0;
    bJoin = bFlipped = FALSE;
    dx = static_cast<double>(to.x) - from.x;
    dy = static_cast<double>(to.y) - from.y;
    dLength = std::sqrt(dx * dx + dy * dy);
    Perpendicular(dx, dy, dLength, nWidth, ox, oy);
    // The square end of the segment at its end point. The right corner is taken from the left one
    // by the full offset, so an odd width keeps its size: 5 splits into 2 and 3.
    ptLeft = Add(to, ox / 2, oy / 2);
    ptRight = Add(ptLeft, -ox, -oy);
    ptNext = ptLeft;
}

// Turns the square end stored for the incoming segment into the corner it shares with the next
// one. It needs the state to hold the incoming segment's direction, offset and corners, and leaves
// the outgoing segment's direction and offset there. If next equals joint, nothing changes.
void FOLineJoinState::Join(const POINT& joint, const POINT& next, int nWidth)
{
    const double ndx = static_cast<double>(next.x) - joint.x, ndy = static_cast<double>(next.y) - joint.y;
    const double nlen = std::sqrt(ndx * ndx + ndy * ndy);
    if (nlen <= 0)
        return;
    int nx, ny;
    Perpendicular(ndx, ndy, nlen, nWidth, nx, ny);
    // With u as the squared sum of both offsets, v is half the tangent of half the turning angle,
    // so v times the width is how far the mitre reaches along the segment. Straight on gives 0, a
    // right angle 0.5. An exact reversal has u = 0 and keeps v at 0, which leaves the end square.
    const double u = std::pow(static_cast<double>(oy) + ny, 2) + std::pow(static_cast<double>(ox) + nx, 2);
    double v = 0;
    if (u > 0)
        v = 0.5 * std::sqrt((std::pow(static_cast<double>(ny) - oy, 2) + std::pow(static_cast<double>(nx) - ox, 2)) / u);
    // The limit lies at a turn of about 109 degrees; beyond it the outer side is bevelled, as a
    // mitre would grow into a long spike.
    const bool bSharp = v > 0.7;
    bool bCollapse = false;
    // The inner mitre point would lie beyond the shorter of the two segments, so the shift is
    // dropped. If the incoming segment is the shorter one, its inner corner also falls together
    // with the outer one.
    if (bSharp && v * nWidth > std::min(dLength, nlen)) {
        v = 0;
        bCollapse = dLength < nlen;
    }
    // The sign tells the side of the turn: from 0 up the left edge is the outer one, below 0 the
    // right edge is.
    const double cross = dx * ndy - dy * ndx;
    int B, C;
    if (cross >= 0) {
        B = -FORound(v * oy);
        C = FORound(v * ox);
    } else {
        B = FORound(v * oy);
        C = -FORound(v * ox);
    }
    // Both edges are mitred. From (100, 0) into (0, 100) at width 10, v is 0.5 and the shift (5,
    // 0): the left corner goes to joint + (5, -5), the right one to joint + (-5, 5).
    if (!bSharp) {
        ptLeft = Add(ptLeft, B, C);
        ptRight = Add(ptRight, -B, -C);
        ptNext = ptLeft;
    } else if (cross >= 0) {
        // The outer left corner stays square and the next segment's own left start goes into
        // ptNext; the next polygon has both as vertices, which fills the bevel's wedge.
        ptRight = bCollapse ? ptLeft : Add(ptRight, -B, -C);
        ptNext = Add(joint, nx / 2, ny / 2);
    } else {
        // The mirrored case: the right edge is outside, so ptLeft takes the old outer corner and
        // ptNext the inner one. bFlipped tells the wide renderer about the exchange. The copies
        // are needed because ptLeft is overwritten before both have been used.
        const POINT oldLeft = ptLeft, oldRight = ptRight;
        bFlipped = TRUE;
        ptLeft = oldRight;
        ptNext = bCollapse ? oldRight : Add(oldLeft, B, C);
        ptRight = Add(joint, -(nx / 2), -(ny / 2));
    }
    dLength = nlen;
    dx = ndx;
    dy = ndy;
    ox = nx;
    oy = ny;
    bJoin = TRUE;
}

// Plain outlines

void CFOPVisualProxy::DrawPolygonOutline(CDC* pDC, const POINT* pPoints, int nCount)
{
    if (pDC && pPoints && nCount > 1)
        pDC->Polygon(pPoints, nCount);
}

// Draws the bounding box of the points with the DC's pen; the last two parameters are not used.
void CFOPVisualProxy::DrawPointsFrame(CDC* pDC, const POINT* pPoints, int nCount, int, int)
{
    if (!pDC || !pPoints || nCount <= 0)
        return;
    RECT rc;
    FOGetPointsBoundRect(rc, pPoints, nCount);
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->LineTo(rc.left, rc.bottom);
    pDC->LineTo(rc.left, rc.top);
}

void CFOPVisualProxy::DrawLine(CDC* pDC, const POINT& ptFrom, const POINT& ptTo) { FODrawLine(pDC, ptFrom, ptTo); }

void CFOPVisualProxy::DrawEndLine(CDC* pDC, const POINT& ptFrom, const POINT& ptTo) { FODrawLine(pDC, ptFrom, ptTo); }

void CFOPVisualProxy::DrawLineSegment(CDC* pDC, const POINT& ptFrom, const POINT& ptTo)
{
    if (!pDC)
        return;
    pDC->MoveTo(ptFrom);
    pDC->LineTo(ptTo);
}

void CFOPVisualProxy::DrawPolyBezier(CDC* pDC, const POINT* pPoints, int nCount)
{
    // A transparent background leaves the gaps of a styled pen unpainted; the DC's former mode is
    // put back afterwards.
    const int nOld = pDC->SetBkMode(TRANSPARENT);
    pDC->PolyBezier(pPoints, nCount);
    pDC->SetBkMode(nOld);
}

void CFOPVisualProxy::DrawPolyline(CDC* pDC, const POINT* pPoints, int nCount) { pDC->Polyline(pPoints, nCount); }

void CFOPVisualProxy::DrawPolyPolygon(CDC* pDC, const POINT* pPoints, const int* pCounts, int nPolygons)
{
    pDC->PolyPolygon(pPoints, pCounts, nPolygons);
}

void CFOPVisualProxy::DrawPolygon(CDC* pDC, const POINT* pPoints, int nCount) { pDC->Polygon(pPoints, nCount); }

// The colour parameter is ignored: the polygon takes the pen and brush selected in the DC.
void CFOPVisualProxy::DrawClosedPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF)
{
    pDC->Polygon(pPoints, nCount);
}

BOOL CFOPVisualProxy::DrawPolyDraw(CDC* pDC, int nCount, const POINT* pPoints, const BYTE* pFlags)
{
    FOReplayFlaggedPoints(pDC, nCount, pPoints, pFlags);
    return TRUE;
}

BOOL CFOPVisualProxy::DrawSimplePolygonPath(CDC* pDC, const FOPSimplePolygon& polygon)
{
    const LONG n = polygon.GetPointCount();
    // Points and flags are copied into two parallel arrays, the form FOReplayFlaggedPoints takes.
    std::vector<POINT> points(static_cast<std::size_t>(n));
    std::vector<BYTE> flags(static_cast<std::size_t>(n));
    for (LONG i = 0; i < n; ++i) {
        points[static_cast<std::size_t>(i)] = polygon.GetPoint(i);
        flags[static_cast<std::size_t>(i)] = polygon.GetFlag(i);
    }
    FOReplayFlaggedPoints(pDC, static_cast<int>(n), points.data(), flags.data());
    return TRUE;
}

// Dash array

void CFOPVisualProxy::BuildCustomDashArray(const FOPLineInfo& line)
{
    // Cleared first, so a style with neither dots nor dashes leaves no array, which the segment
    // code reads as a solid line.
    m_pDashArray.reset();
    m_nDashArrayCount = 0;
    const int W = FOLineWidth(line);
    // The unit is half the width, at least 1: width 10 gives 5. A width of 0 or less is below that
    // minimum and takes 30.
    int u = std::max(W, 2) / 2;
    if (W < u)
        u = 30;
    // Negative counts count as none; together they are kept within the 16-bit array size.
    const int nDots = std::clamp(FOLineDots(line), 0, 32767);
    // At most 32767 dots and dashes together make 2 * 32767 + 1 = 65535 entries, the most a WORD
    // can count.
    const int nDashes = std::clamp(FOLineDashes(line), 0, 32767 - nDots);
    if (nDots + nDashes == 0)
        return;
    const bool bRelative = FOLineDashStyle(line) == 1;
    auto scaled = [&](int nLength) {
        // Relative lengths are percentages of twice the unit: at width 10, a length of 300 becomes
        // 300 * 10 / 100 = 30. The product is formed in long long so that it cannot overflow.
        return bRelative ? static_cast<int>(static_cast<long long>(nLength) * 2 * u / 100) : nLength;
    };
    // A length of 0 (or below) would not advance: it becomes the unit.
    int nDot = scaled(FOLineDotLength(line));
    int nDash = scaled(FOLineDashLength(line));
    // A gap of 0 is allowed: the walk passes it without moving, and the dashes beside it touch.
    const int nGap = std::max(0, scaled(FOLineDistance(line)));
    if (nDot <= 0)
        nDot = u;
    if (nDash <= 0)
        nDash = u;
    const int nCount = 2 * nDots + 2 * nDashes + 1;
    m_pDashArray.reset(new int[static_cast<std::size_t>(nCount)]);
    m_nDashArrayCount = static_cast<WORD>(nCount);
    int k = 0;
    // Two dots and one dash give dot, gap, dot, gap, dash, gap, 0. The strict change of length and
    // gap is what DashWalk::IsOn relies on.
    for (int i = 0; i < nDots; ++i) {
        m_pDashArray[k++] = nDot;
        m_pDashArray[k++] = nGap;
    }
    for (int i = 0; i < nDashes; ++i) {
        m_pDashArray[k++] = nDash;
        m_pDashArray[k++] = nGap;
    }
    m_pDashArray[k] = 0;
}

// Pipe

namespace {

// The colours of nSteps pens from crFrom toward crTo, in 1/256 steps: a channel that rises steps
// up to crTo; one that falls is held at crTo from the first pen on. The cap is taken for each pen
// and never carried into the next step, so no channel runs past crTo or wraps.
template <class Draw>
void ForEachPipePen(int nSteps, COLORREF crFrom, COLORREF crTo, Draw draw)
{
    // nSteps must be at least 1, as the increment is divided by it; both callers return before
    // this for smaller values.
    const int to[3] = {GetRValue(crTo), GetGValue(crTo), GetBValue(crTo)};
    const int from[3] = {GetRValue(crFrom), GetGValue(crFrom), GetBValue(crFrom)};
    long long value[3], inc[3];
    for (int c = 0; c < 3; ++c) {
        value[c] = static_cast<long long>(from[c]) << 8;
        // From 0 to 200 in 4 steps the increment is 50 * 256 and the pens get 0, 50, 100 and 150:
        // a rising channel ends one step short of crTo.
        inc[c] = static_cast<long long>(to[c] - from[c]) * 256 / nSteps;
    }
    for (int i = 0; i < nSteps; ++i) {
        int ch[3];
        for (int c = 0; c < 3; ++c)
            ch[c] = static_cast<int>(std::min(value[c], static_cast<long long>(to[c]) << 8) / 256);
        draw(i, RGB(ch[0], ch[1], ch[2]));
        for (int c = 0; c < 3; ++c)
            value[c] += inc[c];
    }
}

}  // namespace

// Paints the same polyline again and again with ever narrower pens, so each leaves a rim of the
// one before. The outline must come first, being the widest.
void CFOPVisualProxy::DrawPipePolyline(CDC* pDC, const POINT* pPoints, int nCount, const int& nOutlineWidth,
                                       int nSteps, const COLORREF& crOutline, COLORREF crCentre, COLORREF crEdge)
{
    if (!pDC || !pPoints || nCount <= 0)
        return;
    if (nOutlineWidth >= 1) {
        // With 3 steps and an outline of 2 the pen is 10 wide; the pipe pens after it are 6, 4 and
        // 2 wide, which leaves 2 units of outline on each side.
        LinePenScope pen(pDC, 2 * std::max(nSteps, 0) + 2 * nOutlineWidth, crOutline);
        pDC->Polyline(pPoints, nCount);
    }
    if (nSteps < 1)
        return;
    ForEachPipePen(nSteps, crEdge, crCentre, [&](int i, COLORREF cr) {
        LinePenScope pen(pDC, 2 * (nSteps - i), cr);
        pDC->Polyline(pPoints, nCount);
    });
}

void CFOPVisualProxy::DrawStyledPolyline(CDC* pDC, const POINT* pPoints, int nCount, int nLineWidth, int nPipeWidth,
                                         COLORREF crLine, COLORREF crBack, COLORREF crPattern)
{
    if (!pDC || !pPoints || nCount <= 0)
        return;
    if (nLineWidth >= 1) {
        LinePenScope pen(pDC, 2 * nPipeWidth + 2 * nLineWidth, crLine);
        DrawPolyline(pDC, pPoints, nCount);
    }
    if (nPipeWidth < 1)
        return;
    // Runs from crPattern at the rim toward crBack in the middle, over the border drawn above.
    ForEachPipePen(nPipeWidth, crPattern, crBack, [&](int i, COLORREF cr) {
        LinePenScope pen(pDC, 2 * (nPipeWidth - i), cr);
        DrawPolyline(pDC, pPoints, nCount);
    });
}

// Line-style outlines

void CFOPVisualProxy::DrawFOPPolygon(CDC* pDC, const FOPPolygon& polygon, const FOPLineInfo& line, BOOL bClosed)
{
    DrawLinePolygon(pDC, polygon, bClosed, line);
}

// Asks for an open outline, yet DrawLinePolygon still closes a polygon of more than three points
// whose ends coincide.
void CFOPVisualProxy::DrawFOPPolygonPass(CDC* pDC, const FOPPolygon& polygon, const FOPLineInfo& line)
{
    DrawLinePolygon(pDC, polygon, FALSE, line);
}

void CFOPVisualProxy::DrawFOPPolygonRef(CDC* pDC, const FOPPolygon& polygon, const FOPLineInfo& line,
                                        const BOOL& bClosed)
{
    DrawLinePolygon(pDC, polygon, bClosed, line);
}

void CFOPVisualProxy::DrawLineShape(CDC* pDC, const POINT& ptFrom, const POINT& ptTo, const FOPLineInfo& line)
{
    const POINT pts[2] = {ptFrom, ptTo};
    DrawFOPPolygon(pDC, FOPPolygon(2, pts), line, FALSE);
}

void CFOPVisualProxy::DrawClosedPointsShape(CDC* pDC, const POINT* pPoints, int nCount, const FOPLineInfo& line)
{
    if (pPoints && nCount > 0)
        DrawFOPPolygon(pDC, FOPPolygon(nCount, pPoints), line, TRUE);
}

void CFOPVisualProxy::DrawPointsShape(CDC* pDC, const POINT* pPoints, int nCount, const FOPLineInfo& line,
                                      const BOOL& bClosed)
{
    if (pPoints && nCount > 0)
        DrawFOPPolygon(pDC, FOPPolygon(nCount, pPoints), line, bClosed);
}

void CFOPVisualProxy::DrawRectShape(CDC* pDC, const RECT& rect, const FOPLineInfo& line, const BOOL& bClosed)
{
    DrawFOPPolygonRef(pDC, FOPPolygon(FOPRect(rect)), line, bClosed);
}

void CFOPVisualProxy::DrawRoundRectShape(CDC* pDC, const RECT& rect, int nCornerWidth, int nCornerHeight,
                                         const FOPLineInfo& line, const BOOL& bClosed)
{
    DrawFOPPolygonRef(pDC, FOPPolygon(FOPRect(rect), nCornerWidth, nCornerHeight), line, bClosed);
}

void CFOPVisualProxy::DrawArcShape(CDC* pDC, const RECT& rect, const POINT& ptStart, const POINT& ptEnd,
                                   const FOPLineInfo& line, const int& nArcKind, const BOOL& bClosed)
{
    DrawFOPPolygonRef(pDC, FOPPolygon(FOPRect(rect), ptStart, ptEnd, nArcKind), line, bClosed);
}

void CFOPVisualProxy::DrawBezierPointsShape(CDC* pDC, const POINT* pPoints, int nCount, const FOPLineInfo& line,
                                            const BOOL& bClosed)
{
    if (!pPoints || nCount <= 0)
        return;
    std::vector<BYTE> flags(static_cast<std::size_t>(nCount), 0);
    // A chain of curves shares its end points, so k curves take 3k + 1 points. Seven points make
    // two curves with the flags 1 2 2 1 2 2 1; points left over keep flag 0.
    const int nSegments = (nCount - 1) / 3;
    for (int s = 0; s < nSegments; ++s) {
        flags[static_cast<std::size_t>(3 * s)] = 1;
        flags[static_cast<std::size_t>(3 * s + 1)] = 2;
        flags[static_cast<std::size_t>(3 * s + 2)] = 2;
    }
    if (nSegments > 0)
        flags[static_cast<std::size_t>(3 * nSegments)] = 1;
    const FOPSimplePolygon curve(pPoints, flags.data(), nCount, FALSE);
    FOPPolygon flat;
    FOPFlattenBezierPolygon(flat, curve);
    DrawFOPPolygonRef(pDC, flat, line, bClosed);
}

void CFOPVisualProxy::DrawSimplePolygonShape(CDC* pDC, const FOPSimplePolygon& polygon, const FOPLineInfo& line,
                                             const BOOL& bClosed)
{
    if (polygon.GetPointCount() == 0)
        return;
    FOPPolygon flat;
    // The renderer knows straight segments alone, so curves are flattened first.
    FOPFlattenBezierPolygon(flat, polygon);
    DrawFOPPolygonRef(pDC, flat, line, bClosed);
}

void CFOPVisualProxy::DrawCompositePolygonShape(CDC* pDC, const FOPSimpleCompositePolygon& polygon,
                                                const FOPLineInfo& line)
{
    FOPPolyPolygon flat(16, 16);
    for (LONG i = 0; i < polygon.GetCount(); ++i) {
        const FOPSimplePolygon* pPart = polygon.GetObject(i);
        // Missing and empty parts are passed over; each remaining part is drawn as a closed
        // outline of its own.
        if (!pPart || pPart->GetPointCount() == 0)
            continue;
        FOPPolygon part;
        FOPFlattenBezierPolygon(part, *pPart);
        flat.Insert(part);
    }
    for (LONG i = 0; i < flat.GetCount(); ++i)
        DrawFOPPolygonRef(pDC, flat.GetObject(i), line, TRUE);
}

void CFOPVisualProxy::DrawPolygonListShape(CDC* pDC, const FOPPolyPolygon& polygons, const FOPLineInfo& line)
{
    for (LONG i = 0; i < polygons.GetCount(); ++i)
        DrawFOPPolygonRef(pDC, polygons.GetObject(i), line, TRUE);
}

// The line-polygon renderer

void CFOPVisualProxy::DrawLinePolygon(CDC* pDC, const FOPPolygon& polygon, BOOL bClosed, const FOPLineInfo& line)
{
    const int n = static_cast<int>(polygon.GetSize());
    if (!pDC || n < 2)
        return;
    // The copy outlives the whole drawing, so the references and next-point pointers taken below
    // stay valid.
    const std::vector<POINT> p = PolygonPoints(polygon);
    const int W = FOLineWidth(line);
    // Width 0 bypasses joins and the dash pattern: the points go out as one polyline with the DC's
    // pen.
    if (W == 0) {
        DrawPolyline(pDC, p.data(), n);
        return;
    }
    int last = n - 1;
    bool bClose = bClosed != FALSE;
    // A repeated first point at the end is dropped and replaced by a real closing segment, so that
    // corner is joined like the others. Three points A, B, A are a line out and back, drawn
    // without a closing segment.
    if (Same(p[0], p[static_cast<std::size_t>(last)])) {
        if (n > 3) {
            last = n - 2;
            bClose = true;
        } else if (n == 3) {
            bClose = false;
        }
    }
    auto at = [&](int i) -> const POINT& { return p[static_cast<std::size_t>(i)]; };
    // s and e skip repeats at both ends, so that the first and last segments have a direction: for
    // A A B C C, s is 1 and e is 3.
    int s = 0;
    while (s < last && Same(at(s + 1), at(0)))
        ++s;
    if (s >= last)
        return;  // all points are one
    int e = last;
    while (e > s && Same(at(e - 1), at(last)))
        --e;

    FOLineJoinState state;
    // A closed outline starts as if arriving from its last point, so the first segment already
    // begins with the joined corner. An open one starts square.
    if (bClose) {
        state.Begin(at(e), at(0), W);
        if (W > 0)
            state.Join(at(s), at(s + 1), W);
    } else {
        state.Begin(at(s), at(s + 1), W);
    }
    auto segment = [&](const POINT& a, const POINT& b, const POINT* pNext) {
        if (W > 0) {
            DrawWideLineSegment(pDC, a, b, pNext, state, line);
        } else {
            // The thin renderer scales its steps by this length, so it has to be set anew for each
            // segment.
            state.dLength = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
            DrawThinLineSegment(pDC, a, b, state);
        }
    };
    for (int i = s; i < e; ++i) {
        const POINT& a = at(i);
        const POINT& b = at(i + 1);
        if (Same(a, b))
            continue;
        // Repeats of b are skipped in the search for the next corner; a next point equal to the
        // joint would leave the end square.
        int j = i + 2;
        while (j <= e && Same(at(j), b))
            ++j;
        const POINT* pNext = j <= e ? &at(j) : (bClose ? &at(0) : nullptr);
        segment(a, b, pNext);
    }
    // The point after this segment's end is at(s + 1), the same one the starting corner was joined
    // with, so both ends of the outline meet in the same corner.
    if (bClose && !Same(at(e), at(0)))
        segment(at(e), at(0), &at(s + 1));
}

void CFOPVisualProxy::DrawWideLineSegment(CDC* pDC, const POINT& ptFrom, const POINT& ptTo, const POINT* pNext,
                                          FOLineJoinState& state, const FOPLineInfo& line)
{
    const int W = FOLineWidth(line);
    const double dx = static_cast<double>(ptTo.x) - ptFrom.x, dy = static_cast<double>(ptTo.y) - ptFrom.y;
    const double len = std::hypot(dx, dy);
    if (!pDC || len <= 0)
        return;
    int ox, oy;
    Perpendicular(dx, dy, len, W, ox, oy);

    const int nSaved = pDC->SaveDC();
    // Reads the dash position left by the segment before; the corner updates below do not touch
    // those fields.
    DashWalk walk(m_pDashArray.get(), m_nDashArrayCount, state);

    POINT q[5];
    q[0] = Add(ptFrom, ox / 2, oy / 2);
    q[1] = Add(q[0], -ox, -oy);
    // The moving end starts from the square corners, not the joined ones, so that dashes within
    // the segment are cut at right angles to it.
    q[2] = q[1];
    q[3] = q[0];
    q[4] = q[0];
    // The starting corner must be taken from the state here, as the lines below overwrite it with
    // the corner at the segment's end. q[4] is the extra vertex a bevel needs.
    if (state.bJoin) {
        q[0] = state.ptLeft;
        q[1] = state.ptRight;
        q[4] = state.ptNext;
    }

    // The corner at the segment's end.
    state.dx = dx;
    state.dy = dy;
    state.dLength = len;
    state.ox = ox;
    state.oy = oy;
    state.ptLeft = Add(ptTo, ox / 2, oy / 2);
    state.ptRight = Add(state.ptLeft, -ox, -oy);
    state.ptNext = state.ptLeft;
    state.bJoin = state.bFlipped = FALSE;
    if (pNext)
        state.Join(ptTo, *pNext, W);

    CBrush brush(FOLineColor(line));
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    // Without a pen the filled polygon keeps its exact width.
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);

    const ClipBounds clip(pDC, W);
    POINT cursor = ptFrom;
    for (int nPiece = 0; nPiece < kMaxPieces; ++nPiece) {
        int ix, iy;
        double sx, sy;
        walk.Step(dx, dy, len, ix, iy, sx, sy);
        const POINT moved = Add(cursor, ix, iy);
        q[2] = Add(q[2], ix, iy);
        q[3] = Add(q[3], ix, iy);
        // Reaching the end on either axis finishes the segment, so rounding on the other axis
        // cannot carry the walk past it.
        const bool bEnd = Passes(cursor.x, moved.x, ptTo.x) || Passes(cursor.y, moved.y, ptTo.y) || Same(moved, ptTo);
        if (bEnd) {
            // Stored even when the segment ends in a gap, so the gap too runs on round the corner.
            walk.StoreRemainder(state, moved, ptTo, sx, sy);
            // After a flipped join ptLeft lies on the right edge, so the corners are taken in the
            // other order to keep the polygon from crossing itself.
            if (state.bFlipped) {
                q[2] = state.ptLeft;
                q[3] = state.ptNext;
            } else {
                q[2] = state.ptRight;
                q[3] = state.ptLeft;
            }
            if (walk.IsOn() && clip.Meets(q, 5))
                pDC->Polygon(q, 5);
            break;
        }
        if (walk.IsOn() && clip.Meets(q, 5))
            pDC->Polygon(q, 5);
        // The next piece starts at this cut; with q[4] equal to q[0] the bevel vertex is gone
        // after the first piece.
        q[0] = q[3];
        q[1] = q[2];
        q[4] = q[0];
        cursor = moved;
        walk.Next();
    }

    // The old objects go back before the local brush is destroyed at the end of the function,
    // since a brush should not be deleted while selected.
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    pDC->RestoreDC(nSaved);
}

void CFOPVisualProxy::DrawThinLineSegment(CDC* pDC, const POINT& ptFrom, const POINT& ptTo, FOLineJoinState& state)
{
    if (!pDC)
        return;
    if (!m_pDashArray) {
        DrawLine(pDC, ptFrom, ptTo);
        return;
    }
    const double dx = static_cast<double>(ptTo.x) - ptFrom.x, dy = static_cast<double>(ptTo.y) - ptFrom.y;
    // The caller's length is used if it is set; otherwise it is computed here, and a segment
    // without length draws nothing and leaves the dash state alone.
    double len = state.dLength;
    if (len <= 0)
        len = std::hypot(dx, dy);
    if (len <= 0)
        return;
    DashWalk walk(m_pDashArray.get(), m_nDashArrayCount, state);
    const ClipBounds clip(pDC, 0);
    POINT cursor = ptFrom;
    for (int nPiece = 0; nPiece < kMaxPieces; ++nPiece) {
        int ix, iy;
        double sx, sy;
        walk.Step(dx, dy, len, ix, iy, sx, sy);
        const POINT moved = Add(cursor, ix, iy);
        const bool bEnd = Passes(cursor.x, moved.x, ptTo.x) || Passes(cursor.y, moved.y, ptTo.y) || Same(moved, ptTo);
        if (bEnd) {
            walk.StoreRemainder(state, moved, ptTo, sx, sy);
            // The last piece is cut at ptTo and not at the overshoot; the part beyond it is
            // already in the state for the next segment.
            const POINT piece[2] = {cursor, ptTo};
            if (walk.IsOn() && clip.Meets(piece, 2))
                DrawLine(pDC, cursor, ptTo);
            break;
        }
        const POINT piece[2] = {cursor, moved};
        if (walk.IsOn() && clip.Meets(piece, 2))
            DrawLine(pDC, cursor, moved);
        cursor = moved;
        walk.Next();
    }
}
