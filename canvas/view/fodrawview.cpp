/*
 * Runs a scrolling canvas window on top of a shared drawing core: window messages are decoded and
 * handed to the core, and what the core declines goes to default processing or the scroll view.
 * The message shell is asked first, then the view's own cases, then the core through the FORoute
 * functions, which take any core and window and so serve other hosts too. The scroll bars and the
 * core each hold a scroll position. The scroll view moves the bars first, and AfterSize,
 * AfterScroll and AfterWheel then bring the core to them, closing an open in-place editor
 * beforehand. Shortcuts are turned into command messages before dispatch, and the context menu is
 * chosen by what lies under the point.
 */
#include "fodrawview.h"

#include "dc.h"
#include "focanvascmdmap.h"
#include "fopmsgshell.h"
#include "forms/foeditboxshape.h"
#include "menu.h"
#include "page/fodatamodel.h"
#include "scrollbar.h"
#include "shape/fodrawshape.h"

#include <algorithm>
#include <bit>
#include <memory>

IMPLEMENT_DYNCREATE(CFODrawView, CScrollView)

BEGIN_MESSAGE_MAP(CFODrawView, CScrollView)
    FO_CANVAS_COMMAND_ROWS(FOCanvasHostKind::kView)
    FO_CANVAS_VIEW_ONLY_ROWS(FOCanvasHostKind::kView)
    // The text-format commands; 41319 and 41320 keep the design-mode update of the view's rows.
    {AfxEntryKind::CommandRange, WM_COMMAND, CN_COMMAND, 41309, 41320, nullptr,
     [](CCmdTarget* t, const AFX_CALLARGS& a) -> BOOL { return static_cast<CFODrawView*>(t)->OnTextFormatCommand(a.nID); }},
    {AfxEntryKind::UpdateRange, WM_COMMAND, CN_UPDATE_COMMAND_UI, 41309, 41318, nullptr,
     [](CCmdTarget* t, const AFX_CALLARGS& a) -> BOOL {
         return static_cast<CFODrawView*>(t)->OnUpdateTextFormatCommand(static_cast<CCmdUI*>(a.pExtra));
     }},
    ON_COMMAND_RANGE(54573, 54588, &CFODrawView::OnOleVerb)
END_MESSAGE_MAP()

void CFODrawView::OnNormalPageCmd() { FOCanvasNormalPage(*this, ID_FO_NORMAL_PAGE, FOCanvasHostKind::kView); }

CFODrawView::CFODrawView()
{
    SetCentering(TRUE);
    SetCanvasWnd(this);
}

CFODrawView::~CFODrawView()
{
    // The core must not reach the window while the view goes.
    SetUpdateLock(TRUE);
}

void CFODrawView::InvalidateDocRect(BOOL bErase, BOOL bUpdateNow)
{
    const BOOL bRecalc = TRUE;
    CFOViewCore::InvalidateDocRect(bErase, bUpdateNow, &bRecalc);
}

