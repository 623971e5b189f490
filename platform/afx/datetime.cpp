/*
 * Converts calendar fields, text, system times and archived values to and from two kinds of time:
 * an OLE day count kept as a double with a status, and a count of seconds in a time_t. OLE dates
 * are built by DateFromParts and split again by PartsFromDate, while CTime relies on the C library
 * for its fields. Both kinds end up in the same Parts record, which FormatParts turns into text.
 * Arithmetic and ordering on OLE dates go through a linear form, because the stored form runs its
 * time of day backwards before day 0. COleDateTime reports bad input through its status, whereas
 * the CTime constructor that takes calendar fields throws.
 */
#include "datetime.h"

#include "archive.h"
#include "exception.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr double kMinDate = -657435.0;   // exclusive: 0100-01-01 is day -657434
constexpr double kMaxDate = 2958466.0;   // exclusive: 9999-12-31 is day 2958465
// Inclusive limit on both sides of zero, unlike the two exclusive date limits above.
constexpr double kMaxDaysInSpan = 3615897.0;
constexpr std::int64_t kSecondsPerDay = 86400;

// Indexed by weekday with Sunday at 0; the month table is indexed by month - 1. The formatter and
// the parser share both tables and use the first three letters as the short form, so a change here
// alters what is written and what is accepted.
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Broken-down date and time: full year, month 1..12, weekday 0 = Sunday, day of year 1..366.
struct Parts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Set by PartsFromDate and PartsFromTm. DateParser leaves both at zero, so its result must go
    // through DateFromParts rather than straight to the formatter.
    int dayOfWeek = 0, dayOfYear = 0;
    // Read only by AppendZoneName, as is utc, which takes precedence.
    int isDst = 0;
    bool utc = false;
};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1..12, since it indexes the table unchecked.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    // The year is taken to start in March, so January and February count with the year before.
    // That puts the leap day last, where it cannot shift the months before it.
    y -= m <= 2;
    // Rounds the 400-year era down for negative years too, which keeps yoe within 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, March being month 0. For 1 January the month becomes 10 and
    // (153 * 10 + 2) / 5 gives 306 days from 1 March.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 moves the origin to 1970. For 1970-01-01: era 4, yoe 369,
    // doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, working on the same March-based year and 400-year era.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    // Rounds down for days before the origin, so that doe stays within 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. For doe 135080 this is (135080 - 92 + 3 - 0)
    // / 365 = 369.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the following civil year, undoing the shift made in
    // DaysFromCivil.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Day 0 of the OLE count as days from 1970, which is -25569. Subtract it to get an OLE day, add it
// to get back to the 1970 count.
const std::int64_t kOleEpochDays = DaysFromCivil(1899, 12, 30);

bool InDateRange(double dt) { return dt > kMinDate && dt < kMaxDate; }  // false for NaN

// Also false for NaN, as both comparisons then fail.
bool InSpanRange(double span) { return span >= -kMaxDaysInSpan && span <= kMaxDaysInSpan; }

// OLE dates before day 0 keep the time of day as a positive fraction; the linear form
// counts time forward everywhere, so it can be added to and compared.
double LinearFromDate(double dt)
{
    // From day 0 on the two forms are equal. Before it, -1.25 means day -1 at 06:00: the whole
    // part is -1, the fraction 0.25, and the linear value -0.75.
    if (dt >= 0)
        return dt;
    const double whole = std::ceil(dt);  // toward zero
    return whole + (whole - dt);
}

double DateFromLinear(double lin)
{
    if (lin >= 0)
        return lin;
    // Rounds down, not toward zero, so the fraction is the time elapsed since midnight. The value
    // -0.75 gives day -1 and 0.25, which are stored as -1.25.
    const double whole = std::floor(lin);
    const double frac = lin - whole;
    return whole - frac;
}

