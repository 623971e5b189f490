// JScript in an engine process (host/scripthostmain.cpp): the interrupt of the engine stops a
// script only between its steps, so a built-in that builds gigabytes in one call is stopped
// here, by the process's limits of address space and processor time and by this side's watch of
// its time and size. Processes are kept between hosts and serve one engine at a time.
#include "childprocess.h"
#include "scriptengine.h"
#include "scriptwire.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef QV_SCRIPT_HOST
#define QV_SCRIPT_HOST ""
#endif

// AddressSanitizer reserves far more address space than any limit allows.
#if defined(__SANITIZE_ADDRESS__)
#define QV_NO_ADDRESS_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// With this set no address space limit is passed on and nAddressLimit stays 0, which also switches
// off the address space test in Ended().
#define QV_NO_ADDRESS_LIMIT 1
#endif
#endif

namespace {

constexpr const char* kHostName = "qv-scripthost";
// Address space of the process beside a call's memory limit: the program, Qt and the engine.
constexpr long long kEngineBaseBytes = 1LL << 30;
// Time the process has to answer after the time limit, before it is stopped from here.
constexpr int kAnswerGraceMs = 1500;
// Idle processes beyond this number are ended when they are given back.
constexpr std::size_t kIdleKept = 4;

using Clock = std::chrono::steady_clock;

// Owns one child process and this side's end of its socket. A value of -1 in pid or fd means that
// part is already released, and the destructor skips it. Copying is forbidden because two owners
// would close and kill the same things twice.
struct EngineProcess {
    pid_t pid = -1;
    int fd = -1;
    long long nMemoryLimit = 0;
    long long nAddressLimit = 0;  // 0: none

