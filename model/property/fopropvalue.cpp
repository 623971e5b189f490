#include "property/fopropvalue.h"

#include "archive.h"

FOPPropertyValue::FOPPropertyValue() : m_dtValue(COleDateTime::GetCurrentTime()) {}

FOPPropertyValue::FOPPropertyValue(const FOPPropertyValue& other) : FOPPropertyValue() { CopyFrom(other); }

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
