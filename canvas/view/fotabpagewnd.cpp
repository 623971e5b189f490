// The tab page window: the sheet-tab window's shared bars and the document's print steps.
#include "fotabpagewnd.h"

#include "fomultipagetabwnd.h"
#include "scrollbar.h"

IMPLEMENT_DYNCREATE(CFOTabPageWnd, CFOPDrawWnd)

CFOTabPageWnd::CFOTabPageWnd() = default;

CFOTabPageWnd::~CFOTabPageWnd() = default;

CScrollBar* CFOTabPageWnd::GetSharedScrollBar(int nBar) const
{
    const DWORD dwStyle = GetSafeHwnd() ? GetStyle() : 0;
    if ((nBar == SB_HORZ && (dwStyle & WS_HSCROLL)) || (nBar == SB_VERT && (dwStyle & WS_VSCROLL)))
        return nullptr;
    auto* pTabs = dynamic_cast<CFOMultiPageTabWnd*>(GetSafeHwnd() ? GetParent() : nullptr);
    if (!pTabs)
        return nullptr;
    return pTabs->GetSharedBar(nBar);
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
