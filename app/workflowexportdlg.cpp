// The Workflow Export dialog: the message step's four values, a preview of its template in the
// chosen code page, and sample message files of the first records.
#include "workflowexportdlg.h"

#include "codepage.h"
#include "controls.h"
#include "controls/rqwfiledialog.h"
#include "dialogs/insertvardatadlg.h"
#include "folderbrowser.h"
#include "manager/extabmodelmanager.h"
#include "programfolders.h"
#include "pxoutputrun.h"
#include "shellopen.h"
#include "winapp.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The first three ids are looked up by WeText for the messages of ValidateValues; the other three
// go to ChangeCtrlText for the button texts.
constexpr UINT kWeIdsFolderProblem = 3669;
constexpr UINT kWeIdsNameProblem = 3670;
constexpr UINT kWeIdsTemplateProblem = 3671;
constexpr UINT kWeIdsBrowse = 3977;
constexpr UINT kWeIdsDataFields = 3971;
constexpr UINT kWeIdsUserVariable = 3973;

// Falls back to the given default when the string table has no entry for the id, so a message box
// still has its text.
CString WeText(UINT nID, LPCTSTR lpszDefault)
{
    CString str;
    if (!AfxLookupStringResource(nID, str))
        str = lpszDefault;
    return str;
}

// The static's initialiser runs the lambda once per process, so each later dialog object finds the
// template registered and does nothing here.
void WeRegisterTemplate()
{
    static const bool bDone = [] {
        using D = CWorkflowExportDlg;
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Workflow - Export";
        t.rect = CRect(0, 0, 320, 250);
        // Added with |= so that the template's default style bits stay set.
        t.dwStyle |= DS_MODALFRAME;
        // Labels and group boxes share 0xFFFF because no code looks them up. The other ids are the
        // class constants that DoDataExchange and OnCommand use, so a control dropped here
        // silently loses its handling there.
        t.items = {
            {u"BUTTON", 0xFFFF, u"Template List", 0, CRect(7, 5, 313, 150), BS_GROUPBOX},
            {u"EDIT", D::kTemplateID, u"", 0, CRect(14, 18, 276, 30), tab | ES_AUTOHSCROLL},
            {u"BUTTON", D::kBrowseTemplateID, u"&Browse...", 0, CRect(280, 14, 304, 38), tab},
            {u"STATIC", 0xFFFF, u"Image Type:", 0, CRect(14, 42, 70, 52), SS_LEFT},
            {u"COMBOBOX", D::kCodePageID, u"", 0, CRect(72, 40, 304, 160), tab | CBS_DROPDOWNLIST | WS_VSCROLL},
            {u"STATIC", 0xFFFF, u"Data Preview: ", 0, CRect(14, 58, 120, 68), SS_LEFT},
            {u"EDIT", D::kPreviewID, u"", 0, CRect(14, 70, 304, 144),
             tab | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER},
            {u"BUTTON", 0xFFFF, u"Options", 0, CRect(7, 154, 313, 226), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Folder", 0, CRect(14, 170, 60, 180), SS_LEFT},
            {u"EDIT", D::kFolderID, u"", 0, CRect(62, 168, 276, 180), tab | ES_AUTOHSCROLL},
            {u"BUTTON", D::kBrowseFolderID, u"&Browse...", 0, CRect(280, 164, 304, 188), tab},
            {u"STATIC", 0xFFFF, u"File Name", 0, CRect(14, 200, 60, 210), SS_LEFT},
            {u"EDIT", D::kFileNameID, u"", 0, CRect(62, 198, 220, 210), tab | ES_AUTOHSCROLL},
            {u"BUTTON", D::kDataFieldsID, u"Data Fields", 0, CRect(224, 194, 248, 218), tab},
            {u"BUTTON", D::kUserVariableID, u"User Variable", 0, CRect(252, 194, 276, 218), tab},
            {u"BUTTON", D::kDemoID, u"Demo", 0, CRect(280, 194, 304, 218), tab},
            {u"BUTTON", IDOK, u"OK", 0, CRect(200, 230, 250, 244), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(256, 230, 306, 244), tab},
        };
        AfxRegisterDialogTemplate(D::IDD, t);
        return true;
    }();
    (void)bDone;
}

BOOL WeIsFolder(const CString& strPath)
{
    return !strPath.IsEmpty() && QFileInfo(QString::fromStdString(strPath.ToUtf8())).isDir();
}

BOOL WeIsFile(const CString& strPath)
{
    return !strPath.IsEmpty() && QFileInfo(QString::fromStdString(strPath.ToUtf8())).isFile();
}

}  // namespace

