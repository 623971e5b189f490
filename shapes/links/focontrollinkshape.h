#pragma once
// Links shaped by control points that the user drags: the computed curve through one control
// point with its arc and right-angled forms, the side link, and the curve through two control
// points. The control points are the first and the second anchor; each keeps its foot ratio
// along the chord, so that it follows the ends at the same place and distance.
#include "geometry/fopsimplepolygon.h"
#include "links/folinkshape.h"

#include <vector>

// The signed place of the foot of the perpendicular from c on the line s-e, as a fraction of
// the chord from s (a chord of length 0 counts as 1); negative beyond the start.
double FOFootRatio(const POINT& c, const POINT& s, const POINT& e);

// What the control-point links share: the two-point path, the control points (stored
// untransformed after the link record), their foot ratios, handles and targets.
class CFOPControlLinkBody : public CFOLinkShape {
public:
    // The link record, then each control point untransformed (two int32 each). Loading maps
    // them through the matrix and measures the foot ratios again.
    void Serialize(CArchive& ar) override;
    // The ends from the rectangle's corners, default control points, no ports.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // Two points (one counts as a start on its end): the path and default control points, the
    // end repeated when bRepeatEnd; more: the path from the first two and the control points
    // from those that follow, while there are enough, else the defaults.
    BOOL SetPointsAndPorts(const POINT* pPoints, int nCount, CFODrawShape* pStart, CFODrawShape* pEnd);
    void SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd) override;
    // Both ends on their ports' link points.
    virtual BOOL ReattachEnds();
    // The ends on their ports; an end kept twice (start, end, end) goes to its port as one
    // point.
    BOOL RerouteEnds() override;

    double GetFootRatio(int nIndex) const { return m_dRatio[nIndex]; }
    int GetControlCount() const { return m_nControls; }
    // The page position of control point 0 or 1.
    CPoint GetControlPoint(int nIndex) const { return m_anchors[nIndex == 0 ? kAnchorFirst : kAnchorExt][0]; }

protected:
    CFOPControlLinkBody(int nTypeId, int nControls);
    CFOPControlLinkBody(const CFOPControlLinkBody& other);
    CFOPControlLinkBody& operator=(const CFOPControlLinkBody& other);

    // The default control point nIndex for the ends.
    virtual POINT DefaultControl(int nIndex, const POINT& s, const POINT& e) = 0;
    // SetPointsAndPorts keeps three points (the end twice) for two given.
    virtual BOOL RepeatsEndForTwoPoints() const { return TRUE; }
    BOOL PlacePath(const POINT* pPoints, int nCount, CFODrawShape* pStart, CFODrawShape* pEnd, BOOL bRepeatEnd);
    // The start and end of the path or of the tracking copy.
    POINT PathStart(BOOL bTrack) const;
    POINT PathEnd(BOOL bTrack) const;
    // The control point's page or tracking position.
    POINT ControlAt(int nIndex, BOOL bTrack) const;
    // Moves freely (mapped through the matrix), then the foot ratio and the bounds.
    int MoveControl(int nIndex, int dx, int dy);
    // The tracking position from the untransformed point plus the offset.
    int TrackControl(int nIndex, int dx, int dy);
    // The point at the ratio on the chord and the one nOffset to its side, on their line.
    void GetRatioTargets(int nIndex, int nOffset, FOPPointList& arTargets, int* pnLineMode, const int* pbTrack);
    void RefreshRatios();
    void SetControl(int nIndex, const POINT& pt);

    // Drawing of an open path with an arrow at each end (tip at the end, base given).
    void DrawPathBody(CDC* pDC, const std::vector<POINT>& path, const POINT& ptStartBase, const POINT& ptEndBase);
    void DrawPathShadow(CDC* pDC, std::vector<POINT> path, POINT ptStartBase, POINT ptEndBase);
    void DrawPathHighlight(CDC* pDC, const std::vector<POINT>& path);
    void DrawPathTracking(CDC* pDC, const std::vector<POINT>& path, const POINT& ptStartBase, const POINT& ptEndBase);
    void DrawPathTrackOutline(CDC* pDC, const std::vector<POINT>& path, BOOL bClose);
    // The path's segments and the arrows' outlines; with bUnion the bounds grow, else they
    // become the area's. Nothing while control point 0 is (0, 0); the label always counts.
    void BuildPathArea(CFOArea* pArea, const std::vector<POINT>& path, const POINT& ptStartBase,
                       const POINT& ptEndBase, BOOL bUnion);

    int m_nControls;
    double m_dRatio[2] = {0.5, 0.5};
};

