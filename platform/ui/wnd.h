#pragma once
// Windows: a CWnd owns a QWidget and turns its events into messages and handlers.
#include "cmdtarget.h"

#include <functional>

class CDC;
class CScrollBar;
class CCreateContext;
class CFrameWnd;
class QWidget;

// One mouse, wheel or key event as the handlers see it. The point is in client pixels of the
// window the record is given to; zDelta is a wheel notch (WHEEL_DELTA, signed).
struct CInputRecord {
    UINT message = WM_NULL;
    UINT nFlags = 0;      // MK_ flags of mouse messages
    CPoint point;         // client point of mouse messages
    UINT nChar = 0;       // VK_ key of key messages, the character of WM_CHAR / WM_SYSCHAR
    UINT nRepCnt = 1;
    BOOL bAltDown = FALSE;
    BOOL bPrevDown = FALSE;  // key messages: the key was already down (auto-repeat)
    short zDelta = 0;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    // Destroys the window when this object owns it; a borrowed handle is left alone.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }
    // The object that owns the window, or null.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }
    static BOOL IsWindowHandle(HWND hWnd);
    // Uses another window's handle: an owned handle is only borrowed (messages still go to its
    // owner, destroying this object leaves the window), a handle without owner is taken over.
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Takes over a window made by another object (a dialog's control): this object becomes its
    // owner and gets its messages; the previous object lets go of it.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow() { return Detach(); }
    BOOL IsWindow() const { return IsWindowHandle(m_hWnd); }
    // The window's widget (null without a window).
    QWidget* GetWidget() const;

    // Creation. A window with WS_CHILD is a child of pParentWnd; without it a top-level window
    // (WS_POPUP: without frame decorations).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();
    virtual void PostNcDestroy() {}

    // Messages. WindowProc is the entry of every message: OnWndMsg, then DefWindowProc for
    // what it did not handle.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The base handling of the message being handled.
    LRESULT Default();
    // Keyboard messages go here first, from the focus window up to its top-level parent;
    // TRUE swallows the message.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The message being handled.
    static const MSG* GetCurrentMessage();

    // Input: a record becomes its message (after WM_SETCURSOR for mouse records) and is sent
    // through PreTranslateMessage and WindowProc. Key state follows the record. TRUE when a
    // PreTranslateMessage took the message.
    BOOL DispatchInput(const CInputRecord& rec);

    // Tree, ids and styles
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetTopLevelParent() const;
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    // The window's font (its widget's): the font stays the caller's.
    void SetFont(class CFont* pFont, BOOL bRedraw = TRUE);
    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;
    CString GetWindowText() const;
    // The windows of the process without parent, in creation order.
    static std::vector<CWnd*> GetTopLevelWindows();

    // Geometry (client and parent-client pixels; window rectangles in screen pixels)
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    void DragAcceptFiles(BOOL bAccept = TRUE);

    // Painting: the invalid area collects until the next paint (or UpdateWindow) sends WM_PAINT.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, void* prgnUpdate = nullptr, UINT flags = RDW_INVALIDATE);
    // Moves the client area's pixels and invalidates what is uncovered.
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);
    // What the window shows: the painted pixels with the XOR overlay on top.
    void GrabClient(class QImage& image);

    // Timers: a second SetTimer with the same id restarts it; no WM_TIMER after KillTimer.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD) = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Mouse capture
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // Scroll bars: the window's own (WS_HSCROLL / WS_VSCROLL), or the parent's shared bar
    // controls with the ids AFX_IDW_HSCROLL_FIRST / AFX_IDW_VSCROLL_FIRST when it has them.
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
    BOOL SetScrollInfo(int nBar, LPCSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    int GetScrollLimit(int nBar) const;
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);

    // Message handlers. A handler that is not overridden (or whose override calls the base)
    // leaves the message to DefWindowProc.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual void OnRButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnMButtonDown(UINT nFlags, CPoint point);
    virtual void OnMButtonUp(UINT nFlags, CPoint point);
    virtual void OnMButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    // pt in screen pixels
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    virtual void OnMouseHWheel(UINT nFlags, short zDelta, CPoint pt);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // pos in screen pixels; (-1, -1) from the keyboard
    virtual void OnContextMenu(CWnd* pWnd, CPoint pos);
    virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnCaptureChanged(CWnd* pWnd);
    virtual void OnCancelMode();
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual void OnClose();
    virtual void OnShowWindow(BOOL bShow, UINT nStatus);
    virtual void OnDropFiles(HDROP hDropInfo);

    // The cursor shown over the client area when no handler sets one (IDC_ARROW's).
    void SetClassCursor(HCURSOR hCursor) { m_hClassCursor = hCursor; }

protected:
    // Makes the widget of a new window; controls give their own kind.
    virtual QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs);
    HCURSOR m_hClassCursor = nullptr;

private:
    BOOL DispatchBuiltIn(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL m_bOwner = FALSE;
    friend struct HWND__;
};

// Registered window messages: the same name gives the same number (0xC000-0xFFFF), within the
// process only. Handlers get no ownership of what a message's parameters point to.
UINT RegisterWindowMessage(LPCTSTR lpString);
// Sent at once to every top-level window, then to the subscribers of the message.
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0xFFFF));
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// A subscriber of a (registered) message outside any window; the id removes it.
using AfxMessageSubscriber = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;
UINT_PTR AfxSubscribeMessage(UINT message, AfxMessageSubscriber fn);
void AfxUnsubscribeMessage(UINT_PTR nSubscription);

// Cursors: the program's cursor pictures by resource id (":/cursors/<id>.png", hot spot from
// the picture's "HotSpot" text "x,y", or a file of the folder set below, or a picture the
// program registered as an RT_CURSOR resource), IDC_ ids for the system's. SetCursor shows the cursor on the window under the mouse and answers the last one.
HCURSOR AfxLoadCursor(UINT nIDResource, BOOL bStock);
HCURSOR LoadCursor(HINSTANCE hInstance, UINT nIDCursor);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// SetCursor without its answer, in the form the shapes' cursor hook takes.
void AfxSetCursor(HCURSOR hCursor);
void AfxSetCursorFolder(const CString& strFolder);
// The Qt shape of a cursor handle, or -1 for a picture cursor (for tests and the programs).
int AfxGetCursorShape(HCURSOR hCursor);

BOOL ReleaseCapture();
// Keyboard state that GetKeyState answers, set by the input of each event.
void AfxSetKeyState(UINT nVirtKey, BOOL bDown);

// Files dropped on a window that accepts them (WM_DROPFILES).
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPTSTR lpszFile, UINT cch);
CString AfxDragQueryFile(HDROP hDrop, UINT iFile);
void DragFinish(HDROP hDrop);
