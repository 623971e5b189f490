// The layer commands, the move of shapes onto a layer, the sub-graph button, the guide lines
// and their context commands, the grid and margin lines and the grid dialog.
#include "action/foactionhistory.h"
#include "archive.h"
#include "canvas_select_support.h"
#include "cmdtarget.h"
#include "core/fopropdialogrunner.h"
#include "dc.h"
#include "file.h"
#include "gdiobj.h"
#include "page/foformprops.h"
#include "page/fohelpline.h"
#include "page_fixture.h"
#include "ports/fosubgraphshape.h"
#include "property/fopropids.h"
#include "ruler_fakes.h"
#include "support/foglobals.h"
#include "uitypes.h"
#include "wnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The dialog of one kind answered by the test's script while the guard lives.
class LgScriptedDialog {
public:
    // The runner is a plain function pointer with no room for a context, so the script goes into a
    // static that Run reads. Guards therefore share one script and one count, and must not
    // overlap. The count starts again at zero here, and the earlier runner is kept so that the
    // destructor can put it back.
    LgScriptedDialog(int nKind, std::function<int(FOPropDialogRun&)> script) : m_nKind(nKind)
    {
        s_script = std::move(script);
        s_nRuns = 0;
        m_pOld = FOSetPropDialogRunner(nKind, &Run);
    }
    // The earlier runner goes back first, so Run is no longer registered when the script is
    // emptied. The script is dropped because it may hold references to locals of the test that end
    // with it.
    ~LgScriptedDialog()
    {
        FOSetPropDialogRunner(m_nKind, m_pOld);
        s_script = nullptr;
    }
    LgScriptedDialog(const LgScriptedDialog&) = delete;
    LgScriptedDialog& operator=(const LgScriptedDialog&) = delete;
    // Counts the calls since the latest guard was made. The destructor does not reset it.
    static int Runs() { return s_nRuns; }

private:
    static int Run(FOPropDialogRun& run)
    {
        ++s_nRuns;
        // The script's answer goes both into the run and to the caller, so code reading either one
        // sees the same result.
        run.nResult = s_script(run);
        return run.nResult;
    }
    inline static std::function<int(FOPropDialogRun&)> s_script;
    inline static int s_nRuns = 0;
    int m_nKind;
    FOPropDialogRunner m_pOld;
};

// A core that counts its whole-canvas repaints and records the rectangles it invalidates.
class LgCore : public RecordingCore {
public:
    using RecordingCore::InvalidateDocRect;
    // Overriding one overload would hide the others of the same name, which is why the using
    // declaration above brings them back. The call is still passed on, so the base core behaves as
    // it does without the count.
    void InvalidateDocRect(BOOL bErase, BOOL bUpdateNow, const BOOL* pbRecalc) override
    {
        ++repaints;
        RecordingCore::InvalidateDocRect(bErase, bUpdateNow, pbRecalc);
    }
    // Grows over the whole life of the core. Tests note the value before a command and compare
    // with it afterwards, because attaching and laying out may already have repainted.
    int repaints = 0;
};

// What a command-UI update left.
struct LgCmdUI : CCmdUI {
    explicit LgCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { bEnabled = bOn; }
    void SetCheck(int nCheck) override { nChecked = nCheck; }
    // Starts at -1, which equals neither TRUE nor FALSE, so a comparison with either one fails if
    // the update handler did not call Enable. The check state below works the same way.
    BOOL bEnabled = -1;
    int nChecked = -1;
};

// The value starts as FALSE, so a property that the shape leaves unanswered reads as off.
BOOL LgProp(CFODrawShape* pShape, int nPropId)
{
    BOOL b = FALSE;
    pShape->GetPropBool(b, nPropId);
    return b;
}

// Visible, lock and print-protect of a shape as "vlp" letters, upper case when set.
std::string LgFlags(CFODrawShape* pShape)
{
    // A shape that is shown, unlocked and printable gives "Vlp"; hidden, locked and printable
    // gives "vLp". One string comparison thus checks three settings and shows in the failure text
    // which one is wrong.
    std::string s;
    s += LgProp(pShape, P_ID_VISIBLE) ? 'V' : 'v';
    s += LgProp(pShape, P_ID_LOCK) ? 'L' : 'l';
    s += LgProp(pShape, P_ID_PRINTPROTECT) ? 'P' : 'p';
    return s;
}

class CanvasLayers : public ShapePage {
protected:
    CanvasLayers()
    {
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        LayOut(core, &page, 800, 600);
    }
    // Puts the layer straight into the page, behind the existing ones, so the layer order is the
    // order of the calls. An id of 0 asks the page for the next free one. The fixture does not
    // delete the layer.
    CFOPLayer* NewLayer(const CString& strName, int nId = 0)
    {
        auto* pLayer = new CFOPLayer;
        pLayer->m_strName = strName;
        pLayer->m_nLayerId = nId ? nId : page.NextLayerId();
        page.InsertLayer(pLayer, page.GetLayerCount());
        return pLayer;
    }
    // A null layer gives the shape layer id 0, which stands for no layer. The shape is made
    // visible explicitly, so its flags start with 'V' whatever the default is. The layer's own
    // settings are not copied to it.
    TaggedShape* AddOn(const std::string& tag, const CFOPLayer* pLayer, const CRect& rc = CRect(0, 0, 10, 10))
    {
        TaggedShape* p = Add(tag, rc);
        p->SetPropBool(P_ID_VISIBLE, TRUE);
        p->SetLayerId(pLayer ? pLayer->m_nLayerId : 0);
        return p;
    }
    // The name of the step that the next undo would take back, so it changes after each undo.
    CString TopStepName() { return NameOf(History().PeekUndo()); }
    int Steps() { return static_cast<int>(History().GetUndoRing().GetCount()); }

    LgCore core;  // after the page: detaches first
};

TEST_F(CanvasLayers, NewLayersTakeTheLowestFreeIdAndAFreeDefaultName)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char16_t*, int>> existing;
        const char16_t* pszRequested;
        const char16_t* pszUsed;
        int nId;
    };
    // In the last case Layer1 holds id 1000 and Front holds 1001. Asking for Front again is
    // refused as a duplicate, Layer2 is the lowest free default name, and 1002 is the lowest free
    // id. In the second case the ids 1000 and 1002 leave 1001 free, and that gap is used before
    // 1003.
    const Case cases[] = {
        {"the first layer", {}, u"Back", u"Back", 1000},
        {"a gap in the ids is filled", {{u"A", 1000}, {u"B", 1002}}, u"C", u"C", 1001},
        {"an empty name takes the free number", {{u"Layer1", 1000}, {u"Layer3", 1001}}, u"", u"Layer2", 1002},
        {"a used name becomes the default", {{u"Layer1", 1000}, {u"Front", 1001}}, u"Front", u"Layer2", 1002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the layers of the previous case, whose ids and names would otherwise count as
        // taken.
        page.RemoveAllLayers();
        for (const auto& [pszName, nId] : c.existing)
            NewLayer(pszName, nId);
        CString strUsed;
        // The first argument is filled with the name really given, which can differ from the
        // requested one. The lookup below goes by that name.
        core.AddLayer(strUsed, c.pszRequested);
        EXPECT_EQ(strUsed, CString(c.pszUsed));
        const CFOPLayer* pLayer = page.FindLayerByName(strUsed);
        ASSERT_NE(pLayer, nullptr);
        EXPECT_EQ(pLayer->m_nLayerId, c.nId);
    }
}

