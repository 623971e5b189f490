/*
 * Attaches and removes ports and links and moves link ends from one port to another, each with its
 * undo and redo. A connection is stored on both sides, as the link's port for that end and as an
 * entry in the port's list of links, so every change here updates both through the link services.
 * Ports and links without an owner or composite live on the page itself. CFOAddLinkAction may pick
 * a composite during Execute and keeps it in a member, so its undo has to be made after Execute.
 */
#include "action/folinkaction.h"

#include "action/foactionpageops.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"

// The second argument must stay the direct base class, because IsKindOf climbs the class chain
// through it.
IMPLEMENT_DYNAMIC(CFOAddPortAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFORemovePortAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOAddLinkAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFORemoveLinkAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOBreakLinkAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOSizePortAction, CFOShapeAction)

namespace {

// Port connect types: what a port refuses.
constexpr int kPortInOnly = 1;
// A port of this type lets links leave but not arrive, so it refuses the end of a link;
// kPortInOnly refuses the start.
constexpr int kPortOutOnly = 2;

int ConnectTypeOf(CFODrawShape* pPort)
{
    // Starts at 0, which matches neither restricted type, so such a port refuses neither end on
    // account of its type.
    int nType = 0;
    pPort->GetPropInt(nType, P_ID_PORT_CONNECT_TYPE);
    return nType;
}

// Attaches one end of the link to the port when the port takes it.
void AttachEnd(FOLinkActionServices& links, CFODrawShape* pLink, CFODrawShape* pPort, BOOL bStart)
{
    // The refused type depends on the end: type 1 turns away a start and type 2 an end. A port of
    // type 1 can thus receive a link but not send one. On refusal neither side is changed, and
    // that end of the link stays as it was.
    if (ConnectTypeOf(pPort) == (bStart ? kPortInOnly : kPortOutOnly) || !links.CanAcceptLink(pPort))
        return;
    // Both calls belong together. With only one of them, the link and the port would disagree
    // about whether they are connected.
    links.SetLinkPort(pLink, bStart, pPort);
    links.AddLinkToPort(pPort, pLink);
}

void DetachEnd(FOLinkActionServices& links, CFODrawShape* pLink, CFODrawShape* pPort, BOOL bStart)
{
    // Without a port there is no list to clean up, but the link's own end is still cleared.
    if (pPort)
        links.RemoveLinkFromPort(pPort, pLink);
    links.SetLinkPort(pLink, bStart, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Ports

int CFOAddPortAction::GetActionType() const
{
    return FO_ACTION_ADD_PORT;
}

// Without an owner the port is added to the page as an ordinary shape. With one, the owner must be
// a shape that can carry ports.
BOOL CFOAddPortAction::Execute()
{
    if (!m_pShape)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    if (!m_pOwner)
        return m_pModel && m_pModel->AddShape(m_pShape);
    auto* pOwner = dynamic_cast<CFODrawPortsShape*>(m_pOwner);
    // A shape cannot be its own port.
    if (!pOwner || m_pShape == pOwner)
        return FALSE;
    // Refuses a port the owner already has, so that it is not entered twice and a single removal
    // takes it out.
    for (int i = 0; i < pOwner->GetPortCount(); ++i)
        if (pOwner->PortFromNumber(i) == m_pShape)
            return FALSE;
    pOwner->AddPort(m_pShape);
    // The bounds are brought up to date only after the port has joined its owner.
    pOwner->UpdateBounds();
    return TRUE;
}

CFOBaseAction* CFOAddPortAction::MakeUndoAction()
{
    auto* pUndo = new CFORemovePortAction(m_pModel, m_pShape);
    pUndo->SetPortOwner(m_pOwner);
    return pUndo;
}

CFOBaseAction* CFOAddPortAction::MakeRedoAction()
{
    auto* pRedo = new CFOAddPortAction(m_pModel, m_pShape);
    pRedo->SetPortOwner(m_pOwner);
    return pRedo;
}

void CFOAddPortAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_ADD_SHAPE);
}

int CFORemovePortAction::GetActionType() const
{
    return FO_ACTION_REMOVE_PORT;
}

BOOL CFORemovePortAction::Execute()
{
    if (!m_pShape)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    if (!m_pOwner)
        return m_pModel && m_pModel->RemoveShape(m_pShape) != 0;
    FOLinkActionServices* pLinks = FOGetLinkActionServices();
    // Taking a port from an owner needs the link services; without them the call fails. The page
    // case above works without them.
    return pLinks && pLinks->RemovePort(m_pOwner, m_pShape);
}

CFOBaseAction* CFORemovePortAction::MakeUndoAction()
{
    auto* pUndo = new CFOAddPortAction(m_pModel, m_pShape);
    pUndo->SetPortOwner(m_pOwner);
    return pUndo;
}

CFOBaseAction* CFORemovePortAction::MakeRedoAction()
{
    auto* pRedo = new CFORemovePortAction(m_pModel, m_pShape);
    pRedo->SetPortOwner(m_pOwner);
    return pRedo;
}

void CFORemovePortAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_REMOVE_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// Links

int CFOAddLinkAction::GetActionType() const
{
    return FO_ACTION_ADD_LINK;
}

// Connects the ends first, then settles where the link belongs, computes its route and finally
// adds it. Without link services the ports are ignored and the link goes to the composite already
// set, or else to the page.
BOOL CFOAddLinkAction::Execute()
{
    if (!m_pShape)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    if (FOLinkActionServices* pLinks = FOGetLinkActionServices()) {
        if (m_pStartPort)
            AttachEnd(*pLinks, m_pShape, m_pStartPort, TRUE);
        if (m_pEndPort)
            AttachEnd(*pLinks, m_pShape, m_pEndPort, FALSE);

        // A link between two shapes of one composite goes into that composite.
        CFODrawShape* pStartOwner = m_pStartPort ? pLinks->GetPortOwner(m_pStartPort) : nullptr;
        CFODrawShape* pEndOwner = m_pEndPort ? pLinks->GetPortOwner(m_pEndPort) : nullptr;
        // A composite set from outside, or kept from an earlier run, is never replaced. The search
        // also needs both ports and their owners, so a link with a free end stays on the page
        // unless a composite was given.
        if (!m_pComposite && pStartOwner && pEndOwner) {
            CFODrawShape* pParent = pEndOwner->GetParentShape();
            // This fallback only counts for the sub-graph case. For other composites the two
            // parents must be equal, which they are not when just one owner has a parent.
            if (!pParent)
                pParent = pStartOwner->GetParentShape();
            auto* pComposite = dynamic_cast<CFOCompositeShape*>(pParent);
            if (pComposite && FOIsKindOfClassName(pComposite, "CFOPSubGraphShape")) {
                FOActionPageOps& ops = FOGetActionPageOps();
                // A sub-graph takes the link when neither owner stands directly on the page; the
                // owners need not have the same parent. If one of them is a page shape, the link
                // stays on the page too.
                if (ops.IndexOfShape(m_pModel, pStartOwner) < 0 && ops.IndexOfShape(m_pModel, pEndOwner) < 0)
                    m_pComposite = pComposite;
            } else if (pComposite && pStartOwner->GetParentShape() == pEndOwner->GetParentShape()) {
                m_pComposite = pComposite;
            }
        }
        // Comes after both ends are attached, so that the route can be worked out from the final
        // connections.
        pLinks->RecalcRoute(m_pShape);
    }
    if (m_pComposite) {
        m_pComposite->AddChild(m_pShape);
        return TRUE;
    }
    return m_pModel && m_pModel->AddShape(m_pShape);
}

// Make this after Execute. If Execute chose a composite, an undo built earlier would look for the
// link on the page, not find it there and return FALSE.
CFOBaseAction* CFOAddLinkAction::MakeUndoAction()
{
    auto* pUndo = new CFORemoveLinkAction(m_pModel, m_pShape);
    pUndo->SetLinkStart(m_pStartPort);
    pUndo->SetLinkEnd(m_pEndPort);
    pUndo->SetComposite(m_pComposite);
    return pUndo;
}

CFOBaseAction* CFOAddLinkAction::MakeRedoAction()
{
    auto* pRedo = new CFOAddLinkAction(m_pModel, m_pShape);
    pRedo->SetLinkStart(m_pStartPort);
    pRedo->SetLinkEnd(m_pEndPort);
    pRedo->SetComposite(m_pComposite);
    return pRedo;
}

void CFOAddLinkAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_ADD_LINK);
}

