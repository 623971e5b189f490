/*
 * Moves shapes up and down the stacking order, sends them to the background and back, wraps them
 * into a sub-graph, and carries the commands for this. The order methods share one path: copy the
 * list, make it the selection, renumber the page, sort the shapes by z-index, then queue the order
 * changes in a macro. The targets are computed from z-indices read before the first move, so the
 * direction of the walk matters: moves down start with the lowest shape, moves up with the
 * highest.
 */
#include "core/foviewcore.h"

#include "action/foactionres.h"
#include "action/foaddremoveaction.h"
#include "action/foorderaction.h"
#include "cmdtarget.h"
#include "edit/foeditrun_p.h"
#include "page/fobandshape.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "page/foshapestrings.h"
#include "ports/fosubgraphshape.h"
#include "property/fopropids.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"

#include <algorithm>
#include <vector>

// Stacking order, background and sub-graph operations, and their commands.

namespace {

struct OrdItem {
    CFODrawShape* pShape;
    int nZ;
};

// The listed shapes that lie on the page with their z-indices, lowest first; on a tie the
// earlier in the list comes first (bHighestFirst: highest first, ties as before).
std::vector<OrdItem> OrdItems(CFODataModel* pModel, CFOCompList* pShapes, bool bHighestFirst)
{
    std::vector<OrdItem> items;
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        // Shapes that are null or have no index on the page are left out, so the result may be
        // empty.
        const int z = pShape ? pModel->IndexOfShape(pShape) : -1;
        if (z >= 0)
            items.push_back({pShape, z});
    }
    std::stable_sort(items.begin(), items.end(), [bHighestFirst](const OrdItem& a, const OrdItem& b) {
        return bHighestFirst ? a.nZ > b.nZ : a.nZ < b.nZ;
    });
    return items;
}

// Queues one order change. nFrom is the index the shape has when this change takes effect, which
// need not be its present one; the second move in ReverseOrder shows this.
void OrdMove(CFOViewCore& core, CFODrawShape* pShape, int nFrom, int nTo, bool bKeepSame = false)
{
    if (nFrom == nTo && !bKeepSame)
        return;
    auto* pAction = new CFOChangeOrdNum(core.GetCurrentModel(), pShape);
    pAction->SetOldOrder(nFrom);
    pAction->SetNewOrder(nTo);
    core.AddAction(pAction);
}

void OrdBegin(CFOViewCore& core, int nName, int nKind, int nRefresh)
{
    const int nOff = 0, nOn = 1;
    core.BeginMacroAction(&nName, &nKind, &nRefresh, &nOff, &nOn);
}

// A private copy of the list, selected, the page renumbered.
void OrdPrepare(CFOViewCore& core, CFOCompList* pShapes, CFOCompList& copy)
{
    copy.AddList(pShapes);
    // Compared by address: a list other than the live selection, even one with the same shapes, is
    // made the selection first.
    if (pShapes != &core.m_listSelected)
        core.SelectShapeList(&copy, TRUE);
    core.GetCurrentModel()->RenumberShapes();
}

BOOL OrdIsDeleteProtected(CFODrawShape* pShape)
{
    BOOL bValue = FALSE;
    return pShape->GetPropBool(bValue, P_ID_DELETEPROTECT) && bValue;
}

}  // namespace

void CFOViewCore::SendToBack(CFOCompList* pShapes)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty())
        return;
    CFOCompList copy;
    OrdPrepare(*this, pShapes, copy);
    OrdBegin(*this, IDS_FOCMD_TO_BOTTOM, 4013, 0);
    int k = 0;
    // Lowest first keeps the shapes' own order: with A to F on the page, C (2) goes to 0 and F (5)
    // to 1, giving C F A B D E. Moving C down shifts only what lay below it, so F is still at 5.
    for (const OrdItem& item : OrdItems(m_pModel, &copy, false))
        OrdMove(*this, item.pShape, item.nZ, k++);
    EndMacroAction();
}

