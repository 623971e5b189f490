// The canvas as a drop target: shapes in the shape format, toolbox items, text and pictures
// dragged over it and dropped; shapes dragged within their own page move or copy. Also the
// page drawn for output and the composite's children taken out for a drop.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"

#include "action/foactionhistory.h"
#include "action/foactionres.h"
#include "action/foaddremoveaction.h"
#include "commdlg.h"
#include "dc.h"
#include "links/folinkshape.h"
#include "oledata.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/fotoolboxitem.h"
#include "picture/foimageshape.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "wnd.h"

namespace {

// A drag over the canvas runs through two track modes. While it stands in 6 it waits for the
// pointer to move, and OnDragOver then turns it into 7. Mode 6 is also in kDrpPressedModes, so a
// drop before the first movement takes the FinishMouseAction path in OnDrop, while 7 must stay out
// of that list to reach the branch that places the shapes.
constexpr int kDrpDropEnter = 6;
constexpr int kDrpDataDrag = 7;
constexpr int kDrpPictureType = 22;
constexpr int kDrpArrow = 32512;
// The pressed modes that a drop ends like a click.
constexpr int kDrpPressedModes[] = {1, 6, 8, 10, 12, 14, 16, 21, 114, 149};

bool DrpIsPressed(int nMode)
{
    for (int n : kDrpPressedModes)
        if (n == nMode)
            return true;
    return false;
}

}  // namespace

// Tests the fixed formats first and asks AcceptsOtherDropData only when none of them is there. A
// null object is refused, so OnDragOver can pass its argument on unchecked.
BOOL CFOViewCore::HasDropFormat(COleDataObject* pData)
{
    if (!pData)
        return FALSE;
    const UINT formats[] = {CF_UNICODETEXT, FOGetToolBoxItemClipFormat(), GetShapeFormat(), CF_ENHMETAFILE,
                            CF_BITMAP};
    for (UINT n : formats)
        if (pData->IsDataAvailable(static_cast<CLIPFORMAT>(n)))
            return TRUE;
    return AcceptsOtherDropData(pData);
}

// Unites the normal rectangles, each grown by its own shape's extra margin: a shape from 10 to 30
// with margin 2 counts as 8 to 32. An empty list writes an empty rectangle.
RECT* CFOViewCore::GetShapesBoundRect(RECT* pRect, CFOCompList* pShapes)
{
    if (!pRect)
        return pRect;
    CRect rc;
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        CRect r = pShape->GetNormalRect();
        const int m = pShape->GetExtraMargin();
        r.InflateRect(m, m);
        rc.UnionRect(rc, r);
    }
    *pRect = rc;
    return pRect;
}

// Appends the children to the list in place of the composite, which is itself not added. A shape
// that is no composite, or one without children, leaves the list as it was.
void CFOViewCore::ExpandCompositeInto(CFOCompList* pList, CFODrawShape* pShape)
{
    auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape);
    if (!pList || !pComposite || pComposite->GetChildCount() <= 0)
        return;
    // The children are gathered before any is detached, so clearing a parent below cannot disturb
    // the walk by index.
    std::vector<CFODrawShape*> children;
    for (int i = 0; i < pComposite->GetChildCount(); ++i)
        children.push_back(pComposite->GetChildAt(i));
    for (CFODrawShape* pChild : children) {
        if (!pChild)
            continue;
        // A link end that sits on a port gets its lock property set while the link still belongs
        // to the composite; an end without a port keeps the value it had.
        if (auto* pLink = dynamic_cast<CFOLinkShape*>(pChild)) {
            if (pLink->GetStartPort())
                pLink->SetPropLockStart(TRUE);
            if (pLink->GetEndPort())
                pLink->SetPropLockEnd(TRUE);
        }
        pList->AddTail(pChild);
        pChild->SetParentShape(nullptr);
    }
}

// Returns 1 without drawing when the DC is a printing one; 0 stands both for a drawn page and for
// a missing DC or model, so it does not tell success.
int CFOViewCore::DrawPageForOutput(CDC* pDC)
{
    if (!pDC || !m_pModel)
        return 0;
    if (pDC->IsPrinting())
        return 1;
    // Margin and grid are switched off in the page's own properties, not in a copy. A return added
    // between here and the restoring block would leave them off for the canvas too.
    CFOFormProperties* pForm = m_pModel->GetFormProperties();
    const BOOL bMargin = pForm ? pForm->m_bWithMargin : FALSE;
    const BOOL bGrid = pForm ? pForm->m_bWithGrid : FALSE;
    if (pForm) {
        pForm->m_bWithMargin = FALSE;
        pForm->m_bWithGrid = FALSE;
    }
    const CRect rc = m_pModel->GetCanvasRect();
    DrawPageBackdrop(pDC, &rc);
    m_pModel->CollectVisibleShapes(rc);
    m_pModel->DrawVisibleShapes(pDC);
    m_pModel->ClearDrawList();
    if (pForm) {
        pForm->m_bWithMargin = bMargin;
        pForm->m_bWithGrid = bGrid;
    }
    return 0;
}

