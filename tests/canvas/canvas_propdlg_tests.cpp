// The shape property dialogs, the text and bullet commands, Undo and Redo with their menu
// texts, Erase All and the page dialogs, on a real page. The dialogs are scripted: a runner per
// dialog kind sees the values the canvas hands in and answers as the user would.
#include "canvas_select_support.h"

#include "action/foactionhistory.h"
#include "action/foactionres.h"
#include "action/fopropmacro.h"
#include "cmdtarget.h"
#include "controls.h"
#include "core/fopropdialogrunner.h"
#include "dialog.h"
#include "dialogs/foimagepropdlg.h"
#include "dialogs/foprotectiondlg.h"
#include "dialogs/foshapedlgrunners.h"
#include "inplace/foinplaceedit.h"
#include "lines/foextlineshape.h"
#include "links/foextlinkshape.h"
#include "page/fofactory.h"
#include "lines/fofontworkshape.h"
#include "geometry/fopsimplepolygon.h"
#include "property/fostdprops.h"
#include "page/foformprops.h"
#include "picture/foimageshape.h"
#include "ports/fogroupshape.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "uiscript.h"
#include "wnd.h"

#include "../support/scoped_restore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Stands in for a menu item: it holds the command id and keeps what an update handler sets. Tests
// read m_bEnabled and m_strText after the handler returns. One object may be updated several
// times; it shows the last answer.
class PdtCmdUI : public CCmdUI {
public:
    explicit PdtCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    void SetText(LPCTSTR lpszText) override { m_strText = lpszText; }
};

// What a scripted dialog saw and how it answers.
struct PdtScript {
    // One dialog run as the canvas prepared it. Both value sets are held as copies, so the edits
    // the answer makes afterwards to run.values do not show here.
    struct Seen {
        int nKind;
        FOPropDialogValues values, initial;
    };
    // Runs pile up in the order they happen, across the whole test. A test that loops clears this
    // before each round, or its size checks would count the earlier rounds too.
    std::vector<Seen> seen;
    // The answer to the next run: edits the values and answers the end code.
    std::function<int(FOPropDialogRun&)> answer;
};
// The runners are plain functions with no captured state, so they reach the current test's script
// through this pointer. It is set in the fixture's constructor and null again after its
// destructor, and a runner called outside that span would dereference null.
PdtScript* g_pPdtScript = nullptr;

// A run does not tell the runner which kind was asked for here, so the kind is built into the
// function: one instantiation per kind writes its own K into the script.
template <int K>
int PdtRunner(FOPropDialogRun& run)
{
    PdtScript& s = *g_pPdtScript;
    // Recorded before the answer runs, since the answer may change run.values. A cancelled run is
    // recorded as well, which lets a test count dialogs that opened without any effect.
    s.seen.push_back({K, run.values, run.initial});
    // With no answer scripted the dialog behaves as if the user had cancelled, so a test that only
    // looks at the shown values needs no answer at all.
    if (!s.answer)
        return IDCANCEL;
    // The end code goes both into the run and back to the caller, so the two agree whichever of
    // them is read.
    run.nResult = s.answer(run);
    return run.nResult;
}

// The order matters: m_old is filled by walking this array, and the destructor pairs both by
// index. A kind added here also needs its own case in PdtRunnerOf, or its runs would be recorded
// as FO_PROPDLG_COMPLIST.
constexpr int kPdtKinds[] = {FO_PROPDLG_LINE,       FO_PROPDLG_TEXT,       FO_PROPDLG_FILL,     FO_PROPDLG_SHADOW,
                             FO_PROPDLG_BULLETS,    FO_PROPDLG_PROTECTION, FO_PROPDLG_POSITION, FO_PROPDLG_PAGENUMBER,
                             FO_PROPDLG_EXTLINE,    FO_PROPDLG_WORDART,    FO_PROPDLG_COMPLIST};

// Turns a run-time kind into the matching instantiation. A template argument must be a
// compile-time constant, so each kind is spelled out, with FO_PROPDLG_COMPLIST taking the default
// branch.
FOPropDialogRunner PdtRunnerOf(int nKind)
{
    switch (nKind) {
    case FO_PROPDLG_LINE: return &PdtRunner<FO_PROPDLG_LINE>;
    case FO_PROPDLG_TEXT: return &PdtRunner<FO_PROPDLG_TEXT>;
    case FO_PROPDLG_FILL: return &PdtRunner<FO_PROPDLG_FILL>;
    case FO_PROPDLG_SHADOW: return &PdtRunner<FO_PROPDLG_SHADOW>;
    case FO_PROPDLG_BULLETS: return &PdtRunner<FO_PROPDLG_BULLETS>;
    case FO_PROPDLG_PROTECTION: return &PdtRunner<FO_PROPDLG_PROTECTION>;
    case FO_PROPDLG_POSITION: return &PdtRunner<FO_PROPDLG_POSITION>;
    case FO_PROPDLG_PAGENUMBER: return &PdtRunner<FO_PROPDLG_PAGENUMBER>;
    case FO_PROPDLG_EXTLINE: return &PdtRunner<FO_PROPDLG_EXTLINE>;
    case FO_PROPDLG_WORDART: return &PdtRunner<FO_PROPDLG_WORDART>;
    default: return &PdtRunner<FO_PROPDLG_COMPLIST>;
    }
}

// OK with the changed flag after the edits.
std::function<int(FOPropDialogRun&)> PdtOk(std::function<void(FOPropDialogValues&)> edit)
{
    // The edit is captured by copy because the returned function is stored in the script and
    // called later, when the parameter of PdtOk is gone.
    return [edit](FOPropDialogRun& run) {
        edit(run.values);
        // For the property dialogs OK alone is not enough: without this flag the canvas writes
        // nothing, as CancelAndAnUnchangedOkRecordNothing checks. The position and page number
        // dialogs take their values on IDOK without it.
        run.bChanged = TRUE;
        return IDOK;
    };
}

// Puts a scripted runner in place of each listed dialog for the length of one test. GoogleTest
// builds a new fixture per test, so the script starts empty each time.
class PropDialogs : public SelectPage {
protected:
    PropDialogs()
    {
        g_pPdtScript = &script;
        // Keeps the runner that was installed for each kind, in the order of kPdtKinds, so that
        // the destructor can put it back.
        for (int nKind : kPdtKinds)
            m_old.push_back(FOSetPropDialogRunner(nKind, PdtRunnerOf(nKind)));
    }
    // Puts the earlier runners back before the script member is destroyed, so no installed runner
    // is left that leads to a dead script. This also undoes what a test installs itself for these
    // kinds, such as FOInstallShapePropertyDialogs.
    ~PropDialogs() override
    {
        for (size_t i = 0; i < m_old.size(); ++i)
            FOSetPropDialogRunner(kPdtKinds[i], m_old[i]);
        g_pPdtScript = nullptr;
    }
    // Replaces the selection instead of adding to it. The order of the list counts: the dialogs
    // take their shown values from the first shape, so Select({a, b}) shows those of a.
    void Select(std::initializer_list<CFODrawShape*> shapes)
    {
        core.ClearSelection(FALSE, FALSE, FALSE);
        for (CFODrawShape* p : shapes)
            core.AddToSelection(p);
    }
    // The number of steps on the page's undo ring. Tests that run several rounds compare it with a
    // count taken before the command, as earlier rounds may have left steps behind.
    int Steps() { return History().GetUndoRing().GetCount(); }
    // The variable starts at a number that no test expects, so a getter that leaves it untouched
    // makes a comparison fail instead of passing as 0.
    static int Int(CFODrawShape* p, int nId, int nAbsent = -12345)
    {
        int n = nAbsent;
        p->GetPropInt(n, nId);
        return n;
    }
    // Starts from FALSE, so a property the getter leaves untouched reads as off.
    static BOOL Bool(CFODrawShape* p, int nId)
    {
        BOOL b = FALSE;
        p->GetPropBool(b, nId);
        return b;
    }
    // Starts from a value that is none of the colours set in these tests, so an untouched result
    // cannot pass for one of them.
    static COLORREF Color(CFODrawShape* p, int nId)
    {
        COLORREF cr = 0xDEAD;
        p->GetPropColor(cr, nId);
        return cr;
    }

    PdtScript script;

private:
    std::vector<FOPropDialogRunner> m_old;
};

