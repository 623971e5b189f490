// Metafile pictures: placeable headers, alignment, archives, playing and rendering into bitmaps.
// The .wmf files are written by libuemf's writer.
#include "picture/foimagemetafile.h"

#include "bitmap/fobitmap.h"
#include "kit/fokitutil.h"
#include "picture/fodrawimage.h"
#include "../support/scoped_restore.h"
#include "shape/fopagehooks.h"
#include "test_bitmap_support.h"

#include "archive.h"
#include "dc.h"
#include "exception.h"
#include "file.h"
#include "gdiobj.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>

#include <uwmf.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace bmptest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A picture 1440 x 720 units: a red rectangle (100, 100)-(700, 600) with a black pen and a blue
// ellipse (800, 100)-(1340, 620) without one. With nUnitsPerInch non-zero the file has the
// placeable header (box 0, 0, 1440, 720).
void WriteWmf(const std::string& path, int nUnitsPerInch)
{
    WMFTRACK* wt = nullptr;
    WMFHANDLES* wht = nullptr;
    ASSERT_EQ(wmf_start(path.c_str(), 4096, 4096, &wt), 0);
    ASSERT_EQ(wmf_htable_create(16, 16, &wht), 0);
    U_PAIRF* size = nUnitsPerInch ? U_PAIRF_set(1440.0f / float(nUnitsPerInch), 720.0f / float(nUnitsPerInch)) : nullptr;
    wmf_header_append(reinterpret_cast<U_METARECORD*>(U_WMRHEADER_set(size, unsigned(nUnitsPerInch ? nUnitsPerInch : 1440))), wt, 1);
    std::free(size);
    auto add = [&](char* rec) { wmf_append(reinterpret_cast<U_METARECORD*>(rec), wt, 1); };
    auto object = [&](char* rec) {
        uint32_t ih = 0;
        wmf_htable_insert(&ih, wht);
        add(rec);
        return uint16_t(ih - 1);
    };
    add(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    add(U_WMRSETWINDOWEXT_set(U_POINT16{1440, 720}));
    const uint16_t red = object(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(255, 0, 0), 0)));
    const uint16_t pen = object(U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_SOLID, 10, U_RGB(0, 0, 0))));
    add(U_WMRSELECTOBJECT_set(red));
    add(U_WMRSELECTOBJECT_set(pen));
    add(U_WMRRECTANGLE_set(U_RECT16_set(U_POINT16{100, 100}, U_POINT16{700, 600})));
    const uint16_t blue = object(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(0, 0, 255), 0)));
    const uint16_t none = object(U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
    add(U_WMRSELECTOBJECT_set(blue));
    add(U_WMRSELECTOBJECT_set(none));
    add(U_WMRELLIPSE_set(U_RECT16_set(U_POINT16{800, 100}, U_POINT16{1340, 620})));
    add(U_WMREOF_set());
    ASSERT_EQ(wmf_finish(wt), 0);
    wmf_free(&wt);
    wmf_htable_free(&wht);
    if (nUnitsPerInch) {
        // libuemf counts the placeable header in the metafile's size; the format does not.
        std::vector<BYTE> bytes = ReadBytes(path);
        ASSERT_GE(bytes.size(), 40u);
        const unsigned long words = bytes[28] | (bytes[29] << 8) | (bytes[30] << 16) | (unsigned long)(bytes[31]) << 24;
        ASSERT_EQ(words * 2, bytes.size());
        Put32(bytes, 28, words - 11);
        WriteBytes(path, bytes);
    }
}

// An enhanced metafile of 2 x 1 inches, 192 x 96 device units at 96 dpi: a green rectangle
// (20, 20)-(100, 80) and a blue triangle (120, 10), (180, 10), (150, 90).
void WriteEmf(const std::string& path)
{
    EMFTRACK* et = nullptr;
    EMFHANDLES* eht = nullptr;
    ASSERT_EQ(emf_start(path.c_str(), 4096, 4096, &et), 0);
    ASSERT_EQ(emf_htable_create(16, 16, &eht), 0);
    auto add = [&](char* rec) { emf_append(reinterpret_cast<U_ENHMETARECORD*>(rec), et, 1); };
    add(U_EMRHEADER_set(rectl_set(pointl_set(0, 0), pointl_set(191, 95)), rectl_set(pointl_set(0, 0), pointl_set(5080, 2540)),
                        nullptr, 0, nullptr, sizel_set(1920, 1080), sizel_set(508, 286), 0));
    uint32_t green = 0, blue = 0;
    add(createbrushindirect_set(&green, eht, logbrush_set(U_BS_SOLID, U_RGB(0, 255, 0), 0)));
    add(selectobject_set(green, eht));
    add(selectobject_set(U_NULL_PEN, eht));
    add(U_EMRRECTANGLE_set(rectl_set(pointl_set(20, 20), pointl_set(100, 80))));
    add(createbrushindirect_set(&blue, eht, logbrush_set(U_BS_SOLID, U_RGB(0, 0, 255), 0)));
    add(selectobject_set(blue, eht));
    const U_POINT16 tri[] = {point16_set(120, 10), point16_set(180, 10), point16_set(150, 90)};
    add(U_EMRPOLYGON16_set(rectl_set(pointl_set(120, 10), pointl_set(180, 90)), 3, tri));
    add(U_EMREOF_set(0, nullptr, et));
    ASSERT_EQ(emf_finish(et, eht), 0);
    emf_free(&et);
    emf_htable_free(&eht);
}

BOOL ReadMeta(CFOImageMetaFile& meta, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), UINT(bytes.size()));
    return meta.ReadFromFile(mem);
}

std::vector<BYTE> Store(CFOImageMetaFile& meta)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        meta.Serialize(ar);
        ar.Close();
    }
    return mem.GetBytes();
}

void Load(CFOImageMetaFile& meta, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), UINT(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    meta.Serialize(ar);
}

// A picture read from a placeable file, and the file's bytes.
std::vector<BYTE> PlaceableBytes(const TempDir& dir, int nUnitsPerInch = 1440)
{
    WriteWmf(dir.File("p.wmf"), nUnitsPerInch);
    return ReadBytes(dir.File("p.wmf"));
}

COLORREF Pixel(CImageDC& dc, int x, int y)
{
    dc.Flush();
    const QRgb c = dc.GetImage()->pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Top-down pixel of a bitmap (its rows are stored bottom-up).
COLORREF BitmapPixel(const CFOBitmap& b, int x, int y) { return b.GetPixelColor(x, long(b.GetHeight()) - 1 - y); }

}  // namespace

