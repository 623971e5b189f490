#pragma once
// The line printer daemon of the data manager (RFC 1179, receiving only): every file of a job is
// spooled as "<root>/<queue>/<name>.txt" ("<name>.<n>.txt" while another job's files hold the
// names: one is never replaced). A file is written under a hidden temporary name
// (".<name>.<n>.part") and takes its spool name only once its job is whole: a control file and
// the data files it names (one, when it names none); files left unfinished are removed when
// their connection ends and, from an earlier run, when the server starts. Each connection has its own stream parser, so a line and
// its data may share or split reads and clients send at the same time. Queue and file names are
// [A-Za-z0-9._-]+ (not "." or ".."), a file is at most the size limit; a refused request gets a
// non-zero octet, its partial file is removed and the connection closed.
#include "recursivelock.h"
#include "tcpserver.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// Told of LPR connections; the main frame is the owner.
class CLPDOwner {
public:
    virtual ~CLPDOwner() = default;
    virtual void AddLPRClient(SOCKET /*hSocket*/) {}
    virtual void RemoveLPRClient(SOCKET /*hSocket*/) {}
};

class CRKLPDSvrThread : public CTCPServerThread {
public:
    static constexpr int kDefaultPort = 515;
    static constexpr std::uint64_t kDefaultMaxFile = 1ull << 30;
    static constexpr std::size_t kMaxLine = 4096;

    CRKLPDSvrThread();
    ~CRKLPDSvrThread() override;

    // Set before StartServer. "" : the common data folder's "SpoolDolder".
    void SetSpoolRoot(const CString& strRoot) { m_strSpoolRoot = strRoot; }
    CString GetSpoolRoot() const;
    // Files announced above this many bytes are refused.
    void SetMaxFileSize(std::uint64_t nBytes) { m_nMaxFile = nBytes; }

    // Remembers the owner; TRUE at once when running. Otherwise starts on the port; a failed
    // start is stopped again and answers FALSE.
    BOOL StartServer(CLPDOwner* pOwner, int nPort);
    BOOL StopServer();
    BOOL IsServerRunning() const { return m_bServerRunning; }

    // Sends the bytes; an empty send is logged "Failing: Save message to memory." and FALSE.
    BOOL SendToClient(SOCKET hSocket, const BYTE* pData, int nLength);
    using CTCPServerThread::SendToClient;

    void OnAccept(SOCKET hSocket) override;
    void OnReceiveMsg(SOCKET hSocket, CNetPacket* pPacket) override;
    void OnCloseSocket(SOCKET hSocket) override;
    // Inside a line, a file or a job not yet whole.
    BOOL IsInputPending(SOCKET hSocket) override;
    // Inside a file's data: limited by the time since its last byte, not its first.
    BOOL IsTransferring(SOCKET hSocket) override;
    // The non-zero octet.
    BOOL GetRefusal(CNetPacket* pPacket) override;

    // Valid queue or file name.
    static bool IsSafeName(const std::string& strName);

private:
    struct Connection;

    // Feeds received bytes to the connection's parser; FALSE when the connection is to close.
    bool HandleBytes(SOCKET hSocket, Connection& c, const BYTE* pData, std::size_t nCount);
    bool HandleCommand(SOCKET hSocket, Connection& c, const std::string& strLine);
    bool HandleSubCommand(SOCKET hSocket, Connection& c, const std::string& strLine);
    // Answers the non-zero octet, removes the partial file; always FALSE.
    bool Refuse(SOCKET hSocket, Connection& c, const char16_t* pszReason);
    void SendAck(SOCKET hSocket);
    // Closes the open spool file; removes it when bRemove.
    static void CloseFile(Connection& c, bool bRemove);
    // The last file's zero octet came: the job's whole files take their spool names once the
    // job is whole. FALSE when a rename failed.
    static bool FileWhole(Connection& c);
    // Removes the files still under their temporary names.
    static void DropUnpublished(Connection& c);
    // Removes the files of the current job (after an abort).
    static void DropJob(Connection& c);
    // Removes temporary files of an earlier run from the queue folders.
    void RemoveLeftovers() const;

    CString m_strSpoolRoot;
    std::uint64_t m_nMaxFile = kDefaultMaxFile;
    BOOL m_bServerRunning = FALSE;
    CLPDOwner* m_pOwner = nullptr;
    CRecursiveLock m_lock;
    std::map<SOCKET, std::unique_ptr<Connection>> m_connections;
};
