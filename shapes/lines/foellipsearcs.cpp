/*
 * Builds pies, chords and open arcs from an ellipse rectangle and two handles, and draws, tracks,
 * hit-tests and stores them. Two points become angles, the angles become a Bezier outline, and the
 * outline's points become the shape's points; moving a handle runs the same path again. The
 * outline supplies the kind of each point, curve or corner, while the shape's point array supplies
 * the current positions, so drawing code joins the two. The point order runs from the end angle to
 * the start angle, which is why the open arc reverses it before placing arrows. The shared
 * template is instantiated here for the two base classes in use.
 */
#include "lines/foellipsearcs.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "figures/foarrowline.h"
#include "figures/fobaseendobject.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "geometry/fopgradient.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/folineshadow.h"
#include "shape/foshapehandle.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

#include <cmath>
#include <vector>

// VERSIONABLE_SCHEMA lets MFC load a record with another schema number instead of refusing it, so
// a change to the stored fields has to be handled in Serialize.
IMPLEMENT_SERIAL(CFOPPieShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPChordShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPArcShape2, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

namespace {

POINT EllipseCentre(const RECT& r) { return POINT{FOMidClamped(r.left, r.right), FOMidClamped(r.top, r.bottom)}; }

// Stretches the shorter axis so that the ellipse becomes a circle, then takes the angle. In a 200
// by 100 rectangle the corner lies (100, 50) from the centre; y becomes 50 * 200 / 100 = 100,
// which is the 45 degree diagonal. The result is in hundredths of a degree.
int EllipseAngleOf(const RECT& r, POINT p, bool bRound)
{
    const POINT c = EllipseCentre(r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    POINT v{p.x - c.x, p.y - c.y};
    // A rectangle without width or height has no direction along that axis. The zero tests below
    // also keep the divisions from dividing by zero.
    if (w == 0)
        v.x = 0;
    if (h == 0)
        v.y = 0;
    if (w >= h && h != 0)
        v.y = bRound ? FOMulDiv(v.y, w, h) : static_cast<int>(static_cast<long long>(v.y) * w / h);
    else if (w < h && w != 0)
        v.x = bRound ? FOMulDiv(v.x, h, w) : static_cast<int>(static_cast<long long>(v.x) * h / w);
    return FONormalizeAngleHundredths(FOGetLineAngle(v));
}

// Hundredths on the page to the tenths of the arc constructor.
int ArcConstructorTenths(int a)
{
    // Mirrors the angle and drops the last digit: 9000 gives 900, 0 gives 1800, and 27000 gives
    // -900, which becomes 2700. Angles that differ by less than ten hundredths can fall on the
    // same value.
    int s = 1800 - a / 10;
    if (s < 0)
        s += 3600;
    return s;
}

// Moves p by a length along the straight line to another point: (0, 0) towards (30, 40) by 10
// gives (6, 8). The length is not limited to the distance, so a large one goes past the target.
// Coinciding points have no direction and leave p unchanged.
void EllipseArcMovePoint(POINT& p, const POINT& toward, int nLength)
{
    const double dx = double(toward.x) - p.x, dy = double(toward.y) - p.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (nLength == 0 || d == 0.0)
        return;
    p.x = FOAddClamped(p.x, FORound(dx / d * nLength));
    p.y = FOAddClamped(p.y, FORound(dy / d * nLength));
}

// Without a DC ten steps a curve; for a DC as many as the curve's size asks.
std::vector<POINT> EllipseFlattened(const FOPSimplePolygon& outline, const CDC* pDC = nullptr)
{
    FOPPolygon flat;
    FOPFlattenBezierPolygon(flat, outline, pDC);
    // An empty result gives a null pointer and a size of 0, which makes an empty vector.
    const POINT* p = flat.GetSize() > 0 ? flat.GetPointArray() : nullptr;
    return std::vector<POINT>(p, p + flat.GetSize());
}

// Overwrites the positions in an outline and leaves its point kinds alone, stopping at the shorter
// of the two counts. Callers run MakeUnique first, so that the writes stay out of other outlines.
void EllipseCopyKinds(FOPSimplePolygon& outline, const POINT* pPoints, int nCount)
{
    for (int i = 0; i < nCount && i < outline.GetPointCount(); ++i)
        outline.GetPointForWrite(i) = pPoints[i];
}

}  // namespace

int FOEllipseStartAngle(const RECT& rect, POINT point) { return EllipseAngleOf(rect, point, false); }

int FOEllipseEndAngle(const RECT& rect, POINT point) { return EllipseAngleOf(rect, point, true); }

// Answers the outline from the end angle to the start angle; a pie also gets the centre. The
// constructor works in tenths, so sweeps it cannot resolve are handled before it is used for the
// normal case.
FOPSimplePolygon FOBuildEllipseArc(const RECT& rect, int nStartAngle, int nEndAngle, BOOL bPie)
{
    const POINT c = EllipseCentre(rect);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    const int s1 = ArcConstructorTenths(nStartAngle), s2 = ArcConstructorTenths(nEndAngle);
    // Equal angles give a plain two-point line from the centre to the arc's first point, whatever
    // bPie says.
    if (nStartAngle == nEndAngle) {
        const FOPSimplePolygon arc(c, -(w / 2), h / 2, s2, s1, bPie);
        const POINT pts[2] = {c, arc.GetPoint(0)};
        return FOPSimplePolygon(pts, nullptr, 2, FALSE);
    }
    // Start 9001 and end 9005 both become 900, which would read as a full turn, but the sweep is
    // just 4 hundredths. The reverse, 9005 to 9001, is a sweep of 35996 and goes on to the
    // constructor.
    if (s1 == s2 && FONormalizeAngleHundredths(nEndAngle - nStartAngle) < 10) {
        // A sweep the constructor cannot tell from a full turn: one straight segment.
        POINT e, s;
        FOGetRectPointAtAngle(rect, nEndAngle, e);
        FOGetRectPointAtAngle(rect, nStartAngle, s);
        // A straight piece written as a curve, with each control point on its own end, so the
        // order from end to start and the curve's four-point form stay the same as for a normal
        // arc.
        const POINT pts[5] = {e, e, s, s, c};
        const BYTE kinds[5] = {FOP_POINT_NORMAL, FOP_POINT_CONTROL, FOP_POINT_CONTROL, FOP_POINT_NORMAL,
                               FOP_POINT_NORMAL};
        return FOPSimplePolygon(pts, kinds, bPie ? 5 : 4, FALSE);
    }
    return FOPSimplePolygon(c, -(w / 2), h / 2, s2, s1, bPie);
}

// ---- Shared figure

template <class Base>
FOEllipseArcFigure<Base>::FOEllipseArcFigure()
{
    this->SetFrameHandles(TRUE);
    this->SetWithFont(TRUE);
    this->SetWithShadow(TRUE);
    m_rcEllipse.SetRectEmpty();
}

template <class Base>
FOEllipseArcFigure<Base>::FOEllipseArcFigure(const FOEllipseArcFigure& other) : Base(other)
{
    AssignFigure(other);
}

// Sets up the whole figure. The given points may lie anywhere: they are kept as they are in
// m_ptStart and m_ptEnd, while the handles go to the places on the ellipse at their angles.
template <class Base>
BOOL FOEllipseArcFigure<Base>::BuildFigure(const RECT& rect, const POINT& ptStart, const POINT& ptEnd)
{
    m_ptStart = ptStart;
    m_ptEnd = ptEnd;
    const int a1 = FOEllipseStartAngle(rect, ptStart), a2 = FOEllipseEndAngle(rect, ptEnd);
    POINT h1, h2;
    FOGetRectPointAtAngle(rect, a1, h1);
    FOGetRectPointAtAngle(rect, a2, h2);
    for (int i : {0, 1}) {
        // Slot 0 is the current position and slot 1 the base position. A new figure starts with
        // both equal.
        this->m_anchors[CFODrawShape::kAnchorFirst][i] = h1;
        this->m_anchors[CFODrawShape::kAnchorExt][i] = h2;
    }
    m_arcOutline = FOBuildEllipseArc(rect, a1, a2, IsPieFigure());
    m_trackOutline = m_arcOutline;
    const int n = m_arcOutline.GetPointCount();
    // The count is set first, because the loop writes into m_points by index.
    this->SetPointCount(n);
    for (int i = 0; i < n; ++i)
        this->m_points[static_cast<std::size_t>(i)] = m_arcOutline.GetPoint(i);
    m_rcEllipse = rect;
    Base::Create(CRect(rect), CString());
    return TRUE;
}

// The angles are turned into whole-number points and BuildFigure reads them back from there, so a
// stored angle can differ slightly from the one passed in.
template <class Base>
BOOL FOEllipseArcFigure<Base>::CreateFromAngles(const CRect& rect, int nStartAngle, int nEndAngle, const CString&)
{
    POINT p, q;
    FOGetRectPointAtAngle(rect, FONormalizeAngleHundredths(nStartAngle), p);
    FOGetRectPointAtAngle(rect, FONormalizeAngleHundredths(nEndAngle), q);
    return BuildFigure(rect, p, q);
}

template <class Base>
void FOEllipseArcFigure<Base>::Create(const CRect& rect, const CString&)
{
    // The default figure: for (0, 0, 200, 100) the start point is (200, 100) and the end point
    // (100, 100), two directions that lie 45 degrees apart once the ellipse is scaled to a circle.
    BuildFigure(rect, POINT{rect.right, rect.bottom}, POINT{rect.left + (rect.right - rect.left) / 2, rect.bottom});
}

template <class Base>
int FOEllipseArcFigure<Base>::GetStartAngle()
{
    // Worked out from the base handle and the ellipse rectangle, which share base coordinates.
    // m_ptStart would not do, since moving a handle leaves it unchanged.
    return FOEllipseStartAngle(m_rcEllipse, this->m_anchors[CFODrawShape::kAnchorFirst][1]);
}

template <class Base>
int FOEllipseArcFigure<Base>::GetEndAngle()
{
    return FOEllipseEndAngle(m_rcEllipse, this->m_anchors[CFODrawShape::kAnchorExt][1]);
}

// Copies the figure's own fields. The handles are in m_anchors, a base class member, and are not
// copied here. A tracking outline in progress is not taken over; it starts again from the
// committed one.
template <class Base>
void FOEllipseArcFigure<Base>::AssignFigure(const FOEllipseArcFigure& other)
{
    m_rcEllipse = other.m_rcEllipse;
    m_ptStart = other.m_ptStart;
    m_ptEnd = other.m_ptEnd;
    m_arcOutline = other.m_arcOutline;
    m_trackOutline = m_arcOutline;
}

// Record order: two base handles, ellipse rectangle, the two points as given, the arrows if the
// caller has them, then the outline. Pie and chord pass null, so their records hold no arrows, and
// reading must pass the same choice as writing.
template <class Base>
void FOEllipseArcFigure<Base>::SerializeFigure(CArchive& ar, FOArrowEnds* pArrows)
{
    CPoint& b1 = this->m_anchors[CFODrawShape::kAnchorFirst][1];
    CPoint& b2 = this->m_anchors[CFODrawShape::kAnchorExt][1];
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(b1.x) << static_cast<LONG>(b1.y) << static_cast<LONG>(b2.x) << static_cast<LONG>(b2.y);
        ar << static_cast<LONG>(m_rcEllipse.left) << static_cast<LONG>(m_rcEllipse.top)
           << static_cast<LONG>(m_rcEllipse.right) << static_cast<LONG>(m_rcEllipse.bottom);
        ar << static_cast<LONG>(m_ptStart.x) << static_cast<LONG>(m_ptStart.y) << static_cast<LONG>(m_ptEnd.x)
           << static_cast<LONG>(m_ptEnd.y);
        if (pArrows)
            pArrows->Serialize(ar);
        m_arcOutline.Serialize(ar);
        return;
    }
    // v[0] to v[3] are the handles, v[4] to v[7] the rectangle and v[8] to v[11] the points. They
    // are assigned once the outline has been read too, so a failed read leaves these fields
    // untouched.
    LONG v[12];
    for (LONG& n : v)
        ar >> n;
    if (pArrows)
        pArrows->Serialize(ar);
    FOPSimplePolygon outline;
    outline.Serialize(ar);
    b1 = CPoint(v[0], v[1]);
    b2 = CPoint(v[2], v[3]);
    m_rcEllipse = CRect(v[4], v[5], v[6], v[7]);
    m_ptStart = CPoint(v[8], v[9]);
    m_ptEnd = CPoint(v[10], v[11]);
    m_arcOutline = outline;
    m_trackOutline = m_arcOutline;
    CFOMatrix* pMatrix = this->GetOrCreateMatrix();
    // The current handles are not stored; they come from the base ones through the matrix.
    POINT c1 = b1, c2 = b2;
    pMatrix->TransformPoint(c1);
    pMatrix->TransformPoint(c2);
    this->m_anchors[CFODrawShape::kAnchorFirst][0] = c1;
    this->m_anchors[CFODrawShape::kAnchorExt][0] = c2;
}

// The drag distance is in current coordinates, so the handle is mapped, moved and mapped back.
// Under a scale of 2, base 10 moved by 6 goes to 20, then 26, then back to 13. Without a matrix
// the two systems are the same.
template <class Base>
POINT FOEllipseArcFigure<Base>::MovedBaseHandle(Handle handle, int dx, int dy, const CFOMatrix* pMatrix)
{
    const CFODrawShape::AnchorFamily f = handle == kStartHandle ? CFODrawShape::kAnchorFirst : CFODrawShape::kAnchorExt;
    POINT p = this->m_anchors[f][1];
    if (pMatrix) {
        pMatrix->TransformPoint(p);
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
        pMatrix->InverseTransformPoint(p);
    } else {
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
    return p;
}

// Commits a handle move. One handle takes the moved place, the other keeps its base position, and
// the arc is built again from both angles.
template <class Base>
int FOEllipseArcFigure<Base>::MoveHandle(Handle handle, int dx, int dy)
{
    const POINT moved = MovedBaseHandle(handle, dx, dy, this->GetMatrix());
    const POINT p1 = handle == kStartHandle ? moved : POINT(this->m_anchors[CFODrawShape::kAnchorFirst][1]);
    const POINT p2 = handle == kEndHandle ? moved : POINT(this->m_anchors[CFODrawShape::kAnchorExt][1]);
    const int a1 = FOEllipseStartAngle(m_rcEllipse, p1), a2 = FOEllipseEndAngle(m_rcEllipse, p2);
    POINT onEllipse;
    // The moved handle is put back on the ellipse, since the mouse can leave it anywhere along the
    // ray from the centre.
    FOGetRectPointAtAngle(m_rcEllipse, handle == kStartHandle ? a1 : a2, onEllipse);
    this->m_anchors[handle == kStartHandle ? CFODrawShape::kAnchorFirst : CFODrawShape::kAnchorExt][1] = onEllipse;
    m_arcOutline = FOBuildEllipseArc(m_rcEllipse, a1, a2, IsPieFigure());
    m_trackOutline = m_arcOutline;
    const int n = m_arcOutline.GetPointCount();
    // A new sweep can need another number of points, so the arrays are resized before the base
    // points are written. ApplyMatrixToPoints then derives the current points, and the bounds
    // follow from those.
    if (n != this->GetPointCount())
        this->SetPointCount(n);
    for (int i = 0; i < n; ++i)
        this->m_basePoints[static_cast<std::size_t>(i)] = m_arcOutline.GetPoint(i);
    this->ApplyMatrixToPoints();
    this->UpdateBounds();
    return TRUE;
}

template <class Base>
int FOEllipseArcFigure<Base>::TrackHandle(Handle handle, int dx, int dy)
{
    // Works on a copy of the matrix and changes nothing but the tracking outline and tracking
    // points. It starts from the committed handle each time, so dx and dy are the total distance
    // since the drag began, not the last step.
    CFOMatrix track = *this->GetOrCreateMatrix();
    const POINT moved = MovedBaseHandle(handle, dx, dy, &track);
    const POINT p1 = handle == kStartHandle ? moved : POINT(this->m_anchors[CFODrawShape::kAnchorFirst][1]);
    const POINT p2 = handle == kEndHandle ? moved : POINT(this->m_anchors[CFODrawShape::kAnchorExt][1]);
    m_trackOutline = FOBuildEllipseArc(m_rcEllipse, FOEllipseStartAngle(m_rcEllipse, p1),
                                       FOEllipseEndAngle(m_rcEllipse, p2), IsPieFigure());
    const int n = m_trackOutline.GetPointCount();
    if (n != this->GetTrackPointCount())
        this->SetTrackPointCount(n);
    POINT* pTrack = this->GetTrackPointArray();
    for (int i = 0; i < n && pTrack; ++i) {
        // The outline is in base coordinates; the tracking points are wanted in current ones.
        pTrack[i] = m_trackOutline.GetPoint(i);
        track.TransformPoint(pTrack[i]);
    }
    return TRUE;
}

template <class Base>
void FOEllipseArcFigure<Base>::BakeMatrix()
{
    CFOMatrix* pMatrix = this->GetMatrix();
    // An all-zero rectangle means that no ellipse has been set, and there is nothing to map.
    if (pMatrix && !m_rcEllipse.IsRectNull()) {
        POINT a{m_rcEllipse.left, m_rcEllipse.top}, b{m_rcEllipse.right, m_rcEllipse.bottom};
        pMatrix->TransformPoint(a);
        pMatrix->TransformPoint(b);
        m_rcEllipse = CRect(a.x, a.y, b.x, b.y);
        // A mirroring matrix swaps the corners, while the angle code counts on left before right
        // and top before bottom.
        m_rcEllipse.NormalizeRect();
        for (CFODrawShape::AnchorFamily f : {CFODrawShape::kAnchorFirst, CFODrawShape::kAnchorExt})
            this->m_anchors[f][1] = this->m_anchors[f][0];
    }
    // Has to come last, because the rectangle above still needs the matrix that the base class
    // bakes into the shape.
    Base::BakeMatrix();
}

template <class Base>
void FOEllipseArcFigure<Base>::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    // Works on a copy made unique, so that writing the current positions does not alter
    // m_arcOutline.
    FOPSimplePolygon copy(m_arcOutline);
    copy.MakeUnique();
    EllipseCopyKinds(copy, this->GetPointArray(), this->GetPointCount());
    polygons.Insert(copy, 0xFFFF);
}

template <class Base>
void FOEllipseArcFigure<Base>::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    pList->AddHandle(new CFOShapeHandle(this->m_anchors[CFODrawShape::kAnchorFirst][0], 14), FALSE);
    pList->AddHandle(new CFOShapeHandle(this->m_anchors[CFODrawShape::kAnchorExt][0], 15), FALSE);
}