IMPLEMENT_DYNAMIC(CWorkflowExportDlg, CRQWNormalDialog)

CWorkflowExportDlg::CWorkflowExportDlg(CExtTabModelManager* pTemplate, const CString& strFilePattern, CWnd* pParent)
    : CRQWNormalDialog(IDD, pParent), m_pTemplate(pTemplate), m_strFilePattern(strFilePattern)
{
    // Must have run before the dialog window is created, because the base class was only given the
    // id IDD, not the layout behind it.
    WeRegisterTemplate();
}

BOOL CWorkflowExportDlg::OnInitDialog()
{
    // Has to come first: the base call fills the edits from the members through DoDataExchange.
    // ShowPreview below reads the template path back from its edit and would otherwise replace
    // m_strTemplateName with an empty text.
    CRQWNormalDialog::OnInitDialog();
    ChangeCtrlText(kBrowseTemplateID, kWeIdsBrowse, nullptr, nullptr);
    ChangeCtrlText(kBrowseFolderID, kWeIdsBrowse, nullptr, nullptr);
    ChangeCtrlText(kDataFieldsID, kWeIdsDataFields, nullptr, nullptr);
    ChangeCtrlText(kUserVariableID, kWeIdsUserVariable, nullptr, nullptr);
    SubClassButton(kBrowseTemplateID, 4, 0, 24, 24);
    SubClassButton(kBrowseFolderID, 0, 0, 24, 24);
    SubClassButton(kDataFieldsID, 1, 0, 24, 24);
    SubClassButton(kUserVariableID, 2, 0, 24, 24);
    SubClassButton(kDemoID, 3, 0, 24, 24);
    FillCodePages();
    ShowPreview();
    return TRUE;
}

// Only the three edits are exchanged. The code page is not among them; OnCodePageChanged keeps
// m_nPageCode current as the selection changes.
void CWorkflowExportDlg::DoDataExchange(CDataExchange* pDX)
{
    CRQWNormalDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTemplateID, m_strTemplateName);
    DDX_Text(pDX, kFolderID, m_strOutputFolder);
    DDX_Text(pDX, kFileNameID, m_strOutputFileName);
}

// Each row carries its code page number as item data, and both the preselection here and
// OnCodePageChanged go by that number, never by the row's text.
void CWorkflowExportDlg::FillCodePages()
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(kCodePageID));
    if (!pCombo)
        return;
    pCombo->ResetContent();
    static const std::pair<LPCTSTR, UINT> kFixed[] = {
        {u"CP_ACP", 0}, {u"CP_OEMCP", 1}, {u"CP_MACCP", 2}, {u"CP_THREAD_ACP", 3}};
    for (const auto& [pszName, nCodePage] : kFixed) {
        CString strText;
        strText.Format(u"(%s)", pszName);
        // AddString returns the row's index, which ties the number to the row just added.
        pCombo->SetItemData(pCombo->AddString(strText), nCodePage);
    }
    for (const CodePageEntry& entry : EnumInstalledCodePages()) {
        // The system name after its first blank: the description in parentheses.
        const int nBlank = entry.strText.Find(u' ');
        // For example "1252 (ANSI - Latin I)" has its first blank at 4, so Mid(4) and Trim leave
        // "(ANSI - Latin I)". A name without a blank gives an empty row that still carries its
        // number.
        CString strText = nBlank < 0 ? CString() : entry.strText.Mid(nBlank);
        strText.Trim();
        pCombo->SetItemData(pCombo->AddString(strText), entry.nCodePage);
    }
    // The first row with the stored number wins. If none has it, -1 leaves the combo without a
    // selection and m_nPageCode keeps its value until the user picks a row.
    int nSelect = -1;
    for (int i = 0; i < pCombo->GetCount() && nSelect < 0; ++i)
        if (static_cast<int>(pCombo->GetItemData(i)) == m_nPageCode)
            nSelect = i;
    pCombo->SetCurSel(nSelect);
}

void CWorkflowExportDlg::OnCodePageChanged()
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(kCodePageID));
    const int nSel = pCombo ? pCombo->GetCurSel() : -1;
    // A missing combo also yields nSel -1, so pCombo is not dereferenced then; the code page falls
    // back to 0, the CP_ACP row.
    m_nPageCode = nSel < 0 ? 0 : static_cast<int>(pCombo->GetItemData(nSel));
    ShowPreview();
}

