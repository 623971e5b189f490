/*
 * Copies a text with two numbers and passes them through a CArchive, storing and loading in the
 * same order.
 */
#include "linktextitem.h"

#include "archive.h"

void LinkTextItem::Copy(const LinkTextItem& other)
{
    m_strText = other.m_strText;
    m_nFirst = other.m_nFirst;
    m_nSecond = other.m_nSecond;
}

void LinkTextItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(1);
        ar << m_strText;
        ar << static_cast<LONG>(m_nFirst);
        ar << static_cast<LONG>(m_nSecond);
    } else {
        // The archive holds LONG values, so the int members are filled through locals of that
        // type.
        LONG nVersion = 0;
        LONG nFirst = 0;
        LONG nSecond = 0;
        ar >> nVersion;
        ar >> m_strText;
        ar >> nFirst;
        ar >> nSecond;
        m_nFirst = nFirst;
        m_nSecond = nSecond;
    }
}