template <class Base>
void FOEllipseArcFigure<Base>::AddRotateCenterHandle(CFOShapeHandleList* pList)
{
    if (!pList || !this->HasFrameHandles() || this->GetPropRotateProtect())
        return;
    CPoint* centre = this->m_anchors[CFODrawShape::kAnchorCenter];
    // A base centre of (0, 0) counts as not yet set. It is then filled with the centre of the
    // ellipse, the mapped point in slot 0 and its base form in slot 1.
    if (centre[1] == CPoint(0, 0)) {
        CFOMatrix* pMatrix = this->GetOrCreateMatrix();
        POINT c = EllipseCentre(m_rcEllipse);
        pMatrix->TransformPoint(c);
        centre[0] = c;
        POINT b = c;
        pMatrix->InverseTransformPoint(b);
        centre[1] = b;
    }
    pList->AddHandle(new CFOShapeHandle(centre[0], 20), FALSE);
}

template <class Base>
void FOEllipseArcFigure<Base>::UpdateCursor()
{
    Base::UpdateCursor();
    // For pen style 0 the null pen follows the line width: width 0 turns it on, another width
    // turns it off. The setter runs just when the value changes.
    if (this->GetPenStyle() == 0) {
        const BOOL bNull = this->GetLineWidth() == 0;
        if (this->GetPropNullPen() != bNull)
            this->SetNullPen(bNull);
    }
}

