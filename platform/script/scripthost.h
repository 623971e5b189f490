#pragma once
// Evaluates JScript and VBScript for one evaluation: expressions, code with procedures, and
// the error text of the last failure. Scripts run without access to files, processes or the
// network, and a call that runs longer than the time limit is stopped.
#include "cstring.h"
#include "exception.h"
#include "scriptvariant.h"

#include <memory>
#include <vector>

class CScriptEngine;
struct CScriptErrorInfo;

// Raised by CScriptHost::SetLanguage for a language the host does not know.
class CScriptException : public CException {
public:
    explicit CScriptException(const CString& message) : CException(message) {}
};

class CScriptHost {
public:
    CScriptHost();
    // As a new host given the language by SetLanguage, with one engine made instead of two; an
    // unknown language leaves it without an engine and with the error, and nothing is thrown.
    explicit CScriptHost(const CString& strLanguage);
    ~CScriptHost();
    CScriptHost(const CScriptHost&) = delete;
    CScriptHost& operator=(const CScriptHost&) = delete;

    // Makes a fresh engine for the current language ("JScript" after construction).
    void CreateControl();
    // Drops all code added so far; throws CScriptException for an unknown language.
    void SetLanguage(const CString& strLanguage);
    const CString& GetLanguage() const { return m_strLanguage; }

    bool AddCode(const CString& strCode);
    void RefreshProcedureNames();
    bool Evaluate(const CString& strExpression, CScriptVariant& result);
    bool RunProcedure(const CString& strName, CScriptArray** ppArgs, CScriptVariant& result);
    CString GetProcedureNameAt(int nIndex) const;
    CString FindProcedureName(const CString& strName) const;
    int GetProcedureCount() const { return static_cast<int>(m_procedures.size()); }
    // "Error: <description>, <source line>; in line <n>", at most 256 characters; empty when
    // there is no error. Clears the error.
    CString GetLastErrorText();

    bool HasControl() const { return m_pEngine != nullptr; }

    // Limits of every call: time in milliseconds (default 5000) and the growth of the
    // process's memory during a JScript call (default 1 GiB).
    static void SetTimeLimit(int nMilliseconds);
    static int GetTimeLimit();
    static void SetMemoryLimit(long long nBytes);
    static long long GetMemoryLimit();

    // Known language names: "JScript" (also "JavaScript") and "VBScript" (also "VBS"),
    // in any letter case.
    static bool IsJScriptName(const CString& strLanguage);
    static bool IsVBScriptName(const CString& strLanguage);

    enum { nMaxErrorLength = 256, nMaxLanguageLength = 40 };

private:
    // False, with the error, when the job's scripts may run no more.
    bool MayRun();
    bool Counted(bool bOk);

    std::unique_ptr<CScriptEngine> m_pEngine;
    std::unique_ptr<CScriptErrorInfo> m_pError;
    std::vector<CString> m_procedures;
    CString m_strLanguage;
    CString m_strLastError;
};

// The scripts of one job on this thread: every call stopped at a limit counts, and once nMax of
// them have been stopped no further script runs while the counter lives (a call fails at once
// with the reason), so that the job can end with it. Counters nest; the innermost counts.
class CScriptStopCounter {
public:
    explicit CScriptStopCounter(int nMax = nDefaultMax);
    ~CScriptStopCounter();
    CScriptStopCounter(const CScriptStopCounter&) = delete;
    CScriptStopCounter& operator=(const CScriptStopCounter&) = delete;

    int GetCount() const { return m_nCount; }
    bool IsExceeded() const { return m_nCount >= m_nMax; }
    // Once exceeded: "<n> scripts were stopped: <the last reason>"; empty before.
    CString GetFailure() const;

    // The innermost counter of this thread, or null.
    static CScriptStopCounter* Current();
    void Note(const CString& strReason);

    enum { nDefaultMax = 3 };

private:
    int m_nMax;
    int m_nCount = 0;
    CString m_strLast;
    CScriptStopCounter* m_pOuter;
};

// Runs a script the way every evaluation does: a new host with the language, then the text
// evaluated as an expression (bFunction false) or added as code and its first procedure run
// without arguments. The result as text, or the host's error text on any failure.
CString RunScriptText(const CString& strLanguage, const CString& strScript, bool bFunction);
// As above; true with the result's text, false with the error text (which may be empty).
bool RunScriptText(const CString& strLanguage, const CString& strScript, bool bFunction, CString& strResult);
