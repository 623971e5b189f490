/*
 * Small tables are kept in memory, one XML file each, and edited through a dialog. A table holds
 * field names and records of text, the manager owns the tables by name, and the dialog works on
 * them through raw pointers that its grid shares. Edits change memory and set a modified flag;
 * files change on saving, but creating or deleting a table acts on disk at once. While the dialog
 * holds the tables, the manager refuses to load them all anew, because that would delete the
 * objects the dialog points to.
 */
#include "user/presetdata.h"

#include "nqxml.h"
#include "programfolders.h"

#include <algorithm>
#include <filesystem>

IMPLEMENT_SERIAL(CZelInitData, CObject, 1)
IMPLEMENT_SERIAL(CZelPresetDataMgr, CObject, 1)

using namespace presetmsg;

namespace {

// Some of these texts serve as format strings, so a resource must keep the placeholders of the
// default text in the same order.
CString Text(UINT nId, const char16_t* pszDefault)
{
    CString str;
    if (!AfxLookupStringResource(nId, str))
        str = pszDefault;
    return str;
}

// Comments and the text between elements also come up as child nodes; without this test they would
// turn into columns.
bool IsNodeOfText(const CString& strName) { return strName.CompareNoCase(u"#comment") == 0 || strName.CompareNoCase(u"#text") == 0; }

}  // namespace

// --- one table

CZelInitData::CZelInitData(const CString& strFilePath, const CString& strName)
    : m_strFilePath(strFilePath), m_strName(strName)
{
}

void CZelInitData::Clear()
{
    m_fields.clear();
    m_records.clear();
}

// The flag and the old content go first, so a failed load leaves an empty, unmodified table, which
// Save will not write over the file.
bool CZelInitData::Reload()
{
    m_bModified = false;
    Clear();
    return Load();
}

// Records are appended, so the caller must have emptied them, as Reload does. Afterwards each
// record has exactly one value per field, in field order; the editing methods below keep to that,
// and Save and GetValue index by it.
bool CZelInitData::Load()
{
    m_fields.clear();
    CNQXml xml;
    if (!xml.Load(m_strFilePath))
        return false;
    CNQXmlNode records = xml.SelectNodes(u"PresetData/Record");
    const int nRecords = records.IsEmpty() ? 0 : records.GetNodeCount();
    // Field names come from the first record, so a file without one has no columns and counts as
    // unreadable.
    if (nRecords < 1)
        return false;
    CNQXmlNode children = records.GetItemNode(0).GetChildNodes();
    const int nChildren = children.IsEmpty() ? 0 : children.GetNodeCount();
    // Values are looked up by the stored element name, while m_fields shows the decoded one; the
    // two lists run in parallel.
    std::vector<CString> elements;  // the fields' element names as stored
    for (int i = 0; i < nChildren; ++i) {
        const CString strName = children.GetItemNode(i).GetNodeName();
        if (!strName.IsEmpty() && !IsNodeOfText(strName)) {
            elements.push_back(strName);
            m_fields.push_back(NQDecodeElementName(strName));
        }
    }
    // The first record decides the columns. If it has A and B and the second has B and C, the
    // second row becomes an empty text and its B; C is not read.
    for (int r = 0; r < nRecords; ++r) {
        CNQXmlNode record = records.GetItemNode(r);
        std::vector<CString> values;
        values.reserve(elements.size());
        for (const CString& strElement : elements)
            values.push_back(record.GetNodeString(strElement, u""));
        m_records.push_back(std::move(values));
    }
    return true;
}

// False also means that there was nothing to write: an unchanged table, or one without fields,
// leaves its file as it is.
bool CZelInitData::Save()
{
    if (!m_bModified || m_fields.empty())
        return false;
    CNQXml xml;
    if (!xml.CreateRoot(u"PresetData"))
        return false;
    for (const std::vector<CString>& record : m_records) {
        if (!xml.AddChildElement(u"Record"))
            return false;
        for (std::size_t f = 0; f < m_fields.size(); ++f)
            if (!xml.AddChildTextNode(NQEncodeElementName(m_fields[f]), record[f]))
                return false;
        // Goes back up to the root, so that the next Record becomes a sibling rather than a child
        // of this one and Load finds it under PresetData.
        xml.ReturnToParent();
    }
    if (!xml.SaveXml(m_strFilePath))
        return false;
    // Only a table that reached its file counts as saved.
    m_bModified = false;
    return true;
}

