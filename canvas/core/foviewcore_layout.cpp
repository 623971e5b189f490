// Initial layout, paper change, rulers refresh, zoom history and the update lock.
#include "foviewcore.h"

#include "dc/fobufferdc.h"
#include "fozoomhistory.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "shape/focompositeshape.h"
#include "view/forulerhost.h"
#include "wnd.h"

// Derives the canvas's page geometry from the model and keeps scroll sizes, rulers and scales in
// step with it. Initial layout and paper change share one path: the model's extent rectangle goes
// into the canvas, the page and scroll sizes are recomputed, the rulers are refreshed and an
// update message is broadcast. The initial layout ends by recording a zoom state. ZoomBack and
// ZoomForward replay recorded states through ApplyZoomState, which pushes nothing, so walking the
// history does not lengthen it.
void CFOViewCore::ApplyPageMode()
{
    if (m_pModel)
        m_pModel->SetShownPageMode(m_bPageModeOption ? 2 : 0);
}

void CFOViewCore::OnInitialUpdate()
{
    SetMapModeValue(MM_ANISOTROPIC);
    ApplyDefaultDistance();
    SetUpdateLock(TRUE);
    if (m_pModel) {
        const CRect r = m_pModel->GetExtentRect();
        SetPageOrigin(r.left, r.top);
        // Window and viewport extents start equal, so an extent of 800 by 600 gives one device
        // unit per logical unit before any zoom.
        SetViewportExt(r.Width(), r.Height());
        SetWindowExt(r.Width(), r.Height());
        SetPageExtent(r.Width(), r.Height());
        SetDocSize(r.left, r.top);
    }
    ClearSelection(TRUE, TRUE, TRUE);
    ApplyPageMode();
    m_nDrawShapeType = 0;
    m_nTrackMode = 0;
    CreateOffscreenBuffer();
    if (m_toolTips.IsCreated())
        m_toolTips.DestroyWindow();
    if (m_pHostWnd && m_pHostWnd->IsWindow()) {
        m_toolTips.Create(m_pHostWnd, TRUE);
        m_toolTips.SetBalloonValue(2, 4);
        m_toolTips.SetBalloonValue(3, 4);
        m_toolTips.SetOwner(m_pHostWnd);
    }
    if (m_pModel) {
        m_pModel->SelectPrinter();
        RecalcModelPage();
        UpdateScrollSizes();
        for (int i = 0; i < m_pModel->GetShapeCount(); ++i)
            AttachControlWindows(m_pModel->GetShapeAt(i));
        UpdateRulers();
        CSize margin = GetPageMargin();
        DPtoLP(&margin);
        if (margin.cx != 0 || margin.cy != 0) {
            // The step is the distance from the present scroll position to half the margin: a
            // margin of 40 with the scroll at 5 asks for 40 * 0.5 - 5 = 15.
            ScrollByClamped(static_cast<int>(margin.cx * 0.5) - m_ptScroll.x, static_cast<int>(margin.cy * 0.5) - m_ptScroll.y);
            InvalidateDocRect(TRUE, FALSE, nullptr);
        }
        m_bScrolled = TRUE;
        FOBroadcastToThreadWindows(FOGetViewUpdateMessage(), reinterpret_cast<WPARAM>(this), 100);
        m_pModel->SelectPrinter();
        OnAfterInitialLayout();
    }
    // Pushed after the scrolling above, so the recorded centre is that of the finished layout.
    PushZoomState();
    SetUpdateLock(FALSE);
}

void CFOViewCore::AttachControlWindows(CFODrawShape* pShape)
{
    // A shape that gets a window of its own ends the descent; the children of a composite are
    // visited when the composite itself got none.
    if (CreateControlWindow(pShape))
        return;
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape))
        for (int i = 0; i < pComposite->GetChildCount(); ++i)
            AttachControlWindows(pComposite->GetChildAt(i));
}

void CFOViewCore::DetachControlWindows(CFODrawShape* pShape)
{
    if (DestroyControlWindow(pShape))
        return;
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape))
        for (int i = 0; i < pComposite->GetChildCount(); ++i)
            DetachControlWindows(pComposite->GetChildAt(i));
}

void CFOViewCore::ChangePaperSize(int nPaper)
{
    if (!m_pModel)
        return;
    ApplyPageMode();
    m_pModel->SetPaperSize(static_cast<short>(nPaper));
    // Read after the new paper size is set, since the extents, the document origin and the centre
    // point below all come from it.
    const CRect r = m_pModel->GetExtentRect();
    SetPageExtent(r.Width(), r.Height());
    SetDocSize(r.left, r.top);
    m_pModel->SelectPrinter();
    RecalcModelPage();
    UpdateScrollSizes();
    UpdateRulers();
    CenterOnPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    m_bScrolled = FALSE;
    FOBroadcastToThreadWindows(FOGetViewUpdateMessage(), reinterpret_cast<WPARAM>(this), 100);
}

void CFOViewCore::UpdateRulers()
{
    // The rulers are bound to the page with both scales at 1.0, then sized at the zoom in force.
    const double sx = m_dScaleX, sy = m_dScaleY;
    m_dScaleX = m_dScaleY = 1.0;
    SetMapModeValue(m_nMapMode);
    for (FORulerBar* pBar : {m_pHorzRuler, m_pVertRuler}) {
        CFODrawShape* pShape = pBar ? pBar->GetRulerShape() : nullptr;
        if (!pShape)
            continue;
        pShape->SetModel(m_pModel);
        // The label font for the canvas at 100%; a canvas whose window has gone keeps the old one.
        try {
            FOCanvasClientDC dc(this, TRUE);
            pShape->RefreshFontSize(dc.Get());
        } catch (const CResourceException&) {
        }
        pShape->UpdateBounds();
    }
    // The real scales must be back before UpdateRulerExtents, which multiplies the client size by
    // them.
    m_dScaleX = sx;
    m_dScaleY = sy;
    UpdateRulerExtents();
}

void CFOViewCore::PushZoomState()
{
    const CPoint center = GetVisibleCenter();
    m_pZoomHistory->Push(FOZoomState{m_dScaleX, m_dScaleY, center.x, center.y});
}

namespace {

BOOL ApplyZoomState(CFOViewCore& core, const FOZoomState& state)
{
    core.m_nZoomMode = 1;
    core.EndInplaceEdit();
    // The marks are erased by drawing them again in XOR, which needs the mapping they were drawn
    // with, so this comes before the scales change.
    core.EraseGuideMarks(TRUE);
    core.m_dScaleX = state.dScaleX;
    core.m_dScaleY = state.dScaleY;
    core.UpdateRulerExtents();
    core.UpdateScrollBarPos();
    core.UpdateScrollSizes();
    core.ScrollToShowPoint(state.nCenterX, state.nCenterY);
    return TRUE;
}

}  // namespace

BOOL CFOViewCore::ZoomBack()
{
    FOZoomState state;
    if (!m_pZoomHistory->CanGoBack() || !m_pZoomHistory->Back(&state))
        return FALSE;
    return ApplyZoomState(*this, state);
}

BOOL CFOViewCore::ZoomForward()
{
    FOZoomState state;
    if (!m_pZoomHistory->CanGoForward() || !m_pZoomHistory->Forward(&state))
        return FALSE;
    return ApplyZoomState(*this, state);
}

BOOL CFOViewCore::SetUpdateLock(BOOL bLock)
{
    // The lock is a flag and not a counter: a nested caller that simply clears it ends the outer
    // lock too, unless it puts back the value returned here.
    const BOOL old = m_bUpdateLock;
    m_bUpdateLock = bLock;
    return old;
}
