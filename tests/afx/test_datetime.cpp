/*
 * Checks date and time classes by comparing known calendar moments with the doubles, texts,
 * integers and archive bytes they should turn into, and back again. Most tests loop over a table
 * of cases and name the current case with SCOPED_TRACE, so a failure shows which row broke.
 * COleDateTime carries a status next to its value, and many tests check both, because a failed
 * operation must leave a state the getters and Format can recognise. Tests whose results depend on
 * the local zone first set TZ through a scoped object, which must outlive the conversions it
 * governs. The archive tests build their input with a helper that stores to memory, or from
 * literal bytes.
 */
#include "archive.h"
#include "datetime.h"
#include "file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Lets the expected texts be plain char literals, which gtest can compare with std::string and
// print readably when they differ.
std::string Utf8(const CString& s) { return s.ToUtf8(); }

// Sets TZ for the test and puts the old value back.
class ScopedTimeZone {
public:
    // The zone changes for the whole process, not just for one object, so a test should create
    // this before its first local time conversion.
    explicit ScopedTimeZone(const char* tz)
    {
        // The old text is copied into a string before setenv runs, because the pointer from getenv
        // may no longer be valid after the environment changes.
        if (const char* old = std::getenv("TZ")) {
            m_hadOld = true;
            m_old = old;
        }
        setenv("TZ", tz, 1);
        // The C library caches the zone rules, so tzset makes it read TZ again. The destructor
        // needs the same call after it restores the variable.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_hadOld)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore TZ a second time when it is destroyed, possibly in the middle of
    // another test's scope.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Tells an unset TZ from one set to an empty text. The two can mean different zones, so the
    // destructor calls unsetenv in the first case.
    bool m_hadOld = false;
    std::string m_old;
};

// Uses EXPECT rather than ASSERT, so one wrong value reports every part that differs. The status
// comes first: on an invalid date the parts all read -1, and the status explains why.
void ExpectParts(const COleDateTime& dt, int y, int mo, int d, int h, int mi, int s)
{
    EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(dt.GetYear(), y);
    EXPECT_EQ(dt.GetMonth(), mo);
    EXPECT_EQ(dt.GetDay(), d);
    EXPECT_EQ(dt.GetHour(), h);
    EXPECT_EQ(dt.GetMinute(), mi);
    EXPECT_EQ(dt.GetSecond(), s);
}

// ---- dates to doubles and back ----

struct DateCase {
    int y, mo, d, h, mi, s;
    // Days since 1899-12-30, with the time of day as the fraction. Before day 0 the sign applies
    // to the day only and the fraction still counts forward, so -1.75 is day -1 at 18:00, not 18
    // hours before day -1.
    double value;
    int dayOfWeek;  // 1 = Sunday
    int dayOfYear;
};

// Rows sit where the calendar or the number format changes. 1900-02-28 is 60 and 1900-03-01 is 61,
// so 1900 has no leap day, while 1600 and 2000 have one. 15:04:05 is 15*3600 + 4*60 + 5 = 54245
// seconds, hence 54245 / 86400.0. The first and last rows of the range are 100-01-01 and
// 9999-12-31 at 23:59:59.
const DateCase kDateCases[] = {
    {1899, 12, 30, 0, 0, 0, 0.0, 7, 364},
    {1899, 12, 31, 0, 0, 0, 1.0, 1, 365},
    {1900, 1, 1, 0, 0, 0, 2.0, 2, 1},
    {1900, 2, 28, 0, 0, 0, 60.0, 4, 59},
    {1900, 3, 1, 0, 0, 0, 61.0, 5, 60},
    {1970, 1, 1, 0, 0, 0, 25569.0, 5, 1},
    {2000, 2, 29, 0, 0, 0, 36585.0, 3, 60},
    {2024, 1, 2, 15, 0, 0, 45293.625, 3, 2},
    {2024, 1, 2, 15, 4, 5, 45293 + 54245 / 86400.0, 3, 2},
    {2024, 2, 29, 0, 0, 0, 45351.0, 5, 60},
    {2024, 12, 31, 0, 0, 0, 45657.0, 3, 366},
    {1899, 12, 29, 6, 0, 0, -1.25, 6, 363},
    {1899, 12, 29, 18, 0, 0, -1.75, 6, 363},
    {1800, 1, 1, 12, 0, 0, -36522.5, 4, 1},
    {1600, 2, 29, 0, 0, 0, -109512.0, 3, 60},
    {100, 1, 1, 0, 0, 0, -657434.0, 6, 1},
    {100, 1, 1, 23, 59, 59, -(657434 + 86399 / 86400.0), 6, 1},
    {9999, 12, 31, 0, 0, 0, 2958465.0, 6, 365},
    {9999, 12, 31, 23, 59, 59, 2958465 + 86399 / 86400.0, 6, 365},
};

// Runs each row through both SetDateTime and the six-argument constructor, which must agree. The
// tolerance of 1e-9 days is about 0.09 milliseconds, far below the one-second steps of the table.
TEST(DateTimeOle, ComponentsGiveTheOleDate)
{
    for (const DateCase& c : kDateCases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s);
        COleDateTime dt;
        EXPECT_EQ(dt.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 0);
        EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
        EXPECT_NEAR(dt.m_dt, c.value, 1e-9);
        EXPECT_NEAR(COleDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s).m_dt, c.value, 1e-9);
    }
}

