#pragma once
// The language engines behind the script host.
#include "cstring.h"
#include "scriptvariant.h"

#include <memory>
#include <vector>

// What went wrong in the last call of an engine.
struct CScriptErrorInfo {
    bool bSet = false;
    CString strDescription;
    CString strText;  // the source line of a syntax error; empty for run-time errors
    int nLine = 0;
    bool bStopped = false;  // stopped at a limit of time or memory

    void Clear() { *this = CScriptErrorInfo(); }
    void Set(const CString& description, const CString& text, int line)
    {
        bSet = true;
        strDescription = description;
        strText = text;
        nLine = line;
    }
};

class CScriptEngine {
public:
    virtual ~CScriptEngine() = default;
    // Runs the code's global statements and keeps its procedures.
    virtual bool AddCode(const CString& code, CScriptErrorInfo& err) = 0;
    virtual bool Eval(const CString& expr, CScriptVariant& result, CScriptErrorInfo& err) = 0;
    virtual bool Run(const CString& name, const std::vector<CScriptVariant>& args, CScriptVariant& result,
                     CScriptErrorInfo& err) = 0;
    // Names of the procedures added so far, in the order of the code.
    virtual std::vector<CString> GetProcedureNames() const = 0;
};

// Limits of one call into an engine.
struct CScriptLimits {
    int nTimeLimitMs;
    long long nMemoryLimitBytes;
};

// JScript in an engine process of its own, where limits of address space and processor time
// hold whatever a built-in does; a process that dies or is stopped is replaced at the next call.
std::unique_ptr<CScriptEngine> CreateJScriptEngine(const CScriptLimits& limits, CScriptErrorInfo& err);
// JScript in this process (the engine process runs it).
std::unique_ptr<CScriptEngine> CreateInProcessJScriptEngine(const CScriptLimits& limits, CScriptErrorInfo& err);
std::unique_ptr<CScriptEngine> CreateVBScriptEngine(const CScriptLimits& limits);

// The source line nLine (1-based) of a text, without its line break.
CString ScriptSourceLine(const CString& code, int nLine);
