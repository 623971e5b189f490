// The data-server connection against a server of our own whose owner answers the database
// command, and the client thread beneath it.
#include "netmessage.h"
#include "nettest_support.h"
#include "printserverlink.h"
#include "tcpclient.h"
#include "zelclientthread.h"
#include "zelnetowner.h"
#include "zelserverthread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Waits until pred holds (at most 10 s).
template <class Pred>
bool WaitUntil(std::mutex& mutex, std::condition_variable& cv, Pred pred)
{
    // The lock is taken here, so a caller that already holds the mutex would block itself, as
    // std::mutex is not recursive. The predicate reads the shared fields under this lock.
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate is tested before the first wait, so a change notified earlier is not missed.
    // After 10 s the result is what the predicate says then.
    return cv.wait_for(lock, 10s, pred);
}

// The data server's side: records what arrives and answers kind 5 with kind 6.
class AnsweringOwner : public CZelNetOwner {
public:
    // Values copied out of the message while it is dispatched, so the test can compare them later
    // on its own thread.
    struct Received {
        int nLength;
        int nCommandKind;
        CString strText;
        CString strPart;
    };
    void AddClient(SOCKET nClientId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Ids stand in the order the connections were accepted; tests pick a connection by its
        // index here.
        m_clients.push_back(nClientId);
        m_changed.notify_all();
    }
    // Closed connections stay in m_clients, so WaitForClients counts accepts, not the connections
    // still open.
    void RemoveClient(SOCKET) override {}
    void DispatchNetMessage(SOCKET nClientId, CNetMessage* pMessage) override
    {
        {
            // The block ends the lock before the answer goes out, so the test thread can look at
            // m_received while the send is under way.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.push_back({pMessage->GetLength(), pMessage->m_command.m_nKind, pMessage->m_command.m_strText,
                                  pMessage->m_command.m_dbCommand.m_strText});
            m_changed.notify_all();
        }
        if (pMessage->m_nKind == CNetMessage::kindCommand && pMessage->m_command.m_nKind == 5) {
            CNetMessage answer;
            answer.m_nKind = CNetMessage::kindCommand;
            answer.m_command.m_nKind = 6;
            // The two texts differ so that the test can tell which one reaches the host: it
            // expects the one in m_dbResult, not this one.
            answer.m_command.m_strText = u"Database command out.";
            answer.m_command.m_dbResult.m_strText = u"Return Result";
            m_pServer->SendToClient(nClientId, &answer);
        }
    }

    // Set in SetUp before the server starts, because a dispatch uses it without a check for null.
    CZelServerThread* m_pServer = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SOCKET> m_clients;
    std::vector<Received> m_received;
};

class DataServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_owner.m_pServer = &m_server;
        // Port 0 lets the system pick a free port, which the tests then ask for with GetPort. A
        // failed start here keeps the test body from running.
        ASSERT_TRUE(m_server.StartServer(&m_owner, 0));
    }
    bool WaitForClients(std::size_t n)
    {
        return WaitUntil(m_owner.m_mutex, m_owner.m_changed, [&] { return m_owner.m_clients.size() >= n; });
    }

    // Members are destroyed in reverse order: the server goes first, while the owner it was
    // started with and the log still exist.
    ScopedTestLog m_log;
    AnsweringOwner m_owner;
    CZelServerThread m_server;
};

// A port where nothing listens.
int ClosedPort()
{
    CZelServerThread probe;
    probe.Start(0);
    // The port has to be read while the probe still listens; after Stop the number belongs to no
    // listener of this test.
    const int nPort = probe.GetPort();
    probe.Stop();
    return nPort;
}

class ShowingHost : public CPrintServerHost {
public:
    void ShowServerText(const CString& strText) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.push_back(strText);
        // Keeps the thread of the latest text only, which is enough for the one answer the test
        // waits for.
        m_thread = std::this_thread::get_id();
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<CString> m_texts;
    std::thread::id m_thread;
};

TEST_F(DataServerTest, ConnectSendsTheDatabaseCommandAndTheAnswerIsShown)
{
    ShowingHost host;
    CPrintServerLink link(&host);
    ASSERT_TRUE(link.ConnectToServer(u"127.0.0.1", m_server.GetPort()));
    ASSERT_TRUE(WaitUntil(m_owner.m_mutex, m_owner.m_changed, [&] { return !m_owner.m_received.empty(); }));
    {
        std::lock_guard<std::mutex> lock(m_owner.m_mutex);
        ASSERT_EQ(m_owner.m_received.size(), 1u);
        const AnsweringOwner::Received& r = m_owner.m_received[0];
        // The length is pinned to an exact number, so a change in what the message carries, or in
        // either text, shows here.
        EXPECT_EQ(r.nLength, 78);
        EXPECT_EQ(r.nCommandKind, 5);
        EXPECT_EQ(r.strText, CString(u"Database command In."));
        EXPECT_EQ(r.strPart, CString(u"Return IN"));
    }
    ASSERT_TRUE(WaitUntil(host.m_mutex, host.m_changed, [&] { return !host.m_texts.empty(); }));
    EXPECT_EQ(host.m_texts[0], CString(u"Return Result"));
    // The answer is shown from another thread than the one that connected, so a real host must be
    // ready for calls from there.
    EXPECT_NE(host.m_thread, std::this_thread::get_id());
    ASSERT_NE(link.GetDataClient(), nullptr);
    EXPECT_TRUE(link.GetDataClient()->IsConnected());
}

