// The canvas macro, the geometric recorders, the arrangement primitives and grouping on a real
// page: what each records in the page's history and what the shapes look like afterwards.
#include "action_fakes.h"
#include "canvas_select_support.h"

#include "action/foactionmacro.h"
#include "action/foactionres.h"
#include "links/folinkshape.h"
#include "page/foformprops.h"
#include "ports/fosubgraphshape.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"

#include <functional>

namespace {

// Drives the canvas core on a page of tagged shapes and compares what comes back, how the page
// looks, and what the history holds. The fixture adds helpers for building shape lists and for
// draining the history, plus a journal and a fake frame that collect which steps ran and which
// status texts were shown. Two tests are table-driven: they reset the shared core, page and
// history before a case, run its lambda, check the result, then undo everything and compare the
// entry names. The grouping tests instead work through one growing scenario, in which later steps
// depend on the page left by earlier ones.
class CanvasRecorder : public SelectPage {
protected:
    // The history's actions refer to the journal, which goes first.
    ~CanvasRecorder() override { History().ClearActionHistory(); }

    // The names of the undo entries, newest first; every entry is undone on the way.
    std::vector<std::string> UndoAll()
    {
        std::vector<std::string> names;
        // Undone actions are named after the undo, so the returned pointer must still be valid
        // then. The break on null keeps the loop from spinning should CanUndo stay true while
        // nothing is handed back.
        while (History().CanUndo()) {
            CFOBaseAction* pAction = History().UndoAction();
            if (!pAction)
                break;
            names.push_back(NameOf(pAction).ToUtf8());
        }
        return names;
    }
    // The caller owns the list but not the shapes, which are still used after the list is gone.
    // Where a case passes ListOf({...}).get() directly, the list lives just until that call
    // returns, so the callee cannot hold on to it.
    static std::unique_ptr<CFOCompList> ListOf(std::initializer_list<CFODrawShape*> shapes)
    {
        auto pList = std::make_unique<CFOCompList>();
        for (CFODrawShape* p : shapes)
            pList->AddTail(p);
        return pList;
    }

