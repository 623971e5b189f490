#include "public/detail/codepage.h"
#include "public/detail/loaders.h"
#include "public/detail/recordstore.h"
#include "public/detail/sqlitedb.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace vesko {

namespace {

std::string Lower(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::string LineText(std::size_t line) { return std::to_string(line); }

}  // namespace

std::vector<std::string> UniqueFieldNames(const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    std::unordered_set<std::string> lowered;
    std::unordered_map<std::string, int> nextSuffix;  // per name without regard to case
    out.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // SQL text ends at a NUL: names never hold one.
        std::string base = names[i];
        base.erase(std::remove(base.begin(), base.end(), '\0'), base.end());
        if (base.empty())
            base = "F" + std::to_string(i + 1);
        std::string name = base;
        if (!lowered.insert(Lower(name)).second) {
            // Suffixes tried before for this name were taken and stay taken.
            int& k = nextSuffix.try_emplace(Lower(base), 2).first->second;
            do
                name = base + "_" + std::to_string(k++);
            while (!lowered.insert(Lower(name)).second);
        }
        out.push_back(name);
    }
    return out;
}

TableSink::TableSink(SqlDb& db, std::string table) : m_db(db), m_table(std::move(table)) {}

TableSink::~TableSink()
{
    if (m_store) {
        try {
            m_store->Finish();
        } catch (...) {
            // Only room not given back.
        }
    }
}

void TableSink::Begin(const std::vector<std::string>& fields)
{
    if (fields.empty())
        throw VdpError("The table \"" + m_table + "\" has no fields.");
    if (fields.size() > 2000)
        throw VdpError("The table \"" + m_table + "\" has more than 2000 fields.");
    m_fields = UniqueFieldNames(fields);
    m_maxLen.assign(m_fields.size(), 0);
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_maxLen[i] = Utf8Length(m_fields[i]);
    m_maxValue = m_db.MaxValueBytes();
    m_store = &CreateRecordTable(m_db, m_table, m_fields);
    m_started = true;
}

namespace {

[[noreturn]] void ValueTooBig(std::size_t bytes)
{
    throw VdpError("A value of " + std::to_string(bytes) + " bytes is too big to be kept.");
}

}  // namespace

void TableSink::Row(const std::string_view* values)
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (values[i].size() > m_maxValue)
            ValueTooBig(values[i].size());
        // A value has no more characters than bytes: only a longer one can raise the maximum.
        if (values[i].size() > static_cast<std::size_t>(m_maxLen[i]))
            m_maxLen[i] = std::max(m_maxLen[i], Utf8Length(values[i]));
    }
    m_store->Append(values);
    ++m_rows;
}

void TableSink::CheckValues(const char* record, const std::uint32_t* ends)
{
    std::uint32_t from = 0;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const std::size_t size = ends[i] - from;
        if (size > m_maxValue)
            ValueTooBig(size);
        if (size > static_cast<std::size_t>(m_maxLen[i]))
            m_maxLen[i] = std::max(m_maxLen[i], Utf8Length(std::string_view(record + from, size)));
        from = ends[i];
    }
}

void TableSink::CommitInPlace(const std::uint32_t* ends)
{
    CheckValues(m_store->Buffer().data() + m_store->End(), ends);
    m_store->Commit(ends);
    ++m_rows;
}

void TableSink::CommitAt(const char* values, const std::uint32_t* ends, std::uint64_t start, std::uint64_t end)
{
    CheckValues(values, ends);
    m_store->CommitAt(start, end);
    ++m_rows;
}

int Utf8Length(std::string_view s)
{
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

namespace {

FileIdentity IdentityOf(const struct stat& st)
{
    FileIdentity id;
    id.known = true;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    id.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return id;
}

// The file opened for reading, with its size; refused when it is no regular file or too large.
int OpenDataFile(const std::string& path, std::uint64_t limit, std::size_t& size, FileIdentity* identity = nullptr)
{
    // Not blocking: a pipe without a writer is refused below instead of waited for.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT)
            throw VdpError("The file \"" + path + "\" does not exist.");
        throw VdpError("The file \"" + path + "\" cannot be opened: " + std::strerror(err) + ".");
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw VdpError("\"" + path + "\" is not a file that can be read.");
    }
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        ::close(fd);
        throw VdpError("The file \"" + path + "\" is too large.");
    }
    size = static_cast<std::size_t>(st.st_size);
    if (identity)
        *identity = IdentityOf(st);
    return fd;
}

