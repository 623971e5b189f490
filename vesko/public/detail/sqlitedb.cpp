#include "public/detail/sqlitedb.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace vesko {

std::string QuoteIdent(std::string_view name)
{
    std::string out;
    out.reserve(name.size() + 2);
    out += '"';
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

bool EqualsNoCaseAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

PlainNumber ClassifyNumber(std::string_view t, std::int64_t& iv, double& dv)
{
    std::size_t n = t.size();
    if (n == 0 || n > 24)
        return PlainNumber::None;
    std::size_t p = t[0] == '-' ? 1 : 0;
    if (p == n)
        return PlainNumber::None;
    std::size_t intStart = p;
    while (p < n && t[p] >= '0' && t[p] <= '9')
        ++p;
    std::size_t intDigits = p - intStart;
    if (intDigits == 0 || (intDigits > 1 && t[intStart] == '0'))
        return PlainNumber::None;
    if (p == n) {
        if (intDigits > 18 || (t[0] == '-' && intDigits == 1 && t[1] == '0'))
            return PlainNumber::None;
        std::int64_t v = 0;
        for (std::size_t k = intStart; k < n; ++k)
            v = v * 10 + (t[k] - '0');
        iv = t[0] == '-' ? -v : v;
        return PlainNumber::Integer;
    }
    if (t[p] != '.' || p + 1 == n || t.back() == '0')
        return PlainNumber::None;
    for (std::size_t k = p + 1; k < n; ++k) {
        if (t[k] < '0' || t[k] > '9')
            return PlainNumber::None;
    }
    // The text is kept as a number only when "%.15g" writes the number back as the same text:
    // exactly when it has at most 15 significant digits and its first one is at most four
    // places after the point (else "%.15g" writes an exponent).
    std::size_t nSignificant = intDigits + (n - p - 1);
    int nExponent = static_cast<int>(intDigits) - 1;
    if (intDigits == 1 && t[intStart] == '0') {
        std::size_t z = p + 1;
        while (t[z] == '0')  // the last digit is not 0
            ++z;
        nSignificant = n - z;
        nExponent = -static_cast<int>(z - p);
    }
    if (nSignificant > 15 || nExponent < -4)
        return PlainNumber::None;
    const std::string s(t);
    dv = std::strtod(s.c_str(), nullptr);
    return PlainNumber::Real;
}

SqlStmt& SqlStmt::operator=(SqlStmt&& o) noexcept
{
    if (this != &o) {
        if (m_st)
            sqlite3_finalize(m_st);
        m_db = o.m_db;
        m_st = o.m_st;
        o.m_st = nullptr;
    }
    return *this;
}

SqlStmt::~SqlStmt()
{
    if (m_st)
        sqlite3_finalize(m_st);
}

void SqlStmt::Bind(int i, std::string_view text)
{
    sqlite3_bind_text(m_st, i, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqlStmt::BindStatic(int i, const char* p, std::size_t n)
{
    sqlite3_bind_text(m_st, i, p ? p : "", static_cast<int>(n), SQLITE_STATIC);
}

void SqlStmt::Bind(int i, std::int64_t v) { sqlite3_bind_int64(m_st, i, v); }

void SqlStmt::BindValue(int i, std::string_view text, bool copy)
{
    std::int64_t iv = 0;
    double dv = 0;
    switch (ClassifyNumber(text, iv, dv)) {
    case PlainNumber::Integer:
        sqlite3_bind_int64(m_st, i, iv);
        break;
    case PlainNumber::Real:
        sqlite3_bind_double(m_st, i, dv);
        break;
    default:
        // A length past int would wrap; SQLite refuses values past its own limit.
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
            sqlite3_bind_text(m_st, i, text.data() ? text.data() : "", static_cast<int>(text.size()),
                              copy ? SQLITE_TRANSIENT : SQLITE_STATIC) != SQLITE_OK)
            throw VdpError("A value of " + std::to_string(text.size()) + " bytes is too big to be kept.");
    }
}

void SqlStmt::BindNull(int i) { sqlite3_bind_null(m_st, i); }

bool SqlStmt::Step()
{
    int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    std::string msg = sqlite3_errmsg(m_db);
    sqlite3_reset(m_st);
    throw VdpError(msg);
}

void SqlStmt::Reset()
{
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
}

int SqlStmt::ColumnCount() const { return sqlite3_column_count(m_st); }

std::string SqlStmt::ColumnName(int i) const
{
    const char* p = sqlite3_column_name(m_st, i);
    return p ? p : "";
}

std::string SqlStmt::ColumnDeclType(int i) const
{
    const char* p = sqlite3_column_decltype(m_st, i);
    return p ? p : "";
}

std::string_view SqlStmt::Text(int i) const
{
    const unsigned char* p = sqlite3_column_text(m_st, i);
    if (!p)
        return {};
    return {reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(m_st, i))};
}

std::int64_t SqlStmt::Int(int i) const { return sqlite3_column_int64(m_st, i); }

bool SqlStmt::IsNull(int i) const { return sqlite3_column_type(m_st, i) == SQLITE_NULL; }

bool SqlStmt::ReadOnly() const { return sqlite3_stmt_readonly(m_st) != 0; }

SqlDb::~SqlDb() { Close(); }

void SqlDb::Open(const std::string& path, bool create, bool readOnly)
{
    Close();
    int flags = SQLITE_OPEN_FULLMUTEX | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    if (create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
        if (db)
            sqlite3_close(db);
        throw VdpError("Cannot open the database \"" + path + "\": " + msg);
    }
    m_db = db;
    m_path = path;
    sqlite3_busy_timeout(m_db, 2000);
    sqlite3_extended_result_codes(m_db, 0);
    // Prove that the file is a database now rather than at the first query.
    try {
        Exec("SELECT count(*) FROM sqlite_master");
    } catch (const VdpError& e) {
        Close();
        throw VdpError("Cannot open the database \"" + path + "\": " + e.what());
    }
}

void SqlDb::Close()
{
    ClearCache();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_records = nullptr;
    }
    m_path.clear();
}

