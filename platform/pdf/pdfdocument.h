#pragma once
// PDF pages as pictures: a document opened through poppler whose pages render into images at a
// chosen resolution, and a cache of rendered pages kept as BMP files in the user's cache folder.
#include "afxtypes.h"
#include "cstring.h"

#include <memory>

class QImage;

namespace Poppler {
class Document;
}

class CPdfDocument {
public:
    // Largest image a page renders into (pixels); larger requests fail.
    static constexpr long long nMaxPixels = 1LL << 26;

    CPdfDocument();
    ~CPdfDocument();
    CPdfDocument(const CPdfDocument&) = delete;
    CPdfDocument& operator=(const CPdfDocument&) = delete;

    // FALSE for a missing, unreadable, broken or password-protected file (the document is then
    // closed).
    BOOL Open(const CString& strPath);
    void Close();
    BOOL IsOpen() const { return m_pDoc != nullptr; }
    int GetPageCount() const;
    // The page's size in points; FALSE outside the document.
    BOOL GetPageSize(int nPage, double& dWidth, double& dHeight) const;
    // nWidth x nHeight pixels of the page from its top-left corner at the resolution (dots per
    // inch), on white; the image carries the resolution. FALSE when the page cannot be drawn.
    BOOL RenderPage(int nPage, double dDpiX, double dDpiY, int nWidth, int nHeight, QImage& image) const;

private:
    std::unique_ptr<Poppler::Document> m_pDoc;
};

// TRUE when the name ends in ".pdf" in any case or the file begins with "%PDF-".
BOOL PdfIsPdfFile(const CString& strPath);

// The folder of rendered pages: $XDG_CACHE_HOME (or ~/.cache) / "Corvane Software" / "PdfPages",
// unless one was set. Setting an empty folder returns to that default.
CString PdfGetCacheFolder();
void PdfSetCacheFolder(const CString& strFolder);

// Resolution of cached pages (dots per inch); a page of w x h points becomes
// (w x 300 / 72 + 1) x (h x 300 / 72 + 1) pixels, truncated.
constexpr double PDF_CACHE_DPI = 300.0;

// The page of the PDF file as a BMP file in the cache folder, named by a hash of the file's
// canonical path, size and modification time, so that a changed file is rendered again (older
// copies of the same file are removed from the cache). Returns the BMP's path; empty when the
// file cannot be read or rendered or the cache cannot be written. Nothing is written elsewhere.
CString PdfRenderPageToCache(const CString& strPath, int nPage = 0);