CString CZelInitData::GetFieldName(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetFieldCount() ? m_fields[static_cast<std::size_t>(nIndex)] : CString();
}

bool CZelInitData::GetFieldNames(CStringArray& arNames) const
{
    arNames.RemoveAll();
    for (const CString& s : m_fields)
        arNames.Add(s);
    return !m_fields.empty();
}

bool CZelInitData::AddRecord()
{
    if (m_fields.empty())
        return false;
    // Builds a row of as many empty texts as there are fields, which keeps the new record as wide
    // as the others.
    m_records.emplace_back(m_fields.size());
    m_bModified = true;
    return true;
}

bool CZelInitData::DeleteRecord(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetRecordCount())
        return false;
    m_records.erase(m_records.begin() + nIndex);
    m_bModified = true;
    return true;
}

// A name already in use is not refused here. FindField would then reach only the first of the two,
// so callers check before; the dialog does so in AskName.
bool CZelInitData::AddField(const CString& strName)
{
    if (strName.IsEmpty())
        return false;
    m_fields.push_back(strName);
    for (std::vector<CString>& record : m_records)
        record.emplace_back();
    m_bModified = true;
    return true;
}

bool CZelInitData::DeleteField(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetFieldCount())
        return false;
    m_fields.erase(m_fields.begin() + nIndex);
    // The same column leaves every record, or the values behind it would slip under the wrong
    // field names.
    for (std::vector<CString>& record : m_records)
        record.erase(record.begin() + nIndex);
    m_bModified = true;
    return true;
}

bool CZelInitData::RenameField(int nIndex, const CString& strName)
{
    if (nIndex < 0 || nIndex >= GetFieldCount() || strName.IsEmpty())
        return false;
    m_fields[static_cast<std::size_t>(nIndex)] = strName;
    m_bModified = true;
    return true;
}

// The comparison is exact, and the first match wins.
int CZelInitData::FindField(const CString& strField) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i] == strField)
            return static_cast<int>(i);
    return -1;
}

CString CZelInitData::GetCurrentValue(const CString& strField) const
{
    const int nField = FindField(strField);
    if (nField < 0)
        return CString();
    // The current record may lie outside the table, for instance after records were deleted;
    // GetValue then returns an empty text.
    return GetValue(nField, m_nCurrentRecord);
}

// The field comes first in the arguments, but the record is the outer index of the storage.
CString CZelInitData::GetValue(int nField, int nRecord) const
{
    if (nField < 0 || nField >= GetFieldCount() || nRecord < 0 || nRecord >= GetRecordCount())
        return CString();
    return m_records[static_cast<std::size_t>(nRecord)][static_cast<std::size_t>(nField)];
}

void CZelInitData::SetValue(int nField, int nRecord, const CString& strValue)
{
    if (nField < 0 || nField >= GetFieldCount() || nRecord < 0 || nRecord >= GetRecordCount())
        return;
    m_records[static_cast<std::size_t>(nRecord)][static_cast<std::size_t>(nField)] = strValue;
    // The flag is set even when the new text equals the old one.
    m_bModified = true;
}

// Gives one entry per record, empty ones included, so an index in the array is also the record
// number. An unknown field leaves the array empty.
void CZelInitData::GetFieldValues(const CString& strField, CStringArray& arValues) const
{
    arValues.RemoveAll();
    const int nField = FindField(strField);
    if (nField < 0)
        return;
    for (const std::vector<CString>& record : m_records)
        arValues.Add(record[static_cast<std::size_t>(nField)]);
}

// --- the manager

CZelPresetDataMgr& ThePresetDataMgr()
{
    // Created at the first call and destroyed at program end, when its destructor deletes the
    // tables.
    static CZelPresetDataMgr manager;
    return manager;
}

CZelPresetDataMgr::~CZelPresetDataMgr() { RemoveAll(); }

// The map holds plain pointers, so the objects are deleted here before the entries go. Pointers
// handed out by GetTable dangle afterwards.
void CZelPresetDataMgr::RemoveAll()
{
    POSITION pos = m_tables.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        m_tables.GetNextAssoc(pos, strName, pObject);
        delete pObject;
    }
    m_tables.RemoveAll();
}

// The name becomes a file name in the preset folder, so path separators, a colon and the two
// directory names are refused: "a/b" would lead into another folder.
bool CZelPresetDataMgr::IsValidTableName(const CString& strName)
{
    return !strName.IsEmpty() && strName.FindOneOf(u"/\\:") < 0 && strName != u"." && strName != u"..";
}

