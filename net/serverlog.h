#pragma once
// The rolling server log that both programs share: UTF-16LE files "Zel_Server_Log_<n>_ing.log"
// (being written) and "Zel_Server_Log_<n>.log" (finished), n from 0 to 9, in the folder
// "Pellarion/Log/" of the common data folder. Each trace line is one write on an append-only
// descriptor; rotation is done under an flock on "Zel_Server_Log.lock" after re-checking the
// real size, so two programs writing at once neither interleave lines nor rotate a file twice.
#include "cstring.h"

#include <functional>

class CRecursiveLock;

// The time text of the log: "MM/DD/YY HH:MM:SS" of the local time.
CString GetLogTimeText();

class CServerLogFile {
public:
    static constexpr ULONGLONG kDefaultRotateSize = 52428800;  // 50 MiB
    static constexpr int kFileCount = 10;
    using Clock = std::function<CString()>;

    // Opens the log in strFolder ("" : the common data folder's "Pellarion/Log/") and writes
    // the Start banner. A file full at nRotateSize bytes goes to the next index. The clock
    // gives every time text of the log (GetLogTimeText when empty).
    explicit CServerLogFile(const CString& strFolder = CString(), ULONGLONG nRotateSize = kDefaultRotateSize,
                            Clock clock = {});
    // Writes the Finish banner and closes the file (it stays the current file).
    ~CServerLogFile();
    CServerLogFile(const CServerLogFile&) = delete;
    CServerLogFile& operator=(const CServerLogFile&) = delete;

    // Appends bytes (rotating first when the file is full); failures are swallowed.
    void Write(const void* pData, UINT nCount);
    CString GetTimeText() const;

    BOOL IsOpen() const { return m_fd >= 0; }
    const CString& GetFolder() const { return m_strFolder; }
    CString GetFilePath() const;
    int GetIndex() const { return m_nIndex; }
    ULONGLONG GetByteCount() const { return m_nCount; }

    static CString GetBaseName() { return CString(u"Zel_Server_Log"); }
    // "<base>_<n>.log" and "<base>_<n>_ing.log".
    static CString FinishedName(int n);
    static CString CurrentName(int n);

protected:
    // The first index whose finished file is free; when all are taken, 0 (its finished file
    // deleted).
    int ChooseFileName();
    // Opens or creates (with FF FE) current file n; the count becomes its length.
    BOOL OpenFile(int n);
    BOOL Rotate();
    // Deletes finished file n when it is taken.
    void NextFileName(int n);
    BOOL IsNameTaken(const CString& strPath) const;

private:
    // Writes a banner of the pattern with a name and the time text; counted or not.
    BOOL WriteBanner(const char16_t* pszPattern, const CString& strName, bool bCounted);
    BOOL WriteRaw(const void* pData, std::size_t nCount);
    void CloseFile();

    CString m_strFolder;  // ends with '/'
    int m_nIndex = 0;
    int m_fd = -1;
    ULONGLONG m_nCount = 0;
    ULONGLONG m_nRotateSize;
    Clock m_clock;
};

// The log that WriteServerLogLine writes to. Until one is installed, the first line opens a log
// in the common data folder for the rest of the run. Answers the log installed before; the
// caller keeps ownership of what it installs and installs nullptr (or the previous one) before
// deleting it.
CServerLogFile* InstallServerLog(CServerLogFile* pLog);
CServerLogFile* GetServerLog();
// The process-wide log lock, held for each whole line.
CRecursiveLock& GetServerLogLock();

// Builds a trace line "[program][pid][tid][time]: message", a final line feed made a space,
// padded with spaces to 92 characters, then "--<source file name>(<line>)\r\n", at most 1024
// characters in all, and writes it under the log lock.
void WriteServerLogLineList(const char* pszSourcePath, int nLine, const char16_t* pszFormat,
                            const CFormatArg* pArgs, std::size_t nArgs);
template <typename... Args>
void WriteServerLogLine(const char* pszSourcePath, int nLine, const char16_t* pszFormat, const Args&... args)
{
    const CFormatArg list[] = {CFormatArg(args)..., CFormatArg(0)};
    WriteServerLogLineList(pszSourcePath, nLine, pszFormat, list, sizeof...(Args));
}
// The line as WriteServerLogLine builds it, for a given program name, ids and time text.
CString BuildServerLogLine(const CString& strProgram, long nProcessId, long nThreadId, const CString& strTime,
                           const CString& strMessage, const char* pszSourcePath, int nLine);

#define SERVER_LOG(...) WriteServerLogLine(__FILE__, __LINE__, __VA_ARGS__)
