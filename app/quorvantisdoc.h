#pragma once
// The document of one open template: its template model, the file it came from, the record
// group its view shows and the document commands of the ribbon (records, data sources, print
// and page settings, exports, template properties).
#include "docview.h"
#include "manager/extabmodelmanager.h"
#include "pxprintdocument.h"

#include <cstdint>
#include <memory>

class CCmdUI;
class CPXTabPageView;

// Command ids of the document.
enum : UINT {
    ID_QV_DESIGN_VIEW = 122,
    ID_QV_FIRST_RECORD_ITEM = 123,
    ID_QV_FIND_RECORD_ITEM = 124,
    ID_QV_PREV_RECORD_ITEM = 125,
    ID_QV_NEXT_RECORD_ITEM = 126,
    ID_QV_LAST_RECORD_ITEM = 127,
    ID_QV_PRINT_PREVIEW_ITEM = 162,
    ID_QV_REPETITION = 32777,
    ID_QV_SOURCE_CONNECT = 32783,
    ID_QV_SOURCE_REMOVE = 32784,
    ID_QV_SECURITY = 32785,
    ID_QV_EXPORT_IMAGES = 32786,
    ID_QV_IMPOSITION = 32787,
    ID_QV_NEXT_RECORD = 32788,
    ID_QV_FIRST_RECORD = 32789,
    ID_QV_PREV_RECORD = 32790,
    ID_QV_LAST_RECORD = 32792,
    ID_QV_SOURCE_EXCHANGE = 32793,
    ID_QV_CUSTOM_QUERY = 32795,
    ID_QV_FIND_RECORD = 32796,
    ID_QV_TEMPLATE_PROPERTIES = 32818,
    ID_QV_EXPORT_HTML = 32819,
    ID_QV_DATA_VIEWER = 32820,
    ID_QV_SORT_CONDITION = 32821,
    ID_QV_FILTER_CONDITION = 32822,
    ID_QV_SEND_EMAIL_ITEM = 32824,
    ID_QV_MATCH_PAPER = 32834,
    ID_QV_TRAY_MATCH = 32835,
    ID_QV_RECORDS_FILTER = 32841,
    ID_QV_SEND_EMAIL = 32848,
    ID_QV_BATCH_TIFF = 32863,
    ID_QV_PACKAGE_SAVE = 32872,
    ID_QV_PACKAGE_OPEN = 32873,
};

class CQuorvantisDoc : public COleDocument, public FOPrintDocumentHooks {
    DECLARE_DYNCREATE(CQuorvantisDoc)
public:
    CQuorvantisDoc();
    ~CQuorvantisDoc() override;

    CExtTabModelManager& GetTemplate() { return m_template; }

    // Storing first brings the template back to its design state, so the file never holds a
    // record's data; the layout is the template model's.
    void Serialize(CArchive& ar) override;
    // The template model keeps the flag.
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    BOOL IsModified() override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    // A missing file is message 3545. A file that cannot be read is reported with the
    // reader's reason and moved aside under its name with "-Valid.kbt" appended, bytes
    // unchanged (not while a CClientOpen lives). Then the open password.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // While one lives, templates are opened for a client (a print request, a hot folder, a
    // queue): the named file is only read, never moved, renamed or written.
    class CClientOpen {
    public:
        CClientOpen() { ++s_nClientOpens; }
        ~CClientOpen() { --s_nClientOpens; }
        CClientOpen(const CClientOpen&) = delete;
        CClientOpen& operator=(const CClientOpen&) = delete;
    };
    static BOOL IsClientOpen() { return s_nClientOpens > 0; }
    // Written whole through a file beside it that replaces the old one; the kept file time
    // becomes the new file's.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // Saves a modified document that was opened or saved before (asking first when the file
    // changed on disk), then closes it.
    void OnCloseDocument() override;
    // Without a path: the Save As dialog.
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;

