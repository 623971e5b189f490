/*
 * Builds, edits, merges, hit-tests, flattens and stores polygons whose points carry flags, a cubic
 * curve being a start point, two control points and an end point. A polygon handle points to
 * reference-counted data, and a composite handle to reference-counted data that owns a list of
 * such polygons. Changing methods first give their handle its own data through MakeUnique or
 * Change and then write the arrays directly. The data's own helpers, and the arc helpers that
 * write into the arrays, do not detach, so a caller must have done so before. Room past the point
 * count is kept zeroed, so raising the count shows points at (0, 0).
 */
#include "geometry/fopsimplepolygon.h"
#include "geometry/fogeometry_p.h"
#include "foarchiveio_p.h"

#include "archive.h"
#include "geom/fogeom.h"
#include "geometry/foarea.h"
#include "geometry/foppolygon.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

IMPLEMENT_SERIAL(FOPSimplePolygonData, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(FOPSimplePolygon, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(FOPSimpleCompositePolygonData, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(FOPSimpleCompositePolygon, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Upper limit of steps for one curve when the count is derived from its size.
constexpr LONG kMaxCurveSteps = 1024;

// Box with inclusive edges. It has to start from a real point, because Widen only moves edges
// outwards.
struct Bounds {
    LONG l, t, r, b;
    void Widen(const POINT& p)
    {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    bool Holds(const POINT& p) const { return l <= p.x && p.x <= r && t <= p.y && p.y <= b; }
};

// Tells whether a curve can be replaced by its chord for bounds. Both control points must deviate
// less than one unit from the chord, measured along its shorter axis, and lie in the box of the
// end points. For a chord from (0, 0) to (10, 0), D is 10 and a control point at y = 1 gives v =
// 10, so the curve is not flat.
bool IsBezierFlat(const POINT* p)
{
    // Differences need 33 bits and their products more than 64, hence the 128-bit type. When both
    // end points coincide D is 0 and the strict test fails, so a loop is never taken for flat.
    const i128 dx = i128(p[3].x) - p[0].x, dy = i128(p[3].y) - p[0].y;
    const i128 D = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    for (int k = 1; k <= 2; ++k) {
        i128 v = dy * (i128(p[k].x) - p[0].x) - dx * (i128(p[k].y) - p[0].y);
        if (v < 0) v = -v;
        if (!(v < D)) return false;
        // A control point on the chord's line but beyond its ends would let the curve overshoot
        // them.
        const LONG loX = std::min(p[0].x, p[3].x), hiX = std::max(p[0].x, p[3].x);
        const LONG loY = std::min(p[0].y, p[3].y), hiY = std::max(p[0].y, p[3].y);
        if (p[k].x < loX || p[k].x > hiX || p[k].y < loY || p[k].y > hiY) return false;
    }
    return true;
}

// Takes a 64-bit sum so that adding two coordinates cannot overflow before the division, which
// rounds towards zero.
LONG Half(i64 v) { return static_cast<LONG>(v / 2); }

// Widens the box by halving the curve until the pieces are flat or depth runs out. On entry p[0]
// is already in the box and on return p[3] is too, which is why the left half has to go first: it
// puts the split point in before the right half starts there.
void AddBezierBounds(Bounds& box, const POINT* p, int depth)
{
    // A Bezier curve stays inside the hull of its four points, so a piece whose points all fit
    // cannot widen the box.
    if (box.Holds(p[0]) && box.Holds(p[1]) && box.Holds(p[2]) && box.Holds(p[3])) return;
    if (depth == 0 || IsBezierFlat(p)) {
        box.Widen(p[3]);
        return;
    }
    // Split at t = 1/2 with integer halving.
    const i64 x0 = p[0].x, y0 = p[0].y, x1 = p[1].x, y1 = p[1].y, x2 = p[2].x, y2 = p[2].y, x3 = p[3].x, y3 = p[3].y;
    const POINT mid{static_cast<LONG>((x0 + 3 * x1 + 3 * x2 + x3) / 8), static_cast<LONG>((y0 + 3 * y1 + 3 * y2 + y3) / 8)};
    const POINT left[4] = {p[0], {Half(x0 + x1), Half(y0 + y1)}, {static_cast<LONG>((x0 + 2 * x1 + x2) / 4), static_cast<LONG>((y0 + 2 * y1 + y2) / 4)}, mid};
    const POINT right[4] = {mid, {static_cast<LONG>((x1 + 2 * x2 + x3) / 4), static_cast<LONG>((y1 + 2 * y2 + y3) / 4)}, {Half(x2 + x3), Half(y2 + y3)}, p[3]};
    AddBezierBounds(box, left, depth - 1);
    AddBezierBounds(box, right, depth - 1);
}

// Chooses the number of line steps for a curve from its longest control leg, the two outer legs
// counting double. The device is only tested for null. With a device, divisor 0 and an outer leg
// of 100 units, e is 200 and the result 200 / 25 + 4 = 12.
LONG BezierStepCount(const POINT* p, const void* pDevice, int nDivisor)
{
    // This fixed count equals the 3 + 3 + 4 points that FOPCountFlattenedPoints adds for a curve;
    // change both together.
    if (!pDevice && nDivisor == 0) return 10;
    const auto a = [](LONG u, LONG v) { const i64 d = i64(u) - v; return d < 0 ? -d : d; };
    const i64 e = std::max({2 * a(p[1].x, p[0].x), 2 * a(p[1].y, p[0].y), 2 * a(p[3].x, p[2].x),
                            2 * a(p[3].y, p[2].y), a(p[2].x, p[1].x), a(p[2].y, p[1].y)});
    const i64 k = (nDivisor != 0 ? e / nDivisor : e / 25) + 4;
    return static_cast<LONG>(std::clamp<i64>(k, 1, kMaxCurveSteps));
}

// Writes k + 1 points from index s on, so out must already hold s + k + 1 entries. Index s is the
// end of the preceding segment and is written again with the same point.
void AddBezierPoints(std::vector<POINT>& out, std::size_t s, const POINT* p, LONG k)
{
    out[s] = p[0];
    // The weights use the whole numbers i and k - i and are divided by k cubed once at the end.
    // For k = 2 the middle point gets the weights 1, 3, 3, 1 over 8.
    const double k3 = double(k) * k * k;
    for (LONG i = 1; i < k; ++i) {
        const LONG r = k - i;
        const double w0 = double(r) * r * r, w1 = 3.0 * r * r * i, w2 = 3.0 * r * i * i, w3 = double(i) * i * i;
        out[s + static_cast<std::size_t>(i)] = POINT{FOTruncate((w0 * p[0].x + w1 * p[1].x + w2 * p[2].x + w3 * p[3].x) / k3),
                                                     FOTruncate((w0 * p[0].y + w1 * p[1].y + w2 * p[2].y + w3 * p[3].y) / k3)};
    }
    // The end is copied rather than computed, so that the next segment starts exactly on it.
    out[s + static_cast<std::size_t>(k)] = p[3];
}

}  // namespace

// FOPSimplePolygonData

FOPSimplePolygonData::FOPSimplePolygonData(LONG nRoom, LONG nGrow) : m_nGrow(nGrow > 0 ? nGrow : 16)
{
    // The growth step is forced above 0 in the initializer because SetSize divides by it while the
    // room is still small.
    if (nRoom > 0) SetSize(nRoom);
}

// Copies points, room and count, but neither the reference count nor the kept buffer, which belong
// to the old data's handles.
FOPSimplePolygonData::FOPSimplePolygonData(const FOPSimplePolygonData& o)
    : CObject(), m_points(o.m_points), m_flags(o.m_flags), m_nAllocated(o.m_nAllocated), m_nGrow(o.m_nGrow),
      m_nCount(o.m_nCount)
{
}

// Ends the life of the array kept by SetSize; references into it are dead afterwards. Swapping
// with an empty vector really gives the memory back, while clear would keep the capacity.
void FOPSimplePolygonData::FreeOldBuffer()
{
    if (!m_bKept) return;
    std::vector<POINT>().swap(m_kept);
    m_bKept = 0;
}

// Changes the room, not the point count, except that the count is cut when the room falls below
// it. The first allocation and any shrinking are exact, while growth is rounded up, so callers may
// get more room than they asked for. With bKeepOld the old point array survives until the next
// FreeOldBuffer.
void FOPSimplePolygonData::SetSize(LONG n, bool bKeepOld)
{
    if (n < 0) n = 0;
    if (n == m_nAllocated) return;
    FreeOldBuffer();
    if (m_nAllocated > 0 && n > m_nAllocated) {
        // Grow by the step, but at least by half the room, so that appending point by point
        // stays linear.
        const i64 grow = std::max<i64>(m_nGrow, m_nAllocated / 2);
        // Rounds up to whole steps. Room 16 with step 16 asked for 17 becomes 32; room 100 asked
        // for 101 grows by 50, half the room, to 150.
        const i64 extra = i64(n) - m_nAllocated;
        const i64 steps = (extra + grow - 1) / grow;
        n = static_cast<LONG>(std::min<i64>(i64(m_nAllocated) + steps * grow, INT32_MAX));
    }
    std::vector<POINT> points(static_cast<std::size_t>(n), POINT{0, 0});
    std::vector<BYTE> flags(static_cast<std::size_t>(n), 0);
    const std::size_t keep = std::min<std::size_t>(static_cast<std::size_t>(n), m_points.size());
    std::copy_n(m_points.begin(), keep, points.begin());
    std::copy_n(m_flags.begin(), keep, flags.begin());
    if (m_nCount > n) m_nCount = n;
    m_flags.swap(flags);
    if (bKeepOld) {
        // Swapping vectors keeps references to their elements valid, so a reference handed out
        // earlier still points to live memory, though to the old copy. m_kept is empty here
        // because FreeOldBuffer ran above.
        m_kept.swap(m_points);
        m_bKept = 1;
    }
    m_points.swap(points);
    m_nAllocated = n;
}

// Opens a gap of n zeroed points and flags at the position, which is clamped to the present
// points. The data must be unshared, and references into the arrays may die because the room may
// be reallocated.
void FOPSimplePolygonData::InsertSpace(LONG position, LONG n)
{
    if (n <= 0) return;
    position = std::clamp<LONG>(position, 0, m_nCount);
    if (m_nCount + n > m_nAllocated) SetSize(m_nCount + n);
    const auto pos = static_cast<std::size_t>(position), cnt = static_cast<std::size_t>(m_nCount);
    const auto add = static_cast<std::size_t>(n);
    // Source and target overlap and the target lies higher, so the copy has to run from the back.
    std::move_backward(m_points.begin() + pos, m_points.begin() + cnt, m_points.begin() + cnt + add);
    std::move_backward(m_flags.begin() + pos, m_flags.begin() + cnt, m_flags.begin() + cnt + add);
    std::fill_n(m_points.begin() + pos, add, POINT{0, 0});
    std::fill_n(m_flags.begin() + pos, add, 0);
    m_nCount += n;
}

// FOPSimplePolygon

FOPSimplePolygon::FOPSimplePolygon(LONG nRoom, LONG nGrow) : m_pData(new FOPSimplePolygonData(nRoom, nGrow)) {}

// Shares the data; the points are copied only when one of the handles is changed.
FOPSimplePolygon::FOPSimplePolygon(const FOPSimplePolygon& other) : CObject(), m_pData(other.m_pData)
{
    ++m_pData->m_nRefCount;
}

// Takes over points and flags one by one; a source without flags has to answer GetFlag for every
// index too.
FOPSimplePolygon::FOPSimplePolygon(const FOPPolygon& polygon) : m_pData(new FOPSimplePolygonData(polygon.GetSize(), 16))
{
    const LONG n = polygon.GetSize();
    for (LONG i = 0; i < n; ++i) {
        m_pData->m_points[static_cast<std::size_t>(i)] = polygon.GetPoint(i);
        m_pData->m_flags[static_cast<std::size_t>(i)] = polygon.GetFlag(i);
    }
    m_pData->m_nCount = n;
}

// Copies n points, with flag 0 where no flags are given. The extra room is for the closing point,
// which repeats points[0] even when the last point already equals it. Null points or n <= 0 leave
// the polygon empty.
FOPSimplePolygon::FOPSimplePolygon(const POINT* points, const BYTE* flags, LONG n, BOOL bClose)
    : m_pData(new FOPSimplePolygonData(std::max<LONG>(n, 0) + (bClose ? 1 : 0), 16))
{
    if (!points || n <= 0) return;
    for (LONG i = 0; i < n; ++i) {
        m_pData->m_points[static_cast<std::size_t>(i)] = points[i];
        m_pData->m_flags[static_cast<std::size_t>(i)] = flags ? flags[i] : 0;
    }
    m_pData->m_nCount = n;
    if (bClose) {
        m_pData->m_points[static_cast<std::size_t>(n)] = points[0];
        m_pData->m_nCount = n + 1;
    }
}

// Makes a closed rounded rectangle of 17 points, four per corner curve plus the first one again,
// or a plain rectangle of 5 points when a radius is 0. The radii are cut to fit: a width of 101
// allows at most 50.
FOPSimplePolygon::FOPSimplePolygon(const FOPRect& rect, LONG rx, LONG ry) : m_pData(new FOPSimplePolygonData(17, 16))
{
    const LONG w = rect.GetWidth(), h = rect.GetHeight();
    rx = std::min(rx, (w - 1) / 2);
    ry = std::min(ry, (h - 1) / 2);
    if (rx != 0 && ry != 0) {
        const POINT centres[4] = {{rect.left + rx, rect.top + ry},
                                  {rect.right - rx, rect.top + ry},
                                  {rect.right - rx, rect.bottom - ry},
                                  {rect.left + rx, rect.bottom - ry}};
        m_pData->m_nCount = 16;
        for (int j = 0; j < 4; ++j) {
            // The negative x radius mirrors each quarter, so the outline runs clockwise on the
            // screen from the left edge over the top. Corner j uses points 4j to 4j + 3, and the
            // step from 4j + 3 to 4j + 4 is a straight side.
            SetQuarterArc(centres[j], -rx, ry, FOTruncate(-rx * kCircle), FOTruncate(ry * kCircle), 0, 900, j, 4 * j);
            // SetQuarterArc has just marked the ends as normal, so the joint flags can only be set
            // after it.
            m_pData->m_flags[static_cast<std::size_t>(4 * j)] = FOP_POINT_JOINT;
            m_pData->m_flags[static_cast<std::size_t>(4 * j + 3)] = FOP_POINT_JOINT;
        }
    } else {
        const POINT corners[4] = {rect.TopLeft(), rect.TopRight(), rect.BottomRight(), rect.BottomLeft()};
        for (int j = 0; j < 4; ++j) m_pData->m_points[static_cast<std::size_t>(j)] = corners[j];
        m_pData->m_nCount = 4;
    }
    const LONG n = m_pData->m_nCount;
    m_pData->m_points[static_cast<std::size_t>(n)] = m_pData->m_points[0];
    m_pData->m_flags[static_cast<std::size_t>(n)] = 0;
    m_pData->m_nCount = n + 1;
}

// Builds an arc from tenths of a degree, one cubic per quarter touched, neighbouring pieces
// sharing a point. From 300 to 1200 it makes two pieces, 300 to 900 and 900 to 1200, in 7 points.
// Five pieces need 16 points and a pie's centre one more, which is the room of 17.
FOPSimplePolygon::FOPSimplePolygon(const POINT& c, LONG rx, LONG ry, LONG start, LONG end, BOOL bPie)
    : m_pData(new FOPSimplePolygonData(17, 16))
{
    start %= 3600;
    // An end of exactly 3600 is left alone, as reducing it to 0 would lose the full turn.
    if (end > 3600) end %= 3600;
    const bool bFull = start == 0 && end == 3600;
    const LONG kx = FOTruncate(rx * kCircle), ky = FOTruncate(ry * kCircle);
    // At most five quarter pieces: a turn that starts and ends inside one quarter.
    for (int piece = 0; piece < 5; ++piece) {
        // Wraps past the full circle: an arc from 3000 to 600 runs from 3000 to 3600 and then goes
        // on from 0 to 600.
        if (start == 3600) start = 0;
        if (end == 0) end = 3600;
        const LONG cq = (start / 900) * 900;
        const LONG from = start - cq;
        // A piece stops before its quarter ends only when the arc's end lies ahead in the same
        // quarter. If the end is behind the start, the arc still has to go round, so the whole
        // rest is drawn.
        const LONG to = (start < end && end < cq + 900) ? end - cq : 900;
        const int quarter = (((start / 900) % 4) + 4) % 4;
        const bool bLast = start < end && end <= cq + 900;
        // Three rather than four, so that the first point of a piece overwrites the last one of
        // the piece before.
        const LONG index = 3 * piece;
        m_pData->m_nCount = index + 4;
        SetQuarterArc(c, rx, ry, kx, ky, from, to, quarter, index);
        if (piece > 0) m_pData->m_flags[static_cast<std::size_t>(index)] = FOP_POINT_JOINT;
        start = cq + 900;
        if (bLast) break;
    }
    if (bFull) {
        m_pData->m_flags[0] = FOP_POINT_JOINT;
        m_pData->m_flags[static_cast<std::size_t>(m_pData->m_nCount - 1)] = FOP_POINT_JOINT;
    } else if (bPie) {
        // Only the centre is added, as a normal point; the line from it back to the start is not
        // stored. A full turn has no use for the centre and skips this.
        GetPointForWrite(m_pData->m_nCount) = c;
        m_pData->FreeOldBuffer();
    }
}

// The count is raised before Release, so in a self-assignment it is at least 2 and the data is not
// deleted.
FOPSimplePolygon& FOPSimplePolygon::operator=(const FOPSimplePolygon& other)
{
    FOPSimplePolygonData* p = other.m_pData;  // other may be this
    ++p->m_nRefCount;
    Release();
    m_pData = p;
    return *this;
}

FOPSimplePolygon::~FOPSimplePolygon() { Release(); }

// Gives up this handle's share and deletes the data with the last one. The handle is null
// afterwards and needs new data before any other use.
void FOPSimplePolygon::Release()
{
    if (!m_pData) return;
    if (m_pData->m_nRefCount <= 1)
        delete m_pData;
    else
        --m_pData->m_nRefCount;
    m_pData = nullptr;
}

// Gives the handle data of its own when others share it. The copy is made before the old count is
// lowered, so a failing allocation leaves everything as it was.
void FOPSimplePolygon::MakeUnique()
{
    if (m_pData->m_nRefCount <= 1) return;
    auto* d = new FOPSimplePolygonData(*m_pData);
    --m_pData->m_nRefCount;
    m_pData = d;
}

// First step of the changes that hand out no reference. It also frees the buffer kept by
// GetPointForWrite, so references from that method must not be used across such a call.
void FOPSimplePolygon::Change()
{
    MakeUnique();
    m_pData->FreeOldBuffer();
}

// An index outside the points reads a shared (0, 0). The reference lasts only until the polygon's
// array is changed or reallocated.
const POINT& FOPSimplePolygon::GetPoint(LONG i) const
{
    static const POINT origin{0, 0};
    if (i < 0 || i >= m_pData->m_nCount) return origin;
    return m_pData->m_points[static_cast<std::size_t>(i)];
}

BYTE FOPSimplePolygon::GetFlag(LONG i) const
{
    if (i < 0 || i >= m_pData->m_nCount) return 0;
    return m_pData->m_flags[static_cast<std::size_t>(i)];
}

// Compares the end points exactly, without tolerance. A single point counts as closed, an empty
// polygon does not.
BOOL FOPSimplePolygon::IsClosed() const
{
    const LONG n = m_pData->m_nCount;
    return n > 0 && GetPoint(0) == GetPoint(n - 1);
}

// Tells whether a curve starts at point i. Only the first control flag is tested, but all four
// points must exist, so loops may step on by 3 without leaving the polygon.
BOOL FOPSimplePolygon::IsCubicAt(LONG i) const
{
    return i >= 0 && i + 3 < m_pData->m_nCount && GetFlag(i + 1) == FOP_POINT_CONTROL;
}

// Bounds the drawn shape rather than its control points. The first pass takes the points that are
// not control points, the second widens the box by the curves, and an empty polygon gives a
// default rectangle.
FOPRect FOPSimplePolygon::GetBoundRect() const
{
    const LONG n = m_pData->m_nCount;
    if (n == 0) return FOPRect();
    const POINT* p = m_pData->m_points.data();
    Bounds box{p[0].x, p[0].y, p[0].x, p[0].y};
    bool bControls = false;
    for (LONG i = 0; i < n; ++i) {
        if (IsControlPoint(i))
            bControls = true;
        else
            box.Widen(p[i]);
    }
    if (bControls) {
        for (LONG i = 0; i + 1 < n;) {
            if (IsCubicAt(i)) {
                // Eight halvings split a curve into at most 256 pieces. The start point is already
                // in the box, as AddBezierBounds expects.
                AddBezierBounds(box, p + i, 8);
                i += 3;
            } else {
                ++i;
            }
        }
    }
    return FOPRect(box.l, box.t, box.r, box.b);
}

// Compares count, coordinates and flags; room and growth step do not matter.
bool FOPSimplePolygon::operator==(const FOPSimplePolygon& o) const
{
    if (m_pData == o.m_pData) return true;
    const LONG n = m_pData->m_nCount;
    if (n != o.m_pData->m_nCount) return false;
    const auto cnt = static_cast<std::size_t>(n);
    return std::memcmp(m_pData->m_points.data(), o.m_pData->m_points.data(), cnt * sizeof(POINT)) == 0 &&
           std::equal(m_pData->m_flags.begin(), m_pData->m_flags.begin() + static_cast<std::ptrdiff_t>(cnt),
                      o.m_pData->m_flags.begin());
}

// Gives a point for writing and extends the polygon up to index i, the points skipped being (0,
// 0). The handle is detached even if the caller then only reads.
POINT& FOPSimplePolygon::GetPointForWrite(LONG i)
{
    if (i < 0 || i >= FOP_MAX_POLYGON_POINTS * 256) {
        thread_local POINT scratch;
        scratch = POINT{0, 0};
        return scratch;
    }
    MakeUnique();
    // Growth keeps the old array so that one expression may use two such references, for example
    // point 3 assigned to point 20 while the second call reallocates. Only one old array is kept,
    // so references do not survive a second growth. This is also why MakeUnique is called here and
    // not Change.
    if (i >= m_pData->m_nAllocated) m_pData->SetSize(i + 1, true);
    if (i >= m_pData->m_nCount) m_pData->m_nCount = i + 1;
    return m_pData->m_points[static_cast<std::size_t>(i)];
}

void FOPSimplePolygon::SetFlag(LONG i, BYTE flag)
{
    if (i < 0 || i >= m_pData->m_nCount) return;
    Change();
    m_pData->m_flags[static_cast<std::size_t>(i)] = flag;
}

// Sets the room; points beyond a smaller room are lost.
void FOPSimplePolygon::SetSize(LONG n)
{
    Change();
    m_pData->SetSize(n);
}

// Sets the number of points and grows the room when needed, but never shrinks it.
void FOPSimplePolygon::SetPointCount(LONG n)
{
    if (n < 0) n = 0;
    Change();
    if (n > m_pData->m_nAllocated) m_pData->SetSize(n);
    if (n < m_pData->m_nCount) {
        // Cleared so that a later increase of the count shows (0, 0) and not the removed points.
        std::fill(m_pData->m_points.begin() + n, m_pData->m_points.begin() + m_pData->m_nCount, POINT{0, 0});
        std::fill(m_pData->m_flags.begin() + n, m_pData->m_flags.begin() + m_pData->m_nCount, 0);
    }
    m_pData->m_nCount = n;
}

// The position is clamped, so a large one appends. pt must not refer to a point of this polygon,
// because the array may be moved or freed before pt is read.
void FOPSimplePolygon::Insert(LONG position, const POINT& pt, BYTE flag)
{
    Change();
    position = std::clamp<LONG>(position, 0, m_pData->m_nCount);
    m_pData->InsertSpace(position, 1);
    m_pData->m_points[static_cast<std::size_t>(position)] = pt;
    m_pData->m_flags[static_cast<std::size_t>(position)] = flag;
}

// When other is this, src holds a second reference, Change makes a copy, and the loop reads the
// unshifted points from src.
void FOPSimplePolygon::InsertPolygon(LONG position, const FOPSimplePolygon& other)
{
    const FOPSimplePolygon src(other);  // keeps the points alive when other is this
    const LONG n = src.GetPointCount();
    if (n == 0) return;
    Change();
    position = std::clamp<LONG>(position, 0, m_pData->m_nCount);
    m_pData->InsertSpace(position, n);
    for (LONG i = 0; i < n; ++i) {
        m_pData->m_points[static_cast<std::size_t>(position + i)] = src.GetPoint(i);
        m_pData->m_flags[static_cast<std::size_t>(position + i)] = src.GetFlag(i);
    }
}

// Removes a range only if it lies wholly inside the polygon; otherwise nothing changes. The sum is
// taken in 64 bits so that a huge n cannot wrap past the test.
void FOPSimplePolygon::RemovePoints(LONG i, LONG n)
{
    if (i < 0 || n <= 0 || i64(i) + n > m_pData->m_nCount) return;
    Change();
    auto& pts = m_pData->m_points;
    auto& fl = m_pData->m_flags;
    const auto cnt = static_cast<std::size_t>(m_pData->m_nCount);
    std::move(pts.begin() + i + n, pts.begin() + static_cast<std::ptrdiff_t>(cnt), pts.begin() + i);
    std::move(fl.begin() + i + n, fl.begin() + static_cast<std::ptrdiff_t>(cnt), fl.begin() + i);
    std::fill(pts.begin() + static_cast<std::ptrdiff_t>(cnt) - n, pts.begin() + static_cast<std::ptrdiff_t>(cnt), POINT{0, 0});
    std::fill(fl.begin() + static_cast<std::ptrdiff_t>(cnt) - n, fl.begin() + static_cast<std::ptrdiff_t>(cnt), 0);
    m_pData->m_nCount -= n;
}

// Appends the point even if it equals the last one, unlike LineTo; it starts no separate outline.
void FOPSimplePolygon::MoveTo(const POINT& pt) { Insert(m_pData->m_nCount, pt, FOP_POINT_NORMAL); }

void FOPSimplePolygon::LineTo(const POINT& pt)
{
    const LONG n = m_pData->m_nCount;
    if (n > 0 && GetPoint(n - 1) == pt) return;
    Insert(n, pt, FOP_POINT_NORMAL);
}

// Appends a curve from the last point, which becomes a joint, so IsCubicAt holds for its index
// afterwards. An empty polygon has no start and is left alone, and so is a curve whose points all
// equal the last one.
void FOPSimplePolygon::CurveTo(const POINT& c1, const POINT& c2, const POINT& end)
{
    const LONG n = m_pData->m_nCount;
    if (n == 0) return;
    const POINT last = GetPoint(n - 1);
    if (last == c1 && last == c2 && last == end) return;
    SetFlag(n - 1, FOP_POINT_JOINT);
    Insert(n, c1, FOP_POINT_CONTROL);
    Insert(n + 1, c2, FOP_POINT_CONTROL);
    Insert(n + 2, end, FOP_POINT_NORMAL);
}

void FOPSimplePolygon::ClosePath()
{
    if (m_pData->m_nCount == 0) return;
    // A copy, because Insert may reallocate the array that GetPoint refers to.
    const POINT first = GetPoint(0);
    Insert(m_pData->m_nCount, first, FOP_POINT_NORMAL);
}

void FOPSimplePolygon::Move(LONG dx, LONG dy)
{
    if (dx == 0 && dy == 0) return;
    Change();
    for (LONG i = 0; i < m_pData->m_nCount; ++i) {
        POINT& p = m_pData->m_points[static_cast<std::size_t>(i)];
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
}

// Scales about (0, 0), so a polygon away from the origin also changes its place.
void FOPSimplePolygon::Scale(double sx, double sy)
{
    Change();
    for (LONG i = 0; i < m_pData->m_nCount; ++i) {
        POINT& p = m_pData->m_points[static_cast<std::size_t>(i)];
        p.x = FOTruncate(p.x * sx);
        p.y = FOTruncate(p.y * sy);
    }
}

// Maps the rectangle onto the quadrilateral q, whose corners run top-left, top-right,
// bottom-right, bottom-left. u and v are the point's fractions of width and height; the middle, u
// = v = 0.5, lands on the mean of the four corners. Points outside the rectangle are extrapolated.
// An empty width or height would divide by zero and changes nothing.
void FOPSimplePolygon::Transform(const FOPRect& rect, const POINT* q)
{
    const double w = rect.GetWidth(), h = rect.GetHeight();
    if (!q || w == 0 || h == 0) return;
    Change();
    for (LONG i = 0; i < m_pData->m_nCount; ++i) {
        POINT& p = m_pData->m_points[static_cast<std::size_t>(i)];
        const double u = (double(p.x) - rect.left) / w, v = (double(p.y) - rect.top) / h;
        const double x = (1 - v) * ((1 - u) * q[0].x + u * q[1].x) + v * ((1 - u) * q[3].x + u * q[2].x);
        const double y = (1 - u) * ((1 - v) * q[0].y + v * q[3].y) + u * ((1 - v) * q[1].y + v * q[2].y);
        p.x = FOTruncate(x);
        p.y = FOTruncate(y);
    }
}

double FOPSimplePolygon::Distance(LONG i, LONG j) const
{
    const POINT a = GetPoint(i), b = GetPoint(j);
    return FODistance(a.x, a.y, b.x, b.y);
}

// Puts b on the line from a through joint j, on the far side of j. With j at (0, 0), a at (10, 0)
// and b at (0, -20), b moves to (-20, 0) if j is a plain joint and to (-10, 0) if j has another
// flag and a is a control point.
void FOPSimplePolygon::SmoothJoint(LONG j, LONG a, LONG b)
{
    const LONG n = m_pData->m_nCount;
    if (j < 0 || j >= n || a < 0 || a >= n || b < 0 || b >= n) return;
    // The point to be moved should be a control point, so the two change roles when b is not one.
    if (!IsControlPoint(b)) std::swap(a, b);
    const POINT pj = GetPoint(j), pa = GetPoint(a);
    const double len = Distance(j, a);
    // With a on top of j there is no direction to continue, and the division below would fail.
    if (len == 0) return;
    // In double: differences of far-apart points exceed the int range; the result saturates.
    double vx = double(pa.x) - pj.x, vy = double(pa.y) - pj.y;
    // Here b keeps its own distance from the joint; otherwise it takes over that of a.
    if (GetFlag(j) == FOP_POINT_JOINT || !IsControlPoint(a)) {
        const double f = Distance(j, b) / len;
        vx = std::trunc(vx * f);
        vy = std::trunc(vy * f);
    }
    Change();
    m_pData->m_points[static_cast<std::size_t>(b)] = POINT{FOTruncate(pj.x - vx), FOTruncate(pj.y - vy)};
}

// Turns both neighbours of j onto a line through j that is parallel to the line from a to b. Each
// keeps its distance from j unless the joint is symmetric, when both get the mean. With j at (0,
// 0), a at (-30, 0) and b at (10, 0), a symmetric joint gives -20 and 20.
void FOPSimplePolygon::SymmetricJoint(LONG j, LONG a, LONG b)
{
    const LONG n = m_pData->m_nCount;
    if (j < 0 || j >= n || a < 0 || a >= n || b < 0 || b >= n) return;
    const POINT pj = GetPoint(j), pa = GetPoint(a), pb = GetPoint(b);
    const double len = Distance(b, a);
    if (len == 0) return;
    const double wx = double(pb.x) - pa.x, wy = double(pb.y) - pa.y;
    double e = Distance(j, b) / len, f = Distance(j, a) / len;
    if (GetFlag(j) == FOP_POINT_SYMMETRIC) e = f = (e + f) / 2;
    Change();
    m_pData->m_points[static_cast<std::size_t>(b)] =
        POINT{FOTruncate(pj.x + std::trunc(wx * e)), FOTruncate(pj.y + std::trunc(wy * e))};
    m_pData->m_points[static_cast<std::size_t>(a)] =
        POINT{FOTruncate(pj.x - std::trunc(wx * f)), FOTruncate(pj.y - std::trunc(wy * f))};
}

// The range is half open: b may lie from 2 below a to 1 above it on each axis. Swapping the
// arguments can therefore change the result: -2 is near 0, but 0 is not near -2. The sums are
// 64-bit so that they cannot overflow at the ends of the range.
BOOL FOPPointsNear(const POINT& a, const POINT& b)
{
    return i64(a.x) - 2 <= b.x && b.x < i64(a.x) + 2 && i64(a.y) - 2 <= b.y && b.y < i64(a.y) + 2;
}

// Accepts the two points in either order. Polygons of one or two points are refused.
BOOL FOPSimplePolygon::ConnectsPoints(const POINT& p, const POINT& q) const
{
    const LONG n = m_pData->m_nCount;
    if (n <= 2) return FALSE;
    const POINT first = GetPoint(0), last = GetPoint(n - 1);
    return (FOPPointsNear(first, p) && FOPPointsNear(last, q)) || (FOPPointsNear(last, p) && FOPPointsNear(first, q));
}

BOOL FOPSimplePolygon::EndsNear(const POINT& p) const
{
    const LONG n = m_pData->m_nCount;
    if (n == 0) return FALSE;
    return FOPPointsNear(GetPoint(0), p) || FOPPointsNear(GetPoint(n - 1), p);
}

// Joins the other polygon to an end of this one where end points are near, giving n + m - 1 points
// because the joint is shared. An empty polygon simply takes over the other, while closed ones
// have no free end and are refused. A single-point other is near itself, so it is accepted only by
// an empty polygon.
BOOL FOPSimplePolygon::Merge(const FOPSimplePolygon& otherIn)
{
    const FOPSimplePolygon other(otherIn);  // stable when other is this
    const LONG m = other.GetPointCount();
    const LONG n = GetPointCount();
    if (m == 0) return FALSE;
    if (n == 0) {
        *this = other;
        return TRUE;
    }
    const POINT A0 = GetPoint(0), An = GetPoint(n - 1);
    const POINT B0 = other.GetPoint(0), Bn = other.GetPoint(m - 1);
    if (n > 1 && FOPPointsNear(A0, An)) return FALSE;
    if (FOPPointsNear(B0, Bn)) return FALSE;
    const auto copy = [&](LONG at, bool bReverse) {
        for (LONG k = 0; k < m; ++k) {
            // Reversing the order keeps curves intact, since their two control points still lie
            // between the same ends.
            const LONG s = bReverse ? m - 1 - k : k;
            m_pData->m_points[static_cast<std::size_t>(at + k)] = other.GetPoint(s);
            m_pData->m_flags[static_cast<std::size_t>(at + k)] = other.GetFlag(s);
        }
    };
    // InsertSpace and the copy write directly to the data, so it has to be unshared first.
    Change();
    if (FOPPointsNear(A0, B0) || FOPPointsNear(A0, Bn)) {
        // Joins in front: the other polygon must end at A0, so it is reversed when its start is
        // the near end. The copy also covers the old first point at index m - 1; its coordinates
        // are put back below, while its flag stays the other polygon's.
        m_pData->InsertSpace(0, m - 1);
        copy(0, FOPPointsNear(A0, B0));
        m_pData->m_points[static_cast<std::size_t>(m - 1)] = A0;
        return TRUE;
    }
    if (FOPPointsNear(An, B0) || FOPPointsNear(An, Bn)) {
        m_pData->InsertSpace(n, m - 1);
        // Joins behind: the copy starts on this polygon's last point and replaces it, coordinates
        // and flag, with the other's near end.
        copy(n - 1, !FOPPointsNear(An, B0));
        return TRUE;
    }
    return FALSE;
}

BOOL FOPSimplePolygon::AppendPoints(const POINT* points, LONG n)
{
    if (!points || n <= 0) return FALSE;
    return Merge(FOPSimplePolygon(points, nullptr, n, FALSE));
}

BOOL FOPSimplePolygon::AppendPointList(const std::vector<POINT>& points)
{
    return AppendPoints(points.data(), static_cast<LONG>(points.size()));
}

// Reads the list as a chain of cubics sharing their end points and merges it. Seven points give
// two curves; points left over after the last whole curve stay normal and form lines.
BOOL FOPSimplePolygon::MergePointList(const std::vector<POINT>& points)
{
    const auto n = static_cast<LONG>(points.size());
    if (n == 0) return FALSE;
    FOPSimplePolygon p(points.data(), nullptr, n, FALSE);
    for (LONG k = 0; k < (n - 1) / 3; ++k) {
        p.SetFlag(3 * k, FOP_POINT_JOINT);
        p.SetFlag(3 * k + 1, FOP_POINT_CONTROL);
        p.SetFlag(3 * k + 2, FOP_POINT_CONTROL);
    }
    return Merge(p);
}

// Finds the first segment hit and sets nSegment to the index of its start point; without a hit
// nSegment is untouched. The caller's tolerance applies to curves only, lines use a fixed 10. A
// single point has no segment and is never hit.
BOOL FOPSimplePolygon::HitTest(const POINT& pt, LONG& nSegment, int nCurveTolerance) const
{
    const LONG n = GetPointCount();
    if (n == 0) return FALSE;
    const POINT* p = m_pData->m_points.data();
    for (LONG i = 0; i + 1 < n;) {
        CFOArea area;
        if (IsCubicAt(i)) {
            area.SetPoints(p + i, 4, CFOArea::kOpenBezier);
            if (area.HitTest(pt.x, pt.y, nCurveTolerance)) {
                nSegment = i;
                return TRUE;
            }
            i += 3;
        } else {
            area.SetPoints(p + i, 2, CFOArea::kPolyline);
            if (area.HitTest(pt.x, pt.y, 10)) {
                nSegment = i;
                return TRUE;
            }
            ++i;
        }
    }
    return FALSE;
}

// A control point at the end has no end point to complete its curve, so loading drops it. Writes
// directly; the callers have detached the data before.
void FOPSimplePolygon::TrimTrailingControlPoints()
{
    while (m_pData->m_nCount > 0 && m_pData->m_flags[static_cast<std::size_t>(m_pData->m_nCount - 1)] == FOP_POINT_CONTROL) {
        const auto last = static_cast<std::size_t>(m_pData->m_nCount - 1);
        m_pData->m_points[last] = POINT{0, 0};
        m_pData->m_flags[last] = 0;
        --m_pData->m_nCount;
    }
}

// Stores the count, then all coordinates, then all flags. Loading fills local arrays first, so an
// archive error while reading leaves the polygon as it was.
void FOPSimplePolygon::Serialize(CArchive& ar)
{
    const LONG n = m_pData->m_nCount;
    if (ar.IsStoring()) {
        ar << n;
        for (LONG i = 0; i < n; ++i) ar << static_cast<LONG>(GetPoint(i).x) << static_cast<LONG>(GetPoint(i).y);
        for (LONG i = 0; i < n; ++i) ar << GetFlag(i);
        return;
    }
    // Each stored point takes 9 bytes, two coordinates and a flag.
    const LONG stored = ReadCount(ar, 9, u"polygon point count out of range");
    const LONG keep = std::min(stored, FOP_MAX_POLYGON_POINTS);
    std::vector<POINT> pts(static_cast<std::size_t>(keep));
    std::vector<BYTE> flags(static_cast<std::size_t>(keep));
    // Points above the limit are still read, since the archive must stand at the flags, and after
    // them at the next object.
    for (LONG i = 0; i < stored; ++i) {
        LONG x, y;
        ar >> x >> y;
        if (i < keep) pts[static_cast<std::size_t>(i)] = POINT{x, y};
    }
    for (LONG i = 0; i < stored; ++i) {
        BYTE f;
        ar >> f;
        if (i < keep) flags[static_cast<std::size_t>(i)] = f;
    }
    Change();
    m_pData->SetSize(keep);
    std::copy(pts.begin(), pts.end(), m_pData->m_points.begin());
    std::copy(flags.begin(), flags.end(), m_pData->m_flags.begin());
    m_pData->m_nCount = keep;
    TrimTrailingControlPoints();
}

// Stores only count and flags. Loading keeps the coordinates of the points already there; points
// added by a larger count are (0, 0).
void FOPSimplePolygon::SerializeFlags(CArchive& ar)
{
    const LONG n = m_pData->m_nCount;
    if (ar.IsStoring()) {
        ar << n;
        for (LONG i = 0; i < n; ++i) ar << GetFlag(i);
        return;
    }
    const LONG stored = ReadCount(ar, 1, u"polygon flag count out of range");
    const LONG keep = std::min(stored, FOP_MAX_POLYGON_POINTS);
    std::vector<BYTE> flags(static_cast<std::size_t>(keep));
    for (LONG i = 0; i < stored; ++i) {
        BYTE f;
        ar >> f;
        if (i < keep) flags[static_cast<std::size_t>(i)] = f;
    }
    Change();
    // Grows only when needed, as the present points must survive, unlike in Serialize, where they
    // are replaced.
    if (keep > m_pData->m_nAllocated) m_pData->SetSize(keep);
    std::copy(flags.begin(), flags.end(), m_pData->m_flags.begin());
    if (keep < m_pData->m_nCount) {
        std::fill(m_pData->m_points.begin() + keep, m_pData->m_points.begin() + m_pData->m_nCount, POINT{0, 0});
        std::fill(m_pData->m_flags.begin() + keep, m_pData->m_flags.begin() + m_pData->m_nCount, 0);
    }
    m_pData->m_nCount = keep;
    TrimTrailingControlPoints();
}

// Writes one quarter of an ellipse to points i to i + 3 and cuts it to the part between from and
// to, in tenths of a degree within the quarter. With positive radii, quarter 0 runs from the right
// to the top and the others follow counter-clockwise; a negative rx mirrors them. The room must
// already exist.
void FOPSimplePolygon::SetQuarterArc(const POINT& c, LONG rx, LONG ry, LONG kx, LONG ky, LONG from, LONG to, int q, LONG i)
{
    // Coordinates as large as a file can state saturate at the int range.
    const LONG xr = FOAddClamped(c.x, rx), xl = FOSubClamped(c.x, rx), xkr = FOAddClamped(c.x, kx), xkl = FOSubClamped(c.x, kx);
    const LONG yt = FOSubClamped(c.y, ry), yb = FOAddClamped(c.y, ry), ykt = FOSubClamped(c.y, ky), ykb = FOAddClamped(c.y, ky);
    POINT p[4];
    switch (q) {
    case 0: p[0] = {xr, c.y}; p[1] = {xr, ykt}; p[2] = {xkr, yt}; p[3] = {c.x, yt}; break;
    case 1: p[0] = {c.x, yt}; p[1] = {xkl, yt}; p[2] = {xl, ykt}; p[3] = {xl, c.y}; break;
    case 2: p[0] = {xl, c.y}; p[1] = {xl, ykb}; p[2] = {xkl, yb}; p[3] = {c.x, yb}; break;
    default: p[0] = {c.x, yb}; p[1] = {xkr, yb}; p[2] = {xr, ykb}; p[3] = {xr, c.y}; break;
    }
    for (int k = 0; k < 4; ++k) {
        m_pData->m_points[static_cast<std::size_t>(i + k)] = p[k];
        m_pData->m_flags[static_cast<std::size_t>(i + k)] = (k == 1 || k == 2) ? FOP_POINT_CONTROL : FOP_POINT_NORMAL;
    }
    // The cuts use the curve parameter in place of the angle. The second fraction refers to what
    // the first cut left: for 300 to 600 the cuts are at 1/3 and then at 300 / 600 = 0.5.
    if (from > 0) TrimBezier(i, false, from / 900.0);
    if (to < 900) TrimBezier(i, true, double(to - from) / double(900 - from));
}

// Splits the curve at t by de Casteljau's construction and keeps the part before t or the part
// after it, in place. The outer end of the kept part does not move.
void FOPSimplePolygon::TrimBezier(LONG i, bool bKeepStart, double t)
{
    POINT* p = m_pData->m_points.data() + i;
    const double s = 1.0 - t;
    const auto B = [&](double a, double b, double c, double d) {
        return s * s * s * a + 3 * s * s * t * b + 3 * s * t * t * c + t * t * t * d;
    };
    // Copies, because the formulas need the old points after the first ones have been overwritten.
    const POINT P0 = p[0], P1 = p[1], P2 = p[2], P3 = p[3];
    const POINT bt{FOTruncate(B(P0.x, P1.x, P2.x, P3.x)), FOTruncate(B(P0.y, P1.y, P2.y, P3.y))};
    if (!bKeepStart) {
        p[0] = bt;
        p[1] = POINT{FOTruncate(s * s * P1.x + 2 * s * t * P2.x + t * t * P3.x), FOTruncate(s * s * P1.y + 2 * s * t * P2.y + t * t * P3.y)};
        p[2] = POINT{FOTruncate(s * P2.x + t * P3.x), FOTruncate(s * P2.y + t * P3.y)};
    } else {
        p[3] = bt;
        p[2] = POINT{FOTruncate(s * s * P0.x + 2 * s * t * P1.x + t * t * P2.x), FOTruncate(s * s * P0.y + 2 * s * t * P1.y + t * t * P2.y)};
        p[1] = POINT{FOTruncate(s * P0.x + t * P1.x), FOTruncate(s * P0.y + t * P1.y)};
    }
}

// Flattening

void FOPFlattenBezierPolygon(FOPPolygon& out, const FOPSimplePolygon& polygon, const void* pDevice, int nDivisor)
{
    const LONG n = polygon.GetPointCount();
    if (n == 0) {
        out = FOPPolygon();
        return;
    }
    std::vector<POINT> src(static_cast<std::size_t>(n));
    for (LONG i = 0; i < n; ++i) src[static_cast<std::size_t>(i)] = polygon.GetPoint(i);

    i64 total = 1;
    for (LONG i = 0; i + 1 < n;) {
        if (polygon.IsCubicAt(i)) {
            total += BezierStepCount(src.data() + i, pDevice, nDivisor);
            i += 3;
        } else {
            total += 1;
            ++i;
        }
    }
    // Above the limit the result is cut: the curve that no longer fits gets fewer steps but still
    // reaches its end, and the segments after it are left out.
    total = std::min<i64>(total, FOP_MAX_POLYGON_POINTS);

    std::vector<POINT> pts(static_cast<std::size_t>(total));
    pts[0] = src[0];
    std::size_t s = 0;
    // s is the index of the last point written, so this is the number of points that still fit.
    const auto room = [&] { return static_cast<LONG>(total - 1 - static_cast<i64>(s)); };
    for (LONG i = 0; i + 1 < n && room() > 0;) {
        if (polygon.IsCubicAt(i)) {
            const LONG k = std::min(BezierStepCount(src.data() + i, pDevice, nDivisor), room());
            AddBezierPoints(pts, s, src.data() + i, k);
            s += static_cast<std::size_t>(k);
            i += 3;
        } else {
            pts[s + 1] = src[static_cast<std::size_t>(i + 1)];
            s += 1;
            ++i;
        }
    }
    out = FOPPolygon(static_cast<LONG>(pts.size()), pts.data(), nullptr);
}

// Counts flattened points at 10 per curve and adds them to nTotal, so a caller can run it over
// several polygons. Returns the index of the first source point at which the running total reaches
// nTarget, or -1. From 0 with target 5, a single curve gives 4 and then 7, so the result is 2 and
// nTotal becomes 11.
LONG FOPCountFlattenedPoints(const FOPSimplePolygon& polygon, LONG& nTotal, LONG nTarget)
{
    const LONG n = polygon.GetPointCount();
    i64 a = 1;
    LONG result = -1;
    const auto reached = [&](LONG index) {
        // Uses nTotal as it came in, which is why it is updated only after the loop.
        if (result < 0 && i64(nTotal) + a >= nTarget) result = index;
    };
    for (LONG i = 0; i + 1 < n;) {
        if (polygon.IsCubicAt(i)) {
            a += 3;
            reached(i + 1);
            a += 3;
            reached(i + 2);
            a += 4;
            reached(i + 3);
            i += 3;
        } else {
            a += 1;
            reached(i + 1);
            ++i;
        }
    }
    nTotal = static_cast<LONG>(std::clamp<i64>(i64(nTotal) + a, INT32_MIN, INT32_MAX));
    return result;
}

// FOPSimpleCompositePolygonData

FOPSimpleCompositePolygonData::FOPSimpleCompositePolygonData(ULONG nInitial, ULONG nGrow) : m_list(1024, nInitial, nGrow) {}

FOPSimpleCompositePolygonData::~FOPSimpleCompositePolygonData() { DeleteAll(); }

// The list stores plain pointers and this data owns the polygons, so they must be deleted before
// the list forgets them.
void FOPSimpleCompositePolygonData::DeleteAll()
{
    for (ULONG i = 0; i < m_list.GetCount(); ++i) delete static_cast<FOPSimplePolygon*>(m_list.GetObject(i));
    m_list.Clear();
}

// FOPSimpleCompositePolygon

FOPSimpleCompositePolygon::FOPSimpleCompositePolygon(ULONG nInitial, ULONG nGrow)
    : m_pData(new FOPSimpleCompositePolygonData(nInitial, nGrow))
{
}

FOPSimpleCompositePolygon::FOPSimpleCompositePolygon(const FOPSimpleCompositePolygon& other) : CObject(), m_pData(other.m_pData)
{
    ++m_pData->m_nRefCount;
}

FOPSimpleCompositePolygon::FOPSimpleCompositePolygon(const FOPSimplePolygon& polygon) : m_pData(new FOPSimpleCompositePolygonData)
{
    Append(new FOPSimplePolygon(polygon));
}

FOPSimpleCompositePolygon::FOPSimpleCompositePolygon(const FOPPolyPolygon& polygons) : m_pData(new FOPSimpleCompositePolygonData)
{
    for (LONG i = 0; i < polygons.GetCount(); ++i) Append(new FOPSimplePolygon(polygons.GetObject(i)));
}

FOPSimpleCompositePolygon& FOPSimpleCompositePolygon::operator=(const FOPSimpleCompositePolygon& other)
{
    FOPSimpleCompositePolygonData* p = other.m_pData;  // other may be this
    ++p->m_nRefCount;
    Release();
    m_pData = p;
    return *this;
}

FOPSimpleCompositePolygon::~FOPSimpleCompositePolygon() { Release(); }

void FOPSimpleCompositePolygon::Release()
{
    if (!m_pData) return;
    if (m_pData->m_nRefCount <= 1)
        delete m_pData;
    else
        --m_pData->m_nRefCount;
    m_pData = nullptr;
}

// Copies the list with new polygon handles that still share their point data, so points are copied
// only for a polygon that is changed later.
void FOPSimpleCompositePolygon::MakeUnique()
{
    if (m_pData->m_nRefCount <= 1) return;
    auto* d = new FOPSimpleCompositePolygonData(16, 16);
    for (ULONG i = 0; i < m_pData->m_list.GetCount(); ++i)
        d->m_list.Append(new FOPSimplePolygon(*static_cast<FOPSimplePolygon*>(m_pData->m_list.GetObject(i))));
    --m_pData->m_nRefCount;
    m_pData = d;
}

// Takes ownership of p and does not detach, so it is meant for data that no other handle shares,
// as in the constructors.
void FOPSimpleCompositePolygon::Append(FOPSimplePolygon* p) { m_pData->m_list.Append(p); }

const FOPSimplePolygon* FOPSimpleCompositePolygon::GetObject(LONG i) const
{
    if (i < 0) return nullptr;
    return static_cast<const FOPSimplePolygon*>(m_pData->m_list.GetObject(static_cast<ULONG>(i)));
}

// Detaches the list first, so the pointer belongs to this handle's list alone. It stays owned by
// the list; an index outside gives null.
FOPSimplePolygon* FOPSimpleCompositePolygon::GetObjectForWrite(LONG i)
{
    if (i < 0 || i >= GetCount()) return nullptr;
    MakeUnique();
    return static_cast<FOPSimplePolygon*>(m_pData->m_list.GetObject(static_cast<ULONG>(i)));
}

// A negative position or 0xFFFF appends, and one past the end is cut to the end. The list gets its
// own handle on the polygon.
void FOPSimpleCompositePolygon::Insert(const FOPSimplePolygon& polygon, LONG position)
{
    auto* p = new FOPSimplePolygon(polygon);
    MakeUnique();
    const ULONG count = m_pData->m_list.GetCount();
    const ULONG at = (position < 0 || position == 0xFFFF) ? count : std::min<ULONG>(static_cast<ULONG>(position), count);
    m_pData->m_list.Insert(p, at);
}

// The local handle makes inserting a list into itself work: the first Insert detaches this list,
// and the loop goes on over the unchanged one. The position moves along to keep the order, except
// when appending.
void FOPSimpleCompositePolygon::InsertAll(const FOPSimpleCompositePolygon& otherIn, LONG position)
{
    const FOPSimpleCompositePolygon other(otherIn);
    for (LONG i = 0; i < other.GetCount(); ++i) {
        Insert(*other.GetObject(i), position);
        if (position != 0xFFFF && position >= 0) ++position;
    }
}

// The result shares the point data before the list's handle is deleted, so the points live on. An
// index outside gives an empty polygon.
FOPSimplePolygon FOPSimpleCompositePolygon::Remove(LONG i)
{
    if (i < 0 || i >= GetCount()) return FOPSimplePolygon();
    MakeUnique();
    auto* p = static_cast<FOPSimplePolygon*>(m_pData->m_list.Remove(static_cast<ULONG>(i)));
    FOPSimplePolygon result(*p);
    delete p;
    return result;
}

FOPSimplePolygon FOPSimpleCompositePolygon::Replace(const FOPSimplePolygon& polygon, LONG i)
{
    if (i < 0 || i >= GetCount()) return FOPSimplePolygon();
    auto* pNew = new FOPSimplePolygon(polygon);
    MakeUnique();
    auto* p = static_cast<FOPSimplePolygon*>(m_pData->m_list.Replace(pNew, static_cast<ULONG>(i)));
    FOPSimplePolygon result(*p);
    delete p;
    return result;
}

// Shared polygons must stay for the other handles, so this one moves to new empty data instead of
// deleting them.
void FOPSimpleCompositePolygon::Clear()
{
    if (m_pData->m_nRefCount > 1) {
        --m_pData->m_nRefCount;
        m_pData = new FOPSimpleCompositePolygonData(16, 16);
        return;
    }
    m_pData->DeleteAll();
}

void FOPSimpleCompositePolygon::Move(LONG dx, LONG dy)
{
    if (dx == 0 && dy == 0) return;
    MakeUnique();
    for (LONG i = 0; i < GetCount(); ++i) GetObjectForWrite(i)->Move(dx, dy);
}

void FOPSimpleCompositePolygon::Scale(double sx, double sy)
{
    MakeUnique();
    for (LONG i = 0; i < GetCount(); ++i) GetObjectForWrite(i)->Scale(sx, sy);
}

void FOPSimpleCompositePolygon::Transform(const FOPRect& rect, const POINT* q)
{
    MakeUnique();
    for (LONG i = 0; i < GetCount(); ++i) GetObjectForWrite(i)->Transform(rect, q);
}

FOPRect FOPSimpleCompositePolygon::GetBoundRect() const
{
    FOPRect r;
    for (LONG i = 0; i < GetCount(); ++i) r.Union(GetObject(i)->GetBoundRect());
    return r;
}

// TRUE when the polygons agree, all closed or all open. A list of none or one is TRUE whatever its
// polygon looks like.
BOOL FOPSimpleCompositePolygon::IsClosed() const
{
    const LONG n = GetCount();
    if (n <= 1) return TRUE;
    const BOOL first = GetObject(0)->IsClosed();
    for (LONG i = 1; i < n; ++i)
        if (GetObject(i)->IsClosed() != first) return FALSE;
    return TRUE;
}

// The first polygon hit in list order wins; both indexes are left alone when nothing is hit.
BOOL FOPSimpleCompositePolygon::FindHit(const POINT& pt, LONG& nPolygon, LONG& nSegment, int nTolerance) const
{
    for (LONG i = 0; i < GetCount(); ++i) {
        if (GetObject(i)->HitTest(pt, nSegment, nTolerance)) {
            nPolygon = i;
            return TRUE;
        }
    }
    return FALSE;
}

bool FOPSimpleCompositePolygon::operator==(const FOPSimpleCompositePolygon& o) const
{
    if (m_pData == o.m_pData) return true;
    if (GetCount() != o.GetCount()) return false;
    for (LONG i = 0; i < GetCount(); ++i)
        if (!(*GetObject(i) == *o.GetObject(i))) return false;
    return true;
}

void FOPSimpleCompositePolygon::AddPointList(const POINT* points, const BYTE* flags, LONG n, BOOL bClose)
{
    Insert(FOPSimplePolygon(points, flags, n, bClose));
}

void FOPSimpleCompositePolygon::AddLine(const POINT& a, const POINT& b)
{
    const POINT p[2] = {a, b};
    Insert(FOPSimplePolygon(p, nullptr, 2, FALSE));
}

void FOPSimpleCompositePolygon::AddPolyline(const POINT* points, LONG n)
{
    Insert(FOPSimplePolygon(points, nullptr, n, FALSE));
}

void FOPSimpleCompositePolygon::AddPolygon(const POINT* points, LONG n)
{
    Insert(FOPSimplePolygon(points, nullptr, n, TRUE));
}

// The halved width is negated, which mirrors the arc: angle 0 lies on the left edge and the arc
// runs clockwise on the screen. For a square from 0 to 100 it starts at (0, 50) and reaches (50,
// 0) at 900.
void FOPSimpleCompositePolygon::AddArcInRect(const RECT& r, LONG start, LONG end)
{
    const POINT c{static_cast<LONG>((i64(r.left) + r.right) / 2), static_cast<LONG>((i64(r.top) + r.bottom) / 2)};
    AddArc(c, static_cast<LONG>((i64(r.right) - r.left) / -2), static_cast<LONG>((i64(r.bottom) - r.top) / 2), start, end);
}

void FOPSimpleCompositePolygon::AddArc(const POINT& centre, LONG rx, LONG ry, LONG start, LONG end)
{
    Insert(FOPSimplePolygon(centre, rx, ry, start, end, FALSE));
}

void FOPSimpleCompositePolygon::AddPieInRect(const RECT& r, LONG start, LONG end)
{
    const POINT c{static_cast<LONG>((i64(r.left) + r.right) / 2), static_cast<LONG>((i64(r.top) + r.bottom) / 2)};
    AddPie(c, static_cast<LONG>((i64(r.right) - r.left) / -2), static_cast<LONG>((i64(r.bottom) - r.top) / 2), start, end);
}

void FOPSimpleCompositePolygon::AddPie(const POINT& centre, LONG rx, LONG ry, LONG start, LONG end)
{
    Insert(FOPSimplePolygon(centre, rx, ry, start, end, TRUE));
}

void FOPSimpleCompositePolygon::AddBezier(const POINT& p0, const POINT& p1, const POINT& p2, const POINT& p3)
{
    const POINT p[4] = {p0, p1, p2, p3};
    const BYTE f[4] = {FOP_POINT_JOINT, FOP_POINT_CONTROL, FOP_POINT_CONTROL, FOP_POINT_NORMAL};
    Insert(FOPSimplePolygon(p, f, 4, FALSE));
}

// Uses the same flag pattern as MergePointList, but adds the chain as a polygon of its own. With
// null points the polygon is empty and SetFlag ignores the indexes.
void FOPSimpleCompositePolygon::AddBezierPoints(const POINT* points, LONG n)
{
    FOPSimplePolygon p(points, nullptr, n, FALSE);
    for (LONG k = 0; k < (n - 1) / 3; ++k) {
        p.SetFlag(3 * k, FOP_POINT_JOINT);
        p.SetFlag(3 * k + 1, FOP_POINT_CONTROL);
        p.SetFlag(3 * k + 2, FOP_POINT_CONTROL);
    }
    Insert(p);
}

// Stores the four corners without repeating the first one.
void FOPSimpleCompositePolygon::AddRect(const RECT& r)
{
    const POINT p[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    Insert(FOPSimplePolygon(p, nullptr, 4, FALSE));
}

void FOPSimpleCompositePolygon::AddRects(const RECT* rects, LONG n)
{
    if (!rects) return;
    for (LONG i = 0; i < n; ++i) AddRect(rects[i]);
}

// An ellipse is a rounded rectangle with half the size as radii; the constructor cuts them
// slightly where needed, so its four corner curves make up the outline.
void FOPSimpleCompositePolygon::AddEllipse(const RECT& rect)
{
    const FOPRect r(rect);
    AddEllipseRadii(rect, r.GetWidth() / 2, r.GetHeight() / 2);
}

void FOPSimpleCompositePolygon::AddEllipseRadii(const RECT& rect, LONG rx, LONG ry)
{
    Insert(FOPSimplePolygon(FOPRect(rect), rx, ry));
}

void FOPSimpleCompositePolygon::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(GetCount());
        for (LONG i = 0; i < GetCount(); ++i) const_cast<FOPSimplePolygon*>(GetObject(i))->Serialize(ar);
        return;
    }
    Load(ar, false);
}

// Same layout as Serialize, but each polygon stores only its flags, so the points loaded from it
// are all (0, 0).
void FOPSimpleCompositePolygon::SerializeEx(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(GetCount());
        for (LONG i = 0; i < GetCount(); ++i) const_cast<FOPSimplePolygon*>(GetObject(i))->SerializeFlags(ar);
        return;
    }
    Load(ar, true);
}

// Builds the new list apart and swaps it in at the end. If reading throws, the partial list is
// deleted and this handle keeps its old polygons.
void FOPSimpleCompositePolygon::Load(CArchive& ar, bool bFlagsOnly)
{
    const LONG m = ReadCount(ar, 4, u"polygon count out of range");
    auto* d = new FOPSimpleCompositePolygonData(16, 16);
    try {
        i64 total = 0;
        bool bFull = false;
        for (LONG i = 0; i < m; ++i) {
            FOPSimplePolygon p;
            if (bFlagsOnly)
                p.SerializeFlags(ar);
            else
                p.Serialize(ar);
            // The polygon that first passes 65,520 points is cut to fit; later ones (and any
            // beyond 16,368 polygons) are read and dropped.
            if (bFull || static_cast<LONG>(d->m_list.GetCount()) >= FOP_MAX_POLYGONS) continue;
            const LONG n = p.GetPointCount();
            // With 65,000 points taken, a polygon of 1,000 keeps 520 and loses its last 480.
            if (total + n > FOP_MAX_POLYGON_POINTS) {
                const LONG keep = static_cast<LONG>(FOP_MAX_POLYGON_POINTS - total);
                p.RemovePoints(keep, n - keep);
                bFull = true;
            }
            total += p.GetPointCount();
            d->m_list.Append(new FOPSimplePolygon(p));
        }
    } catch (...) {
        delete d;
        throw;
    }
    // Only this handle changes over; others that shared the old list keep it.
    Release();
    m_pData = d;
}
