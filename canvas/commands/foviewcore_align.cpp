#include "core/foviewcore.h"

#include "action/foactionmacro.h"
#include "action/foactionres.h"
#include "action/folinkaction.h"
#include "action/fomoveaction.h"
#include "action/foscaleaction.h"
#include "edit/foeditrun_p.h"
#include "links/folinkshape.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "page/foshapestrings.h"
#include "property/fopropids.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"
#include "uitypes.h"
#include "cmdtarget.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Arranging the selection relative to itself, and the arrangement commands.

namespace {

// Nudge distances in pixels, without and with Shift.
constexpr int kNudgeStep = 1;
constexpr int kNudgeStepShift = 10;

CRect AlnRectOf(CFODrawShape* pShape, BOOL bNormalRect)
{
    CRect rc = bNormalRect ? pShape->GetNormalRect() : pShape->GetBoundRect();
    rc.NormalizeRect();
    return rc;
}

BOOL AlnBool(CFODrawShape* pShape, int nPropId)
{
    BOOL bValue = FALSE;
    return pShape->GetPropBool(bValue, nPropId) && bValue;
}

// One distribution axis: the entries in ascending key order (a later equal key first).
struct AlnEntry {
    CFODrawShape* pShape;
    int nKey;
    int nSize;
};

std::vector<AlnEntry> AlnSortedEntries(CFOCompList* pShapes, int nCode, bool bVertical)
{
    std::vector<AlnEntry> entries;
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        const CRect rc = AlnRectOf(pShape, FALSE);
        const int lo = bVertical ? rc.top : rc.left, hi = bVertical ? rc.bottom : rc.right;
        AlnEntry e{pShape, 0, hi - lo + 1};
        e.nKey = nCode == 1 ? lo : nCode == 4 ? hi : (lo + hi) / 2;
        auto it = std::find_if(entries.begin(), entries.end(), [&](const AlnEntry& o) { return o.nKey >= e.nKey; });
        entries.insert(it, e);
    }
    return entries;
}

}  // namespace

CString CFOViewCore::GetAlignShapesName(int nHorz, int nVert)
{
    if (nHorz == 3 && nVert == 3)
        return FOActionString(IDS_FOCMD_ALIGN_MIDDLE) + FOActionString(IDS_FOCMD_ALIGN_CENTER);
    if (nVert == 0 && nHorz >= 1 && nHorz <= 3) {
        static constexpr UINT kIds[] = {IDS_FOCMD_ALIGN_LEFT, IDS_FOCMD_ALIGN_RIGHT, IDS_FOCMD_ALIGN_CENTER};
        return FOActionString(kIds[nHorz - 1]);
    }
    if (nHorz == 0 && nVert >= 1 && nVert <= 3) {
        static constexpr UINT kIds[] = {IDS_FOCMD_ALIGN_TOP, IDS_FOCMD_ALIGN_BOTTOM, IDS_FOCMD_ALIGN_MIDDLE};
        return FOActionString(kIds[nVert - 1]);
    }
    return FOActionString(IDS_FOACTION_NONE);
}

void CFOViewCore::AlignShapes(int nHorz, int nVert, BOOL bNormalRect)
{
    if (!m_pModel || (nHorz == 0 && nVert == 0) || m_listSelected.IsEmpty())
        return;
    const CString strName = GetAlignShapesName(nHorz, nVert);
    const int nKind = 4021, nOn = 1, nOff = 0;
    BeginMacroActionText(&strName, &nKind, &nOn, &nOff, &nOn);
    CRect R;
    if (m_listSelected.GetCount() == 1) {
        R = m_pModel->GetCanvasRect();
    } else {
        bool bFirst = true;
        for (CFODrawShape* pShape : FOShapesOf(&m_listSelected)) {
            const CRect rc = AlnRectOf(pShape, bNormalRect);
            R = bFirst ? rc : (R | rc);
            bFirst = false;
        }
    }
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected)) {
        if (AlnBool(pShape, P_ID_MOVEPROTECT))
            continue;
        const CRect r = AlnRectOf(pShape, bNormalRect);
        const int dy = nVert == 1 ? R.top - r.top
                     : nVert == 2 ? R.bottom - r.bottom
                     : nVert == 3 ? (R.top + R.bottom) / 2 - (r.top + r.bottom) / 2
                                  : 0;
        const int dx = nHorz == 1 ? R.left - r.left
                     : nHorz == 2 ? R.right - r.right
                     : nHorz == 3 ? (R.left + R.right) / 2 - (r.left + r.right) / 2
                                  : 0;
        if (dx != 0 || dy != 0)
            AddAction(new CFOMoveCompAction(m_pModel, pShape, dx, dy));
    }
    EndMacroAction();
}

