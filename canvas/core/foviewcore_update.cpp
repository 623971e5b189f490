// The canvas's reaction to its page: notifications, and after every action that the page's
// history runs, undoes or redoes the new selection and exactly the areas to repaint.
#include "foviewcore.h"

#include "action/foaction.h"
#include "action/foactionmacro.h"
#include "action/foactionpageops.h"
#include "action/foactiontypes.h"
#include "action/foaddremoveaction.h"
#include "action/fogroupaction.h"
#include "action/folinkaction.h"
#include "action/foshapeaction.h"
#include "page/fodatamodel.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "winapp.h"
#include "wnd.h"

#include <algorithm>
#include <unordered_set>

namespace {

UINT ShapeChangedMessage()
{
    static const UINT n = RegisterWindowMessage(u"FOP_WM_SHAPECHANGED");
    return n;
}

void SendShapeChanged()
{
    if (CWnd* pMain = AfxGetMainWnd(); pMain && pMain->GetSafeHwnd())
        pMain->SendMessage(ShapeChangedMessage(), 0, 0);
}

CRect AsRect(const FOPRect& rc)
{
    return rc.IsEmpty() ? CRect() : CRect(rc.left, rc.top, rc.right, rc.bottom);
}

// The union; an empty side gives the other.
CRect Merge(const CRect& a, const CRect& b)
{
    if (a.IsRectEmpty())
        return b;
    if (b.IsRectEmpty())
        return a;
    CRect rc;
    rc.UnionRect(a, b);
    return rc;
}

BOOL Overlap(const CRect& a, const CRect& b)
{
    CRect rc;
    return rc.IntersectRect(a, b);
}

// The shape list of an action or macro that has one.
CFOCompList* ShapeListOf(CFOBaseAction* pAction)
{
    if (auto* p = dynamic_cast<CFOShapeListAction*>(pAction))
        return p->GetShapeList();
    if (auto* p = dynamic_cast<CFOShapeMacro*>(pAction))
        return p->GetShapeList();
    if (auto* p = dynamic_cast<CFOGroupActionBase*>(pAction))
        return p->GetShapeList();
    return nullptr;
}

CFODrawShape* ShapeOf(CFOBaseAction* pAction)
{
    auto* p = dynamic_cast<CFOShapeAction*>(pAction);
    return p ? p->GetShape() : nullptr;
}

// The second shape of an add or remove: the composite the shape went into or came out of.
CFODrawShape* SecondShapeOf(CFOBaseAction* pAction)
{
    if (auto* p = dynamic_cast<CFOAddCompAction*>(pAction))
        return p->GetComposite();
    if (auto* p = dynamic_cast<CFORemoveCompAction*>(pAction))
        return p->GetComposite();
    return nullptr;
}

// The update rectangle that an action kept when it ran; a macro's own rectangle.
CRect UpdateRectOf(CFOBaseAction* pAction)
{
    if (auto* p = dynamic_cast<CFOAction*>(pAction))
        return p->GetKeptUpdateRect();
    return pAction->GetUpdateRect();
}

CFODrawShape* ParentComposite(CFODrawShape* pShape)
{
    return pShape ? dynamic_cast<CFOCompositeShape*>(pShape->GetParentShape()) : nullptr;
}

CFODrawShape* PortOwnerOf(CFODrawShape* pPort)
{
    if (!pPort)
        return nullptr;
    if (FOLinkActionServices* pLinks = FOGetLinkActionServices())
        return pLinks->GetPortOwner(pPort);
    return pPort->GetParentShape();
}

}  // namespace

