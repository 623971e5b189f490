// The template document's commands: record moves, data sources, print and page settings,
// exports, template properties and the publication package.
#include "quorvantisdoc.h"
#include "quorvantisdochooks.h"
#include "templateprompts.h"

#include "cmdtarget.h"
#include "public/vdpsource.h"
#include "pxrecordfilterdlg.h"
#include "pxtabpageview.h"
#include "systemconfig.h"

// Binds the document's command ids to short handlers that pass the work to the template model, a
// dialog or the hooks object. Record moves end in SetCurrentRecordGroup, where group -1 is the
// design view and 0 the first record group. Handlers that change what the template stores mark the
// document modified, in many cases after a dialog reports a change. The data source handlers then
// call RefreshDataPane, so the pane follows the main source. Filter, sort and query edits are
// judged by comparing the query text before and after them.
BEGIN_MESSAGE_MAP(CQuorvantisDoc, COleDocument)
    ON_COMMAND(ID_FILE_SAVE_AS, &CQuorvantisDoc::OnFileSaveAs)
    ON_COMMAND(ID_QV_FIRST_RECORD, &CQuorvantisDoc::OnFirstRecord)
    ON_COMMAND(ID_QV_FIRST_RECORD_ITEM, &CQuorvantisDoc::OnFirstRecord)
    ON_COMMAND(ID_QV_PREV_RECORD, &CQuorvantisDoc::OnPrevRecord)
    ON_COMMAND(ID_QV_PREV_RECORD_ITEM, &CQuorvantisDoc::OnPrevRecord)
    ON_COMMAND(ID_QV_NEXT_RECORD, &CQuorvantisDoc::OnNextRecord)
    ON_COMMAND(ID_QV_NEXT_RECORD_ITEM, &CQuorvantisDoc::OnNextRecord)
    ON_COMMAND(ID_QV_LAST_RECORD, &CQuorvantisDoc::OnLastRecord)
    ON_COMMAND(ID_QV_LAST_RECORD_ITEM, &CQuorvantisDoc::OnLastRecord)
    ON_COMMAND(ID_QV_DESIGN_VIEW, &CQuorvantisDoc::OnDesignView)
    ON_COMMAND(ID_QV_FIND_RECORD, &CQuorvantisDoc::OnFindRecord)
    ON_COMMAND(ID_QV_FIND_RECORD_ITEM, &CQuorvantisDoc::OnFindRecord)
    ON_COMMAND(ID_QV_PRINT_PREVIEW_ITEM, &CQuorvantisDoc::OnPrintPreview)
    ON_COMMAND(ID_QV_IMPOSITION, &CQuorvantisDoc::OnImposition)
    ON_COMMAND(ID_QV_REPETITION, &CQuorvantisDoc::OnRepetition)
    ON_COMMAND(ID_QV_EXPORT_IMAGES, &CQuorvantisDoc::OnExportImages)
    ON_COMMAND(ID_QV_BATCH_TIFF, &CQuorvantisDoc::OnBatchTiff)
    ON_COMMAND(ID_QV_EXPORT_HTML, &CQuorvantisDoc::OnExportHtml)
    ON_COMMAND(ID_QV_TEMPLATE_PROPERTIES, &CQuorvantisDoc::OnTemplateProperties)
    ON_COMMAND(ID_QV_SECURITY, &CQuorvantisDoc::OnSecurity)
    ON_COMMAND(ID_QV_SOURCE_CONNECT, &CQuorvantisDoc::OnSourceConnect)
    ON_COMMAND(ID_QV_SOURCE_REMOVE, &CQuorvantisDoc::OnSourceRemove)
    ON_COMMAND(ID_QV_FILTER_CONDITION, &CQuorvantisDoc::OnFilterCondition)
    ON_COMMAND(ID_QV_SORT_CONDITION, &CQuorvantisDoc::OnSortCondition)
    ON_COMMAND(ID_QV_CUSTOM_QUERY, &CQuorvantisDoc::OnCustomQuery)
    ON_COMMAND(ID_QV_DATA_VIEWER, &CQuorvantisDoc::OnDataViewer)
    ON_COMMAND(ID_QV_SOURCE_EXCHANGE, &CQuorvantisDoc::OnSourceExchange)
    ON_COMMAND(ID_QV_RECORDS_FILTER, &CQuorvantisDoc::OnRecordsFilter)
    ON_COMMAND(ID_QV_MATCH_PAPER, &CQuorvantisDoc::OnMatchPaper)
    ON_COMMAND(ID_QV_TRAY_MATCH, &CQuorvantisDoc::OnTrayMatch)
    ON_COMMAND(ID_QV_SEND_EMAIL, &CQuorvantisDoc::OnSendEmail)
    ON_COMMAND(ID_QV_SEND_EMAIL_ITEM, &CQuorvantisDoc::OnSendEmail)
    ON_COMMAND(ID_QV_PACKAGE_SAVE, &CQuorvantisDoc::OnPackageSave)
    ON_COMMAND(ID_QV_PACKAGE_OPEN, &CQuorvantisDoc::OnPackageOpen)
    ON_UPDATE_COMMAND_UI(ID_QV_FIRST_RECORD, &CQuorvantisDoc::OnUpdateFirstRecord)
    ON_UPDATE_COMMAND_UI(ID_QV_FIRST_RECORD_ITEM, &CQuorvantisDoc::OnUpdateFirstRecord)
    ON_UPDATE_COMMAND_UI(ID_QV_PREV_RECORD, &CQuorvantisDoc::OnUpdateFirstRecord)
    ON_UPDATE_COMMAND_UI(ID_QV_PREV_RECORD_ITEM, &CQuorvantisDoc::OnUpdateFirstRecord)
    ON_UPDATE_COMMAND_UI(ID_QV_NEXT_RECORD, &CQuorvantisDoc::OnUpdateNextRecord)
    ON_UPDATE_COMMAND_UI(ID_QV_NEXT_RECORD_ITEM, &CQuorvantisDoc::OnUpdateNextRecord)
    ON_UPDATE_COMMAND_UI(ID_QV_LAST_RECORD, &CQuorvantisDoc::OnUpdateNextRecord)
    ON_UPDATE_COMMAND_UI(ID_QV_LAST_RECORD_ITEM, &CQuorvantisDoc::OnUpdateNextRecord)
    ON_UPDATE_COMMAND_UI(ID_QV_DESIGN_VIEW, &CQuorvantisDoc::OnUpdateDesignView)
    ON_UPDATE_COMMAND_UI(ID_QV_FIND_RECORD_ITEM, &CQuorvantisDoc::OnUpdateFindRecord)
    ON_UPDATE_COMMAND_UI(ID_QV_PRINT_PREVIEW_ITEM, &CQuorvantisDoc::OnUpdatePrintPreview)
    ON_UPDATE_COMMAND_UI(ID_QV_SOURCE_REMOVE, &CQuorvantisDoc::OnUpdateSourceRemove)