template <class Base>
void FOEllipseArcFigure<Base>::DrawOutlineCopy(CDC* pDC, BOOL bClose)
{
    if (!pDC)
        return;
    FOPSimplePolygon copy(m_arcOutline);
    copy.MakeUnique();
    EllipseCopyKinds(copy, this->GetPointArray(), this->GetPointCount());
    // Flattening takes the DC into account and gives logical points. They must be converted to
    // device points while the DC still has its own mapping, before the switch to MM_TEXT.
    std::vector<POINT> flat = EllipseFlattened(copy, pDC);
    if (flat.empty())
        return;
    pDC->LPtoDP(flat.data(), static_cast<int>(flat.size()));
    // One pass: the first tracking pen for double-pen feedback, else the single pen.
    pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    if (CPen* pPen = FOGetGlobalResources().m_penFeedback[this->GetTrackStyle() ? 1u : 2u].get())
        pDC->SelectObject(pPen);
    pDC->MoveTo(flat[0].x, flat[0].y);
    for (std::size_t i = 1; i < flat.size(); ++i)
        pDC->LineTo(flat[i].x, flat[i].y);
    if (bClose && flat.size() >= 2)
        pDC->LineTo(flat[0].x, flat[0].y);
    pDC->RestoreDC(-1);
}

template <class Base>
void FOEllipseArcFigure<Base>::DrawTrackOutline(CDC* pDC)
{
    DrawOutlineCopy(pDC, TRUE);
}

