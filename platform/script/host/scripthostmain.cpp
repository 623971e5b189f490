// The engine process of template scripts: takes requests on its standard input and answers on
// its standard output (scriptwire.h), one JScript engine at a time. It runs under limits of
// address space and processor time set by the host that started it, so that a built-in that no
// interrupt reaches ends this process and nothing else. It ends when its input ends.
#include "scriptengine.h"
#include "scriptwire.h"

#include <QCoreApplication>

#include <cmath>
#include <csignal>
#include <malloc.h>
#include <sys/resource.h>

namespace {

// Processor time for the next call: what it has used so far and the call's own share.
void AllowProcessorTime(const CScriptLimits& limits)
{
    rusage use{};
    rlimit cpu{};
    if (::getrusage(RUSAGE_SELF, &use) != 0 || ::getrlimit(RLIMIT_CPU, &cpu) != 0)
        return;
    const rlim_t used = rlim_t(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + 1;
    const rlim_t share = rlim_t(std::ceil(limits.nTimeLimitMs / 1000.0)) + 2;
    cpu.rlim_cur = cpu.rlim_max == RLIM_INFINITY ? used + share : std::min(used + share, cpu.rlim_max);
    ::setrlimit(RLIMIT_CPU, &cpu);
}

}  // namespace

int main(int argc, char** argv)
{
    // Few malloc arenas: each reserves address space of its own.
    ::mallopt(M_ARENA_MAX, 2);
    std::signal(SIGPIPE, SIG_IGN);
    // No file may be written (a limit of size 0): the engine's cache of compiled code stays off,
    // and a write that is tried fails rather than ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    QCoreApplication app(argc, argv);
    std::unique_ptr<CScriptEngine> engine;
    CScriptLimits limits{5000, 1LL << 30};
    std::string body;
    while (scriptwire::ReceiveMessage(0, body)) {
        scriptwire::Reader in(body);
        scriptwire::Writer out;
        CScriptErrorInfo err;
        std::uint8_t op = 0;
        if (!in.U8(op))
            return 2;
        try {
        auto needEngine = [&] {
            if (engine)
                return true;
            err.Set(CString(u"The JScript engine could not be prepared"), CString(), 0);
            return false;
        };
        if (op == scriptwire::NewEngine) {
            std::uint32_t time = 0;
            std::int64_t memory = 0;
            if (!in.U32(time) || !in.I64(memory))
                return 2;
            limits = CScriptLimits{static_cast<int>(time), memory};
            AllowProcessorTime(limits);
            engine.reset();
            engine = CreateInProcessJScriptEngine(limits, err);
            out.U8(engine ? 1 : 0);
            out.Error(err);
        } else if (op == scriptwire::AddCode) {
            CString code;
            if (!in.Text(code))
                return 2;
            AllowProcessorTime(limits);
            const bool ok = needEngine() && engine->AddCode(code, err);
            out.U8(ok ? 1 : 0);
            out.Error(err);
            const std::vector<CString> names = engine ? engine->GetProcedureNames() : std::vector<CString>();
            out.U32(static_cast<std::uint32_t>(names.size()));
            for (const CString& n : names)
                out.Text(n);
        } else if (op == scriptwire::Eval || op == scriptwire::Run) {
            CString text;
            std::vector<CScriptVariant> args;
            if (!in.Text(text))
                return 2;
            if (op == scriptwire::Run) {
                std::uint32_t n = 0;
                if (!in.U32(n))
                    return 2;
                for (std::uint32_t i = 0; i < n; ++i) {
                    CScriptVariant v;
                    if (!in.Value(v))
                        return 2;
                    args.push_back(std::move(v));
                }
            }
            AllowProcessorTime(limits);
            CScriptVariant value;
            const bool ok = needEngine() && (op == scriptwire::Eval ? engine->Eval(text, value, err)
                                                                    : engine->Run(text, args, value, err));
            out.U8(ok ? 1 : 0);
            out.Error(err);
            out.Value(value);
        } else {
            return 2;
        }
        } catch (const std::bad_alloc&) {
            // The engine may be left half-way: answer and end.
            scriptwire::Writer stopped;
            err.Set(CString(u"Script stopped: it used too much memory"), CString(), 0);
            err.bStopped = true;
            stopped.U8(0);
            stopped.Error(err);
            if (op == scriptwire::AddCode)
                stopped.U32(0);
            else if (op != scriptwire::NewEngine)
                stopped.Value(CScriptVariant());
            scriptwire::SendAll(1, stopped.Message());
            return 3;
        }
        if (!scriptwire::SendAll(1, out.Message()))
            return 0;
    }
    return 0;
}
