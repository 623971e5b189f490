/*
 * Draws links between two points as shapes instead of plain lines: an S curve, a wedge, block
 * arrows, a lightning bolt and a curved horn. The shared body takes the first and last point,
 * builds a six-point frame around them where needed, and asks the virtual GetFigure for an outline
 * that filling, shadow, tracking, area and polygon export all use. The S curve and the horn
 * compute Bezier points and draw themselves. Methods with a track variant read the track points in
 * place of the placed ones. Building the area also updates the position rectangle, resets the
 * track points and attaches the ends to ports.
 */
#include "links/fobandlinkshape.h"

#include "archive.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "geometry/fomatrix.h"
#include "geometry/fopsimplepolygon.h"
#include "support/foglobals.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <climits>
#include <cmath>

IMPLEMENT_SERIAL(CFOPNewSimpleLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPNewLinearLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPNewSingleArrowLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPNewReverseSingleArrowLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPNewDoubleArrowLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPCommLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPNewCurveLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)

namespace {

// The S curve's arrows turned along its end tangents, then drawn by `draw` (Draw, FillOutline or
// DrawOutline).
template <class DrawEnd>
void BandCurveArrows(CFOBaseEndObject* pStart, CFOBaseEndObject* pEnd, const POINT* b, DrawEnd draw)
{
    // The direction runs from the end point to its neighbouring control point, which is the
    // curve's tangent there. It has to be set before drawing, since the same arrow objects are
    // used with placed, shifted and tracked points.
    if (pStart) {
        pStart->SetDirectionPointsXY(b[0].x, b[0].y, b[1].x, b[1].y);
        draw(pStart);
    }
    if (pEnd) {
        pEnd->SetDirectionPointsXY(b[3].x, b[3].y, b[2].x, b[2].y);
        draw(pEnd);
    }
}

CFODrawShape* CreateBandSimpleLink() { return new CFOPNewSimpleLinkShape; }
CFODrawShape* CreateBandLinearLink() { return new CFOPNewLinearLinkShape; }
CFODrawShape* CreateBandSingleArrowLink() { return new CFOPNewSingleArrowLinkShape; }
CFODrawShape* CreateBandReverseArrowLink() { return new CFOPNewReverseSingleArrowLinkShape; }
CFODrawShape* CreateBandDoubleArrowLink() { return new CFOPNewDoubleArrowLinkShape; }
CFODrawShape* CreateBandCommLink() { return new CFOPCommLinkShape; }
CFODrawShape* CreateBandCurveLink() { return new CFOPNewCurveLinkShape; }

// Red and green occupy the two low bytes of a COLORREF, so this is yellow.
constexpr COLORREF kBandFillColor = 0x00FFFF;

// A -> B (d): the point of the line A-B at distance d from A, toward B on all but tiny links.
POINT BandAlongSide(const POINT& a, const POINT& b, int d, int nLimit)
{
    // Callers pass the link's truncated length as nLimit.
    POINT out = a;
    FOIntersectLineCircle(out, a.x, a.y, b.x, b.y, d, nLimit);
    return out;
}

// a + d without overflow: the sum held in the int range.
int BandAdd(int a, long long d)
{
    // The sum is formed in 64 bits and then clamped, so INT_MAX plus 60 stays INT_MAX.
    const long long v = static_cast<long long>(a) + d;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

POINT BandMid(const POINT& p, const POINT& q) { return POINT{FOMidClamped(p.x, q.x), FOMidClamped(p.y, q.y)}; }

int BandTruncDistance(const POINT& a, const POINT& b) { return FOTruncate(FODistance(a.x, a.y, b.x, b.y)); }

void BandSetAlpha(int nValue)
{
    const BYTE nAlpha = static_cast<BYTE>(nValue);
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
}

void BandPointList(FOPPointList& list, const std::vector<POINT>& pts)
{
    list.RemoveAll();
    for (const POINT& p : pts)
        list.Add(CPoint(p));
}

CRect BandBounds(const POINT* pPoints, int nCount)
{
    RECT rc;
    FOGetPointsBoundRect(rc, pPoints, nCount);
    CRect r(rc);
    r.NormalizeRect();
    return r;
}

}  // namespace

void FORegisterBandLinkShapes()
{
    FORegisterShapeCreator(CFOPNewSimpleLinkShape::kTypeId, &CreateBandSimpleLink);
    FORegisterShapeCreator(CFOPNewLinearLinkShape::kTypeId, &CreateBandLinearLink);
    FORegisterShapeCreator(CFOPNewSingleArrowLinkShape::kTypeId, &CreateBandSingleArrowLink);
    FORegisterShapeCreator(CFOPNewReverseSingleArrowLinkShape::kTypeId, &CreateBandReverseArrowLink);
    FORegisterShapeCreator(CFOPNewDoubleArrowLinkShape::kTypeId, &CreateBandDoubleArrowLink);
    FORegisterShapeCreator(CFOPCommLinkShape::kTypeId, &CreateBandCommLink);
    FORegisterShapeCreator(CFOPNewCurveLinkShape::kTypeId, &CreateBandCurveLink);
}

// --- Geometry

POINT FOPointAlongLine(const POINT& a, const POINT& b, double d)
{
    // The result lies beside b, at a right angle to the line, and not on the line itself. For a =
    // (0,0), b = (100,0) and d = 10 the angle is pi, and the point is (100,10). Swapping a and b
    // gives a point beside the other end, on the opposite side of the line.
    const double t = std::atan2(static_cast<double>(a.y) - b.y, static_cast<double>(a.x) - b.x);
    return POINT{FORound(b.x + d * std::sin(t)), FORound(b.y - d * std::cos(t))};
}

void FOMakeBandFrame(const POINT& s, const POINT& e, double h, POINT* pFrame)
{
    pFrame[0] = s;
    pFrame[1] = e;
    pFrame[2] = FOPointAlongLine(s, e, h);
    // Measured in the reverse direction, this point falls on the other side from pFrame[2] and has
    // to be mirrored. For s = (0,0), e = (100,0) and h = 10, pFrame[2] is (100,10), while this
    // starts as (0,-10) and becomes (0,10).
    POINT sPlus = FOPointAlongLine(e, s, h);
    FOMirrorPoint(sPlus, s, e);
    pFrame[3] = sPlus;
    POINT ePlus = pFrame[2];
    FOMirrorPoint(ePlus, s, e);
    pFrame[4] = ePlus;
    // Indexes 2 and 3 are the corners at e and s on one side, 4 and 5 those at e and s on the
    // other. The outline builders rely on this order.
    POINT sMinus = sPlus;
    FOMirrorPoint(sMinus, s, e);
    pFrame[5] = sMinus;
}

std::vector<POINT> FOMakeBlockArrowOutline(const POINT* f, int nKind)
{
    const POINT &S = f[0], &E = f[1], &Ep = f[2], &Sp = f[3], &Em = f[4], &Sm = f[5];
    const int L = BandTruncDistance(S, E);
    const int q = FOTruncate(L * 0.25);
    const int w = BandTruncDistance(S, Sp);
    // The head is as long as the half width but takes at most a quarter of the link, so two heads
    // still fit on a short one.
    const int d = std::min(w, q);
    // The head points at S here. With S = (0,0), E = (100,0) and half width 10, d is 10: the
    // head's corners are (10,10) and (10,-10), and the shaft runs to x = 100 between y = 5 and y =
    // -5, half as wide as the head.
    if (nKind == 225) {
        const POINT A = BandAlongSide(Sp, Ep, d, L), B = BandAlongSide(Sm, Em, d, L), C = BandAlongSide(S, E, d, L);
        return {S, A, BandMid(A, C), BandMid(E, Ep), BandMid(E, Em), BandMid(C, B), B};
    }
    const POINT A = BandAlongSide(Ep, Sp, d, L), B = BandAlongSide(Em, Sm, d, L), C = BandAlongSide(E, S, d, L);
    // The same arrow mirrored, with its head at E.
    if (nKind == 226)
        return {E, A, BandMid(A, C), BandMid(S, Sp), BandMid(S, Sm), BandMid(C, B), B};
    // Any other kind gets a head at both ends, which makes ten points instead of seven.
    const POINT D = BandAlongSide(Sp, Ep, d, L), F = BandAlongSide(Sm, Em, d, L), G = BandAlongSide(S, E, d, L);
    return {E, A, BandMid(A, C), BandMid(G, D), D, S, F, BandMid(G, F), BandMid(C, B), B};
}

std::vector<POINT> FOMakeBoltOutline(const POINT* f)
{
    const POINT &S = f[0], &E = f[1], &Ep = f[2], &Sp = f[3], &Em = f[4], &Sm = f[5];
    const int L = BandTruncDistance(S, E);
    const int q = FOTruncate(L * 0.25);
    const int w = BandTruncDistance(S, Sp);
    const int m = std::min(w, q);
    // Half the length less m. With length 100 and half width 10, k is 50 - 10 = 40, which puts X1
    // at (60,10) and X2 at (40,-10) on a link from (0,0) to (100,0).
    const int k = -m - FOTruncate(-0.5 * L);
    const POINT X1 = BandAlongSide(Ep, Sp, k, L), X2 = BandAlongSide(Sm, Em, k, L);
    const POINT Mp = BandMid(Ep, Sp), Mm = BandMid(Em, Sm);
    // Halving twice places the inner corner a quarter of the way from the side's middle toward X1
    // or X2. The two corners overlap across the centre line and give the bolt its jag.
    const POINT P2 = BandMid(BandMid(X1, Mm), Mm), P5 = BandMid(BandMid(X2, Mp), Mp);
    return {S, X1, P2, E, X2, P5};
}

// --- The shared body

CFOPBandLinkBody::CFOPBandLinkBody(int nTypeId, int nHalfWidth) : m_nBandWidth(nHalfWidth)
{
    SetShapeType(nTypeId);
    SetPointEditing(FALSE);
    DeleteTrackPen();
    SetPropInt(P_ID_LINE_WIDTH, 2);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, kBandFillColor);
    SetPropBool(P_ID_LINK_WITH_BRIDGE, FALSE);
}

