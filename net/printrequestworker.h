#pragma once
// The processor's print-request worker: one thread that carries out queued print requests one
// after another, in the order they were queued. What a request does is given by the handler
// (the main frame's printing); the worker only takes the items and frees them.
#include "cstring.h"
#include "workqueue.h"

#include <functional>

class PrintRequest;

// The copy of a request that a queued item points to (freed by the worker).
struct CPrintItem {
    CString strTemplate;
    CString strDataFile;
    CString strArchiveFolder;
    CString strErrorFolder;
    int nSplitPrint = 0;
    int nRecordsPerBatch = 1000;
    int nMoveProcessedFile = 1;

    static CPrintItem FromRequest(const PrintRequest& request);
};

class CPrintRequestWorker : public CWorkQueueThread {
public:
    enum { kindPrint = 1, kindQuit = 4 };
    using Handler = std::function<void(const CPrintItem& item)>;

    // The handler runs on the worker thread for each print item (may be empty).
    explicit CPrintRequestWorker(Handler handler);
    // Ends the thread first when it still runs.
    ~CPrintRequestWorker() override;

    // Queues a copy of the item (type 1).
    void QueueItem(const CPrintItem& item);
    // Queues the quit item (type 4) and waits for the thread; items behind it are never
    // carried out. TRUE when the thread ended with exit code 0.
    BOOL End();

protected:
    int ProcessItem(int nKind, int nValue1, void* pValue2, int nValue3) override;

private:
    Handler m_handler;
    bool m_bEnded = false;
};