END_MESSAGE_MAP()

namespace {

// The main source's filter, order and query, to see whether a dialog changed them.
CString DocQueryState(CExtTabModelManager& model)
{
    // The source is looked up on each call, so an edit that replaces the main source is seen as
    // well. The line breaks keep the three parts apart: without them a filter "ab" with no order
    // would read the same as filter "a" with order "b". No source gives an empty string, while a
    // source with three empty parts gives two line breaks, so gaining or losing a source also
    // counts as a change.
    const CLNVDPSource* pSource = model.GetMainSource();
    return pSource ? pSource->GetSQLWhere() + u"\n" + pSource->GetSQLOrder() + u"\n" + pSource->GetSQLTable()
                   : CString();
}

// Whether running edit changed the main source's filter, order or query.
template <class Edit>
bool DocEditChangesQuery(CExtTabModelManager& model, Edit edit)
{
    // The state is taken as text before edit runs, because the edit changes the source in place.
    // Cancelling the dialog or entering the same values again gives equal texts and false, so the
    // document is not marked modified for nothing.
    const CString strBefore = DocQueryState(model);
    edit();
    return DocQueryState(model) != strBefore;
}

}  // namespace

// ---- Records

void CQuorvantisDoc::MoveRecord(int nIndex)
{
    // When the record selection cannot be prepared the view stays on its present group. An index
    // outside the range may be passed in, since SetCurrentRecordGroup clamps it.
    if (m_template.PrepareRecordSelection(0))
        SetCurrentRecordGroup(nIndex);
}