void CFOViewCore::OnModelNotify(CObject* pSender, int nCode, LPARAM lParam)
{
    const BOOL bWhole = TRUE;
    switch (nCode) {
    case 1000:
        SendShapeChanged();
        InvalidateDocRect(FALSE, FALSE, &bWhole);
        break;
    case 1001:
        if (m_pModel) {
            CRect rcArea = AsRect(m_pModel->GetShapesBoundRectNow());
            if (!m_listSelected.IsEmpty()) {
                CRect rcSel;
                GetSelectionBoundRect(&rcSel);
                if (!rcSel.IsRectEmpty()) {
                    if (m_ptRotateHandleStart != CPoint(-1, -1)) {
                        rcSel.left = std::min<LONG>(rcSel.left, m_ptRotateHandleStart.x);
                        rcSel.top = std::min<LONG>(rcSel.top, m_ptRotateHandleStart.y);
                        rcSel.right = std::max<LONG>(rcSel.right, m_ptRotateHandleStart.x);
                        rcSel.bottom = std::max<LONG>(rcSel.bottom, m_ptRotateHandleStart.y);
                    }
                    rcArea = Merge(rcArea, rcSel);
                }
            }
            InvalidateShapeRect(rcArea);
        }
        SendShapeChanged();
        break;
    case 1002:
        m_bSelectionChanged = TRUE;
        RefreshShapeList(&m_listSelected, CPoint(0, 0));
        SendShapeChanged();
        break;
    case 1003:
        ClearSelection(TRUE, TRUE, TRUE);
        SendShapeChanged();
        InvalidateDocRect(FALSE, FALSE, &bWhole);
        break;
    case 1004:
        if (m_pModel) {
            m_bUpdateLock = TRUE;
            SendShapeChanged();
            const CRect rc = GetModelPageRect();
            SetPageOrigin(rc.left, rc.top);
            SetViewportExt(rc.Width(), rc.Height());
            SetWindowExt(rc.Width(), rc.Height());
            SetPageExtent(rc.Width(), rc.Height());
            SetDocSize(rc.left, rc.top);
            ApplyPageMode();
            UpdateRulerExtents();
            OnPageFormChanged();
            m_bUpdateLock = FALSE;
            InvalidateDocRect(FALSE, FALSE, &bWhole);
        }
        break;
    default:
        break;
    }
    if (nCode == FO_NOTIFY_PAGE_DELETED) {
        // The page is going away: forget it without touching its shapes.
        if (m_pModel && (!pSender || pSender == m_pModel)) {
            m_listSelected.RemoveAll();
            m_listPrevSelected.RemoveAll();
            m_pModel->RemoveObserver(this);
            m_pModel = nullptr;
        }
    } else {
        // Only the update code carries an object (the action) in its parameter.
        OnModelUpdate(nullptr, nCode, nCode == FO_NOTIFY_UPDATE ? reinterpret_cast<CObject*>(lParam) : nullptr);
        if (m_listSelected.IsEmpty()) {
            EndMirrorMode();
            ResetTrackState();
        }
    }
    SendShapeChanged();
}

