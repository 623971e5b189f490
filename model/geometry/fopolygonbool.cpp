/*
 * Computes union, intersection and difference of polygon sets, which are held in two copy-on-write
 * layers: a set owns handles, and the handles share counted point arrays. A boolean run turns
 * closed polygons into doubly linked rings of nodes, inserts nodes where edges meet, exchanges
 * next links at those cuts, then keeps rings by how deeply they are enclosed and writes them back.
 * Ring direction carries meaning: with y up, a clockwise ring adds area and a counter-clockwise
 * one removes it, so the operands are oriented before they are combined.
 */
#include "geometry/fopolygonbool.h"

#include "archive.h"
#include "cstring.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

IMPLEMENT_SERIAL(FOPSmallWatcher, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(FOPCompleteWatcher, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

constexpr double kPbEps = FOP_BOOL_EPSILON;
constexpr double kPbTop = 0.9999999;  // greatest segment parameter of a cut

// Thrown by a ring walk that meets a broken link or does not come back to its start.
struct PbMalformedRing {
    const char16_t* reason;
};

[[noreturn, gnu::noinline, gnu::cold]] void PbThrowMalformed(const char16_t* reason) { throw PbMalformedRing{reason}; }

// Compares x and y separately and ignores z. Nearness does not carry over: a near b and b near c
// does not make a near c.
bool PbNear(const FOPPoint3D& a, const FOPPoint3D& b)
{
    return std::fabs(a.x - b.x) < kPbEps && std::fabs(a.y - b.y) < kPbEps;
}

// P inside the segment S + tD (ends excluded); t is set only then.
bool PbPointOnSegment(const FOPPoint3D& p, const FOPPoint3D& s, const FOPPoint3D& d, double& t)
{
    double v;
    // An axis along which the segment has no length cannot be divided by, so there the coordinate
    // itself is compared and the other axis gives the parameter.
    if (std::fabs(d.x) < kPbEps) {
        if (std::fabs(d.y) < kPbEps || std::fabs(p.x - s.x) >= kPbEps) return false;
        v = (p.y - s.y) / d.y;
    } else if (std::fabs(d.y) >= kPbEps) {
        // On a slanted segment both axes must give the same parameter. With s = (0, 0) and d =
        // (10, 5), p = (4, 2) gives 0.4 twice; p = (4, 3) gives 0.4 and 0.6 and is rejected.
        const double tx = (p.x - s.x) / d.x, ty = (p.y - s.y) / d.y;
        if (std::fabs(tx - ty) >= kPbEps) return false;
        v = (tx + ty) / 2;
    } else {
        if (std::fabs(p.y - s.y) >= kPbEps) return false;
        v = (p.x - s.x) / d.x;
    }
    if (v < kPbEps || v > kPbTop) return false;
    t = v;
    return true;
}

// Crossing of the segments A + t DA and B + u DB inside both (ends excluded).
bool PbFindCut(const FOPPoint3D& a, const FOPPoint3D& da, const FOPPoint3D& b, const FOPPoint3D& db, double& t)
{
    const double c = da.x * db.y - da.y * db.x;
    // c is the cross product of the directions. Near zero they are parallel, which includes
    // segments lying on one another; the callers try PbPointOnSegment next for those.
    if (std::fabs(c) <= kPbEps) return false;
    // Solves A + v DA = B + u DB. With a = (0, 0), da = (4, 0), b = (1, -1), db = (0, 2): c = 8, v
    // = 2 / 8 = 0.25 and u = 1 / 2 = 0.5.
    const double v = (db.x * (a.y - b.y) + db.y * (b.x - a.x)) / c;
    if (v < kPbEps || v > kPbTop) return false;
    if (std::fabs(db.x) <= kPbEps && std::fabs(db.y) <= kPbEps) return false;
    const double u = std::fabs(db.x) > std::fabs(db.y) ? (a.x + v * da.x - b.x) / db.x : (a.y + v * da.y - b.y) / db.y;
    if (u < kPbEps || u > kPbTop) return false;
    t = v;
    return true;
}

// The edge (q0, q1) counts for the even-odd test of p (it crosses the ray to the right of p).
bool PbEdgeCounts(const FOPPoint3D& q0, const FOPPoint3D& q1, const FOPPoint3D& p, bool bBorder)
{
    // An end level with p within the tolerance counts as above it. So where the outline passes
    // through the ray at a corner, one of the two edges counts, not both, and a horizontal edge
    // does not count. The test also ensures that q0.y and q1.y differ for the division below.
    if ((q0.y - p.y > -kPbEps) == (q1.y - p.y > -kPbEps)) return false;
    const bool r0 = q0.x - p.x > -kPbEps, r1 = q1.x - p.x > -kPbEps;
    if (r0 && r1) return true;
    if (r0 == r1) return false;
    // The ends lie on different sides of p, so the x at p's height decides. For p = (0, 0), q0 =
    // (-1, -1), q1 = (3, 1): x = 3 - 1 * (-4) / (-2) = 1, right of p, and the edge counts.
    const double x = q1.x - (q1.y - p.y) * (q0.x - q1.x) / (q0.y - q1.y);
    return bBorder ? x > p.x : x - p.x > -kPbEps;
}

double PbAngle(const FOPPoint3D& from, const FOPPoint3D& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// The angle a measured from the reference, in [0, 2 pi).
double PbAngleFrom(double ref, double a)
{
    constexpr double kTurn = 2 * std::numbers::pi;
    // fmod keeps the sign of its first operand, hence the added turn: ref = 3, a = -3 gives -6 +
    // 6.283 = 0.283. A tiny negative v can round up to the full turn, which is mapped to 0.
    double v = std::fmod(a - ref, kTurn);
    if (v < 0) v += kTurn;
    return v >= kTurn ? 0.0 : v;
}

bool PbBoxesOverlap(const FOPBox3D& a, const FOPBox3D& b)
{
    return a.max.x - b.min.x > -kPbEps && b.max.x - a.min.x > -kPbEps && a.max.y - b.min.y > -kPbEps &&
           b.max.y - a.min.y > -kPbEps;
}

bool PbBoxInside(const FOPBox3D& inner, const FOPBox3D& outer)
{
    return inner.min.x - outer.min.x > -kPbEps && outer.max.x - inner.max.x > -kPbEps &&
           inner.min.y - outer.min.y > -kPbEps && outer.max.y - inner.max.y > -kPbEps;
}

struct PbRange {
    double x0, x1, y0, y1;
    PbRange(const FOPPoint3D& a, const FOPPoint3D& b)
        : x0(std::min(a.x, b.x)), x1(std::max(a.x, b.x)), y0(std::min(a.y, b.y)), y1(std::max(a.y, b.y))
    {
    }
    bool Meets(const PbRange& o) const
    {
        return x1 - o.x0 > -kPbEps && o.x1 - x0 > -kPbEps && y1 - o.y0 > -kPbEps && o.y1 - y0 > -kPbEps;
    }
};

LONG PbTruncate(double v)
{
    constexpr LONG lo = std::numeric_limits<LONG>::min(), hi = std::numeric_limits<LONG>::max();
    // The negated comparisons also catch NaN, which becomes lo. The limits come first because
    // casting a value outside the range of LONG is undefined; the cast drops the fraction, so -2.7
    // becomes -2.
    if (!(v > double(lo))) return lo;
    if (!(v < double(hi))) return hi;
    return static_cast<LONG>(v);
}

// The corner a ring's turn is read at when it encloses no area: of the points the ring passes
// once, the least in x, then y, then z. At a point passed twice the turn joins two parts of the
// ring, and which part comes first there depends on where the ring starts and which way it runs.
// The first of the least points when every point is passed twice.
template <class PointAt>
std::size_t PbTurnCorner(std::size_t n, PointAt at)
{
    const auto less = [&](std::size_t a, std::size_t b) {
        const FOPPoint3D &p = at(a), &q = at(b);
        if (p.x != q.x) return p.x < q.x;
        if (p.y != q.y) return p.y < q.y;
        return p.z < q.z;
    };
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), less);
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && at(order[j]) == at(order[i])) ++j;
        if (j == i + 1) return order[i];
        i = j;
    }
    return n > 0 ? order[0] : 0;
}

