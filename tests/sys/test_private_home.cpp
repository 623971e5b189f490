// The folder of its own that every test program keeps its settings and temporary files in.
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A test program started on a temporary folder removes the folders that test programs which died
// left there (a crash or a kill runs no clean-up), keeps those of programs still running and
// anything else, and removes its own when it ends.
TEST(PrivateHome, AProgramRemovesOnlyTheFoldersOfProgramsThatDied)
{
    TempFolder base;
    ASSERT_FALSE(base.path().empty());
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string alive = std::to_string(::getpid());
    for (const std::string& name : {"qv-test-home-" + std::to_string(dead) + "-aB3dE9", "qv-test-home-" + alive + "-keep01",
                                   std::string("qv-test-home-x1Y2z3"), std::string("other-" + std::to_string(dead) + "-1")}) {
        fs::create_directories(base / name + "/XDG_DATA_HOME");
        WriteText(base / name + "/XDG_DATA_HOME/settings", "x");
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command =
        "env -u QV_TEST_HOME TMPDIR='" + base.path() + "' '" + self + "' --gtest_filter=-* >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Names(base.path()),
              (std::vector<std::string>{"other-" + std::to_string(dead) + "-1", "qv-test-home-" + alive + "-keep01",
                                        "qv-test-home-x1Y2z3"}));
}