void CQuorvantisDoc::OnFirstRecord() { MoveRecord(0); }

// From group 0 this asks for -1, so stepping back from the first record shows the design view. A
// further step asks for -2 and is clamped to -1.
void CQuorvantisDoc::OnPrevRecord() { MoveRecord(m_nCurrentRecordGroup - 1); }

// From the design view, -1 + 1 gives 0, the first record. With 5 selected groups, a step from
// group 4 asks for 5 and is clamped back to 4.
void CQuorvantisDoc::OnNextRecord() { MoveRecord(m_nCurrentRecordGroup + 1); }

void CQuorvantisDoc::OnLastRecord()
{
    if (m_template.PrepareRecordSelection(0))
        SetCurrentRecordGroup(m_template.CountSelectedRecords() - 1);
}

// Needs no prepared record selection, as group -1 shows no record.
void CQuorvantisDoc::OnDesignView() { SetCurrentRecordGroup(-1); }

void CQuorvantisDoc::OnFindRecord()
{
    // The hook works with positions counted from 1 while groups count from 0. Group 4 is offered
    // as position 5, and an answer of 12 selects group 11. The design view is offered as 0. The
    // group changes only when the hook returns true.
    int nPosition = m_nCurrentRecordGroup + 1;
    if (TheQuorvantisDocHooks().FindRecord(m_template, m_template.CountSelectedRecords(), nPosition))
        SetCurrentRecordGroup(nPosition - 1);
}

// Serves the first and previous commands, with their item variants.
void CQuorvantisDoc::OnUpdateFirstRecord(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_template.IsDesignViewWithRecords()); }

// Serves the next and last commands, with their item variants.
void CQuorvantisDoc::OnUpdateNextRecord(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_template.IsAtLastSheet()); }

void CQuorvantisDoc::OnUpdateDesignView(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_template.IsDesignView() ? 1 : 0); }

void CQuorvantisDoc::OnUpdateFindRecord(CCmdUI* pCmdUI)
{
    // The item shows the position counted from 1, the same number OnFindRecord offers; 0 stands
    // for the design view.
    CString strText;
    strText.Format(u"%d", m_nCurrentRecordGroup + 1);
    pCmdUI->SetText(strText);
}

// ---- Print settings and outputs

void CQuorvantisDoc::OnPrintPreview() { TheQuorvantisDocHooks().PrintPreview(*this); }

void CQuorvantisDoc::OnUpdatePrintPreview(CCmdUI* pCmdUI)
{
    // The item's text is the total record count, not the number of selected records that the
    // record moves work with.
    CString strText;
    strText.Format(u"%d", m_template.GetTotalRecordCount());
    pCmdUI->SetText(strText);
}

void CQuorvantisDoc::OnImposition()
{
    if (TheQuorvantisDocHooks().ShowImpositionDialog(m_template))
        SetModifiedFlag(TRUE);
}

void CQuorvantisDoc::OnRepetition()
{
    if (TheQuorvantisDocHooks().ShowRepetitionDialog(m_template))
        SetModifiedFlag(TRUE);
}

namespace {

CPXTabPageView* QdPrintViewOf(CQuorvantisDoc& doc)
{
    // GetNextView advances pos before the cast is tested, so a view of another type is passed over
    // and the loop still ends. The result is null when the document has no print view, and both
    // export functions below then do nothing.
    POSITION pos = doc.GetFirstViewPosition();
    while (pos)
        if (auto* pView = dynamic_cast<CPXTabPageView*>(doc.GetNextView(pos)))
            return pView;
    return nullptr;
}

}  // namespace

