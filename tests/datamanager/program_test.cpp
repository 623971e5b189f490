// The Tabrovane program run as a child with a settings folder of its own.
#include "../support/descriptor_limit.h"
#include "../support/free_port.h"
#include "../support/readme_ports.h"
#include "dm_test_support.h"

#include "netmessage.h"
#include "profilestore.h"
#include "registry.h"
#include "zelserverthread.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>

#include <algorithm>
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
    // Ends it at once, as a crash or a power cut would.
    void Kill()
    {
        ::kill(m_pid, SIGKILL);
        WaitProgram(m_pid, 10000);
        m_pid = -1;
    }

private:
    pid_t m_pid;
};

TEST(TabrovaneProgram, StartsItsServersFromTheSettingsAndStaysAlone)
{
    // No ServerPort stored: the command server listens on the README's port.
    const int nPort = ReadmeDefaultPort("data manager command server");
    ASSERT_EQ(nPort, 5268);
    if (!PortFree(nPort))
        GTEST_SKIP() << "port " << nPort << " is taken on 127.0.0.1";
    ProgramHome home;
    const int nLPDPort = FreePort();
    home.SetInt(u"AutoStart", 1);
    home.SetInt(u"LPDStart", 1);
    home.SetInt(u"LPDPort", nLPDPort);
    home.SetText(u"LPDRoot", home.Folder() / "spool");
    RunningProgram first(home);
    EXPECT_TRUE(WaitFor([nPort] { return Listening(nPort); }, 30000)) << ReadText(home.Folder() / "out.txt");
    ASSERT_TRUE(WaitFor([&] { return Listening(nLPDPort); }, 10000));
    // The LPD server spools under LPDRoot.
    ChildProcess client;
    ASSERT_TRUE(client.Start({"socat", "-t", "0.3", "STDIO", "TCP:127.0.0.1:" + std::to_string(nLPDPort)}));
    ASSERT_TRUE(client.Write(std::string("\x02lp\n\x03" "2 dfA\nhi") + std::string(1, '\0') + "\x02" "6 cfA\nHhost\n" +
                             std::string(1, '\0')));
    std::string reply;
    EXPECT_TRUE(client.ReadExactly(5, reply, 5000));
    EXPECT_EQ(reply, std::string(5, '\0'));
    client.CloseInput();
    EXPECT_TRUE(WaitFor([&] { return ReadText(home.Folder() / "spool/lp/dfA.txt") == "hi"; }, 5000));

    // A second start hands over and exits 0; the first goes on.
    EXPECT_EQ(RunProgram({QV_TABROVANE}, home.Env(), 30000), 0);
    EXPECT_TRUE(first.Alive());
    EXPECT_TRUE(WaitFor([nPort] { return Listening(nPort); }, 10000));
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

TEST(TabrovaneProgram, TheCommandServerTakesItsCapFromTheSettingsAndTellsTheOneItClosesForANewOne)
{
    ProgramHome home;
    const int nPort = FreePort();
    home.SetInt(u"AutoStart", 1);
    home.SetInt(u"ServerPort", nPort);
    home.SetInt(u"ServerMaxConnections", 2);
    RunningProgram program(home);
    ASSERT_TRUE(WaitFor([&] { return Listening(nPort); }, 30000)) << ReadText(home.Folder() / "out.txt");
    std::vector<std::unique_ptr<ChildProcess>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<ChildProcess>());
        ASSERT_TRUE(clients.back()->Start({"socat", "-T", "30", "STDIO", "TCP:127.0.0.1:" + std::to_string(nPort)}));
        // Taken (or refused) before the next one comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // The third closes the first, idle longest, which hears it is refused (a note frame); the
    // others stay open.
    CNetMessage refusal;
    refusal.m_note.m_nCode = CZelServerThread::kRefusedCode;
    refusal.m_note.m_strText = u"Too many connections.";
    CNetPacket packet;
    ASSERT_TRUE(refusal.WriteToPacket(&packet));
    std::string got;
    ASSERT_TRUE(clients[0]->ReadExactly(packet.GetLength(), got, 5000));
    EXPECT_EQ(got, std::string(reinterpret_cast<const char*>(packet.GetData()), packet.GetLength()));
    std::size_t nExtra = 0;
    EXPECT_TRUE(clients[0]->WaitOutputEnd(5000, &nExtra));
    EXPECT_EQ(nExtra, 0u);
    EXPECT_FALSE(clients[1]->WaitOutputEnd(300));
    EXPECT_FALSE(clients[2]->WaitOutputEnd(300));
}