void CFOViewCore::SendBackward(CFOCompList* pShapes)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty())
        return;
    CFOCompList copy;
    OrdPrepare(*this, pShapes, copy);
    OrdBegin(*this, IDS_FOCMD_BACKWARD, 4014, 1);
    int i = 0;
    for (const OrdItem& item : OrdItems(m_pModel, &copy, false)) {
        // i is the lowest slot still free, so shapes already at the bottom hold their places
        // instead of swapping: indices 0, 1 and 4 give targets 0, 1 and 3, and only the last one
        // moves.
        i = std::max(i, std::max(item.nZ - 1, 0));
        OrdMove(*this, item.pShape, item.nZ, i);
        ++i;
    }
    EndMacroAction();
}

void CFOViewCore::BringToFront(CFOCompList* pShapes)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty())
        return;
    CFOCompList copy;
    OrdPrepare(*this, pShapes, copy);
    OrdBegin(*this, IDS_FOCMD_TO_TOP, 4015, 1);
    const int n = m_pModel->GetShapeCount();
    int k = 0;
    // Highest first, from the top slot down: with six shapes, indices 4 and 1 go to 5 and 4, so
    // the upper one still ends above the lower one.
    for (const OrdItem& item : OrdItems(m_pModel, &copy, true))
        OrdMove(*this, item.pShape, item.nZ, n - 1 - k++);
    EndMacroAction();
}

void CFOViewCore::BringForward(CFOCompList* pShapes)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty())
        return;
    CFOCompList copy;
    OrdPrepare(*this, pShapes, copy);
    OrdBegin(*this, IDS_FOCMD_FORWARD, 4016, 1);
    int i = m_pModel->GetShapeCount() - 1;
    for (const OrdItem& item : OrdItems(m_pModel, &copy, true)) {
        // The mirror of SendBackward, with i as the highest free slot: of five shapes, indices 4,
        // 3 and 1 get targets 4, 3 and 2.
        i = std::min(i, item.nZ + 1);
        OrdMove(*this, item.pShape, item.nZ, i);
        --i;
    }
    EndMacroAction();
}

void CFOViewCore::ReverseOrder(CFOCompList* pShapes)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty())
        return;
    CFOCompList copy;
    OrdPrepare(*this, pShapes, copy);
    OrdBegin(*this, IDS_FOCMD_REVERSE_ORDER, 4017, 1);
    // Paired in z-order, so that each pair's first move leaves its partner just below it.
    const std::vector<OrdItem> items = OrdItems(m_pModel, &copy, false);
    // The outer pair comes first, then inward; a middle shape stays. For indices 1 and 4 the lower
    // shape goes from 1 to 4, which drops its partner to 3, and the partner then goes from 3 to 1.
    // The shapes between end where they began, so the indices read at the start still hold for the
    // next pair.
    for (size_t lo = 0, hi = items.size(); lo + 1 < hi; ++lo) {
        --hi;
        const int d = items[lo].nZ, c = items[hi].nZ;
        OrdMove(*this, items[lo].pShape, d, c, true);
        OrdMove(*this, items[hi].pShape, std::max(c - 1, 0), d, true);
    }
    EndMacroAction();
}

void CFOViewCore::MoveBehindShape(CFOCompList* pShapes, CFODrawShape* pReference)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty() || !pReference)
        return;
    CFOCompList copy;
    OrdPrepare(*this, pShapes, copy);
    // The reference cannot move behind itself; the loop takes it out however often it is listed.
    while (CFOCompList::POSITION pos = copy.Find(pReference))
        copy.RemoveAt(pos);
    const int a = m_pModel->IndexOfShape(pReference), n = m_pModel->GetShapeCount();
    if (a < 0 || a + 1 == n)
        return;
    std::vector<OrdItem> items = OrdItems(m_pModel, &copy, false);
    // Only shapes above the reference have to move; those below it are behind it already.
    std::erase_if(items, [a](const OrdItem& item) { return item.nZ < a; });
    if (items.empty() || items.back().nZ <= a)
        return;
    const int b = items.back().nZ;
    OrdBegin(*this, IDS_FOCMD_MOVE_BEHIND, 4011, 1);
    int i = 0;
    for (const OrdItem& item : items) {
        const int c = item.nZ;
        // The topmost shape (b) lands on the reference's index and pushes it up; the others keep
        // their distance to it where there is room, and i keeps the targets rising. With a = 2 and
        // shapes at 4 and 6, the targets are 0 and 2.
        i = std::max(i, c <= 0 ? c : c + a - b);
        OrdMove(*this, item.pShape, c, i);
        ++i;
    }
    EndMacroAction();
}

