/*
 * Scales shapes and resizes the page's form through the page operations, and undoes both from
 * saved state. A forward run takes a snapshot first and keeps it only when the operation succeeds;
 * the undo action shares that snapshot and puts it back instead of calculating a reverse scaling.
 * An undo action is therefore of use only when it is made after a successful run. The redo action
 * carries the original parameters and runs forward again, taking a snapshot of its own.
 */
#include "action/foscaleaction.h"

#include "action/foactionpageops.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "geom/folinerect.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"

IMPLEMENT_DYNAMIC(CFOScaleExtendAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOScaleAction, CFOShapeMacro)
IMPLEMENT_DYNAMIC(CFONewScaleAction, CFOShapeListAction)
IMPLEMENT_DYNAMIC(CFOFormSizeAction, CFOShapeAction)

namespace {

// The factor that reverses a scaling; a factor that cannot be reversed gives 1.
double Reciprocal(double d)
{
    // The sign survives, which the handle mapping relies on: 2 gives 0.5 and -4 gives -0.25. The
    // test for 0 avoids a division by zero.
    return d != 0.0 ? 1.0 / d : 1.0;
}

}  // namespace

// A negative factor mirrors the rectangle, so the handle moves to the opposite side: with sx below
// 0 handle 0 becomes 2, with sy below 0 it becomes 6, with both it becomes 4. Each table is its
// own inverse, so mapping twice with the same signs gives the first handle back. The range test
// guards the table index; other values pass through unchanged, and a factor of 0 counts as
// positive.
int FOMapScaleHandle(int nHandle, double sx, double sy)
{
    if (nHandle < 0 || nHandle > 7)
        return nHandle;
    static constexpr int kFlipY[8] = {6, 5, 4, 3, 2, 1, 0, 7};
    static constexpr int kFlipX[8] = {2, 1, 0, 7, 6, 5, 4, 3};
    static constexpr int kFlipBoth[8] = {4, 5, 6, 7, 0, 1, 2, 3};
    if (sx >= 0 && sy >= 0)
        return nHandle;
    if (sx >= 0)
        return kFlipY[nHandle];
    if (sy >= 0)
        return kFlipX[nHandle];
    return kFlipBoth[nHandle];
}

// ---------------------------------------------------------------------------------------------
// CFOScaleExtendAction

CFOScaleExtendAction::~CFOScaleExtendAction() = default;

int CFOScaleExtendAction::GetActionType() const
{
    return FO_ACTION_SCALE_EXTEND;
}

BOOL CFOScaleExtendAction::Execute()
{
    if (!m_pShape)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    // An undo run never calls the page operation. Its factors and handle only describe the reverse
    // scaling to a reader of the getters; the snapshot alone decides the result, and without one
    // the run fails.
    if (m_bUndo) {
        if (!m_pRestore)
            return FALSE;
        m_pRestore->Restore();
        if (m_pModel)
            m_pModel->SetModifiedFlag(TRUE);
        return TRUE;
    }
    // The snapshot is built in a local and reaches m_pBefore only after success, so a failed run
    // leaves the snapshot of the last successful one in place.
    auto pBefore = std::make_shared<FOGeometrySnapshot>();
    pBefore->Capture(m_pShape);
    if (!FOGetActionPageOps().ScaleShapeAbout(m_pModel, m_pShape, m_sx, m_sy, m_nHandle))
        return FALSE;
    m_pBefore = std::move(pBefore);
    return TRUE;
}

CFOBaseAction* CFOScaleExtendAction::MakeUndoAction()
{
    // Factors -2 and 4 with handle 0 give -0.5 and 0.25 with handle 2. The snapshot is shared, not
    // copied, and is null if this action has not yet run with success.
    const double sx = Reciprocal(m_sx), sy = Reciprocal(m_sy);
    auto* pUndo = new CFOScaleExtendAction(m_pModel, m_pShape, sx, sy, FOMapScaleHandle(m_nHandle, sx, sy));
    pUndo->m_bUndo = TRUE;
    pUndo->m_pRestore = m_pBefore;
    return pUndo;
}