// Appends up to want bytes; false at the end of the file.
bool ReadMore(int fd, const std::string& path, std::string& data, std::size_t want)
{
    const std::size_t old = data.size();
    data.resize(old + want);
    for (;;) {
        ssize_t n = ::read(fd, data.data() + old, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int err = errno;
            data.resize(old);
            throw VdpError("The file \"" + path + "\" cannot be read: " + std::strerror(err) + ".");
        }
        data.resize(old + static_cast<std::size_t>(n));
        return n > 0;
    }
}

struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

// Offset of the first unit of NUL bytes among the whole units of p[0..n), or npos.
std::size_t FindNulUnit(const char* p, std::size_t n, std::size_t unit)
{
    if (unit == 1) {
        const void* at = std::memchr(p, 0, n);
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - p) : std::string::npos;
    }
    for (std::size_t i = 0; i + unit <= n; i += unit) {
        if (std::all_of(p + i, p + i + unit, [](char c) { return c == 0; }))
            return i;
    }
    return std::string::npos;
}

[[noreturn]] void NulError(const std::string& path, std::size_t line)
{
    throw VdpError("The file \"" + path + "\" holds a NUL character at line " + std::to_string(line) + ".");
}

}  // namespace

std::string ReadFileBytes(const std::string& path, std::uint64_t limit)
{
    std::size_t size = 0;
    FileCloser file{OpenDataFile(path, limit, size)};
    std::string data;
    data.reserve(size);
    while (data.size() < size && ReadMore(file.fd, path, data, size - data.size())) {
    }
    return data;
}

std::string ReadTextFileBytes(const std::string& path, int codePage, std::uint64_t limit)
{
    constexpr std::size_t kChunk = std::size_t(1) << 20;
    std::size_t size = 0;
    FileCloser file{OpenDataFile(path, limit, size)};
    std::string data;
    data.reserve(std::min(size, kChunk));
    TextUnit unit;
    std::size_t checked = 0;  // the bytes before hold no NUL; a multiple of the unit
    while (data.size() < size) {
        const bool more = ReadMore(file.fd, path, data, std::min(kChunk, size - data.size()));
        if (checked == 0)
            unit = TextUnitOf(data, codePage);
        const std::size_t u = static_cast<std::size_t>(unit.bytes);
        const std::size_t nul = FindNulUnit(data.data() + checked, data.size() - checked, u);
        if (nul != std::string::npos)
            NulError(path, LineOfOffset(data, checked + nul, unit));
        checked += (data.size() - checked) / u * u;
        if (!more)
            break;
        // Nothing wrong at the start: room for the whole file.
        data.reserve(size);
    }
    return data;
}

