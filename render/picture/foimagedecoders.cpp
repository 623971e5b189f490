/*
 * Decodes JPEG, PNG, TGA and PCX data into CFOBitmap objects. The load methods at the end fetch
 * the bytes of a file or resource and pass them to one of the FODecode functions, which checks the
 * header and the stated sizes, unpacks the pixels into a plain buffer and hands them row by row to
 * FillBitmap. Results are built in temporary bitmaps and taken over at the end, so a failed decode
 * leaves the target as it was. The JPEG and PNG libraries report errors by longjmp, which is why
 * their calls sit in inner functions whose buffers belong to the caller.
 */
#include "picture/foimagedecoders.h"

#include "bitmap/fobitmap_p.h"
#include "picture/foimagesource.h"
#include "picture/foresource.h"

#include "file.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

IMPLEMENT_DYNCREATE(CFOImageJPEG, CFOBitmap)
IMPLEMENT_DYNCREATE(CFOImagePNG, CFOBitmap)
IMPLEMENT_DYNCREATE(CFOImageTGA, CFOBitmap)
IMPLEMENT_DYNCREATE(CFOImagePCX, CFOBitmap)

using namespace fobmp;

// An empty file succeeds with no bytes, and the decoders then refuse it by its size. After a
// failure the vector may already have been resized, so its contents mean nothing.
BOOL FOReadFileBytes(LPCTSTR lpszPath, std::vector<BYTE>& bytes, std::size_t nMaxBytes)
{
    if (!lpszPath)
        return FALSE;
    std::FILE* fp = std::fopen(AfxPathToUtf8(lpszPath).c_str(), "rb");
    if (!fp)
        return FALSE;
    BOOL ok = FALSE;
    if (std::fseek(fp, 0, SEEK_END) == 0) {
        const long size = std::ftell(fp);
        if (size >= 0 && std::size_t(size) <= nMaxBytes && std::fseek(fp, 0, SEEK_SET) == 0) {
            try {
                bytes.resize(std::size_t(size));
                // Reads the file as one item of the full size, so a short read gives 0 and fails.
                ok = size == 0 || std::fread(bytes.data(), std::size_t(size), 1, fp) == 1;
            } catch (const std::bad_alloc&) {
                ok = FALSE;
            }
        }
    }
    std::fclose(fp);
    return ok;
}

namespace {

// Fills a bitmap of the depth from top-down rows through a per-row writer, then completes it.
template <typename RowFn>
BOOL FillBitmap(CFOBitmap& out, DWORD w, DWORD h, int bits, const RGBQUAD* table, int nTable, RowFn fill)
{
    // Rows are written to a temporary bitmap; when a row writer stops halfway, the caller's bitmap
    // has not been touched.
    CFOBitmap tmp;
    if (!tmp.Create(w, h, bits, FALSE))
        return FALSE;
    // The table of a 1- or 4-bit bitmap holds 2 or 16 entries.
    const int nCopy = std::min(nTable, ColorCountForBits(bits));
    if (table && nCopy > 0) {
        RGBQUAD* dst = tmp.GetColorTable();
        if (dst)
            std::memcpy(dst, table, sizeof(RGBQUAD) * std::size_t(nCopy));
    }
    std::vector<BYTE*> rows;
    tmp.GetRowPointers(rows);
    for (DWORD y = 0; y < h; ++y)
        if (!rows[y] || !fill(y, rows[y]))
            return FALSE;
    tmp.CompleteImage();
    return out.TakeOver(tmp);
}

// Entry i is grey level i, so 8-bit grey samples can be stored directly as palette indices.
void GrayTable(RGBQUAD* t)
{
    for (int i = 0; i < 256; ++i)
        t[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
}

// Loads through a memory decoder into a temporary bitmap; the target changes only on success.
template <typename Decode>
BOOL LoadWith(CFOBitmap& self, const BYTE* p, std::size_t n, Decode decode)
{
    CFOBitmap tmp;
    if (!decode(p, n, tmp))
        return FALSE;
    return self.TakeOver(tmp) && self.UpdateImageInfo();
}

// The decoder gets a possibly null pointer and size 0 for an empty file, so each decoder must
// check both before reading.
template <typename Decode>
BOOL LoadFileWith(CFOBitmap& self, LPCTSTR lpszPath, Decode decode)
{
    std::vector<BYTE> bytes;
    if (!FOReadFileBytes(lpszPath, bytes))
        return FALSE;
    return LoadWith(self, bytes.data(), bytes.size(), decode);
}

// Decodes straight from the memory that the resource lookup points to, without a buffer in
// between.
template <typename Decode>
BOOL LoadResourceWith(CFOBitmap& self, UINT nID, LPCTSTR lpszType, Decode decode)
{
    const BYTE* p = nullptr;
    std::size_t n = 0;
    if (!FOFindResource(lpszType, nID, p, n))
        return FALSE;
    return LoadWith(self, p, n, decode);
}

// ---------------------------------------------------------------------------------------
// JPEG

struct DecodeJpegError {
    // Must stay the first member: libjpeg only knows a pointer to this part, and the handlers cast
    // it back to the whole structure.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool truncated;
};

// libjpeg requires that this handler does not return; it jumps back to the setjmp in
// JpegDecodeInner.
void JpegErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<DecodeJpegError*>(cinfo->err)->jump, 1); }

