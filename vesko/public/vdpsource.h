#pragma once
// A data source: a delimited or fixed-width text file, XML records, a spreadsheet or an SQLite
// database, read into SQLite so that filters, sorting and queries are SQL. Records and fields
// are 0-based; every value is text.
#include "cstring.h"

#include <memory>
#include <vector>

class CStringArray;
class CWnd;
class CLNHistoryInfo;
class CLNHistoryRecordInfo;
class CLNEformCmdInfo;
class CLNVDPSource;
class CLNVDPSourceMgr;

// Kinds of a source description.
enum : int {
    ZELDB_AUTO = -1,     // from the file's name and contents
    ZELDB_TEXT = 2,      // delimited text with a header row
    ZELDB_LINES = 3,     // fixed-width line data
    ZELDB_DATABASE = 4,  // an SQLite database file
    ZELDB_XML = 5,       // XML records
    ZELDB_EXCEL = 6,     // .xlsx or .xls workbook
};

// What GetDbAutoType answers.
enum : int { VDP_AUTO_NONE = 0, VDP_AUTO_FILE = 1, VDP_AUTO_DATABASE = 2 };

// Field type codes.
enum : int {
    VDP_FIELD_TEXT = 0,
    VDP_FIELD_INTEGER = 1,
    VDP_FIELD_REAL = 2,
    VDP_FIELD_NUMERIC = 3,
    VDP_FIELD_MEMO = 4,
    VDP_FIELD_CURRENCY = 5,
    VDP_FIELD_DATETIME = 6,
    VDP_FIELD_BOOLEAN = 7,
    VDP_FIELD_BINARY = 8,
};

// Separators of delimited text (nSeparator).
enum : int { VDP_SEP_TAB = 1, VDP_SEP_SEMICOLON = 2, VDP_SEP_COMMA = 3, VDP_SEP_DETECT = 4, VDP_SEP_BAR = 5, VDP_SEP_SPACE = 6 };

// Description of a source: four texts, then four numbers.
struct stcZelDBSource {
    // "key=value;..." options: separator, codepage, header, widths (line data, in characters),
    // names (fields of a file without a header), record (XML element path), sheet.
    CString strOptions;
    CString strDbPath;  // the file or the database
    CString strText3;   // kept as given
    CString strText4;   // kept as given
    int nSourceKind = ZELDB_AUTO;
    int nHeader = 1;  // 1: the first row names the fields
    int nSeparator = VDP_SEP_DETECT;
    int nCodePage = -1;  // -1: byte-order mark, else UTF-8 when valid, else the ANSI code page
};

struct CLNVDPFieldInfo {
    CString strName;
    int nType = VDP_FIELD_TEXT;
    int nSize = 0;   // longest value in characters (file sources) or 0
    int nWidth = 0;  // display width in pixels
};

struct CLNVDPTableInfo {
    CString strName;
    BOOL bView = FALSE;
};

// The library's own dialogs, supplied by the program that has a user interface. Without one,
// the calls that would show a dialog change nothing and answer FALSE.
class CLNVDPUserInterface {
public:
    virtual ~CLNVDPUserInterface() = default;
    // A connection text (a path or a key list) for a new source.
    virtual BOOL ChooseConnection(CWnd* pParent, CString& connection) = 0;
    virtual BOOL EditFilter(CWnd* pParent, CLNVDPSource& source, CString& where) = 0;
    virtual BOOL EditSort(CWnd* pParent, CLNVDPSource& source, CString& order) = 0;
    virtual BOOL EditQuery(CWnd* pParent, CLNVDPSource& source, CString& sql) = 0;
    virtual BOOL ChooseExchangeFile(CWnd* pParent, CLNVDPSource& source, CString& path) = 0;
    virtual void ShowDataConsole(CWnd* pParent, CLNVDPSource& source) = 0;
    virtual void ShowDataCenter(CWnd* pParent, CLNVDPSourceMgr& manager, const CString& name) = 0;
    virtual void ShowError(CWnd* pParent, const CString& text) = 0;
};
void VDPSetUserInterface(CLNVDPUserInterface* pUi);
CLNVDPUserInterface* VDPGetUserInterface();

// The user's data folder of the library: $XDG_DATA_HOME (else ~/.local/share) followed by
// "Corvane Software/<program>". A folder set here replaces it (empty restores the default).
CString VDPGetUserDataFolder();
void VDPSetUserDataFolder(const CString& folder);
void VDPSetProgramName(const CString& name);

// Parses a connection text: a plain path, or "key=value;..." with the keys file, kind (text,
// csv, lines, xml, excel, database), table, link (1: a linked source), query (a database's
// records come from that read-only query) and the option keys of stcZelDBSource. A source is named by its file. FALSE with an error text when it cannot be read.
BOOL VDPParseConnectString(const CString& text, stcZelDBSource& src, CString& table, CString& name, BOOL& bLink,
                           CString& error);

class CLNVDPSource {
public:
    CLNVDPSource();
    ~CLNVDPSource();
    CLNVDPSource(const CLNVDPSource&) = delete;
    CLNVDPSource& operator=(const CLNVDPSource&) = delete;

    // Description; changing it closes the source.
    void SetDataBase(const stcZelDBSource& src, const CString& table);
    const stcZelDBSource& GetDataBase() const;
    BOOL SetConnectString(const CString& text);
    CString GetConnectString() const;
    CString GetSourceName() const;  // the file unless a name was given
    void SetSourceName(const CString& name);
    CString GetTableName() const;
    void SetTableName(const CString& table);
    // Lets the user choose a source through the library's chooser; FALSE when cancelled.
    BOOL ChangeDatabase(CWnd* pParent);

