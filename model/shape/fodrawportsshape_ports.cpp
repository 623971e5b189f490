// The ports-carrying shape: finding, creating and querying ports, and the geometry that the
// ports follow.
#include "shape/fodrawportsshape.h"

#include "dc.h"
#include "geometry/foarea.h"
#include "geometry/foppolygon.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kPortTypeId = 90;

// Halves go away from zero: 10.5 becomes 11 and -10.5 becomes -11, so positions on both sides of
// the origin round alike.
int RoundPortHalfAway(double d) { return static_cast<int>(std::lround(d)); }

// Runs fn over the ports in list order and passes over null entries. The cast is unchecked, so the
// container must hold nothing but CFODrawShape objects. The order matters to the searches below,
// some of which let a later port replace an earlier match.
template <class Fn>
void ForEachPort(const FOPContainer& ports, Fn fn)
{
    for (ULONG i = 0; i < ports.GetCount(); ++i)
        if (auto* pPort = static_cast<CFODrawShape*>(ports.GetObject(i)))
            fn(pPort);
}

// Relies on GetPos answering with a value at or above the count when the pointer is not in the
// list.
BOOL InList(const FOPContainer* pList, const void* p) { return pList->GetPos(p) < pList->GetCount(); }

// Gives null both for a shape that FOAsPort does not accept and for a port without an owner, so
// callers can compare the result with a shape directly.
CFODrawShape* PortOwnerOf(CFODrawShape* pPort)
{
    FOPortOps* pOps = FOAsPort(pPort);
    return pOps ? pOps->GetOwner() : nullptr;
}

}  // namespace

void CFODrawPortsShape::ReconnectPortLinks()
{
    ForEachPort(m_ports, [](CFODrawShape* p) {
        if (FOPortOps* pOps = FOAsPort(p))
            pOps->ReconnectLinksByKey();
    });
}

// The result is empty when the shape has no ports; ExpandForLabel tests for that before it joins
// the two rectangles.
CRect CFODrawPortsShape::GetPortsBoundRect()
{
    CRect rc;
    ForEachPort(m_ports, [&rc](CFODrawShape* p) {
        const CRect rcPort = p->GetBoundRect();
        // While nothing has been gathered yet, the port's rectangle is taken whole, so the empty
        // start value at 0,0 does not pull the result towards the origin.
        if (rc.IsRectEmpty())
            rc = rcPort;
        else
            rc.UnionRect(rc, rcPort);
    });
    return rc;
}

// Draws through FOPortOps::DrawPort under the two global switches, and serves the tracking
// outline. The normal drawing path is OnDrawExtra, which has its own conditions and calls OnDraw
// on the ports instead.
void CFODrawPortsShape::DrawPorts(CDC* pDC)
{
    const FOPortKitOptions& options = FOGetPortKitOptions();
    if (!options.bShowPorts || options.bTrackerDrawing)
        return;
    ForEachPort(m_ports, [pDC](CFODrawShape* p) {
        if (FOPortOps* pOps = FOAsPort(p))
            pOps->DrawPort(pDC);
    });
}

// Only the links are removed; the ports themselves stay in m_ports.
void CFODrawPortsShape::DisconnectAllPortLinks()
{
    ForEachPort(m_ports, [](CFODrawShape* p) {
        if (FOPortOps* pOps = FOAsPort(p))
            pOps->RemoveAllLinks();
    });
}

// Ports count only where the page shows them; without a page they always count.
BOOL CFODrawPortsShape::PortsCount()
{
    // A model that is not a CFODataModel gives null from the cast and is treated like no page at
    // all.
    auto* pPage = dynamic_cast<CFODataModel*>(GetModel());
    return GetPortCount() == 0 || !pPage || pPage->GetPageOptionA() != 0;
}

// The last port that reports a hit wins. OnDrawExtra draws in the same order, so where ports
// overlap this is the one drawn on top.
CFODrawShape* CFODrawPortsShape::PortAtPoint(const CPoint& point, int nTolerance)
{
    if (!PortsCount())
        return nullptr;
    CFODrawShape* pHit = nullptr;
    ForEachPort(m_ports, [&](CFODrawShape* p) {
        if (FOPortOps* pOps = FOAsPort(p))
            if (pOps->HitTestPort(point, nTolerance))
                pHit = p;
    });
    return pHit;
}

