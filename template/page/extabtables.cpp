// Table shapes of a template page filled from data tables per record, and their design view.
#include "page/extabmodel.h"

#include "coll.h"
#include "manager/extabmodelmanager.h"
#include "manager/templatetext.h"
#include "numtext.h"
#include "page/extabbinding.h"
#include "public/vdpsourcemgr.h"
#include "scriptliteral.h"
#include "shape/fodrawshape.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "texthelpers.h"

#include <algorithm>
#include <climits>

namespace {

enum {
    kPropBound = 9000,
    kPropTableName = 9001,
    kPropKeyField = 9002,
    kPropMainField = 9003,
    kPropHeaderRow = 9004,
    kPropFirstColumn = 9005,
    kPropNumbering = 9006,
    kPropNumberPrefix = 9007,
    kPropNumberSuffix = 9008,
    kPropShowHeader = 9009,
    kPropColumnCount = 9010,
    kPropReservedFlag = 9012,
    kPropOrderField = 9013,
    kPropDescending = 9014,
    kPropCloseGap = 9015,
    kPropMinRows = 9016,
    kPropRecordsPerRow = 9018,
    kPropRecordOrder = 9019,
    kPropFirstTemplate = 9020,
    kPropAlternate = 9055,
    kPropBand1Rows = 9056,
    kPropBand1Color = 9057,
    kPropBand2Rows = 9058,
    kPropBand2Color = 9059,
    kPropPageRowLimit = 9068,
    kPropRecordOffset = 9069,
    kPropShapeKey = 9132,
    kPropFooterRows = 9256,
    kPropReservedText = 9266,
};

// Bound columns a table may name.
constexpr int kMaxBoundColumns = 1000;

COLORREF Color(CFODrawShape* p, int nId)
{
    COLORREF cr = 0;
    p->GetPropColor(cr, nId);
    return cr;
}

CFOPTableShape* AsTable(CFODrawShape* p) { return dynamic_cast<CFOPTableShape*>(p); }

// The block width: the bound columns, plus the numbering column.
int BlockWidth(const CLNVDPTable& data)
{
    return static_cast<int>(data.m_arrFields.GetSize()) + (data.m_bNumbering ? 1 : 0);
}

CString WithoutMarker(const CString& strTemplate) { return StripHashPrefix(strTemplate); }

void AddOnce(CStringArray& arFields, const CString& strField)
{
    if (!strField.IsEmpty() && FindStringInArray(arFields, strField) < 0)
        arFields.Add(strField);
}

// The cell's text; a cell that asks for it goes through the page's value format of its name.
void SetCellText(CExtTabModel* pPage, CFOPTableCell* pCell, const CString& strText)
{
    if (!pCell)
        return;
    if (pCell->IsUseFormat() && !pCell->GetFormatName().IsEmpty())
        pCell->SetCellText(pPage->FormatVariableValue(strText, pCell->GetFormatName()));
    else
        pCell->SetCellText(strText);
}

// The text of a cell template for record q in data row j.
template <class ValueOf>
CString EvaluateCellTemplate(CExtTabModel* pPage, const CString& strTemplate, const CLNVDPTable& data, int q, int j,
                             const ValueOf& valueOf)
{
    CString x = strTemplate;
    const CStringArray& arKnown = data.m_arrKnownFields;
    // A running sum of a field over the records of the rows above.
    if (IsArithmeticExpression(x) && x.Find(u"SUM") >= 0) {
        CString strCall;
        CStringArray arArgs;
        if (ParseFunctionArgs(x, CString(u"SUM"), strCall, arArgs) && arArgs.GetSize() > 0) {
            CString strField = arArgs[0];
            strField.Trim(u"[]");
            if (FindStringInArray(arKnown, strField) >= 0) {
                double dSum = 0.0;
                for (int r = 0; r < j; ++r)
                    dSum += StringToDouble(valueOf(r, strField));
                CString strSum;
                FormatDouble(strSum, dSum, 4);
                x.Replace(u"SUM([" + strField + u"])", strSum);
            }
        }
    }
    if (HasHashPrefix(x)) {
        CExtTabModelManager* pTemplate = pPage->GetTemplate();
        if (!pTemplate)
            return CString();
        const int nSecond = x.Find(u'#', 1);
        CString strScript = x.Mid(nSecond + 1);
        // The record's values go in as literals of the script.
        CStringArray arTokens;
        CollectBracketTokens(strScript, arTokens);
        CScriptTokenValues tokens;
        for (INT_PTR k = 0; k < arTokens.GetSize(); ++k)
            if (FindStringInArray(arKnown, arTokens[k]) >= 0)
                tokens.emplace_back(u"[" + arTokens[k] + u"]", valueOf(q, arTokens[k]));
        const CString strLanguage(u"VBScript");
        if (!tokens.empty())
            strScript = ScriptInsertValues(strLanguage, strScript, tokens);
        const int nMode = strScript.Find(u"Function ") >= 0 && strScript.Find(u"End Function") >= 0 ? 1 : 0;
        return pTemplate->EvaluateScriptExpression(pTemplate->GetCurrentSheetIndex(), StripHashPrefix(x), strScript,
                                                   strLanguage, nMode);
    }
    if (FindStringInArray(arKnown, x) >= 0)
        return valueOf(q, x);
    return x;
}

}  // namespace