int CFORemoveLinkAction::GetActionType() const
{
    return FO_ACTION_REMOVE_LINK;
}

BOOL CFORemoveLinkAction::Execute()
{
    if (!m_pShape)
        return FALSE;
    // Presence is checked before the ends are detached. Otherwise a failed removal would leave a
    // link in place that had lost its ports.
    const BOOL bPresent = m_pComposite ? FOFindChildIndex(m_pComposite, m_pShape) >= 0
                                       : FOGetActionPageOps().IndexOfShape(m_pModel, m_pShape) >= 0;
    if (!bPresent)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    if (FOLinkActionServices* pLinks = FOGetLinkActionServices()) {
        // Only ends with a known port are detached; an end for which no port was given keeps its
        // state.
        if (m_pStartPort)
            DetachEnd(*pLinks, m_pShape, m_pStartPort, TRUE);
        if (m_pEndPort)
            DetachEnd(*pLinks, m_pShape, m_pEndPort, FALSE);
    }
    if (m_pComposite) {
        m_pComposite->RemoveChild(m_pShape);
        return TRUE;
    }
    return m_pModel->RemoveShape(m_pShape) != 0;
}

CFOBaseAction* CFORemoveLinkAction::MakeUndoAction()
{
    auto* pUndo = new CFOAddLinkAction(m_pModel, m_pShape);
    pUndo->SetLinkStart(m_pStartPort);
    pUndo->SetLinkEnd(m_pEndPort);
    pUndo->SetComposite(m_pComposite);
    return pUndo;
}

