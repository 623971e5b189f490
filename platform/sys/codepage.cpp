/*
 * Converts between CString text and bytes through iconv, with UTF-16LE as the fixed form on the
 * text side. IconvName maps a Windows code page number to an iconv name, resolving the ANSI
 * aliases through one process-wide atomic setting. Both conversion directions loop over a fixed
 * buffer, drain it after each call and step over what iconv rejects, so bad characters do not make
 * the conversion fail. WideToMultiByte builds on WideToMultiByteString, and the enumeration probes
 * iconv with the same names.
 */
#include "codepage.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

std::atomic<int> g_ansiCodePage{1252};

// Aliases are resolved first, so that the configured number goes through the same mapping as an
// explicit one. Numbers without a rule become "CP" plus the number, such as "CP1252", and
// iconv_open decides whether that exists.
std::string IconvName(UINT nCodePage)
{
    // 3 is the thread's ANSI code page, 2 the Macintosh one.
    if (nCodePage == CP_ACP || nCodePage == CP_OEMCP || nCodePage == 3)
        nCodePage = static_cast<UINT>(GetAnsiCodePage());
    if (nCodePage == 2)
        return "MACINTOSH";
    switch (nCodePage) {
    case CP_UTF8: return "UTF-8";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 20932: return "EUC-JP";
    case 51949: return "EUC-KR";
    case 50220: return "ISO-2022-JP";
    case 54936: return "GB18030";
    default: break;
    }
    // The ISO 8859 part number is the offset from 28590: 28605 gives "ISO-8859-15".
    if (nCodePage >= 28591 && nCodePage <= 28605)
        return "ISO-8859-" + std::to_string(nCodePage - 28590);
    return "CP" + std::to_string(nCodePage);
}

}  // namespace

int GetAnsiCodePage()
{
    return g_ansiCodePage.load();
}

void SetAnsiCodePage(int nCodePage)
{
    // 0 and 1 are themselves aliases for this setting, so they fall back to 1252, as negative
    // numbers do; IconvName resolves an alias only once.
    g_ansiCodePage.store(nCodePage > 1 ? nCodePage : 1252);
}

