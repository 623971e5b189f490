// Code 128 and GS1-128, Code 11, MSI/Plessey and PostNet.
#include "barcode/gs1aitable.h"
#include "barcode/linear/folinearencoders.h"
#include "format/formatsupport.h"
#include "proxy/gdipluscache.h"

using namespace Gdiplus;

namespace {

// Bar and space modules of the values 0 to 105, then the stop with its final bar.
const char16_t* const kCode128Patterns[107] = {
    u"212222", u"222122", u"222221", u"121223", u"121322", u"131222", u"122213", u"122312", u"132212", u"221213",
    u"221312", u"231212", u"112232", u"122132", u"122231", u"113222", u"123122", u"123221", u"223211", u"221132",
    u"221231", u"213212", u"223112", u"312131", u"311222", u"321122", u"321221", u"312212", u"322112", u"322211",
    u"212123", u"212321", u"232121", u"111323", u"131123", u"131321", u"112313", u"132113", u"132311", u"211313",
    u"231113", u"231311", u"112133", u"112331", u"132131", u"113123", u"113321", u"133121", u"313121", u"211331",
    u"231131", u"213113", u"213311", u"213131", u"311123", u"311321", u"331121", u"312113", u"312311", u"332111",
    u"314111", u"221411", u"431111", u"111224", u"111422", u"121124", u"121421", u"141122", u"141221", u"112214",
    u"112412", u"122114", u"122411", u"142112", u"142211", u"241211", u"221114", u"413111", u"241112", u"134111",
    u"111242", u"121142", u"121241", u"114212", u"124112", u"124211", u"411212", u"421112", u"421211", u"212141",
    u"214121", u"412121", u"111143", u"111341", u"131141", u"114113", u"114311", u"411113", u"411311", u"113141",
    u"114131", u"311141", u"411131", u"211412", u"211214", u"211232", u"2331112"};

// Symbol values, which are also indexes into kCode128Patterns. 99 to 101 switch the code set
// within a symbol and 103 to 105 start it in a set. In set C the values 98 and 99 are ordinary
// digit pairs, so their meaning depends on the set in force.
constexpr int kStop = 106;
constexpr int kCodeC = 99;
constexpr int kCodeB = 100;
constexpr int kCodeA = 101;
constexpr int kShift = 98;
constexpr int kStartA = 103;
constexpr int kStartB = 104;
constexpr int kStartC = 105;

bool IsDigit(TCHAR ch) { return ch >= u'0' && ch <= u'9'; }

}  // namespace

// ---- Code 128

FOCode128Encoder::FOCode128Encoder()
{
    // The key is the one character whose code equals the value, the same form in which PrepareText
    // returns its values.
    for (int v = 0; v < 107; ++v)
        m_patterns.SetAt(CString(static_cast<char16_t>(v)), CString(kCode128Patterns[v]));
    for (int v = 0; v < 107; ++v) {
        // Values from 96 up stand for functions, not text, so they get consecutive marker
        // characters that a caller can place in the text. Below 96 the marker is computed but not
        // used.
        const auto marker = static_cast<char16_t>(kCode128FirstMarker + (v - 96));
        // Set A runs through 0x20 to 0x5F and then the control characters: value 33 is 'A', value
        // 64 is NUL and value 73 is the tab (73 - 64 = 9).
        m_setA[v] = v < 64 ? static_cast<char16_t>(0x20 + v)
                    : v == 64 ? u'\0'
                    : v < 96  ? static_cast<char16_t>(v - 64)
                              : marker;
        m_setB[v] = v < 96 ? static_cast<char16_t>(0x20 + v) : marker;
        m_setC[v] = v < 100 ? static_cast<char16_t>(v) : marker;
    }
    // The alphabets follow the order of the values but leave out NUL and the function markers.
    for (char16_t c = 0x20; c <= 0x5F; ++c)
        m_strSetA += c;
    for (char16_t c = 0x01; c <= 0x1F; ++c)
        m_strSetA += c;
    for (char16_t c = 0x20; c <= 0x7F; ++c)
        m_strSetB += c;
}

