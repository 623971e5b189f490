/*
 * Joins two bases that both have a say in a canvas view: most overrides choose whether the
 * document view, the window host or the canvas core answers a call. Drawing, activation and page
 * output go to the core, while print preparation and preview combine the core's or the shared
 * preview functions with the view's own step. The scroll bars are placed by hand in the bands
 * around the page, from the page rectangle and the margins.
 */
#include "foextview.h"

#include "focanvascmdmap.h"
#include "print.h"
#include "scrollbar.h"

IMPLEMENT_DYNCREATE(CFOExtView, CView)

// The map stands on the window's: the view's print rows are not the canvas's.
BEGIN_MESSAGE_MAP(CFOExtView, CWnd)
    FO_CANVAS_COMMAND_ROWS(FOCanvasHostKind::kWindow)
END_MESSAGE_MAP()

void CFOExtView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    FOPDrawWndHost<CView>::OnInitialUpdate();
}

void CFOExtView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) { OnModelUpdate(pSender, lHint, pHint); }

void CFOExtView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CFOViewCore::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CFOExtView::OnDraw(CDC* pDC) { CFOViewCore::OnDraw(pDC); }

BOOL CFOExtView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    return ScrollStdBars(sizeScroll.cx, sizeScroll.cy, bDoScroll);
}

void CFOExtView::OnDragLeave() { CFOViewCore::OnDragLeave(); }

BOOL CFOExtView::OnPreparePrinting(CPrintInfo* pInfo)
{
    CFOViewCore::OnPreparePrinting(pInfo);
    return DoPreparePrinting(pInfo);
}

void CFOExtView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) { CFOViewCore::OnBeginPrinting(pDC, pInfo); }

void CFOExtView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (pInfo)
        m_rcPrint = pInfo->m_rectDraw;
    PrintPage(pDC, pInfo);
}

void CFOExtView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) { CFOViewCore::OnEndPrinting(pDC, pInfo); }

void CFOExtView::LayoutScrollBars(int dx, int dy)
{
    // Both bars are used unchecked below, so the layout needs them present. A tab page is left
    // out.
    if (!m_bOwnScrollBars || !HasBothBars() || IsTabPage())
        return;
    const BOOL bBothVisible = IsScrollBarVisible(TRUE) && IsScrollBarVisible(FALSE);
    // R is the page extent with its bands, R2 the page extent.
    CRect r = GetPageRect();
    r.left -= m_rcMargins.left;
    r.top -= m_rcMargins.top;
    r.right += m_rcMargins.right;
    r.bottom += m_rcMargins.bottom;
    r.OffsetRect(-dx, -dy);
    const CRect r2(r.left + m_rcMargins.left, r.top + m_rcMargins.top, r.right - m_rcMargins.right,
                   r.bottom - m_rcMargins.bottom);
    const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    // Page (20, 20, 820, 620) with margins 20, 20, 16, 16 and no offset gives r (0, 0, 836, 636).
    // The horizontal bar then lies at (0, 620), 820 wide and 16 high; the vertical one at (820,
    // 0), 16 wide and 620 high.
    m_pHorzScrollBar->SetWindowPos(nullptr, r.left, r2.bottom, r2.right - r.left, r.bottom - r2.bottom, nFlags);
    m_pVertScrollBar->SetWindowPos(nullptr, r2.right, r.top, r.right - r2.right, r2.bottom - r.top, nFlags);
    if (m_pSizeBox) {
        // The box fills the corner where the bars meet; with one bar hidden it shrinks to nothing.
        if (bBothVisible)
            m_pSizeBox->SetWindowPos(nullptr, r2.right, r2.bottom, m_cxVScroll, m_cyHScroll, nFlags);
        else
            m_pSizeBox->SetWindowPos(nullptr, 0, 0, 0, 0, nFlags);
    }
}

BOOL CFOExtView::RoutesSizeToMap()
{
    if (!dynamic_cast<COleDocument*>(GetDocument()))
        return FALSE;
    // No item is ever active in place on Linux: nothing to set again.
    m_bRulerUnitChanged = FALSE;
    return TRUE;
}

BOOL CFOExtView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                                CPrintPreviewState* pState)
{
    return FOStartCanvasPreview(this, this, m_pPreviewBar, nIDResource, pPrintView, pPreviewViewClass, pState);
}

void CFOExtView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    // Ends the bar first, while the base class has yet to close the preview.
    FOEndCanvasPreview(m_pPreviewBar);
    CView::OnEndPrintPreview(pDC, pInfo, point, pView);
}
