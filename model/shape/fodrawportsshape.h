#pragma once
// A draw shape that carries ports: the shapes at which links attach. The shape holds one
// reference on each port and is the parent of each.
#include "shape/fodrawshape.h"

class CFODrawPortsShape : public CFODrawShape {
    DECLARE_SERIAL(CFODrawPortsShape)
public:
    CFODrawPortsShape() = default;
    // Copies of the other shape's ports.
    CFODrawPortsShape(const CFODrawPortsShape& other);
    CFODrawPortsShape& operator=(const CFODrawPortsShape&) = delete;
    ~CFODrawPortsShape() override;

    CFODrawShape* Copy() const override;
    // The draw shape part, the port count and each port as an object; loading drops the ports
    // held before.
    void Serialize(CArchive& ar) override;
    // The ports belong to the same page.
    void SetModel(FOPageModelHooks* pModel) override;
    // The ports' property objects are pooled too.
    int PreparePropertyRefs() override;

    // Appends a port (ignored when null, the shape itself or held already); the shape becomes
    // its owner and parent, then the bounds are rebuilt.
    virtual void AddPort(CFODrawShape* pPort);
    // Releases every port (RemoveAllPorts).
    void RemovePorts() { RemoveAllPorts(); }
    // Takes one port out, the others keeping their order; FALSE when it is not held.
    virtual BOOL RemovePort(CFODrawShape* pPort);
    // The ports' object numbers become 0, 1, 2 ... in port order.
    virtual void NumberPorts();
    // The number of ports; composites count their children's ports too.
    virtual int GetTotalPortCount();
    // Appends the links held among the shape's children (none for a shape without children).
    virtual void GetChildLinks(FOPContainer* pList);
    int GetPortCount() const { return static_cast<int>(m_ports.GetCount()); }
    // The port at a position of the port list; null for a negative or too large number.
    CFODrawShape* PortFromNumber(int nNumber) const;
    using CFODrawShape::OnRectChanged;
    // Every port keeps the relative place of its point from the old rectangle in the new one
    // (rounded half away from zero); unplaced ports take that place as their ratios. Nothing
    // when the rectangles are equal or either has no width or height.
    virtual void OnRectChanged(const CRect& rcOld, const CRect& rcNew);

    // Every port's owner cleared, then the list emptied.
    virtual void RemoveAllPorts();
    // The ports of the list held here leave the shape (no bounds update).
    virtual void RemovePorts(FOPContainer* pList);
    // Every port of the list appended with this shape as owner (no parent, no bounds update).
    virtual void AddPorts(FOPContainer* pList);
    virtual void AddPortAtCurrentPoint(CFODrawShape* pPort);
    // Every port binds the links stored with its key.
    virtual void ReconnectPortLinks();
    // Union of the ports' bounding rectangles; empty without ports.
    virtual CRect GetPortsBoundRect();
    // Called after the shape and its ports moved; for shapes that pin ports to points.
    virtual void UpdatePortPositions() {}
    // The ports' tracking marks while show ports is on and the tracker is not drawing.
    virtual void DrawPorts(CDC* pDC);
    virtual void DisconnectAllPortLinks();
    // The last port hit at the point; with bNear the near test, then the nearest port when the
    // point lies inside the shape's rectangle shrunk by up to 20 on every side.
    virtual CFODrawShape* HitTestPort(const CPoint& point, BOOL bNear);
    virtual CFODrawShape* PortAtPoint(const CPoint& point, int nTolerance);
    // The last port whose ratios equal these exactly.
    virtual CFODrawShape* FindPortByRatio(double dRatioX, double dRatioY);
    virtual CFODrawShape* GetPortAt(int nIndex) { return PortFromNumber(nIndex); }