// A smooth curve through the start, the control point and the end.
class CFOPExtBezierLinkShape : public CFOPControlLinkBody {
    DECLARE_SERIAL(CFOPExtBezierLinkShape)
public:
    static constexpr int kTypeId = 243;
    CFOPExtBezierLinkShape();
    CFOPExtBezierLinkShape(const CFOPExtBezierLinkShape& other);
    CFODrawShape* Copy() const override;

    // The 23 points of the curve, from the path or the tracking copy.
    std::vector<POINT> GetCurvePoints(BOOL bTrack) const;
    int GetPathLength() const;
    // The label anchor: the control point + (5, 20).
    CPoint GetPathMidPoint() const override;

    int MoveAnchor(int dx, int dy) override { return MoveControl(0, dx, dy); }
    int TrackAnchor(int dx, int dy) override { return TrackControl(0, dx, dy); }
    void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override;
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    // The curve as Bezier-flagged points.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;

    void BuildExtraArea(CFOArea* pArea) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void DrawHighlight(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;

protected:
    explicit CFOPExtBezierLinkShape(int nTypeId);
    POINT DefaultControl(int nIndex, const POINT& s, const POINT& e) override;
};

// The control-point link drawn another way: the arc through the three points, or right-angled
// steps; a control point closer than 2 to the chord draws a straight line. The control point
// snaps onto the line of its two targets.
class CFOPShapedControlLinkBody : public CFOPExtBezierLinkShape {
public:
    int MoveAnchor(int dx, int dy) override { return CFODrawShape::MoveAnchor(dx, dy); }
    int TrackAnchor(int dx, int dy) override { return CFODrawShape::TrackAnchor(dx, dy); }
    // The drawn path: straight, the arc's points or the steps; the arrow bases beside it.
    virtual std::vector<POINT> BuildDrawnPath(BOOL bTrack, int nLimit, POINT& ptStartBase, POINT& ptEndBase) = 0;
    // The path the hit area last took.
    const FOPSimplePolygon& GetPathPolygon() const { return m_pathPolygon; }
    // Whether the control point lies less than the limit from the chord (or the ends meet).
    BOOL IsStraight(BOOL bTrack, int nLimit) const;

