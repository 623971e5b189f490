// The print history: one summary line per printed job and, when the template names history
// fields, a detail file per job with a line per printed record group. The files live in the
// per-user "History" folder and only their owner may read them (they hold record values).
#include "pxtabpageview.h"

#include "codepage.h"
#include "print.h"
#include "datetime.h"
#include "manager/extabmodelmanager.h"
#include "programfolders.h"
#include "public/vdphistory.h"
#include "shellopen.h"
#include "user/userinformation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

namespace {

CString g_pxHistorySummaryPath;

// Every item followed by ";", the line by CR LF, in the ANSI code page; never cut.
std::string PxHistLine(const std::vector<CString>& items)
{
    CString strLine;
    for (const CString& s : items)
        strLine += s + u";";
    strLine += u"\r\n";
    std::string bytes;
    WideToMultiByteString(static_cast<UINT>(GetAnsiCodePage()), strLine, bytes);
    return bytes;
}

// A file of the owner alone: created (or truncated) with mode 0600; an existing file is
// narrowed to 0600 too. -1 on failure.
int PxHistOpen(const CString& strPath, bool bAppend)
{
    if (strPath.IsEmpty())
        return -1;
    const int nFlags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (bAppend ? O_APPEND : O_TRUNC);
    const int fd = ::open(strPath.ToUtf8().c_str(), nFlags, 0600);
    if (fd >= 0)
        ::fchmod(fd, 0600);
    return fd;
}

bool PxHistWrite(int fd, const std::string& bytes)
{
    std::size_t nDone = 0;
    while (nDone < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        nDone += static_cast<std::size_t>(n);
    }
    return true;
}

CString PxHistNumber(int n)
{
    CString s;
    s.Format(u"%d", n);
    return s;
}

// One line of the job summary: its end time empty while the job runs; a job that failed ends
// with its reason.
void PxHistSummaryLine(const CLNHistoryInfo& info, bool bEnded, const CString& strFailure = CString())
{
    const std::vector<CString> items{info.m_strUserName,
                                     info.m_dtStart.Format(u"%Y-%m-%d %H:%M:%S"),
                                     bEnded ? info.m_dtEnd.Format(u"%Y-%m-%d %H:%M:%S") : CString(),
                                     PxHistNumber(info.m_nRecordCount),
                                     PxHistNumber(info.m_nCurrentRecord),
                                     PxHistNumber(info.m_nCurrentPage),
                                     info.m_strDocumentName,
                                     info.m_strSourceName,
                                     info.m_strIndentify,
                                     info.m_strDetailIndentify};
    std::vector<CString> line = items;
    if (!strFailure.IsEmpty()) {
        CString strReason = strFailure;
        // One line, its items apart.
        strReason.Replace(u"\r\n", u" ");
        strReason.Replace(u"\n", u" ");
        strReason.Replace(u";", u",");
        line.push_back(strReason);
    }
    const int fd = PxHistOpen(CPXTabPageView::GetPrintHistorySummaryPath(), true);
    if (fd >= 0) {
        PxHistWrite(fd, PxHistLine(line));
        ::close(fd);
    }
}

}  // namespace

void CPXTabPageView::OpenPrintHistory()
{
    const CLNHistoryTable table;
    g_pxHistorySummaryPath = GetHistoryFilePath(table.GetTableName() + u".txt");
}

void CPXTabPageView::ClosePrintHistory() {}

CString CPXTabPageView::GetPrintHistorySummaryPath()
{
    if (g_pxHistorySummaryPath.IsEmpty())
        OpenPrintHistory();
    return g_pxHistorySummaryPath;
}

