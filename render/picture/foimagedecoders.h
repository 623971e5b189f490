#pragma once
// Decoder bitmaps: a CFOBitmap whose LoadImageFile reads one compressed format (JPEG through
// libjpeg, PNG through libpng, Truevision TGA, ZSoft PCX) into 8-bit palette or 24-bit rows,
// and which reads the same format from a program resource. A failed load keeps the picture.
#include "bitmap/fobitmap.h"

#include <cstddef>

class FOImageSource;

class CFOImageJPEG : public CFOBitmap {
    DECLARE_DYNCREATE(CFOImageJPEG)
public:
    BOOL LoadImageFile(LPCTSTR lpszPath) override;
    BOOL LoadResourceImage(UINT nID, LPCTSTR lpszType);
};

class CFOImagePNG : public CFOBitmap {
    DECLARE_DYNCREATE(CFOImagePNG)
public:
    BOOL LoadImageFile(LPCTSTR lpszPath) override;
    BOOL LoadResourceImage(UINT nID, LPCTSTR lpszType);
};

class CFOImageTGA : public CFOBitmap {
    DECLARE_DYNCREATE(CFOImageTGA)
public:
    BOOL LoadImageFile(LPCTSTR lpszPath) override;
    BOOL LoadResourceImage(UINT nID, LPCTSTR lpszType);
};

class CFOImagePCX : public CFOBitmap {
    DECLARE_DYNCREATE(CFOImagePCX)
public:
    BOOL LoadImageFile(LPCTSTR lpszPath) override;
    BOOL LoadResourceImage(UINT nID, LPCTSTR lpszType);
};

// The decoders on bytes in memory; the bitmap is replaced only on success.
BOOL FODecodeJPEG(const BYTE* pData, std::size_t nSize, CFOBitmap& bitmap);
BOOL FODecodePNG(const BYTE* pData, std::size_t nSize, CFOBitmap& bitmap);
BOOL FODecodeTGA(const BYTE* pData, std::size_t nSize, CFOBitmap& bitmap);
BOOL FODecodePCX(const BYTE* pData, std::size_t nSize, CFOBitmap& bitmap);

// One PNG image from the source (after its 8-byte signature when bSignatureRead). Pixels with
// alpha are laid over crBackground into a 24-bit image; with bKeepAlpha such images become
// 32-bit with the alpha in the fourth byte instead. Reads up to and including the IEND chunk.
BOOL FODecodePNGStream(FOImageSource& source, bool bSignatureRead, CFOBitmap& bitmap,
                       COLORREF crBackground = 0xFFFFFF, bool bKeepAlpha = false);

// The whole file, refused above nMaxBytes.
BOOL FOReadFileBytes(LPCTSTR lpszPath, std::vector<BYTE>& bytes, std::size_t nMaxBytes = std::size_t(256) << 20);
