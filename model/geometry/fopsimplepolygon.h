#pragma once
// Shared integer outlines with one flag per point (runs of points form cubic Bezier segments),
// and shared lists of them.
#include "geometry/fopgeom.h"
#include "object.h"
#include "support/fopcontainer.h"

#include <vector>

class CString;
class FOPPolygon;
class FOPPolyPolygon;
template <class TYPE, class ARG_TYPE>
class CArray;

// Point flags.
enum : BYTE {
    FOP_POINT_NORMAL = 0,     // corner, or the end of a segment
    FOP_POINT_JOINT = 1,      // joint at which a curve starts or which keeps its control points aligned
    FOP_POINT_CONTROL = 2,    // cubic Bezier control point
    FOP_POINT_SYMMETRIC = 3,  // joint whose control points stay aligned and equally far
};

class FOPSimplePolygonData : public CObject {
    DECLARE_SERIAL(FOPSimplePolygonData)
public:
    explicit FOPSimplePolygonData(LONG nRoom = 16, LONG nGrow = 16);
    FOPSimplePolygonData(const FOPSimplePolygonData& other);

    // Reallocates both arrays to n (rounded up by the grow step when growing a polygon that has
    // room); with bKeepOld the replaced point array stays alive until the next change.
    void SetSize(LONG n, bool bKeepOld = false);
    // Opens n zeroed slots at the position (limited to the count).
    void InsertSpace(LONG position, LONG n);
    void FreeOldBuffer();

    std::vector<POINT> m_points;  // m_nAllocated entries
    std::vector<BYTE> m_flags;    // m_nAllocated entries
    std::vector<POINT> m_kept;
    LONG m_bKept = 0;
    LONG m_nAllocated = 0;
    LONG m_nGrow = 16;
    LONG m_nCount = 0;
    LONG m_nRefCount = 1;
};

class FOPSimplePolygon : public CObject {
    DECLARE_SERIAL(FOPSimplePolygon)
public:
    explicit FOPSimplePolygon(LONG nRoom = 16, LONG nGrow = 16);
    FOPSimplePolygon(const FOPSimplePolygon& other);
    explicit FOPSimplePolygon(const FOPPolygon& polygon);
    // The n points with their flags (0 without flags), the first point again when bClose is set.
    FOPSimplePolygon(const POINT* points, const BYTE* flags, LONG n, BOOL bClose);
    // Rounded rectangle of quarter-ellipse corners (radii limited to the rectangle), closed.
    FOPSimplePolygon(const FOPRect& rect, LONG rx, LONG ry);
    // Elliptic arc (or pie) about the centre from start to end, tenths of a degree.
    FOPSimplePolygon(const POINT& centre, LONG rx, LONG ry, LONG start, LONG end, BOOL bPie);
    // The n points and the first again; with bBezier every full group of three segments is a
    // cubic run (control points 3j + 1 and 3j + 2).
    FOPSimplePolygon(const POINT* points, LONG n, BOOL bBezier);
    // The same with the group starts marked as joints, fitted into the target rectangle.
    FOPSimplePolygon(const POINT* points, LONG n, BOOL bBezier, const FOPRect& target);
    // The points of the list, the first again when bClose is set.
    FOPSimplePolygon(const CArray<CPoint, CPoint>& points, BOOL bClose);
    // The points with their flags (closed when bClose is set), fitted into the target rectangle.
    FOPSimplePolygon(const FOPRect& target, const POINT* points, const BYTE* flags, LONG n, BOOL bClose);
    // Rectangle with a pointer (wedge) toward the tip, rounded corners when bRounded is set
    // (radii 0 or less mean 20).
    FOPSimplePolygon(const FOPRect& rect, const POINT& tip, LONG rx, LONG ry, BOOL bRounded);
    FOPSimplePolygon& operator=(const FOPSimplePolygon& other);
    ~FOPSimplePolygon() override;

    LONG GetPointCount() const { return m_pData->m_nCount; }
    // An index outside the polygon reads (0, 0) and flag 0.
    const POINT& GetPoint(LONG i) const;
    BYTE GetFlag(LONG i) const;
    BOOL IsControlPoint(LONG i) const { return GetFlag(i) == FOP_POINT_CONTROL; }
    BOOL IsCurveJoint(LONG i) const { return GetFlag(i) == FOP_POINT_JOINT || GetFlag(i) == FOP_POINT_SYMMETRIC; }
    // First point equals last; FALSE for an empty polygon.
    BOOL IsClosed() const;
    FOPRect GetBoundRect() const;
    bool operator==(const FOPSimplePolygon& other) const;
    bool operator!=(const FOPSimplePolygon& other) const { return !(*this == other); }
    BOOL IsSameData(const FOPSimplePolygon& other) const { return m_pData == other.m_pData; }
    // Points i and i + 1 .. i + 3 form a cubic segment.
    BOOL IsCubicAt(LONG i) const;

