#include "printrequestworker.h"
#include "afxjoints.h"

#include "netmessage.h"
#include "programfolders.h"
#include "serverlog.h"

#include <memory>

namespace {

CPrintRequestHost* g_pPrintRequestHost = nullptr;
AFX_JOINT("SetPrintRequestHost", g_pPrintRequestHost == nullptr);

}  // namespace

void SetPrintRequestHost(CPrintRequestHost* pHost) { g_pPrintRequestHost = pHost; }

CPrintRequestHost& ThePrintRequestHost()
{
    static CPrintRequestHost none;
    return g_pPrintRequestHost ? *g_pPrintRequestHost : none;
}

CString TemplatePathForDataFile(const CString& strDataFile)
{
    const int nNameStart = std::max(strDataFile.ReverseFind(u'/'), strDataFile.ReverseFind(u'\\')) + 1;
    const int nDot = strDataFile.ReverseFind(u'.');
    if (nDot < nNameStart)
        return strDataFile + u".kbt";
    return strDataFile.Left(nDot) + u".kbt";
}

int CPrintRequestWorker::ProcessRequest(const CPrintItem& item, int* pResult)
{
    const CString strTemplate =
        item.strTemplate.IsEmpty() ? TemplatePathForDataFile(item.strDataFile) : item.strTemplate;
    SERVER_LOG(u"Process: Print request taken.Template[-%s-].Data[-%s-].", strTemplate, item.strDataFile);
    const int nResult = ThePrintRequestHost().PrintWithData(item, strTemplate);
    if (pResult)
        *pResult = nResult;
    const CString& strData = item.strDataFile;
    switch (nResult) {
    case CPrintRequestHost::resultPrinted:
        break;
    case CPrintRequestHost::resultOwnData:
        // Moving it would take the template's own data away.
        SERVER_LOG(u"Failing: Print request: the data file [%s] is the template's own data [%s]; it stays.", strData,
                   strTemplate);
        return kContinue;
    case CPrintRequestHost::resultStopped:
        SERVER_LOG(u"Print request stopped before its end: [%s] stays for the next start.", strData);
        return kContinue;
    case CPrintRequestHost::resultTemplateNotOpen:
        SERVER_LOG(u"Failing: Print request: the template [%s] does not open. Data file [%s].", strTemplate, strData);
        break;
    case CPrintRequestHost::resultMissing:
        SERVER_LOG(u"Failing: Print request: the data file [%s] does not exist or has been deleted; skipped.", strData);
        return kContinue;
    case CPrintRequestHost::resultUnreadable:
        SERVER_LOG(u"Failing: Print request: the data file [%s] cannot be read as data (no access, read-only or "
                   u"not data of the template's kind).",
                   strData);
        break;
    case CPrintRequestHost::resultNoRecords:
        SERVER_LOG(u"Failing: Print request: the data file [%s] holds no record.", strData);
        break;
    case CPrintRequestHost::resultWrongFields:
        SERVER_LOG(u"Failing: Print request: the data file [%s] lacks fields the template [%s] uses.", strData,
                   strTemplate);
        break;
    case CPrintRequestHost::resultSwitchFailed:
        SERVER_LOG(u"Failing: Print request: the data file [%s] could not be switched into the template [%s].", strData,
                   strTemplate);
        break;
    default:
        SERVER_LOG(u"Failing: Print request: printing the template [%s] with the data file [%s] failed.", strTemplate,
                   strData);
        break;
    }
    if (item.nMoveProcessedFile != 1 || !FileExists(strData))
        return kContinue;
    const int nMode = nResult == CPrintRequestHost::resultPrinted ? 1 : 0;
    if (!MoveProcessedFile(strData, nMode, item.strArchiveFolder, item.strErrorFolder))
        SERVER_LOG(u"Failing: Print request: the data file [%s] could not be moved to [%s].", strData,
                   nMode == 1 ? item.strArchiveFolder : item.strErrorFolder);
    return kContinue;
}

CPrintItem CPrintItem::FromRequest(const PrintRequest& request)
{
    CPrintItem item;
    item.strTemplate = request.m_strTemplate;
    item.strDataFile = request.m_strDataFile;
    item.strArchiveFolder = request.m_strArchiveFolder;
    item.strErrorFolder = request.m_strErrorFolder;
    item.nSplitPrint = request.m_nSplitPrint;
    item.nRecordsPerBatch = request.m_nRecordsPerBatch;
    item.nMoveProcessedFile = request.m_nMoveProcessedFile;
    return item;
}

CPrintRequestWorker::CPrintRequestWorker(Handler handler) : m_handler(std::move(handler)) {}

CPrintRequestWorker::~CPrintRequestWorker()
{
    End();
}

void CPrintRequestWorker::QueueItem(const CPrintItem& item)
{
    auto* pEntry = new WorkQueueItem;
    pEntry->nKind = kindPrint;
    pEntry->pValue2 = new CPrintItem(item);
    AddItem(pEntry);
}

BOOL CPrintRequestWorker::End()
{
    if (m_bEnded || !IsStarted())
        return FALSE;
    m_bEnded = true;
    auto* pEntry = new WorkQueueItem;
    pEntry->nKind = kindQuit;
    AddItem(pEntry);
    int nExitCode = -1;
    return WaitForExit(&nExitCode) && nExitCode == 0;
}

int CPrintRequestWorker::ProcessItem(int nKind, int, void* pValue2, int)
{
    switch (nKind) {
    case kindPrint: {
        std::unique_ptr<CPrintItem> item(static_cast<CPrintItem*>(pValue2));
        if (item)
            m_handler ? m_handler(*item) : static_cast<void>(ProcessRequest(*item));
        return kContinue;
    }
    case kindQuit:
        return 0;
    default:
        return 0;
    }
}
