/*
 * Runs macros, actions made of child actions, both directly and through a history, and reads the
 * result from the journal. Children run in list order, and the undo is a new macro of their
 * inverses, normally last child first. A macro succeeds or fails as a whole: when a child fails,
 * those that ran are reversed and the history records nothing. Later fixtures check the calls that
 * bracket a run with the order-batch flag, and a minimal macro class built on the common base.
 */
#include "action/foactionmacro.h"

#include "action/foactionres.h"
#include "action_fakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Macro : public ::testing::Test {
protected:
    // A direct macro of steps first..last.
    CFODirectActionMacro* NewMacro(int nFirst, int nLast, CFODataModel* pModel = nullptr)
    {
        auto* pMacro = new CFODirectActionMacro(pModel);
        // The macro takes over the steps and deletes them with itself. The caller owns the macro
        // until a history accepts it.
        for (int i = nFirst; i <= nLast; i++)
            pMacro->AddAction(new StepAction(journal, i));
        return pMacro;
    }

    // Declared first and so destroyed last, because the page's history still deletes steps that
    // report to it.
    Journal journal;
    FakeFrame frame;
    FakePage page;
};

TEST_F(Macro, ThreeChildrenUndoBackwardsAndRedoForwards)
{
    ASSERT_TRUE(page.history.DoAction(NewMacro(1, 3), 1));
    EXPECT_EQ(journal.Log(), "1 2 3");
    journal.log.clear();
    // The inverses run last child first, as a later child may build on what an earlier one did.
    ASSERT_NE(page.history.UndoAction(), nullptr);
    EXPECT_EQ(journal.Log(), "-3 -2 -1");
    journal.log.clear();
    ASSERT_NE(page.history.RedoAction(), nullptr);
    EXPECT_EQ(journal.Log(), "1 2 3");
    EXPECT_EQ(journal.live, 3);  // only the recorded macro's children remain
}

TEST_F(Macro, KeepOrderUndoesForwards)
{
    CFODirectActionMacro* pMacro = NewMacro(1, 3);
    // The inverses then keep the order of the children, so undo logs -1 first.
    pMacro->SetKeepOrder(TRUE);
    ASSERT_TRUE(page.history.DoAction(pMacro, 1));
    journal.log.clear();
    ASSERT_NE(page.history.UndoAction(), nullptr);
    EXPECT_EQ(journal.Log(), "-1 -2 -3");
}

TEST_F(Macro, EmptyMacroDoesNothing)
{
    // May live on the stack only because the history refuses it; a history deletes the actions it
    // has accepted.
    CFODirectActionMacro macro(nullptr);
    EXPECT_FALSE(page.history.DoAction(&macro, 1));
    EXPECT_FALSE(page.history.CanUndo());
    EXPECT_TRUE(page.notices.empty());
}

TEST_F(Macro, NamedMacroUndoShowsTheDefaultNameWhileRedoMenuShowsItsOwn)
{
    CFODirectActionMacro* pMacro = NewMacro(1, 2);
    EXPECT_EQ(CString(u"Macro Command"), [&] { CString s; pMacro->GetActionName(s); return s; }());
    pMacro->SetActionName(CString());  // an empty name is refused
    pMacro->SetActionName(CString(u"Align left"));
    pMacro->SetUpdateCode(4020);
    ASSERT_TRUE(page.history.DoAction(pMacro, 1));
    EXPECT_EQ(frame.texts.back(), "Align left");
    EXPECT_EQ(page.notices.back(), (Notice{FO_ACTION_DIRECT_MACRO, "Align left"}));

    // Undo reports the inverse macro, which does not take over the name and falls back to "Macro
    // Command". The recorded macro keeps "Align left" for the redo menu.
    ASSERT_NE(page.history.UndoAction(), nullptr);
    EXPECT_EQ(frame.texts.back(), "Macro Command");
    EXPECT_EQ(page.notices.back(), (Notice{FO_ACTION_DIRECT_MACRO, "Macro Command"}));
    CString strText;
    ASSERT_NE(page.history.PeekRedo(), nullptr);
    page.history.PeekRedo()->GetActionName(strText);
    EXPECT_EQ(strText.ToUtf8(), "Align left");
}