void CZelPresetDataMgr::LoadAll()
{
    // An open dialog points into the tables that RemoveAll deletes.
    if (IsBeingEdited())
        return;
    RemoveAll();
    const CString strFolder = GetPresetDataFolder();
    if (strFolder.IsEmpty())
        return;
    std::error_code ec;
    const std::filesystem::path folder(strFolder.ToUtf8());
    std::vector<std::filesystem::path> files;
    // Errors are reported through ec instead of being thrown. A folder that cannot be opened ends
    // the loop at once and leaves the manager empty.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::filesystem::path& path = it->path();
        std::string ext = path.extension().string();
        // tolower is undefined for negative values, and a plain char may be negative, hence the
        // unsigned parameter.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".xml")
            files.push_back(path);
    }
    // Sorting makes the outcome independent of directory order when two files share a stem: of
    // "A.XML" and "A.xml" the upper-case one sorts first and is kept.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        const CString strName = CString::FromUtf8(path.stem().string());
        auto* pTable = new CZelInitData(CString::FromUtf8(path.string()), strName);
        CObject* pOld = nullptr;
        if (pTable->Reload() && !m_tables.Lookup(strName, pOld))
            m_tables.SetAt(strName, pTable);
        else
            delete pTable;
    }
}

CZelInitData* CZelPresetDataMgr::GetTable(const CString& strName) const
{
    CObject* pObject = nullptr;
    if (!m_tables.Lookup(strName, pObject))
        return nullptr;
    return static_cast<CZelInitData*>(pObject);
}

CString CZelPresetDataMgr::GetValue(const CString& strTable, const CString& strField) const
{
    const CZelInitData* pTable = GetTable(strTable);
    return pTable ? pTable->GetCurrentValue(strField) : CString();
}

void CZelPresetDataMgr::GetFieldValues(const CString& strTable, const CString& strField, CStringArray& arValues) const
{
    arValues.RemoveAll();
    if (const CZelInitData* pTable = GetTable(strTable))
        pTable->GetFieldValues(strField, arValues);
}

void CZelPresetDataMgr::SetCurrentRecord(const CString& strTable, int nRecord)
{
    if (CZelInitData* pTable = GetTable(strTable))
        pTable->SetCurrentRecord(nRecord);
}

void CZelPresetDataMgr::GetTableNames(CStringArray& arNames) const
{
    arNames.RemoveAll();
    POSITION pos = m_tables.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        m_tables.GetNextAssoc(pos, strName, pObject);
        arNames.Add(strName);
    }
}

bool CZelPresetDataMgr::CreateTable(const CString& strName)
{
    if (!IsValidTableName(strName))
        return false;
    const CString strFolder = GetPresetDataFolder();
    if (strFolder.IsEmpty())
        return false;
    const CString strPath = strFolder + strName + u".xml";
    // Asks the disk, not the map, because a file that LoadAll could not read has no table but must
    // not be overwritten.
    if (FileExists(strPath)) {
        if (m_pfnMessageBox)
            m_pfnMessageBox(Text(3500, u"This name has been used!"), kOk);
        return false;
    }
    // Load needs at least one record to find the columns, so a new file starts with one record of
    // one field. It is on disk from here on, and cancelling the dialog does not remove it.
    CNQXml xml;
    if (!xml.CreateRoot(u"PresetData") || !xml.AddChildElement(u"Record") ||
        !xml.AddChildTextNode(u"Field1", u"Value") || !xml.SaveXml(strPath))
        return false;
    // Reading the file back makes the table in memory match what was stored.
    auto* pTable = new CZelInitData(strPath, strName);
    if (!pTable->Reload()) {
        delete pTable;
        return false;
    }
    // A table whose file has vanished is still in the map; SetAt would only replace the pointer,
    // so the old object is deleted first.
    CObject* pOld = nullptr;
    if (m_tables.Lookup(strName, pOld))
        delete pOld;
    m_tables.SetAt(strName, pTable);
    return true;
}

