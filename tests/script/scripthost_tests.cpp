#include "scripthost.h"

#include "../support/scoped_restore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The time limit for one test (short for the scripts that loop forever, long for those that
// must meet another limit first on a slow machine), put back after it.
struct TimeLimit : ScopedRestore<int> {
    explicit TimeLimit(int ms) : ScopedRestore<int>(&CScriptHost::GetTimeLimit, &CScriptHost::SetTimeLimit, ms) {}
};

struct MemoryLimit : ScopedRestore<long long> {
    explicit MemoryLimit(long long n)
        : ScopedRestore<long long>(&CScriptHost::GetMemoryLimit, &CScriptHost::SetMemoryLimit, n)
    {
    }
};

CString EvalText(const CString& language, const CString& expr)
{
    return RunScriptText(language, expr, false);
}

struct EvalCase {
    const char* language;
    const char* expr;
    const char* expected;
};

class ScriptEval : public ::testing::TestWithParam<EvalCase> {};

TEST_P(ScriptEval, GivesTheValueAsText)
{
    const EvalCase& c = GetParam();
    EXPECT_EQ(EvalText(CString(c.language), CString(c.expr)), CString(c.expected)) << c.expr;
}

INSTANTIATE_TEST_SUITE_P(
    Both, ScriptEval,
    ::testing::Values(EvalCase{"JScript", "5*2", "10"},
                      EvalCase{"JScript", "1/4", "0.25"},
                      EvalCase{"JScript", "0.1+0.2", "0.3"},  // fifteen significant digits
                      EvalCase{"JScript", "'a' + 'b'", "ab"},
                      EvalCase{"JScript", "\"Value\"==\"Value\"", "-1"},
                      EvalCase{"JScript", "\"Value\"==\"5\"", "0"},
                      EvalCase{"JScript", "1e21", "1E+21"},
                      EvalCase{"JScript", "undefined", ""},
                      EvalCase{"JScript", "typeof print + typeof console + typeof Qt", "undefinedundefinedundefined"},
                      EvalCase{"JScript", "typeof ArrayBuffer", "undefined"},
                      EvalCase{"VBScript", "5*2", "10"},
                      EvalCase{"VBScript", "\"Value\"=\"Value\"", "-1"},
                      EvalCase{"VBScript", "\"Value\"=\"5\"", "0"},
                      EvalCase{"VBScript", "\"a\" & 1 + 2", "a3"},
                      EvalCase{"vbscript", "7 Mod 3", "1"}));

// Long texts from the engine process come back whole: answers that end one and three bytes past
// the 64 KiB one read of the process takes, and one over many reads; the next answer of the same
// process is read in step after each.
TEST(ScriptHost, LongJScriptTextsComeBackWholeAndTheNextAnswerInStep)
{
    // The answer of a text of n units is 25 + 2n bytes.
    for (const int n : {32756, 32757, 200000}) {
        SCOPED_TRACE(n);
        CScriptHost host;
        CScriptVariant result;
        CString expr;
        expr.Format(u"'x'.repeat(%d)", n);
        ASSERT_TRUE(host.Evaluate(expr, result)) << host.GetLastErrorText().ToUtf8();
        ASSERT_EQ(result.vt, CScriptVariant::VT_BSTR);
        EXPECT_EQ(result.bstrVal, CString(u'x', n));
        ASSERT_TRUE(host.Evaluate(u"5*2", result)) << host.GetLastErrorText().ToUtf8();
        CString text;
        ASSERT_TRUE(result.ChangeToText(text));
        EXPECT_EQ(text, CString(u"10"));
    }
}

// Long code and long expressions reach the engine process whole: requests over many reads of
// the process, each read taking what the socket holds.
TEST(ScriptHost, LongJScriptCodeAndExpressionsReachTheEngineWhole)
{
    CString text(u'x', 300000);
    text += u"yz";
    CScriptHost host;
    ASSERT_TRUE(host.AddCode(u"function f() { return '" + text + u"'; }")) << host.GetLastErrorText().ToUtf8();
    CScriptVariant result;
    ASSERT_TRUE(host.RunProcedure(u"f", nullptr, result)) << host.GetLastErrorText().ToUtf8();
    EXPECT_EQ(result.bstrVal, text);
    ASSERT_TRUE(host.Evaluate(u"'" + text + u"'.length", result)) << host.GetLastErrorText().ToUtf8();
    EXPECT_EQ(result.lVal, 300002);
}

TEST(ScriptHost, JScriptFunctionRunsTheFirstProcedure)
{
    const CString code(u"function First() { return Second() + 1; }\nfunction Second() { return 41; }\n");
    EXPECT_EQ(RunScriptText(u"JScript", code, true), CString(u"42"));

    CScriptHost host;
    ASSERT_TRUE(host.AddCode(code));
    ASSERT_EQ(host.GetProcedureCount(), 2);
    EXPECT_EQ(host.GetProcedureNameAt(0), CString(u"First"));
    EXPECT_EQ(host.GetProcedureNameAt(1), CString(u"Second"));
    EXPECT_EQ(host.GetProcedureNameAt(2), CString());
    EXPECT_EQ(host.GetProcedureNameAt(-1), CString());
}