// Without bNear this is an exact hit test with tolerance 0. With bNear it goes in two stages:
// first the ports' own near test, then, for a point well inside the shape, the port closest to
// that point.
CFODrawShape* CFODrawPortsShape::HitTestPort(const CPoint& point, BOOL bNear)
{
    if (!bNear)
        return PortAtPoint(point, 0);
    if (!PortsCount())
        return nullptr;
    CFODrawShape* pHit = nullptr;
    ForEachPort(m_ports, [&](CFODrawShape* p) {
        if (FOPortOps* pOps = FOAsPort(p))
            if (pOps->HitTestPortNear(point))
                pHit = p;
    });
    // A port that claims the point itself goes before the search by distance.
    if (pHit)
        return pHit;
    CRect rc = GetBoundRect();
    // The margin is 20 units a side but at most half the size, so the rectangle cannot turn inside
    // out. A shape of 100 by 30 is deflated by 20 and 15, which leaves a strip 60 wide and 0 high.
    const int dx = std::min(rc.Width() / 2, 20), dy = std::min(rc.Height() / 2, 20);
    rc.DeflateRect(dx, dy);
    // The edges are compared inclusively because a small shape shrinks to a line or a point here;
    // a test that leaves out the right and bottom edges would then match nothing.
    if (point.x < rc.left || point.x > rc.right || point.y < rc.top || point.y > rc.bottom)
        return nullptr;
    int nBest = 0;
    ForEachPort(m_ports, [&](CFODrawShape* p) {
        FOPortOps* pOps = FOAsPort(p);
        if (!pOps)
            return;
        const CPoint q = pOps->GetPortPoint();
        // The distance is cut to whole units, so 5.0 and 5.9 both count as 5.
        const int nDistance = static_cast<int>(std::hypot(double(q.x - point.x), double(q.y - point.y)));
        // The !pHit test admits the first port, since nBest starts at 0 and no distance is below
        // that. The strict comparison leaves the earlier port in place on a tie.
        if (!pHit || nDistance < nBest) {
            pHit = p;
            nBest = nDistance;
        }
    });
    return pHit;
}

// The ratios are compared exactly, without a tolerance, so the caller has to pass the very values
// the port was given. If several ports share a ratio, the last in the list is returned.
CFODrawShape* CFODrawPortsShape::FindPortByRatio(double dRatioX, double dRatioY)
{
    CFODrawShape* pFound = nullptr;
    ForEachPort(m_ports, [&](CFODrawShape* p) {
        if (FOPortOps* pOps = FOAsPort(p))
            if (pOps->GetRatioX() == dRatioX && pOps->GetRatioY() == dRatioY)
                pFound = p;
    });
    return pFound;
}

// --- Links and graphs

namespace {

// Every link of every port of the shape, with the port it was found at.
template <class Fn>
void ForEachPortLink(CFODrawPortsShape* pShape, Fn fn)
{
    // The walk runs over a separate list of the ports, not over m_ports itself.
    FOPContainer ports;
    pShape->GetAllPorts(&ports);
    for (ULONG i = 0; i < ports.GetCount(); ++i) {
        auto* pPort = static_cast<CFODrawShape*>(ports.GetObject(i));
        FOPortOps* pOps = FOAsPort(pPort);
        if (!pOps)
            continue;
        // The link count is read once for each port, so fn must not add or remove links during the
        // walk. A link held by two ports of the shape is visited once at each of them.
        const int n = pOps->GetLinkCount();
        for (int k = 0; k < n; ++k)
            if (CFODrawShape* pLink = pOps->GetLinkAt(k))
                if (FOLinkOps* pLinkOps = FOAsLink(pLink))
                    fn(pPort, pLink, pLinkOps);
    }
}

// Shared body of the link queries below: pick returns the object to append, or null to leave the
// link out. Nothing filters duplicates, so two links to the same shape append it twice and count
// as 2. The list is not cleared first, and the result counts just what this call added.
template <class Pick>
int AppendPicked(CFODrawPortsShape* pShape, FOPContainer* pList, Pick pick)
{
    if (!pList)
        return 0;
    int n = 0;
    ForEachPortLink(pShape, [&](CFODrawShape* pPort, CFODrawShape* pLink, FOLinkOps* pOps) {
        if (CFODrawShape* p = pick(pPort, pLink, pOps)) {
            pList->Append(p);
            ++n;
        }
    });
    return n;
}

}  // namespace