namespace {

constexpr std::size_t kRecordFileThreshold = std::size_t(1) << 20;
std::size_t g_recordFileThreshold = kRecordFileThreshold;
constexpr std::size_t kBlockSize = std::size_t(1) << 20;
std::size_t g_blockSize = kBlockSize;
std::function<void()> g_onBlockRead;

// Counts the separators a text may use in its first line, read a part at a time.
class SeparatorCount {
public:
    void Feed(std::string_view part)
    {
        for (std::size_t i = 0; i < part.size() && !m_done; ++i) {
            const char c = part[i];
            if (c == '"') {
                m_quoted = !m_quoted;
                continue;
            }
            if (m_quoted)
                continue;
            if (c == '\n' || c == '\r') {
                m_done = true;
                break;
            }
            for (int k = 0; k < 4; ++k)
                m_counts[k] += c == kCandidates[k];
        }
    }
    bool Done() const { return m_done; }
    char Best() const
    {
        int best = 1;
        for (int k = 0; k < 4; ++k) {
            if (m_counts[k] > m_counts[best])
                best = k;
        }
        return kCandidates[best];
    }

private:
    static constexpr char kCandidates[4] = {'\t', ',', ';', '|'};
    std::size_t m_counts[4] = {0, 0, 0, 0};
    bool m_quoted = false;
    bool m_done = false;
};

// The character of a unit of text when it is a line end, else 0.
char LineEndOf(const char* at, TextUnit unit)
{
    const int low = unit.bigEndian ? unit.bytes - 1 : 0;
    for (int k = 0; k < unit.bytes; ++k) {
        if (k != low && at[k] != 0)
            return 0;
    }
    return at[low] == '\n' || at[low] == '\r' ? at[low] : 0;
}

// Lines of text read a part at a time, counted as LineOfOffset counts them.
class LineCounter {
public:
    explicit LineCounter(TextUnit unit) : m_unit(unit) {}
    // The whole units of the next part.
    void Feed(const char* p, std::size_t n)
    {
        const std::size_t u = static_cast<std::size_t>(m_unit.bytes);
        for (std::size_t i = 0; i + u <= n; i += u) {
            const char c = LineEndOf(p + i, m_unit);
            if (m_cr && c != '\n')
                ++m_line;
            m_cr = c == '\r';
            m_line += c == '\n';
        }
    }
    // The line of the unit after those fed, when it is no line feed.
    std::size_t Line() const { return m_line + (m_cr ? 1 : 0); }

private:
    TextUnit m_unit;
    std::size_t m_line = 1;
    bool m_cr = false;
};

// The line of the unit at offset of the open file, which is read again up to there.
std::size_t LineInFile(int fd, std::uint64_t offset, TextUnit unit)
{
    LineCounter lines(unit);
    const std::size_t u = static_cast<std::size_t>(unit.bytes);
    std::string part(std::size_t(1) << 20, '\0');
    std::uint64_t at = 0;
    while (at < offset) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(part.size(), offset - at));
        const ssize_t n = ::pread(fd, part.data(), want, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        const std::size_t whole = n > 0 ? static_cast<std::size_t>(n) / u * u : 0;
        if (whole == 0)
            break;
        lines.Feed(part.data(), whole);
        at += whole;
    }
    return lines.Line();
}

// Bytes c among p[0..n), counted in runs short enough for a byte to count them.
std::uint64_t CountByte(const char* p, std::size_t n, char c)
{
    std::uint64_t count = 0;
    while (n > 0) {
        const std::size_t run = std::min<std::size_t>(n, 255);
        unsigned char inRun = 0;
        for (std::size_t i = 0; i < run; ++i)
            inRun += p[i] == c;
        count += inRun;
        p += run;
        n -= run;
    }
    return count;
}

// Line feeds among the whole units of p[0..n); carriage returns too until a line feed is seen
// (the records of a text without line feeds end at carriage returns).
void CountLineEnds(const char* p, std::size_t n, TextUnit unit, std::uint64_t& lineFeeds, std::uint64_t& returns)
{
    if (unit.bytes == 1) {
        if (lineFeeds == 0)
            returns += CountByte(p, n, '\r');
        lineFeeds += CountByte(p, n, '\n');
        return;
    }
    const std::size_t u = static_cast<std::size_t>(unit.bytes);
    for (std::size_t i = 0; i + u <= n; i += u) {
        const char c = LineEndOf(p + i, unit);
        lineFeeds += c == '\n';
        returns += c == '\r';
    }
}

// How a reading of a delimited file ended; all but Done ask for another.
enum class ScanEnd {
    Done,
    NotUtf8,      // the code page is detected and the file is not UTF-8: read it as ANSI
    Changed,      // the source changed while it was read: spool what is read again
    SpoolFailed,  // keep the text in memory
};

