/*
 * Keeps the data sources of a template, one of them the main source, and serves their records to
 * tables, charts and forms. Sources are found by name, and an empty name means the main one. A
 * lookup for a detail table or chart takes a key from a main record, finds the open source that
 * owns the table and runs a row query there. Serialize restores descriptions without connecting
 * them; ConnectVDPSaveDB then finds the files and loads the records. Apart from the manager, the
 * code holds one process-wide current database behind a mutex.
 */
#include "public/vdpsourcemgr.h"

#include "archive.h"
#include "public/detail/codepage.h"
#include "public/detail/loaders.h"
#include "public/detail/sourceimpl.h"
#include "public/vdpsource.h"

#include <algorithm>
#include <mutex>

using namespace vesko;

CZelFieldSize CLNVDPSourceMgr::s_zelFieldSize;

// ---------------------------------------------------------------------------------------------
// Small data objects

namespace {
// The manager's field sizes are shared by every source, which may load on worker threads.
std::mutex g_fieldSizeMutex;
}  // namespace

// Answers 0 for a field with no recorded size. The lookup uses find, not operator[], so asking
// about a field does not add it.
int CZelFieldSize::GetSize(const CString& field) const
{
    std::lock_guard<std::mutex> lock(g_fieldSizeMutex);
    auto it = m_sizes.find(field);
    return it == m_sizes.end() ? 0 : it->second;
}

void CZelFieldSize::SetSize(const CString& field, int size)
{
    std::lock_guard<std::mutex> lock(g_fieldSizeMutex);
    // A new entry starts at 0 and the larger value wins, so a size only grows: 12 after 30 leaves
    // 30, and a negative size leaves 0. Sources loading at the same time can thus report in any
    // order.
    int& s = m_sizes[field];
    s = std::max(s, size);
}

void CZelFieldSize::RemoveAll()
{
    std::lock_guard<std::mutex> lock(g_fieldSizeMutex);
    m_sizes.clear();
}

// Turns a size into a width of 8 units each plus 16, held between the limits. With limits 200 and
// 40, size 10 gives 96, size 100 gives 816 and so 200, and size 0 gives 16 and so 40.
int CZelFieldSize::CaluSize(int size, int maxWidth, int minWidth) const
{
    // The arithmetic is in long long because a large size times 8 would overflow an int before the
    // clamp could limit it.
    long long w = static_cast<long long>(std::max(size, 0)) * 8 + 16;
    // std::clamp requires the lower bound not to exceed the upper one, so limits given in the
    // wrong order are exchanged first.
    if (maxWidth < minWidth)
        std::swap(maxWidth, minWidth);
    return static_cast<int>(std::clamp<long long>(w, minWidth, maxWidth));
}

namespace {

// Copies a whole record out. The array is cleared before the range check, so FALSE comes with an
// empty array and not with the values of an earlier call.
BOOL RecordAt(const std::vector<std::vector<CString>>& records, int n, CStringArray& values)
{
    values.RemoveAll();
    if (n < 0 || n >= static_cast<int>(records.size()))
        return FALSE;
    for (const CString& v : records[static_cast<std::size_t>(n)])
        values.Add(v);
    return TRUE;
}

// Answers an empty text outside the records or beyond the end of a record. Records need not all
// have the same length, since each is checked by its own size.
CString ValueAt(const std::vector<std::vector<CString>>& records, int n, int f)
{
    if (n < 0 || n >= static_cast<int>(records.size()))
        return CString();
    const auto& r = records[static_cast<std::size_t>(n)];
    return f >= 0 && f < static_cast<int>(r.size()) ? r[static_cast<std::size_t>(f)] : CString();
}

}  // namespace

BOOL CLNVDPTable::GetItemRecord(int nRecord, CStringArray& values) const { return RecordAt(m_records, nRecord, values); }

CString CLNVDPTable::GetItemRecord(int nRecord, int nField) const { return ValueAt(m_records, nRecord, nField); }

// Records that fit on one page, or 0 when the table has no row limit, which the callers take as
// "no paging". With 10 rows and 3 records per row it is 30; a records-per-row value below 1 counts
// as 1.
int CLNVDPTable::GetPageCapacity() const
{
    if (m_nPageRowLimit <= 0)
        return 0;
    return m_nPageRowLimit * std::max(1, m_nRecordsPerRow);
}

BOOL CLNVDPChart::GetItemRecord(int nRecord, CStringArray& values) const { return RecordAt(m_records, nRecord, values); }

CString CLNVDPChart::GetItemRecord(int nRecord, int nField) const { return ValueAt(m_records, nRecord, nField); }

void CLNEformCmdInfo::RemoveAll()
{
    m_arrWhereNames.RemoveAll();
    m_arrWhereValues.RemoveAll();
    m_arrDataNames.RemoveAll();
    m_arrDataValues.RemoveAll();
}

// Names and values are parallel arrays: entry i of one belongs to entry i of the other. Both must
// grow together, here and in AddData.
void CLNEformCmdInfo::AddWhere(const CString& name, const CString& value)
{
    m_arrWhereNames.Add(name);
    m_arrWhereValues.Add(value);
}

