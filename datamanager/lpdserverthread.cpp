/*
 * Receives print jobs over the line printer protocol and spools their files into one folder per
 * queue. OnReceiveMsg hands a socket's bytes to HandleBytes, a state machine that reads a command
 * line, then sub-command lines and file data in turn, keeping its place in the socket's Connection
 * between packets. HandleSubCommand opens a temporary file, HandleBytes fills it, and FileWhole
 * publishes the job's files once the control file and its data files are in. Refuse and
 * OnCloseSocket drop what still has a temporary name. The socket callbacks share the connection
 * map and take m_lock before they touch it.
 */
#include "lpdserverthread.h"

#include "netpacket.h"
#include "programfolders.h"
#include "serverlog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The zero octet after each file's data.
constexpr int kTrailer = -1;

CString Text(const std::string& s)
{
    return CString::FromUtf8(s);
}

// The fields of a line split at one separator, the last one taking the rest.
std::string Field(const std::string& line, std::size_t& pos, char separator)
{
    // Without the separator the field is the rest of the line and pos moves to its end, so a
    // further call gives "" instead of failing: "5 dfA001host" split at blanks gives "5",
    // "dfA001host", then "".
    const std::size_t end = line.find(separator, pos);
    std::string field = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? line.size() : end + 1;
    return field;
}

bool ParseCount(const std::string& text, std::uint64_t& nCount)
{
    // Nineteen digits at most: the largest such number, 10^19 - 1, still fits 64 unsigned bits, so
    // the loop below cannot overflow. Signs, blanks and an empty field are refused.
    if (text.empty() || text.size() > 19)
        return false;
    nCount = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return false;
        nCount = nCount * 10 + static_cast<std::uint64_t>(ch - '0');
    }
    return true;
}

bool MakeFolder(const fs::path& folder)
{
    // symlink_status does not follow links, so a link to a folder is not accepted as one. The
    // second check covers a folder made by someone else in between, for which create_directory
    // answers false. It makes one level only: the parent must exist.
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(folder, ec)))
        return true;
    return fs::create_directory(folder, ec) || fs::is_directory(fs::symlink_status(folder, ec));
}

}  // namespace