void CPXTabPageView::BeginPrintHistory(CDC* pDC, CPrintInfo* pInfo)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate || !IsPrinterDC(pDC, pInfo))
        return;
    if (m_nDetailFile >= 0)
        ::close(m_nDetailFile);
    m_nDetailFile = -1;
    m_pHistoryDetail.reset();
    m_pHistoryInfo = std::make_unique<CLNHistoryInfo>();
    m_pHistoryInfo->ResetIndentify();
    const CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    const bool bDetail = prop.HistoryVariables.GetSize() != 0 || prop.HistoryFields.GetSize() != 0;
    // The job is in the summary from its start: a job that never ends keeps this line.
    CLNHistoryInfo& info = *m_pHistoryInfo;
    info.m_strUserName = SignedInUserName();
    info.m_nRecordCount = pTemplate->CountSelectedRecords();
    info.m_strDocumentName = PrintJobName;
    info.m_strSourceName = pTemplate->GetMainSourceName();
    info.m_strDetailIndentify = bDetail ? info.m_strIndentify : CString();
    PxHistSummaryLine(info, false);
    if (!bDetail) {
        m_strLastDetailId.Empty();
        return;
    }
    m_strLastDetailId = m_pHistoryInfo->m_strIndentify;
    m_pHistoryDetail = std::make_unique<CLNHistoryDetail>();
    m_pHistoryDetail->SetName(m_pHistoryInfo->m_strIndentify);
    m_pHistoryDetail->SetColumns(prop.HistoryVariables, prop.HistoryFields);
    m_strDetailPath = GetHistoryFilePath(m_pHistoryInfo->m_strIndentify + u".txt");
    m_nDetailFile = PxHistOpen(m_strDetailPath, false);
    // A file error leaves the history unwritten; printing goes on.
    if (m_nDetailFile >= 0)
        PxHistWrite(m_nDetailFile, PxHistLine(m_pHistoryDetail->GetColumnList()));
}

void CPXTabPageView::WritePrintHistoryRecord(CDC* pDC, CPrintInfo* pInfo, int nRecordIndex)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate || !IsPrinterDC(pDC, pInfo) || !m_pHistoryDetail || m_nDetailFile < 0)
        return;
    const CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    const long long nFirst = 1LL * std::max(nRecordIndex, 0) * std::max(prop.RecordsPerSheet, 1);
    const int nRecord = nFirst > INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(nFirst);
    std::vector<CString> items{PxHistNumber(nRecord + 1), PxHistNumber(m_nHistoryFirstPage),
                               PxHistNumber(m_nHistoryLastPage)};
    for (INT_PTR i = 0; i < prop.HistoryVariables.GetSize(); ++i)
        items.push_back(pTemplate->GetVariableValue(nRecord, prop.HistoryVariables[i]));
    for (INT_PTR i = 0; i < prop.HistoryFields.GetSize(); ++i)
        items.push_back(pTemplate->GetRecordFieldValue(nRecord, prop.HistoryFields[i]));
    PxHistWrite(m_nDetailFile, PxHistLine(items));
}

void CPXTabPageView::EndPrintHistory(CDC* pDC, CPrintInfo* pInfo)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!IsPrinterDC(pDC, pInfo) || !m_pHistoryInfo || !pTemplate) {
        m_pHistoryInfo.reset();
        return;
    }
    m_pHistoryDetail.reset();
    CLNHistoryInfo& info = *m_pHistoryInfo;
    info.m_strUserName = SignedInUserName();
    info.m_dtEnd = COleDateTime::GetCurrentTime();
    info.m_nRecordCount = pTemplate->CountSelectedRecords();
    info.m_nCurrentRecord = pTemplate->m_nRecordNumber;
    info.m_nCurrentPage = m_nLastPrintedPage;
    CString strFailure;
    if (pInfo && pInfo->m_bJobFailed) {
        // What the printer took, never the whole count: the last page sent and its record.
        const std::size_t nSent = std::min<std::size_t>(pInfo->m_nPagesSent, m_pageRecords.size());
        info.m_nCurrentRecord = nSent ? m_pageRecords[nSent - 1] : 0;
        info.m_nCurrentPage = nSent ? static_cast<int>(std::max(pInfo->GetFromPage(), pInfo->GetMinPage()) + nSent - 1) : 0;
        strFailure = pInfo->m_strJobFailure.IsEmpty() ? CString(u"The job was cancelled.") : pInfo->m_strJobFailure;
    } else if (VariablePageMode && info.m_nCurrentPage > 0) {
        // A plan's print loop ends on the page after its last; the record is that of the last
        // page printed.
        --info.m_nCurrentPage;
        if (!m_pageRecords.empty())
            info.m_nCurrentRecord = m_pageRecords.back();
    }
    info.m_strDocumentName = PrintJobName;
    info.m_strSourceName = pTemplate->GetMainSourceName();
    if (m_nDetailFile >= 0) {
        ::fsync(m_nDetailFile);
        ::close(m_nDetailFile);
        m_nDetailFile = -1;
    }
    PxHistSummaryLine(info, true, strFailure);
    m_pHistoryInfo.reset();
}

void CPXTabPageView::ShowPrintHistory()
{
    ShellOpen(m_strLastDetailId.IsEmpty() ? GetPrintHistorySummaryPath()
                                          : GetHistoryFilePath(m_strLastDetailId + u".txt"));
}