// Code added later joins the code already there: its procedures follow the earlier ones and may
// call them; code that does not compile adds nothing.
TEST(ScriptHost, ProcedureNamesFollowEachAddedPieceOfCode)
{
    const struct {
        const char16_t* language;
        const char16_t* first;
        const char16_t* second;
        const char16_t* broken;
        const char16_t* secondName;
        const char16_t* expected;
    } cases[] = {
        {u"JScript", u"function A() { return 'a'; }", u"function B() { return A() + 'b'; }", u"function C( {", u"B",
         u"ab"},
        {u"VBScript", u"Sub S()\nx = 1\nEnd Sub\nFunction A()\nA = \"a\"\nEnd Function",
         u"Function B()\nB = A() & \"b\"\nEnd Function", u"Function C()\nC = (\nEnd Function", u"B", u"ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.language).ToUtf8());
        CScriptHost host;
        host.SetLanguage(c.language);
        ASSERT_TRUE(host.AddCode(c.first));
        const int nFirst = host.GetProcedureCount();
        ASSERT_TRUE(host.AddCode(c.second));
        ASSERT_EQ(host.GetProcedureCount(), nFirst + 1);
        EXPECT_EQ(host.GetProcedureNameAt(nFirst), CString(c.secondName));
        EXPECT_FALSE(host.AddCode(c.broken));
        EXPECT_FALSE(host.GetLastErrorText().IsEmpty());
        EXPECT_EQ(host.GetProcedureCount(), nFirst + 1);
        CScriptVariant result;
        ASSERT_TRUE(host.RunProcedure(c.secondName, nullptr, result));
        CString text;
        ASSERT_TRUE(result.ChangeToText(text));
        EXPECT_EQ(text, CString(c.expected));
    }
}

TEST(ScriptHost, JScriptProcedureNamesSkipInnerAndExpressionFunctions)
{
    CScriptHost host;
    ASSERT_TRUE(host.AddCode(u"var f = function inner() {};\n// function commented() {}\n"
                             u"var s = 'function quoted() {}';\n(function wrapped() {})();\n"
                             u"function outer() { function nested() {} return 1; }"));
    ASSERT_EQ(host.GetProcedureCount(), 1);
    EXPECT_EQ(host.GetProcedureNameAt(0), CString(u"outer"));
}

TEST(ScriptHost, VBScriptFunctionReturnsThroughItsName)
{
    const CString code(u"Function FunctionName()\r\n\tDim RetStr\r\n\tIf 1 > 2 Then\r\n\t\tRetStr = \"a\"\r\n"
                       u"\tElseIf 2 > 1 Then\r\n\t\tRetStr = \"b\"\r\n\tElse\r\n\t\tRetStr = \"c\"\r\n\tEnd If \r\n"
                       u"\tFunctionName = RetStr\r\nEnd Function\r\n");
    EXPECT_EQ(RunScriptText(u"VBScript", code, true), CString(u"b"));
}

TEST(ScriptHost, RunProcedureNeedsTheExactName)
{
    CScriptHost host;
    host.SetLanguage(u"VBScript");
    ASSERT_TRUE(host.AddCode(u"Function Twice(x)\nTwice = x * 2\nEnd Function"));
    CSafeArrayHolder args;
    ASSERT_TRUE(args.Create(CScriptVariant::VT_VARIANT, 1, 0, 1));
    const CScriptVariant three = CScriptVariant::FromLong(3);
    ASSERT_TRUE(args.PutElement(0, &three));
    CScriptVariant result;
    ASSERT_TRUE(host.RunProcedure(u"Twice", args.GetArrayAddress(), result));
    EXPECT_EQ(result.vt, CScriptVariant::VT_I4);
    EXPECT_EQ(result.lVal, 6);
    EXPECT_FALSE(host.RunProcedure(u"twice", args.GetArrayAddress(), result));
    EXPECT_EQ(host.GetLastErrorText(), CString(u"Error: Procedure not found: 'twice', ; in line 0"));
}

TEST(ScriptHost, CodeWithoutProceduresFailsWithAnErrorText)
{
    EXPECT_EQ(RunScriptText(u"JScript", u"var x = 1;", true), CString(u"Error: Procedure not found: '', ; in line 0"));
}

// The answer says whether the script ran; the text is its value or the error.
TEST(ScriptHost, RunScriptTextSaysWhetherTheScriptRan)
{
    struct Row {
        const char16_t* language;
        const char16_t* script;
        bool bFunction;
        bool bRan;
        const char16_t* text;
    } const rows[] = {
        {u"JScript", u"6*7", false, true, u"42"},
        {u"VBScript", u"Function F()\n  F = \"ok\"\nEnd Function", true, true, u"ok"},
        {u"VBScript", u"1 +", false, false, u"Error: Expected expression, 1 +; in line 1"},
        {u"JScript", u"var x = 1;", true, false, u"Error: Procedure not found: '', ; in line 0"},
        {u"Python", u"1", false, false, u"Error: Unknown script language 'Python', ; in line 0"},
    };
    for (const Row& row : rows) {
        CString text;
        EXPECT_EQ(RunScriptText(row.language, row.script, row.bFunction, text), row.bRan) << CString(row.script).ToUtf8();
        EXPECT_EQ(text, CString(row.text));
    }
}

TEST(ScriptHost, SetLanguageDropsTheCodeAddedBefore)
{
    CScriptHost host;
    host.SetLanguage(u"JScript");
    ASSERT_TRUE(host.AddCode(u"function f() { return 1; }"));
    host.SetLanguage(u"JScript");
    EXPECT_EQ(host.GetProcedureCount(), 0);
    CScriptVariant result;
    EXPECT_FALSE(host.Evaluate(u"f()", result));
    EXPECT_EQ(host.GetLastErrorText(), CString(u"Error: ReferenceError: f is not defined, ; in line 1"));
}

TEST(ScriptHost, UnknownLanguageThrowsAndLeavesAnErrorText)
{
    CScriptHost host;
    EXPECT_THROW(host.SetLanguage(u"Python"), CScriptException);
    // Without an engine nothing is taken: no code, no procedure, and the reason stays.
    EXPECT_FALSE(host.AddCode(u"Function F()\nEnd Function"));
    EXPECT_EQ(host.GetProcedureCount(), 0);
    CScriptVariant result;
    EXPECT_FALSE(host.Evaluate(u"1", result));
    EXPECT_EQ(host.GetLastErrorText(), CString(u"Error: Unknown script language 'Python', ; in line 0"));
    EXPECT_EQ(RunScriptText(u"Python", u"1", false), CString(u"Error: Unknown script language 'Python', ; in line 0"));
}

struct ErrorCase {
    const char* language;
    const char* script;
    bool function;
    const char* expected;
};

class ScriptErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptErrors, UseTheHostFormat)
{
    const ErrorCase& c = GetParam();
    EXPECT_EQ(RunScriptText(CString(c.language), CString(c.script), c.function), CString(c.expected)) << c.script;
}