CFOPBandLinkBody::CFOPBandLinkBody(const CFOPBandLinkBody& other) : CFOLinkShape(), m_nBandWidth(other.m_nBandWidth)
{
    *this = other;
    // Repeated after the assignment, which copies the base state of the source.
    SetPointEditing(FALSE);
    // After the assignment: a copy never carries bridges.
    SetPropBool(P_ID_LINK_WITH_BRIDGE, FALSE);
}

CFOPBandLinkBody& CFOPBandLinkBody::operator=(const CFOPBandLinkBody& other)
{
    if (this == &other)
        return *this;
    CFOLinkShape::operator=(other);
    m_nBandWidth = other.m_nBandWidth;
    return *this;
}

void CFOPBandLinkBody::GetBandFrame(CPoint& ptPlus, POINT* pFrame)
{
    // The half width comes from a virtual call, which lets the bolt derive it from its handle
    // instead of the stored width.
    FOMakeBandFrame(GetPoint(0), GetPoint(1), GetFrameHalfWidth(FALSE), pFrame);
    ptPlus = pFrame[2];
}

void CFOPBandLinkBody::GetTrackBandFrame(POINT* pFrame)
{
    // With no track points the frame collapses onto the origin, and with one it collapses onto
    // that point.
    const POINT s = m_nTrackPointCount > 0 ? m_trackPoints[0] : POINT{0, 0};
    const POINT e = m_nTrackPointCount > 1 ? m_trackPoints[1] : s;
    FOMakeBandFrame(s, e, GetFrameHalfWidth(TRUE), pFrame);
}

