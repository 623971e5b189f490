// The canvas's selection: which shapes may enter it, its tab order, the primary shape, the
// frame around a multi-selection and the repaint of shape lists.
#include "core/foviewcore.h"

#include "cmdtarget.h"
#include "action/foactionpageops.h"
#include "feedback/fofeedback.h"
#include "page/fodatamodel.h"
#include "page/foshapestrings.h"
#include "ports/folinehandle.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"
#include "table/fotableshape.h"
#include "winapp.h"
#include "wnd.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// Null is rejected here too, so callers can pass unchecked pointers. A hidden shape is refused
// even when it has no select protection.
BOOL Selectable(CFODrawShape* pShape)
{
    return pShape && pShape->IsVisible() && !pShape->IsSelectProtect();
}

// Null and shapes that are not tables pass through untouched, because the cast yields null for
// both.
void DropTableCells(CFODrawShape* pShape)
{
    if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape))
        pTable->ClearSelection();
}

// The list copied into another, table shapes dropping their cell selection on the way.
void CopyList(CFOCompList& to, const CFOCompList& from, BOOL bReleaseTableCells)
{
    // The target is emptied before the source is read, so the two arguments must be different
    // lists.
    to.RemoveAll();
    for (CFODrawShape* pShape : FOShapesOf(&from)) {
        if (bReleaseTableCells)
            DropTableCells(pShape);
        to.AddTail(pShape);
    }
}

// The first rectangle is copied rather than united, because UnionRect ignores a rectangle without
// width or height: a flat line's (10,20,110,20) survives as the first entry but adds nothing as a
// later one. The flag also tells callers whether anything was gathered at all.
void Unite(CRect& rcArea, BOOL& bFirst, const CRect& rc)
{
    if (bFirst) {
        rcArea = rc;
        bFirst = FALSE;
    } else {
        rcArea.UnionRect(rcArea, rc);
    }
}

// Extends the rectangle so that it holds the point.
void ExtendTo(CRect& rc, const CPoint& pt)
{
    // UnionRect can't do this, as a single point has no area and would be ignored. With
    // (10,10,50,50) and the point (30,-5) only the top moves, to -5.
    rc.left = std::min<LONG>(rc.left, pt.x);
    rc.top = std::min<LONG>(rc.top, pt.y);
    rc.right = std::max<LONG>(rc.right, pt.x);
    rc.bottom = std::max<LONG>(rc.bottom, pt.y);
}