CString FOCode128Encoder::GetAlphabet()
{
    // m_nFixedSet holds the start value of the one set to use, or 0 when the sets are chosen from
    // the text.
    switch (m_nFixedSet) {
    case kStartA: return m_strSetA;
    case kStartB: return m_strSetB;
    case kStartC: return FOBarcodeDigits;
    default: return FOBarcodeAscii();
    }
}

bool FOCode128Encoder::IsValidText(CString strText)
{
    // Set C packs two digits into each value, so a fixed set C needs an even count. The automatic
    // choice deals with odd runs itself.
    return m_nFixedSet != kStartC || strText.GetLength() % 2 == 0;
}

// Builds the full value sequence: start, leading values, data, check value, stop. For "AB" this is
// 104, 33, 34, then the check (104 + 1 * 33 + 2 * 34) % 103 = 102, then 106.
CString FOCode128Encoder::PrepareText(CString strText)
{
    // Must run before the start value is read, because encoding the text is what sets
    // m_nStartValue.
    const std::u16string data = EncodeValues(strText);
    std::u16string values(1, static_cast<char16_t>(m_nStartValue));
    // Added ahead of the check computation, so these values count in the check and shift the
    // weights of the data after them.
    AddLeadingValues(values);
    values += data;
    values += static_cast<char16_t>(ComputeCheckValue(values));
    values += static_cast<char16_t>(kStop);
    return CString(values);
}

int FOCode128Encoder::ComputeCheckValue(const std::u16string& values)
{
    if (values.empty())
        return 0;
    // The start value has weight 1, like the value after it; from there the weight is the
    // position. The wide sum keeps long texts from overflowing.
    long long nSum = values[0];
    for (std::size_t i = 1; i < values.size(); ++i)
        nSum += static_cast<long long>(values[i]) * static_cast<long long>(i);
    return static_cast<int>(nSum % 103);
}

std::u16string FOCode128Encoder::EncodeValues(const CString& strText)
{
    if (m_nFixedSet == 0)
        return EncodeAuto(strText);
    m_nStartValue = m_nFixedSet;
    return EncodeSegment(strText, 0, strText.GetLength(), m_nFixedSet);
}

// Splits the text into segments, each in the set that ChooseCodeSet picks for the text from p on.
// The first segment decides the start value; each later one is preceded by a switch value.
std::u16string FOCode128Encoder::EncodeAuto(const CString& strText)
{
    std::u16string values;
    int p = 0;
    while (p < strText.GetLength()) {
        int n = 0;
        const int nSet = ChooseCodeSet(strText, p, n);
        // A character that neither set A nor set B holds gives length 0. Encoding stops there and
        // the rest of the text is left out; without this exit the loop would not end.
        if (n <= 0)
            break;
        if (p == 0)
            m_nStartValue = nSet;
        else
            values += static_cast<char16_t>(nSet == kStartA ? kCodeA : nSet == kStartB ? kCodeB : kCodeC);
        values += EncodeSegment(strText, p, n, nSet);
        p += n;
    }
    // Nothing was encoded, so m_nStartValue could still hold the set of an earlier text.
    if (p == 0)
        m_nStartValue = kStartB;
    return values;
}

// Counts how many characters from nStart on are digits, fit set A and fit set B, then returns the
// start value of the set to use and the length of its segment. Set C needs at least two pairs
// after the adjustment for odd runs; otherwise the longer of A and B wins, and B on a tie.
int FOCode128Encoder::ChooseCodeSet(const CString& strText, int nStart, int& nLength)
{
    int nDigits = 0, nA = 0, nB = 0;
    bool bDigits = true, bA = true, bB = true;
    for (int i = nStart; i < strText.GetLength(); ++i) {
        const TCHAR ch = strText.GetAt(i);
        // A flag that has dropped stays down, so each count is the length of an unbroken run from
        // nStart.
        bDigits = bDigits && IsDigit(ch);
        bA = bA && TableIndex(m_setA, ch) >= 0;
        bB = bB && TableIndex(m_setB, ch) >= 0;
        nDigits += bDigits ? 1 : 0;
        nA += bA ? 1 : 0;
        nB += bB ? 1 : 0;
        if (!bDigits && !bA && !bB)
            break;
    }
    // An odd run gives up two pairs here. Seven digits leave 1, so set B takes one digit and the
    // next round puts the other six in set C. Nine leave 2, so set C takes four digits, then B one
    // and C the last four.
    const int nPairs = nDigits % 2 == 0 ? nDigits / 2 : nDigits / 2 - 2;
    // Ends a set A or B segment where a run of digits worth switching for begins, so that the next
    // round can choose set C.
    const auto cut = [&](int n) {
        const int nRun = FindDigitRunStart(strText, nStart, n);
        return nRun >= 0 ? nRun : n;
    };
    if (nPairs < 2) {
        if (nA > nB && nA > nPairs) {
            nLength = cut(nA);
            return kStartA;
        }
        if (nA <= nB && nB > nPairs) {
            nLength = cut(nB);
            return kStartB;
        }
    }
    nLength = 2 * nPairs;
    return kStartC;
}

