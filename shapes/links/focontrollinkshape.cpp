/*
 * Implements links bent by one or two control points: splines, an arc, right-angled steps and a
 * side link. The shared body keeps the ends as path points 0 and 1, and each control point in
 * three forms: as drawn, as stored before the matrix, and as dragged. Each class turns ends and
 * controls into a list of points, which the body's DrawPath functions and BuildPathArea stroke,
 * shade, track or measure, together with a base point to aim each arrow from. Placing or moving a
 * control also renews its ratio along the line, from which the drag targets are computed.
 */
#include "links/focontrollinkshape.h"

#include "archive.h"
#include "dc.h"
#include "exception.h"
#include "figures/fobaseendobject.h"
#include "geom/focurves2.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "geometry/fomatrix.h"
#include "geometry/foppolygon.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fopagehooks.h"
#include "shape/foshapehandle.h"
#include "shape/fostoredrange.h"
#include "geometry/foclamped.h"

#include <cmath>

// By runtime class the arc and the two dynamic links are kinds of CFOPExtBezierLinkShape, so a
// runtime test for that class matches them too.
IMPLEMENT_SERIAL(CFOPExtBezierLinkShape, CFOLinkShape, 0)
IMPLEMENT_SERIAL(CFOPArcLinkShape, CFOPExtBezierLinkShape, 0)
IMPLEMENT_SERIAL(CFOPVertDynamicLinkShape, CFOPExtBezierLinkShape, 0)
IMPLEMENT_SERIAL(CFOPHorzDynamicLinkShape, CFOPExtBezierLinkShape, 0)
IMPLEMENT_SERIAL(CFOPSideLinkShape, CFOLinkShape, 0)
IMPLEMENT_SERIAL(CFOPExtTwoAnchorBezierLinkShape, CFOLinkShape, 0)

namespace {

CFODrawShape* CreateCtlExtBezierLink() { return new CFOPExtBezierLinkShape; }
CFODrawShape* CreateCtlArcLink() { return new CFOPArcLinkShape; }
CFODrawShape* CreateCtlVertDynamicLink() { return new CFOPVertDynamicLinkShape; }
CFODrawShape* CreateCtlHorzDynamicLink() { return new CFOPHorzDynamicLinkShape; }
CFODrawShape* CreateCtlSideLink() { return new CFOPSideLinkShape; }
CFODrawShape* CreateCtlTwoAnchorLink() { return new CFOPExtTwoAnchorBezierLinkShape; }

// Shared by the default control points and the second drag targets, so that both lie at the same
// distance from the line.
constexpr int kCtlSideOffset = 20;

void CtlSetAlpha(int nValue)
{
    const BYTE nAlpha = static_cast<BYTE>(nValue);
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
}

POINT CtlBeside(const POINT& s, const POINT& e, const POINT& base, int nDistance)
{
    POINT out;
    FOOffsetPerpendicular(out, s, e, base, &nDistance);
    return out;
}

// Hands the list back so that calls can be nested; a null list passes through and no handle is
// made.
CFOShapeHandleList* CtlAddHandle(CFOShapeHandleList* pList, const POINT& pt, int nType)
{
    if (pList)
        pList->AddHandle(new CFOShapeHandle(CPoint(pt), nType));
    return pList;
}

void CtlPlaceArrow(CFOBaseEndObject* pArrow, const POINT& tip, const POINT& base)
{
    if (pArrow)
        pArrow->SetDirectionPointsXY(tip.x, tip.y, base.x, base.y);
}

void CtlPointList(FOPPointList& list, const std::vector<POINT>& pts)
{
    list.RemoveAll();
    for (const POINT& p : pts)
        list.Add(CPoint(p));
}

// The Bezier flags of a sampled curve: 1, 2, 2 for every group of three that a whole group
// follows, 0 for the rest.
FOPSimplePolygon CtlFlaggedCurve(const std::vector<POINT>& pts)
{
    const LONG n = static_cast<LONG>(pts.size());
    std::vector<BYTE> flags(pts.size(), 0);
    // The last point of a group must have a successor to end on. Seven points give 1 2 2 1 2 2 0;
    // six give 1 2 2 0 0 0, since the second group would need a point 6.
    for (LONG k = 0; 3 * k + 3 < n; ++k) {
        flags[static_cast<std::size_t>(3 * k)] = 1;
        flags[static_cast<std::size_t>(3 * k + 1)] = 2;
        flags[static_cast<std::size_t>(3 * k + 2)] = 2;
    }
    // An empty curve passes null pointers with a count of 0.
    return FOPSimplePolygon(pts.empty() ? nullptr : pts.data(), flags.empty() ? nullptr : flags.data(), n, FALSE);
}

}  // namespace

void FORegisterControlLinkShapes()
{
    FORegisterShapeCreator(CFOPExtBezierLinkShape::kTypeId, &CreateCtlExtBezierLink);
    FORegisterShapeCreator(CFOPArcLinkShape::kTypeId, &CreateCtlArcLink);
    FORegisterShapeCreator(CFOPVertDynamicLinkShape::kTypeId, &CreateCtlVertDynamicLink);
    FORegisterShapeCreator(CFOPHorzDynamicLinkShape::kTypeId, &CreateCtlHorzDynamicLink);
    FORegisterShapeCreator(CFOPSideLinkShape::kTypeId, &CreateCtlSideLink);
    FORegisterShapeCreator(CFOPExtTwoAnchorBezierLinkShape::kTypeId, &CreateCtlTwoAnchorLink);
}

// The place of c along the line, as the distance from s to the foot of its perpendicular divided
// by the line's length. For s (0, 0) and e (100, 0), c (25, 40) gives 0.25 and c (150, 10) gives
// 1.5.
double FOFootRatio(const POINT& c, const POINT& s, const POINT& e)
{
    POINT f;
    FOGetPerpendicularFoot(f, c, s, e);
    double a = FODistance(s.x, s.y, e.x, e.y);
    // Coinciding ends have no length; dividing by 1 instead keeps the ratio finite.
    if (a == 0.0)
        a = 1.0;
    const double b = FODistance(s.x, s.y, f.x, f.y);
    const double d = FODistance(e.x, e.y, f.x, f.y);
    const double r = b / a;
    // Negative when the foot lies before the start. For c (-50, 10) on the line above, b is 50, d
    // is 150 and a is 100, so the result is -0.5. The test against b alone would not do: a foot at
    // 25 has d 75 over b 25 but lies within the line.
    return d > b && d > a ? -r : r;
}

