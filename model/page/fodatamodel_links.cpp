// Ports and links of a page: the link factory, finding ports, numbering before a save and
// re-attaching links after loading, and moving shapes past their protections.
#include "geom/fogeom.h"
#include "page/fobandshape.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fodatamodel_p.h"
#include "page/fofactory.h"
#include "action/folinkaction.h"
#include "page/foportlinks.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "property/foregistry.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"

#include <cmath>
#include <new>
#include <unordered_set>
#include <vector>

// Connects links to ports in three ways: by pointer when a link is created, by owner and port
// number when shapes come back from storage, and by key when a port is reconnected. NumberForSave
// gives each shape a running number and lets links store the numbers of their ends; the reattach
// methods build a flat list and use those numbers as indexes into it, so both walks must visit
// shapes in the same order. Ports are reached through their owners, recursing into composites. A
// link and its port refer to each other, and FOAttachLinkEnd keeps both sides in step.
FOPortOps* FOAsPort(CFODrawShape* pShape) { return dynamic_cast<FOPortOps*>(pShape); }

FOLinkOps* FOAsLink(CFODrawShape* pShape) { return dynamic_cast<FOLinkOps*>(pShape); }

FOPathOps* FOAsPath(CFODrawShape* pShape) { return dynamic_cast<FOPathOps*>(pShape); }

// Appends a shape's own ports first, then those of a composite's children, depth first. A null
// shape or one that cannot hold ports adds nothing, since dynamic_cast then yields null. The
// vector holds plain pointers without references, so the shapes must outlive it.
void FOGatherPorts(CFODrawShape* pShape, std::vector<CFODrawShape*>& ports)
{
    auto* pOwner = dynamic_cast<CFODrawPortsShape*>(pShape);
    if (!pOwner)
        return;
    const int n = pOwner->GetPortCount();
    for (int i = 0; i < n; ++i)
        if (CFODrawShape* pPort = pOwner->PortFromNumber(i))
            ports.push_back(pPort);
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape)) {
        const int nChildren = pComposite->GetChildCount();
        for (int i = 0; i < nChildren; ++i)
            FOGatherPorts(pComposite->GetChildAt(i), ports);
    }
}

namespace {

void GatherContainerPorts(FOPContainer* pShapes, std::vector<CFODrawShape*>& ports)
{
    const ULONG n = pShapes->GetCount();
    for (ULONG i = 0; i < n; ++i)
        FOGatherPorts(static_cast<CFODrawShape*>(pShapes->GetObject(i)), ports);
}

int PropIntOr(CFODrawShape* pShape, int nPropId, int nDefault)
{
    int n = nDefault;
    // The default is returned explicitly on failure, so it does not matter whether GetPropInt
    // wrote to n before failing.
    return pShape->GetPropInt(n, nPropId) ? n : nDefault;
}

// Depth first: the shape, then a composite's children; ports numbered within each owner.
void NumberDeep(CFODrawShape* pShape, int& n, std::unordered_set<CFODrawShape*>& numbered)
{
    pShape->SetObjectNumber(n++);
    numbered.insert(pShape);
    if (auto* pOwner = dynamic_cast<CFODrawPortsShape*>(pShape))
        pOwner->NumberPorts();
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape)) {
        const int nChildren = pComposite->GetChildCount();
        for (int i = 0; i < nChildren; ++i)
            if (CFODrawShape* pChild = pComposite->GetChildAt(i))
                NumberDeep(pChild, n, numbered);
    }
}

// The shape that holds the port.
CFODrawShape* PortOwnerOf(CFODrawShape* pPort)
{
    FOPortOps* pOps = FOAsPort(pPort);
    CFODrawShape* pOwner = pOps ? pOps->GetOwner() : nullptr;
    // A port without a recorded owner falls back to its parent shape, which may be null; callers
    // must test the result.
    return pOwner ? pOwner : pPort->GetParentShape();
}


