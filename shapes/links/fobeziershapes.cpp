/*
 * Draws, hit-tests, converts and tracks open and closed cubic Bezier shapes, plus a spline twin of
 * each that turns the same stored control points into a polyline or polygon. The helpers at the
 * top hold what the four classes share, and IsSplineCurve picks the branch wherever a base class
 * method serves its twin as well. Creation always stores the points first and then hands their
 * bounding box to CFODrawShape::Create. After that the outline, drawing and tracking methods work
 * from the point array, building the spline afresh on each call instead of caching it. The open
 * shapes also carry arrows in m_arrows, which are cloned on copying and serialized after the base
 * data.
 */
#include "links/fobeziershapes.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "figures/foarrowline.h"
#include "figures/fobaseendobject.h"
#include "geom/focurves2.h"
#include "geometry/foarea.h"
#include "lines/fopathshape.h"
#include "page/fofactory.h"
#include "proxy/visualproxy.h"
#include "shape/folineshadow.h"
#include "shape/foshapehandle.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <new>

FO_IMPLEMENT_FIGURE(CFOBezierLineShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOPExtBezierLineShape, CFOBezierLineShape, 0)
FO_IMPLEMENT_FIGURE(CFOCloseBezierShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOPExtCloseBezierShape, CFOCloseBezierShape, 0)