CFOBaseAction* CFOScaleExtendAction::MakeRedoAction()
{
    return new CFOScaleExtendAction(m_pModel, m_pShape, m_sx, m_sy, m_nHandle);
}

void CFOScaleExtendAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_RESIZE_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// CFOScaleAction

int CFOScaleAction::GetActionType() const
{
    return FO_ACTION_SCALE;
}

void CFOScaleAction::AddOne(CFODrawShape* pShape, double sx, double sy, int nHandle)
{
    if (!pShape)
        return;
    // A link gets no child here, but the callers still put it in the shape list.
    if (!FOIsLinkShape(pShape))
        m_actions.AddTail(new CFOScaleExtendAction(m_pModel, pShape, sx, sy, nHandle));
}

void CFOScaleAction::AddShapes(FOPContainer* pShapes, double sx, double sy, int nHandle)
{
    if (!pShapes)
        return;
    const ULONG n = pShapes->GetCount();
    for (ULONG i = 0; i < n; ++i)
        AddOne(static_cast<CFODrawShape*>(pShapes->GetObject(i)), sx, sy, nHandle);
    // The shapes are added in a second pass, after the children. Null entries are left out of both
    // lists.
    for (ULONG i = 0; i < n; ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
            m_pShapes->AddTail(pShape);
}

void CFOScaleAction::AddShapeList(const CFOCompList* pShapes, double sx, double sy, int nHandle)
{
    if (!pShapes)
        return;
    for (CFOCompList::POSITION pos = pShapes->GetHeadPosition(); pos;)
        AddOne(pShapes->GetNext(pos), sx, sy, nHandle);
    m_pShapes->AddList(pShapes);
}

BOOL CFOScaleAction::Execute()
{
    // The test looks at the shapes, not at the children, and the children's results do not reach
    // the caller.
    if (!m_pShapes->IsEmpty())
        RunChildren();
    return TRUE;
}

CFOBaseAction* CFOScaleAction::MakeUndoAction()
{
    auto* pUndo = new CFOScaleAction(m_pModel);
    pUndo->FillUndoOf(*this);
    return pUndo;
}

CFOBaseAction* CFOScaleAction::MakeRedoAction()
{
    auto* pRedo = new CFOScaleAction(m_pModel);
    pRedo->FillRedoOf(*this);
    return pRedo;
}

void CFOScaleAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_RESIZE_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// CFONewScaleAction

CFONewScaleAction::~CFONewScaleAction() = default;

int CFONewScaleAction::GetActionType() const
{
    return FO_ACTION_NEW_SCALE;
}

BOOL CFONewScaleAction::Execute()
{
    SetUpdateRect(GetUpdateRect());
    if (m_pShapes->IsEmpty())
        return FALSE;
    // The common bounds are measured afresh on each run, so the rectangle given to the constructor
    // is replaced as soon as a non-empty list runs. An undo run measures too, before it restores.
    RECT rcUnion{0, 0, 0, 0};
    BOOL bFirst = TRUE;
    for (CFOCompList::POSITION pos = m_pShapes->GetHeadPosition(); pos;) {
        CFODrawShape* pShape = m_pShapes->GetNext(pos);
        if (!pShape)
            continue;
        const CRect rc = pShape->GetBoundRect();
        // The first rectangle is copied, so that the union starts from a shape and not from the
        // zero rectangle.
        if (bFirst)
            rcUnion = rc;
        else
            FOUnionRect(rcUnion, rcUnion, rc);
        bFirst = FALSE;
    }
    m_rect = CRect(rcUnion);
    m_rect.NormalizeRect();
    if (m_bUndo) {
        if (!m_pRestore)
            return FALSE;
        m_pRestore->Restore();
        if (m_pModel)
            m_pModel->SetModifiedFlag(TRUE);
        return TRUE;
    }
    POINT pt;
    // The fixed point is the one the handle selects on the common bounds, and it is the same for
    // the whole list; the shapes thus keep their places relative to each other.
    FOGetRectPointByIndex(pt, m_rect, m_nHandle);
    double x = pt.x, y = pt.y;
    auto pBefore = std::make_shared<FOGeometrySnapshot>();
    for (CFOCompList::POSITION pos = m_pShapes->GetHeadPosition(); pos;)
        pBefore->Capture(m_pShapes->GetNext(pos));
    if (!FOGetActionPageOps().ScaleShapesAbout(m_pModel, m_pShapes.get(), x, y, m_sx, m_sy))
        return FALSE;
    m_pBefore = std::move(pBefore);
    return TRUE;
}

CFOBaseAction* CFONewScaleAction::MakeUndoAction()
{
    const double sx = Reciprocal(m_sx), sy = Reciprocal(m_sy);
    auto* pUndo = new CFONewScaleAction(m_pModel, m_pShapes.get(), sx, sy, m_rect, FOMapScaleHandle(m_nHandle, sx, sy));
    pUndo->m_bUndo = TRUE;
    pUndo->m_pRestore = m_pBefore;
    return pUndo;
}

CFOBaseAction* CFONewScaleAction::MakeRedoAction()
{
    return new CFONewScaleAction(m_pModel, m_pShapes.get(), m_sx, m_sy, m_rect, m_nHandle);
}

void CFONewScaleAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_RESIZE_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// CFOFormSizeAction

struct CFOFormSizeAction::PageState {
    // The page's part of the saved state; the form shape's own geometry lies beside it, because
    // both change in one run.
    CRect rcCanvas;
    double dWidth = 0.0;
    double dHeight = 0.0;
    FOGeometrySnapshot form;
};

CFOFormSizeAction::~CFOFormSizeAction() = default;

int CFOFormSizeAction::GetActionType() const
{
    return FO_ACTION_FORM_SIZE;
}

BOOL CFOFormSizeAction::Execute()
{
    if (!m_pShape || !m_pModel)
        return FALSE;
    // The old bounds must be read before any change: they feed the update rectangle, widened by
    // the shape's margin, and later the rectangle of the undo action.
    m_rcOld = m_pShape->GetBoundRect();
    CRect rcUpdate = m_rcOld;
    const int nMargin = m_pShape->GetExtraMargin();
    rcUpdate.InflateRect(nMargin, nMargin);
    SetUpdateRect(rcUpdate);
    // Here the presence of a saved state, not a flag, marks an undo run. The form shape is
    // restored last, so it ends with the geometry of the snapshot whatever the page setters did
    // before.
    if (m_pRestore) {
        m_pModel->SetPageExtents(&m_pRestore->dWidth, &m_pRestore->dHeight);
        m_pModel->SetCanvasOrigin(m_pRestore->rcCanvas.left, m_pRestore->rcCanvas.top);
        m_pModel->SetCanvasExtent(m_pRestore->rcCanvas.Width(), m_pRestore->rcCanvas.Height());
        m_pRestore->form.Restore();
        m_pModel->SetModifiedFlag(TRUE);
        return TRUE;
    }
    auto pBefore = std::make_shared<PageState>();
    pBefore->rcCanvas = m_pModel->GetCanvasRect();
    m_pModel->GetPageExtents(&pBefore->dWidth, &pBefore->dHeight);
    pBefore->form.Capture(m_pShape, FALSE);
    if (!FOGetActionPageOps().SetPageSizeFromShape(m_pModel, m_pShape, m_rcNew))
        return FALSE;
    m_pBefore = std::move(pBefore);
    return TRUE;
}

CFOBaseAction* CFOFormSizeAction::MakeUndoAction()
{
    // The old rectangle is passed as the new one, so GetNewRect of the undo action tells where the
    // form goes back to.
    auto* pUndo = new CFOFormSizeAction(m_pModel, m_pShape, m_rcOld.left, m_rcOld.top, m_rcOld.right, m_rcOld.bottom);
    pUndo->m_pRestore = m_pBefore;
    return pUndo;
}

CFOBaseAction* CFOFormSizeAction::MakeRedoAction()
{
    return new CFOFormSizeAction(m_pModel, m_pShape, m_rcNew.left, m_rcNew.top, m_rcNew.right, m_rcNew.bottom);
}

void CFOFormSizeAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_FORM_SIZE);
}
