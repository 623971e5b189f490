/*
 * Checks the server log from the layout of a single line up to two processes writing to the same
 * files. Most tests build a CServerLogFile on a temporary folder with a fixed clock, so banners
 * and lines can be compared character by character. Lines reach a file through WriteServerLogLine,
 * which writes to the installed log; closing the log adds the Finish banner, so some tests read
 * the file inside the log's scope and others after it. A file in use ends in "_ing.log" and loses
 * that part once it is full and the next index takes over.
 */
#include "serverlog.h"

#include "nettest_support.h"
#include "programfolders.h"

#include "../support/scoped_restore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Whatever logs outside a test's own log lands in a folder of the test run, not the user's.
class DataRootEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SetDataRoot(CString::FromUtf8(m_root.path())); }
    void TearDown() override { SetDataRoot(CString()); }
    TempFolder m_root;
};
// Runs during static initialisation, before the tests start. GoogleTest owns and deletes the
// object; the pointer is kept so that a test which changes the data root can put this one back.
DataRootEnvironment* const g_pDataRoot =
    static_cast<DataRootEnvironment*>(::testing::AddGlobalTestEnvironment(new DataRootEnvironment));

// The byte order mark in UTF-8, as ReadLogFile returns it. In the file itself the mark is the two
// bytes FF FE of UTF-16.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kStart =
    "\r\n\r\n-------------------------Start(Zel_Server_Log) At 12/17/26 07:00:00---------------------\r\n\r\n";
const std::string kFinish =
    "\r\n\r\n-------------------------Finish(Zel_Server_Log) At 12/17/26 07:00:00---------------------\r\n\r\n";

// Same layout as kStart and kFinish, for the banners whose name changes with the file index.
std::string Banner(const std::string& what, const std::string& name)
{
    return "\r\n\r\n-------------------------" + what + "(" + name + ") At 12/17/26 07:00:00---------------------\r\n\r\n";
}

// The search resumes one character after the last hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