    // Members of this class are destroyed before the base class part, so the history has to be
    // emptied in the destructor body, while the journal still exists. Scripts receive it by
    // reference.
    Journal journal;
    FakeFrame frame;
};

// Each script drives the macro and answers what it saw on the way.
struct MacroCase {
    const char* name;
    std::function<std::string(CFOViewCore&, Journal&)> script;
    std::string trace;                 // what the script answered
    std::string log;                   // what ran
    std::vector<std::string> texts;    // status texts
    std::vector<std::string> entries;  // undo entries, newest first
};

// Flattens the macro's fields to update code/extent/deselect/order batch, so a script can put them
// in its trace, for example 4020/1/0/1. Null, meaning no open macro, becomes "none".
std::string MacroFields(const CFODirectActionMacro* p)
{
    return p ? std::to_string(p->GetUpdateCode()) + "/" + std::to_string(p->GetExtentFlag()) + "/" +
                   std::to_string(p->GetDeselectFlag()) + "/" + std::to_string(p->IsOrderBatch())
             : "none";
}

// Runs the scripts against the fixture's core and journal. A script closes the macros it opens,
// because the next case starts on the same core.
TEST_F(CanvasRecorder, MacroNestsRunsOnceAndRecordsOneEntry)
{
    const int kMove = IDS_FOACTION_MOVE_SHAPES, kUnknown = 1;
    const std::vector<MacroCase> cases = {
        {"nested openings keep the outer's fields; only the outer close runs",
         [&](CFOViewCore& c, Journal& j) {
             // The macro takes its arguments by pointer, so the values need named variables. The
             // outer call passes 4020, 1, 0, 1 and the inner one 4001, 0, 1, 0: they differ in
             // every field, so an inner opening that overwrote the outer would show in the trace.
             const int kind = 4020, one = 1, zero = 0, kind2 = 4001;
             c.BeginMacroAction(&kMove, &kind, &one, &zero, &one);
             c.AddAction(new StepAction(j, 1));
             const CString strInner(u"Inner");
             c.BeginMacroActionText(&strInner, &kind2, &zero, &one, &zero);
             c.AppendAction(new StepAction(j, 2));
             // Closes the inner level: it answers 0 and the journal is still empty, which gives
             // the "0 []" at the start of the trace.
             std::string s = std::to_string(c.EndMacroAction());
             s += " [" + j.Log() + "] " + MacroFields(c.GetOpenMacro());
             // The second close matches the outer opening, runs steps 1 and 2 and answers
             // non-zero. The third finds no open macro and answers 0.
             s += " " + std::to_string(c.EndMacroAction() != 0);
             return s + " " + std::to_string(c.EndMacroAction());
         },
         "0 [] 4020/1/0/1 1 0", "1 2", {"Move Shapes"}, {"Move Shapes"}},
        {"an empty macro leaves nothing",
         [&](CFOViewCore& c, Journal&) {
             const int kind = 4000, zero = 0;
             c.BeginMacroAction(&kMove, &kind, &zero, &zero, &zero);
             // A null action is accepted but does not count as content, so the close still treats
             // the macro as empty, answers 0 and leaves no macro open.
             c.AddAction(nullptr);
             const int nEnd = c.EndMacroAction();
             return std::to_string(nEnd) + " " + MacroFields(c.GetOpenMacro());
         },
         "0 none", "", {}, {}},
        {"the same action added twice runs once",
         [&](CFOViewCore& c, Journal& j) {
             const int kind = 4005, zero = 0;
             c.BeginMacroAction(&kMove, &kind, &zero, &zero, &zero);
             auto* p = new StepAction(j, 7);
             c.AddAction(p);
             // The same pointer arrives by both routes, AddAction and AppendAction. The log "7 8"
             // shows it was kept once, with the list's step following it in the same macro.
             c.AppendAction(p);
             CFOActionList list;
             list.AddTail(new StepAction(j, 8));
             c.AddActionList(&list);
             return std::to_string(c.EndMacroAction() != 0);
         },
         "1", "7 8", {"Move Shapes"}, {"Move Shapes"}},
        {"without a macro each action is its own entry",
         [&](CFOViewCore& c, Journal& j) {
             CFOActionList list;
             list.AddTail(new StepAction(j, 1, FO_ACTION_MOVE_COMP, u"First"));
             list.AddTail(new StepAction(j, 2, FO_ACTION_MOVE_COMP, u"Second"));
             c.AddActionList(&list);
             c.AddAction(new StepAction(j, 3, FO_ACTION_MOVE_COMP, u"Third"));
             // A count of 0 shows that AddActionList took the actions out of the caller's list.
             // Status texts follow the order of running, while the undo entries come back in
             // reverse.
             return std::to_string(list.GetCount());
         },
         "0", "1 2 3", {"First", "Second", "Third"}, {"Third", "Second", "First"}},
        {"an id without text and an empty text keep the default name",
         [&](CFOViewCore& c, Journal& j) {
             const int kind = 4000, zero = 0;
             c.BeginMacroAction(&kUnknown, &kind, &zero, &zero, &zero);
             c.AddAction(new StepAction(j, 1));
             c.EndMacroAction();
             // Second half of the case: here the text itself is empty, where above it was the id
             // that had no text. Both macros end up as "Macro Command".
             const CString strEmpty;
             c.BeginMacroActionText(&strEmpty, &kind, &zero, &zero, &zero);
             c.AddAction(new StepAction(j, 2));
             c.EndMacroAction();
             return std::string();
         },
         "", "1 2", {"Macro Command", "Macro Command"}, {"Macro Command", "Macro Command"}},
        {"a failing child drops the whole macro",
         [&](CFOViewCore& c, Journal& j) {
             // Step 2 is told to fail. Step 1 has run by then and is taken back, hence the log "1
             // -1"; the close answers 0, and there is neither a status text nor an undo entry.
             j.failing.insert(2);
             const int kind = 4000, zero = 0;
             c.BeginMacroAction(&kMove, &kind, &zero, &zero, &zero);
             c.AddAction(new StepAction(j, 1));
             c.AddAction(new StepAction(j, 2));
             return std::to_string(c.EndMacroAction());
         },
         "0", "1 -1", {}, {}},
    };
    for (const MacroCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The history is cleared while its actions' journal still has the old contents. Assigning
        // a fresh Journal then resets the log and the failing set in place, so references to the
        // member stay valid.
        History().ClearActionHistory();
        journal = Journal();
        frame.texts.clear();
        core.rects.clear();
        // The script has to run first, since the checks below read what it left behind. The log is
        // compared before UndoAll, because undoing runs the steps' undo side.
        EXPECT_EQ(tc.script(core, journal), tc.trace);
        EXPECT_EQ(journal.Log(), tc.log);
        EXPECT_EQ(frame.texts, tc.texts);
        // Cases without a status text recorded nothing, so they must not have touched core.rects
        // either. For the other cases the rectangles are not checked.
        if (tc.texts.empty()) {
            EXPECT_TRUE(core.rects.empty());
        }
        EXPECT_EQ(UndoAll(), tc.entries);
    }
}

// Each recorder or primitive on the shapes a (0, 0, 100, 50), b (200, 100, 300, 200) and
// c (150, 300, 200, 400), with a and b selected and a primary.
struct RecordCase {
    const char* name;
    // Gets the core and the shapes a, b and c in that order, and returns whatever the recorder
    // answered. It may change selection, marks or flags first.
    std::function<CFOBaseAction*(CFOViewCore&, std::vector<TaggedShape*>&)> record;
    std::string entry;          // the one undo entry; empty when nothing is to be recorded
    std::vector<Bounds> after;  // a, b and c afterwards
    // False for an action that is recorded although the call returns null, as when aligning goes
    // through the canvas macro.
    bool answers = true;        // a recorded action is answered
};

// The expected bounds can be worked out by hand from the three start rectangles. Every case is
// also undone, and must then give those rectangles back.
TEST_F(CanvasRecorder, RecordersAndPrimitivesRecordOneActionOrNothing)
{
    const Bounds a0(0, 0, 100, 50), b0(200, 100, 300, 200), c0(150, 300, 200, 400);
    const std::vector<Bounds> unchanged = {a0, b0, c0};
    const std::vector<RecordCase> cases = {
        {"a scale of 1, 1", [&](CFOViewCore& c, auto& s) { return c.RecordScale(ListOf({s[0]}).get(), 1.0, 1.0, 0); },
         "", unchanged},
        {"a scale of 1, 0.5 about the top left",
         [&](CFOViewCore& c, auto& s) { return c.RecordScale(ListOf({s[0]}).get(), 1.0, 0.5, 0); }, "Resize Shape",
         {Bounds(0, 0, 100, 25), b0, c0}},
        {"a rotation of 0", [&](CFOViewCore& c, auto& s) { return c.RecordRotate(ListOf({s[0]}).get(), 0); }, "",
         unchanged},
        {"a quarter turn about the centre of the selection",
         [&](CFOViewCore& c, auto& s) { return c.RecordNewRotate(ListOf({s[0]}).get(), 900); }, "Rotate Shape",
         {Bounds(200, -50, 250, 50), b0, c0}},
        {"a quarter turn about the rotation centre of the tracked shape",
         [&](CFOViewCore& c, auto& s) {
             // With a tracked shape the pivot is b's centre (250, 150) instead of the selection's
             // centre (150, 100). The centre of a, (50, 25), lies (-200, -125) from it; a quarter
             // turn makes that (125, -200), so the new centre is (375, -50) and the sides swap to
             // 50 by 100.
             c.m_pTrackShape = s[1];
             CFOBaseAction* p = c.RecordNewRotate(ListOf({s[0]}).get(), 900);
             // Cleared again because the shapes are replaced for the next case, and a leftover
             // tracked shape would move its pivot.
             c.m_pTrackShape = nullptr;
             return p;
         },
         "Rotate Shape", {Bounds(350, -100, 400, 0), b0, c0}},
        {"the tracked shape stretched to twice its width",
         [&](CFOViewCore& c, auto& s) {
             // RecordScaleExtend gets no list and works on the tracked shape. The width goes from
             // 100 to 200 while the left edge stays at 0.
             c.m_pTrackShape = s[0];
             CFOBaseAction* p = c.RecordScaleExtend(2.0, 1.0, 0);
             c.m_pTrackShape = nullptr;
             return p;
         },
         "Resize Shape", {Bounds(0, 0, 200, 50), b0, c0}},
        {"a mirror axis of one point",
         [&](CFOViewCore& c, auto& s) {
             // Two equal points define no line, so there is nothing to mirror about and no action
             // comes back.
             const POINT pt{5, 5};
             return c.RecordMirror(ListOf({s[0]}).get(), &pt, &pt);
         },
         "", unchanged},
        {"a mirror about the vertical line x = 200",
         [&](CFOViewCore& c, auto& s) {
             // Mirroring at x = 200 maps x to 400 - x, so the edges 0 and 100 become 400 and 300.
             // The y values stay.
             const POINT a{200, 0}, b{200, 10};
             return c.RecordMirror(ListOf({s[0]}).get(), &a, &b);
         },
         "Free Mirror Shape", {Bounds(300, 0, 400, 50), b0, c0}},
        {"a new scale of 1, 0.5 about the top left of the selection",
         [&](CFOViewCore& c, auto& s) {
             // The pivot is the top left of the joint bounds, (150, 100). Halving distances from y
             // = 100 turns b's 100..200 into 100..150 and c's 300..400 into 200..250, so c moves
             // as well as shrinks.
             c.SelectShapeList(ListOf({s[1], s[2]}).get(), TRUE);
             return c.RecordNewScale(ListOf({s[1], s[2]}).get(), 1.0, 0.5, 0);
         },
         "Resize Shape", {a0, Bounds(200, 100, 300, 150), Bounds(150, 200, 200, 250)}},
        {"aligning one movable shape",
         [&](CFOViewCore& c, auto& s) {
             // Protecting b against moving leaves a as the one movable shape, which is too few to
             // align.
             s[1]->SetPropBool(P_ID_MOVEPROTECT, TRUE);
             return c.AlignLeft();
         },
         "", unchanged},
        {"aligning left to a primary shape that is not there",
         [&](CFOViewCore& c, auto& s) {
             // Takes the mark off a, so no selected shape is primary while m_bAllowMainObject is
             // still TRUE.
             s[0]->SetCurrentMark(FALSE);
             return c.AlignLeft();
         },
         "", unchanged},
        {"aligning left to the primary shape", [&](CFOViewCore& c, auto&) { return c.AlignLeft(); }, "Align left",
         {a0, Bounds(0, 100, 100, 200), c0}},
        {"aligning right to the selection's bounds after \"Allow main object\", through the canvas macro",
         [&](CFOViewCore& c, auto&) {
             // The command switches alignment from the primary shape to the selection's bounds (0,
             // 0, 300, 200). Their right edge is 300, so a moves to 200..300 and b, already ending
             // there, stays.
             c.OnViewCommand(41265);
             return c.AlignRight();
         },
         "Align right", {Bounds(200, 0, 300, 50), b0, c0}, false},
        {"spacing two shapes", [&](CFOViewCore& c, auto&) { return c.SpaceAcross(); }, "", unchanged},
        {"spacing three shapes across",
         [&](CFOViewCore& c, auto& s) {
             // Ordered by position the shapes are a, c, b. The span is 300 and the widths add up
             // to 250, so the remaining 50 gives two gaps of 25: c starts at 125 and the outer
             // shapes stay put.
             c.SelectShapeList(ListOf({s[0], s[1], s[2]}).get(), TRUE);
             return c.SpaceAcross();
         },
         "Spacing Across", {a0, b0, Bounds(125, 300, 175, 400)}},
        {"spacing three shapes of which one is a link",
         [&](CFOViewCore& c, auto& s) {
             auto* pLink = new CFOLinkShape;
             pLink->Create(CRect(0, 500, 50, 550));
             page.AddShape(pLink);
             // Three shapes are selected, but the link does not count for spacing. That leaves
             // two, and two have no shape in between to move.
             c.SelectShapeList(ListOf({s[0], s[1], pLink}).get(), TRUE);
             return c.SpaceAcross();
         },
         "", unchanged},
        {"middle without a primary shape, also against the bounds",
         [&](CFOViewCore& c, auto& s) {
             s[0]->SetCurrentMark(FALSE);
             c.m_bAllowMainObject = FALSE;
             return c.AlignMiddle();
         },
         "", unchanged},
        {"the primary shape's height", [&](CFOViewCore& c, auto&) { return c.MakeSameHeight(); },
         "Make Shapes Same Height", {a0, Bounds(200, 100, 300, 150), c0}},
        {"aligning right to the primary shape", [&](CFOViewCore& c, auto&) { return c.AlignRight(); },
         "Align right", {a0, Bounds(0, 100, 100, 200), c0}},
        {"aligning top to the primary shape", [&](CFOViewCore& c, auto&) { return c.AlignTop(); }, "Align top",
         {a0, Bounds(200, 0, 300, 100), c0}},
        {"aligning bottom to the primary shape", [&](CFOViewCore& c, auto&) { return c.AlignBottom(); },
         "Align bottom", {a0, Bounds(200, -50, 300, 50), c0}},
        {"centring on the primary shape", [&](CFOViewCore& c, auto&) { return c.AlignCenter(); }, "Align center",
         {a0, Bounds(0, 100, 100, 200), c0}},
        {"the primary shape's middle", [&](CFOViewCore& c, auto&) { return c.AlignMiddle(); }, "Align middle",
         {a0, Bounds(200, -25, 300, 75), c0}},
        {"the primary shape's size", [&](CFOViewCore& c, auto&) { return c.MakeSameSize(); },
         "Make Shapes Same Size", {a0, Bounds(200, 100, 300, 150), c0}},
        {"spacing three shapes down",
         [&](CFOViewCore& c, auto& s) {
             // From 0 to 400 the heights take 250, leaving two gaps of 75. The middle shape b
             // therefore starts at 50 + 75 = 125.
             c.SelectShapeList(ListOf({s[0], s[1], s[2]}).get(), TRUE);
             return c.SpaceDown();
         },
         "Spacing Down", {a0, Bounds(200, 125, 300, 225), c0}},
        {"nothing in run mode",
         [&](CFOViewCore& c, auto&) {
             c.GetCurrentModel()->GetFormProperties()->m_bDesignMode = FALSE;
             CFOBaseAction* p = c.AlignLeft();
             // Design mode goes back on here, since the form properties are shared with the cases
             // that follow.
             c.GetCurrentModel()->GetFormProperties()->m_bDesignMode = TRUE;
             return p;
         },
         "", unchanged},
        {"no same size, spacing or centring in run mode",
         [&](CFOViewCore& c, auto& s) {
             // Three selected shapes and a marked primary meet the other conditions for sizing and
             // spacing, so a null answer can be put down to run mode.
             c.SelectShapeList(ListOf({s[0], s[1], s[2]}).get(), TRUE);
             s[0]->SetCurrentMark(TRUE);
             c.GetCurrentModel()->GetFormProperties()->m_bDesignMode = FALSE;
             const RECT rc{0, 0, 1000, 1000};
             CFOBaseAction* p = c.MakeSameSize();
             // Each further call is made just when the previous one gave nothing. The first action
             // that did get recorded would be returned and fail the case.
             if (!p)
                 p = c.SpaceAcross();
             if (!p)
                 p = c.CenterHorizontallyIn(&rc);
             if (!p)
                 p = c.CenterVerticallyIn(&rc);
             c.GetCurrentModel()->GetFormProperties()->m_bDesignMode = TRUE;
             return p;
         },
         "", unchanged},
        {"centring spans from the first to the last right edge",
         [&](CFOViewCore& c, auto& s) {
             // The group spans 0..300, so centring in 1000 shifts all three by (1000 - 300) / 2 =
             // 350. The distances between them are kept.
             c.SelectShapeList(ListOf({s[0], s[1], s[2]}).get(), TRUE);
             const RECT rc{0, 0, 1000, 1000};
             return c.CenterHorizontallyIn(&rc);
         },
         "Move Shapes", {Bounds(350, 0, 450, 50), Bounds(550, 100, 650, 200), Bounds(500, 300, 550, 400)}},
        {"centring spans the whole group, a wide shape ending last",
         [&](CFOViewCore& c, auto& s) {
             // Here c starts last but the wide shape ends last, at 300. The shift is 350 and c
             // lands at 500; measuring up to c's right edge of 200 would give 400 and put it at
             // 550.
             c.SelectShapeList(ListOf({Add("wide", CRect(0, 500, 300, 550)), s[2]}).get(), TRUE);
             const RECT rc{0, 0, 1000, 1000};
             return c.CenterHorizontallyIn(&rc);
         },
         "Move Shapes", {a0, b0, Bounds(500, 300, 550, 400)}},
        {"centring down spans the whole group, a tall shape ending last",
         [&](CFOViewCore& c, auto& s) {
             // The same trap vertically: the tall shape ends at 500, below c's 400. The shift is
             // (1000 - 500) / 2 = 250, taking c from 300 to 550.
             c.SelectShapeList(ListOf({Add("tall", CRect(600, 0, 650, 500)), s[2]}).get(), TRUE);
             const RECT rc{0, 0, 1000, 1000};
             return c.CenterVerticallyIn(&rc);
         },
         "Move Shapes", {a0, b0, Bounds(150, 550, 200, 650)}},
        {"a form-size handle of 5",
         [&](CFOViewCore& c, auto&) { return c.RecordFormSize(10, 10, 5); }, "", unchanged},
        {"the page's corner dragged on a scrolled canvas, from the device point",
         [&](CFOViewCore& c, auto&) {
             c.SetScrollPosition(50, 30);
             // Converting device point (0, 0) yields the scroll offset in page coordinates, which
             // the expected corner below has to include.
             POINT origin{0, 0};
             c.DPtoLPPoint(&origin);
             CFOBaseAction* p = c.RecordFormSize(600, 700, 0);
             const Bounds form(c.GetCurrentModel()->GetOutlineShape()->GetBoundRect());
             EXPECT_EQ(CPoint(form.right, form.bottom), CPoint(600 + origin.x, 700 + origin.y));
             // Guards the check above: with an origin of (0, 0) it would also pass if the scroll
             // position were ignored.
             EXPECT_NE(CPoint(origin), CPoint(0, 0));
             c.SetScrollPosition(0, 0);
             return p;
         },
         "Change Form Size", unchanged},
        {"the page's right edge dragged left of 40",
         [&](CFOViewCore& c, auto&) {
             // Asks for a right edge at 10, which is held at 40. The action is recorded all the
             // same.
             CFOBaseAction* p = c.RecordFormSize(10, 700, 7);
             EXPECT_EQ(Bounds(c.GetCurrentModel()->GetOutlineShape()->GetBoundRect()).right, 40);
             return p;
         },
         "Change Form Size", unchanged},
    };
    for (const RecordCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Counts down so that removing a shape does not shift the indexes still to be visited.
        for (int i = page.GetShapeCount() - 1; i >= 0; --i)
            page.RemoveShape(page.GetShapeAt(i));
        History().ClearActionHistory();
        // Some cases switch this flag off and leave it so; it is set again before each case.
        core.m_bAllowMainObject = TRUE;
        std::vector<TaggedShape*> s = {Add("a", CRect(0, 0, 100, 50)), Add("b", CRect(200, 100, 300, 200)),
                                       Add("c", CRect(150, 300, 200, 400))};
        core.SelectShapeList(ListOf({s[0], s[1]}).get(), TRUE);
        // Marks are set explicitly after selecting, so a is the primary whatever the selection
        // itself marked.
        s[0]->SetCurrentMark(TRUE);
        s[1]->SetCurrentMark(FALSE);
        CFOBaseAction* pAction = tc.record(core, s);
        EXPECT_EQ(pAction != nullptr, !tc.entry.empty() && tc.answers);
        // Read before UndoAll; the same three bounds are read again afterwards and must equal the
        // start rectangles, also in cases that recorded nothing.
        EXPECT_EQ((std::vector<Bounds>{BoundsOf(s[0]), BoundsOf(s[1]), BoundsOf(s[2])}), tc.after);
        const std::vector<std::string> entries = UndoAll();
        EXPECT_EQ(entries, tc.entry.empty() ? std::vector<std::string>{} : std::vector<std::string>{tc.entry});
        EXPECT_EQ((std::vector<Bounds>{BoundsOf(s[0]), BoundsOf(s[1]), BoundsOf(s[2])}), unchanged);
        // Drops the selection before the next round removes these shapes from the page.
        core.ClearSelection(FALSE, FALSE, FALSE);
    }
}

TEST_F(CanvasRecorder, GroupingIsOneStepNamedByTypeAndFirstFreeNumber)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    TaggedShape* b = Add("b", CRect(20, 0, 30, 10));
    TaggedShape* c = Add("c", CRect(40, 0, 50, 10));
    TaggedShape* d = Add("d", CRect(60, 0, 70, 10));
    // Delete protection keeps c out of the group: it stays on the page, and the group's bounds end
    // at 30 instead of 50.
    c->SetPropBool(P_ID_DELETEPROTECT, TRUE);
    auto abc = ListOf({a, b, c});
    // The answer is 0 although a group is made, so the outcome is read from the page. PageOrder
    // shows the untagged group as "?", placed after the shapes that remain.
    EXPECT_EQ(core.GroupShapes(abc.get()), 0);
    EXPECT_EQ(PageOrder(page), "c d ?");
    auto* pGroup = dynamic_cast<CFOCompositeShape*>(page.GetShapeAt(2));
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->GetShapeType(), 89);
    EXPECT_EQ(ListOrder(*pGroup->GetChildren()), "a b");
    EXPECT_EQ(a->GetParentShape(), pGroup);
    EXPECT_EQ(pGroup->GetCaptionText().ToUtf8(), "Group1");
    EXPECT_EQ(BoundsOf(pGroup), Bounds(0, 0, 30, 10));
    EXPECT_EQ(frame.texts, std::vector<std::string>{"Group Shapes"});

    // Inside a composite the new group takes the children's place there; its number is the next.
    auto single = ListOf({d});
    // A single shape can be grouped too. It leaves the page and its group goes to the end, so
    // index 2 is again the newest shape.
    core.GroupShapes(single.get());
    auto* pOuter = dynamic_cast<CFOCompositeShape*>(page.GetShapeAt(2));
    ASSERT_NE(pOuter, nullptr);
    EXPECT_EQ(pOuter->GetCaptionText().ToUtf8(), "Group2");
    auto inner = ListOf({a, b});
    core.GroupShapes(inner.get());
    ASSERT_EQ(pGroup->GetChildCount(), 1);
    auto* pInner = dynamic_cast<CFOCompositeShape*>(pGroup->GetChildAt(0));
    ASSERT_NE(pInner, nullptr);
    EXPECT_EQ(ListOrder(*pInner->GetChildren()), "a b");
    // Numbers 1 and 2 are in use by the two groups on the page, so the nested one becomes 3:
    // numbering does not restart inside a composite.
    EXPECT_EQ(pInner->GetCaptionText().ToUtf8(), "Group3");

    EXPECT_EQ(UndoAll(), (std::vector<std::string>{"Group Shapes", "Group Shapes", "Group Shapes"}));
    // Undo restores the original positions too: a and b return to the front, not to the end where
    // the group was.
    EXPECT_EQ(PageOrder(page), "a b c d");
    EXPECT_EQ(a->GetParentShape(), nullptr);
    // Redo puts the first group back with its children's parent.
    ASSERT_NE(History().RedoAction(), nullptr);
    // One redo replays just the oldest of the three steps, so d is still on the page by itself.
    EXPECT_EQ(PageOrder(page), "c d ?");
    EXPECT_EQ(a->GetParentShape(), page.GetShapeAt(2));
}

