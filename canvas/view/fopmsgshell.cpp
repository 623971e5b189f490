#include "fopmsgshell.h"

#include <cstdint>
#include <vector>

IMPLEMENT_DYNAMIC(CFOPMsgShell, CWnd)

CFOPMsgShell::~CFOPMsgShell() { ReleaseWindow(); }

void CFOPMsgShell::SetResult(BOOL bResult)
{
    m_bResultSet = TRUE;
    m_nResult = bResult;
}

void CFOPMsgShell::ReleaseWindow()
{
    m_bBorrowing = FALSE;
    Detach();
}

BOOL CFOPMsgShell::BorrowWindow(CWnd* pWnd)
{
    // Only a window that has an owner is borrowed; the shell never becomes one.
    if (!pWnd || !pWnd->GetSafeHwnd() || !CWnd::FromHandle(pWnd->GetSafeHwnd()))
        return FALSE;
    Detach();
    if (!Attach(pWnd->GetSafeHwnd()))
        return FALSE;
    m_bBorrowing = TRUE;
    return TRUE;
}

BOOL CFOPMsgShell::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (!m_bBorrowing)
        return FALSE;
    LRESULT lDummy = 0;
    m_bCallDefault = FALSE;
    const BOOL bResult = CWnd::OnWndMsg(message, wParam, lParam, pResult ? pResult : &lDummy);
    if (m_bResultSet) {
        m_bResultSet = FALSE;
        return m_nResult;
    }
    return bResult;
}

BOOL CFOPMsgShell::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (!m_bBorrowing)
        return FALSE;
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CFOPMsgShell::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_bBorrowing || !m_bCallDefault)
        return 0;
    return CWnd::DefWindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------

CFOPCanvasMsgShell::~CFOPCanvasMsgShell() = default;

void CFOPCanvasMsgShell::AttachCanvas(CFODataModel* pModel, CFOViewCore* pCore)
{
    m_pCanvasCore = pCore;
    m_pPageModel = pModel;
    ReleaseWindow();
    BorrowWindow(pCore ? pCore->GetCanvasWnd() : nullptr);
}

BOOL CFOPCanvasMsgShell::IsShellMessage(UINT message)
{
    switch (message) {
    case WM_CTLCOLOR:
    case WM_SETCURSOR:
    case WM_CONTEXTMENU:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_COMMAND:
    case WM_TIMER: return TRUE;
    default: return message >= WM_MOUSEFIRST && message <= WM_MOUSEWHEEL;
    }
}

BOOL CFOPCanvasMsgShell::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (!IsShellMessage(message))
        return FALSE;
    return CFOPMsgShell::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CFOPCanvasMsgShell::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CFOPMsgShell::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------------------
// Canvas handlers

FOPCanvasHandler::FOPCanvasHandler(CFOViewCore* pCore, int nHandlerId)
    : FOCanvasListener(KeyOf(nHandlerId)), m_nHandlerId(nHandlerId), m_pCanvasCore(pCore)
{
}

const void* FOPCanvasHandler::KeyOf(int nHandlerId)
{
    // Ids are small numbers: as keys they never meet the address of a listener's owner.
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(static_cast<unsigned>(nHandlerId)));
}

BOOL FOPCanvasHandler::EndsOnRelease(UINT message) const
{
    if (message == WM_LBUTTONUP)
        return m_bEndOnLButtonUp;
    if (message == WM_RBUTTONUP)
        return m_bEndOnRButtonUp;
    return FALSE;
}

CWnd* FOPCanvasHandler::GetCanvasWnd() const { return m_pCanvasCore ? m_pCanvasCore->GetCanvasWnd() : nullptr; }

void FOAddCanvasHandler(CFOViewCore* pCore, FOPCanvasHandler* pHandler)
{
    if (!pCore) {
        delete pHandler;
        return;
    }
    pCore->AddListener(pHandler);
}

void FORemoveCanvasHandler(CFOViewCore* pCore, int nHandlerId)
{
    if (pCore)
        pCore->RemoveListener(FOPCanvasHandler::KeyOf(nHandlerId));
}

// ---------------------------------------------------------------------------------------
// The core's listener pass

BOOL CFOViewCore::OfferToListeners(UINT message, UINT nFlags, CPoint ptDevice, UINT nChar, UINT nRep, CWnd* pOther)
{
    if (m_listOwnedObjects.empty())
        return FALSE;
    CPoint pt(ptDevice);
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        DPtoLPPoints(&pt, 1);
    // A listener may add or replace listeners while it runs: the pass goes by index.
    std::vector<const void*> ended;
    BOOL bHandled = FALSE;
    for (std::size_t i = 0; i < m_listOwnedObjects.size(); ++i) {
        FOCanvasListener* p = m_listOwnedObjects[i].get();
        if (!p->m_bEnabled)
            continue;
        BOOL b = FALSE;
        switch (message) {
        case WM_LBUTTONDOWN: b = p->OnLButtonDown(this, nFlags, pt); break;
        case WM_LBUTTONUP: b = p->OnLButtonUp(this, nFlags, pt); break;
        case WM_MBUTTONDOWN: b = p->OnMButtonDown(this, nFlags, pt); break;
        case WM_MBUTTONUP: b = p->OnMButtonUp(this, nFlags, pt); break;
        case WM_MBUTTONDBLCLK: b = p->OnMButtonDblClk(this, nFlags, pt); break;
        case WM_RBUTTONDOWN: b = p->OnRButtonDown(this, nFlags, pt); break;
        case WM_RBUTTONDBLCLK: b = p->OnRButtonDblClk(this, nFlags, pt); break;
        case WM_RBUTTONUP: b = p->OnRButtonUp(this, nFlags, pt); break;
        case WM_MOUSEMOVE: b = p->OnMouseMove(this, nFlags, pt); break;
        case WM_KEYDOWN: b = p->OnKeyDown(this, nChar, nRep, nFlags); break;
        case WM_KEYUP: b = p->OnKeyUp(this, nChar, nRep, nFlags); break;
        case WM_KILLFOCUS: b = p->OnKillFocus(this, pOther); break;
        case WM_SETFOCUS: b = p->OnSetFocus(this, pOther); break;
        default: break;
        }
        if (!b)
            continue;
        bHandled = TRUE;
        if ((message == WM_LBUTTONUP || message == WM_RBUTTONUP) && p->EndsOnRelease(message))
            ended.push_back(p->GetOwner());
    }
    for (const void* pOwner : ended)
        RemoveListener(pOwner);
    if (!ended.empty()) {
        m_nTrackMode = 0;
        SetStandardCursor(static_cast<int>(IDC_ARROW));
    }
    return bHandled;
}
