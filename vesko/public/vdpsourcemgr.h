#pragma once
// The data sources of a template: the main source and linked sources, record and field access,
// tables and charts filled from linked rows, link-text items, form commands, and the template
// file's data-source part.
#include "coll.h"
#include "cstring.h"

#include <map>
#include <memory>
#include <vector>

class CArchive;
class CWnd;
class CLNVDPSource;
struct stcZelDBSource;

// Widths of fields by name, for grids.
class CZelFieldSize {
public:
    // Longest value seen for the field, in characters; 0 when unknown.
    int GetSize(const CString& field) const;
    // Keeps the larger of the known and the given size.
    void SetSize(const CString& field, int size);
    // A display width in pixels for a size, within the bounds.
    int CaluSize(int size, int maxWidth = 300, int minWidth = 60) const;
    void RemoveAll();

private:
    std::map<CString, int> m_sizes;
};

// A table shape's data: settings copied from the shape, the fields it asks for, and the rows
// the library fills for a record and page. The rows are those of the data table whose key field
// equals the main record's value of the main field (all rows without a key field).
class CLNVDPTable {
public:
    CString m_strShapeKey;
    CString m_strTableName;   // the data table
    CString m_strKeyField;    // field of the data table that links it to the record
    CString m_strMainField;   // field of the main source that gives the key ("" = the key field)
    CString m_strOrderField;  // order of the rows ("" = table order)
    BOOL m_bDescending = FALSE;
    CString m_strReserved;  // kept as given
    int m_nRecordsPerRow = 1;
    int m_nRecordOrder = 0;
    int m_nRecordOffset = 0;
    int m_nMinRows = 1;
    int m_nPageRowLimit = 0;  // rows per detail page; 0 or less: one page
    int m_nColorPhase = 0;
    int m_nFirstColumn = 0;
    BOOL m_bNumbering = FALSE;
    CString m_strNumberPrefix;
    CString m_strNumberSuffix;
    BOOL m_bShowHeader = FALSE;
    BOOL m_bReserved = FALSE;  // kept as given
    BOOL m_bCloseGap = FALSE;
    BOOL m_bAlternateColors = FALSE;
    int m_nBand1Rows = 0;
    COLORREF m_crBand1 = 0;
    int m_nBand2Rows = 0;
    COLORREF m_crBand2 = 0;
    CStringArray m_arrFields;       // asked: field names or cell templates
    CStringArray m_arrKnownFields;  // the data table's field names

    // Filled by the library.
    int m_nPageCount = 1;
    int m_nCurPage = 0;

    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    // One record: the values of m_arrFields in order.
    BOOL GetItemRecord(int nRecord, CStringArray& values) const;
    CString GetItemRecord(int nRecord, int nField) const;
    void RemoveAllRecords() { m_records.clear(); }
    // Records that fit on one detail page (0: no limit).
    int GetPageCapacity() const;

    std::vector<std::vector<CString>> m_records;
};

// A chart shape's data: the value fields of the linked rows, one record per row.
class CLNVDPChart {
public:
    CString m_strShapeKey;
    CString m_strTableName;
    CString m_strKeyField;
    CString m_strMainField;  // "" = the key field
    CString m_strOrderField;
    CStringArray m_arrFields;

    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    BOOL GetItemRecord(int nRecord, CStringArray& values) const;
    CString GetItemRecord(int nRecord, int nField) const;
    void RemoveAllRecords() { m_records.clear(); }

    std::vector<std::vector<CString>> m_records;
};

// One item of a link-text column: kind 1 is a picture whose text names the file; level 0 a
// heading, 1 bold, other plain.
class CZelLinkTextInfo {
public:
    CString m_strText;
    int m_nKind = 0;
    int m_nLevel = 10;
};

// A form command: the kind and two lists of (name, value) pairs.
class CLNEformCmdInfo {
public:
    enum { cmdQuery = 1, cmdInsert = 2, cmdUpdate = 3, cmdDelete = 4 };
    void RemoveAll();
    void AddWhere(const CString& name, const CString& value);
    void AddData(const CString& name, const CString& value);
    // The name is in either list.
    BOOL HasName(const CString& name) const;

    int m_nCmdType = cmdQuery;
    CStringArray m_arrWhereNames;
    CStringArray m_arrWhereValues;
    CStringArray m_arrDataNames;
    CStringArray m_arrDataValues;
};

class CLNVDPSourceMgr {
public:
    CLNVDPSourceMgr();
    ~CLNVDPSourceMgr();
    CLNVDPSourceMgr(const CLNVDPSourceMgr&) = delete;
    CLNVDPSourceMgr& operator=(const CLNVDPSourceMgr&) = delete;

    static CZelFieldSize s_zelFieldSize;

