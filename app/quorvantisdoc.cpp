// The template document: open, save and close of the template file, the designer's changes on
// disk, the shown record group and the permit password of printing.
#include "quorvantisdoc.h"
#include "afxjoints.h"
#include "quorvantisdochooks.h"
#include "templateprompts.h"

#include "action/foactionhooks.h"
#include "archive.h"
#include "exception.h"
#include "file.h"
#include "frame.h"
#include "manager/templatepassword.h"
#include "page/fotabpagemodel.h"
#include "programfolders.h"
#include "sysfile.h"
#include "pxtabpageview.h"
#include "processorapp.h"
#include "templatefiledialog.h"
#include "winapp.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

IMPLEMENT_DYNCREATE(CQuorvantisDoc, COleDocument)

namespace {

constexpr UINT kIdsFileMissing = 3545;
constexpr UINT kIdsDesignerChanged = 94;
constexpr UINT kDocInfoIcon = 0x40;  // the application's boxes carry the information icon

CQuorvantisDocHooks* g_pDocHooks = nullptr;
AFX_JOINT_LAYERED_HOOKS(CQuorvantisDocHooks, TheQuorvantisDocHooks, CQuorvantisDocHookLayer, PrintPreview, ShowImageExportDialog, ShowWebExportDialog, BroadcastTaskList, UpdateDataPane, OpenTemplateFile, IsNewFromTemplatePending, FindRecord, EditDocumentProperties, EditSecurity, EditPaperKinds, EditPageTrays, ShowImpositionDialog, ShowRepetitionDialog, ShowExchangeFields, SelectTable, SavePackage, ExtractPackage);

CString DocLoadText(UINT nId, const char16_t* pszDefault)
{
    CString strText;
    if (!AfxLookupStringResource(nId, strText))
        strText = pszDefault;
    return strText;
}

std::filesystem::path DocFsPath(const CString& strPath) { return std::filesystem::path(strPath.ToUtf8()); }

// Moves the file to the new name, never over a file that is there already.
BOOL DocMoveAside(const CString& strFrom, const CString& strTo, CString& strReason)
{
    const std::string from = strFrom.ToUtf8();
    const std::string to = strTo.ToUtf8();
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return TRUE;
    int nError = errno;
    // A file system without the no-replace move: a second link, then the old name goes.
    if (nError == EINVAL || nError == ENOSYS) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return TRUE;
        }
        nError = errno;
    }
    strReason = CString::FromUtf8(std::strerror(nError));
    return FALSE;
}

}  // namespace

BOOL CQuorvantisDocHooks::OpenTemplateFile(const CString& strPath)
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OpenDocumentFile(strPath) != nullptr;
}

CQuorvantisDocHooks& TheQuorvantisDocHooks()
{
    static CQuorvantisDocHooks defaults;
    return g_pDocHooks ? *g_pDocHooks : defaults;
}

CQuorvantisDocHooks& CQuorvantisDocHookLayer::Next()
{
    static CQuorvantisDocHooks defaults;
    return m_pNext ? *m_pNext : defaults;
}

void CQuorvantisDocHookLayer::PrintPreview(CQuorvantisDoc& doc) { Next().PrintPreview(doc); }
void CQuorvantisDocHookLayer::ShowImageExportDialog(CQuorvantisDoc& doc, int nKind) { Next().ShowImageExportDialog(doc, nKind); }
void CQuorvantisDocHookLayer::ShowWebExportDialog(CQuorvantisDoc& doc) { Next().ShowWebExportDialog(doc); }
void CQuorvantisDocHookLayer::BroadcastTaskList() { Next().BroadcastTaskList(); }
void CQuorvantisDocHookLayer::UpdateDataPane(CLNVDPSource* pSource, int nMode) { Next().UpdateDataPane(pSource, nMode); }
BOOL CQuorvantisDocHookLayer::OpenTemplateFile(const CString& strPath) { return Next().OpenTemplateFile(strPath); }
BOOL CQuorvantisDocHookLayer::IsNewFromTemplatePending() { return Next().IsNewFromTemplatePending(); }
BOOL CQuorvantisDocHookLayer::FindRecord(CExtTabModelManager& model, int nGroups, int& nPosition)
{
    return Next().FindRecord(model, nGroups, nPosition);
}
BOOL CQuorvantisDocHookLayer::EditDocumentProperties(CPXTemplateProperty& prop, const CString& strPath)
{
    return Next().EditDocumentProperties(prop, strPath);
}
BOOL CQuorvantisDocHookLayer::EditSecurity(CPXTemplateProperty& prop) { return Next().EditSecurity(prop); }
BOOL CQuorvantisDocHookLayer::EditPaperKinds(CExtTabModelManager& model) { return Next().EditPaperKinds(model); }
BOOL CQuorvantisDocHookLayer::EditPageTrays(CQuorvantisDoc& doc, BOOL bPaperBins) { return Next().EditPageTrays(doc, bPaperBins); }
BOOL CQuorvantisDocHookLayer::ShowImpositionDialog(CExtTabModelManager& model) { return Next().ShowImpositionDialog(model); }
BOOL CQuorvantisDocHookLayer::ShowRepetitionDialog(CExtTabModelManager& model) { return Next().ShowRepetitionDialog(model); }
void CQuorvantisDocHookLayer::ShowExchangeFields(const CStringArray& arFileFields, const CStringArray& arRequired)
{
    Next().ShowExchangeFields(arFileFields, arRequired);
}
BOOL CQuorvantisDocHookLayer::SelectTable(const CStringArray& arTables, CString& strTable) { return Next().SelectTable(arTables, strTable); }
void CQuorvantisDocHookLayer::SavePackage(CQuorvantisDoc& doc) { Next().SavePackage(doc); }
void CQuorvantisDocHookLayer::ExtractPackage(CQuorvantisDoc& doc) { Next().ExtractPackage(doc); }

