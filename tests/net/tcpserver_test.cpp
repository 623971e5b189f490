/*
 * Runs real CTCPServerThread servers on loopback and drives them with socat child processes or
 * plain sockets, checking replies, callback order, log lines, connection counts and queued output.
 * Request and Answer build the exact bytes a client sends and expects; AnswerServer cuts frames
 * out of the received data and answers them from inside the server's callbacks. Its subclasses add
 * a refusal text, a tag per connection, or a receive that blocks until released. Callbacks run on
 * server threads while the test thread reads the results, so what they share sits behind mutexes
 * or atomics. The last tests exercise CTCPSocket and the posixsock helpers directly.
 */
#include "tcpserver.h"

#include "netmessage.h"
#include "nettest_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

// Serializes a message into the bytes that go over the wire. The string is used as a byte buffer
// and is built with an explicit length, because a frame may contain zero bytes. The check is an
// EXPECT since gtest's ASSERT macros need a function that returns void.
std::string FrameOf(CNetMessage& m)
{
    CNetPacket packet;
    EXPECT_TRUE(m.WriteToPacket(&packet));
    return std::string(reinterpret_cast<const char*>(packet.GetData()), packet.GetLength());
}

// Builds a command frame of kind 1. AnswerServer copies that kind into the note's m_nCode, which
// is why Answer uses 1 as well; changing one without the other makes the byte comparisons in Ask
// and AskRaw fail.
std::string Request(const CString& strText)
{
    CNetMessage m;
    m.m_nKind = CNetMessage::kindCommand;
    m.m_command.m_nKind = 1;
    m.m_command.m_strText = strText;
    return FrameOf(m);
}

// What the test server answers: a note with the request's command kind and text.
std::string Answer(const CString& strText)
{
    // m_nKind is left at its default here just as it is in AnswerServer::OnReceiveMsg, so both
    // sides serialize the same kind of message and the frames can be compared byte for byte.
    CNetMessage m;
    m.m_note.m_nCode = 1;
    m.m_note.m_strText = strText;
    return FrameOf(m);
}

// Cuts frames with a receiver per connection and answers each; a broken stream is logged and
// its connection dropped. Records each connection's events and any overlap of callbacks.
thread_local std::pair<SOCKET, bool> t_held{INVALID_SOCKET, false};

// Subclass shared by most of the server tests. Its state falls in two groups: m_receivers has no
// lock and relies on the callbacks never running at the same time, while the history and
// connection records are guarded by m_mutex because the test thread reads them as the server runs.
class AnswerServer : public CTCPServerThread {
public:
    // Stops the server while this class's members and overrides still exist. Left to the base
    // destructor, a callback could still arrive after the maps and the mutex had been destroyed.
    ~AnswerServer() override { Stop(); }

    // Sets up the state the later callbacks look up by socket. The receiver has to exist before
    // the first OnReceiveMsg for s, which dereferences it without a check.
    void OnAccept(SOCKET s) override
    {
        Enter();
        m_receivers[s] = std::make_unique<CNetReceiver>();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Takes the index of the entry that the next statement appends, so the order matters:
            // with two connections on record the new one gets index 2. A socket number can come
            // back after a close, and overwriting the index sends later texts to the new
            // connection's entry instead of the old one's.
            m_open[s] = m_connections.size();
            m_connections.emplace_back(s, std::vector<CString>());
        }
        Record(s, 'A');
        // Counted after the connection is on record, so a test that has seen this count rise can
        // read Connections() and find the entry.
        ++m_nAccepts;
        Leave();
    }
    // One receive may carry part of a frame, one frame or several. The receiver keeps what is left
    // over between calls, and the loop answers the complete frames in the order they arrived.
    void OnReceiveMsg(SOCKET s, CNetPacket* pPacket) override
    {
        Enter();
        Record(s, 'D');
        CNetReceiver& r = *m_receivers[s];
        if (r.AppendData(pPacket)) {
            BOOL bMore;
            // The body runs before bMore is looked at: a successful AppendData is taken to mean
            // there is something to extract. Three buffered frames therefore give three passes,
            // with bMore true after the first two.
            do {
                CNetMessage* pMessage = nullptr;
                bMore = r.ExtractMessage(&pMessage);
                // After an error there may be no message to read, so pMessage is dereferenced only
                // when the receiver is still good. The delete below needs no such test, as
                // deleting a null pointer does nothing.
                if (!r.HasError()) {
                    {
                        // The lock covers the bookkeeping alone and is released before the answer
                        // is built and sent, so SendToClient is not called with m_mutex held.
                        std::lock_guard<std::mutex> lock(m_mutex);
                        m_connections[m_open[s]].second.push_back(pMessage->m_command.m_strText);
                    }
                    CNetMessage answer;
                    answer.m_note.m_nCode = pMessage->m_command.m_nKind;
                    answer.m_note.m_strText = pMessage->m_command.m_strText;
                    CNetPacket packet;
                    answer.WriteToPacket(&packet);
                    SendToClient(s, &packet);
                }
                // The extracted message belongs to the caller and is released on each pass,
                // whether or not it was answered.
                delete pMessage;
            } while (bMore);
        }
        // Also reached when AppendData itself failed and the loop was skipped. Frames cut before
        // the broken one have been answered by now; the stream cannot be picked up again after it,
        // so the connection goes.
        if (r.HasError()) {
            SERVER_LOG(u"ERR: Socket(%d): %s\n", s, r.GetErrorText());
            CloseClient(s);
        }
        // Remembers for this thread whether the connection just served holds an incomplete frame.
        // The socket is stored with the flag so that IsInputPending answers false for a different
        // connection, and a stream in error counts as holding nothing. After half a request the
        // pair is {s, true}; once the rest has come and been cut it is {s, false}.
        t_held = {s, !r.HasError() && r.GetBufferedLength() > 0};
        Leave();
    }
    // Asked right after the receive of the connection, on its thread: part of a frame is held.
    BOOL IsInputPending(SOCKET s) override { return t_held.first == s && t_held.second; }
    void OnCloseSocket(SOCKET s) override
    {
        Enter();
        // Dropping the receiver discards any half frame, so a later connection with the same
        // socket number starts from an empty buffer.
        m_receivers.erase(s);
        Record(s, 'C');
        // Raised after the 'C' is recorded: tests wait for this count and then read the histories,
        // which must be complete by that time.
        ++m_nCloses;
        Leave();
    }

    // Each connection's events: "A", then "D"s, then "C".
    std::vector<std::string> Histories()
    {
        // Copies under the lock, so the caller can walk the result while callbacks go on
        // recording. The strings come grouped by socket number, not in order of acceptance.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> all;
        for (auto& [s, h] : m_history)
            all.insert(all.end(), h.begin(), h.end());
        return all;
    }
    // Each connection in the order of acceptance: its handle and the texts it sent.
    std::vector<std::pair<SOCKET, std::vector<CString>>> Connections()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_connections;
    }

    // The three counters are atomic because server threads raise them while the test thread polls
    // them without taking m_mutex.
    std::atomic<int> m_nAccepts{0};
    std::atomic<int> m_nCloses{0};
    std::atomic<int> m_nOverlaps{0};