// The template bodies stand in this source file, so other sources can link against these two bases
// alone. A shape on another base needs a further line here.
template class FOEllipseArcFigure<CFODrawShape>;
template class FOEllipseArcFigure<CFODrawPortsShape>;

// ---- Closed figures

namespace {

// Shared by pie and chord. The outline passed in is the shape's own m_arcOutline, and it is
// overwritten with the current positions. Without points the area is left as it was.
void EllipseClosedArea(CFODrawShape& shape, FOPSimplePolygon& outline, CFOArea* pArea, CRect& rcPosition)
{
    if (!pArea || shape.GetPointCount() == 0)
        return;
    outline.MakeUnique();
    EllipseCopyKinds(outline, shape.GetPointArray(), shape.GetPointCount());
    // No DC is given, so the hit area uses the fixed ten steps a curve and does not depend on the
    // zoom.
    const std::vector<POINT> flat = EllipseFlattened(outline);
    pArea->SetPolygon(flat.data(), static_cast<int>(flat.size()));
    rcPosition = pArea->GetBoundRect();
    shape.ExpandForLabel(rcPosition);
}


// The kinds as a plain array for the proxy. The outline must have at least n points, so it has to
// be rebuilt together with the shape's point array.
std::vector<BYTE> EllipseKinds(const FOPSimplePolygon& outline, int n)
{
    std::vector<BYTE> kinds(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        kinds[static_cast<std::size_t>(i)] = outline.GetFlag(i);
    return kinds;
}

}  // namespace

CFOPPieShape::CFOPPieShape() { SetShapeType(kTypeId); }

CFOPPieShape::CFOPPieShape(const CFOPPieShape& other) : FOEllipseArcFigure<CFODrawPortsShape>(other) {}

CFOPPieShape& CFOPPieShape::operator=(const CFOPPieShape& other)
{
    if (this != &other) {
        CFODrawShape::operator=(other);
        AssignFigure(other);
    }
    return *this;
}

// Answers null when the object's memory cannot be allocated, so a caller has to check the result.
CFODrawShape* CFOPPieShape::Copy() const { return new (std::nothrow) CFOPPieShape(*this); }

void CFOPPieShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    SerializeFigure(ar, nullptr);
}

