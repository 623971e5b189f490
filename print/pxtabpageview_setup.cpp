// Printer set-up of the print view: the page setup dialog, its paper and orientation copied
// into the layout pages of its scope.
#include "pxtabpageview.h"

#include "manager/extabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "pxpaperdialogs.h"
#include "support/foglobals.h"
#include "winapp.h"

#include <algorithm>

namespace {

constexpr UINT kIdsNoPrinters = 28085;

// Twips and hundredths of a millimetre.
int PsTwipsToHmm(int nTwips) { return static_cast<int>((static_cast<long long>(nTwips) * 2540 + 720) / 1440); }

}  // namespace

void CPXTabPageView::OnFilePrintSetup()
{
    PrepareViewForPrint(FALSE);
    CExtTabModelManager* pTemplate = GetTemplateModel();
    CFODataModel* pCurrent = GetCurrentModel();
    if (!pTemplate || !pCurrent)
        return;
    CZelPageSetupDlg dlg(PSD_MARGINS, this);
    const CString strPrinter = pCurrent->GetPrinterName();
    if (!strPrinter.IsEmpty())
        dlg.SetDeviceName(strPrinter);
    const CSize twips = pCurrent->GetPaperTwips();
    dlg.m_psd.ptPaperSize = POINT{PsTwipsToHmm(twips.cx), PsTwipsToHmm(twips.cy)};
    const INT_PTR nResult = dlg.DoModal();
    if (nResult != IDOK) {
        if (nResult != IDCANCEL) {
            CString strText;
            if (!AfxLookupStringResource(kIdsNoPrinters, strText))
                strText = u"There are no printers installed.";
            AfxMessageBox(strText, MB_ICONINFORMATION);
        }
        Invalidate(TRUE);
        return;
    }
    FOReleaseSharedObjects();
    // The device mode keeps its paper in tenths of a millimetre, upright.
    const CSize paper = dlg.GetPaperSize();
    const short nWidth = static_cast<short>(std::min(paper.cx, paper.cy) / 10);
    const short nLength = static_cast<short>(std::max(paper.cx, paper.cy) / 10);
    const short nOrientation = dlg.IsLandscape() ? 2 : 1;
    int nCurrent = -1;
    for (int i = 0; i < pTemplate->GetPageCount(); ++i)
        if (pTemplate->GetPageAt(i) == pCurrent)
            nCurrent = i;
    int nFirst = 0, nLast = -1;
    CZelPageSetupDlg::GetScopePages(dlg.m_nApplyTo, std::max(nCurrent, 0), pTemplate->GetPageCount(), nFirst, nLast);
    for (int i = nFirst; i <= nLast; ++i) {
        CFOTabPageModel* pPage = pTemplate->GetPageAt(i);
        if (!pPage)
            continue;
        pPage->SetCustomPaperSize(nWidth, nLength);
        pPage->SetOrientation(nOrientation);
        pPage->SelectPrinter();
        pPage->UpdatePageFromPrinter();
        pPage->SetModifiedFlag(TRUE);
    }
    pCurrent->SelectPrinter();
    pTemplate->SetModified(TRUE);
    Invalidate(TRUE);
}