    void BuildExtraArea(CFOArea* pArea) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void DrawHighlight(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;

protected:
    explicit CFOPShapedControlLinkBody(int nTypeId) : CFOPExtBezierLinkShape(nTypeId) {}
    CFOPShapedControlLinkBody(const CFOPShapedControlLinkBody& other);
    // The arc drawn by the proxy in place of the path; FALSE when the path is drawn.
    virtual BOOL DrawArcPath(CDC*, BOOL /*bDirect*/) { return FALSE; }
    // The path for the hit area (flattened), and the cached polygon it comes from.
    virtual std::vector<POINT> BuildHitPath() = 0;
    void DrawShapedBody(CDC* pDC);

    FOPSimplePolygon m_pathPolygon;
};

class CFOPArcLinkShape : public CFOPShapedControlLinkBody {
    DECLARE_SERIAL(CFOPArcLinkShape)
public:
    static constexpr int kTypeId = 250;
    CFOPArcLinkShape() : CFOPShapedControlLinkBody(kTypeId) {}
    CFODrawShape* Copy() const override { return new CFOPArcLinkShape(*this); }
    // The middle of the chord and the point 20 to its side.
    void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override;
    std::vector<POINT> BuildDrawnPath(BOOL bTrack, int nLimit, POINT& ptStartBase, POINT& ptEndBase) override;
    // The arc from s to e through c as Bezier pieces, its first point at s; empty for three
    // points on one line.
    static FOPSimplePolygon MakeArc(const POINT& s, const POINT& e, const POINT& c);

protected:
    BOOL DrawArcPath(CDC* pDC, BOOL bDirect) override;
    std::vector<POINT> BuildHitPath() override;
};

class CFOPVertDynamicLinkShape : public CFOPShapedControlLinkBody {
    DECLARE_SERIAL(CFOPVertDynamicLinkShape)
public:
    static constexpr int kTypeId = 259;
    CFOPVertDynamicLinkShape() : CFOPShapedControlLinkBody(kTypeId) {}
    CFODrawShape* Copy() const override { return new CFOPVertDynamicLinkShape(*this); }
    void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override;
    std::vector<POINT> BuildDrawnPath(BOOL bTrack, int nLimit, POINT& ptStartBase, POINT& ptEndBase) override;

protected:
    std::vector<POINT> BuildHitPath() override;
};

class CFOPHorzDynamicLinkShape : public CFOPShapedControlLinkBody {
    DECLARE_SERIAL(CFOPHorzDynamicLinkShape)
public:
    static constexpr int kTypeId = 260;
    CFOPHorzDynamicLinkShape() : CFOPShapedControlLinkBody(kTypeId) {}
    CFODrawShape* Copy() const override { return new CFOPHorzDynamicLinkShape(*this); }
    void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override;
    std::vector<POINT> BuildDrawnPath(BOOL bTrack, int nLimit, POINT& ptStartBase, POINT& ptEndBase) override;

protected:
    std::vector<POINT> BuildHitPath() override;
};

// Six right-angled points between the ends, set by the control point: the second horizontal
// run on its level, the first one mirrored about the level halfway between the ends.
class CFOPSideLinkShape : public CFOPControlLinkBody {
    DECLARE_SERIAL(CFOPSideLinkShape)
public:
    static constexpr int kTypeId = 261;
    CFOPSideLinkShape();
    CFOPSideLinkShape(const CFOPSideLinkShape& other);
    CFODrawShape* Copy() const override;

    std::vector<POINT> GetSidePath(BOOL bTrack) const;
    int GetPathLength() const;
    CPoint GetPathMidPoint() const override;
    int MoveAnchor(int dx, int dy) override { return MoveControl(0, dx, dy); }
    int TrackAnchor(int dx, int dy) override { return TrackControl(0, dx, dy); }
    void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override;
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    // The six points closed (seven).
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;

    void BuildExtraArea(CFOArea* pArea) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void DrawHighlight(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;

protected:
    POINT DefaultControl(int nIndex, const POINT& s, const POINT& e) override;
};

// A smooth curve through the start, two control points and the end.
class CFOPExtTwoAnchorBezierLinkShape : public CFOPControlLinkBody {
    DECLARE_SERIAL(CFOPExtTwoAnchorBezierLinkShape)
public:
    static constexpr int kTypeId = 254;
    CFOPExtTwoAnchorBezierLinkShape();
    CFOPExtTwoAnchorBezierLinkShape(const CFOPExtTwoAnchorBezierLinkShape& other);
    CFODrawShape* Copy() const override;

    // The 34 points of the curve.
    std::vector<POINT> GetCurvePoints(BOOL bTrack) const;
    int GetPathLength() const;
    // The middle of the two control points.
    CPoint GetPathMidPoint() const override;
    int MoveAnchor(int dx, int dy) override { return MoveControl(0, dx, dy); }
    int TrackAnchor(int dx, int dy) override { return TrackControl(0, dx, dy); }
    int MoveExtAnchor(int dx, int dy) override { return MoveControl(1, dx, dy); }
    int TrackExtAnchor(int dx, int dy) override { return TrackControl(1, dx, dy); }
    void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override;
    void GetExtAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override;
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;

    void BuildExtraArea(CFOArea* pArea) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void DrawHighlight(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;

protected:
    POINT DefaultControl(int nIndex, const POINT& s, const POINT& e) override;
};

// Makes types 243, 250, 254, 259, 260 and 261; run from the link registration.
void FORegisterControlLinkShapes();
