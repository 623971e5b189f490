#pragma once
// What the table's own files share: int fields of the stored forms, span arithmetic and the
// place of a row's top edge among the row edges.
#include "archive.h"

#include <vector>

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

// Index of the row's top edge in the row edges: each break entry passed on the way down adds the
// extra edge that ends its block.
inline int RowTopEdge(const std::vector<int>& breaks, int nRow)
{
    int i = nRow, n = 0;
    for (int nBreak : breaks) {
        if (nBreak > i)
            break;
        ++i;
        ++n;
    }
    return nRow + n;
}

}  // namespace fotable
