/*
 * Moves, repositions, mirrors and skews shapes as undoable steps. Apart from the positioning
 * action, which works on its shape directly, the geometry is done by the shared FOActionPageOps
 * object, and its result decides what Execute returns. Execute stores the update rectangle before
 * it changes anything, so the stored area is that of the old placement. Undo replays the inverse
 * of the recorded values: a negated offset or angle, the old rectangle, or the same mirror line
 * again.
 */
#include "action/fomoveaction.h"

#include "action/foactionpageops.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "page/focomplist.h"
#include "shape/fodrawshape.h"

// The second argument has to be the direct base. Both skew classes name CFOPSkewAction, so a
// run-time class check against it matches either axis.
IMPLEMENT_DYNAMIC(CFOMoveCompsAction, CFOShapeListAction)
IMPLEMENT_DYNAMIC(CFOMoveCompAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOPositionShapeAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOMirrorShapesAction, CFOShapeListAction)
IMPLEMENT_DYNAMIC(CFOPSkewAction, CFOShapeListAction)
IMPLEMENT_DYNAMIC(CFOPSkewXAction, CFOPSkewAction)
IMPLEMENT_DYNAMIC(CFOPSkewYAction, CFOPSkewAction)

namespace {

// Gives the action a list of its own, so later changes to the caller's selection list do not reach
// it. A null list yields an empty one, which keeps m_pSelection non-null.
std::unique_ptr<CFOCompList> CopyOf(const CFOCompList* pList)
{
    auto pCopy = std::make_unique<CFOCompList>(10);
    if (pList)
        pCopy->AddList(pList);
    return pCopy;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CFOMoveCompsAction

int CFOMoveCompsAction::GetActionType() const
{
    return FO_ACTION_MOVE_COMPS;
}

// The clamp comes before the move and may alter m_dx and m_dy, so the members end up holding the
// offset really applied. If (50, 0) is requested and the page allows only (30, 0), then 30 is kept
// and the undo moves by -30.
BOOL CFOMoveCompsAction::Execute()
{
    if (m_pShapes->IsEmpty())
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    FOActionPageOps& ops = FOGetActionPageOps();
    if (m_bClamp)
        ops.ClampMoveOffset(m_pModel, m_pShapes.get(), m_dx, m_dy);
    return ops.MoveShapes(m_pModel, m_pShapes.get(), m_dx, m_dy) != 0;
}

CFOBaseAction* CFOMoveCompsAction::MakeUndoAction()
{
    auto* pUndo = new CFOMoveCompsAction(m_pModel, m_pShapes.get(), -m_dx, -m_dy);
    // The offset is already final. Clamping it again could shorten the way back and leave the
    // shapes short of their old place.
    pUndo->m_bClamp = FALSE;
    return pUndo;
}

CFOBaseAction* CFOMoveCompsAction::MakeRedoAction()
{
    auto* pRedo = new CFOMoveCompsAction(m_pModel, m_pShapes.get(), m_dx, m_dy);
    pRedo->m_bClamp = FALSE;
    return pRedo;
}

void CFOMoveCompsAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_MOVE_SHAPES);
}

// ---------------------------------------------------------------------------------------------
// CFOMoveCompAction

int CFOMoveCompAction::GetActionType() const
{
    return FO_ACTION_MOVE_COMP;
}

// Unlike the list version, this one applies the offset without clamping, so undo and redo need no
// flag to switch that off.
BOOL CFOMoveCompAction::Execute()
{
    if (!m_pShape)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    return FOGetActionPageOps().MoveShape(m_pModel, m_pShape, m_dx, m_dy);
}

CFOBaseAction* CFOMoveCompAction::MakeUndoAction()
{
    return new CFOMoveCompAction(m_pModel, m_pShape, -m_dx, -m_dy);
}

CFOBaseAction* CFOMoveCompAction::MakeRedoAction()
{
    return new CFOMoveCompAction(m_pModel, m_pShape, m_dx, m_dy);
}

void CFOMoveCompAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_MOVE_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// CFOPositionShapeAction

int CFOPositionShapeAction::GetActionType() const
{
    return FO_ACTION_POSITION_SHAPE;
}

BOOL CFOPositionShapeAction::Execute()
{
    if (!m_pShape)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    // Must precede SetPosition, which changes the rectangle the undo needs. UpdateBounds follows
    // it so that the bounds reflect the new position.
    m_rcOld = m_pShape->GetBoundRect();
    m_pShape->SetPosition(m_rcNew);
    m_pShape->UpdateBounds();
    return TRUE;
}

// With old bounds (0, 0, 10, 10) and new ones (20, 20, 40, 40), the undo maps the shape back onto
// (0, 0, 10, 10). It is only meaningful after Execute, as m_rcOld is filled there.
CFOBaseAction* CFOPositionShapeAction::MakeUndoAction()
{
    return new CFOPositionShapeAction(m_pModel, m_pShape, m_rcOld);
}

