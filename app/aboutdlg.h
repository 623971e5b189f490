#pragma once
// The processor's About dialog and its small dialogs: the template comments shown on opening,
// and the search text asked for by the variable data dialogs.
#include "controls.h"
#include "controls/centereddialog.h"
#include "stringdlgs.h"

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