void ShowDocumentImageExport(CQuorvantisDoc& doc, int nKind)
{
    if (CPXTabPageView* pView = QdPrintViewOf(doc))
        pView->ShowImageExportDialog(nKind);
}

void ShowDocumentWebExport(CQuorvantisDoc& doc)
{
    if (CPXTabPageView* pView = QdPrintViewOf(doc))
        pView->ShowWebExportDialog();
}

// Shares its hook with OnBatchTiff; the two commands differ in the kind they pass, 0 here and 4
// there.
void CQuorvantisDoc::OnExportImages() { TheQuorvantisDocHooks().ShowImageExportDialog(*this, 0); }

void CQuorvantisDoc::OnBatchTiff() { TheQuorvantisDocHooks().ShowImageExportDialog(*this, 4); }

void CQuorvantisDoc::OnExportHtml() { TheQuorvantisDocHooks().ShowWebExportDialog(*this); }

void CQuorvantisDoc::OnRecordsFilter()
{
    // A reference into the template, so the assignments after the dialog write straight to the
    // stored property. The dialog works on its own members until then, which is why a cancel needs
    // no undo.
    CPXTemplateProperty& prop = m_template.GetTemplateProperty();
    CRecordFilterDlg dlg(&m_template);
    dlg.m_nFilterMode = prop.RecordFilterMode;
    dlg.m_strScript = prop.RecordFilterScript;
    dlg.m_nLanguageIndex = prop.RecordFilterLanguageNumber;
    dlg.m_strLanguage = prop.RecordFilterLanguage;
    dlg.m_strFieldName = prop.RecordFilterField;
    dlg.m_lstValues.RemoveAll();
    // AddTail appends the whole list, so the target is emptied first, here and when the values are
    // copied back. Without that, the old values would stay in front of the edited ones.
    dlg.m_lstValues.AddTail(&prop.RecordFilterValues);
    if (dlg.DoModal() != IDOK)
        return;
    prop.RecordFilterMode = dlg.m_nFilterMode;
    prop.RecordFilterScript = dlg.m_strScript;
    prop.RecordFilterLanguageNumber = dlg.m_nLanguageIndex;
    prop.RecordFilterLanguage = dlg.m_strLanguage;
    prop.RecordFilterField = dlg.m_strFieldName;
    prop.RecordFilterValues.RemoveAll();
    prop.RecordFilterValues.AddTail(&dlg.m_lstValues);
    // OK marks the document modified even when the values are as before; nothing is compared here.
    SetModifiedFlag(TRUE);
}

void CQuorvantisDoc::OnMatchPaper()
{
    if (TheQuorvantisDocHooks().EditPaperKinds(m_template))
        SetModifiedFlag(TRUE);
}

void CQuorvantisDoc::OnTrayMatch()
{
    // The second argument is true just for the setting value 1; any other value counts as off.
    if (TheQuorvantisDocHooks().EditPageTrays(*this, GetSystemConfig().m_nUseMatchTray == 1))
        SetModifiedFlag(TRUE);
}

// ---- Template settings

void CQuorvantisDoc::OnTemplateProperties()
{
    if (TheQuorvantisDocHooks().EditDocumentProperties(m_template.GetTemplateProperty(), m_strPathName))
        SetModifiedFlag(TRUE);
}

void CQuorvantisDoc::OnSecurity()
{
    const CPXTemplateProperty& prop = m_template.GetTemplateProperty();
    // A batch run has nobody to answer a password prompt, so with a permit password on, the
    // command is logged and refused before CheckOperationPassword could ask. The log line names
    // the file, or the title for a document that has no path yet.
    if (prop.PermitPasswordOn != 0 && QvIsBatchRun()) {
        QvLogLine((m_strPathName.IsEmpty() ? m_strTitle : m_strPathName) +
                  u": the security settings are refused: the permit password cannot be asked in a batch run.");
        return;
    }
    // The operation password guards the settings dialog: when the check fails, EditSecurity is not
    // reached.
    if (!m_template.CheckOperationPassword())
        return;
    if (TheQuorvantisDocHooks().EditSecurity(m_template.GetTemplateProperty()))
        SetModifiedFlag(TRUE);
}