// ---------------------------------------------------------------------------------------
// Line

TEST_F(PropDialogs, LinePenRuleOfNullPenWidthAndStyle)
{
    struct Case {
        const char* name;
        BOOL bNullPen;       // the shape's null pen before
        int nStyle;          // the shape's style before
        int nNewWidth, nNewStyle;
        int nShownWidth;     // what the dialog shows
        BOOL bNullPenAfter;
        int nWidthAfter, nStyleAfter;
    };
    // A null pen is shown as width 0 although the stored width is 1. After OK with style 0 the
    // width decides the null pen: width 2 clears it, width 0 sets it. With style 1 the null pen
    // stays on even though width 2 is stored.
    const Case cases[] = {
        {"null pen, width 2 solid", TRUE, 0, 2, 0, 0, FALSE, 2, 0},
        {"null pen, width 2 dashed", TRUE, 0, 2, 1, 0, TRUE, 2, 1},
        {"dashed back to solid width 0", FALSE, 2, 0, 0, 1, TRUE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round adds a fresh shape and leaves the former ones on the page, so no case starts
        // from values an earlier case wrote.
        TaggedShape* a = Add("a", CRect(10, 10, 60, 60));
        a->SetPropBool(P_ID_NULL_PEN, c.bNullPen);
        a->SetPropInt(P_ID_LINE_WIDTH, 1);
        a->SetPropInt(P_ID_PEN_STYLE, c.nStyle);
        Select({a});
        // Taken afresh in each round, because the history carries over from one case to the next.
        const int nSteps = Steps();
        script.seen.clear();
        script.answer = PdtOk([&](FOPropDialogValues& v) {
            v.SetInt(P_ID_LINE_WIDTH, c.nNewWidth);
            v.SetInt(P_ID_PEN_STYLE, c.nNewStyle);
        });
        core.OnLineProperties();
        ASSERT_EQ(script.seen.size(), 1u);
        EXPECT_EQ(script.seen[0].values.GetInt(P_ID_LINE_WIDTH), c.nShownWidth);
        EXPECT_EQ(script.seen[0].initial.GetInt(P_ID_LINE_WIDTH), c.nShownWidth);
        EXPECT_EQ(Bool(a, P_ID_NULL_PEN), c.bNullPenAfter);
        EXPECT_EQ(Int(a, P_ID_LINE_WIDTH), c.nWidthAfter);
        EXPECT_EQ(Int(a, P_ID_PEN_STYLE), c.nStyleAfter);
        // One step, and its undo gives every value back.
        EXPECT_EQ(Steps(), nSteps + 1);
        History().UndoAction();
        // The undo returns to the shape's own values, not to what the dialog showed: in the first
        // case the width goes back to the stored 1, though the dialog displayed 0.
        EXPECT_EQ(Bool(a, P_ID_NULL_PEN), c.bNullPen);
        EXPECT_EQ(Int(a, P_ID_LINE_WIDTH), 1);
        EXPECT_EQ(Int(a, P_ID_PEN_STYLE), c.nStyle);
    }
}

TEST_F(PropDialogs, ArrowsOnlyWhenEveryShapeTakesThemAndOneUndoCoversTheSelection)
{
    TaggedShape* a = Add("a", CRect(10, 10, 60, 60));
    TaggedShape* b = Add("b", CRect(100, 10, 160, 60));
    // Only the first shape gets this colour, so finding it among the initial values proves which
    // shape the dialog was filled from.
    a->SetPropColor(P_ID_LINE_COLOR, RGB(1, 2, 3));
    Select({a, b});
    script.answer = PdtOk([](FOPropDialogValues& v) { v.SetColor(P_ID_LINE_COLOR, RGB(200, 0, 0)); });
    core.OnLineProperties();
    ASSERT_EQ(script.seen.size(), 1u);
    // Rectangles take no arrows; the first shape is the sample.
    EXPECT_FALSE(script.seen[0].values.GetBool(FO_PROPDLG_KEY_ARROWS_ALLOWED, TRUE));
    EXPECT_EQ(script.seen[0].initial.GetColor(P_ID_LINE_COLOR), RGB(1, 2, 3));
    EXPECT_EQ(Color(a, P_ID_LINE_COLOR), RGB(200, 0, 0));
    EXPECT_EQ(Color(b, P_ID_LINE_COLOR), RGB(200, 0, 0));
    // Two shapes changed by one OK make one step, so the single undo below has to reach both of
    // them.
    EXPECT_EQ(Steps(), 1);
    History().UndoAction();
    EXPECT_EQ(Color(a, P_ID_LINE_COLOR), RGB(1, 2, 3));
    // The test gave b no colour of its own, so it can only check that the new colour is gone.
    EXPECT_NE(Color(b, P_ID_LINE_COLOR), RGB(200, 0, 0));
}

TEST_F(PropDialogs, TheSampleOfASelectedCompositeIsItsFirstChild)
{
    auto* pGroup = new CFOCompositeShape;
    auto* pFirst = new TaggedShape("c1", CRect(10, 10, 30, 30));
    // This colour is set on the first child alone, not on the composite, the second child or b, so
    // the dialog can have it from nowhere else.
    pFirst->SetPropColor(P_ID_BK_COLOR, RGB(9, 9, 9));
    pGroup->AddChild(pFirst);
    pGroup->AddChild(new TaggedShape("c2", CRect(40, 10, 60, 30)));
    page.AddShape(pGroup);
    TaggedShape* b = Add("b", CRect(100, 10, 160, 60));
    Select({pGroup, b});
    // No answer is scripted, so the runner cancels; the values are still recorded, and the step
    // count stays 0.
    core.OnFillProperties();  // cancelled
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].nKind, FO_PROPDLG_FILL);
    EXPECT_EQ(script.seen[0].values.GetColor(P_ID_BK_COLOR), RGB(9, 9, 9));
    EXPECT_EQ(Steps(), 0);
}

// ---------------------------------------------------------------------------------------
// Shadow, text, protection, position

TEST_F(PropDialogs, ShadowOffShowsNoBrushAndTheBrushTurnsTheShadowOnAndOff)
{
    TaggedShape* a = Add("a", CRect(10, 10, 60, 60));
    // The brush type is stored while the shadow itself is off. The dialog must then show 0 and not
    // the stored 5, since brush 0 stands for no shadow in it.
    a->SetPropInt(P_ID_SHADOW_BRUSHTYPE, 5);
    Select({a});
    script.answer = PdtOk([](FOPropDialogValues& v) { v.SetInt(P_ID_SHADOW_BRUSHTYPE, 3); });
    core.OnShadowProperties();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].values.GetInt(P_ID_SHADOW_BRUSHTYPE), 0);
    EXPECT_EQ(script.seen[0].initial.GetInt(P_ID_SHADOW_BRUSHTYPE), 0);
    EXPECT_EQ(Int(a, P_ID_SHADOW_BRUSHTYPE), 3);
    EXPECT_TRUE(Bool(a, P_ID_SHADOW));

    // Choosing brush 0 is the way to switch the shadow off. The dialog now shows 3 first, because
    // the first OK turned the shadow on with that brush.
    script.answer = PdtOk([](FOPropDialogValues& v) { v.SetInt(P_ID_SHADOW_BRUSHTYPE, 0); });
    core.OnShadowProperties();
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[1].values.GetInt(P_ID_SHADOW_BRUSHTYPE), 3);
    EXPECT_FALSE(Bool(a, P_ID_SHADOW));
    // Each OK is one step, although the first one changes both the brush type and the shadow flag.
    EXPECT_EQ(Steps(), 2);
}

