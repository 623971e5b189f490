/*
 * Writes trace lines as UTF-16LE into a ring of ten numbered files that several programs may
 * append to. WriteServerLogLineList formats the message, takes the process-wide log lock, gets the
 * current log from GetServerLog, builds the line and passes its bytes to CServerLogFile::Write,
 * which rotates first when the count has reached the limit. The log lock orders the threads of
 * this process; the flock of CFolderLock orders programs while they choose, open or rotate a file.
 * A log that cannot be opened stays closed, and its lines are dropped without an error.
 */
#include "serverlog.h"
#include "afxjoints.h"

#include "programfolders.h"
#include "recursivelock.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLineBufferChars = 1024;
constexpr int kPaddedChars = 92;

const char16_t* const kStartBanner = u"\r\n\r\n-------------------------Start(%s) At %s---------------------\r\n\r\n";
const char16_t* const kFinishBanner = u"\r\n\r\n-------------------------Finish(%s) At %s---------------------\r\n\r\n";
const char16_t* const kSwitchBanner =
    u"\r\n\r\n-------------------------Switch Log File To(%s) At %s---------------------\r\n\r\n";
const char16_t* const kContinueBanner =
    u"\r\n\r\n-------------------------Continue Log File(%s>) At %s---------------------\r\n\r\n";

std::string U8(const CString& s)
{
    return s.ToUtf8();
}

// Low byte first, to match the FF FE mark at the start of a file: u'A' (0x0041) becomes 41 00.
std::string Utf16Bytes(const CString& s)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(s.GetLength()) * 2);
    for (char16_t c : s.str()) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Creates every missing level of the folder; failures are left to the open that follows.
void MakeFolders(const std::string& folder)
{
    // Starting at 1 skips the root slash: "/a/b/" tries "/a", "/a/b" and "/a/b/", and levels that
    // exist already just fail.
    for (std::size_t pos = 1; pos <= folder.size(); ++pos)
        if (pos == folder.size() || folder[pos] == '/')
            ::mkdir(folder.substr(0, pos).c_str(), 0755);
}

