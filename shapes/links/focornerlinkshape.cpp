/*
 * Gives links built on the common link base three further looks: four-point corner routes, a
 * handle on each segment, and smoothed bends. For the corner link the base computes a route into
 * the path points or the tracking points; ShapeCornerRoute reshapes a copy, which is then written
 * back to the same place. The curved link leaves its points as they are and smooths them while
 * drawing, through BuildCurveChain. Its body, shadow and highlight share DrawCurve, so a change
 * there shows in all three.
 */
#include "links/focornerlinkshape.h"

#include "archive.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "geom/fogeom.h"
#include "links/fobezierlinkshape.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"
#include "geometry/foclamped.h"

// Objects written with the archive's object operators are recorded under these class names, so
// after a rename files stored before can no longer be loaded.
IMPLEMENT_SERIAL(CFOCornerLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPBreakCenterLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPCurvedLinkShape, CFOPBreakCenterLinkShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* CreateCornerLinkShape() { return new CFOCornerLinkShape; }
CFODrawShape* CreateBreakCenterLinkShape() { return new CFOPBreakCenterLinkShape; }
CFODrawShape* CreateCurvedLinkShape() { return new CFOPCurvedLinkShape; }

// The first format without the extra int: a record of format 18 still carries it, one of format 19
// does not.
constexpr int kCornerFormatNoObsolete = 19;

// The point moved by the length along axis direction d (0 right, 1 down, 2 left, 3 up);
// the fallback for no direction. The length is a stored property: the sum stays in range.
POINT CnStep(const POINT& p, int d, int nLength, const POINT& ptNone)
{
    // y grows downwards here, so direction 1 adds to y and 3 subtracts. From (90, 60), direction 3
    // and length 20 give (90, 40).
    switch (d) {
    case 0: return POINT{FOAddClamped(p.x, nLength), p.y};
    case 1: return POINT{p.x, FOAddClamped(p.y, nLength)};
    case 2: return POINT{FOSubClamped(p.x, nLength), p.y};
    case 3: return POINT{p.x, FOSubClamped(p.y, nLength)};
    default: return ptNone;
    }
}

void CnSetAlpha(int nValue)
{
    // The cast keeps the low eight bits: 255 passes unchanged, 256 would become 0.
    const BYTE nAlpha = static_cast<BYTE>(nValue);
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
}

}  // namespace

void FORegisterCornerLinkShapes()
{
    FORegisterShapeCreator(CFOCornerLinkShape::kTypeId, &CreateCornerLinkShape);
    FORegisterShapeCreator(CFOPBreakCenterLinkShape::kTypeId, &CreateBreakCenterLinkShape);
    FORegisterShapeCreator(CFOPCurvedLinkShape::kTypeId, &CreateCurvedLinkShape);
}

// --- Corner link

CFOCornerLinkShape::CFOCornerLinkShape()
{
    SetShapeType(kTypeId);
    SetPointEditing(FALSE);
    m_bCustomValuesInit = 0;
}

CFOCornerLinkShape::CFOCornerLinkShape(const CFOCornerLinkShape& other) : CFOLinkShape()
{
    SetShapeType(kTypeId);
    CFOLinkShape::operator=(other);
    // Set again after the assignment, so that point editing is off whatever state the assignment
    // brought over.
    SetPointEditing(FALSE);
}

CFODrawShape* CFOCornerLinkShape::Copy() const { return new CFOCornerLinkShape(*this); }

void CFOCornerLinkShape::Serialize(CArchive& ar)
{
    CFOLinkShape::Serialize(ar);
    // The old int is read although its value is dropped; otherwise whatever follows in the archive
    // would be read from the wrong place.
    if (!ar.IsStoring() && GetStoredFormat() < kCornerFormatNoObsolete) {
        LONG nObsolete = 0;
        ar >> nObsolete;
    }
}

void CFOCornerLinkShape::InitCustomValues()
{
    CFOLinkShape::InitCustomValues();
    FOPPropertyValue v;
    v.SetInt(kDefaultCornerSize);
    m_customValues.push_back(FOPCustomValue{P_ID_CORNER_LINK_CORNER_SIZE, v});
}

int CFOCornerLinkShape::GetCornerSize()
{
    int n = kDefaultCornerSize;
    // A failed read may leave anything in n, so the default is put back.
    if (!GetPropInt(n, P_ID_CORNER_LINK_CORNER_SIZE))
        n = kDefaultCornerSize;
    return n;
}

