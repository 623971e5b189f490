// The template's variable values outside the expression kinds: "[name]" tokens, shared values
// and the shapes bound to them, the shapes bound to table fields, form values and the renaming
// of the main table.
#include "manager/extabmodelmanager.h"

#include "express/pxexpressdata.h"
#include "express/pxexpresskinds.h"
#include "manager/templatetext.h"
#include "numtext.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "public/vdpsourcemgr.h"
#include "shape/fodrawshape.h"

#include <algorithm>
#include <climits>
#include <map>

namespace {

// Numbers under which the shapes keep these properties. They are used for reading and writing
// alike, so a changed number would address another property.
constexpr int kValuesPropSubmitButton = 9270;
constexpr int kValuesPropPromptText = 9252;
constexpr int kValuesPropBoundField = 9199;
constexpr int kValuesPropKeyField = 9190;
constexpr int kValuesPropShowDisplayName = 9197;
constexpr int kValuesPropDisplayName = 9198;
constexpr int kValuesPropTableBound = 9000;
constexpr int kValuesPropTableName = 9001;
constexpr int kValuesPropChartBound = 9060;
constexpr int kValuesPropChartQuery = 9062;
constexpr int kValuesPropChartTable = 9063;
constexpr int kValuesPropHasCondition = 9125;
constexpr int kValuesPropConditionScript = 9126;
constexpr int kValuesPropHasShowCondition = 9140;
constexpr int kValuesPropShowConditionScript = 9141;

// A switch stored as a flag or as an int.
bool IsSwitchOn(CFODrawShape* pShape, int nId)
{
    return GetShapePropFlag(pShape, nId) || GetShapePropInt(pShape, nId) != 0;
}

// Offset 0 belongs to the main table, offsets from 1 up to the rows of the sub table;
// IndexBoundShapes sorts the shapes by this.
int ShapeRow(CFODrawShape* pShape) { return GetShapePropInt(pShape, P_ID_BIND_RECORD_OFFSET, 0); }

bool IsShareBound(CFODrawShape* pShape) { return GetShapePropInt(pShape, P_ID_EXT_BIND_DATA, -1) == kBindShare; }

void ReplaceText(CFODrawShape* pShape, int nId, const CString& strOld, const CString& strNew)
{
    CString str = GetShapePropText(pShape, nId);
    // The property is written back only if something was replaced, so a shape that doesn't contain
    // the old text is not touched.
    if (str.Replace(strOld, strNew) > 0)
        pShape->SetPropString(nId, str);
}

}  // namespace

// ---- "[name]" tokens

std::vector<CExtTabModelManager::BracketToken> CExtTabModelManager::ScanBracketTokens(const CString& strText)
{
    // Returns the bracket positions in ascending order and without overlap, which ExpandTokens
    // relies on. "a[b]c" gives nOpen 1 and nClose 3. A token runs from the first "[" to the next
    // "]", so "[a[b]" is one token named "a[b".
    std::vector<BracketToken> tokens;
    int nFrom = 0;
    for (;;) {
        const int nOpen = strText.Find(u'[', nFrom);
        if (nOpen < 0)
            break;
        const int nClose = strText.Find(u']', nOpen + 1);
        // A missing "]" or an empty pair "[]" ends the scan; the tokens found before it are kept.
        if (nClose < 0 || nClose == nOpen + 1)
            break;
        tokens.push_back(BracketToken{nOpen, nClose});
        nFrom = nClose + 1;
    }
    return tokens;
}

