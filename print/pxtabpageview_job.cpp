// The print view's printed pages: device mode and PostScript per page, the cells of a sheet,
// their marks and clips, and the record plans of templates whose page count varies.
#include "pxtabpageview.h"

#include "dc.h"
#include "gdiobj.h"
#include "geometry/founits.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "page/fobandshape.h"
#include "page/foprintsetup.h"
#include "print.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A whole step of a length with its fraction carried to the next step.
int PxCarryStep(double dStep, double& dCarry)
{
    dCarry += dStep;
    const int n = static_cast<int>(dCarry);
    dCarry -= n;
    return n;
}

}  // namespace

BOOL CPXTabPageView::IsPrinterDC(CDC* pDC, CPrintInfo* pInfo)
{
    return pDC && pDC->IsPrinting() && !(pInfo && pInfo->m_bPreview);
}

BOOL CPXTabPageView::ResetPrinterDC(CDC* pDC, CPrintInfo*)
{
    const FODevMode dm(m_pJobDevMode);
    if (!pDC || !dm.IsValid())
        return FALSE;
    DEVMODE mode{};
    mode.dmSize = sizeof(DEVMODE);
    mode.dmFields = dm.GetFields();
    mode.dmOrientation = dm.GetOrientation();
    mode.dmPaperSize = dm.GetPaperSize();
    mode.dmPaperLength = dm.GetPaperLength();
    mode.dmPaperWidth = dm.GetPaperWidth();
    mode.dmCopies = dm.GetCopies();
    mode.dmDefaultSource = dm.GetDefaultSource();
    mode.dmDuplex = dm.GetDuplex();
    return pDC->ResetDC(&mode);
}

void CPXTabPageView::SendPostScriptText(CDC* pDC, const CString& strText)
{
    // Pass-through data: a 16-bit little-endian count, then the bytes, in pieces of at most
    // 65,535 bytes; a device without PostScript pass-through gets nothing.
    int nEscape = POSTSCRIPT_PASSTHROUGH;
    if (!pDC || pDC->Escape(QUERYESCSUPPORT, sizeof(int), reinterpret_cast<LPCSTR>(&nEscape), nullptr) <= 0)
        return;
    const std::string bytes = strText.ToUtf8();
    for (std::size_t nPos = 0; nPos < bytes.size();) {
        const std::size_t n = std::min<std::size_t>(bytes.size() - nPos, 0xFFFF);
        std::string block(2, '\0');
        block[0] = static_cast<char>(n & 0xFF);
        block[1] = static_cast<char>((n >> 8) & 0xFF);
        block.append(bytes, nPos, n);
        pDC->Escape(POSTSCRIPT_PASSTHROUGH, static_cast<int>(block.size()), block.data(), nullptr);
        nPos += n;
    }
}

// ---------------------------------------------------------------------------------------
// Device mode and PostScript

BOOL CPXTabPageView::ApplyPageDevMode(CDC* pDC, CPrintInfo* pInfo, CExtTabModel* pPage)
{
    if (!pInfo || !pDC || !pDC->IsPrinting() || !pPage)
        return FALSE;
    FODevMode dm(m_pJobDevMode);
    const BOOL bPrinter = IsPrinterDC(pDC, pInfo);
    BOOL bChanged = FALSE;
    if (dm.IsValid()) {
        const CPXModelPageProperty& prop = pPage->GetPageProperty();
        if (bPrinter && prop.m_nPaperSource != -1 && prop.m_nPaperSource != dm.GetDefaultSource()) {
            dm.SetDefaultSource(prop.m_nPaperSource);
            bChanged = TRUE;
        }
        if (prop.m_nOrientation != -1 && prop.m_nOrientation != dm.GetOrientation()) {
            dm.SetOrientation(prop.m_nOrientation);
            bChanged = TRUE;
        }
        if (prop.m_nPaperSize != -1 && prop.m_nPaperSize != dm.GetPaperSize()) {
            dm.SetPaperSize(prop.m_nPaperSize);
            bChanged = TRUE;
        }
        // A device that refuses the change prints with what it accepted.
        if (bChanged)
            ResetPrinterDC(pDC, pInfo);
    }
    if (bPrinter)
        if (CExtTabModelManager* pTemplate = GetTemplateModel()) {
            const CString strText = pTemplate->GetCurrentPagePostScript();
            if (!strText.IsEmpty())
                SendPostScriptText(pDC, strText);
        }
    return bChanged;
}

