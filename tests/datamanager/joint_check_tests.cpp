// The data manager as its own start-up puts it together: every hook, runner and function slot
// of the layers below is filled in, or its default is the intended one.
#include "../support/joint_check.h"
#include "../support/tempfolder.h"
#include "tabrovaneapp.h"

#include "programfolders.h"
#include "uiscript.h"
#include "wnd.h"
#include "wnd_p.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(TabrovaneJoints, EveryJointIsFilledOrItsDefaultIsIntended)
{
    if (JointCheckRunsInAShard())
        GTEST_SKIP() << "runs alone as joint_check/Tabrovane";
    ui::EnsureApplication();
    TempFolder dir;
    SetModuleFolder(CString::FromUtf8(dir.path()));
    struct Folder {
        ~Folder() { SetModuleFolder(CString()); }
    } folder;
    CTabrovaneApp app;
    JointCheckResult result;
    {
        // Its first question is cancelled.
        CUiScript script([](const CString&) {});
        ASSERT_TRUE(app.InitInstance());
        QCoreApplication::processEvents();
        ASSERT_NE(app.m_pMainWnd, nullptr);
        result = CheckJoints("Tabrovane");
        app.CloseAllDocuments(FALSE);
        app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        app.ExitInstance();
    }
    EXPECT_TRUE(result.problems.empty()) << JointList(result.problems);
    EXPECT_TRUE(result.open.empty()) << "joints the data manager leaves at their defaults:" << JointList(result.open);
    EXPECT_TRUE(result.unknown.empty()) << "allowed joints no joint of the data manager has:" << JointList(result.unknown);
    for (const std::string& s : result.stale)
        std::cout << "note: allowed joint " << s << " is filled in now; its line can go\n";
}

}  // namespace
