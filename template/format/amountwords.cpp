/*
 * Spells a decimal amount, given as text, as US dollars in English or in Chinese financial
 * characters. Both entry points cut the text at the point with SplitAmount, drop leading zeros
 * with StripZeros and read the cents with Cents. The English path then cuts the integer part into
 * groups of three for NumberInEnglishWords, while the Chinese path walks the digits one by one in
 * sections of four. The work stays on strings, so no floating-point rounding enters.
 */
#include "amountwords.h"

#include <string>
#include <vector>

namespace {

using u16 = std::u16string;

const char16_t* const kOnes[] = {u"ZERO",    u"ONE",     u"TWO",       u"THREE",    u"FOUR",
                                 u"FIVE",    u"SIX",     u"SEVEN",     u"EIGHT",    u"NINE",
                                 u"TEN",     u"ELEVEN",  u"TWELVE",    u"THIRTEEN", u"FOURTEEN",
                                 u"FIFTEEN", u"SIXTEEN", u"SEVENTEEN", u"EIGHTEEN", u"NINETEEN"};
const char16_t* const kTens[] = {u"", u"", u"TWENTY", u"THIRTY", u"FORTY", u"FIFTY", u"SIXTY", u"SEVENTY", u"EIGHTY", u"NINETY"};
// Indexed by group number, the lowest group being 0. Fourteen integer digits make at most five
// groups, so the length check in AmountInEnglishWords keeps the index inside the table.
const char16_t* const kScales[] = {u"", u"THOUSAND", u"MILLION", u"BILLION", u"TRILLION"};

const char16_t* const kDigitsCn[] = {u"零", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖"};
const char16_t* const kPlacesCn[] = {u"", u"拾", u"佰", u"仟"};

int DigitValue(char16_t c)
{
    return (c >= u'0' && c <= u'9') ? c - u'0' : 0;
}

void AddWord(u16& out, const u16& word)
{
    // An empty word adds nothing, not even a space, which lets callers pass kScales[0] for the
    // lowest group.
    if (word.empty())
        return;
    if (!out.empty())
        out += u' ';
    out += word;
}

// Splits at the last "." after the first character; strips leading zeros of the integer
// part ("" for zero).
void SplitAmount(const u16& text, u16& ip, u16& fp)
{
    const std::size_t dot = text.rfind(u'.');
    if (dot == u16::npos || dot == 0) {
        ip = text;
        fp.clear();
    } else {
        ip = text.substr(0, dot);
        fp = text.substr(dot + 1);
    }
}

u16 StripZeros(const u16& ip)
{
    // A text of zeros gives "", which the callers take to mean that there is no integer part to
    // write.
    const std::size_t nz = ip.find_first_not_of(u'0');
    return nz == u16::npos ? u16() : ip.substr(nz);
}

// The first two fraction digits; a single digit counts as tens.
void Cents(const u16& fp, int& tens, int& units)
{
    // Digits after the second are dropped, not rounded: "999" gives 9 and 9.
    tens = fp.size() > 0 ? DigitValue(fp[0]) : 0;
    units = fp.size() > 1 ? DigitValue(fp[1]) : 0;
}

}  // namespace

CString NumberInEnglishWords(const CString& strGroup, bool bLowest)
{
    u16 g = strGroup.str();
    // Brings the group to exactly three digits, so that the fixed indexes below are valid: "7"
    // becomes "007".
    if (g.size() > 3)
        g = g.substr(g.size() - 3);
    while (g.size() < 3)
        g.insert(g.begin(), u'0');
    const int h = DigitValue(g[0]);
    const int r = DigitValue(g[1]) * 10 + DigitValue(g[2]);
    u16 out;
    if (h != 0) {
        AddWord(out, kOnes[h]);
        AddWord(out, u"HUNDRED");
        if (bLowest && r != 0)
            AddWord(out, u"AND");
    }
    if (r >= 1 && r <= 19) {
        AddWord(out, kOnes[r]);
    } else if (r >= 20) {
        AddWord(out, kTens[r / 10]);
        if (r % 10 != 0)
            AddWord(out, kOnes[r % 10]);
    }
    return CString(out);
}

CString AmountInEnglishWords(const CString& strAmount)
{
    u16 text = strAmount.str();
    const bool bNegative = !text.empty() && text[0] == u'-';
    if (bNegative)
        text.erase(0, 1);
    u16 ip, fp;
    SplitAmount(text, ip, fp);
    if (ip.size() >= 15)
        return strAmount;
    ip = StripZeros(ip);

    // groups of three from the right; zero groups are left out
    std::vector<u16> groups;
    for (int end = static_cast<int>(ip.size()); end > 0; end -= 3) {
        const int start = end - 3 > 0 ? end - 3 : 0;
        groups.push_back(ip.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    }
    u16 words;
    bool bHigher = false;
    // Runs from the highest group down. For "1234" the groups are "234" and "1", which give ONE
    // THOUSAND, then AND, then TWO HUNDRED AND THIRTY FOUR.
    for (int g = static_cast<int>(groups.size()) - 1; g >= 0; --g) {
        const u16 w = NumberInEnglishWords(CString(groups[static_cast<std::size_t>(g)]), g == 0).str();
        if (w.empty())
            continue;
        if (g == 0 && bHigher)
            AddWord(words, u"AND");
        AddWord(words, w);
        AddWord(words, kScales[g]);
        bHigher = true;
    }

    int tens, units;
    Cents(fp, tens, units);
    u16 cents;
    if (tens != 0 || units != 0) {
        const char16_t pair[] = {static_cast<char16_t>(u'0' + tens), static_cast<char16_t>(u'0' + units), 0};
        cents = NumberInEnglishWords(CString(pair), false).str();
    }

    u16 out = u"SAY US DOLLARS";
    // A zero amount carries no sign: "-0.00" gives SAY US DOLLARS ZERO ONLY.
    if (bNegative && (!words.empty() || !cents.empty()))
        AddWord(out, u"MINUS");
    if (!cents.empty()) {
        if (!words.empty()) {
            AddWord(out, words);
            AddWord(out, u"AND");
        }
        AddWord(out, u"CENTS");
        AddWord(out, cents);
    } else {
        AddWord(out, words.empty() ? u16(u"ZERO") : words);
        AddWord(out, u"ONLY");
    }
    return CString(out);
}

CString AmountInChineseCapitals(const CString& strAmount)
{
    u16 ip, fp;
    SplitAmount(strAmount.str(), ip, fp);
    if (ip.size() >= 14)
        return strAmount;
    ip = StripZeros(ip);

    u16 out;
    // Taken after the zeros are stripped, because digitAt counts places from the right, 0 being
    // the units.
    const int n = static_cast<int>(ip.size());
    auto digitAt = [&](int k) { return DigitValue(ip[static_cast<std::size_t>(n - 1 - k)]); };
    auto sectionNonZero = [&](int s) {
        for (int k = s * 4; k < s * 4 + 4 && k < n; ++k)
            if (digitAt(k) != 0)
                return true;
        return false;
    };
    // A zero is held back until a nonzero digit follows, so a run of zeros writes one 零 and
    // trailing zeros write none: 1005 gives 壹仟零伍.
    bool bPendingZero = false;
    for (int k = n - 1; k >= 0; --k) {
        const int d = digitAt(k);
        if (d != 0) {
            if (bPendingZero)
                out += u"零";
            bPendingZero = false;
            out += kDigitsCn[d];
            out += kPlacesCn[k % 4];
        } else {
            bPendingZero = true;
        }
        // the unit of a section, once; zeros at the end of a section go with it
        if (k == 12 && sectionNonZero(3)) {
            out += u"万";
            bPendingZero = false;
        } else if (k == 8 && (sectionNonZero(2) || sectionNonZero(3))) {
            out += u"亿";
            bPendingZero = false;
        } else if (k == 4 && sectionNonZero(1)) {
            out += u"万";
            bPendingZero = false;
        }
    }
    const bool bInteger = !out.empty();
    if (bInteger)
        out += u"元";

    int jiao, fen;
    Cents(fp, jiao, fen);
    if (jiao != 0) {
        out += kDigitsCn[jiao];
        out += u"角";
        if (fen != 0) {
            out += kDigitsCn[fen];
            out += u"分";
        }
    } else if (fen != 0) {
        // The 零 stands for the empty 角 place and needs an integer part before it: 1.05 gives
        // 壹元零伍分, 0.05 gives 伍分.
        if (bInteger)
            out += u"零";
        out += kDigitsCn[fen];
        out += u"分";
    } else {
        out += bInteger ? u"整" : u"零元整";
    }
    return CString(out);
}
