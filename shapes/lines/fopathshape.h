#pragma once
// The free-form outline shape: one or more polygons of straight and cubic Bezier segments, open
// or closed, kept in step with the shape's point list (point k of the list is the k-th point of
// the polygons taken in order), with an arrow-end object at each end of a single open outline.
#include "figures/foarrowends.h"
#include "figures/fofigureframe.h"
#include "geometry/fopsimplepolygon.h"
#include "page/foportlinks.h"
#include "shape/fodrawportsshape.h"

#include <vector>

class CFOShapeHandleList;

// The path's geometry snapshot: the base part, the outline, the kind and the type id.
class FOPathGeometryState : public FOShapeGeometryState {
public:
    void CopyFrom(const FOShapeGeometryState& other) override;
    BOOL IsEqual(const FOShapeGeometryState& other) const override;
    FOShapeGeometryState* Clone() const override;

    FOPSimpleCompositePolygon m_outline;
    int m_nPathKind = 5;
    int m_nShapeType = 83;
};

class CFOPathShape : public CFODrawPortsShape, public FOPathOps {
    FO_DECLARE_FIGURE(CFOPathShape)
public:
    static constexpr int kTypeId = 83;
    // The index answered when an anchor cannot be located.
    static constexpr int kNoIndex = 0xFFFF;

    CFOPathShape();
    CFOPathShape(const CFOPathShape& other);
    ~CFOPathShape() override = default;

    // Closed kinds 2, 5, 7, 9, 10; open kinds 1, 3, 4, 6, 8, 11.
    static BOOL IsClosedKind(int nKind);
    static BOOL IsOpenKind(int nKind);

    // ---- Storage (by the shape format number the base read)
    void Serialize(CArchive& ar) override;

    // ---- Creation
    // A closed rectangle outline (5 points, no control points).
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // A closed polygon whose bounding box is fitted to the rectangle; with the curve flag points
    // 3k + 1 and 3k + 2 are control points.
    virtual void CreateFromPointsInRect(const CRect& rect, const POINT* pPoints, int nCount, BOOL bCurve);
    // The points with their flags as given; kind 5 when closed, else 1.
    virtual void CreateFromPointList(const POINT* pPoints, const BYTE* pFlags, int nCount, BOOL bClosed,
                                     const CString& strCaption = CString());
    // The array's points, the first repeated at the end when closed; kind 5 or 1.
    BOOL CreateFromPointArray(const FOPPointList& arPoints, BOOL bClosed, const CString& strCaption) override;
    // The points and the first again, all plain; kind 5 or 1.
    virtual void CreateFromPoints(const POINT* pPoints, int nCount, BOOL bClosed, const CString& strCaption = CString());
    using CFODrawShape::CreateFromPoints;
    // One polygon of the SVG path data; an empty text gives the rectangle (0, 0, 100, 100).
    virtual void CreateFromSvgPath(const CString& strPath, const CString& strCaption = CString());
    // One of the 40 ready-made outlines in the rectangle; a number outside 1..40 builds nothing.
    int BuildPresetOutline(int nPreset, const CRect& rect, const CString& strCaption = CString()) override;

