// Printing: print pages and tiles, the page drawn into a rectangle (one copy or a centred grid
// of copies), the print job's steps and the page's header and footer texts.
#include "foviewcore.h"

#include "dc.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "print.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "table/fotableshape.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Integer quotient, plus 1 when the remainder is positive; 0 for a side that is not positive.
int FOPrintCeilDiv(int nLength, int nCell)
{
    if (nCell <= 0)
        return 0;
    // The partial last cell counts as a whole one: 1000 over cells of 300 gives 3 + 1 = 4, while
    // 900 over 300 gives exactly 3.
    return nLength / nCell + (nLength % nCell > 0 ? 1 : 0);
}

CRect FOPrintNormalized(const RECT& r)
{
    CRect rc(r);
    rc.NormalizeRect();
    return rc;
}

// A frame of four lines: top, right, bottom, left, closing at the start corner.
void FOPrintFrameRect(CDC* pDC, const CRect& rc)
{
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->LineTo(rc.left, rc.bottom);
    pDC->LineTo(rc.left, rc.top);
}

// Whether the cell lies apart from the shapes' rectangle (always without visible shapes).
BOOL FOPrintMissesShapes(const RECT& rcCell, const FOPRect& rcShapes)
{
    // The cell is normalised first because a tile has its top and bottom swapped when the y axis
    // points up, and the overlap test should get an ordered rectangle.
    return rcShapes.IsEmpty() || !FOPRect(FOPrintNormalized(rcCell)).IsOver(rcShapes);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Print pages and tiles

BOOL CFOViewCore::GetPrintPageRect(CRect& rect)
{
    // Goes through the pointer overload, so without a model the caller gets an empty rectangle and
    // still TRUE.
    RECT rc{};
    GetPrintPageRect(&rc);
    rect = rc;
    return TRUE;
}

void CFOViewCore::GetPrintPageRect(RECT* pRect)
{
    if (!pRect)
        return;
    *pRect = CRect();
    if (!m_pModel)
        return;
    RECT rc{};
    m_pModel->GetPrintRect(&rc);
    // The print rectangle is converted from thousandths of an inch in scale mode 4 and from
    // hundredths of a millimetre in the other modes, the units of these two GDI mapping modes.
    const int nMode = m_pModel->GetPrintScaleMode() == 4 ? MM_HIENGLISH : MM_HIMETRIC;
    int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    ConvertSizeFromMapMode(nMode, &l, &t);
    ConvertSizeFromMapMode(nMode, &r, &b);
    double sx = 1.0, sy = 1.0;
    if (const CFOFormProperties* pForm = m_pModel->GetFormProperties()) {
        sx = pForm->m_fPrintXScale;
        sy = pForm->m_fPrintYScale;
    }
    *pRect = CRect(static_cast<int>(sx * l), static_cast<int>(sy * t), r, b);
}

void CFOViewCore::GetTileRect(RECT* pRect, const int* pnTile, const SIZE* pTile)
{
    if (!pRect)
        return;
    *pRect = CRect();
    // Tile numbers start at 1. A missing number or size becomes 0 here and ends in the empty
    // rectangle set above, as does a tile side that is not positive.
    const int n = pnTile ? *pnTile : 0;
    const int cw = pTile ? pTile->cx : 0, ch = pTile ? pTile->cy : 0;
    if (!m_pModel || n < 1 || cw <= 0 || ch <= 0)
        return;
    const CSize page = GetPageSize();
    // Tiles run along a row first, then down. With a page 1000 wide and tiles of 300 there are 4
    // across, so tile 6 has column 5 % 4 = 1 and row 5 / 4 = 1 and spans 300 to 600 from the
    // origin. Tiles in the last column may reach past the page edge, here to 1200.
    const int nAcross = FOPrintCeilDiv(page.cx, cw);
    const int col = nAcross > 0 ? (n - 1) % nAcross : 0;
    const int row = nAcross > 0 ? (n - 1) / nAcross : 0;
    CPoint o = GetCanvasOrigin();
    // With the y axis up the first row starts at the origin plus the page height, and each further
    // row goes down from there by subtracting the tile height. The returned top is then greater
    // than the bottom, so callers normalise the rectangle before drawing or comparing.
    const int d = GetYDirection();
    if (d == -1)
        o.y += page.cy;
    *pRect = CRect(o.x + col * cw, o.y + d * row * ch, o.x + (col + 1) * cw, o.y + d * (row + 1) * ch);
}

void CFOViewCore::GetPrintPageRectAt(RECT* pRect, const int* pnPage)
{
    RECT rcCell{};
    if (m_pModel)
        m_pModel->GetPageMargins(&rcCell);
    // The width and height of the rectangle from GetPageMargins serve as the tile size, so print
    // pages are numbered and placed by the same rule as tiles. Without a model the size is 0 and
    // the result empty.
    const CSize cell(rcCell.right - rcCell.left, rcCell.bottom - rcCell.top);
    GetTileRect(pRect, pnPage, &cell);
}

BOOL CFOViewCore::IsTileBlank(const int* pnTile, const SIZE* pTile)
{
    // A drawing without shapes is blank before any tile is worked out, so a bad tile number makes
    // no difference then.
    if (!m_pModel || m_pModel->GetShapeCount() == 0)
        return TRUE;
    RECT rc{};
    GetTileRect(&rc, pnTile, pTile);
    return FOPrintMissesShapes(rc, m_pModel->GetPageInfo());
}

BOOL CFOViewCore::IsPrintPageBlank(const int* pnPage)
{
    if (!m_pModel || m_pModel->GetShapeCount() == 0)
        return TRUE;
    RECT rc{};
    GetPrintPageRectAt(&rc, pnPage);
    return FOPrintMissesShapes(rc, m_pModel->GetPageInfo());
}

int CFOViewCore::GetTileCount()
{
    // Columns times rows, each rounded up: a page of 1000 by 700 with tiles of 300 by 400 needs 4
    // * 2 = 8. A tile side of 0 or less makes the whole count 0.
    const CSize page = GetPageSize();
    return FOPrintCeilDiv(page.cx, m_sizeTile.cx) * FOPrintCeilDiv(page.cy, m_sizeTile.cy);
}

int CFOViewCore::GetPrintPageCount()
{
    if (!m_pModel)
        return 0;
    RECT rcCell{};
    m_pModel->GetPageMargins(&rcCell);
    // Uses the same page size and cell as GetPrintPageRectAt, so the numbers 1 to this count cover
    // the page exactly once. Keep the two in agreement, because OnPreparePrinting loops over this
    // count and asks for each rectangle.
    const CSize page = GetPageSize();
    const int nAcross = FOPrintCeilDiv(page.cx, rcCell.right - rcCell.left);
    if (rcCell.bottom - rcCell.top <= 0)
        return 0;
    return nAcross * FOPrintCeilDiv(page.cy, rcCell.bottom - rcCell.top);
}

// ---------------------------------------------------------------------------------------
// Page parts

void CFOViewCore::FillPageBackground(CDC* pDC, const RECT* pRect)
{
    if (!pDC || !pRect)
        return;
    // On a printer DC the form's background colour is left out and the shared default brush is
    // used, so a coloured page does not cover the paper with ink.
    if (pDC->IsPrinting()) {
        if (CBrush* pWhite = FOGetGlobalResources().GetDefaultBrush())
            pDC->FillRect(pRect, pWhite);
        return;
    }
    const CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr;
    CBrush back;
    back.CreateSolidBrush(pForm ? pForm->m_crPageBackColor : RGB(255, 255, 255));
    pDC->FillRect(pRect, &back);
    // The brush is deleted here because it is made anew on each call; the shared default brush
    // above belongs to the global resources and must not be deleted.
    back.DeleteObject();
}

void CFOViewCore::DrawPageBackdrop(CDC* pDC, const RECT* pRect)
{
    if (!pDC || !pRect || !m_pModel)
        return;
    FillPageBackground(pDC, pRect);
    // The model is told about the selection before the master band is drawn: 1 for an empty
    // selection, 0 otherwise.
    m_pModel->SetSelectionEmpty(m_listSelected.IsEmpty() ? 1 : 0);
    m_pModel->DrawMasterBand(pDC, CRect(*pRect));
}

void CFOViewCore::ClipPagePart(CDC* pDC, const CRect& rc, CRgn& clip)
{
    // Clip regions are in device units while the caller's rectangle is logical, so a copy is
    // converted. A mapping with the y axis up swaps top and bottom, hence the second normalising.
    // The fill below still takes the logical rectangle.
    CRect rcDevice(rc);
    pDC->LPtoDP(&rcDevice);
    rcDevice.NormalizeRect();
    clip.CreateRectRgnIndirect(&rcDevice);
    // GDI selects a copy of the region, but the caller owns the object passed in and has to reset
    // the DC's clipping and delete it, as DrawPagePart does at its end.
    pDC->SelectClipRgn(&clip);
    if (CBrush* pWhite = FOGetGlobalResources().GetDefaultBrush())
        pDC->FillRect(&rc, pWhite);
}

void CFOViewCore::DrawPageCopy(CDC* pDC, CFODataModel* pPage, const CRect& rc, BOOL bTabOrder)
{
    // The master band goes first so that the shapes lie over it, and the tab order marks come last
    // to stay readable on top of both.
    pPage->DrawMasterBand(pDC, rc);
    pPage->DrawShapesInRectPrint(pDC, rc);
    if (bTabOrder)
        pPage->DrawTabOrderMarks(pDC, rc);
}

void CFOViewCore::DrawPagePart(CDC* pDC, const RECT* pRect)
{
    if (!pDC || !pRect || !m_pModel)
        return;
    const CRect r(*pRect);
    const CRect rcPage = GetModelPageRect();
    const int pw = rcPage.Width(), ph = rcPage.Height();
    const int g = FOPrintCopyGap;
    int nAcross = 0, nDown = 0;
    bool bGrid = false;
    // A grid is considered when at least one whole page fits in both directions; a smaller
    // rectangle gets a single pass with the page left where it is.
    if (pw > 0 && ph > 0 && r.Width() >= pw && r.Height() >= ph) {
        nAcross = r.Width() / pw;
        nDown = r.Height() / ph;
        // The gap is counted once there is more than one copy. A width of 250 and a page of 100
        // first give 2, then 250 / (100 + g), which stays 2 up to a gap of 25 and falls to 1 above
        // it. A direction with a single copy skips this step, so a tight fit is not lost to the
        // gap.
        if (nAcross > 1)
            nAcross = r.Width() / (pw + g);
        if (nDown > 1)
            nDown = r.Height() / (ph + g);
        bGrid = nAcross > 1 || nDown > 1;
    }

    CRgn clip;
    ClipPagePart(pDC, r, clip);
    const auto drawCopy = [&]() { DrawPageCopy(pDC, m_pModel, r, m_nTabOrderEditing); };
    // The rectangle and flag are set before shapes are collected; the list that is gathered serves
    // all copies and is cleared once after the last one.
    m_pModel->SetCollectRect(r);
    m_pModel->SetDrawListFlag(0);
    if (!bGrid) {
        m_pModel->SetSelectionEmpty(m_listSelected.IsEmpty() ? 1 : 0);
        m_pModel->CollectVisibleShapes(r);
        drawCopy();
    } else {
        // The copies are drawn by moving the whole page (outside the undo history) from copy
        // to copy; it is put back where it stood at the end.
        const CPoint ptHome = rcPage.TopLeft();
        // Half of the space left over centres the grid. A single copy that fits without its gap
        // can make the remainder negative, and the limit of 0 then keeps the page from being
        // pushed out to the left or top.
        const int dx = std::max(FORound((r.right - (pw + g) * nAcross - r.left) * 0.5), 0);
        const int dy = std::max(FORound((r.bottom - (ph + g) * nDown - r.top) * 0.5), 0);
        if (dx != 0 || dy != 0)
            m_pModel->OffsetAll(CSize(dx, dy));
        m_pModel->CollectVisibleShapes(r);
        for (int col = 0; col < nAcross; ++col) {
            for (int row = 0; row < nDown; ++row) {
                // The first row stays in place and each later one moves the page down by a page
                // height and gap, so with 3 rows the page ends 2 steps down.
                m_pModel->OffsetAll(CSize(0, row == 0 ? 0 : ph + g));
                drawCopy();
            }
            // Takes back the nDown - 1 vertical steps and moves one column right, so the next
            // column starts at the top row again.
            m_pModel->OffsetAll(CSize(pw + g, -(ph + g) * (nDown - 1)));
        }
        // The way home is measured from where the page stands now and not summed from the steps,
        // so the centring shift and the column moves are undone together.
        const CRect rcNow = GetModelPageRect();
        m_pModel->OffsetAll(CSize(ptHome.x - rcNow.left, ptHome.y - rcNow.top));
    }
    m_pModel->ClearDrawList();
    // The clipping must be lifted before returning, since PrintPage draws the header and footer
    // next, outside the part just drawn.
    pDC->SelectClipRgn(nullptr);
    clip.DeleteObject();
}

void CFOViewCore::DrawTile(CDC* pDC)
{
    RECT rc{};
    GetTileRect(&rc, &m_nTileIndex, &m_sizeTile);
    m_rcPrint = CRect(rc);
    // With the y axis up the tile's top lies below its bottom; the part is drawn normalised.
    const CRect r = FOPrintNormalized(rc);
    DrawPagePart(pDC, &r);
}

void CFOViewCore::DrawRectPart(CDC* pDC, const RECT* pRect)
{
    // The rectangle is kept in m_rcPrint, which is what GetDrawRect hands out while a job is
    // printing.
    if (!pRect)
        return;
    m_rcPrint = CRect(*pRect);
    DrawPagePart(pDC, pRect);
}

void CFOViewCore::PrintPage(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    // m_rcPrint gets the job's drawing area, while the part that is drawn comes from the page
    // number. Headers and footers follow the page part because that step fills its rectangle first
    // and would cover them.
    m_rcPrint = pInfo->m_rectDraw;
    const int nPage = static_cast<int>(pInfo->m_nCurPage);
    RECT rc{};
    GetPrintPageRectAt(&rc, &nPage);
    const CRect r = FOPrintNormalized(rc);
    DrawPagePart(pDC, &r);
    DrawHeaderFooter(pDC, pInfo);
}

// ---------------------------------------------------------------------------------------
// The print job

CRect* CFOViewCore::GetDrawRect(CRect* pRect)
{
    if (!pRect)
        return pRect;
    // During a job the drawing area is the stored print rectangle, otherwise the client area of
    // the canvas. A rectangle with swapped sides is reported as empty, so callers see no negative
    // width or height.
    if (m_bPrinting)
        *pRect = m_rcPrint;
    else
        GetCanvasClientRect(*pRect);
    if (pRect->right < pRect->left || pRect->bottom < pRect->top)
        pRect->SetRectEmpty();
    return pRect;
}

BOOL CFOViewCore::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (m_pModel) {
        m_pModel->SetFirstObserver(this);
        // The page is recalculated before the pages are counted, because the count depends on the
        // page size.
        RecalcModelPage();
    }
    int nCount = GetPrintPageCount();
    if (m_pModel) {
        if (m_pModel->GetLayoutOptionA()) {
            if (!m_pModel->GetLayoutOptionB()) {
                // With option A on and option B off the job ends at the last page that holds a
                // shape corner. Starting from 1 leaves one page for an empty drawing. With both
                // options on the full count stands.
                int nLast = 1;
                for (int i = 1; i <= nCount; ++i) {
                    RECT rc{};
                    GetPrintPageRectAt(&rc, &i);
                    const CRect r = FOPrintNormalized(rc);
                    if (m_pModel->HasShapeCornerInRect(r.left, r.top, r.right, r.bottom))
                        nLast = i;
                }
                nCount = nLast;
            }
        } else {
            // With option A off the job ends at the last page that is not blank, and blank pages
            // before it are kept: shapes on pages 1 and 4 of 6 give a count of 4. A drawing
            // without shapes gives 0.
            int nLast = 0;
            for (int i = 1; i <= nCount; ++i)
                if (!IsPrintPageBlank(&i))
                    nLast = i;
            nCount = nLast;
        }
        m_pModel->SetOptionC(nCount);
    }
    if (pInfo)
        pInfo->SetMaxPage(static_cast<UINT>(std::max(nCount, 0)));
    ApplyPageMode();
    if (m_pModel) {
        m_pModel->SelectPrinter();
        if (m_pModel->ReadPrinterDefaults() != 1)
            m_pModel->SetModifiedFlag(TRUE);
    }
    // The window layer's print preparation makes the printer DC on the queue the job names.
    return TRUE;
}

