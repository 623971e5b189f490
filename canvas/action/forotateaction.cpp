/*
 * Turns shapes by handing a centre and an angle to the page operations, and reverses a turn with
 * the negated angle rather than with saved geometry. The macro's AddShapes builds the children and
 * its Execute runs them, while the list action passes its two lists on in a single call. Making an
 * undo or redo action turns nothing by itself: it only builds a new action from the fields of the
 * present one.
 */
#include "action/forotateaction.h"

#include "action/foactionpageops.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "page/focomplist.h"
#include "shape/fodrawshape.h"

IMPLEMENT_DYNAMIC(CFORotateExtendAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFORotateAction, CFOShapeMacro)
IMPLEMENT_DYNAMIC(CFONewRotateAction, CFOShapeListAction)

// ---------------------------------------------------------------------------------------------
// CFORotateExtendAction

int CFORotateExtendAction::GetActionType() const
{
    return FO_ACTION_ROTATE_EXTEND;
}

BOOL CFORotateExtendAction::Execute()
{
    if (!m_pShape)
        return FALSE;
    // The rectangle is taken while the shape still stands at its old place, so this line has to
    // come before the turn.
    SetUpdateRect(GetUpdateRect());
    return FOGetActionPageOps().RotateShapeAbout(m_pModel, m_pShape, m_cx, m_cy, m_nAngle);
}

CFOBaseAction* CFORotateExtendAction::MakeUndoAction()
{
    // A turn of 300 is undone by one of -300, and the undo of that undo turns by 300 again. The
    // constructor leaves the centre at 0, 0, so it has to be copied over separately.
    auto* pUndo = new CFORotateExtendAction(m_pModel, m_pShape, -m_nAngle);
    pUndo->SetRotateCenter(m_cx, m_cy);
    return pUndo;
}

CFOBaseAction* CFORotateExtendAction::MakeRedoAction()
{
    auto* pRedo = new CFORotateExtendAction(m_pModel, m_pShape, m_nAngle);
    pRedo->SetRotateCenter(m_cx, m_cy);
    return pRedo;
}

void CFORotateExtendAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_ROTATE_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// CFORotateAction

int CFORotateAction::GetActionType() const
{
    return FO_ACTION_ROTATE;
}

void CFORotateAction::AddShapes(const CFOCompList* pShapes, int nAngle)
{
    if (!pShapes)
        return;
    for (CFOCompList::POSITION pos = pShapes->GetHeadPosition(); pos;) {
        CFODrawShape* pShape = pShapes->GetNext(pos);
        if (!pShape || FOIsLinkShape(pShape))
            continue;
        auto* pChild = new CFORotateExtendAction(m_pModel, pShape, nAngle);
        // The centre is read now and kept in the child, so a later run turns about this point even
        // if the shape's own centre has moved since.
        double x = 0.0, y = 0.0;
        pShape->GetRotateCenterD(x, y);
        pChild->SetRotateCenter(x, y);
        m_actions.AddTail(pChild);
    }
    // The whole list is held, links included, so it can be longer than the list of children. A
    // list of links only adds no child, yet Execute does not see it as empty.
    m_pShapes->AddList(pShapes);
}

BOOL CFORotateAction::Execute()
{
    if (!m_pShapes->IsEmpty())
        RunChildren();
    return TRUE;
}

CFOBaseAction* CFORotateAction::MakeUndoAction()
{
    auto* pUndo = new CFORotateAction(m_pModel);
    pUndo->FillUndoOf(*this);
    return pUndo;
}

CFOBaseAction* CFORotateAction::MakeRedoAction()
{
    auto* pRedo = new CFORotateAction(m_pModel);
    pRedo->FillRedoOf(*this);
    return pRedo;
}

void CFORotateAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_ROTATE_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// CFONewRotateAction

CFONewRotateAction::CFONewRotateAction(CFODataModel* pModel, const CFOCompList* pShapes,
                                       const CFOCompList* pSelection, double cx, double cy, int nAngle)
    : CFOShapeListAction(pModel, pShapes, TRUE), m_pSelection(std::make_unique<CFOCompList>(10)), m_cx(cx), m_cy(cy),
      m_nAngle(nAngle)
{
    // Without a selection the member stays an empty list, so the later calls get a list and not a
    // null pointer.
    if (pSelection)
        m_pSelection->AddList(pSelection);
}

CFONewRotateAction::~CFONewRotateAction() = default;

int CFONewRotateAction::GetActionType() const
{
    return FO_ACTION_NEW_ROTATE;
}

BOOL CFONewRotateAction::Execute()
{
    SetUpdateRect(GetUpdateRect());
    if (m_pShapes->IsEmpty())
        return FALSE;
    return FOGetActionPageOps().RotateListAround(m_pModel, m_pShapes.get(), m_pSelection.get(), m_cx, m_cy, m_nAngle);
}

CFOBaseAction* CFONewRotateAction::MakeUndoAction()
{
    return new CFONewRotateAction(m_pModel, m_pShapes.get(), m_pSelection.get(), m_cx, m_cy, -m_nAngle);
}

CFOBaseAction* CFONewRotateAction::MakeRedoAction()
{
    return new CFONewRotateAction(m_pModel, m_pShapes.get(), m_pSelection.get(), m_cx, m_cy, m_nAngle);
}

void CFONewRotateAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_ROTATE_SHAPE);
}

CRect CFONewRotateAction::GetUpdateRect() const
{
    return FOShapesUpdateRect(m_pModel, m_pSelection.get(), TRUE);
}