void CQuorvantisDoc::OnSendEmail() {}

void CQuorvantisDoc::OnPackageSave() { TheQuorvantisDocHooks().SavePackage(*this); }

void CQuorvantisDoc::OnPackageOpen() { TheQuorvantisDocHooks().ExtractPackage(*this); }

// ---- Data sources

void CQuorvantisDoc::OnSourceConnect()
{
    if (m_template.AddDataConnection(CString()))
        SetModifiedFlag(TRUE);
    // The pane is refreshed whether or not a connection was added.
    RefreshDataPane();
}

void CQuorvantisDoc::OnSourceRemove()
{
    m_template.CloseSelectedSource();
    SetModifiedFlag(TRUE);
    RefreshDataPane();
}

void CQuorvantisDoc::OnUpdateSourceRemove(CCmdUI* pCmdUI) { pCmdUI->Enable(m_template.IsSourceOpen(CString())); }

void CQuorvantisDoc::OnFilterCondition()
{
    // The filter decides which records are selected, so a changed one refills the pages for the
    // sheet the template reports as current. An unchanged query skips both the modified flag and
    // the refill.
    if (DocEditChangesQuery(m_template, [this] { m_template.EditDataFilter(); })) {
        SetModifiedFlag(TRUE);
        SetCurrentRecordGroup(m_template.GetCurrentSheetIndex());
    }
    RefreshDataPane();
}

void CQuorvantisDoc::OnSortCondition()
{
    if (DocEditChangesQuery(m_template, [this] { m_template.EditDataSort(); })) {
        SetModifiedFlag(TRUE);
        SetCurrentRecordGroup(m_template.GetCurrentSheetIndex());
    }
    RefreshDataPane();
}

void CQuorvantisDoc::OnCustomQuery()
{
    BOOL bOpened = FALSE;
    // bOpened alone marks the document modified, even when the query stays the same. The pages are
    // filled again just for a changed query, and for the group shown before, which
    // SetCurrentRecordGroup clamps if fewer groups are now selected.
    if (m_template.EnsureMainSourceOpen(bOpened)) {
        const bool bChanged =
            DocEditChangesQuery(m_template, [this] { m_template.GetSourceManager().ChangeVDPSQLTable(CString()); });
        if (bOpened || bChanged)
            SetModifiedFlag(TRUE);
        if (bChanged)
            SetCurrentRecordGroup(m_nCurrentRecordGroup);
    }
    RefreshDataPane();
}

void CQuorvantisDoc::OnDataViewer()
{
    BOOL bOpened = FALSE;
    if (m_template.EnsureMainSourceOpen(bOpened)) {
        // Looking at the data is no change in itself; the flag is set when bOpened reports that
        // the source had to be opened first.
        if (bOpened)
            SetModifiedFlag(TRUE);
        m_template.ShowDataCenter(m_template.GetMainSourceName());
    }
    RefreshDataPane();
}

void CQuorvantisDoc::OnSourceExchange()
{
    // No main source and no chosen file both end as an empty name, and the command stops without
    // touching the data.
    CLNVDPSource* pMain = m_template.GetMainSource();
    CString strFile = pMain ? pMain->GetExchangeFile() : CString();
    if (strFile.IsEmpty())
        return;
    // A database exchanged stays the template's source; a data file's content is no change.
    const CString strSource = m_template.GetMainSourceName();
    // Both names are kept before the exchange to compare with the template afterwards.
    // SwitchDataTable takes the table by value, so a table chosen on the way shows up in the
    // template and not in strTable. The 1 keeps the backup folder.
    const CString strTable = m_template.GetMainTableName();
    if (!SwitchDataTable(1, strFile, strTable).IsEmpty() &&
        (m_template.GetMainSourceName() != strSource || m_template.GetMainTableName() != strTable))
        SetModifiedFlag(TRUE);
    RefreshDataPane();
}