CString CExtTabModelManager::ExpandTokens(int nRecord, const CString& strSkip, const CString& strText, bool bNumeric)
{
    // One pass over the given text: a value put in is never searched for tokens, and a name's
    // value is asked once however often it occurs.
    std::map<CString, CString> values;
    CString strOut;
    int nCopied = 0;
    for (const BracketToken& token : ScanBracketTokens(strText)) {
        const CString strName = strText.Mid(token.nOpen + 1, token.nClose - token.nOpen - 1);
        // nCopied is not moved on here, so the skipped token, brackets included, goes out
        // unchanged with the next piece copied. Its value is never asked for.
        if (strName == strSkip)
            continue;
        auto it = values.find(strName);
        if (it == values.end()) {
            CString strValue = GetVariableValue(nRecord, strName);
            // The number is formatted before it is stored in the map, so repeated tokens all
            // receive the same finished text.
            if (bNumeric)
                strValue = FormatDouble(StringToDouble(strValue), 8);
            it = values.emplace(strName, strValue).first;
        }
        // Copies the text between the last token and this one, then the value. For "x[a]y" with a
        // value of 12: "x" is copied, "12" follows, nCopied becomes 4, and the tail after the loop
        // adds "y", giving "x12y".
        strOut += strText.Mid(nCopied, token.nOpen - nCopied);
        strOut += it->second;
        nCopied = token.nClose + 1;
    }
    // Adds what follows the last token; a text without tokens comes back whole through this line.
    strOut += strText.Mid(nCopied);
    return strOut;
}

CString CExtTabModelManager::ExpandBracketTokens(int nRecord, const CString& strSkip, const CString& strText)
{
    return ExpandTokens(nRecord, strSkip, strText, false);
}

CString CExtTabModelManager::ExpandNumericTokens(int nRecord, const CString& strSkip, const CString& strText)
{
    return ExpandTokens(nRecord, strSkip, strText, true);
}

// ---- Shared values and the shapes bound to them

namespace {

// The last separator of a key, so that a name holding ".#" itself keeps it; -1 without one.
int FindShareSeparator(const CString& strKey)
{
    const CString& strSeparator = TheShareKeySeparator();
    if (strSeparator.IsEmpty())
        return -1;
    int nFound = -1;
    // Goes on from one past each hit until none is left, so the last hit remains in nFound.
    for (int nAt = strKey.Find(strSeparator); nAt >= 0; nAt = strKey.Find(strSeparator, nAt + 1))
        nFound = nAt;
    return nFound;
}

}  // namespace

// Undoes the index part of a key and leaves a key without separator as it is. "A.#B.#3" gives
// "A.#B", because only the last separator counts.
CString CExtTabModelManager::StripShareIndex(const CString& strKey)
{
    const int nAt = FindShareSeparator(strKey);
    return nAt < 0 ? strKey : strKey.Left(nAt);
}

// Reads the number after the last separator: "Total.#2" gives 2. A key without separator gives 0,
// the same as row 0, and so does one with no digits after it.
int CExtTabModelManager::ParseShareIndex(const CString& strKey)
{
    const int nAt = FindShareSeparator(strKey);
    if (nAt < 0)
        return 0;
    const CString strNumber = strKey.Mid(nAt + TheShareKeySeparator().GetLength());
    const int nLength = strNumber.GetLength();
    int i = 0;
    const bool bNegative = nLength > 0 && strNumber[0] == u'-';
    if (nLength > 0 && (strNumber[0] == u'-' || strNumber[0] == u'+'))
        ++i;
    long long nValue = 0;
    // Reading stops at the first character that is not a digit, so "12x" counts as 12. The value
    // is capped at INT_MAX in every round, so a long row of digits can't overflow the long long or
    // the final cast.
    for (; i < nLength && strNumber[i] >= u'0' && strNumber[i] <= u'9'; ++i)
        nValue = std::min<long long>(nValue * 10 + (strNumber[i] - u'0'), INT_MAX);
    return static_cast<int>(bNegative ? -nValue : nValue);
}

// Returns TRUE only if the stored value really changed; otherwise neither the shapes nor the sheet
// are touched. The shapes that were given the value are appended to pShapes, which may be null.
BOOL CExtTabModelManager::SetShareValue(CFOCompList* pShapes, const CString& strKey, const CString& strValue)
{
    if (strKey.IsEmpty())
        return FALSE;
    CString strStored;
    m_mapShareValues.Lookup(strKey, strStored);
    // Lookup leaves strStored empty for an unknown key, so setting an empty value on a key never
    // stored counts as no change.
    if (strStored == strValue)
        return FALSE;
    // Must come before UpdateShareShapes, which reads the value back through GetShareValue and
    // doesn't get it passed.
    m_mapShareValues.SetAt(strKey, strValue);
    UpdateShareShapes(pShapes, strKey);
    ReapplyCurrentSheet();
    return TRUE;
}

