/*
 * Turns column captions and value lists into SQL against the process's one current database. The
 * member calls look that database up afresh, and report a failure as false with a text for
 * GetLastError. A table comes into being with its first AddColume, further captions widen it, and
 * AddRecord then needs the names in m_arrColumns to exist as columns. AddRecord keeps the rowid
 * that UpdateRecord writes to, so an update has to follow an insert on the same object. Reading a
 * text file into lines stands apart and uses no database.
 */
#include "public/vdpwriter.h"

#include "public/detail/codepage.h"
#include "public/detail/loaders.h"
#include "public/detail/sourceimpl.h"
#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"

#include <algorithm>

using namespace vesko;

namespace {

// Gives the database inside the current source, or null with the reason in error. An open source
// of another kind than ZELDB_DATABASE is refused too, because the callers run SQL on the result.
// The pointer leads into the source, so fetch it anew in each call instead of keeping it.
SqlDb* CurrentDb(CString& error)
{
    CLNVDPSource* s = GetCurrentDataBase();
    if (!s || !s->IsOpen() || s->Internal().kind != ZELDB_DATABASE) {
        error = u"No database is open.";
        return nullptr;
    }
    return &s->Internal().db;
}

}  // namespace

bool CFoTabelInfo::Fail(const CString& text)
{
    m_strLastError = text;
    return false;
}

// Checks the preconditions and runs no SQL. After a true result AddRecord still finds no new table
// until AddColume has run.
bool CFoTabelInfo::CreateTable()
{
    CString err;
    SqlDb* db = CurrentDb(err);
    if (!db)
        return Fail(err);
    if (m_strTableName.IsEmpty())
        return Fail(u"A table needs a name.");
    // The table is made with its first column (SQLite has no table without columns).
    return true;
}

bool CFoTabelInfo::AddColume(const CString& caption)
{
    CString err;
    SqlDb* db = CurrentDb(err);
    if (!db)
        return Fail(err);
    if (caption.IsEmpty())
        return Fail(u"A column needs a caption.");
    try {
        // FindTable gives the table's own spelling, or an empty string when there is none; only
        // then does the caption become the first column of a new table.
        std::string table = db->FindTable(U8(m_strTableName));
        if (table.empty()) {
            db->Exec("CREATE TABLE " + QuoteIdent(U8(m_strTableName)) + " (" + QuoteIdent(U8(caption)) + " TEXT)");
            db->ClearCache();
            return true;
        }
        // Compared without ASCII case because SQLite treats column names that way: with "Name"
        // present, adding "NAME" would fail as a duplicate. Finding the column counts as success.
        for (const SqlDb::ColumnInfo& c : db->Columns(table)) {
            if (EqualsNoCaseAscii(c.name, U8(caption)))
                return true;
        }
        db->Exec("ALTER TABLE " + QuoteIdent(table) + " ADD COLUMN " + QuoteIdent(U8(caption)) + " TEXT");
        db->ClearCache();
        return true;
    } catch (const VdpError& e) {
        return Fail(U16(e.what()));
    }
}

namespace {

// The listed columns as the table names them; throws when one is missing.
std::vector<std::string> CheckedColumns(SqlDb& db, const std::string& table, const CStringArray& listed)
{
    std::vector<SqlDb::ColumnInfo> cols = db.Columns(table);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < listed.GetSize(); ++i) {
        std::string want = U8(listed[i]);
        std::string found;
        for (const auto& c : cols) {
            if (c.name == want) {
                found = c.name;
                break;
            }
        }
        // Without an exact match, a listed "amount" still resolves to the column "Amount". The
        // table's spelling goes into the result, so that two listings of one column compare equal
        // in MergeRepeatedColumns.
        if (found.empty()) {
            for (const auto& c : cols) {
                if (EqualsNoCaseAscii(c.name, want)) {
                    found = c.name;
                    break;
                }
            }
        }
        if (found.empty())
            throw VdpError("The table \"" + table + "\" has no column \"" + want + "\".");
        out.push_back(found);
    }
    return out;
}

// The columns once each, with the index of the value each takes (its last listing).
void MergeRepeatedColumns(std::vector<std::string>& cols, std::vector<INT_PTR>& values)
{
    // Listed A, B, A becomes the columns A, B with the values 2, 1: A keeps its first place but
    // takes the value at index 2. The numbers index the record's values, not the merged columns.
    std::vector<std::string> merged;
    values.clear();
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const auto it = std::find(merged.begin(), merged.end(), cols[i]);
        if (it == merged.end()) {
            merged.push_back(cols[i]);
            values.push_back(static_cast<INT_PTR>(i));
        } else {
            values[static_cast<std::size_t>(it - merged.begin())] = static_cast<INT_PTR>(i);
        }
    }
    cols = std::move(merged);
}

}  // namespace

