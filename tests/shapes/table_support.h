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
#include <string>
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

// A table of rows x columns read from its stored form with the row edges, row breaks and column
// edges given, whether or not they fit the slots; each cell's text is its row.
inline TablePtr StoredTable(const std::vector<double>& edges, const std::vector<int>& breaks,
                            const std::vector<double>& colEdges, int nRows, int nCols)
{
    TablePtr base = MakeTable(1, 1);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) {
        base->CFODrawShape::Serialize(ar);
        ar << static_cast<LONG>(nRows * nCols) << static_cast<LONG>(nRows) << static_cast<LONG>(nCols)
           << static_cast<LONG>(1);
        ar << static_cast<LONG>(breaks.size());
        for (int n : breaks)
            ar << static_cast<LONG>(n);
        ar << static_cast<LONG>(edges.size());
        for (double d : edges)
            ar << d;
        ar << static_cast<LONG>(colEdges.size());
        for (double d : colEdges)
            ar << d;
        ar << static_cast<LONG>(nRows) << static_cast<LONG>(nCols);
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nCols; ++c) {
                CFOPTableCell cell(r, c);
                cell.m_strText.Format(u"%d", r);
                cell.Serialize(ar);
            }
    });
    TablePtr table = AdoptTable(new CFOPTableShape);
    LoadBytes(bytes, [&](CArchive& ar) { table->Serialize(ar); });
    table->RecalcLayout();
    return table;
}

// A table of one column (20 to 70) read from its stored form with the row edges and the row
// breaks given; each cell's text is its row.
inline TablePtr TableWithBreaks(const std::vector<double>& edges, const std::vector<int>& breaks)
{
    return StoredTable(edges, breaks, {20, 70}, static_cast<int>(edges.size() - 1 - breaks.size()), 1);
}

// Each row's top and bottom edge and its cell's text, as "top-bottom text".
inline std::vector<std::string> RowSpans(const CFOPTableShape& table)
{
    std::vector<std::string> out;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const CFOPTableCell* p = table.GetCell(r, 0);
        out.push_back(std::to_string(static_cast<int>(table.GetRowEdgePos(r, FALSE))) + "-" +
                      std::to_string(static_cast<int>(table.GetRowEdgePos(r, TRUE))) + " " +
                      (p ? p->GetCellText().ToUtf8() : std::string("<none>")));
    }
    return out;
}