TEST_F(DataServerTest, FailedConnectionKeepsNoClient)
{
    CPrintServerLink link;
    EXPECT_FALSE(link.ConnectToServer(u"127.0.0.1", ClosedPort()));
    EXPECT_EQ(link.GetDataClient(), nullptr);
    // The port is a live one this time, so only the address can make the connection fail.
    EXPECT_FALSE(link.ConnectToServer(u"not an address", m_server.GetPort()));
    EXPECT_EQ(link.GetDataClient(), nullptr);
}

// The processor's side with its owner calls recorded.
class RecordingOwner : public CZelNetOwner {
public:
    void AddClient(SOCKET) override {}
    void RemoveClient(SOCKET nClientId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_removed.push_back(nClientId);
        m_changed.notify_all();
    }
    void DispatchNetMessage(SOCKET nClientId, CNetMessage* pMessage) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.push_back(pMessage->m_command.m_strText);
        m_ids.push_back(nClientId);
        // Starts true and is joined with each result, so one message on a wrong thread leaves it
        // false for good. It would also stay true with no message at all, which the check of
        // m_texts rules out.
        m_bOnClientThread = m_bOnClientThread && m_pClient->InClientThread();
        m_changed.notify_all();
    }
    CZelClientThread* m_pClient = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SOCKET> m_removed;
    std::vector<SOCKET> m_ids;
    std::vector<CString> m_texts;
    bool m_bOnClientThread = true;
};

TEST_F(DataServerTest, ClientGetsMessagesOnItsThreadAndOneRemoveWhenTheServerCloses)
{
    RecordingOwner owner;
    CZelClientThread client;
    // The owner asks the client about its thread in each dispatch, so it needs the pointer before
    // the client starts.
    owner.m_pClient = &client;
    CNetMessage hello;
    hello.m_nKind = CNetMessage::kindCommand;
    hello.m_command.m_nKind = 1;
    hello.m_command.m_strText = u"hello";
    EXPECT_FALSE(client.SendMessage(&hello));  // before Start
    ASSERT_TRUE(client.Start(&owner));
    EXPECT_FALSE(client.SendMessage(&hello));  // before Connect
    ASSERT_TRUE(client.Connect(u"127.0.0.1", m_server.GetPort()));
    // True although no server of this test is on port 1: a connected client reports success and
    // keeps the connection it has.
    EXPECT_TRUE(client.Connect(u"127.0.0.1", 1));  // already connected
    ASSERT_TRUE(WaitForClients(1));
    const SOCKET serverSide = m_owner.m_clients[0];

    // Two frames in one send and one split in two: three messages, in order.
    CNetMessage a, b, c;
    for (auto [pMessage, pszText] : {std::pair{&a, u"one"}, std::pair{&b, u"two"}, std::pair{&c, u"three"}}) {
        pMessage->m_nKind = CNetMessage::kindCommand;
        pMessage->m_command.m_nKind = 4;
        pMessage->m_command.m_strText = pszText;
    }
    CNetPacket pa, pb, pc, joined;
    ASSERT_TRUE(a.WriteToPacket(&pa) && b.WriteToPacket(&pb) && c.WriteToPacket(&pc));
    joined.Append(pa.GetData(), pa.GetLength());
    joined.Append(pb.GetData(), pb.GetLength());
    // Only the first five bytes of the third frame go along, so the client has to hand out two
    // messages and keep the rest until more arrives.
    joined.Append(pc.GetData(), 5);
    EXPECT_GT(m_server.SendToClient(serverSide, &joined), 0);
    // Gives the client time to read the first part alone; sent back to back, the two parts could
    // arrive joined and the split would not be tested.
    std::this_thread::sleep_for(50ms);
    CNetPacket rest;
    rest.Append(pc.GetData() + 5, pc.GetLength() - 5);
    EXPECT_GT(m_server.SendToClient(serverSide, &rest), 0);
    ASSERT_TRUE(WaitUntil(owner.m_mutex, owner.m_changed, [&] { return owner.m_texts.size() >= 3; }));

    m_server.CloseClient(serverSide);
    ASSERT_TRUE(WaitUntil(owner.m_mutex, owner.m_changed, [&] { return !owner.m_removed.empty(); }));
    // The first removal has been seen already. The pause leaves room for a wrong second one to
    // arrive before the list is compared with exactly one id.
    std::this_thread::sleep_for(200ms);
    std::lock_guard<std::mutex> lock(owner.m_mutex);
    EXPECT_EQ(owner.m_texts, (std::vector<CString>{CString(u"one"), CString(u"two"), CString(u"three")}));
    // The id handed to the owner is the client's own socket, the same for the three messages, and
    // GetSocket still gives it after the server's close.
    EXPECT_EQ(owner.m_ids, std::vector<SOCKET>(3, client.GetSocket()));
    EXPECT_TRUE(owner.m_bOnClientThread);
    EXPECT_EQ(owner.m_removed, std::vector<SOCKET>{client.GetSocket()});
    // One entry is left without any connection. The test with two connections counts 3 while both
    // are open, so this one is not a connection's.
    EXPECT_EQ(client.GetEntryCount(), 1);
    // The flag stays: the main frame replaces the client before it connects again.
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(DataServerTest, ClosedPortGivesNoSocketWithinTheConnectTime)
{
    RecordingOwner owner;
    CZelClientThread client;
    owner.m_pClient = &client;
    ASSERT_TRUE(client.Start(&owner));
    const int nPort = ClosedPort();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.Connect(u"127.0.0.1", nPort));
    // The limit covers the whole call, so a connect that waits on a port nobody serves fails the
    // test even if it gives up later.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
    EXPECT_EQ(client.GetSocket(), 0);
    EXPECT_EQ(client.GetEntryCount(), 1);
    CNetMessage message;
    message.m_nKind = CNetMessage::kindCommand;
    EXPECT_FALSE(client.SendMessage(&message));
}

