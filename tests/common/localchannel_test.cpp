#include "copydatachannel.h"
#include "localchannel.h"
#include "singleinstance.h"
#include "wnd_p.h"
#include "../support/xdisplay_tools.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string UniqueAddress(const char* pszWhat)
{
    return std::string("qv-test-") + pszWhat + "-" + std::to_string(::getpid());
}

// Runs fn in a child process as the user "nobody"; answers its exit code (-1 when it died).
int AsOtherUser(const std::function<int()>& fn)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(90);
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LocalChannelTest : public ::testing::Test {
protected:
    void SetUp() override { ui::EnsureApplication(); }
};

TEST_F(LocalChannelTest, EachConnectionIsOneMessageCutAtTheLimit)
{
    const std::string address = UniqueAddress("messages");
    CLocalListener listener;
    std::vector<std::string> received;
    ASSERT_TRUE(listener.Listen(address, 10000, [&](const std::string& bytes) { received.push_back(bytes); }));
    // The name is this program's now.
    CLocalListener second;
    EXPECT_FALSE(second.Listen(address, 10, nullptr));

    const std::string big(25000, 'x');
    const std::vector<std::string> sent{std::string("a\0b", 3), std::string(), big};
    for (const std::string& bytes : sent)
        ASSERT_TRUE(LocalSend(address, bytes.data(), bytes.size()));
    ASSERT_TRUE(xdisplay::WaitFor([&] { return received.size() == sent.size(); }));
    EXPECT_EQ(received[0], sent[0]);
    EXPECT_EQ(received[1], "");
    EXPECT_EQ(received[2], big.substr(0, 10000));
    EXPECT_FALSE(LocalSend(UniqueAddress("nobody-listens"), "x", 1));
}

// Abstract names have no permissions: the users are told apart by the peer's credentials.
TEST_F(LocalChannelTest, AnotherUsersProgramIsNeitherHeardNorTold)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another user";
    const std::string address = UniqueAddress("users");
    CLocalListener listener;
    std::vector<std::string> received;
    ASSERT_TRUE(listener.Listen(address, 1000, [&](const std::string& bytes) { received.push_back(bytes); }));
    // The other user connects (the kernel lets it) and writes; the message is dropped.
    const int nSent = AsOtherUser([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path + 1, address.data(), address.size());
        const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + address.size());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0)
            return 1;
        return ::write(fd, "open /etc/shadow", 16) == 16 ? 0 : 2;
    });
    EXPECT_EQ(nSent, 0);
    // Nor may it send through our own calls: the listener is not its user's.
    EXPECT_EQ(AsOtherUser([&] { return LocalSend(address, "x", 1) ? 0 : 1; }), 1);
    ASSERT_TRUE(LocalSend(address, "own", 3));
    ASSERT_TRUE(xdisplay::WaitFor([&] { return !received.empty(); }));
    xdisplay::Pump(100);
    EXPECT_EQ(received, std::vector<std::string>{"own"});

    // A name another user holds: our start neither sends it anything nor ends for it.
    int ready[2];
    int hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const std::string taken = UniqueAddress("taken");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(hold[1]);
        // Made before the change of user, so that it names our user's address.
        CSingleInstance squatter(CString::FromUtf8(taken), u"qv-test");
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(90);
        const char c = squatter.Claim() ? 'y' : 'n';
        (void)::write(ready[1], &c, 1);
        char wait;
        (void)::read(hold[0], &wait, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    CSingleInstance instance(CString::FromUtf8(taken), u"qv-test");
    EXPECT_TRUE(instance.Claim(u"/secret/path.kbt"));
    ::close(hold[1]);
    ::waitpid(pid, nullptr, 0);
    for (int fd : {ready[0], ready[1], hold[0]})
        ::close(fd);
}

TEST_F(LocalChannelTest, ALaterStartActivatesTheFirstAndHandsOverItsLine)
{
    const CString name = CString::FromUtf8(UniqueAddress("instance"));
    CSingleInstance first(name, u"qv-test");
    std::vector<std::string> events;
    first.SetActivateHandler([&] { events.push_back("activate"); });
    first.SetMessageHandler([&](const CString& s) { events.push_back(s.ToUtf8()); });
    ASSERT_TRUE(first.Claim());
    // Another program's name is another instance.
    CSingleInstance other(name, u"qv-test-other");
    EXPECT_TRUE(other.Claim());

    CSingleInstance later(name, u"qv-test");
    EXPECT_FALSE(later.Claim(u"/t/ä b.kbt"));
    CSingleInstance plain(name, u"qv-test");
    EXPECT_FALSE(plain.Claim());
    ASSERT_TRUE(xdisplay::WaitFor([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<std::string>{"activate", "/t/ä b.kbt", "activate"}));

    // The copy-data channel: an empty connection (a look whether it listens) is no message.
    CCopyDataChannel channel(name);
    std::vector<std::string> messages;
    ASSERT_TRUE(channel.Listen([&](const std::string& bytes) { messages.push_back(bytes); }));
    EXPECT_TRUE(channel.Listen(nullptr));
    EXPECT_TRUE(CCopyDataChannel::IsReceiving(name));
    ASSERT_TRUE(CCopyDataChannel::Send(name, "ab", 2));
    ASSERT_TRUE(xdisplay::WaitFor([&] { return !messages.empty(); }));
    xdisplay::Pump(50);
    EXPECT_EQ(messages, std::vector<std::string>{"ab"});
}

}  // namespace