bool CZelPresetDataMgr::DeleteTable(const CString& strName)
{
    if (!IsValidTableName(strName))
        return false;
    // A stored table goes with the file it was read from ("*.xml" in any letter case).
    CString strPath;
    CObject* pObject = nullptr;
    if (m_tables.Lookup(strName, pObject)) {
        // The path lives in the table, so it is copied before the object is deleted. The table
        // leaves memory even if its file then cannot be removed.
        strPath = static_cast<CZelInitData*>(pObject)->GetFilePath();
        m_tables.RemoveKey(strName);
        delete pObject;
    }
    // No table in memory: the file may still exist, for example because it could not be read, so
    // its path is built from the name.
    if (strPath.IsEmpty()) {
        const CString strFolder = GetPresetDataFolder();
        if (strFolder.IsEmpty())
            return false;
        strPath = strFolder + strName + u".xml";
    }
    return DeleteFileIfExists(strPath);
}

// Save itself passes over unchanged tables. One that cannot be written keeps its flag, so
// IsModified still reports it afterwards.
void CZelPresetDataMgr::SaveAll()
{
    POSITION pos = m_tables.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        m_tables.GetNextAssoc(pos, strName, pObject);
        static_cast<CZelInitData*>(pObject)->Save();
    }
}

bool CZelPresetDataMgr::IsModified() const
{
    POSITION pos = m_tables.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        m_tables.GetNextAssoc(pos, strName, pObject);
        if (static_cast<CZelInitData*>(pObject)->IsModified())
            return true;
    }
    return false;
}

// Only the flags change. Edited values would stay in memory, and Save would no longer write them.
void CZelPresetDataMgr::ClearModified()
{
    POSITION pos = m_tables.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        m_tables.GetNextAssoc(pos, strName, pObject);
        static_cast<CZelInitData*>(pObject)->SetModified(false);
    }
}

// Reloading in place keeps the table objects, so the dialog's pointers stay valid; this is why it
// may run during editing where LoadAll may not.
void CZelPresetDataMgr::ReloadModified()
{
    POSITION pos = m_tables.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        m_tables.GetNextAssoc(pos, strName, pObject);
        auto* pTable = static_cast<CZelInitData*>(pObject);
        if (pTable->IsModified())
            pTable->Reload();
    }
}

// --- the grid

CPresetGridModel::CPresetGridModel() { m_headers.Add(CString(u"Empty")); }

// Headers and row count are copies, so this must be called again after a change of fields; after
// adding or deleting a record, SetRowCount is enough. No table, or one without fields, shows a
// single "Empty" column and no rows.
void CPresetGridModel::SetTable(CZelInitData* pTable)
{
    m_headers.RemoveAll();
    m_pTable = pTable;
    if (!pTable || pTable->GetFieldCount() == 0) {
        m_headers.Add(CString(u"Empty"));
        m_nRows = 0;
        return;
    }
    for (int i = 0; i < pTable->GetFieldCount(); ++i)
        m_headers.Add(pTable->GetFieldName(i));
    m_nRows = pTable->GetRecordCount();
}

CString CPresetGridModel::GetColumnHeader(int nColumn) const
{
    return nColumn >= 0 && nColumn < m_headers.GetSize() ? m_headers[nColumn] : CString();
}

CString CPresetGridModel::GetCellText(int nRow, int nColumn) const
{
    return m_pTable ? m_pTable->GetValue(nColumn, nRow) : CString();
}

// Empty text is ignored, so an edit in the grid cannot blank a cell.
void CPresetGridModel::OnCellEdited(int nRow, int nColumn, const CString& strText)
{
    if (m_pTable && !strText.IsEmpty())
        m_pTable->SetValue(nColumn, nRow, strText);
}

// --- the dialog

CPresetDataForm::CPresetDataForm(CZelPresetDataMgr& manager) : m_manager(manager) {}

// Releases the tables if the dialog goes away without OK or Cancel; otherwise the manager would go
// on refusing LoadAll.
CPresetDataForm::~CPresetDataForm() { HoldTables(false); }

void CPresetDataForm::HoldTables(bool bHold)
{
    // Repeated calls have no effect, so each BeginEditing is matched by one EndEditing although
    // FillList asks for the hold every time.
    if (bHold == m_bHolding)
        return;
    m_bHolding = bHold;
    if (bHold)
        m_manager.BeginEditing();
    else
        m_manager.EndEditing();
}

int CPresetDataForm::Ask(const CString& strText, UINT nType) const
{
    if (m_pfnMessageBox)
        return m_pfnMessageBox(strText, nType);
    // Without a message box hook every question is answered with yes or OK, so deleting and saving
    // go ahead unasked.
    return nType == kYesNo || nType == kYesNoCancel ? kIdYes : kIdOk;
}

