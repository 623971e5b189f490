#pragma once
// A property sheet made as a child control: a tab per page on top, each page a dialog of its
// template shown as a child window.
#include "controls/fotabctrl.h"

class CDialog;

class CFOPropertySheetCtrl : public CFOTabCtrl {
    DECLARE_DYNAMIC(CFOPropertySheetCtrl)
public:
    CFOPropertySheetCtrl();
    ~CFOPropertySheetCtrl() override;

    // The sheet as a child of the parent; FALSE when it cannot be made.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle, UINT nID = 0);
    using CFOTabCtrl::Create;
    // The page's window from its template as a child of the sheet, under a tab with the
    // caption (the template's caption when empty); the page stays the caller's.
    BOOL AddPage(CDialog* pPage, UINT nIDTemplate, LPCTSTR lpszCaption = nullptr);
    int GetPageCount() const { return GetTabCount(); }
    CDialog* GetPage(int nPage) const;
    // TRUE: every page's controls into its members; FALSE: the members into the controls.
    // Stops at the first page that fails and answers FALSE.
    BOOL UpdatePageData(BOOL bSaveAndValidate);
};
