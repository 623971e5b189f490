// The cell commands of a selected table on a real page: by command id and by context icon,
// through a scripted dialog runner, with undo and redo of the whole table.
#include "canvas_view_support.h"
#include "page_fixture.h"

#include "action/foactionhistory.h"
#include "action/fotableaction.h"
#include "cmdtarget.h"
#include "core/fopropdialogrunner.h"
#include "property/fopropids.h"
#include "shape/fopagehooks.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "uitypes.h"
#include "winapp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// An action whose run the history refuses.
class TbtRefusedAction : public CFOPTableKeyDataAction {
public:
    using CFOPTableKeyDataAction::CFOPTableKeyDataAction;
    // FALSE reports that the step did not run. The tests then expect no entry in the undo ring and
    // the table's former content.
    BOOL Execute() override { return FALSE; }
};

// The core obtains its table action through this virtual method, so a test can make the step fail
// by setting bRefuse, without touching the command under test.
class TbtCore : public BareCore {
public:
    CFOPTableKeyDataAction* NewTableKeyDataAction(CFOPTableShape* pTable) override
    {
        return bRefuse ? new TbtRefusedAction(m_pModel, pTable) : CFOViewCore::NewTableKeyDataAction(pTable);
    }
    BOOL bRefuse = FALSE;
};

// Enable only stores the flag, so an update handler can be called without a menu and its answer
// read from m_bEnabled.
class TbtCmdUI : public CCmdUI {
public:
    explicit TbtCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
};

// The scripted dialog: what it was given, and what it does before it answers.
struct TbtDialog {
    // nCalls adds up over a whole test, while nKind and given describe only the latest call.
    int nCalls = 0;
    int nKind = 0;
    FOPropDialogValues given;
    std::function<void(FOPropDialogRun&)> edit;
    int nAnswer = IDOK;
};
// The runner is a plain function pointer without a context argument, so its script and its record
// have to be global. The fixture resets them for each test.
TbtDialog g_tbtDialog;

// Each Kind gives a separate function, so the recorded nKind tells which runner slot the command
// went through, independently of what the run itself says.
template <int Kind>
int TbtRunner(FOPropDialogRun& run)
{
    ++g_tbtDialog.nCalls;
    g_tbtDialog.nKind = Kind;
    // Copied before the edit, so that given shows what the command offered and not what the script
    // made of it.
    g_tbtDialog.given = run.values;
    // bChanged is set only for an OK with an edit. An OK without an edit therefore stands for a
    // user who closes the dialog without changing a value.
    if (g_tbtDialog.nAnswer == IDOK && g_tbtDialog.edit) {
        g_tbtDialog.edit(run);
        run.bChanged = TRUE;
    }
    return g_tbtDialog.nAnswer;
}

std::vector<std::string> g_tbtMessages;
int TbtBox(LPCTSTR pszText, UINT)
{
    g_tbtMessages.push_back(CString(pszText).ToUtf8());
    return IDOK;
}
// The shape hook takes a CString where the application's hook takes a text pointer, hence two
// functions. Both add to the same list, so a test sees a message whichever way it was sent.
int TbtShapeBox(const CString& strText, UINT)
{
    g_tbtMessages.push_back(strText.ToUtf8());
    return IDOK;
}

// The constructor replaces process-wide hooks and the destructor puts them back, so tests of this
// fixture can't run side by side in one process.
class TableCells : public ShapePage {
protected:
    TableCells()
    {
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        LayOut(core, &page, 800, 600);
        FORegisterTableShapes();
        // The globals outlive a test. Without this reset, call counts and scripts of an earlier
        // test would leak into the next.
        g_tbtDialog = TbtDialog();
        g_tbtMessages.clear();
        // The index in m_old pairs a slot with its former runner: 0 fill, 1 text, 2 cell border.
        // The destructor must use the same order.
        m_old[0] = FOSetPropDialogRunner(FO_PROPDLG_FILL, &TbtRunner<FO_PROPDLG_FILL>);
        m_old[1] = FOSetPropDialogRunner(FO_PROPDLG_TEXT, &TbtRunner<FO_PROPDLG_TEXT>);
        m_old[2] = FOSetPropDialogRunner(FO_PROPDLG_CELLBORDER, &TbtRunner<FO_PROPDLG_CELLBORDER>);
        AfxSetMessageBoxHook(&TbtBox);
        m_pOldShapeBox = FOGetShapeUIHooks().pfnMessageBox;
        FOGetShapeUIHooks().pfnMessageBox = &TbtShapeBox;
    }
    ~TableCells() override
    {
        FOSetPropDialogRunner(FO_PROPDLG_FILL, m_old[0]);
        FOSetPropDialogRunner(FO_PROPDLG_TEXT, m_old[1]);
        FOSetPropDialogRunner(FO_PROPDLG_CELLBORDER, m_old[2]);
        AfxSetMessageBoxHook(nullptr);
        FOGetShapeUIHooks().pfnMessageBox = m_pOldShapeBox;
    }

