/*
 * Records table edits as actions that hold snapshots, and checks that undo and redo move the table
 * between the state before and the state after. The fixture puts a small table on the page. A
 * recorded edit follows a fixed order: build the action, edit the table directly, hand the action
 * the state after, and give it to the history. The order matters because the action takes its
 * before state when it is constructed. Some tests run an action or its inverse without the
 * history, and the last one leaves the recording to installed hooks.
 */
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "action/fotableaction.h"
#include "action/fotableedithooks.h"
#include "page_fixture.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"

#include <memory>
#include <vector>

namespace {

class TableKeyData : public ShapePage {
protected:
    // A 2 x 3 table on the page, cells named by their place.
    CFOPTableShape* AddTable()
    {
        // Runs again for each test that adds a table, so it has to tolerate repeated calls in one
        // process.
        FORegisterTableShapes();
        auto* pTable = new CFOPTableShape;
        FOPIdArray widths, heights;
        // The sizes add up to 120 by 40 units, in three columns and two rows.
        for (int i = 0; i < 3; ++i)
            widths.Add(40);
        for (int i = 0; i < 2; ++i)
            heights.Add(20);
        pTable->CreateFromSizes(CPoint(10, 10), widths, heights, CString());
        page.AddShape(pTable);
        for (int r = 0; r < pTable->GetRowCount(); ++r)
            for (int c = 0; c < pTable->GetColumnCount(); ++c) {
                // Row 1, column 2 reads "1.2", so a text that ends up in the wrong slot shows in a
                // comparison.
                CString strText;
                strText.Format(u"%d.%d", r, c);
                pTable->GetCell(r, c)->SetCellText(strText);
            }
        return pTable;
    }
    // Every slot's text, row by row, and the row edges.
    static std::vector<std::string> Texts(CFOPTableShape* p)
    {
        // A slot without a cell gives "-", so the list has one entry per slot. A new table reads
        // 0.0, 0.1, 0.2, 1.0, 1.1, 1.2.
        std::vector<std::string> v;
        for (int r = 0; r < p->GetRowCount(); ++r)
            for (int c = 0; c < p->GetColumnCount(); ++c)
                v.push_back(p->GetCell(r, c) ? p->GetCell(r, c)->GetCellText().ToUtf8() : "-");
        return v;
    }
    static std::vector<double> Rows(CFOPTableShape* p) { return p->GetRowEdges(); }