// --- The shared body

CFOPControlLinkBody::CFOPControlLinkBody(int nTypeId, int nControls) : m_nControls(nControls)
{
    SetShapeType(nTypeId);
    SetPointEditing(FALSE);
    SetPropBool(P_ID_LINK_WITH_BRIDGE, FALSE);
}

CFOPControlLinkBody::CFOPControlLinkBody(const CFOPControlLinkBody& other)
    : CFOLinkShape(), m_nControls(other.m_nControls)
{
    // The link base is default-constructed here, so the type id and the switches are set by hand
    // before the assignment brings over the link state and the ratios.
    SetShapeType(other.GetShapeType());
    SetPointEditing(FALSE);
    SetPropBool(P_ID_LINK_WITH_BRIDGE, FALSE);
    *this = other;
}

// The number of controls is left as the constructor set it, so the assignment suits two links with
// the same number. Both ratios are copied whatever that number is.
CFOPControlLinkBody& CFOPControlLinkBody::operator=(const CFOPControlLinkBody& other)
{
    if (this == &other)
        return *this;
    CFOLinkShape::operator=(other);
    m_dRatio[0] = other.m_dRatio[0];
    m_dRatio[1] = other.m_dRatio[1];
    return *this;
}

// A path without points answers the origin, so callers need not test for it, but they cannot tell
// it from a start at (0, 0).
POINT CFOPControlLinkBody::PathStart(BOOL bTrack) const
{
    if (bTrack)
        return m_nTrackPointCount > 0 ? m_trackPoints[0] : POINT{0, 0};
    return m_nPointCount > 0 ? m_points[0] : POINT{0, 0};
}

// The end is point 1, not the last point, even where the path holds more than two. A path with a
// single point ends where it starts.
POINT CFOPControlLinkBody::PathEnd(BOOL bTrack) const
{
    // Of an end kept twice, the tracking copy on the end port moves the last point.
    if (bTrack && m_nTrackPointCount > 2 && const_cast<CFOPControlLinkBody*>(this)->GetEndPort())
        return m_trackPoints[static_cast<std::size_t>(m_nTrackPointCount) - 1];
    if (bTrack)
        return m_nTrackPointCount > 1 ? m_trackPoints[1] : PathStart(TRUE);
    return m_nPointCount > 1 ? m_points[1] : PathStart(FALSE);
}

// Index 0 is the first anchor family and any other index the second. Slot 0 is the drawn position,
// slot 2 the dragged one.
POINT CFOPControlLinkBody::ControlAt(int nIndex, BOOL bTrack) const
{
    return m_anchors[nIndex == 0 ? kAnchorFirst : kAnchorExt][bTrack ? 2 : 0];
}

// Sets all three forms from a drawn position. The stored form is computed with the matrix of this
// moment, so after a change of matrix the control has to be set again.
void CFOPControlLinkBody::SetControl(int nIndex, const POINT& pt)
{
    const AnchorFamily f = nIndex == 0 ? kAnchorFirst : kAnchorExt;
    m_anchors[f][0] = pt;
    m_anchors[f][1] = UnmapPoint(CPoint(pt));
    m_anchors[f][2] = pt;
}

void CFOPControlLinkBody::RefreshRatios()
{
    for (int i = 0; i < m_nControls; ++i)
        m_dRatio[i] = FOFootRatio(ControlAt(i, FALSE), PathStart(FALSE), PathEnd(FALSE));
}

// Only the form before the matrix is written, after the link's own record. The number of controls
// is not stored: the reading class must have the same number as the writing one.
void CFOPControlLinkBody::Serialize(CArchive& ar)
{
    CFOLinkShape::Serialize(ar);
    const AnchorFamily families[2] = {kAnchorFirst, kAnchorExt};
    if (ar.IsStoring()) {
        for (int i = 0; i < m_nControls; ++i)
            ar << static_cast<LONG>(m_anchors[families[i]][1].x) << static_cast<LONG>(m_anchors[families[i]][1].y);
        return;
    }
    for (int i = 0; i < m_nControls; ++i) {
        LONG x = 0, y = 0;
        ar >> x >> y;
        // The base has read its record by now, so the matrix used here is the one in force for the
        // loaded shape.
        POINT pt{x, y};
        GetOrCreateMatrix()->TransformPoint(pt);
        // A control point lies in the stored range of the shape's points, as stored and as drawn.
        if (!FOIsStoredCoordinate(POINT{x, y}) || !FOIsStoredCoordinate(pt)) {
            CString strDetail;
            strDetail.Format(u"control point out of range: %s at (%ld, %ld)",
                             CString::FromUtf8(GetRuntimeClass()->m_lpszClassName), long(x), long(y));
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, strDetail);
        }
        // Reached only after both forms have passed the range check, so a rejected control point
        // is not taken over.
        m_anchors[families[i]][1] = CPoint(x, y);
        m_anchors[families[i]][0] = pt;
        m_anchors[families[i]][2] = pt;
    }
    // The ratios are not in the archive and are measured again from the loaded ends and controls.
    RefreshRatios();
}

// The link runs from the top left to the bottom right corner, attached to no port, with the
// controls at the defaults of the class.
void CFOPControlLinkBody::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(2);
    SetPoint(0, CPoint(rect.left, rect.top));
    SetPoint(1, CPoint(rect.right, rect.bottom));
    for (int i = 0; i < m_nControls; ++i)
        SetControl(i, DefaultControl(i, PathStart(FALSE), PathEnd(FALSE)));
    SetStartPort(nullptr);
    SetEndPort(nullptr);
    CRect rc;
    // The creation works on the bounds of the two points, which need not equal the rectangle
    // passed in, for example when its corners are swapped.
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, strCaption);
    // Looks like a no-op but renews the stored form: the drawn position is kept and unmapped with
    // the matrix left by the creation.
    for (int i = 0; i < m_nControls; ++i)
        SetControl(i, ControlAt(i, FALSE));
    RecalcRoute();
    UpdateBounds();
}

