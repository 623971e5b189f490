// EAN-13, EAN-8, UPC-A, UPC-E and the two- and five-digit add-ons.
#include "barcode/linear/folinearencoders.h"
#include "proxy/gdipluscache.h"

using namespace Gdiplus;

namespace {

// The L code of each digit (its R code has the same widths, begun with a bar), the G code under
// 'a' to 'j', and the guards.
void FillEanPatterns(CMapStringToString& map)
{
    // Each code is four widths that add up to seven modules. A G code is its L code read
    // backwards: 3211 becomes 1123.
    static const char16_t* const kL[10] = {u"3211", u"2221", u"2122", u"1411", u"1132",
                                           u"1231", u"1114", u"1312", u"1213", u"3112"};
    static const char16_t* const kG[10] = {u"1123", u"1222", u"2212", u"1141", u"2311",
                                           u"1321", u"4111", u"2131", u"3121", u"2113"};
    for (int d = 0; d < 10; ++d) {
        map.SetAt(CString(static_cast<char16_t>(u'0' + d)), CString(kL[d]));
        map.SetAt(CString(static_cast<char16_t>(u'a' + d)), CString(kG[d]));
    }
    // Guards alternate bar and space like the digits. The centre guard has five elements, an odd
    // count, so it starts with a space and the digits after it start with a bar; this is why the
    // same widths serve as L and as R codes.
    map.SetAt(CString(u"*"), CString(u"111"));
    map.SetAt(CString(u"|"), CString(u"11111"));
    map.SetAt(CString(u"<"), CString(u"111111"));
    map.SetAt(CString(u">"), CString(u"112"));
    map.SetAt(CString(u"-"), CString(u"11"));
}

void FillKeyedParities(CMapStringToString& map, const char16_t* const* ppParities)
{
    for (int d = 0; d < 10; ++d)
        map.SetAt(CString(static_cast<char16_t>(u'0' + d)), CString(ppParities[d]));
}

// Selects the code by moving the digit to another key: parity 'a' turns '3' into 'd', the key of
// its G code, and '0' leaves it as it is. Positions past the end of the pattern keep the digit
// unchanged.
TCHAR WithParity(TCHAR chDigit, const CString& strParity, int nIndex)
{
    const TCHAR p = nIndex < strParity.GetLength() ? strParity.GetAt(nIndex) : u'0';
    return static_cast<TCHAR>(chDigit + (p - u'0'));
}

bool AllDigits(const CString& s)
{
    // An empty text counts as all digits, so callers that index into the text must check its
    // length themselves.
    for (int i = 0; i < s.GetLength(); ++i)
        if (s.GetAt(i) < u'0' || s.GetAt(i) > u'9')
            return false;
    return true;
}

void SetFormat(StringFormat& format, StringAlignment horz)
{
    format.SetAlignment(horz);
    format.SetLineAlignment(StringAlignmentCenter);
}

}  // namespace

// ---- EAN-13

FOEan13Encoder::FOEan13Encoder()
{
    m_strAlphabet = FOBarcodeDigits;
    FillEanPatterns(m_patterns);
    // Indexed by the position in the whole number. The blank fills the place of the first digit,
    // which has no bars of its own and shows only through the parities of the next six.
    static const char16_t* const kFirst[10] = {u" 000000", u" 00a0aa", u" 00aa0a", u" 00aaa0", u" 0a00aa",
                                               u" 0aa00a", u" 0aaa00", u" 0a0a0a", u" 0a0aa0", u" 0aa0a0"};
    FillKeyedParities(m_firstDigitParity, kFirst);
    SetFormat(m_centreFormat, StringAlignmentCenter);
    SetFormat(m_rightFormat, StringAlignmentFar);
}

bool FOEan13Encoder::IsValidText(CString strText)
{
    const int nDigits = DataDigits();
    // Only a text of exactly one digit more than the data carries a check digit to compare. Other
    // lengths and texts with other characters pass here.
    if (strText.GetLength() != nDigits + 1 || !AllDigits(strText))
        return true;
    return ComputeCheckChar(FilterText(strText)) == strText.GetAt(nDigits);
}

