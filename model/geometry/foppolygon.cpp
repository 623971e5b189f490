/*
 * Integer polygons and sets of polygons whose handles share reference-counted data and copy it
 * before a write. Constructors sample rectangles, rounded rectangles, ellipses and arcs into
 * points, and the other methods move, rotate, clip, measure and store them. Clipping pushes the
 * points through two chained stages into a collector and then swaps the result in. A set shares
 * its list in the same way, so changing one polygon may first copy the list and then that
 * polygon's points. Code that writes to the data must call MakeUnique first, or the change shows
 * up in the other handles.
 */
#include "geometry/foppolygon.h"
#include "geometry/fogeometry_p.h"

#include "archive.h"
#include "geom/fogeom.h"
#include "geom/fohittest.h"
#include "geometry/fopline.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

IMPLEMENT_SERIAL(FOPPolygon, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(FOPPolyPolygon, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(FOPVector2D, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

using i64 = std::int64_t;
using i128 = __int128;

LONG Narrow(i128 v)
{
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<LONG>(v);
}

// Point count of an ellipse chosen from its radii (before rounding to a multiple of 4).
LONG AutoEllipseCount(LONG rx, LONG ry)
{
    // Radii 10 and 10 give (30 - 10) * pi, so 62 points; radii 100 and 100 give 628, held to 256
    // and then halved to 128.
    const double sum = double(rx) + ry;
    LONG n = FOTruncate((1.5 * sum - std::sqrt(std::fabs(double(rx) * ry))) * std::numbers::pi);
    n = std::clamp<LONG>(n, 32, 256);
    if (rx > 32 && ry > 32 && sum < 8192) n /= 2;
    return n;
}

// Points run counter-clockwise on the screen from the rightmost one, in four blocks of n / 4. Both
// ends of a quarter belong to its block, so neighbouring blocks repeat the point they share and
// the last point equals the first. A zero radius gives no points.
std::vector<POINT> EllipsePoints(const POINT& c, LONG rx, LONG ry, LONG n)
{
    if (rx == 0 || ry == 0) return {};
    if (n <= 0) n = AutoEllipseCount(rx, ry);
    // One point per quarter leaves no angle step: at least two.
    n = std::clamp<LONG>(n, 8, FOP_MAX_POLYGON_POINTS);
    n = (n + 3) / 4 * 4;
    const LONG q = n / 4;
    // With q - 1 steps the last sample of the quarter falls exactly on 90 degrees.
    const double step = (std::numbers::pi / 2.0) / (q - 1);
    std::vector<POINT> p(static_cast<std::size_t>(n));
    // One quarter is computed and mirrored into the other three; the second and fourth blocks are
    // filled backwards to keep one direction around the ring.
    for (LONG i = 0; i < q; ++i) {
        const double a = i * step;
        const LONG dx = FORound(rx * std::cos(a));
        const LONG dy = FORound(-ry * std::sin(a));
        p[i] = POINT{c.x + dx, c.y + dy};
        p[n / 2 - 1 - i] = POINT{c.x - dx, c.y + dy};
        p[n / 2 + i] = POINT{c.x - dx, c.y - dy};
        p[n - 1 - i] = POINT{c.x + dx, c.y - dy};
    }
    return p;
}

// a * b / d rounded to the nearest integer, halves upward (floor(a * b / d + 1/2)).
i128 MulDivHalfUp(i128 a, i128 b, i128 d)
{
    // The division truncates toward zero, so each sign case needs its own offset: 5 / 2 gives 3
    // and -5 / 2 gives -2.
    i128 p = a * b;
    if (p >= 0 && d > 0)
        p += d / 2;
    else if (p < 0 && d > 0)
        p -= (d - 1) / 2;
    else if (p >= 0 && d < 0)
        p -= (d + 1) / 2;
    else
        p += d / 2;
    return p / d;
}

// a * b / d: truncating while the product fits 32 bits, else rounded halves upward.
i128 ClipQuotient(i64 a, i64 b, i64 d)
{
    const i64 absA = a < 0 ? -a : a, absB = b < 0 ? -b : b;
    // The test divides instead of multiplying, and a zero absA must be caught first. 10 * 3 / 4
    // gives 7, while 100000 * 30001 / 40000 passes the 32-bit limit and 75002.5 becomes 75003.
    if (absA != 0 && INT32_MAX / absA < absB) return MulDivHalfUp(a, b, d);
    return (i128(a) * b) / d;
}

// One stage of the Sutherland-Hodgman pipeline: the horizontal stage clips against
// y = top and y = bottom, the vertical one against x = left and x = right.
class ClipSink {
public:
    virtual ~ClipSink() = default;
    virtual void Put(const POINT& pt) = 0;
    virtual void Finish() = 0;
};

// End of the chain. Dropping a point equal to the one before it matters because an edge that
// enters the rectangle at a border point yields the crossing and the same point again.
class Collector : public ClipSink {
public:
    explicit Collector(std::size_t room) { points.reserve(room); }
    void Put(const POINT& pt) override
    {
        if (points.empty() || points.back() != pt) points.push_back(pt);
    }
    void Finish() override { points.shrink_to_fit(); }
    std::vector<POINT> points;
};

// Clips against one pair of parallel sides, one point at a time, remembering just the first and
// the previous point. Code 0 means between the sides; a point on a side counts as inside.
class ClipStage : public ClipSink {
public:
    ClipStage(bool bHorizontal, const FOPRect& r, ClipSink& next) : m_bHorizontal(bHorizontal), m_r(r), m_next(next) {}

    void Put(const POINT& pt) override
    {
        const int c = Code(pt);
        if (!m_bAny) {
            m_bAny = true;
            m_first = m_prev = pt;
            m_firstCode = m_prevCode = c;
            if (c == 0) m_next.Put(pt);
            return;
        }
        // A repeated point forms no edge and would add nothing to the outline.
        if (pt == m_prev) return;
        const int p = m_prevCode;
        // Coming in from outside, the crossing goes out before the point itself, so the output
        // keeps the order of the path.
        if (c == 0 && p != 0) {
            m_next.Put(Crossing(m_prev, pt, p));
            m_next.Put(pt);
        } else if (c == 0) {
            m_next.Put(pt);
        } else if (p == 0) {
            // Leaving: the crossing lies on the side the new point is beyond, hence c and not p.
            m_next.Put(Crossing(m_prev, pt, c));
        } else if (c != p) {
            // The edge jumps from beyond one side to beyond the other, so it enters at p's side
            // and leaves at c's side, in that order.
            m_next.Put(Crossing(m_prev, pt, p));
            m_next.Put(Crossing(m_prev, pt, c));
        }
        m_prev = pt;
        m_prevCode = c;
    }

    void Finish() override
    {
        // Feeding the first point again clips the closing edge. With equal codes that edge crosses
        // neither side and needs no new point.
        if (m_bAny && m_firstCode != m_prevCode) Put(m_first);
        m_next.Finish();
    }

private:
    int Code(const POINT& pt) const
    {
        if (m_bHorizontal) return pt.y < m_r.top ? 2 : (pt.y > m_r.bottom ? 8 : 0);
        return pt.x < m_r.left ? 1 : (pt.x > m_r.right ? 4 : 0);
    }

    // Called just for end points with different codes, so they differ in the clipped coordinate
    // and the divisor is not zero. For (0, 0) to (10, 20) and top 5 the result is (2, 5), the 2.5
    // being truncated.
    POINT Crossing(const POINT& a, const POINT& b, int code) const
    {
        if (code == 2 || code == 8) {
            const LONG yb = code == 2 ? m_r.top : m_r.bottom;
            if (a.x == b.x) return POINT{a.x, yb};
            return POINT{Narrow(a.x + ClipQuotient(i64(b.x) - a.x, i64(yb) - a.y, i64(b.y) - a.y)), yb};
        }
        const LONG xb = code == 1 ? m_r.left : m_r.right;
        if (a.y == b.y) return POINT{xb, a.y};
        return POINT{xb, Narrow(a.y + ClipQuotient(i64(b.y) - a.y, i64(xb) - a.x, i64(b.x) - a.x))};
    }

    bool m_bHorizontal;
    FOPRect m_r;
    ClipSink& m_next;
    bool m_bAny = false;
    POINT m_first{}, m_prev{};
    int m_firstCode = 0, m_prevCode = 0;
};

}  // namespace

// FOPPolygon

FOPPolygonData* FOPPolygon::EmptyData()
{
    // One block stands for every empty polygon. Its count of 0 marks it as neither counted nor
    // deleted, which Release, MakeUnique and the copy operations test for.
    static FOPPolygonData* const pEmpty = [] {
        auto* p = new FOPPolygonData;
        p->nRefCount = 0;
        return p;
    }();
    return pEmpty;
}

FOPPolygon::FOPPolygon() : m_pData(EmptyData()) {}

FOPPolygon::FOPPolygon(LONG n) : m_pData(n > 0 ? new FOPPolygonData(n) : EmptyData()) {}

FOPPolygon::FOPPolygon(LONG n, const POINT* points, const BYTE* flags) : m_pData(EmptyData())
{
    if (n <= 0 || !points) return;
    auto* d = new FOPPolygonData;
    d->points.assign(points, points + n);
    if (flags) d->flags.assign(flags, flags + n);
    m_pData = d;
}

FOPPolygon::FOPPolygon(const FOPRect& rect) : m_pData(EmptyData())
{
    if (rect.IsEmpty()) return;
    auto* d = new FOPPolygonData;
    // Clockwise on the screen, with the first corner repeated to close the ring.
    d->points = {rect.TopLeft(), rect.TopRight(), rect.BottomRight(), rect.BottomLeft(), rect.TopLeft()};
    m_pData = d;
}

FOPPolygon::FOPPolygon(const FOPRect& rect, LONG rx, LONG ry) : m_pData(EmptyData())
{
    if (rect.IsEmpty()) return;
    const LONG limX = std::abs(rect.GetWidth() / 2);
    const LONG limY = std::abs(rect.GetHeight() / 2);
    // A negative or too large radius becomes half the side, so opposite corners meet without
    // overlapping.
    if (rx < 0 || rx > limX) rx = limX;
    if (ry < 0 || ry > limY) ry = limY;
    // A zero radius on either axis leaves the corners square.
    std::vector<POINT> e = (rx == 0 || ry == 0) ? std::vector<POINT>() : EllipsePoints(POINT{0, 0}, rx, ry, 0);
    if (e.empty()) {
        *this = FOPPolygon(rect);
        return;
    }
    const std::size_t n = e.size(), q = n / 4;
    // One arc centre per block of EllipsePoints: top right, top left, bottom left, bottom right.
    // Moving the blocks apart turns the repeated points between them into the straight edges.
    const POINT shift[4] = {{rect.right - rx, rect.top + ry},
                            {rect.left + rx, rect.top + ry},
                            {rect.left + rx, rect.bottom - ry},
                            {rect.right - rx, rect.bottom - ry}};
    auto* d = new FOPPolygonData;
    d->points.resize(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const POINT& s = shift[i / q];
        POINT pt{e[i].x + s.x, e[i].y + s.y};
        // A corner point never leaves the rectangle: the ray from the centre is cut at the edge.
        FOPLine clipped;
        if (!rect.IsInside(pt) && FOPLine(rect.Center(), pt).ClipToRect(rect, clipped))
            pt = clipped.m_ptStart;
        d->points[i] = pt;
    }
    // The shift also separates the ellipse's last point from its first, so the ring needs this
    // extra point to close.
    d->points[n] = d->points[0];
    m_pData = d;
}

FOPPolygon::FOPPolygon(const POINT& centre, LONG rx, LONG ry, LONG n) : m_pData(EmptyData())
{
    std::vector<POINT> e = EllipsePoints(centre, rx, ry, n);
    if (e.empty()) return;
    auto* d = new FOPPolygonData;
    d->points = std::move(e);
    m_pData = d;
}

// The arc runs counter-clockwise on the screen from the direction of start to that of end; both
// points give directions only and need not lie on the ellipse. A rectangle under 2 units on either
// axis leaves the polygon empty.
FOPPolygon::FOPPolygon(const FOPRect& rect, const POINT& start, const POINT& end, int kind) : m_pData(EmptyData())
{
    if (rect.GetWidth() < 2 || rect.GetHeight() < 2) return;
    const POINT c = rect.Center();
    const LONG rx = c.x - rect.left, ry = c.y - rect.top;
    const LONG n = AutoEllipseCount(rx, ry);
    const auto angleOf = [&c](const POINT& p) {
        const double dx = p.x == c.x ? 1e-9 : double(p.x) - c.x;
        return std::atan2(double(c.y) - p.y, dx);
    };
    const double a0 = angleOf(start);
    double sweep = angleOf(end) - a0;
    // The sweep is brought into 0 to 2 pi; equal directions give 0, so the arc points all
    // coincide.
    if (sweep < 0) sweep += 2.0 * std::numbers::pi;
    // The factor is just under 1 / (2 pi), giving the arc its share of a full ellipse's points. A
    // quarter at radius 100 has n = 128 and m = 31, so the points lie 3 degrees apart; a pie then
    // holds 33 points and a chord 32.
    LONG m = FOTruncate(sweep * 0.1591549 * n);
    // At least 16 points also keeps the step's divisor m - 1 above zero.
    if (m < 17) m = 16;

    auto* d = new FOPPolygonData;
    const LONG total = kind == kPie ? m + 2 : (kind == kChord ? m + 1 : m);
    d->points.resize(static_cast<std::size_t>(total));
    const LONG first = kind == kPie ? 1 : 0;
    const double step = sweep / (m - 1);
    for (LONG i = 0; i < m; ++i) {
        const double a = a0 + i * step;
        d->points[first + i] = POINT{FORound(c.x + rx * std::cos(a)), FORound(c.y - ry * std::sin(a))};
    }
    if (kind == kPie) {
        d->points.front() = c;
        d->points.back() = c;
    } else if (kind == kChord) {
        d->points.back() = d->points.front();
    }
    m_pData = d;
}

FOPPolygon::FOPPolygon(const FOPPolygon& other) : CObject(), m_pData(other.m_pData)
{
    if (m_pData->nRefCount > 0) ++m_pData->nRefCount;
}

FOPPolygon& FOPPolygon::operator=(const FOPPolygon& other)
{
    FOPPolygonData* p = other.m_pData;
    // Counting up before Release keeps the data alive when both handles share it, self-assignment
    // included.
    if (p->nRefCount > 0) ++p->nRefCount;
    Release();
    m_pData = p;
    return *this;
}

FOPPolygon::~FOPPolygon() { Release(); }

void FOPPolygon::Release()
{
    if (m_pData->nRefCount == 0) return;
    if (m_pData->nRefCount == 1)
        delete m_pData;
    else
        --m_pData->nRefCount;
    // The handle falls back to the empty block and stays usable, which Clear relies on.
    m_pData = EmptyData();
}

// Takes over the block without raising its count, so the caller must hand over one that no other
// handle owns; null makes the polygon empty.
void FOPPolygon::Adopt(FOPPolygonData* pData)
{
    Release();
    m_pData = pData ? pData : EmptyData();
}

void FOPPolygon::MakeUnique()
{
    // A count of 0 is the common empty block, so it is copied as well, and its count must stay 0
    // below.
    if (m_pData->nRefCount == 1) return;
    auto* d = new FOPPolygonData;
    d->points = m_pData->points;
    d->flags = m_pData->flags;
    if (m_pData->nRefCount > 0) --m_pData->nRefCount;
    m_pData = d;
}

void FOPPolygon::Clear() { Release(); }

const POINT& FOPPolygon::GetPoint(LONG i) const
{
    static const POINT origin{0, 0};
    if (i < 0 || i >= GetSize()) return origin;
    return m_pData->points[static_cast<std::size_t>(i)];
}

POINT& FOPPolygon::GetPointForWrite(LONG i)
{
    if (i < 0 || i >= GetSize()) {
        // Writes to an index outside the polygon land in a per-thread point that is cleared on the
        // next such call.
        thread_local POINT scratch;
        scratch = POINT{0, 0};
        return scratch;
    }
    // The reference is good for immediate writes only: a handle copied afterwards shares this
    // point, and resizing can move it.
    MakeUnique();
    return m_pData->points[static_cast<std::size_t>(i)];
}

void FOPPolygon::SetPoint(const POINT& pt, LONG i)
{
    if (i < 0 || i >= GetSize()) return;
    MakeUnique();
    m_pData->points[static_cast<std::size_t>(i)] = pt;
}

BYTE FOPPolygon::GetFlag(LONG i) const
{
    // An empty flag array stands for all flags 0; otherwise it must be as long as the point array,
    // which SetSize maintains.
    if (i < 0 || i >= GetSize() || m_pData->flags.empty()) return 0;
    return m_pData->flags[static_cast<std::size_t>(i)];
}

void FOPPolygon::SetSize(LONG n)
{
    if (n < 0) n = 0;
    if (n == GetSize()) return;
    MakeUnique();
    m_pData->points.resize(static_cast<std::size_t>(n), POINT{0, 0});
    if (!m_pData->flags.empty()) m_pData->flags.resize(static_cast<std::size_t>(n), 0);
}

void FOPPolygon::Move(LONG dx, LONG dy)
{
    if (dx == 0 && dy == 0) return;
    if (GetSize() == 0) return;
    MakeUnique();
    for (POINT& p : m_pData->points) {
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
}

void FOPPolygon::Rotate(const POINT& centre, LONG angle)
{
    // Angles are tenths of a degree. Full turns return here without copying shared data or
    // rounding any point.
    angle %= 3600;
    if (angle == 0) return;
    const double a = angle * std::numbers::pi / 1800.0;
    RotateSinCos(centre, std::sin(a), std::cos(a));
}

void FOPPolygon::RotateSinCos(const POINT& c, double s, double co)
{
    if (GetSize() == 0) return;
    MakeUnique();
    for (POINT& p : m_pData->points) {
        const double dx = double(p.x) - c.x, dy = double(p.y) - c.y;
        // A positive angle turns counter-clockwise on the screen: with 900 around (0, 0), the
        // point (10, 0) goes to (0, -10).
        p.x = FOAddClamped(c.x, FORound(dx * co + dy * s));
        p.y = FOSubClamped(c.y, FORound(dx * s - dy * co));
    }
}

void FOPPolygon::Clip(const FOPRect& rect, BOOL bClosed)
{
    FOPRect r(rect);
    r.Justify();
    const std::vector<POINT>& in = m_pData->points;
    Collector out(in.size());
    // Built back to front because each stage holds a reference to the next; points pass top and
    // bottom first, then left and right.
    ClipStage vertical(false, r, out);
    ClipStage horizontal(true, r, vertical);
    for (const POINT& p : in) horizontal.Put(p);
    // Finishing the first stage closes the ring in both stages. An open line finishes just the
    // collector, so no closing edge appears.
    if (!in.empty() && (bClosed || in.back() == in.front()))
        horizontal.Finish();
    else
        out.Finish();
    if (out.points.empty()) {
        Adopt(nullptr);
        return;
    }
    // The clipped polygon carries no flags. Adopt may free the old points, so the input must not
    // be read after it.
    auto* d = new FOPPolygonData;
    d->points = std::move(out.points);
    Adopt(d);
}

FOPRect FOPPolygon::GetBoundRect() const
{
    const std::vector<POINT>& p = m_pData->points;
    if (p.empty()) return FOPRect();
    FOPRect r(p[0].x, p[0].y, p[0].x, p[0].y);
    // Right and bottom are the largest coordinates themselves, so a single point gives a rectangle
    // with equal sides.
    for (const POINT& q : p) {
        r.left = std::min(r.left, q.x);
        r.top = std::min(r.top, q.y);
        r.right = std::max(r.right, q.x);
        r.bottom = std::max(r.bottom, q.y);
    }
    return r;
}

// The point halfway along the path, not the centre of the bounds. For (0, 0), (10, 0), (10, 20)
// the half is 15: the first segment uses 10, and the remaining 5 on the second gives (10, 5).
POINT FOPPolygon::GetMidPoint() const
{
    const std::vector<POINT>& p = m_pData->points;
    if (p.empty()) return POINT{0, 0};
    if (p.size() == 1) return p[0];
    const auto dist = [&p](std::size_t i) { return FODistance(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y); };
    i64 total = 0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) total += static_cast<i64>(dist(i) + 0.5);
    const i64 half = total / 2;
    i64 sum = 0;
    std::size_t seg = p.size() - 2;
    i64 r = 0;
    bool found = false;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const i64 d = static_cast<i64>(dist(i));
        if (sum + d >= half) {
            seg = i;
            r = half - sum;
            found = true;
            break;
        }
        sum += d;
    }
    if (!found) r = 0;
    const POINT P = p[seg], Q = p[seg + 1];
    // Only a segment with different x values may divide by that difference; a vertical one, or one
    // of no length, steps r along y instead.
    if (P.x != Q.x) {
        const double len = dist(seg);
        const LONG x = FOTruncate(double(r) * (double(Q.x) - P.x) / len + P.x);
        const LONG y = Narrow(P.y + (i128(x) - P.x) * (i128(Q.y) - P.y) / (i128(Q.x) - P.x));
        return POINT{x, y};
    }
    return POINT{P.x, Narrow(Q.y < P.y ? i128(P.y) - r : i128(P.y) + r)};
}

void FOPPolygon::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(GetSize());
        for (const POINT& p : m_pData->points) ar << static_cast<LONG>(p.x) << static_cast<LONG>(p.y);
        return;
    }
    LONG n = 0;
    ar >> n;
    if (n < 0 || n > FOP_MAX_POLYGON_POINTS) ThrowBadCount(ar, u"polygon point count out of range");
    // Each point takes 8 bytes, so a count larger than the archive can hold is caught before
    // memory is reserved for it.
    ar.CheckRemaining(static_cast<ULONGLONG>(n), 8);
    // Reading into a local array leaves the polygon as it was if the archive throws. Flags are not
    // stored, so a loaded polygon has none.
    std::vector<POINT> pts(static_cast<std::size_t>(n));
    for (POINT& p : pts) {
        LONG x, y;
        ar >> x >> y;
        p = POINT{x, y};
    }
    if (pts.empty()) {
        Adopt(nullptr);
        return;
    }
    auto* d = new FOPPolygonData;
    d->points = std::move(pts);
    Adopt(d);
}

