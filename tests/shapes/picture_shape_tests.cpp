// The picture shape (placement by resize type, drawing with and without a colour key, the
// adjusted copy, the shared pictures, the stored form), and the icon, bitmap and image-list
// shapes with their labels.
#include "archive_bytes.h"
#include "page_roundtrip.h"
#include "bitmap/fobitmap.h"
#include "dc.h"
#include "picture/fodrawimage.h"
#include "picture/foiconshapes.h"
#include "picture/foimageshape.h"
#include "resource.h"
#include "shape/foshapehandle.h"
#include "property/fopropids.h"
#include "property/fostdprops.h"
#include "proxy/gdiplusproxy.h"
#include "proxy/visualproxy.h"
#include "../support/tempfolder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct PictureReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
using PicturePtr = std::unique_ptr<CFOImageShape, PictureReleaser>;

PicturePtr NewPicture(const CRect& rc)
{
    auto* p = new CFOImageShape;
    p->AddRef();
    p->Create(rc, CString());
    return PicturePtr(p);
}

constexpr QRgb kKey = qRgb(10, 200, 30);
constexpr QRgb kNearKey = qRgb(11, 199, 31);
constexpr QRgb kRed = qRgb(255, 0, 0);

// A 4 x 4 picture: the key at (0, 0), a colour within 1 of it at (1, 0), red elsewhere.
std::string WriteKeyedPng(const TempFolder& folder)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(kRed);
    image.setPixel(0, 0, kKey);
    image.setPixel(1, 0, kNearKey);
    const std::string path = folder / "keyed.png";
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

QRgb PixelOf(CImageDC& dc, int x, int y)
{
    dc.Flush();
    return dc.GetImage()->pixel(x, y);
}

struct ProxyRestorer {
    ~ProxyRestorer() { FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy)); }
};

}  // namespace

TEST(PictureFit, ResizeTypesPlaceThePicture)
{
    struct Case {
        int nResize;
        CRect rect;
        int w, h;
        CRect expected;
    };
    const Case cases[] = {
        // Natural size centred; an odd width loses a pixel to truncated halves.
        {0, CRect(0, 0, 100, 50), 41, 20, CRect(30, 15, 70, 35)},
        {0, CRect(0, 0, 20, 20), 60, 40, CRect(-20, -10, 40, 30)},
        {1, CRect(5, 5, 105, 55), 41, 20, CRect(5, 5, 105, 55)},
        // A wide picture in a tall box: equal gaps above and below.
        {2, CRect(0, 0, 50, 100), 200, 50, CRect(0, 44, 50, 56)},
        {2, CRect(0, 0, 100, 50), 50, 200, CRect(44, 0, 56, 50)},
        {7, CRect(1, 2, 3, 4), 10, 10, CRect(1, 2, 3, 4)},
    };
    auto pShape = NewPicture(CRect(0, 0, 10, 10));
    for (const Case& c : cases) {
        pShape->SetPropInt(ID_IMAGE_RESIZE_TYPE, c.nResize);
        EXPECT_EQ(pShape->FitImageRect(c.rect, c.w, c.h), c.expected) << "resize " << c.nResize;
    }
}

TEST(PictureShape, EmptyShapeDrawsACrossAndStoresNoPicture)
{
    auto pShape = NewPicture(CRect(10, 10, 50, 30));
    EXPECT_EQ(pShape->GetImageType(), -1);
    EXPECT_FALSE(pShape->HasPixelData());
    CRecordingDC dc(80, 80);
    pShape->DrawImage(&dc, CRect(10, 10, 50, 30));
    const std::vector<CString> expected = {u"MoveTo(10,10)", u"LineTo(50,30)", u"MoveTo(50,10)", u"LineTo(10,30)"};
    std::vector<CString> lines;
    for (const CString& s : dc.GetCalls())
        if (s.Find(u"MoveTo") == 0 || s.Find(u"LineTo") == 0)
            lines.push_back(s);
    EXPECT_EQ(lines, expected);

    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOImageShape*>(page.StoreAndRead(pShape.get()));
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->GetImageType(), -1);
    EXPECT_FALSE(pRead->HasPixelData());
}

