#pragma once
// The Select Language dialog and the interface language that both programs share: the value
// "Language" of section "Setting" under the family profile "Pellarion" ("Corvane Software"),
// 0 while none has been chosen.
#include "controls.h"
#include "controls/centereddialog.h"

#include <span>

class CLanguageDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CLanguageDlg)
public:
    enum { IDD = 3406 };
    static constexpr UINT kListID = 3954;
    // The value of the built-in English texts.
    static constexpr int kBuiltInLanguage = 1252;

    struct Entry {
        const char16_t* pszText;
        int nValue;
    };
    // The list in the order shown.
    static std::span<const Entry> GetEntries();

    // No parent; the value preselects its entry (English when none has it).
    explicit CLanguageDlg(int nLanguage);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The value given, and the chosen one after OK.
    int m_nLanguage;
    CComboBox m_wndList;

    // The stored value under the family profile (0 when missing); the program's own profile
    // names are kept.
    static int ReadStoredLanguage();
    static BOOL WriteStoredLanguage(int nLanguage);
    // No one can answer a dialog: no display and no script for the modal steps.
    static BOOL IsBatchRun();
    // Start-up: the stored value; when it is 0 the dialog asks (never in a batch run) and OK
    // stores the choice. 0 when nothing was chosen: the built-in texts.
    static int SelectAtStartup();
};
