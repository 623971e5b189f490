/*
 * Turns file bytes into UTF-8 and UTF-8 into other code pages, with iconv converting and VdpError
 * reporting failures. When reading, a byte-order mark decides first, then the caller's code page;
 * for code page -1, valid UTF-8 is kept and other text is read in the ANSI code page. UTF-8 input
 * is checked and kept, while other encodings go through TextDecoder to ConvertPart, which can also
 * take text in parts. The offset of a bad byte becomes a line number for the message. The ANSI
 * code page is shared by the whole process, so set it before work that depends on it.
 */
#include "public/detail/codepage.h"

#include "public/detail/sqlitedb.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace vesko {

namespace {

// Holds a value above 3 for which IconvName has a name; SetAnsiCodePage turns others away.
std::atomic<int> g_ansiCodePage{1252};

enum class Wide { None, U16LE, U16BE, U32LE, U32BE };

Wide WideKind(const std::string& name)
{
    if (name == "UTF-16LE")
        return Wide::U16LE;
    if (name == "UTF-16BE")
        return Wide::U16BE;
    if (name == "UTF-32LE")
        return Wide::U32LE;
    if (name == "UTF-32BE")
        return Wide::U32BE;
    return Wide::None;
}

// 1-based line of a byte offset in the source text; a line ends at LF, CR LF or a lone CR.
std::size_t LineAt(std::string_view bytes, std::size_t offset, Wide wide)
{
    std::size_t unit = 1;
    if (wide == Wide::U16LE || wide == Wide::U16BE)
        unit = 2;
    else if (wide == Wide::U32LE || wide == Wide::U32BE)
        unit = 4;
    const bool big = wide == Wide::U16BE || wide == Wide::U32BE;
    // The character of the unit at i when it is CR or LF, else 0.
    auto lineChar = [&](std::size_t i) -> char {
        if (i + unit > bytes.size())
            return 0;
        // In a wide unit the character sits in the low byte and the other bytes must be zero. The
        // UTF-16LE unit 0D 0A is thus U+0A0D, not a line end.
        const std::size_t low = big ? i + unit - 1 : i;
        for (std::size_t k = 0; k < unit; ++k) {
            if (i + k != low && bytes[i + k] != 0)
                return 0;
        }
        const char c = bytes[low];
        return c == '\n' || c == '\r' ? c : 0;
    };
    std::size_t line = 1;
    offset = std::min(offset, bytes.size());
    for (std::size_t i = 0; i + unit <= offset; i += unit) {
        const char c = lineChar(i);
        line += c == '\n' || (c == '\r' && lineChar(i + unit) != '\n');
    }
    return line;
}

// Converts a part of the input, appending to out; answers how many of its bytes were taken. A
// sequence cut at the end waits for the next part unless this is the last; bad receives the
// offset of a byte that does not convert, else npos.
std::size_t ConvertPart(iconv_t cd, std::string_view part, bool last, std::string& out, std::size_t& bad)
{
    bad = std::string::npos;
    // iconv takes a non-const pointer but does not write to the input.
    char* src = const_cast<char*>(part.data());
    std::size_t srcLeft = part.size();
    char buf[16384];
    while (srcLeft > 0) {
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // What was converted before a stop is kept, so out holds the text up to a bad byte even
        // when the call fails.
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (rc == static_cast<std::size_t>(-1)) {
            // The buffer was full; src has moved on, so the next round goes on with the rest of
            // the input.
            if (errno == E2BIG)
                continue;
            if (errno != EINVAL || last)  // EILSEQ, or a sequence cut at the very end
                bad = static_cast<std::size_t>(src - part.data());
            // When this is less than the part's size and bad is npos, the caller must put the
            // remaining bytes in front of the next part.
            return static_cast<std::size_t>(src - part.data());
        }
    }
    // Encodings with shift states, such as ISO-2022-JP, may need a closing sequence to return to
    // their initial state. This call writes it, also when the last part is empty.
    if (last) {
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, static_cast<std::size_t>(dst - buf));
    }
    return part.size();
}

// Owns one iconv descriptor. Opening can fail, so Ok must be asked before Convert is called.
class Iconv {
public:
    Iconv(const std::string& to, const std::string& from) : m_cd(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // Converts all of in; answers the offset of the first bad input byte or npos.
    std::size_t Convert(std::string_view in, std::string& out)
    {
        out.clear();
        out.reserve(in.size() + in.size() / 2 + 16);
        std::size_t bad = std::string::npos;
        ConvertPart(m_cd, in, true, out, bad);
        return bad;
    }

private:
    iconv_t m_cd;
};

}  // namespace

int AnsiCodePage() { return g_ansiCodePage.load(); }

void SetAnsiCodePage(int codePage)
{
    // Values up to 3 are refused because IconvName resolves 0 and 3 through this setting; storing
    // one of those would make it call itself without end.
    if (!IconvName(codePage).empty() && codePage > 3)
        g_ansiCodePage.store(codePage);
}

