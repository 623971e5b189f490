/*
 * Implements callouts, which are a body with a tail in rectangle, rounded or cloud form, and a
 * free-standing cloud made of Bezier curves. A callout consists of two points, the tail at index 0
 * and the centre at index 1, plus two half sizes; its body polygon is derived from these and stays
 * upright whatever the matrix does to the points. Edits change base points or anchors, map them
 * through the matrix and rebuild the body that the painting code reads. Drags work on parallel
 * track points, track half sizes and a track body, which leaves the committed shape alone.
 */
#include "figures/focalloutshape.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/fopgradient.h"
#include "geometry/foppolygon.h"
#include "lines/fopathshape.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"
#include "shape/fostoredrange.h"
#include "shape/folineshadow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

FO_IMPLEMENT_FIGURE(CFOPRoundCalloutShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOPRectCalloutShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOPCloudCalloutShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOPCloudShape, CFODrawPortsShape, 0)

namespace {

CFODrawShape* CalloutNewRound() { return new CFOPRoundCalloutShape; }
CFODrawShape* CalloutNewRect() { return new CFOPRectCalloutShape; }
CFODrawShape* CalloutNewCloud() { return new CFOPCloudCalloutShape; }
CFODrawShape* CalloutNewCloudFigure() { return new CFOPCloudShape; }

// The cloud outline: 301 points from (199, 256) round eleven lobes back to it, clockwise on the
// screen, within (182, 216) - (374, 336).
const POINT kCloudOutline[301] = {
    {199, 256}, {200, 254}, {200, 253}, {201, 251}, {202, 250}, {203, 248}, {203, 246}, {204, 245},
    {205, 243}, {206, 242}, {207, 240}, {208, 239}, {209, 238}, {210, 236}, {212, 235}, {213, 234},
    {215, 233}, {216, 232}, {216, 232}, {218, 231}, {219, 231}, {221, 230}, {223, 230}, {224, 229},
    {226, 229}, {228, 229}, {230, 229}, {231, 229}, {233, 229}, {235, 229}, {237, 229}, {238, 229},
    {240, 230}, {242, 230}, {244, 230}, {245, 230}, {247, 229}, {248, 228}, {249, 227}, {251, 225},
    {252, 224}, {253, 223}, {255, 222}, {256, 221}, {258, 220}, {259, 220}, {261, 219}, {263, 219},
    {265, 219}, {266, 218}, {268, 219}, {270, 219}, {272, 219}, {273, 220}, {275, 220}, {277, 221},
    {278, 222}, {280, 223}, {281, 223}, {283, 224}, {284, 225}, {286, 224}, {287, 223}, {288, 222},
    {290, 221}, {291, 220}, {293, 219}, {294, 218}, {296, 217}, {298, 217}, {299, 216}, {299, 216},
    {301, 216}, {303, 216}, {305, 216}, {306, 217}, {308, 217}, {310, 218}, {311, 219}, {313, 220},
    {314, 220}, {316, 221}, {317, 222}, {319, 222}, {321, 221}, {322, 220}, {324, 220}, {326, 219},
    {327, 218}, {329, 218}, {331, 218}, {333, 217}, {335, 217}, {336, 217}, {338, 217}, {340, 218},
    {342, 218}, {343, 219}, {345, 220}, {346, 221}, {348, 222}, {349, 223}, {350, 224}, {352, 226},
    {353, 227}, {354, 228}, {355, 230}, {356, 231}, {358, 232}, {360, 233}, {361, 233}, {363, 234},
    {365, 235}, {366, 236}, {367, 237}, {369, 238}, {370, 240}, {371, 241}, {371, 241}, {372, 243},
    {372, 245}, {373, 246}, {373, 248}, {373, 250}, {373, 252}, {373, 254}, {372, 255}, {372, 257},
    {372, 259}, {372, 261}, {373, 263}, {373, 264}, {373, 266}, {373, 268}, {374, 270}, {374, 271},
    {374, 273}, {374, 275}, {374, 277}, {374, 278}, {373, 280}, {373, 282}, {372, 283}, {372, 285},
    {371, 287}, {370, 288}, {368, 289}, {367, 291}, {366, 292}, {364, 293}, {363, 294}, {362, 295},
    {360, 296}, {359, 297}, {357, 298}, {355, 298}, {354, 299}, {352, 300}, {351, 302}, {351, 303},
    {350, 305}, {349, 306}, {348, 308}, {347, 309}, {346, 311}, {345, 312}, {344, 314}, {343, 315},
    {341, 316}, {340, 318}, {338, 319}, {337, 319}, {337, 319}, {335, 320}, {334, 321}, {332, 321},
    {330, 321}, {328, 321}, {326, 321}, {325, 321}, {323, 321}, {321, 321}, {319, 321}, {317, 320},
    {316, 320}, {314, 320}, {312, 320}, {311, 321}, {310, 322}, {308, 323}, {307, 324}, {306, 325},
    {304, 327}, {303, 328}, {302, 329}, {300, 330}, {299, 331}, {297, 332}, {296, 333}, {294, 333},
    {293, 334}, {291, 335}, {289, 335}, {288, 336}, {286, 336}, {284, 336}, {282, 336}, {281, 336},
    {279, 336}, {277, 335}, {275, 335}, {274, 334}, {272, 334}, {271, 333}, {269, 332}, {267, 332},
    {266, 331}, {264, 330}, {263, 329}, {261, 328}, {260, 327}, {258, 327}, {257, 326}, {255, 326},
    {253, 327}, {252, 328}, {250, 329}, {248, 329}, {247, 330}, {245, 331}, {243, 331}, {242, 332},
    {240, 332}, {238, 332}, {236, 332}, {234, 333}, {233, 332}, {231, 332}, {231, 332}, {229, 332},
    {227, 331}, {226, 331}, {224, 330}, {223, 329}, {221, 328}, {220, 327}, {218, 326}, {217, 325},
    {216, 323}, {214, 322}, {213, 321}, {212, 319}, {211, 318}, {209, 317}, {208, 315}, {207, 315},
    {205, 314}, {203, 313}, {202, 313}, {200, 312}, {199, 311}, {197, 310}, {195, 310}, {194, 309},
    {193, 308}, {191, 307}, {190, 305}, {189, 304}, {188, 302}, {187, 301}, {187, 299}, {187, 297},
    {187, 295}, {187, 294}, {187, 292}, {187, 290}, {187, 288}, {187, 287}, {186, 285}, {186, 284},
    {185, 282}, {184, 281}, {183, 279}, {183, 277}, {182, 276}, {182, 274}, {182, 272}, {182, 270},
    {183, 269}, {184, 267}, {185, 266}, {186, 265}, {187, 263}, {189, 262}, {190, 261}, {191, 260},
    {193, 259}, {194, 259}, {196, 258}, {197, 257}, {199, 256},
};

// The sum is formed in 64 bits, since two large LONG coordinates could overflow before the
// halving. Division truncates toward zero, so -3 and 0 give -1, while 3 and 0 give 1.
POINT CalloutMid(const POINT& a, const POINT& b)
{
    return POINT{static_cast<LONG>((std::int64_t(a.x) + b.x) / 2), static_cast<LONG>((std::int64_t(a.y) + b.y) / 2)};
}

FOPRect CalloutFopRect(const CRect& rc) { return FOPRect(rc.left, rc.top, rc.right, rc.bottom); }

}  // namespace

