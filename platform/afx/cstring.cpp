/*
 * Implements a string class over one std::u16string, m_str, so lengths, indexes and field widths
 * here count 16-bit units and not characters. Narrow text enters through DecodeUtf8 or the 1252
 * table and leaves through EncodeUtf8 or AnsiFromChar. Editing methods change m_str in place,
 * while extraction methods return new strings. FormatList parses a printf-style format into a
 * Spec, draws arguments in order from an ArgReader, and hands each conversion to a helper that
 * appends to one output string. A process-wide table of strings keyed by number sits behind a
 * mutex and feeds LoadString. Writing through GetBuffer must be followed by ReleaseBuffer to
 * settle the length.
 */
#include "cstring.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <mutex>
#include <ostream>
#include <unordered_map>

namespace {

// Written for malformed UTF-8, unpaired surrogates and code points above U+10FFFF. The 1252 table
// also uses it to mark bytes without a character.
constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Appends one or two units. For U+1F600, subtracting 0x10000 leaves 0xF600; its top ten bits are
// 0x3D and its low ten 0x200, giving D83D DE00. A value in the surrogate range goes through as a
// single unit, so callers that must not produce one have to exclude it first.
void AppendCodePoint(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else if (cp <= 0x10FFFF) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += kReplacement;
    }
}

// Appends to out without clearing it, so callers pass an empty string when they want only the new
// text. Malformed input never fails; it shows up as U+FFFD.
void DecodeUtf8(std::string_view in, std::u16string& out)
{
    // Enough for the worst case: no input byte yields more than one unit, since a four-byte
    // sequence gives two and a rejected byte gives one.
    out.reserve(out.size() + in.size());
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        int need;
        char32_t cp;
        unsigned char lo = 0x80, hi = 0xBF;  // valid range of the second byte
        // C0 and C1 are left out because they could only start overlong forms of ASCII. They fall
        // to the last branch with stray continuation bytes and F5..FF, each consumed alone.
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            cp = b & 0x0F;
            if (b == 0xE0)
                lo = 0xA0;  // no overlongs
            else if (b == 0xED)
                hi = 0x9F;  // no encoded surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            cp = b & 0x07;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;  // not above U+10FFFF
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        // Only the second byte has a narrowed range; later ones accept the full 80..BF. On failure
        // j stays on the offending byte, which is then read again as a possible lead: E2 82 41
        // gives one U+FFFD followed by 'A'.
        for (int k = 0; k < need; ++k, ++j) {
            const unsigned char c = j < n ? p[j] : 0;
            const unsigned char l = k == 0 ? lo : 0x80;
            const unsigned char h = k == 0 ? hi : 0xBF;
            if (j >= n || c < l || c > h) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (ok)
            AppendCodePoint(out, cp);
        else
            out += kReplacement;  // the maximal invalid subpart becomes one replacement
        // j is at least i + 1 even after a failure, so the loop always advances.
        i = j;
    }
}

// Appends the UTF-8 form of n units; the length is explicit, so embedded NULs are encoded like
// other characters. The reserve is a lower bound, because one unit can take up to three bytes.
void EncodeUtf8(const char16_t* s, std::size_t n, std::string& out)
{
    out.reserve(out.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
            // Reverses the split in AppendCodePoint: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra ++i consumes the low half, which would otherwise be seen next as
            // unpaired.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            c = kReplacement;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

// Code page 1252, bytes 0x80..0x9F; 0xFFFD where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// ASCII and A0..FF share their values with code page 1252, so only 80..9F needs the table search.
// Control characters U+0080..U+009F are not in the table and become '?'.
char AnsiFromChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] == c && c != 0xFFFD)
            return static_cast<char>(0x80 + k);
    return '?';
}

// Case pairs where the upper case is even and the lower case the next odd code, or the reverse.
struct PairRange {
    // Both ends are inclusive, and each range starts on an upper-case code and ends on its
    // lower-case partner.
    char16_t first, last;
    // True when the even code of a pair is the upper case, as in 0x0100/0x0101; false when it is
    // the odd one, as in 0x0139/0x013A.
    bool upperEven;
};
constexpr PairRange kPairs[] = {
    {0x0100, 0x012F, true},  {0x0132, 0x0137, true},  {0x0139, 0x0148, false}, {0x014A, 0x0177, true},
    {0x0179, 0x017E, false}, {0x0182, 0x0185, true},  {0x0187, 0x0188, false}, {0x018B, 0x018C, false},
    {0x0191, 0x0192, false}, {0x0198, 0x0199, true},  {0x01A0, 0x01A5, true},  {0x01A7, 0x01A8, false},
    {0x01AC, 0x01AD, true},  {0x01AF, 0x01B0, false}, {0x01B3, 0x01B6, false}, {0x01B8, 0x01B9, true},
    {0x01BC, 0x01BD, true},  {0x01CD, 0x01DC, false}, {0x01DE, 0x01EF, true},  {0x01F4, 0x01F5, true},
    {0x01F8, 0x021F, true},  {0x0222, 0x0233, true},  {0x0246, 0x024F, true},  {0x03D8, 0x03EF, true},
    {0x0460, 0x0481, true},  {0x048A, 0x04BF, true},  {0x04C1, 0x04CE, false}, {0x04D0, 0x052F, true},
    {0x1E00, 0x1E95, true},  {0x1EA0, 0x1EFF, true},
};