// One reading of the file a block at a time: NUL units refused, the text decoded (ansi, when
// given, is the encoding of a file that proved not to be UTF-8), the separator counted. Large
// UTF-8 text stays in the source; other text is kept in memory until it is large, then spooled.
ScanEnd ScanDelimited(const std::string& path, const LoadOptions& opt, const std::string& ansi, bool allowSource,
                      bool allowSpool, DelimitedText& result)
{
    const std::size_t block = g_blockSize;
    std::size_t size = 0;
    FileIdentity before;
    FileCloser file{OpenDataFile(path, std::uint64_t(4) << 30, size, &before)};
    std::string raw;  // the bytes read from rawAt on
    std::uint64_t rawAt = 0;
    bool eof = false;
    auto read = [&](std::size_t want) {
        const std::uint64_t end = rawAt + raw.size();
        want = static_cast<std::size_t>(std::min<std::uint64_t>(want, size - end));
        if (want == 0 || !ReadMore(file.fd, path, raw, want) || rawAt + raw.size() >= size)
            eof = true;
        if (g_onBlockRead)
            g_onBlockRead();
    };
    // The byte-order mark and the unit are known from the first bytes.
    read(std::max<std::size_t>(block, 4));
    while (!eof && raw.size() < 4)
        read(4 - raw.size());
    const TextUnit unit = TextUnitOf(raw, opt.codePage);
    const std::size_t u = static_cast<std::size_t>(unit.bytes);

    // A text that does not decode is refused once the rest holds no NUL.
    std::function<std::string()> pending;
    auto failWith = [&](std::string message) { pending = [message] { return message; }; };
    std::size_t bom = 0;
    std::string from = ansi;
    if (from.empty()) {
        try {
            from = EncodingOf(raw, opt.codePage, opt.fileName, bom);
        } catch (const VdpError& e) {
            failWith(e.what());
        }
    }
    const bool detect = ansi.empty() && from.empty() && !pending;
    const bool utf8 = detect || from == "UTF-8";
    std::unique_ptr<TextDecoder> decoder;
    if (!utf8 && !pending) {
        try {
            decoder = std::make_unique<TextDecoder>(from, opt.fileName);
        } catch (const VdpError& e) {
            failWith(e.what());
        }
    }

    const bool inSource = utf8 && allowSource && size - bom >= g_recordFileThreshold;
    std::string text;
    std::unique_ptr<RecordSpool> spool;
    bool spoolFailed = false;
    SeparatorCount separators;
    std::uint64_t textSize = 0;
    if (utf8 && !inSource)
        text.reserve(allowSpool ? std::min<std::size_t>(size - bom, g_recordFileThreshold) : size - bom);
    auto output = [&](std::string_view part) {
        if (!separators.Done())
            separators.Feed(part);
        textSize += part.size();
        if (inSource)
            return;
        if (spool) {
            spoolFailed = !spool->Append(part);
            return;
        }
        text.append(part);
        if (allowSpool && text.size() >= g_recordFileThreshold) {
            spool = std::make_unique<RecordSpool>();
            spoolFailed = !spool->Append(text);
            std::string().swap(text);
        }
    };

    std::uint64_t checked = 0;  // checked for NUL units: whole units
    std::uint64_t decoded = bom;
    std::uint64_t lineFeeds = 0, returns = 0;
    std::string converted;
    for (;;) {
        const std::uint64_t end = rawAt + raw.size();
        const std::uint64_t checkEnd = eof ? end : end - end % u;
        const char* p = raw.data() + (checked - rawAt);
        const std::size_t n = static_cast<std::size_t>(checkEnd - checked);
        if (const std::size_t nul = FindNulUnit(p, n, u); nul != std::string::npos)
            NulError(path, LineInFile(file.fd, checked + nul, unit));
        CountLineEnds(p, n, unit, lineFeeds, returns);
        checked = checkEnd;
        if (!pending) {
            const std::string_view part(raw.data() + (decoded - rawAt), static_cast<std::size_t>(checked - decoded));
            std::size_t take = part.size();
            if (utf8) {
                const std::size_t bad = FindInvalidUtf8(part);
                if (bad != std::string_view::npos) {
                    take = bad;
                    // A sequence cut by the block's end is checked again with the next.
                    if (eof || part.size() - bad >= 4) {
                        if (detect)
                            return ScanEnd::NotUtf8;
                        const std::uint64_t at = decoded + bad;
                        pending = [&, at] { return NotValidUtf8Text(opt.fileName, LineInFile(file.fd, at, unit)); };
                    }
                }
                output(part.substr(0, take));
            } else {
                converted.clear();
                std::size_t bad = std::string::npos;
                take = decoder->Convert(part, eof, converted, bad);
                if (bad != std::string::npos) {
                    const std::uint64_t at = decoded + bad;
                    pending = [&, at] { return NotValidInText(opt.fileName, from, LineInFile(file.fd, at, unit)); };
                }
                output(converted);
            }
            decoded += take;
            if (spoolFailed)
                return ScanEnd::SpoolFailed;
        }
        if (eof)
            break;
        // What is checked and decoded is dropped.
        const std::uint64_t keep = pending ? checked : std::min(decoded, checked);
        raw.erase(0, static_cast<std::size_t>(keep - rawAt));
        rawAt = keep;
        read(block);
    }
    if (pending)
        throw VdpError(pending());

    struct stat st {};
    const bool unchanged = rawAt + raw.size() == size && ::fstat(file.fd, &st) == 0 && IdentityOf(st) == before;
    result = DelimitedText();
    result.separator = opt.separator ? opt.separator : separators.Best();
    result.lineFeeds = lineFeeds;
    result.returns = returns;
    if (inSource) {
        if (unchanged)
            result.file = OpenRecordSource(path, before, bom, result.separator, opt.quote);
        if (!result.file)
            return ScanEnd::Changed;
        result.size = textSize;
        return ScanEnd::Done;
    }
    if (spool) {
        result.size = spool->Size();
        result.file = spool->Open(opt.fileName, result.separator, opt.quote);
        return result.file ? ScanEnd::Done : ScanEnd::SpoolFailed;
    }
    result.bytes = std::move(text);
    return ScanEnd::Done;
}

}  // namespace