// Answers the iconv name for a Windows code page number, or an empty string when there is none.
// The wide encodings are named with their byte order, so that iconv does not have to find it from
// a mark.
std::string IconvName(int cp)
{
    switch (cp) {
    case 0:  // CP_ACP
    case 3:  // CP_THREAD_ACP
        return IconvName(AnsiCodePage());
    case 1:  // CP_OEMCP
        return AnsiCodePage() == 1252 ? "CP437" : IconvName(AnsiCodePage());
    case 2:  // CP_MACCP
    case 10000:
        return "MACINTOSH";
    case 65001:
        return "UTF-8";
    case 1200:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    case 12000:
        return "UTF-32LE";
    case 12001:
        return "UTF-32BE";
    case 20127:
        return "ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 20936:
        return "GB2312";
    case 54936:
        return "GB18030";
    case 936:
        return "CP936";
    case 950:
        return "CP950";
    case 932:
        return "CP932";
    case 949:
        return "CP949";
    case 51932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 50220:
        return "ISO-2022-JP";
    case 28605:
        return "ISO-8859-15";
    default:
        break;
    }
    // 28592 gives ISO-8859-2. 28605 lies outside this range and has its own case above.
    if (cp >= 28591 && cp <= 28599)
        return "ISO-8859-" + std::to_string(cp - 28590);
    // 0 to 3 are handled above, so this catches negative numbers, -1 among them.
    if (cp <= 3)
        return {};
    // For other numbers iconv itself is asked: the name counts only if a converter to UTF-8 can be
    // opened for it.
    std::string name = "CP" + std::to_string(cp);
    Iconv probe("UTF-8", name);
    return probe.Ok() ? name : std::string();
}

TextUnit TextUnitOf(std::string_view head, int codePage)
{
    if (head.substr(0, 3) == "\xEF\xBB\xBF")
        return {1, false};
    // The UTF-32LE mark begins with the UTF-16LE mark FF FE, so it must be tested first. The
    // length 4 is given because the literal holds zero bytes, at which it would otherwise end.
    if (head.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4))
        return {4, false};
    if (head.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4))
        return {4, true};
    if (head.substr(0, 2) == "\xFF\xFE")
        return {2, false};
    if (head.substr(0, 2) == "\xFE\xFF")
        return {2, true};
    switch (codePage) {
    case 1200:
        return {2, false};
    case 1201:
        return {2, true};
    case 12000:
        return {4, false};
    case 12001:
        return {4, true};
    default:
        return {1, false};
    }
}

std::size_t LineOfOffset(std::string_view bytes, std::size_t offset, TextUnit unit)
{
    Wide wide = Wide::None;
    if (unit.bytes == 2)
        wide = unit.bigEndian ? Wide::U16BE : Wide::U16LE;
    else if (unit.bytes == 4)
        wide = unit.bigEndian ? Wide::U32BE : Wide::U32LE;
    return LineAt(bytes, offset, wide);
}

// Answers the offset of the first byte of the first invalid sequence, not of the byte inside it
// that breaks the rule, or npos. A sequence cut off by the end counts as invalid.
std::size_t FindInvalidUtf8(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size(), i = 0;
    while (i < n) {
        // Plain ASCII eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            // The mask tests the top bit of all eight bytes at once, so the byte order of the
            // machine does not matter.
            if (w & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        unsigned min;
        // C0 and C1 could only start overlong forms and are left out; they end in the last branch
        // together with stray continuation bytes and F5 to FF.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            min = 0x10000;
        } else {
            return i;
        }
        if (i + len > n)
            return i;
        // The mask keeps the payload bits of the lead byte, four of them for a length of 3. E2 82
        // AC gives 2, then 0x82, then 0x20AC.
        unsigned cp = c & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past the last code point: E0 80 80 decodes
        // to 0, below 0x800, and ED A0 80 to 0xD800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return std::string_view::npos;
}

namespace {

// The encoding of file bytes as DecodeToUtf8 reads them, and the length of the byte-order mark.
std::string SourceEncoding(std::string_view bytes, int codePage, const std::string& fileName, std::size_t& bom,
                           bool& validated)
{
    validated = false;
    std::string from = EncodingOf(bytes, codePage, fileName, bom);
    if (!from.empty())
        return from;
    // Reached only for code page -1 without a mark. Plain ASCII passes as UTF-8, while "caf"
    // followed by a lone E9 fails and is read in the ANSI code page. The flag validated spares the
    // callers a second check of the same bytes.
    if (FindInvalidUtf8(bytes) == std::string_view::npos) {
        validated = true;
        return "UTF-8";
    }
    return IconvName(AnsiCodePage());
}

void CheckUtf8(std::string_view bytes, const std::string& fileName)
{
    std::size_t bad = FindInvalidUtf8(bytes);
    if (bad != std::string_view::npos)
        throw VdpError(NotValidUtf8Text(fileName, LineAt(bytes, bad, Wide::None)));
}

}  // namespace

// A mark overrules the code page, even one that could not be converted, because it is looked at
// first. An empty answer means that code page -1 was given and no mark was found; the caller then
// has to decide from the text.
std::string EncodingOf(std::string_view head, int codePage, const std::string& fileName, std::size_t& bom)
{
    bom = 0;
    if (head.size() >= 3 && head.substr(0, 3) == "\xEF\xBB\xBF") {
        bom = 3;
        return "UTF-8";
    }
    if (head.size() >= 4 && head.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4)) {
        bom = 4;
        return "UTF-32LE";
    }
    if (head.size() >= 4 && head.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) {
        bom = 4;
        return "UTF-32BE";
    }
    if (head.size() >= 2 && head.substr(0, 2) == "\xFF\xFE") {
        bom = 2;
        return "UTF-16LE";
    }
    if (head.size() >= 2 && head.substr(0, 2) == "\xFE\xFF") {
        bom = 2;
        return "UTF-16BE";
    }
    if (codePage == -1)
        return {};
    std::string from = IconvName(codePage);
    if (from.empty())
        throw VdpError("The code page " + std::to_string(codePage) + " of the file \"" + fileName +
                       "\" cannot be converted.");
    return from;
}

