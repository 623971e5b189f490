#pragma once
// UTF-16 string with MFC's CString interface.
#include "afxtypes.h"

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CString;

// One argument of CString::Format: integers, characters, floating values and strings of
// either width. Built implicitly, so Format takes CString and std::u16string directly.
struct CFormatArg {
    enum Kind { Int, UInt, Double, Str16, Str8, Ptr };
    Kind kind;
    union {
        long long i;
        unsigned long long u;
        double d;
        const char16_t* s16;
        const char* s8;
        const void* p;
    };
    CFormatArg(int v) : kind(Int), i(v) {}
    CFormatArg(long v) : kind(Int), i(v) {}
    CFormatArg(long long v) : kind(Int), i(v) {}
    CFormatArg(short v) : kind(Int), i(v) {}
    CFormatArg(signed char v) : kind(Int), i(v) {}
    CFormatArg(char v) : kind(Int), i(static_cast<unsigned char>(v)) {}
    CFormatArg(bool v) : kind(Int), i(v ? 1 : 0) {}
    CFormatArg(unsigned int v) : kind(UInt), u(v) {}
    CFormatArg(unsigned long v) : kind(UInt), u(v) {}
    CFormatArg(unsigned long long v) : kind(UInt), u(v) {}
    CFormatArg(unsigned short v) : kind(UInt), u(v) {}
    CFormatArg(unsigned char v) : kind(UInt), u(v) {}
    CFormatArg(char16_t v) : kind(UInt), u(v) {}
    CFormatArg(char32_t v) : kind(UInt), u(v) {}
    CFormatArg(double v) : kind(Double), d(v) {}
    CFormatArg(float v) : kind(Double), d(v) {}
    CFormatArg(const char16_t* v) : kind(Str16), s16(v) {}
    CFormatArg(char16_t* v) : kind(Str16), s16(v) {}
    CFormatArg(const char* v) : kind(Str8), s8(v) {}
    CFormatArg(char* v) : kind(Str8), s8(v) {}
    CFormatArg(const std::u16string& v) : kind(Str16), s16(v.c_str()) {}
    CFormatArg(const std::string& v) : kind(Str8), s8(v.c_str()) {}
    CFormatArg(const CString& v);
    CFormatArg(const void* v) : kind(Ptr), p(v) {}
    CFormatArg(std::nullptr_t) : kind(Ptr), p(nullptr) {}
};

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char16_t* psz) : m_str(psz ? psz : u"") {}
    CString(const char16_t* pch, int nLength) : m_str(pch ? std::u16string(pch, nLength > 0 ? nLength : 0) : std::u16string()) {}
    CString(char16_t ch, int nRepeat = 1) : m_str(nRepeat > 0 ? nRepeat : 0, ch) {}
    CString(const std::u16string& s) : m_str(s) {}
    CString(std::u16string&& s) noexcept : m_str(std::move(s)) {}
    CString(std::u16string_view s) : m_str(s) {}
    // From UTF-8 text.
    CString(const char* utf8);
    CString(const std::string& utf8);

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char16_t* psz) { m_str = psz ? psz : u""; return *this; }
    CString& operator=(char16_t ch) { m_str.assign(1, ch); return *this; }
    CString& operator=(const char* utf8);

    static CString FromUtf8(std::string_view utf8);
    // Latin text in code page 1252 (the ANSI form of archives and old files).
    static CString FromAnsi(const char* p, std::size_t n);
    std::string ToUtf8() const;
    std::string ToAnsi() const;  // code page 1252; characters outside it become '?'

    // Access
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    TCHAR GetAt(int nIndex) const { return m_str.at(static_cast<std::size_t>(nIndex)); }
    void SetAt(int nIndex, TCHAR ch) { m_str.at(static_cast<std::size_t>(nIndex)) = ch; }
    TCHAR operator[](int nIndex) const { return GetAt(nIndex); }
    operator LPCTSTR() const { return m_str.c_str(); }
    LPCTSTR GetString() const { return m_str.c_str(); }
    const std::u16string& str() const { return m_str; }
    std::u16string& str() { return m_str; }

    // Raw buffer access, as MFC's GetBuffer/ReleaseBuffer. GetBuffer(n) grows the string to n
    // characters (NUL-filled) until ReleaseBuffer cuts it at the first NUL or at the given length.
    LPTSTR GetBuffer(int nMinBufLength = 0);
    LPTSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

    // Concatenation
    CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
    CString& operator+=(const char16_t* psz) { if (psz) m_str += psz; return *this; }
    CString& operator+=(char16_t ch) { m_str += ch; return *this; }
    void Append(const CString& s) { m_str += s.m_str; }
    void Append(const char16_t* psz, int n) { if (psz && n > 0) m_str.append(psz, n); }
    void AppendChar(char16_t ch) { m_str += ch; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const char16_t* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char16_t* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char16_t b) { CString r(a); r += b; return r; }
    friend CString operator+(char16_t a, const CString& b) { CString r(a); r += b; return r; }

    // Comparison
    int Compare(const char16_t* psz) const;
    int CompareNoCase(const char16_t* psz) const;
    int Collate(const char16_t* psz) const { return Compare(psz); }
    int CollateNoCase(const char16_t* psz) const { return CompareNoCase(psz); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char16_t* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char16_t* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char16_t* b) { return !(a == b); }
    friend bool operator!=(const char16_t* a, const CString& b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
    friend bool operator>(const CString& a, const CString& b) { return b.m_str < a.m_str; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b.m_str < a.m_str); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a.m_str < b.m_str); }
    // Without this, std::pair and std::tuple would compare through the pointer conversion.
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.m_str <=> b.m_str; }

    // Extraction
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char16_t* pszCharSet) const;
    CString SpanExcluding(const char16_t* pszCharSet) const;
    CString Tokenize(const char16_t* pszTokens, int& iStart) const;

    // Changes
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(char16_t chOld, char16_t chNew);
    int Replace(const char16_t* pszOld, const char16_t* pszNew);
    int Remove(char16_t ch);
    int Insert(int nIndex, char16_t ch);
    int Insert(int nIndex, const char16_t* psz);
    int Delete(int nIndex, int nCount = 1);
    CString& Trim();
    CString& Trim(char16_t chTarget);
    CString& Trim(const char16_t* pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char16_t chTarget);
    CString& TrimLeft(const char16_t* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char16_t chTarget);
    CString& TrimRight(const char16_t* pszTargets);

    // Searching; -1 when not found.
    int Find(char16_t ch, int nStart = 0) const;
    int Find(const char16_t* pszSub, int nStart = 0) const;
    int ReverseFind(char16_t ch) const;
    int FindOneOf(const char16_t* pszCharSet) const;

    // printf-style formatting: %s and %c take UTF-16 (%hs and %S take UTF-8 strings).
    template <typename... Args>
    void Format(const char16_t* pszFormat, const Args&... args)
    {
        const CFormatArg list[] = {CFormatArg(args)..., CFormatArg(0)};
        m_str = FormatList(pszFormat, list, sizeof...(Args)).m_str;
    }
    template <typename... Args>
    void AppendFormat(const char16_t* pszFormat, const Args&... args)
    {
        const CFormatArg list[] = {CFormatArg(args)..., CFormatArg(0)};
        m_str += FormatList(pszFormat, list, sizeof...(Args)).m_str;
    }
    static CString FormatList(const char16_t* pszFormat, const CFormatArg* args, std::size_t nArgs);

    // Loads a text of the string table; FALSE when the id is unknown.
    BOOL LoadString(UINT nID);

    std::size_t Hash() const { return std::hash<std::u16string>()(m_str); }

private:
    std::u16string m_str;
};

inline CFormatArg::CFormatArg(const CString& v) : kind(Str16), s16(v.GetString()) {}

// The string table: texts by id, filled by the programs at start-up.
void AfxSetStringResource(UINT nID, const CString& text);
BOOL AfxLookupStringResource(UINT nID, CString& text);

template <>
struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept { return s.Hash(); }
};

// UTF-8 for printing in tests and logs.
#include <iosfwd>
std::ostream& operator<<(std::ostream& os, const CString& s);
