#pragma once
// A stand-in link for the port tests: it keeps its ends, their stored numbers and keys, takes
// a port end only when the port allows it, and records how the ports told it to follow.
#include "archive.h"
#include "archive_bytes.h"
#include "file.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "ports/foportshape.h"
#include "shape/fodrawportsshape.h"

#include <functional>
#include <vector>

class PortTestLink : public CFODrawShape, public FOLinkOps {
    DECLARE_SERIAL(PortTestLink)
public:
    PortTestLink()
    {
        FOPPointList points;
        points.Add(CPoint(0, 0));
        points.Add(CPoint(10, 0));
        CreateFromPoints(points);
    }
    void Serialize(CArchive& ar) override
    {
        CFODrawShape::Serialize(ar);
        for (int& n : numbers) {
            LONG v = n;
            if (ar.IsStoring()) {
                ar << v;
            } else {
                ar >> v;
                n = v;
            }
        }
    }
    void SetPointArrayAndPorts(const FOPPointList&, CFODrawShape* a, CFODrawShape* b) override
    {
        start = a;
        end = b;
    }
    CFODrawShape* GetStartPort() override { return start; }
    CFODrawShape* GetEndPort() override { return end; }
    void SetStartPort(CFODrawShape* p) override
    {
        if (!p || (FOAsPort(p) && FOAsPort(p)->CanStartLink()))
            start = p;
    }
    void SetEndPort(CFODrawShape* p) override
    {
        if (!p || (FOAsPort(p) && FOAsPort(p)->CanEndLink()))
            end = p;
    }
    void StoreEndNumbers() override
    {
        auto number = [](CFODrawShape* p, bool bOwner) {
            if (!p)
                return -1;
            CFODrawShape* pOwner = FOAsPort(p)->GetOwner();
            return bOwner ? (pOwner ? pOwner->GetObjectNumber() : -1) : p->GetObjectNumber();
        };
        numbers[0] = number(start, true);
        numbers[1] = number(end, true);
        numbers[2] = number(start, false);
        numbers[3] = number(end, false);
    }
    void GetEndNumbers(int& a, int& b, int& c, int& d) override
    {
        a = numbers[0];
        b = numbers[1];
        c = numbers[2];
        d = numbers[3];
    }
    CString GetStartPortKey() override { return startKey; }
    CString GetEndPortKey() override { return endKey; }
    void SetStartPortKey(const CString& s) override { startKey = s; }
    void SetEndPortKey(const CString& s) override { endKey = s; }
    void SetStartArrowType(int) override {}
    void SetEndArrowType(int) override {}
    void RecalcRoute() override {}
    void FollowPortMove(CFODrawShape* p, int x, int y) override { moves.push_back({p, CPoint(x, y)}); }
    void FollowPortAnchor(CFODrawShape* p, int x, int y) override { anchors.push_back({p, CPoint(x, y)}); }

    // Attaches both ends as a real link does: the link takes the port, the port lists it.
    void Connect(CFODrawShape* a, CFODrawShape* b)
    {
        SetStartPort(a);
        SetEndPort(b);
        if (a && start == a)
            FOAsPort(a)->AddLink(this);
        if (b && end == b)
            FOAsPort(b)->AddLink(this);
    }

    struct Follow {
        CFODrawShape* pPort;
        CPoint point;
    };
    CFODrawShape* start = nullptr;
    CFODrawShape* end = nullptr;
    int numbers[4] = {-1, -1, -1, -1};
    CString startKey, endKey;
    std::vector<Follow> moves, anchors;
};

// The caller's reference on a new shape (new shapes start without one).
template <class T>
T* Held(T* p)
{
    p->AddRef();
    return p;
}

// A rectangle that carries ports.
inline CFODrawPortsShape* NewPortOwner(const CRect& rc)
{
    auto* p = new CFODrawPortsShape;
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    p->CreateFromPoints(points);
    p->UpdateBounds();
    return p;
}

// A port at the point on the owner (not placed by ratio).
inline CFOPortShape* AddPortAt(CFODrawPortsShape* pOwner, const CPoint& pt)
{
    auto* pPort = new CFOPortShape;
    pPort->Init(pt.x, pt.y, pOwner);
    pOwner->AddPort(pPort);
    return pPort;
}

// Two port owners on the page, 160 apart, each with a port facing the other, and the two
// points of a straight link between the ports.
struct FacingPorts {
    explicit FacingPorts(CFODataModel& page)
    {
        CFODrawPortsShape* pLeft = NewPortOwner(CRect(0, 0, 40, 40));
        CFODrawPortsShape* pRight = NewPortOwner(CRect(200, 0, 240, 40));
        pStart = AddPortAt(pLeft, CPoint(40, 20));
        pEnd = AddPortAt(pRight, CPoint(200, 20));
        page.AddShape(pLeft);
        page.AddShape(pRight);
        points.Add(CPoint(40, 20));
        points.Add(CPoint(200, 20));
    }
    CFOPortShape* pStart;
    CFOPortShape* pEnd;
    FOPPointList points;
};
