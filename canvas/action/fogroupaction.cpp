/*
 * Moves shapes from a page or a parent composite into a group, and out again. Grouping and
 * ungrouping are each other's undo: both hand on the same group object, which the actions keep
 * alive by a reference while it is off the page. An ungroup records the group's place, texts and
 * geometry in a shared placement, and the grouping made from it uses that instead of new names and
 * the end of the list. The macros chain such actions and build their undo from the children's undo
 * steps in reverse.
 */
#include "action/fogroupaction.h"

#include "action/foactionpageops.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/foshapestrings.h"
#include "shape/focompositeshape.h"
#include "support/fopcontainer.h"

#include <exception>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CFOGroupActionBase, CFOAction)
IMPLEMENT_DYNAMIC(CFOGroupAction, CFOGroupActionBase)
IMPLEMENT_DYNAMIC(CFOUnGroupAction, CFOGroupActionBase)
IMPLEMENT_DYNAMIC(CFOMultiGroupAction, CFOActionMacro)
IMPLEMENT_DYNAMIC(CFOMultiUnGroupAction, CFOActionMacro)

namespace {

// Holds a reference for the scope.
class GroupShapeRef {
public:
    // The shape must not be null. Copying is deleted because a second holder would release the one
    // reference twice.
    explicit GroupShapeRef(CFODrawShape* pShape) : m_pShape(pShape) { m_pShape->AddRef(); }
    ~GroupShapeRef() { m_pShape->Release(); }
    GroupShapeRef(const GroupShapeRef&) = delete;
    GroupShapeRef& operator=(const GroupShapeRef&) = delete;

private:
    CFODrawShape* m_pShape;
};

// The place of a shape in the composite, or on the page without one; -1 when it is not there.
int PlaceOf(CFODataModel* pModel, CFOCompositeShape* pParent, CFODrawShape* pShape)
{
    // This doubles as the membership test: a result below 0 means the shape is not where the
    // action expects it.
    return pParent ? FOFindChildIndex(pParent, pShape) : FOGetActionPageOps().IndexOfShape(pModel, pShape);
}

void TakeOut(CFODataModel* pModel, CFOCompositeShape* pParent, CFODrawShape* pShape)
{
    if (pParent)
        pParent->RemoveChild(pShape);
    else if (pModel)
        pModel->RemoveShape(pShape);
}

// Puts the shape at the place (appended for -1).
void PutAt(CFODataModel* pModel, CFOCompositeShape* pParent, CFODrawShape* pShape, int nIndex)
{
    if (pParent) {
        if (nIndex < 0)
            pParent->AddChild(pShape);
        else
            FOInsertChildAt(pParent, pShape, nIndex);
    } else if (pModel) {
        if (nIndex < 0)
            pModel->AddShape(pShape);
        else
            FOGetActionPageOps().InsertShape(pModel, pShape, nIndex);
    }
}

// Appends to the target the undo actions of the source's children, last child first, or their
// redo actions, first child first. FALSE (nothing appended) when a child gives none.
BOOL AppendSteps(CFOActionList& target, CFOActionList& source, BOOL bUndo)
{
    // The steps stay in a local owner until all are made, so an early return deletes them.
    // Children A, B, C give undo steps for C, B, A, since each undo expects the state its own
    // action left behind.
    std::vector<std::unique_ptr<CFOBaseAction>> made;
    for (POSITION pos = bUndo ? source.GetTailPosition() : source.GetHeadPosition(); pos != nullptr;) {
        CFOBaseAction* pAction = bUndo ? source.GetPrev(pos) : source.GetNext(pos);
        if (!pAction)
            continue;
        std::unique_ptr<CFOBaseAction> pStep(bUndo ? pAction->MakeUndoAction() : pAction->MakeRedoAction());
        if (!pStep)
            return FALSE;
        made.push_back(std::move(pStep));
    }
    for (auto& p : made)
        target.AddTail(p.release());
    return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CFOGroupActionBase

CFOGroupActionBase::CFOGroupActionBase(CFODataModel* pModel)
    : CFOAction(pModel), m_pShapes(std::make_unique<CFOCompList>(10)), m_pChildren(std::make_unique<CFOCompList>(10))
{
}

CFOGroupActionBase::~CFOGroupActionBase()
{
    SetGroupShape(nullptr);
}

void CFOGroupActionBase::SetGroupShape(CFOCompositeShape* pGroup)
{
    if (pGroup == m_pGroup)
        return;
    // The new group is referenced before the old one is released, so a group kept alive only
    // through the old one survives the switch.
    if (pGroup)
        pGroup->AddRef();
    if (m_pGroup)
        m_pGroup->Release();
    m_pGroup = pGroup;
}

// ---------------------------------------------------------------------------------------------
// CFOGroupAction

int CFOGroupAction::GetActionType() const
{
    return FO_ACTION_GROUP;
}

CRect CFOGroupAction::GetUpdateRect() const
{
    return FOShapesUpdateRect(m_pModel, m_pShapes.get(), TRUE);
}

void CFOGroupAction::AddShape(CFODrawShape* pShape)
{
    // A shape listed twice would make GroupShapes fail on its second turn, because the first has
    // already taken it off the page or out of the parent.
    if (pShape)
        m_pShapes->AddTailUnique(pShape);
}

void CFOGroupAction::AddShapes(FOPContainer* pShapes)
{
    if (!pShapes)
        return;
    // The cast is unchecked, so the container must hold CFODrawShape objects; null entries are
    // passed over.
    for (ULONG i = 0; i < pShapes->GetCount(); ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
            m_pShapes->AddTail(pShape);
}

void CFOGroupAction::AddShapeList(const CFOCompList* pShapes)
{
    if (pShapes && pShapes != m_pShapes.get())
        m_pShapes->AddList(pShapes);
}

void CFOGroupAction::RemoveAllShapes()
{
    m_pShapes->RemoveAll();
}

BOOL CFOGroupAction::Execute()
{
    SetUpdateRect(GetUpdateRect());
    if (!m_pGroup) {
        auto* pGroup = new CFOCompositeShape;
        pGroup->Create(CRect(100, 100, 200, 200), CString());
        SetGroupShape(pGroup);
    } else if (m_pGroup->GetChildCount() > 0) {
        // Emptying it would drop children that may have no other owner.
        return FALSE;
    }
    // Undo and redo are built from this copy, so later changes to m_pShapes do not reach them.
    m_pChildren->RemoveAll();
    m_pChildren->AddList(m_pShapes.get());
    // Nothing to put in (the undo of an ungroup that found no children): done as it is.
    if (m_pShapes->IsEmpty())
        return TRUE;
    return GroupShapes(m_pShapes.get(), m_pGroup);
}

BOOL CFOGroupAction::GroupShapes(CFOCompList* pShapes, CFOCompositeShape* pGroup)
{
    if (!pShapes || pShapes->IsEmpty() || !pGroup)
        return FALSE;
    struct Moved {
        CFODrawShape* pShape;  // one reference held
        int nIndex;
    };
    std::vector<Moved> moved;
    GroupShapeRef keepGroup(pGroup);
    BOOL bDone = FALSE;
    try {
        BOOL bFailed = FALSE;
        for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
            // A null entry, the group itself and a shape missing from its place all end as -1 and
            // fail the whole grouping.
            const int nIndex = pShape && pShape != pGroup ? PlaceOf(m_pModel, m_pParent, pShape) : -1;
            if (nIndex < 0) {
                bFailed = TRUE;
                break;
            }
            // The reference comes before the removal, as the page or parent may hold the last one.
            // The index is the shape's place after the earlier shapes have left: neighbours at 2
            // and 3, taken in that order, are both recorded as 2.
            pShape->AddRef();
            moved.push_back({pShape, nIndex});
            TakeOut(m_pModel, m_pParent, pShape);
            pGroup->AddChild(pShape);
            if (!pGroup->ContainsChild(pShape)) {
                bFailed = TRUE;
                break;
            }
        }
        if (!bFailed) {
            pGroup->RecalcFrameFromChildren();
            const int nType = pGroup->GetShapeType();
            // A placement comes from an ungroup being undone. Its geometry replaces the frame just
            // worked out from the children, and its caption, name and index replace the generated
            // texts and the append below.
            const Placement* pPlace = m_pPlacement.get();
            if (pPlace && pPlace->pGeometry)
                pPlace->pGeometry->Restore();
            if (pGroup->GetCaptionProperties())
                pGroup->SetCaption(pPlace ? pPlace->strCaption : m_pModel->MakeUniqueStemName(nType));
            if (pGroup->GetNameProperties())
                FOSetShapeName(pGroup, pPlace ? pPlace->strName : m_pModel->MakeUniqueShapeName(nType));
            pGroup->UpdateBounds();
            // If the page held X, G, Y, the ungroup recorded index 1 and left X, Y, A, B. A and B
            // are off the page again by now, so inserting at 1 gives X, G, Y.
            if (PlaceOf(m_pModel, m_pParent, pGroup) < 0)
                PutAt(m_pModel, m_pParent, pGroup, pPlace ? pPlace->nIndex : -1);
            bDone = PlaceOf(m_pModel, m_pParent, pGroup) >= 0;
        }
    } catch (const std::exception&) {
        bDone = FALSE;
    }
    if (!bDone) {
        // Every shape goes back where it was, the last moved first.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            // Going backwards makes the indices fit again: of two neighbours both recorded as 2,
            // the second goes in at 2, then the first goes in at 2 and pushes it to 3. The check
            // keeps a shape that is already in place from being put in twice.
            pGroup->RemoveChild(it->pShape);
            if (PlaceOf(m_pModel, m_pParent, it->pShape) < 0)
                PutAt(m_pModel, m_pParent, it->pShape, it->nIndex);
        }
    } else if (m_pModel) {
        m_pModel->SetModifiedFlag(TRUE);
    }
    // Released last, because until the shapes have an owner again these references may be all that
    // keeps them.
    for (const Moved& m : moved)
        m.pShape->Release();
    return bDone;
}

CFOBaseAction* CFOGroupAction::MakeUndoAction()
{
    auto* pUndo = new CFOUnGroupAction(m_pModel);
    pUndo->SetGroupShape(m_pGroup);
    pUndo->SetParent(m_pParent);
    pUndo->AddShapeList(m_pChildren.get());
    return pUndo;
}

CFOBaseAction* CFOGroupAction::MakeRedoAction()
{
    // The redo fills the same group object, so it can run only after the undo has emptied it;
    // Execute refuses a group that has children.
    auto* pRedo = new CFOGroupAction(m_pModel);
    pRedo->SetGroupShape(m_pGroup);
    pRedo->SetParent(m_pParent);
    pRedo->AddShapeList(m_pChildren.get());
    pRedo->m_pPlacement = m_pPlacement;
    return pRedo;
}

void CFOGroupAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_GROUP_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// CFOUnGroupAction

int CFOUnGroupAction::GetActionType() const
{
    return FO_ACTION_UNGROUP;
}

CRect CFOUnGroupAction::GetUpdateRect() const
{
    return FOShapeUpdateRect(m_pModel, m_pGroup, TRUE);
}

void CFOUnGroupAction::AddShapes(FOPContainer* pShapes)
{
    if (!pShapes)
        return;
    for (ULONG i = 0; i < pShapes->GetCount(); ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
            m_pShapes->AddTail(pShape);
}

void CFOUnGroupAction::AddShapeList(const CFOCompList* pShapes)
{
    if (pShapes && pShapes != m_pShapes.get())
        m_pShapes->AddList(pShapes);
}

void CFOUnGroupAction::AddShape(CFODrawShape* pShape)
{
    if (pShape)
        m_pShapes->AddTailUnique(pShape);
}

BOOL CFOUnGroupAction::Execute()
{
    if (!m_pGroup)
        return FALSE;
    SetUpdateRect(GetUpdateRect());
    m_pChildren->RemoveAll();
    m_pChildren->AddList(m_pGroup->GetChildren());
    if (m_pGroup->GetChildCount() == 0)
        return TRUE;
    const int nIndex = PlaceOf(m_pModel, m_pParent, m_pGroup);
    if (nIndex < 0)
        return FALSE;
    auto pPlace = std::make_shared<Placement>();
    pPlace->nIndex = nIndex;
    pPlace->strCaption = m_pGroup->GetCaptionText();
    pPlace->strName = m_pGroup->GetShapeName();
    // The geometry has to be captured while the group is still whole. The placement reaches
    // m_pPlacement only after success, so a failed run does not replace an earlier record.
    auto pGeometry = std::make_shared<FOGeometrySnapshot>();
    pGeometry->Capture(m_pGroup, FALSE);
    pPlace->pGeometry = std::move(pGeometry);
    if (!UngroupShape(m_pGroup))
        return FALSE;
    m_pPlacement = std::move(pPlace);
    return TRUE;
}

BOOL CFOUnGroupAction::UngroupShape(CFOCompositeShape* pGroup)
{
    if (!pGroup || pGroup->GetChildCount() == 0)
        return TRUE;
    if (PlaceOf(m_pModel, m_pParent, pGroup) < 0)
        return FALSE;
    GroupShapeRef keepGroup(pGroup);
    TakeOut(m_pModel, m_pParent, pGroup);
    for (CFODrawShape* pChild : FOShapesOf(pGroup->GetChildren())) {
        // Keeps the child alive between leaving the group and joining the page or parent. Index -1
        // appends, so the children end up on top in the order they are taken.
        GroupShapeRef keep(pChild);
        pGroup->RemoveChild(pChild);
        PutAt(m_pModel, m_pParent, pChild, -1);
    }
    if (m_pModel)
        m_pModel->SetModifiedFlag(TRUE);
    return TRUE;
}

CFOBaseAction* CFOUnGroupAction::MakeUndoAction()
{
    auto* pUndo = new CFOGroupAction(m_pModel);
    pUndo->SetGroupShape(m_pGroup);
    pUndo->SetParent(m_pParent);
    pUndo->AddShapeList(m_pChildren.get());
    // May be null when the ungroup found no children; the list is then empty too, and the grouping
    // returns before it would need a placement.
    pUndo->m_pPlacement = m_pPlacement;
    return pUndo;
}

CFOBaseAction* CFOUnGroupAction::MakeRedoAction()
{
    // Gets neither children nor placement, as its own Execute records both anew.
    auto* pRedo = new CFOUnGroupAction(m_pModel);
    pRedo->SetGroupShape(m_pGroup);
    pRedo->SetParent(m_pParent);
    return pRedo;
}

void CFOUnGroupAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_UNGROUP_SHAPE);
}