// Brings a route to its two ends and two inner points, then puts each inner point nCorner away
// from its end. With size 20 the route (0, 0), (90, 0), (90, 60) first becomes (0, 0), (60, 0),
// (90, 20), (90, 60). The first leg points right and the last one, seen from the end, up, which
// gives (0, 0), (20, 0), (90, 40), (90, 60). Four points go straight to the second step; eight or
// more keep their count, but their end legs are still set.
void CFOCornerLinkShape::ShapeCornerRoute(std::vector<POINT>& pts, int nCorner)
{
    const std::vector<POINT> in = pts;
    switch (in.size()) {
    case 2: {
        POINT c1, c2;
        FOMakeBezierControlPoints(in[0], in[1], c1, c2);
        pts = {in[0], c1, c2, in[1]};
        break;
    }
    case 3: {
        // Reckoned wide: the steps of a route across the whole range overflow an int, the
        // points they lead to lie between the ends.
        const auto part = [](LONG from, LONG to, long long nTimes) {
            return static_cast<LONG>(from + nTimes * (static_cast<long long>(to) - from) / 3);
        };
        const POINT a = in[0], m = in[1], b = in[2];
        pts = {a, POINT{part(a.x, m.x, 2), part(a.y, m.y, 2)}, POINT{part(m.x, b.x, 1), part(m.y, b.y, 1)}, b};
        break;
    }
    // Longer routes keep their first two and last two points; the one to three points between are
    // dropped.
    case 5: pts = {in[0], in[1], in[3], in[4]}; break;
    case 6: pts = {in[0], in[1], in[4], in[5]}; break;
    case 7: pts = {in[0], in[1], in[5], in[6]}; break;
    default: break;
    }
    // With two points or fewer, the indexes 1 and n - 2 would name the ends themselves or lie
    // outside the list.
    const std::size_t n = pts.size();
    if (n <= 2)
        return;
    // A leg off both axes stays.
    pts[1] = CnStep(pts[0], FOGetAxisDirection(pts[0], pts[1]), nCorner, pts[1]);
    pts[n - 2] = CnStep(pts[n - 1], FOGetAxisDirection(pts[n - 1], pts[n - 2]), nCorner, pts[n - 2]);
}

BOOL CFOCornerLinkShape::RerouteEnds()
{
    if (!GetAutoLayoutState())
        return CFOLinkShape::RerouteEnds();
    const BOOL bResult = ComputeRoute();
    // The copy goes by m_nPointCount, not by the size of m_points.
    std::vector<POINT> pts(m_points.begin(), m_points.begin() + m_nPointCount);
    ShapeCornerRoute(pts, GetCornerSize());
    // Shaping can lengthen a route, from three points to four, so the count is set before SetPoint
    // writes to the new index.
    SetPointCount(static_cast<int>(pts.size()));
    for (std::size_t i = 0; i < pts.size(); ++i)
        SetPoint(static_cast<int>(i), CPoint(pts[i]));
    BakeMatrix();
    // The result is that of the routing; the shaping does not change it.
    return bResult;
}

BOOL CFOCornerLinkShape::AttachEndsToPorts(const int* pnDragged)
{
    if (!GetAutoLayoutState())
        return CFOLinkShape::AttachEndsToPorts(pnDragged);
    // The same steps as in RerouteEnds, but the shaped route goes back to the tracking points
    // instead of the path.
    const BOOL bResult = ComputeRouteFromPorts(pnDragged);
    std::vector<POINT> pts(m_trackPoints.begin(), m_trackPoints.begin() + m_nTrackPointCount);
    ShapeCornerRoute(pts, GetCornerSize());
    SetTrackPoints(pts.data(), static_cast<int>(pts.size()));
    return bResult;
}

// --- Break-centre link

CFOPBreakCenterLinkShape::CFOPBreakCenterLinkShape() { SetShapeType(kTypeId); }

CFOPBreakCenterLinkShape::CFOPBreakCenterLinkShape(const CFOPBreakCenterLinkShape& other) : CFOLinkShape()
{
    SetShapeType(kTypeId);
    CFOLinkShape::operator=(other);
}

CFODrawShape* CFOPBreakCenterLinkShape::Copy() const { return new CFOPBreakCenterLinkShape(*this); }

void CFOPBreakCenterLinkShape::Serialize(CArchive& ar) { CFOLinkShape::Serialize(ar); }

void CFOPBreakCenterLinkShape::AddSegmentHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    // n points give n - 1 handles, and a single point gives none. The segment from (0, 0) to (10,
    // 0) gets its handle at (5, 0).
    for (int i = 0; i + 1 < m_nPointCount; ++i) {
        const POINT& a = m_points[static_cast<std::size_t>(i)];
        const POINT& b = m_points[static_cast<std::size_t>(i) + 1];
        pList->AddHandle(new CFOShapeHandle(CPoint(FORound((a.x + b.x) * 0.5), FORound((a.y + b.y) * 0.5)), 9));
    }
}

BOOL CFOPBreakCenterLinkShape::IsHorizontalSegment(int nIndex)
{
    if (nIndex < 0 || nIndex + 1 >= m_nPointCount)
        return FALSE;
    // Only x is compared: a slanted segment counts as horizontal too, one of length zero does not.
    return m_points[static_cast<std::size_t>(nIndex)].x != m_points[static_cast<std::size_t>(nIndex) + 1].x;
}

// --- Curved link

CFOPCurvedLinkShape::CFOPCurvedLinkShape()
{
    SetShapeType(kTypeId);
    SetPropBool(P_ID_LINK_WITH_BRIDGE, FALSE);
}

