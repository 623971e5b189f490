#include "core/foviewcore.h"

#include "action/foactionhistory.h"
#include "action/foactionres.h"
#include "action/folayeraction.h"
#include "action/fopropaction.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "shape/folayer.h"

#include <algorithm>
#include <vector>

// The layer operations of the layer dialogs and the batch that holds one dialog run as a
// single undo step.

namespace {

// Deep enough that a batch keeps every step of one dialog run.
constexpr int kLyrBatchDepth = 100000;

}  // namespace

ActionHistory& CFOViewCore::GetLayerHistory() { return m_pLayerBatch ? *m_pLayerBatch : m_pModel->GetHistory(); }

void CFOViewCore::AddLayer(CString& strUsed, const CString& strName)
{
    strUsed.Empty();
    if (!m_pModel)
        return;
    CFOPLayer layer;
    layer.m_strName = strName.IsEmpty() || m_pModel->FindLayerByName(strName) ? m_pModel->MakeUniqueLayerName() : strName;
    layer.m_nLayerId = m_pModel->NextLayerId();
    auto* pAction = new CFOPAddLayerAction(m_pModel, layer);
    if (GetLayerHistory().DoAction(pAction))
        strUsed = layer.m_strName;
    else
        delete pAction;
}

void CFOViewCore::RemoveLayer(const CString& strName)
{
    CFOPLayer* pLayer = m_pModel ? m_pModel->FindLayerByName(strName) : nullptr;
    if (!pLayer)
        return;
    const CFOPLayer copy(*pLayer);
    CFOCompList shapes;
    m_pModel->CollectLayerShapes(&shapes, copy.m_nLayerId);
    if (m_macroRecorder.GetOpenMacro() == nullptr)
        m_macroRecorder.SetPage(m_pModel, &GetLayerHistory());
    m_macroRecorder.BeginMacroAction(IDS_FOACTION_REMOVE_LAYER, 0, 0, 1, FALSE);
    RemoveReplacedShapes(&shapes, TRUE);
    m_macroRecorder.RecordAction(new CFOPRemoveLayerAction(m_pModel, copy));
    m_macroRecorder.EndMacroAction();
    if (m_macroRecorder.GetOpenMacro() == nullptr)
        m_macroRecorder.SetPage(m_pModel, &m_pModel->GetHistory());
}

void CFOViewCore::RenameLayer(const int& nLayerId, const CString& strName)
{
    if (!m_pModel)
        return;
    auto* pAction = new CFOPRenameLayerAction(m_pModel, nLayerId, strName);
    if (!GetLayerHistory().DoAction(pAction))
        delete pAction;
}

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
        CFOPLayer changed(old);
        changed.m_bVisible = bVisible;
        changed.m_bLocked = bLocked;
        changed.m_nSetting7 = bPrintProtect;
        AddLayerShapeSettings(pMacro, old, changed);
    }
    if (!GetLayerHistory().DoAction(pMacro))
        delete pMacro;
}

void CFOViewCore::AddLayerShapeSettings(CFODirectActionMacro* pMacro, const CFOPLayer& before, const CFOPLayer& after)
{
    std::vector<std::pair<int, BOOL>> props;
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
        m_batchLayers.push_back(*pLayer);
        if (CFODataModel::IsCurrentLayerMark(pLayer))
            m_nBatchCurrentLayer = pLayer->m_nLayerId;
    }
}

void CFOViewCore::EndLayerBatch(BOOL bKeep)
{
    if (!m_pLayerBatch)
        return;
    ActionHistory* pBatch = m_pLayerBatch;
    m_pLayerBatch = nullptr;
    FONamedPtrRing& ring = pBatch->GetUndoRing();
    if (bKeep) {
        // The shapes of each layer kept take the settings that changed during the run.
        auto* pShapes = new CFODirectActionMacro(m_pModel);
        for (const CFOPLayer& before : m_batchLayers)
            if (const CFOPLayer* pAfter = m_pModel->FindLayerById(before.m_nLayerId))
                AddLayerShapeSettings(pShapes, before, *pAfter);
        if (!pShapes->HasChildren() || !pBatch->DoAction(pShapes))
            delete pShapes;
        std::vector<CFOBaseAction*> steps;
        while (!ring.IsEmpty())
            steps.push_back(static_cast<CFOBaseAction*>(ring.Pop()));
        if (!steps.empty()) {
            // The steps have run: the macro is recorded as it is, oldest step first.
            auto* pMacro = new CFODirectActionMacro(m_pModel);
            pMacro->SetActionName(FOActionString(IDS_FOACTION_CHANGE_LAYER));
            pMacro->SetRedrawAll(1);
            std::for_each(steps.rbegin(), steps.rend(), [pMacro](CFOBaseAction* p) { pMacro->AddAction(p); });
            m_pModel->GetHistory().PushUndo(pMacro);
            m_pModel->GetHistory().ReportAction(pMacro);
        }
    } else {
        pBatch->UndoSteps(ring.GetCount());
        CFOPLayer* pCurrent = m_nBatchCurrentLayer ? m_pModel->FindLayerById(m_nBatchCurrentLayer) : nullptr;
        // A name no layer has leaves none current, as at the start.
        m_pModel->SetCurrentLayer(pCurrent ? pCurrent->m_strName : m_pModel->MakeUniqueLayerName());
        InvalidateDocRect(TRUE, FALSE, nullptr);
    }
    delete pBatch;
    m_batchLayers.clear();
}
