// Helper programs started under limits.
#include "childprocess.h"

#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <string>
#include <thread>
#include <unistd.h>

// A helper started by a thread that ends is killed with it (a reader of a workbook outlives
// no program that stopped while it read), unless its limits say otherwise.
TEST(ChildProcess, ChildOfAThreadThatEndsIsKilled)
{
    int up[2];
    ASSERT_EQ(::pipe2(up, O_CLOEXEC), 0);
    pid_t pid = -1;
    std::thread starter([&] {
        pid = SysStartChild("/bin/sh", {"/bin/sh", "-c", "echo up; exec sleep 20"}, -1, up[1], SysChildLimits{});
        // Once it writes, the child has passed its set-up; exec keeps the death signal.
        char c = 0;
        if (pid > 0)
            (void)!::read(up[0], &c, 1);
    });
    starter.join();
    ::close(up[0]);
    ::close(up[1]);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

// The child reads the descriptor given as its input, whichever number it has (0 too), or
// nothing without one; what it writes goes to the descriptor given as its output.
TEST(ChildProcess, ReadsTheInputItIsGivenWhateverItsNumber)
{
    struct Row {
        const char* what;
        bool bInput;  // a pipe is given as the input
        bool bZero;   // ... as descriptor 0 of this process
        const char* expected;
    } const rows[] = {
        {"a pipe", true, false, "in\nend\n"},
        {"a pipe that is descriptor 0", true, true, "in\nend\n"},
        {"no input", false, false, "end\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int in[2], out[2];
        ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        // This process's own input, put back on every way out.
        struct Stdin {
            int saved = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
            ~Stdin()
            {
                ::dup2(saved, 0);
                ::close(saved);
            }
        } stdinBack;
        int inFd = row.bInput ? in[0] : -1;
        if (row.bZero) {
            ASSERT_EQ(::dup2(in[0], 0), 0);
            inFd = 0;
        }
        const pid_t pid = SysStartChild("/bin/sh", {"/bin/sh", "-c", "cat; echo end"}, inFd, out[1], SysChildLimits{});
        ASSERT_GT(pid, 0);
        ::close(out[1]);
        ::close(in[0]);
        if (row.bInput)
            ASSERT_EQ(::write(in[1], "in\n", 3), 3);
        ::close(in[1]);
        if (row.bZero)
            ::dup2(stdinBack.saved, 0);  // the pipe's last reader is the child's now
        std::string got;
        char buf[64];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
            got.append(buf, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_EQ(got, row.expected);
    }
}

// A program is a regular file the user may run; a helper is looked for beside the running
// program first, then at the path the build gave.
TEST(ChildProcess, AProgramIsARunnableFileAndAHelperIsFoundBesideTheProgramFirst)
{
    TempFolder folder;
    WriteText(folder / "tool", "#!/bin/sh\nexit 0\n");
    ::chmod((folder / "tool").c_str(), 0755);
    WriteText(folder / "text", "not a program\n");
    ::chmod((folder / "text").c_str(), 0644);
    const struct {
        std::string path;
        bool bProgram;
    } rows[] = {
        {folder / "tool", true}, {folder / "text", false}, {folder.path(), false},
        {folder / "missing", false}, {"", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SysIsProgram(row.path), row.bProgram) << row.path;

    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    const std::string self(exe, static_cast<std::size_t>(n));
    const std::string name = self.substr(self.rfind('/') + 1);
    EXPECT_EQ(SysFindHelperProgram(name, folder / "tool"), self);
    EXPECT_EQ(SysFindHelperProgram("qv-no-such-helper", folder / "tool"), folder / "tool");
    EXPECT_EQ(SysFindHelperProgram("qv-no-such-helper", folder / "text"), "");
}
