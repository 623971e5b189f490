/*
 * Connects the data source windows to the template documents and the main window. The record focus
 * translates between the record numbers the source dialogs use and the record group a document is
 * showing, and InstallDataWindows registers it. The remaining functions create and fill the data
 * preview pane and run the field exchange and table selection dialogs.
 */
#include "datawindows.h"

#include "mainframe.h"
#include "quorvantisdoc.h"

#include "datagrids.h"
#include "exchangefielddlg.h"

#include "manager/extabmodelmanager.h"
#include "public/vdpsourcemgr.h"
#include "vdpwindows.h"

#include "docview.h"
#include "winapp.h"

#include <algorithm>

namespace {

class CTemplateRecordFocus : public CLNVDPRecordFocus {
public:
    BOOL GetCurrentRecords(CWnd* pCenter, CLNVDPSourceMgr& manager, int& nFirst, int& nLast) override
    {
        CQuorvantisDoc* pDoc = DocOf(pCenter, manager);
        // A negative group means no record is current, so the output arguments stay untouched.
        if (!pDoc || pDoc->GetCurrentRecordGroup() < 0)
            return FALSE;
        const int nPerGroup = PerGroup(*pDoc);
        // With 4 records per sheet, group 2 covers records 8 to 11. The last number isn't limited
        // to the record count.
        nFirst = pDoc->GetCurrentRecordGroup() * nPerGroup;
        nLast = nFirst + nPerGroup - 1;
        return TRUE;
    }
    void MakeRecordCurrent(CWnd* pCenter, CLNVDPSourceMgr& manager, int nRecord) override
    {
        CQuorvantisDoc* pDoc = DocOf(pCenter, manager);
        // The inverse of GetCurrentRecords: with 4 per sheet, record 9 selects group 2. The group
        // changes only if PrepareRecordSelection succeeds.
        if (pDoc && nRecord >= 0 && pDoc->GetTemplate().PrepareRecordSelection(0))
            pDoc->SetCurrentRecordGroup(nRecord / PerGroup(*pDoc));
    }

private:
    // The document of the view the manager's dialogs centre on, when it holds the manager.
    static CQuorvantisDoc* DocOf(CWnd* pCenter, CLNVDPSourceMgr& manager)
    {
        auto* pView = dynamic_cast<CView*>(pCenter);
        auto* pDoc = pView ? dynamic_cast<CQuorvantisDoc*>(pView->GetDocument()) : nullptr;
        // Comparing addresses keeps a manager's dialog from moving the records of a document that
        // holds a different manager.
        return pDoc && &pDoc->GetTemplate().GetSourceManager() == &manager ? pDoc : nullptr;
    }
    // At least 1, so a property of 0 can't cause a division by zero.
    static int PerGroup(CQuorvantisDoc& doc) { return std::max(1, doc.GetTemplate().GetTemplateProperty().RecordsPerSheet); }
};

}  // namespace

void InstallDataWindows()
{
    // Static because its address is handed over and must stay valid after this function returns.
    static CTemplateRecordFocus s_focus;
    VDPInstallWindows(&s_focus);
}

namespace {

// Owned by its window, as the pane contents are.
class CDataPaneContent : public CDataPreviewPane {
public:
    void PostNcDestroy() override { delete this; }
};

}  // namespace

CWnd* CreateDataPreviewPane(CWnd* pParent, unsigned nID)
{
    auto* pPane = new CDataPaneContent;
    if (!pPane->Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent,
                       nID)) {
        delete pPane;
        return nullptr;
    }
    return pPane;
}

void CMainFrameHooks::ShowDataPreview(CWnd* pPaneContent, CLNVDPSource* pSource)
{
    // Content of another class, or null, is ignored.
    if (auto* pPane = dynamic_cast<CDataPreviewPane*>(pPaneContent))
        pPane->GetGrid().ShowRecords(pSource);
}

void ShowExchangeFieldsDialog(const CStringArray& arFileFields, const CStringArray& arRequired)
{
    CExchangeFieldDlg dlg(AfxGetMainWnd());
    dlg.m_arTableFields.Copy(arFileFields);
    for (INT_PTR i = 0; i < arRequired.GetSize(); ++i)
        dlg.m_lstTemplateFields.AddTail(arRequired[i]);
    // Needs both field lists filled first, and must come before the dialog opens.
    dlg.BuildFieldPairs();
    dlg.DoModal();
}

int RunSelectTableDialog(const CStringArray& arTables, CString& strTable)
{
    CSelectTableDlg dlg(AfxGetMainWnd());
    dlg.m_arCandidates.Copy(arTables);
    dlg.m_strTableName = strTable;
    // Cancelling or leaving the name empty keeps the caller's strTable as it was.
    if (dlg.DoModal() != IDOK || dlg.m_strTableName.IsEmpty())
        return FALSE;
    strTable = dlg.m_strTableName;
    return TRUE;
}
