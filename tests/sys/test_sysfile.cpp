#include "profilestore.h"
#include "programfolders.h"
#include "sysfile.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <csignal>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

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