INSTANTIATE_TEST_SUITE_P(
    Both, ScriptErrors,
    ::testing::Values(
        // a syntax error carries its source line
        ErrorCase{"JScript", "1 +\n(2", false, "Error: SyntaxError: Expected token `,', (2; in line 2"},
        ErrorCase{"JScript", "x + 1", false, "Error: ReferenceError: x is not defined, ; in line 1"},
        ErrorCase{"JScript", "function f() {\n  throw new Error('bad');\n}", true, "Error: Error: bad, ; in line 2"},
        ErrorCase{"JScript", "function f() { throw 'abc'; }", true, "Error: Exception thrown and not caught: abc, ; in line 0"},
        ErrorCase{"VBScript", "Function F()\nF = (1 +\nEnd Function", true, "Error: Expected expression, F = (1 +; in line 2"},
        ErrorCase{"VBScript", "\"abc", false, "Error: Unterminated string constant, \"abc; in line 1"},
        ErrorCase{"VBScript", "1/0", false, "Error: Division by zero, ; in line 1"},
        ErrorCase{"VBScript", "MsgBox(\"hi\")", false, "Error: Type mismatch: 'MsgBox', ; in line 1"},
        ErrorCase{"VBScript", "CreateObject(\"WScript.Shell\")", false, "Error: Type mismatch: 'CreateObject', ; in line 1"}));

TEST(ScriptHost, ErrorTextIsCutTo256Characters)
{
    const CString longName(u'x', 300);
    const CString text = RunScriptText(u"VBScript", longName + u"(1)", false);
    EXPECT_EQ(text.GetLength(), 256);
    EXPECT_EQ(text.Left(29), CString(u"Error: Type mismatch: 'xxxxxx"));
}

TEST(ScriptHost, ErrorTextIsClearedOnceRead)
{
    CScriptHost host;
    CScriptVariant result;
    EXPECT_FALSE(host.Evaluate(u"nosuch", result));
    EXPECT_FALSE(host.GetLastErrorText().IsEmpty());
    EXPECT_TRUE(host.GetLastErrorText().IsEmpty());
}

TEST(ScriptHost, ScriptsThatLoopForeverAreStopped)
{
    TimeLimit limit(200);
    EXPECT_EQ(RunScriptText(u"JScript", u"while (true) {}", false),
              CString(u"Error: Script stopped: it ran longer than 200 ms, ; in line 0"));
    // the stop cannot be caught by the script
    EXPECT_EQ(RunScriptText(u"JScript", u"function f() { for (;;) { try { for (;;) {} } catch (e) {} } }", true),
              CString(u"Error: Script stopped: it ran longer than 200 ms, ; in line 0"));
    EXPECT_EQ(RunScriptText(u"VBScript", u"Function F()\nDo\nLoop\nEnd Function", true),
              CString(u"Error: Script stopped: it ran longer than 200 ms, ; in line 0"));
    EXPECT_EQ(RunScriptText(u"VBScript", u"Function F()\nWhile True\nF = F + 1\nWend\nEnd Function", true),
              CString(u"Error: Script stopped: it ran longer than 200 ms, ; in line 0"));
}

// The engine processes that are children of this one.
std::set<pid_t> EngineProcesses()
{
    std::set<pid_t> pids;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(e.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos || line.find("(qv-scripthost)") == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == ::getpid())
            pids.insert(static_cast<pid_t>(std::stoi(name)));
    }
    return pids;
}

// The engine processes of this program that were not running before.
std::set<pid_t> EnginesStartedSince(const std::set<pid_t>& before)
{
    std::set<pid_t> started;
    for (pid_t pid : EngineProcesses())
        if (!before.count(pid))
            started.insert(pid);
    return started;
}

