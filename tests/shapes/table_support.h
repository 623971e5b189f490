#pragma once
// What the table tests share: archives in memory, hand-made archive bytes, tables of a given
// size, and merging a block of slots into one cell.
#include "archive.h"
#include "archive_bytes.h"
#include "coll.h"
#include "file.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// Little-endian writers for hand-made stored forms.
struct ByteWriter {
    std::vector<BYTE> bytes;
    ByteWriter& Int(int n)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>((static_cast<DWORD>(n) >> (8 * i)) & 0xFF));
        return *this;
    }
    ByteWriter& Float(float f)
    {
        DWORD dw;
        std::memcpy(&dw, &f, 4);
        return Int(static_cast<int>(dw));
    }
    // An empty CString in the archive's form.
    ByteWriter& EmptyString()
    {
        bytes.push_back(0);
        return *this;
    }
    ByteWriter& Append(const std::vector<BYTE>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

// Releases a shape held by one reference.
struct TableDeleter {
    void operator()(CFOPTableShape* p) const
    {
        if (p)
            p->Release();
    }
};
using TablePtr = std::unique_ptr<CFOPTableShape, TableDeleter>;

inline TablePtr AdoptTable(CFOPTableShape* p)
{
    p->AddRef();
    return TablePtr(p);
}

// A table of rows x columns from the origin (20, 30), every column 50 wide, every row 20 high;
// each cell's text is "r,c".
inline TablePtr MakeTable(int nRows, int nCols, int nWidth = 50, int nHeight = 20)
{
    TablePtr table = AdoptTable(new CFOPTableShape);
    CArray<int, int> widths, heights;
    for (int i = 0; i < nCols; ++i)
        widths.Add(nWidth);
    for (int i = 0; i < nRows; ++i)
        heights.Add(nHeight);
    table->CreateFromSizes(CPoint(20, 30), widths, heights, CString());
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            CString s;
            s.Format(u"%d,%d", r, c);
            table->GetCell(r, c)->m_strText = s;
        }
    return table;
}

// Merges the block of slots into the cell at its top-left slot (one object in every slot).
inline CFOPTableCell* MergeBlock(CFOPTableShape& table, int r1, int c1, int r2, int c2)
{
    CFOPTableCell* pFirst = table.GetCell(r1, c1);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            if (CFOPTableCell* p = table.GetCell(r, c); p != pFirst)
                delete p;
    pFirst->m_nRowSpan = r2 - r1 + 1;
    pFirst->m_nColSpan = c2 - c1 + 1;
    pFirst->UpdateMergedFlag();
    table.RegisterCell(pFirst);
    table.LayoutCell(pFirst, FALSE);
    return pFirst;
}
