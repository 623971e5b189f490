/*
 * Keeps records of text values in compact buffers, or just their places in a delimited file, and
 * lets SQLite query them through a virtual table module. CreateRecordTable registers the module
 * once per connection, puts a new store under an id and runs CREATE VIRTUAL TABLE, whose connect
 * callback finds the store by that id. The caller then adds records and calls Finish; an index
 * covers the records present when it is made. A query runs from RtBestIndex, which picks a plan,
 * through RtFilter, which sets up a scan or a list of rows, to RtColumn, which fetches the values.
 */
#include "public/detail/recordstore.h"

#include "public/detail/loaders.h"
#include "public/detail/sqlitedb.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace vesko {

// ---------------------------------------------------------------------------------------------
// RecordFile

// Reads of the text go through a few blocks, so that records read one after another cost one
// read of the file per block; a record longer than half a block is read on its own.
class RecordFile {
public:
    // Takes ownership of fd. offset is where the text begins in the file; the positions given to
    // Read and ReadAt count from there.
    RecordFile(int fd, std::string name, const FileIdentity& identity, std::uint64_t offset, char separator,
               char quote)
        : m_fd(fd), m_name(std::move(name)), m_identity(identity), m_offset(offset), m_syntax(separator, quote)
    {
    }
    ~RecordFile() { ::close(m_fd); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const DelimitedSyntax& Syntax() const { return m_syntax; }
    const std::string& Name() const { return m_name; }

    // The text from..to into out.
    void Read(std::uint64_t from, std::uint64_t to, std::string& out)
    {
        // Needs from <= to, and to no further than the end given to SetEnd, because a block is
        // filled only up to that end.
        const std::size_t size = static_cast<std::size_t>(to - from);
        out.resize(size);
        // A long read needs no lock: pread leaves the file position alone and the bytes go
        // straight to the caller's string.
        if (size > kBlock / 2) {
            ReadAt(from, out.data(), size);
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        Block* use = nullptr;
        for (Block& b : m_blocks) {
            if (b.bytes && b.at <= from && to <= b.at + b.size) {
                use = &b;
                break;
            }
        }
        // On a miss the block with the lowest stamp is refilled. Blocks not yet used have stamp 0
        // and the clock's first stamp is 1, so they are taken before any filled block is given up.
        if (!use) {
            use = &m_blocks[0];
            for (Block& b : m_blocks) {
                if (b.used < use->used)
                    use = &b;
            }
            if (!use->bytes)
                use->bytes = std::make_unique<char[]>(kBlock);
            // Aligned, unless the record would cross the block's end.
            std::uint64_t at = from - from % kBlock;
            // A record from 4000 to 4200 would cross the end of the block at 0, so the block
            // starts at 4000 instead. It then surely fits, being at most half a block long.
            if (to > at + kBlock)
                at = from;
            const std::uint64_t avail = m_end - at;
            // Emptied before the read: if ReadAt throws, the block must not go on claiming its old
            // range over bytes that are partly overwritten.
            use->size = 0;
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, avail));
            ReadAt(at, use->bytes.get(), want);
            use->at = at;
            use->size = want;
        }
        use->used = ++m_clock;
        std::memcpy(out.data(), use->bytes.get() + (from - use->at), size);
    }

    // Where the text ends.
    void SetEnd(std::uint64_t end) { m_end = end; }

