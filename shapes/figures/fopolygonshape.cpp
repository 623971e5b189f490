/*
 * Draws closed polygons from a stored point list and builds two interactive shapes on them: a
 * vessel filled up to a value and a push button. Creation from a point list goes through
 * FOSetPointListAndCreate, and the polygon's body is painted by DrawPolygonBody, with the vessel's
 * level or the button's bevel drawn over it afterwards. In the vessel, mouse input becomes a level
 * in LevelFromPoint and is passed to SetValue, while painting reads m_dValue again in
 * GetFilledPart. The button keeps a pressed and a tracking flag, and clears them before it reports
 * a click to the canvas.
 */
#include "figures/fopolygonshape.h"

#include "coll.h"
#include "dc.h"
#include "gdiobj.h"
#include "geometry/fopolygonbool.h"
#include "links/fobeziershapes.h"
#include "lines/fopathshape.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

#include <cmath>
#include <vector>

FO_IMPLEMENT_FIGURE(CFOPolygonShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOPWaterHighShape, CFOPolygonShape, 0)
FO_IMPLEMENT_FIGURE(CFOPPolygonButtonShape, CFOPolygonShape, 0)

namespace {

// Appends without looking for an entry of the same id, so each default should be added once per
// InitCustomValues chain.
void PolyAddCustomValue(std::vector<FOPCustomValue>& values, int nPropId, const FOPPropertyValue& v)
{
    values.push_back(FOPCustomValue{nPropId, v});
}

void PolyAddHotSpotDefault(std::vector<FOPCustomValue>& values)
{
    FOPPropertyValue v;
    v.SetBool(FALSE);
    PolyAddCustomValue(values, P_ID_HOTSPOT, v);
}

void PolyAddLevelColourDefault(std::vector<FOPCustomValue>& values)
{
    FOPPropertyValue v;
    v.SetColor(CFOPWaterHighShape::kDefaultLevelColor);
    PolyAddCustomValue(values, P_ID_GAUGE_NEEDLE_COLOR, v);
}

}  // namespace

// ---- CFOPolygonShape

CFOPolygonShape::CFOPolygonShape()
{
    // A derived constructor runs after this one and replaces the type id with its own, for example
    // 27 with 284.
    SetShapeType(kTypeId);
    SetFrameHandles(TRUE);
}

CFOPolygonShape::CFOPolygonShape(const CFOPolygonShape& other) : CFODrawShape(other)
{
    SetFrameHandles(TRUE);
    // The copy starts with the check armed instead of taking over the state the source had
    // reached.
    m_nHotSpotCheck = 1;
}

void CFOPolygonShape::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    // The check is not part of the archive. It is armed again because the properties just loaded
    // may differ from those it was last used with.
    if (ar.IsLoading())
        m_nHotSpotCheck = 1;
}

void CFOPolygonShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(4);
    // The array is fetched after SetPointCount, since changing the count may move it.
    POINT* p = GetPointArray();
    p[0] = POINT{rect.left, rect.top};
    p[1] = POINT{rect.right, rect.top};
    p[2] = POINT{rect.right, rect.bottom};
    p[3] = POINT{rect.left, rect.bottom};
    CRect rc;
    // The corners are stored as given, even for an inverted rectangle; the base creation gets the
    // rectangle measured from the points instead of the argument.
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, strCaption);
}

void CFOPolygonShape::CreateFromPoints(const FOPPointList& arPoints, const CString&)
{
    // The caption argument is ignored here.
    FOSetPointListAndCreate(this, arPoints);
}

BOOL CFOPolygonShape::SetPointsAndCreate(const POINT* pPoints, int n)
{
    // Null or a negative count is refused before the shape is touched. A count of 0 with a valid
    // pointer passes, and the result is then whatever FOSetPointListAndCreate answers for an empty
    // list.
    if (!pPoints || n < 0)
        return FALSE;
    FOPPointList arPoints;
    for (int i = 0; i < n; ++i)
        arPoints.Add(CPoint(pPoints[i]));
    return FOSetPointListAndCreate(this, arPoints);
}

// Besides filling pArea, this rewrites the shape's own m_rcPosition: the polygon's bounds first,
// then the room for the label added to them. Without points, both the area and the position stay
// as they were.
void CFOPolygonShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() <= 0)
        return;
    pArea->SetPolygon(GetPointArray(), GetPointCount());
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

