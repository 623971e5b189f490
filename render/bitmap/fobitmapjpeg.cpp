// CFOBitmap::SaveJPEGFile through libjpeg.
#include "bitmap/fobitmap.h"

#include "bitmap/fobitmap_p.h"

#include "cstring.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// Ties libjpeg's error manager to a jump target. mgr must stay the first member: cinfo->err points
// at it, and OnJpegError casts that pointer back to the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires error_exit not to return, so control leaves through longjmp and lands in the
// setjmp branch of CompressRgb.
void OnJpegError(j_common_ptr cinfo)
{
    // The encoder's message is not shown.
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {}

// Compresses the rows (RGB, top row first) into the memory buffer; FALSE on failure.
bool CompressRgb(const std::vector<BYTE>& rgb, int width, int height, int quality, unsigned char** ppOut,
                 unsigned long* pSize)
{
    jpeg_compress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.emit_message = OnJpegMessage;
    // Armed before jpeg_create_compress, which can itself report an error. cinfo starts zeroed, so
    // jpeg_destroy_compress also works on an object that was not yet created.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, ppOut, pSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = std::size_t(width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines takes a non-const row but only reads it. The call advances
        // next_scanline, which is what ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + std::size_t(cinfo.next_scanline) * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

BOOL CFOBitmap::SaveJPEGFile(LPCTSTR lpszPath)
{
    // 65500 is libjpeg's own limit for either dimension.
    if (m_info.empty() || IsEmpty() || m_nWidth > 65500 || m_nHeight > 65500)
        return FALSE;
    AlignRows();
    std::vector<BYTE> rgb;
    try {
        rgb.resize(std::size_t(m_nWidth) * m_nHeight * 3);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    for (DWORD y = 0; y < m_nHeight; ++y) {
        BYTE* out = rgb.data() + std::size_t(y) * m_nWidth * 3;
        // Memory row 0 is the bottom of the picture while JPEG wants the top first: with height 4,
        // y = 0 reads memory row 3.
        const long memRow = long(m_nHeight - 1 - y);
        for (DWORD x = 0; x < m_nWidth; ++x) {
            const COLORREF c = GetPixelColor(long(x), memRow);
            out[3 * x] = GetRValue(c), out[3 * x + 1] = GetGValue(c), out[3 * x + 2] = GetBValue(c);
        }
    }
    unsigned char* pJpeg = nullptr;
    unsigned long nJpeg = 0;
    const bool ok = CompressRgb(rgb, int(m_nWidth), int(m_nHeight), 80, &pJpeg, &nJpeg);
    BOOL result = FALSE;
    // The file is written only after the whole image was encoded, so a failed compression never
    // reaches lpszPath.
    if (ok && pJpeg)
        result = FOWriteFileReplacing(lpszPath, pJpeg, nJpeg);
    std::free(pJpeg);
    return result;
}