// The common way in for given points: start, end, then one point for each control. Points beyond
// those are ignored, and no points at all answers FALSE with nothing changed.
BOOL CFOPControlLinkBody::PlacePath(const POINT* pPoints, int nCount, CFODrawShape* pStart, CFODrawShape* pEnd,
                                    BOOL bRepeatEnd)
{
    if (nCount < 1 || !pPoints)
        return FALSE;
    // Too few points for the control points: the two-point defaults.
    const BOOL bDefaults = nCount < 2 + m_nControls;
    const POINT s = pPoints[0];
    const POINT e = nCount > 1 ? pPoints[1] : pPoints[0];
    // The third entry is used only when exactly two points are given and the end is to be kept
    // twice: the path is then s, e, e. In the other cases the count of 2 leaves it out.
    const POINT path[3] = {s, e, e};
    for (int i = 0; i < m_nControls; ++i)
        SetControl(i, bDefaults ? DefaultControl(i, s, e) : pPoints[2 + i]);
    CFOLinkShape::SetPointsAndPorts(path, bDefaults && nCount == 2 && bRepeatEnd ? 3 : 2, pStart, pEnd);
    // The creation baked the matrix: the control points' stored forms follow.
    for (int i = 0; i < m_nControls; ++i)
        SetControl(i, ControlAt(i, FALSE));
    // The ratios of the placed points, so that following the ends keeps them where they are.
    RefreshRatios();
    UpdateBounds();
    return TRUE;
}

BOOL CFOPControlLinkBody::SetPointsAndPorts(const POINT* pPoints, int nCount, CFODrawShape* pStart,
                                            CFODrawShape* pEnd)
{
    // The class decides whether two points keep the end twice; the list form below does not do so
    // for any class.
    return PlacePath(pPoints, nCount, pStart, pEnd, RepeatsEndForTwoPoints());
}

void CFOPControlLinkBody::SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd)
{
    PlacePath(points.GetData(), static_cast<int>(points.GetSize()), pStart, pEnd, FALSE);
}

BOOL CFOPControlLinkBody::RerouteEnds()
{
    if (!CFOLinkShape::RerouteEnds())
        return FALSE;
    // Only points 0 and 1 are drawn, while the route puts the last point on the end port.
    const int n = m_nPointCount;
    // Brings the points between the first and the last onto the last one. With a path of three,
    // point 1 takes the place of point 2, so that PathEnd, which reads point 1, lies on the port.
    if (GetEndPort())
        for (int i = 1; i + 1 < n; ++i)
            SetPoint(i, GetPoint(n - 1));
    return TRUE;
}

BOOL CFOPControlLinkBody::ReattachEnds()
{
    const int nBoth = -1;
    return AttachEndsToPorts(&nBoth);
}

// The offsets are in drawn coordinates while the stored form is the one that lasts. With a matrix
// the point is therefore mapped, moved and mapped back; without one both forms coincide and the
// offset is added directly.
int CFOPControlLinkBody::MoveControl(int nIndex, int dx, int dy)
{
    const AnchorFamily f = nIndex == 0 ? kAnchorFirst : kAnchorExt;
    CPoint& base = m_anchors[f][1];
    if (GetMatrix()) {
        CPoint p = MapPoint(base);
        p.Offset(dx, dy);
        base = UnmapPoint(p);
    } else {
        base.Offset(dx, dy);
    }
    // Renews the drawn positions from the stored ones. It must come before the ratio, which reads
    // the drawn control and the drawn ends.
    ApplyMatrixToPoints();
    m_dRatio[nIndex] = FOFootRatio(ControlAt(nIndex, FALSE), PathStart(FALSE), PathEnd(FALSE));
    UpdateBounds();
    return 1;
}

// Starts from the stored position each time, not from the last dragged one, so dx and dy are the
// whole distance since the drag began. Only the tracking slot is written.
int CFOPControlLinkBody::TrackControl(int nIndex, int dx, int dy)
{
    const AnchorFamily f = nIndex == 0 ? kAnchorFirst : kAnchorExt;
    m_scratchMatrix = *GetOrCreateMatrix();
    POINT p = m_anchors[f][1];
    m_scratchMatrix.TransformPoint(p);
    m_anchors[f][2] = CPoint(p.x + dx, p.y + dy);
    // The foot ratio stays the placed point's until the drop: a drag given up changes nothing.
    return 1;
}

// Gives a point on the line at the control's ratio and a second one beside it, which together set
// the direction of the drag. With ends (0, 0) and (100, 0), ratio 0.33 and offset 20, these are
// (33, 0) and the point 20 away from it, square to the line. A null pbTrack means the placed ends.
void CFOPControlLinkBody::GetRatioTargets(int nIndex, int nOffset, FOPPointList& arTargets, int* pnLineMode,
                                          const int* pbTrack)
{
    if (pnLineMode)
        *pnLineMode = 1;
    arTargets.RemoveAll();
    const BOOL bTrack = pbTrack && *pbTrack;
    const POINT s = PathStart(bTrack), e = PathEnd(bTrack);
    const POINT t0 = FOInterpolatePoint(s.x, s.y, e.x, e.y, m_dRatio[nIndex]);
    arTargets.Add(CPoint(t0));
    arTargets.Add(CPoint(CtlBeside(s, e, t0, nOffset)));
}

// The path is stroked first, then the arrows over its ends, then the label. The caller names the
// base points because the point next to an end in a sampled curve is not always the one to aim
// from.
void CFOPControlLinkBody::DrawPathBody(CDC* pDC, const std::vector<POINT>& path, const POINT& ptStartBase,
                                       const POINT& ptEndBase)
{
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CtlSetAlpha(GetPropTransparentValue());
    // A path of fewer than two points draws no line, but arrows and label are still drawn.
    if (path.size() > 1)
        FOGetVisualProxy()->DrawPolyline(pDC, path.data(), static_cast<int>(path.size()));
    pDC->SetBkMode(nOldMode);
    const POINT s = PathStart(FALSE), e = PathEnd(FALSE);
    if (CFOBaseEndObject* pStart = GetStartArrow()) {
        CtlPlaceArrow(pStart, s, ptStartBase);
        pStart->Draw(pDC);
    }
    if (CFOBaseEndObject* pEnd = GetEndArrow()) {
        CtlPlaceArrow(pEnd, e, ptEndBase);
        pEnd->Draw(pDC);
    }
    DrawLinkLabel(pDC);
}

