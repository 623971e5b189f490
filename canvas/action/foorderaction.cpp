/*
 * Changes the stacking order of shapes as undoable steps. A single step applies one order kind to
 * one shape, a macro gathers such steps as children for many shapes, and a third action moves a
 * shape between two explicit indices. Running a step alters its own members: the single step flips
 * its kind and the index step corrects its target. Undo and redo actions are built from those
 * altered members, so Execute has to come first.
 */
#include "action/foorderaction.h"

#include "action/foactionpageops.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "support/fopcontainer.h"

IMPLEMENT_DYNAMIC(CFOOrderSingleAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOOrderAction, CFOShapeMacro)
IMPLEMENT_DYNAMIC(CFOChangeOrdNum, CFOShapeAction)

namespace {

// Kinds outside the four moves, FO_ORDER_NONE included, map to FO_ORDER_NONE, which moves nothing.
int OppositeKind(int nKind)
{
    switch (nKind) {
    case FO_ORDER_TO_FRONT: return FO_ORDER_TO_BACK;
    case FO_ORDER_TO_BACK: return FO_ORDER_TO_FRONT;
    case FO_ORDER_FORWARD: return FO_ORDER_BACKWARD;
    case FO_ORDER_BACKWARD: return FO_ORDER_FORWARD;
    default: return FO_ORDER_NONE;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CFOOrderSingleAction

int CFOOrderSingleAction::GetActionType() const
{
    return FO_ACTION_ORDER_SINGLE;
}

BOOL CFOOrderSingleAction::Execute()
{
    SetUpdateRect(GetUpdateRect());
    // Saved before the flip at the end of the method, because the redo needs the kind that was
    // run.
    m_nExecuted = m_nKind;
    FOActionPageOps& ops = FOGetActionPageOps();
    // An index of 0 or more marks an undo step: the shape goes straight to that index and the kind
    // is not used for the move.
    if (m_nRestoreIndex >= 0) {
        ops.MoveShapeToIndex(m_pModel, m_pShape, m_nRestoreIndex);
    } else {
        // Has to be read before the switch moves the shape.
        m_nOldIndex = ops.IndexOfShape(m_pModel, m_pShape);
        switch (m_nKind) {
        case FO_ORDER_TO_FRONT: ops.BringToFront(m_pModel, m_pShape); break;
        case FO_ORDER_TO_BACK: ops.SendToBack(m_pModel, m_pShape); break;
        case FO_ORDER_FORWARD: ops.BringForward(m_pModel, m_pShape); break;
        case FO_ORDER_BACKWARD: ops.SendBackward(m_pModel, m_pShape); break;
        default: break;
        }
    }
    // From here on m_nKind describes the inverse, which MakeUndoAction passes on. Running the same
    // object a second time would therefore apply the opposite kind.
    m_nKind = OppositeKind(m_nKind);
    return TRUE;
}

CFOBaseAction* CFOOrderSingleAction::MakeUndoAction()
{
    auto* pUndo = new CFOOrderSingleAction(m_pModel, m_pShape);
    pUndo->SetNewOrder(m_nKind);
    // The opposite kind alone would not restore the order: a shape at index 2 of 5 brought to the
    // front and then sent to the back ends at 0. The recorded index returns it to 2; the kind
    // takes effect only if that index is negative.
    pUndo->m_nRestoreIndex = m_nOldIndex;
    return pUndo;
}

CFOBaseAction* CFOOrderSingleAction::MakeRedoAction()
{
    auto* pRedo = new CFOOrderSingleAction(m_pModel, m_pShape);
    pRedo->SetNewOrder(m_nExecuted);
    return pRedo;
}

void CFOOrderSingleAction::GetActionName(CString& strName) const
{
    static constexpr UINT kNames[] = {IDS_FOACTION_ORDER_NONE, IDS_FOACTION_BRING_TO_FRONT, IDS_FOACTION_SEND_TO_BACK,
                                      IDS_FOACTION_BRING_FORWARD, IDS_FOACTION_SEND_BACKWARD};
    // The kind is the index into kNames, so the table has to follow the order of the FO_ORDER_
    // values. The range test keeps other values from reading outside it.
    strName = FOActionString(m_nKind >= FO_ORDER_NONE && m_nKind <= FO_ORDER_BACKWARD ? kNames[m_nKind]
                                                                                      : IDS_FOACTION_UNKNOWN);
}

// ---------------------------------------------------------------------------------------------
// CFOOrderAction

int CFOOrderAction::GetActionType() const
{
    return FO_ACTION_ORDER;
}

// A shape already in the list is ignored, so its first order kind stands. Null shapes are ignored
// too.
void CFOOrderAction::AddShapeOrder(CFODrawShape* pShape, const int& nKind)
{
    if (!pShape || m_pShapes->Find(pShape))
        return;
    m_pShapes->AddTail(pShape);
    auto* pChild = new CFOOrderSingleAction(m_pModel, pShape);
    pChild->SetNewOrder(nKind);
    m_actions.AddTail(pChild);
}

// Makes one child per non-null entry in container order, without the duplicate check of
// AddShapeOrder: a shape held twice gets two children and two list entries.
void CFOOrderAction::AddShapesOrder(FOPContainer* pShapes, const int& nKind)
{
    if (!pShapes)
        return;
    const ULONG n = pShapes->GetCount();
    for (ULONG i = 0; i < n; ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i))) {
            auto* pChild = new CFOOrderSingleAction(m_pModel, pShape);
            pChild->SetNewOrder(nKind);
            m_actions.AddTail(pChild);
        }
    for (ULONG i = 0; i < n; ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
            m_pShapes->AddTail(pShape);
}

void CFOOrderAction::AddListOrder(CFOCompList* pShapes, const int& nKind)
{
    if (!pShapes)
        return;
    for (CFOCompList::POSITION pos = pShapes->GetHeadPosition(); pos;)
        if (CFODrawShape* pShape = pShapes->GetNext(pos)) {
            auto* pChild = new CFOOrderSingleAction(m_pModel, pShape);
            pChild->SetNewOrder(nKind);
            m_actions.AddTail(pChild);
        }
    // The caller may pass the action's own list. Its shapes then get their children, but appending
    // the list to itself would enter every shape twice.
    if (pShapes != m_pShapes.get())
        m_pShapes->AddList(pShapes);
}

CFOBaseAction* CFOOrderAction::MakeUndoAction()
{
    auto* pUndo = new CFOOrderAction(m_pModel);
    pUndo->FillUndoOf(*this);
    return pUndo;
}

CFOBaseAction* CFOOrderAction::MakeRedoAction()
{
    auto* pRedo = new CFOOrderAction(m_pModel);
    pRedo->FillRedoOf(*this);
    return pRedo;
}

void CFOOrderAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_ORDER_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// CFOChangeOrdNum

int CFOChangeOrdNum::GetActionType() const
{
    return FO_ACTION_CHANGE_ORD_NUM;
}

// With five shapes, a move from index 1 to 9 that lands at 4 leaves m_nNewIndex at 4, and the undo
// then moves 4 back to 1. If nothing stood at index 1, both indices become 1 and the undo changes
// no order.
BOOL CFOChangeOrdNum::Execute()
{
    SetUpdateRect(GetUpdateRect());
    if (m_pModel) {
        m_pModel->RenumberShapes();
        // The step keeps the move it made, so that its inverse takes back exactly that: none
        // when nothing stood at the old index, the landing place when the target was past an end.
        if (CFODrawShape* pMoved = m_pModel->MoveShapeOrder(m_nOldIndex, m_nNewIndex); !pMoved)
            m_nNewIndex = m_nOldIndex;
        else if (m_nNewIndex != m_nOldIndex)
            m_nNewIndex = m_pModel->GetShapeZIndex(pMoved);
    }
    return TRUE;
}

// Swaps the two indices. The shape pointer is only passed along; the move itself picks the shape
// by its index, so the steps have to be undone in reverse order.
CFOBaseAction* CFOChangeOrdNum::MakeUndoAction()
{
    auto* pUndo = new CFOChangeOrdNum(m_pModel, m_pShape);
    pUndo->SetNewOrder(m_nOldIndex);
    pUndo->SetOldOrder(m_nNewIndex);
    return pUndo;
}

CFOBaseAction* CFOChangeOrdNum::MakeRedoAction()
{
    auto* pRedo = new CFOChangeOrdNum(m_pModel, m_pShape);
    pRedo->SetNewOrder(m_nNewIndex);
    pRedo->SetOldOrder(m_nOldIndex);
    return pRedo;
}

void CFOChangeOrdNum::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_LAYOUT_ORDER);
}