// Turns the number into pattern keys: guard, left half with parities, centre guard before index
// nCentre, right half, guard. With nCentre 7, "4006381333931" has the parities " 0a00aa" from its
// 4 and becomes "*0a63ib|333931*".
CString FOEan13Encoder::PrepareWithCentre(const CString& strText, int nCentre)
{
    CString strData = strText;
    // The check digit has to be appended before the loop, as it is encoded like any other digit of
    // the right half.
    if (GetFlag())
        strData += ComputeCheckChar(strData);
    // Keeps the GetAt(0) below from reading an empty string.
    if (strData.IsEmpty())
        return CString();
    const CString strParity = GetParityPattern(strData.GetAt(0));
    CString strOut(u'*');
    for (int i = 1; i < strData.GetLength(); ++i) {
        if (i == nCentre)
            strOut += u'|';
        // Parities apply to the left half only; the right half keeps plain digits.
        strOut += i < nCentre ? WithParity(strData.GetAt(i), strParity, i) : strData.GetAt(i);
    }
    return strOut + u'*';
}

CString FOEan13Encoder::PrepareText(CString strText) { return PrepareWithCentre(strText, GetCentreGuardIndex()); }

CString FOEan13Encoder::GetParityPattern(TCHAR chDigit)
{
    CString strParity;
    m_firstDigitParity.Lookup(CString(chDigit), strParity);
    return strParity;
}

void FOEan13Encoder::GetLongBarRanges(int ranges[4])
{
    // Limits in elements, not modules: 3 for the start guard, 6 digits of 4 make 27, the centre
    // guard ends at 32 and 6 more digits at 56. Elements before the first, between the middle two
    // and from the last on are drawn long.
    ranges[0] = 3;
    ranges[1] = 27;
    ranges[2] = 32;
    ranges[3] = 56;
}

float FOEan13Encoder::GetLeadingWidth(Graphics* g, FOBarcodeHost* pHost)
{
    // The first digit stands to the left of the bars, so its width and the gap have to be reserved
    // there.
    const CString strText = GetFittedText(pHost);
    const TCHAR ch = strText.IsEmpty() ? u'0' : strText.GetAt(0);
    return DigitWidth(g, ch, pHost) + static_cast<float>(m_nTextGap);
}

SolidBrush FOEan13Encoder::TextBrush(FOBarcodeHost* pHost) { return SolidBrush(Color::FromCOLORREF(pHost->GetTextColor())); }

// Caches the widths of the ten digits for one font and resolution. Without a font, or for another
// character, it measures afresh.
float FOEan13Encoder::DigitWidth(Graphics* g, TCHAR chDigit, FOBarcodeHost* pHost)
{
    const Font* pFont = pHost->GetTextFont();
    if (!pFont || chDigit < u'0' || chDigit > u'9')
        return MeasureCharWidth(g, chDigit, pHost, m_rightFormat);
    DigitWidths& w = m_digitWidths;
    // Each property that affects the width is compared; a change in one discards all ten widths,
    // since they were measured together under the old settings.
    if (w.strFace != pFont->GetFamilyName() || w.fSize != pFont->GetSize() || w.nStyle != pFont->GetStyle() ||
        w.nUnit != pFont->GetUnit() || w.fDpi != g->GetDpiY()) {
        w = DigitWidths();
        w.strFace = pFont->GetFamilyName();
        w.fSize = pFont->GetSize();
        w.nStyle = pFont->GetStyle();
        w.nUnit = pFont->GetUnit();
        w.fDpi = g->GetDpiY();
    }
    float& fWidth = w.fWidth[chDigit - u'0'];
    // A negative width marks a digit not yet measured.
    if (fWidth < 0)
        fWidth = MeasureCharWidth(g, chDigit, pHost, m_rightFormat);
    return fWidth;
}

