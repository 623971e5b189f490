#pragma once
// Preset data: small tables kept outside any template, one XML file per table in the
// "PresetData" folder; the process-wide manager of them, the grid that shows one table and
// the editing logic of the Preset Data dialog.
#include "coll.h"
#include "cstring.h"
#include "object.h"

#include <functional>
#include <vector>

// Message box styles and answers of the preset data prompts (the Win32 values).
namespace presetmsg {
constexpr UINT kOk = 0x0, kOkCancel = 0x1, kYesNoCancel = 0x3, kYesNo = 0x4;
constexpr int kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7;
}  // namespace presetmsg

// One table: field names and records of values, a current record and a modified flag.
class CZelInitData : public CObject {
    DECLARE_SERIAL(CZelInitData)
public:
    CZelInitData() = default;
    CZelInitData(const CString& strFilePath, const CString& strName);
    ~CZelInitData() override = default;
    CZelInitData(const CZelInitData&) = delete;
    CZelInitData& operator=(const CZelInitData&) = delete;

    // Clears the modified flag and the data (the current record stays), then Load.
    bool Reload();
    // Reads the file: the fields are the element children of the first "Record"; every
    // "Record" gives one record (missing fields empty). False for a file that does not load or
    // holds no "Record".
    bool Load();
    // Writes the table when it is modified; the flag is cleared only when the file was written.
    // False without changes, without fields or when the file cannot be written.
    bool Save();
    // Field names, records; the current record stays.
    void Clear();

    CString GetFieldName(int nIndex) const;
    bool GetFieldNames(CStringArray& arNames) const;
    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    bool AddRecord();
    bool DeleteRecord(int nIndex);
    // The name is not compared with the other names here.
    bool AddField(const CString& strName);
    bool DeleteField(int nIndex);
    bool RenameField(int nIndex, const CString& strName);
    // Stored unchecked.
    void SetCurrentRecord(int nIndex) { m_nCurrentRecord = nIndex; }
    int GetCurrentRecord() const { return m_nCurrentRecord; }
    // The first field of that exact name in the current record; "" when there is none or the
    // current record is out of range.
    CString GetCurrentValue(const CString& strField) const;
    CString GetValue(int nField, int nRecord) const;
    void SetValue(int nField, int nRecord, const CString& strValue);
    void GetFieldValues(const CString& strField, CStringArray& arValues) const;

    const CString& GetFilePath() const { return m_strFilePath; }
    const CString& GetName() const { return m_strName; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified) { m_bModified = bModified; }

private:
    int FindField(const CString& strField) const;

    int m_nCurrentRecord = -1;
    CString m_strFilePath;
    CString m_strName;
    std::vector<CString> m_fields;
    std::vector<std::vector<CString>> m_records;
    bool m_bModified = false;
};

// Every table of the preset data folder by name.
class CZelPresetDataMgr : public CObject {
    DECLARE_SERIAL(CZelPresetDataMgr)
public:
    CZelPresetDataMgr() : m_tables(10) {}
    ~CZelPresetDataMgr() override;
    CZelPresetDataMgr(const CZelPresetDataMgr&) = delete;
    CZelPresetDataMgr& operator=(const CZelPresetDataMgr&) = delete;

    // Deletes every table, then reads every "*.xml" file of the folder; files that do not load
    // are left out. Nothing happens while a dialog edits the tables (a template opened
    // meanwhile would delete the tables it shows, and their edits).
    void LoadAll();
    // A dialog that holds tables calls these around its editing.
    void BeginEditing() { ++m_nEditors; }
    void EndEditing() { m_nEditors = m_nEditors > 0 ? m_nEditors - 1 : 0; }
    bool IsBeingEdited() const { return m_nEditors > 0; }
    void RemoveAll();
    // The current record's value of the field in the table of that exact name; "" when absent.
    CString GetValue(const CString& strTable, const CString& strField) const;
    void GetFieldValues(const CString& strTable, const CString& strField, CStringArray& arValues) const;
    void SetCurrentRecord(const CString& strTable, int nRecord);
    void GetTableNames(CStringArray& arNames) const;
    // Null when absent.
    CZelInitData* GetTable(const CString& strName) const;

    // A new table "<name>.xml" with the field "Field1" holding "Value" in one record. Refused
    // (false) for a name that is empty or no plain file name, and, after message 3500, for a
    // name whose file exists.
    bool CreateTable(const CString& strName);
    // Removes the table and deletes its file; names that are no plain file name are refused.
    bool DeleteTable(const CString& strName);
    void SaveAll();
    bool IsModified() const;
    void ClearModified();
    // Reads every modified table again from its file (current records kept), dropping edits.
    void ReloadModified();