// The last argument is ignored. The matrix is baked in before the bounds are worked out, so the
// bounds describe the final points.
BOOL CFOPPieShape::CreatePie(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd, int)
{
    BuildFigure(rect, ptStart, ptEnd);
    BakeMatrix();
    UpdateBounds();
    return TRUE;
}

void CFOPPieShape::BuildOutlineArea(CFOArea* pArea) { EllipseClosedArea(*this, m_arcOutline, pArea, m_rcPosition); }

void CFOPPieShape::OnDrawFlat(CDC* pDC)
{
    const int n = GetPointCount();
    if (!pDC || n == 0)
        return;
    PrepareProxyFill();
    // A pie mixes curves with straight radii, so the proxy needs each point's kind; the positions
    // alone do not tell a control point from a corner.
    const std::vector<BYTE> kinds = EllipseKinds(m_arcOutline, n);
    CRect rc = GetNormalBoundRect();
    FOGetVisualProxy()->FillPolyDraw(pDC, rc, n, GetPointArray(), kinds.data(), GetBkColor(), GetPatternColor(),
                                     static_cast<UINT>(GetBrushType()), GetBrush(pDC));
}

void CFOPPieShape::OnDrawShadow(CDC* pDC)
{
    const int n = GetPointCount();
    if (!pDC || n == 0)
        return;
    std::vector<POINT> moved(GetPointArray(), GetPointArray() + n);
    // A moved copy is used and the shape's points stay as they are. The clamped sum keeps a
    // coordinate near the integer limit from overflowing.
    for (POINT& p : moved) {
        p.x = FOAddClamped(p.x, GetPropShadowOffsetX());
        p.y = FOAddClamped(p.y, GetPropShadowOffsetY());
    }
    const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
    RECT rc;
    // The fill gets the rectangle of the moved points, not that of the shape, so that it matches
    // the shadow's place.
    FOGetPointsBoundRect(rc, moved.data(), n);
    const std::vector<BYTE> kinds = EllipseKinds(m_arcOutline, n);
    FOGetVisualProxy()->FillPolyDraw(pDC, rc, n, moved.data(), kinds.data(), GetPropShadowColor(),
                                     GetPropShadowPatternColor(), static_cast<UINT>(GetPropShadowBrushType()),
                                     GetShadowBrush(pDC));
}

void CFOPPieShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    FOPSimplePolygon track(m_trackOutline);
    track.MakeUnique();
    // The tracking outline supplies the kinds and the tracking array the positions. Fewer than two
    // flattened points make no outline, but the ports are still drawn.
    EllipseCopyKinds(track, GetTrackPointArray(), GetTrackPointCount());
    const std::vector<POINT> flat = EllipseFlattened(track, pDC);
    if (flat.size() >= 2)
        FOGetVisualProxy()->DrawPolygonOutline(pDC, flat.data(), static_cast<int>(flat.size()));
    DrawPorts(pDC);
}

CFOPChordShape::CFOPChordShape() { SetShapeType(kTypeId); }

CFOPChordShape::CFOPChordShape(const CFOPChordShape& other) : FOEllipseArcFigure<CFODrawPortsShape>(other) {}

CFOPChordShape& CFOPChordShape::operator=(const CFOPChordShape& other)
{
    if (this != &other) {
        CFODrawShape::operator=(other);
        AssignFigure(other);
    }
    return *this;
}

CFODrawShape* CFOPChordShape::Copy() const { return new (std::nothrow) CFOPChordShape(*this); }

void CFOPChordShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    SerializeFigure(ar, nullptr);
}

BOOL CFOPChordShape::CreateChord(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd, int)
{
    BuildFigure(rect, ptStart, ptEnd);
    BakeMatrix();
    UpdateBounds();
    return TRUE;
}