// Target for writes to an index that cannot exist. The one point is shared and reset by the next
// call, so a reference to it must not be kept.
FOPPoint3D& PbScratchPoint()
{
    static FOPPoint3D scratch;
    scratch = FOPPoint3D();
    return scratch;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FOPSmallWatcherData

FOPSmallWatcherData::FOPSmallWatcherData(LONG nCapacity, LONG nGrow) : m_nGrow(nGrow)
{
    SetCapacity(nCapacity, true);
}

// The source is not const because its retained old array is released first. Only the closed flag
// is carried over; the reference count is not copied.
FOPSmallWatcherData::FOPSmallWatcherData(FOPSmallWatcherData& other) : m_nGrow(other.m_nGrow)
{
    other.FreeOldBuffer();
    m_nFlags = other.m_nFlags & kClosed;
    SetCapacity(other.m_nCapacity, true);
    std::copy(other.m_points.begin(), other.m_points.end(), m_points.begin());
    m_nCount = other.m_nCount;
}

void FOPSmallWatcherData::SetCapacity(LONG n, bool bFreeOld)
{
    n = std::max<LONG>(n, 0);
    if (n == m_nCapacity) return;
    FreeOldBuffer();
    const LONG old = m_nCapacity;
    if (old != 0 && old < n) {
        const LONG step = std::max<LONG>(m_nGrow, 1);
        // Growth of a non-empty array is rounded up to whole steps: from 4 with a step of 4, a
        // request for 6 gives 8 and one for 9 gives 4 + 4 * (4 / 4 + 1) = 12. A first allocation
        // gets the exact size.
        n = old + step * ((n - old - 1) / step + 1);
    }
    std::vector<FOPPoint3D> fresh(static_cast<std::size_t>(n));
    if (old != 0) {
        std::copy_n(m_points.begin(), std::min(old, n), fresh.begin());
        m_nCount = std::min(m_nCount, n);
    }
    if (!bFreeOld && old != 0) {
        // Moving the vector leaves its elements in place, so references into the old array stay
        // readable until the next FreeOldBuffer. In w.GetPointForWrite(n) = w.GetPoint(0) the
        // source is fetched before the array is replaced, and needs this.
        m_previous = std::move(m_points);
        m_nFlags |= kOldBuffer;
    }
    m_points = std::move(fresh);
    m_nCapacity = n;
}

void FOPSmallWatcherData::RemoveAt(LONG index, LONG n)
{
    FreeOldBuffer();
    if (index < 0 || n <= 0 || index + n > m_nCount) return;
    const auto first = m_points.begin() + index;
    std::copy(first + n, m_points.begin() + m_nCount, first);
    m_nCount -= n;
    std::fill(m_points.begin() + m_nCount, m_points.begin() + m_nCount + n, FOPPoint3D());
}

void FOPSmallWatcherData::FreeOldBuffer()
{
    if (!(m_nFlags & kOldBuffer)) return;
    std::vector<FOPPoint3D>().swap(m_previous);
    m_nFlags &= ~kOldBuffer;
}

// ---------------------------------------------------------------------------------------------
// FOPSmallWatcher

FOPSmallWatcher::FOPSmallWatcher(LONG nCapacity, LONG nGrow) : m_pData(new FOPSmallWatcherData(nCapacity, nGrow)) {}

FOPSmallWatcher::FOPSmallWatcher(const FOPSmallWatcher& other) : CObject(), m_pData(other.m_pData)
{
    ++m_pData->m_nRefCount;
}

FOPSmallWatcher::FOPSmallWatcher(const FOPSimplePolygon& polygon, double fScale)
    : m_pData(new FOPSmallWatcherData(polygon.GetPointCount(), 4))
{
    const LONG n = polygon.GetPointCount();
    for (LONG i = 0; i < n; ++i) {
        const POINT& p = polygon.GetPoint(i);
        // y is negated here and again in ToPolygon. The conversion to double comes before the
        // minus sign, as the lowest LONG has no positive counterpart.
        m_pData->m_points[static_cast<std::size_t>(i)] =
            fScale != 1.0 ? FOPPoint3D(fScale * p.x, fScale * -double(p.y), 0) : FOPPoint3D(p.x, -double(p.y), 0);
    }
    m_pData->m_nCount = n;
    // A repeated first point at the end is stored as the closed flag, not as a point: the five
    // points of a rectangle become four plus kClosed. The ring walks rely on the closing edge
    // being implied.
    if (n >= 2 && polygon.GetPoint(n - 1).x == polygon.GetPoint(0).x && polygon.GetPoint(n - 1).y == polygon.GetPoint(0).y) {
        m_pData->m_nFlags |= FOPSmallWatcherData::kClosed;
        m_pData->m_nCount = n - 1;
    }
}

FOPSmallWatcher& FOPSmallWatcher::operator=(const FOPSmallWatcher& other)
{
    if (m_pData != other.m_pData) {
        ++other.m_pData->m_nRefCount;
        Release();
        m_pData = other.m_pData;
    }
    return *this;
}

FOPSmallWatcher::~FOPSmallWatcher() { Release(); }

void FOPSmallWatcher::Release()
{
    if (--m_pData->m_nRefCount == 0) delete m_pData;
}

// Must run before a change to the points, or other handles sharing the block would change too. The
// count is above one when it is lowered, so nothing needs deleting. m_pData may be another block
// afterwards.
void FOPSmallWatcher::MakeUnique()
{
    if (m_pData->m_nRefCount <= 1) return;
    --m_pData->m_nRefCount;
    m_pData = new FOPSmallWatcherData(*m_pData);
}

void FOPSmallWatcher::SetClosed(BOOL bClosed)
{
    if (bool(bClosed) == bool(IsClosed())) return;
    MakeUnique();
    m_pData->m_nFlags ^= FOPSmallWatcherData::kClosed;
}

void FOPSmallWatcher::SetCount(LONG n)
{
    n = std::max<LONG>(n, 0);
    MakeUnique();
    FOPSmallWatcherData& d = *m_pData;
    if (d.m_nCapacity < n) d.SetCapacity(n, true);
    d.FreeOldBuffer();
    for (LONG i = n; i < d.m_nCount; ++i) d.m_points[static_cast<std::size_t>(i)] = FOPPoint3D();
    d.m_nCount = n;
}

const FOPPoint3D& FOPSmallWatcher::GetPoint(LONG i) const
{
    static const FOPPoint3D kNone;
    if (i < 0 || i >= m_pData->m_nCount) return kNone;
    return m_pData->m_points[static_cast<std::size_t>(i)];
}

// Writing past the end extends the polygon to i + 1 points. Use the reference at once: a later
// write may replace the array or unshare the block.
FOPPoint3D& FOPSmallWatcher::GetPointForWrite(LONG i)
{
    if (i < 0) return PbScratchPoint();
    MakeUnique();
    FOPSmallWatcherData& d = *m_pData;
    d.FreeOldBuffer();
    if (d.m_nCapacity < i + 1) d.SetCapacity(i + 1, false);
    if (d.m_nCount < i + 1) d.m_nCount = i + 1;
    return d.m_points[static_cast<std::size_t>(i)];
}

void FOPSmallWatcher::FlipDirection()
{
    MakeUnique();
    m_pData->FreeOldBuffer();
    std::reverse(m_pData->m_points.begin(), m_pData->m_points.begin() + m_pData->m_nCount);
}

void FOPSmallWatcher::RemoveDoublePoints()
{
    MakeUnique();
    FOPSmallWatcherData& d = *m_pData;
    d.FreeOldBuffer();
    std::vector<FOPPoint3D>& p = d.m_points;
    // At least three points are kept, even if some are equal. A B B C A loses its last A and gets
    // the closed flag, then one B goes, leaving A B C.
    while (d.m_nCount > 3 && p[static_cast<std::size_t>(d.m_nCount - 1)] == p[0]) {
        --d.m_nCount;
        d.m_nFlags |= FOPSmallWatcherData::kClosed;
    }
    for (LONG i = d.m_nCount - 1; i >= 1 && d.m_nCount > 3; --i)
        if (p[static_cast<std::size_t>(i)] == p[static_cast<std::size_t>(i - 1)]) d.RemoveAt(i, 1);
}

FOPPoint3D FOPSmallWatcher::GetNormal() const
{
    const FOPPoint3D kDown(0, 0, -1);
    const LONG n = GetCount();
    if (n < 3) return kDown;
    // From the area, as the boolean operations take a ring's turn: a ring that crosses or
    // touches itself may turn either way at any one corner.
    FOPPoint3D area(0, 0, 0);
    // The sum is twice the area as a vector, and the result points the opposite way. The square
    // (0,0), (1,0), (1,1), (0,1) runs counter-clockwise, sums to (0, 0, 2) and gives (0, 0, -1);
    // run clockwise it gives (0, 0, 1).
    for (LONG i = 0; i < n; ++i) area += GetPoint(i).Cross(GetPoint((i + 1) % n));
    const double dArea = area.Length();
    if (dArea >= kPbEps) return FOPPoint3D(-area.x / dArea, -area.y / dArea, -area.z / dArea);
    const LONG r = static_cast<LONG>(
        PbTurnCorner(static_cast<std::size_t>(n), [this](std::size_t i) -> const FOPPoint3D& {
            return GetPoint(static_cast<LONG>(i));
        }));
    const FOPPoint3D& R = GetPoint(r);
    // The nearest points before and after that differ from R are needed, since an equal neighbour
    // would give a zero vector and no turn.
    LONG s = -1, t = -1;
    for (LONG k = 1; k < n && s < 0; ++k)
        if (!(GetPoint((r - k + n) % n) == R)) s = (r - k + n) % n;
    for (LONG k = 1; k < n && t < 0; ++k)
        if (!(GetPoint((r + k) % n) == R)) t = (r + k) % n;
    if (s < 0 || t < 0 || GetPoint(s) == GetPoint(t)) return kDown;
    FOPPoint3D c = (GetPoint(s) - R).Cross(GetPoint(t) - R);
    const double len = c.Length();
    if (len < kPbEps) return kDown;
    return FOPPoint3D(c.x / len, c.y / len, c.z / len);
}

BOOL FOPSmallWatcher::IsInside(const FOPPoint3D& pt, BOOL bBorder) const
{
    const LONG n = GetCount();
    if (bBorder)
        for (LONG i = 0; i < n; ++i)
            if (PbNear(GetPoint(i), pt)) return TRUE;
    bool inside = false;
    for (LONG i = 0; i < n; ++i)
        if (PbEdgeCounts(GetPoint(i == 0 ? n - 1 : i - 1), GetPoint(i), pt, bBorder)) inside = !inside;
    return inside;
}

// Undoes the constructor's conventions but not its scale: y is negated back and the implied
// closing point is written out as an extra last point. Coordinates are cut toward zero, not
// rounded.
FOPPolygon FOPSmallWatcher::ToPolygon() const
{
    const LONG n = GetCount();
    const bool closed = IsClosed() && n > 0;
    FOPPolygon poly(n + (closed ? 1 : 0));
    for (LONG i = 0; i < n; ++i) {
        const FOPPoint3D& p = GetPoint(i);
        poly.SetPoint(POINT{PbTruncate(p.x), PbTruncate(-p.y)}, i);
    }
    if (closed) poly.SetPoint(poly.GetPoint(0), n);
    return poly;
}

FOPSimplePolygon FOPSmallWatcher::ToSimplePolygon() const { return FOPSimplePolygon(ToPolygon()); }

// ---------------------------------------------------------------------------------------------
// FOPCompleteWatcher

FOPCompleteWatcherData::FOPCompleteWatcherData(ULONG nInitial, ULONG nGrow) : m_list(1024, nInitial, nGrow) {}

FOPCompleteWatcherData::~FOPCompleteWatcherData() { DeleteAll(); }

void FOPCompleteWatcherData::DeleteAll()
{
    for (ULONG i = 0; i < m_list.GetCount(); ++i) delete static_cast<FOPSmallWatcher*>(m_list.GetObject(i));
    m_list.Clear();
}

FOPCompleteWatcher::FOPCompleteWatcher(ULONG nInitial, ULONG nGrow) : m_pData(new FOPCompleteWatcherData(nInitial, nGrow)) {}

FOPCompleteWatcher::FOPCompleteWatcher(const FOPCompleteWatcher& other) : CObject(), m_pData(other.m_pData)
{
    ++m_pData->m_nRefCount;
}

FOPCompleteWatcher::FOPCompleteWatcher(const FOPSmallWatcher& polygon) : m_pData(new FOPCompleteWatcherData(4, 4))
{
    m_pData->m_list.Append(new FOPSmallWatcher(polygon));
}

FOPCompleteWatcher::FOPCompleteWatcher(const FOPSimplePolygon& polygon, double fScale)
    : m_pData(new FOPCompleteWatcherData(4, 4))
{
    m_pData->m_list.Append(new FOPSmallWatcher(polygon, fScale));
}

FOPCompleteWatcher::FOPCompleteWatcher(const FOPSimpleCompositePolygon& polygons, double fScale)
    : m_pData(new FOPCompleteWatcherData(4, 4))
{
    for (LONG i = 0; i < polygons.GetCount(); ++i)
        if (const FOPSimplePolygon* p = polygons.GetObject(i)) m_pData->m_list.Append(new FOPSmallWatcher(*p, fScale));
}

FOPCompleteWatcher& FOPCompleteWatcher::operator=(const FOPCompleteWatcher& other)
{
    if (m_pData != other.m_pData) {
        ++other.m_pData->m_nRefCount;
        Release();
        m_pData = other.m_pData;
    }
    return *this;
}

FOPCompleteWatcher::~FOPCompleteWatcher() { Release(); }

void FOPCompleteWatcher::Release()
{
    if (--m_pData->m_nRefCount == 0) delete m_pData;
}

// Copies the handles, not the points; those stay shared until a handle is written to. Handle
// pointers obtained before a copy belong to the old list.
void FOPCompleteWatcher::MakeUnique()
{
    if (m_pData->m_nRefCount <= 1) return;
    const FOPContainer& src = m_pData->m_list;
    auto* copy = new FOPCompleteWatcherData(src.GetInitialSize(), src.GetStep());
    for (ULONG i = 0; i < src.GetCount(); ++i)
        copy->m_list.Append(new FOPSmallWatcher(*static_cast<const FOPSmallWatcher*>(src.GetObject(i))));
    --m_pData->m_nRefCount;
    m_pData = copy;
}

FOPSmallWatcher* FOPCompleteWatcher::At(LONG i) const
{
    if (i < 0) return nullptr;
    return static_cast<FOPSmallWatcher*>(m_pData->m_list.GetObject(static_cast<ULONG>(i)));
}

// An index with no entry appends one empty polygon at the end, whatever i was: with two polygons,
// index 10 creates the third. An existing entry is returned without unsharing the list, so changes
// should go through GetObjectForWrite.
FOPSmallWatcher& FOPCompleteWatcher::GetObject(LONG i)
{
    if (FOPSmallWatcher* p = At(i)) return *p;
    MakeUnique();
    auto* p = new FOPSmallWatcher(4, 4);
    m_pData->m_list.Append(p);
    return *p;
}

FOPSmallWatcher& FOPCompleteWatcher::GetObjectForWrite(LONG i)
{
    MakeUnique();
    return GetObject(i);
}

LONG FOPCompleteWatcher::InsertAll(const FOPCompleteWatcher& other, LONG position)
{
    // Handles taken first: the other set may be this one.
    std::vector<FOPSmallWatcher*> handles;
    for (LONG i = 0; i < other.GetCount(); ++i) handles.push_back(new FOPSmallWatcher(*other.At(i)));
    MakeUnique();
    ULONG at = position == 0xFFFF || position < 0 ? FOPContainer::kAppendIndex : static_cast<ULONG>(position);
    for (FOPSmallWatcher* p : handles) {
        if (at == FOPContainer::kAppendIndex) {
            m_pData->m_list.Append(p);
        } else {
            m_pData->m_list.Insert(p, at);
            ++at;
        }
    }
    return static_cast<LONG>(handles.size());
}

// Unsharing first makes the handle this set's own, so it may be deleted. The points outlive it
// because out has taken a share by then. A missing index gives an empty out and FALSE.
BOOL FOPCompleteWatcher::Remove(FOPSmallWatcher& out, LONG i)
{
    MakeUnique();
    FOPSmallWatcher* p = At(i);
    if (!p) {
        out = FOPSmallWatcher();
        return FALSE;
    }
    m_pData->m_list.Remove(static_cast<ULONG>(i));
    out = *p;
    delete p;
    return TRUE;
}

void FOPCompleteWatcher::Clear()
{
    if (m_pData->m_nRefCount > 1) {
        --m_pData->m_nRefCount;
        m_pData = new FOPCompleteWatcherData(4, 4);
    } else {
        m_pData->DeleteAll();
    }
}

void FOPCompleteWatcher::FlipDirections()
{
    MakeUnique();
    for (LONG i = 0; i < GetCount(); ++i) At(i)->FlipDirection();
}

// Gives polygons at even nesting depth a normal along up and those at odd depth the opposite: an
// outline, its hole and an island in the hole have depths 0, 1, 2 and come out positive, negative,
// positive. The depth is read at the first point alone, which presumes outlines that do not cross,
// so two operands are oriented before they are put into one set.
void FOPCompleteWatcher::Orient(const FOPPoint3D& up)
{
    MakeUnique();
    const LONG n = GetCount();
    LONG outermost = -1;
    for (LONG i = 0; i < n; ++i) {
        FOPSmallWatcher& w = *At(i);
        const bool positive = w.IsNormalPositive(up);
        LONG k = 0;
        for (LONG j = 0; j < n; ++j)
            if (j != i && At(j)->IsInside(w.GetPoint(0), FALSE)) ++k;
        if (positive == (k % 2 == 1)) w.FlipDirection();
        if (k == 0 && outermost < 0) outermost = i;
    }
    if (outermost > 0) {
        void* p = m_pData->m_list.Remove(static_cast<ULONG>(outermost));
        m_pData->m_list.Insert(p, 0);
    }
}

void FOPCompleteWatcher::ToCompositePolygon(FOPSimpleCompositePolygon& out) const
{
    out = FOPSimpleCompositePolygon(16, 16);
    for (LONG i = 0; i < GetCount(); ++i) out.Insert(At(i)->ToSimplePolygon());
}

// ---------------------------------------------------------------------------------------------
// FOPBooleanEngine

inline FOPRingNode* FOPBooleanEngine::Follow(FOPRingNode* pNode, bool bForward, std::size_t& nSteps) const
{
    // m_nNodes counts the nodes made so far and no ring can hold more, so a longer walk is caught
    // in a loop that misses its start. Start nSteps at zero for a walk; nodes inserted on the way
    // raise the limit.
    if (++nSteps > m_nNodes) [[unlikely]]
        PbThrowMalformed(u"a ring does not come back to its start");
    FOPRingNode* m = bForward ? pNode->pNext : pNode->pPrev;
    // The back link must agree with the link just followed, which catches a half-done relinking at
    // the step where it shows. Deleted nodes are refused as well.
    if (!m || m->bDeleted || (bForward ? m->pPrev : m->pNext) != pNode) [[unlikely]]
        PbThrowMalformed(u"a ring has a broken link");
    return m;
}

inline FOPRingNode* FOPBooleanEngine::Neighbour(FOPRingNode* pNode, bool bForward) const
{
    std::size_t steps = 0;
    return Follow(pNode, bForward, steps);
}

// Returns a snapshot in ring order, because Reverse and DeleteRing change the links while going
// through the nodes.
std::vector<FOPRingNode*> FOPBooleanEngine::Collect(FOPRingNode* pHead) const
{
    if (!pHead || pHead->bDeleted) PbThrowMalformed(u"a ring has a broken link");
    std::vector<FOPRingNode*> nodes;
    std::size_t steps = 0;
    FOPRingNode* n = pHead;
    do {
        nodes.push_back(n);
        n = Follow(n, true, steps);
    } while (n != pHead);
    return nodes;
}

// The node starts as a ring of its own. Nodes are linked by address, so m_nodes must not move its
// elements when it grows.
FOPRingNode* FOPBooleanEngine::NewNode(const FOPPoint3D& pt)
{
    FOPRingNode& n = m_nodes.emplace_back();
    ++m_nNodes;
    n.pt = pt;
    n.pPrev = n.pNext = &n;
    return &n;
}

FOPRingNode* FOPBooleanEngine::InsertAfter(FOPRingNode* pNode, const FOPPoint3D& pt)
{
    FOPRingNode* after = Neighbour(pNode, true);
    FOPRingNode* n = NewNode(pt);
    n->pPrev = pNode;
    n->pNext = after;
    after->pPrev = n;
    pNode->pNext = n;
    return n;
}

// The nodes stay in m_nodes and are only marked and unlinked, so pointers to them in other lists
// remain readable and bDeleted can be tested.
void FOPBooleanEngine::DeleteRing(FOPRingNode* pHead)
{
    for (FOPRingNode* n : Collect(pHead)) {
        n->bDeleted = true;
        n->pPrev = n->pNext = nullptr;
    }
}

void FOPBooleanEngine::Reverse(FOPRingNode* pHead)
{
    for (FOPRingNode* n : Collect(pHead)) std::swap(n->pPrev, n->pNext);
}

// Returns 1 for clockwise (y up) and 0 for counter-clockwise. The ring (0,0), (0,2), (3,2), (3,0)
// sums to -6 - 6 = -12, twice its area of 6, and gives 1; reversed it sums to 12 and gives 0.
LONG FOPBooleanEngine::Orientation(FOPRingNode* pHead) const
{
    // The sign of the area, as GetNormal takes it: a ring that touches itself at a node (as the
    // re-linked rings can) may turn either way at its corner of least x. With no area, the turn
    // at the corner GetNormal reads too.
    const std::vector<FOPRingNode*> nodes = Collect(pHead);
    double dTwiceArea = 0;
    for (FOPRingNode* n : nodes) dTwiceArea += n->pt.x * n->pNext->pt.y - n->pNext->pt.x * n->pt.y;
    if (std::fabs(dTwiceArea) >= kPbEps) return dTwiceArea < 0 ? 1 : 0;
    FOPRingNode* best =
        nodes[PbTurnCorner(nodes.size(), [&nodes](std::size_t i) -> const FOPPoint3D& { return nodes[i]->pt; })];
    const FOPPoint3D u = Neighbour(best, false)->pt - best->pt;
    const FOPPoint3D v = Neighbour(best, true)->pt - best->pt;
    return u.x * v.y - u.y * v.x > -kPbEps ? 1 : 0;
}

FOPBox3D FOPBooleanEngine::Box(FOPRingNode* pHead) const
{
    FOPBox3D box;
    for (FOPRingNode* n : Collect(pHead)) box.Expand(n->pt);
    return box;
}

BOOL FOPBooleanEngine::RingHolds(const std::vector<FOPRingNode*>& nodes, const FOPPoint3D& pt)
{
    for (FOPRingNode* n : nodes)
        if (PbNear(n->pt, pt)) return TRUE;
    bool inside = false;
    for (FOPRingNode* n : nodes)
        if (PbEdgeCounts(n->pt, n->pNext->pt, pt, true)) inside = !inside;
    return inside;
}

BOOL FOPBooleanEngine::RingOnOutline(const std::vector<FOPRingNode*>& nodes, const FOPPoint3D& pt)
{
    double t = 0;
    // Corners are tested apart because PbPointOnSegment leaves out both ends.
    for (FOPRingNode* n : nodes)
        if (PbNear(n->pt, pt) || PbPointOnSegment(pt, n->pt, n->pNext->pt - n->pt, t)) return TRUE;
    return FALSE;
}

BOOL FOPBooleanEngine::RingInside(const std::vector<FOPRingNode*>& inner, const std::vector<FOPRingNode*>& outer,
                                  BOOL bLater)
{
    for (FOPRingNode* p : inner)
        if (!RingHolds(outer, p->pt)) return FALSE;
    // Nodes on the outer outline say nothing of the edges between them: after the cuts an edge
    // lies wholly inside, outside or along the outline, which its middle tells.
    bool bAlong = true;
    for (FOPRingNode* p : inner) {
        const FOPPoint3D& a = p->pt;
        const FOPPoint3D& b = p->pNext->pt;
        const FOPPoint3D mid((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        if (RingOnOutline(outer, mid)) continue;
        if (!RingHolds(outer, mid)) return FALSE;
        bAlong = false;
    }
    // If all the middles lie on the outline, two equal rings would each hold the other. bLater
    // breaks the tie: Classify passes it true for one order of the pair only, so just one of them
    // counts as enclosed.
    return !bAlong || bLater;
}

void FOPBooleanEngine::Prepare(FOPCompleteWatcher& set, BOOL bForce)
{
    set.MakeUnique();
    for (LONG i = 0; i < set.GetCount(); ++i) {
        FOPSmallWatcher& w = set.GetObjectForWrite(i);
        w.RemoveDoublePoints();
        // Open polygons and those with two points or fewer enclose no area. They take no part in
        // the cuts, and Rebuild appends them to the result.
        if (!w.IsClosed() || w.GetCount() <= 2) {
            m_passThrough.InsertAll(FOPCompleteWatcher(w));
            continue;
        }
        if (bForce && !w.IsNormalPositive(FOPPoint3D(0, 0, 1))) w.FlipDirection();
        FOPRingNode* head = NewNode(w.GetPoint(0));
        // The node before the head is the tail of the ring, so inserting after it keeps the points
        // in order.
        for (LONG k = 1; k < w.GetCount(); ++k) InsertAfter(Neighbour(head, false), w.GetPoint(k));
        AddRing(head);
    }
}

// Self crossings and touchings of one ring; each cut restores the ring's orientation.
void FOPBooleanEngine::CutSelf(FOPRingNode* pHead, std::vector<FOPRingCut>& cuts)
{
    const LONG o = Orientation(pHead);
    const std::vector<FOPRingNode*> nodes = Collect(pHead);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t j = i + 1; j < nodes.size(); ++j)
            if (PbNear(nodes[i]->pt, nodes[j]->pt)) cuts.push_back({nodes[i], nodes[j], 1, o});

    // A node inserted after n or m is the next one the walk visits.
    std::size_t nSteps = 0;
    for (FOPRingNode* n = pHead;; n = n->pNext) {
        FOPRingNode* nNext = Follow(n, true, nSteps);
        // The closing edge needs no turn as n, since m has already met it from the earlier edges.
        // After an insertion nNext or mNext is the new node, because the edge now ends there; the
        // remainder is visited as the next edge.
        if (nNext == pHead) break;
        PbRange rn(n->pt, nNext->pt);
        std::size_t mSteps = 0;
        for (FOPRingNode *m = nNext, *mNext; m != pHead; m = mNext) {
            mNext = Follow(m, true, mSteps);
            if (!rn.Meets(PbRange(m->pt, mNext->pt)) || PbNear(n->pt, m->pt)) continue;
            double t = 0;
            // The order matters: a proper crossing gets a new node on both edges, while an end of
            // one edge lying on the other needs a new node only on that other edge. A cut thus
            // names two nodes at the same place.
            if (PbFindCut(n->pt, nNext->pt - n->pt, m->pt, mNext->pt - m->pt, t)) {
                FOPPoint3D p;
                p.Interpolate(n->pt, nNext->pt, t);
                nNext = InsertAfter(n, p);
                mNext = InsertAfter(m, p);
                cuts.push_back({nNext, mNext, 1, o});
                rn = PbRange(n->pt, nNext->pt);
            } else if (PbPointOnSegment(n->pt, m->pt, mNext->pt - m->pt, t)) {
                mNext = InsertAfter(m, n->pt);
                cuts.push_back({n, mNext, 1, o});
            } else if (PbPointOnSegment(m->pt, n->pt, nNext->pt - n->pt, t)) {
                nNext = InsertAfter(n, m->pt);
                cuts.push_back({nNext, m, 1, o});
                rn = PbRange(n->pt, nNext->pt);
            }
        }
    }
}

// Crossings of two rings go to the crossings; touching points and points on the other's edges
// go to the touches (node of the first ring first).
void FOPBooleanEngine::CutPair(FOPRingNode* pFirst, FOPRingNode* pSecond, std::vector<FOPRingCut>& touches,
                               std::vector<FOPRingCut>& crossings)
{
    const std::vector<FOPRingNode*> first = Collect(pFirst), second = Collect(pSecond);
    for (FOPRingNode* a : first)
        for (FOPRingNode* b : second)
            if (PbNear(a->pt, b->pt)) touches.push_back({a, b, 0, 1});

    std::size_t nSteps = 0;
    FOPRingNode* n = pFirst;
    do {
        FOPRingNode* nNext = Follow(n, true, nSteps);
        PbRange rn(n->pt, nNext->pt);
        std::size_t mSteps = 0;
        FOPRingNode *m = pSecond, *mNext;
        do {
            mNext = Follow(m, true, mSteps);
            if (rn.Meets(PbRange(m->pt, mNext->pt)) && !PbNear(n->pt, m->pt)) {
                double t = 0;
                if (PbFindCut(n->pt, nNext->pt - n->pt, m->pt, mNext->pt - m->pt, t)) {
                    FOPPoint3D p;
                    p.Interpolate(n->pt, nNext->pt, t);
                    nNext = InsertAfter(n, p);
                    mNext = InsertAfter(m, p);
                    crossings.push_back({nNext, mNext, 0, 1});
                    rn = PbRange(n->pt, nNext->pt);
                } else if (PbPointOnSegment(n->pt, m->pt, mNext->pt - m->pt, t)) {
                    mNext = InsertAfter(m, n->pt);
                    touches.push_back({n, mNext, 0, 1});
                } else if (PbPointOnSegment(m->pt, n->pt, nNext->pt - n->pt, t)) {
                    nNext = InsertAfter(n, m->pt);
                    touches.push_back({nNext, m, 0, 1});
                    rn = PbRange(n->pt, nNext->pt);
                }
            }
            m = mNext;
        } while (m != pSecond);
        n = n->pNext;  // a node inserted after n comes next
    } while (n != pFirst);

    // Single touching points that cross become crossings; the ends of stretches where the
    // rings run together stay; points inside such stretches go.
    std::vector<FOPRingCut> ends;
    for (const FOPRingCut& c : touches) {
        FOPRingNode* ap = Neighbour(c.a, false);
        FOPRingNode* an = Neighbour(c.a, true);
        FOPRingNode* bp = Neighbour(c.b, false);
        FOPRingNode* bn = Neighbour(c.b, true);
        // p and q tell whether the rings, running the same way, share the edge before and after
        // this point. Just one of them marks an end of a shared stretch, both mark a point inside
        // it, and neither marks a lone meeting.
        const bool p = PbNear(ap->pt, bp->pt), q = PbNear(an->pt, bn->pt);
        if (p != q) {
            ends.push_back(c);
        } else if (!p) {
            const double a1 = PbAngle(c.a->pt, ap->pt), a2 = PbAngle(c.a->pt, an->pt);
            const double lo = std::min(a1, a2), hi = std::max(a1, a2);
            const double b1 = PbAngle(c.a->pt, bp->pt), b2 = PbAngle(c.a->pt, bn->pt);
            const auto within = [&](double v) { return v > lo + kPbEps && v < hi - kPbEps; };
            const auto beyond = [&](double v) { return v < lo - kPbEps || v > hi + kPbEps; };
            // The first ring's two rays split the full turn into two sectors; the rings only touch
            // if both rays of the second lie in one sector. Against rays at 0 and 90 degrees, 30
            // and 60 touch, 45 and 180 cross. A ray along lo or hi is in neither sector, so rings
            // that share an edge in opposite directions are cut at its ends.
            const bool touchOnly = (within(b1) && within(b2)) || (beyond(b1) && beyond(b2));
            if (!touchOnly) crossings.push_back(c);
        }
    }
    touches = std::move(ends);
}

// Pairs the start and end of every stretch where two rings run together; a stretch along which
// the rings cross keeps one cut.
void FOPBooleanEngine::PairStretches(std::vector<FOPRingCut>& touches, std::vector<FOPRingCut>& crossings)
{
    std::size_t next = 0;
    while (next < touches.size()) {
        // Copied because the erase below moves elements. Only entries at next or later are erased,
        // so the index stays valid.
        const FOPRingCut g = touches[next++];
        if (next >= touches.size()) break;
        // The walk goes the way in which the rings still run together and stops at the node where
        // their next points part.
        const bool forward = PbNear(Neighbour(g.a, true)->pt, Neighbour(g.b, true)->pt);
        FOPRingNode* x = g.a;
        FOPRingNode* y = g.b;
        std::size_t xSteps = 0, ySteps = 0;
        for (;;) {
            x = Follow(x, forward, xSteps);
            y = Follow(y, forward, ySteps);
            // Back at the start, the rings coincide all the way round and this touch gives no cut.
            if (x == g.a) break;
            if (PbNear(Neighbour(x, forward)->pt, Neighbour(y, forward)->pt)) continue;
            const auto found = std::find_if(touches.begin() + static_cast<std::ptrdiff_t>(next), touches.end(),
                                            [&](const FOPRingCut& c) {
                                                return (c.a == x && c.b == y) || (c.a == y && c.b == x);
                                            });
            if (found != touches.end()) {
                const FOPRingCut other{x, y, found->nRepair, found->nOrientation};
                touches.erase(found);
                const FOPRingCut& s = forward ? g : other;
                const FOPRingCut& e = forward ? other : g;
                // f1 and f2 tell on which side of the first ring the second one arrives and
                // leaves. Angles run counter-clockwise from the shared edge, seen forwards at the
                // start and backwards at the end, so equal answers mean opposite sides. Say the
                // shared edge runs east: the second ring arrives from the north, the first from
                // the west, 90 <= 180; the second leaves south, the first east, again 90 <= 180.
                // Both are true, so the rings cross.
                const double r1 = PbAngle(s.a->pt, Neighbour(s.a, true)->pt);
                const bool f1 = PbAngleFrom(r1, PbAngle(s.a->pt, Neighbour(s.b, false)->pt)) <=
                                PbAngleFrom(r1, PbAngle(s.a->pt, Neighbour(s.a, false)->pt)) + kPbEps;
                const double r2 = PbAngle(e.a->pt, Neighbour(e.a, false)->pt);
                const bool f2 = PbAngleFrom(r2, PbAngle(e.a->pt, Neighbour(e.b, true)->pt)) <=
                                PbAngleFrom(r2, PbAngle(e.a->pt, Neighbour(e.a, true)->pt)) + kPbEps;
                // One cut is enough: the rings pass through the same points along the stretch, so
                // exchanging links at either end already sends each onto the other's way out.
                if (f1 == f2) crossings.push_back(other);
            }
            break;
        }
    }
    touches.clear();
}

// Applies the cuts (exchanging the next links of their nodes) and gathers the new rings.
void FOPBooleanEngine::Resolve(std::vector<FOPRingCut>& cuts)
{
    // The nodes are listed before links change, because the old heads no longer stand for one ring
    // each once rings are split or joined.
    std::vector<FOPRingNode*> flat;
    for (FOPRingNode* head : m_rings)
        for (FOPRingNode* n : Collect(head)) {
            n->nMark = 0;
            flat.push_back(n);
        }
    m_rings.clear();
    for (const FOPRingCut& c : cuts) {
        // Both successors are read before either link is overwritten. Exchanging them splits a
        // ring when the nodes share one and joins two rings when they do not. For two clockwise
        // unit squares side by side, the cuts at the ends of the shared side leave one ring of six
        // nodes and one of two, which is dropped below.
        FOPRingNode* an = Neighbour(c.a, true);
        FOPRingNode* bn = Neighbour(c.b, true);
        c.a->pNext = bn;
        bn->pPrev = c.a;
        c.b->pNext = an;
        an->pPrev = c.b;
        // A self cut can leave a part turning the other way, as one loop of a figure eight does.
        // Both parts get the turn the ring had before the cuts.
        if (c.nRepair) {
            if (Orientation(c.a) != c.nOrientation) Reverse(c.a);
            if (Orientation(c.b) != c.nOrientation) Reverse(c.b);
        }
    }
    cuts.clear();
    for (FOPRingNode* n : flat) {
        // The marks make sure that a ring is taken up once, from the first of its nodes in the
        // list.
        if (n->nMark || n->bDeleted) continue;
        const std::vector<FOPRingNode*> ring = Collect(n);
        for (FOPRingNode* r : ring) r->nMark = 1;
        if (ring.size() > 2)
            m_rings.push_back(n);
        else
            DeleteRing(n);
    }
}

// Depth of each ring from the rings that enclose it; union keeps depth 0, intersection depth 1
// or more.
void FOPBooleanEngine::Classify(BOOL bIntersect)
{
    const std::size_t n = m_rings.size();
    std::vector<FOPRingBox> boxes(n);
    std::vector<std::vector<FOPRingNode*>> nodes(n);
    for (std::size_t i = 0; i < n; ++i) {
        nodes[i] = Collect(m_rings[i]);
        boxes[i].box = Box(m_rings[i]);
        boxes[i].nOrientation = Orientation(m_rings[i]);
        // A clockwise ring starts at 0, a counter-clockwise one at -1; each enclosing clockwise
        // ring adds 1 and each enclosing counter-clockwise one takes 1 off. A hole in one outline
        // ends at -1 + 1 = 0, the overlap of two outlines at 0 + 1 = 1, and a hole that nothing
        // encloses stays at -1.
        boxes[i].nDepth = boxes[i].nOrientation == 1 ? 0 : -1;
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j || !PbBoxInside(boxes[j].box, boxes[i].box)) continue;
            if (RingInside(nodes[j], nodes[i], j > i)) boxes[j].nDepth += boxes[i].nOrientation == 1 ? 1 : -1;
        }
    std::vector<FOPRingNode*> kept;
    for (std::size_t i = 0; i < n; ++i) {
        const LONG d = boxes[i].nDepth;
        // Depth 0 is the border between empty and covered area, which is the union. Depth 1 or
        // more bounds area covered at least twice, which is the intersection only if neither
        // operand overlaps itself.
        if (bIntersect ? d <= 0 : d != 0)
            DeleteRing(m_rings[i]);
        else
            kept.push_back(m_rings[i]);
    }
    m_rings = std::move(kept);
}

void FOPBooleanEngine::Rebuild(FOPCompleteWatcher& out)
{
    for (FOPRingNode* head : m_rings) {
        const std::vector<FOPRingNode*> ring = Collect(head);
        if (ring.size() <= 2) continue;
        FOPSmallWatcher w(static_cast<LONG>(ring.size()), 4);
        for (std::size_t k = 0; k < ring.size(); ++k) w.GetPointForWrite(static_cast<LONG>(k)) = ring[k]->pt;
        w.SetClosed(TRUE);
        out.InsertAll(FOPCompleteWatcher(w));
    }
    for (FOPRingNode* head : m_rings) DeleteRing(head);
    m_rings.clear();
    out.InsertAll(m_passThrough);
}

BOOL FOPBooleanEngine::Run(FOPCompleteWatcher& set, BOOL bIntersect, CString* pError)
{
    try {
        std::vector<FOPRingCut> cuts;
        // Self cuts are applied before the pairs are compared, so that the pair stage starts from
        // the split rings.
        for (FOPRingNode* head : m_rings) CutSelf(head, cuts);
        if (!cuts.empty()) Resolve(cuts);

        // Taken after the first Resolve, which may have changed the rings. The boxes stay usable
        // during the pair loop because CutPair only adds nodes on existing edges.
        std::vector<FOPBox3D> boxes;
        for (FOPRingNode* head : m_rings) boxes.push_back(Box(head));
        for (std::size_t i = 0; i < m_rings.size(); ++i)
            for (std::size_t j = i + 1; j < m_rings.size(); ++j) {
                if (!PbBoxesOverlap(boxes[i], boxes[j])) continue;
                std::vector<FOPRingCut> touches, crossings;
                CutPair(m_rings[i], m_rings[j], touches, crossings);
                PairStretches(touches, crossings);
                // Cuts of the pairs are gathered and applied after the loops, as Resolve rebuilds
                // the m_rings that the loops index.
                cuts.insert(cuts.end(), crossings.begin(), crossings.end());
            }
        if (!cuts.empty()) Resolve(cuts);

        Classify(bIntersect);
        FOPCompleteWatcher result;
        Rebuild(result);
        // The set is written only here, after the last step that can throw PbMalformedRing, so a
        // run that fails leaves it alone.
        set = result;
    } catch (const PbMalformedRing& e) {
        if (pError) *pError = CString(u"polygon boolean operation failed: ") + CString(e.reason);
        return FALSE;
    }
    return TRUE;
}

BOOL FOPPolygonBooleanOp(FOPCompleteWatcher& set, BOOL bForce, BOOL bIntersect, CString* pError)
{
    // Prepare removes points and may flip rings before Run can fail, so a share of the original is
    // kept to put back. While it exists, the MakeUnique in Prepare has to copy and leaves the
    // saved points as they were.
    const FOPCompleteWatcher saved(set);
    FOPBooleanEngine engine;
    engine.Prepare(set, bForce);
    if (engine.Run(set, bIntersect, pError)) return TRUE;
    set = saved;
    return FALSE;
}

BOOL FOPPolygonUnion(FOPCompleteWatcher& a, FOPCompleteWatcher b, CString* pError)
{
    const FOPPoint3D up(0, 0, 1);
    // The work is done on r and assigned to a only on success, so a failure leaves a as it was. b
    // comes by value and can be oriented freely.
    FOPCompleteWatcher r(a);
    r.Orient(up);
    b.Orient(up);
    r.InsertAll(b);
    if (!FOPPolygonBooleanOp(r, FALSE, FALSE, pError)) return FALSE;
    a = r;
    return TRUE;
}

BOOL FOPPolygonIntersection(FOPCompleteWatcher& a, FOPCompleteWatcher b, CString* pError)
{
    const FOPPoint3D up(0, 0, 1);
    FOPCompleteWatcher r(a);
    r.Orient(up);
    b.Orient(up);
    // Each operand first goes through a union of its own. The intersection keeps depth 1 and more,
    // so two overlapping polygons within one operand would otherwise pass for an overlap of a and
    // b.
    if (!FOPPolygonBooleanOp(r, FALSE, FALSE, pError) || !FOPPolygonBooleanOp(b, FALSE, FALSE, pError)) return FALSE;
    r.InsertAll(b);
    if (!FOPPolygonBooleanOp(r, FALSE, TRUE, pError)) return FALSE;
    a = r;
    return TRUE;
}

BOOL FOPPolygonDifference(FOPCompleteWatcher& a, FOPCompleteWatcher b, CString* pError)
{
    const FOPPoint3D up(0, 0, 1);
    FOPCompleteWatcher r(a);
    r.Orient(up);
    b.Orient(up);
    if (!FOPPolygonBooleanOp(r, FALSE, FALSE, pError) || !FOPPolygonBooleanOp(b, FALSE, FALSE, pError)) return FALSE;
    // Turned round, the outlines of b act as holes: one inside a gets -1 + 1 = 0 and is kept, one
    // clear of a stays at -1 and is dropped. The flip must follow b's own union, which would
    // discard reversed outlines at -1.
    b.FlipDirections();
    r.InsertAll(b);
    if (!FOPPolygonBooleanOp(r, FALSE, FALSE, pError)) return FALSE;
    a = r;
    return TRUE;
}