void CFOViewCore::MoveInFrontOfShape(CFOCompList* pShapes, CFODrawShape* pReference)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty() || !pReference)
        return;
    CFOCompList copy;
    OrdPrepare(*this, pShapes, copy);
    while (CFOCompList::POSITION pos = copy.Find(pReference))
        copy.RemoveAt(pos);
    const int a = m_pModel->IndexOfShape(pReference), n = m_pModel->GetShapeCount();
    if (a <= 0)
        return;
    std::vector<OrdItem> items = OrdItems(m_pModel, &copy, true);
    // Shapes already above the reference stay; from here on the list holds the ones below it,
    // highest first, so items.back() is the lowest.
    std::erase_if(items, [a](const OrdItem& item) { return item.nZ > a; });
    if (items.empty() || items.back().nZ >= a)
        return;
    const int b = items.back().nZ;
    OrdBegin(*this, IDS_FOCMD_MOVE_INFRONT, 4012, 1);
    int i = n - 1;
    for (const OrdItem& item : items) {
        // The lowest shape gets index a itself: its leaving from below lets the reference sink a
        // slot, so a is then above it. With n = 7, a = 4 and shapes at 3 and 1, the targets are 6
        // and 4.
        const int d = item.nZ, nWanted = a + d - b;
        if (i > nWanted)
            i = nWanted >= n ? n - 1 : nWanted;
        OrdMove(*this, item.pShape, d, i);
        --i;
    }
    EndMacroAction();
}

int CFOViewCore::MoveToBackground(CFOCompList* pShapes)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty())
        return 0;
    CFOCompList copy;
    copy.AddList(pShapes);
    const int nName = IDS_FOCMD_TO_BACKGROUND, nKind = 4018, nOn = 1, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOff, &nOn, &nOff);
    CFOCompList topLevel, inComposite;
    // This also breaks the links and clears the selection, and it leaves out delete-protected
    // shapes, so the two lists hold just what may move. Shapes with a parent and top-level shapes
    // then go in separate actions.
    RemoveReplacedShapes(&copy, TRUE, &topLevel, &inComposite);
    if (!inComposite.IsEmpty())
        AddAction(new CFOAddShapesToBackAction(m_pModel, &inComposite));
    if (!topLevel.IsEmpty())
        AddAction(new CFOAddShapesToBackAction(m_pModel, &topLevel));
    EndMacroAction();
    return 1;
}

int CFOViewCore::RestoreBackground()
{
    // Returns 0 when there is no model, no master shape or nothing in it; otherwise all its shapes
    // go back in one action.
    CFOBackShape* pBand = m_pModel ? m_pModel->GetMasterShape() : nullptr;
    if (!pBand || pBand->GetShapeCount() == 0)
        return 0;
    CFOCompList shapes;
    for (ULONG i = 0; i < pBand->GetShapes()->GetCount(); ++i)
        shapes.AddTail(static_cast<CFODrawShape*>(pBand->GetShapes()->GetObject(i)));
    FOEditRunAction(m_pModel, new CFORemoveShapesFromBackAction(m_pModel, &shapes));
    return 1;
}

CFODrawShape* CFOViewCore::CreateSubGraphShape() { return new CFOPSubGraphShape; }

