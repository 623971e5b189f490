#pragma once
// Ports and links for the action tests, on the page's port and link interfaces: a port that
// keeps its links, a link with a start and an end port, and a shape that carries ports.
#include "page/foportlinks.h"
#include "page_fixture.h"
#include "shape/fodrawportsshape.h"

#include <algorithm>
#include <vector>

class FakePort : public TaggedShape, public FOPortOps {
public:
    explicit FakePort(std::string tag) : TaggedShape(std::move(tag), CRect(0, 0, 4, 4)) {}

    // Computed from the bounds at each call, so the point follows the shape when it is moved; the
    // starting square gives (2, 2).
    CPoint GetPortPoint() override { return GetBoundRect().CenterPoint(); }
    // Hit inside its own square.
    BOOL HitTestPort(const CPoint& point, int) override
    {
        const CRect rc = GetNormalBoundRect();
        return point.x >= rc.left && point.x <= rc.right && point.y >= rc.top && point.y <= rc.bottom;
    }
    BOOL IsLinkedTo(CFODrawShape*) override { return FALSE; }
    // Only reports whether there is room; AddLink does not check it and will go past capacity.
    BOOL CanAcceptLink() override { return static_cast<int>(links.size()) < capacity; }
    BOOL HasLink(CFODrawShape* pLink) override { return std::find(links.begin(), links.end(), pLink) != links.end(); }
    // Adding the same link twice stores it twice, while RemoveLink drops every copy and does
    // nothing for a link that is not there.
    void AddLink(CFODrawShape* pLink) override { links.push_back(pLink); }
    void RemoveLink(CFODrawShape* pLink) override
    {
        links.erase(std::remove(links.begin(), links.end(), pLink), links.end());
    }
    void RemoveAllLinks() override { links.clear(); }
    void Init(int, int, CFODrawShape*) override {}
    void SetPortRatio(double, double) override {}

    std::vector<CFODrawShape*> links;
    int capacity = 100;
};

class FakeLink : public TaggedShape, public FOLinkOps {
public:
    explicit FakeLink(std::string tag) : TaggedShape(std::move(tag), CRect(0, 0, 1, 1)) {}

    // Takes over the ports only; the points are ignored.
    void SetPointArrayAndPorts(const FOPPointList&, CFODrawShape* pStartPort, CFODrawShape* pEndPort) override
    {
        pStart = pStartPort;
        pEnd = pEndPort;
    }
    CFODrawShape* GetStartPort() override { return pStart; }
    CFODrawShape* GetEndPort() override { return pEnd; }
    void SetStartPort(CFODrawShape* pPort) override { pStart = pPort; }
    void SetEndPort(CFODrawShape* pPort) override { pEnd = pPort; }
    void StoreEndNumbers() override {}
    void GetEndNumbers(int& a, int& b, int& c, int& d) override { a = b = c = d = -1; }
    CString GetStartPortKey() override { return CString(); }
    CString GetEndPortKey() override { return CString(); }
    void SetStartArrowType(int) override {}
    void SetEndArrowType(int) override {}
    void RecalcRoute() override { ++nRoutes; }

    CFODrawShape* pStart = nullptr;
    CFODrawShape* pEnd = nullptr;
    // Number of RecalcRoute calls so far; compare it before and after a step to see whether that
    // step rerouted.
    int nRoutes = 0;
};

// A rectangle with ports; each port's owner is the shape that carries it.
class PortedShape : public CFODrawPortsShape {
public:
    // UpdateBounds is not called here; a test that relies on current bounds calls it itself.
    explicit PortedShape(const CRect& rc)
    {
        FOPPointList points;
        points.Add(CPoint(rc.left, rc.top));
        points.Add(CPoint(rc.right, rc.top));
        points.Add(CPoint(rc.right, rc.bottom));
        points.Add(CPoint(rc.left, rc.bottom));
        CreateFromPoints(points);
    }
    // The port starts as a 4 by 4 square at the origin, whatever the shape's rectangle, so the
    // test moves it into place.
    FakePort* NewPort(const std::string& tag)
    {
        auto* pPort = new FakePort(tag);
        AddPort(pPort);
        return pPort;
    }
};