// Every link of the flat list re-attached by its stored numbers.
void ReattachFlat(const FOPContainer& flat, BOOL bReroute)
{
    const ULONG n = flat.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* pShape = static_cast<CFODrawShape*>(flat.GetObject(i));
        FOLinkOps* pLink = FOAsLink(pShape);
        if (!pLink)
            continue;
        // The ends start at -1, so an end that the link does not fill in finds no port and is left
        // as it was.
        int nStartOwner = -1, nEndOwner = -1, nStartPort = -1, nEndPort = -1;
        pLink->GetEndNumbers(nStartOwner, nEndOwner, nStartPort, nEndPort);
        FOAttachLinkEnd(pShape, pLink, FOPortByNumbers(flat, nStartOwner, nStartPort), TRUE);
        FOAttachLinkEnd(pShape, pLink, FOPortByNumbers(flat, nEndOwner, nEndPort), FALSE);
        // Rerouting waits until both ends are attached, because the route depends on the two of
        // them.
        if (bReroute) {
            pLink->RecalcRoute();
            pShape->UpdateBounds();
        }
    }
}

void BuildFlat(FOPContainer* pShapes, FOPContainer& flat)
{
    const ULONG n = pShapes->GetCount();
    for (ULONG i = 0; i < n; ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
            pShape->AddToList(&flat);
}

// The point inside the shape's rectangle grown by its line width plus 1.
bool NearShape(CFODrawShape* pShape, const CPoint& pt, bool bEdges)
{
    CRect rc = pShape->GetBoundRect();
    // A rectangle with swapped sides would fail the comparisons below, so it is normalized before
    // it grows.
    rc.NormalizeRect();
    const int d = PropIntOr(pShape, P_ID_LINE_WIDTH, 1) + 1;
    rc.InflateRect(d, d);
    if (bEdges)
        return pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom;
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// The owner of a new port inside a composite: a composite without children at once, else the
// first child that takes it, else the composite itself when the point is near it.
CFODrawShape* CompositeOwnerAt(CFOCompositeShape* pComposite, const CPoint& pt)
{
    const int n = pComposite->GetChildCount();
    if (n == 0)
        return pComposite;
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pChild = pComposite->GetChildAt(i);
        if (auto* pInner = dynamic_cast<CFOCompositeShape*>(pChild)) {
            // An inner composite that finds no owner does not end the search; the next child is
            // tried.
            if (CFODrawShape* pOwner = CompositeOwnerAt(pInner, pt))
                return pOwner;
        } else if (pChild && dynamic_cast<CFODrawPortsShape*>(pChild) && NearShape(pChild, pt, true)) {
            return pChild;
        }
    }
    return NearShape(pComposite, pt, true) ? pComposite : nullptr;
}

}  // namespace

CFODrawShape* FOPortByNumbers(const FOPContainer& flat, int nOwner, int nPort)
{
    // The owner number is an index into the flat list. Negative numbers stand for a free end and
    // are rejected before the cast to unsigned; numbers past the end also give null, as does a
    // shape that holds no ports.
    if (nOwner < 0 || static_cast<ULONG>(nOwner) >= flat.GetCount())
        return nullptr;
    auto* pOwner = dynamic_cast<CFODrawPortsShape*>(static_cast<CFODrawShape*>(flat.GetObject(nOwner)));
    return pOwner ? pOwner->PortFromNumber(nPort) : nullptr;
}

// Sets one end of the link and enters the link in the port's own list. A null pPort or a shape
// that is no port leaves the link end unchanged rather than clearing it. The HasLink test keeps a
// link from being listed twice, for instance when both its ends sit on the same port.
void FOAttachLinkEnd(CFODrawShape* pLinkShape, FOLinkOps* pLink, CFODrawShape* pPort, BOOL bStart)
{
    FOPortOps* pOps = FOAsPort(pPort);
    if (!pOps)
        return;
    if (bStart)
        pLink->SetStartPort(pPort);
    else
        pLink->SetEndPort(pPort);
    // A port that the link refused does not list it.
    if ((bStart ? pLink->GetStartPort() : pLink->GetEndPort()) == pPort && !pOps->HasLink(pLinkShape))
        pOps->AddLink(pLinkShape);
}

