#include "pximagewriter.h"

#include "imagecodec.h"
#include "imageencode.h"
#include "sysfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Encoded pages that may wait for their turn to be written.
constexpr std::size_t kEncodedWaiting = 4;

}  // namespace

struct CPxImageWriter::Shelf {
    std::mutex mutex;
    std::vector<std::pair<void*, bool>> kept;  // and whether made white
    std::size_t nBytes = 0;
    std::size_t nMost = 0;
    std::size_t nWhitening = 0;  // pages on their way to the shelf
    bool bOpen = true;

    struct Lease {
        std::shared_ptr<Shelf> shelf;
        void* p;
        std::size_t n;
    };
    static void Return(void* pInfo)
    {
        auto* pLease = static_cast<Lease*>(pInfo);
        pLease->shelf->Give(pLease->p, pLease->n);
        delete pLease;
    }
    // A page's memory back from its encoder: made white there, off the drawing thread, when
    // several images are encoded at once; with one at a time its encoder has no time to spare,
    // and the drawing fills the page on several threads instead.
    void Give(void* p, std::size_t n)
    {
        const bool bWhiten = ImagesAtOnce(GdiEncoderThreads()) > 1;
        bool bKeep;
        {
            std::lock_guard<std::mutex> lock(mutex);
            bKeep = bOpen && n == nBytes && kept.size() + nWhitening < nMost;
            if (bKeep)
                ++nWhitening;
        }
        if (!bKeep) {
            std::free(p);
            return;
        }
        // RGB32 white: every byte 0xFF.
        if (bWhiten)
            std::memset(p, 0xFF, n);
        {
            std::lock_guard<std::mutex> lock(mutex);
            --nWhitening;
            if (bOpen && n == nBytes) {
                kept.emplace_back(p, bWhiten);
                return;
            }
        }
        std::free(p);
    }
    void* Take(std::size_t n, bool* pWhite)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (n != nBytes) {
                for (const auto& [p, bWhite] : kept)
                    std::free(p);
                kept.clear();
                nBytes = n;
            }
            if (!kept.empty()) {
                const auto [p, bWhite] = kept.back();
                kept.pop_back();
                *pWhite = bWhite;
                return p;
            }
        }
        *pWhite = false;
        return std::malloc(n);
    }
    void Close()
    {
        std::vector<std::pair<void*, bool>> gone;
        {
            std::lock_guard<std::mutex> lock(mutex);
            bOpen = false;
            gone.swap(kept);
        }
        for (const auto& [p, bWhite] : gone)
            std::free(p);
    }
};

QImage CPxImageWriter::TakePage(int nWidth, int nHeight, bool* pWhite)
{
    if (nWidth <= 0 || nHeight <= 0)
        return QImage();
    const qsizetype nStride = qsizetype(nWidth) * 4;
    const std::size_t n = static_cast<std::size_t>(nStride) * static_cast<std::size_t>(nHeight);
    {
        // As many as there can be pages on their way: waiting, being encoded, and drawn.
        std::lock_guard<std::mutex> lock(m_pShelf->mutex);
        m_pShelf->nMost = m_nPending + static_cast<std::size_t>(ImagesAtOnce(GdiEncoderThreads())) + 1;
    }
    bool bWhite = false;
    void* p = m_pShelf->Take(n, &bWhite);
    if (pWhite)
        *pWhite = bWhite;
    if (!p)
        return QImage();
    auto* pLease = new Shelf::Lease{m_pShelf, p, n};
    return QImage(static_cast<uchar*>(p), nWidth, nHeight, nStride, QImage::Format_RGB32, &Shelf::Return, pLease);
}

int CPxImageWriter::ImagesAtOnce(int nThreads) { return std::clamp(nThreads / 2, 1, 3); }

int CPxImageWriter::ThreadsPerImage(int nThreads) { return std::max(1, nThreads / ImagesAtOnce(nThreads)); }

