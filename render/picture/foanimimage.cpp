/*
 * Loads animated MNG and GIF images from a file, a resource or an archive into arrays of frames,
 * each with its own bitmap and delay. LoadFile and LoadResource check the signature and pass the
 * source to ReadStream, which empties the frame array and adds frames as it decodes them, so a
 * failed read can leave the earlier frames in place. Serialize instead reads into a local array
 * and swaps it in at the end. The total size of the frames is limited while decoding, and for GIF
 * while reading from an archive too. GIF frames also carry position, disposal and transparency,
 * and widen a shared canvas size.
 */
#include "picture/foanimimage.h"

#include "bitmap/fobitmap_p.h"
#include "picture/foimagedecoders.h"
#include "picture/foimagesource.h"

#include "archive.h"

#include <climits>
#include <cstring>
#include <new>

#include <gif_lib.h>

IMPLEMENT_SERIAL(CFODrawImageMNG, CFODrawImage, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFODrawImageGIF, CFODrawImage, 1 | VERSIONABLE_SCHEMA)

namespace {

constexpr BYTE kMngSignature[8] = {0x8A, 0x4D, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Memory a frame bitmap takes, with its info block.
std::size_t FrameBytes(const CFOBitmap& b) { return b.GetBitsAllocated() + 1100; }

// Brings a 64-bit result into int range, so that huge delays or positions end at the limit instead
// of wrapping round.
int ClampInt(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// A frame bitmap stored as an object: a new object of CFOBitmap or a class derived from it, or
// null. A reference back to an object read before is refused: that object has another owner.
std::unique_ptr<CFOBitmap> ReadFrameBitmap(CArchive& ar)
{
    UINT schema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClass = ar.ReadClass(RUNTIME_CLASS(CFOBitmap), &schema, &obTag);
    // Without a class the tag tells two cases apart: nonzero refers to an earlier object, zero is
    // a stored null, which becomes an empty bitmap so that the frame still has one.
    if (!pClass) {
        if (obTag != 0)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"frame bitmap read twice");
        return std::make_unique<CFOBitmap>();
    }
    std::unique_ptr<CObject> pObject(pClass->CreateObject());
    auto* pBitmap = dynamic_cast<CFOBitmap*>(pObject.get());
    // Also catches a class whose object could not be created, since the cast of null is null.
    if (!pBitmap)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName, u"frame is not a bitmap");
    // The object takes its number in the archive before its contents are read, as in writing;
    // otherwise references to objects inside it would be counted wrongly. Until the release below,
    // pObject frees it if Serialize throws.
    ar.MapObject(pBitmap);
    ar.SetObjectSchema(schema);
    pBitmap->Serialize(ar);
    pObject.release();
    return std::unique_ptr<CFOBitmap>(pBitmap);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// MNG

CFOBitmap* CFODrawImageMNG::GetBitmap()
{
    // Falls back to m_bitmap when there is no first frame, so the result is not null. The bitmap
    // remains owned by this image.
    FOImageFrame* f = m_frames.GetAt(0);
    return f && f->pBitmap ? f->pBitmap.get() : &m_bitmap;
}

CFOBitmap* CFODrawImageMNG::GetFrameBitmap(int nIndex)
{
    FOImageFrame* f = m_frames.GetAt(nIndex);
    return f && f->pBitmap ? f->pBitmap.get() : &m_bitmap;
}

int CFODrawImageMNG::GetStoredFrameDelay(int nIndex) const
{
    const FOImageFrame* f = m_frames.GetAt(nIndex);
    return f ? f->nDelay : 0;
}

// Expects the source just after the signature. Each chunk is a big-endian length, a four-byte
// type, the data and a four-byte checksum, which is skipped unread here. The loop succeeds only at
// MEND; data that ends earlier makes a read fail and gives FALSE.
BOOL CFODrawImageMNG::ReadStream(FOImageSource& src)
{
    m_frames.RemoveAll();
    // Timing used until the stream sets its own: 1000 ticks per second and 100 ms per frame.
    long long ticks = 1000;
    int delay = 100;
    std::size_t total = 0;
    const long size = src.Size();
    for (;;) {
        const long start = src.Tell();
        DWORD length = 0;
        BYTE type[4];
        if (start < 0 || !src.ReadBigEndian32(length) || !src.Read(type, 4))
            return FALSE;
        // Checked before the length sizes a buffer or a skip. A source whose size is not above 0
        // gets only the first test.
        if (length > 0x7FFFFFFF || (size > 0 && long(length) > size - src.Tell()))
            return FALSE;  // chunk runs past the data
        if (std::memcmp(type, "MEND", 4) == 0)
            return TRUE;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            // Goes back to the start of the chunk, because the PNG decoder needs the length and
            // type of IHDR that were already taken here.
            if (!src.Seek(start, 0))
                return FALSE;
            auto bitmap = std::make_unique<CFOBitmap>();
            if (!FODecodePNGStream(src, true, *bitmap))
                return FALSE;
            bitmap->CompleteImage();
            total += FrameBytes(*bitmap);
            if (total > FOMaxAnimationBytes)
                return FALSE;
            auto frame = std::make_unique<FOImageFrame>();
            frame->pBitmap = std::move(bitmap);
            // A delay of zero is stored as a full second, so a frame from this reader has no delay
            // of 0.
            frame->nDelay = delay == 0 ? 1000 : delay;
            m_frames.Add(std::move(frame));
            continue;  // the PNG reader read up to and including IEND
        }
        const bool mhdr = std::memcmp(type, "MHDR", 4) == 0;
        const bool fram = std::memcmp(type, "FRAM", 4) == 0 && length > 6;
        if (mhdr || fram) {
            std::vector<BYTE> data(length);
            if (length && !src.Read(data.data(), long(length)))
                return FALSE;
            if (mhdr && length >= 12) {
                // The tick rate is the big-endian number in bytes 8 to 11, hence the length of at
                // least 12. A later FRAM divides by it, so it must not stay 0.
                ticks = (DWORD(data[8]) << 24) | (DWORD(data[9]) << 16) | (DWORD(data[10]) << 8) | data[11];
                // A tick rate of 0 gives no timing: delays count in milliseconds.
                if (ticks == 0)
                    ticks = 1000;
            }
            if (fram) {
                // The first byte is the framing mode and may be 0 itself, so the search for the
                // end of the name starts at byte 1.
                const BYTE* zero = static_cast<const BYTE*>(std::memchr(data.data() + 1, 0, length - 1));
                if (zero) {
                    const std::size_t z = std::size_t(zero - data.data());
                    // After the zero at z come four change bytes and then the delay in bytes z + 5
                    // to z + 8, so z + 9 bytes are needed. With an empty name z is 1 and the chunk
                    // needs 10.
                    if (z + 9 <= length && data[z + 1] != 0) {
                        const BYTE* v = data.data() + z + 5;
                        const long long t = (DWORD(v[0]) << 24) | (DWORD(v[1]) << 16) | (DWORD(v[2]) << 8) | v[3];
                        // Ticks become milliseconds: 5 ticks at 100 per second give 5 * 1000 / 100
                        // = 50. The value holds for all later frames until another FRAM changes
                        // it.
                        delay = ClampInt(t * 1000 / ticks);
                    }
                }
            }
            if (!src.Skip(4))
                return FALSE;
            continue;
        }
        // Other chunks are passed over, data and checksum together.
        if (!src.Skip(long(length) + 4))
            return FALSE;
    }
}

BOOL CFODrawImageMNG::LoadFile(LPCTSTR lpszPath)
{
    // Reading the eight signature bytes leaves the source at the first chunk, where ReadStream has
    // to start, so there is no rewind after it.
    FOFileImageSource src;
    BYTE sig[8];
    if (!src.Open(lpszPath) || !src.Read(sig, 8) || std::memcmp(sig, kMngSignature, 8) != 0)
        return FALSE;
    try {
        return ReadStream(src);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

BOOL CFODrawImageMNG::LoadResource(UINT nID, LPCTSTR lpszType)
{
    FOMemoryImageSource src;
    BYTE sig[8];
    if (!src.LoadFromResource(nID, lpszType) || !src.Rewind() || !src.Read(sig, 8) ||
        std::memcmp(sig, kMngSignature, 8) != 0)
        return FALSE;
    try {
        return ReadStream(src);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

void CFODrawImageMNG::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_nImageId);
        ar << m_strName;
        ar << LONG(m_frames.GetSize());
        for (int i = 0; i < m_frames.GetSize(); ++i) {
            FOImageFrame* f = m_frames.GetAt(i);
            // Written as an object with its class, so that a class derived from CFOBitmap comes
            // back as itself; ReadFrameBitmap is the counterpart.
            ar.WriteObject(f && f->pBitmap ? f->pBitmap.get() : &m_bitmap);
            ar << LONG(f ? f->nDelay : 0);
        }
        return;
    }
    DWORD id = 0;
    CString name;
    LONG n = 0;
    ar >> id >> name >> n;
    if (n < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"negative frame count");
    // A frame takes at least six bytes, a two-byte object tag and a four-byte delay, so an
    // impossible count is refused before the array is sized.
    ar.CheckRemaining(ULONGLONG(n), 6);
    FOFrameArray<FOImageFrame> frames;
    frames.SetSize(n);
    for (LONG i = 0; i < n; ++i) {
        auto frame = std::make_unique<FOImageFrame>();
        frame->pBitmap = ReadFrameBitmap(ar);
        LONG delay = 0;
        ar >> delay;
        frame->nDelay = delay;
        frames.SetAt(i, std::move(frame));
    }
    // Reached only when everything was read. An exception before this point leaves the frames, id
    // and name as they were.
    m_frames.Swap(frames);
    m_nImageId = id;
    m_strName = name;
}

// ---------------------------------------------------------------------------------------
// GIF

CFOBitmap* CFODrawImageGIF::GetBitmap()
{
    FOGifFrame* f = m_frames.GetAt(0);
    return f && f->pBitmap ? f->pBitmap.get() : &m_bitmap;
}

CFOBitmap* CFODrawImageGIF::GetFrameBitmap(int nIndex)
{
    FOGifFrame* f = m_frames.GetAt(nIndex);
    return f && f->pBitmap ? f->pBitmap.get() : &m_bitmap;
}

int CFODrawImageGIF::GetFrameDelay(int i) const
{
    const FOGifFrame* f = m_frames.GetAt(i);
    return f ? f->nDelay : 0;
}
int CFODrawImageGIF::GetFrameLeft(int i) const
{
    const FOGifFrame* f = m_frames.GetAt(i);
    return f ? f->nLeft : 0;
}
int CFODrawImageGIF::GetFrameTop(int i) const
{
    const FOGifFrame* f = m_frames.GetAt(i);
    return f ? f->nTop : 0;
}
int CFODrawImageGIF::GetFrameDisposal(int i) const
{
    const FOGifFrame* f = m_frames.GetAt(i);
    return f ? f->nDisposal : 0;
}
int CFODrawImageGIF::GetFrameTransparent(int i) const
{
    const FOGifFrame* f = m_frames.GetAt(i);
    // -1 means no transparent colour; 0 cannot serve for that because it is a valid palette index.
    return f ? f->nTransparent : -1;
}

// The canvas only grows: a frame 50 wide at left 10 makes it at least 60 wide. The 64-bit
// parameters keep the sums from overflowing before they are clamped.
void CFODrawImageGIF::WidenCanvas(long long left, long long top, long long width, long long height)
{
    m_nCanvasWidth = std::max(m_nCanvasWidth, ClampInt(left + width));
    m_nCanvasHeight = std::max(m_nCanvasHeight, ClampInt(top + height));
}

namespace {

// Read callback for giflib, which passes the source back in UserData. It delivers all of len or
// reports 0, which giflib takes as a read error.
int GifRead(GifFileType* gif, GifByteType* buf, int len)
{
    auto* src = static_cast<FOImageSource*>(gif->UserData);
    return len >= 0 && src->Read(buf, len) ? len : 0;
}

// Most pixels the rest of the stream can code: an LZW code takes at least one bit and gives at
// most 4096 pixels (with slack for the block the reader holds).
std::size_t MaxLzwPixels(FOImageSource& src)
{
    // Keeps a short file from claiming a huge frame. With 100 bytes left the bound is (100 + 256)
    // * 8 * 4096 = 11665408 pixels.
    const long size = src.Size(), pos = src.Tell();
    const std::size_t left = size > pos && pos >= 0 ? std::size_t(size - pos) : 0;
    return (left + 256) * 8 * 4096;
}

// Reads past the image data of a frame that is not kept.
bool SkipImageData(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
        return false;
    // giflib hands out a null block at the empty sub-block that ends the image data.
    while (block)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
            return false;
    return true;
}

// Reads past the sub-blocks of image data that start at nStart, up to the empty one, whatever
// the decoder took of them.
bool SkipImageDataFrom(FOImageSource& src, long nStart)
{
    BYTE size = 0;
    // Starts again from the first sub-block, since after a failed line it is unknown how far the
    // decoder had read.
    if (nStart < 0 || !src.Seek(nStart, 0))
        return false;
    for (;;) {
        if (!src.Read(&size, 1))
            return false;
        if (size == 0)
            return true;
        // Each sub-block is a size byte and that many bytes; one that runs past the data is an
        // error.
        if (src.Size() - src.Tell() < size || !src.Skip(size))
            return false;
    }
}

}  // namespace

BOOL CFODrawImageGIF::ReadStream(FOImageSource& src)
{
    m_frames.RemoveAll();
    int err = 0;
    GifFileType* gif = DGifOpen(&src, GifRead, &err);
    if (!gif)
        return FALSE;
    // ok becomes true only at the trailer, so each break out of the loop means FALSE.
    bool ok = false, done = false;
    bool controlSeen = false;
    // Kept outside the loop because a graphics control extension comes before the image it
    // describes.
    int disposal = 0, delay = 0, transparent = -1;
    std::size_t total = 0;
    try {
        while (!done) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif, &type) == GIF_ERROR)
                break;  // no trailer
            if (type == TERMINATE_RECORD_TYPE) {
                ok = done = true;
            } else if (type == EXTENSION_RECORD_TYPE) {
                int code = 0;
                GifByteType* ext = nullptr;
                if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
                    break;
                if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                    // ext[0] is the block's size and the fields follow. A packed byte of 0x09
                    // gives disposal (9 >> 2) & 7 = 2 and, by its lowest bit, a transparent index
                    // in ext[4]. The delay is little-endian.
                    controlSeen = true;
                    disposal = (ext[1] >> 2) & 7;
                    delay = ext[2] | (ext[3] << 8);
                    transparent = (ext[1] & 1) ? ext[4] : -1;
                }
                bool extOk = true;
                // The remaining sub-blocks must be read, or the next record type would be taken
                // from the middle of the extension.
                while (ext && extOk)
                    extOk = DGifGetExtensionNext(gif, &ext) != GIF_ERROR;
                if (!extOk)
                    break;
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                if (DGifGetImageDesc(gif) == GIF_ERROR)
                    break;
                // The descriptor's reading took the code size: the sub-blocks start here.
                const long dataStart = src.Tell();
                // A reference into giflib's state, which the next image descriptor overwrites, so
                // it is used only within this pass.
                const GifImageDesc& desc = gif->Image;
                // The frame's own colour table goes before the global one. A frame with neither is
                // skipped.
                const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
                const DWORD w = desc.Width > 0 ? DWORD(desc.Width) : 0, h = desc.Height > 0 ? DWORD(desc.Height) : 0;
                auto bitmap = std::make_unique<CFOBitmap>();
                std::size_t bytes = 0;
                // The tests run from left to right, so the bitmap is created only after its size
                // has passed both limits. The 1100 is the same allowance as in FrameBytes.
                const bool usable = map && w && h && fobmp::CheckedImageBytes(8, w, h, bytes) &&
                                    total + bytes + 1100 <= FOMaxAnimationBytes &&
                                    std::size_t(w) * h <= MaxLzwPixels(src) && bitmap->Create(w, h, 8, FALSE);
                if (!usable) {
                    // The frame is skipped; reading goes on with the next block.
                    if (!SkipImageData(gif))
                        break;
                    continue;
                }
                RGBQUAD* table = bitmap->GetColorTable();
                for (int i = 0; i < map->ColorCount && i < 256; ++i)
                    table[i] = RGBQUAD{map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 0};
                std::vector<BYTE*> rows;
                bitmap->GetRowPointers(rows);
                bool lines = true;
                if (desc.Interlace) {
                    // Interlaced lines arrive in four passes. For a height of 10 these are rows 0,
                    // 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
                    static const DWORD first[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
                    for (int pass = 0; pass < 4 && lines; ++pass)
                        for (DWORD y = first[pass]; y < h && lines; y += step[pass])
                            lines = DGifGetLine(gif, rows[y], int(w)) != GIF_ERROR;
                } else {
                    for (DWORD y = 0; y < h && lines; ++y)
                        lines = DGifGetLine(gif, rows[y], int(w)) != GIF_ERROR;
                }
                if (!lines) {
                    // A frame that does not decode is dropped; the next block follows its data.
                    if (!SkipImageDataFrom(src, dataStart))
                        break;
                    continue;
                }
                bitmap->CompleteImage();
                total += FrameBytes(*bitmap);
                auto frame = std::make_unique<FOGifFrame>();
                frame->pBitmap = std::make_unique<CFOBitmap>();
                frame->pBitmap->CopyFrom(*bitmap);
                // GIF counts in hundredths of a second, so a stored 10 becomes 100 ms. Without any
                // control extension the delay is 0.
                frame->nDelay = controlSeen ? 10 * delay : 0;
                frame->nLeft = desc.Left;
                frame->nTop = desc.Top;
                // The file's 2 (clear to background) is kept as 1 and 3 (restore what was there
                // before) as 3; all other values become 0, leaving the frame in place.
                frame->nDisposal = disposal == 2 ? 1 : disposal == 3 ? 3 : 0;
                frame->nTransparent = transparent;
                m_frames.Add(std::move(frame));
                WidenCanvas(desc.Left, desc.Top, w, h);
            } else {
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        // Caught inside the function so that the decoder is still closed below.
        ok = false;
    }
    DGifCloseFile(gif, &err);
    return ok;
}

namespace {
bool IsGifSignature(const BYTE* sig) { return std::memcmp(sig, "GIF89a", 6) == 0 || std::memcmp(sig, "GIF87a", 6) == 0; }
}  // namespace

BOOL CFODrawImageGIF::LoadFile(LPCTSTR lpszPath)
{
    FOFileImageSource src;
    BYTE sig[8];
    // giflib reads the signature itself, so the source must go back to the start, unlike in the
    // MNG loader.
    if (!src.Open(lpszPath) || !src.Read(sig, 8) || !IsGifSignature(sig) || !src.Rewind())
        return FALSE;
    return ReadStream(src);
}

BOOL CFODrawImageGIF::LoadResource(UINT nID, LPCTSTR lpszType)
{
    FOMemoryImageSource src;
    BYTE sig[8];
    if (!src.LoadFromResource(nID, lpszType) || !src.Rewind() || !src.Read(sig, 8) || !IsGifSignature(sig) ||
        !src.Rewind())
        return FALSE;
    return ReadStream(src);
}

// The bitmap is written by its own Serialize, without the class and object tags of the MNG format,
// so the two formats cannot be exchanged. The five values after it must be read in the order they
// are written.
void CFODrawImageGIF::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_nImageId);
        ar << m_strName;
        ar << LONG(m_frames.GetSize());
        for (int i = 0; i < m_frames.GetSize(); ++i) {
            FOGifFrame* f = m_frames.GetAt(i);
            (f && f->pBitmap ? f->pBitmap.get() : &m_bitmap)->Serialize(ar);
            ar << LONG(f ? f->nDelay : 0) << LONG(f ? f->nLeft : 0) << LONG(f ? f->nTop : 0)
               << LONG(f ? f->nDisposal : 0) << LONG(f ? f->nTransparent : -1);
        }
        return;
    }
    DWORD id = 0;
    CString name;
    LONG n = 0;
    ar >> id >> name >> n;
    if (n < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"negative frame count");
    // Every frame holds at least a BMP header and five values.
    ar.CheckRemaining(ULONGLONG(n), 54 + 20);
    FOFrameArray<FOGifFrame> frames;
    frames.SetSize(n);
    // The canvas is not stored but worked out again from the frames, starting at the present size.
    // It is kept in locals so that an exception leaves the members alone.
    int canvasW = m_nCanvasWidth, canvasH = m_nCanvasHeight;
    std::size_t total = 0;
    for (LONG i = 0; i < n; ++i) {
        auto frame = std::make_unique<FOGifFrame>();
        frame->pBitmap = std::make_unique<CFOBitmap>();
        frame->pBitmap->Serialize(ar);
        // Added up frame by frame, so an oversized animation stops with an exception as soon as it
        // passes the limit.
        total += FrameBytes(*frame->pBitmap);
        if (total > FOMaxAnimationBytes)
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName, u"animation too large");
        LONG v[5];
        ar >> v[0] >> v[1] >> v[2] >> v[3] >> v[4];
        frame->nDelay = v[0], frame->nLeft = v[1], frame->nTop = v[2], frame->nDisposal = v[3],
        frame->nTransparent = v[4];
        canvasW = std::max(canvasW, ClampInt((long long)v[1] + frame->pBitmap->GetWidth()));
        canvasH = std::max(canvasH, ClampInt((long long)v[2] + frame->pBitmap->GetHeight()));
        frames.SetAt(i, std::move(frame));
    }
    // From here on all data has been read, and the new frames, canvas, id and name take over
    // together.
    m_frames.Swap(frames);
    m_nCanvasWidth = canvasW;
    m_nCanvasHeight = canvasH;
    m_nImageId = id;
    m_strName = name;
}