    // Grows the polygon to hold index i; a negative index gives a scratch point.
    POINT& GetPointForWrite(LONG i);
    void SetFlag(LONG i, BYTE flag);
    void SetSize(LONG n);
    void SetPointCount(LONG n);
    void Insert(LONG position, const POINT& pt, BYTE flag);
    void InsertPolygon(LONG position, const FOPSimplePolygon& other);
    void RemovePoints(LONG i, LONG n);
    void MoveTo(const POINT& pt);
    void LineTo(const POINT& pt);
    // Nothing on an empty polygon (there is no start point).
    void CurveTo(const POINT& c1, const POINT& c2, const POINT& end);
    void ClosePath();
    void Move(LONG dx, LONG dy);
    void MoveBy(const POINT& d) { Move(d.x, d.y); }
    void Scale(double sx, double sy);
    // Bilinear distortion of the rectangle onto the quadrilateral q[0..3].
    void Transform(const FOPRect& rect, const POINT* q);
    void SmoothJoint(LONG j, LONG a, LONG b);
    void SymmetricJoint(LONG j, LONG a, LONG b);
    double Distance(LONG i, LONG j) const;

    BOOL ConnectsPoints(const POINT& p, const POINT& q) const;
    BOOL EndsNear(const POINT& p) const;
    BOOL Merge(const FOPSimplePolygon& other);
    BOOL AppendPoints(const POINT* points, LONG n);
    BOOL AppendPointList(const std::vector<POINT>& points);
    BOOL MergePointList(const std::vector<POINT>& points);

    // Joins a circular bulge from p1 to p2 (height 20 when 0), on the left of p1 -> p2 as seen on
    // the screen; answers what the join answers.
    BOOL AddRoundedSegment(const POINT& p1, const POINT& p2, LONG nBulge);

    // Appends the points of SVG path data (commas count as spaces). With bCloseResets a close
    // command moves the current point back to the start of its subpath. Parsing stops at a
    // letter that is no command, at a number out of range and at the polygon's point limit.
    void ParseSvgPath(const CString& strPath, BOOL bCloseResets);
    // An SVG elliptic arc from the current point as cubic segments; the current point moves to
    // the arc's end.
    void AddSvgArc(BOOL bRelative, double& dCurX, double& dCurY, double dRotation, double x, double y, double rx,
                   double ry, BOOL bLargeArc, BOOL bSweep);

    // TRUE and the start index of the first segment hit.
    BOOL HitTest(const POINT& pt, LONG& nSegment, int nCurveTolerance) const;

    void Serialize(CArchive& ar) override;
    virtual void SerializeFlags(CArchive& ar);

    // Takes a private copy of data shared with other handles.
    void MakeUnique();

private:
    void Release();
    void Change();  // MakeUnique and free a kept array
    void TrimTrailingControlPoints();
    void SetQuarterArc(const POINT& c, LONG rx, LONG ry, LONG kx, LONG ky, LONG from, LONG to, int q, LONG i);
    void TrimBezier(LONG i, bool bKeepStart, double t);
    // Every point moved and scaled from the Bezier-aware bounds into the target (rounded).
    void FitInto(const FOPRect& target);

    FOPSimplePolygonData* m_pData;
};

// b lies in the square a.x - 2 <= x < a.x + 2, a.y - 2 <= y < a.y + 2.
BOOL FOPPointsNear(const POINT& a, const POINT& b);

class FOPSimpleCompositePolygonData : public CObject {
    DECLARE_SERIAL(FOPSimpleCompositePolygonData)
public:
    explicit FOPSimpleCompositePolygonData(ULONG nInitial = 16, ULONG nGrow = 16);
    ~FOPSimpleCompositePolygonData() override;
    FOPSimpleCompositePolygonData(const FOPSimpleCompositePolygonData&) = delete;
    FOPSimpleCompositePolygonData& operator=(const FOPSimpleCompositePolygonData&) = delete;

    void DeleteAll();

    FOPContainer m_list;  // owned FOPSimplePolygon handles
    LONG m_nRefCount = 1;
};