DelimitedText ReadDelimitedText(const std::string& path, const LoadOptions& opt)
{
    std::string ansi;
    bool allowSource = true, allowSpool = true;
    for (;;) {
        DelimitedText text;
        switch (ScanDelimited(path, opt, ansi, allowSource, allowSpool, text)) {
        case ScanEnd::Done:
            return text;
        case ScanEnd::NotUtf8:
            ansi = IconvName(AnsiCodePage());
            break;
        case ScanEnd::Changed:
            allowSource = false;
            break;
        case ScanEnd::SpoolFailed:
            allowSpool = false;
            break;
        }
    }
}

char DetectSeparator(std::string_view text)
{
    SeparatorCount count;
    count.Feed(text);
    return count.Best();
}

DelimitedSyntax::DelimitedSyntax(char separator, char quoteChar)
    : sep(separator), quote(quoteChar != separator ? quoteChar : 0)
{
    stop[static_cast<unsigned char>(sep)] = true;
    stop[static_cast<unsigned char>('\n')] = stop[static_cast<unsigned char>('\r')] = true;
}

void ParseDelimitedRecord(const DelimitedSyntax& syntax, const char* s, std::size_t n, std::size_t& pos,
                          std::size_t& line, char* dst, std::size_t& out, std::vector<std::uint32_t>& ends,
                          const std::string& fileName)
{
    const char sep = syntax.sep;
    const char quote = syntax.quote;
    const std::size_t recordLine = line;
    const std::size_t recordStart = out;
    for (;;) {
        if (quote && pos < n && s[pos] == quote) {
            // Quoted field: doubled quotes stand for one, separators and line breaks are text.
            ++pos;
            bool closed = false;
            while (pos < n) {
                const void* at = std::memchr(s + pos, quote, n - pos);
                const std::size_t q = at ? static_cast<std::size_t>(static_cast<const char*>(at) - s) : n;
                for (std::size_t i = pos; i < q; ++i) {
                    const char c = s[i];
                    if (c == '\n' || (c == '\r' && (i + 1 >= n || s[i + 1] != '\n')))
                        ++line;
                }
                std::memmove(dst + out, s + pos, q - pos);
                out += q - pos;
                if (q == n) {
                    pos = n;
                    break;
                }
                if (q + 1 < n && s[q + 1] == quote) {
                    dst[out++] = quote;
                    pos = q + 2;
                    continue;
                }
                pos = q + 1;
                closed = true;
                break;
            }
            if (!closed)
                throw VdpError("The file \"" + fileName + "\" has a quoted field that is not closed, from line " +
                               LineText(recordLine) + ".");
            while (pos < n && (s[pos] == ' ' || s[pos] == '\t') && s[pos] != sep)
                ++pos;
            if (pos < n && s[pos] != sep && s[pos] != '\n' && s[pos] != '\r')
                throw VdpError("The file \"" + fileName + "\" has text after a closing quote at line " +
                               LineText(line) + ".");
        } else {
            const std::size_t start = pos;
            while (pos < n && !syntax.stop[static_cast<unsigned char>(s[pos])])
                ++pos;
            if (dst + out != s + start)
                std::memmove(dst + out, s + start, pos - start);
            out += pos - start;
        }
        if (out - recordStart > 0xFFFFFFFFu)
            throw VdpError("The file \"" + fileName + "\" has a record of more than 4 GB at line " + LineText(line) +
                           ".");
        ends.push_back(static_cast<std::uint32_t>(out - recordStart));
        if (pos >= n)
            return;
        if (s[pos] == sep) {
            ++pos;
            continue;
        }
        if (s[pos] == '\r' && pos + 1 < n && s[pos + 1] == '\n')
            ++pos;
        ++pos;
        ++line;
        return;
    }
}