void CFOViewCore::OnBeginPrinting(CDC*, CPrintInfo* pInfo)
{
    // The lock flag is set while the open edit is closed, and the edit has to end before the job
    // starts so that its text is in the shapes when they are drawn.
    SetUpdateLock(TRUE);
    EndInplaceEdit();
    SetUpdateLock(FALSE);
    // From here until OnEndPrinting GetDrawRect returns m_rcPrint, which is given a first value
    // from the job below.
    m_bPrinting = TRUE;
    if (pInfo)
        m_rcPrint = pInfo->m_rectDraw;
    FOReleaseSharedObjects();
}

void CFOViewCore::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_bPrinting = FALSE;
    if (m_pModel)
        m_pModel->SetFirstObserver(this);
    m_nPrintPageIndex = -1;
    if (m_pModel)
        m_pModel->TakeAppPrinterDefaults();
}

// ---------------------------------------------------------------------------------------
// Header and footer

void CFOViewCore::PrepareHeaderFooterDC(CDC* pDC)
{
    if (!pDC)
        return;
    // The saved state's number is held in one member, so each call needs its RestoreHeaderFooterDC
    // before the next one; a second call in between would overwrite the number.
    m_nHeaderFooterSavedDC = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (m_pModel) {
        if (CFont* pFont = m_pModel->GetLabelFont(pDC))
            pDC->SelectObject(pFont);
        pDC->SetTextColor(m_pModel->GetLabelFontColor());
    }
}

