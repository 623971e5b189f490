#include "spoolerprinter.h"

#include "spooler.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kSizeTolerance = 2.0;  // points

bool SameSize(double a, double b)
{
    return std::fabs(a - b) <= kSizeTolerance;
}

// The paper code of a size in points; 0 when the table has none.
short PaperCodeOf(double dWidth, double dLength)
{
    for (int nCode = 1; nCode <= 256; ++nCode) {
        const FOPaperEntry* pEntry = FOFindPaper(nCode);
        if (!pEntry)
            continue;
        const double dPerInch = pEntry->nUnit == FO_PSD_INHUNDREDTHSOFMILLIMETERS ? 2540.0 : 1000.0;
        if (SameSize(pEntry->nWidth * kPointsPerInch / dPerInch, dWidth) &&
            SameSize(pEntry->nHeight * kPointsPerInch / dPerInch, dLength))
            return static_cast<short>(nCode);
    }
    return 0;
}

// A queue's caps as the spooler gave them a moment ago: every page made or read asks for its
// printer's figures, and a template of many pages asked the spooler many times a second.
BOOL QueueCaps(const CString& strQueue, SpoolerQueueCaps& caps)
{
    constexpr auto kFresh = std::chrono::seconds(2);
    static std::mutex lock;
    static CString strLast;
    static SpoolerQueueCaps last;
    static BOOL bLast = FALSE;
    static std::chrono::steady_clock::time_point at;
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!strLast.IsEmpty() && strLast == strQueue && now - at < kFresh) {
            caps = last;
            return bLast;
        }
    }
    const BOOL bFound = SpoolerGetQueueCaps(strQueue, caps);
    std::lock_guard<std::mutex> guard(lock);
    strLast = strQueue;
    last = caps;
    bLast = bFound;
    at = now;
    return bFound;
}

int ToPixels(double dPoints, int nDpi)
{
    return static_cast<int>(std::lround(dPoints * nDpi / kPointsPerInch));
}

}  // namespace

BOOL CSpoolerAppPrinter::GetPrinterDeviceDefaults(FOPrinterBlock*& pDevNames, FOPrinterBlock*& pDevMode)
{
    // A selected printer the spooler does not know (a page's printer of another machine, or a
    // page that names none) gives way to the default queue.
    if (m_pDevNames && !FOIsPlaceholderBlock(m_pDevNames) && FODevNames(m_pDevNames).GetName(1).IsEmpty())
        SelectPrinter(nullptr, nullptr);
    else if (m_pDevNames) {
        FOPrinterCaps caps;
        if (!GetPrinterCaps(m_pDevNames, m_pDevMode, caps))
            SelectPrinter(nullptr, nullptr);
    }
    if (!m_pDevNames) {
        const CString strQueue = SpoolerGetDefaultDestination();
        if (strQueue.IsEmpty()) {
            pDevNames = pDevMode = nullptr;
            return FALSE;
        }
        CString strUri;
        std::vector<SpoolerDestination> dests;
        SpoolerGetDestinations(dests);
        for (const SpoolerDestination& d : dests)
            if (d.strName == strQueue)
                strUri = d.strDeviceUri;
        FOPrinterBlock* pNames = FODevNames::Create(u"CUPS", strQueue, strUri);
        FOPrinterBlock* pMode = FODevMode::Create(strQueue);
        FODevMode mode(pMode);
        mode.SetOrientation(FO_DMORIENT_PORTRAIT);
        mode.SetCopies(1);
        SpoolerQueueCaps caps;
        if (QueueCaps(strQueue, caps) && caps.nDefaultPaper >= 0) {
            const SpoolerPaper& paper = caps.papers[static_cast<std::size_t>(caps.nDefaultPaper)];
            const short nCode = PaperCodeOf(paper.dWidth, paper.dLength);
            if (nCode)
                mode.SetPaperSize(nCode);
            else {
                mode.SetPaperSize(FO_DMPAPER_USER);
                // Tenths of a millimetre.
                mode.SetPaperWidth(static_cast<short>(std::lround(paper.dWidth * 254.0 / kPointsPerInch)));
                mode.SetPaperLength(static_cast<short>(std::lround(paper.dLength * 254.0 / kPointsPerInch)));
            }
        }
        SelectPrinter(pNames, pMode);
    }
    return FOAppPrinter::GetPrinterDeviceDefaults(pDevNames, pDevMode);
}