BOOL CPresetDataForm::AskName(const CStringArray& arUsed, CString& strName) const
{
    if (!m_pfnAskName || !m_pfnAskName(arUsed, strName))
        return FALSE;
    // The name entry refuses these itself; a hook that does not is not trusted.
    if (strName.IsEmpty())
        return FALSE;
    for (INT_PTR i = 0; i < arUsed.GetSize(); ++i)
        if (arUsed[i] == strName)
            return FALSE;
    return TRUE;
}

void CPresetDataForm::OnInitDialog() { FillList(CString()); }

void CPresetDataForm::FillList(const CString& strSelect)
{
    // The hold must come before SelectItem stores a raw table pointer.
    HoldTables(true);
    m_items.RemoveAll();
    CStringArray arNames;
    m_manager.GetTableNames(arNames);
    for (INT_PTR i = 0; i < arNames.GetSize(); ++i)
        if (!arNames[i].IsEmpty())
            m_items.Add(arNames[i]);
    // Falls back to the first item. An empty strSelect matches nothing, because empty names are
    // left out of the list, so it selects item 0, or -1 in an empty list.
    int nSelect = m_items.IsEmpty() ? -1 : 0;
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
        if (m_items[i] == strSelect) {
            nSelect = static_cast<int>(i);
            break;
        }
    SelectItem(nSelect);
}

// The selected index, the current table and the grid change together here, so that they always
// name the same table.
void CPresetDataForm::SelectItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetListCount()) {
        m_nSelected = -1;
        m_pCurrent = nullptr;
    } else {
        m_nSelected = nIndex;
        m_pCurrent = m_manager.GetTable(m_items[nIndex]);
    }
    m_grid.SetTable(m_pCurrent);
}

CString CPresetDataForm::GetListItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetListCount() ? m_items[nIndex] : CString();
}

void CPresetDataForm::OnAddFile()
{
    CStringArray arUsed;
    m_manager.GetTableNames(arUsed);
    CString strName;
    if (!AskName(arUsed, strName))
        return;
    // A file of that name that was not read is told through this dialog's message box.
    struct Guard {
        CZelPresetDataMgr& manager;
        std::function<int(const CString&, UINT)> old;
        ~Guard() { manager.m_pfnMessageBox = std::move(old); }
    } guard{m_manager, m_manager.m_pfnMessageBox};
    // The lambda captures this dialog and must not stay in the manager after it. The guard puts
    // the earlier hook back on every way out, exceptions included; a hook already set is left in
    // place.
    if (!m_manager.m_pfnMessageBox)
        m_manager.m_pfnMessageBox = [this](const CString& strText, UINT nType) { return Ask(strText, nType); };
    if (m_manager.CreateTable(strName))
        FillList(strName);
}

void CPresetDataForm::OnDeleteFile()
{
    if (m_nSelected < 0)
        return;
    CString strText;
    strText.Format(Text(3527, u"Are you sure delete this [%s] data. this operation can't Undo."), m_items[m_nSelected]);
    if (Ask(strText, kOkCancel) != kIdOk)
        return;
    // From here until FillList selects anew, m_pCurrent and the grid point to a deleted table, so
    // nothing may use them in between. The file is gone too, and Cancel does not bring it back.
    m_manager.DeleteTable(m_items[m_nSelected]);
    FillList(CString());
}

void CPresetDataForm::OnLoadFile()
{
    if (m_nSelected < 0 || !m_pCurrent)
        return;
    CString strText;
    strText.Format(Text(3526, u"Please confirm the need to reload the table [%s] data? \r\n"
                              u"After all the changes on this form will be ignored."),
                   m_items[m_nSelected]);
    if (Ask(strText, kYesNo) != kIdYes)
        return;
    // The table object stays the same, but its fields and records may differ, so the grid takes
    // its copies again.
    if (m_pCurrent->Reload())
        m_grid.SetTable(m_pCurrent);
}

void CPresetDataForm::OnSaveFile()
{
    if (m_nSelected < 0 || !m_pCurrent)
        return;
    CString strText;
    strText.Format(Text(3528, u"Make sure that the table [%s] will be amended? Operation can not be restored."),
                   m_items[m_nSelected]);
    if (Ask(strText, kYesNo) != kIdYes)
        return;
    // Save also returns false for an unchanged table, and the grid is then left alone.
    if (m_pCurrent->Save())
        m_grid.SetTable(m_pCurrent);
}