CFOBaseAction* CFORemoveLinkAction::MakeRedoAction()
{
    auto* pRedo = new CFORemoveLinkAction(m_pModel, m_pShape);
    pRedo->SetLinkStart(m_pStartPort);
    pRedo->SetLinkEnd(m_pEndPort);
    pRedo->SetComposite(m_pComposite);
    return pRedo;
}

void CFORemoveLinkAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_REMOVE_LINK);
}

// ---------------------------------------------------------------------------------------------
// Moving link ends

int CFOBreakLinkAction::GetActionType() const
{
    return FO_ACTION_BREAK_LINK;
}

// Moves one end of the link from the old port to the new one. Either port may be null: no old port
// means the end was free, no new port leaves it free.
BOOL CFOBreakLinkAction::Execute()
{
    FOLinkActionServices* pLinks = FOGetLinkActionServices();
    if (!m_pShape || !pLinks)
        return FALSE;
    DetachEnd(*pLinks, m_pShape, m_pOldPort, m_bStart);
    if (m_pNewPort) {
        // The new port is set directly, without the type and acceptance tests of AttachEnd.
        // Whoever sets the port has to have made that choice already.
        pLinks->SetLinkPort(m_pShape, m_bStart, m_pNewPort);
        pLinks->AddLinkToPort(m_pNewPort, m_pShape);
        m_pNewPort->ResetTrackPoints();
        m_pNewPort->UpdateBounds();
    }
    m_pShape->ResetTrackPoints();
    SetUpdateRect(GetUpdateRect());
    return TRUE;
}

CFOBaseAction* CFOBreakLinkAction::MakeUndoAction()
{
    auto* pUndo = new CFOBreakLinkAction(m_pModel, m_pShape, m_bStart);
    // Swapping the ports turns the same class into its own undo: a move from P to Q is undone by a
    // move from Q to P on the same end.
    pUndo->SetOldPort(m_pNewPort);
    pUndo->SetNewPort(m_pOldPort);
    return pUndo;
}

CFOBaseAction* CFOBreakLinkAction::MakeRedoAction()
{
    auto* pRedo = new CFOBreakLinkAction(m_pModel, m_pShape, m_bStart);
    pRedo->SetOldPort(m_pOldPort);
    pRedo->SetNewPort(m_pNewPort);
    return pRedo;
}

void CFOBreakLinkAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_PORT_POSITION);
}

int CFOSizePortAction::GetActionType() const
{
    return FO_ACTION_SIZE_PORT;
}

BOOL CFOSizePortAction::Execute()
{
    if (!m_pShape)
        return FALSE;
    // Noted for MakeUndoAction, which falls back to m_nIndex while this is still negative.
    m_nLastIndex = m_nIndex;
    SetUpdateRect(GetUpdateRect());
    FOLinkActionServices* pLinks = FOGetLinkActionServices();
    // Index 0 is the start and every other index is treated as the end. For a link with four
    // vertices, index 3 therefore works on the end port.
    const BOOL bStart = m_nIndex == 0;
    if (pLinks) {
        DetachEnd(*pLinks, m_pShape, m_pOldPort, bStart);
        if (m_pNewPort) {
            pLinks->SetLinkPort(m_pShape, bStart, m_pNewPort);
            pLinks->AddLinkToPort(m_pNewPort, m_pShape);
        }
    }
    // The vertex is moved after the ports are switched, the route follows from both, and the
    // bounds come last because they must enclose the final route. The returned value tells only
    // whether the vertex moved.
    const BOOL bMoved = FOGetActionPageOps().MoveShapeVertex(m_pModel, m_pShape, m_nIndex, m_dx, m_dy);
    if (pLinks)
        pLinks->RecalcRoute(m_pShape);
    m_pShape->UpdateBounds();
    return bMoved;
}

CFOBaseAction* CFOSizePortAction::MakeUndoAction()
{
    // Reverses the offset as well as the ports: a move by (5, -2) is undone by (-5, 2) at the same
    // vertex.
    auto* pUndo = new CFOSizePortAction(m_pModel, m_pShape, m_nLastIndex >= 0 ? m_nLastIndex : m_nIndex, -m_dx, -m_dy);
    pUndo->SetOldPort(m_pNewPort);
    pUndo->SetNewPort(m_pOldPort);
    return pUndo;
}

CFOBaseAction* CFOSizePortAction::MakeRedoAction()
{
    auto* pRedo = new CFOSizePortAction(m_pModel, m_pShape, m_nIndex, m_dx, m_dy);
    pRedo->SetOldPort(m_pOldPort);
    pRedo->SetNewPort(m_pNewPort);
    return pRedo;
}

void CFOSizePortAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_PORT_POSITION);
}
