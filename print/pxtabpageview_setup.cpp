// Printer set-up of the print view: the page setup dialog, its paper, orientation and margins
// copied into the layout pages of its scope.
#include "pxtabpageview.h"

#include "manager/extabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "pxpaperdialogs.h"
#include "support/foglobals.h"
#include "winapp.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr UINT kIdsNoPrinters = 28085;

// Twips and hundredths of a millimetre.
int PsTwipsToHmm(int nTwips) { return static_cast<int>((static_cast<long long>(nTwips) * 2540 + 720) / 1440); }

// The page setup's sheet and margins (hundredths of a millimetre, turned) in the record's own
// measure, from which the page's printable rectangle is worked out.
void PsTakeSheetSize(CFODataModel& page, const CSize& sheet, const RECT& margins)
{
    FOPageSetupRecord record;
    page.GetPrintSettings(record);
    const DWORD nUnits = page.GetPageSetupUnits() ? page.GetPageSetupUnits() : FO_PSD_INHUNDREDTHSOFMILLIMETERS;
    const auto measure = [nUnits](LONG v) {
        return nUnits == FO_PSD_INHUNDREDTHSOFMILLIMETERS ? v : static_cast<LONG>((v * 1000LL + 1270) / 2540);
    };
    record.ptPaperSize = POINT{measure(sheet.cx), measure(sheet.cy)};
    record.rtMargin = RECT{measure(margins.left), measure(margins.top), measure(margins.right), measure(margins.bottom)};
    page.SetPrintSettings(record);
    FOFreePrinterBlock(record.hDevMode);
    FOFreePrinterBlock(record.hDevNames);
}

// The page's margins in hundredths of a millimetre.
RECT PsMarginsHmm(CFODataModel& page)
{
    FOPageSetupRecord record;
    page.GetPrintSettings(record);
    FOFreePrinterBlock(record.hDevMode);
    FOFreePrinterBlock(record.hDevNames);
    const DWORD nUnits = page.GetPageSetupUnits();
    const auto hmm = [nUnits](LONG v) {
        return nUnits == FO_PSD_INTHOUSANDTHSOFINCHES ? static_cast<LONG>((v * 2540LL + 500) / 1000) : v;
    };
    const RECT& m = record.rtMargin;
    return RECT{hmm(m.left), hmm(m.top), hmm(m.right), hmm(m.bottom)};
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
    dlg.m_psd.rtMargin = PsMarginsHmm(*pCurrent);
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
    // A page of the scope that already has the paper and margins chosen (the paper to a
    // millimetre, the same way round) is left as it is.
    const CSize paper = dlg.GetPaperSize();
    RECT margins{};
    dlg.GetMargins(&margins, nullptr);
    const auto hasChosen = [&](const CSize& pageTwips, const RECT& pageMargins) {
        return std::abs(paper.cx - PsTwipsToHmm(pageTwips.cx)) <= 100 &&
               std::abs(paper.cy - PsTwipsToHmm(pageTwips.cy)) <= 100 && margins.left == pageMargins.left &&
               margins.top == pageMargins.top && margins.right == pageMargins.right &&
               margins.bottom == pageMargins.bottom;
    };
    int nCurrent = -1;
    for (int i = 0; i < tmpl.GetPageCount(); ++i)
        if (tmpl.GetPageAt(i) == pCurrent)
            nCurrent = i;
    int nFirst = 0, nLast = -1;
    CZelPageSetupDlg::GetScopePages(dlg.m_nApplyTo, std::max(nCurrent, 0), tmpl.GetPageCount(), nFirst, nLast);
    std::vector<CFOTabPageModel*> pages;
    for (int i = nFirst; i <= nLast; ++i) {
        CFOTabPageModel* pPage = tmpl.GetPageAt(i);
        if (pPage && !hasChosen(pPage->GetPaperTwips(), PsMarginsHmm(*pPage)))
            pages.push_back(pPage);
    }
    if (pages.empty())
        return TRUE;
    FOReleaseSharedObjects();
    // The device mode keeps its paper in tenths of a millimetre, upright.
    const short nWidth = static_cast<short>((std::min(paper.cx, paper.cy) + 5) / 10);
    const short nLength = static_cast<short>((std::max(paper.cx, paper.cy) + 5) / 10);
    const short nOrientation = dlg.IsLandscape() ? 2 : 1;
    for (CFOTabPageModel* pPage : pages) {
        pPage->SetCustomPaperSize(nWidth, nLength);
        pPage->SetOrientation(nOrientation);
        PsTakeSheetSize(*pPage, paper, margins);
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