namespace {

// Plain new would throw when memory runs out; the nothrow form makes the creator return null
// instead, so whoever calls it through the factory has to be ready for null.
template <class T>
CFODrawShape* CurveCreate()
{
    return new (std::nothrow) T;
}

// Constructing the one object of this type registers the creators during static initialisation.
// The order against globals in other source files is unspecified, so FORegisterShapeCreator must
// not depend on such a global having been built already.
struct CurveRegistrar {
    CurveRegistrar() { FORegisterCurveShapes(); }
};
const CurveRegistrar kRegisterCurves;

// An arrow of the same class with the same fields; null for none.
CFOBaseEndObject* CurveCloneArrow(const CFOBaseEndObject* pArrow)
{
    if (!pArrow)
        return nullptr;
    // Going through the runtime class keeps the concrete arrow type, which copying by the base
    // type would lose. The arrow class must therefore support MFC dynamic creation; when
    // CreateObject gives null, the cast passes it on and the copy ends up without an arrow.
    auto* pCopy = dynamic_cast<CFOBaseEndObject*>(pArrow->GetRuntimeClass()->CreateObject());
    if (pCopy)
        pCopy->CopyFrom(*pArrow);
    return pCopy;
}

// Flag 1 at each segment start, 2 at its two control points, for (n - 1) / 3 segments.
std::vector<BYTE> CurveBezierFlags(int n)
{
    // With n = 7 there are two segments and the flags are 1,2,2,1,2,2,0: the closing end point
    // starts no segment and stays 0. With n = 5 only one segment fits, giving 1,2,2,0,0. For n = 0
    // the division (0 - 1) / 3 truncates to 0, so the loop doesn't run and the list is empty.
    std::vector<BYTE> flags(static_cast<std::size_t>(std::max(n, 0)), 0);
    for (int k = 0; k < (n - 1) / 3; ++k) {
        flags[static_cast<std::size_t>(3 * k)] = 1;
        flags[static_cast<std::size_t>(3 * k + 1)] = 2;
        flags[static_cast<std::size_t>(3 * k + 2)] = 2;
    }
    return flags;
}

// The points of the shape as a list of the class's curve: the spline for the twins.
std::vector<POINT> CurveDrawn(const POINT* pPoints, int n, BOOL bSpline)
{
    // The result is a copy in both cases, so callers may change it without touching the shape. For
    // a spline its size generally differs from n, so callers must use the size of the list and not
    // the point count.
    std::vector<POINT> out;
    if (bSpline)
        FOCurveSplinePoints(pPoints, n, out);
    else
        out.assign(pPoints, pPoints + n);
    return out;
}

void CurveSetAlpha(CFODrawShape& shape)
{
    // The alpha is state on the shared visual proxy, not an argument of the draw calls, so this
    // has to run before the stroke or fill it is meant for.
    const BYTE nAlpha = static_cast<BYTE>(shape.GetPropTransparentValue());
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
}

// The polyline through all the points with a dotted pen.
void CurveControlPolygon(CDC* pDC, const POINT* pPoints, int n)
{
    if (n < 2)
        return;
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->Polyline(pPoints, n);
    // The pen is a local object, and GDI can't delete a pen that is still selected into a device
    // context, so the old one goes back before the function returns.
    pDC->SelectObject(pOld);
}

std::vector<POINT> CurveMoved(const POINT* pPoints, int n, int dx, int dy)
{
    // The offset is applied to a copy; the stored points must not drift each time a shadow is
    // drawn.
    std::vector<POINT> points(pPoints, pPoints + n);
    for (POINT& pt : points) {
        pt.x = FOAddClamped(pt.x, dx);
        pt.y = FOAddClamped(pt.y, dy);
    }
    return points;
}

BOOL CurveCopyPoints(CFODrawShape& shape, const FOPPointList& arPoints, int nCount)
{
    // Tested before anything changes, so on FALSE the shape keeps its former points and bounds.
    if (nCount <= 0 || nCount > arPoints.GetSize())
        return FALSE;
    shape.SetPointCount(nCount);
    // Fetched only after SetPointCount, since resizing may move the array.
    POINT* p = shape.GetPointArray();
    for (int i = 0; i < nCount; ++i)
        p[i] = arPoints[i];
    shape.BakeMatrix();
    CRect rc;
    shape.GetCurrentPointsRect(rc);
    // The qualified name bypasses virtual dispatch on purpose: the overrides of Create in these
    // classes set four default points and would overwrite the ones just copied.
    shape.CFODrawShape::Create(rc, CString());
    return TRUE;
}

// The first 3n + 1 points, n = (count - 1) / 3.
BOOL CurveCreateBezierRun(CFODrawShape& shape, const FOPPointList& arPoints)
{
    const int nCount = static_cast<int>(arPoints.GetSize());
    if (nCount < 1)
        return FALSE;
    // A Bezier run needs one start point plus three points per segment, so surplus points at the
    // end are dropped. Nine points give 3 * (8 / 3) + 1 = 7, two segments; two or three points
    // give 1, a lone start point without a segment.
    return CurveCopyPoints(shape, arPoints, 3 * ((nCount - 1) / 3) + 1);
}

// For the rectangle (0, 0)-(100, 60) the points are (0,0), (50,0), (100,30), (100,60): the curve
// leaves along the top edge and arrives down the right edge. The output array must have room for
// four points.
void CurveDefaultBezier(const CRect& r, POINT* p)
{
    p[0] = POINT{r.left, r.top};
    p[1] = POINT{FOMidClamped(r.left, r.right), r.top};
    p[2] = POINT{r.right, FOMidClamped(r.top, r.bottom)};
    p[3] = POINT{r.right, r.bottom};
}

// The four corners in zigzag order, top-left, bottom-left, top-right, bottom-right, so the spline
// swings from one side to the other instead of following the outline of the rectangle.
void CurveDefaultSpline(const CRect& r, POINT* p)
{
    p[0] = POINT{r.left, r.top};
    p[1] = POINT{r.left, r.bottom};
    p[2] = POINT{r.right, r.top};
    p[3] = POINT{r.right, r.bottom};
}

void CurveTrackOutline(CFODrawShape& shape, CDC* pDC, BOOL bSpline, BOOL bClose)
{
    const std::vector<POINT> drawn = CurveDrawn(shape.GetPointArray(), shape.GetPointCount(), bSpline);
    FOPPointList points;
    for (const POINT& pt : drawn)
        points.Add(CPoint(pt));
    // LPtoDP converts in place, which is why it works on this list and not on the shape's own
    // array. From here on the points are device units.
    if (points.GetSize() > 0)
        pDC->LPtoDP(points.GetData(), static_cast<int>(points.GetSize()));
    // Both calls take the same arguments; !bSpline tells them whether the points are Bezier points
    // or an already flattened polyline.
    if (shape.GetTrackStyle())
        shape.DrawTrackCurve(pDC, points, !bSpline, bClose);
    else
        shape.DrawTrackCurveSingle(pDC, points, !bSpline, bClose);
}

}  // namespace

