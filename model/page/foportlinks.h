#pragma once
// What a page needs of ports and links. The port and link shape classes implement these next
// to CFODrawShape; the page finds them with dynamic_cast.
#include "afxtypes.h"
#include "cstring.h"
#include "geometry.h"

template <class TYPE, class ARG_TYPE>
class CArray;
class CDC;
class CFODrawShape;
class CWnd;
class FOPContainer;
class FOPSimpleCompositePolygon;
class FOPSimplePolygon;
using FOPPointList = CArray<CPoint, CPoint>;

class FOPortOps {
public:
    virtual ~FOPortOps() = default;
    // The point at which links attach, in logical units.
    virtual CPoint GetPortPoint() = 0;
    // Whether a link runs from this port to the other one.
    virtual BOOL IsLinkedTo(CFODrawShape* pOtherPort) = 0;
    // Whether the port takes one more link.
    virtual BOOL CanAcceptLink() = 0;
    virtual BOOL HasLink(CFODrawShape* pLink) = 0;
    virtual void AddLink(CFODrawShape* pLink) = 0;
    virtual void RemoveLink(CFODrawShape* pLink) = 0;
    virtual void RemoveAllLinks() = 0;
    // A new port at the point, on the owner (or none), with a fresh key as its name.
    virtual void Init(int x, int y, CFODrawShape* pOwner) = 0;
    // The port's place on its owner as ratios.
    virtual void SetPortRatio(double dx, double dy) = 0;

    // What the port-carrying shape asks of its ports; a port without these answers nothing.
    virtual CFODrawShape* GetOwner() { return nullptr; }
    virtual void SetOwner(CFODrawShape*) {}
    // -0.9 while the port is not placed.
    virtual double GetRatioX() { return -0.9; }
    virtual double GetRatioY() { return -0.9; }
    virtual int GetLinkCount() { return 0; }
    virtual CFODrawShape* GetLinkAt(int) { return nullptr; }
    // The mark square at the port point, half side from the tolerance (or the page).
    virtual BOOL HitTestPort(const CPoint&, int) { return FALSE; }
    virtual BOOL HitTestPortNear(const CPoint&) { return FALSE; }
    // Moves to the owner's rectangle by the stored ratios, dragging the link ends.
    virtual void PlaceInRect(const CRect&) {}
    virtual BOOL IsCenterPort() { return FALSE; }
    // What a link's SetStartPort / SetEndPort ask before they take the port: the connect type
    // (1 only ends, 2 only starts) and CanAcceptLink.
    virtual BOOL CanStartLink() { return CanAcceptLink(); }
    virtual BOOL CanEndLink() { return CanAcceptLink(); }
    // Every link forgets the port, then the list empties.
    virtual void DetachAllLinks() { RemoveAllLinks(); }
    // A link being destroyed leaves the list without giving a reference back.
    virtual void ForgetDestroyedLink(CFODrawShape* pLink) { RemoveLink(pLink); }
    virtual void ReconnectLinksByKey() {}
    // The number the owner gives for the number label: 1, 2, 3 ...
    virtual void SetPositionNumber(int) {}
    // The tracking mark on the DC.
    virtual void DrawPort(CDC*) {}
};

class FOLinkOps {
public:
    virtual ~FOLinkOps() = default;
    virtual void SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd) = 0;
    virtual CFODrawShape* GetStartPort() = 0;
    virtual CFODrawShape* GetEndPort() = 0;
    virtual void SetStartPort(CFODrawShape* pPort) = 0;
    virtual void SetEndPort(CFODrawShape* pPort) = 0;
    // Keeps the object numbers of the end ports' owners and of the ports (-1 for a free end).
    virtual void StoreEndNumbers() = 0;
    virtual void GetEndNumbers(int& nStartOwner, int& nEndOwner, int& nStartPort, int& nEndPort) = 0;
    // The key names of the end ports.
    virtual CString GetStartPortKey() = 0;
    virtual CString GetEndPortKey() = 0;
    virtual void SetStartArrowType(int nType) = 0;
    virtual void SetEndArrowType(int nType) = 0;
    virtual void RecalcRoute() = 0;

    // 1 while the route is laid out automatically (a new link), 0 once inner points were
    // placed by hand. The link class stores it with the link.
    virtual int GetAutoLayoutState() const { return m_nAutoLayoutState; }
    virtual void SetAutoLayoutState(int nState) { m_nAutoLayoutState = nState; }
    // Copies the path points and label anchors into their saved copies; links without saved
    // copies keep nothing.
    virtual void SaveRoute() {}
    // Moves one point of the tracking route to (x, y), the index clamped into the points;
    // FALSE when there are none. Links without labels move the tracking point alone.
    virtual BOOL SetBendIndex(int nIndex, int x, int y);
    // The label-keeping tracking move of the route between two points; links without labels
    // have nothing to keep and leave the route as it is.
    virtual void ScaleWithLabels(int, int, int, int) {}

    // What a port asks of its links. The end at the port moves to (x, y) and the route
    // follows; the anchor form works on the tracking points.
    virtual void FollowPortMove(CFODrawShape* /*pPort*/, int /*x*/, int /*y*/) { RecalcRoute(); }
    virtual void FollowPortAnchor(CFODrawShape*, int, int) {}
    // Every end at the port lets it go, and the port forgets the link.
    virtual void DisconnectPort(CFODrawShape* pPort);
    virtual BOOL IsStartPort(CFODrawShape* pPort) { return pPort && GetStartPort() == pPort; }
    virtual BOOL IsEndPort(CFODrawShape* pPort) { return pPort && GetEndPort() == pPort; }
    // The owner of the port at the other end from the given one; null when free.
    virtual CFODrawShape* GetOtherShape(CFODrawShape* pPort);
    // The owner at the start when the port is the end port, and the reverse.
    virtual CFODrawShape* GetStartShapeIfEndPort(CFODrawShape* pPort);
    virtual CFODrawShape* GetEndShapeIfStartPort(CFODrawShape* pPort);
    virtual void SetStartPortKey(const CString&) {}
    virtual void SetEndPortKey(const CString&) {}