    // size bytes from at, not through the blocks.
    void ReadAt(std::uint64_t at, char* into, std::size_t size) const
    {
        // pread may give fewer bytes than asked, so the loop goes on from where it stopped.
        // Reaching the end of the file early leaves done below size, which is reported as a
        // changed file even when no identity is known.
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pread(m_fd, into + done, size - done, static_cast<off_t>(m_offset + at + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw VdpError("The file \"" + m_name + "\" cannot be read: " + std::strerror(errno) + ".");
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // Checked after the read: bytes of a file that changed before it are not taken.
        if (m_identity.known) {
            struct stat st {};
            if (::fstat(m_fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) != m_identity.size ||
                st.st_mtim.tv_sec != m_identity.modifiedSeconds || st.st_mtim.tv_nsec != m_identity.modifiedNanoseconds)
                Changed();
        }
        if (done < size)
            Changed();
    }

private:
    static constexpr std::size_t kBlock = 4096;
    static constexpr int kBlocks = 16;

    [[noreturn]] void Changed() const
    {
        throw VdpError("The file \"" + m_name + "\" has changed since its records were loaded; load it again.");
    }

    struct Block {
        // Position in the text, not in the file; m_offset is added only in ReadAt.
        std::uint64_t at = 0;
        std::size_t size = 0;
        std::uint64_t used = 0;
        std::unique_ptr<char[]> bytes;
    };

    int m_fd;
    std::string m_name;
    FileIdentity m_identity;
    std::uint64_t m_offset;
    // Moved on by CommitAt with each record; bounds how much a block reads, so that the last block
    // does not run into the end of the file.
    std::uint64_t m_end = 0;
    DelimitedSyntax m_syntax;
    std::mutex m_mutex;
    Block m_blocks[kBlocks];
    std::uint64_t m_clock = 0;
};

void RecordFileCloser::operator()(RecordFile* file) const { delete file; }

RecordFilePtr OpenRecordSource(const std::string& path, const FileIdentity& identity, std::uint64_t offset,
                               char separator, char quote)
{
    // Without an identity there is nothing to compare the file with, so the source is refused.
    if (!identity.known)
        return nullptr;
    // O_NONBLOCK keeps the open from waiting for a writer when the path now names a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    // The descriptor is checked, not the path, so the file compared is the very one that will be
    // read. Device and inode tell a file put in place of the old one, even with equal size and
    // time.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != identity.device ||
        static_cast<std::uint64_t>(st.st_ino) != identity.inode ||
        static_cast<std::uint64_t>(st.st_size) != identity.size || st.st_mtim.tv_sec != identity.modifiedSeconds ||
        st.st_mtim.tv_nsec != identity.modifiedNanoseconds) {
        ::close(fd);
        return nullptr;
    }
    return RecordFilePtr(new RecordFile(fd, path, identity, offset, separator, quote));
}

RecordSpool::RecordSpool()
{
    // A relative TMPDIR is passed over, since it would depend on the current directory.
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && tmp[0] == '/' ? tmp : "/tmp";
    // Without a name where the system allows it, else named and removed at once.
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        std::string name = folder + "/vesko-records-XXXXXX";
        // mkostemp writes the chosen name over the X's in name, which is why unlink below finds
        // the right file. The data stays reachable through the descriptor until it is closed.
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_fd >= 0)
            ::unlink(name.c_str());
    }
    m_failed = m_fd < 0;
}

