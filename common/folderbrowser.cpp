/*
 * Lets the user pick a folder in a modal dialog, from a tree or by typing, and offers to create
 * one that does not exist. CFolderBrowser holds the texts and the answer; each DoModal makes a
 * CFolderBrowseWnd, which writes the choice back to it as it changes. The tree reads sub-folders
 * level by level as items are selected. OK closes the dialog only when ValidateAndCreate returns
 * 0, and the accepted flag set at that point decides what DoModal returns.
 */
#include "folderbrowser.h"

#include "commctrl.h"
#include "controls/centereddialog.h"
#include "dialog.h"
#include "winapp.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <vector>

namespace {

constexpr UINT kFolderBrowseIDD = 14144;
constexpr UINT kFolderPromptID = 14146;
constexpr const char16_t* kFbInvalidText = u"The folder:\n\n %s\n\n is invalid. Please reenter.";
constexpr const char16_t* kFbCannotCreateText = u"The folder: \n\n %s \n\ncan not be created. Please double check.";

QString FbQ(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString FbS(const QString& s) { return CString::FromUtf8(s.toStdString()); }

bool FbExists(const CString& strPath) { return QFileInfo::exists(FbQ(strPath)); }
bool FbIsFolder(const CString& strPath) { return QFileInfo(FbQ(strPath)).isDir(); }

CString FbMessage(const char16_t* pszFormat, const CString& strPath)
{
    CString s;
    s.Format(pszFormat, strPath.GetString());
    return s;
}

void FbRegisterTemplate()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        AFX_DIALOG_TEMPLATE tmpl;
        tmpl.strCaption = u"Browse for Folder";
        tmpl.rect = CRect(0, 0, 228, 230);
        tmpl.dwStyle |= DS_MODALFRAME;
        tmpl.items = {
            {u"STATIC", kFolderPromptID, u"", 0, CRect(7, 7, 221, 23), SS_LEFT},
            {u"STATIC", CFolderBrowser::kStatusID, u"", 0, CRect(7, 24, 221, 32), SS_LEFT},
            {u"EDIT", CFolderBrowser::kEditID, u"", 0, CRect(7, 34, 221, 46), tab | WS_BORDER | ES_AUTOHSCROLL},
            {u"SysTreeView32", CFolderBrowser::kTreeID, u"", 0, CRect(7, 50, 221, 200), tab | WS_BORDER},
            {u"BUTTON", IDOK, u"OK", 0, CRect(117, 208, 167, 222), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(171, 208, 221, 222), tab},
        };
        AfxRegisterDialogTemplate(kFolderBrowseIDD, tmpl);
        return true;
    }();
    (void)bDone;
}

// The browse window: a tree of folders from "/" and the edit box above it.
class CFolderBrowseWnd : public CCenteredDialog {
public:
    // The owner is only pointed to and must outlive the window. The template is registered here,
    // before DoModal looks it up by its number.
    CFolderBrowseWnd(CFolderBrowser* pOwner, CWnd* pParent) : CCenteredDialog(kFolderBrowseIDD, pParent), m_pOwner(pOwner)
    {
        FbRegisterTemplate();
    }

    BOOL OnInitDialog() override
    {
        // The base call comes first: its data exchange ties m_wndTree to the tree control, which
        // SelectFolder fills below.
        CCenteredDialog::OnInitDialog();
        if (!m_pOwner->GetCaption().IsEmpty())
            SetWindowText(m_pOwner->GetCaption());
        SetDlgItemText(kFolderPromptID, m_pOwner->GetPrompt());
        if (CWnd* pStatus = GetDlgItem(CFolderBrowser::kStatusID))
            pStatus->ShowWindow(SW_HIDE);
        CString strStart = m_pOwner->GetInitialFolder();
        if (strStart.IsEmpty())
            strStart = FbS(QDir::currentPath());
        // cleanPath removes doubled slashes and "." and ".." parts, as SelectFolder compares whole
        // paths level by level.
        SelectFolder(FbS(QDir::cleanPath(FbQ(strStart))));
        if (CWnd* pEdit = GetDlgItem(CFolderBrowser::kEditID))
            pEdit->SetFocus();
        return FALSE;
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        CCenteredDialog::DoDataExchange(pDX);
        DDX_Control(pDX, CFolderBrowser::kTreeID, m_wndTree);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A typed path goes to the owner unchecked and does not move the tree; any text at all
        // enables OK, and OnOK does the checking.
        if (LOWORD(wParam) == CFolderBrowser::kEditID && HIWORD(wParam) == EN_CHANGE) {
            const CString strText = GetDlgItemText(CFolderBrowser::kEditID);
            m_pOwner->SetChosenFolder(strText);
            EnableOK(!strText.IsEmpty());
        }
        return CCenteredDialog::OnCommand(wParam, lParam);
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
        if (pHdr && pHdr->idFrom == CFolderBrowser::kTreeID && pHdr->code == TVN_SELCHANGED) {
            OnTreeSelection(m_wndTree.GetSelectedItem());
            return TRUE;
        }
        return CCenteredDialog::OnNotify(wParam, lParam, pResult);
    }

