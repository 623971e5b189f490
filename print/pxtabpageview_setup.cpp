// Printer set-up of the print view: the page setup dialog, its paper and orientation copied
// into the layout pages of its scope.
#include "pxtabpageview.h"

#include "manager/extabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "pxpaperdialogs.h"
#include "support/foglobals.h"
#include "winapp.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kIdsNoPrinters = 28085;

// Twips and hundredths of a millimetre.
int PsTwipsToHmm(int nTwips) { return static_cast<int>((static_cast<long long>(nTwips) * 2540 + 720) / 1440); }

// The page setup's sheet (hundredths of a millimetre, turned) in the record's own measure, from
// which the page's printable rectangle is worked out.
void PsTakeSheetSize(CFODataModel& page, const CSize& sheet)
{
    FOPageSetupRecord record;
    page.GetPrintSettings(record);
    const bool bInches = !(record.Flags & FO_PSD_INHUNDREDTHSOFMILLIMETERS) && (record.Flags & FO_PSD_INTHOUSANDTHSOFINCHES);
    const auto measure = [bInches](LONG v) { return bInches ? static_cast<LONG>((v * 1000LL + 1270) / 2540) : v; };
    record.ptPaperSize = POINT{measure(sheet.cx), measure(sheet.cy)};
    page.SetPrintSettings(record);
    FOFreePrinterBlock(record.hDevMode);
    FOFreePrinterBlock(record.hDevNames);
}

}  // namespace

BOOL PXRunPageSetup(CExtTabModelManager& tmpl, CFODataModel* pCurrent, CWnd* pParent)
{
    if (!pCurrent)
        return FALSE;
    CZelPageSetupDlg dlg(PSD_MARGINS, pParent);
    const CString strPrinter = pCurrent->GetPrinterName();
    if (!strPrinter.IsEmpty())
        dlg.SetDeviceName(strPrinter);
    const CSize twips = pCurrent->GetPaperTwips();
    dlg.m_psd.ptPaperSize = POINT{PsTwipsToHmm(twips.cx), PsTwipsToHmm(twips.cy)};
    const POINT shown = dlg.m_psd.ptPaperSize;
    const INT_PTR nResult = dlg.DoModal();
    if (nResult != IDOK) {
        if (nResult != IDCANCEL) {
            CString strText;
            if (!AfxLookupStringResource(kIdsNoPrinters, strText))
                strText = u"There are no printers installed.";
            AfxMessageBox(strText, MB_ICONINFORMATION);
        }
        return FALSE;
    }
    // OK on the paper shown (to a millimetre, the same way round) leaves the pages as they are.
    const CSize paper = dlg.GetPaperSize();
    if (std::abs(paper.cx - shown.x) <= 100 && std::abs(paper.cy - shown.y) <= 100)
        return TRUE;
    FOReleaseSharedObjects();
    // The device mode keeps its paper in tenths of a millimetre, upright.
    const short nWidth = static_cast<short>((std::min(paper.cx, paper.cy) + 5) / 10);
    const short nLength = static_cast<short>((std::max(paper.cx, paper.cy) + 5) / 10);
    const short nOrientation = dlg.IsLandscape() ? 2 : 1;
    int nCurrent = -1;
    for (int i = 0; i < tmpl.GetPageCount(); ++i)
        if (tmpl.GetPageAt(i) == pCurrent)
            nCurrent = i;
    int nFirst = 0, nLast = -1;
    CZelPageSetupDlg::GetScopePages(dlg.m_nApplyTo, std::max(nCurrent, 0), tmpl.GetPageCount(), nFirst, nLast);
    for (int i = nFirst; i <= nLast; ++i) {
        CFOTabPageModel* pPage = tmpl.GetPageAt(i);
        if (!pPage)
            continue;
        pPage->SetCustomPaperSize(nWidth, nLength);
        pPage->SetOrientation(nOrientation);
        PsTakeSheetSize(*pPage, paper);
        pPage->SelectPrinter();
        pPage->UpdatePageFromPrinter();
        pPage->SetModifiedFlag(TRUE);
    }
    pCurrent->SelectPrinter();
    tmpl.SetModified(TRUE);
    return TRUE;
}

void CPXTabPageView::OnFilePrintSetup()
{
    PrepareViewForPrint(FALSE);
    CExtTabModelManager* pTemplate = GetTemplateModel();
    CFODataModel* pCurrent = GetCurrentModel();
    if (!pTemplate || !pCurrent)
        return;
    PXRunPageSetup(*pTemplate, pCurrent, this);
    Invalidate(TRUE);
}
