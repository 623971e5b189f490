// The print dialog of interactive jobs.
#include "pxprintdialog.h"

#include "controls/rqwbutton.h"
#include "controls/rqwnormaldialog.h"
#include "datagrids.h"
#include "express/pxexpressdata.h"
#include "gdiobj.h"
#include "grid.h"
#include "manager/extabmodelmanager.h"
#include "picture/fopictograms.h"
#include "profilekeys.h"
#include "profilestore.h"
#include "resource.h"
#include "uiscript.h"
#include "winapp.h"

#include <QGuiApplication>
#include <QIcon>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr UINT kZpIdsDataFields = 3971, kZpIdsKeyboardInput = 3551, kZpIdsPrinterSetting = 3553;
constexpr UINT kZpIdsOk = 28070, kZpIdsCancel = 28078;
// The program's print template is kept beside the window layer's own one under this key.
constexpr UINT kZpTemplateKey = 0x10000u | IDD_ZEL_PRINT;

// The printer box of the "Printer Setting" tab.
constexpr UINT kZpPrinterControls[] = {1093, 1139, 1025, 1095, 1099, 1094, 1098, 1097, 1101, 1096, 1100};
// Standard print dialog controls this dialog does not use.
constexpr UINT kZpUnusedControls[] = {1024, 1038, 1041, 1056, 1057, 1058, 1072, 1075, 1088,
                                      1089, 1090, 1091, 1092, 1136, 1152, 1153, 1154, 9999};

// The default text is used only when the string resource is not found, so the dialog has captions
// without any resources.
CString ZpText(UINT nID, const char16_t* pszDefault)
{
    CString s;
    if (!AfxLookupStringResource(nID, s))
        s = pszDefault;
    return s;
}

