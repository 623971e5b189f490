#pragma once
// Internal helpers of the bitmap and picture code.
#include "gditypes.h"

#include <cstddef>

namespace fobmp {

WORD Le16(const BYTE* p);
DWORD Le32(const BYTE* p);
void Put16(BYTE* p, WORD v);
void Put32(BYTE* p, DWORD v);
// 2, 16 or 256 for 1, 4 and 8 bits, else 0.
int ColorCountForBits(int nBits);
// A 16-bit pixel: 5 bits each of red, green and blue (red highest); the top bits of each
// repeat into its low ones, so that 31 gives 255.
COLORREF Color555(WORD v);
WORD Pack555(COLORREF color);
// Aligned rows x height for the depth; FALSE when empty or above the bitmap size limit.
BOOL CheckedImageBytes(int nBits, DWORD nWidth, DWORD nHeight, std::size_t& nBytes);

// What a BMP header (and the bytes after it up to the pixel rows) describes.
struct BmpLayout {
    DWORD width = 0;
    DWORD height = 0;
    bool topDown = false;
    bool empty = false;
    int bits = 0;
    std::size_t tableOffset = 0;   // from the header's start
    std::size_t tableEntries = 0;  // present in the data, at most 2^bits
    DWORD clrUsed = 0;
    DWORD clrImportant = 0;
    LONG xRes = 0;
    LONG yRes = 0;
    std::size_t pixelBytes = 0;
};
// Checks the header against the bytes that hold it: size, depth, compression, colour table,
// and the pixel size within the bitmap limit.
BOOL ValidateBMP(const BYTE* pInfo, std::size_t nInfo, BmpLayout& out);

}  // namespace fobmp

// Writes the bytes to a temporary file beside the path and puts it in place only when all of
// it was written.
BOOL FOWriteFileReplacing(LPCTSTR lpszPath, const void* pData, std::size_t nSize);