// Ties the type ids to the creator functions above, so this has to run before a shape of these
// types is created through its id.
void FORegisterCalloutFigureShapes()
{
    FORegisterShapeCreator(CFOPRoundCalloutShape::kTypeId, &CalloutNewRound);
    FORegisterShapeCreator(CFOPRectCalloutShape::kTypeId, &CalloutNewRect);
    FORegisterShapeCreator(CFOPCloudCalloutShape::kTypeId, &CalloutNewCloud);
    FORegisterShapeCreator(CFOPCloudShape::kTypeId, &CalloutNewCloudFigure);
}

// ---- CFOPCalloutShape

CFOPCalloutShape::CFOPCalloutShape(int nType, double dHalfWidth, double dHalfHeight)
    : m_dHalfWidth(dHalfWidth), m_dHalfHeight(dHalfHeight), m_dTrackHalfWidth(dHalfWidth),
      m_dTrackHalfHeight(dHalfHeight)
{
    SetShapeType(nType);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0x99CC00);
    SetWithFont(TRUE);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    SetWithLabel(TRUE);
    SetPropBool(P_ID_TEXT_MULTILINE, TRUE);
}

// Both track sizes and the track body start from the other shape's committed values, so a copy
// taken during a drag does not inherit the preview. The track body is initialised from this
// object's own m_body, which therefore has to stay declared before m_trackBody.
CFOPCalloutShape::CFOPCalloutShape(const CFOPCalloutShape& other)
    : FOFigureFrame<CFODrawShape>(other), m_dHalfWidth(other.m_dHalfWidth), m_dHalfHeight(other.m_dHalfHeight),
      m_dTrackHalfWidth(other.m_dHalfWidth), m_dTrackHalfHeight(other.m_dHalfHeight), m_body(other.m_body),
      m_trackBody(m_body)
{
}

// The rectangle merely carries two points here: its top left corner is the tail and its bottom
// right corner is the centre of the body. It says nothing about the body's size.
void CFOPCalloutShape::BuildFigurePoints(const CRect& rect, POINT* pPoints) const
{
    pPoints[0] = POINT{rect.left, rect.top};
    pPoints[1] = POINT{rect.right, rect.bottom};
}

// Half sizes are truncated to whole units before use, so the rectangle is symmetric about the
// centre. Centre (100, 100) with half sizes 50.9 and 25 gives (50, 75) - (150, 125). Clamped sums
// keep a centre near the coordinate limit from wrapping round.
CRect CFOPCalloutShape::BodyRect(const POINT& c, double dHalfWidth, double dHalfHeight)
{
    const int w = FOTruncate(dHalfWidth), h = FOTruncate(dHalfHeight);
    return CRect(FOSubClamped(c.x, w), FOSubClamped(c.y, h), FOAddClamped(c.x, w), FOAddClamped(c.y, h));
}

// An eighth of the shorter side. The sides are subtracted as doubles because right minus left can
// exceed the integer range. A body of 240 by 200 yields 30 and 25, so the corner is 25.
int CFOPCalloutShape::CornerSize(const CRect& rc)
{
    return std::min(FORound((static_cast<double>(rc.right) - rc.left) * 0.125),
                    FORound((static_cast<double>(rc.bottom) - rc.top) * 0.125));
}

// Uses the mapped centre but unmapped half sizes, which is why a rotation moves the body without
// turning it. A shape without its two points gives an empty rectangle.
CRect CFOPCalloutShape::GetBodyRect() const
{
    if (GetPointCount() < 2)
        return CRect();
    return BodyRect(m_points[1], m_dHalfWidth, m_dHalfHeight);
}

// Sets the committed body and the preview together, for the moment of creation when no drag can
// differ from the shape.
void CFOPCalloutShape::SetBody(const CRect& rect, const CPoint& ptTail, int r)
{
    m_body = BuildBodyPolygon(rect, ptTail, r);
    m_trackBody = m_body;
}

// Must be called after m_points or the half sizes change, because m_body is a derived value that
// nothing else refreshes. With bShareTrack FALSE the preview body is left alone, so a bounds
// update during a drag does not overwrite it.
void CFOPCalloutShape::RebuildBody(BOOL bShareTrack)
{
    if (GetPointCount() < 2)
        return;
    const CRect rc = GetBodyRect();
    m_body = BuildBodyPolygon(rc, CPoint(m_points[0]), CornerSize(rc));
    if (bShareTrack)
        m_trackBody = m_body;
}

// Preview counterpart of RebuildBody: it reads the track points and takes the half sizes as
// arguments, and writes nothing but m_trackBody.
void CFOPCalloutShape::BuildTrackBody(double dHalfWidth, double dHalfHeight)
{
    if (GetTrackPointCount() < 2)
        return;
    const CRect rc = BodyRect(m_trackPoints[1], dHalfWidth, dHalfHeight);
    m_trackBody = BuildBodyPolygon(rc, CPoint(m_trackPoints[0]), CornerSize(rc));
}

void CFOPCalloutShape::MakeCallout(const POINT& ptTail, const POINT& ptCenter, double dHalfWidth, double dHalfHeight,
                                   const CString& strCaption)
{
    // The point count is set first, because the next lines index both point arrays.
    SetPointCount(2);
    m_points[0] = m_basePoints[0] = ptTail;
    m_points[1] = m_basePoints[1] = ptCenter;
    m_dHalfWidth = m_dTrackHalfWidth = dHalfWidth;
    m_dHalfHeight = m_dTrackHalfHeight = dHalfHeight;
    // The anchors sit in the middle of the right and bottom edges. With centre (200, 100) and half
    // sizes 120 and 100 the body is (80, 0) - (320, 200), and the anchors are (320, 100) and (200,
    // 200).
    const CRect rc = BodyRect(ptCenter, dHalfWidth, dHalfHeight);
    const CPoint ptFirst(rc.right, ptCenter.y), ptSecond(ptCenter.x, rc.bottom);
    // Slot 0 of an anchor is its mapped position, slot 1 its base position before the matrix, and
    // slot 2 the preview used by the Track methods. A new callout starts with the first two equal,
    // like its points.
    m_anchors[kAnchorFirst][0] = m_anchors[kAnchorFirst][1] = ptFirst;
    m_anchors[kAnchorExt][0] = m_anchors[kAnchorExt][1] = ptSecond;
    SetBody(rc, CPoint(ptTail), CornerSize(rc));
    CRect rcPoints;
    GetCurrentPointsRect(rcPoints);
    CFODrawShape::Create(rcPoints, strCaption);
    // Comes last, so that the preview copies the finished points, sizes and body.
    ResetTrackPoints();
}

// The body size comes from GetCreateHalfSizes and not from the dragged rectangle, whose corners
// supply just the tail and the centre.
void CFOPCalloutShape::Create(const CRect& rect, const CString& strCaption)
{
    double dWidth = 0, dHeight = 0;
    GetCreateHalfSizes(dWidth, dHeight);
    MakeCallout(POINT{rect.left, rect.top}, POINT{rect.right, rect.bottom}, dWidth, dHeight, strCaption);
}

// Takes the centre before the tail, while MakeCallout wants the tail first. The caption starts
// empty and the result is TRUE in every case.
BOOL CFOPCalloutShape::CreateCallout(const CPoint& ptCenter, const CPoint& ptTail, int nHalfWidth, int nHalfHeight)
{
    MakeCallout(ptTail, ptCenter, nHalfWidth, nHalfHeight, CString());
    return TRUE;
}