// The path and the base points come in by value and are shifted here, so the caller's points keep
// their place. The sums saturate, so a large stored offset cannot wrap a point round to the other
// side.
void CFOPControlLinkBody::DrawPathShadow(CDC* pDC, std::vector<POINT> path, POINT ptStartBase, POINT ptEndBase)
{
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    for (POINT& p : path) {
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
    // The bases move with the path; left in place they would turn the shadow's arrows away from
    // the direction of the real ones.
    ptStartBase.x = FOAddClamped(ptStartBase.x, dx);
    ptStartBase.y = FOAddClamped(ptStartBase.y, dy);
    ptEndBase.x = FOAddClamped(ptEndBase.x, dx);
    ptEndBase.y = FOAddClamped(ptEndBase.y, dy);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CtlSetAlpha(GetPropTransparentValue());
    if (path.size() > 1)
        FOGetVisualProxy()->DrawPolyline(pDC, path.data(), static_cast<int>(path.size()));
    pDC->SetBkMode(nOldMode);
    POINT s = PathStart(FALSE), e = PathEnd(FALSE);
    s.x = FOAddClamped(s.x, dx);
    s.y = FOAddClamped(s.y, dy);
    e.x = FOAddClamped(e.x, dx);
    e.y = FOAddClamped(e.y, dy);
    if (CFOBaseEndObject* pStart = GetStartArrow()) {
        CtlPlaceArrow(pStart, s, ptStartBase);
        pStart->FillOutline(pDC);
    }
    if (CFOBaseEndObject* pEnd = GetEndArrow()) {
        CtlPlaceArrow(pEnd, e, ptEndBase);
        pEnd->FillOutline(pDC);
    }
}

void CFOPControlLinkBody::DrawPathHighlight(CDC* pDC, const std::vector<POINT>& path)
{
    CPen* pOld = pDC->SelectObject(GetSharedHighlightPen());
    if (path.size() > 1)
        FOGetVisualProxy()->DrawPolyline(pDC, path.data(), static_cast<int>(path.size()));
    pDC->SelectObject(pOld);
}

// Strokes straight on the device context, not through the proxy, so the pen and drawing mode set
// by the caller apply. The arrow tips come from the tracking copy of the ends, and the bases must
// belong to that copy too.
void CFOPControlLinkBody::DrawPathTracking(CDC* pDC, const std::vector<POINT>& path, const POINT& ptStartBase,
                                           const POINT& ptEndBase)
{
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    if (path.size() > 1)
        pDC->Polyline(path.data(), static_cast<int>(path.size()));
    pDC->SetBkMode(nOldMode);
    if (CFOBaseEndObject* pStart = GetStartArrow()) {
        CtlPlaceArrow(pStart, PathStart(TRUE), ptStartBase);
        pStart->DrawOutline(pDC);
    }
    if (CFOBaseEndObject* pEnd = GetEndArrow()) {
        CtlPlaceArrow(pEnd, PathEnd(TRUE), ptEndBase);
        pEnd->DrawOutline(pDC);
    }
}

void CFOPControlLinkBody::DrawPathTrackOutline(CDC* pDC, const std::vector<POINT>& path, BOOL bClose)
{
    FOPPointList list;
    CtlPointList(list, path);
    // Without points there is no data to convert, so the function ends before LPtoDP.
    if (list.GetSize() == 0)
        return;
    pDC->LPtoDP(list.GetData(), static_cast<int>(list.GetSize()));
    if (GetTrackStyle())
        DrawTrackCurve(pDC, list, FALSE, bClose);
    else
        DrawTrackCurveSingle(pDC, list, FALSE, bClose);
}

// Builds the hit area from the path and both arrow outlines, then sets the shape's rectangle. With
// bUnion the rectangle already held is joined in; without it the area's bounds replace it, so the
// rectangle can also shrink.
void CFOPControlLinkBody::BuildPathArea(CFOArea* pArea, const std::vector<POINT>& path, const POINT& ptStartBase,
                                        const POINT& ptEndBase, BOOL bUnion)
{
    if (!pArea)
        return;
    pArea->Clear();
    if (m_nPointCount < 1)
        return;
    CRect rc = m_rcPosition;
    const POINT c = ControlAt(0, FALSE);
    // A control at (0, 0) counts as not placed: the area stays empty and the old rectangle is only
    // widened for the label.
    if ((c.x != 0 || c.y != 0) && !path.empty()) {
        pArea->SetPoints(path.data(), static_cast<int>(path.size()), CFOArea::kPolyline);
        const auto append = [&](CFOBaseEndObject* pArrow, const POINT& tip, const POINT& base) {
            if (!pArrow)
                return;
            // The arrow is aimed before its outline is taken, or the outline would be that of its
            // last use, such as the shadow.
            CtlPlaceArrow(pArrow, tip, base);
            CFOArea scratch;
            pArrow->AppendOutline(&scratch);
            pArea->Append(scratch);
        };
        append(GetStartArrow(), PathStart(FALSE), ptStartBase);
        append(GetEndArrow(), PathEnd(FALSE), ptEndBase);
        if (bUnion) {
            RECT u;
            FOUnionRect(u, rc, pArea->GetBoundRect());
            rc = u;
        } else {
            rc = pArea->GetBoundRect();
        }
    }
    ExpandForLabel(rc);
    m_rcPosition = rc;
}

// --- The computed curve

CFOPExtBezierLinkShape::CFOPExtBezierLinkShape() : CFOPControlLinkBody(kTypeId, 1) {}

CFOPExtBezierLinkShape::CFOPExtBezierLinkShape(int nTypeId) : CFOPControlLinkBody(nTypeId, 1) {}

CFOPExtBezierLinkShape::CFOPExtBezierLinkShape(const CFOPExtBezierLinkShape& other) : CFOPControlLinkBody(other) {}

CFODrawShape* CFOPExtBezierLinkShape::Copy() const { return new CFOPExtBezierLinkShape(*this); }

POINT CFOPExtBezierLinkShape::DefaultControl(int, const POINT& s, const POINT& e)
{
    return CtlBeside(s, e, FOMidPoint(s, e), kCtlSideOffset);
}

// The curve is a spline made from start, control and end. The flag picks all three from the same
// copy, placed or dragged.
std::vector<POINT> CFOPExtBezierLinkShape::GetCurvePoints(BOOL bTrack) const
{
    const POINT knots[3] = {PathStart(bTrack), ControlAt(0, bTrack), PathEnd(bTrack)};
    std::vector<POINT> out;
    FOMakeSplinePoints(knots, 3, out);
    return out;
}

// The length of the two straight legs over the control, not that of the curve. For (0, 0), (50,
// 20), (100, 0) each leg is about 53.9.
int CFOPExtBezierLinkShape::GetPathLength() const
{
    const CPoint c(ControlAt(0, FALSE));
    return SegmentLength(CPoint(PathStart(FALSE)), c) + SegmentLength(c, CPoint(PathEnd(FALSE)));
}

// Tied to the control point and not to half of the length: a control at (100, 50) gives (105, 70).
CPoint CFOPExtBezierLinkShape::GetPathMidPoint() const
{
    const POINT c = ControlAt(0, FALSE);
    return CPoint(c.x + 5, c.y + 20);
}

void CFOPExtBezierLinkShape::GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack)
{
    GetRatioTargets(0, kCtlSideOffset, arTargets, pnLineMode, pbTrack);
}