// Keeps the last position twice, in device units and in logical ones. The first movement after
// entry sets up the drag, later ones only track it; any other track mode refuses the drop.
DROPEFFECT CFOViewCore::OnDragOver(COleDataObject* pDataObject, DWORD, CPoint point)
{
    if (!m_pModel || !m_pModel->IsDesignMode() || !HasDropFormat(pDataObject))
        return DROPEFFECT_NONE;
    m_ptLastMouse = point;
    CPoint lp = point;
    DPtoLPPoint(&lp);
    m_ptMouseMove = lp;
    if (m_nTrackMode == kDrpDropEnter) {
        // As long as the pointer rests on the anchor no drag starts and the effect is none.
        if (point == m_ptCreateAnchor)
            return DROPEFFECT_NONE;
        CaptureMouse();
        m_listTrackShapes.RemoveAll();
        m_listTrackShapes.AddList(&m_listDroppedShapes);
        PrepareActors(&m_listTrackShapes);
        // The offset is counted from this logical point and not from where the pointer entered;
        // OnDrop later moves the shapes by that same offset.
        m_sizeTrackOffset = CSize(0, 0);
        m_ptTrackStart = lp;
        m_nTrackMode = kDrpDataDrag;
        TrackDataDragOver(point.x, point.y);
        return DROPEFFECT_MOVE;
    }
    if (m_nTrackMode == kDrpDataDrag) {
        TrackDataDragOver(point.x, point.y);
        return DROPEFFECT_MOVE;
    }
    return DROPEFFECT_NONE;
}

// Undoes what OnDragOver set up: feedback first, while the track mode still tells which kind is
// showing, then the actor shapes, the lists and the capture, and ResetToIdle last.
void CFOViewCore::OnDragLeave()
{
    if (!m_pModel || !m_pModel->IsDesignMode())
        return;
    m_pModel->SetFirstObserver(this);
    {
        // The ghosts of a drag over the canvas are erased the way they were drawn.
        FOOverlayDC dc(this, TRUE);
        if (m_nTrackMode == kDrpDataDrag)
            EndDataDragFeedback(dc.Get());
        else
            EndOutlineFeedback(dc.Get());
    }
    EraseContainerMark();
    // The guide is drawn once more at its stored point before the flag is cleared, so that point
    // must not change while the flag is set.
    if (m_bGuideFeedbackShown) {
        DrawGuideFeedback(m_ptGuideFeedback);
        m_bGuideFeedbackShown = FALSE;
        m_arSnapGuide = {};
    }
    ClearActorShapes();
    m_listTrackShapes.RemoveAll();
    m_listDroppedShapes.RemoveAll();
    ReleaseMouseCapture();
    m_bForceConstrain = FALSE;
    m_nDrawShapeType = 0;
    ResetToIdle();
    SetStandardCursor(kDrpArrow);
}

BOOL CFOViewCore::DropPictureFromFile(const CPoint& ptAt, const CSize& size)
{
    CFileDialog dlg(TRUE, nullptr, nullptr, 6, FOActionString(IDS_FOCMD_PICTURE_FILTER).GetString(), m_pHostWnd);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    CString strExt = dlg.GetFileExt();
    strExt.MakeLower();
    // The extension was lowered above, so "PHOTO.BMP" gives 22. With any other extension the type
    // is m_nDrawShapeType, which is why OnDrop may zero that member only after this call.
    const int nType = strExt == u"wmf" ? 33 : strExt == u"emf" ? 35 : strExt == u"bmp" ? 22 : m_nDrawShapeType;
    return AddPictureFromFile(nType, CRect(ptAt, size), dlg.GetPathName()) != nullptr;
}

// Null means no shape was made. The user is told only for the three picture types, and only if a
// message box hook is set; other types fail silently.
CFODrawShape* CFOViewCore::AddPictureFromFile(int nType, const CRect& rc, const CString& strPath)
{
    if (!m_pModel)
        return nullptr;
    CFODrawShape* pShape = m_pModel->AddNewShape(nType, rc, strPath);
    if (!pShape && (nType == 22 || nType == 33 || nType == 35)) {
        CString strText;
        strText.Format(u"\"%s\" is not a picture that can be opened: no shape was made.", strPath.GetString());
        if (FOGetShapeUIHooks().pfnMessageBox)
            FOGetShapeUIHooks().pfnMessageBox(strText, MB_ICONWARNING);
    }
    return pShape;
}

