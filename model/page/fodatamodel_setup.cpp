#include "page/fodatamodel.h"
#include "page/fodatamodel_p.h"

#include "geometry/founits.h"
#include "page/foformprops.h"
#include "page/foprintsetup.h"
#include "property/fopropvalue.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr DWORD kUnitBits = FO_PSD_INTHOUSANDTHSOFINCHES | FO_PSD_INHUNDREDTHSOFMILLIMETERS;
constexpr int kMMText = 1;
constexpr int kMMHiMetric = 3;
constexpr int kMMHiEnglish = 5;
constexpr int kMMIsotropic = 7;
constexpr int kMMAnisotropic = 8;

// The page size and paper without a printer.
constexpr int kFallbackWidth = 767;
constexpr int kFallbackHeight = 1059;
constexpr int kLetterTwipsX = 12240;
constexpr int kLetterTwipsY = 15840;

// The display's logical pixels per inch on an axis.
double DisplayPixelsPerInch(int nAxis) { return FOUnitToPixelsF(FO_UNIT_INCH, 1.0, nAxis == 1); }

LONG RoundToLong(double d)
{
    if (std::isnan(d))
        return 0;
    const double r = d < 0 ? std::ceil(d - 0.5) : std::floor(d + 0.5);
    if (r >= static_cast<double>(std::numeric_limits<LONG>::max()))
        return std::numeric_limits<LONG>::max();
    if (r <= static_cast<double>(std::numeric_limits<LONG>::min()))
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(r);
}

// One value of the mapping mode in twips.
double ToTwips(int nMode, double v, int nAxis)
{
    switch (nMode) {
    case kMMText: return v * 1440.0 / DisplayPixelsPerInch(nAxis);
    case 2: return v * 1440.0 / 254.0;
    case kMMHiMetric: return v * 1440.0 / 2540.0;
    case 4: return v * 14.4;
    case kMMHiEnglish: return v * 1.44;
    default: return v;
    }
}

// Twips into one value of the mapping mode.
double FromTwips(int nMode, double v, int nAxis)
{
    switch (nMode) {
    case kMMText:
    case kMMIsotropic:
    case kMMAnisotropic: return v * DisplayPixelsPerInch(nAxis) / 1440.0;
    case 2: return v * 254.0 / 1440.0;
    case kMMHiMetric: return v * 2540.0 / 1440.0;
    case 4: return v * 100.0 / 1440.0;
    case kMMHiEnglish: return v * 1000.0 / 1440.0;
    default: return v;
    }
}

// Sums and products of stored measures, kept within the range of a coordinate.
LONG Clamp(long long v)
{
    if (v > std::numeric_limits<LONG>::max())
        return std::numeric_limits<LONG>::max();
    if (v < std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(v);
}

LONG Add(long long a, long long b) { return Clamp(a + b); }

// The canvas from its origin over across x down pages of the size.
CRect PagesCanvas(const CRect& rcCanvas, const CRect& rcPage, int nAcross, int nDown)
{
    const long long cx = static_cast<long long>(rcPage.Width()) * nAcross;
    const long long cy = static_cast<long long>(rcPage.Height()) * nDown;
    return CRect(rcCanvas.left, rcCanvas.top, Add(rcCanvas.left, cx), Add(rcCanvas.top, cy));
}

FOPPropertyValue BoolValue(BOOL b)
{
    FOPPropertyValue v;
    v.SetBool(b);
    return v;
}

}  // namespace

// --- the page-setup record

void CFODataModel::InitPageSetup()
{
    FreePrinterBlocks();
    m_pageSetup = FOPageSetupRecord();
    m_pageSetup.lStructSize = FOPageSetupRecord::kStructSize;
    m_pageSetup.Flags = FO_PSD_MARGINS;
    FOPrinterBlock* pDevNames = nullptr;
    FOPrinterBlock* pDevMode = nullptr;
    if (FOGetAppPrinter().GetPrinterDeviceDefaults(pDevNames, pDevMode)) {
        m_pageSetup.hDevNames = pDevNames;
        m_pageSetup.hDevMode = pDevMode;
    }
    // Without a paper size to read, the measures are taken as thousandths of an inch.
    DWORD nUnit = FO_PSD_INTHOUSANDTHSOFINCHES;
    POINT size{0, 0};
    if (PaperSizeFromDevMode(m_pageSetup.hDevMode, nUnit, size))
        m_pageSetup.ptPaperSize = size;
    m_pageSetup.Flags = (m_pageSetup.Flags & ~kUnitBits) | nUnit | FO_PSD_MINMARGINS | FO_PSD_MARGINS;
}

