#pragma once
// Dates and times: COleDateTime / COleDateTimeSpan (OLE automation dates: days since
// 30 December 1899 as a double) and CTime / CTimeSpan (seconds since 1970, UTC).
//
// OLE dates: the integer part counts days from 1899-12-30, the fraction is the time of day.
// Before 1899-12-30 the fraction still counts forward from midnight as an absolute value,
// so -1.25 is 1899-12-29 06:00. Valid dates lie in the years 100 to 9999. Components are
// split rounded to the nearest second. The getters of a date that is not valid answer -1.
//
// Format(LPCTSTR) takes strftime specifiers with English ("C" locale) names:
//   %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %z %Z %%
//   %c is "%m/%d/%y %H:%M:%S", %x "%m/%d/%y", %X "%H:%M:%S", %z and %Z the local time
//   zone's name. The '#' flag removes leading zeros of numbers (%#d) and selects the long
//   forms %#c "%A, %B %d, %Y, %H:%M:%S" and %#x "%A, %B %d, %Y". An unknown specifier is
//   copied as it stands.
// Format(dwFlags, lcid) writes one fixed form whatever the locale: "M/D/YYYY h:mm:ss AM"
// (for example "1/2/2024 3:04:05 PM"); the time is left out when it is midnight and the
// date when it is 1899-12-30; VAR_DATEVALUEONLY / VAR_TIMEVALUEONLY keep one part only.
// A date that is not valid formats as "Invalid DateTime", a null one as an empty text.
//
// ParseDateTime reads, with leading and trailing blanks:
//   dates  "YYYY-MM-DD", "YYYY/MM/DD", "M/D/YYYY", "M-D-YYYY", "M/D/YY" (00-29 -> 20xx,
//          30-99 -> 19xx), "YYYYMMDD", "January 2, 2024", "Jan 2 2024", "2 Jan 2024",
//          "2-Jan-2024", each optionally after a weekday name ("Tuesday, January 2, 2024");
//   times  "H:MM" or "H:MM:SS", optionally followed by AM or PM (then H is 1 to 12);
//   a date followed by a time, or a time alone (its date is 1899-12-30).
// Anything else makes the date invalid and answers false.
//
// Archive forms: COleDateTime and COleDateTimeSpan as the status (LONG) then the value
// (double); CTime as 64-bit seconds since 1970; CTimeSpan as 64-bit seconds.
#include "afxtypes.h"
#include "cstring.h"

#include <ctime>

class CArchive;

using DATE = double;
using LCID = DWORD;

constexpr LCID LANG_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LANG_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

// Flags of COleDateTime::Format and ParseDateTime.
constexpr DWORD VAR_TIMEVALUEONLY = 0x00000001;
constexpr DWORD VAR_DATEVALUEONLY = 0x00000002;

constexpr int AFX_OLE_DATETIME_ERROR = -1;

class COleDateTimeSpan;

