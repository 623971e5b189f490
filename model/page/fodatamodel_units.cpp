/*
 * Converts lengths, points and rectangles between the page's logical coordinates and units of
 * measure, and scales coordinates by the zoom. Four functions convert a double in place, two of
 * them counting in m_zoom and two leaving it out. ConvertToUnit and ConvertFromUnit apply the
 * zoomed pair to m_nMeasureUnit; mind the direction, as ConvertToUnit yields logical coordinates
 * and ConvertFromUnit starts from them. Results depend on the map mode, zoom and measure unit at
 * the time of the call, so they do not carry over when one of these changes.
 */
#include "page/fodatamodel.h"

#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/founits.h"
#include "page/foformprops.h"
#include "property/fopropvalue.h"
#include "proxy/visualproxy.h"
#include "shape/fodrawshape.h"

namespace {

// The unit of the page's mapping mode and the size of one logical unit in it on an axis.
void ModeUnit(int nMapMode, int nAxis, int& nUnit, double& dFactor)
{
    const SIZE ext{1000, 1000};
    int nUnitX = FO_UNIT_INCH, nUnitY = FO_UNIT_INCH;
    double dX = 0.0, dY = 0.0;
    FOMappingModeUnits(nMapMode, ext, ext, nUnitX, dX, nUnitY, dY);
    // Axis 0 is x; any other value is taken as y.
    nUnit = nAxis == 0 ? nUnitX : nUnitY;
    dFactor = nAxis == 0 ? dX : dY;
}

// Multiplies as a fraction and turns only the product into an integer, so 100 at 3/2 gives 150.
int ZoomCoord(int c, const FOFraction& zoom) { return (FOFraction(c, 1) * zoom).GetQuotient(); }

}  // namespace

// Divides by the unit size times the zoom. With a logical unit of 0.01 inch and zoom 2, 1 inch
// becomes 1 / 0.02 = 50.
void CFODataModel::UnitToLogical(const int& nUnit, double& dValue, const int& nAxis)
{
    int nModeUnit = 0;
    double dFactor = 0.0;
    ModeUnit(m_nMapMode, nAxis, nModeUnit, dFactor);
    dFactor *= m_zoom.ToDouble();
    const double v = FOConvertUnit(nUnit, nModeUnit, dValue);
    // A zero factor cannot be divided by; dValue then keeps the number it came with, still in the
    // old unit.
    if (dFactor != 0.0)
        dValue = v / dFactor;
}

// The inverse of UnitToLogical: in the same setting 50 becomes 50 * 0.01 * 2 = 1 inch.
void CFODataModel::LogicalToUnit(const int& nUnit, double& dValue, const int& nAxis)
{
    int nModeUnit = 0;
    double dFactor = 0.0;
    ModeUnit(m_nMapMode, nAxis, nModeUnit, dFactor);
    dValue = FOConvertUnit(nModeUnit, nUnit, dValue * dFactor * m_zoom.ToDouble());
}

// Without the zoom, the inch of the UnitToLogical example becomes 100 at any zoom.
void CFODataModel::UnitToLogicalUnzoomed(const int& nUnit, double& dValue, const int& nAxis)
{
    int nModeUnit = 0;
    double dFactor = 0.0;
    ModeUnit(m_nMapMode, nAxis, nModeUnit, dFactor);
    const double v = FOConvertUnit(nUnit, nModeUnit, dValue);
    if (dFactor != 0.0)
        dValue = v / dFactor;
}

void CFODataModel::LogicalToUnitUnzoomed(const int& nUnit, double& dValue, const int& nAxis)
{
    int nModeUnit = 0;
    double dFactor = 0.0;
    ModeUnit(m_nMapMode, nAxis, nModeUnit, dFactor);
    dValue = FOConvertUnit(nModeUnit, nUnit, dValue * dFactor);
}

void CFODataModel::ConvertToUnit(double& dValue, const int& nAxis) { UnitToLogical(m_nMeasureUnit, dValue, nAxis); }

void CFODataModel::ConvertFromUnit(double& dValue, const int& nAxis)
{
    LogicalToUnit(m_nMeasureUnit, dValue, nAxis);
}

// Without a visual proxy strText is left as it was.
void CFODataModel::GetUnitText(CString& strText)
{
    if (CFOPVisualProxy* pProxy = FOGetVisualProxy())
        pProxy->GetUnitName(m_nMeasureUnit, strText);
}

void CFODataModel::GetShapeSizeInUnits(CFODrawShape* pShape, double& dWidth, double& dHeight)
{
    // A null shape leaves both results untouched, so callers should initialise them.
    if (!pShape)
        return;
    const CRect rc = pShape->GetBoundRect();
    dWidth = rc.Width();
    dHeight = rc.Height();
    // Width goes with axis 0 and height with axis 1, since the mapping mode may scale the axes
    // differently.
    ConvertFromUnit(dWidth, 0);
    ConvertFromUnit(dHeight, 1);
}

void CFODataModel::GetShapePointInUnits(CFODrawShape* pShape, double& dX, double& dY, const int& nHandle)
{
    if (!pShape)
        return;
    const CRect rc = pShape->GetBoundRect();
    POINT pt{0, 0};
    // nHandle selects the point of the bounding rectangle, not of the shape's outline.
    FOGetRectPointByIndex(pt, rc, nHandle);
    dX = pt.x;
    dY = pt.y;
    ConvertFromUnit(dX, 0);
    ConvertFromUnit(dY, 1);
}

void CFODataModel::PointToUnits(const CPoint& point, double& dX, double& dY)
{
    dX = point.x;
    dY = point.y;
    ConvertFromUnit(dX, 0);
    ConvertFromUnit(dY, 1);
}

