#include "tabrovanedoc.h"

#include "tabrovaneapp.h"
#include "winapp.h"

IMPLEMENT_DYNCREATE(CTabrovaneDoc, CDocument)

BOOL CTabrovaneDoc::OnNewDocument()
{
    CTabrovaneApp* pApp = GetTabrovaneApp();
    if (pApp && pApp->m_bUsePending == 1) {
        m_source.SetDataBase(pApp->m_pendingSource, pApp->m_strPendingTable);
        // A database just made has no table yet and still opens (as a blank document).
        m_source.SetAllowEmptyDatabase(pApp->m_pendingSource.nSourceKind == ZELDB_DATABASE);
    } else if (!m_source.ChangeDatabase(nullptr)) {
        if (pApp)
            pApp->m_bUsePending = 0;
        return FALSE;
    }
    if (pApp)
        pApp->m_bUsePending = 0;
    if (!m_source.Connect(true) || (!m_source.GetTables().empty() && !m_source.GetAllData(0, -1))) {
        // The chooser's preview reads only the first records: what fails later is told here.
        AfxMessageBox(m_source.GetLastError(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return CDocument::OnNewDocument();
}