// Creates a port at the point and gives it to the shape found there, or adds it to the page as a
// shape of its own. The return value is the owner, not the port, so null comes back both for a
// free port and when no port could be created. nType only feeds the caption; the shape type
// created is fixed.
CFODrawShape* CFODataModel::AddPortShape(int nType, int x, int y)
{
    const CPoint pt(x, y);
    CFODrawShape* pOwner = nullptr;
    // Runs from the last shape to the first, so the highest index wins where shapes overlap. With
    // m_nPortOption at 0 the loop does not run and the port stays free.
    for (int i = GetShapeCount() - 1; i >= 0 && !pOwner && m_nPortOption; --i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (!pShape || !pShape->IsVisible())
            continue;
        if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape))
            pOwner = CompositeOwnerAt(pComposite, pt);
        else if (dynamic_cast<CFODrawPortsShape*>(pShape) && NearShape(pShape, pt, false))
            pOwner = pShape;
    }

    CFODrawShape* pPort = FONewShapeOfType(90);
    FOPortOps* pOps = FOAsPort(pPort);
    if (!pOps) {
        // No port class has been registered.
        delete pPort;
        return nullptr;
    }
    // This reference keeps the port alive through the calls below, even if the action is refused
    // and deleted; the Release near the end gives it back.
    pPort->AddRef();
    pOps->Init(x, y, nullptr);
    pOps->SetPortRatio(0.2, 0.8);
    pPort->UpdateBounds();
    pPort->SetCaption(MakeUniqueStemName(nType));
    InitNewShape(pPort);

    if (!pOwner) {
        AddShapeWithUndo(pPort);
    } else {
        pPort->SetModel(this);
        pPort->SetView(GetFirstObserver());
        auto* pAction = new CFOAddPortAction(this, pPort);
        pAction->SetPortOwner(pOwner);
        // An action that DoAction refuses still belongs to this method and has to be deleted here.
        if (!m_history.DoAction(pAction))
            delete pAction;
    }
    pPort->Release();
    SetModifiedFlag(TRUE);
    return pOwner;
}

// Accepts every pair, null ports included. CreateLinkShapeByType asks it first and makes no link
// on 0.
int CFODataModel::CanLinkPorts(CFODrawShape*, CFODrawShape*) { return 1; }

