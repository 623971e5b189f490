#pragma once
// The design canvas as a plain window: a child window, a captioned pop-up or the replacement of
// a dialog's control. It has no document (it loads and saves its page itself), keeps its own
// scroll bars and size box as child controls, gives every message and command to its message
// shell first and offers the view's print steps as its own operations.
#include "core/foviewcore.h"
#include "cstring.h"
#include "wnd.h"

#include <memory>

class CFOPCanvasMsgShell;
class CFODrawShape;
class CMenu;
class COleDataObject;
class CScrollBar;

// The machinery of the window host over its window class: the plain window below and the
// document view with its own bars (view/foextview.h) share it.
template <class TWnd>
class FOPDrawWndHost : public TWnd, public CFOViewCore {
public:
    FOPDrawWndHost();
    // Bars, size box and shell go first; the page stays its owner's.
    ~FOPDrawWndHost() override;

    using TWnd::ClientToScreen;
    using TWnd::DestroyWindow;
    using TWnd::GetClientRect;
    using TWnd::GetSafeHwnd;
    using TWnd::GetScrollBarCtrl;
    using TWnd::GetScrollInfo;
    using TWnd::GetScrollLimit;
    using TWnd::GetScrollPos;
    using TWnd::GetScrollRange;
    using TWnd::GetStyle;
    using TWnd::ScreenToClient;
    using TWnd::SetScrollPos;
    using TWnd::UpdateWindow;

    using CFOViewCore::GetScrollPosition;
    using CFOViewCore::InvalidateDocRect;

    // ---- Creation: every path ends in CreateExWnd, which sizes the canvas, makes the rulers,
    // runs the initial update and zooms to 100 %.
    virtual CFOPCanvasMsgShell* CreateMsgShell();
    virtual BOOL CreateWnd(DWORD dwStyle, DWORD dwExStyle, const RECT& rect, CWnd* pParent, UINT nID, LPVOID lpParam);
    virtual BOOL CreateChildWnd(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, LPVOID lpParam = nullptr);
    // A top-level captioned window ("BirdEye" without a title); an owner keeps its caption
    // active. A command that no handler takes closes it.
    virtual BOOL CreatePopupWnd(const RECT& rect, CWnd* pOwner, LPCTSTR lpszTitle);
    // The dialog's control of the id gives way to the canvas: same id, style (with WS_BORDER),
    // extended style and place. FALSE when the dialog has no such control.
    virtual BOOL ReplaceDlgItem(UINT nID, CWnd* pDialog);
    virtual BOOL CreateExWnd(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                             int y, int cx, int cy, CWnd* pParent, UINT nID, LPVOID lpParam);
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    // ---- The page from and to a file. Saving writes a whole new file in place of the old one.
    // Loading reads the file into a fresh page first: a file that cannot be read leaves the
    // shown page as it was. FALSE on failure, with the reason naming the file in
    // GetLastFileError.
    virtual BOOL SaveModelToFile(LPCTSTR lpszPath);
    virtual BOOL LoadModelFromFile(LPCTSTR lpszPath);
    const CString& GetLastFileError() const { return m_strFileError; }

    // ---- Initial update (once), invalidation, dialog codes
    virtual void OnInitialUpdate();
    virtual void InvalidateCanvas(BOOL bUpdateNow);
    virtual void InvalidateClient(BOOL bErase, BOOL bUpdateNow);
    virtual void InvalidateRectLog(CRect* pRect, BOOL bErase, BOOL bUpdateNow);
    virtual UINT GetDlgCodeFlags(UINT nCode) { return nCode | 0x87; }
    virtual int GetHelpHitId(int) { return 0; }

    // ---- Printing steps (a preview view or a subclass drives them). With print info the DC is
    // prepared at the print page's tile without moving the visible canvas.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    void OnHostPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // ---- Own scroll bars (canvas/view/fopdrawwnd_bars.cpp)
    virtual void RefreshScrollBars();
    virtual CScrollBar* GetHorzScrollBar() const { return m_pHorzScrollBar.get(); }
    virtual CScrollBar* GetVertScrollBar() const { return m_pVertScrollBar.get(); }
    CScrollBar* GetSizeBox() const { return m_pSizeBox.get(); }
    // Once, when both show flags are set and the canvas is not a tab page.
    virtual BOOL CreateScrollBars();
    // Ranges [origin, origin + page + margin] in logical units.
    virtual void SetScrollBarRanges();
    virtual void SetScrollBarPages(int cx, int cy);
    virtual void UpdateScrollBarPages();
    // A bar shows while its page is smaller than its range; TRUE when the shown pair changed.
    virtual BOOL UpdateScrollBarVisibility();
    virtual void LayoutScrollBars(int dx, int dy);
    virtual UINT GetNextControlId();
    virtual CScrollBar* NewScrollBar();
    // FALSE (nothing scrolled) for a bar that is not the canvas's own.
    virtual BOOL OnHScrollBar(UINT nCode, UINT nPos, HWND hBar);
    virtual BOOL OnVScrollBar(UINT nCode, UINT nPos, HWND hBar);
    virtual void ClampScrollPosition();
    // The window's standard bars (WS_HSCROLL / WS_VSCROLL) moved by the offsets within their
    // limits; FALSE when neither moves.
    virtual BOOL ScrollStdBars(int dx, int dy, BOOL bDoScroll);
    BOOL IsScrollBarVisible(BOOL bHorz) const;
    // Shows the pair and reserves the bands: TRUE when the pair changed.
    BOOL SetScrollBarsShown(BOOL bShowHorz, BOOL bShowVert);
    // Removes the own bars for good.
    void DeleteScrollBars();
    // The core's extent setters, then the bars follow.
    CSize SetViewportExt(int cx, int cy);
    CSize SetWindowExt(int cx, int cy);
    // The scroll layout again after the canvas origin or the page changed.
    void RefreshScrollLayout();
    // (horizontal bar's position, vertical bar's position); 100 for a bar that does not exist.
    CPoint GetHostScrollPos() const;
    void GetHostScrollRange(int nBar, int* pnMin, int* pnMax) const;

