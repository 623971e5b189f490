/*
 * Ties together the print server, the outgoing client, the request journal and the worker. An
 * incoming print command passes CheckPrintRequest, which turns its paths into canonical ones
 * inside the request roots; QueuePrintRequest then journals it and hands it to a worker started at
 * first use. Right before a path is used, StaysInRequestRoots repeats the test. m_serverLock
 * guards the server pointer, m_clientsLock the client ids, and m_workerLock the worker and the
 * journal pointer; none of them is held while the server is being stopped.
 */
#include "printserverlink.h"

#include "netmessage.h"
#include "printrequestworker.h"
#include "profilekeys.h"
#include "profilestore.h"
#include "programfolders.h"
#include "serverlog.h"
#include "zelclientthread.h"
#include "zelserverthread.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The ";"-separated entries of a text, trimmed, empty ones left out.
std::vector<CString> SplitList(const CString& strText)
{
    std::vector<CString> list;
    int nStart = 0;
    while (nStart >= 0 && nStart < strText.GetLength()) {
        CString item = strText.Tokenize(u";", nStart);
        // A negative nStart says that no token was found, so the item is not used. The text " a ;
        // ;b" gives a and b.
        if (nStart < 0)
            break;
        item.Trim();
        if (!item.IsEmpty())
            list.push_back(item);
    }
    return list;
}

// An absolute path with every link and "." or ".." resolved ('\\' taken as '/'), or "" when
// the path is relative or cannot be resolved.
CString CanonicalPath(const CString& strPath)
{
    CString path(strPath);
    path.Replace(u"\\", u"/");
    const fs::path p(path.ToUtf8());
    if (path.IsEmpty() || !p.is_absolute())
        return CString();
    std::error_code ec;
    // weakly_canonical resolves links in the part that exists and tidies the rest as text, so a
    // file or folder not yet created still gets a path to compare.
    const fs::path c = fs::weakly_canonical(p, ec);
    if (ec)
        return CString();
    std::string text = c.string();
    // A closing slash would defeat the comparisons in IsUnder and StaysInRequestRoots; /data/
    // becomes /data, while the root / itself is kept.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return CString::FromUtf8(text);
}

BOOL IsUnder(const CString& strPath, const CString& strRoot)
{
    if (strRoot.IsEmpty() || strPath.IsEmpty())
        return FALSE;
    if (strRoot == u"/")
        return TRUE;
    // The slash behind the root keeps sibling names out: /srv/in covers /srv/in/a.csv but not
    // /srv/input/a.csv. Both paths must be canonical.
    return strPath == strRoot ||
           (strPath.GetLength() > strRoot.GetLength() && strPath.Left(strRoot.GetLength()) == strRoot &&
            strPath[strRoot.GetLength()] == u'/');
}

}  // namespace

void CPrintServerHost::ProcessPrintRequest(const CPrintItem& item) { CPrintRequestWorker::ProcessRequest(item); }

// A null host is replaced by m_noHost, so the methods call m_pHost unchecked.
CPrintServerLink::CPrintServerLink(CPrintServerHost* pHost) : m_pHost(pHost ? pHost : &m_noHost) {}

CPrintServerLink::~CPrintServerLink()
{
    // The network threads end first, so nothing is queued behind the quit item.
    ShutdownPrintServer();
    m_pClient.reset();
    std::lock_guard<std::mutex> lock(m_workerLock);
    if (m_pWorker) {
        // End lets the worker finish the items already queued and waits with m_workerLock held, so
        // a handler must not call QueueItem or another method that takes this lock while the link
        // is being destroyed.
        m_pWorker->End();
        m_pWorker.reset();
    }
}

