#pragma once
// Picture files by MIME type or extension: BMP, JPEG, PNG, TIFF (also several pages) and
// GIF (also animated, written with giflib). The image's dots per metre are the resolution
// written; failures answer FALSE.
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
// Every frame of the file, as ARGB32 images with their resolution.
BOOL GdiLoadImageFrames(LPCTSTR lpszFileName, std::vector<QImage>& frames);
