// The window-like grid: its sample content, columns and rows, typed cells and their texts,
// copying and the stored form.
#include "grid/fopnewgridshape.h"
#include "property/foregistry.h"
#include "table_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The grid counts its references, so the smart pointer gives back one reference instead of
// deleting the object. Paired with the AddRef in Adopt this keeps the count balanced, however many
// others hold the grid.
struct NewGridReleaser {
    void operator()(CFOPNewGridShape* p) const
    {
        if (p)
            p->Release();
    }
};
using NewGridPtr = std::unique_ptr<CFOPNewGridShape, NewGridReleaser>;

// Takes the pointer's own reference before wrapping it. It serves grids made with new, by Copy and
// by reading an archive alike; p must point at a grid, since the reference is added through it.
NewGridPtr Adopt(CFOPNewGridShape* p)
{
    p->AddRef();
    return NewGridPtr(p);
}

NewGridPtr EmptyGrid() { return Adopt(new CFOPNewGridShape); }

// The bytes hold the property pool first and the grid object after it, and LoadNewGrid reads them
// back in that order. The pool scope stays open until the lambda ends, so it covers both the pool
// and the object.
std::vector<BYTE> StoreGrid(CFOPNewGridShape& grid)
{
    return StoreBytes([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE);
        grid.PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        ar.WriteObject(&grid);
    });
}

// Counterpart of StoreGrid, with the scope opened for loading. An archive exception thrown inside
// the lambda leaves through this function, which is what BrokenStoredFormsThrow waits for.
NewGridPtr LoadNewGrid(const std::vector<BYTE>& bytes)
{
    CObject* pObject = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) {
        PropertyPoolScope scope(TRUE);
        FOGetPropertyPool().Serialize(ar);
        pObject = ar.ReadObject(nullptr);
    });
    // The object is read without naming an expected class, so its class comes from the stream and
    // has to be checked here. The cast gives null for a missing object as well as for one of
    // another class.
    auto* pGrid = dynamic_cast<CFOPNewGridShape*>(pObject);
    EXPECT_NE(pGrid, nullptr);
    return Adopt(pGrid);
}

// Every row holds one cell per column, each belonging to the column at its place.
void ExpectCellsMatchColumns(const CFOPNewGridShape& grid)
{
    // Columns are compared as pointers, so a cell that still points at an equal column of another
    // grid fails too. That makes the helper useful after copying and reading, not just after
    // inserting.
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        // A failed ASSERT returns from this helper alone and the calling test goes on. It stops
        // the inner loop from asking for cells that a short row does not have.
        ASSERT_EQ(grid.GetRow(r)->GetSize(), grid.GetColumnCount());
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            EXPECT_EQ(grid.GetCell(r, c)->GetColumn(), grid.GetColumn(c)) << r << "," << c;
    }
}

}  // namespace

TEST(NewGridShape, ConstructionDefaults)
{
    NewGridPtr grid = EmptyGrid();
    EXPECT_EQ(grid->GetShapeType(), 205);
    EXPECT_EQ(grid->GetColumnCount(), 0);
    EXPECT_EQ(grid->GetRowCount(), 0);
    EXPECT_EQ(grid->m_nHeaderHeight, 28);
    EXPECT_EQ(grid->m_nRowHeight, 22);
    EXPECT_EQ(grid->m_nRowHeaderWidth, 50);
    // The u suffix keeps the comparison unsigned, as a COLORREF is.
    EXPECT_EQ(grid->m_crGridLine, 0xC0C0C0u);
    EXPECT_EQ(grid->m_nSortColumn, -1);
    EXPECT_EQ(grid->GetPatternColor(), 0xFFFFCCu);
    EXPECT_TRUE(grid->GetPropRotateProtect());
    EXPECT_NE(grid->GetTitleFont(), nullptr);
}

