/*
 * Runs the start dialog and reduces the user's choice to a result code and, for a list entry, a
 * path. Construction registers the dialog template and reads the start-up option; OnInitDialog
 * then dresses the buttons and fills the list from the recent files and the samples. The list
 * holds only text, so OnListSelChange has to turn an entry back into a path before the dialog can
 * end with it. RunWelcome ties this together: it hands in the recent files before DoModal and
 * copies the path out afterwards, whatever the result.
 */
#include "welcomedlg.h"

#include "processorapp.h"
#include "processorbitmaps.h"
#include "profilestore.h"
#include "programfolders.h"
#include "resource.h"
#include "shellfiles.h"

#include <QIcon>
#include <QPushButton>

#include <algorithm>

IMPLEMENT_DYNAMIC(CWelcomeDlg, CCenteredDialog)

BEGIN_MESSAGE_MAP(CWelcomeDlg, CCenteredDialog)
    ON_BN_CLICKED(CWelcomeDlg::kCreateID, &CWelcomeDlg::OnCreateButton)
    ON_BN_CLICKED(CWelcomeDlg::kOpenID, &CWelcomeDlg::OnOpenButton)
    ON_BN_CLICKED(CWelcomeDlg::kSampleID, &CWelcomeDlg::OnSampleButton)
    ON_BN_CLICKED(CWelcomeDlg::kTemplateID, &CWelcomeDlg::OnTemplateButton)
    ON_BN_CLICKED(CWelcomeDlg::kRecentID, &CWelcomeDlg::OnRecentButton)
    ON_BN_CLICKED(CWelcomeDlg::kShowID, &CWelcomeDlg::OnShowClicked)
    ON_LBN_SELCHANGE(CWelcomeDlg::kListID, &CWelcomeDlg::OnListSelChange)
    ON_CONTROL(LBN_DBLCLK, CWelcomeDlg::kListID, &CWelcomeDlg::OnListDblClk)
END_MESSAGE_MAP()

namespace {

constexpr LPCTSTR kWelcomeSection = u"Setting";
constexpr LPCTSTR kWelcomeEntry = u"ShowWellcome";
constexpr int kWelcomeMaxSamples = 6;
constexpr int kWelcomeFewRecent = 5;

CString WelcomeText(UINT nID, const char16_t* pszDefault)
{
    CString strText;
    return AfxLookupStringResource(nID, strText) ? strText : CString(pszDefault);
}

void WelcomeRegisterTemplate()
{
    // The initialiser of the static runs once, so further dialogs do not register the template
    // again.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Welcome!";
        t.rect = CRect(0, 0, 330, 214);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"BUTTON", CWelcomeDlg::kCreateID, u"  Create", 0, CRect(7, 7, 107, 31), tab},
            {u"BUTTON", CWelcomeDlg::kOpenID, u"  Open", 0, CRect(7, 35, 107, 59), tab},
            {u"BUTTON", CWelcomeDlg::kRecentID, u"  Recent", 0, CRect(7, 63, 107, 87), tab},
            {u"STATIC", 0xFFFF, u"", 0, CRect(7, 92, 107, 93), SS_LEFT},
            {u"BUTTON", CWelcomeDlg::kSampleID, u"  Sample", 0, CRect(7, 98, 107, 122), tab},
            {u"BUTTON", CWelcomeDlg::kTemplateID, u"  Template", 0, CRect(7, 126, 107, 150), tab},
            {u"STATIC", 0xFFFF, u"", 0, CRect(7, 155, 107, 156), SS_LEFT},
            {u"LISTBOX", CWelcomeDlg::kListID, u"", 0, CRect(114, 7, 323, 170), tab | WS_VSCROLL | WS_BORDER},
            {u"STATIC", 0xFFFF, u"", 0, CRect(7, 176, 323, 177), SS_LEFT},
            {u"BUTTON", CWelcomeDlg::kShowID, u"&Show this dialog at startup", 0, CRect(7, 184, 160, 196),
             tab | BS_AUTOCHECKBOX},
            {u"BUTTON", IDOK, u"OK", 0, CRect(219, 192, 269, 206), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(273, 192, 323, 206), tab},
        };
        AfxRegisterDialogTemplate(CWelcomeDlg::IDD, std::move(t));
        return true;
    }();
    (void)bDone;
}

}  // namespace

CWelcomeDlg::CWelcomeDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent)
{
    // The template has to be registered before DoModal looks it up by its ID.
    WelcomeRegisterTemplate();
    m_wndList.SetItemHeight(22);
    CProfileStore store(HKEY_CURRENT_USER);
    // Without a stored entry the option counts as switched on.
    m_nShowAtStartup = store.GetProfileInt(kWelcomeSection, kWelcomeEntry, 1);
}

CString CWelcomeDlg::GetTypicalText() { return WelcomeText(kTypicalTextID, u"Typical template:"); }

void CWelcomeDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListID, m_wndList);
    DDX_Check(pDX, kShowID, m_nShowAtStartup);
}