// Groups shapes with different parents, then checks that undo returns each to its own parent and
// position.
TEST_F(CanvasRecorder, GroupingTakesAChildOutOfItsCompositeOntoThePage)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    TaggedShape* b = Add("b", CRect(20, 0, 30, 10));
    auto ab = ListOf({a, b});
    core.GroupShapes(ab.get());
    auto* pGroup = dynamic_cast<CFOCompositeShape*>(page.GetShapeAt(0));
    ASSERT_NE(pGroup, nullptr);
    TaggedShape* c = Add("c", CRect(40, 0, 50, 10));
    // Forgets the preparing group step, so that UndoAll below stops before it and the first group
    // survives.
    History().ClearActionHistory();

    // One shape of the page and one of a group: the new group goes on the page with both.
    auto ca = ListOf({c, a});
    core.GroupShapes(ca.get());
    ASSERT_EQ(PageOrder(page), "? ?");
    auto* pNew = dynamic_cast<CFOCompositeShape*>(page.GetShapeAt(1));
    ASSERT_NE(pNew, nullptr);
    // Children follow the order of the list passed in, c before a, not their position on the page.
    // The old group keeps its remaining child b and is not dissolved.
    EXPECT_EQ(ListOrder(*pNew->GetChildren()), "c a");
    EXPECT_EQ(ListOrder(*pGroup->GetChildren()), "b");
    EXPECT_EQ(a->GetParentShape(), pNew);
    EXPECT_EQ(BoundsOf(pNew), Bounds(0, 0, 50, 10));

    EXPECT_EQ(UndoAll(), std::vector<std::string>{"Group Shapes"});
    EXPECT_EQ(PageOrder(page), "? c");
    // The child a returns in front of b, where it was, rather than being appended.
    EXPECT_EQ(ListOrder(*pGroup->GetChildren()), "a b");
    EXPECT_EQ(a->GetParentShape(), pGroup);
}