// Appends to whatever the list already holds. ForEachPort has dropped null entries, so the list
// gains none from here.
void CFODrawPortsShape::GetAllPorts(FOPContainer* pList)
{
    if (pList)
        ForEachPort(m_ports, [pList](CFODrawShape* p) { pList->Append(p); });
}

int CFODrawPortsShape::GetLinkedShapes(FOPContainer* pList)
{
    // The link is asked for the shape at its far end as seen from the port where it was found.
    return AppendPicked(this, pList, [](CFODrawShape* pPort, CFODrawShape*, FOLinkOps* p) {
        return p->GetOtherShape(pPort);
    });
}

int CFODrawPortsShape::GetSourceShapes(FOPContainer* pList)
{
    // Links that do not end at this port are expected to give null and so drop out in
    // AppendPicked.
    return AppendPicked(this, pList, [](CFODrawShape* pPort, CFODrawShape*, FOLinkOps* p) {
        return p->GetStartShapeIfEndPort(pPort);
    });
}

int CFODrawPortsShape::GetTargetShapes(FOPContainer* pList)
{
    // The mirror of GetSourceShapes: here the port has to be the link's start.
    return AppendPicked(this, pList, [](CFODrawShape* pPort, CFODrawShape*, FOLinkOps* p) {
        return p->GetEndShapeIfStartPort(pPort);
    });
}

int CFODrawPortsShape::GetAllLinks(FOPContainer* pList)
{
    return AppendPicked(this, pList, [](CFODrawShape*, CFODrawShape* pLink, FOLinkOps*) { return pLink; });
}

int CFODrawPortsShape::GetOutgoingLinks(FOPContainer* pList)
{
    // The direction is judged at the port where the link was found, so a link between two ports of
    // this shape can be both outgoing and incoming.
    return AppendPicked(this, pList, [](CFODrawShape* pPort, CFODrawShape* pLink, FOLinkOps* p) {
        return p->IsStartPort(pPort) ? pLink : nullptr;
    });
}

int CFODrawPortsShape::GetIncomingLinks(FOPContainer* pList)
{
    return AppendPicked(this, pList, [](CFODrawShape* pPort, CFODrawShape* pLink, FOLinkOps* p) {
        return p->IsEndPort(pPort) ? pLink : nullptr;
    });
}

// The outgoing links are gathered anew on each call, which costs a full walk over ports and links;
// prefer one GetOutgoingLinks call when testing many links.
BOOL CFODrawPortsShape::HasOutgoingLink(CFODrawShape* pLink)
{
    FOPContainer links;
    GetOutgoingLinks(&links);
    return pLink && InList(&links, pLink);
}

void CFODrawPortsShape::GetLinksTo(CFODrawShape* pShape, FOPContainer* pList)
{
    FOPContainer links;
    GetOutgoingLinks(&links);
    for (ULONG i = 0; pList && i < links.GetCount(); ++i) {
        auto* pLink = static_cast<CFODrawShape*>(links.GetObject(i));
        // The far shape is found through the owner of the link's end port. An end that is not
        // attached to a port has no owner, and the link is passed over.
        if (FOLinkOps* p = FOAsLink(pLink); p && pShape && PortOwnerOf(p->GetEndPort()) == pShape)
            pList->Append(pLink);
    }
}

void CFODrawPortsShape::GetLinksFrom(CFODrawShape* pShape, FOPContainer* pList)
{
    FOPContainer links;
    GetIncomingLinks(&links);
    for (ULONG i = 0; pList && i < links.GetCount(); ++i) {
        auto* pLink = static_cast<CFODrawShape*>(links.GetObject(i));
        // Same test as in GetLinksTo with the ends exchanged: the link comes in here, so its start
        // port has to belong to pShape.
        if (FOLinkOps* p = FOAsLink(pLink); p && pShape && PortOwnerOf(p->GetStartPort()) == pShape)
            pList->Append(pLink);
    }
}

// Outgoing links come first in the list, then incoming ones. When pShape is this shape itself, a
// link from one of its ports to another passes both searches and is listed twice.
void CFODrawPortsShape::GetLinksWith(CFODrawShape* pShape, FOPContainer* pList)
{
    GetLinksTo(pShape, pList);
    GetLinksFrom(pShape, pList);
}

