#pragma once
// Use: CZelPrintDialog dlg(FALSE, flags); fill m_arInputNames; dlg.BindTemplate(pTemplate);
// dlg.DoModal() == IDOK, then the template holds the print mode, page count, copies, field and
// the record range (m_nRangeFirst / m_nRangeLast), and the dialog the chosen printer.
//
// The print dialog of an interactive job: the printer box on a "Printer Setting" tab, the
// template's keyboard inputs on a "Keyboard Input" tab, and what to print: a number of pages,
// all records, a record range (resumed where the last range print of the data source ended) or
// by a field's value, with a repeat count.
#include "coll.h"
#include "controls.h"
#include "print.h"

#include <memory>

class CExtTabModelManager;
class CZelPrintDialogWnd;

// The icons of the print and page setup dialogs (their OK, Help and Cancel buttons and their
// title bar), drawn in code and registered once; the dialogs register them before they load them.
constexpr UINT kZpIconOk = 3477, kZpIconHelp = 3478, kZpIconCancel = 3479, kZpDialogIcon = 28591;
void PXRegisterDialogIcons();

// Dialog and control ids
constexpr UINT IDD_ZEL_PRINT = 1538;
constexpr UINT IDC_ZP_MODE_PAGES = 3918;  // "1: User-defined number of pages to print (tag number)"
constexpr UINT IDC_ZP_MODE_ALL = 3919;    // "2: ... Print all records"
constexpr UINT IDC_ZP_MODE_RANGE = 3920;  // "3: ... Custom records range."
constexpr UINT IDC_ZP_MODE_FIELD = 3921;  // "4: According to the field value that you selected."
constexpr UINT IDC_ZP_REPEAT = 3737;
constexpr UINT IDC_ZP_FIELD = 3772;
constexpr UINT IDC_ZP_PAGES = 3733;
constexpr UINT IDC_ZP_FROM = 3716;
constexpr UINT IDC_ZP_TO = 3718;
constexpr UINT IDC_ZP_FIELD_LABEL = 3952;
constexpr UINT IDC_ZP_GRID_FRAME = 3827;
constexpr UINT IDC_ZP_TABS = 3826;
constexpr UINT IDC_ZP_INPUT_GRID = 3828;
constexpr UINT IDC_ZP_PROPERTY = 1025;
// "Keyboard input: the data is blank, or enter data that is illegal!"
constexpr UINT IDS_ZP_INPUT_REFUSED = 3566;

// The print dialog's own flags as the print view passes them.
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

class CZelPrintDialog : public CPrintDialog {
public:
    enum { kNoSourceRecords = 10000000, kMaxPages = 10000000, kMaxRepeat = 10000 };

    explicit CZelPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags = PD_ALLPAGES, CWnd* pParentWnd = nullptr);
    ~CZelPrintDialog() override;

    // Reads the print mode, page count, copies and field from the template settings, the
    // record count of the main source (none open: mode 0 and 10,000,000) and the resume point
    // of the range ("from" = the stored end + 1, "to" = the record count).
    void BindTemplate(CExtTabModelManager* pTemplate);
    // The dialog; IDOK once the choices are stored. Without a screen and a script (batch runs)
    // the bound choices stand: they are stored as OK would and IDOK comes back.
    int DoModal() override;
    // The dialog window while DoModal runs, else null.
    CZelPrintDialogWnd* GetWindow() const { return m_pWnd; }

    // OK's checks and storing (limits, keyboard inputs, settings, range, resume point); FALSE
    // when a keyboard input is refused (message 3566, nothing stored). The typed inputs are
    // given in the order of m_arInputNames.
    BOOL StoreChoices(const CStringArray& arInputs);
    // The limits of leaving "From" and "To".
    int ClampFrom(int nFrom) const;
    int ClampTo(int nTo) const;

    CExtTabModelManager* m_pTemplate = nullptr;
    int m_nPrintMode = 0;
    int m_nRepeatCount = 1;
    CString m_strFieldName;
    int m_nPageCount = 25;
    int m_nFrom = 1;
    int m_nTo = 0;
    int m_nRecordCount = 0;
    BOOL m_bSourceOpen = FALSE;
    // Names of the template's keyboard-input expressions, filled before DoModal.
    CStringArray m_arInputNames;
    CWnd* m_pParentWnd = nullptr;

private:
    CZelPrintDialogWnd* m_pWnd = nullptr;
};

// Focus codes of a combo box.
constexpr int PX_CBN_SETFOCUS = 3;
constexpr int PX_CBN_KILLFOCUS = 4;

// An edit or combo box that tells its dialog when it gets and loses the focus.
template <class Base, int nSetCode, int nKillCode>
class CPXFocusCtrl : public Base {
public:
    void OnSetFocus(CWnd* pOld) override
    {
        Base::OnSetFocus(pOld);
        Tell(nSetCode);
    }
    void OnKillFocus(CWnd* pNew) override
    {
        Base::OnKillFocus(pNew);
        Tell(nKillCode);
    }

private:
    void Tell(int nCode)
    {
        if (CWnd* p = this->GetParent())
            p->SendMessage(WM_COMMAND, MAKEWPARAM(this->GetDlgCtrlID(), nCode),
                           reinterpret_cast<LPARAM>(this->GetSafeHwnd()));
    }
};
using CPXFocusEdit = CPXFocusCtrl<CEdit, EN_SETFOCUS, EN_KILLFOCUS>;
using CPXFocusCombo = CPXFocusCtrl<CComboBox, PX_CBN_SETFOCUS, PX_CBN_KILLFOCUS>;

// The record selection that the print and preview dialogs store on OK.
struct PXSelectionChoices {
    int nMode = 0;
    int nPageCount = 25;
    int nCopies = 1;
    int nFrom = 1;
    int nTo = 0;
    int nRecordCount = 0;
    CString strField;
};
// Copies into 1 .. 10000 and (mode 0) the page count into 1 .. 10,000,000, written back; every
// typed input checked before any is taken (the first refused shows message 3566 and FALSE
// comes back with nothing stored); then mode, pages, copies, field and the job's range.
BOOL PXStoreSelectionChoices(CExtTabModelManager* pTemplate, const CStringArray& arInputNames,
                             const CStringArray& arInputs, PXSelectionChoices& c);
// The keyboard-input grid over the rectangle: one row per input, its prompt (else its name)
// and its current value.
std::unique_ptr<class CGridCtrl> PXCreateInputGrid(CWnd* pParent, UINT nID, const CRect& rc,
                                                   CExtTabModelManager* pTemplate, const CStringArray& arNames);

// Hooks of the print view: the dialog bound to the template, with its keyboard inputs, and the
// flags of an interactive job.
CPrintDialog* PXCreateZelPrintDialog(CExtTabModelManager* pTemplate);
