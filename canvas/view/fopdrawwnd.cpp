/*
 * Runs the drawing canvas inside an ordinary window: it creates the window, feeds its messages to
 * the canvas core and moves pages between the core and files. The initial update during creation
 * also makes the message shell. From then on OnWndMsg shows messages to the shell, handles sizing,
 * scrolling, painting and the context menu itself, and passes the rest to the shared canvas
 * routing and last to TWnd. Steps that must not repaint midway stand between SetUpdateLock(TRUE)
 * and SetUpdateLock(FALSE), so an early return added between the two would leave the lock set.
 */
#include "fopdrawwnd.h"

#include "archive.h"
#include "dc.h"
#include "file.h"
#include "docview.h"
#include "focanvascmdmap.h"
#include "fodrawview.h"
#include "fopcanvasmsgs.h"
#include "fopmsgshell.h"
#include "gdiobj.h"
#include "menu.h"
#include "geom/fogeom.h"
#include "core/focanvaswnds.h"
#include "page/foarchivefile.h"
#include "page/fotoolboxitem.h"
#include "page/fodatamodel.h"
#include "print.h"
#include "scrollbar.h"
#include "sysfile.h"
#include "shape/fodrawshape.h"
#include "windc.h"


#include <cstdlib>
#include <memory>

IMPLEMENT_DYNCREATE(CFOPDrawWnd, CWnd)

BEGIN_MESSAGE_MAP(CFOPDrawWnd, CWnd)
    FO_CANVAS_COMMAND_ROWS(FOCanvasHostKind::kWindow)
END_MESSAGE_MAP()

void CFOPDrawWnd::OnUpdate(CWnd* pSender, LPARAM lHint, CObject* pHint) { OnModelUpdate(pSender, lHint, pHint); }

namespace {

// WS_EX_DLGMODALFRAME | WS_EX_TOPMOST of the pop-up.
constexpr DWORD kFopPopupExStyle = 0x00000009;
constexpr UINT kFopBirdEyeTitleId = 29168;
// WM_NCACTIVATE: the owner keeps its caption active.
constexpr UINT kFopNcActivate = 0x0086;

}  // namespace

template <class TWnd>
FOPDrawWndHost<TWnd>::FOPDrawWndHost() : m_cyHScroll(GetSystemMetrics(SM_CYHSCROLL)), m_cxVScroll(GetSystemMetrics(SM_CXVSCROLL))
{
    SetCanvasWnd(this);
}

template <class TWnd>
FOPDrawWndHost<TWnd>::~FOPDrawWndHost()
{
    // The core must not reach the window while it goes.
    SetUpdateLock(TRUE);
    // Explicit resets fix the order. Left to the language, members go in reverse order of
    // declaration, which would take the shell before the bars.
    m_pHorzScrollBar.reset();
    m_pVertScrollBar.reset();
    m_pSizeBox.reset();
    m_pMsgShell.reset();
}

// ---------------------------------------------------------------------------------------
// Creation

template <class TWnd>
CFOPCanvasMsgShell* FOPDrawWndHost<TWnd>::CreateMsgShell() { return new CFOPCanvasMsgShell; }

