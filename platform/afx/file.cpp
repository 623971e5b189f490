/*
 * Implements binary file access over C stdio streams, line-wise UTF-8 text on top of it, and the
 * same interface over bytes in memory. Disk operations work through m_fp, which is null while no
 * file is open; most of them throw invalidFile in that state. Failures become CFileException with
 * a cause and, where there is one, the system's errno. The memory file leaves m_fp alone and keeps
 * its own size and position.
 */
#include "file.h"

#include "exception.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

std::string AfxPathToUtf8(LPCTSTR lpszPath) { return CString(lpszPath).ToUtf8(); }

namespace {

// Folds many system errors into the few causes callers can tell apart, for example EACCES and
// EROFS both into accessDenied. Callers pass the raw errno along too, so the exact error stays
// available in m_lOsError.
int CauseFromErrno(int err)
{
    switch (err) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return CFileException::badPath;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return CFileException::accessDenied;
    case ENOSPC: return CFileException::diskFull;
    case EIO: return CFileException::hardIO;
    case ESPIPE: return CFileException::badSeek;
    default: return CFileException::genericException;
    }
}

}  // namespace

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    CFileException e;
    // Open fills e on both of its failure paths. During construction the virtual call reaches
    // CFile::Open, even when a derived object is being built.
    if (!Open(lpszFileName, nOpenFlags, &e))
        throw e;
}

