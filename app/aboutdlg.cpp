/*
 * Builds the processor's small dialogs from templates described in code. Every dialog constructor
 * here calls one shared routine that registers the templates by id, so a template is in place
 * before DoModal or the Options sheet asks for it. The dialogs that take input then follow one
 * path: OnInitDialog fills the controls, OnOK moves the user's values into public members and ends
 * with IDOK, and the calling function copies those members out only after IDOK. The About box
 * takes no input; it shows two program-wide strings that have to be set before it opens.
 */
#include "aboutdlg.h"

#include "oledata.h"
#include "mainframe.h"
#include "processorapp.h"
#include "processorbitmaps.h"
#include "profilestore.h"
#include "programfolders.h"
#include "shellfiles.h"
#include "tabs/propertysheetctrl.h"

#include <QString>

IMPLEMENT_DYNAMIC(CAboutDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CCommentsDlg, CCenteredDialog)
IMPLEMENT_DYNCREATE(CZelConfigSet, CDialog)
IMPLEMENT_DYNAMIC(COptionsSheetDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(COpenSampleDlg, CCenteredDialog)

BEGIN_MESSAGE_MAP(COpenSampleDlg, CCenteredDialog)
    ON_LBN_SELCHANGE(COpenSampleDlg::kCategoryID, &COpenSampleDlg::OnCategoryChanged)
    ON_CONTROL(LBN_DBLCLK, COpenSampleDlg::kSampleID, &COpenSampleDlg::OnOK)
END_MESSAGE_MAP()

namespace {

// The string lives inside the function, so it is built on first use and can be set or read even
// while other static objects are still being constructed. It is empty until SetVersionResource has
// run.
CString& AboutDlgFileVersion()
{
    static CString s;
    return s;
}

CString& AboutDlgLegal()
{
    static CString s;
    return s;
}

// Find Record shares the template id: each dialog registers its own before it is made.
AFX_DIALOG_TEMPLATE OptionsSheetTemplate()
{
    const DWORD tab = WS_TABSTOP;
    AFX_DIALOG_TEMPLATE sheet;
    sheet.strCaption = u"Options";
    sheet.rect = CRect(0, 0, 274, 216);
    sheet.dwStyle |= DS_MODALFRAME;
    // The buttons start at y 196, below the frame that ends at 190. The sheet control is later
    // laid over that frame, so a taller frame would run under the buttons unless they move too.
    sheet.items = {
        {u"STATIC", COptionsSheetDlg::kSheetFrameID, u"", 0, CRect(7, 7, 267, 190), SS_LEFT},
        {u"BUTTON", IDOK, u"OK", 0, CRect(163, 196, 213, 210), tab | BS_DEFPUSHBUTTON},
        {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(217, 196, 267, 210), tab},
    };
    return sheet;
}

void AboutDlgRegisterTemplates()
{
    // The initializer of a static local runs once, on the first call, so dialogs can be
    // constructed repeatedly without registering these templates again. A template for a further
    // dialog belongs inside this block.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE about;
        about.strCaption = u"About Solutions";
        about.rect = CRect(0, 0, 260, 170);
        about.dwStyle |= DS_MODALFRAME;
        // The identified STATIC and EDIT items have no text here because CAboutDlg::OnInitDialog
        // fills them by id.
        about.items = {
            {u"STATIC", CAboutDlg::kProductID, u"", 0, CRect(10, 10, 250, 20), SS_LEFT},
            {u"STATIC", CAboutDlg::kVersionID, u"", 0, CRect(10, 24, 250, 34), SS_LEFT},
            {u"STATIC", 0xFFFF, u"", 0, CRect(10, 38, 250, 39), SS_LEFT},
            {u"STATIC", CAboutDlg::kLegalID, u"", 0, CRect(10, 44, 250, 54), SS_LEFT},
            {u"STATIC", 0xFFFF, u"", 0, CRect(10, 58, 250, 68), SS_LEFT},
            {u"EDIT", CAboutDlg::kDescriptionID, u"", 0, CRect(10, 72, 250, 138),
             tab | ES_MULTILINE | ES_READONLY | WS_VSCROLL},
            {u"STATIC", 0xFFFF, u"", 0, CRect(10, 142, 250, 143), SS_LEFT},
            {u"BUTTON", IDOK, u"OK", 0, CRect(200, 148, 250, 162), tab | BS_DEFPUSHBUTTON},
        };
        AfxRegisterDialogTemplate(CAboutDlg::IDD, about);

        AFX_DIALOG_TEMPLATE comments;
        comments.strCaption = u"Comments";
        comments.rect = CRect(0, 0, 260, 150);
        comments.dwStyle |= DS_MODALFRAME;
        // This edit box has no ES_READONLY, unlike the one in the About box, because OK hands the
        // changed text back to the caller.
        comments.items = {
            {u"EDIT", CCommentsDlg::kCommentID, u"", 0, CRect(7, 7, 253, 110), tab | ES_MULTILINE | WS_VSCROLL},
            {u"BUTTON", CCommentsDlg::kPopUpID, u"Pop up comments after file open.", 0, CRect(7, 115, 253, 126),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", IDOK, u"OK", 0, CRect(149, 130, 199, 144), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(203, 130, 253, 144), tab},
        };
        AfxRegisterDialogTemplate(CCommentsDlg::IDD, comments);

        AFX_DIALOG_TEMPLATE general;
        general.strCaption = CZelConfigSet::GetCaption();
        // The style is assigned, not extended with |= as for the dialogs around it: the page lives
        // as a child inside the Options sheet and takes none of the template's default style bits.
        general.dwStyle = WS_CHILD;
        general.rect = CRect(0, 0, 260, 170);
        // Control ids have to be unique only within one template. The Welcome box and the
        // resolution box carry 3749 and 3955, the same values as the check box and the text of the
        // comments dialog.
        general.items = {
            {u"BUTTON", 0xFFFF, u"Startup", 0, CRect(7, 4, 253, 30), BS_GROUPBOX},
            {u"BUTTON", CZelConfigSet::kShowWelcomeID, u"Show wellcome dialog at startup", 0, CRect(14, 15, 246, 25),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", 0xFFFF, u"System config", 0, CRect(7, 34, 253, 164), BS_GROUPBOX},
            {u"BUTTON", CZelConfigSet::kSecondPrintID, u"Allow second print control condition", 0, CRect(14, 45, 246, 55),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", CZelConfigSet::kMultiDbID, u"Open multiple database support", 0, CRect(14, 59, 246, 69),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", CZelConfigSet::kMatchTrayID, u"Using advanced printer tray control", 0, CRect(14, 73, 246, 83),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", CZelConfigSet::kHeaderFooterID, u"Supports advanced headers and footers design", 0,
             CRect(14, 87, 246, 97), tab | BS_AUTOCHECKBOX},
            {u"BUTTON", CZelConfigSet::kUserMgrID, u"Supports user management", 0, CRect(14, 101, 246, 111),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", CZelConfigSet::kNoPasswordID, u"User Management - do not use the password", 0,
             CRect(14, 115, 246, 125), tab | BS_AUTOCHECKBOX},
            {u"STATIC", 0xFFFF, u"Adobe PDF file picture resolution:", 0, CRect(14, 133, 130, 143), SS_LEFT},
            {u"COMBOBOX", CZelConfigSet::kResolutionID, u"", 0, CRect(132, 131, 200, 200), tab | CBS_DROPDOWN | WS_VSCROLL},
            {u"STATIC", 0xFFFF, u"DPI", 0, CRect(204, 133, 246, 143), SS_LEFT},
        };
        AfxRegisterDialogTemplate(CZelConfigSet::IDD, general);

        AfxRegisterDialogTemplate(COptionsSheetDlg::IDD, OptionsSheetTemplate());

        AFX_DIALOG_TEMPLATE samples;
        samples.strCaption = u"Open Sample";
        samples.rect = CRect(0, 0, 300, 200);
        samples.dwStyle |= DS_MODALFRAME;
        samples.items = {
            {u"BUTTON", 0xFFFF, u"Type List", 0, CRect(7, 4, 110, 172), BS_GROUPBOX},
            {u"LISTBOX", COpenSampleDlg::kCategoryID, u"", 0, CRect(12, 15, 105, 167), tab | WS_VSCROLL | WS_BORDER},
            {u"BUTTON", 0xFFFF, u"Select(Double-Click)", 0, CRect(114, 4, 293, 172), BS_GROUPBOX},
            {u"LISTBOX", COpenSampleDlg::kSampleID, u"", 0, CRect(119, 15, 288, 167), tab | WS_VSCROLL | WS_BORDER},
            {u"BUTTON", IDOK, u"OK", 0, CRect(189, 179, 239, 193), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(243, 179, 293, 193), tab},
        };
        AfxRegisterDialogTemplate(COpenSampleDlg::IDD, samples);

        return true;
    }();
    (void)bDone;
}

}  // namespace

CAboutDlg::CAboutDlg(const CString& strProductCaption, const CString& strDescription)
    : CCenteredDialog(IDD), m_strProductCaption(strProductCaption), m_strDescription(strDescription)
{
    AboutDlgRegisterTemplates();
}

// Both strings are read each time an About box opens, so a second call changes what the next box
// shows.
void CAboutDlg::SetVersionResource(const CString& strFileVersion, const CString& strLegalCopyright)
{
    AboutDlgFileVersion() = strFileVersion;
    AboutDlgLegal() = strLegalCopyright;
}

CString CAboutDlg::GetLegalCopyright() { return AboutDlgLegal(); }

CString CAboutDlg::GetVersionText() { return CleanVersionText(AboutDlgFileVersion()); }

CString CAboutDlg::CleanVersionText(const CString& strFile)
{
    CString v;
    for (int i = 0; i < strFile.GetLength(); ++i) {
        const char16_t ch = strFile[i];
        if (ch != u' ')
            v += ch == u',' ? u'.' : ch;
    }
    return v.IsEmpty() ? CString(u"None VerSion Supprot") : v;
}

CString CAboutDlg::FormatVersionLine(const CString& strVersionText)
{
    const int n = strVersionText.GetLength();
    // With eight characters or fewer nothing would be left in front of the date, and n - 8 below
    // would be zero or negative.
    if (n <= 8)
        return strVersionText;
    CString strDate = strVersionText.Right(7);
    strDate.Replace(u".", u"");
    // Seven characters with exactly one point leave six. The point may stand elsewhere:
    // 1.0.16.1231 gives 161231 and so 12/31/2016. Without a point seven remain, with two only
    // five, and the text is returned as it came.
    bool bDigits = strDate.GetLength() == 6;
    for (int i = 0; bDigits && i < 6; ++i)
        bDigits = strDate[i] >= u'0' && strDate[i] <= u'9';
    if (!bDigits)
        return strVersionText;
    CString strLine;
    strLine.Format(u"Version %s | Build %s/%s/20%s", strVersionText.Left(n - 8).GetString(),
                   strDate.Mid(2, 2).GetString(), strDate.Mid(4, 2).GetString(), strDate.Left(2).GetString());
    return strLine;
}

BOOL CAboutDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    if (!m_strDescription.IsEmpty())
        SetDlgItemText(kDescriptionID, m_strDescription);
    // GetVersionText has already turned commas into points, which is the form FormatVersionLine
    // can split.
    SetDlgItemText(kVersionID, FormatVersionLine(GetVersionText()));
    CString strProduct;
    strProduct.Format(u"%s (Variable Data Printing Solutions)", m_strProductCaption.GetString());
    SetDlgItemText(kProductID, strProduct);
    SetDlgItemText(kLegalID, GetLegalCopyright());
    return TRUE;
}

CCommentsDlg::CCommentsDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { AboutDlgRegisterTemplates(); }

// The same calls serve both directions: the members go to the controls when the dialog opens and
// come back when OnOK calls UpdateData(TRUE).
void CCommentsDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kPopUpID, m_bPopUp);
    DDX_Text(pDX, kCommentID, m_strComment);
}

