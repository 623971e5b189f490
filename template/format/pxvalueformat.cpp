/*
 * Turns a raw value into the text shown for it, and copies and stores the settings that steer
 * this. FormatValue runs the one sub-format its kind picks, then the mode, the line steps and last
 * the prefix and suffix, each working on the result before it, except that amount in words goes
 * back to the raw value. Saving writes the sub-formats whatever the kind is; loading leaves out
 * the parts that an older version did not have. Copy and both halves of Serialize go through the
 * same fields, so a new field has to be added to all three.
 */
#include "pxvalueformat.h"

#include "amountwords.h"
#include "archive.h"
#include "formatsupport.h"

#include <cmath>

IMPLEMENT_SERIAL(CPXValueFormat, CObject, 1)

void CPXValueFormat::Copy(const CPXValueFormat& src)
{
    m_nVersion = src.m_nVersion;
    m_nKind = src.m_nKind;
    m_cut.Copy(src.m_cut);
    m_length.Copy(src.m_length);
    m_mask.Copy(src.m_mask);
    m_convert.Copy(src.m_convert);
    m_date.Copy(src.m_date);
    m_time.Copy(src.m_time);
    m_dateTime.Copy(src.m_dateTime);
    m_integer.Copy(src.m_integer);
    m_float.Copy(src.m_float);
    m_exchange.Copy(src.m_exchange);
    m_replace.Copy(src.m_replace);
    m_script.Copy(src.m_script);
    m_nMode = src.m_nMode;
    m_strPrefix = src.m_strPrefix;
    m_strSuffix = src.m_strSuffix;
    m_bRemoveEmptyLines = src.m_bRemoveEmptyLines;
    m_bTrimLines = src.m_bTrimLines;
    m_bEmptyStaysEmpty = src.m_bEmptyStaysEmpty;
}

void CPXValueFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The object takes the current version too, because this branch writes only the newest
        // layout.
        m_nVersion = nCurrentVersion;
        ar << static_cast<LONG>(m_nVersion) << static_cast<LONG>(m_nKind);
        m_cut.Serialize(ar);
        m_length.Serialize(ar);
        m_mask.Serialize(ar);
        m_convert.Serialize(ar);
        m_date.Serialize(ar);
        m_time.Serialize(ar);
        m_dateTime.Serialize(ar);
        m_integer.Serialize(ar);
        m_float.Serialize(ar);
        m_exchange.Serialize(ar);
        m_replace.Serialize(ar);
        m_script.Serialize(ar);
        ar << static_cast<LONG>(m_nMode) << m_strPrefix << m_strSuffix << static_cast<LONG>(m_bRemoveEmptyLines)
           << static_cast<LONG>(m_bTrimLines) << static_cast<LONG>(m_bEmptyStaysEmpty);
        return;
    }
    // The version is read first since the tests below depend on it, and they follow the stored
    // order, not the version order. A version 3 record has no convert, exchange, replace or script
    // part, but does have the mode, prefix, suffix and two line flags, and ends there. Fields left
    // out keep what the object held before.
    ar >> m_nVersion >> m_nKind;
    m_cut.Serialize(ar);
    m_length.Serialize(ar);
    m_mask.Serialize(ar);
    if (m_nVersion >= 4)
        m_convert.Serialize(ar);
    m_date.Serialize(ar);
    m_time.Serialize(ar);
    m_dateTime.Serialize(ar);
    m_integer.Serialize(ar);
    m_float.Serialize(ar);
    if (m_nVersion >= 6) {
        m_exchange.m_nVersion = m_nVersion;
        m_exchange.Serialize(ar);
    }
    if (m_nVersion >= 7)
        m_replace.Serialize(ar);
    if (m_nVersion >= 9)
        m_script.Serialize(ar);
    if (m_nVersion >= 2)
        ar >> m_nMode >> m_strPrefix >> m_strSuffix;
    if (m_nVersion >= 3)
        ar >> m_bRemoveEmptyLines >> m_bTrimLines;
    if (m_nVersion >= 5)
        ar >> m_bEmptyStaysEmpty;
}