// Pixel bytes a byte of coded data is allowed to give before the rows are there.
constexpr std::size_t kJpegFillRatio = 256;

// A progressive file is decoded scan by scan over the whole picture: a few bytes can state
// thousands of scans.
constexpr int kMaxJpegScans = 1000;

// libjpeg calls this repeatedly while it works, also during the long pass over a progressive file,
// so the scan limit takes effect before all scans have been read.
void JpegProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans)
        JpegErrorExit(cinfo);
}

// Negative levels are warnings about damaged data, others are trace messages. Apart from the two
// codes below they are dropped, and decoding goes on.
void JpegMessage(j_common_ptr cinfo, int level)
{
    auto* err = reinterpret_cast<DecodeJpegError*>(cinfo->err);
    // A file or a scan whose data ends before the picture does is refused: stop at once rather
    // than decode the rest as grey.
    if (level < 0 && (err->mgr.msg_code == JWRN_JPEG_EOF || err->mgr.msg_code == JWRN_HIT_MARKER)) {
        err->truncated = true;
        JpegErrorExit(cinfo);
    }
}

// Owned by FODecodeJPEG, outside the function that longjmp returns to, so the pixel buffer is
// still destroyed properly after an error.
struct JpegOut {
    std::vector<BYTE> pixels;
    DWORD width = 0, height = 0;
    int components = 0;
    bool cmyk = false, adobe = false;
};