void CFOPExtBezierLinkShape::AddExtraHandles(CFOShapeHandleList* pList) { CtlAddHandle(pList, ControlAt(0, FALSE), 14); }

void CFOPExtBezierLinkShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    polygons.Insert(CtlFlaggedCurve(GetCurvePoints(FALSE)), 0xFFFF);
}

void CFOPExtBezierLinkShape::BuildExtraArea(CFOArea* pArea)
{
    const POINT c = ControlAt(0, FALSE);
    // Both arrows are aimed from the control point, and the bounds follow the curve alone, so they
    // shrink when the bend is made flatter.
    BuildPathArea(pArea, GetCurvePoints(FALSE), c, c, FALSE);
}

void CFOPExtBezierLinkShape::OnDrawFlat(CDC* pDC)
{
    if (pDC && m_nPointCount > 1)
        DrawPathBody(pDC, GetCurvePoints(FALSE), ControlAt(0, FALSE), ControlAt(0, FALSE));
}

void CFOPExtBezierLinkShape::OnDraw3d(CDC* pDC) { OnDrawFlat(pDC); }

void CFOPExtBezierLinkShape::OnDrawShadow(CDC* pDC)
{
    if (pDC && m_nPointCount > 1)
        DrawPathShadow(pDC, GetCurvePoints(FALSE), ControlAt(0, FALSE), ControlAt(0, FALSE));
}

void CFOPExtBezierLinkShape::DrawHighlight(CDC* pDC)
{
    if (pDC && m_nPointCount > 1)
        DrawPathHighlight(pDC, GetCurvePoints(FALSE));
}

void CFOPExtBezierLinkShape::DrawTrackPolygon(CDC* pDC)
{
    // Tests the number of tracking points, since the placed points may exist before any tracking
    // copy does.
    if (pDC && m_nTrackPointCount > 1)
        DrawPathTracking(pDC, GetCurvePoints(TRUE), ControlAt(0, TRUE), ControlAt(0, TRUE));
}

void CFOPExtBezierLinkShape::DrawTrackOutline(CDC* pDC)
{
    // Despite being track drawing, this works on the placed points and so tests their count.
    if (pDC && m_nPointCount > 1)
        DrawPathTrackOutline(pDC, GetCurvePoints(FALSE), FALSE);
}

// --- Arc and right-angled forms

CFOPShapedControlLinkBody::CFOPShapedControlLinkBody(const CFOPShapedControlLinkBody& other)
    : CFOPExtBezierLinkShape(other)
{
    // The cached path is not copied; the next hit area builds it.
    m_pathPolygon = FOPSimplePolygon();
}

// Decides whether the control is too close to the line to bend it. The distance is truncated
// first: with limit 2, a distance of 1.9 counts as 1 and is straight, 2.0 is not. With limit 0
// only coinciding ends are straight.
BOOL CFOPShapedControlLinkBody::IsStraight(BOOL bTrack, int nLimit) const
{
    const POINT s = PathStart(bTrack), e = PathEnd(bTrack), c = ControlAt(0, bTrack);
    // Answered before the foot is computed, since a line of no length has no perpendicular.
    if (s.x == e.x && s.y == e.y)
        return TRUE;
    POINT f;
    FOGetPerpendicularFoot(f, c, s, e);
    return FOTruncate(FODistance(c.x, c.y, f.x, f.y)) < nLimit;
}

void CFOPShapedControlLinkBody::BuildExtraArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    std::vector<POINT> hit = BuildHitPath();
    // The defaults aim each arrow from the opposite end, as for a straight line. A longer path
    // replaces them with the points next to its ends, so the arrows follow its first and last
    // piece.
    POINT startBase = PathEnd(FALSE), endBase = PathStart(FALSE);
    if (hit.size() > 1) {
        startBase = hit[1];
        endBase = hit[hit.size() - 2];
    }
    BuildPathArea(pArea, hit, startBase, endBase, TRUE);
}

void CFOPShapedControlLinkBody::DrawShapedBody(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    POINT startBase, endBase;
    // Built even when the arc is drawn by the proxy, because it also yields the arrow bases.
    const std::vector<POINT> path = BuildDrawnPath(FALSE, 2, startBase, endBase);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CtlSetAlpha(GetPropTransparentValue());
    // A bent link is first offered to DrawArcPath. A straight one, or a FALSE answer such as that
    // of an arc that cannot be made, is stroked as the polyline.
    if (IsStraight(FALSE, 2) || !DrawArcPath(pDC, FALSE))
        FOGetVisualProxy()->DrawPolyline(pDC, path.data(), static_cast<int>(path.size()));
    pDC->SetBkMode(nOldMode);
    if (path.size() > 1) {
        if (CFOBaseEndObject* pStart = GetStartArrow()) {
            CtlPlaceArrow(pStart, PathStart(FALSE), startBase);
            pStart->Draw(pDC);
        }
        if (CFOBaseEndObject* pEnd = GetEndArrow()) {
            CtlPlaceArrow(pEnd, PathEnd(FALSE), endBase);
            pEnd->Draw(pDC);
        }
    }
    DrawLinkLabel(pDC);
}

void CFOPShapedControlLinkBody::OnDrawFlat(CDC* pDC) { DrawShapedBody(pDC); }

void CFOPShapedControlLinkBody::OnDraw3d(CDC* pDC) { DrawShapedBody(pDC); }

void CFOPShapedControlLinkBody::OnDrawShadow(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    POINT startBase, endBase;
    // The shadow uses the point list even for an arc, since the points have to be shifted by the
    // offset.
    DrawPathShadow(pDC, BuildDrawnPath(FALSE, 2, startBase, endBase), startBase, endBase);
}

void CFOPShapedControlLinkBody::DrawHighlight(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    POINT startBase, endBase;
    DrawPathHighlight(pDC, BuildDrawnPath(FALSE, 2, startBase, endBase));
}

