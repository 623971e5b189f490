#pragma once
// The free curve shapes of a page. The Bezier line (28) is an open run of cubic segments with
// an optional arrow at each end; the closed Bezier (29) a filled closed run. 3n + 1 points hold
// n segments (P[3k] .. P[3k + 3], control points between). The two twins (232, 273) keep the
// same points but draw a smooth spline through every one of them.
#include "figures/foarrowends.h"
#include "figures/fofigureframe.h"
#include "shape/fodrawshape.h"

#include <vector>

class CFOBezierLineShape : public CFODrawShape {
    FO_DECLARE_FIGURE(CFOBezierLineShape)
public:
    static constexpr int kTypeId = 28;

    CFOBezierLineShape();
    // The arrows are clones of the other's.
    CFOBezierLineShape(const CFOBezierLineShape& other);
    CFOBezierLineShape& operator=(const CFOBezierLineShape& other);
    ~CFOBezierLineShape() override = default;

    // After the shape record: the start arrow, then the end arrow (or null references).
    void Serialize(CArchive& ar) override;

    // ---- Creation
    // Four default points in the rectangle, then the shape's creation on their bounds.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The first 3n + 1 points of the list (n = (count - 1) / 3); answers 1.
    BOOL CreateFromPointList(const FOPPointList& arPoints);
    void CreateFromPoints(const FOPPointList& arPoints, const CString& strCaption = CString()) override;

    // ---- Arrow ends (ownership passes to the shape; none also puts the style back to 0)
    virtual void SetEndArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetEndArrow() const { return m_arrows.Get(FOArrowEnds::kEnd); }
    virtual void SetStartArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetStartArrow() const { return m_arrows.Get(FOArrowEnds::kStart); }
    virtual void RemoveEndArrow();
    virtual void RemoveStartArrow();
    void SetEndArrowType(int nType) override;
    void SetStartArrowType(int nType) override;
    void UpdateCursor() override;

    // ---- Geometry and areas
    BOOL SnapToBoundRect(CPoint&, const CPoint&) override { return FALSE; }
    void BuildOutlineArea(CFOArea* pArea) override;
    // The flattened open Bezier of the points, one segment piece per flattened segment.
    void GetPolygonArea(CFOArea& area) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    CFODrawShape* ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves) override;
    BOOL IsClosed() override { return FALSE; }
    // A point handle on every point, control points included; no frame handles.
    void AddResizeHandles(CFOShapeHandleList* pList) override;
    void AddFrameHandles(CFOShapeHandleList*) override {}
    BOOL CalcRotateHandlePoint(CPoint& point) override;

    // ---- Drawing (the shape's own pass: shadow, body, then the caption where the shape has one)
    // The line stops at the arrow bases; the arrows sit on the stored end points.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void PrepareShadowDC(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;
    // The control polygon.
    void DrawOutlineFrame(CDC* pDC) override;

    // The curve as the twin draws it: the spline through the points (34 of 4 points).
    virtual BOOL IsSplineCurve() const { return FALSE; }

protected:
    // The default points of the class in the rectangle.
    virtual void MakeDefaultPoints(const CRect& rect, POINT* pOut4) const;
    // The curve stroked through the points: a Bezier run, or the twin's spline polyline.
    void StrokeCurve(CDC* pDC, const POINT* pPoints, int nCount, BOOL bByProxy);

    FOArrowEnds m_arrows;
};

class CFOPExtBezierLineShape : public CFOBezierLineShape {
    FO_DECLARE_FIGURE(CFOPExtBezierLineShape)
public:
    static constexpr int kTypeId = 232;

    CFOPExtBezierLineShape();
    CFOPExtBezierLineShape(const CFOPExtBezierLineShape& other) = default;

    // Every point of the list.
    void CreateFromPoints(const FOPPointList& arPoints, const CString& strCaption = CString()) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    // The spline points with the Bezier flag pattern, open.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    BOOL IsSplineCurve() const override { return TRUE; }

protected:
    void MakeDefaultPoints(const CRect& rect, POINT* pOut4) const override;
};

class CFOCloseBezierShape : public CFODrawShape {
    FO_DECLARE_FIGURE(CFOCloseBezierShape)
public:
    static constexpr int kTypeId = 29;

    CFOCloseBezierShape();
    CFOCloseBezierShape(const CFOCloseBezierShape& other);

    // Default points; the caption stays empty.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // As the Bezier line's.
    void CreateFromPoints(const FOPPointList& arPoints, const CString& strCaption = CString()) override;

    void BuildOutlineArea(CFOArea* pArea) override;
    void GetPolygonArea(CFOArea& area) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    CFODrawShape* ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves) override;
    // The flattened closed curve of the base points.
    void GetBasePointsRect(CRect& rect) override;
    BOOL CalcRotateHandlePoint(CPoint& point) override;

    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;
    void DrawOutlineFrame(CDC* pDC) override;

    virtual BOOL IsSplineCurve() const { return FALSE; }

protected:
    // The caption the class keeps from Create.
    virtual CString CreateCaption(const CString&) const { return CString(); }
};

class CFOPExtCloseBezierShape : public CFOCloseBezierShape {
    FO_DECLARE_FIGURE(CFOPExtCloseBezierShape)
public:
    static constexpr int kTypeId = 273;

    CFOPExtCloseBezierShape();
    CFOPExtCloseBezierShape(const CFOPExtCloseBezierShape& other) = default;

    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // Every point of the list.
    void CreateFromPoints(const FOPPointList& arPoints, const CString& strCaption = CString()) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    // The spline points and the first stored point, with the Bezier flag pattern.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    BOOL IsSplineCurve() const override { return TRUE; }

protected:
    CString CreateCaption(const CString& strCaption) const override { return strCaption; }
};

// Every point of the list copied into the shape, then Create on their bounds with an empty
// caption; answers 1 (FALSE for no shape).
BOOL FOSetPointListAndCreate(CFODrawShape* pShape, const FOPPointList& arPoints);
// The drawn points of a spline twin: the spline of the points (the points themselves for two).
void FOCurveSplinePoints(const POINT* pPoints, int nCount, std::vector<POINT>& out);
// The creators of the four classes by type id.
void FORegisterCurveShapes();