// The stored order is the base class data, the base position of the right anchor, that of the
// bottom anchor, the two half sizes and then the body. Both branches must keep this order, or
// existing archives are misread.
void CFOPCalloutShape::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        for (AnchorFamily f : {kAnchorFirst, kAnchorExt})
            ar << static_cast<LONG>(m_anchors[f][1].x) << static_cast<LONG>(m_anchors[f][1].y);
        // Half sizes are narrowed to float in the archive. A whole number such as 120 comes back
        // exactly, but a measured distance such as 141.4213562 returns with about seven
        // significant digits.
        ar << static_cast<float>(m_dHalfWidth) << static_cast<float>(m_dHalfHeight);
        m_body.Serialize(ar);
        return;
    }
    // Values go into locals first and reach the members after the checks and after the body has
    // been read. An exception on the way leaves these members as they were, although the base
    // class part has been loaded by then.
    LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float fWidth = 0, fHeight = 0;
    ar >> x1 >> y1 >> x2 >> y2 >> fWidth >> fHeight;
    // The body's half sizes lie in the stored range, as its points do.
    const auto bStored = [](float f) { return std::isfinite(f) && std::fabs(f) <= float(kFOMaxStoredCoordinate); };
    // The finiteness test matters as well as the limit, because the half sizes are later truncated
    // to integers, which is undefined for NaN or infinity.
    if (!bStored(fWidth) || !bStored(fHeight) || !FOIsStoredCoordinate(POINT{x1, y1}) ||
        !FOIsStoredCoordinate(POINT{x2, y2})) {
        CString strDetail;
        strDetail.Format(u"callout size out of range: %s of %g x %g", CString::FromUtf8(GetRuntimeClass()->m_lpszClassName),
                         double(fWidth), double(fHeight));
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, strDetail);
    }
    FOPSimplePolygon body(20, 16);
    body.Serialize(ar);
    m_anchors[kAnchorFirst][1] = CPoint(x1, y1);
    m_anchors[kAnchorExt][1] = CPoint(x2, y2);
    m_dHalfWidth = m_dTrackHalfWidth = fWidth;
    m_dHalfHeight = m_dTrackHalfHeight = fHeight;
    m_body = body;
    m_trackBody = m_body;
    // The mapped anchor positions are not stored, so they are computed again from the base
    // positions. This relies on the base class having loaded its part at the start.
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    for (AnchorFamily f : {kAnchorFirst, kAnchorExt}) {
        POINT pt = m_anchors[f][1];
        matrix.TransformPoint(pt);
        m_anchors[f][0] = pt;
    }
}

// The body may contain curves, whereas areas and polygon output need straight edges. Painting
// passes its device context and the area code passes null.
void CFOPCalloutShape::FlattenBody(const FOPSimplePolygon& body, FOPPolygon& out, CDC* pDC)
{
    FOPFlattenBezierPolygon(out, body, pDC);
}

void CFOPCalloutShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() <= 0)
        return;
    // Leaves the preview body alone, so that recomputing the area does not disturb a running drag.
    RebuildBody(FALSE);
    FOPPolygon flat;
    FlattenBody(m_body, flat, nullptr);
    pArea->SetPolygon(flat.GetPointArray(), flat.GetSize());
    m_rcPosition = pArea->GetBoundRect();
    SetRectDirty();
}

// Adds the area spanned by the handles to the position rectangle. It extends the m_rcPosition that
// BuildOutlineArea has set, so it has to run after that method.
void CFOPCalloutShape::BuildExtraArea(CFOArea* pArea)
{
    if (pArea)
        pArea->Clear();
    if (!pArea || GetPointCount() < 2)
        return;
    const CPoint a = m_anchors[kAnchorFirst][0], e = m_anchors[kAnchorExt][0];
    // A right anchor at exactly (0, 0) contributes no area; the rectangle is then extended for the
    // label alone.
    if (a.x != 0 || a.y != 0) {
        const POINT c = m_points[1];
        // The last two corners are the anchors reflected through the centre. With centre (200,
        // 100), the anchor (320, 100) gives (80, 100) and (200, 200) gives (200, 0). Doubling in
        // 64 bits avoids overflow before the clamped subtraction.
        const POINT polygon[6] = {m_points[0], a, c, e, {FOSubClamped(2LL * c.x, a.x), a.y}, {e.x, FOSubClamped(2LL * c.y, e.y)}};
        pArea->SetPolygon(polygon, 6);
        RECT rc;
        FOUnionRect(rc, m_rcPosition, pArea->GetBoundRect());
        m_rcPosition = rc;
    }
    ExpandForLabel(m_rcPosition);
}

// A state of another type has no half sizes to give, so in that case the base part is copied and
// the present sizes stay.
void FOCalloutSizeState::CopyFrom(const FOShapeGeometryState& other)
{
    FOShapeGeometryState::CopyFrom(other);
    if (const auto* p = dynamic_cast<const FOCalloutSizeState*>(&other)) {
        m_dHalfWidth = p->m_dHalfWidth;
        m_dHalfHeight = p->m_dHalfHeight;
    }
}

// Sizes are compared exactly, which suits states that are copies of one another: a size that was
// not edited is bit for bit the same. A state of another type counts as different.
BOOL FOCalloutSizeState::IsEqual(const FOShapeGeometryState& other) const
{
    const auto* p = dynamic_cast<const FOCalloutSizeState*>(&other);
    return p && FOShapeGeometryState::IsEqual(other) && m_dHalfWidth == p->m_dHalfWidth &&
           m_dHalfHeight == p->m_dHalfHeight;
}

// Returns null when memory runs out instead of throwing, so the result needs a test. The caller
// receives a new object to own.
FOShapeGeometryState* FOCalloutSizeState::Clone() const
{
    auto* p = new (std::nothrow) FOCalloutSizeState;
    if (p)
        p->CopyFrom(*this);
    return p;
}

// Supplies the state type that carries the half sizes. Saving and restoring look for exactly this
// type and handle just the base part of any other.
FOShapeGeometryState* CFOPCalloutShape::NewGeometryState() { return new (std::nothrow) FOCalloutSizeState; }

int CFOPCalloutShape::SaveGeometryState(FOShapeGeometryState* pState)
{
    const int n = CFODrawShape::SaveGeometryState(pState);
    if (auto* p = dynamic_cast<FOCalloutSizeState*>(pState)) {
        p->m_dHalfWidth = m_dHalfWidth;
        p->m_dHalfHeight = m_dHalfHeight;
    }
    return n;
}

// The points and half sizes are restored first, since the body is not part of the state and is
// derived from them. The rebuild also runs for a plain state, as its points may have changed.
void CFOPCalloutShape::RestoreGeometryState(const FOShapeGeometryState* pState)
{
    CFODrawShape::RestoreGeometryState(pState);
    if (const auto* p = dynamic_cast<const FOCalloutSizeState*>(pState)) {
        m_dHalfWidth = m_dTrackHalfWidth = p->m_dHalfWidth;
        m_dHalfHeight = m_dTrackHalfHeight = p->m_dHalfHeight;
    }
    RebuildBody(TRUE);
}

// Works from the body back to the anchors: the mapped positions are put on the edges, then the
// inverse matrix gives the base positions. Without the second step, the next ApplyMatrixToPoints
// would move the handles off the body again.
void CFOPCalloutShape::PlaceAnchorsOnBody()
{
    if (GetPointCount() < 2)
        return;
    const CRect rc = GetBodyRect();
    const POINT c = m_points[1];
    m_anchors[kAnchorFirst][0] = CPoint(rc.right, c.y);
    m_anchors[kAnchorExt][0] = CPoint(c.x, rc.bottom);
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    for (AnchorFamily f : {kAnchorFirst, kAnchorExt}) {
        POINT pt = m_anchors[f][0];
        matrix.InverseTransformPoint(pt);
        m_anchors[f][1] = pt;
    }
}