void CFOViewCore::DistributeShapes(int nHorz, int nVert)
{
    if (!m_pModel || m_listSelected.GetCount() < 3)
        return;
    const int nName = IDS_FOCMD_DISTRIBUTION, nKind = 4020, nOn = 1, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOn, &nOff, &nOn);
    CRect rcAll;
    GetSelectionBoundRect(&rcAll);
    rcAll.NormalizeRect();
    auto axis = [&](int nCode, bool bVertical) {
        if (nCode < 1 || nCode > 4)
            return;
        const std::vector<AlnEntry> e = AlnSortedEntries(&m_listSelected, nCode, bVertical);
        const int n = static_cast<int>(e.size());
        auto move = [&](const AlnEntry& entry, int d) {
            if (d != 0)
                AddAction(new CFOMoveCompAction(m_pModel, entry.pShape, bVertical ? 0 : d, bVertical ? d : 0));
        };
        if (nCode != 3) {
            const double step = static_cast<double>(e[n - 1].nKey - e[0].nKey) / (n - 1);
            double target = e[0].nKey + step;
            for (int i = 1; i <= n - 2; ++i, target += step)
                move(e[i], static_cast<int>(target + 0.5) - e[i].nKey);
            return;
        }
        const int span = bVertical ? rcAll.Height() + 1 : rcAll.Width() + 1;
        int nSum = 0;
        for (const AlnEntry& entry : e)
            nSum += entry.nSize;
        const double gap = static_cast<double>(span - nSum) / (n - 1);
        double pos = e[0].nKey;
        for (int i = 1; i <= n - 2; ++i) {
            pos = pos + (e[i - 1].nSize + e[i].nSize) / 2 + gap;
            move(e[i], static_cast<int>(pos + 0.5) - e[i].nKey);
        }
    };
    axis(nHorz, false);
    axis(nVert, true);
    EndMacroAction();
}

namespace {

void AlnAdjacent(CFOViewCore& core, bool bVertical)
{
    CFODataModel* pModel = core.GetCurrentModel();
    if (!pModel || core.m_listSelected.GetCount() < 2)
        return;
    const int nName = IDS_FOCMD_DISTRIBUTION, nKind = 4020, nOn = 1, nOff = 0;
    core.BeginMacroAction(&nName, &nKind, &nOn, &nOff, &nOn);
    std::vector<CFODrawShape*> sorted = FOShapesOf(&core.m_listSelected);
    auto lo = [bVertical](CFODrawShape* p) { return p ? (bVertical ? p->GetBoundRect().top : p->GetBoundRect().left) : 0; };
    std::stable_sort(sorted.begin(), sorted.end(), [&](CFODrawShape* a, CFODrawShape* b) { return lo(a) < lo(b); });
    const CRect rcFirst = sorted.front()->GetBoundRect();
    int x = bVertical ? rcFirst.bottom : rcFirst.right;
    for (size_t i = 1; i < sorted.size(); ++i) {
        const CRect rc = sorted[i]->GetBoundRect();
        const int d = x - (bVertical ? rc.top : rc.left);
        if (d != 0)
            core.AddAction(new CFOMoveCompAction(pModel, sorted[i], bVertical ? 0 : d, bVertical ? d : 0));
        x += bVertical ? rc.Height() : rc.Width();
    }
    core.RefreshShapeList(&core.m_listSelected, CPoint(0, 0));
    core.EndMacroAction();
}

}  // namespace

void CFOViewCore::ArrangeAdjacentX() { AlnAdjacent(*this, false); }

void CFOViewCore::ArrangeAdjacentY() { AlnAdjacent(*this, true); }

void CFOViewCore::OnUpdateAdjacent(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode() && m_listSelected.GetCount() > 1);
}

CFODrawShape* CFOViewCore::GetCenterPortOf(CFODrawShape* pShape)
{
    auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape);
    return pPorts ? pPorts->GetCenterPort() : nullptr;
}

BOOL CFOViewCore::CanAutoLink() { return GetSelectionStats().nCentrePorts >= 2; }

const CFOViewCore::FOSelectionStats& CFOViewCore::GetSelectionStats()
{
    FOSelectionStats& s = m_selectionStats;
    if (s.nStamp == m_listSelected.GetChangeStamp())
        return s;
    s.nStamp = m_listSelected.GetChangeStamp();
    s.nCentrePorts = 0;
    s.bAllOpenLines = !m_listSelected.IsEmpty();
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected)) {
        if (s.nCentrePorts < 2 && GetCenterPortOf(pShape))
            ++s.nCentrePorts;
        if (s.bAllOpenLines && !IsOpenLineShape(pShape))
            s.bAllOpenLines = FALSE;
        if (s.nCentrePorts >= 2 && !s.bAllOpenLines)
            break;
    }
    return s;
}