void CFODrawView::ScrollLinesV(UINT nCode, int nCount)
{
    // SendMessage returns only when the scroll is done, so each step starts from the position the
    // last one left. A count of zero or less sends just the closing SB_ENDSCROLL.
    for (int i = 0; i < nCount; ++i)
        SendMessage(WM_VSCROLL, MAKEWPARAM(nCode, 0), 0);
    SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

void CFODrawView::ScrollLinesH(UINT nCode, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        SendMessage(WM_HSCROLL, MAKEWPARAM(nCode, 0), 0);
    SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

// ---------------------------------------------------------------------------------------
// Host protocol

void CFODrawView::SetCanvasCursor(int nCursorId)
{
    // The cursor is stored first because the core is then asked to set it at once, as if the mouse
    // had moved in the client area; otherwise the change would wait for the next real mouse move.
    m_hCurrentCursor = AfxLoadCursor(static_cast<UINT>(nCursorId), FALSE);
    CFOViewCore::OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
}

void CFODrawView::SetStandardCursor(int nSystemCursorId)
{
    m_hCurrentCursor = AfxLoadCursor(static_cast<UINT>(nSystemCursorId), TRUE);
    CFOViewCore::OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
}

void CFODrawView::UpdateScrollBarPos()
{
    if (!GetSafeHwnd())
        return;
    // The core keeps its position in logical units while the bars count device pixels, hence the
    // conversion.
    CSize pos(GetScrollPosition().x, GetScrollPosition().y);
    LPtoDP(&pos);
    SetScrollPos(SB_HORZ, pos.cx, TRUE);
    SetScrollPos(SB_VERT, pos.cy, TRUE);
}

void CFODrawView::UpdateScrollSizes()
{
    if (!m_pModel)
        return;
    CSize page = GetPageSize();
    // Only the page size is converted to device units. The margins are added afterwards as they
    // are: a page 800 pixels wide with side margins of 10 each and a page margin of 20 gives 840,
    // or 870 when both layout options are on.
    LPtoDP(&page);
    const CRect rcExtent = GetPageRect();
    const CSize step(rcExtent.Width(), rcExtent.Height());
    const CRect margins = GetMargins();
    const CSize pageMargin = GetPageMargin();
    int cx = page.cx + margins.left + margins.right + pageMargin.cx;
    int cy = page.cy + margins.top + margins.bottom + pageMargin.cy;
    if (m_pModel->GetLayoutOptionA() && m_pModel->GetLayoutOptionB()) {
        cx += 30;
        cy += 30;
    }
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    // A tab page stays two pixels larger than the client area in both directions: with a client
    // width of 500, a computed 400 becomes 502. This needs a window, so without one the plain size
    // stands.
    if (IsTabPage() && GetSafeHwnd()) {
        CRect rc;
        GetClientRect(&rc);
        cx = std::max<int>(cx, rc.Width() + 2);
        cy = std::max<int>(cy, rc.Height() + 2);
    }
    // MM_TEXT makes these sizes device pixels. The page extent serves as the step of a page scroll
    // and m_nScrollLine as the step of a line scroll.
    SetScrollSizes(MM_TEXT, CSize(cx, cy), step, CSize(m_nScrollLine, m_nScrollLine));
    UpdateHandleMetrics();
}

// ---------------------------------------------------------------------------------------
// Routing

BOOL FORouteCanvasMessage(CFOViewCore& core, CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The core's own handlers, never a window handler of the same name.
    if (message == FOGetCoreMessage()) {
        *pResult = core.OnCoreMessage();
        return TRUE;
    }
    // The core message's id comes from a call, not a constant, so it cannot be a case label and is
    // tested before the switch.
    switch (message) {
    case FO_WM_END_TOOL: *pResult = core.OnEndToolMessage(); return TRUE;
    case FO_WM_COLOR_CHANGE: {
        // Ownership passes here: the unique_ptr deletes the change on every way out, so the sender
        // must allocate it with new and not touch it after sending. A null pointer answers 0.
        std::unique_ptr<FOColorChange> pChange(reinterpret_cast<FOColorChange*>(lParam));
        *pResult = pChange ? core.OnColorMessage(*pChange) : 0;
        return TRUE;
    }
    case FO_WM_DATETIME_CHANGE:
        *pResult = core.OnDateTimeMessage(static_cast<UINT>(wParam), std::bit_cast<double>(static_cast<long long>(lParam)));
        return TRUE;
    // A nonzero answer tells Windows the background is done, so no brush fill flashes up before
    // the canvas is painted.
    case WM_ERASEBKGND: *pResult = TRUE; return TRUE;
    case WM_SETCURSOR:
        // Borders, scroll bars and other non-client parts keep their system cursors through the
        // default processing, as does the client area when the core sets none.
        if (LOWORD(lParam) == HTCLIENT) {
            *pResult = core.CFOViewCore::OnSetCursor(&wnd, HTCLIENT, HIWORD(lParam));
            if (*pResult)
                return TRUE;
        }
        *pResult = wnd.DefWindowProc(message, wParam, lParam);
        return TRUE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // For WM_SETFOCUS this is the window losing the focus, for WM_KILLFOCUS the one gaining
        // it; it may be null. The core is told first, then the default processing runs as well.
        CWnd* pOther = CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
        if (message == WM_SETFOCUS)
            core.CFOViewCore::OnSetFocus(pOther);
        else
            core.CFOViewCore::OnKillFocus(pOther);
        *pResult = wnd.DefWindowProc(message, wParam, lParam);
        return TRUE;
    }
    case WM_TIMER:
        core.CFOViewCore::OnTimer(wParam);
        *pResult = wnd.DefWindowProc(message, wParam, lParam);
        return TRUE;
    default: break;
    }
    // The parameters are unpacked for mouse and keys alike, and each case below uses just the
    // reading that fits its message. For a mouse message, lParam 0x00500064 is x 100, y 80; the
    // signed macros keep negative coordinates, which occur when a captured mouse leaves the
    // window.
    const UINT nFlags = static_cast<UINT>(wParam);
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const UINT nChar = static_cast<UINT>(wParam);
    const UINT nRep = static_cast<UINT>(lParam & 0xFFFF);
    // The high word carries the scan code and the key state flags, the low word above it the
    // repeat count.
    const UINT nKeyFlags = static_cast<UINT>((lParam >> 16) & 0xFFFF);
    BOOL bHandled = FALSE;
    switch (message) {
    case WM_LBUTTONDOWN: bHandled = core.CFOViewCore::OnLButtonDown(nFlags, pt); break;
    case WM_LBUTTONUP: bHandled = core.CFOViewCore::OnLButtonUp(nFlags, pt); break;
    case WM_LBUTTONDBLCLK: bHandled = core.CFOViewCore::OnLButtonDblClk(nFlags, pt); break;
    case WM_MOUSEMOVE: bHandled = core.CFOViewCore::OnMouseMove(nFlags, pt); break;
    case WM_RBUTTONDOWN: bHandled = core.CFOViewCore::OnRButtonDown(nFlags, pt); break;
    case WM_RBUTTONUP: bHandled = core.CFOViewCore::OnRButtonUp(nFlags, pt); break;
    case WM_RBUTTONDBLCLK: bHandled = core.CFOViewCore::OnRButtonDblClk(nFlags, pt); break;
    case WM_MBUTTONDOWN: bHandled = core.CFOViewCore::OnMButtonDown(nFlags, pt); break;
    case WM_MBUTTONUP: bHandled = core.CFOViewCore::OnMButtonUp(nFlags, pt); break;
    case WM_MBUTTONDBLCLK: bHandled = core.CFOViewCore::OnMButtonDblClk(nFlags, pt); break;
    case WM_KEYDOWN: bHandled = core.CFOViewCore::OnKeyDown(nChar, nRep, nKeyFlags); break;
    case WM_KEYUP: bHandled = core.CFOViewCore::OnKeyUp(nChar, nRep, nKeyFlags); break;
    case WM_CHAR: bHandled = core.CFOViewCore::OnChar(nChar, nRep, nKeyFlags); break;
    // System keys share one hook. Those it leaves must reach the default processing, which opens
    // menus and handles Alt+F4.
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR: bHandled = core.OnKeyHook(&wnd, message, nChar, nRep, nKeyFlags); break;
    // *pResult is left untouched, and the caller goes on with its own handling.
    default: return FALSE;
    }
    *pResult = bHandled ? 0 : wnd.DefWindowProc(message, wParam, lParam);
    // TRUE even when the core declined, because the default processing has already run; letting
    // the caller continue would handle the message twice.
    return TRUE;
}

BOOL FORouteCanvasNotify(CFOViewCore& core, WPARAM wParam, LPARAM lParam, LRESULT* pResult, BOOL* pbAnswer)
{
    // Two answers are kept apart: the return value says whether routing stops here, *pbAnswer what
    // the host's OnNotify then returns. A notification taken here stops the routing yet answers
    // FALSE.
    if (core.OnHostNotify(wParam, lParam, pResult)) {
        *pbAnswer = FALSE;
        return TRUE;
    }
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    if (pHeader && pHeader->code == 200 && (pHeader->idFrom == 2234 || pHeader->idFrom == 2235)) {
        if (pHeader->idFrom == 2234)
            core.OnInplaceEditNotify(pHeader);
        else
            core.OnInplaceControlNotify(pHeader);
        *pbAnswer = TRUE;
        return TRUE;
    }
    // Reached with code 200 from controls other than the two in-place ones, so a form field cannot
    // take their notifications.
    if (pHeader && pHeader->code == 200 && core.OnFormFieldEnter(pHeader)) {
        *pbAnswer = TRUE;
        return TRUE;
    }
    return FALSE;
}

BOOL FORouteCanvasCommand(CFOViewCore& core, WPARAM wParam, LPARAM)
{
    // The edit box's editor: the box may grow; the command goes on as before.
    if (LOWORD(wParam) == FO_ID_EDITBOX_EDITOR && HIWORD(wParam) == EN_CHANGE)
        core.OnFormEditChange();
    // The control id is in the low word and the notification in the high word: 0x030008BA is
    // EN_CHANGE (0x0300) from control 2234 (0x08BA). Without a shape under edit the change is not
    // claimed and takes the normal command route.
    if (LOWORD(wParam) != 2234 || HIWORD(wParam) != EN_CHANGE || !core.m_pEditTextShape)
        return FALSE;
    core.OnInplaceEditChange();
    return TRUE;
}

BOOL CFODrawView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Gives every branch below a place to write its result when the caller passes none.
    LRESULT lDummy = 0;
    if (!pResult)
        pResult = &lDummy;
    // The shell comes before everything else, so a message it takes reaches neither the core nor
    // the scroll view, and the scroll state is not brought into step for it.
    if (m_pMsgShell && m_pMsgShell->OnWndMsg(message, wParam, lParam, pResult))
        return TRUE;
    switch (message) {
    // Claimed here, so the default processing, which releases the mouse capture, does not run.
    case WM_CANCELMODE: *pResult = 0; return TRUE;
    case WM_CONTEXTMENU:
        ShowContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        *pResult = 0;
        return TRUE;
    default: break;
    }
    if (FORouteCanvasMessage(*this, *this, message, wParam, lParam, pResult))
        return TRUE;
    if (message == WM_MOUSEWHEEL && (LOWORD(wParam) & MK_CONTROL)) {
        // Ctrl+wheel zooms; the scroll view does not scroll with it.
        AfterWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        *pResult = TRUE;
        return TRUE;
    }
    // The base class goes first: it moves the bars and takes the new size, which the After
    // functions then read. Calling them earlier would copy the old positions.
    const BOOL bResult = CScrollView::OnWndMsg(message, wParam, lParam, pResult);
    switch (message) {
    case WM_SIZE: AfterSize(LOWORD(lParam), HIWORD(lParam)); break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Scroll messages count as handled whatever the base class answered.
        AfterScroll(LOWORD(wParam));
        *pResult = 1;
        return TRUE;
    case WM_MOUSEWHEEL:
        AfterWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    default: break;
    }
    return bResult;
}

