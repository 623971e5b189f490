// The tab page window: the sheet-tab window's shared bars and the document's print steps.
#include "fotabpagewnd.h"

#include "print.h"
#include "scrollbar.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CFOTabPageWnd, CFOPDrawWnd)

namespace {

// The sheet-tab window lives above this library: it is known by its class name.
BOOL FOIsSheetTabWindow(const CWnd* pWnd)
{
    for (const CRuntimeClass* pClass = pWnd->GetRuntimeClass(); pClass; pClass = pClass->m_pBaseClass)
        if (std::strcmp(pClass->m_lpszClassName, "CFOMultiPageTabWnd") == 0)
            return TRUE;
    return FALSE;
}

}  // namespace

CFOTabPageWnd::CFOTabPageWnd() = default;

CFOTabPageWnd::~CFOTabPageWnd() = default;

CScrollBar* CFOTabPageWnd::GetSharedScrollBar(int nBar) const
{
    const DWORD dwStyle = GetSafeHwnd() ? GetStyle() : 0;
    if ((nBar == SB_HORZ && (dwStyle & WS_HSCROLL)) || (nBar == SB_VERT && (dwStyle & WS_VSCROLL)))
        return nullptr;
    // The sheet-tab window's bars: children 59904 (horizontal) and 59920 (vertical). Under
    // any other parent a bar of that id is not the page's.
    CWnd* pParent = GetSafeHwnd() ? GetParent() : nullptr;
    if (!pParent || (nBar != SB_HORZ && nBar != SB_VERT) || !FOIsSheetTabWindow(pParent))
        return nullptr;
    return dynamic_cast<CScrollBar*>(pParent->GetDlgItem(nBar == SB_HORZ ? 59904 : 59920));
}

BOOL CFOTabPageWnd::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages)
        return CFOPDrawWnd::OnPreparePrinting(pInfo);
    if (!PrepareDocumentPrinting(pInfo))
        return FALSE;
    return AfxDoPreparePrinting(pInfo);
}

void CFOTabPageWnd::OnHostPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages) {
        CFOPDrawWnd::OnHostPrint(pDC, pInfo);
        return;
    }
    PrintOutputPage(pDC, pInfo);
}