void CFOViewCore::RestoreHeaderFooterDC(CDC* pDC)
{
    if (!pDC)
        return;
    // The DC is restored before the label font is deleted, because a GDI font must not be deleted
    // while it is still selected into a DC.
    pDC->RestoreDC(m_nHeaderFooterSavedDC);
    m_nHeaderFooterSavedDC = 0;
    if (m_pModel)
        m_pModel->DeleteLabelFont();
}

void CFOViewCore::DrawHeaderFooterBands(CDC* pDC, CFODataModel* pPage, const CRect* pDraw)
{
    // The height of one text line in the selected font sets the distance from the paper's edges,
    // so the font has to be selected before this call, as PrepareHeaderFooterDC does.
    const int nLine = pDC->GetTextExtent(CString(u"S")).cy;
    CRect rcPaper(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    pDC->DPtoLP(&rcPaper);
    CRect rcHeader = rcPaper, rcFooter = rcPaper;
    if (pDraw) {
        rcHeader.SetRect(pDraw->left, rcPaper.top + nLine, pDraw->right, pDraw->top);
        // The footer starts at the drawing's bottom or two lines above the paper's end, whichever
        // is lower. With paper ending at 1000, lines of 20 and a drawing ending at 900 it spans
        // 960 to 980.
        rcFooter.SetRect(pDraw->left, std::max<int>(pDraw->bottom, rcPaper.bottom - 2 * nLine), pDraw->right,
                         rcPaper.bottom - nLine);
    }
    // When the drawing leaves less than a line free, a band comes out upside down: a header from
    // 20 to a drawing top of 0 becomes 0 to 20.
    rcHeader.NormalizeRect();
    rcFooter.NormalizeRect();

    const auto drawBand = [&](const CRect& band, const CString& strLeft, const CString& strCenter,
                              const CString& strRight) {
        const CString texts[3] = {pPage->ExpandPageFields(strLeft), pPage->ExpandPageFields(strCenter),
                                  pPage->ExpandPageFields(strRight)};
        for (int i = 0; i < 3; ++i) {
            // Each text gets a box of its own width plus 20. In a band from 0 to 1000 a text 100
            // wide gets 0 to 120 at the left, 440 to 560 in the centre or 880 to 1000 at the
            // right. Long texts are not shortened and may overlap their neighbours.
            const int cx = pDC->GetTextExtent(texts[i]).cx;
            CRect rc;
            UINT nAlign = DT_LEFT;
            if (i == 0) {
                rc.SetRect(band.left, band.top, band.left + cx + 20, band.bottom);
            } else if (i == 1) {
                const int m = (band.left + band.right) / 2;
                rc.SetRect(m - cx / 2 - 10, band.top, m + cx / 2 + 10, band.bottom);
                nAlign = DT_CENTER;
            } else {
                rc.SetRect(band.right - cx - 20, band.top, band.right, band.bottom);
                nAlign = DT_RIGHT;
            }
            pDC->DrawText(texts[i], &rc, DT_SINGLELINE | DT_VCENTER | nAlign);
        }
    };
    drawBand(rcHeader, pPage->GetHeaderLeft(), pPage->GetHeaderCenter(), pPage->GetHeaderRight());
    drawBand(rcFooter, pPage->GetFooterLeft(), pPage->GetFooterCenter(), pPage->GetFooterRight());
}

void CFOViewCore::DrawHeaderFooter(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo || !m_pModel)
        return;
    // The page number is handed to the model before the header and footer fields are expanded.
    m_pModel->SetOptionD(static_cast<int>(pInfo->m_nCurPage));
    PrepareHeaderFooterDC(pDC);
    DrawHeaderFooterBands(pDC, m_pModel, &pInfo->m_rectDraw);
    RestoreHeaderFooterDC(pDC);
}