BOOL CCommentsDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    ChangeCtrlFont(kCommentID);
    return TRUE;
}

// Closes the dialog only after the exchange has stored the check box and the text in the members,
// since ShowOnOpen reads them once DoModal returns. A failed exchange leaves the dialog open.
void CCommentsDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

BOOL CCommentsDlg::ShowOnOpen(int& nShowCommentOnOpen, CString& strCommentText, CWnd* pParent)
{
    // Only the exact value 1 opens the dialog. If the user clears the check box and presses OK, 0
    // is written back, and the next call with that flag returns here. Emptying the text has the
    // same effect.
    if (nShowCommentOnOpen != 1 || strCommentText.IsEmpty())
        return FALSE;
    CCommentsDlg dlg(pParent);
    dlg.m_bPopUp = nShowCommentOnOpen;
    dlg.m_strComment = strCommentText;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    nShowCommentOnOpen = dlg.m_bPopUp;
    strCommentText = dlg.m_strComment;
    return TRUE;
}


// ---------------------------------------------------------------------------------------
// Options

CZelConfigSet::CZelConfigSet() : CDialog(IDD)
{
    AboutDlgRegisterTemplates();
    m_config.Load();
    // The Welcome option is kept per user in the profile store, apart from the rest of the
    // configuration. A value that was never stored counts as 1, so the option starts switched on.
    CProfileStore store(HKEY_CURRENT_USER);
    m_nShowWelcome = store.GetProfileInt(u"Setting", u"ShowWellcome", 1);
}

