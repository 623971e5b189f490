/*
 * Serves registry-style keys and typed values from folders and text files. A handle is opened one
 * level at a time down to a section and holds just a path and a name, not an open file. Each value
 * call loads and parses the section's file anew, then looks in the resulting list; the calls that
 * change something write the whole list back. The parser and the formatter therefore have to agree
 * on every text form. One mutex covers the file work and another the configured root and names.
 */
#include "registry.h"

#include "hexdigit.h"
#include "sys_p.h"
#include "sysfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <unordered_set>

struct HKEY__ {
    int level = -1;         // 0 the user's root, 1 "Software", 2 maker, 3 profile, 4 section
    std::string path;       // folder, or the section's file
    CString name;           // the key's own name
    bool predefined = false;
};

namespace {

// The path stays empty here because the level below takes its folder from GetSettingsRoot. The
// level of -1 on the other root makes RegistryOpenKey refuse whatever is asked below it.
HKEY__ g_currentUser{0, std::string(), CString(u"HKEY_CURRENT_USER"), true};
HKEY__ g_localMachine{-1, std::string(), CString(u"HKEY_LOCAL_MACHINE"), true};

std::mutex g_namesMutex;
CString g_settingsRoot;
CString g_registryKey;
CString g_appName;

// The data is the raw bytes whatever the type: numbers low byte first, strings as UTF-16 with
// their terminating zero.
struct Value {
    CString name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

using sysdetail::IsDir;

// Creates the missing parents first by calling itself on the path before the last slash; for
// "/a/b/c" that is "/a/b", then "/a". A slash at position 0 ends the descent. EEXIST counts as
// success when the path is a folder, since another process may have created it after the check.
bool MakeKeyDirs(const std::string& path)
{
    if (path.empty())
        return false;
    if (IsDir(path))
        return true;
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeKeyDirs(path.substr(0, slash)))
        return false;
    return ::mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsDir(path));
}

// Text of a file: backslash escapes for what would break a line or a name.
std::string Escape(const CString& text, bool bName)
{
    std::string out;
    const std::string u8 = text.ToUtf8();
    for (std::size_t i = 0; i < u8.size(); ++i) {
        const char c = u8[i];
        // A name needs more escapes than a value: "a=b" is written "a\=b" so that FindSeparator
        // passes over the inner sign, and a leading '[' or ';' is escaped because ParseSection
        // would skip the line as a header or remark.
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        case '=':
            out += bName ? "\\=" : "=";
            break;
        case '[':
        case ';':
            if (bName && i == 0)
                out += '\\';
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end of the text has nothing to escape and is kept as it stands.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        switch (c) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        // Any other escaped character stands for itself, which undoes "\\", "\=", "\[" and "\;".
        default: out += c;
        }
    }
    return out;
}

// The position of the first '=' that is not escaped.
std::size_t FindSeparator(const std::string& line)
{
    // The character after a backslash is stepped over unseen, so for "a\=b=sz:x" the answer is 4,
    // not 2.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
            return i;
    }
    return std::string::npos;
}

// Reads pairs of hex digits: "01,ff" gives the bytes 1 and 255, and an empty text gives no bytes.
// A single leftover digit or a non-hex character fails, and out may then hold the pairs read
// before it.
bool ParseHexBytes(const std::string& text, std::vector<BYTE>& out)
{
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ',') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size())
            return false;
        const int hi = AfxHexDigit(text[i]);
        const int lo = AfxHexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<BYTE>(hi * 16 + lo));
        i += 2;
    }
    return true;
}

