#include "page/fopageaddaction.h"

#include "action/foactiontypes.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "shape/fodrawportsshape.h"

#include <vector>

namespace {

void Hold(CFODrawShape*& pSlot, CFODrawShape* pShape)
{
    if (pShape)
        pShape->AddRef();
    if (pSlot)
        pSlot->Release();
    pSlot = pShape;
}

}  // namespace

CFOPageAddAction::CFOPageAddAction(CFODataModel* pModel, CFODrawShape* pShape, BOOL bAdd, int nIndex)
    : CFOAction(pModel), m_pShape(pShape), m_bAdd(bAdd), m_nIndex(nIndex)
{
    if (m_pShape)
        m_pShape->AddRef();
}

CFOPageAddAction::~CFOPageAddAction()
{
    if (m_pShape)
        m_pShape->Release();
}

int CFOPageAddAction::GetActionType() const { return m_bAdd ? FO_ACTION_ADD_COMP : FO_ACTION_REMOVE_COMP; }

BOOL CFOPageAddAction::Execute()
{
    if (!m_pModel || !m_pShape)
        return FALSE;
    if (m_bAdd) {
        if (m_pModel->ContainsShape(m_pShape))
            return FALSE;
        return m_nIndex < 0 ? m_pModel->AddShape(m_pShape) : m_pModel->InsertShape(m_pShape, m_nIndex);
    }
    m_nIndex = m_pModel->IndexOfShape(m_pShape);
    if (m_nIndex < 0)
        return FALSE;
    return m_pModel->RemoveShape(m_pShape) == 1;
}

CFOBaseAction* CFOPageAddAction::MakeUndoAction() { return new CFOPageAddAction(m_pModel, m_pShape, !m_bAdd, m_nIndex); }

CFOBaseAction* CFOPageAddAction::MakeRedoAction() { return new CFOPageAddAction(m_pModel, m_pShape, m_bAdd, m_nIndex); }

void CFOPageAddAction::GetActionName(CString& strName) const
{
    strName = m_bAdd ? CString(u"Add Shape") : CString(u"Delete Shape");
}

CRect CFOPageAddAction::GetUpdateRect() const { return m_pShape ? m_pShape->GetBoundRect() : CRect(); }

// --- links

CFOPageAddLinkAction::CFOPageAddLinkAction(CFODataModel* pModel, CFODrawShape* pLink, BOOL bAdd, int nIndex)
    : CFOPageAddAction(pModel, pLink, bAdd, nIndex)
{
}

CFOPageAddLinkAction::~CFOPageAddLinkAction()
{
    Hold(m_pStartPort, nullptr);
    Hold(m_pEndPort, nullptr);
}

void CFOPageAddLinkAction::SetStartPort(CFODrawShape* pPort) { Hold(m_pStartPort, pPort); }

void CFOPageAddLinkAction::SetEndPort(CFODrawShape* pPort) { Hold(m_pEndPort, pPort); }

int CFOPageAddLinkAction::GetActionType() const { return m_bAdd ? FO_ACTION_ADD_LINK : FO_ACTION_REMOVE_LINK; }

BOOL CFOPageAddLinkAction::Execute()
{
    FOLinkOps* pLink = FOAsLink(m_pShape);
    if (!pLink)
        return FALSE;
    if (m_bAdd) {
        if (!CFOPageAddAction::Execute())
            return FALSE;
        FOPortOps* pStart = FOAsPort(m_pStartPort);
        FOPortOps* pEnd = FOAsPort(m_pEndPort);
        if (pStart && pStart->CanAcceptLink()) {
            pLink->SetStartPort(m_pStartPort);
            if (!pStart->HasLink(m_pShape))
                pStart->AddLink(m_pShape);
        }
        if (pEnd && pEnd->CanAcceptLink()) {
            pLink->SetEndPort(m_pEndPort);
            if (!pEnd->HasLink(m_pShape))
                pEnd->AddLink(m_pShape);
        }
        pLink->RecalcRoute();
        m_pShape->UpdateBounds();
        return TRUE;
    }
    // Taken off: the ends let go of their ports, which the undo step gives back.
    Hold(m_pStartPort, pLink->GetStartPort());
    Hold(m_pEndPort, pLink->GetEndPort());
    if (!CFOPageAddAction::Execute())
        return FALSE;
    if (FOPortOps* pStart = FOAsPort(m_pStartPort))
        pStart->RemoveLink(m_pShape);
    if (FOPortOps* pEnd = FOAsPort(m_pEndPort))
        pEnd->RemoveLink(m_pShape);
    pLink->SetStartPort(nullptr);
    pLink->SetEndPort(nullptr);
    return TRUE;
}