// Finds which end belongs to this shape and returns the opposite one. The start is tested first,
// so for a link with both ends on this shape the end port is returned, while GetOwnPort gives the
// start port; the two methods have to keep the same order to stay complementary.
CFODrawShape* CFODrawPortsShape::GetOtherPort(CFODrawShape* pLink)
{
    FOLinkOps* p = FOAsLink(pLink);
    if (!p)
        return nullptr;
    if (PortOwnerOf(p->GetStartPort()) == this)
        return p->GetEndPort();
    if (PortOwnerOf(p->GetEndPort()) == this)
        return p->GetStartPort();
    // Neither end is attached to this shape.
    return nullptr;
}

CFODrawShape* CFODrawPortsShape::GetOwnPort(CFODrawShape* pLink)
{
    FOLinkOps* p = FOAsLink(pLink);
    if (!p)
        return nullptr;
    if (PortOwnerOf(p->GetStartPort()) == this)
        return p->GetStartPort();
    if (PortOwnerOf(p->GetEndPort()) == this)
        return p->GetEndPort();
    return nullptr;
}

void CFODrawPortsShape::GetLinksAtPort(CFODrawShape* pPort, FOPContainer* pList)
{
    FOPContainer links;
    GetAllLinks(&links);
    for (ULONG i = 0; pPort && pList && i < links.GetCount(); ++i) {
        auto* pLink = static_cast<CFODrawShape*>(links.GetObject(i));
        // Compares the link's two ports with pPort itself, so the direction of the link plays no
        // part.
        if (FOLinkOps* p = FOAsLink(pLink); p && (p->GetStartPort() == pPort || p->GetEndPort() == pPort))
            pList->Append(pLink);
    }
}

// Works for links in either direction, because GetOtherPort goes by ownership and not by start and
// end. WalkFrom depends on that.
CFODrawShape* CFODrawPortsShape::GetLinkedShape(CFODrawShape* pLink) { return PortOwnerOf(GetOtherPort(pLink)); }

namespace {
enum class Walk { All, Down, Up };

// Depth-first walk over the links, in which pList is both the result and the record of shapes
// already visited. Shapes the caller put into the list beforehand are therefore neither added nor
// walked through.
int WalkFrom(CFODrawPortsShape* pShape, FOPContainer* pList, Walk how)
{
    if (!pList)
        return 0;
    FOPContainer links;
    if (how == Walk::All)
        pShape->GetAllLinks(&links);
    else if (how == Walk::Down)
        pShape->GetOutgoingLinks(&links);
    else
        pShape->GetIncomingLinks(&links);
    int n = 0;
    for (ULONG i = 0; i < links.GetCount(); ++i) {
        CFODrawShape* pNext = pShape->GetLinkedShape(static_cast<CFODrawShape*>(links.GetObject(i)));
        // This test ends the recursion on cycles. The starting shape is not listed in advance:
        // with A to B and B back to A, a walk down from A adds B, then A, and stops when it meets
        // B again.
        if (!pNext || InList(pList, pNext))
            continue;
        // The shape has to be listed before the walk goes on from it, or a cycle would recurse
        // without end.
        pList->Append(pNext);
        ++n;
        // A shape that carries no ports is listed, but the walk does not go on from it.
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pNext)) {
            if (how == Walk::All)
                pPorts->CollectConnectedShapes(pList);
            else if (how == Walk::Down)
                pPorts->CollectDownstreamShapes(pList);
            else
                pPorts->CollectUpstreamShapes(pList);
        }
    }
    // Counts the shapes added at this level only; those found deeper are in pList but not in the
    // result.
    return n;
}
}  // namespace

int CFODrawPortsShape::CollectConnectedShapes(FOPContainer* pList) { return WalkFrom(this, pList, Walk::All); }

int CFODrawPortsShape::CollectDownstreamShapes(FOPContainer* pList) { return WalkFrom(this, pList, Walk::Down); }

int CFODrawPortsShape::CollectUpstreamShapes(FOPContainer* pList) { return WalkFrom(this, pList, Walk::Up); }

// --- Creating ports

