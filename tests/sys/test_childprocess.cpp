// Helper programs started under limits.
#include "childprocess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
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