// Returns the offset from nStart at which set C could take over, or -1 when no run of four or more
// digits lies in the range. An odd run starts one digit later to leave whole pairs: in "AB12345"
// the run begins at 2 and the result is 3, leaving "2345".
int FOCode128Encoder::FindDigitRunStart(const CString& strText, int nStart, int nCount)
{
    const int nEnd = std::min(strText.GetLength(), nStart + nCount);
    int i = nStart;
    while (i < nEnd) {
        if (!IsDigit(strText.GetAt(i))) {
            ++i;
            continue;
        }
        int j = i;
        while (j < nEnd && IsDigit(strText.GetAt(j)))
            ++j;
        if (j - i >= 4)
            return (i - nStart) + ((j - i) % 2 != 0 ? 1 : 0);
        i = j;
    }
    return -1;
}

std::u16string FOCode128Encoder::EncodeSegment(const CString& strText, int nStart, int nCount, int nSet)
{
    std::u16string values;
    const int nEnd = std::min(strText.GetLength(), nStart + nCount);
    if (nSet == kStartC) {
        // 528 is 11 * 48 and removes the character code of '0' from both places: "47" gives 520 +
        // 55 - 528 = 47. A last digit without a partner is not encoded.
        for (int i = nStart; i + 1 < nEnd; i += 2)
            values += static_cast<char16_t>(10 * strText.GetAt(i) + strText.GetAt(i + 1) - 528);
        return values;
    }
    const char16_t* pTable = nSet == kStartA ? m_setA : m_setB;
    const char16_t* pOther = nSet == kStartA ? m_setB : m_setA;
    for (int i = nStart; i < nEnd; ++i) {
        const int v = TableIndex(pTable, strText.GetAt(i));
        // 107 lies one past the last pattern, so a character outside the set becomes a value
        // without a pattern.
        values += static_cast<char16_t>(v < 0 ? 107 : v);
        // The shift applies to one character only: the next one is looked up in the other set and
        // consumed here, and the loop then returns to the set of the segment.
        if (v == kShift && i + 1 < nEnd) {
            ++i;
            const int w = TableIndex(pOther, strText.GetAt(i));
            values += static_cast<char16_t>(w < 0 ? 107 : w);
        }
    }
    return values;
}

int FOCode128Encoder::TableIndex(const char16_t* pTable, TCHAR ch)
{
    for (int v = 0; v < 107; ++v)
        if (pTable[v] == ch)
            return v;
    return -1;
}

// ---- GS1-128

FOEan128Encoder::FOEan128Encoder() = default;

CString FOEan128Encoder::PrepareText(CString strText)
{
    // The placeholder is what users type for FNC1. It has to become the marker character before
    // encoding, since the code set tables know only the marker.
    if (!m_strPlaceholder.IsEmpty())
        strText.Replace(m_strPlaceholder.GetString(), CString(kCode128Fnc1Marker).GetString());
    return FOCode128Encoder::PrepareText(strText);
}

CString FOEan128Encoder::GetDisplayText(CString strText)
{
    if (!m_strPlaceholder.IsEmpty())
        strText.Replace(m_strPlaceholder.GetString(), CString(kCode128Fnc1Marker).GetString());
    CString strShown;
    int p = 0;
    // GetElementText moves p past each element and sets it to -1 after one that runs to the end of
    // the text.
    while (p >= 0 && p < strText.GetLength())
        strShown += GetElementText(strText, p);
    return strShown;
}

