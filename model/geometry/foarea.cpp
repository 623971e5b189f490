/*
 * Builds hit-test regions from straight edges and answers two questions about them: whether a
 * point touches the region, and where a line leaves it. Curves are flattened to integer points
 * first, then stored either as two-point pieces, where only the line counts, or as one closed
 * piece, where the inside counts too. Most shapes are built in a temporary area by SetPoints and
 * merged by Append, because SetPoints empties the area it works on. Each piece keeps its own
 * bounding rectangle, which its hit test uses to reject far points, and the area keeps the union
 * of them.
 */
#include "geometry/foarea.h"

#include "archive.h"
#include "exception.h"
#include "file.h"
#include "geom/focurves.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/fomatrix.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <climits>
#include <cstdint>

IMPLEMENT_SERIAL(CFOSmallArea, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOArea, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

using i64 = std::int64_t;

// An empty piece has this rectangle. The unions below skip it, otherwise every area holding an
// empty piece would stretch to the origin.
bool IsZeroRect(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// The unions take the smaller left and the larger right, which gives a true union only when the
// sides are in order.
RECT Normalized(RECT r)
{
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    return r;
}

// Sums are formed in 64 bits and held to the LONG range here, so 2147483647 + 50 stays 2147483647
// instead of turning negative.
LONG Clamp(i64 v) { return static_cast<LONG>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); }

// Segments P1P2 and Q1Q2 cross unless both ends of one lie strictly on one side of the other
// (collinear counts as the -1 side).
bool EdgeCrossesRay(const POINT& p1, const POINT& p2, const POINT& q1, const POINT& q2)
{
    const int a = FOGetTurnDirection(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y) * FOGetTurnDirection(p1.x, p1.y, p2.x, p2.y, q2.x, q2.y);
    // Because collinear counts as the -1 side, a corner lying exactly on the ray is on the same
    // side for both edges that meet there. An outline passing through the ray at that corner is
    // therefore counted once, not twice.
    const int b = FOGetTurnDirection(q1.x, q1.y, q2.x, q2.y, p1.x, p1.y) * FOGetTurnDirection(q1.x, q1.y, q2.x, q2.y, p2.x, p2.y);
    return !(a > 0 || b > 0);
}

// Projects q onto the segment and compares squared distances, so no root is needed. For a = (0,
// 0), b = (10, 0), q = (4, 3) and tolerance 3, len2 is 100, t is 0.4 and cross is -30; 900 <= 9 *
// 100 holds, so q is a hit.
bool WithinSegmentBand(const POINT& a, const POINT& b, const POINT& q, int tolerance)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    // Coincident ends give no direction, and the division below would be by zero.
    if (len2 == 0) return false;
    const double qx = double(q.x) - a.x, qy = double(q.y) - a.y;
    const double t = (qx * dx + qy * dy) / len2;
    if (t < 0 || t > 1) return false;
    const double cross = qx * dy - qy * dx;
    return cross * cross <= double(tolerance) * tolerance * len2;
}