// Each class needs its own entry here, twins included, because the creator is looked up by type
// id. A new curve class must be added to this list.
void FORegisterCurveShapes()
{
    FORegisterShapeCreator(CFOBezierLineShape::kTypeId, &CurveCreate<CFOBezierLineShape>);
    FORegisterShapeCreator(CFOPExtBezierLineShape::kTypeId, &CurveCreate<CFOPExtBezierLineShape>);
    FORegisterShapeCreator(CFOCloseBezierShape::kTypeId, &CurveCreate<CFOCloseBezierShape>);
    FORegisterShapeCreator(CFOPExtCloseBezierShape::kTypeId, &CurveCreate<CFOPExtCloseBezierShape>);
}

// Takes every point of the list, without the cut to 3n + 1 that CurveCreateBezierRun makes, as a
// spline accepts any count. An empty list returns FALSE and leaves the shape as it was.
BOOL FOSetPointListAndCreate(CFODrawShape* pShape, const FOPPointList& arPoints)
{
    if (!pShape)
        return FALSE;
    return CurveCopyPoints(*pShape, arPoints, static_cast<int>(arPoints.GetSize()));
}

void FOCurveSplinePoints(const POINT* pPoints, int nCount, std::vector<POINT>& out)
{
    // The output is cleared before the input is read, so pPoints must not point into out. A null
    // or empty input thus yields an empty list, never leftovers from an earlier call.
    out.clear();
    if (!pPoints || nCount <= 0)
        return;
    // A lone point is handed back as it is, so a one-point shape still has something to outline.
    if (nCount == 1) {
        out.push_back(pPoints[0]);
        return;
    }
    FOMakeSplinePoints(pPoints, nCount, out);
}

// ---- Bezier line

CFOBezierLineShape::CFOBezierLineShape()
{
    // A twin's constructor runs after this one and replaces the type with its own id.
    SetShapeType(kTypeId);
    SetFrameHandles(TRUE);
}

// The base is default-constructed and the assignment operator does all the copying, so the arrow
// cloning lives in one place. A field added to this class has to be copied there.
CFOBezierLineShape::CFOBezierLineShape(const CFOBezierLineShape& other) : CFODrawShape()
{
    SetFrameHandles(TRUE);
    *this = other;
}

CFOBezierLineShape& CFOBezierLineShape::operator=(const CFOBezierLineShape& other)
{
    if (this == &other)
        return *this;
    CFODrawShape::operator=(other);
    // Each end gets a clone, so the two shapes never share an arrow object. An end without an
    // arrow in the source passes null on, rather than being skipped.
    m_arrows.Set(FOArrowEnds::kStart, CurveCloneArrow(other.GetStartArrow()));
    m_arrows.Set(FOArrowEnds::kEnd, CurveCloneArrow(other.GetEndArrow()));
    return *this;
}

void CFOBezierLineShape::Serialize(CArchive& ar)
{
    // Base data first, arrows second, for loading and storing alike; swapping the two would make
    // stored shapes unreadable.
    CFODrawShape::Serialize(ar);
    m_arrows.Serialize(ar);
}

void CFOBezierLineShape::MakeDefaultPoints(const CRect& rect, POINT* pOut4) const { CurveDefaultBezier(rect, pOut4); }

void CFOBezierLineShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(4);
    // MakeDefaultPoints is the hook by which the spline twin supplies its own four points while
    // sharing the rest of this method.
    MakeDefaultPoints(rect, GetPointArray());
    CRect rc;
    GetCurrentPointsRect(rc);
    // The base gets the box of the points, not the rectangle passed in, so that the frame and the
    // points agree from the start.
    CFODrawShape::Create(rc, strCaption);
    UpdateBounds();
}

BOOL CFOBezierLineShape::CreateFromPointList(const FOPPointList& arPoints)
{
    return CurveCreateBezierRun(*this, arPoints);
}

// The caption is ignored and the result is dropped: after an empty list the shape simply stays
// unchanged.
void CFOBezierLineShape::CreateFromPoints(const FOPPointList& arPoints, const CString&) { CreateFromPointList(arPoints); }

void CFOBezierLineShape::SetEndArrow(CFOBaseEndObject* pArrow) { FOSetLineArrow(*this, m_arrows, FOArrowEnds::kEnd, pArrow); }

void CFOBezierLineShape::SetStartArrow(CFOBaseEndObject* pArrow)
{
    FOSetLineArrow(*this, m_arrows, FOArrowEnds::kStart, pArrow);
}

// Removal is setting a null arrow, so it takes the same path through FOSetLineArrow as any other
// change of arrow.
void CFOBezierLineShape::RemoveEndArrow() { SetEndArrow(nullptr); }

