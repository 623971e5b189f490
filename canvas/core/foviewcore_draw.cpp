// The off-screen buffer, the drawing passes, painting and invalidation.
#include "foviewcore.h"

#include "dc.h"
#include "gdiobj.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "shape/fodrawshape.h"
#include "wnd.h"

#include <algorithm>
#include <initializer_list>

// ---------------------------------------------------------------------------------------
// The buffer

BOOL CFOViewCore::CreateOffscreenBuffer()
{
    // An existing DC or bitmap makes this fail, so a caller that wants a new size must call
    // DeselectOffscreenObjects first, as OnCanvasSize does.
    if (!m_bDoubleBuffer || !m_pModel || m_pOffscreenDC || m_pOffscreenBitmap)
        return FALSE;
    const CSize extent = GetPageExtentSize();
    const int nWidth = m_rcMargins.left + extent.cx + m_rcMargins.right;
    const int nHeight = m_rcMargins.top + extent.cy + m_rcMargins.bottom;
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    auto pDC = std::make_unique<CDC>();
    if (!pDC->CreateCompatibleDC(nullptr))
        return FALSE;
    PrepareDCZoomed(pDC.get());
    auto pBitmap = std::make_unique<CBitmap>();
    // The spare pixels let the canvas grow without a new bitmap: with 200 spare, a need of 800 by
    // 600 gives 1000 by 800, which still fits a width of 950.
    const int cx = nWidth + m_nBufferSpare, cy = nHeight + m_nBufferSpare;
    if (!pBitmap->CreateBitmap(cx, cy, 1, 32, nullptr) || !pDC->SelectObject(pBitmap.get())) {
        pDC->DeleteDC();
        return FALSE;
    }
    // GDI does not fill in this dimension itself. IsOffscreenTooSmall reads it back, and without
    // it would see 0 by 0 and have the buffer rebuilt at each size change.
    pBitmap->SetBitmapDimension(cx, cy);
    // The members are set only after each step has succeeded, so the DC and the bitmap exist
    // together or not at all.
    m_pOffscreenBitmap = std::move(pBitmap);
    m_pOffscreenDC = std::move(pDC);
    return TRUE;
}

void CFOViewCore::DeselectOffscreenObjects()
{
    // The DC goes first: GDI does not delete a bitmap properly while it is still selected into a
    // DC.
    if (m_pOffscreenDC)
        m_pOffscreenDC->DeleteDC();
    m_pOffscreenDC.reset();
    m_pOffscreenBitmap.reset();
}

BOOL CFOViewCore::IsOffscreenTooSmall()
{
    // No bitmap counts as "not too small", so the caller has to test for a missing buffer
    // separately.
    if (!m_pOffscreenBitmap)
        return FALSE;
    const CSize have = m_pOffscreenBitmap->GetBitmapDimension();
    const CSize extent = GetPageExtentSize();
    return have.cx < m_rcMargins.left + m_rcMargins.right + extent.cx ||
           have.cy < m_rcMargins.top + m_rcMargins.bottom + extent.cy;
}

int CFOViewCore::RenderOffscreenRect(const CRect& rcLogical)
{
    // A held lock is returned as it is, so a nonzero result means nothing was rendered; 0 means
    // rendered, or no buffering in use.
    if (m_bUpdateLock)
        return m_bUpdateLock;
    if (!m_pModel || !m_bDoubleBuffer)
        return 0;
    if (!m_pOffscreenDC)
        return 1;
    const int nSaved = m_pOffscreenDC->SaveDC();
    PrepareDCZoomed(m_pOffscreenDC.get());
    DrawArea(m_pOffscreenDC.get(), rcLogical);
    // The rulers come after DrawArea because it leaves the DC with no clip region; they are not
    // confined to the redrawn rectangle.
    DrawRulers(m_pOffscreenDC.get());
    m_pOffscreenDC->RestoreDC(nSaved);
    m_rcPending.SetRectEmpty();
    return 0;
}

int CFOViewCore::RenderOffscreenAll()
{
    if (m_bUpdateLock)
        return m_bUpdateLock;
    if (!m_pModel || !m_bDoubleBuffer)
        return 0;
    if (!m_pOffscreenDC)
        return 1;
    const int nSaved = m_pOffscreenDC->SaveDC();
    PrepareDCZoomed(m_pOffscreenDC.get());
    DrawPage(m_pOffscreenDC.get());
    DrawRulers(m_pOffscreenDC.get());
    m_pOffscreenDC->RestoreDC(nSaved);
    m_rcPending.SetRectEmpty();
    return 0;
}