    // The pattern of every table edit: action, edit, state after, history.
    template <class Edit>
    CFOPTableKeyDataAction* Record(CFOPTableShape* pTable, Edit edit)
    {
        // Must come before the edit: undo goes back to the state the constructor saw. The caller
        // owns the returned action until a history accepts it.
        auto* pAction = new CFOPTableKeyDataAction(&page, pTable);
        edit(pTable);
        pAction->SetKeyData(pTable->CaptureKeyData());
        return pAction;
    }
};

TEST_F(TableKeyData, UndoRestoresTheStateBeforeAndRedoTheStateAfter)
{
    CFOPTableShape* pTable = AddTable();
    const std::vector<std::string> before = Texts(pTable);
    const std::vector<double> rowsBefore = Rows(pTable);
    // A text change and a new row go into one action, so a single undo has to take back both.
    CFOPTableKeyDataAction* pAction = Record(pTable, [](CFOPTableShape* p) {
        p->GetCell(0, 1)->SetCellText(u"changed");
        p->InsertRow(1);
    });
    EXPECT_EQ(FO_ACTION_TABLE_KEY_DATA, pAction->GetActionType());
    EXPECT_EQ(FOActionString(IDS_FOACTION_GEOMETRY), NameOf(pAction));
    const std::vector<std::string> after = Texts(pTable);
    const std::vector<double> rowsAfter = Rows(pTable);
    ASSERT_EQ(3, pTable->GetRowCount());
    // The table already holds the edit, so the run that comes with recording must leave it as it
    // is.
    ASSERT_TRUE(Do(pAction));
    EXPECT_EQ(after, Texts(pTable));

    History().UndoSteps(1);
    EXPECT_EQ(2, pTable->GetRowCount());
    EXPECT_EQ(before, Texts(pTable));
    EXPECT_EQ(rowsBefore, Rows(pTable));
    History().RedoSteps(1);
    EXPECT_EQ(3, pTable->GetRowCount());
    EXPECT_EQ(after, Texts(pTable));
    EXPECT_EQ(rowsAfter, Rows(pTable));
    // A second undo after the redo shows that applying a snapshot does not use it up.
    History().UndoSteps(1);
    EXPECT_EQ(before, Texts(pTable));
}

TEST_F(TableKeyData, WithoutKeyDataExecuteChangesNothing)
{
    CFOPTableShape* pTable = AddTable();
    CFOPTableKeyDataAction act(&page, pTable);
    pTable->GetCell(1, 2)->SetCellText(u"edited");
    // With no state after there is nothing to apply. Execute still succeeds, and it does not fall
    // back to the before state, which would bring back "1.2".
    EXPECT_TRUE(act.Execute());
    EXPECT_EQ("edited", pTable->GetCell(1, 2)->GetCellText().ToUtf8());
    std::unique_ptr<CFOBaseAction> pRedo(act.MakeRedoAction());
    EXPECT_EQ(nullptr, static_cast<CFOPTableKeyDataAction*>(pRedo.get())->GetKeyData());
}

TEST_F(TableKeyData, CopiesOwnClonesOfTheSnapshots)
{
    CFOPTableShape* pTable = AddTable();
    CFOPTableKeyDataAction* pAction = Record(pTable, [](CFOPTableShape* p) { p->GetCell(0, 0)->SetCellText(u"x"); });
    // The inverse applies the original's before state, so running it brings back "0.0" in the
    // first cell.
    std::unique_ptr<CFOBaseAction> pUndo(pAction->MakeUndoAction());
    auto* pCopy = static_cast<CFOPTableKeyDataAction*>(pUndo.get());
    ASSERT_NE(nullptr, pCopy->GetKeyData());
    EXPECT_NE(pAction->GetKeyDataBefore(), pCopy->GetKeyData());
    delete pAction;  // the copy keeps working on its own clone
    EXPECT_TRUE(pCopy->Execute());
    EXPECT_EQ("0.0", pTable->GetCell(0, 0)->GetCellText().ToUtf8());
}

TEST_F(TableKeyData, UndoRectangleCoversTheRecordedOneAndTheTableWithRoomBelow)
{
    CFOPTableShape* pTable = AddTable();
    auto* pAction = new CFOPTableKeyDataAction(&page, pTable);
    pAction->SetUpdateRect(CRect(-50, -50, -40, -40));
    pAction->SetKeyData(pTable->CaptureKeyData());
    ASSERT_TRUE(Do(pAction));
    std::unique_ptr<CFOBaseAction> pUndo(pAction->MakeUndoAction());
    const CRect rc = pUndo->GetUpdateRect();
    const CRect rcTable = pTable->GetNormalRect();
    // The union runs from the recorded corner (-50, -50) to the table's right edge, and ends 22
    // below the table's bottom.
    EXPECT_EQ(Bounds(-50, -50, rcTable.right, rcTable.bottom + 22), Bounds(rc));
}

TEST_F(TableKeyData, RecordedStepKeepsTheTableAlive)
{
    CFOPTableShape* pTable = AddTable();
    ASSERT_TRUE(Do(Record(pTable, [](CFOPTableShape* p) { p->GetCell(0, 0)->SetCellText(u"x"); })));
    // Keeps the test's own pointer valid after the page lets go. With this reference counted, 2 or
    // more means that the recorded step holds the table too.
    pTable->AddRef();
    page.RemoveShape(pTable);
    EXPECT_GE(pTable->GetRefCount(), 2);
    History().UndoSteps(1);
    EXPECT_EQ("0.0", pTable->GetCell(0, 0)->GetCellText().ToUtf8());
    pTable->Release();
}

// The installed hooks make a cell-text edit on a designed page one undoable step.
TEST_F(TableKeyData, CellTextEditIsOneUndoableStep)
{
    FOInstallTableEditHooks();
    CFOPTableShape* pTable = AddTable();
    page.SetDesignMode(TRUE);
    const std::vector<std::string> before = Texts(pTable);
    // The active cell decides where SetCurrentCellText writes, here row 1, column 2.
    pTable->SetActiveCell(1, 2);
    pTable->SetCurrentCellText(u"typed");
    EXPECT_EQ("typed", pTable->GetCell(1, 2)->GetCellText().ToUtf8());
    // The test builds no action itself, so this step comes from the hooks.
    ASSERT_TRUE(History().CanUndo());
    History().UndoSteps(1);
    EXPECT_EQ(before, Texts(pTable));
    // One undo empties the history, so the edit made exactly one step and adding the table made
    // none.
    EXPECT_FALSE(History().CanUndo());
}

}  // namespace