CFODrawShape* CFODrawPortsShape::CreatePortAtRatio(double dRatioX, double dRatioY)
{
    // The bAllowPorts switch is tested here and not in AddPortAtRatio, so a caller with a port of
    // its own can add it while creation is switched off.
    if (!FOGetPortKitOptions().bAllowPorts)
        return nullptr;
    return AddPortAtRatio(nullptr, dRatioX, dRatioY);
}

// Places a port at a relative position and hands it to the shape. A null pPort means that a new
// one is made here; otherwise the caller's port is used, and it is not deleted if the shape
// refuses it. Returns the port only when the shape really holds it afterwards.
CFODrawShape* CFODrawPortsShape::AddPortAtRatio(CFODrawShape* pPort, double dRatioX, double dRatioY)
{
    CFODrawShape* pNew = nullptr;
    // pNew stays null for a port of the caller, which is how the later steps tell whether they may
    // free it.
    if (!pPort) {
        pNew = FONewShapeOfType(kPortTypeId);
        pPort = pNew;
    }
    FOPortOps* pOps = FOAsPort(pPort);
    if (!pOps) {
        // No port class is registered for the type.
        delete pNew;
        return nullptr;
    }
    const CRect rc = GetBoundRect();
    // The ratio is turned into a point inside the bounds: with left 10, right 110 and a ratio of
    // 0.25 the port goes to x = 35.
    pOps->Init(RoundPortHalfAway(rc.left + (rc.right - rc.left) * dRatioX),
               RoundPortHalfAway(rc.top + (rc.bottom - rc.top) * dRatioY), this);
    pOps->SetPortRatio(dRatioX, dRatioY);
    // A new port that the shape refuses (a pin holds one) goes with this reference.
    if (pNew)
        pNew->AddRef();
    // AddPort gives no result that is used here, so HoldsPort is asked afterwards. The extra
    // reference keeps a new port alive until that question has been answered.
    AddPort(pPort);
    const BOOL bHeld = HoldsPort(pPort);
    // Init was given this shape as owner, so a refused port of the caller must lose that tie
    // again.
    if (!bHeld && !pNew)
        ClearOwner(pPort, FALSE);
    // When the shape holds the port, its own reference keeps it alive; when it does not, this one
    // was the last and the pointer must not be used again.
    if (pNew)
        pNew->Release();
    if (!bHeld)
        return nullptr;
    pOps->SetOwner(this);
    return pPort;
}

CFODrawShape* CFODrawPortsShape::CreatePortAtPoint(const CPoint& point)
{
    const CRect rc = GetBoundRect();
    // A shape without width or height has no ratio for a point and would lead to a division by
    // zero.
    if (rc.Width() == 0 || rc.Height() == 0)
        return nullptr;
    // The difference is made a double before dividing, as whole-number division would give 0 for
    // points inside the shape. With left 10 and width 100, x = 35 gives 0.25. A point outside the
    // bounds gives a ratio below 0 or above 1, which is passed on unchanged.
    return CreatePortAtRatio(double(point.x - rc.left) / rc.Width(), double(point.y - rc.top) / rc.Height());
}

CFODrawShape* CFODrawPortsShape::AddPortAtPoint(CFODrawShape* pPort, const CPoint& point)
{
    const CRect rc = GetBoundRect();
    if (rc.Width() == 0 || rc.Height() == 0)
        return nullptr;
    return AddPortAtRatio(pPort, double(point.x - rc.left) / rc.Width(), double(point.y - rc.top) / rc.Height());
}

CFODrawShape* CFODrawPortsShape::CreatePortAtSide(int nCode)
{
    // Code 0 is the centre; 1 to 8 run clockwise from the top left corner, so 3 is the top right
    // corner, 5 the bottom right and 8 the middle of the left side.
    static constexpr double kRatios[9][2] = {{0.5, 0.5}, {0, 0}, {0.5, 0}, {1, 0},  {1, 0.5},
                                             {1, 1},     {0.5, 1}, {0, 1}, {0, 0.5}};
    // Codes outside the table fall back to the top left corner.
    if (nCode < 0 || nCode > 8)
        nCode = 1;
    return CreatePortAtRatio(kRatios[nCode][0], kRatios[nCode][1]);
}

