/*
 * Builds tagged script values, converts them to text and manages the argument array for a script
 * procedure. Each factory starts from an empty value and sets the tag along with the field, if
 * any, that belongs to it. ChangeToText reads only the field the tag selects, so the two must
 * change together; a double and a date share dblVal and differ by tag alone.
 */
#include "scriptvariant.h"

#include "datetime.h"

#include <charconv>
#include <cmath>
#include <string>

CScriptVariant CScriptVariant::FromText(const CString& s)
{
    CScriptVariant v;
    v.vt = VT_BSTR;
    v.bstrVal = s;
    return v;
}

CScriptVariant CScriptVariant::FromLong(LONG n)
{
    CScriptVariant v;
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

CScriptVariant CScriptVariant::FromDouble(double d)
{
    CScriptVariant v;
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}

CScriptVariant CScriptVariant::FromBool(bool b)
{
    CScriptVariant v;
    v.vt = VT_BOOL;
    v.boolVal = b;
    return v;
}

CScriptVariant CScriptVariant::FromDate(double date)
{
    CScriptVariant v;
    v.vt = VT_DATE;
    v.dblVal = date;
    return v;
}

CScriptVariant CScriptVariant::Null()
{
    CScriptVariant v;
    v.vt = VT_NULL;
    return v;
}

CString CScriptVariant::DoubleToText(double d)
{
    if (std::isnan(d))
        return CString(u"NaN");
    if (std::isinf(d))
        return CString(d < 0 ? u"-Infinity" : u"Infinity");
    // Also catches negative zero, which to_chars would write as -0.
    if (d == 0)
        return CString(u"0");
    // Fifteen significant digits as "%.15G" writes them, with '.' under any locale.
    char buf[64];
    // Rounding to 15 digits turns 0.1 + 0.2 into 0.3; 1e20 comes out as 1e+20 and gets its capital
    // E below.
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    std::string text(buf, r.ptr);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return CString(text);
}

// When the result is false, out keeps its former content.
bool CScriptVariant::ChangeToText(CString& out) const
{
    switch (vt) {
    case VT_EMPTY:
        out.Empty();
        return true;
    case VT_NULL:
        return false;
    case VT_I4: {
        out.Format(u"%d", static_cast<int>(lVal));
        return true;
    }
    case VT_R8:
        out = DoubleToText(dblVal);
        return true;
    case VT_BOOL:
        out = boolVal ? u"-1" : u"0";
        return true;
    case VT_DATE: {
        const COleDateTime dt(dblVal);
        if (dt.GetStatus() != COleDateTime::valid)
            return false;
        out = dt.Format(0, LANG_USER_DEFAULT);
        return true;
    }
    case VT_BSTR:
        out = bstrVal;
        return true;
    default:
        return false;
    }
}

bool CSafeArrayHolder::Create(VARTYPE vt, UINT nDims, LONG lLbound, ULONG nCount)
{
    // The old array goes first, so after a refused size the holder is empty.
    Destroy();
    if (nDims < 1 || nCount > (1u << 20))
        return false;
    m_pArray = new CScriptArray;
    m_pArray->vt = vt;
    m_pArray->lLbound = lLbound;
    m_pArray->elements.resize(nCount);
    return true;
}

bool CSafeArrayHolder::PutElement(LONG nIndex, const CScriptVariant* pValue)
{
    if (m_pArray == nullptr || pValue == nullptr)
        return false;
    // The 64-bit difference cannot overflow. With lower bound 1 and three elements, indexes 1 to 3
    // map to 0 to 2, and 0 and 4 are refused.
    const long long i = static_cast<long long>(nIndex) - m_pArray->lLbound;
    if (i < 0 || i >= static_cast<long long>(m_pArray->elements.size()))
        return false;
    m_pArray->elements[static_cast<std::size_t>(i)] = *pValue;
    return true;
}

bool CSafeArrayHolder::Destroy()
{
    delete m_pArray;
    m_pArray = nullptr;
    return true;
}