void ZpRegisterTemplate()
{
    // The initialiser of a static local runs once, so later calls register nothing again.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        const DWORD radio = BS_AUTORADIOBUTTON | tab;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Print";
        t.rect = CRect(0, 0, 330, 268);
        // Added to the style the template structure already has, not put in its place.
        t.dwStyle |= DS_MODALFRAME;
        // The four mode buttons form one radio group that starts at the WS_GROUP of the first and
        // ends before the field combo box, which has WS_GROUP too. Their order here is the
        // numbering of m_nPrintMode: 0 pages, 1 all records, 2 range, 3 field value. Moving a
        // button or dropping a WS_GROUP would change what DDX_Radio reads.
        t.items = {
            {u"SysTabControl32", IDC_ZP_TABS, u"", 0, CRect(7, 7, 323, 112), tab},
            {u"STATIC", IDC_ZP_GRID_FRAME, u"", 0, CRect(12, 24, 318, 107), 0},
            {u"STATIC", 1093, u"&Name:", 0, CRect(14, 28, 60, 38), 0},
            {u"COMBOBOX", AFX_IDC_PRINTER, u"", 0, CRect(62, 26, 250, 100), tab | CBS_DROPDOWNLIST},
            {u"BUTTON", IDC_ZP_PROPERTY, u"&Property...", 0, CRect(256, 25, 316, 39), tab},
            {u"STATIC", 1095, u"Status:", 0, CRect(14, 46, 60, 56), 0},
            {u"STATIC", 1099, u"", 0, CRect(62, 46, 316, 56), 0},
            {u"STATIC", 1094, u"Type:", 0, CRect(14, 60, 60, 70), 0},
            {u"STATIC", 1098, u"", 0, CRect(62, 60, 316, 70), 0},
            {u"STATIC", 1097, u"Where:", 0, CRect(14, 74, 60, 84), 0},
            {u"STATIC", 1101, u"", 0, CRect(62, 74, 316, 84), 0},
            {u"STATIC", 1096, u"Comment:", 0, CRect(14, 88, 60, 98), 0},
            {u"STATIC", 1100, u"", 0, CRect(62, 88, 316, 98), 0},
            // The standard range and copies, kept hidden.
            {u"BUTTON", AFX_IDC_ALL, u"&All", 0, CRect(14, 100, 40, 108), BS_AUTORADIOBUTTON | WS_GROUP},
            {u"BUTTON", AFX_IDC_PAGES, u"Pa&ges", 0, CRect(44, 100, 70, 108), BS_AUTORADIOBUTTON},
            {u"EDIT", AFX_IDC_FROM, u"", 0, CRect(74, 100, 90, 108), WS_GROUP},
            {u"EDIT", AFX_IDC_TO, u"", 0, CRect(94, 100, 110, 108), 0},
            {u"EDIT", AFX_IDC_COPIES, u"", 0, CRect(114, 100, 130, 108), 0},
            {u"BUTTON", 0xFFFF, u"Print", 0, CRect(7, 116, 323, 222), BS_GROUPBOX},
            {u"BUTTON", IDC_ZP_MODE_PAGES, u"1: User-defined number of pages to print (tag number)", 0,
             CRect(14, 128, 230, 138), radio | WS_GROUP},
            {u"EDIT", IDC_ZP_PAGES, u"", 0, CRect(236, 126, 316, 139), tab | ES_NUMBER},
            {u"BUTTON", IDC_ZP_MODE_ALL, u"2: According to the number of records: Print all records", 0,
             CRect(14, 144, 316, 154), radio},
            {u"BUTTON", IDC_ZP_MODE_RANGE, u"3: According to the number of records: Custom records range.", 0,
             CRect(14, 160, 316, 170), radio},
            {u"STATIC", 0xFFFF, u"&From", 0, CRect(30, 176, 56, 186), 0},
            {u"EDIT", IDC_ZP_FROM, u"", 0, CRect(58, 174, 130, 187), tab},
            {u"STATIC", 0xFFFF, u"&To", 0, CRect(140, 176, 160, 186), 0},
            {u"EDIT", IDC_ZP_TO, u"", 0, CRect(162, 174, 234, 187), tab},
            {u"BUTTON", IDC_ZP_MODE_FIELD, u"4: According to the field value that you selected.", 0,
             CRect(14, 192, 316, 202), radio},
            {u"STATIC", IDC_ZP_FIELD_LABEL, u"Data Fields:", 0, CRect(30, 206, 90, 216), 0},
            {u"COMBOBOX", IDC_ZP_FIELD, u"", 0, CRect(92, 204, 234, 280), tab | CBS_DROPDOWNLIST | WS_GROUP},
            {u"STATIC", 0xFFFF, u"Repeat the same page number:", 0, CRect(14, 230, 140, 240), 0},
            {u"EDIT", IDC_ZP_REPEAT, u"", 0, CRect(142, 228, 200, 241), tab | ES_NUMBER},
            {u"BUTTON", IDOK, u"&OK", 0, CRect(153, 248, 203, 262), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"&Cancel", 0, CRect(208, 248, 258, 262), tab},
            {u"BUTTON", IDHELP, u"&Help", 0, CRect(263, 248, 323, 262), tab},
        };
        AfxRegisterDialogTemplate(kZpTemplateKey, std::move(t));
        return true;
    }();
    (void)bDone;
}

}  // namespace

using CZelPrintFocusEdit = CPXFocusEdit;
using CZelPrintFocusCombo = CPXFocusCombo;
constexpr int kZpCbnSetFocus = PX_CBN_SETFOCUS;

// The window of the print dialog over the dialog's members.
class CZelPrintDialogWnd : public CRQWNormalDialog {
public:
    // Keeps only a reference, so the dialog object must outlive the window. The template must be
    // registered under its key before the window is run; DoModal sees to both.
    explicit CZelPrintDialogWnd(CZelPrintDialog& dlg) : CRQWNormalDialog(kZpTemplateKey, dlg.m_pParentWnd), m_dlg(dlg)
    {
        // The template key carries an extra high bit, so the help id is set to the plain dialog
        // id.
        m_nIDHelp = IDD_ZEL_PRINT;
    }
    ~CZelPrintDialogWnd() override
    {
        // The drawn buttons and taken-over controls let go before the window goes.
        m_buttons.clear();
        m_grid.reset();
    }

