// Name patterns, and folder watches driven by real cp, mv and rm: the notices, their paths,
// replaced watches, and no arrival lost when thousands of files come at once.
#include "directorywatcher.h"

#include "../support/event_pump.h"
#include "../support/tempfolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

std::string DwtU8(const CString& s) { return s.ToUtf8(); }
CString DwtW(const std::string& s) { return CString::FromUtf8(s); }

QCoreApplication& DwtApp()
{
    // QCoreApplication keeps references to argc and argv, so they are static and live as long as
    // the application object, which is never deleted.
    static int argc = 1;
    static char name[] = "sys_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

// Runs the event loop until the condition holds or the time is up.
template <class Pred>
bool DwtPump(Pred done, int nMilliseconds = 5000)
{
    DwtApp();
    return qv_test::PumpEventsUntil(done, nMilliseconds);
}

// Returns once the command has ended, so its file changes are done by then. A failed ASSERT here
// leaves only this helper; the calling test is marked failed but runs on.
void DwtSh(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Writes each notice as one line in the order it comes, so a test can compare the whole sequence.
// The set holds the added paths once each, for waiting on a number of different files.
struct DwtRecorder : CDirectoryChangeHandler {
    std::vector<std::string> lines;
    std::set<std::string> added;
    void On_ItemAdded(const CString& p) override
    {
        lines.push_back("added " + DwtU8(p));
        added.insert(DwtU8(p));
    }
    void On_ItemRemoved(const CString& p) override { lines.push_back("removed " + DwtU8(p)); }
    void On_ItemRenamed(const CString& o, const CString& n) override
    {
        lines.push_back("renamed " + DwtU8(o) + " " + DwtU8(n));
    }
    void On_ItemModified(const CString& p) override { lines.push_back("modified " + DwtU8(p)); }
    void On_WatchBegan(DWORD e, const CString& f) override { lines.push_back("began " + std::to_string(e) + " " + DwtU8(f)); }
    void On_WatchStopped(const CString& f) override { lines.push_back("stopped " + DwtU8(f)); }
    // The error code is dropped, so a test can look for the line by the folder alone.
    void On_ReadError(DWORD, const CString& f) override { lines.push_back("error " + DwtU8(f)); }
};

// The pattern must cover the whole name, so "*.txt" refuses "a.txt.bak". Letter case counts, "?"
// takes exactly one character, "*" may take none, and an empty pattern matches only an empty name.
TEST(WildcardMatchTest, Table)
{
    struct Case {
        const char* name;
        const char* pattern;
        int result;
    } const cases[] = {
        {"a.txt", "*.txt", 1}, {"a.TXT", "*.txt", 0}, {"abc", "a?c", 1},   {"ac", "a?c", 0},
        {"", "*", 1},          {"aXbYbZc", "a*b*c", 1}, {"aXbYbZ", "a*b*c", 0}, {"abc", "abc", 1},
        {"abcd", "abc", 0},    {"x", "", 0},          {"", "", 1},         {"a.txt.bak", "*.txt", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(DwtW(c.name), DwtW(c.pattern)), c.result) << c.name << " ~ " << c.pattern;
}

TEST(WildcardMatchTest, FilterListsSplitAtSemicolons)
{
    // The empty pieces after "skip*" must not exclude anything: x.txt still passes.
    const DirectoryChangeFilter both(u"*.txt;*.csv", u"skip*;;");
    EXPECT_TRUE(both.IncludesName(u"x.csv"));
    EXPECT_TRUE(both.IncludesName(u"x.txt"));
    EXPECT_FALSE(both.IncludesName(u"x.pdf"));
    EXPECT_TRUE(both.ExcludesName(u"skip.txt"));
    EXPECT_FALSE(both.ExcludesName(u"x.txt"));
    const DirectoryChangeFilter none;
    EXPECT_TRUE(none.IncludesName(u"anything"));
    EXPECT_FALSE(none.ExcludesName(u"anything"));
}

TEST(DirectoryWatcherTest, RefusesBadArguments)
{
    TempFolder dir;
    WriteText(dir / "file", "x");
    CDirectoryWatcher watcher;
    auto* h = new DwtRecorder;
    EXPECT_EQ(watcher.AddWatch(CString(), 1, h), kWatchErrorInvalidParameter);
    EXPECT_EQ(watcher.AddWatch(DwtW(dir.path()), 0, h), kWatchErrorInvalidParameter);
    EXPECT_EQ(watcher.AddWatch(DwtW(dir.path()), 1, nullptr), kWatchErrorInvalidParameter);
    EXPECT_EQ(watcher.AddWatch(DwtW(dir / "file"), 1, h), kWatchErrorBadPath);
    EXPECT_EQ(watcher.AddWatch(DwtW(dir / "none"), 1, h), kWatchErrorBadPath);
    // The refused calls above must leave no watch behind on the folder, although two of them named
    // it correctly.
    EXPECT_FALSE(watcher.IsWatching(DwtW(dir.path())));
    h->Release();
}

TEST(DirectoryWatcherTest, ShellCommandsGiveTheirNotices)
{
    TempFolder dir;
    const std::string hot = dir / "hot";
    const std::string side = dir / "side";
    std::filesystem::create_directories(hot);
    std::filesystem::create_directories(side);
    WriteText(dir / "src.txt", "data");
    WriteText(side + "/moved.txt", "data");
    // This file is in the folder before the watch starts, so it gets no added notice and shows up
    // only when it is moved out.
    WriteText(hot + "/old.txt", "there before");

    CDirectoryWatcher watcher;
    auto* h = new DwtRecorder;
    ASSERT_EQ(watcher.AddWatch(DwtW(hot + "/"), FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE, h), 0u);
    // Waits for the began notice before running any command, so that it is the first line and
    // lines[0] exists.
    ASSERT_TRUE(DwtPump([&] { return !h->lines.empty(); }));
    EXPECT_EQ(h->lines[0], "began 0 " + hot + "/");

    // The / binds tighter than the +, so the path in the folder is built first and then joined
    // into the command.
    DwtSh("cp '" + dir / "src.txt" + "' '" + hot + "/a.txt'");
    DwtSh("mv '" + side + "/moved.txt' '" + hot + "/'");
    DwtSh("mv '" + hot + "/a.txt' '" + hot + "/b.txt'");
    DwtSh("rm '" + hot + "/b.txt'");
    DwtSh("mv '" + hot + "/old.txt' '" + side + "/'");
    // A move is told by which ends lie in the watched folder: both give renamed, only the target
    // gives added, only the source gives removed. The copy gives added and then a single modified.
    const std::vector<std::string> expected = {
        "began 0 " + hot + "/",
        "added " + hot + "/a.txt",  // one separator after a folder that ends with one
        "modified " + hot + "/a.txt",
        "added " + hot + "/moved.txt",
        "renamed " + hot + "/a.txt " + hot + "/b.txt",
        "removed " + hot + "/b.txt",
        "removed " + hot + "/old.txt",
    };
    EXPECT_TRUE(DwtPump([&] { return h->lines.size() >= expected.size(); }));
    EXPECT_EQ(h->lines, expected);

    EXPECT_TRUE(watcher.RemoveWatch(DwtW(hot + "/")));
    // No events are run in between, so the stopped notice must have been delivered when
    // RemoveWatch returns.
    EXPECT_EQ(h->lines.back(), "stopped " + hot + "/");
    EXPECT_FALSE(watcher.IsWatching(DwtW(hot + "/")));
    h->Release();
}

TEST(DirectoryWatcherTest, PatternsAndOtherCaseReplaceTheWatch)
{
    TempFolder dir;
    const std::string lower = dir / "hot";
    const std::string upper = dir / "HOT";
    std::filesystem::create_directories(lower);
    // Needs a file system where letter case counts, so that these are two separate folders, while
    // the watcher takes their paths as the same watch.
    std::filesystem::create_directories(upper);
    CDirectoryWatcher watcher;
    auto* first = new DwtRecorder;
    auto* second = new DwtRecorder;
    ASSERT_EQ(watcher.AddWatch(DwtW(lower), 1, first), 0u);
    ASSERT_EQ(watcher.AddWatch(DwtW(upper), 1, second, FALSE, u"*.csv", u"no*"), 0u);
    EXPECT_TRUE(watcher.IsWatching(DwtW(lower)));  // letter case does not count
    EXPECT_EQ(first->lines.back(), "stopped " + lower);

    // Nobody may hear of this file: the watch on this folder was replaced by the one above, and
    // the first handler's set must stay empty.
    WriteText(lower + "/x.csv", "1");
    // Only x.csv and y.csv get through. x.txt fails the include pattern, and no.csv matches it but
    // is excluded by "no*".
    for (const char* name : {"x.csv", "x.txt", "no.csv", "y.csv"})
        WriteText(upper + "/" + name, "1");
    EXPECT_TRUE(DwtPump([&] { return second->added.size() >= 2; }));
    // The condition never holds, so this runs events for the full time and gives an unwanted
    // notice the chance to arrive before the check.
    DwtPump([] { return false; }, 200);
    EXPECT_EQ(second->added, (std::set<std::string>{upper + "/x.csv", upper + "/y.csv"}));
    EXPECT_EQ(first->added.size(), 0u);
    first->Release();
    second->Release();
}

TEST(DirectoryWatcherTest, ThousandsOfFilesAtOnceLoseNoArrival)
{
    TempFolder dir;
    const std::string hot = dir / "hot";
    std::filesystem::create_directories(hot);
    CDirectoryWatcher watcher;
    auto* h = new DwtRecorder;
    ASSERT_EQ(watcher.AddWatch(DwtW(hot), 1, h), 0u);
    // The receiving thread is busy while the files come, so the kernel queue may overflow.
    DwtSh("cd '" + hot + "' && seq 1 10000 | sed 's/$/.dat/' | xargs touch");
    EXPECT_TRUE(DwtPump([&] { return h->added.size() >= 10000; }, 30000));
    DwtPump([] { return false; }, 300);
    EXPECT_EQ(h->added.size(), 10000u);
    // A set hides a repeated path, so the added lines are counted as well.
    size_t nAdded = 0;
    for (const std::string& line : h->lines)
        nAdded += line.starts_with("added ");
    EXPECT_EQ(nAdded, 10000u);  // none twice
    h->Release();
}

TEST(DirectoryWatcherTest, ReadingAgainDeliversNothingTwice)
{
    TempFolder dir;
    const std::string hot = dir / "hot";
    std::filesystem::create_directories(hot);
    WriteText(hot + "/before.txt", "1");
    CDirectoryWatcher watcher;
    auto* h = new DwtRecorder;
    ASSERT_EQ(watcher.AddWatch(DwtW(hot), 1, h), 0u);
    for (int i = 0; i < 50; ++i)
        WriteText(hot + "/f" + std::to_string(i), "1");
    DwtSh("rm '" + hot + "/f7'");
    // f7 is already deleted when events first run here, yet its arrival counts towards the 50.
    ASSERT_TRUE(DwtPump([&] { return h->added.size() >= 50; }));
    DwtPump([] { return false; }, 200);
    const size_t nLines = h->lines.size();
    // The folder now holds 49 of the new files and before.txt. Reading it again must neither
    // announce these nor report f7 as removed once more.
    watcher.RescanAll();
    DwtPump([] { return false; }, 500);
    EXPECT_EQ(h->lines.size(), nLines);
    EXPECT_EQ(h->added.count(hot + "/before.txt"), 0u);  // there before the watch
    h->Release();
}

TEST(DirectoryWatcherTest, DeletedFolderEndsItsWatch)
{
    TempFolder dir;
    const std::string hot = dir / "hot";
    std::filesystem::create_directories(hot);
    CDirectoryWatcher watcher;
    auto* h = new DwtRecorder;
    ASSERT_EQ(watcher.AddWatch(DwtW(hot), 1, h), 0u);
    DwtSh("rm -r '" + hot + "'");
    EXPECT_TRUE(DwtPump([&] { return !watcher.IsWatching(DwtW(hot)); }));
    // Searches all lines, as the error need not be the last notice when the watch ends.
    EXPECT_NE(std::find(h->lines.begin(), h->lines.end(), "error " + hot), h->lines.end());
    h->Release();
}

}  // namespace