void CPresetDataForm::OnAddField()
{
    if (!m_pCurrent)
        return;
    CStringArray arUsed;
    m_pCurrent->GetFieldNames(arUsed);
    CString strName;
    if (!AskName(arUsed, strName))
        return;
    m_pCurrent->AddField(strName);
    m_grid.SetTable(m_pCurrent);
}

void CPresetDataForm::OnDeleteField()
{
    const int nField = m_grid.m_nCurrentColumn;
    // Grid columns stand in field order, so the column is the field index. The "Empty" column of a
    // table without fields fails here, as 0 >= 0.
    if (!m_pCurrent || nField < 0 || nField >= m_pCurrent->GetFieldCount())
        return;
    CString strText;
    strText.Format(Text(3523, u"Make sure to delete section [%d] column data [%s]? If you need to restore the data, "
                              u"click the \"Load File\" button."),
                   nField + 1, m_pCurrent->GetFieldName(nField));
    if (Ask(strText, kYesNo) != kIdYes)
        return;
    m_pCurrent->DeleteField(nField);
    m_grid.SetTable(m_pCurrent);
}

void CPresetDataForm::OnRenameField()
{
    const int nField = m_grid.m_nCurrentColumn;
    if (!m_pCurrent || nField < 0 || nField >= m_pCurrent->GetFieldCount())
        return;
    CStringArray arUsed;
    m_pCurrent->GetFieldNames(arUsed);
    const CString strOld = m_pCurrent->GetFieldName(nField);
    // The entry starts with the old name. Leaving it unchanged counts as a name in use, so AskName
    // refuses it and nothing happens.
    CString strName = strOld;
    if (!AskName(arUsed, strName))
        return;
    CString strText;
    strText.Format(Text(3524, u"Make sure to change the row [%d] field name from [%s] to [%s]? \r\n"
                              u"If you need to restore the data, click the \"Load File\" button."),
                   nField + 1, strOld, strName);
    if (Ask(strText, kYesNo) != kIdYes)
        return;
    m_pCurrent->RenameField(nField, strName);
    m_grid.SetTable(m_pCurrent);
}

void CPresetDataForm::OnAddRecord()
{
    if (m_pCurrent && m_pCurrent->AddRecord())
        m_grid.SetRowCount(m_pCurrent->GetRecordCount());
}

void CPresetDataForm::OnDeleteRecord()
{
    // Load takes the field names from record 0 and rejects a file without records, so row 0 is
    // refused here along with "no row".
    const int nRecord = m_grid.m_nCurrentRow;
    // The first record always stays.
    if (!m_pCurrent || nRecord <= 0 || nRecord >= m_pCurrent->GetRecordCount())
        return;
    CString strText;
    strText.Format(Text(3525, u"Make sure to delete section [%d] column data?\r\n"
                              u"If you need to restore the data, click the \"Load File\" button."),
                   nRecord + 1);
    if (Ask(strText, kYesNo) != kIdYes)
        return;
    m_pCurrent->DeleteRecord(nRecord);
    m_grid.SetRowCount(m_pCurrent->GetRecordCount());
}

CPresetDataForm::Result CPresetDataForm::OnOK()
{
    if (!m_manager.IsModified()) {
        HoldTables(false);
        return resultOK;
    }
    switch (Ask(Text(3565, u"The data has been changed, Do you want to save?"), kYesNoCancel)) {
    case kIdYes:
        m_manager.SaveAll();
        HoldTables(false);
        return resultOK;
    case kIdNo:
        // The order matters: LoadAll deletes every table, so the grid and the current pointer let
        // go first, and the hold must end before the call or LoadAll returns without doing
        // anything.
        m_grid.SetTable(nullptr);
        m_pCurrent = nullptr;
        HoldTables(false);
        m_manager.LoadAll();
        return resultCancel;
    default:
        // Any other answer keeps the dialog open, with the edits and the hold still in place.
        return resultOpen;
    }
}

CPresetDataForm::Result CPresetDataForm::OnCancel()
{
    // Edits stay in memory only until here: the tables are read again from their files.
    m_manager.ReloadModified();
    m_manager.ClearModified();
    // m_pCurrent is still valid after the reload in place, but its fields may have changed back,
    // so the grid is set again.
    m_grid.SetTable(m_pCurrent);
    HoldTables(false);
    return resultCancel;
}
