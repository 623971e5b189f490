#include "records/pxeformproperty.h"

#include "archive.h"

IMPLEMENT_SERIAL(CPXEFormProperty, CObject, 1)

void CPXEFormProperty::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_nVersion = nCurrentVersion;
        ar << static_cast<LONG>(m_nVersion) << static_cast<LONG>(m_nSettingA) << m_strTextB << m_strTextC
           << m_strTextD << static_cast<LONG>(m_nSettingB) << static_cast<LONG>(m_nSettingC)
           << static_cast<LONG>(m_nSettingD) << static_cast<LONG>(m_nSettingE);
        return;
    }
    ar >> m_nVersion >> m_nSettingA >> m_strTextB >> m_strTextC >> m_strTextD >> m_nSettingB >> m_nSettingC
        >> m_nSettingD >> m_nSettingE;
}
