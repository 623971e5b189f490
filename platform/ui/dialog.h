#pragma once
// Dialogs from our templates (data under their resource id), modal and modeless, with data
// exchange between members and controls.
#include "controls.h"

#include <memory>
#include <vector>

class QEventLoop;

constexpr int IDHELP = 9;
constexpr UINT WM_INITDIALOG = 0x0110;
// Moves the focus: wParam 0 to the next control with WS_TABSTOP, 1 to the previous one; with a
// non-zero lParam to the window whose handle is wParam.
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_CENTER = 0x0800;
constexpr UINT HID_BASE_RESOURCE = 0x00020000;

// One control of a template: window class, id, text (or a string-table id), rectangle in
// dialog units, style (WS_VISIBLE and WS_CHILD are implied).
struct AFX_DIALOG_ITEM {
    CString strClass;
    UINT nID = 0;
    CString strText;
    UINT nTextID = 0;
    CRect rect;
    DWORD dwStyle = 0;
};

struct AFX_DIALOG_TEMPLATE {
    CString strCaption;
    UINT nCaptionID = 0;
    CRect rect;  // dialog units; the size is the client area's
    DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    std::vector<AFX_DIALOG_ITEM> items;
};

// The program's dialog templates by resource id.
void AfxRegisterDialogTemplate(UINT nIDTemplate, AFX_DIALOG_TEMPLATE tmpl);
const AFX_DIALOG_TEMPLATE* AfxFindDialogTemplate(UINT nIDTemplate);
// Dialog units to pixels with the dialog font's base units (average character width / 4,
// height / 8).
CRect AfxMapDialogRect(const CRect& rcUnits);

class CDialog;

// The state of one UpdateData: the direction and the control last prepared (which gets the
// focus when a value fails).
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
    // The control of nIDC (null when the dialog has none: a programming error, reported).
    CWnd* PrepareCtrl(int nIDC);
    CWnd* PrepareEditCtrl(int nIDC);
    // Ends the exchange: the last control gets the focus (an edit its text selected).
    [[noreturn]] void Fail();
};

// Thrown by CDataExchange::Fail, caught by UpdateData.
class CDataExchangeFailure : public std::exception {
public:
    const char* what() const noexcept override { return "data exchange failed"; }
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// value: the index of the checked button of the group that starts at nIDC, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// The member takes over the dialog's control (once).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Shows the dialog and waits until EndDialog: its result, -1 when the template is missing.
    // Run by a CUiScript when one is installed; on the offscreen platform without a script
    // the dialog is cancelled at once (nobody could answer it).
    virtual INT_PTR DoModal();
    // Modeless: the dialog stays until DestroyWindow.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    using CWnd::Create;
    void EndDialog(int nResult);
    // In its modal loop and not ended yet.
    BOOL IsModal() const { return m_pLoop != nullptr && m_nModalResult == -1; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Help (F1 or the IDHELP button): the installed help hook gets the dialog's help id.
    virtual void OnHelp();
    // TRUE when every exchange and validation passed (FALSE leaves the dialog open).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    void MapDialogRect(LPRECT lpRect) const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    // The control with WS_TABSTOP, visible and enabled, after (or before) the dialog's child
    // window that holds pWndCtl, cyclically; the first (or last) one without pWndCtl; pWndCtl
    // itself when no other control qualifies.
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const;
    void SetDefID(UINT nID) { m_nDefID = nID; }
    DWORD GetDefID() const { return m_nDefID; }
    // A page shown inside another window (a property sheet) leaves Return and Escape to the
    // windows above it instead of ending itself.
    void SetKeysToParent(BOOL bToParent) { m_bKeysToParent = bToParent; }
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    CString GetDlgItemText(int nID) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnClose() override;

    UINT m_nIDHelp = 0;
    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    // Receives the help id of a dialog whose help is asked for.
    static void SetHelpHook(void (*pfn)(UINT nIDHelp));

protected:
    BOOL CreateFromTemplate(CWnd* pParentWnd, BOOL bModal);

private:
    std::vector<std::unique_ptr<CWnd>> m_items;
    QEventLoop* m_pLoop = nullptr;
    int m_nModalResult = -1;
    UINT m_nDefID = IDOK;
    BOOL m_bKeysToParent = FALSE;
};