TEST_F(PropDialogs, TextWritesTheAlwaysValuesToEveryShapeAndRecordsOnlyDifferences)
{
    TaggedShape* a = Add("a", CRect(10, 10, 60, 60));
    TaggedShape* b = Add("b", CRect(100, 10, 160, 60));
    // Sample and second shape differ in weight and in point size. That separates the two rules: b
    // takes over the weight 700 without the user touching it, while its size 20 stays.
    a->SetPropInt(P_ID_FONT_WEIGHT, 700);
    a->SetPropFloat(P_ID_FONT_POINTSIZE, 12.0f);
    b->SetPropInt(P_ID_FONT_WEIGHT, 400);
    b->SetPropFloat(P_ID_FONT_POINTSIZE, 20.0f);
    b->SetPropColor(P_ID_FONT_COLOR, RGB(5, 5, 5));
    Select({a, b});
    script.answer = PdtOk([](FOPropDialogValues& v) { v.SetColor(P_ID_FONT_COLOR, RGB(0, 0, 255)); });
    core.OnTextProperties();
    ASSERT_EQ(script.seen.size(), 1u);
    // The weight is written always (the sample's 700 reaches b); the unchanged point size is not.
    EXPECT_EQ(Int(b, P_ID_FONT_WEIGHT), 700);
    float f = 0;
    b->GetPropFloat(f, P_ID_FONT_POINTSIZE);
    EXPECT_EQ(f, 20.0f);
    EXPECT_EQ(Color(a, P_ID_FONT_COLOR), RGB(0, 0, 255));
    EXPECT_EQ(Color(b, P_ID_FONT_COLOR), RGB(0, 0, 255));
    // The action holds the differing values only: a's colour, b's colour and b's weight.
    auto* pAction = dynamic_cast<CFOMultiShapePropAction*>(History().PeekUndo());
    ASSERT_NE(pAction, nullptr);
    // Weight 700 written to a, which has 700 already, is no difference and adds no child. That
    // leaves two colours and one weight, so 3 children.
    EXPECT_EQ(pAction->GetChildren().GetCount(), 3);
    History().UndoAction();
    EXPECT_EQ(Int(b, P_ID_FONT_WEIGHT), 400);
    EXPECT_EQ(Color(b, P_ID_FONT_COLOR), RGB(5, 5, 5));
}

// A size set while the canvas is zoomed gives the font height of that size at full scale: the
// zoom changes how the page is shown, not its text.
TEST_F(PropDialogs, TextSizeSetAtAZoomKeepsTheFullScaleHeight)
{
    TaggedShape* a = Add("a", CRect(10, 10, 60, 60));
    TaggedShape* b = Add("b", CRect(100, 10, 160, 60));
    // The reference height for 12 points is taken before the zoom is first changed, so both zoom
    // levels are measured against the same number.
    const int nFullScale = a->GetFontPointSize(12.0, nullptr, TRUE);
    for (int nZoom : {200, 50}) {
        // One shape and two shapes are tried separately, so that the height is checked for a
        // single shape and for a shared selection.
        for (bool bBoth : {false, true}) {
            SCOPED_TRACE(std::to_string(nZoom) + (bBoth ? " two shapes" : " one shape"));
            core.SetZoomPercent(nZoom, nZoom);
            // Put back to 10 in each round so that 12 is a real change every time. An unchanged
            // point size is not written, and the height check would then look at the result of the
            // previous round.
            a->SetPropFloat(P_ID_FONT_POINTSIZE, 10.0f);
            b->SetPropFloat(P_ID_FONT_POINTSIZE, 10.0f);
            if (bBoth)
                Select({a, b});
            else
                Select({a});
            script.answer = PdtOk([](FOPropDialogValues& v) { v.SetFloat(P_ID_FONT_POINTSIZE, 12.0f); });
            core.OnTextProperties();
            EXPECT_EQ(Int(a, P_ID_FONT_HEIGHT), nFullScale);
            if (bBoth)
                EXPECT_EQ(Int(b, P_ID_FONT_HEIGHT), nFullScale);
        }
    }
    core.SetZoomPercent(100, 100);
}

TEST_F(PropDialogs, TextShowsAnIntegerSizeBehindAZeroFloatAndAHiddenShapeLeavesTheSelection)
{
    // A size stored by an older writer: the float 0 with the integer beside it.
    class OldSizeShape : public TaggedShape {
    public:
        using TaggedShape::TaggedShape;
        // Answers the point size with float 0 and the integer 12 side by side and passes other ids
        // on to the base class. The dialog is expected to fall back on the integer and show 12.0.
        BOOL GetPropValue(FOPPropertyValue& value, int nPropId) override
        {
            if (nPropId != P_ID_FONT_POINTSIZE)
                return TaggedShape::GetPropValue(value, nPropId);
            value.SetFloat(0.0f);
            value.m_nValue = 12;
            return TRUE;
        }
    };
    auto* a = new OldSizeShape("a", CRect(10, 10, 60, 60));
    page.AddShape(a);
    a->SetPropBool(P_ID_VISIBLE, TRUE);
    Select({a});
    script.answer = PdtOk([](FOPropDialogValues&) {});
    core.OnTextProperties();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].values.GetFloat(P_ID_FONT_POINTSIZE), 12.0f);
    // The count is taken while the shape is visible, so the drop to 0 further down can be put down
    // to hiding it.
    EXPECT_EQ(core.GetSelectionCount(), 1);

    // A shape hidden meanwhile (as a text edit may do) is taken out of the selection.
    a->SetPropBool(P_ID_VISIBLE, FALSE);
    // Without an answer a dialog run would cancel, yet the selection still becomes empty. Dropping
    // the hidden shape therefore does not depend on an OK.
    script.answer = nullptr;
    core.OnTextProperties();
    EXPECT_EQ(core.GetSelectionCount(), 0);
}

