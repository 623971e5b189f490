// Codabar, the 2 of 5 symbologies, Code 39 and Code 93.
#include "barcode/linear/folinearencoders.h"

namespace {

// Keys and patterns run in parallel up to the terminator of the keys, so the table needs a pattern
// for each key character, in the same order. The tail goes onto every pattern: a narrow space as
// the gap between characters, or nothing where the patterns already end in a space.
void FillMap(CMapStringToString& map, const char16_t* pszKeys, const char16_t* const* ppPatterns, const char16_t* pszTail)
{
    for (int i = 0; pszKeys[i]; ++i)
        map.SetAt(CString(pszKeys[i]), CString(ppPatterns[i]) + pszTail);
}

// The five elements of each digit, two of them wide.
const char16_t* const k2of5[10] = {u"nnwwn", u"wnnnw", u"nwnnw", u"wwnnn", u"nnwnw",
                                   u"wnwnn", u"nwwnn", u"nnnww", u"wnnwn", u"nwnwn"};

// A single pass over the source text: inserted sequences are not scanned again, so a shift
// character just written is not itself replaced. Characters without an entry pass through
// unchanged. With the Code 39 shifts, "a$" becomes "+A/D".
CString ReplaceMapped(const CString& strText, CMapStringToString& map)
{
    CString strOut;
    for (int i = 0; i < strText.GetLength(); ++i) {
        CString strSeq;
        if (map.Lookup(CString(strText.GetAt(i)), strSeq))
            strOut += strSeq;
        else
            strOut += strText.GetAt(i);
    }
    return strOut;
}

// The full-ASCII sequences with the four shift characters given.
void FillFullAscii(CMapStringToString& map, char16_t chDollar, char16_t chPercent, char16_t chSlash, char16_t chPlus)
{
    const auto put = [&map](int nCode, char16_t chShift, char16_t chLetter) {
        CString strSeq(chShift);
        strSeq += chLetter;
        map.SetAt(CString(static_cast<char16_t>(nCode)), strSeq);
    };
    // Space, '-', '.', digits and capitals get no entry, because they stand for themselves.
    put(0, chPercent, u'U');
    for (int c = 1; c <= 26; ++c)
        put(c, chDollar, static_cast<char16_t>(u'A' + c - 1));
    for (int c = 27; c <= 31; ++c)
        put(c, chPercent, static_cast<char16_t>(u'A' + c - 27));
    // This range takes in '$', '%' and '+', so a literal one cannot be read as a shift: '+' is ten
    // past '!' and becomes the slash shift with 'K'.
    for (int c = '!'; c <= ','; ++c)
        put(c, chSlash, static_cast<char16_t>(u'A' + c - '!'));
    put('/', chSlash, u'O');
    put(':', chSlash, u'Z');
    for (int c = ';'; c <= '?'; ++c)
        put(c, chPercent, static_cast<char16_t>(u'F' + c - ';'));
    put('@', chPercent, u'V');
    for (int c = '['; c <= '_'; ++c)
        put(c, chPercent, static_cast<char16_t>(u'K' + c - '['));
    put('`', chPercent, u'W');
    for (int c = 'a'; c <= 'z'; ++c)
        put(c, chPlus, static_cast<char16_t>(u'A' + c - 'a'));
    for (int c = '{'; c <= '~'; ++c)
        put(c, chPercent, static_cast<char16_t>(u'P' + c - '{'));
    put(127, chPercent, u'T');
}

// Widths are in modules; any character other than 'n' counts as wide.
float NarrowOrWide(TCHAR ch, float fWide) { return ch == u'n' ? 1.0f : fWide; }

}  // namespace

// ---- Codabar

FOCodabarEncoder::FOCodabarEncoder()
{
    // A to D have patterns but stay out of the alphabet, since PrepareText adds them as start and
    // stop.
    m_strAlphabet = u"0123456789-$:/.+";
    static const char16_t* const patterns[20] = {
        u"nnnnnww", u"nnnnwwn", u"nnnwnnw", u"wwnnnnn", u"nnwnnwn", u"wnnnnwn", u"nwnnnnw",
        u"nwnnwnn", u"nwwnnnn", u"wnnwnnn", u"nnnwwnn", u"nnwwnnn", u"wnnnwnw", u"wnwnnnw",
        u"wnwnwnn", u"nnwnwnw", u"nnwwnwn", u"nwnwnnw", u"nnnwnww", u"nnnwwwn"};
    // Seven elements run from bar to bar; the added narrow one is the space that lets the next
    // character begin on a bar again.
    FillMap(m_patterns, u"0123456789-$:/.+ABCD", patterns, u"n");
}

CString FOCodabarEncoder::PrepareText(CString strText)
{
    static const char16_t* const pairs[5] = {u"", u"AA", u"BB", u"CC", u"DD"};
    // Any index outside 1 to 4 leaves the text without start and stop, and keeps the lookups below
    // within the table and off the empty pair.
    if (m_nStartStop <= 0 || m_nStartStop > 4)
        return strText;
    const CString strPair(pairs[m_nStartStop]);
    return strPair.GetAt(0) + strText + strPair.GetAt(1);
}