// Two connections of one client: each gets its own slot and its own data.
std::mutex g_mutex;
// The callbacks below capture nothing, so what they record goes into these globals, guarded by
// g_mutex.
std::vector<std::pair<SOCKET, std::string>> g_data;
std::vector<SOCKET> g_closed;

TEST_F(DataServerTest, OneClientServesTwoConnections)
{
    // Globals keep their contents when the test is repeated in one process.
    g_data.clear();
    g_closed.clear();
    CTCPClientThread client;
    ClientCallbacks callbacks;
    callbacks.pfnData = [](SOCKET s, CNetPacket* p) {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The bytes arrive as they were sent, with no frame around them, and are copied with their
        // length while the packet is at hand.
        g_data.emplace_back(s, std::string(reinterpret_cast<const char*>(p->GetData()), p->GetLength()));
    };
    callbacks.pfnClose = [](SOCKET s) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_closed.push_back(s);
    };
    ASSERT_TRUE(client.Start(callbacks));
    // This client's Connect returns the socket itself, with 0 for a failure, not a yes or no.
    const SOCKET first = client.Connect(u"127.0.0.1", m_server.GetPort());
    const SOCKET second = client.Connect(u"127.0.0.1", m_server.GetPort());
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_EQ(client.GetEntryCount(), 3);
    ASSERT_TRUE(WaitForClients(2));
    for (int i = 0; i < 2; ++i) {
        CNetPacket packet;
        const std::string text = i == 0 ? "to-first" : "to-second";
        packet.Append(text.data(), text.size());
        // Index 0 is the connection accepted first, which the check further down takes to be the
        // one in first.
        EXPECT_GT(m_server.SendToClient(m_owner.m_clients[i], &packet), 0);
    }
    // One deadline serves both waits, so together they take at most 10 s.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (g_data.size() >= 2)
                break;
        }
        std::this_thread::sleep_for(5ms);
    }
    m_server.CloseClient(m_owner.m_clients[0]);
    // The count falls from 3 to 2 once the client has dropped the closed connection.
    while (std::chrono::steady_clock::now() < deadline && client.GetEntryCount() != 2)
        std::this_thread::sleep_for(5ms);
    client.StopThreads();
    std::lock_guard<std::mutex> lock(g_mutex);
    ASSERT_EQ(g_data.size(), 2u);
    // The two texts may arrive in either order, so each is judged by the socket it came with.
    for (const auto& [socket, text] : g_data)
        EXPECT_EQ(text, socket == first ? "to-first" : "to-second");
    // Without this, two deliveries on the second socket would satisfy the loop above.
    EXPECT_NE(g_data[0].first, g_data[1].first);
    EXPECT_EQ(g_closed, std::vector<SOCKET>{first});
    EXPECT_EQ(client.GetEntryCount(), 2);
    // Drops the connection still open, which leaves the one entry that belongs to none.
    EXPECT_TRUE(client.Uninitialize());
    EXPECT_EQ(client.GetEntryCount(), 1);
}

}  // namespace
