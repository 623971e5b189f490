#pragma once
// Running one finished action of a canvas edit through the page's history.
#include "action/foaction.h"
#include "action/foactionhistory.h"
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