TEST(FOImageMetaFile, ReadsPlaceableAndPlainFiles)
{
    GdiEnsureApplication();
    TempDir dir;
    const std::vector<BYTE> placeable = PlaceableBytes(dir);
    ASSERT_GE(placeable.size(), 40u);
    // The key in file order selects the placeable form.
    EXPECT_EQ(std::vector<BYTE>(placeable.begin(), placeable.begin() + 4), (std::vector<BYTE>{0xD7, 0xCD, 0xC6, 0x9A}));
    CFOImageMetaFile meta;
    EXPECT_TRUE(meta.IsEmpty());
    ASSERT_TRUE(ReadMeta(meta, placeable));
    EXPECT_FALSE(meta.IsEmpty());
    const FOPlaceableHeader& h = meta.GetPlaceableHeader();
    EXPECT_EQ(h.Key(), FOPlaceableHeader::nKey);
    EXPECT_EQ(h.Right() - h.Left(), 1440);
    EXPECT_EQ(h.Bottom() - h.Top(), 720);
    EXPECT_EQ(h.UnitsPerInch(), 1440);
    EXPECT_EQ(std::vector<BYTE>(h.bytes, h.bytes + 22), std::vector<BYTE>(placeable.begin(), placeable.begin() + 22));
    EXPECT_EQ(h.bytes[22] | h.bytes[23], 0);
    EXPECT_EQ(meta.GetDisplayWidth(), 96);
    EXPECT_EQ(meta.GetDisplayHeight(), 48);
    EXPECT_TRUE(FOIsEnhMetaFile(meta.GetEnhMetaFileBits().data(), meta.GetEnhMetaFileBits().size()));

    // Without the header: no key, and the screen's size.
    const std::vector<BYTE> plain(placeable.begin() + 22, placeable.end());
    CFOImageMetaFile bare;
    ASSERT_TRUE(ReadMeta(bare, plain));
    EXPECT_EQ(bare.GetPlaceableHeader().Key(), 0u);
    EXPECT_EQ(bare.GetPlaceableHeader().UnitsPerInch(), 0);
    EXPECT_EQ(bare.GetDisplayWidth(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(bare.GetDisplayHeight(), GetSystemMetrics(SM_CYSCREEN));
}

TEST(FOImageMetaFile, BadFilesKeepThePicture)
{
    GdiEnsureApplication();
    TempDir dir;
    const std::vector<BYTE> good = PlaceableBytes(dir);
    auto with = [&](std::size_t at, BYTE value) {
        std::vector<BYTE> v(good);
        v[at] = value;
        return v;
    };
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"empty", {}},
        {"three bytes", {0xD7, 0xCD, 0xC6}},
        {"header cut short", std::vector<BYTE>(good.begin(), good.begin() + 20)},
        {"metafile header cut short", std::vector<BYTE>(good.begin(), good.begin() + 30)},
        {"type 0", with(22, 0)},
        {"type 3", with(22, 3)},
        {"size past the end", std::vector<BYTE>(good.begin(), good.end() - 2)},
        {"size smaller than its header", with(28, 4)},
    };
    // A plain picture held first: a failed read keeps its bytes, header and display size.
    CFOImageMetaFile meta;
    ASSERT_TRUE(ReadMeta(meta, std::vector<BYTE>(good.begin() + 22, good.end())));
    const std::vector<BYTE> held = meta.GetEnhMetaFileBits();
    for (const auto& c : cases) {
        EXPECT_FALSE(ReadMeta(meta, c.bytes)) << c.what;
        EXPECT_EQ(meta.GetEnhMetaFileBits(), held) << c.what;
        EXPECT_EQ(meta.GetPlaceableHeader().Key(), 0u) << c.what;
        EXPECT_EQ(meta.GetDisplayWidth(), GetSystemMetrics(SM_CXSCREEN)) << c.what;
    }
    EXPECT_TRUE(meta.LoadFile(dir.Path("p.wmf")));
    EXPECT_EQ(meta.GetDisplayWidth(), 96);

    // A file that cannot be opened is reported to the user, naming it; one that opens but
    // holds no metafile is refused without a word.
    static std::vector<std::string> s_shown;
    s_shown.clear();
    const ScopedRestore<decltype(FOShapeUIHooks::pfnMessageBox)> box(
        FOGetShapeUIHooks().pfnMessageBox, [](const CString& strText, UINT) {
            s_shown.push_back(strText.ToUtf8());
            return 1;
        });
    WriteBytes(dir.File("type3.wmf"), with(22, 3));
    const struct {
        const char* name;
        bool bShown;
    } files[] = {{"missing.wmf", true}, {".", true}, {"type3.wmf", false}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        s_shown.clear();
        EXPECT_FALSE(meta.LoadFile(dir.Path(f.name)));
        EXPECT_EQ(meta.GetDisplayWidth(), 96);
        ASSERT_EQ(s_shown.size(), f.bShown ? 1u : 0u);
        if (f.bShown)
            EXPECT_NE(s_shown[0].find(dir.File(f.name)), std::string::npos) << s_shown[0];
    }
}

TEST(FOImageMetaFile, AlignRect)
{
    const CSize pic(254, 127);
    const CRect square(0, 0, 1000, 1000);
    const struct {
        int mode;
        CRect rect;
        CRect expected;
    } cases[] = {
        {1, square, {0, 0, 254, 127}},       {2, square, {373, 0, 627, 127}},     {3, square, {746, 0, 1000, 127}},
        {4, square, {0, 436, 254, 563}},     {5, square, {373, 436, 627, 563}},   {6, square, {746, 436, 1000, 563}},
        {7, square, {0, 873, 254, 1000}},    {8, square, {373, 873, 627, 1000}},  {9, square, {746, 873, 1000, 1000}},
        {10, square, square},                {0, square, square},                 {12, square, square},
        {11, square, {0, 250, 1000, 750}},   {11, {0, 0, 1000, 100}, {400, 0, 600, 100}},
        // Larger than the rectangle: modes 1-9 clip, 11 fits.
        {5, {10, 20, 110, 70}, {10, 20, 110, 70}}, {1, {10, 20, 110, 70}, {10, 20, 110, 70}},
        {9, {0, 0, 300, 100}, {46, 0, 300, 100}},  {11, {10, 20, 110, 70}, {10, 20, 110, 70}},
        // Halving rounds toward zero with negative sums.
        {2, {-301, 0, 0, 500}, {-277, 0, -23, 127}},  {5, {-101, -101, 300, 300}, {-27, 36, 227, 163}},
    };
    for (const auto& c : cases) {
        const CRect r = CFOImageMetaFile::AlignRect(c.rect, pic, c.mode);
        EXPECT_EQ(r, c.expected) << "mode " << c.mode << " in " << c.rect.left << "," << c.rect.top << ","
                                 << c.rect.right << "," << c.rect.bottom << " gave " << r.left << "," << r.top << ","
                                 << r.right << "," << r.bottom;
    }
}

