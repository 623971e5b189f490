/*
 * Implements the body shared by the line shapes: creating the points, routing them upright,
 * dragging vertices, keeping the arrow ends and drawing. The shape has base points and a matrix;
 * the drawn points are the base points mapped by it, so a vertex drag is worked out on mapped
 * points and brought back through the inverse. TrackVertex previews a drag in the track points and
 * MoveVertex commits it, both through UprightDrag, so preview and result follow the same rule.
 * BuildOutlineArea derives the hit area and position rectangle from the points and arrows.
 */
#include "lines/folineshape.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "figures/foarrowline.h"
#include "geom/fogeom.h"
#include "geom/fohittest.h"
#include "geometry/foarea.h"
#include "lines/fopathshape.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/folineshadow.h"
#include "shape/foshapehandle.h"
#include "geometry/foclamped.h"

#include <cstdlib>
#include <vector>

FO_IMPLEMENT_FIGURE(CFOLineShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

namespace {

std::vector<POINT> LineMappedBasePoints(const CFODrawShape& shape, const CFOMatrix& matrix)
{
    const int n = shape.GetPointCount();
    const POINT* pBase = shape.GetBasePoints();
    std::vector<POINT> points(pBase, pBase + n);
    matrix.TransformPoints(points.data(), n);
    return points;
}

}  // namespace

CFOLineBody::CFOLineBody() { SetFrameHandles(TRUE); }

CFOLineBody::CFOLineBody(const CFOLineBody& other) : CFODrawShape()
{
    SetFrameHandles(TRUE);
    *this = other;
}

CFOLineBody& CFOLineBody::operator=(const CFOLineBody& other)
{
    if (this == &other)
        return *this;
    CFODrawShape::operator=(other);
    // The arrow ends are dropped and made anew from the type numbers in the other line's
    // properties, rather than taken over from that line. A property without a value leaves type 0.
    m_arrows.Set(FOArrowEnds::kStart, nullptr);
    m_arrows.Set(FOArrowEnds::kEnd, nullptr);
    int nStart = 0, nEnd = 0;
    const_cast<CFOLineBody&>(other).GetPropInt(nStart, P_ID_STARTARROW);
    const_cast<CFOLineBody&>(other).GetPropInt(nEnd, P_ID_ENDARROW);
    SetStartArrowType(nStart);
    SetEndArrowType(nEnd);
    UpdateCursor();
    return *this;
}

void CFOLineBody::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    // Formats below 19 hold one LONG between the base part and the arrows. It is read and dropped,
    // or the arrows would load from the wrong place; storing writes no such value.
    if (ar.IsLoading() && GetStoredFormat() < 19) {
        LONG nSkipped = 0;
        ar >> nSkipped;
    }
    m_arrows.Serialize(ar);
}

// ---- Creation

void CFOLineBody::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(2);
    POINT* pPoints = GetPointArray();
    pPoints[0] = POINT{rect.left, rect.top};
    pPoints[1] = POINT{rect.right, rect.bottom};
    CRect rcPoints;
    GetCurrentPointsRect(rcPoints);
    CFODrawShape::Create(rcPoints, strCaption);
    if (GetPropUprightMode())
        RouteUpright();
    // Routing may have replaced the points after the base creation took its rectangle, so the
    // bounds are made again.
    UpdateBounds();
}

BOOL CFOLineBody::SetPointsAndCreate(const POINT* pPoints, int nCount)
{
    if (!pPoints || nCount < 0)
        return FALSE;
    SetPointCount(nCount);
    // The count is set before the copy, so pPoints must not point into this shape's own array.
    std::copy(pPoints, pPoints + nCount, GetPointArray());
    BakeMatrix();
    if (GetPropUprightMode())
        RouteUpright();
    CRect rcPoints;
    GetCurrentPointsRect(rcPoints);
    CFODrawShape::Create(rcPoints, CString());
    return TRUE;
}

BOOL CFOLineBody::SetPointListAndCreate(const FOPPointList& arPoints)
{
    std::vector<POINT> points;
    for (INT_PTR i = 0; i < arPoints.GetSize(); ++i)
        points.push_back(arPoints[i]);
    return SetPointsAndCreate(points.data(), static_cast<int>(points.size()));
}

void CFOLineBody::CreateFromPoints(const FOPPointList& arPoints, const CString&) { SetPointListAndCreate(arPoints); }

// ---- Arrow ends

void CFOLineBody::SetStartArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kStart, nType); }