void CFOPBandLinkBody::Serialize(CArchive& ar)
{
    CFOLinkShape::Serialize(ar);
    if (ar.IsStoring()) {
        // Follows the link record; loading must read it in the same place.
        ar << static_cast<LONG>(m_nBandWidth);
    } else {
        LONG n = 0;
        ar >> n;
        m_nBandWidth = n;
    }
}

void CFOPBandLinkBody::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(2);
    // The corners are used as they come, so a rectangle that is not normalized gives a link
    // running left or up.
    SetPoint(0, CPoint(rect.left, rect.top));
    SetPoint(1, CPoint(rect.right, rect.bottom));
    CRect rc;
    GetCurrentPointsRect(rc);
    // Calls the grandparent's Create directly, with the bounds of the frame rather than the
    // rectangle passed in. The points therefore have to be set first.
    CFODrawShape::Create(rc, strCaption);
    RecalcRoute();
    UpdateBounds();
}

BOOL CFOPBandLinkBody::SetPointsAndPorts(const POINT* pPoints, int nCount, CFODrawShape* pStart, CFODrawShape* pEnd)
{
    if (nCount < 1 || !pPoints)
        return FALSE;
    // Inner points are dropped: of five points, the first and the fifth remain. A single point
    // becomes both ends.
    const POINT two[2] = {pPoints[0], pPoints[nCount - 1]};
    const BOOL bResult = CFOLinkShape::SetPointsAndPorts(two, 2, pStart, pEnd);
    // Called after the base has stored the points, because an override may compute from them, as
    // the bolt does for its handle.
    OnPlaced();
    return bResult;
}

void CFOPBandLinkBody::SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd)
{
    SetPointsAndPorts(points.GetData(), static_cast<int>(points.GetSize()), pStart, pEnd);
}

void CFOPBandLinkBody::GetCurrentPointsRect(CRect& rect)
{
    POINT frame[6];
    CPoint ptPlus;
    GetBandFrame(ptPlus, frame);
    // Bounds the whole frame, which can be larger than the figure drawn inside it.
    rect = BandBounds(frame, 6);
}

void CFOPBandLinkBody::GetTrackBoundRect(CRect& rect)
{
    POINT frame[6];
    GetTrackBandFrame(frame);
    rect = BandBounds(frame, 6);
}