// Create fills the grid with sample content by itself; CreateWithColumns, tested next, takes the
// columns and the row count from the caller instead.
TEST(NewGridShape, CreateMakesTheSampleGrid)
{
    NewGridPtr grid = EmptyGrid();
    grid->Create(CRect(0, 0, 600, 400), CString());
    ASSERT_EQ(grid->GetColumnCount(), 6);
    ASSERT_EQ(grid->GetRowCount(), 43);
    const char16_t* const kTitles[] = {u"A", u"B", u"C", u"D", u"E", u"F"};
    const int kWidths[] = {60, 125, 68, 57, 114, 150};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(grid->GetColumn(c)->GetTitle(), CString(kTitles[c]));
        EXPECT_EQ(grid->GetColumn(c)->m_nWidth, kWidths[c]);
        EXPECT_EQ(grid->GetColumn(c)->m_nType, c == 0 ? FOP_GRID_INTEGER : FOP_GRID_TEXT);
    }
    EXPECT_EQ(grid->GetColumn(0)->m_nAlignment, 2);
    // The first column numbers the rows from 1, so row 0 shows "1" and row 42 shows "43". The text
    // is compared rather than the number, which also covers the integer formatting.
    for (int r = 0; r < 43; ++r) {
        CString s;
        s.Format(u"%d", r + 1);
        EXPECT_EQ(grid->GetCell(r, 0)->GetDisplayText(), s);
    }
    ExpectCellsMatchColumns(*grid);
    // Rows run from 0 to 42 and columns from 0 to 5. The first index past either end and a
    // negative row all give null, so callers can test the result instead of checking the range
    // first.
    EXPECT_EQ(grid->GetCell(43, 0), nullptr);
    EXPECT_EQ(grid->GetCell(0, 6), nullptr);
    EXPECT_EQ(grid->GetCell(-1, 0), nullptr);
}

TEST(NewGridShape, CreateWithColumnsMakesEmptyRows)
{
    NewGridPtr grid = EmptyGrid();
    // Each column is given as type, title, width and alignment. The second asks for a width of 10,
    // below the minimum, and comes out 20 wide; the first keeps its 80 and its alignment 4.
    grid->CreateWithColumns(CRect(0, 0, 300, 200), CString(u"t"),
                            {{FOP_GRID_NUMBER, CString(u"n"), 80, 4}, {FOP_GRID_TEXT, CString(u"s"), 10, 1}}, 5);
    ASSERT_EQ(grid->GetColumnCount(), 2);
    EXPECT_EQ(grid->GetRowCount(), 5);
    EXPECT_EQ(grid->GetColumn(0)->m_nAlignment, 4);
    EXPECT_EQ(grid->GetColumn(1)->m_nWidth, 20);
    EXPECT_FALSE(grid->GetCell(4, 1)->HasValue());
    ExpectCellsMatchColumns(*grid);
}

// All three ways of adding a column raise a width of 5 to 20, while 90 passes unchanged.
// AddColumnEx takes the text colour before the back colour.
TEST(NewGridShape, AddedColumnsKeepTheMinimumWidth)
{
    NewGridPtr grid = EmptyGrid();
    EXPECT_EQ(grid->AddColumn(FOP_GRID_TEXT, CString(u"a"), 5)->m_nWidth, 20);
    FOPGridColumn* pColored = grid->AddColumnWithColor(FOP_GRID_TEXT, CString(u"b"), 5, RGB(1, 2, 3));
    EXPECT_EQ(pColored->m_nWidth, 20);
    EXPECT_EQ(pColored->m_crText, RGB(1, 2, 3));
    FOPGridColumn* pEx = grid->AddColumnEx(FOP_GRID_TEXT, CString(u"c"), 5, RGB(1, 2, 3), RGB(4, 5, 6));
    EXPECT_EQ(pEx->m_nWidth, 20);
    EXPECT_EQ(pEx->m_crBack, RGB(4, 5, 6));
    EXPECT_EQ(grid->AddColumn(FOP_GRID_TEXT, CString(u"d"), 90)->m_nWidth, 90);
}

