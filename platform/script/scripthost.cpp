/*
 * Runs script text in the language chosen by name and keeps the last error for the caller to
 * fetch. CreateControl() makes the engine, and a host without one refuses its calls. Around each
 * engine call, MayRun() first asks the thread's current stop counter whether scripts may still
 * run, and Counted() afterwards reports a script that was stopped at a limit. RunScriptText()
 * wraps the whole sequence for a single script: create a host, add or evaluate the code, run its
 * first procedure and turn the value into text.
 */
#include "scripthost.h"

#include "scriptengine.h"

#include <atomic>

namespace {
std::atomic<int> g_nTimeLimitMs{5000};
std::atomic<long long> g_nMemoryLimit{1LL << 30};

// Engines receive a copy of the limits when they are created, so a later change of a limit does
// not affect existing hosts until they create a new engine.
CScriptLimits CurrentLimits()
{
    return CScriptLimits{g_nTimeLimitMs.load(), g_nMemoryLimit.load()};
}
}  // namespace

// Zero and negative values become 1 ms, so no value switches the limit off.
void CScriptHost::SetTimeLimit(int nMilliseconds)
{
    g_nTimeLimitMs = nMilliseconds > 0 ? nMilliseconds : 1;
}

int CScriptHost::GetTimeLimit()
{
    return g_nTimeLimitMs;
}

void CScriptHost::SetMemoryLimit(long long nBytes)
{
    g_nMemoryLimit = nBytes > 0 ? nBytes : 1;
}

long long CScriptHost::GetMemoryLimit()
{
    return g_nMemoryLimit;
}

bool CScriptHost::IsJScriptName(const CString& strLanguage)
{
    return strLanguage.CompareNoCase(u"JScript") == 0 || strLanguage.CompareNoCase(u"JavaScript") == 0;
}

bool CScriptHost::IsVBScriptName(const CString& strLanguage)
{
    return strLanguage.CompareNoCase(u"VBScript") == 0 || strLanguage.CompareNoCase(u"VBS") == 0;
}

CScriptHost::CScriptHost() : m_pError(std::make_unique<CScriptErrorInfo>()), m_strLanguage(u"JScript")
{
    CreateControl();
}

// An unknown language does not throw here, unlike in SetLanguage(): the host is left without an
// engine and with the error set.
CScriptHost::CScriptHost(const CString& strLanguage)
    : m_pError(std::make_unique<CScriptErrorInfo>()), m_strLanguage(strLanguage.Left(nMaxLanguageLength))
{
    if (IsJScriptName(m_strLanguage) || IsVBScriptName(m_strLanguage))
        CreateControl();
    else
        m_pError->Set(CString(u"Unknown script language '") + m_strLanguage + u"'", CString(), 0);
}

CScriptHost::~CScriptHost() = default;

void CScriptHost::CreateControl()
{
    // Releasing the old engine first returns its process to the pool, where the new JScript engine
    // can pick it up again. Code added before is lost with the old engine.
    m_pEngine.reset();
    m_procedures.clear();
    m_pError->Clear();
    if (IsVBScriptName(m_strLanguage))
        m_pEngine = CreateVBScriptEngine(CurrentLimits());
    else
        m_pEngine = CreateJScriptEngine(CurrentLimits(), *m_pError);
}

void CScriptHost::SetLanguage(const CString& strLanguage)
{
    m_strLanguage = strLanguage.Left(nMaxLanguageLength);
    m_procedures.clear();
    if (!IsJScriptName(m_strLanguage) && !IsVBScriptName(m_strLanguage)) {
        // The engine is dropped before the throw, so a caller that catches the exception cannot go
        // on running the former language under the new name.
        m_pEngine.reset();
        m_pError->Set(CString(u"Unknown script language '") + m_strLanguage + u"'", CString(), 0);
        throw CScriptException(CString(u"Unknown script language: ") + m_strLanguage);
    }
    CreateControl();
}

namespace {
thread_local CScriptStopCounter* t_pStopCounter = nullptr;
}  // namespace

// Counters nest: the new one becomes current for this thread and remembers the one it covers,
// which its destructor brings back. A maximum below 1 becomes 1.
CScriptStopCounter::CScriptStopCounter(int nMax) : m_nMax(nMax > 0 ? nMax : 1), m_pOuter(t_pStopCounter)
{
    t_pStopCounter = this;
}

CScriptStopCounter::~CScriptStopCounter()
{
    if (t_pStopCounter == this)
        t_pStopCounter = m_pOuter;
}

CScriptStopCounter* CScriptStopCounter::Current()
{
    return t_pStopCounter;
}

// Called on the current counter alone, so a stop inside a nested counter is not added to the outer
// one.
void CScriptStopCounter::Note(const CString& strReason)
{
    ++m_nCount;
    m_strLast = strReason;
}