// An empty figure means that there is no outline to draw, and the drawing methods of this class
// test for it.
std::vector<POINT> CFOPBandLinkBody::GetFigure(BOOL) { return {}; }

void CFOPBandLinkBody::DrawBandCaption(CDC* pDC, BOOL bBox, BOOL bRotated)
{
    const CPoint ptMid = FOMidPoint(GetPoint(0), GetPoint(1));
    // The box turns about the label centre, as the caption does: the band links never place
    // their second anchor, so a box turned about it would stand away from its text.
    DrawLinkLabelAt(pDC, ptMid, bBox, bRotated ? GetRotateAngle() : 0, ptMid);
}

void CFOPBandLinkBody::DrawFigure(CDC* pDC, BOOL bBox)
{
    // Both ends are read to build the figure, so a link with fewer than two points is not drawn.
    if (!pDC || m_nPointCount < 2)
        return;
    const std::vector<POINT> figure = GetFigure(FALSE);
    if (!figure.empty())
        FillPolygon(pDC, figure.data(), static_cast<int>(figure.size()), GetBkColor(), GetPatternColor(),
                    GetBrushType());
    // Comes after the fill so that the text lies on top of the figure.
    DrawBandCaption(pDC, bBox, FALSE);
}

void CFOPBandLinkBody::DrawFigureShadow(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    const std::vector<POINT> figure = GetFigure(FALSE);
    if (!figure.empty())
        DrawShadowPolygon(pDC, figure.data(), static_cast<int>(figure.size()));
}

void CFOPBandLinkBody::DrawFigureTracking(CDC* pDC)
{
    // The track count is what matters here, because the figure is built from the track points.
    if (!pDC || m_nTrackPointCount < 2)
        return;
    const std::vector<POINT> figure = GetFigure(TRUE);
    if (!figure.empty())
        FOGetVisualProxy()->DrawPolygonOutline(pDC, figure.data(), static_cast<int>(figure.size()));
}

void CFOPBandLinkBody::DrawFigureTrackOutline(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    FOPPointList list;
    BandPointList(list, GetFigure(FALSE));
    if (list.GetSize() == 0)
        return;
    // Converts the local list in place; the link's own points stay in logical units.
    pDC->LPtoDP(list.GetData(), static_cast<int>(list.GetSize()));
    if (GetTrackStyle())
        DrawTrackCurve(pDC, list, FALSE, TRUE);
    else
        DrawTrackCurveSingle(pDC, list, FALSE, TRUE);
}

void CFOPBandLinkBody::BuildFigureArea(CFOArea* pArea)
{
    if (pArea) {
        pArea->Clear();
        if (m_nPointCount > 1) {
            const std::vector<POINT> figure = GetFigure(FALSE);
            pArea->SetPolygon(figure.data(), static_cast<int>(figure.size()));
            // The bounds are widened for the label in a separate rectangle, which becomes the
            // link's position. The area itself keeps the bare figure.
            CRect rc = pArea->GetBoundRect();
            ExpandForLabel(rc);
            m_rcPosition = rc;
            SetRectDirty();
        }
    }
    // From here on the steps run even when pArea is null or the link has too few points.
    ResetTrackPoints();
    const int nBoth = -1;
    AttachEndsToPorts(&nBoth);
}

void CFOPBandLinkBody::GetFigureOutline(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    const std::vector<POINT> figure = GetFigure(FALSE);
    // An empty figure is still inserted, as a polygon of no points with a null pointer.
    polygons.Insert(FOPSimplePolygon(figure.empty() ? nullptr : figure.data(), nullptr,
                                     static_cast<LONG>(figure.size()), TRUE),
                    0xFFFF);
}

// --- The S curve

CFOPNewSimpleLinkShape::CFOPNewSimpleLinkShape() : CFOPBandLinkBody(kTypeId, 4) {}

CFOPNewSimpleLinkShape::CFOPNewSimpleLinkShape(const CFOPNewSimpleLinkShape& other) : CFOPBandLinkBody(other) {}

CFODrawShape* CFOPNewSimpleLinkShape::Copy() const { return new CFOPNewSimpleLinkShape(*this); }

// Reads the placed points even while tracking, so the bend keeps its side until the new ends are
// stored. A vertical link counts as leftward.
BOOL CFOPBandLinkBody::IsLeftward() { return GetPoint(0).x >= GetPoint(1).x; }

