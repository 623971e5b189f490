/*
 * Adds, removes, renames, reorders and configures layers through undoable actions, and carries
 * changed layer settings over to the shapes on them. The layer edits go to the history that
 * GetLayerHistory picks: a private one while a batch is open, the page's otherwise.
 * BeginLayerBatch copies the layers and opens the private history; EndLayerBatch either folds its
 * steps into one macro for the page or undoes them. Assigning shapes to a layer bypasses the batch
 * and goes straight to the page's history. m_bLayerShapesByCommand keeps EndLayerBatch from
 * writing the shape settings that OnLayersProperties records itself after its dialog.
 */
#include "core/foviewcore.h"

#include "action/foactionhistory.h"
#include "action/foactionres.h"
#include "action/folayeraction.h"
#include "action/fopropaction.h"
#include "action/fopropmacro.h"
#include "cmdtarget.h"
#include "core/fopropdialogrunner.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/folayer.h"

#include <algorithm>
#include <vector>

// The layer operations of the layer dialogs, the batch that holds one dialog run as a single
// undo step, "Assign to Layer", "Layers Properties" and the move of shapes onto a layer.

namespace {

// Deep enough that a batch keeps every step of one dialog run.
constexpr int kLyrBatchDepth = 100000;

constexpr UINT kLyrPropertiesOfLayer = 28476;

// A string of the table, else its English text.
CString LyrText(UINT nID, const char16_t* pszDefault)
{
    CString strText = FOActionString(nID);
    return strText.IsEmpty() ? CString(pszDefault) : strText;
}

// The selection cleared and selected again, so that its frame and reports are redone.
void LyrRefreshSelection(CFOViewCore& core)
{
    // A copy is needed because ClearSelection empties the list that is to be selected again.
    CFOCompList shapes;
    shapes.AddList(&core.m_listSelected);
    core.ClearSelection(FALSE, FALSE, FALSE);
    core.SelectShapeList(&shapes, TRUE);
}

// A macro refused by the history is deleted.
void LyrSubmit(ActionHistory& history, CFOBaseAction* pAction)
{
    if (!history.DoAction(pAction))
        delete pAction;
}

}  // namespace

// Steps of an open batch stay out of the page's undo list until the batch is kept. Without a batch
// m_pModel is dereferenced, so callers check it first.
ActionHistory& CFOViewCore::GetLayerHistory() { return m_pLayerBatch ? *m_pLayerBatch : m_pModel->GetHistory(); }

// strUsed returns the name the layer really got, which can differ from strName, and is empty if no
// layer was added.
void CFOViewCore::AddLayer(CString& strUsed, const CString& strName)
{
    strUsed.Empty();
    if (!m_pModel)
        return;
    CFOPLayer layer;
    // The condition covers both cases: an empty name and a name already taken are replaced by a
    // generated one. Asking for "Walls" when a layer "Walls" exists therefore still adds a layer,
    // under another name.
    layer.m_strName = strName.IsEmpty() || m_pModel->FindLayerByName(strName) ? m_pModel->MakeUniqueLayerName() : strName;
    layer.m_nLayerId = m_pModel->NextLayerId();
    auto* pAction = new CFOPAddLayerAction(m_pModel, layer);
    if (GetLayerHistory().DoAction(pAction))
        strUsed = layer.m_strName;
    else
        delete pAction;
}

