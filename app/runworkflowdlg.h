#pragma once
// Dialog 3412: the file outputs of a workflow run (pages, images, message texts) written for
// every print item on a worker thread, one progress bar per output and a Stop button; the
// dialog closes itself when the run has ended.
#include "controls/rqwnormaldialog.h"
#include "controls/textprogressctrl.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class CPXTabPageView;

class CRunWorkflowDlg : public CRQWNormalDialog {
    DECLARE_DYNAMIC(CRunWorkflowDlg)
public:
    enum { IDD = 3412 };
    static constexpr UINT kImagesBarID = 3746, kPagesBarID = 3747, kTextsBarID = 3748, kStopID = 3770;

    // The third value is not used.
    CRunWorkflowDlg(CPXTabPageView* pView, int nItemCount, int nUnused = 0, CWnd* pParent = nullptr);
    ~CRunWorkflowDlg() override;

    // The bars get their range, then the run starts.
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // While the run goes on these stop it; the dialog closes once the run has ended.
    void OnOK() override;
    void OnCancel() override;

    // Nothing to output: FALSE, nothing runs and the dialog stays open (a batch run closes
    // it). Else the bars of the outputs that are on are enabled and the worker starts.
    BOOL StartRun();
    // The loop ends before the next item; the end of the run still follows.
    void RequestStop() { m_bStop = true; }
    BOOL IsStopRequested() const { return m_bStop.load() ? TRUE : FALSE; }
    BOOL IsRunning() const { return m_bRunning.load() ? TRUE : FALSE; }
    int GetCurrentItem() const { return m_nCurrentItem.load(); }
    int GetItemCount() const { return m_nItemCount; }

    // "Running: Now[%d],Total[%d],[%.4f%%]".
    static CString FormatBarText(int nDone, int nCount);

    CTextProgressCtrl& GetPagesBar() { return m_wndPages; }
    CTextProgressCtrl& GetImagesBar() { return m_wndImages; }
    CTextProgressCtrl& GetTextsBar() { return m_wndTexts; }

protected:
    // On the worker: item nIndex made current, then its pages, images and texts written; each
    // output that wrote the item moves its bar (through the user-interface thread).
    virtual void ExportItem(int nIndex);
    // Runs fn on the user-interface thread later; nothing when the dialog is gone by then.
    void PostToDialog(std::function<void(CRunWorkflowDlg&)> fn);

private:
    void RunLoop();
    // On the user-interface thread after the loop: the outputs ended, the template restored,
    // the dialog closed.
    void FinishRun();
    void WaitForWorker();
    void FreezeViewWindow(BOOL bFreeze);

    CPXTabPageView* m_pView;
    int m_nItemCount;
    BOOL m_bPages = FALSE, m_bImages = FALSE, m_bTexts = FALSE;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bRunning{false};
    std::atomic<int> m_nCurrentItem{-1};
    std::thread m_worker;
    BOOL m_bFrozen = FALSE;
    // Cleared when the dialog goes: queued calls from the worker then do nothing.
    std::shared_ptr<bool> m_pAlive;
    CTextProgressCtrl m_wndPages;
    CTextProgressCtrl m_wndImages;
    CTextProgressCtrl m_wndTexts;
};