CString CPXValueFormat::AmountText(const CString& strRaw)
{
    const double x = StringToDouble(strRaw);
    CString digits;
    // The size is written without its sign, so -12.5 gives "12.50" and counts as negative, while
    // -0.004 gives "0.00" and does not.
    FormatDouble(digits, std::fabs(x), 2);
    // a sign only for an amount that is not zero once written with two decimals
    const bool bNegative = x < 0 && digits != u"0.00";
    if (GetUiLanguage() == 2052) {
        const CString capitals = AmountInChineseCapitals(digits);
        return bNegative ? CString(u"负") + capitals : capitals;
    }
    return AmountInEnglishWords(bNegative ? CString(u"-") + digits : digits);
}

// Erasing leaves pos where it is, because the next line has moved there; only a kept line advances
// it. "a\n \nb" becomes "a\nb". A line holding a tab is not blank here.
CString CPXValueFormat::RemoveEmptyLines(const CString& str)
{
    std::u16string s = str.str();
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t lf = s.find(u'\n', pos);
        if (lf == std::u16string::npos)
            break;  // the last line stays
        bool bBlank = true;
        for (std::size_t i = pos; i <= lf; ++i)
            if (s[i] != u'\r' && s[i] != u'\n' && s[i] != u' ') {
                bBlank = false;
                break;
            }
        if (bBlank)
            s.erase(pos, lf - pos + 1);
        else
            pos = lf + 1;
    }
    return CString(s);
}

CString CPXValueFormat::TrimLines(const CString& str)
{
    const std::u16string& s = str.str();
    CString joined;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t lf = s.find(u'\n', pos);
        CString segment(s.substr(pos, lf == std::u16string::npos ? std::u16string::npos : lf - pos + 1));
        // The carriage return of a CR LF ending shows only once the line feed is gone, hence the
        // second pass after it.
        segment.TrimRight(u'\r');
        segment.TrimRight(u'\n');
        segment.TrimRight(u'\r');
        segment.Trim();
        // While nothing has been joined, a segment goes in without a line break, so blank lines at
        // the front vanish but later ones stay.
        if (joined.IsEmpty())
            joined = segment;
        else
            joined += CString(u"\r\n") + segment;
        // Tested after the append, so the piece behind the last line feed counts as a line: "a\n"
        // gives "a\r\n".
        if (lf == std::u16string::npos)
            break;
        pos = lf + 1;
    }
    return joined;
}

CString CPXValueFormat::FormatValue(const CString& strRaw)
{
    // Placeholders such as "[Name]", which stand in for a value without a record, have this form.
    // They skip the prefix and suffix as well.
    if (strRaw.GetLength() >= 3 && strRaw.Find(u'[') >= 0 && strRaw.Find(u']') >= 0)
        return strRaw;

    CString value = strRaw;
    switch (m_nKind) {
    case kindText:
        value = m_mask.Apply(m_length.Apply(m_cut.Apply(value)));
        break;
    case kindInteger: value = m_integer.Apply(value); break;
    case kindFloat: value = m_float.Apply(value); break;
    case kindDate: value = m_date.Apply(value); break;
    case kindTime: value = m_time.Apply(value); break;
    case kindDateTime: value = m_dateTime.Apply(value); break;
    case kindConvert: value = m_convert.Apply(value); break;
    case kindExchange: value = m_exchange.Apply(value); break;
    case kindReplace: value = m_replace.Apply(value); break;
    case kindScript: value = m_script.Apply(value); break;
    default: break;
    }

    switch (m_nMode) {
    case modeAmountInWords: value = AmountText(strRaw); break;
    case modeUpper: value.MakeUpper(); break;
    case modeLower: value.MakeLower(); break;
    default: break;
    }

    if (m_bRemoveEmptyLines == 1)
        value = RemoveEmptyLines(value);
    if (m_bTrimLines == 1)
        value = TrimLines(value);

    // Judged on the raw value, not the result: a value of spaces gives an empty text without
    // prefix or suffix.
    if (m_bEmptyStaysEmpty == 1) {
        CString bare = strRaw;
        bare.Remove(u' ');
        if (bare.IsEmpty())
            return CString();
    }
    return m_strPrefix + value + m_strSuffix;
}
