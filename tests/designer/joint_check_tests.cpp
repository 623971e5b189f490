// The designer as its own start-up puts it together: every hook, runner and function slot of
// the layers below is filled in, or its default is the intended one.
#include "../support/joint_check.h"
#include "../support/tempfolder.h"
#include "designerapp.h"

#include "uiscript.h"
#include "wnd.h"
#include "wnd_p.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(DesignerJoints, EveryJointIsFilledOrItsDefaultIsIntended)
{
    if (JointCheckRunsInAShard())
        GTEST_SKIP() << "runs alone as joint_check/designer";
    ui::EnsureApplication();
    TempFolder dir;
    for (const char* name : {"sample.kbt", "sample.csv"})
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, dir / name);
    auto pApp = std::make_unique<CDesignerApp>();
    pApp->SetArguments({CString::FromUtf8(dir / "sample.kbt")});
    JointCheckResult result;
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        ASSERT_TRUE(pApp->InitInstance());
        QCoreApplication::processEvents();
        ASSERT_NE(pApp->m_pMainWnd, nullptr);
        result = CheckJoints("designer");
        pApp->CloseAllDocuments(TRUE);
        pApp->m_pMainWnd->DestroyWindow();
        pApp->m_pMainWnd = nullptr;
        pApp->ExitInstance();
    }
    EXPECT_TRUE(result.problems.empty()) << JointList(result.problems);
    EXPECT_TRUE(result.open.empty()) << "joints the designer leaves at their defaults:" << JointList(result.open);
    for (const std::string& s : result.stale)
        std::cout << "note: allowed joint " << s << " is filled in now; its line can go\n";
}

}  // namespace
