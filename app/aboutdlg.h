#pragma once
// The processor's About dialog and its small dialogs: the template comments shown on opening,
// the search text asked for by the variable data dialogs, the Options sheet and the sample
// picker.
#include "controls.h"
#include "controls/centereddialog.h"
#include "controls/iconlistbox.h"
#include "stringdlgs.h"
#include "systemconfig.h"

#include <memory>

class CAboutDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    enum { IDD = 28032 };
    static constexpr UINT kVersionID = 28270;
    static constexpr UINT kProductID = 28278;
    static constexpr UINT kLegalID = 28267;
    static constexpr UINT kDescriptionID = 28276;

    CAboutDlg(const CString& strProductCaption, const CString& strDescription);
    BOOL OnInitDialog() override;

    CString m_strProductCaption;
    CString m_strDescription;

    // The program's version information: its file version ("12, 6, 160, 728") and legal
    // notice, set once by the program; none until then.
    static void SetVersionResource(const CString& strFileVersion, const CString& strLegalCopyright);
    static CString GetLegalCopyright();
    // The program's file version as CleanVersionText gives it.
    static CString GetVersionText();
    // A file version without blanks and with "," as ".", or "None VerSion Supprot" when empty.
    static CString CleanVersionText(const CString& strFileVersion);
    // "Version <major> | Build mm/dd/20yy" of a version text a.b.c.d whose last two fields hold
    // the date yymmdd (12.6.160.728 gives "Version 12.6 | Build 07/28/2016"); a text of
    // another form is shown as it is.
    static CString FormatVersionLine(const CString& strVersionText);
};

class CCommentsDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CCommentsDlg)
public:
    enum { IDD = 3421 };
    static constexpr UINT kPopUpID = 3749;
    static constexpr UINT kCommentID = 3955;

    explicit CCommentsDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_bPopUp = 1;
    CString m_strComment;

    // The template's comment when it asks to be shown on opening (flag 1, text not empty): OK
    // writes the flag and the text back, Cancel changes nothing. TRUE when they were written.
    static BOOL ShowOnOpen(int& nShowCommentOnOpen, CString& strCommentText, CWnd* pParent = nullptr);
};

class CFOPropertySheetCtrl;

// The page of the Options sheet: the Welcome option and the system configuration.
class CZelConfigSet : public CDialog {
    DECLARE_DYNCREATE(CZelConfigSet)
public:
    enum { IDD = 3424 };
    static constexpr UINT kShowWelcomeID = 3749;
    static constexpr UINT kSecondPrintID = 3800;
    static constexpr UINT kMultiDbID = 3801;
    static constexpr UINT kMatchTrayID = 3830;
    static constexpr UINT kHeaderFooterID = 3848;
    static constexpr UINT kUserMgrID = 3829;
    static constexpr UINT kNoPasswordID = 3883;
    static constexpr UINT kResolutionID = 3955;

    // Reads "SystemConfig.xml" and the stored Welcome option.
    CZelConfigSet();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    static CString GetCaption() { return u" General  "; }

    CSystemConfig m_config;
    int m_nShowWelcome = 1;
};

// The Options sheet (command 32840) with its general page; OK when the page's values were
// taken.
class COptionsSheetDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(COptionsSheetDlg)
public:
    enum { IDD = 3425 };
    static constexpr UINT kSheetFrameID = 1000;

    explicit COptionsSheetDlg(CWnd* pParent = nullptr);
    ~COptionsSheetDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CZelConfigSet m_general;

private:
    std::unique_ptr<CFOPropertySheetCtrl> m_pSheet;
};

// Picks a sample template by category: "Pellarion" for the sample folder itself, "-->" and
// the name for each of its sub-folders.
class COpenSampleDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(COpenSampleDlg)
public:
    enum { IDD = 3440 };
    static constexpr UINT kCategoryID = 3797;
    static constexpr UINT kSampleID = 3846;
    static constexpr UINT kCategoryIconID = 3472;
    static constexpr UINT kSampleIconID = 3475;
    static constexpr const char16_t* kRootCategory = u"Pellarion";
    static constexpr const char16_t* kFolderMark = u"-->";

    explicit COpenSampleDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CIconListBox m_wndCategories;
    CIconListBox m_wndSamples;
    CString m_strChosenPath;

protected:
    void OnCategoryChanged();
    // The sample folder, or its sub-folder of a "-->" entry.
    CString GetCategoryFolder(int nCategory) const;
    DECLARE_MESSAGE_MAP()
};