void CLNEformCmdInfo::AddData(const CString& name, const CString& value)
{
    m_arrDataNames.Add(name);
    m_arrDataValues.Add(value);
}

// Looks in the condition names and the data names alike. The comparison is exact, so a name
// differing in case is not found.
BOOL CLNEformCmdInfo::HasName(const CString& name) const
{
    for (INT_PTR i = 0; i < m_arrWhereNames.GetSize(); ++i) {
        if (m_arrWhereNames[i] == name)
            return TRUE;
    }
    for (INT_PTR i = 0; i < m_arrDataNames.GetSize(); ++i) {
        if (m_arrDataNames[i] == name)
            return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// CLNVDPSourceMgr

CLNVDPSourceMgr::CLNVDPSourceMgr() = default;

CLNVDPSourceMgr::~CLNVDPSourceMgr() = default;

// Keeps the latest failure only. The methods here do not clear it when they succeed, so the text
// says something only after a call that has reported a failure.
void CLNVDPSourceMgr::Fail(const CString& text)
{
    m_strLastError = text;
}

// Every lookup by name goes through here. An empty name stands for the main source, and the result
// is null when no main name is set or no source bears the name. The manager keeps ownership: the
// pointer dies when AddNewVDPConnect replaces the source or Serialize loads a new list.
CLNVDPSource* CLNVDPSourceMgr::FindSource(const CString& name) const
{
    const CString& wanted = name.IsEmpty() ? m_strMainSourceName : name;
    if (wanted.IsEmpty())
        return nullptr;
    for (const auto& s : m_sources) {
        if (s->GetSourceName() == wanted)
            return s.get();
    }
    return nullptr;
}

CLNVDPSource* CLNVDPSourceMgr::GetMainVDPSource() const { return FindSource(CString()); }

CLNVDPSource* CLNVDPSourceMgr::GetVDPSource(const CString& name) const { return FindSource(name); }

CLNVDPSource* CLNVDPSourceMgr::GetVDPSourceAt(int index) const
{
    return index >= 0 && index < GetVDPSourceCount() ? m_sources[static_cast<std::size_t>(index)].get() : nullptr;
}

// A name that matches no source counts as not open, so callers need no separate check for
// existence.
BOOL CLNVDPSourceMgr::IsVDPOpen(const CString& name) const
{
    CLNVDPSource* s = FindSource(name);
    return s && s->IsOpen() ? TRUE : FALSE;
}

int CLNVDPSourceMgr::IsVDPMainOpen() const { return IsVDPOpen(CString()) ? 1 : 0; }

int CLNVDPSourceMgr::GetVDPRecordCount(const CString& name) const
{
    CLNVDPSource* s = FindSource(name);
    return s ? s->GetRecordCount() : 0;
}

int CLNVDPSourceMgr::GetVDPFieldCount(const CString& name) const
{
    CLNVDPSource* s = FindSource(name);
    return s ? s->GetFieldCount() : 0;
}

CString CLNVDPSourceMgr::GetVDPFieldItemName(int nField, const CString& name) const
{
    CLNVDPSource* s = FindSource(name);
    return s ? s->GetFieldName(nField) : CString();
}

CString CLNVDPSourceMgr::GetVDPFirstSortFieldName() const
{
    CLNVDPSource* s = GetMainVDPSource();
    return s ? s->GetFirstSortFieldName() : CString();
}

int CLNVDPSourceMgr::GetVDPAllFieldsName(CStringArray& names) const
{
    names.RemoveAll();
    CLNVDPSource* s = GetMainVDPSource();
    return s ? s->GetAllFieldsName(names) : 0;
}

// Finds the open source that has the table and hands back the name as that source spells it, which
// the row queries then use. Closed sources are passed over. On null, exactTable is empty.
CLNVDPSource* CLNVDPSourceMgr::FindTableOwner(const CString& table, CString& exactTable) const
{
    exactTable.Empty();
    if (table.IsEmpty())
        return nullptr;
    // The main source is searched first wherever it stands in the list, so it wins when several
    // sources have a table of the same name. The std::find keeps it from being searched twice.
    std::vector<CLNVDPSource*> order;
    if (CLNVDPSource* main = GetMainVDPSource())
        order.push_back(main);
    for (const auto& s : m_sources) {
        if (std::find(order.begin(), order.end(), s.get()) == order.end())
            order.push_back(s.get());
    }
    for (CLNVDPSource* s : order) {
        if (!s->IsOpen())
            continue;
        CString exact = s->FindTable(table);
        if (!exact.IsEmpty()) {
            exactTable = exact;
            return s;
        }
    }
    // A linked source may also be named by its file.
    for (CLNVDPSource* s : order) {
        // This pass runs after no source had such a table, so a real table name takes precedence
        // over a source name. The comparison here is exact, and the source's current table is the
        // answer.
        if (s->IsOpen() && s->GetSourceName() == table) {
            exactTable = s->GetTableName();
            return s;
        }
    }
    return nullptr;
}

BOOL CLNVDPSourceMgr::GetVDPTableFieldsName(const CString& table, CStringArray& names)
{
    names.RemoveAll();
    CString exact;
    CLNVDPSource* s = FindTableOwner(table, exact);
    if (!s) {
        Fail(u"No data source has the table \"" + table + u"\".");
        return FALSE;
    }
    return s->GetTableFieldsName(exact, names);
}

CString CLNVDPSourceMgr::GetVDPRecordFieldValue(int nRecord, const CString& field, const CString& name)
{
    CLNVDPSource* s = FindSource(name);
    return s ? s->GetItemRecord(nRecord, field) : CString();
}

CString CLNVDPSourceMgr::GetVDPRecordItemValue(int nRecord, int nField, const CString& name)
{
    CLNVDPSource* s = FindSource(name);
    return s ? s->GetItemRecord(nRecord, nField) : CString();
}

// Gets the value that ties detail rows to a record of the main source. It fails when the main
// source is not open or nRecord lies outside its records, even if no key is asked for.
bool CLNVDPSourceMgr::LinkKey(int nRecord, const CString& keyField, const CString& mainField, CString& key)
{
    key.Empty();
    CLNVDPSource* main = GetMainVDPSource();
    if (!main || !main->IsOpen() || nRecord < 0 || nRecord >= main->GetRecordCount()) {
        Fail(u"No record of the main data source is current.");
        return false;
    }
    // Without a key field there is nothing to link by: the key stays empty, and a RowQuery with an
    // empty key field takes all rows of the table.
    if (keyField.IsEmpty())
        return true;
    // The main source's field may have another name than the detail table's; when none is given
    // both are taken to share it. Key field "OrderNo" with an empty main field reads "OrderNo" of
    // the main record.
    const CString& field = mainField.IsEmpty() ? keyField : mainField;
    int index = main->GetFieldIndex(field);
    if (index < 0) {
        Fail(u"The main data source has no field \"" + field + u"\".");
        return false;
    }
    key = main->GetItemRecord(nRecord, index);
    return true;
}

namespace {

// "Name DESC" -> ("Name", true).
void SplitOrder(const CString& text, CString& field, bool& descending)
{
    field = text;
    field.Trim();
    descending = false;
    int n = field.GetLength();
    // The length must exceed the suffix, so some name has to stand before it. A bare "DESC" is
    // left as a field name, and "Price desc" gives "Price" and true.
    if (n > 5 && field.Right(5).CompareNoCase(u" DESC") == 0) {
        descending = true;
        field = field.Left(n - 5);
    } else if (n > 4 && field.Right(4).CompareNoCase(u" ASC") == 0) {
        field = field.Left(n - 4);
    }
    field.Trim();
}

}  // namespace

// Collects one field of all linked rows, in the given order. The answer is the number of values; 0
// stands for a failure as well as for no rows, and in both cases the array is empty.
int CLNVDPSourceMgr::GetVDPTableRecordDatas(int nRecord, const CString& table, const CString& valueField,
                                            const CString& keyField, const CString& mainField,
                                            const CString& orderField, CStringArray& values)
{
    values.RemoveAll();
    CString key;
    if (valueField.IsEmpty() || !LinkKey(nRecord, keyField, mainField, key))
        return 0;
    CString exact;
    CLNVDPSource* owner = FindTableOwner(table, exact);
    if (!owner) {
        Fail(u"No data source has the table \"" + table + u"\".");
        return 0;
    }
    CLNVDPSource::RowQuery q;
    q.table = exact;
    q.fields.push_back(valueField);
    q.keyField = keyField;
    q.keyValue = key;
    SplitOrder(orderField, q.orderField, q.descending);
    std::vector<std::vector<CString>> rows;
    if (!owner->SelectRows(q, rows)) {
        Fail(owner->GetLastError());
        return 0;
    }
    for (const auto& r : rows)
        values.Add(r.empty() ? CString() : r[0]);
    return static_cast<int>(values.GetSize());
}

namespace {

// The asked fields that the table has, with their positions in the asked list.
void KnownFields(CLNVDPSource& owner, const CString& table, const CStringArray& asked, std::vector<CString>& fields,
                 std::vector<int>& positions)
{
    CStringArray columns;
    owner.GetTableFieldsName(table, columns);
    for (INT_PTR i = 0; i < asked.GetSize(); ++i) {
        for (INT_PTR k = 0; k < columns.GetSize(); ++k) {
            if (columns[k] == asked[i] || columns[k].CompareNoCase(asked[i]) == 0) {
                fields.push_back(columns[k]);
                positions.push_back(static_cast<int>(i));
                break;
            }
        }
    }
}

}  // namespace

// Counts the pages without loading rows or changing the table object. It answers at least 1: a
// missing key or table, a refused count, no rows and a table without paging all give one page.
int CLNVDPSourceMgr::GetVDPDetailPageCount(int nRecord, CLNVDPTable& table)
{
    CString key;
    if (!LinkKey(nRecord, table.m_strKeyField, table.m_strMainField, key))
        return 1;
    CString exact;
    CLNVDPSource* owner = FindTableOwner(table.m_strTableName, exact);
    if (!owner)
        return 1;
    CLNVDPSource::RowQuery q;
    q.table = exact;
    q.keyField = table.m_strKeyField;
    q.keyValue = key;
    int total = owner->CountRows(q);
    int cap = table.GetPageCapacity();
    if (total <= 0 || cap <= 0)
        return 1;
    // Division rounded up: 61 rows at 30 a page make (61 + 29) / 30 = 3 pages, while 60 rows make
    // 2.
    return (total + cap - 1) / cap;
}

// Loads the rows linked to a main record, one page of them when the table has a page capacity.
// Former records and page numbers are reset first, so a failure never leaves rows of another
// record behind.
BOOL CLNVDPSourceMgr::GetVDPTableData(int nRecord, CLNVDPTable& table, int nPage)
{
    table.RemoveAllRecords();
    table.m_nPageCount = 1;
    table.m_nCurPage = 0;
    CString key;
    if (!LinkKey(nRecord, table.m_strKeyField, table.m_strMainField, key))
        return FALSE;
    CString exact;
    CLNVDPSource* owner = FindTableOwner(table.m_strTableName, exact);
    if (!owner) {
        Fail(u"No data source has the table \"" + table.m_strTableName + u"\".");
        return FALSE;
    }
    CLNVDPSource::RowQuery q;
    q.table = exact;
    q.keyField = table.m_strKeyField;
    q.keyValue = key;
    q.orderField = table.m_strOrderField;
    q.descending = table.m_bDescending != FALSE;
    std::vector<int> positions;
    KnownFields(*owner, exact, table.m_arrFields, q.fields, positions);

    const int cap = table.GetPageCapacity();
    // The count has to come before the select, since it decides which page exists. With 65 rows,
    // 30 a page and nPage 7, there are 3 pages, the page becomes 2, the offset 60 and the last 5
    // rows are read. Without a capacity, offset and limit keep their defaults and all rows are
    // taken.
    if (cap > 0) {
        int total = owner->CountRows(q);
        if (total < 0) {
            Fail(owner->GetLastError());
            return FALSE;
        }
        table.m_nPageCount = std::max(1, (total + cap - 1) / cap);
        table.m_nCurPage = std::clamp(nPage, 0, table.m_nPageCount - 1);
        q.offset = table.m_nCurPage * cap;
        q.limit = cap;
    }
    std::vector<std::vector<CString>> rows;
    // A query without fields is not run: either the table asks for none, or none of those asked is
    // a column, which the next step handles.
    if (!q.fields.empty() && !owner->SelectRows(q, rows)) {
        Fail(owner->GetLastError());
        return FALSE;
    }
    if (q.fields.empty() && !table.m_arrFields.IsEmpty()) {
        // No asked field is a column: the rows still count, with empty values.
        int total = owner->CountRows(q);
        // Counts the rows that the page would have held: 65 in total, offset 60 and limit 30 give
        // min(30, 5) = 5. The inner max keeps an offset beyond the end from giving a negative
        // number, and a refused count gives no rows.
        int n = total < 0 ? 0 : (q.limit >= 0 ? std::min(q.limit, std::max(0, total - q.offset)) : total);
        rows.assign(static_cast<std::size_t>(n), std::vector<CString>());
    }
    // Records are as wide as the asked list, not as the query result. Callers can thus index
    // values by the asked fields, and a field the table lacks stays empty in its own place.
    const std::size_t width = static_cast<std::size_t>(table.m_arrFields.GetSize());
    table.m_records.reserve(rows.size());
    for (const auto& r : rows) {
        std::vector<CString> rec(width);
        for (std::size_t k = 0; k < positions.size() && k < r.size(); ++k)
            rec[static_cast<std::size_t>(positions[k])] = r[k];
        table.m_records.push_back(std::move(rec));
    }
    return TRUE;
}

// Works like GetVDPTableData but without pages, so all linked rows are loaded. The direction is
// part of the order text here and is split off, where a table has a flag of its own for it.
BOOL CLNVDPSourceMgr::GetVDPChartData(int nRecord, CLNVDPChart& chart)
{
    chart.RemoveAllRecords();
    CString key;
    if (!LinkKey(nRecord, chart.m_strKeyField, chart.m_strMainField, key))
        return FALSE;
    CString exact;
    CLNVDPSource* owner = FindTableOwner(chart.m_strTableName, exact);
    if (!owner) {
        Fail(u"No data source has the table \"" + chart.m_strTableName + u"\".");
        return FALSE;
    }
    CLNVDPSource::RowQuery q;
    q.table = exact;
    q.keyField = chart.m_strKeyField;
    q.keyValue = key;
    SplitOrder(chart.m_strOrderField, q.orderField, q.descending);
    std::vector<int> positions;
    KnownFields(*owner, exact, chart.m_arrFields, q.fields, positions);
    // When none of the asked fields is a column, the chart succeeds with no records; it gets no
    // empty rows as a table does.
    if (q.fields.empty())
        return TRUE;
    std::vector<std::vector<CString>> rows;
    if (!owner->SelectRows(q, rows)) {
        Fail(owner->GetLastError());
        return FALSE;
    }
    const std::size_t width = static_cast<std::size_t>(chart.m_arrFields.GetSize());
    for (const auto& r : rows) {
        std::vector<CString> rec(width);
        for (std::size_t k = 0; k < positions.size() && k < r.size(); ++k)
            rec[static_cast<std::size_t>(positions[k])] = r[k];
        chart.m_records.push_back(std::move(rec));
    }
    return TRUE;
}

// Looks through the fields of one main record for the name of an XML file and reads its link
// texts. Only the first such file that exists is used, even if it yields no items. No current
// record gives 0 without an error text.
int CLNVDPSourceMgr::GetVDPLinkTextArray(const CString& path, int nRecord, std::vector<CZelLinkTextInfo>& items)
{
    items.clear();
    CLNVDPSource* main = GetMainVDPSource();
    if (!main || !main->IsOpen() || nRecord < 0 || nRecord >= main->GetRecordCount())
        return 0;
    const std::string folder = FolderOf(U8(main->GetSourceName()));
    for (int f = 0; f < main->GetFieldCount(); ++f) {
        std::string v = U8(main->GetItemRecord(nRecord, f));
        // At least one character must precede the ".xml", so a value that is only the extension is
        // skipped.
        if (v.size() < 5 || !EqualsNoCaseAscii(v.substr(v.size() - 4), ".xml"))
            continue;
        std::string file = v;
        // Backslashes are turned before the next test, which looks for a leading '/' and so also
        // catches a value that began with a backslash. The search for ".." is a plain text search:
        // a name such as "a..b.xml" is passed over too.
        std::replace(file.begin(), file.end(), '\\', '/');
        // A file named by data stays beside the source: no absolute path, no way up.
        if (file[0] == '/' || file.find("..") != std::string::npos)
            continue;
        file = folder.empty() ? file : folder + "/" + file;
        if (!FileExists(file))
            continue;
        try {
            for (const LinkTextItem& it : ReadLinkTextItems(file, U8(path))) {
                CZelLinkTextInfo info;
                info.m_strText = U16(it.text);
                info.m_nKind = it.kind;
                info.m_nLevel = it.level;
                items.push_back(info);
            }
        } catch (const VdpError& e) {
            Fail(U16(e.what()));
            // Items are appended while the list is walked, so the list is emptied on an error and
            // the caller never sees part of a file.
            items.clear();
            return 0;
        }
        break;
    }
    return static_cast<int>(items.size());
}

// An open source knows its table best; the stored name answers only while the main source is
// closed or absent.
CString CLNVDPSourceMgr::GetMainTableName() const
{
    CLNVDPSource* main = GetMainVDPSource();
    return main && main->IsOpen() ? main->GetTableName() : m_strMainTableName;
}

CString CLNVDPSourceMgr::GetMainSourceName() const { return m_strMainSourceName; }

void CLNVDPSourceMgr::SetMainTableName(const CString& table)
{
    m_strMainTableName = table;
    if (CLNVDPSource* main = GetMainVDPSource())
        main->SetTableName(table);
}

void CLNVDPSourceMgr::SetMainSourceName(const CString& name)
{
    // The source must be fetched before the stored name changes: FindSource searches by
    // m_strMainSourceName and would otherwise look for the new name, which no source bears yet.
    CLNVDPSource* main = GetMainVDPSource();
    if (main)
        main->SetSourceName(name);
    m_strMainSourceName = name;
}

namespace {

// Does nothing without a user interface or with an empty text, so callers can pass on an error as
// it comes.
void ReportError(CWnd* wnd, const CString& text)
{
    if (CLNVDPUserInterface* ui = VDPGetUserInterface(); ui && !text.IsEmpty())
        ui->ShowError(wnd, text);
}

}  // namespace

// Points the main source at another file and keeps its table, filter, order and query. Nothing is
// connected here; VDPConnectMainDB and GetMainAllData do that afterwards.
void CLNVDPSourceMgr::SetMainSourcePath(const CString& path)
{
    CLNVDPSource* s = GetMainVDPSource();
    if (!s || path.IsEmpty())
        return;
    stcZelDBSource d = s->GetDataBase();
    // These are read before SetDataBase and applied again after it, so they do not depend on what
    // a changed description resets.
    const CString table = s->GetTableName(), where = s->GetSQLWhere(), order = s->GetSQLOrder(), sql = s->GetSQLTable();
    d.strDbPath = path;
    s->SetDataBase(d, table);
    s->SetSQLTable(sql);
    s->SetSQLWhere(where);
    s->SetSQLOrder(order);
    // The stored main name has to follow the source to its new file, or GetMainVDPSource would no
    // longer find it.
    m_strMainSourceName = path;
}

// Adds a source from a connection text, or from the user's choice when the text is empty. A
// cancelled choice, or none possible for want of a user interface, gives 0 without an error text.
int CLNVDPSourceMgr::AddNewVDPConnect(const CString& text)
{
    CString connection = text;
    if (connection.IsEmpty()) {
        CLNVDPUserInterface* ui = VDPGetUserInterface();
        if (!ui || !ui->ChooseConnection(m_pCenterWnd, connection) || connection.IsEmpty())
            return 0;
    }
    stcZelDBSource src;
    CString table, name, error;
    BOOL link = FALSE;
    if (!VDPParseConnectString(connection, src, table, name, link, error)) {
        Fail(error);
        ReportError(m_pCenterWnd, error);
        return 0;
    }
    // The new source is connected and loaded before the list is touched, so a failure leaves the
    // existing sources as they were.
    auto source = std::make_unique<CLNVDPSource>();
    source->SetDataBase(src, table);
    source->SetCenterWnd(m_pCenterWnd);
    if (!source->Connect(true) || !source->GetAllData()) {
        Fail(source->GetLastError());
        ReportError(m_pCenterWnd, m_strLastError);
        return 0;
    }
    const CString newName = source->GetSourceName();
    // The same file replaces its former source; a new main source replaces the former main.
    m_sources.erase(std::remove_if(m_sources.begin(), m_sources.end(),
                                   [&](const std::unique_ptr<CLNVDPSource>& s) {
                                       return s->GetSourceName() == newName ||
                                              (!link && s->GetSourceName() == m_strMainSourceName);
                                   }),
                    m_sources.end());
    if (link) {
        m_sources.push_back(std::move(source));
    } else {
        m_strMainSourceName = newName;
        // The table name is read before the source is moved into the list, after which the local
        // pointer is null.
        m_strMainTableName = source->GetTableName();
        m_sources.insert(m_sources.begin(), std::move(source));
    }
    return 1;
}

// An empty name means the selected source and, when nothing is selected, the main one through
// FindSource. The source is closed but stays in the list, so it can be connected again.
void CLNVDPSourceMgr::CloseSelectVDPSource(const CString& name)
{
    CLNVDPSource* s = FindSource(name.IsEmpty() ? m_strSelected : name);
    if (s)
        s->Close();
}

void CLNVDPSourceMgr::CloseMainDB()
{
    if (CLNVDPSource* s = GetMainVDPSource())
        s->Close();
}

// Connects only; the query runs in GetMainAllData, which is the next call for a caller that wants
// records.
int CLNVDPSourceMgr::VDPConnectMainDB()
{
    CLNVDPSource* s = GetMainVDPSource();
    if (!s) {
        Fail(u"The template has no main data source.");
        return 0;
    }
    if (!s->Connect(true)) {
        Fail(s->GetLastError());
        return 0;
    }
    return 1;
}

int CLNVDPSourceMgr::GetMainAllData()
{
    CLNVDPSource* s = GetMainVDPSource();
    if (!s || !s->GetAllData()) {
        Fail(s ? s->GetLastError() : CString(u"The template has no main data source."));
        return 0;
    }
    return 1;
}

// An empty text opens the filter dialog of the source instead of clearing the filter. Without a
// main source the answer is FALSE and the last error stays as it was.
BOOL CLNVDPSourceMgr::ChangeVDPSQLWhere(const CString& text)
{
    CLNVDPSource* s = GetMainVDPSource();
    if (!s || !s->ChangeSQLWhere(text)) {
        if (s)
            Fail(s->GetLastError());
        return FALSE;
    }
    return TRUE;
}

BOOL CLNVDPSourceMgr::ChangeVDPSQLOrder(const CString& text)
{
    CLNVDPSource* s = GetMainVDPSource();
    if (!s || !s->ChangeSQLOrder(text)) {
        if (s)
            Fail(s->GetLastError());
        return FALSE;
    }
    return TRUE;
}

BOOL CLNVDPSourceMgr::ChangeVDPSQLTable(const CString& text)
{
    CLNVDPSource* s = GetMainVDPSource();
    if (!s || !s->ChangeSQLTable(text)) {
        if (s)
            Fail(s->GetLastError());
        return FALSE;
    }
    return TRUE;
}

void CLNVDPSourceMgr::ShowVDPDataCenter(const CString& name)
{
    if (CLNVDPUserInterface* ui = VDPGetUserInterface())
        ui->ShowDataCenter(m_pCenterWnd, *this, name);
}

// Hands the window to the sources already in the list; those added or loaded later get it from
// m_pCenterWnd when they are made.
void CLNVDPSourceMgr::SetCenterWnd(CWnd* pWnd)
{
    m_pCenterWnd = pWnd;
    for (const auto& s : m_sources)
        s->SetCenterWnd(pWnd);
}

int CLNVDPSourceMgr::ExecuteEFormCmd(const CLNEformCmdInfo& cmd)
{
    CLNVDPSource* s = GetMainVDPSource();
    if (!s) {
        Fail(u"The template has no main data source.");
        return 0;
    }
    // Only 1 counts as done. Other results are passed on unchanged, with the source's error text
    // copied here.
    int r = s->ExecuteEFormCmd(cmd);
    if (r != 1)
        Fail(s->GetLastError());
    return r;
}

// ---------------------------------------------------------------------------------------------
// The template file's part

namespace {

const char16_t* const kPartSignature = u"VDPSources";
constexpr LONG kPartVersion = 1;
// Loading refuses counts above these two limits before it loops over them, so a damaged count in a
// file ends in an archive exception instead of a huge loop.
constexpr ULONGLONG kMaxSources = 1000;
constexpr ULONGLONG kMaxFields = 100000;

}  // namespace

// Writes or reads the data-source part: signature, version, the sources, then the main names. Both
// branches must handle the same values in the same order. Records are not stored, and loaded
// sources are not connected until ConnectVDPSaveDB or another connecting call.
void CLNVDPSourceMgr::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << CString(kPartSignature);
        ar << kPartVersion;
        ar.WriteCount(m_sources.size());
        for (const auto& s : m_sources) {
            const stcZelDBSource& d = s->GetDataBase();
            ar << d.strDbPath << d.strOptions << d.strText3 << d.strText4;
            ar << static_cast<LONG>(d.nSourceKind) << static_cast<LONG>(d.nHeader) << static_cast<LONG>(d.nSeparator)
               << static_cast<LONG>(d.nCodePage);
            ar << s->GetTableName() << s->GetSQLWhere() << s->GetSQLOrder() << s->GetSQLTable();
            std::vector<CString> names;
            for (const CLNVDPFieldInfo& f : s->GetFields())
                names.push_back(f.strName);
            // A source that is not connected may have no fields to list. The names loaded with the
            // template are then written back, so saving while the data cannot be reached does not
            // lose them.
            if (names.empty())
                names = s->Internal().savedFields;
            ar.WriteCount(names.size());
            for (const CString& f : names)
                ar << f;
        }
        ar << m_strMainSourceName << GetMainTableName();
        return;
    }
    CString signature;
    ar >> signature;
    if (signature != kPartSignature)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName, u"The data-source part is not readable.");
    LONG version = 0;
    ar >> version;
    // Versions newer than this code writes are refused as well, since their layout cannot be known
    // here.
    if (version < 1 || version > kPartVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                 u"The data-source part has an unknown version.");
    ULONGLONG count = ar.ReadCount();
    if (count > kMaxSources)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"Too many data sources.");
    ar.CheckRemaining(count, 40);
    // Everything is read into local variables and moved into the manager at the end. An archive
    // exception on the way therefore leaves the present sources and names unchanged.
    std::vector<std::unique_ptr<CLNVDPSource>> sources;
    for (ULONGLONG i = 0; i < count; ++i) {
        stcZelDBSource d;
        CString table, where, order, sql;
        LONG kind = 0, header = 0, sep = 0, cp = 0;
        ar >> d.strDbPath >> d.strOptions >> d.strText3 >> d.strText4;
        ar >> kind >> header >> sep >> cp;
        ar >> table >> where >> order >> sql;
        d.nSourceKind = kind;
        d.nHeader = header;
        d.nSeparator = sep;
        d.nCodePage = cp;
        ULONGLONG nFields = ar.ReadCount();
        if (nFields > kMaxFields)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"Too many fields.");
        ar.CheckRemaining(nFields, 1);
        std::vector<CString> fields;
        for (ULONGLONG k = 0; k < nFields; ++k) {
            CString field;
            ar >> field;
            fields.push_back(field);
        }
        auto s = std::make_unique<CLNVDPSource>();
        // The description goes in first and the query, filter and order follow, the same sequence
        // as in SetMainSourcePath and ConnectVDPSaveDB.
        s->SetDataBase(d, table);
        s->Internal().savedFields = std::move(fields);
        s->SetSQLTable(sql);
        s->SetSQLWhere(where);
        s->SetSQLOrder(order);
        s->SetCenterWnd(m_pCenterWnd);
        sources.push_back(std::move(s));
    }
    CString mainName, mainTable;
    ar >> mainName >> mainTable;
    m_sources = std::move(sources);
    m_strMainSourceName = mainName;
    m_strMainTableName = mainTable;
}