TEST(FOImageMetaFile, ArchiveRoundTrip)
{
    GdiEnsureApplication();
    TempDir dir;
    CFOImageMetaFile meta;
    ASSERT_TRUE(ReadMeta(meta, PlaceableBytes(dir)));
    const std::vector<BYTE> stored = Store(meta);
    const std::vector<BYTE>& emf = meta.GetEnhMetaFileBits();
    ASSERT_EQ(stored.size(), 24 + 4 + emf.size());
    EXPECT_TRUE(std::equal(meta.GetPlaceableHeader().bytes, meta.GetPlaceableHeader().bytes + 24, stored.begin()));
    EXPECT_EQ(stored[24] | (stored[25] << 8) | (stored[26] << 16) | (stored[27] << 24), int(emf.size()));
    EXPECT_TRUE(std::equal(emf.begin(), emf.end(), stored.begin() + 28));

    CFOImageMetaFile back;
    Load(back, stored);
    EXPECT_EQ(back.GetEnhMetaFileBits(), emf);
    EXPECT_EQ(Store(back), stored);
    // The display size is not part of the archive.
    EXPECT_EQ(back.GetDisplayWidth(), 0);

    // n = 0: an empty picture, 28 zero bytes.
    CFOImageMetaFile empty;
    const std::vector<BYTE> none = Store(empty);
    EXPECT_EQ(none, std::vector<BYTE>(28, 0));
    CFOImageMetaFile fromNone;
    Load(fromNone, none);
    EXPECT_TRUE(fromNone.IsEmpty());
}

TEST(FOImageMetaFile, BadArchivesThrowAndKeepThePicture)
{
    GdiEnsureApplication();
    TempDir dir;
    CFOImageMetaFile meta;
    ASSERT_TRUE(ReadMeta(meta, PlaceableBytes(dir)));
    const std::vector<BYTE> stored = Store(meta);
    std::vector<BYTE> notEmf(stored);
    notEmf[28] = 7;
    std::vector<BYTE> hugeN(stored.begin(), stored.begin() + 28);
    hugeN[27] = 0x7F;
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"header cut short", std::vector<BYTE>(stored.begin(), stored.begin() + 10)},
        {"n cut short", std::vector<BYTE>(stored.begin(), stored.begin() + 26)},
        {"bits cut short", std::vector<BYTE>(stored.begin(), stored.end() - 1)},
        {"n past the end", hugeN},
        {"not an enhanced metafile", notEmf},
    };
    CFOImageMetaFile target;
    Load(target, stored);
    for (const auto& c : cases) {
        EXPECT_THROW(Load(target, c.bytes), CArchiveException) << c.what;
        EXPECT_EQ(Store(target), stored) << c.what;
    }
}