void CFODataModel::UnitsToPoint(CPoint& point, double dX, double dY)
{
    ConvertToUnit(dX, 0);
    ConvertToUnit(dY, 1);
    point.x = FORound(dX);
    point.y = FORound(dY);
}

void CFODataModel::UnitsToRect(CRect& rect, double dX, double dY, double dWidth, double dHeight)
{
    // Edges are converted and rounded, not sizes, so rectangles that touch in units still touch
    // afterwards. At 10 logical units per unit, x 0.14 and width 0.14 give edges 1.4 and 2.8,
    // rounded to 1 and 3; a neighbour starting at 0.28 also begins at 3.
    double dLeft = dX, dTop = dY, dRight = dX + dWidth, dBottom = dY + dHeight;
    ConvertToUnit(dLeft, 0);
    ConvertToUnit(dTop, 1);
    ConvertToUnit(dRight, 0);
    ConvertToUnit(dBottom, 1);
    rect.SetRect(FORound(dLeft), FORound(dTop), FORound(dRight), FORound(dBottom));
}

void CFODataModel::SetCanvasSizeInUnits(double dWidth, double dHeight)
{
    ConvertToUnit(dWidth, 0);
    ConvertToUnit(dHeight, 1);
    SetPageExtents(&dWidth, &dHeight);
}

void CFODataModel::SetCanvasSizeInMillimetres(float fWidth, float fHeight)
{
    // Takes its own route through FOUnitToPixels, so neither m_zoom nor m_nMeasureUnit is applied
    // here, unlike in SetCanvasSizeInUnits.
    double dWidth = FOUnitToPixels(FO_UNIT_MILLIMETER, fWidth, FALSE);
    double dHeight = FOUnitToPixels(FO_UNIT_MILLIMETER, fHeight, FALSE);
    SetPageExtents(&dWidth, &dHeight);
}

void CFODataModel::ZoomRect(CRect& rect)
{
    rect.SetRect(ZoomCoord(rect.left, m_zoom), ZoomCoord(rect.top, m_zoom), ZoomCoord(rect.right, m_zoom),
                 ZoomCoord(rect.bottom, m_zoom));
}

void CFODataModel::ZoomPoint(CPoint& point)
{
    point.x = ZoomCoord(point.x, m_zoom);
    point.y = ZoomCoord(point.y, m_zoom);
}

void CFODataModel::ZoomSize(CSize& size)
{
    size.cx = ZoomCoord(size.cx, m_zoom);
    size.cy = ZoomCoord(size.cy, m_zoom);
}

void CFODataModel::ConvertFromBaseUnit(int& nValue)
{
    // In this mapping mode the value passes through unchanged.
    if (m_nMapMode == 8)
        return;
    double d = nValue;
    // Axis 0 is used whatever the value measures, and the zoom is left out.
    UnitToLogicalUnzoomed(FO_UNIT_POINT, d, 0);
    nValue = FORound(d);
}

double CFODataModel::GetGridX() const
{
    const CFOFormProperties* pForm = GetFormProperties();
    return pForm ? pForm->m_dGridX : 0.0;
}

double CFODataModel::GetGridY() const
{
    const CFOFormProperties* pForm = GetFormProperties();
    return pForm ? pForm->m_dGridY : 0.0;
}

int CFODataModel::GetGridXInPixels()
{
    double d = GetGridX();
    // The zoom is included, so the step in pixels changes with it. Without form properties the
    // step is 0.
    UnitToLogical(m_nMeasureUnit, d, 0);
    return FORound(d);
}

int CFODataModel::GetGridYInPixels()
{
    double d = GetGridY();
    UnitToLogical(m_nMeasureUnit, d, 1);
    return FORound(d);
}

void CFODataModel::SetGridSize(const double& dX, const double& dY)
{
    CFOFormProperties* pForm = GetFormProperties();
    if (!pForm)
        return;
    FOPPropertyValue v;
    v.SetDouble(dX);
    // Each value is announced straight after it is set, so at the first notice the y step is still
    // the old one.
    pForm->SetPropValue(P_ID_FORM_GRID_X, v);
    NotifyFormChange(P_ID_FORM_GRID_X, pForm);
    v.SetDouble(dY);
    pForm->SetPropValue(P_ID_FORM_GRID_Y, v);
    NotifyFormChange(P_ID_FORM_GRID_Y, pForm);
}

void CFODataModel::SetMarginsFromUnits(double dLeft, double dTop, double dRight, double dBottom)
{
    CFOFormProperties* pForm = GetFormProperties();
    if (!pForm)
        return;
    // Margins are stored as rounded logical coordinates at the current zoom, whereas SetGridSize
    // stores the grid in the unit it was given.
    ConvertToUnit(dLeft, 0);
    ConvertToUnit(dTop, 1);
    ConvertToUnit(dRight, 0);
    ConvertToUnit(dBottom, 1);
    const int ids[4] = {P_ID_FORM_MARGIN_START_X, P_ID_FORM_MARGIN_START_Y, P_ID_FORM_MARGIN_END_X,
                        P_ID_FORM_MARGIN_END_Y};
    // Must stay in the same order as ids, as the two arrays are paired by index.
    const double values[4] = {dLeft, dTop, dRight, dBottom};
    for (int i = 0; i < 4; ++i) {
        FOPPropertyValue v;
        v.SetInt(FORound(values[i]));
        pForm->SetPropValue(ids[i], v);
        NotifyFormChange(ids[i], pForm);
    }
}
