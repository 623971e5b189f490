// Aggregate functions of table cells.
#include "page/extabaggregate.h"

#include "coll.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

// Column 0 of a table whose rows (0-based) hold the given texts; other cells do not exist.
TableCellTextReader Column(std::map<int, const char*> rows)
{
    // The map is captured by value, so the reader stays usable after Column has returned.
    return [rows](int r, int c, CString& str) -> BOOL {
        auto it = rows.find(r);
        // A missing cell reports FALSE and leaves str untouched, which differs from a cell with
        // empty text.
        if (c != 0 || it == rows.end())
            return FALSE;
        str = CString::FromUtf8(it->second);
        return TRUE;
    };
}

// Text is the formula, row the 0-based row of the cell that holds it, and cells the column it
// reads from.
struct Case {
    const char* text;
    int row;
    std::map<int, const char*> cells;
    const char* expected;
};

TEST(TableAggregateTest, Table)
{
    const std::map<int, const char*> oneTwoThree = {{0, "100"}, {1, "1"}, {2, "2"}, {3, "3"}};
    // The argument is a 1-based first row, and the range ends just above the formula's own row.
    // From row 4, SUM(2) adds rows 1 to 3, 1 + 2 + 3 = 6, while SUM(1) also takes in the 100. A
    // first row below 1 gives 0. Cells without a number count as 0, so 1.25, abc and 2x make 3.25.
    const Case cases[] = {
        {"SUM(2)", 4, oneTwoThree, "6"},
        {"SUM(0)", 4, oneTwoThree, "0"},
        {"SUM(-1)", 4, oneTwoThree, "0"},
        {"SUM(1)", 4, oneTwoThree, "106"},
        {"AVERAGE(2)", 4, oneTwoThree, "2"},
        {"MAX(2)", 4, {{1, "3"}, {2, "7"}, {3, "7"}}, "7"},
        {"MIN(2)", 4, {{1, "3"}, {2, "-1.5"}, {3, "7"}}, "-1.5"},
        {"HEJI(2)", 4, oneTwoThree, "6"},
        {"\xe5\x90\x88\xe8\xae\xa1(2)", 4, oneTwoThree, "6"},
        {"PINGJUN(2)", 4, oneTwoThree, "2"},
        {"\xe5\xb9\xb3\xe5\x9d\x87(2)", 4, oneTwoThree, "2"},
        {"ZUIDA(2)", 4, oneTwoThree, "3"},
        {"\xe6\x9c\x80\xe5\xa4\xa7(2)", 4, oneTwoThree, "3"},
        {"ZUIXIAO(2)", 4, oneTwoThree, "1"},
        {"\xe6\x9c\x80\xe5\xb0\x8f(1)", 4, oneTwoThree, "1"},
        // Missing cells are skipped; no cell at all gives 0.
        {"AVERAGE(1)", 4, {{1, "4"}, {3, "8"}}, "6"},
        {"AVERAGE(1)", 4, {}, "0"},
        {"MAX(1)", 4, {}, "0"},
        {"SUM(2)", 4, {{1, "1.25"}, {2, "abc"}, {3, "2x"}}, "3.25"},
        // The cell's own row is never part of the range.
        {"SUM(5)", 4, oneTwoThree, "0"},
        // Left as written.
        {"SUM(2,3)", 4, oneTwoThree, "SUM(2,3)"},
        {"sum(2)", 4, oneTwoThree, "sum(2)"},
        {"SUM()", 4, oneTwoThree, "SUM()"},
        {"(2)", 4, oneTwoThree, "(2)"},
        {"SUM(2) ", 4, oneTwoThree, "SUM(2) "},
        {"COUNT(2)", 4, oneTwoThree, "COUNT(2)"},
        {"plain", 4, oneTwoThree, "plain"},
        {"", 4, oneTwoThree, ""},
    };
    for (const auto& c : cases) {
        // Record 0 is passed because a negative record would switch evaluation off.
        EXPECT_EQ(EvaluateTableAggregate(0, CString::FromUtf8(c.text), c.row, 0, Column(c.cells)).ToUtf8(),
                  c.expected)
            << c.text;
    }
}

TEST(TableAggregateTest, NoCurrentRecordLeavesTheText)
{
    // With a valid record the one existing cell would make this 1.
    EXPECT_EQ(EvaluateTableAggregate(-1, CString(u"SUM(1)"), 3, 0, Column({{0, "1"}})).ToUtf8(), "SUM(1)");
}

TEST(TableAggregateTest, ParseFunctionCall)
{
    CString name;
    CStringArray args;
    ASSERT_TRUE(ParseFunctionCall(CString(u"F(a,,b)"), name, args));
    EXPECT_EQ(name.ToUtf8(), "F");
    // The blank between the commas counts as an argument.
    ASSERT_EQ(args.GetSize(), 3);
    EXPECT_EQ(args[1].ToUtf8(), "");
    // The brackets must be in order and closed, otherwise the text is no call.
    EXPECT_FALSE(ParseFunctionCall(CString(u"F)("), name, args));
    EXPECT_FALSE(ParseFunctionCall(CString(u"F(x"), name, args));
}

}  // namespace

#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "shape/fodrawshape.h"

namespace {

// Stands in for a real table: column 1 holds 10, 20 and 30 in rows 0 to 2, and other cells do not
// exist.
BOOL ReadTestCell(CFODrawShape*, int nRow, int nColumn, CString& str)
{
    if (nColumn != 1 || nRow < 0 || nRow > 2)
        return FALSE;
    str.Format(u"%d", (nRow + 1) * 10);
    return TRUE;
}

TEST(TableAggregateTest, PageEvaluatesThroughTheTableHook)
{
    CExtTabModelManager manager;
    auto* pPage = static_cast<CExtTabModel*>(manager.NewPage(CString()));
    ASSERT_NE(pPage, nullptr);
    CFODrawShape table;
    // The hook table is shared state reached by reference, so this setting lasts beyond the
    // statement. It is set after the ASSERT above, whose early return therefore cannot leave it
    // behind.
    GetExtTabTableHooks().pfnGetCellText = &ReadTestCell;
    EXPECT_EQ(pPage->EvaluateTableFunction(&table, 3, 1, CString(u"SUM(1)")).ToUtf8(), "SUM(1)");  // design view
    // Selecting a sheet supplies the current record; until then the formula stays as text.
    manager.SetCurrentSheet(0);
    // The formula sits in row 3, so rows 0 to 2 give 10 + 20 + 30 = 60.
    EXPECT_EQ(pPage->EvaluateTableFunction(&table, 3, 1, CString(u"SUM(1)")).ToUtf8(), "60");
    EXPECT_EQ(pPage->EvaluateTableFunction(&table, 3, 1, CString(u"MAX(2)")).ToUtf8(), "30");
    // Without a table shape, or without a hook as below, there are no cells to read and the text
    // is returned as written.
    EXPECT_EQ(pPage->EvaluateTableFunction(nullptr, 3, 1, CString(u"SUM(1)")).ToUtf8(), "SUM(1)");
    GetExtTabTableHooks().pfnGetCellText = nullptr;
    EXPECT_EQ(pPage->EvaluateTableFunction(&table, 3, 1, CString(u"SUM(1)")).ToUtf8(), "SUM(1)");
    // Puts the defaults back so that later tests in the same process do not inherit this one's
    // hooks.
    GetExtTabTableHooks() = ExtTabTableHooks();
}

}  // namespace