    BOOL OnInitDialog() override
    {
        CRQWNormalDialog::OnInitDialog();
        // Each edit is allocated by itself, because a subclassed control must keep its address
        // while the vector grows.
        for (UINT id : {IDC_ZP_PAGES, IDC_ZP_FROM, IDC_ZP_TO})
            m_edits.emplace_back(std::make_unique<CZelPrintFocusEdit>())->SubclassDlgItem(id, this);
        m_field.SubclassDlgItem(IDC_ZP_FIELD, this);
        SetDlgItemText(IDC_ZP_FIELD_LABEL, (ZpText(kZpIdsDataFields, u"Data Fields") + u":").GetString());

        // The font is a member because the controls only refer to it and do not own it.
        m_font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN, u"Verdana");
        // The controls take the dialog's font.
        SetFont(&m_font);

        FillFields();
        FillPrinters();
        // Must come before ApplyTabVisibility, which depends on the number of tabs and on whether
        // the input grid exists.
        CreateTabs();

        // Printing all records or by field value needs an open data source. BindTemplate has
        // already set mode 0 without one, so neither disabled button can be the chosen one.
        const BOOL bOpen = m_dlg.m_bSourceOpen;
        if (CWnd* c = GetDlgItem(IDC_ZP_MODE_ALL))
            c->EnableWindow(bOpen);
        if (CWnd* c = GetDlgItem(IDC_ZP_MODE_FIELD))
            c->EnableWindow(bOpen);
        ApplyTabVisibility();
        // Ids without a control are skipped. None of these ids is in kZpPrinterControls, so a
        // later change of tab does not show them again.
        for (UINT id : kZpUnusedControls)
            if (CWnd* c = GetDlgItem(static_cast<int>(id)))
                c->ShowWindow(SW_HIDE);