// Compares the two kinds of ungrouping on the same shapes. The undo in the middle matters, because
// the nested part needs the first group back.
TEST_F(CanvasRecorder, UngroupTakesGroupsAndSubGraphsApart)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    TaggedShape* b = Add("b", CRect(20, 0, 30, 10));
    auto ab = ListOf({a, b});
    core.GroupShapes(ab.get());
    CFODrawShape* pGroup = page.GetShapeAt(0);
    History().ClearActionHistory();

    // A plain group is refused by the sub-graph variant and stays as it is.
    EXPECT_FALSE(core.UngroupSubGraph(pGroup));
    auto groups = ListOf({pGroup, a});
    CFOCompList none;
    // An empty list answers null, unlike a filled list in which nothing qualifies, which still
    // gives an action.
    EXPECT_EQ(core.UngroupGroups(&none), nullptr);
    // Sub-graphs only: the multi action runs (and records) with nothing in it.
    EXPECT_NE(core.UngroupSubGraphs(groups.get()), nullptr);
    EXPECT_EQ(PageOrder(page), "?");
    // The list also holds a, which is no composite; it is passed over, and the group is still
    // taken apart.
    EXPECT_NE(core.UngroupGroups(groups.get()), nullptr);
    EXPECT_EQ(PageOrder(page), "a b");
    EXPECT_EQ(a->GetParentShape(), nullptr);
    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(PageOrder(page), "?");
    EXPECT_EQ(core.UngroupShape(a), nullptr);  // not a composite

    // A group inside a group gives its children to the outer one.
    auto inner = ListOf({a, b});
    // After the undo a and b are in the first group again, so this group is created inside it and
    // becomes its single child.
    core.GroupShapes(inner.get());
    auto* pOuter = dynamic_cast<CFOCompositeShape*>(page.GetShapeAt(0));
    ASSERT_NE(pOuter, nullptr);
    ASSERT_EQ(pOuter->GetChildCount(), 1);
    EXPECT_NE(core.UngroupShape(pOuter->GetChildAt(0)), nullptr);
    EXPECT_EQ(ListOrder(*pOuter->GetChildren()), "a b");
    EXPECT_EQ(a->GetParentShape(), pOuter);
    EXPECT_EQ(PageOrder(page), "?");

    // A sub-graph: no group for the groups' ungroup, which records its empty step all the same.
    auto* pSubGraph = new CFOPSubGraphShape;
    pSubGraph->Create(CRect(100, 100, 200, 200), CString());
    pSubGraph->AddChild(new TaggedShape("x", CRect(110, 110, 120, 120), &live));
    page.AddShape(pSubGraph);
    // With the history empty, the CanUndo check below can be true just because of the ungroup call
    // that follows.
    History().ClearActionHistory();
    auto subGraphs = ListOf({pSubGraph});
    EXPECT_NE(core.UngroupGroups(subGraphs.get()), nullptr);
    EXPECT_EQ(PageOrder(page), "? ?");
    EXPECT_TRUE(History().CanUndo());
    // The sub-graph variant does take it apart: the child x replaces the sub-graph on the page,
    // next to the outer group.
    EXPECT_TRUE(core.UngroupSubGraph(pSubGraph));
    EXPECT_EQ(PageOrder(page), "? x");
}

}  // namespace