bool PartsValid(int y, int mo, int d, int h, int mi, int s)
{
    // The month test has to stand before DaysInMonth, which would otherwise index outside its
    // table.
    return y >= 100 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 &&
           h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

bool DateFromParts(int y, int mo, int d, int h, int mi, int s, double& dt)
{
    // On failure dt is left untouched, so callers need their own value for that case.
    if (!PartsValid(y, mo, d, h, mi, s))
        return false;
    const double day = static_cast<double>(DaysFromCivil(y, mo, d) - kOleEpochDays);
    const double frac = (h * 3600 + mi * 60 + s) / 86400.0;
    // Before day 0 the time of day is subtracted: 1899-12-29 06:00 is day -1 with fraction 0.25,
    // stored as -1.25.
    dt = day >= 0 ? day + frac : day - frac;
    return true;
}

// Splits an OLE date rounded to the nearest second.
bool PartsFromDate(double dt, Parts& p)
{
    // The range test comes first because llround has no defined result for NaN or for values too
    // large for its type.
    if (!InDateRange(dt))
        return false;
    // Rounding whole seconds in the linear form lets a carry pass into minutes, hours and the
    // date. Truncation could show a time such as 14:07:09 one second early, since most fractions
    // of a day are not exact in binary.
    const auto secs = static_cast<std::int64_t>(std::llround(LinearFromDate(dt) * kSecondsPerDay));
    std::int64_t day = secs / kSecondsPerDay;
    std::int64_t sod = secs % kSecondsPerDay;
    // Division truncates toward zero, so a moment before day 0 can leave a negative remainder. For
    // -1.25 there are -64800 seconds: day 0 and -64800 become day -1 and 21600, which is 06:00.
    if (sod < 0) {
        sod += kSecondsPerDay;
        --day;
    }
    CivilFromDays(day + kOleEpochDays, p.year, p.month, p.day);
    // A moment in the last half second of 9999-12-31 passes the range test but rounds up into year
    // 10000.
    if (p.year < 100 || p.year > 9999)
        return false;
    p.hour = static_cast<int>(sod / 3600);
    p.minute = static_cast<int>(sod / 60 % 60);
    p.second = static_cast<int>(sod % 60);
    // The second + 7 and % 7 keep the result in 0..6 for negative days. Day 0 gives 6 and day -1
    // gives 5, a Friday.
    p.dayOfWeek = static_cast<int>(((day + 6) % 7 + 7) % 7);  // day 0 was a Saturday
    p.dayOfYear = static_cast<int>(day + kOleEpochDays - DaysFromCivil(p.year, 1, 1) + 1);
    p.isDst = 0;
    return true;
}

// Brings C library fields to the ranges of Parts: full year, month from 1 and day of year from 1.
bool PartsFromTm(const struct tm& t, Parts& p)
{
    p.year = t.tm_year + 1900;
    p.month = t.tm_mon + 1;
    p.day = t.tm_mday;
    p.hour = t.tm_hour;
    p.minute = t.tm_min;
    // A tm may carry a leap second of 60, which is shown as 59.
    p.second = t.tm_sec > 59 ? 59 : t.tm_sec;
    p.dayOfWeek = t.tm_wday;
    p.dayOfYear = t.tm_yday + 1;
    p.isDst = t.tm_isdst > 0 ? 1 : 0;
    // Month and weekday index the name tables in FormatParts, so a record that fails here must not
    // be formatted. The year is not limited to four digits.
    return p.month >= 1 && p.month <= 12 && p.day >= 1 && p.day <= 31 && p.dayOfWeek >= 0 && p.dayOfWeek <= 6;
}

// ---- formatting ----

void AppendAscii(std::u16string& out, const char* s)
{
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended into an
    // unrelated UTF-16 unit.
    while (*s)
        out += static_cast<char16_t>(static_cast<unsigned char>(*s++));
}

void AppendNumber(std::u16string& out, long long v, int width, bool noPad)
{
    // Pads the digits alone and writes the sign in front, so -5 at width 2 becomes "-05". The
    // width is a minimum; longer numbers are not cut.
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (!noPad)
        while (static_cast<int>(digits.size()) < width)
            digits.insert(digits.begin(), '0');
    if (v < 0)
        out += u'-';
    AppendAscii(out, digits.c_str());
}

void AppendZoneName(std::u16string& out, const Parts& p)
{
    if (p.utc) {
        out += u"UTC";
        return;
    }
    // Parts made from an OLE date hold 0 here, since such a date does not record daylight saving;
    // they get the standard name even in summer.
    const int isDst = p.isDst;
    // Loads tzname from the current time zone setting before it is read.
    tzset();
    const char* name = tzname[isDst ? 1 : 0];
    if (!name)
        return;
    for (; *name; ++name)  // keep it to printable ASCII
        if (static_cast<unsigned char>(*name) >= 0x20 && static_cast<unsigned char>(*name) < 0x7F)
            out += static_cast<char16_t>(*name);
}

// Expands strftime-style codes with fixed English names, independent of the C locale. Text is
// appended, so callers can build a string from several calls. The fields of p must be in range
// already.
void FormatParts(std::u16string& out, const char16_t* fmt, const Parts& p, int depth = 0)
{
    for (const char16_t* c = fmt; *c; ++c) {
        if (*c != u'%') {
            out += *c;
            continue;
        }
        // Remembers the '%' so that an unknown code can be copied out whole, including its '#'.
        const char16_t* start = c;
        bool alt = false;
        // '#' drops the zero padding of numbers and selects the long form of %c and %x.
        if (c[1] == u'#') {
            alt = true;
            ++c;
        }
        const char16_t spec = c[1];
        // Has to leave the loop here: stepping on would move c past the terminator. A final "%#"
        // is copied as it stands too.
        if (spec == 0) {  // a lone '%' at the end
            out.append(start, c + 1);
            break;
        }
        ++c;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
        // Weekday counted from Monday = 0, needed for %W.
        const int wdayMon = (p.dayOfWeek + 6) % 7;
        switch (spec) {
        case u'a': { const char* n = kDayNames[p.dayOfWeek]; out.append(n, n + 3); break; }
        case u'A': AppendAscii(out, kDayNames[p.dayOfWeek]); break;
        case u'b': { const char* n = kMonthNames[p.month - 1]; out.append(n, n + 3); break; }
        case u'B': AppendAscii(out, kMonthNames[p.month - 1]); break;
        case u'c':
            // Composite codes expand at the outer level only, which bounds the recursion. The
            // strings passed down contain simple codes.
            if (depth == 0)
                FormatParts(out, alt ? u"%A, %B %d, %Y, %H:%M:%S" : u"%m/%d/%y %H:%M:%S", p, depth + 1);
            break;
        case u'x':
            if (depth == 0)
                FormatParts(out, alt ? u"%A, %B %d, %Y" : u"%m/%d/%y", p, depth + 1);
            break;
        case u'X':
            if (depth == 0)
                FormatParts(out, u"%H:%M:%S", p, depth + 1);
            break;
        case u'd': AppendNumber(out, p.day, 2, alt); break;
        case u'H': AppendNumber(out, p.hour, 2, alt); break;
        case u'I': AppendNumber(out, hour12, 2, alt); break;
        case u'j': AppendNumber(out, p.dayOfYear, 3, alt); break;
        case u'm': AppendNumber(out, p.month, 2, alt); break;
        case u'M': AppendNumber(out, p.minute, 2, alt); break;
        case u'p': out += p.hour < 12 ? u"AM" : u"PM"; break;
        case u'S': AppendNumber(out, p.second, 2, alt); break;
        // Week of the year with weeks starting on Sunday; days before the first Sunday are in week
        // 0. Tuesday 2024-03-05 is day 65, so (64 + 7 - 2) / 7 = 9.
        case u'U': AppendNumber(out, (p.dayOfYear - 1 + 7 - p.dayOfWeek) / 7, 2, alt); break;
        case u'w': AppendNumber(out, p.dayOfWeek, 1, alt); break;
        // The same count with weeks starting on Monday: for 2024-03-05 it is (64 + 7 - 1) / 7 =
        // 10.
        case u'W': AppendNumber(out, (p.dayOfYear - 1 + 7 - wdayMon) / 7, 2, alt); break;
        case u'y': AppendNumber(out, p.year % 100, 2, alt); break;
        case u'Y': AppendNumber(out, p.year, 1, alt); break;
        case u'z':
        case u'Z': AppendZoneName(out, p); break;
        case u'%': out += u'%'; break;
        default: out.append(start, c + 1); break;
        }
    }
}

const char16_t kInvalidText[] = u"Invalid DateTime";

// ---- parsing ----

class DateParser {
public:
    // Keeps a pointer into the caller's text, which must be null-terminated and outlive the
    // parser. The methods share this one cursor and leave it after what they have read. Once one
    // returns false, neither the cursor nor the Parts record is meaningful.
    explicit DateParser(const char16_t* s) : m_s(s) {}

    // Reads the whole text; false when it is not one of the accepted forms.
    bool Parse(Parts& p, bool& hasDate, bool& hasTime)
    {
        // Checks the shape of the text, not the field ranges: "25:00" is accepted here and turned
        // down later by DateFromParts.
        hasDate = hasTime = false;
        SkipBlanks();
        const char16_t* const begin = m_s;
        if (IsDigit(*m_s)) {
            // Looks ahead over the first number: a colon after it means the text is a time alone.
            // The cursor then goes back so that the number is read again by the right method.
            const char16_t* save = m_s;
            int n = 0, len = 0;
            if (!Number(n, len))
                return false;
            const bool isTime = *m_s == u':';
            m_s = save;
            if (!isTime) {
                if (!NumericDate(p))
                    return false;
                hasDate = true;
            }
        } else if (IsAlpha(*m_s)) {
            if (!NamedDate(p))
                return false;
            hasDate = true;
        } else {
            return false;
        }
        if (hasDate) {
            const bool comma = *m_s == u',';  // "Tuesday, March 05, 2024, 14:07:09"
            if (comma)
                ++m_s;
            const char16_t* beforeBlanks = m_s;
            SkipBlanks();
            // A date may stand alone, but a comma after it promises a time, so "2024-03-05," is
            // refused.
            if (*m_s == 0)
                return !comma;
            if (m_s == beforeBlanks)  // a time must be set apart from the date
                return false;
        }
        if (!Time(p))
            return false;
        hasTime = true;
        SkipBlanks();
        // Anything left over after the time makes the whole text invalid.
        return *m_s == 0 && m_s != begin;
    }

private:
    static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    static bool IsAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
    static bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
    void SkipBlanks()
    {
        while (IsBlank(*m_s))
            ++m_s;
    }

    // Up to 8 digits.
    bool Number(int& value, int& len)
    {
        value = 0;
        len = 0;
        while (IsDigit(*m_s)) {
            // Eight digits are enough for YYYYMMDD and keep the value at 99999999 or less, well
            // within a 32-bit int.
            if (++len > 8)
                return false;
            value = value * 10 + (*m_s++ - u'0');
        }
        return len > 0;
    }

    bool Word(std::string& w)
    {
        w.clear();
        while (IsAlpha(*m_s)) {
            if (w.size() >= 16)
                return false;
            // The 0x20 bit turns an ASCII capital into its small letter and leaves small letters
            // alone; IsAlpha has already excluded other characters.
            w += static_cast<char>(*m_s++ | 0x20);
        }
        return !w.empty();
    }

    static int MonthFromName(const std::string& w)
    {
        // Expects a lower-case word, as Word produces. Only the full name or exactly three letters
        // match, so "sep" gives 9 but "sept" gives 0, meaning no month.
        for (int i = 0; i < 12; ++i) {
            std::string full = kMonthNames[i];
            for (char& ch : full)
                ch = static_cast<char>(ch | 0x20);
            if (w == full || (w.size() == 3 && full.compare(0, 3, w) == 0))
                return i + 1;
        }
        return 0;
    }

    static bool IsDayName(const std::string& w)
    {
        for (const char* name : kDayNames) {
            std::string full = name;
            for (char& ch : full)
                ch = static_cast<char>(ch | 0x20);
            if (w == full || (w.size() == 3 && full.compare(0, 3, w) == 0))
                return true;
        }
        return false;
    }

    // Two-digit years fall in 1930..2029: 29 becomes 2029 and 30 becomes 1930.
    static int WindowYear(int y2) { return y2 < 30 ? 2000 + y2 : 1900 + y2; }

    // "YYYY-MM-DD", "YYYY/MM/DD", "M/D/YYYY", "M-D-YY", "YYYYMMDD", "2 Jan 2024", "2-Jan-2024".
    bool NumericDate(Parts& p)
    {
        int n1 = 0, len1 = 0;
        if (!Number(n1, len1))
            return false;
        const char16_t sep = *m_s;
        if (sep == u'-' || sep == u'/') {
            ++m_s;
            // Letters after the first separator are a month name, allowed only with '-' and a day
            // of one or two digits.
            if (IsAlpha(*m_s))
                return len1 <= 2 && sep == u'-' && NameYear(p, n1, u'-');
            int n2 = 0, len2 = 0, n3 = 0, len3 = 0;
            // The second separator must equal the first, so "2024-03/05" is refused.
            if (!Number(n2, len2) || *m_s != sep)
                return false;
            ++m_s;
            if (!Number(n3, len3) || len2 > 2)
                return false;
            // The length of the first number decides the order: four digits mean year, month, day;
            // one or two mean month, day, year. So "3/5/2024" is 5 March.
            if (len1 == 4) {
                if (len3 > 2)
                    return false;
                p.year = n1, p.month = n2, p.day = n3;
            } else {
                if (len1 > 2 || (len3 != 4 && len3 != 2))
                    return false;
                p.month = n1, p.day = n2, p.year = len3 == 2 ? WindowYear(n3) : n3;
            }
            return true;
        }
        if (len1 == 8 && (sep == 0 || IsBlank(sep))) {
            // 20240305 splits into 2024, then 202403 % 100 = 3, then 5.
            p.year = n1 / 10000, p.month = n1 / 100 % 100, p.day = n1 % 100;
            return true;
        }
        if (len1 <= 2 && IsBlank(sep)) {
            SkipBlanks();
            return IsAlpha(*m_s) && NameYear(p, n1, u' ');
        }
        return false;
    }

    // After the day: month name, separator, four-digit year.
    bool NameYear(Parts& p, int day, char16_t sep)
    {
        std::string w;
        // Stores the month while testing it; 0 means the word is not a month name.
        if (!Word(w) || (p.month = MonthFromName(w)) == 0)
            return false;
        if (sep == u'-') {
            if (*m_s++ != u'-')
                return false;
        } else {
            if (*m_s == u',')
                ++m_s;
            if (!IsBlank(*m_s))
                return false;
            SkipBlanks();
        }
        int y = 0, len = 0;
        if (!Number(y, len) || len != 4)
            return false;
        p.day = day, p.year = y;
        return true;
    }

    // "[Weekday[,] ]Month D[,] YYYY".
    bool NamedDate(Parts& p)
    {
        std::string w;
        if (!Word(w))
            return false;
        // The weekday is read and dropped, not compared with the date that follows. The value
        // finally stored depends on year, month and day alone.
        if (IsDayName(w)) {
            if (*m_s == u',')
                ++m_s;
            SkipBlanks();
            // Lets a weekday precede the numeric forms as well, as in "Tue 3/5/2024".
            if (IsDigit(*m_s))
                return NumericDate(p);
            if (!Word(w))
                return false;
        }
        if ((p.month = MonthFromName(w)) == 0 || !IsBlank(*m_s))
            return false;
        SkipBlanks();
        int d = 0, len = 0;
        if (!Number(d, len) || len > 2)
            return false;
        if (*m_s == u',')
            ++m_s;
        if (!IsBlank(*m_s))
            return false;
        SkipBlanks();
        int y = 0, ylen = 0;
        if (!Number(y, ylen) || ylen != 4)
            return false;
        p.day = d, p.year = y;
        return true;
    }

    // "H:MM[:SS][ AM|PM]".
    bool Time(Parts& p)
    {
        int h = 0, hl = 0, mi = 0, ml = 0, s = 0, sl = 0;
        if (!Number(h, hl) || hl > 2 || *m_s != u':')
            return false;
        ++m_s;
        if (!Number(mi, ml) || ml > 2)
            return false;
        // Seconds may be left out and then count as 0.
        if (*m_s == u':') {
            ++m_s;
            if (!Number(s, sl) || sl > 2)
                return false;
        }
        SkipBlanks();
        if (IsAlpha(*m_s)) {
            std::string w;
            // With AM or PM the hour must be 1..12, so "14:00 PM" is refused. Blanks before the
            // suffix are optional.
            if (!Word(w) || (w != "am" && w != "pm") || h < 1 || h > 12)
                return false;
            // 12 AM becomes 0, 12 PM stays 12 and 2 PM becomes 14.
            h = h % 12 + (w == "pm" ? 12 : 0);
        }
        p.hour = h, p.minute = mi, p.second = s;
        return true;
    }

    const char16_t* m_s;
};

// Maps a status number read from an archive to a known enumerator; any other number counts as
// invalid.
COleDateTime::DateTimeStatus DateStatusFromLong(LONG l)
{
    switch (l) {
    case COleDateTime::error: return COleDateTime::error;
    case COleDateTime::valid: return COleDateTime::valid;
    case COleDateTime::null: return COleDateTime::null;
    default: return COleDateTime::invalid;
    }
}

}  // namespace

