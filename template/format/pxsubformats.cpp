#include "pxsubformats.h"

#include "archive.h"
#include "datetime.h"
#include "formatsupport.h"
#include "nlsformat.h"
#include "scripthost.h"
#include "scriptliteral.h"

#include <cmath>
#include <cstdint>

IMPLEMENT_SERIAL(CPXValueDateFormat, CObject, 1)
IMPLEMENT_SERIAL(CPXValueTimeFormat, CPXValueDateFormat, 1)
IMPLEMENT_SERIAL(CPXValueDateTimeFormat, CObject, 1)
IMPLEMENT_SERIAL(CPXValueConvertFormat, CObject, 1)
IMPLEMENT_SERIAL(CPXValueIntegerFormat, CObject, 1)
IMPLEMENT_SERIAL(CPXValueFloatFormat, CPXValueIntegerFormat, 1)
IMPLEMENT_SERIAL(CPXValueExchangeFormat, CObject, 1)
IMPLEMENT_SERIAL(CPXValueReplaceFormat, CObject, 1)
IMPLEMENT_SERIAL(CPXValueScriptFormat, CObject, 1)

namespace {

constexpr int kMaxFormattedDate = 255;

// Trailing "0" characters, then a trailing ".", of a text that holds a ".".
void TrimZeroDecimals(CString& s)
{
    if (s.Find(u'.') < 0)
        return;
    s.TrimRight(u'0');
    s.TrimRight(u'.');
}

void CopyPairs(CStringArray& dstA, CStringArray& dstB, const CStringArray& srcA, const CStringArray& srcB)
{
    dstA.Copy(srcA);
    dstB.Copy(srcB);
}

INT_PTR PairCount(const CStringArray& a, const CStringArray& b)
{
    return a.GetSize() < b.GetSize() ? a.GetSize() : b.GetSize();
}

void StorePairs(CArchive& ar, const CStringArray& a, const CStringArray& b)
{
    const INT_PTR n = PairCount(a, b);
    ar << static_cast<LONG>(n);
    for (INT_PTR i = 0; i < n; ++i)
        ar << a.GetAt(i) << b.GetAt(i);
}

void LoadPairs(CArchive& ar, CStringArray& a, CStringArray& b)
{
    LONG n = 0;
    ar >> n;
    if (n < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(u"negative pair count"));
    // every pair takes at least two bytes
    ar.CheckRemaining(static_cast<ULONGLONG>(n), 2);
    a.RemoveAll();
    b.RemoveAll();
    for (LONG i = 0; i < n; ++i) {
        CString pattern, result;
        ar >> pattern >> result;
        a.Add(pattern);
        b.Add(result);
    }
}

// The number of decimals that "%f" shows once its trailing zeros are gone.
int DecimalsOf(const CString& printed)
{
    CString s = printed;
    TrimZeroDecimals(s);
    const int dot = s.Find(u'.');
    return dot < 0 ? 0 : s.GetLength() - dot - 1;
}

// strtol: blanks, a sign, an optional "0x" for base 16, digits of the base; clamped to 32 bits.
long ReadInBase(const CString& text, int base)
{
    const std::u16string& s = text.str();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r')))
        ++i;
    bool bNegative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        bNegative = s[i++] == u'-';
    if (base == 16 && i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X'))
        i += 2;
    long long v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i];
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'z')
            d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'Z')
            d = c - u'A' + 10;
        else
            break;
        if (d >= base)
            break;
        if (v <= 2147483648LL)
            v = v * base + d;
    }
    if (bNegative)
        v = -v;
    if (v > 2147483647LL)
        return 2147483647L;
    if (v < -2147483648LL)
        return -2147483647L - 1;
    return static_cast<long>(v);
}

}  // namespace

// --- dates and times -----------------------------------------------------------------------

CPXValueDateFormat::CPXValueDateFormat() : m_strPicture(u"yyyy MM dd"), m_dwParseFlags(VAR_DATEVALUEONLY) {}

