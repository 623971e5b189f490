#include "vdpdlgsupport.h"

#include "winapp.h"
#include "wnd.h"

CString VdText(UINT nID, const char16_t* pszDefault)
{
    CString s;
    if (!AfxLookupStringResource(nID, s))
        s = pszDefault;
    return s;
}

int VdMessage(const CString& strText, UINT nType, UINT nID)
{
    CWinApp* pApp = AfxGetApp();
    const CString strOld = pApp ? pApp->m_strAppName : CString();
    if (pApp) {
        pApp->m_strAppName = u"Corvane Pellarion";
        pApp->m_pszAppName = pApp->m_strAppName.GetString();
    }
    if ((nType & 0xF0u) == 0)
        nType |= MB_ICONINFORMATION;
    const int nResult = AfxMessageBox(strText, nType, nID);
    if (pApp) {
        pApp->m_strAppName = strOld;
        pApp->m_pszAppName = pApp->m_strAppName.GetString();
    }
    return nResult;
}

void VdShow(CWnd* pDlg, UINT nID, BOOL bShow)
{
    if (CWnd* c = pDlg->GetDlgItem(static_cast<int>(nID)))
        c->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void VdEnable(CWnd* pDlg, UINT nID, BOOL bEnable)
{
    if (CWnd* c = pDlg->GetDlgItem(static_cast<int>(nID)))
        c->EnableWindow(bEnable);
}