TEST_F(PropDialogs, ProtectionNotAllowTextEditingWritesLabelEditingInverted)
{
    // Replaces the scripted protection runner with the program's dialog, so the check box itself
    // is tested. The fixture's destructor puts the saved runner back.
    FOInstallShapePropertyDialogs();
    std::vector<CString> unexpected;
    // Texts handed to this callback are gathered, and the test ends by requiring that there were
    // none.
    CUiScript ui([&](const CString& s) { unexpected.push_back(s); });
    TaggedShape* a = Add("a", CRect(10, 10, 60, 60));
    a->SetPropBool(P_ID_LABEL_EDITING, TRUE);
    Select({a});
    // The handler has to be registered before the command, because OnProtectionProperties opens
    // the dialog and returns only when it has been answered.
    ui.RunDialog([](CDialog& d) {
        auto* pCheck = static_cast<CButton*>(d.GetDlgItem(CFOProtectionDlg::kCheckIDs[CFOProtectionDlg::kTextEditing]));
        ASSERT_NE(pCheck, nullptr);
        // The box asks the opposite of the property: label editing TRUE shows as unchecked. One
        // click checks it, and OK then writes FALSE.
        EXPECT_EQ(pCheck->GetCheck(), 0);
        pCheck->Click();
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    core.OnProtectionProperties();
    EXPECT_FALSE(Bool(a, P_ID_LABEL_EDITING));
    EXPECT_EQ(Steps(), 1);
    History().UndoAction();
    EXPECT_TRUE(Bool(a, P_ID_LABEL_EDITING));
    EXPECT_TRUE(unexpected.empty());
}

// "From Tab Order" takes a shape out of the page's tab order and back in, renumbering it.
TEST_F(PropDialogs, ProtectionFromTabOrderRenumbersThePage)
{
    FOInstallShapePropertyDialogs();
    std::vector<CString> unexpected;
    CUiScript ui([&](const CString& s) { unexpected.push_back(s); });
    // Makes a shape that takes part in the tab order. The protect flag is cleared before AddShape,
    // so that the shape is already a member of the order when the page receives it.
    auto inOrder = [&](const std::string& tag, int x) {
        auto* p = new TaggedShape(tag, CRect(x, 10, x + 40, 50));
        p->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
        page.AddShape(p);
        return p;
    };
    TaggedShape* a = inOrder("a", 10);
    TaggedShape* b = inOrder("b", 60);
    TaggedShape* c = inOrder("c", 110);
    // Takes the state the box should have after the click. The box must show the other state
    // first, which also checks that the dialog reads the shape's current flag.
    auto toggle = [&](CFODrawShape* p, int nChecked) {
        Select({p});
        ui.RunDialog([nChecked](CDialog& d) {
            auto* pCheck = static_cast<CButton*>(d.GetDlgItem(CFOProtectionDlg::kCheckIDs[CFOProtectionDlg::kTabOrder]));
            ASSERT_NE(pCheck, nullptr);
            EXPECT_NE(pCheck->GetCheck(), nChecked);
            pCheck->Click();
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        core.OnProtectionProperties();
    };
    toggle(c, 1);
    EXPECT_TRUE(Bool(c, P_ID_TABORDERPROTECT));
    // Added while c is out of the order, d gets number 3, right after a with 1 and b with 2: a
    // shape outside the order uses up no number.
    TaggedShape* d = inOrder("d", 160);
    EXPECT_EQ(d->GetTabOrder(), 3);
    // When c comes back it goes to the end and not to its old place. The others keep 1, 2 and 3,
    // and c gets 4, which gives 1, 2, 4, 3 in the order a, b, c, d.
    toggle(c, 0);
    EXPECT_FALSE(Bool(c, P_ID_TABORDERPROTECT));
    EXPECT_EQ((std::vector<int>{a->GetTabOrder(), b->GetTabOrder(), c->GetTabOrder(), d->GetTabOrder()}),
              (std::vector<int>{1, 2, 4, 3}));
    EXPECT_TRUE(unexpected.empty());
}

// Undo of "From Tab Order" gives every shape back the number it had, and redo renumbers again.
TEST_F(PropDialogs, UndoOfFromTabOrderRestoresThePageNumbers)
{
    FOInstallShapePropertyDialogs();
    std::vector<CString> unexpected;
    CUiScript ui([&](const CString& s) { unexpected.push_back(s); });
    std::vector<TaggedShape*> shapes;
    for (int i = 0; i < 4; ++i) {
        auto* p = new TaggedShape(std::string(1, static_cast<char>('a' + i)), CRect(10 + 50 * i, 10, 50 + 50 * i, 50));
        p->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
        page.AddShape(p);
        shapes.push_back(p);
    }
    // Reads the current numbers of the four shapes in creation order. The result is a snapshot, so
    // states before and after a step can be compared as whole lists.
    const auto numbers = [&] {
        std::vector<int> v;
        for (CFODrawShape* p : shapes)
            v.push_back(p->GetTabOrder());
        return v;
    };
    const std::vector<int> before = numbers();
    // The rest of the test relies on all four shapes being numbered, so it stops here if they are
    // not.
    ASSERT_EQ(before, (std::vector<int>{1, 2, 3, 4}));
    struct Toggle {
        int nShape;
        BOOL bProtectBefore;
    };
    // Out of the order, then (after an undo and redo) back into it.
    for (const Toggle& t : {Toggle{1, FALSE}, Toggle{1, TRUE}}) {
        SCOPED_TRACE(t.bProtectBefore);
        // The second round begins where the redo of the first ended, so the reference is read
        // again instead of using the numbers from the start.
        const std::vector<int> start = numbers();
        Select({shapes[t.nShape]});
        ui.RunDialog([](CDialog& d) {
            auto* pCheck = static_cast<CButton*>(d.GetDlgItem(CFOProtectionDlg::kCheckIDs[CFOProtectionDlg::kTabOrder]));
            ASSERT_NE(pCheck, nullptr);
            pCheck->Click();
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        core.OnProtectionProperties();
        EXPECT_NE(Bool(shapes[t.nShape], P_ID_TABORDERPROTECT), t.bProtectBefore != FALSE);
        const std::vector<int> after = numbers();
        // The toggle has to move at least one number; otherwise the undo check below would hold
        // without anything being restored.
        EXPECT_NE(after, start);
        History().UndoAction();
        EXPECT_EQ(Bool(shapes[t.nShape], P_ID_TABORDERPROTECT), t.bProtectBefore != FALSE);
        EXPECT_EQ(numbers(), start);
        // The redo is also the setup for the next round: it leaves the shape out of the order,
        // which is the TRUE that the second entry expects.
        History().RedoAction();
        EXPECT_EQ(numbers(), after);
    }
    EXPECT_TRUE(unexpected.empty());
}

TEST_F(PropDialogs, PositionPlacesTheShapeThenTurnsItByTenthsOfTheAngle)
{
    for (int nAngle : {0, 45}) {
        SCOPED_TRACE(nAngle);
        TaggedShape* a = Add("a", CRect(10, 10, 410, 210));
        script.seen.clear();
        // Enters a rectangle of 800 by 400 for a shape of 400 by 200, with the angle of the round.
        // The shape is handed to EditShapePosition directly and needs no selection.
        script.answer = [&](FOPropDialogRun& run) {
            FOPlacementValuesFromRect(&page, CRect(100, 200, 900, 600), run.values);
            run.values.SetInt(FO_POSKEY_ANGLE, nAngle);
            return IDOK;  // the changed flag is not asked
        };
        const int nSteps = Steps();
        EXPECT_TRUE(core.EditShapePosition(a));
        ASSERT_EQ(script.seen.size(), 1u);
        // The shape's rectangle in the page's unit, and the dial at 0.
        double dWidth = 400.0;
        page.ConvertFromUnit(dWidth, 0);
        EXPECT_DOUBLE_EQ(script.seen[0].values.GetDouble(FO_POSKEY_WIDTH), dWidth);
        // The fallback of -1 keeps a missing angle from passing as the expected 0.
        EXPECT_EQ(script.seen[0].values.GetInt(FO_POSKEY_ANGLE, -1), 0);
        if (nAngle == 0) {
            EXPECT_EQ(BoundsOf(a), Bounds(100, 200, 900, 600));
            EXPECT_EQ(Steps(), nSteps + 1);
        } else {
            EXPECT_NEAR(a->GetRotateAngleExact(), 450.0, 2.0);  // tenths of a degree
            // The entered rectangle runs from 100 to 900, so its centre is at 500 and left plus
            // right is 1000. The sum stays the same when the turn widens the bounds evenly on both
            // sides.
            EXPECT_EQ(BoundsOf(a).left + BoundsOf(a).right, 1000);  // turned about its centre
            // Placing and turning are recorded separately, so an angle of 45 costs two steps where
            // angle 0 costs one.
            EXPECT_EQ(Steps(), nSteps + 2);
        }
    }
}

// The selection's position dialog turns the shapes by the angle entered, in tenths of a degree.
TEST_F(PropDialogs, PositionAndSizeTurnsTheSelectionByTheEnteredAngle)
{
    TaggedShape* a = Add("a", CRect(0, 0, 50, 50));
    TaggedShape* b = Add("b", CRect(100, 0, 150, 50));
    Select({a, b});
    // Changes the angle and leaves the placement as it was shown. Both shapes must end at 450
    // tenths, within a tolerance of 2.
    script.answer = [](FOPropDialogRun& run) {
        run.values.SetInt(FO_POSKEY_ANGLE, 45);
        return IDOK;
    };
    core.OnPositionAndSize();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_NEAR(a->GetRotateAngleExact(), 450.0, 2.0);
    EXPECT_NEAR(b->GetRotateAngleExact(), 450.0, 2.0);
}

// Both position dialogs offer an angle only when the shape may turn: not a rotate-protected or a
// locked one.
TEST_F(PropDialogs, PositionDialogsOfferTheAngleOnlyForShapesThatTurn)
{
    struct Row {
        const char* name;
        int nProp;  // set on the shape, 0 none
        BOOL bTurns;
    };
    const Row rows[] = {{"plain", 0, TRUE}, {"rotate-protected", P_ID_ROTATEPROTECT, FALSE}, {"locked", P_ID_LOCK, FALSE}};
    for (const Row& r : rows) {
        for (const bool bSelection : {false, true}) {
            // Names both the shape's state and the dialog's entry point, since each row runs once
            // through EditShapePosition and once through the selection command.
            SCOPED_TRACE(testing::Message() << r.name << (bSelection ? ", selection" : ", shape"));
            TaggedShape* a = Add("a", CRect(0, 0, 50, 50));
            if (r.nProp)
                a->SetPropBool(r.nProp, TRUE);
            Select({a});
            script.seen.clear();
            script.answer = [](FOPropDialogRun&) { return IDCANCEL; };
            if (bSelection)
                core.OnPositionAndSize();
            else
                core.EditShapePosition(a);
            ASSERT_EQ(script.seen.size(), 1u);
            // The fallback is the opposite of the expected value, so a key the canvas did not fill
            // in fails in every row.
            EXPECT_EQ(script.seen[0].values.GetBool(FO_POSKEY_TURNS, !r.bTurns), r.bTurns);
            // The selection is emptied before the shape is removed, so it does not go on referring
            // to a shape that has left the page. The next round then starts without leftovers.
            core.ClearSelection(FALSE, TRUE, TRUE);
            page.RemoveShape(a);
        }
    }
}

TEST_F(PropDialogs, PositionAndSizeOfTwoShapesMakesTheirJointRectangleTheEnteredOne)
{
    TaggedShape* a = Add("a", CRect(0, 0, 50, 50));
    TaggedShape* b = Add("b", CRect(50, 50, 100, 100));
    Select({a, b});
    // Shown: the joint bounding rectangle, the one the placing fits.
    CRect rcSelection;
    core.GetSelectionRect(&rcSelection);
    ASSERT_EQ(rcSelection, CRect(0, 0, 100, 100));
    FOPropDialogValues shown;
    // Copies the shown values first, because the next call overwrites the placement in the same
    // object.
    script.answer = [&](FOPropDialogRun& run) {
        shown = run.values;
        FOPlacementValuesFromRect(&page, CRect(200, 100, 400, 200), run.values);
        return IDOK;
    };
    core.OnPositionAndSize();
    FOPropDialogValues expected;
    // The expected numbers come from the same conversion applied to the joint rectangle, so the
    // test need not know the page's unit.
    FOPlacementValuesFromRect(&page, rcSelection, expected);
    EXPECT_DOUBLE_EQ(shown.GetDouble(FO_POSKEY_WIDTH), expected.GetDouble(FO_POSKEY_WIDTH));
    EXPECT_DOUBLE_EQ(shown.GetDouble(FO_POSKEY_MINSIZE), expected.GetDouble(FO_POSKEY_MINSIZE));
    // The joint rectangle of 100 by 100 becomes 200 by 100, so x doubles and y only shifts. For a,
    // x 0 to 50 becomes 200 to 300 and y 0 to 50 becomes 100 to 150; b lands right below and
    // beside it.
    EXPECT_EQ(BoundsOf(a), Bounds(200, 100, 300, 150));
    EXPECT_EQ(BoundsOf(b), Bounds(300, 150, 400, 200));
    History().UndoAction();
    EXPECT_EQ(BoundsOf(b), Bounds(50, 50, 100, 100));
}

// ---------------------------------------------------------------------------------------
// Nothing recorded

TEST_F(PropDialogs, CancelAndAnUnchangedOkRecordNothing)
{
    TaggedShape* a = Add("a", CRect(10, 10, 60, 60));
    TaggedShape* b = Add("b", CRect(100, 10, 160, 60));
    // Cleared after the shapes are in place, so a flag found set at the end can only come from the
    // commands.
    page.SetModifiedFlag(FALSE);
    const std::function<int(FOPropDialogRun&)> answers[] = {
        nullptr,                                   // cancel
        [](FOPropDialogRun&) { return IDOK; },     // OK without the changed flag
        [](FOPropDialogRun& run) {                 // OK, "changed", but every value as it was
            // The flag claims a change but no value differs. The canvas must compare the values
            // and not take the flag's word for it.
            run.bChanged = TRUE;
            return IDOK;
        },
    };
    for (const auto& answer : answers) {
        // One shape and several are both tried, so that neither kind of selection records an empty
        // step.
        for (int nSelected : {1, 2}) {
            if (nSelected == 1)
                Select({a});
            else
                Select({a, b});
            script.answer = answer;
            core.OnLineProperties();
            core.OnFillProperties();
            core.OnShadowProperties();
            core.OnProtectionProperties();
            core.OnTextProperties();
            core.OnBullets();
        }
    }
    // Three answers times two selections times six commands gives 36 runs. This proves that the
    // dialogs did open, so the missing steps are not due to commands that did nothing.
    EXPECT_EQ(script.seen.size(), 36u);
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(page.IsModified());
}

TEST_F(PropDialogs, FillOnAPictureOpensThePicturesOwnDialog)
{
    // Counts the runs and answers FALSE, so the test sees that the picture dialog was asked for
    // without changing the picture.
    struct Runner : FOImagePropertiesRunner {
        BOOL RunImageProperties(FOImagePropertiesData&) override
        {
            ++nRuns;
            return FALSE;
        }
        int nRuns = 0;
    } runner;
    // Declared after the runner, so it is destroyed first and the former runner is back in place
    // before this local one goes away.
    ScopedRestore<FOImagePropertiesRunner*> runnerSlot(&FOGetImagePropertiesRunner, &FOSetImagePropertiesRunner, &runner);
    auto* pImage = new CFOImageShape;
    pImage->Create(CRect(10, 10, 60, 60), CString());
    page.AddShape(pImage);
    Select({pImage});
    core.OnFillProperties();
    EXPECT_EQ(runner.nRuns, 1);
    EXPECT_TRUE(script.seen.empty());
}

// The program's dialogs installed: the fill command on a picture runs its Image Properties
// dialog, whose OK makes the picture's colour see-through as one undoable step that marks the
// page modified.
TEST_F(PropDialogs, PictureFillRunsTheImagePropertiesDialog)
{
    // Saved by hand because the fixture looks after the kinds in kPdtKinds only, and the picture
    // runner is held in a slot of its own.
    FOImagePropertiesRunner* pOld = FOGetImagePropertiesRunner();
    FOInstallShapePropertyDialogs();
    std::vector<CString> unexpected;
    CUiScript ui([&](const CString& s) { unexpected.push_back(s); });
    auto* pImage = new CFOImageShape;
    pImage->Create(CRect(10, 10, 60, 60), CString());
    page.AddShape(pImage);
    Select({pImage});
    // Empties the history after the setup, so the exact counts of 0 and 1 below refer to the
    // dialog alone.
    History().ClearActionHistory();
    // True when one recorded repaint rectangle covers the whole picture: its intersection with the
    // picture's device rectangle must equal that rectangle. A partial overlap does not count.
    const auto PictureRepainted = [&] {
        const CRect rcImage = Device(CRect(10, 10, 60, 60));
        return std::any_of(core.rects.begin(), core.rects.end(), [&](const CRect& rc) {
            CRect both;
            return both.IntersectRect(&rc, &rcImage) && both == rcImage;
        });
    };
    page.SetModifiedFlag(FALSE);
    // Cancel comes first so that it is tested on an untouched picture. Its round expects no
    // transparency, no modified flag and no step, which is also the state the OK round starts
    // from.
    for (const BOOL bOk : {FALSE, TRUE}) {
        SCOPED_TRACE(bOk);
        ui.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOImagePropDlg&>(d);
            EXPECT_EQ(dlg.GetSlider().GetPos(), 255);
            static_cast<CButton*>(dlg.GetDlgItem(CFOImagePropDlg::kTransparentID))->Click();
            d.SendMessage(WM_COMMAND, bOk ? IDOK : IDCANCEL, 0);
        });
        core.OnFillProperties();
        EXPECT_EQ(pImage->IsTransparent(), bOk);
        EXPECT_EQ(page.IsModified(), bOk);
        EXPECT_EQ(Steps(), bOk ? 1 : 0);
    }
    // Drops the repaints caused by the dialog rounds, so the check below sees those of the undo
    // alone.
    core.rects.clear();
    // Undo repaints the picture it changed.
    History().UndoAction();
    EXPECT_FALSE(pImage->IsTransparent());
    EXPECT_TRUE(PictureRepainted());
    History().RedoAction();
    EXPECT_TRUE(pImage->IsTransparent());
    // OK with nothing changed records nothing.
    ui.RunDialog([&](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK, 0); });
    // The picture is already transparent and the step has been redone, so the count must stay at 1
    // after an OK that edits nothing.
    core.OnFillProperties();
    EXPECT_TRUE(pImage->IsTransparent());
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(script.seen.empty());
    EXPECT_TRUE(unexpected.empty());
    // Puts the picture runner back, then empties the slots of the listed kinds. The fixture's
    // destructor runs afterwards and writes its saved runners into them.
    FOSetImagePropertiesRunner(pOld);
    for (int nKind : {FO_PROPDLG_FILL, FO_PROPDLG_SHADOW, FO_PROPDLG_BULLETS, FO_PROPDLG_PROTECTION, FO_PROPDLG_POSITION,
                      FO_PROPDLG_COMPLIST})
        FOSetPropDialogRunner(nKind, nullptr);
}

TEST_F(PropDialogs, EventPortAndManagerCommandsRecordNothingAndTheUpdatesFollowTheSelection)
{
    TaggedShape* a = Add("a", CRect(10, 10, 60, 60));
    PdtCmdUI prop(41111), manager(41339), port(41287), bullets(41115);
    // Asked first with nothing selected, when both items must be disabled; the same objects are
    // used again once a shape is selected.
    core.OnUpdatePropertyCommand(&prop);
    core.OnUpdateBullets(&bullets);
    EXPECT_FALSE(prop.m_bEnabled);
    EXPECT_FALSE(bullets.m_bEnabled);
    Select({a});
    core.OnUpdatePropertyCommand(&prop);
    core.OnUpdatePropertyManager(&manager);
    core.OnUpdatePortProperties(&port);
    EXPECT_TRUE(prop.m_bEnabled);
    EXPECT_TRUE(manager.m_bEnabled);
    EXPECT_FALSE(port.m_bEnabled);  // no port selected
    // Cleared so that the next checks tell apart commands that repaint from those that do not: the
    // three that follow leave the list empty, while OnPortProperties repaints even with no port
    // selected.
    core.rects.clear();
    core.OnEventOptions();
    core.OnPropertyManager();
    core.OnSettingKeyValues();
    EXPECT_TRUE(core.rects.empty());
    core.OnPortProperties();
    EXPECT_FALSE(core.rects.empty());
    EXPECT_TRUE(script.seen.empty());
    EXPECT_EQ(Steps(), 0);
    // The shape is still selected here, so the item is disabled because of the design mode and not
    // for want of a selection.
    page.SetDesignMode(FALSE);
    core.OnUpdatePropertyCommand(&prop);
    EXPECT_FALSE(prop.m_bEnabled);
}

// ---------------------------------------------------------------------------------------
// Undo, redo, erase all, page number

TEST_F(PropDialogs, UndoAndRedoMenuTexts)
{
    // The action's name goes between the item's word and the tab, so the shortcut after the tab
    // keeps its column.
    EXPECT_EQ(CFOViewCore::FormatUndoMenuText(u"&Undo\tAlt+Bksp", u"Move"), CString(u"&Undo Move\tAlt+Bksp"));
    EXPECT_EQ(CFOViewCore::FormatUndoMenuText(u"&Undo", u""), CString(u"&Undo"));

    PdtCmdUI undo(57643), redo(57644);
    core.OnUpdateEditRedo(&redo);
    EXPECT_FALSE(redo.m_bEnabled);
    // With nothing to redo there is no name to insert, and two spaces remain between the word and
    // the tab.
    EXPECT_EQ(redo.m_strText, CString(u"&Redo  \tCtrl+Y"));

    CFOCompList shapes;
    shapes.AddTail(Add("a", CRect(0, 0, 10, 10)));
    shapes.AddTail(Add("b", CRect(20, 0, 30, 10)));
    // Grouping serves as the step because it shows in the shape count: two shapes become one, undo
    // gives 2 and redo gives 1 again.
    core.GroupShapes(&shapes);
    ASSERT_EQ(NameOf(History().PeekUndo()), CString(u"Group Shapes"));
    core.OnUpdateEditUndo(&undo);
    EXPECT_TRUE(undo.m_bEnabled);
    EXPECT_EQ(undo.m_strText, CString(u"&Undo Group Shapes\tCtrl+Z"));

    core.OnEditUndo();
    EXPECT_EQ(page.GetShapeCount(), 2);
    core.OnUpdateEditRedo(&redo);
    EXPECT_TRUE(redo.m_bEnabled);
    EXPECT_EQ(redo.m_strText, CString(u"&Redo Group Shapes\tCtrl+Y"));
    core.OnEditRedo();
    EXPECT_EQ(page.GetShapeCount(), 1);

    // The redo has just put a step back on the undo side, so the item is disabled by the design
    // mode and not by an empty history.
    page.SetDesignMode(FALSE);
    core.OnUpdateEditUndo(&undo);
    EXPECT_FALSE(undo.m_bEnabled);
}

// A language's string table names the Undo and Redo items of a canvas made after it was loaded.
TEST_F(PropDialogs, UndoAndRedoMenuTextsComeFromTheStringTable)
{
    auto text = [](UINT nID) { return FOActionString(nID); };
    // Returns a setter bound to one string id, in the form ScopedRestore takes, so both menu words
    // share it and are put back at the end of the test.
    auto set = [](UINT nID) { return [nID](const CString& s) { AfxSetStringResource(nID, s); }; };
    ScopedRestore<CString> undoText([&] { return text(IDS_FOACTION_MENU_UNDO); }, set(IDS_FOACTION_MENU_UNDO),
                                    CString(u"&R\u00fcckg\u00e4ngig"));
    ScopedRestore<CString> redoText([&] { return text(IDS_FOACTION_MENU_REDO); }, set(IDS_FOACTION_MENU_REDO),
                                    CString(u"&Wiederholen"));
    // Created after both strings are replaced. The fixture's own canvas existed before that, so it
    // could not show that a new canvas picks up the table's words.
    RecordingCore canvas;
    LayOut(canvas, &page, 800, 600);
    CFOCompList shapes;
    shapes.AddTail(Add("a", CRect(0, 0, 10, 10)));
    shapes.AddTail(Add("b", CRect(20, 0, 30, 10)));
    canvas.GroupShapes(&shapes);
    PdtCmdUI undo(57643), redo(57644);
    canvas.OnUpdateEditUndo(&undo);
    EXPECT_EQ(undo.m_strText, CString(u"&R\u00fcckg\u00e4ngig Group Shapes\tCtrl+Z"));
    canvas.OnUpdateEditRedo(&redo);
    EXPECT_EQ(redo.m_strText, CString(u"&Wiederholen  \tCtrl+Y"));
}

TEST_F(PropDialogs, EraseAllKeepsDeleteProtectedShapesAsOneUndoStep)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    Add("b", CRect(20, 0, 30, 10));
    TaggedShape* c = Add("c", CRect(40, 0, 50, 10));
    c->SetPropBool(P_ID_DELETEPROTECT, TRUE);
    // The selection leaves b out and includes the protected c. The command works on the page and
    // not on the selection: b goes as well, while c survives and stays selected.
    Select({a, c});
    PdtCmdUI clear(57633);
    core.OnUpdateEditClearAll(&clear);
    EXPECT_TRUE(clear.m_bEnabled);
    core.OnEditClearAll();
    EXPECT_EQ(PageOrder(page), "c");
    EXPECT_EQ(ListOrder(core.m_listSelected), "c");
    EXPECT_EQ(Steps(), 1);
    core.OnEditUndo();
    // One undo brings back both deleted shapes, and in their former places ahead of c.
    EXPECT_EQ(PageOrder(page), "a b c");
    page.SetDesignMode(FALSE);
    core.OnUpdateEditClearAll(&clear);
    EXPECT_FALSE(clear.m_bEnabled);
}

class PdtEditorWnd : public CWnd {};

TEST_F(PropDialogs, CtrlZWithAnEditorOpenUndoesTheTypingOnly)
{
    PdtEditorWnd wnd;
    // The editor's edit control needs a real window to live in, so the canvas is given this one
    // for the test.
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"pd", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
    core.SetCanvasWnd(&wnd);
    // Makes the canvas create the in-place editor that the test can look into, and puts the former
    // hook back when the test ends.
    ScopedRestore<decltype(FOShapeUIHooks::pfnCreateInplaceEditor)> editors(
        FOGetShapeUIHooks().pfnCreateInplaceEditor,
        [](CFODrawShape* p) -> FOInplaceEditor* { return new CFOInplaceEdit(p); });
    TaggedShape* a = Add("a", CRect(100, 100, 300, 200));
    a->SetCaption(u"x");
    a->SetPropColor(P_ID_BK_COLOR, RGB(1, 1, 1));
    // Puts one step on the page before the typing starts, so there is something a misdirected undo
    // would take back.
    auto* pAction = new CFOMultiShapePropAction(&page);
    pAction->AddShapeColor(a, RGB(2, 2, 2), P_ID_BK_COLOR);
    ASSERT_TRUE(Do(pAction));
    Select({a});
    ASSERT_TRUE(core.StartTextEditOf(a, CPoint(150, 150)));
    auto* pEditor = dynamic_cast<CFOInplaceEdit*>(a->GetInplaceEditor());
    ASSERT_NE(pEditor, nullptr);
    CEdit* pEdit = pEditor->GetEdit();
    ASSERT_NE(pEdit, nullptr);
    // Selects the whole text, so the replacement leaves exactly the new word. The TRUE in the next
    // call makes the replacement undoable in the edit control, which the assertion after it needs.
    pEdit->SetSel(0, -1);
    pEdit->ReplaceSel(u"typed", TRUE);
    ASSERT_TRUE(pEdit->CanUndo());
    core.OnEditUndo();
    CString strText;
    pEditor->GetEditText(strText);
    EXPECT_NE(strText, CString(u"typed"));
    // The page kept its step and its colour.
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Color(a, P_ID_BK_COLOR), RGB(2, 2, 2));
    core.EndInplaceEdit();
    // With the editor closed the same command goes to the page's history. One call brings the
    // first colour back, so closing the editor put no further step on top.
    core.OnEditUndo();
    EXPECT_EQ(Color(a, P_ID_BK_COLOR), RGB(1, 1, 1));
    // The window is a local that is destroyed before the fixture's canvas, so the canvas must let
    // go of it here.
    core.SetCanvasWnd(nullptr);
}

TEST_F(PropDialogs, PageNumberShowsThePageTextsAndOkStoresThem)
{
    page.SetHeaderTexts(u"L", u"C", u"R");
    page.SetLabelFontWeight(400);
    script.answer = [](FOPropDialogRun&) { return IDCANCEL; };
    core.OnPageNumber();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].values.GetString(FOPageTextKey(1)), CString(u"C"));
    EXPECT_EQ(page.GetHeaderCenter(), CString(u"C"));
    EXPECT_FALSE(page.IsModified());

    script.answer = [](FOPropDialogRun& run) {
        // Key 1 is the centre of the header and key 5 the right of the footer. The other four
        // texts are handed back as shown, so the left header stays as it was.
        run.values.SetString(FOPageTextKey(1), u"&P");
        run.values.SetString(FOPageTextKey(5), u"&n");
        run.values.SetInt(P_ID_FONT_WEIGHT, 700);
        run.values.SetBool(P_ID_FONT_ITALIC, TRUE);
        // A height of 0 comes back together with the untouched point size. The page's size must
        // then stay at the value read before the command.
        run.values.SetInt(P_ID_FONT_HEIGHT, 0);
        return IDOK;
    };
    const float fSize = page.GetLabelFontPointSize();
    core.OnPageNumber();
    EXPECT_EQ(page.GetHeaderCenter(), CString(u"&P"));
    EXPECT_EQ(page.GetHeaderLeft(), CString(u"L"));
    EXPECT_EQ(page.GetFooterRight(), CString(u"&n"));
    EXPECT_EQ(page.GetLabelFontWeight(), 700);
    EXPECT_TRUE(page.GetLabelFontItalic());
    EXPECT_EQ(page.GetLabelFontPointSize(), fSize);
    EXPECT_TRUE(page.IsModified());
}

