/*
 * Looks up and edits settings in a text file, holding no content between calls: each works on a
 * fresh read of the file. Reading goes from Lookup through ReadLines, FindSection and KeyOf, and
 * the getters turn a miss into the caller's default. IniWriteString finds its place the same way,
 * changes the list of lines and has WriteLines replace the file, so lines it does not touch keep
 * their text. Where a section or key appears twice, the first one counts for reading and writing
 * alike.
 */
#include "inifile.h"

#include "sys_p.h"
#include "sysfile.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <vector>

namespace {

struct IniLines {
    std::vector<std::u16string> lines;
    // One CRLF anywhere in the file sets this; WriteLines then ends every line that way.
    bool bCrLf = false;
    bool bMark = false;   // the file starts with a UTF-8 byte-order mark
    bool bExact = true;   // the lines give back the file's bytes (it is valid UTF-8)
};

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

std::u16string Trim(const std::u16string& s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool SameNoCase(const std::u16string& a, const std::u16string& b)
{
    return CString(a).CompareNoCase(CString(b).GetString()) == 0;
}

// The section name of a "[name]" line, or false.
bool SectionOf(const std::u16string& line, std::u16string& name)
{
    // Text after the bracket is ignored and a missing bracket is tolerated: "[ Net ] x" and "[Net"
    // both give "Net".
    const std::u16string t = Trim(line);
    if (t.empty() || t[0] != u'[')
        return false;
    const std::size_t close = t.find(u']');
    name = Trim(t.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1));
    return true;
}

// The key of a "key=value" line, or false.
bool KeyOf(const std::u16string& line, std::u16string& key, std::u16string& value)
{
    // The first '=' splits, so "a=b=c" is key "a" with value "b=c". Comment lines get no special
    // treatment: "; a=1" has the key "; a".
    const std::size_t eq = line.find(u'=');
    if (eq == std::u16string::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return true;
}

bool ReadLines(const CString& strFile, IniLines& ini)
{
    ini.lines.clear();
    std::string bytes;
    if (!ReadWholeFile(strFile, bytes, std::size_t(64) << 20))
        return false;
    // The mark has to go, or the first line would start with it instead of '[' and its section
    // would not be found.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes.erase(0, 3);
        ini.bMark = true;
    }
    const CString decoded = CString::FromUtf8(bytes);
    // Decoding and encoding again must give the same bytes. A file that fails this can still be
    // read, but not edited.
    ini.bExact = decoded.ToUtf8() == bytes;
    const std::u16string& text = decoded.str();
    ini.bCrLf = text.find(u"\r\n") != std::u16string::npos;
    std::size_t pos = 0;
    // A final line break adds no empty line: "a\nb\n" and "a\nb" both give two lines.
    while (pos < text.size()) {
        std::size_t end = text.find(u'\n', pos);
        if (end == std::u16string::npos)
            end = text.size();
        std::u16string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        ini.lines.push_back(line);
        pos = end + 1;
    }
    return true;
}

bool WriteLines(const CString& strFile, const IniLines& ini)
{
    std::u16string text = ini.bMark ? u"\uFEFF" : u"";
    for (const std::u16string& line : ini.lines) {
        text += line;
        text += ini.bCrLf ? u"\r\n" : u"\n";
    }
    return WriteFileReplacing(strFile, CString(text).ToUtf8()) != FALSE;
}

bool HasLineBreak(LPCTSTR p)
{
    for (; p && *p; ++p) {
        if (*p == u'\r' || *p == u'\n')
            return true;
    }
    return false;
}

// The line range [first, end) of a section's body; false when the section is missing.
bool FindSection(const IniLines& ini, const std::u16string& section, std::size_t& header, std::size_t& end)
{
    // header is the index of the "[name]" line itself, so the body starts at header + 1. For
    // section "a" in the lines "[a]", "x=1", "[b]", header is 0 and end is 2.
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        std::u16string name;
        if (SectionOf(ini.lines[i], name) && SameNoCase(name, section)) {
            header = i;
            end = i + 1;
            std::u16string other;
            while (end < ini.lines.size() && !SectionOf(ini.lines[end], other))
                ++end;
            return true;
        }
    }
    return false;
}

bool Lookup(const CString& strFile, LPCTSTR lpszSection, LPCTSTR lpszKey, std::u16string& value)
{
    if (!lpszSection || !lpszKey)
        return false;
    IniLines ini;
    if (!ReadLines(strFile, ini))
        return false;
    std::size_t header = 0;
    std::size_t end = 0;
    if (!FindSection(ini, Trim(lpszSection), header, end))
        return false;
    const std::u16string wanted = Trim(lpszKey);
    for (std::size_t i = header + 1; i < end; ++i) {
        std::u16string key;
        std::u16string v;
        if (KeyOf(ini.lines[i], key, v) && SameNoCase(key, wanted)) {
            // At least two characters, so a lone quote stays as it is. The trimming came before
            // this, so blanks inside the quotes survive.
            if (v.size() >= 2 && (v[0] == u'"' || v[0] == u'\'') && v.back() == v[0])
                v = v.substr(1, v.size() - 2);
            value = v;
            return true;
        }
    }
    return false;
}

}  // namespace

