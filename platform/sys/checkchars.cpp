/*
 * Computes barcode check characters from a weighted digit sum modulo 11, from the positions of
 * characters in an alphabet, or from digits weighted 1 and 3. The alphabet variants differ only in
 * the table, modulus and complement they hand to ModuloCheck. Computed check characters go through
 * Result, which applies nAppend; rejected input returns before that.
 */
#include "checkchars.h"
#include "sys_p.h"

namespace {

const char16_t* const kCode39 = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// The first 43 characters are those of kCode39, so they have the same values; the rest continue
// from there, 'a' being 43.
const char16_t* const kCode39Ext = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%abcdefghijklmnopqrstuvwxyz{|}";
const char16_t* const kCodabar = u"0123456789-$:/.+ABCD";

using sysdetail::IsDigit;

CString Result(const CString& strData, char16_t check, int nAppend)
{
    return nAppend == 1 ? strData + check : CString(check);
}

// The sum of the alphabet values of the data; false when a character is not in the alphabet.
bool AlphabetSum(const CString& strData, const char16_t* alphabet, long long& sum)
{
    const std::u16string letters(alphabet);
    sum = 0;
    for (char16_t c : strData.str()) {
        const std::size_t v = letters.find(c);
        if (v == std::u16string::npos)
            return false;
        sum += static_cast<long long>(v);
    }
    return true;
}

// The remainder indexes the alphabet, which must therefore hold at least modulus characters. "AB"
// in Code 39 sums to 10 + 11 = 21 and gives 'L'.
CString ModuloCheck(const CString& strData, const char16_t* alphabet, int modulus, bool bComplement, int nAppend)
{
    long long sum = 0;
    if (!AlphabetSum(strData, alphabet, sum))
        return nAppend == 1 ? strData : CString();
    long long index = sum % modulus;
    // The outer modulo turns a remainder of 0 into index 0 instead of 16. For Codabar a sum of 18
    // leaves 2, which becomes 14, the '.'.
    if (bComplement)
        index = (modulus - index) % modulus;
    return Result(strData, alphabet[index], nAppend);
}

}  // namespace

CString CheckCharCustomMod11(const CString& strData, const CString& strWeights, int nAppend)
{
    if (strData.GetLength() != strWeights.GetLength())
        return strData;
    long long sum = 0;
    for (int i = 0; i < strData.GetLength(); ++i) {
        if (!IsDigit(strData[i]) || !IsDigit(strWeights[i]))
            return CString(u"X");
        sum += (strData[i] - u'0') * (strWeights[i] - u'0');
    }
    const int r = static_cast<int>(sum % 11);
    // Remainders 2 to 10 give '9' down to '1'; for 0 and 1, 11 - r would not fit one digit.
    const char16_t check = r == 0 ? u'5' : r == 1 ? u'0' : static_cast<char16_t>(u'0' + 11 - r);
    return Result(strData, check, nAppend);
}

CString CheckCharPznMod11(const CString& strData, int nAppend)
{
    long long sum = 0;
    for (int i = 0; i < strData.GetLength(); ++i) {
        if (!IsDigit(strData[i]))
            return CString(u"X");
        // "1234567" sums to 168, which leaves 3 modulo 11.
        sum += static_cast<long long>(strData[i] - u'0') * (i + 2);
    }
    const int r = static_cast<int>(sum % 11);
    return Result(strData, r == 10 ? u'0' : static_cast<char16_t>(u'0' + r), nAppend);
}

CString CheckCharCode39Mod43(const CString& strData, int nAppend)
{
    return ModuloCheck(strData, kCode39, 43, false, nAppend);
}

CString CheckCharCode39ExtMod43(const CString& strData, int nAppend)
{
    return ModuloCheck(strData, kCode39Ext, 43, false, nAppend);
}

CString CheckCharCodabarMod16(const CString& strData, int nAppend)
{
    return ModuloCheck(strData, kCodabar, 16, true, nAppend);
}

CString CheckCharEan13(const CString& strData, int nAppend)
{
    long long sum = 0;
    for (int i = strData.GetLength() - 1; i >= 0; --i) {
        const int d = IsDigit(strData[i]) ? strData[i] - u'0' : 0;
        sum += d;
        if (i % 2 == 1)
            sum += 2 * d;
    }
    // "400638133393" sums to 20 + 3 * 23 = 89, so the check digit is 1; the outer modulo turns 10
    // into 0.
    const int check = static_cast<int>((10 - sum % 10) % 10);
    return Result(strData, static_cast<char16_t>(u'0' + check), nAppend);
}