TEST(PictureShape, LoadedPictureTakesItsSizeAndIsShared)
{
    TempFolder folder;
    const std::string path = WriteKeyedPng(folder);
    auto pA = NewPicture(CRect(20, 30, 200, 200));
    auto pB = NewPicture(CRect(0, 0, 10, 10));
    ASSERT_TRUE(pA->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    ASSERT_TRUE(pB->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    // The top-left corner stays; the size becomes the picture's.
    auto pSized = NewPicture(CRect(20, 30, 200, 200));
    pSized->SetPosition(CRect(20, 30, 24, 34));
    EXPECT_EQ(pA->GetPositionRect(), pSized->GetPositionRect());
    EXPECT_EQ(pA->GetPositionRect().TopLeft(), CPoint(20, 30));
    EXPECT_EQ(pA->GetImage(), pB->GetImage());

    CFODrawImage* pHeld = pA->GetImage();
    EXPECT_FALSE(pA->LoadImageFile(CString((folder / "missing.png").c_str()), 4, 0xFFFFFF));
    EXPECT_EQ(pA->GetImage(), pHeld);

    // Stored and read back: the same pixels, shared again with the listed picture.
    pA->SetTransparent(TRUE);
    pA->SetTransparentColor(RGB(10, 200, 30));
    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOImageShape*>(page.StoreAndRead(pA.get()));
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->GetImageType(), 4);
    EXPECT_EQ(pRead->GetImage(), pA->GetImage());
    EXPECT_TRUE(pRead->IsTransparent());
    EXPECT_EQ(pRead->GetTransparentColor(), RGB(10, 200, 30));

    // A copy holds the same picture object.
    PicturePtr pCopy(static_cast<CFOImageShape*>(pA->Copy()));
    pCopy->AddRef();
    EXPECT_EQ(pCopy->GetImage(), pA->GetImage());
}

TEST(PicturePixels, ColourKeyAndAlphaByProxy)
{
    TempFolder folder;
    const std::string path = WriteKeyedPng(folder);
    ProxyRestorer restore;
    struct Case {
        const CRuntimeClass* pProxy;
        QRgb key, nearKey, body;
    };
    const Case cases[] = {
        // GDI+: the key within 1 is see-through, alpha 128 halves the red.
        {RUNTIME_CLASS(CFOPGDIPlusProxy), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 127, 127)},
        // GDI: only the exact key is cut out through the masks; the alpha has no effect.
        {RUNTIME_CLASS(CFOPVisualProxy), qRgb(255, 255, 255), kNearKey, kRed},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(FOSetVisualProxy(c.pProxy));
        auto pShape = NewPicture(CRect(0, 0, 40, 40));
        ASSERT_TRUE(pShape->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
        pShape->SetPosition(CRect(0, 0, 40, 40));
        pShape->SetPropInt(ID_IMAGE_RESIZE_TYPE, 1);
        pShape->SetPropInt(P_ID_TRANSPARENTVALUE, 128);
        pShape->SetTransparentColor(RGB(10, 200, 30));
        pShape->SetTransparent(TRUE);
        CImageDC dc(40, 40);
        pShape->DrawImage(&dc, CRect(0, 0, 40, 40));
        const char* pszProxy = c.pProxy->m_lpszClassName;
        // GDI+ smooths the stretched picture: neighbours bleed in a little.
        auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 12;
        };
        EXPECT_TRUE(near(PixelOf(dc, 5, 5), c.key)) << pszProxy << " " << std::hex << PixelOf(dc, 5, 5);
        EXPECT_TRUE(near(PixelOf(dc, 15, 5), c.nearKey)) << pszProxy << " " << std::hex << PixelOf(dc, 15, 5);
        EXPECT_TRUE(near(PixelOf(dc, 25, 25), c.body)) << pszProxy << " " << std::hex << PixelOf(dc, 25, 25);
        EXPECT_EQ(pShape->HasMasks(), c.pProxy == RUNTIME_CLASS(CFOPVisualProxy)) << pszProxy;
    }
}