TEST(FOImageMetaFile, DrawPlacesThePicture)
{
    GdiEnsureApplication();
    TempDir dir;
    CFOImageMetaFile meta;
    ASSERT_TRUE(ReadMeta(meta, PlaceableBytes(dir)));

    // Mode 5 in 1000 x 1000: the picture covers (373, 436)-(627, 563).
    CImageDC centred(1000, 1000);
    meta.Draw(&centred, CRect(0, 0, 1000, 1000), 5);
    EXPECT_EQ(Pixel(centred, 373 + 254 * 400 / 1440, 436 + 127 * 350 / 720), kRed);
    EXPECT_EQ(Pixel(centred, 373 + 254 * 1070 / 1440, 436 + 127 * 360 / 720), kBlue);
    for (const CPoint p : {CPoint(370, 500), CPoint(630, 500), CPoint(500, 430), CPoint(500, 570)})
        EXPECT_EQ(Pixel(centred, p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;

    // Mode 10 stretches over the whole target, logical units through the DC's mapping.
    CImageDC stretched(200, 200);
    stretched.SetMapMode(MM_ANISOTROPIC);
    stretched.SetWindowExt(CSize(100, 100));
    stretched.SetViewportExt(CSize(200, 200));
    meta.Draw(&stretched, CRect(0, 0, 100, 50), 10);
    EXPECT_EQ(Pixel(stretched, 50, 50), kRed);
    EXPECT_EQ(Pixel(stretched, 148, 50), kBlue);
    EXPECT_EQ(Pixel(stretched, 100, 150), RGB(255, 255, 255));

    // Without the header the picture fills the target in every mode.
    const std::vector<BYTE> bytes = PlaceableBytes(dir);
    CFOImageMetaFile bare;
    ASSERT_TRUE(ReadMeta(bare, std::vector<BYTE>(bytes.begin() + 22, bytes.end())));
    for (int mode : {1, 5, 9, 11}) {
        CImageDC dc(100, 100);
        bare.Draw(&dc, CRect(0, 0, 100, 100), mode);
        EXPECT_EQ(Pixel(dc, 30, 50), kRed) << mode;
        EXPECT_EQ(Pixel(dc, 74, 50), kBlue) << mode;
    }

    // Nothing held: nothing drawn.
    CFOImageMetaFile empty;
    CImageDC blank(50, 50);
    empty.Draw(&blank, CRect(0, 0, 50, 50), 10);
    EXPECT_EQ(Pixel(blank, 25, 25), RGB(255, 255, 255));
}

// A picture drawn again at another size or place looks as one drawn there first.
TEST(FOImageMetaFile, RedrawsMatchFirstDrawsAtEverySizeAndPlace)
{
    GdiEnsureApplication();
    TempDir dir;
    const std::vector<BYTE> bytes = PlaceableBytes(dir);
    auto drawn = [](CFOImageMetaFile& meta, const CRect& rc, CPoint org) {
        CImageDC dc(300, 200);
        dc.SetViewportOrg(org);
        meta.Draw(&dc, rc, 10);
        dc.Flush();
        return dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    };
    CFOImageMetaFile reused;
    ASSERT_TRUE(ReadMeta(reused, bytes));
    const struct {
        CRect rc;
        CPoint org;
    } cases[] = {{CRect(0, 0, 200, 100), CPoint(0, 0)},
                 {CRect(10, 10, 60, 40), CPoint(0, 0)},
                 {CRect(10, 10, 60, 40), CPoint(37, 51)},
                 {CRect(0, 0, 200, 100), CPoint(5, 7)}};
    for (const auto& c : cases) {
        CFOImageMetaFile fresh;
        ASSERT_TRUE(ReadMeta(fresh, bytes));
        EXPECT_TRUE(drawn(reused, c.rc, c.org) == drawn(fresh, c.rc, c.org))
            << c.rc.left << "," << c.rc.top << " " << c.rc.Width() << "x" << c.rc.Height() << " at " << c.org.x;
    }
}

TEST(FOBitmapMetaFile, LoadsEnhancedAndPlaceableFiles)
{
    GdiEnsureApplication();
    TempDir dir;
    WriteWmf(dir.File("p.wmf"), 1440);
    CFOImageMetaFile meta;
    ASSERT_TRUE(meta.LoadFile(dir.Path("p.wmf")));
    WriteBytes(dir.File("p.emf"), meta.GetEnhMetaFileBits());
    WriteBytes(dir.File("bad.wmf"), std::vector<BYTE>(64, 0x11));
    const std::vector<BYTE> placeable = ReadBytes(dir.File("p.wmf"));
    WriteBytes(dir.File("plain.wmf"), std::vector<BYTE>(placeable.begin() + 22, placeable.end()));

    for (const char* name : {"p.wmf", "p.emf"}) {
        CFOBitmap b;
        ASSERT_TRUE(b.LoadImageFile(dir.Path(name))) << name;
        // One inch by half an inch on the 96 dpi screen.
        EXPECT_EQ(b.GetWidth(), 96u) << name;
        EXPECT_EQ(b.GetHeight(), 48u) << name;
        EXPECT_EQ(BitmapPixel(b, 25, 20), kRed) << name;
        EXPECT_EQ(BitmapPixel(b, 71, 24), kBlue) << name;
        EXPECT_EQ(BitmapPixel(b, 2, 2), RGB(255, 255, 255)) << name;
    }

    // Other files fail and keep the picture held.
    CFOBitmap b;
    ASSERT_TRUE(b.LoadMetaFile(dir.Path("p.emf")));
    for (const char* name : {"bad.wmf", "plain.wmf", "missing.emf"}) {
        EXPECT_FALSE(b.LoadImageFile(dir.Path(name))) << name;
        EXPECT_EQ(b.GetWidth(), 96u) << name;
        EXPECT_EQ(BitmapPixel(b, 25, 20), kRed) << name;
    }

    // The picture kinds of the two extensions.
    for (const auto& [kind, name] : {std::pair{FO_IMAGE_EMF, "p.emf"}, std::pair{FO_IMAGE_WMF, "p.wmf"}}) {
        std::unique_ptr<CFODrawImage> p(FOCreateImageOfKind(kind));
        EXPECT_TRUE(FOLoadImageOfKind(p.get(), kind, dir.Path(name))) << name;
        EXPECT_EQ(p->GetBitmap()->GetWidth(), 96u) << name;
    }
}

TEST(FOBitmapMetaFile, EnhancedFileOfAnotherWriter)
{
    GdiEnsureApplication();
    TempDir dir;
    WriteEmf(dir.File("e.emf"));
    CFOBitmap b;
    ASSERT_TRUE(b.LoadImageFile(dir.Path("e.emf")));
    EXPECT_EQ(b.GetWidth(), 192u);
    EXPECT_EQ(b.GetHeight(), 96u);
    const struct {
        int x, y;
        COLORREF color;
    } points[] = {{60, 50, RGB(0, 255, 0)}, {150, 40, kBlue}, {10, 50, RGB(255, 255, 255)}, {110, 50, RGB(255, 255, 255)},
                  {150, 93, RGB(255, 255, 255)}};
    for (const auto& p : points)
        EXPECT_EQ(BitmapPixel(b, p.x, p.y), p.color) << p.x << "," << p.y;
}

namespace {

// A plain (not placeable) metafile at 96 units per inch, written record by record; Finish
// ends it and writes the file.
class WmfWriter {
public:
    explicit WmfWriter(const std::string& path)
    {
        m_bOk = wmf_start(path.c_str(), 4096, 4096, &m_wt) == 0 && wmf_htable_create(16, 16, &m_wht) == 0;
        if (m_bOk)
            wmf_header_append(reinterpret_cast<U_METARECORD*>(U_WMRHEADER_set(nullptr, 96)), m_wt, 1);
    }
    ~WmfWriter()
    {
        if (m_wt)
            wmf_free(&m_wt);
        if (m_wht)
            wmf_htable_free(&m_wht);
    }
    WmfWriter(const WmfWriter&) = delete;
    WmfWriter& operator=(const WmfWriter&) = delete;
    bool IsOk() const { return m_bOk; }
    void Add(char* rec) { wmf_append(reinterpret_cast<U_METARECORD*>(rec), m_wt, 1); }
    bool Finish()
    {
        Add(U_WMREOF_set());
        return wmf_finish(m_wt) == 0;
    }

private:
    WMFTRACK* m_wt = nullptr;
    WMFHANDLES* m_wht = nullptr;
    bool m_bOk = false;
};

}  // namespace

TEST(FOImageMetaFile, ConvertsLinesPolygonsAndObjectSlots)
{
    GdiEnsureApplication();
    TempDir dir;
    // 100 x 100 units at 96 per inch, drawn 1:1.
    const std::string path = dir.File("l.wmf");
    WmfWriter w(path);
    ASSERT_TRUE(w.IsOk());
    auto add = [&](char* rec) { w.Add(rec); };
    add(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    add(U_WMRSETWINDOWEXT_set(U_POINT16{100, 100}));
    add(U_WMRSETBKMODE_set(U_TRANSPARENT));
    add(U_WMRSETPOLYFILLMODE_set(U_ALTERNATE));
    // Slot 0: a thick red pen for a polyline and a line; slot 1: a blue brush for a polygon.
    add(U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_SOLID, 6, U_RGB(255, 0, 0))));
    add(U_WMRSELECTOBJECT_set(0));
    const U_POINT16 line[] = {{10, 10}, {90, 10}, {90, 30}};
    add(U_WMRPOLYLINE_set(3, line));
    add(U_WMRMOVETO_set(U_POINT16{10, 90}));
    add(U_WMRLINETO_set(U_POINT16{90, 90}));
    add(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(0, 0, 255), 0)));
    add(U_WMRSELECTOBJECT_set(1));
    // Slot 0 freed and taken by a green brush: the next object fills the lowest free slot.
    add(U_WMRDELETEOBJECT_set(0));
    const U_POINT16 tri[] = {{10, 40}, {40, 40}, {10, 70}};
    add(U_WMRPOLYGON_set(3, tri));
    add(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(0, 255, 0), 0)));
    add(U_WMRSELECTOBJECT_set(0));
    add(U_WMRRECTANGLE_set(U_RECT16_set(U_POINT16{60, 40}, U_POINT16{90, 70})));
    ASSERT_TRUE(w.Finish());

    CFOImageMetaFile meta;
    ASSERT_TRUE(meta.LoadFile(CString::FromUtf8(path)));
    CImageDC dc(100, 100);
    meta.Draw(&dc, CRect(0, 0, 100, 100), 10);
    const struct {
        int x, y;
        COLORREF color;
    } points[] = {{50, 10, kRed}, {90, 20, kRed}, {50, 90, kRed}, {15, 45, kBlue}, {75, 55, RGB(0, 255, 0)},
                  {50, 20, RGB(255, 255, 255)}, {35, 65, RGB(255, 255, 255)}, {50, 55, RGB(255, 255, 255)}};
    for (const auto& p : points)
        EXPECT_EQ(Pixel(dc, p.x, p.y), p.color) << p.x << "," << p.y;

    // Records that run past the metafile's bytes are refused.
    const std::vector<BYTE> bytes = ReadBytes(path);
    std::vector<BYTE> emf;
    EXPECT_TRUE(FOWinMetaFileToEnh(bytes.data(), bytes.size(), nullptr, emf));
    std::vector<BYTE> broken(bytes);
    Put32(broken, 18, 0x7FFF);  // the first record's size
    EXPECT_FALSE(FOWinMetaFileToEnh(broken.data(), broken.size(), nullptr, emf));
}