    void OnOK() override
    {
        const CString strText = GetDlgItemText(CFolderBrowser::kEditID).Left(CFolderBrowser::kMaxPath);
        m_pOwner->SetChosenFolder(strText);
        if (CFolderBrowser::ValidateAndCreate(strText) != 0) {
            if (CWnd* pEdit = GetDlgItem(CFolderBrowser::kEditID))
                pEdit->SetFocus();
            return;
        }
        m_pOwner->SetAccepted(TRUE);
        EndDialog(IDOK);
    }

private:
    void EnableOK(BOOL bEnable)
    {
        if (CWnd* pOK = GetDlgItem(IDOK))
            pOK->EnableWindow(bEnable);
    }

    HTREEITEM AddFolder(const CString& strPath, const CString& strLabel, HTREEITEM hParent)
    {
        HTREEITEM h = m_wndTree.InsertItem(strLabel, hParent);
        // The item data is an index into m_paths, taken before the push so that it names the new
        // entry. Entries are never removed, so the indexes stay good when the vector moves its
        // storage.
        m_wndTree.SetItemData(h, m_paths.size());
        m_paths.push_back({strPath, FALSE});
        return h;
    }

    // The item's sub-folders, once; names no path may hold are left out.
    void FillChildren(HTREEITEM hItem)
    {
        const size_t n = m_wndTree.GetItemData(hItem);
        if (n >= m_paths.size() || m_paths[n].bFilled)
            return;
        // Marked before reading, so a folder that is empty or cannot be read is not tried again.
        m_paths[n].bFilled = TRUE;
        // A copy, not a reference: AddFolder grows m_paths and may move its entries.
        const CString strPath = m_paths[n].strPath;
        const QDir dir(FbQ(strPath));
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const CString strName = FbS(name);
            if (!CFolderBrowser::IsValidFolderName(strName))
                continue;
            AddFolder(strPath == u"/" ? u"/" + strName : strPath + u"/" + strName, strName, hItem);
        }
    }

    HTREEITEM FindChild(HTREEITEM hParent, const CString& strPath)
    {
        for (HTREEITEM h = m_wndTree.GetChildItem(hParent); h; h = m_wndTree.GetNextSiblingItem(h))
            if (m_paths[m_wndTree.GetItemData(h)].strPath == strPath)
                return h;
        return nullptr;
    }

    // The tree from "/" down to the folder (or its deepest existing level), selected.
    void SelectFolder(const CString& strFolder)
    {
        HTREEITEM hItem = AddFolder(u"/", u"/", TVI_ROOT);
        FillChildren(hItem);
        CString strPath;
        const QStringList parts = FbQ(strFolder).split(u'/', Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            strPath += u"/" + FbS(part);
            HTREEITEM hChild = FindChild(hItem, strPath);
            // The walk also stops at folders the listing leaves out, such as hidden ones: for
            // "/srv/.cache/new" the item "/srv" is selected.
            if (!hChild)
                break;
            m_wndTree.Expand(hItem, TRUE);
            hItem = hChild;
            FillChildren(hItem);
        }
        m_wndTree.SelectItem(hItem);
        OnTreeSelection(hItem);
    }

    void OnTreeSelection(HTREEITEM hItem)
    {
        CString strPath;
        if (hItem) {
            const size_t n = m_wndTree.GetItemData(hItem);
            if (n < m_paths.size()) {
                // Filling on selection gives the item its sub-folders, and so something to expand,
                // one level at a time.
                FillChildren(hItem);
                strPath = m_paths[n].strPath;
            }
        }
        // The folder may have gone since it was listed; an empty path clears the edit box and
        // disables OK.
        if (!strPath.IsEmpty() && !FbIsFolder(strPath))
            strPath.Empty();
        EnableOK(!strPath.IsEmpty());
        SetDlgItemText(CFolderBrowser::kStatusID, strPath);
        SetDlgItemText(CFolderBrowser::kEditID, strPath);
        m_pOwner->SetChosenFolder(strPath);
    }

    struct Folder {
        CString strPath;
        BOOL bFilled;
    };
    CFolderBrowser* m_pOwner;
    CTreeCtrl m_wndTree;
    std::vector<Folder> m_paths;
};

}  // namespace

