// The tab page view: page attachment, the shared scroll bars and the document's tile printing.
#include "fotabpageview.h"

#include "fotabpageprint.h"
#include "page/fodatamodel.h"
#include "print.h"
#include "scrollbar.h"

IMPLEMENT_DYNCREATE(CFOTabPageView, CFODrawView)

CFOTabPageView::CFOTabPageView() = default;

CFOTabPageView::~CFOTabPageView() = default;

void CFOTabPageView::SetPageModel(CFODataModel* pPage)
{
    if (pPage)
        AttachModel(pPage);
}

void CFOTabPageView::RefreshSelection() { FOTabPagePrint::RefreshSelection(this); }

int CFOTabPageView::CountOutputPages() { return FOTabPagePrint::CountOutputPages(this); }

CFODataModel* CFOTabPageView::GetPageForOutputPage(int* pnPage, int* pnTile)
{
    return FOTabPagePrint::GetPageForOutputPage(this, pnPage, pnTile);
}

CRect* CFOTabPageView::GetTileRect(CRect* pRect, CFODataModel* pPage, int* pnTile)
{
    return FOTabPagePrint::GetTileRect(this, pRect, pPage, pnTile);
}

void CFOTabPageView::DrawTile(CDC* pDC, CFODataModel* pPage, CRect* pTile)
{
    FOTabPagePrint::DrawTile(this, pDC, pPage, pTile);
}

void CFOTabPageView::DrawHeaderFooter(CDC* pDC, CFODataModel* pPage, int* pnTile, CPrintInfo* pInfo)
{
    FOTabPagePrint::DrawHeaderFooter(pDC, pPage, pnTile, pInfo);
}

void CFOTabPageView::DrawSheet(CDC* pDC, CFODataModel* pPage, int* pnTile, BOOL*, CPrintInfo* pInfo)
{
    CRect rcTile;
    GetTileRect(&rcTile, pPage, pnTile);
    DrawTile(pDC, pPage, &rcTile);
    DrawHeaderFooter(pDC, pPage, pnTile, pInfo);
}

CScrollBar* CFOTabPageView::GetScrollBarCtrl(int nBar) const
{
    const DWORD dwStyle = GetStyle();
    if ((nBar == SB_HORZ && (dwStyle & WS_HSCROLL)) || (nBar == SB_VERT && (dwStyle & WS_VSCROLL)))
        return nullptr;
    if (CWnd* pParent = GetParent())
        return dynamic_cast<CScrollBar*>(
            pParent->GetDlgItem(static_cast<int>(nBar == SB_HORZ ? AFX_IDW_HSCROLL_FIRST : AFX_IDW_VSCROLL_FIRST)));
    return CView::GetScrollBarCtrl(nBar);
}

void CFOTabPageView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages || !pInfo) {
        CFODrawView::OnPrepareDC(pDC, pInfo);
        return;
    }
    int nPage = static_cast<int>(pInfo->m_nCurPage);
    int nTile = 0;
    CFODataModel* pPage = GetPageForOutputPage(&nPage, &nTile);
    CRect rcTile;
    GetTileRect(&rcTile, pPage, &nTile);
    FOTabPagePrint::PrepareTileDC(this, pDC, pInfo, rcTile);
}

BOOL CFOTabPageView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages)
        return CFODrawView::OnPreparePrinting(pInfo);
    if (!pInfo)
        return FALSE;
    pInfo->SetMaxPage(static_cast<UINT>(CountOutputPages()));
    if (m_pModel) {
        m_pModel->SelectPrinter();
        if (m_pModel->ReadPrinterDefaults() != 1)
            m_pModel->SetModifiedFlag(TRUE);
    }
    return DoPreparePrinting(pInfo);
}

void CFOTabPageView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages) {
        CFODrawView::OnPrint(pDC, pInfo);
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