    // The data-source part of the template file. Sources read are connected by ConnectVDPSaveDB.
    void Serialize(CArchive& ar);
    void SetVDPVersion(float fVersion) { m_fVersion = fVersion; }
    float GetVDPVersion() const { return m_fVersion; }
    // Connects the sources read from the template; a path that no longer exists is looked for
    // by its file name in the template's folder. TRUE when the main source is open with data.
    BOOL ConnectVDPSaveDB(const CString& templatePath);

    // Sources by name; the empty name is the main source.
    BOOL IsVDPOpen(const CString& name = CString()) const;
    int IsVDPMainOpen() const;
    CLNVDPSource* GetMainVDPSource() const;
    CLNVDPSource* GetVDPSource(const CString& name) const;
    int GetVDPSourceCount() const { return static_cast<int>(m_sources.size()); }
    CLNVDPSource* GetVDPSourceAt(int index) const;

    int GetVDPRecordCount(const CString& name = CString()) const;
    int GetVDPFieldCount(const CString& name = CString()) const;
    CString GetVDPFieldItemName(int nField, const CString& name = CString()) const;
    CString GetVDPFirstSortFieldName() const;
    int GetVDPAllFieldsName(CStringArray& names) const;
    BOOL GetVDPTableFieldsName(const CString& table, CStringArray& names);

    CString GetVDPRecordFieldValue(int nRecord, const CString& field, const CString& name = CString());
    CString GetVDPRecordItemValue(int nRecord, int nField, const CString& name = CString());

    // The values of valueField in the rows of table whose keyField equals the main record's
    // value of mainField ("" = keyField; no keyField: every row), ordered by orderField
    // (a field name, optionally followed by " DESC"). Returns the number of values.
    int GetVDPTableRecordDatas(int nRecord, const CString& table, const CString& valueField,
                               const CString& keyField, const CString& mainField, const CString& orderField,
                               CStringArray& values);

    // Fill a table for a record and detail page (0-based), or a chart for a record.
    BOOL GetVDPTableData(int nRecord, CLNVDPTable& table, int nPage);
    BOOL GetVDPChartData(int nRecord, CLNVDPChart& chart);
    int GetVDPDetailPageCount(int nRecord, CLNVDPTable& table);
    // Items of the record's article under the path (for example
    // "Article/Journal_article/body/sec"). The article is the XML file named by the first
    // field of the record whose value names an existing ".xml" file (beside the main source
    // when relative). Returns the item count.
    int GetVDPLinkTextArray(const CString& path, int nRecord, std::vector<CZelLinkTextInfo>& items);

    CString GetMainTableName() const;
    CString GetMainSourceName() const;
    void SetMainTableName(const CString& table);
    void SetMainSourceName(const CString& name);
    // The file the main source names from now on (its table, filters and fields stay): a path
    // relative to the template is resolved against the template's folder when it is opened.
    void SetMainSourcePath(const CString& path);

    // A connection text (see VDPParseConnectString); empty asks the user. The new source
    // becomes the main source (key link=1: a linked source). 1 when added.
    int AddNewVDPConnect(const CString& text);
    // The selected source (empty: the one set by SetSelectedVDPSource, else the main).
    void SetSelectedVDPSource(const CString& name) { m_strSelected = name; }
    void CloseSelectVDPSource(const CString& name);
    void CloseMainDB();
    int VDPConnectMainDB();
    int GetMainAllData();

    // Filter, sort and query of the main source: the text, or the library's dialog when empty.
    BOOL ChangeVDPSQLWhere(const CString& text);
    BOOL ChangeVDPSQLOrder(const CString& text);
    BOOL ChangeVDPSQLTable(const CString& text);

    void ShowVDPDataCenter(const CString& name);
    void SetCenterWnd(CWnd* pWnd);
    CWnd* GetCenterWnd() const { return m_pCenterWnd; }

    int ExecuteEFormCmd(const CLNEformCmdInfo& cmd);

    CString GetLastError() const { return m_strLastError; }

private:
    CLNVDPSource* FindSource(const CString& name) const;
    CLNVDPSource* FindTableOwner(const CString& table, CString& exactTable) const;
    bool LinkKey(int nRecord, const CString& keyField, const CString& mainField, CString& key);
    void Fail(const CString& text);

    std::vector<std::unique_ptr<CLNVDPSource>> m_sources;
    CString m_strMainSourceName;
    CString m_strMainTableName;
    CString m_strSelected;
    CString m_strLastError;
    CWnd* m_pCenterWnd = nullptr;
    float m_fVersion = 0.0f;
};

// Process-wide calls: the language of the library's texts and conversions (the ANSI code page
// follows it), and the one current database of the process (used by the table writer).
int LangVeskoPublic(int language);
bool OpenDataBase(const stcZelDBSource& src, const CString& table);
int CloseDataBase();
CLNVDPSource* GetCurrentDataBase();