protected:
    int m_nAutoLayoutState = 1;
};

// Curved and Bezier links: their own move of one tracking point, the index clamped as for
// SetBendIndex.
class FOCurveLinkOps {
public:
    virtual ~FOCurveLinkOps() = default;
    virtual BOOL SetCurveBendIndex(int nIndex, int x, int y) = 0;
};

// Shapes with a window of their own (window controls): the canvas makes the window when it
// lays out the page and removes it when the shape leaves the canvas. Creation answers whether
// a window was made.
class FOControlWindowOps {
public:
    virtual ~FOControlWindowOps() = default;
    virtual BOOL CreateControlWindow(CWnd* pParent) = 0;
    virtual BOOL DestroyControlWindow() = 0;
};

// Path shapes: what the page's creation rows and the canvas's path-editing commands ask of
// them (point indices count control points unless named anchors).
class FOPathOps {
public:
    virtual ~FOPathOps() = default;
    virtual int GetPathKind() = 0;
    // The array's points, the first again when closed.
    virtual BOOL CreateFromPointArray(const FOPPointList& points, BOOL bClosed, const CString& strCaption) = 0;
    virtual int BuildPresetOutline(int nPreset, const CRect& rect, const CString& strCaption) = 0;
    // The outline of the kind (the kind rules apply), the point list rebuilt from it.
    virtual int CreateFromPolygon(int nKind, const FOPSimpleCompositePolygon& polygons) = 0;
    virtual BOOL CanInsertPoint(int nPoint, int nPolygon, const CPoint& ptReference) = 0;
    virtual BOOL CanDeletePoint(int nIndex) = 0;
    virtual BOOL CanRemovePointOf(int nPolygon) = 0;
    virtual BOOL CanSplitAt(int nAnchor) = 0;
    // Answers the anchor index of the new point.
    virtual int InsertPathPoint(const CPoint& point, BOOL bNewPolygon, BOOL bUseExisting, BOOL* pbAfter) = 0;
    virtual int RemovePathPoint(int nIndex) = 0;
    virtual void SetPointType(int nPolygon, int nPoint, int nType) = 0;
    virtual void SetSegmentKind(int nPolygon, int nPoint, int nKind, BOOL bKeepJoints) = 0;
    virtual void ConvertAllSegments(int nMode) = 0;
    // A new shape (not on a page) for an inner point of an open path, else null.
    virtual CFODrawShape* SplitPathAt(int nIndex, int* pnOut) = 0;
    virtual void SetClosed(BOOL bClose, int nDistance) = 0;

    // What the canvas's point edits and distortions ask besides.
    virtual FOPSimpleCompositePolygon& GetPolygonCopy(FOPSimpleCompositePolygon& polygons) = 0;
    // The outline replaced by a copy (kind rules applied), the point list rebuilt.
    virtual int ReplacePolygon(const FOPSimpleCompositePolygon& polygons) = 0;
    virtual void UpdatePathKind() = 0;
    // One open polygon of more than 2 points.
    virtual BOOL CanClose() = 0;
    virtual BOOL GlobalToPolygonIndex(int nIndex, int& nPolygon, int& nPoint, BOOL bCountControls) const = 0;
    virtual BOOL HasSegmentAfter(int nPolygon, int nPoint) const = 0;
    // 2 for a curve.
    virtual int GetSegmentKind(int nPolygon, int nPoint) const = 0;
    // Where a new point goes on the segment after the point; FALSE for none.
    virtual BOOL InsertPointOnSegment(CPoint& point, int nPolygon, int nPoint) const = 0;
    virtual BOOL MergePolygonIntoOpenPath(const FOPSimplePolygon& polygon) = 0;
    virtual BOOL GetPropSmoothEdit() = 0;
    virtual void SetPropSmoothEdit(BOOL bSmooth) = 0;
};

// The port or link behind a shape; null for other shapes and for null.
FOPortOps* FOAsPort(CFODrawShape* pShape);
FOLinkOps* FOAsLink(CFODrawShape* pShape);
FOPathOps* FOAsPath(CFODrawShape* pShape);
// The port numbered nPort of entry nOwner of a flat shape list; null for numbers naming nothing.
CFODrawShape* FOPortByNumbers(const FOPContainer& shapes, int nOwner, int nPort);
// Puts one end of the link on the port; a port the link refused does not list it.
void FOAttachLinkEnd(CFODrawShape* pLinkShape, FOLinkOps* pLink, CFODrawShape* pPort, BOOL bStart);
// The window control behind a shape, or null.
FOControlWindowOps* FOAsControlWindow(CFODrawShape* pShape);