// Linear search over ranges that do not overlap, so the first hit is the only one. Null means that
// this table defines no case pair for c.
const PairRange* FindPair(char16_t c)
{
    for (const auto& r : kPairs)
        if (c >= r.first && c <= r.last)
            return &r;
    return nullptr;
}

// Maps one unit to one unit, independent of the program's locale, so a string never changes
// length. Characters without a rule here, surrogates included, come back unchanged.
char16_t ToUpperChar(char16_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? static_cast<char16_t>(c - 0x20) : c;
    // 0xF7 is the division sign, which sits among the letters but has no case. 0xFF is handled
    // separately because its capital lies outside Latin-1, at 0x0178.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF)
        return 0x0178;
    if (c == 0x0131)
        return u'I';
    if (c == 0x017F)
        return u'S';
    // These digraphs have three forms: upper, title and lower case. Both the title and the lower
    // form go to the upper one, which a two-member pair range cannot express.
    if (c == 0x01C5 || c == 0x01C6)
        return 0x01C4;
    if (c == 0x01C8 || c == 0x01C9)
        return 0x01C7;
    if (c == 0x01CB || c == 0x01CC)
        return 0x01CA;
    if (c == 0x01F2 || c == 0x01F3)
        return 0x01F1;
    // Greek
    if ((c >= 0x03B1 && c <= 0x03C1) || (c >= 0x03C3 && c <= 0x03CB))
        return static_cast<char16_t>(c - 0x20);
    // Final sigma shares its capital with ordinary sigma, and 0x03C2 - 0x20 would land on the
    // unassigned 0x03A2. Lowering the result gives 0x03C3, so this mapping does not round-trip.
    if (c == 0x03C2)
        return 0x03A3;
    if (c == 0x03AC)
        return 0x0386;
    if (c >= 0x03AD && c <= 0x03AF)
        return static_cast<char16_t>(c - 0x25);
    if (c == 0x03CC)
        return 0x038C;
    if (c == 0x03CD || c == 0x03CE)
        return static_cast<char16_t>(c - 0x3F);
    // Cyrillic
    if (c >= 0x0430 && c <= 0x044F)
        return static_cast<char16_t>(c - 0x20);
    if (c >= 0x0450 && c <= 0x045F)
        return static_cast<char16_t>(c - 0x50);
    if (c == 0x04CF)
        return 0x04C0;
    if (const PairRange* r = FindPair(c)) {
        const bool isEven = (c % 2) == 0;
        // For 0x0101 in an upper-even range, the odd code is the lower case, so 0x0100 is
        // returned. The bound keeps the result inside the matched range.
        if (isEven != r->upperEven && c - 1 >= r->first)
            return static_cast<char16_t>(c - 1);
    }
    return c;
}

// Counterpart of ToUpperChar, with the same one-unit rule. CompareNoCase folds through this
// function, so a change here also changes which strings compare equal without case.
char16_t ToLowerChar(char16_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 0x20) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 0x20);
    if (c == 0x0178)
        return 0x00FF;
    if (c == 0x0130)
        return u'i';
    if (c == 0x01C4 || c == 0x01C5)
        return 0x01C6;
    if (c == 0x01C7 || c == 0x01C8)
        return 0x01C9;
    if (c == 0x01CA || c == 0x01CB)
        return 0x01CC;
    if (c == 0x01F1 || c == 0x01F2)
        return 0x01F3;
    // Greek
    if ((c >= 0x0391 && c <= 0x03A1) || (c >= 0x03A3 && c <= 0x03AB))
        return static_cast<char16_t>(c + 0x20);
    if (c == 0x0386)
        return 0x03AC;
    if (c >= 0x0388 && c <= 0x038A)
        return static_cast<char16_t>(c + 0x25);
    if (c == 0x038C)
        return 0x03CC;
    if (c == 0x038E || c == 0x038F)
        return static_cast<char16_t>(c + 0x3F);
    // Cyrillic
    if (c >= 0x0410 && c <= 0x042F)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F)
        return static_cast<char16_t>(c + 0x50);
    if (c == 0x04C0)
        return 0x04CF;
    if (const PairRange* r = FindPair(c)) {
        const bool isEven = (c % 2) == 0;
        // The mirror of the test in ToUpperChar: a code whose parity matches the upper case moves
        // up by one, so 0x0139 in an upper-odd range gives 0x013A.
        if (isEven == r->upperEven && c + 1 <= r->last)
            return static_cast<char16_t>(c + 1);
    }
    return c;
}

// Null counts as length zero, which lets Replace reject null and empty search text with one test.
std::size_t Length16(const char16_t* s)
{
    std::size_t n = 0;
    if (s)
        while (s[n])
            ++n;
    return n;
}