// Rounded rectangles, poly-polygons, pies, chords, arcs and text; a palette is not drawn but
// takes its slot, so the objects after it keep theirs, and its slot is free again once deleted.
// A plain file that sets no window takes its frame from the points it draws: here the two
// triangles of one poly-polygon, from (20, 20) to (180, 180), drawn over the whole rectangle.
TEST(FOImageMetaFile, AFileWithoutAWindowIsFramedByThePointsOfItsPolyPolygon)
{
    GdiEnsureApplication();
    TempDir dir;
    const std::string path = dir.File("p.wmf");
    WmfWriter w(path);
    ASSERT_TRUE(w.IsOk());
    w.Add(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(255, 0, 0), 0)));
    w.Add(U_WMRSELECTOBJECT_set(0));
    const uint16_t counts[] = {3, 3};
    const U_POINT16 points[] = {{20, 20}, {60, 20}, {20, 60}, {100, 100}, {180, 100}, {100, 180}};
    w.Add(U_WMRPOLYPOLYGON_set(2, counts, points));
    ASSERT_TRUE(w.Finish());
    CFOImageMetaFile meta;
    ASSERT_TRUE(meta.LoadFile(CString::FromUtf8(path)));
    CImageDC dc(200, 200);
    meta.Draw(&dc, CRect(0, 0, 200, 200), 10);
    // Metafile (x, y) lands at ((x - 20) * 200 / 160, (y - 20) * 200 / 160).
    EXPECT_EQ(Pixel(dc, 12, 12), kRed) << "inside the first triangle";
    EXPECT_EQ(Pixel(dc, 125, 125), kRed) << "inside the second";
    EXPECT_EQ(Pixel(dc, 162, 25), RGB(255, 255, 255)) << "beside them";
}

