// The tab page window: page attachment, the sheet-tab window's shared bars and the document's
// tile printing.
#include "fotabpagewnd.h"

#include "fomultipagetabwnd.h"
#include "fotabpageprint.h"
#include "page/fodatamodel.h"
#include "print.h"
#include "scrollbar.h"

IMPLEMENT_DYNCREATE(CFOTabPageWnd, CFOPDrawWnd)

CFOTabPageWnd::CFOTabPageWnd() = default;

CFOTabPageWnd::~CFOTabPageWnd() = default;

void CFOTabPageWnd::SetPageModel(CFODataModel* pPage)
{
    if (pPage)
        AttachModel(pPage);
}

void CFOTabPageWnd::RefreshSelection() { FOTabPagePrint::RefreshSelection(this); }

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

int CFOTabPageWnd::CountOutputPages() { return FOTabPagePrint::CountOutputPages(this); }

CFODataModel* CFOTabPageWnd::GetPageForOutputPage(int* pnPage, int* pnTile)
{
    return FOTabPagePrint::GetPageForOutputPage(this, pnPage, pnTile);
}

CRect* CFOTabPageWnd::GetTileRect(CRect* pRect, CFODataModel* pPage, int* pnTile)
{
    return FOTabPagePrint::GetTileRect(this, pRect, pPage, pnTile);
}

void CFOTabPageWnd::DrawTile(CDC* pDC, CFODataModel* pPage, CRect* pTile)
{
    FOTabPagePrint::DrawTile(this, pDC, pPage, pTile);
}

void CFOTabPageWnd::DrawHeaderFooter(CDC* pDC, CFODataModel* pPage, int* pnTile, CPrintInfo* pInfo)
{
    FOTabPagePrint::DrawHeaderFooter(pDC, pPage, pnTile, pInfo);
}

void CFOTabPageWnd::DrawSheet(CDC* pDC, CFODataModel* pPage, int* pnTile, BOOL*, CPrintInfo* pInfo)
{
    CRect rcTile;
    GetTileRect(&rcTile, pPage, pnTile);
    DrawTile(pDC, pPage, &rcTile);
    DrawHeaderFooter(pDC, pPage, pnTile, pInfo);
}

BOOL CFOTabPageWnd::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages)
        return CFOPDrawWnd::OnPreparePrinting(pInfo);
    if (!pInfo)
        return FALSE;
    pInfo->SetMaxPage(static_cast<UINT>(CountOutputPages()));
    if (m_pModel) {
        m_pModel->SelectPrinter();
        if (m_pModel->ReadPrinterDefaults() != 1)
            m_pModel->SetModifiedFlag(TRUE);
    }
    return TRUE;
}

void CFOTabPageWnd::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages || !pInfo) {
        CFOPDrawWnd::OnPrepareDC(pDC, pInfo);
        return;
    }
    int nPage = static_cast<int>(pInfo->m_nCurPage);
    int nTile = 0;
    CFODataModel* pPage = GetPageForOutputPage(&nPage, &nTile);
    CRect rcTile;
    GetTileRect(&rcTile, pPage, &nTile);
    FOTabPagePrint::PrepareTileDC(this, pDC, pInfo, rcTile);
}

void CFOTabPageWnd::OnHostPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages) {
        CFOPDrawWnd::OnHostPrint(pDC, pInfo);
        return;
    }
    if (!pInfo)
        return;
    m_rcPrint = pInfo->m_rectDraw;
    int nPage = static_cast<int>(pInfo->m_nCurPage);
    int nTile = 0;
    CFODataModel* pPage = GetPageForOutputPage(&nPage, &nTile);
    if (!pPage)
        return;
    DrawSheet(pDC, pPage, &nTile, &pInfo->m_bPreview, pInfo);
}