// The set is a NUL-terminated list, so NUL itself can never be a member. A null set behaves like
// an empty one, and the span and trim methods rely on that.
bool InSet(char16_t c, const char16_t* set)
{
    if (!set)
        return false;
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

bool IsTrimSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// Compares by numeric unit value, not by language rules, and reduces the result to -1, 0 or 1.
int CompareOrdinal(const std::u16string& a, const std::u16string& b)
{
    const int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// ---- printf engine ----

// Formatted numbers and fields are bounded so a bad format cannot ask for huge memory.
constexpr int kMaxWidth = 4096;
// Applied while digits are still being read as well as to '*' arguments, so every Spec built by
// FormatList stays within both limits.
constexpr int kMaxPrecision = 512;

// One parsed conversion specification. FormatList fills it before the matching argument is
// fetched.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    // -1 means that no precision was given, which differs from 0: "%.0d" prints nothing for the
    // value zero, while "%d" prints "0".
    int precision = -1;
    bool wide64 = false;  // ll, I64, q, j, z, I
    bool narrow = false;  // h: %hs, %hc take UTF-8 / 8-bit characters
    bool longMod = false; // l, w: %ls, %lc take UTF-16
};

// Hands out arguments strictly in order. It borrows the array, which must outlive it, and a null
// array counts as empty. Next returns null once the arguments run out, so a format that asks for
// too many never reads past the end.
class ArgReader {
public:
    ArgReader(const CFormatArg* args, std::size_t n) : m_args(args), m_n(args ? n : 0) {}
    const CFormatArg* Next() { return m_pos < m_n ? &m_args[m_pos++] : nullptr; }

private:
    const CFormatArg* m_args;
    std::size_t m_n;
    std::size_t m_pos = 0;
};

// Casting a double outside the target range is undefined in C++, so NaN becomes 0 and values
// beyond the range saturate. The upper test uses >= because the constant is 2^63, one more than
// LLONG_MAX, which a double cannot hold exactly.
long long DoubleToLL(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9.2233720368547758e18)
        return LLONG_MAX;
    if (d <= -9.2233720368547758e18)
        return LLONG_MIN;
    return static_cast<long long>(d);
}

// Accepts null, so a '*' without an argument reads as 0. Strings also give 0. An unsigned value
// above LLONG_MAX comes back negative, which is why FormatInteger reads the UInt kind directly.
long long ArgAsInt(const CFormatArg* a)
{
    if (!a)
        return 0;
    switch (a->kind) {
    case CFormatArg::Int: return a->i;
    case CFormatArg::UInt: return static_cast<long long>(a->u);
    case CFormatArg::Double: return DoubleToLL(a->d);
    case CFormatArg::Ptr: return static_cast<long long>(reinterpret_cast<std::uintptr_t>(a->p));
    case CFormatArg::Str16:
    case CFormatArg::Str8: return 0;
    }
    return 0;
}

// The argument must not be null here; callers test it first. Non-string kinds keep their 64-bit
// pattern through the round trip via ArgAsInt.
unsigned long long ArgAsAddress(const CFormatArg* a)
{
    switch (a->kind) {
    case CFormatArg::Str16: return reinterpret_cast<std::uintptr_t>(a->s16);
    case CFormatArg::Str8: return reinterpret_cast<std::uintptr_t>(a->s8);
    default: return static_cast<unsigned long long>(ArgAsInt(a));
    }
}

// Also needs a non-null argument. Strings and pointers have no numeric reading here and give 0.0.
double ArgAsDouble(const CFormatArg* a)
{
    switch (a->kind) {
    case CFormatArg::Int: return static_cast<double>(a->i);
    case CFormatArg::UInt: return static_cast<double>(a->u);
    case CFormatArg::Double: return a->d;
    default: return 0.0;
    }
}

void Pad(std::u16string& out, int n, char16_t ch)
{
    // A zero or negative count adds nothing; cast to size_t, a negative one would become an
    // enormous length.
    if (n > 0)
        out.append(static_cast<std::size_t>(n), ch);
}

// Emits a field: prefix (sign or 0x), zero padding, body, honouring width and '-'.
void EmitField(std::u16string& out, const Spec& sp, const std::u16string& prefix, const std::u16string& body,
               bool zeroPad)
{
    const int len = static_cast<int>(prefix.size() + body.size());
    // Width is a minimum: a field that is already longer is written whole, never cut.
    const int pad = sp.width > len ? sp.width - len : 0;
    if (sp.left) {
        out += prefix;
        out += body;
        Pad(out, pad, u' ');
    } else if (zeroPad) {
        // The zeros go between prefix and body, so 42 with "%+06d" becomes "+00042". The '-' flag
        // is tested first and so overrides '0'.
        out += prefix;
        Pad(out, pad, u'0');
        out += body;
    } else {
        Pad(out, pad, u' ');
        out += prefix;
        out += body;
    }
}