std::shared_ptr<CZelServerThread> CPrintServerLink::NewServer() const
{
    CProfileStore store;
    auto pServer = std::make_shared<CZelServerThread>();
    CString strBind = store.GetProfileString(ProfileKeys::Setting, NetKeys::ServerBind, u"");
    strBind.Trim();
    // Without a setting the server listens on the loopback address alone and is out of reach for
    // other machines.
    pServer->SetBindAddress(strBind.IsEmpty() ? CString(u"127.0.0.1") : strBind);
    pServer->SetAllowList(SplitList(store.GetProfileString(ProfileKeys::Setting, NetKeys::ServerAllow, u"")));
    pServer->LoadLimits(
        [&store](LPCTSTR lpszEntry, int nDefault) { return store.GetProfileInt(ProfileKeys::Setting, lpszEntry, nDefault); });
    if (m_nMaxConnections > 0)
        pServer->SetMaxConnections(m_nMaxConnections);
    return pServer;
}

void CPrintServerLink::SetPrintServer(std::shared_ptr<CZelServerThread> pServer)
{
    std::lock_guard<std::mutex> lock(m_serverLock);
    m_pServer = std::move(pServer);
}

// The copy shares ownership, so the server outlives its use by the caller even if
// ShutdownPrintServer empties m_pServer meanwhile.
std::shared_ptr<CZelServerThread> CPrintServerLink::GetPrintServer() const
{
    std::lock_guard<std::mutex> lock(m_serverLock);
    return m_pServer;
}

BOOL CPrintServerLink::HasPrintServer() const
{
    return GetPrintServer() != nullptr;
}

BOOL CPrintServerLink::StartAtStartup()
{
    CProfileStore store;
    const int nPort = store.GetProfileInt(ProfileKeys::Setting, NetKeys::ServerPort, kStartupPort);
    if (store.GetProfileInt(ProfileKeys::Setting, NetKeys::AutoStart, 0) != 1)
        return HasPrintServer();
    if (HasPrintServer())
        return TRUE;
    std::shared_ptr<CZelServerThread> pServer = NewServer();
    if (!pServer->StartServer(&m_serverOwner, nPort))
        return FALSE;
    // Stored once it has started, so HasPrintServer does not report a server whose start failed.
    SetPrintServer(std::move(pServer));
    return TRUE;
}

BOOL CPrintServerLink::OpenPrintServer(int nPort, int nAutoStart)
{
    // A running server is closed first (with its question); a refusal keeps it.
    if (HasPrintServer() && !StopPrintServer())
        return FALSE;
    std::shared_ptr<CZelServerThread> pServer = NewServer();
    // The lines carry the main frame's origin, as the log has always shown them.
    if (!pServer->StartServer(&m_serverOwner, nPort)) {
        WriteServerLogLine("MainFrm", 390, u"Failing: Server starts failed.Port[-%d-].", nPort);
        return FALSE;
    }
    SetPrintServer(std::move(pServer));
    WriteServerLogLine("MainFrm", 398, u"Succeed: Server started.Port[-%d-].", nPort);
    CProfileStore store;
    // Written after a successful start, so a port that failed does not replace the stored one.
    store.WriteProfileInt(ProfileKeys::Setting, NetKeys::ServerPort, nPort);
    store.WriteProfileInt(ProfileKeys::Setting, NetKeys::AutoStart, nAutoStart);
    return TRUE;
}

int CPrintServerLink::StopPrintServer()
{
    if (!HasPrintServer() || !m_pHost->ConfirmStopServer())
        return 0;
    return ShutdownPrintServer();
}

int CPrintServerLink::ShutdownPrintServer()
{
    std::shared_ptr<CZelServerThread> pServer;
    {
        std::lock_guard<std::mutex> lock(m_serverLock);
        // Taken out under the lock and stopped outside it: a network thread that calls
        // GetPrintServer would otherwise block on m_serverLock while StopServer waits for that
        // thread. Of two simultaneous callers one gets the pointer and the other returns 0.
        pServer.swap(m_pServer);
    }
    if (!pServer)
        return 0;
    // The network threads end before the object goes; one still holding it drops it last.
    pServer->StopServer();
    return 1;
}