    // ---- The outline
    // Kind and outline; the points are not touched. Answers the uniform-closure flag.
    virtual int SetKindAndPolygon(int nKind, const FOPSimpleCompositePolygon& polygons);
    // As SetKindAndPolygon, then the point list rebuilt from the outline; 1.
    int CreateFromPolygon(int nKind, const FOPSimpleCompositePolygon& polygons) override;
    // The outline replaced (kind rules applied) and the point list rebuilt; 1.
    int SetPolygon(const FOPSimpleCompositePolygon& polygons);
    void RebuildPointsFromPolygon();
    void AssignPolygon(const FOPSimpleCompositePolygon& polygons);
    void UpdatePathKind() override;
    int ReplacePolygon(const FOPSimpleCompositePolygon& polygons) override { return SetPolygon(polygons); }
    BOOL CanClose() override;
    void SwitchClosedKind(BOOL bClosed);
    const FOPSimpleCompositePolygon& GetPathOutline() const { return m_outline; }
    FOPSimpleCompositePolygon& GetPolygonCopy(FOPSimpleCompositePolygon& polygons) override;
    int GetPathKind() override { return m_nPathKind; }
    int GetClosedFlag() const { return m_nClosed; }
    int GetUniformClosure() const { return m_nUniformClosure; }
    const CRect& GetPointsRect() const { return m_rcPoints; }
    int GetTrackedVertex() const { return m_nTrackedVertex; }
    // The outline's points overwritten with the current points in list order.
    void RefreshOutlineFromPoints();

    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    // A new path of this outline; the option makes every line a curve, else every curve a line.
    CFODrawShape* ConvertToPathShape(const void* pOwner, const BOOL* pbOption) override;
    BOOL IsClosed() override { return IsClosedKind(m_nPathKind); }
    int GetPolyKind() override;
    // A new path shape of the outline with the source's properties and caption; closed outlines
    // give kind 5, open ones 4. Null when none is made.
    static CFOPathShape* BuildFromOutline(CFODrawShape& source, const FOPSimpleCompositePolygon& polygons,
                                          BOOL bClosed);

    // ---- Geometry snapshot
    FOShapeGeometryState* NewGeometryState() override;
    int SaveGeometryState(FOShapeGeometryState* pState) override;
    void RestoreGeometryState(const FOShapeGeometryState* pState) override;

    // ---- Arrow ends
    void SetStartArrowType(int nType) override;
    void SetEndArrowType(int nType) override;
    // Takes ownership; null also puts the style back to 0.
    void SetStartArrow(CFOBaseEndObject* pArrow);
    void SetEndArrow(CFOBaseEndObject* pArrow);
    CFOBaseEndObject* GetStartArrow() const { return m_arrows.Get(FOArrowEnds::kStart); }
    CFOBaseEndObject* GetEndArrow() const { return m_arrows.Get(FOArrowEnds::kEnd); }
    void RemoveStartArrow();
    void RemoveEndArrow();
    // The hover cursor, the null pen of a zero-width line, then both arrows sized and coloured.
    void UpdateCursor() override;

