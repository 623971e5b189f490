/*
 * Draws a link as a thick line with a patterned second line along its middle, and adds a form
 * whose route is cut to four points. The pattern lives in the properties; before each body pass
 * FillDashInfo copies it into m_dashInfo, from which the proxy builds the dash array and draws.
 * The shadow pass writes its own values into the same m_dashInfo, so each pass must fill it before
 * building the array. The corner form takes its route shape from the corner link's
 * ShapeCornerRoute and changes which points the polygon holds.
 */
#include "links/foextlinkshape.h"

#include "archive.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "links/focornerlinkshape.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "proxy/visualproxy.h"
#include "geometry/foclamped.h"

#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CFOPExtLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPExtCornerLinkShape, CFOPExtLinkShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* CreateExtLinkShape() { return new CFOPExtLinkShape; }
CFODrawShape* CreateExtCornerLinkShape() { return new CFOPExtCornerLinkShape; }

// The middle line's colour is fixed here, while its width and pattern come from properties.
constexpr COLORREF kExtMiddleLineColor = RGB(255, 128, 0);

int ExtPropInt(CFODrawShape& shape, int nId, int nDefault)
{
    int n = nDefault;
    // The default is assigned again because a failed read may have changed n.
    if (!shape.GetPropInt(n, nId))
        n = nDefault;
    return n;
}

void ExtSetAlpha(int nValue)
{
    // Values must lie within 0 to 255, since the cast drops the higher bits.
    const BYTE nAlpha = static_cast<BYTE>(nValue);
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
}

// The dash description in its defaults: lengths absolute, a dot of 20, a dash of 20, gaps
// of 20.
void ExtResetDash(FOPLineInfo& line)
{
    // FillDashInfo later replaces every field set here except this one, so its 0 comes from here
    // and from the calls that set new points.
    line.m_nValue2 = 0;
    line.m_nShort1 = 1;
    line.m_nSize1 = 20;
    line.m_nShort2 = 1;
    line.m_nSize2 = 20;
    line.m_nSize3 = 20;
}

}  // namespace

void FORegisterExtLinkShapes()
{
    FORegisterShapeCreator(CFOPExtLinkShape::kTypeId, &CreateExtLinkShape);
    FORegisterShapeCreator(CFOPExtCornerLinkShape::kTypeId, &CreateExtCornerLinkShape);
}

CFOPExtLinkShape::CFOPExtLinkShape()
{
    SetShapeType(kTypeId);
    ExtResetDash(m_dashInfo);
    DeleteTrackPen();
    // A line of 10 leaves 4 visible on each side of the middle line, whose default width is 2.
    SetPropInt(P_ID_LINE_WIDTH, 10);
    SetPropColor(P_ID_LINE_COLOR, RGB(0, 128, 255));
    SetPropBool(P_ID_SHADOW, TRUE);
    SetPropBool(P_ID_LINK_WITH_BRIDGE, FALSE);
    m_bCustomValuesInit = 0;
}

CFOPExtLinkShape::CFOPExtLinkShape(const CFOPExtLinkShape& other) : CFOLinkShape()
{
    SetShapeType(kTypeId);
    // The assignment does not copy m_dashInfo, so the new object needs its own starting values.
    ExtResetDash(m_dashInfo);
    SetPropBool(P_ID_LINK_WITH_BRIDGE, FALSE);
    *this = other;
}

CFOPExtLinkShape& CFOPExtLinkShape::operator=(const CFOPExtLinkShape& other)
{
    if (this == &other)
        return *this;
    CFOLinkShape::operator=(other);
    // m_dashInfo is left out because the draw passes fill its width, colour, counts and lengths
    // anew from the properties.
    m_bArrowShadow = other.m_bArrowShadow;
    return *this;
}

CFODrawShape* CFOPExtLinkShape::Copy() const { return new CFOPExtLinkShape(*this); }

