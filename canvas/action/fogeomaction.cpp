/*
 * Changes the geometry of one shape in ways that can be undone. The snapshot actions hold a state
 * from before and one to apply; their undo is a new action of the same class with the earlier
 * state as the one to apply. The offset actions run an operation of the data model and record the
 * shape around it, so Execute has to succeed before recorded geometry can be handed on. A
 * follow-up action that carries recorded geometry puts it back instead of computing the change
 * again.
 */
#include "action/fogeomaction.h"

#include "action/foactionpageops.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "shape/fodrawportsshape.h"


IMPLEMENT_DYNAMIC(CFOGeoAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOMoveVisioGeoAction, CFOGeoAction)
IMPLEMENT_DYNAMIC(CFOMoveAnchorAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOMoveExtAnchorAction, CFOMoveAnchorAction)
IMPLEMENT_DYNAMIC(CFOMoveThirdAnchorAction, CFOMoveAnchorAction)
IMPLEMENT_DYNAMIC(CFOMoveFourAnchorAction, CFOMoveAnchorAction)
IMPLEMENT_DYNAMIC(CFOMoveFiveAnchorAction, CFOMoveAnchorAction)
IMPLEMENT_DYNAMIC(CFOMoveCenterAnchorAction, CFOMoveAnchorAction)
IMPLEMENT_DYNAMIC(CFOMoveTextAnchorAction, CFOMoveAnchorAction)
IMPLEMENT_DYNAMIC(CFOMoveVisioHandleAction, CFOShapeAction)

namespace {

std::unique_ptr<FOShapeGeometryState> CloneOf(const FOShapeGeometryState* p)
{
    return std::unique_ptr<FOShapeGeometryState>(p ? p->Clone() : nullptr);
}

// Puts a snapshot back; a link reroutes. The shape and its parents take their bounds again.
void ApplyState(CFODrawShape* pShape, const FOShapeGeometryState* pState)
{
    // The order matters: a link is routed from the restored geometry, its bounds are taken after
    // that, and the parents follow once the child's bounds are settled. Both pointers must be
    // valid; the callers check them.
    pShape->ApplyGeometryState(pState);
    if (auto* pLink = dynamic_cast<FOLinkOps*>(pShape))
        pLink->RecalcRoute();
    pShape->UpdateBounds();
    pShape->UpdateParentBounds();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CFOGeoAction

CFOGeoAction::CFOGeoAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOGeoAction(pModel, pShape, NoCapture{})
{
    // The call names the base class because the override in this class returns the stored
    // rectangle, which is not set yet. Rectangle and m_pOld both describe the shape as it is now,
    // so make the action before changing the shape.
    SetUpdateRect(CFOShapeAction::GetUpdateRect());
    if (m_pShape)
        m_pOld.reset(m_pShape->CaptureGeometryState());
}

CFOGeoAction::CFOGeoAction(CFODataModel* pModel, CFODrawShape* pShape, NoCapture) : CFOShapeAction(pModel, pShape) {}

// Defined here because the header only forward-declares FOShapeGeometryState, and unique_ptr needs
// the full type to delete it.
CFOGeoAction::~CFOGeoAction() = default;

int CFOGeoAction::GetActionType() const
{
    return FO_ACTION_GEO;
}

void CFOGeoAction::SetNewGeometry(FOShapeGeometryState* pState)
{
    m_pNew.reset(pState);
}

void CFOGeoAction::ApplyNewGeometry()
{
    if (m_pShape && m_pNew)
        ApplyState(m_pShape, m_pNew.get());
}

BOOL CFOGeoAction::Execute()
{
    ApplyNewGeometry();
    return TRUE;
}

CFOGeoAction* CFOGeoAction::NewOfSameClass() const
{
    return new CFOGeoAction(m_pModel, m_pShape);
}

CFOBaseAction* CFOGeoAction::MakeUndoAction()
{
    // The constructor captures the shape's present geometry as the new action's own m_pOld. Call
    // this while the change is still in force, so that undoing the undo leads back to it.
    CFOGeoAction* pUndo = NewOfSameClass();
    pUndo->m_pNew = CloneOf(m_pOld.get());
    return pUndo;
}

CFOBaseAction* CFOGeoAction::MakeRedoAction()
{
    CFOGeoAction* pRedo = NewOfSameClass();
    pRedo->m_pNew = CloneOf(m_pNew.get());
    return pRedo;
}

void CFOGeoAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_GEOMETRY);
}

// ---------------------------------------------------------------------------------------------
// CFOMoveVisioGeoAction

CFOMoveVisioGeoAction::CFOMoveVisioGeoAction(CFODataModel* pModel, CFODrawShape* pShape)
    : CFOGeoAction(pModel, pShape, NoCapture{})
{
    if (m_pShape) {
        // The bounds are refreshed first so that the rectangle and both records start from current
        // values. This is why the constructor asks the base class not to capture.
        m_pShape->UpdateBounds();
        SetUpdateRect(CFOShapeAction::GetUpdateRect());
        m_pOld.reset(m_pShape->CaptureGeometryState());
        auto pBefore = std::make_shared<FOGeometrySnapshot>();
        pBefore->Capture(m_pShape);
        m_pBefore = std::move(pBefore);
    }
}

