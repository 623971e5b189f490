#pragma once
// Callouts: a text body around a centre point with a pointer (or, for the cloud callout, a
// trail of bubbles) toward a tail point; and the cloud figure of eight Bezier bumps.
#include "figures/fofigureframe.h"

#include <vector>

class FOPPolygon;

// The geometry snapshot of a callout: the base part and the half sizes, so that an undone
// handle drag gives the body back with the handles.
class FOCalloutSizeState : public FOShapeGeometryState {
public:
    void CopyFrom(const FOShapeGeometryState& other) override;
    BOOL IsEqual(const FOShapeGeometryState& other) const override;
    FOShapeGeometryState* Clone() const override;

    double m_dHalfWidth = 0;
    double m_dHalfHeight = 0;
};

// What the three callouts share. Point 0 is the tail, point 1 the body centre; the first anchor
// sits on the middle of the body's right side and sets the half width, the second on the middle
// of its bottom and sets the half height.
class CFOPCalloutShape : public FOFigureFrame<CFODrawShape> {
public:
    // Half sizes set by an anchor stay at least this far from the centre.
    static constexpr int kMinHalfSize = 20;

    CFOPCalloutShape(int nType, double dHalfWidth, double dHalfHeight);
    CFOPCalloutShape(const CFOPCalloutShape& other);

    int GetFigurePointCount() const override { return 2; }
    void BuildFigurePoints(const CRect& rect, POINT* pPoints) const override;
    // Base format, then the two base anchors, the half sizes as floats and the body polygon.
    void Serialize(CArchive& ar) override;
    // Tail at the top-left point, centre at the bottom-right one.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    BOOL CreateCallout(const CPoint& ptCenter, const CPoint& ptTail, int nHalfWidth, int nHalfHeight) override;

    void BuildOutlineArea(CFOArea* pArea) override;
    void BuildExtraArea(CFOArea* pArea) override;
    FOShapeGeometryState* NewGeometryState() override;
    int SaveGeometryState(FOShapeGeometryState* pState) override;
    void RestoreGeometryState(const FOShapeGeometryState* pState) override;
    void ResizeByHandle(const CSize& size, int nFixedIndex) override;
    void Scale(double sx, double sy, double ox, double oy) override;
    void GetScaledPoints(double sx, double sy, double ox, double oy) override;
    // Callouts are never turned.
    void RotateAround(double, double, double) override {}
    void GetRotatedPoints(double, double, double) override {}
    // The tail and the centre are mirrored; the body stays upright at its size with the anchors
    // back on its right and bottom sides.
    void MirrorAroundLine(const CPoint& ptA, const CPoint& ptB) override;
    void GetMirroredPoints(const CPoint& ptA, const CPoint& ptB) override;
    void TrackSkew(const POINT*, const POINT*) override {}
    int MoveVertex(int nIndex, int dx, int dy) override;
    void OffsetPosition(int dx, int dy) override;
    BOOL SnapToBoundRect(CPoint& ptResult, const CPoint& point) override;
    void DrawTrackPolygon(CDC* pDC) override;
    // Shadow and body; the body draws the caption.
    void OnDraw(CDC* pDC) override;
    void PrepareShadowDC(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;
    void AddResizeHandles(CFOShapeHandleList* pList) override;
    void AddFrameHandles(CFOShapeHandleList*) override {}
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    BOOL CalcRotateHandlePoint(CPoint& point) override;
    int MoveAnchor(int dx, int dy) override;
    int MoveExtAnchor(int dx, int dy) override;
    // The tracked size lives in the tracking state until the move.
    int TrackAnchor(int dx, int dy) override;
    int TrackExtAnchor(int dx, int dy) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;
    void TrackOffset(int dx, int dy) override;
    void ResetTrackPoints() override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    CFODrawShape* ConvertToPathShape(const void* pOwner, const BOOL* pbOption) override;
    BOOL IsClosed() override { return FALSE; }
    int GetRotateAngle() override;
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;

    // The body outline for the rectangle toward the tail with corner size r.
    virtual FOPSimplePolygon BuildBodyPolygon(const CRect& rect, const CPoint& ptTail, int r) = 0;
    // The body built for the rectangle; the tracking body shares it.
    void SetBody(const CRect& rect, const CPoint& ptTail, int r);

    // The body rectangle around the centre for the half sizes truncated.
    static CRect BodyRect(const POINT& ptCenter, double dHalfWidth, double dHalfHeight);
    // The smaller of an eighth of the rectangle's width and of its height, rounded.
    static int CornerSize(const CRect& rect);

    double GetHalfWidth() const { return m_dHalfWidth; }
    double GetHalfHeight() const { return m_dHalfHeight; }
    double GetTrackHalfWidth() const { return m_dTrackHalfWidth; }
    double GetTrackHalfHeight() const { return m_dTrackHalfHeight; }
    const FOPSimplePolygon& GetBody() const { return m_body; }
    const FOPSimplePolygon& GetTrackBody() const { return m_trackBody; }
    CRect GetBodyRect() const;

protected:
    // The half sizes a dragged creation starts with.
    virtual void GetCreateHalfSizes(double& dHalfWidth, double& dHalfHeight) const
    {
        dHalfWidth = 60.0;
        dHalfHeight = 50.0;
    }
    // Points, half sizes and anchors of a new callout, then the frame's creation.
    void MakeCallout(const POINT& ptTail, const POINT& ptCenter, double dHalfWidth, double dHalfHeight,
                     const CString& strCaption);
    // The body rebuilt from the current points and half sizes.
    void RebuildBody(BOOL bShareTrack);
    // The tracking body around the tracking points with the given half sizes.
    void BuildTrackBody(double dHalfWidth, double dHalfHeight);
    // The anchors put back on the new body after a scale.
    void PlaceAnchorsOnBody();
    // The base anchor moved through the matrix and clamped on the centre line of the body.
    CPoint MovedCalloutAnchor(AnchorFamily nFamily, int dx, int dy, const CFOMatrix& matrix);
    // The body flattened (with the DC when given).
    void FlattenBody(const FOPSimplePolygon& body, FOPPolygon& out, CDC* pDC);
    void DrawLabelInBody(CDC* pDC);

    double m_dHalfWidth;
    double m_dHalfHeight;
    // What a drag shows; equal to the half sizes outside one.
    double m_dTrackHalfWidth;
    double m_dTrackHalfHeight;
    FOPSimplePolygon m_body{20, 16};
    FOPSimplePolygon m_trackBody{20, 16};
};

class CFOPRectCalloutShape : public CFOPCalloutShape {
    FO_DECLARE_FIGURE(CFOPRectCalloutShape)
public:
    static constexpr int kTypeId = 86;
    CFOPRectCalloutShape();
    CFOPRectCalloutShape(const CFOPRectCalloutShape& other) : CFOPCalloutShape(other) {}
    FOPSimplePolygon BuildBodyPolygon(const CRect& rect, const CPoint& ptTail, int r) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
};

class CFOPRoundCalloutShape : public CFOPCalloutShape {
    FO_DECLARE_FIGURE(CFOPRoundCalloutShape)
public:
    static constexpr int kTypeId = 85;
    CFOPRoundCalloutShape();
    CFOPRoundCalloutShape(const CFOPRoundCalloutShape& other) : CFOPCalloutShape(other) {}
    FOPSimplePolygon BuildBodyPolygon(const CRect& rect, const CPoint& ptTail, int r) override;
    // The body rectangle joins the area's bounds.
    void BuildOutlineArea(CFOArea* pArea) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }

protected:
    void GetCreateHalfSizes(double& dHalfWidth, double& dHalfHeight) const override
    {
        dHalfWidth = 25.0;
        dHalfHeight = 12.5;
    }
};