void SetRecordFileThreshold(std::size_t bytes) { g_recordFileThreshold = bytes ? bytes : kRecordFileThreshold; }

void SetDelimitedBlockSize(std::size_t bytes) { g_blockSize = bytes ? bytes : kBlockSize; }

void SetDelimitedBlockRead(std::function<void()> onBlock) { g_onBlockRead = std::move(onBlock); }

namespace {

// The names of the header record from its values and their ends.
std::vector<std::string> NamesOf(const char* values, const std::vector<std::uint32_t>& ends)
{
    std::vector<std::string> names;
    names.reserve(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const std::size_t from = i ? ends[i - 1] : 0;
        names.emplace_back(values + from, ends[i] - from);
    }
    return names;
}

// Without a header the first record tells how many fields there are.
void BeginWithRecord(const LoadOptions& opt, TableSink& sink, std::size_t fields)
{
    if (sink.Started())
        return;
    std::vector<std::string> names = opt.names;
    names.resize(fields);
    sink.Begin(names);
}

// A row may leave out its last empty fields, as spreadsheets write them.
void FitToFields(const LoadOptions& opt, const TableSink& sink, std::vector<std::uint32_t>& ends, std::size_t line)
{
    if (ends.size() > sink.FieldCount())
        throw VdpError("The file \"" + opt.fileName + "\" has " + std::to_string(ends.size()) + " fields at line " +
                       LineText(line) + " where " + std::to_string(sink.FieldCount()) + " are expected.");
    ends.resize(sink.FieldCount(), ends.back());
}

// A text without records has the fields it is given.
void BeginWithoutRecords(const LoadOptions& opt, TableSink& sink)
{
    if (sink.Started())
        return;
    if (opt.names.empty())
        throw VdpError("The file \"" + opt.fileName + "\" holds no fields.");
    sink.Begin(opt.names);
}

void LoadDelimitedInMemory(std::string bytes, char separator, const LoadOptions& opt, TableSink& sink)
{
    const DelimitedSyntax syntax(separator, opt.quote);
    // One pass over the text: each record's values are moved down to where the previous
    // record's values end (separators, quotes and line ends dropped), so that the text becomes
    // the store's buffer without a copy. Nothing is written past the bytes still to be read.
    std::string* text = &bytes;
    char* s = text->data();
    const std::size_t n = text->size();
    std::size_t pos = 0;
    std::size_t line = 1;   // physical line of pos
    std::size_t out = 0;    // where the next value is written
    std::vector<std::uint32_t> ends;
    bool haveHeader = !opt.header;
    bool started = false;
    std::size_t records = 0;

    while (pos < n) {
        // Blank lines carry no record.
        if (s[pos] == '\n' || s[pos] == '\r') {
            if (s[pos] == '\r' && pos + 1 < n && s[pos + 1] == '\n')
                ++pos;
            ++pos;
            ++line;
            continue;
        }
        const std::size_t recordLine = line;
        const std::size_t recordStart = out;
        ends.clear();
        ParseDelimitedRecord(syntax, s, n, pos, line, s, out, ends, opt.fileName);
        if (!haveHeader) {
            sink.Begin(NamesOf(s + recordStart, ends));
            haveHeader = true;
            out = recordStart;  // the names are not a record
            continue;
        }
        BeginWithRecord(opt, sink, ends.size());
        if (!started) {
            started = true;
            // About one record a line.
            std::size_t lines = static_cast<std::size_t>(std::count(s + pos, s + n, '\n'));
            if (lines == 0)
                lines = static_cast<std::size_t>(std::count(s + pos, s + n, '\r'));
            // From here on the text is the store's buffer.
            std::string& buffer = sink.Store().Buffer();
            buffer = std::move(bytes);
            text = &buffer;
            s = text->data();
            sink.Store().Reserve(std::min(lines + 1, opt.maxRecords));
        }
        if (records >= opt.maxRecords)
            break;
        FitToFields(opt, sink, ends, recordLine);
        sink.CommitInPlace(ends.data());
        ++records;
    }
    BeginWithoutRecords(opt, sink);
}

// The text is read a block at a time; a record that goes on past the block is parsed again
// with more text. The store keeps where each record's text starts in the file; its values are
// parsed for the checks only.
void LoadDelimitedFromFile(DelimitedText& text, const LoadOptions& opt, TableSink& sink)
{
    RecordFile& file = *text.file;
    const DelimitedSyntax syntax(text.separator, opt.quote);
    const std::size_t block = g_blockSize;
    std::string buf;  // the text read from base on
    std::uint64_t base = 0;
    std::size_t pos = 0;  // in buf
    // Drops the text before pos and reads up to want bytes more; false at the end of the text.
    auto next = [&](std::size_t want) {
        buf.erase(0, pos);
        base += pos;
        pos = 0;
        if (buf.capacity() > 4 * block && buf.size() < block)
            buf.shrink_to_fit();  // after a long record
        const std::uint64_t at = base + buf.size();
        const std::size_t more = static_cast<std::size_t>(std::min<std::uint64_t>(want, text.size - at));
        if (more == 0)
            return false;
        const std::size_t old = buf.size();
        buf.resize(old + more);
        ReadRecordText(file, at, buf.data() + old, more);
        return true;
    };
    auto atEnd = [&] { return base + buf.size() >= text.size; };
    std::string values;  // of the record parsed, one after another
    std::vector<std::uint32_t> ends;
    std::size_t line = 1;  // physical line of pos
    bool haveHeader = !opt.header;
    bool started = false;
    std::size_t records = 0;

    for (;;) {
        if (pos == buf.size() && !next(block))
            break;
        // Blank lines carry no record.
        const char c = buf[pos];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && pos + 1 == buf.size() && !atEnd()) {
                next(block);  // a line feed may follow
                continue;
            }
            if (c == '\r' && pos + 1 < buf.size() && buf[pos + 1] == '\n')
                ++pos;
            ++pos;
            ++line;
            continue;
        }
        const std::size_t recordLine = line;
        std::size_t end = pos, endLine = line;
        for (;;) {
            end = pos;
            endLine = line;
            std::size_t out = 0;
            ends.clear();
            if (values.size() < buf.size() - pos)
                values.resize(buf.size() - pos);
            try {
                ParseDelimitedRecord(syntax, buf.data(), buf.size(), end, endLine, values.data(), out, ends,
                                     opt.fileName);
            } catch (const VdpError&) {
                // Only a quoted field open at the end of the text read may close in the next.
                if (end < buf.size() || atEnd())
                    throw;
            }
            // A record that reaches the end of the text read may go on in the next.
            if (end < buf.size() || atEnd())
                break;
            next(std::max(block, buf.size()));
        }
        if (!haveHeader) {
            sink.Begin(NamesOf(values.data(), ends));
            haveHeader = true;
        } else {
            BeginWithRecord(opt, sink, ends.size());
            if (!started) {
                started = true;
                sink.Store().UseFile(std::move(text.file));
                // About one record a line.
                const std::uint64_t lines = text.lineFeeds ? text.lineFeeds : text.returns;
                sink.Store().Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(lines + 1, opt.maxRecords)));
            }
            if (records >= opt.maxRecords)
                break;
            FitToFields(opt, sink, ends, recordLine);
            sink.CommitAt(values.data(), ends.data(), base + pos, base + end);
            ++records;
        }
        pos = end;
        line = endLine;
        if (values.size() > 4 * block)
            std::string().swap(values);  // after a long record
    }
    BeginWithoutRecords(opt, sink);
}

}  // namespace

