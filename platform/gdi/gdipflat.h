#pragma once
// The flat GDI+ calls the picture dialogs use: a probe bitmap that tells whether the image
// layer is running (it runs while the Qt application object exists), and the list of picture
// decoders, from the formats the image reader supports, with the descriptions and extension
// lists GDI+ gives them.
#include "gdiplus.h"

#include <string>
#include <vector>

namespace Gdiplus {

struct GpImage;
struct GpBitmap;

struct CodecClsid {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {};
};

// One decoder. The texts point into the buffer that GdipGetImageDecoders fills.
struct ImageCodecInfo {
    CodecClsid Clsid;
    const char16_t* CodecName = nullptr;
    const char16_t* FormatDescription = nullptr;
    const char16_t* FilenameExtension = nullptr;  // "*.BMP;*.DIB"
    const char16_t* MimeType = nullptr;
};

Status GdipCreateBitmapFromScan0(int nWidth, int nHeight, int nStride, PixelFormat format, BYTE* pScan0, GpBitmap** ppBitmap);
Status GdipDisposeImage(GpImage* pImage);
inline Status GdipDisposeImage(GpBitmap* pBitmap) { return GdipDisposeImage(reinterpret_cast<GpImage*>(pBitmap)); }
// The decoder count and the bytes their records and texts take.
Status GdipGetImageDecodersSize(UINT* pnNum, UINT* pnSize);
// Fills a buffer of that size: the records first, then their texts.
Status GdipGetImageDecoders(UINT nNum, UINT nSize, ImageCodecInfo* pDecoders);

// The image reader's format names the decoders come from ("bmp", "jpg", ...), in place of the
// reader's own list; ResetImageDecoderFormats goes back to the reader's.
void SetImageDecoderFormats(const std::vector<std::string>& formats);
void ResetImageDecoderFormats();

}  // namespace Gdiplus
