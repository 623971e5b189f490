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
#include "feedback/fofeedback.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "ports/folinehandle.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "winapp.h"
#include "wnd.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The static local registers the message on the first call and reuses the number afterwards.
// RegisterWindowMessage gives the same number to whoever registers the same string, so a receiver
// has to use exactly this text.
UINT ShapeChangedMessage()
{
    static const UINT n = RegisterWindowMessage(u"FOP_WM_SHAPECHANGED");
    return n;
}

// SendMessage is synchronous: the main window's handler has finished before the next statement of
// the caller runs. Without a main window, or before it has a handle, nothing is sent.
void SendShapeChanged()
{
    if (CWnd* pMain = AfxGetMainWnd(); pMain && pMain->GetSafeHwnd())
        pMain->SendMessage(ShapeChangedMessage(), 0, 0);
}

// An empty page rectangle becomes all zeros whatever coordinates it held, so IsRectEmpty
// recognises it and Merge drops it.
CRect AsRect(const FOPRect& rc)
{
    return rc.IsEmpty() ? CRect() : CRect(rc.left, rc.top, rc.right, rc.bottom);
}

// The union; an empty side gives the other.
CRect Merge(const CRect& a, const CRect& b)
{
    // Without this test an empty (0,0,0,0) could be taken for a place at the origin. Merging it
    // with (10,10,20,20) gives (10,10,20,20). If both sides are empty the result is b as it
    // stands, so callers test IsRectEmpty and don't compare with zeros.
    if (a.IsRectEmpty())
        return b;
    if (b.IsRectEmpty())
        return a;
    CRect rc;
    rc.UnionRect(a, b);
    return rc;
}

// What the listed shapes cover: their frames and their bounds, which a shape whose drawing
// reaches past its frame keeps apart.
CRect ListArea(CFOCompList& list)
{
    return Merge(AsRect(list.GetBoundRect()), AsRect(list.GetOuterRect()));
}

// Needs a shared area: (0,0,10,10) and (10,0,20,10) only touch at an edge and give FALSE, as does
// an empty rectangle on either side.
BOOL Overlap(const CRect& a, const CRect& b)
{
    CRect rc;
    return rc.IntersectRect(a, b);
}

// The shape list of an action or macro that has one.
CFOCompList* ShapeListOf(CFOBaseAction* pAction)
{
    // The three classes are tried in turn by their real type. An action that is none of them gives
    // null, so callers must expect no list.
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

// The update rectangle that an action kept when it ran; a macro's own rectangle, the area its
// shapes covered before it ran.
CRect UpdateRectOf(CFOBaseAction* pAction)
{
    if (auto* p = dynamic_cast<CFOAction*>(pAction))
        return p->GetKeptUpdateRect();
    // A macro whose kept rectangle is empty falls through to the general GetUpdateRect below.
    if (auto* p = dynamic_cast<CFOActionMacro*>(pAction); p && !p->GetKeptUpdateRect().IsRectEmpty())
        return p->GetKeptUpdateRect();
    return pAction->GetUpdateRect();
}

// Null unless the parent really is a CFOCompositeShape. The static_cast in UpdateAfterMacro relies
// on this check.
CFODrawShape* ParentComposite(CFODrawShape* pShape)
{
    return pShape ? dynamic_cast<CFOCompositeShape*>(pShape->GetParentShape()) : nullptr;
}

CFODrawShape* PortOwnerOf(CFODrawShape* pPort)
{
    if (!pPort)
        return nullptr;
    // The link services decide who owns a port when they are present; the port's parent shape is
    // the fallback.
    if (FOLinkActionServices* pLinks = FOGetLinkActionServices())
        return pLinks->GetPortOwner(pPort);
    return pPort->GetParentShape();
}

// A shape of the list that lay outside the last drawn area (its in-view mark cleared).
BOOL HasUnmarkedShape(CFOCompList* pList)
{
    for (CFODrawShape* p : FOShapesOf(pList))
        if (p && !p->IsNewShape())
            return TRUE;
    return FALSE;
}

}  // namespace

