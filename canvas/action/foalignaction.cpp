/*
 * Arranges several shapes in one undoable macro that holds child actions for them. Aligning and
 * spacing add zero-offset move children first and work out the offsets in Execute, from rectangles
 * read before the children run. Sizing instead fixes its scale factors while shapes are being
 * added. The shape list m_pShapes and the child list m_actions are filled side by side. Undo and
 * redo macros are filled from the existing macro rather than through the add methods.
 */
#include "action/foalignaction.h"

#include "action/foactionpageops.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "action/fomoveaction.h"
#include "action/foscaleaction.h"
#include "page/focomplist.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

IMPLEMENT_DYNAMIC(CFOReferenceMacro, CFOShapeMacro)
IMPLEMENT_DYNAMIC(CFOAlignAction, CFOReferenceMacro)
IMPLEMENT_DYNAMIC(CFOSizeAction, CFOReferenceMacro)
IMPLEMENT_DYNAMIC(CFOSpacingAction, CFOShapeMacro)

namespace {

// Null when the shape has no child or its child is not a move action, so callers must check the
// result.
CFOMoveCompAction* MoveChildOf(const CFOShapeMacro& macro, CFODrawShape* pShape)
{
    return DYNAMIC_DOWNCAST(CFOMoveCompAction, macro.FindChildByShape(pShape));
}

// Copies the non-null entries in container order; a null container gives an empty vector. The cast
// is unchecked, so the container must hold only CFODrawShape objects.
std::vector<CFODrawShape*> ShapesOf(FOPContainer* pShapes)
{
    std::vector<CFODrawShape*> shapes;
    if (pShapes)
        for (ULONG i = 0; i < pShapes->GetCount(); ++i)
            if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
                shapes.push_back(pShape);
    return shapes;
}

std::vector<CFODrawShape*> ShapesOf(const CFOCompList* pShapes) { return FOShapesOf(pShapes); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// CFOAlignAction

int CFOAlignAction::GetActionType() const
{
    return FO_ACTION_ALIGN;
}

void CFOAlignAction::AddShape(CFODrawShape* pShape)
{
    if (!pShape || m_pShapes->Find(pShape))
        return;
    m_pShapes->AddTail(pShape);
    // The zero offset is a placeholder until Execute can measure the shape against the reference.
    m_actions.AddTail(new CFOMoveCompAction(m_pModel, pShape, 0, 0));
}

void CFOAlignAction::AddShapes(FOPContainer* pShapes)
{
    const std::vector<CFODrawShape*> shapes = ShapesOf(pShapes);
    for (CFODrawShape* pShape : shapes)
        m_actions.AddTail(new CFOMoveCompAction(m_pModel, pShape, 0, 0));
    for (CFODrawShape* pShape : shapes)
        m_pShapes->AddTail(pShape);
}

void CFOAlignAction::AddShapeList(const CFOCompList* pShapes)
{
    const std::vector<CFODrawShape*> shapes = ShapesOf(pShapes);
    for (CFODrawShape* pShape : shapes)
        m_actions.AddTail(new CFOMoveCompAction(m_pModel, pShape, 0, 0));
    for (CFODrawShape* pShape : shapes)
        m_pShapes->AddTail(pShape);
}

BOOL CFOAlignAction::Execute()
{
    // Measured before the children run, so it covers the shapes where they stand now. An empty
    // result leaves the earlier rectangle in place.
    const CRect rcUpdate = FOShapesUpdateRect(m_pModel, m_pShapes.get(), TRUE);
    if (!rcUpdate.IsRectEmpty())
        m_rcUpdate = rcUpdate;
    if (m_pShapes->IsEmpty())
        return TRUE;
    // With another kind or no reference the offsets are left alone, and RunChildren below plays
    // the children as they are.
    if (m_nKind >= kTop && m_nKind <= kRight && m_pReference) {
        // Offsets are only stored in this loop and applied later by RunChildren, so the reference
        // rectangle stays valid for every shape even if the reference is itself in the list; its
        // own offset then comes out as zero.
        const CRect ref = m_pReference->GetBoundRect();
        const int cx = (ref.left + ref.right) / 2;
        const int cy = (ref.top + ref.bottom) / 2;
        for (CFODrawShape* pShape : ShapesOf(m_pShapes.get())) {
            // A link keeps its zero-offset child and is not aligned itself.
            CFOMoveCompAction* pChild = FOIsLinkShape(pShape) ? nullptr : MoveChildOf(*this, pShape);
            if (!pChild)
                continue;
            const CRect rc = pShape->GetBoundRect();
            int dx = 0, dy = 0;
            switch (m_nKind) {
            case kTop: dy = ref.top - rc.top; break;
            // With a reference from 10 to 50, cy is 30; a shape from 100 to 120 has its middle at
            // 110 and gets dy = -80.
            case kMiddle: dy = cy - (rc.top + rc.bottom) / 2; break;
            case kBottom: dy = ref.bottom - rc.bottom; break;
            case kLeft: dx = ref.left - rc.left; break;
            case kCenter: dx = cx - (rc.left + rc.right) / 2; break;
            // Only kRight can arrive here, because the range was checked before the loop.
            default: dx = ref.right - rc.right; break;
            }
            if (dx != 0 || dy != 0)
                pChild->SetOffset(dx, dy);
        }
    }
    RunChildren();
    return TRUE;
}

CFOBaseAction* CFOAlignAction::MakeUndoAction()
{
    // SetKind is not called, so the new macro starts with kind 0 and Execute skips the measuring,
    // which would otherwise replace the offsets it was filled with.
    auto* pUndo = new CFOAlignAction(m_pModel);
    pUndo->SetReferenceShape(m_pReference);
    pUndo->FillUndoOf(*this);
    return pUndo;
}

CFOBaseAction* CFOAlignAction::MakeRedoAction()
{
    auto* pRedo = new CFOAlignAction(m_pModel);
    pRedo->SetReferenceShape(m_pReference);
    pRedo->FillRedoOf(*this);
    return pRedo;
}

void CFOAlignAction::GetActionName(CString& strName) const
{
    // The order must follow the enum, since the kind minus one is the index: kLeft is 4 and picks
    // entry 3. The range check below guards the lookup.
    static constexpr UINT kNames[] = {IDS_FOACTION_ALIGN_TOP,  IDS_FOACTION_ALIGN_MIDDLE, IDS_FOACTION_ALIGN_BOTTOM,
                                      IDS_FOACTION_ALIGN_LEFT, IDS_FOACTION_ALIGN_CENTER, IDS_FOACTION_ALIGN_RIGHT};
    strName = FOActionString(m_nKind >= kTop && m_nKind <= kRight ? kNames[m_nKind - 1] : IDS_FOACTION_UNKNOWN);
}

// ---------------------------------------------------------------------------------------------
// CFOSizeAction

int CFOSizeAction::GetActionType() const
{
    return FO_ACTION_SIZE;
}

// The factors are worked out now, not in Execute, so a later change of kind, reference or shape
// size does not reach a child already added. Without a reference both factors stay 1.
void CFOSizeAction::AddChildFor(CFODrawShape* pShape)
{
    if (FOIsLinkShape(pShape))
        return;
    double sx = 1.0, sy = 1.0;
    if (m_pReference) {
        const CRect rc = pShape->GetBoundRect();
        const CRect ref = m_pReference->GetBoundRect();
        // A zero width or height counts as 1, which keeps the divisions below from dividing by
        // zero, for example for a flat line.
        const int w = rc.right - rc.left != 0 ? rc.right - rc.left : 1;
        const int h = rc.bottom - rc.top != 0 ? rc.bottom - rc.top : 1;
        const int W = ref.right - ref.left != 0 ? ref.right - ref.left : 1;
        const int H = ref.bottom - ref.top != 0 ? ref.bottom - ref.top : 1;
        // For kSameWidth with a shape 40 wide and a reference 100 wide, sx is 2.5 and sy stays 1;
        // kSameSize passes both tests and sets both factors.
        if (m_nKind == kSameWidth || m_nKind == kSameSize)
            sx = static_cast<double>(W) / w;
        if (m_nKind == kSameHeight || m_nKind == kSameSize)
            sy = static_cast<double>(H) / h;
    }
    m_actions.AddTail(new CFOScaleExtendAction(m_pModel, pShape, sx, sy, 0));
}

void CFOSizeAction::AddShapes(FOPContainer* pShapes)
{
    const std::vector<CFODrawShape*> shapes = ShapesOf(pShapes);
    for (CFODrawShape* pShape : shapes)
        AddChildFor(pShape);
    // Links are listed here too, although AddChildFor made no child for them, so the two lists can
    // differ in length.
    for (CFODrawShape* pShape : shapes)
        m_pShapes->AddTail(pShape);
}

void CFOSizeAction::AddShapeList(const CFOCompList* pShapes)
{
    const std::vector<CFODrawShape*> shapes = ShapesOf(pShapes);
    for (CFODrawShape* pShape : shapes)
        AddChildFor(pShape);
    for (CFODrawShape* pShape : shapes)
        m_pShapes->AddTail(pShape);
}

BOOL CFOSizeAction::Execute()
{
    // An empty shape list runs nothing and still counts as success.
    if (!m_pShapes->IsEmpty())
        RunChildren();
    return TRUE;
}

CFOBaseAction* CFOSizeAction::MakeUndoAction()
{
    auto* pUndo = new CFOSizeAction(m_pModel);
    pUndo->SetReferenceShape(m_pReference);
    pUndo->FillUndoOf(*this);
    return pUndo;
}

CFOBaseAction* CFOSizeAction::MakeRedoAction()
{
    auto* pRedo = new CFOSizeAction(m_pModel);
    pRedo->SetReferenceShape(m_pReference);
    pRedo->FillRedoOf(*this);
    return pRedo;
}

void CFOSizeAction::GetActionName(CString& strName) const
{
    // Indexed by the kind minus one, so the order must match the enum.
    static constexpr UINT kNames[] = {IDS_FOACTION_SAME_WIDTH, IDS_FOACTION_SAME_HEIGHT, IDS_FOACTION_SAME_SIZE};
    strName = FOActionString(m_nKind >= kSameWidth && m_nKind <= kSameSize ? kNames[m_nKind - 1] : IDS_FOACTION_UNKNOWN);
}

// ---------------------------------------------------------------------------------------------
// CFOSpacingAction

int CFOSpacingAction::GetActionType() const
{
    return FO_ACTION_SPACING;
}

void CFOSpacingAction::AddShape(CFODrawShape* pShape)
{
    // Prevents a second child for a shape already held, which would move it twice.
    if (!pShape || m_pShapes->Find(pShape))
        return;
    m_pShapes->AddTail(pShape);
    m_actions.AddTail(new CFOMoveCompAction(m_pModel, pShape, 0, 0));
}

void CFOSpacingAction::AddShapes(FOPContainer* pShapes)
{
    const std::vector<CFODrawShape*> shapes = ShapesOf(pShapes);
    for (CFODrawShape* pShape : shapes)
        m_actions.AddTail(new CFOMoveCompAction(m_pModel, pShape, 0, 0));
    for (CFODrawShape* pShape : shapes)
        m_pShapes->AddTail(pShape);
}

void CFOSpacingAction::AddShapeList(const CFOCompList* pShapes)
{
    const std::vector<CFODrawShape*> shapes = ShapesOf(pShapes);
    for (CFODrawShape* pShape : shapes)
        m_actions.AddTail(new CFOMoveCompAction(m_pModel, pShape, 0, 0));
    for (CFODrawShape* pShape : shapes)
        m_pShapes->AddTail(pShape);
}

BOOL CFOSpacingAction::Execute()
{
    const CRect rcUpdate = FOShapesUpdateRect(m_pModel, m_pShapes.get(), TRUE);
    if (!rcUpdate.IsRectEmpty())
        m_rcUpdate = rcUpdate;
    // Two shapes have a single gap, so there is nothing to even out; the children are not run
    // either.
    if (m_pShapes->GetCount() <= 2)
        return TRUE;
    // Any other direction, such as the initial 0, skips the measuring and replays the children
    // with the offsets they hold.
    if (m_nDirection == kAcross || m_nDirection == kDown) {
        const BOOL bAcross = m_nDirection == kAcross;
        struct Item {
            CFODrawShape* pShape;
            int nLow;   // left or top
            int nHigh;  // right or bottom
        };
        std::vector<Item> items;
        for (CFODrawShape* pShape : ShapesOf(m_pShapes.get())) {
            const CRect rc = pShape->GetBoundRect();
            items.push_back(bAcross ? Item{pShape, rc.left, rc.right} : Item{pShape, rc.top, rc.bottom});
        }
        // By centre, equal centres in list order.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            // The halves are whole numbers: 10 to 20 and 10 to 21 both give 15 and so count as
            // equal.
            return (a.nLow + a.nHigh) / 2 < (b.nLow + b.nHigh) / 2;
        });
        // Overlapping neighbours add a negative gap. The sum is kept in 64 bits so that many large
        // gaps do not overflow an int.
        std::int64_t nTotal = 0;
        for (std::size_t i = 1; i < items.size(); ++i)
            nTotal += std::int64_t(items[i].nLow) - items[i - 1].nHigh;
        // For 0-10, 15-25 and 41-51 the gaps 5 and 16 add up to 21, and 21 / 2 is cut to 10.
        const int nGap = static_cast<int>(nTotal / static_cast<std::int64_t>(items.size() - 1));
        int nEdge = items.front().nHigh;
        for (std::size_t i = 1; i < items.size(); ++i) {
            CFOMoveCompAction* pChild = MoveChildOf(*this, items[i].pShape);
            if (!pChild)
                continue;
            // In that example the second shape moves by 10 + 10 - 15 = 5 to 20-30, and the third
            // by 30 + 10 - 41 = -1 to 40-50.
            const int d = nEdge + nGap - items[i].nLow;
            if (d != 0)
                pChild->SetOffset(bAcross ? d : 0, bAcross ? 0 : d);
            // The shape has not moved yet, so d is added to get the edge that the next one must
            // follow.
            nEdge = items[i].nHigh + d;
        }
    }
    RunChildren();
    return TRUE;
}

CFOBaseAction* CFOSpacingAction::MakeUndoAction()
{
    // The direction stays 0, so Execute replays the filled children instead of spacing the shapes
    // again.
    auto* pUndo = new CFOSpacingAction(m_pModel);
    pUndo->FillUndoOf(*this);
    return pUndo;
}

CFOBaseAction* CFOSpacingAction::MakeRedoAction()
{
    auto* pRedo = new CFOSpacingAction(m_pModel);
    pRedo->FillRedoOf(*this);
    return pRedo;
}

void CFOSpacingAction::GetActionName(CString& strName) const
{
    switch (m_nDirection) {
    // An unset direction and an out-of-range one get different names.
    case 0: strName = FOActionString(IDS_FOACTION_UNKNOWN); break;
    case kAcross: strName = FOActionString(IDS_FOACTION_SPACING_ACROSS); break;
    case kDown: strName = FOActionString(IDS_FOACTION_SPACING_DOWN); break;
    default: strName = FOActionString(IDS_FOACTION_NONE); break;
    }
}
