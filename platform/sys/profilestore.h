#pragma once
// Typed settings of the current user: integers, strings and 4-byte blocks under the profile of
// the running program (registry key name, profile name, section, value), or in an INI file
// when one is named. Nothing is cached: every call reads or writes its values itself.
#include "registry.h"

class CProfileStore {
public:
    explicit CProfileStore(HKEY hRootKey = HKEY_CURRENT_USER);
    virtual ~CProfileStore();
    CProfileStore(const CProfileStore&) = delete;
    CProfileStore& operator=(const CProfileStore&) = delete;

    // The profile key (created when missing), or null; the caller closes it.
    virtual HKEY GetAppRegistryKey();
    // The section key below the profile key (created when missing), or null; the caller closes it.
    virtual HKEY GetSectionKey(LPCTSTR lpszSection);

    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    int GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    // A null entry deletes the section with all its values; a null value deletes the value.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // Exactly 4 bytes.
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const void* pData);
    // Copies the stored value into the 4-byte destination; FALSE (the destination untouched)
    // when there is none.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, void* pData);

    // An INI file that takes the place of the registry; empty for the registry.
    void SetIniFilePath(const CString& strPath) { m_strIniFile = strPath; }
    const CString& GetIniFilePath() const { return m_strIniFile; }

protected:
    // The section key for reading: never created, null when missing.
    HKEY OpenSectionForRead(LPCTSTR lpszSection);

    HKEY m_hRootKey;
    CString m_strIniFile;
};