BOOL CZelConfigSet::OnInitDialog()
{
    // The list is filled before the base call because that call shows the members in the controls.
    // Resetting the box afterwards would wipe out the resolution just displayed.
    if (auto* pBox = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(kResolutionID)))) {
        pBox->ResetContent();
        for (const char16_t* psz : {u"72", u"96", u"144", u"150", u"200", u"266", u"300", u"600", u"1200"})
            pBox->AddString(psz);
    }
    return CDialog::OnInitDialog();
}

void CZelConfigSet::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kShowWelcomeID, m_nShowWelcome);
    DDX_Check(pDX, kSecondPrintID, m_config.m_nSecondPrint);
    DDX_Check(pDX, kMultiDbID, m_config.m_nMultiDbSupport);
    DDX_Check(pDX, kMatchTrayID, m_config.m_nUseMatchTray);
    DDX_Check(pDX, kHeaderFooterID, m_config.m_nHeaderFooter);
    DDX_Check(pDX, kUserMgrID, m_config.m_nNeedUserMGR);
    DDX_Check(pDX, kNoPasswordID, m_config.m_nNotNeedPWD);
    // The box is an editable drop-down, so the resolution may be typed in and need not be one of
    // the listed values.
    DDX_Text(pDX, kResolutionID, m_config.m_nPDFResolution);
}