// A call fails when its engine's process misbehaves, whichever call it answers; the next call
// runs in a new process that holds the code added before.
TEST(ScriptHost, HostIsUsableAfterItsEngineFailed)
{
    enum Way { timeLimit, killed, outOfTime, garbage, tooLong, longest };
    enum Call { evaluate, addCode, run };
    struct Case {
        const char* what;
        Way way;
        Call call;
        const char16_t* error;
    } const cases[] = {
        {"time limit", timeLimit, evaluate, u"Error: Script stopped: it ran longer than 200 ms, ; in line 0"},
        {"killed", killed, evaluate, u"Error: Script stopped: its engine ended unexpectedly, ; in line 0"},
        {"killed before code is added", killed, addCode,
         u"Error: Script stopped: its engine ended unexpectedly, ; in line 0"},
        {"killed before a run", killed, run, u"Error: Script stopped: its engine ended unexpectedly, ; in line 0"},
        // Its processor time ran out (a built-in no interrupt reaches).
        {"out of processor time", outOfTime, evaluate, u"Error: Script stopped: it ran longer than 200 ms, ; in line 0"},
        // Bytes that are no answer come first on its output, while it is held still; its own
        // answer follows once it goes on.
        {"garbage", garbage, evaluate,
         u"Error: Script stopped: its engine answered with data that cannot be used, ; in line 0"},
        {"garbage answering added code", garbage, addCode,
         u"Error: Script stopped: its engine answered with data that cannot be used, ; in line 0"},
        {"garbage answering a run", garbage, run,
         u"Error: Script stopped: its engine answered with data that cannot be used, ; in line 0"},
        // An answer longer than any the wire carries is not waited for.
        {"an answer announced too long", tooLong, evaluate,
         u"Error: Script stopped: its engine answered with data that cannot be used, ; in line 0"},
        // One as long as the wire carries is waited for, until the time limit.
        {"an answer announced at the longest", longest, evaluate,
         u"Error: Script stopped: it ran longer than 200 ms, ; in line 0"},
    };
    static long long nOwnLimit = 300LL << 20;
    TimeLimit limit(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryLimit memory(++nOwnLimit);  // a process of its own, none kept from before
        const std::set<pid_t> before = EngineProcesses();
        CScriptHost host;
        const std::set<pid_t> started = EnginesStartedSince(before);
        ASSERT_EQ(started.size(), 1u);
        const pid_t pid = *started.begin();
        ASSERT_TRUE(host.AddCode(u"function f() { return 6 * 7; }")) << host.GetLastErrorText().ToUtf8();
        CScriptVariant result;
        CScriptStopCounter counter(100);
        if (c.way == killed || c.way == outOfTime) {
            ASSERT_EQ(::kill(pid, c.way == killed ? SIGKILL : SIGXCPU), 0);
        } else if (c.way == garbage || c.way == tooLong || c.way == longest) {
            ASSERT_EQ(::kill(pid, SIGSTOP), 0);
            // Taking the host's output needs leave to trace a child, which some sandboxes refuse.
            const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
            const int out = pidfd < 0 ? -1 : static_cast<int>(::syscall(SYS_pidfd_getfd, pidfd, 1, 0));
            const int err = errno;
            if (pidfd >= 0)
                ::close(pidfd);
            if (out < 0) {
                ::kill(pid, SIGCONT);
                ASSERT_TRUE(err == EPERM || err == ENOSYS || err == EACCES) << std::strerror(err);
                GTEST_SKIP() << "the host's output cannot be taken here: " << std::strerror(err);
            }
            const char garbageBytes[] = {1, 0, 0, 0, '\x7f'};
            const char tooLongBytes[] = {'\x01', 0, 0, '\x40'};  // a gigabyte and one byte
            const char longestBytes[] = {0, 0, 0, '\x40'};        // a gigabyte
            if (c.way == garbage)
                EXPECT_EQ(::write(out, garbageBytes, sizeof garbageBytes), ssize_t(sizeof garbageBytes));
            else if (c.way == tooLong)
                EXPECT_EQ(::write(out, tooLongBytes, sizeof tooLongBytes), ssize_t(sizeof tooLongBytes));
            else
                EXPECT_EQ(::write(out, longestBytes, sizeof longestBytes), ssize_t(sizeof longestBytes));
            ::close(out);
        }
        if (c.call == addCode)
            EXPECT_FALSE(host.AddCode(u"function g() { return 1; }"));
        else if (c.call == run)
            EXPECT_FALSE(host.RunProcedure(u"f", nullptr, result));
        else
            EXPECT_FALSE(host.Evaluate(c.way == timeLimit ? u"for (;;) {}" : u"6*7", result));
        EXPECT_EQ(host.GetLastErrorText(), CString(c.error));
        EXPECT_EQ(counter.GetCount(), 1);  // each way is a stop the job counts
        if (c.way == garbage || c.way == tooLong || c.way == longest)
            ::kill(pid, SIGCONT);
        ASSERT_TRUE(host.Evaluate(u"2+3", result)) << host.GetLastErrorText().ToUtf8();
        EXPECT_EQ(result.lVal, 5);
        // A process that died or sent bad data is gone, not kept for a later host (the engine
        // itself stops a script at the time limit, and its process serves on).
        EXPECT_EQ(EngineProcesses().count(pid), c.way == timeLimit ? 1u : 0u);
        ASSERT_TRUE(host.RunProcedure(u"f", nullptr, result)) << host.GetLastErrorText().ToUtf8();
        EXPECT_EQ(result.lVal, 42);
    }
}