CPxImageWriter::CPxImageWriter(int nPending)
    : m_pShelf(std::make_shared<Shelf>()),
      m_nPending(static_cast<std::size_t>(std::max(nPending, 1))),
      m_writer([this] { Write(); })
{
}

CPxImageWriter::~CPxImageWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_encoders)
        t.join();
    m_writer.join();
    // Pages still drawn elsewhere free their memory when they are done.
    m_pShelf->Close();
}

void CPxImageWriter::StartEncoders()
{
    m_nAtOnce = ImagesAtOnce(GdiEncoderThreads());
    while (static_cast<int>(m_encoders.size()) < m_nAtOnce)
        m_encoders.emplace_back([this] { Encode(); });
}

BOOL CPxImageWriter::Queue(QImage image, const CString& strFile, const CString& strMime)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    StartEncoders();
    m_changed.wait(lock, [this] {
        return m_bFailed ||
               (m_nWaiting < m_nPending && m_jobs.size() < m_nPending + static_cast<std::size_t>(m_nAtOnce) + kEncodedWaiting);
    });
    if (m_bFailed)
        return FALSE;
    Job& job = m_jobs.emplace_back();
    job.image = std::move(image);
    job.strFile = strFile;
    job.strMime = strMime;
    ++m_nWaiting;
    m_changed.notify_all();
    return TRUE;
}

BOOL CPxImageWriter::Finish(CString* pReason, std::vector<CString>* pNotWritten)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_bWriting; });
    const bool bFailed = m_bFailed;
    if (bFailed && pReason)
        *pReason = m_strFailure;
    if (pNotWritten)
        *pNotWritten = std::move(m_notWritten);
    m_bFailed = false;
    m_strFailure.Empty();
    m_notWritten.clear();
    return bFailed ? FALSE : TRUE;
}

void CPxImageWriter::Encode()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Every queued image is encoded before the encoders stop.
        m_changed.wait(lock, [this] { return (m_nWaiting > 0 && m_nEncoding < m_nAtOnce) || (m_bStop && m_nWaiting == 0); });
        if (m_nWaiting == 0)
            return;
        // The job stays where it is while it is encoded: the writer takes only encoded jobs
        // from the front, and new ones go to the back.
        Job& job = *std::find_if(m_jobs.begin(), m_jobs.end(), [](const Job& j) { return j.state == State::Waiting; });
        job.state = State::Encoding;
        --m_nWaiting;
        ++m_nEncoding;
        // After a failure the rest is not written: the run stops there.
        const bool bSkip = m_bFailed;
        const int nThreads = ThreadsPerImage(GdiEncoderThreads());
        m_changed.notify_all();
        lock.unlock();
        std::string bytes;
        CString strReason;
        const BOOL bEncoded = !bSkip && GdiEncodeImageFile(job.image, job.strFile.GetString(), job.strMime.GetString(), -1,
                                                           bytes, &strReason, nThreads);
        job.image = QImage();
        lock.lock();
        job.bytes = std::move(bytes);
        job.strReason = strReason;
        job.bEncoded = bEncoded != FALSE;
        job.state = State::Encoded;
        --m_nEncoding;
        m_changed.notify_all();
    }
}

void CPxImageWriter::Write()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // In the order queued; every queued image is written before the writer stops.
        m_changed.wait(lock, [this] {
            return (!m_jobs.empty() && m_jobs.front().state == State::Encoded) || (m_bStop && m_jobs.empty());
        });
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_bWriting = true;
        const bool bSkip = m_bFailed;
        m_changed.notify_all();
        lock.unlock();
        CString strReason = job.strReason;
        const BOOL bWritten = !bSkip && job.bEncoded && WriteFileReplacing(job.strFile, job.bytes, &strReason);
        lock.lock();
        m_bWriting = false;
        if (!bWritten) {
            if (!m_bFailed)
                m_strFailure = u"Cannot write the page image \"" + job.strFile + u"\": " + strReason;
            m_bFailed = true;
            m_notWritten.push_back(job.strFile);
        }
        m_changed.notify_all();
    }
}
