/*
 * Shows the settings for automatic printing and hands them back in public members. The constructor
 * registers the dialog template, OnInitDialog brings the controls in line with the members, and
 * DoDataExchange copies values both ways. Clicks on the split box and on Browse are caught in
 * OnCmdMsg before the base class sees them, and OnOK checks the values before the dialog closes.
 * The folder chooser is a file-wide pointer, so replacing it affects every instance.
 */
#include "autoprintdlg.h"

#include "winapp.h"

#include <QFileDialog>

namespace {

// String resource ids. Where the lookup fails, the code keeps or uses its built-in English text.
constexpr UINT kApIdsNoFolder = 92;
constexpr UINT kApIdsBrowse = 3977;

CString ApChooseFolder(CWnd*, const CString& strStart)
{
    // The parent argument is not used. A cancelled chooser yields an empty string, which the
    // Browse branch in OnCmdMsg treats as no choice.
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Select or Create a Folder"),
                                                             QString::fromStdString(strStart.ToUtf8()));
    return CString::FromUtf8(chosen.toStdString());
}

CAutoPrintOptionsDlg::FolderChooser g_apChooser = &ApChooseFolder;

void ApRegisterTemplate()
{
    // The static's initializer runs on the first call only, so opening the dialog many times
    // registers the template once.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Auto Print Options";
        // Wide enough for its longest captions at the default font.
        t.rect = CRect(0, 0, 330, 226);
        t.dwStyle |= DS_MODALFRAME;
        // Items with id 0xFFFF are captions and frames that this code never looks up; the others
        // carry the ids used in DoDataExchange and OnCmdMsg.
        t.items = {
            {u"STATIC", 0xFFFF, u"Please select a folder to monitor", 0, CRect(7, 7, 320, 17), SS_LEFT},
            {u"EDIT", IDC_AUTO_FOLDER, u"", 0, CRect(7, 19, 276, 31), tab | ES_AUTOHSCROLL},
            {u"BUTTON", IDC_AUTO_BROWSE, u"&Browse...", 0, CRect(280, 17, 322, 33), tab},
            {u"BUTTON", 0xFFFF, u"File Filtering", 0, CRect(7, 38, 322, 118), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Trigger input files, such as *.txt matches all txt files.", 0, CRect(14, 50, 316, 60),
             SS_LEFT},
            {u"EDIT", IDC_AUTO_INCLUDE, u"", 0, CRect(14, 62, 316, 74), tab | ES_AUTOHSCROLL},
            {u"STATIC", 0xFFFF, u"Enter the file type does not trigger, such as *.txt matches all non-txt files.", 0,
             CRect(14, 78, 316, 88), SS_LEFT},
            {u"EDIT", IDC_AUTO_EXCLUDE, u"", 0, CRect(14, 90, 316, 102), tab | ES_AUTOHSCROLL},
            {u"BUTTON", IDC_AUTO_EXISTING, u"Automatic Processing Monitor directory already exists matching files.", 0,
             CRect(7, 122, 322, 132), tab | BS_AUTOCHECKBOX},
            {u"BUTTON", 0xFFFF, u"Print Split", 0, CRect(7, 138, 322, 200), BS_GROUPBOX},
            {u"BUTTON", IDC_AUTO_SPLIT,
             u"Print segmentation: the data according to the number of records printed separately.", 0,
             CRect(14, 150, 316, 160), tab | BS_AUTOCHECKBOX},
            {u"BUTTON", 0xFFFF, u"Print split", 0, CRect(14, 164, 316, 194), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Split Size:", 0, CRect(20, 177, 70, 187), SS_LEFT},
            {u"EDIT", IDC_AUTO_SPLIT_SIZE, u"", 0, CRect(74, 175, 130, 187), tab | ES_NUMBER},
            {u"BUTTON", IDOK, u"OK", 0, CRect(218, 206, 268, 220), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(272, 206, 322, 220), tab},
        };
        AfxRegisterDialogTemplate(IDD_AUTO_PRINT_OPTIONS, t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// Null brings back the Qt chooser, so g_apChooser can be called without a check.
void CAutoPrintOptionsDlg::SetFolderChooser(FolderChooser pfn) { g_apChooser = pfn ? pfn : &ApChooseFolder; }

CAutoPrintOptionsDlg::CAutoPrintOptionsDlg(CWnd* pParent) : CDialog(IDD_AUTO_PRINT_OPTIONS, pParent)
{
    // The base constructor has received only the template's id, so registering here is early
    // enough for the dialog to be created later.
    ApRegisterTemplate();
}

BOOL CAutoPrintOptionsDlg::OnInitDialog()
{
    const BOOL bResult = CDialog::OnInitDialog();
    CString strBrowse;
    if (AfxLookupStringResource(kApIdsBrowse, strBrowse))
        SetDlgItemText(IDC_AUTO_BROWSE, strBrowse);
    // Reads the check box, not m_bSplit, so it has to follow the base call, which fills the
    // controls from the members.
    UpdateSplitState();
    return bResult;
}

void CAutoPrintOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_AUTO_FOLDER, m_strFolder);
    DDX_Text(pDX, IDC_AUTO_INCLUDE, m_strInclude);
    DDX_Text(pDX, IDC_AUTO_EXCLUDE, m_strExclude);
    DDX_Check(pDX, IDC_AUTO_EXISTING, m_bProcessExisting);
    DDX_Check(pDX, IDC_AUTO_SPLIT, m_bSplit);
    DDX_Text(pDX, IDC_AUTO_SPLIT_SIZE, m_nSplitSize);
}

void CAutoPrintOptionsDlg::UpdateSplitState()
{
    // The size field can be edited only while the split box is checked.
    if (CWnd* pSize = GetDlgItem(IDC_AUTO_SPLIT_SIZE))
        pSize->EnableWindow(IsDlgButtonChecked(IDC_AUTO_SPLIT) ? TRUE : FALSE);
}

void CAutoPrintOptionsDlg::OnOK()
{
    // A failed exchange leaves the dialog open, with the values still to be corrected.
    if (!UpdateData(TRUE))
        return;
    if (m_strFolder.IsEmpty()) {
        CString strText;
        if (!AfxLookupStringResource(kApIdsNoFolder, strText))
            strText = u"You must select a folder for monitoring.";
        AfxMessageBox(strText, MB_ICONINFORMATION);
        if (CWnd* pFolder = GetDlgItem(IDC_AUTO_FOLDER))
            GotoDlgCtrl(pFolder);
        return;
    }
    // Applied only when splitting is on: a size of 0 becomes 1000 with the box checked but stays 0
    // with it clear. The edit field is not refreshed, as the dialog closes next.
    if (m_bSplit && m_nSplitSize < 1)
        m_nSplitSize = 1000;
    EndDialog(IDOK);
}

BOOL CAutoPrintOptionsDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // With a pHandlerInfo the framework only asks whether a handler exists, so nothing may be
    // carried out then; such queries go to the base class.
    if (nCode == CN_COMMAND && !pHandlerInfo) {
        if (nID == IDC_AUTO_SPLIT) {
            UpdateSplitState();
            return TRUE;
        }
        if (nID == IDC_AUTO_BROWSE) {
            // The chooser starts from the text now in the field, which may not have reached
            // m_strFolder yet.
            const CString strChosen = g_apChooser(this, GetDlgItemText(IDC_AUTO_FOLDER));
            if (!strChosen.IsEmpty())
                SetDlgItemText(IDC_AUTO_FOLDER, strChosen);
            return TRUE;
        }
    }
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