RecordSpool::~RecordSpool()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RecordSpool::Append(std::string_view text)
{
    // Writes go on after a partial write. A result of 0 counts as a failure, else the loop could
    // spin without progress. A failure is kept, so each later Append and Open refuses too, and a
    // spool with a gap is never read.
    std::size_t done = 0;
    while (!m_failed && done < text.size()) {
        const ssize_t n = ::write(m_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            m_failed = true;
        else
            done += static_cast<std::size_t>(n);
    }
    m_size += done;
    return !m_failed;
}

RecordFilePtr RecordSpool::Open(const std::string& fileName, char separator, char quote)
{
    if (m_failed)
        return nullptr;
    // The descriptor now belongs to the record file. Setting m_fd to -1 keeps the destructor from
    // closing it a second time, and m_failed bars further use of the spool.
    RecordFilePtr file(new RecordFile(m_fd, fileName, FileIdentity(), 0, separator, quote));
    m_fd = -1;
    m_size = 0;
    m_failed = true;
    return file;
}

RecordFilePtr SpoolRecordText(std::string_view text, const std::string& fileName, char separator, char quote)
{
    // When the text cannot be written, the spool's destructor closes the file, which frees its
    // space.
    RecordSpool spool;
    if (!spool.Append(text))
        return nullptr;
    return spool.Open(fileName, separator, quote);
}

void ReadRecordText(RecordFile& file, std::uint64_t at, char* into, std::size_t size) { file.ReadAt(at, into, size); }

// ---------------------------------------------------------------------------------------------
// RecordStore

RecordStore::RecordStore(std::vector<std::string> fields) : m_fields(std::move(fields)) {}

RecordStore::~RecordStore() = default;

// To be called before the first record: the text buffer is dropped, and from here on values come
// from the file through a RecordBuffer.
void RecordStore::UseFile(RecordFilePtr file)
{
    m_file = std::move(file);
    m_text = std::string();
}

void RecordStore::CommitAt(std::uint64_t start, std::uint64_t end)
{
    // The last entry of m_starts is the end of the record before, and is replaced by this record's
    // start. Committing 0..10 and then 12..20 gives {0, 12, 20}: two rows, where the first is read
    // as 0..12, so any text between two records is read with the earlier one.
    m_starts.back() = start;
    m_starts.push_back(end);
    m_file->SetEnd(end);
}

void RecordStore::ReadRecord(std::size_t row, RecordBuffer& buffer) const
{
    // Marked as holding no row until all has worked. If the read or the parsing throws, Value will
    // read again instead of trusting a half-filled buffer.
    buffer.row = static_cast<std::size_t>(-1);
    m_file->Read(m_starts[row], m_starts[row + 1], buffer.text);
    std::size_t pos = 0, line = 1, out = 0;
    buffer.ends.clear();
    // Parsed in place: the values are written over the raw text in the same buffer, and ends then
    // refers to the written values.
    char* s = buffer.text.data();
    if (!buffer.text.empty())
        ParseDelimitedRecord(m_file->Syntax(), s, buffer.text.size(), pos, line, s, out, buffer.ends, m_file->Name());
    if (buffer.ends.empty() || buffer.ends.size() > m_fields.size())
        throw VdpError("The file \"" + m_file->Name() + "\" has changed since its records were loaded; load it again.");
    // A record with fewer values than fields gets empty ones: with three fields, ends {2, 5}
    // becomes {2, 5, 5}.
    buffer.ends.resize(m_fields.size(), buffer.ends.back());
    buffer.row = row;
}

namespace {

[[noreturn]] void TooBig(std::uint64_t bytes)
{
    throw VdpError("A record of " + std::to_string(bytes) + " bytes is too big to be kept.");
}

// Text that SQL may turn into a number when compared with one: a number with blanks, a sign,
// leading zeros or an exponent, which the stored form keeps as text.
bool MayReadAsNumber(std::string_view v)
{
    // A cheap test that may say yes too often, as for "1-2", because SQLite checks the rows again;
    // a wrong no would lose rows. strchr also matches the terminating zero, hence the separate
    // test for '\0'.
    bool digit = false;
    for (char c : v) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (!std::strchr(" \t\n\v\f\r+-.eE", c) || c == '\0')
            return false;
    }
    std::int64_t i = 0;
    double d = 0;
    return digit && ClassifyNumber(v, i, d) == PlainNumber::None;
}

}  // namespace

void RecordStore::Append(const std::string_view* values)
{
    const std::size_t n = m_fields.size();
    // Summed in 64 bits and checked before anything is written, so a record too big for 32-bit
    // ends leaves the store as it was.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < n; ++i)
        total += values[i].size();
    if (total > 0xFFFFFFFFu)
        TooBig(total);
    // A loader may have left room past End(). It is cut off so that the values land exactly where
    // the record starts.
    if (m_text.size() != End())
        m_text.resize(End());
    m_scratch.clear();
    std::uint32_t end = 0;
    for (std::size_t i = 0; i < n; ++i) {
        m_text.append(values[i]);
        // Ends are running totals within the record: "ab", "" and "cde" give 2, 2 and 5.
        end += static_cast<std::uint32_t>(values[i].size());
        m_scratch.push_back(end);
    }
    Commit(m_scratch.data());
}

void RecordStore::Commit(const std::uint32_t* ends)
{
    // Needs at least one field and ends that never fall, so that testing the last one covers them
    // all.
    const std::size_t n = m_fields.size();
    const std::uint32_t last = ends[n - 1];
    // The first record longer than 65535 bytes moves all ends kept so far to 32 bits, and the
    // store stays wide. The room reserved before is carried over.
    if (!m_wide && last > 0xFFFFu) {
        m_ends32.assign(m_ends16.begin(), m_ends16.end());
        m_ends32.reserve(m_ends16.capacity());
        m_ends16 = std::vector<std::uint16_t>();
        m_wide = true;
    }
    if (m_wide)
        m_ends32.insert(m_ends32.end(), ends, ends + n);
    else
        for (std::size_t i = 0; i < n; ++i)
            m_ends16.push_back(static_cast<std::uint16_t>(ends[i]));
    // Added after the ends, because Rows() counts the entries of m_starts: the record exists from
    // here on.
    m_starts.push_back(End() + last);
}

