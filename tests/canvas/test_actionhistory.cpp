/*
 * Drives the undo and redo rings of an action history with numbered fake steps that write to a
 * journal. Step 3 logs "3" when it runs and its inverse logs "-3", so the log gives the order of
 * execution, while the live and deleted records show who freed what. An undo runs a newly made
 * inverse and moves the recorded step itself to the redo ring; a redo runs that step again and
 * moves it back. The fake frame and page collect the status texts and notices that go with each
 * change.
 */
#include "action/foactionhistory.h"

#include "action_fakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class History : public ::testing::Test {
protected:
    // Records steps 1..n.
    void Record(int n)
    {
        // A failed assertion here returns from Record only; the test that called it goes on.
        for (int i = 1; i <= n; i++)
            ASSERT_TRUE(page.history.DoAction(new StepAction(journal, i), 1));
    }

    Journal journal;  // outlives the page, whose history deletes the steps
    FakeFrame frame;
    FakePage page;
};

TEST_F(History, TwentyOneRecordedDropTheFirst)
{
    Record(21);
    // The ring holds 20 steps by default, so the 21st pushes out step 1 and leaves 2 to 21.
    EXPECT_EQ(journal.deleted, std::set<int>{1});
    EXPECT_EQ(journal.live, 20);

    journal.log.clear();
    for (int i = 0; i < 20; i++)
        EXPECT_NE(page.history.UndoAction(), nullptr) << "undo " << i;
    EXPECT_EQ(journal.log.front(), "-21");
    EXPECT_EQ(journal.log.back(), "-2");
    EXPECT_EQ(journal.log.size(), 20u);

    // An undo on an empty ring has to stay silent as well as return null, so the notices are
    // counted before and after.
    const size_t nNotices = page.notices.size();
    EXPECT_EQ(page.history.UndoAction(), nullptr);
    EXPECT_FALSE(page.history.CanUndo());
    EXPECT_EQ(journal.log.size(), 20u);
    EXPECT_EQ(page.notices.size(), nNotices);
    EXPECT_EQ(journal.live, 20);  // all on the redo ring, the inverses gone
}

TEST_F(History, RecordingAfterUndoDeletesTheUndoneSteps)
{
    Record(3);
    CFOBaseAction* pThird = page.history.UndoAction();
    ASSERT_NE(pThird, nullptr);
    ASSERT_NE(page.history.UndoAction(), nullptr);
    EXPECT_TRUE(page.history.CanRedo());
    EXPECT_EQ(page.history.PeekRedo()->GetActionType(), FO_ACTION_MOVE_COMP);

    // A new step makes the undone ones unreachable, so 2 and 3 are deleted from the redo ring and
    // only 1 and 4 stay.
    ASSERT_TRUE(page.history.DoAction(new StepAction(journal, 4), 1));
    EXPECT_FALSE(page.history.CanRedo());
    EXPECT_EQ(page.history.RedoAction(), nullptr);
    EXPECT_TRUE(journal.deleted.count(2) && journal.deleted.count(3));
    EXPECT_EQ(journal.live, 2);  // steps 1 and 4
    EXPECT_EQ(journal.Log(), "1 2 3 -3 -2 4");
}

TEST_F(History, UndoThenRedoRestoresWithTheSameActionObjects)
{
    Record(2);
    CFOBaseAction* pTop = page.history.PeekUndo();
    // Undo and redo return the recorded object itself, so a pointer to it holds across both. The
    // inverse that ran was a separate object and no longer counts as live.
    EXPECT_EQ(page.history.UndoAction(), pTop);
    EXPECT_EQ(page.history.PeekRedo(), pTop);
    EXPECT_EQ(page.history.RedoAction(), pTop);
    EXPECT_EQ(page.history.PeekUndo(), pTop);
    EXPECT_FALSE(page.history.CanRedo());
    EXPECT_EQ(journal.Log(), "1 2 -2 2");
    EXPECT_EQ(journal.live, 2);
}

TEST_F(History, StepsAreBoundedByTheRing)
{
    Record(3);
    // Counts of zero or less do nothing. A count above the number of steps, such as 10 with three
    // recorded, stops at the empty ring.
    page.history.UndoSteps(0);
    page.history.UndoSteps(-2);
    EXPECT_EQ(journal.log.size(), 3u);
    page.history.UndoSteps(10);
    EXPECT_TRUE(page.history.IsUndoEmpty());
    EXPECT_EQ(journal.Log(), "1 2 3 -3 -2 -1");
    // Redo starts with the step undone last, so 1 and 2 run and step 3 still waits.
    page.history.RedoSteps(2);
    EXPECT_EQ(journal.Log(), "1 2 3 -3 -2 -1 1 2");
    EXPECT_TRUE(page.history.CanRedo());
}