// Every descriptor this process may open taken (under a lower limit), given back at the end.
class DescriptorsTaken {
public:
    DescriptorsTaken()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        rlimit low = m_limit;
        low.rlim_cur = std::min<rlim_t>(m_limit.rlim_cur, 1024);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_fds.push_back(fd);
    }
    ~DescriptorsTaken()
    {
        for (int fd : m_fds)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }
    DescriptorsTaken(const DescriptorsTaken&) = delete;
    DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;

private:
    rlimit m_limit{};
    std::vector<int> m_fds;
};

// An engine process that cannot be started (no descriptors left for its socket) fails the call
// with the reason; once there are descriptors again, a host gets one.
TEST(ScriptHost, AnEngineThatCannotBeStartedFailsTheCallWithTheReason)
{
    static long long nOwnLimit = 700LL << 20;
    {
        // Afterwards its process alone waits; the host below ends it, which gives back one
        // descriptor, and a socket pair takes two.
        MemoryLimit memory(++nOwnLimit);
        CScriptHost host;
    }
    MemoryLimit memory(++nOwnLimit);
    CScriptVariant result;
    {
        DescriptorsTaken taken;
        CScriptHost host;
        EXPECT_FALSE(host.Evaluate(u"6*7", result));
        EXPECT_EQ(host.GetLastErrorText(), CString(u"Error: The JScript engine could not be started, ; in line 0"));
    }
    CScriptHost host;
    ASSERT_TRUE(host.Evaluate(u"6*7", result)) << host.GetLastErrorText().ToUtf8();
    EXPECT_EQ(result.lVal, 42);
}

// A host whose process ended starts another for its next call; when that cannot be done, the
// call fails with the reason, and a later call gets its process.
TEST(ScriptHost, AnEngineThatCannotBeStartedAgainFailsTheCallWithTheReason)
{
    MemoryLimit memory(500LL << 20);  // a process of its own, none kept from before
    const std::set<pid_t> before = EngineProcesses();
    CScriptHost host;
    const std::set<pid_t> started = EnginesStartedSince(before);
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(::kill(*started.begin(), SIGKILL), 0);
    CScriptVariant result;
    EXPECT_FALSE(host.Evaluate(u"6*7", result));
    EXPECT_EQ(host.GetLastErrorText(), CString(u"Error: Script stopped: its engine ended unexpectedly, ; in line 0"));
    {
        DescriptorsTaken taken;
        EXPECT_FALSE(host.Evaluate(u"6*7", result));
        EXPECT_EQ(host.GetLastErrorText(), CString(u"Error: The JScript engine could not be started, ; in line 0"));
    }
    ASSERT_TRUE(host.Evaluate(u"6*7", result)) << host.GetLastErrorText().ToUtf8();
    EXPECT_EQ(result.lVal, 42);
}

// The descriptors of this process (the count's own among them).
std::size_t OpenDescriptors()
{
    std::size_t n = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec))
        ++n;
    return n;
}

// A host's calls give back every descriptor they open: a long job that runs a script for each
// record keeps its descriptors for its files and connections.
TEST(ScriptHost, CallsLeaveNoDescriptorOpen)
{
    CScriptHost host;
    CScriptVariant result;
    ASSERT_TRUE(host.Evaluate(u"1 + 1", result)) << host.GetLastErrorText().ToUtf8();
    const std::size_t nBefore = OpenDescriptors();
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(host.Evaluate(u"6 * 7", result)) << host.GetLastErrorText().ToUtf8();
    EXPECT_EQ(OpenDescriptors(), nBefore);
}