// A text record that carries its clipping rectangle has its characters after it (the
// rectangle's words read as characters would be blanks).
TEST(FOImageMetaFile, ATextWithItsRectangleDrawsItsCharacters)
{
    GdiEnsureApplication();
    TempDir dir;
    const std::string path = dir.File("t.wmf");
    WmfWriter w(path);
    ASSERT_TRUE(w.IsOk());
    w.Add(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    w.Add(U_WMRSETWINDOWEXT_set(U_POINT16{200, 200}));
    U_FONT* font = U_FONT_set(-60, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, const_cast<char*>("Arial"));
    w.Add(U_WMRCREATEFONTINDIRECT_set(font));
    std::free(font);
    w.Add(U_WMRSELECTOBJECT_set(0));
    w.Add(U_WMRSETBKMODE_set(U_TRANSPARENT));
    w.Add(U_WMRSETTEXTCOLOR_set(U_RGB(255, 0, 0)));
    int16_t advances[] = {40, 40};
    constexpr uint16_t kClipped = 4;
    w.Add(U_WMREXTTEXTOUT_set(U_POINT16{40, 60}, 2, kClipped, "HH", advances,
                              U_RECT16_set(U_POINT16{32, 32}, U_POINT16{160, 160})));
    ASSERT_TRUE(w.Finish());
    CFOImageMetaFile meta;
    ASSERT_TRUE(meta.LoadFile(CString::FromUtf8(path)));
    CImageDC dc(200, 200);
    meta.Draw(&dc, CRect(0, 0, 200, 200), 10);
    int nInk = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            nInk += Pixel(dc, x, y) == kRed;
    EXPECT_GT(nInk, 200);
}

TEST(FOImageMetaFile, ConvertsCurvesPolyPolygonsTextAndSlotsOfObjectsNotDrawn)
{
    GdiEnsureApplication();
    TempDir dir;
    const std::string path = dir.File("c.wmf");
    WmfWriter w(path);
    ASSERT_TRUE(w.IsOk());
    auto add = [&](char* rec) { w.Add(rec); };
    add(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    add(U_WMRSETWINDOWEXT_set(U_POINT16{200, 200}));
    U_PLTNTRY entry = U_PLTNTRY_set(U_RGB(1, 2, 3));
    U_PALETTE* palette = U_PLTENTRY_set(0x300, 1, &entry);
    add(U_WMRCREATEPALETTE_set(palette));  // slot 0
    std::free(palette);
    add(U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_SOLID, 2, U_RGB(0, 0, 255))));             // slot 1
    add(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(255, 0, 0), 0)));    // slot 2
    add(U_WMRSELECTOBJECT_set(1));
    add(U_WMRSELECTOBJECT_set(2));
    add(U_WMRRECTANGLE_set(U_RECT16_set(U_POINT16{10, 10}, U_POINT16{60, 60})));
    const uint16_t counts[] = {3, 3};
    const U_POINT16 points[] = {{80, 10}, {130, 10}, {80, 60}, {140, 10}, {190, 10}, {140, 60}};
    add(U_WMRPOLYPOLYGON_set(2, counts, points));
    add(U_WMRDELETEOBJECT_set(0));
    add(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(0, 255, 0), 0)));    // slot 0 again
    add(U_WMRSELECTOBJECT_set(0));
    add(U_WMRROUNDRECT_set(20, 20, U_RECT16_set(U_POINT16{10, 80}, U_POINT16{60, 130})));
    add(U_WMRPIE_set(U_POINT16{130, 105}, U_POINT16{105, 80}, U_RECT16_set(U_POINT16{80, 80}, U_POINT16{130, 130})));
    add(U_WMRCHORD_set(U_POINT16{190, 105}, U_POINT16{140, 105}, U_RECT16_set(U_POINT16{140, 80}, U_POINT16{190, 130})));
    add(U_WMRARC_set(U_POINT16{60, 165}, U_POINT16{10, 165}, U_RECT16_set(U_POINT16{10, 140}, U_POINT16{60, 190})));
    // Text in a font of its own slot (3), by both text records.
    U_FONT* font = U_FONT_set(-40, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, const_cast<char*>("Arial"));
    add(U_WMRCREATEFONTINDIRECT_set(font));
    std::free(font);
    add(U_WMRSELECTOBJECT_set(3));
    add(U_WMRSETBKMODE_set(U_TRANSPARENT));
    add(U_WMRSETTEXTCOLOR_set(U_RGB(255, 0, 0)));
    add(U_WMRTEXTOUT_set(U_POINT16{80, 140}, const_cast<char*>("HH")));
    add(U_WMRSETTEXTCOLOR_set(U_RGB(0, 255, 0)));
    int16_t advances[] = {25, 25};
    add(U_WMREXTTEXTOUT_set(U_POINT16{140, 140}, 2, 0, "HH", advances, U_RECT16{}));
    ASSERT_TRUE(w.Finish());

    CFOImageMetaFile meta;
    ASSERT_TRUE(meta.LoadFile(CString::FromUtf8(path)));
    CImageDC dc(200, 200);
    meta.Draw(&dc, CRect(0, 0, 200, 200), 10);
    constexpr COLORREF kGreen = RGB(0, 255, 0), kWhite = RGB(255, 255, 255);
    const struct {
        const char* what;
        int x, y;
        COLORREF color;
    } spots[] = {
        {"rectangle", 35, 35, kRed},        {"its edge", 10, 35, kBlue},
        {"first polygon", 90, 20, kRed},    {"second polygon", 150, 20, kRed},    {"between them", 120, 50, kWhite},
        {"rounded rectangle", 35, 105, kGreen}, {"its rounded corner", 11, 81, kWhite}, {"its edge", 35, 80, kBlue},
        {"pie", 115, 95, kGreen},           {"outside the pie", 95, 115, kWhite},
        {"chord", 165, 95, kGreen},         {"below the chord", 165, 120, kWhite},
        {"arc", 35, 140, kBlue},            {"inside the arc", 35, 160, kWhite},
    };
    for (const auto& p : spots)
        EXPECT_EQ(Pixel(dc, p.x, p.y), p.color) << p.what << " " << p.x << "," << p.y;
    const auto inked = [&dc](const CRect& rc, COLORREF color) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += Pixel(dc, x, y) == color;
        return n;
    };
    EXPECT_GT(inked(CRect(80, 140, 135, 190), kRed), 100);
    EXPECT_GT(inked(CRect(140, 140, 200, 190), kGreen), 100);

    // A damaged poly-polygon whose second count claims more points than the record holds draws
    // the points it holds.
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string head("\x38\x05\x02\x00\x03\x00\x03\x00", 8);
    const std::size_t at = bytes.find(head);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 6] = 10;
    const std::string damaged = dir.File("d.wmf");
    std::ofstream(damaged, std::ios::binary) << bytes;
    CFOImageMetaFile cut;
    ASSERT_TRUE(cut.LoadFile(CString::FromUtf8(damaged)));
    CImageDC dc2(200, 200);
    cut.Draw(&dc2, CRect(0, 0, 200, 200), 10);
    EXPECT_EQ(Pixel(dc2, 150, 20), kRed) << "the second polygon";
    EXPECT_EQ(Pixel(dc2, 120, 50), kWhite) << "no points beyond the record";
}

TEST(FOBitmapMetaFile, PixelsAgreeWithOutsideConverter)
{
    const char* conv = "/usr/bin/emf2svg-conv";
    const char* rsvg = "/usr/bin/rsvg-convert";
    if (!HaveTool(conv) || !HaveTool(rsvg))
        GTEST_SKIP() << "emf2svg-conv or rsvg-convert is not installed";
    GdiEnsureApplication();
    TempDir dir;
    // Ten by five inches: 960 x 480 pixels.
    WriteWmf(dir.File("big.wmf"), 144);
    CFOImageMetaFile meta;
    ASSERT_TRUE(meta.LoadFile(dir.Path("big.wmf")));
    WriteBytes(dir.File("big.emf"), meta.GetEnhMetaFileBits());
    CFOBitmap b;
    ASSERT_TRUE(b.LoadMetaFile(dir.Path("big.emf")));
    ASSERT_EQ(b.GetWidth(), 960u);
    ASSERT_EQ(b.GetHeight(), 480u);
    ASSERT_EQ(BitmapPixel(b, 266, 233), kRed);
    ASSERT_EQ(BitmapPixel(b, 713, 240), kBlue);

    int status = -1;
    RunTool(std::string(conv) + " -i " + dir.File("big.emf") + " -o " + dir.File("big.svg"), &status);
    ASSERT_EQ(status, 0);
    RunTool(std::string(rsvg) + " -w 960 -h 480 -b white -o " + dir.File("big.png") + " " + dir.File("big.svg"), &status);
    ASSERT_EQ(status, 0);
    QImage ref(QString::fromStdString(dir.File("big.png")));
    ASSERT_EQ(ref.size(), QSize(960, 480));
    ref = ref.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(ref.pixel(266, 233), qRgb(255, 0, 0));
    EXPECT_EQ(ref.pixel(713, 240), qRgb(0, 0, 255));
    long differ = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 960; ++x) {
            const QRgb r = ref.pixel(x, y);
            const COLORREF c = BitmapPixel(b, x, y);
            if (std::abs(qRed(r) - GetRValue(c)) > 48 || std::abs(qGreen(r) - GetGValue(c)) > 48 ||
                std::abs(qBlue(r) - GetBValue(c)) > 48)
                ++differ;
        }
    // Edges may be smoothed differently; the areas must agree.
    EXPECT_LT(differ, 960 * 480 / 100) << differ << " pixels differ";
}