CString CFOPolygonShape::GetSvgPath()
{
    // The element is left open after the closing quote, so the caller has to add further
    // attributes and the end of the tag. Each number is followed by a space: the points (0, 0),
    // (10, 0), (10, 5) give points="0 0 10 0 10 5 ".
    CString strPath(u"<polygon points=\"");
    const POINT* p = GetPointArray();
    for (int i = 0; i < GetPointCount(); ++i) {
        CString strPoint;
        strPoint.Format(u"%d %d ", static_cast<int>(p[i].x), static_cast<int>(p[i].y));
        strPath += strPoint;
    }
    strPath += u"\"";
    return strPath;
}

void CFOPolygonShape::InitCustomValues()
{
    CFODrawShape::InitCustomValues();
    PolyAddHotSpotDefault(m_customValues);
}

void CFOPolygonShape::DrawTrackPolygon(CDC* pDC)
{
    // Draws from the tracking points, not the current ones, so a preview during a drag does not
    // depend on the shape's stored outline.
    const POINT* t = GetTrackPointArray();
    if (pDC && t && GetTrackPointCount() > 0)
        pDC->Polygon(t, GetTrackPointCount());
}

void CFOPolygonShape::OnDrawShadow(CDC* pDC)
{
    if (pDC && GetPointCount() > 0 && FOPassesHotSpotRule(*this, m_nHotSpotCheck))
        DrawShadowPolygon(pDC, GetPointArray(), GetPointCount());
}

void CFOPolygonShape::DrawPolygonBody(CDC* pDC)
{
    // The same condition guards OnDrawShadow, so a hidden body does not leave its shadow behind.
    // The rule is asked last and is not evaluated for a polygon without points.
    if (pDC && GetPointCount() > 0 && FOPassesHotSpotRule(*this, m_nHotSpotCheck))
        FillPolygon(pDC, GetPointArray(), GetPointCount(), GetBkColor(), GetPatternColor(), GetBrushType());
}

void CFOPolygonShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    // Cleared first, because the caller may pass in a collection that still holds other polygons.
    polygons.Clear();
    polygons.Insert(FOPSimplePolygon(GetPointArray(), nullptr, GetPointCount(), TRUE), 0xFFFF);
}

CFODrawShape* CFOPolygonShape::ConvertToPathShape(const void*, const BOOL* pbKeepCurves)
{
    FOPSimpleCompositePolygon polygons;
    // Called as a virtual, so a derived class that overrides the outline is converted with its
    // own.
    GetOutlinePolygon(polygons);
    CFOPathShape* pPath = CFOPathShape::BuildFromOutline(*this, polygons, TRUE);
    // A null flag pointer counts as not keeping curves and selects mode 1. When no path could be
    // built, null is returned.
    if (pPath)
        pPath->ConvertAllSegments(pbKeepCurves && *pbKeepCurves ? 2 : 1);
    return pPath;
}

// ---- CFOPWaterHighShape

CFOPWaterHighShape::CFOPWaterHighShape()
{
    SetShapeType(kTypeId);
    m_dValue = 60.0;
    SetPropLabelShow(FALSE);
}

// The copy is not being dragged, even if the source was: m_bDragging takes its initial FALSE.
CFOPWaterHighShape::CFOPWaterHighShape(const CFOPWaterHighShape& other) : CFOPolygonShape(other) {}

void CFOPWaterHighShape::CreateFromPointList(const FOPPointList& arPoints)
{
    FOSetPointListAndCreate(this, arPoints);
    m_dValue = 60.0;
}

void CFOPWaterHighShape::CreateFromPoints(const FOPPointList& arPoints, const CString&) { CreateFromPointList(arPoints); }

void CFOPWaterHighShape::Serialize(CArchive& ar)
{
    // The level follows the polygon's data in the archive, so both branches must keep this order
    // or the level is read from the wrong bytes.
    CFOPolygonShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_dValue;
    else
        ar >> m_dValue;
}

void CFOPWaterHighShape::InitCustomValues()
{
    CFOPolygonShape::InitCustomValues();
    PolyAddLevelColourDefault(m_customValues);
}