void CFODrawPortsShape::CreateDefaultPorts()
{
    std::vector<FOPVector2D> ratios;
    // The proxy chooses the positions from the shape type; an empty list leaves the shape without
    // default ports.
    FOGetVisualProxy()->GetDefaultPortRatios(ratios, GetShapeType());
    const FOPortKitOptions& options = FOGetPortKitOptions();
    for (const FOPVector2D& r : ratios) {
        CFODrawShape* pPort = CreatePortAtRatio(r.x, r.y);
        // Null comes back when ports are switched off or the shape refuses one; the loop then goes
        // on with the next ratio.
        if (!pPort || !options.bDefaultPortStyle)
            continue;
        pPort->SetPropInt(P_ID_PORTTYPE, options.nDefaultPortType);
        pPort->SetPropInt(P_ID_PORTHEIGHT, options.nDefaultPortHeight);
        pPort->SetPropInt(P_ID_PORTWIDTH, options.nDefaultPortWidth);
        pPort->SetPropInt(P_ID_PORTSIDE, options.nDefaultPortSide);
    }
}

CFODrawShape* CFODrawPortsShape::GetCenterPort()
{
    CFODrawShape* pFound = nullptr;
    ForEachPort(m_ports, [&pFound](CFODrawShape* p) {
        // The !pFound test makes the first centre port win, unlike FindPortByRatio, where the last
        // match does.
        if (FOPortOps* pOps = FOAsPort(p); !pFound && pOps && pOps->IsCenterPort())
            pFound = p;
    });
    return pFound;
}

void CFODrawPortsShape::ExpandForLabel(CRect& rect)
{
    CFODrawShape::ExpandForLabel(rect);
    // Ports can reach beyond the shape's outline, so their area is joined to the rectangle after
    // the base class has dealt with the label.
    const CRect rcPorts = GetPortsBoundRect();
    if (!rcPorts.IsRectEmpty())
        rect.UnionRect(rect, rcPorts);
}

void CFODrawPortsShape::InternProperties()
{
    ForEachPort(m_ports, [](CFODrawShape* p) { p->InternProperties(); });
    CFODrawShape::InternProperties();
}

// --- Geometry passed on to the ports

void CFODrawPortsShape::OffsetPosition(int dx, int dy)
{
    // A move lock stops both axes and a position lock just its own. The deltas are cut before the
    // base class and the ports see them, so shape and ports move by the same amount.
    if (IsXPosProtect() || IsMoveProtect())
        dx = 0;
    if (IsYPosProtect() || IsMoveProtect())
        dy = 0;
    CFODrawShape::OffsetPosition(dx, dy);
    ForEachPort(m_ports, [dx, dy](CFODrawShape* p) { p->OffsetPosition(dx, dy); });
    // Runs even for a move by 0, 0. Scale, RotateAround, SetRect and MirrorAroundLine end with
    // such a move to have the port positions brought up to date.
    UpdatePortPositions();
}

void CFODrawPortsShape::Scale(double sx, double sy, double ox, double oy)
{
    // A protected width or height keeps its factor at 1.0 for the shape and its ports alike;
    // scaling the ports alone would pull them off the outline.
    if (GetPropWidthProtect())
        sx = 1.0;
    if (GetPropHeightProtect())
        sy = 1.0;
    CFODrawShape::Scale(sx, sy, ox, oy);
    ForEachPort(m_ports, [=](CFODrawShape* p) { p->Scale(sx, sy, ox, oy); });
    OffsetPosition(0, 0);
}

void CFODrawPortsShape::GetScaledPoints(double sx, double sy, double ox, double oy)
{
    // The same protection as in Scale, so that both agree on the factors. No port position update
    // follows here.
    if (GetPropWidthProtect())
        sx = 1.0;
    if (GetPropHeightProtect())
        sy = 1.0;
    CFODrawShape::GetScaledPoints(sx, sy, ox, oy);
    ForEachPort(m_ports, [=](CFODrawShape* p) { p->GetScaledPoints(sx, sy, ox, oy); });
}

void CFODrawPortsShape::RotateAround(double dAngle, double cx, double cy)
{
    CFODrawShape::RotateAround(dAngle, cx, cy);
    ForEachPort(m_ports, [=](CFODrawShape* p) { p->RotateAround(dAngle, cx, cy); });
    OffsetPosition(0, 0);
}

void CFODrawPortsShape::GetRotatedPoints(double dAngle, double cx, double cy)
{
    CFODrawShape::GetRotatedPoints(dAngle, cx, cy);
    ForEachPort(m_ports, [=](CFODrawShape* p) { p->GetRotatedPoints(dAngle, cx, cy); });
}