void CPXTabPageView::SendJobPostScript(CDC* pDC, CPrintInfo* pInfo)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pInfo || !pTemplate || !IsPrinterDC(pDC, pInfo))
        return;
    const CString strText = pTemplate->GetCurrentJobPostScript();
    if (!strText.IsEmpty())
        SendPostScriptText(pDC, strText);
}

void CPXTabPageView::SendSetPostScript(CDC* pDC, CPrintInfo* pInfo)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pInfo || !pTemplate || !IsPrinterDC(pDC, pInfo) || m_bSetSent)
        return;
    m_bSetSent = TRUE;
    const CString strText = pTemplate->GetCurrentSetPostScript();
    if (!strText.IsEmpty())
        SendPostScriptText(pDC, strText);
}

// ---------------------------------------------------------------------------------------
// The sheet

void CPXTabPageView::DrawSheet(CDC* pDC, CFODataModel* pPage, int* pnTile, BOOL*, CPrintInfo* pInfo)
{
    auto* pTemplatePage = dynamic_cast<CExtTabModel*>(pPage);
    if (!pDC || !pTemplatePage)
        return;
    CRect rcSheet;
    GetTileRect(&rcSheet, pPage, pnTile);
    DrawSheetCells(pDC, pTemplatePage, rcSheet, pInfo);
    DrawSheetTexts(pDC, pTemplatePage, pInfo ? static_cast<int>(pInfo->m_nCurPage) : (pnTile ? *pnTile : 0), pInfo);
}

void CPXTabPageView::DrawSheetTexts(CDC* pDC, CExtTabModel* pPage, int nPage, CPrintInfo* pInfo)
{
    FOTabPagePrint::DrawHeaderFooter(pDC, pPage, &nPage, pInfo);
}