// Removes a layer together with its shapes as one macro, recorded in the batch's history while a
// batch is open.
void CFOViewCore::RemoveLayer(const CString& strName)
{
    CFOPLayer* pLayer = m_pModel ? m_pModel->FindLayerByName(strName) : nullptr;
    if (!pLayer)
        return;
    // The layer object may be gone once the removal has run, so its id and data are taken from
    // this copy from here on.
    const CFOPLayer copy(*pLayer);
    CFOCompList shapes;
    m_pModel->CollectLayerShapes(&shapes, copy.m_nLayerId);
    // The recorder is pointed at the layer history only when no macro is open; a macro already
    // under way keeps its target and takes this one in.
    if (m_macroRecorder.GetOpenMacro() == nullptr)
        m_macroRecorder.SetPage(m_pModel, &GetLayerHistory());
    m_macroRecorder.BeginMacroAction(IDS_FOACTION_REMOVE_LAYER, 0, 1, 1, FALSE);
    // The shapes go before their layer, so that no step leaves shapes behind on a layer that no
    // longer exists.
    RemoveReplacedShapes(&shapes, FALSE);
    m_macroRecorder.RecordAction(new CFOPRemoveLayerAction(m_pModel, copy));
    m_macroRecorder.EndMacroAction();
    // Pointed back at the page's history, because a batch history is deleted in EndLayerBatch and
    // the recorder must not keep its address.
    if (m_macroRecorder.GetOpenMacro() == nullptr)
        m_macroRecorder.SetPage(m_pModel, &m_pModel->GetHistory());
    LyrRefreshSelection(*this);
}

// Returns the result of DoAction, or 0 without a model. A refused action was not taken over by the
// history and is deleted here.
int CFOViewCore::RenameLayer(const int& nLayerId, const CString& strName)
{
    if (!m_pModel)
        return 0;
    auto* pAction = new CFOPRenameLayerAction(m_pModel, nLayerId, strName);
    const int nResult = GetLayerHistory().DoAction(pAction);
    if (!nResult)
        delete pAction;
    return nResult;
}

// nFrom is a position in the layer order. The action receives the layer's id instead, which stays
// right when positions shift, and nTo as the target position.
int CFOViewCore::MoveLayer(const int& nFrom, const int& nTo)
{
    const CFOPLayer* pLayer = m_pModel ? m_pModel->GetLayerAt(nFrom) : nullptr;
    if (!pLayer)
        return 0;
    auto* pAction = new CFOPMoveLayerAction(m_pModel, pLayer->m_nLayerId, nTo);
    const int nResult = GetLayerHistory().DoAction(pAction);
    if (!nResult)
        delete pAction;
    return nResult;
}

void CFOViewCore::RedrawLayer(const int& nLayerId)
{
    if (!m_pModel || !m_pModel->FindLayerById(nLayerId))
        return;
    CFOCompList shapes;
    if (m_pModel->ClearLayerShapes(&shapes, nLayerId) > 0 && !shapes.IsEmpty())
        RefreshShapeList(&shapes, CPoint(0, 0));
}

// Changes the three settings of a layer and, outside a batch, those of its shapes in the same
// macro, so that one undo takes back both.
void CFOViewCore::SetLayerSettings(const int& nLayerId, BOOL bVisible, BOOL bLocked, BOOL bPrintProtect)
{
    CFOPLayer* pLayer = m_pModel ? m_pModel->FindLayerById(nLayerId) : nullptr;
    if (!pLayer)
        return;
    const CFOPLayer old(*pLayer);
    auto* pMacro = new CFODirectActionMacro(m_pModel);
    pMacro->SetActionName(FOActionString(IDS_FOACTION_CHANGE_LAYER));
    pMacro->AddAction(new CFOPLayerSettingsAction(m_pModel, nLayerId, bVisible, bLocked, bPrintProtect));
    // A batch brings the shapes in line once, at its end.
    if (!m_pLayerBatch) {
        // The macro has not run yet, so the model's layer still holds the old values. The new
        // state is put together in a copy to have something to compare with.
        CFOPLayer changed(old);
        changed.m_bVisible = bVisible;
        changed.m_bLocked = bLocked;
        changed.m_nSetting7 = bPrintProtect;
        AddLayerShapeSettings(pMacro, old, changed);
    }
    if (!GetLayerHistory().DoAction(pMacro))
        delete pMacro;
}