    EngineProcess() = default;
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;
    // The blocking wait after the kill collects the exit status, without which the child would
    // remain as a zombie. A wait broken by a signal is repeated.
    ~EngineProcess()
    {
        if (fd >= 0)
            ::close(fd);
        if (pid > 0) {
            SysKillChild(pid);
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }

    // With WNOHANG, waitpid() answers 0 while the child still runs; an ended child gives its pid
    // and an error gives -1, so both count as not alive.
    bool Alive() const
    {
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0;
    }

    // The exit status once the process has ended by itself (it is stopped after a second).
    int Reap()
    {
        // Stays 0 when the wait itself fails, which Ended() then reads as a normal exit and not as
        // a signal.
        int status = 0;
        // Polls 100 times with 10 ms between, about one second. Afterwards pid becomes -1, so the
        // destructor cannot signal a number the system may have handed to another process.
        for (int i = 0; i < 100; ++i) {
            const pid_t w = ::waitpid(pid, &status, WNOHANG);
            if (w == pid || (w < 0 && errno != EINTR)) {
                pid = -1;
                return status;
            }
            ::usleep(10000);
        }
        SysKillChild(pid);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        return status;
    }

    // Address space and resident size in bytes; false when they cannot be read.
    bool Size(long long& nVirtual, long long& nResident) const
    {
        // The first two fields of statm are counts of pages, hence the multiplication: with pages
        // of 4096 bytes, 2560 resident pages are 10485760 bytes. If the file cannot be opened,
        // both outputs keep their values, so Exchange() goes on with its previous reading.
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/statm", int(pid));
        std::FILE* f = std::fopen(path, "re");
        if (!f)
            return false;
        long long pages = 0, resident = 0;
        const bool ok = std::fscanf(f, "%lld %lld", &pages, &resident) == 2;
        std::fclose(f);
        const long long page = ::sysconf(_SC_PAGESIZE);
        nVirtual = pages * page;
        nResident = resident * page;
        return ok;
    }
};

// Starts an engine process connected by a socket pair; on failure it returns null with the reason
// in strWhy.
std::unique_ptr<EngineProcess> StartProcess(long long nMemoryLimit, CString& strWhy)
{
    const std::string program = SysFindHelperProgram(kHostName, QV_SCRIPT_HOST);
    if (program.empty()) {
        strWhy = CString(u"The JScript engine is not available: its program (") + CString::FromUtf8(kHostName) +
                 u") is not installed";
        return nullptr;
    }
    int sv[2];
    // Both ends close on exec, so programs started later do not inherit them. A stray copy of this
    // side's end would keep the connection open after it is closed here.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        strWhy = u"The JScript engine could not be started";
        return nullptr;
    }
    auto p = std::make_unique<EngineProcess>();
    p->nMemoryLimit = nMemoryLimit;
    SysChildLimits limits;
#if !defined(QV_NO_ADDRESS_LIMIT)
    // The limit is fixed when the process starts, which is why TakeProcess() matches by memory
    // limit. A call limit of 1 GiB gives 2 GiB of address space.
    limits.nAddressSpace = static_cast<unsigned long long>(nMemoryLimit + kEngineBaseBytes);
    p->nAddressLimit = nMemoryLimit + kEngineBaseBytes;
#endif
    // The process moves its soft limit before every call; none above it.
    limits.nCpuSeconds = 30;
    limits.bDieWithThread = false;  // it ends when its socket closes
    // This side must close sv[1] once the child has it: with a copy left open here, the read in
    // Exchange() would not see the end of the stream when the process dies.
    p->pid = SysStartChild(program, {program}, sv[1], sv[1], limits);
    ::close(sv[1]);
    if (p->pid < 0) {
        ::close(sv[0]);
        p->fd = -1;
        strWhy = u"The JScript engine could not be started";
        return nullptr;
    }
    p->fd = sv[0];
    return p;
}

// The mutex guards the list, since engines on different threads take and return processes.
struct Pool {
    std::mutex mutex;
    std::vector<std::unique_ptr<EngineProcess>> idle;
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

std::unique_ptr<EngineProcess> TakeProcess(long long nMemoryLimit, CString& strWhy)
{
    // Declared outside the locked block so that the discarded processes are killed and waited for
    // after the mutex is released; other threads need not wait for that.
    std::vector<std::unique_ptr<EngineProcess>> gone;
    {
        Pool& pool = ThePool();
        std::lock_guard<std::mutex> lock(pool.mutex);
        while (!pool.idle.empty()) {
            std::unique_ptr<EngineProcess> p = std::move(pool.idle.back());
            pool.idle.pop_back();
            // The process returned last is tried first. One that has died or has another memory
            // limit is taken out and discarded, not put back: a search for 1 GiB that first meets
            // a 512 MiB process ends that one.
            if (p->nMemoryLimit == nMemoryLimit && p->Alive())
                return p;
            gone.push_back(std::move(p));
        }
    }
    return StartProcess(nMemoryLimit, strWhy);
}

// When the pool is full, p is not moved from, and its destructor ends the process.
void GiveBack(std::unique_ptr<EngineProcess> p)
{
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (pool.idle.size() < kIdleKept)
        pool.idle.push_back(std::move(p));
}

// Sends each request to the engine process and decodes the answer: the public methods build a
// message, Call() makes sure that a process exists, and Exchange() carries the message and watches
// the process. A null m_process means the last one was lost; the next call then starts another and
// adds the accepted code again.
class CRemoteJScriptEngine final : public CScriptEngine {
public:
    explicit CRemoteJScriptEngine(const CScriptLimits& limits) : m_limits(limits) {}
    // The process goes back with its old engine still in it; the next owner's Restart() sends
    // NewEngine before anything else.
    ~CRemoteJScriptEngine() override
    {
        if (m_process)
            GiveBack(std::move(m_process));
    }

    bool Start(CScriptErrorInfo& err) { return Restart(err); }

    bool AddCode(const CString& code, CScriptErrorInfo& err) override
    {
        std::vector<CString> names;
        if (!SendCode(code, names, err))
            return false;
        // Recorded only after the engine accepted it, because code that fails would make each
        // later Restart() fail too.
        m_code.push_back(code);
        m_names = std::move(names);
        return true;
    }

    bool Eval(const CString& expr, CScriptVariant& result, CScriptErrorInfo& err) override
    {
        scriptwire::Writer w;
        w.U8(scriptwire::Eval);
        w.Text(expr);
        return Answer(w, result, err);
    }

    bool Run(const CString& name, const std::vector<CScriptVariant>& args, CScriptVariant& result,
             CScriptErrorInfo& err) override
    {
        scriptwire::Writer w;
        w.U8(scriptwire::Run);
        w.Text(name);
        w.U32(static_cast<std::uint32_t>(args.size()));
        // The count goes ahead of the values so that the receiver knows how many to read.
        for (const CScriptVariant& a : args)
            w.Value(a);
        return Answer(w, result, err);
    }