// Takes the path from the edit rather than the member, so a path typed by hand counts at the next
// refresh. Typing alone triggers none, since OnCommand handles no edit notification. Bracket
// tokens appear as written, because nothing is expanded here.
void CWorkflowExportDlg::ShowPreview()
{
    if (GetDlgItem(kTemplateID))
        m_strTemplateName = GetDlgItemText(kTemplateID);
    CStringArray lines;
    ReadTextFileLines(m_nPageCode, &m_strTemplateName, &lines);
    CString strText;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        // The break goes before every line but the first, so the text gets no trailing empty line.
        // A multiline edit needs the CR LF pair.
        if (i)
            strText += u"\r\n";
        strText += lines[i];
    }
    SetDlgItemText(kPreviewID, strText);
}

void CWorkflowExportDlg::OnBrowseTemplate()
{
    CRQWVC6FileDialog dlg(FALSE, nullptr, u"*.*", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                          u"MMS(*.mms)|*.mms|SMS(*.sms)|*.sms|SMS(*.txt)|*.txt|All Files (*.*)|*.*||", this);
    if (dlg.DoModal() != IDOK)
        return;
    m_strTemplateName = dlg.GetPathName();
    // The edit must be set before ShowPreview, which reads the path back from it and would
    // otherwise preview the previous file.
    SetDlgItemText(kTemplateID, m_strTemplateName);
    ShowPreview();
}

void CWorkflowExportDlg::OnBrowseFolder()
{
    // Read from the control because the member lags behind typed text until the next
    // UpdateData(TRUE).
    const CString strStart = GetDlgItemText(kFolderID);
    CFolderBrowser browser(u"Select or Create a Folder", u"Select or create a directory",
                           strStart.IsEmpty() ? nullptr : strStart.GetString(), this);
    if (browser.DoModal() != 1)
        return;
    m_strOutputFolder = browser.GetFolderPath();
    SetDlgItemText(kFolderID, m_strOutputFolder);
}

// Puts the chosen name in brackets at the caret, replacing any selection: "msg_" with the caret at
// its end and the name Phone becomes "msg_[Phone]". MakeMessageFilePath later expands the token
// for each record. Only the edit changes here; m_strOutputFileName follows at the next
// UpdateData(TRUE).
void CWorkflowExportDlg::OnInsertName(int nListKind)
{
    CInsertVarDataDlg dlg(nListKind, m_pTemplate, this);
    if (dlg.DoModal() != IDOK || dlg.m_strName.IsEmpty())
        return;
    if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(kFileNameID))) {
        const CString strToken = u"[" + dlg.m_strName + u"]";
        pEdit->ReplaceSel(strToken.GetString(), TRUE);
    }
}

// Returns the extension with its dot, or an empty text. A dot before the last separator belongs to
// a folder: in "C:\a.b\file" the dot is at 4 and the separator at 6, so the result is empty, while
// "C:\out\a.mms" gives ".mms".
CString CWorkflowExportDlg::GetNameExtension(const CString& strPath)
{
    const int nDot = strPath.ReverseFind(u'.');
    const int nSlash = std::max(strPath.ReverseFind(u'/'), strPath.ReverseFind(u'\\'));
    return nDot < 0 || nDot < nSlash ? CString() : strPath.Mid(nDot);
}

// Checks the members, so callers run UpdateData(TRUE) first. The first problem found is reported
// and ends the check. On success the file name may have been changed, as it takes on the
// template's extension.
BOOL CWorkflowExportDlg::ValidateValues()
{
    if (!WeIsFile(m_strTemplateName)) {
        AfxMessageBox(WeText(kWeIdsTemplateProblem, u"Template file is empty or does not exist."), MB_ICONWARNING);
        return FALSE;
    }
    if (!WeIsFolder(m_strOutputFolder)) {
        AfxMessageBox(WeText(kWeIdsFolderProblem, u"Folder parameter is empty or folder does not exist."),
                      MB_ICONWARNING);
        return FALSE;
    }
    if (m_strOutputFileName.IsEmpty()) {
        AfxMessageBox(WeText(kWeIdsNameProblem, u"Empty filename, or the file name does not meet the standard."),
                      MB_ICONWARNING);
        return FALSE;
    }
    // A template without an extension has none to give.
    const CString strExtension = GetNameExtension(m_strTemplateName);
    // With the template "offer.mms", "msg" becomes "msg.mms", "msg.MMS" stays, and "msg.txt"
    // becomes "msg.txt.mms". Repeating the check appends nothing more, because the extensions then
    // match.
    if (!strExtension.IsEmpty() && GetNameExtension(m_strOutputFileName).CompareNoCase(strExtension) != 0) {
        m_strOutputFileName += strExtension;
        SetDlgItemText(kFileNameID, m_strOutputFileName);
    }
    return TRUE;
}