    // Link and graph queries over GetAllPorts. Lists are the caller's; entries are appended
    // without a reference; the counting ones answer the number appended.
    virtual int GetLinkedShapes(FOPContainer* pList);
    virtual int GetSourceShapes(FOPContainer* pList);
    virtual int GetTargetShapes(FOPContainer* pList);
    // Every port's whole link list: a link with both ends here comes twice.
    virtual int GetAllLinks(FOPContainer* pList);
    virtual int GetOutgoingLinks(FOPContainer* pList);
    virtual int GetIncomingLinks(FOPContainer* pList);
    virtual BOOL HasOutgoingLink(CFODrawShape* pLink);
    virtual void GetLinksWith(CFODrawShape* pShape, FOPContainer* pList);
    // Outgoing links ending at a port of the shape; incoming ones starting at one.
    virtual void GetLinksTo(CFODrawShape* pShape, FOPContainer* pList);
    virtual void GetLinksFrom(CFODrawShape* pShape, FOPContainer* pList);
    virtual CFODrawShape* GetOtherPort(CFODrawShape* pLink);
    virtual CFODrawShape* GetOwnPort(CFODrawShape* pLink);
    virtual void GetLinksAtPort(CFODrawShape* pPort, FOPContainer* pList);
    virtual CFODrawShape* GetLinkedShape(CFODrawShape* pLink);
    // Depth-first walks; a shape already in the list stops the walk. Each answers the number
    // of shapes it appended itself.
    virtual int CollectConnectedShapes(FOPContainer* pList);
    virtual int CollectDownstreamShapes(FOPContainer* pList);
    virtual int CollectUpstreamShapes(FOPContainer* pList);
    virtual void GetAllPorts(FOPContainer* pList);

    // New ports at a place of the bounding rectangle; null while allow ports is off.
    virtual CFODrawShape* CreatePortAtRatio(double dRatioX, double dRatioY);
    // Places the port (a new one when null) and adds it, whatever the switch; null when the
    // shape does not take it.
    virtual CFODrawShape* AddPortAtRatio(CFODrawShape* pPort, double dRatioX, double dRatioY);
    // Null for a rectangle without width or height.
    virtual CFODrawShape* CreatePortAtPoint(const CPoint& point);
    virtual CFODrawShape* AddPortAtPoint(CFODrawShape* pPort, const CPoint& point);
    // 0 centre, 1 top-left (and unknown codes), then clockwise: 2 top ... 8 left middle.
    virtual CFODrawShape* CreatePortAtSide(int nCode);
    // The proxy's default ratios of the shape type.
    void CreateDefaultPorts();
    CFODrawShape* CreateCenterPort() { return CreatePortAtRatio(0.5, 0.5); }
    // The first centre port, or null.
    CFODrawShape* GetCenterPort();

    // The base, then grown to take in the ports.
    void ExpandForLabel(CRect& rect) override;
    // The ports' property objects first.
    void InternProperties() override;
    // Geometry passed on to the ports.
    void OffsetPosition(int dx, int dy) override;
    void Scale(double sx, double sy, double ox, double oy) override;
    void GetScaledPoints(double sx, double sy, double ox, double oy) override;
    void RotateAround(double dAngle, double cx, double cy) override;
    void GetRotatedPoints(double dAngle, double cx, double cy) override;
    void SkewXAround(int nAngle, double x, double y) override;
    void SkewYAround(int nAngle, double x, double y) override;
    void GetSkewXPoints(int nAngle, double x, double y) override;
    void GetSkewYPoints(int nAngle, double x, double y) override;
    void MultiplyMatrix(const CFOMatrix& matrix) override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    // Every port takes the same rectangle, then the shape.
    void SetRect(const CRect& rect) override;
    // Scaled about the present top-left corner, then moved; the ports follow both.
    void SetPosition(const CRect& rect) override;
    // The ports keep their relative places in the resized rectangle.
    void ApplyFrameResize(const CRect& rect, const CFOMatrix& matrix, const CPoint& offset, int nHandle) override;
    void MirrorAroundLine(const CPoint& ptA, const CPoint& ptB) override;
    void GetMirroredPoints(const CPoint& ptA, const CPoint& ptB) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;
    void TrackOffset(int dx, int dy) override;
    void ResetTrackPoints() override;
    void OnGeometryChanged() override;
    void OnAreasChanged() override;
    void UpdateBounds() override;
    void BuildExtraArea(CFOArea* pArea) override;
    void DrawTrackPolygon(CDC* pDC) override;
    // The shadow of the point polygon.
    void OnDrawShadow(CDC* pDC) override;
    // The body, then the ports while allow ports is on (not when printing).
    void OnDraw(CDC* pDC) override;
    void OnDrawExtra(CDC* pDC) override;

protected:
    // The ports held before released, then a copy of each port of the other shape, in order.
    void CopyPortsFrom(const CFODrawPortsShape& other);
    void AppendPort(CFODrawShape* pPort, BOOL bParent);
    BOOL PortsCount();
    BOOL HoldsPort(CFODrawShape* pPort) const;
    void ClearOwner(CFODrawShape* pPort, BOOL bParent);

    FOPContainer m_ports{1024, 16, 16};
};