BOOL WideToMultiByteString(UINT nCodePage, const CString& strText, std::string& out)
{
    out.clear();
    const std::string name = IconvName(nCodePage);
    iconv_t cd = iconv_open(name.c_str(), "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return FALSE;
    // The replacement mark is itself converted, because '?' is not one byte everywhere: in code
    // page 1200 it is 3F 00. If this conversion is not available, the plain ASCII byte is used.
    iconv_t question = iconv_open(name.c_str(), "ASCII");
    std::string mark = "?";
    if (question != reinterpret_cast<iconv_t>(-1)) {
        char in[] = "?";
        char buf[8];
        char* pin = in;
        char* pout = buf;
        std::size_t nin = 1;
        std::size_t nout = sizeof buf;
        if (iconv(question, &pin, &nin, &pout, &nout) != static_cast<std::size_t>(-1))
            mark.assign(buf, sizeof buf - nout);
        iconv_close(question);
    }
    std::string units;
    units.reserve(static_cast<std::size_t>(strText.GetLength()) * 2);
    // Low byte first, to match the "UTF-16LE" given to iconv whatever the byte order of the
    // machine.
    for (char16_t c : strText.str()) {
        units += static_cast<char>(c & 0xFF);
        units += static_cast<char>(c >> 8);
    }
    char* pin = units.data();
    std::size_t nin = units.size();
    char buf[4096];
    while (nin > 0) {
        char* pout = buf;
        std::size_t nout = sizeof buf;
        const std::size_t r = iconv(cd, &pin, &nin, &pout, &nout);
        // Output is taken before the result is looked at, since iconv also delivers what it
        // converted ahead of an error.
        out.append(buf, sizeof buf - nout);
        if (r != static_cast<std::size_t>(-1))
            continue;
        // The buffer was full; it has just been emptied, and pin and nin already stand at the
        // rest.
        if (errno == E2BIG)
            continue;
        // a character the code page cannot hold, or half a surrogate pair: one '?' for it
        std::size_t skip = 2;
        if (nin >= 4) {
            // pin stands at the rejected character. U+1F600 arrives as 3D D8 00 DE, so hi is
            // 0xD83D and lo 0xDE00; all four bytes are skipped for one mark. A lone surrogate
            // skips two.
            const unsigned hi = static_cast<unsigned char>(pin[0]) | (static_cast<unsigned char>(pin[1]) << 8);
            const unsigned lo = static_cast<unsigned char>(pin[2]) | (static_cast<unsigned char>(pin[3]) << 8);
            if (hi >= 0xD800 && hi <= 0xDBFF && lo >= 0xDC00 && lo <= 0xDFFF)
                skip = 4;
        }
        if (skip > nin)
            skip = nin;
        pin += skip;
        nin -= skip;
        out += mark;
    }
    // the end of a stateful encoding
    char* pout = buf;
    std::size_t nout = sizeof buf;
    // Without input, iconv writes the bytes that return to the initial state: ISO-2022-JP text
    // ending in Japanese characters gets its switch back to ASCII here.
    iconv(cd, nullptr, nullptr, &pout, &nout);
    out.append(buf, sizeof buf - nout);
    iconv_close(cd);
    return TRUE;
}

BOOL WideToMultiByte(UINT nCodePage, const CString& strText, char* pBuffer, int nBufferSize)
{
    if (!pBuffer || nBufferSize <= 0)
        return FALSE;
    std::string bytes;
    if (!WideToMultiByteString(nCodePage, strText, bytes))
        return FALSE;
    // The terminator is converted too, as its width depends on the code page: a NUL takes two
    // bytes in 1200. An empty result falls back to one zero byte.
    std::string terminator;
    if (!WideToMultiByteString(nCodePage, CString(u'\0'), terminator) || terminator.empty())
        terminator.assign(1, '\0');
    // nBufferSize counts bytes and must cover the terminator: three letters in 1252 need 4.
    // Nothing is written to the buffer when this fails.
    if (bytes.size() + terminator.size() > static_cast<std::size_t>(nBufferSize))
        return FALSE;
    std::memcpy(pBuffer, bytes.data(), bytes.size());
    std::memcpy(pBuffer + bytes.size(), terminator.data(), terminator.size());
    return TRUE;
}

BOOL MultiByteToWideString(UINT nCodePage, const char* pBytes, size_t nBytes, CString& out)
{
    // out is emptied first, so an unknown code page leaves it empty, not with its old text.
    out.Empty();
    const std::string name = IconvName(nCodePage);
    iconv_t cd = iconv_open("UTF-16LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return FALSE;
    std::u16string result;
    char* pin = const_cast<char*>(pBytes);
    size_t nin = nBytes;
    char buf[8192];
    // Joins byte pairs into UTF-16 units, low byte first. It must run before the error handling so
    // that U+FFFD lands after the text already decoded.
    auto flush = [&](char* pEnd) {
        for (char* p = buf; p + 1 < pEnd; p += 2)
            result += static_cast<char16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
    };
    while (nin > 0) {
        char* pout = buf;
        size_t nout = sizeof buf;
        const size_t r = iconv(cd, &pin, &nin, &pout, &nout);
        flush(pout);
        if (r != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        result += u'\xFFFD';
        // EINVAL means the input ends inside a sequence, so the whole remainder gets one U+FFFD.
        // Other rejected input advances by a single byte and decoding resumes there: 41 FF 42 as
        // UTF-8 gives "A", U+FFFD, "B".
        if (errno == EINVAL)
            break;
        ++pin;
        --nin;
    }
    iconv_close(cd);
    out = CString(result.c_str(), static_cast<int>(result.size()));
    return TRUE;
}

std::vector<CodePageEntry> EnumInstalledCodePages()
{
    static const std::pair<UINT, const char16_t*> kKnown[] = {
        {437, u"OEM - United States"},
        {850, u"OEM - Multilingual Latin I"},
        {866, u"OEM - Russian"},
        {874, u"ANSI/OEM - Thai"},
        {932, u"ANSI/OEM - Japanese Shift-JIS"},
        {936, u"ANSI/OEM - Simplified Chinese GBK"},
        {949, u"ANSI/OEM - Korean"},
        {950, u"ANSI/OEM - Traditional Chinese Big5"},
        {1200, u"Unicode UTF-16, little endian"},
        {1201, u"Unicode UTF-16, big endian"},
        {1250, u"ANSI - Central Europe"},
        {1251, u"ANSI - Cyrillic"},
        {1252, u"ANSI - Latin I"},
        {1253, u"ANSI - Greek"},
        {1254, u"ANSI - Turkish"},
        {1255, u"ANSI - Hebrew"},
        {1256, u"ANSI - Arabic"},
        {1257, u"ANSI - Baltic"},
        {1258, u"ANSI/OEM - Viet Nam"},
        {20127, u"US-ASCII"},
        {20866, u"Russian - KOI8-R"},
        {21866, u"Ukrainian - KOI8-U"},
        {28591, u"ISO 8859-1 Latin I"},
        {28592, u"ISO 8859-2 Central Europe"},
        {28595, u"ISO 8859-5 Cyrillic"},
        {28597, u"ISO 8859-7 Greek"},
        {28605, u"ISO 8859-15 Latin 9"},
        {51949, u"EUC - Korean"},
        {54936, u"GB18030 Simplified Chinese"},
        {65001, u"Unicode (UTF-8)"},
    };
    std::vector<CodePageEntry> entries;
    for (const auto& [nCodePage, pszName] : kKnown) {
        // The descriptor is opened only to learn whether iconv knows the name, and closed at once;
        // entries it does not know are left out, and the rest keep the table's order.
        iconv_t cd = iconv_open(IconvName(nCodePage).c_str(), "UTF-16LE");
        if (cd == reinterpret_cast<iconv_t>(-1))
            continue;
        iconv_close(cd);
        CodePageEntry entry;
        entry.nCodePage = nCodePage;
        entry.strText.Format(u"%u  (%s)", nCodePage, pszName);
        entries.push_back(entry);
    }
    return entries;
}
