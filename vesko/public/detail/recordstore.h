#pragma once
// The records of a table read from a file, kept in memory and read by SQL as a virtual table.
// The values of each record lie one after another in one text buffer; per record the store
// keeps where it starts, per value where it ends within its record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace vesko {

class SqlDb;

class RecordStore {
public:
    explicit RecordStore(std::vector<std::string> fields);

    const std::vector<std::string>& Fields() const { return m_fields; }
    std::size_t Rows() const { return m_starts.size() - 1; }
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

    // A record of Fields().size() values, copied.
    void Append(const std::string_view* values);

    // Records written in place: the loader takes the buffer, writes each record's values one
    // after another from End() on (never past bytes it has still to read) and commits them
    // with their ends (relative to End(), one per field); Finish drops what follows.
    std::string& Buffer() { return m_text; }
    std::uint64_t End() const { return m_starts.back(); }
    void Commit(const std::uint32_t* ends);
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
    };

    std::vector<std::string> m_fields;
    std::string m_text;
    std::vector<std::uint64_t> m_starts{0};
    // Value ends take two bytes while every record is shorter than 64 KB, else four.
    std::vector<std::uint16_t> m_ends16;
    std::vector<std::uint32_t> m_ends32;
    bool m_wide = false;
    std::vector<std::uint32_t> m_scratch;
    std::vector<FieldIndex> m_index;
};

// A new virtual table of the database over the records; the store lives as long as the
// database connection. Answers the store to fill.
RecordStore& CreateRecordTable(SqlDb& db, const std::string& table, const std::vector<std::string>& fields);
// The store of a table made above; null for any other table.
RecordStore* FindRecordTable(SqlDb& db, const std::string& table);
// The store's index of the field made while no statement of the connection runs.
void MakeRecordIndex(SqlDb& db, RecordStore& store, std::size_t field);

}  // namespace vesko