namespace {

// A plain metafile of the records given, each its function and its 16-bit parameters.
std::vector<BYTE> PlainMetaFile(const std::vector<std::vector<WORD>>& records)
{
    std::vector<BYTE> out;
    auto put16 = [&out](WORD v) { out.push_back(BYTE(v)), out.push_back(BYTE(v >> 8)); };
    auto put32 = [&](DWORD v) { put16(WORD(v)), put16(WORD(v >> 16)); };
    put16(1), put16(9), put16(0x300), put32(0), put16(8), put32(0), put16(0);
    for (const std::vector<WORD>& r : records) {
        put32(DWORD(3 + r.size() - 1));
        for (WORD v : r)
            put16(v);
    }
    put32(3), put16(0);
    return out;
}

// The enhanced records of the bytes, each its type, size and the 32-bit values after them.
std::vector<std::vector<DWORD>> EnhRecords(const std::vector<BYTE>& emf)
{
    std::vector<std::vector<DWORD>> out;
    auto get32 = [&emf](std::size_t at) {
        return DWORD(emf[at]) | DWORD(emf[at + 1]) << 8 | DWORD(emf[at + 2]) << 16 | DWORD(emf[at + 3]) << 24;
    };
    for (std::size_t at = 0; at + 8 <= emf.size();) {
        const DWORD size = get32(at + 4);
        if (size < 8 || size % 4 || at + size > emf.size()) {
            out.push_back({0xBAD});
            break;
        }
        std::vector<DWORD> r;
        for (std::size_t i = 0; i < size; i += 4)
            r.push_back(get32(at + i));
        out.push_back(r);
        at += size;
    }
    return out;
}

// A point of a 16-bit point list; a float of a record.
constexpr DWORD Xy(int x, int y) { return DWORD(WORD(x)) | DWORD(WORD(y)) << 16; }
DWORD Float(float f)
{
    DWORD v = 0;
    std::memcpy(&v, &f, 4);
    return v;
}
constexpr DWORD kNone = DWORD(-1);

}  // namespace