void SqlDb::Exec(const std::string& sql)
{
    if (!m_db)
        throw VdpError("The database is not open.");
    m_schemaRead = false;
    m_tables.clear();
    m_columns.clear();
    char* err = nullptr;
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(m_db);
        sqlite3_free(err);
        throw VdpError(msg);
    }
}

SqlStmt SqlDb::Prepare(const std::string& sql)
{
    if (!m_db)
        throw VdpError("The database is not open.");
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &st, &tail);
    if (rc != SQLITE_OK)
        throw VdpError(sqlite3_errmsg(m_db));
    SqlStmt stmt(m_db, st);
    if (!st)
        throw VdpError("The SQL text is empty.");
    for (; tail && *tail; ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';')
            throw VdpError("Only one SQL statement may be given.");
    }
    return stmt;
}

namespace {

int ReadOnlyAuthorizer(void*, int action, const char* arg1, const char* arg2, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION: {
        const std::string_view name = arg2 ? arg2 : "";
        return EqualsNoCaseAscii(name, "load_extension") ? SQLITE_DENY : SQLITE_OK;
    }
    default:
        // Writes, schema changes, transactions, ATTACH, DETACH and PRAGMA.
        (void)arg1;
        return SQLITE_DENY;
    }
}

}  // namespace

SqlStmt SqlDb::PrepareQuery(const std::string& sql)
{
    if (!m_db)
        throw VdpError("The database is not open.");
    sqlite3_set_authorizer(m_db, &ReadOnlyAuthorizer, nullptr);
    SqlStmt st;
    try {
        st = Prepare(sql);
    } catch (...) {
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
        throw;
    }
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
    if (!st.ReadOnly())
        throw VdpError("Only a query that reads data can be used.");
    return st;
}

namespace {

// The read-only rules, noting whether the text asked for anything a query does not do.
int ClassifyingAuthorizer(void* pWrites, int action, const char* arg1, const char* arg2, const char* db, const char* trigger)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
    case SQLITE_FUNCTION:
        break;
    default:
        *static_cast<bool*>(pWrites) = true;
        break;
    }
    return ReadOnlyAuthorizer(nullptr, action, arg1, arg2, db, trigger);
}

