// The processor's workflow page as its own start-up makes it, the bundled sample open: every
// command of the workflow canvas's command map, and each undo and redo of it, on a page larger
// than the window with shapes inside and outside the drawn area, leaves the screen equal to a
// full repaint.
#include "processor_end.h"
#include "languagedlg.h"
#include "mainframe.h"
#include "processorapp.h"
#include "quorvantisview.h"
#include "workflowdesigner.h"

#include "programfolders.h"
#include "registry.h"
#include "ribbon.h"
#include "shellopen.h"
#include "systemconfig.h"
#include "wnd_p.h"

#include "../support/canvas_redraw_table.h"
#include "../support/tempfolder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class WorkflowRedraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        m_strOldSettings = GetSettingsRoot();
        SetSettingsRoot(CString::FromUtf8(m_dir / "config"));
        SetDataRoot(CString::FromUtf8(m_dir / "data"));
        SetModuleFolder(CString::FromUtf8(m_dir.path()));
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
        CMainFrame::SetScreenSizeForTests(1920, 1080);
        for (const char* name : {"sample.kbt", "sample.csv"})
            std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_dir / name);
        SetShellOpenHandler([](const CString&, const CString&) { return TRUE; });
    }
    void TearDown() override
    {
        EndProcessor(m_pApp);
        SetShellOpenHandler(nullptr);
        CMainFrame::SetScreenSizeForTests(0, 0);
        GetSystemConfig() = CSystemConfig();
        SetModuleFolder(CString());
        SetDataRoot(CString());
        SetSettingsRoot(m_strOldSettings);
    }

    TempFolder m_dir;
    CString m_strOldSettings;
    std::unique_ptr<CProcessorApp> m_pApp;
};

TEST_F(WorkflowRedraw, EveryCanvasCommandAndItsUndoAndRedoLeaveTheScreenAsAFullRepaint)
{
    m_pApp = std::make_unique<CProcessorApp>();
    m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
    m_pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
    m_pApp->m_arguments = {CString::FromUtf8(m_dir / "sample.kbt")};
    {
        CUiScript script([](const CString&) {});
        script.RunDialog([](CDialog& dlg) { dlg.EndDialog(IDCANCEL); });  // a first start's User Information
        ASSERT_TRUE(m_pApp->InitInstance());
    }
    QApplication::processEvents();
    CMainFrame* pFrame = GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    CFrameWnd* pChild = pFrame->GetActiveFrame();
    auto* pView = pChild ? dynamic_cast<CQuorvantisView*>(pChild->GetActiveView()) : nullptr;
    ASSERT_NE(pView, nullptr);
    CFODataModel* pSample = pView->GetCurrentModel();
    ASSERT_NE(pSample, nullptr);
    // File > Workflow Design shows the template's workflow.
    auto* pPage = dynamic_cast<CZelBackstageFlow*>(pFrame->GetRibbon()->OpenBackstagePage(u"Workflow Design"));
    ASSERT_NE(pPage, nullptr);
    QApplication::processEvents();
    CZelFlowDrawWnd* pCanvas = pPage->GetCanvas();
    ASSERT_NE(pCanvas, nullptr);
    CFODataModel* pFlow = pPage->GetShownModel();
    ASSERT_NE(pFlow, nullptr);
    // At 200% the workflow page is larger than the canvas.
    const BOOL bScroll = FALSE;
    pCanvas->ZoomToPercent(200, 0, &bScroll);
    QApplication::processEvents();
    RdHost host{"workflow", pCanvas, pCanvas, pCanvas, [pPage] { return pPage->GetShownModel(); }};
    host.strFolder = m_dir.path();
    host.reset = [&] {
        pCanvas->ZoomToPercent(200, 0, &bScroll);
        pCanvas->SetScrollPosition(0, 0);
        RdRun(host, 41268);  // the normal page
        RdRun(host, 41057);  // the select tool
        pCanvas->m_bEditPoints = FALSE;
    };
    host.shapes = RdFillPage(host, *pFlow, *pSample);
    RunRedrawTable(host, RdCanvasRows());
}

}  // namespace
