#pragma once
// The message shell of a canvas host: a window object that borrows the canvas window's handle
// and sees the canvas's messages and commands before the canvas does, dispatching them through
// its own message map (a subclass adds handlers to a canvas without deriving from its window;
// the shells themselves add none).
// Also the canvas handlers: objects the core offers mouse, key, focus and timer events first.
#include "core/foviewcore.h"
#include "wnd.h"

class CFODataModel;

class CFOPMsgShell : public CWnd {
    DECLARE_DYNAMIC(CFOPMsgShell)
public:
    CFOPMsgShell() = default;
    // The borrowed handle is let go first: the canvas window survives the shell.
    ~CFOPMsgShell() override;

    // The dispatch in progress answers this value instead of its own.
    virtual void SetResult(BOOL bResult);
    virtual void ReleaseWindow();
    virtual BOOL IsBorrowing() const { return m_bBorrowing; }
    virtual void AttachCanvas(CFODataModel* pModel, CFOViewCore* pCore) = 0;
    // FALSE for a null window or one without a handle.
    BOOL BorrowWindow(CWnd* pWnd);

    // FALSE while not borrowing; otherwise the shell's map, and SetResult's value when set.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // 0 unless borrowing and a handler set m_bCallDefault.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    BOOL m_bCallDefault = FALSE;
    BOOL m_bResultSet = FALSE;
    BOOL m_nResult = FALSE;
    BOOL m_bBorrowing = FALSE;
};

// The shell the canvas hosts make: it remembers the core and its page (neither owned) and takes
// only cursor, colour, context-menu, key, command, timer and mouse messages.
class CFOPCanvasMsgShell : public CFOPMsgShell {
public:
    CFOPCanvasMsgShell() = default;
    ~CFOPCanvasMsgShell() override;
    void AttachCanvas(CFODataModel* pModel, CFOViewCore* pCore) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Whether the shell takes the message at all.
    static BOOL IsShellMessage(UINT message);

    CFOViewCore* m_pCanvasCore = nullptr;
    CFODataModel* m_pPageModel = nullptr;
};

// A canvas handler: kept by the core under its id (one per id) and offered the events before
// the core handles them; a handled button release ends it when its flag for that button is set.
class FOPCanvasHandler : public FOCanvasListener {
public:
    FOPCanvasHandler(CFOViewCore* pCore, int nHandlerId);
    // The key the core keeps a handler of this id under.
    static const void* KeyOf(int nHandlerId);
    BOOL EndsOnRelease(UINT message) const override;
    CWnd* GetCanvasWnd() const;
    int GetHandlerId() const { return m_nHandlerId; }

    int m_nHandlerId;
    CFOViewCore* m_pCanvasCore;
    BOOL m_bEndOnLButtonUp = TRUE;
    BOOL m_bEndOnRButtonUp = TRUE;
};

// The core takes the handler over, deleting one of the same id first; null is ignored.
void FOAddCanvasHandler(CFOViewCore* pCore, FOPCanvasHandler* pHandler);
// Removes and deletes the handler of the id; nothing when there is none.
void FORemoveCanvasHandler(CFOViewCore* pCore, int nHandlerId);