// Returns an empty path for an empty folder or a refused name, which callers must treat as
// failure. Without a template the pattern is used literally.
CString CWorkflowExportDlg::MakeMessageFilePath(CExtTabModelManager* pTemplate, int nRecord, const CString& strFolder,
                                                const CString& strPattern)
{
    if (strFolder.IsEmpty())
        return CString();
    // Expansion comes before the name checks because record values enter the name only here.
    const CString strExpanded = pTemplate ? pTemplate->ExpandBracketTokens(nRecord, CString(), strPattern) : strPattern;
    // Record values never name another folder: separators become '-', "." and ".." are refused.
    const CString strName = MakeSafeFileName(strExpanded);
    if (!PXIsPlainFileName(strName))
        return CString();
    const QString folder = QDir::cleanPath(QString::fromStdString(strFolder.ToUtf8()));
    const QString path = QDir::cleanPath(folder + u'/' + QString::fromStdString(strName.ToUtf8()));
    // Appending "/x" makes absolutePath() return the folder itself, so both sides compare as
    // parent folders: "/out/a.mms" and "/out/x" both give "/out". A path that resolved to another
    // folder is refused.
    if (QFileInfo(path).absolutePath() != QFileInfo(folder + QStringLiteral("/x")).absolutePath())
        return CString();
    return CString::FromUtf8(path.toStdString());
}

// Reads the template once, then expands it line by line for each of the first kDemoRecords
// records. The first failure stops the run; files already written for earlier records stay, and
// the folder is not opened.
BOOL CWorkflowExportDlg::WriteDemoFiles()
{
    CStringArray templateLines;
    ReadTextFileLines(m_nPageCode, &m_strTemplateName, &templateLines);
    for (int nRecord = 0; nRecord < kDemoRecords; ++nRecord) {
        const CString strPath = MakeMessageFilePath(m_pTemplate, nRecord, m_strOutputFolder, m_strOutputFileName);
        CStringArray lines;
        for (INT_PTR i = 0; i < templateLines.GetSize(); ++i)
            lines.Add(m_pTemplate ? m_pTemplate->ExpandBracketTokens(nRecord, CString(), templateLines[i])
                                  : templateLines[i]);
        if (strPath.IsEmpty() || !WriteTextFileLines(m_nPageCode, &strPath, &lines)) {
            CString strText;
            // Records count from 0 in the code but from 1 in the message. Without a usable path
            // the message shows the name pattern instead.
            strText.Format(u"The message file of record %d could not be written.\r\nFile: %s", nRecord + 1,
                           (strPath.IsEmpty() ? m_strOutputFileName : strPath).GetString());
            AfxMessageBox(strText, MB_ICONWARNING);
            return FALSE;
        }
    }
    ShellOpen(m_strOutputFolder);
    return TRUE;
}

// The dialog stays open whatever the outcome. The members already hold the edits' values
// afterwards, even if the user then cancels, so a caller should take them over only after IDOK.
void CWorkflowExportDlg::OnDemo()
{
    if (!UpdateData(TRUE) || !ValidateValues())
        return;
    WriteDemoFiles();
}

void CWorkflowExportDlg::OnOK()
{
    // A failed check returns without EndDialog, which leaves the dialog open for correction.
    if (!UpdateData(TRUE) || !ValidateValues())
        return;
    EndDialog(IDOK);
}

// Handles the code page selection and the five tool buttons; returning TRUE ends the processing of
// the message. Everything else, including OK and Cancel, goes to the base class.
BOOL CWorkflowExportDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    if (nCode == CBN_SELCHANGE && nID == kCodePageID) {
        OnCodePageChanged();
        return TRUE;
    }
    if (nCode == BN_CLICKED) {
        switch (nID) {
        case kBrowseTemplateID:
            OnBrowseTemplate();
            return TRUE;
        case kBrowseFolderID:
            OnBrowseFolder();
            return TRUE;
        case kDataFieldsID:
            OnInsertName(CInsertVarDataDlg::kindDataField);
            return TRUE;
        case kUserVariableID:
            OnInsertName(CInsertVarDataDlg::kindUserVariable);
            return TRUE;
        case kDemoID:
            OnDemo();
            return TRUE;
        default:
            break;
        }
    }
    return CRQWNormalDialog::OnCommand(wParam, lParam);
}