void CFOPExtLinkShape::Serialize(CArchive& ar)
{
    CFOLinkShape::Serialize(ar);
    if (ar.IsStoring()) {
        // The flag follows the base record as a LONG. Reading must use the same type in the same
        // place, or the rest of the archive shifts.
        ar << static_cast<LONG>(m_bArrowShadow);
    } else {
        LONG n = 0;
        ar >> n;
        m_bArrowShadow = n;
    }
}

void CFOPExtLinkShape::InitCustomValues()
{
    CFOLinkShape::InitCustomValues();
    // Kept as a separate step so that the corner form can put its corner size in front of these
    // values.
    AppendDashCustomValues();
}

void CFOPExtLinkShape::AppendDashCustomValues()
{
    // These defaults equal the fallbacks in the getters below. Change both together, or a link
    // whose value cannot be read will draw differently from a new one.
    const std::pair<int, int> values[] = {{ID_FOP_DOTS, 1},     {ID_FOP_DOTLENGTH, 20},  {ID_FOP_DASHES, 1},
                                          {ID_FOP_DISTANCE, 20}, {ID_FOP_DASHLENGTH, 100}, {ID_PROP_NNEWLINEWIDTH, 2}};
    for (const auto& [nId, nValue] : values) {
        FOPPropertyValue v;
        v.SetInt(nValue);
        m_customValues.push_back(FOPCustomValue{nId, v});
    }
}

int CFOPExtLinkShape::GetPropDashDots() { return ExtPropInt(*this, ID_FOP_DOTS, 1); }
int CFOPExtLinkShape::GetPropDotLength() { return ExtPropInt(*this, ID_FOP_DOTLENGTH, 20); }
int CFOPExtLinkShape::GetPropDashCount() { return ExtPropInt(*this, ID_FOP_DASHES, 1); }
int CFOPExtLinkShape::GetPropDashLength() { return ExtPropInt(*this, ID_FOP_DASHLENGTH, 100); }
int CFOPExtLinkShape::GetPropDashDistance() { return ExtPropInt(*this, ID_FOP_DISTANCE, 20); }
int CFOPExtLinkShape::GetPropDashLineWidth() { return ExtPropInt(*this, ID_PROP_NNEWLINEWIDTH, 2); }

void CFOPExtLinkShape::GetPolygon(FOPPolygon& polygon)
{
    if (m_nPointCount < 1) {
        polygon = FOPPolygon();
        return;
    }
    // These are the shortened points, so the polygon follows the line as the body draws it, not
    // the full path.
    std::vector<POINT> line = GetShortenedPoints();
    polygon = FOPPolygon(static_cast<LONG>(line.size()), line.data());
}

void CFOPExtLinkShape::BuildOutlineArea(CFOArea* pArea)
{
    CFOLinkShape::BuildOutlineArea(pArea);
    // Runs after the base, so the outline ends up with this polygon. The call is virtual: the
    // corner form puts its full path here.
    GetPolygon(m_outline);
}

BOOL CFOPExtLinkShape::SetPointsAndPorts(const POINT* pPoints, int nCount, CFODrawShape* pStart, CFODrawShape* pEnd)
{
    const BOOL bResult = CFOLinkShape::SetPointsAndPorts(pPoints, nCount, pStart, pEnd);
    // Reset after the base has taken the new points; the drawing code never sets this field.
    m_dashInfo.m_nValue2 = 0;
    return bResult;
}

void CFOPExtLinkShape::SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd)
{
    CFOLinkShape::SetPointArrayAndPorts(points, pStart, pEnd);
    m_dashInfo.m_nValue2 = 0;
}

void CFOPExtLinkShape::FillDashInfo()
{
    m_dashInfo.m_nFlag3 = GetPropDashLineWidth();
    m_dashInfo.m_nValue4 = static_cast<int>(kExtMiddleLineColor);
    // The counts are stored as SHORT, so a property above 32767 would not survive the cast.
    m_dashInfo.m_nShort1 = static_cast<SHORT>(GetPropDashDots());
    m_dashInfo.m_nShort2 = static_cast<SHORT>(GetPropDashCount());
    m_dashInfo.m_nSize1 = GetPropDotLength();
    m_dashInfo.m_nSize2 = GetPropDashLength();
    m_dashInfo.m_nSize3 = GetPropDashDistance();
}