    // ---- Host protocol
    void SetCanvasCursor(int nCursorId) override;
    void SetStandardCursor(int nSystemCursorId) override;
    void GetCanvasClientRect(CRect& rect) override;
    BOOL IsCenterPage() override { return m_bCenterPage; }
    CSize GetPageShadowSize() override { return m_bOwnScrollBars ? CSize(0, 0) : CSize(21, 21); }
    CSize GetPageMargin() override { return CSize(80, 80); }
    // The canvas size in device units at the current scale, plus 18 on each axis.
    CSize GetTotalDeviceSize() override;
    void UpdateScrollBarPos() override;
    void UpdateScrollSizes() override;
    void OnHostLayout() override { UpdateScrollSizes(); }
    CSize OnCanvasSize(int cx, int cy) override;
    CSize SetScale(double sx, double sy) override;
    CPoint SetScrollPosition(int x, int y) override;
    CPoint SetPageOrigin(int x, int y) override;
    void ShowRulers(const BOOL* pbShow) override;
    void OnModelNotify(CObject* pSender, int nCode, LPARAM lParam) override;

    // ---- Drops the window makes shapes of itself. Data it can take (CanDropData) is offered as
    // a copy and its drop goes to OnDropData at the logical drop point; what that leaves (and
    // data it cannot take) goes to the core's own drag handling.
    virtual BOOL CanDropData(COleDataObject* pDataObject);
    // The shape of a dropped toolbox item: one of the item's own type, else a copy of its
    // composite, as the page makes it; null without an item or when none is made. The caller
    // holds one reference and adds it to the page.
    virtual CFODrawShape* CreateDroppedShape(COleDataObject* pDataObject);
    // TRUE when the drop was taken; the base takes nothing.
    virtual BOOL OnDropData(COleDataObject* pDataObject, const CPoint& ptLogical);
    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

    // ---- Window
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The wheel (point in screen pixels): Ctrl zooms about the point unless the horizontal bar
    // shows, when it scrolls sideways; otherwise one notch scrolls one line step.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    CFOPCanvasMsgShell* GetMsgShell() const { return m_pMsgShell.get(); }
    // The context menu of a right click or the menu key (screen point (-1, -1)), tracked with
    // the canvas window as owner so that its commands and their states come to the canvas.
    virtual void ShowContextMenu(CPoint ptScreen);
    virtual void TrackCanvasMenu(CMenu* pMenu, CPoint ptScreen, CWnd* pOwner);

    // ---- Members
    std::unique_ptr<CScrollBar> m_pHorzScrollBar;
    std::unique_ptr<CScrollBar> m_pVertScrollBar;
    std::unique_ptr<CScrollBar> m_pSizeBox;
    int m_nLineStep = 10;
    int m_cyHScroll;
    int m_cxVScroll;
    BOOL m_bInitialUpdated = FALSE;
    BOOL m_bNoErase = FALSE;
    BOOL m_bCenterPage = TRUE;
    BOOL m_bShowHorzBar = TRUE;
    BOOL m_bShowVertBar = TRUE;
    BOOL m_bOwnScrollBars = TRUE;
    std::unique_ptr<CFOPCanvasMsgShell> m_pMsgShell;
    BOOL m_bPrintPreview = FALSE;

protected:
    BOOL HasBothBars() const { return m_pHorzScrollBar && m_pVertScrollBar; }
    BOOL HasStdBar(int nBar) const;
    void AfterSize(int cx, int cy);
    // The page's margin (80, 80 device pixels) in logical units.
    CSize GetLogicalPageMargin();
    void ScrollWheelLines(BOOL bHorz, int nLines);
    // Scrolls by the code of the own bar; FALSE (nothing scrolled) when hBar is not that bar.
    BOOL ScrollByOwnBar(CScrollBar* pBar, BOOL bHorz, UINT nCode, HWND hBar);
    // After a new extent or client size: the position clamped, the bars' pages and shown pair.
    void FitBarsToCanvas();
    void RedrawBar(CScrollBar* pBar);

    // The left and top bands beside a hidden ruler.
    virtual int GetPlainBand() const { return 18; }
    // Whether a resize with both bars goes on to the window's own size handling.
    virtual BOOL RoutesSizeToMap() { return TRUE; }

    CString m_strFileError;
    BOOL m_bClosesOnCommand = FALSE;  // a pop-up: a command that no handler takes closes it
    BOOL m_bClamping = FALSE;
};

extern template class FOPDrawWndHost<CWnd>;

class CFOPDrawWnd : public FOPDrawWndHost<CWnd> {
    DECLARE_DYNCREATE(CFOPDrawWnd)
public:
    CFOPDrawWnd() = default;
    virtual void OnUpdate(CWnd* pSender, LPARAM lHint, CObject* pHint);

    DECLARE_MESSAGE_MAP()
};