BOOL CWelcomeDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    // The list taken over by the data exchange draws its items itself.
    m_wndList.PreSubclassWindow();
    struct Button {
        UINT nID;
        UINT nIcon;
        UINT nTip;
        const char16_t* pszTip;
    };
    static const Button kButtons[] = {
        {kCreateID, 3413, 3613, u"Create an &blank template"},
        {kOpenID, 3414, 3614, u"Open an &existing template"},
        {kRecentID, 3411, 3615, u"Open recently used template"},
        {kSampleID, 3415, 3616, u"O&pen a sample template..."},
        {kTemplateID, 3416, 3617, u"Create Template-based template......"},
    };
    RegisterProcessorBitmaps();
    for (const Button& b : kButtons) {
        CWnd* pWnd = GetDlgItem(static_cast<int>(b.nID));
        auto* pButton = pWnd ? qobject_cast<QPushButton*>(pWnd->GetWidget()) : nullptr;
        // A missing control, or one that is no push button, is passed over and the others are
        // still set up.
        if (!pButton)
            continue;
        if (HICON hIcon = AfxLoadIcon(b.nIcon))
            pButton->setIcon(*static_cast<const QIcon*>(hIcon));
        pButton->setIconSize(QSize(32, 32));
        pButton->setToolTip(QString::fromUtf16(WelcomeText(b.nTip, b.pszTip).GetString()));
        // The text follows the icon at the button's left.
        pButton->setStyleSheet(QStringLiteral("text-align: left;"));
    }
    FillList();
    UpdateData(FALSE);
    return TRUE;
}

void CWelcomeDlg::FillList()
{
    int nAdded = 0;
    for (size_t i = 0; i < m_recentFiles.size(); ++i) {
        const CString& strPath = m_recentFiles[i];
        // A path already listed and a file that no longer exists are left out, so the row number
        // can differ from the index i stored with the item.
        if (m_wndList.FindItemText(strPath) >= 0 || !FileExists(strPath))
            continue;
        m_wndList.AddItem(strPath, kItemIconID, static_cast<DWORD_PTR>(i));
        ++nAdded;
    }
    // Samples only fill up a short list, to six rows in all: four recent files leave room for two
    // samples, five for one, and six or more for none.
    if (nAdded <= kWelcomeFewRecent) {
        const CString strSamples = GetSamplesFolder();
        const CString strTypical = GetTypicalText();
        for (const CString& strName : ShellListFiles(strSamples, u".kbt")) {
            if (m_wndList.GetCount() >= kWelcomeMaxSamples)
                break;
            // A sample that was used recently already stands in the list under its full path.
            if (m_wndList.FindItemText(ShellJoinPath(strSamples, strName)) >= 0)
                continue;
            // The leading text marks the entry as a sample; OnListSelChange recognises it by that
            // text and rebuilds the path from the rest.
            m_wndList.AddItem(strTypical + ShellFileTitle(strName), kItemIconID, 0);
            ++nAdded;
        }
    }
    // With neither recent files nor samples there is nothing to pick, so the list and the button
    // that opens its first row are both disabled.
    if (nAdded == 0) {
        m_wndList.EnableWindow(FALSE);
        if (CWnd* pRecent = GetDlgItem(static_cast<int>(kRecentID)))
            pRecent->EnableWindow(FALSE);
    }
}

void CWelcomeDlg::OnListSelChange()
{
    UpdateData(TRUE);
    // No selection gives a negative index, which is taken as the first row.
    const int nSel = std::max(0, m_wndList.GetCurSel());
    m_strChosenPath = m_wndList.GetItemText(nSel);
    const CString strTypical = GetTypicalText();
    // "Typical template:Label" becomes Label.kbt in the sample folder. An empty prefix would match
    // every entry, recent paths included, so it is ruled out first.
    if (!strTypical.IsEmpty() && m_strChosenPath.Left(strTypical.GetLength()) == strTypical)
        m_strChosenPath = ShellJoinPath(GetSamplesFolder(), m_strChosenPath.Mid(strTypical.GetLength()) + u".kbt");
    // A file that has vanished since the list was filled turns the result back to kResultCreate,
    // which is what OK then returns.
    m_nResult = !m_strChosenPath.IsEmpty() && FileExists(m_strChosenPath) ? kResultOpenPicked : kResultCreate;
}

void CWelcomeDlg::OnListDblClk()
{
    OnListSelChange();
    // Unlike OK, a double-click on an entry without a file ends with kResultNothing and not with a
    // new template.
    EndDialog(m_nResult == kResultOpenPicked ? kResultOpenPicked : kResultNothing);
}

void CWelcomeDlg::OnRecentButton()
{
    UpdateData(TRUE);
    // The first row is a recent file if one was listed, otherwise a sample.
    m_wndList.SetCurSel(0);
    UpdateData(FALSE);
    OnListDblClk();
}

void CWelcomeDlg::OnShowClicked()
{
    UpdateData(TRUE);
    CProfileStore store(HKEY_CURRENT_USER);
    // The option is stored at the click, so it lasts even if the dialog is then cancelled.
    store.WriteProfileInt(kWelcomeSection, kWelcomeEntry, m_nShowAtStartup);
}

// Returns kResultCreate unless a list selection has found an existing file.
void CWelcomeDlg::OnOK() { EndDialog(m_nResult); }

void CWelcomeDlg::OnCancel() { EndDialog(kResultNothing); }

int CProcessorAppHooks::RunWelcome(const std::vector<CString>& recentFiles, CString& strPicked)
{
    ShowWelcome();
    CWelcomeDlg dlg;
    dlg.m_recentFiles = recentFiles;
    const int nResult = static_cast<int>(dlg.DoModal());
    // The path is copied even after Cancel, where it may hold an earlier selection; the result
    // code decides whether it counts.
    strPicked = dlg.m_strChosenPath;
    return nResult;
}