// --- the page's table hooks

void ExtTabTableFormattedNames(CFODrawShape* pShape, CStringArray& arNames)
{
    CFOPTableShape* pTable = AsTable(pShape);
    if (!pTable)
        return;
    for (CFOPTableCell* pCell : pTable->GetAllCells())
        if (pCell && pCell->IsUseFormat())
            arNames.Add(pCell->GetFormatName());
}

void ExtTabTableRelayout(CFODrawShape* pShape)
{
    if (CFOPTableShape* pTable = AsTable(pShape))
        pTable->RelayoutCells();
}

BOOL ExtTabTableCellText(CFODrawShape* pShape, int nRow, int nColumn, CString& strText)
{
    CFOPTableShape* pTable = AsTable(pShape);
    CFOPTableCell* pCell = pTable ? pTable->GetCell(nRow, nColumn) : nullptr;
    if (!pCell)
        return FALSE;
    strText = pCell->GetCellText();
    return TRUE;
}

// --- loading a table's binding

BOOL CExtTabModel::LoadTableData(CFODrawShape* pTable, CLNVDPTable& data)
{
    if (!pTable || GetShapePropInt(pTable, kPropBound) == 0)
        return FALSE;
    CString strKey = GetShapePropText(pTable, kPropShapeKey);
    if (strKey.IsEmpty()) {
        strKey = NewUuidString();
        if (!pTable->SetPropString(kPropShapeKey, strKey))
            pTable->AddUserPropString(kPropShapeKey, strKey, CString());
    }
    data.m_strShapeKey = strKey;
    data.m_strTableName = GetShapePropText(pTable, kPropTableName);
    data.m_strKeyField = GetShapePropText(pTable, kPropKeyField);
    data.m_strMainField = GetShapePropText(pTable, kPropMainField);
    data.m_strOrderField = GetShapePropText(pTable, kPropOrderField);
    data.m_bDescending = GetShapePropFlag(pTable, kPropDescending);
    data.m_strReserved = GetShapePropText(pTable, kPropReservedText);
    data.m_nRecordsPerRow = GetShapePropInt(pTable, kPropRecordsPerRow, 1);
    data.m_nRecordOrder = GetShapePropInt(pTable, kPropRecordOrder);
    data.m_nRecordOffset = GetShapePropInt(pTable, kPropRecordOffset);
    data.m_nMinRows = GetShapePropInt(pTable, kPropMinRows, 1);
    data.m_nPageRowLimit = GetShapePropInt(pTable, kPropPageRowLimit);
    data.m_nColorPhase = 0;
    data.m_nFirstColumn = GetShapePropInt(pTable, kPropFirstColumn);
    data.m_bNumbering = GetShapePropFlag(pTable, kPropNumbering);
    data.m_strNumberPrefix = GetShapePropText(pTable, kPropNumberPrefix);
    data.m_strNumberSuffix = GetShapePropText(pTable, kPropNumberSuffix);
    data.m_bShowHeader = GetShapePropFlag(pTable, kPropShowHeader);
    data.m_bReserved = GetShapePropFlag(pTable, kPropReservedFlag);
    data.m_bCloseGap = GetShapePropFlag(pTable, kPropCloseGap);
    data.m_bAlternateColors = GetShapePropFlag(pTable, kPropAlternate);
    data.m_nBand1Rows = GetShapePropInt(pTable, kPropBand1Rows);
    data.m_crBand1 = Color(pTable, kPropBand1Color);
    data.m_nBand2Rows = GetShapePropInt(pTable, kPropBand2Rows);
    data.m_crBand2 = Color(pTable, kPropBand2Color);
    data.m_arrFields.RemoveAll();
    const int n = std::clamp(GetShapePropInt(pTable, kPropColumnCount), 0, kMaxBoundColumns);
    for (int i = 0; i < n; ++i)
        data.m_arrFields.Add(GetShapePropText(pTable, kPropFirstTemplate + i));
    if (n > 0) {
        data.m_arrKnownFields.RemoveAll();
        if (CExtTabModelManager* pTemplate = GetTemplate())
            pTemplate->GetSourceManager().GetVDPTableFieldsName(data.m_strTableName, data.m_arrKnownFields);
    }
    return TRUE;
}

