// Every date rule of the value formats over one table of calendar days, against Qt's calendar:
// month ends, 29 February of leap and common years, the turn of the year and century years.
#include "format/formatsupport.h"
#include "format/pxvalueformat.h"
#include "../support/scoped_restore.h"
#include "../support/u8text.h"

#include "datetime.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <cmath>
#include <string>
#include <vector>

namespace {

const QDate kDays[] = {
    {1899, 12, 30}, {1899, 12, 31}, {1900, 1, 1},  {1900, 2, 28}, {1900, 3, 1},   {1999, 12, 31},
    {2000, 1, 1},   {2000, 2, 29},  {2000, 3, 1},  {2000, 12, 31}, {2023, 2, 28}, {2023, 3, 1},
    {2024, 1, 31},  {2024, 2, 29},  {2024, 3, 1},  {2024, 12, 31}, {2025, 1, 1},  {2026, 4, 30},
    {2026, 6, 30},  {2026, 9, 30},  {2026, 11, 30}, {2026, 12, 31}, {2027, 1, 1}, {2100, 2, 28},
    {2100, 3, 1},   {2100, 12, 31}, {2400, 2, 29}, {1600, 2, 29},  {1700, 3, 1},  {2009, 1, 4},
    {2010, 1, 3},   {2021, 1, 3},   {9999, 12, 31}, {100, 1, 1},
};

// Texts of a day that no calendar has.
const char* const kNoDays[] = {"1900-02-29", "2100-02-29", "2023-02-29", "1700-02-29", "2026-04-31",
                               "2026-06-31", "2026-09-31", "2026-11-31", "2026-13-01", "2026-00-10",
                               "2026-01-32", "2026-01-00", "2/29/1900", "2/29/2100", "4/31/2026"};

std::string Iso(const QDate& d) { return d.toString("yyyy-MM-dd").toStdString(); }

QString Two(int n) { return QString("%1").arg(n, 2, 10, QChar('0')); }

// The strftime week numbers, from Qt's day of the year and day of the week.
int SundayWeek(const QDate& d) { return (d.dayOfYear() - 1 + 7 - d.dayOfWeek() % 7) / 7; }
int MondayWeek(const QDate& d) { return (d.dayOfYear() - 1 + 7 - (d.dayOfWeek() - 1)) / 7; }

COleDateTime Ole(const QDate& d, int h = 0, int mi = 0, int s = 0)
{
    return COleDateTime(d.year(), d.month(), d.day(), h, mi, s);
}

TEST(CalendarFormats, DayPartsAndSpecifiersFollowTheCalendar)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    for (const QDate& d : kDays) {
        SCOPED_TRACE(Iso(d));
        const COleDateTime date = Ole(d, 13, 4, 5);
        ASSERT_EQ(date.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(date.GetYear(), d.year());
        EXPECT_EQ(date.GetMonth(), d.month());
        EXPECT_EQ(date.GetDay(), d.day());
        EXPECT_EQ(date.GetDayOfWeek(), d.dayOfWeek() % 7 + 1);
        EXPECT_EQ(date.GetDayOfYear(), d.dayOfYear());
        // Days counted from 30 December 1899 (before it, the time of day still counts forward).
        EXPECT_EQ(static_cast<long long>(std::trunc(static_cast<double>(date))), QDate(1899, 12, 30).daysTo(d));
        // The day after is the calendar's next day, whatever the month's length.
        const COleDateTime next = date + COleDateTimeSpan(1, 0, 0, 0);
        const QDate q = d.addDays(1);
        if (q.year() <= 9999) {
            EXPECT_EQ(next.GetYear(), q.year());
            EXPECT_EQ(next.GetMonth(), q.month());
            EXPECT_EQ(next.GetDay(), q.day());
        }

        const QString want = QString("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                                 .arg(us.dayName(d.dayOfWeek(), QLocale::ShortFormat),
                                      us.dayName(d.dayOfWeek(), QLocale::LongFormat),
                                      us.monthName(d.month(), QLocale::ShortFormat),
                                      us.monthName(d.month(), QLocale::LongFormat), Two(d.day()),
                                      QString("%1").arg(d.dayOfYear(), 3, 10, QChar('0')), Two(d.month()),
                                      Two(SundayWeek(d)), Two(MondayWeek(d)))
                         + QString(" %1 %2 %3 %4").arg(d.dayOfWeek() % 7).arg(Two(d.year() % 100))
                               .arg(d.year()).arg(QString::number(d.day()));
        EXPECT_EQ(U8(date.Format(u"%a %A %b %B %d %j %m %U %W %w %y %Y %#d")), want.toStdString());
    }
}

TEST(CalendarFormats, DaysNoCalendarHasAreRefused)
{
    for (const char* text : kNoDays) {
        SCOPED_TRACE(text);
        COleDateTime date;
        EXPECT_FALSE(date.ParseDateTime(CString::FromUtf8(text)));
        CPXValueFormat format;
        format.m_nKind = CPXValueFormat::kindDate;
        format.m_date.m_nLocale = 1033;
        format.m_date.m_strPicture = u"dddd d MMMM yyyy";
        // A value that is no day is shown as it came.
        EXPECT_EQ(U8(format.FormatValue(CString::FromUtf8(text))), text);
    }
    COleDateTime date;
    for (int y : {1900, 2100, 2023, 1700}) {
        EXPECT_NE(date.SetDate(y, 2, 29), 0) << y;
        EXPECT_EQ(date.SetDate(y, 2, 28), 0) << y;
    }
    for (int y : {2000, 2024, 2400, 1600})
        EXPECT_EQ(date.SetDate(y, 2, 29), 0) << y;
}

TEST(CalendarFormats, DateValueFormatsWriteEveryDayAsTheCalendarNamesIt)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The forms a date comes in from the data or is typed in.
    auto forms = [&](const QDate& d) {
        std::vector<QString> v{d.toString("yyyy-MM-dd"), d.toString("yyyy/MM/dd"), d.toString("M/d/yyyy"),
                               d.toString("M-d-yyyy"), us.toString(d, "MMMM d, yyyy"), us.toString(d, "d MMM yyyy"),
                               us.toString(d, "d-MMM-yyyy"), us.toString(d, "dddd, MMMM d, yyyy")};
        if (d.year() >= 1000)
            v.push_back(d.toString("yyyyMMdd"));
        // Two-digit years: 00 to 29 are 20xx, 30 to 99 are 19xx.
        if (d.year() >= 1930 && d.year() <= 2029)
            v.push_back(d.toString("M/d/yy"));
        return v;
    };
    // Each picture with the Qt form of it; "#" stands for the picture's "y", the last two digits
    // of the year without a leading zero, which Qt has not.
    const struct {
        const char16_t* picture;
        const char* qt;
    } pictures[] = {{u"dddd ddd dd d", "dddd ddd dd d"},
                    {u"MMMM MMM MM M", "MMMM MMM MM M"},
                    {u"yyyy yy y", "yyyy yy #"},
                    {u"d/M/yy", "d/M/yy"},
                    {u"'Day' d 'of' MMMM, yyyy", "'Day' d 'of' MMMM, yyyy"}};
    for (const QDate& d : kDays) {
        if (d.year() < 1000)
            continue;
        for (const auto& [picture, qt] : pictures) {
            const QString qPicture = QString::fromUtf16(picture);
            const QString want = us.toString(d, QString(qt)).replace("#", QString::number(d.year() % 100));
            for (const QString& form : forms(d)) {
                SCOPED_TRACE(form.toStdString() + " as " + qPicture.toStdString());
                CPXValueFormat format;
                format.m_nKind = CPXValueFormat::kindDate;
                format.m_date.m_nLocale = 1033;
                format.m_date.m_strPicture = picture;
                EXPECT_EQ(U8(format.FormatValue(CString::FromUtf8(form.toStdString()))), want.toStdString());
            }
        }
        // Date and time together; the time of day leaves the day as it is.
        CPXValueFormat both;
        both.m_nKind = CPXValueFormat::kindDateTime;
        both.m_dateTime.m_nLocale = 1033;
        both.m_dateTime.m_strDatePicture = u"yyyy-MM-dd ddd ";
        both.m_dateTime.m_strTimePicture = u"HH:mm:ss";
        const char* const times[][2] = {{"00:00:00", "00:00:00"}, {"23:59:59", "23:59:59"},
                                        {"11:30 PM", "23:30:00"}, {"12:00 AM", "00:00:00"}};
        for (const auto& time : times) {
            const std::string in = Iso(d) + " " + time[0];
            EXPECT_EQ(U8(both.FormatValue(CString::FromUtf8(in))),
                      (d.toString("yyyy-MM-dd ") + us.dayName(d.dayOfWeek(), QLocale::ShortFormat)).toStdString() +
                          " " + time[1])
                << in;
        }
    }
}