TEST_F(CanvasLayers, RemovingALayerTakesItsShapesInOneStepButKeepsDeleteProtectedOnes)
{
    CFOPLayer* pBack = NewLayer(u"Back");
    // The id is noted now because the layer pointer must not be relied on once the layer has been
    // removed. Undo is checked through this id as well.
    const int nBack = pBack->m_nLayerId;
    NewLayer(u"Front");
    AddOn("a", pBack);
    TaggedShape* pKept = AddOn("b", pBack);
    pKept->SetPropBool(P_ID_DELETEPROTECT, TRUE);
    AddOn("c", page.FindLayerByName(u"Front"));
    // Drops whatever the setup recorded, so the step counts below belong to the commands under
    // test.
    History().ClearActionHistory();

    core.RemoveLayer(u"Nowhere");
    EXPECT_EQ(Steps(), 0);

    core.RemoveLayer(u"Back");
    // Shape a goes with its layer, b stays because it is delete-protected, and c stays because it
    // is on the other layer.
    EXPECT_EQ(PageOrder(page), "b c");
    EXPECT_EQ(page.FindLayerById(nBack), nullptr);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(TopStepName(), CString(u"Remove Layer"));

    History().UndoSteps(1);
    EXPECT_EQ(PageOrder(page), "a b c");
    ASSERT_NE(page.FindLayerById(nBack), nullptr);
    // Undo has to put the layer back at its old place, index 0, and not behind Front, since the
    // order of the layers is part of what was removed.
    EXPECT_EQ(page.GetLayerIndex(page.FindLayerById(nBack)), 0);
}

TEST_F(CanvasLayers, MoveAndRenameAnswerTheHistoryAndUndo)
{
    NewLayer(u"A");
    NewLayer(u"B");
    NewLayer(u"C");
    const auto order = [this] {
        CString s;
        for (int i = 0; i < page.GetLayerCount(); ++i)
            s += page.GetLayerAt(i)->m_strName;
        return s;
    };
    // The layer is taken out first and then put in at the target index: A leaves ABC, giving BC,
    // and lands at index 2, giving BCA.
    EXPECT_TRUE(core.MoveLayer(0, 2));
    EXPECT_EQ(order(), CString(u"BCA"));
    EXPECT_FALSE(core.MoveLayer(7, 0)) << "no layer at that place";
    EXPECT_TRUE(core.RenameLayer(page.GetLayerAt(0)->m_nLayerId, u"Q"));
    EXPECT_EQ(order(), CString(u"QCA"));
    // Two undos must reach ABC again. That also shows that the refused move recorded nothing: an
    // empty step between the move and the rename would use up the second undo and leave BCA.
    History().UndoSteps(2);
    EXPECT_EQ(order(), CString(u"ABC"));
}

TEST_F(CanvasLayers, RedrawLayerRepaintsTheLayersShapesOnly)
{
    CFOPLayer* pBack = NewLayer(u"Back");
    CFOPLayer* pEmpty = NewLayer(u"Empty");
    TaggedShape* pA = AddOn("a", pBack, CRect(300, 200, 340, 230));
    AddOn("b", nullptr, CRect(600, 400, 640, 430));
    // A layer without shapes and an id that no layer has must both end without any rectangle
    // invalidated.
    for (const int nId : {pEmpty->m_nLayerId, 4711}) {
        core.rects.clear();
        core.RedrawLayer(nId);
        EXPECT_TRUE(core.rects.empty()) << nId;
    }
    core.rects.clear();
    core.RedrawLayer(pBack->m_nLayerId);
    ASSERT_EQ(core.rects.size(), 1u);
    // The recorded rectangle is in device units, so the shape's rectangle is converted before the
    // comparison. An overlap is enough, because the repainted area may be larger than the shape.
    // The point checked last belongs to shape b, which is on no layer.
    CRect rcShape = pA->GetNormalRect();
    core.LPtoDPRect(&rcShape);
    EXPECT_TRUE(CRect().IntersectRect(core.rects[0], rcShape));
    EXPECT_FALSE(core.rects[0].PtInRect(CPoint(605, 405)));
}

TEST_F(CanvasLayers, ShapesMovedToALockedHiddenLayerTakeItsSettingsInOneStep)
{
    CFOPLayer* pLayer = NewLayer(u"Locked");
    pLayer->m_bLocked = 1;
    pLayer->m_bVisible = 0;
    TaggedShape* pA = AddOn("a", nullptr);
    TaggedShape* pB = AddOn("b", nullptr);
    History().ClearActionHistory();
    CFOCompList list;
    list.AddTail(pA);
    list.AddTail(pB);

    // An unknown layer name must leave no empty step in the history.
    core.MoveShapesToLayer(&list, u"Missing");
    EXPECT_EQ(Steps(), 0);

    core.MoveShapesToLayer(&list, u"Locked");
    EXPECT_EQ(Steps(), 1);
    for (TaggedShape* p : {pA, pB}) {
        EXPECT_EQ(p->GetLayerId(), pLayer->m_nLayerId);
        // The layer's lock and hidden state reach the shapes: 'v' for hidden, 'L' for locked, and
        // 'p' because the layer does not forbid printing.
        EXPECT_EQ(LgFlags(p), "vLp");
    }
    // One undo takes back both shapes at once, and for each of them the layer id as well as the
    // settings that the move changed.
    History().UndoSteps(1);
    for (TaggedShape* p : {pA, pB}) {
        EXPECT_EQ(p->GetLayerId(), 0);
        EXPECT_EQ(LgFlags(p), "Vlp");
    }
}

// The layer list dialog as it behaves: its changes run in one batch that OK keeps.
int LgHideLayerAndOk(FOPropDialogRun& run, const CString& strLayer, BOOL bRename)
{
    // The layer must exist, as the pointer is used without a check.
    CFOPLayer* pLayer = run.pModel->FindLayerByName(strLayer);
    run.pView->BeginLayerBatch();
    // Either only the name changes or only the visibility. The lock and print settings are passed
    // through as the layer has them, so the visibility is the single difference that the command
    // can find afterwards.
    if (bRename)
        run.pView->RenameLayer(pLayer->m_nLayerId, u"Renamed");
    else
        run.pView->SetLayerSettings(pLayer->m_nLayerId, FALSE, pLayer->m_bLocked, pLayer->m_nSetting7);
    run.pView->EndLayerBatch(TRUE);
    return IDOK;
}

