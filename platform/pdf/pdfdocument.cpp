/*
 * Renders PDF pages through poppler and keeps the results as BMP files that later calls can reuse.
 * PdfRenderPageToCache drives the whole path: it derives a file name from the PDF's path and
 * state, returns at once if that file exists, and otherwise opens a temporary CPdfDocument,
 * renders, writes and then removes outdated copies. CPdfDocument can also be used alone; its
 * queries fail or return 0 until Open succeeds. The only state shared between calls is the cache
 * folder setting, which is guarded by a mutex.
 */
#include "pdfdocument.h"
#include "sysfile.h"

#include <poppler-qt6.h>

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

namespace {

// Text crosses between CString and QString as UTF-8 in both directions.
QString Q(const CString& s) { return QString::fromUtf8(s.ToUtf8().c_str()); }
CString C(const QString& s) { return CString::FromUtf8(s.toUtf8().toStdString()); }

std::mutex g_folderLock;
CString g_strCacheFolder;

CString DefaultCacheFolder()
{
    std::string base;
    // A relative XDG_CACHE_HOME is ignored and HOME is tried instead. With neither usable the
    // result is empty, which makes PdfRenderPageToCache give up before rendering.
    if (const char* p = std::getenv("XDG_CACHE_HOME"); p && p[0] == '/')
        base = p;
    else if (const char* h = std::getenv("HOME"); h && h[0])
        base = std::string(h) + "/.cache";
    else
        return CString();
    return CString::FromUtf8(base + "/Corvane Software/PdfPages");
}

QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

}  // namespace

CPdfDocument::CPdfDocument() = default;
CPdfDocument::~CPdfDocument() = default;

BOOL CPdfDocument::Open(const CString& strPath)
{
    // Closing first means a failed load never leaves the previous document open.
    Close();
    if (strPath.IsEmpty())
        return FALSE;
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(Q(strPath));
    // A document that still needs a password is dropped here, before m_pDoc is set, so IsOpen
    // stays false.
    if (!doc || doc->isLocked())
        return FALSE;
    doc->setRenderHint(Poppler::Document::Antialiasing, true);
    doc->setRenderHint(Poppler::Document::TextAntialiasing, true);
    m_pDoc = std::move(doc);
    return TRUE;
}

void CPdfDocument::Close() { m_pDoc.reset(); }

int CPdfDocument::GetPageCount() const { return m_pDoc ? m_pDoc->numPages() : 0; }

BOOL CPdfDocument::GetPageSize(int nPage, double& dWidth, double& dHeight) const
{
    if (!m_pDoc || nPage < 0 || nPage >= m_pDoc->numPages())
        return FALSE;
    const std::unique_ptr<Poppler::Page> page = m_pDoc->page(nPage);
    if (!page)
        return FALSE;
    const QSizeF size = page->pageSizeF();
    dWidth = size.width();
    dHeight = size.height();
    return TRUE;
}

BOOL CPdfDocument::RenderPage(int nPage, double dDpiX, double dDpiY, int nWidth, int nHeight, QImage& image) const
{
    // The negated comparisons also reject NaN, which a plain "<= 0" would let through. The product
    // is taken as long long because 65536 x 65536 would overflow an int; the limit of 2^26 pixels
    // still admits 8192 x 8192.
    if (!m_pDoc || nPage < 0 || nPage >= m_pDoc->numPages() || nWidth <= 0 || nHeight <= 0 || !(dDpiX > 0) ||
        !(dDpiY > 0) || static_cast<long long>(nWidth) * nHeight > nMaxPixels)
        return FALSE;
    const std::unique_ptr<Poppler::Page> page = m_pDoc->page(nPage);
    if (!page)
        return FALSE;
    // Drawn into a local image, so the caller's image is untouched on failure.
    QImage rendered = page->renderToImage(dDpiX, dDpiY, 0, 0, nWidth, nHeight);
    if (rendered.isNull())
        return FALSE;
    // QImage stores dots per metre: 300 / 0.0254 is 11811.02, kept as 11811.
    rendered.setDotsPerMeterX(static_cast<int>(std::lround(dDpiX / 0.0254)));
    rendered.setDotsPerMeterY(static_cast<int>(std::lround(dDpiY / 0.0254)));
    image = std::move(rendered);
    return TRUE;
}