// The first word of the text, past blanks and comments, in capitals.
std::string FirstWord(const std::string& sql)
{
    std::size_t i = 0;
    while (i < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            i = sql.find('\n', i);
        } else if (sql.compare(i, 2, "/*") == 0) {
            i = sql.find("*/", i + 2);
            if (i != std::string::npos)
                i += 2;
        } else {
            break;
        }
    }
    std::string word;
    for (; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
    return word;
}

}  // namespace

void SqlDb::CheckIsQuery(const std::string& sql)
{
    if (!m_db)
        throw VdpError("The database is not open.");
    bool bWrites = false;
    sqlite3_set_authorizer(m_db, &ClassifyingAuthorizer, &bWrites);
    SqlStmt st;
    std::string error;
    try {
        st = Prepare(sql);
    } catch (const VdpError& e) {
        error = e.what();
    }
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
    const std::string word = FirstWord(sql);
    const bool bQueryWord = word == "SELECT" || word == "WITH" || word == "VALUES";
    if (!bQueryWord || bWrites || (st && (!st.ReadOnly() || st.ColumnCount() == 0)))
        throw VdpError("The text is not a query" + (word.empty() ? std::string() : " (it starts with " + word + ")") +
                       ": only one SELECT statement that reads records can be used here.");
    if (!error.empty())
        throw VdpError(error);
}

SqlStmt& SqlDb::Cached(const std::string& sql)
{
    auto it = m_cache.find(sql);
    if (it == m_cache.end()) {
        if (m_cache.size() > 64)
            m_cache.clear();
        it = m_cache.emplace(sql, std::make_unique<SqlStmt>(Prepare(sql))).first;
    } else {
        it->second->Reset();
    }
    return *it->second;
}

std::int64_t SqlDb::LastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }

std::size_t SqlDb::MaxValueBytes() const
{
    const int n = m_db ? sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, -1) : 0;
    return static_cast<std::size_t>(std::max(n, 0));
}

std::int64_t SqlDb::Changes() const { return sqlite3_changes(m_db); }

std::vector<SqlDb::TableInfo> SqlDb::Tables()
{
    if (m_schemaRead)
        return m_tables;
    std::vector<TableInfo> out;
    SqlStmt st = Prepare(
        "SELECT name, type FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY name");
    while (st.Step())
        out.push_back({std::string(st.Text(0)), st.Text(1) == "view"});
    m_tables = out;
    m_schemaRead = true;
    return out;
}

std::vector<SqlDb::ColumnInfo> SqlDb::Columns(const std::string& table, const std::string& schema)
{
    const std::string key = schema + "." + table;
    if (auto it = m_columns.find(key); it != m_columns.end())
        return it->second;
    std::vector<ColumnInfo> out;
    SqlStmt st = Prepare("SELECT name, type FROM pragma_table_info(?1, ?2)");
    st.Bind(1, table);
    st.Bind(2, schema);
    while (st.Step())
        out.push_back({std::string(st.Text(0)), std::string(st.Text(1))});
    if (m_columns.size() > 256)
        m_columns.clear();
    m_columns[key] = out;
    return out;
}

std::string SqlDb::FindTable(std::string_view name)
{
    for (const TableInfo& t : Tables()) {
        if (t.name == name)
            return t.name;
    }
    for (const TableInfo& t : Tables()) {
        if (EqualsNoCaseAscii(t.name, name))
            return t.name;
    }
    return {};
}

std::string SqlDb::ErrorText() const { return m_db ? sqlite3_errmsg(m_db) : "The database is not open."; }

SqlTransaction::SqlTransaction(SqlDb& db) : m_db(db) { m_db.Exec("BEGIN"); }

SqlTransaction::~SqlTransaction()
{
    if (!m_done) {
        try {
            m_db.Exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void SqlTransaction::Commit()
{
    m_db.Exec("COMMIT");
    m_done = true;
}

}  // namespace vesko