    // ---- Drawing, areas, handles
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void PrepareShadowDC(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void UpdateBounds() override;
    int AddVertexHandles(CFOShapeHandleList* pList) override;
    virtual int AddPointHandles(CFOShapeHandleList* pList);
    BOOL CalcRotateHandlePoint(CPoint& point) override;
    // The shape when a square of the tolerance (at least half the line width) touches the outline.
    virtual CFODrawShape* HitTestOutline(const CPoint& point, int nTolerance);

    // ---- Point indices
    BOOL GlobalToPolygonIndex(int nIndex, int& nPolygon, int& nPoint, BOOL bCountControls) const override;
    int ToGlobalPointIndex(int nPolygon, int nPoint) const;
    BOOL IsAnchorPoint(int nIndex) const;
    // GlobalToPolygonIndex; when found and no control point, bIsAnchor is set (else untouched).
    BOOL LocateAnchorPoint(int nIndex, BOOL& bIsAnchor, int& nPolygon, int& nPoint, BOOL bCountControls) const;
    void StepPointIndex(int nIndex, int& nNext) const;
    BOOL HasSegmentAfter(int nPolygon, int nPoint) const override;
    int GetSegmentKind(int nPolygon, int nPoint) const override;
    virtual int IsCurveSegment(int nPolygon, int nPoint) const;
    virtual int GetPathPointCount() const;
    virtual int GetPointCountForward() const { return GetPathPointCount(); }
    virtual CPoint GetPathPoint(int nIndex) const;
    virtual BOOL GetPathPointAt(CPoint& point, int nAnchor) const;
    virtual BOOL SetPathPoint(const CPoint& point, int nIndex);
    void CollectPointWithControls(std::vector<POINT>& points, int nPolygon, int nPoint) const;
    virtual CFOShapeHandle* CreateSegmentObject(int nAnchor);
    // The control point beside the handle's anchor as a new vertex handle (the handle's own
    // slot is not changed); 0.
    virtual int EditSegment(CFOShapeHandle* pHandle, BOOL bAfter, CFOShapeHandle** ppControl = nullptr);

    // ---- Point rules and edits
    BOOL CanInsertPoint(int nPoint, int nPolygon, const CPoint& ptReference) override;
    BOOL CanDeletePoint(int nIndex) override;
    BOOL CanRemovePointOf(int nPolygon) override;
    BOOL CanSplitAt(int nAnchor) override;
    BOOL InsertPointOnSegment(CPoint& point, int nPolygon, int nPoint) const override;
    int InsertPathPoint(const CPoint& point, BOOL bNewPolygon, BOOL bUseExisting, BOOL* pbAfter) override;
    virtual int InsertPathPointAt(int nAnchor, const CPoint& point, BOOL bAfter, BOOL bNewPolygon, BOOL bUseExisting);
    int RemovePathPoint(int nIndex) override;
    // Both edit the outline and keep the point list in step with it.
    void SetPointType(int nPolygon, int nPoint, int nType) override;
    void SetSegmentKind(int nPolygon, int nPoint, int nKind, BOOL bKeepJoints) override;
    // 1 curves to lines, 2 lines to curves, 0 every segment toggled.
    void ConvertAllSegments(int nMode) override;
    CFODrawShape* SplitPathAt(int nIndex, int* pnOut) override;
    virtual int ShearPolygon(const CPoint& ptOrigin, double dFactor, BOOL bVertical);
    void SetClosed(BOOL bClose, int nDistance) override;
    BOOL AppendPointsToOpenPath(const POINT* pPoints, int nCount);
    BOOL OpenPathConnects(const POINT& a, const POINT& b);
    BOOL MergePolygonIntoOpenPath(const FOPSimplePolygon& polygon) override;
    BOOL MergePointListIntoOpenPath(const std::vector<POINT>& points);
    BOOL AppendPointListToOpenPath(const std::vector<POINT>& points);
    BOOL AddRoundedSegmentToOpenPath(const POINT& a, const POINT& b, int nRadius);
    virtual int FlatIndexToPathPoint(int nFlat);

    // Smooth editing of moved anchors (P_ID_PATHSHAPE_SMOOTHEDIT, TRUE when absent).
    BOOL GetPropSmoothEdit() override;
    void SetPropSmoothEdit(BOOL bSmooth) override;
    void InitCustomValues() override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;

protected:
    // The anchor at the index moved by the offset with its control points kept smooth, in the
    // polygons given (the outline, or a tracking copy).
    void SmoothMoveInto(FOPSimpleCompositePolygon& polygons, int nIndex, const POINT& ptTarget) const;
    // The two edits on the outline alone (the point list is left to the caller); TRUE when the
    // outline was changed.
    BOOL EditPointType(int nPolygon, int nPoint, int nType);
    BOOL EditSegmentKind(int nPolygon, int nPoint, int nKind, BOOL bKeepJoints);
    void CopyPathFrom(const CFOPathShape& other);
    void CaptionStep(const CString& strCaption);
    void RecomputeUniformClosure() { m_nUniformClosure = m_outline.IsClosed(); }
    // The fills of the uniform closed case.
    void FillOutlinePolygons(CDC* pDC, FOPSimpleCompositePolygon& polygons, BOOL bShadow);
    // Points and counts of the non-empty flattened polygons filled (or outlined) at once.
    void FillPolyPolygonPoints(CDC* pDC, const FOPPolyPolygon& polygons, BOOL bFill, BOOL bShadow);
    void SetFillGradientIfAny();
    void SetDrawAlphaFromProps();
    BOOL ReadPathOutline(CArchive& ar, int nFormat);

    FOArrowEnds m_arrows;
    FOPSimpleCompositePolygon m_outline{16, 16};
    int m_nPathKind = 5;
    int m_nClosed = 1;
    CRect m_rcPoints{0, 0, 0, 0};
    int m_nTrackedVertex = -1;
    int m_nUniformClosure = 0;
};

// Makes type ids 83 (path) and 24 (line) shapes of their classes; the programs call it at start.
void FORegisterLineShapes();