// Empty archive form shared by the pieces and the areas.
BOOL SaveEmpty(CObject& object, LPCTSTR lpszPath)
{
    try {
        CFile file;
        if (!file.Open(lpszPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return FALSE;
        CArchive ar(&file, CArchive::store, 4096);
        object.Serialize(ar);
        // The archive buffers its output and writes the rest on Close, so it has to close before
        // the file does. A CException raised by that last write also ends in FALSE.
        ar.Close();
        file.Close();
        return TRUE;
    } catch (const CException&) {
        return FALSE;
    }
}

BOOL LoadEmpty(CObject& object, LPCTSTR lpszPath)
{
    try {
        CFile file;
        if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
        // A file of length zero counts as loaded: the object stays as it was and the result is
        // TRUE.
        if (file.GetLength() > 0) {
            CArchive ar(&file, CArchive::load, 4096);
            object.Serialize(ar);
            ar.Close();
        }
        file.Close();
        return TRUE;
    } catch (const CException&) {
        return FALSE;
    }
}

}  // namespace

// CFOSmallArea

CFOSmallArea::CFOSmallArea() = default;

// The tag is a plain pointer that the piece never frees. Copies carry the same one, so a skipped
// piece stays skipped when its area is copied or appended.
CFOSmallArea::CFOSmallArea(const CFOSmallArea& other)
    : CObject(), m_rcBounds(other.m_rcBounds), m_points(other.m_points), m_pSkipTag(other.m_pSkipTag)
{
}

// Null points or a count below 1 give an empty piece with zero bounds.
CFOSmallArea::CFOSmallArea(const POINT* points, int n)
{
    if (points && n > 0) m_points.assign(points, points + n);
    RecalcBounds();
}

CFOSmallArea& CFOSmallArea::operator=(const CFOSmallArea& other)
{
    m_points = other.m_points;
    m_pSkipTag = other.m_pSkipTag;
    RecalcBounds();
    return *this;
}

// Has to run after every change of m_points, since HitTest turns points away by this rectangle
// before it looks at any edge.
void CFOSmallArea::RecalcBounds()
{
    if (m_points.empty()) {
        m_rcBounds = RECT{0, 0, 0, 0};
        return;
    }
    FOGetPointsBoundRect(m_rcBounds, m_points.data(), GetCount());
}

void CFOSmallArea::GetPolygon(FOPPolygon& out) const
{
    out = FOPPolygon(GetCount(), m_points.data(), nullptr);
}

void CFOSmallArea::SetSize(int n)
{
    if (n < 0) return;
    m_points.assign(static_cast<std::size_t>(n), POINT{0, 0});
    RecalcBounds();
}

BOOL CFOSmallArea::SaveToFile(LPCTSTR lpszPath) { return SaveEmpty(*this, lpszPath); }
BOOL CFOSmallArea::LoadFromFile(LPCTSTR lpszPath) { return LoadEmpty(*this, lpszPath); }

BOOL CFOSmallArea::InsertPoint(int index, const POINT& pt) { return InsertPoints(index, &pt, 1); }

BOOL CFOSmallArea::InsertArray(int index, const std::vector<POINT>& points)
{
    return InsertPoints(index, points.data(), static_cast<int>(points.size()));
}

// An index equal to the count appends. The source must lie outside this piece, because a vector
// cannot insert a range of its own elements.
BOOL CFOSmallArea::InsertPoints(int index, const POINT* points, int n)
{
    if (index < 0 || index > GetCount() || !points || n <= 0) return FALSE;
    m_points.insert(m_points.begin() + index, points, points + n);
    RecalcBounds();
    return TRUE;
}

// Returns the index it was given even when that is out of range and nothing was stored, so the
// result does not tell success.
int CFOSmallArea::SetPoint(int index, const POINT& pt)
{
    if (index >= 0 && index < GetCount()) {
        m_points[static_cast<std::size_t>(index)] = pt;
        RecalcBounds();
    }
    return index;
}

BOOL CFOSmallArea::RemovePoint(int index)
{
    if (index < 0 || index >= GetCount()) return FALSE;
    m_points.erase(m_points.begin() + index);
    RecalcBounds();
    return TRUE;
}

POINT CFOSmallArea::GetPoint(int index) const
{
    if (index < 0 || index >= GetCount()) return POINT{0, 0};
    return m_points[static_cast<std::size_t>(index)];
}

// Counts how often a horizontal ray from the point to the right meets the outline; an odd count
// means inside. The tolerance widens two-point pieces only. For other pieces it merely lengthens
// the ray.
BOOL CFOSmallArea::HitTest(int x, int y, int tolerance) const
{
    const bool bSegment = GetCount() == 2;
    CRect test(m_rcBounds);
    if (bSegment && tolerance > 0) test.InflateRect(tolerance, tolerance);
    test.NormalizeRect();
    if (!test.PtInRect(CPoint(x, y))) return FALSE;

    std::vector<POINT> band;
    const std::vector<POINT>* pts = &m_points;
    if (bSegment && tolerance > 0) {
        const POINT a = m_points[0], b = m_points[1];
        // Turning the segment level makes its normal vertical, so the band is a plain shift of y
        // by the tolerance, turned back afterwards. For (0, 0) to (0, 10) with an angle of 900 and
        // tolerance 2, the ends become (0, 0) and (10, 0), and the band comes back as x from -2 to
        // 2, y from 0 to 10.
        const int angle = FOGetLineAngleTenths(a.x, a.y, b.x, b.y);
        CFOMatrix m;
        m.Rotate(-angle);
        POINT p0 = a, p1 = b;
        m.TransformPoint(p0);
        m.TransformPoint(p1);
        band = {POINT{p0.x, p0.y - tolerance}, POINT{p1.x, p1.y - tolerance}, POINT{p1.x, p1.y + tolerance},
                POINT{p0.x, p0.y + tolerance}};
        for (POINT& p : band) m.InverseTransformPoint(p);
        pts = &band;
        // The band's edges belong to it: a point on the segment or within the tolerance of it,
        // between its ends, is a hit even where the crossing count is split at an edge.
        if (WithinSegmentBand(a, b, POINT{x, y}, tolerance)) return TRUE;
    }

    const std::vector<POINT>& p = *pts;
    const auto n = p.size();
    if (n == 0) return FALSE;
    const POINT from{x, y};
    // The ray must end beyond the outline, or crossings would be missed and the parity would be
    // wrong. With a right side of 100 and tolerance 3 it ends at x = 153.
    const POINT to{Clamp(i64(m_rcBounds.right) + tolerance + 50), y};
    int crossings = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The last pass joins the last point to the first, so a polygon piece need not repeat its
        // first point.
        const POINT& s = i + 1 < n ? p[i] : p[n - 1];
        const POINT& e = i + 1 < n ? p[i + 1] : p[0];
        // A point exactly on a corner is a hit whatever the crossing count says.
        if (s.x == x && s.y == y) return TRUE;
        if (EdgeCrossesRay(s, e, from, to)) ++crossings;
    }
    // From (5, 5) in a square from 0 to 10 the ray meets the right side only, 1 crossing, a hit.
    // From the gap of a U shape it meets both sides of the right arm, 2 crossings, a miss.
    return crossings % 2;
}

