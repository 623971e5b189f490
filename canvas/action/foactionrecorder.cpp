/*
 * Collects recorded actions in one open macro, or sends each straight to the history when none is
 * open. The macro pointer and the depth counter change together: the first Begin creates the
 * macro, and the matching last End detaches it and submits it. Ownership of an action passes in
 * with the record call.
 */
#include "action/foactionrecorder.h"

#include "action/foactionhistory.h"
#include "action/foactionres.h"

FOActionRecorder::~FOActionRecorder()
{
    // A macro that is still open was never handed to the history, so it still belongs to the
    // recorder.
    delete m_pMacro;
}

void FOActionRecorder::SetPage(CFODataModel* pModel, ActionHistory* pHistory)
{
    m_pModel = pModel;
    m_pHistory = pHistory;
}

void FOActionRecorder::Open()
{
    if (m_pMacro != nullptr) {
        m_nDepth++;
        return;
    }
    m_pMacro = new CFODirectActionMacro(m_pModel);
    m_nDepth = 1;
}

void FOActionRecorder::BeginMacroAction(UINT nNameID, int nUpdateCode, int nExtent, int nDeselect, BOOL bOrderBatch)
{
    BeginMacroAction(FOActionString(nNameID), nUpdateCode, nExtent, nDeselect, bOrderBatch);
}

void FOActionRecorder::BeginMacroAction(const CString& strName, int nUpdateCode, int nExtent, int nDeselect,
                                        BOOL bOrderBatch)
{
    Open();
    // A nested Begin only deepens the count; the outermost name and flags stay in force.
    if (m_nDepth != 1)
        return;
    m_pMacro->SetActionName(strName);
    m_pMacro->SetUpdateCode(nUpdateCode);
    m_pMacro->SetExtentFlag(nExtent);
    m_pMacro->SetDeselectFlag(nDeselect);
    m_pMacro->SetOrderBatch(bOrderBatch);
}

int FOActionRecorder::EndMacroAction()
{
    if (m_pMacro == nullptr)
        return 0;
    // For Begin, Begin, End, End the depth runs 1, 2, 1, 0, so only the second End goes on to
    // submit.
    if (--m_nDepth > 0)
        return 0;
    m_nDepth = 0;
    CFODirectActionMacro* pMacro = m_pMacro;
    // Detached before Submit, which may delete the macro, so that the member never points at a
    // dead object.
    m_pMacro = nullptr;
    if (!pMacro->HasChildren()) {
        delete pMacro;
        return 0;
    }
    return Submit(pMacro);
}

BOOL FOActionRecorder::Submit(CFOBaseAction* pAction)
{
    if (m_pHistory != nullptr && m_pHistory->DoAction(pAction, 1))
        return TRUE;
    // Without a history, or when it refuses, the action dies here; callers must not touch it after
    // FALSE.
    delete pAction;
    return FALSE;
}

BOOL FOActionRecorder::RecordAction(CFOBaseAction* pAction)
{
    if (pAction == nullptr)
        return FALSE;
    if (m_pMacro != nullptr) {
        m_pMacro->AddAction(pAction);
        return TRUE;
    }
    return Submit(pAction);
}

BOOL FOActionRecorder::RecordActionEx(CFOBaseAction* pAction)
{
    if (pAction == nullptr)
        return FALSE;
    if (m_pMacro != nullptr) {
        m_pMacro->AddActionEx(pAction);
        return TRUE;
    }
    return Submit(pAction);
}

BOOL FOActionRecorder::RecordActions(CFOActionList& actions)
{
    BOOL bAll = TRUE;
    if (m_pMacro != nullptr) {
        m_pMacro->AddActions(actions);
    } else {
        for (POSITION pos = actions.GetHeadPosition(); pos != nullptr;) {
            CFOBaseAction* pAction = actions.GetNext(pos);
            // One refusal does not stop the loop: later actions still run, and null entries do not
            // count as failures.
            if (pAction != nullptr && !Submit(pAction))
                bAll = FALSE;
        }
    }
    actions.RemoveAll();
    return bAll;
}