// The thought bubble: a fixed cloud outline fitted to the body and three ellipses shrinking
// from the body toward the tail.
class CFOPCloudCalloutShape : public CFOPCalloutShape {
    FO_DECLARE_FIGURE(CFOPCloudCalloutShape)
public:
    static constexpr int kTypeId = 87;
    CFOPCloudCalloutShape();
    CFOPCloudCalloutShape(const CFOPCloudCalloutShape& other) : CFOPCalloutShape(other) {}

    // The outline table the body is fitted from, and its size.
    virtual const POINT* GetCloudPoints() const;
    virtual int GetCloudPointCount() const;

    FOPSimplePolygon BuildBodyPolygon(const CRect& rect, const CPoint& ptTail, int r) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void DrawTrackOutline(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;

    // Bubble 0 (largest) to 2 (on the tail) for the centre, the tail and the half sizes.
    static void GetBubble(int nBubble, const POINT& ptCenter, const POINT& ptTail, double dHalfWidth,
                          double dHalfHeight, POINT& ptBubble, int& rx, int& ry);
    static FOPPolygon BubblePolygon(int nBubble, const POINT& ptCenter, const POINT& ptTail, double dHalfWidth,
                                    double dHalfHeight);
};

// The cloud figure: 25 points, a start point and eight cubic segments, drawn and hit as a curve.
class CFOPCloudShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_DECLARE_FIGURE(CFOPCloudShape)
public:
    static constexpr int kTypeId = 251;
    CFOPCloudShape();
    CFOPCloudShape(const CFOPCloudShape& other) : FOFigureFrame<CFODrawPortsShape>(other) {}

    int GetFigurePointCount() const override { return 25; }
    // Computed in doubles from the quarter sizes and truncated.
    void BuildFigurePoints(const CRect& rect, POINT* pPoints) const override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void GetPolygonArea(CFOArea& area) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    // The control polygon in the dotted green pen.
    void DrawOutlineFrame(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;
    // The 25 points and the first again, the inner points of each group of three as controls.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    CFODrawShape* ConvertToPathShape(const void* pOwner, const BOOL* pbOption) override;
};

// Makes type ids 85, 86, 87 and 251 shapes of their classes.
void FORegisterCalloutFigureShapes();
