#pragma once
// Page images written beside the drawing: a drawn page goes to the writer while the next record
// is drawn on the calling thread. Several pages are encoded at once on the encoder threads; the
// files are written one after another in the order they were queued, by a thread of their own.
// At most a few pages wait (Queue blocks until there is room), so memory stays bounded. Every
// file is whole once Finish returns.
#include "cstring.h"

#include <QImage>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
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

    // An RGB32 image of w x h pixels for the next page: the memory of a page encoded before when
    // there is one (a page's memory comes back once it is encoded, made white by the thread that
    // encoded it), *pWhite saying so; else its pixels undefined. Null when there is no memory for it.
    QImage TakePage(int nWidth, int nHeight, bool* pWhite = nullptr);

    // Images encoded at once for n encoder threads (GdiEncoderThreads), and the threads each
    // image's encoder uses.
    static int ImagesAtOnce(int nThreads);
    static int ThreadsPerImage(int nThreads);

private:
    enum class State { Waiting, Encoding, Encoded };
    struct Job {
        QImage image;
        CString strFile, strMime;
        State state = State::Waiting;
        bool bEncoded = false;
        std::string bytes;
        CString strReason;
    };
    void Encode();
    void Write();
    // Encoder threads for the current encoder setting; called with the lock held.
    void StartEncoders();

    // The memory of encoded pages, kept while the writer lives.
    struct Shelf;
    std::shared_ptr<Shelf> m_pShelf;

    const std::size_t m_nPending;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // In the order queued: waiting, being encoded, encoded and waiting to be written.
    std::deque<Job> m_jobs;
    std::size_t m_nWaiting = 0;
    int m_nEncoding = 0;
    int m_nAtOnce = 1;
    bool m_bWriting = false;
    bool m_bFailed = false;
    CString m_strFailure;
    std::vector<CString> m_notWritten;
    bool m_bStop = false;
    std::vector<std::thread> m_encoders;
    std::thread m_writer;
};