// ---------------------------------------------------------------------------------------
// The last passes of a screen drawing

void CFOViewCore::DrawPageOverlay(CDC* pDC, const CRect& rcArea)
{
    if (!pDC || pDC->IsPrinting() || !m_pModel)
        return;
    // Stored for DrawRunModeFrames, which skips shapes that lie outside this area.
    m_rcDrawnPage = rcArea;
    if (!m_pModel->IsDesignMode()) {
        DrawRunModeFrames(pDC);
        return;
    }
    if (m_bHandlesShown && m_pHighlightedPort) {
        // The port just placed: its bounding rectangle outlined in device units.
        CRect rc = m_pHighlightedPort->GetBoundRect();
        rc.NormalizeRect();
        POINT corners[5] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
        // The corners are converted while the page mapping is still selected; after the switch to
        // MM_TEXT below, the outline's width no longer follows the zoom.
        pDC->LPtoDP(corners, 4);
        // Polyline does not close a figure, so the first corner is repeated after the conversion.
        corners[4] = corners[0];
        const int nSaved = pDC->SaveDC();
        pDC->SetMapMode(MM_TEXT);
        pDC->SetWindowOrg(0, 0);
        pDC->SetViewportOrg(0, 0);
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SelectObject(GetSelectionOutlinePen());
        pDC->Polyline(corners, 5);
        pDC->RestoreDC(nSaved);
    }
    if (m_pModel->GetHelpLineCount() > 0) {
        // Across the page and its margins whatever the area of this pass: dotted lines begun at
        // the area's edge would start their dots afresh at every partial repaint.
        CRect rcSpan = m_pModel->GetExtentRect();
        rcSpan.NormalizeRect();
        // The margins are device sizes and are converted to logical ones. An axis pointing up can
        // turn them negative, and without the absolute values the span would shrink there.
        CSize lt(m_rcMargins.left, m_rcMargins.top), rb(m_rcMargins.right, m_rcMargins.bottom);
        DPtoLP(&lt);
        DPtoLP(&rb);
        rcSpan.InflateRect(std::abs(lt.cx), std::abs(lt.cy), std::abs(rb.cx), std::abs(rb.cy));
        rcSpan.UnionRect(rcSpan, rcArea);
        CPen* pOld = pDC->SelectObject(GetGuideLinePen());
        m_pModel->DrawHelpLines(pDC, rcSpan.TopLeft(), rcSpan.BottomRight());
        if (pOld)
            pDC->SelectObject(pOld);
    }
    DrawMirrorLine(pDC);
}

