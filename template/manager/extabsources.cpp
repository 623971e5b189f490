// The data-source operations of a template: each forwards to the template's data-source
// manager; those that can change the records make the current record group current again.
#include "manager/extabmodelmanager.h"

#include "express/pxexpressmanager.h"

#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "public/vdpsource.h"
#include "shape/fodrawshape.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "templatetext.h"
#include "texthelpers.h"

#include <vector>

// Only a successful connection switches the selection to all records. The sheet is reapplied after
// a failure as well, since the attempt may have touched the records the sheet shows.
void CExtTabModelManager::ConnectSaveDatabase(const CString& strPath)
{
    if (m_sourceManager.ConnectVDPSaveDB(strPath))
        m_templateProperty.SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    ReapplyCurrentSheet();
}

BOOL CExtTabModelManager::AddDataConnection(const CString& strText)
{
    // Only a result of exactly 1 counts as success. Anything else returns FALSE and leaves the
    // current sheet as it was, without reapplying it.
    if (m_sourceManager.AddNewVDPConnect(strText) != 1)
        return FALSE;
    ReapplyCurrentSheet();
    return TRUE;
}

// Tells two things apart: the return value says whether the main source is open now, bOpened
// whether this call opened it. A source that was open already gives TRUE with bOpened FALSE; a
// failed attempt gives FALSE for both.
BOOL CExtTabModelManager::EnsureMainSourceOpen(BOOL& bOpened)
{
    bOpened = FALSE;
    if (!IsMainSourceOpen()) {
        // The result of the connection attempt is not used; the open state is asked again, so the
        // answer rests on the main source itself.
        AddDataConnection(CString());
        bOpened = IsMainSourceOpen();
    }
    return IsMainSourceOpen();
}

void CExtTabModelManager::EditDataFilter()
{
    BOOL bOpened = FALSE;
    // The order of the two tests matters: the filter is changed only once a main source is open. A
    // filter can leave fewer records, so the old sheet number goes back through the clamping
    // setter and not straight into the member. When nothing was changed the sheet is left alone.
    if (EnsureMainSourceOpen(bOpened) && m_sourceManager.ChangeVDPSQLWhere(CString()))
        SetCurrentSheetClamped(m_nCurrentSheet);
}

void CExtTabModelManager::EditDataSort()
{
    BOOL bOpened = FALSE;
    // Works as in EditDataFilter: no open source means no change of order, and the sheet is set
    // again only after a change, because the same sheet number may now stand for other records.
    if (EnsureMainSourceOpen(bOpened) && m_sourceManager.ChangeVDPSQLOrder(CString()))
        SetCurrentSheetClamped(m_nCurrentSheet);
}

void CExtTabModelManager::CloseSelectedSource() { m_sourceManager.CloseSelectVDPSource(CString()); }

void CExtTabModelManager::CloseMainSource() { m_sourceManager.CloseMainDB(); }

BOOL CExtTabModelManager::ReopenMainSource()
{
    // The data is fetched only after the connection has succeeded, and both steps must succeed for
    // TRUE. After a failure the selection mode stays as it was, but the sheet is still reapplied.
    const BOOL bOk = m_sourceManager.VDPConnectMainDB() && m_sourceManager.GetMainAllData();
    if (bOk)
        m_templateProperty.SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    ReapplyCurrentSheet();
    return bOk;
}

namespace {

bool IsSystemVariable(const CString& strName)
{
    for (const PXCatalogEntry& entry : SystemVariableCatalog)
        if (strName == entry.pszName)
            return true;
    return false;
}

}  // namespace

