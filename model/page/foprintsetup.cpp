/*
 * Keeps printer settings as raw byte blocks and works out paper sizes, device figures and margins
 * from them. FODevMode and FODevNames are views that read and write 16-bit little-endian fields in
 * a block they do not own. A paper code read from the device mode is looked up in a fixed table,
 * and FOAppPrinter turns the resulting size into pixels, from which FOGetPrinterMargins takes the
 * borders. FOAppPrinter owns its two blocks and hands out copies, so whoever receives a copy must
 * free it with FOFreePrinterBlock.
 */
#include "page/foprintsetup.h"
#include "afxjoints.h"

#include "geometry/founits.h"

#include <cstdint>

// The placeholder has no bytes behind it, so it copies to null just as null does.
FOPrinterBlock* FOCopyPrinterBlock(const FOPrinterBlock* pBlock)
{
    return pBlock && !FOIsPlaceholderBlock(pBlock) ? new FOPrinterBlock(pBlock->GetBytes()) : nullptr;
}

// The placeholder was never allocated and must not reach delete. The pointer is nulled in every
// case, so a second call does nothing.
void FOFreePrinterBlock(FOPrinterBlock*& pBlock)
{
    if (!FOIsPlaceholderBlock(pBlock))
        delete pBlock;
    pBlock = nullptr;
}

bool FOIsPlaceholderBlock(const FOPrinterBlock* pBlock) { return reinterpret_cast<std::intptr_t>(pBlock) == -1; }

#include <QPageSize>
#include <QSizeF>

#include <cmath>
#include <cstring>

