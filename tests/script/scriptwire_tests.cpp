// The values of the messages between a script host and its engine process: a body cut short or
// naming a type the wire does not carry is refused, so that the host stops the engine instead of
// taking a made-up value; the engine process answers each request or ends at a broken one.
#include "../support/scoped_env.h"
#include "childprocess.h"
#include "scriptwire.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef QV_SCRIPT_HOST
#define QV_SCRIPT_HOST ""
#endif

// Present when AddressSanitizer's runtime is linked in (the programs of that build all have it).
extern "C" int __asan_address_is_poisoned(const volatile void* p) __attribute__((weak));

namespace {

struct Malformed {
    const char* what;
    std::string body;
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.what; }

class ScriptWireValue : public ::testing::TestWithParam<Malformed> {};

TEST_P(ScriptWireValue, IsRefused)
{
    const std::string& body = GetParam().body;
    scriptwire::Reader in(body);
    CScriptVariant v;
    EXPECT_FALSE(in.Value(v));
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Bodies, ScriptWireValue,
    ::testing::Values(Malformed{"Empty", ""s}, Malformed{"HalfAType", "\x03"s},
                      // A variant of variants (12): the wire carries none.
                      Malformed{"TypeNotCarried", "\x0c\x00"s},
                      // The high byte of the type set.
                      Malformed{"TypeAboveAByte", "\x03\x01\x07\x00\x00\x00"s},
                      Malformed{"IntegerCutShort", "\x03\x00\x07\x00"s},
                      Malformed{"DoubleCutShort", "\x05\x00\x00\x00\x00\x00\x00\x00\xf0"s},
                      Malformed{"BooleanWithoutItsByte", "\x0b\x00"s},
                      Malformed{"TextLongerThanTheBody", "\x08\x00\x03\x00\x00\x00" "a\x00" "b\x00"s}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.what); });

}  // namespace

