/*
 * Draws a link with small marks repeated at equal distances along its path. Both drawing modes let
 * the base link paint first and then call DrawSignMarks, which walks the segments, works out which
 * mark numbers can be visible and hands each mark's rectangle to DrawSignMark. Spacing and mark
 * size are shared with CFOArrowFlowLinkShape through its metrics, so a change there also moves the
 * marks here. The mark's form is chosen by a property of the link.
 */
#include "links/fosignlinkshape.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "links/foarrowflowlinkshape.h"
#include "page/fofactory.h"
#include "ports/fopinshape.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "proxy/visualproxy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

IMPLEMENT_SERIAL(CFOSignLinkShape, CFORoundTurnCornerLinkShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* CreateSignLinkShape() { return new CFOSignLinkShape; }

void SignStroke(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

}  // namespace

void FORegisterSignLinkShape() { FORegisterShapeCreator(CFOSignLinkShape::kTypeId, &CreateSignLinkShape); }

CFOSignLinkShape::CFOSignLinkShape()
{
    SetShapeType(kTypeId);
    m_bRounded = FALSE;
    SetPropString(P_ID_STATE_STRING, kMarkChoices);
    SetPropString(P_ID_STATE_VALUE, u"Rectangle and Ellipse");
    // The base constructors gathered their defaults; this class's are added on next use.
    m_bCustomValuesInit = 0;
}

CFOSignLinkShape::CFOSignLinkShape(const CFOSignLinkShape& other) : CFORoundTurnCornerLinkShape()
{
    m_bRounded = FALSE;
    // Assignment starts at CFOUpRightLinkShape, so nothing that CFORoundTurnCornerLinkShape's own
    // assignment would add is carried over.
    CFOUpRightLinkShape::operator=(other);
}

CFODrawShape* CFOSignLinkShape::Copy() const { return new CFOSignLinkShape(*this); }

void CFOSignLinkShape::InitCustomValues()
{
    CFOUpRightLinkShape::InitCustomValues();
    FOPPropertyValue v;
    v.SetInt(1);
    m_customValues.push_back(FOPCustomValue{P_ID_SIGN_LINK_MARK_TYPE, v});
}

void CFOSignLinkShape::ApplyStyleIndex(int nIndex, const CString& strText) { FOApplyMarkStyle(this, nIndex, strText); }

void CFOSignLinkShape::ApplyStyleIndex(int nIndex) { FOApplyMarkChoice(this, nIndex); }

void CFOSignLinkShape::GetMarkRect(int x, int y, CRect& rect) { rect = FOFlowMarkRect(x, y); }

int CFOSignLinkShape::GetSegmentLength(int x1, int y1, int x2, int y2) { return FOFlowSegmentLength(x1, y1, x2, y2); }

int CFOSignLinkShape::SumSegmentLengths(const POINT* pPoints, int nCount)
{
    return FOFlowPolylineLength(pPoints, nCount);
}

// Takes a distance along the path, while PointAtDistance takes a mark number. The segment index
// that the shared helper also reports is dropped.
void CFOSignLinkShape::FindSegmentAtDistance(const POINT* pPoints, int nCount, POINT& ptStart, POINT& ptEnd,
                                             int& nRemainder, int nDistance)
{
    int nSegment = -1;
    FOFlowFindSegmentAtDistance(pPoints, nCount, ptStart, ptEnd, nRemainder, nDistance, nSegment);
}

// Here n is the number of the mark, not a distance: with a spacing of 20, mark 3 lies 60 along the
// path.
void CFOSignLinkShape::PointAtDistance(const POINT* pPoints, int nCount, int n, POINT& point)
{
    FOFlowPointAtDistance(pPoints, nCount, n * CFOArrowFlowLinkShape::GetMarkMetrics().nSpacing, point);
}

void CFOSignLinkShape::DrawSignMarks(CDC* pDC)
{
    const int nSpacing = CFOArrowFlowLinkShape::GetMarkMetrics().nSpacing;
    // Without a positive spacing there is no place for a mark.
    if (!pDC || nSpacing <= 0 || m_nPointCount < 2)
        return;
    const std::vector<POINT> pts(m_points.begin(), m_points.begin() + m_nPointCount);
    // Marks must lie below the path's length less half a spacing, which keeps the last one off the
    // link's end. With length 100 and spacing 20 the limit is 90, so marks stand at 20, 40, 60 and
    // 80 and the one at 100 is dropped.
    const long long nLimit = static_cast<long long>(SumSegmentLengths(pts.data(), m_nPointCount)) - nSpacing / 2;
    // Only the marks that can show in the clip box are drawn: a long path has too many to walk.
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    rcClip.NormalizeRect();
    const FOFlowMarkMetrics& metrics = CFOArrowFlowLinkShape::GetMarkMetrics();
    int nLineWidth = 0;
    GetPropInt(nLineWidth, P_ID_LINE_WIDTH);
    // A mark centred just outside the clip box can still reach into it, so the box grows by the
    // mark's size and the line width. The sums are made in double to avoid integer overflow.
    const double dMargin = std::abs(double(metrics.nWidth)) + std::abs(double(metrics.nHeight)) + std::abs(double(nLineWidth)) + 2;
    const double left = rcClip.left - dMargin, right = rcClip.right + dMargin;
    const double top = rcClip.top - dMargin, bottom = rcClip.bottom + dMargin;
    long long nBefore = 0;
    for (int i = 0; i + 1 < m_nPointCount; ++i) {
        const POINT a = pts[static_cast<std::size_t>(i)], b = pts[static_cast<std::size_t>(i) + 1];
        const long long nLength = GetSegmentLength(a.x, a.y, b.x, b.y);
        // The part of the segment inside the widened clip box, as fractions t0 .. t1 of it.
        double t0 = 0, t1 = 1;
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        // Narrows t0 .. t1 by one side of the box and returns false once nothing is left. A
        // segment parallel to the side (p is 0) is kept only if it lies on the inner side. For x
        // from 0 to 100 and a box from 30 to 70, the two x tests give 0.3 and 0.7.
        const auto clip = [&](double p, double q) {
            if (p == 0)
                return q >= 0;
            const double t = q / p;
            if (p < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            return t0 <= t1;
        };
        if (nLength > 0 && clip(-dx, a.x - left) && clip(dx, right - a.x) && clip(-dy, a.y - top) &&
            clip(dy, bottom - a.y)) {
            // A mark belongs to the segment on which the running length reaches its distance.
            const long long nFrom = std::max<long long>(nBefore / nSpacing + 1,
                                                        static_cast<long long>(std::floor((nBefore + t0 * nLength) / nSpacing)));
            // The whole-number bounds give a mark that falls exactly on a corner to the earlier
            // segment, so it is drawn once: with spacing 20 and lengths 40 and 60, the segments
            // own marks 1-2 and 3-5. Rounding the clipped bounds outward may add a hidden mark but
            // does not lose a visible one.
            const long long nTo = std::min<long long>((nBefore + nLength) / nSpacing,
                                                      static_cast<long long>(std::ceil((nBefore + t1 * nLength) / nSpacing)));
            for (long long n = std::max<long long>(nFrom, 1); n <= nTo && n * nSpacing < nLimit; ++n) {
                POINT centre{0, 0};
                PointAtDistance(pts.data(), m_nPointCount, static_cast<int>(n), centre);
                CRect rc;
                GetMarkRect(centre.x, centre.y, rc);
                POINT s{0, 0}, e{0, 0};
                int nRemainder = 0;
                FindSegmentAtDistance(pts.data(), m_nPointCount, s, e, nRemainder, static_cast<int>(n * nSpacing));
                // Only an exactly vertical segment counts as vertical; a slanted one gets the same
                // strokes as a horizontal one.
                DrawSignMark(pDC, rc, s.x == e.x);
            }
        }
        // Skipped segments must be counted as well, or every later mark would shift along the
        // path.
        nBefore += nLength;
    }
}

void CFOSignLinkShape::OnDrawFlat(CDC* pDC)
{
    CFORoundTurnCornerLinkShape::OnDrawFlat(pDC);
    DrawSignMarks(pDC);
}

void CFOSignLinkShape::OnDraw3d(CDC* pDC)
{
    CFORoundTurnCornerLinkShape::OnDraw3d(pDC);
    DrawSignMarks(pDC);
}

void CFOSignLinkShape::DrawSignMark(CDC* pDC, const CRect& rect, BOOL bVertical)
{
    if (!pDC)
        return;
    int nType = 0;
    // A link without the property draws type 0, although InitCustomValues sets 1 as the default.
    if (!GetPropInt(nType, P_ID_SIGN_LINK_MARK_TYPE))
        nType = 0;
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int qw = (r - l) / 4, qh = (b - t) / 4, hw = (r - l) / 2, hh = (b - t) / 2;
    const auto line = [pDC](int x1, int y1, int x2, int y2) { SignStroke(pDC, x1, y1, x2, y2); };
    // The strokes that types 3 and 5 share with types 2 and 4.
    const auto twoStrokes = [&] {
        // The strokes run parallel and are a quarter of the rectangle apart. In a vertical mark of
        // 8 by 8 at the origin they are (0,0)-(8,6) and (0,2)-(8,8).
        if (bVertical) {
            line(l, t, r, b - qh);
            line(l, t + qh, r, b);
        } else {
            line(r - qw, t, l, b);
            line(r, t, l + qw, b);
        }
    };
    const auto threeStrokes = [&] {
        // Ending at half height leaves room for a third parallel stroke: in the same 8 by 8 mark,
        // (0,0)-(8,4), (0,2)-(8,6) and (0,4)-(8,8).
        if (bVertical) {
            line(l, t, r, b - hh);
            line(l, t + qh, r, b - qh);
            line(l, t + hh, r, b);
        } else {
            line(r - hw, t, l, b);
            line(r - qw, t, l + qw, b);
            line(r, t, l + hw, b);
        }
    };
    // The closing diagonal of types 3 and 5.
    const auto crossing = [&] {
        if (bVertical)
            line(r, t, l, b);
        else
            line(l, t, r, b);
    };
    switch (nType) {
    case 0:
        if (bVertical)
            pDC->Rectangle(&rect);
        else
            pDC->Ellipse(&rect);
        break;
    case 1:
        if (bVertical)
            line(l, t, r, b);
        else
            line(r, t, l, b);
        break;
    case 2:
        twoStrokes();
        break;
    case 3:
        twoStrokes();
        crossing();
        break;
    case 4:
        threeStrokes();
        break;
    case 5:
        threeStrokes();
        crossing();
        break;
    case 6:
        // One slanted stroke with a quarter-long tick at each end, the ticks lying on opposite
        // sides of the rectangle.
        if (bVertical) {
            line(l, t, r, b - qh);
            line(l, t, l, t + qh);
            line(r, b, r, b - qh);
        } else {
            line(r - qw, t, l, b);
            line(r - qw, t, r, t);
            line(l, b, l + qw, b);
        }
        break;
    case 7:
        if (bVertical) {
            line(l, t, r, b - qh);
            line(l, t, l, t + hh);
        } else {
            line(r - qw, t, l, b);
            line(l, b, l + hw, b);
        }
        break;
    case 8:
        if (bVertical) {
            line(l, t + hh, r, t + hh);
            line(l, t + hh, l, b - qh);
        } else {
            line(l + hw, t, l + hw, b);
            line(l + hw, b, r - qw, b);
        }
        break;
    case 9:
        line(l, t, r, b);
        line(r, t, l, b);
        break;
    case 10:
        // Both strokes meet in the middle of one side, the right one on a vertical segment and the
        // top one otherwise.
        if (bVertical) {
            line(l, t, r, t + hh);
            line(r, t + hh, l, b);
        } else {
            line(l + hw, t, r, b);
            line(l + hw, t, l, b);
        }
        break;
    // Numbers outside 0 to 10, negative ones included, are left to the visual proxy, which gets
    // the type and the direction.
    default: {
        const RECT rc = rect;
        FOGetVisualProxy()->DrawSignLinkMark(pDC, rc, nType, bVertical);
        break;
    }
    }
}
