/*
 * Encodes a value with zint and paints the module grid through GDI+ with its frame, guard bars and
 * text. DrawSymbol drives the work: it encodes if needed, fetches brushes and fonts from the
 * owner, works out the module size and row heights, collects rectangles and fills them at the end.
 * Geometry is held in modules and becomes pixels through m_fModuleSize and the two offsets, which
 * must be set before a rectangle is added. With colouring the rectangles go into paths, without it
 * into two parallel bar lists. A failed encoding leaves its text in m_strError, and an error takes
 * the symbol's place.
 */
#include "barcode/pxbarcoderenderer.h"

#include "barcode/pxbarcodecolouring.h"
#include "barcode/pxbarcodesymbology.h"
#include "codepage.h"
#include "dc.h"
#include "gdiplus.h"
#include "geometry/foclamped.h"

#include <zint.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Gdiplus;

namespace {

std::vector<BarcodePrintError>& PrintErrors()
{
    // A local static is built on first use, so the list exists however early an error is added.
    static std::vector<BarcodePrintError> errors;
    return errors;
}

// A run whose every record fails keeps the first errors and counts the others.
constexpr std::size_t kKeptPrintErrors = 1000;

// The tallest bars, in modules; a frame far taller than wide may ask for more than an int holds.
constexpr int kMostHeightModules = 1 << 28;
std::size_t g_nPrintErrors = 0;

// Alpha 0x41 is about a quarter, so the text under the wash stays readable.
constexpr ARGB kRedWash = 0x41FF0000;

// The ANSI code pages whose first 128 characters are ASCII.
bool IsAsciiCodePage(UINT n)
{
    // A page missing from this list only costs time: ConvertInput then takes the full conversion
    // with its check.
    return n == 874 || n == 932 || n == 936 || n == 949 || n == 950 || (n >= 1250 && n <= 1258) || n == 20127 ||
           (n >= 28591 && n <= 28605) || n == 65001;
}

bool IsAscii(const CString& s)
{
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] >= 0x80)
            return false;
    return true;
}
// The side of the largest square that still fits a square of side 1 when turned by 45 degrees.
constexpr float kSin45 = 0.707106781186545f;

}  // namespace

const std::vector<BarcodePrintError>& GetBarcodePrintErrors() { return PrintErrors(); }
std::size_t GetBarcodePrintErrorCount() { return g_nPrintErrors; }
void ClearBarcodePrintErrors()
{
    PrintErrors().clear();
    g_nPrintErrors = 0;
}
void AddBarcodePrintError(const BarcodePrintError& error)
{
    // Counted before the limit is tested: after 1200 errors the list holds 1000 and the count says
    // 1200.
    ++g_nPrintErrors;
    if (PrintErrors().size() < kKeptPrintErrors)
        PrintErrors().push_back(error);
}

BarcodeSymbolRenderer::BarcodeSymbolRenderer()
    : m_pWash(std::make_unique<SolidBrush>(Color(kRedWash))), m_pPath(std::make_unique<GraphicsPath>(FillModeWinding)),
      m_pColouring(std::make_unique<BarcodeColouring>())
{
}

BarcodeSymbolRenderer::~BarcodeSymbolRenderer()
{
    // The symbol comes from ZBarcode_Create, so zint must release it.
    if (m_pSymbol)
        ZBarcode_Delete(m_pSymbol);
}

// Takes over the settings but no drawing state: the encoded symbol stays with the other renderer,
// and this one is marked changed so that it encodes its own.
void BarcodeSymbolRenderer::CopySettings(const BarcodeSymbolRenderer& o)
{
    m_nSymbology = o.m_nSymbology;
    m_strData = o.m_strData;
    m_strPrimary = o.m_strPrimary;
    m_nMirror = o.m_nMirror;
    m_nOutputOptions = o.m_nOutputOptions;
    m_nBorderWidth = o.m_nBorderWidth;
    m_nOption2 = o.m_nOption2;
    m_nOption1 = o.m_nOption1;
    m_nPdf417Option3 = o.m_nPdf417Option3;
    m_nInputMode = o.m_nInputMode;
    m_nWhitespaceWidth = o.m_nWhitespaceWidth;
    m_nSymbologyId = o.m_nSymbologyId;
    m_nShowText = o.m_nShowText;
    m_nCharSpacing = o.m_nCharSpacing;
    m_fBarGap = o.m_fBarGap;
    m_nDirection = o.m_nDirection;
    m_nTextYOffset = o.m_nTextYOffset;
    m_nLeadDigitOffset = o.m_nLeadDigitOffset;
    m_nSmallOuterDigits = o.m_nSmallOuterDigits;
    m_fModuleSize = 0;
    m_fXOffset = m_fYOffset = 0;
    m_strError.Empty();
    // Brushes and fonts belong to the owner and are fetched anew by PrepareDrawing; copied
    // pointers could outlive what they point to.
    m_pBarBrush = m_pTextBrush = nullptr;
    m_pTextFont = m_pSmallFont = nullptr;
    m_bMeasured = false;
    MarkChanged();
}

void BarcodeSymbolRenderer::SetSymbologyId(int n) { Assign(m_nSymbologyId, n); }
void BarcodeSymbolRenderer::SetSymbology(int n) { Assign(m_nSymbology, n); }
void BarcodeSymbolRenderer::SetData(const CString& s) { Assign(m_strData, s); }
void BarcodeSymbolRenderer::SetPrimary(const CString& s) { Assign(m_strPrimary, s); }
void BarcodeSymbolRenderer::SetMirror(int n) { Assign(m_nMirror, n); }
void BarcodeSymbolRenderer::SetOutputOptions(int n) { Assign(m_nOutputOptions, n); }
// Values are held to 1 to 20, so 0 becomes 1 and 50 becomes 20. EncodeSymbol later takes over the
// width that zint settles on.
void BarcodeSymbolRenderer::SetBorderWidth(int n) { Assign(m_nBorderWidth, std::clamp(n, 1, 20)); }
void BarcodeSymbolRenderer::SetOption2(int n) { Assign(m_nOption2, n); }
void BarcodeSymbolRenderer::SetOption1(int n) { Assign(m_nOption1, n); }
void BarcodeSymbolRenderer::SetPdf417Option3(int n) { Assign(m_nPdf417Option3, n); }
void BarcodeSymbolRenderer::SetInputMode(int n) { Assign(m_nInputMode, n); }
void BarcodeSymbolRenderer::SetWhitespaceWidth(int n) { Assign(m_nWhitespaceWidth, n); }
void BarcodeSymbolRenderer::SetShowText(int n) { Assign(m_nShowText, n); }
void BarcodeSymbolRenderer::SetCharSpacing(int n) { Assign(m_nCharSpacing, n); }
void BarcodeSymbolRenderer::SetBarGap(float f) { Assign(m_fBarGap, f); }
void BarcodeSymbolRenderer::SetDirection(int n) { Assign(m_nDirection, n); }

