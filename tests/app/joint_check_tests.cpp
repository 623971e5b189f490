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

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// Every hook set a layer keeps for the program to fill (a function answering its hooks by
// reference) registers its joints, so that the check below sees whether the program fills it.
TEST(JointRegistry, EveryHookSetOfTheSourcesHasItsJoints)
{
    const std::regex accessor(R"(^([A-Za-z_]\w*Hooks)& [A-Za-z_]\w*\(\))");
    std::vector<std::string> sets, unregistered;
    const std::filesystem::path root(QV_SOURCE_DIR);
    // Folders that hold no sources of the programs (scratch: a developer's own, never committed).
    for (const auto& folder : std::filesystem::directory_iterator(root)) {
        const std::string name = folder.path().filename().string();
        if (!folder.is_directory() || name.starts_with('.') ||
            (name == "tests" || name == "bench" || name == "fuzz" || name == "build" || name == "examples" || name == "scratch"))
            continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder.path())) {
            if (e.path().extension() != ".cpp")
                continue;
            std::ifstream in(e.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (line.find("Hooks& ") != std::string::npos && std::regex_search(line, m, accessor))
                    sets.push_back(m[1].str() + " (" + std::filesystem::relative(e.path(), root).string() + ")");
        }
    }
    // The scan finds the hook sets of the lower layers and of the program alike.
    EXPECT_NE(std::find_if(sets.begin(), sets.end(), [](const std::string& s) { return s.starts_with("FOShapeUIHooks "); }),
              sets.end());
    EXPECT_NE(std::find_if(sets.begin(), sets.end(), [](const std::string& s) { return s.starts_with("CMainFrameHooks "); }),
              sets.end());
    for (const std::string& set : sets) {
        const std::string prefix = set.substr(0, set.find(' ')) + "::";
        const auto& joints = AfxGetJoints();
        if (std::none_of(joints.begin(), joints.end(), [&](const AFX_JOINT_ENTRY& j) { return j.strName.starts_with(prefix); }))
            unregistered.push_back(set);
    }
    EXPECT_TRUE(unregistered.empty()) << "hook sets without joints:" << JointList(unregistered);
}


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
    EXPECT_TRUE(result.unknown.empty()) << "allowed joints no joint of the processor has:" << JointList(result.unknown);
    for (const std::string& s : result.stale)
        std::cout << "note: allowed joint " << s << " is filled in now; its line can go\n";
}

}  // namespace
