#pragma once
// Ellipses and the rounded rectangle. CFOEllipseShape keeps 13 Bezier points of four arcs;
// CFOEllipseShape2 and CFORoundRectShape keep a rounded outline with a kind per point (plain,
// curve point, control point) that starts and ends at the middle of the bottom edge. A shape
// marked as a hot spot is not drawn outside design mode.
#include "figures/fofigureframe.h"

// The rounded outline of the rectangle with corner radius r (cut to the half sides): bottom
// middle, the bottom-left, top-left, top-right and bottom-right arcs, bottom middle; with no
// room for arcs the four corners between the bottom middle points.
FOPSimplePolygon FOBuildRoundedOutline(const CRect& rect, LONG r);

class CFOEllipseShape : public CFODrawPortsShape {
    FO_DECLARE_FIGURE(CFOEllipseShape)
public:
    static constexpr int kTypeId = 212;
    // Sides below this are built at 100 and scaled down.
    static constexpr int kSmallSide = 40;

    CFOEllipseShape();
    CFOEllipseShape(const CFOEllipseShape& other);

    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The circle about the centre through the point; FALSE (nothing changed) for a zero radius.
    BOOL CreateCircleFromCenter(const CPoint& ptCentre, const CPoint& ptOn, const CString& strCaption = CString());
    // The circle on the two points as diameter; FALSE for coincident points.
    BOOL CreateCircleFromDiameter(const CPoint& pt1, const CPoint& pt2);
    // The circle through three points, on the first two as diameter when they are collinear.
    BOOL CreateCircleFrom3Points(const CPoint& pt1, const CPoint& pt2, const CPoint& pt3);
    // The 13 points of the rectangle's ellipse: four arcs joined at the 45-degree points.
    static void BuildBezierPoints(const CRect& rect, POINT* pOut13);

    void BuildOutlineArea(CFOArea* pArea) override;
    void InitCustomValues() override;
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { DrawEllipseBody(pDC); }
    void OnDraw3d(CDC* pDC) override { DrawEllipseBody(pDC); }
    void DrawTrackOutline(CDC* pDC) override;
    // The kit's ellipse polygon of the creation rectangle, through the matrix.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    BOOL IsClosed() override { return TRUE; }

    int GetHotSpotCheck() const { return m_nHotSpotCheck; }

private:
    void DrawEllipseBody(CDC* pDC);

    int m_nHotSpotCheck = 1;
};

class CFOEllipseShape2 : public CFODrawPortsShape {
    FO_DECLARE_FIGURE(CFOEllipseShape2)
public:
    static constexpr int kTypeId = 23;

    CFOEllipseShape2();
    CFOEllipseShape2(const CFOEllipseShape2& other);

    // The creation rectangle and the outline polygon after the ports part.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    BOOL CreateCircleFromCenter(const CPoint& ptCentre, const CPoint& ptOn, const CString& strCaption = CString());
    BOOL CreateCircleFromDiameter(const CPoint& pt1, const CPoint& pt2);
    BOOL CreateCircleFrom3Points(const CPoint& pt1, const CPoint& pt2, const CPoint& pt3);

    void BuildOutlineArea(CFOArea* pArea) override;
    void InitCustomValues() override;
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { DrawRoundedBody(pDC); }
    void OnDraw3d(CDC* pDC) override { DrawRoundedBody(pDC); }
    void DrawTrackOutline(CDC* pDC) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    // The outline without its bottom-middle start, closed on the first arc point.
    CFODrawShape* ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves) override;
    BOOL IsClosed() override { return TRUE; }

    const CRect& GetCreateRect() const { return m_rcCreate; }
    const FOPSimplePolygon& GetOutlineKinds() const { return m_outlinePolygon; }
    const FOPSimplePolygon& GetTrackTemplate() const { return m_trackTemplate; }

private:
    void DrawRoundedBody(CDC* pDC);

    int m_nHotSpotCheck = 1;
    CRect m_rcCreate;
    FOPSimplePolygon m_outlinePolygon;
    FOPSimplePolygon m_trackTemplate;
};

class CFORoundRectShape : public CFODrawPortsShape {
    FO_DECLARE_FIGURE(CFORoundRectShape)
public:
    static constexpr int kTypeId = 40;

    CFORoundRectShape();
    CFORoundRectShape(const CFORoundRectShape& other);

    // The anchor, the creation rectangle and the outline polygon after the ports part.
    void Serialize(CArchive& ar) override;
    // The anchor at W/8, H/8 from the top-left corner, the radius the larger of W/8 and H/8.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // As Create with W/d and H/d; a divisor of 0 is refused and changes nothing.
    virtual BOOL CreateWithRadiusDivisor(const CRect& rect, int nDivisor, const CString& strCaption = CString());

    void BuildOutlineArea(CFOArea* pArea) override;
    void RestoreGeometryState(const FOShapeGeometryState* pState) override;
    void ApplyFrameResize(const CRect& rect, const CFOMatrix& matrix, const CPoint& offset, int nHandle) override;
    void InitCustomValues() override;
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { DrawRoundRectBody(pDC); }
    void OnDraw3d(CDC* pDC) override { DrawRoundRectBody(pDC); }
    void DrawTrackOutline(CDC* pDC) override;
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    int MoveAnchor(int dx, int dy) override;
    int TrackAnchor(int dx, int dy) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    CFODrawShape* ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves) override;
    BOOL IsClosed() override { return TRUE; }

    // Sharp corners while the anchor sits on the creation rectangle's top-left corner.
    BOOL IsSharp() const;
    // The radius the anchor gives: the larger of its distances from the left and top edges
    // (1 where a distance is 0).
    LONG GetRadiusFromAnchor(const CPoint& ptBase) const;
    const CRect& GetCreateRect() const { return m_rcCreate; }
    const FOPSimplePolygon& GetOutlineKinds() const { return m_outlinePolygon; }
    const FOPSimplePolygon& GetTrackTemplate() const { return m_trackTemplate; }

private:
    void BuildWithDivisor(const CRect& rect, int nDivisor, const CString& strCaption);
    void DrawRoundRectBody(CDC* pDC);
    // The base anchor moved by the drag through the matrix and limited to the top-left quarter.
    CPoint LimitedAnchor(int dx, int dy);
    void UpdateCreateRectFromBase();

    int m_nHotSpotCheck = 1;
    CRect m_rcCreate;
    FOPSimplePolygon m_outlinePolygon;
    FOPSimplePolygon m_trackTemplate;
};