// ---------------------------------------------------------------------------------------------
// The macros

int CFOMultiGroupAction::GetActionType() const
{
    return FO_ACTION_MULTI_GROUP;
}

BOOL CFOMultiGroupAction::Execute()
{
    return m_actions.IsEmpty() ? TRUE : CFOActionMacro::Execute();
}

CFOBaseAction* CFOMultiGroupAction::MakeUndoAction()
{
    // The counterpart macro takes the undo steps. If a child gives none, the unfinished macro is
    // deleted and the caller gets null.
    auto pUndo = std::make_unique<CFOMultiUnGroupAction>(m_pModel);
    if (!AppendSteps(*pUndo->GetActionList(), m_actions, TRUE))
        return nullptr;
    return pUndo.release();
}

CFOBaseAction* CFOMultiGroupAction::MakeRedoAction()
{
    auto pRedo = std::make_unique<CFOMultiGroupAction>(m_pModel);
    if (!AppendSteps(*pRedo->GetActionList(), m_actions, FALSE))
        return nullptr;
    return pRedo.release();
}

void CFOMultiGroupAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_GROUP);
}

void CFOMultiGroupAction::AddAction(CFOBaseAction* pAction)
{
    m_actions.AddTail(pAction);
}

void CFOMultiGroupAction::CollectGroupShapes(CFOCompList* pList)
{
    if (!pList)
        return;
    // Other kinds of action are skipped. A grouping that was given no group makes one in Execute,
    // so its shape turns up here only after a run.
    for (POSITION pos = m_actions.GetTailPosition(); pos != nullptr;)
        if (auto* pChild = DYNAMIC_DOWNCAST(CFOGroupActionBase, m_actions.GetPrev(pos)))
            if (pChild->GetGroupShape())
                pList->AddTail(pChild->GetGroupShape());
}