void CFOLineBody::SetEndArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kEnd, nType); }

void CFOLineBody::SetStartArrow(CFOBaseEndObject* pArrow)
{
    FOSetLineArrow(*this, m_arrows, FOArrowEnds::kStart, pArrow);
}

void CFOLineBody::SetEndArrow(CFOBaseEndObject* pArrow) { FOSetLineArrow(*this, m_arrows, FOArrowEnds::kEnd, pArrow); }

void CFOLineBody::RemoveStartArrow()
{
    if (GetStartArrow())
        SetStartArrow(nullptr);
}

void CFOLineBody::RemoveEndArrow()
{
    if (GetEndArrow())
        SetEndArrow(nullptr);
}

void CFOLineBody::UpdateCursor()
{
    CFODrawShape::UpdateCursor();
    FOUpdateLineArrows(*this, m_arrows);
}

// ---- Upright mode

BOOL CFOLineBody::GetPropUprightMode()
{
    BOOL bUpright = FALSE;
    GetPropBool(bUpright, P_ID_LINE_UPRIGHT_MODE);
    return bUpright;
}

void CFOLineBody::SetPropUprightMode(BOOL bUpright) { SetPropBool(P_ID_LINE_UPRIGHT_MODE, bUpright); }

BOOL CFOLineBody::IsOrthogonalPath()
{
    const int n = GetPointCount();
    return FOIsOrthogonalPolyline(GetPointArray(), &n);
}

void CFOLineBody::GetRectSidePoint(CPoint& point, const CRect& rect, int nSide)
{
    // Sides run clockwise from the top-left corner, even numbers for corners and odd for middles.
    // For a rectangle 0, 0, 100, 40 side 3 is (100,20); a number outside 0 to 7 gives the centre
    // (50,20).
    const int cx = FOMidClamped(rect.left, rect.right), cy = FOMidClamped(rect.top, rect.bottom);
    switch (nSide) {
    case 0: point = CPoint(rect.left, rect.top); break;
    case 1: point = CPoint(cx, rect.top); break;
    case 2: point = CPoint(rect.right, rect.top); break;
    case 3: point = CPoint(rect.right, cy); break;
    case 4: point = CPoint(rect.right, rect.bottom); break;
    case 5: point = CPoint(cx, rect.bottom); break;
    case 6: point = CPoint(rect.left, rect.bottom); break;
    case 7: point = CPoint(rect.left, cy); break;
    default: point = CPoint(cx, cy); break;
    }
}

// Rebuilds the line from its two ends, dropping the points between. The longer direction comes
// first and the bend lies half way: (0,0) to (100,40) becomes (0,0), (50,0), (50,40), (100,40).
// Equal spans start vertically, and ends that share an x or a y give a straight line of two
// points.
void CFOLineBody::RouteUpright()
{
    const int n = GetPointCount();
    if (n < 2)
        return;
    const POINT f = GetPointArray()[0], l = GetPointArray()[n - 1];
    const int dx = l.x - f.x, dy = l.y - f.y;
    CRect r(f.x, f.y, l.x, l.y);
    r.NormalizeRect();
    const int mx = FOMidClamped(r.left, r.right), my = FOMidClamped(r.top, r.bottom);
    std::vector<POINT> route = {f};
    // A middle point on an end (a route one unit across) is not added again.
    auto add = [&route, &l](const POINT& pt) {
        // From (0,0) to (1,1) the middle falls on one of the ends, so the route has three points.
        if (pt.x == l.x && pt.y == l.y)
            return;
        for (const POINT& q : route)
            if (q.x == pt.x && q.y == pt.y)
                return;
        route.push_back(pt);
    };
    if (std::abs(dx) > std::abs(dy)) {
        if (f.y != l.y) {
            add(POINT{mx, f.y});
            add(POINT{mx, l.y});
        }
    } else if (f.x != l.x) {
        add(POINT{f.x, my});
        add(POINT{l.x, my});
    }
    route.push_back(l);
    SetPointCount(static_cast<int>(route.size()));
    std::copy(route.begin(), route.end(), GetPointArray());
    BakeMatrix();
}

void CFOLineBody::InitCustomValues()
{
    CFODrawShape::InitCustomValues();
    FOPPropertyValue value;
    value.SetBool(FALSE);
    m_customValues.push_back(FOPCustomValue{P_ID_LINE_UPRIGHT_MODE, value});
}

// ---- Geometry