void CFOBezierLineShape::RemoveStartArrow() { SetStartArrow(nullptr); }

void CFOBezierLineShape::SetEndArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kEnd, nType); }

void CFOBezierLineShape::SetStartArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kStart, nType); }

void CFOBezierLineShape::UpdateCursor()
{
    CFODrawShape::UpdateCursor();
    FOUpdateLineArrows(*this, m_arrows);
}

void CFOBezierLineShape::BuildOutlineArea(CFOArea* pArea)
{
    const int n = GetPointCount();
    if (!pArea || n == 0)
        return;
    // Besides filling the area this refreshes m_rcPosition, so it is more than a query. The
    // rectangle must be normalized before ExpandForLabel grows it, and the dirty mark comes last,
    // once the new rectangle is in place.
    pArea->SetPoints(GetPointArray(), n, CFOArea::kOpenBezier);
    m_arrows.AppendHitArea(*pArea, GetPointArray(), n);
    GetCurrentPointsRect(m_rcPosition);
    m_rcPosition.NormalizeRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOBezierLineShape::GetPolygonArea(CFOArea& area)
{
    // Filling a temporary and assigning it means a shape without points hands back an empty area
    // instead of leaving the caller's old content. Arrows are not included, unlike in
    // BuildOutlineArea.
    CFOArea temp;
    if (GetPointCount() > 0)
        temp.SetPoints(GetPointArray(), GetPointCount(), CFOArea::kOpenBezier);
    area = temp;
}

void CFOBezierLineShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    const int n = GetPointCount();
    const std::vector<BYTE> flags = CurveBezierFlags(n);
    polygons.Insert(FOPSimplePolygon(GetPointArray(), flags.data(), n, FALSE), 0xFFFF);
}

CFODrawShape* CFOBezierLineShape::ConvertToPathShape(const void*, const BOOL* pbKeepCurves)
{
    FOPSimpleCompositePolygon polygons;
    // The call is virtual, so a twin that overrides the outline is converted from its own curve by
    // this same code.
    GetOutlinePolygon(polygons);
    CFOPathShape* pPath = CFOPathShape::BuildFromOutline(*this, polygons, FALSE);
    // The condition groups as (pbKeepCurves && *pbKeepCurves) ? 2 : 1, so a null pointer counts as
    // not keeping curves.
    if (pPath)
        pPath->ConvertAllSegments(pbKeepCurves && *pbKeepCurves ? 2 : 1);
    return pPath;
}

void CFOBezierLineShape::AddResizeHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    // One handle per stored point, control points included, added in point order.
    for (int i = 0; i < GetPointCount(); ++i)
        pList->AddHandle(new CFOShapeHandle(CPoint(GetPointArray()[i]), 9), FALSE);
}

BOOL CFOBezierLineShape::CalcRotateHandlePoint(CPoint& point)
{
    // The same place as on a plain line of these points.
    if (GetPointCount() < 2)
        return FALSE;
    if (FOPlaceLineRotateHandle(point, GetPointArray(), GetPointCount(), GetHandleSize()))
        return TRUE;
    // When the line placement fails, a two-point shape gets no handle at all, while one with more
    // points falls back to the base class placement.
    return GetPointCount() == 2 ? FALSE : CFODrawShape::CalcRotateHandlePoint(point);
}

void CFOBezierLineShape::StrokeCurve(CDC* pDC, const POINT* pPoints, int nCount, BOOL bByProxy)
{
    // A spline is flattened first and drawn as a polyline, so it takes any point count. The Bezier
    // calls below need 3n + 1 points, which is what CurveCreateBezierRun ensures when a shape is
    // built from a list.
    if (IsSplineCurve()) {
        const std::vector<POINT> spline = CurveDrawn(pPoints, nCount, TRUE);
        if (bByProxy)
            FOGetVisualProxy()->DrawPolyline(pDC, spline.data(), static_cast<int>(spline.size()));
        else
            pDC->Polyline(spline.data(), static_cast<int>(spline.size()));
        return;
    }
    if (bByProxy)
        FOGetVisualProxy()->DrawPolyBezier(pDC, pPoints, nCount);
    else
        pDC->PolyBezier(pPoints, nCount);
}