// ---- COleDateTime ----

COleDateTime COleDateTime::GetCurrentTime()
{
    // The local-time conversion is made once per second of each thread.
    thread_local std::time_t tLast = static_cast<std::time_t>(-1);
    thread_local COleDateTime dtLast;
    const std::time_t tNow = std::time(nullptr);
    // The value -1 marks both an empty cache and a failed clock call, so it never counts as a hit.
    if (tNow != tLast || tNow == static_cast<std::time_t>(-1)) {
        dtLast = COleDateTime(tNow);
        tLast = tNow;
    }
    return dtLast;
}

COleDateTime::COleDateTime(DATE dtSrc)
{
    *this = dtSrc;
}

// The argument type decides the unit: a time_t is seconds since 1970, while a DATE is days since
// 1899-12-30.
COleDateTime::COleDateTime(std::time_t timeSrc)
{
    *this = timeSrc;
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime& COleDateTime::operator=(DATE dtSrc)
{
    // Out-of-range values and NaN are replaced by 0 with status invalid, so a rejected number is
    // never kept in m_dt.
    if (InDateRange(dtSrc)) {
        m_dt = dtSrc;
        m_status = valid;
    } else {
        m_dt = 0;
        m_status = invalid;
    }
    return *this;
}

COleDateTime& COleDateTime::operator=(std::time_t timeSrc)
{
    struct tm t {};
    // Stores local wall-clock fields without any zone. Conversion can fail in localtime_r, or in
    // SetDateTime when the year lies outside 100..9999; SetDateTime returns 0 on success.
    if (!localtime_r(&timeSrc, &t) ||
        SetDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec > 59 ? 59 : t.tm_sec) != 0) {
        m_dt = 0;
        m_status = invalid;
    }
    return *this;
}