void CFOLineBody::UprightDrag(const std::vector<POINT>& mapped, int nIndex, POINT& ptOffset, POINT& ptPrevious,
                               BOOL& bMovesPrevious)
{
    // Trims a drag in upright mode by comparing neighbouring points, and tells whether the
    // previous point moves along. On (0,0), (50,0), (50,40), (100,40) dragging index 2 by (5,7)
    // loses the 7, since the next segment is horizontal; index 1 moves by (5,0) too, and the
    // segment between them stays vertical. Dragging index 3 by (5,7) moves it in full and index 2
    // by (0,7).
    bMovesPrevious = FALSE;
    if (!GetPropUprightMode())
        return;
    const int n = static_cast<int>(mapped.size());
    const POINT& p = mapped[static_cast<std::size_t>(nIndex)];
    if (nIndex == 1) {
        const POINT& q = mapped[0];
        if (p.x == q.x)
            ptOffset.x = 0;
        if (p.y == q.y)
            ptOffset.y = 0;
    }
    if (nIndex == n - 2 && nIndex + 1 < n) {
        const POINT& next = mapped[static_cast<std::size_t>(nIndex + 1)];
        if (p.x == next.x)
            ptOffset.x = 0;
        if (p.y == next.y)
            ptOffset.y = 0;
    }
    if (nIndex < 2)
        return;
    bMovesPrevious = TRUE;
    ptPrevious = ptOffset;
    const POINT& q = mapped[static_cast<std::size_t>(nIndex - 1)];
    BOOL bRuleACleared = FALSE;
    if (nIndex == n - 1) {
        if (p.x == q.x) {
            ptPrevious.y = 0;
            bRuleACleared = TRUE;
        }
        if (p.y == q.y) {
            ptPrevious.x = 0;
            bRuleACleared = TRUE;
        }
    }
    if (nIndex == 2) {
        const POINT& f = mapped[0];
        if (f.x == q.x)
            ptPrevious.x = 0;
        if (f.y == q.y)
            ptPrevious.y = 0;
    }
    // Skipped once the last segment has fixed an axis. With the last three points on one
    // horizontal, this rule would clear y as well and leave the previous point behind when the end
    // moves up or down.
    if (nIndex >= 3 && !bRuleACleared) {
        const POINT& q2 = mapped[static_cast<std::size_t>(nIndex - 2)];
        if (q2.x == q.x)
            ptPrevious.x = 0;
        if (q2.y == q.y)
            ptPrevious.y = 0;
    }
}

int CFOLineBody::MoveVertex(int nIndex, int dx, int dy)
{
    const int n = GetPointCount();
    if (nIndex < 0 || nIndex >= n)
        return FALSE;
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    // Both new positions are computed from this one set, taken before either point is written.
    const std::vector<POINT> mapped = LineMappedBasePoints(*this, matrix);
    POINT d{dx, dy}, q{0, 0};
    BOOL bPrevious = FALSE;
    UprightDrag(mapped, nIndex, d, q, bPrevious);
    if (bPrevious) {
        POINT pt{mapped[static_cast<std::size_t>(nIndex - 1)].x + q.x, mapped[static_cast<std::size_t>(nIndex - 1)].y + q.y};
        m_points[static_cast<std::size_t>(nIndex - 1)] = pt;
        matrix.InverseTransformPoint(pt);
        m_basePoints[static_cast<std::size_t>(nIndex - 1)] = pt;
    }
    POINT pt{mapped[static_cast<std::size_t>(nIndex)].x + d.x, mapped[static_cast<std::size_t>(nIndex)].y + d.y};
    // The drag is in drawn coordinates, while the base points lie before the matrix, so the sum
    // goes back through the inverse.
    matrix.InverseTransformPoint(pt);
    m_basePoints[static_cast<std::size_t>(nIndex)] = pt;
    ApplyMatrixToPoints();
    UpdateBounds();
    OnRectChanged();
    return TRUE;
}