// ---------------------------------------------------------------------------------------
// Drawing passes

CRect CFOViewCore::ClipToModelUpdate(const CRect& rcLogical)
{
    // An empty result tells callers that there is nothing to draw: no model, no update area or no
    // overlap. A request for 0 to 500 against an update area of 200 to 900 leaves 200 to 500.
    if (!m_pModel)
        return CRect();
    CRect rc(rcLogical);
    rc.NormalizeRect();
    FOPRect area(rc);
    const FOPRect& update = m_pModel->GetUpdateRect();
    if (update.IsEmpty() || !area.IsOver(update))
        return CRect();
    area.Intersection(update);
    return CRect(area.left, area.top, area.right, area.bottom);
}

int CFOViewCore::DrawPage(CDC* pDC)
{
    if (!pDC || pDC->IsPrinting() || !m_pModel)
        return 0;
    CRect rc;
    // The update rectangle is in client pixels and must be converted, while GetVisibleRect is
    // already logical. FALSE leaves the pending erase state alone.
    if (m_nZoomMode != 0 && m_pHostWnd && m_pHostWnd->GetSafeHwnd() && m_pHostWnd->GetUpdateRect(&rc, FALSE)) {
        DPtoLPRect(&rc);
        rc.NormalizeRect();
    } else {
        rc = GetVisibleRect();
    }
    // Grown by the margins, in logical units.
    CSize lt(m_rcMargins.left, m_rcMargins.top), rb(m_rcMargins.right, m_rcMargins.bottom);
    DPtoLP(&lt);
    DPtoLP(&rb);
    rc.InflateRect(lt.cx, lt.cy, rb.cx, rb.cy);
    return DrawArea(pDC, rc);
}

int CFOViewCore::DrawArea(CDC* pDC, const CRect& rcLogical)
{
    if (!pDC || pDC->IsPrinting() || !m_pModel || rcLogical.IsRectEmpty())
        return 0;
    // Drawing is confined to the model's update area, so that area must be set before a pass, or
    // the pass draws nothing.
    const CRect rc = ClipToModelUpdate(rcLogical);
    if (rc.IsRectEmpty())
        return 0;
    // Clip regions are in device units. The mapping can turn the y axis over, so the corners are
    // put in order before the region is made.
    CRect rcDevice(rc);
    pDC->LPtoDP(&rcDevice);
    rcDevice.NormalizeRect();
    CRgn clip;
    clip.CreateRectRgnIndirect(&rcDevice);
    // GDI copies the region into the DC, so the local one may be destroyed on return.
    pDC->SelectClipRgn(&clip);

    const CFOFormProperties* pForm = m_pModel->GetFormProperties();
    pDC->FillSolidRect(&rc, pForm ? pForm->m_crPageBackColor : RGB(214, 209, 205));
    const CRect rcPage = m_pModel->GetExtentRect();
    CRect rcPaper;
    // The surroundings were filled first over the whole area; the paper colour now covers just the
    // part of the page that lies in it.
    if (rcPaper.IntersectRect(&rcPage, &rc))
        pDC->FillSolidRect(&rcPaper, pForm ? pForm->m_crBackColor : RGB(255, 255, 255));
    // The master band and its grid draw within the area of this pass, not of the last one.
    m_pModel->SetCollectRect(rc);
    m_pModel->DrawMasterBand(pDC, rc);
    // The shapes' in-view marks follow the whole drawn area, not the part this pass draws:
    // a shape left unmarked here would be missing from the next pass over it.
    const FOPRect& view = m_pModel->GetUpdateRect();
    m_pModel->SetCollectRect(CRect(view.left, view.top, view.right, view.bottom));
    m_pModel->CollectVisibleShapes(rc);
    m_pModel->SetCollectRect(rc);
    // From here the order of calls is the stacking order: underlay, shapes, tab order marks,
    // selection handles, then the overlay on top.
    DrawSelectedShapeUnderlay(pDC, rc);
    m_pModel->DrawShapes(pDC, rc);
    m_pModel->DrawAfterShapes(pDC, rc);
    if ((m_nTabOrderEditing || m_bShowTabOrder) && m_pModel->IsDesignMode())
        m_pModel->DrawTabOrderMarks(pDC, rc);
    if (m_bHandlesShown && m_pModel->IsDesignMode())
        DrawSelectionFeedback(pDC, rc);
    DrawPageOverlay(pDC, rc);

    pDC->SelectClipRgn(nullptr);
    return 1;
}

