// The left button's release: listeners first; in run mode the end of a zoom band or a hand pan
// and the release handed to the form shape that took the press; in design mode the end of the
// drag of the tracking mode (click, selection band, zoom band, panning, the in-front and behind
// picks, icon handles, the cell band), then the common tail.
#include "core/foviewcore.h"

#include "action/foactionres.h"
#include "action/foorderaction.h"
#include "ports/fogroupshape.h"
#include "feedback/fofeedback.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/folinks.h"
#include "shape/fopagehooks.h"
#include "table/fotableshape.h"
#include "wnd.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UINT_PTR kLbuAutoScrollTimer = 9092;
constexpr int kLbuArrow = 32512, kLbuPanCursor = 28356, kLbuPortToolCursor = 29001;
constexpr int kLbuMenuHandle = 800;
constexpr int kLbuShowNormal = 1;

// Presses on handles, guide lines and shapes that did not turn into a drag. The anchor and
// shape-specific handles and the guides taken from the rulers end so too: left pressed, they
// would follow the next move with the button up.
constexpr int kLbuClickModes[] = {8,   10,  12,  14,  16,  21,  27,  30,  33,  35,  44,  116, 118,
                                  120, 122, 124, 126, 128, 130, 132, 137, 145, 147, 149, 151};
// The zoom tool's press without a move: the tool stays armed.
constexpr int kLbuZoomPressed = 4, kLbuZoomArmed = 3;
// Drags of the creation tools.
constexpr int kLbuCreateModes[] = {19, 20, 24, 25, 49, 50, 52, 53, 55, 56, 58, 59, 61, 62, 64, 65,
                                   67, 68, 70, 72, 74, 75, 77, 79, 81, 82, 84, 86, 88, 89, 91, 93};
// Geometric edits, guide lines, mirror axis, port tool, links, points, anchors and table edges.
constexpr int kLbuEditModes[] = {9,   11,  13,  15,  17,  22,  115, 138, 28,  31,  34,  36,  45,  39,  42,  47,
                                 111, 112, 113, 117, 119, 121, 123, 125, 127, 129, 131, 133, 152, 146, 148};

template <std::size_t N>
bool LbuIn(const int (&modes)[N], int nMode)
{
    return std::find(std::begin(modes), std::end(modes), nMode) != std::end(modes);
}

// A composite that a click goes through: neither a sub-graph nor a group.
bool LbuClickThrough(CFODrawShape* pShape)
{
    return dynamic_cast<CFOCompositeShape*>(pShape) && !dynamic_cast<FOSubGraphOps*>(pShape) &&
           !FOIsKindOfClassName(pShape, "CFOPSubGraphShape") && !dynamic_cast<CFOGroupShape*>(pShape);
}

// The rectangle from a to b, mirrored about a with bFromCentre, normalised.
CRect LbuBandRect(const CPoint& a, const CPoint& b, BOOL bFromCentre)
{
    CRect rc(a, b);
    if (bFromCentre) {
        rc.left = 2 * rc.left - rc.right;
        rc.top = 2 * rc.top - rc.bottom;
    }
    rc.NormalizeRect();
    return rc;
}

// The shown shapes of the page that a band takes, bottom to top: all of them, also those
// outside the area drawn last, which a band reaches after the canvas scrolled under it.
void LbuCollectInBand(CFODataModel* pModel, CFOCompList* pList, const CRect& rc, BOOL bEllipse, BOOL bWholly,
                      BOOL bExtra)
{
    for (int i = 0; i < pModel->GetShapeCount(); ++i) {
        CFODrawShape* pShape = pModel->GetShapeAt(i);
        if (!pShape || !pShape->IsVisible())
            continue;
        if (bEllipse)
            pShape->CollectIfInEllipse(pList, rc, bWholly, bExtra);
        else
            pShape->CollectIfInRect(pList, rc, bWholly, bExtra);
    }
}

}  // namespace

void CFOViewCore::OnShapeMouseUpEvent(CFODrawShape* pShape, const int* pnEventType, const CString& strEvent)
{
    if (!pnEventType || strEvent.IsEmpty())
        return;
    // Only web, mail and document links open; a link that would run a program is refused.
    if (*pnEventType == 1 || *pnEventType == 2)
        FOOpenUrl(strEvent, kLbuShowNormal);
    else if ((*pnEventType == 3 || *pnEventType == 4) && pShape)
        pShape->ExecuteHyperlink(strEvent);
}

void CFOViewCore::UpdateStatusTexts(const CPoint& ptDevice)
{
    CPoint lp = ptDevice;
    DPtoLPPoint(&lp);
    FormatCursorText(&lp.x, &lp.y);
}

