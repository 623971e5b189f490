/*
 * Supplies the shape bookkeeping that concrete actions build on: holding shapes, measuring the
 * area to repaint, and running or reversing a macro's children. All the rectangle methods lead to
 * FOShapesUpdateRect, which works on a temporary list so that links can be counted without
 * entering the action's own list. A single-shape action manages its reference by hand, while the
 * list action and the macro leave that to CFOCompList. In the macro, children and shapes are two
 * independent lists, and a shape may be listed with no child acting on it.
 */
#include "action/foshapeaction.h"

#include "action/foactionpageops.h"
#include "page/focomplist.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFOShapeAction, CFOAction)
IMPLEMENT_DYNAMIC(CFOShapeListAction, CFOAction)
IMPLEMENT_DYNAMIC(CFOShapeMacro, CFOActionMacro)

CRect FOShapesUpdateRect(CFODataModel* pModel, const CFOCompList* pShapes, BOOL bLinks)
{
    if (!pShapes || pShapes->IsEmpty())
        return CRect();
    CFOCompList list;
    // Links are collected into this copy, so the caller's list keeps its entries.
    list.AddList(pShapes);
    if (bLinks)
        FOGetActionPageOps().UpdateShapesAndLinks(pModel, list, list);
    CRect rcUnion;
    BOOL bFirst = TRUE;
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
        CFODrawShape* pShape = list.GetNext(pos);
        if (!pShape)
            continue;
        // The frame and the bounds: a shape may draw past its frame (a static box sized to
        // its caption keeps a frame of its own).
        CRect rc = pShape->GetNormalRect();
        CRect rcBound = pShape->GetBoundRect();
        // Normalized before the emptiness test below, since a rectangle with swapped edges has a
        // negative width or height and would count as empty.
        rcBound.NormalizeRect();
        rc.NormalizeRect();
        // UnionRect of two empty rectangles yields all zeros, which would lose the position of a
        // flat shape. With the test, a line from (10,50) to (90,50) with empty bounds keeps its
        // place, and a margin of 2 makes it (8,48)-(92,52).
        if (!rcBound.IsRectEmpty())
            rc.UnionRect(rc, rcBound);
        const int nMargin = pShape->GetExtraMargin();
        rc.InflateRect(nMargin, nMargin);
        // The first shape sets the union outright. Starting from the zero rectangle would stretch
        // it to the origin: a shape at (100,100)-(200,150) would give (0,0)-(200,150). The edges
        // are then merged one by one because UnionRect ignores rectangles of zero width or height.
        if (bFirst) {
            rcUnion = rc;
            bFirst = FALSE;
        } else {
            rcUnion.left = std::min(rcUnion.left, rc.left);
            rcUnion.top = std::min(rcUnion.top, rc.top);
            rcUnion.right = std::max(rcUnion.right, rc.right);
            rcUnion.bottom = std::max(rcUnion.bottom, rc.bottom);
        }
    }
    return rcUnion;
}

CRect FOShapeUpdateRect(CFODataModel* pModel, CFODrawShape* pShape, BOOL bLinks)
{
    if (!pShape)
        return CRect();
    CFOCompList list;
    list.AddTail(pShape);
    return FOShapesUpdateRect(pModel, &list, bLinks);
}

// ---------------------------------------------------------------------------------------------
// CFOShapeAction

CFOShapeAction::CFOShapeAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOAction(pModel)
{
    // m_pShape is already null here, so SetShape has nothing to release, and a null argument
    // returns at once.
    SetShape(pShape);
}

CFOShapeAction::~CFOShapeAction()
{
    if (m_pShape)
        m_pShape->Release();
}

void CFOShapeAction::SetShape(CFODrawShape* pShape)
{
    if (pShape == m_pShape)
        return;
    // The new shape is referenced before the old one is released, in case the old shape holds the
    // last reference to the new one. Passing null just drops the held shape.
    if (pShape)
        pShape->AddRef();
    if (m_pShape)
        m_pShape->Release();
    m_pShape = pShape;
}

CRect CFOShapeAction::GetUpdateRect() const
{
    return FOShapeUpdateRect(m_pModel, m_pShape, TRUE);
}

// ---------------------------------------------------------------------------------------------
// CFOShapeListAction

CFOShapeListAction::CFOShapeListAction(CFODataModel* pModel, const CFOCompList* pShapes, BOOL bLinksInRect)
    : CFOAction(pModel), m_pShapes(std::make_unique<CFOCompList>(10)), m_bLinksInRect(bLinksInRect)
{
    if (pShapes)
        m_pShapes->AddList(pShapes);
}

// Defined here because unique_ptr needs the complete CFOCompList to delete it, and the header only
// declares that class.
CFOShapeListAction::~CFOShapeListAction() = default;

