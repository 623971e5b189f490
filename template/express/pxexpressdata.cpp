#include "express/pxexpressdata.h"
#include "pxtemplate_p.h"

#include "archive.h"
#include "coll.h"
#include "format/fomaskdata.h"
#include "manager/extabmodelmanager.h"
#include "numtext.h"
#include "user/presetdata.h"

IMPLEMENT_SERIAL(CPXExpressDB, CPXExpressBase, 1)
IMPLEMENT_SERIAL(CPXExpressFieldPos, CPXExpressBase, 1)
IMPLEMENT_SERIAL(CPXExpressScreen, CPXExpressBase, 1)
IMPLEMENT_SERIAL(CPXExpressScript, CPXExpressBase, 1)
IMPLEMENT_SERIAL(CPXExpressCalculate, CPXExpressBase, 1)
IMPLEMENT_SERIAL(CPXExpressShare, CPXExpressBase, 1)
IMPLEMENT_SERIAL(CPXExpressSystem, CPXExpressBase, 1)
IMPLEMENT_SERIAL(CPXExpressUserInfo, CPXExpressBase, 1)

namespace {

// "Value" = "[Field]" in VBScript.
const char16_t kDefaultComparison[] = u"\"Value\"=\"[Field]\"";

template <class T>
T* NewLike(const CPXExpressBase& src)
{
    T* p = new T;
    p->SetObjectId(src.GetObjectId());
    p->SetName(src.GetName());
    return p;
}

template <class T>
const T* SameKind(const CPXExpressBase* pSelf, const CPXExpressBase* pOther)
{
    const auto* p = dynamic_cast<const T*>(pOther);
    return p && p->GetObjectId() == pSelf->GetObjectId() ? p : nullptr;
}

void Text(CArchive& ar, CString& str)
{
    if (ar.IsStoring())
        ar << str;
    else
        ar >> str;
}

}  // namespace

CString JoinLinkedValues(int nMode, const CStringArray& arValues)
{
    const INT_PTR n = arValues.GetSize();
    CString str;
    switch (nMode) {
    case 0: return n > 0 ? arValues[0] : CString();
    case 1:
    case 2: {
        if (n == 0)
            return CString();
        CString best = arValues[0];
        for (INT_PTR i = 1; i < n; ++i) {
            const int c = arValues[i].Compare(best);
            if ((nMode == 1 && c < 0) || (nMode == 2 && c > 0))
                best = arValues[i];
        }
        return best;
    }
    case 3:
    case 4: {
        double dTotal = 0.0;
        for (INT_PTR i = 0; i < n; ++i)
            dTotal += StringToDouble(arValues[i]);
        if (n == 0)
            return CString(u"0");
        str.Format(u"%f", nMode == 3 ? dTotal / static_cast<double>(n) : dTotal);
        return str;
    }
    case 5:
        for (INT_PTR i = 0; i < n; ++i)
            if (!arValues[i].IsEmpty())
                return arValues[i];
        return CString();
    case 6:
    case 7: {
        if (n == 0)
            return CString();
        INT_PTR best = 0;
        for (INT_PTR i = 1; i < n; ++i) {
            const int l = arValues[i].GetLength();
            if ((nMode == 6 && l < arValues[best].GetLength()) || (nMode == 7 && l > arValues[best].GetLength()))
                best = i;
        }
        return arValues[best];
    }
    case 8: str.Format(u"%d", static_cast<int>(n)); return str;
    case 9:
    case 10: {
        int nFilled = 0;
        CString strLines;
        for (INT_PTR i = 0; i < n; ++i) {
            if (arValues[i].IsEmpty())
                continue;
            ++nFilled;
            strLines += u"\r\n";
            strLines += arValues[i];
        }
        str.Format(nMode == 9 ? u"%d" : u"%d:", nFilled);
        return nMode == 9 ? str : str + strLines;
    }
    default:
        if (nMode >= 20 && nMode - 20 < n)
            return arValues[nMode - 20];
        return CString();
    }
}

// ---- Database

CPXExpressDB::CPXExpressDB() { m_nKind = kindDB; }

