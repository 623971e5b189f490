/*
 * Holds one value of eight possible kinds together with its kind number, and copies, compares,
 * archives and converts it by that number. Each kind has its own member, so most methods switch on
 * m_nKind and touch the member it selects. Reading as another kind goes through two file-local
 * helpers: the 32-bit integer kinds pass as raw bits, the floating-point kinds and the date-time
 * as a double. A refused conversion returns FALSE before the out value is written, so a caller can
 * preset a default.
 */
#include "property/fopropvalue.h"

#include "archive.h"

#include <cmath>
#include <limits>

FOPPropertyValue::FOPPropertyValue() : m_dtValue(COleDateTime::GetCurrentTime()) {}

// The delegated constructor fills every member first, because CopyFrom brings over only the member
// of the source's kind. Copying a value of kind INT holding 7 gives 7 in an otherwise default
// object, whatever the other members of the source held.
FOPPropertyValue::FOPPropertyValue(const FOPPropertyValue& other) : FOPPropertyValue() { CopyFrom(other); }

// The answer can depend on which side is asked. A new value has m_bValue TRUE, so a flag holding
// TRUE equals a fresh value after SetInt(5), while that int compares its 5 with the flag's
// m_nValue 0 and gives FALSE.
BOOL FOPPropertyValue::IsEqual(const FOPPropertyValue& other) const
{
    switch (m_nKind) {
    case FOP_KIND_BOOL:
        return m_bValue == other.m_bValue;
    case FOP_KIND_STRING:
        return m_strValue == other.m_strValue;
    case FOP_KIND_INT:
        return m_nValue == other.m_nValue;
    case FOP_KIND_FLOAT:
        return m_fValue == other.m_fValue;
    case FOP_KIND_DOUBLE:
        return m_dValue == other.m_dValue;
    case FOP_KIND_DWORD:
        return m_dwValue == other.m_dwValue;
    case FOP_KIND_DATETIME:
        return m_dtValue.m_status == other.m_dtValue.m_status && m_dtValue.m_dt == other.m_dtValue.m_dt;
    case FOP_KIND_COLOR:
        return m_crValue == other.m_crValue;
    // A value of an unknown kind equals nothing, not even itself.
    default:
        return FALSE;
    }
}

FOPPropertyValue& FOPPropertyValue::CopyFrom(const FOPPropertyValue& other)
{
    if (this == &other)
        return *this;
    m_nKind = other.m_nKind;
    switch (m_nKind) {
    case FOP_KIND_BOOL:
        m_bValue = other.m_bValue;
        break;
    case FOP_KIND_STRING:
        m_strValue = other.m_strValue;
        break;
    case FOP_KIND_INT:
        m_nValue = other.m_nValue;
        break;
    case FOP_KIND_FLOAT:
        m_fValue = other.m_fValue;
        break;
    case FOP_KIND_DOUBLE:
        m_dValue = other.m_dValue;
        break;
    case FOP_KIND_DWORD:
        m_dwValue = other.m_dwValue;
        break;
    case FOP_KIND_DATETIME:
        m_dtValue = other.m_dtValue;
        break;
    case FOP_KIND_COLOR:
        m_crValue = other.m_crValue;
        break;
    default:
        break;
    }
    return *this;
}