int CFOMoveVisioGeoAction::GetActionType() const
{
    return FO_ACTION_MOVE_VISIO_GEO;
}

BOOL CFOMoveVisioGeoAction::Execute()
{
    if (!m_pShape)
        return TRUE;
    // An undo action stops after the restore: placing the anchors and ports by the frame as well
    // would shift what was just put back.
    if (m_pRestore) {
        m_pRestore->Restore();
        return TRUE;
    }
    // The old frame has to be read before the new geometry goes in, because anchors and ports are
    // carried from one frame to the other. If a frame from 0 to 100 becomes 0 to 200, an anchor at
    // 50 belongs at 100.
    const CRect rcOld = m_pShape->GetBoundRect();
    ApplyNewGeometry();
    m_pShape->UpdateBounds();
    const CRect rcNew = m_pShape->GetBoundRect();
    m_pShape->UpdateCenterAnchor(rcOld, rcNew);
    m_pShape->UpdateTextAnchor(rcOld, rcNew);
    if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(m_pShape))
        pPorts->OnRectChanged(rcOld, rcNew);
    return TRUE;
}

CFOBaseAction* CFOMoveVisioGeoAction::MakeUndoAction()
{
    // The cast holds because NewOfSameClass is overridden to give this class. Redo uses the
    // inherited method, which leaves m_pRestore null, so it takes the frame path in Execute.
    auto* pUndo = static_cast<CFOMoveVisioGeoAction*>(CFOGeoAction::MakeUndoAction());
    pUndo->m_pRestore = m_pBefore;
    return pUndo;
}

void CFOMoveVisioGeoAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_GEOMETRY);
}

CFOGeoAction* CFOMoveVisioGeoAction::NewOfSameClass() const
{
    return new CFOMoveVisioGeoAction(m_pModel, m_pShape);
}

// ---------------------------------------------------------------------------------------------
// CFOMoveAnchorAction and its siblings

CFOMoveAnchorAction::CFOMoveAnchorAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy)
    : CFOShapeAction(pModel, pShape), m_dx(dx), m_dy(dy)
{
}

CFOMoveAnchorAction::~CFOMoveAnchorAction() = default;

int CFOMoveAnchorAction::GetActionType() const
{
    return FO_ACTION_MOVE_ANCHOR;
}

// These codes identify the actions, while the shared Execute picks the move by GetAnchorKind. A
// new anchor needs both, and a case in the switch there.
int CFOMoveExtAnchorAction::GetActionType() const { return FO_ACTION_MOVE_EXT_ANCHOR; }
int CFOMoveThirdAnchorAction::GetActionType() const { return FO_ACTION_MOVE_THIRD_ANCHOR; }
int CFOMoveFourAnchorAction::GetActionType() const { return FO_ACTION_MOVE_FOUR_ANCHOR; }
int CFOMoveFiveAnchorAction::GetActionType() const { return FO_ACTION_MOVE_FIVE_ANCHOR; }
int CFOMoveCenterAnchorAction::GetActionType() const { return FO_ACTION_MOVE_CENTER_ANCHOR; }
int CFOMoveTextAnchorAction::GetActionType() const { return FO_ACTION_MOVE_TEXT_ANCHOR; }

BOOL CFOMoveAnchorAction::Execute()
{
    if (!m_pShape || !m_pModel)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    std::unique_ptr<FOShapeGeometryState> pBefore(m_pShape->CaptureGeometryState());
    const CPoint ptCenter = m_pShape->GetCenterAnchorPoint();
    const CPoint ptText = m_pShape->GetTextAnchorPoint();
    BOOL bDone = TRUE;
    try {
        // A replay writes the recorded result and does not use m_dx and m_dy. The two anchor
        // points are set after the state, and the bounds are taken again after them. The model's
        // move operations are not called here, so this branch marks the model modified itself.
        if (m_pReplay) {
            ApplyState(m_pShape, m_pReplay.get());
            m_pShape->SetCenterAnchorPoint(m_ptCenter[2]);
            m_pShape->SetTextAnchorPoint(m_ptText[2]);
            m_pShape->UpdateBounds();
            m_pModel->SetModifiedFlag(TRUE);
        } else {
            switch (GetAnchorKind()) {
            case FO_ANCHOR_FIRST: bDone = m_pModel->MoveShapeAnchor(m_pShape, m_dx, m_dy); break;
            case FO_ANCHOR_EXT: bDone = m_pModel->MoveShapeExtAnchor(m_pShape, m_dx, m_dy); break;
            case FO_ANCHOR_THIRD: bDone = m_pModel->MoveShapeThirdAnchor(m_pShape, m_dx, m_dy); break;
            case FO_ANCHOR_FOUR: bDone = m_pModel->MoveShapeFourAnchor(m_pShape, m_dx, m_dy); break;
            case FO_ANCHOR_FIVE: bDone = m_pModel->MoveShapeFiveAnchor(m_pShape, m_dx, m_dy); break;
            case FO_ANCHOR_CENTER: bDone = m_pModel->MoveShapeCenterAnchor(m_pShape, m_dx, m_dy); break;
            case FO_ANCHOR_TEXT: bDone = m_pModel->MoveShapeTextAnchor(m_pShape, m_dx, m_dy); break;
            }
        }
    } catch (...) {
        bDone = FALSE;
    }
    if (!bDone) {
        // Whatever the failed move changed is put back.
        m_pShape->ApplyGeometryState(pBefore.get());
        m_pShape->SetCenterAnchorPoint(ptCenter);
        m_pShape->SetTextAnchorPoint(ptText);
        m_pShape->UpdateBounds();
        return FALSE;
    }
    // The members change only after success, so a failed run keeps the records of an earlier one.
    // Replays are recorded too, which lets an undo action be undone in turn.
    m_pBefore = std::move(pBefore);
    m_pAfter.reset(m_pShape->CaptureGeometryState());
    m_ptCenter[0] = ptCenter;
    m_ptText[0] = ptText;
    m_ptCenter[1] = m_pShape->GetCenterAnchorPoint();
    m_ptText[1] = m_pShape->GetTextAnchorPoint();
    return TRUE;
}

