#pragma once
// The records of a table read from a file, read by SQL as a virtual table.
// In memory the values of each record lie one after another in one text buffer; per record the
// store keeps where it starts, per value where it ends within its record. A store backed by a
// file (large delimited text) keeps per record only where its text starts in the file and reads
// the record from there when it is asked for.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace vesko {

class SqlDb;
struct FileIdentity;
class RecordFile;

// Owns a record file; closes it.
struct RecordFileCloser {
    void operator()(RecordFile* file) const;
};
using RecordFilePtr = std::unique_ptr<RecordFile, RecordFileCloser>;

// Where a reader of a store keeps the record it reads from a file.
struct RecordBuffer {
    std::size_t row = static_cast<std::size_t>(-1);
    std::string text;
    std::vector<std::uint32_t> ends;
};

class RecordStore {
public:
    explicit RecordStore(std::vector<std::string> fields);
    ~RecordStore();

    const std::vector<std::string>& Fields() const { return m_fields; }
    std::size_t Rows() const { return m_starts.size() - 1; }
    bool InMemory() const { return !m_file; }
    // A value of a store in memory.
    std::string_view Value(std::size_t row, std::size_t field) const
    {
        const std::size_t at = row * m_fields.size() + field;
        std::uint32_t from, to;
        if (m_wide) {
            from = field ? m_ends32[at - 1] : 0;
            to = m_ends32[at];
        } else {
            from = field ? m_ends16[at - 1] : 0;
            to = m_ends16[at];
        }
        return std::string_view(m_text.data() + m_starts[row] + from, to - from);
    }
    // A value of any store: a view of the store, or of the buffer, valid until the buffer reads
    // another record. A file that cannot be read or has changed since it was loaded throws
    // VdpError.
    std::string_view Value(std::size_t row, std::size_t field, RecordBuffer& buffer) const
    {
        if (!m_file)
            return Value(row, field);
        if (buffer.row != row)
            ReadRecord(row, buffer);
        const std::uint32_t from = field ? buffer.ends[field - 1] : 0;
        return std::string_view(buffer.text.data() + from, buffer.ends[field] - from);
    }

    // A record of Fields().size() values, copied.
    void Append(const std::string_view* values);

    // Records written in place: the loader takes the buffer, writes each record's values one
    // after another from End() on (never past bytes it has still to read) and commits them
    // with their ends (relative to End(), one per field); Finish drops what follows.
    std::string& Buffer() { return m_text; }
    std::uint64_t End() const { return m_starts.back(); }
    void Commit(const std::uint32_t* ends);
    // A store backed by the file: records are committed with where their text starts and ends
    // in the file's text, before the first record.
    void UseFile(RecordFilePtr file);
    void CommitAt(std::uint64_t start, std::uint64_t end);
    void Finish();
    // Room for about that many records.
    void Reserve(std::size_t records);

    // An index of the field's values, for lookups of rows by value. Lookup answers, rising,
    // the rows whose value is the key's bytes and those whose text SQL may read as a number;
    // SQL checks them again.
    void MakeIndex(std::size_t field);
    bool HasIndex(std::size_t field) const { return field < m_index.size() && !m_index[field].sorted.empty(); }
    void Lookup(std::size_t field, std::string_view key, std::vector<std::uint32_t>& rows) const;

private:
    struct FieldIndex {
        std::vector<std::uint32_t> sorted;   // rows by value bytes, then row
        std::vector<std::uint32_t> numbers;  // rows of text that SQL may read as a number
        // Backed by a file: the field's values, row after row, and where each ends.
        std::string keys;
        std::vector<std::uint64_t> keyEnds;
    };

    void ReadRecord(std::size_t row, RecordBuffer& buffer) const;
    std::string_view Key(const FieldIndex& ix, std::size_t row, std::size_t field) const
    {
        if (!m_file)
            return Value(row, field);
        const std::uint64_t from = row ? ix.keyEnds[row - 1] : 0;
        return std::string_view(ix.keys.data() + from, ix.keyEnds[row] - from);
    }

    std::vector<std::string> m_fields;
    std::string m_text;
    std::vector<std::uint64_t> m_starts{0};
    // Value ends take two bytes while every record is shorter than 64 KB, else four.
    std::vector<std::uint16_t> m_ends16;
    std::vector<std::uint32_t> m_ends32;
    bool m_wide = false;
    std::vector<std::uint32_t> m_scratch;
    std::vector<FieldIndex> m_index;
    RecordFilePtr m_file;
};

// The text of a delimited file a store reads its records from, with the syntax that parses
// them. Null when the file cannot be opened or is not the one the text was read from
// (identity), or when no spool file can be written.
// - The source file itself, when its text needs no conversion: the text lies unchanged from
//   offset on. Each read checks that the file is still the one loaded.
RecordFilePtr OpenRecordSource(const std::string& path, const FileIdentity& identity, std::uint64_t offset,
                               char separator, char quote);
// - A spool file of the text in the temporary folder, removed when it is closed.
RecordFilePtr SpoolRecordText(std::string_view text, const std::string& fileName, char separator, char quote);

// A spool file of text written a part at a time; Open makes the record file over it.
class RecordSpool {
public:
    RecordSpool();
    ~RecordSpool();
    RecordSpool(const RecordSpool&) = delete;
    RecordSpool& operator=(const RecordSpool&) = delete;
    // False when no spool file can be made or written.
    bool Append(std::string_view text);
    std::uint64_t Size() const { return m_size; }
    // The record file over the text written (null after a failure); the spool is left empty.
    RecordFilePtr Open(const std::string& fileName, char separator, char quote);

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
    bool m_failed = false;
};

// size bytes of the text of a record file from at; throws VdpError when the file cannot be read
// or has changed.
void ReadRecordText(RecordFile& file, std::uint64_t at, char* into, std::size_t size);

// A new virtual table of the database over the records; the store lives as long as the
// database connection. Answers the store to fill.
RecordStore& CreateRecordTable(SqlDb& db, const std::string& table, const std::vector<std::string>& fields);
// The store of a table made above; null for any other table.
RecordStore* FindRecordTable(SqlDb& db, const std::string& table);
// The store's index of the field made while no statement of the connection runs.
void MakeRecordIndex(SqlDb& db, RecordStore& store, std::size_t field);

}  // namespace vesko