// FOPPolyPolygon

FOPPolyPolygon::FOPPolyPolygon(LONG nInitialSize, LONG nGrowStep) : m_pData(new FOPPolyPolygonData)
{
    m_pData->nCapacity = std::clamp<LONG>(nInitialSize, 1, FOP_MAX_POLYGONS);
    m_pData->nGrowStep = std::clamp<LONG>(nGrowStep, 1, FOP_MAX_POLYGONS);
}

FOPPolyPolygon::FOPPolyPolygon(const FOPPolyPolygon& other) : CObject(), m_pData(other.m_pData)
{
    ++m_pData->nRefCount;
}

FOPPolyPolygon& FOPPolyPolygon::operator=(const FOPPolyPolygon& other)
{
    FOPPolyPolygonData* p = other.m_pData;  // other may be this
    ++p->nRefCount;
    Release();
    m_pData = p;
    return *this;
}

FOPPolyPolygon::~FOPPolyPolygon() { Release(); }

void FOPPolyPolygon::Release()
{
    if (!m_pData) return;
    if (m_pData->nRefCount <= 1)
        delete m_pData;
    else
        --m_pData->nRefCount;
    // Unlike a polygon, a set has no common empty block and is left null here, so callers must
    // assign new data at once.
    m_pData = nullptr;
}