    // The file changed on disk (by the designer): asks (string 94) to reload it. The question
    // is asked from the event loop once the caller (an activation) and any mouse press have
    // ended, and the reload runs after the box has closed; while the question waits or is open,
    // or the reload waits, a further check asks nothing.
    void CheckFileChanged();
    // Clamps the group to -1 .. selected groups - 1, fills the pages for it and redraws.
    void SetCurrentRecordGroup(int nIndex);
    int GetCurrentRecordGroup() const { return m_nCurrentRecordGroup; }
    // Replaces the main source's data by the file (a file source: copied over its data file,
    // the old data kept in "_pppPellarion"; a database: the database or table changed). The
    // data file's name on success, "" on failure. dataPath comes back as what undoes it: the
    // backup file, or the previous database. keepBackup 0 removes the backup folder.
    CString SwitchDataTable(int keepBackup, CString& dataPath, CString tableName);
    // The data pane shows the main source.
    void RefreshDataPane();
    // The first print view of the document, or null.
    CPXTabPageView* GetActivePrintView() const;

    // What the print view asks of its document.
    CExtTabModelManager* GetPrintTemplate() override { return &m_template; }
    CString GetPrintPathName() override { return m_strPathName; }
    CString GetPrintTitle() override { return m_strTitle; }
    void SetPrintTitle(const CString& strTitle) override { SetTitle(strTitle); }
    BOOL IsBatchPrint() override;

    // Set by OnNewDocument and by OnOpenDocument once the file is found; the child frame's
    // first activation reads and clears them.
    int m_bNewDocument = 0;
    int m_bOpenedFromFile = 0;
    // While a print request has its data switched in, the template is not saved (the file
    // keeps its own data source).
    int m_bRequestDataSwitched = 0;

protected:
    static inline int s_nClientOpens = 0;
    // The file's modification time in nanoseconds of the file clock; kNoFileTime without a file.
    static constexpr std::int64_t kNoFileTime = INT64_MIN;
    static std::int64_t ReadFileTime(const CString& strPath);
    BOOL IsFileChanged() const;
    void AskToReload();
    // bBackupNeeded: the data could not be put back, the backup holds it.
    CString ExchangeFileSource(CString& dataPath, BOOL& bBackupNeeded);
    CString ExchangeDatabaseTable(CString& dataPath, CString& tableName);
    // Copies the backup back over the data file and reconnects the main source.
    // FALSE when the copy failed.
    BOOL RestoreDataFile(const CString& strBackup, const CString& strDataFile);
    CString SwitchDataTableHere(int keepBackup, CString& dataPath, CString& tableName);
    // Asks for the open password, refused and logged in a batch run.
    BOOL CheckOpenPassword(const CString& strPath);
    // Before a close: writes a modified document back, asking first when the file changed.
    void SaveBeforeClose();
    void MoveRecord(int nIndex);

    // Commands
    void OnFirstRecord();
    void OnPrevRecord();
    void OnNextRecord();
    void OnLastRecord();
    void OnDesignView();
    void OnFindRecord();
    void OnPrintPreview();
    void OnImposition();
    void OnRepetition();
    void OnExportImages();
    void OnBatchTiff();
    void OnExportHtml();
    void OnTemplateProperties();
    void OnSecurity();
    void OnSourceConnect();
    void OnSourceRemove();
    void OnFilterCondition();
    void OnSortCondition();
    void OnCustomQuery();
    void OnDataViewer();
    void OnSourceExchange();
    void OnRecordsFilter();
    void OnMatchPaper();
    void OnTrayMatch();
    void OnSendEmail();
    void OnPackageSave();
    void OnPackageOpen();
    void OnUpdateFirstRecord(CCmdUI* pCmdUI);
    void OnUpdateNextRecord(CCmdUI* pCmdUI);
    void OnUpdateDesignView(CCmdUI* pCmdUI);
    void OnUpdateFindRecord(CCmdUI* pCmdUI);
    void OnUpdatePrintPreview(CCmdUI* pCmdUI);
    void OnUpdateSourceRemove(CCmdUI* pCmdUI);

    CExtTabModelManager m_template;
    int m_nCurrentRecordGroup = -1;
    std::int64_t m_nFileTime = 0;
    // Opened or saved: a close may write it back.
    BOOL m_bLoaded = FALSE;
    // The reload question is open, or its reload waits in the event loop.
    BOOL m_bCheckingFile = FALSE;
    BOOL m_bReloadPending = FALSE;
    // The question waits in the event loop (for its caller, a press, another modal box).
    BOOL m_bCheckWaiting = FALSE;
    // Goes with the document: a posted reload of a document closed meanwhile does nothing.
    std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);

    DECLARE_MESSAGE_MAP()
};
