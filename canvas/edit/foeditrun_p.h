#pragma once
// Running one finished action of a canvas edit through the page's history.
#include "action/foaction.h"
#include "action/foactionhistory.h"
#include "action/foaddremoveaction.h"
#include "shape/focompositeshape.h"
#include "page/fodatamodel.h"

// The action once the history ran and recorded it; deleted (null) when there is no page or
// the history refuses it.
template <typename Action>
Action* FOEditRunAction(CFODataModel* pModel, Action* pAction)
{
    if (!pAction)
        return nullptr;
    if (pModel && pModel->GetHistory().DoAction(pAction, 1))
        return pAction;
    delete pAction;
    return nullptr;
}

// Puts a new group on the page or into a composite; each run first makes the group the parent
// of its children again, which taking them off the page or out of their composite may clear.
class FOEditAddGroupAction : public CFOAddCompAction {
public:
    using CFOAddCompAction::CFOAddCompAction;

    BOOL Execute() override
    {
        if (auto* pGroup = dynamic_cast<CFOCompositeShape*>(m_pShape))
            for (CFODrawShape* pChild : FOShapesOf(pGroup->GetChildren()))
                pChild->SetParentShape(pGroup);
        return CFOAddCompAction::Execute();
    }
    CFOBaseAction* MakeRedoAction() override
    {
        auto* pRedo = new FOEditAddGroupAction(m_pModel, m_pShape);
        pRedo->SetComposite(m_pComposite);
        pRedo->SetIndex(m_nIndex);
        return pRedo;
    }
};