bool COleDateTime::GetAsTm(struct tm& tmDest) const
{
    Parts p;
    // On failure tmDest is left as the caller had it.
    if (m_status != valid || !PartsFromDate(m_dt, p))
        return false;
    tmDest = {};
    tmDest.tm_year = p.year - 1900;
    tmDest.tm_mon = p.month - 1;
    tmDest.tm_mday = p.day;
    tmDest.tm_hour = p.hour;
    tmDest.tm_min = p.minute;
    tmDest.tm_sec = p.second;
    tmDest.tm_wday = p.dayOfWeek;
    tmDest.tm_yday = p.dayOfYear - 1;
    tmDest.tm_isdst = 0;
    return true;
}

// Body of the field getters below: each call splits the date anew, and a date that is not valid
// yields AFX_OLE_DATETIME_ERROR.
#define QV_DT_PART(field)                                    \
    Parts p;                                                 \
    if (m_status != valid || !PartsFromDate(m_dt, p))        \
        return AFX_OLE_DATETIME_ERROR;                       \
    return field;

int COleDateTime::GetYear() const { QV_DT_PART(p.year) }
int COleDateTime::GetMonth() const { QV_DT_PART(p.month) }
int COleDateTime::GetDay() const { QV_DT_PART(p.day) }
int COleDateTime::GetHour() const { QV_DT_PART(p.hour) }
int COleDateTime::GetMinute() const { QV_DT_PART(p.minute) }
int COleDateTime::GetSecond() const { QV_DT_PART(p.second) }
// Shifts the internal 0..6 to 1..7, with Sunday as 1.
int COleDateTime::GetDayOfWeek() const { QV_DT_PART(p.dayOfWeek + 1) }
int COleDateTime::GetDayOfYear() const { QV_DT_PART(p.dayOfYear) }