namespace {

constexpr DWORD kInch = FO_PSD_INTHOUSANDTHSOFINCHES;
constexpr DWORD kMm = FO_PSD_INHUNDREDTHSOFMILLIMETERS;

// In lookup order; 66 occurs twice with equal values.
const FOPaperEntry kPapers[] = {
    {1, 8500, 11000, kInch},   {5, 8500, 14000, kInch},   {9, 21000, 29700, kMm},    {24, 17000, 22000, kInch},
    {25, 22000, 34000, kInch}, {26, 34000, 44000, kInch}, {2, 8500, 11000, kInch},   {3, 11000, 17000, kInch},
    {4, 17000, 11000, kInch},  {6, 5500, 8500, kInch},    {7, 7250, 10500, kInch},   {66, 42000, 59400, kMm},
    {8, 29700, 42000, kMm},    {10, 21000, 29700, kMm},   {11, 14800, 21000, kMm},   {12, 25000, 35400, kMm},
    {13, 18200, 25700, kMm},   {14, 8500, 13000, kInch},  {15, 21500, 27500, kMm},   {16, 10000, 14000, kInch},
    {17, 11000, 17000, kInch}, {18, 8500, 11000, kInch},  {19, 3875, 8875, kInch},   {20, 4125, 9500, kInch},
    {21, 4500, 10375, kInch},  {22, 4750, 11000, kInch},  {23, 5000, 11500, kInch},  {27, 11000, 22000, kMm},
    {28, 16200, 22900, kMm},   {29, 32400, 45800, kMm},   {30, 22900, 32400, kMm},   {31, 11400, 16200, kMm},
    {32, 11400, 22900, kMm},   {33, 25000, 35300, kMm},   {34, 17600, 25000, kMm},   {35, 17600, 12500, kMm},
    {36, 11000, 23000, kMm},   {37, 3875, 7500, kInch},   {38, 3625, 6500, kInch},   {39, 14875, 10000, kInch},
    {40, 8500, 12000, kInch},  {41, 8500, 13000, kInch},  {42, 25000, 35300, kMm},   {43, 10000, 14800, kMm},
    {44, 9000, 11000, kInch},  {45, 10000, 11000, kInch}, {46, 15000, 11000, kInch}, {47, 22000, 22000, kMm},
    {50, 9750, 12000, kInch},  {51, 9750, 15000, kInch},  {52, 11690, 18000, kInch}, {53, 9270, 12690, kInch},
    {54, 8750, 11000, kInch},  {55, 21000, 29700, kMm},   {56, 9750, 12000, kInch},  {57, 22700, 35600, kMm},
    {58, 30500, 48700, kMm},   {59, 8500, 12690, kInch},  {60, 21000, 33000, kMm},   {61, 14800, 21000, kMm},
    {62, 18200, 25700, kMm},   {63, 32200, 44500, kMm},   {64, 17400, 23500, kMm},   {65, 20100, 27600, kMm},
    {66, 42000, 59400, kMm},   {67, 29700, 42000, kMm},   {68, 32200, 44500, kMm},
};

// Codes Qt knows by name.
struct QtPaper {
    int nCode;
    QPageSize::PageSizeId id;
};
// Searched before kPapers; a code absent here, such as 15, gets a custom size from that table
// instead.
const QtPaper kQtPapers[] = {
    {1, QPageSize::Letter},     {2, QPageSize::Letter},    {3, QPageSize::Tabloid},  {4, QPageSize::Ledger},
    {5, QPageSize::Legal},      {6, QPageSize::Statement}, {7, QPageSize::Executive}, {8, QPageSize::A3},
    {9, QPageSize::A4},         {10, QPageSize::A4},       {11, QPageSize::A5},      {12, QPageSize::B4},
    {13, QPageSize::B5},        {14, QPageSize::Folio},    {16, QPageSize::Imperial10x14},
    {17, QPageSize::Ledger},    {18, QPageSize::Note},     {19, QPageSize::Envelope9},
    {20, QPageSize::Comm10E},   {21, QPageSize::Envelope11}, {22, QPageSize::Envelope12},
    {23, QPageSize::Envelope14}, {24, QPageSize::ArchC},   {25, QPageSize::ArchD},   {26, QPageSize::ArchE},
    {27, QPageSize::DLE},       {28, QPageSize::C5E},      {29, QPageSize::EnvelopeC3}, {30, QPageSize::EnvelopeC4},
    {31, QPageSize::EnvelopeC6}, {33, QPageSize::EnvelopeB4}, {34, QPageSize::EnvelopeB5},
    {35, QPageSize::EnvelopeB6}, {37, QPageSize::EnvelopeMonarch}, {38, QPageSize::EnvelopePersonal},
    {66, QPageSize::A2},        {67, QPageSize::A3},
};

// Whole 16-bit characters in the block; an odd last byte is not counted, so 221 bytes give 110.
std::size_t Chars(const FOPrinterBlock* pBlock) { return pBlock ? pBlock->GetSize() / 2 : 0; }

// Does no bounds check: the caller keeps i below Chars(pBlock), which also rules out a null block.
// The low byte comes first.
char16_t CharAt(const FOPrinterBlock* pBlock, std::size_t i)
{
    const BYTE* p = pBlock->GetBytes().data() + i * 2;
    return static_cast<char16_t>(p[0] | (p[1] << 8));
}

// The terminated text from a character index, stopping at the end of the block.
CString TextAt(const FOPrinterBlock* pBlock, std::size_t nStart, std::size_t nMax)
{
    std::u16string s;
    const std::size_t n = Chars(pBlock);
    // nMax counts from nStart, so a name that fills its field without a terminator still ends
    // there.
    for (std::size_t i = nStart; i < n && i - nStart < nMax; ++i) {
        const char16_t c = CharAt(pBlock, i);
        if (c == 0)
            break;
        s.push_back(c);
    }
    return CString(s.c_str());
}

// Writes no terminator and does not grow the buffer. Callers pass zeroed bytes with room for the
// text, and the zero left after it ends the string.
void PutText(std::vector<BYTE>& bytes, std::size_t nByteOffset, const CString& str, std::size_t nMaxChars)
{
    const int n = str.GetLength();
    for (int i = 0; i < n && static_cast<std::size_t>(i) < nMaxChars; ++i) {
        const char16_t c = str[i];
        bytes[nByteOffset + i * 2] = static_cast<BYTE>(c & 0xFF);
        bytes[nByteOffset + i * 2 + 1] = static_cast<BYTE>(c >> 8);
    }
}

}  // namespace

FOPrinterBlock* FODevMode::Create(const CString& strDevice)
{
    std::vector<BYTE> bytes(kPublicSize, 0);
    // The name field is 64 bytes, or 32 characters; stopping at 31 leaves the last one zero as the
    // terminator.
    PutText(bytes, 0, strDevice, 31);
    bytes[64] = 0x01;  // version 0x401
    bytes[65] = 0x04;
    // The public size as a 16-bit value: 220 is stored as DC 00.
    bytes[68] = static_cast<BYTE>(kPublicSize & 0xFF);
    bytes[69] = static_cast<BYTE>(kPublicSize >> 8);
    return new FOPrinterBlock(std::move(bytes));
}

CString FODevMode::GetDeviceName() const { return m_pBlock ? TextAt(m_pBlock, 0, 32) : CString(); }

