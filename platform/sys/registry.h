#pragma once
// The current user's registry, kept as files: the key "Software" is the settings root folder
// ($XDG_CONFIG_HOME, else ~/.config), its sub-keys (the maker's key, then the profile) are
// folders, and a section key is the INI file "<section>.ini" in the profile folder holding the
// section's typed values. Only this layout is served; other roots open nothing.
#include "cstring.h"

#include <vector>

struct HKEY__;
using HKEY = HKEY__*;

extern HKEY const HKEY_CURRENT_USER;
extern HKEY const HKEY_LOCAL_MACHINE;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

// The folder that stands for the current user's "Software" key. Empty (the default) means
// $XDG_CONFIG_HOME, or ~/.config when that is not set.
void SetSettingsRoot(const CString& strFolder);
CString GetSettingsRoot();

// The names the application object gives its settings: the registry key name (set by
// SetRegistryKey, "Corvane Software"; empty until then) and the profile name (the application
// name). The settings store reads both at each call.
void SetProfileRegistryKey(const CString& strKey);
CString GetProfileRegistryKey();
void SetProfileAppName(const CString& strName);
CString GetProfileAppName();

// Opens (bCreate FALSE) or creates and opens the sub-key of one level below hParent; null when
// the name is not a plain name, the level does not exist, or it cannot be created. Values live
// only in section keys (the fourth level below HKEY_CURRENT_USER).
HKEY RegistryOpenKey(HKEY hParent, const CString& strName, BOOL bCreate);
LONG RegCloseKey(HKEY hKey);
// Deletes a section key with all its values.
LONG RegistryDeleteKey(HKEY hParent, const CString& strName);

LONG RegistryQueryValue(HKEY hKey, const CString& strName, DWORD& dwType, std::vector<BYTE>& data);
LONG RegistrySetValue(HKEY hKey, const CString& strName, DWORD dwType, const void* pData, DWORD cbData);
LONG RegistryDeleteValue(HKEY hKey, const CString& strName);