// Takes a position and a size, not a rectangle: x 10 with cx 200 gives a right edge of 210. When
// the window cannot be created, none of the set-up below runs and the caller gets FALSE.
template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::CreateExWnd(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                              int y, int cx, int cy, CWnd* pParent, UINT nID, LPVOID lpParam)
{
    if (!TWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, CRect(x, y, x + cx, y + cy), pParent, nID,
                        lpParam))
        return FALSE;
    // The size WM_SIZE gives: the client area as it is, in either y direction.
    CRect rc;
    GetClientRect(&rc);
    OnCanvasSize(rc.Width(), rc.Height());
    if (m_bCreateRulers && !m_pHorzRuler && !m_pVertRuler) {
        const int nUnit = 0;
        m_pHorzRuler = CreateHorzRuler(&nUnit);
        m_pVertRuler = CreateVertRuler(&nUnit);
    }
    OnInitialUpdate();
    UpdateRulers();
    const BOOL bScroll = FALSE;
    ZoomToPercent(100, 0, &bScroll);
    return TRUE;
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::CreateWnd(DWORD dwStyle, DWORD dwExStyle, const RECT& rect, CWnd* pParent, UINT nID, LPVOID lpParam)
{
    const CRect rc(rect);
    const BOOL bCreated =
        CreateExWnd(dwExStyle, nullptr, nullptr, dwStyle, rc.left, rc.top, rc.Width(), rc.Height(), pParent, nID, lpParam);
    if (bCreated)
        UpdateWindow();
    return bCreated;
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::CreateChildWnd(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, LPVOID lpParam)
{
    return CreateWnd(dwStyle, 0, rect, pParent, nID, lpParam);
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                         CCreateContext* pContext)
{
    return CreateWnd(dwStyle, 0, rect, pParentWnd, nID, pContext);
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::CreatePopupWnd(const RECT& rect, CWnd* pOwner, LPCTSTR lpszTitle)
{
    // Only a null title falls back to the string resource and then to the literal; an empty string
    // is kept and gives a blank caption.
    CString strTitle;
    if (lpszTitle)
        strTitle = lpszTitle;
    else if (!strTitle.LoadString(kFopBirdEyeTitleId))
        strTitle = u"BirdEye";
    m_bClosesOnCommand = TRUE;
    const CRect rc(rect);
    if (!CreateExWnd(kFopPopupExStyle, nullptr, strTitle, WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU,
                     rc.left, rc.top, rc.Width(), rc.Height(), nullptr, 0, nullptr)) {
        m_bClosesOnCommand = FALSE;
        return FALSE;
    }
    if (pOwner && pOwner->GetSafeHwnd())
        pOwner->SendMessage(kFopNcActivate, TRUE, 0);
    return TRUE;
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::ReplaceDlgItem(UINT nID, CWnd* pDialog)
{
    CWnd* pControl = pDialog ? pDialog->GetDlgItem(static_cast<int>(nID)) : nullptr;
    if (!pControl)
        return FALSE;
    // Everything is read off the old control first, since DestroyWindow ends its handle.
    // GetWindowRect answers in screen coordinates, while a child is placed in its parent's client
    // coordinates, hence ScreenToClient.
    const DWORD dwStyle = pControl->GetStyle();
    const DWORD dwExStyle = pControl->GetExStyle();
    CRect rc;
    pControl->GetWindowRect(&rc);
    pDialog->ScreenToClient(&rc);
    pControl->DestroyWindow();
    return CreateWnd(dwStyle | WS_BORDER, dwExStyle, rc, pDialog, nID, nullptr);
}

// ---------------------------------------------------------------------------------------
// The page from and to a file

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::SaveModelToFile(LPCTSTR lpszPath)
{
    m_strFileError.Empty();
    const CString strPath(lpszPath ? lpszPath : u"");
    if (!m_pModel) {
        m_strFileError = u"Cannot save \"" + strPath + u"\": the canvas shows no page.";
        return FALSE;
    }
    // The page is written to memory first, so a Serialize that throws leaves the file on disk
    // untouched. Close comes before Detach because an archive buffers its output; detached
    // earlier, the bytes could lack their tail.
    CMemFile mem;
    try {
        CArchive ar(&mem, CArchive::store);
        ar.m_strFileName = strPath;
        m_pModel->Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        m_strFileError = u"Cannot save \"" + strPath + u"\": " + e.GetReason();
        return FALSE;
    }
    const std::vector<BYTE> bytes = mem.Detach();
    CString strReason;
    if (!WriteFileReplacing(strPath, bytes.data(), bytes.size(), &strReason)) {
        m_strFileError = u"Cannot save \"" + strPath + u"\": " + strReason;
        return FALSE;
    }
    return TRUE;
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::LoadModelFromFile(LPCTSTR lpszPath)
{
    m_strFileError.Empty();
    const CString strPath(lpszPath ? lpszPath : u"");
    if (!m_pModel) {
        m_strFileError = u"Cannot open \"" + strPath + u"\": the canvas shows no page.";
        return FALSE;
    }
    // A fresh page of the same class reads the file first; the shown page changes only when
    // the whole file could be read.
    {
        // Made through the runtime class, so that a subclassed page is read by its own Serialize.
        // The inner braces free this trial page before the shown one is touched.
        std::unique_ptr<CObject> pTrial(m_pModel->GetRuntimeClass()->CreateObject());
        auto* pPage = dynamic_cast<CFODataModel*>(pTrial.get());
        if (!pPage) {
            m_strFileError = u"Cannot open \"" + strPath + u"\": the page cannot be made.";
            return FALSE;
        }
        CString strError;
        if (!FOLoadArchiveFile(strPath, [pPage](CArchive& ar) { pPage->Serialize(ar); }, FOReleaseFile, &strError,
                               FOEmptyFile::kRefused)) {
            m_strFileError = strError.IsEmpty() ? u"Cannot open \"" + strPath + u"\"." : strError;
            return FALSE;
        }
    }
    // The same file is read a second time, now into the shown page. The lock spans reset, read and
    // layout so that no half-built page is drawn, and success and failure both reach the unlock
    // below.
    SetUpdateLock(TRUE);
    m_pModel->ResetContent();
    const BOOL bLoaded = m_pModel->LoadFromFile(strPath);
    if (bLoaded) {
        SetMapModeValue(MM_ANISOTROPIC);
        // Window and viewport get the same extents, so for a page of 800 by 600 the two alone give
        // a ratio of 1. The scroll layout depends on origin and page and therefore follows them.
        const CRect r = m_pModel->GetExtentRect();
        SetPageOrigin(r.left, r.top);
        SetViewportExt(r.Width(), r.Height());
        SetWindowExt(r.Width(), r.Height());
        RefreshScrollLayout();
        ClearSelection(FALSE, TRUE, TRUE);
        m_nDrawShapeType = 0;
        m_nTrackMode = 0;
        CreateOffscreenBuffer();
        RenderOffscreenAll();
        for (int i = 0; i < m_pModel->GetShapeCount(); ++i)
            AttachControlWindows(m_pModel->GetShapeAt(i));
        UpdateRulers();
        m_pModel->SetPrintMargins(CRect(200, 200, 200, 200));
        m_pModel->SelectPrinter();
    } else {
        m_strFileError = u"Cannot open \"" + strPath + u"\": the file changed while it was read.";
    }
    SetUpdateLock(FALSE);
    if (bLoaded) {
        RefreshScrollBars();
        InvalidateCanvas(FALSE);
    }
    return bLoaded;
}

// ---------------------------------------------------------------------------------------
// Initial update and invalidation

template <class TWnd>
void FOPDrawWndHost<TWnd>::OnInitialUpdate()
{
    if (m_bInitialUpdated)
        return;
    // Made here and not in the constructor, where the virtual CreateMsgShell would not reach a
    // subclass's override. An override may return null; the message and command routing then works
    // without a shell.
    if (!m_pMsgShell) {
        m_pMsgShell.reset(CreateMsgShell());
        if (m_pMsgShell)
            m_pMsgShell->AttachCanvas(m_pModel, this);
    }
    CFOViewCore::OnInitialUpdate();
    // Own bars need both flags; with either cleared none are made here. A tab page creates no bars
    // but still goes through the other steps.
    if (m_bShowHorzBar && m_bShowVertBar) {
        if (!IsTabPage())
            CreateScrollBars();
        SetScrollBarRanges();
        UpdateScrollBarVisibility();
        UpdateScrollBarPages();
        LayoutScrollBars(0, 0);
    }
    m_bInitialUpdated = TRUE;
    // The layout ran under the update lock: the buffer gets its first picture now.
    InvalidateCanvas(FALSE);
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::InvalidateCanvas(BOOL bUpdateNow)
{
    const BOOL bRecalc = TRUE;
    CFOViewCore::InvalidateDocRect(!m_bNoErase, bUpdateNow, &bRecalc);
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::InvalidateClient(BOOL bErase, BOOL bUpdateNow)
{
    // With the lock set, no page or no window, the request is dropped and not remembered. Whoever
    // unlocks has to invalidate anew, as LoadModelFromFile does.
    if (IsUpdateLocked() || !m_pModel || !GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    InvalidateLogRect(rc, bErase, bUpdateNow);
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::InvalidateRectLog(CRect* pRect, BOOL bErase, BOOL bUpdateNow)
{
    if (pRect)
        InvalidateLogRect(*pRect, bErase, bUpdateNow);
}


// ---------------------------------------------------------------------------------------
// Printing steps

template <class TWnd>
void FOPDrawWndHost<TWnd>::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pInfo) {
        PrepareDC(pDC, TRUE);
        return;
    }
    // The tile's place is set straight into the scroll position, so the bars stay still.
    const CPoint ptSaved = m_ptScroll;
    const int nPage = static_cast<int>(pInfo->m_nCurPage);
    RECT rcTile{}, rcPrint{};
    GetPrintPageRectAt(&rcTile, &nPage);
    GetPrintPageRect(&rcPrint);
    const int d = GetYDirection();
    // Shifts the origin so that the tile starts at the print area's corner. With a tile top of
    // 1000 and a print top of 100 the position is 900 when the y direction is 1, and 1100 when it
    // is -1.
    m_ptScroll = CPoint(rcTile.left - rcPrint.left, rcTile.top - d * rcPrint.top);
    PrepareDC(pDC, FALSE);
    m_ptScroll = ptSaved;
    // A maximum page of 0xFFFF means that no page count was set; such a job ends after page 1,
    // while a known maximum leaves the end to the print loop.
    pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::OnHostPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (pInfo)
        m_rcPrint = pInfo->m_rectDraw;
    PrintPage(pDC, pInfo);
}

// ---------------------------------------------------------------------------------------
// Host protocol

template <class TWnd>
void FOPDrawWndHost<TWnd>::SetCanvasCursor(int nCursorId)
{
    m_hCurrentCursor = AfxLoadCursor(static_cast<UINT>(nCursorId), FALSE);
    CFOViewCore::OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::SetStandardCursor(int nSystemCursorId)
{
    m_hCurrentCursor = AfxLoadCursor(static_cast<UINT>(nSystemCursorId), TRUE);
    CFOViewCore::OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::GetCanvasClientRect(CRect& rect)
{
    if (!GetSafeHwnd()) {
        rect.SetRect(0, 0, 100, 100);
        return;
    }
    GetClientRect(&rect);
    if (!IsTabPage()) {
        if (IsScrollBarVisible(TRUE))
            rect.bottom -= m_cyHScroll;
        if (IsScrollBarVisible(FALSE))
            rect.right -= m_cxVScroll;
    }
    if (GetYDirection() != 1) {
        rect.top -= FORound(10.0 / m_dScaleX);
        rect.bottom += FORound(m_cxVScroll / m_dScaleY);
    }
}

template <class TWnd>
CSize FOPDrawWndHost<TWnd>::GetTotalDeviceSize()
{
    if (!m_pModel)
        return CSize(100, 100);
    CSize size = m_pModel->GetCanvasRect().Size();
    // Any mode but MM_TEXT needs a DC to turn logical into device units, and a 1 by 1 image is
    // enough for that. Modes whose y axis points up can give a negative height, hence the abs.
    if (m_nMapMode != MM_TEXT) {
        CImageDC dc(1, 1);
        dc.SetMapMode(m_nMapMode);
        dc.LPtoDP(&size);
        size.cy = std::abs(size.cy);
    }
    // Every scale divides, 0.2 (500 %) included.
    size.cx = FORound(size.cx / m_dScaleX);
    size.cy = FORound(size.cy / m_dScaleY);
    // In MM_TEXT a page 1000 wide at scale 0.2 becomes 1000 / 0.2 = 5000, and with the extra 18
    // the result is 5018.
    return CSize(size.cx + 18, size.cy + 18);
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::OnModelNotify(CObject* pSender, int nCode, LPARAM lParam)
{
    CFOViewCore::OnModelNotify(pSender, nCode, lParam);
    // New extents come with the page's size change: the bars follow them.
    if (nCode == 1004 && m_pModel)
        RefreshScrollBars();
}

// ---------------------------------------------------------------------------------------
// Drops made by the window

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::CanDropData(COleDataObject*) { return FALSE; }

template <class TWnd>
CFODrawShape* FOPDrawWndHost<TWnd>::CreateDroppedShape(COleDataObject* pDataObject)
{
    CFOToolBoxItem item;
    if (!m_pModel || !FOLoadToolBoxItemFromData(&item, pDataObject))
        return nullptr;
    return m_pModel->CreateShapeFromToolItem(&item);
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::OnDropData(COleDataObject*, const CPoint&) { return FALSE; }

template <class TWnd>
DROPEFFECT FOPDrawWndHost<TWnd>::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // CanDropData answers FALSE in this class, so the plain canvas leaves every drag to the core
    // until a subclass overrides it.
    if (m_pModel && m_pModel->IsDesignMode() && CanDropData(pDataObject))
        return DROPEFFECT_COPY;
    return CFOViewCore::OnDragEnter(pDataObject, dwKeyState, point);
}

template <class TWnd>
DROPEFFECT FOPDrawWndHost<TWnd>::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    // A drag the core tracks itself stays the core's.
    if (m_nTrackMode != 6 && m_nTrackMode != 7 && m_pModel && m_pModel->IsDesignMode() && CanDropData(pDataObject))
        return DROPEFFECT_COPY;
    return CFOViewCore::OnDragOver(pDataObject, dwKeyState, point);
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    // The same test as in OnDragOver, so a drag shown there as a copy is also offered to
    // OnDropData. Only a copy of the point is converted, because the core's OnDrop below takes the
    // point as it came.
    if (m_nTrackMode != 6 && m_nTrackMode != 7 && m_pModel && m_pModel->IsDesignMode() && CanDropData(pDataObject)) {
        CPoint ptLogical(point);
        DPtoLPPoint(&ptLogical);
        if (OnDropData(pDataObject, ptLogical))
            return TRUE;
    }
    return CFOViewCore::OnDrop(pDataObject, dropEffect, point);
}

// ---------------------------------------------------------------------------------------
// Routing

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lDummy = 0;
    if (!pResult)
        pResult = &lDummy;
    // The shell sees the message first; every message goes on whatever it answered.
    if (m_pMsgShell) {
        // The shell's result goes into its own variable and is dropped, so it cannot overwrite the
        // answer of the handler that follows.
        LRESULT lShell = 0;
        m_pMsgShell->OnWndMsg(message, wParam, lParam, &lShell);
    }
    // The core message is a registered one: it is none of the messages below.
    switch (message) {
    case WM_SIZE:
        AfterSize(LOWORD(lParam), HIWORD(lParam));
        // Unless both own bars exist and the host lets sizes through, the message ends here and
        // TWnd's own size handling does not see it.
        if (!HasBothBars() || !RoutesSizeToMap()) {
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // Scrolling ends an open in-place edit, under the lock so that closing it does not repaint
        // at the old position. This happens even when the bar turns out to belong to another
        // control.
        SetUpdateLock(TRUE);
        EndInplaceEdit();
        SetUpdateLock(FALSE);
        const auto hBar = reinterpret_cast<HWND>(lParam);
        const BOOL bOwn = message == WM_HSCROLL ? OnHScrollBar(LOWORD(wParam), HIWORD(wParam), hBar)
                                                : OnVScrollBar(LOWORD(wParam), HIWORD(wParam), hBar);
        if (!bOwn)
            break;  // another child control's bar: default routing
        RedrawBar(message == WM_HSCROLL ? m_pVertScrollBar.get() : m_pHorzScrollBar.get());
        *pResult = 0;
        return TRUE;
    }
    case WM_MOUSEWHEEL:
        // The high word is unsigned: one notch towards the user, -120, arrives as 65416, and the
        // cast to short restores the sign. GET_X_LPARAM and GET_Y_LPARAM do the same for points
        // left of or above the primary screen.
        SetUpdateLock(TRUE);
        EndInplaceEdit();
        SetUpdateLock(FALSE);
        *pResult = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                                CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        RedrawBar(m_pHorzScrollBar.get());
        RedrawBar(m_pVertScrollBar.get());
        return TRUE;
    case WM_PAINT: {
        CPaintDC dc(this);
        OnPrepareDC(&dc, nullptr);
        // With CView as TWnd both bases have an OnDraw, and the cast settles which one is meant.
        static_cast<CFOViewCore*>(this)->OnDraw(&dc);
        *pResult = 0;
        return TRUE;
    }
    case WM_CONTEXTMENU:
        ShowContextMenu(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        *pResult = 0;
        return TRUE;
    default: break;
    }
    // A size with both bars and a scroll from another control's bar leave the switch by break, so
    // they too pass through the shared routing.
    if (FORouteCanvasMessage(*this, *this, message, wParam, lParam, pResult))
        return TRUE;
    return TWnd::OnWndMsg(message, wParam, lParam, pResult);
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg)
        return FALSE;
    if (FOTranslateCanvasKeys(this, pMsg))
        return TRUE;
    return TWnd::PreTranslateMessage(pMsg);
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Here a TRUE from the shell ends the route, unlike in OnWndMsg, where its answer is ignored.
    // This covers command state queries too, as they come through the same function.
    if (m_pMsgShell && m_pMsgShell->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return TWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (FORouteCanvasCommand(*this, wParam, lParam))
        return TRUE;
    ForwardCommandToEditors(wParam, lParam);
    if (TWnd::OnCommand(wParam, lParam))
        return TRUE;
    // Reached only when nobody took the command. No member may be used after DestroyWindow, since
    // a window class can delete its object while the window is destroyed.
    if (m_bClosesOnCommand && GetSafeHwnd()) {
        DestroyWindow();
        return TRUE;
    }
    return FALSE;
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Two answers are kept apart: the routing's return value says whether the notification was
    // taken, bAnswer what to give back, so one that was taken can still answer FALSE.
    BOOL bAnswer = FALSE;
    if (FORouteCanvasNotify(*this, wParam, lParam, pResult, &bAnswer))
        return bAnswer;
    return TWnd::OnNotify(wParam, lParam, pResult);
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::ShowContextMenu(CPoint ptScreen)
{
    if (!m_pModel || !m_pModel->IsDesignMode() || !GetSafeHwnd())
        return;
    CPoint ptClient(ptScreen);
    // The menu key sends (-1, -1) instead of a place, so the menu opens at client point (1, 1).
    // Both forms of the point are needed: client for the hit tests, screen for the tracking.
    if (ptScreen.x == -1 && ptScreen.y == -1) {
        ptClient = CPoint(1, 1);
        ptScreen = ptClient;
        ClientToScreen(&ptScreen);
    } else {
        ScreenToClient(&ptClient);
    }
    CPoint ptLogical(ptClient);
    DPtoLPPoints(&ptLogical, 1);
    // Tested in order: the ruler by client point, then a selected path point by logical point with
    // a tolerance of 8, then the canvas menu as the default.
    CMenu* pMenu = IsPointOnRuler(ptClient)                ? GetRulerMenu()
                   : HitsSelectedPathPoint(ptLogical, 8) ? GetPointEditMenu()
                                                         : GetCanvasMenu();
    if (!pMenu)
        return;
    TrackCanvasMenu(pMenu, ptScreen, this);
    m_pContextMenu.reset();
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::TrackCanvasMenu(CMenu* pMenu, CPoint ptScreen, CWnd* pOwner)
{
    if (pMenu)
        pMenu->TrackPopupMenu(TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, pOwner);
}

template <class TWnd>
int FOPDrawWndHost<TWnd>::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Answering -1 to WM_CREATE makes Windows destroy the window. The drop target is registered
    // only after the base has succeeded, when there is a window to register.
    if (TWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_dropTarget.RegisterWnd(this);
    return 0;
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::AfterSize(int cx, int cy)
{
    SetUpdateLock(TRUE);
    EndInplaceEdit();
    SetUpdateLock(FALSE);
    OnCanvasSize(cx, cy);
    if (!HasBothBars()) {
        const BOOL bRecalc = TRUE;
        CFOViewCore::InvalidateDocRect(FALSE, FALSE, &bRecalc);
        return;
    }
    if (m_pModel) {
        CPoint pos(0, 0);
        if (HasStdBar(SB_HORZ) || HasStdBar(SB_VERT)) {
            // The structs start unfilled, so a failed query has to set nTrackPos itself; otherwise
            // the scroll would go to a random place. Without standard bars pos stays (0, 0).
            SCROLLINFO h, v;
            h.cbSize = v.cbSize = sizeof(SCROLLINFO);
            if (!GetScrollInfo(SB_HORZ, &h, SIF_ALL))
                h.nTrackPos = 0;
            if (!GetScrollInfo(SB_VERT, &v, SIF_ALL))
                v.nTrackPos = 0;
            pos = CPoint(h.nTrackPos, v.nTrackPos);
        }
        ScrollToDevicePos(pos.x, pos.y);
    }
    m_bRulerUnitChanged = FALSE;
    if (m_nZoomMode == 2)
        FitPageToWindow();
}

template <class TWnd>
BOOL FOPDrawWndHost<TWnd>::HasStdBar(int nBar) const
{
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        return pBar->IsWindowEnabled();
    return (GetStyle() & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

template <class TWnd>
void FOPDrawWndHost<TWnd>::RedrawBar(CScrollBar* pBar)
{
    if (pBar && pBar->GetSafeHwnd())
        pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The member bodies above are in a source file, so they exist only for the window classes
// instantiated here; another TWnd needs its own line.
template class FOPDrawWndHost<CWnd>;
template class FOPDrawWndHost<CView>;
