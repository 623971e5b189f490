// The imposition order of one sheet.
#include "pximposition.h"

void ComputeImpositionOrder(int nSheet, ImpositionOrderRecord& rec, CArray<int, int>& order)
{
    order.RemoveAll();
    const int C = rec.Columns, R = rec.Rows;
    int a = rec.SheetCount, b = nSheet, c = 0;
    if (rec.SplitPrintOn == 1) {
        if (rec.SplitEveryPapers < 1)
            rec.SplitEveryPapers = 1;
        const int d = rec.SplitEveryPapers;
        const int g = nSheet / d;
        b = nSheet % d;
        c = R * C * d * g;
        a = d;
        // The last pile may be short: with 10 sheets in piles of 4 and two cells per sheet, sheet
        // 9 gets g = 2, b = 1 and c = 16, and a drops to 2, so the back-to-front index and the
        // stack stride use the real height of that pile.
        if (rec.SheetCount % d != 0 && g == rec.SheetCount / d)
            a = rec.SheetCount % d;
    }
    const int prio[3] = {rec.StackPriority, rec.ColumnPriority, rec.RowPriority};
    // Dimension of each priority: 0 stack, 1 columns, 2 rows.
    int dim[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i) {
        if (prio[i] < 0 || prio[i] > 2 || dim[prio[i]] != -1)
            return;
        dim[prio[i]] = i;
    }
    const auto isDirection = [](int n) { return n == 0 || n == 1; };
    if (!isDirection(rec.PageOrderDirection) || !isDirection(rec.HorizontalDirection) ||
        !isDirection(rec.VerticalDirection) || C <= 0 || R <= 0)
        return;
    const int extent[3] = {a, C, R};
    const int s = rec.PageOrderDirection == 1 ? a - 1 - b : b;
    for (int r = 0; r < R; ++r) {
        for (int k = 0; k < C; ++k) {
            const int index[3] = {s, rec.HorizontalDirection == 1 ? C - 1 - k : k,
                                  rec.VerticalDirection == 1 ? R - 1 - r : r};
            const int i0 = index[dim[0]], i1 = index[dim[1]], i2 = index[dim[2]];
            // A mixed-radix number whose lowest digit is the dimension that advances first. With
            // the default priorities, 2 columns, 2 rows and no split, sheet 3 at row 1, column 0
            // gives 0 + 2 * (1 + 2 * 3) = 14.
            order.Add(c + i0 + extent[dim[0]] * (i1 + extent[dim[1]] * i2));
        }
    }
}