// CFOArea

CFOArea::CFOArea() = default;

CFOArea::CFOArea(const CFOArea& other) : CObject(), m_pieces(other.m_pieces)
{
    if (other.m_pExtra) m_pExtra = std::make_unique<FOPPolyPolygon>(*other.m_pExtra);
    RecalcBounds();
}

CFOArea& CFOArea::operator=(const CFOArea& other)
{
    if (this == &other) return *this;
    m_pieces = other.m_pieces;
    m_pExtra = other.m_pExtra ? std::make_unique<FOPPolyPolygon>(*other.m_pExtra) : nullptr;
    // RecalcBounds leaves the rectangle alone when there are no pieces, so the old one would
    // survive the assignment of an empty area.
    m_rcBounds = RECT{0, 0, 0, 0};
    RecalcBounds();
    return *this;
}

// Defined here because the header only forward declares FOPPolyPolygon, and unique_ptr needs the
// complete type to delete it.
CFOArea::~CFOArea() = default;

BOOL CFOArea::SaveToFile(LPCTSTR lpszPath) { return SaveEmpty(*this, lpszPath); }
BOOL CFOArea::LoadFromFile(LPCTSTR lpszPath) { return LoadEmpty(*this, lpszPath); }

// Does not touch the area's rectangle: callers add their pieces and then run RecalcBounds once.
void CFOArea::AddPiece(const POINT* points, int n) { m_pieces.emplace_back(points, n); }

// Open kinds become one piece per edge, so 4 points give 3 pieces, while closed kinds become a
// polygon piece. The points must not belong to a piece of this area, since Clear drops the pieces
// before the points are read. An unknown kind leaves the area empty.
void CFOArea::SetPoints(const POINT* points, int n, int kind)
{
    Clear();
    if (!points) n = 0;
    const auto addSegments = [this](const POINT* p, int count) {
        for (int i = 0; i + 1 < count; ++i) AddPiece(p + i, 2);
    };
    switch (kind) {
    case kPolyline:
        addSegments(points, n);
        break;
    case kPolygon:
        if (n == 2) AddPiece(points, 2);
        AddPiece(points, n);
        break;
    case kOpenBezier:
    case kClosedBezier:
        // A cubic curve needs four points; with fewer, the points are joined by straight lines.
        if (n < 4) {
            if (kind == kOpenBezier) {
                addSegments(points, n);
            } else {
                if (n == 2) AddPiece(points, 2);
                AddPiece(points, n);
            }
            break;
        } else {
            std::vector<POINT> curve;
            FOFlattenBezier(curve, points, n);
            const int count = static_cast<int>(curve.size());
            if (kind == kOpenBezier)
                addSegments(curve.data(), count);
            else
                AddPiece(curve.data(), count);
        }
        break;
    default:
        break;
    }
    RecalcBounds();
}