CString IniGetString(const CString& strFile, LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszDefault,
                     int nBufferChars)
{
    std::u16string value;
    if (!Lookup(strFile, lpszSection, lpszKey, value))
        value = lpszDefault ? lpszDefault : u"";
    if (nBufferChars <= 0)
        return CString();
    // The cut applies to the default as well: with nBufferChars 4, "hello" becomes "hel", one
    // place being kept for the terminator.
    if (value.size() > static_cast<std::size_t>(nBufferChars - 1))
        value.resize(static_cast<std::size_t>(nBufferChars - 1));
    return CString(value);
}

int IniGetInt(const CString& strFile, LPCTSTR lpszSection, LPCTSTR lpszKey, int nDefault)
{
    std::u16string value;
    if (!Lookup(strFile, lpszSection, lpszKey, value))
        return nDefault;
    std::size_t i = 0;
    bool bNegative = false;
    if (i < value.size() && (value[i] == u'-' || value[i] == u'+'))
        bNegative = value[i++] == u'-';
    long long n = 0;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
        n = n * 10 + (value[i] - u'0');
        // Clamped after every digit, so n cannot overflow however long the text is. "4294967295"
        // comes out as -1 through the casts below.
        if (n > static_cast<long long>(UINT_MAX))
            n = UINT_MAX;
    }
    // a 32-bit value, as the profile functions give it
    return static_cast<int>(static_cast<unsigned int>(bNegative ? -n : n));
}

BOOL IniWriteString(const CString& strFile, LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszValue)
{
    if (strFile.IsEmpty() || !lpszSection)
        return FALSE;
    const std::u16string section = Trim(lpszSection);
    // Such a name could not be found again: ']' would end it early and a line break would split
    // it.
    if (section.empty() || section.find(u']') != std::u16string::npos || HasLineBreak(lpszSection))
        return FALSE;
    std::u16string key;
    if (lpszKey) {
        key = Trim(lpszKey);
        // A key with '=' would be cut there on reading, and one starting with '[' would be taken
        // for a section line.
        if (key.empty() || key.find(u'=') != std::u16string::npos || key[0] == u'[' || HasLineBreak(lpszKey))
            return FALSE;
    }
    if (HasLineBreak(lpszValue))
        return FALSE;

    // Held from the read to the write, so that two threads writing here cannot start from the same
    // old text and lose one of the changes.
    std::lock_guard<std::mutex> lock(sysdetail::SettingsMutex());
    IniLines ini;
    if (!ReadLines(strFile, ini)) {
        struct stat st;
        // Only a file that does not exist may start out empty. Any other failed read stops here,
        // because writing now would replace content that was never seen.
        if (::stat(sysdetail::U8(strFile).c_str(), &st) == 0 || errno != ENOENT)
            return FALSE;
        ini.lines.clear();
    }
    // Bytes that are not UTF-8 would not be written back as they were.
    if (!ini.bExact)
        return FALSE;
    std::size_t header = 0;
    std::size_t end = 0;
    const bool bFound = FindSection(ini, section, header, end);
    if (!lpszKey) {
        // Nothing to delete counts as success, and the file is not rewritten.
        if (!bFound)
            return TRUE;
        // Takes everything up to the next section line, blank lines and lines without '='
        // included.
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(header),
                        ini.lines.begin() + static_cast<std::ptrdiff_t>(end));
        return WriteLines(strFile, ini);
    }
    std::size_t keyLine = 0;
    bool bKeyFound = false;
    if (bFound) {
        for (std::size_t i = header + 1; i < end && !bKeyFound; ++i) {
            std::u16string k;
            std::u16string v;
            if (KeyOf(ini.lines[i], k, v) && SameNoCase(k, key)) {
                keyLine = i;
                bKeyFound = true;
            }
        }
    }
    if (!lpszValue) {
        if (!bKeyFound)
            return TRUE;
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(keyLine));
        return WriteLines(strFile, ini);
    }
    // The value goes in as given; trimming and unquoting are left to Lookup.
    const std::u16string line = key + u"=" + std::u16string(lpszValue);
    if (bKeyFound) {
        ini.lines[keyLine] = line;
    } else if (bFound) {
        // Steps back over blank lines so that they keep separating the sections. With "[a]",
        // "x=1", "", "[b]", end is 3 and the new line goes in at 2, right after "x=1".
        std::size_t at = end;
        while (at > header + 1 && Trim(ini.lines[at - 1]).empty())
            --at;
        ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    } else {
        ini.lines.push_back(u"[" + section + u"]");
        ini.lines.push_back(line);
    }
    return WriteLines(strFile, ini);
}
