#pragma once
// The names of months, weekdays and the day halves in a locale's language, from Qt's locale data.
#include <string>

struct SysCalendarNames {
    std::u16string months[12];           // as a date writes them ("1 января")
    std::u16string standaloneMonths[12];  // alone ("январь")
    std::u16string monthsShort[12];
    std::u16string days[7];  // Sunday first
    std::u16string daysShort[7];
    std::u16string am, pm;
};

// The names of the locale ("de_AT", "zh_CN"); false when there is no data for its language.
bool SysCalendarNamesOf(const char* pszLocale, SysCalendarNames& names);