CFOMoveAnchorAction* CFOMoveAnchorAction::NewOfSameClass(int dx, int dy) const
{
    return new CFOMoveAnchorAction(m_pModel, m_pShape, dx, dy);
}

CFOBaseAction* CFOMoveAnchorAction::MakeReplay(int dx, int dy, const FOShapeGeometryState* pState) const
{
    CFOMoveAnchorAction* p = NewOfSameClass(dx, dy);
    // Before a successful Execute there is no state to copy; m_pReplay then stays null and the new
    // action moves by its offset.
    p->m_pReplay = CloneOf(pState);
    return p;
}

CFOBaseAction* CFOMoveAnchorAction::MakeUndoAction()
{
    // A move by (5, -3) gives an undo with (-5, 3). Slot 0, the points from before the move, goes
    // into slot 2, the one a replay reads.
    auto* p = static_cast<CFOMoveAnchorAction*>(MakeReplay(-m_dx, -m_dy, m_pBefore.get()));
    p->m_ptCenter[2] = m_ptCenter[0];
    p->m_ptText[2] = m_ptText[0];
    return p;
}

CFOBaseAction* CFOMoveAnchorAction::MakeRedoAction()
{
    auto* p = static_cast<CFOMoveAnchorAction*>(MakeReplay(m_dx, m_dy, m_pAfter.get()));
    p->m_ptCenter[2] = m_ptCenter[1];
    p->m_ptText[2] = m_ptText[1];
    return p;
}

void CFOMoveAnchorAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_RESIZING_HANDLE);
}

// ---------------------------------------------------------------------------------------------
// CFOMoveVisioHandleAction

CFOMoveVisioHandleAction::CFOMoveVisioHandleAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy,
                                                   int nHandle)
    : CFOShapeAction(pModel, pShape), m_dx(dx), m_dy(dy), m_nHandle(nHandle)
{
}

int CFOMoveVisioHandleAction::GetActionType() const
{
    return FO_ACTION_MOVE_VISIO_HANDLE;
}

BOOL CFOMoveVisioHandleAction::Execute()
{
    // Handles 21 and 28 are accepted, 20 and 29 refused, before the rectangle or a snapshot is
    // touched.
    if (!m_pShape || !m_pModel || m_nHandle < 21 || m_nHandle > 28)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    if (m_pRestore) {
        m_pRestore->Restore();
        m_pModel->SetModifiedFlag(TRUE);
        return TRUE;
    }
    auto pBefore = std::make_shared<FOGeometrySnapshot>();
    pBefore->Capture(m_pShape);
    if (!m_pModel->ResizeShapeByHandle(m_pShape, CPoint(m_dx, m_dy), m_nHandle)) {
        // A failed resize may have changed part of the shape, so the snapshot goes back. m_pBefore
        // keeps its earlier value.
        pBefore->Restore();
        return FALSE;
    }
    m_pBefore = std::move(pBefore);
    return TRUE;
}

CFOBaseAction* CFOMoveVisioHandleAction::MakeUndoAction()
{
    auto* pUndo = new CFOMoveVisioHandleAction(m_pModel, m_pShape, -m_dx, -m_dy, m_nHandle);
    pUndo->m_pRestore = m_pBefore;
    return pUndo;
}

CFOBaseAction* CFOMoveVisioHandleAction::MakeRedoAction()
{
    // With m_pRestore null the drag runs again and takes a fresh m_pBefore. It has to start from
    // the geometry the undo put back.
    return new CFOMoveVisioHandleAction(m_pModel, m_pShape, m_dx, m_dy, m_nHandle);
}

void CFOMoveVisioHandleAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_RESIZING_HANDLE);
}