int CFOMultiUnGroupAction::GetActionType() const
{
    return FO_ACTION_MULTI_UNGROUP;
}

BOOL CFOMultiUnGroupAction::Execute()
{
    return m_actions.IsEmpty() ? TRUE : CFOActionMacro::Execute();
}

CFOBaseAction* CFOMultiUnGroupAction::MakeUndoAction()
{
    // Each ungroup gives a grouping that fills its own group object again, so nested groups are
    // rebuilt in the reverse of the order they were taken apart.
    auto pUndo = std::make_unique<CFOMultiGroupAction>(m_pModel);
    if (!AppendSteps(*pUndo->GetActionList(), m_actions, TRUE))
        return nullptr;
    return pUndo.release();
}

CFOBaseAction* CFOMultiUnGroupAction::MakeRedoAction()
{
    auto pRedo = std::make_unique<CFOMultiUnGroupAction>(m_pModel);
    if (!AppendSteps(*pRedo->GetActionList(), m_actions, FALSE))
        return nullptr;
    return pRedo.release();
}

void CFOMultiUnGroupAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_UNGROUP);
}

void CFOMultiUnGroupAction::AddAction(CFOBaseAction* pAction)
{
    m_actions.AddTail(pAction);
}

void CFOMultiUnGroupAction::CollectChildShapes(CFOCompList* pList)
{
    if (!pList)
        return;
    // Execute fills these lists, so an action that has not run adds nothing.
    for (POSITION pos = m_actions.GetTailPosition(); pos != nullptr;)
        if (auto* pChild = DYNAMIC_DOWNCAST(CFOGroupActionBase, m_actions.GetPrev(pos)))
            pList->AddList(pChild->GetChildrenList());
}