int CFOViewCore::PlaceByPick(CFOCompList* pShapes, CFODrawShape* pTarget, BOOL bInFront)
{
    if (!m_pModel || !pShapes || !pTarget || m_pModel->IndexOfShape(pTarget) < 0)
        return 0;
    // The page order simulated: each moved shape taken out and put beside the target, the
    // moved shapes keeping their order among themselves.
    std::vector<CFODrawShape*> order;
    for (int i = 0; i < m_pModel->GetShapeCount(); ++i)
        order.push_back(m_pModel->GetShapeAt(i));
    std::vector<CFODrawShape*> moving;
    for (CFODrawShape* p : order)
        if (p != pTarget && pShapes->Find(p))
            moving.push_back(p);
    if (moving.empty())
        return 0;
    // The step is named after the pick's command.
    const int nName = bInFront ? IDS_FOCMD_MOVE_INFRONT : IDS_FOCMD_MOVE_BEHIND;
    const int nKind = 4000, nRefresh = 1, nZero = 0, nOrder = 1;
    BeginMacroAction(&nName, &nKind, &nRefresh, &nZero, &nOrder);
    int nPlaced = 0;
    for (CFODrawShape* p : moving) {
        const auto from = std::find(order.begin(), order.end(), p);
        const int nFrom = static_cast<int>(from - order.begin());
        order.erase(from);
        const int nTarget = static_cast<int>(std::find(order.begin(), order.end(), pTarget) - order.begin());
        const int nTo = bInFront ? nTarget + 1 + nPlaced : nTarget;
        order.insert(order.begin() + nTo, p);
        ++nPlaced;
        if (nFrom == nTo)
            continue;
        auto* pAction = new CFOChangeOrdNum(m_pModel, p);
        pAction->SetOldOrder(nFrom);
        pAction->SetNewOrder(nTo);
        AddAction(pAction);
    }
    return EndMacroAction();
}

void CFOViewCore::PlaceInFrontOf(CFOCompList* pShapes, CFODrawShape* pTarget) { PlaceByPick(pShapes, pTarget, TRUE); }

void CFOViewCore::PlaceBehind(CFOCompList* pShapes, CFODrawShape* pTarget) { PlaceByPick(pShapes, pTarget, FALSE); }

void CFOViewCore::FinishZoomBand(UINT nFlags, const CPoint& point, BOOL bRepaintAfterScroll)
{
    ReleaseMouseCapture();
    POINT pts[2] = {m_ptCreateAnchor, point};
    if (nFlags & MK_SHIFT)
        ConstrainToSquare(&pts[1]);
    DPtoLPPoints(pts, 2);
    DrawSelectRubberBand(m_ptLastFeedback);
    CRect rc(pts[0], pts[1]);
    rc.NormalizeRect();
    ZoomToRect(rc);
    if (bRepaintAfterScroll && m_bAutoScrolled) {
        m_bAutoScrolled = FALSE;
        InvalidateDocRect(FALSE, FALSE, nullptr);
    }
    m_nTrackMode = 3;
}

void CFOViewCore::FinishSelectBand(UINT nFlags, const CPoint& point, BOOL bTimerRan)
{
    ReleaseMouseCapture();
    POINT end = point;
    if (nFlags & MK_SHIFT)
        ConstrainToSquare(&end);
    DrawSelectRubberBand(m_ptLastFeedback);
    DPtoLPPoint(&end);
    const CRect rc = LbuBandRect(m_ptTrackStart, CPoint(end), m_bDrawFromCenter);
    CFOCompList list;
    const BOOL bWholly = (nFlags & MK_CONTROL) ? FALSE : TRUE;
    LbuCollectInBand(m_pModel, &list, rc, m_bSelectBandEllipse, bWholly, m_bBandWhollyInside);
    const BOOL bScrolled = bTimerRan && m_bAutoScrolled;
    const BOOL bInvalidate = !bScrolled;
    ReplaceSelectionByList(&list, &bInvalidate);
    if (bScrolled) {
        m_bAutoScrolled = FALSE;
        const int nNoRecalc = 0;
        InvalidateDocRect(nullptr, 0, &nNoRecalc);
    } else if (m_pModel->GetLayoutOptionA()) {
        InvalidateShapeRect(GetModelPageRect());
    } else {
        m_bSelectionChanged = TRUE;
        list.AddList(&m_listPressSelection);
        RefreshShapes(&list, CPoint(0, 0));
        m_listPressSelection.RemoveAll();
    }
    m_nDrawShapeType = 0;
    m_bForceConstrain = FALSE;
    ResetToIdle();
    SetStandardCursor(kLbuArrow);
}

