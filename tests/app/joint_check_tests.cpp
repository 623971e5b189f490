// The processor as its own start-up puts it together: every hook, runner and function slot of
// the layers below is filled in, or its default is the intended one.
#include "processor_end.h"
#include "languagedlg.h"
#include "mainframe.h"
#include "processorapp.h"

#include "programfolders.h"
#include "registry.h"
#include "uiscript.h"
#include "wnd_p.h"

#include "../support/filled_joints.h"
#include "../support/joint_check.h"
#include "../support/tempfolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace {


TEST(ProcessorJoints, EveryJointIsFilledOrItsDefaultIsIntended)
{
    if (JointCheckRunsInAShard())
        GTEST_SKIP() << "runs alone as joint_check/processor";
    ui::EnsureApplication();
    TempFolder dir;
    // The program's folders are the test's until it ends, on every way out.
    struct Folders {
        CString strOldSettings = GetSettingsRoot();
        ~Folders()
        {
            SetModuleFolder(CString());
            SetDataRoot(CString());
            SetSettingsRoot(strOldSettings);
        }
    } folders;
    SetSettingsRoot(CString::FromUtf8(dir / "config"));
    SetDataRoot(CString::FromUtf8(dir / "data"));
    SetModuleFolder(CString::FromUtf8(dir.path()));
    CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
    for (const char* name : {"sample.kbt", "sample.csv"})
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, dir / name);

    auto pApp = std::make_unique<CProcessorApp>();
    struct Ending {
        std::unique_ptr<CProcessorApp>& pApp;
        ~Ending() { EndProcessor(pApp); }
    } ending{pApp};
    pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
    pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
    pApp->m_arguments = {CString::FromUtf8(dir / "sample.kbt")};
    JointCheckResult result;
    {
        // The first start's User Information dialog is cancelled.
        CUiScript script([](const CString&) {});
        ASSERT_TRUE(pApp->InitInstance());
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        ASSERT_NE(pApp->m_pMainWnd, nullptr);
        result = CheckJoints("processor");
    }
    ExpectShapesUseTheProgramsServices();
    EndProcessor(pApp);

    EXPECT_TRUE(result.problems.empty()) << JointList(result.problems);
    EXPECT_TRUE(result.open.empty()) << "joints the processor leaves at their defaults:" << JointList(result.open);
    for (const std::string& s : result.stale)
        std::cout << "note: allowed joint " << s << " is filled in now; its line can go\n";
}

}  // namespace
