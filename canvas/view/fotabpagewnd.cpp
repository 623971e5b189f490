// The tab page window: the sheet-tab window's shared bars and the document's print steps.
#include "fotabpagewnd.h"

#include "scrollbar.h"

IMPLEMENT_DYNCREATE(CFOTabPageWnd, CFOPDrawWnd)

CFOTabPageWnd::CFOTabPageWnd() = default;

CFOTabPageWnd::~CFOTabPageWnd() = default;

CScrollBar* CFOTabPageWnd::GetSharedScrollBar(int nBar) const
{
    const DWORD dwStyle = GetSafeHwnd() ? GetStyle() : 0;
    if ((nBar == SB_HORZ && (dwStyle & WS_HSCROLL)) || (nBar == SB_VERT && (dwStyle & WS_VSCROLL)))
        return nullptr;
    // The sheet-tab window's bars: children 59904 (horizontal) and 59920 (vertical).
    CWnd* pParent = GetSafeHwnd() ? GetParent() : nullptr;
    if (!pParent || (nBar != SB_HORZ && nBar != SB_VERT))
        return nullptr;
    return dynamic_cast<CScrollBar*>(pParent->GetDlgItem(nBar == SB_HORZ ? 59904 : 59920));
}

BOOL CFOTabPageWnd::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages)
        return CFOPDrawWnd::OnPreparePrinting(pInfo);
    return PrepareDocumentPrinting(pInfo);
}

void CFOTabPageWnd::OnHostPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages) {
        CFOPDrawWnd::OnHostPrint(pDC, pInfo);
        return;
    }
    PrintOutputPage(pDC, pInfo);
}
