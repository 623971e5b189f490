#pragma once
// The processor main frame's network object: the TCP print server and its client ids, the
// connection to a data server, the handling of every received message, the task-list reply
// and the hand-over of print requests to the print-request worker. The frame holds one and
// gives it a host for what only the program can do (its open templates, its user interface,
// printing).
//
// Threads: AddClient, RemoveClient and DispatchNetMessage arrive on the print server's threads
// (under the server's lock) or on the data-server client's thread; the commands, start-up,
// BroadcastTaskList and StopPrintServer run on the user-interface thread.
#include "cstring.h"
#include "zelnetowner.h"

#include <memory>
#include <mutex>
#include <vector>

class CNetCommand;
class CNetMessage;
class CPrintRequestJournal;
class CPrintRequestWorker;
class CZelClientThread;
class CZelServerThread;
class PrintRequest;
struct CPrintItem;

// The settings of the print server and the data-server connection (section "Setting").
namespace NetKeys {
inline constexpr LPCTSTR ServerPort = u"ServerPort";        // int
inline constexpr LPCTSTR AutoStart = u"AutoStart";          // int, 1: start with the main window
inline constexpr LPCTSTR DbServerIP = u"DbServerIP";        // 4 bytes, first number in the top byte
inline constexpr LPCTSTR DbServerPort = u"DbServerPort";    // 4 bytes
inline constexpr LPCTSTR ServerBind = u"ServerBind";        // text, "127.0.0.1" when unset
inline constexpr LPCTSTR ServerAllow = u"ServerAllow";      // text, peers served when bound wider
inline constexpr LPCTSTR RequestRoots = u"RequestRoots";    // text, folders print requests may use
}  // namespace NetKeys

// The main frame's commands that reach the network object.
constexpr UINT ID_SERVER_TOGGLE = 73;
constexpr UINT ID_OPEN_PRINT_SERVER = 32797;
constexpr UINT ID_CLOSE_PRINT_SERVER = 32800;
constexpr UINT ID_CONNECT_TO_SERVER = 32828;

// What the program gives the network object. Every call may come from a network or worker
// thread; the program marshals to its user-interface thread what needs it.
class CPrintServerHost {
public:
    virtual ~CPrintServerHost() = default;
    // The full paths of the open templates, in the order of the document list (asked on
    // several network threads at once).
    virtual std::vector<CString> GetOpenTemplatePaths() { return {}; }
    // A data server's answer: shown to the user without making the caller wait.
    virtual void ShowServerText(const CString& /*strText*/) {}
    // Carries out one print request (on the print-request worker's thread); by default
    // CPrintRequestWorker::ProcessRequest.
    virtual void ProcessPrintRequest(const CPrintItem& item);
    // Whether a running server may be closed (the user-interface thread); TRUE goes on.
    virtual BOOL ConfirmStopServer() { return TRUE; }
};

class CPrintServerLink : public CZelNetOwner {
public:
    static constexpr int kStartupPort = 5267;
    static constexpr int kDefaultDbServerPort = 5277;
    static constexpr DWORD kDefaultDbServerIP = 0x7F000001;

    explicit CPrintServerLink(CPrintServerHost* pHost = nullptr);
    // Ends the worker (quit item), stops the server without asking and closes the data-server
    // connection.
    virtual ~CPrintServerLink();
    CPrintServerLink(const CPrintServerLink&) = delete;
    CPrintServerLink& operator=(const CPrintServerLink&) = delete;

    // Main window creation: with "AutoStart" 1 starts the server on "ServerPort" (5267 when
    // missing). TRUE when a server runs afterwards; a failed start keeps none.
    BOOL StartAtStartup();
    // Commands 32797 and 73 after the port dialog's OK: stops a running server, starts a new
    // one on the port; on success logs it and stores "ServerPort" and "AutoStart", on failure
    // logs it and keeps no server (settings untouched).
    BOOL OpenPrintServer(int nPort, int nAutoStart);
    // Command 32800: asks the host, then stops and deletes the server; 0 when none ran or the
    // host said no. The client ids stay.
    int StopPrintServer();
    // The program's exit: stops and deletes the server without asking; 0 when none ran.
    int ShutdownPrintServer();
    // Command 32828 after the data-server dialog's OK: replaces the connection, connects and
    // sends the database command "Return IN". FALSE (no connection kept) when it failed.
    BOOL ConnectToServer(const CString& strAddress, int nPort);