    // Connecting reads a file source into the engine; GetAllData then runs the query.
    bool Connect(bool bConnect = true);
    bool IsOpen() const;
    void Close();
    bool GetAllData(int nFirst = 0, int nCount = -1);
    // Creates (when missing) and opens a database file; the default is the print history's.
    bool CreateAndOpen(const CString& path = CString());
    int GetDbAutoType() const;

    int GetRecordCount() const;
    // Changes whenever the records may have changed (filter, order, query, reading them again,
    // connecting, closing): what remembers something of the records compares it. No two states
    // of any sources of the process share a value.
    unsigned long long GetRecordsGeneration() const;
    int GetFieldCount() const;
    CString GetFieldName(int nField) const;
    int GetFieldIndex(const CString& name) const;  // exact name, else without regard to case; -1
    int GetFieldType(int nField) const;
    int GetFieldSize(int nField) const;
    int GetFieldWidth(int nField) const;
    const std::vector<CLNVDPFieldInfo>& GetFields() const;
    int GetAllFieldsName(CStringArray& names) const;
    // A value; empty outside the records or fields.
    CString GetItemRecord(const int& nRecord, const int& nField);
    CString GetItemRecord(int nRecord, const CString& field);
    // As GetItemRecord, FALSE when the value cannot be read (its file changed since it was
    // loaded, say; GetLastError tells why) rather than empty.
    BOOL ReadItemRecord(int nRecord, int nField, CString& strValue);

    // Tables of the open source (one for a text file, the sheets of a workbook, the tables and
    // views of a database).
    const std::vector<CLNVDPTableInfo>& GetTables() const;
    BOOL GetSourceTable(const stcZelDBSource& src, CStringArray& tables);
    BOOL GetSourceTableFields(const stcZelDBSource& src, const CString& table, CStringArray& fields);
    // Field names of a table of this source; FALSE when it has no such table.
    BOOL GetTableFieldsName(const CString& table, CStringArray& fields);
    // A replacement file chosen by the user; "" when none.
    CString GetExchangeFile();

    // Query text. A user's filter, order and query run as entered (one read-only statement);
    // an empty text opens the library's dialog.
    CString GetSQL(int nFirst = -1, int nCount = -1) const;
    CString GetSQLWhere() const;
    CString GetSQLOrder() const;
    CString GetSQLTable() const;
    bool ChangeSQLWhere(const CString& where = CString());
    bool ChangeSQLOrder(const CString& order = CString());
    bool ChangeSQLOrder(const CString& field, const bool& bDescending);
    bool ChangeSQLTable(const CString& sql = CString());
    bool ChangeCustSQL(const CString& sql);
    // The number of records the query text (empty: the table) and the filter would give, without
    // changing the records; -1 when refused, with the engine's message as the last error.
    int CountRecordsFor(const CString& sql, const CString& where);
    // Apply a text, empty included, without a dialog.
    bool SetSQLWhere(const CString& where);
    bool SetSQLOrder(const CString& order);
    bool SetSQLTable(const CString& sql);
    CString GetFirstSortFieldName() const;

    bool ExportData2Text(const CString& path);
    bool ExportData2Excel(const CString& path);
    void ShowDataConsole();
    void SetCenterWnd(CWnd* pWnd);
    CWnd* GetCenterWnd() const;

    // Rows of a table of this source: the given fields of the rows whose key field equals the
    // key value (all rows when the key field is empty), ordered by the order field. Names are
    // checked against the table; values are bound. FALSE with an error text otherwise.
    struct RowQuery {
        CString table;
        std::vector<CString> fields;
        CString keyField;
        CString keyValue;
        CString orderField;
        bool descending = false;
        int offset = 0;
        int limit = -1;
    };
    bool SelectRows(const RowQuery& q, std::vector<std::vector<CString>>& rows);
    int CountRows(const RowQuery& q);
    // The exact name of a table of this source, matched without regard to case; "" when none.
    CString FindTable(const CString& name);

    // Form commands on the source's table: 1 query (the condition pairs become the filter),
    // 2 insert, 3 update, 4 delete. 1 when done.
    int ExecuteEFormCmd(const CLNEformCmdInfo& cmd);

    // Print history in this source's database (see CreateAndOpen).
    bool CreateHistoryRecord(CLNHistoryInfo& info);
    bool SaveHistoryRecord(const CLNHistoryRecordInfo& record);
    bool SavePrintHistory(const CLNHistoryInfo& info);
    bool GetHistoryList(std::vector<CLNHistoryInfo>& jobs);
    bool GetHistoryRecords(const CString& jobId, std::vector<CLNHistoryRecordInfo>& records);

    // The last failure, naming the file (and line) where that applies.
    CString GetLastError() const;
    // Grows with failures, a value that cannot be read among them: tells such a value from an
    // empty one.
    unsigned long long GetFailureCount() const;

    struct Impl;
    // The inside, for the library's own files.
    Impl& Internal() const { return *m_p; }
    // A database without tables connects (a new database, to be filled); off by default.
    void SetAllowEmptyDatabase(bool bAllow);
    // At most this many records are read from a file (a preview); -1, the default, reads all.
    void SetReadLimit(int nRecords);

private:
    std::unique_ptr<Impl> m_p;
};
