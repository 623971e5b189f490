#include "public/detail/codepage.h"
#include "public/detail/loaders.h"
#include "public/detail/recordstore.h"
#include "public/detail/sqlitedb.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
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

std::string ReadTextFileBytes(const std::string& path, int codePage, std::uint64_t limit, FileIdentity* identity)
{
    constexpr std::size_t kChunk = std::size_t(1) << 20;
    std::size_t size = 0;
    FileIdentity before;
    FileCloser file{OpenDataFile(path, limit, size, &before)};
    std::string data;
    data.reserve(std::min(size, kChunk));
    TextUnit unit;
    std::size_t checked = 0;  // the bytes before hold no NUL; a multiple of the unit
    while (data.size() < size) {
        const bool more = ReadMore(file.fd, path, data, std::min(kChunk, size - data.size()));
        if (checked == 0)
            unit = TextUnitOf(data, codePage);
        std::size_t nul = std::string::npos;
        if (unit.bytes == 1) {
            if (const void* at = std::memchr(data.data() + checked, 0, data.size() - checked))
                nul = static_cast<std::size_t>(static_cast<const char*>(at) - data.data());
            checked = data.size();
        } else {
            const std::size_t u = static_cast<std::size_t>(unit.bytes);
            for (; nul == std::string::npos && checked + u <= data.size(); checked += u) {
                if (std::all_of(data.data() + checked, data.data() + checked + u, [](char c) { return c == 0; }))
                    nul = checked;
            }
        }
        if (nul != std::string::npos)
            throw VdpError("The file \"" + path + "\" holds a NUL character at line " +
                           std::to_string(LineOfOffset(data, nul, unit)) + ".");
        if (!more)
            break;
        // Nothing wrong at the start: room for the whole file.
        data.reserve(size);
    }
    if (identity) {
        *identity = FileIdentity();
        struct stat st {};
        if (data.size() == size && ::fstat(file.fd, &st) == 0 && IdentityOf(st) == before)
            *identity = before;
    }
    return data;
}

char DetectSeparator(std::string_view text)
{
    const char candidates[] = {'\t', ',', ';', '|'};
    std::size_t counts[4] = {0, 0, 0, 0};
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == '\n' || c == '\r')
            break;
        for (int k = 0; k < 4; ++k)
            counts[k] += c == candidates[k];
    }
    int best = 1;
    for (int k = 0; k < 4; ++k) {
        if (counts[k] > counts[best])
            best = k;
    }
    return candidates[best];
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

namespace {

constexpr std::size_t kRecordFileThreshold = std::size_t(1) << 20;
std::size_t g_recordFileThreshold = kRecordFileThreshold;

}  // namespace

void SetRecordFileThreshold(std::size_t bytes) { g_recordFileThreshold = bytes ? bytes : kRecordFileThreshold; }

void LoadDelimited(std::string bytes, const LoadOptions& opt, TableSink& sink)
{
    const std::size_t unchangedFrom = DecodeToUtf8InPlace(bytes, opt.codePage, opt.fileName);
    const DelimitedSyntax syntax(opt.separator ? opt.separator : DetectSeparator(bytes), opt.quote);
    // A large text keeps its records in a file; the text read is the source file's own when it
    // needs no conversion and the file is still the one read, else it is spooled as it is now.
    RecordFilePtr file;
    if (bytes.size() >= g_recordFileThreshold && opt.maxRecords > 0) {
        if (unchangedFrom != std::string::npos && opt.source.known)
            file = OpenRecordSource(opt.fileName, opt.source, unchangedFrom, syntax.sep, syntax.quote);
        if (!file)
            file = SpoolRecordText(bytes, opt.fileName, syntax.sep, syntax.quote);
    }
    // One pass over the text: each record's values are moved down to where the previous
    // record's values end (separators, quotes and line ends dropped), so that the text becomes
    // the store's buffer without a copy. Nothing is written past the bytes still to be read.
    // Records kept in a file are moved down to the start of the text, for the checks only.
    const bool inFile = file != nullptr;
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
        const std::size_t rawStart = pos;
        if (inFile)
            out = 0;
        const std::size_t recordStart = out;
        ends.clear();
        ParseDelimitedRecord(syntax, s, n, pos, line, s, out, ends, opt.fileName);
        if (!haveHeader) {
            std::vector<std::string> names;
            names.reserve(ends.size());
            for (std::size_t i = 0; i < ends.size(); ++i) {
                const std::size_t from = recordStart + (i ? ends[i - 1] : 0);
                names.emplace_back(s + from, recordStart + ends[i] - from);
            }
            sink.Begin(names);
            haveHeader = true;
            out = recordStart;  // the names are not a record
            continue;
        }
        if (!sink.Started()) {
            std::vector<std::string> names = opt.names;
            names.resize(ends.size());
            sink.Begin(names);
        }
        if (!started) {
            started = true;
            // About one record a line.
            std::size_t lines = static_cast<std::size_t>(std::count(s + pos, s + n, '\n'));
            if (lines == 0)
                lines = static_cast<std::size_t>(std::count(s + pos, s + n, '\r'));
            if (inFile) {
                sink.Store().UseFile(std::move(file));
            } else {
                // From here on the text is the store's buffer.
                std::string& buffer = sink.Store().Buffer();
                buffer = std::move(bytes);
                text = &buffer;
                s = text->data();
            }
            sink.Store().Reserve(std::min(lines + 1, opt.maxRecords));
        }
        if (records >= opt.maxRecords)
            break;
        // A row may leave out its last empty fields, as spreadsheets write them.
        if (ends.size() > sink.FieldCount())
            throw VdpError("The file \"" + opt.fileName + "\" has " + std::to_string(ends.size()) +
                           " fields at line " + LineText(recordLine) + " where " + std::to_string(sink.FieldCount()) +
                           " are expected.");
        ends.resize(sink.FieldCount(), ends.back());
        if (inFile)
            sink.CommitAt(s + recordStart, ends.data(), rawStart, pos);
        else
            sink.CommitInPlace(ends.data());
        ++records;
    }
    if (!sink.Started()) {
        if (!opt.names.empty())
            sink.Begin(opt.names);
        else
            throw VdpError("The file \"" + opt.fileName + "\" holds no fields.");
    }
    if (inFile) {
        // The text read goes back to the system: left to the heap, it would stay with the
        // process as long as the records are read from their file.
        std::string().swap(bytes);
        ::malloc_trim(0);
    }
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