namespace {

// The engine process itself, spoken to over a socket as the host speaks to it, or over two: one
// for its input, one for its output.
class EngineProcess {
public:
    explicit EngineProcess(SysChildLimits limits = SysChildLimits(), bool bTwoSockets = false)
    {
        const std::string program = SysFindHelperProgram("qv-scripthost", QV_SCRIPT_HOST);
        int sv[2], out[2] = {-1, -1};
        if (program.empty() || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
            return;
        if (bTwoSockets && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, out) != 0) {
            ::close(sv[0]);
            ::close(sv[1]);
            return;
        }
        limits.bDieWithThread = false;
        m_pid = SysStartChild(program, {program}, sv[1], bTwoSockets ? out[1] : sv[1], limits);
        ::close(sv[1]);
        m_fd = sv[0];
        if (bTwoSockets) {
            ::close(out[1]);
            // Nothing comes from this side on its output: read there, it would find the end.
            ::shutdown(out[0], SHUT_WR);
            m_fdOut = out[0];
        }
    }
    ~EngineProcess()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_fdOut >= 0)
            ::close(m_fdOut);
        if (m_pid > 0) {
            SysKillChild(m_pid);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0 && m_fd >= 0; }
    pid_t Pid() const { return m_pid; }
    // The answer's body; false when the process answered nothing and ended.
    bool Ask(const std::string& body, std::string& answer)
    {
        std::string message(4, '\0');
        for (int i = 0; i < 4; ++i)
            message[std::size_t(i)] = char(body.size() >> (8 * i));
        return scriptwire::SendAll(m_fd, message + body) &&
               scriptwire::ReceiveMessage(m_fdOut >= 0 ? m_fdOut : m_fd, answer);
    }
    // Its exit status once its input has ended.
    int End()
    {
        ::close(m_fd);
        m_fd = -1;
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_fd = -1;     // its input, and its output unless that is a socket of its own
    int m_fdOut = -1;
};

std::string Body(const std::function<void(scriptwire::Writer&)>& fill)
{
    scriptwire::Writer w;
    fill(w);
    return w.Message().substr(4);
}

const std::string kNewEngine = Body([](scriptwire::Writer& w) {
    w.U8(scriptwire::NewEngine);
    w.U32(5000);
    w.I64(1LL << 30);
});

// What an answer holds: ok, the error's description, then the names or the value as text.
std::string Read(const std::string& answer, char op)
{
    scriptwire::Reader in(answer);
    std::uint8_t ok = 0;
    CScriptErrorInfo err;
    if (!in.U8(ok) || !in.Error(err))
        return "unreadable";
    std::string out = std::to_string(ok) + " [" + err.strDescription.ToUtf8() + "]";
    if (op == scriptwire::AddCode) {
        std::uint32_t n = 0;
        if (!in.U32(n))
            return "unreadable";
        for (std::uint32_t i = 0; i < n; ++i) {
            CString name;
            if (!in.Text(name))
                return "unreadable";
            out += " " + name.ToUtf8();
        }
    } else if (op != scriptwire::NewEngine) {
        CScriptVariant v;
        if (!in.Value(v))
            return "unreadable";
        out += " " + std::to_string(int(v.vt)) + ":" + (v.vt == CScriptVariant::VT_I4 ? std::to_string(v.lVal) : "");
    }
    return in.AtEnd() ? out : "longer than its parts";
}

// Each request gets its answer, in order; one that is cut short, of a kind the process does not
// know or with a value the wire does not carry ends the process with status 2 and no answer.
TEST(ScriptEngineProcess, AnswersEachRequestAndEndsAtABrokenOne)
{
    const std::string addF = Body([](scriptwire::Writer& w) {
        w.U8(scriptwire::AddCode);
        w.Text(u"function f(a) { return a * 2; }");
    });
    const std::string runF = Body([](scriptwire::Writer& w) {
        w.U8(scriptwire::Run);
        w.Text(u"f");
        w.U32(1);
        CScriptVariant v;
        v.vt = CScriptVariant::VT_I4;
        v.lVal = 21;
        w.Value(v);
    });
    const std::string evalF = Body([](scriptwire::Writer& w) {
        w.U8(scriptwire::Eval);
        w.Text(u"f(2) + 1");
    });
    using namespace std::string_literals;
    struct Step {
        std::string body;
        const char* answer;  // nullptr: none, the process ends
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;
        int nStatus;  // at the end of its input, or after the step without answer
    } const rows[] = {
        {"a whole exchange",
         {{kNewEngine, "1 []"}, {addF, "1 [] f"}, {runF, "1 [] 3:42"}, {evalF, "1 [] 3:5"}},
         0},
        {"code before an engine", {{addF, "0 [The JScript engine could not be prepared]"}}, 0},
        {"a run before an engine", {{runF, "0 [The JScript engine could not be prepared] 0:"}}, 0},
        {"an evaluation before an engine", {{evalF, "0 [The JScript engine could not be prepared] 0:"}}, 0},
        {"an empty request", {{""s, nullptr}}, 2},
        {"a request of no known kind", {{"X"s, nullptr}}, 2},
        {"a new engine cut short", {{kNewEngine.substr(0, 6), nullptr}}, 2},
        {"code cut short", {{kNewEngine, "1 []"}, {addF.substr(0, 9), nullptr}}, 2},
        {"an evaluation cut short", {{kNewEngine, "1 []"}, {evalF.substr(0, 3), nullptr}}, 2},
        {"a run without its count", {{kNewEngine, "1 []"}, {runF.substr(0, 1 + 4 + 2), nullptr}}, 2},
        {"a run with a value cut short", {{kNewEngine, "1 []"}, {runF.substr(0, runF.size() - 1), nullptr}}, 2},
        {"a run with a value the wire does not carry",
         {{kNewEngine, "1 []"}, {addF, "1 [] f"}, {runF.substr(0, runF.size() - 6) + "\x0c\x00"s, nullptr}}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EngineProcess engine;
        ASSERT_TRUE(engine.Started());
        for (const Step& step : row.steps) {
            std::string answer;
            const bool bAnswered = engine.Ask(step.body, answer);
            ASSERT_EQ(bAnswered, step.answer != nullptr);
            if (bAnswered)
                EXPECT_EQ(Read(answer, step.body[0]), step.answer);
        }
        EXPECT_EQ(engine.End(), row.nStatus);
    }
}

// The process reads its requests from its standard input and answers on its standard output,
// also when those are two sockets rather than one both ways.
TEST(ScriptEngineProcess, ReadsItsInputAndAnswersOnItsOutput)
{
    EngineProcess engine(SysChildLimits(), true);
    ASSERT_TRUE(engine.Started());
    const std::string evalF = Body([](scriptwire::Writer& w) {
        w.U8(scriptwire::Eval);
        w.Text(u"6 * 7");
    });
    std::string answers;
    for (const std::string& body : {kNewEngine, evalF}) {
        std::string answer;
        answers += (engine.Ask(body, answer) ? Read(answer, body[0]) : "none") + ";";
    }
    EXPECT_EQ(answers, "1 [];1 [] 3:42;");
    EXPECT_EQ(engine.End(), 0);
}

// A request that runs the engine out of memory is answered whole, in the form of its kind (no
// names, an empty value) with the reason, and the process ends with status 3: the engine may be
// left half-way.
TEST(ScriptEngineProcess, AnswersARequestThatRunsOutOfMemoryWholeAndEnds)
{
    // Allocations of more than a few megabytes fail in the process: under AddressSanitizer by
    // its options, else by its limit of address space.
    const char* pszOld = std::getenv("ASAN_OPTIONS");
    const std::string asan = pszOld ? pszOld : "";
    ScopedEnv options("ASAN_OPTIONS", asan + ":allocator_may_return_null=1:max_allocation_size_mb=16:detect_leaks=0");
    SysChildLimits limits;
    // AddressSanitizer reserves far more address space than any limit allows.
    if (!__asan_address_is_poisoned)
        limits.nAddressSpace = (1ULL << 30) + (128ULL << 20);
    const std::u16string bomb = u"JSON.stringify(Array(160).fill('x'.repeat(16777216))).length";
    const std::string addBomb = Body([&](scriptwire::Writer& w) {
        w.U8(scriptwire::AddCode);
        w.Text(CString(u"var n = " + bomb + u";"));
    });
    const std::string addF = Body([&](scriptwire::Writer& w) {
        w.U8(scriptwire::AddCode);
        w.Text(CString(u"function f() { return " + bomb + u"; }"));
    });
    const std::string evalBomb = Body([&](scriptwire::Writer& w) {
        w.U8(scriptwire::Eval);
        w.Text(CString(bomb));
    });
    const std::string runF = Body([](scriptwire::Writer& w) {
        w.U8(scriptwire::Run);
        w.Text(u"f");
        w.U32(0);
    });
    const char* const stopped = "0 [Script stopped: it used too much memory]";
    const struct {
        const char* what;
        std::vector<std::string> before;
        const std::string& body;
        std::string answer;
    } rows[] = {
        {"code", {kNewEngine}, addBomb, stopped},
        {"an evaluation", {kNewEngine}, evalBomb, std::string(stopped) + " 0:"},
        {"a run", {kNewEngine, addF}, runF, std::string(stopped) + " 0:"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EngineProcess engine(limits);
        ASSERT_TRUE(engine.Started());
        std::string answer;
        for (const std::string& body : row.before)
            ASSERT_TRUE(engine.Ask(body, answer));
        ASSERT_TRUE(engine.Ask(row.body, answer));
        EXPECT_EQ(Read(answer, row.body[0]), row.answer);
        EXPECT_EQ(engine.End(), 3);
    }
}


CScriptVariant Variant(VARTYPE vt, LONG l = 0, double d = 0, const char16_t* text = u"")
{
    CScriptVariant v;
    v.vt = vt;
    if (vt == CScriptVariant::VT_I4)
        v.lVal = l;
    else if (vt == CScriptVariant::VT_R8)
        v.dblVal = d;
    else if (vt == CScriptVariant::VT_BOOL)
        v.boolVal = l != 0;
    else if (vt == CScriptVariant::VT_BSTR)
        v.bstrVal = CString(text);
    return v;
}

// Values of each type the wire carries reach a procedure of the engine process as they went and
// come back as they are: the procedure names the type it got and gives the value back.
TEST(ScriptEngineProcess, ValuesReachTheEngineAndComeBackAsTheyWent)
{
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    std::string answer;
    ASSERT_TRUE(engine.Ask(kNewEngine, answer));
    ASSERT_TRUE(engine.Ask(Body([](scriptwire::Writer& w) {
                               w.U8(scriptwire::AddCode);
                               w.Text(u"function kind(a, b) { return a + '|' + (b === null ? 'null' : typeof b) + ':' + b; }\n"
                                      u"function same(a, b) { return b; }");
                           }),
                           answer));
    ASSERT_EQ(Read(answer, scriptwire::AddCode), "1 [] kind same");
    std::u16string odd = u"a\u00e9\u5317";
    odd += char16_t(0);
    odd += char16_t(0xD800);
    struct Row {
        const char* what;
        CScriptVariant value;
        const char16_t* kind;  // what the procedure saw
        CScriptVariant back;   // what it gave back
    } const rows[] = {
        {"a negative integer", Variant(CScriptVariant::VT_I4, -5), u"number:-5", Variant(CScriptVariant::VT_I4, -5)},
        {"the least integer", Variant(CScriptVariant::VT_I4, -2147483647 - 1), u"number:-2147483648",
         Variant(CScriptVariant::VT_I4, -2147483647 - 1)},
        {"a double", Variant(CScriptVariant::VT_R8, 0, -2.5e300), u"number:-2.5e+300",
         Variant(CScriptVariant::VT_R8, 0, -2.5e300)},
        // Every bit of the double crosses, the lowest too.
        {"a double whose lowest bit is 0", Variant(CScriptVariant::VT_R8, 0, 0.5), u"number:0.5",
         Variant(CScriptVariant::VT_R8, 0, 0.5)},
        {"true", Variant(CScriptVariant::VT_BOOL, 1), u"boolean:true", Variant(CScriptVariant::VT_BOOL, 1)},
        {"false", Variant(CScriptVariant::VT_BOOL, 0), u"boolean:false", Variant(CScriptVariant::VT_BOOL, 0)},
        {"a text", Variant(CScriptVariant::VT_BSTR, 0, 0, odd.c_str()), nullptr,
         Variant(CScriptVariant::VT_BSTR, 0, 0, odd.c_str())},
        {"null", Variant(CScriptVariant::VT_NULL), u"null:null", Variant(CScriptVariant::VT_NULL)},
        {"empty", Variant(CScriptVariant::VT_EMPTY), u"undefined:undefined", Variant(CScriptVariant::VT_EMPTY)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const char16_t* name : {u"kind", u"same"}) {
            if (!row.kind && name[0] == u'k')
                continue;
            ASSERT_TRUE(engine.Ask(Body([&](scriptwire::Writer& w) {
                                       w.U8(scriptwire::Run);
                                       w.Text(name);
                                       w.U32(2);
                                       w.Value(Variant(CScriptVariant::VT_I4, 7));
                                       w.Value(row.value);
                                   }),
                                   answer));
            scriptwire::Reader in(answer);
            std::uint8_t ok = 0;
            CScriptErrorInfo err;
            CScriptVariant got;
            ASSERT_TRUE(in.U8(ok) && in.Error(err) && in.Value(got) && in.AtEnd());
            ASSERT_EQ(ok, 1) << err.strDescription.ToUtf8();
            if (name[0] == u'k') {
                // The first argument, then the second: the order they went in.
                EXPECT_EQ(got.vt, CScriptVariant::VT_BSTR);
                EXPECT_EQ(got.bstrVal, CString(u"7|") + CString(row.kind));
                continue;
            }
            EXPECT_EQ(got.vt, row.back.vt);
            if (row.back.vt == CScriptVariant::VT_I4)
                EXPECT_EQ(got.lVal, row.back.lVal);
            else if (row.back.vt == CScriptVariant::VT_R8)
                EXPECT_EQ(got.dblVal, row.back.dblVal);
            else if (row.back.vt == CScriptVariant::VT_BOOL)
                EXPECT_EQ(bool(got.boolVal), bool(row.back.boolVal));
            else if (row.back.vt == CScriptVariant::VT_BSTR)
                EXPECT_EQ(got.bstrVal, row.back.bstrVal);
        }
    }
}


// Processor seconds the engine process has used (user and system), from the system's count.
long long CpuSecondsOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    return (utime + stime) / ::sysconf(_SC_CLK_TCK);
}

// Its soft limit of processor seconds.
long long CpuLimitOf(pid_t pid)
{
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);)
        if (line.rfind("Max cpu time", 0) == 0) {
            std::istringstream in(line.substr(12));
            long long n = -1;
            in >> n;  // "unlimited" leaves -1
            return n;
        }
    return -1;
}

