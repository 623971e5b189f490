/*
 * Passes macro and action calls on to m_macroRecorder, after pointing it at the current model and
 * that model's history. The target is set while no macro is open, so a macro keeps the page it
 * began on until it ends. Callers put their add calls between a begin and an end; an action added
 * with no macro open goes to the current page.
 */
#include "core/foviewcore.h"

#include "action/foactionres.h"
#include "page/fodatamodel.h"

// The canvas macro: the core's recorder acts on the page the canvas shows and on its history.

void CFOViewCore::BeginMacroActionText(const CString* pstrName, const int* pnKind, const int* pnRefresh,
                                       const int* pnDeselect, const int* pnOrderRebuild)
{
    if (m_macroRecorder.GetOpenMacro() == nullptr)
        m_macroRecorder.SetPage(m_pModel, m_pModel ? &m_pModel->GetHistory() : nullptr);
    // Each null pointer has a default: an empty name, or 0 and FALSE for the numbers.
    m_macroRecorder.BeginMacroAction(pstrName ? *pstrName : CString(), pnKind ? *pnKind : 0,
                                     pnRefresh ? *pnRefresh : 0, pnDeselect ? *pnDeselect : 0,
                                     (pnOrderRebuild && *pnOrderRebuild) ? TRUE : FALSE);
}

// Looks the name up by its id and passes the address of a local text, which is valid for the
// length of the call.
void CFOViewCore::BeginMacroAction(const int* pnNameId, const int* pnKind, const int* pnRefresh, const int* pnDeselect,
                                   const int* pnOrderRebuild)
{
    const CString strName = pnNameId ? FOActionString(static_cast<UINT>(*pnNameId)) : CString();
    BeginMacroActionText(&strName, pnKind, pnRefresh, pnDeselect, pnOrderRebuild);
}

int CFOViewCore::EndMacroAction() { return m_macroRecorder.EndMacroAction(); }

void CFOViewCore::AddAction(CFOBaseAction* pAction)
{
    if (m_macroRecorder.GetOpenMacro() == nullptr)
        m_macroRecorder.SetPage(m_pModel, m_pModel ? &m_pModel->GetHistory() : nullptr);
    m_macroRecorder.RecordAction(pAction);
}

void CFOViewCore::AppendAction(CFOBaseAction* pAction)
{
    if (m_macroRecorder.GetOpenMacro() == nullptr)
        m_macroRecorder.SetPage(m_pModel, m_pModel ? &m_pModel->GetHistory() : nullptr);
    m_macroRecorder.RecordActionEx(pAction);
}

void CFOViewCore::AddActionList(CFOActionList* pActions)
{
    // A null list is dropped before the recorder is touched; the list itself is passed by
    // reference.
    if (!pActions)
        return;
    if (m_macroRecorder.GetOpenMacro() == nullptr)
        m_macroRecorder.SetPage(m_pModel, m_pModel ? &m_pModel->GetHistory() : nullptr);
    m_macroRecorder.RecordActions(*pActions);
}
