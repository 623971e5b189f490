/*
 * Turns values, strings and object graphs into a little-endian byte stream on a CFile and back,
 * through one buffer. While storing, m_len counts the bytes waiting to be written; while loading,
 * the unread bytes lie between m_pos and m_len. A class or object is written in full once and
 * afterwards as an index, and the loader rebuilds the same numbering in m_loadArray, so both sides
 * must enter things in the same order. Errors are thrown through Fail, and a storing archive
 * should end with Close(), since the destructor swallows write errors.
 */
#include "archive.h"

#include "file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

CString Num(ULONGLONG v)
{
    CString s;
    s.Format(u"%llu", v);
    return s;
}

}  // namespace

// A buffer passed in is used in place and stays the caller's, so it must outlive the archive.
// Otherwise the archive owns one of at least 128 bytes.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf) : m_pFile(pFile), m_nMode(nMode)
{
    if (lpBuf && nBufSize > 0) {
        m_pBuf = static_cast<BYTE*>(lpBuf);
        m_nBufSize = static_cast<std::size_t>(nBufSize);
    } else {
        m_nBufSize = static_cast<std::size_t>(std::max(nBufSize, 128));
        m_ownBuf.reset(new BYTE[m_nBufSize]);
        m_pBuf = m_ownBuf.get();
    }
    if (pFile)
        m_strFileName = pFile->GetFilePath();
}

void CArchive::EnsureLoadArray()
{
    // Index 0 is the null reference; made on the first object or class read.
    if (m_loadArray.empty())
        m_loadArray.push_back(LoadEntry{nullptr, nullptr});
}

CArchive::~CArchive()
{
    // A loading archive gives nothing back here: without Close() or Flush() the file position
    // stays past the bytes that were buffered but not read.
    if (!m_bClosed && IsStoring() && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Flush();
        } catch (...) {
            // A destructor cannot report; Close() is the checked path.
        }
    }
}

void CArchive::Fail(int cause, const CString& detail) const { AfxThrowArchiveException(cause, m_strFileName, detail); }

void CArchive::Flush()
{
    if (IsStoring()) {
        if (m_len > 0 && m_pFile)
            m_pFile->Write(m_pBuf, static_cast<UINT>(m_len));
        m_len = 0;
        if (m_pFile)
            m_pFile->Flush();
    } else if (m_pFile && m_pos < m_len) {
        // Give unread buffered bytes back to the file.
        m_pFile->Seek(-static_cast<LONGLONG>(m_len - m_pos), CFile::current);
        m_pos = m_len = 0;
    }
}

void CArchive::Close()
{
    if (m_bClosed)
        return;
    // The closed mark is set after the flush succeeds; if the flush throws, the archive still
    // counts as open.
    Flush();
    m_bClosed = true;
}

void CArchive::Abort()
{
    // Pending bytes are dropped, and the closed mark keeps the destructor from writing.
    m_len = m_pos = 0;
    m_bClosed = true;
}

void CArchive::WriteRaw(const void* p, std::size_t n)
{
    if (IsLoading())
        Fail(CArchiveException::readOnly, CString());
    // Comparing with the free room avoids the sum m_len + n, which could overflow.
    if (n <= m_nBufSize - m_len) {
        std::memcpy(m_pBuf + m_len, p, n);
        m_len += n;
        return;
    }
    const BYTE* src = static_cast<const BYTE*>(p);
    while (n > 0) {
        // A full buffer is written out when the next byte needs room. With 128 bytes of buffer and
        // 120 used, 20 more bytes are split: 8 fill it, it is written, and 12 start the next
        // round.
        if (m_len == m_nBufSize) {
            m_pFile->Write(m_pBuf, static_cast<UINT>(m_len));
            m_len = 0;
        }
        std::size_t chunk = std::min(n, m_nBufSize - m_len);
        std::memcpy(m_pBuf + m_len, src, chunk);
        m_len += chunk;
        src += chunk;
        n -= chunk;
    }
}

void CArchive::Write(const void* lpBuf, UINT nMax) { WriteRaw(lpBuf, nMax); }