TEST_F(CanvasLayers, LayersPropertiesPushesChangedSettingsToTheShapesAsOneStep)
{
    CFOPLayer* pBack = NewLayer(u"Back");
    const int nBack = pBack->m_nLayerId;
    NewLayer(u"Front");
    TaggedShape* pA = AddOn("a", pBack);
    TaggedShape* pB = AddOn("b", pBack);
    TaggedShape* pOther = AddOn("c", page.FindLayerByName(u"Front"));
    History().ClearActionHistory();

    {
        // The guard sits in its own block so that the normal runner is back before the results are
        // checked.
        LgScriptedDialog dlg(FO_PROPDLG_LAYERLIST, [](FOPropDialogRun& run) {
            EXPECT_NE(run.pView, nullptr);
            return LgHideLayerAndOk(run, u"Back", FALSE);
        });
        core.OnLayersProperties();
        EXPECT_EQ(LgScriptedDialog::Runs(), 1);
    }
    EXPECT_EQ(LgFlags(pA), "vlp");
    EXPECT_EQ(LgFlags(pB), "vlp");
    EXPECT_EQ(LgFlags(pOther), "Vlp");
    EXPECT_EQ(TopStepName(), CString(u"Properties of Layer"));
    // One undo gives the shapes their settings back; the layer keeps the dialog's.
    History().UndoSteps(1);
    EXPECT_EQ(LgFlags(pA), "Vlp");
    EXPECT_EQ(LgFlags(pB), "Vlp");
    EXPECT_FALSE(page.FindLayerById(nBack)->m_bVisible);
}