// Writes to the track points alone. Each preview starts from the untouched base points, so dx and
// dy are the whole drag so far, not the last step.
BOOL CFOLineBody::TrackVertex(int nIndex, int dx, int dy)
{
    if (nIndex < 0 || nIndex >= GetTrackPointCount() || nIndex >= GetPointCount())
        return FALSE;
    m_scratchMatrix = *GetOrCreateMatrix();
    const std::vector<POINT> mapped = LineMappedBasePoints(*this, m_scratchMatrix);
    POINT d{dx, dy}, q{0, 0};
    BOOL bPrevious = FALSE;
    UprightDrag(mapped, nIndex, d, q, bPrevious);
    POINT* pTrack = GetTrackPointArray();
    pTrack[nIndex] = POINT{mapped[static_cast<std::size_t>(nIndex)].x + d.x, mapped[static_cast<std::size_t>(nIndex)].y + d.y};
    if (bPrevious)
        pTrack[nIndex - 1] =
            POINT{mapped[static_cast<std::size_t>(nIndex - 1)].x + q.x, mapped[static_cast<std::size_t>(nIndex - 1)].y + q.y};
    return TRUE;
}

BOOL CFOLineBody::SnapToBoundRect(CPoint& ptResult, const CPoint& point)
{
    return FOSnapToSegmentMiddle(ptResult, point, GetPointArray(), GetPointCount(), GetHandleSize());
}

void CFOLineBody::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    polygons.Insert(FOPSimplePolygon(GetPointArray(), nullptr, GetPointCount(), FALSE), 0xFFFF);
}

CFODrawShape* CFOLineBody::ConvertToPathShape(const void*, const BOOL* pbOption)
{
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    CFOPathShape* pPath = CFOPathShape::BuildFromOutline(*this, polygons, FALSE);
    // A null path is passed on to the caller. A missing option counts as off and gives 1.
    if (pPath)
        pPath->ConvertAllSegments(pbOption && *pbOption ? 2 : 1);
    return pPath;
}

CString CFOLineBody::GetSvgPath()
{
    CString strPath(u"\n<polyline points=\"");
    const POINT* p = GetPointArray();
    for (int i = 0; i < GetPointCount(); ++i) {
        CString strPoint;
        strPoint.Format(u"%d %d ", static_cast<int>(p[i].x), static_cast<int>(p[i].y));
        strPath += strPoint;
    }
    // Closes the attribute but not the tag, so the caller has to finish the element. Points (0,0)
    // and (50,0) give 0 0 50 0 with a trailing space.
    strPath += u"\"";
    return strPath;
}

// ---- Drawing

void CFOLineBody::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    if (IsBoundsStale())
        UpdateBounds();
    DrawShadowAndBody(pDC);
    RestoreDrawDCAlias(pDC);
}

void CFOLineBody::OnDrawFlat(CDC* pDC)
{
    FODrawLineBody(*this, m_arrows, pDC);
}

void CFOLineBody::OnDrawShadow(CDC* pDC) { FODrawLineShadow(*this, m_arrows, pDC); }

void CFOLineBody::PrepareShadowDC(CDC* pDC) { FOPrepareLineShadowDC(this, pDC); }

void CFOLineBody::DrawTrackPolygon(CDC* pDC)
{
    const int n = GetTrackPointCount();
    if (!pDC || n == 0)
        return;
    pDC->Polyline(GetTrackPointArray(), n);
    m_arrows.DrawTracking(pDC, GetTrackPointArray(), n);
}

void CFOLineBody::DrawTrackOutline(CDC* pDC) { FODrawLineTrackOutline(*this, pDC); }

void CFOLineBody::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() == 0)
        return;
    pArea->SetPoints(GetPointArray(), GetPointCount(), CFOArea::kPolyline);
    // Appended before the bound is read, so the position rectangle covers the arrows as well.
    m_arrows.AppendHitArea(*pArea, GetPointArray(), GetPointCount());
    CRect rc = pArea->GetBoundRect();
    // A CRect leaves out its right and bottom edges, so one unit more takes in the last points; a
    // horizontal line could otherwise end up with no height.
    rc.right = FOAddClamped(rc.right, 1);
    rc.bottom = FOAddClamped(rc.bottom, 1);
    m_rcPosition = rc;
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOLineBody::AddResizeHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    for (int i = 0; i < GetPointCount(); ++i)
        pList->AddHandle(new CFOShapeHandle(CPoint(GetPointArray()[i]), 9), FALSE);
}

BOOL CFOLineBody::CalcRotateHandlePoint(CPoint& point)
{
    const int n = GetPointCount();
    if (n < 2)
        return FALSE;
    // The base rule is the fallback when no place is found along the line; fewer than two points
    // give no handle at all.
    if (FOPlaceLineRotateHandle(point, GetPointArray(), n, GetHandleSize()))
        return TRUE;
    return CFODrawShape::CalcRotateHandlePoint(point);
}