void CFOPShapedControlLinkBody::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC || m_nTrackPointCount < 2)
        return;
    POINT startBase, endBase;
    // Limit 1 here against 2 in the normal draw: a dragged control bends the preview from a
    // distance of 1 on.
    DrawPathTracking(pDC, BuildDrawnPath(TRUE, 1, startBase, endBase), startBase, endBase);
}

void CFOPShapedControlLinkBody::DrawTrackOutline(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    POINT startBase, endBase;
    // Limit 0 without a track style, so even the slightest bend is shown there.
    DrawPathTrackOutline(pDC, BuildDrawnPath(FALSE, GetTrackStyle() ? 1 : 0, startBase, endBase), FALSE);
}

// The arc through both ends and the control, as a Bezier polygon that runs from s to e. When no
// arc can be made the result is empty, and callers test the point count for that.
FOPSimplePolygon CFOPArcLinkShape::MakeArc(const POINT& s, const POINT& e, const POINT& c)
{
    FOPSimplePolygon arc;
    POINT centre;
    if (!FOMakeArcThroughPoints(s, e, c, arc, centre, FALSE) || arc.GetPointCount() < 2)
        return FOPSimplePolygon();
    // The end nearer to the start first.
    const POINT& first = arc.GetPoint(0);
    const POINT& last = arc.GetPoint(arc.GetPointCount() - 1);
    // The arc maker may start at either end. Callers take point 1 as the start arrow's base and
    // point n - 2 as the end arrow's, so a wrong order would swap the two.
    if (FODistance(first.x, first.y, s.x, s.y) <= FODistance(last.x, last.y, s.x, s.y))
        return arc;
    const LONG n = arc.GetPointCount();
    std::vector<POINT> pts(static_cast<std::size_t>(n));
    std::vector<BYTE> flags(static_cast<std::size_t>(n));
    for (LONG i = 0; i < n; ++i) {
        pts[static_cast<std::size_t>(i)] = arc.GetPoint(n - 1 - i);
        flags[static_cast<std::size_t>(i)] = arc.GetFlag(n - 1 - i);
    }
    // Reversed, a segment start (flag 1) sits where its end was: shift the flags by one group.
    for (LONG i = 0; i + 3 < n; i += 3) {
        // A two-segment arc flagged 1 2 2 1 2 2 0 arrives here reversed as 0 2 2 1 2 2 1. The loop
        // sets the groups to 1 2 2 1 2 2 again and the line after it marks the last point with 0.
        flags[static_cast<std::size_t>(i)] = 1;
        flags[static_cast<std::size_t>(i + 1)] = 2;
        flags[static_cast<std::size_t>(i + 2)] = 2;
    }
    flags[static_cast<std::size_t>(n - 1)] = 0;
    return FOPSimplePolygon(pts.data(), flags.data(), n, FALSE);
}

// The targets start from the middle of the line and not from the control's ratio, so the direction
// of the drag is the perpendicular bisector, on which the centre of an arc through both ends lies.
void CFOPArcLinkShape::GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack)
{
    if (pnLineMode)
        *pnLineMode = 1;
    arTargets.RemoveAll();
    const BOOL bTrack = pbTrack && *pbTrack;
    const POINT s = PathStart(bTrack), e = PathEnd(bTrack), m = FOMidPoint(s, e);
    arTargets.Add(CPoint(m));
    arTargets.Add(CPoint(CtlBeside(s, e, m, kCtlSideOffset)));
}

std::vector<POINT> CFOPArcLinkShape::BuildDrawnPath(BOOL bTrack, int nLimit, POINT& ptStartBase, POINT& ptEndBase)
{
    const POINT s = PathStart(bTrack), e = PathEnd(bTrack);
    // The bases of a straight link, replaced only when an arc is really used.
    ptStartBase = e;
    ptEndBase = s;
    if (!IsStraight(bTrack, nLimit)) {
        const FOPSimplePolygon arc = MakeArc(s, e, ControlAt(0, bTrack));
        FOPPolygon flat;
        FOPFlattenBezierPolygon(flat, arc);
        if (flat.GetSize() > 1) {
            std::vector<POINT> pts;
            for (LONG i = 0; i < flat.GetSize(); ++i)
                pts.push_back(flat.GetPoint(i));
            const LONG n = arc.GetPointCount();
            // Taken from the arc's Bezier control points and not from the flattened points: a
            // cubic leaves its end towards the neighbouring control point, so the arrows lie on
            // the tangents.
            ptStartBase = arc.GetPoint(1);
            ptEndBase = arc.GetPoint(n - 2);
            return pts;
        }
    }
    // Reached for a control near the line and also when no arc could be made, so the path has at
    // least two points in each case.
    return {s, e};
}

BOOL CFOPArcLinkShape::DrawArcPath(CDC* pDC, BOOL bDirect)
{
    const POINT s = PathStart(FALSE), e = PathEnd(FALSE), c = ControlAt(0, FALSE);
    // Answers FALSE before anything is drawn, so that the caller can stroke its polyline instead.
    if (MakeArc(s, e, c).GetPointCount() < 2)
        return FALSE;
    FOCanvasHooks* pView = GetView();
    // With the y axis turned round the same three points run in the opposite sense, so the
    // reversed call is used. Without a view the normal one applies.
    if (pView && pView->GetYAxisDirection() == -1)
        FOGetVisualProxy()->DrawArc3PointsReverse(pDC, s, e, c, bDirect);
    else
        FOGetVisualProxy()->DrawArc3Points(pDC, s, e, c, bDirect);
    return TRUE;
}

std::vector<POINT> CFOPArcLinkShape::BuildHitPath()
{
    const POINT s = PathStart(FALSE), e = PathEnd(FALSE);
    // The unflattened arc is kept as a member, while the flattened points are returned for the
    // area. No straightness test is made here, unlike in the drawn path.
    m_pathPolygon = MakeArc(s, e, ControlAt(0, FALSE));
    FOPPolygon flat;
    FOPFlattenBezierPolygon(flat, m_pathPolygon);
    std::vector<POINT> pts;
    for (LONG i = 0; i < flat.GetSize(); ++i)
        pts.push_back(flat.GetPoint(i));
    if (pts.empty())
        pts = {s, e};
    return pts;
}

