#pragma once
// The Bezier link: one cubic segment between its ends (start, two control points, end).
// While auto route is on every route is folded into these four points with computed control
// points; a control point the user placed stays until the link is routed again.
#include "links/folinkshape.h"

#include <vector>

// The default control points from a to b: at a third and two thirds of the chord, moved 10
// units to one side of it (along (dy, -dx)), truncated.
void FOMakeBezierControlPoints(const POINT& a, const POINT& b, POINT& c1, POINT& c2);

// A route of five, six or seven points folded into four (start, the points the curve is pulled
// to, end); FALSE for other counts, which stay.
BOOL FOFoldBezierRoute(std::vector<POINT>& pts);

class CFOBezierLinkShape : public CFOLinkShape {
    DECLARE_SERIAL(CFOBezierLinkShape)
public:
    static constexpr int kTypeId = 94;

    CFOBezierLinkShape();
    // Never carries bridges.
    CFOBezierLinkShape(const CFOBezierLinkShape& other);
    CFODrawShape* Copy() const override;
    void Serialize(CArchive& ar) override;
    // Four points from the rectangle: top-left, top middle, right middle, bottom-right.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // Two points become four over their rectangle (widened by 20 when it has no width or no
    // height); other counts go as given.
    BOOL SetPointsAndPorts(const POINT* pPoints, int nCount, CFODrawShape* pStart, CFODrawShape* pEnd);
    void SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd) override;

    // ---- Route
    BOOL RerouteEnds() override;
    BOOL AttachEndsToPorts(const int* pnDragged) override;
    // Routes and folds the route into four points, auto route or not.
    virtual BOOL NormalizeBezierPoints();
    void FollowPortMove(CFODrawShape* pPort, int x, int y) override;
    void FollowPortAnchor(CFODrawShape* pPort, int x, int y) override;
    // The half-length point of the flattened curve.
    CPoint GetPathMidPoint() const override;
    // The label box round the mid point, measured with the stored caption.
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;
    BOOL SnapToBoundRect(CPoint& ptResult, const CPoint& point) override;
    // The points strictly between the two indices refitted by rotation and scale around the
    // first, or by projection on the chord; the two ends then take the new points.
    virtual BOOL StretchPointsRotate(int nFirst, const CPoint& ptFirst, int nLast, const CPoint& ptLast);
    virtual BOOL StretchPointsProject(int nFirst, const CPoint& ptFirst, int nLast, const CPoint& ptLast);

    // ---- Outline and drawing
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    // A path shape of the curve, its segments converted (mode 2 when asked to keep curves).
    CFODrawShape* ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void DrawHighlight(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    // The curve of the points through the matrix, in device units, in the tracking pens.
    void DrawTrackOutline(CDC* pDC) override;
    // The bases of the start and the end arrow on the points.
    static void GetArrowBases(const POINT* pPoints, int nCount, POINT& ptStart, POINT& ptEnd);

private:
    // The points replaced by the list (page positions), then baked.
    void SetBakedPath(const std::vector<POINT>& pts);
    void DrawCurve(CDC* pDC, const POINT* pPoints, int nCount);
    void PlaceArrows(const POINT* pPoints, int nCount);
    // The curve short of the arrows, the arrows and the label; the flat style measures the label
    // with the display text, the other with the stored caption.
    void DrawBezierBody(CDC* pDC, BOOL bFlat);
};

// Makes type 94; run from the link registration.
void FORegisterBezierLinkShape();