void CPXExpressDB::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strField;
        WriteInt(ar, m_nLink);
        ar << m_strQuery3 << m_strLinkValueField << m_strLinkTable;
        WriteInt(ar, m_nAggregate);
        WriteInt(ar, 0);
        ar << m_strQuery4 << m_strQuery5;
        return;
    }
    const int L = m_nLayout;
    ar >> m_strField;
    if (L > 1 && L < 7) {
        CString strDropped;
        for (int i = 0; i < 5; ++i)
            ReadInt(ar);
        ar >> strDropped >> strDropped;
        ReadInt(ar);
        if (L >= 4) {
            ar >> strDropped >> strDropped >> strDropped;
            for (int i = 0; i < 3; ++i)
                ReadInt(ar);
        }
    }
    if (L > 8) {
        m_nLink = ReadInt(ar);
        ar >> m_strQuery3 >> m_strLinkValueField >> m_strLinkTable;
        m_nAggregate = ReadInt(ar);
    }
    if (L >= 10)
        ReadInt(ar);
    if (L >= 12)
        ar >> m_strQuery4;
    else
        m_strQuery4 = m_strQuery3;
    if (L >= 13)
        ar >> m_strQuery5;
    else
        m_strQuery5.Empty();
    m_bMultiLine = m_nAggregate == 10;
}

CFOBaseProperties* CPXExpressDB::Clone() const
{
    auto* p = NewLike<CPXExpressDB>(*this);
    p->m_strField = m_strField;
    p->m_nLink = m_nLink;
    p->m_strQuery3 = m_strQuery3;
    p->m_strLinkValueField = m_strLinkValueField;
    p->m_strLinkTable = m_strLinkTable;
    p->m_nAggregate = m_nAggregate;
    p->m_strQuery4 = m_strQuery4;
    p->m_strQuery5 = m_strQuery5;
    p->m_bMultiLine = m_bMultiLine;
    return p;
}

BOOL CPXExpressDB::IsEqualSettings(const CPXExpressBase* pOther) const
{
    const auto* p = SameKind<CPXExpressDB>(this, pOther);
    return p && p->m_strField == m_strField && p->m_nLink == m_nLink && p->m_strQuery3 == m_strQuery3 &&
           p->m_strLinkValueField == m_strLinkValueField && p->m_strLinkTable == m_strLinkTable &&
           p->m_nAggregate == m_nAggregate && p->m_strQuery4 == m_strQuery4 && p->m_strQuery5 == m_strQuery5;
}

CString CPXExpressDB::Compute(int nRecord)
{
    return m_pOwner ? m_pOwner->GetDatabaseExpressionValue(nRecord, this) : CString();
}

// ---- Field position

CPXExpressFieldPos::CPXExpressFieldPos() { m_nKind = kindFieldPos; }

void CPXExpressFieldPos::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    Text(ar, m_strField);
}

CFOBaseProperties* CPXExpressFieldPos::Clone() const
{
    auto* p = NewLike<CPXExpressFieldPos>(*this);
    p->m_strField = m_strField;
    return p;
}

BOOL CPXExpressFieldPos::IsEqualSettings(const CPXExpressBase* pOther) const
{
    const auto* p = SameKind<CPXExpressFieldPos>(this, pOther);
    return p && p->m_strField == m_strField;
}

CString CPXExpressFieldPos::Compute(int)
{
    return m_pOwner ? m_pOwner->GetFieldPosValue(m_strField) : CString();
}

// ---- Input value

CPXExpressScreen::CPXExpressScreen() { m_nKind = kindScreen; }

void CPXExpressScreen::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strPrompt;
        WriteInt(ar, m_nMode);
        WriteInt(ar, m_nMaxLength);
        ar << m_dMultiplier;
        WriteInt(ar, m_nRounding);
        ar << m_strPrefix << m_strSuffix;
        WriteInt(ar, m_nStage);
        return;
    }
    m_strInput.Empty();
    ar >> m_strPrompt;
    m_nMode = ReadInt(ar);
    m_nMaxLength = ReadInt(ar);
    ar >> m_dMultiplier;
    m_nRounding = ReadInt(ar);
    ar >> m_strPrefix >> m_strSuffix;
    m_nStage = m_nLayout >= 14 ? ReadInt(ar) : 0;
}

CFOBaseProperties* CPXExpressScreen::Clone() const
{
    auto* p = NewLike<CPXExpressScreen>(*this);
    p->m_strPrompt = m_strPrompt;
    p->m_nMode = m_nMode;
    p->m_nMaxLength = m_nMaxLength;
    p->m_dMultiplier = m_dMultiplier;
    p->m_nRounding = m_nRounding;
    p->m_strPrefix = m_strPrefix;
    p->m_strSuffix = m_strSuffix;
    p->m_nStage = m_nStage;
    return p;
}

BOOL CPXExpressScreen::IsEqualSettings(const CPXExpressBase* pOther) const
{
    const auto* p = SameKind<CPXExpressScreen>(this, pOther);
    return p && p->m_strPrompt == m_strPrompt && p->m_nMode == m_nMode && p->m_nMaxLength == m_nMaxLength &&
           p->m_dMultiplier == m_dMultiplier && p->m_nRounding == m_nRounding && p->m_strPrefix == m_strPrefix &&
           p->m_strSuffix == m_strSuffix && p->m_nStage == m_nStage;
}