void FOEan13Encoder::DrawText(Graphics* g, RectF r, FOBarcodeHost* pHost)
{
    const CString strText = GetFittedText(pHost);
    const SolidBrush brush = TextBrush(pHost);
    const Font* pFont = pHost->GetTextFont();
    // The same width that was reserved in front of the bars, so that the first digit fits exactly
    // between the margin and the symbol.
    const float L = GetLeadingWidth(g, pHost);
    const RectF left(r.X, r.Y, r.Width / 2, r.Height);
    const RectF right(r.X + r.Width / 2, r.Y, r.Width / 2, r.Height);
    const RectF side(r.X - L, r.Y, L, r.Height);
    DrawStringInRect(g, strText.Mid(1, 6), pFont, &left, &m_centreFormat, &brush);
    // The check digit is computed for display here, independent of the flag that adds it to the
    // bars.
    DrawStringInRect(g, strText.Mid(7, 5) + ComputeCheckChar(strText), pFont, &right, &m_centreFormat, &brush);
    DrawStringInRect(g, strText.Left(1), pFont, &side, &m_rightFormat, &brush);
}

// Walks the widths with bars at even and spaces at odd indexes, collects the bars and fills them
// in one call. An encoder changes which bars are long by overriding GetLongBarRanges, and the
// texts by overriding DrawText.
void FOEan13Encoder::DrawBars(Graphics* g, const FOWidthArray* pWidths, const RectF* pBarRect, const RectF* pTextRect,
                              FOBarcodeHost* pHost)
{
    int r[4] = {};
    GetLongBarRanges(r);
    const COLORREF cr = pHost->GetBarColor();
    const Brush* pBrush = FOGetGdiPlusBrushCache()->GetBrush(1, cr, cr, 255, 255);
    const float fModule = pHost->m_layout.fModuleWidth;
    float x = pBarRect->X;
    std::vector<RectF> bars;
    bars.reserve(static_cast<std::size_t>(pWidths->GetSize() / 2 + 1));
    for (INT_PTR i = 0; i < pWidths->GetSize(); ++i) {
        const float w = fModule * pWidths->GetAt(i);
        if (i % 2 == 0) {
            const bool bLong = i < r[0] || (i >= r[1] && i < r[2]) || i >= r[3];
            // Guard bars reach half the text height down, between the groups of digits.
            const float h = pBarRect->Height + (bLong ? pTextRect->Height / 2 : 0.0f);
            bars.emplace_back(x, pBarRect->Y, w, h);
        }
        x += w;
    }
    if (pBrush)
        g->FillRectangles(pBrush, bars.data(), static_cast<INT>(bars.size()));
    if (pHost->m_layout.bShowText)
        DrawText(g, *pTextRect, pHost);
}

// ---- EAN-8

CString FOEan8Encoder::PrepareText(CString strText) { return PrepareWithCentre(u'0' + strText, GetCentreGuardIndex()); }

void FOEan8Encoder::GetLongBarRanges(int ranges[4])
{
    // Same scheme as EAN-13 with four digits a side: 3 + 16 = 19, the centre guard to 24, then 16
    // more to 40.
    ranges[0] = 3;
    ranges[1] = 19;
    ranges[2] = 24;
    ranges[3] = 40;
}

void FOEan8Encoder::DrawText(Graphics* g, RectF r, FOBarcodeHost* pHost)
{
    const CString strText = GetFittedText(pHost);
    const SolidBrush brush = TextBrush(pHost);
    const Font* pFont = pHost->GetTextFont();
    const RectF left(r.X, r.Y, r.Width / 2, r.Height);
    const RectF right(r.X + r.Width / 2, r.Y, r.Width / 2, r.Height);
    // The fitted text lacks the '0' that PrepareText puts in front to get plain parities, so the
    // left half starts at index 0 here, not at 1.
    DrawStringInRect(g, strText.Left(4), pFont, &left, &m_centreFormat, &brush);
    DrawStringInRect(g, strText.Mid(4, 3) + ComputeCheckChar(strText), pFont, &right, &m_centreFormat, &brush);
}

// ---- UPC-A

FOUpcAEncoder::FOUpcAEncoder() { SetFormat(m_leftFormat, StringAlignmentNear); }

namespace {

// The twelve digits a UPC-A symbol encodes: its thirteen-digit form less the check digit.
CString UpcCore(const CString& strText) { return strText.GetLength() == 13 ? strText.Left(12) : strText; }

}  // namespace