void CFOBezierLineShape::OnDrawFlat(CDC* pDC)
{
    const int n = GetPointCount();
    if (!pDC || n == 0)
        return;
    // The ends are shortened on a copy so that the stroke stops short of the arrows. The arrows
    // themselves are drawn from the stored points, which keeps them at the real ends of the line.
    std::vector<POINT> points(GetPointArray(), GetPointArray() + n);
    m_arrows.ShortenEnds(*this, points.data(), n);
    CurveSetAlpha(*this);
    StrokeCurve(pDC, points.data(), n, TRUE);
    m_arrows.Draw(pDC, GetPointArray(), n);
}

void CFOBezierLineShape::OnDrawShadow(CDC* pDC)
{
    const int n = GetPointCount();
    if (!pDC || n == 0)
        return;
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    const std::vector<POINT> points = CurveMoved(GetPointArray(), n, dx, dy);
    if (!IsSplineCurve())
        CurveSetAlpha(*this);
    // A Bezier shadow goes through the proxy with the alpha set just above; a spline shadow is
    // drawn straight on the device context, where that alpha plays no part, so it isn't set.
    StrokeCurve(pDC, points.data(), n, !IsSplineCurve());
    // The arrows get the unmoved points together with the offset, not the moved copy used for the
    // stroke.
    m_arrows.DrawShadow(pDC, GetPointArray(), n, dx, dy);
}

void CFOBezierLineShape::PrepareShadowDC(CDC* pDC) { FOPrepareLineShadowDC(this, pDC); }

void CFOBezierLineShape::DrawTrackPolygon(CDC* pDC)
{
    const int n = GetTrackPointCount();
    if (!pDC || n == 0)
        return;
    // Transparent mode keeps the gaps of the dotted control polygon from being painted in the
    // background colour. The old mode is restored at the end because the device context belongs to
    // the caller.
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // Drawn without the proxy, from the tracking points, so the stored points stay untouched
    // during a drag.
    StrokeCurve(pDC, GetTrackPointArray(), n, FALSE);
    CurveControlPolygon(pDC, GetTrackPointArray(), n);
    m_arrows.DrawTracking(pDC, GetTrackPointArray(), n);
    pDC->SetBkMode(nOldMode);
}

void CFOBezierLineShape::DrawTrackOutline(CDC* pDC)
{
    if (pDC)
        CurveTrackOutline(*this, pDC, IsSplineCurve(), FALSE);
}

void CFOBezierLineShape::DrawOutlineFrame(CDC* pDC)
{
    if (pDC)
        CurveControlPolygon(pDC, GetPointArray(), GetPointCount());
}

// ---- Spline line

CFOPExtBezierLineShape::CFOPExtBezierLineShape() { SetShapeType(kTypeId); }

void CFOPExtBezierLineShape::MakeDefaultPoints(const CRect& rect, POINT* pOut4) const { CurveDefaultSpline(rect, pOut4); }

// Replaces the base version so that no points are cut off: five points stay five here, whereas the
// Bezier line would keep four.
void CFOPExtBezierLineShape::CreateFromPoints(const FOPPointList& arPoints, const CString&)
{
    FOSetPointListAndCreate(this, arPoints);
}

void CFOPExtBezierLineShape::BuildOutlineArea(CFOArea* pArea)
{
    const int n = GetPointCount();
    if (!pArea || n == 0)
        return;
    const std::vector<POINT> spline = CurveDrawn(GetPointArray(), n, TRUE);
    pArea->SetPoints(spline.data(), static_cast<int>(spline.size()), CFOArea::kPolyline);
    m_arrows.AppendHitArea(*pArea, GetPointArray(), n);
    // The bounds come from the area, after the arrows were added to it, so they cover the
    // flattened spline and not the control points. Reading them before AppendHitArea would leave
    // the arrows' share out.
    m_rcPosition = pArea->GetBoundRect();
    m_rcPosition.NormalizeRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOPExtBezierLineShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    const std::vector<POINT> spline = CurveDrawn(GetPointArray(), GetPointCount(), TRUE);
    const int m = static_cast<int>(spline.size());
    const std::vector<BYTE> flags = CurveBezierFlags(m);
    polygons.Insert(FOPSimplePolygon(spline.data(), flags.data(), m, FALSE), 0xFFFF);
}

// ---- Closed Bezier

CFOCloseBezierShape::CFOCloseBezierShape()
{
    SetShapeType(kTypeId);
    SetFrameHandles(TRUE);
    SetVertexEdit(TRUE);
}