// A date of the data is read in the order of the format's locale: 3/4/2025 is 3 April for a
// format of a day-first locale and 4 March for one of the United States; the date-time format
// reads in the user's locale.
TEST(CalendarFormats, DatesAreReadInTheOrderOfTheFormatsLocale)
{
    const struct {
        DWORD lcid;
        const char* form;
    } orders[] = {{2057, "d/M/yyyy"}, {2057, "dd/MM/yyyy"}, {1031, "d.M.yyyy"}, {1031, "dd.MM.yy"},
                  {1036, "dd/MM/yyyy"}, {1036, "d-M-yyyy"}, {1033, "M/d/yyyy"}, {1033, "MM-dd-yy"},
                  {2057, "yyyy-MM-dd"}, {1031, "yyyy-MM-dd"}};
    ScopedRestore<DWORD> locale(&GetDefaultLocale, &SetDefaultLocale, 1033);
    for (const QDate& d : kDays) {
        if (d.year() < 1000)
            continue;
        for (const auto& o : orders) {
            if (QString(o.form).count('y') == 2 && (d.year() < 1930 || d.year() > 2029))
                continue;
            const QString text = d.toString(o.form);
            SCOPED_TRACE(text.toStdString() + " in " + std::to_string(o.lcid));
            CPXValueFormat format;
            format.m_nKind = CPXValueFormat::kindDate;
            format.m_date.m_nLocale = static_cast<int>(o.lcid);
            format.m_date.m_strPicture = u"yyyy-MM-dd";
            EXPECT_EQ(U8(format.FormatValue(CString::FromUtf8(text.toStdString()))), Iso(d));
            // The system default stands for the user's locale.
            SetDefaultLocale(o.lcid);
            format.m_date.m_nLocale = 2048;
            EXPECT_EQ(U8(format.FormatValue(CString::FromUtf8(text.toStdString()))), Iso(d));
            CPXValueFormat both;
            both.m_nKind = CPXValueFormat::kindDateTime;
            both.m_dateTime.m_strDatePicture = u"yyyy-MM-dd ";
            EXPECT_EQ(U8(both.FormatValue(CString::FromUtf8(text.toStdString() + " 23:59:59"))), Iso(d) + " 23:59:59");
            SetDefaultLocale(1033);
        }
    }
    // Days a day-first locale has not.
    for (const char* text : {"29/2/1900", "29/2/2100", "31/4/2026", "31.6.2026", "30.2.2024", "13/13/2026"}) {
        CPXValueFormat format;
        format.m_nKind = CPXValueFormat::kindDate;
        format.m_date.m_nLocale = 2057;
        EXPECT_EQ(U8(format.FormatValue(CString::FromUtf8(text))), text);
    }
}

}  // namespace