// Brings the input to the stored form: '0', the eleven-digit number and its check digit.
// "03600029145" becomes "0036000291452". Twelve digits remain where the check digit does not fit
// or the input holds other characters; UpcCore accepts both lengths.
CString FOUpcAEncoder::FilterText(CString strText)
{
    if (!AllDigits(strText)) {
        if (strText.GetLength() >= 11)
            strText = strText.Right(11);
        return FOFitDigits(strText, 12);
    }
    const int n = strText.GetLength();
    // Thirteen digits from '0' are the number with its check digit, kept as they are (a wrong
    // check digit shows as an error).
    if (n == 13 && strText.GetAt(0) == u'0')
        return strText;
    if (n == 12) {
        // A whole UPC-A number: number system, ten digits and its right check digit.
        if (ComputeCheckChar(u'0' + strText.Left(11)) == strText.GetAt(11))
            return u'0' + strText;
        // Twelve digits from '0' are the form older templates store; others have a wrong check.
        return strText;
    }
    // Longer input keeps its last eleven digits and shorter input is fitted to eleven, so the
    // check digit below is computed over twelve with the '0'.
    const CString strNumber = n >= 11 ? strText.Right(11) : FOFitDigits(strText, 11);
    const CString strData = u'0' + strNumber;
    return strData + ComputeCheckChar(strData);
}

bool FOUpcAEncoder::IsValidText(CString strText)
{
    if (!AllDigits(strText))
        return true;
    const int n = strText.GetLength();
    // Twelve digits from '0' are let through, because they may be the stored form without a check
    // digit and not a number with a wrong one.
    if (n == 12 && strText.GetAt(0) != u'0')
        return ComputeCheckChar(u'0' + strText.Left(11)) == strText.GetAt(11);
    if (n == 13 && strText.GetAt(0) == u'0')
        return ComputeCheckChar(strText.Left(12)) == strText.GetAt(12);
    return true;
}

// UpcCore first drops a stored check digit; otherwise the base class would append a second one.
CString FOUpcAEncoder::PrepareText(CString strText) { return FOEan13Encoder::PrepareText(UpcCore(strText)); }

void FOUpcAEncoder::GetLongBarRanges(int ranges[4])
{
    // The first and the last digit also get long bars, so the outer limits of EAN-13 move inwards
    // by one digit: 3 + 4 = 7 and 56 - 4 = 52.
    ranges[0] = 7;
    ranges[1] = 27;
    ranges[2] = 32;
    ranges[3] = 52;
}

float FOUpcAEncoder::GetLeadingWidth(Graphics* g, FOBarcodeHost* pHost)
{
    const CString strText = GetFittedText(pHost);
    // Index 0 is the added '0', which is not printed; the digit shown at the left is at index 1.
    const TCHAR ch = strText.GetLength() > 1 ? strText.GetAt(1) : u'0';
    return DigitWidth(g, ch, pHost) + static_cast<float>(m_nTextGap);
}

float FOUpcAEncoder::GetCheckTextWidth(Graphics* g, FOBarcodeHost* pHost)
{
    // The check digit is computed over the twelve digits without it, hence UpcCore again.
    return DigitWidth(g, ComputeCheckChar(UpcCore(GetFittedText(pHost))), pHost) +
           static_cast<float>(m_nTextGap);
}

void FOUpcAEncoder::DrawText(Graphics* g, RectF r, FOBarcodeHost* pHost)
{
    const CString strText = UpcCore(GetFittedText(pHost));
    const SolidBrush brush = TextBrush(pHost);
    const Font* pFont = pHost->GetTextFont();
    const float L = GetLeadingWidth(g, pHost);
    const float gap = static_cast<float>(m_nTextGap);
    const RectF left(r.X, r.Y, r.Width / 2, r.Height);
    const RectF right(r.X + r.Width / 2, r.Y, r.Width / 2, r.Height);
    const RectF side(r.X - L, r.Y, L, r.Height);
    // GetCheckTextWidth includes the gap, which is already used to move the rectangle right and so
    // is taken off the width.
    const RectF check(r.X + r.Width + gap, r.Y, GetCheckTextWidth(g, pHost) - gap, r.Height);
    // For the stored "0036000291452" this prints 0 at the left, 36000 and 29145 under the bars,
    // and 2 at the right.
    DrawStringInRect(g, strText.Mid(2, 5), pFont, &left, &m_centreFormat, &brush);
    DrawStringInRect(g, strText.Mid(7, 5), pFont, &right, &m_centreFormat, &brush);
    DrawStringInRect(g, strText.Mid(1, 1), pFont, &side, &m_rightFormat, &brush);
    DrawStringInRect(g, CString(ComputeCheckChar(strText)), pFont, &check, &m_leftFormat, &brush);
}

