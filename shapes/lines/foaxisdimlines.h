#pragma once
// The dimension lines whose place is their offset handle: the horizontal and the vertical one,
// which measure along an axis, and the radius line from a point through a centre to the handle,
// with one arrow and a landing tick.
#include "lines/fodimlineshape.h"

// What the horizontal and the vertical dimension share; the dimension line runs from the
// handle (point 2) to point 3.
class CFOPAxisDimLineShape : public CFODimLineShape {
public:
    // After the base: the base anchor, both arrows, the show-caption flag, below shape format
    // 19 one skipped word.
    void Serialize(CArchive& ar) override;

    CPoint GetDimensionPoints(POINT* pPoints) override;
    void GetTrackDimensionPoints(POINT* pPoints) override;
    CString GetDrawText() override;
    void GetLayout(FODimLayout& layout) const override;

    int MoveAnchor(int dx, int dy) override;
    int TrackAnchor(int dx, int dy) override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;
    void RotateAround(double, double, double) override {}
    void GetRotatedPoints(double, double, double) override {}
    void TrackSkew(const POINT*, const POINT*) override {}

protected:
    explicit CFOPAxisDimLineShape(bool bVertical);
    void AssignAxis(const CFOPAxisDimLineShape& other);
    // The six points of two points and the handle.
    void BuildAxisFigure(POINT* pOut, POINT p0, POINT p1, POINT a) const;
    CRect CalcTextRect(CDC* pDC, const CString& strText) override;
    // The handle and its base form from the current handle.
    void StoreAnchor(const CPoint& current);

    bool m_bVertical;
};

class CFOPHorzDimLineShape : public CFOPAxisDimLineShape {
    FO_DECLARE_FIGURE(CFOPHorzDimLineShape)
public:
    static constexpr int kTypeId = 201;
    CFOPHorzDimLineShape();
    CFOPHorzDimLineShape(const CFOPHorzDimLineShape& other);
    CFOPHorzDimLineShape& operator=(const CFOPHorzDimLineShape& other);

    // P0 the second point, P1 the first, the handle offset above the second point's height.
    BOOL CreateDimension(const CPoint& ptFirst, const CPoint& ptSecond, int nOffset) override;
    // The handle on the right side's middle; with-label set, as for the vertical one.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    int GetRotateAngle() override { return CFODrawShape::GetRotateAngle(); }
};

class CFOPVertDimLineShape : public CFOPAxisDimLineShape {
    FO_DECLARE_FIGURE(CFOPVertDimLineShape)
public:
    static constexpr int kTypeId = 202;
    CFOPVertDimLineShape();
    CFOPVertDimLineShape(const CFOPVertDimLineShape& other);
    CFOPVertDimLineShape& operator=(const CFOPVertDimLineShape& other);

    // P0 the first point, P1 the second, the handle offset left of the second point.
    BOOL CreateDimension(const CPoint& ptFirst, const CPoint& ptSecond, int nOffset) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // A quarter turn: 900 when P1 lies below the handle, -900 above.
    int GetRotateAngle() override;
};

// The radius line: its one arrow is held as the start arrow and made from the end-arrow
// properties; it sits at the handle.
class CFOPRadiusDimLineShape : public CFODimLineShape {
    FO_DECLARE_FIGURE(CFOPRadiusDimLineShape)
public:
    static constexpr int kTypeId = 203;
    enum { kTickLength = 20 };

    CFOPRadiusDimLineShape();
    CFOPRadiusDimLineShape(const CFOPRadiusDimLineShape& other);
    CFOPRadiusDimLineShape& operator=(const CFOPRadiusDimLineShape& other);

    // After the base: the base anchor, the arrow, the show-caption flag.
    void Serialize(CArchive& ar) override;

    // The handle the value away from the centre, on the side away from the first point.
    BOOL CreateDimension(const CPoint& ptFirst, const CPoint& ptCentre, int nValue) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // Four points: P0, the centre, the handle, the tick end.
    CPoint GetDimensionPoints(POINT* pPoints) override;
    void GetTrackDimensionPoints(POINT* pPoints) override;
    void GetLayout(FODimLayout& layout) const override;
    // The length from the centre to the handle as the proxy's pixel text, on a page too.
    CString GetDrawText() override;
    int GetRotateAngle() override { return CFODrawShape::GetRotateAngle(); }

    void SetStartArrowType(int) override {}
    void SetEndArrowType(int nType) override;
    void UpdateCursor() override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    // The leader, the tick and the arrow being tracked, and the text box beside the tick.
    void DrawTrackPolygon(CDC* pDC) override;

    int MoveAnchor(int dx, int dy) override;
    int TrackAnchor(int dx, int dy) override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;
    void RotateAround(double, double, double) override {}
    void GetRotatedPoints(double, double, double) override {}
    void TrackSkew(const POINT*, const POINT*) override {}

protected:
    CRect CalcTextRect(CDC* pDC, const CString& strText) override;
    // The text box of a size beside the tick end of four figure points, on the side the tick
    // points to.
    static CRect TextBoxBeside(const POINT* pFigure, const CSize& size);
    // The handle from a first point, a centre and a distance.
    static POINT RadiusAnchor(POINT p0, POINT p1, double dValue);
    // Where the handle goes when a point moves: the nearer end kept and the ratio along the line.
    static POINT KeepRatio(POINT oldP0, POINT oldP1, POINT anchor, POINT newP0, POINT newP1);
};
