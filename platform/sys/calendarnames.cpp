/*
 * Fills a caller's SysCalendarNames from QLocale, copying each QString into a UTF-16 standard
 * string on the way.
 */
#include "calendarnames.h"

#include <QLocale>
#include <QString>

namespace {

std::u16string U16(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())); }

}  // namespace

bool SysCalendarNamesOf(const char* pszLocale, SysCalendarNames& names)
{
    const QLocale locale(QString::fromLatin1(pszLocale ? pszLocale : ""));
    // Qt answers a locale name it does not recognise with the C locale, so that language counts as
    // no data; names is left untouched then.
    if (!pszLocale || !*pszLocale || locale.language() == QLocale::C)
        return false;
    for (int m = 1; m <= 12; ++m) {
        names.months[m - 1] = U16(locale.monthName(m, QLocale::LongFormat));
        names.standaloneMonths[m - 1] = U16(locale.standaloneMonthName(m, QLocale::LongFormat));
        names.monthsShort[m - 1] = U16(locale.standaloneMonthName(m, QLocale::ShortFormat));
    }
    for (int d = 0; d < 7; ++d) {
        // Index 0 is Sunday, which Qt numbers 7; Monday to Saturday are 1 to 6 in both.
        const int nQtDay = d == 0 ? 7 : d;  // Qt counts Monday as 1
        names.days[d] = U16(locale.dayName(nQtDay, QLocale::LongFormat));
        names.daysShort[d] = U16(locale.dayName(nQtDay, QLocale::ShortFormat));
    }
    names.am = U16(locale.amText());
    names.pm = U16(locale.pmText());
    return true;
}
