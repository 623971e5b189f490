#pragma once
// The Split Text dialog: a text file read in one code page is cut into records, by a count of
// delimiters or by a fixed length, delimited records are rewritten through a format with
// numbered fields and Base64 calls, and the records are written one per line into numbered
// output files in another code page. The split runs on a thread of its own.
#include "controls/textprogressctrl.h"
#include "rknormaldialog.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class COleDateTime;

class CSplitTextDlg : public CRKNormalDialog {
public:
    enum { IDD = 64 };
    enum : UINT {
        IDC_SPLIT_RESULT = 1005,
        IDC_SPLIT_PROGRESS = 1008,
        IDC_SPLIT_OUT_CODEPAGE = 1013,
        IDC_SPLIT_SRC_CODEPAGE = 1016,
        IDC_SPLIT_DELIMITER = 1019,
        IDC_SPLIT_SOURCE = 1037,
        IDC_SPLIT_BROWSE = 1038,
        IDC_SPLIT_LENGTH = 1040,
        IDC_SPLIT_FORMAT = 1041,
        IDC_SPLIT_START = 1042,
        IDC_SPLIT_TEST = 1043,
        IDC_SPLIT_STOP = 1044,
        IDC_SPLIT_VIEW = 1045,
    };
    // Records per output file in delimiter mode.
    static constexpr long long kRecordsPerFile = 250000;
    static constexpr int kTestLines = 100;
    static constexpr int kPreviewLines = 1000;

    explicit CSplitTextDlg(CWnd* pParent = nullptr);
    ~CSplitTextDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Closing stops a running split and waits for its thread.
    void OnOK() override;
    void OnCancel() override;
    void OnDropFiles(HDROP hDropInfo) override;

    void OnBrowse();
    void OnSourceCodePage();
    void BuildFormat();
    BOOL CheckInput();
    void OnTestSplit();
    void OnStartSplit();
    void OnStopSplit() { m_bStop = true; }
    void OnResultView();
    // The source's first lines in the result box.
    void FillPreview();
    // The file to split, as if chosen with Browse.
    void TakeSourceFile(const CString& strPath);
    BOOL IsSplitting() const { return m_bSplitting; }

    // "{TAB}", "{SEMICOLON}", "{COMMA}" and "{SPACE}" stand for their characters; any other text
    // is the delimiter itself.
    static CString DelimiterOf(const CString& strToken);
    // The pieces of one line: delimited (and formatted) with a delimiter, else of nLength
    // characters. Empty pieces are kept only when asked.
    static void CutLine(const CString& strLine, const CString& strDelimiter, int nLength, const CString& strFormat,
                        BOOL bKeepEmpty, std::vector<CString>& pieces);
    // "[i]" replaced by the piece's field i, then the first Encode(...) and Decode(...) call.
    static CString FormatRecord(const CString& strPiece, const CString& strDelimiter, int nLength,
                                const CString& strFormat);
    // Base64 of the UTF-8 bytes, and back (empty for a length that is not a multiple of four or
    // text that is not Base64).
    static CString EncodeBase64(const CString& strText);
    static CString DecodeBase64(const CString& strText);
    // The source path with "-S-T-<date>-<hh-mm>" before its extension, made safe for a file
    // name; output file k is that path with "_%02d" before the extension.
    static CString OutputBasePath(const CString& strSource, const COleDateTime& when);
    static CString OutputFilePath(const CString& strBase, int nIndex);

    // One split: what the worker reads, cuts and writes.
    struct SplitJob {
        CString strSource;
        CString strOutputBase;
        CString strDelimiter;
        int nLength = 4;
        CString strFormat;
        UINT nSourceCodePage = 0;
        UINT nOutputCodePage = 0;
    };
    // Runs the split: the stop flag is read before every line; progress gets the record count
    // after every 100 records. The records written; -1 when the source cannot be opened or an
    // output file cannot be made or written.
    static long long RunSplit(const SplitJob& job, const std::atomic<bool>& bStop,
                              const std::function<void(long long)>& progress);

    CString m_strSource;
    CString m_strDelimiter = u" ";
    int m_nLength = 4;
    CString m_strFormat = u"[1],[2],[3]";
    UINT m_nSourceCodePage = 0;
    UINT m_nOutputCodePage = 0;
    CString m_strOutputBase;

    static constexpr const char16_t* kBrowseNote = u"Note: click \"Browse\" button to select the source text file.";
    static constexpr const char16_t* kStartNote = u"Note: click \"Start Split\" button to split the source text file.";
    static constexpr const char16_t* kViewNote = u"Note: click \"Result View\" button to view the splited text file.";
    static constexpr const char16_t* kFailedNote = u"Failing: the split text file cannot be written.";

    CTextProgressCtrl& GetProgress() { return m_wndProgress; }

private:
    void FillCodePages();
    void ShowSplitButtons(BOOL bSplitting);
    void EndSplit(bool bFailed);
    void StopAndWait();
    // Runs fn on the user-interface thread later (nothing when the dialog is gone by then).
    void PostToDialog(std::function<void(CSplitTextDlg&)> fn);

    CTextProgressCtrl m_wndProgress;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bSplitting{false};

    DECLARE_MESSAGE_MAP()
};
