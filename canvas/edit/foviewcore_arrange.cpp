/*
 * Aligns, resizes, spaces and centres the selected shapes of a canvas. The commands filter the
 * selection by protection and lock, stop when too few shapes remain, and mostly build one action
 * that FOEditRunAction runs through the page's history. AlignToSelection works differently: it
 * gathers one move per shape into a macro action. A command answers the recorded action, or null
 * when none was recorded that way, so null after an alignment to the selection's bounds does not
 * mean that the shapes stayed put.
 */
#include "core/foviewcore.h"

#include "action/foactionres.h"
#include "action/foalignaction.h"
#include "action/fomoveaction.h"
#include "edit/foeditrun_p.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

#include <algorithm>
#include <vector>

namespace {

BOOL ArrIsLink(CFODrawShape* pShape) { return FOIsKindOfClassName(pShape, "CFOLinkShape"); }

// The alignment of a list with its reference shape as one action.
CFOBaseAction* ArrAlignWith(CFODataModel* pModel, CFOCompList* pShapes, CFODrawShape* pReference, int nKind)
{
    auto* pAction = new CFOAlignAction(pModel);
    pAction->SetKind(nKind);
    pAction->AddShapeList(pShapes);
    pAction->SetReferenceShape(pReference);
    // A refused action is already deleted when this returns, so the caller gets null and has
    // nothing to free.
    return FOEditRunAction(pModel, pAction);
}

CFOBaseAction* ArrSameSize(CFODataModel* pModel, CFOCompList* pShapes, CFODrawShape* pReference, int nKind)
{
    auto* pAction = new CFOSizeAction(pModel);
    pAction->SetKind(nKind);
    pAction->SetReferenceShape(pReference);
    pAction->AddShapeList(pShapes);
    return FOEditRunAction(pModel, pAction);
}

// No reference shape is involved here: the action gets just the list and the direction. The
// callers see to it that three or more non-link shapes are passed.
CFOBaseAction* ArrSpacing(CFODataModel* pModel, CFOCompList* pShapes, int nDirection)
{
    auto* pAction = new CFOSpacingAction(pModel);
    pAction->SetDirection(nDirection);
    pAction->AddShapeList(pShapes);
    return FOEditRunAction(pModel, pAction);
}

}  // namespace

// Appends in selection order and does not empty pList first, so callers pass a fresh list. Their
// minimum counts apply to what is left here: two selected shapes of which one is locked count as
// one.
void CFOViewCore::CollectMovableSelection(CFOCompList* pList)
{
    if (!pList)
        return;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (!pShape->IsMoveProtect() && !pShape->IsLocked())
            pList->AddTail(pShape);
}

// Asks for resize protection, not move protection, so a shape left out of an alignment can still
// take part in a change of size.
void CFOViewCore::CollectResizableSelection(CFOCompList* pList)
{
    if (!pList)
        return;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (!pShape->IsResizeProtect() && !pShape->IsLocked())
            pList->AddTail(pShape);
}

// Answers how many shapes this call appended, not the length of pTo, which may have held some
// before. Links and null entries are skipped.
int CFOViewCore::CopyNonLinkShapes(CFOCompList* pFrom, CFOCompList* pTo)
{
    if (!pFrom || !pTo)
        return 0;
    int nCount = 0;
    for (CFODrawShape* pShape : FOShapesOf(pFrom)) {
        if (pShape && !ArrIsLink(pShape)) {
            pTo->AddTail(pShape);
            ++nCount;
        }
    }
    return nCount;
}

