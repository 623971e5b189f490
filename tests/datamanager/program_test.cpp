// The Tabrovane program run as a child with a settings folder of its own.
#include "dm_test_support.h"

#include "profilestore.h"
#include "registry.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Whether something listens on 127.0.0.1 at the port, as ss sees it.
bool Listening(int port)
{
    const std::string out = "/tmp/qv_dm_ss_" + std::to_string(::getpid()) + ".txt";
    RunProgram({"ss", "-ltnH", "src", "127.0.0.1:" + std::to_string(port)}, {}, 5000, out);
    const std::string text = ReadText(out);
    std::filesystem::remove(out);
    return text.find("127.0.0.1:" + std::to_string(port)) != std::string::npos;
}

bool PortFree(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    const bool bFree = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    ::close(fd);
    return bFree;
}

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A home, settings and data folder for one run of the program; settings written before it starts.
class ProgramHome {
public:
    ProgramHome()
    {
        std::filesystem::create_directories(m_folder / "config");
        std::filesystem::create_directories(m_folder / "data");
    }

    void SetInt(LPCTSTR lpszEntry, int nValue) { Store([&](CProfileStore& s) { s.WriteProfileInt(u"Setting", lpszEntry, nValue); }); }
    void SetText(LPCTSTR lpszEntry, const std::string& value)
    {
        Store([&](CProfileStore& s) { s.WriteProfileString(u"Setting", lpszEntry, CString::FromUtf8(value)); });
    }

    std::vector<std::string> Env() const
    {
        return {"HOME=" + m_folder.path(), "XDG_CONFIG_HOME=" + (m_folder / "config"),
                "XDG_DATA_HOME=" + (m_folder / "data"), "XDG_RUNTIME_DIR=" + m_folder.path(), "QT_QPA_PLATFORM=offscreen"};
    }
    const TempFolder& Folder() const { return m_folder; }

private:
    template <typename Fn>
    void Store(Fn fn)
    {
        const CString root = GetSettingsRoot();
        const CString key = GetProfileRegistryKey();
        const CString app = GetProfileAppName();
        SetSettingsRoot(CString::FromUtf8(m_folder / "config"));
        SetProfileRegistryKey(u"Corvane Software");
        SetProfileAppName(u"DATACENTER");
        CProfileStore store;
        fn(store);
        SetSettingsRoot(root);
        SetProfileRegistryKey(key);
        SetProfileAppName(app);
    }

    TempFolder m_folder;
};

// The program running until the object goes.
class RunningProgram {
public:
    RunningProgram(const ProgramHome& home) : m_pid(StartProgram({QV_TABROVANE}, home.Env(), home.Folder() / "out.txt")) {}
    ~RunningProgram()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            WaitProgram(m_pid, 10000);
        }
    }
    bool Alive() const { return m_pid > 0 && ::kill(m_pid, 0) == 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid;
};

TEST(TabrovaneProgram, StartsItsServersFromTheSettingsAndStaysAlone)
{
    if (!PortFree(5268))
        GTEST_SKIP() << "port 5268 is taken on 127.0.0.1";
    ProgramHome home;
    const int nLPDPort = FreePort();
    home.SetInt(u"AutoStart", 1);
    home.SetInt(u"LPDStart", 1);
    home.SetInt(u"LPDPort", nLPDPort);
    home.SetText(u"LPDRoot", home.Folder() / "spool");
    RunningProgram first(home);
    // No ServerPort stored: the command server listens on 5268.
    EXPECT_TRUE(WaitFor([] { return Listening(5268); }, 30000)) << ReadText(home.Folder() / "out.txt");
    ASSERT_TRUE(WaitFor([&] { return Listening(nLPDPort); }, 10000));
    // The LPD server spools under LPDRoot.
    ChildProcess client;
    ASSERT_TRUE(client.Start({"socat", "-t", "0.3", "STDIO", "TCP:127.0.0.1:" + std::to_string(nLPDPort)}));
    ASSERT_TRUE(client.Write(std::string("\x02lp\n\x03" "2 dfA\nhi") + std::string(1, '\0')));
    std::string reply;
    EXPECT_TRUE(client.ReadExactly(3, reply, 5000));
    EXPECT_EQ(reply, std::string(3, '\0'));
    client.CloseInput();
    EXPECT_TRUE(WaitFor([&] { return ReadText(home.Folder() / "spool/lp/dfA.txt") == "hi"; }, 5000));

    // A second start hands over and exits 0; the first goes on.
    EXPECT_EQ(RunProgram({QV_TABROVANE}, home.Env(), 30000), 0);
    EXPECT_TRUE(first.Alive());
    EXPECT_TRUE(WaitFor([] { return Listening(5268); }, 10000));
}

TEST(TabrovaneProgram, WithoutAutoStartTheCommandServerStaysOff)
{
    ProgramHome home;
    const int nPort = FreePort();
    const int nLPDPort = FreePort();
    home.SetInt(u"ServerPort", nPort);
    home.SetInt(u"LPDStart", 1);
    home.SetInt(u"LPDPort", nLPDPort);
    home.SetText(u"LPDRoot", home.Folder() / "spool");
    RunningProgram first(home);
    // The LPD server up shows the frame is made; the command server did not start.
    ASSERT_TRUE(WaitFor([&] { return Listening(nLPDPort); }, 30000)) << ReadText(home.Folder() / "out.txt");
    EXPECT_FALSE(Listening(nPort));
    EXPECT_TRUE(first.Alive());
}

}  // namespace