void CPXTabPageView::DrawSheetCells(CDC* pDC, CExtTabModel* pPage, const CRect& rcSheet, CPrintInfo* pInfo)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pDC || !pPage || !pTemplate)
        return;
    const int W = rcSheet.Width(), H = rcSheet.Height();
    double w = 0, h = 0;
    pPage->GetPageExtents(&w, &h);
    int nColumns = 0, nRows = 0;
    if (w > 0 && h > 0 && W >= w && H >= h) {
        nColumns = static_cast<int>(W / w);
        nRows = static_cast<int>(H / h);
        if (nColumns > 1)
            nColumns = static_cast<int>((W + CellGapX) / (w + CellGapX));
        if (nRows > 1)
            nRows = static_cast<int>((H + CellGapY) / (h + CellGapY));
    }
    const BOOL bGrid = nColumns > 1 || nRows > 1;
    const int p = pInfo ? static_cast<int>(pInfo->m_nCurPage) : 1;
    const int P = std::max(OutputPagesPerRecord, 1);
    const int nDuplex = GetJobDuplexMode();

    CRgn clip;
    {
        CRect rcDevice(rcSheet);
        pDC->LPtoDP(&rcDevice);
        rcDevice.NormalizeRect();
        clip.CreateRectRgnIndirect(&rcDevice);
        pDC->SelectClipRgn(&clip);
    }
    pPage->SetCollectRect(rcSheet);
    pPage->SetDrawListFlag(1);

    int nGroup = -1;
    int nOutputGroup = -1;
    const auto drawCell = [&]() {
        ClipCellToLabelShape(pDC, pPage);
        pPage->DrawAfterShapes(pDC, rcSheet);
        pPage->DrawShapesInRectPrint(pDC, rcSheet);
        ReleaseCellClip(pDC, pPage);
    };

    if (bGrid) {
        ImpositionOrder.Columns = nColumns;
        ImpositionOrder.Rows = nRows;
        CArray<int, int> order;
        ComputeImpositionOrder((p - 1) / P, ImpositionOrder, order);
        if (order.GetSize() == 0) {
            // Settings that give no order (bad priorities or directions in the template): the
            // sheet prints in reading order.
            ImpositionOrderRecord reading;
            reading.SheetCount = ImpositionOrder.SheetCount;
            reading.Columns = nColumns;
            reading.Rows = nRows;
            ComputeImpositionOrder((p - 1) / P, reading, order);
        }
        // The grid starts at the sheet's top left (the margins), where label stock has its first
        // label: a grid centred in the room left over would miss the stock's cuts.
        const CPoint ptHome = pPage->GetCanvasRect().TopLeft();
        pPage->OffsetAll(CSize(static_cast<int>(CalibrationX), static_cast<int>(CalibrationY)));
        pPage->CollectVisibleShapes(rcSheet);
        const BOOL bEvenPage = p % 2 == 0;
        double dCarryX = 0, dCarryY = 0;
        for (int r = 0; r < nRows; ++r) {
            int nMovedX = 0;
            for (int c = 0; c < nColumns; ++c) {
                const int i = r * nColumns + c;
                BOOL bBack = FALSE, bFilled = FALSE;
                if (VariablePageMode) {
                    bFilled = TRUE;
                } else {
                    int nIndex = i;
                    if (bEvenPage && (nDuplex == 1 || nDuplex == 2)) {
                        nIndex = (r + 1) * nColumns - c - 1;
                        bBack = TRUE;
                    }
                    if (nIndex < order.GetSize())
                        bFilled = pTemplate->SelectPrintListSheet(pPage, order[nIndex], ReprintGroups, nGroup);
                }
                if (bFilled) {
                    drawCell();
                    const int nCellGroup = VariablePageMode ? m_nCurrentGroup : nGroup;
                    if (pPage->IsAreaExportPrepared())
                        ExportAreaImage(pPage, nCellGroup);
                    // Every record of the sheet gets its history line, from the first layout page.
                    if (!VariablePageMode && nCellGroup >= 0 && pTemplate->GetTemplatePage(0) == pPage) {
                        m_nHistoryFirstPage = m_nHistoryLastPage = p;
                        WritePrintHistoryRecord(pDC, pInfo, nCellGroup);
                    }
                }
                DrawCellMarks(pDC, pPage, nColumns, nRows, c, r, pPage->GetCanvasRect(), bBack);
                if (c + 1 < nColumns) {
                    const int dx = PxCarryStep(w + CellGapX, dCarryX);
                    pPage->OffsetAll(CSize(dx, 0));
                    nMovedX += dx;
                }
            }
            dCarryX = 0;
            pPage->OffsetAll(CSize(-nMovedX, r + 1 < nRows ? PxCarryStep(h + CellGapY, dCarryY) : 0));
        }
        const CRect rcNow = pPage->GetCanvasRect();
        pPage->OffsetAll(CSize(ptHome.x - rcNow.left, ptHome.y - rcNow.top));
    } else {
        const CSize calibration(static_cast<int>(CalibrationX), static_cast<int>(CalibrationY));
        pPage->OffsetAll(calibration);
        pPage->CollectVisibleShapes(rcSheet);
        if (!VariablePageMode) {
            // The group of the sheet; each page of the sheet finds it current.
            const int s = (p - 1) / P;
            if (m_nSelectedUnit != s || pPage->GetTemplate()->GetTemplatePage(0) == pPage) {
                pTemplate->SelectPrintListSheet(pPage, s, ReprintGroups, nGroup);
                m_nSelectedUnit = s;
            }
            // The first layout page writes the group's history line and its outputs.
            if (pPage->GetTemplate()->GetTemplatePage(0) == pPage && nGroup >= 0) {
                nOutputGroup = nGroup;
                m_nHistoryFirstPage = s * P + 1;
                m_nHistoryLastPage = (s + 1) * P;
                WritePrintHistoryRecord(pDC, pInfo, nGroup);
            }
        }
        drawCell();
        pPage->OffsetAll(CSize(-calibration.cx, -calibration.cy));
        DrawCellMarks(pDC, pPage, 1, 1, 0, 0, pPage->GetCanvasRect(),
                      nDuplex == 1 && p % 2 == 0);
    }
    pPage->ClearDrawList();
    pDC->SelectClipRgn(nullptr);
    DrawBandShapes(pDC, pPage, rcSheet);
    if (nOutputGroup >= 0)
        RunRecordOutputs(pPage, nOutputGroup);
}