// The page number dialog shows each value of the page's number font and its six texts, and OK
// stores each value the dialog hands back.
TEST_F(PropDialogs, PageNumberDialogShowsAndStoresEveryFontValueAndText)
{
    // Turns numbers, flags and colours into text, so that values of different types fit in one
    // list and one comparison covers them all.
    const auto number = [](double d) { return std::to_string(d); };
    // The page's values in the order the dialog's are read below.
    const auto stored = [&] {
        return std::vector<std::string>{page.GetLabelFontFace().ToUtf8(),    number(page.GetLabelFontPointSize()),
                                        number(page.GetLabelFontWeight()),   number(page.GetLabelFontItalic()),
                                        number(page.GetLabelFontUnderline()), number(page.GetLabelFontStrikeOut()),
                                        number(page.GetLabelFontColor()),    page.GetHeaderLeft().ToUtf8(),
                                        page.GetHeaderCenter().ToUtf8(),     page.GetHeaderRight().ToUtf8(),
                                        page.GetFooterLeft().ToUtf8(),       page.GetFooterCenter().ToUtf8(),
                                        page.GetFooterRight().ToUtf8()};
    };
    const auto shown = [&](const FOPropDialogValues& v) {
        std::vector<std::string> out{v.GetString(P_ID_FONT_FACENAME).ToUtf8(), number(v.GetFloat(P_ID_FONT_POINTSIZE)),
                                     number(v.GetInt(P_ID_FONT_WEIGHT)),       number(v.GetBool(P_ID_FONT_ITALIC)),
                                     number(v.GetBool(P_ID_FONT_UNDERLINE)),   number(v.GetBool(P_ID_FONT_STRIKEOUT)),
                                     number(v.GetColor(P_ID_FONT_COLOR))};
        for (int i = 0; i < 6; ++i)
            out.push_back(v.GetString(FOPageTextKey(i)).ToUtf8());
        return out;
    };
    // The texts are all distinct, so two of them swapped on the way to the dialog would show up.
    // The three flags are mixed here, and the second answer reverses each of them.
    page.SetLabelFontFace(u"Arial");
    page.SetLabelFontPointSize(12.0f, nullptr);
    page.SetLabelFontWeight(600);
    page.SetLabelFontItalic(TRUE);
    page.SetLabelFontUnderline(FALSE);
    page.SetLabelFontStrikeOut(TRUE);
    page.SetLabelFontColor(RGB(10, 20, 30));
    page.SetHeaderTexts(u"hl", u"hc", u"hr");
    page.SetFooterTexts(u"fl", u"fc", u"fr");
    script.answer = [](FOPropDialogRun&) { return IDCANCEL; };
    core.OnPageNumber();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(shown(script.seen[0].values), stored());
    // Compared on its own because the list holds the point size but not the height.
    EXPECT_EQ(script.seen[0].values.GetInt(P_ID_FONT_HEIGHT), page.GetLabelFontHeight());

    script.answer = [](FOPropDialogRun& run) {
        FOPropDialogValues& v = run.values;
        v.SetString(P_ID_FONT_FACENAME, u"Courier New");
        v.SetFloat(P_ID_FONT_POINTSIZE, 14.0f);
        v.SetInt(P_ID_FONT_WEIGHT, 700);
        v.SetBool(P_ID_FONT_ITALIC, FALSE);
        v.SetBool(P_ID_FONT_UNDERLINE, TRUE);
        v.SetBool(P_ID_FONT_STRIKEOUT, FALSE);
        v.SetColor(P_ID_FONT_COLOR, RGB(40, 50, 60));
        // Key 0 gets "1" and key 5 gets "6". Read back in the order header left, centre, right,
        // then footer left, centre, right, the texts must come out as 1 to 6.
        for (int i = 0; i < 6; ++i)
            v.SetString(FOPageTextKey(i), CString::FromUtf8(std::to_string(i + 1)));
        return IDOK;
    };
    core.OnPageNumber();
    const std::vector<std::string> expected = {"Courier New", number(14), number(700), number(0), number(1), number(0),
                                               number(RGB(40, 50, 60)), "1", "2", "3", "4", "5", "6"};
    EXPECT_EQ(stored(), expected);
}