TEST_F(Macro, UndoCopiesTheFlagsButNotTheName)
{
    auto pMacro = std::unique_ptr<CFODirectActionMacro>(NewMacro(1, 1));
    pMacro->SetActionName(CString(u"Group Shapes"));
    pMacro->SetExtentFlag(1);
    pMacro->SetDeselectFlag(0);
    pMacro->SetUpdateCode(4017);
    pMacro->SetRedrawAll(1);
    pMacro->SetKeepOrder(TRUE);
    static_cast<StepAction*>(pMacro->GetChildren().GetHead())->SetTouched(CRect(1, 2, 30, 40));
    // Execute stores the area its children touched. The copies below take that rectangle over
    // without having run.
    ASSERT_TRUE(pMacro->Execute());
    EXPECT_EQ(pMacro->GetStoredRect(), CRect(1, 2, 30, 40));

    // The undo and the redo copy follow the same rule: every flag set above is kept, the name is
    // not.
    for (bool bUndo : {true, false}) {
        std::unique_ptr<CFOBaseAction> pCopy(bUndo ? pMacro->MakeUndoAction() : pMacro->MakeRedoAction());
        auto* pDirect = DYNAMIC_DOWNCAST(CFODirectActionMacro, pCopy.get());
        ASSERT_NE(pDirect, nullptr);
        EXPECT_EQ(pDirect->GetExtentFlag(), 1);
        EXPECT_EQ(pDirect->GetDeselectFlag(), 0);
        EXPECT_EQ(pDirect->GetUpdateCode(), 4017);
        EXPECT_EQ(pDirect->GetRedrawAll(), 1);
        EXPECT_TRUE(pDirect->IsKeepOrder());
        EXPECT_EQ(pDirect->GetStoredRect(), CRect(1, 2, 30, 40));
        CString strName;
        pDirect->GetActionName(strName);
        EXPECT_EQ(strName, CString(u"Macro Command"));
    }
}

TEST_F(Macro, UpdateRectIsTheUnionOfTheChildren)
{
    auto pMacro = std::unique_ptr<CFODirectActionMacro>(NewMacro(1, 3));
    EXPECT_TRUE(pMacro->GetUpdateRect().IsRectNull());
    POSITION pos = pMacro->GetChildren().GetHeadPosition();
    static_cast<StepAction*>(pMacro->GetChildren().GetNext(pos))->SetTouched(CRect(10, 10, 20, 20));
    // Moves the position past the second child, whose empty rectangle must not pull the union to
    // the origin.
    pMacro->GetChildren().GetNext(pos);  // the second touches nothing
    static_cast<StepAction*>(pMacro->GetChildren().GetNext(pos))->SetTouched(CRect(50, 5, 60, 15));
    // The smallest left and top are 10 and 5, the largest right and bottom 60 and 20.
    EXPECT_EQ(pMacro->GetUpdateRect(), CRect(10, 5, 60, 20));
}

TEST_F(Macro, AddIgnoresNullAndRepeats)
{
    CFODirectActionMacro macro(nullptr);
    auto* pStep = new StepAction(journal, 1);
    macro.AddAction(nullptr);
    macro.AddAction(pStep);
    // Adding a step twice must not list it twice: it would run twice and be deleted twice.
    macro.AddActionEx(pStep);
    CFOActionList more;
    more.AddTail(pStep);
    more.AddTail(static_cast<CFOBaseAction*>(nullptr));
    auto* pSecond = new StepAction(journal, 2);
    more.AddTail(pSecond);
    more.AddTail(pSecond);
    // Of the four entries, the known step, the null and the second pSecond are skipped, which
    // leaves two children in all.
    macro.AddActions(more);
    EXPECT_EQ(macro.GetChildren().GetCount(), 2);
    ASSERT_TRUE(macro.Execute());
    EXPECT_EQ(journal.Log(), "1 2");
    // Deletes the children as well as emptying the list.
    macro.RemoveAllActions();
    EXPECT_EQ(journal.live, 0);
    EXPECT_FALSE(macro.HasChildren());
}

// A child that fails part-way through a macro: the children that ran are reversed and the
// macro reports the failure, so the page is as it was and nothing is recorded.
TEST_F(Macro, FailingChildRollsBackAndIsNotRecorded)
{
    journal.failing.insert(3);
    std::unique_ptr<CFODirectActionMacro> pMacro(NewMacro(1, 4));
    EXPECT_FALSE(page.history.DoAction(pMacro.get(), 1));
    // Child 3 fails, so child 4 never runs, and the inverses of 2 and 1 take back what was done.
    EXPECT_EQ(journal.Log(), "1 2 -2 -1");
    EXPECT_FALSE(page.history.CanUndo());
    EXPECT_TRUE(frame.texts.empty());
}

TEST_F(Macro, UndoFailingPartWayIsReportedAsFailure)
{
    ASSERT_TRUE(page.history.DoAction(NewMacro(1, 3), 1));
    CFOBaseAction* pMacro = page.history.PeekUndo();
    journal.failing.insert(-1);  // the last inverse to run fails
    journal.log.clear();
    frame.texts.clear();
    page.notices.clear();

    // Inverses -3 and -2 run before -1 fails, and the rollback then runs 2 and 3 again. The macro
    // stays on the undo ring, as the page is back in its recorded state.
    EXPECT_EQ(page.history.UndoAction(), nullptr);
    EXPECT_EQ(journal.Log(), "-3 -2 2 3");  // reversed back to the recorded state
    EXPECT_EQ(page.history.PeekUndo(), pMacro);
    EXPECT_FALSE(page.history.CanRedo());
    EXPECT_TRUE(frame.texts.empty());
    EXPECT_TRUE(page.notices.empty());
}