#undef QV_DT_PART

// Returns 0 on success and 1 on failure, the reverse of a bool. Bad fields also discard the
// previous value.
int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    double dt = 0;
    if (DateFromParts(nYear, nMonth, nDay, nHour, nMin, nSec, dt)) {
        m_dt = dt;
        m_status = valid;
        return 0;
    }
    m_dt = 0;
    m_status = invalid;
    return 1;
}

int COleDateTime::SetDate(int nYear, int nMonth, int nDay)
{
    return SetDateTime(nYear, nMonth, nDay, 0, 0, 0);
}

int COleDateTime::SetTime(int nHour, int nMin, int nSec)
{
    // Uses day 0 as the date, so the stored value is just the time fraction: 06:00 is 0.25.
    return SetDateTime(1899, 12, 30, nHour, nMin, nSec);
}

bool COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID)
{
    // Marks the object invalid first, so the early returns below need no cleanup. The locale
    // argument is ignored.
    m_dt = 0;
    m_status = invalid;
    if (!lpszDate)
        return false;
    Parts p;
    // Text holding only a time keeps this day 0, the same date SetTime uses.
    p.year = 1899, p.month = 12, p.day = 30;
    bool hasDate = false, hasTime = false;
    DateParser parser(lpszDate);
    if (!parser.Parse(p, hasDate, hasTime))
        return false;
    double dt = 0;
    // Checks both halves before the flags are looked at, so a bad time fails the call even if only
    // the date is wanted. With both flags set, the date-only one wins.
    if (!DateFromParts(p.year, p.month, p.day, p.hour, p.minute, p.second, dt))
        return false;
    if (dwFlags & VAR_DATEVALUEONLY)
        SetDate(p.year, p.month, p.day);
    else if (dwFlags & VAR_TIMEVALUEONLY)
        SetTime(p.hour, p.minute, p.second);
    else
        m_dt = dt, m_status = valid;
    return m_status == valid;
}