TEST_F(PropDialogs, CustomPropertiesGoToTheExtensionLineDialogOrTheShapesOwn)
{
    // The message hook is a lambda without captures, so it can write only to something with static
    // storage. It is cleared first, since a static keeps its contents if the test runs again in
    // the same process.
    static std::vector<CString> s_messages;
    s_messages.clear();
    {
        ScopedRestore<decltype(FOShapeUIHooks::pfnMessageBox)> boxes(
            FOGetShapeUIHooks().pfnMessageBox, [](const CString& strText, UINT) {
                s_messages.push_back(strText);
                return IDOK;
            });
        TaggedShape* a = Add("a", CRect(10, 10, 60, 60));
        Select({a});
        // A plain shape has no custom dialog, so the command ends in one message and no dialog
        // run.
        core.OnCustomProperties();
    }
    ASSERT_EQ(s_messages.size(), 1u);
    EXPECT_EQ(s_messages[0], CString(u"Sorry! No custom property."));
    EXPECT_TRUE(script.seen.empty());

    auto* pLine = new CFOPExtLineShape;
    pLine->Create(CRect(100, 100, 300, 140), CString());
    page.AddShape(pLine);
    Select({pLine});
    script.answer = PdtOk([](FOPropDialogValues& v) { v.SetInt(ID_FOP_DASHLENGTH, 150); });
    core.OnCustomProperties();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].nKind, FO_PROPDLG_EXTLINE);
    EXPECT_EQ(script.seen[0].values.GetInt(ID_FOP_DASHLENGTH), 100);
    EXPECT_EQ(Int(pLine, ID_FOP_DASHLENGTH), 150);
    ASSERT_EQ(Steps(), 1);
    History().UndoAction();
    EXPECT_EQ(pLine->GetPropDashLength(), 100);

    // The thick dashed links: their band width and middle-line dashes in the same dialog, one
    // step that undoes both.
    for (int nType : {230, 231}) {
        SCOPED_TRACE(nType);
        auto* pLink = dynamic_cast<CFOPExtLinkShape*>(FONewShapeOfType(nType));
        ASSERT_NE(pLink, nullptr);
        pLink->Create(CRect(100, 300, 300, 340), CString());
        page.AddShape(pLink);
        Select({pLink});
        // Forgets the run of the round before, so that index 0 is this link's dialog.
        script.seen.clear();
        const int nBefore = Steps();
        script.answer = PdtOk([](FOPropDialogValues& v) {
            v.SetInt(P_ID_LINE_WIDTH, 16);
            v.SetInt(ID_FOP_DOTS, 3);
        });
        core.OnCustomProperties();
        ASSERT_EQ(script.seen.size(), 1u);
        EXPECT_EQ(script.seen[0].nKind, FO_PROPDLG_EXTLINE);
        // The values the link was created with. They differ from the 16 and 3 entered above, so
        // both the change and its undo can be seen.
        EXPECT_EQ(script.seen[0].values.GetInt(P_ID_LINE_WIDTH), 10);
        EXPECT_EQ(script.seen[0].values.GetInt(ID_FOP_DOTS), 1);
        EXPECT_EQ(pLink->GetLineWidth(), 16);
        EXPECT_EQ(pLink->GetPropDashDots(), 3);
        ASSERT_EQ(Steps(), nBefore + 1);
        History().UndoAction();
        EXPECT_EQ(pLink->GetLineWidth(), 10);
        EXPECT_EQ(pLink->GetPropDashDots(), 1);
    }
}