// Builds a link, names it and adds it through an undoable action. Unsuitable ports do not stop the
// creation: that end is simply passed on as null. It returns 0 when the pair is refused, the type
// is not a link type, no link object can be made or memory runs out. nArrowMode 1 asks for an end
// arrow, 2 for arrows at both ends, and other values for none.
int CFODataModel::CreateLinkShapeByType(int nType, const FOPPointList& points, CFODrawShape* pStartPort,
                                        CFODrawShape* pEndPort, int nArrowMode)
{
    if (!CanLinkPorts(pStartPort, pEndPort))
        return 0;
    FOPortOps* pStart = FOAsPort(pStartPort);
    FOPortOps* pEnd = FOAsPort(pEndPort);
    if (!pStart)
        pStartPort = nullptr;
    if (!pEnd)
        pEndPort = nullptr;
    // A second link between the same two ports keeps a free end.
    if (pStart && pEnd && pStart->IsLinkedTo(pEndPort)) {
        // pEnd is cleared together with the pointer so that the end port checks below are skipped.
        pEndPort = nullptr;
        pEnd = nullptr;
    }
    // A connect type of 1 bars a port from being a start and 2 bars it from being an end; a port
    // without the property counts as 0 and may be either.
    if (pStart && (!pStart->CanAcceptLink() || PropIntOr(pStartPort, P_ID_PORT_CONNECT_TYPE, 0) == 1))
        pStartPort = nullptr;
    if (pEnd && (!pEnd->CanAcceptLink() || PropIntOr(pEndPort, P_ID_PORT_CONNECT_TYPE, 0) == 2))
        pEndPort = nullptr;
    if (!FOIsLinkType(nType))
        return 0;

    CFODrawShape* pShape = nullptr;
    CFOAddLinkAction* pAction = nullptr;
    try {
        pShape = FONewShapeOfType(nType);
        FOLinkOps* pLink = FOAsLink(pShape);
        if (!pLink) {
            // Until the link family has registered its class there is no link to make.
            delete pShape;
            return 0;
        }
        pShape->AddRef();
        pLink->SetPointArrayAndPorts(points, pStartPort, pEndPort);
        pShape->UpdateBounds();
        const CString strName = MakeUniqueShapeName(nType);
        pShape->SetCaption(CString());
        if (CFOBaseProperties* pNameProps = pShape->GetNameProperties()) {
            // The name is written to a clone that then replaces the shape's property object, so
            // the object obtained from GetNameProperties is not modified.
            CFOBaseProperties* pCopy = pNameProps->Clone();
            FOPPropertyValue value;
            value.SetString(strName);
            pCopy->SetPropValue(P_ID_NAME, value);
            pShape->SetProperty(pCopy);
        }
        if (FOLinkTakesArrows(nType) && (nArrowMode == 1 || nArrowMode == 2)) {
            FOPPropertyValue arrow;
            arrow.SetInt(3);
            // The link's arrow type follows only if the shape accepted the property, which keeps
            // the two in agreement.
            if (pShape->SetPropValue(P_ID_ENDARROW, arrow))
                pLink->SetEndArrowType(3);
            if (nArrowMode == 2 && pShape->SetPropValue(P_ID_STARTARROW, arrow))
                pLink->SetStartArrowType(3);
        }
        InitNewShape(pShape);
        pAction = new CFOAddLinkAction(this, pShape);
    } catch (const std::bad_alloc&) {
        // A shape that already got its AddRef must go through Release. One whose count is still 0
        // is deleted directly, and if creation itself threw, pShape is null and delete does
        // nothing.
        if (pShape && pShape->GetRefCount() > 0)
            pShape->Release();
        else
            delete pShape;
        return 0;
    }
    pAction->SetLinkEnd(pEndPort);
    pAction->SetLinkStart(pStartPort);
    if (!m_history.DoAction(pAction))
        delete pAction;
    SetModifiedFlag(TRUE);
    // Gives up this method's own reference; it must come after DoAction, since until then nothing
    // else is sure to hold the shape.
    pShape->Release();
    return 1;
}

// Links two existing ports by a two-point line without arrows. Both shapes must be ports, because
// the points are taken from them; otherwise nothing is created.
void CFODataModel::SetShapePoints(int nType, CFODrawShape* pStartPort, CFODrawShape* pEndPort)
{
    FOPortOps* pStart = FOAsPort(pStartPort);
    FOPortOps* pEnd = FOAsPort(pEndPort);
    if (!pStart || !pEnd)
        return;
    FOPPointList points;
    points.Add(pStart->GetPortPoint());
    points.Add(pEnd->GetPortPoint());
    CreateLinkShapeByType(nType, points, pStartPort, pEndPort, 0);
}

// Works in two passes: a coarse one collects visible shapes near the point, then their ports are
// measured one by one. Null means that no port lies within the tolerance.
CFODrawShape* CFODataModel::FindNearestPort(int x, int y, int nTolerance)
{
    const int w = m_nHitWidth;
    FOPContainer nearShapes(1024, 16, 16);
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (!pShape || !pShape->IsVisible())
            continue;
        // The coarse reach is wider than nTolerance by the hit width plus 2, so that shapes
        // slightly off the point still offer their ports.
        pShape->CollectIfRectNear(&nearShapes, CPoint(x, y), w + nTolerance + 2);
    }
    std::vector<CFODrawShape*> ports;
    GatherContainerPorts(&nearShapes, ports);
    // The near list holds a reference on each shape; the page keeps them alive meanwhile.
    nearShapes.ReleaseAll<CFODrawShape>();
    CFODrawShape* pBest = nullptr;
    int nBest = 0;
    for (CFODrawShape* pPort : ports) {
        FOPortOps* pOps = FOAsPort(pPort);
        if (!pOps)
            continue;
        const CPoint pt = pOps->GetPortPoint();
        // The tolerance is a square, not a circle: with nTolerance 5 a port offset by (5, 5) still
        // passes, although its distance is about 7.
        if (pt.x < x - nTolerance || pt.x > x + nTolerance || pt.y < y - nTolerance || pt.y > y + nTolerance)
            continue;
        const int nDist = FORound(std::hypot(static_cast<double>(pt.x - x), static_cast<double>(pt.y - y)));
        // Distances are compared after rounding, and a tie goes to the later port. Offsets (3, 4)
        // and (2, 5) both give 5, so whichever of the two was gathered last is returned.
        if (!pBest || nDist <= nBest) {
            pBest = pPort;
            nBest = nDist;
        }
    }
    return pBest;
}