// Resizing acts on the tail and centre. The half sizes are not changed here, so the body keeps its
// size and the anchors have to be put back on its edges.
void CFOPCalloutShape::ResizeByHandle(const CSize& size, int nFixedIndex)
{
    CFODrawShape::ResizeByHandle(size, nFixedIndex);
    RebuildBody(TRUE);
    PlaceAnchorsOnBody();
}

// As with resizing, the body is moved and not enlarged, whatever sx and sy are.
void CFOPCalloutShape::Scale(double sx, double sy, double ox, double oy)
{
    CFODrawShape::Scale(sx, sy, ox, oy);
    RebuildBody(TRUE);
    PlaceAnchorsOnBody();
    // The handle area follows the anchors put back on the body.
    UpdateBounds();
}

// Preview of Scale: the committed half sizes are used because scaling leaves them alone, and
// neither m_points nor m_body is touched here.
void CFOPCalloutShape::GetScaledPoints(double sx, double sy, double ox, double oy)
{
    CFODrawShape::GetScaledPoints(sx, sy, ox, oy);
    BuildTrackBody(m_dHalfWidth, m_dHalfHeight);
}

// Mirroring carries the centre across the line, but the body is rebuilt upright, with its anchors
// on the right and bottom edges again. The bounds follow last, as they include the anchors.
void CFOPCalloutShape::MirrorAroundLine(const CPoint& ptA, const CPoint& ptB)
{
    CFODrawShape::MirrorAroundLine(ptA, ptB);
    RebuildBody(TRUE);
    PlaceAnchorsOnBody();
    UpdateBounds();
}

void CFOPCalloutShape::GetMirroredPoints(const CPoint& ptA, const CPoint& ptB)
{
    CFODrawShape::GetMirroredPoints(ptA, ptB);
    BuildTrackBody(m_dHalfWidth, m_dHalfHeight);
}

// Index 0 moves the tail alone. Any higher index drags the body: the centre and both anchors shift
// by the same offset, so their distances, and with them the half sizes, stay as they are.
int CFOPCalloutShape::MoveVertex(int nIndex, int dx, int dy)
{
    if (GetPointCount() < 2)
        return TRUE;
    if (nIndex == 0) {
        CFODrawShape::MoveVertex(nIndex, dx, dy);
    } else {
        // The offset is given in mapped units. With a matrix, the base point is therefore mapped,
        // shifted and mapped back; adding dx directly to the base point would move it wrongly
        // under a scale or rotation.
        const auto moved = [&](const POINT& base) {
            if (!GetMatrix())
                return CPoint(base.x + dx, base.y + dy);
            CPoint p = MapPoint(CPoint(base));
            p.Offset(dx, dy);
            return UnmapPoint(p);
        };
        const int i = std::clamp(nIndex, 0, GetPointCount() - 1);
        m_basePoints[static_cast<std::size_t>(i)] = moved(m_basePoints[static_cast<std::size_t>(i)]);
        for (AnchorFamily f : {kAnchorFirst, kAnchorExt})
            m_anchors[f][1] = moved(m_anchors[f][1]);
        // Turns the new base positions into the mapped points. The bounds and the body below are
        // computed from those, so this has to come first.
        ApplyMatrixToPoints();
        UpdateBounds();
    }
    RebuildBody(TRUE);
    return TRUE;
}

void CFOPCalloutShape::OffsetPosition(int dx, int dy)
{
    CFODrawShape::OffsetPosition(dx, dy);
    RebuildBody(TRUE);
}

// Callouts do not snap to their bounding rectangle: the point is handed back unchanged and FALSE
// reports that nothing was snapped.
BOOL CFOPCalloutShape::SnapToBoundRect(CPoint& ptResult, const CPoint& point)
{
    ptResult = point;
    return FALSE;
}

// Draws the preview body, which the Track methods keep up to date, and not the committed one.
void CFOPCalloutShape::DrawTrackPolygon(CDC* pDC)
{
    FOPPolygon flat;
    FlattenBody(m_trackBody, flat, pDC);
    FOGetVisualProxy()->DrawPolygonOutline(pDC, flat.GetPointArray(), flat.GetSize());
}

void CFOPCalloutShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Stale bounds are brought up to date before painting, and the flag is cleared so that the
    // next paint does not repeat the work.
    if (IsBoundsStale()) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    DrawShadowAndBody(pDC);
    RestoreDrawDCAlias(pDC);
}

// Despite its name this outlines the committed body, not the preview. The points are copied into a
// list because LPtoDP overwrites them with device coordinates.
void CFOPCalloutShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC)
        return;
    FOPPolygon flat;
    FlattenBody(m_body, flat, pDC);
    FOPPointList arPoints;
    for (LONG i = 0; i < flat.GetSize(); ++i)
        arPoints.Add(CPoint(flat.GetPoint(i)));
    if (arPoints.GetSize() == 0)
        return;
    pDC->LPtoDP(arPoints.GetData(), static_cast<int>(arPoints.GetSize()));
    if (GetTrackStyle())
        DrawTrackCurve(pDC, arPoints, FALSE, TRUE);
    else
        DrawTrackCurveSingle(pDC, arPoints, FALSE, TRUE);
}

void CFOPCalloutShape::AddResizeHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    for (int i = 0; i < GetPointCount(); ++i)
        pList->AddHandle(new CFOShapeHandle(CPoint(m_points[static_cast<std::size_t>(i)]), 9));
}

// Uses the mapped anchor positions, so the two size handles appear on the edges of the body as it
// is drawn.
void CFOPCalloutShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorFirst][0], 14));
    pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorExt][0], 15));
}

// The handle goes on the line from the tail to the centre if that line is at least six handle
// sizes long; a handle size of 8 needs 48 units. On a shorter line it would crowd the two point
// handles, so the base class chooses the place.
BOOL CFOPCalloutShape::CalcRotateHandlePoint(CPoint& point)
{
    if (GetPointCount() < 2)
        return FALSE;
    const int nHandle = GetHandleSize();
    const POINT a = m_points[0], b = m_points[1];
    if (FODistance(a.x, a.y, b.x, b.y) >= 6.0 * nHandle) {
        point = CPoint(FOPointAtDistanceTowards(a.x, a.y, b.x, b.y, nHandle));
        return TRUE;
    }
    return CFODrawShape::CalcRotateHandlePoint(point);
}

