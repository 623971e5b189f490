#include "designerdoc.h"

#include "copydatachannel.h"
#include "page/fotabpagemodel.h"
#include "sysfile.h"
#include "templatefiledialog.h"
#include "winapp.h"

#include <QFileInfo>

IMPLEMENT_DYNCREATE(CDesignerDoc, CDocument)

// Save and Close are the window layer's document's own.
BEGIN_MESSAGE_MAP(CDesignerDoc, CDocument)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDesignerDoc::OnFileSaveAs)
END_MESSAGE_MAP()

CDesignerDoc::CDesignerDoc() = default;

CDesignerDoc::~CDesignerDoc() = default;

void CDesignerDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The file holds the design, never a record's data.
        m_template.SetRunMode(0);
        m_template.ResetFilledShapes(1);
    }
    m_template.Serialize(ar);
}

BOOL CDesignerDoc::IsModified() { return m_template.IsModified(); }

void CDesignerDoc::SetModifiedFlag(BOOL bModified) { m_template.SetModified(bModified); }

void CDesignerDoc::DeleteContents() { m_template.ResetAllPages(); }

BOOL CDesignerDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (CFOTabPageModel* pPage = m_template.GetPageAt(0)) {
        pPage->SetPageLayoutMode(1);
        pPage->SetPagesAcrossAndUpdate(1, 1);
    }
    m_template.SetModified(FALSE);
    return TRUE;
}

BOOL CDesignerDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    const CString strPath = lpszPathName ? CString(lpszPathName) : CString();
    m_strLastError.Empty();
    if (strPath.IsEmpty() || !QFileInfo(QString::fromStdString(strPath.ToUtf8())).isFile()) {
        m_strLastError = u"Error: File does not exist or has been deleted!\r\nFile: " + strPath + u".";
        AfxMessageBox(m_strLastError, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    // A save of this file that was killed left its new file beside it: it goes now.
    RemoveAbandonedTemporaries(strPath);
    DeleteContents();
    if (!m_template.LoadFromFile(strPath)) {
        // The reader names the file, the record and the byte; the file stays as it is.
        m_strLastError = u"The template cannot be read: " + m_template.GetFileError();
        AfxMessageBox(m_strLastError, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    m_bOpenedFromFile = TRUE;
    SetPathName(strPath);
    m_template.SetModified(FALSE);
    return TRUE;
}

BOOL CDesignerDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    if (!CDocument::OnSaveDocument(lpszPathName))
        return FALSE;
    m_template.SetModified(FALSE);
    // A running processor offers to reload the file.
    if (CCopyDataChannel::IsReceiving(kProcessorChannel)) {
        const std::string bytes = MakePathMessage(CString(lpszPathName));
        CCopyDataChannel::Send(kProcessorChannel, bytes.data(), bytes.size());
    }
    return TRUE;
}

BOOL CDesignerDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString strPath = lpszPathName ? CString(lpszPathName) : CString();
    if (strPath.IsEmpty() && !ChooseTemplateSavePath(m_strTitle, strPath))
        return FALSE;
    return CDocument::DoSave(strPath, bReplace);
}