CFile::~CFile()
{
    // The result of fclose is ignored, since a destructor must not throw. Call Close first to
    // learn whether the last buffered bytes were written.
    if (m_fp)
        std::fclose(m_fp);
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // A file already open is closed first, so after a failed Open the object is closed and does
    // not keep the old file.
    if (m_fp) {
        std::fclose(m_fp);
        m_fp = nullptr;
    }
    // Stored before anything can fail, so errors and GetFilePath name the path that was tried.
    m_strFileName = lpszFileName ? CString(lpszFileName) : CString();
    std::string path = m_strFileName.ToUtf8();
    // The low two bits hold the access: 0 read, 1 write, 2 both. Apart from these, only modeCreate
    // and modeNoTruncate affect the result here.
    UINT access = nOpenFlags & 3;
    const char* mode = "rb";
    if (nOpenFlags & modeCreate) {
        if (nOpenFlags & modeNoTruncate) {
            // Open existing or create, keep content.
            std::FILE* probe = std::fopen(path.c_str(), "ab");
            // A failed probe is not reported here; the real fopen below meets the problem and
            // supplies the errno.
            if (probe)
                std::fclose(probe);
            // "r+b" needs an existing file, which the append-mode probe has just ensured without
            // touching its content.
            mode = "r+b";
        } else {
            mode = access == modeRead ? "w+b" : (access == modeWrite ? "wb" : "w+b");
        }
    } else {
        // Without modeCreate the file must exist, and writing starts over the old content at
        // offset 0 without truncating it.
        mode = access == modeRead ? "rb" : "r+b";
    }
    struct stat st {};
    // fopen in "rb" mode can succeed on a directory, so directories are refused explicitly. If
    // stat itself fails, as for a missing file, fopen decides.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (pError)
            *pError = CFileException(CFileException::accessDenied, EISDIR, m_strFileName);
        return FALSE;
    }
    m_fp = std::fopen(path.c_str(), mode);
    if (!m_fp) {
        // Saved at once, because building the exception may run calls that change errno.
        int err = errno;
        if (pError)
            *pError = CFileException(CauseFromErrno(err), err, m_strFileName);
        return FALSE;
    }
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (!m_fp)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    if (nCount == 0)
        return 0;
    std::size_t n = std::fread(lpBuf, 1, nCount, m_fp);
    // A short count alone means end of file and is returned as it is; only a stream error throws.
    // The error flag is cleared so that it does not make a later short read look like a failure.
    if (n < nCount && std::ferror(m_fp)) {
        std::clearerr(m_fp);
        AfxThrowFileException(CFileException::hardIO, EIO, m_strFileName);
    }
    return static_cast<UINT>(n);
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (!m_fp)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    if (nCount == 0)
        return;
    if (std::fwrite(lpBuf, 1, nCount, m_fp) != nCount) {
        int err = errno;
        std::clearerr(m_fp);
        AfxThrowFileException(err == ENOSPC ? CFileException::diskFull : CFileException::hardIO, err, m_strFileName);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (!m_fp)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    int whence = nFrom == begin ? SEEK_SET : (nFrom == current ? SEEK_CUR : SEEK_END);
    if (fseeko(m_fp, static_cast<off_t>(lOff), whence) != 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return GetPosition();
}

ULONGLONG CFile::GetPosition() const
{
    if (!m_fp)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    off_t pos = ftello(m_fp);
    return pos < 0 ? 0 : static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    if (!m_fp)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    // fstat sees only what has reached the descriptor, so bytes still in the stdio buffer would be
    // missing from the length.
    std::fflush(m_fp);
    struct stat st {};
    if (::fstat(fileno(m_fp), &st) != 0)
        return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    if (!m_fp)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    // Pending writes go out before the cut; flushed afterwards, they could lengthen the file
    // again.
    std::fflush(m_fp);
    if (::ftruncate(fileno(m_fp), static_cast<off_t>(dwNewLen)) != 0)
        AfxThrowFileException(CFileException::hardIO, errno, m_strFileName);
}

void CFile::Flush()
{
    if (m_fp && std::fflush(m_fp) != 0)
        AfxThrowFileException(CFileException::diskFull, errno, m_strFileName);
}

void CFile::Close()
{
    if (!m_fp)
        return;
    std::FILE* fp = m_fp;
    // Cleared before fclose because the stream is gone even when fclose fails; otherwise the
    // destructor would close it a second time after the throw.
    m_fp = nullptr;
    if (std::fclose(fp) != 0)
        AfxThrowFileException(CFileException::hardIO, errno, m_strFileName);
}

void CFile::Abort()
{
    if (m_fp) {
        std::fclose(m_fp);
        m_fp = nullptr;
    }
}

CString CFile::GetFileName() const
{
    int slash = m_strFileName.ReverseFind(u'/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    // The test is <= 0 so that a leading dot does not leave an empty title: ".profile" stays
    // whole, while "a.tar.gz" gives "a.tar".
    return dot <= 0 ? name : name.Left(dot);
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    if (std::rename(AfxPathToUtf8(lpszOldName).c_str(), AfxPathToUtf8(lpszNewName).c_str()) != 0)
        AfxThrowFileException(CauseFromErrno(errno), errno, lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName)
{
    if (std::remove(AfxPathToUtf8(lpszFileName).c_str()) != 0)
        AfxThrowFileException(CauseFromErrno(errno), errno, lpszFileName);
}

// --- CStdioFile

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    std::string s = CString(lpsz).ToUtf8();
    Write(s.data(), static_cast<UINT>(s.size()));
}

BOOL CStdioFile::ReadString(CString& rString)
{
    if (!m_fp)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    // Must be taken before reading moves the position; a byte order mark counts only at offset 0.
    bool atStart = ftello(m_fp) == 0;
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(m_fp)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    // Tells an empty line from the end of the file: "\n" alone gives TRUE and an empty string, and
    // a last line without "\n" is still returned. On FALSE, rString is unchanged.
    if (!any)
        return FALSE;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (atStart && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        line.erase(0, 3);
    rString = CString::FromUtf8(line);
    return TRUE;
}

// --- CMemFile

CMemFile::CMemFile(UINT nGrowBytes) { m_buffer.reserve(nGrowBytes); }

CMemFile::CMemFile(const BYTE* lpBuffer, UINT nBufferSize) : m_pView(lpBuffer), m_nFileSize(nBufferSize)
{
    // A null buffer becomes an empty file whatever size was passed, and as m_pView is null it is
    // writable, not a view.
    if (!m_pView)
        m_nFileSize = 0;
}

CMemFile::~CMemFile() = default;

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // Seek may have put the position past the end; without this test the subtraction below would
    // wrap around. With size 10 and position 8, a request for 5 bytes gives 2.
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    std::size_t n = std::min<std::size_t>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, GetData() + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_pView)
        AfxThrowFileException(CFileException::accessDenied, -1, u"memory");
    if (nCount == 0)
        return;
    std::size_t end = m_nPosition + nCount;
    // Writing past the end fills the gap with zeros: at size 4 and position 10, writing 3 bytes
    // makes the size 13 with bytes 4 to 9 zero. Overwriting inside the file leaves the size alone.
    if (end > m_buffer.size())
        m_buffer.resize(end);
    std::memcpy(m_buffer.data() + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
    m_nFileSize = std::max(m_nFileSize, end);
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = nFrom == begin ? 0 : (nFrom == current ? static_cast<LONGLONG>(m_nPosition) : static_cast<LONGLONG>(m_nFileSize));
    LONGLONG pos = base + lOff;
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, -1, u"memory");
    // A position beyond the end is accepted and does not grow the file until something is written
    // there.
    m_nPosition = static_cast<std::size_t>(pos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (m_pView)
        AfxThrowFileException(CFileException::accessDenied, -1, u"memory");
    m_buffer.resize(static_cast<std::size_t>(dwNewLen));
    m_nFileSize = static_cast<std::size_t>(dwNewLen);
    // Shrinking pulls the position back to the new end: from size 10 and position 8, a length of 4
    // leaves the position at 4. Growing adds zero bytes.
    if (m_nPosition > m_nFileSize)
        m_nPosition = m_nFileSize;
}

void CMemFile::Close()
{
    m_buffer.clear();
    m_pView = nullptr;
    m_nFileSize = 0;
    m_nPosition = 0;
}

std::vector<BYTE> CMemFile::Detach()
{
    // The copy has to come before Close, which discards the bytes. For a view, the viewed bytes
    // are copied and their owner's memory is untouched.
    std::vector<BYTE> out = GetBytes();
    Close();
    return out;
}