TEST_F(History, RefusedActionStaysTheCallers)
{
    EXPECT_FALSE(page.history.DoAction(nullptr, 1));
    // Makes step 7 fail when it runs. A failing step leaves no entry in the log.
    journal.failing.insert(7);
    // The unique_ptr keeps ownership, which is right only because a refused action is not deleted
    // by the history.
    auto pAction = std::make_unique<StepAction>(journal, 7);
    EXPECT_FALSE(page.history.DoAction(pAction.get(), 1));
    EXPECT_FALSE(page.history.CanUndo());
    EXPECT_TRUE(page.notices.empty());
    EXPECT_TRUE(frame.texts.empty());
    EXPECT_EQ(journal.live, 1);  // not deleted by the history
}

TEST_F(History, DisabledStepIsUndoneWithTheOneBelow)
{
    Record(1);
    auto* pDisabled = new StepAction(journal, 2);
    // A disabled step still runs and is recorded, but it does not count as an undo of its own: one
    // call logs -2 and then -1, and returns step 1.
    pDisabled->Disable();
    ASSERT_TRUE(page.history.DoAction(pDisabled, 1));

    CFOBaseAction* pUndone = page.history.UndoAction();
    ASSERT_NE(pUndone, nullptr);
    EXPECT_EQ(static_cast<StepAction*>(pUndone)->GetID(), 1);
    EXPECT_EQ(journal.Log(), "1 2 -2 -1");
    EXPECT_FALSE(page.history.CanUndo());
}

TEST_F(History, DisabledOldestStepIsUndoneAlone)
{
    auto* pDisabled = new StepAction(journal, 1);
    pDisabled->Disable();
    ASSERT_TRUE(page.history.DoAction(pDisabled, 1));
    // With nothing below it, the disabled step ends the undo itself and is returned, rather than
    // null.
    EXPECT_EQ(page.history.UndoAction(), pDisabled);
    EXPECT_EQ(journal.Log(), "1 -1");
    EXPECT_EQ(page.history.PeekRedo(), pDisabled);
}

TEST_F(History, UndoLimitOfZeroKeepsOneStep)
{
    // Zero acts as a limit of one. Each new step pushes out the one before, so after three only
    // step 3 can be undone.
    page.history.SetUndoLimit(0);
    Record(3);
    EXPECT_EQ(journal.live, 1);
    EXPECT_NE(page.history.UndoAction(), nullptr);
    EXPECT_EQ(page.history.UndoAction(), nullptr);
    EXPECT_EQ(journal.Log(), "1 2 3 -3");
}

TEST_F(History, LoweringTheLimitDeletesTheOldestSteps)
{
    Record(5);
    // The lower limit takes effect at once: of five steps, 1 to 3 are deleted, and 4 and 5 remain.
    page.history.SetUndoLimit(2);
    EXPECT_EQ(journal.deleted, (std::set<int>{1, 2, 3}));
    page.history.UndoSteps(5);
    EXPECT_EQ(journal.Log(), "1 2 3 4 5 -5 -4");
}

TEST_F(History, SmallerRedoRingDropsTheFarthestRedoSteps)
{
    page.history.SetRedoLimit(2);
    Record(4);
    // Steps 4 and 3 are undone first and pushed out when 2 and 1 arrive. What remains can be
    // redone without a gap, as 1 and then 2.
    page.history.UndoSteps(4);
    EXPECT_EQ(journal.live, 2);  // the redo ring keeps the last two undone: 2 and 1
    page.history.RedoSteps(4);
    EXPECT_EQ(journal.Log(), "1 2 3 4 -4 -3 -2 -1 1 2");
}

// An undo that cannot be made, or fails, is no undo: the step stays where it was and nothing
// is reported as done.
TEST_F(History, FailedUndoLeavesTheStepInPlace)
{
    // An undo can fail at two points: the step makes no inverse, or the inverse is made but fails
    // when it runs.
    struct Case {
        const char* what;
        bool bNoInverse;
    };
    for (const Case& c : {Case{"inverse fails", false}, Case{"no inverse", true}}) {
        SCOPED_TRACE(c.what);
        // Declared outside the inner block so that the live count can still be read after the page
        // and its history are gone.
        Journal j;
        {
            FakePage p;
            ASSERT_TRUE(p.history.DoAction(new StepAction(j, 1), 1));
            CFOBaseAction* pStep = p.history.PeekUndo();
            if (c.bNoInverse)
                j.noInverse.insert(1);
            else
                j.failing.insert(-1);
            // Recording step 1 has already reported, so both lists are emptied to make the checks
            // below speak of the undo alone.
            frame.texts.clear();
            p.notices.clear();

            EXPECT_EQ(p.history.UndoAction(), nullptr);
            EXPECT_EQ(p.history.PeekUndo(), pStep);
            EXPECT_FALSE(p.history.CanRedo());
            EXPECT_TRUE(frame.texts.empty());
            EXPECT_TRUE(p.notices.empty());
            EXPECT_EQ(j.live, 1);

            // Once the page allows it, the same step undoes.
            j.failing.clear();
            j.noInverse.clear();
            EXPECT_EQ(p.history.UndoAction(), pStep);
        }
        EXPECT_EQ(j.live, 0);
    }
}

