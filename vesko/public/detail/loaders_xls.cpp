// Excel 97-2003 workbooks, read by the reader program (xlsreader/) in a child process: the
// library that reads them is not safe on damaged files, so it never runs in this process.
#include "public/detail/codepage.h"
#include "public/detail/loaders.h"
#include "public/detail/sqlitedb.h"

#include "xlsreader/xlsstream.h"

#include "childprocess.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#ifndef QV_XLS_READER
// Applies where the build gives no value of its own; ReadXls passes it to SysFindHelperProgram
// along with kReaderName, and it is undefined again at the end of the file.
#define QV_XLS_READER ""
#endif

namespace vesko {

namespace {

constexpr const char* kReaderName = "qv-xlsreader";
constexpr rlim_t kReaderMemory = rlim_t(2) << 30;     // address space
constexpr rlim_t kReaderCpuSeconds = 60;
// Needed beside the CPU limit: a child that sleeps or waits uses no CPU time, so only elapsed time
// can end it.
constexpr int kReaderWallSeconds = 120;
// Bounds what this process holds in memory for one answer, whatever the child writes.
constexpr std::size_t kMaxAnswer = std::size_t(1) << 30;  // bytes

// Guards the two settings below, which are set and read together so that a program is not paired
// with another one's time limit.
std::mutex g_readerMutex;
// Empty means that no program was set and ReadXls has to look for one.
std::string g_readerProgram;
int g_readerWallSeconds = kReaderWallSeconds;

// The monotonic clock does not jump when the system time is set, so a deadline computed from it
// stays right.
long long NowMs()
{
    timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// How one run of the child ended. With timedOut or tooLarge set, the answer may be cut short, so
// ReadXls looks at both flags before anything else.
struct Run {
    std::string answer;
    // The raw value from waitpid, to be taken apart with WIFSIGNALED, WIFEXITED and their
    // companions; it is not the exit code itself.
    int status = 0;
    bool timedOut = false;
    bool tooLarge = false;
};

// Runs the reader on the file with its limits; what it wrote to its standard output.
Run RunReader(const std::string& program, const std::string& path, int wallSeconds)
{
    int out[2];
    // Close-on-exec keeps both ends out of programs that other threads start at the same moment; a
    // stray copy of the write end would hold back the end of file awaited below.
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw VdpError("The workbook \"" + path + "\" cannot be read: " + std::strerror(errno) + ".");
    SysChildLimits limits;
    limits.nAddressSpace = kReaderMemory;
    limits.nCpuSeconds = kReaderCpuSeconds;
    limits.nCpuHardSeconds = kReaderCpuSeconds + 1;
    const pid_t pid = SysStartChild(program, {program, path}, -1, out[1], limits);
    // Saved at once, as the close that follows may change errno. That close is needed too: while
    // this process holds the write end, read would never report the end of the answer.
    const int forkError = errno;
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        throw VdpError("The workbook \"" + path + "\" cannot be read: its reader cannot be started: " +
                       std::strerror(forkError) + ".");
    }
    Run run;
    // One deadline covers both loops, the reading and the wait for the child's end, so the second
    // does not get a fresh allowance.
    const long long deadline = NowMs() + static_cast<long long>(wallSeconds) * 1000;
    auto stop = [&] { SysKillChild(pid); };
    char buf[65536];
    for (;;) {
        const long long left = deadline - NowMs();
        if (left <= 0) {
            run.timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // The wait is capped because poll takes an int: 3,000,000 seconds would be 3,000,000,000
        // ms, above INT_MAX. A wait that ends early does no harm, since the loop works out the
        // time left again.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero is the end of the answer, when no write end is open any more. A read error ends the
        // loop as well, and ParseAnswer then has to make do with what arrived.
        if (n <= 0)
            break;
        // Tested before appending, so the answer never grows past kMaxAnswer.
        if (run.answer.size() + static_cast<std::size_t>(n) > kMaxAnswer) {
            run.tooLarge = true;
            break;
        }
        run.answer.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (run.timedOut || run.tooLarge)
        stop();
    // The answer is complete: the reader has until the deadline to end.
    for (;;) {
        // After a kill the call may block, as the child is about to end; otherwise it only looks,
        // so that the deadline can still be checked. Reaping the child here also keeps it from
        // staying behind as a zombie.
        const pid_t w = ::waitpid(pid, &run.status, run.timedOut || run.tooLarge ? 0 : WNOHANG);
        if (w == pid)
            break;
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0) {
            run.status = 0;  // reaped elsewhere: the answer alone decides
            break;
        }
        // Reached when the child has closed its output but goes on running. Setting timedOut turns
        // the next waitpid into a blocking one.
        if (NowMs() >= deadline) {
            run.timedOut = true;
            stop();
            continue;
        }
        // 10 ms between looks, so the wait does not keep a processor busy.
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    return run;
}

// Reads the reader's answer; every count and length is checked against what remains.
class Answer {
public:
    Answer(const std::string& data, const std::string& path) : m_data(data), m_path(path) {}

    [[noreturn]] void Bad() const
    {
        throw VdpError("The workbook \"" + m_path +
                       "\" cannot be read: its reader answered with data that cannot be used.");
    }
    bool AtEnd() const { return m_pos == m_data.size(); }
    void Need(std::size_t n) const
    {
        // Written as a subtraction because m_pos + n could overflow; m_pos never exceeds the size,
        // so the difference cannot wrap.
        if (n > m_data.size() - m_pos)
            Bad();
    }
    std::uint64_t Uint(std::size_t bytes)
    {
        Need(bytes);
        std::uint64_t v = 0;
        // The lowest byte comes first, whatever the byte order of this machine: 0x34 0x12 gives
        // 0x1234, or 4660. At most 8 bytes fit the result.
        for (std::size_t i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_data[m_pos + i])) << (8 * i);
        m_pos += bytes;
        return v;
    }
    // The view points into the answer and is no copy; ParseAnswer copies what it puts into the
    // book.
    std::string_view Bytes(std::size_t n)
    {
        Need(n);
        std::string_view v(m_data.data() + m_pos, n);
        m_pos += n;
        return v;
    }
    std::size_t Pos() const { return m_pos; }

private:
    // References only: the answer and the path must outlive this object.
    const std::string& m_data;
    const std::string& m_path;
    std::size_t m_pos = 0;
};

// An unknown code gives an empty text, which ParseAnswer takes as an unusable answer.
std::string FailureText(std::uint8_t code, std::uint32_t row, const std::string& path)
{
    switch (code) {
    case xlsstream::NotAWorkbook:
        return "The workbook \"" + path + "\" is damaged or not an Excel 97-2003 workbook.";
    case xlsstream::NoSheets:
        return "The workbook \"" + path + "\" has no sheets.";
    case xlsstream::SheetWithoutName:
        return "The workbook \"" + path + "\" is damaged: a sheet has no name.";
    case xlsstream::SheetUnreadable:
        return "The workbook \"" + path + "\" is damaged: its sheet cannot be read.";
    case xlsstream::RowUnreadable:
        // Rows are counted from 0 in the answer and from 1 in the message, so 41 is shown as row
        // 42. Widening first keeps the largest 32-bit value from wrapping to 0.
        return "The workbook \"" + path + "\" is damaged at row " + std::to_string(std::uint64_t(row) + 1) + ".";
    case xlsstream::TooLarge:
        return "A sheet of \"" + path + "\" is too large.";
    default:
        return {};
    }
}

// The sheets of the answer; the failure the reader reported as an error.
XlsBook ParseAnswer(const std::string& data, const std::string& path)
{
    Answer in(data, path);
    // An empty or very short answer already fails here, in the check that Bytes makes.
    if (in.Bytes(sizeof xlsstream::kMagic) != std::string_view(xlsstream::kMagic, sizeof xlsstream::kMagic))
        in.Bad();
    XlsBook book;
    // Points into book.sheets, which may move its elements when it grows, so it is set anew after
    // each added sheet. Null means no sheet has come yet, and a cell is then refused.
    std::vector<SheetRow>* rows = nullptr;
    std::size_t lastCol = 0;
    for (;;) {
        const char tag = static_cast<char>(in.Uint(1));
        const std::uint64_t length = in.Uint(4);
        // A record is a 1-byte tag, a 4-byte length and that many bytes. The length is checked
        // against the limit and the remaining data before any branch relies on it.
        if (length > xlsstream::kMaxRecord)
            in.Bad();
        in.Need(static_cast<std::size_t>(length));
        const std::size_t end = in.Pos() + static_cast<std::size_t>(length);
        if (tag == xlsstream::Sheet) {
            if (book.names.size() >= xlsstream::kMaxSheets)
                in.Bad();
            std::string_view name = in.Bytes(static_cast<std::size_t>(length));
            if (FindInvalidUtf8(name) != std::string_view::npos)
                in.Bad();
            book.names.emplace_back(name);
            book.sheets.emplace_back();
            rows = &book.sheets.back();
        } else if (tag == xlsstream::Cell) {
            // Row, column and kind take 4 + 2 + 1 = 7 bytes; a smaller length would make length -
            // 7 wrap around below.
            if (!rows || length < 7)
                in.Bad();
            const std::uint64_t row = in.Uint(4);
            const std::uint64_t col = in.Uint(2);
            const char kind = static_cast<char>(in.Uint(1));
            if (row >= xlsstream::kMaxRows || col >= xlsstream::kMaxColumns)
                in.Bad();
            // Row by row, each row's cells in column order.
            const bool newRow = rows->empty() || rows->back().index != row;
            // After row 3, column 2, the next cell may be row 3, column 5 or row 4, column 0, but
            // not row 3, column 2 again nor row 2. In a new row lastCol is left out of the test,
            // so a value from the previous row or sheet does no harm.
            if (!rows->empty() && (row < rows->back().index || (!newRow && col <= lastCol)))
                in.Bad();
            if (newRow)
                rows->push_back({static_cast<std::size_t>(row), {}});
            lastCol = static_cast<std::size_t>(col);
            std::string value;
            if (kind == xlsstream::Int || kind == xlsstream::Number) {
                if (length != 7 + 8)
                    in.Bad();
                const std::uint64_t bits = in.Uint(8);
                // Both kinds arrive as 64 raw bits. An Int is read as signed, so all bits set
                // gives "-1"; a Number has its bits copied into a double.
                if (kind == xlsstream::Int) {
                    value = std::to_string(static_cast<std::int64_t>(bits));
                } else {
                    double v = 0;
                    std::memcpy(&v, &bits, 8);
                    value = SheetNumberText(v);
                }
            } else if (kind == xlsstream::Text || kind == xlsstream::Date || kind == xlsstream::DateTime ||
                       kind == xlsstream::Time) {
                std::string_view text = in.Bytes(static_cast<std::size_t>(length - 7));
                if (FindInvalidUtf8(text) != std::string_view::npos)
                    in.Bad();
                value = text;
            } else {
                in.Bad();
            }
            // An empty text adds no cell, but its row has been added above and stays.
            if (!value.empty())
                rows->back().cells.emplace_back(static_cast<std::size_t>(col), std::move(value));
        } else if (tag == xlsstream::Failure) {
            if (length != 5)
                in.Bad();
            const std::uint8_t code = static_cast<std::uint8_t>(in.Uint(1));
            const std::uint32_t row = static_cast<std::uint32_t>(in.Uint(4));
            std::string text = FailureText(code, row, path);
            // A failure has to be the last record; bytes after it make the whole answer unusable.
            if (text.empty() || !in.AtEnd())
                in.Bad();
            throw VdpError(text);
        } else if (tag == xlsstream::End) {
            // The closing record repeats the number of sheets and must end the data. An answer cut
            // off earlier fails in Need, so a partial book is never returned.
            if (length != 4 || in.Uint(4) != book.names.size() || !in.AtEnd())
                in.Bad();
            return book;
        } else {
            in.Bad();
        }
        // The branch must have used exactly the announced length, else the next tag would be read
        // from the wrong place.
        if (in.Pos() != end)
            in.Bad();
    }
}

}  // namespace

void SetXlsReader(const std::string& program, int wallSeconds)
{
    std::lock_guard<std::mutex> lock(g_readerMutex);
    g_readerProgram = program;
    // An empty program restores both defaults, and a time given with it is ignored: ("", 5) sets
    // 120 seconds, as does a program with 0.
    g_readerWallSeconds = program.empty() || wallSeconds <= 0 ? kReaderWallSeconds : wallSeconds;
}

// Checks the file, runs the reader and judges the outcome in a fixed order: limits hit, death by
// signal, exit status 127, then the answer itself together with the exit status.
XlsBook ReadXls(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw VdpError("The file \"" + path + "\" does not exist.");
    if (!S_ISREG(st.st_mode))
        throw VdpError("\"" + path + "\" is not a file that can be read.");
    std::string program;
    int wallSeconds = kReaderWallSeconds;
    {
        // Copied out so that the lock is not held during the run, which may take the whole time
        // limit.
        std::lock_guard<std::mutex> lock(g_readerMutex);
        program = g_readerProgram;
        wallSeconds = g_readerWallSeconds;
    }
    if (program.empty())
        program = SysFindHelperProgram(kReaderName, QV_XLS_READER);
    if (!SysIsProgram(program))
        throw VdpError("The workbook \"" + path + "\" cannot be read: the reader of Excel 97-2003 workbooks (" +
                       kReaderName + ") is not installed.");
    const Run run = RunReader(program, path, wallSeconds);
    const std::string cannot = "The workbook \"" + path + "\" cannot be read: ";
    if (run.timedOut)
        throw VdpError(cannot + "reading it took longer than " + std::to_string(wallSeconds) + " seconds.");
    if (run.tooLarge)
        throw VdpError(cannot + "it holds too much data.");
    if (WIFSIGNALED(run.status)) {
        const int sig = WTERMSIG(run.status);
        // Gives the name without its prefix, or null for a number it does not know: 9 becomes
        // "signal 9 (SIGKILL)".
        const char* name = ::sigabbrev_np(sig);
        throw VdpError(cannot + "its reader stopped on signal " + std::to_string(sig) +
                       (name ? std::string(" (SIG") + name + ")" : std::string()) + "; the file is likely damaged.");
    }
    const int code = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : 0;
    if (code == 127 && run.answer.empty())
        throw VdpError(cannot + "its reader \"" + program + "\" cannot be run.");
    // A reported failure is the reader's answer; any other end without one is the reader's own.
    XlsBook book;
    try {
        book = ParseAnswer(run.answer, path);
    } catch (const VdpError&) {
        // With exit status 0 or 1 the message from ParseAnswer stands, be it a reported failure or
        // unusable data. With any other status, such as 3, that status is reported instead.
        if (code != 0 && code != 1)
            throw VdpError(cannot + "its reader failed with exit status " + std::to_string(code) + ".");
        throw;
    }
    // Even a complete answer is refused when the child did not end with 0.
    if (code != 0)
        throw VdpError(cannot + "its reader failed with exit status " + std::to_string(code) + ".");
    // A closing record with a count of 0 passes ParseAnswer, so this is what guarantees LoadXls a
    // first sheet.
    if (book.names.empty())
        throw VdpError("The workbook \"" + path + "\" has no sheets.");
    return book;
}

void LoadXls(const XlsBook& book, const std::string& path, const LoadOptions& opt, TableSink* sink,
             std::vector<std::string>& sheetNames)
{
    // Filled before anything can fail; a null sink asks for the names alone.
    sheetNames = book.names;
    if (!sink)
        return;
    std::size_t chosen = 0;
    if (!opt.sheet.empty()) {
        bool found = false;
        for (std::size_t i = 0; i < book.names.size(); ++i) {
            // An exact match always wins, else the first match that ignores ASCII case. With
            // sheets "DATA" and "data", "data" picks the second and "Data" the first. Without a
            // requested name the first sheet is loaded.
            if (book.names[i] == opt.sheet || (!found && EqualsNoCaseAscii(book.names[i], opt.sheet))) {
                chosen = i;
                found = true;
            }
        }
        if (!found)
            throw VdpError("The workbook \"" + path + "\" has no sheet \"" + opt.sheet + "\".");
    }
    LoadSheetRows(book.sheets[chosen], opt, *sink, book.names[chosen]);
}

}  // namespace vesko

#undef QV_XLS_READER