float FOCodabarEncoder::GetElementWidth(TCHAR chElement) { return NarrowOrWide(chElement, m_fWideRatio); }

// ---- 2 of 5

FOIndustrial2of5Encoder::FOIndustrial2of5Encoder()
{
    m_strAlphabet = FOBarcodeDigits;
    for (int d = 0; d < 10; ++d) {
        CString strPattern;
        // Only the bars carry data here, so a narrow space follows each one: '1', "wnnnw", becomes
        // "wnnnnnnnwn".
        for (int i = 0; i < 5; ++i) {
            strPattern += k2of5[d][i];
            strPattern += u'n';
        }
        m_patterns.SetAt(CString(static_cast<char16_t>(u'0' + d)), strPattern);
    }
    m_patterns.SetAt(CString(u"B"), CString(u"wnwnnn"));
    m_patterns.SetAt(CString(u"E"), CString(u"wnnnwn"));
}

CString FOIndustrial2of5Encoder::Frame(const CString& strText, TCHAR chStart, TCHAR chStop)
{
    // The check digit is computed from the data alone, before the start and stop keys go around
    // it.
    CString strData = strText;
    if (GetFlag())
        strData += FOComputeMod10Check(strText);
    return chStart + strData + chStop;
}

CString FOIndustrial2of5Encoder::PrepareText(CString strText) { return Frame(strText, u'B', u'E'); }

float FOIndustrial2of5Encoder::GetElementWidth(TCHAR chElement) { return NarrowOrWide(chElement, m_fWideRatio); }

FOMatrix2of5Encoder::FOMatrix2of5Encoder()
{
    // The base constructor has already filled the map with bar-only digits and its own start and
    // stop; these must go, as here the spaces carry data too. The alphabet is kept.
    m_patterns.RemoveAll();
    for (int d = 0; d < 10; ++d)
        m_patterns.SetAt(CString(static_cast<char16_t>(u'0' + d)), CString(k2of5[d]) + u"n");
    // One pattern serves as both start and stop, so there is no 'E' key.
    m_patterns.SetAt(CString(u"B"), CString(u"wnnnnn"));
}

CString FOMatrix2of5Encoder::PrepareText(CString strText) { return Frame(strText, u'B', u'B'); }

FOInterleaved2of5Encoder::FOInterleaved2of5Encoder()
{
    m_strAlphabet = FOBarcodeDigits;
    // No gap is added: EncodeWidths needs the bare five elements to interleave two digits.
    for (int d = 0; d < 10; ++d)
        m_patterns.SetAt(CString(static_cast<char16_t>(u'0' + d)), CString(k2of5[d]));
    m_patterns.SetAt(CString(u"B"), CString(u"nnnn"));
    m_patterns.SetAt(CString(u"E"), CString(u"wnn"));
}

CString FOInterleaved2of5Encoder::PrepareText(CString strText)
{
    // The check digit comes first because it changes the length that decides the padding: "1234"
    // grows to five digits and then gets a leading zero. Start and stop are left to EncodeWidths.
    if (GetFlag())
        strText += FOComputeMod10Check(strText);
    if (strText.GetLength() % 2 != 0)
        strText = u'0' + strText;
    return strText;
}

float FOInterleaved2of5Encoder::GetElementWidth(TCHAR chElement) { return NarrowOrWide(chElement, m_fWideRatio); }

// Takes the raw text and prepares it itself; text that was already prepared would get a second
// check digit when the flag is set.
void FOInterleaved2of5Encoder::EncodeWidths(CString strText, FOWidthArray* pWidths)
{
    const CString strPrepared = PrepareText(strText);
    pWidths->RemoveAll();
    const auto append = [this, pWidths](const CString& strPattern) {
        FOWidthArray one;
        AppendPatternWidths(strPattern, &one);
        pWidths->Append(one);
    };
    CString strPattern;
    if (m_patterns.Lookup(CString(u"B"), strPattern))
        append(strPattern);
    // For "12", bars "wnnnw" and spaces "nwnnw" merge into "wnnwnnnnww". Start and pairs have an
    // even number of elements, so each following part begins on a bar. A pair with an unknown
    // character is dropped whole.
    for (int i = 0; i + 1 < strPrepared.GetLength(); i += 2) {
        CString strBars, strSpaces;
        if (!m_patterns.Lookup(CString(strPrepared.GetAt(i)), strBars) ||
            !m_patterns.Lookup(CString(strPrepared.GetAt(i + 1)), strSpaces))
            continue;
        CString strMerged;
        for (int k = 0; k < strBars.GetLength() && k < strSpaces.GetLength(); ++k) {
            strMerged += strBars.GetAt(k);
            strMerged += strSpaces.GetAt(k);
        }
        append(strMerged);
    }
    if (m_patterns.Lookup(CString(u"E"), strPattern))
        append(strPattern);
}

// ---- Code 39

