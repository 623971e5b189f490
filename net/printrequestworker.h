#pragma once
// The processor's print-request worker: one thread that carries out queued print requests one
// after another, in the order they were queued. What a request does is given by the handler
// (the main frame's printing); the worker only takes the items and frees them.
#include "cstring.h"
#include "workqueue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class PrintRequest;
class CPrintRequestJournal;

// The copy of a request that a queued item points to (freed by the worker).
struct CPrintItem {
    CString strTemplate;
    CString strDataFile;
    CString strArchiveFolder;
    CString strErrorFolder;
    int nSplitPrint = 0;
    int nRecordsPerBatch = 1000;
    int nMoveProcessedFile = 1;
    // What its paths must still be when they are used: a peer's request's stay the canonical
    // paths under the request roots they were accepted as; a hot folder's data file is no link.
    enum { pathsAsGiven = 0, pathsInRoots = 1, pathsNoLinks = 2 };
    int nPathRule = pathsAsGiven;
    // Its entry in the journal of accepted requests (none when the link keeps no journal).
    std::shared_ptr<CPrintRequestJournal> pJournal;
    CString strJournalId;

    static CPrintItem FromRequest(const PrintRequest& request);
    // The program calls this just before the first page goes out: from now on a stop in
    // between leaves the request printed in part.
    void NotePrintingStarts() const;
    // Just before a path of the request is opened or moved: TRUE when it still is what the
    // rule accepted; else FALSE, and the path and the reason are logged.
    BOOL PathHolds(const CString& strPath) const;
};

// The accepted requests not yet done, one small file each in a folder of their own, written
// whole (a new file renamed over the old), so a processor that stops at any moment finds them
// at its next start. An entry is "queued" until its printing starts, then "printing" until the
// request is done.
class CPrintRequestJournal {
public:
    struct Entry {
        CString strId;
        CPrintItem item;
        bool bPrinting = false;
    };

    explicit CPrintRequestJournal(const CString& strFolder);
    const CString& GetFolder() const { return m_strFolder; }

    // A new queued entry for the item; its id, or "" when it could not be written.
    CString Add(const CPrintItem& item);
    BOOL MarkPrinting(const CString& strId);
    void Remove(const CString& strId);
    // The entries left by processors that no longer run (never this one's own), oldest first.
    std::vector<Entry> ListLeftOver() const;
    // What a start does with the entries left over: a queued one goes to the worker again
    // (through the function, which journals it anew), one stopped while printing is named in
    // the log and its data file moved to the error folder; every entry is then removed. The
    // number of entries handled.
    int Recover(const std::function<void(const CPrintItem&)>& requeue);

private:
    CString PathOf(const CString& strId) const;
    BOOL Write(const CString& strId, const CPrintItem& item, bool bPrinting);

    CString m_strFolder;
    std::mutex m_lock;
    unsigned m_nNext = 0;
};

// What the program does with a request's template (its documents live above this library).
class CPrintRequestHost {
public:
    enum Result {
        resultPrinted = 0,
        resultTemplateNotOpen = 1,
        resultOwnData = 2,      // the data file is the template's own main source
        resultSwitchFailed = 3,
        resultPrintFailed = 4,
        resultStopped = 5,      // the program stops first: the request is left for next time
        resultMissing = 6,      // the data file does not exist (any more)
        resultUnreadable = 7,   // the data file cannot be read as data, or is read-only
        resultNoRecords = 8,    // the data file holds no record
        resultWrongFields = 9,  // the data file lacks fields the template uses
        resultPathMoved = 10,   // a path now leads elsewhere than it did when accepted
    };
    virtual ~CPrintRequestHost() = default;
    // On the worker thread: opens or activates the template, makes the data file its main
    // data, prints it in batches and puts the template's own data back. The document work
    // runs on the user-interface thread while the worker waits.
    virtual int PrintWithData(const CPrintItem& item, const CString& strTemplate)
    {
        (void)item, (void)strTemplate;
        return resultTemplateNotOpen;
    }
    // The reason the calling thread's last PrintWithData did not print, when one is known
    // (the queue's error, a question refused); empty otherwise. Taken once.
    virtual CString TakeFailureReason() { return CString(); }
};
// Null restores the default (no template ever opens).
void SetPrintRequestHost(CPrintRequestHost* pHost);
CPrintRequestHost& ThePrintRequestHost();

// The template named after a data file: its final extension replaced by ".kbt" (added when
// the name has none).
CString TemplatePathForDataFile(const CString& strDataFile);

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

    // One request: printed through the host, then its data file moved (when the request
    // moves it) into the archive folder, or into the error folder with a "Failing: " log line
    // naming the file and the reason when the template did not open, the file cannot be read,
    // holds no record, lacks the template's fields, could not be switched or the print
    // failed; a file that is gone is skipped with its line. The file stays until then, so a
    // request cut short is printed again. 100.
    static int ProcessRequest(const CPrintItem& item, int* pResult = nullptr);

protected:
    int ProcessItem(int nKind, int nValue1, void* pValue2, int nValue3) override;

private:
    Handler m_handler;
    bool m_bEnded = false;
};
