// The child property sheet.
#include "controls/propertysheetctrl.h"

#include "dialog.h"

// Keeps a set of dialogs as pages behind tabs. Create must come first; AddPage then builds or
// adopts each dialog's window and hands it to the tab control, and the other methods reach the
// pages through their tab windows, with no page list of its own.
IMPLEMENT_DYNAMIC(CFOPropertySheetCtrl, CFOTabCtrl)

CFOPropertySheetCtrl::CFOPropertySheetCtrl() = default;

// The pages' windows go with the sheet's; the objects stay their owners'.
CFOPropertySheetCtrl::~CFOPropertySheetCtrl()
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CDialog* pPage = GetPage(i); pPage && pPage->GetSafeHwnd())
            pPage->DestroyWindow();
}

BOOL CFOPropertySheetCtrl::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle, UINT nID)
{
    if (!CFOTabCtrl::Create(pParentWnd, (dwStyle & ~(kTabsBottom | kTabsLeft)) | kTabsTop, nID))
        return FALSE;
    if (dwExStyle)
        ModifyStyleEx(0, dwExStyle);
    return TRUE;
}

BOOL CFOPropertySheetCtrl::AddPage(CDialog* pPage, UINT nIDTemplate, LPCTSTR lpszCaption)
{
    if (!pPage || !GetSafeHwnd())
        return FALSE;
    if (!pPage->GetSafeHwnd() && !pPage->Create(nIDTemplate, this))
        return FALSE;
    // A page is a child window of the sheet, not a window of its own.
    pPage->ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_CHILD);
    // The window is already WS_CHILD when it gets its new parent; SetParent does not change the
    // style itself.
    pPage->SetParent(this);
    CString strCaption = lpszCaption ? CString(lpszCaption) : CString();
    if (strCaption.IsEmpty())
        strCaption = pPage->GetWindowText();
    return AddTab(pPage, strCaption.GetString()) >= 0;
}

CDialog* CFOPropertySheetCtrl::GetPage(int nPage) const { return dynamic_cast<CDialog*>(GetTabWnd(nPage)); }

BOOL CFOPropertySheetCtrl::UpdatePageData(BOOL bSaveAndValidate)
{
    // A page that fails ends the loop, so the pages before it have already been transferred; tabs
    // without a live dialog are skipped.
    for (int i = 0; i < GetPageCount(); ++i) {
        CDialog* pPage = GetPage(i);
        if (pPage && pPage->GetSafeHwnd() && !pPage->UpdateData(bSaveAndValidate))
            return FALSE;
    }
    return TRUE;
}