void CFOShapeListAction::AddShape(CFODrawShape* pShape)
{
    if (pShape)
        m_pShapes->AddTailUnique(pShape);
}

int CFOShapeListAction::AddShapes(FOPContainer* pShapes)
{
    if (!pShapes)
        return 0;
    const ULONG n = pShapes->GetCount();
    for (ULONG i = 0; i < n; ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
            m_pShapes->AddTail(pShape);
    // Null entries are skipped but still counted: five entries with one null append four shapes
    // and return 5.
    return static_cast<int>(n);
}

void CFOShapeListAction::AddShapeList(const CFOCompList* pShapes)
{
    // The action's own list is refused, so handing back the result of GetShapeList changes
    // nothing.
    if (pShapes && pShapes != m_pShapes.get())
        m_pShapes->AddList(pShapes);
}

void CFOShapeListAction::RemoveShape(CFODrawShape* pShape)
{
    // Takes out one entry per call. AddShapes can list a shape more than once, and the other
    // entries then remain.
    if (CFOCompList::POSITION pos = pShape ? m_pShapes->Find(pShape) : nullptr)
        m_pShapes->RemoveAt(pos);
}

void CFOShapeListAction::RemoveAllShapes()
{
    m_pShapes->RemoveAll();
}

CRect CFOShapeListAction::GetUpdateRect() const
{
    return FOShapesUpdateRect(m_pModel, m_pShapes.get(), m_bLinksInRect);
}

// ---------------------------------------------------------------------------------------------
// CFOShapeMacro

CFOShapeMacro::CFOShapeMacro(CFODataModel* pModel) : CFOActionMacro(pModel), m_pShapes(std::make_unique<CFOCompList>(10))
{
}

// The children go first: they may hold the last references to the listed shapes' ports.
CFOShapeMacro::~CFOShapeMacro()
{
    // The destructor body runs before members are destroyed, so m_pShapes still exists while the
    // children are deleted.
    DeleteChildren();
}

CFOBaseAction* CFOShapeMacro::FindChildByShape(CFODrawShape* pShape) const
{
    if (!pShape)
        return nullptr;
    // Going backwards finds the most recently added child when several hold the same shape. The
    // result stays owned by the macro.
    for (POSITION pos = m_actions.GetTailPosition(); pos != nullptr;) {
        CFOBaseAction* pAction = m_actions.GetPrev(pos);
        // Gives null for a null entry or for a child of another class, so both are passed over.
        auto* pChild = DYNAMIC_DOWNCAST(CFOShapeAction, pAction);
        if (pChild && pChild->GetShape() == pShape)
            return pAction;
    }
    return nullptr;
}

void CFOShapeMacro::RunChildren()
{
    // Has to come before the loop, as the children may move or resize the shapes and the area they
    // occupied must be repainted.
    const CRect rc = FOShapesUpdateRect(m_pModel, m_pShapes.get(), TRUE);
    if (!rc.IsRectEmpty())
        m_rcUpdate = rc;
    for (POSITION pos = m_actions.GetHeadPosition(); pos != nullptr;)
        if (CFOBaseAction* pAction = m_actions.GetNext(pos))
            pAction->Execute();
}

void CFOShapeMacro::FillUndoOf(CFOShapeMacro& source)
{
    // Children and shapes each walked to their end: a list may hold shapes without a child
    // (the links of a turn), and those still need their repaint.
    for (POSITION pos = source.m_actions.GetTailPosition(); pos != nullptr;)
        if (CFOBaseAction* pAction = source.m_actions.GetPrev(pos))
            if (CFOBaseAction* pUndo = pAction->MakeUndoAction())
                m_actions.AddTail(pUndo);
    // Shapes are copied in reverse to match the children's order; the source keeps its own
    // entries.
    for (CFOCompList::POSITION pos = source.m_pShapes->GetTailPosition(); pos != nullptr;)
        if (CFODrawShape* pShape = source.m_pShapes->GetPrev(pos))
            m_pShapes->AddTail(pShape);
}

void CFOShapeMacro::FillRedoOf(CFOShapeMacro& source)
{
    // Appends in source order, so redo repeats the steps as they were first run. Children without
    // a redo action are dropped, but their shapes stay listed.
    for (POSITION pos = source.m_actions.GetHeadPosition(); pos != nullptr;)
        if (CFOBaseAction* pAction = source.m_actions.GetNext(pos))
            if (CFOBaseAction* pRedo = pAction->MakeRedoAction())
                m_actions.AddTail(pRedo);
    for (CFOCompList::POSITION pos = source.m_pShapes->GetHeadPosition(); pos != nullptr;)
        if (CFODrawShape* pShape = source.m_pShapes->GetNext(pos))
            m_pShapes->AddTail(pShape);
}
