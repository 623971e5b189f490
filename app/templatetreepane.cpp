/*
 * Shows the sample folder as a tree and turns a selected item back into a file path. Fill walks
 * the folder recursively and puts only display names into the items, so GetSelectedPath has to
 * rebuild the path from the names of the parents; both depend on the same tree shape and on the
 * .kbt extension. A double-click goes through OpenSelected to the application. The hook at the end
 * creates the pane when the main frame asks for its content.
 */
#include "templatetreepane.h"

#include "datawindows.h"
#include "mainframe.h"
#include "processorapp.h"
#include "shellfiles.h"

#include "programfolders.h"

#include <QApplication>
#include <QCursor>
#include <QTreeWidget>

#include <vector>

namespace {

constexpr DWORD kTreeHasButtons = 0x0001;
constexpr DWORD kTreeHasLines = 0x0002;
constexpr DWORD kTreeLinesAtRoot = 0x0004;
constexpr DWORD kTreeShowSelAlways = 0x0020;
// Far deeper than any sample folder; it only bounds a pathological tree.
constexpr int kTreeMaxDepth = 32;

struct TreeWaitCursor {
    TreeWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~TreeWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

CString CTemplateTreePane::GetRootText()
{
    CString strText;
    return AfxLookupStringResource(kRootTextID, strText) ? strText : CString(u"Template Lists");
}

BOOL CTemplateTreePane::CreatePane(CWnd* pParent, UINT nID)
{
    return CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nID);
}

int CTemplateTreePane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | kTreeShowSelAlways | kTreeLinesAtRoot |
                          kTreeHasLines | kTreeHasButtons;
    if (!m_wndTree.Create(dwStyle, CRect(0, 0, 0, 0), this, kTreeID))
        return -1;
    m_wndTree.ShowWindow(SW_SHOW);
    // The tree widget is the connection's context, so the connection ends together with the
    // widget.
    if (auto* t = qobject_cast<QTreeWidget*>(m_wndTree.GetWidget()))
        QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [this] { OpenSelected(); });
    Fill();
    return 0;
}

void CTemplateTreePane::OnSize(UINT nType, int cx, int cy)
{
    // A size message can come before OnCreate has made the tree. The 6 is the 3-pixel margin on
    // both sides, and a width of 4 gives 0 instead of -2.
    if (m_wndTree.GetSafeHwnd())
        m_wndTree.SetWindowPos(nullptr, 3, 3, std::max(0, cx - 6), std::max(0, cy - 6), SWP_NOZORDER | SWP_NOACTIVATE);
    CWnd::OnSize(nType, cx, cy);
}

void CTemplateTreePane::Fill()
{
    if (!m_wndTree.GetSafeHwnd())
        return;
    // Emptying the tree first lets Fill run again without doubling the entries.
    while (HTREEITEM hItem = m_wndTree.GetRootItem())
        m_wndTree.DeleteItem(hItem);
    HTREEITEM hRoot = m_wndTree.InsertItem(GetRootText());
    FillFolder(hRoot, GetSamplesFolder(), 0);
    m_wndTree.Expand(hRoot, TRUE);
}

void CTemplateTreePane::FillFolder(HTREEITEM hParent, const CString& strFolder, int nDepth)
{
    for (const CString& strFile : ShellListFiles(strFolder, u".kbt"))
        m_wndTree.InsertItem(ShellFileTitle(strFile), hParent);
    // The files of the deepest permitted level are still listed; only its sub-folders are left
    // out.
    if (nDepth >= kTreeMaxDepth)
        return;
    for (const CString& strSub : ShellListFolders(strFolder)) {
        HTREEITEM hItem = m_wndTree.InsertItem(strSub, hParent);
        FillFolder(hItem, ShellJoinPath(strFolder, strSub), nDepth + 1);
    }
}

CString CTemplateTreePane::GetSelectedPath() const
{
    HTREEITEM hItem = m_wndTree.GetSafeHwnd() ? m_wndTree.GetSelectedItem() : nullptr;
    if (!hItem || m_wndTree.GetChildItem(hItem))
        return CString();
    const CString strText = m_wndTree.GetItemText(hItem);
    // An empty sample folder leaves the root without children, so the test above does not catch
    // it.
    if (strText == GetRootText())
        return CString();
    std::vector<CString> folders;
    // The climb stops at the root, whose text is no folder name. For root > A > B > x it collects
    // B, then puts A in front, and the path is joined from the sample folder, A, B and x.kbt.
    for (HTREEITEM h = m_wndTree.GetParentItem(hItem); h && m_wndTree.GetParentItem(h); h = m_wndTree.GetParentItem(h))
        folders.insert(folders.begin(), m_wndTree.GetItemText(h));
    CString strPath = GetSamplesFolder();
    for (const CString& strFolder : folders)
        strPath = ShellJoinPath(strPath, strFolder);
    return ShellJoinPath(strPath, strText + u".kbt");
}

void CTemplateTreePane::OpenSelected()
{
    TreeWaitCursor wait;
    const CString strPath = GetSelectedPath();
    CProcessorApp* pApp = GetProcessorApp();
    if (strPath.IsEmpty() || !pApp)
        return;
    pApp->OpenTemplateFile(strPath);
}

CWnd* CMainFrameHooks::CreatePaneContent(UINT nPaneID, CWnd* pParent)
{
    if (nPaneID == ID_PANE_DATA)
        return CreateDataPreviewPane(pParent, nPaneID);
    if (nPaneID != ID_PANE_TEMPLATES)
        return nullptr;
    auto* pPane = new CTemplateTreePane;
    if (!pPane->CreatePane(pParent, nPaneID)) {
        delete pPane;
        return nullptr;
    }
    // The pane deletes itself in PostNcDestroy, so the caller must not delete it.
    return pPane;
}