BOOL FOTranslateCanvasKeys(CWnd* pWnd, const MSG* pMsg)
{
    // Tooltips merely watch the message; it is not consumed and goes on to the shortcut tests.
    if (auto* pCore = dynamic_cast<CFOViewCore*>(pWnd); pCore && pCore->m_toolTips.IsCreated())
        pCore->m_toolTips.RelayEvent(pMsg);
    const UINT message = pMsg->message;
    const bool bKey = message >= WM_KEYDOWN && message <= WM_SYSKEYUP;
    const bool bCtrl = GetKeyState(VK_CONTROL) < 0, bShift = GetKeyState(VK_SHIFT) < 0;
    // Alt+Backspace undoes and Alt+Shift+Backspace redoes. With Alt held the key comes as
    // WM_SYSKEYDOWN, so the Ctrl switch below would not see it.
    if (message == WM_SYSKEYDOWN && pMsg->wParam == VK_BACK && GetKeyState(VK_MENU) < 0) {
        // Posted rather than sent: the command runs after this key message is finished, and
        // returning TRUE keeps the key itself from being dispatched.
        pWnd->PostMessage(WM_COMMAND, bShift ? ID_FO_EDIT_REDO : ID_FO_EDIT_UNDO, 0);
        return TRUE;
    }
    if (bKey && bCtrl && bShift && pMsg->wParam == VK_F11) {
        pWnd->SendMessage(FOGetCoreMessage(), 0, 0);
        return TRUE;
    }
    if (message == WM_KEYDOWN && bCtrl) {
        UINT nCommand = 0;
        // In a key-down message wParam is a virtual key code, which for letters equals the
        // capital, so Caps Lock makes no difference.
        switch (pMsg->wParam) {
        case 'A': nCommand = ID_FO_EDIT_SELECT_ALL; break;
        case 'C': nCommand = ID_FO_EDIT_COPY; break;
        case 'D': nCommand = ID_FO_TAB_ORDER; break;
        case 'V': nCommand = ID_FO_EDIT_PASTE; break;
        case 'X': nCommand = ID_FO_EDIT_CUT; break;
        case 'Y': nCommand = ID_FO_EDIT_REDO; break;
        case 'Z': nCommand = ID_FO_EDIT_UNDO; break;
        default: break;
        }
        // Zero means the key is no shortcut; it then travels on as ordinary input.
        if (nCommand) {
            pWnd->PostMessage(WM_COMMAND, nCommand, 0);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CFODrawView::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg)
        return FALSE;
    if (FOTranslateCanvasKeys(this, pMsg))
        return TRUE;
    return CScrollView::PreTranslateMessage(pMsg);
}

BOOL CFODrawView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Update requests pass through here as well as commands, so the shell can decide both the
    // state and the action of a command before the view's message map is searched.
    if (m_pMsgShell && m_pMsgShell->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CScrollView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// OnInitialUpdate calls this once and keeps the result in a unique_ptr, so an override must return
// an object made with new. It may return null; the users of the shell check for that.
CFOPCanvasMsgShell* CFODrawView::CreateMsgShell() { return new CFOPCanvasMsgShell; }

BOOL CFODrawView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (FORouteCanvasCommand(*this, wParam, lParam))
        return TRUE;
    // Forwarding does not end the command: the base class still routes it to the message map.
    ForwardCommandToEditors(wParam, lParam);
    return CScrollView::OnCommand(wParam, lParam);
}

BOOL CFODrawView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    BOOL bAnswer = FALSE;
    if (FORouteCanvasNotify(*this, wParam, lParam, pResult, &bAnswer))
        return bAnswer;
    return CScrollView::OnNotify(wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------
// Scroll state

BOOL CFODrawView::HasScrollBar(int nBar) const
{
    // With a separate scroll bar control, enabled stands for present; otherwise the window style
    // tells whether the view shows a bar of its own.
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        return pBar->IsWindowEnabled();
    return (GetStyle() & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

CPoint CFODrawView::GetBarPositions(BOOL bTrack) const
{
    SCROLLINFO h, v;
    h.cbSize = v.cbSize = sizeof(SCROLLINFO);
    // The structures start uninitialised, so a failed query must set both positions to 0 before
    // they are read.
    if (!GetScrollInfo(SB_HORZ, &h, SIF_ALL))
        h.nPos = h.nTrackPos = 0;
    if (!GetScrollInfo(SB_VERT, &v, SIF_ALL))
        v.nPos = v.nTrackPos = 0;
    // The positions are read from the bars rather than from the scroll message because the message
    // carries just 16 bits of them. While the thumb is dragged, nTrackPos runs ahead of nPos.
    return bTrack ? CPoint(h.nTrackPos, v.nTrackPos) : CPoint(h.nPos, v.nPos);
}

void CFODrawView::AfterSize(int cx, int cy)
{
    SetUpdateLock(TRUE);
    EndInplaceEdit();
    SetUpdateLock(FALSE);
    OnCanvasSize(cx, cy);
    // The rulers reach across the new client area.
    UpdateRulerExtents();
    // Map mode 0 means no scroll sizes have been set yet, so an empty size is set and the position
    // is left alone.
    if (CScrollView::m_nMapMode == 0) {
        SetScrollSizes(MM_TEXT, CSize(0, 0));
    } else if (m_pModel) {
        m_bRulerUnitChanged = FALSE;
        // Without bars there is nothing to scroll, so the page goes back to the origin.
        const CPoint pos = HasScrollBar(SB_HORZ) || HasScrollBar(SB_VERT) ? GetBarPositions(FALSE) : CPoint(0, 0);
        ScrollToDevicePos(pos.x, pos.y);
        // The page's update area grows with the client area: the whole of it is drawn anew,
        // or a bigger window keeps the old picture's edge.
        const BOOL bRecalc = TRUE;
        InvalidateDocRect(FALSE, FALSE, &bRecalc);
    }
    // After Page Size the page is fitted to the new size again.
    if (m_nZoomMode == 2 && m_pModel)
        FitPageToWindow();
}

void CFODrawView::AfterScroll(UINT nCode)
{
    SetUpdateLock(TRUE);
    EndInplaceEdit();
    SetUpdateLock(FALSE);
    // The end of a scroll carries no movement of its own; the editor has been closed by then,
    // which is all it needs.
    if (nCode == SB_ENDSCROLL)
        return;
    // The live thumb position is used just during a drag, so the canvas follows the thumb; the
    // other codes read the settled position.
    const CPoint bars = GetBarPositions(nCode == SB_THUMBTRACK);
    CSize now(GetScrollPosition().x, GetScrollPosition().y);
    LPtoDP(&now);
    // Both sides are now device pixels. With the bar at 120 and the core at 100 the core is moved
    // to 120; equal positions cause no second scroll.
    if (bars.x != now.cx || bars.y != now.cy)
        ScrollToDevicePos(bars.x, bars.y);
}

void CFODrawView::AfterWheel(UINT nFlags, short zDelta, CPoint ptScreen)
{
    SetUpdateLock(TRUE);
    EndInplaceEdit();
    SetUpdateLock(FALSE);
    if (nFlags & MK_CONTROL) {
        CPoint pt(ptScreen);
        // Wheel messages give screen coordinates, while the zoom functions are handed a client
        // point.
        ScreenToClient(&pt);
        // Just the sign counts: a delta of 240 zooms one step, like 120, and 0 does nothing.
        if (zDelta > 0)
            ZoomInAtPoint(&pt);
        else if (zDelta < 0)
            ZoomOutAtPoint(&pt);
        return;
    }
    if (!HasScrollBar(SB_HORZ) && !HasScrollBar(SB_VERT))
        return;
    // By now the base class has run OnMouseWheel, which moved the bars through OnScrollBy; the
    // core still has the old position and catches up here.
    const CPoint bars = GetBarPositions(FALSE);
    CSize now(GetScrollPosition().x, GetScrollPosition().y);
    LPtoDP(&now);
    if (bars.x != now.cx || bars.y != now.cy)
        ScrollToDevicePos(bars.x, bars.y);
}

BOOL CFODrawView::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    // One notch is 120, and the division drops the rest: 240 gives 2, 60 gives 0 and leaves the
    // message unhandled.
    const int nNotches = zDelta / WHEEL_DELTA;
    if (nNotches == 0)
        return FALSE;
    const BOOL bHorz = (nFlags & MK_SHIFT) || !HasScrollBar(SB_VERT);
    // At least one pixel per line, so a notch always asks for some movement even when no line size
    // is set.
    const int nLine = std::max(bHorz ? m_lineDev.cx : m_lineDev.cy, 1);
    // Three lines per notch, negated because turning the wheel forward moves towards the top or
    // left: one notch with a line of 10 gives -30.
    const int d = -nNotches * 3 * nLine;
    return OnScrollBy(bHorz ? CSize(d, 0) : CSize(0, d), TRUE);
}

BOOL CFODrawView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    if (!HasScrollBar(SB_HORZ))
        sizeScroll.cx = 0;
    if (!HasScrollBar(SB_VERT))
        sizeScroll.cy = 0;
    const CPoint cur = GetDeviceScrollPosition();
    // The target is held between 0 and the bar's limit: from 95, a step of 30 with a limit of 100
    // stops at 100. The inner max matters because std::clamp requires an upper bound not below the
    // lower one.
    const int nx = std::clamp(cur.x + sizeScroll.cx, 0, std::max(GetScrollLimit(SB_HORZ), 0));
    const int ny = std::clamp(cur.y + sizeScroll.cy, 0, std::max(GetScrollLimit(SB_VERT), 0));
    // FALSE tells the caller that nothing can move, for instance at the end of the range or
    // without bars.
    if (nx == cur.x && ny == cur.y)
        return FALSE;
    // With bDoScroll off this is a pure question: would the step move anything?
    if (!bDoScroll)
        return TRUE;
    // The content is not moved here: the core repaints after taking the new position.
    if (nx != cur.x)
        SetScrollPos(SB_HORZ, nx, TRUE);
    if (ny != cur.y)
        SetScrollPos(SB_VERT, ny, TRUE);
    return TRUE;
}

void CFODrawView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (pInfo) {
        PreparePrintDC(pDC, pInfo);
        return;
    }
    // The core prepares its own DCs; printing keeps the view's.
    if (pDC && pDC->IsPrinting())
        CScrollView::OnPrepareDC(pDC, pInfo);
}

// ---------------------------------------------------------------------------------------
// Initial update, activation, update and creation

void CFODrawView::OnInitialUpdate()
{
    // The initial update can run again for the same view; the shell is then kept rather than made
    // and attached anew.
    if (!m_pMsgShell) {
        m_pMsgShell.reset(CreateMsgShell());
        if (m_pMsgShell)
            m_pMsgShell->AttachCanvas(m_pModel, this);
    }
    // CView's version is called directly, passing over the scroll view's. It sends the first
    // OnUpdate, and the core's own initial update follows.
    CView::OnInitialUpdate();
    CFOViewCore::OnInitialUpdate();
    // The layout ran under the update lock: the buffer gets its first picture now.
    InvalidateDocRect(FALSE, FALSE);
}

void CFODrawView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    // Repeated activation with the same state does no layout work. On a real change the layout is
    // marked dirty before OnUpdate, so that the update finds the mark.
    if (bActivate != m_bActive) {
        m_bLayoutDirty = TRUE;
        OnUpdate(nullptr, 0, nullptr);
    }
    CFOViewCore::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CFODrawView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) { OnModelUpdate(pSender, lHint, pHint); }

