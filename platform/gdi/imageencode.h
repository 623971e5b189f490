#pragma once
// Fast encoders for pictures written in bulk (page images): the smallest exact form of the
// pixels (palette, grey, RGB or RGBA), a fast deflate, the work spread over threads.
#include <QList>
#include <QRgb>

#include <functional>
#include <string>

class QImage;
typedef struct tiff TIFF;

// The form the pixels of an image allow: at most 256 colours give a palette, only grey opaque
// pixels grey levels, else RGB (opaque) or RGBA.
struct GdiPixelForm {
    bool bOpaque = true;
    bool bGrey = true;
    QList<QRgb> palette;  // filled when there are at most 256 colours (unpremultiplied ARGB)
};
GdiPixelForm GdiAnalyzePixels(const QImage& image);

// The image without alpha for JPEG and BMP files: grey levels when every pixel is grey, with
// bPalette a palette when there are at most 256 colours, else RGB32.
QImage GdiSmallestOpaqueForm(const QImage& image, bool bPalette);

// The image as PNG bytes in the form above, with its resolution (pHYs) and its text keys;
// nThreads 0 uses GdiEncoderThreads(); the bytes are the same for any number of threads.
bool GdiEncodePng(const QImage& image, std::string& out, int nThreads = 0);

// The image as the next page (directory) of a TIFF file in the form above (a palette only when
// opaque), deflated fast; nPages 0 writes no page tags (a lone frame), -1 tags a page of a file
// whose page count is not known yet.
bool GdiWriteTiffPage(TIFF* tif, const QImage& image, int nIndex, int nPages);

// f(0) .. f(nParts - 1) on the calling thread and up to nThreads - 1 of the encoders' threads;
// returns when every part has run.
void GdiRunParts(int nParts, int nThreads, const std::function<void(int)>& f);

// Threads the encoders use for one image; 0 (the default) is every core.
void GdiSetEncoderThreads(int nThreads);
int GdiEncoderThreads();