void LoadDelimited(std::string bytes, const LoadOptions& opt, TableSink& sink)
{
    DecodeToUtf8InPlace(bytes, opt.codePage, opt.fileName);
    DelimitedText text;
    text.separator = opt.separator ? opt.separator : DetectSeparator(bytes);
    // A large text keeps its records in a spool file.
    if (bytes.size() >= g_recordFileThreshold)
        text.file = SpoolRecordText(bytes, opt.fileName, text.separator, opt.quote);
    if (text.file) {
        text.size = bytes.size();
        CountLineEnds(bytes.data(), bytes.size(), TextUnit(), text.lineFeeds, text.returns);
        std::string().swap(bytes);
    } else {
        text.bytes = std::move(bytes);
    }
    LoadDelimited(std::move(text), opt, sink);
}

void LoadDelimited(DelimitedText text, const LoadOptions& opt, TableSink& sink)
{
    if (text.file) {
        LoadDelimitedFromFile(text, opt, sink);
        // The blocks go back to the system: left to the heap, they would stay with the process
        // as long as the records are read from their file.
        ::malloc_trim(0);
    } else
        LoadDelimitedInMemory(std::move(text.bytes), text.separator, opt, sink);
}

void LoadFixedWidth(std::string_view bytes, const LoadOptions& opt, TableSink& sink)
{
    const std::string text = DecodeToUtf8(bytes, opt.codePage, opt.fileName);
    const std::size_t n = text.size();
    std::size_t pos = 0, line = 0, records = 0;
    std::size_t total = 0;
    for (int w : opt.widths) {
        if (w <= 0)
            throw VdpError("The field widths of \"" + opt.fileName + "\" must be positive.");
        total += static_cast<std::size_t>(w);
    }
    std::vector<std::string_view> values;
    auto split = [&](std::string_view ln, std::size_t lineNo) {
        values.clear();
        if (opt.widths.empty()) {
            values.push_back(ln);
            return;
        }
        std::size_t i = 0;  // byte position in ln
        for (int w : opt.widths) {
            std::size_t start = i;
            for (int k = 0; k < w && i < ln.size(); ++k) {
                ++i;
                while (i < ln.size() && (static_cast<unsigned char>(ln[i]) & 0xC0) == 0x80)
                    ++i;
            }
            // Line data pads on either side: the blanks around a value go.
            std::string_view v = ln.substr(start, i - start);
            while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
                v.remove_suffix(1);
            while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
                v.remove_prefix(1);
            values.push_back(v);
        }
        for (; i < ln.size(); ++i) {
            if (ln[i] != ' ' && ln[i] != '\t')
                throw VdpError("The file \"" + opt.fileName + "\" has a line longer than its " + std::to_string(total) +
                               " characters at line " + LineText(lineNo) + ".");
        }
    };
    bool haveHeader = !opt.header;
    while (pos < n) {
        std::size_t end = pos;
        while (end < n && text[end] != '\n' && text[end] != '\r')
            ++end;
        std::string_view ln(text.data() + pos, end - pos);
        ++line;
        pos = end;
        if (pos < n && text[pos] == '\r')
            ++pos;
        if (pos < n && text[pos] == '\n')
            ++pos;
        if (ln.empty())
            continue;
        split(ln, line);
        if (!haveHeader) {
            haveHeader = true;
            std::vector<std::string> names = opt.names;
            if (names.empty()) {
                for (std::string_view v : values) {
                    std::size_t b = v.find_first_not_of(" \t");
                    names.emplace_back(b == std::string_view::npos ? std::string() : std::string(v.substr(b)));
                }
            }
            names.resize(values.size());
            sink.Begin(names);
            continue;
        }
        if (!sink.Started()) {
            std::vector<std::string> names = opt.names;
            if (names.empty() && opt.widths.empty())
                names.push_back("Line");
            names.resize(values.size());
            sink.Begin(names);
        }
        if (records >= opt.maxRecords)
            break;
        sink.Row(values.data());
        ++records;
    }
    if (!sink.Started()) {
        std::vector<std::string> names = opt.names;
        if (names.empty())
            names.resize(opt.widths.empty() ? 1 : opt.widths.size());
        if (opt.widths.empty() && names[0].empty())
            names[0] = "Line";
        sink.Begin(names);
    }
}

}  // namespace vesko