TEST(ServerLog, StartsWithMarkAndBannerAndAppendsOnTheNextStart)
{
    TempFolder folder;
    const CString where = CString::FromUtf8(folder.path());
    const std::string file = folder / "Zel_Server_Log_0_ing.log";
    {
        // The block decides when the log closes. Inside it the file holds the mark and the Start
        // banner; the Finish banner is there once the destructor has run.
        CServerLogFile log(where, CServerLogFile::kDefaultRotateSize, FixedClock);
        ASSERT_TRUE(log.IsOpen());
        EXPECT_EQ(log.GetFilePath().ToUtf8(), file);
        EXPECT_EQ(ReadLogFile(file), kBom + kStart);
        // The count is in bytes on disk, mark included, not in characters.
        EXPECT_EQ(log.GetByteCount(), fs::file_size(file));
    }
    EXPECT_EQ(ReadLogFile(file), kBom + kStart + kFinish);
    {
        // An "_ing" file left by an earlier run does not use up its index: the new log opens index
        // 0 again and appends, without writing a second mark.
        CServerLogFile log(where, CServerLogFile::kDefaultRotateSize, FixedClock);
        EXPECT_EQ(log.GetIndex(), 0);
    }
    EXPECT_EQ(ReadLogFile(file), kBom + kStart + kFinish + kStart + kFinish);
    // The raw bytes begin FF FE, once.
    const std::string raw = ReadText(file);
    EXPECT_EQ(raw.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(raw.find("\xFF\xFE", 2), std::string::npos);
}

TEST(ServerLog, StartPicksTheFirstFreeIndex)
{
    // A gap is filled before a higher number is used: with 0, 1 and 3 finished the log takes 2.
    // With 0 to 9 all taken it goes back to 0.
    struct Case {
        std::set<int> finished;
        int nIndex;
    } const cases[] = {
        {{}, 0},
        {{0}, 1},
        {{0, 1, 3}, 2},
        {{1, 2}, 0},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        for (int n : c.finished)
            WriteText(folder / ("Zel_Server_Log_" + std::to_string(n) + ".log"), "old");
        CServerLogFile log(CString::FromUtf8(folder.path()), CServerLogFile::kDefaultRotateSize, FixedClock);
        EXPECT_EQ(log.GetIndex(), c.nIndex);
        EXPECT_TRUE(fs::exists(folder / ("Zel_Server_Log_" + std::to_string(c.nIndex) + "_ing.log")));
        // With all ten taken, finished file 0 is deleted; the others stay.
        for (int n : c.finished)
            EXPECT_EQ(fs::exists(folder / ("Zel_Server_Log_" + std::to_string(n) + ".log")), n != c.nIndex) << n;
    }
}

TEST(ServerLog, DefaultFolderIsPellarionLogOfTheCommonDataFolder)
{
    TempFolder root;
    // Replaces the root of the whole test run, so it must be put back at the end or later logs
    // would go to a folder that no longer exists for them.
    SetDataRoot(CString::FromUtf8(root.path()));
    {
        CServerLogFile log;
        EXPECT_EQ(log.GetFilePath().ToUtf8(), root / "Corvane Software/Pellarion/Log/Zel_Server_Log_0_ing.log");
        EXPECT_TRUE(log.IsOpen());
    }
    SetDataRoot(CString::FromUtf8(g_pDataRoot->m_root.path()));
}

TEST(ServerLog, LineLayout)
{
    // The prefix up to ": " is 40 characters long. "MSG: OnAccept! " adds 15, so 92 - 55 = 37
    // spaces follow before the tail. In the cut case the tail "--a.cpp(77)" with its line end
    // takes 13, which leaves 1024 - 40 - 13 = 971 characters of the message.
    struct Case {
        const char* name;
        CString message;
        const char* source;
        std::string expected;
    } const cases[] = {
        {"line feed made a space, padded to 92", CString(u"MSG: OnAccept!\n"), "/src/net/tcpserver.cpp",
         "[net_tests][12][34][12/17/26 07:00:00]: MSG: OnAccept! " + std::string(92 - 55, ' ') + "--tcpserver.cpp(77)\r\n"},
        {"backslash path", CString(u"x"), "C:\\ShareClass\\Socket\\TCPSocket.cpp",
         "[net_tests][12][34][12/17/26 07:00:00]: x" + std::string(92 - 41, ' ') + "--TCPSocket.cpp(77)\r\n"},
        {"already 92 long", CString(u'm', 52), "a.cpp",
         "[net_tests][12][34][12/17/26 07:00:00]: " + std::string(52, 'm') + "--a.cpp(77)\r\n"},
        {"longer than 92", CString(u'm', 60), "a.cpp",
         "[net_tests][12][34][12/17/26 07:00:00]: " + std::string(60, 'm') + "--a.cpp(77)\r\n"},
        {"cut to 1024 with its tail", CString(u'm', 2000), "a.cpp",
         "[net_tests][12][34][12/17/26 07:00:00]: " + std::string(1024 - 40 - 13, 'm') + "--a.cpp(77)\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Process and thread numbers are arguments, so the expected text does not depend on the
        // run.
        const CString line = BuildServerLogLine(CString(u"net_tests"), 12, 34, FixedClock(), c.message, c.source, 77);
        EXPECT_EQ(line.ToUtf8(), c.expected);
        // The limit includes the closing carriage return and line feed.
        EXPECT_LE(line.GetLength(), 1024);
    }
}

TEST(ServerLog, TraceLineReachesTheFileWithItsTailAtCharacter93)
{
    ScopedTestLog log;
    WriteServerLogLine("/somewhere/tcpserver.cpp", 88, u"MSG: OnAccept!\n");
    WriteServerLogLine("x.cpp", 5, u"Port [-%d-] %s", 5267, CString(u"\u4e2d"));
    // Read while the log is still open, so no Finish banner follows; with the mark and the Start
    // banner cut off, exactly the two written lines remain.
    const std::vector<std::string> lines = SplitLines(log.Text().substr(kBom.size() + kStart.size()));
    ASSERT_EQ(lines.size(), 2u);
    const std::string prefix = "[net_tests][" + std::to_string(::getpid()) + "][";
    EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix);
    // Converted to UTF-16 so that positions are counted in the file's own units and not in UTF-8
    // bytes.
    const std::u16string first = CString::FromUtf8(lines[0]).str();
    ASSERT_EQ(first.size(), 92u + std::string("--tcpserver.cpp(88)").size());
    EXPECT_EQ(CString(first.substr(92)).ToUtf8(), "--tcpserver.cpp(88)");
    EXPECT_NE(lines[0].find("]: MSG: OnAccept! "), std::string::npos);
    EXPECT_NE(lines[1].find("]: Port [-5267-] \u4e2d "), std::string::npos);
}

// Lines carry a writer tag and a number; every line must be whole.
void ExpectWholeLines(const std::string& text, const std::regex& pattern, std::size_t nExpected)
{
    std::size_t n = 0;
    for (const std::string& line : SplitLines(text)) {
        // Banners, the blank lines around them and a lone mark are not log lines and are left out
        // of the count.
        if (line.empty() || line.find("-------------------------") != std::string::npos || line == kBom)
            continue;
        // regex_match has to cover the entire line, so two lines run together or one cut short
        // fail here; the count at the end finds lines that were lost.
        EXPECT_TRUE(std::regex_match(line, pattern)) << line;
        ++n;
    }
    EXPECT_EQ(n, nExpected);
}

TEST(ServerLog, EightThreadsNeverInterleaveALine)
{
    ScopedTestLog log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            // Texts of 20 to 99 letters give lines of changing length, some padded and some past
            // the tail column, which is why the pattern allows zero spaces before the tail.
            for (int i = 0; i < 1000; ++i)
                WriteServerLogLine(__FILE__, __LINE__, u"T%d line %d %s", t, i, CString(u'z', 20 + (i % 80)));
        });
    for (std::thread& t : threads)
        t.join();
    const std::string text = log.Text();
    ExpectWholeLines(text.substr(kBom.size()),
                     std::regex(R"(\[net_tests\]\[\d+\]\[\d+\]\[12/17/26 07:00:00\]: T[0-7] line \d+ z+ *--serverlog_test\.cpp\(\d+\))"),
                     8000);
}