// Returns fewer bytes than asked at the end of the data and does not throw; EnsureRead is the
// strict form.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (IsStoring())
        Fail(CArchiveException::writeOnly, CString());
    BYTE* dst = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_pos == m_len) {
            if (!m_pFile)
                break;
            UINT want = nMax - done;
            // The buffer is empty at this point, so bypassing it keeps the byte order. With a
            // 4096-byte buffer holding 100 bytes, a request for 5000 copies those 100 and reads
            // 4900 directly.
            if (want >= m_nBufSize) {
                // Large reads go straight to the caller.
                UINT got = m_pFile->Read(dst + done, want);
                done += got;
                break;
            }
            m_len = m_pFile->Read(m_pBuf, static_cast<UINT>(m_nBufSize));
            m_pos = 0;
            if (m_len == 0)
                break;
        }
        std::size_t chunk = std::min<std::size_t>(nMax - done, m_len - m_pos);
        std::memcpy(dst + done, m_pBuf + m_pos, chunk);
        m_pos += chunk;
        done += static_cast<UINT>(chunk);
    }
    return done;
}

// Copies bytes without moving m_pos, so the next Read returns them again. One call can show no
// more than a buffer's worth, and less near the end of the file.
UINT CArchive::Peek(void* lpBuf, UINT nMax)
{
    if (IsStoring())
        Fail(CArchiveException::writeOnly, CString());
    nMax = static_cast<UINT>(std::min<std::size_t>(nMax, m_nBufSize));
    if (m_len - m_pos < nMax && m_pFile) {
        // The unread bytes move to the front to make room behind them; the two ranges may overlap,
        // hence memmove.
        std::memmove(m_pBuf, m_pBuf + m_pos, m_len - m_pos);
        m_len -= m_pos;
        m_pos = 0;
        while (m_len < nMax) {
            const UINT got = m_pFile->Read(m_pBuf + m_len, static_cast<UINT>(m_nBufSize - m_len));
            if (got == 0)
                break;
            m_len += got;
        }
    }
    const std::size_t n = std::min<std::size_t>(nMax, m_len - m_pos);
    std::memcpy(lpBuf, m_pBuf + m_pos, n);
    return static_cast<UINT>(n);
}

void CArchive::EnsureRead(void* lpBuf, UINT nCount)
{
    // On failure the bytes that were there have already been consumed.
    if (Read(lpBuf, nCount) != nCount)
        Fail(CArchiveException::endOfFile, CString());
}

ULONGLONG CArchive::GetRemaining() const
{
    if (!m_pFile)
        return m_len - m_pos;
    // The file position is ahead of the reader by what is buffered. For a file of 1000 bytes read
    // up to 512, with 500 of those still unread, the answer is 488 + 500 = 988.
    ULONGLONG length = m_pFile->GetLength();
    ULONGLONG position = m_pFile->GetPosition();
    ULONGLONG inFile = length > position ? length - position : 0;
    return inFile + (m_len - m_pos);
}

// Meant to run before memory is allocated for a count taken from the data: each of nCount items
// needs at least nMinBytes.
void CArchive::CheckRemaining(ULONGLONG nCount, ULONGLONG nMinBytes)
{
    if (nCount == 0 || nMinBytes == 0)
        return;
    ULONGLONG remaining = GetRemaining();
    // Dividing avoids an overflowing product. With 39 bytes left and 4 per item, 39 / 4 = 9, so a
    // count of 10 is refused.
    if (nCount > remaining / nMinBytes)
        Fail(CArchiveException::endOfFile, CString(u"count ") + Num(nCount) + u" runs past the end of the data");
}

template <typename T>
T CArchive::ReadScalar()
{
    BYTE bytes[sizeof(T)];
    EnsureRead(bytes, sizeof(T));
    std::uint64_t v = 0;
    // The lowest byte comes first: 34 12 gives 0x1234 whatever the host's byte order.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    T out;
    // The value is narrowed to an unsigned type of the same width before its bits are copied, so a
    // float or a signed number keeps its exact bit pattern.
    if constexpr (sizeof(T) == 1) {
        BYTE b = static_cast<BYTE>(v);
        std::memcpy(&out, &b, 1);
    } else if constexpr (sizeof(T) == 2) {
        std::uint16_t w = static_cast<std::uint16_t>(v);
        std::memcpy(&out, &w, 2);
    } else if constexpr (sizeof(T) == 4) {
        std::uint32_t d = static_cast<std::uint32_t>(v);
        std::memcpy(&out, &d, 4);
    } else {
        std::memcpy(&out, &v, 8);
    }
    return out;
}