// Does not encode by itself: it reports the last encoding, and 0 while an error is set.
int BarcodeSymbolRenderer::GetSymbolWidth() const { return m_pSymbol && m_strError.IsEmpty() ? m_pSymbol->width : 0; }
int BarcodeSymbolRenderer::GetSymbolRows() const { return m_pSymbol && m_strError.IsEmpty() ? m_pSymbol->rows : 0; }

BOOL BarcodeSymbolRenderer::IsModuleSet(int nRow, int nColumn) const
{
    // Besides the symbol's own size, the limits of 200 rows and 144 bytes of 8 modules (1152
    // columns) bound the read from encoded_data. Outside them a module counts as light.
    if (!m_pSymbol || nRow < 0 || nColumn < 0 || nRow >= std::min(m_pSymbol->rows, 200) ||
        nColumn >= std::min(m_pSymbol->width, 144 * 8))
        return FALSE;
    // Modules are packed eight to a byte, lowest bit first: column 10 is bit 2 of byte 1.
    return (m_pSymbol->encoded_data[nRow][nColumn >> 3] >> (nColumn & 7)) & 1;
}

// The data and primary as zint's bytes: UTF-8 for QR and Micro QR, else the ANSI code page,
// which must hold every character.
BOOL BarcodeSymbolRenderer::ConvertInput(std::string& strData, std::string& strPrimary)
{
    const bool bUtf8 = m_nSymbology == BARCODE_QRCODE || m_nSymbology == BARCODE_MICROQR;
    const UINT nCodePage = static_cast<UINT>(GetAnsiCodePage());
    const auto convert = [&](const CString& s, std::string& out, const char16_t* pszWhat) {
        if (bUtf8) {
            out = s.ToUtf8();
            return true;
        }
        // ASCII is itself in the code pages that extend it.
        if (IsAsciiCodePage(nCodePage) && IsAscii(s)) {
            out.assign(s.GetString(), s.GetString() + s.GetLength());
            return true;
        }
        // The text is converted and converted back. A character the code page lacks comes back
        // different or not at all, so comparing the two catches losses that the conversion itself
        // does not report.
        CString back;
        if (!WideToMultiByteString(nCodePage, s, out) || !MultiByteToWideString(nCodePage, out.data(), out.size(), back)) {
            m_strError.Format(u"Error: code page %d is not available", static_cast<int>(nCodePage));
            return false;
        }
        if (back == s)
            return true;
        // The first difference marks the character to name in the message; a surrogate pair is
        // shown as two units so that it is not cut in half.
        int i = 0;
        while (i < s.GetLength() && i < back.GetLength() && s[i] == back[i])
            ++i;
        int nLen = i + 1 < s.GetLength() && s[i] >= 0xD800 && s[i] < 0xDC00 ? 2 : 1;
        m_strError.Format(u"Error: the character \"%s\" of the %s is not in code page %d",
                          s.Mid(i, nLen).GetString(), pszWhat, static_cast<int>(nCodePage));
        return false;
    };
    if (!convert(m_strData, strData, u"data") || !convert(m_strPrimary, strPrimary, u"primary data"))
        return FALSE;
    // One byte is kept for the terminator, since EncodeSymbol copies the size plus one into this
    // fixed array. sizeof does not evaluate its operand, so the symbol is not touched here.
    if (strPrimary.size() >= sizeof(m_pSymbol->primary)) {
        m_strError.Format(u"Error: the primary data is too long (%d bytes, at most %d)",
                          static_cast<int>(strPrimary.size()), static_cast<int>(sizeof(m_pSymbol->primary) - 1));
        return FALSE;
    }
    if (strData.size() > ZINT_MAX_DATA_LEN) {
        m_strError.Format(u"Error: the data is too long (%d bytes, at most %d)", static_cast<int>(strData.size()),
                          ZINT_MAX_DATA_LEN);
        return FALSE;
    }
    return TRUE;
}