// Compares names without regard to case and returns the first match. Only entries that are ports
// themselves count; ports held by listed shapes are not searched.
CFODrawShape* CFODataModel::FindPortByName(CFOCompList* pList, const CString& strName)
{
    if (!pList)
        return nullptr;
    CString strWanted = strName;
    strWanted.MakeLower();
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;) {
        CFODrawShape* pShape = pList->GetNext(pos);
        if (!FOAsPort(pShape))
            continue;
        CString strPortName = pShape->GetShapeName();
        strPortName.MakeLower();
        if (strPortName == strWanted) {
            // More than a lookup: the port found also has its track points reset and its bounds
            // updated.
            pShape->ResetTrackPoints();
            pShape->UpdateBounds();
            return pShape;
        }
    }
    return nullptr;
}

// Needs an exact hit, with no tolerance, and unlike FindNearestPort it also considers ports of
// invisible shapes. Where several ports share the point, the first one gathered is returned.
CFODrawShape* CFODataModel::FindPortAtPoint(const CPoint& point)
{
    std::vector<CFODrawShape*> ports;
    GatherContainerPorts(&m_shapes, ports);
    for (CFODrawShape* pPort : ports)
        if (FOPortOps* pOps = FOAsPort(pPort); pOps && pOps->GetPortPoint() == point)
            return pPort;
    return nullptr;
}

void CFODataModel::CollectPorts(CFOCompList* pOut, CFOCompList* pShapes)
{
    if (!pOut || !pShapes)
        return;
    // All ports are gathered before the first is appended, so the walk does not run into its own
    // additions if pOut and pShapes are the same list.
    std::vector<CFODrawShape*> ports;
    for (CFOCompList::POSITION pos = pShapes->GetHeadPosition(); pos;)
        FOGatherPorts(pShapes->GetNext(pos), ports);
    for (CFODrawShape* pPort : ports)
        pOut->AddTail(pPort);
}

// Rebuilds the port's link list from the keys stored in the links. Only links directly on the page
// are examined, not those inside composites. The result is the page's shape count, not the number
// of links attached.
int CFODataModel::ReconnectPortByKey(CFODrawShape* pPort)
{
    FOPortOps* pOps = FOAsPort(pPort);
    if (!pOps)
        return GetShapeCount();
    pOps->RemoveAllLinks();
    const CString strKey = pPort->GetShapeName();
    const int n = GetShapeCount();
    // A port without a key (it has no name object) matches no link: links keep empty keys
    // until a port gives them one.
    for (int i = 0; i < n && !strKey.IsEmpty(); ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        FOLinkOps* pLink = FOAsLink(pShape);
        if (!pLink)
            continue;
        BOOL bAttached = FALSE;
        if (pLink->GetStartPortKey() == strKey) {
            pLink->SetStartPort(pPort);
            // The link may refuse the port, so it is asked again before the port lists it.
            bAttached = pLink->GetStartPort() == pPort;
        }
        if (pLink->GetEndPortKey() == strKey) {
            pLink->SetEndPort(pPort);
            bAttached = bAttached || pLink->GetEndPort() == pPort;
        }
        if (bAttached && !pOps->HasLink(pShape))
            pOps->AddLink(pShape);
    }
    return n;
}

