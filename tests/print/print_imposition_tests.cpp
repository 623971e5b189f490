// The imposition order of the cells of a sheet, and the record plans of templates whose page
// count varies per record (billing packages, copies, reprint page lists).
#include "pximposition.h"
#include "pxrecordplan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the record by value, so a correction that ComputeImpositionOrder writes into it stays in
// this copy. The 99 put in first means an empty result proves the order was cleared, not just left
// untouched.
std::vector<int> ImpOrderOf(int nSheet, ImpositionOrderRecord rec)
{
    CArray<int, int> order;
    order.Add(99);  // emptied first
    ComputeImpositionOrder(nSheet, rec, order);
    std::vector<int> out;
    for (INT_PTR i = 0; i < order.GetSize(); ++i)
        out.push_back(order[i]);
    return out;
}

// The three priorities rank what advances first as units are counted: 0 changes fastest, 2
// slowest. Stack 2, column 0, row 1 on 2 x 2 cells therefore gives unit = column + 2 * row + 4 *
// sheet. The trailing defaults mean unreversed directions and no split.
ImpositionOrderRecord ImpRecord(int nSheets, int nColumns, int nRows, int nStack, int nColumn, int nRow,
                                int nPageDir = 0, int nHorzDir = 0, int nVertDir = 0, int nSplit = 0, int nEvery = 0)
{
    ImpositionOrderRecord rec;
    rec.SheetCount = nSheets;
    rec.Columns = nColumns;
    rec.Rows = nRows;
    rec.StackPriority = nStack;
    rec.ColumnPriority = nColumn;
    rec.RowPriority = nRow;
    rec.PageOrderDirection = nPageDir;
    rec.HorizontalDirection = nHorzDir;
    rec.VerticalDirection = nVertDir;
    rec.SplitPrintOn = nSplit;
    rec.SplitEveryPapers = nEvery;
    return rec;
}

