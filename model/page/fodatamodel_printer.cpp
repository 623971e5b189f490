#include "page/fodatamodel.h"

#include "page/foprintsetup.h"

#include "dc.h"

#include <memory>

#include <utility>

void CFODataModel::RecalcPageFromSetup()
{
    CRect rc;
    CalcPrintPageSize(rc);
    SetScaledPageRect(rc);
}

template <typename Fn>
BOOL CFODataModel::ChangeDevMode(Fn fn)
{
    if (FOIsPlaceholderBlock(m_pageSetup.hDevMode))
        return FALSE;
    FOPageSetupRecord work;
    GetPrintSettings(work);
    BOOL bHadDevMode = FALSE;
    if (work.hDevMode) {
        FODevMode dm(work.hDevMode);
        if (dm.IsValid()) {
            fn(dm, work);
            bHadDevMode = TRUE;
        }
    }
    SetPrintSettings(work);
    FOFreePrinterBlock(work.hDevMode);
    FOFreePrinterBlock(work.hDevNames);
    UpdatePageFromPrinter();
    return bHadDevMode;
}

CString CFODataModel::GetPrinterName() const { return FODevNames(m_pageSetup.hDevNames).GetName(1); }

short CFODataModel::GetOrientation() const
{
    if (!m_pageSetup.hDevNames || !m_pageSetup.hDevMode || FOIsPlaceholderBlock(m_pageSetup.hDevMode))
        return FO_DMORIENT_PORTRAIT;
    FODevMode dm(m_pageSetup.hDevMode);
    return dm.IsValid() ? dm.GetOrientation() : FO_DMORIENT_PORTRAIT;
}

BOOL CFODataModel::IsDuplex()
{
    if (!m_pageSetup.hDevNames || !m_pageSetup.hDevMode || FOIsPlaceholderBlock(m_pageSetup.hDevMode))
        return FALSE;
    // A device mode that leaves the duplex field at 0 names no two-sided printing.
    FODevMode dm(m_pageSetup.hDevMode);
    return dm.IsValid() && dm.GetDuplex() > FO_DMDUP_SIMPLEX;
}

BOOL CFODataModel::SetPaperSize(short nPaper)
{
    if (FOIsPlaceholderBlock(m_pageSetup.hDevMode))
        return FALSE;
    FOPageSetupRecord work;
    GetPrintSettings(work);
    FODevMode dm(work.hDevMode);
    if (!dm.IsValid()) {
        FOFreePrinterBlock(work.hDevMode);
        FOFreePrinterBlock(work.hDevNames);
        return TRUE;
    }
    // The paper code decides the size from now on: a custom length and width stop counting.
    dm.SetPaperSize(nPaper);
    dm.SetFields(dm.GetFields() & ~(FO_DM_PAPERLENGTH | FO_DM_PAPERWIDTH));
    DWORD nUnit = work.Flags & (FO_PSD_INTHOUSANDTHSOFINCHES | FO_PSD_INHUNDREDTHSOFMILLIMETERS);
    POINT size = work.ptPaperSize;
    if (FOPaperSizeFromDevMode(work.hDevMode, nUnit, size))
        work.ptPaperSize = size;
    work.Flags = (work.Flags & ~(FO_PSD_INTHOUSANDTHSOFINCHES | FO_PSD_INHUNDREDTHSOFMILLIMETERS)) | nUnit |
                 FO_PSD_MINMARGINS | FO_PSD_MARGINS;
    SetPrintSettings(work);
    FOFreePrinterBlock(work.hDevMode);
    FOFreePrinterBlock(work.hDevNames);
    UpdatePageFromPrinter();
    return TRUE;
}

BOOL CFODataModel::SetOrientation(short nOrientation)
{
    if (FOIsPlaceholderBlock(m_pageSetup.hDevMode))
        return FALSE;
    ChangeDevMode([nOrientation](FODevMode& dm, FOPageSetupRecord& work) {
        if ((nOrientation == FO_DMORIENT_PORTRAIT || nOrientation == FO_DMORIENT_LANDSCAPE) &&
            nOrientation != dm.GetOrientation()) {
            dm.SetOrientation(nOrientation);
            std::swap(work.ptPaperSize.x, work.ptPaperSize.y);
        }
    });
    return TRUE;
}

