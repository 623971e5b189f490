#pragma once
// Use: CRecordFilterDlg dlg(pTemplate); set m_nFilterMode, m_strScript, m_nLanguageIndex,
// m_strLanguage, m_strFieldName, m_lstValues; DoModal() == IDOK, then read them back.
//
// "Records Print Filter": which records print: all of them, those for which a script returns
// true, or those whose field holds one of the checked values.
#include "coll.h"
#include "controls/centereddialog.h"
#include "commctrl.h"

class CExtTabModelManager;

constexpr UINT IDD_RECORD_FILTER = 3860;
constexpr UINT IDC_RF_MODE_ALL = 3918;
constexpr UINT IDC_RF_MODE_SCRIPT = 3919;
constexpr UINT IDC_RF_MODE_FIELD = 3920;
constexpr UINT IDC_RF_FIELD = 3954;
constexpr UINT IDC_RF_SCRIPT = 3955;
constexpr UINT IDC_RF_SCRIPT_EDITOR = 3957;
constexpr UINT IDC_RF_VALUES = 3958;

// The script editor the program installs: the script and its language (index, and whether it
// is VBScript); TRUE on OK with the edited values.
using PXScriptEditorFn = BOOL (*)(CWnd* pParent, CExtTabModelManager* pTemplate, CString& strScript,
                                  int& nLanguageIndex, BOOL& bVBScript);

class CRecordFilterDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CRecordFilterDlg)
public:
    enum { kMaxValueRows = 101 };

    explicit CRecordFilterDlg(CExtTabModelManager* pTemplate, CWnd* pParentWnd = nullptr);
    ~CRecordFilterDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // A mode without its script, field or checked value falls back to "all records" and the
    // dialog stays open; otherwise the field and the checked values are taken.
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The list of the field's distinct values in record order (at most 101 rows), the chosen
    // ones checked.
    void FillValueList();
    CListCtrl& GetValueList() { return m_values; }

    static void SetScriptEditorHook(PXScriptEditorFn pfn);

    CExtTabModelManager* m_pTemplate;
    int m_nFilterMode = 0;
    CString m_strScript;
    int m_nLanguageIndex = 0;
    CString m_strLanguage = CString(u"JScript");
    CString m_strFieldName;
    CStringList m_lstValues;

private:
    void EnableByMode();
    void OnScriptEditor();
    CString SelectedField() const;

    CListCtrl m_values;
    CComboBox m_fields;
};