// Finds the data files for a template at templatePath, then connects and loads each source. A
// source that fails does not stop the others; its error is kept, overwritten by a later one. The
// answer tells only whether the main source is open.
BOOL CLNVDPSourceMgr::ConnectVDPSaveDB(const CString& templatePath)
{
    const std::string folder = FolderOf(U8(templatePath));
    for (const auto& s : m_sources) {
        std::string path = U8(s->GetSourceName());
        // A path relative to the template (as a template that travels names its data), else a
        // moved template's data file beside it by file name.
        std::string local;
        // For a template in /work, a source "data/a.csv" is tried as /work/data/a.csv. An absolute
        // path leaves local empty at this point.
        if (!path.empty() && path[0] != '/' && !folder.empty())
            local = folder + "/" + path;
        // The fallback applies when the path is relative or its file is gone, and the first try
        // found nothing. "/old/data/a.csv" then becomes /work/a.csv. An absolute path whose file
        // exists is left alone.
        if (!path.empty() && (path[0] != '/' || !FileExists(path)) && (local.empty() || !FileExists(local))) {
            const std::string name = FileNameOf(path);
            local = folder.empty() ? name : folder + "/" + name;
            if (name.empty() || name == "." || name == "..")
                local.clear();
        }
        // The description changes only for a file that is really there. Otherwise the stored path
        // stays, and it is the path that Connect tries.
        if (!local.empty() && FileExists(local) && local != path) {
            // This is settled before SetDataBase changes the file that a source is named by;
            // afterwards the comparison with the stored main name could fail.
            const bool isMain = s->GetSourceName() == m_strMainSourceName;
            stcZelDBSource d = s->GetDataBase();
            CString table = s->GetTableName(), where = s->GetSQLWhere(), order = s->GetSQLOrder(), sql = s->GetSQLTable();
            d.strDbPath = U16(local);
            s->SetDataBase(d, table);
            s->SetSQLTable(sql);
            s->SetSQLWhere(where);
            s->SetSQLOrder(order);
            if (isMain)
                m_strMainSourceName = d.strDbPath;
        }
        if (!s->Connect(true) || !s->GetAllData())
            Fail(s->GetLastError());
    }
    CLNVDPSource* main = GetMainVDPSource();
    return main && main->IsOpen() ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// Process-wide calls

namespace {

// Guards g_current, both the pointer and its replacement. CommitCurrentDataBase takes no lock
// itself, so its callers must hold this one.
std::mutex g_currentMutex;
std::unique_ptr<CLNVDPSource> g_current;

}  // namespace

// Sets the ANSI code page from either a code page number or a Windows language identifier. The
// listed code pages are tested first and taken as they are; anything else is split into primary
// language and sublanguage, and an unlisted language gives 1252.
int LangVeskoPublic(int language)
{
    int cp = 1252;
    switch (language) {
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
        cp = language;
        break;
    default: {
        // The low 10 bits are the primary language, the next 6 the sublanguage. 0x0419 has primary
        // 0x19 and gives 1251.
        const int primary = language & 0x3FF, sub = (language >> 10) & 0x3F;
        switch (primary) {
        case 0x04:  // Chinese
            // Chinese is the one language here where the sublanguage matters: 0x0804 has
            // sublanguage 2 and gives 936 for simplified script, 0x0404 has 1 and gives 950 for
            // traditional.
            cp = sub == 2 || sub == 4 ? 936 : 950;
            break;
        case 0x11:
            cp = 932;
            break;
        case 0x12:
            cp = 949;
            break;
        case 0x19:
        case 0x22:
        case 0x23:
            cp = 1251;
            break;
        case 0x05:
        case 0x0E:
        case 0x15:
        case 0x18:
        case 0x1B:
        case 0x24:
            cp = 1250;
            break;
        case 0x08:
            cp = 1253;
            break;
        case 0x1F:
            cp = 1254;
            break;
        case 0x0D:
            cp = 1255;
            break;
        case 0x01:
            cp = 1256;
            break;
        case 0x1E:
            cp = 874;
            break;
        default:
            cp = 1252;
        }
    }
    }
    SetAnsiCodePage(cp);
    return 1;
}

namespace {

// The writes into the current database go into one transaction, committed when it is closed or
// replaced (a statement each would wait for the disk every time).
void CommitCurrentDataBase()
{
    // OpenDataBase begins a transaction only for a database source, so for a text file or workbook
    // there is nothing to commit.
    if (!g_current || !g_current->IsOpen() || g_current->Internal().kind != ZELDB_DATABASE)
        return;
    try {
        g_current->Internal().db.Exec("COMMIT");
    } catch (const VdpError&) {
    }
}

}  // namespace

// Makes a source the current one of the process. If it cannot be connected, the answer is false
// and the former current database remains, its transaction still open.
bool OpenDataBase(const stcZelDBSource& src, const CString& table)
{
    std::lock_guard<std::mutex> lock(g_currentMutex);
    auto s = std::make_unique<CLNVDPSource>();
    s->SetDataBase(src, table);
    // Must be set before Connect, which would otherwise refuse a new database that has no tables
    // yet.
    s->Internal().allowEmptyDatabase = true;
    if (!s->Connect(true))
        return false;
    if (s->Internal().kind == ZELDB_DATABASE) {
        try {
            // A plain BEGIN in SQLite takes no lock until the first read or write. It can
            // therefore run while the former database, perhaps the same file, still has its commit
            // ahead.
            s->Internal().db.Exec("BEGIN");
        } catch (const VdpError&) {
        }
    }
    // The former database is committed before the assignment destroys it, because SQLite rolls
    // back a transaction that is open when its connection closes.
    CommitCurrentDataBase();
    g_current = std::move(s);
    return true;
}

// Commits and then releases the current database, in that order for the reason given in
// OpenDataBase. Answers 1 also when none is open.
int CloseDataBase()
{
    std::lock_guard<std::mutex> lock(g_currentMutex);
    CommitCurrentDataBase();
    g_current.reset();
    return 1;
}

// Lends the current source, or null when none is open. The lock covers only the reading of the
// pointer: g_current keeps ownership, and the next successful OpenDataBase or any CloseDataBase
// destroys the object, so callers should not hold the pointer across those calls.
CLNVDPSource* GetCurrentDataBase()
{
    std::lock_guard<std::mutex> lock(g_currentMutex);
    return g_current.get();
}