void CFODataModel::SetPaperLength(short nLength)
{
    // The measure only: it counts once the custom size is marked valid.
    ChangeDevMode([nLength](FODevMode& dm, FOPageSetupRecord&) {
        if (dm.GetPaperLength() != nLength) {
            const DWORD dwFields = dm.GetFields();
            dm.SetPaperLength(nLength);
            dm.SetFields(dwFields);
        }
    });
}

void CFODataModel::SetPaperWidth(short nWidth)
{
    ChangeDevMode([nWidth](FODevMode& dm, FOPageSetupRecord&) {
        if (dm.GetPaperWidth() != nWidth) {
            const DWORD dwFields = dm.GetFields();
            dm.SetPaperWidth(nWidth);
            dm.SetFields(dwFields);
        }
    });
}

void CFODataModel::SetCustomPaperSize(const short& nWidth, const short& nLength)
{
    ChangeDevMode([nWidth, nLength](FODevMode& dm, FOPageSetupRecord&) {
        dm.SetPaperSize(FO_DMPAPER_USER);
        dm.SetFields(dm.GetFields() | FO_DM_PAPERSIZE | FO_DM_PAPERLENGTH | FO_DM_PAPERWIDTH);
        if (dm.GetPaperWidth() != nWidth)
            dm.SetPaperWidth(nWidth);
        if (dm.GetPaperLength() != nLength)
            dm.SetPaperLength(nLength);
    });
}

void CFODataModel::SetDuplex(short nDuplex)
{
    ChangeDevMode([nDuplex](FODevMode& dm, FOPageSetupRecord&) {
        if (dm.GetDuplex() != nDuplex)
            dm.SetDuplex(nDuplex);
    });
}

int CFODataModel::SetCopies(short nCopies)
{
    if (nCopies <= 0 || FOIsPlaceholderBlock(m_pageSetup.hDevMode))
        return nCopies;
    const short n = nCopies > 32765 ? static_cast<short>(32765) : nCopies;
    ChangeDevMode([n](FODevMode& dm, FOPageSetupRecord&) {
        if (dm.GetCopies() != n)
            dm.SetCopies(n);
    });
    return n;
}

void CFODataModel::SetPrintMargins(const RECT& rcMargins)
{
    m_pageSetup.rtMargin = rcMargins;
    UpdatePageFromPrinter();
}

CDC* CFODataModel::CreatePrinterDC() const
{
    if (!m_pageSetup.hDevNames)
        return nullptr;
    const CString strDevice = FODevNames(m_pageSetup.hDevNames).GetName(1);
    // Paper in tenths of a millimetre, a letter sheet when the settings name none.
    int cx = 2159, cy = 2794, nCopies = 1;
    const FOPrinterBlock* pDevMode = FOIsPlaceholderBlock(m_pageSetup.hDevMode) ? nullptr : m_pageSetup.hDevMode;
    DWORD nUnit = 0;
    POINT size{0, 0};
    if (pDevMode && FOPaperSizeFromDevMode(pDevMode, nUnit, size) && size.x > 0 && size.y > 0) {
        if (nUnit == FO_PSD_INHUNDREDTHSOFMILLIMETERS) {
            cx = size.x / 10;
            cy = size.y / 10;
        } else {
            cx = static_cast<int>(size.x * 0.254 + 0.5);
            cy = static_cast<int>(size.y * 0.254 + 0.5);
        }
    }
    if (pDevMode) {
        FODevMode dm(const_cast<FOPrinterBlock*>(pDevMode));
        if (dm.GetFields() & FO_DM_COPIES)
            nCopies = dm.GetCopies() > 0 ? dm.GetCopies() : 1;
    }
    auto pDC = std::make_unique<CPrinterDC>();
    if (!pDC->Create(strDevice, cx, cy, 600, nullptr, nCopies))
        return nullptr;
    return pDC.release();
}

BOOL CFODataModel::CanCreatePrinterDC()
{
    CDC* pDC = CreatePrinterDC();
    if (!pDC)
        return FALSE;
    delete pDC;
    return TRUE;
}