private:
    // Detects callbacks that overlap. exchange sets the flag and returns its former value in one
    // step, so if a second thread enters before the first has called Leave, it reads true and the
    // overlap is counted. A plain test followed by a set could miss that.
    void Enter()
    {
        if (m_bInside.exchange(true))
            ++m_nOverlaps;
        // Give another thread a chance to come in while this one is inside.
        std::this_thread::yield();
    }
    void Leave() { m_bInside = false; }
    // Appends one event letter to the socket's current history. An 'A' opens a new string, so a
    // reused number does not run two connections together: accept, two receives, close and accept
    // again on one socket gives "ADDC" and "A".
    void Record(SOCKET s, char what)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string>& h = m_history[s];
        // An event without a preceding accept gets a string of its own too. Besides keeping back()
        // valid, this makes the mistake visible, since ExpectWellOrdered requires each string to
        // begin with 'A'.
        if (what == 'A' || h.empty())
            h.emplace_back();
        h.back() += what;
    }

    std::atomic<bool> m_bInside{false};
    std::map<SOCKET, std::unique_ptr<CNetReceiver>> m_receivers;  // used inside callbacks only
    std::mutex m_mutex;
    std::map<SOCKET, std::vector<std::string>> m_history;
    // Maps a socket to its index in m_connections. An index stays valid when the vector grows,
    // where a pointer or reference to an element would not.
    std::map<SOCKET, std::size_t> m_open;
    std::vector<std::pair<SOCKET, std::vector<CString>>> m_connections;
};

// Checks the callback rules: no two at once, and per connection one accept first and at most one
// close, last. A connection still open has no 'C' and passes.
void ExpectWellOrdered(AnswerServer& server)
{
    EXPECT_EQ(server.m_nOverlaps.load(), 0);
    for (const std::string& h : server.Histories()) {
        ASSERT_FALSE(h.empty());
        EXPECT_EQ(h.front(), 'A') << h;
        EXPECT_EQ(h.find('A', 1), std::string::npos) << h;
        const std::size_t close = h.find('C');
        // For "ADDC" the close is at 3, equal to size - 1, and passes. "ADCD" fails because the
        // close is at 2 and the last index is 3. Looking for the first 'C' also catches a double
        // close such as "ADCC".
        EXPECT_TRUE(close == std::string::npos || close == h.size() - 1) << h;
    }
}

// Command line that joins the child's standard input and output to a TCP connection. The 30 is
// socat's inactivity limit in seconds, which ends a client left behind by a failed test. With
// strBind the client connects from that local address, which is how the allow list test plays
// different peers.
std::vector<std::string> Socat(int nPort, const std::string& strHost = "127.0.0.1", const std::string& strBind = "")
{
    std::string target = "TCP:" + strHost + ":" + std::to_string(nPort);
    if (!strBind.empty())
        target += ",bind=" + strBind;
    return {"socat", "-T", "30", "STDIO", target};
}

// Sends a request and reads its answer.
bool Ask(ChildProcess& client, const CString& strText, int nMilliseconds = 5000)
{
    std::string reply;
    const std::string expected = Answer(strText);
    // Reads exactly as many bytes as the answer should have, so it need not wait for the stream to
    // end and the connection can be used again. The && chain skips the read when the write has
    // failed.
    return client.Write(Request(strText)) && client.ReadExactly(expected.size(), reply, nMilliseconds) &&
           reply == expected;
}