// Type 6 starts a figure, 2 and 3 draw a line to the point, and 4 and 5 draw a curve that uses
// three points. Type 3 also closes the figure. Every edge becomes a two-point piece, and the path
// points gather the same edges for the fill.
void CFOArea::SetPath(const POINT* points, const BYTE* types, int n, const int* pFill)
{
    Clear();
    // Clear leaves the path points alone, so a second path would otherwise be added to the first.
    m_pathPoints.clear();
    if (!points || !types) n = 0;
    POINT current{0, 0}, start{0, 0};
    bool bStart = false;
    const auto segment = [this](const POINT& a, const POINT& b, bool bRecord) {
        const POINT p[2] = {a, b};
        AddPiece(p, 2);
        if (bRecord) {
            // Both ends of each line are recorded, so inner joints appear twice: 3 lines give 6
            // path points.
            m_pathPoints.push_back(a);
            m_pathPoints.push_back(b);
        }
    };
    int i = 0;
    for (; i < n; ++i) {
        switch (types[i]) {
        case 6:
            current = start = points[i];
            bStart = true;
            break;
        case 2:
        case 3:
            segment(current, points[i], true);
            current = points[i];
            if (types[i] == 3 && bStart) {
                segment(current, start, true);
                current = start;
                // The figure is closed once only. Lines that follow without a new type 6 go on
                // from its start point.
                bStart = false;
            }
            break;
        case 4:
        case 5:
            if (i + 2 >= n) {
                i = n;  // an incomplete curve ends the path
                break;
            }
            AddCurve(current, points[i], points[i + 1], points[i + 2], true);
            current = points[i + 2];
            i += 2;
            if (types[i - 2] == 5 && bStart) {
                segment(current, start, true);
                current = start;
                bStart = false;
            }
            break;
        default:
            break;
        }
    }
    // With a null or zero fill only the outline can be hit. Otherwise all recorded points, of
    // every figure, form one further closed piece.
    if (pFill && *pFill) {
        // The closing edge of a figure still open is added as a piece but not recorded.
        if (bStart && i > 1) segment(current, start, false);
        AddPiece(m_pathPoints.data(), static_cast<int>(m_pathPoints.size()));
    }
    RecalcBounds();
}

void CFOArea::AddCurve(const POINT& p0, const POINT& p1, const POINT& p2, const POINT& p3, bool bPath)
{
    const POINT p[4] = {p0, p1, p2, p3};
    std::vector<POINT> curve;
    FOFlattenBezier(curve, p, 4);
    // Each piece reads two neighbouring points, so the loop stops one short of the end. Writing
    // the test as i + 1 < size also keeps it right for an empty curve, where size - 1 would wrap.
    for (std::size_t i = 0; i + 1 < curve.size(); ++i) AddPiece(&curve[i], 2);
    if (bPath) m_pathPoints.insert(m_pathPoints.end(), curve.begin(), curve.end());
    RecalcBounds();
}

void CFOArea::AddCurveSegment(const POINT& p0, const POINT& p1, const POINT& p2, const POINT& p3)
{
    AddCurve(p0, p1, p2, p3, false);
}

void CFOArea::AddPathCurve(const POINT& p0, const POINT& p1, const POINT& p2, const POINT& p3)
{
    AddCurve(p0, p1, p2, p3, true);
}

// SetPoints would empty this area, so the line is built in a temporary one and appended.
// AddPolyline and AddPolygon work the same way.
void CFOArea::AddLine(const POINT& a, const POINT& b)
{
    const POINT p[2] = {a, b};
    CFOArea t;
    t.SetPoints(p, 2, kPolyline);
    Append(t);
}