BOOL CPrintServerLink::ConnectToServer(const CString& strAddress, int nPort)
{
    m_pClient.reset();
    auto pClient = std::make_unique<CZelClientThread>();
    if (!pClient->Start(this) || !pClient->Connect(strAddress, nPort))
        return FALSE;
    CNetMessage message;
    message.m_nKind = CNetMessage::kindCommand;
    message.m_command.m_nKind = 5;
    message.m_command.m_strText = u"Database command In.";
    message.m_command.m_dbCommand.m_strText = u"Return IN";
    pClient->SendMessage(&message);
    m_pClient = std::move(pClient);
    return TRUE;
}

void CPrintServerLink::AddClient(SOCKET nClientId)
{
    std::lock_guard<std::mutex> lock(m_clientsLock);
    m_clientIds.push_back(nClientId);
}

void CPrintServerLink::RemoveClient(SOCKET nClientId)
{
    std::lock_guard<std::mutex> lock(m_clientsLock);
    const auto it = std::find(m_clientIds.begin(), m_clientIds.end(), nClientId);
    if (it != m_clientIds.end())
        m_clientIds.erase(it);
}

// A copy, so BroadcastTaskList can send without holding m_clientsLock while clients come and go.
std::vector<SOCKET> CPrintServerLink::GetClientIds() const
{
    std::lock_guard<std::mutex> lock(m_clientsLock);
    return m_clientIds;
}

void CPrintServerLink::DispatchNetMessage(SOCKET nClientId, CNetMessage* pMessage)
{
    if (!pMessage)
        return;
    switch (pMessage->m_nKind) {
    case CNetMessage::kindNote: OnNetNote(nClientId, pMessage); break;
    case CNetMessage::kindCommand: DispatchNetCommand(nClientId, &pMessage->m_command); break;
    default: break;
    }
}

BOOL CPrintServerLink::IsUnlockedMessage(const CNetMessage& message) const
{
    return message.m_nKind == CNetMessage::kindCommand && message.m_command.m_nKind == 1;
}

void CPrintServerLink::OnNetNote(SOCKET, CNetMessage*) {}

void CPrintServerLink::DispatchServerMessage(SOCKET nClientId, CNetMessage* pMessage)
{
    // Command kind 6 ends in the host's ShowServerText; coming this way it is logged and dropped,
    // while DispatchNetMessage lets it through.
    if (pMessage && pMessage->m_nKind == CNetMessage::kindCommand && pMessage->m_command.m_nKind == 6) {
        SERVER_LOG(u"Failing: Database result refused.Client[-%d-].", static_cast<int>(nClientId));
        return;
    }
    DispatchNetMessage(nClientId, pMessage);
}

void CPrintServerLink::DispatchNetCommand(SOCKET nClientId, CNetCommand* pCommand)
{
    if (!pCommand)
        return;
    switch (pCommand->m_nKind) {
    case 1: SendTaskList(nClientId); break;
    case 2: {
        // Checked on a copy because CheckPrintRequest rewrites the paths; the queued request
        // carries the canonical ones, which pathsInRoots relies on later.
        PrintRequest request = pCommand->m_printRequest;
        CString strReason;
        if (!CheckPrintRequest(request, strReason)) {
            SERVER_LOG(u"Failing: Print request refused.%s", strReason);
            break;
        }
        QueuePrintRequest(request, CPrintItem::pathsInRoots);
        break;
    }
    case 6:
        // Never a modal box here: the server's lock is held and every connection waits.
        SERVER_LOG(u"MSG: %s[-%s-].", pCommand->m_strText, pCommand->m_dbResult.m_strText);
        m_pHost->ShowServerText(pCommand->m_dbResult.m_strText);
        break;
    default: break;
    }
}