// nHorz 1, 2, 3 means left, right, centre and nVert 1, 2, 3 means top, bottom, middle; any other
// value leaves its axis alone. Both may be given, and a shape then moves on both axes in one step.
// Answers 0 when there is nothing to do, otherwise the result of EndMacroAction.
int CFOViewCore::AlignToSelection(int nHorz, int nVert, int)
{
    if (!m_pModel || (nHorz < 1 && nVert < 1))
        return 0;
    CFOCompList shapes;
    CollectMovableSelection(&shapes);
    if (shapes.IsEmpty())
        return 0;
    CRect rcAll;
    for (CFODrawShape* pShape : FOShapesOf(&shapes)) {
        CRect rc = pShape->GetBoundRect();
        // The edges are compared directly below, so left must not exceed right, nor top exceed
        // bottom.
        rc.NormalizeRect();
        rcAll = rcAll.IsRectNull() ? rc : rcAll | rc;
    }
    static constexpr UINT kHorzNames[] = {IDS_FOACTION_ALIGN_LEFT, IDS_FOACTION_ALIGN_RIGHT, IDS_FOACTION_ALIGN_CENTER};
    static constexpr UINT kVertNames[] = {IDS_FOACTION_ALIGN_TOP, IDS_FOACTION_ALIGN_BOTTOM, IDS_FOACTION_ALIGN_MIDDLE};
    // The horizontal name wins when both axes are given. With nHorz 0 and nVert 2 the second
    // vertical name, bottom, is taken.
    const CString strName = FOActionString(nHorz >= 1 && nHorz <= 3 ? kHorzNames[nHorz - 1]
                                           : nVert >= 1 && nVert <= 3 ? kVertNames[nVert - 1]
                                                                      : IDS_FOACTION_MACRO_COMMAND);
    const int nKind = 4021, nOff = 0;
    // The early returns stand before this call, so each macro begun here reaches EndMacroAction.
    BeginMacroActionText(&strName, &nKind, &nOff, &nOff, &nOff);
    for (CFODrawShape* pShape : FOShapesOf(&shapes)) {
        CRect rc = pShape->GetBoundRect();
        rc.NormalizeRect();
        int dx = 0, dy = 0;
        // With common bounds from 10 to 110 and a shape from 30 to 60, left gives -20, right gives
        // 50 and centre gives 60 - 45 = 15.
        if (nHorz == 1)
            dx = rcAll.left - rc.left;
        else if (nHorz == 2)
            dx = rcAll.right - rc.right;
        else if (nHorz == 3)
            dx = rcAll.CenterPoint().x - rc.CenterPoint().x;
        if (nVert == 1)
            dy = rcAll.top - rc.top;
        else if (nVert == 2)
            dy = rcAll.bottom - rc.bottom;
        else if (nVert == 3)
            dy = rcAll.CenterPoint().y - rc.CenterPoint().y;
        // A shape already in place adds no action. A single movable shape is its own bounds, so it
        // does not move.
        if (dx != 0 || dy != 0)
            AddAction(new CFOMoveCompAction(m_pModel, pShape, dx, dy));
    }
    return EndMacroAction();
}

namespace {

// The movable selection of two or more shapes aligned against the primary shape, or against
// the selection's bounds without m_bAllowMainObject (recorded by AlignToSelection; null
// answered). With bNeedPrimary nothing happens at all while no primary shape is selected.
CFOBaseAction* ArrAlignSelection(CFOViewCore& core, int nKind, int nHorz, int nVert, bool bNeedPrimary)
{
    CFODataModel* pModel = core.GetCurrentModel();
    if (!pModel || !pModel->IsDesignMode())
        return nullptr;
    if (bNeedPrimary && !core.FindPrimarySelected())
        return nullptr;
    CFOCompList shapes;
    core.CollectMovableSelection(&shapes);
    if (shapes.GetCount() < 2)
        return nullptr;
    // nKind serves the action with a reference shape, nHorz and nVert serve this branch; a caller
    // must pass values that mean the same alignment.
    if (!core.m_bAllowMainObject) {
        core.AlignToSelection(nHorz, nVert, 0);
        return nullptr;
    }
    // With m_bAllowMainObject set and no primary shape, the edge alignments do nothing either: the
    // bounds are not used as a substitute.
    CFODrawShape* pPrimary = core.FindPrimarySelected();
    return pPrimary ? ArrAlignWith(pModel, &shapes, pPrimary, nKind) : nullptr;
}

}  // namespace

// The four edge alignments fall back to the selection's bounds; middle and centre need the
// primary shape in every case.
CFOBaseAction* CFOViewCore::AlignLeft() { return ArrAlignSelection(*this, CFOAlignAction::kLeft, 1, 0, false); }

CFOBaseAction* CFOViewCore::AlignRight() { return ArrAlignSelection(*this, CFOAlignAction::kRight, 2, 0, false); }

CFOBaseAction* CFOViewCore::AlignTop() { return ArrAlignSelection(*this, CFOAlignAction::kTop, 0, 1, false); }

CFOBaseAction* CFOViewCore::AlignBottom() { return ArrAlignSelection(*this, CFOAlignAction::kBottom, 0, 2, false); }

// Both outcomes are vertical alignments; the y direction decides which edge counts as the upper
// one.
CFOBaseAction* CFOViewCore::AlignTopOrLeft() { return GetYDirection() == 1 ? AlignTop() : AlignBottom(); }

CFOBaseAction* CFOViewCore::AlignBottomOrRight() { return GetYDirection() == 1 ? AlignBottom() : AlignTop(); }

CFOBaseAction* CFOViewCore::AlignMiddle() { return ArrAlignSelection(*this, CFOAlignAction::kMiddle, 0, 3, true); }

CFOBaseAction* CFOViewCore::AlignCenter() { return ArrAlignSelection(*this, CFOAlignAction::kCenter, 3, 0, true); }

