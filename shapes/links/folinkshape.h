#pragma once
// The link: an open polyline whose first point may sit on a start port and whose last point on
// an end port, with an arrow object at either end and its caption drawn as a label at the
// middle of the path. The link does not own its ports; a port lists the links that end at it,
// and the two sides are attached and detached together.
#include "figures/foarrowends.h"
#include "page/foportlinks.h"
#include "shape/fodrawshape.h"

#include <vector>

class CFOPenObject;

class CFOLinkShape : public CFODrawShape, public FOLinkOps {
    DECLARE_SERIAL(CFOLinkShape)
public:
    static constexpr int kTypeId = 91;
    // The format number a new link carries until a file gives it another.
    static constexpr int kNewFormat = 2;

    CFOLinkShape();
    // The copy starts with both ends free.
    CFOLinkShape(const CFOLinkShape& other);
    CFOLinkShape& operator=(const CFOLinkShape& other);
    // Leaves both ports first, so that no port keeps a pointer to a freed link.
    ~CFOLinkShape() override;

    CFODrawShape* Copy() const override;
    // The draw shape part, the two arrows, the four end numbers (taken from the present ports
    // when storing) and the auto-route flag; older formats carry a label point and reserved
    // words. A loaded link has both ends free until its page re-attaches them.
    void Serialize(CArchive& ar) override;
    // A two-point path from the top-left to the bottom-right corner, both ends free.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // ---- Points and ports
    // The points are copied and the ports stored as given (no connect rules; the caller lists
    // the link at the ports), then the ends are re-attached and the bounds rebuilt.
    BOOL SetPointsAndPorts(const POINT* pPoints, int nCount, CFODrawShape* pStart, CFODrawShape* pEnd);
    void SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd) override;
    CPoint GetFirstPathPoint();
    CPoint GetLastPathPoint();
    CFODrawShape* GetStartPort() override { return m_pStartPort; }
    CFODrawShape* GetEndPort() override { return m_pEndPort; }
    // The owners of the ports; null for a free end.
    CFODrawShape* GetStartShape();
    CFODrawShape* GetEndShape();
    // The port at the other end from the given one; null when it is neither end.
    CFODrawShape* GetOtherPortOf(CFODrawShape* pPort);
    // Exchanges the ports; the points stay.
    void SwapEnds();
    // Null lets the end go (the port forgets the link). A port is taken unless its connect
    // type forbids this end (1 only ends, 2 only starts) or it is full; taking a port neither
    // leaves the former one nor lists the link at the new one.
    void SetStartPort(CFODrawShape* pPort) override;
    void SetEndPort(CFODrawShape* pPort) override;
    // Moves the end to the centre port of the shape and lists the link there, then re-routes;
    // nothing when the shape has no centre port or the end is on that shape already. The
    // former port forgets the link; a centre port that refuses the end does not list it.
    void ConnectStartToShape(CFODrawShape* pShape);
    void ConnectEndToShape(CFODrawShape* pShape);
    // Moves the port by the offset; the links at the port follow it.
    BOOL MovePortBy(CFODrawShape* pPort, int dx, int dy);
    // Moves the end at the port to the point, then re-routes.
    BOOL MoveEndAtPortAndReroute(CFODrawShape* pPort, int x, int y);
    BOOL IsEndPointIndex(int nIndex) const { return nIndex == 0 || nIndex == GetPointCount() - 1; }
    // A start port and more than two points.
    BOOL CanBend() const { return m_pStartPort && GetPointCount() > 2; }
    // Every pair of consecutive points shares its x or its y (also for no points).
    BOOL IsOrthogonalPath() const;
    CString GetStartPortKey() override { return m_strStartKey; }
    CString GetEndPortKey() override { return m_strEndKey; }
    void SetStartPortKey(const CString& strKey) override { m_strStartKey = strKey; }
    void SetEndPortKey(const CString& strKey) override { m_strEndKey = strKey; }
    void StoreEndNumbers() override;
    void GetEndNumbers(int& nStartShape, int& nEndShape, int& nStartPort, int& nEndPort) override;
    // When off, the canvas neither inserts nor removes points of the link; not stored.
    BOOL GetPointEditing() const { return m_bPointEditing; }
    void SetPointEditing(BOOL bOn) { m_bPointEditing = bOn; }
    int GetEndGap() const { return m_nEndGap; }
    void SetEndGap(int nGap) { m_nEndGap = nGap; }

    // ---- Routing
    // The ends back on their ports.
    void RecalcRoute() override { RerouteEnds(); }
    // The ends on their ports (a centre port's end clipped to its owner's outline, the end
    // gap further out); the middle points stay. FALSE for fewer than two points.
    virtual BOOL RerouteEnds();
    // The whole path rebuilt as a right-angled route between the ends, around their owners.
    // FALSE for fewer than two points. Neither routing updates the bounds.
    BOOL ComputeRoute() { return BuildRightAngledRoute(FALSE, -1); }
    // The two end points joined by a path with corners in the rectangle they span.
    void RouteCorners();
    // A point of the rectangle by side code: 0 top-left, then clockwise by corners and edge
    // middles to 7 the middle of the left edge; 8 and any other code the centre.
    static CPoint GetRectSidePoint(const CRect& rect, int nCode);
    static int SegmentLength(const CPoint& a, const CPoint& b);
    int GetPathLength() const;
    // The point at half the path length; the first point (or the origin) without a segment.
    virtual CPoint GetPathMidPoint() const;
    // Each runs the base operation, re-routes and rebuilds the bounds, and answers the base
    // operation's result.
    int AppendPoint(const CPoint& point) override;
    int AppendPoints(const FOPPointList& arPoints) override;
    int AppendPointArray(const POINT* pPoints, int nCount) override;
    int InsertPoint(int nIndex, const CPoint& point) override;
    int InsertPoints(int nIndex, const FOPPointList& arPoints) override;
    int InsertPointArray(int nIndex, const POINT* pPoints, int nCount) override;
    int RemovePoint(int nIndex) override;

    // ---- Arrows
    // Takes ownership; null also sets the style to 0.
    void SetStartArrow(CFOBaseEndObject* pArrow);
    void SetEndArrow(CFOBaseEndObject* pArrow);
    CFOBaseEndObject* GetStartArrow() const { return m_arrows.Get(FOArrowEnds::kStart); }
    CFOBaseEndObject* GetEndArrow() const { return m_arrows.Get(FOArrowEnds::kEnd); }
    void RemoveStartArrow();
    void RemoveEndArrow();
    void SetStartArrowType(int nType) override;
    void SetEndArrowType(int nType) override;
    // The base, then the null pen follows a zero line width (solid pens) and both arrows are
    // sized and coloured from the link.
    void UpdateCursor() override;

    // ---- Label and states
    CPoint GetLabelOffset() const { return m_ptLabel; }
    void SetLabelOffset(const CPoint& point) { m_ptLabel = point; }
    const CRect& GetLabelFrame() const { return m_rcLabelFrame; }
    BOOL GetLabelBackground() const { return m_bLabelBackground; }
    void SetLabelBackground(BOOL bOn) { m_bLabelBackground = bOn; }
    // The label border shares the bridge switch (1328), on unless set off.
    BOOL GetLabelBorder();
    void SetLabelBorder(BOOL bOn);
    BOOL GetPropLockStart();
    void SetPropLockStart(BOOL bLock);
    BOOL GetPropLockEnd();
    void SetPropLockEnd(BOOL bLock);
    // What the page's bridge pass reads.
    BOOL GetPropWithBridge();
    // "Label Border@Label Background", either one, or "" by the states that are on.
    CString GetStateString() override;
    // "Label Background" inverts the background, "Label Border" the border; the exact texts
    // only.
    void ApplyStyleText(const CString& strText);
    // The entry of the state list at the index, as ApplyStyleText.
    void ApplyStyleIndex(int nIndex) override;
    void InitCustomValues() override;
    // The label text's frame at the present middle of the path; no word wrap.
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;

    // ---- Outline, handles and snapping
    // One segment per pair of points with the arrows' outlines; the rectangle grown by what the
    // label needs; then a fresh tracking copy of the points.
    void BuildOutlineArea(CFOArea* pArea) override;
    // The points' bounds with the label frame last drawn.
    void GetCurrentPointsRect(CRect& rect) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    BOOL IsClosed() override { return FALSE; }
    // A vertex handle at every point.
    void AddResizeHandles(CFOShapeHandleList* pList) override;
    void AddFrameHandles(CFOShapeHandleList*) override {}
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
    // The point moved to the nearest segment middle within the handle size on both axes.
    BOOL SnapToBoundRect(CPoint& ptResult, const CPoint& point) override;
    // A fresh tracking copy: the points, as many, with attached ends on their ports' points,
    // and the anchors' tracking positions at their page positions.
    void ResetTrackPoints() override;

    // ---- Tracking route
    // The dragged index names the tracking point the mouse holds (-1 for none); the port at
    // that end is ignored. The other attached ends go on their ports' link points (a centre
    // port's end clipped to its owner's outline). FALSE for fewer than two tracking points.
    virtual BOOL AttachEndsToPorts(const int* pnDragged);
    // The right-angled route rebuilt on the tracking points between the ports' link points.
    BOOL ComputeRouteFromPorts(const int* pnDragged);

    // ---- Moving (the points) and tracking (the tracking copy); anchors keep their places
    // on their target polylines.
    // A middle point moves alone; an end moves, then the route puts attached ends back.
    int MoveVertex(int nIndex, int dx, int dy) override;
    // The point moved on the page, a neighbouring centre-port end clipped again; FALSE outside
    // the points. Anchors, route and bounds are left to the caller.
    virtual BOOL MovePointTransformed(int nIndex, int dx, int dy);
    // Every point but the attached ends moves (position protection applies), then re-routes.
    void OffsetPosition(int dx, int dy) override;
    // The index clamped into the tracking points; FALSE when there are none.
    BOOL TrackVertex(int nIndex, int dx, int dy) override;
    // One tracking point from its committed place plus the offset; the other attached ends on
    // their ports. FALSE outside the tracking points.
    virtual BOOL MoveControlPoint(int nIndex, int dx, int dy);
    // As TrackVertex; a middle point is dragged with auto route off.
    BOOL TrackBendPoint(int nIndex, int dx, int dy);
    // TrackVertex of the end at the port (a null port: a free start, else a free end).
    BOOL MoveEndAtPortTo(CFODrawShape* pPort, int dx, int dy);
    void TrackOffset(int dx, int dy) override;
    // As TrackOffset with both attached ends kept on their ports.
    void TrackOffsetKeepEnds(int dx, int dy);
    // Adds the offset to every tracking point as it stands.
    void OffsetTrackPoints(int dx, int dy);
    // The tracking copy back to the points (as many as both hold).
    void SaveRoute() override;
    // The point gets the offset when the index is one of the points (tracking points).
    BOOL OffsetPathPoint(int nIndex, CPoint& point, int dx, int dy) const;
    BOOL OffsetSavedPoint(int nIndex, CPoint& point, int dx, int dy) const;
    // Tracking point nIndex moved by the offset; FALSE outside the tracking points.
    BOOL OffsetSavedPointAt(int nIndex, int dx, int dy);
    // The end at the port gets (dx, dy), every other tracking point (-ox, -oy).
    void OffsetEndAtPort(CFODrawShape* pPort, int dx, int dy, int ox, int oy);
    // The tracking points replaced by a cornered route between the first and the last.
    void RouteCornersSaved();
    static int SegmentLength(int x1, int y1, int x2, int y2);

    // ---- Following ports
    // The end at the port moves to the port's new point, then re-routes.
    void FollowPortMove(CFODrawShape* pPort, int x, int y) override;
    // The tracking end at the port moves to the port's new link point; no re-route.
    void FollowPortAnchor(CFODrawShape* pPort, int x, int y) override;

    // ---- Drawing
    void OnDraw(CDC* pDC) override;
    void PrepareShadowDC(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void DrawHighlight(CDC* pDC) override;
    // The cached tracking pen and the shared highlight pen.
    void DeleteTrackPen() override;
    // The tracking polyline, and the arrows' outlines at its ends.
    void DrawTrackPolygon(CDC* pDC) override;
    // The colour of the next highlight pen made; black unless set.
    static void SetHighlightColor(COLORREF crColor);
    static COLORREF GetHighlightColor();

protected:
    // Called before a middle point moves; nothing here.
    virtual void OnMiddlePointMoved(int /*nIndex*/) {}
    // The link's box inside its bounds is at least 20 x 20.
    BOOL HasRoomForMark();
    void DrawLinkLabel(CDC* pDC);
    // The label step at the point: the caption's frame centred there and, with bBox, its
    // background box, turned by the angle (tenths of a degree) about the pivot when not 0.
    void DrawLinkLabelAt(CDC* pDC, const CPoint& ptCentre, BOOL bBox, int nAngle, const CPoint& ptPivot);
    void DrawLinkLabelAt(CDC* pDC, const CPoint& ptCentre, BOOL bBox, int nAngle, const CPoint& ptPivot,
                         const CString& strText);
    // The label measured with the given text (the shown text, data fields filled in, above).
    void DrawLinkLabel(CDC* pDC, const CString& strText);
    // The label frame of the text centred on the point.
    CRect LabelFrameFor(CDC* pDC, const CString& strText, const CPoint& ptCentre);
    // The highlight pen all links share, made on first use from this link's line width.
    CPen* GetSharedHighlightPen();
    // The points shortened at the ends by the arrows, as the line is drawn.
    std::vector<POINT> GetShortenedPoints();
    // The arrows placed on the path's ends and drawn.
    void DrawLinkArrows(CDC* pDC);

    // Where the six target-carrying anchors lie on their target polylines, so that they can be
    // put back at the same fraction of the same segment after the path changed.
    struct AnchorMarks {
        int nSegment[6] = {-1, -1, -1, -1, -1, -1};
        double dRatio[6] = {};
        bool bReversed[6] = {};
    };
    AnchorMarks MeasureAnchors(BOOL bTrack);
    void RestoreAnchors(const AnchorMarks& marks, BOOL bTrack);

private:
    // The right-angled route on the points, or on the tracking points with the port at the
    // dragged index ignored.
    BOOL BuildRightAngledRoute(BOOL bTrack, int nDragged);
    // The end point at a centre port put just outside its owner's tracking outline.
    CPoint ClipToTrackOutline(CFODrawShape* pPort, const CPoint& from, const CPoint& toward) const;
    void InitFields();
    // The body both drawing styles share: the line short of the arrows, the arrows, the label.
    void DrawLinkBody(CDC* pDC);
    // Attaches the end to the port and lists the link there, both or neither.
    void AttachPaired(CFODrawShape* pPort, BOOL bStart);
    void ConnectEndToShapeCentre(CFODrawShape* pShape, BOOL bStart);
    void ReleaseLabelPen();
    void RerouteAndUpdate();

    CFODrawShape* m_pStartPort = nullptr;
    CFODrawShape* m_pEndPort = nullptr;
    CPoint m_ptLabel;
    CRect m_rcLabelFrame;
    CString m_strStartKey;
    CString m_strEndKey;
    int m_nEndGap = 4;
    BOOL m_bLabelBackground = TRUE;
    FOArrowEnds m_arrows;
    int m_nStartShapeNumber = -1;
    int m_nEndShapeNumber = -1;
    int m_nStartPortNumber = -1;
    int m_nEndPortNumber = -1;
    BOOL m_bPointEditing = TRUE;
    CFOPenObject* m_pLabelPen = nullptr;
};

// The port at the other end of the link from the given one; null when it is neither end.
CFODrawShape* FOLinkOtherPort(CFODrawShape* pLink, CFODrawShape* pPort);

// Makes type 91 a link, 268 a pipe link and 332 an arrow-flow link; the programs call it at
// start.
void FORegisterLinkShapes();