// At the cap a new connection closes the one idle longest: a connection that never sent a byte
// before one between requests; the others are served on.
TEST(TCPServer, AtTheCapANewConnectionClosesTheOneIdleLongest)
{
    constexpr int kCap = 62;
    ScopedTestLog log;
    AnswerServer server;
    server.SetMaxConnections(kCap);
    ASSERT_TRUE(server.Start(0));
    ASSERT_GT(server.GetPort(), 0);
    std::vector<std::unique_ptr<ChildProcess>> clients;
    for (int i = 0; i < kCap; ++i) {
        clients.push_back(std::make_unique<ChildProcess>());
        ASSERT_TRUE(clients.back()->Start(Socat(server.GetPort())));
        // Asking before the next client starts proves the connection was accepted and served, and
        // puts it in the state "between requests". It also fixes the order in which the clients
        // went idle.
        ASSERT_TRUE(Ask(*clients[i], CString::FromUtf8("client " + std::to_string(i)))) << i;
        // Clients 0 and 1 are idle longest, a few ticks of the server's clock apart.
        if (i < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    EXPECT_EQ(server.GetConnectionCount(), kCap);

    ChildProcess extra;
    ASSERT_TRUE(extra.Start(Socat(server.GetPort())));
    EXPECT_TRUE(Ask(extra, u"one more"));
    // The newcomer is the 63rd connection, so one has to go, and client 0 has been idle longest.
    EXPECT_TRUE(clients[0]->WaitOutputEnd(5000));
    EXPECT_NE(log.Text().find("idle the longest - closing it for a new connection."), std::string::npos);
    // The count may differ from the cap for a moment while one connection goes and another comes,
    // so it is waited for instead of read once.
    ASSERT_TRUE(WaitFor([&] { return server.GetConnectionCount() == kCap; }, 5000));

    // A connection that sends nothing goes before those between requests.
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(silent, 0);
    // This connection takes a place as well, at the cost of client 1. It never writes, so it is
    // the next to go although it is the newest: "late" displaces it, not client 2.
    ASSERT_EQ(posixsock::ConnectSocket(silent, posixsock::kLoopback, server.GetPort(), 5000), 0);
    EXPECT_TRUE(clients[1]->WaitOutputEnd(5000));  // idle longest of all then
    ChildProcess late;
    ASSERT_TRUE(late.Start(Socat(server.GetPort())));
    EXPECT_TRUE(Ask(late, u"late"));
    pollfd p{silent, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    char c = 0;
    // Both an orderly end (0) and a reset (-1) count as closed. The poll above has already
    // reported the socket readable, so this does not block.
    EXPECT_LE(::recv(silent, &c, 1, 0), 0);  // closed by the server
    ::close(silent);
    // Clients 2 to 61 must have survived all three evictions; asking each one shows that its
    // connection still works, which the count alone would not.
    for (int i = 2; i < kCap; ++i)
        EXPECT_TRUE(Ask(*clients[i], u"still here")) << i;
    EXPECT_TRUE(Ask(extra, u"still here"));
    ASSERT_TRUE(WaitFor([&] { return server.GetConnectionCount() == kCap; }, 5000));
    // 62 clients plus extra, silent and late make 65 accepts. The 3 closes are client 0, client 1
    // and silent.
    EXPECT_EQ(server.m_nAccepts.load(), kCap + 3);
    EXPECT_EQ(server.m_nCloses.load(), 3);
    ExpectWellOrdered(server);
}

// At the cap, of the connections between requests the one idle longest goes, whichever was
// accepted first.
TEST(TCPServer, AtTheCapTheConnectionIdleLongestGoesNotTheFirstAccepted)
{
    constexpr int kCap = 3;
    ScopedTestLog log;
    AnswerServer server;
    server.SetMaxConnections(kCap);
    ASSERT_TRUE(server.Start(0));
    std::vector<std::unique_ptr<ChildProcess>> clients;
    for (int i = 0; i < kCap; ++i) {
        clients.push_back(std::make_unique<ChildProcess>());
        ASSERT_TRUE(clients.back()->Start(Socat(server.GetPort())));
        ASSERT_TRUE(Ask(*clients[i], CString::FromUtf8("client " + std::to_string(i)))) << i;
        // Keeps the moments of last activity clearly apart, so which connection has been idle
        // longest does not hang on the resolution of the server's clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // The first one speaks again: the second is idle longest now.
    ASSERT_TRUE(Ask(*clients[0], u"again"));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ChildProcess extra;
    ASSERT_TRUE(extra.Start(Socat(server.GetPort())));
    EXPECT_TRUE(Ask(extra, u"one more"));
    // Acceptance order is 0, 1, 2, but after client 0 spoke again the order by last activity is 1,
    // 2, 0. Evicting the first accepted would close client 0 and fail the next check.
    EXPECT_TRUE(clients[1]->WaitOutputEnd(5000));
    EXPECT_TRUE(Ask(*clients[0], u"still here"));
    EXPECT_TRUE(Ask(*clients[2], u"still here"));
}

// At the cap a connection between requests goes before one in the middle of a request, even
// when that one has been idle longer.
TEST(TCPServer, AtTheCapAConnectionInTheMiddleOfARequestIsKept)
{
    constexpr int kCap = 3;
    ScopedTestLog log;
    AnswerServer server;
    server.SetMaxConnections(kCap);
    ASSERT_TRUE(server.Start(0));
    const std::string request = Request(u"half a request");
    ChildProcess partial;
    ASSERT_TRUE(partial.Start(Socat(server.GetPort())));
    // Leaves the server holding an incomplete frame. AnswerServer then reports pending input
    // through IsInputPending, and that is what sets this connection apart from one between
    // requests.
    ASSERT_TRUE(partial.Write(request.substr(0, request.size() / 2)));
    ASSERT_TRUE(WaitFor([&] { return server.GetConnectionCount() == 1; }, 5000));
    // Makes the half request older than both clients that follow, so by idle time alone it would
    // be the first to go.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::vector<std::unique_ptr<ChildProcess>> clients;
    for (int i = 0; i < 2; ++i) {
        clients.push_back(std::make_unique<ChildProcess>());
        ASSERT_TRUE(clients.back()->Start(Socat(server.GetPort())));
        ASSERT_TRUE(Ask(*clients[i], CString::FromUtf8("client " + std::to_string(i)))) << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ChildProcess extra;
    ASSERT_TRUE(extra.Start(Socat(server.GetPort())));
    EXPECT_TRUE(Ask(extra, u"one more"));
    // (Not the half request: its client would be written to after it ended.)
    ASSERT_TRUE(clients[0]->WaitOutputEnd(5000));
    // The rest of the request is answered.
    std::string reply;
    const std::string expected = Answer(u"half a request");
    // The answer comes out right only if the server kept both the connection and the first half it
    // had buffered.
    ASSERT_TRUE(partial.Write(request.substr(request.size() / 2)));
    EXPECT_TRUE(partial.ReadExactly(expected.size(), reply, 5000));
    EXPECT_EQ(reply, expected);
    EXPECT_TRUE(Ask(*clients[1], u"still here"));
}

TEST(TCPServer, BoundWiderServesOnlyPeersOnTheAllowList)
{
    ScopedTestLog log;
    AnswerServer server;
    server.SetBindAddress(u"127.0.0.2");
    server.SetAllowList({CString(u"127.0.0.3")});
    ASSERT_TRUE(server.Start(0));

    ChildProcess refused;
    ASSERT_TRUE(refused.Start(Socat(server.GetPort(), "127.0.0.2", "127.0.0.1")));
    // The result is ignored on purpose: the server may have closed the connection already, in
    // which case the write can fail.
    refused.Write(Request(u"let me in"));
    std::size_t nAnswered = 0;
    EXPECT_TRUE(refused.WaitOutputEnd(3000, &nAnswered));
    EXPECT_EQ(nAnswered, 0u);

    ChildProcess allowed;
    ASSERT_TRUE(allowed.Start(Socat(server.GetPort(), "127.0.0.2", "127.0.0.3")));
    EXPECT_TRUE(Ask(allowed, u"hello"));
    // Just the allowed peer is counted: the refused one was turned away before OnAccept, so the
    // subclass never saw it.
    EXPECT_EQ(server.m_nAccepts.load(), 1);
    EXPECT_NE(log.Text().find("from 127.0.0.1 refused"), std::string::npos);
}

TEST(TCPServer, AllowListEntries)
{
    struct Case {
        const char* bind;
        std::vector<CString> allow;
        const char* peer;
        bool bAllowed;
    } const cases[] = {
        {"", {}, "10.0.0.1", true},  // on 127.0.0.1 every peer is local
        {"127.0.0.1", {}, "10.0.0.1", true},
        {"127.0.0.2", {}, "127.0.0.1", false},
        {"127.0.0.2", {CString(u"10.1.2.3")}, "10.1.2.3", true},
        {"127.0.0.2", {CString(u"10.1.2.3")}, "10.1.2.30", false},
        {"127.0.0.2", {CString(u"10.1.")}, "10.1.200.7", true},
        {"127.0.0.2", {CString(u"10.1.")}, "10.10.0.1", false},
        {"127.0.0.2", {CString(u"192.168.0.0/16")}, "192.168.44.5", true},
        {"127.0.0.2", {CString(u"192.168.0.0/16")}, "192.169.0.1", false},
        {"127.0.0.2", {CString(u"0.0.0.0/0")}, "8.8.8.8", true},
        {"127.0.0.2", {CString(u"10.0.0.0/40"), CString(u"ten"), CString(u"")}, "10.0.0.1", false},
    };
    ScopedTestLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bind) + " " + c.peer);
        CTCPServerThread server;
        server.SetAllowList(c.allow);
        // The bind address counts once the server started.
        server.SetBindAddress(CString::FromUtf8(c.bind));
        ASSERT_TRUE(server.Start(0));
        posixsock::IPv4 peer = 0;
        ASSERT_TRUE(posixsock::ParseIPv4(c.peer, peer));
        // IsPeerAllowed takes the address as a number, so no connection from that peer is needed
        // and addresses outside this machine can be tried.
        EXPECT_EQ(server.IsPeerAllowed(peer), c.bAllowed ? TRUE : FALSE);
    }
}

TEST(TCPServer, MalformedFramesDropOnlyTheirConnection)
{
    struct Case {
        const char* name;
        const char* hex;
    } const cases[] = {
        {"length 5", "05000000 01"},
        {"length 0x7FFFFFFF", "ffffff7f 01000000 01000000"},
        {"string past the end", "12000000 00000000 00000000 fffeff05 7800"},
    };
    ScopedTestLog log;
    AnswerServer server;
    ASSERT_TRUE(server.Start(0));
    ChildProcess good;
    ASSERT_TRUE(good.Start(Socat(server.GetPort())));
    ASSERT_TRUE(Ask(good, u"before"));
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case number keeps the file names apart; the case names contain spaces and would be
        // awkward in a shell command.
        const std::string hex = log.Folder() / ("bad" + std::to_string(nCase) + ".hex");
        const std::string bin = log.Folder() / ("bad" + std::to_string(nCase) + ".bin");
        ++nCase;
        WriteText(hex, c.hex);
        // xxd -r -p turns plain hex back into bytes and skips the spaces that group the digits.
        ASSERT_EQ(std::system(("xxd -r -p '" + hex + "' '" + bin + "'").c_str()), 0);
        ChildProcess bad;
        ASSERT_TRUE(bad.Start(Socat(server.GetPort())));
        ASSERT_TRUE(bad.Write(ReadText(bin)));
        // The connection is dropped although the client keeps it open.
        std::size_t nAnswered = 0;
        EXPECT_TRUE(bad.WaitOutputEnd(3000, &nAnswered));
        EXPECT_EQ(nAnswered, 0u);
        // The good connection is asked after each bad one, so an error that spilled over to other
        // connections is tied to the case that caused it.
        EXPECT_TRUE(Ask(good, CString::FromUtf8(std::string("after ") + c.name)));
    }
    ASSERT_TRUE(WaitFor([&] { return server.m_nCloses.load() == 3; }, 3000));
    const std::string text = log.Text();
    EXPECT_NE(text.find("ERR: Socket("), std::string::npos);
    EXPECT_NE(text.find("frame length 5 out of bounds"), std::string::npos);
    EXPECT_NE(text.find("frame length 2147483647 out of bounds"), std::string::npos);
    EXPECT_NE(text.find("frame cannot be loaded"), std::string::npos);
    // Three bad connections are gone and the good one remains.
    EXPECT_EQ(server.GetConnectionCount(), 1);
    ExpectWellOrdered(server);
}

// A plain client socket of the test.
int ConnectRaw(int nPort, int nReceiveBuffer = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before connecting because TCP settles the window scale during the handshake. A small
    // buffer makes the server's writes stall early, which the tests of unread output depend on.
    if (nReceiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &nReceiveBuffer, sizeof(nReceiveBuffer));
    if (posixsock::ConnectSocket(fd, posixsock::kLoopback, nPort, 2000) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Six clients send 200 frames each at the same time to a server with four workers. This puts
// pressure on two promises at once: the frames of one connection stay in order, and callbacks do
// not overlap even across connections.
TEST(TCPServer, ManyFramesFromSeveralClientsArriveInOrderWithoutOverlap)
{
    ScopedTestLog log;
    AnswerServer server;
    server.SetWorkerCount(4);
    ASSERT_TRUE(server.Start(0));
    constexpr int kClients = 6;
    constexpr int kFrames = 200;
    std::vector<std::thread> threads;
    std::atomic<int> nAnswers{0};
    for (int c = 0; c < kClients; ++c)
        threads.emplace_back([&, c] {
            const int fd = ConnectRaw(server.GetPort());
            ASSERT_GE(fd, 0);
            // The whole stream is prepared first and sent before any answer is read, so the server
            // has to go on taking requests while its answers pile up unread.
            std::string all;
            std::size_t nExpected = 0;
            for (int i = 0; i < kFrames; ++i) {
                const CString text = CString::FromUtf8(std::to_string(c) + ":" + std::to_string(i));
                all += Request(text);
                nExpected += Answer(text).size();
            }
            // Sent in uneven pieces so frames straddle reads.
            for (std::size_t pos = 0; pos < all.size();) {
                // The piece length runs from 7 to 119 bytes depending on the position: 7 bytes at
                // 0, 14 at 7, 28 at 21. The min keeps the last piece within the data.
                const std::size_t piece = std::min<std::size_t>(all.size() - pos, 7 + (pos % 113));
                ASSERT_EQ(posixsock::SendAll(fd, all.data() + pos, piece), static_cast<long>(piece));
                pos += piece;
            }
            std::size_t nGot = 0;
            char buf[65536];
            while (nGot < nExpected) {
                const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
                if (n <= 0)
                    break;
                nGot += static_cast<std::size_t>(n);
            }
            EXPECT_EQ(nGot, nExpected);
            // Reached only if no ASSERT returned from the lambda early. An ASSERT ends just this
            // thread's function, so the comparison with kClients after the joins is what notices a
            // client that gave up.
            nAnswers += 1;
            ::close(fd);
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(nAnswers.load(), kClients);
    ASSERT_TRUE(WaitFor([&] { return server.m_nCloses.load() == kClients; }, 3000));
    ASSERT_EQ(server.Connections().size(), static_cast<std::size_t>(kClients));
    for (const auto& [s, texts] : server.Connections()) {
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(kFrames));
        const std::string first = texts[0].ToUtf8();
        // Connections are listed in order of acceptance, which need not match the thread numbers.
        // The client number is therefore read from the first text, "3:0" giving "3", and the rest
        // must be "3:1", "3:2" and so on.
        const std::string client = first.substr(0, first.find(':'));
        for (int i = 0; i < kFrames; ++i)
            EXPECT_EQ(texts[i].ToUtf8(), client + ":" + std::to_string(i));
    }
    ExpectWellOrdered(server);
}

TEST(TCPServer, PeerThatStopsReadingIsDroppedAfterTheIdleTimeout)
{
    ScopedTestLog log;
    AnswerServer server;
    // Short, so that the stalled connection is dropped well within the 3000 ms the test waits for
    // it.
    server.SetIdleTimeout(300);
    ASSERT_TRUE(server.Start(0));
    const int fd = ConnectRaw(server.GetPort(), 4096);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WaitFor([&] { return server.GetConnectionCount() == 1; }, 3000));
    // The client's handle on the server side: the only connection.
    SOCKET hServerSide = 0;
    // Repeats until OnAccept has put the connection on record, so front() is never called on an
    // empty list. Each attempt sends one more complete request, which does no harm here because
    // the answers are left unread anyway.
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::string a = Request(u"who");
            posixsock::SendAll(fd, a.data(), a.size());
            const auto all = server.Connections();
            if (all.empty())
                return false;
            hServerSide = all.front().first;
            return true;
        },
        3000));
    CNetPacket big;
    std::vector<BYTE> bytes(32u * 1024u * 1024u, 0x55);
    big.Append(bytes.data(), bytes.size());
    // Queued at once; the connection goes once its output stayed unread past the timeout.
    const auto start = std::chrono::steady_clock::now();
    // The return value is the full 33554432 bytes although the peer reads nothing: it reports what
    // was queued, not what was written to the socket.
    EXPECT_EQ(server.SendToClient(hServerSide, &big), static_cast<int>(bytes.size()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The kernel's buffers take a part of the 32 MiB at most; the larger share must still be
    // counted as waiting in the server.
    EXPECT_GT(server.GetQueuedOutput(), bytes.size() / 2);
    EXPECT_TRUE(WaitFor([&] { return server.m_nCloses.load() == 1; }, 3000));
    // The dropped output leaves the server's count.
    EXPECT_EQ(server.GetQueuedOutput(), 0u);
    EXPECT_NE(log.Text().find("idle with unread output - closing."), std::string::npos);
    ::close(fd);
    // A send to a handle that is gone fails.
    CNetPacket small;
    small.Append("x", 1);
    EXPECT_EQ(server.SendToClient(hServerSide, &small), 0);
}

TEST(TCPServer, StopEndsTheThreadsAndClosesConnectionsThenStartsAgain)
{
    ScopedTestLog log;
    AnswerServer server;
    ASSERT_TRUE(server.Start(0));
    const int nPort = server.GetPort();
    const int fd = ConnectRaw(nPort);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WaitFor([&] { return server.GetConnectionCount() == 1; }, 3000));
    ASSERT_TRUE(server.Stop());
    EXPECT_FALSE(server.IsRunning());
    EXPECT_EQ(server.GetConnectionCount(), 0);
    char c;
    // Zero means an orderly end. The client sent nothing, so the server had no unread input at its
    // close, which would have made the kernel answer with a reset and recv return -1.
    EXPECT_EQ(::recv(fd, &c, 1, 0), 0);  // closed by the server
    ::close(fd);
    // Stopped means stopped: nothing listens.
    EXPECT_EQ(ConnectRaw(nPort), -1);

    // The same port again, not a free one: the server closed its side of the old connection first,
    // so the port may still have a connection in TIME_WAIT and must be bindable all the same.
    ASSERT_TRUE(server.Start(nPort));
    ChildProcess client;
    ASSERT_TRUE(client.Start(Socat(nPort)));
    // An answer shows that the second start brought up the listener, the workers and the
    // callbacks, not just the running flag.
    EXPECT_TRUE(Ask(client, u"again"));
    ExpectWellOrdered(server);
}

// Sends a request on a raw client socket and reads its answer.
bool AskRaw(int fd, const CString& strText)
{
    const std::string request = Request(strText);
    const std::string expected = Answer(strText);
    if (posixsock::SendAll(fd, request.data(), request.size()) != static_cast<long>(request.size()))
        return false;
    std::string reply;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (reply.size() < expected.size() && std::chrono::steady_clock::now() < end) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 100) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n <= 0)
            return false;
        reply.append(buf, static_cast<std::size_t>(n));
    }
    return reply == expected;
}