void CFOPExtLinkShape::DrawThickBody(CDC* pDC)
{
    const int n = m_nPointCount;
    if (!pDC || n < 1)
        return;
    std::vector<POINT> line = GetShortenedPoints();
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    ExtSetAlpha(GetPropTransparentValue());
    // The thick line goes first, the middle line over it, then arrows and label on top. In another
    // order the thick line would cover the rest.
    FOGetVisualProxy()->DrawPolyline(pDC, line.data(), n);
    pDC->SetBkMode(nOldMode);
    // The fields must be filled before the dash array is built, since the last pass may have been
    // a shadow, which leaves the counts and the gap at 0.
    FillDashInfo();
    FOGetVisualProxy()->BuildCustomDashArray(m_dashInfo);
    FOGetVisualProxy()->DrawFOPPolygonPass(pDC, GetMiddleLinePolygon(), m_dashInfo);
    DrawLinkArrows(pDC);
    DrawLinkLabel(pDC);
}

void CFOPExtLinkShape::OnDrawFlat(CDC* pDC) { DrawThickBody(pDC); }

void CFOPExtLinkShape::OnDraw3d(CDC* pDC) { DrawThickBody(pDC); }

void CFOPExtLinkShape::OnDrawShadow(CDC* pDC)
{
    const int n = m_nPointCount;
    if (!pDC || n < 1)
        return;
    // The results of the two reads are not checked; 4 is the offset when a read leaves its
    // variable alone.
    int dx = 4, dy = 4;
    GetPropInt(dx, P_ID_SHADOW_OFFSETX);
    GetPropInt(dy, P_ID_SHADOW_OFFSETY);
    std::vector<POINT> shadow(m_points.begin(), m_points.begin() + n);
    for (POINT& p : shadow) {
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
    // The shadow is as wide as the middle line, not as the thick line.
    m_dashInfo.m_nFlag3 = GetPropDashLineWidth();
    m_dashInfo.m_nValue4 = static_cast<int>(GetPropShadowColor());
    // Both counts and the gap are 0, so the middle line's pattern is not passed on to the shadow.
    // FillDashInfo sets them again for the next body.
    m_dashInfo.m_nShort1 = 0;
    m_dashInfo.m_nShort2 = 0;
    m_dashInfo.m_nSize1 = GetPropDotLength();
    m_dashInfo.m_nSize2 = GetPropDashLength();
    m_dashInfo.m_nSize3 = 0;
    FOGetVisualProxy()->BuildCustomDashArray(m_dashInfo);
    FOGetVisualProxy()->DrawFOPPolygonPass(pDC, FOPPolygon(n, shadow.data()), m_dashInfo);
    // Arrow shadows depend on the stored flag and on a second point, which gives the direction.
    if (m_bArrowShadow && n > 1) {
        const auto fill = [&](CFOBaseEndObject* pArrow, const POINT& tip, const POINT& base) {
            if (!pArrow)
                return;
            pArrow->SetDirectionPointsXY(tip.x, tip.y, base.x, base.y);
            pArrow->FillOutline(pDC);
        };
        // The tip is the path's end and the base its neighbour: shadow[0] and shadow[1] at the
        // start, the last point and the one before it at the end.
        fill(GetStartArrow(), shadow[0], shadow[1]);
        fill(GetEndArrow(), shadow[static_cast<std::size_t>(n) - 1], shadow[static_cast<std::size_t>(n) - 2]);
    }
}

void CFOPExtLinkShape::DrawHighlight(CDC* pDC)
{
    const int n = m_nPointCount;
    if (!pDC || n < 1)
        return;
    CPen* pOld = pDC->SelectObject(GetSharedHighlightPen());
    std::vector<POINT> line(m_points.begin(), m_points.begin() + n);
    FOGetVisualProxy()->DrawPolyline(pDC, line.data(), n);
    // Puts the former pen back, so that later drawing does not use the shared highlight pen.
    pDC->SelectObject(pOld);
}

// --- Corner form

CFOPExtCornerLinkShape::CFOPExtCornerLinkShape()
{
    // The base constructor has already set its own type id, so this one has to come after it.
    SetShapeType(kTypeId);
    SetPointEditing(FALSE);
}

CFOPExtCornerLinkShape::CFOPExtCornerLinkShape(const CFOPExtCornerLinkShape& other) : CFOPExtLinkShape()
{
    SetShapeType(kTypeId);
    CFOPExtLinkShape::operator=(other);
    // Follows the assignment, so a copied state cannot turn point editing back on.
    SetPointEditing(FALSE);
}

CFODrawShape* CFOPExtCornerLinkShape::Copy() const { return new CFOPExtCornerLinkShape(*this); }

void CFOPExtCornerLinkShape::InitCustomValues()
{
    // Calls the link base directly and passes over the parent class, which would add the dash
    // values ahead of the corner size; together with the call below they would be in the list
    // twice.
    CFOLinkShape::InitCustomValues();
    FOPPropertyValue v;
    v.SetInt(CFOCornerLinkShape::kDefaultCornerSize);
    m_customValues.push_back(FOPCustomValue{P_ID_CORNER_LINK_CORNER_SIZE, v});
    AppendDashCustomValues();
}

int CFOPExtCornerLinkShape::GetCornerSize()
{
    return ExtPropInt(*this, P_ID_CORNER_LINK_CORNER_SIZE, CFOCornerLinkShape::kDefaultCornerSize);
}

void CFOPExtCornerLinkShape::GetPolygon(FOPPolygon& polygon)
{
    // Takes the full path, unlike the parent's shortened one. Without points the polygon is empty
    // and the point data is not touched.
    polygon = m_nPointCount > 0 ? FOPPolygon(m_nPointCount, m_points.data()) : FOPPolygon();
}

FOPPolygon CFOPExtCornerLinkShape::GetMiddleLinePolygon()
{
    FOPPolygon polygon;
    // Uses GetPolygon, so the middle line runs to the path's very ends while the thick line under
    // it is shortened.
    GetPolygon(polygon);
    return polygon;
}

BOOL CFOPExtCornerLinkShape::RerouteEnds()
{
    if (!GetAutoLayoutState())
        return CFOLinkShape::RerouteEnds();
    // With corner size 20 the route (0, 0), (50, 0), (50, 40), (50, 80), (100, 80) loses its
    // middle point, and its inner points then move to (20, 0) and (80, 80). The part between them
    // becomes a slanted line.
    const BOOL bResult = ComputeRoute();
    std::vector<POINT> pts(m_points.begin(), m_points.begin() + m_nPointCount);
    CFOCornerLinkShape::ShapeCornerRoute(pts, GetCornerSize());
    // The count comes first: a route of two or three points grows to four, and the loop writes to
    // the added indexes.
    SetPointCount(static_cast<int>(pts.size()));
    for (std::size_t i = 0; i < pts.size(); ++i)
        SetPoint(static_cast<int>(i), CPoint(pts[i]));
    BakeMatrix();
    return bResult;
}

BOOL CFOPExtCornerLinkShape::AttachEndsToPorts(const int* pnDragged)
{
    if (!GetAutoLayoutState())
        return CFOLinkShape::AttachEndsToPorts(pnDragged);
    // Works on the tracking points from start to end; the shaped copy replaces them as a whole,
    // with its own count.
    const BOOL bResult = ComputeRouteFromPorts(pnDragged);
    std::vector<POINT> pts(m_trackPoints.begin(), m_trackPoints.begin() + m_nTrackPointCount);
    CFOCornerLinkShape::ShapeCornerRoute(pts, GetCornerSize());
    SetTrackPoints(pts.data(), static_cast<int>(pts.size()));
    return bResult;
}