void CFOPNewSimpleLinkShape::GetCurvePoints(BOOL bTrack, POINT* b)
{
    POINT s = GetPoint(0), e = GetPoint(1);
    if (bTrack && m_nTrackPointCount > 1) {
        s = m_trackPoints[0];
        e = m_trackPoints[1];
    }
    const long long h = m_nBandWidth;
    const BOOL bLeft = IsLeftward();
    // For s = (0,0), e = (200,100) and width 4 the points are (0,4), (60,4), (144,104) and
    // (200,104). Leftward, from (200,0) to (0,100), they are (200,4), (140,4), (56,104) and
    // (-1,104).
    b[0] = POINT{s.x, BandAdd(s.y, h)};
    b[1] = POINT{BandAdd(s.x, bLeft ? -60 : 60), BandAdd(s.y, h)};
    b[2] = POINT{BandAdd(e.x, bLeft ? 56 : -56), BandAdd(e.y, h)};
    b[3] = POINT{bLeft ? BandAdd(e.x, -1) : e.x, BandAdd(e.y, h)};
}

void CFOPNewSimpleLinkShape::DrawCurveBody(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    POINT b[4];
    GetCurvePoints(FALSE, b);
    // The stroke gets its own copy, whose ends are moved inward by the arrow lengths. The arrows
    // are still placed from b, so their tips stay on the true ends of the curve.
    POINT line[4] = {b[0], b[1], b[2], b[3]};
    CFOBaseEndObject* pStart = GetStartArrow();
    CFOBaseEndObject* pEnd = GetEndArrow();
    if (pStart) {
        CPoint p(line[0]);
        MovePointTowards(p, CPoint(b[1]), &pStart->m_nLength);
        line[0] = p;
    }
    if (pEnd) {
        CPoint p(line[3]);
        PullPointTowards(p, CPoint(b[2]), &pEnd->m_nLength);
        line[3] = p;
    }
    BandSetAlpha(GetPropTransparentValue());
    FOGetVisualProxy()->DrawPolyBezier(pDC, line, 4);
    BandCurveArrows(pStart, pEnd, b, [pDC](CFOBaseEndObject* p) { p->Draw(pDC); });
    DrawBandCaption(pDC, TRUE, TRUE);
}

void CFOPNewSimpleLinkShape::OnDrawFlat(CDC* pDC) { DrawCurveBody(pDC); }

void CFOPNewSimpleLinkShape::OnDraw3d(CDC* pDC) { DrawCurveBody(pDC); }

void CFOPNewSimpleLinkShape::OnDrawShadow(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    POINT b[4];
    GetCurvePoints(FALSE, b);
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    for (POINT& p : b) {
        // The arrows are turned from these shifted points too, so they move with the shadow. The
        // sums are clamped at the ends of the int range.
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
    BandSetAlpha(GetPropTransparentValue());
    FOGetVisualProxy()->DrawPolyBezier(pDC, b, 4);
    BandCurveArrows(GetStartArrow(), GetEndArrow(), b, [pDC](CFOBaseEndObject* p) { p->FillOutline(pDC); });
}

void CFOPNewSimpleLinkShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC || m_nTrackPointCount < 2)
        return;
    POINT b[4];
    GetCurvePoints(TRUE, b);
    pDC->PolyBezier(b, 4);
    BandCurveArrows(GetStartArrow(), GetEndArrow(), b, [pDC](CFOBaseEndObject* p) { p->DrawOutline(pDC); });
}

void CFOPNewSimpleLinkShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    POINT b[4];
    GetCurvePoints(FALSE, b);
    FOPPointList list;
    BandPointList(list, std::vector<POINT>(b, b + 4));
    pDC->LPtoDP(list.GetData(), 4);
    // The last two flags follow the kind of shape: TRUE, FALSE for this open Bezier, FALSE, TRUE
    // for the closed polygon figures and TRUE, TRUE for the closed horn.
    if (GetTrackStyle())
        DrawTrackCurve(pDC, list, TRUE, FALSE);
    else
        DrawTrackCurveSingle(pDC, list, TRUE, FALSE);
}

void CFOPNewSimpleLinkShape::BuildOutlineArea(CFOArea* pArea)
{
    if (pArea) {
        pArea->Clear();
        if (m_nPointCount > 1) {
            POINT b[4];
            GetCurvePoints(FALSE, b);
            pArea->SetPoints(b, 4, CFOArea::kOpenBezier);
            const auto append = [&](CFOBaseEndObject* pArrow, const POINT& tip, const POINT& base) {
                if (!pArrow)
                    return;
                // The arrow must be turned before its outline is taken. The outline is collected
                // in a scratch area and then joined to the curve's area.
                pArrow->SetDirectionPointsXY(tip.x, tip.y, base.x, base.y);
                CFOArea scratch;
                pArrow->AppendOutline(&scratch);
                pArea->Append(scratch);
            };
            append(GetStartArrow(), b[0], b[1]);
            append(GetEndArrow(), b[3], b[2]);
            // Taken after both arrows have been added, so that the position rectangle covers them
            // as well.
            CRect rc = pArea->GetBoundRect();
            ExpandForLabel(rc);
            m_rcPosition = rc;
            SetRectDirty();
        }
    }
    ResetTrackPoints();
    const int nBoth = -1;
    AttachEndsToPorts(&nBoth);
}

void CFOPNewSimpleLinkShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    POINT b[4];
    GetCurvePoints(FALSE, b);
    // One flag for each point; the two 2s fall on the control points b[1] and b[2].
    const BYTE flags[4] = {1, 2, 2, 0};
    polygons.Insert(FOPSimplePolygon(b, flags, 4, FALSE), 0xFFFF);
}

// --- The wedge

CFOPNewLinearLinkShape::CFOPNewLinearLinkShape() : CFOPBandLinkBody(kTypeId, 18) {}

CFOPNewLinearLinkShape::CFOPNewLinearLinkShape(const CFOPNewLinearLinkShape& other) : CFOPBandLinkBody(other) {}

CFODrawShape* CFOPNewLinearLinkShape::Copy() const { return new CFOPNewLinearLinkShape(*this); }

std::vector<POINT> CFOPNewLinearLinkShape::GetFigure(BOOL bTrack)
{
    POINT s = GetPoint(0), e = GetPoint(1);
    if (bTrack && m_nTrackPointCount > 1) {
        s = m_trackPoints[0];
        e = m_trackPoints[1];
    }
    const long long h = m_nBandWidth;
    // The base is vertical whatever the link's direction, and the tip is e. For s = (0,0) and
    // width 18 the base runs from (0,37) to (0,-1).
    return {POINT{s.x, BandAdd(s.y, 2 * h + 1)}, e, POINT{s.x, BandAdd(s.y, -1)}};
}

void CFOPNewLinearLinkShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC || m_nTrackPointCount < 2)
        return;
    const std::vector<POINT> w = GetFigure(TRUE);
    // The wedge has exactly three points, which the fixed count relies on.
    pDC->Polygon(w.data(), 3);
}

// --- Block arrows

std::vector<POINT> CFOPBlockArrowLinkBody::GetFigure(BOOL bTrack)
{
    POINT frame[6];
    if (bTrack) {
        GetTrackBandFrame(frame);
    } else {
        CPoint ptPlus;
        GetBandFrame(ptPlus, frame);
    }
    // The shape type picks the outline, so the type set in the constructor decides where the heads
    // are.
    return FOMakeBlockArrowOutline(frame, GetShapeType());
}

// --- Lightning bolt

CFOPCommLinkShape::CFOPCommLinkShape() : CFOPBandLinkBody(kTypeId, 0) {}

CFOPCommLinkShape::CFOPCommLinkShape(const CFOPCommLinkShape& other) : CFOPBandLinkBody(other) {}

CFODrawShape* CFOPCommLinkShape::Copy() const { return new CFOPCommLinkShape(*this); }

double CFOPCommLinkShape::GetFrameHalfWidth(BOOL bTrack)
{
    POINT s = GetPoint(0), e = GetPoint(1);
    // The first anchor has three slots: 0 holds the placed position, 1 the unmapped one that is
    // stored, and 2 the one read while tracking.
    POINT handle = m_anchors[kAnchorFirst][0];
    if (bTrack) {
        s = m_nTrackPointCount > 0 ? m_trackPoints[0] : s;
        e = m_nTrackPointCount > 1 ? m_trackPoints[1] : e;
        handle = m_anchors[kAnchorFirst][2];
    }
    const POINT m = FOMidPoint(s, e);
    // The handle's distance from the middle is the half width: with ends (0,0) and (100,0), a
    // handle at (50,30) gives 30.
    return FODistance(m.x, m.y, handle.x, handle.y);
}

void CFOPCommLinkShape::PlaceDefaultHandle()
{
    const POINT s = GetPoint(0), e = GetPoint(1);
    POINT handle;
    const int nDistance = 30;
    FOOffsetPerpendicular(handle, s, e, FOMidPoint(s, e), &nDistance);
    // All three slots are written together, so that drawing, storing and tracking start from the
    // same handle.
    m_anchors[kAnchorFirst][0] = handle;
    m_anchors[kAnchorFirst][1] = UnmapPoint(CPoint(handle));
    m_anchors[kAnchorFirst][2] = handle;
}