TEST_F(PropDialogs, WordArtRebuildsTheOutlineCentredAndOneUndoTakesTextAndOutlineBack)
{
    auto* pShape = new CFOPFontworkShape;
    // Works on a clone of the settings and hands it back through SetProperty, instead of changing
    // the shape's settings in place.
    auto* pNew = static_cast<CFOFontworkExtProp*>(pShape->GetFontworkSettings()->Clone());
    pNew->m_strLabel = CString(u"I");
    pNew->m_strFaceName = CString(u"Liberation Sans");
    pNew->m_nSize = 200;
    pShape->SetProperty(pNew);
    FOPSimpleCompositePolygon square;
    // A hand-made outline for the letter: a bar 40 wide and 200 high with its centre at 320, 400.
    // This gives the bounds known numbers before the text is edited.
    const POINT ring[] = {{300, 300}, {340, 300}, {340, 500}, {300, 500}};
    square.AddPolygon(ring, 4);
    pShape->ReplacePolygon(square);
    page.AddShape(pShape);
    Select({pShape});
    const CRect rcBefore = pShape->GetBoundRect();
    script.answer = PdtOk([](FOPropDialogValues& v) { v.SetString(FOWordArtKey(0), u"WWW"); });
    core.OnCustomProperties();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].nKind, FO_PROPDLG_WORDART);
    EXPECT_EQ(script.seen[0].values.GetString(FOWordArtKey(0)), CString(u"I"));
    EXPECT_EQ(script.seen[0].values.GetInt(P_ID_FONT_POINTSIZE), 200);
    EXPECT_EQ(pShape->GetFontworkSettings()->m_strLabel, CString(u"WWW"));
    const CRect rcAfter = pShape->GetBoundRect();
    // Three wide letters need more room than the bar, so the greater width shows that the outline
    // was rebuilt and not just the label changed. The centre may move by 1 at most.
    EXPECT_GT(rcAfter.Width(), rcBefore.Width());
    EXPECT_NEAR(rcAfter.CenterPoint().x, rcBefore.CenterPoint().x, 1);
    EXPECT_NEAR(rcAfter.CenterPoint().y, rcBefore.CenterPoint().y, 1);
    EXPECT_EQ(Steps(), 1);
    History().UndoAction();
    EXPECT_EQ(pShape->GetFontworkSettings()->m_strLabel, CString(u"I"));
    // Taking back the label is not enough: the same undo must also restore the old outline, so the
    // bounds are compared exactly.
    EXPECT_EQ(Bounds(pShape->GetBoundRect()), Bounds(rcBefore));
}