        // The icons must be registered before the buttons and the window icon ask for them by id.
        PXRegisterDialogIcons();
        MakeRibbonButton(IDOK, 16, kZpIconOk, ZpText(kZpIdsOk, u"&OK"));
        MakeRibbonButton(IDCANCEL, 16, kZpIconCancel, ZpText(kZpIdsCancel, u"&Cancel"));
        MakeRibbonButton(IDHELP, 24, kZpIconHelp, CString());
        MakeRibbonButton(IDC_ZP_PROPERTY, 16, 0, CString());
        // An icon handle here points to a QIcon; setWindowIcon takes its own copy.
        if (HICON h = AfxLoadIcon(kZpDialogIcon))
            GetWidget()->setWindowIcon(*static_cast<const QIcon*>(h));
        return TRUE;
    }

    // Moves the choices between the controls and the members of the dialog object, so they are
    // still there once the window is gone.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Radio(pDX, IDC_ZP_MODE_PAGES, m_dlg.m_nPrintMode);
        DDX_Text(pDX, IDC_ZP_REPEAT, m_dlg.m_nRepeatCount);
        DDX_Text(pDX, IDC_ZP_PAGES, m_dlg.m_nPageCount);
        DDX_Text(pDX, IDC_ZP_FROM, m_dlg.m_nFrom);
        DDX_Text(pDX, IDC_ZP_TO, m_dlg.m_nTo);
        if (pDX->m_bSaveAndValidate) {
            // The combo box is read only when saving; FillFields makes the selection. With nothing
            // selected the former field name is kept.
            const int nSel = m_field.GetCurSel();
            if (nSel >= 0)
                m_field.GetLBText(nSel, m_dlg.m_strFieldName);
        }
    }

    // Pending edits are committed first, then the members are read and the choices checked and
    // stored. The printer is taken over only after that succeeds; a refusal at any step leaves the
    // dialog open with the printer unchanged.
    void OnOK() override
    {
        SendMessageToDescendants(WM_COMMITEDITS);
        if (!UpdateData(TRUE))
            return;
        CStringArray arInputs;
        if (m_grid) {
            // Ends an edit still open in a cell, so that its text is among the values read below.
            m_grid->EndEditing();
            // Row i is handed on as the value of m_arInputNames[i], so the rows must keep the
            // order of the names. Without a grid the list stays empty and the stored inputs are
            // kept.
            for (int i = 0; i < m_grid->GetRowCount(); ++i)
                arInputs.Add(m_grid->GetItemText(i, 1));
        }
        // Writes the corrected page and repeat counts back into the dialog's members, which is why
        // the controls are reloaded next.
        const BOOL bStored = m_dlg.StoreChoices(arInputs);
        // The limits are shown at once, also when the dialog stays open.
        UpdateData(FALSE);
        if (!bStored)
            return;
        const int nQueue = m_printers.GetCurSel();
        if (nQueue >= 0 && nQueue < static_cast<int>(m_queues.size()))
            m_dlg.SetDeviceName(m_queues[static_cast<size_t>(nQueue)]);
        EndDialog(IDOK);
    }

    // Entering a field selects the mode it belongs to, so a typed value is not ignored because
    // another mode was marked. Mode 1 has no field of its own. From and To are corrected when they
    // lose the focus; the page count is corrected only on OK.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const UINT nID = LOWORD(wParam);
        const int nCode = HIWORD(wParam);
        if (nCode == EN_SETFOCUS && nID == IDC_ZP_PAGES)
            SelectMode(0);
        else if (nCode == EN_SETFOCUS && (nID == IDC_ZP_FROM || nID == IDC_ZP_TO))
            SelectMode(2);
        else if (nCode == kZpCbnSetFocus && nID == IDC_ZP_FIELD)
            SelectMode(3);
        else if (nCode == EN_KILLFOCUS && (nID == IDC_ZP_FROM || nID == IDC_ZP_TO))
            ClampEdit(nID);
        else if (nCode == CBN_SELCHANGE && nID == AFX_IDC_PRINTER)
            ShowPrinterInfo();
        return CRQWNormalDialog::OnCommand(wParam, lParam);
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* pNm = reinterpret_cast<const NMHDR*>(lParam);
        // The notification code is unsigned, hence the cast of the constant.
        if (pNm && pNm->idFrom == IDC_ZP_TABS && pNm->code == static_cast<UINT>(TCN_SELCHANGE))
            ApplyTabVisibility();
        return CRQWNormalDialog::OnNotify(wParam, lParam, pResult);
    }

    // The dialog moves by its body.
    LRESULT OnNcHitTest(CPoint point) override
    {
        const LRESULT nHit = CRQWNormalDialog::OnNcHitTest(point);
        // Reporting the client area as caption lets the mouse drag the window by it. Controls
        // answer their own hit tests and still take clicks.
        return nHit == HTCLIENT ? RQW_HTCAPTION : nHit;
    }

    // Null when the template asks for no keyboard input.
    CGridCtrl* GetInputGrid() const { return m_grid.get(); }