CRect AsCRect(const FOPRect& rc)
{
    return rc.IsEmpty() ? CRect() : CRect(rc.left, rc.top, rc.right, rc.bottom);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Ordering, primary shape and handle metrics

int CFOViewCore::CompareTabOrder(CFODrawShape* a, CFODrawShape* b)
{
    // A null shape counts as tab order 0. Equal orders give 1 whichever way round they are passed,
    // never 0, so callers may test only for a negative result. That test is a strict "less than",
    // which std::sort requires.
    const int na = a ? a->GetTabOrder() : 0;
    const int nb = b ? b->GetTabOrder() : 0;
    return na < nb ? -1 : 1;
}

void CFOViewCore::SortByTabOrder(CFOCompList* pList)
{
    if (!pList || pList->GetCount() < 2)
        return;
    std::vector<CFODrawShape*> shapes = FOShapesOf(pList);
    const auto before = [](CFODrawShape* a, CFODrawShape* b) { return CompareTabOrder(a, b) < 0; };
    // A list in order already (the selection after most single adds and every removal) stays.
    if (std::is_sorted(shapes.begin(), shapes.end(), before))
        return;
    // Each shape gets an extra reference before the list is emptied, so that none can be destroyed
    // while it is in no list. The Release below pairs with it once the shape is back.
    for (CFODrawShape* p : shapes)
        p->AddRef();
    // The sort is not stable: shapes that share a tab order may change places, though a list such
    // as 2, 2, 5 counts as sorted above and keeps its order.
    std::sort(shapes.begin(), shapes.end(), before);
    pList->RemoveAll();
    for (CFODrawShape* p : shapes) {
        pList->AddTail(p);
        p->Release();
    }
}

void CFOViewCore::SetSelectionMarker(DWORD dwMarker)
{
    if (dwMarker == m_dwSelectionMarker)
        return;
    // The marker is stored even if nothing is repainted. Callers that pass 0 right after emptying
    // the selection rely on the test below to return without invalidating anything.
    m_dwSelectionMarker = dwMarker;
    if (m_listSelected.IsEmpty() || m_listSelected.AreAllRotateProtected())
        return;
    CRect rc;
    GetSelectionRect(&rc);
    InvalidateShapeRect(rc);
}

CFODrawShape* CFOViewCore::FindPrimarySelected() const
{
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (pShape->GetCurrentMark())
            return pShape;
    return nullptr;
}

// Leaves exactly one shape marked in a selection that isn't empty: the first marked one wins and
// later marks are cleared. The result is the shape newly marked by this call, so null also means
// that a primary existed already; use FindPrimarySelected to ask for the primary itself.
CFODrawShape* CFOViewCore::EnsurePrimarySelected()
{
    const std::vector<CFODrawShape*> shapes = FOShapesOf(&m_listSelected);
    if (shapes.empty())
        return nullptr;
    BOOL bFound = FALSE;
    for (CFODrawShape* pShape : shapes) {
        if (!pShape->GetCurrentMark())
            continue;
        if (bFound)
            pShape->SetCurrentMark(0);
        bFound = TRUE;
    }
    if (bFound)
        return nullptr;
    for (CFODrawShape* pShape : shapes)
        pShape->SetCurrentMark(0);
    // With no mark found, the head of the list becomes primary, so the list order at the time of
    // the call decides.
    shapes.front()->SetCurrentMark(1);
    return shapes.front();
}

// The extent is seven handle widths in device pixels, turned into logical units once the host
// window exists; before that the pixel value is returned as it is. With a handle 6 wide that is 42
// pixels, or 21 units when a unit covers two pixels.
int CFOViewCore::GetHandleExtent()
{
    CSize size(m_sizeHandle.cx * 7, m_sizeHandle.cy * 7);
    if (m_pHostWnd && m_pHostWnd->GetSafeHwnd())
        DPtoLP(&size);
    return size.cx;
}

void CFOViewCore::UpdateHandleMetrics()
{
    if (m_pModel) {
        const int nExtent = GetHandleExtent();
        CSize tolerance(8, 8);
        DPtoLP(&tolerance);
        // The tolerance is 8 pixels in logical units but at least 2. Zoomed in so far that one
        // unit covers 8 pixels, the conversion gives 1 and the floor raises it to 2.
        m_pModel->SetHandleMetrics(nExtent, std::max<int>(tolerance.cx, 2));
        if (!m_listSelected.IsEmpty()) {
            // The extent depends on the zoom, so the stored rotation handle point has to be
            // computed again here. The frame's own points are logical and don't move with the
            // zoom.
            const CRect rc = AsCRect(m_listSelected.GetOuterRect());
            m_ptRotateHandleStart = CPoint((rc.left + rc.right) / 2, rc.top - nExtent);
        }
    }
    OnHandleMetricsChanged();
}

// ---------------------------------------------------------------------------------------
// The multi-selection frame

namespace {

// Fills the array clockwise from the top-left corner; for (0,0,100,60) index 1 is (50,0), index 3
// is (100,30) and index 7 is (0,30). Code that finds a handle by its index depends on this order.
void FramePoints(CArray<CPoint, CPoint>& handles, const CRect& r)
{
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    handles.RemoveAll();
    for (const CPoint& pt : {CPoint(r.left, r.top), CPoint(cx, r.top), CPoint(r.right, r.top), CPoint(r.right, cy),
                             CPoint(r.right, r.bottom), CPoint(cx, r.bottom), CPoint(r.left, r.bottom),
                             CPoint(r.left, cy)})
        handles.Add(pt);
}

}  // namespace

void CFOViewCore::RebuildMultiFrame()
{
    m_bSelectionChanged = TRUE;
    m_bMultiFrameRotatable = TRUE;
    const CRect rc = AsCRect(m_listSelected.GetBoundRect());
    // An x of -1 stands for "no rotation handle", and HitTestSelectionRotateHandle gives up on it.
    // The point is therefore reset first and set again only when there is a frame to carry it.
    m_ptRotateHandleStart = CPoint(-1, -1);
    if (m_listSelected.GetCount() > 1 && m_bMultiFrameEnabled) {
        // The handle sits above the middle of the top edge: for a frame from x 100 to 300 with top
        // 200 and an extent of 42 it is at (200,158).
        m_ptRotateHandleStart = CPoint((rc.left + rc.right) / 2, rc.top - GetHandleExtent());
        FramePoints(m_arMultiFrameHandles, rc);
    }
}

CFOShapeHandle* CFOViewCore::CreateSelectionFrameHandle(int nIndex)
{
    // Turns the clockwise index into the handle type, which is numbered in reading order. Index 3,
    // the middle of the right side, is type 5, and index 7, the middle of the left side, is type
    // 4. It is the inverse of the table in HtResizeIndexOf, so the two must change together.
    static const int kTypes[8] = {1, 2, 3, 5, 8, 7, 6, 4};
    if (nIndex < 0 || nIndex > 7)
        return nullptr;
    CArray<CPoint, CPoint> points;
    FramePoints(points, AsCRect(m_listSelected.GetOuterRect()));
    // The handle is made with new and handed out as a raw pointer, so whoever receives it has to
    // take care of its lifetime.
    return new CFOShapeHandle(points[nIndex], kTypes[nIndex]);
}

// Appends the eight handles in clockwise order without clearing the list first. A selection of
// fewer than two shapes adds nothing.
void CFOViewCore::CollectSelectionFrameHandles(CFOShapeHandleList* pList)
{
    if (!pList || m_listSelected.GetCount() < 2)
        return;
    for (int i = 0; i < 8; ++i)
        pList->AddHandle(CreateSelectionFrameHandle(i));
}

// ---------------------------------------------------------------------------------------
// Adding, removing and clearing

void CFOViewCore::SelectShapeList(CFOCompList* pShapes, const BOOL& bClearFirst)
{
    if (bClearFirst) {
        // The outgoing selection is kept as the previous one, against which CheckSelectionChanged
        // later compares.
        CopyList(m_listPrevSelected, m_listSelected, TRUE);
        m_listSelected.RemoveAll();
        SetSelectionMarker(0);
    }
    // A null list together with bClearFirst is a plain way to empty the selection; without it the
    // call does nothing.
    if (!pShapes)
        return;
    m_bSelectionChanged = TRUE;
    m_bMultiFrameRotatable = TRUE;
    CRect rcAdded;
    BOOL bFirst = TRUE;
    const std::vector<CFODrawShape*> already = FOShapesOf(&m_listSelected);
    // Seeding the set with the present selection lets one insert refuse both shapes already
    // selected and duplicates within the incoming list.
    std::unordered_set<CFODrawShape*> selected(already.begin(), already.end());
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        if (!Selectable(pShape) || !selected.insert(pShape).second)
            continue;
        m_listSelected.AddTail(pShape);
        Unite(rcAdded, bFirst, pShape->GetBoundRect());
    }
    SortByTabOrder(&m_listSelected);
    m_ptRotateHandleStart = CPoint(-1, -1);
    const int nExtent = GetHandleExtent();
    if (m_listSelected.GetCount() >= 2 && m_bMultiFrameEnabled) {
        m_ptRotateHandleStart = CPoint((rcAdded.left + rcAdded.right) / 2, rcAdded.top - nExtent);
        FramePoints(m_arMultiFrameHandles, rcAdded);
    }
    ClearPortMarkers();
    if (m_listSelected.GetCount() == 1) {
        CFODrawShape* pShape = m_listSelected.GetHead();
        if (m_nTrackMode != 0)
            ShowPortMarkersFor(pShape);
        // For a single shape, rotation is switched off if it is rotate-protected or has no frame
        // handles. Two or more shapes keep the TRUE set above.
        if (pShape->GetPropRotateProtect() || !pShape->HasFrameHandles())
            m_bMultiFrameRotatable = FALSE;
    }
}