// Digits come out lowest first and are then copied in reverse. The do-while makes zero produce
// "0", and 72 characters exceed the 22 that a 64-bit value needs in octal.
std::u16string Digits(unsigned long long v, unsigned base, bool upper)
{
    const char* d = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buf[72];
    int n = 0;
    do {
        buf[n++] = d[v % base];
        v /= base;
    } while (v);
    std::u16string s;
    s.reserve(static_cast<std::size_t>(n));
    while (n > 0)
        s += static_cast<char16_t>(buf[--n]);
    return s;
}

// Splits the value into sign and magnitude, builds the digits, applies the precision as a minimum
// digit count, then adds the prefix. An argument of kind UInt is never treated as negative, even
// with %d.
void FormatInteger(std::u16string& out, const Spec& sp, char conv, const CFormatArg* a)
{
    bool negative = false;
    unsigned long long mag = 0;
    const bool isSigned = conv == 'd' || conv == 'i';
    if (a->kind == CFormatArg::UInt) {
        mag = a->u;
    } else {
        const long long v = ArgAsInt(a);
        if (isSigned) {
            negative = v < 0;
            // Subtracting in unsigned arithmetic gives the right magnitude for LLONG_MIN too,
            // where negating the signed value would overflow.
            mag = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        } else if (v < 0 && !sp.wide64 && v >= INT32_MIN) {
            mag = static_cast<std::uint32_t>(v);  // 32-bit two's complement
        } else {
            mag = static_cast<unsigned long long>(v);
        }
    }
    unsigned base = 10;
    if (conv == 'x' || conv == 'X')
        base = 16;
    else if (conv == 'o')
        base = 8;

    std::u16string body;
    if (!(sp.precision == 0 && mag == 0))
        body = Digits(mag, base, conv == 'X');
    if (sp.precision > static_cast<int>(body.size()))
        body.insert(0, static_cast<std::size_t>(sp.precision) - body.size(), u'0');

    std::u16string prefix;
    if (isSigned) {
        if (negative)
            prefix = u"-";
        else if (sp.plus)
            prefix = u"+";
        else if (sp.space)
            prefix = u" ";
    } else if (sp.alt && mag != 0) {
        if (conv == 'x')
            prefix = u"0x";
        else if (conv == 'X')
            prefix = u"0X";
    }
    // '#' with %o promises a leading zero. It is added only if the precision has not supplied one,
    // and it turns the empty body of "%#.0o" with value zero into "0".
    if (conv == 'o' && sp.alt && (body.empty() || body[0] != u'0'))
        body.insert(0, 1, u'0');
    // An explicit precision switches zero padding off: 7 with "%05.2d" gives three spaces and
    // "07".
    EmitField(out, sp, prefix, body, sp.zero && sp.precision < 0);
}

// Numbers are written with the "C" locale whatever the program set (a '.' decimal point).
class CNumericLocale {
public:
    // uselocale affects only the calling thread, so other threads keep their formatting. The "C"
    // locale object is created once and shared by later uses.
    CNumericLocale()
    {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (cLocale)
            m_old = uselocale(cLocale);
    }
    ~CNumericLocale()
    {
        // m_old is null when the "C" locale could not be created; nothing was switched then, so
        // nothing is restored.
        if (m_old)
            uselocale(m_old);
    }
    // A copy would restore the old locale a second time, possibly after other code had changed it.
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_old = static_cast<locale_t>(nullptr);
};

// Rebuilds a narrow format from the parsed flags and lets snprintf do the conversion, padding
// included, so EmitField is not used here. Modifiers such as 'L' are left out because the value
// passed is a plain double.
void FormatFloat(std::u16string& out, const Spec& sp, char conv, double v)
{
    // Must stay a named object at function scope: both snprintf calls need the same locale, or the
    // length measured by the first would not fit the second.
    const CNumericLocale numeric;
    char fmt[32];
    int k = 0;
    fmt[k++] = '%';
    if (sp.left)
        fmt[k++] = '-';
    if (sp.plus)
        fmt[k++] = '+';
    if (sp.space)
        fmt[k++] = ' ';
    if (sp.alt)
        fmt[k++] = '#';
    if (sp.zero)
        fmt[k++] = '0';
    fmt[k++] = '*';
    fmt[k++] = '.';
    fmt[k++] = '*';
    fmt[k++] = conv;
    fmt[k] = 0;
    const int prec = sp.precision < 0 ? 6 : sp.precision;
    char small[128];
    int n = std::snprintf(small, sizeof small, fmt, sp.width, prec, v);
    if (n < 0)
        return;
    // snprintf returns the full length without the terminator, so n equal to the buffer size
    // already means truncation. Wide fields and large values with %f, such as 1e200, take the
    // second pass with n + 1 bytes.
    if (static_cast<std::size_t>(n) < sizeof small) {
        for (int i = 0; i < n; ++i)
            out += static_cast<char16_t>(static_cast<unsigned char>(small[i]));
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt, sp.width, prec, v);
    for (int i = 0; i < n; ++i)
        out += static_cast<char16_t>(static_cast<unsigned char>(big[static_cast<std::size_t>(i)]));
}