TEST(PicturePixels, AdjustedCopyIsRebuiltOncePerKey)
{
    TempFolder folder;
    const std::string path = WriteKeyedPng(folder);
    auto pShape = NewPicture(CRect(0, 0, 40, 40));
    ASSERT_TRUE(pShape->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    CImageDC dc(40, 40);
    pShape->DrawImage(&dc, CRect(0, 0, 40, 40));
    EXPECT_EQ(pShape->GetAdjustedImage(), nullptr);

    auto* pExt = dynamic_cast<CFOImageExtProp*>(pShape->FindProperty(FO_OBJID_IMAGEEXT));
    ASSERT_TRUE(pExt);
    pExt->m_fGamma = 12.0f;
    pShape->DrawImage(&dc, CRect(0, 0, 40, 40));
    CFODrawImage* pFirst = pShape->GetAdjustedImage();
    ASSERT_NE(pFirst, nullptr);
    pShape->DrawImage(&dc, CRect(0, 0, 40, 40));
    EXPECT_EQ(pShape->GetAdjustedImage(), pFirst);

    // The gamma changes the mid-tones of the key pixels.
    const CFOBitmap* pAdjusted = pFirst->GetBitmap();
    const CFOBitmap* pPlain = pShape->GetImage()->GetBitmap();
    ASSERT_EQ(pAdjusted->GetBitsSize(), pPlain->GetBitsSize());
    EXPECT_NE(std::memcmp(pAdjusted->GetBits(), pPlain->GetBits(), pPlain->GetBitsSize()), 0);
}

namespace {

// An 8 x 8 bitmap of one colour with another in its last pixel.
std::unique_ptr<CBitmap> NewPasteBitmap(QRgb fill, QRgb last)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(fill);
    image.setPixel(7, 7, last);
    auto pBitmap = std::make_unique<CBitmap>();
    EXPECT_TRUE(pBitmap->CreateFromImage(image));
    return pBitmap;
}

void PicturePutLong(std::vector<BYTE>& b, std::size_t at, LONG n)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i));
}

LONG PictureLongAt(const std::vector<BYTE>& b, std::size_t at)
{
    DWORD d = 0;
    for (int i = 3; i >= 0; --i)
        d = (d << 8) | b[at + std::size_t(i)];
    return static_cast<LONG>(d);
}

}  // namespace

TEST(PictureShape, PastedBitmapBecomesANamedPicture)
{
    auto pBitmap = NewPasteBitmap(kRed, kKey);
    auto pShape = NewPicture(CRect(0, 0, 10, 10));
    pShape->SetPropInt(ID_IMAGE_RESIZE_TYPE, 0);
    pShape->CreateFromBitmap(pBitmap.get(), CRect(20, 30, 120, 130), CString());
    EXPECT_EQ(pShape->GetImageType(), 0);
    ASSERT_TRUE(pShape->HasPixelData());
    const CFOBitmap* pHeld = pShape->GetImage()->GetBitmap();
    EXPECT_EQ(pHeld->GetWidth(), 8u);
    EXPECT_EQ(pHeld->GetHeight(), 8u);
    // Rows count from the bottom: the last pixel of the top-down bitmap is (7, 0).
    EXPECT_EQ(pHeld->GetPixelColor(0, 7), RGB(255, 0, 0));
    EXPECT_EQ(pHeld->GetPixelColor(7, 0), RGB(10, 200, 30));
    // "BitmapClip N": a signed remainder of 176 printed unsigned (a negative one wraps round).
    const CString strName = pShape->GetImage()->GetName();
    ASSERT_EQ(strName.Find(u"BitmapClip "), 0) << strName;
    const auto nNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoul(strName.Mid(11).ToUtf8())));
    EXPECT_LT(std::abs(nNumber), 176) << strName;
    // The picture's natural size at 96 dpi from the rectangle's top-left corner.
    auto pSized = NewPicture(CRect(20, 30, 120, 130));
    pSized->SetPosition(CRect(20, 30, 28, 38));
    EXPECT_EQ(pShape->GetPositionRect(), pSized->GetPositionRect());

    // Without a bitmap the shape stays without a picture.
    auto pEmpty = NewPicture(CRect(0, 0, 10, 10));
    pEmpty->CreateFromBitmap(nullptr, CRect(20, 30, 120, 130), CString());
    EXPECT_EQ(pEmpty->GetImageType(), 0);
    EXPECT_FALSE(pEmpty->HasPixelData());
}

