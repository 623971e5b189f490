#pragma once
// Inside of CLNVDPSource, shared by the library's own files.
#include "public/detail/sqlitedb.h"
#include "public/vdpsource.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CWnd;

namespace vesko {

inline std::string U8(const CString& s) { return s.ToUtf8(); }
inline CString U16(std::string_view s) { return CString::FromUtf8(s); }

// Folder part of a path (up to its last '/' or '\\', without it); "" when none.
std::string FolderOf(const std::string& path);
// File part of a path (after its last '/' or '\\').
std::string FileNameOf(const std::string& path);
bool FileExists(const std::string& path);
// Creates every missing folder of the path.
bool MakeFolders(const std::string& path);
// Writes a file through a temporary beside it, then replaces the target.
void WriteFileReplacing(const std::string& path, const std::string& data);

// The resolved kind of a description: ZELDB_TEXT ... ZELDB_EXCEL.
int ResolveKind(const stcZelDBSource& src);

// Options of a description as key/value pairs (keys lower case).
std::map<std::string, std::string> ParseOptions(const CString& text);

}  // namespace vesko

struct CLNVDPSource::Impl {
    stcZelDBSource desc;
    CString table;  // requested table, "" = the first
    CString where, order, sql;
    std::vector<std::pair<std::string, std::string>> formConditions;  // field, value (bound)

    vesko::SqlDb db;
    bool connected = false;
    bool hasData = false;
    int kind = ZELDB_AUTO;
    std::string loadedTable;  // the table of the records
    std::vector<CLNVDPTableInfo> tables;
    std::map<std::string, std::vector<int>> maxLengths;  // per loaded file table
    std::set<std::string> indexes;                        // key indexes made on file tables

    std::vector<CLNVDPFieldInfo> fields;
    std::string resultTable;  // quoted name the records are read from
    int recordCount = 0;
    unsigned long long generation = 0;  // see GetRecordsGeneration
    int cachedRow = -1;
    std::vector<CString> cachedValues;

    CString lastError;
    unsigned long long failures = 0;  // see GetFailureCount
    CWnd* centerWnd = nullptr;
    bool probe = false;  // read only what names the fields
    long long readLimit = -1;  // records read from a file; -1: all
    bool allowEmptyDatabase = false;  // a database without tables opens (table writing)
    std::vector<CString> savedFields;  // the field list of the template file, until connected

    void Fail(const std::string& text)
    {
        lastError = vesko::U16(text);
        ++failures;
    }
    // The records change: a new generation.
    void RecordsChanged();
    void ConnectOrThrow();
    void LoadFile();
    void BuildResult(int first, int count);
    std::string SelectText(int first, int count) const;
    void FetchRow(int row);
    void CloseAll();
    // A table column by exact name, else without regard to case; "" when none.
    std::string ColumnOf(const std::string& table, const std::string& field);
};