TEST(NewGridShape, InsertColumnPositions)
{
    struct Case {
        int after;
        int position;
    };
    // The number names the column after which the new one goes: 0 puts it at position 1. After the
    // last column, 2, means the end at position 3, and so does any number that names no column,
    // here -1, 17 and -5.
    for (const Case& k : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{-1, 3}, Case{17, 3}, Case{-5, 3}}) {
        SCOPED_TRACE(k.after);
        NewGridPtr grid = EmptyGrid();
        for (const char16_t* t : {u"a", u"b", u"c"})
            grid->AddColumn(FOP_GRID_TEXT, CString(t), 30);
        grid->AddRow();
        grid->AddRow();
        // A marker in the last column of the second row shows whether existing cells move along
        // with their columns. An insertion at position 1 or 2 pushes it from column 2 to 3; one at
        // the end leaves it in column 2.
        grid->GetCell(1, 2)->SetText(CString(u"last"));
        // The grid keeps this very pointer, as the GetColumn check below shows, so the test must
        // not delete it after the insertion.
        auto* pColumn = new FOPGridColumn;
        pColumn->m_nType = FOP_GRID_INTEGER;
        grid->InsertColumn(pColumn, k.after);
        ASSERT_EQ(grid->GetColumnCount(), 4);
        EXPECT_EQ(grid->GetColumn(k.position), pColumn);
        // Inserting marks the layout as dirty, because the positions of the columns behind the new
        // one no longer hold.
        EXPECT_TRUE(grid->IsLayoutDirty());
        ExpectCellsMatchColumns(*grid);
        EXPECT_EQ(grid->GetCell(1, k.position == 3 ? 2 : 3)->GetText(), CString(u"last"));
    }
}

// A cell takes its type from its column. A setter of another type leaves the stored value alone,
// so the integer cell still holds 7 after a text and a double were offered to it.
TEST(NewGridShape, TypedSettersKeepOnlyTheirOwnType)
{
    NewGridPtr grid = EmptyGrid();
    grid->AddColumn(FOP_GRID_INTEGER, CString(u"i"), 30);
    grid->AddColumn(FOP_GRID_CURRENCY, CString(u"m"), 30);
    grid->AddRow();
    FOPGridCell* pInt = grid->GetCell(0, 0);
    pInt->SetNumber(7);
    pInt->SetText(CString(u"12"));
    pInt->SetDouble(3.5);
    EXPECT_EQ(pInt->GetNumber(), 7);
    EXPECT_TRUE(pInt->GetText().IsEmpty());
    EXPECT_EQ(pInt->GetDouble(), 0.0);
    EXPECT_EQ(pInt->GetDisplayText(), CString(u"7"));

    FOPGridCell* pMoney = grid->GetCell(0, 1);
    EXPECT_FALSE(pMoney->HasValue());
    // HasValue turns true even through a setter of the wrong type, while the currency amount stays
    // 0.0. A true HasValue therefore does not prove that the amount itself was set.
    pMoney->SetNumber(4);
    EXPECT_TRUE(pMoney->HasValue());
    EXPECT_EQ(pMoney->GetDouble(), 0.0);
    pMoney->SetDouble(2.25);
    EXPECT_EQ(pMoney->GetDouble(), 2.25);
}