void CFOPCommLinkShape::Serialize(CArchive& ar)
{
    // Calls the link's Serialize and bypasses the band body's, so no band width is in this record.
    // The two handle coordinates take its place.
    CFOLinkShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_anchors[kAnchorFirst][1].x) << static_cast<LONG>(m_anchors[kAnchorFirst][1].y);
        return;
    }
    LONG x = 0, y = 0;
    ar >> x >> y;
    m_anchors[kAnchorFirst][1] = CPoint(x, y);
    POINT pt{x, y};
    // The stored coordinates are unmapped, and the link's matrix brings them back. This needs the
    // link record above to have been read first.
    GetOrCreateMatrix()->TransformPoint(pt);
    m_anchors[kAnchorFirst][0] = pt;
    m_anchors[kAnchorFirst][2] = pt;
}

void CFOPCommLinkShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(2);
    SetPoint(0, CPoint(rect.left, rect.top));
    SetPoint(1, CPoint(rect.right, rect.bottom));
    // Has to come before the bounds are taken, because the frame's width depends on the handle.
    PlaceDefaultHandle();
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, strCaption);
    RecalcRoute();
    UpdateBounds();
}

void CFOPCommLinkShape::OnPlaced()
{
    // New points put the handle back at its default distance, whatever its position was before.
    PlaceDefaultHandle();
    UpdateBounds();
}

void CFOPCommLinkShape::GetCurrentPointsRect(CRect& rect)
{
    CFOPBandLinkBody::GetCurrentPointsRect(rect);
    RECT rc = rect;
    // The handle itself is included, so that rounding in the frame cannot leave it outside.
    FOExtendRectToPoint(rc, m_anchors[kAnchorFirst][0]);
    rect = rc;
}

std::vector<POINT> CFOPCommLinkShape::GetFigure(BOOL bTrack)
{
    POINT frame[6];
    if (bTrack) {
        GetTrackBandFrame(frame);
    } else {
        CPoint ptPlus;
        GetBandFrame(ptPlus, frame);
    }
    return FOMakeBoltOutline(frame);
}

void CFOPCommLinkShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (pList)
        pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorFirst][0], 14));
}

void CFOPCommLinkShape::GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack)
{
    if (pnLineMode)
        *pnLineMode = 1;
    arTargets.RemoveAll();
    // A null pointer or fewer than two track points falls back to the placed ends.
    const BOOL bTrack = pbTrack && *pbTrack && m_nTrackPointCount > 1;
    const POINT s = bTrack ? m_trackPoints[0] : POINT(GetPoint(0));
    const POINT e = bTrack ? m_trackPoints[1] : POINT(GetPoint(1));
    const POINT m = FOMidPoint(s, e);
    POINT t;
    const int nDistance = 20;
    FOOffsetPerpendicular(t, s, e, m, &nDistance);
    // The first target is the link's middle and the second lies 20 units to its side: for ends
    // (0,0) and (100,0), that is (50,0) and a point 20 away from it at x = 50.
    arTargets.Add(CPoint(m));
    arTargets.Add(CPoint(t));
}

void CFOPCommLinkShape::BuildExtraArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    pArea->Clear();
    if (m_nPointCount < 2)
        return;
    const std::vector<POINT> bolt = GetFigure(FALSE);
    pArea->SetPolygon(bolt.data(), static_cast<int>(bolt.size()));
    RECT rc;
    // Joins the figure's bounds to the present position rectangle instead of replacing it, so this
    // call does not shrink that rectangle.
    FOUnionRect(rc, m_rcPosition, pArea->GetBoundRect());
    CRect r(rc);
    ExpandForLabel(r);
    m_rcPosition = r;
}

// --- Curved band

CFOPNewCurveLinkShape::CFOPNewCurveLinkShape() : CFOPBandLinkBody(kTypeId, 8) {}

CFOPNewCurveLinkShape::CFOPNewCurveLinkShape(const CFOPNewCurveLinkShape& other) : CFOPBandLinkBody(other) {}

CFODrawShape* CFOPNewCurveLinkShape::Copy() const { return new CFOPNewCurveLinkShape(*this); }