// Adds one action per shape and changed setting: ten shapes and two changed settings make twenty
// actions. Settings that did not change are left out, so a shape hidden on its own stays hidden
// when only the layer's lock changes. The actions are only collected here; they run with the
// macro.
void CFOViewCore::AddLayerShapeSettings(CFODirectActionMacro* pMacro, const CFOPLayer& before, const CFOPLayer& after)
{
    std::vector<std::pair<int, BOOL>> props;
    // The negations compare truth and not numbers: BOOL is an int, and 1 and 2 both mean true.
    if (!before.m_bVisible != !after.m_bVisible)
        props.emplace_back(P_ID_VISIBLE, after.m_bVisible ? TRUE : FALSE);
    if (!before.m_bLocked != !after.m_bLocked)
        props.emplace_back(P_ID_LOCK, after.m_bLocked ? TRUE : FALSE);
    if (!before.m_nSetting7 != !after.m_nSetting7)
        props.emplace_back(P_ID_PRINTPROTECT, after.m_nSetting7 ? TRUE : FALSE);
    if (props.empty())
        return;
    CFOCompList shapes;
    m_pModel->CollectLayerShapes(&shapes, after.m_nLayerId);
    for (CFODrawShape* pShape : FOShapesOf(&shapes)) {
        for (const auto& [nPropId, bValue] : props) {
            auto* pSet = new CFOShapeBoolAction(m_pModel, pShape);
            pSet->m_nPropId = nPropId;
            pSet->SetNewValue(bValue);
            pMacro->AddAction(pSet);
        }
    }
}

void CFOViewCore::BeginLayerBatch()
{
    // A second call while a batch is open does nothing, so the layers copied by the first remain
    // the state to compare with.
    if (m_pLayerBatch || !m_pModel)
        return;
    m_pLayerBatch = new ActionHistory;
    m_pLayerBatch->SetUndoLimit(kLyrBatchDepth);
    m_nBatchCurrentLayer = 0;
    m_batchLayers.clear();
    for (int i = 0; i < m_pModel->GetLayerCount(); ++i) {
        const CFOPLayer* pLayer = m_pModel->GetLayerAt(i);
        if (!pLayer)
            continue;
        // Stored by value, since the dialog may change or delete the layer itself. The current
        // layer is remembered by id, which survives a renaming; 0 stands for none.
        m_batchLayers.push_back(*pLayer);
        if (CFODataModel::IsCurrentLayerMark(pLayer))
            m_nBatchCurrentLayer = pLayer->m_nLayerId;
    }
}

// With bKeep the steps of the run become one undo step of the page, otherwise they are all undone.
// The private history is deleted either way. Without an open batch nothing happens.
void CFOViewCore::EndLayerBatch(BOOL bKeep)
{
    if (!m_pLayerBatch)
        return;
    ActionHistory* pBatch = m_pLayerBatch;
    // From here on GetLayerHistory answers with the page's history again; the local pointer alone
    // refers to the batch.
    m_pLayerBatch = nullptr;
    FONamedPtrRing& ring = pBatch->GetUndoRing();
    if (bKeep) {
        // The shapes of each layer kept take the settings that changed during the run, unless
        // the command that runs the dialog does that itself.
        auto* pShapes = new CFODirectActionMacro(m_pModel);
        for (const CFOPLayer& before : m_batchLayers) {
            // A layer deleted during the run is not found here, and one added during it has no
            // entry in m_batchLayers; neither gets shape settings.
            const CFOPLayer* pAfter = m_pModel->FindLayerById(before.m_nLayerId);
            if (pAfter && !m_bLayerShapesByCommand)
                AddLayerShapeSettings(pShapes, before, *pAfter);
        }
        // Run through the batch, the shape settings land in its ring as the newest step and are
        // collected with the others. Without children the macro is not run at all, and it is
        // deleted as a refused one is.
        if (!pShapes->HasChildren() || !pBatch->DoAction(pShapes))
            delete pShapes;
        std::vector<CFOBaseAction*> steps;
        // Popping empties the ring, so that deleting the batch later does not touch actions the
        // macro now holds. It yields the newest first: steps A, B, C arrive as C, B, A, and the
        // reverse walk below adds them as A, B, C.
        while (!ring.IsEmpty())
            steps.push_back(static_cast<CFOBaseAction*>(ring.Pop()));
        if (!steps.empty()) {
            // The steps have run: the macro is recorded as it is, oldest step first.
            auto* pMacro = new CFODirectActionMacro(m_pModel);
            pMacro->SetActionName(FOActionString(IDS_FOACTION_CHANGE_LAYER));
            pMacro->SetRedrawAll(1);
            std::for_each(steps.rbegin(), steps.rend(), [pMacro](CFOBaseAction* p) { pMacro->AddAction(p); });
            // PushUndo records the macro without running it; DoAction would carry out every step a
            // second time.
            m_pModel->GetHistory().PushUndo(pMacro);
            m_pModel->GetHistory().ReportAction(pMacro);
        }
    } else {
        pBatch->UndoSteps(ring.GetCount());
        // The current layer is restored separately, by the id noted at the start, after the undo
        // has brought back layers deleted in the run.
        CFOPLayer* pCurrent = m_nBatchCurrentLayer ? m_pModel->FindLayerById(m_nBatchCurrentLayer) : nullptr;
        // A name no layer has leaves none current, as at the start.
        m_pModel->SetCurrentLayer(pCurrent ? pCurrent->m_strName : m_pModel->MakeUniqueLayerName());
        InvalidateDocRect(TRUE, FALSE, nullptr);
    }
    delete pBatch;
    m_batchLayers.clear();
}