// Splits the key into name and row, and gives the value to the shapes that match in both.
// "Total.#2" reaches the shapes sharing Total at offset 2, while plain "Total" reaches those at
// offset 0. If no value is found the shapes are emptied.
void CExtTabModelManager::UpdateShareShapes(CFOCompList* pShapes, const CString& strKey)
{
    if (strKey.IsEmpty())
        return;
    const CString strBase = StripShareIndex(strKey);
    const int nIndex = ParseShareIndex(strKey);
    CString strValue;
    GetShareValue(strKey, strValue);
    CFOCompList shapes(16);
    CollectAllFormShapes(&shapes);
    for (CFODrawShape* pShape : FOShapesOf(&shapes)) {
        if (!IsShareBound(pShape) || GetShapePropText(pShape, P_ID_BIND_SHARE_NAME) != strBase ||
            ShapeRow(pShape) != nIndex)
            continue;
        pShape->SetValueText(strValue);
        if (pShapes)
            pShapes->AddTail(pShape);
    }
}

// Adds to the array without emptying it; names already in it are not added again. The names come
// without an index, so shapes in different rows of one shared value give one name. An empty share
// name is listed too.
void CExtTabModelManager::GetShareKeyNames(CStringArray& arNames)
{
    CFOCompList shapes(16);
    CollectAllFormShapes(&shapes);
    for (CFODrawShape* pShape : FOShapesOf(&shapes)) {
        if (!IsShareBound(pShape))
            continue;
        const CString strName = GetShapePropText(pShape, P_ID_BIND_SHARE_NAME);
        bool bKnown = false;
        for (INT_PTR i = 0; i < arNames.GetSize() && !bKnown; ++i)
            bKnown = arNames[i] == strName;
        if (!bKnown)
            arNames.Add(strName);
    }
}

void CExtTabModelManager::GetBoundFieldNames(CStringList& names)
{
    CStringArray arAll;
    GetShareKeyNames(arAll);
    // Here empty names are left out, as are names the caller's list already holds; the rest is
    // appended to it.
    for (INT_PTR i = 0; i < arAll.GetSize(); ++i)
        if (!arAll[i].IsEmpty() && !names.Find(arAll[i]))
            names.AddTail(arAll[i]);
}

// Differs from GetShareKeyNames in what it gives: the name in the bound-field property and not the
// share name, only for form data shapes, and with duplicates kept.
void CExtTabModelManager::GetSharedValueShapeNames(CStringArray& arNames)
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CExtTabModel* pPage = GetTemplatePage(i);
        if (!pPage)
            continue;
        CFOCompList shapes(16);
        pPage->CollectShapesWithBands(&shapes);
        for (CFODrawShape* pShape : FOShapesOf(&shapes)) {
            if (!AsEFormDataShape(pShape) || !IsShareBound(pShape))
                continue;
            const CString strName = GetShapePropText(pShape, kValuesPropBoundField);
            if (!strName.IsEmpty())
                arNames.Add(strName);
        }
    }
}

// ---- Shapes bound to table fields