int CFOViewCore::MakeSubGraph(CFOCompList* pShapes)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty())
        return 0;
    CFOCompList copy;
    copy.AddList(pShapes);
    const int nName = IDS_FOCMD_MAKE_SUBGRAPH, nKind = 4018, nOn = 1, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOff, &nOn, &nOff);
    CFOCompList ports, members, topLevel;
    CFOCompositeShape* pComposite = nullptr;
    // Ports go to their own list, to be hung on the new shape rather than become members. A
    // delete-protected shape, or a child of something other than a composite, stays where it is.
    for (CFODrawShape* pShape : FOShapesOf(&copy)) {
        if (FOAsPort(pShape)) {
            ports.AddTail(pShape);
            continue;
        }
        if (OrdIsDeleteProtected(pShape))
            continue;
        if (CFODrawShape* pParent = pShape->GetParentShape()) {
            auto* pParentComposite = dynamic_cast<CFOCompositeShape*>(pParent);
            if (!pParentComposite)
                continue;
            auto* pRemove = new CFORemoveCompAction(m_pModel, pShape);
            pRemove->SetComposite(pParentComposite);
            AddAction(pRemove);
            // The last parent seen wins; it is used only when no top-level shape takes part, and
            // then receives the new shape.
            pComposite = pParentComposite;
        } else {
            topLevel.AddTail(pShape);
        }
        members.AddTail(pShape);
    }
    ClearSelection(FALSE, TRUE, TRUE);
    auto build = [&]() {
        CFODrawShape* pNew = CreateSubGraphShape();
        // This reference belongs to the caller of build, which releases it once the add action has
        // the shape.
        pNew->AddRef();
        CRect rc = m_pModel->GetListBoundRect(&members);
        rc.NormalizeRect();
        pNew->Create(rc, CString());
        auto* pSubGraph = dynamic_cast<CFOCompositeShape*>(pNew);
        // The members keep their parents until the macro runs (the add action re-parents them).
        for (CFODrawShape* pMember : FOShapesOf(&members)) {
            CFODrawShape* pOldParent = pMember->GetParentShape();
            if (pSubGraph)
                pSubGraph->AddChild(pMember);
            pMember->SetParentShape(pOldParent);
        }
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pNew))
            for (CFODrawShape* pPort : FOShapesOf(&ports))
                pPorts->AddPort(pPort);
        pNew->SetCaption(m_pModel->MakeUniqueStemName(pNew->GetShapeType()));
        FOSetShapeName(pNew, m_pModel->MakeUniqueShapeName(pNew->GetShapeType()));
        m_pModel->InitNewShape(pNew);
        pNew->SetModel(m_pModel);
        pNew->SetView(this);
        return pNew;
    };
    // One top-level member is enough to put the new shape on the page; only members taken wholly
    // from composites put it back into one.
    if (!topLevel.IsEmpty()) {
        AddAction(new CFORemoveCompsAction(m_pModel, &topLevel));
        if (!ports.IsEmpty())
            AddAction(new CFORemoveCompsAction(m_pModel, &ports));
        CFODrawShape* pNew = build();
        AddAction(new FOEditAddGroupAction(m_pModel, pNew));
        pNew->Release();
    } else {
        if (!ports.IsEmpty())
            AddAction(new CFORemoveCompsAction(m_pModel, &ports));
        if (!members.IsEmpty() && pComposite) {
            CFODrawShape* pNew = build();
            auto* pAdd = new FOEditAddGroupAction(m_pModel, pNew);
            pAdd->SetComposite(pComposite);
            AddAction(pAdd);
            pNew->Release();
        }
    }
    EndMacroAction();
    return 1;
}

CFOBaseAction* CFOViewCore::ReorderShapes(CFOCompList* pShapes, int nIndex)
{
    if (!m_pModel || !pShapes || pShapes->IsEmpty())
        return nullptr;
    auto* pAction = new CFOOrderAction(m_pModel);
    pAction->AddListOrder(pShapes, nIndex);
    return FOEditRunAction(m_pModel, pAction);
}

// ---------------------------------------------------------------------------------------
// The commands

namespace {

constexpr UINT kOrderIds[] = {41024, 41026, 41025, 41027, 41224, 41219, 41220, 41218,
                              41028, 41029, 41274, 41273, 41239, 41034};

bool OrdCarries(UINT nID) { return std::find(std::begin(kOrderIds), std::end(kOrderIds), nID) != std::end(kOrderIds); }

}  // namespace