void CFOViewCore::SelectShapeArray(FOPContainer* pShapes, const BOOL& bClearFirst)
{
    if (!pShapes) {
        // The null is passed on instead of returning, so that bClearFirst still takes effect.
        SelectShapeList(nullptr, bClearFirst);
        return;
    }
    CFOCompList list;
    for (ULONG i = 0; i < pShapes->GetCount(); ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
            list.AddTail(pShape);
    SelectShapeList(&list, bClearFirst);
}

void CFOViewCore::AddToSelection(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    // The model pointer is converted to its hooks base for the comparison, and a shape already
    // attached to this model is left alone. This happens before the selectability test, so a shape
    // that is then refused is still attached.
    if (m_pModel && pShape->GetModel() != static_cast<FOPageModelHooks*>(m_pModel))
        pShape->SetModel(m_pModel);
    // A composite that may be selected takes the place of its selected children.
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape); pComposite && Selectable(pShape)) {
        // The survivors are gathered before the selection is emptied. With A, B and C selected and
        // B and C inside the composite G, adding G leaves A and G. If G was selected before, the
        // gathered list can hold it twice, hence the AddListUnique below.
        CFOCompList kept;
        for (CFODrawShape* p : FOShapesOf(&m_listSelected))
            if (!pComposite->ContainsChild(p))
                kept.AddTail(p);
        kept.AddTail(pComposite);
        m_listSelected.RemoveAll();
        SetSelectionMarker(0);
        m_listSelected.AddListUnique(&kept);
    }
    m_bSelectionChanged = TRUE;
    m_bMultiFrameRotatable = TRUE;
    // A composite handled above is found here and not added again; other shapes enter the
    // selection at this point.
    if (Selectable(pShape) && !m_listSelected.Find(pShape))
        m_listSelected.AddTail(pShape);
    SortByTabOrder(&m_listSelected);
    m_ptRotateHandleStart = CPoint(-1, -1);
    ClearPortMarkers();
    const int nExtent = GetHandleExtent();
    if (m_listSelected.GetCount() >= 2 && m_bMultiFrameEnabled) {
        // The frame is measured over the complete selection, earlier shapes included, and not just
        // around the new one.
        const CRect rc = AsCRect(m_listSelected.GetOuterRect());
        m_ptRotateHandleStart = CPoint((rc.left + rc.right) / 2, rc.top - nExtent);
        FramePoints(m_arMultiFrameHandles, rc);
    } else if (m_listSelected.GetCount() == 1) {
        CFODrawShape* pOnly = m_listSelected.GetHead();
        // In track mode 47 the port markers stay hidden unless points are being edited.
        if (m_nTrackMode != 47 || m_bEditPoints)
            ShowPortMarkersFor(pOnly);
        if (pOnly->GetPropRotateProtect() || !pOnly->HasFrameHandles())
            m_bMultiFrameRotatable = FALSE;
    }
}