COptionsSheetDlg::COptionsSheetDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent)
{
    AboutDlgRegisterTemplates();
    // The shared routine registers this template only once, and Find Record may have put its own
    // under the same id since then. Registering again here makes the id stand for this sheet when
    // DoModal follows.
    AfxRegisterDialogTemplate(IDD, OptionsSheetTemplate());
}

// Defined here, where CFOPropertySheetCtrl is a complete type, because the header only declares it
// and unique_ptr needs the full type to delete it. Members are destroyed in reverse order, so the
// sheet control goes before the m_general page it was given.
COptionsSheetDlg::~COptionsSheetDlg() = default;

BOOL COptionsSheetDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    m_pSheet = std::make_unique<CFOPropertySheetCtrl>();
    if (m_pSheet->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0)) {
        // The frame item only marks the place for the sheet. Its screen rectangle is converted to
        // client coordinates, the frame is hidden, and the sheet takes over the same area.
        if (CWnd* pFrame = GetDlgItem(static_cast<int>(kSheetFrameID))) {
            CRect rc;
            pFrame->GetWindowRect(&rc);
            ScreenToClient(&rc);
            pFrame->ShowWindow(SW_HIDE);
            m_pSheet->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
        }
        // The page is passed by address and remains a member of this dialog, so its values can
        // still be read after the sheet has closed.
        m_pSheet->AddPage(&m_general, CZelConfigSet::IDD, CZelConfigSet::GetCaption().GetString());
    }
    return TRUE;
}

