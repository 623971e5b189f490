#include "formatsupport.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <string>

namespace {
std::atomic<int> g_nUiLanguage{1252};
std::atomic<DWORD> g_nDefaultLocale{1033};
}  // namespace

int GetUiLanguage()
{
    return g_nUiLanguage;
}

void SetUiLanguage(int nLanguage)
{
    g_nUiLanguage = nLanguage;
}

DWORD GetDefaultLocale()
{
    return g_nDefaultLocale;
}

void SetDefaultLocale(DWORD lcid)
{
    g_nDefaultLocale = lcid;
}

DWORD ResolveLocale(DWORD lcid)
{
    return (lcid == 0 || lcid == 0x0400 || lcid == 0x0800) ? GetDefaultLocale() : lcid;
}