void CFOPChordShape::BuildOutlineArea(CFOArea* pArea) { EllipseClosedArea(*this, m_arcOutline, pArea, m_rcPosition); }

void CFOPChordShape::OnDrawFlat(CDC* pDC)
{
    if (pDC && GetPointCount() > 0)
        FillPath(pDC, GetPointArray(), GetPointCount(), GetBkColor(), GetPatternColor(), GetBrushType());
}

void CFOPChordShape::OnDrawShadow(CDC* pDC)
{
    if (pDC && GetPointCount() > 0)
        DrawShadowPath(pDC, GetPointArray(), GetPointCount());
}

void CFOPChordShape::DrawTrackPolygon(CDC* pDC)
{
    const int n = GetTrackPointCount();
    if (!pDC || n == 0)
        return;
    const POINT* p = GetTrackPointArray();
    pDC->BeginPath();
    pDC->PolyBezier(p, n);
    // Draws the chord itself when the curve's ends differ. PolyBezier does not move the current
    // position, so MoveTo has to set it to the last point before the closing line.
    if (p[0].x != p[n - 1].x || p[0].y != p[n - 1].y) {
        pDC->MoveTo(p[n - 1].x, p[n - 1].y);
        pDC->LineTo(p[0].x, p[0].y);
    }
    pDC->EndPath();
    pDC->StrokeAndFillPath();
    DrawPorts(pDC);
}

// ---- Open arc

CFOPArcShape2::CFOPArcShape2() { SetShapeType(kTypeId); }

// The figure base is default-constructed and the assignment does the copying, because the arrows
// have to be made anew for this shape.
CFOPArcShape2::CFOPArcShape2(const CFOPArcShape2& other) : FOEllipseArcFigure<CFODrawShape>() { *this = other; }

CFOPArcShape2& CFOPArcShape2::operator=(const CFOPArcShape2& other)
{
    if (this == &other)
        return *this;
    CFODrawShape::operator=(other);
    AssignFigure(other);
    // The base assignment must come first: it brings the arrow properties, from which new arrow
    // objects are made after the old ones are dropped.
    m_arrows.Set(FOArrowEnds::kStart, nullptr);
    m_arrows.Set(FOArrowEnds::kEnd, nullptr);
    auto& source = const_cast<CFOPArcShape2&>(other);
    SetStartArrowType(source.GetPropStartArrow());
    SetEndArrowType(source.GetPropEndArrow());
    UpdateCursor();
    return *this;
}

CFODrawShape* CFOPArcShape2::Copy() const { return new (std::nothrow) CFOPArcShape2(*this); }

void CFOPArcShape2::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    // Passes the arrows along, so they stand between the twelve numbers and the outline in the
    // record.
    SerializeFigure(ar, &m_arrows);
}

// Unlike the pie and the chord, the arc is neither baked nor given new bounds here.
BOOL CFOPArcShape2::CreateArc(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd, int)
{
    return BuildFigure(rect, ptStart, ptEnd);
}

void CFOPArcShape2::SetStartArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kStart, nType); }

void CFOPArcShape2::SetEndArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kEnd, nType); }

void CFOPArcShape2::SetStartArrow(CFOBaseEndObject* pArrow)
{
    FOSetLineArrow(*this, m_arrows, FOArrowEnds::kStart, pArrow);
}

void CFOPArcShape2::SetEndArrow(CFOBaseEndObject* pArrow) { FOSetLineArrow(*this, m_arrows, FOArrowEnds::kEnd, pArrow); }

void CFOPArcShape2::UpdateCursor()
{
    CFODrawShape::UpdateCursor();
    FOUpdateLineArrows(*this, m_arrows);
}

// Turns the outline's order round, from end, control, control, start to start, control, control,
// end. FOArrowEnds places the start arrow on the first point, so without this the two arrows would
// change places. Null or empty input gives an empty list.
std::vector<POINT> CFOPArcShape2::ArrowOrder(const POINT* pPoints, int nCount)
{
    if (!pPoints || nCount <= 0)
        return {};
    return std::vector<POINT>(std::make_reverse_iterator(pPoints + nCount), std::make_reverse_iterator(pPoints));
}