// A connection's accept, data and close reach the subclass with its socket, and the log names
// that socket; a send to it afterwards fails and says so.
TEST(TCPServer, AConnectionIsLoggedByItsSocketFromAcceptToClose)
{
    ScopedTestLog log;
    AnswerServer server;
    ASSERT_TRUE(server.Start(0));
    const int fd = ConnectRaw(server.GetPort());
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(AskRaw(fd, u"hello"));
    ::close(fd);
    ASSERT_TRUE(WaitFor([&] { return server.m_nCloses.load() == 1; }, 3000));
    const auto connections = server.Connections();
    ASSERT_EQ(connections.size(), 1u);
    const SOCKET s = connections[0].first;
    // One request gives one text, however many receives it took.
    EXPECT_EQ(connections[0].second, std::vector<CString>{u"hello"});
    ExpectWellOrdered(server);
    const std::string text = log.Text();
    const std::string socket = std::to_string(s);
    EXPECT_NE(text.find("MSG: New Client Socket " + socket + " Connected"), std::string::npos) << text;
    EXPECT_NE(text.find("MSG: One Socket(" + socket + ") Disconnected!"), std::string::npos) << text;
    CNetPacket packet;
    packet.Append("x", 1);
    EXPECT_EQ(server.SendToClient(s, &packet), 0);
    // The log is read anew because text was copied before this send failed.
    EXPECT_NE(log.Text().find("ERR: 发送TCP数据出现异常!(hSocket=" + socket + ")"), std::string::npos);
}

