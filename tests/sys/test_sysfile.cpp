#include "profilestore.h"
#include "programfolders.h"
#include "sysfile.h"
#include "../support/no_file_growth.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <filesystem>
#include <csignal>
#include <algorithm>
#include <set>
#include <vector>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The system's flush, as a disk that writes late answers it: a test may watch what is flushed
// and have the flush of a file fail.
namespace {
struct FlushWatch {
    std::vector<std::string> flushed;  // the paths, in order
    int nFileError = 0;                // the answer for a file's flush, 0: it succeeds
    int nFolderError = 0;              // the same for a folder's
};
FlushWatch* g_pFlushWatch = nullptr;

class WatchedFlushes {
public:
    explicit WatchedFlushes(FlushWatch& watch) { g_pFlushWatch = &watch; }
    ~WatchedFlushes() { g_pFlushWatch = nullptr; }
    WatchedFlushes(const WatchedFlushes&) = delete;
    WatchedFlushes& operator=(const WatchedFlushes&) = delete;
};
}  // namespace

extern "C" int fsync(int fd)
{
    if (g_pFlushWatch) {
        char path[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
        g_pFlushWatch->flushed.emplace_back(path, n > 0 ? std::size_t(n) : 0);
        struct stat st {};
        const int nError = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? g_pFlushWatch->nFolderError
                                                                        : g_pFlushWatch->nFileError;
        if (nError) {
            errno = nError;
            return -1;
        }
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

CString FromU8(const std::string& s)
{
    return CString::FromUtf8(s);
}

TEST(ReplacingWrite, KeepsTheModeAndReplacesWhatALinkPointsTo)
{
    TempFolder folder;
    const std::string target = folder / "a.xml";
    WriteText(target, "old");
    ::chmod(target.c_str(), 0640);
    fs::create_symlink(target, folder / "link.xml");

    ASSERT_TRUE(WriteFileReplacing(FromU8(folder / "link.xml"), "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.xml"));
    EXPECT_EQ(ReadText(target), "new");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    fs::create_directory(folder / "dir");
    EXPECT_FALSE(WriteFileReplacing(FromU8(folder / "dir"), "x"));
    EXPECT_FALSE(WriteFileReplacing(FromU8(folder / "missing/a.xml"), "x"));
    EXPECT_FALSE(WriteFileReplacing(CString(), "x"));
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        (void)entry;
        ++count;
    }
    EXPECT_EQ(count, 3u);  // a.xml, link.xml, dir: no temporary left
}

// Output made piece by piece is the pieces in order, however they fall around the write buffer;
// a write given up, or one whose maker throws, keeps the old file and leaves nothing beside it.
TEST(ReplacingWrite, PiecesArriveInOrderAndAGivenUpWriteKeepsTheOldFile)
{
    TempFolder folder;
    const std::string target = folder / "out.txt";
    std::string expected;
    const BOOL bWritten = WriteFileReplacing(
        FromU8(target),
        [&expected](const FileAppend& append) {
            for (int i = 0; i < 5000; ++i) {
                // Small pieces, and now and then one larger than the buffer.
                const std::string piece = i % 1000 == 999 ? std::string(100000, char('a' + i % 26))
                                                          : std::to_string(i) + ",";
                expected += piece;
                if (!append(piece.data(), piece.size()))
                    return false;
            }
            return true;
        },
        nullptr);
    ASSERT_TRUE(bWritten);
    EXPECT_TRUE(ReadText(target) == expected);

    CString strReason = u"the maker's reason";
    EXPECT_FALSE(WriteFileReplacing(
        FromU8(target), [](const FileAppend& append) { return append("partial", 7) && false; }, &strReason));
    EXPECT_EQ(strReason, CString(u"the maker's reason"));
    EXPECT_THROW(WriteFileReplacing(
                     FromU8(target),
                     [](const FileAppend& append) -> bool {
                         append("partial", 7);
                         throw std::runtime_error("no more");
                     },
                     nullptr),
                 std::runtime_error);
    EXPECT_TRUE(ReadText(target) == expected);
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        (void)entry;
        ++count;
    }
    EXPECT_EQ(count, 1u);  // no temporary left

    // A new file gets the mode asked for, less the umask.
    const mode_t old = ::umask(022);
    ASSERT_TRUE(WriteFileReplacing(FromU8(folder / "private"), [](const FileAppend& a) { return a("x", 1); }, nullptr, 0600));
    ASSERT_TRUE(WriteFileReplacing(FromU8(folder / "shared"), [](const FileAppend& a) { return a("x", 1); }, nullptr));
    ::umask(old);
    struct stat st;
    ASSERT_EQ(::stat((folder / "private").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((folder / "shared").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The last step, the move over the target, fails when a folder took the target's name while
// the file was written: the write fails with the reason and leaves no temporary.
TEST(ReplacingWrite, AMoveThatFailsFailsTheWrite)
{
    TempFolder folder;
    const std::string target = folder / "out.txt";
    CString strReason;
    EXPECT_FALSE(WriteFileReplacing(
        FromU8(target),
        [&](const FileAppend& append) {
            fs::create_directories(fs::path(target) / "inside");
            return append("data", 4);
        },
        &strReason));
    EXPECT_EQ(strReason, CString::FromUtf8(std::strerror(EISDIR)));
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        (void)entry;
        ++count;
    }
    EXPECT_EQ(count, 1u);  // the folder, no temporary beside it
}

// A child process saving the target is killed in the middle of its write: the name of what it
// left beside the target (its pid is gone once it has been waited for).
std::string KillASaveMidway(const std::string& target)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        WriteFileReplacing(
            FromU8(target),
            [&](const FileAppend& append) {
                const std::string block(1 << 20, 'k');
                append(block.data(), block.size());
                (void)!::write(ready[1], "w", 1);
                for (;;)
                    ::pause();
                return true;
            },
            nullptr);
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    const bool bWriting = pid > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    const fs::path path(target);
    const std::string prefix = path.filename().string() + ".tmp-" + std::to_string(pid) + "-";
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        if (bWriting && entry.path().filename().string().rfind(prefix, 0) == 0)
            return entry.path().string();
    return {};
}

std::set<std::string> FileNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The append answers false from the piece whose write failed on (the buffer holds 64 KiB), and
// the write fails with the system's reason, keeping the old file and leaving nothing beside it.
TEST(ReplacingWrite, AWriteTheSystemRefusesIsAnsweredAtItsPieceAndFailsTheSave)
{
    struct Row {
        const char* what;
        std::size_t nPiece;
        int nFirstRefused;  // the call that first answers false
    } const rows[] = {
        {"a piece larger than the buffer", 100000, 1},
        {"pieces of the buffer's size", 65536, 1},
        {"small pieces", 1000, 66},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        const std::string target = folder / "out.txt";
        WriteText(target, "old");
        std::vector<bool> answers;
        CString strReason;
        BOOL bWritten = TRUE;
        {
            NoFileGrowth guard;
            bWritten = WriteFileReplacing(
                FromU8(target),
                [&](const FileAppend& append) {
                    const std::string piece(row.nPiece, 'p');
                    for (int i = 0; i < 100; ++i)
                        answers.push_back(append(piece.data(), piece.size()));
                    return true;
                },
                &strReason);
        }
        EXPECT_FALSE(bWritten);
        EXPECT_EQ(strReason, CString::FromUtf8(std::strerror(EFBIG)));
        std::vector<bool> expected(100, false);
        std::fill(expected.begin(), expected.begin() + (row.nFirstRefused - 1), true);
        EXPECT_EQ(answers, expected);
        EXPECT_EQ(ReadText(target), "old");
        EXPECT_EQ(FileNames(folder.path()), std::set<std::string>{"out.txt"});
    }
}

// The new file reaches the disk before it takes the target's name, then the folder's entry of it
// does; a flush of the file that fails (a full disk) fails the save and keeps the old file, one of
// the folder's does not.
TEST(ReplacingWrite, TheNewFileAndThenItsFolderAreFlushedAndAFailedFlushFailsTheSave)
{
    struct Row {
        const char* what;
        bool bRelative;    // the target named from the folder as the working folder
        int nFileError;
        int nFolderError;
        const char* reason;  // nullptr: written
    } const rows[] = {
        {"a target in a folder", false, 0, 0, nullptr},
        {"a target named in the working folder", true, 0, 0, nullptr},
        {"a full disk at the file's flush", false, ENOSPC, 0, "No space left on device"},
        {"the folder's flush refused", false, 0, EIO, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        const std::string sub = folder / "sub";
        fs::create_directory(sub);
        const std::string target = sub + "/out.txt";
        WriteText(target, "old");
        const fs::path cwd = fs::current_path();
        if (row.bRelative)
            fs::current_path(sub);
        FlushWatch watch;
        watch.nFileError = row.nFileError;
        watch.nFolderError = row.nFolderError;
        CString strReason;
        BOOL bWritten = FALSE;
        {
            WatchedFlushes guard(watch);
            bWritten = WriteFileReplacing(FromU8(row.bRelative ? std::string("out.txt") : target), "new", &strReason);
        }
        fs::current_path(cwd);
        const std::string canonical = fs::canonical(sub).string();
        ASSERT_FALSE(watch.flushed.empty());
        EXPECT_EQ(fs::path(watch.flushed[0]).parent_path().string(), canonical);
        EXPECT_EQ(fs::path(watch.flushed[0]).filename().string().rfind("out.txt.tmp-", 0), 0u) << watch.flushed[0];
        EXPECT_EQ(FileNames(sub), std::set<std::string>{"out.txt"});
        if (row.reason) {
            EXPECT_FALSE(bWritten);
            EXPECT_EQ(strReason, CString::FromUtf8(row.reason));
            EXPECT_EQ(ReadText(target), "old");
            EXPECT_EQ(watch.flushed.size(), 1u);
            continue;
        }
        EXPECT_TRUE(bWritten) << strReason.ToUtf8();
        EXPECT_EQ(ReadText(target), "new");
        ASSERT_EQ(watch.flushed.size(), 2u);
        EXPECT_EQ(watch.flushed[1], canonical);
    }
}

// What a killed save leaves goes at the next save of that file, or when the program opens it
// (RemoveAbandonedTemporaries); the new files of a live save, of another file beside it and
// names that only look alike stay.
TEST(ReplacingWrite, WhatAKilledSaveLeftGoesAtTheNextSaveOrOpen)
{
    struct Case {
        const char* name;
        bool bSave;  // else the open's removal
    };
    for (const Case& c : {Case{"the next save", true}, Case{"the open", false}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string target = folder / "label.kbt";
        WriteText(target, "old");
        const std::string left = KillASaveMidway(target);
        ASSERT_FALSE(left.empty());
        ASSERT_TRUE(fs::exists(left));
        EXPECT_EQ(fs::file_size(left), std::size_t(1) << 20);
        EXPECT_EQ(ReadText(target), "old");
        const std::string otherLeft = KillASaveMidway(folder / "other.kbt");
        const std::string live = target + ".tmp-" + std::to_string(::getpid()) + "-99";
        WriteText(live, "a save of this process");
        WriteText(target + ".tmp-notes", "look-alike");
        if (c.bSave) {
            ASSERT_TRUE(WriteFileReplacing(FromU8(target), "new"));
            EXPECT_EQ(ReadText(target), "new");
        } else {
            EXPECT_EQ(RemoveAbandonedTemporaries(FromU8(target)), 1);
            EXPECT_EQ(ReadText(target), "old");
        }
        EXPECT_EQ(FileNames(folder.path()),
                  (std::set<std::string>{"label.kbt", fs::path(live).filename().string(), "label.kbt.tmp-notes",
                                         fs::path(otherLeft).filename().string()}));
    }
}

// Only the new files of writes whose process is gone are removed: names of that exact form,
// regular files; every other name and kind stays.
TEST(ReplacingWrite, OnlyTheNewFilesOfAGoneProcessAreRemoved)
{
    const std::string gone = "99999999";  // above any process id
    const std::string live = std::to_string(::getpid());
    struct Row {
        std::string name;
        const char* kind;  // "file", "dir" or "link"
        bool bRemoved;
    } const rows[] = {
        {"label.kbt.tmp-" + gone + "-3", "file", true},
        {"label.kbt.tmp-" + gone + "-17", "file", true},
        {"label.kbt.tmp-" + live + "-3", "file", false},
        {"label.kbt.tmp-" + gone + "-", "file", false},
        {"label.kbt.tmp-" + gone, "file", false},
        {"label.kbt.tmp--" + gone + "-3", "file", false},
        {"label.kbt.tmp-0-3", "file", false},
        {"label.kbt.tmp-" + gone + "x-3", "file", false},
        {"label.kbt.tmp-" + gone + "-3x", "file", false},
        // Decimal numbers only: no digits of a larger base.
        {"label.kbt.tmp-" + gone + "-3a", "file", false},
        {"label.kbt.tmp-" + gone + "a-3", "file", false},
        {"label.kbt.tmp--3", "file", false},
        {"label.kbtx.tmp-" + gone + "-3", "file", false},
        {"other.kbt.tmp-" + gone + "-3", "file", false},
        {"label.kbt.tmp-" + gone + "-5", "dir", false},
        {"label.kbt.tmp-" + gone + "-6", "link", false},
    };
    TempFolder folder;
    WriteText(folder / "label.kbt", "old");
    WriteText(folder / "elsewhere", "kept");
    std::set<std::string> kept = {"label.kbt", "elsewhere"};
    for (const Row& row : rows) {
        const std::string kind = row.kind;
        if (kind == "dir")
            fs::create_directory(folder / row.name);
        else if (kind == "link")
            fs::create_symlink(folder / "elsewhere", folder / row.name);
        else
            WriteText(folder / row.name, "left");
        if (!row.bRemoved)
            kept.insert(row.name);
    }
    EXPECT_EQ(RemoveAbandonedTemporaries(FromU8(folder / "label.kbt")), 2);
    EXPECT_EQ(FileNames(folder.path()), kept);
    EXPECT_EQ(ReadText(folder / "elsewhere"), "kept");
    // A target in a folder that is not there: nothing to look at, nothing removed.
    EXPECT_EQ(RemoveAbandonedTemporaries(FromU8(folder / "missing/label.kbt")), 0);
}

// Every refused write answers the system's reason and leaves the folder as it was (an old file
// unchanged, nothing beside it); a link that points nowhere yet names the file that is made.
TEST(ReplacingWrite, EachRefusalSaysWhyAndALinkToNothingNamesTheNewFile)
{
    struct Row {
        const char* what;
        const char* setup;   // "dir", "fifo", "readonly", "readonly-link", "dangling", "dangling-abs", "dangling-nofolder", ""
        const char* path;    // under the folder; "" is an empty path
        bool bGiveUp;        // the maker gives the write up without a reason of its own
        const char* reason;  // nullptr: written
        const char* made;    // the file that holds the new bytes
    } const rows[] = {
        {"a folder", "dir", "t", false, "Is a directory", nullptr},
        {"a missing folder", "", "missing/t", false, "No such file or directory", nullptr},
        {"an empty path", "", "", false, "No such file or directory", nullptr},
        {"a pipe", "fifo", "t", false, "not a regular file", nullptr},
        {"a read-only file", "readonly", "t", false, "Permission denied", nullptr},
        {"a link to a read-only file", "readonly-link", "link", false, "Permission denied", nullptr},
        {"a link into a missing folder", "dangling-nofolder", "link", false, "No such file or directory", nullptr},
        {"a maker that gives up", "", "new", true, "the output could not be made", nullptr},
        {"a link to nothing yet", "dangling", "link", false, nullptr, "made"},
        {"an absolute link to nothing yet", "dangling-abs", "link", false, nullptr, "made"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        const std::string setup = row.setup;
        if (setup == "dir")
            fs::create_directory(folder / "t");
        else if (setup == "fifo")
            ASSERT_EQ(::mkfifo((folder / "t").c_str(), 0644), 0);
        else if (setup == "readonly" || setup == "readonly-link") {
            WriteText(folder / "t", "old");
            ::chmod((folder / "t").c_str(), 0444);
            if (setup == "readonly-link")
                fs::create_symlink("t", folder / "link");
        } else if (setup == "dangling")
            fs::create_symlink("made", folder / "link");
        else if (setup == "dangling-abs")
            fs::create_symlink(folder / "made", folder / "link");
        else if (setup == "dangling-nofolder")
            fs::create_symlink("none/made", folder / "link");
        const std::set<std::string> before = FileNames(folder.path());
        const CString path = *row.path ? FromU8(folder / row.path) : CString();
        CString strReason;
        const BOOL bWritten = WriteFileReplacing(
            path, [&row](const FileAppend& append) { return append("new", 3) && !row.bGiveUp; }, &strReason);
        if (!row.reason) {
            EXPECT_TRUE(bWritten) << strReason.ToUtf8();
            EXPECT_TRUE(fs::is_symlink(folder / row.path));
            EXPECT_EQ(ReadText(folder / row.made), "new");
            std::set<std::string> after = before;
            after.insert(row.made);
            EXPECT_EQ(FileNames(folder.path()), after);
            continue;
        }
        EXPECT_FALSE(bWritten);
        EXPECT_EQ(strReason, CString::FromUtf8(row.reason));
        EXPECT_EQ(FileNames(folder.path()), before);
        if (setup == "readonly" || setup == "readonly-link")
            EXPECT_EQ(ReadText(folder / "t"), "old");
    }
}

TEST(ReplacingWrite, ReadingIsBoundedBySize)
{
    TempFolder folder;
    WriteText(folder / "f", std::string(100, 'x'));
    std::string data;
    EXPECT_TRUE(ReadWholeFile(FromU8(folder / "f"), data));
    EXPECT_EQ(data.size(), 100u);
    EXPECT_FALSE(ReadWholeFile(FromU8(folder / "f"), data, 99));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(ReadWholeFile(FromU8(folder.path()), data));
}

// The default roots come from the XDG variables.
TEST(DefaultRoots, FollowTheXdgFolders)
{
    TempFolder folder;
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    SetDataRoot(CString());
    SetSettingsRoot(CString());

    EXPECT_EQ(GetProgramDataFolder(), FromU8(folder / "data/Corvane Software/Pellarion/"));
    EXPECT_TRUE(fs::is_directory(folder / "data/Corvane Software/Pellarion"));

    SetProfileRegistryKey(u"Corvane Software");
    SetProfileAppName(u"DATACENTER");
    EXPECT_TRUE(CProfileStore().WriteProfileInt(u"Setting", u"ServerPort", 5268));
    EXPECT_TRUE(fs::is_regular_file(folder / "config/Corvane Software/DATACENTER/Setting.ini"));
    SetProfileRegistryKey(CString());

    fs::create_directories(folder / "home/Schreibtisch");
    ::setenv("HOME", (folder / "home").c_str(), 1);
    WriteText(folder / "config/user-dirs.dirs", "# dirs\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(GetDesktopFolder(), FromU8(folder / "home/Schreibtisch"));
    WriteText(folder / "config/user-dirs.dirs", "");
    EXPECT_EQ(GetDesktopFolder(), FromU8(folder / "home"));
}

}  // namespace