void RecordStore::Reserve(std::size_t records)
{
    // One more than the records, as m_starts also holds the end of the last one. A store backed by
    // a file keeps no ends of values.
    m_starts.reserve(records + 1);
    if (m_file)
        return;
    if (m_wide)
        m_ends32.reserve(records * m_fields.size());
    else
        m_ends16.reserve(records * m_fields.size());
}

void RecordStore::Finish()
{
    if (m_file) {
        // Only room worth a copy of the index is given back.
        if (m_starts.capacity() > m_starts.size() + m_starts.size() / 8)
            m_starts.shrink_to_fit();
        return;
    }
    // Drops bytes the loader left behind the last committed record. With 1000 bytes of text, room
    // is given back only when the capacity is above 1125.
    m_text.resize(End());
    // Room left over from growing is given back when it is a good part of the whole.
    if (m_text.capacity() > m_text.size() + m_text.size() / 8)
        m_text.shrink_to_fit();
    m_starts.shrink_to_fit();
    m_ends16.shrink_to_fit();
    m_ends32.shrink_to_fit();
    m_scratch = std::vector<std::uint32_t>();
}

void RecordStore::MakeIndex(std::size_t field)
{
    // An index is built once and not updated, so all records must be committed before. Asking
    // again for the same field does nothing.
    if (field >= m_fields.size() || HasIndex(field))
        return;
    FieldIndex ix;
    const std::size_t rows = Rows();
    if (m_file) {
        // The field's values read once, in the order of the file.
        RecordBuffer buffer;
        // The sort compares values many times in mixed order; without this copy each comparison
        // could read and parse a record of the file.
        ix.keyEnds.reserve(rows);
        for (std::size_t r = 0; r < rows; ++r) {
            ix.keys.append(Value(r, field, buffer));
            ix.keyEnds.push_back(ix.keys.size());
        }
        ix.keys.shrink_to_fit();
    }
    ix.sorted.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        ix.sorted[r] = static_cast<std::uint32_t>(r);
        if (MayReadAsNumber(Key(ix, r, field)))
            ix.numbers.push_back(static_cast<std::uint32_t>(r));
    }
    // Equal values are ordered by row, so the rows of one key come out rising, as the merge in
    // Lookup needs. The numbers list is rising because it was filled row by row.
    std::sort(ix.sorted.begin(), ix.sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = Key(ix, a, field).compare(Key(ix, b, field));
        return c != 0 ? c < 0 : a < b;
    });
    if (rows == 0)
        ix.sorted.push_back(0);  // marks the index made; never found below
    // Fields without an index get an empty entry, which HasIndex tells by its empty sorted list.
    // The finished index is moved in last, so a throw while building leaves none behind.
    m_index.resize(m_fields.size());
    m_index[field] = std::move(ix);
}

void RecordStore::Lookup(std::size_t field, std::string_view key, std::vector<std::uint32_t>& rows) const
{
    // No index and no match both give an empty list, so a caller must ask HasIndex first.
    rows.clear();
    if (!HasIndex(field) || Rows() == 0)
        return;
    const FieldIndex& ix = m_index[field];
    auto lo = std::lower_bound(ix.sorted.begin(), ix.sorted.end(), key,
                               [&](std::uint32_t r, std::string_view k) { return Key(ix, r, field) < k; });
    auto hi = std::upper_bound(lo, ix.sorted.end(), key,
                               [&](std::string_view k, std::uint32_t r) { return k < Key(ix, r, field); });
    // A row in both lists comes out once. With the values "7", "07", "8", "7" the key "7" finds
    // rows 0 and 3, and numbers adds row 1, giving 0, 1, 3.
    std::set_union(lo, hi, ix.numbers.begin(), ix.numbers.end(), std::back_inserter(rows));
}

// ---------------------------------------------------------------------------------------------
// The virtual table

struct RecordTables {
    // byId owns the stores, and idOfTable leads from a table's name to its id. Ids only count up,
    // so a dropped or failed table's id is not used again.
    std::map<std::string, std::unique_ptr<RecordStore>> byId;
    std::map<std::string, std::string> idOfTable;
    int next = 1;
};