void CFOViewCore::FinishPressOnSelection(const CPoint& point)
{
    CPoint lp = point;
    DPtoLPPoint(&lp);
    CFODrawShape* pHit = m_pModel->HitTestShapes(lp);
    if (m_listSelected.GetCount() == 1) {
        CFODrawShape* pSelected = GetFirstSelected();
        CFOCompList old;
        old.AddList(&m_listSelected);
        auto selectAlone = [&](CFODrawShape* pShape, bool bWithNew) {
            ClearSelection(TRUE, TRUE, TRUE);
            AddToSelection(pShape);
            EnsurePrimarySelected();
            // The release completes the click on the new shape.
            m_pTrackShape = pShape;
            if (bWithNew)
                old.AddTailUnique(pShape);
            RefreshShapeList(&old, CPoint(0, 0));
        };
        if (m_bDoubleClicked) {
            if (CFODrawShape* pParent = pSelected->GetParentShape())
                selectAlone(pParent, false);
        } else if (pHit) {
            CFODrawShape* pPressed = m_pPressSelectedShape;
            if (pHit == pPressed && LbuClickThrough(pHit)) {
                auto* pComposite = static_cast<CFOCompositeShape*>(pHit);
                if (CFODrawShape* pChild = pComposite->GetChildren()
                                               ? m_pModel->HitTestInList(pComposite->GetChildren(), lp)
                                               : nullptr) {
                    selectAlone(pChild, true);
                    m_bSelectionChanged = TRUE;
                }
            } else if (pPressed && pHit == pPressed->GetParentShape() && LbuClickThrough(pHit)) {
                selectAlone(pHit, true);
                m_bSelectionChanged = TRUE;
            }
        }
    }
    m_bDoubleClicked = FALSE;
    if (m_listSelected.GetCount() == 1 && m_nDrawShapeType == 90 && FOAsPort(GetFirstSelected())) {
        const int nCursor = kLbuPortToolCursor;
        SetCurrentCursor(&nCursor);
        m_nTrackMode = 46;
        m_bForceConstrain = FALSE;
        return;
    }
    FinishMouseAction();
}

void CFOViewCore::FinishCellBand(UINT nFlags, const CPoint& point)
{
    ReleaseMouseCapture();
    POINT pts[2] = {m_ptCreateAnchor, point};
    if (nFlags & MK_SHIFT)
        ConstrainToSquare(&pts[1]);
    DPtoLPPoints(pts, 2);
    DrawCellRubberBand(m_ptLastFeedback);
    const CRect rc = LbuBandRect(CPoint(pts[0]), CPoint(pts[1]), m_bDrawFromCenter);
    if (auto* pTable = dynamic_cast<CFOPTableShape*>(m_pTrackShape)) {
        pTable->SelectCellsInRect(rc);
        CRect rcArea;
        GetSelectionBoundRect(&rcArea);
        CRect rcTable = pTable->GetBoundRect();
        rcTable.NormalizeRect();
        if (rcArea.IsRectEmpty())
            rcArea = rcTable;
        else
            rcArea.UnionRect(rcArea, rcTable);
        InvalidateShapeRect(rcArea);
    }
    m_nDrawShapeType = 0;
    m_bForceConstrain = FALSE;
    ResetToIdle();
    SetStandardCursor(kLbuArrow);
}