// Each UTF-16 unit goes in low byte first, followed by a two-byte terminator: "A" becomes 41 00 00
// 00. AsPlainString reverses this, so both must keep the same byte order.
std::vector<BYTE> StringBytes(const CString& s)
{
    std::vector<BYTE> bytes;
    bytes.reserve(static_cast<std::size_t>(s.GetLength()) * 2 + 2);
    for (char16_t c : s.str()) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// The text of a REG_SZ value when it is one the file can hold as text.
bool AsPlainString(const Value& v, CString& text)
{
    if (v.type != REG_SZ || v.data.size() < 2 || v.data.size() % 2 != 0)
        return false;
    std::u16string s;
    for (std::size_t i = 0; i + 1 < v.data.size(); i += 2)
        s += static_cast<char16_t>(v.data[i] | (v.data[i + 1] << 8));
    // The size test above guarantees at least one unit, so back() is valid. Data without a
    // terminator, or with a zero inside, is refused here and written as hex bytes, which keeps it
    // exact.
    if (s.back() != 0)
        return false;
    s.pop_back();
    if (s.find(u'\0') != std::u16string::npos)
        return false;
    text = CString(s);
    // text that does not survive UTF-8 (unpaired surrogates) is kept as bytes
    return CString::FromUtf8(text.ToUtf8()) == text;
}

// Headers, remarks, blank lines and lines that do not parse are skipped without an error. Since
// FormatSection writes out the parsed values alone, such lines are gone after the next change to
// the section.
void ParseSection(const std::string& content, std::vector<Value>& values)
{
    values.clear();
    std::unordered_set<std::u16string> seen;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(pos, end - pos);
        pos = end + 1;
        // Accepts files with CRLF line ends. A carriage return that belongs to a value is not
        // lost, because Escape writes it as a backslash and 'r'.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '[' || line[0] == ';')
            continue;
        const std::size_t sep = FindSeparator(line);
        if (sep == std::string::npos)
            continue;
        Value v;
        v.name = CString::FromUtf8(Unescape(line.substr(0, sep)));
        const std::string rest = line.substr(sep + 1);
        if (rest.rfind("dword:", 0) == 0) {
            const std::string hex = rest.substr(6);
            if (hex.size() != 8)
                continue;
            DWORD dw = 0;
            bool ok = true;
            for (char c : hex) {
                const int d = AfxHexDigit(c);
                if (d < 0)
                    ok = false;
                dw = dw * 16 + static_cast<DWORD>(d < 0 ? 0 : d);
            }
            if (!ok)
                continue;
            v.type = REG_DWORD;
            // Stored low byte first: "dword:00000102" becomes 02 01 00 00. FormatSection puts the
            // bytes together in the same order.
            v.data = {static_cast<BYTE>(dw), static_cast<BYTE>(dw >> 8), static_cast<BYTE>(dw >> 16),
                      static_cast<BYTE>(dw >> 24)};
        } else if (rest.rfind("sz:", 0) == 0) {
            v.type = REG_SZ;
            v.data = StringBytes(CString::FromUtf8(Unescape(rest.substr(3))));
        } else if (rest.rfind("hex(", 0) == 0) {
            // The type stands in hex between the brackets, so "hex(3):01,ff" is a REG_BINARY of
            // two bytes. An empty type or one with trailing characters drops the line.
            const std::size_t close = rest.find("):");
            if (close == std::string::npos)
                continue;
            char* endp = nullptr;
            const std::string typeText = rest.substr(4, close - 4);
            const unsigned long type = std::strtoul(typeText.c_str(), &endp, 16);
            if (typeText.empty() || *endp != 0 || !ParseHexBytes(rest.substr(close + 2), v.data))
                continue;
            v.type = static_cast<DWORD>(type);
        } else {
            continue;
        }
        // the first of names that differ only in case counts
        CString folded = v.name;
        folded.MakeLower();
        if (seen.insert(folded.str()).second)
            values.push_back(std::move(v));
    }
}

// Picks the most readable form that loses nothing. A REG_DWORD whose size is not 4 bytes, or a
// REG_SZ that is not plain text, falls through to the hex form, which keeps both its type and its
// exact bytes.
std::string FormatSection(const CString& section, const std::vector<Value>& values)
{
    std::string out = "[" + Escape(section, false) + "]\n";
    for (const Value& v : values) {
        out += Escape(v.name, true);
        out += '=';
        CString text;
        if (v.type == REG_DWORD && v.data.size() == 4) {
            char buf[16];
            const DWORD dw = static_cast<DWORD>(v.data[0]) | (static_cast<DWORD>(v.data[1]) << 8) |
                             (static_cast<DWORD>(v.data[2]) << 16) | (static_cast<DWORD>(v.data[3]) << 24);
            std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(dw));
            out += buf;
        } else if (AsPlainString(v, text)) {
            out += "sz:" + Escape(text, false);
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
            out += buf;
            for (std::size_t i = 0; i < v.data.size(); ++i) {
                std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", v.data[i]);
                out += buf;
            }
        }
        out += '\n';
    }
    return out;
}