void CFOViewCore::RemoveFromSelection(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    // A table's cell selection is dropped even when the table was not in the selection.
    DropTableCells(pShape);
    if (CFOCompList::POSITION pos = m_listSelected.Find(pShape))
        m_listSelected.RemoveAt(pos);
    // The frame is taken down completely and rebuilt below only if two or more shapes remain; with
    // one left, the point stays at -1.
    m_ptRotateHandleStart = CPoint(-1, -1);
    SortByTabOrder(&m_listSelected);
    m_arMultiFrameHandles.RemoveAll();
    m_bSelectionChanged = TRUE;
    m_bMultiFrameRotatable = TRUE;
    if (m_listSelected.GetCount() >= 2 && m_bMultiFrameEnabled) {
        const CRect rc = AsCRect(m_listSelected.GetOuterRect());
        m_ptRotateHandleStart = CPoint((rc.left + rc.right) / 2, rc.top - GetHandleExtent());
        FramePoints(m_arMultiFrameHandles, rc);
    } else if (m_listSelected.IsEmpty()) {
        // Mirror mode and tracking act on selected shapes, so they end when the last one leaves.
        EndMirrorMode();
        ResetTrackState();
    }
}

void CFOViewCore::ClearSelection(const BOOL& bRedraw, BOOL bClearPathPoints, const BOOL& bReleaseTableCells)
{
    // Saved before the reset so that the repaint at the end can also cover the handle's old
    // position.
    const CPoint ptOld = m_ptRotateHandleStart;
    m_ptRotateHandleStart = CPoint(-1, -1);
    CRect rcArea;
    BOOL bRepaint = FALSE;
    if (bRedraw) {
        // The area must be measured before the list is emptied. It is used only for a selection of
        // several shapes; for a single one the caller does the repaint, as
        // ClearSelectionAndRefresh does.
        GetSelectionBoundRect(&rcArea);
        if (!rcArea.IsRectEmpty() && m_listSelected.GetCount() > 1) {
            bRepaint = TRUE;
            ExtendTo(rcArea, CPoint((rcArea.left + rcArea.right) / 2, rcArea.top - GetHandleExtent()));
        }
    }
    const BOOL bSingle = m_listSelected.GetCount() == 1;
    CopyList(m_listPrevSelected, m_listSelected, bReleaseTableCells);
    m_listSelected.RemoveAll();
    // The icons beside a single selection go with it.
    if (bSingle)
        ClearPortMarkers();
    SetSelectionMarker(0);
    m_ptRotateHandleStart = CPoint(-1, -1);
    m_bSelectionChanged = TRUE;
    m_arMultiFrameHandles.RemoveAll();
    if (bClearPathPoints)
        m_selectedPathPoints.RemoveAll();
    if (bRepaint) {
        ExtendTo(rcArea, ptOld);
        InvalidateShapeRect(rcArea);
    }
}