CFOPCurvedLinkShape::CFOPCurvedLinkShape(const CFOPCurvedLinkShape& other) : CFOPBreakCenterLinkShape()
{
    SetShapeType(kTypeId);
    SetPropBool(P_ID_LINK_WITH_BRIDGE, FALSE);
    CFOLinkShape::operator=(other);
}

CFODrawShape* CFOPCurvedLinkShape::Copy() const { return new CFOPCurvedLinkShape(*this); }

BOOL CFOPCurvedLinkShape::ReattachEnds()
{
    // -1 is no point's index, so no end is named as dragged.
    const int nNone = -1;
    return AttachEndsToPorts(&nNone);
}

// Each bend is rounded between a point one third of a segment before it and one a third after it,
// with the bend itself as a control point. For (0, 0), (30, 0), (30, 60) the straight start ends
// at (20, 0), and the chain is (20, 0) twice, (30, 0), (30, 20), (30, 40), then (30, 60) twice: a
// curve round the bend and a straight last piece.
std::vector<POINT> CFOPCurvedLinkShape::BuildCurveChain(const POINT* p, int n, POINT& ptStraight)
{
    std::vector<POINT> chain;
    if (n <= 2)
        return chain;
    const auto third = [](const POINT& near, const POINT& far) {
        // A third of the way, reckoned wide: always inside the range of its ends.
        return POINT{LONG((far.x + 2LL * near.x) / 3), LONG((far.y + 2LL * near.y) / 3)};
    };
    const POINT a = third(p[1], p[0]);
    ptStraight = a;
    chain = {a, a, p[1]};
    for (int i = 2; i < n; ++i) {
        chain.push_back(third(p[i - 1], p[i]));
        chain.push_back(third(p[i], p[i - 1]));
        chain.push_back(p[i]);
    }
    // The end is repeated to complete the last piece. A Bezier chain holds one start and three
    // points for each piece, here 1 + 3(n - 1).
    chain.push_back(p[n - 1]);
    return chain;
}

void CFOPCurvedLinkShape::DrawCurve(CDC* pDC, const POINT* p, int n)
{
    if (n < 2)
        return;
    // Two points have no bend and would give an empty chain.
    if (n == 2) {
        FOGetVisualProxy()->DrawLine(pDC, p[0], p[1]);
        return;
    }
    POINT a{};
    const std::vector<POINT> chain = BuildCurveChain(p, n, a);
    FOGetVisualProxy()->DrawLine(pDC, p[0], a);
    // Once: a second stroke over a transparent line would darken it.
    FOGetVisualProxy()->DrawPolyBezier(pDC, chain.data(), static_cast<int>(chain.size()));
}

void CFOPCurvedLinkShape::DrawCurvedBody(CDC* pDC)
{
    const int n = m_nPointCount;
    if (!pDC || n < 1)
        return;
    // n, not the size of this list, goes to DrawCurve, so the list must hold at least n points.
    std::vector<POINT> line = GetShortenedPoints();
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CnSetAlpha(GetPropTransparentValue());
    DrawCurve(pDC, line.data(), n);
    pDC->SetBkMode(nOldMode);
    DrawLinkArrows(pDC);
    DrawLinkLabel(pDC);
}

void CFOPCurvedLinkShape::OnDrawFlat(CDC* pDC) { DrawCurvedBody(pDC); }

void CFOPCurvedLinkShape::OnDraw3d(CDC* pDC) { DrawCurvedBody(pDC); }

void CFOPCurvedLinkShape::OnDrawShadow(CDC* pDC)
{
    const int n = m_nPointCount;
    if (!pDC || n < 1)
        return;
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    // The shadow follows the full path, not the shortened one that the body draws.
    std::vector<POINT> shadow(m_points.begin(), m_points.begin() + n);
    for (POINT& p : shadow) {
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CnSetAlpha(GetPropTransparentValue());
    DrawCurve(pDC, shadow.data(), n);
    pDC->SetBkMode(nOldMode);
    const auto fill = [&](CFOBaseEndObject* pArrow, const POINT& tip, const POINT& base) {
        if (!pArrow)
            return;
        pArrow->SetDirectionPointsXY(tip.x, tip.y, base.x, base.y);
        pArrow->FillOutline(pDC);
    };
    // Each arrow takes its direction from the end point and its neighbour, so one point alone
    // cannot aim it.
    if (n > 1) {
        fill(GetStartArrow(), shadow[0], shadow[1]);
        fill(GetEndArrow(), shadow[static_cast<std::size_t>(n) - 1], shadow[static_cast<std::size_t>(n) - 2]);
    }
}

void CFOPCurvedLinkShape::DrawHighlight(CDC* pDC)
{
    const int n = m_nPointCount;
    if (!pDC || n < 1)
        return;
    CPen* pOld = pDC->SelectObject(GetSharedHighlightPen());
    std::vector<POINT> line(m_points.begin(), m_points.begin() + n);
    DrawCurve(pDC, line.data(), n);
    // The highlight pen is shared, so it is deselected here and not deleted.
    pDC->SelectObject(pOld);
}