// Shared by the Move and Track methods so that the preview and the final result obey the same
// limits. The offset is applied to the mapped anchor, and the returned point is in base
// coordinates, locked to the centre's axis and at least kMinHalfSize away from the centre.
CPoint CFOPCalloutShape::MovedCalloutAnchor(AnchorFamily nFamily, int dx, int dy, const CFOMatrix& matrix)
{
    POINT pt = m_anchors[nFamily][1];
    matrix.TransformPoint(pt);
    pt.x = FOAddClamped(pt.x, dx);
    pt.y = FOAddClamped(pt.y, dy);
    const POINT c = m_basePoints.size() > 1 ? m_basePoints[1] : POINT{0, 0};
    // The body stands upright around the current centre. While the matrix keeps the base axes'
    // directions the clamp is taken in base units; a flipped or turned callout is clamped on
    // the screen's centre lines instead, by the minimum as the matrix maps it.
    double cx = c.x, cy = c.y, ux = c.x + 1.0, uy = c.y, vx = c.x, vy = c.y + 1.0;
    // Mapping the centre and a one-unit step along each base axis shows what the matrix does to
    // directions and lengths. Doubles are used because rounding to whole units would hide small
    // rotations.
    matrix.TransformXY(cx, cy);
    matrix.TransformXY(ux, uy);
    matrix.TransformXY(vx, vy);
    ux -= cx;
    uy -= cy;
    vx -= cx;
    vy -= cy;
    // True for shifts and positive scales without rotation or skew. A quarter turn gives ux = 0
    // and a horizontal flip gives ux < 0, and both go to the general case below.
    if (ux > 0 && uy == 0 && vx == 0 && vy > 0) {
        matrix.InverseTransformPoint(pt);
        // With no scaling, centre (200, 100) and anchor (320, 100), a drag by (-10, 7) leads to
        // (310, 107). The y value is replaced by the centre's, which gives (310, 100), provided
        // 310 is not below the minimum.
        if (nFamily == kAnchorFirst)
            return CPoint(std::max<LONG>(pt.x, c.x + kMinHalfSize), c.y);
        return CPoint(c.x, std::max<LONG>(pt.y, c.y + kMinHalfSize));
    }
    // The mapped length of one base unit. Under a flip with factor -2 it is 2, so the minimum
    // distance on the screen becomes twice kMinHalfSize.
    const double dUnit = nFamily == kAnchorFirst ? std::hypot(ux, uy) : std::hypot(vx, vy);
    POINT ptCurrent = pt;
    // The right anchor stays right of the centre on the screen and the bottom anchor below it,
    // even for a turned callout, because the body itself does not turn.
    if (nFamily == kAnchorFirst) {
        ptCurrent.x = FORound(std::max<double>(pt.x, cx + kMinHalfSize * dUnit));
        ptCurrent.y = FORound(cy);
    } else {
        ptCurrent.x = FORound(cx);
        ptCurrent.y = FORound(std::max<double>(pt.y, cy + kMinHalfSize * dUnit));
    }
    matrix.InverseTransformPoint(ptCurrent);
    return CPoint(ptCurrent);
}

// The base anchor is changed first and then mapped, and the half width is the mapped distance to
// the centre. Moving the anchor from 320 to 310 beside a centre at 200 thus changes the half width
// from 120 to 110.
int CFOPCalloutShape::MoveAnchor(int dx, int dy)
{
    if (GetPointCount() < 2)
        return TRUE;
    m_anchors[kAnchorFirst][1] = MovedCalloutAnchor(kAnchorFirst, dx, dy, *GetOrCreateMatrix());
    ApplyMatrixToPoints();
    const POINT a = m_anchors[kAnchorFirst][0], c = m_points[1];
    m_dHalfWidth = m_dTrackHalfWidth = FODistance(a.x, a.y, c.x, c.y);
    // The outline and bounds (with a cloud's bubbles) of the new size.
    UpdateBounds();
    // The preview body keeps its last state, while the new committed body replaces the old one.
    RebuildBody(FALSE);
    return TRUE;
}

// Measures both half sizes again, so the width also follows the right anchor's present distance
// from the centre.
int CFOPCalloutShape::MoveExtAnchor(int dx, int dy)
{
    if (GetPointCount() < 2)
        return TRUE;
    m_anchors[kAnchorExt][1] = MovedCalloutAnchor(kAnchorExt, dx, dy, *GetOrCreateMatrix());
    ApplyMatrixToPoints();
    const POINT a = m_anchors[kAnchorFirst][0], e = m_anchors[kAnchorExt][0], c = m_points[1];
    m_dHalfHeight = m_dTrackHalfHeight = FODistance(e.x, e.y, c.x, c.y);
    m_dHalfWidth = m_dTrackHalfWidth = FODistance(a.x, a.y, c.x, c.y);
    UpdateBounds();
    RebuildBody(FALSE);
    return TRUE;
}

// Shows the result of MoveAnchor without committing it: the preview position goes to slot 2, and
// the base anchor and committed half width stay as they are. dx and dy therefore count from the
// start of the drag, not from the previous call.
int CFOPCalloutShape::TrackAnchor(int dx, int dy)
{
    if (GetPointCount() < 2 || GetTrackPointCount() < 2)
        return TRUE;
    // The work is done on a copy of the matrix, so the shape's own one is not involved in the
    // preview.
    m_scratchMatrix = *GetOrCreateMatrix();
    POINT pt = MovedCalloutAnchor(kAnchorFirst, dx, dy, m_scratchMatrix);
    m_scratchMatrix.TransformPoint(pt);
    m_anchors[kAnchorFirst][2] = pt;
    const POINT c = m_trackPoints[1];
    m_dTrackHalfWidth = FODistance(pt.x, pt.y, c.x, c.y);
    // The other half size is taken from the committed shape, so nothing remains of an earlier
    // preview of the bottom anchor.
    m_dTrackHalfHeight = m_dHalfHeight;
    BuildTrackBody(m_dTrackHalfWidth, m_dTrackHalfHeight);
    return TRUE;
}

// Mirror image of TrackAnchor for the bottom edge: the height comes from the dragged anchor and
// the width from the committed shape.
int CFOPCalloutShape::TrackExtAnchor(int dx, int dy)
{
    if (GetPointCount() < 2 || GetTrackPointCount() < 2)
        return TRUE;
    m_scratchMatrix = *GetOrCreateMatrix();
    POINT pt = MovedCalloutAnchor(kAnchorExt, dx, dy, m_scratchMatrix);
    m_scratchMatrix.TransformPoint(pt);
    m_anchors[kAnchorExt][2] = pt;
    const POINT c = m_trackPoints[1];
    m_dTrackHalfWidth = m_dHalfWidth;
    m_dTrackHalfHeight = FODistance(pt.x, pt.y, c.x, c.y);
    BuildTrackBody(m_dTrackHalfWidth, m_dTrackHalfHeight);
    return TRUE;
}

// Dragging the tail or the centre does not change the size, so the track sizes return to the
// committed ones in case an anchor drag had altered them. The base class must move the track
// points before the track body is built from them.
BOOL CFOPCalloutShape::TrackVertex(int nIndex, int dx, int dy)
{
    const BOOL bDone = CFODrawShape::TrackVertex(nIndex, dx, dy);
    m_dTrackHalfWidth = m_dHalfWidth;
    m_dTrackHalfHeight = m_dHalfHeight;
    BuildTrackBody(m_dHalfWidth, m_dHalfHeight);
    return bDone;
}

void CFOPCalloutShape::TrackOffset(int dx, int dy)
{
    CFODrawShape::TrackOffset(dx, dy);
    m_dTrackHalfWidth = m_dHalfWidth;
    m_dTrackHalfHeight = m_dHalfHeight;
    BuildTrackBody(m_dHalfWidth, m_dHalfHeight);
}

// Drops the preview by making its sizes and body equal to the committed ones again. Creation also
// ends with this call.
void CFOPCalloutShape::ResetTrackPoints()
{
    CFODrawShape::ResetTrackPoints();
    m_dTrackHalfWidth = m_dHalfWidth;
    m_dTrackHalfHeight = m_dHalfHeight;
    m_trackBody = m_body;
}

// Clearing first means the body replaces whatever the caller's list held. The body goes in with
// its curves, not flattened.
void CFOPCalloutShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    FOPSimplePolygon copy(m_body);
    copy.MakeUnique();
    polygons.Insert(copy, 0xFFFF);
}

// A null pbKeepCurves counts as FALSE.
CFODrawShape* CFOPCalloutShape::ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves)
{
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    return BuildPathShape(pFlatten, polygons, TRUE, pbKeepCurves && *pbKeepCurves);
}