void CFOViewCore::OnModelUpdate(CObject*, LPARAM, CObject* pHint)
{
    auto* pAction = dynamic_cast<CFOBaseAction*>(pHint);
    if (!pAction) {
        CheckSelectionChanged(TRUE);
        return;
    }
    CFOCompList list;
    BOOL bWasEmpty = m_listSelected.IsEmpty();
    CRect rcArea;
    BOOL bAreaSet = FALSE;

    std::unordered_set<CFODrawShape*> listed;
    auto Put = [&](CFODrawShape* p) {
        if (p && listed.insert(p).second)
            list.AddTail(p);
    };
    auto K = [&] {
        for (CFODrawShape* p : FOShapesOf(&m_listSelected))
            Put(p);
    };
    auto C = [&] { ClearSelection(TRUE, TRUE, TRUE); };
    auto T = [&](CFODrawShape* p) {
        if (!p)
            return;
        p->SetView(this);
        AttachControlWindows(p);
    };
    auto T0 = [&](CFODrawShape* p) {
        if (p)
            p->SetView(this);
    };
    auto V = [&](CFODrawShape* p, BOOL bParentBounds) {
        if (!p || !p->IsVisible())
            return;
        if (bParentBounds)
            p->UpdateParentBounds();
        AddToSelection(p);
    };
    auto S = [&] {
        CFODrawShape* p = ShapeOf(pAction);
        if (!p || m_listSelected.Find(p))
            return;
        Put(p);
        if (CFODrawShape* pParent = ParentComposite(p)) {
            p->UpdateParentBounds();
            Put(pParent);
        }
    };
    auto S0 = [&] {
        CFODrawShape* p = ShapeOf(pAction);
        if (p && !m_listSelected.Find(p))
            Put(p);
    };
    auto Q = [&] {
        CFODrawShape* p = ShapeOf(pAction);
        if (p && p->IsVisible())
            Put(p);
    };
    auto A = [&](BOOL bParentBounds) {
        for (CFODrawShape* p : FOShapesOf(ShapeListOf(pAction))) {
            Put(p);
            if (CFODrawShape* pParent = ParentComposite(p)) {
                if (bParentBounds)
                    p->UpdateParentBounds();
                Put(pParent);
            }
        }
    };
    auto F = [&] {
        RebuildMultiFrame();
        EnsurePrimarySelected();
    };
    auto F1 = [&] { RebuildMultiFrame(); };
    auto Y = [&] { EnsurePrimarySelected(); };
    auto U = [&](BOOL bApart) {
        rcArea = AsRect(list.GetBoundRect());
        bAreaSet = TRUE;
        const CRect rcUpdate = UpdateRectOf(pAction);
        if (rcUpdate.IsRectEmpty())
            return;
        if (bApart && !rcArea.IsRectEmpty() && !Overlap(rcArea, rcUpdate))
            InvalidateShapeRect(rcUpdate);
        else
            rcArea = Merge(rcArea, rcUpdate);
    };
    auto I = [&] { InvalidateShapeRect(bAreaSet ? rcArea : AsRect(list.GetBoundRect())); };
    auto W = [&] {
        const BOOL bWhole = TRUE;
        InvalidateDocRect(FALSE, FALSE, &bWhole);
    };
    auto PageBorder = [&](BOOL bEmpty) {
        if (m_pModel && m_pModel->GetLayoutOptionA() && m_pModel->GetLayoutOptionB() && bEmpty) {
            CRect rc = GetModelPageRect();
            rc.InflateRect(4, 4);
            InvalidateShapeRect(rc);
        }
    };
    auto G0 = [&] { PageBorder(bWasEmpty); };
    auto G1 = [&] { PageBorder(m_listSelected.IsEmpty()); };
    auto AddAndParent = [&](CFODrawShape* p) {
        if (!p)
            return;
        Put(p);
        if (CFODrawShape* pParent = ParentComposite(p))
            Put(pParent);
    };

    switch (pAction->GetActionType()) {
    case FO_ACTION_ADD_COMP: {
        CFODrawShape* pShape = ShapeOf(pAction);
        T(pShape);
        CRect rcSel;
        if (!m_listSelected.IsEmpty())
            GetSelectionBoundRect(&rcSel);
        C();
        V(pShape, TRUE);
        Y();
        if (pShape)
            Put(pShape);
        if (CFODrawShape* pSecond = SecondShapeOf(pAction))
            Put(pSecond);
        rcArea = AsRect(list.GetBoundRect());
        for (const CRect& rc : {UpdateRectOf(pAction), rcSel}) {
            if (rc.IsRectEmpty())
                continue;
            if (Overlap(rc, rcArea)) {
                rcArea = Merge(rcArea, rc);
            } else {
                m_bSelectionChanged = TRUE;
                InvalidateShapeRect(rc);
            }
        }
        m_bSelectionChanged = TRUE;
        InvalidateShapeRect(rcArea);
        break;
    }
    case FO_ACTION_ADD_COMPS:
        K();
        C();
        for (CFODrawShape* p : FOShapesOf(ShapeListOf(pAction))) {
            p->UpdateBounds();
            T(p);
            V(p, TRUE);
            AddAndParent(p);
        }
        Y();
        I();
        G0();
        break;
    case FO_ACTION_REMOVE_COMP:
    case FO_ACTION_REMOVE_PORT:
        K();
        C();
        if (CFODrawShape* p = ShapeOf(pAction))
            Put(p);
        if (CFODrawShape* pSecond = SecondShapeOf(pAction))
            Put(pSecond);
        U(FALSE);
        I();
        G1();
        break;
    case FO_ACTION_REMOVE_COMPS:
        K();
        C();
        for (CFODrawShape* p : FOShapesOf(ShapeListOf(pAction)))
            AddAndParent(p);
        U(FALSE);
        m_bSelectionChanged = TRUE;
        I();
        G1();
        break;
    case FO_ACTION_MOVE_COMP:
        K();
        S();
        F();
        U(TRUE);
        I();
        G0();
        break;
    case FO_ACTION_MOVE_COMPS:
        A(FALSE);
        K();
        F();
        U(TRUE);
        I();
        break;
    case FO_ACTION_SCALE:
    case FO_ACTION_ROTATE:
    case FO_ACTION_NEW_SCALE:
    case FO_ACTION_NEW_ROTATE:
    case FO_ACTION_SKEW_X:
        K();
        A(FALSE);
        F1();
        U(FALSE);
        I();
        break;
    case FO_ACTION_MIRROR_SHAPES:
        K();
        A(TRUE);
        F1();
        U(FALSE);
        I();
        break;
    case FO_ACTION_ALIGN:
    case FO_ACTION_SPACING:
        K();
        A(FALSE);
        F1();
        U(FALSE);
        if (m_pModel) {
            m_pModel->InvalidateBounds();
        }
        I();
        break;
    case FO_ACTION_SIZE:
        K();
        A(FALSE);
        F1();
        U(FALSE);
        I();
        break;
    case FO_ACTION_FORM_SIZE:
        OnPageFormChanged();
        W();
        break;
    case FO_ACTION_ORDER_SINGLE:
    case FO_ACTION_COLOR_CHANGE:
    case FO_ACTION_CHANGE_ORD_NUM:
        K();
        Q();
        F();
        U(FALSE);
        I();
        break;
    case FO_ACTION_ORDER:
        K();
        for (CFODrawShape* p : FOShapesOf(ShapeListOf(pAction)))
            Put(p);
        F1();
        I();
        break;
    case FO_ACTION_SIZE_SPOT:
    case FO_ACTION_SIZE_PORT:
    case FO_ACTION_ROTATE_EXTEND:
    case FO_ACTION_ADD_SPOT:
    case FO_ACTION_REMOVE_SPOT:
    case FO_ACTION_GEO:
    case FO_ACTION_TABLE_KEY_DATA:
    case FO_ACTION_MOVE_VISIO_GEO:
    case FO_ACTION_MOVE_VISIO_HANDLE:
        K();
        S();
        F();
        U(FALSE);
        I();
        break;
    case FO_ACTION_FORM_COLOR_CHANGE:
    case FO_ACTION_MULTI_MODEL_PROP:
        W();
        break;
    case FO_ACTION_GROUP: {
        K();
        C();
        auto* pGroup = dynamic_cast<CFOGroupActionBase*>(pAction);
        CFODrawShape* pNew = pGroup ? pGroup->GetGroupShape() : nullptr;
        if (pNew) {
            T0(pNew);
            Put(pNew);
            if (!m_listSelected.Find(pNew)) {
                V(pNew, FALSE);
                Y();
            }
        }
        U(FALSE);
        I();
        G0();
        break;
    }
    case FO_ACTION_UNGROUP: {
        auto* pGroup = dynamic_cast<CFOGroupActionBase*>(pAction);
        if (pGroup && pGroup->GetGroupShape())
            Put(pGroup->GetGroupShape());
        K();
        CFOCompList children;
        for (CFODrawShape* p : FOShapesOf(ShapeListOf(pAction))) {
            T0(p);
            Put(p);
            children.AddTail(p);
        }
        const BOOL bInvalidate = FALSE;
        ReplaceSelectionByList(&children, &bInvalidate);
        if (!list.IsEmpty()) {
            U(FALSE);
            I();
        }
        G0();
        break;
    }
    case FO_ACTION_ADD_LINK:
    case FO_ACTION_ADD_PORT: {
        CFODrawShape* p = ShapeOf(pAction);
        T0(p);
        K();
        C();
        V(p, pAction->GetActionType() == FO_ACTION_ADD_PORT);
        Y();
        if (auto* pLink = dynamic_cast<CFOAddLinkAction*>(pAction)) {
            // The shapes owning the link's ends, then the link.
            for (CFODrawShape* pPort : {pLink->GetLinkStart(), pLink->GetLinkEnd()})
                if (CFODrawShape* pOwner = PortOwnerOf(pPort))
                    Put(pOwner);
            Put(p);
        } else if (p) {
            if (CFODrawShape* pParent = ParentComposite(p))
                Put(pParent);
            Put(p);
        }
        RefreshShapeList(&list, CPoint(0, 0));
        G0();
        break;
    }
    case FO_ACTION_REMOVE_LINK: {
        K();
        C();
        if (CFODrawShape* p = ShapeOf(pAction)) {
            Put(p);
            if (CFODrawShape* pParent = ParentComposite(p)) {
                p->UpdateParentBounds();
                Put(pParent);
            }
        }
        U(FALSE);
        I();
        G1();
        break;
    }
    case FO_ACTION_SCALE_EXTEND:
    case FO_ACTION_HIT_EXPAND:
    case FO_ACTION_HIT_COLLECT:
    case FO_ACTION_HIT_EXPAND_ALL:
    case FO_ACTION_HIT_COLLECT_ALL:
        K();
        S();
        F();
        U(FALSE);
        I();
        G0();
        break;
    case FO_ACTION_MULTI_UNGROUP:
    case FO_ACTION_MULTI_GROUP: {
        K();
        CFOCompList shapes;
        for (CFODrawShape* p : FOShapesOf(ShapeListOf(pAction))) {
            T0(p);
            Put(p);
            shapes.AddTail(p);
        }
        const BOOL bInvalidate = FALSE;
        ReplaceSelectionByList(&shapes, &bInvalidate);
        U(FALSE);
        I();
        break;
    }
    case FO_ACTION_MOVE_ANCHOR:
    case FO_ACTION_MOVE_EXT_ANCHOR:
    case FO_ACTION_BREAK_LINK:
    case FO_ACTION_MOVE_THIRD_ANCHOR:
    case FO_ACTION_MOVE_FOUR_ANCHOR:
    case FO_ACTION_MOVE_FIVE_ANCHOR:
    case FO_ACTION_MOVE_CENTER_ANCHOR:
    case FO_ACTION_MOVE_TEXT_ANCHOR:
        K();
        S0();
        F();
        U(FALSE);
        I();
        break;
    case FO_ACTION_MULTI_SHAPE_PROP:
        K();
        for (CFODrawShape* p : FOShapesOf(ShapeListOf(pAction)))
            Put(p);
        F1();
        U(TRUE);
        I();
        break;
    case FO_ACTION_DIRECT_MACRO:
        K();
        if (auto* pMacro = dynamic_cast<CFODirectActionMacro*>(pAction))
            ApplyDirectMacro(pMacro, &list);
        break;
    case FO_ACTION_ADD_LAYER:
    case FO_ACTION_REMOVE_LAYER:
    case FO_ACTION_CHANGE_LAYER:
    case FO_ACTION_MOVE_LAYER:
    case FO_ACTION_RENAME_LAYER:
        OnLayerActionDone(pAction->GetActionType());
        break;
    case FO_ACTION_ADD_SHAPES_TO_BACK:
    case FO_ACTION_ADD_SHAPES_TO_COMPOSITE:
        K();
        C();
        for (CFODrawShape* p : FOShapesOf(ShapeListOf(pAction))) {
            T(p);
            Put(p);
        }
        Y();
        U(FALSE);
        I();
        G0();
        break;
    case FO_ACTION_REMOVE_SHAPES_FROM_BACK:
    case FO_ACTION_REMOVE_SHAPES_FROM_COMPOSITE:
        K();
        C();
        for (CFODrawShape* p : FOShapesOf(ShapeListOf(pAction)))
            Put(p);
        U(FALSE);
        I();
        G1();
        break;
    default:
        break;
    }
    list.RemoveAll();
    CheckSelectionChanged(TRUE);
}
