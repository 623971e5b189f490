// Tiles of every page of a tabbed document, drawn one sheet at a time with header and footer.
#include "fotabpageprint.h"

#include "fodrawview.h"
#include "fopdrawwnd.h"

#include "core/foviewcore.h"
#include "dc.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "print.h"
#include "support/foglobals.h"

#include <algorithm>

namespace {

// Integer quotient, plus 1 when a remainder is left; 0 for a cell that is not positive.
int FOTabCeilDiv(int nLength, int nCell)
{
    if (nCell <= 0)
        return 0;
    return nLength / nCell + (nLength % nCell > 0 ? 1 : 0);
}

// CountOutputPages and GetTileRect both take their cell from here, so the tile counts and the tile
// places agree.
CSize FOTabPrintCell(const CFODataModel* pPage)
{
    RECT rc{};
    pPage->GetPageMargins(&rc);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

}  // namespace

// Null for a null core and for a current model that is not a tab page; the callers then find no
// page to print.
CFOTabModelManager* FOTabPagePrint::GetDocument(CFOViewCore* pCore)
{
    auto* pPage = pCore ? dynamic_cast<CFOTabPageModel*>(pCore->GetCurrentModel()) : nullptr;
    return pPage ? pPage->GetManager() : nullptr;
}

int FOTabPagePrint::CountOutputPages(CFOViewCore* pCore)
{
    CFOTabModelManager* pDoc = GetDocument(pCore);
    int nTotal = 0;
    if (pDoc) {
        // The printer's page settings go to the shown page once; every page is then cut by
        // its own print page rectangle.
        pCore->GetCurrentModel()->UpdatePageFromPrinter();
        for (int i = 0; i < pDoc->GetPageCount(); ++i) {
            CFOTabPageModel* pPage = pDoc->GetPageAt(i);
            if (!pPage)
                continue;
            const CSize cell = FOTabPrintCell(pPage);
            const CRect& rcCanvas = pPage->GetCanvasRect();
            // A part cell at the right or bottom edge takes a whole sheet: a canvas of 1000 x 700
            // with a cell of 400 x 300 needs 3 columns and 3 rows, so 9 tiles.
            const int nTiles = FOTabCeilDiv(rcCanvas.Width(), cell.cx) * FOTabCeilDiv(rcCanvas.Height(), cell.cy);
            pPage->SetOptionC(nTiles);
            nTotal += nTiles;
        }
    }
    // With no tiles the total is still 1, but GetPageForOutputPage finds no page for that sheet
    // and PrintOutputPage draws nothing.
    return std::max(nTotal, 1);
}

CFODataModel* FOTabPagePrint::GetPageForOutputPage(CFOViewCore* pCore, const int* pnPage, int* pnTile)
{
    if (pnTile)
        *pnTile = 0;
    CFOTabModelManager* pDoc = GetDocument(pCore);
    if (!pDoc || !pnPage)
        return nullptr;
    const int n = *pnPage;
    int nSum = 0;
    for (int i = 0; i < pDoc->GetPageCount(); ++i) {
        CFOTabPageModel* pPage = pDoc->GetPageAt(i);
        if (!pPage)
            continue;
        const int nCount = pPage->GetOptionC();
        // With stored counts 2 and 3, output page 4 passes the first page, nSum becomes 2, and the
        // second page answers with tile 4 - 2 = 2. A count of 0 makes an empty range and is passed
        // over.
        if (n >= nSum + 1 && n < nSum + nCount + 1) {
            if (pnTile)
                *pnTile = n - nSum;
            return pPage;
        }
        nSum += nCount;
    }
    return nullptr;
}

CRect* FOTabPagePrint::GetTileRect(CFOViewCore* pCore, CRect* pRect, CFODataModel* pPage, const int* pnTile)
{
    if (!pRect)
        return pRect;
    pRect->SetRectEmpty();
    if (!pCore || !pPage || !pnTile)
        return pRect;
    const CSize cell = FOTabPrintCell(pPage);
    const int k = *pnTile;
    if (k < 1 || cell.cx <= 0 || cell.cy <= 0)
        return pRect;
    // The columns are counted as in CountOutputPages. With 3 columns, tile 5 gives row 4 / 3 = 1
    // and column 4 % 3 = 1, both counted from 0.
    const int nColumns = FOTabCeilDiv(pPage->GetCanvasRect().Width(), cell.cx);
    const int row = nColumns > 0 ? (k - 1) / nColumns : 0;
    const int col = nColumns > 0 ? (k - 1) % nColumns : 0;
    CPoint o = pCore->GetCanvasOrigin();
    const int d = pCore->GetYDirection();
    // With direction -1 the rows run towards smaller y, starting a page height further on: with
    // origin 0, page height 900 and cell height 300, row 0 goes from 900 to 600.
    if (d == -1)
        o.y += pCore->GetPageSize().cy;
    pRect->SetRect(o.x + col * cell.cx, o.y + d * row * cell.cy, o.x + (col + 1) * cell.cx,
                   o.y + d * (row + 1) * cell.cy);
    return pRect;
}

void FOTabPagePrint::DrawTile(CFOViewCore* pCore, CDC* pDC, CFODataModel* pPage, const CRect* pTile)
{
    if (!pDC || !pPage || !pTile)
        return;
    const CRect t(*pTile);
    const CRect rcPage = pPage->GetCanvasRect();
    const int w = rcPage.Width(), h = rcPage.Height(), tw = t.Width(), th = t.Height();
    const int s = FOPrintCopySpacing;
    int nColumns = 0, nRows = 0;
    // Copies are counted by page size alone; a count above 1 is taken again with the spacing added
    // to each copy. For a page 300 wide and, say, a spacing of 20, a tile of 1000 holds 3, while
    // one of 610 drops from 2 to 1.
    if (w > 0 && h > 0 && tw >= w && th >= h) {
        nColumns = tw / w;
        nRows = th / h;
        if (nColumns > 1)
            nColumns = tw / (w + s);
        if (nRows > 1)
            nRows = th / (h + s);
    }
    const bool bRepeat = nColumns > 1 || nRows > 1;

    CRgn clip;
    CFOViewCore::ClipPagePart(pDC, t, clip);
    const BOOL bTabOrder = pCore && pCore->m_nTabOrderEditing;
    const auto drawCopy = [&]() { CFOViewCore::DrawPageCopy(pDC, pPage, t, bTabOrder); };
    pPage->SetCollectRect(t);
    pPage->SetDrawListFlag(0);
    if (!bRepeat) {
        pPage->CollectVisibleShapes(t);
        drawCopy();
    } else {
        // The copies are drawn by moving the whole page (outside the undo history); it goes
        // back where it stood at the end.
        const CPoint ptHome = rcPage.TopLeft();
        // Half of what the grid leaves free: 3 copies of 300 with a spacing of 20 in 1000 leave
        // 40, so the page moves by 20. A single column can come out negative, as its spacing
        // counts too, and is held at 0.
        const int dx = std::max(FORound((tw - nColumns * (w + s)) * 0.5), 0);
        const int dy = std::max(FORound((th - nRows * (h + s)) * 0.5), 0);
        if (dx != 0 || dy != 0)
            pPage->OffsetAll(CSize(dx, dy));
        // Collected once, with the page already moved to the place of the first copy; the loop
        // does not collect again.
        pPage->CollectVisibleShapes(t);
        for (int col = 0; col < nColumns; ++col) {
            for (int row = 0; row < nRows; ++row) {
                if (row > 0)
                    pPage->OffsetAll(CSize(0, h + s));
                drawCopy();
            }
            // Up to the first row again and one column to the right: with 3 rows the page went
            // down twice, so it goes up by 2 * (h + s).
            pPage->OffsetAll(CSize(w + s, -(h + s) * (nRows - 1)));
        }
        // The way back is measured from where the page now stands, which covers the centring and
        // the step after the last column.
        const CRect rcNow = pPage->GetCanvasRect();
        pPage->OffsetAll(CSize(ptHome.x - rcNow.left, ptHome.y - rcNow.top));
    }
    pPage->ClearDrawList();
    // The tile's clip comes off here, so that the header and footer DrawSheet draws next are not
    // cut to it.
    pDC->SelectClipRgn(nullptr);
    clip.DeleteObject();
}

void FOTabPagePrint::DrawHeaderFooter(CDC* pDC, CFODataModel* pPage, const int* pnTile, CPrintInfo* pInfo)
{
    if (!pDC || !pPage)
        return;
    pPage->SetOptionD(pnTile ? *pnTile : 0);
    const int nSaved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (CFont* pFont = pPage->GetLabelFont(pDC))
        pDC->SelectObject(pFont);
    pDC->SetTextColor(pPage->GetLabelFontColor());
    CFOViewCore::DrawHeaderFooterBands(pDC, pPage, pInfo ? &pInfo->m_rectDraw : nullptr);
    // The DC lets go of the label font here, before DeleteLabelFont; a font must not be deleted
    // while it is selected.
    pDC->RestoreDC(nSaved);
    pPage->DeleteLabelFont();
}

void FOTabPagePrint::PrepareTileDC(CFOViewCore* pCore, CDC* pDC, CPrintInfo* pInfo, const CRect& rcTile)
{
    if (!pCore || !pDC || !pInfo)
        return;
    const CPoint ptSaved = pCore->m_ptScroll;
    RECT rcPrint{};
    pCore->GetPrintPageRect(&rcPrint);
    // The scroll position is the tile's corner less that of the print page rectangle: a tile at x
    // 400 with a print left of 50 gives 350. With direction -1 the print top is added instead.
    const int d = pCore->GetYDirection();
    // Set straight into the scroll position so that no bar moves.
    pCore->m_ptScroll = CPoint(rcTile.left - rcPrint.left, rcTile.top - d * rcPrint.top);
    pCore->PrepareDC(pDC, FALSE);
    pCore->m_ptScroll = ptSaved;
    // CPrintInfo holds a maximum of 0xFFFF when no page count was set; printing then ends after
    // page 1.
    pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void FOTabPagePrint::RefreshSelection(CFOViewCore* pCore)
{
    if (!pCore)
        return;
    CFOCompList shapes;
    shapes.AddList(&pCore->m_listSelected);
    pCore->ClearSelection(FALSE, FALSE, FALSE);
    pCore->SelectShapeList(&shapes, TRUE);
}

// ---------------------------------------------------------------------------------------
// The tab page hosts

template <class THost>
void FOTabPageHost<THost>::SetPageModel(CFODataModel* pPage)
{
    if (pPage)
        this->AttachModel(pPage);
}

template <class THost>
void FOTabPageHost<THost>::RefreshSelection()
{
    FOTabPagePrint::RefreshSelection(this);
}

template <class THost>
int FOTabPageHost<THost>::CountOutputPages()
{
    return FOTabPagePrint::CountOutputPages(this);
}

template <class THost>
CFODataModel* FOTabPageHost<THost>::GetPageForOutputPage(int* pnPage, int* pnTile)
{
    return FOTabPagePrint::GetPageForOutputPage(this, pnPage, pnTile);
}

template <class THost>
CRect* FOTabPageHost<THost>::GetTileRect(CRect* pRect, CFODataModel* pPage, int* pnTile)
{
    return FOTabPagePrint::GetTileRect(this, pRect, pPage, pnTile);
}

template <class THost>
void FOTabPageHost<THost>::DrawTile(CDC* pDC, CFODataModel* pPage, CRect* pTile)
{
    FOTabPagePrint::DrawTile(this, pDC, pPage, pTile);
}

template <class THost>
void FOTabPageHost<THost>::DrawHeaderFooter(CDC* pDC, CFODataModel* pPage, int* pnTile, CPrintInfo* pInfo)
{
    FOTabPagePrint::DrawHeaderFooter(pDC, pPage, pnTile, pInfo);
}

template <class THost>
void FOTabPageHost<THost>::DrawSheet(CDC* pDC, CFODataModel* pPage, int* pnTile, BOOL*, CPrintInfo* pInfo)
{
    CRect rcTile;
    GetTileRect(&rcTile, pPage, pnTile);
    DrawTile(pDC, pPage, &rcTile);
    DrawHeaderFooter(pDC, pPage, pnTile, pInfo);
}

template <class THost>
void FOTabPageHost<THost>::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_bPrintTabPages || !pInfo) {
        THost::OnPrepareDC(pDC, pInfo);
        return;
    }
    int nPage = static_cast<int>(pInfo->m_nCurPage);
    int nTile = 0;
    CFODataModel* pPage = GetPageForOutputPage(&nPage, &nTile);
    CRect rcTile;
    GetTileRect(&rcTile, pPage, &nTile);
    FOTabPagePrint::PrepareTileDC(this, pDC, pInfo, rcTile);
}

