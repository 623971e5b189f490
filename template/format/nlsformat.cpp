/*
 * Writes numbers, currency amounts, dates and times as text the way Windows locale formatting
 * does, from a format spec or a picture string. Numbers and currency share BuildDigits, which
 * rounds and groups the digits as text; the callers then place the sign and symbol. Dates and
 * times share WalkPicture, which copies literal text and calls back for each run of a field
 * letter, with names from a per-locale cache. The formatting functions return false and leave the
 * output untouched when the value or spec is not usable.
 */
#include "nlsformat.h"

#include "datetime.h"
#include "formatsupport.h"

#include "calendarnames.h"

#include <map>
#include <mutex>
#include <string>

namespace {

using u16 = std::u16string;

// The names a date or time writes in the locale's language, from the locale data of that
// language; English for a locale this program has no name for.
struct LocaleNames {
    SysCalendarNames names;
    u16 era;
};

LocaleNames MakeNames(DWORD lcid)
{
    LocaleNames out;
    const char* pszName = LocaleNameOfId(lcid);
    // An id without a name must not reach the lookup as a null pointer, so the null test comes
    // first; either failure falls back to English.
    if (!pszName || !SysCalendarNamesOf(pszName, out.names))
        SysCalendarNamesOf("en_US", out.names);
    // The era is not in the locale data: the Gregorian era as Windows writes it.
    out.era = (ResolveLocale(lcid) & 0x3FF) == 0x04 ? u"公元" : u"A.D.";
    return out;
}

const LocaleNames& NamesOf(DWORD lcid)
{
    static std::mutex mutex;
    // Entries are added and not removed, and inserting into a std::map does not move the others,
    // so the returned reference stays good after the lock is released.
    static std::map<DWORD, LocaleNames> made;
    // The key is the resolved id, so a changed default locale picks other names instead of stale
    // ones.
    const DWORD resolved = ResolveLocale(lcid);
    std::lock_guard<std::mutex> lock(mutex);
    auto it = made.find(resolved);
    if (it == made.end())
        it = made.emplace(resolved, MakeNames(resolved)).first;
    return it->second;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Splits a valid value into sign, integer digits and fraction digits.
bool SplitValue(const u16& v, bool& bNegative, u16& ip, u16& fp)
{
    // Accepts an optional "-", digits and one point; a plus sign, spaces or separators make the
    // value invalid. ".5" and "5." pass, "." alone does not. The digits are appended, so ip and fp
    // must come in empty.
    std::size_t i = 0;
    bNegative = !v.empty() && v[0] == u'-';
    if (bNegative)
        ++i;
    bool bPoint = false;
    for (; i < v.size(); ++i) {
        if (IsDigit(v[i]))
            (bPoint ? fp : ip) += v[i];
        else if (v[i] == u'.' && !bPoint)
            bPoint = true;
        else
            return false;
    }
    return !ip.empty() || !fp.empty();
}

// The digits rounded half up to nDigits decimals and grouped; a value that rounds to zero
// loses its sign.
bool BuildDigits(const CString& value, const CNumberFormatSpec& spec, u16& body, bool& bNegative)
{
    if (spec.nDigits < 0 || spec.nDigits > 9 || (spec.nGrouping != 0 && spec.nGrouping != 3))
        return false;
    u16 ip, fp;
    if (!SplitValue(value.str(), bNegative, ip, fp))
        return false;
    const std::size_t n = static_cast<std::size_t>(spec.nDigits);
    // Has to be read before the resize below cuts the deciding digit off. Just the first dropped
    // digit counts, and the sign plays no part: "-2.5" without decimals gives 3 with the sign
    // kept.
    const bool bRoundUp = fp.size() > n && fp[n] >= u'5';
    fp.resize(n, u'0');
    if (bRoundUp) {
        // Integer and fraction are joined so that the carry can cross the point. "9.995" with two
        // decimals becomes "999", carries to "000" and gets a "1" in front; cutting two digits
        // from the right of "1000" gives 10 and 00.
        u16 all = ip + fp;
        int k = static_cast<int>(all.size()) - 1;
        for (; k >= 0; --k) {
            if (all[static_cast<std::size_t>(k)] == u'9') {
                all[static_cast<std::size_t>(k)] = u'0';
            } else {
                ++all[static_cast<std::size_t>(k)];
                break;
            }
        }
        if (k < 0)
            all.insert(all.begin(), u'1');
        ip = all.substr(0, all.size() - n);
        fp = all.substr(all.size() - n);
    }
    const std::size_t nz = ip.find_first_not_of(u'0');
    ip = nz == u16::npos ? u16() : ip.substr(nz);
    const bool bZero = ip.empty() && fp.find_first_not_of(u'0') == u16::npos;
    // Tested after rounding, so "-0.004" with two decimals comes out without a sign.
    if (bZero)
        bNegative = false;
    // Without decimals the zero is written whatever the spec says, as the body would otherwise be
    // empty.
    if (ip.empty() && (spec.nLeadingZero || n == 0))
        ip = u"0";
    if (spec.nGrouping == 3) {
        // Goes from right to left so that an insertion does not shift the places still to come:
        // "1234567" gets separators at 4 and then at 1. Stopping above 0 keeps a separator from
        // leading the number.
        for (int k = static_cast<int>(ip.size()) - 3; k > 0; k -= 3)
            ip.insert(static_cast<std::size_t>(k), spec.strThousandSep.str());
    }
    body = ip;
    if (n > 0)
        body += spec.strDecimalSep.str() + fp;
    return true;
}

// The width is a minimum, so longer numbers are written in full. The sign goes before the padding
// and does not count towards the width.
void AppendNumber(u16& out, int n, int width)
{
    const std::string digits = std::to_string(n < 0 ? -n : n);
    if (n < 0)
        out += u'-';
    for (int k = static_cast<int>(digits.size()); k < width; ++k)
        out += u'0';
    for (char c : digits)
        out += static_cast<char16_t>(c);
}

// Walks a picture; field() writes the field of a run of one letter.
template <typename F>
void WalkPicture(const u16& picture, const u16& letters, F&& field, u16& out)
{
    std::size_t i = 0;
    while (i < picture.size()) {
        const char16_t c = picture[i];
        // A doubled quote writes one quote, outside quoted text as well as inside it, so this test
        // must come before the one for an opening quote.
        if (c == u'\'' && i + 1 < picture.size() && picture[i + 1] == u'\'') {
            out += u'\'';
            i += 2;
        } else if (c == u'\'') {
            ++i;
            // Letters in quotes are copied and not read as fields: 'o''clock' writes o'clock.
            // Without a closing quote the rest of the picture is literal.
            while (i < picture.size()) {
                if (picture[i] == u'\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                        out += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += picture[i++];
            }
        } else if (letters.find(c) != u16::npos) {
            // The length of the run selects the form of the field, so "MMMM" is one field of 4 and
            // not four of 1.
            std::size_t j = i;
            while (j < picture.size() && picture[j] == c)
                ++j;
            field(c, static_cast<int>(j - i), out);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
}

}  // namespace

bool NlsFormatNumber(const CString& strValue, const CNumberFormatSpec& spec, CString& out)
{
    // The range check lets the default label below stand for order 4 alone.
    if (spec.nNegativeOrder < 0 || spec.nNegativeOrder > 4)
        return false;
    u16 body;
    bool bNegative;
    if (!BuildDigits(strValue, spec, body, bNegative))
        return false;
    if (bNegative) {
        switch (spec.nNegativeOrder) {
        case 0: body = u"(" + body + u")"; break;
        case 1: body = u"-" + body; break;
        case 2: body = u"- " + body; break;
        case 3: body += u"-"; break;
        default: body += u" -"; break;
        }
    }
    out = CString(body);
    return true;
}

bool NlsFormatCurrency(const CString& strValue, const CCurrencyFormatSpec& spec, CString& out)
{
    // As with plain numbers, the default labels below rely on this check and stand for orders 3
    // and 15.
    if (spec.nNegativeOrder < 0 || spec.nNegativeOrder > 15 || spec.nPositiveOrder < 0 || spec.nPositiveOrder > 3)
        return false;
    u16 n;
    bool bNegative;
    if (!BuildDigits(strValue, spec, n, bNegative))
        return false;
    const u16 s = spec.strSymbol.str();
    u16 r;
    if (!bNegative) {
        switch (spec.nPositiveOrder) {
        case 0: r = s + n; break;
        case 1: r = n + s; break;
        case 2: r = s + u" " + n; break;
        default: r = n + u" " + s; break;
        }
    } else {
        // The number n is unsigned here, and each order places the sign or brackets itself: with
        // "€" and 5.00, order 8 gives "-5.00 €" and order 2 gives "€-5.00".
        switch (spec.nNegativeOrder) {
        case 0: r = u"(" + s + n + u")"; break;
        case 1: r = u"-" + s + n; break;
        case 2: r = s + u"-" + n; break;
        case 3: r = s + n + u"-"; break;
        case 4: r = u"(" + n + s + u")"; break;
        case 5: r = u"-" + n + s; break;
        case 6: r = n + u"-" + s; break;
        case 7: r = n + s + u"-"; break;
        case 8: r = u"-" + n + u" " + s; break;
        case 9: r = u"-" + s + u" " + n; break;
        case 10: r = n + u" " + s + u"-"; break;
        case 11: r = s + u" " + n + u"-"; break;
        case 12: r = s + u" -" + n; break;
        case 13: r = n + u"- " + s; break;
        case 14: r = u"(" + s + u" " + n + u")"; break;
        default: r = u"(" + n + u" " + s + u")"; break;
        }
    }
    out = CString(r);
    return true;
}

CString NlsCurrencySymbol(DWORD lcid)
{
    // The default ids are resolved first; an id that is not listed gives an empty symbol.
    switch (ResolveLocale(lcid)) {
    case 1033: case 4105: case 3081: case 5129: case 4100: return CString(u"$");
    case 2052: case 1041: return CString(u"¥");
    case 1028: return CString(u"NT$");
    case 3076: return CString(u"HK$");
    case 5124: return CString(u"MOP");
    case 2057: return CString(u"£");
    case 1031: case 1036: case 1040: case 3082: case 1043: case 2067: case 2060: case 3079: return CString(u"€");
    case 1042: return CString(u"₩");
    case 1049: return CString(u"₽");
    default: return CString();
    }
}

bool NlsFormatDate(DWORD lcid, const CString& strPicture, const COleDateTime& date, CString& out)
{
    if (date.GetStatus() != COleDateTime::valid)
        return false;
    const LocaleNames& locale = NamesOf(lcid);
    const SysCalendarNames& names = locale.names;
    const int year = date.GetYear(), month = date.GetMonth(), day = date.GetDay(), dow = date.GetDayOfWeek();
    // A month written beside the day's number takes the form a date gives it ("1 января").
    bool bDayNumber = false;
    u16 scratch;
    // A separate pass, because the month may come before the day, as in "MMMM d". It looks for a
    // run of one or two d outside quotes; the text it builds is thrown away.
    WalkPicture(strPicture.str(), u"d", [&](char16_t, int n, u16&) { bDayNumber = bDayNumber || n <= 2; }, scratch);
    u16 result;
    WalkPicture(strPicture.str(), u"dMyg",
                [&](char16_t c, int n, u16& o) {
                    switch (c) {
                    // One or two letters write the number, three the short name and more the full
                    // name. Day and month count from 1, the name lists from 0.
                    case u'd':
                        if (n <= 2)
                            AppendNumber(o, day, n);
                        else
                            o += n == 3 ? names.daysShort[dow - 1] : names.days[dow - 1];
                        break;
                    case u'M':
                        if (n <= 2)
                            AppendNumber(o, month, n);
                        else
                            o += n == 3 ? names.monthsShort[month - 1]
                                        : (bDayNumber ? names.months : names.standaloneMonths)[month - 1];
                        break;
                    // "y" and "yy" write the year within the century, so 2005 gives "5" and "05";
                    // longer runs write at least four digits.
                    case u'y':
                        if (n <= 2)
                            AppendNumber(o, year % 100, n);
                        else
                            AppendNumber(o, year, 4);
                        break;
                    default:
                        // What remains is "g", which writes the era once however long the run is.
                        o += locale.era;
                        break;
                    }
                },
                result);
    out = CString(result);
    return true;
}

bool NlsFormatTime(DWORD lcid, const CString& strPicture, const COleDateTime& time, CString& out)
{
    if (time.GetStatus() != COleDateTime::valid)
        return false;
    const SysCalendarNames& names = NamesOf(lcid).names;
    const int hour = time.GetHour(), minute = time.GetMinute(), second = time.GetSecond();
    u16 result;
    WalkPicture(strPicture.str(), u"hHmst",
                [&](char16_t c, int n, u16& o) {
                    // Runs longer than two write no more padding than two.
                    const int w = n >= 2 ? 2 : 1;
                    switch (c) {
                    // On the twelve-hour clock hours 0 and 12 are both written as 12, and 13 as 1.
                    case u'h': AppendNumber(o, hour % 12 == 0 ? 12 : hour % 12, w); break;
                    case u'H': AppendNumber(o, hour, w); break;
                    case u'm': AppendNumber(o, minute, w); break;
                    case u's': AppendNumber(o, second, w); break;
                    default: {
                        // A single "t" writes the first character of the marker, a longer run all
                        // of it.
                        const u16 marker = hour < 12 ? names.am : names.pm;
                        o += n == 1 ? marker.substr(0, 1) : marker;
                        break;
                    }
                    }
                },
                result);
    out = CString(result);
    return true;
}