// ---- UPC-E

FOUpcEEncoder::FOUpcEEncoder() = default;

FOUpcE0Encoder::FOUpcE0Encoder()
{
    // Keyed by the check digit, which has no bars of its own and is carried by these parities.
    static const char16_t* const k[10] = {u"aaa000", u"aa0a00", u"aa00a0", u"aa000a", u"a0aa00",
                                          u"a00aa0", u"a000aa", u"a0a0a0", u"a0a00a", u"a00a0a"};
    FillKeyedParities(m_checkParity, k);
}

FOUpcE1Encoder::FOUpcE1Encoder()
{
    // The same patterns as for number system 0 with 'a' and '0' exchanged, which lets a reader
    // tell the two systems apart.
    static const char16_t* const k[10] = {u"000aaa", u"00a0aa", u"00aa0a", u"00aaa0", u"0a00aa",
                                          u"0aa00a", u"0aaa00", u"0a0a0a", u"0a0aa0", u"0aa0a0"};
    FillKeyedParities(m_checkParity, k);
}

// Takes the number system and ten digits, split into m and p of five each, and drops the zeros in
// the middle. The last of the six digits returned tells which zeros were dropped. "04210000526"
// has m = "42100" and p = "00526" and gives "425261". The result is empty when the zeros are not
// where a short form needs them.
CString FOUpcEEncoder::CompressToUpcE(const CString& t)
{
    if (t.GetLength() <= 10 || (t.GetAt(0) != u'0' && t.GetAt(0) != u'1'))
        return CString();
    const CString m = t.Mid(1, 5);
    const CString p = t.Mid(6, 5);
    const auto zeros = [&p](int n) { return p.Left(n) == CString(u'0', n); };
    if (m.GetAt(4) == u'0' && m.GetAt(3) == u'0') {
        if (m.GetAt(2) <= u'2')
            return zeros(2) ? m.Left(2) + p.Mid(2, 3) + m.GetAt(2) : CString();
        // A third digit of 3 to 9 needs three zeros in p: "42300" and "00026" give "423263".
        return zeros(3) ? m.Left(3) + p.Mid(3, 2) + u'3' : CString();
    }
    // Only the last digit of m is zero here: "42340" and "00006" give "423464".
    if (m.GetAt(4) == u'0')
        return zeros(4) ? m.Left(4) + p.GetAt(4) + u'4' : CString();
    // Without a trailing zero in m, the last digit of p must be 5 to 9, since 0 to 4 in that place
    // already mark the other forms: "12345" and "00006" give "123456".
    return zeros(4) && p.GetAt(4) >= u'5' ? m + p.GetAt(4) : CString();
}

bool FOUpcEEncoder::IsValidText(CString strText)
{
    // A number is valid here exactly when it has a short form.
    return !CompressToUpcE(GetNumberSystem() + FilterText(strText)).IsEmpty();
}

CString FOUpcEEncoder::PrepareText(CString strText)
{
    const CString t = GetNumberSystem() + strText;
    const CString e = CompressToUpcE(t);
    // The check digit comes from the full number, not from the six short digits. "04210000526" has
    // check digit 4 and so the parities "a0aa00", which turn "425261" into "*e2fc61<".
    const CString strParity = GetParityPattern(ComputeCheckChar(t));
    CString strOut(u'*');
    for (int i = 0; i < e.GetLength(); ++i)
        strOut += WithParity(e.GetAt(i), strParity, i);
    return strOut + u'<';
}

CString FOUpcEEncoder::GetParityPattern(TCHAR chCheck)
{
    CString strParity;
    m_checkParity.Lookup(CString(chCheck), strParity);
    return strParity;
}

void FOUpcEEncoder::GetLongBarRanges(int ranges[4])
{
    // There is no centre guard, so the middle pair of -1 forms a range that no index falls in. The
    // six digits end at 27, where the end guard starts with a space, so its first bar is at 28.
    ranges[0] = 3;
    ranges[1] = -1;
    ranges[2] = -1;
    ranges[3] = 28;
}