// Before each call the engine process lets itself the processor seconds it has used, one more,
// and the call's time limit in whole seconds and two more, so that a built-in no interrupt
// reaches ends the process soon after the limit.
TEST(ScriptEngineProcess, EachCallMayUseItsTimeLimitAndTwoSecondsOfProcessor)
{
    for (const std::uint32_t nLimitMs : {200u, 5000u, 5001u}) {
        SCOPED_TRACE(nLimitMs);
        EngineProcess engine;
        ASSERT_TRUE(engine.Started());
        std::string answer;
        ASSERT_TRUE(engine.Ask(Body([&](scriptwire::Writer& w) {
                                   w.U8(scriptwire::NewEngine);
                                   w.U32(nLimitMs);
                                   w.I64(1LL << 30);
                               }),
                               answer));
        const long long nUsedBefore = CpuSecondsOf(engine.Pid());
        ASSERT_TRUE(engine.Ask(Body([](scriptwire::Writer& w) {
                                   w.U8(scriptwire::Eval);
                                   w.Text(u"1");
                               }),
                               answer));
        const long long nUsedAfter = CpuSecondsOf(engine.Pid());
        const long long nShare = (nLimitMs + 999) / 1000 + 2;
        // The seconds used when the call began lie between those before and after it.
        const long long nUsedThen = CpuLimitOf(engine.Pid()) - nShare - 1;
        EXPECT_TRUE(nUsedThen >= nUsedBefore && nUsedThen <= nUsedAfter)
            << "limit " << CpuLimitOf(engine.Pid()) << ", used " << nUsedBefore << " to " << nUsedAfter;
    }
}