TEST(NewGridShape, DisplayTexts)
{
    // A case uses either number or integer, depending on its type, and leaves the other at 0.
    struct Case {
        const char* name;
        int type;
        BOOL thousands;
        double number;
        int integer;
        const char16_t* expected;
    };
    // Decimals are rounded to two places, so 1234567.891 ends in .89. A zero before the decimal
    // point is dropped, giving ".50", and a minus sign stands in front of the currency symbol, not
    // between symbol and digits.
    const Case cases[] = {
        {"decimal grouped", FOP_GRID_NUMBER, TRUE, 1234567.891, 0, u"1,234,567.89"},
        {"decimal plain", FOP_GRID_NUMBER, FALSE, 1234567.891, 0, u"1234567.89"},
        {"integer grouped", FOP_GRID_INTEGER, TRUE, 0, -1234, u"-1,234"},
        {"integer plain", FOP_GRID_INTEGER, FALSE, 0, -1234, u"-1234"},
        {"no leading zero", FOP_GRID_NUMBER, TRUE, 0.5, 0, u".50"},
        {"negative decimal", FOP_GRID_NUMBER, TRUE, -0.5, 0, u"-.50"},
        {"negative currency", FOP_GRID_CURRENCY, TRUE, -1234.5, 0, u"-$1,234.50"},
        {"currency plain", FOP_GRID_CURRENCY, FALSE, 1234567.5, 0, u"$1234567.50"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NewGridPtr grid = EmptyGrid();
        FOPGridColumn* pColumn = grid->AddColumn(k.type, CString(u"x"), 40);
        pColumn->m_bThousands = k.thousands;
        // The symbol is set explicitly so that the expected texts do not depend on what a new
        // column starts with.
        pColumn->m_strCurrencySymbol = u"$";
        grid->AddRow();
        FOPGridCell* pCell = grid->GetCell(0, 0);
        // The setter has to match the column type: an integer cell ignores SetDouble, as
        // TypedSettersKeepOnlyTheirOwnType shows.
        if (k.type == FOP_GRID_INTEGER)
            pCell->SetNumber(k.integer);
        else
            pCell->SetDouble(k.number);
        EXPECT_EQ(pCell->GetDisplayText(), CString(k.expected));
    }
}

TEST(NewGridShape, CurrencyDateAndDefaultTexts)
{
    NewGridPtr grid = EmptyGrid();
    FOPGridColumn* pMoney = grid->AddColumn(FOP_GRID_CURRENCY, CString(u"m"), 40);
    pMoney->m_strCurrencySymbol = u"$";
    FOPGridColumn* pDate = grid->AddColumn(FOP_GRID_DATETIME, CString(u"d"), 40);
    FOPGridColumn* pText = grid->AddColumn(FOP_GRID_TEXT, CString(u"t"), 40);
    pText->m_bShowDefaultText = TRUE;
    grid->AddColumn(FOP_GRID_CUSTOM, CString(u"c"), 40)->m_bShowDefaultText = TRUE;
    grid->AddRow();
    grid->GetCell(0, 0)->SetDouble(1234.5);
    EXPECT_EQ(grid->GetCell(0, 0)->GetDisplayText(), CString(u"$1,234.50"));
    // The date column shows month, day and year by default. The time of day is kept in the cell
    // but does not appear in the text.
    grid->GetCell(0, 1)->SetDateTime(2024, 2, 29, 13, 5, 0);
    EXPECT_EQ(grid->GetCell(0, 1)->GetDisplayText(), CString(u"02/29/2024"));
    // An empty text cell shows the default text once its column allows it. The custom column has
    // the same switch on and still shows nothing, and a value that has been set replaces the
    // default text.
    EXPECT_EQ(grid->GetCell(0, 2)->GetDisplayText(), CString(u"<null>"));
    EXPECT_TRUE(grid->GetCell(0, 3)->GetDisplayText().IsEmpty());
    grid->GetCell(0, 2)->SetText(CString(u"set"));
    EXPECT_EQ(grid->GetCell(0, 2)->GetDisplayText(), CString(u"set"));
    (void)pDate;
}

TEST(NewGridShape, RoundTripKeepsColumnsCellsAndSettings)
{
    NewGridPtr grid = EmptyGrid();
    FOPGridColumn* pNumber = grid->AddColumn(FOP_GRID_NUMBER, CString(u"num"), 70);
    // Three decimals let -12.125 appear in full further down; with two the last digit would be
    // lost. The fraction .125 is exact in binary, so the stored double can be compared for
    // equality.
    pNumber->m_nDecimals = 3;
    pNumber->m_bThousands = FALSE;
    pNumber->m_crNegative = RGB(200, 0, 0);
    pNumber->m_strDefaultText = u"-";
    pNumber->m_bShowDefaultText = TRUE;
    pNumber->m_nSortDirection = 2;
    // The date format belongs to a text column here, which shows that a column's settings are
    // stored whether or not its type uses them.
    grid->AddColumn(FOP_GRID_TEXT, CString(u"txt"), 90)->m_strDateFormat = u"%Y";
    grid->AddColumn(FOP_GRID_INTEGER, CString(u"int"), 30);
    grid->AddColumn(FOP_GRID_DATETIME, CString(u"when"), 30);
    for (int r = 0; r < 3; ++r)
        grid->AddRow();
    grid->GetCell(0, 0)->SetDouble(-12.125);
    grid->GetCell(1, 1)->SetText(CString(u"hello"));
    grid->GetCell(2, 2)->SetNumber(42);
    grid->GetCell(0, 3)->SetDateTime(2020, 12, 31, 23, 59, 58);
    // This cell gets an alignment and a colour but no value. After reading it must keep both and
    // still report that it has no value.
    grid->GetCell(1, 0)->m_nAlignment = 2;
    grid->GetCell(1, 0)->m_crText = RGB(9, 9, 9);
    grid->m_bCloseBox = FALSE;
    grid->m_nTitleHeight = 30;
    grid->m_nGridLineStyle = 2;
    grid->m_nSortColumn = 1;
    grid->m_bFitIncludesTitle = FALSE;
    // The stored form keeps the scroll position, whereas Copy starts again at the origin.
    grid->SetScrollPosition(CPoint(15, 40));

    NewGridPtr read = LoadNewGrid(StoreGrid(*grid));
    ASSERT_EQ(read->GetColumnCount(), 4);
    ASSERT_EQ(read->GetRowCount(), 3);
    ExpectCellsMatchColumns(*read);
    const FOPGridColumn* pReadNumber = read->GetColumn(0);
    EXPECT_EQ(pReadNumber->GetTitle(), CString(u"num"));
    EXPECT_EQ(pReadNumber->m_nWidth, 70);
    EXPECT_EQ(pReadNumber->m_nDecimals, 3);
    EXPECT_FALSE(pReadNumber->m_bThousands);
    EXPECT_EQ(pReadNumber->m_crNegative, RGB(200, 0, 0));
    EXPECT_EQ(pReadNumber->GetDefaultText(), CString(u"-"));
    EXPECT_TRUE(pReadNumber->m_bShowDefaultText);
    EXPECT_EQ(pReadNumber->m_nSortDirection, 2);
    EXPECT_EQ(read->GetColumn(1)->GetDateFormat(), CString(u"%Y"));
    EXPECT_EQ(read->GetCell(0, 0)->GetDouble(), -12.125);
    EXPECT_EQ(read->GetCell(0, 0)->GetDisplayText(), CString(u"-12.125"));
    EXPECT_EQ(read->GetCell(1, 1)->GetText(), CString(u"hello"));
    EXPECT_EQ(read->GetCell(2, 2)->GetNumber(), 42);
    // The displayed text shows the date alone, so the seconds are checked separately to prove that
    // the time survived.
    EXPECT_EQ(read->GetCell(0, 3)->GetDateTime().GetSecond(), 58);
    EXPECT_EQ(read->GetCell(0, 3)->GetDisplayText(), CString(u"12/31/2020"));
    EXPECT_EQ(read->GetCell(1, 0)->m_nAlignment, 2);
    EXPECT_EQ(read->GetCell(1, 0)->m_crText, RGB(9, 9, 9));
    // Cells without a value read back, and copy, without one: the number shows the default
    // text, the date no date.
    NewGridPtr copy = Adopt(static_cast<CFOPNewGridShape*>(grid->Copy()));
    for (const CFOPNewGridShape* pGrid : {read.get(), copy.get()}) {
        EXPECT_FALSE(pGrid->GetCell(1, 0)->HasValue());
        EXPECT_EQ(pGrid->GetCell(1, 0)->GetDisplayText(), CString(u"-"));
        EXPECT_FALSE(pGrid->GetCell(2, 3)->HasValue());
        EXPECT_TRUE(pGrid->GetCell(2, 3)->GetDisplayText().IsEmpty());
        EXPECT_TRUE(pGrid->GetCell(0, 3)->HasValue());
        EXPECT_TRUE(pGrid->GetCell(2, 2)->HasValue());
    }
    EXPECT_FALSE(read->m_bCloseBox);
    EXPECT_EQ(read->m_nTitleHeight, 30);
    EXPECT_EQ(read->m_nGridLineStyle, 2);
    EXPECT_EQ(read->m_nSortColumn, 1);
    EXPECT_FALSE(read->m_bFitIncludesTitle);
    EXPECT_EQ(read->GetScrollPosition(), CPoint(15, 40));
}

// The grid's part ends the stored shape: the columns with their keys, the cells row by row with
// theirs, then the settings, each field in its place (a read that mirrors a swapped write would
// still round-trip).
TEST(NewGridShape, StoredPartHasItsFieldsInOrder)
{
    NewGridPtr grid = EmptyGrid();
    // The minimum width, header flag, sort direction and the rest are set away from their defaults
    // on this column, while the date column below leaves many at theirs. The expected bytes thus
    // pin stored defaults as well.
    FOPGridColumn* pNumber = grid->AddColumnEx(FOP_GRID_NUMBER, CString(u"n"), 70, RGB(1, 2, 3), RGB(4, 5, 6));
    pNumber->m_nMinWidth = 21;
    pNumber->m_bHeaderUp = FALSE;
    pNumber->m_nSortDirection = 2;
    pNumber->m_nDecimals = 1;
    pNumber->m_crNegative = 7;
    pNumber->m_crPositive = 8;
    pNumber->m_strDefaultText = u"-";
    pNumber->m_bShowDefaultText = TRUE;
    FOPGridColumn* pDate = grid->AddColumnEx(FOP_GRID_DATETIME, CString(u"d"), 40, RGB(9, 9, 9), RGB(8, 8, 8));
    pDate->m_strDateFormat = u"%Y";
    pDate->m_bThousands = FALSE;
    pDate->m_nAlignment = 1;
    grid->AddRow();
    grid->GetCell(0, 0)->SetDouble(2.5);
    grid->GetCell(0, 0)->m_nAlignment = 4;
    grid->GetCell(0, 0)->m_crText = 0x112233;
    grid->GetCell(0, 1)->SetDateTime(2021, 3, 4, 5, 6, 7);
    // Settings 5 to 20 of the stored form, each its own value.
    grid->m_nPassiveMode = 1;
    grid->m_nHeaderHeight = 29;
    grid->m_nRowHeight = 23;
    grid->m_bCloseBox = 0;
    // Flags get numbers such as 2, 3, 4 and 5 instead of TRUE, because a BOOL is an int and is
    // expected to be stored unchanged. With plain 1s two exchanged flags would go unnoticed.
    grid->m_bTitleBar = 2;
    grid->m_bFillSelectedToBottom = 3;
    grid->m_nTitleHeight = 25;
    grid->m_bRowHeader = 4;
    grid->m_nRowHeaderWidth = 51;
    grid->m_crActiveTitle = 0x010203;
    grid->m_crInactiveTitle = 0x040506;
    grid->m_nGridLineStyle = 2;
    grid->m_crGridLine = 0x070809;
    grid->SetScrollPosition(CPoint(11, 12));
    grid->m_nSortColumn = 1;
    grid->m_bFitIncludesTitle = 5;

    // Writes one column's fields in their stored order. The parameters are LONG so that literals
    // passed as int go into the archive at the width of the stored fields; a bare int or char16_t
    // pointer would depend on another overload.
    const auto column = [](CArchive& ar, LONG nType, const char16_t* pszTitle, LONG crText, LONG nWidth, LONG nMin,
                           LONG crBack, LONG bUp, LONG nSort, const char16_t* pszDate, LONG bThousands, LONG nDecimals,
                           LONG nAlign, LONG crNeg, LONG crPos, const char16_t* pszDefault, LONG bShowDefault) {
        ar << nType << CString(pszTitle) << crText << nWidth << nMin << crBack << bUp << nSort << CString(pszDate)
           << bThousands << nDecimals << nAlign << crNeg << crPos << CString(pszDefault) << bShowDefault;
    };
    const std::vector<BYTE> part = StoreBytes([&](CArchive& ar) {
        // The column count comes first, then for each column its key, an underscore and the column
        // index, followed by its fields.
        ar << LONG(2) << CString(u"_0");
        column(ar, 3, u"n", RGB(1, 2, 3), 70, 21, RGB(4, 5, 6), 0, 2, u"%m/%d/%Y", 1, 1, 3, 7, 8, u"-", 1);
        ar << CString(u"_1");
        column(ar, 5, u"d", RGB(9, 9, 9), 40, 20, RGB(8, 8, 8), 1, 0, u"%Y", 0, 2, 1, -1, -1, u"<null>", 0);
        ar << LONG(1);
        // A cell's key names row and column. Alignment and text colour follow, then a 1, the type
        // number of its column and the value: a double for the number cell, six LONGs from year to
        // second for the date cell.
        ar << CString(u"_0_0") << LONG(4) << LONG(0x112233) << LONG(1) << LONG(3) << 2.5;
        ar << CString(u"_0_1") << LONG(0) << LONG(-1) << LONG(1) << LONG(5);
        for (LONG n : {2021, 3, 4, 5, 6, 7})
            ar << n;
        for (LONG n : {1, 29, 23, 0, 2, 3, 25, 4, 51, 0x010203, 0x040506, 2, 0x070809, 11, 12, 1, 5})
            ar << n;
    });
    const std::vector<BYTE> stored = StoreGrid(*grid);
    // The part is compared with the tail of the stored bytes, since the pool and the shape's own
    // data come before it. This check keeps the start of that tail inside the vector.
    ASSERT_GT(stored.size(), part.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), stored.end() - static_cast<std::ptrdiff_t>(part.size())));
}