void FOPPolyPolygon::MakeUnique()
{
    if (m_pData->nRefCount == 1) return;
    auto* d = new FOPPolyPolygonData(*m_pData);  // new handles sharing every polygon's data
    // The copied block brings the old count along and has to start again with one owner.
    d->nRefCount = 1;
    --m_pData->nRefCount;
    m_pData = d;
}

void FOPPolyPolygon::Insert(const FOPPolygon& polygon, LONG position)
{
    if (GetCount() >= FOP_MAX_POLYGONS) return;
    MakeUnique();
    auto& v = m_pData->polygons;
    if (v.capacity() == 0) v.reserve(static_cast<std::size_t>(m_pData->nCapacity));
    // A negative position appends, and one past the end is moved back to the end. A full set
    // ignores the insertion.
    const std::size_t pos = position < 0 ? v.size() : std::min<std::size_t>(static_cast<std::size_t>(position), v.size());
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(pos), polygon);
}

const FOPPolygon& FOPPolyPolygon::GetObject(LONG i) const
{
    static const FOPPolygon empty;
    if (i < 0 || i >= GetCount()) return empty;
    return m_pData->polygons[static_cast<std::size_t>(i)];
}

void FOPPolyPolygon::Clear()
{
    // Other handles keep their polygons: this one detaches and starts a new list, whose first
    // capacity is the grow step.
    if (m_pData->nRefCount > 1) {
        const LONG step = m_pData->nGrowStep;
        --m_pData->nRefCount;
        m_pData = new FOPPolyPolygonData;
        m_pData->nCapacity = step;
        m_pData->nGrowStep = step;
        return;
    }
    m_pData->polygons.clear();
    m_pData->polygons.shrink_to_fit();
    m_pData->nCapacity = m_pData->nGrowStep;
}

