#pragma once
// The image option, web page export and batch image export dialogs of the print view. The
// export dialogs run a worker thread that names each record's file and has the dialog fill and
// write the record on the UI thread (command 2025, a blocking call); a failed record stops the
// run. Closing a dialog stops and joins its worker first.
#include "controls/centereddialog.h"
#include "controls/comboboxes.h"
#include "controls/textprogressctrl.h"
#include "pxoutputrun.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class CExtTabModelManager;
class CFOImageCodecInfo;
class CPXTabPageView;
class QObject;

constexpr UINT IDD_PX_IMAGE_OPTION = 3427;
constexpr UINT IDD_PX_WEB_EXPORT = 3441;
constexpr UINT IDD_PX_IMAGE_EXPORT = 3442;
constexpr UINT IDC_PX_EXPORT_PROGRESS = 3746;
constexpr UINT IDC_PX_AUTO_SERIAL = 3749;
constexpr UINT IDC_PX_BEGIN_EXPORT = 3769;
constexpr UINT IDC_PX_STOP_EXPORT = 3770;
constexpr UINT IDC_PX_DATA_FIELDS = 3772;
constexpr UINT IDC_PX_USER_VARIABLE = 3701;
constexpr UINT IDC_PX_BROWSE = 3722;
constexpr UINT IDC_PX_VIEW = 3724;
constexpr UINT IDC_PX_FOLDER = 3777;
constexpr UINT IDC_PX_FILE_NAME = 3780;
constexpr UINT IDC_PX_IMAGE_TYPE = 3784;
constexpr UINT IDC_PX_X_RESOLUTION = 3795;
constexpr UINT IDC_PX_Y_RESOLUTION = 3796;
constexpr UINT IDC_PX_MULTIFRAME = 3803;
constexpr UINT IDC_PX_ALL_RECORDS = 3839;
constexpr UINT IDC_PX_FROM = 3840;
constexpr UINT IDC_PX_RANGE = 3842;
constexpr UINT IDC_PX_TO = 3843;
constexpr UINT IDC_PX_WEB_LINK = 3903;
// The worker's request to export the current record on the UI thread.
constexpr UINT ID_PX_EXPORT_RECORD = 2025;

// What the three dialogs share: the encoder list, the resolutions, the folder chooser and the
// "[name]" insertion into the file-name box.
class CPXExportDialogBase : public CCenteredDialog {
    DECLARE_DYNAMIC(CPXExportDialogBase)
public:
    CPXExportDialogBase(UINT nIDTemplate, CExtTabModelManager* pTemplate, CWnd* pParent);
    ~CPXExportDialogBase() override;

    // "%s files(%s)" of each encoder, in the encoders' order; the last item whose text holds
    // the text is selected (-1: none).
    int FillImageTypes(const CString& strFind);
    const CFOImageCodecInfo* GetChosenEncoder() const;
    // Values below 72 become 72.
    static int ClampResolution(int nValue);
    // "[name]" of the Insert Variable Data dialog (mode 0 fields, 1 user variables) at the caret
    // of the file-name box.
    void InsertVariable(int nMode);
    void BrowseFolder();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CExtTabModelManager* m_pTemplate;
    CString m_strFolder;
    CString m_strFileName;
    int m_nXResolution = 72;
    int m_nYResolution = 72;
    std::vector<std::unique_ptr<CFOImageCodecInfo>> m_encoders;
    CAutoWidthComboBox m_wndImageType;

protected:
    void FillResolutions();
    void ReadResolutions();
};