CFOPageAddLinkAction* CFOPageAddLinkAction::MakeTwin(BOOL bAdd) const
{
    auto* pTwin = new CFOPageAddLinkAction(m_pModel, m_pShape, bAdd, m_nIndex);
    pTwin->SetStartPort(m_pStartPort);
    pTwin->SetEndPort(m_pEndPort);
    return pTwin;
}

CFOBaseAction* CFOPageAddLinkAction::MakeUndoAction() { return MakeTwin(!m_bAdd); }

CFOBaseAction* CFOPageAddLinkAction::MakeRedoAction() { return MakeTwin(m_bAdd); }

void CFOPageAddLinkAction::GetActionName(CString& strName) const
{
    strName = m_bAdd ? CString(u"Add Link") : CString(u"Delete Link");
}

// --- ports

CFOPageAddPortAction::CFOPageAddPortAction(CFODataModel* pModel, CFODrawShape* pPort, CFODrawShape* pOwner,
                                           BOOL bAdd)
    : CFOPageAddAction(pModel, pPort, bAdd), m_pOwner(nullptr)
{
    Hold(m_pOwner, pOwner);
}

CFOPageAddPortAction::~CFOPageAddPortAction() { Hold(m_pOwner, nullptr); }

int CFOPageAddPortAction::GetActionType() const { return m_bAdd ? FO_ACTION_ADD_PORT : FO_ACTION_REMOVE_PORT; }

BOOL CFOPageAddPortAction::Execute()
{
    auto* pOwner = dynamic_cast<CFODrawPortsShape*>(m_pOwner);
    if (!pOwner || !m_pShape)
        return FALSE;
    std::vector<CFODrawShape*> ports;
    BOOL bHeld = FALSE;
    for (int i = 0; i < pOwner->GetPortCount(); ++i)
        if (CFODrawShape* pPort = pOwner->PortFromNumber(i)) {
            ports.push_back(pPort);
            bHeld = bHeld || pPort == m_pShape;
        }
    if (m_bAdd) {
        if (bHeld)
            return FALSE;
        pOwner->AddPort(m_pShape);
        pOwner->UpdateBounds();
        return TRUE;
    }
    if (!bHeld)
        return FALSE;
    // The others are put back in their order; each is held meanwhile.
    for (CFODrawShape* pPort : ports)
        pPort->AddRef();
    pOwner->RemovePorts();
    for (CFODrawShape* pPort : ports)
        if (pPort != m_pShape)
            pOwner->AddPort(pPort);
    for (CFODrawShape* pPort : ports)
        pPort->Release();
    pOwner->UpdateBounds();
    return TRUE;
}

CFOBaseAction* CFOPageAddPortAction::MakeUndoAction()
{
    return new CFOPageAddPortAction(m_pModel, m_pShape, m_pOwner, !m_bAdd);
}

CFOBaseAction* CFOPageAddPortAction::MakeRedoAction()
{
    return new CFOPageAddPortAction(m_pModel, m_pShape, m_pOwner, m_bAdd);
}

void CFOPageAddPortAction::GetActionName(CString& strName) const
{
    strName = m_bAdd ? CString(u"Add Port") : CString(u"Delete Port");
}