namespace {

// Two corners joined by a middle leg through the control. For s (0, 0), e (100, 80) and c (40,
// 30), the vertical form is (0, 0), (40, 0), (40, 80), (100, 80) and the other (0, 0), (0, 30),
// (100, 30), (100, 80). The result has four points in both forms, on which the hit paths rely.
std::vector<POINT> CtlSteps(const POINT& s, const POINT& e, const POINT& c, BOOL bVertical)
{
    const POINT a = bVertical ? POINT{c.x, s.y} : POINT{s.x, c.y};
    const POINT b = bVertical ? POINT{c.x, e.y} : POINT{e.x, c.y};
    return {s, a, b, e};
}

void CtlMiddleTargets(FOPPointList& arTargets, int* pnLineMode, const POINT& s, const POINT& e, int dx, int dy)
{
    if (pnLineMode)
        *pnLineMode = 1;
    arTargets.RemoveAll();
    const POINT m = FOMidPoint(s, e);
    arTargets.Add(CPoint(m));
    arTargets.Add(CPoint(m.x + dx, m.y + dy));
}

}  // namespace

void CFOPVertDynamicLinkShape::GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack)
{
    const BOOL bTrack = pbTrack && *pbTrack;
    // Only the control's x shapes this form, so the second target is shifted along x alone.
    CtlMiddleTargets(arTargets, pnLineMode, PathStart(bTrack), PathEnd(bTrack), -40, 0);
}

std::vector<POINT> CFOPVertDynamicLinkShape::BuildDrawnPath(BOOL bTrack, int nLimit, POINT& ptStartBase,
                                                           POINT& ptEndBase)
{
    const POINT s = PathStart(bTrack), e = PathEnd(bTrack);
    std::vector<POINT> path = IsStraight(bTrack, nLimit) ? std::vector<POINT>{s, e}
                                                         : CtlSteps(s, e, ControlAt(0, bTrack), TRUE);
    // Both forms have at least two points. For a straight link path[1] is the end and path[size -
    // 2] the start, so the arrows face along the line.
    ptStartBase = path[1];
    ptEndBase = path[path.size() - 2];
    return path;
}

std::vector<POINT> CFOPVertDynamicLinkShape::BuildHitPath()
{
    const std::vector<POINT> path = CtlSteps(PathStart(FALSE), PathEnd(FALSE), ControlAt(0, FALSE), TRUE);
    m_pathPolygon = FOPSimplePolygon(path.data(), nullptr, 4, FALSE);
    return path;
}

void CFOPHorzDynamicLinkShape::GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack)
{
    const BOOL bTrack = pbTrack && *pbTrack;
    // The counterpart of the vertical form: only the control's y matters, so the shift is along y.
    CtlMiddleTargets(arTargets, pnLineMode, PathStart(bTrack), PathEnd(bTrack), 0, -40);
}

std::vector<POINT> CFOPHorzDynamicLinkShape::BuildDrawnPath(BOOL bTrack, int nLimit, POINT& ptStartBase,
                                                           POINT& ptEndBase)
{
    const POINT s = PathStart(bTrack), e = PathEnd(bTrack);
    std::vector<POINT> path = IsStraight(bTrack, nLimit) ? std::vector<POINT>{s, e}
                                                         : CtlSteps(s, e, ControlAt(0, bTrack), FALSE);
    ptStartBase = path[1];
    ptEndBase = path[path.size() - 2];
    return path;
}

std::vector<POINT> CFOPHorzDynamicLinkShape::BuildHitPath()
{
    const std::vector<POINT> path = CtlSteps(PathStart(FALSE), PathEnd(FALSE), ControlAt(0, FALSE), FALSE);
    m_pathPolygon = FOPSimplePolygon(path.data(), nullptr, 4, FALSE);
    return path;
}

// --- Side link

CFOPSideLinkShape::CFOPSideLinkShape() : CFOPControlLinkBody(kTypeId, 1) {}

CFOPSideLinkShape::CFOPSideLinkShape(const CFOPSideLinkShape& other) : CFOPControlLinkBody(other) {}

CFODrawShape* CFOPSideLinkShape::Copy() const { return new CFOPSideLinkShape(*this); }

// Halfway between the ends in x, but 20 less than the end in y: s (0, 0) and e (100, 100) give
// (50, 80).
POINT CFOPSideLinkShape::DefaultControl(int, const POINT& s, const POINT& e)
{
    return POINT{FOMidPoint(s, e).x, e.y - kCtlSideOffset};
}

std::vector<POINT> CFOPSideLinkShape::GetSidePath(BOOL bTrack) const
{
    const POINT s = PathStart(bTrack), e = PathEnd(bTrack), c = ControlAt(0, bTrack);
    // The leg leaving the start is made as long as the leg entering the end. With s (0, 0), e
    // (100, 100) and c (50, 80), h is 0 + (100 - 80) = 20, and the path is (0, 0), (0, 20), (50,
    // 20), (50, 80), (100, 80), (100, 100). Both sums saturate at the integer range.
    const int h = FOAddClamped(s.y, FOSubClamped(e.y, c.y));
    return {s, POINT{s.x, h}, POINT{c.x, h}, c, POINT{e.x, c.y}, e};
}

int CFOPSideLinkShape::GetPathLength() const
{
    const CPoint c(ControlAt(0, FALSE));
    return SegmentLength(CPoint(PathStart(FALSE)), c) + SegmentLength(c, CPoint(PathEnd(FALSE)));
}

CPoint CFOPSideLinkShape::GetPathMidPoint() const
{
    const POINT c = ControlAt(0, FALSE);
    return CPoint(c.x + 5, c.y + 20);
}

void CFOPSideLinkShape::GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack)
{
    GetRatioTargets(0, kCtlSideOffset, arTargets, pnLineMode, pbTrack);
}

void CFOPSideLinkShape::AddExtraHandles(CFOShapeHandleList* pList) { CtlAddHandle(pList, ControlAt(0, FALSE), 14); }

void CFOPSideLinkShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    const std::vector<POINT> path = GetSidePath(FALSE);
    polygons.Insert(FOPSimplePolygon(path.data(), nullptr, 6, TRUE), 0xFFFF);
}

void CFOPSideLinkShape::BuildExtraArea(CFOArea* pArea)
{
    const std::vector<POINT> path = GetSidePath(FALSE);
    // The path has six points whatever the input, so 1 and 4 are the neighbours of the two ends,
    // and the arrows stand along the first and last leg.
    BuildPathArea(pArea, path, path[1], path[4], TRUE);
}

void CFOPSideLinkShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    const std::vector<POINT> path = GetSidePath(FALSE);
    DrawPathBody(pDC, path, path[1], path[4]);
}