CFODrawShape* CFOPArcShape2::ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves)
{
    // An open outline, flattened into lines unless the curves are kept.
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    return BuildPathShape(pFlatten, polygons, FALSE, pbKeepCurves && *pbKeepCurves);
}

void CFOPArcShape2::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() == 0)
        return;
    m_arcOutline.MakeUnique();
    EllipseCopyKinds(m_arcOutline, GetPointArray(), GetPointCount());
    // The tracking outline follows the committed one, so both hold current positions after the
    // area has been built.
    m_trackOutline = m_arcOutline;
    const std::vector<POINT> flat = EllipseFlattened(m_arcOutline);
    pArea->SetPoints(flat.data(), static_cast<int>(flat.size()), CFOArea::kPolyline);
    // The arrows get the flattened points, so each head is aligned with the short last piece of
    // the curve.
    const std::vector<POINT> ordered = ArrowOrder(flat.data(), static_cast<int>(flat.size()));
    m_arrows.AppendHitArea(*pArea, ordered.data(), static_cast<int>(ordered.size()));
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
}

void CFOPArcShape2::OnDrawFlat(CDC* pDC)
{
    const int n = GetPointCount();
    if (!pDC || n == 0)
        return;
    const std::vector<POINT> ordered = ArrowOrder(GetPointArray(), n);
    // Two lists are needed: the curve is drawn from shortened ends, so it does not show past the
    // arrow tips, while the heads are placed on the true ends.
    std::vector<POINT> drawn = ordered;
    if (n >= 2) {
        if (const CFOBaseEndObject* pStart = m_arrows.Get(FOArrowEnds::kStart))
            EllipseArcMovePoint(drawn[0], drawn[1], pStart->m_nLength);
        if (const CFOBaseEndObject* pEnd = m_arrows.Get(FOArrowEnds::kEnd))
            EllipseArcMovePoint(drawn[static_cast<std::size_t>(n - 1)], drawn[static_cast<std::size_t>(n - 2)],
                                pEnd->m_nLength);
    }
    const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
    FOGetVisualProxy()->DrawPolyBezier(pDC, drawn.data(), n);
    m_arrows.Draw(pDC, ordered.data(), n);
}

void CFOPArcShape2::OnDrawShadow(CDC* pDC)
{
    const int n = GetPointCount();
    if (!pDC || n == 0)
        return;
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    const std::vector<POINT> ordered = ArrowOrder(GetPointArray(), n);
    std::vector<POINT> moved = ordered;
    for (POINT& p : moved) {
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
    const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
    FOGetVisualProxy()->DrawPolyBezier(pDC, moved.data(), n);
    // Takes the unshifted points, since DrawShadow is given the offset as well.
    m_arrows.DrawShadow(pDC, ordered.data(), n, dx, dy);
}

void CFOPArcShape2::PrepareShadowDC(CDC* pDC) { FOPrepareLineShadowDC(this, pDC); }

void CFOPArcShape2::DrawTrackPolygon(CDC* pDC)
{
    const int n = GetTrackPointCount();
    if (!pDC || n == 0)
        return;
    // Transparent mode keeps the gaps of a dashed pen from being painted; the old mode is put back
    // afterwards.
    const int nOld = pDC->SetBkMode(TRANSPARENT);
    pDC->PolyBezier(GetTrackPointArray(), n);
    pDC->SetBkMode(nOld);
    const std::vector<POINT> ordered = ArrowOrder(GetTrackPointArray(), n);
    m_arrows.DrawTracking(pDC, ordered.data(), n);
}

// ---- Registration

namespace {
CFODrawShape* EllipseNewPie() { return new CFOPPieShape; }
CFODrawShape* EllipseNewChord() { return new CFOPChordShape; }
CFODrawShape* EllipseNewArc2() { return new CFOPArcShape2; }
struct EllipseArcRegistrar {
    EllipseArcRegistrar() { FORegisterEllipseArcShapes(); }
};
// Its constructor registers the three shapes during static initialisation.
const EllipseArcRegistrar kRegisterEllipseArcs;
}  // namespace

// Ties each type number to its creator. A new shape built on this figure needs its own line here
// to be created by number.
void FORegisterEllipseArcShapes()
{
    FORegisterShapeCreator(CFOPPieShape::kTypeId, &EllipseNewPie);
    FORegisterShapeCreator(CFOPChordShape::kTypeId, &EllipseNewChord);
    FORegisterShapeCreator(CFOPArcShape2::kTypeId, &EllipseNewArc2);
}