    // A table of 40 x 20 cells at (10, 10), each cell's text its place "r.c", selected alone.
    CFOPTableShape* AddTable(int nRows, int nCols)
    {
        // With three rows and three columns the column edges lie at 10, 50, 90 and 130 and the row
        // edges at 10, 30, 50 and 70. The drag test relies on these positions.
        auto* pTable = new CFOPTableShape;
        FOPIdArray widths, heights;
        for (int i = 0; i < nCols; ++i)
            widths.Add(40);
        for (int i = 0; i < nRows; ++i)
            heights.Add(20);
        pTable->CreateFromSizes(CPoint(10, 10), widths, heights, CString());
        page.AddShape(pTable);
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nCols; ++c) {
                CString strText;
                strText.Format(u"%d.%d", r, c);
                pTable->GetCell(r, c)->SetCellText(strText);
            }
        // The table commands act on the core's selection, so the new table must be the only
        // selected shape, even when earlier tables are still on the page.
        core.SelectShapeAlone(pTable);
        return pTable;
    }
    // Pairs are row first, then column. Earlier cell selections are cleared, so an empty list
    // means that no cell is selected.
    static void SelectCells(CFOPTableShape* pTable, const std::vector<std::pair<int, int>>& cells)
    {
        pTable->ClearSelection();
        for (const auto& [r, c] : cells)
            pTable->GetCell(r, c)->m_bSelected = TRUE;
    }
    // Each row's slot texts, "-" for an empty one.
    static std::vector<std::string> Rows(CFOPTableShape* pTable)
    {
        std::vector<std::string> rows;
        for (int r = 0; r < pTable->GetRowCount(); ++r) {
            std::string s;
            for (int c = 0; c < pTable->GetColumnCount(); ++c) {
                const CFOPTableCell* p = pTable->GetCell(r, c);
                // A merged cell shows its text in every slot it covers: "1.0 1.1 1.1" is a row
                // whose second cell spans two columns. A missing cell becomes "?", which keeps it
                // apart from the "-" of an empty text.
                const std::string t = p ? p->GetCellText().ToUtf8() : "?";
                s += (c ? " " : "") + (t.empty() ? std::string("-") : t);
            }
            rows.push_back(s);
        }
        return rows;
    }
    int UndoCount() { return History().GetUndoRing().GetCount(); }
    // Null when the latest step is of another type or there is none, so callers assert on it
    // before using it.
    CFOPTableKeyDataAction* LastAction() { return dynamic_cast<CFOPTableKeyDataAction*>(History().PeekUndo()); }
    // Stands for a press on a context icon: the core reads the pressed icon's id from its member,
    // so that has to be set before the command runs.
    void RunIcon(int nIcon)
    {
        core.m_nPressedIconHandleId = nIcon;
        core.ExecuteContextCommand();
    }

    TbtCore core;

private:
    FOPropDialogRunner m_old[3] = {};
    int (*m_pOldShapeBox)(const CString&, UINT) = nullptr;
};

// The content of AddTable(3, 3) before any command, which is also what an undo must bring back.
const std::vector<std::string> kTbt3x3 = {"0.0 0.1 0.2", "1.0 1.1 1.2", "2.0 2.1 2.2"};

// pfnCommand and nIcon must name the same operation, because both are run against the same
// expected rows.
struct TbtCase {
    const char* pszName;
    void (CFOViewCore::*pfnCommand)();
    int nIcon;
    std::vector<std::pair<int, int>> selected;
    std::vector<std::string> expected;
};