// Engine processes outlive their hosts: at most four wait, each taken again only by a host of
// the same memory limit while it lives; a host of another limit ends those that wait and starts
// its own.
TEST(ScriptHost, EngineProcessesWaitForAHostOfTheirLimitAndAtMostFourWait)
{
    const std::set<pid_t> before = EngineProcesses();
    std::set<pid_t> ours;
    {
        // The first host of a limit none has taken ends every process that waits.
        MemoryLimit memory((300LL << 20) + 11);
        std::vector<std::unique_ptr<CScriptHost>> hosts;
        for (int i = 0; i < 6; ++i) {
            hosts.push_back(std::make_unique<CScriptHost>());
            CScriptVariant result;
            ASSERT_TRUE(hosts.back()->Evaluate(u"1 + 1", result)) << hosts.back()->GetLastErrorText().ToUtf8();
        }
        ours = EnginesStartedSince(before);
        ASSERT_EQ(ours.size(), 6u);
        hosts.clear();
        const std::set<pid_t> waiting = EnginesStartedSince(before);
        EXPECT_EQ(waiting.size(), 4u);
        // Taken again: no process starts.
        CScriptHost again;
        CScriptVariant result;
        ASSERT_TRUE(again.Evaluate(u"2 + 3", result));
        EXPECT_EQ(result.lVal, 5);
        EXPECT_EQ(EnginesStartedSince(before), waiting);
        // Another limit: a process of its own, and those that waited end.
        MemoryLimit other((300LL << 20) + 13);
        CScriptHost fresh;
        ASSERT_TRUE(fresh.Evaluate(u"2 + 4", result));
        EXPECT_EQ(result.lVal, 6);
        const std::set<pid_t> now = EnginesStartedSince(before);
        EXPECT_EQ(now.size(), 2u);
        std::size_t nOurs = 0;
        for (pid_t pid : now)
            nOurs += ours.count(pid);
        EXPECT_EQ(nOurs, 1u);  // the one the first host holds
    }
    // One that died while it waited is not taken: the next host of its limit starts another.
    MemoryLimit memory((300LL << 20) + 17);
    const std::set<pid_t> beforeDead = EngineProcesses();
    std::make_unique<CScriptHost>().reset();
    const std::set<pid_t> waiting = EnginesStartedSince(beforeDead);
    ASSERT_EQ(waiting.size(), 1u);
    ASSERT_EQ(::kill(*waiting.begin(), SIGKILL), 0);
    // Dead, not reaped: the kill is only sent by then.
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(*waiting.begin()), &info, WEXITED | WNOWAIT), 0);
    CScriptHost next;
    CScriptVariant result;
    ASSERT_TRUE(next.Evaluate(u"3 + 4", result)) << next.GetLastErrorText().ToUtf8();
    EXPECT_EQ(result.lVal, 7);
    const std::set<pid_t> now = EnginesStartedSince(beforeDead);
    EXPECT_EQ(now.size(), 1u);
    EXPECT_EQ(now.count(*waiting.begin()), 0u);

    // One started for a host on a thread that has ended since waits as well, and is taken again.
    MemoryLimit threaded((300LL << 20) + 19);
    const std::set<pid_t> beforeThread = EngineProcesses();
    std::thread([] {
        CScriptHost host;
        CScriptVariant sum;
        EXPECT_TRUE(host.Evaluate(u"1 + 2", sum)) << host.GetLastErrorText().ToUtf8();
    }).join();
    const std::set<pid_t> started = EnginesStartedSince(beforeThread);
    ASSERT_EQ(started.size(), 1u);
    CScriptHost after;
    ASSERT_TRUE(after.Evaluate(u"4 + 4", result)) << after.GetLastErrorText().ToUtf8();
    EXPECT_EQ(result.lVal, 8);
    EXPECT_EQ(EnginesStartedSince(beforeThread), started);
}

TEST(ScriptHost, ScriptsThatGrowTheProcessAreStopped)
{
    // The memory limit alone must stop them, however slow the build or the machine.
    TimeLimit limit(10 * 60 * 1000);
    MemoryLimit memory(64LL << 20);
    EXPECT_EQ(RunScriptText(u"JScript", u"var a = []; for (;;) a.push('x'.repeat(4096) + a.length);", false),
              CString(u"Error: Script stopped: it used too much memory, ; in line 0"));
    // each level of the recursion holds a string of 8 M characters
    EXPECT_EQ(RunScriptText(u"VBScript",
                            u"Function Main()\n  Main = R(150)\nEnd Function\nFunction R(n)\n  Dim s, i\n  s = \"ab\"\n  For i = 1 To 22\n    s = s & s\n  Next\n"
                            u"  If n > 0 Then R = R(n - 1) & Left(s, 1)\nEnd Function",
                            true)
                  .Left(27),
              CString(u"Error: Out of memory, ; in "));
}

// One built-in call that builds gigabytes cannot be interrupted inside the engine: its process
// is stopped, and the host goes on in a new one with the code it had.
TEST(ScriptHost, BuiltInsThatBuildGigabytesInOneCallAreStopped)
{
    TimeLimit limit(10 * 60 * 1000);
    MemoryLimit memory(128LL << 20);
    const char16_t* const bombs[] = {
        u"JSON.stringify(Array(160).fill('x'.repeat(16777216))).length",
        u"''.concat.apply('', Array(160).fill('x'.repeat(16777216))).length",
    };
    for (const char16_t* bomb : bombs) {
        SCOPED_TRACE(CString(bomb).ToUtf8());
        CScriptHost host;
        ASSERT_TRUE(host.AddCode(u"var base = 6; function seven() { return base + 1; }"));
        CScriptVariant result;
        EXPECT_FALSE(host.Evaluate(bomb, result));
        EXPECT_EQ(host.GetLastErrorText(), CString(u"Error: Script stopped: it used too much memory, ; in line 0"));
        ASSERT_TRUE(host.RunProcedure(u"seven", nullptr, result)) << host.GetLastErrorText().ToUtf8();
        EXPECT_EQ(result.lVal, 7);
        EXPECT_EQ(host.GetProcedureNameAt(0), CString(u"seven"));
    }
    EXPECT_EQ(RunScriptText(u"JScript", u"[1, 2].concat([3]).join()", false), CString(u"1,2,3"));
}