CFOCloseBezierShape::CFOCloseBezierShape(const CFOCloseBezierShape& other) : CFODrawShape(other)
{
    // Set again after the base copy, so a copy has frame handles and vertex editing whatever the
    // source had switched.
    SetFrameHandles(TRUE);
    SetVertexEdit(TRUE);
}

void CFOCloseBezierShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(4);
    // The twin shares this method, and IsSplineCurve chooses the default points for it. The points
    // must be in place before their box is taken below.
    if (IsSplineCurve())
        CurveDefaultSpline(rect, GetPointArray());
    else
        CurveDefaultBezier(rect, GetPointArray());
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, CreateCaption(strCaption));
    UpdateBounds();
}

void CFOCloseBezierShape::CreateFromPoints(const FOPPointList& arPoints, const CString&)
{
    // Trailing points that don't complete a segment are dropped, and an empty list changes
    // nothing.
    CurveCreateBezierRun(*this, arPoints);
}

void CFOCloseBezierShape::BuildOutlineArea(CFOArea* pArea)
{
    const int n = GetPointCount();
    if (!pArea || n == 0)
        return;
    pArea->SetPoints(GetPointArray(), n, CFOArea::kClosedBezier);
    GetCurrentPointsRect(m_rcPosition);
    m_rcPosition.NormalizeRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOCloseBezierShape::GetPolygonArea(CFOArea& area)
{
    CFOArea temp;
    if (GetPointCount() > 0)
        temp.SetPoints(GetPointArray(), GetPointCount(), CFOArea::kOpenBezier);
    area = temp;
}

void CFOCloseBezierShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    polygons.Insert(FOPSimplePolygon(GetPointArray(), GetPointCount(), TRUE), 0xFFFF);
}

CFODrawShape* CFOCloseBezierShape::ConvertToPathShape(const void*, const BOOL* pbKeepCurves)
{
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    CFOPathShape* pPath = CFOPathShape::BuildFromOutline(*this, polygons, TRUE);
    if (pPath)
        pPath->ConvertAllSegments(pbKeepCurves && *pbKeepCurves ? 2 : 1);
    return pPath;
}

void CFOCloseBezierShape::GetBasePointsRect(CRect& rect)
{
    const int n = GetPointCount();
    // Without base points there is no curve to measure, so the base class supplies the rectangle.
    // Otherwise the box is taken from the closed curve's area.
    if (n == 0 || !GetBasePoints()) {
        CFODrawShape::GetBasePointsRect(rect);
        return;
    }
    CFOArea area;
    area.SetPoints(GetBasePoints(), n, CFOArea::kClosedBezier);
    rect = area.GetBoundRect();
    rect.NormalizeRect();
}

BOOL CFOCloseBezierShape::CalcRotateHandlePoint(CPoint& point)
{
    // Asking for the handle has a side effect: m_rcReference is recomputed from the base points
    // each time, before the base class places the handle.
    GetBasePointsRect(m_rcReference);
    return CFODrawShape::CalcRotateHandlePoint(point);
}

void CFOCloseBezierShape::OnDrawFlat(CDC* pDC)
{
    if (pDC && GetPointCount() > 0)
        FillPath(pDC, GetPointArray(), GetPointCount(), GetBkColor(), GetPatternColor(), GetBrushType());
}

void CFOCloseBezierShape::OnDrawShadow(CDC* pDC)
{
    if (pDC && GetPointCount() > 0)
        DrawShadowPath(pDC, GetPointArray(), GetPointCount());
}

void CFOCloseBezierShape::DrawTrackPolygon(CDC* pDC)
{
    const int n = GetTrackPointCount();
    if (!pDC || n == 0)
        return;
    const POINT* p = GetTrackPointArray();
    pDC->BeginPath();
    pDC->MoveTo(p[0]);
    // PolyBezierTo starts at the current position, hence the MoveTo and the p + 1. The count is
    // cut to whole segments: n = 7 passes 6 points, n = 6 passes only 3, and below four points
    // there is no curve to add.
    if (n >= 4)
        pDC->PolyBezierTo(p + 1, 3 * ((n - 1) / 3));
    // The closing line is added only when the last point differs from the first, which avoids a
    // zero-length segment.
    if (p[n - 1].x != p[0].x || p[n - 1].y != p[0].y)
        pDC->LineTo(p[0]);
    pDC->EndPath();
    // This uses the pen and brush the caller selected and discards the path. The control polygon
    // comes after it so that the polygon is drawn on its own and doesn't become part of the filled
    // shape.
    pDC->StrokeAndFillPath();
    CurveControlPolygon(pDC, p, n);
}