void CFOViewCore::DrawRunModeFrames(CDC* pDC)
{
    if (!pDC || !m_pModel)
        return;
    const auto visible = [this](CFODrawShape* pShape) {
        return pShape && pShape->IsVisible() && IsShapeInRect(pShape, &m_rcDrawnPage);
    };
    // One frame at most is drawn per pass. Hover highlighting comes first and returns even when
    // there is nothing to show, then the control being edited, then the active table cell.
    if (m_bHoverHighlight) {
        CFODrawShape* pShape = m_pMouseOverShape;
        if (!visible(pShape))
            return;
        if (dynamic_cast<CFOCompositeShape*>(pShape)) {
            CPen* pOld = pDC->SelectObject(GetFocusFramePen());
            FOPrintFrameRect(pDC, pShape->GetNormalRect());
            if (pOld)
                pDC->SelectObject(pOld);
        } else if (pShape->IsClosed()) {
            // Closed shapes are drawn again with a red hatch. The transparent background mode
            // leaves the shape visible between the hatch lines, and the old brush goes back before
            // the hatch is deleted.
            CBrush hatch;
            hatch.CreateHatchBrush(HS_BDIAGONAL, RGB(255, 0, 0));
            CBrush* pOld = pDC->SelectObject(&hatch);
            const int nOldMode = pDC->SetBkMode(TRANSPARENT);
            pShape->OnDraw3d(pDC);
            pDC->SetBkMode(nOldMode);
            if (pOld)
                pDC->SelectObject(pOld);
            hatch.DeleteObject();
        } else {
            CPen* pOld = pDC->SelectObject(GetFocusFramePen());
            pShape->OnDraw3d(pDC);
            if (pOld)
                pDC->SelectObject(pOld);
        }
        return;
    }
    if (visible(m_pEditControlShape)) {
        CPen* pOld = pDC->SelectObject(GetEditFramePen());
        FOPrintFrameRect(pDC, m_pEditControlShape->GetNormalRect());
        if (pOld)
            pDC->SelectObject(pOld);
        return;
    }
    // The cell of a table edited in place.
    auto* pTable = dynamic_cast<CFOPTableShape*>(m_pEditTextShape);
    // The cast gives null both for no edited shape and for one that is not a table, so the first
    // test covers both cases.
    if (pTable && visible(pTable) && pTable->GetActiveCell()) {
        CPen* pOld = pDC->SelectObject(GetFocusFramePen());
        FOPrintFrameRect(pDC, pTable->CalcCellRect(pTable->GetActiveCell()));
        if (pOld)
            pDC->SelectObject(pOld);
    }
}