bool LoadSection(const HKEY__* key, std::vector<Value>& values)
{
    values.clear();
    std::string content;
    // The limit is 64 MiB. The difference between missing and unreadable matters to the callers
    // that write: an unreadable file taken as empty would be replaced by one holding just the new
    // value.
    if (!ReadWholeFile(sysdetail::U16(key->path), content, std::size_t(64) << 20)) {
        struct stat st;
        // a missing file is an empty section; one that cannot be read is an error
        return ::stat(key->path.c_str(), &st) != 0 && errno == ENOENT;
    }
    ParseSection(content, values);
    return true;
}

bool IsSectionKey(HKEY hKey)
{
    return hKey && !hKey->predefined && hKey->level == 4;
}

// The iterator points into the caller's list and is invalid once that list grows or is erased
// from. end() means not found.
std::vector<Value>::iterator FindValue(std::vector<Value>& values, const CString& name)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->name.CompareNoCase(name) == 0)
            return it;
    }
    return values.end();
}

}  // namespace

HKEY const HKEY_CURRENT_USER = &g_currentUser;
HKEY const HKEY_LOCAL_MACHINE = &g_localMachine;

void SetSettingsRoot(const CString& strFolder)
{
    std::lock_guard<std::mutex> lock(g_namesMutex);
    g_settingsRoot = strFolder;
}

CString GetSettingsRoot()
{
    {
        // The lock is confined to this block, so the environment lookup below runs without it.
        std::lock_guard<std::mutex> lock(g_namesMutex);
        if (!g_settingsRoot.IsEmpty())
            return sysdetail::WithoutTrailingSeparator(g_settingsRoot);
    }
    return sysdetail::U16(sysdetail::XdgFolder("XDG_CONFIG_HOME", ".config"));
}

void SetProfileRegistryKey(const CString& strKey)
{
    std::lock_guard<std::mutex> lock(g_namesMutex);
    g_registryKey = strKey;
}

CString GetProfileRegistryKey()
{
    std::lock_guard<std::mutex> lock(g_namesMutex);
    return g_registryKey;
}

void SetProfileAppName(const CString& strName)
{
    std::lock_guard<std::mutex> lock(g_namesMutex);
    g_appName = strName;
}

CString GetProfileAppName()
{
    std::lock_guard<std::mutex> lock(g_namesMutex);
    return g_appName;
}

// Each step goes one level deeper, for example HKEY_CURRENT_USER, "Software", maker, profile,
// section; a section has nothing below it. The caller owns the returned handle and gives it back
// with RegCloseKey.
HKEY RegistryOpenKey(HKEY hParent, const CString& strName, BOOL bCreate)
{
    if (!hParent || hParent->level < 0 || hParent->level >= 4)
        return nullptr;
    auto key = new HKEY__;
    key->level = hParent->level + 1;
    key->name = strName;
    bool ok = false;
    if (hParent->level == 0) {
        if (strName.CompareNoCase(u"Software") == 0) {
            // The name "Software" does not appear in the path; the settings root itself stands for
            // that key.
            key->path = sysdetail::U8(GetSettingsRoot());
            ok = !key->path.empty() && (bCreate ? MakeKeyDirs(key->path) : IsDir(key->path));
        }
    } else if (sysdetail::IsPlainName(strName)) {
        key->path = hParent->path + "/" + sysdetail::U8(strName);
        if (key->level == 4) {
            key->path += ".ini";
            struct stat st;
            // Creating a section key writes no file. The file first appears when RegistrySetValue
            // stores a value, until which LoadSection reports an empty section.
            ok = bCreate || ::stat(key->path.c_str(), &st) == 0;
        } else if (bCreate) {
            // The second IsDir covers a folder made by another process between the first check and
            // mkdir.
            ok = IsDir(key->path) || ::mkdir(key->path.c_str(), 0700) == 0 || IsDir(key->path);
        } else {
            ok = IsDir(key->path);
        }
    }
    if (!ok) {
        delete key;
        return nullptr;
    }
    return key;
}