TEST_F(PropDialogs, WordArtEditsKeepTheTextWhereItWas)
{
    // Inserted through the command, so that its bounds are those of a shape on the page (the
    // rotation handle above it included in the outer rectangle).
    script.answer = PdtOk([](FOPropDialogValues& v) {
        v.SetString(FOWordArtKey(0), u"Hg");
        v.SetString(P_ID_FONT_FACENAME, u"Liberation Sans");
        v.SetInt(P_ID_FONT_POINTSIZE, 100);
    });
    core.OnDrawFontwork();
    ASSERT_GT(page.GetShapeCount(), 0);
    // The command adds its shape at the end of the page, so it is the one at the last index.
    auto* pShape = dynamic_cast<CFOPFontworkShape*>(page.GetShapeAt(page.GetShapeCount() - 1));
    ASSERT_NE(pShape, nullptr);
    Select({pShape});
    // Measured once, before the loop. Each later position is compared with this one and not with
    // the previous round, so small shifts cannot add up unnoticed.
    const CPoint ptCentre = pShape->GetBoundRect().CenterPoint();
    // Each face differs from the one before, starting from the Liberation Sans the shape was made
    // with, so every round is a real change and the last one returns to the first font.
    for (const char16_t* pszFace : {u"Liberation Serif", u"Liberation Mono", u"Liberation Sans"}) {
        script.answer = PdtOk([pszFace](FOPropDialogValues& v) { v.SetString(P_ID_FONT_FACENAME, pszFace); });
        core.OnCustomProperties();
        ASSERT_EQ(pShape->GetFontworkSettings()->m_strFaceName, CString(pszFace));
        const CPoint ptNow = pShape->GetBoundRect().CenterPoint();
        EXPECT_NEAR(ptNow.x, ptCentre.x, 1) << CString(pszFace).ToUtf8();
        EXPECT_NEAR(ptNow.y, ptCentre.y, 1) << CString(pszFace).ToUtf8();
    }
}

TEST_F(PropDialogs, BulletsOfSeveralShapesAreOneStepOfTheChangedValues)
{
    TaggedShape* a = Add("a", CRect(10, 10, 60, 60));
    TaggedShape* b = Add("b", CRect(100, 10, 160, 60));
    // Gives b a colour that differs from the sample's, so the test would notice if the whole set
    // of shown values were copied to every shape.
    b->SetPropColor(P_ID_BULLET_COLOR, RGB(7, 7, 7));
    Select({a, b});
    script.answer = PdtOk([](FOPropDialogValues& v) { v.SetInt(P_ID_BULLET_TYPE, 3); });
    core.OnBullets();
    EXPECT_EQ(Int(a, P_ID_BULLET_TYPE), 3);
    EXPECT_EQ(Int(b, P_ID_BULLET_TYPE), 3);
    EXPECT_EQ(Color(b, P_ID_BULLET_COLOR), RGB(7, 7, 7));  // the colour was not changed
    EXPECT_EQ(Steps(), 1);
    History().UndoAction();
    // The original type was not set by the test, so it checks only that the new one has gone from
    // both shapes.
    EXPECT_NE(Int(a, P_ID_BULLET_TYPE), 3);
    EXPECT_NE(Int(b, P_ID_BULLET_TYPE), 3);
}

TEST_F(PropDialogs, ShapesListRunsTheComponentsListForThePage)
{
    // Runs with nothing selected and no answer scripted: the list opens for the page itself and is
    // cancelled.
    core.OnShapesList();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].nKind, FO_PROPDLG_COMPLIST);
}

}  // namespace
