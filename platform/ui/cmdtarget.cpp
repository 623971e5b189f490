// Command tables, the command route's first step and CCmdUI.
#include "cmdtarget.h"

#include "wnd.h"

#include <QAction>

namespace {

// A base function that returns the same map ends the walk as a null one does; otherwise the loops
// over the maps would never finish.
const AFX_MSGMAP* NextMap(const AFX_MSGMAP* map)
{
    if (!map->pfnGetBaseMap)
        return nullptr;
    const AFX_MSGMAP* base = map->pfnGetBaseMap();
    return base == map ? nullptr : base;
}

// Decides whether a table entry answers this id and code. Ranges include both ends. Window message
// entries fall to the default and are never reached by the command route.
bool Matches(const AFX_MSGMAP_ENTRY& e, UINT nID, int nCode)
{
    switch (e.kind) {
    case AfxEntryKind::Command:
    case AfxEntryKind::CommandEx: return nCode == CN_COMMAND && e.nID == nID;
    case AfxEntryKind::CommandRange: return nCode == CN_COMMAND && nID >= e.nID && nID <= e.nLastID;
    case AfxEntryKind::Update: return nCode == CN_UPDATE_COMMAND_UI && e.nID == nID;
    case AfxEntryKind::UpdateRange: return nCode == CN_UPDATE_COMMAND_UI && nID >= e.nID && nID <= e.nLastID;
    case AfxEntryKind::Control: return nCode != CN_UPDATE_COMMAND_UI && e.nCode == nCode && e.nID == nID;
    default: return false;
    }
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The end of each chain that reaches this class: no base map and a count of 0. The one entry
    // is a placeholder, as an array cannot be empty, and is never looked at.
    static const AFX_MSGMAP_ENTRY entries[] = {{AfxEntryKind::Message, 0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0], 0};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The most derived map comes first and the first match ends the search, so a derived class's
    // entry hides a base class's entry for the same id and code.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = NextMap(map)) {
        for (int i = 0; i < map->nCount; ++i) {
            const AFX_MSGMAP_ENTRY& e = map->lpEntries[i];
            if (!Matches(e, nID, nCode))
                continue;
            // With pHandlerInfo given, this only asks who would handle the command; the handler is
            // not run.
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                return TRUE;
            }
            AFX_CALLARGS a;
            a.nID = nID;
            a.nCode = nCode;
            a.pExtra = pExtra;
            if (e.kind == AfxEntryKind::Update || e.kind == AfxEntryKind::UpdateRange) {
                // For update entries pExtra must point to a CCmdUI. The flag is cleared before the
                // call, so a handler that sets it again makes the answer FALSE and the caller can
                // try elsewhere.
                auto* ui = static_cast<CCmdUI*>(pExtra);
                ui->m_bContinueRouting = FALSE;
                e.pfn(this, a);
                return !ui->m_bContinueRouting;
            }
            return e.pfn(this, a);
        }
    }
    return FALSE;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = NextMap(map)) {
        for (int i = 0; i < map->nCount; ++i) {
            const AFX_MSGMAP_ENTRY& e = map->lpEntries[i];
            // Message 0 never matches, which keeps unused entries from being found.
            if (e.kind == AfxEntryKind::Message && e.nMessage == message && message != 0)
                return &e;
            // A registered message's number is read through the pointer at each lookup, so it may
            // be assigned after the table was built.
            if (e.kind == AfxEntryKind::Registered && e.pnRegistered && *e.pnRegistered == message && message != 0)
                return &e;
        }
    }
    return nullptr;
}

void CCmdTarget::BeginWaitCursor() { ::SetCursor(AfxLoadCursor(IDC_WAIT, TRUE)); }
void CCmdTarget::EndWaitCursor() { ::SetCursor(AfxLoadCursor(IDC_ARROW, TRUE)); }
void CCmdTarget::RestoreWaitCursor() { ::SetCursor(AfxLoadCursor(IDC_WAIT, TRUE)); }

// ---------------------------------------------------------------------------------------
// CCmdUI

void CCmdUI::Enable(BOOL bOn)
{
    m_bEnabled = bOn;
    // Tells DoUpdate that the handler has decided the state, whichever way, so the default there
    // is not applied.
    m_bEnableChanged = TRUE;
    if (auto* a = static_cast<QAction*>(m_pOther))
        a->setEnabled(bOn != FALSE);
}

void CCmdUI::SetCheck(int nCheck)
{
    m_nCheck = nCheck;
    if (auto* a = static_cast<QAction*>(m_pOther)) {
        // A QAction shows a check mark only when it is checkable, so this comes first. The action
        // knows just on and off, while m_nCheck keeps the value given.
        a->setCheckable(true);
        a->setChecked(nCheck != 0);
    }
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText)
{
    m_bTextSet = TRUE;
    // Null counts as an empty text.
    m_strText = lpszText ? CString(lpszText) : CString();
    if (auto* a = static_cast<QAction*>(m_pOther))
        a->setText(QString::fromUtf16(m_strText.GetString(), m_strText.GetLength()));
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pTarget)
        return FALSE;
    // Reset before routing, so an Enable call from an earlier update does not count for this one.
    m_bEnableChanged = FALSE;
    const BOOL bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // No update handler called Enable, so the item is enabled exactly when some target has a
    // handler for the command. Passing info makes this second pass a question; the command does
    // not run. An update handler that only sets a text still gets this default.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        const BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    return bResult;
}
