// The stand-in view that runs the print loop and the preview over a canvas window.
#include "fopprintpreview.h"

#include "fopdrawwnd.h"
#include "fotabpagewnd.h"
#include "frame.h"
#include "print.h"
#include "winapp.h"

IMPLEMENT_DYNCREATE(CFOPPrintPreview, CView)

CFOPPrintPreview::CFOPPrintPreview() = default;

CFOPPrintPreview::~CFOPPrintPreview() = default;

BOOL CFOPPrintPreview::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!m_pDrawWnd || !m_pDrawWnd->OnPreparePrinting(pInfo))
        return FALSE;
    // A tab page window runs the print dialog itself: it is not asked twice.
    if (auto* pTabPage = dynamic_cast<CFOTabPageWnd*>(m_pDrawWnd); pTabPage && pTabPage->m_bPrintTabPages)
        return TRUE;
    return DoPreparePrinting(pInfo);
}

void CFOPPrintPreview::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pDrawWnd)
        m_pDrawWnd->OnBeginPrinting(pDC, pInfo);
}

void CFOPPrintPreview::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pDrawWnd && pInfo)
        m_pDrawWnd->OnPrepareDC(pDC, pInfo);
    CView::OnPrepareDC(pDC, pInfo);
}

void CFOPPrintPreview::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_pDrawWnd)
        return;
    m_pDrawWnd->OnPrepareDC(pDC, pInfo);
    m_pDrawWnd->OnHostPrint(pDC, pInfo);
}

void CFOPPrintPreview::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pDrawWnd)
        m_pDrawWnd->OnEndPrinting(pDC, pInfo);
}

void CFOPPrintPreview::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    CFrameWnd* pFrame = GetParentFrame();
    CView::OnEndPrintPreview(pDC, pInfo, point, pView);
    if (m_pOldMainWnd)
        m_pOldMainWnd->ShowWindow(SW_SHOW);
    if (CWinApp* pApp = AfxGetApp())
        pApp->m_pMainWnd = m_pOldMainWnd;
    if (m_pDrawWnd)
        m_pDrawWnd->m_bPrintPreview = FALSE;
    // The frame takes this view with it.
    if (pFrame)
        pFrame->DestroyWindow();
}
