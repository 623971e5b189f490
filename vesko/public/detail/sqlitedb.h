#pragma once
// Thin RAII layer over SQLite for the data sources.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vesko {

struct RecordTables;

// Every failure inside the library: the text is for the user (UTF-8).
class VdpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "name" with inner quotes doubled: a safe SQL identifier.
std::string QuoteIdent(std::string_view name);

class SqlStmt {
public:
    SqlStmt() = default;
    SqlStmt(sqlite3* db, sqlite3_stmt* st) : m_db(db), m_st(st) {}
    SqlStmt(const SqlStmt&) = delete;
    SqlStmt& operator=(const SqlStmt&) = delete;
    SqlStmt(SqlStmt&& o) noexcept : m_db(o.m_db), m_st(o.m_st) { o.m_st = nullptr; }
    SqlStmt& operator=(SqlStmt&& o) noexcept;
    ~SqlStmt();

    explicit operator bool() const { return m_st != nullptr; }
    sqlite3_stmt* get() const { return m_st; }

    // Parameters are 1-based. Texts are copied by SQLite unless bound static.
    void Bind(int i, std::string_view text);
    void BindStatic(int i, const char* p, std::size_t n);
    void Bind(int i, std::int64_t v);
    // Text that is a number in its plain form ("42", "-3.5") is bound as that number, so that
    // comparisons with numbers work; any other text as text. The text reads back unchanged.
    void BindValue(int i, std::string_view text, bool copy = true);
    void BindNull(int i);
    // true while a row is there; throws on error.
    bool Step();
    void Reset();

    int ColumnCount() const;
    std::string ColumnName(int i) const;
    std::string ColumnDeclType(int i) const;
    std::string_view Text(int i) const;  // "" for NULL
    std::int64_t Int(int i) const;
    bool IsNull(int i) const;
    bool ReadOnly() const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
};

class SqlDb {
public:
    SqlDb() = default;
    SqlDb(const SqlDb&) = delete;
    SqlDb& operator=(const SqlDb&) = delete;
    ~SqlDb();

    // ":memory:" for a private in-memory database. create allows a new file.
    void Open(const std::string& path, bool create, bool readOnly = false);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    const std::string& Path() const { return m_path; }
    sqlite3* Handle() const { return m_db; }

    void Exec(const std::string& sql);
    // One statement; a second statement after it is refused.
    SqlStmt Prepare(const std::string& sql);
    // One statement of the user's that reads only: refused when it would write, attach or detach
    // a database, change a setting or load code (the engine's message says why).
    SqlStmt PrepareQuery(const std::string& sql);
    // Compiles the text on its own (nothing runs): a text that is not one query reading
    // records is refused with a message that says so, other faults with the engine's.
    void CheckIsQuery(const std::string& sql);
    // A prepared statement kept for reuse; reset before it is handed out.
    SqlStmt& Cached(const std::string& sql);
    // Forgets prepared statements and the schema read so far (after schema changes).
    void ClearCache()
    {
        m_cache.clear();
        m_schemaRead = false;
        m_tables.clear();
        m_columns.clear();
    }
    std::int64_t LastInsertRowId() const;
    std::int64_t Changes() const;

    // Tables and views of the main schema, in name order.
    struct TableInfo {
        std::string name;
        bool isView = false;
    };
    std::vector<TableInfo> Tables();
    // Column names and declared types of a table or view; empty when it does not exist.
    struct ColumnInfo {
        std::string name;
        std::string declType;
    };
    std::vector<ColumnInfo> Columns(const std::string& table, const std::string& schema = "main");
    // The exact name of a table when one matches without regard to ASCII case; "" otherwise.
    std::string FindTable(std::string_view name);

    std::string ErrorText() const;
    // The most bytes one value may have.
    std::size_t MaxValueBytes() const;

    // The record tables of the connection (see recordstore.h); the connection owns them.
    RecordTables*& RecordTablesSlot() { return m_records; }

private:
    sqlite3* m_db = nullptr;
    RecordTables* m_records = nullptr;
    std::string m_path;
    std::map<std::string, std::unique_ptr<SqlStmt>> m_cache;
    bool m_schemaRead = false;
    std::vector<TableInfo> m_tables;
    std::map<std::string, std::vector<ColumnInfo>> m_columns;
};

class SqlTransaction {
public:
    explicit SqlTransaction(SqlDb& db);
    ~SqlTransaction();
    void Commit();

private:
    SqlDb& m_db;
    bool m_done = false;
};

bool EqualsNoCaseAscii(std::string_view a, std::string_view b);

// Whether text is a number in the plain form SQLite writes back unchanged.
enum class PlainNumber { None, Integer, Real };
PlainNumber ClassifyNumber(std::string_view text, std::int64_t& i, double& d);

}  // namespace vesko