TEST(TabrovaneProgram, KilledWhileAFileArrivesLeavesNoPartialSpoolFile)
{
    ProgramHome home;
    const int nLPDPort = FreePort();
    home.SetInt(u"LPDStart", 1);
    home.SetInt(u"LPDPort", nLPDPort);
    const std::string spool = home.Folder() / "spool";
    home.SetText(u"LPDRoot", spool);
    const auto SpoolNames = [&] {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : FilesBelow(spool))
            names.push_back(name);
        return names;
    };
    const std::string zero(1, '\0');
    const std::string control = "\x02" "12 cfA001host\nHhost\nPuser\n" + zero;
    {
        RunningProgram program(home);
        ASSERT_TRUE(WaitFor([&] { return Listening(nLPDPort); }, 30000)) << ReadText(home.Folder() / "out.txt");
        ChildProcess client;
        ASSERT_TRUE(client.Start({"socat", "-T", "30", "STDIO", "TCP:127.0.0.1:" + std::to_string(nLPDPort)}));
        // The control file whole, then 1,000,000 of 3,000,000 bytes of the data file.
        ASSERT_TRUE(client.Write("\x02lp\n" + control + "\x03" "3000000 dfA001host\n" + std::string(1000000, 'x')));
        std::string reply;
        ASSERT_TRUE(client.ReadExactly(4, reply, 5000));
        ASSERT_TRUE(WaitFor(
            [&] {
                const auto files = FilesBelow(spool);
                return std::any_of(files.begin(), files.end(),
                                   [](const auto& f) { return f.second.size() == 1000000; });
            },
            10000));
        program.Kill();
        // Nothing under a spool name: the job is not whole.
        for (const std::string& name : SpoolNames())
            EXPECT_TRUE(std::filesystem::path(name).filename().string().front() == '.') << name;
        EXPECT_EQ(SpoolNames().size(), 2u);
    }
    // Started again: the unfinished files go and a new job arrives whole.
    RunningProgram again(home);
    ASSERT_TRUE(WaitFor([&] { return Listening(nLPDPort); }, 30000)) << ReadText(home.Folder() / "out.txt");
    EXPECT_TRUE(SpoolNames().empty());
    ChildProcess client;
    ASSERT_TRUE(client.Start({"socat", "-t", "0.3", "STDIO", "TCP:127.0.0.1:" + std::to_string(nLPDPort)}));
    ASSERT_TRUE(client.Write("\x02lp\n" + control + "\x03" "2 dfA001host\nhi" + zero));
    std::string reply;
    EXPECT_TRUE(client.ReadExactly(5, reply, 5000));
    client.CloseInput();
    EXPECT_TRUE(WaitFor([&] { return SpoolNames() == std::vector<std::string>{"lp/cfA001host.txt", "lp/dfA001host.txt"}; }, 5000));
    EXPECT_EQ(ReadText(spool + "/lp/dfA001host.txt"), "hi");
}

}  // namespace

// Started with a soft limit of 1,024 descriptors, the program serves with its hard limit.
TEST(TabrovaneProgram, RaisesItsDescriptorLimitToTheHardOne)
{
    ProgramHome home;
    const auto [soft, hard] = qv_test::DescriptorLimitOfStartedProgram({QV_TABROVANE}, home.Env(), home.Folder() / "out.txt");
    if (hard.empty())
        GTEST_SKIP() << "this machine's hard descriptor limit does not tell a raised limit apart";
    EXPECT_EQ(soft, hard) << ReadText(home.Folder() / "out.txt");
}