LONG RegCloseKey(HKEY hKey)
{
    if (!hKey)
        return ERROR_INVALID_HANDLE;
    // The two predefined keys are static objects and must not be deleted; closing them still
    // succeeds.
    if (!hKey->predefined)
        delete hKey;
    return ERROR_SUCCESS;
}

LONG RegistryDeleteKey(HKEY hParent, const CString& strName)
{
    // Takes the profile key as parent, since just the files directly in its folder are sections.
    if (!hParent || hParent->predefined || hParent->level != 3 || !sysdetail::IsPlainName(strName))
        return ERROR_INVALID_PARAMETER;
    const std::string path = hParent->path + "/" + sysdetail::U8(strName) + ".ini";
    // The same mutex as in the value calls, so a deletion cannot fall between another thread's
    // load and its write, which would bring the file back.
    std::lock_guard<std::mutex> lock(sysdetail::SettingsMutex());
    if (::unlink(path.c_str()) == 0)
        return ERROR_SUCCESS;
    return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
}

LONG RegistryQueryValue(HKEY hKey, const CString& strName, DWORD& dwType, std::vector<BYTE>& data)
{
    if (!IsSectionKey(hKey))
        return ERROR_INVALID_HANDLE;
    std::vector<Value> values;
    {
        std::lock_guard<std::mutex> lock(sysdetail::SettingsMutex());
        if (!LoadSection(hKey, values))
            return ERROR_ACCESS_DENIED;
    }
    auto it = FindValue(values, strName);
    if (it == values.end())
        return ERROR_FILE_NOT_FOUND;
    // The outputs are assigned on success alone; after an error the caller's variables are
    // unchanged.
    dwType = it->type;
    data = it->data;
    return ERROR_SUCCESS;
}

LONG RegistrySetValue(HKEY hKey, const CString& strName, DWORD dwType, const void* pData, DWORD cbData)
{
    if (!IsSectionKey(hKey) || (cbData > 0 && !pData))
        return ERROR_INVALID_PARAMETER;
    // Held from load to write: two threads setting different values would otherwise both start
    // from the old list, and the later write would lose the earlier value.
    std::lock_guard<std::mutex> lock(sysdetail::SettingsMutex());
    std::vector<Value> values;
    if (!LoadSection(hKey, values))
        return ERROR_ACCESS_DENIED;
    auto it = FindValue(values, strName);
    // An existing value keeps its position and the spelling of its name, even when strName differs
    // in case; a new one goes to the end.
    if (it == values.end()) {
        values.push_back(Value{strName, REG_NONE, {}});
        it = values.end() - 1;
    }
    it->type = dwType;
    const BYTE* p = static_cast<const BYTE*>(pData);
    it->data.assign(p, p + cbData);
    if (!WriteFileReplacing(sysdetail::U16(hKey->path), FormatSection(hKey->name, values)))
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

LONG RegistryDeleteValue(HKEY hKey, const CString& strName)
{
    if (!IsSectionKey(hKey))
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(sysdetail::SettingsMutex());
    std::vector<Value> values;
    if (!LoadSection(hKey, values))
        return ERROR_ACCESS_DENIED;
    auto it = FindValue(values, strName);
    if (it == values.end())
        return ERROR_FILE_NOT_FOUND;
    // Removing the last value leaves a file with just its header line, so the section key can
    // still be opened.
    values.erase(it);
    if (!WriteFileReplacing(sysdetail::U16(hKey->path), FormatSection(hKey->name, values)))
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}