BOOL CSpoolerAppPrinter::GetPrinterCaps(const FOPrinterBlock* pDevNames, const FOPrinterBlock* pDevMode,
                                        FOPrinterCaps& caps)
{
    caps = FOPrinterCaps();
    if (!pDevNames || FOIsPlaceholderBlock(pDevNames))
        return FALSE;
    const CString strQueue = FODevNames(pDevNames).GetName(1);
    SpoolerQueueCaps queue;
    if (strQueue.IsEmpty() || !QueueCaps(strQueue, queue))
        return FALSE;

    // The sheet: the settings' paper when they name one, else the queue's default, else letter;
    // its printable part from the queue's paper of that size, else all of it.
    SpoolerPaper sheet{CString(), 612, 792, 0, 0, 612, 792};
    if (queue.nDefaultPaper >= 0)
        sheet = queue.papers[static_cast<std::size_t>(queue.nDefaultPaper)];
    bool bLandscape = false;
    DWORD nUnit = 0;
    POINT size{0, 0};
    if (pDevMode && !FOIsPlaceholderBlock(pDevMode) && FOPaperSizeFromDevMode(pDevMode, nUnit, size) && size.x > 0 &&
        size.y > 0) {
        const double dPerInch = nUnit == FO_PSD_INHUNDREDTHSOFMILLIMETERS ? 2540.0 : 1000.0;
        double dWidth = size.x * kPointsPerInch / dPerInch;
        double dLength = size.y * kPointsPerInch / dPerInch;
        // The size comes turned for landscape; the queue lists its sheets upright.
        bLandscape = FODevMode(const_cast<FOPrinterBlock*>(pDevMode)).GetOrientation() == FO_DMORIENT_LANDSCAPE;
        if (bLandscape)
            std::swap(dWidth, dLength);
        sheet = SpoolerPaper{CString(), dWidth, dLength, 0, 0, dWidth, dLength};
        for (const SpoolerPaper& p : queue.papers)
            if (SameSize(p.dWidth, dWidth) && SameSize(p.dLength, dLength)) {
                sheet = p;
                break;
            }
    }
    // Margins of the upright sheet: left, top, right, bottom.
    double dLeft = sheet.dLeft, dTop = sheet.dLength - sheet.dTop;
    double dRight = sheet.dWidth - sheet.dRight, dBottom = sheet.dBottom;
    double dWidth = sheet.dWidth, dLength = sheet.dLength;
    if (bLandscape) {
        // Turned a quarter counter-clockwise: the upright bottom edge becomes the left one.
        const double l = dBottom, t = dLeft, r = dTop, b = dRight;
        dLeft = l, dTop = t, dRight = r, dBottom = b;
        std::swap(dWidth, dLength);
    }
    caps.nLogPixelsX = queue.nResolutionX;
    caps.nLogPixelsY = queue.nResolutionY;
    caps.nPhysicalWidth = ToPixels(dWidth, queue.nResolutionX);
    caps.nPhysicalHeight = ToPixels(dLength, queue.nResolutionY);
    caps.nPhysicalOffsetX = ToPixels(dLeft, queue.nResolutionX);
    caps.nPhysicalOffsetY = ToPixels(dTop, queue.nResolutionY);
    caps.nHorzRes = ToPixels(dWidth - dLeft - dRight, queue.nResolutionX);
    caps.nVertRes = ToPixels(dLength - dTop - dBottom, queue.nResolutionY);
    return TRUE;
}

void InstallSpoolerAppPrinter()
{
    static CSpoolerAppPrinter printer;
    FOSetAppPrinter(&printer);
}