void CFODrawPortsShape::SkewXAround(int nAngle, double x, double y)
{
    CFODrawShape::SkewXAround(nAngle, x, y);
    ForEachPort(m_ports, [=](CFODrawShape* p) { p->SkewXAround(nAngle, x, y); });
    // Calls the position update directly instead of going through an empty move.
    UpdatePortPositions();
}

void CFODrawPortsShape::SkewYAround(int nAngle, double x, double y)
{
    CFODrawShape::SkewYAround(nAngle, x, y);
    ForEachPort(m_ports, [=](CFODrawShape* p) { p->SkewYAround(nAngle, x, y); });
    UpdatePortPositions();
}

void CFODrawPortsShape::GetSkewXPoints(int nAngle, double x, double y)
{
    CFODrawShape::GetSkewXPoints(nAngle, x, y);
    ForEachPort(m_ports, [=](CFODrawShape* p) { p->GetSkewXPoints(nAngle, x, y); });
}

void CFODrawPortsShape::GetSkewYPoints(int nAngle, double x, double y)
{
    CFODrawShape::GetSkewYPoints(nAngle, x, y);
    ForEachPort(m_ports, [=](CFODrawShape* p) { p->GetSkewYPoints(nAngle, x, y); });
}

void CFODrawPortsShape::MultiplyMatrix(const CFOMatrix& matrix)
{
    // The ports are transformed before the shape here, the reverse of the order in Scale and
    // RotateAround.
    ForEachPort(m_ports, [&matrix](CFODrawShape* p) { p->MultiplyMatrix(matrix); });
    CFODrawShape::MultiplyMatrix(matrix);
}

int CFODrawPortsShape::MoveVertex(int nIndex, int dx, int dy)
{
    // The old bounds have to be read before the base class moves the vertex, because OnRectChanged
    // needs both states.
    const CRect rcOld = GetBoundRect();
    CFODrawShape::MoveVertex(nIndex, dx, dy);
    OnRectChanged(rcOld, GetBoundRect());
    // Comes last, since it refreshes the bounds of the shape and its ports and ends with the port
    // positions.
    UpdateBounds();
    return 1;
}

void CFODrawPortsShape::SetRect(const CRect& rect)
{
    // The ports are passed the rectangle of the whole shape, not one of their own.
    ForEachPort(m_ports, [&rect](CFODrawShape* p) { p->SetRect(rect); });
    CFODrawShape::SetRect(rect);
    OffsetPosition(0, 0);
}

void CFODrawPortsShape::SetPosition(const CRect& rect)
{
    // An empty target would scale the shape down to nothing, so it is ignored.
    if (rect.IsRectEmpty())
        return;
    const CRect rc = GetBoundRect();
    if (rect.Width() != rc.Width() || rect.Height() != rc.Height()) {
        // A side of length 0 cannot be scaled to another length; a factor of 1.0 avoids the
        // division by zero.
        const double sx = rc.Width() == 0 ? 1.0 : double(rect.Width()) / rc.Width();
        const double sy = rc.Height() == 0 ? 1.0 : double(rect.Height()) / rc.Height();
        // Scaling around the top left corner leaves that corner in place, so the move below can
        // still use the old rc. From 0,0,100,50 to 20,10,220,60 the factors are 2 and 1, followed
        // by a move of 20, 10. Protected sizes and positions are respected inside both calls, so
        // the final bounds can differ from rect.
        Scale(sx, sy, rc.left, rc.top);
    }
    if (rect.left != rc.left || rect.top != rc.top)
        OffsetPosition(rect.left - rc.left, rect.top - rc.top);
    ResetTrackPoints();
    UpdateBounds();
}

void CFODrawPortsShape::ApplyFrameResize(const CRect& rect, const CFOMatrix& matrix, const CPoint& offset, int nHandle)
{
    // Leaves before anything is changed, so a locked shape does not report a changed rectangle
    // either.
    if (IsResizeProtect() || IsLocked())
        return;
    const CRect rcOld = GetBoundRect();
    CFODrawShape::ApplyFrameResize(rect, matrix, offset, nHandle);
    OnRectChanged(rcOld, GetBoundRect());
}