std::string NotValidUtf8Text(const std::string& fileName, std::size_t line)
{
    return "The file \"" + fileName + "\" is not valid UTF-8 at line " + std::to_string(line) + ".";
}

std::string NotValidInText(const std::string& fileName, const std::string& encoding, std::size_t line)
{
    return "The file \"" + fileName + "\" holds text that is not valid in " + encoding + " at line " +
           std::to_string(line) + ".";
}

TextDecoder::TextDecoder(const std::string& encoding, const std::string& fileName)
    : m_cd(iconv_open("UTF-8", encoding.c_str()))
{
    // A constructor that throws leaves no object to destroy, so the destructor can close the
    // descriptor without testing it.
    if (m_cd == reinterpret_cast<void*>(-1))
        throw VdpError("The encoding " + encoding + " of the file \"" + fileName + "\" cannot be converted.");
}

TextDecoder::~TextDecoder() { iconv_close(static_cast<iconv_t>(m_cd)); }

std::size_t TextDecoder::Convert(std::string_view part, bool last, std::string& out, std::size_t& bad)
{
    return ConvertPart(static_cast<iconv_t>(m_cd), part, last, out, bad);
}

std::string DecodeToUtf8(std::string_view bytes, int codePage, const std::string& fileName)
{
    std::size_t bom = 0;
    bool validated = false;
    const std::string from = SourceEncoding(bytes, codePage, fileName, bom, validated);
    bytes.remove_prefix(bom);
    if (from == "UTF-8") {
        if (!validated)
            CheckUtf8(bytes, fileName);
        return std::string(bytes);
    }
    return DecodeNamedToUtf8(bytes, from, fileName);
}

// Answers how many bytes were removed from the front when the text was already UTF-8, 0 or 3, so
// that offsets can still be mapped to the file. After a real conversion they cannot, and the
// answer is npos. If it throws, bytes is unchanged, since checking and converting come before the
// change.
std::size_t DecodeToUtf8InPlace(std::string& bytes, int codePage, const std::string& fileName)
{
    std::size_t bom = 0;
    bool validated = false;
    const std::string from = SourceEncoding(bytes, codePage, fileName, bom, validated);
    if (from == "UTF-8") {
        if (!validated)
            CheckUtf8(std::string_view(bytes).substr(bom), fileName);
        bytes.erase(0, bom);
        return bom;
    }
    bytes = DecodeNamedToUtf8(std::string_view(bytes).substr(bom), from, fileName);
    return std::string::npos;
}

std::string DecodeNamedToUtf8(std::string_view bytes, const std::string& from, const std::string& fileName)
{
    TextDecoder cv(from, fileName);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2 + 16);
    std::size_t bad = std::string::npos;
    cv.Convert(bytes, true, out, bad);
    // The offset counts from after the mark, which holds no line end, so the line is still that of
    // the file. The text converted so far is dropped with the exception.
    if (bad != std::string::npos)
        throw VdpError(NotValidInText(fileName, from, LineAt(bytes, bad, WideKind(from))));
    return out;
}

// Either the whole text is converted or it throws; no character is replaced silently by this
// function. UTF-8 is copied as it is, without a check.
std::string EncodeFromUtf8(std::string_view utf8, int codePage)
{
    std::string to = IconvName(codePage);
    if (to.empty())
        throw VdpError("The code page " + std::to_string(codePage) + " cannot be written.");
    if (to == "UTF-8")
        return std::string(utf8);
    Iconv cv(to, "UTF-8");
    if (!cv.Ok())
        throw VdpError("The code page " + to + " cannot be written.");
    std::string out;
    if (cv.Convert(utf8, out) != std::string::npos)
        throw VdpError("The text holds characters that the code page " + to + " cannot hold.");
    return out;
}

}  // namespace vesko