CString CPXExpressScreen::Compute(int nRecord)
{
    if (!m_pOwner)
        return CString();
    const int nMax = m_nMaxLength > 0 ? m_nMaxLength : 0;
    if (nRecord == -1)
        return CString(u'?', nMax < 32 ? nMax : 32);
    CString str;
    switch (m_nMode) {
    case modeText: str = m_strInput.Left(nMax); break;
    case modeNumber: {
        static const struct {
            double dAddend;
            int nDecimals;
        } kRounding[8] = {{0.005, 2}, {0.025, 2}, {0.05, 1}, {0.125, 1}, {0.25, 1}, {0.5, 0}, {2.5, 0}, {50, 0}};
        double dAddend = 0.0;
        int nDecimals = 0;
        if (m_nRounding >= 0 && m_nRounding < 8) {
            dAddend = kRounding[m_nRounding].dAddend;
            nDecimals = kRounding[m_nRounding].nDecimals;
        }
        const double x = StringToDouble(m_strInput) * m_dMultiplier + dAddend;
        FormatDouble(str, x, nDecimals);
        break;
    }
    case modeDigits:
    case modeLetters: {
        const int L = nMax < 30 ? nMax : 30;
        const CString strMask = CString(m_nMode == modeDigits ? u'#' : u'A', 32).Left(L);
        CFOMaskData mask;
        mask.ClearMask();
        mask.SetPromptChar(CString(u" "), 0);
        mask.SetMask(strMask.GetString());
        mask.SetMaxLength(L);
        mask.ResetInput();
        mask.SetInputText(m_strInput.GetString(), 0, 0);
        mask.GetInputText(str, 0, -1);
        break;
    }
    default: break;
    }
    str.Trim(u' ');
    return m_strPrefix + str + m_strSuffix;
}

// ---- Script and calculation

CPXExpressScript::CPXExpressScript() : m_strCode(kDefaultComparison) { m_nKind = kindScript; }

void CPXExpressScript::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strLanguage << m_strCode;
        WriteInt(ar, m_nRunMode);
        return;
    }
    ar >> m_strLanguage >> m_strCode;
    m_nRunMode = ReadInt(ar);
}

CFOBaseProperties* CPXExpressScript::Clone() const
{
    auto* p = NewLike<CPXExpressScript>(*this);
    p->m_strLanguage = m_strLanguage;
    p->m_strCode = m_strCode;
    p->m_nRunMode = m_nRunMode;
    return p;
}

BOOL CPXExpressScript::IsEqualSettings(const CPXExpressBase* pOther) const
{
    const auto* p = SameKind<CPXExpressScript>(this, pOther);
    return p && p->m_strLanguage == m_strLanguage && p->m_strCode == m_strCode;
}

CString CPXExpressScript::Compute(int nRecord)
{
    return m_pOwner ? m_pOwner->EvaluateScriptExpression(nRecord, m_strName, m_strCode, m_strLanguage, m_nRunMode)
                    : CString();
}

CPXExpressCalculate::CPXExpressCalculate() : m_strFormula(kDefaultComparison) { m_nKind = kindCalculate; }

void CPXExpressCalculate::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strFormula;
        WriteInt(ar, m_nEmptyWhenZero);
        return;
    }
    ar >> m_strFormula;
    m_nEmptyWhenZero = m_nLayout >= 15 ? ReadInt(ar) : 1;
}

CFOBaseProperties* CPXExpressCalculate::Clone() const
{
    auto* p = NewLike<CPXExpressCalculate>(*this);
    p->m_strFormula = m_strFormula;
    p->m_nEmptyWhenZero = m_nEmptyWhenZero;
    return p;
}

BOOL CPXExpressCalculate::IsEqualSettings(const CPXExpressBase* pOther) const
{
    const auto* p = SameKind<CPXExpressCalculate>(this, pOther);
    return p && p->m_strFormula == m_strFormula && p->m_nEmptyWhenZero == m_nEmptyWhenZero;
}

CString CPXExpressCalculate::Compute(int nRecord)
{
    if (!m_pOwner)
        return CString();
    const CString str = m_pOwner->EvaluateCalculation(nRecord, m_strName, m_strFormula);
    if (m_nEmptyWhenZero == 1 && StringToDouble(str) == 0.0)
        return CString();
    return str;
}

// ---- Shared value, preset data, user information

CPXExpressShare::CPXExpressShare() { m_nKind = kindShare; }

