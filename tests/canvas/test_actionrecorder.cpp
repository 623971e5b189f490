/*
 * Feeds steps to a recorder that sits in front of a history. While a macro is open, steps are only
 * collected; the outermost end runs them and records them as one step. With no macro open, each
 * action runs and is recorded at once. The recorder takes ownership of what it is given and
 * deletes what the history refuses.
 */
#include "action/foactionrecorder.h"

#include "action/foactionres.h"
#include "action_fakes.h"

#include <gtest/gtest.h>

namespace {

class Recorder : public ::testing::Test {
protected:
    // Connects the recorder to a history alone, with no page.
    void SetUp() override { recorder.SetPage(nullptr, &page.history); }

    Journal journal;
    FakeFrame frame;
    FakePage page;
    FOActionRecorder recorder;  // destroyed first
};

TEST_F(Recorder, NestedMacrosAreOneStep)
{
    recorder.BeginMacroAction(IDS_FOACTION_MOVE_SHAPES, 4020, 1, 0, FALSE);
    recorder.RecordAction(new StepAction(journal, 1));
    recorder.BeginMacroAction(CString(u"Inner"), 4001, 0, 1, FALSE);  // nests, keeps the outer's fields
    EXPECT_EQ(recorder.GetMacroDepth(), 2);
    recorder.RecordActionEx(new StepAction(journal, 2));
    // Only lowers the depth from 2 to 1, and 0 says that nothing was recorded. The outermost end
    // below returns nonzero.
    EXPECT_EQ(recorder.EndMacroAction(), 0);
    EXPECT_TRUE(journal.log.empty());  // nothing runs before the outermost end
    EXPECT_FALSE(page.history.CanUndo());

    CFODirectActionMacro* pMacro = recorder.GetOpenMacro();
    ASSERT_NE(pMacro, nullptr);
    EXPECT_EQ(pMacro->GetUpdateCode(), 4020);
    EXPECT_EQ(pMacro->GetExtentFlag(), 1);
    EXPECT_EQ(pMacro->GetDeselectFlag(), 0);
    EXPECT_NE(recorder.EndMacroAction(), 0);
    EXPECT_EQ(recorder.GetOpenMacro(), nullptr);
    EXPECT_EQ(recorder.EndMacroAction(), 0);  // an extra close does nothing

    EXPECT_EQ(journal.Log(), "1 2");
    EXPECT_EQ(frame.texts, std::vector<std::string>{"Move Shapes"});
    ASSERT_NE(page.history.UndoAction(), nullptr);
    EXPECT_EQ(journal.Log(), "1 2 -2 -1");
    EXPECT_FALSE(page.history.CanUndo());
}

TEST_F(Recorder, EmptyMacroIsDroppedUnrecorded)
{
    recorder.BeginMacroAction(IDS_FOACTION_MOVE_SHAPES, 0, 0, 1, FALSE);
    // A null action is ignored, so the macro is still empty when it ends.
    recorder.RecordAction(nullptr);
    EXPECT_EQ(recorder.EndMacroAction(), 0);
    EXPECT_EQ(recorder.GetOpenMacro(), nullptr);
    EXPECT_FALSE(page.history.CanUndo());
    EXPECT_TRUE(frame.texts.empty());
}

TEST_F(Recorder, RefusedMacroIsDeleted)
{
    journal.failing.insert(2);
    recorder.BeginMacroAction(CString(), 0, 0, 1, FALSE);
    recorder.RecordAction(new StepAction(journal, 1));
    recorder.RecordAction(new StepAction(journal, 2));
    // Step 1 runs and is reversed when step 2 fails. The recorder then deletes the refused macro
    // with both steps.
    EXPECT_EQ(recorder.EndMacroAction(), 0);
    EXPECT_FALSE(page.history.CanUndo());
    EXPECT_EQ(journal.live, 0);
}

TEST_F(Recorder, WithoutMacroEachActionIsItsOwnStep)
{
    EXPECT_TRUE(recorder.RecordAction(new StepAction(journal, 1)));
    journal.failing.insert(2);
    EXPECT_FALSE(recorder.RecordAction(new StepAction(journal, 2)));  // refused and deleted
    CFOActionList list;
    list.AddTail(new StepAction(journal, 3));
    list.AddTail(new StepAction(journal, 4));
    // Takes the steps out of the list, so the caller has nothing left to delete.
    EXPECT_TRUE(recorder.RecordActions(list));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(journal.live, 3);
    // Steps 3 and 4 are separate, so two undos take back 4 and 3 and leave 1 in place.
    page.history.UndoSteps(2);
    EXPECT_EQ(journal.Log(), "1 3 4 -4 -3");
}

TEST_F(Recorder, ListJoinsTheOpenMacro)
{
    recorder.BeginMacroAction(IDS_FOACTION_ADD_SHAPES, 0, 0, 1, FALSE);
    CFOActionList list;
    list.AddTail(new StepAction(journal, 1));
    list.AddTail(new StepAction(journal, 2));
    // Succeeds once the steps have joined the macro, although none has run yet.
    EXPECT_TRUE(recorder.RecordActions(list));
    EXPECT_TRUE(journal.log.empty());
    EXPECT_NE(recorder.EndMacroAction(), 0);
    EXPECT_EQ(journal.Log(), "1 2");
    EXPECT_EQ(page.notices, (std::vector<Notice>{{FO_ACTION_DIRECT_MACRO, "Add Shapes"}}));
}

TEST_F(Recorder, OpenMacroIsFreedWithTheRecorder)
{
    {
        // Goes out of scope with its macro open. The collected step is freed and never runs.
        FOActionRecorder local;
        local.SetPage(nullptr, &page.history);
        local.BeginMacroAction(CString(u"Left open"), 0, 0, 1, FALSE);
        local.RecordAction(new StepAction(journal, 1));
    }
    EXPECT_EQ(journal.live, 0);
    EXPECT_FALSE(page.history.CanUndo());
}

}  // namespace