// The answer server, telling a connection it closes for a new one why.
class RefusingServer : public AnswerServer {
public:
    static std::string Refusal()
    {
        CNetMessage m;
        m.m_nKind = CNetMessage::kindNote;
        m.m_note.m_nCode = 503;
        m.m_note.m_strText = u"Too many connections.";
        return FrameOf(m);
    }
    BOOL GetRefusal(CNetPacket* pPacket) override
    {
        const std::string frame = Refusal();
        pPacket->Assign(frame.data(), frame.size());
        // TRUE says that the packet holds something to send before the connection is closed.
        return TRUE;
    }
};

// A connection closed for room at the cap reads why, then the end of its input; the subclass
// sees it go once, when it is closed for room, and not again when its peer hangs up after.
TEST(TCPServer, AConnectionClosedForRoomIsToldWhyAndSeenToGoOnce)
{
    ScopedTestLog log;
    RefusingServer server;
    server.SetMaxConnections(2);
    ASSERT_TRUE(server.Start(0));
    // It never sends a byte: the first to go.
    const int quiet = ConnectRaw(server.GetPort());
    ASSERT_GE(quiet, 0);
    // Waiting here makes quiet the first entry in Connections(), so that hQuiet really is the
    // server's socket for it. Connecting the others earlier would leave that order open.
    ASSERT_TRUE(WaitFor([&] { return server.m_nAccepts.load() == 1; }, 5000));
    const SOCKET hQuiet = server.Connections()[0].first;
    const int first = ConnectRaw(server.GetPort());
    EXPECT_TRUE(AskRaw(first, u"first"));
    const int second = ConnectRaw(server.GetPort());
    // The third connection exceeds the cap of 2. "first" has sent a request and quiet has not, so
    // quiet makes room.
    EXPECT_TRUE(AskRaw(second, u"second"));
    std::string got;
    bool bEnded = false;
    // At most 50 waits of 100 ms, about five seconds. The refusal may come in several pieces, so
    // reading goes on until recv reports the end.
    for (int i = 0; i < 50 && !bEnded; ++i) {
        pollfd pfd{quiet, POLLIN, 0};
        if (::poll(&pfd, 1, 100) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::recv(quiet, buf, sizeof(buf), 0);
        bEnded = n <= 0;
        if (n > 0)
            got.append(buf, static_cast<std::size_t>(n));
    }
    EXPECT_TRUE(bEnded);
    EXPECT_EQ(got, RefusingServer::Refusal());
    // Sent whole, none of it is counted as output still waiting (while it lingers).
    EXPECT_TRUE(WaitFor([&] { return server.GetQueuedOutput() == 0; }, 1000)) << server.GetQueuedOutput();
    // Hung up: the server lets its socket go.
    ::close(quiet);
    // Server and test share one process, so the server's descriptor can be probed directly:
    // F_GETFD returns -1 once it is closed. The close count cannot tell this, as it rose when the
    // connection was evicted.
    ASSERT_TRUE(WaitFor([&] { return ::fcntl(hQuiet, F_GETFD) == -1; }, 5000));
    // Still 1 after the hang-up: the eviction was reported and the later end of the lingering
    // socket was not.
    EXPECT_EQ(server.m_nCloses.load(), 1);
    ExpectWellOrdered(server);
    EXPECT_TRUE(AskRaw(first, u"still here"));
    EXPECT_TRUE(AskRaw(second, u"still here"));
    ::close(first);
    ::close(second);
}

// Keeps a tag with each connection from its accept on; records the tag each receive reads.
class TaggingServer : public AnswerServer {
public:
    using CTCPServerThread::GetConnectionData;
    using CTCPServerThread::SetConnectionData;
    void OnAccept(SOCKET s) override
    {
        {
            std::lock_guard<std::mutex> lock(m_tagLock);
            // Adds 1 when data is already present at the accept, that is, left over from an
            // earlier connection; the test expects the sum to stay 0.
            m_nAcceptsWithData += GetConnectionData() != nullptr;
            // Each tag is allocated separately because the server is given its address. Elements
            // stored directly in the vector would move when it grows and leave the stored pointers
            // dangling.
            m_tags.push_back(std::make_unique<SOCKET>(s));
            SetConnectionData(m_tags.back().get());
        }
        AnswerServer::OnAccept(s);
    }
    void OnReceiveMsg(SOCKET s, CNetPacket* pPacket) override
    {
        const auto* pTag = static_cast<const SOCKET*>(GetConnectionData());
        {
            std::lock_guard<std::mutex> lock(m_tagLock);
            // INVALID_SOCKET stands for "no data", so a missing tag fails the comparison with s
            // instead of being dereferenced.
            m_read.emplace_back(s, pTag ? *pTag : INVALID_SOCKET);
        }
        AnswerServer::OnReceiveMsg(s, pPacket);
    }
    // Each receive's socket and the tag it read.
    std::vector<std::pair<SOCKET, SOCKET>> Read()
    {
        std::lock_guard<std::mutex> lock(m_tagLock);
        return m_read;
    }
    int m_nAcceptsWithData = 0;

private:
    std::mutex m_tagLock;
    std::vector<std::unique_ptr<SOCKET>> m_tags;
    std::vector<std::pair<SOCKET, SOCKET>> m_read;
};

// The refusing server whose receives wait until let go: a connection in its receive is no room.
class HeldRefusingServer : public RefusingServer {
public:
    // Let must come first: a receive still waiting in the hold would never return, and Stop could
    // not end its thread. Stopping here, before the base destructor, also keeps the mutex and the
    // condition variable alive for as long as a callback may use them.
    ~HeldRefusingServer() override
    {
        Let();
        Stop();
    }
    void OnReceiveMsg(SOCKET s, CNetPacket* pPacket) override
    {
        {
            // The hold comes before the base class's handling, so nothing is cut or answered until
            // Let. Because m_bLet is never reset, receives after the release pass straight
            // through.
            std::unique_lock<std::mutex> lock(m_holdLock);
            ++m_nHeld;
            // One condition variable serves two conditions, a receive has arrived and the hold is
            // lifted. That is why both sides use notify_all: notify_one could wake a waiter whose
            // condition is still false and leave the other asleep.
            m_held.notify_all();
            m_held.wait(lock, [this] { return m_bLet; });
        }
        RefusingServer::OnReceiveMsg(s, pPacket);
    }
    bool WaitHeld()
    {
        std::unique_lock<std::mutex> lock(m_holdLock);
        return m_held.wait_for(lock, std::chrono::seconds(5), [this] { return m_nHeld > 0; });
    }
    void Let()
    {
        std::lock_guard<std::mutex> lock(m_holdLock);
        m_bLet = true;
        m_held.notify_all();
    }

private:
    std::mutex m_holdLock;
    std::condition_variable m_held;
    int m_nHeld = 0;
    bool m_bLet = false;
};

// A connection refused for want of room that sends at once, more than the sockets hold, has its
// input taken and dropped: it reads why, then the end of its input, never a reset.
TEST(TCPServer, ARefusedConnectionThatSpeaksAtOnceReadsWhyAndTheEnd)
{
    ScopedTestLog log;
    HeldRefusingServer server;
    server.SetMaxConnections(1);
    ASSERT_TRUE(server.Start(0));
    const int busy = ConnectRaw(server.GetPort());
    ASSERT_GE(busy, 0);
    const std::string request = Request(u"busy");
    ASSERT_EQ(posixsock::SendAll(busy, request.data(), request.size()), static_cast<long>(request.size()));
    // The only place under the cap is now taken by a connection in the middle of a callback, which
    // cannot be closed for room. The next connection must therefore be refused rather than let in.
    ASSERT_TRUE(server.WaitHeld());

    const int refused = ConnectRaw(server.GetPort());
    ASSERT_GE(refused, 0);
    // 4 MiB, meant to exceed what both sockets buffer, so the loop can finish only if the server
    // keeps reading. If it closed with input unread, the kernel would send a reset, and the peer
    // could lose the refusal before reading it.
    const std::string junk(4u << 20, 'x');
    std::size_t nSent = 0;
    while (nSent < junk.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the test program.
        const ssize_t n = ::send(refused, junk.data() + nSent, junk.size() - nSent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        nSent += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(nSent, junk.size()) << std::strerror(errno);
    ::shutdown(refused, SHUT_WR);
    std::string got;
    // Starts at 1 so that the loop is entered. If nothing ever arrives it keeps that value, and
    // the check for 0 below fails instead of passing by accident.
    ssize_t nLast = 1;
    int nError = 0;
    for (int i = 0; i < 100 && nLast > 0; ++i) {
        pollfd pfd{refused, POLLIN, 0};
        if (::poll(&pfd, 1, 100) <= 0)
            continue;
        char buf[256];
        nLast = ::recv(refused, buf, sizeof(buf), 0);
        // errno is saved at once, before another call can change it, and is used only for the
        // failure message.
        nError = nLast < 0 ? errno : 0;
        if (nLast > 0)
            got.append(buf, static_cast<std::size_t>(nLast));
    }
    EXPECT_EQ(nLast, 0) << std::strerror(nError);
    EXPECT_EQ(got, RefusingServer::Refusal());
    server.Let();
    std::string reply;
    const std::string expected = Answer(u"busy");
    for (int i = 0; i < 50 && reply.size() < expected.size(); ++i) {
        pollfd pfd{busy, POLLIN, 0};
        if (::poll(&pfd, 1, 100) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::recv(busy, buf, sizeof(buf), 0);
        if (n <= 0)
            break;
        reply.append(buf, static_cast<std::size_t>(n));
    }
    // The held connection gets its answer after the release, so refusing the other one did not
    // disturb it.
    EXPECT_EQ(reply, expected);
    EXPECT_NE(log.Text().find("Too many connections - closing socket."), std::string::npos);
    ::close(refused);
    ::close(busy);
}

// What the subclass keeps with a connection in its accept is what each receive of that
// connection reads; a new connection starts with none, and outside the callbacks there is none.
TEST(TCPServer, EachReceiveReadsWhatItsConnectionsAcceptKept)
{
    ScopedTestLog log;
    TaggingServer server;
    server.SetWorkerCount(2);
    ASSERT_TRUE(server.Start(0));
    const int a = ConnectRaw(server.GetPort());
    const int b = ConnectRaw(server.GetPort());
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // The two connections take turns, so with two workers a tag kept per thread instead of per
    // connection could be read by the wrong one.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(AskRaw(a, u"a"));
        EXPECT_TRUE(AskRaw(b, u"b"));
    }
    const auto read = server.Read();
    // Two rounds on two connections give at least four receives; a request split by TCP would add
    // more.
    ASSERT_GE(read.size(), 4u);
    for (const auto& [s, tag] : read)
        EXPECT_EQ(tag, s);
    EXPECT_EQ(server.m_nAcceptsWithData, 0);
    SOCKET outside = 7;
    // The test thread is not inside a callback, so there is no connection to attach the pointer to
    // and the call leaves nothing behind.
    server.SetConnectionData(&outside);
    EXPECT_EQ(server.GetConnectionData(), nullptr);
    ::close(a);
    ::close(b);
}

// TRUE when the peer closes the socket within the time.
bool ClosedWithin(int fd, int nMilliseconds)
{
    pollfd pfd{fd, POLLIN, 0};
    char ch;
    return ::poll(&pfd, 1, nMilliseconds) == 1 && ::recv(fd, &ch, 1, MSG_DONTWAIT) <= 0;
}

// Holds every free descriptor of the process until it goes.
class ScopedDescriptorsTaken {
public:
    // Opens /dev/null until open fails. The server lives in the same process, so it runs out of
    // descriptors together with the test.
    ScopedDescriptorsTaken()
    {
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_fds.push_back(fd);
    }
    ~ScopedDescriptorsTaken() { Release(); }
    // Not copyable, since two owners would close the same numbers twice, and the second close
    // could hit a descriptor that had been given out again in between.
    ScopedDescriptorsTaken(const ScopedDescriptorsTaken&) = delete;
    ScopedDescriptorsTaken& operator=(const ScopedDescriptorsTaken&) = delete;
    // Clearing the list makes a second call, such as the one from the destructor, harmless.
    void Release()
    {
        for (int fd : m_fds)
            ::close(fd);
        m_fds.clear();
    }
    // Reads the errno left by the open that ended the constructor's loop, so it has to be asked
    // right after construction, before another call can overwrite it.
    bool IsFull() const { return errno == EMFILE && !m_fds.empty(); }

private:
    std::vector<int> m_fds;
};

TEST(TCPServer, OutOfDescriptorsTheListenerRestsServesOnAndAcceptsAgain)
{
    ScopedTestLog log;
    AnswerServer server;
    ASSERT_TRUE(server.Start(0));
    const int held = ConnectRaw(server.GetPort());
    ASSERT_GE(held, 0);
    ASSERT_TRUE(AskRaw(held, u"before"));
    // Sockets made while descriptors are still free; they connect once none is.
    std::vector<int> waiting;
    for (int i = 0; i < 3; ++i)
        waiting.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    {
        ScopedDescriptorsTaken taken;
        ASSERT_TRUE(taken.IsFull());
        // Connecting works although the server has no descriptor to accept with: the kernel
        // completes the handshake and queues the connection in the listener's backlog.
        for (int fd : waiting)
            ASSERT_EQ(posixsock::ConnectSocket(fd, posixsock::kLoopback, server.GetPort(), 2000), 0);
        // Each is told by a close instead of hanging, and the connection held is served on.
        for (int fd : waiting)
            EXPECT_TRUE(ClosedWithin(fd, 2000));
        EXPECT_TRUE(AskRaw(held, u"meanwhile"));
        // Keeps the shortage going for a while, long enough for a listener that retried and logged
        // each time to write "Accept paused" more than once; the count below allows just one.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    for (int fd : waiting)
        ::close(fd);
    const int later = ConnectRaw(server.GetPort());
    ASSERT_GE(later, 0);
    EXPECT_TRUE(AskRaw(later, u"after"));
    const std::string text = log.Text();
    std::size_t nPaused = 0;
    // Counts the occurrences by searching on from one character past the last hit.
    for (std::size_t pos = text.find("Accept paused"); pos != std::string::npos; pos = text.find("Accept paused", pos + 1))
        ++nPaused;
    EXPECT_EQ(nPaused, 1u) << text;
    EXPECT_EQ(text.find("Accept Exception"), std::string::npos);
    EXPECT_NE(text.find("Accepting connections again."), std::string::npos);
    ::close(held);
    ::close(later);
}

// Far more output than the socket takes at once, read slowly through a small buffer: every
// partial write goes on where the last one stopped, so the peer gets each byte once, in order.
TEST(TCPServer, OutputWrittenInPiecesArrivesWholeAndInOrder)
{
    ScopedTestLog log;
    AnswerServer server;
    ASSERT_TRUE(server.Start(0));
    const int fd = ConnectRaw(server.GetPort(), 4096);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(AskRaw(fd, u"who"));
    const SOCKET hServerSide = server.Connections().front().first;
    std::string expected;
    // 6 MiB of a pattern in which a slip shows. i * 7 alone would repeat every 256 bytes, so 13 is
    // added for each block of 512: byte 511 is 249, and byte 512 is 13 where it would otherwise be
    // 0. The whole repeats after 131072 bytes, so a smaller shift cannot go unnoticed.
    for (std::size_t i = 0; i < (6u << 20); ++i)
        expected += static_cast<char>((i * 7 + (i >> 9) * 13) & 0xFF);
    CNetPacket first;
    first.Append(expected.data(), expected.size() / 2);
    CNetPacket second;
    // Two packets of 3145728 bytes each, so the boundary between queued packets is tested along
    // with partial writes inside one. The size is a subtraction, so no byte would be lost if the
    // total were odd.
    second.Append(expected.data() + expected.size() / 2, expected.size() - expected.size() / 2);
    EXPECT_GT(server.SendToClient(hServerSide, &first), 0);
    EXPECT_GT(server.SendToClient(hServerSide, &second), 0);
    // The server counts what the socket has not taken yet, and nothing once all is written.
    EXPECT_GT(server.GetQueuedOutput(), 0u);
    EXPECT_LE(server.GetQueuedOutput(), expected.size());
    std::string got;
    char buf[1024];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.size() < expected.size() && std::chrono::steady_clock::now() < end) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 100) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n <= 0)
            break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    ASSERT_EQ(got.size(), expected.size());
    // Compared inside EXPECT_TRUE so that a failure prints the position of the first difference
    // and not two strings of 6 MiB. mismatch may run over both because the sizes were asserted
    // equal just before.
    EXPECT_TRUE(got == expected) << "first difference at "
                                 << std::mismatch(got.begin(), got.end(), expected.begin()).first - got.begin();
    EXPECT_TRUE(WaitFor([&] { return server.GetQueuedOutput() == 0; }, 3000)) << server.GetQueuedOutput();
    ::close(fd);
}

TEST(TCPServer, BusyPortFailsWithBindAndClosedPortWithSelect)
{
    ScopedTestLog log;
    AnswerServer first;
    ASSERT_TRUE(first.Start(0));

    CTCPSocket s;
    s.Create();
    try {
        s.BindAndListen(first.GetPort(), CTCPServerThread::kBacklog);
        ADD_FAILURE() << "bound a busy port";
    } catch (const CMySocketException& e) {
        // The operation name tells which step failed, so a port in use can be told from a failure
        // to connect, reported further down as "select".
        EXPECT_EQ(e.GetOperation(), u"Bind");
        EXPECT_NE(e.GetErrorCode(), 0);
    }
    s.Close();

    AnswerServer second;
    EXPECT_FALSE(second.Start(first.GetPort()));
    EXPECT_FALSE(second.IsRunning());
    EXPECT_NE(log.Text().find("ERR: 启动服务器侦听线程出错!"), std::string::npos);

    // A port that nothing listens on: bound, never listening.
    CTCPSocket holder;
    holder.Create();
    // Holding the port bound keeps other programs from taking it, and as it never listens, a
    // connection to it is refused.
    holder.BindLocal(u"127.0.0.1", 0);
    const int nClosedPort = holder.GetLocalPort();
    CTCPSocket client;
    client.Create();
    const auto start = std::chrono::steady_clock::now();
    try {
        client.Connect(u"127.0.0.1", nClosedPort);
        ADD_FAILURE() << "connected to a closed port";
    } catch (const CMySocketException& e) {
        EXPECT_EQ(e.GetOperation(), u"select");
        CString text;
        e.GetErrorText(text);
        // With error 111, for instance, the text is "select error #111 \n", including the space
        // before the line break.
        EXPECT_EQ(text, CString(u"select error #") + CString::FromUtf8(std::to_string(e.GetErrorCode())) + u" \n");
    }
    // A refusal must be reported when it arrives and not after a wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_NE(log.Text().find("select() failed with error"), std::string::npos);
    client.Close();
    holder.Close();
}

TEST(TCPSocket, ProgramStartRaisesTheSoftDescriptorLimitToTheHardOne)
{
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    // With a hard limit of 1024 or less there is nothing to raise, so the test would prove
    // nothing.
    if (before.rlim_max <= 1024)
        GTEST_SKIP() << "the hard limit is 1,024";
    ScopedSoftLimit limit(1024);
    ASSERT_TRUE(limit.IsSet());
    EXPECT_EQ(posixsock::DescriptorLimit(), 1024);
    const long nRaised = posixsock::RaiseDescriptorLimit();
    rlimit after{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &after), 0);
    EXPECT_EQ(static_cast<rlim_t>(nRaised), after.rlim_cur);
    EXPECT_GT(after.rlim_cur, 1024u);
    // Either the hard limit was reached or the soft one is at least 65536; both are accepted, so
    // the test does not depend on how high the machine's hard limit is.
    EXPECT_TRUE(after.rlim_cur == before.rlim_max || after.rlim_cur >= (1u << 16)) << after.rlim_cur;
    // The servers then keep their cap below it with room for files.
    ScopedSoftLimit low(1024);
    AnswerServer server;
    ASSERT_TRUE(server.Start(0));
    // With 1024 descriptors the cap may be 896 at most, which leaves 128 for log files, the
    // listener and other needs of the process.
    EXPECT_LE(server.GetConnectionCap(), 1024 - 128);
}