TEST_F(CanvasLayers, LayersPropertiesRecordsNoShapeStepForNamesCancelOrDeletedLayers)
{
    CFOPLayer* pBack = NewLayer(u"Back");
    TaggedShape* pA = AddOn("a", pBack);
    // The third case deletes the layer. The protection keeps this shape on the page, so its flags
    // can still be read after that.
    pA->SetPropBool(P_ID_DELETEPROTECT, TRUE);
    struct Case {
        const char* name;
        std::function<int(FOPropDialogRun&)> script;
    };
    const Case cases[] = {
        {"only a new name", [](FOPropDialogRun& run) { return LgHideLayerAndOk(run, u"Back", TRUE); }},
        {"cancelled after hiding",
         [](FOPropDialogRun& run) {
             CFOPLayer* pLayer = run.pModel->FindLayerByName(u"Back");
             run.pView->BeginLayerBatch();
             run.pView->SetLayerSettings(pLayer->m_nLayerId, FALSE, FALSE, FALSE);
             // FALSE drops the batch, so the hiding done inside it must not reach the shape
             // although the settings were really changed for a moment.
             run.pView->EndLayerBatch(FALSE);
             return IDCANCEL;
         }},
        {"the layer deleted, its protected shape kept",
         [](FOPropDialogRun& run) {
             run.pView->BeginLayerBatch();
             run.pView->RemoveLayer(u"Back");
             run.pView->EndLayerBatch(TRUE);
             return IDOK;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History().ClearActionHistory();
        LgScriptedDialog dlg(FO_PROPDLG_LAYERLIST, c.script);
        core.OnLayersProperties();
        // Compares the name and not the count, because renaming or removing the layer may well
        // record a step of its own. Only the step for changed shape settings must be absent.
        EXPECT_NE(TopStepName(), CString(u"Properties of Layer"));
        EXPECT_EQ(LgFlags(pA), "Vlp");
        // Takes back whatever the case did. The next case looks the layer up by the name Back
        // again and would get null after a rename or a removal.
        History().UndoSteps(Steps());
    }
}

TEST_F(CanvasLayers, AssignToLayerMovesTheSelectionOrTakesItOffItsLayer)
{
    CFOPLayer* pBack = NewLayer(u"Back");
    CFOPLayer* pFront = NewLayer(u"Front");
    pFront->m_nSetting7 = 1;  // not printed
    TaggedShape* pA = AddOn("a", pBack);
    TaggedShape* pB = AddOn("b", pBack);
    struct Case {
        const char* name;
        const char16_t* pszChosen;  // null: cancelled
        int nLayerAfter;
        const char16_t* pszCurrentAfter;
        int nSteps;
    };
    // A null choice stands for a cancelled dialog, an empty string for taking the shapes off their
    // layer, which leaves id 0. Choosing Back, where the shapes already are, must record no step,
    // while both real changes record exactly one for the two shapes together.
    const Case cases[] = {
        {"cancelled", nullptr, pBack->m_nLayerId, nullptr, 0},
        {"the current layer again", u"Back", pBack->m_nLayerId, nullptr, 0},
        {"another layer", u"Front", pFront->m_nLayerId, u"Front", 1},
        {"no layer", u"", 0, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History().ClearActionHistory();
        // Earlier cases have moved the shapes, so they are put back on the starting layer. This
        // bypasses the core and therefore adds nothing to the history cleared just above.
        for (TaggedShape* p : {pA, pB})
            p->SetLayerId(pBack->m_nLayerId);
        page.SetCurrentLayer(u"Back");
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pA);
        core.AddToSelection(pB);
        CString strPreset;
        // The guard is declared after the string that its script writes to, so the guard ends
        // first and the reference stays valid as long as the script can run.
        LgScriptedDialog dlg(FO_PROPDLG_LAYER, [&](FOPropDialogRun& run) {
            strPreset = run.values.GetString(FOLayerKey(0));
            // Cancelling returns before the value is written, as a real dialog would leave it.
            if (!c.pszChosen)
                return IDCANCEL;
            run.values.SetString(FOLayerKey(0), c.pszChosen);
            return IDOK;
        });
        core.OnAssignToLayer();
        EXPECT_EQ(strPreset, CString(u"Back"));
        EXPECT_EQ(pA->GetLayerId(), c.nLayerAfter);
        EXPECT_EQ(pB->GetLayerId(), c.nLayerAfter);
        EXPECT_EQ(Steps(), c.nSteps);
        if (c.pszCurrentAfter) {
            EXPECT_EQ(page.GetCurrentLayer()->m_strName, CString(c.pszCurrentAfter));
        }
        // Front carries the setting that forbids printing, so shapes moved there must show 'P'
        // while staying visible and unlocked.
        if (c.nLayerAfter == pFront->m_nLayerId) {
            EXPECT_EQ(LgFlags(pA), "VlP");
        }
        if (c.nLayerAfter == 0) {
            EXPECT_EQ(TopStepName(), CString(u"Properties of Layer"));
            History().UndoSteps(1);
            EXPECT_EQ(pA->GetLayerId(), pBack->m_nLayerId);
        }
    }
    // Without a selection the dialog is not shown.
    core.ClearSelection(FALSE, TRUE, TRUE);
    // Making this guard resets the run count that the loop left behind, so a zero below really
    // means that the dialog was not opened.
    LgScriptedDialog dlg(FO_PROPDLG_LAYER, [](FOPropDialogRun&) { return IDOK; });
    core.OnAssignToLayer();
    EXPECT_EQ(LgScriptedDialog::Runs(), 0);
}

TEST_F(CanvasLayers, CtrlOnTheButtonOfAnExpandedSubGraphCollapsesEveryLevel)
{
    auto* pOuter = new CFOPSubGraphShape;
    pOuter->Create(CRect(0, 0, 600, 400), CString());
    page.AddShape(pOuter);
    auto* pInner = new CFOPSubGraphShape;
    pInner->Create(CRect(50, 80, 250, 250), CString());
    pOuter->AddChild(pInner);
    // Both levels must start expanded, otherwise finding them collapsed later would prove nothing.
    ASSERT_TRUE(pOuter->IsExpanded() && pInner->IsExpanded());
    core.ToggleCompositeExpand(pOuter, MK_CONTROL);
    EXPECT_FALSE(pOuter->IsExpanded());
    EXPECT_FALSE(pInner->IsExpanded());
    // A single undo expands both levels again, so the collapse of the inner one belongs to the
    // same step as the outer one.
    History().UndoSteps(1);
    EXPECT_TRUE(pOuter->IsExpanded() && pInner->IsExpanded());
}

TEST_F(CanvasLayers, LayerCommandsAreEnabledInDesignModeOnly)
{
    for (const BOOL bDesign : {TRUE, FALSE}) {
        page.SetDesignMode(bDesign);
        for (const UINT nID : {41030u, 41199u}) {
            // A fresh object for each update, so that a result from the previous round cannot pass
            // for this one.
            LgCmdUI ui(nID);
            core.OnUpdateLayerCommand(&ui);
            EXPECT_EQ(ui.bEnabled, bDesign) << nID;
        }
    }
}

// ---------------------------------------------------------------------------------------
// The guide line itself

TEST(CanvasGuideLine, RecordKeepsPositionKindBeforeLockedAndTheSchema)
{
    // In MFC the top bit is the mark for a versionable schema and the low part is the version,
    // here 1. Changing the value affects whether stored guide lines can be read.
    EXPECT_EQ(RUNTIME_CLASS(CFOPHelpLine)->m_wSchema, 0x80000001u);
    CFOPHelpLine line(CFOPHelpLine::kHorizontal, CPoint(-7, 300));
    line.m_bLocked = TRUE;
    CMemFile file;
    {
        // The archive buffers its output, so it has to be destroyed by the end of this block
        // before the bytes of the file are looked at.
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&line);
    }
    const std::vector<BYTE> bytes = file.GetBytes();
    ASSERT_GE(bytes.size(), 16u);
    const std::vector<BYTE> tail(bytes.end() - 16, bytes.end());
    // Four little-endian 32-bit values: F9 FF FF FF is -7, 2C 01 is 0x012C or 300, then the kind 2
    // and the locked flag 1. Only the last 16 bytes are compared, because the archive writes class
    // information ahead of the object's own data.
    const std::vector<BYTE> expected = {0xF9, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(tail, expected);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> pRead(ar.ReadObject(RUNTIME_CLASS(CFOPHelpLine)));
    auto* pLine = dynamic_cast<CFOPHelpLine*>(pRead.get());
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(pLine->m_ptPosition, CPoint(-7, 300));
    EXPECT_EQ(pLine->m_nKind, CFOPHelpLine::kHorizontal);
    EXPECT_TRUE(pLine->m_bLocked);
    // The serial is not part of the record. A line read from a file is an object of its own, even
    // with the same contents.
    EXPECT_NE(pLine->GetSerial(), line.GetSerial());
}

TEST(CanvasGuideLine, HitTableWithToleranceTwo)
{
    struct Case {
        int nKind;
        CPoint pt;
        BOOL bHit;
    };
    // Guides lie at 100 and the tolerance is 2. The horizontal one is hit from 98 to 103 and
    // missed at 97 and 104, so the band reaches one unit further after the line than before it;
    // the other coordinate does not matter. The point guide is hit along its arms, as at (109,
    // 100), but not diagonally at (105, 105). Kind 3 is not hit even at its own position.
    const Case cases[] = {
        {CFOPHelpLine::kPoint, {109, 100}, TRUE},      {CFOPHelpLine::kPoint, {110, 100}, FALSE},
        {CFOPHelpLine::kPoint, {105, 105}, FALSE},     {CFOPHelpLine::kPoint, {100, 92}, TRUE},
        {CFOPHelpLine::kHorizontal, {-900, 98}, TRUE}, {CFOPHelpLine::kHorizontal, {5000, 103}, TRUE},
        {CFOPHelpLine::kHorizontal, {0, 97}, FALSE},   {CFOPHelpLine::kHorizontal, {0, 104}, FALSE},
        {CFOPHelpLine::kVertical, {103, 0}, TRUE},     {CFOPHelpLine::kVertical, {97, 0}, FALSE},
        {3, {100, 100}, FALSE},
    };
    for (const Case& c : cases) {
        const CFOPHelpLine line(c.nKind, CPoint(100, 100));
        EXPECT_EQ(line.HitTest(c.pt, 2), c.bHit) << "kind " << c.nKind << " at " << c.pt.x << "," << c.pt.y;
    }
}

// A dark image with a dotted red pen selected.
struct LgDottedDC {
    LgDottedDC() : dc(60, 60), pen(PS_DOT, 0, RGB(255, 0, 0))
    {
        dc.FillSolidRect(CRect(0, 0, 60, 60), RGB(0, 0, 80));
        pOld = dc.SelectObject(&pen);
        // Sets a known mode, so that a test can tell whether drawing gives it back.
        dc.SetBkMode(OPAQUE);
    }
    // The pen must leave the device context before it is deleted. This body runs before the
    // members are destroyed, so the order is right whatever order they are declared in.
    ~LgDottedDC() { dc.SelectObject(pOld); }
    CImageDC dc;
    CPen pen;
    CPen* pOld;
};

TEST(CanvasGuideLine, DrawnWhiteThenWithTheCallersPenSoDotsShowWhiteGaps)
{
    LgDottedDC d;
    CFOPHelpLine(CFOPHelpLine::kVertical, CPoint(20, 0)).Draw(&d.dc, CPoint(0, 0), CPoint(59, 59));
    int nRed = 0, nWhite = 0;
    // From row 0 to row 58 each pixel must be red or white. A dark one would mean that the white
    // line under the dots is missing. The comparisons below add 1 for each match.
    for (int y = 0; y < 59; ++y) {
        const COLORREF cr = d.dc.GetPixel(20, y);
        nRed += cr == RGB(255, 0, 0);
        nWhite += cr == RGB(255, 255, 255);
        EXPECT_TRUE(cr == RGB(255, 0, 0) || cr == RGB(255, 255, 255)) << y;
    }
    EXPECT_GT(nRed, 10);
    EXPECT_GT(nWhite, 10);
    EXPECT_EQ(d.dc.GetPixel(21, 30), RGB(0, 0, 80));
    EXPECT_EQ(d.dc.GetBkMode(), OPAQUE) << "the background mode is given back";
    EXPECT_EQ(d.dc.GetCurrentPen()->GetSafeHandle(), d.pen.GetSafeHandle());
}

TEST(CanvasGuideLine, PointGuideIsACrossOfFifteenDevicePixelsAtAnyZoom)
{
    LgDottedDC d;
    d.dc.SetMapMode(MM_ANISOTROPIC);
    d.dc.SetWindowExt(1, 1);
    d.dc.SetViewportExt(2, 2);  // one logical unit is two pixels
    // At two pixels per unit the logical point (15, 15) falls on the device pixel (30, 30). The
    // arms must keep their length in pixels and not double with the zoom.
    CFOPHelpLine(CFOPHelpLine::kPoint, CPoint(15, 15)).Draw(&d.dc, CPoint(0, 0), CPoint(29, 29));
    EXPECT_EQ(d.dc.GetMapMode(), MM_ANISOTROPIC) << "the mapping is given back";
    // Without this the pixel reads would be scaled too: (30, 30) would mean device pixel (60, 60),
    // which is outside the image.
    d.dc.SetMapMode(MM_TEXT);  // pixels read in device units
    // Any colour other than the background counts, so a white gap between the dots is part of the
    // arm as well.
    const auto drawn = [&](int x, int y) { return d.dc.GetPixel(x, y) != RGB(0, 0, 80); };
    // The device point (30, 30): each arm from 15 pixels before it to 15 after it.
    EXPECT_TRUE(drawn(30 - 15, 30));
    EXPECT_TRUE(drawn(30 + 14, 30));
    EXPECT_TRUE(drawn(30, 30 - 15));
    EXPECT_TRUE(drawn(30, 30 + 14));
    EXPECT_FALSE(drawn(30 - 16, 30));
    EXPECT_FALSE(drawn(30 + 16, 30));
    EXPECT_FALSE(drawn(30, 30 - 16));
    EXPECT_FALSE(drawn(31, 31));
    EXPECT_FALSE(drawn(2, 30)) << "not across the area";
}

TEST(CanvasGuideLine, NothingOnAPrinterAndNothingForUnknownKinds)
{
    for (const int nKind : {0, 1, 2, 5}) {
        LgDottedDC d;
        // Kinds 0 to 2 are drawn with the printing flag set. Kind 5 is drawn without it, so that
        // only its unknown kind can keep it from appearing.
        d.dc.m_bPrinting = nKind != 5;
        CFOPHelpLine(nKind, CPoint(20, 20)).Draw(&d.dc, CPoint(0, 0), CPoint(59, 59));
        // Row 20 and column 20 together cover the paths that a horizontal, a vertical or a point
        // guide at (20, 20) would take.
        for (int i = 0; i < 60; ++i) {
            EXPECT_EQ(d.dc.GetPixel(20, i), RGB(0, 0, 80)) << nKind;
            EXPECT_EQ(d.dc.GetPixel(i, 20), RGB(0, 0, 80)) << nKind;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Guide-line, grid and margin commands

class CanvasGuides : public ShapePage {
protected:
    CanvasGuides()
    {
        // This option is global and outlives a test, so it is set each time and not assumed.
        FOGetGlobalResources().m_bHelpLineOption = TRUE;
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        LayOut(core, &page, 800, 600);
    }
    CFOPHelpLine* AddGuide(int nKind, CPoint pt)
    {
        auto* p = new CFOPHelpLine(nKind, pt);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The pointer stays usable only while the page keeps the line.
        EXPECT_TRUE(page.AddHelpLine(p));
        return p;
    }
    // Converts a copy of a logical point with the zoom in force at the moment of the call, so the
    // zoom has to be set before the points are computed.
    CPoint Device(CPoint pt)
    {
        core.LPtoDPPoint(&pt);
        return pt;
    }
    BOOL Enabled(UINT nID)
    {
        LgCmdUI ui(nID);
        EXPECT_TRUE(core.OnUpdateGuideLayerCommand(&ui));
        return ui.bEnabled;
    }

    LgCore core;  // after the page: detaches first
};

TEST_F(CanvasGuides, RightPressPicksTheGuideLineForTheMenuCommands)
{
    CFOPHelpLine* pLine = AddGuide(CFOPHelpLine::kVertical, CPoint(300, 0));
    // The press is 3 units beside the line at 300 and still picks it. The later one at 310 is too
    // far away.
    core.OnRButtonDown(0, Device(CPoint(303, 200)));
    EXPECT_EQ(core.GetHelpLineMenu(), pLine);
    // 41188 deletes the picked line, 41194 locks it and 41195 unlocks it. An unlocked line offers
    // the first two, and locking swaps the last two.
    EXPECT_TRUE(Enabled(41188));
    EXPECT_TRUE(Enabled(41194));
    EXPECT_FALSE(Enabled(41195));

    core.OnGuideLayerCommand(41194);
    EXPECT_TRUE(pLine->m_bLocked);
    EXPECT_FALSE(Enabled(41194));
    EXPECT_TRUE(Enabled(41195));
    core.OnGuideLayerCommand(41195);
    EXPECT_FALSE(pLine->m_bLocked);

    // A press beside every guide line forgets it.
    core.OnRButtonDown(0, Device(CPoint(310, 200)));
    EXPECT_EQ(core.GetHelpLineMenu(), nullptr);
    EXPECT_FALSE(Enabled(41188));
    EXPECT_FALSE(Enabled(41194));
    EXPECT_FALSE(Enabled(41195));
}

// A guide line pressed on follows the drag from the press point, also on a zoomed canvas: let
// go, it lies at the release point.
TEST_F(CanvasGuides, AGuidePressedOnAndDraggedLiesWhereItIsLetGo)
{
    core.m_pHorzRuler = new ShapeOnlyRuler(0);  // the core owns it
    core.SetZoomPercent(200, 200);
    CFOPHelpLine* pLine = AddGuide(CFOPHelpLine::kHorizontal, CPoint(0, 200));
    core.OnLButtonDown(MK_LBUTTON, Device(CPoint(150, 200)));
    // 33 is the track mode while a horizontal guide is dragged, 44 the one for a vertical guide,
    // and 0 means that nothing is tracked.
    ASSERT_EQ(core.m_nTrackMode, 33);
    core.OnMouseMove(MK_LBUTTON, Device(CPoint(150, 250)));
    // The anchor keeps the press point, in device units, while the mouse moves on.
    EXPECT_EQ(core.m_ptCreateAnchor, Device(CPoint(150, 200)));
    core.OnLButtonUp(0, Device(CPoint(150, 250)));
    EXPECT_EQ(pLine->m_ptPosition.y, 250);
    // The drag moves the existing line. A second line at the release point would also satisfy the
    // position check if the first one had been moved too, so the count is checked separately.
    EXPECT_EQ(page.GetHelpLineCount(), 1);
    EXPECT_EQ(core.m_nTrackMode, 0);
}

// A press on a guide line takes it for the drag from the logical press point, whatever the
// view tracked before; beside every guide it takes nothing.
TEST_F(CanvasGuides, PressOnGuideLineStartsTheDragAtThePressPoint)
{
    core.m_pHorzRuler = new ShapeOnlyRuler(0);  // the core owns it
    CFOPHelpLine* pLine = AddGuide(CFOPHelpLine::kVertical, CPoint(400, 0));
    // Leftover values from an earlier drag, chosen so that the test sees whether the press really
    // overwrites them.
    core.m_ptTrackStart = CPoint(-9, -9);
    core.m_ptLastFeedback = CPoint(-9, -9);
    const CPoint device = Device(CPoint(401, 120));
    ASSERT_TRUE(core.PressOnGuideLine(MK_LBUTTON, device.x, device.y, 1));
    EXPECT_EQ(core.m_nTrackMode, 44);
    EXPECT_EQ(core.m_pCurrentHelpLine, pLine);
    // The two points use different units: the track start is logical, the last feedback point is
    // in device units. The start is the press at 401, not the line's own position at 400.
    EXPECT_EQ(core.m_ptTrackStart, CPoint(401, 120));
    EXPECT_EQ(core.m_ptLastFeedback, device);

    // Cleared by hand, so that a press that misses can be seen to leave the mode and the start
    // point alone.
    core.m_nTrackMode = 0;
    core.m_ptTrackStart = CPoint(-9, -9);
    const CPoint beside = Device(CPoint(450, 120));
    EXPECT_FALSE(core.PressOnGuideLine(MK_LBUTTON, beside.x, beside.y, 1));
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_EQ(core.m_ptTrackStart, CPoint(-9, -9));
}

// Over the rulers and the guide lines the cursor shows which way a press would drag.
TEST_F(CanvasGuides, HoverCursorShowsWhichWayAPressDragsAGuide)
{
    core.m_pHorzRuler = new ShapeOnlyRuler(0);  // the core owns it
    AddGuide(CFOPHelpLine::kHorizontal, CPoint(0, 300));
    AddGuide(CFOPHelpLine::kVertical, CPoint(500, 0));
    AddGuide(CFOPHelpLine::kPoint, CPoint(700, 450));
    const int t = core.GetRulerThickness();
    // Half the thickness is then at least 1, so the ruler cases below really lie inside the
    // rulers.
    ASSERT_GT(t, 2);
    // The ruler points are plain device points, while the guide points are logical and converted.
    // A horizontal guide moves up and down and so gets the north-south cursor, a vertical one the
    // west-east cursor, and a point guide can move both ways.
    struct Case {
        const char* name;
        CPoint ptDevice;
        int nCursor;
    } const cases[] = {
        {"top ruler", CPoint(300, t / 2), IDC_SIZENS},
        {"left ruler", CPoint(t / 2, 300), IDC_SIZEWE},
        {"rulers' corner", CPoint(t / 2, t / 2), IDC_ARROW},
        {"horizontal guide", Device(CPoint(200, 300)), IDC_SIZENS},
        {"vertical guide", Device(CPoint(500, 200)), IDC_SIZEWE},
        {"point guide", Device(CPoint(700, 450)), IDC_SIZEALL},
        {"beside every guide", Device(CPoint(600, 380)), IDC_ARROW},
    };
    for (const Case& c : cases) {
        core.cursors.clear();
        core.UpdateHoverCursor(0, c.ptDevice.x, c.ptDevice.y);
        ASSERT_FALSE(core.cursors.empty()) << c.name;
        // The last cursor set is the one that the user sees, so earlier ones within the same call
        // do not matter.
        EXPECT_EQ(core.cursors.back(), c.nCursor) << c.name;
    }
}

// Dragging a guide line: its drag lines are drawn and taken away in pairs (the feedback draws
// by inverting), so none is left behind, and the guide ends where it was let go.
TEST(CanvasGuideDrag, TheDragLeavesNoLineBehind)
{
    struct DragCore : LgCore {
        void DrawVertGuideFeedback(const CPoint& pt) override
        {
            // Counts the draws at each point. Inverting the same line twice restores the picture,
            // so an even count means that it is gone and an odd one that it is still visible.
            ++drawn[{pt.x, pt.y}];
            LgCore::DrawVertGuideFeedback(pt);
        }
        std::map<std::pair<int, int>, int> drawn;
    };
    FOGetGlobalResources().m_bHelpLineOption = TRUE;
    CFODataModel page;
    page.SetCanvasSize(CRect(0, 0, 1000, 1000));
    page.GetFormProperties()->m_bDesignMode = TRUE;
    DragCore core;
    LayOut(core, &page, 800, 600);
    ShapeOnlyRuler ruler(0);  // guide lines are dragged beside shown rulers only
    core.m_pHorzRuler = &ruler;
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"guides", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
    core.SetCanvasWnd(&wnd);
    auto* pLine = new CFOPHelpLine(CFOPHelpLine::kVertical, CPoint(300, 0));
    ASSERT_TRUE(page.AddHelpLine(pLine));
    auto device = [&](CPoint pt) {
        core.LPtoDPPoint(&pt);
        return pt;
    };
    // The view had a drag of its own before, somewhere else.
    core.m_ptLastFeedback = CPoint(7, 7);
    // If the first feedback of the new drag tried to take away a line at the old point (7, 7), it
    // would draw one there, and the odd count would show it.
    core.OnLButtonDown(MK_LBUTTON, device(CPoint(301, 200)));
    core.OnMouseMove(MK_LBUTTON, device(CPoint(340, 210)));
    core.OnMouseMove(MK_LBUTTON, device(CPoint(380, 220)));
    core.OnLButtonUp(0, device(CPoint(380, 220)));
    // Without any feedback the loop below would have nothing to check and would pass for the wrong
    // reason.
    EXPECT_FALSE(core.drawn.empty());
    for (const auto& [pt, n] : core.drawn)
        EXPECT_EQ(n % 2, 0) << "a drag line stays at " << pt.first << "," << pt.second;
    // The press was at 301, one unit beside the line at 300, so a small difference from the
    // release point is allowed.
    EXPECT_NEAR(pLine->m_ptPosition.x, 380, 2);
    // The window and the ruler are declared after the core and are destroyed before it. The
    // capture is released while the window is still attached, then both are detached. The ruler
    // has to be taken out as well because the core owns the one it holds, and this one lives on
    // the stack.
    core.ReleaseMouseCapture();
    core.SetCanvasWnd(nullptr);
    core.m_pHorzRuler = nullptr;
}

TEST_F(CanvasGuides, ALockedGuideLineCanStillBeDeleted)
{
    CFOPHelpLine* pLine = AddGuide(CFOPHelpLine::kHorizontal, CPoint(0, 120));
    AddGuide(CFOPHelpLine::kVertical, CPoint(500, 0));
    pLine->m_bLocked = TRUE;
    // Picks the line by position, one unit off, without going through a mouse press.
    core.PickHelpLineMenu(Device(CPoint(40, 121)));
    page.SetModifiedFlag(FALSE);
    const int n = core.repaints;
    core.OnGuideLayerCommand(41188);
    EXPECT_EQ(page.GetHelpLineCount(), 1);
    EXPECT_EQ(page.GetHelpLineAt(0)->m_nKind, CFOPHelpLine::kVertical);
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(core.repaints, n + 1);
    EXPECT_EQ(core.GetHelpLineMenu(), nullptr);
    // The first deletion has forgotten the picked line, so repeating the command must not fall
    // back on the guide that is left.
    core.OnGuideLayerCommand(41188);
    EXPECT_EQ(page.GetHelpLineCount(), 1);
}

TEST_F(CanvasGuides, TheMenuGuideLineIsForgottenWhenThePageLosesIt)
{
    auto pOther = MakePage(1000, 1000);
    struct Case {
        const char* name;
        std::function<void()> lose;
    };
    const Case cases[] = {
        {"removed by the page", [this] { page.RemoveHelpLine(page.GetHelpLineAt(0)); }},
        {"all deleted, a new one added", [this] {
             // The new guide lies at the same place and may even get the memory of the deleted
             // one, so neither position nor address can tell that the picked line is gone.
             page.DeleteAllHelpLines();
             AddGuide(CFOPHelpLine::kVertical, CPoint(300, 0));
         }},
        {"the page reloaded from a copy", [this] {
             // The page gets its contents back from a copy of itself. A line with equal values is
             // there afterwards, but it is not the one that was picked.
             const CFODataModel copy(page);
             page.CopyFrom(copy);
         }},
        {"the page emptied", [this] { page.ResetContent(); }},
        {"another page shown", [&] { core.AttachModel(pOther.get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case leaves the core on another page, so each round first attaches the common
        // one and builds its single guide anew.
        core.AttachModel(&page);
        page.DeleteAllHelpLines();
        AddGuide(CFOPHelpLine::kVertical, CPoint(300, 0));
        core.PickHelpLineMenu(Device(CPoint(300, 10)));
        ASSERT_NE(core.GetHelpLineMenu(), nullptr);
        c.lose();
        EXPECT_FALSE(Enabled(41188));
        EXPECT_FALSE(Enabled(41194));
        // Asked of the model shown now, which is another one in the last case. Locking and
        // deleting must then change neither the number of its lines nor their locked state.
        const int nLines = core.GetCurrentModel()->GetHelpLineCount();
        core.OnGuideLayerCommand(41194);
        core.OnGuideLayerCommand(41188);
        EXPECT_EQ(core.GetCurrentModel()->GetHelpLineCount(), nLines);
        for (int i = 0; i < nLines; ++i)
            EXPECT_FALSE(core.GetCurrentModel()->GetHelpLineAt(i)->m_bLocked);
    }
    // The other page is a local and ends with this test, while the core belongs to the fixture and
    // lives longer, so the core has to let go of it here.
    core.AttachModel(&page);
}

TEST_F(CanvasGuides, SnapLineShowsAndHidesRepaintingOnlyWhenThePageHasOne)
{
    page.SetHelpLinesShown(FALSE);
    int n = core.repaints;
    // 41189 switches the guide lines between shown and hidden. The setting changes even when the
    // page has no guide, but then there is nothing to repaint.
    core.OnGuideLayerCommand(41189);
    EXPECT_TRUE(page.GetHelpLinesShown());
    EXPECT_EQ(core.repaints, n) << "no guide line, no repaint";
    AddGuide(CFOPHelpLine::kPoint, CPoint(50, 50));
    n = core.repaints;
    core.OnGuideLayerCommand(41189);
    EXPECT_FALSE(page.GetHelpLinesShown());
    EXPECT_EQ(core.repaints, n + 1);
}

// A top-level window that keeps the view-update messages it receives.
class LgViewUpdateLog : public CWnd {
public:
    // A real window is needed, since messages are delivered to window handles and not to objects.
    LgViewUpdateLog() { CreateEx(0, nullptr, u"log", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message number is asked for at run time, so it cannot be a case label. The message
        // is still passed on to the base class afterwards.
        if (message == FOGetViewUpdateMessage())
            received.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> received;
};

TEST_F(CanvasGuides, GridAndMarginLinesToggleTheirSettingAndOnlyMarginTellsTheWindows)
{
    CFOFormProperties* pForm = page.GetFormProperties();
    struct Case {
        UINT nID;
        BOOL CFOFormProperties::*pSetting;
        size_t nMessages;
    };
    // Each row names the setting by a pointer to member, so the same loop can read it before and
    // after the command. Only the margin command is expected to send a message.
    const Case cases[] = {{41011, &CFOFormProperties::m_bWithGrid, 0}, {41096, &CFOFormProperties::m_bWithMargin, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        LgViewUpdateLog log;
        const BOOL bBefore = pForm->*c.pSetting;
        page.SetModifiedFlag(FALSE);
        const int n = core.repaints;
        core.OnGuideLayerCommand(c.nID);
        // Both sides are reduced to 0 or 1, so any non-zero value counts as set. From TRUE to
        // FALSE this compares 1 with 1; an unchanged TRUE would compare 0 with 1 and fail.
        EXPECT_EQ(!(pForm->*c.pSetting), !!bBefore);
        EXPECT_TRUE(page.IsModified());
        EXPECT_EQ(core.repaints, n + 1);
        // Fatal on purpose, because the first message is read right after it.
        ASSERT_EQ(log.received.size(), c.nMessages);
        if (c.nMessages) {
            EXPECT_EQ(log.received[0], (std::pair<WPARAM, LPARAM>(reinterpret_cast<WPARAM>(core.GetCanvasWnd()), 200)));
        }
    }
}

TEST_F(CanvasGuides, UpdatesEnableInDesignModeAndCheckTheSetting)
{
    CFOFormProperties* pForm = page.GetFormProperties();
    pForm->m_bWithGrid = TRUE;
    pForm->m_bWithMargin = FALSE;
    page.SetHelpLinesShown(TRUE);
    struct Case {
        UINT nID;
        int nCheckInDesign;
    };
    for (const BOOL bDesign : {TRUE, FALSE}) {
        page.SetDesignMode(bDesign);
        for (const Case& c : {Case{41011, 1}, Case{41096, 0}, Case{41189, 1}}) {
            LgCmdUI ui(c.nID);
            ASSERT_TRUE(core.OnUpdateGuideLayerCommand(&ui));
            EXPECT_EQ(ui.bEnabled, bDesign) << c.nID;
            // Outside design mode the check mark is cleared as well, even for settings that are
            // on.
            EXPECT_EQ(ui.nChecked, bDesign ? c.nCheckInDesign : 0) << c.nID;
        }
    }
    LgCmdUI grid(41058);
    EXPECT_FALSE(core.OnUpdateGuideLayerCommand(&grid)) << "the grid dialog's update row is empty";
}

TEST_F(CanvasGuides, GridDialogLoadsThePageAndWritesBackOnlyOnOk)
{
    CFOFormProperties* pForm = page.GetFormProperties();
    pForm->m_bWithGrid = FALSE;
    pForm->m_dGridX = 0.25;
    pForm->m_dGridY = 0.5;
    pForm->m_nGridLineType = 1;
    pForm->m_crGridColor = RGB(1, 2, 3);
    pForm->m_crPageBackColor = RGB(4, 5, 6);
    pForm->m_bSnapToGrid = TRUE;
    // The switches alternate between on and off, so that two neighbouring ones exchanged in the
    // dialog's values would be noticed.
    page.SetSnapSwitch(CFODataModel::kSnapBoundRect, 1);
    page.SetSnapSwitch(CFODataModel::kSnapVertex, 0);
    page.SetSnapSwitch(CFODataModel::kSnapHelpLines, 1);
    page.SetSnapSwitch(CFODataModel::kSnapOutlineCrossing, 0);
    CImageDC dc(10, 10);
    // Asking for the pen fills the cache. The test needs it to exist in order to see that
    // cancelling keeps it and that a new colour drops it.
    ASSERT_NE(pForm->GetGridPen(&dc), nullptr);
    page.SetModifiedFlag(FALSE);

    {
        // Writes values before cancelling, so the checks show that changed values are discarded
        // and not merely that nothing was entered.
        LgScriptedDialog dlg(FO_PROPDLG_GRID, [](FOPropDialogRun& run) {
            run.values.SetBool(FOGridKey(2), TRUE);
            run.values.SetDouble(FOGridKey(0), 9.0);
            run.values.SetColor(FOGridKey(9), RGB(9, 9, 9));
            return IDCANCEL;
        });
        core.OnGuideLayerCommand(41058);
        EXPECT_EQ(LgScriptedDialog::Runs(), 1);
    }
    EXPECT_FALSE(pForm->m_bWithGrid);
    EXPECT_EQ(pForm->m_dGridX, 0.25);
    EXPECT_EQ(pForm->m_crGridColor, RGB(1, 2, 3));
    EXPECT_NE(pForm->m_pGridPen, nullptr) << "the cached pen is kept";
    EXPECT_FALSE(page.IsModified());

    FOPropDialogValues seen;
    {
        LgScriptedDialog dlg(FO_PROPDLG_GRID, [&](FOPropDialogRun& run) {
            // A copy taken before the script edits anything, so it holds what the dialog was
            // loaded with. The list of changed keys must be empty at that point too.
            seen = run.values;
            EXPECT_EQ(run.pModel, &page);
            EXPECT_TRUE(run.GetChangedKeys().empty());
            FOPropDialogValues& v = run.values;
            // Keys 0 and 1 are the grid spacing, 2 shows the grid, 3 snaps to it, 4 to 7 are the
            // four snap switches, 8 is the line type, 9 the grid colour and 10 the page
            // background.
            v.SetBool(FOGridKey(2), TRUE);
            v.SetDouble(FOGridKey(0), 2.0);
            v.SetDouble(FOGridKey(1), 3.0);
            v.SetInt(FOGridKey(8), 3);
            v.SetColor(FOGridKey(9), RGB(200, 0, 0));
            v.SetColor(FOGridKey(10), RGB(0, 200, 0));
            v.SetBool(FOGridKey(3), FALSE);
            // Each of the four switches is reversed, so the loaded 1, 0, 1, 0 has to arrive on the
            // page as 0, 1, 0, 1.
            for (int i = 4; i <= 7; ++i)
                v.SetBool(FOGridKey(i), !v.GetBool(FOGridKey(i)));
            return IDOK;
        });
        core.OnGuideLayerCommand(41058);
    }
    EXPECT_FALSE(seen.GetBool(FOGridKey(2)));
    EXPECT_EQ(seen.GetDouble(FOGridKey(0)), 0.25);
    EXPECT_EQ(seen.GetDouble(FOGridKey(1)), 0.5);
    EXPECT_EQ(seen.GetInt(FOGridKey(8)), 1);
    EXPECT_EQ(seen.GetColor(FOGridKey(9)), RGB(1, 2, 3));
    EXPECT_EQ(seen.GetColor(FOGridKey(10)), RGB(4, 5, 6));
    EXPECT_TRUE(seen.GetBool(FOGridKey(3)));
    EXPECT_EQ(std::vector<BOOL>({seen.GetBool(FOGridKey(4)), seen.GetBool(FOGridKey(5)), seen.GetBool(FOGridKey(6)),
                                 seen.GetBool(FOGridKey(7))}),
              std::vector<BOOL>({TRUE, FALSE, TRUE, FALSE}));

    EXPECT_TRUE(pForm->m_bWithGrid);
    EXPECT_EQ(pForm->m_dGridX, 2.0);
    EXPECT_EQ(pForm->m_dGridY, 3.0);
    EXPECT_EQ(pForm->m_nGridLineType, 3);
    EXPECT_EQ(pForm->m_crGridColor, RGB(200, 0, 0));
    EXPECT_EQ(pForm->m_pGridPen, nullptr) << "made again with the new colour";
    EXPECT_EQ(pForm->m_crPageBackColor, RGB(0, 200, 0));
    EXPECT_FALSE(pForm->m_bSnapToGrid);
    EXPECT_EQ(page.GetSnapSwitch(CFODataModel::kSnapBoundRect), 0);
    EXPECT_EQ(page.GetSnapSwitch(CFODataModel::kSnapVertex), 1);
    EXPECT_EQ(page.GetSnapSwitch(CFODataModel::kSnapHelpLines), 0);
    EXPECT_EQ(page.GetSnapSwitch(CFODataModel::kSnapOutlineCrossing), 1);
    EXPECT_TRUE(page.IsModified());
}

}  // namespace
