#pragma once
// Picture files written by MIME type or extension and read by their content: BMP, JPEG, PNG,
// TIFF (also several pages) and GIF (also animated, written with giflib). The image's dots per
// metre are the resolution written; failures answer FALSE.
#include "afxtypes.h"
#include "cstring.h"

#include <vector>

class QImage;

// "image/png" for "x.png"; empty when the extension is not a picture type.
CString GdiMimeTypeForFile(LPCTSTR lpszFileName);
BOOL GdiIsEncoderAvailable(LPCTSTR lpszMimeType);
// quality 0-100 for JPEG, -1 for the default.
BOOL GdiSaveImageFile(const QImage& image, LPCTSTR lpszFileName, LPCTSTR lpszMimeType = nullptr, int nQuality = -1);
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