namespace {

struct RecordVtab {
    // base must stay the first member, here and in RecordCursor: SQLite hands back pointers to it,
    // which the callbacks cast to the whole struct.
    sqlite3_vtab base{};
    RecordStore* store = nullptr;
    RecordTables* tables = nullptr;
    std::string id;
};

struct RecordCursor {
    sqlite3_vtab_cursor base{};
    bool scan = true;
    std::size_t row = 0;                 // scan: the row; else the position in rows
    std::vector<std::uint32_t> rows;
    RecordBuffer record;                 // of a store backed by a file
};

RecordStore& StoreOf(sqlite3_vtab_cursor* c) { return *reinterpret_cast<RecordVtab*>(c->pVtab)->store; }

int RtConnect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out, char** err)
{
    auto* tables = static_cast<RecordTables*>(aux);
    // argv[0] to argv[2] are the names of the module, the database and the table; the id given in
    // USING vdp_records(id) follows as argv[3].
    auto it = argc >= 4 ? tables->byId.find(argv[3]) : tables->byId.end();
    if (it == tables->byId.end()) {
        *err = sqlite3_mprintf("the records of this table are not loaded");
        return SQLITE_ERROR;
    }
    // The columns are declared without a type, so SQLite applies no numeric or text affinity to
    // them, and their values compare as RtColumn returns them.
    std::string schema = "CREATE TABLE x(";
    const std::vector<std::string>& fields = it->second->Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        schema += (i ? ", " : "") + QuoteIdent(fields[i]);
    schema += ")";
    if (int rc = sqlite3_declare_vtab(db, schema.c_str()); rc != SQLITE_OK)
        return rc;
    auto* vt = new RecordVtab;
    vt->store = it->second.get();
    vt->tables = tables;
    vt->id = argv[3];
    *out = &vt->base;
    return SQLITE_OK;
}

int RtDisconnect(sqlite3_vtab* vt)
{
    // Frees only the connection's view of the table. The store stays in byId, where a later
    // connect finds it again.
    delete reinterpret_cast<RecordVtab*>(vt);
    return SQLITE_OK;
}

int RtDestroy(sqlite3_vtab* p)
{
    // Runs when the table is dropped. Here the store itself is deleted, so references got from
    // CreateRecordTable or FindRecordTable must not be used afterwards.
    auto* vt = reinterpret_cast<RecordVtab*>(p);
    for (auto it = vt->tables->idOfTable.begin(); it != vt->tables->idOfTable.end(); ++it) {
        if (it->second == vt->id) {
            vt->tables->idOfTable.erase(it);
            break;
        }
    }
    vt->tables->byId.erase(vt->id);
    delete vt;
    return SQLITE_OK;
}

// Plans: 0 reads every row, 1 the row of a rowid, 2 + n the rows an index of field n finds.
// The constraints are checked again by SQLite, so that a plan may give rows more.
int RtBestIndex(sqlite3_vtab* p, sqlite3_index_info* info)
{
    RecordStore& store = *reinterpret_cast<RecordVtab*>(p)->store;
    // At least 1, so that the logarithm below is defined for an empty table.
    const double rows = static_cast<double>(std::max<std::size_t>(store.Rows(), 1));
    int best = -1, plan = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        // A negative column is the rowid. It finds at most one row, so it beats an index found
        // earlier and ends the search.
        if (c.iColumn < 0) {
            best = i;
            plan = 1;
            break;
        }
        // The index is ordered by bytes. Under another collation, such as NOCASE, equal values can
        // differ in bytes and a lookup would miss rows.
        const char* coll = sqlite3_vtab_collation(info, i);
        if (plan == 0 && store.HasIndex(static_cast<std::size_t>(c.iColumn)) && (!coll || sqlite3_stricmp(coll, "BINARY") == 0)) {
            best = i;
            plan = 2 + c.iColumn;
        }
    }
    info->idxNum = plan;
    if (best >= 0) {
        // Asks SQLite to pass the compared value to RtFilter as argv[0].
        info->aConstraintUsage[best].argvIndex = 1;
        info->aConstraintUsage[best].omit = 0;
    }
    if (plan == 1) {
        info->estimatedCost = 1;
        info->estimatedRows = 1;
        info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
    } else if (plan >= 2) {
        // For 1024 rows this is 11 against 1024 for a full scan.
        info->estimatedCost = 1 + std::log2(rows);
        info->estimatedRows = 4;
    } else {
        info->estimatedCost = rows;
        info->estimatedRows = static_cast<sqlite3_int64>(rows);
    }
    return SQLITE_OK;
}

int RtOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    auto* c = new RecordCursor;
    *out = &c->base;
    return SQLITE_OK;
}

