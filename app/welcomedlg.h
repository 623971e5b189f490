#pragma once
// The processor's start screen: five ways to begin, the recently used and typical templates,
// and the option that shows it at start-up. It only chooses; its caller acts on the result.
#include "controls.h"
#include "controls/centereddialog.h"
#include "controls/iconlistbox.h"

#include <vector>

class CWelcomeDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CWelcomeDlg)
public:
    enum { IDD = 58 };
    static constexpr UINT kCreateID = 1009;
    static constexpr UINT kRecentID = 1010;
    static constexpr UINT kTemplateID = 1011;
    static constexpr UINT kOpenID = 1014;
    static constexpr UINT kSampleID = 1016;
    static constexpr UINT kListID = 1018;
    static constexpr UINT kShowID = 1024;
    static constexpr UINT kTypicalTextID = 3607;
    static constexpr UINT kItemIconID = 3475;
    // The result codes.
    enum : int { kResultNothing = 0, kResultCreate = 1, kResultOpenPicked = 3, kResultOpen = 4, kResultTemplate = 5, kResultSample = 8 };

    explicit CWelcomeDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The text that starts a sample's list entry ("Typical template:").
    static CString GetTypicalText();

    CIconListBox m_wndList;
    int m_nShowAtStartup = 1;
    CString m_strChosenPath;
    // Filled by the caller before the dialog shows.
    std::vector<CString> m_recentFiles;
    int m_nResult = kResultCreate;

protected:
    void OnCreateButton() { EndDialog(kResultCreate); }
    void OnOpenButton() { EndDialog(kResultOpen); }
    void OnSampleButton() { EndDialog(kResultSample); }
    void OnTemplateButton() { EndDialog(kResultTemplate); }
    void OnRecentButton();
    void OnListSelChange();
    void OnListDblClk();
    void OnShowClicked();
    void FillList();

    DECLARE_MESSAGE_MAP()
};
