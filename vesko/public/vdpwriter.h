#pragma once
// Writing tables into the process's current database (OpenDataBase), and reading the lines of a
// text file in a code page.
#include "coll.h"
#include "cstring.h"

// One row's values, position by position with the table's column list.
class CFoRecordInfo {
public:
    CStringArray m_arrValues;
};

class CFoTabelInfo {
public:
    explicit CFoTabelInfo(const CString& tableName) : m_strTableName(tableName) {}
    virtual ~CFoTabelInfo() = default;
    const CString& GetName() const { return m_strTableName; }
    // Creates the table (with no columns of its own yet) when it does not exist.
    virtual bool CreateTable();
    // Adds a text column; a caption the table already has is not added twice.
    virtual bool AddColume(const CString& caption);
    // Inserts a row: the listed columns from the record's values (missing values are empty; a
    // column listed twice takes its last value).
    virtual bool AddRecord(const CFoRecordInfo& record);
    // Writes the listed columns into the row that the last AddRecord inserted.
    virtual bool UpdateRecord(const CFoRecordInfo& record);
    // Table names of the current database.
    static int GetTableName(CStringArray& names);
    CString GetLastError() const { return m_strLastError; }

    CStringArray m_arrColumns;

private:
    bool Fail(const CString& text);

    CString m_strTableName;
    long long m_nLastRow = -1;
    CString m_strLastError;
};

class CLNLinesData {
public:
    // Up to maxLines lines of the file read in the code page (0 = the ANSI code page, -1 or a
    // byte-order mark detects); maxLines < 0 reads all. FALSE when the file cannot be read.
    static bool GetText2Array(UINT codePage, const CString& path, CStringArray& lines, const int& maxLines);
};
