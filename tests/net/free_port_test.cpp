#include "../support/free_port.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <set>

// A port handed to a program must stay free until the program binds it: no server bound to
// port 0 or outgoing connection is given it meanwhile, nor another test process picking ports.
TEST(TestPorts, APickedPortIsNeitherAPortZeroChoiceNorAnotherProcesssPick)
{
    const int nPort = FreePort();
    ASSERT_GT(nPort, 0);
    const auto [nFirst, nLast] = testport::EphemeralRange();
    EXPECT_TRUE(nPort < nFirst || nPort > nLast) << nPort;

    // Other tests' servers bind port 0 meanwhile, many times over.
    int nTaken = 0;
    for (int i = 0; i < 50000 && nTaken == 0; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0 && ntohs(a.sin_port) == nPort)
            ++nTaken;
        ::close(fd);
    }
    EXPECT_EQ(nTaken, 0) << nPort;

    // Another test process picks ports at the same time.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        for (int i = 0; i < 40; ++i) {
            const int n = FreePort();
            if (::write(fds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n))
                ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::set<int> others;
    int n = 0;
    while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
        others.insert(n);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(others.size(), 40u);
    EXPECT_EQ(others.count(0), 0u);
    EXPECT_EQ(others.count(nPort), 0u);

    // The program it is given to can bind it.
    EXPECT_TRUE(testport::IsBindable(nPort));
}
