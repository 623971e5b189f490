#include "profilestore.h"

#include "inifile.h"

#include <cstring>

namespace {

HKEY OpenProfileKey(HKEY hRoot, BOOL bCreate)
{
    const CString strKey = GetProfileRegistryKey();
    const CString strProfile = GetProfileAppName();
    if (strKey.IsEmpty() || strProfile.IsEmpty())
        return nullptr;
    HKEY hSoftware = RegistryOpenKey(hRoot, u"Software", bCreate);
    if (!hSoftware)
        return nullptr;
    HKEY hCompany = RegistryOpenKey(hSoftware, strKey, bCreate);
    RegCloseKey(hSoftware);
    if (!hCompany)
        return nullptr;
    HKEY hApp = RegistryOpenKey(hCompany, strProfile, bCreate);
    RegCloseKey(hCompany);
    return hApp;
}

}  // namespace

CProfileStore::CProfileStore(HKEY hRootKey) : m_hRootKey(hRootKey) {}

CProfileStore::~CProfileStore() = default;

HKEY CProfileStore::GetAppRegistryKey()
{
    return OpenProfileKey(m_hRootKey, TRUE);
}

HKEY CProfileStore::GetSectionKey(LPCTSTR lpszSection)
{
    if (!lpszSection)
        return nullptr;
    HKEY hApp = GetAppRegistryKey();
    if (!hApp)
        return nullptr;
    HKEY hSection = RegistryOpenKey(hApp, lpszSection, TRUE);
    RegCloseKey(hApp);
    return hSection;
}

HKEY CProfileStore::OpenSectionForRead(LPCTSTR lpszSection)
{
    if (!lpszSection)
        return nullptr;
    HKEY hApp = OpenProfileKey(m_hRootKey, FALSE);
    if (!hApp)
        return nullptr;
    HKEY hSection = RegistryOpenKey(hApp, lpszSection, FALSE);
    RegCloseKey(hApp);
    return hSection;
}

BOOL CProfileStore::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    if (!m_strIniFile.IsEmpty()) {
        if (!lpszEntry)
            return FALSE;
        CString text;
        text.Format(u"%d", nValue);
        return IniWriteString(m_strIniFile, lpszSection, lpszEntry, text);
    }
    if (!lpszEntry || GetProfileRegistryKey().IsEmpty())
        return FALSE;
    HKEY hSection = GetSectionKey(lpszSection);
    if (!hSection)
        return FALSE;
    const DWORD dw = static_cast<DWORD>(nValue);
    const BYTE bytes[4] = {static_cast<BYTE>(dw), static_cast<BYTE>(dw >> 8), static_cast<BYTE>(dw >> 16),
                           static_cast<BYTE>(dw >> 24)};
    const LONG result = RegistrySetValue(hSection, lpszEntry, REG_DWORD, bytes, 4);
    RegCloseKey(hSection);
    return result == ERROR_SUCCESS;
}

int CProfileStore::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    if (!m_strIniFile.IsEmpty())
        return IniGetInt(m_strIniFile, lpszSection, lpszEntry, nDefault);
    if (!lpszEntry || GetProfileRegistryKey().IsEmpty())
        return nDefault;
    HKEY hSection = OpenSectionForRead(lpszSection);
    if (!hSection)
        return nDefault;
    DWORD dwType = REG_NONE;
    std::vector<BYTE> data;
    const LONG result = RegistryQueryValue(hSection, lpszEntry, dwType, data);
    RegCloseKey(hSection);
    // whatever its type, a value of at most 4 bytes reads as the integer
    if (result != ERROR_SUCCESS || data.size() > 4)
        return nDefault;
    DWORD dw = 0;
    for (std::size_t i = 0; i < data.size(); ++i)
        dw |= static_cast<DWORD>(data[i]) << (8 * i);
    return static_cast<int>(dw);
}