// Whatever the call, the process sets its soft limit of processor seconds again before it from
// the seconds it has used, so a limit moved since the last call does not stay.
TEST(ScriptEngineProcess, EveryKindOfCallSetsItsProcessorLimitAgain)
{
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    const std::string addF = Body([](scriptwire::Writer& w) {
        w.U8(scriptwire::AddCode);
        w.Text(u"function f() { return 1; }");
    });
    const std::string runF = Body([](scriptwire::Writer& w) {
        w.U8(scriptwire::Run);
        w.Text(u"f");
        w.U32(0);
    });
    const std::string evalOne = Body([](scriptwire::Writer& w) {
        w.U8(scriptwire::Eval);
        w.Text(u"1");
    });
    const struct {
        const char* what;
        const std::string& body;
        const char* answer;
    } rows[] = {{"a new engine", kNewEngine, "1 []"}, {"code", addF, "1 [] f"}, {"a run", runF, "1 [] 3:1"},
                {"an evaluation", evalOne, "1 [] 3:1"}};
    const long long nShare = 5 + 2;  // the time limit of kNewEngine, and two
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        rlimit moved{};
        ASSERT_EQ(::prlimit(engine.Pid(), RLIMIT_CPU, nullptr, &moved), 0);
        moved.rlim_cur = 1000;
        ASSERT_EQ(::prlimit(engine.Pid(), RLIMIT_CPU, &moved, nullptr), 0);
        const long long nUsedBefore = CpuSecondsOf(engine.Pid());
        std::string answer;
        ASSERT_TRUE(engine.Ask(row.body, answer));
        const long long nUsedAfter = CpuSecondsOf(engine.Pid());
        EXPECT_EQ(Read(answer, row.body[0]), row.answer);
        const long long nUsedThen = CpuLimitOf(engine.Pid()) - nShare - 1;
        EXPECT_TRUE(nUsedThen >= nUsedBefore && nUsedThen <= nUsedAfter)
            << "limit " << CpuLimitOf(engine.Pid()) << ", used " << nUsedBefore << " to " << nUsedAfter;
    }
}

// Started under a hard limit of processor seconds, the process lets itself no more than that.
TEST(ScriptEngineProcess, ItsProcessorTimeStaysWithinItsHardLimit)
{
    SysChildLimits limits;
    limits.nCpuSeconds = 2;
    limits.nCpuHardSeconds = 6;  // below what a call of five seconds would be let
    EngineProcess engine(limits);
    ASSERT_TRUE(engine.Started());
    std::string answer;
    ASSERT_TRUE(engine.Ask(kNewEngine, answer));
    EXPECT_EQ(Read(answer, scriptwire::NewEngine), "1 []");
    EXPECT_EQ(CpuLimitOf(engine.Pid()), 6);
}

}  // namespace