// The expected lists run over the cells row by row, left to right, whatever the priorities are.
TEST(Imposition, WorkedExamples)
{
    struct Case {
        const char* name;
        ImpositionOrderRecord rec;
        // May hold fewer sheets than the record's SheetCount; the sheets not listed go unchecked.
        std::vector<std::vector<int>> sheets;  // sheet 0, 1, ...
    };
    // Cut and stack on 3 sheets steps 3 units from cell to cell: sheet 1 gets 1, 4, 7, 10. Back to
    // front swaps sheet s for 2 - s. With 5 sheets in piles of 2, sheet 2 opens the second pile at
    // unit 2 * 2 = 4 and its second cell is 2 further on, 6; the last pile is one sheet high, so
    // sheet 4 steps by 1 and gets 8, 9.
    const Case cases[] = {
        {"stack first: cut and stack", ImpRecord(3, 2, 2, 0, 1, 2), {{0, 3, 6, 9}, {1, 4, 7, 10}, {2, 5, 8, 11}}},
        {"reading order", ImpRecord(3, 2, 2, 2, 0, 1), {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}}},
        {"down the columns", ImpRecord(3, 2, 2, 2, 1, 0), {{0, 2, 1, 3}}},
        {"back to front", ImpRecord(3, 2, 2, 0, 1, 2, 1), {{2, 5, 8, 11}, {1, 4, 7, 10}, {0, 3, 6, 9}}},
        {"right to left, bottom to top", ImpRecord(3, 2, 2, 2, 0, 1, 0, 1, 1), {{3, 2, 1, 0}}},
        {"piles of 2, the last one short", ImpRecord(5, 2, 1, 0, 1, 2, 0, 0, 0, 1, 2),
         {{0, 2}, {1, 3}, {4, 6}, {5, 7}, {8, 9}}},
        {"piles of 2, all full", ImpRecord(4, 2, 1, 0, 1, 2, 0, 0, 0, 1, 2), {{0, 2}, {1, 3}, {4, 6}, {5, 7}}},
        // More edges: one cell is the sheet itself; an empty stack gives the sheet everywhere;
        // a split other than 1 is no split.
        {"one cell", ImpRecord(4, 1, 1, 0, 1, 2), {{0}, {1}, {2}, {3}}},
        {"no sheets, stack first", ImpRecord(0, 2, 1, 0, 1, 2), {{0, 0}, {1, 1}}},
        {"split 2 is no split", ImpRecord(3, 2, 2, 0, 1, 2, 0, 0, 0, 2, 1), {{0, 3, 6, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t s = 0; s < c.sheets.size(); ++s) {
            SCOPED_TRACE("sheet " + std::to_string(s));
            EXPECT_EQ(ImpOrderOf(static_cast<int>(s), c.rec), c.sheets[s]);
        }
    }
}

TEST(Imposition, BadSettingsGiveAnEmptyOrder)
{
    // In order: priorities all equal, two equal, one above 2, one below 0; a page direction of 2;
    // a vertical direction of -1; no columns; negative rows. The priorities must be a permutation
    // of 0, 1 and 2, and the directions 0 or 1.
    const ImpositionOrderRecord bad[] = {
        ImpRecord(3, 2, 2, 0, 0, 0),        ImpRecord(3, 2, 2, 1, 1, 2),    ImpRecord(3, 2, 2, 0, 1, 3),
        ImpRecord(3, 2, 2, -1, 1, 2),       ImpRecord(3, 2, 2, 0, 1, 2, 2), ImpRecord(3, 2, 2, 0, 1, 2, 0, 0, -1),
        ImpRecord(3, 0, 2, 0, 1, 2),        ImpRecord(3, 2, -1, 0, 1, 2),
    };
    for (const ImpositionOrderRecord& rec : bad)
        EXPECT_TRUE(ImpOrderOf(0, rec).empty());
}

// Calls ComputeImpositionOrder directly, since ImpOrderOf would hide the value written back to the
// record.
TEST(Imposition, SplitBelowOneIsStoredAsOne)
{
    for (int nEvery : {0, -3}) {
        SCOPED_TRACE(nEvery);
        ImpositionOrderRecord rec = ImpRecord(3, 2, 1, 0, 1, 2, 0, 0, 0, 1, nEvery);
        CArray<int, int> order;
        ComputeImpositionOrder(1, rec, order);
        EXPECT_EQ(rec.SplitEveryPapers, 1);
        // Every sheet is its own pile: its cells take consecutive units.
        ASSERT_EQ(order.GetSize(), 2);
        // Sheet 1 starts after one pile of 1 sheet x 2 cells, at unit 2, and the pile height of 1
        // puts the next cell at 3.
        EXPECT_EQ(order[0], 2);
        EXPECT_EQ(order[1], 3);
    }
    // Without the split the stored count stays.
    ImpositionOrderRecord rec = ImpRecord(3, 2, 1, 0, 1, 2, 0, 0, 0, 0, 0);
    CArray<int, int> order;
    ComputeImpositionOrder(0, rec, order);
    EXPECT_EQ(rec.SplitEveryPapers, 0);
}

// ---------------------------------------------------------------------------------------
// Record plans

std::vector<std::vector<int>> PlanPackages(const PXPagePlan& plan)
{
    std::vector<std::vector<int>> out;
    for (const PXPlanEntry& e : plan) {
        if (static_cast<int>(out.size()) <= e.nSet)
            out.resize(static_cast<std::size_t>(e.nSet) + 1);
        out[static_cast<std::size_t>(e.nSet)].push_back(e.nOutputPage);
    }
    return out;
}

TEST(RecordPlan, BillingPackages)
{
    struct Case {
        const char* name;
        int P, B, E, T;
        std::vector<std::vector<int>> packages;
    };
    // With 10 pages, 1 begin, 1 end and 5 per package, each package has room for 5 - 1 - 1 = 3
    // middle pages. The 8 middle pages split into 3, 3 and 2, and pages 0 and 9 recur in every
    // package.
    const Case cases[] = {
        {"three packages, the last short", 10, 1, 1, 5, {{0, 1, 2, 3, 9}, {0, 4, 5, 6, 9}, {0, 7, 8, 9}}},
        {"middle pages fill the packages", 8, 1, 1, 5, {{0, 1, 2, 3, 7}, {0, 4, 5, 6, 7}}},
        {"no middle pages", 2, 1, 1, 5, {{0, 1}}},
        // A package without room for middle pages (T - E - B <= 0) prints the record whole.
        {"no room in a package", 6, 1, 1, 2, {{0, 1, 2, 3, 4, 5}}},
        {"negative room", 4, 2, 1, 1, {{0, 1, 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PXPagePlan plan;
        PXBuildBillingPlan(c.P, c.B, c.E, c.T, plan);
        EXPECT_EQ(PlanPackages(plan), c.packages);
        for (const PXPlanEntry& e : plan)
            EXPECT_EQ(e.nPageOfRecord, 1);
    }
}

TEST(RecordPlan, CopiesNumberingAndPageLists)
{
    // The count of 2 includes the original: three entries become six, the second copy in set 1.
    // Numbering comes after copying so that the sequence runs 1 to 6 across both sets.
    PXPagePlan plan = {{0, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 2}};
    PXAppendPlanCopies(plan, 2);
    PXNumberPlan(plan);
    const PXPagePlan copied = {{0, 1, 0, 1}, {0, 2, 1, 1}, {0, 3, 1, 2}, {1, 4, 0, 1}, {1, 5, 1, 1}, {1, 6, 1, 2}};
    // Stops the test on a mismatch, because the cases below start from this plan.
    ASSERT_EQ(plan, copied);

    struct Case {
        const char* list;
        std::vector<int> sequences;  // of the plan afterwards
    };
    // Entries come out in the order listed, blanks around numbers are ignored, and "x" is skipped
    // while the 4 beside it still counts. A list that matches no sequence number, such as "7,9"
    // against 1 to 6, leaves the plan whole.
    const Case cases[] = {
        {"3,1", {3, 1}},  {" 6 , 2", {6, 2}}, {"All", {1, 2, 3, 4, 5, 6}}, {"0", {1, 2, 3, 4, 5, 6}},
        {"7,9", {1, 2, 3, 4, 5, 6}}, {"x,4", {4}},    {"", {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        PXPagePlan p = copied;
        const BOOL bSelected = PXSelectPlanEntries(p, CString::FromUtf8(c.list));
        std::vector<int> seq;
        for (const PXPlanEntry& e : p) {
            seq.push_back(e.nSequence);
            if (bSelected) {
                // Selected entries are gathered into set 0, even 4 and 6, which came from the
                // second copy.
                EXPECT_EQ(e.nSet, 0);
            }
        }
        EXPECT_EQ(seq, c.sequences);
        // The size stands in for "something was selected". This holds while no case picks all six
        // entries by number; such a case would need its own expected flag.
        EXPECT_EQ(bSelected != FALSE, c.sequences.size() != copied.size());
    }
}

}  // namespace