int RtClose(sqlite3_vtab_cursor* c)
{
    delete reinterpret_cast<RecordCursor*>(c);
    return SQLITE_OK;
}

// The whole number a value stands for, when it stands for one.
bool WholeNumberOf(sqlite3_value* v, std::int64_t& out)
{
    // Also turns text that looks like a number into one, so '12' counts as 12.
    const int type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_INTEGER) {
        out = sqlite3_value_int64(v);
        return true;
    }
    if (type == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(v);
        // The bounds lie just inside the 64-bit range, so the cast cannot overflow. 3.0 gives 3,
        // while 3.5 and NaN are refused.
        if (std::floor(d) == d && d >= -9.2e18 && d <= 9.2e18) {
            out = static_cast<std::int64_t>(d);
            return true;
        }
    }
    return false;
}

int RtFilter(sqlite3_vtab_cursor* p, int plan, const char*, int argc, sqlite3_value** argv)
{
    auto* c = reinterpret_cast<RecordCursor*>(p);
    RecordStore& store = StoreOf(p);
    // SQLite may filter one cursor several times, as in the inner loop of a join, so the position
    // and the rows start afresh. The record buffer may stay, as it knows which row it holds.
    c->row = 0;
    c->rows.clear();
    c->scan = plan == 0 || argc < 1;
    if (c->scan)
        return SQLITE_OK;
    sqlite3_value* v = argv[0];
    std::int64_t whole = 0;
    if (plan == 1) {
        // Rowids are rows plus one, so 1 means row 0; 0 or anything past Rows() finds nothing.
        if (WholeNumberOf(v, whole) && whole >= 1 && static_cast<std::uint64_t>(whole) <= store.Rows())
            c->rows.push_back(static_cast<std::uint32_t>(whole - 1));
        return SQLITE_OK;
    }
    const std::size_t field = static_cast<std::size_t>(plan - 2);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return SQLITE_OK;  // equal to nothing
    case SQLITE_BLOB:
        // Blobs are not looked up in the index; every row is offered and SQLite compares.
        c->scan = true;
        return SQLITE_OK;
    case SQLITE_INTEGER:
        store.Lookup(field, std::to_string(sqlite3_value_int64(v)), c->rows);
        return SQLITE_OK;
    case SQLITE_FLOAT:
        if (WholeNumberOf(v, whole)) {
            store.Lookup(field, std::to_string(whole), c->rows);
            return SQLITE_OK;
        }
        break;
    default:
        break;
    }
    // The text must be asked for before the byte count, because the conversion to text decides the
    // length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    store.Lookup(field, std::string_view(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(v))), c->rows);
    return SQLITE_OK;
}

int RtNext(sqlite3_vtab_cursor* p)
{
    ++reinterpret_cast<RecordCursor*>(p)->row;
    return SQLITE_OK;
}

int RtEof(sqlite3_vtab_cursor* p)
{
    auto* c = reinterpret_cast<RecordCursor*>(p);
    return c->scan ? c->row >= StoreOf(p).Rows() : c->row >= c->rows.size();
}

// Must not be called at the end of the cursor, where the position lies past the list.
std::size_t RowOf(RecordCursor* c) { return c->scan ? c->row : c->rows[c->row]; }