namespace {

// The temporary names: hidden, ending ".part", never a spool name.
bool IsTemporaryName(const std::string& name)
{
    // Seven characters at least, as in ".a.part". Spool names end in ".txt", so RemoveLeftovers
    // can never take one for a leftover.
    return name.size() > 6 && name[0] == '.' && name.compare(name.size() - 5, 5, ".part") == 0;
}

fs::path TemporaryPath(const fs::path& folder, const std::string& name)
{
    // Atomic and shared by all connections, so two uploads of one name at the same time get
    // different files. In process 4242 the first dfA001host becomes ".dfA001host.4242-1.part".
    static std::atomic<unsigned> s_nNext{0};
    return folder / ("." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(++s_nNext) + ".part");
}

// The data files a control file names (its print and unlink lines); empty when it cannot be read.
std::vector<std::string> NamedDataFiles(const fs::path& control)
{
    std::vector<std::string> names;
    FILE* f = std::fopen(control.c_str(), "rb");
    if (!f)
        return names;
    char line[1024];
    while (std::fgets(line, sizeof(line), f)) {
        std::string text(line);
        // Lines may end in CR LF; a CR left on the name would make IsSafeName reject it.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // The first character is the line's code, the rest its operand. Other codes, such as H for
        // the host, carry text that is no file name; taken as one, it would keep the job waiting
        // for a file that never comes.
        if (text.size() < 2 || !std::strchr("cdfglnoprtvU", text[0]))
            continue;
        const std::string name = text.substr(1);
        // A file is usually named twice, to print and to unlink ("ldfA001host", "UdfA001host"),
        // and counts once. An unsafe name is left out because HandleSubCommand refuses such a
        // file, so waiting for it would not end.
        if (CRKLPDSvrThread::IsSafeName(name) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    std::fclose(f);
    return names;
}

// The spool name of a job's file: "<name>.txt", or "<name>.<n>.txt" for a job whose names
// another job's files still hold.
fs::path SpoolPath(const fs::path& folder, const std::string& name, unsigned nSuffix)
{
    return folder / (nSuffix == 0 ? name + ".txt" : name + "." + std::to_string(nSuffix) + ".txt");
}

// Held by another job's file: anything there but a link (which is replaced, never followed).
bool IsTaken(const fs::path& path)
{
    // A status that cannot be read counts as not taken. That is only a first answer: PublishFile
    // still decides.
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    return fs::exists(status) && !fs::is_symlink(status);
}

// Gives the temporary file its spool name without replacing a file there; a link there is
// replaced. FALSE with errno (EEXIST: the name was taken meanwhile).
bool PublishFile(const fs::path& temp, const fs::path& file)
{
    std::error_code ec;
    // rename replaces the link itself and leaves its target alone. The no-replace call below would
    // report the link as an existing file.
    if (fs::is_symlink(fs::symlink_status(file, ec)))
        return ::rename(temp.c_str(), file.c_str()) == 0;
    // The kernel tests and renames in one step, so no file can appear between the check and the
    // move.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two codes lead to the fallback. With any other, EEXIST among them, errno reaches
    // FileWhole unchanged.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a link made under the new name fails when it is taken.
    if (::link(temp.c_str(), file.c_str()) != 0)
        return false;
    ::unlink(temp.c_str());
    return true;
}

}  // namespace

// One socket's parser state, made in OnAccept. Destroying it neither closes fd nor removes files,
// so DropUnpublished has to run before an entry leaves the map.
struct CRKLPDSvrThread::Connection {
    // A file of the job: written and kept under its temporary name until the job is whole.
    struct JobFile {
        std::string name;
        fs::path file;
        // Empty once the file is published. DropUnpublished and OnCloseSocket tell finished files
        // from unfinished ones by this alone.
        fs::path temp;
        bool bControl = false;
        bool bWhole = false;
    };
    // An accepted queue leads from command to subCommand; after that subCommand and data
    // alternate, one round per file. No path leads back to command, and refused is final.
    enum State { command, subCommand, data, refused };
    State state = command;
    std::string line;
    fs::path queueFolder;
    // The file being written (the last of jobFiles) and the bytes still to come (kTrailer:
    // its zero octet).
    int fd = -1;
    // A count that reaches 0 becomes kTrailer at once, so the data state never starts a turn with
    // 0 here.
    std::int64_t remaining = 0;
    std::vector<JobFile> jobFiles;
    // The job's files carry their spool names: it was whole once. The suffix of its names
    // (0: none), the same for all of its files.
    bool bPublished = false;
    unsigned nSuffix = 0;
};

CRKLPDSvrThread::CRKLPDSvrThread() : CTCPServerThread(0) {}

CRKLPDSvrThread::~CRKLPDSvrThread()
{
    // Stopped here and not left to the base destructor: the overridden callbacks and the
    // connection map still exist now.
    StopServer();
}

CString CRKLPDSvrThread::GetSpoolRoot() const
{
    if (!m_strSpoolRoot.IsEmpty())
        return m_strSpoolRoot;
    return GetCommonDataFolder() + u"SpoolDolder";
}

BOOL CRKLPDSvrThread::StartServer(CLPDOwner* pOwner, int nPort)
{
    // Set before the running check, so a second call changes the owner but ignores the port.
    m_pOwner = pOwner;
    if (m_bServerRunning)
        return TRUE;
    // Done before Start, while no connection of this server can have a temporary file in the queue
    // folders.
    RemoveLeftovers();
    if (!Start(nPort)) {
        StopServer();
        return FALSE;
    }
    m_bServerRunning = TRUE;
    return TRUE;
}

BOOL CRKLPDSvrThread::StopServer()
{
    // Called before m_lock is taken: the socket callbacks need that lock, and one on another
    // thread would be held up for as long as Stop ran under it.
    Stop();
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    for (auto& [hSocket, pConnection] : m_connections)
        DropUnpublished(*pConnection);
    m_connections.clear();
    m_bServerRunning = FALSE;
    return TRUE;
}

BOOL CRKLPDSvrThread::SendToClient(SOCKET hSocket, const BYTE* pData, int nLength)
{
    CNetPacket packet;
    if (!pData || nLength <= 0) {
        SERVER_LOG(u"Failing: Save message to memory.");
        return FALSE;
    }
    packet.Append(pData, static_cast<std::size_t>(nLength));
    return CTCPServerThread::SendToClient(hSocket, &packet) > 0;
}

void CRKLPDSvrThread::OnAccept(SOCKET hSocket)
{
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    // Has to precede the socket's data: OnReceiveMsg ignores bytes for a socket that is not in the
    // map.
    m_connections[hSocket] = std::make_unique<Connection>();
    if (m_pOwner)
        m_pOwner->AddLPRClient(hSocket);
}

void CRKLPDSvrThread::OnCloseSocket(SOCKET hSocket)
{
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    const auto it = m_connections.find(hSocket);
    if (it != m_connections.end()) {
        // A file cut short, or a job without all its files, is incomplete: it goes.
        Connection& c = *it->second;
        // Refuse has logged its reason already, so a refused connection adds no second line. The
        // loop must run before DropUnpublished, which erases the entries it reports.
        if (c.state != Connection::refused)
            for (const auto& f : c.jobFiles)
                if (!f.temp.empty())
                    SERVER_LOG(u"Failing: LPD job cut short: the client left; [%s] is not kept.", Text(f.name));
        DropUnpublished(c);
        m_connections.erase(it);
    }
    if (m_pOwner)
        m_pOwner->RemoveLPRClient(hSocket);
}

void CRKLPDSvrThread::OnReceiveMsg(SOCKET hSocket, CNetPacket* pPacket)
{
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    const auto it = m_connections.find(hSocket);
    if (it == m_connections.end() || !pPacket)
        return;
    if (!HandleBytes(hSocket, *it->second, pPacket->GetData(), pPacket->GetLength())) {
        it->second->state = Connection::refused;
        CloseClient(hSocket);
    }
}

bool CRKLPDSvrThread::IsSafeName(const std::string& strName)
{
    if (strName.empty() || strName == "." || strName == "..")
        return false;
    // No slash, blank or control character passes, so a name joined to the spool root stays a
    // single path component below it.
    for (char ch : strName) {
        const bool bOk = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                         ch == '.' || ch == '_' || ch == '-';
        if (!bOk)
            return false;
    }
    return true;
}

bool CRKLPDSvrThread::HandleBytes(SOCKET hSocket, Connection& c, const BYTE* pData, std::size_t nCount)
{
    std::size_t pos = 0;
    // Each turn uses what the current state can take and leaves the rest to the next. With 5 file
    // bytes still to come and 8 in the packet, 5 are written, 1 is the zero octet and 2 begin the
    // next sub-command line.
    while (pos < nCount) {
        switch (c.state) {
        case Connection::refused:
            return false;
        case Connection::data: {
            if (c.remaining == kTrailer) {
                if (pData[pos] != 0)
                    return Refuse(hSocket, c, u"no zero octet after the file");
                ++pos;
                // Closed before FileWhole, which may read the file as the control file and rename
                // it. The client gets its zero octet only after that has worked.
                CloseFile(c, false);
                if (!FileWhole(c))
                    return Refuse(hSocket, c, u"spool file not renamed");
                c.state = Connection::subCommand;
                SendAck(hSocket);
                break;
            }
            // At least 1, since remaining is positive and pos is below nCount here; at most
            // remaining, so bytes that follow the file are not written into it.
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::int64_t>(c.remaining, static_cast<std::int64_t>(nCount - pos)));
            std::size_t written = 0;
            while (written < n) {
                // write may take fewer bytes than asked or be interrupted by a signal; the loop
                // goes on from written. Any other failure, such as a full disk, refuses the job.
                const ssize_t w = ::write(c.fd, pData + pos + written, n - written);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return Refuse(hSocket, c, u"spool file not written");
                written += static_cast<std::size_t>(w);
            }
            pos += n;
            c.remaining -= static_cast<std::int64_t>(n);
            if (c.remaining == 0)
                c.remaining = kTrailer;
            break;
        }
        case Connection::command:
        case Connection::subCommand: {
            const BYTE* pEnd = static_cast<const BYTE*>(std::memchr(pData + pos, '\n', nCount - pos));
            const std::size_t take = pEnd ? static_cast<std::size_t>(pEnd - (pData + pos)) : nCount - pos;
            // Tested before the append, so a client that never sends a newline cannot grow the
            // buffer. The newline is not counted: 4096 characters pass, 4097 do not.
            if (c.line.size() + take > kMaxLine)
                return Refuse(hSocket, c, u"line too long");
            c.line.append(reinterpret_cast<const char*>(pData + pos), take);
            pos += take;
            if (!pEnd)
                return true;
            ++pos;
            std::string line;
            // Leaves c.line empty before the handler runs; IsInputPending takes a non-empty one
            // for a line in progress.
            line.swap(c.line);
            const bool bGoOn = c.state == Connection::command ? HandleCommand(hSocket, c, line)
                                                              : HandleSubCommand(hSocket, c, line);
            if (!bGoOn)
                return false;
            break;
        }
        }
    }
    return true;
}

bool CRKLPDSvrThread::HandleCommand(SOCKET hSocket, Connection& c, const std::string& strLine)
{
    if (strLine.empty())
        return Refuse(hSocket, c, u"empty command");
    const char code = strLine[0];
    // The line has at least its code byte, so 1 is a start that Field can take even when nothing
    // follows.
    std::size_t pos = 1;
    switch (code) {
    case 1: {
        SERVER_LOG(u"RESTART");
        SERVER_LOG(u"RESTART QUEUE: %s", Text(Field(strLine, pos, '\n')));
        SendAck(hSocket);
        return true;
    }
    case 2: {
        SERVER_LOG(u"LPR");
        const std::string queue = Field(strLine, pos, '\n');
        SERVER_LOG(u"LPR QUEUE: %s", Text(queue));
        if (!IsSafeName(queue))
            return Refuse(hSocket, c, u"bad queue name");
        const fs::path root(GetSpoolRoot().ToUtf8());
        // The root and the queue folder are made one after the other, because MakeFolder makes a
        // single level.
        if (!MakeFolder(root) || !MakeFolder(root / queue))
            return Refuse(hSocket, c, u"spool folder not made");
        DropUnpublished(c);
        c.queueFolder = root / queue;
        c.jobFiles.clear();
        c.bPublished = false;
        c.nSuffix = 0;
        c.state = Connection::subCommand;
        SendAck(hSocket);
        return true;
    }
    case 3:
    case 4: {
        SERVER_LOG(code == 4 ? u"LPQ true." : u"LPQ false.");
        SERVER_LOG(u"LPQ QUEUE: %s", Text(Field(strLine, pos, ' ')));
        SERVER_LOG(u"LPQ PARAM: %s", Text(Field(strLine, pos, '\n')));
        static const char kAnswer[] = "LPQ not allowed.";
        SendToClient(hSocket, reinterpret_cast<const BYTE*>(kAnswer), sizeof(kAnswer));
        return true;
    }
    case 5: {
        SERVER_LOG(u"LPRM");
        SERVER_LOG(u"LPRM QUEUE: %s", Text(Field(strLine, pos, ' ')));
        SERVER_LOG(u"LPRM AGENT: %s", Text(Field(strLine, pos, ' ')));
        SERVER_LOG(u"LPRM LIST: %s", Text(Field(strLine, pos, '\n')));
        SendAck(hSocket);
        return true;
    }
    default:
        SERVER_LOG(u"Invalid code: %c", static_cast<char16_t>(static_cast<unsigned char>(code)));
        return true;
    }
}

bool CRKLPDSvrThread::HandleSubCommand(SOCKET hSocket, Connection& c, const std::string& strLine)
{
    SERVER_LOG(u"SIZE and NAME");
    // An empty line counts as code 0 and, like other codes except 1, 2 and 3, is acknowledged
    // without further effect.
    const char code = strLine.empty() ? 0 : strLine[0];
    if (code == 1) {
        // Abort: the job's files go and nothing more is added to them.
        DropJob(c);
        SendAck(hSocket);
        return true;
    }
    if (code != 2 && code != 3) {
        SendAck(hSocket);
        return true;
    }
    std::size_t pos = 1;
    // The line is the code, a byte count, a blank and the name. Nothing is created on disk until
    // count, limit and name have all passed.
    const std::string count = Field(strLine, pos, ' ');
    SERVER_LOG(u"SIZE: %s", Text(count));
    const std::string name = Field(strLine, pos, '\n');
    SERVER_LOG(u"NAME: %s", Text(name + ".txt"));
    std::uint64_t nCount = 0;
    if (!ParseCount(count, nCount))
        return Refuse(hSocket, c, u"bad file size");
    if (nCount > m_nMaxFile)
        return Refuse(hSocket, c, u"file too large");
    if (!IsSafeName(name))
        return Refuse(hSocket, c, u"bad file name");
    // A name sent again in the job replaces its earlier file.
    std::error_code ec;
    for (auto it = c.jobFiles.begin(); it != c.jobFiles.end();) {
        if (it->name == name) {
            fs::remove(it->temp, ec);
            it = c.jobFiles.erase(it);
        } else {
            ++it;
        }
    }
    Connection::JobFile job;
    job.name = name;
    // Provisional: FileWhole sets the final path, with a suffix when the name is taken.
    job.file = c.queueFolder / (name + ".txt");
    job.temp = TemporaryPath(c.queueFolder, name);
    job.bControl = code == 2;
    // Written under the temporary name: a link there is not followed.
    c.fd = ::open(job.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (c.fd < 0)
        return Refuse(hSocket, c, u"spool file not made");
    // Added only after open has worked, and at the end: FileWhole takes back() for the file just
    // received.
    c.jobFiles.push_back(std::move(job));
    c.remaining = nCount == 0 ? kTrailer : static_cast<std::int64_t>(nCount);
    c.state = Connection::data;
    SendAck(hSocket);
    return true;
}

bool CRKLPDSvrThread::Refuse(SOCKET hSocket, Connection& c, const char16_t* pszReason)
{
    SERVER_LOG(u"Failing: LPD request refused (%s).", pszReason);
    // Files that already have their spool names stay. The state changes before the octet is sent,
    // so HandleBytes turns away whatever still arrives.
    DropUnpublished(c);
    c.state = Connection::refused;
    const BYTE nak = 1;
    SendToClient(hSocket, &nak, 1);
    return false;
}

void CRKLPDSvrThread::SendAck(SOCKET hSocket)
{
    const BYTE ack = 0;
    SendToClient(hSocket, &ack, 1);
}

void CRKLPDSvrThread::CloseFile(Connection& c, bool bRemove)
{
    if (c.fd < 0)
        return;
    ::close(c.fd);
    // Marks the descriptor as closed. Closing the same number again in DropUnpublished could hit a
    // file that another connection has opened since.
    c.fd = -1;
    if (bRemove && !c.jobFiles.empty()) {
        std::error_code ec;
        fs::remove(c.jobFiles.back().temp, ec);
        c.jobFiles.pop_back();
    }
}

bool CRKLPDSvrThread::FileWhole(Connection& c)
{
    if (c.jobFiles.empty())
        return false;
    c.jobFiles.back().bWhole = true;
    // Files may come in any order, so each finished file repeats this test until the job is whole.
    // Not whole yet is a success that publishes nothing.
    if (!c.bPublished) {
        // Whole once a control file and every data file it names (or one, when it names none)
        // are in.
        const auto control = std::find_if(c.jobFiles.begin(), c.jobFiles.end(),
                                          [](const auto& f) { return f.bControl && f.bWhole; });
        if (control == c.jobFiles.end())
            return true;
        const std::vector<std::string> named = NamedDataFiles(control->temp);
        const auto HasData = [&c](const std::string* pName) {
            return std::any_of(c.jobFiles.begin(), c.jobFiles.end(), [pName](const auto& f) {
                return !f.bControl && f.bWhole && (!pName || f.name == *pName);
            });
        };
        // A control file that names two data files waits for both; one that names none is content
        // with any whole data file.
        const bool bWhole = named.empty() ? HasData(nullptr)
                                          : std::all_of(named.begin(), named.end(),
                                                        [&HasData](const std::string& n) { return HasData(&n); });
        if (!bWhole)
            return true;
        c.bPublished = true;
        // Another job's files may still hold these names (clients reuse job numbers): the
        // job takes the first suffix free for all of its files.
        c.nSuffix = 0;
        // One suffix for the whole job keeps its files recognisable as a set: with dfA001host.txt
        // taken and cfA001host.txt free, both get suffix 1.
        while (std::any_of(c.jobFiles.begin(), c.jobFiles.end(), [&c](const auto& f) {
            return IsTaken(SpoolPath(c.queueFolder, f.name, c.nSuffix));
        }))
            ++c.nSuffix;
        if (c.nSuffix > 0)
            SERVER_LOG(u"Process: Spool names of another job kept; this job is spooled as [-%s-].",
                       Text(SpoolPath(c.queueFolder, c.jobFiles.front().name, c.nSuffix).string()));
    }
    // Data files first, so a reader that waits for the control file finds the job whole.
    std::stable_partition(c.jobFiles.begin(), c.jobFiles.end(), [](const auto& f) { return !f.bControl; });
    for (auto& f : c.jobFiles) {
        // Once the job is published, a later file finds the others done here and takes its own
        // name as soon as it is whole.
        if (!f.bWhole || f.temp.empty())
            continue;
        // Never over another job's file: a name taken meanwhile gives this file the next suffix.
        unsigned nSuffix = c.nSuffix;
        f.file = SpoolPath(c.queueFolder, f.name, nSuffix);
        while (!PublishFile(f.temp, f.file)) {
            // Copied before another call can change errno. Only EEXIST is worth a new name, and
            // the limit ends the search in a folder where every name is taken.
            const int error = errno;
            if (error != EEXIST || nSuffix > 100000) {
                SERVER_LOG(u"Failing: %s not renamed (%hs).", Text(f.file.string()), std::strerror(error));
                return false;
            }
            f.file = SpoolPath(c.queueFolder, f.name, ++nSuffix);
            SERVER_LOG(u"Process: Spool name taken meanwhile; the file is spooled as [-%s-].", Text(f.file.string()));
        }
        f.temp.clear();
    }
    return true;
}

void CRKLPDSvrThread::DropUnpublished(Connection& c)
{
    if (c.fd >= 0) {
        ::close(c.fd);
        c.fd = -1;
    }
    std::error_code ec;
    for (const auto& f : c.jobFiles)
        if (!f.temp.empty())
            fs::remove(f.temp, ec);
    // Published entries stay in the list: DropJob needs their paths if the client aborts.
    std::erase_if(c.jobFiles, [](const auto& f) { return !f.temp.empty(); });
}

void CRKLPDSvrThread::DropJob(Connection& c)
{
    DropUnpublished(c);
    std::error_code ec;
    for (const auto& f : c.jobFiles)
        fs::remove(f.file, ec);
    c.jobFiles.clear();
    // Files sent after the abort wait for a whole job again instead of being published one by one.
    c.bPublished = false;
}

void CRKLPDSvrThread::RemoveLeftovers() const
{
    const fs::path root(GetSpoolRoot().ToUtf8());
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(root, ec)))
        return;
    for (const fs::directory_entry& queue : fs::directory_iterator(root, ec)) {
        // Links are passed over, so the sweep stays in real folders directly below the root.
        if (!queue.is_directory(ec) || queue.is_symlink(ec))
            continue;
        for (const fs::directory_entry& e : fs::directory_iterator(queue.path(), ec)) {
            const std::string name = e.path().filename().string();
            if (IsTemporaryName(name) && !e.is_directory(ec)) {
                SERVER_LOG(u"Process: Unfinished spool file removed[-%s-].", Text(e.path().string()));
                fs::remove(e.path(), ec);
            }
        }
    }
}

BOOL CRKLPDSvrThread::IsInputPending(SOCKET hSocket)
{
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    const auto it = m_connections.find(hSocket);
    if (it == m_connections.end())
        return FALSE;
    // A connection whose job is published, or that has named a queue but sent no file yet, counts
    // as idle.
    const Connection& c = *it->second;
    // Inside a line or a file, or a job received but not whole.
    return !c.line.empty() || c.state == Connection::data ||
           (c.state == Connection::subCommand && !c.jobFiles.empty() && !c.bPublished);
}

BOOL CRKLPDSvrThread::IsTransferring(SOCKET hSocket)
{
    m_lock.Lock();
    CLockGuard guard(&m_lock);
    const auto it = m_connections.find(hSocket);
    return it != m_connections.end() && it->second->state == Connection::data;
}

BOOL CRKLPDSvrThread::GetRefusal(CNetPacket* pPacket)
{
    const BYTE nak = 1;
    return pPacket->Append(&nak, 1);
}