private:
    // Adds the mode to the first button's id, so the four mode ids must be consecutive and in the
    // order of the modes.
    void SelectMode(int nMode)
    {
        CheckRadioButton(IDC_ZP_MODE_PAGES, IDC_ZP_MODE_FIELD, static_cast<int>(IDC_ZP_MODE_PAGES) + nMode);
    }

    // With 100 records, "250" becomes 100 in either box. Text without digits reads as 0, which
    // stays 0 in From and becomes 1 in To.
    void ClampEdit(UINT nID)
    {
        const CString s = GetDlgItemText(static_cast<int>(nID));
        // Parsed in 64 bits and limited before the cast, so an overlong number ends up as the
        // largest int and does not wrap. Negative numbers all become -1, which the clamps below
        // treat as too small.
        const int v = static_cast<int>(std::clamp(std::strtoll(s.ToUtf8().c_str(), nullptr, 10), -1LL, 0x7FFFFFFFLL));
        const int nClamped = nID == IDC_ZP_FROM ? m_dlg.ClampFrom(v) : m_dlg.ClampTo(v);
        CString t;
        t.Format(u"%d", nClamped);
        // Compared as text, so "007" is also rewritten as "7", while an already correct entry is
        // left alone.
        if (t != s)
            SetDlgItemText(static_cast<int>(nID), t.GetString());
    }

    void FillFields()
    {
        if (m_dlg.m_pTemplate && m_dlg.m_bSourceOpen) {
            CStringArray names;
            m_dlg.m_pTemplate->GetAllFieldNames(names);
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                m_field.AddString(names[i].GetString());
        }
        // An empty list gets no selection, so saving leaves the stored field name as it was.
        if (m_field.GetCount() == 0)
            return;
        const int nFound = m_field.FindStringExact(-1, m_dlg.m_strFieldName.GetString());
        // A stored name that is no longer among the fields gives -1 and falls back to the first
        // entry.
        m_field.SetCurSel(nFound > 0 ? nFound : 0);
    }

    // The combo box and m_queues are filled in the same order, and the template does not ask for
    // sorting, so a selection index is valid in both. The first queue is preselected unless the
    // device name matches one; without queues nothing is selected.
    void FillPrinters()
    {
        m_printers.SubclassDlgItem(AFX_IDC_PRINTER, this);
        m_queues = CPrintDialog::GetQueueNames();
        int nSel = m_queues.empty() ? -1 : 0;
        for (size_t i = 0; i < m_queues.size(); ++i) {
            m_printers.AddString(m_queues[i].GetString());
            if (m_queues[i] == m_dlg.GetDeviceName())
                nSel = static_cast<int>(i);
        }
        m_printers.SetCurSel(nSel);
        ShowPrinterInfo();
    }

    // The status and place are fixed texts shown for any selected queue, and the type line repeats
    // the queue's name. With no valid selection all three are blank.
    void ShowPrinterInfo()
    {
        const int nSel = m_printers.GetCurSel();
        const bool bAny = nSel >= 0 && nSel < static_cast<int>(m_queues.size());
        SetDlgItemText(1099, bAny ? u"Ready" : u"");
        SetDlgItemText(1098, bAny ? m_queues[static_cast<size_t>(nSel)].GetString() : u"");
        SetDlgItemText(1101, bAny ? u"CUPS" : u"");
    }

    void CreateTabs()
    {
        m_tabs.SubclassDlgItem(IDC_ZP_TABS, this);
        // The frame is only a placeholder: it is hidden at once, and its rectangle gives the grid
        // its place.
        CWnd* pFrame = GetDlgItem(IDC_ZP_GRID_FRAME);
        if (pFrame)
            pFrame->ShowWindow(SW_HIDE);
        const INT_PTR nInputs = m_dlg.m_arInputNames.GetSize();
        // With no inputs to ask for there is a single tab, and the printer page is then at index 0
        // and not at 1.
        if (nInputs == 0 || !pFrame) {
            m_tabs.InsertItem(0, ZpText(kZpIdsPrinterSetting, u"Printer Setting").GetString());
            return;
        }
        CRect rc;
        pFrame->GetWindowRect(&rc);
        ScreenToClient(&rc);
        m_grid = PXCreateInputGrid(this, IDC_ZP_INPUT_GRID, rc, m_dlg.m_pTemplate, m_dlg.m_arInputNames);
        m_tabs.InsertItem(0, ZpText(kZpIdsKeyboardInput, u"Keyboard Input").GetString());
        m_tabs.InsertItem(1, ZpText(kZpIdsPrinterSetting, u"Printer Setting").GetString());
        m_tabs.SetCurSel(0);
    }

    void ApplyTabVisibility()
    {
        // Index 1 is the printer page when there are two tabs. The count covers the single-tab
        // case, where index 0 would otherwise be taken for the keyboard page.
        const bool bPrinter = m_tabs.GetCurSel() == 1 || m_tabs.GetItemCount() <= 1;
        if (m_grid)
            m_grid->ShowWindow(bPrinter ? SW_HIDE : SW_SHOW);
        for (UINT id : kZpPrinterControls)
            if (CWnd* c = GetDlgItem(static_cast<int>(id)))
                c->ShowWindow(bPrinter ? SW_SHOW : SW_HIDE);
    }

    // If the control cannot be taken over, the plain button stays as it is. An empty text keeps
    // the caption from the template.
    void MakeRibbonButton(UINT nID, int nSize, UINT nIcon, const CString& strText)
    {
        auto b = std::make_unique<CRQWRibbonButton>();
        if (!b->SubclassDlgItem(nID, this))
            return;
        if (!strText.IsEmpty())
            b->SetWindowText(strText.GetString());
        b->SetIcon(nSize, nIcon, 0, TRUE);
        m_buttons.push_back(std::move(b));
    }

    CZelPrintDialog& m_dlg;
    std::vector<std::unique_ptr<CZelPrintFocusEdit>> m_edits;
    CZelPrintFocusCombo m_field;
    CComboBox m_printers;
    CTabCtrl m_tabs;
    std::unique_ptr<CGridCtrl> m_grid;
    std::vector<std::unique_ptr<CRQWRibbonButton>> m_buttons;
    // Parallel to the entries of the printer box; OnOK and ShowPrinterInfo look names up by its
    // selection index.
    std::vector<CString> m_queues;
    CFont m_font;
};