    std::vector<CString> GetProcedureNames() const override { return m_names; }

private:
    // A fresh process holding a new engine with the code added so far.
    bool Restart(CScriptErrorInfo& err)
    {
        m_process.reset();
        CString why;
        m_process = TakeProcess(m_limits.nMemoryLimitBytes, why);
        if (!m_process) {
            err.Set(why, CString(), 0);
            return false;
        }
        scriptwire::Writer w;
        w.U8(scriptwire::NewEngine);
        w.U32(static_cast<std::uint32_t>(m_limits.nTimeLimitMs));
        w.I64(m_limits.nMemoryLimitBytes);
        std::string reply;
        if (!Exchange(w.Message(), reply, err))
            return false;
        scriptwire::Reader in(reply);
        std::uint8_t ok = 0;
        CScriptErrorInfo answer;
        if (!in.U8(ok) || !in.Error(answer))
            return Broken(err);
        if (!ok) {
            err = answer;
            return false;
        }
        // Needed only as a target for SendCode(): m_names already holds the names of this code.
        std::vector<CString> names;
        // Adding the code runs its global statements again, but values that Eval() or Run()
        // changed in the lost process are not brought back. m_process is set here, so Call() goes
        // straight to Exchange() and does not re-enter Restart().
        for (const CString& code : m_code)
            if (!SendCode(code, names, err))
                return false;
        return true;
    }

    // The names are read even when the engine refused the code, since the answer has one layout
    // for both cases; AddCode() then drops them and keeps its earlier list.
    bool SendCode(const CString& code, std::vector<CString>& names, CScriptErrorInfo& err)
    {
        scriptwire::Writer w;
        w.U8(scriptwire::AddCode);
        w.Text(code);
        std::string reply;
        if (!Call(w, reply, err))
            return false;
        scriptwire::Reader in(reply);
        std::uint8_t ok = 0;
        std::uint32_t n = 0;
        CScriptErrorInfo answer;
        if (!in.U8(ok) || !in.Error(answer) || !in.U32(n))
            return Broken(err);
        names.clear();
        // No space is reserved from n, so a count larger than the message holds ends at the first
        // name that cannot be read.
        for (std::uint32_t i = 0; i < n; ++i) {
            CString name;
            if (!in.Text(name))
                return Broken(err);
            names.push_back(name);
        }
        if (!ok)
            err = answer;
        return ok != 0;
    }

    bool Answer(scriptwire::Writer& w, CScriptVariant& result, CScriptErrorInfo& err)
    {
        std::string reply;
        if (!Call(w, reply, err))
            return false;
        scriptwire::Reader in(reply);
        std::uint8_t ok = 0;
        CScriptErrorInfo answer;
        CScriptVariant value;
        if (!in.U8(ok) || !in.Error(answer) || !in.Value(value))
            return Broken(err);
        if (!ok) {
            err = answer;
            return false;
        }
        // Assigned last, so the caller's value is untouched when the call fails.
        result = value;
        return true;
    }

    bool Call(scriptwire::Writer& w, std::string& reply, CScriptErrorInfo& err)
    {
        if (!m_process && !Restart(err))
            return false;
        return Exchange(w.Message(), reply, err);
    }

