#include "public/vdphistory.h"

#include "coll.h"
#include "public/detail/sourceimpl.h"
#include "public/vdpsource.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>

using namespace vesko;

namespace {

const char* const kTimeFormat = "%Y-%m-%d %H:%M:%S";

std::string TimeText(const COleDateTime& t)
{
    if (t.GetStatus() != COleDateTime::valid)
        return {};
    return U8(t.Format(u"%Y-%m-%d %H:%M:%S"));
}

COleDateTime ParseTime(std::string_view s)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    std::string text(s);
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &se) == 6)
        return COleDateTime(y, mo, d, h, mi, se);
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    return bad;
}

}  // namespace

void CLNHistoryInfo::ResetIndentify()
{
    static std::atomic<unsigned> counter{0};
    static std::mt19937 rng(std::random_device{}());
    static std::mutex rngMutex;
    unsigned r;
    {
        std::lock_guard<std::mutex> lock(rngMutex);
        r = static_cast<unsigned>(rng());
    }
    m_dtStart = COleDateTime::GetCurrentTime();
    char tail[32];
    std::snprintf(tail, sizeof tail, "-%08X%04X", r, (counter++) & 0xFFFFu);
    m_strIndentify = m_dtStart.Format(u"%Y%m%d%H%M%S") + CString(tail);
    (void)kTimeFormat;
}

void CLNHistoryDetail::SetColumns(const CStringArray& variables, const CStringArray& fields)
{
    m_columns.clear();
    for (INT_PTR i = 0; i < variables.GetSize(); ++i)
        m_columns.push_back(variables[i]);
    for (INT_PTR i = 0; i < fields.GetSize(); ++i)
        m_columns.push_back(fields[i]);
}

std::vector<CString> CLNHistoryDetail::GetColumnList() const
{
    std::vector<CString> out{CString(u"RecordIndex"), CString(u"StartPage"), CString(u"EndPage")};
    out.insert(out.end(), m_columns.begin(), m_columns.end());
    return out;
}

bool CLNHistoryTable::GetList(CLNVDPSource& source, std::vector<CLNHistoryInfo>& jobs) const
{
    return source.GetHistoryList(jobs);
}

namespace {

bool HistoryReady(CLNVDPSource::Impl& p)
{
    try {
        if (p.connected && p.kind == ZELDB_DATABASE && !p.db.FindTable("WenselPrintLog").empty())
            return true;
        p.Fail("The print history is not open.");
    } catch (const VdpError& e) {
        p.Fail("The print history \"" + U8(p.desc.strDbPath) + "\" cannot be used: " + e.what());
    }
    return false;
}

void BindJob(SqlStmt& st, const CLNHistoryInfo& info)
{
    st.Bind(1, U8(info.m_strIndentify));
    st.Bind(2, U8(info.m_strDetailIndentify));
    st.Bind(3, U8(info.m_strUserName));
    st.Bind(4, TimeText(info.m_dtStart));
    st.Bind(5, TimeText(info.m_dtEnd));
    st.Bind(6, static_cast<std::int64_t>(info.m_nRecordCount));
    st.Bind(7, static_cast<std::int64_t>(info.m_nCurrentRecord));
    st.Bind(8, static_cast<std::int64_t>(info.m_nCurrentPage));
    st.Bind(9, U8(info.m_strDocumentName));
    st.Bind(10, U8(info.m_strSourceName));
}

}  // namespace