void FOPPropertyValue::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nKind);
        switch (m_nKind) {
        case FOP_KIND_BOOL:
            ar << static_cast<LONG>(m_bValue);
            break;
        case FOP_KIND_STRING:
            ar << m_strValue;
            break;
        case FOP_KIND_INT:
            ar << static_cast<LONG>(m_nValue);
            break;
        case FOP_KIND_FLOAT:
            ar << m_fValue;
            break;
        case FOP_KIND_DOUBLE:
            ar << m_dValue;
            break;
        case FOP_KIND_DWORD:
            ar << m_dwValue;
            break;
        case FOP_KIND_DATETIME:
            ar << m_dtValue;
            break;
        case FOP_KIND_COLOR:
            ar << static_cast<DWORD>(m_crValue);
            break;
        default:
            break;
        }
        return;
    }
    LONG nKind = 0;
    ar >> nKind;
    m_nKind = nKind;
    // The kind just read decides what follows, so each case has to read the type that the storing
    // branch wrote for it. An unknown kind reads nothing more.
    switch (m_nKind) {
    case FOP_KIND_BOOL: {
        LONG b = 0;
        ar >> b;
        m_bValue = b;
        break;
    }
    case FOP_KIND_STRING:
        ar >> m_strValue;
        break;
    case FOP_KIND_INT: {
        LONG n = 0;
        ar >> n;
        m_nValue = n;
        break;
    }
    case FOP_KIND_FLOAT:
        ar >> m_fValue;
        break;
    case FOP_KIND_DOUBLE:
        ar >> m_dValue;
        break;
    case FOP_KIND_DWORD:
        ar >> m_dwValue;
        break;
    case FOP_KIND_DATETIME:
        ar >> m_dtValue;
        break;
    case FOP_KIND_COLOR: {
        DWORD cr = 0;
        ar >> cr;
        m_crValue = cr;
        break;
    }
    default:
        break;
    }
}

void FOPPropertyValue::SerializeAllFields(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bValue);
        ar << m_strValue;
        ar << static_cast<LONG>(m_nValue);
        ar << m_fValue;
        ar << m_dValue;
        ar << m_dwValue;
        ar << m_dtValue;
        ar << static_cast<DWORD>(m_crValue);
        ar << static_cast<LONG>(m_nKind);
        return;
    }
    // All members are read whatever the kind is, since the kind arrives only at the end. Changing
    // the order of these reads would shift the later fields.
    LONG b = 0, n = 0, nKind = 0;
    DWORD cr = 0;
    ar >> b;
    m_bValue = b;
    ar >> m_strValue;
    ar >> n;
    m_nValue = n;
    ar >> m_fValue;
    ar >> m_dValue;
    ar >> m_dwValue;
    ar >> m_dtValue;
    ar >> cr;
    m_crValue = cr;
    ar >> nKind;
    m_nKind = nKind;
}

// --- Reading as a kind

namespace {

// The 32-bit integer kinds: their bits as an unsigned number.
BOOL IntegerBits(const FOPPropertyValue& v, DWORD& dwBits)
{
    switch (v.m_nKind) {
    case FOP_KIND_BOOL: dwBits = static_cast<DWORD>(v.m_bValue); return TRUE;
    case FOP_KIND_INT: dwBits = static_cast<DWORD>(v.m_nValue); return TRUE;
    case FOP_KIND_DWORD: dwBits = v.m_dwValue; return TRUE;
    case FOP_KIND_COLOR: dwBits = static_cast<DWORD>(v.m_crValue); return TRUE;
    default: return FALSE;
    }
}

// The floating-point kinds and the date-time as a double.
BOOL FloatingValue(const FOPPropertyValue& v, double& d)
{
    // The date-time is let through here, so the readers that must refuse it test the kind first.
    switch (v.m_nKind) {
    case FOP_KIND_FLOAT: d = v.m_fValue; return TRUE;
    case FOP_KIND_DOUBLE: d = v.m_dValue; return TRUE;
    case FOP_KIND_DATETIME: d = v.m_dtValue.m_dt; return TRUE;
    default: return FALSE;
    }
}

// A floating-point number truncated into [lo, hi]; FALSE when it is not finite or out of range.
template <typename T>
BOOL TruncateInto(double d, double lo, double hi, T& out)
{
    // NaN would pass both range comparisons below, since they are false for it, and would reach
    // the cast.
    if (!std::isfinite(d))
        return FALSE;
    // Truncating before the range test accepts numbers whose fraction alone lies outside: with the
    // limits 0 and 4294967295, both -0.5 and 4294967295.5 fit, giving 0 and 4294967295.
    const double t = std::trunc(d);
    if (t < lo || t > hi)
        return FALSE;
    out = static_cast<T>(t);
    return TRUE;
}

// A 32-bit integer kind read as a number: the int kinds signed, the unsigned kinds unsigned.
double IntegerAsDouble(const FOPPropertyValue& v, DWORD dwBits)
{
    // The bits 0xFFFFFFFF become -1.0 for an INT and 4294967295.0 for a DWORD or a colour.
    if (v.m_nKind == FOP_KIND_BOOL || v.m_nKind == FOP_KIND_INT)
        return static_cast<double>(static_cast<int>(dwBits));
    return static_cast<double>(dwBits);
}

// bSigned matters only for the floating-point kinds, where it picks the accepted range; the
// integer kinds hand over their bits either way. So INT -1 reads as the DWORD 4294967295, while
// DOUBLE -1.0 is refused as a DWORD and accepted as an int.
BOOL ReadBits(const FOPPropertyValue& v, DWORD& dwOut, BOOL bSigned)
{
    DWORD dwBits = 0;
    if (IntegerBits(v, dwBits)) {
        dwOut = dwBits;
        return TRUE;
    }
    double d = 0.0;
    if (v.m_nKind == FOP_KIND_DATETIME || !FloatingValue(v, d))
        return FALSE;
    if (bSigned) {
        int n = 0;
        if (!TruncateInto(d, -2147483648.0, 2147483647.0, n))
            return FALSE;
        dwOut = static_cast<DWORD>(n);
        return TRUE;
    }
    return TruncateInto(d, 0.0, 4294967295.0, dwOut);
}

}  // namespace