CString COleDateTime::Format(DWORD dwFlags, LCID) const
{
    if (m_status == null)
        return CString();
    Parts p;
    if (m_status != valid || !PartsFromDate(m_dt, p))
        return CString(kInvalidText);
    const bool isDayZero = p.year == 1899 && p.month == 12 && p.day == 30;
    const bool isMidnight = p.hour == 0 && p.minute == 0 && p.second == 0;
    // Leaves out a day-0 date and a midnight time, but never both. 2024-03-05 14:07:09 gives
    // "3/5/2024 2:07:09 PM", midnight of that day gives "3/5/2024", and 0.0 gives "12:00:00 AM".
    bool withDate = !isDayZero;
    bool withTime = !isMidnight || isDayZero;
    if (dwFlags & VAR_DATEVALUEONLY)
        withDate = true, withTime = false;
    else if (dwFlags & VAR_TIMEVALUEONLY)
        withDate = false, withTime = true;
    std::u16string out;
    if (withDate)
        FormatParts(out, u"%#m/%#d/%Y", p);
    if (withDate && withTime)
        out += u' ';
    if (withTime)
        FormatParts(out, u"%#I:%M:%S %p", p);
    return CString(std::move(out));
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const
{
    if (m_status == null)
        return CString();
    Parts p;
    if (m_status != valid || !PartsFromDate(m_dt, p))
        return CString(kInvalidText);
    std::u16string out;
    if (lpszFormat)
        FormatParts(out, lpszFormat, p);
    return CString(std::move(out));
}

bool COleDateTime::operator==(const COleDateTime& date) const
{
    // Compares the stored doubles exactly, without rounding to seconds.
    return m_status == date.m_status && m_dt == date.m_dt;
}

bool COleDateTime::operator<(const COleDateTime& date) const
{
    // Stored values cannot be ordered directly before day 0: -1.25 is six hours later than -1.0
    // but numerically smaller. The status is not consulted.
    return LinearFromDate(m_dt) < LinearFromDate(date.m_dt);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& dateSpan) const
{
    COleDateTime result;
    // Invalid takes precedence over null when the operands differ.
    if (m_status == invalid || m_status == error || dateSpan.m_status == COleDateTimeSpan::invalid) {
        result.m_status = invalid;
        return result;
    }
    if (m_status == null || dateSpan.m_status == COleDateTimeSpan::null) {
        result.m_status = null;
        return result;
    }
    // The linear form matters before day 0: -1.25 plus 0.5 is -0.75 + 0.5 = -0.25, stored as
    // -1.75, day -1 at 18:00. Adding to the stored value would give -0.75, which is day 0. The
    // assignment also checks the range.
    result = DateFromLinear(LinearFromDate(m_dt) + dateSpan.m_span);
    return result;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& dateSpan) const
{
    COleDateTimeSpan negated = -dateSpan;
    return *this + negated;
}

COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& dateSpan)
{
    return *this = *this + dateSpan;
}

COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& dateSpan)
{
    return *this = *this - dateSpan;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const
{
    COleDateTimeSpan span;
    if (m_status == invalid || m_status == error || date.m_status == invalid || date.m_status == error) {
        span.m_status = COleDateTimeSpan::invalid;
        return span;
    }
    if (m_status == null || date.m_status == null) {
        span.m_status = COleDateTimeSpan::null;
        return span;
    }
    // Assigning the double applies the span limits, so an excessive difference becomes invalid.
    span = LinearFromDate(m_dt) - LinearFromDate(date.m_dt);
    return span;
}

// ---- COleDateTimeSpan ----

namespace {

std::int64_t SpanSeconds(double span)
{
    // Guards llround against NaN and huge values; the getters then report 0.
    if (!InSpanRange(span))
        return 0;
    // Rounds to whole seconds before the getters divide, so a small binary error cannot drop a
    // unit.
    return static_cast<std::int64_t>(std::llround(span * kSecondsPerDay));
}

}  // namespace

COleDateTimeSpan::COleDateTimeSpan(double dblSpanSrc)
{
    *this = dblSpanSrc;
}

COleDateTimeSpan::COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

COleDateTimeSpan& COleDateTimeSpan::operator=(double dblSpanSrc)
{
    if (InSpanRange(dblSpanSrc)) {
        m_span = dblSpanSrc;
        m_status = valid;
    } else {
        m_span = 0;
        m_status = invalid;
    }
    return *this;
}

// The totals are whole units despite the double return type, because the division is done on
// integers. A span of 1.5 days is 129600 seconds: 1 total day, 36 total hours.
double COleDateTimeSpan::GetTotalDays() const { return static_cast<double>(SpanSeconds(m_span) / kSecondsPerDay); }
double COleDateTimeSpan::GetTotalHours() const { return static_cast<double>(SpanSeconds(m_span) / 3600); }
double COleDateTimeSpan::GetTotalMinutes() const { return static_cast<double>(SpanSeconds(m_span) / 60); }
double COleDateTimeSpan::GetTotalSeconds() const { return static_cast<double>(SpanSeconds(m_span)); }
LONG COleDateTimeSpan::GetDays() const { return static_cast<LONG>(SpanSeconds(m_span) / kSecondsPerDay); }
// Part left over after whole days, with the sign of the span: 1.5 days gives 12 and -1.5 days
// gives -12.
LONG COleDateTimeSpan::GetHours() const { return static_cast<LONG>(SpanSeconds(m_span) / 3600 % 24); }
LONG COleDateTimeSpan::GetMinutes() const { return static_cast<LONG>(SpanSeconds(m_span) / 60 % 60); }
LONG COleDateTimeSpan::GetSeconds() const { return static_cast<LONG>(SpanSeconds(m_span) % 60); }

// Arguments need not be normalised and may be negative: 0 days and 30 hours make 1.25 days.
void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    *this = lDays + nHours / 24.0 + nMins / 1440.0 + nSecs / 86400.0;
}

bool COleDateTimeSpan::operator==(const COleDateTimeSpan& dateSpan) const
{
    return m_status == dateSpan.m_status && m_span == dateSpan.m_span;
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& dateSpan) const
{
    COleDateTimeSpan result;
    if (m_status == invalid || dateSpan.m_status == invalid)
        result.m_status = invalid;
    else if (m_status == null || dateSpan.m_status == null)
        result.m_status = null;
    else
        result = m_span + dateSpan.m_span;
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& dateSpan) const
{
    return *this + (-dateSpan);
}

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    COleDateTimeSpan result(*this);
    // Writes m_span directly, so the status is carried over. The limits are symmetric, so a span
    // in range stays in range.
    result.m_span = -m_span;
    return result;
}

// ---- CTime / CTimeSpan ----

CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_timeSpan(static_cast<std::time_t>(lDays) * 86400 + static_cast<std::time_t>(nHours) * 3600 +
                 static_cast<std::time_t>(nMins) * 60 + nSecs)
{
}

