// Pictures of one kind (QV_FUZZ_PICTURE_KIND: a picture kind 0-7, or -1 for the drawing
// layer's reader of picture files). A picture that loads has a bitmap of its stated size,
// stores into an archive, and reads back from it with the same frames.
#include "fuzz_support.h"

#include "archive.h"
#include "file.h"
#include "gdiobj.h"
#include "gdiplus.h"
#include "picture/foanimimage.h"
#include "picture/fodrawimage.h"

#include <memory>
#include <vector>

#ifndef QV_FUZZ_PICTURE_KIND
#error QV_FUZZ_PICTURE_KIND names the kind of picture
#endif

namespace {

constexpr int kKind = QV_FUZZ_PICTURE_KIND;

// The index is bounds-checked because a build for the drawing layer has kind -1: kind 3 gives
// in.jpg, while -1 gives in.picture.
const char* FileName()
{
    static const char* const names[] = {"in.bmp", "in.ico", "in.pcx", "in.jpg", "in.png", "in.gif", "in.tga", "in.mng"};
    return kKind >= 0 && kKind < 8 ? names[kKind] : "in.picture";
}

// Frames as the picture keeps them: a MNG shows one frame but keeps them all.
int StoredFrames(CFODrawImage& image)
{
    if (auto* p = dynamic_cast<CFODrawImageMNG*>(&image))
        return p->GetStoredFrameCount();
    return image.GetFrameCount();
}

struct Frame {
    DWORD nWidth;
    DWORD nHeight;
};

// Walks the stored frames, stops the run at one without a bitmap, and returns their sizes.
// KindOfPicture calls it before storing and after reading back, so both pictures pass the same
// checks.
std::vector<Frame> Frames(CFODrawImage& image)
{
    std::vector<Frame> frames;
    const int nFrames = StoredFrames(image);
    for (int i = 0; i < nFrames; ++i) {
        // Frame 0 comes from GetBitmap, so the picture's main bitmap is checked along with those
        // GetFrameBitmap gives.
        CFOBitmap* pBitmap = i == 0 ? image.GetBitmap() : image.GetFrameBitmap(i);
        if (!pBitmap)
            fuzz::Fail("frame %d of %d has no bitmap", i, nFrames);
        // An empty bitmap has no corner to read, as a width of 0 would make w - 1 equal -1. Its
        // size is still listed and compared later.
        if (!pBitmap->IsEmpty()) {
            // The corners are inside the pixels.
            const long w = long(pBitmap->GetWidth()), h = long(pBitmap->GetHeight());
            (void)pBitmap->GetPixelColor(0, 0);
            (void)pBitmap->GetPixelColor(w - 1, h - 1);
        }
        frames.push_back({pBitmap->GetWidth(), pBitmap->GetHeight()});
    }
    return frames;
}

void KindOfPicture(const CString& strPath)
{
    std::unique_ptr<CFODrawImage> pImage(FOCreateImageOfKind(kKind));
    // Input that does not load is an ordinary outcome, so the run ends without a failure.
    if (!FOLoadImageOfKind(pImage.get(), kKind, strPath))
        return;
    const std::vector<Frame> frames = Frames(*pImage);

    CMemFile file;
    {
        // The archive buffers what it writes, so it is closed before GetBytes reads the file.
        CArchive ar(&file, CArchive::store);
        pImage->Serialize(ar);
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.GetBytes();
    // Reading goes into a new object, so no frame of the first picture can hide one missing from
    // the archive.
    std::unique_ptr<CFODrawImage> pBack(FOCreateImageOfKind(kKind));
    try {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        pBack->Serialize(ar);
    } catch (const CArchiveException& e) {
        fuzz::Fail("the stored picture is refused on reading (cause %d)", e.m_cause);
    }
    const std::vector<Frame> back = Frames(*pBack);
    // The counts are compared first, which keeps back[i] in range in the loop below.
    if (back.size() != frames.size())
        fuzz::Fail("the stored picture has %zu frames instead of %zu", back.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (back[i].nWidth != frames[i].nWidth || back[i].nHeight != frames[i].nHeight)
            fuzz::Fail("frame %zu reads back as %lu x %lu instead of %lu x %lu", i, (unsigned long)back[i].nWidth,
                       (unsigned long)back[i].nHeight, (unsigned long)frames[i].nWidth, (unsigned long)frames[i].nHeight);
}

void DrawingLayerPicture(const CString& strPath)
{
    Gdiplus::Bitmap bitmap(strPath);
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return;
    const UINT nFrames = bitmap.GetFrameCount();
    for (UINT i = 0; i < nFrames; ++i) {
        // The size is read after the selection, so each pass measures the frame it has just made
        // active.
        if (bitmap.SelectActiveFrame(i) != Gdiplus::Ok)
            fuzz::Fail("frame %u of %u cannot be selected", i, nFrames);
        const UINT w = bitmap.GetWidth(), h = bitmap.GetHeight();
        // Zero has to be ruled out before the subtraction below: the sizes are unsigned, and 0 - 1
        // would wrap round.
        if (w == 0 || h == 0)
            fuzz::Fail("frame %u is empty", i);
        Gdiplus::Color color;
        bitmap.GetPixel(INT(w - 1), INT(h - 1), &color);
    }
}

}  // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Scratch();
    GdiEnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The loaders take a path, so the bytes go through a file. kKind is a compile-time constant,
    // so a build takes the same branch for every input.
    const CString strPath = fuzz::WriteInput(FileName(), data, size);
    if (kKind < 0)
        DrawingLayerPicture(strPath);
    else
        KindOfPicture(strPath);
    return 0;
}
