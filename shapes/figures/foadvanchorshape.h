#pragma once
// Shapes built on an axis from a start point to an end point with five signed distances
// measured at right angles to it: the anchor base, the three block arrows whose width follows
// the first distance and the lightning flash.
#include "figures/fofigureframe.h"

#include <vector>

// The geometry snapshot of an anchor shape: the base part and the five values, so that an
// undone drag gives the outline back with the handles.
class FOAnchorValuesState : public FOShapeGeometryState {
public:
    void CopyFrom(const FOShapeGeometryState& other) override;
    BOOL IsEqual(const FOShapeGeometryState& other) const override;
    FOShapeGeometryState* Clone() const override;

    double m_dValue[5] = {};
    double m_dTrackValue[5] = {};
};

class CFOPAdvAnchorShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_DECLARE_FIGURE(CFOPAdvAnchorShape)
public:
    static constexpr int kTypeId = 213;
    static constexpr int kAnchors = 5;

    CFOPAdvAnchorShape();
    // The values and flags of the other shape; the sides start at 0.
    CFOPAdvAnchorShape(const CFOPAdvAnchorShape& other);

    // Base, then per anchor its stored point and its value as a float, then the two flags.
    void Serialize(CArchive& ar) override;
    // The axis on the rectangle's diagonal, every value 20.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    int GetFigurePointCount() const override { return 2; }
    void BuildFigurePoints(const CRect& rect, POINT* pPoints) const override;

    void BuildOutlineArea(CFOArea* pArea) override;
    FOShapeGeometryState* NewGeometryState() override;
    int SaveGeometryState(FOShapeGeometryState* pState) override;
    void RestoreGeometryState(const FOShapeGeometryState* pState) override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;
    BOOL SnapToBoundRect(CPoint& ptResult, const CPoint& point) override;
    // The mirror preview: the mirrored ends with the values' signs changed.
    void GetMirroredPoints(const CPoint& ptA, const CPoint& ptB) override;
    // The tracked values go back to the values.
    void ResetTrackPoints() override;
    // Shadow and body only: the body draws the caption itself.
    void OnDraw(CDC* pDC) override;
    void PrepareShadowDC(CDC* pDC) override;
    void OnDrawShadow(CDC*) override {}
    void OnDrawFlat(CDC*) override {}
    void OnDraw3d(CDC*) override {}
    void AddResizeHandles(CFOShapeHandleList* pList) override;
    void AddFrameHandles(CFOShapeHandleList*) override {}
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
    int MoveAnchor(int dx, int dy) override { return MoveAnchorOf(0, dx, dy); }
    int TrackAnchor(int dx, int dy) override { return TrackAnchorOf(0, dx, dy); }
    int MoveExtAnchor(int dx, int dy) override { return MoveAnchorOf(1, dx, dy); }
    int TrackExtAnchor(int dx, int dy) override { return TrackAnchorOf(1, dx, dy); }
    int MoveThirdAnchor(int dx, int dy) override { return MoveAnchorOf(2, dx, dy); }
    int TrackThirdAnchor(int dx, int dy) override { return TrackAnchorOf(2, dx, dy); }
    int MoveFourAnchor(int dx, int dy) override { return MoveAnchorOf(3, dx, dy); }
    int TrackFourAnchor(int dx, int dy) override { return TrackAnchorOf(3, dx, dy); }
    int MoveFiveAnchor(int dx, int dy) override { return MoveAnchorOf(4, dx, dy); }
    int TrackFiveAnchor(int dx, int dy) override { return TrackAnchorOf(4, dx, dy); }
    CFODrawShape* ConvertToPathShape(const void* pOwner, const BOOL* pbOption) override;
    BOOL IsClosed() override { return FALSE; }
    // The axis direction in tenths of a degree (0 without text rotation).
    int GetRotateAngle() override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;

    // The four corners of the band on the first value's side of the axis, mapped; the answer
    // is the third corner before the mapping.
    virtual void GetFramePoints(CPoint& ptOut, POINT* pCorners, int nUnused);
    // Where an anchor's handle lies for the axis and the distance: on the perpendicular
    // through the start point. The flag is not read.
    virtual void CalcAnchorPoint(CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double* pdValue, int* pnFlag);
    virtual void CalcExtAnchorPoint(CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double* pdValue, int* pnFlag);
    virtual void CalcThirdAnchorPoint(CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double* pdValue, int* pnFlag);
    virtual void CalcFourAnchorPoint(CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double* pdValue, int* pnFlag);
    virtual void CalcFiveAnchorPoint(CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double* pdValue, int* pnFlag);
    // The proxy's pixel-size text of the length.
    virtual void FormatLengthText(CString& strText, int nLength);

    // Distance of the point from the axis (1 when on it) and the side it lies on (1: the
    // counter-clockwise side of the axis direction seen from the start). B is not used.
    double GetAnchorDistance(const CPoint& ptA, const CPoint& ptB, int& nSide);
    // The tracked value for a handle dragged from B to A across or along the tracked axis.
    void UpdateTrackValue(const CPoint& ptA, const CPoint& ptB, double& dTrackValue);

    double GetAnchorValue(int nAnchor) const { return m_dValue[nAnchor]; }
    double GetAnchorTrackValue(int nAnchor) const { return m_dTrackValue[nAnchor]; }
    int GetAnchorSide(int nAnchor) const { return m_nSide[nAnchor]; }
    void SetAnchorValue(int nAnchor, double dValue) { m_dValue[nAnchor] = m_dTrackValue[nAnchor] = dValue; }
    int GetShowCaption() const { return m_bShowCaption; }
    void SetShowCaption(int bShow) { m_bShowCaption = bShow; }
    int GetInsideFlag() const { return m_bInside; }
    void SetInsideFlag(int bInside) { m_bInside = bInside; }

