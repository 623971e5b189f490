// The data-source operations of a template: each forwards to the template's data-source
// manager; those that can change the records make the current record group current again.
#include "manager/extabmodelmanager.h"

#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "public/vdpsource.h"
#include "shape/fodrawshape.h"
#include "templatetext.h"
#include "texthelpers.h"

void CExtTabModelManager::ConnectSaveDatabase(const CString& strPath)
{
    if (m_sourceManager.ConnectVDPSaveDB(strPath))
        m_templateProperty.SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    ReapplyCurrentSheet();
}

BOOL CExtTabModelManager::AddDataConnection(const CString& strText)
{
    if (m_sourceManager.AddNewVDPConnect(strText) != 1)
        return FALSE;
    ReapplyCurrentSheet();
    return TRUE;
}

BOOL CExtTabModelManager::EnsureMainSourceOpen(BOOL& bOpened)
{
    bOpened = FALSE;
    if (!IsMainSourceOpen()) {
        AddDataConnection(CString());
        bOpened = IsMainSourceOpen();
    }
    return IsMainSourceOpen();
}

void CExtTabModelManager::EditDataFilter()
{
    BOOL bOpened = FALSE;
    if (EnsureMainSourceOpen(bOpened) && m_sourceManager.ChangeVDPSQLWhere(CString()))
        SetCurrentSheetClamped(m_nCurrentSheet);
}

void CExtTabModelManager::EditDataSort()
{
    BOOL bOpened = FALSE;
    if (EnsureMainSourceOpen(bOpened) && m_sourceManager.ChangeVDPSQLOrder(CString()))
        SetCurrentSheetClamped(m_nCurrentSheet);
}

void CExtTabModelManager::CloseSelectedSource() { m_sourceManager.CloseSelectVDPSource(CString()); }

void CExtTabModelManager::CloseMainSource() { m_sourceManager.CloseMainDB(); }

BOOL CExtTabModelManager::ReopenMainSource()
{
    const BOOL bOk = m_sourceManager.VDPConnectMainDB() && m_sourceManager.GetMainAllData();
    if (bOk)
        m_templateProperty.SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    ReapplyCurrentSheet();
    return bOk;
}

void CExtTabModelManager::GetMissingBoundFields(CStringArray& arMissing)
{
    arMissing.RemoveAll();
    CLNVDPSource* pSource = GetMainSource();
    if (!IsMainSourceOpen() || !pSource)
        return;
    const std::vector<CLNVDPFieldInfo>& fields = pSource->GetFields();
    const auto has = [&fields](const CString& strName) {
        for (const CLNVDPFieldInfo& f : fields)
            if (f.strName == strName)
                return true;
        return false;
    };
    for (int i = 0; i < GetPageCount(); ++i) {
        CExtTabModel* pPage = GetTemplatePage(i);
        if (!pPage)
            continue;
        CFOCompList shapes(16);
        pPage->CollectShapesWithBands(&shapes);
        for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
            CFODrawShape* p = shapes.GetNext(pos);
            if (!p || GetShapePropInt(p, P_ID_EXT_BIND_DATA, kBindLiteral) != kBindField)
                continue;
            const CString strName = StripRecordOffset(GetShapePropText(p, P_ID_BIND_FIELD));
            if (!strName.IsEmpty() && !has(strName) && !FindStringInArray(strName, arMissing))
                arMissing.Add(strName);
        }
    }
}

CLNVDPSource* CExtTabModelManager::GetMainSource() const { return m_sourceManager.GetMainVDPSource(); }

CString CExtTabModelManager::GetMainTableName() const { return m_sourceManager.GetMainTableName(); }

CString CExtTabModelManager::GetFirstSortFieldName() const { return m_sourceManager.GetVDPFirstSortFieldName(); }

BOOL CExtTabModelManager::GetTableFieldNames(const CString& strTable, CStringArray& names)
{
    return m_sourceManager.GetVDPTableFieldsName(strTable, names);
}

CString CExtTabModelManager::GetRecordItemValue(int nRecord, int nField)
{
    return m_sourceManager.GetVDPRecordItemValue(nRecord, nField);
}

int CExtTabModelManager::GetLinkedValues(int nRecord, const CString& strTable, const CString& strValueField,
                                         const CString& strKeyField, const CString& strMainField,
                                         const CString& strOrderField, CStringArray& values)
{
    return m_sourceManager.GetVDPTableRecordDatas(nRecord, strTable, strValueField, strKeyField, strMainField,
                                                  strOrderField, values);
}

int CExtTabModelManager::ExecuteEFormCommand(const CLNEformCmdInfo& cmd) { return m_sourceManager.ExecuteEFormCmd(cmd); }

void CExtTabModelManager::GetTableData(int nRecord, CLNVDPTable& table, int nPage)
{
    m_sourceManager.GetVDPTableData(nRecord, table, nPage);
}

int CExtTabModelManager::ExpandTableData(int nRecord, CLNVDPTable& table)
{
    CStringArray asked;
    auto addOnce = [&asked](const CString& name) {
        if (!FindStringInArray(name, asked))
            asked.Add(name);
    };
    for (int i = 0; i < table.m_arrFields.GetSize(); ++i) {
        const CString& entry = table.m_arrFields[i];
        if (FindStringInArray(entry, table.m_arrKnownFields)) {
            addOnce(entry);
            continue;
        }
        CStringArray tokens;
        CollectBracketTokens(entry, tokens);
        for (int t = 0; t < tokens.GetSize(); ++t)
            if (FindStringInArray(tokens[t], table.m_arrKnownFields) || !ExtractAngleBracketText(tokens[t]).IsEmpty())
                addOnce(tokens[t]);
    }
    table.m_arrFields.RemoveAll();
    table.m_arrFields.Append(asked);
    return m_sourceManager.GetVDPDetailPageCount(nRecord, table);
}

void CExtTabModelManager::GetChartData(int nRecord, CLNVDPChart& chart)
{
    m_sourceManager.GetVDPChartData(nRecord, chart);
}
