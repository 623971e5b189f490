/*
 * Carries out the adding and removing of shapes on a page, in a composite and in the background
 * band, and builds the action that reverses or repeats each step. Execute changes the model; a
 * remove from the page or a composite also notes the positions of the shapes, which MakeUndoAction
 * hands to the matching add. For these removes the order is therefore Execute first, then
 * MakeUndoAction. The list actions share two helpers: CollectRecorded picks the shapes that were
 * really taken out, and PlacementOrder decides in which order they go back.
 */
#include "action/foaddremoveaction.h"

#include "action/foactionpageops.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "page/fobandshape.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "shape/focompositeshape.h"

#include <algorithm>
#include <vector>

// IMPLEMENT_DYNAMIC supplies the MFC run-time class data behind IsKindOf. Its second argument has
// to name the base class, so it must change together with the class declaration.
IMPLEMENT_DYNAMIC(CFOAddCompAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFORemoveCompAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOAddCompsAction, CFOShapeListAction)
IMPLEMENT_DYNAMIC(CFORemoveCompsAction, CFOShapeListAction)
IMPLEMENT_DYNAMIC(CFOAddShapesToBackAction, CFOShapeListAction)
IMPLEMENT_DYNAMIC(CFORemoveShapesFromBackAction, CFOShapeListAction)
IMPLEMENT_DYNAMIC(CFOAddShapesToCompositeAction, CFOShapeListAction)
IMPLEMENT_DYNAMIC(CFORemoveShapesFromCompositeAction, CFOShapeListAction)

namespace {

// A shape paired with its target position, used only while a list is being put back.
struct Placed {
    CFODrawShape* pShape;
    int nIndex;  // -1: appended
};

// The shapes of the list in the order in which they go back: those with a recorded position
// by ascending position (list order among equals), then the others in list order. Putting
// each back at its position in this order rebuilds the former order whatever the order of
// the list.
std::vector<Placed> PlacementOrder(const CFOCompList& list, const FOShapeIndexMap& indices)
{
    // Two lists keep the shapes without a usable position out of the sort; their -1 would
    // otherwise bring them to the front.
    std::vector<Placed> indexed, appended;
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
        CFODrawShape* pShape = list.GetNext(pos);
        // Null entries are dropped here, so the callers can use pShape without a test of their
        // own.
        if (!pShape)
            continue;
        const auto it = indices.find(pShape);
        // A negative recorded position counts as none, just like a missing entry.
        if (it != indices.end() && it->second >= 0)
            indexed.push_back({pShape, it->second});
        else
            appended.push_back({pShape, -1});
    }
    // Ascending order matters because each insertion shifts what follows. Take A B C D E with B
    // (1) and D (3) removed, which leaves A C E. B at 1 gives A B C E, then D at 3 gives A B C D
    // E. Starting with D would put it behind E, and B at 1 would then give A B C E D.
    std::stable_sort(indexed.begin(), indexed.end(), [](const Placed& a, const Placed& b) { return a.nIndex < b.nIndex; });
    indexed.insert(indexed.end(), appended.begin(), appended.end());
    return indexed;
}

// A list of the shapes that have a recorded position.
void CollectRecorded(const CFOCompList& list, const FOShapeIndexMap& indices, CFOCompList& out)
{
    // Walks the list and not the map, because an unordered_map has no dependable order and the
    // result should keep the order of the list.
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;)
        if (CFODrawShape* pShape = list.GetNext(pos); pShape && indices.count(pShape))
            out.AddTail(pShape);
}