// Works in two stages. The switch handles the numbered codes, then the second half runs for those
// codes as well, so after 1003, for example, RunModelUpdate is still called, with a null object.
// The last SendShapeChanged is reached for every code, even after the page has been let go.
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
            // The area to repaint is the union of all shapes on the page, the selection and the
            // mirror axis, since the last two may reach beyond the shapes' own bounds.
            CRect rcArea = AsRect(m_pModel->GetShapesBoundRectNow());
            if (!m_listSelected.IsEmpty()) {
                CRect rcSel;
                GetSelectionBoundRect(&rcSel);
                if (!rcSel.IsRectEmpty()) {
                    // (-1,-1) stands for no rotate handle. Any other point stretches the selection
                    // rectangle until it reaches that point: with (100,100,200,200) and a handle
                    // at (150,60) the top becomes 60 and the other sides stay.
                    if (m_ptRotateHandleStart != CPoint(-1, -1)) {
                        rcSel.left = std::min<LONG>(rcSel.left, m_ptRotateHandleStart.x);
                        rcSel.top = std::min<LONG>(rcSel.top, m_ptRotateHandleStart.y);
                        rcSel.right = std::max<LONG>(rcSel.right, m_ptRotateHandleStart.x);
                        rcSel.bottom = std::max<LONG>(rcSel.bottom, m_ptRotateHandleStart.y);
                    }
                    rcArea = Merge(rcArea, rcSel);
                }
            }
            if (auto* pAxis = dynamic_cast<CFOPLineHandle*>(m_pMirrorAxis))
                rcArea = Merge(rcArea, pAxis->GetBoundRect());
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
            // The lock flag is held while origin, extents, page mode, rulers and form change one
            // after another. It is released before InvalidateDocRect, so the single full repaint
            // comes after all of them have their new values.
            m_bUpdateLock = TRUE;
            SendShapeChanged();
            const CRect rc = GetModelPageRect();
            SetPageOrigin(rc.left, rc.top);
            SetViewportExt(rc.Width(), rc.Height());
            SetWindowExt(rc.Width(), rc.Height());
            SetPageExtent(rc.Width(), rc.Height());
            SetDocSize(rc.left, rc.top);
            ApplyPageMode();
            m_pModel->SelectPrinter();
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
            // Both lists hold pointers to shapes of the page, so they are emptied along with it.
            // RemoveObserver needs the page pointer and therefore comes before it is set to null.
            // A null sender counts as this page; the deletion of another page is ignored.
            m_listSelected.RemoveAll();
            m_listPrevSelected.RemoveAll();
            m_pModel->RemoveObserver(this);
            m_pModel = nullptr;
        }
    } else {
        // Only the update code carries an object (the action) in its parameter.
        RunModelUpdate(nCode, nCode == FO_NOTIFY_UPDATE ? reinterpret_cast<CObject*>(lParam) : nullptr);
        // Tested after RunModelUpdate because the update itself may have emptied the selection.
        if (m_listSelected.IsEmpty()) {
            EndMirrorMode();
            ResetTrackState();
        }
    }
    SendShapeChanged();
}