// Calls OnSelectionChanged when the selection differs from the previous one, or when bForce is set
// and something is selected.
void CFOViewCore::CheckSelectionChanged(const BOOL& bForce)
{
    const int nNow = m_listSelected.GetCount();
    if (m_listPrevSelected.GetCount() != nNow) {
        m_listPrevSelected.RemoveAll();
        OnSelectionChanged(bForce);
        // The new state is recorded after the notification. The tables stay selected, so their
        // cell selection is kept.
        CopyList(m_listPrevSelected, m_listSelected, FALSE);
        return;
    }
    // Both lists are empty here, so there is nothing to report, even with bForce.
    if (nNow == 0)
        return;
    const std::vector<CFODrawShape*> previous = FOShapesOf(&m_listPrevSelected);
    // As the counts are equal and a shape is selected once, looking for newcomers is enough: from
    // {A,B} to {A,C}, finding C unknown proves the change, and A and B needn't be looked up in
    // reverse.
    const std::unordered_set<CFODrawShape*> known(previous.begin(), previous.end());
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected)) {
        if (!known.count(pShape)) {
            OnSelectionChanged(bForce);
            return;
        }
    }
    if (bForce)
        OnSelectionChanged(bForce);
}

// ---------------------------------------------------------------------------------------
// Repainting lists of shapes

namespace {

// Run mode skips hidden shapes (RefreshShapes skips them always); the extra point, when given,
// extends the united area in design mode.
int RefreshArea(CFOViewCore& core, const std::vector<CFODrawShape*>& shapes, BOOL bSkipHiddenAlways,
                const CPoint* pExtra)
{
    if (shapes.empty() || core.m_bUpdateLock)
        return 0;
    // Without a model the canvas counts as being in design mode, so hidden shapes are then skipped
    // only on request.
    const BOOL bDesign = core.m_pModel ? core.m_pModel->IsDesignMode() : TRUE;
    const BOOL bKeep = core.m_bRefreshEach;
    // Above 50 shapes one united rectangle replaces the repaint of each shape. The member is
    // changed only for the duration of this call, so any new exit below must restore it first.
    if (shapes.size() > 50)
        core.m_bRefreshEach = FALSE;
    const BOOL bEach = !bDesign && core.m_bRefreshEach;
    CRect rcArea;
    BOOL bFirst = TRUE;
    for (CFODrawShape* pShape : shapes) {
        if ((!bDesign || bSkipHiddenAlways) && !pShape->IsVisible())
            continue;
        CRect rc = pShape->GetNormalRect();
        const int m = pShape->GetExtraMargin();
        rc.InflateRect(m, m);
        if (bEach)
            core.InvalidateShapeRect(rc);
        else
            Unite(rcArea, bFirst, rc);
    }
    // The points (0,0) and (-1,-1) both mean "no extra point"; callers with nothing to add pass
    // (0,0).
    if (bDesign && pExtra && !bFirst && (pExtra->x != 0 || pExtra->y != 0) && (pExtra->x != -1 || pExtra->y != -1))
        ExtendTo(rcArea, *pExtra);
    // The free-mirror axis is repainted with the shapes it mirrors.
    if (bDesign && pExtra && !bFirst)
        if (auto* pAxis = dynamic_cast<CFOPLineHandle*>(core.m_pMirrorAxis))
            Unite(rcArea, bFirst, pAxis->GetBoundRect());
    if (!bEach && !bFirst)
        core.InvalidateShapeRect(rcArea);
    core.m_bRefreshEach = bKeep;
    return bKeep;
}

}  // namespace