class CImageOptionDlg : public CPXExportDialogBase {
    DECLARE_DYNAMIC(CImageOptionDlg)
public:
    // Mode 1: an image step; 2: a page (HTML) step.
    CImageOptionDlg(CExtTabModelManager* pTemplate, int nMode, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    int m_nMode;
    CString m_strWebLink;
    // The chosen encoder's description.
    CString m_strImageType;
};

// The worker of an export dialog and the UI-thread calls it makes.
class CPXExportRun {
public:
    CPXExportRun();
    ~CPXExportRun();
    CPXExportRun(const CPXExportRun&) = delete;
    CPXExportRun& operator=(const CPXExportRun&) = delete;
    void Start(std::function<void()> fnWork);
    // From the worker: fn on the UI thread, waiting for it.
    void CallOnUiThread(const std::function<void()>& fn);
    BOOL IsRunning() const { return m_bRunning; }
    // Sets the stop flag and waits for the worker, serving its calls meanwhile.
    void StopAndJoin();
    std::atomic<int> m_nStop{0};

private:
    std::unique_ptr<QObject> m_pReceiver;
    std::thread m_thread;
    std::atomic<BOOL> m_bRunning{FALSE};
};

// The records of a run: 1-based first and last, after the range rules.
struct PXExportRange {
    int nFirst = 1;
    int nLast = 0;
};
PXExportRange PXComputeExportRange(int nCount, int nRangeChoice, int nFrom, int nTo);
// n with leading zeros to the digits of nOf.
CString PXPadToDigitsOf(int n, int nOf);

class CPXExportRunDialog : public CPXExportDialogBase {
    DECLARE_DYNAMIC(CPXExportRunDialog)
public:
    CPXExportRunDialog(UINT nIDTemplate, CPXTabPageView* pView, CExtTabModelManager* pTemplate, CWnd* pParent);
    ~CPXExportRunDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Folder, range, image type and progress bar.
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Begin Export; FALSE when the input was refused or nothing could start.
    virtual BOOL BeginExport() = 0;
    void StopExport() { m_run.m_nStop = 1; }
    BOOL IsExporting() const { return m_run.IsRunning(); }
    // The UI thread's part of a record (command 2025).
    virtual void ExportCurrentRecord() = 0;
    // Begin shown and Stop hidden (idle), or the other way round.
    void ShowRunning(BOOL bRunning);
    // The run's closing word on the main window's status bar: how many files it wrote where.
    static void TellWritten(const CStringArray& written, const CString& strFolder);
    // The run's failure, when it has one, in a box (or the log of a batch run).
    void TellFailure();
    void EnableRange();

    CPXTabPageView* m_pView;
    int m_nRangeChoice = 0;
    int m_nFrom = 0;
    int m_nTo = 0;
    int m_nCurrentRecord = 0;
    CTextProgressCtrl m_wndProgress;

protected:
    // The worker's progress after record b of first..last.
    void ReportProgress(int b, int nFirst, int nLast);
    int ClampedTo(int nTo) const;
    // The range, folder and resolutions of section "Setting" under the prefix ("Html", "Image").
    void ReadRunSettings(const CString& strPrefix);
    void WriteRunSettings(const CString& strPrefix, const CString& strFolder);
    CPXExportRun m_run;
};

class CWebExportDlg : public CPXExportRunDialog {
    DECLARE_DYNAMIC(CWebExportDlg)
public:
    CWebExportDlg(CPXTabPageView* pView, CExtTabModelManager* pTemplate, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL BeginExport() override;
    void ExportCurrentRecord() override;

    CString m_strWebLink;
    CString m_strResultPath;
    CString m_strCurrentFile;
    ImageSaveSettings m_picture;
    CStringArray m_written;

private:
    void RunWorker(CString strFolder);
};

class CImageExportDlg : public CPXExportRunDialog {
    DECLARE_DYNAMIC(CImageExportDlg)
public:
    // Kinds 1 BMP, 2 JPEG, 3 GIF, 5 PNG, any other TIFF.
    CImageExportDlg(CPXTabPageView* pView, CExtTabModelManager* pTemplate, int nKind, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL BeginExport() override;
    void ExportCurrentRecord() override;
    static CString PreferredExtension(int nKind);

    int m_nKind;
    int m_bMultiFrame = 1;
    int m_bAutoSerial = 1;
    CString m_strCurrentFile;
    CStringArray m_written;

private:
    void UpdateMultiFrame();
    void RunWorker(CString strFolder, CString strFileName, int bMultiFrame);
    FOCodecClsid m_clsid;
    int m_bRunMultiFrame = 0;
};
