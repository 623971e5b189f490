#pragma once
// CFile over a POSIX file, CMemFile over a growing buffer, and a read-only view over bytes.
#include "cstring.h"

#include <cstdio>
#include <vector>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE (and the cause in pError) when the file cannot be opened.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, class CFileException* pError = nullptr);
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    void SeekToBegin() { Seek(0, begin); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual void Flush();
    virtual void Close();
    virtual void Abort();
    BOOL IsOpen() const { return m_fp != nullptr; }

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    CString GetFileTitle() const;

    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void Remove(LPCTSTR lpszFileName);

protected:
    std::FILE* m_fp = nullptr;
    CString m_strFileName;
};

// Text lines over a CFile; lines are UTF-8 on disk (a UTF-8 BOM is skipped when reading).
class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile(lpszFileName, nOpenFlags) {}
    // Writes the text; "\n" is written as is.
    virtual void WriteString(LPCTSTR lpsz);
    // Reads one line without its end; FALSE at end of file.
    virtual BOOL ReadString(CString& rString);
};

// A file in memory: grows as it is written; or a read-only view over bytes owned elsewhere.
class CMemFile : public CFile {
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // A read-only view: the bytes must outlive the file.
    CMemFile(const BYTE* lpBuffer, UINT nBufferSize);
    ~CMemFile() override;

    BOOL Open(LPCTSTR, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

    // The bytes written so far.
    const BYTE* GetData() const { return m_pView ? m_pView : m_buffer.data(); }
    std::vector<BYTE> GetBytes() const { return std::vector<BYTE>(GetData(), GetData() + m_nFileSize); }
    // Hands out the written bytes and empties the file.
    std::vector<BYTE> Detach();

private:
    std::vector<BYTE> m_buffer;
    const BYTE* m_pView = nullptr;
    std::size_t m_nFileSize = 0;
    std::size_t m_nPosition = 0;
};

// Converts a path between CString and the UTF-8 form the system calls take.
std::string AfxPathToUtf8(LPCTSTR lpszPath);