void SetQuorvantisDocHooks(CQuorvantisDocHooks* pHooks) { g_pDocHooks = pHooks; }

CQuorvantisDoc::CQuorvantisDoc()
{
    InstallTemplatePrompts();
    m_nFileTime = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::filesystem::file_time_type::clock::now().time_since_epoch())
                      .count();
}

CQuorvantisDoc::~CQuorvantisDoc() = default;

std::int64_t CQuorvantisDoc::ReadFileTime(const CString& strPath)
{
    std::error_code ec;
    const auto when = std::filesystem::last_write_time(DocFsPath(strPath), ec);
    if (ec)
        return kNoFileTime;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
}

void CQuorvantisDoc::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        m_template.Serialize(ar);
        return;
    }
    // What the user saw comes back once the template is stored: its run mode and record.
    const int nRecordGroup = m_nCurrentRecordGroup;
    const BOOL bRunMode = !m_template.m_bDesignMode;
    struct Restore {
        CQuorvantisDoc& doc;
        int nRecordGroup;
        BOOL bRunMode;
        ~Restore()
        {
            if (bRunMode)
                doc.m_template.SetRunMode(1);
            if (nRecordGroup != doc.m_nCurrentRecordGroup)
                doc.SetCurrentRecordGroup(nRecordGroup);
            else if (bRunMode)
                doc.UpdateAllViews(nullptr);
        }
    } restore{*this, nRecordGroup, bRunMode};
    // The view back to the normal page and no record group.
    if (CPXTabPageView* pView = GetActivePrintView())
        pView->PrepareViewForPrint(FALSE);
    if (!m_template.IsDesignView())
        m_nCurrentRecordGroup = m_template.SetCurrentSheetClamped(-1);
    m_template.SetRunMode(0);
    m_template.ResetFilledShapes(1);
    m_template.Serialize(ar);
}

void CQuorvantisDoc::SetModifiedFlag(BOOL bModified) { m_template.SetModified(bModified); }

BOOL CQuorvantisDoc::IsModified() { return m_template.IsModified(); }

void CQuorvantisDoc::DeleteContents()
{
    m_template.ResetAllPages();
    COleDocument::DeleteContents();
}

BOOL CQuorvantisDoc::OnNewDocument()
{
    m_bNewDocument = 1;
    if (!TheQuorvantisDocHooks().IsNewFromTemplatePending()) {
        if (CFOTabPageModel* pPage = m_template.GetPageAt(0)) {
            pPage->SetPageLayoutMode(1);
            pPage->SetPagesAcrossAndUpdate(1, 1);
        }
    }
    if (!COleDocument::OnNewDocument())
        return FALSE;
    m_bLoaded = TRUE;
    return TRUE;
}