// Returns tenths of a degree, measured on the top edge of the reference rectangle after mapping.
// With text rotation switched off the angle is 0.
int CFOPCalloutShape::GetRotateAngle()
{
    if (!GetPropWithTextRotate())
        return 0;
    const CRect& rc = GetReferenceRect();
    POINT a{rc.left, rc.top}, b{rc.right, rc.top};
    const CFOMatrix& matrix = *GetOrCreateMatrix();
    matrix.TransformPoint(a);
    matrix.TransformPoint(b);
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    double dAngle = 0.0;
    // A vertical edge is handled apart to avoid dividing by zero, and an edge of no length gives
    // 0.
    if (dx != 0)
        dAngle = std::atan(dy / dx) * 57.29577951308232;
    else
        dAngle = dy < 0 ? -90.0 : dy > 0 ? 90.0 : 0.0;
    // atan covers just the right half plane, so edges pointing left need half a turn more. For dx
    // = -10 and dy = 10 it gives -45, which becomes 135 and is returned as 1350. Results thus run
    // from -900 to 2700.
    if (dx < 0)
        dAngle += 180.0;
    return FORound(dAngle * 10.0);
}

// Text is edited in the body, not in the bounds, which also take in the tail. The rectangle is
// normalised so that left and top are the smaller values.
void CFOPCalloutShape::GetTextBoxRect(CRect& rect, CDC*, int& nFlag)
{
    rect = GetBodyRect();
    rect.NormalizeRect();
    nFlag = 0;
}

void CFOPCalloutShape::DrawLabelInBody(CDC* pDC)
{
    CRect rc = GetBodyRect();
    rc.NormalizeRect();
    // In the body: the shape's own points are the tail and the centre.
    const BOOL bOutline = FALSE;
    DrawLabel(pDC, rc, &bOutline);
}

// ---- Rectangle and rounded callouts

CFOPRectCalloutShape::CFOPRectCalloutShape() : CFOPCalloutShape(kTypeId, 120.0, 100.0) {}

// Body and tail form a single polygon, with r as the corner size in both directions. The closing
// FALSE is the one difference from the rounded callout, which passes TRUE.
FOPSimplePolygon CFOPRectCalloutShape::BuildBodyPolygon(const CRect& rect, const CPoint& ptTail, int r)
{
    return FOPSimplePolygon(CalloutFopRect(rect), ptTail, r, r, FALSE);
}

void CFOPRectCalloutShape::OnDrawShadow(CDC* pDC)
{
    FOPPolygon flat;
    FlattenBody(m_body, flat, pDC);
    if (pDC && flat.GetSize() > 0)
        DrawShadowPolygon(pDC, flat.GetPointArray(), flat.GetSize());
}

// The label is drawn after the fill, which would otherwise cover it, and also when there is no
// polygon to fill.
void CFOPRectCalloutShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC)
        return;
    FOPPolygon flat;
    FlattenBody(m_body, flat, pDC);
    if (flat.GetSize() > 0)
        FillPolygon(pDC, flat.GetPointArray(), flat.GetSize(), GetBkColor(), GetPatternColor(), GetBrushType());
    DrawLabelInBody(pDC);
}

CFOPRoundCalloutShape::CFOPRoundCalloutShape() : CFOPCalloutShape(kTypeId, 50.0, 25.0) {}

FOPSimplePolygon CFOPRoundCalloutShape::BuildBodyPolygon(const CRect& rect, const CPoint& ptTail, int r)
{
    return FOPSimplePolygon(CalloutFopRect(rect), ptTail, r, r, TRUE);
}

// The base version takes the position rectangle from the flattened polygon. Joining it with the
// body rectangle makes sure that the whole nominal body is covered too. The join follows the base
// call, which overwrites m_rcPosition.
void CFOPRoundCalloutShape::BuildOutlineArea(CFOArea* pArea)
{
    CFOPCalloutShape::BuildOutlineArea(pArea);
    if (!pArea || GetPointCount() < 2)
        return;
    RECT rc;
    FOUnionRect(rc, m_rcPosition, GetBodyRect());
    m_rcPosition = rc;
}

namespace {

// Flags of the body as point types of the proxy's flagged paths.
std::vector<BYTE> CalloutFlags(const FOPSimplePolygon& body)
{
    std::vector<BYTE> flags(static_cast<std::size_t>(body.GetPointCount()));
    for (LONG i = 0; i < body.GetPointCount(); ++i)
        flags[static_cast<std::size_t>(i)] = body.GetFlag(i);
    return flags;
}

// Returns shifted copies, so the shadow can be offset without touching the body. The entries line
// up by index with those of CalloutFlags, and the drawing calls rely on both having the same
// length.
std::vector<POINT> CalloutPoints(const FOPSimplePolygon& body, LONG dx, LONG dy)
{
    std::vector<POINT> points(static_cast<std::size_t>(body.GetPointCount()));
    for (LONG i = 0; i < body.GetPointCount(); ++i)
        points[static_cast<std::size_t>(i)] = POINT{body.GetPoint(i).x + dx, body.GetPoint(i).y + dy};
    return points;
}

}  // namespace

// Passes the body with its curve flags to the proxy instead of flattening it, unlike the rectangle
// callout.
void CFOPRoundCalloutShape::OnDrawShadow(CDC* pDC)
{
    if (!pDC || m_body.GetPointCount() == 0)
        return;
    int dx = 4, dy = 4, nAlpha = 255;
    GetPropInt(dx, P_ID_SHADOW_OFFSETX);
    GetPropInt(dy, P_ID_SHADOW_OFFSETY);
    GetPropInt(nAlpha, P_ID_TRANSPARENTVALUE);
    const std::vector<POINT> points = CalloutPoints(m_body, dx, dy);
    const std::vector<BYTE> flags = CalloutFlags(m_body);
    RECT rcBound;
    // The bounds are measured on the shifted points, because the shape's own bounds do not allow
    // for the shadow offset.
    FOGetPointsBoundRect(rcBound, points.data(), static_cast<int>(points.size()));
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    // Clamping comes before the narrowing to BYTE: 300 becomes 255 instead of wrapping to 44, and
    // -1 becomes 0 instead of 255.
    const BYTE alpha = static_cast<BYTE>(std::clamp(nAlpha, 0, 255));
    pProxy->SetDrawAlpha(&alpha);
    pProxy->FillPolyDraw(pDC, rcBound, static_cast<int>(points.size()), points.data(), flags.data(),
                         GetPropShadowColor(), GetPropShadowPatternColor(),
                         static_cast<UINT>(GetPropShadowBrushType()), GetShadowBrush(pDC));
}

void CFOPRoundCalloutShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC)
        return;
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    const int nBrushType = GetBrushType();
    // For this brush type the colours alone are not enough, so the gradient is built from the
    // properties and handed to the proxy. That has to happen before the fill below, which does not
    // take the gradient as an argument.
    if (nBrushType == 110) {
        int nStyle = 0, nAngle = 0, nBorder = 0, nCenterX = 0, nCenterY = 0;
        GetPropInt(nStyle, P_ID_GRADIENT_TYPE);
        GetPropInt(nAngle, P_ID_GRADIENT_ANGLE);
        GetPropInt(nBorder, P_ID_GRADIENT_BORDER);
        GetPropInt(nCenterX, P_ID_GRADIENT_CENTERX);
        GetPropInt(nCenterY, P_ID_GRADIENT_CENTERY);
        FOPGradient gradient(nStyle);
        gradient.SetAngle(static_cast<SHORT>(nAngle));
        gradient.SetBorder(static_cast<SHORT>(nBorder));
        gradient.SetOffsetX(static_cast<SHORT>(nCenterX));
        gradient.SetOffsetY(static_cast<SHORT>(nCenterY));
        pProxy->SetFillGradient(gradient);
    }
    int nAlpha = 255;
    GetPropInt(nAlpha, P_ID_TRANSPARENTVALUE);
    const BYTE alpha = static_cast<BYTE>(std::clamp(nAlpha, 0, 255));
    // The opacity is set before the fill, because it is kept in the proxy and not passed with the
    // drawing call.
    pProxy->SetDrawAlpha(&alpha);
    if (m_body.GetPointCount() > 0) {
        const std::vector<POINT> points = CalloutPoints(m_body, 0, 0);
        const std::vector<BYTE> flags = CalloutFlags(m_body);
        pProxy->FillPolyDraw(pDC, GetNormalBoundRect(), static_cast<int>(points.size()), points.data(), flags.data(),
                             GetBkColor(), GetPatternColor(), static_cast<UINT>(nBrushType), GetBrush(pDC));
    }
    DrawLabelInBody(pDC);
}

// ---- Cloud callout

CFOPCloudCalloutShape::CFOPCloudCalloutShape() : CFOPCalloutShape(kTypeId, 120.0, 100.0) {}

const POINT* CFOPCloudCalloutShape::GetCloudPoints() const { return kCloudOutline; }

// Has to equal the length of kCloudOutline. The count includes the last point, which repeats the
// first and closes the outline.
int CFOPCloudCalloutShape::GetCloudPointCount() const { return 301; }

// The tail and corner size are ignored: the cloud has no spike, and its bubbles point to the tail
// instead. The outline has fixed coordinates of its own, so the body rectangle is passed along
// with it.
FOPSimplePolygon CFOPCloudCalloutShape::BuildBodyPolygon(const CRect& rect, const CPoint&, int)
{
    FOPSimplePolygon body(GetCloudPoints(), GetCloudPointCount(), FALSE, CalloutFopRect(rect));
    return body;
}

// Places three shrinking ellipses from the centre c towards the tail p: halfway, at three
// quarters, and on the tail. For c (0, 0), p (400, 200) and half sizes 160 and 80 they lie at
// (200, 100), (300, 150) and (400, 200), with radii 27 by 13, 16 by 8 and 10 by 5. Minimum radii
// of 8, 4 and 2 keep them visible on a small body.
void CFOPCloudCalloutShape::GetBubble(int nBubble, const POINT& c, const POINT& p, double w, double h, POINT& pt,
                                      int& rx, int& ry)
{
    const POINT m1 = CalloutMid(c, p);
    switch (nBubble) {
    case 0:
        pt = m1;
        rx = std::max(FORound(w * 0.16666666666666666), 8);
        ry = std::max(FORound(h * 0.16666666666666666), 8);
        break;
    case 1:
        pt = CalloutMid(m1, p);
        rx = std::max(FORound(w * 0.1), 4);
        ry = std::max(FORound(h * 0.1), 4);
        break;
    default:
        pt = p;
        rx = std::max(FORound(w * 0.0625), 2);
        ry = std::max(FORound(h * 0.0625), 2);
        break;
    }
}

// Bubbles are not stored but computed on demand. The area, shadow, fill and outline agree because
// they pass the same points and half sizes; the preview passes the track values.
FOPPolygon CFOPCloudCalloutShape::BubblePolygon(int nBubble, const POINT& c, const POINT& p, double w, double h)
{
    POINT pt{0, 0};
    int rx = 0, ry = 0;
    GetBubble(nBubble, c, p, w, h, pt, rx, ry);
    return FOPPolygon(pt, rx, ry, 0);
}

// Replaces the base version, since the bubbles lie outside the body and must count towards the
// area too. The position rectangle is read after the loop, or it would miss them.
void CFOPCloudCalloutShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() < 2)
        return;
    RebuildBody(FALSE);
    FOPPolygon flat;
    FlattenBody(m_body, flat, nullptr);
    pArea->SetPolygon(flat.GetPointArray(), flat.GetSize());
    for (int i = 0; i < 3; ++i) {
        // The centre is passed first and the tail second, the reverse of their order in m_points.
        const FOPPolygon bubble = BubblePolygon(i, m_points[1], m_points[0], m_dHalfWidth, m_dHalfHeight);
        CFOArea part;
        part.SetPolygon(bubble.GetPointArray(), bubble.GetSize());
        pArea->Append(part);
    }
    m_rcPosition = pArea->GetBoundRect();
    SetRectDirty();
}

void CFOPCloudCalloutShape::OnDrawShadow(CDC* pDC)
{
    if (!pDC || GetPointCount() < 2)
        return;
    FOPPolygon flat;
    FlattenBody(m_body, flat, pDC);
    if (flat.GetSize() > 0)
        DrawShadowPolygon(pDC, flat.GetPointArray(), flat.GetSize());
    for (int i = 0; i < 3; ++i) {
        const FOPPolygon bubble = BubblePolygon(i, m_points[1], m_points[0], m_dHalfWidth, m_dHalfHeight);
        DrawShadowPolygon(pDC, bubble.GetPointArray(), bubble.GetSize());
    }
}

// The bubbles are filled after the cloud, so they lie on top where a near tail makes them overlap
// it, and the label comes last.
void CFOPCloudCalloutShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC || GetPointCount() < 2)
        return;
    FOPPolygon flat;
    FlattenBody(m_body, flat, pDC);
    const COLORREF crBack = GetBkColor(), crPattern = GetPatternColor();
    const int nBrushType = GetBrushType();
    if (flat.GetSize() > 0)
        FillPolygon(pDC, flat.GetPointArray(), flat.GetSize(), crBack, crPattern, nBrushType);
    for (int i = 0; i < 3; ++i) {
        const FOPPolygon bubble = BubblePolygon(i, m_points[1], m_points[0], m_dHalfWidth, m_dHalfHeight);
        FillPolygon(pDC, bubble.GetPointArray(), bubble.GetSize(), crBack, crPattern, nBrushType);
    }
    DrawLabelInBody(pDC);
}

void CFOPCloudCalloutShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC || GetPointCount() < 2)
        return;
    FOPPolygon flat;
    FlattenBody(m_body, flat, pDC);
    // One list for the cloud and one for each bubble, because a single list would join the
    // separate outlines with stray lines.
    std::vector<FOPPointList> parts(4);
    for (LONG i = 0; i < flat.GetSize(); ++i)
        parts[0].Add(CPoint(flat.GetPoint(i)));
    for (int k = 0; k < 3; ++k) {
        const FOPPolygon bubble = BubblePolygon(k, m_points[1], m_points[0], m_dHalfWidth, m_dHalfHeight);
        for (LONG i = 0; i < bubble.GetSize(); ++i)
            parts[static_cast<std::size_t>(k + 1)].Add(CPoint(bubble.GetPoint(i)));
    }
    for (FOPPointList& part : parts) {
        if (part.GetSize() == 0)
            continue;
        pDC->LPtoDP(part.GetData(), static_cast<int>(part.GetSize()));
        if (GetTrackStyle())
            DrawTrackCurve(pDC, part, FALSE, TRUE);
        else
            DrawTrackCurveSingle(pDC, part, FALSE, TRUE);
    }
}

