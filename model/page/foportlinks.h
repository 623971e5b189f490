#pragma once
// What a page needs of ports and links. The port and link shape classes implement these next
// to CFODrawShape; the page finds them with dynamic_cast.
#include "afxtypes.h"
#include "cstring.h"
#include "geometry.h"

template <class TYPE, class ARG_TYPE>
class CArray;
class CFODrawShape;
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

// The port or link behind a shape; null for other shapes and for null.
FOPortOps* FOAsPort(CFODrawShape* pShape);
FOLinkOps* FOAsLink(CFODrawShape* pShape);
