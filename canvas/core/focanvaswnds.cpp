/*
 * Forwards drag events over a canvas window to the view core, and unpacks a dragged toolbox item
 * from global memory. RegisterWnd has to come first: until a core is kept, the drag methods answer
 * no effect or return at once. While the drag goes on, OnDragOver starts a timer on the canvas
 * window near its edges, and moving outside, leaving or dropping stops it. The two flags follow
 * that timer and are cleared on those paths only when the stop succeeded.
 */
#include "focanvaswnds.h"

#include "core/foviewcore.h"
#include "page/fotoolboxitem.h"

#include <QtGlobal>

// ---------------------------------------------------------------------------------------
// The drop target

DROPEFFECT CFOViewCore::OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

BOOL CFOViewDropTarget::RegisterWnd(CFOViewCore* pCore)
{
    m_pCore = pCore;
    m_bScrollTimer = FALSE;
    m_bLeftWindow = FALSE;
    CWnd* pWnd = CanvasWnd();
    return pWnd ? Register(pWnd) : FALSE;
}

CWnd* CFOViewDropTarget::CanvasWnd() const { return m_pCore ? m_pCore->GetCanvasWnd() : nullptr; }

UINT_PTR CFOViewDropTarget::StartScrollTimer(CWnd* pCanvas) { return pCanvas->SetTimer(kScrollTimer, kScrollElapse, nullptr); }

BOOL CFOViewDropTarget::StopScrollTimer(CWnd* pCanvas) { return pCanvas->KillTimer(kScrollTimer); }

DROPEFFECT CFOViewDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    m_bScrollTimer = FALSE;
    m_bLeftWindow = FALSE;
    return m_pCore ? m_pCore->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CFOViewDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_pCore)
        return DROPEFFECT_NONE;
    const DROPEFFECT effect = m_pCore->OnDragOver(pDataObject, dwKeyState, point);
    CWnd* pCanvas = CanvasWnd();
    if (!pCanvas)
        return effect;
    CRect rc;
    pCanvas->GetClientRect(&rc);
    if (rc.PtInRect(point)) {
        // In a client area 200 pixels wide, x up to 20 or from 180 on lies in the band; an area no
        // wider than 40 is band throughout.
        const bool bInBand = point.x <= rc.left + kEdgeBand || point.x >= rc.right - kEdgeBand ||
                             point.y <= rc.top + kEdgeBand || point.y >= rc.bottom - kEdgeBand;
        // The flag is set only when SetTimer answers the wanted id, so a failed start is tried
        // again on the next move.
        if (bInBand && !m_bScrollTimer && StartScrollTimer(pCanvas) == kScrollTimer) {
            m_bScrollTimer = TRUE;
            m_bLeftWindow = FALSE;
        }
    } else if (StopScrollTimer(pCanvas)) {
        m_bScrollTimer = FALSE;
        m_bLeftWindow = FALSE;
    }
    rc.InflateRect(kOuterMargin, kOuterMargin);
    // A successful stop above has already cleared the timer flag, so this marks only a timer that
    // could not be stopped. OnDragLeave then tries once more.
    if (m_bScrollTimer && !rc.PtInRect(point))
        m_bLeftWindow = TRUE;
    return effect;
}

void CFOViewDropTarget::OnDragLeave(CWnd*)
{
    if (!m_pCore)
        return;
    m_pCore->OnDragLeave();
    // The drag has left the window, so no further move outside it stops the timer: a timer
    // left running would go on scrolling toward the last point's edge.
    CWnd* pCanvas = CanvasWnd();
    if ((m_bLeftWindow || m_bScrollTimer) && pCanvas && StopScrollTimer(pCanvas)) {
        m_bScrollTimer = FALSE;
        m_bLeftWindow = FALSE;
    }
}

BOOL CFOViewDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    return OnDropEx(pWnd, pDataObject, dropEffect, dropEffect, point) != DROPEFFECT_NONE;
}

DROPEFFECT CFOViewDropTarget::OnDropEx(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT,
                                       CPoint point)
{
    if (!m_pCore)
        return DROPEFFECT_NONE;
    // The core answers just taken or not taken; the effect reported back is the proposed one.
    const DROPEFFECT result = m_pCore->OnDrop(pDataObject, dropDefault, point) ? dropDefault : DROPEFFECT_NONE;
    CWnd* pCanvas = CanvasWnd();
    if (pCanvas && StopScrollTimer(pCanvas)) {
        if (m_pCore->m_bDropRepaintPending) {
            const BOOL bRecalc = TRUE;
            m_pCore->InvalidateDocRect(FALSE, FALSE, &bRecalc);
        }
        m_bScrollTimer = FALSE;
        m_bLeftWindow = FALSE;
    }
    return result;
}

int FOLoadToolBoxItemFromData(CFOToolBoxItem* pItem, COleDataObject* pDataObject)
{
    if (!pItem || !pDataObject)
        return 0;
    const UINT nFormat = FOGetToolBoxItemClipFormat();
    if (!pDataObject->IsDataAvailable(static_cast<CLIPFORMAT>(nFormat)))
        return 0;
    HGLOBAL hData = pDataObject->GetGlobalData(static_cast<CLIPFORMAT>(nFormat));
    if (!hData)
        return 0;
    const std::size_t nSize = GlobalSize(hData);
    const auto* pBytes = static_cast<const BYTE*>(GlobalLock(hData));
    CString strReason;
    // The bytes are valid only while the block is locked, so the item is read before the unlock.
    // This function then frees the block whether or not the read succeeded.
    const BOOL bRead = FOLoadToolBoxItemFromBytes(pItem, pBytes, nSize, &strReason);
    GlobalUnlock(hData);
    GlobalFree(hData);
    if (!bRead) {
        qWarning("toolbox item not taken: %s", strReason.ToUtf8().c_str());
        return 0;
    }
    return 1;
}