// Fills up to the full pointer size, 16 upper-case digits where pointers have 8 bytes. Width and
// '-' still apply, but '0' has no effect.
void FormatPointer(std::u16string& out, const Spec& sp, const CFormatArg* a)
{
    std::u16string body = Digits(ArgAsAddress(a), 16, true);
    const std::size_t digits = sizeof(void*) * 2;
    if (body.size() < digits)
        body.insert(0, digits - body.size(), u'0');
    EmitField(out, sp, std::u16string(), body, false);
}

// The text a %s argument stands for.
std::u16string StringOf(const CFormatArg* a, int precision)
{
    std::u16string s;
    switch (a->kind) {
    case CFormatArg::Str16:
        if (!a->s16) {
            s = u"(null)";
        } else if (precision >= 0) {
            // Do not read past the precision: the text need not be terminated.
            std::size_t n = 0;
            while (n < static_cast<std::size_t>(precision) && a->s16[n])
                ++n;
            s.assign(a->s16, n);
        } else {
            s = a->s16;
        }
        break;
    case CFormatArg::Str8:
        if (!a->s8)
            s = u"(null)";
        else
            DecodeUtf8(a->s8, s);
        break;
    case CFormatArg::Ptr:
        if (!a->p)
            s = u"(null)";
        else
            s = Digits(reinterpret_cast<std::uintptr_t>(a->p), 16, true);
        break;
    case CFormatArg::Int: {
        const long long v = a->i;
        s = Digits(v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v), 10, false);
        if (v < 0)
            s.insert(0, 1, u'-');
        break;
    }
    case CFormatArg::UInt:
        s = Digits(a->u, 10, false);
        break;
    case CFormatArg::Double: {
        Spec g;
        FormatFloat(s, g, 'g', a->d);
        break;
    }
    }
    if (precision >= 0 && s.size() > static_cast<std::size_t>(precision)) {
        s.resize(static_cast<std::size_t>(precision));
    }
    // Never end on half of a surrogate pair.
    if (precision >= 0 && !s.empty() && IsHighSurrogate(s.back()))
        s.pop_back();
    return s;
}

// Gives the text of a %c argument. A number is taken as a code point and may yield two units; a
// string contributes its first unit, and a pointer nothing.
std::u16string CharOf(const CFormatArg* a)
{
    std::u16string s;
    switch (a->kind) {
    case CFormatArg::Int:
    case CFormatArg::UInt:
    case CFormatArg::Double: {
        const long long v = ArgAsInt(a);
        if (v >= 0 && v <= 0x10FFFF)
            AppendCodePoint(s, static_cast<char32_t>(v));
        else
            s += static_cast<char16_t>(static_cast<std::uint16_t>(v));
        break;
    }
    case CFormatArg::Str16:
        if (a->s16 && a->s16[0])
            s += a->s16[0];
        break;
    case CFormatArg::Str8:
        if (a->s8 && a->s8[0]) {
            std::u16string t;
            DecodeUtf8(a->s8, t);
            if (!t.empty())
                s += t[0];
        }
        break;
    case CFormatArg::Ptr:
        break;
    }
    return s;
}

// Compares in 64 bits before narrowing, so large '*' arguments saturate instead of wrapping. lo
// must not exceed hi.
int ClampInt(long long v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : static_cast<int>(v));
}

} // namespace

// ---- construction and conversion ----

CString::CString(const char* utf8)
{
    if (utf8)
        DecodeUtf8(utf8, m_str);
}

// Decodes the whole std::string including embedded NULs, whereas the pointer constructor stops at
// the first one.
CString::CString(const std::string& utf8)
{
    DecodeUtf8(utf8, m_str);
}

CString& CString::operator=(const char* utf8)
{
    // Decoding into a temporary is needed because DecodeUtf8 appends; done directly on m_str, it
    // would keep the old text. Null assigns the empty string.
    std::u16string s;
    if (utf8)
        DecodeUtf8(utf8, s);
    m_str = std::move(s);
    return *this;
}

CString CString::FromUtf8(std::string_view utf8)
{
    CString r;
    DecodeUtf8(utf8, r.m_str);
    return r;
}

// Each byte gives exactly one unit. Bytes 80..9F go through the table, so 0x80 becomes U+20AC, and
// the rest keep their value.
CString CString::FromAnsi(const char* p, std::size_t n)
{
    CString r;
    if (!p)
        return r;
    r.m_str.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        r.m_str += (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
    }
    return r;
}

std::string CString::ToUtf8() const
{
    std::string out;
    EncodeUtf8(m_str.data(), m_str.size(), out);
    return out;
}

// Lossy: what code page 1252 lacks becomes '?', with a surrogate pair counted as one character and
// so written as one '?'.
std::string CString::ToAnsi() const
{
    std::string out;
    out.reserve(m_str.size());
    for (std::size_t i = 0; i < m_str.size(); ++i) {
        const char16_t c = m_str[i];
        if (IsHighSurrogate(c) && i + 1 < m_str.size() && IsLowSurrogate(m_str[i + 1])) {
            out += '?';  // one character outside the code page
            ++i;
            continue;
        }
        out += AnsiFromChar(c);
    }
    return out;
}