double CFOPWaterHighShape::GetMinLevel()
{
    double d = 0.0;
    GetPropDouble(d, P_ID_EXT_MINVALUE);
    return d;
}

double CFOPWaterHighShape::GetMaxLevel()
{
    double d = 100.0;
    GetPropDouble(d, P_ID_EXT_MAXVALUE);
    return d;
}

// Maps the height above the bottom edge linearly onto the range. With bounds from 100 to 300, a
// range of 0 to 100 and y = 150, d is 150 of 200 and the level is 75; with a step of 10 it becomes
// 70. Points above or below the bounds give the maximum or minimum, and bounds without height give
// the minimum.
double CFOPWaterHighShape::LevelFromPoint(const CPoint& point)
{
    const CRect rc = GetBoundRect();
    const double dMin = GetMinLevel(), dMax = GetMaxLevel();
    const double h = static_cast<double>(rc.bottom) - rc.top;
    const double d = std::max(0.0, static_cast<double>(rc.bottom) - point.y);
    // The bottom is the minimum and the top the maximum.
    double v = h > 0.0 ? dMin + (dMax - dMin) * d / h : dMin;
    // NaN needs its own test because every comparison with it is false and it would pass both
    // limits.
    if (std::isnan(v) || v < dMin) {
        v = dMin;
    } else if (v > dMax) {
        // The two ends skip the stepping so that they stay reachable: with a maximum of 95 and a
        // step of 10, 94 becomes 90 but 95 stays 95.
        v = dMax;
    } else if (v != dMax && v != dMin) {
        BOOL bStep = FALSE;
        GetPropBool(bStep, P_ID_ENABLE_GAUGE_STEP);
        double s = 1.0;
        GetPropDouble(s, P_ID_GAUGE_STEP_VALUE);
        if (bStep && s > 0.0)
            v = s * std::trunc(v / s);
    }
    return v;
}

void CFOPWaterHighShape::SetLevelFromPoint(const CPoint& point)
{
    double v = LevelFromPoint(point);
    SetValue(&v);
}

void CFOPWaterHighShape::OnLButtonDown(UINT nFlags, const CPoint& point)
{
    CFOPolygonShape::OnLButtonDown(nFlags, point);
    BOOL bDrag = TRUE;
    GetPropBool(bDrag, P_ID_ENABLE_DRAG);
    // Only a press within the bounding rectangle starts a drag; the polygon's own outline is not
    // tested.
    if (bDrag && GetBoundRect().PtInRect(point))
        m_bDragging = TRUE;
}

void CFOPWaterHighShape::OnLButtonUp(UINT nFlags, const CPoint& point)
{
    CFOPolygonShape::OnLButtonUp(nFlags, point);
    m_bDragging = FALSE;
    BOOL bDrag = TRUE;
    GetPropBool(bDrag, P_ID_ENABLE_DRAG);
    // The level is set whether or not a drag was running, so a plain click without any movement
    // also moves it.
    if (bDrag)
        SetLevelFromPoint(point);
}

void CFOPWaterHighShape::OnMouseMove(UINT nFlags, const CPoint& point)
{
    CFOPolygonShape::OnMouseMove(nFlags, point);
    // There is no bounds test here: a drag beyond the top or bottom is held at the range's end by
    // LevelFromPoint.
    if (m_bDragging)
        SetLevelFromPoint(point);
}

void CFOPWaterHighShape::OnMouseLeave()
{
    if (m_bDragging) {
        // The drag ends with the level of the last move; nothing is restored.
        m_bDragging = FALSE;
        Invalidate();
    }
}