void CPXExpressShare::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    Text(ar, m_strShareName);
}

CFOBaseProperties* CPXExpressShare::Clone() const
{
    auto* p = NewLike<CPXExpressShare>(*this);
    p->m_strShareName = m_strShareName;
    return p;
}

BOOL CPXExpressShare::IsEqualSettings(const CPXExpressBase* pOther) const
{
    const auto* p = SameKind<CPXExpressShare>(this, pOther);
    return p && p->m_strShareName == m_strShareName;
}

CString CPXExpressShare::Compute(int)
{
    CString str;
    if (!m_pOwner || !m_pOwner->GetShareValue(m_strShareName, str))
        return CString();
    return str;
}

CPXExpressSystem::CPXExpressSystem() { m_nKind = kindSystem; }

void CPXExpressSystem::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    Text(ar, m_strTable);
    Text(ar, m_strField);
}

CFOBaseProperties* CPXExpressSystem::Clone() const
{
    auto* p = NewLike<CPXExpressSystem>(*this);
    p->m_strTable = m_strTable;
    p->m_strField = m_strField;
    return p;
}

BOOL CPXExpressSystem::IsEqualSettings(const CPXExpressBase* pOther) const
{
    const auto* p = SameKind<CPXExpressSystem>(this, pOther);
    return p && p->m_strTable == m_strTable && p->m_strField == m_strField;
}

CString CPXExpressSystem::Compute(int)
{
    return m_pOwner ? ThePresetDataMgr().GetValue(m_strTable, m_strField) : CString();
}

CPXExpressUserInfo::CPXExpressUserInfo() { m_nKind = kindUserInfo; }

void CPXExpressUserInfo::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    if (ar.IsStoring())
        WriteInt(ar, m_nIndex);
    else
        m_nIndex = ReadInt(ar);
}

CFOBaseProperties* CPXExpressUserInfo::Clone() const
{
    auto* p = NewLike<CPXExpressUserInfo>(*this);
    p->m_nIndex = m_nIndex;
    return p;
}

BOOL CPXExpressUserInfo::IsEqualSettings(const CPXExpressBase* pOther) const
{
    const auto* p = SameKind<CPXExpressUserInfo>(this, pOther);
    return p && p->m_nIndex == m_nIndex;
}

CString CPXExpressUserInfo::Compute(int)
{
    if (!m_pOwner || m_nIndex < 0 || m_nIndex > 16)
        return CString();
    return m_pOwner->GetUserInfoValue(m_nIndex);
}

// ---- File count

IMPLEMENT_SERIAL(CPXExpressFileCount, CPXExpressBase, 1)

CPXExpressFileCount::CPXExpressFileCount() { m_nKind = kindFileCount; }

void CPXExpressFileCount::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    Text(ar, m_strPattern);
    Text(ar, m_strFolder);
    if (ar.IsStoring())
        WriteInt(ar, m_nMode);
    else
        m_nMode = ReadInt(ar);
    Text(ar, m_strLinkTable);
    Text(ar, m_strLinkValueField);
    Text(ar, m_strQuery3);
    Text(ar, m_strQuery4);
    Text(ar, m_strQuery5);
}

CFOBaseProperties* CPXExpressFileCount::Clone() const
{
    auto* p = NewLike<CPXExpressFileCount>(*this);
    p->m_strPattern = m_strPattern;
    p->m_strFolder = m_strFolder;
    p->m_nMode = m_nMode;
    p->m_strLinkTable = m_strLinkTable;
    p->m_strLinkValueField = m_strLinkValueField;
    p->m_strQuery3 = m_strQuery3;
    p->m_strQuery4 = m_strQuery4;
    p->m_strQuery5 = m_strQuery5;
    return p;
}

BOOL CPXExpressFileCount::IsEqualSettings(const CPXExpressBase* pOther) const
{
    const auto* p = SameKind<CPXExpressFileCount>(this, pOther);
    return p && p->m_strPattern == m_strPattern && p->m_strFolder == m_strFolder && p->m_nMode == m_nMode &&
           p->m_strLinkTable == m_strLinkTable && p->m_strLinkValueField == m_strLinkValueField &&
           p->m_strQuery3 == m_strQuery3 && p->m_strQuery4 == m_strQuery4 && p->m_strQuery5 == m_strQuery5;
}

CString CPXExpressFileCount::Compute(int)
{
    if (!m_pOwner)
        return CString();
    CStringArray arFiles;
    CStringArray arEntries;
    CArray<int, int> arPages;
    CString str;
    str.Format(u"%d", m_pOwner->CollectShapeFiles(nullptr, this, arFiles, arEntries, arPages));
    return str;
}