int CExtTabModel::GetTableFirstDataRow(CFODrawShape* pTable)
{
    if (!pTable)
        return 0;
    return GetShapePropInt(pTable, kPropHeaderRow) + (GetShapePropFlag(pTable, kPropShowHeader) ? 1 : 0);
}

int CExtTabModel::AdjustTableRows(CFODrawShape* pShape, int nRows)
{
    CFOPTableShape* pTable = AsTable(pShape);
    if (!pTable)
        return 0;
    const int nHeightBefore = pTable->GetBoundRect().Height();
    const int a = std::max(0, GetTableFirstDataRow(pTable));
    const int f = std::max(0, GetShapePropInt(pTable, kPropFooterRows));
    const long long nCount = pTable->GetRowCount();
    const long long nSurplus = nCount - f - a - nRows;
    if (nSurplus < 1) {
        const long long nInsert = static_cast<long long>(nRows) + a + f - nCount;
        const int nAt = static_cast<int>(std::min<long long>(a + 1, nCount));
        pTable->InsertRows(nAt, static_cast<int>(std::min<long long>(nInsert, INT_MAX)));
    } else {
        // The rows after the first data row go; with no data row left the first one goes too.
        const int nAt = nRows > 0 ? a + 1 : a;
        pTable->RemoveRows(nAt, static_cast<int>(std::min<long long>(nSurplus, INT_MAX)));
    }
    pTable->UpdateBounds();
    return pTable->GetBoundRect().Height() - nHeightBefore;
}

// --- design view

void CExtTabModel::ApplyTableData(CFODrawShape* pShape, CLNVDPTable& data)
{
    CFOPTableShape* pTable = AsTable(pShape);
    if (!pTable)
        return;
    const int nMinRows = std::max(0, data.m_nMinRows);
    AdjustTableRows(pTable, nMinRows);
    const int a = GetTableFirstDataRow(pTable);
    const int w = BlockWidth(data);
    const int e = std::clamp(data.m_nRecordsPerRow, 1, 25);
    CString strOffset;
    if (data.m_nRecordOffset > 0)
        strOffset.Format(u".#%d", data.m_nRecordOffset);
    for (int j = 0; j < nMinRows; ++j) {
        for (int i = 0; i < w * e; ++i) {
            CFOPTableCell* pCell = pTable->GetCell(a + j, data.m_nFirstColumn + i);
            if (!pCell)
                continue;
            if (j > 0) {
                pCell->SetCellText(CString());
                continue;
            }
            const int k = i % w;
            if (data.m_bNumbering && k == 0)
                pCell->SetCellText(u"S." + m_strFieldOpen + u"Index" + strOffset + m_strFieldClose);
            else
                pCell->SetCellText(u"D." + m_strFieldOpen +
                                   WithoutMarker(data.m_arrFields[k - (data.m_bNumbering ? 1 : 0)]) + strOffset +
                                   m_strFieldClose);
        }
    }
}

// --- filling from data

void CExtTabModel::FillTableForRecord(int nRecord, CFODrawShape* pShape, int nPageOfRecord)
{
    CFOPTableShape* pTable = AsTable(pShape);
    CExtTabModelManager* pTemplate = GetTemplate();
    if (!pTable || !pTemplate)
        return;
    CLNVDPTable data;
    if (!LoadTableData(pTable, data))
        return;
    data.m_nRecordsPerRow = std::clamp(data.m_nRecordsPerRow, 1, 25);
    if (nRecord < 0 || nRecord >= pTemplate->GetRecordCount())
        ApplyTableData(pTable, data);
    else
        FillTableFromData(pTable, data, nRecord, nPageOfRecord);
    if (m_bTablePaging) {
        m_nPagesPerSubRecord = data.m_nPageCount;
        m_nPageSubCounter = data.m_nCurPage;
    }
}