TEST(ServerLog, FullFilesRotateWithBannersAndWrapAround)
{
    TempFolder folder;
    const CString where = CString::FromUtf8(folder.path());
    {
        CServerLogFile log(where, 4096, FixedClock);
        // Makes this log the target of WriteServerLogLine and puts the former one back. Declared
        // after log, so that happens before log is destroyed.
        ScopedRestore<CServerLogFile*> installed(&InstallServerLog, &log);
        // About 18 lines fill a file: 200 lines go round all ten and into index 0 again.
        for (int i = 0; i < 200; ++i)
            WriteServerLogLine("r.cpp", i, u"line %d", i);
        EXPECT_EQ(log.GetIndex(), 0);
    }
    // File n opens by naming its predecessor and ends by naming its successor: file 1 continues 0
    // and switches to 2, file 9 switches back to 0. Index 0 is in use again and is checked
    // separately below.
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const std::string text = ReadLogFile(folder / ("Zel_Server_Log_" + std::to_string(n) + ".log"));
        const std::string next = "Zel_Server_Log_" + std::to_string(n == 9 ? 0 : n + 1) + ".log";
        const std::string closed = "Zel_Server_Log_" + std::to_string(n - 1) + ".log>";
        EXPECT_EQ(text.substr(0, kBom.size() + Banner("Continue Log File", closed).size()),
                  kBom + Banner("Continue Log File", closed));
        const std::string switchBanner = Banner("Switch Log File To", next);
        ASSERT_GE(text.size(), switchBanner.size());
        EXPECT_EQ(text.substr(text.size() - switchBanner.size()), switchBanner);
        EXPECT_EQ(Count(text, "Switch Log File To"), 1u);
    }
    // Index 0 was rotated away once and then came back: its finished file was deleted first.
    EXPECT_FALSE(fs::exists(folder / "Zel_Server_Log_0.log"));
    const std::string current = ReadLogFile(folder / "Zel_Server_Log_0_ing.log");
    EXPECT_EQ(current.substr(0, kBom.size() + Banner("Continue Log File", "Zel_Server_Log_9.log>").size()),
              kBom + Banner("Continue Log File", "Zel_Server_Log_9.log>"));
    EXPECT_NE(current.find("line 199 "), std::string::npos);
    EXPECT_EQ(current.substr(current.size() - kFinish.size()), kFinish);
    // A full file ends at most one line past the size.
    for (int n = 1; n <= 9; ++n)
        EXPECT_LT(fs::file_size(folder / ("Zel_Server_Log_" + std::to_string(n) + ".log")), 4096u + 2 * 1024u + 400u);
}