BOOL CQuorvantisDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    const CString strPath = lpszPathName ? CString(lpszPathName) : CString();
    m_strLastError.Empty();
    if (m_bRequestDataSwitched) {
        m_strLastError = u"The template prints a request's data now; save it once the request has ended.";
        AfxMessageBox(m_strLastError, MB_ICONINFORMATION);
        return FALSE;
    }
    if (strPath.IsEmpty() || !FileExists(strPath)) {
        CString strText;
        strText.Format(DocLoadText(kIdsFileMissing, u"Error: File does not exist or has been deleted!\r\nFile: %s."),
                       strPath);
        m_strLastError = strText;
        AfxMessageBox(strText, MB_OK | kDocInfoIcon);
        return FALSE;
    }
    m_bOpenedFromFile = 1;
    // A save of this file that was killed left its new file beside it: it goes now.
    if (!IsClientOpen())
        RemoveAbandonedTemporaries(strPath);
    // A user may open an empty file as a new template; a client's request names one to print.
    std::error_code ecSize;
    if (IsClientOpen() && std::filesystem::file_size(DocFsPath(strPath), ecSize) == 0 && !ecSize) {
        m_strLastError = u"The template cannot be read: " + strPath + u" is empty.";
        AfxMessageBox(m_strLastError, MB_OK | kDocInfoIcon);
        return FALSE;
    }
    DeleteContents();
    if (!m_template.LoadFromFile(strPath)) {
        // The reader names the file, the record and the byte.
        CString strText = u"The template cannot be read: " + m_template.GetFileError();
        std::error_code ec;
        if (!IsClientOpen() && std::filesystem::is_regular_file(DocFsPath(strPath), ec)) {
            // Kept as it is under a name that is not opened again by mistake.
            const CString strMoved = strPath + u"-Valid.kbt";
            CString strReason;
            if (DocMoveAside(strPath, strMoved, strReason))
                strText += u"\r\nThe file is kept unchanged as " + strMoved + u".";
            else
                strText += u"\r\nIt could not be moved aside as " + strMoved + u": " + strReason + u".";
        }
        m_strLastError = strText;
        AfxMessageBox(strText, MB_ICONERROR);
        return FALSE;
    }
    m_nFileTime = ReadFileTime(strPath);
    SetPathName(strPath);
    SetModifiedFlag(FALSE);
    if (!CheckOpenPassword(strPath))
        return FALSE;
    TheQuorvantisDocHooks().BroadcastTaskList();
    // Binding faults are not shown here.
    CStringArray arMessages;
    m_template.IndexBoundShapes(arMessages);
    m_bLoaded = TRUE;
    return TRUE;
}

BOOL CQuorvantisDoc::CheckOpenPassword(const CString& strPath)
{
    const CPXTemplateProperty& prop = m_template.GetTemplateProperty();
    const BOOL bAsks = prop.OpenPasswordOn != 0 &&
                       (prop.OpenPasswordText.IsEmpty() || Sha1Hex(prop.OpenPasswordText) != prop.OpenPasswordHash);
    if (bAsks && QvIsBatchRun()) {
        QvLogLine(strPath + u": not opened: the template has an open password, which a batch run cannot ask for.");
        return FALSE;
    }
    return m_template.CheckTemplatePassword(strPath);
}

BOOL CQuorvantisDoc::IsBatchPrint() { return QvIsBatchRun(); }

CPXTabPageView* CQuorvantisDoc::GetActivePrintView() const
{
    for (CView* pView : m_views)
        if (auto* pPrintView = dynamic_cast<CPXTabPageView*>(pView))
            return pPrintView;
    return nullptr;
}

BOOL CQuorvantisDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    const CString strPath = lpszPathName ? CString(lpszPathName) : CString();
    m_strLastError.Empty();
    std::vector<BYTE> data;
    try {
        CMemFile mem;
        {
            CArchive ar(&mem, CArchive::store);
            // The template's relative paths are taken from the file's folder.
            ar.m_strFileName = strPath;
            Serialize(ar);
            ar.Close();
        }
        data = mem.Detach();
    } catch (const CException& e) {
        const CString strReason = e.GetReason();
        ReportSaveLoadException(strPath, strReason.IsEmpty() ? CString(u"the template cannot be written") : strReason,
                                TRUE);
        return FALSE;
    }
    // The old file is replaced only by a complete new one.
    CString strReason;
    if (!WriteFileReplacing(strPath, data.data(), data.size(), &strReason)) {
        ReportSaveLoadException(strPath, strReason, TRUE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    // Our own save is no change by the designer.
    m_nFileTime = ReadFileTime(strPath);
    m_bLoaded = TRUE;
    return TRUE;
}

BOOL CQuorvantisDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString strPath = lpszPathName ? CString(lpszPathName) : CString();
    if (strPath.IsEmpty() && !ChooseTemplateSavePath(m_strTitle, strPath))
        return FALSE;
    return CDocument::DoSave(strPath, bReplace);
}