void CFOArea::AddPolyline(const POINT* points, int n)
{
    CFOArea t;
    t.SetPoints(points, n, kPolyline);
    Append(t);
}

void CFOArea::AddPolygon(const POINT* points, int n)
{
    CFOArea t;
    t.SetPoints(points, n, kPolygon);
    Append(t);
}

// The horizontal radius is passed negated, unlike in AddEllipseArc. With left 10 and right 21 the
// centre is x = 15 and the radius passed is -5.
void CFOArea::AddArc(const RECT& r, int start, int end)
{
    const POINT c{Clamp((i64(r.left) + r.right) / 2), Clamp((i64(r.top) + r.bottom) / 2)};
    AddSimplePolygon(FOPSimplePolygon(c, -((r.right - r.left) / 2), (r.bottom - r.top) / 2, start, end, FALSE), FALSE);
}

void CFOArea::AddEllipseArc(const POINT& centre, int rx, int ry, int start, int end)
{
    AddSimplePolygon(FOPSimplePolygon(centre, rx, ry, start, end, FALSE), FALSE);
}

// Uses the same centre and radii as AddArc but adds a closed shape, so points inside the pie are
// hits, whereas an arc is hit on its line only.
void CFOArea::AddPie(const RECT& r, int start, int end)
{
    const POINT c{Clamp((i64(r.left) + r.right) / 2), Clamp((i64(r.top) + r.bottom) / 2)};
    AddSimplePolygon(FOPSimplePolygon(c, -((r.right - r.left) / 2), (r.bottom - r.top) / 2, start, end, TRUE), TRUE);
}

void CFOArea::AddBezierPoints(const POINT& p0, const POINT& p1, const POINT& p2, const POINT& p3, BOOL bClosed)
{
    const POINT p[4] = {p0, p1, p2, p3};
    const BYTE f[4] = {FOP_POINT_JOINT, FOP_POINT_CONTROL, FOP_POINT_CONTROL, FOP_POINT_NORMAL};
    AddSimplePolygon(FOPSimplePolygon(p, f, 4, FALSE), bClosed);
}

void CFOArea::AddPointList(const POINT* points, int n, BOOL bClosed)
{
    // A negative count would turn into a huge vector size below.
    if (!points || n <= 0) return;
    std::vector<BYTE> flags(static_cast<std::size_t>(n), FOP_POINT_NORMAL);
    // Curves share their end points, so each takes three new points. 7 points give 2 curves
    // flagged joint, control, control, joint, control, control, normal; with 8 points the last two
    // are both normal and belong to no further curve.
    for (int k = 0; k < (n - 1) / 3; ++k) {
        flags[static_cast<std::size_t>(3 * k)] = FOP_POINT_JOINT;
        flags[static_cast<std::size_t>(3 * k + 1)] = FOP_POINT_CONTROL;
        flags[static_cast<std::size_t>(3 * k + 2)] = FOP_POINT_CONTROL;
    }
    AddSimplePolygon(FOPSimplePolygon(points, flags.data(), n, FALSE), bClosed);
}