// ---------------------------------------------------------------------------------------
// Painting

void CFOViewCore::OnDraw(CDC* pDC)
{
    if (!m_pModel || !pDC)
        return;
    // SetWindowExt and SetViewportExt only set this flag; the layout work they call for is done
    // once, here, before painting.
    if (m_bLayoutDirty) {
        UpdateScrollBarPos();
        OnHostLayout();
        m_bLayoutDirty = FALSE;
        m_pModel->NotifyObservers(1000, 0);
    }
    const CRect rcAll(m_rcPageExtent.left - m_rcMargins.left, m_rcPageExtent.top - m_rcMargins.top,
                      m_rcPageExtent.right + m_rcMargins.right, m_rcPageExtent.bottom + m_rcMargins.bottom);
    CRect u;
    // GetUpdateRect also reports nothing once BeginPaint has validated the window; the whole
    // canvas with its margins is then the area to paint.
    if (!m_pHostWnd || !m_pHostWnd->GetSafeHwnd() || !m_pHostWnd->GetUpdateRect(&u, FALSE))
        u = rcAll;
    u.NormalizeRect();
    u.InflateRect(20, 20);
    CRect l(m_rcPageExtent);
    l.InflateRect(10, 10);
    l.InflateRect(m_rcMargins.left, m_rcMargins.top, m_rcMargins.right, m_rcMargins.bottom);
    if (!IsTabPage()) {
        const CSize shadow = GetPageShadowSize();
        l.right += shadow.cx;
        l.bottom += shadow.cy;
    }
    if (GetYDirection() != 1)
        l.bottom -= 26;
    CRect c;
    c.IntersectRect(&u, &l);
    if (m_bShowGuides)
        EraseGuideMarks(TRUE);
    if (m_bDoubleBuffer && m_pOffscreenDC && !pDC->IsPrinting()) {
        const int nSaved = pDC->SaveDC();
        // Both DCs go to plain pixels with zero origins, so that the same coordinates name the
        // same pixel in the buffer and on the screen.
        pDC->SetMapMode(MM_TEXT);
        pDC->SetWindowOrg(0, 0);
        pDC->SetViewportOrg(0, 0);
        const int nSavedBuffer = m_pOffscreenDC->SaveDC();
        m_pOffscreenDC->SetMapMode(MM_TEXT);
        m_pOffscreenDC->SetWindowOrg(0, 0);
        m_pOffscreenDC->SetViewportOrg(0, 0);
        if (!c.IsRectEmpty())
            pDC->BitBlt(c.left, c.top, c.Width(), c.Height(), m_pOffscreenDC.get(), c.left, c.top, SRCCOPY);
        m_pOffscreenDC->RestoreDC(nSavedBuffer);
        pDC->RestoreDC(nSaved);
        // Nothing is drawn on this path: the screen shows what the last RenderOffscreenRect or
        // RenderOffscreenAll left in the buffer.
        return;
    }
    // DrawPage does not set up the mapping, so the caller must have prepared pDC.
    DrawPage(pDC);
}

// ---------------------------------------------------------------------------------------
// Invalidation

void CFOViewCore::InvalidateDocRect(BOOL bErase, BOOL bUpdateNow, const BOOL* pbRecalc)
{
    if (m_bUpdateLock || !m_pModel || !m_pHostWnd)
        return;
    CRect r;
    GetCanvasClientRect(r);
    if (pbRecalc && *pbRecalc) {
        m_pModel->InvalidateBounds();
        m_pModel->SetDrawListFlag(1);
        CRect rl(r);
        DPtoLPRect(&rl);
        rl.NormalizeRect();
        // The update area moves to what the window shows now. Otherwise ClipToModelUpdate would
        // cut the redraw down to the previous area.
        m_pModel->SetUpdateRect(rl);
    }
    InvalidateLogRect(r, bErase, bUpdateNow);
}

void CFOViewCore::InvalidateDocRect(CObject*, int, const int* pbFlag)
{
    const BOOL bRecalc = pbFlag && *pbFlag;
    InvalidateDocRect(FALSE, FALSE, &bRecalc);
}

