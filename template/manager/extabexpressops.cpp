// The template's operations behind the data-bound expression kinds.
#include "manager/extabmodelmanager.h"

#include "express/pxexpressdata.h"
#include "express/pxscriptfunctions.h"
#include "public/vdpsource.h"
#include "scripthost.h"
#include "scriptliteral.h"
#include "scriptvariant.h"

namespace {

// The distinct non-empty "[name]" tokens of the text, other than the one to skip.
std::vector<CString> CollectTokenNames(const CString& strText, const CString& strSkip)
{
    std::vector<CString> names;
    for (const auto& token : CExtTabModelManager::ScanBracketTokens(strText)) {
        const CString strName = strText.Mid(token.nOpen + 1, token.nClose - token.nOpen - 1);
        if (strName == strSkip)
            continue;
        bool bKnown = false;
        for (const auto& n : names)
            bKnown = bKnown || n == strName;
        if (!bKnown)
            names.push_back(strName);
    }
    return names;
}

// Runs the script as RunScriptText does; FALSE with the host's error text as the result when it
// could not, or a text of its own when the host gives none.
BOOL RunScript(const CString& strLanguage, const CString& strScript, bool bProcedure, CString& strResult)
{
    if (RunScriptText(strLanguage, strScript, bProcedure, strResult))
        return TRUE;
    if (strResult.IsEmpty())
        strResult = u"Error: the script could not run";
    return FALSE;
}

// The code with its first built-in function call evaluated for the record.
CString WithBuiltinFunction(CExtTabModelManager& tmpl, int nRecord, const CString& strLanguage, const CString& strCode)
{
    return ApplyBuiltinScriptFunction(
        strLanguage, strCode,
        [&tmpl, nRecord](const CString& strArg) { return tmpl.ExpandBracketTokens(nRecord, CString(), strArg); },
        [&tmpl](const CString& strName) { return ResolveDataFilePath(tmpl, strName).IsEmpty() ? FALSE : TRUE; });
}

}  // namespace

CString CExtTabModelManager::GetDatabaseExpressionValue(int nRecord, const CPXExpressDB* pExpress)
{
    if (!pExpress)
        return CString();
    const CString strShown = pExpress->m_nLink != 0 ? pExpress->m_strLinkValueField : pExpress->m_strField;
    if (nRecord == -1 || !IsMainSourceOpen())
        return u"[" + strShown + u"]";
    if (pExpress->m_nLink != 0) {
        CStringArray arValues;
        m_sourceManager.GetVDPTableRecordDatas(nRecord, pExpress->m_strLinkTable, pExpress->m_strLinkValueField,
                                               pExpress->m_strQuery3, pExpress->m_strQuery4, pExpress->m_strQuery5,
                                               arValues);
        return JoinLinkedValues(pExpress->m_nAggregate, arValues);
    }
    return GetFieldValue(nRecord, pExpress->m_strField);
}

CString CExtTabModelManager::GetFieldPosValue(const CString& strField)
{
    // The current record group stands for its first record (group x RecordsPerSheet); the
    // two agree while a group holds one record.
    const int c = GetCurrentGroupFirstRecord();
    const int nCount = GetRecordCount();
    if (strField.IsEmpty() || c < 0 || c >= nCount)
        return CString(u"000000-000000");
    // Records of one run ask in turn: the run found last holds while the source's records
    // are those it was found in.
    FieldRun& run = m_fieldRun;
    const CLNVDPSource* pSource = m_sourceManager.GetMainVDPSource();
    const unsigned long long nGeneration = pSource ? pSource->GetRecordsGeneration() : 0;
    const bool bSameRun = run.pSource == pSource && run.nGeneration == nGeneration && run.strField == strField &&
                          c >= run.nFirst && c <= run.nLast;
    if (!bSameRun) {
        const CString strValue = GetRecordFieldValue(c, strField);
        int nFirst = c;
        while (nFirst > 0 && GetRecordFieldValue(nFirst - 1, strField) == strValue)
            --nFirst;
        int nLast = c;
        while (nLast < nCount - 1 && GetRecordFieldValue(nLast + 1, strField) == strValue)
            ++nLast;
        run = FieldRun{strField, pSource, nGeneration, nFirst, nLast};
    }
    CString str;
    str.Format(u"%06d-%06d", c - run.nFirst + 1, run.nLast - run.nFirst + 1);
    return str;
}

CString CExtTabModelManager::EvaluateScriptExpression(int nRecord, const CString& strName, const CString& strCode,
                                                      const CString& strLanguage, int nRunMode)
{
    CString strResult;
    EvaluateScriptChecked(nRecord, strName, strCode, strLanguage, nRunMode, strResult);
    return strResult;
}

BOOL CExtTabModelManager::EvaluateScriptChecked(int nRecord, const CString& strName, const CString& strCodeIn,
                                                const CString& strLanguage, int nRunMode, CString& strResult)
{
    m_strLastScriptResult.Empty();
    const CString strCode = WithBuiltinFunction(*this, nRecord, strLanguage, strCodeIn);
    // Values go into the code as literals of the language, never as code.
    CScriptTokenValues tokens;
    for (const CString& strToken : CollectTokenNames(strCode, strName))
        tokens.emplace_back(u"[" + strToken + u"]", GetVariableValue(nRecord, strToken));
    m_strLastExpandedScript = ScriptInsertValues(strLanguage, strCode, tokens);
    const BOOL bOk = RunScript(strLanguage, m_strLastExpandedScript, nRunMode != 0, strResult);
    m_strLastScriptResult = strResult;
    return bOk;
}

CString CExtTabModelManager::EvaluateCalculation(int nRecord, const CString& strName, const CString& strFormula)
{
    // The values go in as numbers only, so a value cannot become code.
    m_strLastScriptResult.Empty();
    m_strLastExpandedScript = ExpandNumericTokens(nRecord, strName, strFormula);
    CString strResult;
    RunScript(CString(u"VBScript"), m_strLastExpandedScript, false, strResult);
    m_strLastScriptResult = strResult;
    return strResult;
}