DWORD CFODataModel::GetPageSetupUnits() const
{
    if (m_pageSetup.Flags & FO_PSD_INHUNDREDTHSOFMILLIMETERS)
        return FO_PSD_INHUNDREDTHSOFMILLIMETERS;
    return m_pageSetup.Flags & FO_PSD_INTHOUSANDTHSOFINCHES;
}

BOOL CFODataModel::ConvertPageSetupValue(int nMode, LONG& x, LONG& y) const
{
    if (nMode == m_nMapMode || nMode == kMMIsotropic || nMode == kMMAnisotropic)
        return FALSE;
    x = RoundToLong(FromTwips(m_nMapMode, ToTwips(nMode, x, 0), 0));
    y = RoundToLong(FromTwips(m_nMapMode, ToTwips(nMode, y, 1), 1));
    return TRUE;
}

DWORD CFODataModel::SetPageSetupUnits(DWORD nFlag)
{
    const DWORD nFormer = GetPageSetupUnits();
    auto conv = [nFormer, nFlag](LONG& v) { v = ConvertPageSetupMeasure(v, nFormer, nFlag); };
    conv(m_pageSetup.ptPaperSize.x);
    conv(m_pageSetup.ptPaperSize.y);
    for (RECT* pRect : {&m_pageSetup.rtMargin, &m_pageSetup.rtMinMargin}) {
        conv(pRect->left);
        conv(pRect->top);
        conv(pRect->right);
        conv(pRect->bottom);
    }
    m_pageSetup.Flags = (m_pageSetup.Flags & ~kUnitBits) | nFlag;
    return nFormer;
}

CRect CFODataModel::GetPageSetupMargins(CRect& rcMargins) const
{
    rcMargins = CRect(m_pageSetup.rtMargin);
    return rcMargins;
}

// --- printer geometry

CRect CFODataModel::CalcPrinterPageRect(CRect& rcResult, BOOL bWithMargins)
{
    const DWORD nUnits = GetPageSetupUnits();
    RECT u{0, 0, 0, 0};
    FOGetPrinterMargins(FOGetAppPrinter(), m_pageSetup.hDevNames, m_pageSetup.hDevMode, u, nUnits);
    const RECT& m = m_pageSetup.rtMargin;
    rcResult = CRect(u);
    if (bWithMargins)
        rcResult = CRect(Add(u.left, m.left), Add(u.top, m.top), Add(u.right, m.right), Add(u.bottom, m.bottom));
    const long long cx = static_cast<long long>(m_pageSetup.ptPaperSize.x) - u.left - u.right - m.left - m.right;
    const long long cy = static_cast<long long>(m_pageSetup.ptPaperSize.y) - u.top - u.bottom - m.top - m.bottom;
    if (cx > 0 && cy > 0) {
        const int nMode = nUnits == FO_PSD_INTHOUSANDTHSOFINCHES ? kMMHiEnglish : kMMHiMetric;
        ConvertPageSetupValue(nMode, rcResult.left, rcResult.top);
        ConvertPageSetupValue(nMode, rcResult.right, rcResult.bottom);
    }
    return rcResult;
}

CRect CFODataModel::CalcPrinterPaperRect(CRect& rcResult)
{
    RECT u{0, 0, 0, 0};
    FOGetPrinterMargins(FOGetAppPrinter(), m_pageSetup.hDevNames, m_pageSetup.hDevMode, u, GetPageSetupUnits());
    const RECT& m = m_pageSetup.rtMargin;
    rcResult = CRect(Add(u.left, m.left), Add(u.top, m.top), Add(u.right, m.right), Add(u.bottom, m.bottom));
    return rcResult;
}