CTime CTime::GetCurrentTime()
{
    return CTime(std::time(nullptr));
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    // The day is tested against 31 only; mktime carries an excess into the next month, so 30
    // February 2023 becomes 2 March.
    if (nYear < 1900 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 ||
        nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
        throw CInvalidArgException();
    struct tm t {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    // A negative nDST lets mktime work out whether daylight saving applies; zero means standard
    // time and a positive value daylight time.
    t.tm_isdst = nDST < 0 ? -1 : (nDST > 0 ? 1 : 0);
    t.tm_yday = -1;  // set by a successful mktime, so a moment of -1 stays apart from failure
    const std::time_t value = std::mktime(&t);
    if (value == static_cast<std::time_t>(-1) && t.tm_yday < 0)
        throw CInvalidArgException();
    m_time = value;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    // The result is written to the caller's buffer. Null comes back for a null buffer and also
    // when the conversion fails.
    if (!ptm)
        return nullptr;
    return localtime_r(&m_time, ptm);
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    if (!ptm)
        return nullptr;
    return gmtime_r(&m_time, ptm);
}

// Body of the getters below: fields are in local time, and -1 means that the conversion failed.
#define QV_TIME_PART(expr)                 \
    struct tm t {};                        \
    if (!localtime_r(&m_time, &t))         \
        return -1;                         \
    return expr;

int CTime::GetYear() const { QV_TIME_PART(t.tm_year + 1900) }
int CTime::GetMonth() const { QV_TIME_PART(t.tm_mon + 1) }
int CTime::GetDay() const { QV_TIME_PART(t.tm_mday) }
int CTime::GetHour() const { QV_TIME_PART(t.tm_hour) }
int CTime::GetMinute() const { QV_TIME_PART(t.tm_min) }
int CTime::GetSecond() const { QV_TIME_PART(t.tm_sec) }
int CTime::GetDayOfWeek() const { QV_TIME_PART(t.tm_wday + 1) }

#undef QV_TIME_PART

CString CTime::Format(LPCTSTR lpszFormat) const
{
    struct tm t {};
    Parts p;
    // A null format or a failed conversion yields an empty string, not the "Invalid DateTime" text
    // of COleDateTime.
    if (!lpszFormat || !localtime_r(&m_time, &t) || !PartsFromTm(t, p))
        return CString();
    std::u16string out;
    FormatParts(out, lpszFormat, p);
    return CString(std::move(out));
}

CString CTime::FormatGmt(LPCTSTR lpszFormat) const
{
    struct tm t {};
    Parts p;
    if (!lpszFormat || !gmtime_r(&m_time, &t) || !PartsFromTm(t, p))
        return CString();
    p.utc = true;  // %z and %Z give "UTC"
    std::u16string out;
    FormatParts(out, lpszFormat, p);
    return CString(std::move(out));
}

// ---- archive forms ----

CArchive& operator<<(CArchive& ar, const COleDateTime& dt)
{
    // Status first, then value: the reading operator depends on this order and on these two types.
    ar << static_cast<LONG>(dt.m_status);
    ar << static_cast<double>(dt.m_dt);
    return ar;
}

CArchive& operator>>(CArchive& ar, COleDateTime& dt)
{
    LONG status = 0;
    double value = 0;
    ar >> status;
    ar >> value;
    dt.m_dt = value;
    dt.m_status = DateStatusFromLong(status);
    // Restores the rule that a valid date is in range, whatever the archive held. Values with
    // another status are kept as read, apart from NaN.
    if (dt.m_status == COleDateTime::valid && !InDateRange(value)) {
        dt.m_dt = 0;
        dt.m_status = COleDateTime::invalid;
    }
    // NaN is unequal even to itself, so keeping it would make operator== fail between copies of
    // the same object.
    if (std::isnan(dt.m_dt))
        dt.m_dt = 0;
    return ar;
}

CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& span)
{
    ar << static_cast<LONG>(span.m_status);
    ar << static_cast<double>(span.m_span);
    return ar;
}

CArchive& operator>>(CArchive& ar, COleDateTimeSpan& span)
{
    LONG status = 0;
    double value = 0;
    ar >> status;
    ar >> value;
    span.m_span = value;
    span.m_status = status == COleDateTimeSpan::valid  ? COleDateTimeSpan::valid
                    : status == COleDateTimeSpan::null ? COleDateTimeSpan::null
                                                       : COleDateTimeSpan::invalid;
    // An out-of-range value is cleared whatever the status; a null span stays null, a valid one
    // turns invalid.
    if (!InSpanRange(value)) {
        span.m_span = 0;
        if (span.m_status == COleDateTimeSpan::valid)
            span.m_status = COleDateTimeSpan::invalid;
    }
    return ar;
}

CArchive& operator<<(CArchive& ar, CTime time)
{
    // Written as a 64-bit integer, so the archive layout does not depend on the size of time_t.
    ar << static_cast<LONGLONG>(time.GetTime());
    return ar;
}

CArchive& operator>>(CArchive& ar, CTime& time)
{
    LONGLONG value = 0;
    ar >> value;
    time = CTime(static_cast<std::time_t>(value));
    return ar;
}

CArchive& operator<<(CArchive& ar, CTimeSpan span)
{
    // Same 64-bit layout as a CTime, with nothing in the archive to tell them apart; the reader
    // must ask for the right type.
    ar << static_cast<LONGLONG>(span.GetTimeSpan());
    return ar;
}

CArchive& operator>>(CArchive& ar, CTimeSpan& span)
{
    LONGLONG value = 0;
    ar >> value;
    span = CTimeSpan(static_cast<std::time_t>(value));
    return ar;
}