// An exclusive flock on the folder's lock file for one scope; works without it when the lock
// file cannot be made.
class CFolderLock {
public:
    // The folder must already end in '/', as the file name is appended directly. The lock file
    // stays in place afterwards, so later programs lock the same file.
    explicit CFolderLock(const CString& folder)
    {
        m_fd = ::open(U8(folder + CServerLogFile::GetBaseName() + u".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~CFolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // releases the flock
    }
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

private:
    int m_fd = -1;
};

CString ProgramName()
{
    CString name = CString::FromUtf8(program_invocation_short_name);
    const int dot = name.ReverseFind(u'.');
    if (dot > 0)
        name = name.Left(dot);
    return name;
}

// pInstalled is the log in use and is not owned: it points to a caller's log or to pDefault, which
// is owned here and closed at exit with its Finish banner.
struct LogState {
    CServerLogFile* pInstalled = nullptr;
    bool bInstalledByCaller = false;
    std::unique_ptr<CServerLogFile> pDefault;
    ~LogState()
    {
        GetServerLogLock().Lock();
        CLockGuard guard(&GetServerLogLock());
        if (pInstalled == pDefault.get())
            pInstalled = nullptr;
        pDefault.reset();
    }
};

LogState& State()
{
    static LogState state;
    return state;
}
AFX_JOINT("InstallServerLog", !State().bInstalledByCaller);

}  // namespace

CString GetLogTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    CString text;
    // tm_mon counts from 0 and tm_year from 1900, so December 2026 (11 and 126) gives month 12 and
    // year 26.
    text.Format(u"%02d/%02d/%02d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
    return text;
}

CServerLogFile::CServerLogFile(const CString& strFolder, ULONGLONG nRotateSize, Clock clock)
    : m_strFolder(strFolder), m_nRotateSize(nRotateSize), m_clock(std::move(clock))
{
    if (m_strFolder.IsEmpty()) {
        const CString common = GetCommonDataFolder();
        if (common.IsEmpty())
            return;
        m_strFolder = common + u"Pellarion/Log/";
    }
    if (m_strFolder.Right(1) != u"/")
        m_strFolder += u'/';
    MakeFolders(U8(m_strFolder));
    {
        // Held over both steps, so another program cannot rotate between the choice of an index
        // and the open.
        CFolderLock lock(m_strFolder);
        m_nIndex = ChooseFileName();
        if (!OpenFile(m_nIndex))
            return;
    }
    WriteBanner(kStartBanner, GetBaseName(), true);
}

CServerLogFile::~CServerLogFile()
{
    if (IsOpen())
        WriteBanner(kFinishBanner, GetBaseName(), true);
    CloseFile();
}

CString CServerLogFile::FinishedName(int n)
{
    CString name;
    name.Format(u"%s_%d.log", GetBaseName(), n);
    return name;
}

CString CServerLogFile::CurrentName(int n)
{
    CString name;
    name.Format(u"%s_%d_ing.log", GetBaseName(), n);
    return name;
}

CString CServerLogFile::GetFilePath() const
{
    return m_strFolder + CurrentName(m_nIndex);
}

CString CServerLogFile::GetTimeText() const
{
    return m_clock ? m_clock() : GetLogTimeText();
}

BOOL CServerLogFile::IsNameTaken(const CString& strPath) const
{
    return ::access(U8(strPath).c_str(), F_OK) == 0;
}

// Rotate deletes the finished file of the index it moves to, so the first gap marks where writing
// stopped: with 0 to 3 and 5 to 9 finished, a restart goes on in 4.
int CServerLogFile::ChooseFileName()
{
    for (int n = 0; n < kFileCount; ++n)
        if (!IsNameTaken(m_strFolder + FinishedName(n)))
            return n;
    ::unlink(U8(m_strFolder + FinishedName(0)).c_str());
    return 0;
}

BOOL CServerLogFile::OpenFile(int n)
{
    CloseFile();
    const std::string path = U8(m_strFolder + CurrentName(n));
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    bool bNew = false;
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL lets just one program create the file, and that one writes the byte order mark; a
        // program that loses the race opens the file and appends.
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        bNew = fd >= 0;
        if (fd < 0 && errno == EEXIST)  // the other program made it just now
            fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (fd < 0)
        return FALSE;
    m_fd = fd;
    m_nIndex = n;
    if (bNew) {
        static const char bom[2] = {'\xFF', '\xFE'};
        if (!WriteRaw(bom, 2)) {
            CloseFile();
            return FALSE;
        }
    }
    struct stat st {};
    m_nCount = ::fstat(m_fd, &st) == 0 ? static_cast<ULONGLONG>(st.st_size) : 0;
    return TRUE;
}

void CServerLogFile::NextFileName(int n)
{
    const CString path = m_strFolder + FinishedName(n);
    if (IsNameTaken(path))
        ::unlink(U8(path).c_str());
}

BOOL CServerLogFile::Rotate()
{
    CFolderLock lock(m_strFolder);
    // The other program may have rotated this file already, or written to it: look at the
    // file itself before deciding.
    struct stat mine {};
    struct stat named {};
    // A rename does not affect an open descriptor: once another program has finished our file,
    // m_fd still writes to it under its new name, while the current name is gone or belongs to
    // another file. Device and inode tell the two apart.
    const bool bSameFile = ::fstat(m_fd, &mine) == 0 && ::stat(U8(GetFilePath()).c_str(), &named) == 0 &&
                           mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
    if (!bSameFile) {
        // Follow to the file now being written: the first current file after ours.
        int next = (m_nIndex + 1) % kFileCount;
        // From index 8 this looks at 9, then 0, 1 and so on up to 7; when no current file exists,
        // index 9 is opened.
        for (int step = 1; step < kFileCount; ++step) {
            const int n = (m_nIndex + step) % kFileCount;
            if (IsNameTaken(m_strFolder + CurrentName(n))) {
                next = n;
                break;
            }
        }
        return OpenFile(next);
    }
    // The count can differ from the real size, so the file's own length decides; with room left,
    // the count is corrected and writing goes on here.
    if (static_cast<ULONGLONG>(named.st_size) < m_nRotateSize) {
        m_nCount = static_cast<ULONGLONG>(named.st_size);
        return TRUE;
    }
    const int closed = m_nIndex;
    const int next = closed == kFileCount - 1 ? 0 : closed + 1;
    // Frees the name that the next file will get when it is finished, and leaves the gap that
    // ChooseFileName looks for.
    NextFileName(next);
    WriteBanner(kSwitchBanner, FinishedName(next), false);
    CloseFile();
    ::rename(U8(m_strFolder + CurrentName(closed)).c_str(), U8(m_strFolder + FinishedName(closed)).c_str());
    m_nIndex = next;
    if (!OpenFile(next))
        return FALSE;
    if (!WriteBanner(kContinueBanner, FinishedName(closed), true)) {
        CloseFile();
        return FALSE;
    }
    return TRUE;
}

void CServerLogFile::Write(const void* pData, UINT nCount)
{
    if (!IsOpen())
        return;
    // Checked before the write, so a line is not split over two files and a file may end somewhat
    // above the limit.
    if (m_nCount >= m_nRotateSize && !Rotate())
        return;
    if (WriteRaw(pData, nCount))
        m_nCount += nCount;
}

BOOL CServerLogFile::WriteBanner(const char16_t* pszPattern, const CString& strName, bool bCounted)
{
    if (!IsOpen())
        return FALSE;
    CString text;
    text.Format(pszPattern, strName, GetTimeText());
    const std::string bytes = Utf16Bytes(text);
    if (!WriteRaw(bytes.data(), bytes.size()))
        return FALSE;
    if (bCounted)
        m_nCount += bytes.size();
    return TRUE;
}

// One call may take fewer bytes than asked: if 120 of 200 are taken, the next call passes the
// remaining 80. A call interrupted by a signal before it wrote anything is repeated.
BOOL CServerLogFile::WriteRaw(const void* pData, std::size_t nCount)
{
    const char* p = static_cast<const char*>(pData);
    std::size_t done = 0;
    while (done < nCount) {
        const ssize_t n = ::write(m_fd, p + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FALSE;
        }
        done += static_cast<std::size_t>(n);
    }
    return TRUE;
}

void CServerLogFile::CloseFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

CRecursiveLock& GetServerLogLock()
{
    // Never destroyed: threads may still log while static objects go away.
    static CRecursiveLock* const pLock = new CRecursiveLock;
    return *pLock;
}

// Waits for a line being written, so after the swap no line still uses the previous log. Answers
// nullptr when the default log was in use, because that one belongs to LogState. Installing
// nullptr makes the next GetServerLog return to the default log.
CServerLogFile* InstallServerLog(CServerLogFile* pLog)
{
    GetServerLogLock().Lock();
    CLockGuard guard(&GetServerLogLock());
    LogState& state = State();
    CServerLogFile* pBefore = state.bInstalledByCaller ? state.pInstalled : nullptr;
    state.pInstalled = pLog;
    state.bInstalledByCaller = pLog != nullptr;
    return pBefore;
}

// Another thread may swap the log as soon as the lock is free, so WriteServerLogLineList calls
// this with the lock held and keeps it until the line is written. The lock must be recursive
// because it is taken again here.
CServerLogFile* GetServerLog()
{
    GetServerLogLock().Lock();
    CLockGuard guard(&GetServerLogLock());
    LogState& state = State();
    if (!state.pInstalled) {
        // Made once and kept: a default log that failed to open is not tried again.
        if (!state.pDefault)
            state.pDefault = std::make_unique<CServerLogFile>();
        state.pInstalled = state.pDefault.get();
        state.bInstalledByCaller = false;
    }
    return state.pInstalled;
}

CString BuildServerLogLine(const CString& strProgram, long nProcessId, long nThreadId, const CString& strTime,
                           const CString& strMessage, const char* pszSourcePath, int nLine)
{
    CString line;
    line.Format(u"[%s][%ld][%ld][%s]: ", strProgram, nProcessId, nThreadId, strTime);
    std::string source = pszSourcePath ? pszSourcePath : "";
    const std::size_t cut = source.find_last_of("\\/");
    if (cut != std::string::npos)
        source = source.substr(cut + 1);
    CString tail;
    tail.Format(u"--%hs(%d)\r\n", source.c_str(), nLine);
    line += strMessage;
    // The tail is kept whole and the text before it is cut: "--a.cpp(12)" with its line end has 13
    // characters, which leaves 1011.
    const int room = kLineBufferChars - tail.GetLength();
    if (line.GetLength() > room)
        line = line.Left(room > 0 ? room : 0);
    if (line.GetLength() > 0 && line[line.GetLength() - 1] == u'\n')
        line.SetAt(line.GetLength() - 1, u' ');
    // Lines up the tails: a text of 60 characters gets 32 spaces, one of 92 or more gets none.
    if (line.GetLength() < kPaddedChars)
        line += CString(u' ', kPaddedChars - line.GetLength());
    return line + tail;
}

void WriteServerLogLineList(const char* pszSourcePath, int nLine, const char16_t* pszFormat, const CFormatArg* pArgs,
                            std::size_t nArgs)
{
    const CString message = CString::FormatList(pszFormat, pArgs, nArgs);
    CRecursiveLock& lock = GetServerLogLock();
    lock.Lock();
    CLockGuard guard(&lock);
    CServerLogFile* pLog = GetServerLog();
    if (!pLog || !pLog->IsOpen())
        return;
    static const CString program = ProgramName();
    const CString line = BuildServerLogLine(program, static_cast<long>(::getpid()),
                                            static_cast<long>(CRecursiveLock::CurrentThreadId()), pLog->GetTimeText(),
                                            message, pszSourcePath, nLine);
    const std::string bytes = Utf16Bytes(line);
    pLog->Write(bytes.data(), static_cast<UINT>(bytes.size()));
}