BOOL CPrintServerLink::SendTaskList(SOCKET nClientId)
{
    // An answer to a request goes back through the server that took it.
    std::shared_ptr<CZelServerThread> pHeld;
    CZelServerThread* pServer = CZelServerThread::Dispatching(&m_serverOwner);
    if (!pServer) {
        pHeld = GetPrintServer();
        pServer = pHeld.get();
    }
    if (!pServer)
        return FALSE;
    // The thread's frame of the list it sent last goes again while the list stays the same.
    struct Reply {
        std::vector<CString> names;
        CNetPacket frame;
        bool bMade = false;
    };
    // One cache per thread needs no lock. Its frame is sent again only while the names are equal,
    // so a changed list is built anew.
    thread_local Reply t_reply;
    std::vector<CString> names = m_pHost->GetOpenTemplatePaths();
    if (!t_reply.bMade || names != t_reply.names) {
        CNetMessage message;
        message.m_nKind = CNetMessage::kindCommand;
        message.m_command.m_nKind = 1;
        message.m_command.m_strText = u"Get all Task List.";
        message.m_command.m_taskList.m_strProgramName = u"Quorvantis";
        message.m_command.m_taskList.m_arNames = names;
        t_reply.bMade = message.WriteToPacket(&t_reply.frame) != FALSE;
        t_reply.names = std::move(names);
        if (!t_reply.bMade) {
            SERVER_LOG(u"Failing: Save message to memory.");
            return FALSE;
        }
    }
    const BOOL bSent = pServer->CTCPServerThread::SendToClient(nClientId, &t_reply.frame) > 0;
    // A long list is not kept.
    constexpr std::size_t kKeepFrame = 64u * 1024u;
    // Judged by capacity, the memory really held: a block of 100 KB is freed after sending and
    // built again next time, one of 10 KB stays with the thread.
    if (t_reply.frame.GetCapacity() > kKeepFrame) {
        t_reply.frame.Release();
        t_reply.bMade = false;
    }
    return bSent;
}

void CPrintServerLink::BroadcastTaskList()
{
    for (const SOCKET nClientId : GetClientIds())
        SendTaskList(nClientId);
}

// Checks nothing itself: nPathRule must fit the form of the paths, so with pathsInRoots the
// request has to have passed CheckPrintRequest.
int CPrintServerLink::QueuePrintRequest(const PrintRequest& request, int nPathRule)
{
    CPrintItem item = CPrintItem::FromRequest(request);
    item.nPathRule = nPathRule;
    return QueueItem(item);
}

void CPrintServerLink::SetJournalFolder(const CString& strFolder)
{
    std::lock_guard<std::mutex> lock(m_workerLock);
    // Items already queued keep the former journal through their own shared pointer and still
    // remove their entries there.
    m_pJournal = strFolder.IsEmpty() ? nullptr : std::make_shared<CPrintRequestJournal>(strFolder);
}

int CPrintServerLink::RecoverJournal()
{
    // The pointer is copied and the lock released first, because Recover calls back into
    // QueueItem, which takes the same non-recursive lock.
    std::shared_ptr<CPrintRequestJournal> pJournal;
    {
        std::lock_guard<std::mutex> lock(m_workerLock);
        pJournal = m_pJournal;
    }
    return pJournal ? pJournal->Recover([this](const CPrintItem& item) { QueueItem(item); }) : 0;
}

int CPrintServerLink::QueueItem(CPrintItem item)
{
    std::lock_guard<std::mutex> lock(m_workerLock);
    item.pJournal = m_pJournal;
    // The entry is written before the item is queued, so the worker cannot finish a request whose
    // file appears afterwards and would be recovered as unprinted. If the write fails, the id is
    // empty and the request is queued all the same.
    item.strJournalId = m_pJournal ? m_pJournal->Add(item) : CString();
    if (!m_pWorker) {
        CPrintServerHost* pHost = m_pHost;
        m_pWorker = std::make_unique<CPrintRequestWorker>(
            [pHost](const CPrintItem& item) { pHost->ProcessPrintRequest(item); });
        m_pWorker->Start();
    }
    m_pWorker->QueueItem(item);
    return 1;
}