void CFOArea::AddRect(const RECT& r)
{
    const POINT p[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    AddPolygon(p, 4);
}

void CFOArea::AddRects(const RECT* rects, int n)
{
    if (!rects) return;
    for (int i = 0; i < n; ++i) AddRect(rects[i]);
}

void CFOArea::AddEllipse(const RECT& rect)
{
    const FOPRect r(rect);
    AddSimplePolygon(FOPSimplePolygon(r, r.GetWidth() / 2, r.GetHeight() / 2), TRUE);
}

void CFOArea::AddSimplePolygon(const FOPSimplePolygon& polygon, BOOL bClosed)
{
    if (polygon.GetPointCount() == 0) return;
    FOPPolygon flat;
    FOPFlattenBezierPolygon(flat, polygon);
    const POINT* p = flat.GetPointArray();
    const int n = flat.GetSize();
    CFOArea t;
    if (bClosed) {
        // Three points that return to the first enclose nothing. Kept as a single segment, the
        // shape gets the tolerance band in HitTest, which a three-point piece would not.
        if (n == 3 && p[2] == p[0])
            t.SetPoints(p, 2, kPolyline);
        else
            t.SetPolygon(p, n);
    } else {
        t.SetPoints(p, n, kPolyline);
    }
    Append(t);
}

void CFOArea::AddCompositePolygon(const FOPSimpleCompositePolygon& polygons, BOOL bClosed)
{
    for (LONG i = 0; i < polygons.GetCount(); ++i) {
        const FOPSimplePolygon* p = polygons.GetObject(i);
        if (p && p->GetPointCount() > 0) AddSimplePolygon(*p, bClosed);
    }
}

void CFOArea::Append(const CFOArea& other)
{
    // Inserting a vector's own range into itself is not allowed, so self-append goes through a
    // copy.
    if (&other == this) {
        const CFOArea copy(other);
        Append(copy);
        return;
    }
    const std::size_t nOld = m_pieces.size();
    m_pieces.insert(m_pieces.end(), other.m_pieces.begin(), other.m_pieces.end());
    if (other.m_pExtra) {
        if (!m_pExtra) {
            m_pExtra = std::make_unique<FOPPolyPolygon>(*other.m_pExtra);
        } else {
            for (LONG i = 0; i < other.m_pExtra->GetCount(); ++i) m_pExtra->Insert(other.m_pExtra->GetObject(i));
        }
    }
    if (nOld == 0) {
        RecalcBounds();
        return;
    }
    // The bounds so far grow by the new pieces only, so that appending many areas stays linear.
    RECT r = m_rcBounds;
    for (std::size_t i = nOld; i < m_pieces.size(); ++i) {
        const RECT b = Normalized(RECT(m_pieces[i].GetBoundRect()));
        if (IsZeroRect(b)) continue;
        if (IsZeroRect(r)) {
            r = b;
            continue;
        }
        r = RECT{std::min(r.left, b.left), std::min(r.top, b.top), std::max(r.right, b.right), std::max(r.bottom, b.bottom)};
    }
    m_rcBounds = r;
}

// Extra polygons take part in HitTest only; neither the bounds nor FirstIntersection look at them.
void CFOArea::AddExtraPolygon(const FOPPolygon& polygon)
{
    if (!m_pExtra) m_pExtra = std::make_unique<FOPPolyPolygon>();
    m_pExtra->Insert(polygon);
}

void CFOArea::Clear()
{
    m_pieces.clear();
    m_rcBounds = RECT{0, 0, 0, 0};
    m_pExtra.reset();
}

// GetPiece hands out writable pieces, and the area is not told when one changes, so the union is
// formed afresh here. After such a change run RecalcBounds before Append, which grows the stored
// rectangle.
CRect CFOArea::GetBoundRect()
{
    RecalcBounds();
    return CRect(m_rcBounds);
}

void CFOArea::RecalcBounds()
{
    if (m_pieces.empty()) return;
    RECT r = Normalized(RECT(m_pieces[0].GetBoundRect()));
    for (std::size_t i = 1; i < m_pieces.size(); ++i) {
        const RECT b = Normalized(RECT(m_pieces[i].GetBoundRect()));
        if (IsZeroRect(b)) continue;
        // The first piece may be empty; the first real rectangle then replaces the zero one. An
        // empty piece followed by (5, 5, 9, 9) gives (5, 5, 9, 9), not (0, 0, 9, 9).
        if (IsZeroRect(r)) {
            r = b;
            continue;
        }
        r = RECT{std::min(r.left, b.left), std::min(r.top, b.top), std::max(r.right, b.right), std::max(r.bottom, b.bottom)};
    }
    m_rcBounds = r;
}

const CFOSmallArea* CFOArea::GetPiece(int index) const
{
    if (index < 0 || index >= GetPieceCount()) return nullptr;
    return &m_pieces[static_cast<std::size_t>(index)];
}

// The pointer leads into the vector, so it is valid only until pieces are added or cleared.
CFOSmallArea* CFOArea::GetPiece(int index)
{
    if (index < 0 || index >= GetPieceCount()) return nullptr;
    return &m_pieces[static_cast<std::size_t>(index)];
}

CRect CFOArea::GetPieceBounds(int index) const
{
    const CFOSmallArea* p = GetPiece(index);
    return p ? p->GetBoundRect() : CRect();
}

BOOL CFOArea::HitTest(int x, int y, int tolerance) const
{
    for (const CFOSmallArea& piece : m_pieces)
        if (!piece.GetSkipTag() && piece.HitTest(x, y, tolerance)) return TRUE;
    // Extras are tested without the tolerance, and only when no piece was hit.
    if (m_pExtra) return FOPointInPolyPolygon(*m_pExtra, POINT{x, y}) ? TRUE : FALSE;
    return FALSE;
}

// Keeps the crossing farthest from a. For a = (0, 0), b = (100, 0) and a square with x from 20 to
// 40 around the line, r moves to 20, then 40, and a margin of 5 gives 45. Without a crossing r
// stays at a, and the steps below still move it toward b.
void CFOArea::FirstIntersection(POINT& out, const POINT& a, const POINT& b, const int* pMargin) const
{
    // Equal points give no direction. Leaving here also keeps len, the divisor of the margin
    // split, from being zero.
    if (a == b) {
        out = a;
        return;
    }
    // Crossings are compared along the axis on which the line runs farther, where the coordinate
    // cannot be constant. Ties use y.
    const bool bAxisX = std::abs(i64(a.y) - b.y) < std::abs(i64(a.x) - b.x);
    const bool bPositive = bAxisX ? a.x < b.x : a.y < b.y;
    const auto along = [bAxisX](const POINT& p) { return bAxisX ? p.x : p.y; };
    POINT r = a;
    const auto consider = [&](const POINT& s, const POINT& e) {
        if (!FOSegmentsCross(a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y)) return;
        POINT c;
        if (!FOLineIntersection(c, a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y)) return;
        if (bPositive ? along(c) > along(r) : along(c) < along(r)) r = c;
    };
    // Pieces with a skip tag count here, unlike in HitTest.
    for (const CFOSmallArea& piece : m_pieces) {
        const int n = piece.GetCount();
        if (n < 2) continue;
        const POINT* p = piece.GetPoints();
        for (int i = 0; i + 1 < n; ++i) consider(p[i], p[i + 1]);
        // Closes polygon pieces. For a two-point piece it is the same edge again, which changes
        // nothing because a crossing must be strictly farther to replace r.
        consider(p[0], p[n - 1]);
    }
    // A line running left or up gets one extra unit toward b, unless that would pass it: a
    // crossing at x = 20 on the way from 100 to 0 becomes 19.
    if (b.x < a.x && i64(r.x) - 1 >= b.x) r.x = FOSubClamped(r.x, 1);
    if (b.y < a.y && i64(r.y) - 1 >= b.y) r.y = FOSubClamped(r.y, 1);

    const int m = pMargin ? *pMargin : 0;
    if (m != 0) {
        const auto toward = [](LONG v, LONG target, i64 d) {
            if (target > v) return static_cast<LONG>(std::min<i64>(i64(v) + d, target));
            if (target < v) return static_cast<LONG>(std::max<i64>(i64(v) - d, target));
            return v;
        };
        if (a.x == b.x) {
            r.y = a.y < b.y ? static_cast<LONG>(std::min<i64>(i64(r.y) + m, b.y))
                            : static_cast<LONG>(std::max<i64>(i64(r.y) - m, b.y));
        } else if (a.y == b.y) {
            r.x = a.x < b.x ? static_cast<LONG>(std::min<i64>(i64(r.x) + m, b.x))
                            : static_cast<LONG>(std::max<i64>(i64(r.x) - m, b.x));
        } else {
            // Splits the margin over both axes in proportion to the line. From (0, 0) to (30, 40)
            // with margin 10, len is 50, dx is 6 and dy is 8; each axis stops at b.
            const int len = FORound(FODistance(a.x, a.y, b.x, b.y));
            const int dx = MulDiv(m, std::abs(b.x - a.x), len);
            const int dy = MulDiv(m, std::abs(b.y - a.y), len);
            r.x = toward(r.x, b.x, dx);
            r.y = toward(r.y, b.y, dy);
        }
    }
    out = r;
}