CFOBaseAction* CFOPositionShapeAction::MakeRedoAction()
{
    return new CFOPositionShapeAction(m_pModel, m_pShape, m_rcNew);
}

void CFOPositionShapeAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_POSITION_CHANGE);
}

// ---------------------------------------------------------------------------------------------
// CFOMirrorShapesAction

CFOMirrorShapesAction::CFOMirrorShapesAction(CFODataModel* pModel, const CFOCompList* pShapes,
                                             const CFOCompList* pSelection, const CPoint& ptFirst,
                                             const CPoint& ptSecond)
    : CFOShapeListAction(pModel, pShapes, TRUE), m_pSelection(CopyOf(pSelection)), m_ptFirst(ptFirst),
      m_ptSecond(ptSecond)
{
}

// Defined here, where focomplist.h supplies the full CFOCompList type that unique_ptr needs to
// delete the list.
CFOMirrorShapesAction::~CFOMirrorShapesAction() = default;

int CFOMirrorShapesAction::GetActionType() const
{
    return FO_ACTION_MIRROR_SHAPES;
}

// The shapes to mirror and the selection are separate lists: an empty shape list ends the run with
// FALSE, whatever the selection holds.
BOOL CFOMirrorShapesAction::Execute()
{
    SetUpdateRect(GetUpdateRect());
    if (m_pShapes->IsEmpty())
        return FALSE;
    return FOGetActionPageOps().MirrorShapes(m_pModel, m_pShapes.get(), m_pSelection.get(), m_ptFirst, m_ptSecond);
}

CFOBaseAction* CFOMirrorShapesAction::MakeUndoAction()
{
    return new CFOMirrorShapesAction(m_pModel, m_pShapes.get(), m_pSelection.get(), m_ptFirst, m_ptSecond);
}

// A reflection is its own inverse, so undo and redo are the same action over the same two points;
// swapping the points would give the same line.
CFOBaseAction* CFOMirrorShapesAction::MakeRedoAction()
{
    return MakeUndoAction();
}

void CFOMirrorShapesAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_FREE_MIRROR);
}

CRect CFOMirrorShapesAction::GetUpdateRect() const
{
    return FOShapesUpdateRect(m_pModel, m_pSelection.get(), TRUE);
}

// ---------------------------------------------------------------------------------------------
// Skewing

CFOPSkewAction::CFOPSkewAction(CFODataModel* pModel, const CFOCompList* pShapes, const CFOCompList* pSelection,
                               double cx, double cy, int nAngle)
    : CFOShapeListAction(pModel, pShapes, TRUE), m_pSelection(CopyOf(pSelection)), m_cx(cx), m_cy(cy),
      m_nAngle(nAngle)
{
}

CFOPSkewAction::~CFOPSkewAction() = default;

// Holds the steps common to both axes; the subclass supplies the axis through Skew and, for undo
// and redo, a new object of its own class through NewWithAngle.
BOOL CFOPSkewAction::Execute()
{
    SetUpdateRect(GetUpdateRect());
    if (m_pShapes->IsEmpty())
        return FALSE;
    return Skew(m_pShapes.get(), m_nAngle);
}

// An angle of 15 is undone by -15 about the same centre, so m_cx and m_cy have to be passed on
// unchanged.
CFOBaseAction* CFOPSkewAction::MakeUndoAction()
{
    return NewWithAngle(-m_nAngle);
}

CFOBaseAction* CFOPSkewAction::MakeRedoAction()
{
    return NewWithAngle(m_nAngle);
}

// Measured over the selection and not over m_pShapes, the list that is skewed.
CRect CFOPSkewAction::GetUpdateRect() const
{
    return FOShapesUpdateRect(m_pModel, m_pSelection.get(), TRUE);
}

int CFOPSkewXAction::GetActionType() const
{
    return FO_ACTION_SKEW_X;
}

void CFOPSkewXAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_SKEW_X);
}

BOOL CFOPSkewXAction::Skew(CFOCompList* pShapes, int nAngle)
{
    return FOGetActionPageOps().SkewShapesX(m_pModel, pShapes, nAngle, m_cx, m_cy);
}

// Copies both lists into the new action, so it can outlive this one.
CFOPSkewAction* CFOPSkewXAction::NewWithAngle(int nAngle) const
{
    return new CFOPSkewXAction(m_pModel, m_pShapes.get(), m_pSelection.get(), m_cx, m_cy, nAngle);
}

int CFOPSkewYAction::GetActionType() const
{
    return FO_ACTION_SKEW_Y;
}

void CFOPSkewYAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_SKEW_Y);
}

BOOL CFOPSkewYAction::Skew(CFOCompList* pShapes, int nAngle)
{
    return FOGetActionPageOps().SkewShapesY(m_pModel, pShapes, nAngle, m_cx, m_cy);
}

CFOPSkewAction* CFOPSkewYAction::NewWithAngle(int nAngle) const
{
    return new CFOPSkewYAction(m_pModel, m_pShapes.get(), m_pSelection.get(), m_cx, m_cy, nAngle);
}