void CExtTabModelManager::IndexBoundShapes(CStringArray& arMessages)
{
    // All lists are rebuilt from nothing, so the index may be made repeatedly. The messages
    // describe this run only.
    arMessages.RemoveAll();
    m_allShareShapes.RemoveAll();
    m_mainShareShapes.RemoveAll();
    m_subShareShapes.RemoveAll();
    m_mainFieldShapes.RemoveAll();
    m_subFieldShapes.RemoveAll();
    m_mainFieldNames.RemoveAll();
    m_subFieldNames.RemoveAll();

    CFOCompList shapes(16);
    CollectAllFormShapes(&shapes);
    int nLargestRow = 0;
    CFOCompList scratch(4);
    for (CFODrawShape* pShape : FOShapesOf(&shapes)) {
        const CString strName = GetShapePropText(pShape, kValuesPropBoundField);
        const int nRow = ShapeRow(pShape);
        if (!strName.IsEmpty()) {
            // A sub table field has a shape in each row, so its name is listed once while every
            // shape is kept. A main table field may have one shape only.
            if (nRow > 0) {
                if (!m_subFieldNames.Find(strName))
                    m_subFieldNames.AddTail(strName);
                m_subFieldShapes.AddTail(pShape);
            } else if (m_mainFieldNames.Find(strName)) {
                CString strMessage;
                // The extra shape is reported and left out of the index; the first one stays.
                // Three shapes with one main field name give two messages.
                strMessage.Format(u"错误: 主表字段名称:%s被多次绑定, 请检查模板!", strName.GetString());
                arMessages.Add(strMessage);
            } else {
                m_mainFieldNames.AddTail(strName);
                m_mainFieldShapes.AddTail(pShape);
            }
            // Only shapes with a field name raise the largest row, since the count check after the
            // loop compares field shapes.
            nLargestRow = std::max(nLargestRow, nRow);
        }
        // Stands outside the test of the field name, so a shape bound to a shared value is indexed
        // even without a field.
        if (IsShareBound(pShape)) {
            m_allShareShapes.AddTail(pShape);
            (nRow > 0 ? m_subShareShapes : m_mainShareShapes).AddTail(pShape);
            // A value kept from before the shapes were indexed is emptied.
            SetShareValue(&scratch, GetShapeShareKey(pShape), CString());
            // The list of updated shapes is not needed here; emptying it keeps it from growing
            // with each shape.
            scratch.RemoveAll();
        }
    }
    // Every sub field is expected in every row: 2 names with a largest row of 3 need 6 shapes, and
    // 5 give a message. Without a sub table both sides are 0. The product is formed as long long
    // so that it can't overflow an int.
    if (static_cast<long long>(m_subFieldShapes.GetCount()) !=
        static_cast<long long>(m_subFieldNames.GetCount()) * nLargestRow)
        arMessages.Add(CString(u"错误: 从表中的数量不正确, 请检查从表参数设置!"));
}

// ---- Form values

void CExtTabModelManager::CollectSubmitShapes(CFOCompList& shapes, const CString& strButton)
{
    // Only form data shapes are taken. An empty button name selects all of them, otherwise just
    // those assigned to that button. The result is appended to the caller's list.
    CFOCompList all(16);
    CollectAllFormShapes(&all);
    for (CFODrawShape* pShape : FOShapesOf(&all)) {
        if (AsEFormDataShape(pShape) &&
            (strButton.IsEmpty() || GetShapePropText(pShape, kValuesPropSubmitButton) == strButton))
            shapes.AddTail(pShape);
    }
}

void CExtTabModelManager::BuildEFormCommand(const CString& strButton, CLNEformCmdInfo& cmd)
{
    cmd.RemoveAll();
    CFOCompList shapes(16);
    CollectSubmitShapes(shapes, strButton);
    for (CFODrawShape* pShape : FOShapesOf(&shapes)) {
        const CString strName = GetShapePropText(pShape, kValuesPropBoundField);
        // A shape bound to no field has no column to give its value to.
        if (strName.IsEmpty() || cmd.HasName(strName))
            continue;
        // Shapes switched on as key field become conditions of the command, the others its data.
        // FindEFormRecord relies on this split, as it looks at the data part only.
        if (IsSwitchOn(pShape, kValuesPropKeyField))
            cmd.AddWhere(strName, pShape->GetValueText());
        else
            cmd.AddData(strName, pShape->GetValueText());
    }
}

