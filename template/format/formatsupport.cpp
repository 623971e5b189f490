#include "formatsupport.h"
#include "afxjoints.h"

#include <atomic>
#include <charconv>
#include <cmath>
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
    return (lcid == 0 || lcid == 0x0400 || lcid == 0x0800) ? GetDefaultLocale() : lcid;
}
