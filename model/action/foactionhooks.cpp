/*
 * Keeps two process-wide pointers, the page services and the main frame's status bar, and turns
 * actions into message parameters and back. Neither pointer is owned; each setter answers the old
 * value, so a caller can put it back.
 */
#include "action/foactionhooks.h"
#include "afxjoints.h"

#include "action/foaction.h"
#include "cstring.h"

namespace {
FOActionPageServices* g_pPageServices = nullptr;
AFX_JOINT("FOSetActionPageServices", g_pPageServices == nullptr);
FOMainFrameStatus* g_pMainFrame = nullptr;
AFX_JOINT("FOSetMainFrameStatus", g_pMainFrame == nullptr);
}  // namespace

void FOActionHistoryHost::ReportAction(CFOBaseAction* pAction)
{
    if (pAction == nullptr)
        return;
    FOMainFrameStatus* pFrame = FOGetMainFrameStatus();
    if (pFrame == nullptr)
        return;
    CString strName;
    pAction->GetActionName(strName);
    CString strText;
    strText.Format(u"%s", strName);
    pFrame->SetMessageText(strText);
    UpdateAllObservers(FOActionToParam(pAction));
}

FOActionPageServices* FOSetActionPageServices(FOActionPageServices* pServices)
{
    FOActionPageServices* pOld = g_pPageServices;
    g_pPageServices = pServices;
    return pOld;
}

FOActionPageServices* FOGetActionPageServices()
{
    return g_pPageServices;
}

FOMainFrameStatus* FOSetMainFrameStatus(FOMainFrameStatus* pFrame)
{
    FOMainFrameStatus* pOld = g_pMainFrame;
    g_pMainFrame = pFrame;
    return pOld;
}

FOMainFrameStatus* FOGetMainFrameStatus()
{
    return g_pMainFrame;
}

LPARAM FOActionToParam(CFOBaseAction* pAction)
{
    // The cast to CObject* comes first because FOActionFromParam reads the number back as a
    // CObject*; both sides must use the same pointer type.
    return reinterpret_cast<LPARAM>(static_cast<CObject*>(pAction));
}

CFOBaseAction* FOActionFromParam(LPARAM lParam)
{
    // The checked cast gives null for an object that is not an action.
    return DYNAMIC_DOWNCAST(CFOBaseAction, reinterpret_cast<CObject*>(lParam));
}