CRect CFODataModel::CalcPrintPageSize(CRect& rcResult)
{
    const DWORD nUnits = GetPageSetupUnits();
    FOAppPrinter& printer = FOGetAppPrinter();
    RECT u{0, 0, 0, 0};
    FOGetPrinterMargins(printer, m_pageSetup.hDevNames, m_pageSetup.hDevMode, u, nUnits);
    const RECT& m = m_pageSetup.rtMargin;
    LONG cx = Clamp(static_cast<long long>(m_pageSetup.ptPaperSize.x) - u.left - u.right - m.left - m.right);
    LONG cy = Clamp(static_cast<long long>(m_pageSetup.ptPaperSize.y) - u.top - u.bottom - m.top - m.bottom);
    LONG offsets[4] = {Add(u.left, m.left), Add(u.top, m.top), Add(u.right, m.right), Add(u.bottom, m.bottom)};
    const bool bPositive = cx > 0 && cy > 0;
    if (bPositive) {
        const int nMode = nUnits == FO_PSD_INTHOUSANDTHSOFINCHES ? kMMHiEnglish : kMMHiMetric;
        ConvertPageSetupValue(nMode, cx, cy);
        ConvertPageSetupValue(nMode, offsets[0], offsets[1]);
        ConvertPageSetupValue(nMode, offsets[2], offsets[3]);
    }
    if (!bPositive || cx == 0 || cy == 0) {
        cx = kFallbackWidth;
        cy = kFallbackHeight;
    }
    FOPrinterCaps caps;
    if (printer.GetPrinterCaps(m_pageSetup.hDevNames, m_pageSetup.hDevMode, caps) && caps.nLogPixelsX > 0 &&
        caps.nLogPixelsY > 0) {
        m_szPaperTwips = CSize(MulDiv(caps.nPhysicalWidth, 1440, caps.nLogPixelsX),
                               MulDiv(caps.nPhysicalHeight, 1440, caps.nLogPixelsY));
    } else {
        m_szPaperTwips = CSize(kLetterTwipsX, kLetterTwipsY);
        cx = kFallbackWidth;
        cy = kFallbackHeight;
    }
    m_rcPrintOffsets = FOPRect(offsets[0], offsets[1], offsets[2], offsets[3]);
    rcResult = CRect(0, 0, cx, cy);
    return rcResult;
}

void CFODataModel::UpdatePageFromPrinter()
{
    FOAppPrinter& printer = FOGetAppPrinter();
    FOPrinterCaps caps;
    if (!printer.GetPrinterCaps(m_pageSetup.hDevNames, m_pageSetup.hDevMode, caps) && !m_pageSetup.hDevNames) {
        // No printer: the page takes the application's default printer when it has one now.
        // A page that names a printer keeps it, and every page keeps its margins.
        FOPrinterBlock* pDevNames = nullptr;
        FOPrinterBlock* pDevMode = nullptr;
        if (printer.GetPrinterDeviceDefaults(pDevNames, pDevMode)) {
            FOFreePrinterBlock(pDevNames);
            FOFreePrinterBlock(pDevMode);
            const RECT rcMargins = m_pageSetup.rtMargin;
            InitPageSetup();
            m_pageSetup.rtMargin = rcMargins;
        }
    }
    RecalcPageFromSetup();
    if (!m_bFormLayout && m_nPageLayoutMode)
        SetCanvasSize(PagesCanvas(m_rcCanvas, m_rcPage, m_nPagesAcross, m_nPagesDown));
}

int CFODataModel::CalcPagesAcross()
{
    m_nPagesAcross = Clamp((static_cast<long long>(m_rcCanvas.right) - m_rcCanvas.left) / std::max(1, m_rcPage.Width()));
    return m_nPagesAcross;
}

int CFODataModel::CalcPagesDown()
{
    m_nPagesDown = Clamp((static_cast<long long>(m_rcCanvas.bottom) - m_rcCanvas.top) / std::max(1, m_rcPage.Height()));
    return m_nPagesDown;
}

void CFODataModel::SetPagesAcrossAndUpdate(int nAcross, int nDown)
{
    UpdatePageFromPrinter();
    m_nPageLayoutMode = 1;
    // A canvas spans one page at least.
    m_nPagesAcross = std::max(1, nAcross);
    m_nPagesDown = std::max(1, nDown);
    SetCanvasSize(PagesCanvas(m_rcCanvas, m_rcPage, m_nPagesAcross, m_nPagesDown));
}

void CFODataModel::SetPageSize(const RECT& rect) { SetCanvasSize(rect); }

void CFODataModel::SetPageSizeAndCaption(const RECT& rect, const CString& strCaption)
{
    SetCanvasSize(rect);
    if (CFOFormProperties* pForm = GetFormProperties())
        pForm->m_strCaption = strCaption;
    SetModifiedFlag(TRUE);
}

// --- printer blocks

FOPrinterBlock* CFODataModel::CopyGlobalHandle(const FOPrinterBlock* pBlock) { return FOCopyPrinterBlock(pBlock); }

BOOL CFODataModel::PaperSizeFromDevMode(const FOPrinterBlock* pDevMode, DWORD& nUnitFlag, POINT& size) const
{
    if (!pDevMode || FOIsPlaceholderBlock(pDevMode))
        return FALSE;
    return FOPaperSizeFromDevMode(pDevMode, nUnitFlag, size);
}

void CFODataModel::GetPrinterHandles(FOPageSetupRecord& record)
{
    if (ReadPrinterDefaults() != 1)
        SetModifiedFlag(TRUE);
    record.hDevNames = CopyGlobalHandle(m_pageSetup.hDevNames);
    record.hDevMode = CopyGlobalHandle(m_pageSetup.hDevMode);
}