// ---- buffer ----

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<std::size_t>(nMinBufLength), u'\0');
    return m_str.data();
}

LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(static_cast<std::size_t>(nNewLength > 0 ? nNewLength : 0), u'\0');
    return m_str.data();
}

// A negative length means "up to the first NUL": after GetBuffer(10) on an empty string and
// writing "abc", the string is cut to 3. Without a NUL, or with a length above the current size,
// nothing changes.
void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0) {
        const std::size_t z = m_str.find(u'\0');
        if (z != std::u16string::npos)
            m_str.resize(z);
    } else if (static_cast<std::size_t>(nNewLength) <= m_str.size()) {
        m_str.resize(static_cast<std::size_t>(nNewLength));
    }
}

// ---- comparison ----

int CString::Compare(const char16_t* psz) const
{
    const std::u16string_view a(m_str);
    const std::u16string_view b(psz ? psz : u"");
    const int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Folds copies of both sides to lower case, not upper. This decides the order against characters
// between the two alphabets: "Z" sorts after "_" here but before it in Compare.
int CString::CompareNoCase(const char16_t* psz) const
{
    CString a(*this);
    CString b(psz);
    a.MakeLower();
    b.MakeLower();
    return CompareOrdinal(a.m_str, b.m_str);
}

// ---- extraction ----

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, INT_MAX);
}

// Out-of-range arguments are clamped, never rejected. A negative start becomes 0 without
// shortening the count, so Mid(-2, 3) of "hello" gives "hel".
CString CString::Mid(int nFirst, int nCount) const
{
    const int len = GetLength();
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst >= len)
        return CString();
    // Subtracting is deliberate in form: nFirst + nCount would overflow for the INT_MAX that the
    // one-argument overload passes.
    if (nCount > len - nFirst)
        nCount = len - nFirst;
    return CString(m_str.substr(static_cast<std::size_t>(nFirst), static_cast<std::size_t>(nCount)));
}

CString CString::Left(int nCount) const
{
    const int n = ClampInt(nCount, 0, GetLength());
    return CString(m_str.substr(0, static_cast<std::size_t>(n)));
}

CString CString::Right(int nCount) const
{
    const int n = ClampInt(nCount, 0, GetLength());
    return CString(m_str.substr(m_str.size() - static_cast<std::size_t>(n)));
}

// Returns the leading run made up of set members. A null or empty set gives an empty result here,
// and the whole string in SpanExcluding.
CString CString::SpanIncluding(const char16_t* pszCharSet) const
{
    std::size_t n = 0;
    while (n < m_str.size() && InSet(m_str[n], pszCharSet))
        ++n;
    return CString(m_str.substr(0, n));
}

CString CString::SpanExcluding(const char16_t* pszCharSet) const
{
    std::size_t n = 0;
    while (n < m_str.size() && !InSet(m_str[n], pszCharSet))
        ++n;
    return CString(m_str.substr(0, n));
}

// iStart is the cursor between calls, and the end is signalled by -1 there, not by the empty
// return value. Runs of delimiters are skipped, so empty tokens never appear: "a,,b" with ","
// gives "a" (iStart 2), "b" (iStart 5), then -1.
CString CString::Tokenize(const char16_t* pszTokens, int& iStart) const
{
    const int len = GetLength();
    if (iStart < 0 || iStart > len) {
        iStart = -1;
        return CString();
    }
    if (!pszTokens || !*pszTokens) {
        // No delimiters: the rest is one token.
        if (iStart < len) {
            CString r = Mid(iStart);
            // One past the length is still a successful result; the next call sees iStart > len
            // and reports the end.
            iStart = len + 1;
            return r;
        }
        iStart = -1;
        return CString();
    }
    int from = iStart;
    while (from < len && InSet(m_str[static_cast<std::size_t>(from)], pszTokens))
        ++from;
    if (from >= len) {
        iStart = -1;
        return CString();
    }
    int to = from;
    while (to < len && !InSet(m_str[static_cast<std::size_t>(to)], pszTokens))
        ++to;
    iStart = to + 1;
    return Mid(from, to - from);
}

// ---- changes ----

CString& CString::MakeUpper()
{
    for (auto& c : m_str)
        c = ToUpperChar(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (auto& c : m_str)
        c = ToLowerChar(c);
    return *this;
}

// Reversing by units flips each pair into low-high order, so a second pass swaps those back: 'a'
// D83D DE00 becomes DE00 D83D 'a', then D83D DE00 'a'.
CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    // Put surrogate pairs back in order.
    for (std::size_t i = 0; i + 1 < m_str.size(); ++i) {
        if (IsLowSurrogate(m_str[i]) && IsHighSurrogate(m_str[i + 1])) {
            std::swap(m_str[i], m_str[i + 1]);
            // Steps over the repaired pair so that its low half is not matched against a following
            // high one.
            ++i;
        }
    }
    return *this;
}

