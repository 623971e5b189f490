/*
 * Reads a metafile into memory, converts a Windows metafile to the enhanced form, plays it onto a
 * white 96-dpi surface and takes the pixels from there. Only the last call touches the held
 * picture, so earlier failures keep it.
 */
#include "bitmap/fobitmap.h"

#include "picture/foimagemetafile.h"

#include "dc.h"
#include "exception.h"
#include "file.h"
#include "gdiobj.h"

#include <cstring>
#include <new>

BOOL CFOBitmap::LoadMetaFile(LPCTSTR lpszPath)
{
    std::vector<BYTE> data, emf;
    try {
        CFile file;
        if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite))
            return FALSE;
        const ULONGLONG length = file.GetLength();
        // A minimum of 40 bytes also covers the 22-byte placeable header and the size field read
        // up to meta[9], which is byte 31 of the file.
        if (length < 40 || length > nMaxPixelBytes)
            return FALSE;
        data.resize(std::size_t(length));
        if (file.Read(data.data(), UINT(data.size())) != data.size())
            return FALSE;
    } catch (const CException&) {
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (FOIsEnhMetaFile(data.data(), data.size())) {
        emf.swap(data);
    } else {
        // A Windows metafile after the 22-byte placeable header.
        FOPlaceableHeader header;
        std::memcpy(header.bytes, data.data(), 22);
        if (header.Key() != FOPlaceableHeader::nKey)
            return FALSE;
        const BYTE* meta = data.data() + 22;
        const std::size_t left = data.size() - 22;
        // The size field counts 16-bit words, hence the doubling: 100 words make 200 bytes.
        const std::size_t bytes =
            std::size_t(DWORD(meta[6]) | (DWORD(meta[7]) << 8) | (DWORD(meta[8]) << 16) | (DWORD(meta[9]) << 24)) * 2;
        if (bytes > left || !FOWinMetaFileToEnh(meta, bytes, &header, emf))
            return FALSE;
    }
    CSize size;
    if (!FOGetEnhMetafilePixelSize(emf, size) || size.cx <= 0 || size.cy <= 0 ||
        std::size_t(size.cx) * std::size_t(size.cy) * 4 > nMaxPixelBytes)
        return FALSE;
    CImageDC dc(size.cx, size.cy, 96, RGB(255, 255, 255));
    if (!FOPlayEnhMetaFile(&dc, emf, CRect(0, 0, size.cx, size.cy)))
        return FALSE;
    dc.Flush();
    return CreateFromHBitmap(&dc, &dc.GetBitmap());
}