TEST_F(Macro, ChildWithoutInverseMakesNoUndo)
{
    ASSERT_TRUE(page.history.DoAction(NewMacro(1, 3), 1));
    // All inverses are made before the first one runs, so a gap at child 2 stops the undo before
    // child 3 is touched.
    journal.noInverse.insert(2);
    journal.log.clear();
    EXPECT_EQ(page.history.UndoAction(), nullptr);
    EXPECT_TRUE(journal.log.empty());  // nothing of the macro was undone
    // Inverses already made for the failed attempt are deleted again, which leaves the three
    // recorded children.
    EXPECT_EQ(journal.live, 3);
}

// The page's z-order batch around the children of a macro with the order-batch flag.
class OrderBatch : public Macro, public FOActionPageServices {
protected:
    // The fixture itself serves as the page services during a test. TearDown puts the earlier ones
    // back so that no later test calls a destroyed object.
    void SetUp() override { m_pPrevious = FOSetActionPageServices(this); }
    void TearDown() override { FOSetActionPageServices(m_pPrevious); }

    void ClearOrderList(CFODataModel* pModel) override
    {
        EXPECT_EQ(pModel, Page());
        // Goes into the same journal as the steps, so the log shows where the batch starts and
        // ends around them.
        journal.log.push_back("clear");
    }
    void RebuildFromOrderList(CFODataModel* pModel) override
    {
        EXPECT_EQ(pModel, Page());
        journal.log.push_back("rebuild");
    }
    // Stands for the page; never dereferenced.
    CFODataModel* Page() { return reinterpret_cast<CFODataModel*>(&m_token); }

    FOActionPageServices* m_pPrevious = nullptr;
    // Only its address is used, as a model pointer that can be compared.
    int m_token = 0;
};

TEST_F(OrderBatch, ChildrenRunInsideTheBatch)
{
    CFODirectActionMacro* pMacro = NewMacro(1, 2, Page());
    pMacro->SetOrderBatch(TRUE);
    ASSERT_TRUE(page.history.DoAction(pMacro, 1));
    // The inverse macro takes over the flag and the model, so undo gets a clear and a rebuild of
    // its own.
    ASSERT_NE(page.history.UndoAction(), nullptr);
    EXPECT_EQ(journal.Log(), "clear 1 2 rebuild clear -2 -1 rebuild");
}

TEST_F(OrderBatch, FailedBatchIsStillRebuilt)
{
    std::unique_ptr<CFODirectActionMacro> pMacro(NewMacro(1, 2, Page()));
    pMacro->SetOrderBatch(TRUE);
    journal.failing.insert(2);
    EXPECT_FALSE(pMacro->Execute());
    // The rollback of step 1 belongs to the batch, so the rebuild comes after it, even on failure.
    EXPECT_EQ(journal.Log(), "clear 1 -1 rebuild");
}

TEST_F(OrderBatch, NoBatchWithoutTheFlag)
{
    // A model alone starts no batch; the flag has to be set too.
    std::unique_ptr<CFODirectActionMacro> pMacro(NewMacro(1, 1, Page()));
    ASSERT_TRUE(pMacro->Execute());
    EXPECT_EQ(journal.Log(), "1");
}

// A plain page macro: the base rule for concrete macros.
class StepsMacro : public CFOActionMacro {
public:
    using CFOActionMacro::CFOActionMacro;
    void GetActionName(CString& strName) const override { strName = u"Steps"; }
    CFOBaseAction* MakeUndoAction() override
    {
        // Held by a unique_ptr so that a half-filled macro is deleted when appending fails, and
        // the caller gets null.
        auto p = std::make_unique<StepsMacro>(m_pModel);
        return p->AppendUndoActionsOf(*this, FALSE) ? p.release() : nullptr;
    }
    CFOBaseAction* MakeRedoAction() override
    {
        auto p = std::make_unique<StepsMacro>(m_pModel);
        return p->AppendRedoActionsOf(*this) ? p.release() : nullptr;
    }
};

TEST_F(Macro, PageMacroRunsAndReversesItsChildren)
{
    auto* pMacro = new StepsMacro(nullptr);
    EXPECT_EQ(pMacro->GetActionType(), FO_ACTION_MACRO);
    EXPECT_FALSE(pMacro->Execute());  // no child
    // Children can also go straight into the list, without AddAction.
    for (int i = 1; i <= 2; i++)
        pMacro->GetActionList()->AddTail(new StepAction(journal, i));
    ASSERT_TRUE(page.history.DoAction(pMacro, 1));
    ASSERT_NE(page.history.UndoAction(), nullptr);
    EXPECT_EQ(journal.Log(), "1 2 -2 -1");
}

}  // namespace
