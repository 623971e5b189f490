// The canvas's feedback pens and brushes, the four handle marks, the icon handles beside the
// selected shape and the selection's cached statistics.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"

#include "dc.h"
#include "gdiobj.h"
#include "page/fodatamodel.h"
#include "property/fogdiobjects.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"

namespace {

// The member takes a reference on the cached pen of the description, made on the first call.
CPen* FbkSharedPen(CFOPenObject*& pMember, int nStyle, int nWidth, COLORREF crColor)
{
    // The description is read only while the member is null. Later calls return the same pen
    // whatever style, width or colour they pass, so each member must belong to exactly one
    // description.
    if (!pMember) {
        auto* pTemp = new CFOPenObject;
        pTemp->SetDesc(FOPPenDesc{nStyle, nWidth, crColor});
        pTemp->AddRef();
        CFOPenObject* pShared = FOGetPenCache()->FindOrAdd(pTemp);
        // FindOrAdd may answer pTemp itself or an equal pen made earlier. The member's reference
        // is therefore taken before pTemp's is released; in the other order a pen that is both
        // could be destroyed here.
        pShared->AddRef();
        pMember = pShared;
        pTemp->Release();
    }
    return pMember->GetPen();
}

CBrush* FbkSharedBrush(CFOBrushObject*& pMember, COLORREF crColor)
{
    // Same reference order as in FbkSharedPen: the shared brush is referenced for the member
    // first, then the temporary is released.
    if (!pMember) {
        auto* pTemp = new CFOBrushObject;
        pTemp->SetDesc(FOPBrushDesc{1, crColor});
        pTemp->AddRef();
        CFOBrushObject* pShared = FOGetBrushCache()->FindOrAdd(pTemp);
        pShared->AddRef();
        pMember = pShared;
        pTemp->Release();
    }
    return pMember->GetBrush();
}

// Integer division drops the half towards zero: edges 10 and 21 give 15, edges -5 and 0 give -2.
CPoint FbkCentre(const CRect& rc) { return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Shared figures

CFOPortMarkerHandle::CFOPortMarkerHandle(UINT nCommandId) : CFOShapeHandle(CPoint(0, 0), 0), CFOIconHandle(&nCommandId)
{
}

// A null shape counts as no editor, so the marks below pass m_pEditTextShape without testing it.
BOOL FOHasOpenTextEditor(CFODrawShape* pEditShape) { return pEditShape && pEditShape->GetInplaceEditor(); }

void FODrawHandleCross(CDC* pDC, const CRect& rcRef, const CSize& sizeHandle)
{
    // Only the centre of rcRef counts; the arms come from the handle size. Centre (10,10) and size
    // 3 give l = t = 8 and r = b = 13.
    const CPoint c = FbkCentre(rcRef);
    const int l = c.x - sizeHandle.cx + 1, t = c.y - sizeHandle.cy + 1;
    const int r = c.x + sizeHandle.cx, b = c.y + sizeHandle.cy;
    pDC->MoveTo(l + 1, t + 1);
    pDC->LineTo(r - 1, b - 1);
    pDC->MoveTo(r - 2, t + 1);
    // LineTo leaves out its end pixel, hence the end at l and not l + 1. In the example the
    // strokes cover (9,9) to (11,11) and (11,9) to (9,11), an even X around the centre.
    pDC->LineTo(l, b - 1);
}

void FODrawHandlePlus(CDC* pDC, const CRect& rcRef)
{
    const CPoint c = FbkCentre(rcRef);
    // The arms stay two units inside the rectangle and LineTo omits the end pixel: a 12-wide
    // rectangle at 0 gets pixels 2 to 9. At a width of 4 the horizontal arm vanishes.
    pDC->MoveTo(rcRef.left + 2, c.y);
    pDC->LineTo(rcRef.right - 2, c.y);
    pDC->MoveTo(c.x, rcRef.top + 2);
    pDC->LineTo(c.x, rcRef.bottom - 2);
}

void FODrawHandleDiamond(CDC* pDC, const CRect& rect, const CSize& sizeHandle)
{
    const CPoint c = FbkCentre(rect);
    // The rectangle gives only the centre. With a handle size of 3 each corner lies 4 units from
    // it, whatever the rectangle's own size.
    const int hx = sizeHandle.cx + 1, hy = sizeHandle.cy + 1;
    const POINT points[5] = {{c.x, c.y + hy}, {c.x - hx, c.y}, {c.x, c.y - hy}, {c.x + hx, c.y}, {c.x, c.y + hy}};
    pDC->Polygon(points, 5);
}

void FODrawPadlockMark(CDC* pDC, const CPoint& pt, const CSize& sizeHandle, int nBowExtra)
{
    const int hx = sizeHandle.cx, hy = sizeHandle.cy;
    // Size 3 at (10,10) without extra gives a bow of (7,7)-(14,14) and a body of (6,11)-(15,17).
    // The extra widens the bow only to the right and downwards.
    pDC->Ellipse(pt.x - hx, pt.y - hy, pt.x + hx + 1 + nBowExtra, pt.y + hy + 1 + nBowExtra);
    // The body is drawn second so that its fill covers the lower half of the bow.
    pDC->Rectangle(pt.x - hx - 1, pt.y + 1, pt.x + hx + 2, pt.y + 2 * hy + 1);
}

// ---------------------------------------------------------------------------------------
// Pens and brushes

CBrush* CFOViewCore::GetSelectBrush() { return FbkSharedBrush(m_pSelectBrush, RGB(0, 255, 0)); }

CBrush* CFOViewCore::GetLockedHandleBrush()
{
    // The system colour is taken when the brush is first made; a later change of the colour scheme
    // does not reach a brush the member already holds.
    return FbkSharedBrush(m_pLockedHandleBrush, ::GetSysColor(COLOR_BTNFACE));
}

CBrush* CFOViewCore::GetHandleBrush() { return FbkSharedBrush(m_pMarkedHandleBrush, RGB(255, 0, 0)); }

CBrush* CFOViewCore::GetHandleFillBrush() { return FbkSharedBrush(m_pHandleFillBrush, RGB(255, 255, 0)); }

CPen* CFOViewCore::GetFocusFramePen() { return FbkSharedPen(m_pFocusFramePen, PS_SOLID, 2, RGB(255, 0, 0)); }

CPen* CFOViewCore::GetEditFramePen() { return FbkSharedPen(m_pEditFramePen, PS_SOLID, 1, RGB(255, 128, 0)); }

CPen* CFOViewCore::GetTrackPen() { return FbkSharedPen(m_pTrackPen, PS_SOLID, 3, RGB(255, 0, 0)); }

CPen* CFOViewCore::GetSelectionOutlinePen()
{
    // Width 0 is GDI's one-pixel pen in any mapping mode. The dots depend on it, since a plain GDI
    // pen wider than one pixel is drawn solid.
    return FbkSharedPen(m_pSelectionOutlinePen, PS_DOT, 0, RGB(0, 255, 0));
}

CPen* CFOViewCore::GetGuideLinePen() { return FbkSharedPen(m_pGuideLinePen, PS_DOT, 0, RGB(255, 0, 0)); }

CPen* CFOViewCore::GetOutlinePen() { return FbkSharedPen(m_pOutlinePen, PS_SOLID, 0, RGB(0, 0, 0)); }

CPen* CFOViewCore::GetRubberBandPen() { return FbkSharedPen(m_pRubberBandPen, PS_DOT, 0, RGB(0, 0, 255)); }

// ---------------------------------------------------------------------------------------
// Handle marks

void CFOViewCore::DrawRotateCenterMark(CDC* pDC, const CRect& rect)
{
    if (!pDC || FOHasOpenTextEditor(m_pEditTextShape))
        return;
    pDC->Ellipse(&rect);
    FODrawHandlePlus(pDC, rect);
}

void CFOViewCore::DrawSpecialHandleMark(CDC* pDC, int nHandleKind, const CRect& rect)
{
    // Only the DC is tested here; unlike the other three marks, this one is also drawn while a
    // text editor is open.
    if (!pDC)
        return;
    if (nHandleKind >= FO_HANDLE_FRAME_FIRST && nHandleKind <= FO_HANDLE_FRAME_LAST) {
        CBrush brush;
        brush.CreateSolidBrush(RGB(0, 255, 0));
        CBrush* pOld = pDC->SelectObject(&brush);
        pDC->Rectangle(rect.left + 1, rect.top + 1, rect.right, rect.bottom);
        // The local brush must leave the DC before it is destroyed at the end of this block.
        pDC->SelectObject(pOld);
        // For a 12 x 12 rectangle at the origin the frame runs from pixel 1 to 11 and this fill
        // from 3 to 10, which leaves a line of the brighter green at the left and top.
        pDC->FillSolidRect(CRect(rect.left + 3, rect.top + 3, rect.right - 1, rect.bottom - 1), RGB(128, 224, 102));
        return;
    }
    const CPoint c = FbkCentre(rect);
    const POINT points[4] = {{c.x, rect.top}, {rect.left, c.y}, {c.x, rect.bottom}, {rect.right, c.y}};
    pDC->Polygon(points, 4);
    pDC->FillSolidRect(CRect(rect.left + 3, rect.top + 3, rect.right - 2, rect.bottom - 2), RGB(0, 255, 0));
}

namespace {

// The square look of a handle with its inner fill, or the red diamond of the transform modes;
// answers the rectangle the cross or plus goes in.
CRect FbkHandleFigure(CFOViewCore* pCore, CDC* pDC, const CRect& rect, COLORREF crInner)
{
    const BOOL bTransform = pCore->m_bTransformShear || pCore->m_bTransformMirror || pCore->m_bTransformBend;
    // Point editing wins over the transform modes: with m_bEditPoints set the handle stays square
    // even when shear, mirror or bend is on.
    if (pCore->m_bEditPoints || !bTransform) {
        pDC->Rectangle(&rect);
        // A 12 x 12 rectangle at the origin gives (2,2)-(11,11), whose centre is still (6,6), so a
        // cross or plus sits in the middle of either figure.
        const CRect rcInner(rect.left + 2, rect.top + 2, rect.right - 1, rect.bottom - 1);
        pDC->FillSolidRect(&rcInner, crInner);
        return rcInner;
    }
    CBrush* pOld = pDC->SelectObject(pCore->GetHandleBrush());
    FODrawHandleDiamond(pDC, rect, pCore->m_sizeHandle);
    pDC->SelectObject(pOld);
    return rect;
}

}  // namespace

void CFOViewCore::DrawHandleMark(CDC* pDC, const CRect& rect, BOOL bWithCross)
{
    if (!pDC || FOHasOpenTextEditor(m_pEditTextShape))
        return;
    const CRect rcRef = FbkHandleFigure(this, pDC, rect, RGB(0, 176, 255));
    // The cross has the same size in both figures, as it takes only the centre from rcRef.
    if (bWithCross)
        FODrawHandleCross(pDC, rcRef, m_sizeHandle);
}

void CFOViewCore::DrawEndHandleMark(CDC* pDC, const CRect& rect, BOOL bWithPlus)
{
    if (!pDC || FOHasOpenTextEditor(m_pEditTextShape))
        return;
    const CRect rcRef = FbkHandleFigure(this, pDC, rect, RGB(128, 224, 102));
    // The plus takes its arms from rcRef, so it is shorter in the square than in the diamond:
    // pixels 4 to 8 against 2 to 9 for a 12 x 12 handle.
    if (bWithPlus)
        FODrawHandlePlus(pDC, rcRef);
}

// ---------------------------------------------------------------------------------------
// Icon handles

void CFOViewCore::DrawPortMarker(CDC* pDC, const POINT& ptAnchor)
{
    if (!pDC || !FOGetGlobalResources().m_bMarkPortsOption || m_portMarkers.GetCount() == 0 ||
        FOHasOpenTextEditor(m_pEditTextShape))
        return;
    // The anchor is converted while the canvas mapping is still set. The attribute DC is preferred
    // because it holds the mapping when output goes elsewhere.
    CPoint pt(ptAnchor);
    CDC* pAttrib = pDC->GetAttribDC();
    (pAttrib ? pAttrib : pDC)->LPtoDP(&pt);
    const int nSaved = pDC->SaveDC();
    // From here to RestoreDC one unit is one pixel, so the icons keep their size at any zoom and
    // pt is used as it stands.
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    pt.y += 8;
    for (int i = 0; i < static_cast<int>(m_portMarkers.GetCount()); ++i) {
        auto* pIcon = dynamic_cast<CFOIconHandle*>(m_portMarkers.GetHandle(i));
        if (!pIcon)
            continue;
        // The step comes before the drawing, so the first icon is already left of the anchor.
        // Device anchor (200,50) puts two icons at (176,58) and (152,58). FbkIconRow repeats these
        // distances and must change with them.
        pt.x -= 24;
        pIcon->PrepareDC(pDC);
        pIcon->Draw(pDC, pt);
        pIcon->RestoreDC(pDC);
    }
    pDC->RestoreDC(nSaved);
}

namespace {

// The device rectangle painted again; the selection's own repaint still follows with its margins.
void FbkInvalidateDevice(CFOViewCore& core, const CRect& rc)
{
    if (rc.IsRectEmpty())
        return;
    const BOOL bChanged = core.m_bSelectionChanged;
    // The flag is lowered for this call alone and then put back, so a pending selection change is
    // still there for its own repaint.
    core.m_bSelectionChanged = FALSE;
    core.InvalidateLogRect(rc, FALSE, FALSE);
    core.m_bSelectionChanged = bChanged;
}

}  // namespace

POINT FOContextIconAnchor(CFOViewCore& core, CFODrawShape* pShape)
{
    const CRect rc = pShape->GetBoundRect();
    POINT ptAnchor{rc.right, rc.top};
    // Shapes with editable points or a Bezier carry the row at their last point instead of the top
    // right corner. The count test keeps the index from becoming -1.
    if (core.HasEditablePointsOrBezier(pShape) && pShape->GetPointCount() > 0)
        ptAnchor = pShape->GetPoint(pShape->GetPointCount() - 1);
    return ptAnchor;
}

namespace {

// The device rectangle of the shape's icon row, as DrawPortMarker lays it out: 24 apart
// leftwards, 8 below the anchor. Empty without icons.
CRect FbkIconRow(CFOViewCore& core, CFODrawShape* pShape)
{
    const int nIcons = static_cast<int>(core.m_portMarkers.GetCount());
    if (!pShape || nIcons == 0 || !FOGetGlobalResources().m_bMarkPortsOption)
        return CRect();
    CPoint pt(FOContextIconAnchor(core, pShape));
    core.LPtoDPPoint(&pt);
    // Anchor (200,50) with two icons gives (152,58)-(196,78): the rightmost slot counts only the
    // 20-pixel box, not the full step of 24.
    return CRect(pt.x - 24 * nIcons, pt.y + 8, pt.x - 24 + FO_ICON_HANDLE_BOX, pt.y + 8 + FO_ICON_HANDLE_BOX);
}

}  // namespace

CRect FOContextIconsDrawnRect(CFOViewCore& core)
{
    CRect rcDrawn;
    for (int i = 0; i < static_cast<int>(core.m_portMarkers.GetCount()); ++i) {
        auto* pIcon = dynamic_cast<CFOIconHandle*>(core.m_portMarkers.GetHandle(i));
        // An icon never drawn keeps its first box at the origin.
        if (!pIcon || pIcon->GetRect() == CRect(0, 0, 12, 12))
            continue;
        const CRect& rc = pIcon->GetRect();
        // The picture's corner is kept but the box grows to 20 x 20, so the frame of a pressed or
        // hovered icon is covered too.
        const CRect box(rc.left, rc.top, rc.left + FO_ICON_HANDLE_BOX, rc.top + FO_ICON_HANDLE_BOX);
        if (rcDrawn.IsRectEmpty())
            rcDrawn = box;
        else
            rcDrawn.UnionRect(rcDrawn, box);
    }
    return rcDrawn;
}

void FOClearContextIcons(CFOViewCore& core)
{
    // The places are kept in the handles themselves, so they must be read before RemoveAll.
    const CRect rcDrawn = FOContextIconsDrawnRect(core);
    core.m_portMarkers.RemoveAll();
    FbkInvalidateDevice(core, rcDrawn);
}

void FOMoveContextIcons(CFOViewCore& core, const CRect& rcDrawnBefore)
{
    // Icons never drawn left nothing behind; the row made with them was painted then.
    if (core.m_portMarkers.GetCount() == 0 || rcDrawnBefore.IsRectEmpty())
        return;
    // Only a single selected shape has a row. With none or several, rcNow is empty and just the
    // old place is painted.
    const CRect rcNow = core.GetSelectionCount() == 1 ? FbkIconRow(core, core.GetFirstSelected()) : CRect();
    if (rcNow == rcDrawnBefore)
        return;
    FbkInvalidateDevice(core, rcDrawnBefore);
    FbkInvalidateDevice(core, rcNow);
}

void FOInvalidateContextIcons(CFOViewCore& core, CFODrawShape* pShape)
{
    FbkInvalidateDevice(core, FbkIconRow(core, pShape));
}

namespace {

// The first icon handle whose press box holds the logical point, or null.
CFOIconHandle* FbkIconHandleAt(CFOViewCore* pCore, int x, int y)
{
    CPoint pt(x, y);
    {
        // Icon rectangles are in device units, so the logical point is converted first. The inner
        // block gives the DC back before the search.
        FOCanvasClientDC dc(pCore, TRUE);
        dc->LPtoDP(&pt);
    }
    for (int i = 0; i < static_cast<int>(pCore->m_portMarkers.GetCount()); ++i) {
        auto* pIcon = dynamic_cast<CFOIconHandle*>(pCore->m_portMarkers.GetHandle(i));
        if (!pIcon)
            continue;
        const CRect& rc = pIcon->GetRect();
        // PtInRect leaves out the right and bottom edges. Drawn boxes are 20 wide and 24 apart, so
        // four pixels between neighbours belong to neither.
        if (CRect(rc.left, rc.top, rc.left + FO_ICON_HANDLE_BOX, rc.top + FO_ICON_HANDLE_BOX).PtInRect(pt))
            return pIcon;
    }
    return nullptr;
}

}  // namespace

BOOL CFOViewCore::PressOnPortMarker(UINT, int x, int y)
{
    if (!m_pModel || !m_pModel->IsDesignMode() || m_bCellEditActive || !FOGetGlobalResources().m_bMarkPortsOption ||
        GetSelectionCount() != 1)
        return 0;
    CFOIconHandle* pIcon = FbkIconHandleAt(this, x, y);
    if (!pIcon)
        return 0;
    m_nTrackMode = FO_TRACK_ICON_HANDLE;
    // The command id is kept rather than the handle, so it stays usable if FOClearContextIcons
    // empties the markers before the button is released. A press that misses changes neither
    // member.
    m_nPressedIconHandleId = static_cast<int>(pIcon->GetIconId());
    return 1;
}

BOOL CFOViewCore::HoverIconHandle(UINT, int x, int y)
{
    // The hit test stands last because it opens a client DC; the cheap conditions spare it on most
    // moves. Without a hit the cursor is left as it was.
    if (!FOGetGlobalResources().m_bMarkPortsOption || GetSelectionCount() != 1 || !FbkIconHandleAt(this, x, y))
        return 0;
    SetCanvasCursor(FO_CURSOR_ICON_HANDLE);
    return 1;
}

// ---------------------------------------------------------------------------------------
// Selection statistics

BOOL CFOViewCore::IsSelectionRotateProtected() { return m_listSelected.AreAllRotateProtected() ? 1 : 0; }

// Like its neighbours, this asks the selection list on every call and keeps no copy in the core,
// so what an empty selection answers is the list's decision.
BOOL CFOViewCore::IsSelectionAllResizeProtected() { return m_listSelected.AreAllResizeProtected() ? 1 : 0; }

BOOL CFOViewCore::IsSelectionAllLocked() { return m_listSelected.AreAllLocked() ? 1 : 0; }