// A built-in that grows past the memory limit and a quarter within its address space is stopped
// from outside before it ends, and its process with it; the host goes on in a new one.
TEST(ScriptHost, ABuiltInThatGrowsPastTheLimitIsStoppedBeforeItEnds)
{
    TimeLimit limit(10 * 60 * 1000);
    MemoryLimit memory((64LL << 20) + 23);  // a process of its own, none kept from before
    const std::set<pid_t> before = EngineProcesses();
    CScriptHost host;
    ASSERT_TRUE(host.AddCode(u"function seven() { return 7; }")) << host.GetLastErrorText().ToUtf8();
    const std::set<pid_t> first = EnginesStartedSince(before);
    ASSERT_EQ(first.size(), 1u);
    CScriptVariant result;
    EXPECT_FALSE(host.Evaluate(u"JSON.stringify(Array(8).fill('x'.repeat(16777216))).length", result));
    EXPECT_EQ(host.GetLastErrorText(), CString(u"Error: Script stopped: it used too much memory, ; in line 0"));
    ASSERT_TRUE(host.RunProcedure(u"seven", nullptr, result)) << host.GetLastErrorText().ToUtf8();
    EXPECT_EQ(result.lVal, 7);
    const std::set<pid_t> now = EnginesStartedSince(before);
    EXPECT_EQ(now.size(), 1u);
    EXPECT_EQ(now.count(*first.begin()), 0u);
}

// Calls stopped at a limit count while a job's counter lives, whatever the language; other
// failures do not. After the third no script runs.
TEST(ScriptStopCounter, AfterThreeStoppedScriptsNoneRunsUntilTheJobEnds)
{
    TimeLimit limit(100);
    const CString stopped(u"Error: Script stopped: it ran longer than 100 ms, ; in line 0");
    {
        CScriptStopCounter counter;
        CScriptHost host(u"VBScript");
        ASSERT_TRUE(host.AddCode(u"Function F()\nF = 1\nEnd Function"));
        EXPECT_EQ(RunScriptText(u"JScript", u"nosuch", false).Left(20), CString(u"Error: ReferenceErro"));
        EXPECT_EQ(RunScriptText(u"JScript", u"'ab'.repeat(1 << 30)", false).Left(18), CString(u"Error: RangeError:"));
        EXPECT_EQ(counter.GetCount(), 0);
        EXPECT_EQ(RunScriptText(u"JScript", u"for (;;) {}", false), stopped);
        EXPECT_EQ(RunScriptText(u"VBScript", u"Function F()\nDo\nLoop\nEnd Function", true), stopped);
        EXPECT_FALSE(counter.IsExceeded());
        EXPECT_TRUE(counter.GetFailure().IsEmpty());
        EXPECT_EQ(RunScriptText(u"JScript", u"function f() { for (;;) {} }", true), stopped);
        EXPECT_EQ(counter.GetCount(), 3);
        ASSERT_TRUE(counter.IsExceeded());
        EXPECT_EQ(counter.GetFailure(),
                  CString(u"3 scripts of the template were stopped: Script stopped: it ran longer than 100 ms"));
        EXPECT_EQ(RunScriptText(u"JScript", u"1 + 1", false),
                  CString(u"Error: Script not run: 3 scripts of the template were stopped: Script stopped: it ran "
                          u"longer than 100 ms, ; in line 0"));
        EXPECT_EQ(RunScriptText(u"VBScript", u"1 + 1", false).Left(22), CString(u"Error: Script not run:"));
        // A host that held code before takes no more and runs nothing.
        CScriptVariant result;
        EXPECT_FALSE(host.AddCode(u"Function G()\nG = 2\nEnd Function"));
        EXPECT_EQ(host.GetProcedureCount(), 1);
        EXPECT_EQ(host.GetLastErrorText().Left(22), CString(u"Error: Script not run:"));
        EXPECT_FALSE(host.RunProcedure(u"F", nullptr, result));
        EXPECT_EQ(host.GetLastErrorText().Left(22), CString(u"Error: Script not run:"));
        EXPECT_FALSE(host.Evaluate(u"1 + 1", result));
        EXPECT_EQ(host.GetLastErrorText().Left(22), CString(u"Error: Script not run:"));
        EXPECT_EQ(result.vt, CScriptVariant::VT_EMPTY);
        // Another thread's scripts are not the job's.
        CString other;
        std::thread([&] { other = RunScriptText(u"JScript", u"2 + 2", false); }).join();
        EXPECT_EQ(other, CString(u"4"));
    }
    EXPECT_EQ(RunScriptText(u"JScript", u"1 + 1", false), CString(u"2"));
}