CFODrawShape* CFOViewCore::CreateLinkShape()
{
    auto* pLink = new CFOLinkShape;
    pLink->AddRef();
    FOPPointList points;
    points.Add(CPoint(0, 0));
    points.Add(CPoint(0, 0));
    pLink->SetPointArrayAndPorts(points, nullptr, nullptr);
    return pLink;
}

void CFOViewCore::AutoLinkSelected()
{
    if (!m_pModel || m_listSelected.GetCount() < 2)
        return;
    std::vector<CFODrawShape*> ports;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (CFODrawShape* pPort = GetCenterPortOf(pShape))
            ports.push_back(pPort);
    if (ports.size() < 2)
        return;
    auto* pMacro = new CFODirectActionMacro(m_pModel);
    for (size_t i = 0; i + 1 < ports.size(); ++i) {
        CFODrawShape* pLink = CreateLinkShape();
        FOLinkOps* pOps = FOAsLink(pLink);
        if (!pOps) {
            if (pLink)
                pLink->Release();
            continue;
        }
        FOPPointList points;
        points.Add(FOAsPort(ports[i])->GetPortPoint());
        points.Add(FOAsPort(ports[i + 1])->GetPortPoint());
        pOps->SetPointArrayAndPorts(points, nullptr, nullptr);
        pLink->SetCaption(m_pModel->MakeUniqueStemName(CFOLinkShape::kTypeId));
        FOSetShapeName(pLink, m_pModel->MakeUniqueShapeName(CFOLinkShape::kTypeId));
        if (pLink->SetPropInt(P_ID_ENDARROW, 3))
            pOps->SetEndArrowType(3);
        auto* pAdd = new CFOAddLinkAction(m_pModel, pLink);
        pAdd->SetLinkStart(ports[i]);
        pAdd->SetLinkEnd(ports[i + 1]);
        pMacro->AddAction(pAdd);
        pLink->Release();
    }
    FOEditRunAction(m_pModel, pMacro);
}

// ---------------------------------------------------------------------------------------
// Collect operations

CRect CFOViewCore::UnionSelectedRects()
{
    CRect rcAll(0, 0, 0, 0);
    bool bFirst = true;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected)) {
        const CRect rc = pShape->GetNormalRect();
        if (bFirst) {
            rcAll = rc;
            bFirst = false;
            continue;
        }
        rcAll.left = std::min(rcAll.left, rc.left);
        rcAll.top = std::min(rcAll.top, rc.top);
        rcAll.right = std::max(rcAll.right, rc.right);
        rcAll.bottom = std::max(rcAll.bottom, rc.bottom);
    }
    return rcAll;
}

void CFOViewCore::CollectMovable(CFOCompList* pList) { CollectMovableSelection(pList); }

void CFOViewCore::CollectResizable(CFOCompList* pList) { CollectResizableSelection(pList); }

void CFOViewCore::CollectRotatable(CFOCompList* pList)
{
    if (!pList)
        return;
    // Only shapes edited through frame handles turn (the page's rotation skips the others): a
    // shape without them would take a step of undo and stay as it is.
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (!pShape->GetPropRotateProtect() && !pShape->IsLocked() && pShape->HasFrameHandles())
            pList->AddTail(pShape);
}

void CFOViewCore::CollectCopyable(FOPContainer* pList)
{
    if (!pList)
        return;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected)) {
        if (AlnBool(pShape, P_ID_COPYPROTECT))
            continue;
        pList->AddRefAppend(pShape);
    }
}

void CFOViewCore::CollectDeletable(CFOCompList* pList)
{
    if (!pList)
        return;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected)) {
        CFODrawShape* pParent = pShape->GetParentShape();
        if (!AlnBool(pShape, P_ID_DELETEPROTECT) && !pParent)
            pList->AddTail(pShape);
        else if (dynamic_cast<CFOCompositeShape*>(pParent))
            pList->AddTail(pShape);
    }
}

// ---------------------------------------------------------------------------------------
// The arrangement commands

namespace {

enum AlnNeed { kMovable1, kMovable0, kResizable1, kMovable2, kFlip, kRotatable0, kAdjacent, kAutoLink };

struct AlnRow {
    UINT nID;
    AlnNeed need;
};

constexpr AlnRow kArrangeRows[] = {
    {41012, kMovable1}, {41013, kMovable1}, {41014, kMovable1}, {41015, kMovable1}, {41016, kMovable1},
    {41017, kMovable1}, {41018, kMovable0}, {41019, kMovable0}, {41022, kResizable1}, {41023, kResizable1},
    {41033, kResizable1}, {41020, kMovable2}, {41021, kMovable2}, {41116, kFlip}, {41117, kFlip},
    {41118, kRotatable0}, {41119, kRotatable0}, {41089, kMovable0}, {41090, kMovable0}, {41091, kMovable0},
    {41092, kMovable0}, {41337, kAdjacent}, {41338, kAdjacent}, {41266, kAutoLink},
};

const AlnRow* AlnRowOf(UINT nID)
{
    for (const AlnRow& row : kArrangeRows)
        if (row.nID == nID)
            return &row;
    return nullptr;
}

}  // namespace