TEST_F(TableCells, RowAndColumnCommandsChangeTheTableAsOneUndoableStep)
{
    // With several cells selected, the outermost one decides. For cells in rows 2 and 1, "row
    // before" takes row 1, so the empty row lands at index 1 and the old rows 1 and 2 move down.
    const TbtCase cases[] = {
        {"row before, none selected, appends", &CFOViewCore::OnTableInsertRowBefore, 31005, {},
         {"0.0 0.1 0.2", "1.0 1.1 1.2", "2.0 2.1 2.2", "- - -"}},
        {"row before the topmost", &CFOViewCore::OnTableInsertRowBefore, 31005, {{2, 0}, {1, 1}},
         {"0.0 0.1 0.2", "- - -", "1.0 1.1 1.2", "2.0 2.1 2.2"}},
        {"row after the bottommost", &CFOViewCore::OnTableInsertRowAfter, 31006, {{1, 0}, {0, 2}},
         {"0.0 0.1 0.2", "1.0 1.1 1.2", "- - -", "2.0 2.1 2.2"}},
        {"row after, none selected, appends", &CFOViewCore::OnTableInsertRowAfter, 31006, {},
         {"0.0 0.1 0.2", "1.0 1.1 1.2", "2.0 2.1 2.2", "- - -"}},
        {"column before the leftmost", &CFOViewCore::OnTableInsertColumnBefore, 31007, {{1, 2}, {2, 1}},
         {"0.0 - 0.1 0.2", "1.0 - 1.1 1.2", "2.0 - 2.1 2.2"}},
        {"column after the rightmost", &CFOViewCore::OnTableInsertColumnAfter, 31008, {{0, 0}, {2, 1}},
         {"0.0 0.1 - 0.2", "1.0 1.1 - 1.2", "2.0 2.1 - 2.2"}},
        {"column before, none selected, appends", &CFOViewCore::OnTableInsertColumnBefore, 31007, {},
         {"0.0 0.1 0.2 -", "1.0 1.1 1.2 -", "2.0 2.1 2.2 -"}},
        {"delete the rows", &CFOViewCore::OnTableDeleteRows, 31009, {{0, 1}, {2, 2}}, {"1.0 1.1 1.2"}},
        {"delete the columns", &CFOViewCore::OnTableDeleteColumns, 31010, {{1, 0}, {1, 2}}, {"0.1", "1.1", "2.1"}},
        {"delete rows, none selected, records the unchanged table", &CFOViewCore::OnTableDeleteRows, 31009, {},
         kTbt3x3},
    };
    for (const TbtCase& c : cases) {
        for (BOOL bByCommand : {TRUE, FALSE}) {
            SCOPED_TRACE(std::string(c.pszName) + (bByCommand ? " (command)" : " (icon)"));
            // Both ways start on an emptied page with a new table, so the icon run can't build on
            // the result of the command run.
            page.ResetContent();
            CFOPTableShape* pTable = AddTable(3, 3);
            SelectCells(pTable, c.selected);
            const int nUndo = UndoCount();
            // Taken before the command, since the command may resize the table. The recorded
            // update rectangle is expected to be this old one with 22 units added below, for
            // column commands and deletions too.
            CRect rcBelow = pTable->GetNormalRect();
            rcBelow.bottom += 22;
            if (bByCommand)
                (core.*c.pfnCommand)();
            else
                RunIcon(c.nIcon);
            EXPECT_EQ(Rows(pTable), c.expected);
            ASSERT_EQ(UndoCount(), nUndo + 1);
            ASSERT_NE(LastAction(), nullptr);
            // The flag is the one thing in which the two ways differ: 1 from the command, 0 from
            // the icon.
            EXPECT_EQ(LastAction()->GetFlag(), bByCommand ? 1 : 0);
            EXPECT_EQ(CRect(LastAction()->GetUpdateRect()), rcBelow);
            // The redo is checked after the undo because it must reproduce the command's result
            // from the stored step, without the command running again.
            History().UndoSteps(1);
            EXPECT_EQ(Rows(pTable), kTbt3x3);
            History().RedoSteps(1);
            EXPECT_EQ(Rows(pTable), c.expected);
        }
    }
}