int CString::Replace(char16_t chOld, char16_t chNew)
{
    if (chOld == chNew)
        return 0;
    int n = 0;
    for (auto& c : m_str) {
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    }
    return n;
}

// Returns the number of replacements. Matches are taken left to right without overlap, and
// inserted text is not searched again: replacing "aa" by "a" in "aaa" gives "aa" and a count of 1.
// A null replacement deletes the matches.
int CString::Replace(const char16_t* pszOld, const char16_t* pszNew)
{
    const std::size_t oldLen = Length16(pszOld);
    // An empty search text matches at every position without advancing, so the loop below would
    // never end.
    if (oldLen == 0)
        return 0;
    const std::u16string_view from(pszOld, oldLen);
    const std::u16string_view to(pszNew ? pszNew : u"");
    std::size_t pos = m_str.find(from);
    if (pos == std::u16string::npos)
        return 0;
    std::u16string out;
    out.reserve(m_str.size());
    std::size_t last = 0;
    int n = 0;
    while (pos != std::u16string::npos) {
        out.append(m_str, last, pos - last);
        out.append(to);
        last = pos + oldLen;
        ++n;
        pos = m_str.find(from, last);
    }
    out.append(m_str, last, std::u16string::npos);
    // m_str is replaced only after the last read, so both arguments may point into this same
    // string.
    m_str = std::move(out);
    return n;
}