TEST_F(History, FailedRedoLeavesTheStepOnTheRedoRing)
{
    Record(1);
    CFOBaseAction* pStep = page.history.UndoAction();
    // Set after the step has run once and been undone, so that only the redo fails.
    journal.failing.insert(1);
    EXPECT_EQ(page.history.RedoAction(), nullptr);
    EXPECT_EQ(page.history.PeekRedo(), pStep);
    EXPECT_FALSE(page.history.CanUndo());
    EXPECT_EQ(journal.Log(), "1 -1");
}

TEST_F(History, StandaloneHistoryReportsNothing)
{
    ActionHistory history;
    ASSERT_TRUE(history.DoAction(new StepAction(journal, 1), 1));
    EXPECT_NE(history.UndoAction(), nullptr);
    EXPECT_TRUE(frame.texts.empty());
    // The caller owns the new history.
    std::unique_ptr<ActionHistory> pFresh(history.NewEmptyHistory());
    EXPECT_FALSE(pFresh->CanUndo());
    EXPECT_TRUE(pFresh->IsAvailable());
    // Step 1 is on the redo ring by now, so clearing has to empty that ring too.
    history.ClearActionHistory();
    EXPECT_EQ(journal.live, 0);
}

// A typical edit: adding a shape. Its inverse is "Remove Shape".
class Reporting : public History {
protected:
    // The first type and name belong to the step, the second pair to its inverse.
    StepAction* NewAddShape(int nID)
    {
        return new StepAction(journal, nID, FO_ACTION_ADD_COMP, u"Add Shape", FO_ACTION_REMOVE_COMP, u"Remove Shape");
    }
};

TEST_F(Reporting, StatusTextNotificationsAndStepNames)
{
    auto name = [](const CFOBaseAction* pAction) {
        CString s;
        if (pAction)
            pAction->GetActionName(s);
        return s.ToUtf8();
    };
    EXPECT_EQ(page.history.PeekUndo(), nullptr);

    ASSERT_TRUE(page.history.DoAction(NewAddShape(1), 1));
    EXPECT_EQ(frame.texts, std::vector<std::string>{"Add Shape"});
    EXPECT_EQ(page.notices, (std::vector<Notice>{{FO_ACTION_ADD_COMP, "Add Shape"}}));
    EXPECT_EQ(name(page.history.PeekUndo()), "Add Shape");
    EXPECT_EQ(page.history.PeekRedo(), nullptr);

    // The history reports the action that ran, which is the inverse, so the text is "Remove
    // Shape". The redo ring holds the recorded step, whose name is still "Add Shape".
    ASSERT_NE(page.history.UndoAction(), nullptr);
    EXPECT_EQ(frame.texts.back(), "Remove Shape");
    EXPECT_EQ(page.notices.back(), (Notice{FO_ACTION_REMOVE_COMP, "Remove Shape"}));
    EXPECT_EQ(name(page.history.PeekRedo()), "Add Shape");

    ASSERT_NE(page.history.RedoAction(), nullptr);
    EXPECT_EQ(frame.texts.back(), "Add Shape");
    EXPECT_EQ(page.notices.back(), (Notice{FO_ACTION_ADD_COMP, "Add Shape"}));
    EXPECT_EQ(page.notices.size(), 3u);
}

TEST_F(Reporting, WithoutMainWindowNothingIsShownOrNotified)
{
    // Returns the frame that was installed, which is put back before the checks.
    FOMainFrameStatus* pFrame = FOSetMainFrameStatus(nullptr);
    ASSERT_TRUE(page.history.DoAction(NewAddShape(1), 1));
    ASSERT_NE(page.history.UndoAction(), nullptr);
    FOSetMainFrameStatus(pFrame);
    EXPECT_TRUE(frame.texts.empty());
    EXPECT_TRUE(page.notices.empty());
    EXPECT_GT(page.nChanges, 0);  // the history-changed hook runs regardless
}

}  // namespace
