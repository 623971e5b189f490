#pragma once
// Hit-test regions of shapes: lists of small pieces, each an open segment (two points) or a
// closed polygon of integer points.
#include "geometry.h"
#include "object.h"

#include <memory>
#include <vector>

class FOPPolygon;
class FOPPolyPolygon;
class FOPSimplePolygon;
class FOPSimpleCompositePolygon;

class CFOSmallArea : public CObject {
    DECLARE_SERIAL(CFOSmallArea)
public:
    CFOSmallArea();
    CFOSmallArea(const CFOSmallArea& other);
    CFOSmallArea(const POINT* points, int n);
    CFOSmallArea& operator=(const CFOSmallArea& other);

    virtual void GetPolygon(FOPPolygon& out) const;
    // n points (0, 0); the old points are dropped. A negative n is ignored.
    virtual void SetSize(int n);
    virtual BOOL SaveToFile(LPCTSTR lpszPath);
    virtual BOOL LoadFromFile(LPCTSTR lpszPath);
    virtual BOOL InsertPoint(int index, const POINT& pt);
    virtual BOOL InsertArray(int index, const std::vector<POINT>& points);
    virtual BOOL InsertPoints(int index, const POINT* points, int n);
    virtual int SetPoint(int index, const POINT& pt);
    virtual BOOL AppendPoint(const POINT& pt) { return InsertPoint(GetCount(), pt); }
    virtual BOOL AppendArray(const std::vector<POINT>& points) { return InsertArray(GetCount(), points); }
    virtual BOOL AppendPoints(const POINT* points, int n) { return InsertPoints(GetCount(), points, n); }
    virtual BOOL RemovePoint(int index);

    // (0, 0) outside the range.
    POINT GetPoint(int index) const;
    int GetCount() const { return static_cast<int>(m_points.size()); }
    const POINT* GetPoints() const { return m_points.data(); }
    CRect GetBoundRect() const { return CRect(m_rcBounds); }
    // Pieces whose tag is set are skipped by CFOArea::HitTest.
    void* GetSkipTag() const { return m_pSkipTag; }
    void SetSkipTag(void* pTag) { m_pSkipTag = pTag; }

    // 1 when the point lies on the piece: a segment is widened to a band of the tolerance.
    BOOL HitTest(int x, int y, int tolerance) const;

private:
    void RecalcBounds();

    RECT m_rcBounds{0, 0, 0, 0};
    std::vector<POINT> m_points;
    void* m_pSkipTag = nullptr;
};

class CFOArea : public CObject {
    DECLARE_SERIAL(CFOArea)
public:
    // Kinds of SetPoints.
    enum { kPolyline = 0, kPolygon = 1, kOpenBezier = 2, kClosedBezier = 3 };

    CFOArea();
    CFOArea(const CFOArea& other);
    CFOArea& operator=(const CFOArea& other);
    ~CFOArea() override;

    virtual BOOL SaveToFile(LPCTSTR lpszPath);
    virtual BOOL LoadFromFile(LPCTSTR lpszPath);
    // Empties the area and builds pieces from the points by kind.
    virtual void SetPoints(const POINT* points, int n, int kind);
    virtual void SetPolygon(const POINT* points, int n) { SetPoints(points, n, kPolygon); }
    // Empties the area and builds it from a device path (point types 6, 2, 3, 4, 5).
    virtual void SetPath(const POINT* points, const BYTE* types, int n, const int* pFill);
    virtual void AddCurveSegment(const POINT& p0, const POINT& p1, const POINT& p2, const POINT& p3);
    virtual void AddPathCurve(const POINT& p0, const POINT& p1, const POINT& p2, const POINT& p3);
    virtual void AddLine(const POINT& a, const POINT& b);
    virtual void AddPolyline(const POINT* points, int n);
    virtual void AddPolygon(const POINT* points, int n);
    // Angles in tenths of a degree.
    virtual void AddArc(const RECT& rect, int start, int end);
    virtual void AddEllipseArc(const POINT& centre, int rx, int ry, int start, int end);
    virtual void AddPie(const RECT& rect, int start, int end);
    virtual void AddBezierPoints(const POINT& p0, const POINT& p1, const POINT& p2, const POINT& p3, BOOL bClosed);
    virtual void AddPointList(const POINT* points, int n, BOOL bClosed);
    virtual void AddRect(const RECT& rect);
    virtual void AddRects(const RECT* rects, int n);
    virtual void AddEllipse(const RECT& rect);
    virtual void AddSimplePolygon(const FOPSimplePolygon& polygon, BOOL bClosed);
    virtual void AddCompositePolygon(const FOPSimpleCompositePolygon& polygons, BOOL bClosed);

    void Append(const CFOArea& other);
    void Clear();
    CRect GetBoundRect();
    void RecalcBounds();
    const CFOSmallArea* GetPiece(int index) const;
    CFOSmallArea* GetPiece(int index);
    CRect GetPieceBounds(int index) const;
    int GetPieceCount() const { return static_cast<int>(m_pieces.size()); }
    const FOPPolyPolygon* GetExtraPolyPolygon() const { return m_pExtra.get(); }
    // Extra polygons that count as part of the area in HitTest.
    void AddExtraPolygon(const FOPPolygon& polygon);
    const std::vector<POINT>& GetPathPoints() const { return m_pathPoints; }

    BOOL HitTest(int x, int y, int tolerance) const;
    // The crossing of A -> B with the area's edges farthest from A, moved toward B by the margin.
    void FirstIntersection(POINT& out, const POINT& a, const POINT& b, const int* pMargin) const;

private:
    void AddPiece(const POINT* points, int n);
    void AddCurve(const POINT& p0, const POINT& p1, const POINT& p2, const POINT& p3, bool bPath);

    RECT m_rcBounds{0, 0, 0, 0};
    std::vector<CFOSmallArea> m_pieces;
    std::unique_ptr<FOPPolyPolygon> m_pExtra;
    std::vector<POINT> m_pathPoints;
};