void CQuorvantisDoc::SaveBeforeClose()
{
    if (!m_bLoaded || !IsModified())
        return;
    CString strPath = m_strPathName;
    if (!strPath.IsEmpty() && FileExists(strPath)) {
        if (ReadFileTime(strPath) != m_nFileTime) {
            // Someone else wrote the file since: theirs is not replaced unasked.
            if (QvIsBatchRun()) {
                QvLogLine(strPath + u": not saved: the file was changed on disk since it was opened.");
                return;
            }
            CString strText;
            strText.Format(u"The file was changed on disk since the template was opened.\r\nDo you want to "
                           u"overwrite it with this template?\r\nTemplate:[%s]",
                           strPath);
            if (AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
        }
        std::error_code ec;
        const auto perms = std::filesystem::status(DocFsPath(strPath), ec).permissions();
        if (!ec && (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
            strPath.Empty();  // read-only: Save As
    } else {
        strPath.Empty();
    }
    DoSave(strPath.IsEmpty() ? nullptr : strPath.GetString());
}

void CQuorvantisDoc::OnCloseDocument()
{
    SaveBeforeClose();
    // The document may be gone after this, and with the last one of an ending session the
    // main frame and the hooks it installed too: the hooks are asked afresh.
    COleDocument::OnCloseDocument();
    // The pane shows the source of the template left active, if any.
    CLNVDPSource* pLeft = nullptr;
    if (auto* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()))
        if (CMDIChildWnd* pChild = pMain->MDIGetActive())
            if (auto* pDoc = dynamic_cast<CQuorvantisDoc*>(pChild->GetActiveDocument()))
                pLeft = pDoc->GetTemplate().GetMainSource();
    TheQuorvantisDocHooks().UpdateDataPane(pLeft, 0);
    // The closed template's last edit is no longer named.
    if (FOMainFrameStatus* pStatus = FOGetMainFrameStatus())
        pStatus->SetMessageText(CString());
}

BOOL CQuorvantisDoc::IsFileChanged() const
{
    if (m_strPathName.IsEmpty())
        return FALSE;
    const std::int64_t nTime = ReadFileTime(m_strPathName);
    return nTime != kNoFileTime && nTime != m_nFileTime;
}

void CQuorvantisDoc::CheckFileChanged()
{
    if (m_bCheckingFile || m_bReloadPending || m_bCheckWaiting || !IsFileChanged())
        return;
    // Asked from the event loop, after the activation that called and the mouse press that
    // caused it have ended, and never over another modal box; once, however often called.
    m_bCheckWaiting = TRUE;
    CProcessorApp::RunWhenNoModalBox(
        [this, alive = std::weak_ptr<int>(m_pAlive)] {
            if (alive.expired())
                return;
            m_bCheckWaiting = FALSE;
            AskToReload();
        },
        TRUE);
}

void CQuorvantisDoc::AskToReload()
{
    if (!IsFileChanged())
        return;
    CString strText;
    strText.Format(DocLoadText(kIdsDesignerChanged, u"The document has been modified by the designer. Do you want "
                                                    u"to reload this template?\r\nTemplate:[%s]"),
                   m_strPathName);
    m_bCheckingFile = TRUE;
    const int nAnswer = AfxMessageBox(strText, MB_OKCANCEL | kDocInfoIcon);
    m_bCheckingFile = FALSE;
    if (nAnswer != IDOK)
        return;
    // Closed and read again from the event loop, once the box's own loop has unwound and no
    // other modal box (one a waiting command opened) still works on this document.
    m_bReloadPending = TRUE;
    auto reload = [this, alive = std::weak_ptr<int>(m_pAlive)] {
        if (alive.expired())
            return;
        const CString strPath = m_strPathName;
        CQuorvantisDocHooks& hooks = TheQuorvantisDocHooks();
        // Closed without saving: the file on disk is the one wanted.
        COleDocument::OnCloseDocument();
        hooks.OpenTemplateFile(strPath);
    };
    CProcessorApp::RunWhenNoModalBox(std::move(reload), TRUE);
}

void CQuorvantisDoc::SetCurrentRecordGroup(int nIndex)
{
    const BOOL bPerRecord = m_template.m_bVariablePages || m_template.m_bChangingShapes;
    if (nIndex != -1 && bPerRecord)
        m_template.ResetFilledShapes(0);
    m_nCurrentRecordGroup = m_template.SetCurrentSheetClamped(nIndex);
    if (nIndex == -1 && bPerRecord)
        m_template.ResetFilledShapes(0);
    UpdateAllViews(nullptr);
}

void CQuorvantisDoc::RefreshDataPane() { TheQuorvantisDocHooks().UpdateDataPane(m_template.GetMainSource(), 0); }