// Gives the field names in order of first appearance, each once: page by page, within a page from
// the bottom shape up, and within a table row by row. The array is emptied first, so earlier
// contents are lost.
void CExtTabModelManager::GetUsedFieldNames(CStringArray& arNames)
{
    arNames.RemoveAll();
    const auto add = [&arNames](const CString& strName) {
        if (!strName.IsEmpty() && !FindStringInArray(strName, arNames))
            arNames.Add(strName);
    };
    // A "[name]" token is a field unless an expression, a system variable or a shared value
    // answers to the name.
    const auto addTokens = [this, &add](const CString& strText) {
        // The positions are those of the brackets themselves, hence the +1 and -1: "[Name]" has
        // nOpen 0 and nClose 5, so Mid(1, 4) gives "Name". The record offset is stripped before
        // the lookups, which compare bare names.
        for (const BracketToken& token : ScanBracketTokens(strText)) {
            const CString strName = StripRecordOffset(strText.Mid(token.nOpen + 1, token.nClose - token.nOpen - 1));
            CString strShared;
            // strShared is only there to receive the value; what counts is whether GetShareValue
            // finds one.
            if (strName.IsEmpty() || m_expressManager.FindExpression(strName) || IsSystemVariable(strName) ||
                GetShareValue(strName, strShared))
                continue;
            add(strName);
        }
    };
    for (int i = 0; i < GetPageCount(); ++i) {
        CExtTabModel* pPage = GetTemplatePage(i);
        if (!pPage)
            continue;
        CFOCompList shapes(16);
        pPage->CollectShapesWithBands(&shapes);
        // The walk gathers the shapes from the top of the page's order down: named bottom first.
        std::vector<CFODrawShape*> ordered;
        for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;)
            if (CFODrawShape* p = shapes.GetNext(pos))
                ordered.insert(ordered.begin(), p);
        for (CFODrawShape* p : ordered) {
            // A table contributes through the text of its cells alone; the continue keeps it away
            // from the binding switch below. Positions for which GetCell returns null are passed
            // over.
            if (auto* pTable = dynamic_cast<CFOPTableShape*>(p)) {
                for (int r = 0; r < pTable->GetRowCount(); ++r)
                    for (int c = 0; c < pTable->GetColumnCount(); ++c)
                        if (CFOPTableCell* pCell = pTable->GetCell(r, c))
                            addTokens(pCell->GetCellText());
                continue;
            }
            // A field binding names its field outright, so it is added without the tests that
            // addTokens makes: even a name shared with an expression counts as a field here.
            // Literal text is searched for tokens, and other bindings add nothing.
            switch (GetShapePropInt(p, P_ID_EXT_BIND_DATA, kBindLiteral)) {
            case kBindField: add(StripRecordOffset(GetShapePropText(p, P_ID_BIND_FIELD))); break;
            case kBindLiteral: addTokens(GetShapePropText(p, P_ID_BIND_TEXT)); break;
            default: break;
            }
        }
    }
}

void CExtTabModelManager::GetMissingBoundFields(CStringArray& arMissing)
{
    // Emptied before the source is tested, so a closed source also gives an empty list. A caller
    // who must tell "nothing missing" from "no source" has to ask IsMainSourceOpen.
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
    CStringArray arUsed;
    GetUsedFieldNames(arUsed);
    // With used names Name and Code and a source that has only Name, the result is Code. The order
    // of GetUsedFieldNames is kept.
    for (INT_PTR i = 0; i < arUsed.GetSize(); ++i)
        if (!has(arUsed[i]))
            arMissing.Add(arUsed[i]);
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

// Rewrites the table's field list in place before the page count is asked: entries that are known
// fields stay, others are replaced by the usable tokens inside them. Entries Qty and "[Qty] x
// [Price]", with both names known, become Qty and Price.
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
        // A token is kept if it is a known field or carries text in angle brackets; other tokens
        // are dropped, and so is an entry without a usable token.
        for (int t = 0; t < tokens.GetSize(); ++t)
            if (FindStringInArray(tokens[t], table.m_arrKnownFields) || !ExtractAngleBracketText(tokens[t]).IsEmpty())
                addOnce(tokens[t]);
    }
    // The list may be replaced only after the loop, which reads it and holds references into it.
    table.m_arrFields.RemoveAll();
    table.m_arrFields.Append(asked);
    return m_sourceManager.GetVDPDetailPageCount(nRecord, table);
}

void CExtTabModelManager::GetChartData(int nRecord, CLNVDPChart& chart)
{
    m_sourceManager.GetVDPChartData(nRecord, chart);
}