BOOL CFOViewCore::OnOrderCommand(UINT nID)
{
    // A carried id returns TRUE from here on, even when there was nothing to do.
    if (!OrdCarries(nID))
        return FALSE;
    const BOOL* pNoRecompute = nullptr;
    // The operations change the live selection while they run, so they get a copy.
    CFOCompList selection;
    selection.AddList(&m_listSelected);
    switch (nID) {
    case 41024:
    case 41026:
    case 41025:
    case 41027: {
        const bool bFront = nID == 41024 || nID == 41026;
        if (m_listSelected.GetCount() == 1) {
            CFODrawShape* pShape = GetFirstSelected();
            if (!pShape || !m_pModel)
                return TRUE;
            const int z = m_pModel->IndexOfShape(pShape);
            // A single shape already at that end is left alone, so no empty macro is opened for
            // it.
            if (bFront ? z == m_pModel->GetShapeCount() - 1 : z == 0)
                return TRUE;
        }
        UpdateSelectionFrame(pNoRecompute);
        if (nID == 41024)
            BringToFront(&selection);
        else if (nID == 41026)
            BringForward(&selection);
        else if (nID == 41025)
            SendToBack(&selection);
        else
            SendBackward(&selection);
        break;
    }
    case 41224:
        UpdateSelectionFrame(pNoRecompute);
        if (selection.GetCount() >= 2)
            ReverseOrder(&selection);
        break;
    case 41219:
    case 41220: {
        UpdateSelectionFrame(pNoRecompute);
        const int nCursor = 28354;
        SetCurrentCursor(&nCursor);
        // No order changes here: the command only sets the track mode that OnUpdateOrderCommand
        // shows as its check mark.
        m_nTrackMode = nID == 41219 ? 134 : 135;
        break;
    }
    case 41218:
        UpdateSelectionFrame(pNoRecompute);
        if (selection.GetCount() == 1)
            CloseShape(selection.GetHead());
        break;
    case 41028:
        UpdateSelectionFrame(pNoRecompute);
        GroupShapes(&selection);
        break;
    case 41029:
    case 41274:
        if (selection.IsEmpty())
            break;
        UpdateSelectionFrame(pNoRecompute);
        nID == 41029 ? (void)UngroupGroups(&selection) : (void)UngroupSubGraphs(&selection);
        break;
    case 41273:
    case 41239:
        if (!m_pModel || m_pModel->IsEditingBand() || selection.IsEmpty())
            break;
        nID == 41273 ? MakeSubGraph(&selection) : MoveToBackground(&selection);
        break;
    case 41034:
        UpdateSelectionFrame(pNoRecompute);
        m_bShowTabOrder = !m_bShowTabOrder;
        InvalidateDocRect(FALSE, FALSE, nullptr);
        break;
    }
    return TRUE;
}

BOOL CFOViewCore::OnUpdateOrderCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI || !OrdCarries(pCmdUI->m_nID))
        return FALSE;
    const BOOL bDesign = m_pModel && m_pModel->IsDesignMode();
    const int n = m_listSelected.GetCount();
    BOOL bEnable = bDesign;
    int nCheck = 0;
    switch (pCmdUI->m_nID) {
    case 41224:
    case 41028: bEnable = bDesign && n > 1; break;
    case 41218: bEnable = bDesign && n == 1 && !m_listSelected.HasNoOpenPolyline(); break;
    case 41029: bEnable = bDesign && m_listSelected.GetGroupCount() > 0; break;
    case 41274: bEnable = bDesign && m_listSelected.GetSubGraphCount() > 0; break;
    case 41273:
    // bDesign is true only with a model, so the short circuit keeps the pointer from being used
    // when it is null.
    case 41239: bEnable = bDesign && n > 0 && !m_pModel->IsEditingBand(); break;
    case 41034:
        bEnable = bDesign;
        nCheck = bDesign && m_bShowTabOrder;
        break;
    default:
        bEnable = bDesign && n > 0;
        if (pCmdUI->m_nID == 41219 || pCmdUI->m_nID == 41220)
            nCheck = bEnable && m_nTrackMode == (pCmdUI->m_nID == 41219 ? 134 : 135);
        break;
    }
    pCmdUI->Enable(bEnable);
    pCmdUI->SetCheck(nCheck);
    return TRUE;
}
