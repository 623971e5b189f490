#pragma once
// Print history objects: one job (CLNHistoryInfo), its detail columns (CLNHistoryDetail), one
// printed record (CLNHistoryRecordInfo) and the history table (CLNHistoryTable). They are kept
// in SQLite tables of a database source (CLNVDPSource::CreateAndOpen).
#include "cstring.h"
#include "datetime.h"

#include <vector>

class CLNVDPSource;
class CStringArray;

class CLNHistoryInfo {
public:
    // A new job identifier (unique, valid in a file name) and the current time as start.
    void ResetIndentify();

    CString m_strIndentify;        // job identifier
    CString m_strDetailIndentify;  // the job identifier when the job has detail lines, else ""
    CString m_strUserName;
    COleDateTime m_dtStart;
    COleDateTime m_dtEnd;
    int m_nRecordCount = 0;    // selected records
    int m_nCurrentRecord = 0;  // record when printing ended
    int m_nCurrentPage = 0;    // print page when printing ended
    CString m_strDocumentName;
    CString m_strSourceName;
};

class CLNHistoryDetail {
public:
    void SetName(const CString& name) { m_strName = name; }
    const CString& GetName() const { return m_strName; }
    // Variable names, then field names.
    void SetColumns(const CStringArray& variables, const CStringArray& fields);
    void AddColumn(const CString& name) { m_columns.push_back(name); }
    const std::vector<CString>& GetColumnNames() const { return m_columns; }
    // The columns of a detail line: record number, first page, last page, then the names.
    std::vector<CString> GetColumnList() const;

private:
    CString m_strName;
    std::vector<CString> m_columns;
};

class CLNHistoryRecordInfo {
public:
    CString m_strIndentify;  // job identifier
    int m_nRecord = 0;       // 1-based
    int m_nFirstPage = 0;
    int m_nLastPage = 0;
    std::vector<CString> m_values;
};

class CLNHistoryTable {
public:
    CLNHistoryTable() : m_strTableName(u"WenselPrintLog") {}
    const CString& GetTableName() const { return m_strTableName; }
    // The jobs recorded in the source, oldest first.
    bool GetList(CLNVDPSource& source, std::vector<CLNHistoryInfo>& jobs) const;

private:
    CString m_strTableName;
};