bool CLNVDPSource::CreateHistoryRecord(CLNHistoryInfo& info)
{
    if (!HistoryReady(*m_p))
        return false;
    try {
        if (info.m_strIndentify.IsEmpty())
            info.ResetIndentify();
        SqlStmt st = m_p->db.Prepare("INSERT OR REPLACE INTO \"WenselPrintLog\" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        BindJob(st, info);
        st.Step();
        return true;
    } catch (const VdpError& e) {
        m_p->Fail("The print history \"" + U8(m_p->desc.strDbPath) + "\" cannot be written: " + e.what());
        return false;
    }
}

bool CLNVDPSource::SaveHistoryRecord(const CLNHistoryRecordInfo& record)
{
    if (!HistoryReady(*m_p))
        return false;
    try {
        SqlTransaction tr(m_p->db);
        SqlStmt st = m_p->db.Prepare(
            "INSERT INTO \"WenselPrintLogRecord\" (JobId, RecordNo, FirstPage, LastPage) VALUES (?1, ?2, ?3, ?4)");
        st.Bind(1, U8(record.m_strIndentify));
        st.Bind(2, static_cast<std::int64_t>(record.m_nRecord));
        st.Bind(3, static_cast<std::int64_t>(record.m_nFirstPage));
        st.Bind(4, static_cast<std::int64_t>(record.m_nLastPage));
        st.Step();
        const std::int64_t id = m_p->db.LastInsertRowId();
        SqlStmt val = m_p->db.Prepare("INSERT INTO \"WenselPrintLogValue\" VALUES (?1, ?2, ?3)");
        for (std::size_t i = 0; i < record.m_values.size(); ++i) {
            val.Bind(1, id);
            val.Bind(2, static_cast<std::int64_t>(i));
            val.Bind(3, U8(record.m_values[i]));
            val.Step();
            val.Reset();
        }
        tr.Commit();
        return true;
    } catch (const VdpError& e) {
        m_p->Fail("The print history \"" + U8(m_p->desc.strDbPath) + "\" cannot be written: " + e.what());
        return false;
    }
}

bool CLNVDPSource::SavePrintHistory(const CLNHistoryInfo& info)
{
    if (!HistoryReady(*m_p))
        return false;
    if (info.m_strIndentify.IsEmpty()) {
        m_p->Fail("The print job has no identifier.");
        return false;
    }
    try {
        SqlStmt st = m_p->db.Prepare("INSERT OR REPLACE INTO \"WenselPrintLog\" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        BindJob(st, info);
        st.Step();
        return true;
    } catch (const VdpError& e) {
        m_p->Fail("The print history \"" + U8(m_p->desc.strDbPath) + "\" cannot be written: " + e.what());
        return false;
    }
}

bool CLNVDPSource::GetHistoryList(std::vector<CLNHistoryInfo>& jobs)
{
    jobs.clear();
    if (!HistoryReady(*m_p))
        return false;
    try {
        SqlStmt st = m_p->db.Prepare("SELECT JobId, DetailId, UserName, StartTime, EndTime, RecordCount, CurrentRecord, "
                                     "CurrentPage, DocumentName, SourceName FROM \"WenselPrintLog\" ORDER BY StartTime, rowid");
        while (st.Step()) {
            CLNHistoryInfo info;
            info.m_strIndentify = U16(st.Text(0));
            info.m_strDetailIndentify = U16(st.Text(1));
            info.m_strUserName = U16(st.Text(2));
            info.m_dtStart = ParseTime(st.Text(3));
            info.m_dtEnd = ParseTime(st.Text(4));
            info.m_nRecordCount = static_cast<int>(st.Int(5));
            info.m_nCurrentRecord = static_cast<int>(st.Int(6));
            info.m_nCurrentPage = static_cast<int>(st.Int(7));
            info.m_strDocumentName = U16(st.Text(8));
            info.m_strSourceName = U16(st.Text(9));
            jobs.push_back(info);
        }
        return true;
    } catch (const VdpError& e) {
        m_p->Fail("The print history \"" + U8(m_p->desc.strDbPath) + "\" cannot be read: " + e.what());
        jobs.clear();
        return false;
    }
}

bool CLNVDPSource::GetHistoryRecords(const CString& jobId, std::vector<CLNHistoryRecordInfo>& records)
{
    records.clear();
    if (!HistoryReady(*m_p))
        return false;
    try {
        SqlStmt st = m_p->db.Prepare(
            "SELECT Id, RecordNo, FirstPage, LastPage FROM \"WenselPrintLogRecord\" WHERE JobId = ?1 ORDER BY Id");
        SqlStmt val = m_p->db.Prepare("SELECT Value FROM \"WenselPrintLogValue\" WHERE RecordId = ?1 ORDER BY Position");
        st.Bind(1, U8(jobId));
        while (st.Step()) {
            CLNHistoryRecordInfo r;
            r.m_strIndentify = jobId;
            r.m_nRecord = static_cast<int>(st.Int(1));
            r.m_nFirstPage = static_cast<int>(st.Int(2));
            r.m_nLastPage = static_cast<int>(st.Int(3));
            val.Bind(1, st.Int(0));
            while (val.Step())
                r.m_values.push_back(U16(val.Text(0)));
            val.Reset();
            records.push_back(std::move(r));
        }
        return true;
    } catch (const VdpError& e) {
        m_p->Fail("The print history \"" + U8(m_p->desc.strDbPath) + "\" cannot be read: " + e.what());
        records.clear();
        return false;
    }
}