float FOUpcEEncoder::GetLeadingWidth(Graphics* g, FOBarcodeHost* pHost)
{
    return DigitWidth(g, GetNumberSystem(), pHost) + static_cast<float>(m_nTextGap);
}

float FOUpcEEncoder::GetCheckTextWidth(Graphics* g, FOBarcodeHost* pHost)
{
    const TCHAR chCheck = ComputeCheckChar(GetNumberSystem() + GetFittedText(pHost));
    return DigitWidth(g, chCheck, pHost) + static_cast<float>(m_nTextGap);
}

void FOUpcEEncoder::DrawText(Graphics* g, RectF r, FOBarcodeHost* pHost)
{
    const CString t = GetNumberSystem() + GetFittedText(pHost);
    const SolidBrush brush = TextBrush(pHost);
    const Font* pFont = pHost->GetTextFont();
    const float L = GetLeadingWidth(g, pHost);
    const float gap = static_cast<float>(m_nTextGap);
    const RectF side(r.X - L, r.Y, L, r.Height);
    const RectF check(r.X + r.Width + gap, r.Y, GetCheckTextWidth(g, pHost) - gap, r.Height);
    // The six short digits are centred under the whole symbol, with the number system to the left
    // and the check digit to the right.
    DrawStringInRect(g, CompressToUpcE(t), pFont, &r, &m_centreFormat, &brush);
    DrawStringInRect(g, CString(GetNumberSystem()), pFont, &side, &m_rightFormat, &brush);
    DrawStringInRect(g, CString(ComputeCheckChar(t)), pFont, &check, &m_leftFormat, &brush);
}

// ---- Add-ons

FOUpcSupplementEncoder::FOUpcSupplementEncoder()
{
    m_strAlphabet = FOBarcodeDigits;
    FillEanPatterns(m_patterns);
}

CString FOUpcSupplementEncoder::GetParityPattern(int nIndex)
{
    // An index outside the list gives an empty pattern, with which WithParity leaves the digits in
    // their plain codes.
    return nIndex >= 0 && nIndex < static_cast<int>(m_parities.size()) ? m_parities[static_cast<std::size_t>(nIndex)]
                                                                        : CString();
}

// Writes the start guard and the digits with a separator between them; no end guard follows. The
// parities are the only check an add-on carries. "53" has index 53 % 4 = 1, so the pattern "0a"
// and the result ">5-d".
CString FOUpcSupplementEncoder::PrepareText(CString strText)
{
    const CString strDigits = FilterText(strText);
    const CString strParity = GetParityPattern(GetParityIndex(strDigits));
    CString strOut(u'>');
    for (int i = 0; i < strDigits.GetLength(); ++i) {
        if (i > 0)
            strOut += u'-';
        strOut += WithParity(strDigits.GetAt(i), strParity, i);
    }
    return strOut;
}

FOUpcSupplement2Encoder::FOUpcSupplement2Encoder() { m_parities = {u"00", u"0a", u"a0", u"aa"}; }

int FOUpcSupplement2Encoder::GetParityIndex(CString strText)
{
    // Fitted to two digits first, so that both GetAt calls have a character to read.
    const CString s = FOFitDigits(strText, 2);
    return (10 * (s.GetAt(0) - u'0') + (s.GetAt(1) - u'0')) % 4;
}

FOUpcSupplement5Encoder::FOUpcSupplement5Encoder()
{
    m_parities = {u"aa000", u"a0a00", u"a00a0", u"a000a", u"0aa00", u"00aa0", u"000aa", u"0a0a0", u"0a00a", u"00a0a"};
}

int FOUpcSupplement5Encoder::GetParityIndex(CString strText)
{
    const CString s = FOFitDigits(strText, 5);
    const auto d = [&s](int i) { return s.GetAt(i) - u'0'; };
    // Weights 3 and 9 alternate from the first digit: "52495" gives 3 * 14 + 9 * 11 = 141, so
    // index 1 and the parities "a0a00".
    return (3 * (d(0) + d(2) + d(4)) + 9 * (d(1) + d(3))) % 10;
}