// Keep locals with destructors out of this function: a libjpeg error jumps to the setjmp below
// without running them. A bad_alloc from growing the pixels passes to FODecodeJPEG, which catches
// it.
bool JpegDecodeInner(jpeg_decompress_struct* cinfo, DecodeJpegError* err, const BYTE* p, std::size_t n, JpegOut* out)
{
    if (setjmp(err->jump))
        return false;
    jpeg_mem_src(cinfo, p, static_cast<unsigned long>(n));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    // libjpeg converts YCCK only as far as CMYK and does not turn CMYK into RGB, so four-component
    // pictures leave here as CMYK and FODecodeJPEG does the rest.
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE: cinfo->out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK: cinfo->out_color_space = JCS_CMYK; break;
    default: cinfo->out_color_space = JCS_RGB; break;
    }
    // Gives the output size without starting the decoder, so an oversized picture is refused
    // before the large buffers are allocated.
    jpeg_calc_output_dimensions(cinfo);
    std::size_t bytes = 0;
    if (!CheckedImageBytes(8 * cinfo->output_components, cinfo->output_width, cinfo->output_height, bytes))
        return false;
    jpeg_start_decompress(cinfo);
    out->width = cinfo->output_width;
    out->height = cinfo->output_height;
    out->components = cinfo->output_components;
    out->cmyk = cinfo->out_color_space == JCS_CMYK;
    out->adobe = cinfo->saw_Adobe_marker;
    if (out->components != 1 && out->components != 3 && out->components != 4)
        return false;
    const std::size_t stride = std::size_t(out->width) * out->components;
    // The rows grow as they decode, so that a few bytes stating a large picture take little.
    out->pixels.reserve(std::min(stride * out->height, n * kJpegFillRatio));
    while (cinfo->output_scanline < cinfo->output_height) {
        // Growing may move the buffer, so the row pointer is taken anew after each resize.
        out->pixels.resize(out->pixels.size() + stride);
        JSAMPROW row = out->pixels.data() + std::size_t(cinfo->output_scanline) * stride;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// ---------------------------------------------------------------------------------------
// PNG

void PngRead(png_structp png, png_bytep data, std::size_t n)
{
    // png_error does not return. It reaches PngErrorFn, which jumps to the setjmp in
    // PngDecodeInner, so libpng never goes on with a partly filled buffer.
    auto* src = static_cast<FOImageSource*>(png_get_io_ptr(png));
    if (n > std::size_t(LONG_MAX) || !src->Read(data, long(n)))
        png_error(png, "read");
}

void PngErrorFn(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Warnings are swallowed and decoding continues; without this handler libpng would print them.
void PngWarnFn(png_structp, png_const_charp) {}

// Owned by the caller of PngDecodeInner for the same reason as JpegOut: its vectors must outlive a
// longjmp.
struct PngOut {
    std::vector<BYTE> pixels;
    std::vector<png_bytep> rows;
    DWORD width = 0, height = 0;
    int kind = 0;  // 0 palette, 1 grey, 2 RGBA
    RGBQUAD table[256] = {};
};

// Deflate packs at most 1032 bytes into one.
constexpr std::size_t kMaxDeflateRatio = 1032;

// Every chunk up to IEND lies within the stream: libpng reserves what a chunk states before it
// finds the data missing. The stream is left where it was.
bool PngChunksFit(FOImageSource& source, bool bSignatureRead)
{
    const long start = source.Tell(), size = source.Size();
    if (start < 0 || size <= 0 || start > size)
        return false;
    // With the signature already read the stream stands at the first chunk; otherwise its 8 bytes
    // are skipped.
    long pos = start + (bSignatureRead ? 0 : 8);
    for (;;) {
        DWORD length = 0;
        BYTE type[4];
        // A chunk takes at least 12 bytes: length, type and checksum of 4 each. Passing this test
        // also keeps size - pos - 12 below from going negative.
        if (pos > size - 12 || !source.Seek(pos, 0) || !source.ReadBigEndian32(length) || !source.Read(type, 4))
            return false;
        // The first comparison keeps the length within the range of a 32-bit long before the cast.
        if (length > 0x7FFFFFFF || long(length) > size - pos - 12)
            return false;
        // An IHDR chunk of 13 data bytes at position 8 moves on to 8 + 12 + 13 = 33.
        pos += 12 + long(length);
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    // libpng is to read the same chunks again, so the stream goes back to where the walk began.
    return source.Seek(start, 0);
}

bool PngDecodeInner(png_structp png, png_infop info, FOImageSource& source, bool bSignatureRead, PngOut* out)
{
    if (!PngChunksFit(source, bSignatureRead))
        return false;
    // Every libpng call that can fail must come after this line, and no local with a destructor
    // may be added, since the jump would skip it.
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Tells libpng that the caller has consumed the signature, so that it starts with the first
    // chunk.
    if (bSignatureRead)
        png_set_sig_bytes(png, 8);
    png_set_user_limits(png, 65535, 65535);
    png_set_chunk_malloc_max(png, 16u << 20);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, color = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &color, &interlace, nullptr, nullptr);
    std::size_t bytes = 0;
    // Checks at 32 bits a pixel, the largest format built here, whichever one is chosen below.
    if (!CheckedImageBytes(32, w, h, bytes))
        return false;
    // The filtered rows, a byte each before the row, must fit in what remains of the stream.
    const long size = source.Size(), pos = source.Tell();
    // This uses the row size as stored in the file, so it must come before the transformations are
    // applied. An 8-bit RGB picture of 1000 x 1000 has 3001 bytes a row with the filter byte;
    // 3001000 / 1032 = 2907, so it is refused when fewer than 2907 bytes remain.
    if (size > 0 && pos >= 0 && pos <= size &&
        (png_get_rowbytes(png, info) + 1) * h / kMaxDeflateRatio > std::size_t(size - pos))
        return false;
    // A tRNS chunk gives palette, grey or RGB pictures transparency and sends them down the RGBA
    // branch.
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (depth == 16)
        png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_PALETTE && !trns) {
        out->kind = 0;
        // Spreads indices of less than 8 bits to one per byte without scaling them, so they still
        // fit the palette.
        png_set_packing(png);
        png_colorp palette = nullptr;
        int num = 0;
        if (png_get_PLTE(png, info, &palette, &num) && palette)
            for (int i = 0; i < num && i < 256; ++i)
                out->table[i] = RGBQUAD{palette[i].blue, palette[i].green, palette[i].red, 0};
    } else if (color == PNG_COLOR_TYPE_GRAY && !trns) {
        out->kind = 1;
        // Unlike packing, this scales the samples to the full range: a 2-bit value of 2 becomes
        // 170, which the grey table then shows as level 170.
        if (depth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        GrayTable(out->table);
    } else {
        out->kind = 2;
        // Turns palette indices into RGB, low-depth grey into 8 bits and a tRNS chunk into an
        // alpha channel. The two steps below supply what is still lacking for four bytes a pixel.
        png_set_expand(png);
        if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        // Pictures without any transparency get a constant opaque alpha byte, so the reader can
        // treat every row as RGBA.
        if (!(color & PNG_COLOR_MASK_ALPHA) && !trns)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    // Lets png_read_image run all passes of an interlaced picture and deliver complete rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // The callers copy w or 4 * w bytes from a row, so any other row size after the
    // transformations is refused.
    if (rowBytes != std::size_t(w) * (out->kind == 2 ? 4 : 1))
        return false;
    out->width = w;
    out->height = h;
    out->pixels.resize(rowBytes * h);
    out->rows.resize(h);
    // The pointers stay valid only as long as the pixel vector is not resized again.
    for (png_uint_32 y = 0; y < h; ++y)
        out->rows[y] = out->pixels.data() + std::size_t(y) * rowBytes;
    png_read_image(png, out->rows.data());
    // Reads on to the end of the IEND chunk, which also leaves the source positioned after the
    // picture.
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

BOOL FODecodeJPEG(const BYTE* pData, std::size_t nSize, CFOBitmap& bitmap)
{
    // The upper limit exists because jpeg_mem_src takes an unsigned long, which has 32 bits on
    // some platforms.
    if (!pData || nSize < 4 || nSize > 0xFFFFFFFFu)
        return FALSE;
    jpeg_decompress_struct cinfo{};
    DecodeJpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegMessage;
    jpeg_create_decompress(&cinfo);
    // The decoder's own buffers (whole-picture coefficients of progressive files) stay within
    // the bitmap limit and what the file can fill, beyond the row buffers of any width.
    cinfo.mem->max_memory_to_use =
        long(std::clamp(nSize * 4 * kJpegFillRatio, std::size_t(16) << 20, CFOBitmap::nMaxPixelBytes));
    jpeg_progress_mgr progress{};
    progress.progress_monitor = JpegProgress;
    cinfo.progress = &progress;
    JpegOut out;
    bool ok = false;
    try {
        ok = JpegDecodeInner(&cinfo, &err, pData, nSize, &out);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Reached after success, a libjpeg error and a failed allocation alike, so the decoder's
    // memory is released on every path.
    jpeg_destroy_decompress(&cinfo);
    if (!ok || err.truncated)
        return FALSE;
    const std::size_t stride = std::size_t(out.width) * out.components;
    if (out.components == 1) {
        RGBQUAD table[256];
        GrayTable(table);
        // One byte a pixel is both the grey level and the index into the grey table.
        return FillBitmap(bitmap, out.width, out.height, 8, table, 256, [&](DWORD y, BYTE* row) {
            std::memcpy(row, out.pixels.data() + y * stride, out.width);
            return true;
        });
    }
    return FillBitmap(bitmap, out.width, out.height, 24, nullptr, 0, [&](DWORD y, BYTE* row) {
        const BYTE* s = out.pixels.data() + y * stride;
        for (DWORD x = 0; x < out.width; ++x, s += out.components) {
            int r = s[0], g = s[1], b = s[2];
            if (out.components == 4) {
                // Adobe writes CMYK inverted.
                const int c = out.adobe ? s[0] : 255 - s[0], m = out.adobe ? s[1] : 255 - s[1];
                const int yy = out.adobe ? s[2] : 255 - s[2], k = out.adobe ? s[3] : 255 - s[3];
                // Here c, m, yy and k are amounts of light, with 255 for no ink, so multiplying by
                // k darkens each colour. With c 200 and k 128, red is 200 * 128 / 255 = 100; a
                // file without the Adobe marker stores that c as 55.
                r = c * k / 255, g = m * k / 255, b = yy * k / 255;
            }
            row[3 * x] = BYTE(b), row[3 * x + 1] = BYTE(g), row[3 * x + 2] = BYTE(r);
        }
        return true;
    });
}

// The background and bKeepAlpha matter only for pictures decoded to RGBA. Opaque palette and grey
// pictures become 8-bit bitmaps even when alpha is asked for.
BOOL FODecodePNGStream(FOImageSource& source, bool bSignatureRead, CFOBitmap& bitmap, COLORREF crBackground,
                       bool bKeepAlpha)
{
    // Gives null when the library found at run time does not fit the headers this was compiled
    // with, or when memory is short.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorFn, PngWarnFn);
    if (!png)
        return FALSE;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return FALSE;
    }
    png_set_read_fn(png, &source, PngRead);
    PngOut out;
    bool ok = false;
    try {
        ok = PngDecodeInner(png, info, source, bSignatureRead, &out);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Runs whatever the outcome. The decoded rows belong to out, not to libpng, so they can still
    // be used below.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        return FALSE;
    if (out.kind != 2)
        return FillBitmap(bitmap, out.width, out.height, 8, out.table, 256, [&](DWORD y, BYTE* row) {
            std::memcpy(row, out.rows[y], out.width);
            return true;
        });
    const int br = GetRValue(crBackground), bg = GetGValue(crBackground), bb = GetBValue(crBackground);
    return FillBitmap(bitmap, out.width, out.height, bKeepAlpha ? 32 : 24, nullptr, 0, [&](DWORD y, BYTE* row) {
        const BYTE* s = out.rows[y];
        for (DWORD x = 0; x < out.width; ++x, s += 4) {
            if (bKeepAlpha) {
                // The bitmap stores blue first, while libpng delivers red first, so the first and
                // third bytes change places.
                row[4 * x] = s[2], row[4 * x + 1] = s[1], row[4 * x + 2] = s[0], row[4 * x + 3] = s[3];
                continue;
            }
            const int a = s[3];
            // Blends with the background, and 127 rounds to the nearest value. A sample of 200
            // with alpha 128 on 255 gives (25600 + 32385 + 127) / 255 = 227; alpha 255 returns the
            // sample and alpha 0 the background exactly.
            row[3 * x] = BYTE((s[2] * a + bb * (255 - a) + 127) / 255);
            row[3 * x + 1] = BYTE((s[1] * a + bg * (255 - a) + 127) / 255);
            row[3 * x + 2] = BYTE((s[0] * a + br * (255 - a) + 127) / 255);
        }
        return true;
    });
}

BOOL FODecodePNG(const BYTE* pData, std::size_t nSize, CFOBitmap& bitmap)
{
    // The signature is only compared here, not consumed, so the stream below starts at byte 0 and
    // is passed as not yet read.
    if (!pData || nSize < 8 || nSize > std::size_t(LONG_MAX) || png_sig_cmp(pData, 0, 8) != 0)
        return FALSE;
    FOMemoryImageSource src(pData, long(nSize));
    return FODecodePNGStream(src, false, bitmap);
}

// ---------------------------------------------------------------------------------------
// TGA

BOOL FODecodeTGA(const BYTE* p, std::size_t n, CFOBitmap& bitmap)
{
    if (!p || n < 18)
        return FALSE;
    const int idLength = p[0], mapType = p[1], type = p[2];
    const int mapFirst = Le16(p + 3), mapLength = Le16(p + 5), mapEntryBits = p[7];
    const DWORD w = Le16(p + 12), h = Le16(p + 14);
    const int depth = p[16], desc = p[17];
    // Run-length types are the plain types plus 8: type 10 becomes base 2, true colour. Base 1 is
    // colour-mapped and base 3 is grey; everything else is refused below.
    const bool rle = type >= 9;
    const int base = rle ? type - 8 : type;
    if (base < 1 || base > 3 || !w || !h || mapType > 1)
        return FALSE;
    // The optional identification field lies between the 18-byte header and the colour map.
    std::size_t pos = 18 + std::size_t(idLength);
    RGBQUAD table[256] = {};
    auto readColor = [](const BYTE* q, int bits) -> RGBQUAD {
        switch (bits) {
        case 15:
        case 16: {
            // Five bits a colour, blue lowest; the top bit is ignored. Each value is stretched so
            // that 31 becomes 255, and 16 becomes 16 * 255 / 31 = 131.
            const int v = q[0] | (q[1] << 8);
            return RGBQUAD{BYTE((v & 0x1F) * 255 / 31), BYTE(((v >> 5) & 0x1F) * 255 / 31),
                           BYTE(((v >> 10) & 0x1F) * 255 / 31), 0};
        }
        case 24:
        case 32: return RGBQUAD{q[0], q[1], q[2], 0};
        default: return RGBQUAD{q[0], q[0], q[0], 0};
        }
    };
    if (mapType == 1) {
        const int entryBytes = (mapEntryBits + 7) / 8;
        if (mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 && mapEntryBits != 32)
            return FALSE;
        const std::size_t mapBytes = std::size_t(mapLength) * entryBytes;
        // pos is compared first because n - pos would wrap around for an identification field that
        // runs past the end.
        if (pos > n || mapBytes > n - pos)
            return FALSE;
        // A map may start at an index other than 0. Entries from 256 up are dropped, since the
        // 8-bit pixels accepted below cannot refer to them.
        for (int i = 0; i < mapLength; ++i)
            if (mapFirst + i < 256)
                table[mapFirst + i] = readColor(p + pos + std::size_t(i) * entryBytes, mapEntryBits);
        // A map is skipped even when the pixels are true colour or grey and do not use it.
        pos += mapBytes;
    }
    int outBits;
    if (base == 1) {
        if (mapType != 1 || depth != 8)
            return FALSE;
        outBits = 8;
    } else if (base == 3) {
        if (depth != 8)
            return FALSE;
        // Replaces whatever a colour map put into the table, as grey samples stand for themselves.
        GrayTable(table);
        outBits = 8;
    } else {
        if (depth != 15 && depth != 16 && depth != 24 && depth != 32)
            return FALSE;
        outBits = 24;
    }
    // Rounds up, so 15-bit pixels take 2 bytes.
    const int pixelBytes = (depth + 7) / 8;
    std::size_t total = 0;
    if (!CheckedImageBytes(32, w, h, total))
        return FALSE;
    // Raw rows must all be there; a run-length packet of 1 + pixelBytes bytes gives at most 128
    // pixels.
    const std::size_t pixels = std::size_t(w) * h, left = pos < n ? n - pos : 0;
    // A run-length picture of 640 x 480 at 24 bits needs at least 307200 / 128 = 2400 packets of 4
    // bytes, so fewer than 9600 bytes are refused before the pixel buffer is allocated. For raw
    // data this test is what keeps the single copy below within the input.
    if (rle ? (pixels + 127) / 128 > left / (1 + pixelBytes) : pixels * pixelBytes > left)
        return FALSE;
    // All pixels in file order, unpacked from the run-length packets when compressed.
    std::vector<BYTE> pix;
    try {
        pix.resize(std::size_t(w) * h * pixelBytes);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (!rle) {
        std::memcpy(pix.data(), p + pos, pix.size());
    } else {
        std::size_t out = 0;
        while (out < pix.size()) {
            if (pos >= n)
                return FALSE;
            // The low seven bits hold the pixel count less one, and the high bit marks a run: 0x83
            // repeats the next pixel 4 times, 0x03 is followed by 4 separate pixels.
            const int hdr = p[pos++];
            const std::size_t count = std::size_t(hdr & 0x7F) + 1;
            const std::size_t bytes = count * pixelBytes;
            // Packets may cross the end of a row because the picture is unpacked as one sequence,
            // but one that goes past the last pixel makes the file invalid.
            if (bytes > pix.size() - out)
                return FALSE;
            if (hdr & 0x80) {
                if (pixelBytes > int(n - pos))
                    return FALSE;
                for (std::size_t i = 0; i < count; ++i)
                    std::memcpy(pix.data() + out + i * pixelBytes, p + pos, pixelBytes);
                pos += pixelBytes;
            } else {
                if (bytes > n - pos)
                    return FALSE;
                std::memcpy(pix.data() + out, p + pos, bytes);
                pos += bytes;
            }
            out += bytes;
        }
    }
    // Without this bit the file stores the bottom row first, and the row writer below counts from
    // the end.
    const bool topDown = (desc & 0x20) != 0;
    const bool rightToLeft = (desc & 0x10) != 0;
    const std::size_t stride = std::size_t(w) * pixelBytes;
    BOOL ok = FillBitmap(bitmap, w, h, outBits, outBits == 8 ? table : nullptr, 256, [&](DWORD y, BYTE* row) {
        const BYTE* s = pix.data() + std::size_t(topDown ? y : h - 1 - y) * stride;
        for (DWORD x = 0; x < w; ++x) {
            const BYTE* q = s + std::size_t(rightToLeft ? w - 1 - x : x) * pixelBytes;
            if (outBits == 8) {
                row[x] = q[0];
            } else {
                // The fourth byte of 32-bit pixels is not carried over; the bitmap has 24 bits.
                const RGBQUAD c = readColor(q, depth);
                row[3 * x] = c.rgbBlue, row[3 * x + 1] = c.rgbGreen, row[3 * x + 2] = c.rgbRed;
            }
        }
        return true;
    });
    return ok;
}

// ---------------------------------------------------------------------------------------
// PCX

BOOL FODecodePCX(const BYTE* p, std::size_t n, CFOBitmap& bitmap)
{
    // The header takes 128 bytes, and only run-length encoded files (byte 2 equal to 1) are
    // accepted.
    if (!p || n < 128 || p[0] != 0x0A || p[2] != 1)
        return FALSE;
    const int bpp = p[3];
    const int xmin = Le16(p + 4), ymin = Le16(p + 6), xmax = Le16(p + 8), ymax = Le16(p + 10);
    const int planes = p[65];
    const std::size_t lineBytes = Le16(p + 66);
    if (xmax < xmin || ymax < ymin)
        return FALSE;
    // The corners are inclusive: 0 to 639 is a width of 640. This also means that neither side can
    // be 0, which the division by h below relies on.
    const DWORD w = DWORD(xmax - xmin + 1), h = DWORD(ymax - ymin + 1);
    int outBits;
    if (bpp == 8 && planes == 1)
        outBits = 8;
    else if (bpp == 8 && planes == 3)
        outBits = 24;
    else if (bpp == 1 && planes == 1)
        outBits = 1;
    else if (bpp == 1 && planes >= 2 && planes <= 4)
        outBits = 4;  // up to 16 colours, the plane k giving bit k of the index
    else
        return FALSE;
    // A row of one plane may be padded but not shorter than its pixels: at 1 bit, a width of 10
    // needs 2 bytes. The row writer reads that many bytes from each plane without checking again.
    if (lineBytes < (std::size_t(w) * bpp + 7) / 8)
        return FALSE;
    std::size_t total = 0;
    if (!CheckedImageBytes(32, w, h, total))
        return FALSE;
    // The planes of a row follow one another, each lineBytes long.
    const std::size_t scan = lineBytes * planes;
    // Dividing instead of multiplying avoids an overflow; once this has passed, scan * h can be
    // formed.
    if (scan > CFOBitmap::nMaxPixelBytes / h)
        return FALSE;
    // A run of two bytes gives at most 63: the rows must fit in what follows the header.
    if (scan * h / 63 > (n - 128) / 2 + 1)
        return FALSE;
    std::vector<BYTE> data;
    try {
        data.resize(scan * h);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    std::size_t pos = 128, out = 0;
    while (out < data.size()) {
        if (pos >= n)
            return FALSE;  // rows missing
        BYTE b = p[pos++];
        std::size_t count = 1;
        // Two set top bits mark a run whose length is in the low six bits: 0xC5 0x10 gives five
        // bytes of 0x10. A plain byte of 0xC0 or more therefore has to be stored as a run of one,
        // and a run of length 0 writes nothing.
        if ((b & 0xC0) == 0xC0) {
            count = b & 0x3F;
            if (pos >= n)
                return FALSE;
            b = p[pos++];
        }
        // A run that goes past the last row is cut off, not refused, unlike an overlong TGA
        // packet.
        count = std::min(count, data.size() - out);
        std::memset(data.data() + out, b, count);
        out += count;
    }
    RGBQUAD table[256] = {};
    if (outBits == 8) {
        // The 256 colours are the last 768 bytes of the file, announced by a 0x0C byte before
        // them. The size test keeps this block clear of the header; without the marker the indices
        // are taken as grey levels.
        if (n >= 128 + 769 && p[n - 769] == 0x0C) {
            const BYTE* pal = p + n - 768;
            for (int i = 0; i < 256; ++i)
                table[i] = RGBQUAD{pal[3 * i + 2], pal[3 * i + 1], pal[3 * i], 0};
        } else {
            GrayTable(table);
        }
    } else if (outBits == 4) {
        // Sixteen colours come from header bytes 16 to 63, red first, and are reordered for the
        // table.
        for (int i = 0; i < 16; ++i)
            table[i] = RGBQUAD{p[16 + 3 * i + 2], p[16 + 3 * i + 1], p[16 + 3 * i], 0};
    } else if (outBits == 1) {
        // Two colours from the header, unless the file has none there (version 3) or both are
        // black: then black and white.
        const BYTE version = p[1];
        const bool headerColors = version != 3 && std::any_of(p + 16, p + 22, [](BYTE c) { return c != 0; });
        for (int i = 0; i < 2; ++i)
            table[i] = headerColors ? RGBQUAD{p[16 + 3 * i + 2], p[16 + 3 * i + 1], p[16 + 3 * i], 0}
                                    : RGBQUAD{BYTE(255 * i), BYTE(255 * i), BYTE(255 * i), 0};
    }
    return FillBitmap(bitmap, w, h, outBits, outBits == 24 ? nullptr : table, 256, [&](DWORD y, BYTE* row) {
        const BYTE* s = data.data() + std::size_t(y) * scan;
        switch (outBits) {
        case 8: std::memcpy(row, s, w); break;
        // Both formats put the leftmost pixel in the highest bit, so the packed bytes can be
        // copied as they are.
        case 1: std::memcpy(row, s, (w + 7) / 8); break;
        case 24:
            for (DWORD x = 0; x < w; ++x) {
                // The planes come in the order red, green, blue, so the third one supplies the
                // first byte of each output pixel.
                row[3 * x] = s[2 * lineBytes + x];
                row[3 * x + 1] = s[lineBytes + x];
                row[3 * x + 2] = s[x];
            }
            break;
        case 4:
            for (DWORD x = 0; x < w; ++x) {
                int v = 0;
                // Collects one bit from each plane. Pixel 10 lies in byte 1 of every plane, at
                // shift 7 - 2 = 5; if it is set in planes 0 and 2 only, the index is 5.
                for (int k = 0; k < planes; ++k)
                    v |= ((s[k * lineBytes + (x >> 3)] >> (7 - (x & 7))) & 1) << k;
                // Even pixels fill the high half of a byte and clear the low half, then the odd
                // neighbour is merged in. This depends on x running upwards.
                if (x & 1)
                    row[x >> 1] = BYTE(row[x >> 1] | v);
                else
                    row[x >> 1] = BYTE(v << 4);
            }
            break;
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------

BOOL CFOImageJPEG::LoadImageFile(LPCTSTR lpszPath) { return LoadFileWith(*this, lpszPath, FODecodeJPEG); }
// The load methods for all four formats differ only in the decoder they pass on. A file that
// cannot be read, a resource that is not found or data that does not decode gives FALSE with the
// bitmap unchanged.
BOOL CFOImageJPEG::LoadResourceImage(UINT nID, LPCTSTR lpszType)
{
    return LoadResourceWith(*this, nID, lpszType, FODecodeJPEG);
}
BOOL CFOImagePNG::LoadImageFile(LPCTSTR lpszPath) { return LoadFileWith(*this, lpszPath, FODecodePNG); }
BOOL CFOImagePNG::LoadResourceImage(UINT nID, LPCTSTR lpszType)
{
    return LoadResourceWith(*this, nID, lpszType, FODecodePNG);
}
BOOL CFOImageTGA::LoadImageFile(LPCTSTR lpszPath) { return LoadFileWith(*this, lpszPath, FODecodeTGA); }
BOOL CFOImageTGA::LoadResourceImage(UINT nID, LPCTSTR lpszType)
{
    return LoadResourceWith(*this, nID, lpszType, FODecodeTGA);
}
BOOL CFOImagePCX::LoadImageFile(LPCTSTR lpszPath) { return LoadFileWith(*this, lpszPath, FODecodePCX); }
BOOL CFOImagePCX::LoadResourceImage(UINT nID, LPCTSTR lpszType)
{
    return LoadResourceWith(*this, nID, lpszType, FODecodePCX);
}