TEST(TCPSocket, SendToAPeerThatLeftFailsWithoutASignal)
{
    ScopedTestLog log;
    CTCPSocket listener;
    listener.Create();
    listener.BindAndListen(0, 5);
    const int fd = ConnectRaw(listener.GetLocalPort());
    ASSERT_GE(fd, 0);
    CTCPSocket accepted;
    // Accept is polled until it reports a connection, since the listener may not have one ready at
    // the first call.
    ASSERT_TRUE(WaitFor([&] { return listener.Accept(accepted) == TRUE; }, 2000));
    ::close(fd);
    CNetPacket packet;
    std::vector<BYTE> bytes(256 * 1024, 1);
    packet.Append(bytes.data(), bytes.size());
    SocketContext context;
    context.InitSend(accepted, &packet);
    // The first send may still be taken; a later one meets the reset: an exception, no SIGPIPE.
    bool bThrown = false;
    // After the peer's close the first send can still succeed, because the kernel learns of it
    // only from the reset that comes back. Up to 20 tries leave time for that.
    for (int i = 0; i < 20 && !bThrown; ++i) {
        try {
            accepted.Send(&context);
        } catch (const CMySocketException& e) {
            bThrown = true;
            EXPECT_EQ(e.GetOperation(), u"WSASend");
        }
    }
    EXPECT_TRUE(bThrown);
    accepted.Close();
    listener.Close();
}