CFolderBrowser::CFolderBrowser(LPCTSTR lpszCaption, LPCTSTR lpszPrompt, LPCTSTR lpszInitialFolder, CWnd* pParent)
    : m_strCaption(lpszCaption ? lpszCaption : u""),
      m_strPrompt(lpszPrompt ? lpszPrompt : u""),
      m_strInitial(lpszInitialFolder ? lpszInitialFolder : u""),
      m_pParent(pParent)
{
}

CFolderBrowser::~CFolderBrowser() = default;

INT_PTR CFolderBrowser::DoModal()
{
    // Cleared so that a second call does not return the success of the first.
    m_bAccepted = FALSE;
    CFolderBrowseWnd wnd(this, m_pParent);
    wnd.DoModal();
    // The owner is told of the choice while the dialog is still open, so after a cancel only this
    // result tells that nothing was accepted.
    return m_bAccepted ? 1 : -1;
}

CString CFolderBrowser::GetFolderPath() const
{
    // "/srv" becomes "/srv/", "/" stays as it is and an empty path stays empty.
    CString strPath = m_strFolder;
    if (!strPath.IsEmpty() && strPath.Right(1) != u"/")
        strPath += u"/";
    return strPath;
}

BOOL CFolderBrowser::IsValidFolderName(const CString& strName)
{
    if (strName.IsEmpty())
        return FALSE;
    // A leading dot names a hidden folder; "." and ".." name no new level.
    if (strName == u"." || strName == u"..")
        return FALSE;
    const auto isEdge = [](TCHAR c) { return c == u' ' || c == u'\t' || c == u'.'; };
    // A leading dot is allowed, a leading blank or tab is not; at the end all three are refused.
    // ".config" passes, " a" and "a." fail.
    if (isEdge(strName[0]) && strName[0] != u'.')
        return FALSE;
    if (isEdge(strName[strName.GetLength() - 1]))
        return FALSE;
    for (int i = 0; i < strName.GetLength(); ++i)
        if (strName[i] == u'/' || strName[i] == 0)
            return FALSE;
    return TRUE;
}

// Returns 0 for a good path, 1 for a relative or malformed one, and 2 when a level is not a folder
// and could not be made. Without bCreate the disk is not looked at and 2 cannot occur.
int CFolderBrowser::CheckFolderPath(const CString& strPath, BOOL bCreate)
{
    if (strPath.IsEmpty() || strPath[0] != u'/')
        return 1;
    if (strPath == u"/")
        return bCreate && !FbIsFolder(strPath) ? 2 : 0;
    // One closing slash is dropped, while a doubled one leaves an empty name and gives 1: "/a/b/"
    // passes, "/a//b" does not.
    CString strRest = strPath.Mid(1);
    if (strRest.Right(1) == u"/")
        strRest = strRest.Left(strRest.GetLength() - 1);
    CString strSoFar;
    int nStart = 0;
    for (;;) {
        const int nSlash = strRest.Find(u'/', nStart);
        const CString strName = nSlash < 0 ? strRest.Mid(nStart) : strRest.Mid(nStart, nSlash - nStart);
        if (!IsValidFolderName(strName))
            return 1;
        strSoFar += u"/" + strName;
        if (bCreate) {
            // The result of mkdir is not read, since the folder test below decides: it also passes
            // when another program made the folder meanwhile, and fails when a file has the name.
            if (!FbExists(strSoFar))
                ::mkdir(strSoFar.ToUtf8().c_str(), 0777);
            if (!FbIsFolder(strSoFar))
                return 2;
        }
        if (nSlash < 0)
            return 0;
        nStart = nSlash + 1;
    }
}

int CFolderBrowser::ValidateAndCreate(const CString& strPath)
{
    // Every name is checked before anything is made, so a bad name deep in the path leaves no
    // half-made folders.
    if (CheckFolderPath(strPath, FALSE) != 0) {
        AfxMessageBox(FbMessage(kFbInvalidText, strPath), MB_ICONWARNING);
        return 1;
    }
    if (FbIsFolder(strPath))
        return 0;
    // A file of that name is no folder and none can be made there.
    if (FbExists(strPath)) {
        AfxMessageBox(FbMessage(kFbCannotCreateText, strPath),
                      MB_ICONWARNING);
        return 2;
    }
    if (AfxMessageBox(
            FbMessage(u"The folder:\n\n %s\n\n does not exist. Do you want the folder to be created?", strPath),
            MB_ICONQUESTION | MB_YESNO) != IDYES)
        return -1;
    // A failure at a deeper level leaves the levels already made in place.
    const int nResult = CheckFolderPath(strPath, TRUE);
    if (nResult == 1)
        AfxMessageBox(FbMessage(kFbInvalidText, strPath), MB_ICONWARNING);
    else if (nResult == 2)
        AfxMessageBox(FbMessage(kFbCannotCreateText, strPath),
                      MB_ICONWARNING);
    return nResult;
}
