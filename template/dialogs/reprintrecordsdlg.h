#pragma once
// Reprint Records: a list of records to print again, found by field content or by position,
// singly or from a text file of values or positions. The batch by content runs on a worker
// thread that hands its lines to the dialog through the event loop.
#include "coll.h"
#include "controls.h"
#include "controls/centereddialog.h"
#include "controls/comboboxes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_map>

class CExtTabModelManager;
class QObject;

class CReprintRecordsDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CReprintRecordsDlg)
public:
    enum { IDD = 64 };
    static constexpr UINT kFieldID = 1045, kValueID = 1046, kAddByContentID = 1047, kBatchByContentID = 1049,
                          kStopID = 1059, kPositionID = 1051, kAddByPositionID = 1050, kBatchByPositionID = 1048,
                          kPaperCheckID = 1052, kPaperID = 1101, kListID = 1001, kDeleteID = 21;
    static constexpr UINT kNotFoundID = 3531;

    explicit CReprintRecordsDlg(CExtTabModelManager* pTemplate, CWnd* pParent = nullptr);
    ~CReprintRecordsDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The chosen records are the list's positions less 1, in list order.
    void OnOK() override;
    void OnCancel() override;

    void OnAddByContent();
    void OnAddByPosition();
    void OnBatchByPosition();
    void OnBatchByContent();
    void OnDelete();
    void OnPaperCheck();

    // The batch files, once chosen.
    void AddPositionsFromFile(const CString& strPath);
    // Starts the worker on the file; FALSE when the field is unknown (nothing started).
    BOOL StartBatchByContent(const CString& strPath);
    // Asks the worker to stop after its current line.
    void RequestStop() { m_pStop->store(1); }
    BOOL IsBatchRunning() const { return m_bBatchRunning; }
    // Waits for the worker and takes the lines it has sent.
    void WaitForBatch();
    // Why the last batch's report files could not be written; empty when they were.
    const CString& GetBatchFailure() const { return m_strBatchFailure; }
    // A report file of one value per line, each ended by CR LF, as UTF-8; replaced whole.
    static BOOL WriteValueList(const CString& strPath, const std::vector<CString>& values, CString* pReason);

    // The field's index among the main source's fields by its exact name; -1.
    int FindFieldIndex(const CString& strField) const;
    // A line is added only for a position not listed yet; FALSE otherwise.
    BOOL HasPosition(int nPosition) const;
    int GetLineCount() const;
    CString GetLineText(int nLine) const;
    int GetLinePosition(int nLine) const;

    int m_nRecordCount = 0;
    CString m_strField;
    CString m_strValue;
    int m_nPosition = 1;
    int m_bPaper = FALSE;
    CString m_strPaper = u"All";
    CStringArray m_arPaperTexts;
    CArray<int, int> m_arChosenRecords;

    // Called on the worker thread after each line it read (the 1-based line number).
    std::function<void(int nLine)> m_pfnAfterBatchLine;

private:
    struct BatchHit {
        int nPosition;
        CString strValue;
    };
    // The paper text of a new line: the paper edit's when checked and not empty, else "All".
    CString GetNewPaperText() const;
    void AppendLine(int nPosition, const CString& strText, const CString& strPaper);
    void ResetPaper();
    void OnBatchLine(const BatchHit& hit, const CString& strField, const CString& strPaper);
    void OnBatchEnded(const CString& strFailure);
    static void RunBatch(CString strPath, std::unordered_map<std::u16string, int> values, std::vector<int> listed,
                         std::shared_ptr<std::atomic<int>> stop, std::function<void(int)> afterLine,
                         std::function<void(BatchHit)> post, std::function<void(CString)> ended);
    CString AskTextFile();

    CExtTabModelManager* m_pTemplate;
    CAutoWidthComboBox m_fields;
    CListBox m_list;
    std::shared_ptr<std::atomic<int>> m_pStop = std::make_shared<std::atomic<int>>(0);
    std::thread m_worker;
    BOOL m_bBatchRunning = FALSE;
    CString m_strBatchFailure;
    std::unique_ptr<QObject> m_pSink;  // receives the worker's lines on the UI thread
};