CString CScriptStopCounter::GetFailure() const
{
    if (!IsExceeded())
        return CString();
    CString text;
    text.Format(u"%d scripts of the template were stopped: %s", m_nCount, m_strLast.GetString());
    return text;
}

bool CScriptHost::MayRun()
{
    const CScriptStopCounter* pCounter = CScriptStopCounter::Current();
    if (!pCounter || !pCounter->IsExceeded())
        return true;
    // This error does not set bStopped and the engine is not called, so refused scripts do not
    // raise the count.
    m_pError->Set(CString(u"Script not run: ") + pCounter->GetFailure(), CString(), 0);
    return false;
}

// Ordinary script errors pass through uncounted; only stops at a time or memory limit are noted.
bool CScriptHost::Counted(bool bOk)
{
    if (!bOk && m_pError->bStopped)
        if (CScriptStopCounter* pCounter = CScriptStopCounter::Current())
            pCounter->Note(m_pError->strDescription);
    return bOk;
}

bool CScriptHost::AddCode(const CString& strCode)
{
    // Returns before Clear(), so that the reason for the missing engine stays readable through
    // GetLastErrorText().
    if (!m_pEngine)
        return false;
    m_pError->Clear();
    if (!MayRun())
        return false;
    const bool bOk = Counted(m_pEngine->AddCode(strCode, *m_pError));
    if (bOk)
        RefreshProcedureNames();
    return bOk;
}

void CScriptHost::RefreshProcedureNames()
{
    m_procedures.clear();
    if (m_pEngine)
        m_procedures = m_pEngine->GetProcedureNames();
}

bool CScriptHost::Evaluate(const CString& strExpression, CScriptVariant& result)
{
    if (!m_pEngine)
        return false;
    m_pError->Clear();
    if (!MayRun())
        return false;
    // A local value keeps the caller's result unchanged when the evaluation fails.
    CScriptVariant value;
    if (!Counted(m_pEngine->Eval(strExpression, value, *m_pError)))
        return false;
    result = value;
    return true;
}

bool CScriptHost::RunProcedure(const CString& strName, CScriptArray** ppArgs, CScriptVariant& result)
{
    if (!m_pEngine)
        return false;
    if (FindProcedureName(strName).IsEmpty()) {
        // Said in the error text too, so that a missing procedure is not an empty value.
        m_pError->Set(CString(u"Procedure not found: '") + strName + u"'", CString(), 0);
        return false;
    }
    std::vector<CScriptVariant> args;
    // A missing array means a call without arguments.
    if (ppArgs != nullptr && *ppArgs != nullptr)
        args = (*ppArgs)->elements;
    m_pError->Clear();
    if (!MayRun())
        return false;
    CScriptVariant value;
    if (!Counted(m_pEngine->Run(strName, args, value, *m_pError)))
        return false;
    result = value;
    return true;
}

CString CScriptHost::FindProcedureName(const CString& strName) const
{
    for (const CString& name : m_procedures)
        if (name == strName)
            return name;
    return CString();
}

CString CScriptHost::GetProcedureNameAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_procedures.size()))
        return CString();
    return m_procedures[static_cast<std::size_t>(nIndex)];
}

CString CScriptHost::GetLastErrorText()
{
    m_strLastError.Empty();
    if (!m_pError->bSet)
        return m_strLastError;
    CString text;
    text.Format(u"Error: %s, %s; in line %d", m_pError->strDescription, m_pError->strText, m_pError->nLine);
    m_strLastError = text.Left(nMaxErrorLength);
    m_pError->Clear();
    return m_strLastError;
}

// Each call has its own host, so scripts share no variables. On failure strResult receives the
// error text, which is empty when only the conversion to text failed without setting an error.
bool RunScriptText(const CString& strLanguage, const CString& strScript, bool bFunction, CString& strResult)
{
    CScriptHost host(strLanguage);
    try {
        CScriptVariant result;
        bool bOk;
        if (!bFunction) {
            bOk = host.Evaluate(strScript, result);
        } else {
            bOk = host.AddCode(strScript);
            if (bOk) {
                CSafeArrayHolder args;
                args.Create(CScriptVariant::VT_VARIANT, 1, 0, 0);
                const CScriptVariant empty;
                args.PutElement(0, &empty);  // refused: the procedure runs without arguments
                // If the code declares no procedure, the name is empty and RunProcedure() fails
                // with its "Procedure not found" text.
                bOk = host.RunProcedure(host.GetProcedureNameAt(0), args.GetArrayAddress(), result);
            }
        }
        if (bOk && result.ChangeToText(strResult))
            return true;
    } catch (const CException&) {
    }
    strResult = host.GetLastErrorText();
    return false;
}

// The success flag is dropped, so the caller cannot tell an error text from a script's own result.
CString RunScriptText(const CString& strLanguage, const CString& strScript, bool bFunction)
{
    CString strResult;
    RunScriptText(strLanguage, strScript, bFunction, strResult);
    return strResult;
}