BOOL FOPPropertyValue::GetAsBool(BOOL& bOut) const
{
    if (m_nKind == FOP_KIND_BOOL) {
        bOut = m_bValue;
        return TRUE;
    }
    DWORD dwBits = 0;
    if (IntegerBits(*this, dwBits)) {
        bOut = dwBits != 0;
        return TRUE;
    }
    double d = 0.0;
    // NaN is refused, while infinity counts as not 0. The test below does not truncate: 0.25 gives
    // TRUE although it reads as the int 0.
    if (m_nKind == FOP_KIND_DATETIME || !FloatingValue(*this, d) || std::isnan(d))
        return FALSE;
    bOut = d != 0.0;
    return TRUE;
}

BOOL FOPPropertyValue::GetAsString(CString& strOut) const
{
    if (m_nKind != FOP_KIND_STRING)
        return FALSE;
    strOut = m_strValue;
    return TRUE;
}

BOOL FOPPropertyValue::GetAsInt(int& nOut) const
{
    DWORD dwBits = 0;
    if (!ReadBits(*this, dwBits, TRUE))
        return FALSE;
    nOut = static_cast<int>(dwBits);
    return TRUE;
}

BOOL FOPPropertyValue::GetAsDWord(DWORD& dwOut) const { return ReadBits(*this, dwOut, FALSE); }

BOOL FOPPropertyValue::GetAsColor(COLORREF& crOut) const
{
    DWORD dwBits = 0;
    if (!ReadBits(*this, dwBits, FALSE))
        return FALSE;
    crOut = static_cast<COLORREF>(dwBits);
    return TRUE;
}

BOOL FOPPropertyValue::GetAsDouble(double& dOut) const
{
    DWORD dwBits = 0;
    if (IntegerBits(*this, dwBits)) {
        dOut = IntegerAsDouble(*this, dwBits);
        return TRUE;
    }
    return FloatingValue(*this, dOut);
}

BOOL FOPPropertyValue::GetAsFloat(float& fOut) const
{
    if (m_nKind == FOP_KIND_FLOAT) {
        fOut = m_fValue;
        return TRUE;
    }
    double d = 0.0;
    if (m_nKind == FOP_KIND_DATETIME || !GetAsDouble(d))
        return FALSE;
    // Infinity and NaN skip this limit and convert as they are; a finite 1e39 is too large for a
    // float and is refused.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return FALSE;
    fOut = static_cast<float>(d);
    return TRUE;
}

BOOL FOPPropertyValue::GetAsDateTime(COleDateTime& dtOut) const
{
    if (m_nKind == FOP_KIND_DATETIME) {
        dtOut = m_dtValue;
        return TRUE;
    }
    double d = 0.0;
    // GetAsDouble lets infinity and NaN through, so the finite test is made here. INT 2 gives
    // COleDateTime(2.0).
    if (m_nKind == FOP_KIND_STRING || !GetAsDouble(d) || !std::isfinite(d))
        return FALSE;
    dtOut = COleDateTime(d);
    return TRUE;
}