// In design mode hidden shapes count towards the area too, unlike in RefreshShapes.
int CFOViewCore::RefreshShapeList(CFOCompList* pShapes, const CPoint& ptExtra)
{
    if (!m_pModel)
        return 0;
    return RefreshArea(*this, FOShapesOf(pShapes), FALSE, &ptExtra);
}

int CFOViewCore::RefreshShapeArray(FOPContainer* pShapes, const CPoint& ptExtra)
{
    if (!m_pModel || !pShapes)
        return 0;
    std::vector<CFODrawShape*> shapes;
    for (ULONG i = 0; i < pShapes->GetCount(); ++i)
        if (auto* p = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
            shapes.push_back(p);
    return RefreshArea(*this, shapes, FALSE, &ptExtra);
}

// The point is ignored, and with null passed on, the mirror axis is left out as well. Hidden
// shapes are skipped in both modes, and no model is needed.
int CFOViewCore::RefreshShapes(CFOCompList* pShapes, const CPoint&)
{
    return RefreshArea(*this, FOShapesOf(pShapes), TRUE, nullptr);
}

void CFOViewCore::UpdateAndRefreshShape(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    CFOCompList list;
    list.AddTail(pShape);
    // The update comes first so that the repaint measures the shape as it stands afterwards.
    FOGetActionPageOps().UpdateShapesAndLinks(m_pModel, list, list);
    RefreshShapes(&list, CPoint(0, 0));
}

// ---------------------------------------------------------------------------------------
// Tab-order clicks and the end of a mouse action

void CFOViewCore::AssignTabOrderAt(CPoint ptDevice)
{
    if (!m_pModel)
        return;
    DPtoLPPoint(&ptDevice);
    CFODrawShape* pShape = m_pModel->TabOrderShapeAtPoint(ptDevice);
    if (!pShape) {
        // A click on empty canvas ends the numbering: the next series starts from 1, and the area
        // of all shapes is repainted.
        m_nTabOrderCounter = 0;
        m_nTabOrderEditing = 0;
        InvalidateShapeRect(AsCRect(m_pModel->GetShapesBoundRect()));
        return;
    }
    // Each click gives the next number, held at the highest tab order: if that is 5, the clicks
    // yield 1, 2, 3, 4, 5 and then 5 again.
    m_nTabOrderCounter = std::min(m_nTabOrderCounter + 1, m_pModel->GetMaxTabOrder());
    CFOCompList list;
    list.AddTail(pShape);
    // Giving the number to the clicked shape can take it from another one, which then has to be
    // repainted as well.
    if (CFODrawShape* pOther = m_pModel->SwapShapeTabOrder(m_nTabOrderCounter, pShape))
        list.AddTail(pOther);
    RefreshShapes(&list, CPoint(0, 0));
}

void CFOViewCore::FinishMouseAction()
{
    ReleaseMouseCapture();
    if (m_bPressedOnShape) {
        CFOCompList list;
        // The list starts with the old selection, so shapes that are deselected below are still
        // repainted.
        CopyList(list, m_listSelected, FALSE);
        if (CFODrawShape* pTrack = m_pTrackShape) {
            // In multi-select mode the tracked shape joins the selection; otherwise it replaces
            // it, unless it is already the sole selected shape. The track mode is read here, so it
            // must not be reset before this point.
            if ((m_nTrackMode == 0 || m_nTrackMode == 114) && IsMultiSelectMode()) {
                if (!m_listSelected.Find(pTrack))
                    AddToSelection(pTrack);
            } else if (!(m_listSelected.GetCount() == 1 && m_listSelected.GetHead() == pTrack)) {
                ClearSelection(FALSE, TRUE, TRUE);
                AddToSelection(pTrack);
            }
            list.AddTailUnique(pTrack);
        }
        if (!m_listPressSelection.IsEmpty()) {
            m_bSelectionChanged = TRUE;
            list.AddListUnique(&m_listPressSelection);
            m_listPressSelection.RemoveAll();
        }
        if (!list.IsEmpty() && m_pModel) {
            EnsurePrimarySelected();
            CRect rc = m_pModel->GetCompListBounds(&list, nullptr);
            // The rotation handle lies above the frame, so the area is raised by its distance when
            // the frame may have changed.
            if (m_bSelectionChanged && m_bMultiFrameEnabled)
                rc.top -= m_pModel->GetRotateHandleDistance();
            InvalidateShapeRect(rc);
        }
    }
    // From here on the clean-up runs for every mouse action, including one that did not begin on a
    // shape.
    ShowSelectionHandles();
    m_nDrawShapeType = 0;
    m_bForceConstrain = FALSE;
    m_nTrackMode = 0;
    SetStandardCursor(32512);
    m_bDoubleClicked = FALSE;
    m_nPressedIconHandleId = 6000;
    const BOOL bRebuild = FALSE;
    UpdateSelectionFrame(&bRebuild);
}

// ---------------------------------------------------------------------------------------
// Replacing the selection

int CFOViewCore::CountSelectableShapes()
{
    if (!m_pModel)
        return 0;
    int n = 0;
    for (int i = 0; i < m_pModel->GetShapeCount(); ++i)
        if (CFODrawShape* p = m_pModel->GetShapeAt(i); p && !p->IsSelectProtect())
            ++n;
    return n;
}

BOOL CFOViewCore::AreAllShapesSelected()
{
    const int n = CountSelectableShapes();
    // The first test keeps a page without selectable shapes from counting as fully selected.
    // Comparing counts works because a shape is in the selection once.
    return n != 0 && n == m_listSelected.GetCount();
}

void CFOViewCore::ClearSelectionAndRefresh()
{
    CFOCompList old;
    CopyList(old, m_listSelected, FALSE);
    ClearSelection(TRUE, TRUE, TRUE);
    RefreshShapeList(&old, CPoint(0, 0));
}

void CFOViewCore::DeleteSelection()
{
    CFOCompList removed;
    CollectDeletableSelection(&removed);
    DeleteShapes(&removed);
}

void CFOViewCore::SelectAllShapes()
{
    // The entire shape list is passed; hidden and select-protected shapes are filtered out by
    // ReplaceSelectionByList.
    if (m_pModel)
        ReplaceSelectionByArray(m_pModel->GetShapeList());
}

int CFOViewCore::ReplaceSelectionByArray(FOPContainer* pShapes)
{
    // A null container gives an empty list, so the call then clears the selection.
    CFOCompList list;
    if (pShapes)
        for (ULONG i = 0; i < pShapes->GetCount(); ++i)
            if (auto* p = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
                list.AddTail(p);
    // The callee's own repaint is switched off because the larger area is invalidated below.
    const BOOL bInvalidate = FALSE;
    ReplaceSelectionByList(&list, &bInvalidate);
    // The whole page, or the extent of all its shapes.
    if (m_pModel) {
        if (m_pModel->GetLayoutOptionA())
            InvalidateShapeRect(GetModelPageRect());
        else
            InvalidateShapeRect(AsCRect(m_pModel->GetPageInfo()));
    }
    return m_listSelected.GetCount();
}

void CFOViewCore::ReplaceSelectionByList(CFOCompList* pShapes, const BOOL* pbInvalidate)
{
    CFOCompList old;
    // This copy also releases the tables' cell selections, so the second copy for the repaint
    // needn't do it again.
    CopyList(m_listSelectionBackup, m_listSelected, TRUE);
    CopyList(old, m_listSelected, FALSE);
    m_listSelected.RemoveAll();
    SetSelectionMarker(0);
    m_bSelectionChanged = TRUE;
    m_bMultiFrameRotatable = TRUE;
    CRect rcUnion;
    BOOL bFirst = TRUE;
    std::unordered_set<CFODrawShape*> selected;
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        if (!Selectable(pShape) || !selected.insert(pShape).second)
            continue;
        m_listSelected.AddTail(pShape);
        Unite(rcUnion, bFirst, pShape->GetBoundRect());
    }
    // Called before the sort, so if no shape is marked, the first accepted one in the caller's
    // order becomes primary, not the one with the lowest tab order.
    EnsurePrimarySelected();
    SortByTabOrder(&m_listSelected);
    m_ptRotateHandleStart = CPoint(-1, -1);
    const int nExtent = GetHandleExtent();
    const BOOL bFrame = m_listSelected.GetCount() > 1 && m_bMultiFrameEnabled;
    if (bFrame) {
        m_ptRotateHandleStart = CPoint((rcUnion.left + rcUnion.right) / 2, rcUnion.top - nExtent);
        FramePoints(m_arMultiFrameHandles, rcUnion);
    }
    ClearPortMarkers();
    if (m_listSelected.GetCount() == 1) {
        CFODrawShape* pOnly = m_listSelected.GetHead();
        if (m_nTrackMode != 47 || m_bEditPoints)
            ShowPortMarkersFor(pOnly);
        if (pOnly->GetPropRotateProtect() || !pOnly->HasFrameHandles())
            m_bMultiFrameRotatable = FALSE;
    }
    if (m_pModel && pbInvalidate && *pbInvalidate) {
        if (m_pModel->GetLayoutOptionA()) {
            InvalidateShapeRect(GetModelPageRect());
        } else {
            // Old and new shapes are repainted together, those in both lists once, so that the
            // handles of deselected shapes vanish too.
            CFOCompList both;
            both.AddList(&old);
            const std::vector<CFODrawShape*> previous = FOShapesOf(&old);
            const std::unordered_set<CFODrawShape*> known(previous.begin(), previous.end());
            for (CFODrawShape* p : FOShapesOf(&m_listSelected))
                if (!known.count(p))
                    both.AddTail(p);
            CRect rc = m_pModel->GetCompListBounds(&both, nullptr);
            if (bFrame && !bFirst)
                rc.UnionRect(rc, rcUnion);
            InvalidateShapeRect(rc);
        }
    }
    // The mode is reset only now because the port marker test above still reads it.
    m_bForceConstrain = FALSE;
    m_nDrawShapeType = 0;
    m_nTrackMode = 0;
    SetStandardCursor(32512);
    // The notification comes last, when list, frame and modes already have their final state.
    CheckSelectionChanged(FALSE);
}

RECT* CFOViewCore::GetSelectionExtraRect(RECT* pRect)
{
    if (!pRect)
        return pRect;
    // An empty selection leaves this at its initial zero rectangle, which is what the caller then
    // gets.
    CRect rcArea;
    BOOL bFirst = TRUE;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        Unite(rcArea, bFirst, pShape->GetExtraRect());
    *pRect = rcArea;
    return pRect;
}

// ---------------------------------------------------------------------------------------
// Select All and the single-shape services

void CFOViewCore::OnEditSelectAll()
{
    if (!m_pModel || !m_pModel->IsDesignMode())
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp)
        pApp->BeginWaitCursor();
    SelectAllShapes();
    if (pApp)
        pApp->EndWaitCursor();
}

