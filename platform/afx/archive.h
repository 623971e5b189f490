#pragma once
// MFC's binary archive: little-endian scalars, CString with length prefixes and the Unicode
// marker, CObject references with class records and back-reference tags.
#include "cstring.h"
#include "exception.h"
#include "object.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CFile;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // Tags of object references.
    static constexpr WORD wNullTag = 0;
    static constexpr WORD wNewClassTag = 0xFFFF;
    static constexpr WORD wClassTag = 0x8000;
    static constexpr WORD wBigObjectTag = 0x7FFF;
    static constexpr DWORD dwBigClassTag = 0x80000000u;
    static constexpr DWORD nMaxMapCount = 0x3FFFFFFEu;
    // Objects read inside objects deeper than this are refused as a bad archive.
    static constexpr int nMaxObjectDepth = 2048;

    // lpBuf: a buffer of nBufSize bytes the archive uses instead of its own (it must outlive
    // the archive).
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return m_pos >= m_len; }
    CFile* GetFile() const { return m_pFile; }
    void Flush();
    void Close();
    void Abort();

    // Raw bytes. Read answers how many bytes it could read; Write throws on failure.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Reads exactly nCount bytes or throws endOfFile.
    void EnsureRead(void* lpBuf, UINT nCount);
    // Copies up to nMax of the next bytes (at most the buffer size) without reading them;
    // answers how many there were.
    UINT Peek(void* lpBuf, UINT nMax);
    // Bytes left to read when the file knows its length; ULLONG max otherwise.
    ULONGLONG GetRemaining() const;
    // Throws endOfFile unless nCount items of at least nMinBytes each can still be read.
    void CheckRemaining(ULONGLONG nCount, ULONGLONG nMinBytes);

    // Text as UTF-16 code units, as the Unicode MFC's WriteString/ReadString: ReadString stops at
    // a line feed and drops the carriage return before it.
    void WriteString(LPCTSTR lpsz);
    BOOL ReadString(CString& rString);

    // Scalars
    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(LONG l);  // also int: 4 bytes
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(LONGLONG ll);
    CArchive& operator<<(ULONGLONG ull);
    CArchive& operator<<(short s) { return *this << static_cast<WORD>(s); }
    CArchive& operator<<(char ch) { return *this << static_cast<BYTE>(ch); }
    CArchive& operator<<(signed char ch) { return *this << static_cast<BYTE>(ch); }
    CArchive& operator<<(char16_t ch) { return *this << static_cast<WORD>(ch); }
    CArchive& operator<<(bool b) { return *this << static_cast<BYTE>(b ? 1 : 0); }
    CArchive& operator<<(long l) { return *this << static_cast<LONG>(l); }
    CArchive& operator<<(unsigned long ul) { return *this << static_cast<DWORD>(ul); }

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(LONGLONG& ll);
    CArchive& operator>>(ULONGLONG& ull);
    CArchive& operator>>(short& s);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(signed char& ch);
    CArchive& operator>>(char16_t& ch);
    CArchive& operator>>(bool& b);
    CArchive& operator>>(long& l);
    CArchive& operator>>(unsigned long& ul);

    // Strings
    friend CArchive& operator<<(CArchive& ar, const CString& s);
    friend CArchive& operator>>(CArchive& ar, CString& s);
    // The length prefix of a string; bUnicode writes the 0xFF 0xFFFE marker first.
    void WriteStringLength(ULONGLONG nLength, BOOL bUnicode);
    // The length prefix; nCharSize becomes 1 (ANSI form) or 2 (after the Unicode marker).
    ULONGLONG ReadStringLength(int& nCharSize);

    // Objects
    void WriteObject(const CObject* pOb);
    // Reads an object reference; when pClassRefRequested is given the object must be of it.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // As ReadObject; bNew tells whether this read made the object (FALSE for a reference to
    // one read before).
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested, BOOL& bNew);
    // As ReadObject, for an object its reader takes as its own: a reference to an object read
    // before is refused.
    CObject* ReadOwnedObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // The schema of the object being read, once: later calls answer (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }
    // Records an object as written or read without archiving it, so later references find it.
    void MapObject(const CObject* pOb);
    // Loading: later references to an object its reader has let go read as null.
    void ForgetObject(const CObject* pOb);

    // Collection counts: WORD, or 0xFFFF then DWORD (then 0xFFFFFFFF and a 64-bit count).
    void WriteCount(ULONGLONG dwCount);
    ULONGLONG ReadCount();

    CString m_strFileName;
    void* m_pDocument = nullptr;

private:
    void FillBuffer(UINT nBytesNeeded);
    void EnsureLoadArray();
    void WriteRaw(const void* p, std::size_t n);
    template <typename T>
    T ReadScalar();
    [[noreturn]] void Fail(int cause, const CString& detail) const;

    CFile* m_pFile;
    UINT m_nMode;
    // The caller's buffer (lpBuf) or the own one.
    std::unique_ptr<BYTE[]> m_ownBuf;
    BYTE* m_pBuf = nullptr;
    std::size_t m_nBufSize = 0;
    std::size_t m_pos = 0;  // next byte of the buffer to read
    std::size_t m_len = 0;  // bytes valid in the buffer (loading) or written to it (storing)
    bool m_bClosed = false;

    // Storing: object and class pointers to their index.
    std::unordered_map<const void*, DWORD> m_storeMap;
    // Loading: index to object or class.
    struct LoadEntry {
        const CObject* pObject;
        const CRuntimeClass* pClass;
    };
    std::vector<LoadEntry> m_loadArray;
    std::unordered_map<const CRuntimeClass*, UINT> m_schemaMap;
    DWORD m_nMapCount = 1;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    int m_nDepth = 0;
};

inline CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}
inline CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}
inline CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}