class FOPSimpleCompositePolygon : public CObject {
    DECLARE_SERIAL(FOPSimpleCompositePolygon)
public:
    explicit FOPSimpleCompositePolygon(ULONG nInitial = 16, ULONG nGrow = 16);
    FOPSimpleCompositePolygon(const FOPSimpleCompositePolygon& other);
    explicit FOPSimpleCompositePolygon(const FOPSimplePolygon& polygon);
    explicit FOPSimpleCompositePolygon(const FOPPolyPolygon& polygons);
    FOPSimpleCompositePolygon& operator=(const FOPSimpleCompositePolygon& other);
    ~FOPSimpleCompositePolygon() override;

    LONG GetCount() const { return static_cast<LONG>(m_pData->m_list.GetCount()); }
    // Null past the end.
    const FOPSimplePolygon* GetObject(LONG i) const;
    FOPSimplePolygon* GetObjectForWrite(LONG i);
    // 0xFFFF or a position past the end appends.
    void Insert(const FOPSimplePolygon& polygon, LONG position = 0xFFFF);
    void InsertAll(const FOPSimpleCompositePolygon& other, LONG position = 0xFFFF);
    // A handle sharing the removed (replaced) polygon; an empty polygon for an index past the end.
    FOPSimplePolygon Remove(LONG i);
    FOPSimplePolygon Replace(const FOPSimplePolygon& polygon, LONG i);
    void Clear();
    void Move(LONG dx, LONG dy);
    void MoveBy(const POINT& d) { Move(d.x, d.y); }
    void Scale(double sx, double sy);
    void Transform(const FOPRect& rect, const POINT* q);
    FOPRect GetBoundRect() const;
    BOOL IsClosed() const;
    BOOL FindHit(const POINT& pt, LONG& nPolygon, LONG& nSegment, int nTolerance) const;
    bool operator==(const FOPSimpleCompositePolygon& other) const;
    BOOL IsSameData(const FOPSimpleCompositePolygon& other) const { return m_pData == other.m_pData; }

    virtual void AddPointList(const POINT* points, const BYTE* flags, LONG n, BOOL bClose);
    virtual void AddLine(const POINT& a, const POINT& b);
    virtual void AddPolyline(const POINT* points, LONG n);
    virtual void AddPolygon(const POINT* points, LONG n);
    virtual void AddArcInRect(const RECT& rect, LONG start, LONG end);
    virtual void AddArc(const POINT& centre, LONG rx, LONG ry, LONG start, LONG end);
    virtual void AddPieInRect(const RECT& rect, LONG start, LONG end);
    virtual void AddPie(const POINT& centre, LONG rx, LONG ry, LONG start, LONG end);
    virtual void AddBezier(const POINT& p0, const POINT& p1, const POINT& p2, const POINT& p3);
    virtual void AddBezierPoints(const POINT* points, LONG n);
    virtual void AddRect(const RECT& rect);
    virtual void AddRects(const RECT* rects, LONG n);
    virtual void AddEllipse(const RECT& rect);
    virtual void AddEllipseRadii(const RECT& rect, LONG rx, LONG ry);
    // Every point moved and scaled from the bounds into the rectangle (products truncated).
    void FitToRect(const FOPRect& rect);

    // "M x y", then "L" and "C" runs of integer points, " Z" unless bOpen; polygons of fewer
    // than two points write nothing.
    void GetSvgPathData(CString& strPath, BOOL bOpen) const;

    void Serialize(CArchive& ar) override;
    // The same with each polygon in its flags-only form.
    virtual void SerializeEx(CArchive& ar);

private:
    void MakeUnique();
    void Release();
    void Append(FOPSimplePolygon* p);
    void Load(CArchive& ar, bool bFlagsOnly);

    FOPSimpleCompositePolygonData* m_pData;
};

// Reads one SVG number at the position (sign, digits, fraction, exponent) and answers the
// position after it and one following space. Where no digit stands the value is 0. A number
// whose value is not finite sets *pbValid to FALSE (TRUE otherwise).
const TCHAR* FOPParseSvgNumber(const TCHAR* pPos, double& dValue, BOOL* pbValid = nullptr);

// Replaces every curve by line points; 10 steps per curve without device and divisor.
void FOPFlattenBezierPolygon(FOPPolygon& out, const FOPSimplePolygon& polygon, const void* pDevice = nullptr,
                             int nDivisor = 0);
// Index of the first point after which the running total plus the points flattened so far
// reaches the target (-1 when none does); the total grows by the polygon's flattened count.
LONG FOPCountFlattenedPoints(const FOPSimplePolygon& polygon, LONG& nTotal, LONG nTarget);