DWORD FODevMode::GetFields() const
{
    if (!IsValid())
        return 0;
    const BYTE* p = m_pBlock->GetBytes().data() + kFieldsOffset;
    // Each byte is widened to DWORD before its shift, so the top byte cannot run into the sign bit
    // of an int.
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

void FODevMode::SetFields(DWORD dwFields)
{
    if (!IsValid())
        return;
    BYTE* p = m_pBlock->GetBytes().data() + kFieldsOffset;
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(dwFields >> (8 * i));
}

// The cast to short restores the sign: bytes FF FF read as -1. The field at offset 82 needs a
// block of at least 84 bytes.
short FODevMode::GetShort(std::size_t nOffset) const
{
    if (!m_pBlock || m_pBlock->GetSize() < nOffset + 2)
        return 0;
    const BYTE* p = m_pBlock->GetBytes().data() + nOffset;
    return static_cast<short>(p[0] | (p[1] << 8));
}

void FODevMode::SetShort(std::size_t nOffset, short nValue, DWORD dwFieldBit)
{
    if (!m_pBlock || m_pBlock->GetSize() < nOffset + 2)
        return;
    BYTE* p = m_pBlock->GetBytes().data() + nOffset;
    const auto u = static_cast<unsigned short>(nValue);
    p[0] = static_cast<BYTE>(u & 0xFF);
    p[1] = static_cast<BYTE>(u >> 8);
    // Only adds the bit. After SetPaperSize, length and width bits set earlier stay on, and
    // FOPaperSizeFromDevMode prefers those measures to the code; SetFields can clear them.
    SetFields(GetFields() | dwFieldBit);
}

FOPrinterBlock* FODevNames::Create(const CString& strDriver, const CString& strDevice, const CString& strOutput)
{
    const CString names[3] = {strDriver, strDevice, strOutput};
    // Offsets count characters, not bytes, and the first name follows the four header words. For
    // "ab", "c" and an empty name they are 4, 7 and 9, and the block has 10 characters, or 20
    // bytes. The extra 1 per name is its terminator; the fourth header word stays 0.
    std::size_t nChars = 4;
    WORD offsets[3];
    for (int i = 0; i < 3; ++i) {
        offsets[i] = static_cast<WORD>(nChars);
        nChars += static_cast<std::size_t>(names[i].GetLength()) + 1;
    }
    std::vector<BYTE> bytes(nChars * 2, 0);
    for (int i = 0; i < 3; ++i) {
        bytes[i * 2] = static_cast<BYTE>(offsets[i] & 0xFF);
        bytes[i * 2 + 1] = static_cast<BYTE>(offsets[i] >> 8);
        PutText(bytes, offsets[i] * 2u, names[i], names[i].GetLength());
    }
    return new FOPrinterBlock(std::move(bytes));
}

CString FODevNames::GetName(int nSlot) const
{
    if (!m_pBlock || nSlot < 0 || nSlot > 2 || Chars(m_pBlock) < 4)
        return CString();
    const std::size_t nOffset = CharAt(m_pBlock, static_cast<std::size_t>(nSlot));
    // An offset below 4 would point into the header words themselves.
    if (nOffset < 4 || nOffset >= Chars(m_pBlock))
        return CString();
    return TextAt(m_pBlock, nOffset, Chars(m_pBlock));
}

// The first match wins. The entry belongs to the static table, so callers must not free it.
const FOPaperEntry* FOFindPaper(int nCode)
{
    for (const FOPaperEntry& e : kPapers)
        if (e.nCode == nCode)
            return &e;
    return nullptr;
}

QPageSize FOPaperCodeToPageSize(int nCode)
{
    for (const QtPaper& q : kQtPapers)
        if (q.nCode == nCode)
            return QPageSize(q.id);
    const FOPaperEntry* pEntry = FOFindPaper(nCode);
    if (!pEntry)
        return QPageSize();
    // Table measures are hundredths of a millimetre or thousandths of an inch: code 15, at 21500
    // by 27500, becomes 215 by 275 mm.
    if (pEntry->nUnit == kMm)
        return QPageSize(QSizeF(pEntry->nWidth / 100.0, pEntry->nHeight / 100.0), QPageSize::Millimeter);
    return QPageSize(QSizeF(pEntry->nWidth / 1000.0, pEntry->nHeight / 1000.0), QPageSize::Inch);
}

BOOL FOPaperSizeFromDevMode(const FOPrinterBlock* pDevMode, DWORD& nUnit, POINT& size)
{
    // FODevMode takes a non-const block; the cast holds because only its getters are called here.
    FODevMode dm(const_cast<FOPrinterBlock*>(pDevMode));
    if (!dm.IsValid())
        return FALSE;
    const DWORD dwFields = dm.GetFields();
    // Both bits are needed; with just one, the paper code decides. The block stores tenths of a
    // millimetre, so a length of 2970 becomes 29700 hundredths. Orientation does not swap these
    // custom measures.
    if ((dwFields & FO_DM_PAPERLENGTH) && (dwFields & FO_DM_PAPERWIDTH)) {
        nUnit = kMm;
        size.x = dm.GetPaperWidth() * 10;
        size.y = dm.GetPaperLength() * 10;
        return TRUE;
    }
    if (!(dwFields & FO_DM_PAPERSIZE))
        return FALSE;
    const FOPaperEntry* pEntry = FOFindPaper(dm.GetPaperSize());
    // A code the table lacks is treated as a letter sheet in thousandths of an inch.
    int cx = 8500, cy = 11000;
    nUnit = kInch;
    if (pEntry) {
        nUnit = pEntry->nUnit;
        cx = pEntry->nWidth;
        cy = pEntry->nHeight;
    }
    // The orientation value is used whatever its field bit says. A4 in landscape gives 29700 by
    // 21000. A value other than 1 or 2 answers FALSE with nUnit already set and size untouched.
    switch (dm.GetOrientation()) {
    case FO_DMORIENT_PORTRAIT:
        size.x = cx;
        size.y = cy;
        return TRUE;
    case FO_DMORIENT_LANDSCAPE:
        size.x = cy;
        size.y = cx;
        return TRUE;
    default:
        return FALSE;
    }
}

// --- the application's printer

FOAppPrinter::~FOAppPrinter()
{
    FOFreePrinterBlock(m_pDevNames);
    FOFreePrinterBlock(m_pDevMode);
}

// The names block decides whether there is a printer; TRUE can come with a null device mode. The
// incoming pointers are overwritten without being freed, so the caller releases its old blocks
// first.
BOOL FOAppPrinter::GetPrinterDeviceDefaults(FOPrinterBlock*& pDevNames, FOPrinterBlock*& pDevMode)
{
    pDevNames = nullptr;
    pDevMode = nullptr;
    if (!m_pDevNames)
        return FALSE;
    pDevNames = FOCopyPrinterBlock(m_pDevNames);
    pDevMode = FOCopyPrinterBlock(m_pDevMode);
    return TRUE;
}

void FOAppPrinter::SelectPrinter(FOPrinterBlock* pDevNames, FOPrinterBlock* pDevMode)
{
    // Selecting a block that is already held must not free it, or the member would be left
    // pointing at deleted memory. This lets a caller keep the names and change just the device
    // mode.
    if (pDevNames != m_pDevNames)
        FOFreePrinterBlock(m_pDevNames);
    if (pDevMode != m_pDevMode)
        FOFreePrinterBlock(m_pDevMode);
    m_pDevNames = pDevNames;
    m_pDevMode = pDevMode;
}

BOOL FOAppPrinter::GetPrinterCaps(const FOPrinterBlock* pDevNames, const FOPrinterBlock* pDevMode,
                                  FOPrinterCaps& caps)
{
    // Cleared first, so a FALSE answer leaves all figures at 0.
    caps = FOPrinterCaps();
    if (!pDevNames || FOIsPlaceholderBlock(pDevNames))
        return FALSE;
    constexpr int kDpi = 600;
    // Paper in thousandths of an inch; a letter sheet when the settings name none.
    double dWidth = 8500.0, dHeight = 11000.0;
    DWORD nUnit = 0;
    POINT size{0, 0};
    if (pDevMode && !FOIsPlaceholderBlock(pDevMode) && FOPaperSizeFromDevMode(pDevMode, nUnit, size) && size.x > 0 &&
        size.y > 0) {
        // 2540 hundredths of a millimetre make an inch. A4's 21000 becomes about 8267.7
        // thousandths and then 4961 pixels; the letter width of 8500 gives 5100.
        const double dPerInch = nUnit == FO_PSD_INHUNDREDTHSOFMILLIMETERS ? 2540.0 : 1000.0;
        dWidth = size.x * 1000.0 / dPerInch;
        dHeight = size.y * 1000.0 / dPerInch;
    }
    caps.nLogPixelsX = caps.nLogPixelsY = kDpi;
    caps.nPhysicalWidth = static_cast<int>(dWidth * kDpi / 1000.0 + 0.5);
    caps.nPhysicalHeight = static_cast<int>(dHeight * kDpi / 1000.0 + 0.5);
    // The printable area equals the sheet and the offsets stay 0, so margins from this class come
    // out as 0.
    caps.nHorzRes = caps.nPhysicalWidth;
    caps.nVertRes = caps.nPhysicalHeight;
    return TRUE;
}

namespace {

FOAppPrinter* g_pInstalledPrinter = nullptr;
AFX_JOINT("FOSetAppPrinter", g_pInstalledPrinter == nullptr);

}  // namespace

FOAppPrinter& FOGetAppPrinter()
{
    static FOAppPrinter builtIn;
    // Looked up on each call, so a reference kept from before FOSetAppPrinter may not be the
    // current printer. Blocks selected into the built-in one are not passed on to an installed
    // one.
    return g_pInstalledPrinter ? *g_pInstalledPrinter : builtIn;
}

void FOSetAppPrinter(FOAppPrinter* pPrinter) { g_pInstalledPrinter = pPrinter; }

// Any flag other than hundredths of a millimetre counts as thousandths of an inch, for source and
// target alike. 8500 thousandths give 21590 hundredths of a millimetre.
int ConvertPageSetupMeasure(int nValue, DWORD nFrom, DWORD nTo)
{
    const bool bToMm = nTo == FO_PSD_INHUNDREDTHSOFMILLIMETERS;
    const int nTarget = bToMm ? FO_UNIT_MILLIMETER : FO_UNIT_INCH;
    const double dFactor = bToMm ? 100.0 : 1000.0;
    const double d = nFrom == FO_PSD_INHUNDREDTHSOFMILLIMETERS
                         ? FOUnitConverter::MillimetresToUnit(nTarget, nValue / 100.0)
                         : FOUnitConverter::InchesToUnit(nTarget, nValue / 1000.0);
    const double r = d * dFactor;
    // The limits are tested as doubles, because a value outside the int range cannot be cast
    // meaningfully. 2000000000 thousandths of an inch would be 5080000000 hundredths of a
    // millimetre and stops at the largest int.
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return static_cast<int>(-2147483647 - 1);
    // To the nearest: truncated, 8.5 in came out 215.89 mm and each change of units lost a unit.
    return static_cast<int>(std::lround(r));
}

void FOGetPrinterMargins(FOAppPrinter& app, const FOPrinterBlock* pDevNames, const FOPrinterBlock* pDevMode,
                         RECT& rect, DWORD nUnits)
{
    rect = RECT{0, 0, 0, 0};
    FOPrinterCaps caps;
    if (!app.GetPrinterCaps(pDevNames, pDevMode, caps))
        return;
    rect.left = caps.nPhysicalOffsetX;
    rect.top = caps.nPhysicalOffsetY;
    // What remains of the sheet after the printable width and the left offset: 5100 wide, 4900
    // printable and an offset of 100 leave 100 on the right.
    rect.right = caps.nPhysicalWidth - caps.nHorzRes - caps.nPhysicalOffsetX;
    rect.bottom = caps.nPhysicalHeight - caps.nVertRes - caps.nPhysicalOffsetY;
    // Any other unit value, 0 included, leaves the borders in device pixels.
    if (nUnits != FO_PSD_INTHOUSANDTHSOFINCHES && nUnits != FO_PSD_INHUNDREDTHSOFMILLIMETERS)
        return;
    // Without a resolution the pixels cannot be converted, and the divisions below would be by
    // zero.
    if (caps.nLogPixelsX <= 0 || caps.nLogPixelsY <= 0) {
        rect = RECT{0, 0, 0, 0};
        return;
    }
    // As sizes: positive, rounded as the device's mapping would.
    const double dPerInch = nUnits == FO_PSD_INTHOUSANDTHSOFINCHES ? 1000.0 : 2540.0;
    auto conv = [dPerInch](LONG v, int dpi) {
        // Adding 0.5 and truncating rounds to nearest only for values of 0 or more, hence the
        // absolute value first. At 600 dpi, 100 pixels give 167 thousandths of an inch or 423
        // hundredths of a millimetre.
        const double d = std::abs(static_cast<double>(v)) * dPerInch / dpi;
        return static_cast<LONG>(d + 0.5);
    };
    // Left and right use the horizontal resolution, top and bottom the vertical one, since a
    // device may differ between the two.
    rect.left = conv(rect.left, caps.nLogPixelsX);
    rect.right = conv(rect.right, caps.nLogPixelsX);
    rect.top = conv(rect.top, caps.nLogPixelsY);
    rect.bottom = conv(rect.bottom, caps.nLogPixelsY);
}
