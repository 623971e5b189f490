#pragma once
// Shared integer polygons and polygon lists: handles to reference-counted point data that is
// copied only when a handle changes it.
#include "geometry/fopgeom.h"
#include "object.h"

#include <vector>

// Most points an archived or flattened polygon may hold, and most polygons in a list.
constexpr LONG FOP_MAX_POLYGON_POINTS = 65520;
constexpr LONG FOP_MAX_POLYGONS = 16368;

struct FOPPolygonData {
    FOPPolygonData() = default;
    explicit FOPPolygonData(LONG n) : points(static_cast<std::size_t>(n), POINT{0, 0}) {}
    virtual ~FOPPolygonData() = default;

    std::vector<POINT> points;
    std::vector<BYTE> flags;  // empty, or one flag per point
    LONG nRefCount = 1;       // 0 only for the shared empty instance
};

class FOPPolygon : public CObject {
    DECLARE_SERIAL(FOPPolygon)
public:
    // Arc kinds of the arc constructor.
    enum { kArc = 1, kPie = 2, kChord = 3 };

    FOPPolygon();
    explicit FOPPolygon(LONG n);
    FOPPolygon(LONG n, const POINT* points, const BYTE* flags = nullptr);
    // Top-left, top-right, bottom-right, bottom-left and top-left again; empty for an unset rectangle.
    explicit FOPPolygon(const FOPRect& rect);
    // Rounded rectangle.
    FOPPolygon(const FOPRect& rect, LONG rx, LONG ry);
    // Ellipse of n points (0 chooses the count from the radii), a multiple of 4.
    FOPPolygon(const POINT& centre, LONG rx, LONG ry, LONG n);
    // Arc, pie or chord of the rectangle's ellipse from the direction of start to that of end.
    FOPPolygon(const FOPRect& rect, const POINT& start, const POINT& end, int kind);
    FOPPolygon(const FOPPolygon& other);
    FOPPolygon& operator=(const FOPPolygon& other);
    ~FOPPolygon() override;

    void Clear();
    LONG GetSize() const { return static_cast<LONG>(m_pData->points.size()); }
    // An index outside the polygon reads (0, 0).
    const POINT& GetPoint(LONG i) const;
    // An index outside the polygon gives a scratch point whose changes are dropped.
    POINT& GetPointForWrite(LONG i);
    void SetPoint(const POINT& pt, LONG i);
    BYTE GetFlag(LONG i) const;
    const POINT* GetPointArray() const { return m_pData->points.data(); }
    BOOL HasFlags() const { return !m_pData->flags.empty(); }
    // TRUE when both handles share one data.
    BOOL IsSameData(const FOPPolygon& other) const { return m_pData == other.m_pData; }
    LONG GetRefCount() const { return m_pData->nRefCount; }

    void SetSize(LONG n);
    void Move(LONG dx, LONG dy);
    // Angle in tenths of a degree; positive turns counter-clockwise on the screen.
    void Rotate(const POINT& centre, LONG angle);
    void RotateSinCos(const POINT& centre, double s, double c);
    // Clips to the rectangle; bClosed treats the points as a closed polygon.
    void Clip(const FOPRect& rect, BOOL bClosed);
    FOPRect GetBoundRect() const;
    // The point at half the length of the open polyline.
    POINT GetMidPoint() const;

    void Serialize(CArchive& ar) override;

private:
    friend class FOPPolyPolygon;
    void MakeUnique();
    void Release();
    void Adopt(FOPPolygonData* pData);
    static FOPPolygonData* EmptyData();

    FOPPolygonData* m_pData;
};

struct FOPPolyPolygonData {
    std::vector<FOPPolygon> polygons;
    LONG nRefCount = 1;
    LONG nCapacity = 16;
    LONG nGrowStep = 16;
};

class FOPPolyPolygon : public CObject {
    DECLARE_SERIAL(FOPPolyPolygon)
public:
    FOPPolyPolygon() : FOPPolyPolygon(16, 16) {}
    FOPPolyPolygon(LONG nInitialSize, LONG nGrowStep);
    FOPPolyPolygon(const FOPPolyPolygon& other);
    FOPPolyPolygon& operator=(const FOPPolyPolygon& other);
    ~FOPPolyPolygon() override;

    // Ignored once the list holds FOP_MAX_POLYGONS; 0xFFFF or a position past the end appends.
    void Insert(const FOPPolygon& polygon, LONG position = 0xFFFF);
    // An index outside the list gives the empty polygon.
    const FOPPolygon& GetObject(LONG i) const;
    LONG GetCount() const { return static_cast<LONG>(m_pData->polygons.size()); }
    BOOL IsSameData(const FOPPolyPolygon& other) const { return m_pData == other.m_pData; }
    void Clear();
    void Move(LONG dx, LONG dy);
    FOPRect GetBoundRect() const;

    void Serialize(CArchive& ar) override;

private:
    void MakeUnique();
    void Release();

    FOPPolyPolygonData* m_pData;
};

// Pair of doubles.
class FOPVector2D : public CObject {
    DECLARE_SERIAL(FOPVector2D)
public:
    FOPVector2D() = default;
    FOPVector2D(double fX, double fY) : x(fX), y(fY) {}
    FOPVector2D(const FOPVector2D& o) : CObject(), x(o.x), y(o.y) {}
    FOPVector2D& operator=(const FOPVector2D& o)
    {
        x = o.x;
        y = o.y;
        return *this;
    }

    double x = 0;
    double y = 0;
};

// 0 for an empty list; 1 when the point lies on the border of a polygon or inside an odd
// number of the polygons, else 0.
int FOPointInPolyPolygon(const FOPPolyPolygon& polygons, const POINT& pt);