void COptionsSheetDlg::OnOK()
{
    // A value the page refuses keeps the sheet open.
    if (m_pSheet && !m_pSheet->UpdateAllPages(TRUE))
        return;
    EndDialog(IDOK);
}

// The arguments are outputs only: the page loads the current settings itself, so what the caller
// passes in is not shown. Cancel leaves both untouched, and nothing is written to storage here.
BOOL CMainFrameHooks::EditOptions(int& nShowWelcome, CSystemConfig& config)
{
    COptionsSheetDlg dlg;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    nShowWelcome = dlg.m_general.m_nShowWelcome;
    config = dlg.m_general.m_config;
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Open Sample

COpenSampleDlg::COpenSampleDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent)
{
    AboutDlgRegisterTemplates();
    m_wndCategories.SetItemHeight(26);
    m_wndSamples.SetItemHeight(22);
}

void COpenSampleDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kCategoryID, m_wndCategories);
    DDX_Control(pDX, kSampleID, m_wndSamples);
}

BOOL COpenSampleDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    RegisterProcessorBitmaps();
    // The lists taken over by the data exchange draw their items themselves.
    m_wndCategories.PreSubclassWindow();
    m_wndSamples.PreSubclassWindow();
    // The root entry goes in first, so index 0 is the sample folder itself even when there are no
    // sub-folders.
    m_wndCategories.AddItem(kRootCategory, kCategoryIconID, 0);
    for (const CString& strFolder : ShellListFolders(GetSamplesFolder()))
        m_wndCategories.AddItem(CString(kFolderMark) + strFolder, kCategoryIconID, 0);
    m_wndCategories.SetCurSel(0);
    // Selecting an entry from code sends no LBN_SELCHANGE, so the sample list has to be filled by
    // a direct call.
    OnCategoryChanged();
    return TRUE;
}

CString COpenSampleDlg::GetCategoryFolder(int nCategory) const
{
    // An entry "-->Cards" leads to the sub-folder Cards. The mark also keeps a sub-folder that
    // happens to be named like the root entry apart from it, since the comparison is made before
    // the mark is removed.
    CString strCategory = m_wndCategories.GetItemText(nCategory);
    if (strCategory == kRootCategory)
        return GetSamplesFolder();
    strCategory.Replace(kFolderMark, u"");
    return ShellJoinPath(GetSamplesFolder(), strCategory);
}

void COpenSampleDlg::OnCategoryChanged()
{
    if (!UpdateData(TRUE))
        return;
    const int nSel = m_wndCategories.GetCurSel();
    if (nSel < 0)
        return;
    // The old samples are cleared first, so the list holds files of the selected category only.
    // OnOK relies on this when it joins the category's folder with the sample's name.
    m_wndSamples.ResetContent();
    for (const CString& strFile : ShellListFiles(GetCategoryFolder(nSel), u".kbt"))
        m_wndSamples.AddItem(ShellFileTitle(strFile), kSampleIconID, 0);
    m_wndSamples.SetCurSel(0);
}

void COpenSampleDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int nCategory = m_wndCategories.GetCurSel();
    const int nSample = m_wndSamples.GetCurSel();
    // OK without a selection in both lists ends like Cancel, so ChooseSample leaves the caller's
    // path alone.
    if (nCategory < 0 || nSample < 0) {
        EndDialog(IDCANCEL);
        return;
    }
    // The list shows titles, so the extension is put back here: "Card" in the list becomes
    // Card.kbt in the category's folder. A double-click on a sample arrives here as well.
    m_strChosenPath = ShellJoinPath(GetCategoryFolder(nCategory), m_wndSamples.GetItemText(nSample) + u".kbt");
    if (!m_strChosenPath.IsEmpty())
        EndDialog(IDOK);
}

BOOL CProcessorAppHooks::ChooseSample(CString& strPath)
{
    COpenSampleDlg dlg;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strPath = dlg.m_strChosenPath;
    return TRUE;
}