void CFODrawView::OnDraw(CDC*) {}

int CFODrawView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The rulers come with the window, whichever way it is made.
    if (m_bCreateRulers && !m_pHorzRuler && !m_pVertRuler) {
        const int nUnit = 0;
        m_pHorzRuler = CreateHorzRuler(&nUnit);
        m_pVertRuler = CreateVertRuler(&nUnit);
    }
    // Registration needs the window handle, so it comes after the base class has succeeded; the -1
    // above makes the window creation fail.
    m_dropTarget.RegisterWnd(this);
    return 0;
}

BOOL CFODrawView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CScrollView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

// ---------------------------------------------------------------------------------------
// Context menu

void CFODrawView::ShowContextMenu(CWnd* pWnd, CPoint ptScreen)
{
    if (!m_pModel || !m_pModel->IsDesignMode())
        return;
    CWnd* pTarget = pWnd ? pWnd : this;
    CWnd* pOwner = pTarget;
    // Climbs from the clicked window to the first one that is not a child, normally the frame,
    // which then owns the menu and receives its commands.
    while (pOwner && (pOwner->GetStyle() & WS_CHILD) && pOwner->GetParent())
        pOwner = pOwner->GetParent();
    CPoint ptClient(ptScreen);
    // The menu key gives (-1, -1) instead of a place, so the menu opens at client point (1, 1) of
    // the target, converted to screen coordinates for tracking.
    if (ptScreen.x == -1 && ptScreen.y == -1) {
        ptClient = CPoint(1, 1);
        ptScreen = ptClient;
        pTarget->ClientToScreen(&ptScreen);
    } else {
        pTarget->ScreenToClient(&ptClient);
    }
    CPoint ptLogical(ptClient);
    // Rulers are tested with the client point, path points with the logical one, so both are kept.
    DPtoLPPoints(&ptLogical, 1);
    CMenu* pMenu = nullptr;
    CFODrawShape* pFirst = GetFirstSelected();
    // The order sets the priority: a ruler wins over the selection, and a single path shape in
    // point editing gets the point menu wherever the click fell. Otherwise a selected path point
    // must be hit.
    if (IsPointOnRuler(ptClient))
        pMenu = GetRulerMenu();
    else if (GetSelectionCount() == 1 && m_bEditPoints && pFirst && IsPathShape(pFirst))
        pMenu = GetPointEditMenu();
    else if (HitsSelectedPathPoint(ptLogical, 8))
        pMenu = GetPointEditMenu();
    else
        pMenu = GetCanvasMenu();
    if (!pMenu)
        return;
    // Remembered because the arrow replaces the canvas cursor while the menu is open.
    const HCURSOR hPrevious = m_hCurrentCursor;
    ::SetCursor(AfxLoadCursor(IDC_ARROW, TRUE));
    TrackCanvasMenu(pMenu, ptScreen, pOwner);
    // Released only after tracking has returned. An override of TrackCanvasMenu must therefore not
    // keep the menu pointer for later use.
    m_pContextMenu.reset();
    if (hPrevious)
        ::SetCursor(hPrevious);
}

void CFODrawView::TrackCanvasMenu(CMenu* pMenu, CPoint ptScreen, CWnd* pOwner)
{
    // The right button can pick items too, and the choice reaches pOwner as a WM_COMMAND message
    // rather than as a return value.
    if (pMenu)
        pMenu->TrackPopupMenu(TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, pOwner);
}