void CFOCloseBezierShape::DrawTrackOutline(CDC* pDC)
{
    if (pDC)
        CurveTrackOutline(*this, pDC, IsSplineCurve(), TRUE);
}

void CFOCloseBezierShape::DrawOutlineFrame(CDC* pDC)
{
    if (pDC)
        CurveControlPolygon(pDC, GetPointArray(), GetPointCount());
}

// ---- Spline closed

CFOPExtCloseBezierShape::CFOPExtCloseBezierShape() { SetShapeType(kTypeId); }

void CFOPExtCloseBezierShape::Create(const CRect& rect, const CString& strCaption)
{
    CFOCloseBezierShape::Create(rect, strCaption);
}

void CFOPExtCloseBezierShape::CreateFromPoints(const FOPPointList& arPoints, const CString&)
{
    FOSetPointListAndCreate(this, arPoints);
}

void CFOPExtCloseBezierShape::BuildOutlineArea(CFOArea* pArea)
{
    const int n = GetPointCount();
    if (!pArea || n == 0)
        return;
    const std::vector<POINT> spline = CurveDrawn(GetPointArray(), n, TRUE);
    // The spline is stored as a polygon, so the inside counts as part of the area, and the bounds
    // below are those of the flattened curve.
    pArea->SetPoints(spline.data(), static_cast<int>(spline.size()), CFOArea::kPolygon);
    m_rcPosition = pArea->GetBoundRect();
    m_rcPosition.NormalizeRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOPExtCloseBezierShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    std::vector<POINT> spline = CurveDrawn(GetPointArray(), GetPointCount(), TRUE);
    // The first control point is repeated at the end to close the outline, which is why the
    // polygon is inserted as not closed. The guard keeps an empty shape from reading element 0.
    if (GetPointCount() > 0)
        spline.push_back(GetPointArray()[0]);
    const int m = static_cast<int>(spline.size());
    const std::vector<BYTE> flags = CurveBezierFlags(m - 1 > 0 ? m - 1 : 0);
    std::vector<BYTE> all(flags);
    // The flags were computed for the points without the closing one, so they are padded with 0 to
    // match m. A spline of 7 points gives m = 8 and the flags 1,2,2,1,2,2,0,0.
    all.resize(static_cast<std::size_t>(m), 0);
    polygons.Insert(FOPSimplePolygon(spline.data(), all.data(), m, FALSE), 0xFFFF);
}

void CFOPExtCloseBezierShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC || GetPointCount() == 0)
        return;
    const std::vector<POINT> spline = CurveDrawn(GetPointArray(), GetPointCount(), TRUE);
    CurveSetAlpha(*this);
    FillPolygon(pDC, spline.data(), static_cast<int>(spline.size()), GetBkColor(), GetPatternColor(), GetBrushType());
}

void CFOPExtCloseBezierShape::OnDrawShadow(CDC* pDC)
{
    if (!pDC || GetPointCount() == 0)
        return;
    const std::vector<POINT> moved =
        CurveMoved(GetPointArray(), GetPointCount(), GetPropShadowOffsetX(), GetPropShadowOffsetY());
    // The control points are moved first and the spline is built from the moved ones, whose count
    // is unchanged. Polygon then fills with whatever pen and brush the device context holds, so
    // these must be selected beforehand.
    const std::vector<POINT> spline = CurveDrawn(moved.data(), GetPointCount(), TRUE);
    pDC->Polygon(spline.data(), static_cast<int>(spline.size()));
}

void CFOPExtCloseBezierShape::DrawTrackPolygon(CDC* pDC)
{
    const int n = GetTrackPointCount();
    if (!pDC || n == 0)
        return;
    const POINT* p = GetTrackPointArray();
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // Built from the tracking points on each call, so the preview follows the drag while the
    // stored shape stays as it is.
    const std::vector<POINT> spline = CurveDrawn(p, n, TRUE);
    pDC->Polygon(spline.data(), static_cast<int>(spline.size()));
    pDC->MoveTo(p[0]);
    pDC->LineTo(p[n - 1]);
    CurveControlPolygon(pDC, p, n);
    pDC->SetBkMode(nOldMode);
}
