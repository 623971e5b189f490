#pragma once
// Scalar reads and writes shared by the archive code of this library (not part of its interface).
#include "archive.h"
#include "exception.h"

namespace {

[[noreturn]] inline void Fail(CArchive& ar, int nCause, const char16_t* pszDetail)
{
    AfxThrowArchiveException(nCause, ar.m_strFileName, CString(pszDetail));
}

inline LONG ReadLong(CArchive& ar)
{
    LONG n = 0;
    ar >> n;
    return n;
}

// A count of items of at least nItemBytes each that the rest of the archive can hold.
inline LONG ReadCount(CArchive& ar, ULONGLONG nItemBytes, const char16_t* pszWhat)
{
    const LONG n = ReadLong(ar);
    if (n < 0)
        Fail(ar, CArchiveException::badIndex, pszWhat);
    ar.CheckRemaining(static_cast<ULONGLONG>(n), nItemBytes);
    return n;
}

inline int ReadInt(CArchive& ar)
{
    LONG n = 0;
    ar >> n;
    return n;
}

inline COLORREF ReadColor(CArchive& ar)
{
    DWORD cr = 0;
    ar >> cr;
    return cr;
}

inline void WriteInt(CArchive& ar, int n) { ar << static_cast<LONG>(n); }
inline void WriteColor(CArchive& ar, COLORREF cr) { ar << static_cast<DWORD>(cr); }

}  // namespace