// A call stopped at either limit counts once, in either language; its error is what the job
// reports at the end.
TEST(ScriptStopCounter, AStopAtTheTimeOrTheMemoryLimitCountsInEitherLanguage)
{
    struct Row {
        const char* what;
        const char16_t* language;
        const char16_t* code;
        bool bFunction;
        int nTimeLimitMs;
        long long nMemoryLimit;
        const char16_t* error;  // the start of the call's error
    } const rows[] = {
        {"JScript time", u"JScript", u"for (;;) {}", false, 100, 0, u"Error: Script stopped: it ran longer than 100 ms"},
        {"VBScript time", u"VBScript", u"Function F()\nDo\nLoop\nEnd Function", true, 100, 0,
         u"Error: Script stopped: it ran longer than 100 ms"},
        {"VBScript time, errors resumed", u"VBScript", u"Function F()\nOn Error Resume Next\nDo\nLoop\nEnd Function", true,
         100, 0, u"Error: Script stopped: it ran longer than 100 ms"},
        {"JScript memory", u"JScript", u"var a = []; for (;;) a.push('x'.repeat(4096) + a.length);", false,
         10 * 60 * 1000, 64LL << 20, u"Error: Script stopped: it used too much memory"},
        // each level of the recursion holds a string of 8 M characters
        {"VBScript memory", u"VBScript",
         u"Function Main()\n  Main = R(150)\nEnd Function\nFunction R(n)\n  Dim s, i\n  s = \"ab\"\n  For i = 1 To 22\n"
         u"    s = s & s\n  Next\n  If n > 0 Then R = R(n - 1) & Left(s, 1)\nEnd Function",
         true, 10 * 60 * 1000, 64LL << 20, u"Error: Out of memory, ; in line "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TimeLimit limit(row.nTimeLimitMs);
        MemoryLimit memory(row.nMemoryLimit > 0 ? row.nMemoryLimit : CScriptHost::GetMemoryLimit());
        CScriptStopCounter counter(1);
        const CString error(row.error);
        EXPECT_EQ(RunScriptText(row.language, row.code, row.bFunction).Left(error.GetLength()), error);
        EXPECT_EQ(counter.GetCount(), 1);
        EXPECT_TRUE(counter.IsExceeded());
    }
}

TEST(ScriptHost, LargeAllocationsAreRefused)
{
    EXPECT_EQ(RunScriptText(u"JScript", u"'ab'.repeat(1 << 30).length", false),
              CString(u"Error: RangeError: Invalid string length, ; in line 1"));
    EXPECT_EQ(RunScriptText(u"JScript", u"new Array(4294967295).join('x').length", false).Left(24),
              CString(u"Error: RangeError: Inval"));
    EXPECT_EQ(RunScriptText(u"JScript", u"function f() { return f(); } f()", false).Left(44),
              CString(u"Error: RangeError: Maximum call stack size e"));
}

TEST(ScriptHost, HostsRunOnWorkerThreads)
{
    CString results[2];
    std::thread a([&] { results[0] = RunScriptText(u"JScript", u"[1, 2, 3].join('-')", false); });
    std::thread b([&] { results[1] = RunScriptText(u"VBScript", u"UCase(\"ok\")", false); });
    a.join();
    b.join();
    EXPECT_EQ(results[0], CString(u"1-2-3"));
    EXPECT_EQ(results[1], CString(u"OK"));
}

// A signal that reaches this program while a call waits for its answer does not end the call.
TEST(ScriptHost, SignalsWhileACallWaitsDoNotEndIt)
{
    TimeLimit limit(10 * 60 * 1000);
    struct sigaction quiet {};
    quiet.sa_handler = [](int) {};
    sigemptyset(&quiet.sa_mask);
    ScopedRestore<struct sigaction> handler(
        [](struct sigaction a) {
            struct sigaction old {};
            ::sigaction(SIGUSR2, &a, &old);
            return old;
        },
        quiet);
    CScriptHost host;
    CScriptVariant result;
    ASSERT_TRUE(host.Evaluate(u"1", result)) << host.GetLastErrorText().ToUtf8();
    std::atomic<bool> done{false};
    const pthread_t caller = ::pthread_self();
    std::thread sender([&] {
        while (!done) {
            ::pthread_kill(caller, SIGUSR2);
            ::usleep(1000);
        }
    });
    const bool ok = host.Evaluate(u"var n = 0; for (var i = 0; i < 3000000; ++i) n += i % 7; n", result);
    done = true;
    sender.join();
    ASSERT_TRUE(ok) << host.GetLastErrorText().ToUtf8();
    CString text;
    EXPECT_TRUE(result.ChangeToText(text));
    EXPECT_EQ(text, CString(u"8999994"));
}

TEST(ScriptVariant, ChangesToTextAsAVariantConversion)
{
    CString text;
    EXPECT_TRUE(CScriptVariant::FromBool(true).ChangeToText(text));
    EXPECT_EQ(text, CString(u"-1"));
    EXPECT_TRUE(CScriptVariant::FromDouble(12.5).ChangeToText(text));
    EXPECT_EQ(text, CString(u"12.5"));
    EXPECT_TRUE(CScriptVariant::FromDouble(1.0 / 3).ChangeToText(text));
    EXPECT_EQ(text, CString(u"0.333333333333333"));
    EXPECT_TRUE(CScriptVariant::FromDate(45356.25).ChangeToText(text));
    EXPECT_EQ(text, CString(u"3/5/2024 6:00:00 AM"));
    EXPECT_TRUE(CScriptVariant().ChangeToText(text));
    EXPECT_EQ(text, CString());
    EXPECT_FALSE(CScriptVariant::Null().ChangeToText(text));
}

TEST(SafeArrayHolder, RefusesElementsOutsideItsBounds)
{
    CSafeArrayHolder holder;
    const CScriptVariant v = CScriptVariant::FromLong(1);
    EXPECT_FALSE(holder.PutElement(0, &v));
    ASSERT_TRUE(holder.Create(CScriptVariant::VT_VARIANT, 1, 0, 0));
    EXPECT_FALSE(holder.PutElement(0, &v));
    ASSERT_TRUE(holder.Create(CScriptVariant::VT_VARIANT, 1, 1, 2));
    EXPECT_FALSE(holder.PutElement(0, &v));
    EXPECT_TRUE(holder.PutElement(2, &v));
    EXPECT_TRUE(holder.Destroy());
    EXPECT_EQ(holder.GetArray(), nullptr);
}

}  // namespace