void CFOViewCore::OnModelUpdate(CObject*, LPARAM, CObject* pHint)
{
    // An action may have changed the selected shapes themselves: their statistics are read anew.
    m_listSelected.InvalidateStats();
    m_listSelected.InvalidateBounds();
    auto* pAction = dynamic_cast<CFOBaseAction*>(pHint);
    if (!pAction) {
        // No action: the whole document changed (a new record, a reload), so all is drawn anew.
        CheckSelectionChanged(TRUE);
        const BOOL bWhole = TRUE;
        InvalidateDocRect(FALSE, FALSE, &bWhole);
        return;
    }
    // The single shape's context icons follow its geometry: their old place is painted too.
    struct IconsFollow {
        CFOViewCore& core;
        const CRect rcBefore;
        // The destructor runs on return, when the switch has settled selection and geometry, while
        // rcBefore was taken before either was touched. Any new return after this declaration is
        // covered too.
        ~IconsFollow() { FOMoveContextIcons(core, rcBefore); }
    } iconsFollow{*this, FOContextIconsDrawnRect(*this)};
    CFOCompList list;
    // Taken before any case alters the selection; G0 needs the state from before the action.
    BOOL bWasEmpty = m_listSelected.IsEmpty();
    CRect rcArea;
    BOOL bAreaSet = FALSE;

    // Put is the way into list: the set keeps a shape from being listed twice, at constant cost
    // for large selections. A shape added to list directly would be unknown to the set and could
    // be listed again by a later Put.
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
    // Gives the shape this view and attaches its control windows. T0 below sets the view alone,
    // for groups, released children, links and ports.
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
    // Hidden shapes are not selected. With bParentBounds the parent's bounds are brought up to
    // date before the shape joins the selection.
    auto V = [&](CFODrawShape* p, BOOL bParentBounds) {
        if (!p || !p->IsVisible())
            return;
        if (bParentBounds)
            p->UpdateParentBounds();
        AddToSelection(p);
    };
    // Meant to follow K: a shape that is already selected was listed there, so S leaves at once
    // and its composite is not added either. An unselected shape is listed with its composite,
    // after the composite's bounds were updated. S0 lists the shape alone.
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
    // Unlike S, this looks at visibility and not at the selection; Put sorts out the duplicate
    // when K has already listed the shape.
    auto Q = [&] {
        CFODrawShape* p = ShapeOf(pAction);
        if (p && p->IsVisible())
            Put(p);
    };
    // Lists each shape of the action together with its composite. Siblings in one composite add it
    // just once, thanks to Put.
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
    // The links at the listed shapes' ports are repainted with them.
    auto L = [&] {
        if (!m_pModel)
            return;
        // The links are collected for the shapes listed so far, so every shape that moved must
        // have been Put before L runs. Found links go into a separate list first, so that list is
        // not extended while it is being read.
        CFOCompList links;
        m_pModel->UpdateShapesAndCollectLinks(&list, &links);
        for (CFODrawShape* p : FOShapesOf(&links))
            Put(p);
    };
    // One shape inside a composite: the links among the composite's children move with it.
    CRect rcChildLinks;
    auto N = [&] {
        CFODrawShape* p = ShapeOf(pAction);
        if (!p) {
            CFOCompList* pShapes = ShapeListOf(pAction);
            // A list action counts as a single-shape action when its list has exactly one entry;
            // with two or more, no child links area is taken.
            p = pShapes && pShapes->GetCount() == 1 ? pShapes->GetHead() : nullptr;
        }
        if (auto* pParent = dynamic_cast<CFOCompositeShape*>(ParentComposite(p))) {
            rcChildLinks = pParent->GetChildLinksRect();
            if (bAreaSet)
                rcArea = Merge(rcArea, rcChildLinks);
        }
    };
    // A shape left out of the last drawn area makes the page gather its draw list anew.
    auto B = [&] {
        if (!m_pModel)
            return;
        CFOCompList* pShapes = ShapeListOf(pAction);
        // A single move may have no shape list of its own, so for it the shapes gathered in list
        // are tested as well. This is why B comes after the steps that fill list.
        if (HasUnmarkedShape(pShapes) || (pAction->GetActionType() == FO_ACTION_MOVE_COMP && HasUnmarkedShape(&list)))
            m_pModel->SetDrawListFlag(1);
    };
    // The page marks anew which shapes lie in its view area.
    auto R = [&] {
        if (!m_pModel)
            return;
        m_pModel->InvalidateBounds();
        m_pModel->MarkShapesInUpdateRect();
    };
    auto F = [&] {
        RebuildMultiFrame();
        EnsurePrimarySelected();
    };
    auto F1 = [&] { RebuildMultiFrame(); };
    auto Y = [&] { EnsurePrimarySelected(); };
    // Fixes the area from the list as it is now; shapes Put later are not included. With bApart,
    // an action rectangle that doesn't overlap the area is invalidated by itself. For shapes now
    // at (500,500,600,600) and a kept rectangle (0,0,100,100), two small areas are painted instead
    // of one (0,0,600,600). Otherwise both are merged.
    auto U = [&](BOOL bApart) {
        rcArea = Merge(ListArea(list), rcChildLinks);
        bAreaSet = TRUE;
        const CRect rcUpdate = UpdateRectOf(pAction);
        if (rcUpdate.IsRectEmpty())
            return;
        if (bApart && !rcArea.IsRectEmpty() && !Overlap(rcArea, rcUpdate))
            InvalidateShapeRect(rcUpdate);
        else
            rcArea = Merge(rcArea, rcUpdate);
    };
    // A listed shape that lay outside the drawn area may be in it now: the page marks its
    // shapes anew before the area is drawn, or the shape stays undrawn until a full repaint.
    auto Unmarked = [&] {
        if (!m_pModel)
            return;
        const FOPRect& view = m_pModel->GetUpdateRect();
        const CRect rcView(view.left, view.top, view.right, view.bottom);
        for (CFODrawShape* p : FOShapesOf(&list)) {
            if (!p || p->IsNewShape())
                continue;
            // Normalising and growing by one unit gives flat shapes an area. A horizontal line
            // (10,50,90,50) is empty to IntersectRect and would never overlap; as (9,49,91,51) it
            // does. The first hit is enough, because the flag is set on the page and not on the
            // shape.
            CRect rc = p->GetBoundRect();
            rc.NormalizeRect();
            rc.InflateRect(1, 1);
            if (Overlap(rc, rcView)) {
                m_pModel->SetDrawListFlag(1);
                return;
            }
        }
    };
    // Unmarked must come before the invalidation. If the case did not call U, the area is worked
    // out here from list, and the action's kept rectangle plays no part.
    auto I = [&] {
        Unmarked();
        InvalidateShapeRect(bAreaSet ? rcArea : Merge(ListArea(list), rcChildLinks));
    };
    auto W = [&] {
        const BOOL bWhole = TRUE;
        InvalidateDocRect(FALSE, FALSE, &bWhole);
    };
    // Repaints the page rectangle with 4 units more on every side, if both layout options are on
    // and bEmpty holds. G0 passes whether the selection was empty before the action, G1 whether it
    // is empty now; the removing cases use G1.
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
        // The old selection's rectangle has to be read before C empties the selection; it is
        // repainted below so that its handles disappear.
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
        Unmarked();
        // Each of the two rectangles is merged if it overlaps the area so far, else invalidated
        // alone. For a new shape at (100,100,200,200) and an old selection at (400,400,450,450),
        // the selection gets its own repaint. The area grows as it goes, so the old selection is
        // tested against the result of the first merge.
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
        // The removed shape is still listed although it has left the page, since its old place
        // must be painted over. Control windows are detached for a removed shape, not for a
        // removed port.
        if (CFODrawShape* p = ShapeOf(pAction)) {
            if (pAction->GetActionType() == FO_ACTION_REMOVE_COMP)
                DetachControlWindows(p);
            Put(p);
        }
        if (CFODrawShape* pSecond = SecondShapeOf(pAction))
            Put(pSecond);
        U(FALSE);
        I();
        G1();
        break;
    case FO_ACTION_REMOVE_COMPS:
        K();
        C();
        for (CFODrawShape* p : FOShapesOf(ShapeListOf(pAction))) {
            AddAndParent(p);
            DetachControlWindows(p);
        }
        U(FALSE);
        m_bSelectionChanged = TRUE;
        I();
        G1();
        break;
    case FO_ACTION_MOVE_COMP:
        // S relies on K, L on both, and B tests what all three have listed. U comes last before
        // the repaint so that the links at the moved shapes are inside the area; its TRUE lets a
        // distant old place be painted separately.
        K();
        S();
        F();
        L();
        N();
        B();
        U(TRUE);
        I();
        G0();
        break;
    case FO_ACTION_MOVE_COMPS:
        A(FALSE);
        K();
        F();
        L();
        B();
        N();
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
        L();
        U(FALSE);
        if (pAction->GetActionType() != FO_ACTION_SKEW_X)
            N();
        I();
        break;
    case FO_ACTION_MIRROR_SHAPES:
        K();
        A(TRUE);
        F1();
        L();
        B();
        // N follows U here, so the child links are merged straight into the finished area.
        U(FALSE);
        N();
        I();
        break;
    case FO_ACTION_ALIGN:
    case FO_ACTION_SPACING:
        K();
        A(FALSE);
        F1();
        U(FALSE);
        // Positions have changed, so after B has looked at the old in-view marks, R has the page
        // set them anew. Swapping the two would make B test the new marks.
        B();
        R();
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
        // A hidden shape adds nothing to the repaint unless it is in the selection, where K has
        // already listed it.
        Q();
        F();
        U(FALSE);
        I();
        break;
    case FO_ACTION_ORDER:
        K();
        for (CFODrawShape* p : FOShapesOf(ShapeListOf(pAction)))
            Put(p);
        // No U follows, so the area is that of the listed shapes and their links, without the
        // action's kept rectangle.
        F1();
        L();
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
        // K lists the shapes that were selected up to now, before the selection passes to the
        // group. If the action yields no group shape, the selection stays cleared and the old
        // shapes are still repainted.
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
        // The group shape is listed first along with its children, so that its frame is painted
        // over once the children take its place in the selection.
        if (pGroup && pGroup->GetGroupShape())
            Put(pGroup->GetGroupShape());
        K();
        CFOCompList children;
        for (CFODrawShape* p : FOShapesOf(pGroup ? pGroup->GetChildrenList() : nullptr)) {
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
        // The class of the action decides here, not its type code. A link is listed after the
        // shapes that own its two ends; an end without an owner is skipped.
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
        // This case repaints through RefreshShapeList and not through I, so the check for unmarked
        // shapes has to be called explicitly.
        Unmarked();
        RefreshShapeList(&list, CPoint(0, 0));
        G0();
        break;
    }
    case FO_ACTION_REMOVE_LINK: {
        K();
        C();
        if (CFODrawShape* p = ShapeOf(pAction)) {
            Put(p);
            // The composite is found through the link's own parent pointer. If the link has none,
            // the link alone is added and no composite bounds are updated.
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
        L();
        U(FALSE);
        if (pAction->GetActionType() == FO_ACTION_SCALE_EXTEND)
            N();
        I();
        G0();
        break;
    case FO_ACTION_MULTI_UNGROUP:
    case FO_ACTION_MULTI_GROUP: {
        K();
        // The shapes an ungroup released, or the groups made again.
        CFOCompList made;
        if (auto* pUngroup = dynamic_cast<CFOMultiUnGroupAction*>(pAction))
            pUngroup->CollectChildShapes(&made);
        else if (auto* pRegroup = dynamic_cast<CFOMultiGroupAction*>(pAction))
            pRegroup->CollectGroupShapes(&made);
        CFOCompList shapes;
        for (CFODrawShape* p : FOShapesOf(&made)) {
            T0(p);
            Put(p);
            shapes.AddTail(p);
        }
        const BOOL bInvalidate = FALSE;
        // The selection becomes exactly the shapes collected above; if neither cast matched, it is
        // replaced by an empty list.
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
        // S0 and not S: the composite around the shape is neither listed nor has its bounds
        // updated.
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
        // The shapes are listed for repainting and get their control windows, but they are not
        // added to the selection that C has just cleared.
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
        for (CFODrawShape* p : FOShapesOf(ShapeListOf(pAction))) {
            Put(p);
            DetachControlWindows(p);
        }
        U(FALSE);
        I();
        G1();
        break;
    default:
        break;
    }
    list.RemoveAll();
    // Comes after the switch, when every case has finished changing the selection.
    CheckSelectionChanged(TRUE);
}

// ---------------------------------------------------------------------------------------
// The refresh after a canvas macro: each child action brings the canvas in line with the
// page, and the macro ends in one invalidation (two when its stored rectangle lies apart).

namespace {

// A shape counts as visible with property objects whose visibility is on or absent.
bool MacroVisible(CFODrawShape* pShape)
{
    // Differs from the IsVisible test in OnModelUpdate: a shape without property objects counts as
    // hidden, while one that has some but lacks a visibility value counts as visible.
    if (!pShape || pShape->GetPropertyCount() == 0)
        return false;
    BOOL bVisible = TRUE;
    return !pShape->GetPropBool(bVisible, P_ID_VISIBLE) || bVisible;
}

}  // namespace

void CFOViewCore::ApplyDirectMacro(CFODirectActionMacro* pMacro, CFOCompList* pList)
{
    if (!pMacro)
        return;
    const int nKind = pMacro->GetUpdateCode();
    UpdateAfterMacro(pMacro, &nKind, pList);
}

// Goes through the macro's children in order. Each one updates views, control windows or selection
// and leaves its trace in pAffected (shapes) and rcRun (rectangles); the invalidation follows
// after the loop. pAffected may already hold shapes on entry, and those are repainted too. Returns
// 0 if macro, list or page is missing, otherwise 1.
int CFOViewCore::UpdateAfterMacro(CFODirectActionMacro* pMacro, const int* pnKind, CFOCompList* pAffected)
{
    if (!pMacro || !pAffected || !m_pModel)
        return 0;
    // Deselecting comes before the loop, since the children add their shapes to the selection and
    // would otherwise lose them again.
    if (pMacro->GetDeselectFlag())
        ClearSelection(FALSE, TRUE, TRUE);
    CRect rcRun;
    auto add = [&](const CRect& rc) {
        if (!rc.IsRectEmpty())
            rcRun = Merge(rcRun, rc);
    };
    auto affect = [&](CFODrawShape* p) {
        if (p)
            pAffected->AddTailUnique(p);
    };
    auto parentOf = [&](CFODrawShape* p) -> CFODrawShape* { return p ? p->GetParentShape() : nullptr; };
    // The work list of a move: the selection with the moved shape and its composite.
    auto moved = [&](CFOCompList& work, CFOBaseAction* pChild, bool bNullEntry) {
        RebuildMultiFrame();
        CFOCompList links;
        m_pModel->UpdateShapesAndCollectLinks(&work, &links);
        CRect rc = AsRect(work.GetBoundRect());
        if (bNullEntry)
            m_pModel->SetDrawListFlag(1);
        // Joins where the shapes are now with the rectangle the child action kept, so one area
        // takes in both.
        add(Merge(rc, UpdateRectOf(pChild)));
    };
    const CFOActionList& children = pMacro->GetChildren();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos forward before the null test, so skipping an empty entry cannot stall
        // the loop.
        CFOBaseAction* pChild = children.GetNext(pos);
        if (!pChild)
            continue;
        CFODrawShape* pShape = ShapeOf(pChild);
        switch (pChild->GetActionType()) {
        case FO_ACTION_ADD_COMP:
            if (pShape) {
                pShape->SetView(this);
                AttachControlWindows(pShape);
                if (MacroVisible(pShape)) {
                    pShape->UpdateParentBounds();
                    AddToSelection(pShape);
                }
            }
            EnsurePrimarySelected();
            affect(pShape);
            affect(SecondShapeOf(pChild));
            add(UpdateRectOf(pChild));
            break;
        case FO_ACTION_ADD_COMPS: {
            CFOCompList shapes;
            for (CFODrawShape* p : FOShapesOf(ShapeListOf(pChild))) {
                p->SetView(this);
                AttachControlWindows(p);
                if (MacroVisible(p))
                    p->UpdateParentBounds();
                shapes.AddTail(p);
            }
            const BOOL bNoRepaint = FALSE;
            // Replaces the selection instead of extending it: if a macro has several children of
            // this type, the shapes of the last one remain. Hidden shapes are in the list as well;
            // visibility decides just the update of the parent's bounds.
            ReplaceSelectionByList(&shapes, &bNoRepaint);
            add(UpdateRectOf(pChild));
            break;
        }
        case FO_ACTION_REMOVE_COMP:
            DetachControlWindows(pShape);
            affect(pShape);
            // The second shape is added when the removed shape still has a composite as its
            // parent.
            if (ParentComposite(pShape))
                affect(SecondShapeOf(pChild));
            add(UpdateRectOf(pChild));
            break;
        case FO_ACTION_REMOVE_COMPS:
            for (CFODrawShape* p : FOShapesOf(ShapeListOf(pChild)))
                DetachControlWindows(p);
            add(UpdateRectOf(pChild));
            m_bSelectionChanged = TRUE;
            break;
        case FO_ACTION_MOVE_COMP:
        case FO_ACTION_POSITION_SHAPE: {
            CFOCompList work;
            // Works on a copy, so the moved shape and its composite count for the area without
            // becoming selected.
            work.AddList(&m_listSelected);
            CFODrawShape* pParent = ParentComposite(pShape);
            if (pShape && !m_listSelected.Find(pShape)) {
                work.AddTail(pShape);
                if (pParent) {
                    pShape->UpdateParentBounds();
                    work.AddTailUnique(pParent);
                }
            }
            if (pParent)
                add(static_cast<CFOCompositeShape*>(pParent)->GetChildLinksRect());
            moved(work, pChild, pShape == nullptr);
            break;
        }
        case FO_ACTION_MOVE_COMPS: {
            CFOCompList work;
            CFOCompList* pList = ShapeListOf(pChild);
            bool bNull = false;
            for (CFODrawShape* p : FOShapesOf(pList)) {
                bNull = bNull || !p;
                work.AddTailUnique(p);
                if (CFODrawShape* pParent = ParentComposite(p))
                    work.AddTailUnique(pParent);
            }
            for (CFODrawShape* p : FOShapesOf(&m_listSelected))
                work.AddTailUnique(p);
            // The same rule as N in OnModelUpdate: child links are taken into account when exactly
            // one shape moved.
            if (pList && pList->GetCount() == 1)
                if (auto* pParent = dynamic_cast<CFOCompositeShape*>(ParentComposite(pList->GetHead())))
                    add(pParent->GetChildLinksRect());
            moved(work, pChild, bNull);
            break;
        }
        case FO_ACTION_SIZE_PORT:
        case FO_ACTION_ADD_PORT:
            if (pShape) {
                pShape->SetView(this);
                // The Find test keeps a port that is already selected from being added a second
                // time.
                if (!m_listSelected.Find(pShape) && MacroVisible(pShape)) {
                    pShape->UpdateParentBounds();
                    AddToSelection(pShape);
                }
                affect(pShape);
                affect(PortOwnerOf(pShape));
            }
            EnsurePrimarySelected();
            add(UpdateRectOf(pChild));
            break;
        case FO_ACTION_ADD_LINK:
            if (pShape) {
                pShape->SetView(this);
                if (MacroVisible(pShape))
                    AddToSelection(pShape);
                EnsurePrimarySelected();
                if (FOLinkOps* pLink = FOAsLink(pShape)) {
                    affect(PortOwnerOf(pLink->GetStartPort()));
                    affect(PortOwnerOf(pLink->GetEndPort()));
                }
                affect(pShape);
            }
            add(UpdateRectOf(pChild));
            break;
        case FO_ACTION_REMOVE_LINK:
        case FO_ACTION_REMOVE_PORT:
            affect(pShape);
            // A port leads to its owner through PortOwnerOf, which may ask the link services; a
            // link leads to its parent shape, composite or not.
            affect(pChild->GetActionType() == FO_ACTION_REMOVE_PORT ? PortOwnerOf(pShape) : parentOf(pShape));
            add(UpdateRectOf(pChild));
            break;
        case FO_ACTION_GEO:
            for (CFODrawShape* p : FOShapesOf(&m_listSelected))
                affect(p);
            if (pShape && !m_listSelected.Find(pShape)) {
                affect(pShape);
                if (CFODrawShape* pParent = ParentComposite(pShape)) {
                    pShape->UpdateParentBounds();
                    affect(pParent);
                }
            }
            RebuildMultiFrame();
            EnsurePrimarySelected();
            add(UpdateRectOf(pChild));
            break;
        case FO_ACTION_CHANGE_ORD_NUM: {
            CFOCompList work;
            work.AddList(&m_listSelected);
            if (MacroVisible(pShape))
                work.AddTailUnique(pShape);
            RebuildMultiFrame();
            EnsurePrimarySelected();
            // The bounds go into rcRun directly; the shapes are not added to pAffected. A hidden
            // or missing shape is left out of the work list.
            add(Merge(AsRect(work.GetBoundRect()), UpdateRectOf(pChild)));
            break;
        }
        case FO_ACTION_ADD_SHAPES_TO_COMPOSITE:
        case FO_ACTION_REMOVE_SHAPES_FROM_COMPOSITE:
            if (pShape)
                add(pShape->GetNormalRect());
            m_pModel->SetDirtyValue(1);
            m_pModel->InvalidateBounds();
            break;
        default: {
            // Other actions add both their kept and their current rectangle. With (0,0,10,10) kept
            // and (20,0,30,10) current, the run area reaches from 0 to 30. If the kept one is
            // empty, the action adds nothing.
            const CRect rc = UpdateRectOf(pChild);
            if (rc.IsRectEmpty())
                break;
            add(rc);
            add(pChild->GetUpdateRect());
            break;
        }
        }
    }
    const int nKind = pnKind ? *pnKind : pMacro->GetUpdateCode();
    if (nKind == 4009 || nKind == 4010 || nKind == 4020 || nKind == 4023) {
        // For these codes the selection is set again from its own shapes. The copy is needed
        // because the call replaces m_listSelected, which can't be its own source at the same
        // time.
        CFOCompList again;
        again.AddList(&m_listSelected);
        const BOOL bNoRepaint = FALSE;
        ReplaceSelectionByList(&again, &bNoRepaint);
    }
    if (pMacro->GetExtentFlag()) {
        // The page draws every shape; it keeps no view area of its own to store.
        m_pModel->InvalidateBounds();
        m_pModel->SetDrawListFlag(1);
    }
    // A full redraw makes the areas collected so far irrelevant, so the function ends here.
    if (pMacro->GetRedrawAll()) {
        InvalidateDocRect(FALSE, FALSE, nullptr);
        return 1;
    }
    m_pModel->InvalidateBounds();
    m_pModel->SetDrawListFlag(1);
    const CRect rcStored = pMacro->GetStoredRect();
    // Without affected shapes there are no bounds to work out, and the macro's stored rectangle is
    // repainted if it has one.
    if (pAffected->IsEmpty()) {
        if (!rcStored.IsRectEmpty())
            InvalidateShapeRect(rcStored);
        return 1;
    }
    CRect rc = m_pModel->GetCompListBounds(pAffected, nullptr);
    if (!rcStored.IsRectEmpty()) {
        // The stored rectangle is compared with the shapes' bounds before rcRun is added. With
        // bounds (0,0,100,100) and a stored (300,0,400,100) it is invalidated alone, even if rcRun
        // then stretches the final area across it.
        if (Overlap(rc, rcStored))
            rc = Merge(rc, rcStored);
        else
            InvalidateShapeRect(rcStored);
    }
    rc = Merge(rc, rcRun);
    InvalidateShapeRect(rc);
    return 1;
}