// Ends the drag in one of three ways: like a click in a pressed mode, by placing the shapes in the
// data drag mode, or by just emptying the lists. All three then share the cleanup at the end and
// return TRUE, even when nothing was added.
BOOL CFOViewCore::OnDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint)
{
    if (!m_pModel)
        return FALSE;
    m_pModel->SetFirstObserver(this);
    if (!m_pModel->IsDesignMode())
        return FALSE;
    if (DrpIsPressed(m_nTrackMode)) {
        FinishMouseAction();
        // A drag let go where it entered ends too: its shapes must not reach the next drop.
        m_listDroppedShapes.RemoveAll();
    } else if (m_nTrackMode == kDrpDataDrag) {
        if (!HasDropFormat(pDataObject)) {
            m_listDroppedShapes.RemoveAll();
            return FALSE;
        }
        {
            FOOverlayDC dc(this, TRUE);
            EndDataDragFeedback(dc.Get());
        }
        EraseContainerMark();
        if (m_bGuideFeedbackShown) {
            DrawGuideFeedback(m_ptGuideFeedback);
            m_bGuideFeedbackShown = FALSE;
            m_arSnapGuide = {};
        }
        ClearActorShapes();
        ReleaseMouseCapture();
        // Used only as the corner for a picture chosen from a file. A start of (100, 80) with an
        // offset of (40, 20) gives (130, 90), which is then snapped if the page shows its grid.
        POINT at{m_ptTrackStart.x + m_sizeTrackOffset.cx - 10, m_ptTrackStart.y + m_sizeTrackOffset.cy - 10};
        CFOFormProperties* pForm = m_pModel->GetFormProperties();
        if (pForm && pForm->m_bWithGrid)
            SnapPointToGrid(&at, at.x, at.y);
        // Runs before the list is read, so whatever it changes in the list goes through the
        // expansion and placement below.
        OnDropShapes(&m_listDroppedShapes, pDataObject);
        CFOCompList dropped;
        for (CFODrawShape* pShape : FOShapesOf(&m_listDroppedShapes)) {
            if (m_bExpandDroppedComposites && dynamic_cast<CFOCompositeShape*>(pShape))
                ExpandCompositeInto(&dropped, pShape);
            else
                dropped.AddTail(pShape);
        }
        m_listDroppedShapes.RemoveAll();
        const CSize delta = m_sizeTrackOffset;
        // A negative key state means Ctrl is down at the moment of the drop; it matters only for
        // shapes dragged within their own page.
        const BOOL bCopy = GetKeyState(VK_CONTROL) < 0;
        // Acts on the selection and not on the dropped shapes: within the page these only show how
        // far the selected ones have to go.
        auto moveOrCopySelection = [&] {
            if (bCopy) {
                const POINT off{delta.cx, delta.cy};
                MoveShapesCopy(&off);
            } else {
                MoveShapesBy(&m_listSelected, delta.cx, delta.cy);
            }
        };
        if (dropped.GetCount() == 1) {
            CFODrawShape* pShape = dropped.GetHead();
            pShape->MoveIfAllowed(delta.cx, delta.cy);
            auto* pPicture = pShape->GetShapeType() == kDrpPictureType ? dynamic_cast<CFOImageShape*>(pShape) : nullptr;
            // An image shape without pixels only lends its size: the user picks a file, and the
            // shape made from that file is added instead of this one.
            if (pPicture && !pPicture->HasPixelData()) {
                const CSize size = pShape->GetBoundRect().Size();
                DropPictureFromFile(CPoint(at), size);
            } else if (pPicture || !m_bDragFromThisPage) {
                m_pModel->InitNewShape(pShape);
                m_pModel->AddShapeWithUndo(pShape);
            } else {
                moveOrCopySelection();
            }
        } else if (!dropped.IsEmpty()) {
            for (CFODrawShape* pShape : FOShapesOf(&dropped)) {
                pShape->MoveIfAllowed(delta.cx, delta.cy);
                m_pModel->InitNewShape(pShape);
            }
            if (m_bDragFromThisPage) {
                moveOrCopySelection();
            } else {
                // All the shapes go in as one undo step. The action is deleted here only if the
                // history refuses it.
                auto* pAction = new CFOAddCompsAction(m_pModel, &dropped);
                if (!m_pModel->GetHistory().DoAction(pAction, 1))
                    delete pAction;
            }
        }
        m_listTrackShapes.RemoveAll();
    } else {
        m_listDroppedShapes.RemoveAll();
        m_listTrackShapes.RemoveAll();
    }
    m_bForceConstrain = FALSE;
    m_nDrawShapeType = 0;
    ResetToIdle();
    UpdateSelectionFrame(static_cast<const BOOL*>(nullptr));
    SetStandardCursor(kDrpArrow);
    // The pick target is refreshed before it is cleared, since afterwards the pointer to it would
    // be gone.
    if (m_pPickTarget) {
        CFOCompList one;
        one.AddTail(m_pPickTarget);
        RefreshShapes(&one, CPoint());
        SetPickTarget(nullptr);
    }
    OnAutoScrollStop();
    SetStandardCursor(kDrpArrow);
    m_bRulerUnitChanged = FALSE;
    return TRUE;
}