CPXValueDateFormat::CPXValueDateFormat(const CString& strPicture)
    : m_strPicture(strPicture), m_dwParseFlags(VAR_TIMEVALUEONLY)
{
}

CPXValueTimeFormat::CPXValueTimeFormat() : CPXValueDateFormat(CString(u"HH:mm:ss")) {}

void CPXValueDateFormat::Copy(const CPXValueDateFormat& src)
{
    m_nVersion = src.m_nVersion;
    m_nLocale = src.m_nLocale;
    m_strPicture = src.m_strPicture;
}

void CPXValueDateFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(1) << static_cast<LONG>(m_nLocale) << m_strPicture;
    } else {
        ar >> m_nVersion >> m_nLocale >> m_strPicture;
    }
}

CString CPXValueDateFormat::Apply(const CString& strValue) const
{
    COleDateTime dt;
    if (!ParseLocaleDateTime(strValue, m_dwParseFlags, static_cast<DWORD>(m_nLocale), dt))
        return strValue;
    CString out;
    const bool bOk = m_dwParseFlags == VAR_TIMEVALUEONLY
                         ? NlsFormatTime(static_cast<DWORD>(m_nLocale), m_strPicture, dt, out)
                         : NlsFormatDate(static_cast<DWORD>(m_nLocale), m_strPicture, dt, out);
    if (!bOk || out.GetLength() > kMaxFormattedDate)
        return CString();
    return out;
}

void CPXValueDateTimeFormat::Copy(const CPXValueDateTimeFormat& src)
{
    m_nVersion = src.m_nVersion;
    m_nLocale = src.m_nLocale;
    m_strDatePicture = src.m_strDatePicture;
    m_strTimePicture = src.m_strTimePicture;
}

void CPXValueDateTimeFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(1) << static_cast<LONG>(m_nLocale) << m_strDatePicture << m_strTimePicture;
    } else {
        ar >> m_nVersion >> m_nLocale >> m_strDatePicture >> m_strTimePicture;
    }
}

CString CPXValueDateTimeFormat::Apply(const CString& strValue) const
{
    COleDateTime dt;
    if (!ParseLocaleDateTime(strValue, 0, LOCALE_USER_DEFAULT, dt))
        return strValue;
    CString date, time;
    if (!NlsFormatDate(static_cast<DWORD>(m_nLocale), m_strDatePicture, dt, date) || date.GetLength() > kMaxFormattedDate)
        date.Empty();
    if (!NlsFormatTime(static_cast<DWORD>(m_nLocale), m_strTimePicture, dt, time) || time.GetLength() > kMaxFormattedDate)
        time.Empty();
    return date + time;
}

// --- number bases --------------------------------------------------------------------------

void CPXValueConvertFormat::Copy(const CPXValueConvertFormat& src)
{
    m_nVersion = src.m_nVersion;
    m_nDirection = src.m_nDirection;
    m_nBase = src.m_nBase;
    m_nWidth = src.m_nWidth;
}

void CPXValueConvertFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(1) << static_cast<LONG>(m_nDirection) << static_cast<LONG>(m_nBase)
           << static_cast<LONG>(m_nWidth);
    } else {
        ar >> m_nVersion >> m_nDirection >> m_nBase >> m_nWidth;
    }
}

CString CPXValueConvertFormat::Apply(const CString& strValue)
{
    m_nBase = m_nBase < 2 ? 2 : (m_nBase > 36 ? 36 : m_nBase);
    CString out;
    if (m_nDirection == 0) {
        const long n = ReadInBase(strValue, 10);
        static const char16_t kDigits[] = u"0123456789abcdefghijklmnopqrstuvwxyz";
        if (m_nBase == 10) {
            out.Format(u"%d", static_cast<int>(n));
        } else {
            std::uint32_t u = static_cast<std::uint32_t>(static_cast<std::int32_t>(n));
            std::u16string digits;
            do {
                digits.insert(digits.begin(), kDigits[u % static_cast<std::uint32_t>(m_nBase)]);
                u /= static_cast<std::uint32_t>(m_nBase);
            } while (u != 0);
            out = CString(digits);
        }
    } else {
        out.Format(u"%d", static_cast<int>(ReadInBase(strValue, m_nBase)));
    }
    if (m_nWidth > 0 && out.GetLength() < m_nWidth)
        out = CString(u'0', m_nWidth - out.GetLength()) + out;
    return out;
}