    void AddClient(SOCKET nClientId) override;
    void RemoveClient(SOCKET nClientId) override;
    // Envelope kind 1 goes to DispatchNetCommand, kind 0 to the (empty) note handler, any
    // other is ignored. The message stays the caller's.
    void DispatchNetMessage(SOCKET nClientId, CNetMessage* pMessage) override;
    // The task-list request (command kind 1): its answer reads only the host's template list.
    BOOL IsUnlockedMessage(const CNetMessage& message) const override;
    // Kind 1: the task list to the sender; kind 2: checked, then queued; kind 6: logged and
    // shown through the host; every other kind is ignored.
    void DispatchNetCommand(SOCKET nClientId, CNetCommand* pCommand);
    // What a print-server client sent: as DispatchNetMessage, but a database result (kind 6)
    // is taken only from the data-server connection and is refused and logged here.
    void DispatchServerMessage(SOCKET nClientId, CNetMessage* pMessage);
    // The task list ("Quorvantis" and the open templates) to one client; FALSE when no server
    // runs or the send failed.
    BOOL SendTaskList(SOCKET nClientId);
    // The task list to every client id, in list order.
    void BroadcastTaskList();
    // Hands a copy of the request to the worker (made and started on first use), noted first
    // in the journal when the link keeps one; 1.
    int QueuePrintRequest(const PrintRequest& request, int nPathRule = 0);
    // From now on every accepted request is journalled in the folder until it is done.
    void SetJournalFolder(const CString& strFolder);
    // The program's start, once it can print: the requests an earlier run left in the journal
    // are queued again, or named and moved to their error folder when their printing had
    // begun. The number of entries handled.
    int RecoverJournal();

    // A request received from a peer may be queued: its paths are made absolute canonical
    // paths (in place) that lie under the request roots, and a split request prints at least
    // one record per batch. FALSE with the reason otherwise.
    BOOL CheckPrintRequest(PrintRequest& rRequest, CString& strReason) const;
    // "RequestRoots" (";"-separated), else the template folder and the data folder.
    static std::vector<CString> GetRequestRoots();
    // The path resolved now (every link followed) is the path itself and lies under a request
    // root.
    static BOOL StaysInRequestRoots(const CString& strPath);

    // Connections allowed at once by servers started from now on (the library's cap unless
    // set).
    void SetMaxConnections(int nMax) { m_nMaxConnections = nMax; }

    BOOL HasPrintServer() const;
    std::shared_ptr<CZelServerThread> GetPrintServer() const;
    CZelClientThread* GetDataClient() const { return m_pClient.get(); }
    std::vector<SOCKET> GetClientIds() const;
    // Whether the command can be chosen now.
    BOOL IsCommandEnabled(UINT nID) const;

protected:
    // Envelope kind 0: nothing is done with a note.
    virtual void OnNetNote(SOCKET nClientId, CNetMessage* pMessage);

private:
    // The print server's owner: its reports reach the link marked as a client's.
    class CServerOwner : public CZelNetOwner {
    public:
        explicit CServerOwner(CPrintServerLink& link) : m_link(link) {}
        void AddClient(SOCKET nClientId) override { m_link.AddClient(nClientId); }
        void RemoveClient(SOCKET nClientId) override { m_link.RemoveClient(nClientId); }
        void DispatchNetMessage(SOCKET nClientId, CNetMessage* pMessage) override
        {
            m_link.DispatchServerMessage(nClientId, pMessage);
        }
        BOOL IsUnlockedMessage(const CNetMessage& message) const override { return m_link.IsUnlockedMessage(message); }

    private:
        CPrintServerLink& m_link;
    };

    std::shared_ptr<CZelServerThread> NewServer() const;
    void SetPrintServer(std::shared_ptr<CZelServerThread> pServer);

    CPrintServerHost* m_pHost;
    CPrintServerHost m_noHost;
    CServerOwner m_serverOwner{*this};
    int m_nMaxConnections = 0;

    mutable std::mutex m_serverLock;
    std::shared_ptr<CZelServerThread> m_pServer;
    std::unique_ptr<CZelClientThread> m_pClient;
    mutable std::mutex m_clientsLock;
    std::vector<SOCKET> m_clientIds;
    int QueueItem(CPrintItem item);

    std::mutex m_workerLock;
    std::unique_ptr<CPrintRequestWorker> m_pWorker;
    std::shared_ptr<CPrintRequestJournal> m_pJournal;
};