// Each record of a plain metafile becomes its enhanced record whole: the values in the order and
// units the enhanced format has them, objects named by their slot plus one (a slot of an object
// not converted is taken all the same, and selecting or deleting it writes nothing), text as
// UTF-16 with its advances when the record has them. The window here is the picture's box, so
// that units stay as they are.
TEST(FOImageMetaFile, EachRecordBecomesItsEnhancedRecordWhole)
{
    const DWORD one = Float(1.0f);
    const struct {
        const char* name;
        std::vector<std::vector<WORD>> wmf;
        std::vector<std::vector<DWORD>> emf;
    } rows[] = {
        {"modes and colours",
         {{0x0102, 1}, {0x0106, 2}, {0x0209, 0x0201, 0x0003}, {0x0201, 0x0504, 0x0006}, {0x012E, 24}},
         {{18, 12, 1}, {19, 12, 2}, {24, 12, 0x030201}, {25, 12, 0x060504}, {22, 12, 24}}},
        {"pens, brushes and their slots",
         {{0x00F7, 0x300, 0},                        // a palette: slot 0, not converted
          {0x02FA, 0, 1, 0, 0x00FF, 0},              // a red pen one unit wide: slot 1
          {0x02FA, 2, 6, 0, 0x00FF, 0},              // a dotted one six wide, so geometric: slot 2
          {0x02FC, 2, 0, 0x00FF, 3},                 // a blue hatched brush: slot 3
          {0x012D, 0}, {0x012D, 1}, {0x012D, 9},     // select the palette, the pen, nothing
          {0x01F0, 0}, {0x01F0, 1},                  // delete the palette and the pen
          {0x02FC, 1, 0, 0, 0},                      // a hollow brush: slot 0 again
          {0x012D, 0}},
         {{38, 28, 2, 0, 1, 0, 0xFF},
          {38, 28, 3, 0x10002, 6, 0, 0xFF},
          {39, 24, 4, 2, 0xFF0000, 3},
          {37, 12, 2},
          {40, 12, 2},
          {39, 24, 1, 1, 0, 0},
          {37, 12, 1}}},
        {"a poly-polygon claiming more polygons than it holds values: nothing",
         {{0x0538, 9, 2, 1, 10, 10, 20}},
         {}},
        {"a slot past the last one taken",
         {{0x02FA, 0, 1, 0, 0x00FF, 0},              // a red pen: slot 0, the only one
          {0x012D, 1}, {0x01F0, 1}},                 // select and delete slot 1: nothing
         {{38, 28, 1, 0, 1, 0, 0xFF}}},
        {"shapes and lines",
         {{0x041B, 40, 30, 20, 10},
          {0x0418, 90, 80, 60, 50},
          {0x0214, 5, 6},
          {0x0213, 7, 8},
          {0x061C, 4, 6, 40, 30, 20, 10},
          {0x0817, 1, 2, 3, 4, 40, 30, 20, 10},
          {0x081A, 1, 2, 3, 4, 40, 30, 20, 10},
          {0x0830, 1, 2, 3, 4, 40, 30, 20, 10}},
         {{43, 24, 10, 20, 30, 40},
          {42, 24, 50, 60, 80, 90},
          {27, 16, 6, 5},
          {54, 16, 8, 7},
          {44, 32, 10, 20, 30, 40, 6, 4},
          {45, 40, 10, 20, 30, 40, 4, 3, 2, 1},
          {47, 40, 10, 20, 30, 40, 4, 3, 2, 1},
          {46, 40, 10, 20, 30, 40, 4, 3, 2, 1}}},
        {"point lists",
         {{0x0324, 3, 10, 20, 30, 20, 10, 40},
          {0x0325, 2, 50, 60, 40, 70},
          {0x0538, 2, 3, 3, 10, 10, 20, 10, 10, 20, 30, 30, 40, 30, 40, 40}},
         {{86, 40, 10, 20, 30, 40, 3, Xy(10, 20), Xy(30, 20), Xy(10, 40)},
          {87, 36, 40, 60, 50, 70, 2, Xy(50, 60), Xy(40, 70)},
          {91, 64, 10, 10, 40, 40, 2, 6, 3, 3, Xy(10, 10), Xy(20, 10), Xy(10, 20), Xy(30, 30), Xy(40, 30),
           Xy(40, 40)}}},
        {"a font and text",
         {{0x02FB, WORD(-40), 0, 0, 0, 700, 0x0101, 0x0100, 0, 0, 0x7241, 0x6169, 0x006C},
          {0x0521, 3, 0x6948, 0x0021, 30, 10},                 // "Hi!" at (10, 30)
          {0x0A32, 30, 10, 2, 0, 0x4848, 25, 26},              // "HH" with its advances
          {0x0A32, 30, 10, 2, 4, 10, 20, 60, 40, 0x4848}},     // clipped to a rectangle, no advances
         {{82, 104, 1, DWORD(-40), 0, 0, 0, 700, 0x01000101, 0, 0x00720041, 0x00610069, 0x6C, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0},
          {84, 84, 0, 0, kNone, kNone, 1, one, one, 10, 30, 3, 76, 0, 0, 0, kNone, kNone, 0, 0x00690048, 0x21},
          {84, 88, 0, 0, kNone, kNone, 1, one, one, 10, 30, 2, 76, 0, 0, 0, kNone, kNone, 80, 0x00480048, 25, 26},
          {84, 80, 0, 0, kNone, kNone, 1, one, one, 10, 30, 2, 76, 0, 0, 0, kNone, kNone, 0, 0x00480048}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::vector<WORD>> wmf = {{0x020B, 0, 0}, {0x020C, 100, 200}};
        wmf.insert(wmf.end(), row.wmf.begin(), row.wmf.end());
        const std::vector<BYTE> bytes = PlainMetaFile(wmf);
        std::vector<BYTE> emf;
        ASSERT_TRUE(FOWinMetaFileToEnh(bytes.data(), bytes.size(), nullptr, emf));
        std::vector<std::vector<DWORD>> records = EnhRecords(emf);
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(records.back(), (std::vector<DWORD>{14, 20, 0, 16, 20}));
        EXPECT_EQ(std::vector<std::vector<DWORD>>(records.begin() + 1, records.end() - 1), row.emf);
    }
}

// A placeable file's box and units per inch make the header (bounds in device units, frame in
// hundredths of a millimetre, the byte, record and handle counts); its window of twice the box
// halves every position, width and advance, and the text records carry the scale.
TEST(FOImageMetaFile, APlaceableFileIsScaledFromItsWindowToItsBox)
{
    FOPlaceableHeader header;
    const BYTE head[16] = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 100, 0, 50, 0, 96, 0};
    std::memcpy(header.bytes, head, sizeof(head));
    const std::vector<BYTE> bytes = PlainMetaFile({{0x020B, 0, 0},
                                                   {0x020C, 100, 200},
                                                   {0x02FA, 0, 6, 0, 0, 0},
                                                   {0x02FB, WORD(-40), 0, 0, 0, 400},
                                                   {0x041B, 80, 60, 40, 20},
                                                   {0x0A32, 30, 10, 2, 0, 0x4848, 25, 26}});
    std::vector<BYTE> emf;
    ASSERT_TRUE(FOWinMetaFileToEnh(bytes.data(), bytes.size(), &header, emf));
    const DWORD half = Float(0.5f);
    std::vector<DWORD> font = {82, 104, 2, DWORD(-20), 0, 0, 0, 400};
    font.resize(26, 0);
    const std::vector<std::vector<DWORD>> want = {
        {1, 108, 0, 0, 99, 49, 0, 0, 2646, 1323, 0x464D4520, 0x10000, 372, 6, 3, 0, 0, 0, 100, 50, 26, 13, 0, 0, 0,
         26460, 13230},
        {38, 28, 1, 0x10000, 3, 0, 0},
        font,
        {43, 24, 10, 20, 30, 40},
        {84, 88, 0, 0, kNone, kNone, 1, half, half, 5, 15, 2, 76, 0, 0, 0, kNone, kNone, 80, 0x00480048, 13, 13},
        {14, 20, 0, 16, 20},
    };
    EXPECT_EQ(EnhRecords(emf), want);
    EXPECT_EQ(emf.size(), 372u);
    // The frame gives the picture's size on the screen: the box at 96 dots per inch.
    CSize size;
    ASSERT_TRUE(FOGetEnhMetafilePixelSize(emf, size));
    EXPECT_EQ(size, CSize(100, 50));
}

// The picture's size on the screen is its frame's sides apart, wherever the frame lies (at the
// origin, off it, below it or across it): 2646 by 1323 hundredths of a millimetre are 100 by 50
// dots at 96 dots per inch.
TEST(FOImageMetaFile, ThePixelSizeIsTheFramesSidesApartWhereverItLies)
{
    const struct {
        const char* name;
        LONG left, top, right, bottom;
        CSize want;
    } rows[] = {
        {"at the origin", 0, 0, 2646, 1323, CSize(100, 50)},
        {"off the origin", 1000, 2000, 3646, 3323, CSize(100, 50)},
        {"below the origin", -5000, -7000, -2354, -5677, CSize(100, 50)},
        {"across the origin", -1323, -2646, 1323, 2646, CSize(100, 200)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DWORD header[22] = {1, 88, 0, 0, 99, 49, DWORD(row.left), DWORD(row.top), DWORD(row.right),
                                  DWORD(row.bottom), 0x464D4520, 0x10000, 108, 2, 1, 0, 0, 0, 1920, 1080, 508, 286};
        const DWORD eof[5] = {14, 20, 0, 16, 20};
        std::vector<BYTE> emf(sizeof(header) + sizeof(eof));
        std::memcpy(emf.data(), header, sizeof(header));
        std::memcpy(emf.data() + sizeof(header), eof, sizeof(eof));
        CSize size;
        ASSERT_TRUE(FOGetEnhMetafilePixelSize(emf, size));
        EXPECT_EQ(size, row.want);
    }
}