BOOL CProfileStore::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (!m_strIniFile.IsEmpty())
        return IniWriteString(m_strIniFile, lpszSection, lpszEntry, lpszValue);
    if (!lpszSection || GetProfileRegistryKey().IsEmpty())
        return FALSE;
    if (!lpszEntry) {
        HKEY hApp = GetAppRegistryKey();
        if (!hApp)
            return FALSE;
        const LONG result = RegistryDeleteKey(hApp, lpszSection);
        RegCloseKey(hApp);
        return result == ERROR_SUCCESS;
    }
    HKEY hSection = GetSectionKey(lpszSection);
    if (!hSection)
        return FALSE;
    LONG result;
    if (!lpszValue) {
        result = RegistryDeleteValue(hSection, lpszEntry);
    } else {
        std::vector<BYTE> bytes;
        for (LPCTSTR p = lpszValue; *p; ++p) {
            bytes.push_back(static_cast<BYTE>(*p & 0xFF));
            bytes.push_back(static_cast<BYTE>(*p >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
        result = RegistrySetValue(hSection, lpszEntry, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    RegCloseKey(hSection);
    return result == ERROR_SUCCESS;
}

CString CProfileStore::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    if (!m_strIniFile.IsEmpty())
        return IniGetString(m_strIniFile, lpszSection, lpszEntry, lpszDefault ? lpszDefault : u"", 4096);
    const CString strDefault(lpszDefault);
    if (!lpszEntry || GetProfileRegistryKey().IsEmpty())
        return strDefault;
    HKEY hSection = OpenSectionForRead(lpszSection);
    if (!hSection)
        return strDefault;
    DWORD dwType = REG_NONE;
    std::vector<BYTE> data;
    const LONG result = RegistryQueryValue(hSection, lpszEntry, dwType, data);
    RegCloseKey(hSection);
    if (result != ERROR_SUCCESS)
        return strDefault;
    // the stored bytes as UTF-16 text up to the first NUL, whatever the value's type
    std::u16string text;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0)
            break;
        text += c;
    }
    return CString(text);
}

BOOL CProfileStore::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const void* pData)
{
    if (!pData || !lpszEntry)
        return FALSE;
    const BYTE* p = static_cast<const BYTE*>(pData);
    if (!m_strIniFile.IsEmpty()) {
        char16_t letters[9] = {};
        for (int i = 0; i < 4; ++i) {
            letters[2 * i] = static_cast<char16_t>(u'A' + (p[i] & 0x0F));
            letters[2 * i + 1] = static_cast<char16_t>(u'A' + ((p[i] >> 4) & 0x0F));
        }
        return IniWriteString(m_strIniFile, lpszSection, lpszEntry, letters);
    }
    if (GetProfileRegistryKey().IsEmpty())
        return FALSE;
    HKEY hSection = GetSectionKey(lpszSection);
    if (!hSection)
        return FALSE;
    const LONG result = RegistrySetValue(hSection, lpszEntry, REG_DWORD, p, 4);
    RegCloseKey(hSection);
    return result == ERROR_SUCCESS;
}

BOOL CProfileStore::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, void* pData)
{
    if (!pData || !lpszEntry)
        return FALSE;
    BYTE* dest = static_cast<BYTE*>(pData);
    if (!m_strIniFile.IsEmpty()) {
        const CString text = IniGetString(m_strIniFile, lpszSection, lpszEntry, nullptr, 4096);
        if (text.IsEmpty())
            return FALSE;
        // two letters per byte, low nibble first; anything else is no block
        if (text.GetLength() % 2 != 0)
            return FALSE;
        BYTE bytes[4] = {};
        const int n = text.GetLength() / 2 < 4 ? text.GetLength() / 2 : 4;
        for (int i = 0; i < text.GetLength(); ++i) {
            if (text[i] < u'A' || text[i] > u'P')
                return FALSE;
        }
        for (int i = 0; i < n; ++i)
            bytes[i] = static_cast<BYTE>((text[2 * i + 1] - u'A') * 16 + (text[2 * i] - u'A'));
        std::memcpy(dest, bytes, static_cast<std::size_t>(n));
        return TRUE;
    }
    if (GetProfileRegistryKey().IsEmpty())
        return FALSE;
    HKEY hSection = OpenSectionForRead(lpszSection);
    if (!hSection)
        return FALSE;
    DWORD dwType = REG_NONE;
    std::vector<BYTE> data;
    const LONG result = RegistryQueryValue(hSection, lpszEntry, dwType, data);
    RegCloseKey(hSection);
    if (result != ERROR_SUCCESS)
        return FALSE;
    std::memcpy(dest, data.data(), data.size() < 4 ? data.size() : 4);
    return TRUE;
}