// Offers the layer of a sample shape from the selection and moves the whole selection to the
// chosen one. Choosing the same name again records nothing, even if other selected shapes lie on
// other layers.
void CFOViewCore::OnAssignToLayer()
{
    if (!m_pModel || m_listSelected.IsEmpty())
        return;
    // The macros carry a deselect flag, so the selection may be gone afterwards; the copy still
    // knows which shapes to move and repaint.
    CFOCompList kept;
    kept.AddList(&m_listSelected);
    CString strCurrent;
    if (CFODrawShape* pSample = GetPropertySourceShape())
        if (const CFOPLayer* pLayer = m_pModel->FindLayerById(pSample->GetLayerId()))
            strCurrent = pLayer->m_strName;

    FOPropDialogRun run;
    run.pParent = GetCanvasWnd();
    run.pView = this;
    run.pModel = m_pModel;
    run.values.SetString(FOLayerKey(0), strCurrent);
    run.initial.SetString(FOLayerKey(0), strCurrent);
    if (FORunPropDialog(FO_PROPDLG_LAYER, run) == IDOK) {
        const CString strChosen = run.values.GetString(FOLayerKey(0), strCurrent);
        if (strChosen != strCurrent) {
            if (!strChosen.IsEmpty()) {
                MoveShapesToLayer(&kept, strChosen);
                m_pModel->SetCurrentLayer(strChosen);
            } else {
                auto* pMacro = new CFODirectActionMacro(m_pModel);
                pMacro->SetActionName(LyrText(kLyrPropertiesOfLayer, u"Properties of Layer"));
                // An empty choice gives each shape the layer id 0. The visible, lock and print
                // settings are not touched, unlike in MoveShapesToLayer.
                for (CFODrawShape* pShape : FOShapesOf(&kept))
                    pMacro->AddAction(new CFOPChangeLayerAction(m_pModel, pShape, 0));
                pMacro->SetExtentFlag(1);
                pMacro->SetDeselectFlag(1);
                LyrSubmit(m_pModel->GetHistory(), pMacro);
                m_pModel->SetCurrentLayer(CString());
            }
        }
    }
    RefreshShapeList(&kept, CPoint(0, 0));
}