protected:
    // The handle of anchor k (0-4) through its calculation.
    void CalcAnchorOf(int nAnchor, CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double dValue);
    int MoveAnchorOf(int nAnchor, int dx, int dy);
    int TrackAnchorOf(int nAnchor, int dx, int dy);
    // Every anchor placed from the start, the end and the value, current and stored alike.
    void PlaceAnchors(const CPoint& ptStart, const CPoint& ptEnd);

    double m_dValue[kAnchors];
    double m_dTrackValue[kAnchors];
    int m_nSide[kAnchors];
    int m_bShowCaption = 0;
    int m_bInside = 0;
};

// The arrows and the flash: an outline from the six skeleton points of the axis, a width
// handle at the middle of the axis, ports 0 and 1 kept on the ends and the caption turned
// along the axis.
class CFOPAnchorOutlineShape : public CFOPAdvAnchorShape {
public:
    CFOPAnchorOutlineShape() = default;
    CFOPAnchorOutlineShape(const CFOPAnchorOutlineShape& other) : CFOPAdvAnchorShape(other) {}

    // The port at the position of the port list; null past its end.
    virtual CFODrawShape* GetPortByIndex(const int& nIndex);
    // S, E, Ep, Sp, En, Sn of the tracking points and the tracked value, mapped.
    virtual void GetTrackSkeleton(POINT* pSkeleton);
    // The same of the base points and the value; the answer is Ep before the mapping.
    virtual void GetSkeleton(CPoint& ptOut, POINT* pSkeleton);
    // The outline from the mapped skeleton.
    virtual void BuildSkeletonOutline(const POINT* pSkeleton, std::vector<POINT>& outline) const = 0;

    void BuildOutlineArea(CFOArea* pArea) override;
    void Scale(double sx, double sy, double ox, double oy) override;
    void RotateAround(double dAngle, double cx, double cy) override;
    void OffsetPosition(int dx, int dy) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { DrawOutlineBody(pDC); }
    void OnDraw3d(CDC* pDC) override { DrawOutlineBody(pDC); }
    void DrawTrackOutline(CDC* pDC) override;
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    void GetTrackBoundRect(CRect& rect) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;
    // The skeleton's bounds grown to the first handle.
    void GetCurrentPointsRect(CRect& rect) override;
    // From the middle of the axis.
    void CalcAnchorPoint(CPoint& ptOut, const CPoint& ptStart, const CPoint& ptEnd, double* pdValue, int* pnFlag) override;

    // The current outline.
    std::vector<POINT> GetOutlinePoints();

protected:
    // The three arrows: the axis across the rectangle's middle, values 50, two ports.
    void CreateArrow(const CRect& rect, const CString& strCaption, BOOL bPointsRect);
    // Ports 0 and 1 at two more ports a rectangle's middle left and right.
    void MakeEndPorts();
    // Port 0 to S and port 1 to E of the skeleton.
    void KeepPortsOnEnds();
    void DrawOutlineBody(CDC* pDC);
    void CaptionBox(CRect& rect, CDC* pDC);
};

class CFOPNewSingleArrowShape : public CFOPAnchorOutlineShape {
    FO_DECLARE_FIGURE(CFOPNewSingleArrowShape)
public:
    static constexpr int kTypeId = 221;
    CFOPNewSingleArrowShape();
    CFOPNewSingleArrowShape(const CFOPNewSingleArrowShape& other);
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void BuildSkeletonOutline(const POINT* pSkeleton, std::vector<POINT>& outline) const override;
};

class CFOPNewReverseSingleArrowShape : public CFOPAnchorOutlineShape {
    FO_DECLARE_FIGURE(CFOPNewReverseSingleArrowShape)
public:
    static constexpr int kTypeId = 222;
    CFOPNewReverseSingleArrowShape();
    CFOPNewReverseSingleArrowShape(const CFOPNewReverseSingleArrowShape& other);
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void BuildSkeletonOutline(const POINT* pSkeleton, std::vector<POINT>& outline) const override;
};

class CFOPNewDoubleArrowShape : public CFOPAnchorOutlineShape {
    FO_DECLARE_FIGURE(CFOPNewDoubleArrowShape)
public:
    static constexpr int kTypeId = 223;
    CFOPNewDoubleArrowShape();
    CFOPNewDoubleArrowShape(const CFOPNewDoubleArrowShape& other);
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void BuildSkeletonOutline(const POINT* pSkeleton, std::vector<POINT>& outline) const override;
};

// The lightning flash: a zigzag between the ends that shows the axis length as its text
// until the caption is asked for.
class CFOPCommShape : public CFOPAnchorOutlineShape {
    FO_DECLARE_FIGURE(CFOPCommShape)
public:
    static constexpr int kTypeId = 224;
    CFOPCommShape();
    CFOPCommShape(const CFOPCommShape& other);
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void BuildSkeletonOutline(const POINT* pSkeleton, std::vector<POINT>& outline) const override;
    // The caption as stored when shown, else the axis length; "" without points.
    CString GetDrawText() override;
};

// Makes type ids 213 and 221-224 shapes of their classes.
void FORegisterAnchorFigureShapes();