void CExtTabModel::FillTableFromData(CFODrawShape* pShape, CLNVDPTable& data, int nRecord, int nPageOfRecord)
{
    CFOPTableShape* pTable = AsTable(pShape);
    CExtTabModelManager* pTemplate = GetTemplate();
    if (!pTable || !pTemplate)
        return;

    // The fields the templates need, each once.
    CStringArray arQueried;
    for (INT_PTR i = 0; i < data.m_arrFields.GetSize(); ++i) {
        const CString& x = data.m_arrFields[i];
        if (FindStringInArray(data.m_arrKnownFields, x) >= 0) {
            AddOnce(arQueried, x);
            continue;
        }
        CStringArray arTokens;
        CollectBracketTokens(x, arTokens);
        for (INT_PTR k = 0; k < arTokens.GetSize(); ++k)
            if (FindStringInArray(data.m_arrKnownFields, arTokens[k]) >= 0)
                AddOnce(arQueried, arTokens[k]);
        CString strAngle = ExtractAngleBracketText(x);
        if (strAngle.GetLength() >= 2 && strAngle[0] == u'<' && strAngle[strAngle.GetLength() - 1] == u'>')
            strAngle = strAngle.Mid(1, strAngle.GetLength() - 2);
        AddOnce(arQueried, strAngle);
    }
    CStringArray arTemplates;
    arTemplates.Copy(data.m_arrFields);
    data.m_arrFields.Copy(arQueried);
    data.RemoveAllRecords();
    pTemplate->GetSourceManager().GetVDPTableData(nRecord, data, nPageOfRecord);
    data.m_arrFields.Copy(arTemplates);

    const int nRecords = data.GetRecordCount();
    const int e = data.m_nRecordsPerRow;
    const int nMinRows = std::max(0, data.m_nMinRows);
    const int b = std::max((nRecords + e - 1) / e, nMinRows);
    int nHeightChange = 0;
    if (data.m_nPageRowLimit == 0 || data.m_nPageRowLimit > data.m_nMinRows)
        nHeightChange = AdjustTableRows(pTable, b);

    const int a = GetTableFirstDataRow(pTable);
    if (data.m_bAlternateColors) {
        const int nBands = data.m_nBand1Rows + data.m_nBand2Rows;
        for (int r = a; r < a + b; ++r) {
            int p = r - data.m_nColorPhase;
            if (nBands > 0)
                p = ((p % nBands) + nBands) % nBands;
            const COLORREF cr = nBands <= 0 || p < data.m_nBand1Rows ? data.m_crBand1 : data.m_crBand2;
            for (int c = 0; c < pTable->GetColumnCount(); ++c)
                if (CFOPTableCell* pCell = pTable->GetCell(r, c))
                    pCell->SetFillColor(cr);
        }
    }

    const int w = BlockWidth(data);
    const int nTemplateShift = data.m_bNumbering ? 1 : 0;
    if (data.m_bShowHeader && w > 0) {
        const int nHeaderRow = std::max(0, GetShapePropInt(pTable, kPropHeaderRow));
        for (int i = 0; i < w * e; ++i) {
            const int k = i % w;
            if (data.m_bNumbering && k == 0)
                continue;
            if (CFOPTableCell* pCell = pTable->GetCell(nHeaderRow, data.m_nFirstColumn + i))
                pCell->SetCellText(WithoutMarker(data.m_arrFields[k - nTemplateShift]));
        }
    }

    const int nOffset = std::max(0, data.m_nRecordOffset);
    auto valueOf = [&](int q, const CString& strField) -> CString {
        const int nAt = FindStringInArray(arQueried, strField);
        return nAt < 0 ? CString() : data.GetItemRecord(q, nAt);
    };
    for (int j = 0; j < b && w > 0; ++j) {
        for (int i = 0; i < w * e; ++i) {
            CFOPTableCell* pCell = pTable->GetCell(a + j, data.m_nFirstColumn + i);
            if (!pCell)
                continue;
            const long long q = data.m_nRecordOrder == 0 ? 1LL * j * e + i / w : j + 1LL * b * (i / w);
            const int k = i % w;
            CString strText;
            if (q < nRecords) {
                if (data.m_bNumbering && k == 0) {
                    const int nNumber = static_cast<int>(std::min<long long>(nOffset + q + 1, INT_MAX));
                    strText.Format(u"%s%d%s", data.m_strNumberPrefix, nNumber, data.m_strNumberSuffix);
                } else {
                    strText = EvaluateCellTemplate(this, data.m_arrFields[k - nTemplateShift], data,
                                                   static_cast<int>(q), j, valueOf);
                }
            }
            SetCellText(this, pCell, strText);
        }
    }
    if (data.m_bCloseGap && nHeightChange != 0) {
        if (m_sortedShapes.IsEmpty())
            SortShapesByTop();
        ShiftShapesBelow(pTable, nHeightChange);
    }
}