TEST(PictureShape, PastedPicturesOfOneNameShareOnlyWithEqualPixels)
{
    // The same seed gives both pastes the same number in their name.
    auto paste = [](CBitmap* pBitmap) {
        auto pShape = NewPicture(CRect(0, 0, 10, 10));
        std::srand(11);
        pShape->CreateFromBitmap(pBitmap, CRect(0, 0, 50, 50), CString());
        return pShape;
    };
    auto pRedKey = NewPasteBitmap(kRed, kKey);
    auto pRedKeyAgain = NewPasteBitmap(kRed, kKey);
    // 256 bytes of pixels that differ only in the last one, past the first 100.
    auto pRedRed = NewPasteBitmap(kRed, kRed);
    auto pA = paste(pRedKey.get());
    auto pB = paste(pRedKeyAgain.get());
    auto pC = paste(pRedRed.get());
    ASSERT_TRUE(pA->HasPixelData() && pB->HasPixelData() && pC->HasPixelData());
    EXPECT_EQ(pA->GetImage()->GetName(), pC->GetImage()->GetName());
    EXPECT_EQ(pA->GetImage(), pB->GetImage());
    EXPECT_NE(pA->GetImage(), pC->GetImage());
    EXPECT_EQ(pC->GetImage()->GetBitmap()->GetPixelColor(7, 0), RGB(255, 0, 0));
}

TEST(PictureShape, RecordOfFormat24HasNoPresenceFlag)
{
    TempFolder folder;
    const std::string path = WriteKeyedPng(folder);
    auto pShape = NewPicture(CRect(0, 0, 40, 40));
    ASSERT_TRUE(pShape->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    pShape->SetTransparent(TRUE);
    pShape->SetTransparentColor(RGB(1, 2, 3));
    const DWORD dwKey = 0x5AC3E1F7;
    pShape->SetShapeKey(dwKey);
    std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { pShape->Serialize(ar); });
    const std::size_t nImage = StoreBytes([&](CArchive& ar) { pShape->GetImage()->Serialize(ar); }).size();

    // The format number with the shape key after it, and the presence flag before the picture.
    std::size_t nFormatAt = 0;
    while (nFormatAt + 8 <= bytes.size() && !(PictureLongAt(bytes, nFormatAt) == CFODrawShape::kCurrentFormat &&
                                             PictureLongAt(bytes, nFormatAt + 4) == static_cast<LONG>(dwKey)))
        ++nFormatAt;
    ASSERT_LE(nFormatAt + 8, bytes.size());
    const std::size_t nPresentAt = bytes.size() - 8 - nImage - 4;
    ASSERT_EQ(PictureLongAt(bytes, nPresentAt), 1);
    ASSERT_EQ(PictureLongAt(bytes, nPresentAt - 4), 4);

    // Format 24: no shape key, no presence flag.
    std::vector<BYTE> old = bytes;
    old.erase(old.begin() + static_cast<std::ptrdiff_t>(nPresentAt),
              old.begin() + static_cast<std::ptrdiff_t>(nPresentAt + 4));
    old.erase(old.begin() + static_cast<std::ptrdiff_t>(nFormatAt + 4),
              old.begin() + static_cast<std::ptrdiff_t>(nFormatAt + 8));
    PicturePutLong(old, nFormatAt, 24);
    auto pRead = NewPicture(CRect(0, 0, 10, 10));
    LoadBytes(old, [&](CArchive& ar) { pRead->Serialize(ar); });
    EXPECT_EQ(pRead->GetStoredFormat(), 24);
    EXPECT_EQ(pRead->GetImageType(), 4);
    ASSERT_TRUE(pRead->HasPixelData());
    EXPECT_EQ(pRead->GetImage(), pShape->GetImage());
    EXPECT_TRUE(pRead->IsTransparent());
    EXPECT_EQ(pRead->GetTransparentColor(), RGB(1, 2, 3));
}

// ---------------------------------------------------------------------------------------
// Icon, bitmap and image-list shapes