// The existing columns are 40 wide, which separates the fixed width of an appended column from a
// copy of its neighbour's. Three columns have four edges, at 10, 50, 90 and 150.
TEST_F(TableCells, AnAppendedColumnIsSixtyUnitsWide)
{
    CFOPTableShape* pTable = AddTable(2, 2);
    SelectCells(pTable, {});
    core.OnTableInsertColumnAfter();
    const std::vector<double>& edges = pTable->GetColumnEdges();
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_DOUBLE_EQ(edges[3] - edges[2], 60.0);
    EXPECT_DOUBLE_EQ(edges[2] - edges[1], 40.0);
}

TEST_F(TableCells, AnEdgeDraggedWithTheMouseMovesAsOneUndoableStep)
{
    // Columns at 10, 50, 90, 130 and rows at 10, 30, 50, 70.
    const struct {
        const char* pszName;
        // Points are in page units. A column edge moves alone and stops short of its neighbour:
        // released at 85 it stays at 74, 16 before the edge at 90. A row edge takes the lower ones
        // along: 30 to 42 also moves 50 to 62 and 70 to 82. The edge goes to the pointer and not
        // by the distance dragged: pressed at 69 and released at 100, the bottom ends at 100, not
        // 101.
        CPoint press, release;
        std::vector<double> cols, rows;
    } cases[] = {
        {"column edge", {50, 20}, {70, 20}, {10, 70, 90, 130}, {10, 30, 50, 70}},
        {"column edge near the next", {50, 20}, {85, 20}, {10, 74, 90, 130}, {10, 30, 50, 70}},
        {"row edge with the rows below", {20, 30}, {20, 42}, {10, 50, 90, 130}, {10, 42, 62, 82}},
        {"bottom edge", {20, 69}, {20, 100}, {10, 50, 90, 130}, {10, 30, 50, 100}},
        {"on the bottom line", {20, 70}, {20, 90}, {10, 50, 90, 130}, {10, 30, 50, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CFOPTableShape* pTable = AddTable(3, 3);
        const std::vector<double> cols = pTable->GetColumnEdges(), rows = pTable->GetRowEdges();
        const CRect rcBound = pTable->GetBoundRect();
        const int nUndo = UndoCount();
        // The mouse handlers take device points while the cases are in page units. The point is
        // passed by value, so the case itself stays unconverted.
        const auto device = [this](CPoint pt) {
            core.LPtoDPPoint(&pt);
            return pt;
        };
        core.OnLButtonDown(0, device(c.press));
        // A short move comes first, then the one to the release point. The result must depend only
        // on where the drag ends, so this detour leaves no trace in the edges.
        core.OnMouseMove(0, device(c.press + CSize(4, 4)));
        core.OnMouseMove(0, device(c.release));
        core.OnLButtonUp(0, device(c.release));
        // Zero means that the button release has ended the tracking.
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(pTable->GetColumnEdges(), c.cols);
        EXPECT_EQ(pTable->GetRowEdges(), c.rows);
        CRect rcTable = pTable->GetTableRect();
        // The bounding rectangle is expected to lie 6 units outside the table on each side, before
        // and after the drag.
        rcTable.InflateRect(6, 6);
        EXPECT_EQ(pTable->GetBoundRect(), rcTable) << "the shape follows the table";
        ASSERT_EQ(UndoCount(), nUndo + 1);
        History().UndoSteps(1);
        EXPECT_EQ(pTable->GetColumnEdges(), cols);
        EXPECT_EQ(pTable->GetRowEdges(), rows);
        EXPECT_EQ(pTable->GetBoundRect(), rcBound);
        // The table leaves the selection before it leaves the page, so the core does not keep a
        // removed shape selected. The next case then adds its table at the same place.
        core.ClearSelection(FALSE, TRUE, TRUE);
        page.RemoveShape(pTable);
    }
}

TEST_F(TableCells, DeletingTwoRowsRemovesTheLowerOneFirst)
{
    CFOPTableShape* pTable = AddTable(7, 1);
    // Selected in list order 5 before 2: the rows still go from the bottom up.
    SelectCells(pTable, {{5, 0}, {2, 0}});
    // Going from the top down would take the wrong row: once row 2 is gone, index 5 holds "6.0",
    // so "5.0" would survive in its place.
    core.OnTableDeleteRows();
    EXPECT_EQ(Rows(pTable), (std::vector<std::string>{"0.0", "1.0", "3.0", "4.0", "6.0"}));
}

TEST_F(TableCells, NoColumnBesideTheHeadOfAHorizontalMergeButTheStepIsRecorded)
{
    CFOPTableShape* pTable = AddTable(2, 3);
    // MergeCells takes column, row, last column, last row, while GetCell takes the row first. This
    // call joins columns 0 and 1 of row 0.
    pTable->MergeCells(0, 0, 1, 0);
    const std::vector<std::string> merged = Rows(pTable);
    // The selected cell is an ordinary one in row 1, but its column 0 is where the merge above it
    // begins. That is enough to stop the insertion.
    SelectCells(pTable, {{1, 0}});
    const int nUndo = UndoCount();
    core.OnTableInsertColumnBefore();
    EXPECT_EQ(Rows(pTable), merged);
    EXPECT_EQ(UndoCount(), nUndo + 1);
}

TEST_F(TableCells, MergeTakesTheRangeOfTheSelectedCellsAndTheirSpans)
{
    CFOPTableShape* pTable = AddTable(3, 3);
    pTable->MergeCells(1, 1, 2, 1);  // 1.1 spans two columns
    // The range runs over rows 0 and 1, and over columns 0 to 2 because 1.1 reaches into column 2.
    // So the merged cell is two rows high and three columns wide, though column 2 holds no
    // selected head cell.
    SelectCells(pTable, {{0, 0}, {1, 1}});
    RunIcon(31011);
    const CFOPTableCell* p = pTable->GetCell(0, 0);
    EXPECT_EQ(p->m_nRowSpan, 2);
    EXPECT_EQ(p->m_nColSpan, 3);
    EXPECT_EQ(Rows(pTable), (std::vector<std::string>{"0.0 0.0 0.0", "0.0 0.0 0.0", "2.0 2.1 2.2"}));
    History().UndoSteps(1);
    EXPECT_EQ(Rows(pTable), (std::vector<std::string>{"0.0 0.1 0.2", "1.0 1.1 1.1", "2.0 2.1 2.2"}));
    // The undo must bring back the earlier merge as well as the texts, hence the check of the span
    // itself.
    EXPECT_EQ(pTable->GetCell(1, 1)->m_nColSpan, 2);
}

// A row picked by its header, across a cell two rows high, is no range to merge: the table
// stays whole.
TEST_F(TableCells, MergingARowAcrossATallCellLeavesTheTable)
{
    CFOPTableShape* pTable = AddTable(3, 3);
    pTable->MergeCells(1, 0, 1, 1);  // 0.1 covers rows 0 and 1
    const std::vector<std::string> before = Rows(pTable);
    // Slot (1, 1) belongs to the cell that starts in row 0, so the row selection reaches outside
    // row 1 and forms no clean rectangle.
    pTable->SelectCellsByRow(1);
    core.OnTableMergeCells();
    EXPECT_EQ(Rows(pTable), before);
    EXPECT_EQ(pTable->GetCell(1, 0)->m_nColSpan, 1);
}

// The command and the icon refuse the same merge: a span above a thousand.
TEST_F(TableCells, TheMergeCommandAndIconRefuseASpanAboveAThousand)
{
    for (const bool bIcon : {false, true}) {
        SCOPED_TRACE(bIcon ? "icon" : "command");
        g_tbtMessages.clear();
        // The second pass adds another table on the same page. AddTable selects it alone, and the
        // undo count is compared with its value at the start of the pass.
        CFOPTableShape* pTable = AddTable(2, 2);
        SelectCells(pTable, {{0, 0}, {0, 1}});
        // Writing the span directly gives a range above the limit without building a table of that
        // many columns.
        pTable->GetCell(0, 1)->m_nColSpan = 1001;
        const int nUndo = UndoCount();
        if (bIcon)
            RunIcon(31011);
        else
            core.OnTableMergeCells();
        EXPECT_EQ(g_tbtMessages, std::vector<std::string>{"System cann't merge these table cells."});
        EXPECT_EQ(UndoCount(), nUndo);
        // Two different cells in the two slots show that no merge took place, as merged slots
        // would share one cell.
        EXPECT_NE(pTable->GetCell(0, 0), pTable->GetCell(0, 1));
    }
}

TEST_F(TableCells, SplitTellsOfACellOfTwoRowsAndSplitsTheOthers)
{
    CFOPTableShape* pTable = AddTable(2, 3);
    pTable->MergeCells(0, 0, 0, 1);  // 0.0 covers both rows of the first column
    // One cell that can't be split and one that can: the message about the first must not stop the
    // split of the second.
    SelectCells(pTable, {{0, 0}, {0, 2}});
    core.OnTableSplitCells();
    ASSERT_EQ(g_tbtMessages.size(), 1u);
    EXPECT_NE(g_tbtMessages[0].find("(Row 0, Column 0) are not a normal cells"), std::string::npos)
        << g_tbtMessages[0];
    EXPECT_EQ(pTable->GetColumnCount(), 4);
    EXPECT_EQ(pTable->GetCell(0, 0)->m_nRowSpan, 2);
    // Splitting 0.2 adds a column. Row 0 gets a new empty cell there, while 1.2 below is widened
    // over both columns and so appears twice. The refused cell 0.0 keeps its two rows.
    EXPECT_EQ(Rows(pTable), (std::vector<std::string>{"0.0 0.1 0.2 -", "0.0 1.1 1.2 1.2"}));
    EXPECT_EQ(UndoCount(), 1);
    History().UndoSteps(1);
    EXPECT_EQ(pTable->GetColumnCount(), 3);
}

TEST_F(TableCells, ARefusedStepGivesTheTableItsContentBack)
{
    CFOPTableShape* pTable = AddTable(3, 3);
    SelectCells(pTable, {{1, 1}});
    // From here on each table action fails, first for a command that removes rows and then for an
    // icon that adds a column, so both directions of change have to be taken back.
    core.bRefuse = TRUE;
    core.OnTableDeleteRows();
    EXPECT_EQ(Rows(pTable), kTbt3x3);
    EXPECT_EQ(UndoCount(), 0);
    RunIcon(31008);
    EXPECT_EQ(Rows(pTable), kTbt3x3);
    // Four edges are three columns: the inserted column's width is gone too, which the texts alone
    // would not prove.
    EXPECT_EQ(pTable->GetColumnEdges().size(), 4u);
}

TEST_F(TableCells, NothingWithoutASingleSelectedTable)
{
    CFOPTableShape* pTable = AddTable(2, 2);
    TaggedShape* a = Add("a", CRect(300, 300, 320, 320));
    // Two shapes are selected, one of them the table. That already rules out the commands, and the
    // dialog must not open either.
    core.AddToSelection(a);
    ASSERT_EQ(core.GetSelectionCount(), 2);
    core.OnTableInsertRowBefore();
    core.OnTableCellFill();
    // Now a single shape is selected, but it is not a table.
    core.SelectShapeAlone(a);
    RunIcon(31005);
    EXPECT_EQ(pTable->GetRowCount(), 2);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(g_tbtDialog.nCalls, 0);
}

TEST_F(TableCells, FillDialogStartsFromTheFirstCellAndWritesWhatChanged)
{
    CFOPTableShape* pTable = AddTable(2, 2);
    // The two selected cells get different patterns and fill types, so that the checks can tell a
    // value copied from the first cell from one left alone.
    pTable->GetCell(0, 0)->m_crFill = RGB(1, 2, 3);
    pTable->GetCell(0, 0)->m_crPattern = RGB(4, 5, 6);
    pTable->GetCell(1, 1)->m_crPattern = RGB(7, 8, 9);
    pTable->GetCell(0, 0)->m_nFillType = 2;
    pTable->GetCell(1, 1)->m_nFillType = 3;
    SelectCells(pTable, {{0, 0}, {1, 1}});
    // Only the fill colour is edited, although the dialog was also given a pattern colour and a
    // type.
    g_tbtDialog.edit = [](FOPropDialogRun& run) { run.values.SetColor(P_ID_BK_COLOR, RGB(200, 0, 0)); };
    core.OnTableCellFill();
    EXPECT_EQ(g_tbtDialog.nKind, FO_PROPDLG_FILL);
    EXPECT_EQ(g_tbtDialog.given.GetColor(P_ID_BK_COLOR), RGB(1, 2, 3));
    EXPECT_EQ(g_tbtDialog.given.GetColor(P_ID_PATTERNCOLOR), RGB(4, 5, 6));
    EXPECT_EQ(g_tbtDialog.given.GetInt(P_ID_BURSHTYPE), 2);
    for (auto [r, c] : {std::pair{0, 0}, std::pair{1, 1}})
        EXPECT_EQ(pTable->GetCell(r, c)->m_crFill, RGB(200, 0, 0));
    // The unchanged pattern colour and fill type stay each cell's own.
    EXPECT_EQ(pTable->GetCell(1, 1)->m_crPattern, RGB(7, 8, 9));
    EXPECT_EQ(pTable->GetCell(1, 1)->m_nFillType, 3);
    EXPECT_NE(pTable->GetCell(0, 1)->m_crFill, RGB(200, 0, 0));
    ASSERT_EQ(UndoCount(), 1);
    History().UndoSteps(1);
    // Cell (0, 1) was never selected and still has the fill of a new cell, so it serves as the
    // measure for what (1, 1) had before the dialog.
    EXPECT_EQ(pTable->GetCell(1, 1)->m_crFill, pTable->GetCell(0, 1)->m_crFill);
    EXPECT_EQ(pTable->GetCell(0, 0)->m_crFill, RGB(1, 2, 3));
}

TEST_F(TableCells, CancelledOrUnchangedDialogsRecordNothing)
{
    CFOPTableShape* pTable = AddTable(2, 2);
    SelectCells(pTable, {{0, 0}});
    // Each command runs twice, once cancelled and once confirmed without an edit, which makes the
    // six dialog calls counted below.
    for (void (CFOViewCore::*pfn)() :
         {&CFOViewCore::OnTableCellFill, &CFOViewCore::OnTableCellFont, &CFOViewCore::OnTableCellBorder}) {
        g_tbtDialog.nAnswer = IDCANCEL;
        (core.*pfn)();
        g_tbtDialog.nAnswer = IDOK;
        g_tbtDialog.edit = nullptr;  // OK without a change
        (core.*pfn)();
    }
    EXPECT_EQ(g_tbtDialog.nCalls, 6);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(TableCells, FontDialogWritesTheAlwaysValuesAndOnlyTheChangedOthers)
{
    CFOPTableShape* pTable = AddTable(1, 2);
    {
        CFOPTableCell* pFirst = pTable->GetCell(0, 0);
        CFOPTableCell* pSecond = pTable->GetCell(0, 1);
        // The cells differ in face, weight, italics, size and alignment, so each check on the
        // second cell shows whether the first cell's value was written over it.
        pFirst->m_strFaceName = u"Arial";
        pFirst->m_nWeight = 700;
        pFirst->m_bItalic = TRUE;
        pFirst->m_fPointSize = 10.0f;
        pFirst->m_nHorzAlign = 0;
        pSecond->m_strFaceName = u"Courier New";
        pSecond->m_nWeight = 400;
        pSecond->m_fPointSize = 20.0f;
        pSecond->m_nHorzAlign = 2;
    }
    // The history puts copies of the cells in place: each check looks the cell up again.
    auto second = [&] { return pTable->GetCell(0, 1); };
    SelectCells(pTable, {{0, 0}, {0, 1}});
    // The script changes the colour alone. Face, weight and italics reach the second cell all the
    // same, because they are written from the dialog's values whether edited or not.
    g_tbtDialog.edit = [](FOPropDialogRun& run) { run.values.SetColor(P_ID_FONT_COLOR, RGB(0, 0, 255)); };
    core.OnTableCellFont();
    EXPECT_EQ(g_tbtDialog.nKind, FO_PROPDLG_TEXT);
    EXPECT_EQ(g_tbtDialog.given.GetString(P_ID_FONT_FACENAME), CString(u"Arial"));
    EXPECT_EQ(second()->m_crText, RGB(0, 0, 255));
    // Face, weight and styles always; point size and alignment only when changed.
    EXPECT_EQ(second()->m_strFaceName, CString(u"Arial"));
    EXPECT_EQ(second()->m_nWeight, 700);
    EXPECT_TRUE(second()->m_bItalic);
    EXPECT_FLOAT_EQ(second()->m_fPointSize, 20.0f);
    EXPECT_EQ(second()->m_nHorzAlign, 2);

    SelectCells(pTable, {{0, 0}, {0, 1}});
    // Now the two values that were left alone in the first run are edited, and this time they must
    // reach the second cell.
    g_tbtDialog.edit = [](FOPropDialogRun& run) {
        run.values.SetFloat(P_ID_FONT_POINTSIZE, 14.0f);
        run.values.SetInt(P_ID_TEXT_HORZ, 1);
    };
    core.OnTableCellFont();
    EXPECT_FLOAT_EQ(second()->m_fPointSize, 14.0f);
    EXPECT_EQ(second()->m_nHorzAlign, 1);
    EXPECT_EQ(UndoCount(), 2);
    // Both runs are undone, since the first one had already replaced Courier New with Arial.
    History().UndoSteps(2);
    EXPECT_EQ(second()->m_strFaceName, CString(u"Courier New"));
}

TEST_F(TableCells, BorderDialogChangesOnlyTheChangedSides)
{
    CFOPTableShape* pTable = AddTable(1, 2);
    pTable->GetCell(0, 1)->GetFrame()->m_TopLine.SetWidth(3);
    pTable->GetCell(0, 0)->GetFrame()->m_LeftLine.SetStyle(2);
    SelectCells(pTable, {{0, 0}, {0, 1}});
    // Index 0 is the left side. Its width is edited but not its style, so the first cell's style 2
    // is shown in the dialog and yet must not spread to the second cell.
    g_tbtDialog.edit = [](FOPropDialogRun& run) { run.values.SetInt(FOBorderWidthKey(0), 4); };
    core.OnTableCellBorder();
    EXPECT_EQ(g_tbtDialog.given.GetInt(FOBorderStyleKey(0)), 2);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(pTable->GetCell(0, c)->GetFrame()->m_LeftLine.m_nWidth, 4);
    EXPECT_EQ(pTable->GetCell(0, 1)->GetFrame()->m_LeftLine.m_nStyle, 0);
    // The top line was not edited, so the second cell keeps its own width of 3 there.
    EXPECT_EQ(pTable->GetCell(0, 1)->GetFrame()->m_TopLine.m_nWidth, 3);
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(TableCells, TheShapeDialogsOfATableAreItsCellDialogs)
{
    CFOPTableShape* pTable = AddTable(1, 2);
    SelectCells(pTable, {{0, 1}});
    const struct {
        void (CFOViewCore::*pfn)();
        int nKind;
    } cases[] = {{&CFOViewCore::OnLineProperties, FO_PROPDLG_CELLBORDER},
                 {&CFOViewCore::OnFillProperties, FO_PROPDLG_FILL},
                 {&CFOViewCore::OnTextProperties, FO_PROPDLG_TEXT}};
    // Cancelling keeps the table unchanged from case to case, as only the choice of dialog matters
    // here.
    g_tbtDialog.nAnswer = IDCANCEL;
    for (const auto& c : cases) {
        // Cleared so that a command that opens no dialog can't pass with the kind left by the one
        // before.
        g_tbtDialog.nKind = 0;
        (core.*c.pfn)();
        EXPECT_EQ(g_tbtDialog.nKind, c.nKind);
    }
    EXPECT_EQ(g_tbtDialog.nCalls, 3);
}

TEST_F(TableCells, UpdateNeedsDesignModeATableAndACell)
{
    // A new command object is used for each query, so an answer can't carry over from the one
    // before.
    auto enabled = [&] {
        TbtCmdUI ui(41327);
        core.OnUpdateTableCommand(&ui);
        return ui.m_bEnabled;
    };
    EXPECT_FALSE(enabled());
    CFOPTableShape* pTable = AddTable(2, 2);
    SelectCells(pTable, {});
    EXPECT_FALSE(enabled());
    // An active cell is enough by itself, with no cell marked as selected.
    pTable->SetActiveCell(1, 1);
    EXPECT_TRUE(enabled());
    // The current cell is dropped first, so that the next answer rests on the selected cell alone.
    pTable->SetCurrentCell(nullptr);
    SelectCells(pTable, {{0, 1}});
    EXPECT_TRUE(enabled());
    // The table and its selected cell stay as they were, so leaving design mode is the only cause
    // of the change.
    page.SetDesignMode(FALSE);
    EXPECT_FALSE(enabled());
}

}  // namespace