TEST(NewGridShape, CopyKeepsSettingsAndCellsButNotTheScrollPosition)
{
    NewGridPtr grid = EmptyGrid();
    grid->Create(CRect(0, 0, 600, 400), CString());
    grid->m_bCloseBox = FALSE;
    grid->m_bFillSelectedToBottom = FALSE;
    grid->m_bFitIncludesTitle = FALSE;
    grid->m_nPassiveMode = 1;
    grid->m_nHeaderHeight = 31;
    grid->m_nRowHeight = 19;
    grid->m_bTitleBar = FALSE;
    grid->m_nTitleHeight = 27;
    grid->m_bRowHeader = FALSE;
    grid->m_nRowHeaderWidth = 44;
    grid->m_crActiveTitle = 0x111111;
    grid->m_crInactiveTitle = 0x222222;
    grid->m_nGridLineStyle = 1;
    grid->m_crGridLine = 0x333333;
    grid->m_nSortColumn = 2;
    grid->m_bActive = FALSE;
    // Selection of a column is not carried into the copy, unlike the grid's own active flag set
    // just above.
    grid->GetColumn(2)->m_bSelected = TRUE;
    grid->GetCell(3, 1)->SetText(CString(u"copied"));
    grid->SetScrollPosition(CPoint(5, 5));
    NewGridPtr copy = Adopt(static_cast<CFOPNewGridShape*>(grid->Copy()));
    EXPECT_FALSE(copy->m_bCloseBox);
    EXPECT_FALSE(copy->m_bFillSelectedToBottom);
    EXPECT_FALSE(copy->m_bFitIncludesTitle);
    EXPECT_EQ(copy->m_nPassiveMode, 1);
    EXPECT_EQ(copy->m_nHeaderHeight, 31);
    EXPECT_EQ(copy->m_nRowHeight, 19);
    EXPECT_FALSE(copy->m_bTitleBar);
    EXPECT_EQ(copy->m_nTitleHeight, 27);
    EXPECT_FALSE(copy->m_bRowHeader);
    EXPECT_EQ(copy->m_nRowHeaderWidth, 44);
    EXPECT_EQ(copy->m_crActiveTitle, 0x111111u);
    EXPECT_EQ(copy->m_crInactiveTitle, 0x222222u);
    EXPECT_EQ(copy->m_nGridLineStyle, 1);
    EXPECT_EQ(copy->m_crGridLine, 0x333333u);
    EXPECT_EQ(copy->m_nSortColumn, 2);
    EXPECT_FALSE(copy->m_bActive);
    ASSERT_EQ(copy->GetColumnCount(), 6);
    ASSERT_EQ(copy->GetRowCount(), 43);
    EXPECT_NE(copy->GetColumn(0), grid->GetColumn(0));
    EXPECT_FALSE(copy->GetColumn(2)->m_bSelected);
    EXPECT_EQ(copy->GetCell(3, 1)->GetText(), CString(u"copied"));
    EXPECT_EQ(copy->GetCell(9, 0)->GetNumber(), 10);
    EXPECT_EQ(copy->GetScrollPosition(), CPoint(0, 0));
    ExpectCellsMatchColumns(*copy);
    // With the original gone, a cell or column still shared with it would be read after its
    // release. The text also needs the cell's column, so this exercises both.
    grid.reset();
    EXPECT_EQ(copy->GetCell(3, 1)->GetDisplayText(), CString(u"copied"));
}