// Compares the layers before and after the dialog and brings the shapes in line in one macro. Only
// layers that existed before, still exist and have shapes are considered.
void CFOViewCore::OnLayersProperties()
{
    if (!m_pModel)
        return;
    std::vector<CFOPLayer> before;
    for (int i = 0; i < m_pModel->GetLayerCount(); ++i)
        if (const CFOPLayer* pLayer = m_pModel->GetLayerAt(i))
            before.push_back(*pLayer);

    FOPropDialogRun run;
    run.pParent = GetCanvasWnd();
    run.pView = this;
    run.pModel = m_pModel;
    // Set only while the dialog runs, so that a batch kept during that time does not write the
    // same shape settings. It is reset before the result is tested, so cancelling cannot leave it
    // set.
    m_bLayerShapesByCommand = TRUE;
    const int nResult = FORunPropDialog(FO_PROPDLG_LAYERLIST, run);
    m_bLayerShapesByCommand = FALSE;
    if (nResult != IDOK)
        return;

    auto* pMacro = new CFODirectActionMacro(m_pModel);
    pMacro->SetActionName(LyrText(kLyrPropertiesOfLayer, u"Properties of Layer"));
    for (const CFOPLayer& old : before) {
        // A layer deleted in the dialog is skipped: its former shapes keep their settings.
        const CFOPLayer* pNow = m_pModel->FindLayerById(old.m_nLayerId);
        if (!pNow)
            continue;
        CFOCompList shapes;
        if (m_pModel->ClearLayerShapes(&shapes, old.m_nLayerId) == 0 || shapes.IsEmpty())
            continue;
        // One action serves all shapes of the layer. It joins the macro only if a setting changed;
        // otherwise it is still owned here and deleted.
        CFOMultiShapePropAction* pProps = m_pModel->CreateShapesPropAction();
        BOOL bChanged = FALSE;
        if (!old.m_bVisible != !pNow->m_bVisible) {
            pProps->AddListBool(&shapes, pNow->m_bVisible ? TRUE : FALSE, P_ID_VISIBLE);
            bChanged = TRUE;
        }
        if (!old.m_bLocked != !pNow->m_bLocked) {
            pProps->AddListBool(&shapes, pNow->m_bLocked ? TRUE : FALSE, P_ID_LOCK);
            bChanged = TRUE;
        }
        if (!old.m_nSetting7 != !pNow->m_nSetting7) {
            pProps->AddListBool(&shapes, pNow->m_nSetting7 ? TRUE : FALSE, P_ID_PRINTPROTECT);
            bChanged = TRUE;
        }
        if (bChanged)
            pMacro->AddAction(pProps);
        else
            delete pProps;
    }
    // An empty macro is dropped, or the user would find an undo step that does nothing.
    if (!pMacro->HasChildren()) {
        delete pMacro;
        return;
    }
    pMacro->SetExtentFlag(1);
    pMacro->SetDeselectFlag(1);
    LyrSubmit(m_pModel->GetHistory(), pMacro);
}

void CFOViewCore::OnUpdateLayerCommand(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode());
}

// Moved shapes also take over the layer's visible, lock and print settings, whatever they had
// before. Id and settings change in one macro, so a single undo restores both. An unknown layer
// name or an empty list changes nothing.
void CFOViewCore::MoveShapesToLayer(CFOCompList* pShapes, const CString& strName)
{
    const CFOPLayer* pLayer = m_pModel ? m_pModel->FindLayerByName(strName) : nullptr;
    if (!pLayer || !pShapes || pShapes->IsEmpty())
        return;
    auto* pMacro = new CFODirectActionMacro(m_pModel);
    pMacro->SetActionName(FOActionString(IDS_FOACTION_CHANGE_LAYER));
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        auto* pSet = new CFOShapeIntAction(m_pModel, pShape);
        pSet->m_nPropId = P_ID_LAYER_ID;
        pSet->SetNewValue(pLayer->m_nLayerId);
        pMacro->AddAction(pSet);
    }
    CFOMultiShapePropAction* pProps = m_pModel->CreateShapesPropAction();
    pProps->AddListBool(pShapes, pLayer->m_bVisible ? TRUE : FALSE, P_ID_VISIBLE);
    pProps->AddListBool(pShapes, pLayer->m_bLocked ? TRUE : FALSE, P_ID_LOCK);
    pProps->AddListBool(pShapes, pLayer->m_nSetting7 ? TRUE : FALSE, P_ID_PRINTPROTECT);
    pMacro->AddAction(pProps);
    pMacro->SetExtentFlag(1);
    pMacro->SetDeselectFlag(1);
    LyrSubmit(m_pModel->GetHistory(), pMacro);
}