void FOPPolyPolygon::Move(LONG dx, LONG dy)
{
    if (dx == 0 && dy == 0) return;
    MakeUnique();
    // Copying the list is not enough, since its handles still share points; each polygon's own
    // Move separates those.
    for (FOPPolygon& p : m_pData->polygons) p.Move(dx, dy);
}

FOPRect FOPPolyPolygon::GetBoundRect() const
{
    FOPRect r;
    bool any = false;
    for (const FOPPolygon& p : m_pData->polygons) {
        // An empty polygon has no extent, and its default rectangle must not widen the result.
        if (p.GetSize() == 0) continue;
        const FOPRect b = p.GetBoundRect();
        if (!any) {
            r = b;
            any = true;
            continue;
        }
        r.left = std::min(r.left, b.left);
        r.top = std::min(r.top, b.top);
        r.right = std::max(r.right, b.right);
        r.bottom = std::max(r.bottom, b.bottom);
    }
    return r;
}

void FOPPolyPolygon::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(GetCount());
        for (FOPPolygon& p : m_pData->polygons) p.Serialize(ar);
        return;
    }
    LONG m = 0;
    ar >> m;
    if (m < 0 || m > FOP_MAX_POLYGONS) ThrowBadCount(ar, u"polygon count out of range");
    // Every polygon takes at least the 4 bytes of its own point count.
    ar.CheckRemaining(static_cast<ULONGLONG>(m), 4);
    auto* d = new FOPPolyPolygonData;
    d->nCapacity = m > 0 ? m : 16;
    d->nGrowStep = 16;
    try {
        d->polygons.resize(static_cast<std::size_t>(m));
        for (FOPPolygon& p : d->polygons) p.Serialize(ar);
    } catch (...) {
        // The new list is still private here, so a failed read frees it and the set keeps its old
        // polygons.
        delete d;
        throw;
    }
    Release();
    m_pData = d;
}

int FOPointInPolyPolygon(const FOPPolyPolygon& polygons, const POINT& pt)
{
    const LONG n = polygons.GetCount();
    if (n == 0) return 0;
    int inside = 0;
    for (LONG i = 0; i < n; ++i) {
        const FOPPolygon& p = polygons.GetObject(i);
        const int rel = FOPointPolygonRelation(p.GetPointArray(), p.GetSize(), pt);
        // A relation of 2 decides at once, whatever the other polygons count.
        if (rel == 2) return 1;
        if (rel == 1) ++inside;
    }
    // Even-odd rule: a point inside an outer polygon alone counts 1 and is a hit, while one that
    // is also inside a hole counts 2 and gives 0.
    return inside % 2;
}
