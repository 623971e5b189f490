/*
 * Holds the process-wide language and locale settings, maps locale ids to POSIX names and back,
 * and reads dates in the order of a locale. ResolveLocale turns the default ids into a concrete
 * one, and the name lookup and the date reader go through it first. Both lookups share one table
 * whose order matters. The settings are atomics, so threads may read them while another sets them.
 */
#include "formatsupport.h"
#include "afxjoints.h"
#include "datetime.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::atomic<int> g_nUiLanguage{1252};
std::atomic<DWORD> g_nDefaultLocale{1033};
std::atomic<bool> g_bUiLanguageSet{false}, g_bDefaultLocaleSet{false};
AFX_JOINT("SetUiLanguage", !g_bUiLanguageSet); AFX_JOINT("SetDefaultLocale", !g_bDefaultLocaleSet);
}  // namespace

int GetUiLanguage()
{
    return g_nUiLanguage;
}

void SetUiLanguage(int nLanguage)
{
    // The value is stored before the flag, so a thread that sees the flag set also sees the value.
    g_nUiLanguage = nLanguage;
    g_bUiLanguageSet = true;
}

DWORD GetDefaultLocale()
{
    return g_nDefaultLocale;
}

void SetDefaultLocale(DWORD lcid)
{
    g_nDefaultLocale = lcid;
    g_bDefaultLocaleSet = true;
}

DWORD ResolveLocale(DWORD lcid)
{
    // The result is not resolved again, so SetDefaultLocale should be given a concrete id.
    return (lcid == 0 || lcid == 0x0400 || lcid == 0x0800) ? GetDefaultLocale() : lcid;
}

namespace {

// Lookups take the first match, so the entry meant to win must come first: 1033 gives "en_US"
// rather than "en", and "es_ES" gives 3082 rather than 1034.
struct LocaleEntry {
    const char* name;  // language_TERRITORY, or the language alone for its first territory
    DWORD lcid;
};
// An id that a name before it already gives (1034, the traditional Spanish sort) still has
// its name here.
constexpr LocaleEntry kLocaleIds[] = {
    {"en_US", 1033}, {"en_GB", 2057}, {"en_AU", 3081}, {"en_CA", 4105}, {"en_NZ", 5129}, {"en", 1033},
    {"zh_CN", 2052}, {"zh_TW", 1028}, {"zh_HK", 3076}, {"zh_SG", 4100}, {"zh_MO", 5124}, {"zh", 2052},
    {"ja_JP", 1041}, {"ja", 1041},   {"ko_KR", 1042}, {"ko", 1042},   {"ru_RU", 1049}, {"ru", 1049},
    {"de_DE", 1031}, {"de_AT", 3079}, {"de", 1031},   {"fr_FR", 1036}, {"fr_BE", 2060}, {"fr", 1036},
    {"it_IT", 1040}, {"it", 1040},   {"es_ES", 3082}, {"es_ES", 1034}, {"es", 3082},   {"nl_NL", 1043},
    {"nl_BE", 2067}, {"nl", 1043},   {"pt_PT", 2070}, {"pt_BR", 1046}, {"pt", 2070},   {"ar_SA", 1025},
    {"ar", 1025},
};

}  // namespace

const char* LocaleNameOfId(DWORD lcid)
{
    const DWORD resolved = ResolveLocale(lcid);
    for (const LocaleEntry& e : kLocaleIds)
        if (e.lcid == resolved)
            return e.name;
    return nullptr;
}

DWORD LocaleIdFromName(const char* pszName)
{
    const auto& kIds = kLocaleIds;
    const std::string name = pszName ? pszName : "";
    // "de_AT.UTF-8@euro": the language and territory only.
    const std::string base = name.substr(0, name.find_first_of(".@"));
    const std::string language = base.substr(0, base.find('_'));
    // The full name is tried before the language alone: "de_AT" gives 3079, while "de_CH", which
    // has no entry, falls back to "de" and 1031.
    for (const LocaleEntry& e : kIds)
        if (base == e.name)
            return e.lcid;
    for (const LocaleEntry& e : kIds)
        if (language == e.name)
            return e.lcid;
    return 1033;
}

DWORD SystemLocaleId()
{
    // An empty variable counts as unset. The first one with a value decides, even if its name is
    // unknown and gives 1033.
    for (const char* var : {"LC_ALL", "LC_MONETARY", "LANG"})
        if (const char* pszValue = std::getenv(var); pszValue && *pszValue)
            return LocaleIdFromName(pszValue);
    return LocaleIdFromName(nullptr);
}

namespace {

// Locales that write the day before the month.
bool DayFirst(DWORD lcid)
{
    switch (lcid) {
    case 2057: case 1031: case 1036: case 1040: case 3082: case 1043: case 2067: case 2060: case 3079:
    case 1049: case 3081: case 5129: return true;
    default: return false;
    }
}

}  // namespace

BOOL ParseLocaleDateTime(const CString& strText, DWORD dwFlags, DWORD lcid, COleDateTime& date)
{
    CString str = strText;
    str.Trim();
    if (DayFirst(ResolveLocale(lcid))) {
        int d = 0, m = 0, y = 0, n = 0;
        // sscanf reads bytes, and the offset n counts them, so the rest of the text must be cut
        // from this UTF-8 string.
        const std::string s = str.ToUtf8();
        char c1 = 0, c2 = 0;
        // %n does not add to the count, hence 5. A year-first text such as "2025-04-03" fails the
        // day range here and goes on unchanged.
        if (std::sscanf(s.c_str(), "%d%c%d%c%d%n", &d, &c1, &m, &c2, &y, &n) == 5 && c1 == c2 &&
            (c1 == '.' || c1 == '/' || c1 == '-') && d >= 1 && d <= 31 && m >= 1 && m <= 12 && y >= 0) {
            if (y < 100)
                y += y < 30 ? 2000 : 1900;
            CString strIso;
            // "3.4.25 10:30" becomes "2025-04-03 10:30". The day was checked against 31 and not
            // against the month, which is left to ParseDateTime.
            strIso.Format(u"%04d-%02d-%02d", y, m, d);
            str = strIso + CString::FromUtf8(s.substr(static_cast<std::size_t>(n)));
        }
    }
    if (!date.ParseDateTime(str, dwFlags, lcid)) {
        date.SetStatus(COleDateTime::invalid);
        return FALSE;
    }
    return date.GetStatus() == COleDateTime::valid;
}