// The commands made from this need a primary shape in every case: m_bAllowMainObject is not asked,
// and there is no fallback to the selection's bounds.
#define FO_ARR_SAME_SIZE(Name, nKind)                                       \
    CFOBaseAction* CFOViewCore::Name()                                      \
    {                                                                       \
        if (!m_pModel || !m_pModel->IsDesignMode())                         \
            return nullptr;                                                 \
        CFOCompList shapes;                                                 \
        CollectResizableSelection(&shapes);                                 \
        if (shapes.GetCount() < 2)                                          \
            return nullptr;                                                 \
        CFODrawShape* pPrimary = FindPrimarySelected();                     \
        return pPrimary ? ArrSameSize(m_pModel, &shapes, pPrimary, nKind) : nullptr; \
    }
FO_ARR_SAME_SIZE(MakeSameWidth, CFOSizeAction::kSameWidth)
FO_ARR_SAME_SIZE(MakeSameHeight, CFOSizeAction::kSameHeight)
FO_ARR_SAME_SIZE(MakeSameSize, CFOSizeAction::kSameSize)
#undef FO_ARR_SAME_SIZE

#define FO_ARR_SPACING(Name, nDirection)                                    \
    CFOBaseAction* CFOViewCore::Name()                                      \
    {                                                                       \
        if (!m_pModel || !m_pModel->IsDesignMode())                         \
            return nullptr;                                                 \
        CFOCompList shapes, plain;                                          \
        CollectMovableSelection(&shapes);                                   \
        if (shapes.GetCount() < 3 || CopyNonLinkShapes(&shapes, &plain) < 3) \
            return nullptr;                                                 \
        return ArrSpacing(m_pModel, &plain, nDirection);                    \
    }
FO_ARR_SPACING(SpaceAcross, CFOSpacingAction::kAcross)
FO_ARR_SPACING(SpaceDown, CFOSpacingAction::kDown)
#undef FO_ARR_SPACING

namespace {

// The non-link shapes of the movable selection sorted by their right (bottom) edges, ascending
// and stable, moved as one so that the centre of the group's span meets the rectangle's.
CFOBaseAction* ArrCenterIn(CFOViewCore* pCore, const RECT* pRect, bool bVertical)
{
    CFODataModel* pModel = pCore->GetCurrentModel();
    if (!pRect || !pModel || !pModel->IsDesignMode())
        return nullptr;
    CFOCompList shapes, plain;
    pCore->CollectMovableSelection(&shapes);
    // One shape is enough here, counted after the links are left out. It also guarantees that
    // front() and back() below have an element.
    if (CFOViewCore::CopyNonLinkShapes(&shapes, &plain) < 1)
        return nullptr;
    std::vector<CFODrawShape*> sorted = FOShapesOf(&plain);
    auto farEdge = [bVertical](CFODrawShape* pShape) {
        const CRect rc = pShape->GetBoundRect();
        return bVertical ? rc.bottom : rc.right;
    };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&farEdge](CFODrawShape* a, CFODrawShape* b) { return farEdge(a) < farEdge(b); });
    // The span runs from the nearest edge of any shape, not only of the one ending first.
    LONG nNear = bVertical ? sorted.front()->GetBoundRect().top : sorted.front()->GetBoundRect().left;
    // Shapes spanning 40 to 50 and 0 to 80 sort in that order, so the first one alone would give
    // 40 as the near edge; the loop brings it down to 0.
    for (CFODrawShape* pShape : sorted) {
        const CRect rc = pShape->GetBoundRect();
        nNear = std::min<LONG>(nNear, bVertical ? rc.top : rc.left);
    }
    // The sort put the greatest far edge last, so no second search is needed.
    const LONG nFar = farEdge(sorted.back());
    CFOCompList ordered;
    for (CFODrawShape* pShape : sorted)
        ordered.AddTail(pShape);
    // A span from 0 to 80 in a rectangle from 0 to 200 gives 0 + 100 - 0 - 40 = 60, which puts the
    // group at 60 to 140. The other axis keeps offset 0, and the distances between the shapes do
    // not change.
    int dx = 0, dy = 0;
    if (bVertical)
        dy = pRect->top + (pRect->bottom - pRect->top) / 2 - nNear - (nFar - nNear) / 2;
    else
        dx = pRect->left + (pRect->right - pRect->left) / 2 - nNear - (nFar - nNear) / 2;
    // Runs even when both offsets are 0, unlike AlignToSelection, which skips shapes that need no
    // move.
    return FOEditRunAction(pModel, new CFOMoveCompsAction(pModel, &ordered, dx, dy));
}

}  // namespace

// pRect must be in the units of GetBoundRect, since the two are subtracted directly; a null pRect
// answers null.
CFOBaseAction* CFOViewCore::CenterHorizontallyIn(const RECT* pRect) { return ArrCenterIn(this, pRect, false); }

CFOBaseAction* CFOViewCore::CenterVerticallyIn(const RECT* pRect) { return ArrCenterIn(this, pRect, true); }