void CPXTabPageView::RunRecordOutputs(CExtTabModel* pPage, int nRecordIndex)
{
    if (nRecordIndex == m_nLastOutputGroup)
        return;
    m_nLastOutputGroup = nRecordIndex;
    ExportRecordAsHtml(nRecordIndex);
    ExportRecordAsImage(nRecordIndex);
    ExportRecordAsText(nRecordIndex);
    if (pPage && pPage->IsAreaExportPrepared())
        ExportAreaImage(pPage, nRecordIndex);
}

void CPXTabPageView::ClipCellToLabelShape(CDC* pDC, CExtTabModel* pPage)
{
    if (!pDC || !pPage || pPage->GetPageLayoutMode() == 1)
        return;
    CRect rc(pPage->GetCanvasRect());
    pDC->LPtoDP(&rc);
    rc.NormalizeRect();
    rc.left += 1;
    rc.top += 1;
    rc.bottom += 1;
    CRgn region;
    const CPXModelPageProperty& prop = pPage->GetPageProperty();
    const int nSide = std::min(rc.Width(), rc.Height());
    const CPoint centre = rc.CenterPoint();
    switch (prop.m_nLayoutMarkShape) {
    case 0:
        region.CreateRectRgnIndirect(&rc);
        break;
    case 1: {
        double dCorner = prop.m_dCornerRadius;
        pPage->ConvertToUnit(dCorner, 0);
        CSize corner(static_cast<int>(2 * dCorner), static_cast<int>(2 * dCorner));
        pDC->LPtoDP(&corner);
        region.CreateRoundRectRgn(rc.left, rc.top, rc.right, rc.bottom, std::abs(corner.cx), std::abs(corner.cy));
        break;
    }
    case 2:
        region.CreateEllipticRgnIndirect(&rc);
        break;
    case 3:
    case 4:
        region.CreateEllipticRgn(centre.x - nSide / 2, centre.y - nSide / 2, centre.x + nSide / 2,
                                 centre.y + nSide / 2);
        if (prop.m_nLayoutMarkShape == 4) {
            // A centre hole of 1.03 inch radius.
            CSize hole(FOUnitToPixels(FO_UNIT_INCH, 1.03, FALSE), 0);
            pDC->LPtoDP(&hole);
            const int rh = std::abs(hole.cx);
            CRgn rgnHole;
            rgnHole.CreateEllipticRgn(centre.x - rh - 1, centre.y - rh - 1, centre.x + rh + 2, centre.y + rh + 2);
            region.CombineRgn(&region, &rgnHole, RGN_DIFF);
        }
        break;
    case 5: {
        const POINT diamond[4] = {{centre.x, rc.top}, {rc.right, centre.y}, {centre.x, rc.bottom}, {rc.left, centre.y}};
        region.CreatePolygonRgn(diamond, 4, ALTERNATE);
        break;
    }
    default:
        pDC->SelectClipRgn(nullptr);
        return;
    }
    pDC->SelectClipRgn(&region);
}

void CPXTabPageView::ReleaseCellClip(CDC* pDC, CExtTabModel* pPage)
{
    if (pDC && pPage && pPage->GetPageLayoutMode() != 1)
        pDC->SelectClipRgn(nullptr);
}

