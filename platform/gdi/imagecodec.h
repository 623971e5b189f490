#pragma once
// Picture files written by MIME type or extension and read by their content: BMP, JPEG, PNG,
// TIFF (also several pages) and GIF (also animated, written with giflib). The image's dots per
// metre are the resolution written; failures answer FALSE.
#include "afxtypes.h"
#include "cstring.h"

#include <memory>
#include <string>
#include <vector>

class QImage;

// "image/png" for "x.png"; empty when the extension is not a picture type.
CString GdiMimeTypeForFile(LPCTSTR lpszFileName);
BOOL GdiIsEncoderAvailable(LPCTSTR lpszMimeType);
// quality 0-100 for JPEG, -1 for the default. PNG, JPEG and BMP replace the file whole; FALSE with
// the reason in pReason.
BOOL GdiSaveImageFile(const QImage& image, LPCTSTR lpszFileName, LPCTSTR lpszMimeType = nullptr, int nQuality = -1,
                      CString* pReason = nullptr);
// The bytes GdiSaveImageFile writes, without writing them; nThreads as for GdiEncodePng.
BOOL GdiEncodeImageFile(const QImage& image, LPCTSTR lpszFileName, LPCTSTR lpszMimeType, int nQuality,
                        std::string& bytes, CString* pReason = nullptr, int nThreads = 0);
// Several frames: the pages of a TIFF or the frames of an animated GIF (delay in 1/100 s).
BOOL GdiSaveImageFrames(const std::vector<QImage>& frames, LPCTSTR lpszFileName, LPCTSTR lpszMimeType = nullptr,
                        int nGifDelay = 10);
// Most a picture read from a file may take: the ARGB32 bytes of one frame, of all its frames,
// and the number of frames.
constexpr long long GdiMaxImageBytes = 256LL << 20;
constexpr long long GdiMaxFramesBytes = 512LL << 20;
constexpr int GdiMaxImageFrames = 10000;

// Every frame of the file, as ARGB32 images with their resolution. The content decides the
// format, and only BMP, JPEG, PNG, TIFF and GIF are read; a frame past the limits above is
// refused before it is decoded. On failure the reason, naming the file, goes to pstrError.
BOOL GdiLoadImageFrames(LPCTSTR lpszFileName, std::vector<QImage>& frames, CString* pstrError = nullptr);
// The same from bytes in memory (an encoded picture of one of those formats).
BOOL GdiLoadImageFramesFromData(const void* pData, std::size_t nSize, std::vector<QImage>& frames,
                                CString* pstrError = nullptr);

// A picture file whose frames come one at a time: a TIFF gets each frame as its next page at
// once, in memory; the file is written whole in place of the target when it is closed (a GIF
// with every frame, the single-frame types with the last). Failures answer FALSE; the file is
// complete once Close answers TRUE (the destructor closes it too).
class GdiMultiFrameFile {
public:
    GdiMultiFrameFile();
    ~GdiMultiFrameFile();
    GdiMultiFrameFile(const GdiMultiFrameFile&) = delete;
    GdiMultiFrameFile& operator=(const GdiMultiFrameFile&) = delete;

    // The type by MIME type or, without one, by the file's extension.
    BOOL Open(LPCTSTR lpszFileName, LPCTSTR lpszMimeType = nullptr);
    BOOL IsOpen() const { return m_p != nullptr; }
    BOOL AddFrame(const QImage& image);
    int GetFrameCount() const;
    // FALSE when nothing was added, a frame failed or the file could not be written (why in
    // pReason).
    BOOL Close(CString* pReason = nullptr);

private:
    struct State;
    std::unique_ptr<State> m_p;
};