    // One request and its answer, the process watched meanwhile: stopped past the time limit
    // and its grace, or when it grows past the memory limit and a quarter.
    bool Exchange(const std::string& request, std::string& reply, CScriptErrorInfo& err)
    {
        // Growth is measured from here because a reused process may already be large from earlier
        // work.
        long long baseVirtual = 0, baseResident = 0;
        m_process->Size(baseVirtual, baseResident);
        long long lastVirtual = baseVirtual, lastResident = baseResident;
        if (!scriptwire::SendAll(m_process->fd, request))
            return Ended(None, lastVirtual, lastResident - baseResident, err);
        // With a time limit of 5000 ms the process is stopped from here after 6500 ms, which gives
        // the engine time to report its own stop first.
        const auto deadline = Clock::now() + std::chrono::milliseconds(m_limits.nTimeLimitMs + kAnswerGraceMs);
        // For a limit of 1 GiB this is 1280 MiB of resident growth.
        const long long growthLimit = m_limits.nMemoryLimitBytes + m_limits.nMemoryLimitBytes / 4;
        std::string in;
        char buf[65536];
        for (;;) {
            // A message is a length of four bytes, lowest first, and then that many bytes. The
            // bytes 5, 1, 0, 0 mean 261, so the answer is complete once 265 bytes are here. A read
            // may bring just part of it, hence the buffer.
            if (in.size() >= 4) {
                const auto* h = reinterpret_cast<const unsigned char*>(in.data());
                const std::uint32_t n =
                    std::uint32_t(h[0]) | std::uint32_t(h[1]) << 8 | std::uint32_t(h[2]) << 16 | std::uint32_t(h[3]) << 24;
                // Refused from the length alone, before that much data is collected.
                if (n > scriptwire::kMaxMessage)
                    return Broken(err);
                if (in.size() - 4 >= n) {
                    reply.assign(in, 4, n);
                    return true;
                }
            }
            pollfd p{m_process->fd, POLLIN, 0};
            // The short timeout sets the pace of the watch: size and deadline are looked at when
            // 10 ms pass without data.
            const int ready = ::poll(&p, 1, 10);
            if (ready > 0) {
                const ssize_t got = ::read(m_process->fd, buf, sizeof buf);
                if (got > 0) {
                    in.append(buf, std::size_t(got));
                    continue;
                }
                // A read of 0 bytes is not retried: the other end is closed, and Ended() works out
                // why from the exit status.
                if (got < 0 && (errno == EINTR || errno == EAGAIN))
                    continue;
                return Ended(None, lastVirtual, lastResident - baseResident, err);
            }
            if (ready < 0 && errno != EINTR)
                return Ended(None, lastVirtual, lastResident - baseResident, err);
            m_process->Size(lastVirtual, lastResident);
            if (m_limits.nMemoryLimitBytes > 0 && lastResident - baseResident > growthLimit)
                return Ended(Memory, lastVirtual, lastResident - baseResident, err);
            if (Clock::now() >= deadline)
                return Ended(Time, lastVirtual, lastResident - baseResident, err);
        }
    }

    // None means that this side did not stop the process; Ended() then looks for the cause itself.
    enum Stop { None, Time, Memory };

    // The process ended or is stopped: the call fails with the reason, and the next call starts
    // another process.
    bool Ended(Stop stop, long long nVirtual, long long nGrowth, CScriptErrorInfo& err)
    {
        // Taking the process out leaves m_process null, which is what makes the next Call() start
        // another.
        std::unique_ptr<EngineProcess> p = std::move(m_process);
        if (stop != None)
            SysKillChild(p->pid);
        ::close(p->fd);
        // The socket is closed before Reap() so that a process still waiting for requests ends by
        // itself within the second. The -1 keeps the destructor from closing the number again.
        p->fd = -1;
        const int status = p->Reap();
        if (stop == None) {
            // SIGXCPU comes from the processor time limit. Memory is inferred from the last
            // readings, which lie before the end and may miss the peak, so the thresholds are
            // lower: with a limit of 1 GiB, 1792 of the 2048 MiB of address space, or growth above
            // 512 MiB.
            if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
                stop = Time;
            else if ((p->nAddressLimit > 0 && nVirtual >= p->nAddressLimit - p->nAddressLimit / 8) ||
                     nGrowth > m_limits.nMemoryLimitBytes / 2)
                stop = Memory;
        }
        CString text;
        if (stop == Time)
            text.Format(u"Script stopped: it ran longer than %d ms", m_limits.nTimeLimitMs);
        else if (stop == Memory)
            text = u"Script stopped: it used too much memory";
        else
            text = u"Script stopped: its engine ended unexpectedly";
        err.Set(text, CString(), 0);
        // Set() does not touch this flag, and CScriptHost::Counted() counts a failure only when it
        // is set.
        err.bStopped = true;
        return false;
    }

    // The process is ended and not given back to the pool, since after an unreadable answer nobody
    // knows where the next one would begin.
    bool Broken(CScriptErrorInfo& err)
    {
        m_process.reset();
        err.Set(CString(u"Script stopped: its engine answered with data that cannot be used"), CString(), 0);
        err.bStopped = true;
        return false;
    }

    CScriptLimits m_limits;
    std::unique_ptr<EngineProcess> m_process;
    std::vector<CString> m_code;  // added so far, added again in a new process
    // Kept on this side, so the names can still be asked for while no process exists.
    std::vector<CString> m_names;
};

}  // namespace

std::unique_ptr<CScriptEngine> CreateJScriptEngine(const CScriptLimits& limits, CScriptErrorInfo& err)
{
    auto engine = std::make_unique<CRemoteJScriptEngine>(limits);
    if (!engine->Start(err))
        return nullptr;
    return engine;
}