TEST(NewGridShape, BrokenStoredFormsThrow)
{
    NewGridPtr grid = EmptyGrid();
    grid->AddColumn(FOP_GRID_TEXT, CString(u"a"), 30);
    grid->AddRow();
    grid->GetCell(0, 0)->SetText(CString(u"abc"));
    const std::vector<BYTE> good = StoreGrid(*grid);
    // The stored form ends with 17 settings of four bytes, 68 bytes in all, so each of these cuts
    // ends inside the settings. Reading must throw rather than return a grid with some settings
    // missing.
    for (std::size_t nCut : {std::size_t(8), std::size_t(30), std::size_t(60)}) {
        SCOPED_TRACE(nCut);
        const std::vector<BYTE> cut(good.begin(), good.end() - static_cast<std::ptrdiff_t>(nCut));
        EXPECT_THROW(LoadNewGrid(cut), CArchiveException);
    }
    // A row count far beyond the bytes: the count stands right before the first cell's key "_0_0".
    std::vector<BYTE> huge = good;
    // The key as the archive writes a UTF-16 string: marker bytes, the length 4, then each
    // character with its low byte first.
    const std::vector<BYTE> key = {0xFF, 0xFE, 0xFF, 4, '_', 0, '0', 0, '_', 0, '0', 0};
    auto itKey = std::search(huge.begin(), huge.end(), key.begin(), key.end());
    ASSERT_NE(itKey, huge.end());
    ASSERT_GE(itKey - huge.begin(), 4);
    // The count is stored low byte first, so 0, 0, 0, 0x10 means 0x10000000, or 268435456 rows.
    // The reader must refuse this instead of making rows until the memory or the data ends.
    for (int i = 0; i < 4; ++i)
        itKey[i - 4] = i == 3 ? 0x10 : 0;
    EXPECT_THROW(LoadNewGrid(huge), CArchiveException);
}