void CFODataModel::SetPrinterHandles(const FOPageSetupRecord& record)
{
    FreePrinterBlocks();
    m_pageSetup.hDevNames = CopyGlobalHandle(record.hDevNames);
    m_pageSetup.hDevMode = CopyGlobalHandle(record.hDevMode);
}

int CFODataModel::ReadPrinterDefaults()
{
    FOAppPrinter& printer = FOGetAppPrinter();
    if (!m_pageSetup.hDevNames) {
        // The margins stay in the unit they are kept in.
        const RECT rcMargins = m_pageSetup.rtMargin;
        const DWORD nUnit = GetPageSetupUnits();
        InitPageSetup();
        if (nUnit)
            SetPageSetupUnits(nUnit);
        m_pageSetup.rtMargin = rcMargins;
        return 0;
    }
    FOPrinterCaps caps;
    if (printer.GetPrinterCaps(m_pageSetup.hDevNames, m_pageSetup.hDevMode, caps))
        return 1;
    // The printer is gone: the default printer takes its place with the old paper and
    // orientation.
    FOPrinterBlock* pDevNames = nullptr;
    FOPrinterBlock* pDevMode = nullptr;
    if (!printer.GetPrinterDeviceDefaults(pDevNames, pDevMode))
        return 0;
    FOFreePrinterBlock(m_pageSetup.hDevNames);
    m_pageSetup.hDevNames = pDevNames;
    if (!pDevMode)
        pDevMode = FODevMode::Create(FODevNames(pDevNames).GetName(1));
    FODevMode fresh(pDevMode);
    FODevMode old(FOIsPlaceholderBlock(m_pageSetup.hDevMode) ? nullptr : m_pageSetup.hDevMode);
    if (old.IsValid() && fresh.IsValid()) {
        fresh.SetOrientation(old.GetOrientation());
        fresh.SetPaperSize(old.GetPaperSize());
        fresh.SetPaperLength(old.GetPaperLength());
        fresh.SetPaperWidth(old.GetPaperWidth());
        // A custom length and width count only where they counted before: a zero size must
        // not take the place of the paper code.
        constexpr DWORD kCustom = FO_DM_PAPERLENGTH | FO_DM_PAPERWIDTH;
        fresh.SetFields((fresh.GetFields() & ~kCustom) | (old.GetFields() & kCustom));
    }
    FOFreePrinterBlock(m_pageSetup.hDevMode);
    m_pageSetup.hDevMode = pDevMode;
    return 0;
}

int CFODataModel::TakeAppPrinterDefaults()
{
    FOPrinterBlock* pDevNames = nullptr;
    FOPrinterBlock* pDevMode = nullptr;
    if (!FOGetAppPrinter().GetPrinterDeviceDefaults(pDevNames, pDevMode))
        return 0;
    FreePrinterBlocks();
    m_pageSetup.hDevNames = pDevNames;
    m_pageSetup.hDevMode = pDevMode;
    return 1;
}

void CFODataModel::SelectPrinter()
{
    FOGetAppPrinter().SelectPrinter(CopyGlobalHandle(m_pageSetup.hDevNames), CopyGlobalHandle(m_pageSetup.hDevMode));
}

int CFODataModel::GetLocaleMeasure()
{
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? 1 : 0;
}

// --- form layout

void CFODataModel::SetFormLayout(BOOL bOn)
{
    m_bFormLayout = bOn;
    if (CFOFormProperties* pForm = GetFormProperties()) {
        const int kOff[] = {P_ID_FORM_3DBORDER, P_ID_FORM_CLOSEBUTTON, P_ID_FORM_TITLEBAR, P_ID_FORM_ICON};
        for (int nId : kOff) {
            pForm->SetPropValue(nId, BoolValue(FALSE));
            NotifyFormChange(nId, pForm);
        }
        if (bOn) {
            pForm->SetPropValue(P_ID_FORM_GRID, BoolValue(FALSE));
            NotifyFormChange(P_ID_FORM_GRID, pForm);
        }
        pForm->SetPropValue(P_ID_FORM_MARGIN, BoolValue(FALSE));
        NotifyFormChange(P_ID_FORM_MARGIN, pForm);
        pForm->SetPropValue(P_ID_FORM_PAGE_BK_COLOR, ColorValue(0xD6D1CD));
        NotifyFormChange(P_ID_FORM_PAGE_BK_COLOR, pForm);
    }
    if (!bOn)
        UpdatePageFromPrinter();
}