// Takes one element starting at nPos and advances nPos. The end of the data comes from the table's
// length, from the count digit, from the next FNC1 marker or from the end of the text, in that
// order.
CString FOEan128Encoder::GetElementText(const CString& strText, int& nPos)
{
    // After this skip a marker cannot stand at index 0 of the rest, so nMarker > 0 below means
    // that one was found.
    while (nPos < strText.GetLength() && strText.GetAt(nPos) == kCode128Fnc1Marker)
        ++nPos;
    const CString strRest = strText.Mid(nPos);
    const int nMarker = strRest.Find(kCode128Fnc1Marker);
    CString strElement;
    if (const Gs1AiEntry* pRow = FindGs1AiEntry(strRest)) {
        const int nAi = pRow->ai.GetLength();
        CString strData;
        // For "23" followed by "312" the digit 3 gives n = 3, so the data is "312" and nPos moves
        // by 5. Without a digit n is 0, but nPos still moves past the identifier.
        if (pRow->predefined && pRow->length == 0) {
            // The digit after the identifier counts the characters from itself on.
            const int n = strRest.GetLength() > nAi && IsDigit(strRest.GetAt(nAi)) ? strRest.GetAt(nAi) - u'0' : 0;
            strData = strRest.Mid(nAi, n);
            nPos += nAi + n;
        } else if (pRow->predefined) {
            // The table's length includes the identifier: "01" has 16, which leaves 14 characters
            // of data.
            strData = strRest.Mid(nAi, pRow->length - nAi);
            nPos += pRow->length;
        } else if (nMarker > 0) {
            // With "10ABC" before a marker, nMarker is 5: the data is "ABC" and nPos moves by 6,
            // past the marker too.
            strData = strRest.Mid(nAi, nMarker - nAi);
            nPos += nMarker + 1;
        } else {
            strData = strRest.Mid(nAi);
            nPos = -1;
        }
        if (GetUiLanguage() == 2052) {
            if (strData.GetLength() == 20)
                for (int at : {15, 10, 5})
                    strData.Insert(at, u"  ");
            strElement = strData;
        } else {
            strElement.Format(u"  (%s)  %s", pRow->ai.GetString(), strData.GetString());
        }
    } else if (nMarker > 0) {
        strElement = strRest.Left(nMarker);
        nPos += nMarker + 1;
    } else {
        strElement = strRest;
        nPos = -1;
    }
    // Data of predefined length can span a marker, which must not show in the text.
    strElement.Remove(kCode128Fnc1Marker);
    return strElement;
}

// ---- Code 11

FOCode11Encoder::FOCode11Encoder()
{
    m_strAlphabet = u"0123456789-";
    // Five elements, bar first, and a narrow gap that separates the characters. The order is that
    // of strKeys, with the start and stop character last.
    static const char16_t* const patterns[12] = {u"nnnnwn", u"wnnnwn", u"nwnnwn", u"wwnnnn", u"nnwnwn", u"wnwnnn",
                                                 u"nwwnnn", u"nnnwwn", u"wnnwnn", u"wnnnnn", u"nnwnnn", u"nnwwnn"};
    const CString strKeys(u"0123456789-*");
    for (int i = 0; i < strKeys.GetLength(); ++i)
        m_patterns.SetAt(CString(strKeys.GetAt(i)), CString(patterns[i]));
}

CString FOCode11Encoder::PrepareText(CString strText)
{
    CString strData = strText;
    if (GetFlag()) {
        strData += FOComputeWeightedCheck(strText, m_strAlphabet, 10, 11);
        // The second check character is computed over the data with the first one already
        // appended, so the order of these two steps matters.
        if (strText.GetLength() >= 10)
            strData += FOComputeWeightedCheck(strData, m_strAlphabet, 9, 11);
    }
    return u'*' + strData + u'*';
}

// ---- MSI/Plessey