std::vector<CString> CPrintServerLink::GetRequestRoots()
{
    CProfileStore store;
    std::vector<CString> roots = SplitList(store.GetProfileString(ProfileKeys::Setting, NetKeys::RequestRoots, u""));
    if (roots.empty()) {
        roots.push_back(GetTemplateFolder());
        roots.push_back(GetDataSubFolder(u"Data"));
    }
    return roots;
}

namespace {

std::vector<CString> CanonicalRoots()
{
    std::vector<CString> roots;
    for (const CString& strRoot : CPrintServerLink::GetRequestRoots()) {
        // A root that cannot be resolved is left out. With none left, no path is accepted.
        const CString root = CanonicalPath(strRoot);
        if (!root.IsEmpty())
            roots.push_back(root);
    }
    return roots;
}

}  // namespace

BOOL CPrintServerLink::StaysInRequestRoots(const CString& strPath)
{
    CString path(strPath);
    while (path.GetLength() > 1 && path[path.GetLength() - 1] == u'/')
        path = path.Left(path.GetLength() - 1);
    const CString now = CanonicalPath(path);
    // An accepted path is canonical already, so a difference means that it now resolves elsewhere:
    // if /srv/in has become a link to /tmp, /srv/in/a.csv resolves to /tmp/a.csv and is refused.
    if (now.IsEmpty() || now != path)
        return FALSE;
    const std::vector<CString> roots = CanonicalRoots();
    return std::any_of(roots.begin(), roots.end(), [&now](const CString& r) { return IsUnder(now, r); });
}

BOOL CPrintServerLink::CheckPrintRequest(PrintRequest& rRequest, CString& strReason) const
{
    const std::vector<CString> roots = CanonicalRoots();
    struct Field {
        const char16_t* pszName;
        CString* pValue;
        bool bRequired;
    };
    const Field fields[] = {
        {u"Template", &rRequest.m_strTemplate, false},
        {u"Data file", &rRequest.m_strDataFile, true},
        {u"Archive folder", &rRequest.m_strArchiveFolder, false},
        {u"Error folder", &rRequest.m_strErrorFolder, false},
    };
    for (const Field& field : fields) {
        if (field.pValue->IsEmpty()) {
            if (!field.bRequired)
                continue;
            strReason.Format(u"%s is empty.", field.pszName);
            return FALSE;
        }
        // Fields handled before a refusal are already rewritten, so rRequest is to be used only
        // after TRUE.
        const CString path = CanonicalPath(*field.pValue);
        const bool bInside =
            !path.IsEmpty() && std::any_of(roots.begin(), roots.end(), [&path](const CString& r) { return IsUnder(path, r); });
        if (!bInside) {
            strReason.Format(u"%s[-%s-] is outside the request roots.", field.pszName, *field.pValue);
            return FALSE;
        }
        *field.pValue = path;
    }
    // The batch size matters only when the print is split: 0 records pass with m_nSplitPrint 0 and
    // are refused with 1.
    if (rRequest.m_nSplitPrint != 0 && rRequest.m_nRecordsPerBatch < 1) {
        strReason.Format(u"Records per batch[-%d-] is below 1.", rRequest.m_nRecordsPerBatch);
        return FALSE;
    }
    return TRUE;
}

BOOL CPrintServerLink::IsCommandEnabled(UINT nID) const
{
    // Open and close follow the server's state, so a single query enables one or the other; an id
    // not listed is disabled.
    switch (nID) {
    case ID_OPEN_PRINT_SERVER: return !HasPrintServer();
    case ID_CLOSE_PRINT_SERVER: return HasPrintServer();
    case ID_SERVER_TOGGLE:
    case ID_CONNECT_TO_SERVER: return TRUE;
    default: return FALSE;
    }
}