void CFOViewCore::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode() && m_pModel->GetShapeCount() > 0);
}

void CFOViewCore::SelectShapeAlone(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    // A hidden shape leaves the selection as it is; the check for a changed selection still runs.
    if (pShape->IsVisible()) {
        CFOCompList list;
        // The shapes selected so far are noted before ClearSelection empties the list, since they
        // have to be repainted without their handles.
        list.AddList(&m_listSelected);  // each shape is selected once
        if (!(m_listSelected.GetCount() == 1 && m_listSelected.GetHead() == pShape)) {
            ClearSelection(FALSE, TRUE, TRUE);
            AddToSelection(pShape);
        }
        pShape->SetCurrentMark(1);
        list.AddTailUnique(pShape);
        RefreshShapeList(&list, CPoint(0, 0));
    }
    CheckSelectionChanged(FALSE);
}

// An empty selection gives TRUE, here and in the two tests that follow, so callers that need a
// shape must check for one themselves.
BOOL CFOViewCore::AreAllSelectedVisible()
{
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (!pShape->IsVisible())
            return FALSE;
    return TRUE;
}

BOOL CFOViewCore::AreAllSelectedTabProtected()
{
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (!FOIsTabOrderProtect(pShape))
            return FALSE;
    return TRUE;
}

BOOL CFOViewCore::AreAllSelectedFlat()
{
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (!pShape->GetPropFlat())
            return FALSE;
    return TRUE;
}

void CFOViewCore::RemoveShapeFromPage(CFODrawShape* pShape)
{
    if (!pShape || !m_pModel)
        return;
    CFOCompList old;
    CopyList(old, m_listSelected, FALSE);
    // The whole selection is dropped before the shape leaves the model, so it can't go on pointing
    // to a removed shape. The copy taken above supplies the area to repaint.
    ClearSelection(FALSE, TRUE, TRUE);
    m_pModel->RemoveShape(pShape);
    RefreshShapeList(&old, CPoint(0, 0));
}