// ---------------------------------------------------------------------------------------

CZelPrintDialog::CZelPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CPrintDialog(bPrintSetupOnly, dwFlags, pParentWnd), m_pParentWnd(pParentWnd)
{}

CZelPrintDialog::~CZelPrintDialog() = default;

// Loads the choices stored in the template into the members, which both the window and the run
// without a window use. A null template leaves the defaults.
void CZelPrintDialog::BindTemplate(CExtTabModelManager* pTemplate)
{
    m_pTemplate = pTemplate;
    if (!pTemplate)
        return;
    const CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    m_nPrintMode = prop.SelectionMode;
    m_nPageCount = prop.PageCount;
    m_nRepeatCount = prop.PrintCopies;
    m_strFieldName = prop.QuantityField;
    m_bSourceOpen = pTemplate->IsMainSourceOpen();
    if (m_bSourceOpen) {
        m_nRecordCount = pTemplate->GetRecordCount();
    } else {
        // Without an open source there are no records to count, so the stored mode gives way to
        // the page count.
        m_nPrintMode = 0;
        m_nRecordCount = kNoSourceRecords;
    }
    m_nFrom = 1;
    const CString strSource = m_bSourceOpen ? pTemplate->GetMainSourceName() : CString();
    if (!strSource.IsEmpty()) {
        CProfileStore store;
        // The profile holds the last record of an earlier range print, so the offer starts one
        // later: a stored 20 gives 21. With nothing stored the default 0 gives 1.
        m_nFrom = store.GetProfileInt(ProfileKeys::Setting, strSource.GetString(), 0) + 1;
    }
    // Guards against a stored number below zero.
    m_nFrom = std::max(m_nFrom, 1);
    m_nTo = m_nRecordCount;
}

// Lets 0 through, which PXStoreSelectionChoices later raises to 1 for a range print.
int CZelPrintDialog::ClampFrom(int nFrom) const
{
    return std::clamp(nFrom, 0, std::max(m_nRecordCount, 0));
}

int CZelPrintDialog::ClampTo(int nTo) const
{
    // The result is at least 1 even when there are no records.
    return nTo <= 0 ? 1 : std::min(nTo, std::max(m_nRecordCount, 1));
}