FOMsiPlesseyEncoder::FOMsiPlesseyEncoder()
{
    m_strAlphabet = FOBarcodeDigits;
    for (int d = 0; d < 10; ++d) {
        CString strPattern;
        // Four bits, highest first: a 1 is a wide bar and narrow space, a 0 the reverse. 5 is 0101
        // and gives "nwwnnwwn".
        for (int bit = 3; bit >= 0; --bit)
            strPattern += (d >> bit) & 1 ? u"wn" : u"nw";
        m_patterns.SetAt(CString(static_cast<char16_t>(u'0' + d)), strPattern);
    }
    m_patterns.SetAt(CString(u"*"), CString(u"wn"));
    m_patterns.SetAt(CString(u"|"), CString(u"nwn"));
}

CString FOMsiPlesseyEncoder::PrepareText(CString strText)
{
    // Whatever the non-zero setting, one check character is appended.
    if (m_nCheckDigits != 0)
        strText += ComputeCheckChar(strText);
    return u'*' + strText + u'|';
}

TCHAR FOMsiPlesseyEncoder::ComputeCheckChar(CString strText)
{
    // Doubling a digit of 5 or more carries one into the next place: its digit sum is 2d - 9.
    int nSum = 0;
    // Places count from the right, and the odd ones are doubled. "1234567" gives 5 + 6 + 1 + 4 + 6
    // + 2 + 2 = 26 and the check digit 4. The outer remainder turns 10 into 0.
    for (int i = strText.GetLength() - 1, nPlace = 1; i >= 0; --i, ++nPlace) {
        const int d = strText.GetAt(i) - u'0';
        nSum += nPlace % 2 == 1 ? (d < 5 ? 2 * d : 2 * d - 9) : d;
    }
    return static_cast<TCHAR>(u'0' + (10 - nSum % 10) % 10);
}

// ---- PostNet

FOPostNetEncoder::FOPostNetEncoder()
{
    m_strAlphabet = FOBarcodeDigits;
    // 'f' is a full bar and 'h' a half one. Each digit has two full bars, whose places weigh 7, 4,
    // 2, 1 and 0: 9 is 7 + 2. Zero is the exception, with 7 + 4.
    static const char16_t* const patterns[10] = {u"ffhhh", u"hhhff", u"hhfhf", u"hhffh", u"hfhhf",
                                                 u"hfhfh", u"hffhh", u"fhhhf", u"fhhfh", u"fhfhh"};
    for (int d = 0; d < 10; ++d)
        m_patterns.SetAt(CString(static_cast<char16_t>(u'0' + d)), CString(patterns[d]));
    m_patterns.SetAt(CString(u"*"), CString(u"f"));
}

CString FOPostNetEncoder::PrepareText(CString strText)
{
    return u'*' + strText + ComputeCheckChar(strText) + u'*';
}

TCHAR FOPostNetEncoder::ComputeCheckChar(CString strText)
{
    int nSum = 0;
    for (int i = 0; i < strText.GetLength(); ++i)
        nSum += strText.GetAt(i) - u'0';
    // Brings the sum of all digits to a multiple of ten: "12345" sums to 15, so the check digit is
    // 5.
    return static_cast<TCHAR>(u'0' + (10 - nSum % 10) % 10);
}

// Each bar takes one module and the space after it another, matching the step of 2 * fModule in
// DrawBars.
float FOPostNetEncoder::GetTotalWidth(const FOWidthArray* pWidths) { return 2.0f * static_cast<float>(pWidths->GetSize()); }

void FOPostNetEncoder::DrawBars(Graphics* g, const FOWidthArray* pWidths, const RectF* pBarRect, const RectF* pTextRect,
                                FOBarcodeHost* pHost)
{
    const COLORREF cr = pHost->GetBarColor();
    const Brush* pBrush = FOGetGdiPlusBrushCache()->GetBrush(1, cr, cr, 255, 255);
    const float fModule = pHost->m_layout.fModuleWidth;
    float x = pBarRect->X;
    for (INT_PTR i = 0; i < pWidths->GetSize(); ++i) {
        // The entries are not widths here but the share of the height left empty above a bar, so
        // all bars stand on the same lower edge.
        const float fEmpty = pWidths->GetAt(i) * pBarRect->Height;
        if (pBrush)
            g->FillRectangle(pBrush, RectF(x, pBarRect->Y + fEmpty, fModule, pBarRect->Height - fEmpty));
        x += 2 * fModule;
    }
    if (pHost->m_layout.bShowText)
        DrawText(g, *pTextRect, pHost);
}
