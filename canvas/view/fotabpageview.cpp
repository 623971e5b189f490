// The tab page view: the shared scroll bars and the document's print steps.
#include "fotabpageview.h"

#include "print.h"
#include "scrollbar.h"

IMPLEMENT_DYNCREATE(CFOTabPageView, CFODrawView)

CFOTabPageView::CFOTabPageView() = default;

CFOTabPageView::~CFOTabPageView() = default;

CScrollBar* CFOTabPageView::GetScrollBarCtrl(int nBar) const
{
    // Null tells the caller that the bar is the window's own, there because of its style, and not
    // a separate control.
    const DWORD dwStyle = GetStyle();
    if ((nBar == SB_HORZ && (dwStyle & WS_HSCROLL)) || (nBar == SB_VERT && (dwStyle & WS_VSCROLL)))
        return nullptr;
    if (CWnd* pParent = GetParent())
        return dynamic_cast<CScrollBar*>(
            pParent->GetDlgItem(static_cast<int>(nBar == SB_HORZ ? AFX_IDW_HSCROLL_FIRST : AFX_IDW_VSCROLL_FIRST)));
    return CView::GetScrollBarCtrl(nBar);
}

BOOL CFOTabPageView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages)
        return CFODrawView::OnPreparePrinting(pInfo);
    // The page maximum and the tile counts must be set before DoPreparePrinting, which shows the
    // print dialog with that maximum. A null print info ends here with FALSE.
    if (!PrepareDocumentPrinting(pInfo))
        return FALSE;
    return DoPreparePrinting(pInfo);
}

void CFOTabPageView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages) {
        CFODrawView::OnPrint(pDC, pInfo);
        return;
    }
    PrintOutputPage(pDC, pInfo);
}