int RtColumn(sqlite3_vtab_cursor* p, sqlite3_context* ctx, int col)
{
    RecordStore& store = StoreOf(p);
    if (col < 0 || static_cast<std::size_t>(col) >= store.Fields().size()) {
        sqlite3_result_null(ctx);
        return SQLITE_OK;
    }
    auto* c = reinterpret_cast<RecordCursor*>(p);
    std::string_view v;
    try {
        // The cursor's buffer keeps the last record, so reading several columns of one row from a
        // file parses it once.
        v = store.Value(RowOf(c), static_cast<std::size_t>(col), c->record);
    } catch (const std::exception& e) {
        // Exceptions must not pass through SQLite's C code, so the failure becomes an error code.
        // The message has to come from SQLite's allocator, as SQLite frees it, and an older one is
        // released first.
        sqlite3_free(p->pVtab->zErrMsg);
        p->pVtab->zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    // As the values were bound before: plain numbers as numbers, any other text as text.
    std::int64_t i = 0;
    double d = 0;
    switch (ClassifyNumber(v, i, d)) {
    case PlainNumber::Integer:
        sqlite3_result_int64(ctx, i);
        break;
    case PlainNumber::Real:
        sqlite3_result_double(ctx, d);
        break;
    // An empty value is passed as "", since a null pointer would make the result NULL instead of
    // empty text.
    default:
        // A store in memory outlives every statement of its connection and does not change;
        // a record read from a file lasts until the cursor reads the next.
        sqlite3_result_text(ctx, v.empty() ? "" : v.data(), static_cast<int>(v.size()),
                            store.InMemory() ? SQLITE_STATIC : SQLITE_TRANSIENT);
    }
    return SQLITE_OK;
}

int RtRowid(sqlite3_vtab_cursor* p, sqlite3_int64* out)
{
    *out = static_cast<sqlite3_int64>(RowOf(reinterpret_cast<RecordCursor*>(p))) + 1;
    return SQLITE_OK;
}

sqlite3_module MakeModule()
{
    // The methods not set stay null; without xUpdate SQLite treats the table as read-only.
    sqlite3_module m{};
    m.iVersion = 1;
    // With equal xCreate and xConnect, SQLite also accepts the module's name as a table. Such a
    // connect brings no id and ends in RtConnect's error.
    m.xCreate = RtConnect;
    m.xConnect = RtConnect;
    m.xBestIndex = RtBestIndex;
    m.xDisconnect = RtDisconnect;
    m.xDestroy = RtDestroy;
    m.xOpen = RtOpen;
    m.xClose = RtClose;
    m.xFilter = RtFilter;
    m.xNext = RtNext;
    m.xEof = RtEof;
    m.xColumn = RtColumn;
    m.xRowid = RtRowid;
    return m;
}

// SQLite keeps the pointer to the module, so it must outlive the connections using it.
const sqlite3_module g_recordModule = MakeModule();

}  // namespace

RecordStore& CreateRecordTable(SqlDb& db, const std::string& table, const std::vector<std::string>& fields)
{
    if (!db.IsOpen())
        throw VdpError("The database is not open.");
    RecordTables*& slot = db.RecordTablesSlot();
    if (!slot) {
        auto* tables = new RecordTables;
        // On failure SQLite calls the destructor itself.
        if (sqlite3_create_module_v2(db.Handle(), "vdp_records", &g_recordModule, tables,
                                     [](void* t) { delete static_cast<RecordTables*>(t); }) != SQLITE_OK)
            throw VdpError(db.ErrorText());
        // Set only after success, so the connection never holds a pointer to tables already
        // deleted. From here SQLite owns them and deletes them when the connection closes.
        slot = tables;
    }
    const std::string id = std::to_string(slot->next++);
    // The store must be in byId before the statement runs, because RtConnect looks it up during
    // CREATE VIRTUAL TABLE.
    RecordStore& store = *(slot->byId[id] = std::make_unique<RecordStore>(fields));
    try {
        db.Exec("CREATE VIRTUAL TABLE " + QuoteIdent(table) + " USING vdp_records(" + id + ")");
    } catch (...) {
        slot->byId.erase(id);
        throw;
    }
    slot->idOfTable[table] = id;
    return store;
}

void MakeRecordIndex(SqlDb& db, RecordStore& store, std::size_t field)
{
    // Statements read the store holding the connection's mutex.
    sqlite3_mutex* mutex = db.IsOpen() ? sqlite3_db_mutex(db.Handle()) : nullptr;
    // The mutex is null when the database is closed or SQLite does not serialize the connection;
    // then nothing is locked.
    if (mutex)
        sqlite3_mutex_enter(mutex);
    try {
        store.MakeIndex(field);
    } catch (...) {
        // Left on the way out too, else other threads using this connection would wait forever.
        if (mutex)
            sqlite3_mutex_leave(mutex);
        throw;
    }
    if (mutex)
        sqlite3_mutex_leave(mutex);
}

RecordStore* FindRecordTable(SqlDb& db, const std::string& table)
{
    RecordTables* tables = db.RecordTablesSlot();
    if (!tables)
        return nullptr;
    // The name must match the one given to CreateRecordTable exactly, case included, although SQL
    // itself ignores case in table names.
    auto it = tables->idOfTable.find(table);
    if (it == tables->idOfTable.end())
        return nullptr;
    auto st = tables->byId.find(it->second);
    return st == tables->byId.end() ? nullptr : st->second.get();
}

}  // namespace vesko
