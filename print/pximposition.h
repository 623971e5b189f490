#pragma once
// Which print unit goes into which cell of a sheet: the stack of sheets, the columns and the
// rows advance in the order of their priorities, each in its own direction, optionally in piles
// of a fixed number of sheets.
#include "coll.h"

struct ImpositionOrderRecord {
    int SheetCount = 0;
    int Columns = 0;
    int Rows = 0;
    int StackPriority = 2;   // 0 advances first, 2 last; the three form a permutation of 0..2
    int ColumnPriority = 0;
    int RowPriority = 1;
    int PageOrderDirection = 0;   // 1 back to front
    int HorizontalDirection = 0;  // 1 right to left
    int VerticalDirection = 0;    // 1 bottom to top
    int SplitPrintOn = 0;         // exactly 1 splits the stack into piles
    int SplitEveryPapers = 0;     // sheets per pile
};

// The print unit (0-based) of every cell of sheet nSheet, row by row from the top left cell.
// The array is emptied first; it stays empty for priorities that are not a permutation of
// 0..2, a direction other than 0 or 1, or no columns or rows. With the split on, a pile size
// below 1 is stored back as 1.
void ComputeImpositionOrder(int nSheet, ImpositionOrderRecord& rec, CArray<int, int>& order);