class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    static COleDateTime GetCurrentTime();

    COleDateTime() = default;
    COleDateTime(DATE dtSrc);
    COleDateTime(std::time_t timeSrc);  // the local date and time of the moment
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

    COleDateTime& operator=(DATE dtSrc);
    COleDateTime& operator=(std::time_t timeSrc);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    // The local date and time as a struct tm (tm_isdst 0); false when not valid.
    bool GetAsTm(struct tm& tmDest) const;

    int GetYear() const;
    int GetMonth() const;       // 1..12
    int GetDay() const;         // 1..31
    int GetHour() const;        // 0..23
    int GetMinute() const;      // 0..59
    int GetSecond() const;      // 0..59
    int GetDayOfWeek() const;   // 1 = Sunday .. 7 = Saturday
    int GetDayOfYear() const;   // 1..366

    // 0 when the components make a valid date, else 1 (the date becomes invalid and 0).
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay);
    int SetTime(int nHour, int nMin, int nSec);  // on 1899-12-30

    bool ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

    CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;
    CString Format(LPCTSTR lpszFormat) const;

    bool operator==(const COleDateTime& date) const;
    bool operator!=(const COleDateTime& date) const { return !(*this == date); }
    bool operator<(const COleDateTime& date) const;
    bool operator>(const COleDateTime& date) const { return date < *this; }
    bool operator<=(const COleDateTime& date) const { return !(date < *this); }
    bool operator>=(const COleDateTime& date) const { return !(*this < date); }

    COleDateTime operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTime operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTime& operator+=(const COleDateTimeSpan& dateSpan);
    COleDateTime& operator-=(const COleDateTimeSpan& dateSpan);
    COleDateTimeSpan operator-(const COleDateTime& date) const;

    DATE m_dt = 0;
    DateTimeStatus m_status = valid;
};

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double dblSpanSrc);
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    COleDateTimeSpan& operator=(double dblSpanSrc);

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    operator double() const { return m_span; }

    // Whole units of the span rounded to the nearest second (truncated toward zero), as MFC.
    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;
    // The parts: days, then hours 0..23, minutes and seconds 0..59 (negative for a negative span).
    LONG GetDays() const;
    LONG GetHours() const;
    LONG GetMinutes() const;
    LONG GetSeconds() const;

    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    bool operator==(const COleDateTimeSpan& dateSpan) const;
    bool operator!=(const COleDateTimeSpan& dateSpan) const { return !(*this == dateSpan); }
    bool operator<(const COleDateTimeSpan& dateSpan) const { return m_span < dateSpan.m_span; }
    bool operator>(const COleDateTimeSpan& dateSpan) const { return m_span > dateSpan.m_span; }
    bool operator<=(const COleDateTimeSpan& dateSpan) const { return m_span <= dateSpan.m_span; }
    bool operator>=(const COleDateTimeSpan& dateSpan) const { return m_span >= dateSpan.m_span; }

    COleDateTimeSpan operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& dateSpan) { return *this = *this + dateSpan; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& dateSpan) { return *this = *this - dateSpan; }
    COleDateTimeSpan operator-() const;

    double m_span = 0;
    DateTimeSpanStatus m_status = valid;
};

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(std::time_t time) : m_timeSpan(time) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    LONGLONG GetDays() const { return m_timeSpan / 86400; }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    std::time_t GetTimeSpan() const { return m_timeSpan; }

    CTimeSpan operator+(CTimeSpan span) const { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan span) const { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan span) { m_timeSpan += span.m_timeSpan; return *this; }
    CTimeSpan& operator-=(CTimeSpan span) { m_timeSpan -= span.m_timeSpan; return *this; }
    CTimeSpan operator-() const { return CTimeSpan(-m_timeSpan); }
    bool operator==(CTimeSpan span) const { return m_timeSpan == span.m_timeSpan; }
    bool operator!=(CTimeSpan span) const { return m_timeSpan != span.m_timeSpan; }
    bool operator<(CTimeSpan span) const { return m_timeSpan < span.m_timeSpan; }
    bool operator>(CTimeSpan span) const { return m_timeSpan > span.m_timeSpan; }
    bool operator<=(CTimeSpan span) const { return m_timeSpan <= span.m_timeSpan; }
    bool operator>=(CTimeSpan span) const { return m_timeSpan >= span.m_timeSpan; }

private:
    std::time_t m_timeSpan = 0;
};

// A moment as seconds since 1970-01-01 00:00 UTC; its components are local time.
class CTime {
public:
    static CTime GetCurrentTime();

    CTime() = default;
    CTime(std::time_t time) : m_time(time) {}
    // Local time; nDST < 0 lets the C library decide. Components outside their ranges
    // (year before 1900, month 1..12, day 1..31, hour 0..23, minute and second 0..59) or a
    // moment the C library cannot represent throw CInvalidArgException. A day past the end
    // of its month rolls into the next month, as mktime does.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

    CTime& operator=(std::time_t time) { m_time = time; return *this; }

    std::time_t GetTime() const { return m_time; }
    // Fill *ptm and answer it, or nullptr when the moment cannot be converted.
    struct tm* GetLocalTm(struct tm* ptm) const;
    struct tm* GetGmtTm(struct tm* ptm) const;

    // Local components; -1 when the moment cannot be converted.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday .. 7 = Saturday

    // The specifiers of COleDateTime::Format, on local time or UTC; empty when the moment
    // cannot be converted.
    CString Format(LPCTSTR lpszFormat) const;
    CString FormatGmt(LPCTSTR lpszFormat) const;

    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan span) { m_time += span.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan span) { m_time -= span.GetTimeSpan(); return *this; }
    CTimeSpan operator-(CTime time) const { return CTimeSpan(m_time - time.m_time); }
    bool operator==(CTime time) const { return m_time == time.m_time; }
    bool operator!=(CTime time) const { return m_time != time.m_time; }
    bool operator<(CTime time) const { return m_time < time.m_time; }
    bool operator>(CTime time) const { return m_time > time.m_time; }
    bool operator<=(CTime time) const { return m_time <= time.m_time; }
    bool operator>=(CTime time) const { return m_time >= time.m_time; }

private:
    std::time_t m_time = 0;
};

CArchive& operator<<(CArchive& ar, const COleDateTime& dt);
CArchive& operator>>(CArchive& ar, COleDateTime& dt);
CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& span);
CArchive& operator>>(CArchive& ar, COleDateTimeSpan& span);
CArchive& operator<<(CArchive& ar, CTime time);
CArchive& operator>>(CArchive& ar, CTime& time);
CArchive& operator<<(CArchive& ar, CTimeSpan span);
CArchive& operator>>(CArchive& ar, CTimeSpan& span);