void CPXTabPageView::DrawCellMarks(CDC* pDC, CExtTabModel* pPage, int nColumns, int nRows, int nColumn, int nRow,
                                   const CRect& rcCell, BOOL bBackSide)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pDC || !pPage || !pTemplate)
        return;
    const CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    if (!(prop.CropMarksBothSides || !bBackSide) || prop.BleedMode == 0 || prop.CropMarkStyle == 0)
        return;
    const auto toLogical = [pPage](double d) {
        pPage->ConvertToUnit(d, 0);
        return static_cast<int>(d);
    };
    const int b = toLogical(prop.BleedWidth), g = toLogical(prop.CropMarkGap);
    const int mw = std::max(toLogical(prop.CropMarkWidth), 15), mh = std::max(toLogical(prop.CropMarkHeight), 5);
    const CRect& C = rcCell;
    CRect T(C);
    T.DeflateRect(b, b);
    m_pMarksPen = std::make_unique<CPen>();
    m_pMarksPen->CreatePen(PS_SOLID, 0, prop.CropMarkColor);
    CPen* pOldPen = pDC->SelectObject(m_pMarksPen.get());
    const auto line = [pDC](int x1, int y1, int x2, int y2) {
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x2, y2);
    };
    const BOOL bFirstColumn = nColumn == 0, bLastColumn = nColumn == nColumns - 1;
    const BOOL bFirstRow = nRow == 0, bLastRow = nRow == nRows - 1;
    const int gapX = static_cast<int>(CellGapX), gapY = static_cast<int>(CellGapY);
    if (prop.CropMarkStyle == 1) {
        const BOOL bBottom = CellGapY > 0 || bLastRow, bRight = CellGapX > 0 || bLastColumn;
        if (bFirstColumn) {
            line(C.left - g, T.top, C.left - g - mw, T.top);
            if (bBottom)
                line(C.left - g, T.bottom, C.left - g - mw, T.bottom);
        }
        if (bFirstRow) {
            line(T.left, C.top - g, T.left, C.top - g - mh);
            if (bRight)
                line(T.right, C.top - g, T.right, C.top - g - mh);
        }
        if (bLastColumn) {
            line(C.right + g, T.top, C.right + g + mw, T.top);
            if (bBottom)
                line(C.right + g, T.bottom, C.right + g + mw, T.bottom);
        }
        if (bLastRow) {
            line(T.left, C.bottom + g, T.left, C.bottom + g + mh);
            if (bRight)
                line(T.right, C.bottom + g, T.right, C.bottom + g + mh);
        }
        if (prop.BleedMode == 2) {
            const int hx = gapX / 2, hy = gapY / 2;
            if (!bFirstColumn && CellGapY > 0) {
                line(C.left - hx, T.top, C.left - gapX, T.top);
                line(C.left - hx, T.bottom, C.left - gapX, T.bottom);
            }
            if (!bFirstRow && CellGapX > 0) {
                line(T.left, C.top - gapY, T.left, C.top - hy);
                line(T.right, C.top - gapY, T.right, C.top - hy);
            }
            if (!bLastColumn && CellGapY > 0) {
                line(C.right + hx, T.top, C.right + gapX, T.top);
                line(C.right + hx, T.bottom, C.right + gapX, T.bottom);
            }
            if (!bLastRow && CellGapX > 0) {
                line(T.left, C.bottom + gapY, T.left, C.bottom + hy);
                line(T.right, C.bottom + gapY, T.right, C.bottom + hy);
            }
        }
    } else {
        const auto block = [pDC, &prop](int l, int t, int r, int btm) {
            CRect rc(l, t, r, btm);
            pDC->FillSolidRect(&rc, prop.CropMarkColor);
        };
        const int nStyle = prop.CropMarkStyle;
        if ((nStyle == 2 || nStyle == 3) && bFirstColumn)
            block(C.left - g - mw, T.top, C.left - g, T.top + mh);
        if (nStyle == 3 && bLastColumn)
            block(C.right + g, T.top, C.right + g + mw, T.top + mh);
        if ((nStyle == 4 || nStyle == 5) && bFirstRow)
            block(T.left, C.top - g - mw, T.left + mh, C.top - g);
        if (nStyle == 5 && bLastRow)
            block(T.left, C.bottom + g, T.left + mh, C.bottom + g + mw);
    }
    pDC->SelectObject(pOldPen);
}