void CFOViewCore::InvalidateLogRect(const CRect& rcDevice, BOOL bErase, BOOL bUpdateNow)
{
    if (m_bUpdateLock || !m_pModel)
        return;
    // Despite the method's name the rectangle comes in device units; it is converted to logical
    // units below and back again for the window.
    EraseGuideMarks(FALSE);
    CRect r(rcDevice);
    DPtoLPRect(&r);
    r.NormalizeRect();
    // After a selection change the area grows once to take in the handles around the shapes, both
    // those now selected and those just deselected. With d = 8 the right edge moves by 2 * 8 / 3 =
    // 5.
    if (m_bSelectionChanged && m_pModel->IsDesignMode()) {
        const int d = std::max(m_pModel->GetHandleSize(), 1);
        if (m_listSelected.GetCount() > 1) {
            if ((m_bMultiFrameRotatable && m_bMultiFrameEnabled) || m_listPrevSelected.GetCount() > 1)
                r.top -= d;
            r.right += 2 * d / 3;
        } else {
            if (m_listPrevSelected.GetCount() > 1)
                r.top -= d;
            r.right += 2 * d / 3;
            CFODrawShape* pSingle = m_listSelected.GetHead();
            if (!pSingle && m_listPrevSelected.GetCount() == 1)
                pSingle = m_listPrevSelected.GetHead();
            if (pSingle && !pSingle->IsClosed())
                r.bottom += 2 * d / 3;
        }
        m_bSelectionChanged = FALSE;
    }
    // Windows leaves the right and bottom edges out of a rectangle, so one more unit keeps the
    // last column and row in.
    r.right += 1;
    r.bottom += 1;
    const CRect clipped = ClipToModelUpdate(r);
    if (clipped.IsRectEmpty())
        return;
    m_rcPending = clipped;
    CRect rcInvalid(m_rcPending);
    LPtoDPRect(&rcInvalid);
    if (m_pHostWnd && m_pHostWnd->GetSafeHwnd())
        m_pHostWnd->InvalidateRect(&rcInvalid, bErase);
    // The buffer must be redrawn before UpdateWindow, which paints at once and would otherwise
    // copy the old picture.
    RenderOffscreenRect(clipped);
    if (bUpdateNow && m_pHostWnd && m_pHostWnd->GetSafeHwnd())
        m_pHostWnd->UpdateWindow();
}

BOOL CFOViewCore::InvalidateUnionRect(const CRect& rcFirst, const CRect& rcSecond)
{
    if (m_bUpdateLock)
        return m_bUpdateLock;
    CRect rc;
    // Each part is a copy, so normalizing leaves the arguments alone. An all-zero rectangle stands
    // for "none" and must not pull the union towards the origin.
    for (CRect part : {rcFirst, rcSecond}) {
        if (part == CRect(0, 0, 0, 0))
            continue;
        part.NormalizeRect();
        if (rc == CRect(0, 0, 0, 0))
            rc = part;
        else
            rc.UnionRect(rc, part);
    }
    if (rc == CRect(0, 0, 0, 0) || !m_pModel)
        return m_bUpdateLock;
    // The margin is in pixels, so it is converted before it is added to the logical rectangle. A
    // handle of 8 gives 8 / 2 + 2 = 6 pixels.
    CSize margin(m_sizeHandle.cx / 2 + 2, m_sizeHandle.cx / 2 + 2);
    DPtoLP(&margin);
    rc.InflateRect(margin.cx, margin.cy);
    LPtoDPRect(&rc);
    InvalidateLogRect(rc, FALSE, FALSE);
    return m_bUpdateLock;
}

void CFOViewCore::InvalidateShapeRect(const CRect& rcLogical)
{
    // A rectangle with its corners in reverse order has a negative size and is refused too, so
    // callers must normalize first.
    if (m_bUpdateLock || !m_pModel || rcLogical.Width() <= 0 || rcLogical.Height() <= 0)
        return;
    CRect rc(rcLogical);
    if (m_pModel->IsDesignMode()) {
        CSize margin(m_sizeHandle.cx / 2 + 4, m_sizeHandle.cx / 2 + 4);
        DPtoLP(&margin);
        rc.InflateRect(margin.cx, margin.cy);
        LPtoDPRect(&rc);
    } else {
        LPtoDPRect(&rc);
        rc.InflateRect(2, 2);
    }
    // This adds to the margin above. With a handle of 8, design mode ends at 10 pixels on the
    // sides and 28 above and below; otherwise it is 4 and 22.
    rc.InflateRect(2, 20);
    InvalidateLogRect(rc, FALSE, FALSE);
}
