#pragma once
// Page images written beside the drawing: a drawn page goes to a writer thread while the next
// record is drawn on the calling thread. At most a few pages wait (Queue blocks until there is
// room), so memory stays bounded. Every file is whole once Finish returns.
#include "cstring.h"

#include <QImage>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class CPxImageWriter {
public:
    explicit CPxImageWriter(int nPending = 2);
    ~CPxImageWriter();
    CPxImageWriter(const CPxImageWriter&) = delete;
    CPxImageWriter& operator=(const CPxImageWriter&) = delete;

    // The image saved as the file by the encoder of the MIME type, later. FALSE (and nothing
    // queued) when a write queued before has failed.
    BOOL Queue(QImage image, const CString& strFile, const CString& strMime);
    // Waits until every queued image is written; FALSE when one of them failed since the last
    // Finish, with the first failure's reason and the files left unwritten (the failed one and
    // those queued after it).
    BOOL Finish(CString* pReason = nullptr, std::vector<CString>* pNotWritten = nullptr);

private:
    struct Job {
        QImage image;
        CString strFile, strMime;
    };
    void Work();

    const std::size_t m_nPending;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_bBusy = false;
    bool m_bFailed = false;
    CString m_strFailure;
    std::vector<CString> m_notWritten;
    bool m_bStop = false;
    std::thread m_thread;
};