template <class THost>
BOOL FOTabPageHost<THost>::PrepareDocumentPrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return FALSE;
    // The count comes first: it stores the tile counts by which OnPrepareDC and PrintOutputPage
    // later find the page of each sheet. It is capped at 65535.
    pInfo->SetMaxPage(static_cast<UINT>(std::min(CountOutputPages(), 0xFFFF)));
    this->ApplyMarginUnit();
    CPrintDialog* pDialog = pInfo->m_pPD;
    if (CFODataModel* pModel = this->m_pModel) {
        pModel->SelectPrinter();
        if (pModel->ReadPrinterDefaults() != 1)
            pModel->SetModifiedFlag(TRUE);
        // The page's printer and paper (tenths of a millimetre) go into the dialog.
        if (pDialog) {
            const CString strPrinter = pModel->GetPrinterName();
            if (!strPrinter.IsEmpty())
                pDialog->SetDeviceName(strPrinter);
            const CSize twips = pModel->GetPaperTwips();
            if (twips.cx > 0 && twips.cy > 0) {
                // An inch is 1440 twips or 254 tenths of a millimetre; adding 720, half the
                // divisor, rounds. 11906 twips give 3024844 / 1440 = 2100. The wide type keeps the
                // product from overflowing.
                pDialog->m_nPaperWidth = static_cast<int>((static_cast<long long>(twips.cx) * 254 + 720) / 1440);
                pDialog->m_nPaperHeight = static_cast<int>((static_cast<long long>(twips.cy) * 254 + 720) / 1440);
            }
        }
    }
    // Not in preview: it draws into images of the paper and needs no printer.
    if (pDialog && !pDialog->GetPrinterDC() && !pInfo->m_bPreview)
        pDialog->CreatePrinterDC();
    return TRUE;
}

template <class THost>
void FOTabPageHost<THost>::PrintOutputPage(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pInfo)
        return;
    this->m_rcPrint = pInfo->m_rectDraw;
    int nPage = static_cast<int>(pInfo->m_nCurPage);
    int nTile = 0;
    CFODataModel* pPage = GetPageForOutputPage(&nPage, &nTile);
    if (!pPage)
        return;
    DrawSheet(pDC, pPage, &nTile, &pInfo->m_bPreview, pInfo);
}

// The template bodies stand in this source, so each host class needs its own line here; without it
// a new host does not link.
template class FOTabPageHost<CFODrawView>;
template class FOTabPageHost<CFOPDrawWnd>;
