#pragma once
// Small helpers shared by the files of this library (not part of its interface).
#include "archive.h"
#include "cstring.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace {

inline void WriteInt(CArchive& ar, int n) { ar << static_cast<LONG>(n); }

inline int ReadInt(CArchive& ar)
{
    LONG v = 0;
    ar >> v;
    return static_cast<int>(v);
}

inline int ClampToInt(long long v) { return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v)); }

inline CString Decimal(int n)
{
    CString s;
    s.Format(u"%d", n);
    return s;
}

// The text read as a decimal number (leading part); 0 when it holds none, as a script's
// error text does.
inline double LeadingNumber(const CString& strText)
{
    const std::string utf8 = strText.ToUtf8();
    char* pEnd = nullptr;
    const double d = std::strtod(utf8.c_str(), &pEnd);
    return pEnd == utf8.c_str() ? 0.0 : d;
}

}  // namespace