BOOL CFOViewCore::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_pModel)
        m_pModel->SetFirstObserver(this);
    if (OfferToListeners(WM_LBUTTONUP, nFlags, point))
        return TRUE;
    if (!m_pModel)
        return TRUE;

    if (!m_pModel->IsDesignMode()) {
        if (m_nTrackMode == 5) {
            FinishZoomBand(nFlags, point, TRUE);
            return TRUE;
        }
        if (m_nTrackMode == kLbuZoomPressed) {
            m_nTrackMode = kLbuZoomArmed;
            return TRUE;
        }
        if (m_nTrackMode == 107 || m_nTrackMode == 108) {
            ReleaseMouseCapture();
            m_nTrackMode = 106;
            SetCanvasCursor(kLbuPanCursor);
        }
        CPoint lp = point;
        DPtoLPPoint(&lp);
        if (!m_bMiddleButtonFlag)
            return TRUE;
        m_bMiddleButtonPan = FALSE;
        m_bMiddleButtonFlag = FALSE;
        if (CFODrawShape* pShape = m_pMouseOverShape) {
            pShape->SetView(this);
            NotifyHoverShape(pShape);
            SetHoverFormShape(nullptr);
            pShape->OnLButtonUp(nFlags, lp);
            CFOCompList list;
            list.AddTail(pShape);
            RefreshShapes(&list, CPoint(0, 0));
            pShape->FireMouseUpEvent();
        }
        return TRUE;
    }

    // Design mode: the auto-scroll timer and the ruler marks go first.
    CWnd* pWnd = GetCanvasWnd();
    const BOOL bTimerRan = pWnd && pWnd->KillTimer(kLbuAutoScrollTimer);
    if (bTimerRan)
        OnAutoScrollStop();
    CommitInplaceEditOnMouseUp();
    const CRect rcMark = m_rcRulerMark;
    auto eraseRulerMarks = [&] {
        if (!m_bShowRulerMarks || !m_bRulerMarkShown)
            return;
        FOOverlayDC dc(this, FALSE);
        DrawGuideRect(dc.Get(), &rcMark);
        m_bRulerMarkShown = FALSE;
    };
    eraseRulerMarks();
    // The extent a handle drag marked goes with the drag.
    if (m_bGuideRectPending) {
        FOOverlayDC dc(this, FALSE);
        DrawGuideRect(dc.Get(), &m_rcGuide);
        m_bGuideRectPending = FALSE;
    }
    UpdateStatusTexts(point);

    const int nMode = m_nTrackMode;
    if (nMode == 1) {
        CFOCompList pressed;
        pressed.AddList(&m_listPressSelection);
        FinishMouseAction();
        if (!pressed.IsEmpty()) {
            m_bSelectionChanged = TRUE;
            CRect rc = m_pModel->GetCompListBounds(&pressed, nullptr);
            if (pressed.GetCount() > 1 && m_bMultiFrameEnabled)
                rc.top -= m_pModel->GetRotateHandleDistance();
            InvalidateShapeRect(rc);
            m_listPressSelection.RemoveAll();
        }
    } else if (nMode == 2) {
        FinishSelectBand(nFlags, point, bTimerRan);
    } else if (nMode == 5) {
        FinishZoomBand(nFlags, point, bTimerRan);
    } else if (nMode == kLbuZoomPressed) {
        m_nTrackMode = kLbuZoomArmed;
    } else if (nMode == 38 || nMode == 41) {
        // The mirror axis grabbed and let go: the free-mirror mode goes on.
        ReleaseMouseCapture();
        ResetToIdle();
        SetStandardCursor(kLbuArrow);
    } else if (LbuIn(kLbuClickModes, nMode)) {
        FinishMouseAction();
    } else if (LbuIn(kLbuCreateModes, nMode)) {
        CompleteCreationRelease(nFlags, point);
    } else if (LbuIn(kLbuEditModes, nMode)) {
        CompleteEditRelease(nFlags, point);
    } else if (nMode == 107 || nMode == 108) {
        ReleaseMouseCapture();
        m_nTrackMode = 106;
        SetCanvasCursor(kLbuPanCursor);
    } else if (nMode == 114 || nMode == 140) {
        FinishPressOnSelection(point);
    } else if (nMode == 134 || nMode == 135) {
        CFOCompList list;
        if (CFODrawShape* pTarget = m_pPickTarget) {
            list.AddTail(pTarget);
            CFOCompList selected;
            selected.AddList(&m_listSelected);
            if (nMode == 134)
                PlaceInFrontOf(&selected, pTarget);
            else
                PlaceBehind(&selected, pTarget);
            SetPickTarget(nullptr);
        }
        if (!list.IsEmpty())
            RefreshShapes(&list, CPoint(0, 0));
        m_nTrackMode = 0;
        SetStandardCursor(kLbuArrow);
    } else if (nMode == 141) {
        if (m_nPressedIconHandleId == kLbuMenuHandle) {
            CPoint lp = point;
            DPtoLPPoint(&lp);
            ShowIconHandleMenu(lp, this);
        } else {
            ExecuteIconHandle();
        }
        FinishMouseAction();
    } else if (nMode == 150) {
        FinishCellBand(nFlags, point);
    }

    // The common tail.
    if (m_nTrackMode == 0) {
        m_nDrawShapeType = 0;
        m_bForceConstrain = FALSE;
    }
    if (m_bGuideFeedbackShown) {
        DrawGuideFeedback(m_ptGuideFeedback);
        m_bGuideFeedbackShown = FALSE;
        m_arSnapGuide = {};
    }
    CheckSelectionChanged(FALSE);
    eraseRulerMarks();
    return TRUE;
}