void CExtTabModelManager::RefillFormValues()
{
    // The current record group stands for its first record (group x RecordsPerSheet); the
    // two agree while a group holds one record.
    const int nRecord = GetCurrentGroupFirstRecord();
    CFOCompList shapes(16);
    CollectAllFormShapes(&shapes);
    for (CFODrawShape* pShape : FOShapesOf(&shapes)) {
        if (!AsEFormDataShape(pShape))
            continue;
        const CString strName = GetShapePropText(pShape, kValuesPropBoundField);
        // Without a valid record the bound shapes are emptied and don't keep values of an earlier
        // one. Shapes without a field name keep theirs.
        if (!strName.IsEmpty())
            pShape->SetValueText(nRecord < 0 ? CString() : GetRecordFieldValue(nRecord, strName));
    }
}

void CExtTabModelManager::ResetFormValues()
{
    // Covers all collected shapes, not just the form data shapes that RefillFormValues fills; each
    // gets its prompt text as value.
    CFOCompList shapes(16);
    CollectAllFormShapes(&shapes);
    for (CFODrawShape* pShape : FOShapesOf(&shapes))
        pShape->SetValueText(GetShapePropText(pShape, kValuesPropPromptText));
}

// Returns the first record whose fields all equal the form's data values, or -1. The key fields,
// which BuildEFormCommand puts among the conditions, take no part in the comparison.
int CExtTabModelManager::FindEFormRecord(const CString& strButton)
{
    CLNEformCmdInfo cmd;
    BuildEFormCommand(strButton, cmd);
    std::vector<std::pair<int, CString>> wanted;
    const int nFields = GetFieldCount();
    // Turns field names into field numbers once, so the record loop needs no name lookups. A name
    // the source doesn't have is dropped and doesn't prevent a match.
    for (INT_PTR i = 0; i < cmd.m_arrDataNames.GetSize(); ++i) {
        for (int f = 0; f < nFields; ++f) {
            if (GetFieldName(f) == cmd.m_arrDataNames[i]) {
                wanted.emplace_back(f, cmd.m_arrDataValues[i]);
                break;
            }
        }
    }
    // With nothing to compare, bMatch would stay true and record 0 would be reported as found.
    if (wanted.empty())
        return -1;
    const int nRecords = GetRecordCount();
    for (int r = 0; r < nRecords; ++r) {
        bool bMatch = true;
        for (const auto& [nField, strValue] : wanted)
            bMatch = bMatch && GetRecordItemValue(r, nField) == strValue;
        if (bMatch)
            return r;
    }
    return -1;
}

// Multiplies the group number by the records per group: group 3 with 4 records each starts at
// record 12. Gives -1 if no group is current or the product exceeds an int.
int CExtTabModelManager::GetCurrentGroupFirstRecord()
{
    if (m_nCurrentSheet < 0)
        return -1;
    // Corrects the stored template property itself, not a local copy, so a value below 1 is 1 for
    // later readers too.
    if (m_templateProperty.RecordsPerSheet < 1)
        m_templateProperty.RecordsPerSheet = 1;
    const long long nRecord = static_cast<long long>(m_nCurrentSheet) * m_templateProperty.RecordsPerSheet;
    return nRecord > INT_MAX ? -1 : static_cast<int>(nRecord);
}

// ---- Expressions and the main table

int CExtTabModelManager::GetInputExpressionNames(CStringArray& arNames, int nInputTime)
{
    CStringArray arAll;
    m_expressManager.GetExpressionNames(arAll);
    for (INT_PTR i = 0; i < arAll.GetSize(); ++i) {
        // The cast also lets classes derived from CPXExpressScreen through, hence the comparison
        // of the kind. An expression that isn't found stays null through the cast and is skipped.
        const auto* pScreen = dynamic_cast<const CPXExpressScreen*>(m_expressManager.FindExpression(arAll[i]));
        if (pScreen && pScreen->GetKind() == CPXExpressBase::kindScreen && pScreen->m_nStage == nInputTime)
            arNames.Add(arAll[i]);
    }
    // Counts the whole array, including names the caller had in it before the call.
    return static_cast<int>(arNames.GetSize());
}