TEST(TCPSocket, HandlesAndErrorTexts)
{
    ScopedTestLog log;
    struct Case {
        const char16_t* operation;
        int nError;
        const char16_t* text;
    } const cases[] = {
        {u"select", 111, u"select error #111 \n"},
        {u"Bind", 0, u"Bind error"},
    };
    for (const Case& c : cases) {
        CString text;
        CMySocketException(c.operation, c.nError).GetErrorText(text);
        EXPECT_EQ(text, c.text);
    }

    CTCPSocket none;
    EXPECT_NO_THROW(none.Close());
    // Zero marks an object without a socket, and closing it does nothing. The check below that a
    // real handle is above 2 keeps it apart from this value and from the standard streams.
    EXPECT_EQ(none.GetHandle(), 0);

    CTCPSocket s;
    s.Create();
    const SOCKET h = s.GetHandle();
    EXPECT_GT(h, 2);
    {
        CTCPSocket copy(s);  // a copy going away leaves the socket open
    }
    // F_GETFD succeeds only on an open descriptor, so it shows that the copy's destructor closed
    // nothing; the same call returns -1 after Close.
    EXPECT_NE(::fcntl(h, F_GETFD), -1);
    int keepAlive = 0;
    int idle = 0;
    socklen_t len = sizeof(int);
    ::getsockopt(h, SOL_SOCKET, SO_KEEPALIVE, &keepAlive, &len);
    ::getsockopt(h, IPPROTO_TCP, TCP_KEEPIDLE, &idle, &len);
    EXPECT_EQ(keepAlive, 1);
    // TCP_KEEPIDLE is in seconds: the first keep-alive probe goes out after six seconds of
    // silence.
    EXPECT_EQ(idle, 6);
    s.Close();
    EXPECT_EQ(s.GetHandle(), 0);
    EXPECT_EQ(::fcntl(h, F_GETFD), -1);

    // A listening address that is not an address.
    CTCPSocket bad;
    bad.Create();
    EXPECT_THROW(bad.BindAndListen(0, 5, u"127.0.0"), CMySocketException);
    bad.Close();
}

}  // namespace

namespace {

TEST(TCPSocket, AddressTexts)
{
    struct Case {
        const char* text;
        bool bValid;
        posixsock::IPv4 address;
    } const cases[] = {
        {"127.0.0.1", true, 0x7F000001u},
        {"0.0.0.0", true, 0},
        {"255.255.255.255", true, 0xFFFFFFFFu},
        {"10.1.2.3", true, 0x0A010203u},
        {"1.2.3.256", false, 0},
        {"1.2.3", false, 0},
        {"1.2.3.4.5", false, 0},
        {" 1.2.3.4", false, 0},
        {"+1.2.3.4", false, 0},
        {"1.2.3.4 ", false, 0},
        {"1..2.3", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        posixsock::IPv4 address = 0;
        EXPECT_EQ(posixsock::ParseIPv4(c.text, address), c.bValid ? TRUE : FALSE);
        if (c.bValid) {
            EXPECT_EQ(address, c.address);
            // Formatting has to give back the very text that was parsed.
            EXPECT_EQ(posixsock::FormatIPv4(address), c.text);
        }
    }
}

}  // namespace