void CFOPSideLinkShape::OnDraw3d(CDC* pDC) { OnDrawFlat(pDC); }

void CFOPSideLinkShape::OnDrawShadow(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    const std::vector<POINT> path = GetSidePath(FALSE);
    DrawPathShadow(pDC, path, path[1], path[4]);
}

void CFOPSideLinkShape::DrawHighlight(CDC* pDC)
{
    if (pDC && m_nPointCount > 1)
        DrawPathHighlight(pDC, GetSidePath(FALSE));
}

void CFOPSideLinkShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC || m_nTrackPointCount < 2)
        return;
    const std::vector<POINT> path = GetSidePath(TRUE);
    DrawPathTracking(pDC, path, path[1], path[4]);
}

void CFOPSideLinkShape::DrawTrackOutline(CDC* pDC)
{
    if (pDC && m_nPointCount > 1)
        DrawPathTrackOutline(pDC, GetSidePath(FALSE), FALSE);
}

// --- Two control points

CFOPExtTwoAnchorBezierLinkShape::CFOPExtTwoAnchorBezierLinkShape() : CFOPControlLinkBody(kTypeId, 2)
{
    // The same fractions as in DefaultControl. Create places the controls without calling
    // RefreshRatios, so the drag targets rely on these values matching; a change has to be made in
    // both places.
    m_dRatio[0] = 0.33;
    m_dRatio[1] = 0.66;
}

CFOPExtTwoAnchorBezierLinkShape::CFOPExtTwoAnchorBezierLinkShape(const CFOPExtTwoAnchorBezierLinkShape& other)
    : CFOPControlLinkBody(other)
{
}

CFODrawShape* CFOPExtTwoAnchorBezierLinkShape::Copy() const { return new CFOPExtTwoAnchorBezierLinkShape(*this); }

POINT CFOPExtTwoAnchorBezierLinkShape::DefaultControl(int nIndex, const POINT& s, const POINT& e)
{
    // For s (0, 0) and e (300, 0) the bases are (99, 0) and (198, 0), and each control lies 20 off
    // the line beside its base.
    const POINT base = FOPointOnLineByRatio(s, e, nIndex == 0 ? 0.33 : 0.66);
    return CtlBeside(s, e, base, kCtlSideOffset);
}

std::vector<POINT> CFOPExtTwoAnchorBezierLinkShape::GetCurvePoints(BOOL bTrack) const
{
    // The order of the knots is the order along the link: control 0 belongs to the start side and
    // control 1 to the end side.
    const POINT knots[4] = {PathStart(bTrack), ControlAt(0, bTrack), ControlAt(1, bTrack), PathEnd(bTrack)};
    std::vector<POINT> out;
    FOMakeSplinePoints(knots, 4, out);
    return out;
}

int CFOPExtTwoAnchorBezierLinkShape::GetPathLength() const
{
    const CPoint c1(ControlAt(0, FALSE)), c2(ControlAt(1, FALSE));
    return SegmentLength(CPoint(PathStart(FALSE)), c1) + SegmentLength(c1, c2) + SegmentLength(c2, CPoint(PathEnd(FALSE)));
}

// The middle between the two controls, wherever the ends are.
CPoint CFOPExtTwoAnchorBezierLinkShape::GetPathMidPoint() const { return CPoint(FOMidPoint(ControlAt(0, FALSE), ControlAt(1, FALSE))); }

void CFOPExtTwoAnchorBezierLinkShape::GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack)
{
    GetRatioTargets(0, kCtlSideOffset, arTargets, pnLineMode, pbTrack);
}

void CFOPExtTwoAnchorBezierLinkShape::GetExtAnchorTargets(FOPPointList& arTargets, int* pnLineMode,
                                                          const int* pbTrack)
{
    GetRatioTargets(1, kCtlSideOffset, arTargets, pnLineMode, pbTrack);
}

void CFOPExtTwoAnchorBezierLinkShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    // Handle type 14 stands for the first control and 15 for the second, as in the other links
    // here.
    CtlAddHandle(CtlAddHandle(pList, ControlAt(0, FALSE), 14), ControlAt(1, FALSE), 15);
}

void CFOPExtTwoAnchorBezierLinkShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    polygons.Insert(CtlFlaggedCurve(GetCurvePoints(FALSE)), 0xFFFF);
}

void CFOPExtTwoAnchorBezierLinkShape::BuildExtraArea(CFOArea* pArea)
{
    // Each arrow is aimed from the control on its own side, so moving one control turns one arrow.
    // The bounds are replaced by those of the curve and the arrows, then widened for the label.
    BuildPathArea(pArea, GetCurvePoints(FALSE), ControlAt(0, FALSE), ControlAt(1, FALSE), FALSE);
}

void CFOPExtTwoAnchorBezierLinkShape::OnDrawFlat(CDC* pDC)
{
    if (pDC && m_nPointCount > 1)
        DrawPathBody(pDC, GetCurvePoints(FALSE), ControlAt(0, FALSE), ControlAt(1, FALSE));
}

void CFOPExtTwoAnchorBezierLinkShape::OnDraw3d(CDC* pDC) { OnDrawFlat(pDC); }

void CFOPExtTwoAnchorBezierLinkShape::OnDrawShadow(CDC* pDC)
{
    if (pDC && m_nPointCount > 1)
        DrawPathShadow(pDC, GetCurvePoints(FALSE), ControlAt(0, FALSE), ControlAt(1, FALSE));
}

void CFOPExtTwoAnchorBezierLinkShape::DrawHighlight(CDC* pDC)
{
    if (pDC && m_nPointCount > 1)
        DrawPathHighlight(pDC, GetCurvePoints(FALSE));
}

void CFOPExtTwoAnchorBezierLinkShape::DrawTrackPolygon(CDC* pDC)
{
    // Ends and controls all come from the tracking copy here; a control that is not being dragged
    // supplies its tracking slot, which SetControl keeps filled.
    if (pDC && m_nTrackPointCount > 1)
        DrawPathTracking(pDC, GetCurvePoints(TRUE), ControlAt(0, TRUE), ControlAt(1, TRUE));
}

void CFOPExtTwoAnchorBezierLinkShape::DrawTrackOutline(CDC* pDC)
{
    if (pDC && m_nPointCount > 1)
        DrawPathTrackOutline(pDC, GetCurvePoints(FALSE), FALSE);
}