// Corrects the counts in c, checks the inputs and only then writes to the template. The
// corrections stay in c even when the inputs are refused or there is no template, so the caller
// can show them. After a refusal the template is unchanged.
BOOL PXStoreSelectionChoices(CExtTabModelManager* pTemplate, const CStringArray& arInputNames,
                             const CStringArray& arInputs, PXSelectionChoices& c)
{
    // Amounts to a clamp to the range from 1 to kMaxRepeat.
    c.nCopies = c.nCopies < 1 ? 1 : c.nCopies > CZelPrintDialog::kMaxRepeat - 1 ? CZelPrintDialog::kMaxRepeat : c.nCopies;
    // Limited only in mode 0; in the other modes the number is stored as it came.
    if (c.nMode == 0)
        c.nPageCount = std::clamp(c.nPageCount, 1, static_cast<int>(CZelPrintDialog::kMaxPages));
    if (!pTemplate)
        return TRUE;

    // Every typed input is checked before any is taken.
    std::vector<CPXExpressScreen*> inputs;
    for (INT_PTR i = 0; i < arInputNames.GetSize(); ++i) {
        auto* p = dynamic_cast<CPXExpressScreen*>(pTemplate->GetExpressManager().FindExpression(arInputNames[i]));
        // Where no value was passed the stored one is checked instead, so a run without a window
        // can still be refused over an input ValidateInput rejects.
        const CString strTyped = i < arInputs.GetSize() ? arInputs[i] : (p ? p->m_strInput : CString());
        if (p && !p->ValidateInput(strTyped)) {
            AfxMessageBox(
                ZpText(IDS_ZP_INPUT_REFUSED, u"Keyboard input: the data is blank, or enter data that is illegal!"),
                MB_OK | MB_ICONINFORMATION, IDS_ZP_INPUT_REFUSED);
            return FALSE;
        }
        // A null goes in as well when the name is no screen input, because the loop below pairs
        // inputs and typed values by index.
        inputs.push_back(p);
    }
    for (size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i] && static_cast<INT_PTR>(i) < arInputs.GetSize())
            inputs[i]->m_strInput = arInputs[static_cast<INT_PTR>(i)];

    // A reference, so the assignments below change the template itself.
    CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    prop.SelectionMode = c.nMode;
    prop.PageCount = c.nPageCount;
    prop.PrintCopies = c.nCopies;
    prop.QuantityField = c.strField;

    // These bounds hold for modes 0 and 3; the other two replace them.
    int nFirst = 1, nLast = c.nPageCount;
    if (c.nMode == 1) {
        nLast = c.nRecordCount;
    } else if (c.nMode == 2) {
        // With 100 records, 0 to 500 becomes 1 to 100, and 30 to 10 is swapped into 10 to 30.
        nFirst = std::max(c.nFrom, 1);
        nLast = std::min(c.nTo, c.nRecordCount);
        if (nLast < nFirst)
            std::swap(nFirst, nLast);
    }
    pTemplate->m_nRangeFirst = nFirst;
    pTemplate->m_nRangeLast = nLast;
    return TRUE;
}