// std::remove only moves the kept units forward; erase then drops the leftover tail, and the size
// difference is the count.
int CString::Remove(char16_t ch)
{
    const std::size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

// An index past the end appends and a negative one inserts at the front. The new length is
// returned, not the position.
int CString::Insert(int nIndex, char16_t ch)
{
    const int i = ClampInt(nIndex, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(i), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char16_t* psz)
{
    const int i = ClampInt(nIndex, 0, GetLength());
    if (psz && *psz)
        m_str.insert(static_cast<std::size_t>(i), psz);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    const int len = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nCount > 0 && nIndex < len) {
        // The count is limited by subtraction, so a huge nCount means "to the end" and cannot
        // overflow.
        const int n = nCount > len - nIndex ? len - nIndex : nCount;
        m_str.erase(static_cast<std::size_t>(nIndex), static_cast<std::size_t>(n));
    }
    return GetLength();
}

CString& CString::Trim()
{
    // Trimming the right end first means the erase at the front moves only text that will be kept.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char16_t chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString& CString::Trim(const char16_t* pszTargets)
{
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft()
{
    std::size_t n = 0;
    while (n < m_str.size() && IsTrimSpace(m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char16_t chTarget)
{
    std::size_t n = 0;
    while (n < m_str.size() && m_str[n] == chTarget)
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const char16_t* pszTargets)
{
    std::size_t n = 0;
    while (n < m_str.size() && InSet(m_str[n], pszTargets))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    std::size_t n = m_str.size();
    while (n > 0 && IsTrimSpace(m_str[n - 1]))
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(char16_t chTarget)
{
    std::size_t n = m_str.size();
    while (n > 0 && m_str[n - 1] == chTarget)
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(const char16_t* pszTargets)
{
    std::size_t n = m_str.size();
    while (n > 0 && InSet(m_str[n - 1], pszTargets))
        --n;
    m_str.resize(n);
    return *this;
}

// ---- searching ----

int CString::Find(char16_t ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    if (nStart >= GetLength())
        return -1;
    const std::size_t p = m_str.find(ch, static_cast<std::size_t>(nStart));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char16_t* pszSub, int nStart) const
{
    if (!pszSub)
        return -1;
    if (nStart < 0)
        nStart = 0;
    // Unlike the single-character search, a start equal to the length is allowed, because an empty
    // search text is found there.
    if (nStart > GetLength())
        return -1;
    const std::size_t p = m_str.find(pszSub, static_cast<std::size_t>(nStart));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char16_t ch) const
{
    const std::size_t p = m_str.rfind(ch);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char16_t* pszCharSet) const
{
    for (std::size_t i = 0; i < m_str.size(); ++i)
        if (InSet(m_str[i], pszCharSet))
            return static_cast<int>(i);
    return -1;
}

// ---- formatting ----

CString CString::FormatList(const char16_t* pszFormat, const CFormatArg* args, std::size_t nArgs)
{
    std::u16string out;
    if (!pszFormat)
        return CString();
    ArgReader rd(args, nArgs);
    const char16_t* p = pszFormat;
    while (*p) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        // Remembered so that a cut-off or unknown specification can be copied to the output
        // exactly as written.
        const char16_t* specStart = p;
        ++p;
        if (*p == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        Spec sp;
        // Flags may come in any order and repeat. Zeros are consumed here before the width is
        // read, so "%05d" means flag '0' and width 5.
        for (;; ++p) {
            if (*p == u'-')
                sp.left = true;
            else if (*p == u'+')
                sp.plus = true;
            else if (*p == u' ')
                sp.space = true;
            else if (*p == u'#')
                sp.alt = true;
            else if (*p == u'0')
                sp.zero = true;
            else
                break;
        }
        if (*p == u'*') {
            ++p;
            const CFormatArg* a = rd.Next();
            long long w = ArgAsInt(a);
            // A negative '*' width means left alignment: -6 acts like "%-6d".
            if (w < 0) {
                sp.left = true;
                w = -w;
            }
            sp.width = ClampInt(w, 0, kMaxWidth);
        } else {
            long long w = 0;
            while (*p >= u'0' && *p <= u'9') {
                // Limiting at each step keeps w * 10 small however many digits follow.
                w = std::min<long long>(w * 10 + (*p - u'0'), kMaxWidth);
                ++p;
            }
            sp.width = static_cast<int>(w);
        }
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                const CFormatArg* a = rd.Next();
                const long long v = ArgAsInt(a);
                // A negative '*' precision counts as not given, while a '.' without digits yields
                // precision 0 in the other branch.
                sp.precision = v < 0 ? -1 : ClampInt(v, 0, kMaxPrecision);
            } else {
                long long v = 0;
                while (*p >= u'0' && *p <= u'9') {
                    v = std::min<long long>(v * 10 + (*p - u'0'), kMaxPrecision);
                    ++p;
                }
                sp.precision = static_cast<int>(v);
            }
        }
        // Length modifiers: they only choose the string width and the 32/64-bit view of negatives.
        for (bool more = true; more;) {
            switch (*p) {
            case u'h': sp.narrow = true; ++p; break;
            case u'l':
                if (p[1] == u'l') {
                    sp.wide64 = true;
                    p += 2;
                } else {
                    sp.longMod = true;
                    ++p;
                }
                break;
            case u'w': sp.longMod = true; ++p; break;
            case u'L': ++p; break;
            case u'q': case u'j': case u'z': case u't': sp.wide64 = true; ++p; break;
            case u'I':
                // The && chain stops at the first mismatch, so the look-ahead never passes the
                // terminating NUL.
                if (p[1] == u'6' && p[2] == u'4') {
                    sp.wide64 = true;
                    p += 3;
                } else if (p[1] == u'3' && p[2] == u'2') {
                    p += 3;
                } else {
                    sp.wide64 = true;
                    ++p;
                }
                break;
            default: more = false; break;
            }
        }
        const char16_t conv = *p;
        if (conv == 0) {
            out.append(specStart, p);  // a conversion cut off by the end of the format
            break;
        }
        // p moves past the letter before dispatch, so the default case below copies the whole
        // specification including it.
        ++p;
        switch (conv) {
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': {
            if (const CFormatArg* a = rd.Next())
                FormatInteger(out, sp, static_cast<char>(conv), a);
            break;
        }
        case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A': {
            if (const CFormatArg* a = rd.Next())
                FormatFloat(out, sp, static_cast<char>(conv), ArgAsDouble(a));
            break;
        }
        case u'c': case u'C': {
            if (const CFormatArg* a = rd.Next()) {
                Spec s = sp;
                s.precision = -1;
                EmitField(out, s, std::u16string(), CharOf(a), false);
            }
            break;
        }
        case u's': case u'S': {
            if (const CFormatArg* a = rd.Next())
                EmitField(out, sp, std::u16string(), StringOf(a, sp.precision), false);
            break;
        }
        case u'p': {
            if (const CFormatArg* a = rd.Next())
                FormatPointer(out, sp, a);
            break;
        }
        case u'%':
            EmitField(out, sp, std::u16string(), u"%", false);
            break;
        case u'n':
            // The argument is still consumed, which keeps the following conversions matched to
            // theirs.
            rd.Next();  // never written through
            break;
        default:
            out.append(specStart, p);  // unknown conversion: keep the text
            break;
        }
    }
    return CString(std::move(out));
}

// ---- string table ----

namespace {
// Function-local statics are built on first use, with thread-safe initialisation, so strings can
// be registered from static constructors in other source files.
std::mutex& StringTableMutex()
{
    static std::mutex m;
    return m;
}
std::unordered_map<UINT, std::u16string>& StringTable()
{
    static std::unordered_map<UINT, std::u16string> t;
    return t;
}
} // namespace

// Registering an ID again replaces its earlier text.
void AfxSetStringResource(UINT nID, const CString& text)
{
    std::lock_guard<std::mutex> lock(StringTableMutex());
    StringTable()[nID] = text.str();
}

BOOL AfxLookupStringResource(UINT nID, CString& text)
{
    std::lock_guard<std::mutex> lock(StringTableMutex());
    const auto it = StringTable().find(nID);
    if (it == StringTable().end())
        return FALSE;
    // The new string is made while the lock is held, since another thread could otherwise replace
    // the entry during the read. When the ID is missing, text stays untouched, so LoadString keeps
    // the old contents on FALSE.
    text = CString(it->second);
    return TRUE;
}

BOOL CString::LoadString(UINT nID)
{
    return AfxLookupStringResource(nID, *this);
}

std::ostream& operator<<(std::ostream& os, const CString& s)
{
    // Goes out as one std::string, so a width set on the stream counts UTF-8 bytes.
    return os << s.ToUtf8();
}