    // A table name is a plain file name: not empty, no path separator, not "." or "..".
    static bool IsValidTableName(const CString& strName);

    // Shows a message box (text, MB_ flags) and answers the button; IDOK when unset.
    std::function<int(const CString& strText, UINT nType)> m_pfnMessageBox;

private:
    CMapStringToOb m_tables;  // name -> owned CZelInitData
    int m_nEditors = 0;
};

CZelPresetDataMgr& ThePresetDataMgr();

// The grid of the Preset Data dialog: the columns and rows of one table, holding no data.
class CPresetGridModel {
public:
    CPresetGridModel();
    // Columns: one of width 80 per field, headed by its name; rows: the records. Without a
    // table or fields, a single column "Empty" and no rows.
    void SetTable(CZelInitData* pTable);
    CZelInitData* GetTable() const { return m_pTable; }
    int GetColumnCount() const { return static_cast<int>(m_headers.GetSize()); }
    CString GetColumnHeader(int nColumn) const;
    int GetColumnWidth(int) const { return 80; }
    int GetRowCount() const { return m_nRows; }
    void SetRowCount(int nRows) { m_nRows = nRows; }
    CString GetCellText(int nRow, int nColumn) const;
    // An edit that leaves the cell empty is not stored.
    void OnCellEdited(int nRow, int nColumn, const CString& strText);

    // The cursor cell; -1 when none.
    int m_nCurrentColumn = -1;
    int m_nCurrentRow = -1;

private:
    CZelInitData* m_pTable = nullptr;  // not owned
    CStringArray m_headers;
    int m_nRows = 0;
};

// The Preset Data dialog's logic: the table list, the grid and the buttons. The window layer
// shows it; message boxes and name entry are hooks so that the logic runs without windows.
class CPresetDataForm {
public:
    enum {
        IDD = 3429,
        IDC_FILE_LIST = 3797,
        IDC_ADD_FILE = 3861,
        IDC_DELETE_FILE = 3862,
        IDC_LOAD_FILE = 3802,
        IDC_SAVE_FILE = 3847,
        IDC_ADD_FIELD = 3703,
        IDC_DELETE_FIELD = 3762,
        IDC_RENAME_FIELD = 3844,
        IDC_ADD_RECORD = 3700,
        IDC_DELETE_RECORD = 3761,
    };
    enum Result { resultOpen = 0, resultOK = 1, resultCancel = 2 };

    explicit CPresetDataForm(CZelPresetDataMgr& manager = ThePresetDataMgr());
    ~CPresetDataForm();
    CPresetDataForm(const CPresetDataForm&) = delete;
    CPresetDataForm& operator=(const CPresetDataForm&) = delete;

    // Asks for a name: given the names in use and the text to start from; FALSE when cancelled.
    // The entry refuses an empty name and a name in use.
    std::function<BOOL(const CStringArray& arUsed, CString& strName)> m_pfnAskName;
    // Text, MB_ flags -> IDOK, IDYES, IDNO or IDCANCEL; IDOK (or IDYES) when unset.
    std::function<int(const CString& strText, UINT nType)> m_pfnMessageBox;

    void OnInitDialog();
    // The table list: names in the map's order; the item whose text equals the name, else the
    // first, becomes selected and its table is shown.
    void FillList(const CString& strSelect);
    void SelectItem(int nIndex);
    int GetListCount() const { return static_cast<int>(m_items.GetSize()); }
    CString GetListItem(int nIndex) const;
    int GetSelectedItem() const { return m_nSelected; }
    CZelInitData* GetCurrentTable() const { return m_pCurrent; }
    CPresetGridModel& GetGrid() { return m_grid; }

    void OnAddFile();
    void OnDeleteFile();
    void OnLoadFile();
    void OnSaveFile();
    void OnAddField();
    void OnDeleteField();
    void OnRenameField();
    void OnAddRecord();
    void OnDeleteRecord();
    // OK asks to save changed tables: Yes saves and closes, No drops the edits and closes as
    // Cancel, Cancel stays open.
    Result OnOK();
    // Drops the edits of every changed table and closes.
    Result OnCancel();

private:
    int Ask(const CString& strText, UINT nType) const;
    BOOL AskName(const CStringArray& arUsed, CString& strName) const;
    // The manager's tables are held from the list's filling until the dialog closes.
    void HoldTables(bool bHold);

    CZelPresetDataMgr& m_manager;
    CPresetGridModel m_grid;
    CStringArray m_items;
    int m_nSelected = -1;
    CZelInitData* m_pCurrent = nullptr;
    bool m_bHolding = false;
};