namespace {

template <class T>
struct PicHolder {
    T* p = nullptr;
    PicHolder() : p(new T) { p->AddRef(); }
    explicit PicHolder(T* pShape) : p(pShape) { p->AddRef(); }
    ~PicHolder() { p->Release(); }
    PicHolder(const PicHolder&) = delete;
    PicHolder& operator=(const PicHolder&) = delete;
    T* operator->() const { return p; }
};

std::vector<BYTE> PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// Bitmap resources of these tests (the proxy keeps what it loaded by id for its lifetime).
constexpr UINT kStripBitmap = 30411;   // four 16 x 16 cells: red, green, blue, yellow
constexpr UINT kHalfRedBitmap = 30412; // 8 x 8: left half pure red, right half blue
constexpr UINT kTestIcon = 30413;      // 32 x 32 green

void RegisterPictureResources()
{
    static const bool done = [] {
        QImage strip(64, 16, QImage::Format_RGB32);
        const QRgb cells[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
        for (int i = 0; i < 4; ++i)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    strip.setPixel(16 * i + x, y, cells[i]);
        const std::vector<BYTE> stripPng = PngBytes(strip);
        GdiRegisterBitmapResource(kStripBitmap, stripPng.data(), stripPng.size());
        QImage half(8, 8, QImage::Format_RGB32);
        half.fill(qRgb(0, 0, 255));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                half.setPixel(x, y, qRgb(255, 0, 0));
        const std::vector<BYTE> halfPng = PngBytes(half);
        GdiRegisterBitmapResource(kHalfRedBitmap, halfPng.data(), halfPng.size());
        GdiRegisterBitmapResource(u"HALFRED", halfPng.data(), halfPng.size());
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(qRgb(0, 160, 0));
        const std::vector<BYTE> iconPng = PngBytes(icon);
        AfxRegisterResource(u"ICON", kTestIcon, iconPng.data(), iconPng.size());
        return true;
    }();
    (void)done;
}

}  // namespace

TEST(PictureLabelShapes, CreationCentresTheFrameWithTheLabelBelow)
{
    RegisterPictureResources();
    PicHolder<CFOIconShape> icon;
    icon->CreateIcon(kTestIcon, CRect(0, 0, 100, 100), CString(u"Icon"));
    EXPECT_EQ(icon->GetPoint(0), CPoint(34, 34));
    EXPECT_EQ(icon->GetPoint(2), CPoint(66, 66));
    EXPECT_EQ(icon->GetLabelAnchor(), CPoint(50, 83));
    EXPECT_EQ(icon->GetLabelSize(), CSize(40, 23));
    CPoint pt;
    EXPECT_FALSE(icon->CalcRotateHandlePoint(pt));
    EXPECT_TRUE(icon->IsResizeProtect());

    struct Case {
        int nImage;
        CSize frame;
    };
    // The fourth cell; past the list a 0 x 0 frame.
    const Case cases[] = {{3, CSize(16, 16)}, {4, CSize(0, 0)}};
    for (const Case& c : cases) {
        PicHolder<CFOImageListShape> list;
        list->CreateImageList(kStripBitmap, CRect(0, 0, 100, 100), c.nImage, 16, RGB(255, 255, 255), CString());
        const CPoint tl = list->GetPoint(0), br = list->GetPoint(2);
        EXPECT_EQ(CSize(br.x - tl.x, br.y - tl.y), c.frame) << c.nImage;
        EXPECT_EQ(list->GetLabelAnchor(), CPoint(50, 50 + c.frame.cy - c.frame.cy / 2 + 17));
    }
    // A missing resource, and no id at all: 32 x 32.
    PicHolder<CFOBitmapShape> missing;
    missing->CreateFromResourceName(CString(u"NOSUCHBITMAP"), CRect(0, 0, 100, 100), CString());
    EXPECT_EQ(missing->GetPoint(2) - missing->GetPoint(0), CSize(32, 32));
}

TEST(PictureLabelShapes, DrawsThePictureAndItsLabel)
{
    RegisterPictureResources();
    struct Case {
        const char* pszName;
        int nMode;       // bitmap shapes: the transparent mode
        QRgb atLeft;     // the bitmap's red half
        QRgb atRight;    // its blue half
    };
    const Case cases[] = {
        {"transparent", 1, qRgb(255, 255, 255), qRgb(0, 0, 255)},
        {"opaque", 0, qRgb(255, 0, 0), qRgb(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        PicHolder<CFOBitmapShape> bitmap;
        bitmap->SetTransparentMode(c.nMode);
        bitmap->CreateFromResourceId(kHalfRedBitmap, CRect(0, 0, 100, 100), CString(u"Label"));
        CImageDC dc(120, 120);
        bitmap->OnDraw(&dc);
        // The 8 x 8 picture from (46, 46).
        EXPECT_EQ(PixelOf(dc, 47, 50), c.atLeft);
        EXPECT_EQ(PixelOf(dc, 52, 50), c.atRight);
        // The label was measured: its size is no longer the default.
        EXPECT_NE(bitmap->GetLabelSize(), CSize(40, 23));
    }
    PicHolder<CFOImageListShape> list;
    list->CreateImageList(kStripBitmap, CRect(0, 0, 100, 100), 3, 16, RGB(255, 255, 255), CString());
    CImageDC dc(120, 120);
    list->OnDraw(&dc);
    EXPECT_EQ(PixelOf(dc, 50, 50), qRgb(255, 255, 0));
    EXPECT_EQ(PixelOf(dc, 40, 50), qRgb(255, 255, 255));

    PicHolder<CFOIconShape> icon;
    icon->CreateIcon(kTestIcon, CRect(0, 0, 100, 100), CString());
    CImageDC iconDC(120, 120);
    icon->OnDraw(&iconDC);
    EXPECT_EQ(PixelOf(iconDC, 50, 50), qRgb(0, 160, 0));
    EXPECT_EQ(PixelOf(iconDC, 30, 50), qRgb(255, 255, 255));
}

TEST(PictureLabelShapes, LabelPositionPlacesTheLabelBesideTheFrame)
{
    RegisterPictureResources();
    PicHolder<CFOIconShape> icon;
    icon->CreateIcon(kTestIcon, CRect(0, 0, 100, 100), CString(u"Caption"));
    CRect rcText;
    int nFlag = 1;
    icon->GetTextBoxRect(rcText, nullptr, nFlag);
    EXPECT_EQ(nFlag, 0);
    const int h = rcText.Height() - 4;
    ASSERT_GT(h, 0);
    icon->SetPropInt(P_ID_LABEL_POSITION, 1);
    icon->OnPropertyChanged(P_ID_LABEL_POSITION, nullptr);
    // Above the frame (34, 34)-(66, 66), the kit's gap away.
    const int nBottom = 34 - CFOPVisualProxy::kCaptionGap;
    EXPECT_EQ(icon->GetLabelAnchor(), CPoint(50, (nBottom - h + nBottom) / 2));
    const CPoint ptPlaced = icon->GetLabelAnchor();
    icon->OnPropertyChanged(P_ID_LABEL_POSITION, nullptr);
    EXPECT_EQ(icon->GetLabelAnchor(), ptPlaced);
    // Other properties leave the label where it is.
    icon->SetPropInt(P_ID_LABEL_POSITION, 4);
    icon->OnPropertyChanged(P_ID_LINE_WIDTH, nullptr);
    EXPECT_EQ(icon->GetLabelAnchor(), ptPlaced);
    // The label's handle is at the anchor.
    CFOShapeHandleList handles;
    icon->AddExtraHandles(&handles);
    ASSERT_EQ(handles.GetHandleCount(), 1);
    EXPECT_EQ(handles.GetHandle(0)->GetPoint(), ptPlaced);
    EXPECT_EQ(handles.GetHandle(0)->GetType(), 15);
}

TEST(PictureLabelShapes, StoredFormsAndCopies)
{
    RegisterPictureResources();
    PicHolder<CFOIconShape> icon;
    icon->CreateIcon(kTestIcon, CRect(0, 0, 100, 100), CString(u"Icon"));
    icon->SetShapeKey(0x5A5A1234u);
    CImageDC dc(120, 120);
    icon->OnDraw(&dc);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { icon->Serialize(ar); });
    // Icon id, icon size, then the anchor's 8 raw bytes.
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(PictureLongAt(bytes, bytes.size() - 16), LONG(kTestIcon));
    EXPECT_EQ(PictureLongAt(bytes, bytes.size() - 12), 32);
    EXPECT_EQ(PictureLongAt(bytes, bytes.size() - 8), 50);
    EXPECT_EQ(PictureLongAt(bytes, bytes.size() - 4), 83);
    PicHolder<CFOIconShape> read;
    LoadBytes(bytes, [&](CArchive& ar) { read->Serialize(ar); });
    EXPECT_EQ(read->GetIconId(), int(kTestIcon));
    EXPECT_EQ(read->GetLabelAnchor(), CPoint(50, 83));

    // Base format 21 (no shape key): the 8 bytes are the first outline point.
    std::size_t nFormatAt = 0;
    while (nFormatAt + 8 <= bytes.size() && !(PictureLongAt(bytes, nFormatAt) == CFODrawShape::kCurrentFormat &&
                                             PictureLongAt(bytes, nFormatAt + 4) == LONG(0x5A5A1234u)))
        ++nFormatAt;
    ASSERT_LE(nFormatAt + 8, bytes.size());
    std::vector<BYTE> old = bytes;
    old.erase(old.begin() + std::ptrdiff_t(nFormatAt + 4), old.begin() + std::ptrdiff_t(nFormatAt + 8));
    PicturePutLong(old, nFormatAt, 21);
    PicturePutLong(old, old.size() - 8, 7);
    PicturePutLong(old, old.size() - 4, 9);
    PicHolder<CFOIconShape> older;
    older->CreateIcon(kTestIcon, CRect(200, 200, 300, 300), CString());
    const CPoint ptBefore = older->GetLabelAnchor();
    LoadBytes(old, [&](CArchive& ar) { older->Serialize(ar); });
    EXPECT_EQ(older->GetStoredFormat(), 21);
    EXPECT_EQ(older->GetPoint(0), CPoint(7, 9));
    EXPECT_EQ(older->GetLabelAnchor(), ptBefore);

    // A copy keeps the anchor and measures its label again.
    PicHolder<CFOIconShape> copy(static_cast<CFOIconShape*>(icon->Copy()));
    EXPECT_EQ(copy->GetLabelAnchor(), CPoint(50, 83));
    EXPECT_EQ(copy->GetLabelSize(), CSize(40, 23));

    // Box kinds: the base's form, then 3 and 0.
    PicHolder<CFOPImageListBoxShape> box;
    box->CreateImageList(kStripBitmap, CRect(0, 0, 100, 100), 1, 16, RGB(255, 255, 255), CString());
    EXPECT_EQ(box->GetShapeType(), 249);
    EXPECT_EQ(box->GetBkColor(), COLORREF(0x007EB5F8));
    const std::vector<BYTE> boxBytes = StoreBytes([&](CArchive& ar) { box->Serialize(ar); });
    EXPECT_EQ(PictureLongAt(boxBytes, boxBytes.size() - 8), 3);
    EXPECT_EQ(PictureLongAt(boxBytes, boxBytes.size() - 4), 0);
    PicHolder<CFOPImageListBoxShape> boxRead;
    LoadBytes(boxBytes, [&](CArchive& ar) { boxRead->Serialize(ar); });
    EXPECT_EQ(boxRead->GetImageIndex(), 1);
    EXPECT_EQ(boxRead->m_nBoxValue1, 3);
    PicHolder<CFOPBitmapBoxShape> bitmapBox;
    bitmapBox->CreateFromResourceName(CString(u"HALFRED"), CRect(0, 0, 100, 100), CString());
    bitmapBox->m_nBoxValue2 = 5;
    PicHolder<CFOPBitmapBoxShape> bitmapCopy(static_cast<CFOPBitmapBoxShape*>(bitmapBox->Copy()));
    const std::vector<BYTE> bitmapBytes = StoreBytes([&](CArchive& ar) { bitmapCopy->Serialize(ar); });
    EXPECT_EQ(PictureLongAt(bitmapBytes, bitmapBytes.size() - 4), 5);
    PicHolder<CFOPBitmapBoxShape> bitmapRead;
    LoadBytes(bitmapBytes, [&](CArchive& ar) { bitmapRead->Serialize(ar); });
    EXPECT_EQ(bitmapRead->GetBitmapName(), CString(u"HALFRED"));
    EXPECT_EQ(bitmapRead->m_nBoxValue2, 5);
}