void CPXTabPageView::DrawBandShapes(CDC* pDC, CExtTabModel* pPage, const CRect& rcSheet)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pDC || !pPage || !pTemplate)
        return;
    pTemplate->EvaluateBandShapeConditions();
    const CSize calibration(static_cast<int>(CalibrationX), static_cast<int>(CalibrationY));
    pPage->OffsetAll(calibration);
    RECT rcPrint{};
    GetPrintPageRect(&rcPrint);
    const auto draw = [&](CFOHeadFooterShape* pBand, const CSize& offset) {
        pBand->SetModel(pPage);
        pBand->OffsetChildren(offset);
        pBand->Draw(pDC, rcSheet);
        pBand->OffsetChildren(CSize(-offset.cx, -offset.cy));
    };
    const CPXModelPageProperty& prop = pPage->GetPageProperty();
    if (prop.m_bHeaderBand == 1 && pPage->GetHeaderShape())
        draw(pPage->GetHeaderShape(),
             CSize(rcSheet.left + calibration.cx, rcSheet.top + calibration.cy - rcPrint.top));
    if (prop.m_bFooterBand == 1 && pPage->GetFooterShape())
        draw(pPage->GetFooterShape(), CSize(rcSheet.left + calibration.cx, rcSheet.bottom + calibration.cy));
    pPage->OffsetAll(CSize(-calibration.cx, -calibration.cy));
}

// ---------------------------------------------------------------------------------------
// Record plans

int CPXTabPageView::BeginVariablePrintCount()
{
    PlanFirstPage = 0;
    PlanEndPage = 0;
    GroupCounter = 0;
    m_plan.clear();
    return -1;
}

BOOL CPXTabPageView::PlanGroupsRemain() const
{
    if (ReprintGroups.GetSize() > 0)
        return ReprintGroups.GetSize() >= GroupCounter;
    return m_nLastRecord + 1 >= GroupCounter + m_nFirstRecord;
}

BOOL CPXTabPageView::ChooseNextPlanGroup()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate)
        return FALSE;
    const int nGroups = pTemplate->CountSelectedRecords();
    if (ReprintGroups.GetSize() == 1 && ReprintGroups[0] == -1) {
        for (int g = 0; g < nGroups; ++g) {
            pTemplate->SetCurrentSheetQuiet(g);
            if (pTemplate->UpdatePagesForCurrentSheet()) {
                m_nCurrentGroup = g;
                GroupCounter += 1;
                return TRUE;
            }
        }
        GroupCounter += 2;
        return FALSE;
    }
    do {
        int g = -1;
        if (ReprintGroups.GetSize() > 0)
            g = GroupCounter < ReprintGroups.GetSize() ? ReprintGroups[GroupCounter] : -1;
        else
            g = std::max(m_nFirstRecord - 1, 0) + GroupCounter;
        m_nCurrentGroup = g;
        ++GroupCounter;
        if (g >= 0 && g < nGroups) {
            pTemplate->SetCurrentSheetQuiet(g);
            if (pTemplate->UpdatePagesForCurrentSheet())
                return TRUE;
        }
    } while (PlanGroupsRemain());
    return FALSE;
}