namespace {

template <typename T>
void PutLE(BYTE* out, T value)
{
    std::uint64_t v = 0;
    std::memcpy(&v, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<BYTE>(v >> (8 * i));
}

}  // namespace

// The whole body of a store operator; it relies on the parameter being called v.
#define QV_STORE(T)                    \
    BYTE b[sizeof(T)];                 \
    PutLE<T>(b, v);                    \
    WriteRaw(b, sizeof(T));            \
    return *this;

CArchive& CArchive::operator<<(BYTE v) { QV_STORE(BYTE) }
CArchive& CArchive::operator<<(WORD v) { QV_STORE(WORD) }
CArchive& CArchive::operator<<(LONG v) { QV_STORE(LONG) }
CArchive& CArchive::operator<<(DWORD v) { QV_STORE(DWORD) }
CArchive& CArchive::operator<<(float v) { QV_STORE(float) }
CArchive& CArchive::operator<<(double v) { QV_STORE(double) }
CArchive& CArchive::operator<<(LONGLONG v) { QV_STORE(LONGLONG) }
CArchive& CArchive::operator<<(ULONGLONG v) { QV_STORE(ULONGLONG) }
#undef QV_STORE

CArchive& CArchive::operator>>(BYTE& v) { v = ReadScalar<BYTE>(); return *this; }
CArchive& CArchive::operator>>(WORD& v) { v = ReadScalar<WORD>(); return *this; }
CArchive& CArchive::operator>>(LONG& v) { v = ReadScalar<LONG>(); return *this; }
CArchive& CArchive::operator>>(DWORD& v) { v = ReadScalar<DWORD>(); return *this; }
CArchive& CArchive::operator>>(float& v) { v = ReadScalar<float>(); return *this; }
CArchive& CArchive::operator>>(double& v) { v = ReadScalar<double>(); return *this; }
CArchive& CArchive::operator>>(LONGLONG& v) { v = ReadScalar<LONGLONG>(); return *this; }
CArchive& CArchive::operator>>(ULONGLONG& v) { v = ReadScalar<ULONGLONG>(); return *this; }
CArchive& CArchive::operator>>(short& v) { v = static_cast<short>(ReadScalar<WORD>()); return *this; }
CArchive& CArchive::operator>>(char& v) { v = static_cast<char>(ReadScalar<BYTE>()); return *this; }
CArchive& CArchive::operator>>(signed char& v) { v = static_cast<signed char>(ReadScalar<BYTE>()); return *this; }
CArchive& CArchive::operator>>(char16_t& v) { v = static_cast<char16_t>(ReadScalar<WORD>()); return *this; }
// Any byte other than zero reads as true.
CArchive& CArchive::operator>>(bool& v) { v = ReadScalar<BYTE>() != 0; return *this; }
// A long takes four bytes in the archive, as on Windows, and is sign-extended here; the unsigned
// form is zero-extended.
CArchive& CArchive::operator>>(long& v) { v = ReadScalar<LONG>(); return *this; }
CArchive& CArchive::operator>>(unsigned long& v) { v = ReadScalar<DWORD>(); return *this; }

// --- strings

void CArchive::WriteStringLength(ULONGLONG nLength, BOOL bUnicode)
{
    // The marker for two-byte text comes before the length, which then starts afresh: "abc" begins
    // FF FE FF 03.
    if (bUnicode) {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(0xFFFE);
    }
    // Each width gives up its top value as the sign that a wider one follows: 200 is C8, and 300
    // is FF 2C 01. The word form also leaves out 0xFFFE, which the reader would take for the
    // marker, so 65534 goes out as FF FF FF FE FF 00 00.
    if (nLength < 255) {
        *this << static_cast<BYTE>(nLength);
    } else if (nLength < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(nLength);
    } else if (nLength < 0xFFFFFFFFull) {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(nLength);
    } else {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(0xFFFFFFFF);
        *this << static_cast<ULONGLONG>(nLength);
    }
}

// Undoes WriteStringLength. nCharSize is 1 unless the marker is found, so strings stored with one
// byte per character can be read too.
ULONGLONG CArchive::ReadStringLength(int& nCharSize)
{
    nCharSize = 1;
    BYTE bLength;
    *this >> bLength;
    if (bLength < 0xFF)
        return bLength;
    WORD wLength;
    *this >> wLength;
    if (wLength == 0xFFFE) {
        nCharSize = 2;
        *this >> bLength;
        if (bLength < 0xFF)
            return bLength;
        *this >> wLength;
    }
    if (wLength < 0xFFFF)
        return wLength;
    DWORD dwLength;
    *this >> dwLength;
    if (dwLength < 0xFFFFFFFFu)
        return dwLength;
    ULONGLONG qwLength;
    *this >> qwLength;
    return qwLength;
}

CArchive& operator<<(CArchive& ar, const CString& s)
{
    const std::u16string& str = s.str();
    // Text is stored in the two-byte form, and an empty string still writes its marker and a zero
    // length.
    ar.WriteStringLength(str.size(), TRUE);
    if (str.empty())
        return ar;
    if constexpr (std::endian::native == std::endian::little) {
        // The code units are already in the archive's byte order.
        ar.WriteRaw(str.data(), str.size() * 2);
    } else {
        std::vector<BYTE> bytes(str.size() * 2);
        for (std::size_t i = 0; i < str.size(); ++i) {
            bytes[2 * i] = static_cast<BYTE>(str[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<BYTE>(str[i] >> 8);
        }
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& s)
{
    int nCharSize = 1;
    ULONGLONG nLength = ar.ReadStringLength(nCharSize);
    // Checked before the buffers below are sized, so a damaged length fails here and does not
    // cause a huge allocation.
    ar.CheckRemaining(nLength, static_cast<ULONGLONG>(nCharSize));
    // Keeps the byte count of two-byte text within the range of EnsureRead's UINT.
    if (nLength > 0x7FFFFFFFull / 2)
        ar.Fail(CArchiveException::badIndex, u"string too long");
    if (nCharSize == 2) {
        std::u16string str(static_cast<std::size_t>(nLength), u'\0');
        if (!str.empty())
            ar.EnsureRead(str.data(), static_cast<UINT>(str.size() * 2));
        if constexpr (std::endian::native != std::endian::little) {
            for (char16_t& ch : str) {
                const BYTE* p = reinterpret_cast<const BYTE*>(&ch);
                ch = static_cast<char16_t>(p[0] | (p[1] << 8));
            }
        }
        // Assigned after the whole text has been read; a failed read leaves the caller's string as
        // it was.
        s = CString(std::move(str));
    } else {
        std::vector<BYTE> bytes(static_cast<std::size_t>(nLength));
        if (!bytes.empty())
            ar.EnsureRead(bytes.data(), static_cast<UINT>(bytes.size()));
        s = CString::FromAnsi(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return ar;
}

// Writes bare code units with neither length nor terminator, so text meant for ReadString must
// bring its own line feed.
void CArchive::WriteString(LPCTSTR lpsz)
{
    if (!lpsz)
        return;
    for (const char16_t* p = lpsz; *p; ++p)
        *this << static_cast<WORD>(*p);
}

BOOL CArchive::ReadString(CString& rString)
{
    std::u16string line;
    bool any = false;
    BYTE pair[2];
    while (Read(pair, 2) == 2) {
        // Set even for an empty line, which therefore answers TRUE with an empty string. FALSE
        // means no code unit was left; a last line without a line feed is still returned.
        any = true;
        char16_t ch = static_cast<char16_t>(pair[0] | (pair[1] << 8));
        if (ch == u'\n')
            break;
        line += ch;
    }
    if (!line.empty() && line.back() == u'\r')
        line.pop_back();
    rString = CString(std::move(line));
    return any;
}

// --- counts

void CArchive::WriteCount(ULONGLONG dwCount)
{
    // The same widening scheme as for string lengths, starting at a word: 65534 is FE FF, while
    // 65535 needs the escape and becomes FF FF FF FF 00 00.
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else if (dwCount < 0xFFFFFFFFull) {
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(dwCount);
    } else {
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(0xFFFFFFFF);
        *this << static_cast<ULONGLONG>(dwCount);
    }
}

// The count comes back as stored, untested against the data; use CheckRemaining before allocating
// by it.
ULONGLONG CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    if (dwCount != 0xFFFFFFFFu)
        return dwCount;
    ULONGLONG qwCount;
    *this >> qwCount;
    return qwCount;
}

// --- objects

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (IsLoading())
        Fail(CArchiveException::readOnly, CString());
    // Schema 0xFFFF marks a class without serialization support, which the loader could not
    // create.
    if (!pClassRef || pClassRef->m_wSchema == 0xFFFF)
        Fail(CArchiveException::badClass, CString(u"class cannot be stored: ") +
                                              CString(pClassRef ? pClassRef->m_lpszClassName : "null"));
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        // A class already stored is named by its index with the class bit set. Indexes too large
        // for the word tag follow an escape tag as a DWORD.
        DWORD nClassIndex = it->second;
        if (nClassIndex < wBigObjectTag) {
            *this << static_cast<WORD>(wClassTag | nClassIndex);
        } else {
            *this << wBigObjectTag;
            *this << static_cast<DWORD>(dwBigClassTag | nClassIndex);
        }
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    if (m_nMapCount >= nMaxMapCount)
        Fail(CArchiveException::badIndex, u"too many objects");
    // The class takes its number after its record is written and before its object gets one, the
    // order in which ReadClass and ReadObject fill their slots.
    m_storeMap[pClassRef] = m_nMapCount++;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef, &m_nObjectSchema);
}

void CArchive::WriteObject(const CObject* pOb)
{
    if (IsLoading())
        Fail(CArchiveException::readOnly, CString());
    if (!pOb) {
        *this << wNullTag;
        return;
    }
    // Objects are known by address, so a stored object must stay alive while the archive is in
    // use: another one created at the same address would be written as a reference to it.
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        DWORD nObIndex = it->second;
        if (nObIndex < wBigObjectTag) {
            *this << static_cast<WORD>(nObIndex);
        } else {
            *this << wBigObjectTag;
            *this << nObIndex;
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    if (m_nMapCount >= nMaxMapCount)
        Fail(CArchiveException::badIndex, u"too many objects");
    // Entered before Serialize runs, so an object that leads back to itself writes an index and
    // does not recurse without end.
    m_storeMap[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Reads one tag and resolves it as a new class, a known class or an object. In the object case it
// returns null with the index in pObTag, which ReadObject then looks up.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    if (IsStoring())
        Fail(CArchiveException::writeOnly, CString());
    EnsureLoadArray();
    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    // A word tag is widened to the DWORD form by moving its class bit up 16 places, so the tests
    // below handle both sizes alike.
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag)) {
        // An object tag where a class was expected.
        if (!pObTag)
            Fail(CArchiveException::badIndex, u"object reference where a class was expected");
        *pObTag = obTag;
        return nullptr;
    }

    const CRuntimeClass* pClassRef = nullptr;
    UINT nSchema = 0;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        // The versionable flag is masked off, as it is no part of the version number.
        UINT classSchema = pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
        if (classSchema != nSchema) {
            if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA)) {
                CString detail;
                detail.Format(u"%hs schema %u, file has %u", pClassRef->m_lpszClassName, classSchema, nSchema);
                Fail(CArchiveException::badSchema, detail);
            }
            // Remembers the file's version, because later objects of this class carry an index and
            // no schema.
            m_schemaMap[pClassRef] = nSchema;
        }
        if (m_nMapCount >= nMaxMapCount)
            Fail(CArchiveException::badIndex, u"too many objects");
        // Classes and objects share one numbering. The first class goes to slot 1 and its object
        // to slot 2, after the null entry.
        m_loadArray.push_back(LoadEntry{nullptr, pClassRef});
        ++m_nMapCount;
    } else {
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        // Slot 0 is the null reference, and a slot without pClass holds an object, so neither can
        // serve as a class.
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].pClass) {
            CString detail;
            detail.Format(u"class reference %u out of range", nClassIndex);
            Fail(CArchiveException::badIndex, detail);
        }
        pClassRef = m_loadArray[nClassIndex].pClass;
        auto it = m_schemaMap.find(pClassRef);
        nSchema = it != m_schemaMap.end() ? it->second : (pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA);
    }

    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested)) {
        CString detail;
        detail.Format(u"%hs is not a %hs", pClassRef->m_lpszClassName, pClassRefRequested->m_lpszClassName);
        Fail(CArchiveException::badClass, detail);
    }
    // ReadObject asks for the schema separately, so the value belonging to the enclosing object is
    // not overwritten yet.
    if (pSchema)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    if (pObTag)
        *pObTag = obTag;
    return const_cast<CRuntimeClass*>(pClassRef);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (!pClassRef) {
        // A class slot is no object. Index 0 passes and gives null, as does a slot whose object
        // was forgotten.
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].pClass) {
            CString detail;
            detail.Format(u"object reference %u out of range", obTag);
            Fail(CArchiveException::badIndex, detail);
        }
        CObject* pOb = const_cast<CObject*>(m_loadArray[obTag].pObject);
        // ReadClass had no class to check for a reference, so the kind is tested on the object
        // itself.
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested)) {
            CString detail;
            detail.Format(u"%hs is not a %hs", pOb->GetRuntimeClass()->m_lpszClassName,
                          pClassRefRequested->m_lpszClassName);
            Fail(CArchiveException::badClass, detail);
        }
        return pOb;
    }
    // Serialize can call back into ReadObject, so this limit bounds the recursion that nested data
    // can cause.
    if (m_nDepth >= nMaxObjectDepth)
        Fail(CArchiveException::badIndex, u"objects nested too deeply");
    CObject* pOb = pClassRef->CreateObject();
    if (!pOb)
        Fail(CArchiveException::badClass, CString(u"cannot create ") + CString(pClassRef->m_lpszClassName));
    if (m_nMapCount >= nMaxMapCount) {
        // The object is in no slot yet and has no owner, so it must be deleted before the throw.
        delete pOb;
        Fail(CArchiveException::badIndex, u"too many objects");
    }
    // An index is kept and not a reference, because nested reads may grow the array and move its
    // entries.
    std::size_t slot = m_loadArray.size();
    // Entered before Serialize, matching WriteObject, so references back to this object from its
    // own contents resolve.
    m_loadArray.push_back(LoadEntry{pOb, nullptr});
    ++m_nMapCount;
    // Nested objects set their own schema; the outer value is put back afterwards, so the
    // enclosing Serialize can still ask for its own.
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    ++m_nDepth;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // Nobody owns a half-read object: drop it and its reference.
        --m_nDepth;
        m_loadArray[slot].pObject = nullptr;
        delete pOb;
        throw;
    }
    --m_nDepth;
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested, BOOL& bNew)
{
    EnsureLoadArray();
    const std::size_t nBefore = m_loadArray.size();
    CObject* pOb = ReadObject(pClassRefRequested);
    // A new object is entered after its class record, if that came with it.
    bNew = FALSE;
    // With 5 entries before the call, an object of a known class lands in slot 5; if its class
    // record came along, that takes 5 and the object 6. Later slots belong to nested objects, and
    // a mere reference adds none.
    for (std::size_t i = nBefore; i < m_loadArray.size() && i <= nBefore + 1 && !bNew; ++i)
        bNew = pOb && m_loadArray[i].pObject == pOb;
    return pOb;
}

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* pClassRefRequested)
{
    BOOL bNew = FALSE;
    CObject* pOb = ReadObject(pClassRefRequested, bNew);
    // A second reference to the same object would give it two owners and a double delete. Null is
    // accepted.
    if (pOb && !bNew)
        Fail(CArchiveException::badIndex, u"object stored twice");
    return pOb;
}

UINT CArchive::GetObjectSchema()
{
    UINT nResult = m_nObjectSchema;
    // The schema can be fetched once per object; a further call returns UINT(-1) until another one
    // is set.
    m_nObjectSchema = static_cast<UINT>(-1);
    return nResult;
}

// For an object that is deleted while loading goes on. Its slot is emptied and not removed, so
// later indexes stay right and references to it read as null.
void CArchive::ForgetObject(const CObject* pOb)
{
    if (!IsLoading() || !pOb)
        return;
    for (LoadEntry& entry : m_loadArray)
        if (entry.pObject == pOb)
            entry.pObject = nullptr;
}

// Gives an object a number without writing or reading anything. The loader must call it at the
// same point in the stream as the writer, or the indexes that follow would name the wrong entries.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring()) {
        if (pOb && m_storeMap.find(pOb) == m_storeMap.end())
            m_storeMap[pOb] = m_nMapCount++;
    } else {
        EnsureLoadArray();
        m_loadArray.push_back(LoadEntry{pOb, nullptr});
        ++m_nMapCount;
    }
}
