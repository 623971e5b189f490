#pragma once
// The template document's small dialogs: document properties, security setting, find record
// with its hit list, the page list, a new name, the print history's save fields and the page
// background. Each copies its values when it is built and hands them back only on OK.
#include "coll.h"
#include "commctrl.h"
#include "controls.h"
#include "controls/centereddialog.h"
#include "stringdlgs.h"
#include "controls/iconlistbox.h"

#include <memory>

class CExtTabModel;
class CExtTabModelManager;
class CPXTemplateProperty;

class CDocPropertiesDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CDocPropertiesDlg)
public:
    enum { IDD = 3422 };
    static constexpr UINT kTabsID = 3882;
    static constexpr UINT kGuidID = 3750, kTitleID = 3751, kSubjectID = 3752, kAuthorID = 3753,
                          kManagerID = 3754, kCompanyID = 3755, kCommentsID = 3756;
    static constexpr UINT kFileNameID = 3780, kLocationID = 3779, kSizeID = 3782, kSoftwareID = 3783,
                          kCreateID = 3776, kNotifyID = 3781;
    static constexpr UINT kOpenStateID = 3813, kPermitStateID = 3823;
    static constexpr UINT kOpenLabelID = 3960, kPermitLabelID = 3961;
    static constexpr UINT kAllowDataCenterID = 3706, kAllowPreviewID = 3704, kAllowPrintID = 3705;
    static constexpr UINT kChangeSettingID = 3849;
    static constexpr UINT kShowCommentID = 3749, kCommentTextID = 3955, kCommentGroupID = 3952;

    // The third value is not used.
    CDocPropertiesDlg(CPXTemplateProperty& prop, const CString& strPath, int nUnused = 0, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The file facts of the path; they stay empty when its status cannot be read.
    void LoadFileFacts();
    // The texts of the security tab from the switches and permissions.
    void LoadSecurityTexts();
    // The nine edited values into the record.
    void StoreInto(CPXTemplateProperty& prop) const;
    // "%.4f KB (%d Byte)" with the KB value in steps of a thousandth.
    static CString FormatFileSize(long long nBytes);
    // Shows the controls of the tab only.
    void ShowTab(int nTab);
    // The folder was opened from the "Location:" edit (once per opening).
    BOOL HasExploredLocation() const { return m_bExplored; }

    CString m_strGuid, m_strTitle, m_strSubject, m_strAuthor, m_strManager, m_strCompany, m_strComments;
    CString m_strCommentText;
    int m_bShowComment = 0;
    CString m_strFileName, m_strLocation, m_strSize, m_strSoftware, m_strCreate, m_strNotify;
    CString m_strOpenState, m_strPermitState, m_strAllowDataCenter, m_strAllowPreview, m_strAllowPrint;

private:
    void OnLocationFocus();
    int m_bOpenOn = 0, m_bPermitOn = 0, m_bAllowDataCenter = 1, m_bAllowPreview = 1, m_bAllowPrint = 1;
    CString m_strPath;
    CTabCtrl m_tabs;
    std::unique_ptr<CEdit> m_location;
    BOOL m_bExplored = FALSE;
};

class CSecuritySettingDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CSecuritySettingDlg)
public:
    enum { IDD = 3444 };
    static constexpr UINT kOpenOnID = 3815, kOpenPasswordID = 3812, kOpenConfirmID = 3814;
    static constexpr UINT kPermitOnID = 3826, kPermitPasswordID = 3824, kPermitConfirmID = 3825;
    static constexpr UINT kAllowDataCenterID = 3706, kAllowPreviewID = 3704, kAllowPrintID = 3705;
    static constexpr UINT kMismatchID = 3546;

    explicit CSecuritySettingDlg(CPXTemplateProperty& prop, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    // 0 when both passwords pass, else the confirmation edit to empty and focus.
    UINT CheckPasswords() const;
    // The switches, typed texts, digests and (permit on only) permissions into the record.
    void StoreInto(CPXTemplateProperty& prop) const;

    int m_bOpenOn = 0, m_bPermitOn = 0;
    CString m_strOpenPassword, m_strOpenConfirm, m_strPermitPassword, m_strPermitConfirm;
    int m_bAllowDataCenter = 1, m_bAllowPreview = 1, m_bAllowPrint = 1;

private:
    void ApplyEnabling();
    CPXTemplateProperty& m_prop;
};

class CFindRecordDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CFindRecordDlg)
public:
    enum { IDD = 3425 };
    static constexpr UINT kFieldID = 3772, kTextID = 3775, kGetPositionID = 3794, kPositionID = 3828;
    static constexpr UINT kNotFoundID = 3531;

    explicit CFindRecordDlg(CExtTabModelManager* pTemplate, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    // Searches the main source's field for the text (letter case ignored): one hit is taken,
    // several go to the hit list, none shows message 3531. FALSE when nothing was searched.
    BOOL GetPosition();
    // The position kept within 1 and the upper limit.
    void ClampPosition();
    // The dialog on the template with the limit and the position (1-based); TRUE on OK with
    // the chosen position.
    static BOOL Run(CExtTabModelManager& tmpl, int nUpperLimit, int& nPosition);

    int m_nUpperLimit = 1;
    int m_nPosition = 1;
    CString m_strFind;
    CString m_strField;

private:
    CExtTabModelManager* m_pTemplate;
};

class CPageListDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CPageListDlg)
public:
    enum { IDD = 3433 };
    static constexpr UINT kFrameID = 3827, kListID = 3828, kUpID = 3829, kDownID = 3830, kResolutionID = 3831,
                          kResolutionLabelID = 3832;

    explicit CPageListDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    CIconListBox& GetList() { return m_list; }

    CStringArray m_arNames;
    int m_nIndex = -1;
    CString m_strName;

private:
    CIconListBox m_list;
};

class CHistoryFieldsDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CHistoryFieldsDlg)
public:
    enum { IDD = 3426 };
    static constexpr UINT kVariablesID = 3766, kFieldsID = 3771;
    static constexpr UINT kSelectAllVariablesID = 3767, kInvertVariablesID = 3768, kSelectAllFieldsID = 3773,
                          kInvertFieldsID = 3774;

    CHistoryFieldsDlg(CExtTabModelManager& tmpl, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    CListCtrl& GetFieldList() { return m_fields; }
    CListCtrl& GetVariableList() { return m_variables; }

private:
    CExtTabModelManager& m_template;
    CListCtrl m_fields, m_variables;
};

class CChangeBackgroundDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CChangeBackgroundDlg)
public:
    enum { IDD = 65 };
    static constexpr UINT kAllowID = 1109, kPathID = 1003, kBrowseID = 1025;

    explicit CChangeBackgroundDlg(CExtTabModel& page, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    // The switch onto the page, and the path when it is on.
    void StoreInto(CExtTabModel& page) const;

    int m_bAllow = 0;
    CString m_strPath;

private:
    void ApplyEnabling();
    CExtTabModel& m_page;
};