// The bubbles use the track points and track half sizes, so they follow a drag of the tail, the
// centre or a size handle along with the preview body.
void CFOPCloudCalloutShape::DrawTrackPolygon(CDC* pDC)
{
    CFOPCalloutShape::DrawTrackPolygon(pDC);
    if (GetTrackPointCount() < 2)
        return;
    for (int i = 0; i < 3; ++i) {
        const FOPPolygon bubble =
            BubblePolygon(i, m_trackPoints[1], m_trackPoints[0], m_dTrackHalfWidth, m_dTrackHalfHeight);
        FOGetVisualProxy()->DrawPolygonOutline(pDC, bubble.GetPointArray(), bubble.GetSize());
    }
}

// ---- Cloud figure

CFOPCloudShape::CFOPCloudShape() { SetShapeType(kTypeId); }

// Writes 25 points, for which the caller must provide room: a start point and eight Bezier
// segments of three points, the last ending on the start.
void CFOPCloudShape::BuildFigurePoints(const CRect& rect, POINT* p) const
{
    const double L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const double qw = (R - L) * 0.25, qh = (B - T) * 0.25;
    const auto t = [](double v) { return FOTruncate(v); };
    // Coordinates are truncated one after another, and later ones build on the truncated values.
    // The rectangle (0, 0) - (400, 200) gives qw = 100 and qh = 50, hence x0 = 50, x1 = 150, x2 =
    // 250, x3 = 350, y0 = 50, y1 = 70, y2 = 40 and y3 = 150.
    const int x0 = t(L + qw * 0.5), y0 = t(T + qh);
    const int x1 = t(x0 + qw), x2 = t(x1 + qw), x3 = t(x2 + qw);
    const int y1 = t(y0 + qh * 0.4), y2 = t(y0 - qh * 0.2), y3 = t((qh + qh) + y0);
    const int x4 = t((x3 - qw) - qw * 0.2), y4 = t(y3 + qw * 0.05);
    const int x5 = t(x4 - qw), y5 = t(y3 + qw * 0.1);
    const int x6 = t((x5 - qw) + qw * 0.1), y6 = t(y3 - qw * 0.2);
    // After the start point, each group of three holds two control points and the end of a lobe.
    // Control points may lie outside the rectangle: in the example the first is at y = -30, yet
    // the curve rises just to y = 0 at its middle.
    const POINT points[25] = {
        {x0, y0},
        {x0, t(y0 - qh * 1.6)}, {x1, t(y1 - qh * 1.6)}, {x1, y1},
        {x1, t(y1 - qh * 1.45)}, {x2, t(y2 - qh * 1.45)}, {x2, y2},
        {x2, t(y2 - qh * 1.45)}, {t(x3 + qw * 0.5), t(y1 - qh * 1.45)}, {x3, y1},
        {t(x3 + qw * 2.0 / 3.0), y1}, {t(x3 + qw * 2.0 / 3.0), y3}, {x3, y3},
        {t(x3 + qw * 0.5), t(y3 + qh * 1.3)}, {t(x4 - qw * 0.05), t(y4 + qh * 1.3)}, {x4, y4},
        {x4, t(y4 + qh * 1.3)}, {x5, t(y5 + qh * 1.3)}, {x5, y5},
        {x5, t(y5 + qh * 1.45)}, {x6, t(y6 + qh * 1.45)}, {x6, y6},
        {t(x6 - qw * 0.625), y6}, {t(x0 - qw * 0.625), y0}, {x0, y0},
    };
    std::copy(std::begin(points), std::end(points), p);
}

// The points are control points, so the area is built as a closed Bezier and its bounds follow the
// curve rather than the control polygon.
void CFOPCloudShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() <= 0)
        return;
    pArea->SetPoints(GetPointArray(), GetPointCount(), CFOArea::kClosedBezier);
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOPCloudShape::GetPolygonArea(CFOArea& area)
{
    const std::vector<POINT> points(GetPointArray(), GetPointArray() + GetPointCount());
    area.SetPoints(points.data(), static_cast<int>(points.size()), CFOArea::kOpenBezier);
}

namespace {

// Joins the control points with straight lines, so the result is wider than the cloud itself. The
// previous pen is put back afterwards; without a feedback pen the lines use whatever pen the
// device context holds.
void CloudControlPolygon(CDC* pDC, const POINT* pPoints, int n)
{
    CPen* pPen = FOGetGlobalResources().m_penFeedback[0].get();
    CPen* pOld = pPen ? pDC->SelectObject(pPen) : nullptr;
    pDC->Polyline(pPoints, n);
    if (pOld)
        pDC->SelectObject(pOld);
}

}  // namespace

void CFOPCloudShape::DrawTrackPolygon(CDC* pDC)
{
    const int n = GetTrackPointCount();
    if (!pDC || n <= 0)
        return;
    const POINT* p = GetTrackPointArray();
    // The calls up to EndPath merely record the shape, and StrokeAndFillPath then draws it with
    // the current pen and brush. PolyBezier expects a start point plus three for each segment,
    // which the 25 points of BuildFigurePoints satisfy.
    pDC->BeginPath();
    pDC->PolyBezier(p, n);
    if (p[n - 1].x != p[0].x || p[n - 1].y != p[0].y)
        pDC->LineTo(p[0].x, p[0].y);
    pDC->EndPath();
    pDC->StrokeAndFillPath();
    CloudControlPolygon(pDC, p, n);
    DrawPorts(pDC);
}

void CFOPCloudShape::OnDrawShadow(CDC* pDC)
{
    if (pDC && GetPointCount() > 0)
        DrawShadowPath(pDC, GetPointArray(), GetPointCount());
}

void CFOPCloudShape::OnDrawFlat(CDC* pDC)
{
    if (pDC && GetPointCount() > 0)
        FillPath(pDC, GetPointArray(), GetPointCount(), GetBkColor(), GetPatternColor(), GetBrushType());
}

// Shows the control polygon and not the curve.
void CFOPCloudShape::DrawOutlineFrame(CDC* pDC)
{
    if (pDC && GetPointCount() > 0)
        CloudControlPolygon(pDC, GetPointArray(), GetPointCount());
}

// The list is a local copy, so the conversion to device coordinates leaves the shape's points
// alone. The first flag is TRUE here, while the callouts, which pass flattened points, use FALSE.
void CFOPCloudShape::DrawTrackOutline(CDC* pDC)
{
    FOPPointList arPoints;
    GetOutlinePointList(arPoints);
    if (!pDC || arPoints.GetSize() == 0)
        return;
    pDC->LPtoDP(arPoints.GetData(), static_cast<int>(arPoints.GetSize()));
    if (GetTrackStyle())
        DrawTrackCurve(pDC, arPoints, TRUE, TRUE);
    else
        DrawTrackCurveSingle(pDC, arPoints, TRUE, TRUE);
}

void CFOPCloudShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    polygons.Insert(FOPSimplePolygon(GetPointArray(), GetPointCount(), TRUE), 0xFFFF);
}

// The option selects the mode given to ConvertAllSegments, 2 when it is set and 1 when it is FALSE
// or null. A failed build is passed on as null.
CFODrawShape* CFOPCloudShape::ConvertToPathShape(const void*, const BOOL* pbOption)
{
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    CFOPathShape* pPath = CFOPathShape::BuildFromOutline(*this, polygons, TRUE);
    if (pPath)
        pPath->ConvertAllSegments(pbOption && *pbOption ? 2 : 1);
    return pPath;
}

void CFOPCalloutShape::PrepareShadowDC(CDC* pDC) { FOPrepareLineShadowDC(this, pDC); }