// The caller owns the grid and has to release it before the parent window goes, as the dialog
// window's destructor does.
std::unique_ptr<CGridCtrl> PXCreateInputGrid(CWnd* pParent, UINT nID, const CRect& rc, CExtTabModelManager* pTemplate,
                                             const CStringArray& arNames)
{
    auto grid = std::make_unique<CInputValueGrid>();
    for (INT_PTR i = 0; i < arNames.GetSize(); ++i) {
        const CString& strName = arNames[i];
        CString strLabel = strName, strValue;
        if (pTemplate)
            if (auto* p = dynamic_cast<CPXExpressScreen*>(pTemplate->GetExpressManager().FindExpression(strName))) {
                // The name serves as label when the expression has no prompt. Prompt and value are
                // added for every name, found or not, so that row positions match arNames.
                if (!p->m_strPrompt.IsEmpty())
                    strLabel = p->m_strPrompt;
                strValue = p->m_strInput;
            }
        grid->m_arPrompts.Add(strLabel);
        grid->m_arValues.Add(strValue);
    }
    grid->Create(rc, pParent, nID, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
    // Comes last, when the window exists and both arrays are complete.
    grid->FillRows();
    return grid;
}

// Passes the members through PXStoreSelectionChoices and takes back the two counts it may have
// corrected, also after a refusal. Without a template nothing is stored and the result is TRUE.
BOOL CZelPrintDialog::StoreChoices(const CStringArray& arInputs)
{
    PXSelectionChoices c;
    c.nMode = m_nPrintMode;
    c.nPageCount = m_nPageCount;
    c.nCopies = m_nRepeatCount;
    c.nFrom = m_nFrom;
    c.nTo = m_nTo;
    c.nRecordCount = m_nRecordCount;
    c.strField = m_strFieldName;
    const BOOL bStored = PXStoreSelectionChoices(m_pTemplate, m_arInputNames, arInputs, c);
    m_nPageCount = c.nPageCount;
    m_nRepeatCount = c.nCopies;
    if (!bStored || !m_pTemplate)
        return bStored;
    // Read back from the template because the range there is already limited and put in order,
    // unlike m_nTo.
    const int nLast = m_pTemplate->m_nRangeLast;

    // The next range print of this data source is offered to start after this one.
    if (m_nPrintMode == 2 && nLast < m_nRecordCount && m_bSourceOpen) {
        const CString strSource = m_pTemplate->GetMainSourceName();
        if (!strSource.IsEmpty()) {
            CProfileStore store;
            // Printing records 1 to 20 of 100 stores 20, and the next BindTemplate offers 21 as
            // the start.
            store.WriteProfileInt(ProfileKeys::Setting, strSource.GetString(), nLast);
        }
    }
    return TRUE;
}

int CZelPrintDialog::DoModal()
{
    // The default printer is fetched only when neither a device nor an output file has been set.
    if (GetDeviceName().IsEmpty() && m_strOutputFile.IsEmpty())
        GetDefaults();
    if (!CUiScript::GetCurrent() && QGuiApplication::platformName() == u"offscreen") {
        // Nobody could answer: the bound choices stand.
        return StoreChoices(CStringArray()) ? IDOK : IDCANCEL;
    }
    ZpRegisterTemplate();
    CZelPrintDialogWnd wnd(*this);
    // Valid only while the modal loop runs; it is cleared because the window is a local object
    // that ends with this call.
    m_pWnd = &wnd;
    const INT_PTR nResult = wnd.DoModal();
    m_pWnd = nullptr;
    return static_cast<int>(nResult);
}

// The caller owns the returned dialog. Without a template it has no input names, so only the
// printer tab appears.
CPrintDialog* PXCreateZelPrintDialog(CExtTabModelManager* pTemplate)
{
    auto* pDialog =
        new CZelPrintDialog(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE);
    if (pTemplate)
        pTemplate->GetInputExpressionNames(pDialog->m_arInputNames, 0);
    pDialog->BindTemplate(pTemplate);
    return pDialog;
}

void PXRegisterDialogIcons()
{
    // Registered once per run. The sizes for OK, Cancel and Help are the ones OnInitDialog passes
    // to MakeRibbonButton, so the two places must change together.
    static const bool s_bDone = [] {
        using K = FOPictogram;
        using B = FOPictogramBadge;
        FORegisterWindowIcon(kZpIconOk, {K::Page, B::Check}, 16);
        FORegisterWindowIcon(kZpIconCancel, {K::Page, B::Cross}, 16);
        FORegisterWindowIcon(kZpIconHelp, {K::Help}, 24);
        FORegisterWindowIcon(kZpDialogIcon, {K::Print}, 32);
        return true;
    }();
    (void)s_bDone;
}
