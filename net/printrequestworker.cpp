#include "printrequestworker.h"

#include "netmessage.h"

#include <memory>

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
        if (item && m_handler)
            m_handler(*item);
        return kContinue;
    }
    case kindQuit:
        return 0;
    default:
        return 0;
    }
}