BOOL CFOPWaterHighShape::GetFilledPart(FOPSimpleCompositePolygon& filled)
{
    filled.Clear();
    const int n = GetPointCount();
    if (n < 3)
        return FALSE;
    const double dMin = GetMinLevel(), dMax = GetMaxLevel();
    // Nothing is filled in an empty or inverted range.
    if (!(dMax > dMin))
        return FALSE;
    // Whole units count: 60.9 with a minimum of 0 gives 60. The negated comparison below also
    // rejects NaN.
    const double dLevel = std::trunc(m_dValue) - dMin;
    if (!(dLevel >= 2.0))
        return FALSE;
    // The band's height: the height times the level, then divided by the range (a fraction
    // taken first loses a unit: 29 of 100 would fill 28 of 100 units).
    const double dRange = dMax - dMin;
    CRect rc;
    GetCurrentPointsRect(rc);
    const double dHeight = static_cast<double>(rc.bottom) - rc.top;
    // A level above the maximum is cut to the range and fills the whole height. For a height of
    // 200, level 60 and range 100, the band is 200 * 60 / 100 = 120 units high.
    double dBand = dHeight * std::min(dLevel, dRange) / dRange;
    if (!(dBand <= dHeight))
        dBand = dHeight;
    // The top is measured from the true bottom, so this must come before the bottom is moved. The
    // other three sides are then pushed 20 units outwards, which leaves the top edge of the band
    // as the only one that cuts the vessel.
    rc.top = rc.bottom - static_cast<LONG>(std::trunc(dBand));
    rc.left = FOSubClamped(rc.left, 20);
    rc.right = FOAddClamped(rc.right, 20);
    rc.bottom = FOAddClamped(rc.bottom, 20);
    const POINT band[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    FOPCompleteWatcher vessel(FOPSimplePolygon(GetPointArray(), nullptr, n, TRUE), 1.0);
    const FOPCompleteWatcher level(FOPSimplePolygon(band, nullptr, 4, TRUE), 1.0);
    // The intersection leaves its result in vessel, which is why level is const and vessel is not.
    if (!FOPPolygonIntersection(vessel, level))
        return FALSE;
    vessel.ToCompositePolygon(filled);
    return filled.GetCount() > 0;
}

void CFOPWaterHighShape::OnDraw3d(CDC* pDC)
{
    if (!pDC)
        return;
    // The vessel's body goes first, as it would otherwise paint over the level.
    DrawPolygonBody(pDC);
    FOPSimpleCompositePolygon filled;
    if (!GetFilledPart(filled))
        return;
    COLORREF crLevel = kDefaultLevelColor;
    GetPropColor(crLevel, P_ID_GAUGE_NEEDLE_COLOR);
    CBrush brush;
    brush.CreateSolidBrush(crLevel);
    CBrush* pOld = pDC->SelectObject(&brush);
    CPen* pPen = GetPen(pDC);
    CPen* pOldPen = pPen ? pDC->SelectObject(pPen) : nullptr;
    const FOPRect rcBound = filled.GetBoundRect();
    const CRect rc(rcBound.left, rcBound.top, rcBound.right, rcBound.bottom);
    FOGetVisualProxy()->FillCompositePolygon(pDC, rc, filled.GetCount(), filled, 0xFF0000, 0xFF0000, 1, &brush);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    // The old brush has to be back in the device context before the level brush is deleted, since
    // GDI does not properly free a selected object.
    pDC->SelectObject(pOld);
    brush.DeleteObject();
}

// ---- CFOPPolygonButtonShape

CFOPPolygonButtonShape::CFOPPolygonButtonShape()
    : m_crHighlight(FOGetGlobalResources().m_crBtnHilite), m_crShadow(FOGetGlobalResources().m_crBtnShadow)
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, kDefaultFace);
}

CFOPPolygonButtonShape::CFOPPolygonButtonShape(const CFOPPolygonButtonShape& other)
    : CFOPolygonShape(other),
      m_crHighlight(FOGetGlobalResources().m_crBtnHilite),
      m_crShadow(FOGetGlobalResources().m_crBtnShadow)
{
}

void CFOPPolygonButtonShape::CreateFromPointList(const FOPPointList& arPoints)
{
    FOSetPointListAndCreate(this, arPoints);
    // Set after the creation, so the face colour holds whatever the shape had before.
    SetBkColor(kDefaultFace);
}

void CFOPPolygonButtonShape::CreateFromPoints(const FOPPointList& arPoints, const CString&)
{
    CreateFromPointList(arPoints);
}

void CFOPPolygonButtonShape::InitCustomValues()
{
    CFOPolygonShape::InitCustomValues();
    PolyAddLevelColourDefault(m_customValues);
}

void CFOPPolygonButtonShape::SetPressed(BOOL bPressed)
{
    m_bPressed = bPressed;
    if (m_bRedraw)
        Invalidate();
}

