#pragma once
// What the table's own files share: int fields of the stored forms and span arithmetic.
#include "archive.h"

namespace fotable {

inline int ReadInt(CArchive& ar)
{
    LONG n = 0;
    ar >> n;
    return static_cast<int>(n);
}

inline void WriteInt(CArchive& ar, int n) { ar << static_cast<LONG>(n); }

// A span as the grid uses it: at least 1.
inline int Span(int n) { return n < 1 ? 1 : n; }

}  // namespace fotable