void CFOPNewCurveLinkShape::GetFigurePoints(BOOL bTrack, POINT* f)
{
    POINT s = GetPoint(0), e = GetPoint(1);
    if (bTrack && m_nTrackPointCount > 1) {
        s = m_trackPoints[0];
        e = m_trackPoints[1];
    }
    const long long w = m_nBandWidth, h = w / 2;
    const BOOL bLeft = IsLeftward();
    const int c0 = BandAdd(s.x, bLeft ? -60 : 60), c1 = BandAdd(e.x, bLeft ? 60 : -60);
    const int xb = BandAdd(s.x, bLeft ? h : -h);
    // Ten points form three Bezier pieces that meet at f[3] and f[6]. For s = (0,0), e = (200,0)
    // and width 8, the band opens from y = -1 to y = 17 at the start and narrows to a point at e.
    // The last piece bulges back to x = -4 and ends at f[9] = (-4,4), short of f[0].
    f[0] = POINT{s.x, BandAdd(s.y, -1)};
    f[1] = POINT{c0, BandAdd(s.y, -1)};
    f[2] = POINT{c1, BandAdd(e.y, -h)};
    f[3] = e;
    f[4] = POINT{c1, BandAdd(e.y, h)};
    f[5] = POINT{c0, BandAdd(s.y, 2 * w + 1)};
    f[6] = POINT{s.x, BandAdd(s.y, 2 * w + 1)};
    f[7] = POINT{xb, BandAdd(s.y, w + h)};
    f[8] = POINT{xb, BandAdd(s.y, w)};
    f[9] = POINT{xb, BandAdd(s.y, w - h)};
}

void CFOPNewCurveLinkShape::GetCurrentPointsRect(CRect& rect)
{
    // The first anchor is added to the bounds here as well, though the figure does not depend on
    // it.
    CFOPBandLinkBody::GetCurrentPointsRect(rect);
    RECT rc = rect;
    FOExtendRectToPoint(rc, m_anchors[kAnchorFirst][0]);
    rect = rc;
}

void CFOPNewCurveLinkShape::DrawHornBody(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    POINT f[kFigurePoints];
    GetFigurePoints(FALSE, f);
    // The whole figure goes through one path fill with the link's own colours; the caption
    // follows, on top of it.
    FillPath(pDC, f, kFigurePoints, GetBkColor(), GetPatternColor(), GetBrushType());
    DrawBandCaption(pDC, TRUE, TRUE);
}

void CFOPNewCurveLinkShape::OnDrawFlat(CDC* pDC) { DrawHornBody(pDC); }

void CFOPNewCurveLinkShape::OnDraw3d(CDC* pDC) { DrawHornBody(pDC); }

void CFOPNewCurveLinkShape::OnDrawShadow(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    POINT f[kFigurePoints];
    GetFigurePoints(FALSE, f);
    DrawShadowPath(pDC, f, kFigurePoints);
}

void CFOPNewCurveLinkShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC || m_nTrackPointCount < 2)
        return;
    POINT f[kFigurePoints];
    GetFigurePoints(TRUE, f);
    pDC->BeginPath();
    pDC->PolyBezier(f, kFigurePoints);
    // The curve ends at f[9], so a line back to f[0] closes the gap. MoveTo is needed first
    // because PolyBezier does not update the current position.
    if (f[0].x != f[6].x || f[0].y != f[6].y) {
        pDC->MoveTo(f[9].x, f[9].y);
        pDC->LineTo(f[0].x, f[0].y);
    }
    pDC->EndPath();
    pDC->StrokeAndFillPath();
    CPen* pControl = FOGetGlobalResources().m_penFeedback[3].get();
    // Without a feedback pen the control lines are drawn in whatever pen the DC already holds, and
    // nothing needs restoring.
    CPen* pOld = pControl ? pDC->SelectObject(pControl) : nullptr;
    pDC->MoveTo(f[0].x, f[0].y);
    // Runs through all ten points in order, control points included, and so shows the control
    // polygon over the figure.
    for (const POINT& p : f)
        pDC->LineTo(p.x, p.y);
    if (pOld)
        pDC->SelectObject(pOld);
}

void CFOPNewCurveLinkShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    POINT f[kFigurePoints];
    GetFigurePoints(FALSE, f);
    FOPPointList list;
    BandPointList(list, std::vector<POINT>(f, f + kFigurePoints));
    // The count equals the list's size, as the list was filled from exactly this array.
    pDC->LPtoDP(list.GetData(), kFigurePoints);
    if (GetTrackStyle())
        DrawTrackCurve(pDC, list, TRUE, TRUE);
    else
        DrawTrackCurveSingle(pDC, list, TRUE, TRUE);
}

void CFOPNewCurveLinkShape::BuildOutlineArea(CFOArea* pArea)
{
    if (pArea) {
        pArea->Clear();
        if (m_nPointCount > 1) {
            POINT f[kFigurePoints];
            GetFigurePoints(FALSE, f);
            pArea->SetPoints(f, kFigurePoints, CFOArea::kClosedBezier);
            // Only the position rectangle grows for the label; the area keeps the shape of the
            // horn.
            CRect rc = pArea->GetBoundRect();
            ExpandForLabel(rc);
            m_rcPosition = rc;
            SetRectDirty();
        }
    }
    ResetTrackPoints();
    const int nBoth = -1;
    AttachEndsToPorts(&nBoth);
}
