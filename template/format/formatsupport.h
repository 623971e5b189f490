#pragma once
// Number reading and writing used by the value formats, and the process-wide settings the
// formats read: the user-interface language and the locale that stands for the system and
// user defaults.
#include "cstring.h"
#include "numtext.h"

class COleDateTime;

// User-interface language id: 1252 unless set, 2052 for Chinese Simplified.
int GetUiLanguage();
void SetUiLanguage(int nLanguage);

// The locale id that the system default (2048), the user default (1024) and the neutral
// locale (0) stand for; 1033 (English, United States) unless set.
DWORD GetDefaultLocale();
void SetDefaultLocale(DWORD lcid);
// The locale id with the default ids replaced by GetDefaultLocale().
DWORD ResolveLocale(DWORD lcid);
// The locale id of a POSIX locale name ("de_AT.UTF-8", "zh_CN"); 1033 for "C", "POSIX", an
// empty name and a language this program has no id for.
DWORD LocaleIdFromName(const char* pszName);
// The POSIX name ("de_AT") of a locale id, the default ids resolved; null for an id this
// program has no name for.
const char* LocaleNameOfId(DWORD lcid);
// The locale id of the system: LC_ALL, else LC_MONETARY, else LANG.
DWORD SystemLocaleId();

// A date-time text read in the order of the locale (the defaults resolved): locales that write the
// day first take "D.M.YYYY", "D/M/YYYY" and "D-M-YYYY" (two-digit years 00-29 as 20xx, 30-99 as
// 19xx; a time may follow); the rest, and every other form, as COleDateTime::ParseDateTime reads
// them with dwFlags. FALSE, and the date not valid, when the text is no date.
BOOL ParseLocaleDateTime(const CString& strText, DWORD dwFlags, DWORD lcid, COleDateTime& date);