BOOL PdfIsPdfFile(const CString& strPath)
{
    if (strPath.IsEmpty())
        return FALSE;
    // The name alone decides here, without opening the file; a missing "x.PDF" also gives TRUE.
    if (strPath.GetLength() >= 4 && strPath.Right(4).CompareNoCase(u".pdf") == 0)
        return TRUE;
    QFile file(Q(strPath));
    if (!file.open(QIODevice::ReadOnly))
        return FALSE;
    return file.read(5) == QByteArray("%PDF-") ? TRUE : FALSE;
}

CString PdfGetCacheFolder()
{
    std::lock_guard<std::mutex> lock(g_folderLock);
    // The default is worked out on each call, so it follows changes in the environment until a
    // folder is set.
    return g_strCacheFolder.IsEmpty() ? DefaultCacheFolder() : g_strCacheFolder;
}

void PdfSetCacheFolder(const CString& strFolder)
{
    std::lock_guard<std::mutex> lock(g_folderLock);
    g_strCacheFolder = strFolder;
}

CString PdfRenderPageToCache(const CString& strPath, int nPage)
{
    if (strPath.IsEmpty() || nPage < 0)
        return CString();
    // The key: where the file really is, how long it is and when it last changed.
    std::error_code ec;
    // Resolves symbolic links and relative parts, so different spellings of one file's path share
    // a cache entry.
    const std::filesystem::path canonical = std::filesystem::canonical(std::filesystem::path(strPath.ToUtf8()), ec);
    if (ec || !std::filesystem::is_regular_file(canonical, ec))
        return CString();
    const auto size = std::filesystem::file_size(canonical, ec);
    if (ec)
        return CString();
    const auto stamp = std::filesystem::last_write_time(canonical, ec);
    if (ec)
        return CString();
    const QByteArray pathBytes = QByteArray::fromStdString(canonical.string());
    const QString pathHash = Hex(QCryptographicHash::hash(pathBytes, QCryptographicHash::Sha1));
    QByteArray state = pathBytes;
    // The zero bytes keep the fields apart, since a path cannot contain one. Without them, path
    // "a1" with size 2 and path "a" with size 12 would give the same bytes.
    state += '\0';
    state += QByteArray::number(static_cast<qulonglong>(size));
    state += '\0';
    state += QByteArray::number(static_cast<qlonglong>(stamp.time_since_epoch().count()));
    const QString stateHash = Hex(QCryptographicHash::hash(state, QCryptographicHash::Sha1)).left(16);

    const CString strFolder = PdfGetCacheFolder();
    if (strFolder.IsEmpty())
        return CString();
    const QString folder = Q(strFolder);
    const QString suffix = QStringLiteral(".[%1].bmp").arg(nPage);
    // The name is path hash, state hash, page. The first part survives changes to the PDF, which
    // is how the cleanup at the end finds older copies; the second part changes with size or time.
    const QString name = pathHash + QLatin1Char('.') + stateHash + suffix;
    const QString target = QDir(folder).filePath(name);
    if (QFileInfo(target).isFile())
        return C(target);

    CPdfDocument doc;
    double w = 0, h = 0;
    if (!doc.Open(CString::FromUtf8(canonical.string())) || doc.GetPageCount() <= 0 || !doc.GetPageSize(nPage, w, h))
        return CString();
    const double dw = w * PDF_CACHE_DPI / 72.0 + 1, dh = h * PDF_CACHE_DPI / 72.0 + 1;
    // Tested as doubles before the casts to int, so NaN, infinite or huge sizes never reach them.
    // A page of 612 x 792 points gives 2551 x 3301 pixels, well within the limit.
    if (!(dw >= 1 && dh >= 1) || dw * dh > static_cast<double>(CPdfDocument::nMaxPixels))
        return CString();
    QImage image;
    if (!doc.RenderPage(nPage, PDF_CACHE_DPI, PDF_CACHE_DPI, static_cast<int>(dw), static_cast<int>(dh), image))
        return CString();
    image = image.convertToFormat(QImage::Format_RGB888);

    if (!QDir().mkpath(folder))
        return CString();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding goes to memory first, so a failure here leaves the cache folder without a partial
    // picture.
    if (!image.save(&buffer, "BMP"))
        return CString();
    const BOOL bWritten = WriteFileReplacing(
        C(target),
        [&bytes](const FileAppend& append) { return append(bytes.constData(), static_cast<std::size_t>(bytes.size())); },
        nullptr, 0600);
    if (!bWritten)
        return CString();
    // Older renderings of the same file go.
    const QStringList same = QDir(folder).entryList(QStringList{pathHash + QStringLiteral(".*")}, QDir::Files);
    for (const QString& s : same)
        if (s != name && s.endsWith(suffix))
            QFile::remove(QDir(folder).filePath(s));
    return C(target);
}
