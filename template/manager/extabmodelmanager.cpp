#include "manager/extabmodelmanager.h"

#include "manager/templatetext.h"

#include <climits>

IMPLEMENT_DYNCREATE(CExtTabModelManager, CObject)

CExtTabModelManager::CExtTabModelManager() { m_expressManager.SetOwner(this); }

CExtTabModelManager::~CExtTabModelManager()
{
    // The expressions go first: they point back at this template.
    m_expressManager.RemoveAll();
    m_mapShareValues.RemoveAll();
}

CString CExtTabModelManager::GetVariableText(const CString& strName)
{
    if (m_nCurrentSheet < 0)
        return u"[" + strName + u"]";
    if (m_templateProperty.RecordsPerSheet < 1)
        m_templateProperty.RecordsPerSheet = 1;
    const long long nRecord = static_cast<long long>(m_nCurrentSheet) * m_templateProperty.RecordsPerSheet;
    if (nRecord > INT_MAX)
        return u"[" + strName + u"]";
    return GetVariableValue(static_cast<int>(nRecord), strName);
}

CString CExtTabModelManager::GetVariableValue(int nRecord, const CString& strName)
{
    if (nRecord == -1)
        return u"[" + strName + u"]";
    return m_expressManager.ResolveVariable(nRecord, strName);
}

CString CExtTabModelManager::GetFieldValue(int nRecord, const CString& strName)
{
    const CString strPlaceholder = u"[" + strName + u"]";
    if (nRecord == -1 || !IsMainSourceOpen())
        return strPlaceholder;
    const CString strField = StripRecordOffset(strName);
    CStringArray names;
    GetAllFieldNames(names);
    bool bKnown = false;
    for (INT_PTR i = 0; i < names.GetSize() && !bKnown; ++i)
        bKnown = names[i] == strField;
    if (!bKnown)
        return strPlaceholder;
    const long long nTarget = static_cast<long long>(nRecord) + ParseRecordOffset(strName);
    if (nTarget < 0 || nTarget > INT_MAX)
        return CString();
    return GetRecordFieldValue(static_cast<int>(nTarget), strField);
}

BOOL CExtTabModelManager::GetShareValue(const CString& strName, CString& strValue) const
{
    strValue.Empty();
    if (strName.IsEmpty())
        return TRUE;
    return m_mapShareValues.Lookup(strName, strValue);
}

BOOL CExtTabModelManager::IsMainSourceOpen() const { return m_sourceManager.IsVDPMainOpen() == 1; }

BOOL CExtTabModelManager::IsSourceOpen(const CString& strName) const { return m_sourceManager.IsVDPOpen(strName); }

CString CExtTabModelManager::GetMainSourceName() const { return m_sourceManager.GetMainSourceName(); }

int CExtTabModelManager::GetRecordCount() const { return m_sourceManager.GetVDPRecordCount(); }

int CExtTabModelManager::GetAllFieldNames(CStringArray& names) const
{
    return m_sourceManager.GetVDPAllFieldsName(names);
}

CString CExtTabModelManager::GetRecordFieldValue(int nRecord, const CString& strField)
{
    return m_sourceManager.GetVDPRecordFieldValue(nRecord, strField);
}