// Carries the new name into all places that hold the old one: the source manager, chart and table
// bindings, condition scripts and expressions. Properties that consist of a table name are
// compared whole and without regard to case; in scripts and constant texts the name is replaced as
// a piece of text.
void CExtTabModelManager::RenameMainTable(const CString& strOld, const CString& strNew)
{
    // An empty old name would match every unnamed binding.
    if (strOld == strNew || strOld.IsEmpty())
        return;
    m_sourceManager.SetMainTableName(strNew);
    for (int i = 0; i < GetPageCount(); ++i) {
        CExtTabModel* pPage = GetTemplatePage(i);
        if (!pPage)
            continue;
        CFOCompList charts(8);
        pPage->CollectAllChartShapes(&charts);
        for (CFODrawShape* pChart : FOShapesOf(&charts)) {
            // A chart must be both bound and set to query before its table name is changed;
            // otherwise the name stays as it is.
            if (GetShapePropFlag(pChart, kValuesPropChartBound) && GetShapePropFlag(pChart, kValuesPropChartQuery) &&
                GetShapePropText(pChart, kValuesPropChartTable).CompareNoCase(strOld) == 0)
                pChart->SetPropString(kValuesPropChartTable, strNew);
        }
        CFOCompList tables(8);
        pPage->CollectAllTableShapes(&tables);
        for (CFODrawShape* pTable : FOShapesOf(&tables)) {
            if (GetShapePropInt(pTable, kValuesPropTableBound) != 0 &&
                GetShapePropText(pTable, kValuesPropTableName).CompareNoCase(strOld) == 0)
                pTable->SetPropString(kValuesPropTableName, strNew);
        }
        CFOCompList shapes(16);
        pPage->CollectShapesWithBands(&shapes);
        for (CFODrawShape* pShape : FOShapesOf(&shapes)) {
            // A script is rewritten only while its switch is on, so one that is switched off keeps
            // the old name. The page's own script below has no such test.
            if (IsSwitchOn(pShape, kValuesPropHasCondition))
                ReplaceText(pShape, kValuesPropConditionScript, strOld, strNew);
            if (IsSwitchOn(pShape, kValuesPropHasShowCondition))
                ReplaceText(pShape, kValuesPropShowConditionScript, strOld, strNew);
        }
        pPage->GetPageProperty().m_strConditionScript.Replace(strOld, strNew);
    }
    CStringArray arNames;
    m_expressManager.GetExpressionNames(arNames);
    for (INT_PTR i = 0; i < arNames.GetSize(); ++i) {
        CPXExpressBase* pExpress = m_expressManager.FindExpression(arNames[i]);
        if (!pExpress)
            continue;
        if (auto* pDB = dynamic_cast<CPXExpressDB*>(pExpress)) {
            // Only an expression that links to another table uses m_strLinkTable here; with
            // m_nLink 0 the stored name is left alone.
            if (pDB->GetKind() == CPXExpressBase::kindDB && pDB->m_nLink != 0 &&
                pDB->m_strLinkTable.CompareNoCase(strOld) == 0)
                pDB->m_strLinkTable = strNew;
        } else if (auto* pConstant = dynamic_cast<CPXExpressConstant*>(pExpress)) {
            if (pConstant->GetKind() == CPXExpressBase::kindConstant)
                pConstant->m_strText.Replace(strOld, strNew);
        } else if (auto* pScript = dynamic_cast<CPXExpressScript*>(pExpress)) {
            if (pScript->GetKind() == CPXExpressBase::kindScript)
                pScript->m_strCode.Replace(strOld, strNew);
        }
    }
}

CString CExtTabModelManager::GetProxyText(int nUnit)
{
    CString strLabel;
    // Without a proxy the label stays empty.
    if (CFOPVisualProxy* pProxy = FOGetVisualProxy())
        pProxy->GetUnitLabel(nUnit, strLabel);
    return strLabel;
}