TEST(ServerLog, TwoProcessesShareTheFilesWithoutInterleavingOrDoubleRotation)
{
    TempFolder folder;
    const CString where = CString::FromUtf8(folder.path());
    constexpr int kLines = 1500;
    // Large enough that the files do not go round: 3000 lines of roughly 300 bytes make about 900
    // KB, some seven files of 128 KB. With ten or more, finished files would be deleted and the
    // line counts below could not hold.
    constexpr ULONGLONG kRotate = 128 * 1024;
    // Each process builds its own log object on the shared folder after the fork, so they meet
    // only through the files.
    auto writeLines = [&](const char16_t* pszTag) {
        CServerLogFile log(where, kRotate, FixedClock);
        ScopedRestore<CServerLogFile*> installed(&InstallServerLog, &log);
        for (int i = 0; i < kLines; ++i)
            WriteServerLogLine("two.cpp", 1, u"%s %d %s", pszTag, i, CString(u'q', 10 + (i % 150)));
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips destructors and exit handlers, so the child neither destroys the parent's
    // temporary folder nor goes on to run the remaining tests.
    if (child == 0) {
        writeLines(u"C");
        ::_exit(0);
    }
    writeLines(u"P");
    int status = 0;
    // The child must have ended before the files are read, otherwise lines and its Finish banner
    // could still be missing.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::string all;
    std::size_t nSwitch = 0;
    std::size_t nContinue = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(folder.path())) {
        if (e.path().extension() != ".log")
            continue;
        const std::string text = ReadLogFile(e.path().string());
        EXPECT_EQ(text.substr(0, kBom.size()), kBom) << e.path();
        EXPECT_EQ(text.find(kBom, kBom.size()), std::string::npos) << e.path();
        // A finished file was rotated once: one Switch banner, at its end.
        if (e.path().string().find("_ing") == std::string::npos) {
            EXPECT_EQ(Count(text, "Switch Log File To"), 1u) << e.path();
        }
        nSwitch += Count(text, "Switch Log File To");
        nContinue += Count(text, "Continue Log File");
        all += text.substr(kBom.size());
    }
    EXPECT_GE(nSwitch, 2u);
    // A rotation writes one Switch banner into the old file and one Continue banner into the new
    // one. If both processes rotated for the same full file, a file would hold two Switch banners
    // or the sums would differ.
    EXPECT_EQ(nSwitch, nContinue);
    ExpectWholeLines(all, std::regex(R"(\[net_tests\]\[\d+\]\[\d+\]\[12/17/26 07:00:00\]: [PC] \d+ q+ *--two\.cpp\(1\))"),
                     2 * kLines);
    // Counted by writer as well, so lines lost by one process cannot be made up for by extra ones
    // of the other.
    EXPECT_EQ(Count(all, "]: P "), static_cast<std::size_t>(kLines));
    EXPECT_EQ(Count(all, "]: C "), static_cast<std::size_t>(kLines));
}

}  // namespace