void CPXTabPageView::BuildPlanForGroup()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    m_plan.clear();
    if (!pTemplate)
        return;
    if (pTemplate->m_bChangingShapes) {
        pTemplate->ShiftAllShapesOffPageBreaks();
        pTemplate->ResetPageRecordState();
    }
    ComputeSheetCells();
    pTemplate->NumberLayoutPages();
    if (pTemplate->m_bConditionShift) {
        pTemplate->EvaluateShapeConditions();
        pTemplate->ShiftAllShapesOffPageBreaks();
        pTemplate->ResetPageRecordState();
        ComputeSheetCells();
        pTemplate->NumberLayoutPages();
    }
    if (pTemplate->NeedsParityBlankPage()) {
        ComputeSheetCells();
        pTemplate->NumberLayoutPages();
    }
    const int P = std::max(OutputPagesPerRecord, 1);
    if (BillingMode == 1) {
        PXBuildBillingPlan(P, BillingFirstPage, BillingLastPage, BillingTotalPages, m_plan);
    } else {
        const int nRecord = std::max(m_nCurrentGroup, 0) * std::max(pTemplate->GetTemplateProperty().RecordsPerSheet, 1);
        CFODataModel* pPrevious = nullptr;
        for (int k = 1; k <= P; ++k) {
            int n = k, nTile = 0;
            auto* pPage = dynamic_cast<CExtTabModel*>(GetPageForOutputPage(&n, &nTile));
            if (!pPage || pPage == pPrevious || pPage->m_nConditionResult == 0)
                continue;
            pPrevious = pPage;
            const int nPagesOfRecord = pPage->ComputeRecordPageCount(nRecord, 1);
            const int nTiles = std::max(CountPageTiles(pPage), 1);
            for (int i = 1; i <= nPagesOfRecord; ++i)
                for (int j = 0; j < nTiles; ++j)
                    m_plan.push_back(PXPlanEntry{0, 0, k - 1 + j, i});
        }
        PXAppendPlanCopies(m_plan, pTemplate->GetTemplateProperty().PrintCopies);
    }
    PXNumberPlan(m_plan);
}

void CPXTabPageView::PrepareRecordPlanPage(CDC* pDC, CPrintInfo* pInfo)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate || !pInfo)
        return;
    const int p = static_cast<int>(pInfo->m_nCurPage);
    if (p == PlanEndPage + 1) {
        LastSet = -1;
        pTemplate->ResetFilledPages(0);
        if (pTemplate->m_bFilled)
            pTemplate->ResetFilledShapes(0);
        if (ChooseNextPlanGroup())
            BuildPlanForGroup();
        else
            m_plan.clear();
        PlanLength = static_cast<int>(m_plan.size());
        if (ReprintPageLists.GetSize() >= GroupCounter && GroupCounter >= 1)
            PXSelectPlanEntries(m_plan, ReprintPageLists[GroupCounter - 1]);
        PlanFirstPage = PlanEndPage;
        PlanEndPage = PlanFirstPage + static_cast<int>(m_plan.size());
        pTemplate->m_nRecordPages = PlanLength;
        pTemplate->m_nLayoutCount = PlanLength;
        // Only a plan whose pages print gets its outputs and its history line: a test print
        // finds its group a second time after its pages, and printing ends there.
        if (!m_plan.empty() && PlanGroupsRemain()) {
            // The group's outputs, named by its index as in the normal mode.
            RunRecordOutputs(nullptr, m_nCurrentGroup);
            m_nHistoryFirstPage = PlanFirstPage + 1;
            m_nHistoryLastPage = PlanEndPage;
            WritePrintHistoryRecord(pDC, pInfo, m_nCurrentGroup);
        }
    }
    const long long i = static_cast<long long>(p) - PlanFirstPage - 1;
    if (i < 0 || i >= static_cast<long long>(m_plan.size())) {
        SendJobPostScript(pDC, pInfo);
        SendSetPostScript(pDC, pInfo);
        CView::OnPrepareDC(pDC, pInfo);
        pInfo->m_bContinuePrinting = FALSE;
        return;
    }
    const PXPlanEntry& e = m_plan[static_cast<std::size_t>(i)];
    int k = e.nOutputPage + 1, nTile = 0;
    auto* pPage = dynamic_cast<CExtTabModel*>(GetPageForOutputPage(&k, &nTile));
    pTemplate->m_pCurrentPrintPage = pPage;
    pTemplate->m_nLayoutNumber = e.nSequence;
    if (pPage)
        pTemplate->SelectShapeFilesForPage(pPage, e.nPageOfRecord);
    PrepareTileDC(pDC, pInfo, pPage, nTile);
    const BOOL bChanged = ApplyPageDevMode(pDC, pInfo, pPage);
    if (e.nSet != LastSet) {
        SendJobPostScript(pDC, pInfo);
        LastSet = e.nSet;
    }
    if (bChanged)
        PrepareTileDC(pDC, pInfo, pPage, nTile);
    pInfo->m_bContinuePrinting = PlanGroupsRemain();
}