FOCode39Encoder::FOCode39Encoder()
{
    // The order gives the check values, from '0' as 0 to '%' as 42, so characters must not be
    // moved. '*' is left out because it only frames the symbol.
    m_strAlphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    static const char16_t* const patterns[44] = {
        u"nnnwwnwnn", u"wnnwnnnnw", u"nnwwnnnnw", u"wnwwnnnnn", u"nnnwwnnnw", u"wnnwwnnnn", u"nnwwwnnnn",
        u"nnnwnnwnw", u"wnnwnnwnn", u"nnwwnnwnn", u"wnnnnwnnw", u"nnwnnwnnw", u"wnwnnwnnn", u"nnnnwwnnw",
        u"wnnnwwnnn", u"nnwnwwnnn", u"nnnnnwwnw", u"wnnnnwwnn", u"nnwnnwwnn", u"nnnnwwwnn", u"wnnnnnnww",
        u"nnwnnnnww", u"wnwnnnnwn", u"nnnnwnnww", u"wnnnwnnwn", u"nnwnwnnwn", u"nnnnnnwww", u"wnnnnnwwn",
        u"nnwnnnwwn", u"nnnnwnwwn", u"wwnnnnnnw", u"nwwnnnnnw", u"wwwnnnnnn", u"nwnnwnnnw", u"wwnnwnnnn",
        u"nwwnwnnnn", u"nwnnnnwnw", u"wwnnnnwnn", u"nwwnnnwnn", u"nwnwnwnnn", u"nwnwnnnwn", u"nwnnnwnwn",
        u"nnnwnwnwn", u"nwnnwnwnn"};
    FillMap(m_patterns, u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*", patterns, u"n");
}

CString FOCode39Encoder::PrepareText(CString strText)
{
    if (GetFlag())
        strText += ComputeCheckChar(strText);
    return u'*' + strText + u'*';
}

float FOCode39Encoder::GetElementWidth(TCHAR chElement) { return NarrowOrWide(chElement, m_fWideRatio); }

TCHAR FOCode39Encoder::ComputeCheckChar(CString strText)
{
    // The qualified call bypasses the override in the extended encoder, whose full ASCII alphabet
    // would give wrong indexes.
    const CString strAlphabet = FOCode39Encoder::GetAlphabet();
    int nSum = 0;
    // Unknown characters (-1) and '0' add nothing. "CODE39" sums to 75, and 75 mod 43 is 32, which
    // is 'W'.
    for (int i = 0; i < strText.GetLength(); ++i)
        if (const int n = strAlphabet.Find(strText.GetAt(i)); n > 0)
            nSum += n;
    return strAlphabet.GetAt(nSum % 43);
}

FOCode39ExtEncoder::FOCode39ExtEncoder() { FillFullAscii(m_fullAscii, u'$', u'%', u'/', u'+'); }

CString FOCode39ExtEncoder::PrepareText(CString strText)
{
    // Replacement comes first so that the check character covers the shifts as well: with the flag
    // set, "a" becomes "+A", 41 + 10 = 51 gives 8, and the result is "*+A8*".
    return FOCode39Encoder::PrepareText(ReplaceMapped(strText, m_fullAscii));
}

// ---- Code 93

FOCode93Encoder::FOCode93Encoder()
{
    m_strAlphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    static const char16_t* const patterns[47] = {
        u"131112", u"111213", u"111312", u"111411", u"121113", u"121212", u"121311", u"111114", u"131211",
        u"141111", u"211113", u"211212", u"211311", u"221112", u"221211", u"231111", u"112113", u"112212",
        u"112311", u"122112", u"132111", u"111123", u"111222", u"111321", u"121122", u"131121", u"212112",
        u"212211", u"211122", u"211221", u"221121", u"222111", u"112122", u"112221", u"122121", u"123111",
        u"121131", u"311112", u"311211", u"321111", u"112131", u"113121", u"211131", u"121221", u"312111",
        u"311121", u"122211"};
    // The digits are element widths in modules, three bars and three spaces, nine in total for
    // '0'. Each pattern ends in a space, so no gap is added.
    FillMap(m_patterns, u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%?:!~", patterns, u"");
    m_patterns.SetAt(CString(u"*"), CString(u"111141"));
    // The stop is the start pattern plus a final bar that closes the last space, hence a key of
    // its own.
    m_patterns.SetAt(CString(u"|"), CString(u"1111411"));
}

CString FOCode93Encoder::PrepareText(CString strText)
{
    if (GetFlag()) {
        // The order matters: the second check character is computed over the text that already
        // includes the first, with a maximum weight of 15 instead of 20.
        strText += ComputeCheckChar(strText, m_strCheckAlphabet, 20, 47);
        strText += ComputeCheckChar(strText, m_strCheckAlphabet, 15, 47);
    }
    return u'*' + strText + u'|';
}

TCHAR FOCode93Encoder::ComputeCheckChar(CString strText, CString strAlphabet, int nMaxWeight, int nModulus)
{
    return FOComputeWeightedCheck(strText, strAlphabet, nMaxWeight, nModulus);
}

FOCode93ExtEncoder::FOCode93ExtEncoder() { FillFullAscii(m_fullAscii, u'?', u':', u'!', u'~'); }

CString FOCode93ExtEncoder::PrepareText(CString strText)
{
    return FOCode93Encoder::PrepareText(ReplaceMapped(strText, m_fullAscii));
}