CString ActionText(UINT nID)
{
    return FOActionString(nID);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CFOAddCompAction

int CFOAddCompAction::GetActionType() const
{
    return FO_ACTION_ADD_COMP;
}

// Chooses among four ways in: onto the page or into a composite, and there appended, inserted at
// an index, or attached as a port. Fails without a shape, or when the page does not take it.
BOOL CFOAddCompAction::Execute()
{
    if (!m_pShape)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    if (!m_pComposite) {
        FOActionPageOps& ops = FOGetActionPageOps();
        // A negative index means append, which goes straight to the model; only a real position
        // needs the page operations.
        if (m_nIndex < 0)
            return m_pModel && m_pModel->AddShape(m_pShape);
        return ops.InsertShape(m_pModel, m_pShape, m_nIndex);
    }
    // Ports are attached through AddPort and not as children, so m_nIndex plays no part for them.
    // The test has to come before the child branches.
    if (FOIsPortShape(m_pShape)) {
        m_pComposite->AddPort(m_pShape);
        return TRUE;
    }
    if (m_nIndex < 0)
        m_pComposite->AddChild(m_pShape);
    else
        FOInsertChildAt(m_pComposite, m_pShape, m_nIndex);
    return TRUE;
}

// The remove needs no index, since it looks up the current position itself when it runs.
CFOBaseAction* CFOAddCompAction::MakeUndoAction()
{
    auto* pUndo = new CFORemoveCompAction(m_pModel, m_pShape);
    pUndo->SetComposite(m_pComposite);
    return pUndo;
}

CFOBaseAction* CFOAddCompAction::MakeRedoAction()
{
    auto* pRedo = new CFOAddCompAction(m_pModel, m_pShape);
    pRedo->SetComposite(m_pComposite);
    // The index goes along so that the redo puts the shape at the same place as the first run and
    // does not append it.
    pRedo->SetIndex(m_nIndex);
    return pRedo;
}

void CFOAddCompAction::GetActionName(CString& strName) const
{
    strName = ActionText(IDS_FOACTION_ADD_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// CFORemoveCompAction

int CFORemoveCompAction::GetActionType() const
{
    return FO_ACTION_REMOVE_COMP;
}

// Looks up the position before the removal, as the shape can no longer be found afterwards. The
// position is kept in m_nIndex for MakeUndoAction.
BOOL CFORemoveCompAction::Execute()
{
    if (!m_pShape)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    if (m_pComposite) {
        // A port leaves through the link services, and without them the removal fails. No index is
        // recorded, and none is needed: the undo attaches the port again with AddPort.
        if (FOIsPortShape(m_pShape)) {
            FOLinkActionServices* pLinks = FOGetLinkActionServices();
            return pLinks && pLinks->RemovePort(m_pComposite, m_pShape);
        }
        const int nIndex = FOFindChildIndex(m_pComposite, m_pShape);
        // Not a child of this composite: leave before m_nIndex is overwritten and before anything
        // is removed.
        if (nIndex < 0)
            return FALSE;
        m_nIndex = nIndex;
        m_pComposite->RemoveChild(m_pShape);
        return TRUE;
    }
    // The && keeps RemoveShape from running for a shape that is not on the page.
    m_nIndex = FOGetActionPageOps().IndexOfShape(m_pModel, m_pShape);
    return m_nIndex >= 0 && m_pModel->RemoveShape(m_pShape) != 0;
}

// Call this after Execute. Before that m_nIndex is still -1, unless it was set from outside, and
// the undo would append the shape and not restore its place.
CFOBaseAction* CFORemoveCompAction::MakeUndoAction()
{
    auto* pUndo = new CFOAddCompAction(m_pModel, m_pShape);
    pUndo->SetComposite(m_pComposite);
    pUndo->SetIndex(m_nIndex);
    return pUndo;
}

CFOBaseAction* CFORemoveCompAction::MakeRedoAction()
{
    auto* pRedo = new CFORemoveCompAction(m_pModel, m_pShape);
    pRedo->SetComposite(m_pComposite);
    pRedo->SetIndex(m_nIndex);
    return pRedo;
}

void CFORemoveCompAction::GetActionName(CString& strName) const
{
    strName = ActionText(IDS_FOACTION_REMOVE_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// CFOAddCompsAction

int CFOAddCompsAction::GetActionType() const
{
    return FO_ACTION_ADD_COMPS;
}

BOOL CFOAddCompsAction::Execute()
{
    if (!m_pModel || m_pShapes->IsEmpty())
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    // Without recorded positions this is a first-time add, and the model takes the list in one
    // call.
    if (m_indices.empty()) {
        m_pModel->AddShapes(m_pShapes.get());
        return TRUE;
    }
    FOActionPageOps& ops = FOGetActionPageOps();
    for (const Placed& entry : PlacementOrder(*m_pShapes, m_indices)) {
        // The count is read anew for each shape, because the page grows during the loop. A
        // position at or past the current end becomes an append: with three shapes on the page,
        // index 2 inserts and index 3 appends.
        if (entry.nIndex >= 0 && entry.nIndex < m_pModel->GetShapeCount())
            ops.InsertShape(m_pModel, entry.pShape, entry.nIndex);
        else
            m_pModel->AddShape(entry.pShape);
    }
    return TRUE;
}

// No index map is passed on: the remove records the positions afresh when it executes.
CFOBaseAction* CFOAddCompsAction::MakeUndoAction()
{
    return new CFORemoveCompsAction(m_pModel, m_pShapes.get());
}

CFOBaseAction* CFOAddCompsAction::MakeRedoAction()
{
    auto* pRedo = new CFOAddCompsAction(m_pModel, m_pShapes.get());
    pRedo->SetIndexMap(m_indices);
    return pRedo;
}

void CFOAddCompsAction::GetActionName(CString& strName) const
{
    strName = ActionText(IDS_FOACTION_ADD_SHAPES);
}

// ---------------------------------------------------------------------------------------------
// CFORemoveCompsAction

int CFORemoveCompsAction::GetActionType() const
{
    return FO_ACTION_REMOVE_COMPS;
}

BOOL CFORemoveCompsAction::Execute()
{
    if (!m_pModel)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    // A redo arrives with the map of the earlier run. It is emptied so that no position from that
    // run survives for a shape that is no longer on the page.
    m_indices.clear();
    FOActionPageOps& ops = FOGetActionPageOps();
    // All positions are taken before anything is removed, so they all refer to the same
    // undisturbed page. Shapes that are not on the page get no entry, which is how the undo later
    // recognises them.
    for (CFOCompList::POSITION pos = m_pShapes->GetHeadPosition(); pos;) {
        CFODrawShape* pShape = m_pShapes->GetNext(pos);
        const int nIndex = ops.IndexOfShape(m_pModel, pShape);
        if (nIndex >= 0)
            m_indices[pShape] = nIndex;
    }
    return m_pModel->RemoveShapes(m_pShapes.get()) != 0;
}

CFOBaseAction* CFORemoveCompsAction::MakeUndoAction()
{
    // Only what was on the page goes back onto it.
    CFOCompList removed;
    // Before Execute the map is normally empty, so this list is empty too, and the undo's Execute
    // then returns FALSE without touching the page.
    CollectRecorded(*m_pShapes, m_indices, removed);
    auto* pUndo = new CFOAddCompsAction(m_pModel, &removed);
    pUndo->SetIndexMap(m_indices);
    return pUndo;
}

CFOBaseAction* CFORemoveCompsAction::MakeRedoAction()
{
    auto* pRedo = new CFORemoveCompsAction(m_pModel, m_pShapes.get());
    // Execute replaces this map. Until then it lets an undo built from the redo action work with
    // the earlier positions.
    pRedo->SetIndexMap(m_indices);
    return pRedo;
}

void CFORemoveCompsAction::GetActionName(CString& strName) const
{
    strName = ActionText(IDS_FOACTION_REMOVE_SHAPES);
}

// ---------------------------------------------------------------------------------------------
// The background band

int CFOAddShapesToBackAction::GetActionType() const
{
    return FO_ACTION_ADD_SHAPES_TO_BACK;
}

// Needs a model with a background band and fails otherwise. Success does not mean that something
// was added: a list of shapes the band already holds also gives TRUE.
BOOL CFOAddShapesToBackAction::Execute()
{
    CFOBackShape* pBand = m_pModel ? m_pModel->GetMasterShape() : nullptr;
    if (!pBand)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    for (CFOCompList::POSITION pos = m_pShapes->GetHeadPosition(); pos;) {
        CFODrawShape* pShape = m_pShapes->GetNext(pos);
        // A position at or past the count is read as "not in the band". The test keeps a shape
        // from being entered twice, also when the list names it twice.
        if (pShape && pBand->GetShapes()->GetPos(pShape) >= pBand->GetShapes()->GetCount())
            pBand->AddShape(pShape);
    }
    return TRUE;
}

CFOBaseAction* CFOAddShapesToBackAction::MakeUndoAction()
{
    return new CFORemoveShapesFromBackAction(m_pModel, m_pShapes.get());
}

CFOBaseAction* CFOAddShapesToBackAction::MakeRedoAction()
{
    return new CFOAddShapesToBackAction(m_pModel, m_pShapes.get());
}

void CFOAddShapesToBackAction::GetActionName(CString& strName) const
{
    strName = ActionText(IDS_FOACTION_ADD_SHAPES);
}

int CFORemoveShapesFromBackAction::GetActionType() const
{
    return FO_ACTION_REMOVE_SHAPES_FROM_BACK;
}

// Asks the band to drop each shape in turn. The result only says that there was a band, not how
// many shapes left it.
BOOL CFORemoveShapesFromBackAction::Execute()
{
    CFOBackShape* pBand = m_pModel ? m_pModel->GetMasterShape() : nullptr;
    if (!pBand)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    for (CFOCompList::POSITION pos = m_pShapes->GetHeadPosition(); pos;)
        if (CFODrawShape* pShape = m_pShapes->GetNext(pos))
            pBand->RemoveShape(pShape);
    return TRUE;
}

CFOBaseAction* CFORemoveShapesFromBackAction::MakeUndoAction()
{
    return new CFOAddShapesToBackAction(m_pModel, m_pShapes.get());
}

CFOBaseAction* CFORemoveShapesFromBackAction::MakeRedoAction()
{
    return new CFORemoveShapesFromBackAction(m_pModel, m_pShapes.get());
}

void CFORemoveShapesFromBackAction::GetActionName(CString& strName) const
{
    strName = ActionText(IDS_FOACTION_REMOVE_SHAPES);
}

// ---------------------------------------------------------------------------------------------
// Composites

int CFOAddShapesToCompositeAction::GetActionType() const
{
    return FO_ACTION_ADD_SHAPES_TO_COMPOSITE;
}

// Works like the page version, with the composite's children in place of the page's shapes. An
// empty index map means a first-time add, so every shape is appended in list order.
BOOL CFOAddShapesToCompositeAction::Execute()
{
    if (!m_pComposite)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    // Shapes put back (with recorded positions) are new shapes again, and so is the composite.
    const BOOL bReinsert = !m_indices.empty();
    for (const Placed& entry : PlacementOrder(*m_pShapes, m_indices)) {
        // Only shapes coming back from a removal are marked here; on a first add their flag is
        // left as it is. The composite is marked in both cases, after the loop.
        if (bReinsert)
            entry.pShape->SetNewShape(1);
        // GetChildCount grows with each shape placed, so a recorded index that lies past the end
        // now may be valid once lower ones are back.
        if (entry.nIndex >= 0 && entry.nIndex < m_pComposite->GetChildCount())
            FOInsertChildAt(m_pComposite, entry.pShape, entry.nIndex);
        else
            m_pComposite->AddChild(entry.pShape);
    }
    m_pComposite->SetNewShape(1);
    return TRUE;
}

CFOBaseAction* CFOAddShapesToCompositeAction::MakeUndoAction()
{
    auto* pUndo = new CFORemoveShapesFromCompositeAction(m_pModel, m_pShapes.get());
    pUndo->SetComposite(m_pComposite);
    return pUndo;
}

CFOBaseAction* CFOAddShapesToCompositeAction::MakeRedoAction()
{
    auto* pRedo = new CFOAddShapesToCompositeAction(m_pModel, m_pShapes.get());
    pRedo->SetComposite(m_pComposite);
    pRedo->SetIndexMap(m_indices);
    return pRedo;
}

void CFOAddShapesToCompositeAction::GetActionName(CString& strName) const
{
    strName = ActionText(IDS_FOACTION_ADD_SHAPES);
}

int CFORemoveShapesFromCompositeAction::GetActionType() const
{
    return FO_ACTION_REMOVE_SHAPES_FROM_COMPOSITE;
}

// Runs in two passes, first recording and then removing. With children A B C and a list of A and
// B, the first pass records 0 and 1. If A were removed before B was looked up, B would get 0 as
// well, and the undo would build B A C.
BOOL CFORemoveShapesFromCompositeAction::Execute()
{
    if (!m_pComposite)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    m_indices.clear();
    for (CFOCompList::POSITION pos = m_pShapes->GetHeadPosition(); pos;) {
        CFODrawShape* pShape = m_pShapes->GetNext(pos);
        const int nIndex = FOFindChildIndex(m_pComposite, pShape);
        if (nIndex >= 0)
            m_indices[pShape] = nIndex;
    }
    // Leaves before the second pass, so a failed call has changed no children.
    if (m_indices.empty())
        return FALSE;
    // The map serves as the filter: only shapes found to be children in the first pass are passed
    // to RemoveChild.
    for (CFOCompList::POSITION pos = m_pShapes->GetHeadPosition(); pos;)
        if (CFODrawShape* pShape = m_pShapes->GetNext(pos); pShape && m_indices.count(pShape))
            m_pComposite->RemoveChild(pShape);
    return TRUE;
}

CFOBaseAction* CFORemoveShapesFromCompositeAction::MakeUndoAction()
{
    CFOCompList removed;
    // Shapes of the list that were not children are left out, otherwise the undo would append them
    // to a composite they were never in.
    CollectRecorded(*m_pShapes, m_indices, removed);
    auto* pUndo = new CFOAddShapesToCompositeAction(m_pModel, &removed);
    pUndo->SetComposite(m_pComposite);
    pUndo->SetIndexMap(m_indices);
    return pUndo;
}

CFOBaseAction* CFORemoveShapesFromCompositeAction::MakeRedoAction()
{
    auto* pRedo = new CFORemoveShapesFromCompositeAction(m_pModel, m_pShapes.get());
    pRedo->SetComposite(m_pComposite);
    pRedo->SetIndexMap(m_indices);
    return pRedo;
}

void CFORemoveShapesFromCompositeAction::GetActionName(CString& strName) const
{
    strName = ActionText(IDS_FOACTION_REMOVE_SHAPES);
}