// Runs in a fixed order: number all shapes, mark owners outside the list, then let the links store
// their ends. A link may point to a shape further down the list, so no end can be stored before
// the numbering is complete. A null pbWithPool means that the property pool is left alone.
void CFODataModel::NumberForSave(FOPContainer* pShapes, const int* pbWithPool)
{
    if (!pShapes)
        return;
    const BOOL bWithPool = pbWithPool && *pbWithPool;
    // The pool is emptied once, ahead of the loop; clearing it later would drop what
    // PreparePropertyRefs had set up for earlier shapes.
    if (bWithPool)
        FOGetPropertyPool().Clear();
    std::vector<FOLinkOps*> links;
    std::unordered_set<CFODrawShape*> numbered;
    int n = 0;
    const ULONG nCount = pShapes->GetCount();
    for (ULONG i = 0; i < nCount; ++i) {
        auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i));
        if (!pShape)
            continue;
        if (bWithPool)
            pShape->PreparePropertyRefs();
        NumberDeep(pShape, n, numbered);
        if (FOLinkOps* pLink = FOAsLink(pShape)) {
            links.push_back(pLink);
        } else if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape)) {
            // Links grouped inside composites keep their end numbers too.
            FOPContainer held(1024, 16, 16);
            pPorts->GetChildLinks(&held);
            for (ULONG k = 0; k < held.GetCount(); ++k)
                if (FOLinkOps* pHeld = FOAsLink(static_cast<CFODrawShape*>(held.GetObject(k))))
                    links.push_back(pHeld);
        }
    }
    // A shape at a link's end that is not stored with the link loses the number an earlier
    // numbering gave it, so that the stored end stays free instead of naming another shape of
    // this list. Numbers are given anew before every save.
    for (FOLinkOps* pLink : links)
        for (CFODrawShape* pPort : {pLink->GetStartPort(), pLink->GetEndPort()})
            if (CFODrawShape* pOwner = pPort ? PortOwnerOf(pPort) : nullptr)
                if (!numbered.count(pOwner))
                    pOwner->CFODrawShape::SetObjectNumber(-1);
    for (FOLinkOps* pLink : links)
        pLink->StoreEndNumbers();
}

// Restores the links of the whole page without rerouting them. The stored numbers must stem from a
// numbering of this same list in the same order. Returns the length of the flat list, nested
// shapes included, not the number of links.
int CFODataModel::ReattachLinksByNumbers()
{
    if (m_shapes.IsEmpty())
        return 0;
    FOPContainer flat(1024, 64, 64);
    BuildFlat(&m_shapes, flat);
    ReattachFlat(flat, FALSE);
    return static_cast<int>(flat.GetCount());
}

// Numbers are taken as indexes into this container alone, not into the page. Unlike
// ReattachLinksByNumbers, it recalculates each link's route and bounds.
void CFODataModel::ReattachLinksInContainer(FOPContainer* pShapes)
{
    if (!pShapes || pShapes->IsEmpty())
        return;
    FOPContainer flat(1024, 64, 64);
    BuildFlat(pShapes, flat);
    ReattachFlat(flat, TRUE);
}

// Reaches the ports of nested shapes too, and then raises the rebuild request flag.
void CFODataModel::ShowPorts(BOOL bShow)
{
    std::vector<CFODrawShape*> ports;
    GatherContainerPorts(&m_shapes, ports);
    for (CFODrawShape* pPort : ports)
        pPort->SetVisible(&bShow);
    m_bRebuildRequest = 1;
}

void CFODataModel::OffsetShapes(FOPContainer* pShapes, const SIZE& offset) { FOOffsetShapesFreely(pShapes, offset); }

// Shapes, master band and canvas rectangle all move by the same offset, so their positions
// relative to each other stay as they were.
void CFODataModel::OffsetAll(const SIZE& offset)
{
    OffsetShapes(&m_shapes, offset);
    if (m_pMasterBand)
        OffsetShapes(m_pMasterBand->GetShapes(), offset);
    m_rcCanvas.OffsetRect(offset.cx, offset.cy);
}
