/*
 * Converts between text and numbers through from_chars and to_chars, which ignore the locale. The
 * readers all go through WideStringToDouble, which copies just the characters of the number into a
 * plain string before converting it; StringToInteger then truncates and clamps the result.
 * DecimalMagnitude serves the case where the value does not fit a double.
 */
#include "numtext.h"
#include "sys_p.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

using sysdetail::IsDigit;

bool IsSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The power of ten of the first significant digit of a number read above (sign, digits, a
// fraction, an exponent), clamped far outside the range of a double.
long long DecimalMagnitude(const std::string& text)
{
    // For "123.4e5" the 3 integer digits give 2 and the exponent makes it 7; for "0.0012" the 2
    // zeros after the point give -3. Leading zeros of the integer part do not count.
    std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    long long magnitude = 0;
    long long intDigits = 0;
    bool bSignificant = false;
    for (; i < text.size() && text[i] != '.' && text[i] != 'e'; ++i) {
        bSignificant = bSignificant || text[i] != '0';
        intDigits += bSignificant && intDigits < 100000000;
    }
    if (intDigits > 0) {
        magnitude = intDigits - 1;
    } else {
        long long zeros = 0;
        if (i < text.size() && text[i] == '.') {
            for (++i; i < text.size() && text[i] == '0'; ++i)
                zeros += zeros < 100000000;
        }
        magnitude = -(zeros + 1);
    }
    const std::size_t e = text.find('e');
    if (e != std::string::npos) {
        std::size_t k = e + 1;
        const bool bNegative = k < text.size() && text[k] == '-';
        if (k < text.size() && (text[k] == '-' || text[k] == '+'))
            ++k;
        long long exponent = 0;
        // Past the bound further digits are dropped, so exponent stays below 1000000000 and cannot
        // overflow.
        for (; k < text.size(); ++k)
            exponent = exponent < 100000000 ? exponent * 10 + (text[k] - '0') : exponent;
        magnitude += bNegative ? -exponent : exponent;
    }
    return magnitude;
}

}  // namespace

double WideStringToDouble(LPCTSTR psz)
{
    if (psz == nullptr)
        return 0;
    const char16_t* p = psz;
    while (IsSpace(*p))
        ++p;
    std::string text;
    if (*p == u'+' || *p == u'-')
        text += static_cast<char>(*p++);
    bool bDigits = false;
    while (IsDigit(*p)) {
        text += static_cast<char>(*p++);
        bDigits = true;
    }
    if (*p == u'.') {
        text += '.';
        ++p;
        while (IsDigit(*p)) {
            text += static_cast<char>(*p++);
            bDigits = true;
        }
    }
    // No digit means no number, so "-", ".", "inf" and "nan" all read as 0.
    if (!bDigits)
        return 0;
    if (*p == u'e' || *p == u'E') {
        // Looks ahead through q: in "2e" or "2e+x" no digit follows, so the exponent is dropped
        // and the result is 2.
        const char16_t* q = p + 1;
        std::string exp = "e";
        if (*q == u'+' || *q == u'-')
            exp += static_cast<char>(*q++);
        if (IsDigit(*q)) {
            while (IsDigit(*q))
                exp += static_cast<char>(*q++);
            text += exp;
        }
    }
    // from_chars takes no leading '+'.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    const auto r = std::from_chars(begin, text.data() + text.size(), value);
    // from_chars leaves value alone here, so the magnitude decides: 1e400 has 400 and becomes
    // infinity, 1e-400 has -400 and becomes 0.
    if (r.ec == std::errc::result_out_of_range) {
        // too large reads as infinity, too small as zero
        const bool bTiny = DecimalMagnitude(text) < 0;
        value = bTiny ? 0.0 : HUGE_VAL;
        if (text[0] == '-')
            value = -value;
    }
    return value;
}

double StringToDouble(const CString& str)
{
    return WideStringToDouble(str.GetString());
}

long long StringToInteger(const CString& str)
{
    const double d = std::trunc(StringToDouble(str));
    if (std::isnan(d))
        return 0;
    // The literal is 2^63, one past the largest long long. Casting a double outside the range is
    // undefined, so both ends are caught first.
    if (d >= 9.2233720368547758e18)
        return 9223372036854775807LL;
    if (d <= -9.2233720368547758e18)
        return -9223372036854775807LL - 1;
    return static_cast<long long>(d);
}

void FormatDouble(CString& out, const double& value, const int& decimals)
{
    // Independent of the process locale: the decimal point is always '.'.
    const int n = decimals < 0 ? 0 : (decimals > 100 ? 100 : decimals);
    if (!std::isfinite(value)) {
        out = std::isnan(value) ? u"nan" : (value < 0 ? u"-inf" : u"inf");
        return;
    }
    // Room for the longest case: a sign, 309 digits, the point and 100 decimals make 411, so
    // to_chars cannot run out of space.
    std::string buf(420, '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, n);
    buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
    out = CString(buf);
}

CString FormatDouble(double value, int decimals)
{
    CString out;
    FormatDouble(out, value, decimals);
    return out;
}