void CFODrawPortsShape::MirrorAroundLine(const CPoint& ptA, const CPoint& ptB)
{
    CFODrawShape::MirrorAroundLine(ptA, ptB);
    ForEachPort(m_ports, [&](CFODrawShape* p) { p->MirrorAroundLine(ptA, ptB); });
    OffsetPosition(0, 0);
}

void CFODrawPortsShape::GetMirroredPoints(const CPoint& ptA, const CPoint& ptB)
{
    CFODrawShape::GetMirroredPoints(ptA, ptB);
    ForEachPort(m_ports, [&](CFODrawShape* p) { p->GetMirroredPoints(ptA, ptB); });
}

BOOL CFODrawPortsShape::TrackVertex(int nIndex, int dx, int dy)
{
    const BOOL bDone = CFODrawShape::TrackVertex(nIndex, dx, dy);
    ForEachPort(m_ports, [=](CFODrawShape* p) { p->TrackVertex(nIndex, dx, dy); });
    // The result is the base class's answer for the shape; what the ports return is dropped.
    return bDone;
}

void CFODrawPortsShape::TrackOffset(int dx, int dy)
{
    // The base class gets the deltas as they came in. The locks below are applied for the ports,
    // which have to follow the shape during the drag.
    CFODrawShape::TrackOffset(dx, dy);
    if (IsXPosProtect() || IsMoveProtect())
        dx = 0;
    if (IsYPosProtect() || IsMoveProtect())
        dy = 0;
    ForEachPort(m_ports, [dx, dy](CFODrawShape* p) { p->TrackOffset(dx, dy); });
}

void CFODrawPortsShape::ResetTrackPoints()
{
    CFODrawShape::ResetTrackPoints();
    ForEachPort(m_ports, [](CFODrawShape* p) { p->ResetTrackPoints(); });
}

void CFODrawPortsShape::OnGeometryChanged()
{
    // Places the ports from the shape's current bounds. The base version is empty and is therefore
    // not called.
    const CRect rc = GetBoundRect();
    ForEachPort(m_ports, [&rc](CFODrawShape* p) {
        if (FOPortOps* pOps = FOAsPort(p))
            pOps->PlaceInRect(rc);
    });
}

void CFODrawPortsShape::OnAreasChanged()
{
    CFODrawShape::OnAreasChanged();
    ForEachPort(m_ports, [](CFODrawShape* p) { p->OnAreasChanged(); });
}

void CFODrawPortsShape::UpdateBounds()
{
    // The shape's bounds are refreshed first, then those of the ports, and the positions last.
    CFODrawShape::UpdateBounds();
    ForEachPort(m_ports, [](CFODrawShape* p) { p->UpdateBounds(); });
    UpdatePortPositions();
}

void CFODrawPortsShape::BuildExtraArea(CFOArea* pArea)
{
    // No area is added for the ports: a given area is left empty, and the real work is the
    // numbering below.
    if (pArea)
        pArea->Clear();
    FOPContainer ports;
    GetAllPorts(&ports);
    for (ULONG i = 0; i < ports.GetCount(); ++i)
        if (FOPortOps* pOps = FOAsPort(static_cast<CFODrawShape*>(ports.GetObject(i))))
            pOps->SetPositionNumber(static_cast<int>(i) + 1);
}

void CFODrawPortsShape::DrawTrackPolygon(CDC* pDC)
{
    CFODrawShape::DrawTrackPolygon(pDC);
    DrawPorts(pDC);
}

void CFODrawPortsShape::OnDrawShadow(CDC* pDC)
{
    if (pDC && GetPointCount() > 0)
        DrawShadowPolygon(pDC, GetPointArray(), GetPointCount());
}

void CFODrawPortsShape::OnDraw(CDC* pDC)
{
    // The shape is drawn first so that its ports lie on top.
    CFODrawShape::OnDraw(pDC);
    OnDrawExtra(pDC);
}

void CFODrawPortsShape::OnDrawExtra(CDC* pDC)
{
    // Ports are an editing aid: they are left out on a printer, for a hidden shape and where the
    // page does not show them.
    if (!FOGetPortKitOptions().bAllowPorts || !pDC || pDC->IsPrinting() || !IsVisible() || !PortsCount())
        return;
    ForEachPort(m_ports, [pDC](CFODrawShape* p) {
        if (p->IsVisible())
            p->OnDraw(pDC);
    });
}