// The reverse direction of the same table. Fractions such as 54245 / 86400.0 have no exact double,
// so the getters must round to a second rather than cut off, or 15:04:05 could read as 15:04:04.
TEST(DateTimeOle, OleDateGivesTheComponents)
{
    for (const DateCase& c : kDateCases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        const COleDateTime dt(c.value);
        ExpectParts(dt, c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(dt.GetDayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(dt.GetDayOfYear(), c.dayOfYear);
    }
}

// Each setter replaces the whole value. After SetDate gives 45356.0, SetTime leaves 0.75 and not
// 45356.75, so the date falls back to day 0, 1899-12-30.
TEST(DateTimeOle, SetDateAndSetTime)
{
    COleDateTime dt;
    EXPECT_EQ(dt.SetDate(2024, 3, 5), 0);
    EXPECT_DOUBLE_EQ(dt.m_dt, 45356.0);
    EXPECT_EQ(dt.SetTime(18, 0, 0), 0);
    EXPECT_DOUBLE_EQ(dt.m_dt, 0.75);
    ExpectParts(dt, 1899, 12, 30, 18, 0, 0);
}

// Rounding has to happen on the whole value before it is split into parts. Rounding only the
// seconds would turn 59.6 into 60 instead of carrying into the minute.
TEST(DateTimeOle, ComponentsRoundToTheNearestSecond)
{
    const double sec = 1.0 / 86400;
    ExpectParts(COleDateTime(45292 + 0.49 * sec), 2024, 1, 1, 0, 0, 0);
    ExpectParts(COleDateTime(45292 + 0.51 * sec), 2024, 1, 1, 0, 0, 1);
    ExpectParts(COleDateTime(45292 + 59.6 * sec), 2024, 1, 1, 0, 1, 0);
    // 86399.6 seconds round to 86400, so the carry runs through minute and hour into the next day.
    ExpectParts(COleDateTime(45292 + (86400 - 0.4) * sec), 2024, 1, 2, 0, 0, 0);
    // Before day 0 the fraction counts forward from midnight: a larger fraction is later.
    ExpectParts(COleDateTime(-1.25 - 0.6 * sec), 1899, 12, 29, 6, 0, 1);
    // Day -1 at 86399.7 seconds rounds up to midnight of day 0. The carry moves the day towards
    // zero here, although the raw double is close to -2.
    ExpectParts(COleDateTime(-1.0 - (86400 - 0.3) * sec), 1899, 12, 30, 0, 0, 0);
}

struct InvalidParts {
    int y, mo, d, h, mi, s;
};

TEST(DateTimeOle, InvalidComponentsMakeAnInvalidDate)
{
    // Covers each part just outside its range, and days that a given month or year lacks. Nothing
    // is rolled over: 2024-02-30 does not become March 1. Year 99 is refused too, not read as
    // 1999, since years start at 100.
    const InvalidParts cases[] = {
        {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},   {2024, 2, 30, 0, 0, 0}, {2023, 2, 29, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},  {2024, 1, 0, 0, 0, 0},  {2024, 1, 32, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},  {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0},
        {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {-5, 1, 1, 0, 0, 0},
    };
    for (const InvalidParts& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s);
        // Starting from a valid, nonzero date shows that a failed set overwrites both value and
        // status instead of leaving the old date in place.
        COleDateTime dt(45292.5);
        // The setters return 0 on success and 1 on failure, so the result must not be read as a
        // success flag.
        EXPECT_EQ(dt.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 1);
        EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(dt.m_dt, 0.0);
        EXPECT_EQ(dt.GetYear(), AFX_OLE_DATETIME_ERROR);
        EXPECT_EQ(dt.GetMonth(), -1);
        EXPECT_EQ(dt.GetDay(), -1);
        EXPECT_EQ(dt.GetHour(), -1);
        EXPECT_EQ(dt.GetMinute(), -1);
        EXPECT_EQ(dt.GetSecond(), -1);
        EXPECT_EQ(dt.GetDayOfWeek(), -1);
        EXPECT_EQ(dt.GetDayOfYear(), -1);
        // The text for an invalid date replaces the whole output, whatever format was asked for.
        EXPECT_EQ(Utf8(dt.Format()), "Invalid DateTime");
        EXPECT_EQ(Utf8(dt.Format(u"%Y")), "Invalid DateTime");
        struct tm t {};
        EXPECT_FALSE(dt.GetAsTm(t));
    }
}

// The range is checked on the day number, so the fraction may go past the limiting whole value:
// 2958465.5 is noon on 9999-12-31 and -657434.5 is noon on 100-01-01. The next whole day on either
// side is invalid.
TEST(DateTimeOle, ValuesOutsideTheYears100To9999AreInvalid)
{
    EXPECT_EQ(COleDateTime(2958465.5).GetStatus(), COleDateTime::valid);
    EXPECT_EQ(COleDateTime(-657434.5).GetStatus(), COleDateTime::valid);
    EXPECT_EQ(COleDateTime(2958466.0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(-657435.0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(1e300).GetStatus(), COleDateTime::invalid);
    // NaN compares false with everything, so a range test written as "below minimum or above
    // maximum" would let it through.
    EXPECT_EQ(COleDateTime(std::numeric_limits<double>::quiet_NaN()).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(std::numeric_limits<double>::infinity()).GetStatus(), COleDateTime::invalid);
    // The last second of 9999 rounds past the range.
    EXPECT_EQ(COleDateTime(2958465 + (86400 - 0.2) / 86400).GetYear(), -1);
}

// Null is a third state, apart from invalid: Format gives an empty text instead of the error text,
// while the getters still return -1.
TEST(DateTimeOle, NullDateFormatsEmpty)
{
    COleDateTime dt(45292.0);
    dt.SetStatus(COleDateTime::null);
    EXPECT_EQ(dt.GetStatus(), COleDateTime::null);
    EXPECT_TRUE(dt.Format().IsEmpty());
    EXPECT_TRUE(dt.Format(u"%Y").IsEmpty());
    EXPECT_EQ(dt.GetYear(), -1);
}

// ---- Format ----

struct DateFormatCase {
    const char16_t* format;
    const char* expected;
};

// The # flag drops leading zeros from numbers and switches %c and %x to their long forms. Unknown
// specifiers, a lone % at the end and an unfinished %# are copied through unchanged.
TEST(DateTimeFormat, EachSpecifier)
{
    // Month, day, minute and second have one digit, so padding shows. For the week numbers the day
    // of the year counted from 0 is 64 and the weekday is 2: %U is (64 + 7 - 2) / 7 = 9 and %W,
    // with Monday first, is (64 + 7 - 1) / 7 = 10.
    const COleDateTime dt(2024, 3, 5, 14, 7, 9);  // a Tuesday
    const DateFormatCase cases[] = {
        {u"%a", "Tue"},
        {u"%A", "Tuesday"},
        {u"%b", "Mar"},
        {u"%B", "March"},
        {u"%c", "03/05/24 14:07:09"},
        {u"%#c", "Tuesday, March 05, 2024, 14:07:09"},
        {u"%d", "05"},
        {u"%#d", "5"},
        {u"%H", "14"},
        {u"%I", "02"},
        {u"%#I", "2"},
        {u"%j", "065"},
        {u"%#j", "65"},
        {u"%m", "03"},
        {u"%#m", "3"},
        {u"%M", "07"},
        {u"%#M", "7"},
        {u"%p", "PM"},
        {u"%S", "09"},
        {u"%#S", "9"},
        {u"%U", "09"},
        {u"%w", "2"},
        {u"%W", "10"},
        {u"%x", "03/05/24"},
        {u"%#x", "Tuesday, March 05, 2024"},
        {u"%X", "14:07:09"},
        {u"%y", "24"},
        {u"%Y", "2024"},
        {u"%%", "%"},
        {u"100%% at %H:%M", "100% at 14:07"},
        {u"%Y-%m-%d %H:%M:%S", "2024-03-05 14:07:09"},
        {u"%q", "%q"},
        {u"50%", "50%"},
        {u"%#", "%#"},
        {u"", ""},
    };
    for (const DateFormatCase& c : cases) {
        SCOPED_TRACE(CString(c.format).ToUtf8());
        EXPECT_EQ(Utf8(dt.Format(c.format)), c.expected);
    }
}

// The 12-hour clock has no hour 0, so both midnight and noon print 12. Days before the first
// Sunday (%U) or first Monday (%W) are in week 0: Sunday 2023-01-01 opens week 1 for %U but is
// still in week 0 for %W.
TEST(DateTimeFormat, MidnightSundayAndWeekNumbers)
{
    const COleDateTime dt(2024, 1, 7, 0, 5, 0);  // the first Sunday of 2024
    EXPECT_EQ(Utf8(dt.Format(u"%I %p %w %U %W %a")), "12 AM 0 01 01 Sun");
    const COleDateTime newYear(2023, 1, 1, 0, 0, 0);  // a Sunday
    EXPECT_EQ(Utf8(newYear.Format(u"%U %W %j")), "01 00 001");
    const COleDateTime lastDay(2024, 12, 31, 23, 0, 0);
    EXPECT_EQ(Utf8(lastDay.Format(u"%U %W %j %I %p")), "52 53 366 11 PM");
    const COleDateTime noon(2024, 6, 1, 12, 0, 0);
    EXPECT_EQ(Utf8(noon.Format(u"%I %p")), "12 PM");
}

TEST(DateTimeFormat, EarlyYearsAndNegativeDates)
{
    // Year 100 prints as three digits, without padding to four, and %y is 100 modulo 100, written
    // 00.
    EXPECT_EQ(Utf8(COleDateTime(100, 1, 1, 0, 0, 0).Format(u"%Y %y %#Y %A")), "100 00 100 Friday");
    EXPECT_EQ(Utf8(COleDateTime(-1.75).Format(u"%Y-%m-%d %H:%M:%S")), "1899-12-29 18:00:00");
}

// An OLE date stores no zone and no daylight flag, so even a July date prints the standard name
// EST. CTime differs here and prints EDT for the same moment. %z gives the name as well, not a
// numeric offset.
TEST(DateTimeFormat, TimeZoneName)
{
    ScopedTimeZone tz("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(Utf8(COleDateTime(2024, 7, 1, 12, 0, 0).Format(u"[%Z] [%z]")), "[EST] [EST]");
}

TEST(DateTimeFormat, DefaultForm)
{
    struct Case {
        COleDateTime dt;
        DWORD flags;
        const char* expected;
    };
    // With no flags a zero part is left out: midnight prints only the date, and day 0 prints only
    // the time. When both are zero the time wins, giving 12:00:00 AM. The flags force one part to
    // appear even when it is zero, so 0.0 with VAR_DATEVALUEONLY prints 12/30/1899.
    const Case table[] = {
        {COleDateTime(2024, 1, 2, 15, 4, 5), 0, "1/2/2024 3:04:05 PM"},
        {COleDateTime(2024, 12, 25, 12, 0, 0), 0, "12/25/2024 12:00:00 PM"},
        {COleDateTime(2024, 12, 25, 0, 0, 1), 0, "12/25/2024 12:00:01 AM"},
        {COleDateTime(2024, 1, 2, 0, 0, 0), 0, "1/2/2024"},
        {COleDateTime(1899, 12, 30, 9, 30, 0), 0, "9:30:00 AM"},
        {COleDateTime(0.0), 0, "12:00:00 AM"},
        {COleDateTime(-1.25), 0, "12/29/1899 6:00:00 AM"},
        {COleDateTime(2024, 1, 2, 15, 4, 5), VAR_DATEVALUEONLY, "1/2/2024"},
        {COleDateTime(2024, 1, 2, 15, 4, 5), VAR_TIMEVALUEONLY, "3:04:05 PM"},
        {COleDateTime(2024, 1, 2, 0, 0, 0), VAR_TIMEVALUEONLY, "12:00:00 AM"},
        {COleDateTime(0.0), VAR_DATEVALUEONLY, "12/30/1899"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Utf8(c.dt.Format(c.flags, LANG_USER_DEFAULT)), c.expected);
    }
}

// ---- ParseDateTime ----

struct ParseCase {
    const char16_t* text;
    // 0 keeps both parts. VAR_DATEVALUEONLY and VAR_TIMEVALUEONLY drop the other part after
    // reading, which leaves midnight or day 0 in its place.
    DWORD flags;
    int y, mo, d, h, mi, s;
};

TEST(DateTimeParse, AcceptedForms)
{
    // A leading four-digit year means year, month, day; otherwise numeric dates are month first,
    // so 3/5/2024 is March 5. Eight digits in a row are read as year, month and day. Two-digit
    // years can fall in either century: 24 becomes 2024 and 45 becomes 1945. A time alone lands on
    // day 0, and 12 AM is hour 0.
    const ParseCase cases[] = {
        {u"2024-03-05", 0, 2024, 3, 5, 0, 0, 0},
        {u"2024/03/05", 0, 2024, 3, 5, 0, 0, 0},
        {u"2024-3-5", 0, 2024, 3, 5, 0, 0, 0},
        {u"03/05/2024", 0, 2024, 3, 5, 0, 0, 0},
        {u"3/5/2024", 0, 2024, 3, 5, 0, 0, 0},
        {u"3-5-2024", 0, 2024, 3, 5, 0, 0, 0},
        {u"3/5/24", 0, 2024, 3, 5, 0, 0, 0},
        {u"3/5/45", 0, 1945, 3, 5, 0, 0, 0},
        {u"20240305", 0, 2024, 3, 5, 0, 0, 0},
        {u"20240305 14:07", 0, 2024, 3, 5, 14, 7, 0},
        {u"2024-03-05 14:07", 0, 2024, 3, 5, 14, 7, 0},
        {u"2024-03-05 14:07:09", 0, 2024, 3, 5, 14, 7, 9},
        {u"  2024-03-05   2:07:09 PM  ", 0, 2024, 3, 5, 14, 7, 9},
        {u"2024-03-05\t2:07pm", 0, 2024, 3, 5, 14, 7, 0},
        {u"1/2/2024 3:04:05 PM", 0, 2024, 1, 2, 15, 4, 5},
        {u"14:07", 0, 1899, 12, 30, 14, 7, 0},
        {u"2:07:09 pm", 0, 1899, 12, 30, 14, 7, 9},
        {u"12:00 AM", 0, 1899, 12, 30, 0, 0, 0},
        {u"12:30 PM", 0, 1899, 12, 30, 12, 30, 0},
        {u"0:00:00", 0, 1899, 12, 30, 0, 0, 0},
        {u"23:59:59", 0, 1899, 12, 30, 23, 59, 59},
        {u"March 5, 2024", 0, 2024, 3, 5, 0, 0, 0},
        {u"Mar 5 2024", 0, 2024, 3, 5, 0, 0, 0},
        {u"march 5, 2024 14:07", 0, 2024, 3, 5, 14, 7, 0},
        {u"5 Mar 2024", 0, 2024, 3, 5, 0, 0, 0},
        {u"05 MARCH 2024 9:00 am", 0, 2024, 3, 5, 9, 0, 0},
        {u"5-Mar-2024", 0, 2024, 3, 5, 0, 0, 0},
        {u"Tuesday, March 05, 2024", 0, 2024, 3, 5, 0, 0, 0},
        {u"Tue 5 Mar 2024", 0, 2024, 3, 5, 0, 0, 0},
        {u"January 2, 2024", 0, 2024, 1, 2, 0, 0, 0},
        {u"2 Jan 2024", 0, 2024, 1, 2, 0, 0, 0},
        {u"0100-01-01", 0, 100, 1, 1, 0, 0, 0},
        {u"9999-12-31 23:59:59", 0, 9999, 12, 31, 23, 59, 59},
        {u"2024-02-29", 0, 2024, 2, 29, 0, 0, 0},
        {u"1899-12-29 06:00", 0, 1899, 12, 29, 6, 0, 0},
        {u"2024-03-05 14:07:09", VAR_DATEVALUEONLY, 2024, 3, 5, 0, 0, 0},
        {u"2024-03-05 14:07:09", VAR_TIMEVALUEONLY, 1899, 12, 30, 14, 7, 9},
        {u"14:07", VAR_DATEVALUEONLY, 1899, 12, 30, 0, 0, 0},
        {u"2024-03-05", VAR_TIMEVALUEONLY, 1899, 12, 30, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        COleDateTime dt;
        // ParseDateTime reports success as true, unlike SetDateTime, where 0 is success.
        EXPECT_TRUE(dt.ParseDateTime(c.text, c.flags, LANG_USER_DEFAULT));
        ExpectParts(dt, c.y, c.mo, c.d, c.h, c.mi, c.s);
    }
}

// Looks at the raw double. Adding the time fraction to the day number would give -1 + 0.25 =
// -0.75, which is 18:00 on day 0; the right value is -1.25.
TEST(DateTimeParse, NegativeDateKeepsTheForwardFraction)
{
    COleDateTime dt;
    ASSERT_TRUE(dt.ParseDateTime(u"1899-12-29 06:00"));
    EXPECT_DOUBLE_EQ(dt.m_dt, -1.25);
}

TEST(DateTimeParse, RejectedTexts)
{
    // The whole text must match, so trailing characters, a time before the date, mixed or doubled
    // separators and a bare weekday all fail. With AM or PM the hour must be 1 to 12, which
    // excludes 13:00 PM and 0:30 AM. Very long digit runs must fail rather than overflow into a
    // plausible number, and digits outside ASCII do not count as digits.
    const char16_t* const cases[] = {
        u"",
        u"   ",
        u"garbage",
        u"2024-13-01",
        u"2024-02-30",
        u"2023-02-29",
        u"0099-01-01",
        u"10000-01-01",
        u"24:00",
        u"12:60",
        u"12:00:60",
        u"13:00 PM",
        u"0:30 AM",
        u"12:00 XM",
        u"2024-03-05x",
        u"2024-03/05",
        u"2024--03-05",
        u"2024-03-05 14",
        u"2024-03-05 14:07:09:10",
        u"2024-03-0514:07",
        u"2024-03-05 14:07 2024-03-05",
        u"14:07 2024-03-05",
        u"March 2024",
        u"Marchy 5, 2024",
        u"5 Foo 2024",
        u"March 5, 24",
        u"Tuesday",
        u"Tuesday,",
        u"12345",
        u"123456789012345678901234567890",
        u"99999999999999:00",
        u"2024-03-05 99999999999:00",
        u"/",
        u"-",
        u":",
        u",",
        u"3/5/123",
        u"\uFF12\uFF10\uFF12\uFF14-03-05",
        u"2024-03-05 \u00E9",
        u"2024-03-05T14:07:09",
        u"2024-03-05,",
        u"March 5, 2024, ",
    };
    for (const char16_t* text : cases) {
        SCOPED_TRACE(CString(text).ToUtf8());
        // A valid start value proves that a failed parse clears the object instead of keeping the
        // earlier date.
        COleDateTime dt(45292.5);
        EXPECT_FALSE(dt.ParseDateTime(text));
        EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(dt.m_dt, 0.0);
    }
    COleDateTime dt;
    // A null pointer is handled like unreadable text: false, with the status set to invalid.
    EXPECT_FALSE(dt.ParseDateTime(nullptr));
    EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
}

// Makes no claim about which texts parse. It only requires that the return value and the status
// agree, and that an accepted text yields a date with a readable year.
TEST(DateTimeParse, GarbageNeverCrashes)
{
    const char16_t alphabet[] = u"0123456789 /-:,APMapmJanMarchTuesday\t.#\u00E9\uFFFF";
    // The fixed seed repeats the same texts on every run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(12345);
    // The distribution includes its upper bound and the array ends in a null character, so size -
    // 2 is the index of the last usable character. Picking the terminator would cut texts short.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(alphabet)) - 2);
    std::uniform_int_distribution<int> length(0, 30);
    for (int i = 0; i < 5000; ++i) {
        std::u16string text;
        for (int n = length(rng); n > 0; --n)
            text += alphabet[pick(rng)];
        COleDateTime dt;
        if (dt.ParseDateTime(text.c_str())) {
            EXPECT_EQ(dt.GetStatus(), COleDateTime::valid);
            EXPECT_NE(dt.GetYear(), -1);
        } else {
            EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
        }
    }
}

TEST(DateTimeParse, FormatOutputsReadBack)
{
    // Dates every 97 days and 12345 seconds across four centuries, both sides of day 0.
    for (int i = 0; i < 1600; ++i) {
        // The fraction is added on the number line, so for negative values it shifts the time of
        // day. For i = 1 the value is -36425 + 12345 / 86400, about -36424.857, which is day
        // -36424 at 74055 seconds, or 20:34:15. It is still a whole second, so formatting loses
        // nothing.
        const double value = -36522.0 + i * 97 + (i * 12345 % 86400) / 86400.0;
        const COleDateTime dt(value);
        // Each form writes a full year and the seconds. A two-digit year, as %x gives, could come
        // back in another century.
        for (const char16_t* form : {u"%Y-%m-%d %H:%M:%S", u"%#c", u"%m/%d/%Y %I:%M:%S %p"}) {
            COleDateTime back;
            ASSERT_TRUE(back.ParseDateTime(dt.Format(form))) << Utf8(dt.Format(form));
            EXPECT_NEAR(back.m_dt, dt.m_dt, 1e-6) << Utf8(dt.Format(form));
        }
        COleDateTime back;
        // The default form leaves out a midnight time, as happens for i = 0, and parsing must fill
        // it in as zero. The tolerance of 1e-6 days is about 0.09 seconds, so a slip of one second
        // fails.
        ASSERT_TRUE(back.ParseDateTime(dt.Format())) << Utf8(dt.Format());
        EXPECT_NEAR(back.m_dt, dt.m_dt, 1e-6) << Utf8(dt.Format());
    }
}

// ---- spans and arithmetic ----

TEST(DateTimeSpan, PartsAndTotals)
{
    // GetDays to GetSeconds return what is left after the larger units, while the GetTotal methods
    // convert the whole span and cut off: 3 days and 1 hour are 73 total hours, and 73 * 60 + 5
    // gives 4385 minutes.
    const COleDateTimeSpan ts(3, 1, 5, 12);
    EXPECT_EQ(ts.GetStatus(), COleDateTimeSpan::valid);
    EXPECT_NEAR(ts.m_span, 3 + 1 / 24.0 + 5 / 1440.0 + 12 / 86400.0, 1e-12);
    EXPECT_EQ(ts.GetTotalDays(), 3);
    EXPECT_EQ(ts.GetTotalHours(), 73);
    EXPECT_EQ(ts.GetTotalMinutes(), 4385);
    EXPECT_EQ(ts.GetTotalSeconds(), 263112);
    EXPECT_EQ(ts.GetDays(), 3);
    EXPECT_EQ(ts.GetHours(), 1);
    EXPECT_EQ(ts.GetMinutes(), 5);
    EXPECT_EQ(ts.GetSeconds(), 12);

    // Every part takes the sign of the span, and totals cut towards zero: about -73.09 hours reads
    // as -73, not -74.
    const COleDateTimeSpan neg = -ts;
    EXPECT_EQ(neg.GetDays(), -3);
    EXPECT_EQ(neg.GetHours(), -1);
    EXPECT_EQ(neg.GetMinutes(), -5);
    EXPECT_EQ(neg.GetSeconds(), -12);
    EXPECT_EQ(neg.GetTotalHours(), -73);

    // 0.4 s short of two days still reads as two whole days.
    const COleDateTimeSpan almost(2 - 0.4 / 86400);
    EXPECT_EQ(almost.GetDays(), 2);
    EXPECT_EQ(almost.GetHours(), 0);
    EXPECT_EQ(almost.GetSeconds(), 0);

    COleDateTimeSpan set;
    set.SetDateTimeSpan(0, 36, 0, 0);  // hours past a day carry into the days
    EXPECT_EQ(set.GetDays(), 1);
    EXPECT_EQ(set.GetHours(), 12);
}

// The limit lies between 3615897 and 3615898 days, in either direction. NaN must be caught as
// well, although it compares as neither too large nor too small.
TEST(DateTimeSpan, RangeAndStatus)
{
    EXPECT_EQ(COleDateTimeSpan(3615897.0).GetStatus(), COleDateTimeSpan::valid);
    EXPECT_EQ(COleDateTimeSpan(3615898.0).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ(COleDateTimeSpan(-1e300).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ(COleDateTimeSpan(std::numeric_limits<double>::quiet_NaN()).GetStatus(), COleDateTimeSpan::invalid);

    COleDateTimeSpan bad(1e300);
    // Parts of an invalid span read 0, unlike the -1 of an invalid date, because -1 is an ordinary
    // part of a negative span.
    EXPECT_EQ(bad.GetDays(), 0);
    const COleDateTimeSpan one(1.0);
    EXPECT_EQ((bad + one).GetStatus(), COleDateTimeSpan::invalid);
    COleDateTimeSpan nul(1.0);
    nul.SetStatus(COleDateTimeSpan::null);
    // A null or invalid operand passes its status on to the result, whichever side it is on.
    EXPECT_EQ((nul + one).GetStatus(), COleDateTimeSpan::null);
    EXPECT_EQ((one - nul).GetStatus(), COleDateTimeSpan::null);
    // Both operands are valid here, yet their sum of 6000000 days is out of range, so the result
    // has to be checked again after the addition.
    EXPECT_EQ((COleDateTimeSpan(3000000.0) + COleDateTimeSpan(3000000.0)).GetStatus(), COleDateTimeSpan::invalid);
}

TEST(DateTimeSpan, SpanArithmeticAndComparison)
{
    // Lengths of 1.5 and 0.75 days are exact in binary, so the sums and the equality checks below
    // suffer no rounding.
    COleDateTimeSpan a(1, 12, 0, 0);
    const COleDateTimeSpan b(0, 18, 0, 0);
    EXPECT_DOUBLE_EQ((a + b).m_span, 2.25);
    EXPECT_DOUBLE_EQ((a - b).m_span, 0.75);
    EXPECT_DOUBLE_EQ((b - a).m_span, -0.75);
    a += b;
    EXPECT_DOUBLE_EQ(a.m_span, 2.25);
    a -= b;
    EXPECT_DOUBLE_EQ(a.m_span, 1.5);
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(a > b);
    EXPECT_TRUE(a >= a && a <= a);
    EXPECT_TRUE(a == COleDateTimeSpan(1.5));
    EXPECT_TRUE(a != b);
}

struct AddCase {
    // Kept as a raw double so that rows around day 0 can state the stored form directly.
    double start;
    COleDateTimeSpan span;
    double expected;
};

TEST(DateTimeArithmetic, AddingSpans)
{
    // Adding the doubles directly fails before day 0. -1.25 is day -1 at 0.25, which lies at -0.75
    // on a straight number line; adding 0.5 gives -0.25, and that is day -1 at 0.75, stored as
    // -1.75. A plain sum would have given -0.75, which is 18:00 on day 0.
    const AddCase cases[] = {
        {COleDateTime(2024, 2, 28, 0, 0, 0).m_dt, COleDateTimeSpan(1, 0, 0, 0), COleDateTime(2024, 2, 29, 0, 0, 0).m_dt},
        {COleDateTime(2024, 2, 28, 0, 0, 0).m_dt, COleDateTimeSpan(2, 0, 0, 0), COleDateTime(2024, 3, 1, 0, 0, 0).m_dt},
        {COleDateTime(2023, 2, 28, 0, 0, 0).m_dt, COleDateTimeSpan(1, 0, 0, 0), COleDateTime(2023, 3, 1, 0, 0, 0).m_dt},
        {COleDateTime(2023, 12, 31, 23, 0, 0).m_dt, COleDateTimeSpan(0, 2, 0, 0), COleDateTime(2024, 1, 1, 1, 0, 0).m_dt},
        // Across day 0 the time of day stays a forward fraction.
        {-1.25, COleDateTimeSpan(0, 12, 0, 0), -1.75},
        {-1.75, COleDateTimeSpan(0, 6, 0, 0), 0.0},
        {0.25, COleDateTimeSpan(0, -12, 0, 0), -1.75},
        {1.5, COleDateTimeSpan(-2, 0, 0, 0), -1.5},
        {-2.25, COleDateTimeSpan(3, 0, 0, 0), 1.25},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.span.m_span);
        const COleDateTime start(c.start);
        COleDateTime sum = start + c.span;
        EXPECT_EQ(sum.GetStatus(), COleDateTime::valid);
        EXPECT_NEAR(sum.m_dt, c.expected, 1e-9);
        // The sum is also undone and measured, so addition, subtraction of a span and the
        // difference of two dates must all use the same conversion around day 0.
        EXPECT_NEAR((sum - c.span).m_dt, c.start, 1e-9);
        EXPECT_NEAR((sum - start).m_span, c.span.m_span, 1e-9);
        // The compound operators are checked on a separate object, because start is const and sum
        // is already used above.
        COleDateTime acc(c.start);
        acc += c.span;
        EXPECT_NEAR(acc.m_dt, c.expected, 1e-9);
        acc -= c.span;
        EXPECT_NEAR(acc.m_dt, c.start, 1e-9);
    }
}

// Order and difference must follow time, not the raw doubles: -1.75 is the smaller number but the
// later moment, so comparing m_dt directly would reverse morning and evening.
TEST(DateTimeArithmetic, DifferencesAndOrder)
{
    const COleDateTime morning(-1.25);  // 1899-12-29 06:00
    const COleDateTime evening(-1.75);  // 1899-12-29 18:00
    EXPECT_DOUBLE_EQ((evening - morning).m_span, 0.5);
    EXPECT_TRUE(morning < evening);
    EXPECT_TRUE(evening > morning);
    EXPECT_TRUE(COleDateTime(-0.9) > COleDateTime(-1.95));
    EXPECT_TRUE(COleDateTime(-1.95) < COleDateTime(0.1));
    EXPECT_DOUBLE_EQ((COleDateTime(2024, 3, 1, 0, 0, 0) - COleDateTime(2024, 2, 28, 0, 0, 0)).m_span, 2.0);
    EXPECT_TRUE(morning == COleDateTime(-1.25));
    EXPECT_TRUE(morning != evening);
    EXPECT_TRUE(morning <= morning && morning >= morning);
}

TEST(DateTimeArithmetic, StatusOfResults)
{
    const COleDateTimeSpan day(1, 0, 0, 0);
    // Noon on the last or first day is valid, but one more day leaves the supported years, so the
    // result turns invalid instead of wrapping.
    EXPECT_EQ((COleDateTime(9999, 12, 31, 12, 0, 0) + day).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((COleDateTime(100, 1, 1, 12, 0, 0) - day).GetStatus(), COleDateTime::invalid);

    COleDateTime bad;
    bad.SetDate(2024, 2, 30);
    EXPECT_EQ((bad + day).GetStatus(), COleDateTime::invalid);
    // Subtracting two dates yields a span, so the date's invalid or null status has to be
    // translated into the matching span status.
    EXPECT_EQ((bad - COleDateTime(45292.0)).GetStatus(), COleDateTimeSpan::invalid);

    COleDateTime nul(45292.0);
    nul.SetStatus(COleDateTime::null);
    EXPECT_EQ((nul + day).GetStatus(), COleDateTime::null);
    EXPECT_EQ((COleDateTime(45292.0) - nul).GetStatus(), COleDateTimeSpan::null);

    COleDateTimeSpan badSpan(1e300);
    EXPECT_EQ((COleDateTime(45292.0) + badSpan).GetStatus(), COleDateTime::invalid);
}

// ---- time_t, struct tm, CTime ----

TEST(DateTimeTimeT, OleDateFromTimeTIsLocal)
{
    // In POSIX zone texts the offset is what must be added to local time to reach UTC, so -3 means
    // three hours ahead of UTC. No daylight rule is given, so the offset is constant.
    ScopedTimeZone tz("<+03>-3");
    const COleDateTime dt(static_cast<std::time_t>(1704067200));  // 2024-01-01 00:00 UTC
    ExpectParts(dt, 2024, 1, 1, 3, 0, 0);
    COleDateTime assigned;
    // -90061 is minus 1 day, 1 hour, 1 minute and 1 second. It checks times before 1970, and
    // adding three hours also crosses midnight into December 31.
    assigned = static_cast<std::time_t>(-90061);  // 1969-12-30 22:58:59 UTC
    ExpectParts(assigned, 1969, 12, 31, 1, 58, 59);

    struct tm t {};
    // struct tm counts years from 1900 and both months and days of the year from 0, so 2024 gives
    // 124, March gives 2 and day 65 gives 64. The date knows no daylight saving, so tm_isdst is 0.
    ASSERT_TRUE(COleDateTime(2024, 3, 5, 14, 7, 9).GetAsTm(t));
    EXPECT_EQ(t.tm_year, 124);
    EXPECT_EQ(t.tm_mon, 2);
    EXPECT_EQ(t.tm_mday, 5);
    EXPECT_EQ(t.tm_hour, 14);
    EXPECT_EQ(t.tm_min, 7);
    EXPECT_EQ(t.tm_sec, 9);
    EXPECT_EQ(t.tm_wday, 2);
    EXPECT_EQ(t.tm_yday, 64);
    EXPECT_EQ(t.tm_isdst, 0);
}

TEST(DateTimeTimeT, CurrentTime)
{
    // The clock may tick between calls, so both results are held between two readings rather than
    // compared with one.
    const std::time_t before = std::time(nullptr);
    const COleDateTime ole = COleDateTime::GetCurrentTime();
    const CTime now = CTime::GetCurrentTime();
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(ole.GetStatus(), COleDateTime::valid);
    EXPECT_GE(ole, COleDateTime(before));
    EXPECT_LE(ole, COleDateTime(after));
    EXPECT_GE(now.GetTime(), before);
    EXPECT_LE(now.GetTime(), after);
}

TEST(DateTimeCTime, LocalComponents)
{
    ScopedTimeZone tz("<+03>-3");
    // The constructor takes local time: 03:00 in this zone is midnight UTC, which is 1704067200.
    // The object stores only that count, and the getters convert it back to local time.
    const CTime t(2024, 1, 1, 3, 0, 0);
    EXPECT_EQ(t.GetTime(), 1704067200);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 1);
    EXPECT_EQ(t.GetDay(), 1);
    EXPECT_EQ(t.GetHour(), 3);
    EXPECT_EQ(t.GetMinute(), 0);
    EXPECT_EQ(t.GetSecond(), 0);
    EXPECT_EQ(t.GetDayOfWeek(), 2);  // Monday

    struct tm local {}, gmt {};
    ASSERT_EQ(t.GetLocalTm(&local), &local);
    // On success the function returns the pointer it was given, and for a null pointer it returns
    // null.
    ASSERT_EQ(t.GetGmtTm(&gmt), &gmt);
    EXPECT_EQ(local.tm_hour, 3);
    EXPECT_EQ(gmt.tm_hour, 0);
    EXPECT_EQ(gmt.tm_year, 124);
    EXPECT_EQ(t.GetLocalTm(nullptr), nullptr);

    EXPECT_EQ(Utf8(t.Format(u"%Y-%m-%d %H:%M:%S %A")), "2024-01-01 03:00:00 Monday");
    EXPECT_EQ(Utf8(t.FormatGmt(u"%Y-%m-%d %H:%M:%S %Z")), "2024-01-01 00:00:00 UTC");

    // A day past the month's end rolls over, as the C library does.
    EXPECT_EQ(CTime(2024, 2, 30, 12, 0, 0).GetDay(), 1);
    EXPECT_EQ(CTime(2024, 2, 30, 12, 0, 0).GetMonth(), 3);
    // The moment -1 is a real time, not a failure.
    EXPECT_EQ(CTime(1970, 1, 1, 2, 59, 59).GetTime(), -1);
}

// CTime knows the exact moment, so the zone name follows the rule in TZ: daylight time runs from
// the second Sunday in March to the first Sunday in November, which puts July in EDT and January
// in EST.
TEST(DateTimeCTime, ZoneNameFollowsDaylightSaving)
{
    ScopedTimeZone tz("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(Utf8(CTime(2024, 7, 1, 12, 0, 0).Format(u"%H %Z")), "12 EDT");
    EXPECT_EQ(Utf8(CTime(2024, 1, 15, 12, 0, 0).Format(u"%H %Z")), "12 EST");
}

// CTime has no status to mark a bad value, so its constructor throws. Each part is checked against
// a fixed range, with days up to 31, which is why February 30 passes and rolls over while day 32
// throws. Years start at 1900.
TEST(DateTimeCTime, InvalidComponentsThrow)
{
    EXPECT_THROW(CTime(1899, 12, 31, 0, 0, 0), CInvalidArgException);
    EXPECT_THROW(CTime(2024, 13, 1, 0, 0, 0), CInvalidArgException);
    EXPECT_THROW(CTime(2024, 1, 32, 0, 0, 0), CInvalidArgException);
    EXPECT_THROW(CTime(2024, 1, 1, 24, 0, 0), CInvalidArgException);
    EXPECT_THROW(CTime(2024, 1, 1, 0, 60, 0), CInvalidArgException);
    EXPECT_THROW(CTime(2024, 1, 1, 0, 0, -1), CInvalidArgException);
}

TEST(DateTimeCTime, SpansAndArithmetic)
{
    // 86400 + 2 * 3600 + 3 * 60 + 4 = 93784 seconds. Arithmetic here is on whole seconds, so exact
    // comparisons are fine, unlike with the OLE types.
    const CTimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(span.GetTimeSpan(), 93784);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);
    EXPECT_EQ(span.GetTotalHours(), 26);
    EXPECT_EQ(span.GetTotalMinutes(), 1563);
    EXPECT_EQ(span.GetTotalSeconds(), 93784);

    const CTimeSpan neg(-90061);
    EXPECT_EQ(neg.GetDays(), -1);
    EXPECT_EQ(neg.GetHours(), -1);
    EXPECT_EQ(neg.GetMinutes(), -1);
    EXPECT_EQ(neg.GetSeconds(), -1);
    EXPECT_EQ(-neg, CTimeSpan(1, 1, 1, 1));

    CTime t(1704067200);
    EXPECT_EQ((t + span).GetTime(), 1704067200 + 93784);
    EXPECT_EQ((t - span).GetTime(), 1704067200 - 93784);
    EXPECT_EQ((t + span) - t, span);
    t += span;
    EXPECT_EQ(t.GetTime(), 1704067200 + 93784);
    t -= span;
    EXPECT_EQ(t, CTime(1704067200));
    EXPECT_TRUE(CTime(1) < CTime(2));
    EXPECT_TRUE(CTime(2) >= CTime(2));
    // 93784 - 90061 leaves 3723 seconds, which is 1 hour, 2 minutes and 3 seconds.
    EXPECT_TRUE(span + neg == CTimeSpan(0, 1, 2, 3));
    EXPECT_TRUE(span - neg > span);
}

// ---- archive forms ----

Bytes StoreDate(const std::function<void(CArchive&)>& write)
{
    // The file is declared outside the inner block so that it outlives the archive writing into
    // it.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // The archive buffers its output, so it must be closed before the bytes are taken from the
        // file, or the result could be short.
        ar.Close();
    }
    return file.GetBytes();
}

TEST(DateTimeArchive, StoredBytes)
{
    // Setting an impossible date gives the invalid status with value 0.0, while the null span
    // below keeps its 1.5. Both values reach the archive as they stand.
    COleDateTime invalidDate;
    invalidDate.SetDate(2024, 2, 30);
    COleDateTimeSpan nullSpan(1.5);
    nullSpan.SetStatus(COleDateTimeSpan::null);
    const Bytes bytes = StoreDate([&](CArchive& ar) {
        ar << COleDateTime(2024, 1, 1, 0, 0, 0);
        ar << COleDateTime(2024, 1, 2, 15, 0, 0);
        ar << invalidDate;
        ar << COleDateTime(-1.25);
        ar << COleDateTimeSpan(1, 12, 0, 0);
        ar << nullSpan;
        ar << CTime(1704067200);
        ar << CTimeSpan(-90061);
    });
    // OLE dates and spans take 12 bytes: a 4-byte status (0 valid, 1 invalid, 2 null) and an
    // 8-byte double, lowest byte first. CTime and CTimeSpan take 8 bytes, a signed integer without
    // a status. Any change in field order or width shows up here.
    const Bytes expected = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x1D, 0xE6, 0x40,  // valid, 45292.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB4, 0x1D, 0xE6, 0x40,  // valid, 45293.625
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // invalid, 0.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF4, 0xBF,  // valid, -1.25
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  // span valid, 1.5
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  // span null, 1.5
        0x80, 0x00, 0x92, 0x65, 0x00, 0x00, 0x00, 0x00,                          // CTime 1704067200
        0x33, 0xA0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,                          // CTimeSpan -90061
    };
    EXPECT_EQ(bytes, expected);
}

TEST(DateTimeArchive, LoadsWhatWasStored)
{
    COleDateTime nullDate(45292.0);
    nullDate.SetStatus(COleDateTime::null);
    const Bytes bytes = StoreDate([&](CArchive& ar) {
        ar << COleDateTime(2024, 3, 5, 14, 7, 9) << nullDate << COleDateTimeSpan(-2, 3, 4, 5);
        ar << CTime(-5) << CTimeSpan(7, 0, 0, 1);
    });
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    COleDateTime dt, dtNull;
    COleDateTimeSpan span;
    CTime t;
    CTimeSpan ts;
    // The bytes carry no type marks, so values must be read in the same order and with the same
    // types as they were stored.
    ar >> dt >> dtNull >> span >> t >> ts;
    EXPECT_EQ(dt, COleDateTime(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(dtNull.GetStatus(), COleDateTime::null);
    // The value under a null status survives the round trip, although the getters do not show it.
    EXPECT_EQ(dtNull.m_dt, 45292.0);
    EXPECT_EQ(span, COleDateTimeSpan(-2, 3, 4, 5));
    EXPECT_EQ(t.GetTime(), -5);
    EXPECT_EQ(ts, CTimeSpan(7, 0, 0, 1));
}

TEST(DateTimeArchive, BadValuesLoadAsInvalid)
{
    // Each record claims something its data cannot back: a valid status over NaN or infinity, or a
    // status outside 0 to 2. Loading has to check both fields and turn the object invalid instead
    // of taking the stored status as it is.
    const Bytes bytes = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F,  // valid NaN
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x7F,  // valid +infinity
        0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // status 7, 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x7F,  // span valid +infinity
    };
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    COleDateTime a, b, c;
    COleDateTimeSpan s;
    ar >> a >> b >> c >> s;
    EXPECT_EQ(a.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(a.GetYear(), -1);
    EXPECT_EQ(b.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(c.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(s.GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ(s.GetDays(), 0);
}

TEST(DateTimeArchive, TruncatedInputThrows)
{
    const Bytes full = StoreDate([](CArchive& ar) { ar << COleDateTime(2024, 1, 1, 0, 0, 0); });
    // Tries every length from 0 to 11 of the 12-byte record. At 4 bytes the status is complete but
    // the double is missing, and that must throw just as an empty input does.
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        CMemFile file(full.data(), static_cast<UINT>(n));
        CArchive ar(&file, CArchive::load);
        COleDateTime dt;
        EXPECT_THROW(ar >> dt, CArchiveException);
    }
    // Three bytes cannot fill the 8-byte integer of a CTime, so this type must throw too rather
    // than build a value from part of it.
    const Bytes shortTime = {0x01, 0x02, 0x03};
    CMemFile file(shortTime.data(), static_cast<UINT>(shortTime.size()));
    CArchive ar(&file, CArchive::load);
    CTime t;
    EXPECT_THROW(ar >> t, CArchiveException);
}

}  // namespace