bool CFoTabelInfo::AddRecord(const CFoRecordInfo& record)
{
    CString err;
    SqlDb* db = CurrentDb(err);
    if (!db)
        return Fail(err);
    try {
        std::string table = db->FindTable(U8(m_strTableName));
        if (table.empty())
            return Fail(u"The table \"" + m_strTableName + u"\" does not exist.");
        std::vector<std::string> cols = CheckedColumns(*db, table, m_arrColumns);
        std::vector<INT_PTR> valueAt;
        MergeRepeatedColumns(cols, valueAt);
        std::string sql = "INSERT INTO " + QuoteIdent(table);
        // An empty column list is not valid in an INSERT, so without listed columns the row gets
        // the table's defaults and the record's values are ignored.
        if (cols.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (std::size_t i = 0; i < cols.size(); ++i) {
                names += (i ? ", " : "") + QuoteIdent(cols[i]);
                // Parameters are numbered from 1: two columns give "?1, ?2".
                marks += (i ? ", ?" : "?") + std::to_string(i + 1);
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
        // The text depends only on the table and its columns, so rows with the same list can share
        // one statement. The values are bound and do not become part of the SQL.
        SqlStmt& st = db->Cached(sql);
        for (std::size_t i = 0; i < cols.size(); ++i) {
            INT_PTR k = valueAt[i];
            // With three columns and two values the third column is bound to an empty string;
            // values beyond the column list are ignored.
            st.Bind(static_cast<int>(i + 1), k < record.m_arrValues.GetSize() ? U8(record.m_arrValues[k]) : std::string());
        }
        st.Step();
        // A statement that has been stepped must be reset before its parameters can be bound again
        // for the next row.
        st.Reset();
        // Read straight after the insert, since a later insert on the same connection would
        // replace it.
        m_nLastRow = db->LastInsertRowId();
        return true;
    } catch (const VdpError& e) {
        return Fail(U16(e.what()));
    }
}

bool CFoTabelInfo::UpdateRecord(const CFoRecordInfo& record)
{
    CString err;
    SqlDb* db = CurrentDb(err);
    if (!db)
        return Fail(err);
    if (m_nLastRow < 0)
        return Fail(u"No row has been added to the table \"" + m_strTableName + u"\".");
    try {
        std::string table = db->FindTable(U8(m_strTableName));
        if (table.empty())
            return Fail(u"The table \"" + m_strTableName + u"\" does not exist.");
        std::vector<std::string> cols = CheckedColumns(*db, table, m_arrColumns);
        std::vector<INT_PTR> valueAt;
        MergeRepeatedColumns(cols, valueAt);
        // Nothing to write counts as success; an UPDATE with an empty SET list would not parse.
        if (cols.empty())
            return true;
        std::string sql = "UPDATE " + QuoteIdent(table) + " SET ";
        for (std::size_t i = 0; i < cols.size(); ++i)
            sql += (i ? ", " : "") + QuoteIdent(cols[i]) + " = ?" + std::to_string(i + 1);
        // The rowid takes the number after the columns: two columns use ?1 and ?2, the row ?3.
        sql += " WHERE rowid = ?" + std::to_string(cols.size() + 1);
        SqlStmt& st = db->Cached(sql);
        for (std::size_t i = 0; i < cols.size(); ++i) {
            INT_PTR k = valueAt[i];
            st.Bind(static_cast<int>(i + 1), k < record.m_arrValues.GetSize() ? U8(record.m_arrValues[k]) : std::string());
        }
        st.Bind(static_cast<int>(cols.size() + 1), static_cast<std::int64_t>(m_nLastRow));
        st.Step();
        st.Reset();
        return true;
    } catch (const VdpError& e) {
        return Fail(U16(e.what()));
    }
}

// A static call has no object to keep an error text in: without a database, or when the listing
// fails, names is empty and the result is 0, just as for a database without tables.
int CFoTabelInfo::GetTableName(CStringArray& names)
{
    names.RemoveAll();
    CString err;
    SqlDb* db = CurrentDb(err);
    if (!db)
        return 0;
    try {
        for (const SqlDb::TableInfo& t : db->Tables())
            names.Add(U16(t.name));
    } catch (const VdpError&) {
        names.RemoveAll();
    }
    return static_cast<int>(names.GetSize());
}

// The whole file is read and decoded before it is cut, so maxLines shortens the list, not the
// reading.
bool CLNLinesData::GetText2Array(UINT codePage, const CString& path, CStringArray& lines, const int& maxLines)
{
    lines.RemoveAll();
    try {
        std::string file = U8(path);
        std::string text = DecodeToUtf8(ReadFileBytes(file), static_cast<int>(codePage), file);
        std::size_t pos = 0;
        // A line end at the end of the text starts no further line: "a\nb\n" gives two lines. With
        // maxLines 0 the list stays empty and the result is still true.
        while (pos < text.size() && (maxLines < 0 || lines.GetSize() < maxLines)) {
            std::size_t end = text.find_first_of("\r\n", pos);
            if (end == std::string::npos) {
                lines.Add(U16(std::string_view(text).substr(pos)));
                break;
            }
            lines.Add(U16(std::string_view(text).substr(pos, end - pos)));
            // CR LF is one line end, and so is a lone CR or LF: "a\r\n\r\nb" gives "a", an empty
            // line and "b".
            pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        }
        return true;
    } catch (const VdpError&) {
        lines.RemoveAll();
        return false;
    }
}
