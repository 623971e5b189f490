#pragma once
// A property sheet made as a child control of a dialog: a tab per page on top, each page a
// dialog of its template shown as a child window. It takes part in the dialog's keyboard
// navigation, keeps its page where it was placed when it is resized, offers commands to its
// page and then to its parent, and updates its controls' state when the program is idle.
#include "tabs/fotabctrl.h"

class CDialog;

// Posted to the sheet to move the shown page into the kept page rectangle again.
constexpr UINT FOWM_SHEET_RELAYOUT = 33868;

class CFOPropertySheetCtrl : public CFOTabCtrl {
    DECLARE_DYNAMIC(CFOPropertySheetCtrl)
public:
    explicit CFOPropertySheetCtrl(LPCTSTR lpszCaption = nullptr, CWnd* pParent = nullptr, UINT nSelectPage = 0);
    ~CFOPropertySheetCtrl() override;

    // The sheet as a child of the parent (style -1: WS_CHILD | WS_VISIBLE | DS_CONTEXTHELP |
    // DS_SETFONT), with WS_EX_CONTROLPARENT; FALSE when it cannot be made.
    virtual BOOL Create(CWnd* pParent, DWORD dwStyle = DWORD(-1), DWORD dwExStyle = 0, UINT nID = 0);
    // The page's window from its template as a child of the sheet, under a tab with the
    // caption (the template's caption when empty); the page stays the caller's.
    BOOL AddPage(CDialog* pPage, UINT nIDTemplate, LPCTSTR lpszCaption = nullptr);
    int GetPageCount() const { return static_cast<int>(m_pageWnds.size()); }
    CDialog* GetPage(int nPage) const;
    CDialog* GetActivePageDialog() const;
    // The active page's data exchange first, then every other page's that has a window;
    // FALSE at the first that fails.
    virtual BOOL UpdateAllPages(BOOL bSave);
    virtual void OnIdleUpdate(LONG nIdleCount);
    virtual void OnSheetInitialized();
    virtual BOOL AllowCancel() { return TRUE; }
    virtual BOOL AllowOK() { return TRUE; }
    virtual BOOL OnEscapeKey(MSG*) { return FALSE; }
    virtual BOOL OnEnterKey(MSG*) { return FALSE; }
    // Escape and Enter, except in a multi-line edit: the hooks' answer; FALSE otherwise.
    virtual BOOL PreTranslateKey(MSG* pMsg);
    // Each control of the sheet and its pages asks the target for its state.
    virtual void UpdateControls(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
    virtual BOOL OnTabChanged(NMHDR* pNotify, LRESULT* pResult);
    // The sheet's own table, then, for commands and updates of ids 0x8000-0xEFFF, the parent.
    virtual BOOL RouteCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void RecalcLayout() override;
    BOOL IsControl() const { return m_bControl; }
    BOOL IsInitialized() const { return m_bInitialized; }
    CRect GetKeptPageRect() const { return m_rcPage; }
    // The page's place; the rectangle measured at the start changes nothing.
    void SetPageRect(const CRect& rc);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void LayoutOnSize();

    CString m_strCaption;
    UINT m_nSelectPage = 0;
    BOOL m_bControl = FALSE;
    CRect m_rcPage;
    CRect m_rcTabInit;
    CRect m_rcPageInit;
    BOOL m_bInitialized = FALSE;
    BOOL m_bRouting = FALSE;
    // The pages' windows by handle: a page destroyed first is gone from the list.
    std::vector<HWND> m_pageWnds;
};
