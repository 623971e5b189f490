#include "pximagewriter.h"

#include "imagecodec.h"

#include <algorithm>
#include <utility>

CPxImageWriter::CPxImageWriter(int nPending)
    : m_nPending(static_cast<std::size_t>(std::max(nPending, 1))), m_thread([this] { Work(); })
{
}

CPxImageWriter::~CPxImageWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

BOOL CPxImageWriter::Queue(QImage image, const CString& strFile, const CString& strMime)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_bFailed || m_jobs.size() < m_nPending; });
    if (m_bFailed)
        return FALSE;
    m_jobs.push_back(Job{std::move(image), strFile, strMime});
    m_changed.notify_all();
    return TRUE;
}

BOOL CPxImageWriter::Finish(CString* pReason, std::vector<CString>* pNotWritten)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_bBusy; });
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

void CPxImageWriter::Work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Queued images are written before the writer stops.
        m_changed.wait(lock, [this] { return m_bStop || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_bBusy = true;
        // After a failure the rest is not written: the run stops there.
        const bool bSkip = m_bFailed;
        m_changed.notify_all();
        lock.unlock();
        CString strReason;
        const BOOL bWritten =
            !bSkip && GdiSaveImageFile(job.image, job.strFile.GetString(), job.strMime.GetString(), -1, &strReason);
        job.image = QImage();
        lock.lock();
        m_bBusy = false;
        if (!bWritten) {
            if (!m_bFailed)
                m_strFailure = u"Cannot write the page image \"" + job.strFile + u"\": " + strReason;
            m_bFailed = true;
            m_notWritten.push_back(job.strFile);
        }
        m_changed.notify_all();
    }
}