// EAN values of 8 and 13 digits carry their check digit: zint verifies it as EAN with check
// digit, and for the EAN composite (which has no such form) it is verified here and dropped.
BOOL BarcodeSymbolRenderer::CheckEanInput(std::string& strData, std::string& strPrimary)
{
    const bool bComposite = m_nSymbology == BARCODE_EANX_CC;
    if (m_nSymbology != BARCODE_EANX && !bComposite)
        return TRUE;
    // In the composite the linear digits are the primary text. What follows a '+' is an add-on and
    // does not count towards the length; without a '+' the whole text is taken.
    std::string& s = bComposite ? strPrimary : strData;
    const std::size_t nPlus = s.find('+');
    const std::string strMain = s.substr(0, nPlus);
    const bool bDigits = !strMain.empty() && strMain.find_first_not_of("0123456789") == std::string::npos;
    // Other lengths and other characters go on to zint unchanged, which judges them itself.
    if (!bDigits || (strMain.size() != 8 && strMain.size() != 13))
        return TRUE;
    if (!bComposite) {
        // Changes only zint's copy; EncodeSymbol puts the requested symbology back after encoding.
        m_pSymbol->symbology = BARCODE_EANX_CHK;
        return TRUE;
    }
    int nSum = 0;
    // The weights 3 and 1 alternate from the digit left of the check digit. For 1234567890128 the
    // sum is 92, so the check digit is 10 - 2 = 8. The second remainder below turns 10 into 0 when
    // the sum ends in 0.
    for (std::size_t i = 0; i + 1 < strMain.size(); ++i)
        nSum += (strMain[strMain.size() - 2 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    const char cWant = static_cast<char>('0' + (10 - nSum % 10) % 10);
    if (strMain.back() != cWant) {
        m_strError.Format(u"Error: invalid check digit '%c', expecting '%c' in linear component", strMain.back(), cWant);
        return FALSE;
    }
    // Only the check digit goes and an add-on stays: "1234567890128+12" becomes "123456789012+12".
    s.erase(strMain.size() - 1, 1);
    return TRUE;
}

// Replaces the zint symbol and all that is read from it: text, row heights and error. Each failure
// returns with m_strError set, and DrawSymbol tests that before it uses the symbol.
void BarcodeSymbolRenderer::EncodeSymbol()
{
    if (!m_bNeedsEncoding)
        return;
    // Cleared before the work, so a value that fails is not encoded again at each redraw; the
    // error stays until a change marks the symbol again.
    m_bNeedsEncoding = FALSE;
    if (m_pSymbol)
        ZBarcode_Delete(m_pSymbol);
    m_strError.Empty();
    m_strText.Empty();
    m_rowHeights.clear();
    m_pSymbol = ZBarcode_Create();
    if (!m_pSymbol) {
        m_strError = u"Error: out of memory";
        return;
    }
    if (!ZBarcode_ValidID(m_nSymbology)) {
        m_strError.Format(u"Error: %d is not a symbology", m_nSymbology);
        return;
    }
    zint_symbol& z = *m_pSymbol;
    z.output_options = m_nOutputOptions;
    z.symbology = m_nSymbology;
    z.height = 0;  // zint's own heights; a set height would rescale fixed rows
    z.whitespace_width = m_nWhitespaceWidth;
    z.border_width = m_nBorderWidth;
    z.option_1 = m_nOption1;
    z.input_mode = m_nInputMode;
    z.option_2 = m_nOption2;
    z.show_hrt = 1;
    z.option_3 = m_nSymbology == BARCODE_DATAMATRIX ? DM_SQUARE : 0;
    std::string strData, strPrimary;
    if (!ConvertInput(strData, strPrimary))
        return;
    if (!CheckEanInput(strData, strPrimary))
        return;
    // The terminator is copied too. ConvertInput has checked the size, and CheckEanInput can only
    // shorten the text.
    std::memcpy(z.primary, strPrimary.c_str(), strPrimary.size() + 1);
    ++m_nEncodeCount;
    const int nResult =
        ZBarcode_Encode(m_pSymbol, reinterpret_cast<const unsigned char*>(strData.data()), static_cast<int>(strData.size()));
    z.symbology = m_nSymbology;  // the layout follows the symbology asked for
    // Results below ZINT_ERROR are warnings: the symbol is complete and is drawn as usual.
    if (nResult >= ZINT_ERROR) {
        m_strError = CString::FromUtf8(z.errtxt);
        if (m_strError.IsEmpty())
            m_strError.Format(u"Error %d", nResult);
        return;
    }
    // Only these plain values are taken back; with other bits set the member keeps what was asked
    // for.
    if (z.output_options == 0 || z.output_options == 2 || z.output_options == 4)
        m_nOutputOptions = z.output_options;
    // The layout must use the widths zint ended up with, which may differ from those passed in.
    m_nBorderWidth = z.border_width;
    m_nWhitespaceWidth = z.whitespace_width;
    // The count is limited before it is used as an offset into zint's array. A height of 0 marks a
    // row that DrawSymbol may stretch.
    const int nRows = std::clamp(z.rows, 0, 200);
    m_rowHeights.assign(z.row_height, z.row_height + nRows);
    m_strText = CString::FromUtf8(reinterpret_cast<const char*>(z.text));
}

// The symbologies whose digits DrawEanUpc places among the guard bars. DrawSymbol also keeps 9
// modules free below their bars.
bool BarcodeSymbolRenderer::IsEanUpcFamily() const
{
    switch (m_nSymbology) {
    case 13: case 34: case 37: case 69: case 130: case 135: case 136:
        return true;
    default:
        return false;
    }
}

float BarcodeSymbolRenderer::GetRotationAngle() const
{
    // Directions 0 to 3 are the multiples of 90 degrees and 4 to 7 the diagonal ones, which other
    // methods test as a range. A value outside the table means no turn.
    static const float kAngles[] = {0, 180, 270, 90, 45, 135, 225, 315};
    return m_nDirection >= 0 && m_nDirection < 8 ? kAngles[m_nDirection] : 0;
}

// The turn is made about the origin, so this is the shift that brings the turned frame back. At
// 180 degrees the corner (l, t) lands on (-l, -t), and adding (2l + w, 2t + h) puts it at the
// opposite corner.
void BarcodeSymbolRenderer::GetRotationOffset(float l, float t, float w, float h, float& dx, float& dy) const
{
    dx = dy = 0;
    switch (m_nDirection) {
    case 1: dx = 2 * l + w; dy = 2 * t + h; break;
    case 2: dx = l - t; dy = l + t + h; break;
    case 3: dx = l + t + w; dy = t - l; break;
    case 4: case 5: case 6: case 7: {
        // The frame's centre stays where it is under the turn.
        const double cx = l + w / 2, cy = t + h / 2;
        const double r = std::sqrt(cx * cx + cy * cy);
        // The arguments are swapped on purpose: the angle counts from the y axis, so below the
        // sine belongs to x and the cosine to y. The shift is the centre less its turned position.
        double phi = std::atan2(cx, cy);
        if (phi < 0)
            phi += 2 * M_PI;
        phi -= GetRotationAngle() * M_PI / 180;
        if (phi > M_PI)
            phi -= 2 * M_PI;
        dx = static_cast<float>(cx - r * std::sin(phi));
        dy = static_cast<float>(cy - r * std::cos(phi));
        break;
    }
    default: break;
    }
}

void BarcodeSymbolRenderer::PrepareDrawing()
{
    // Without an owner the brushes and fonts are null, and bars and text are then left out.
    m_pBarBrush = m_pOwner ? m_pOwner->GetBarBrush() : nullptr;
    m_nCategory = FindSymbologyInfo(m_nSymbologyId).m_nCategory;
    m_pTextBrush = m_pOwner ? m_pOwner->GetTextBrush() : nullptr;
    m_pTextFont = m_pOwner ? m_pOwner->GetTextFont() : nullptr;
    // Only the EAN and UPC digits use the small font.
    m_pSmallFont = m_pOwner && IsEanUpcFamily() ? m_pOwner->GetSmallTextFont() : nullptr;
    // The digit's box of a font sized in world units depends on the font alone: measured once.
    const bool bSame = m_pTextFont && m_bMeasured && m_pTextFont->GetUnit() == UnitPixel && m_pTextFont->GetSize() == m_fMeasuredSize &&
                       m_pTextFont->GetStyle() == m_nMeasuredStyle && m_pTextFont->GetUnit() == m_nMeasuredUnit &&
                       m_pTextFont->GetFamilyName() == m_strMeasuredFace;
    // Only a font in pixels with the same size, style, unit and face keeps its measured box; for
    // others the box may depend on the device, so they are measured each time.
    if (!bSame) {
        m_bMeasured = false;
        // Zero first, so that a failed measurement reserves no room for text instead of using an
        // old font's height.
        m_fDigitWidth = m_fDigitHeight = 0;
        RectF box;
        if (m_pTextFont && m_pGraphics &&
            m_pGraphics->MeasureString(u"8", 1, m_pTextFont, RectF(), nullptr, &box) == Ok) {
            m_fDigitWidth = box.Width;
            m_fDigitHeight = box.Height;
            m_bMeasured = true;
            m_fMeasuredSize = m_pTextFont->GetSize();
            m_nMeasuredStyle = m_pTextFont->GetStyle();
            m_nMeasuredUnit = m_pTextFont->GetUnit();
            m_strMeasuredFace = m_pTextFont->GetFamilyName();
        }
    }
}

void BarcodeSymbolRenderer::RecordPrintError()
{
    // Without an owner the shape's name stays empty and the record number is -1.
    BarcodePrintError e{CString(), -1, m_strError};
    if (m_pOwner)
        m_pOwner->DescribeForErrors(e.shape, e.record);
    AddBarcodePrintError(e);
}

namespace {

// The start of a text that one line of the width ends with an ellipsis anyway: what follows
// cannot show, and laying it out would cost as much as it is long.
CString ShownStart(CDC* pDC, const CString& strText, int nWidth)
{
    // The first guess is one character per pixel and 16 more, at least 64, and it doubles while
    // the text still fits: 216 and then 432 characters for a width of 200.
    int nChars = std::max(64, std::abs(nWidth) + 16);
    while (nChars < strText.GetLength()) {
        // A pair of UTF-16 units stays whole.
        const char16_t c = strText.GetAt(nChars - 1);
        const int nCut = c >= 0xD800 && c < 0xDC00 ? nChars + 1 : nChars;
        const CString strStart = strText.Left(nCut);
        if (pDC->GetTextExtent(strStart).cx > std::abs(nWidth))
            return strStart;
        // Past half the length a doubling would reach the end anyway, so the whole text is used.
        // This also keeps the number from overflowing.
        if (nChars > strText.GetLength() / 2)
            break;
        nChars *= 2;
    }
    return strText;
}

}  // namespace

void BarcodeSymbolRenderer::DrawMessage(CDC* pDC, const CRect& rect, const CString& strReason, const CString& strData)
{
    // The upper half shows the reason and the lower half the data; the wash then covers both. The
    // saved state is restored at the end.
    const int nSaved = pDC->SaveDC();
    const UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    CRect rcUpper(rect.left, rect.top, rect.right, rect.top + rect.Height() / 2);
    CRect rcLower(rect.left, rcUpper.bottom, rect.right, rect.bottom);
    pDC->DrawText(ShownStart(pDC, strReason, rcUpper.Width()), &rcUpper, nFormat);
    pDC->DrawText(ShownStart(pDC, CString(u"Input Data is:") + strData, rcLower.Width()), &rcLower, nFormat);
    {
        // The block ends the Graphics before RestoreDC, because GDI must not use the device
        // context while GDI+ still works on it.
        Graphics g(pDC);
        g.SetPageUnit(UnitPixel);
        g.FillRectangle(m_pWash.get(), RectF(REAL(rect.left), REAL(rect.top), REAL(rect.Width()), REAL(rect.Height())));
    }
    pDC->RestoreDC(nSaved);
}

// Takes a rectangle in modules and files it in pixels. With bInColumns x counts from the symbol's
// first column, and the quiet zone and box border are added; the frame bars pass false because
// they start at the frame's edge.
void BarcodeSymbolRenderer::AddModuleRect(float x, float y, float w, float h, bool bModule, bool bInColumns)
{
    const float ms = m_fModuleSize;
    // The gap is held to half a module, so at least half of each module stays dark.
    if (m_fBarGap > ms / 2)
        m_fBarGap = ms / 2;
    const float gap = m_fBarGap;
    float N = x;
    if (bInColumns)
        N += static_cast<float>(m_pSymbol->whitespace_width) + (IsBox() ? static_cast<float>(m_nBorderWidth) : 0.0f);
    // Frame and guard bars take no gap and skip the colour paths, so they keep the bar brush or
    // the gradient.
    if (!bModule) {
        AddBar(RectF(N * ms + m_fXOffset, y * ms + m_fYOffset, w * ms, h * ms), N, y, w, h);
        return;
    }
    if (m_nCategory == kBarcodeMatrix) {
        // Without gaps or colouring a run of modules is one rectangle.
        if (!m_bColoured && gap <= 0) {
            AddBar(RectF(N * ms + m_fXOffset, y * ms + m_fYOffset, w * ms, h * ms), N, y, w, h);
            return;
        }
        // Each module becomes its own square, so that it can have its own colour and gap. The gap
        // comes off the left and top: with a module of 4 and a gap of 1 the square is 3 by 3, set
        // in by 1. The column passed on leaves out the quiet zone, since tiles count the symbol's
        // own columns.
        for (int i = 0; i < static_cast<int>(w); ++i)
            for (int j = 0; j < static_cast<int>(h); ++j) {
                const RectF r((N + i) * ms + m_fXOffset + gap, (y + j) * ms + m_fYOffset + gap, ms - gap, ms - gap);
                if (!m_bColoured || !m_pColouring->AddElement(r.X, r.Y, r.Width, r.Height, m_nCategory, true,
                                                              static_cast<int>(x) + i, static_cast<int>(y) + j,
                                                              m_pSymbol->width, m_pSymbol->rows, ms))
                    AddBar(r, N + i + gap / ms, y + j + gap / ms, 1 - gap / ms, 1 - gap / ms);
            }
        return;
    }
    // Linear bars lose the gap on the left only and keep their height: a run of three modules of 4
    // pixels with a gap of 1 is 11 wide.
    const RectF r(N * ms + m_fXOffset + gap, y * ms + m_fYOffset, w * ms - gap, h * ms);
    if (!m_bColoured || !m_pColouring->AddElement(r.X, r.Y, r.Width, r.Height, m_nCategory, false, static_cast<int>(x),
                                                  static_cast<int>(y), m_pSymbol->width, m_pSymbol->rows, ms))
        AddBar(r, N + gap / ms, y, w - gap / ms, h);
}

// Files one rectangle in pixels and in modules. The two lists must grow together, because
// DrawSymbol uses one index for both when it lengthens a bar.
void BarcodeSymbolRenderer::AddBar(const RectF& r, float x, float y, float w, float h)
{
    if (m_bColoured) {
        m_pPath->AddRectangle(r);
        return;
    }
    m_bars.push_back(r);
    // What the border moved the rows down by, in modules.
    const float shift = m_fModuleSize > 0 ? (m_fYOffset - m_fTop) / m_fModuleSize : 0.0f;
    m_moduleBars.push_back(RectF(x, y + shift, w, h));
}

// Each cache serves one font; a change of size, style, unit or face discards all its widths. -1
// marks a character not yet measured, since 0 is a possible width.
float BarcodeSymbolRenderer::CharAdvance(Font* pFont, CharAdvances& cache, char16_t ch)
{
    if (cache.fSize != pFont->GetSize() || cache.nStyle != pFont->GetStyle() || cache.nUnit != pFont->GetUnit() ||
        cache.strFace != pFont->GetFamilyName()) {
        cache.fSize = pFont->GetSize();
        cache.nStyle = pFont->GetStyle();
        cache.nUnit = pFont->GetUnit();
        cache.strFace = pFont->GetFamilyName();
        std::fill(std::begin(cache.adv), std::end(cache.adv), -1.0f);
    }
    if (ch < 128 && cache.adv[ch] >= 0)
        return cache.adv[ch];
    RectF box;
    const float fAdvance =
        m_pGraphics && m_pGraphics->MeasureString(&ch, 1, pFont, RectF(), nullptr, &box) == Ok ? box.Width : 0.0f;
    if (ch < 128)
        cache.adv[ch] = fAdvance;
    return fAdvance;
}

void BarcodeSymbolRenderer::DrawTextRun(const CString& strText, float l, float t, float w, float baseline, int nAlign,
                                        bool bSmall)
{
    (void)t;
    // The small font is set only for the EAN and UPC family; elsewhere a small run draws nothing.
    Font* pFont = bSmall ? m_pSmallFont : m_pTextFont;
    if (!pFont || !m_pTextBrush || strText.IsEmpty())
        return;
    // A digit takes the pitch; any other character its own advance and the same space after it,
    // so that letters and signs keep their widths ("AB-1004", not "AB- 1004").
    CharAdvances& cache = m_advances[bSmall ? 1 : 0];
    // With a digit box of 10 and a spacing of 8 the pitch is 13 and the space 3. A digit then
    // takes 13, and a letter 9 wide takes 12.
    const float pitch = static_cast<float>(m_nCharSpacing) + 0.5f * m_fDigitWidth;
    const float space = std::max(0.0f, pitch - CharAdvance(pFont, cache, u'8'));
    const std::size_t n = static_cast<std::size_t>(strText.GetLength());
    std::vector<float> cells(n);
    float run = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t ch = strText[static_cast<int>(i)];
        cells[i] = ch >= u'0' && ch <= u'9' ? std::max(pitch, CharAdvance(pFont, cache, ch))
                                            : CharAdvance(pFont, cache, ch) + space;
        run += cells[i];
    }
    // The spacing after the last character is not part of the visible text; left in, it would push
    // centred and right-aligned text to the left.
    run -= static_cast<float>(m_nCharSpacing);
    float x0 = 0;
    switch (nAlign) {
    case 0: x0 = l; break;
    case 1: x0 = l + (w - run) / 2; break;
    case 2: x0 = l + w - run; break;
    default: break;
    }
    std::vector<PointF> at(n);
    for (std::size_t i = 0; i < n; ++i) {
        at[i] = PointF(x0, baseline);
        x0 += cells[i];
    }
    // The flag makes GDI+ read the text as characters, not glyph indices. Each one goes to its own
    // point on the baseline, so the cells worked out above decide the spacing.
    m_pGraphics->DrawDriverString(strText.GetString(), strText.GetLength(), pFont, m_pTextBrush, at.data(),
                                  DriverStringOptionsCmapLookup, nullptr);
}

// Places the text of symbols outside the EAN and UPC family. It adds only the quiet zone to x, so
// the caller must add a box border itself, unlike with DrawDigitGroup.
void BarcodeSymbolRenderer::DrawTextBand(const CString& strText, float x, float y, float w, float h)
{
    const float ms = m_fModuleSize;
    const float l = (x + static_cast<float>(m_pSymbol->whitespace_width)) * ms + m_fXOffset;
    const float t = (y + static_cast<float>(m_nTextYOffset)) * ms + m_fYOffset;
    const float bandH = h * ms;
    // The baseline lies at four fifths of the band's height on top, or of the digit's height below
    // the bars: 16 pixels down for a digit height of 20.
    const float baseline = t + 0.8f * (m_pOwner && m_pOwner->IsTextOnTop() ? bandH : m_fDigitHeight);
    const int nAlign = m_pOwner ? m_pOwner->GetTextHorzAlign() : 1;
    if (m_nShowText == 1)
        DrawTextRun(strText, l, t, w * ms, baseline, nAlign, false);
}

void BarcodeSymbolRenderer::DrawDigitGroup(const CString& strText, float x, float y, float w, float h, bool bSmall)
{
    const float ms = m_fModuleSize;
    float l = (x + static_cast<float>(m_pSymbol->whitespace_width)) * ms + m_fXOffset;
    if (IsBox())
        l += static_cast<float>(m_nBorderWidth) * ms;
    const float t = (y + static_cast<float>(m_nTextYOffset)) * ms + m_fYOffset;
    // The middle of the band plus a quarter of the digit's height centres the digits: with 9
    // modules of 2 pixels and a height of 20, the baseline is 9 + 5 = 14 below the top.
    const float baseline = t + 0.5f * h * ms + 0.25f * m_fDigitHeight;
    if (m_nShowText == 1)
        DrawTextRun(strText, l, t, w * ms, baseline, 1, bSmall);
}

// The digits and guard bars of EAN and UPC symbols, relative to the first bar column c0.
void BarcodeSymbolRenderer::DrawEanUpc(int c0)
{
    // The text's length tells the variant, with one separator character before an add-on: 16 is 13
    // digits, the separator and 2 digits that start at index 14. That is why the add-on indices
    // skip one place.
    const CString& s = m_strText;
    const int n = s.GetLength();
    const float H = static_cast<float>(m_nHeight);
    const float b = m_nOutputOptions != 0 ? static_cast<float>(m_nBorderWidth) : 0.0f;
    // The digits stand below the lower frame bar, so its width is added to the height of the bars.
    const float yDigits = H + b;
    const float yAddOn = m_fBottomRowY;
    // Guard bars are one module wide and reach 5 modules below the others, into the 9 that
    // DrawSymbol keeps free.
    const auto guards = [&](std::initializer_list<int> xs) {
        for (int x : xs)
            AddModuleRect(static_cast<float>(c0 + x), H, 1, 5, false);
    };
    const auto digits = [&](int nFrom, int nCount, float x, float w, float h, bool bSmall = false, float dy = 0) {
        DrawDigitGroup(s.Mid(nFrom, nCount), static_cast<float>(c0) + x, yDigits + dy, w, h, bSmall);
    };
    // Add-on digits stand above their bars: they take the top 8 modules of the bottom row, and
    // DrawSymbol starts the add-on bars 8 lower.
    const auto addOn = [&](int nFrom, int nCount, float x, float w) {
        DrawDigitGroup(s.Mid(nFrom, nCount), static_cast<float>(c0) + x, yAddOn, w, 8, false);
    };
    switch (m_nSymbology) {
    case 13: case 130: case 69:
        if (n == 8 || n == 11 || n == 14) {
            // Eight digits fill 3 + 28 + 5 + 28 + 3 = 67 columns, seven to a digit, so the guards
            // sit at both ends and around the middle.
            guards({0, 2, 32, 34, 64, 66});
            digits(0, 4, 3, 29, 9);
            digits(4, 4, 35, 29, 9);
            if (n == 11)
                addOn(9, 2, 76, 20);
            else if (n == 14)
                addOn(9, 5, 76, 47);
        } else if (n == 13 || n == 16 || n == 19) {
            guards({0, 2, 46, 48, 92, 94});
            // The first of 13 digits has no bars of its own and stands in the quiet zone, left of
            // column 0.
            digits(0, 1, -7.0f + static_cast<float>(m_nLeadDigitOffset), 7, 9);
            digits(1, 6, 3, 43, 9);
            digits(7, 6, 49, 43, 9);
            if (n == 16)
                addOn(14, 2, 104, 20);
            else if (n == 19)
                addOn(14, 5, 104, 47);
        } else {
            // A text of any other length has no known digit places, so it is centred under the
            // whole symbol without guard bars.
            DrawDigitGroup(s, 0, H, static_cast<float>(m_pSymbol->width), 9, false);
        }
        break;
    case 34: case 135: {
        // The dark runs of the outer guards and the centre guard bars reach down like modules.
        const int nBottom = m_pSymbol->rows - 1;
        int c = c0;
        while (c < m_pSymbol->width && c - c0 <= 95) {
            if (!IsModuleSet(nBottom, c)) {
                ++c;
                continue;
            }
            int e = c;
            while (e < m_pSymbol->width && IsModuleSet(nBottom, e))
                ++e;
            // Besides the guards, the bars of the first and last digit are lengthened. The left
            // guard and first digit take columns 0 to 9, and the last digit starts at 95 - 3 - 7 =
            // 85. Taking the runs from the symbol makes the extensions continue the real bars.
            if (c - c0 <= 10 || c - c0 >= 85)
                AddModuleRect(static_cast<float>(c), H, static_cast<float>(e - c), 5, true);
            c = e;
        }
        AddModuleRect(static_cast<float>(c0 + 46), H, 1, 5, true);
        AddModuleRect(static_cast<float>(c0 + 48), H, 1, 5, true);
        // The first and last digits stand beside the symbol, 2 modules lower than the inner groups
        // and in the small font if asked for.
        digits(0, 1, -7, 7, 7, m_nSmallOuterDigits == 1, 2);
        digits(11, 1, 96, 7, 7, m_nSmallOuterDigits == 1, 2);
        digits(1, 5, 11, 35, 9);
        digits(6, 5, 49, 35, 9);
        if (n == 15)
            addOn(13, 2, 104, 20);
        else if (n == 18)
            addOn(13, 5, 104, 47);
        break;
    }
    case 37: case 136:
        // The 51 columns are 3 for the left guard, 42 for six digits and 6 for the right guard.
        // The first and last characters stand outside the bars.
        guards({0, 2, 46, 48, 50});
        digits(0, 1, -7, 7, 7, false, 2);
        digits(7, 1, 51, 7, 7, false, 2);
        digits(1, 6, 3, 43, 9);
        if (n == 11)
            addOn(9, 2, 60, 20);
        else if (n == 14)
            addOn(9, 5, 60, 47);
        break;
    default:
        break;
    }
}

void BarcodeSymbolRenderer::DrawMaxicode(const CRect& rect)
{
    // Units of the drawing per pixel, taken from the shorter side: a frame of 628 pixels gives
    // 0.5, so one unit covers 2 pixels. The lower limit of 1 avoids dividing by zero.
    const float s = 314.0f / static_cast<float>(std::max(1, std::min(rect.Width(), rect.Height())));
    const float R = 11.0f * 0.8660290241241455f;
    const float h = R + 1.0f;
    const float a = R / 2 / s, b = 2.75f / s;
    const float L = static_cast<float>(rect.left), T = static_cast<float>(rect.top);
    for (int r = 0; r < m_pSymbol->rows; ++r)
        for (int k = 0; k < m_pSymbol->width; ++k) {
            if (!IsModuleSet(r, k))
                continue;
            // Odd rows are moved right by half a column, so that the hexagons interlock.
            const float X = L + (static_cast<float>(k) * h + static_cast<float>(r % 2) * h / 2) / s;
            const float Y = T + static_cast<float>(r) * h * 0.868f / s;
            const PointF pts[6] = {{X + a, Y},         {X + 2 * a, Y + b}, {X + 2 * a, Y + 3 * b},
                                   {X + a, Y + 11 / s}, {X, Y + 3 * b},     {X, Y + b}};
            m_pPath->AddPolygon(pts, 6);
        }
    // Fill returns false when there is no colouring, and the bar brush then paints the grid here.
    if (!m_pColouring->Fill(*m_pGraphics, *m_pPath, m_pBarBrush) && m_pBarBrush)
        m_pGraphics->FillPath(m_pBarBrush, m_pPath.get());
    const float u = h / s;
    m_rings.cx = L + 14.5f * u;
    m_rings.cy = T + 14.322f * u;
    const float radii[3] = {u, 2.5f * u, 4 * u};
    // The ring measures are stored in m_rings even when there is no pen to draw them with.
    Pen* pPen = m_pOwner ? m_pOwner->GetRingPen(R / s) : nullptr;
    for (int i = 0; i < 3; ++i) {
        m_rings.r[i] = radii[i];
        if (pPen)
            m_pGraphics->DrawEllipse(pPen, RectF(m_rings.cx - radii[i], m_rings.cy - radii[i], 2 * radii[i], 2 * radii[i]));
    }
}

// Lays out and paints the symbol in one pass. The order matters: encoding gives the size and text,
// measuring the font gives the text's height, and both are needed for the module size and row
// heights before a rectangle can be added.
void BarcodeSymbolRenderer::DrawSymbol(CDC* pDC, CRect rect)
{
    if (!pDC)
        return;
    rect.NormalizeRect();
    m_nCategory = FindSymbologyInfo(m_nSymbologyId).m_nCategory;
    // Matrix symbols turned by an odd multiple of 45 degrees fit in the inscribed square.
    if (m_nCategory == kBarcodeMatrix && m_nDirection >= 4 && m_nDirection <= 7) {
        // For a side of 200 half is 70, so the square measures 140; its diagonal of about 198
        // still fits when turned.
        const int m = std::min(rect.Width(), rect.Height());
        const int half = static_cast<int>(m * kSin45 * 0.5);
        const int cx = FOMidClamped(rect.left, rect.right), cy = FOMidClamped(rect.top, rect.bottom);
        rect = CRect(cx - half, cy - half, cx + half, cy + half);
    }
    EncodeSymbol();
    if (!m_strError.IsEmpty()) {
        // When printing on a context that is its own attribute source, the error is recorded and
        // nothing is printed for this symbol; otherwise the message is shown in its place.
        if (pDC->IsPrinting() && pDC->GetAttribDC() == pDC)
            RecordPrintError();
        else
            DrawError(pDC, rect);
        return;
    }
    // An empty grid has no bottom row and no width to share the frame by, so nothing is drawn.
    if (!m_pSymbol || m_pSymbol->width <= 0 || m_pSymbol->rows <= 0)
        return;
    zint_symbol& z = *m_pSymbol;
    const int n = m_strText.GetLength();
    const bool bEanQuiet = (z.symbology == 13 && z.rows == 1) || z.symbology == 130 ||
                           (z.symbology == 69 && (n == 13 || n == 16 || n == 19));
    const bool bUpcQuiet = (z.symbology == 34 && z.rows == 1) || z.symbology == 135 ||
                           (z.symbology == 37 && z.rows == 1) || z.symbology == 136;
    // ITF-14's bearer box needs the same quiet zone inside it.
    const bool bItfQuiet = z.symbology == BARCODE_ITF14 && (m_nOutputOptions & BARCODE_BOX);
    // Ten modules on each side leave room for the outer digits, which reach 7 columns out. A wider
    // zone is kept.
    if ((bEanQuiet || bUpcQuiet || bItfQuiet) && z.whitespace_width < 10)
        z.whitespace_width = 10;
    m_nWhitespaceWidth = z.whitespace_width;

    m_rcDrawn = rect;
    // For a quarter turn the symbol is laid out with the sides swapped and the turn brings it back
    // into the frame: 300 by 100 is laid out as 100 by 300.
    if (m_nDirection == 2 || m_nDirection == 3)
        m_rcDrawn = CRect(rect.left, rect.top, rect.left + rect.Height(), rect.top + rect.Width());

    const int nSaved = pDC->SaveDC();
    Graphics g(pDC);
    // Points to a local object, so it is set to null before each later return. PrepareDrawing
    // needs it for measuring and must come after this.
    m_pGraphics = &g;
    g.SetPageUnit(UnitPixel);
    g.SetSmoothingMode(pDC->IsPrinting() && pDC->GetAttribDC() == pDC ? SmoothingModeHighQuality
                                                                        : SmoothingModeHighSpeed);
    m_pPath->Reset();
    m_pPath->SetFillMode(FillModeWinding);
    m_bars.clear();
    m_moduleBars.clear();
    PrepareDrawing();
    if (m_pOwner)
        m_pOwner->PrepareColouring(*m_pColouring, m_rcDrawn);
    // Without colouring the bars are plain rectangles, filled as such.
    m_bColoured = m_pColouring->GetMode() != 0;

    const bool bShowPlain = HasPlainText(m_strText) && m_nShowText == 1;
    // The margin on one side in modules. With 95 columns and a quiet zone of 10 the frame is 115
    // modules wide, so 230 pixels give a module of 2.
    const int q = z.whitespace_width + (IsBox() ? m_nBorderWidth : 0);
    const float W = static_cast<float>(m_rcDrawn.Width()), Hr = static_cast<float>(m_rcDrawn.Height());
    m_fModuleSize = W / static_cast<float>(z.width + 2 * q);
    if (m_nCategory == kBarcodeMatrix) {
        // Matrix modules are square, so the height limits them as well and the smaller size wins.
        const int nFrame = m_nOutputOptions != 0 ? 2 * m_nBorderWidth : 0;
        m_fModuleSize = std::min(m_fModuleSize, Hr / static_cast<float>(z.rows + nFrame));
    }
    // Used as a divisor below, so a frame without width counts as a module size of 1.
    const float ms = m_fModuleSize > 0 ? m_fModuleSize : 1.0f;
    float h = Hr;
    // The room for bars is what text and frame leave: 100 pixels less a digit height of 20 are 80,
    // or 40 modules of 2 pixels, and 31 for EAN and UPC.
    if (bShowPlain)
        h = std::trunc(h - m_fDigitHeight);
    if (m_nOutputOptions != 0)
        h = std::trunc(h - 2.0f * static_cast<float>(m_nBorderWidth) * ms);
    h = std::trunc(h / ms);
    if (IsEanUpcFamily())
        h -= 9;
    // Clamped while still a float, because converting a value that an int cannot hold is
    // undefined.
    m_nHeight = static_cast<int>(std::clamp(h, 0.0f, static_cast<float>(kMostHeightModules)));
    m_fYOffset = static_cast<float>(m_rcDrawn.top);
    m_fXOffset = static_cast<float>(m_rcDrawn.left);
    // Keeps the frame's top, because m_fYOffset moves down later when there is a border.
    m_fTop = m_fYOffset;

    // Row heights in modules: rows zint gave a height keep it, the others share what is left.
    std::vector<int> rows(static_cast<std::size_t>(z.rows), 0);
    int nFixed = 0, nStretch = 0;
    for (int r = 0; r < z.rows; ++r) {
        rows[r] = static_cast<int>(m_rowHeights[r]);
        nFixed += rows[r];
        nStretch += rows[r] == 0 ? 1 : 0;
    }
    // When zint fixed each row, their sum replaces the height that the frame would allow.
    if (nStretch == 0) {
        m_nHeight = nFixed;
    } else {
        // Whole modules only: 31 modules for two rows give 15 each, and the height below becomes
        // 30.
        const int nShare = std::max(0, (m_nHeight - nFixed) / nStretch);
        for (int& h : rows)
            if (h == 0)
                h = nShare;
        // What the truncated shares leave over is not a gap between the rows and the frame bars.
        m_nHeight = nFixed + nShare * nStretch;
    }

    const float angle = GetRotationAngle();
    if (angle != 0) {
        Matrix saved;
        g.GetTransform(&saved);
        float dx = 0, dy = 0;
        GetRotationOffset(static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.Width()),
                          static_cast<float>(rect.Height()), dx, dy);
        // Points are turned first, then shifted back into the frame, and last take the transform
        // that was there before; append and prepend keep that order.
        g.ResetTransform();
        g.TranslateTransform(dx, dy, MatrixOrderAppend);
        g.RotateTransform(angle, MatrixOrderPrepend);
        g.MultiplyTransform(&saved, MatrixOrderAppend);
    }
    // Appended last, so the symbol is mirrored after its turn. The shift by left + right puts it
    // back in the frame: with 100 and 300, x = 100 goes to 300.
    if (m_nMirror == 1) {
        const Matrix flip(-1, 0, 0, 1, 0, 0);
        g.MultiplyTransform(&flip, MatrixOrderAppend);
        g.TranslateTransform(static_cast<float>(rect.left + rect.right), 0, MatrixOrderAppend);
    } else if (m_nMirror == 2) {
        const Matrix flip(1, 0, 0, -1, 0, 0);
        g.MultiplyTransform(&flip, MatrixOrderAppend);
        g.TranslateTransform(0, static_cast<float>(rect.top + rect.bottom), MatrixOrderAppend);
    }

    // Maxicode has its own hexagon grid without bars or text, so it leaves here with the same
    // clean-up as at the end.
    if (z.symbology == BARCODE_MAXICODE) {
        DrawMaxicode(rect);
        m_pGraphics = nullptr;
        pDC->RestoreDC(nSaved);
        return;
    }

    const bool bTextOnTop = m_pOwner && m_pOwner->IsTextOnTop() && bShowPlain;
    const float textRows = bTextOnTop ? m_fDigitHeight / ms : 0.0f;
    // Whole modules, so the rows below text on top start on the module grid.
    const float textRowsInt = std::trunc(textRows);
    const float bw = static_cast<float>(m_nBorderWidth);
    const float fullWidth = static_cast<float>(z.width + 2 * q);
    const float H = static_cast<float>(m_nHeight);
    // The bars above and below belong to both frame kinds, those at the sides only to the box.
    // They are placed from the frame's top, so they must be added before the offset moves.
    if (m_nOutputOptions == 2 || IsBox()) {
        AddModuleRect(0, textRowsInt, fullWidth, bw, false, false);
        AddModuleRect(0, std::trunc(H + bw + textRows), fullWidth, bw, false, false);
        if (IsBox()) {
            AddModuleRect(0, std::trunc(bw + textRows), bw, H, false, false);
            AddModuleRect(fullWidth - bw, std::trunc(bw + textRows), bw, H, false, false);
        }
        // From here on row 0 starts below the upper frame bar.
        m_fYOffset += std::trunc(bw * ms);
    }

    // The first dark column of the bottom row is the base for guard bars and digits; an empty row
    // falls back to 0.
    const int nBottom = z.rows - 1;
    int c0 = 0;
    while (c0 < z.width && !IsModuleSet(nBottom, c0))
        ++c0;
    if (c0 >= z.width)
        c0 = 0;
    // Marks where the main symbol ends in the bottom row; dark runs past it belong to an add-on.
    int nMainWidth = z.width;
    if ((z.symbology == 13 && z.rows == 1) || z.symbology == 130 || z.symbology == 69)
        nMainWidth = c0 + ((n == 13 || n == 16 || n == 19) ? 96 : 68);
    else if ((z.symbology == 34 && z.rows == 1) || z.symbology == 135)
        nMainWidth = c0 + 96;
    else if ((z.symbology == 37 && z.rows == 1) || z.symbology == 136)
        nMainWidth = c0 + 51;

    // Plain matrix modules: a run that repeats the run right above it lengthens that bar.
    const bool bStack = m_nCategory == kBarcodeMatrix && !m_bColoured && m_fBarGap <= 0;
    // A dark run from column c up to but not including e, with the index of its bar in both lists.
    struct Run {
        int c, e;
        std::size_t nBar;
    };
    std::vector<Run> above, here;
    float y = textRowsInt;
    for (int r = 0; r < z.rows; ++r) {
        const float rh = static_cast<float>(rows[r]);
        // DrawEanUpc places the add-on digits from this position after the loop.
        if (r == nBottom)
            m_fBottomRowY = y;
        here.clear();
        std::size_t k = 0;
        if (r > 0) {
            // A separator bar 2 modules high lies across the boundary of two rows. For the
            // Codablock kinds it leaves 11 columns free on the left and 13 on the right.
            if (z.symbology == BARCODE_CODE16K || z.symbology == BARCODE_CODE49)
                AddModuleRect(0, y - 1, static_cast<float>(z.width), 2, true);
            else if (z.symbology == BARCODE_CODABLOCKF || z.symbology == BARCODE_HIBC_BLOCKF)
                AddModuleRect(11, y - 1, static_cast<float>(z.width - 24), 2, true);
        }
        for (int c = 0; c < z.width;) {
            if (!IsModuleSet(r, c)) {
                ++c;
                continue;
            }
            int e = c;
            while (e < z.width && IsModuleSet(r, e))
                ++e;
            if (bStack) {
                // Runs are stored from left to right, so the index only moves forward and each row
                // above is walked once.
                while (k < above.size() && above[k].c < c)
                    ++k;
                // Start and end must both match; a run that only overlaps gets its own bar. The
                // same run in three rows ends up as one rectangle three rows high.
                if (k < above.size() && above[k].c == c && above[k].e == e) {
                    RectF& bar = m_bars[above[k].nBar];
                    // The height comes from the new lower edge, not by adding to the old one, so
                    // rounding errors do not pile up.
                    bar.Height = (y + rh) * m_fModuleSize + m_fYOffset - bar.Y;
                    RectF& modules = m_moduleBars[above[k].nBar];
                    // The same shift as in AddBar, since module bars count from the frame's top.
                    modules.Height = y + rh + (m_fYOffset - m_fTop) / m_fModuleSize - modules.Y;
                    // The bar's index is carried on, so the next row can lengthen the same bar
                    // again.
                    here.push_back(above[k]);
                    c = e;
                    continue;
                }
                AddModuleRect(static_cast<float>(c), y, static_cast<float>(e - c), rh, true);
                // With bStack set, AddModuleRect adds exactly one bar per run, so the last index
                // is the one just made.
                here.push_back({c, e, m_bars.size() - 1});
                c = e;
                continue;
            }
            // Add-on bars start 8 modules lower to leave room for their digits. At rh - 3 high
            // they end 5 below the row, level with the guard bars.
            if (r == nBottom && c > nMainWidth)
                AddModuleRect(static_cast<float>(c), y + 8, static_cast<float>(e - c), rh - 3, true);
            else
                AddModuleRect(static_cast<float>(c), y, static_cast<float>(e - c), rh, true);
            c = e;
        }
        above.swap(here);
        y += rh;
    }

    // Must come before the fill, because it adds the guard bars to the same lists or path.
    if (IsEanUpcFamily())
        DrawEanUpc(c0);
    if (m_bColoured) {
        if (!m_pColouring->Fill(g, *m_pPath, m_pBarBrush) && m_pBarBrush)
            g.FillPath(m_pBarBrush, m_pPath.get());
    } else if (m_pBarBrush && !m_bars.empty()) {
        // The scale must be positive and finite to be used as a transform; otherwise the pixel
        // rectangles are filled.
        if (!pDC->IsRasterDevice() && m_fModuleSize > 0 && std::isfinite(m_fModuleSize)) {
            // A vector device takes the bars in modules under one scale: whole numbers are
            // shorter to write and to read than device units.
            Matrix saved;
            g.GetTransform(&saved);
            g.TranslateTransform(m_fXOffset, m_fTop);
            g.ScaleTransform(m_fModuleSize, m_fModuleSize);
            g.FillRectangles(m_pBarBrush, m_moduleBars.data(), static_cast<INT>(m_moduleBars.size()));
            g.SetTransform(&saved);
        } else {
            g.FillRectangles(m_pBarBrush, m_bars.data(), static_cast<INT>(m_bars.size()));
        }
    }

    // The EAN and UPC family has had its digits drawn by DrawEanUpc, so it is left out here.
    if (!m_strText.IsEmpty() && !IsEanUpcFamily() && m_nShowText == 1) {
        const CString strShown = m_pOwner ? m_pOwner->FormatDisplayText(m_strText) : m_strText;
        const float T = std::trunc(m_fDigitHeight / ms);
        float x = 0, ty = 0;
        if (bTextOnTop) {
            x = IsBox() ? bw : 0;
            // The negative border cancels the offset's move, so the text starts at the frame's
            // top.
            ty = m_nOutputOptions != 0 ? -bw : 0;
        } else {
            x = IsBox() ? bw : 0;
            // Below the bars the text also clears the lower frame bar.
            ty = H + (m_nOutputOptions != 0 ? bw : 0);
        }
        DrawTextBand(strShown, x, ty, static_cast<float>(z.width), T);
    }
    m_pGraphics = nullptr;
    pDC->RestoreDC(nSaved);
}
