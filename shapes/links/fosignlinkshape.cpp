#include "links/fosignlinkshape.h"

#include "archive.h"
#include "dc.h"
#include "links/foarrowflowlinkshape.h"
#include "page/fofactory.h"
#include "ports/fopinshape.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "proxy/visualproxy.h"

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

void CFOSignLinkShape::GetMarkRect(int x, int y, CRect& rect) { rect = FOFlowMarkRect(x, y); }

int CFOSignLinkShape::GetSegmentLength(int x1, int y1, int x2, int y2) { return FOFlowSegmentLength(x1, y1, x2, y2); }

int CFOSignLinkShape::SumSegmentLengths(const POINT* pPoints, int nCount)
{
    return FOFlowPolylineLength(pPoints, nCount);
}

void CFOSignLinkShape::FindSegmentAtDistance(const POINT* pPoints, int nCount, POINT& ptStart, POINT& ptEnd,
                                             int& nRemainder, int nDistance)
{
    int nSegment = -1;
    FOFlowFindSegmentAtDistance(pPoints, nCount, ptStart, ptEnd, nRemainder, nDistance, nSegment);
}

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
    const long long nLimit = static_cast<long long>(SumSegmentLengths(pts.data(), m_nPointCount)) - nSpacing / 2;
    for (int n = 1; static_cast<long long>(n) * nSpacing < nLimit; ++n) {
        POINT centre{0, 0};
        PointAtDistance(pts.data(), m_nPointCount, n, centre);
        CRect rc;
        GetMarkRect(centre.x, centre.y, rc);
        POINT a{0, 0}, b{0, 0};
        int nRemainder = 0;
        FindSegmentAtDistance(pts.data(), m_nPointCount, a, b, nRemainder, n * nSpacing);
        DrawSignMark(pDC, rc, a.x == b.x);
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
    if (!GetPropInt(nType, P_ID_SIGN_LINK_MARK_TYPE))
        nType = 0;
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int qw = (r - l) / 4, qh = (b - t) / 4, hw = (r - l) / 2, hh = (b - t) / 2;
    const auto line = [pDC](int x1, int y1, int x2, int y2) { SignStroke(pDC, x1, y1, x2, y2); };
    // The strokes that types 3 and 5 share with types 2 and 4.
    const auto twoStrokes = [&] {
        if (bVertical) {
            line(l, t, r, b - qh);
            line(l, t + qh, r, b);
        } else {
            line(r - qw, t, l, b);
            line(r, t, l + qw, b);
        }
    };
    const auto threeStrokes = [&] {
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
        if (bVertical) {
            line(l, t, r, t + hh);
            line(r, t + hh, l, b);
        } else {
            line(l + hw, t, r, b);
            line(l + hw, t, l, b);
        }
        break;
    default: {
        const RECT rc = rect;
        FOGetVisualProxy()->DrawSignLinkMark(pDC, rc, nType, bVertical);
        break;
    }
    }
}