BOOL CFOViewCore::OnArrangeCommand(UINT nID)
{
    if (!AlnRowOf(nID))
        return FALSE;
    if (nID == 41337 || nID == 41338) {
        nID == 41337 ? ArrangeAdjacentX() : ArrangeAdjacentY();
        return TRUE;
    }
    if (nID == 41266) {
        AutoLinkSelected();
        return TRUE;
    }
    UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
    const int y = GetYDirection();
    switch (nID) {
    case 41012: AlignLeft(); break;
    case 41013: AlignRight(); break;
    case 41014: AlignTopOrLeft(); break;
    case 41015: AlignBottomOrRight(); break;
    case 41016: AlignCenter(); break;
    case 41017: AlignMiddle(); break;
    case 41018: {
        const CRect rc = GetModelPageRect();
        CenterHorizontallyIn(&rc);
        break;
    }
    case 41019: {
        const CRect rc = GetModelPageRect();
        CenterVerticallyIn(&rc);
        break;
    }
    case 41022: MakeSameWidth(); break;
    case 41023: MakeSameHeight(); break;
    case 41033: MakeSameSize(); break;
    case 41020: SpaceAcross(); break;
    case 41021: SpaceDown(); break;
    case 41116:
    case 41117: {
        CFOCompList shapes;
        CollectResizable(&shapes);
        if (shapes.IsEmpty() || !m_pModel)
            break;
        const double sx = nID == 41116 ? -1.0 : 1.0, sy = nID == 41116 ? 1.0 : -1.0;
        CRect rc = m_pModel->GetListBoundRect(&shapes);
        rc.NormalizeRect();
        FOEditRunAction(m_pModel, new CFONewScaleAction(m_pModel, &shapes, sx, sy, rc, 8));
        break;
    }
    case 41118:
    case 41119: {
        CFOCompList shapes;
        CollectRotatable(&shapes);
        if (shapes.IsEmpty())
            break;
        RecordTurnOfSelection(&shapes, (nID == 41118 ? -900 : 900) * y);
        break;
    }
    default: {  // nudges
        CFOCompList shapes;
        CollectMovable(&shapes);
        if (shapes.IsEmpty() || !m_pModel)
            break;
        const bool bVertical = nID == 41091 || nID == 41092;
        const int nAxis = bVertical ? 1 : 0;
        auto step = [&](int nPixels) {
            double d = nPixels;
            if (m_nMapMode != 1 && m_nMapMode != 7 && m_nMapMode != 8)
                m_pModel->UnitToLogical(8, d, nAxis);
            return static_cast<int>(d < 0 ? std::ceil(d - 0.5) : std::floor(d + 0.5));
        };
        const int nShiftStep = step(kNudgeStepShift), nPlainStep = step(kNudgeStep);
        const int s = (GetKeyState(VK_SHIFT) & 0x8000) ? nShiftStep : nPlainStep;
        const int dx = nID == 41089 ? -s : nID == 41090 ? s : 0;
        const int dy = nID == 41091 ? -s * y : nID == 41092 ? s * y : 0;
        if (dx != 0 || dy != 0)
            MoveShapesBy(&shapes, dx, dy);
        break;
    }
    }
    return TRUE;
}

BOOL CFOViewCore::OnUpdateArrangeCommand(CCmdUI* pCmdUI)
{
    const AlnRow* pRow = pCmdUI ? AlnRowOf(pCmdUI->m_nID) : nullptr;
    if (!pRow)
        return FALSE;
    BOOL bEnable = m_pModel && m_pModel->IsDesignMode();
    if (bEnable) {
        switch (pRow->need) {
        case kMovable1: bEnable = m_listSelected.GetMovableCount() > 1; break;
        case kMovable0: bEnable = m_listSelected.GetMovableCount() > 0; break;
        case kResizable1: bEnable = m_listSelected.GetResizableCount() > 1; break;
        case kMovable2: bEnable = m_listSelected.GetMovableCount() > 2; break;
        case kFlip:
            bEnable = !m_listSelected.IsEmpty() && !m_listSelected.AreAllResizeProtected() &&
                      !m_listSelected.AreAllLocked();
            break;
        case kRotatable0: {
            CFOCompList turning;
            CollectRotatable(&turning);
            bEnable = !turning.IsEmpty();
            break;
        }
        case kAdjacent: bEnable = m_listSelected.GetCount() > 1; break;
        case kAutoLink: bEnable = CanAutoLink(); break;
        }
    }
    pCmdUI->Enable(bEnable);
    return TRUE;
}