// --- integers and floats -------------------------------------------------------------------

CPXValueFloatFormat::CPXValueFloatFormat()
{
    m_bFloat = true;
    m_nDecimalsCode = 0;
}

void CPXValueIntegerFormat::Copy(const CPXValueIntegerFormat& src)
{
    m_nVersion = src.m_nVersion;
    m_nLocale = src.m_nLocale;
    m_nGrouping = src.m_nGrouping;
    m_nStyle = src.m_nStyle;
    m_nNegativeOrder = src.m_nNegativeOrder;
    m_nDecimalsCode = m_bFloat ? src.m_nDecimalsCode : 1;
}

void CPXValueIntegerFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(1) << static_cast<LONG>(m_nLocale) << static_cast<LONG>(m_nStyle)
           << static_cast<LONG>(m_nGrouping) << static_cast<LONG>(m_nNegativeOrder)
           << static_cast<LONG>(m_bFloat ? m_nDecimalsCode : 1);
    } else {
        LONG decimals = 1;
        ar >> m_nVersion >> m_nLocale >> m_nStyle >> m_nGrouping >> m_nNegativeOrder >> decimals;
        m_nDecimalsCode = m_bFloat ? decimals : 1;
    }
}

CString CPXValueIntegerFormat::Apply(const CString& strValue) const
{
    const int code = m_bFloat ? m_nDecimalsCode : 1;
    if (m_nStyle == styleNumber || m_nStyle == styleCurrency) {
        CString plain = strValue;
        plain.Remove(u',');
        double x = StringToDouble(plain);
        if (x == 0)
            x = 0;  // "-0" is zero: no sign of its own to print
        CString printed;
        FormatDouble(printed, x, 6);
        const int decimals = code == 0 ? DecimalsOf(printed) : code - 1;
        CString out;
        if (m_nStyle == styleNumber) {
            CNumberFormatSpec spec;
            spec.nDigits = decimals;
            spec.nLeadingZero = 1;
            spec.nGrouping = m_nGrouping ? 3 : 0;
            spec.nNegativeOrder = m_nNegativeOrder;
            if (!NlsFormatNumber(printed, spec, out))
                return CString();
            return out;
        }
        CCurrencyFormatSpec spec;
        spec.nDigits = decimals;
        spec.nLeadingZero = 1;
        spec.nGrouping = m_nGrouping ? 3 : 0;
        spec.nNegativeOrder = m_nNegativeOrder;
        spec.nPositiveOrder = 0;
        spec.strSymbol = NlsCurrencySymbol(static_cast<DWORD>(m_nLocale)).Left(6);
        if (spec.strSymbol.IsEmpty())
            spec.strSymbol = u"?";
        // A positive amount takes the layout of the negative order, without the minus sign.
        const bool bPositive = !(x < 0);
        if (!NlsFormatCurrency(bPositive ? CString(u"-") + printed : printed, spec, out))
            return CString();
        if (bPositive)
            out.Remove(u'-');
        if (code == 0)
            TrimZeroDecimals(out);
        return out;
    }
    if (m_nStyle == stylePercent && m_bFloat) {
        const double x = StringToDouble(strValue);
        CString out;
        if (code == 0) {
            FormatDouble(out, x * 100, 6);
        } else {
            const int n = code - 1 > 15 ? 15 : code - 1;
            const double scale = std::pow(10.0, n);
            const double scaled = x * 100 * scale;
            double rounded = scaled;
            // half away from zero, in 64 bits so that large percentages do not wrap
            if (std::fabs(scaled) < 9.0e18) {
                const long long whole = static_cast<long long>(std::fabs(scaled) + 0.5);
                rounded = static_cast<double>(scaled < 0 ? -whole : whole);
            }
            FormatDouble(out, rounded / scale, n);
        }
        TrimZeroDecimals(out);
        if (out == u"-0")
            out = u"0";
        return out + u"%";
    }
    return strValue;
}