void CFOPPolygonButtonShape::ReportClick()
{
    // Reset first, so an older answer does not survive when there is no canvas. The hook gets -1
    // and may overwrite it through the pointer.
    m_nLastAnswer = 0;
    if (FOCanvasHooks* pView = GetView()) {
        int nCode = -1;
        pView->OnShapeValueClicked(this, &nCode);
        m_nLastAnswer = nCode;
    }
}

void CFOPPolygonButtonShape::OnLButtonDown(UINT nFlags, const CPoint& point)
{
    CFOPolygonShape::OnLButtonDown(nFlags, point);
    m_bPressed = TRUE;
    // Tracking means the mouse button is held, pressed means the button looks pushed in;
    // OnMouseMove needs both to differ while the pointer is outside.
    m_bTracking = TRUE;
}

void CFOPPolygonButtonShape::OnLButtonUp(UINT nFlags, const CPoint& point)
{
    CFOPolygonShape::OnLButtonUp(nFlags, point);
    // Both flags are cleared before the report, so the canvas sees a released button during its
    // hook.
    m_bPressed = FALSE;
    m_bTracking = FALSE;
    ReportClick();
}

void CFOPPolygonButtonShape::OnMouseMove(UINT nFlags, const CPoint& point)
{
    CFOPolygonShape::OnMouseMove(nFlags, point);
    const BOOL bInside = GetNormalRect().PtInRect(point) ? TRUE : FALSE;
    // Dragging out of the rectangle releases the look and dragging back in presses it again. Moves
    // that change nothing cause no repaint.
    if (m_bTracking && bInside != m_bPressed)
        SetPressed(bInside);
}

void CFOPPolygonButtonShape::OnKeyDown(UINT nChar, UINT, UINT)
{
    // 32 is the space key.
    if (nChar == 32)
        SetPressed(TRUE);
}

void CFOPPolygonButtonShape::OnKeyUp(UINT nChar, UINT, UINT)
{
    // A space released without a press, or after OnMouseLeave cleared the press, is not a click.
    if (nChar != 32 || !m_bPressed)
        return;
    SetPressed(FALSE);
    ReportClick();
}

void CFOPPolygonButtonShape::OnMouseLeave()
{
    if (m_bPressed || m_bTracking) {
        m_bPressed = FALSE;
        m_bTracking = FALSE;
        Invalidate();
    }
}

void CFOPPolygonButtonShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Stale bounds are refreshed before anything is painted, because the label's rectangle is
    // taken from them.
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    if (GetPropShadow() && FOGetGlobalResources().m_bWithShadow) {
        PrepareShadowDC(pDC);
        OnDrawShadow(pDC);
        RestoreDrawDC(pDC);
    }
    if (!IsVisible())
        return;
    PrepareDrawDC(pDC);
    if (GetPropFlat())
        OnDrawFlat(pDC);
    else
        OnDraw3d(pDC);
    const BOOL bOutline = TRUE;
    // The label follows the body and the bevel, so it lies on top of them.
    DrawLabel(pDC, GetNormalBoundRect(), &bOutline);
    RestoreDrawDCAlias(pDC);
    OnDrawExtra(pDC);
}

void CFOPPolygonButtonShape::OnDraw3d(CDC* pDC)
{
    if (!pDC)
        return;
    DrawPolygonBody(pDC);
    const int n = GetPointCount();
    const POINT* p = GetPointArray();
    if (n < 2 || !p)
        return;
    for (int i = 0; i < n; ++i) {
        const POINT& a = p[i];
        const POINT& b = p[(i + 1) % n];
        // In 64 bits: the corners may lie at the two ends of the stored range.
        const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
        // Light comes from the top left for corners that run clockwise on screen. In a square, the
        // top edge (dx > 0, dy = 0) and the left edge (dx = 0, dy < 0) are lit, the right (dx = 0,
        // dy > 0) and the bottom (dx < 0) are dark. A slope down to the right is lit up to 45
        // degrees. Corners in the opposite order swap the sides.
        const bool bLit = dx >= 0 && (dy <= 0 || dx >= dy);
        // Pressing swaps the two colours, which makes the face look sunken. The cast lets any
        // non-zero flag count as pressed.
        const COLORREF cr = (bLit != static_cast<bool>(m_bPressed)) ? m_crHighlight : m_crShadow;
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, cr);
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->MoveTo(a);
        pDC->LineTo(b);
        pDC->SelectObject(pOld);
        pen.DeleteObject();
    }
}