// --- exchange tables -----------------------------------------------------------------------

void CPXValueExchangeFormat::Copy(const CPXValueExchangeFormat& src)
{
    m_nVersion = src.m_nVersion;
    CopyPairs(m_arrPatterns, m_arrResults, src.m_arrPatterns, src.m_arrResults);
    m_strDefault = src.m_strDefault;
}

void CPXValueExchangeFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StorePairs(ar, m_arrPatterns, m_arrResults);
        ar << m_strDefault;
    } else {
        LoadPairs(ar, m_arrPatterns, m_arrResults);
        if (m_nVersion >= 8)
            ar >> m_strDefault;
    }
}

bool CPXValueExchangeFormat::Matches(const CString& strPattern, const CString& strValue)
{
    const std::u16string& p = strPattern.str();
    const std::u16string& v = strValue.str();
    std::size_t iv = 0;
    for (std::size_t ip = 0; ip < p.size(); ++ip, ++iv) {
        if (iv >= v.size())
            return false;
        const char16_t c = v[iv];
        char16_t e = p[ip];
        if (e == u'\\') {
            const char16_t want = ip + 1 < p.size() ? p[++ip] : u'\\';
            if (c != want)
                return false;
            continue;
        }
        bool ok;
        switch (e) {
        case u' ': ok = true; break;
        case u'#': ok = c >= u'0' && c <= u'9'; break;
        case u'?': ok = c != u' '; break;
        case u'@': ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); break;
        case u'_': ok = c == u' '; break;
        default: ok = c == e; break;
        }
        if (!ok)
            return false;
    }
    return true;
}

CString CPXValueExchangeFormat::Apply(const CString& strValue) const
{
    const INT_PTR n = PairCount(m_arrPatterns, m_arrResults);
    for (INT_PTR i = 0; i < n; ++i)
        if (Matches(m_arrPatterns.GetAt(i), strValue))
            return m_arrResults.GetAt(i);
    return m_strDefault;
}

// --- replacements --------------------------------------------------------------------------

void CPXValueReplaceFormat::Copy(const CPXValueReplaceFormat& src)
{
    CopyPairs(m_arrSearch, m_arrReplace, src.m_arrSearch, src.m_arrReplace);
}

void CPXValueReplaceFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StorePairs(ar, m_arrSearch, m_arrReplace);
    else
        LoadPairs(ar, m_arrSearch, m_arrReplace);
}

CString CPXValueReplaceFormat::Apply(const CString& strValue) const
{
    CString out = strValue;
    const INT_PTR n = PairCount(m_arrSearch, m_arrReplace);
    for (INT_PTR i = 0; i < n; ++i)
        if (!m_arrSearch.GetAt(i).IsEmpty())
            out.Replace(m_arrSearch.GetAt(i), m_arrReplace.GetAt(i));
    return out;
}

// --- scripts -------------------------------------------------------------------------------

void CPXValueScriptFormat::Copy(const CPXValueScriptFormat& src)
{
    m_strLanguage = src.m_strLanguage;
    m_strScript = src.m_strScript;
    m_nMode = src.m_nMode;
}

void CPXValueScriptFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(0) << m_strLanguage << m_strScript << static_cast<LONG>(m_nMode);
    } else {
        LONG unused = 0;
        ar >> unused >> m_strLanguage >> m_strScript >> m_nMode;
    }
}

CString CPXValueScriptFormat::Apply(const CString& strValue) const
{
    const CString script = ScriptInsertValue(m_strLanguage, m_strScript, u"[curValue]", strValue);
    return RunScriptText(m_strLanguage, script, m_nMode != 0);
}
