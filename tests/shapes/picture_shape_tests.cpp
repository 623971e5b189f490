// The picture shape (placement by resize type, drawing with and without a colour key, the
// adjusted copy, the shared pictures, the stored form), the icon, bitmap and image-list shapes
// with their labels, and the metafile shapes.
#include "archive_bytes.h"
#include "page_roundtrip.h"
#include "bitmap/fobitmap.h"
#include "dc.h"
#include "picture/fodrawimage.h"
#include "picture/foiconshapes.h"
#include "picture/foimageshape.h"
#include "picture/foimagemetafile.h"
#include "picture/fometafileshapes.h"
#include "page/fofactory.h"
#include "resource.h"
#include "shape/foshapehandle.h"
#include "property/fopropids.h"
#include "property/fostdprops.h"
#include "proxy/gdiplusproxy.h"
#include "proxy/visualproxy.h"
#include "../support/scoped_proxy.h"
#include "../support/scoped_restore.h"
#include "../support/reference_image.h"
#include "../support/tempfolder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <uemf.h>
#include <uwmf.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Gives unique_ptr a deleter that drops one reference instead of calling delete. The shapes are
// reference counted, so a plain delete would destroy one that another holder still counts on.
struct PictureReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
using PicturePtr = std::unique_ptr<CFOImageShape, PictureReleaser>;

// Returns a picture shape on which the caller holds exactly one reference: the AddRef here pairs
// with the Release in PictureReleaser. Take the reference before anything else is done with the
// shape, and don't call Release by hand on the result.
PicturePtr NewPicture(const CRect& rc)
{
    auto* p = new CFOImageShape;
    p->AddRef();
    p->Create(rc, CString());
    return PicturePtr(p);
}

constexpr QRgb kKey = qRgb(10, 200, 30);
// Each channel is 1 away from kKey: 10 to 11, 200 to 199, 30 to 31. A match that allows a
// difference of 1 takes this colour for the key, while an exact match leaves it visible.
constexpr QRgb kNearKey = qRgb(11, 199, 31);
constexpr QRgb kRed = qRgb(255, 0, 0);

// A 4 x 4 picture: the key at (0, 0), a colour within 1 of it at (1, 0), red elsewhere.
std::string WriteKeyedPng(const TempFolder& folder)
{
    // PNG is lossless, so the three colours come back from the file exactly as set here. A lossy
    // format would blur the difference of 1 between the key and its neighbour, which the colour
    // key tests depend on.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(kRed);
    image.setPixel(0, 0, kKey);
    image.setPixel(1, 0, kNearKey);
    const std::string path = folder / "keyed.png";
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
}

// Reads one pixel of what has been drawn so far. The flush comes first so that drawing the DC
// still holds back is in the image before the image is read.
QRgb PixelOf(CImageDC& dc, int x, int y)
{
    dc.Flush();
    return dc.GetImage()->pixel(x, y);
}

// Puts the plain GDI proxy back when a test ends, also when a failed ASSERT returns early. The
// tests declare it before their ScopedVisualProxy, so it is destroyed after it and has the last
// word on which proxy stays installed.
struct ProxyRestorer {
    ~ProxyRestorer() { FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy)); }
};

}  // namespace

// Feeds FitImageRect a box and a picture size for each resize type and compares the placed
// rectangle. Type 0 keeps the natural size, type 2 keeps the proportions inside the box, and types
// 1 and 7 give the box back unchanged.
TEST(PictureFit, ResizeTypesPlaceThePicture)
{
    struct Case {
        int nResize;
        CRect rect;
        int w, h;
        CRect expected;
    };
    // Type 0 works from the box's centre: 41 x 20 in 100 x 50 gives 50 - 20 = 30 to 50 + 20 = 70,
    // and a picture larger than its box runs over it on both sides, hence the negative corner.
    // Type 2 scales 200 x 50 to the width 50, so the height is 50 * 50 / 200 = 12 after truncation
    // and the gap is (100 - 12) / 2 = 44. The next row is the same sum with the axes swapped.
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
    // One shape serves all the cases, since the box and the picture size are passed in. Its own 10
    // x 10 rectangle has no part in the expected results.
    auto pShape = NewPicture(CRect(0, 0, 10, 10));
    for (const Case& c : cases) {
        pShape->SetPropInt(ID_IMAGE_RESIZE_TYPE, c.nResize);
        EXPECT_EQ(pShape->FitImageRect(c.rect, c.w, c.h), c.expected) << "resize " << c.nResize;
    }
}

// Follows the empty state through drawing and storing: type -1 and no pixel data must survive a
// round trip. The last part shows what such a record does to a shape that already has a picture.
TEST(PictureShape, EmptyShapeDrawsACrossAndStoresNoPicture)
{
    auto pShape = NewPicture(CRect(10, 10, 50, 30));
    EXPECT_EQ(pShape->GetImageType(), -1);
    EXPECT_FALSE(pShape->HasPixelData());
    CRecordingDC dc(80, 80);
    pShape->DrawImage(&dc, CRect(10, 10, 50, 30));
    // The two diagonals of the box, each a MoveTo to one corner and a LineTo to the opposite one.
    // The order counts, because the whole list is compared.
    const std::vector<CString> expected = {u"MoveTo(10,10)", u"LineTo(50,30)", u"MoveTo(50,10)", u"LineTo(10,30)"};
    std::vector<CString> lines;
    // Keeps the line calls alone, so other calls the DC records, whatever they are, don't upset
    // the comparison.
    for (const CString& s : dc.GetCalls())
        if (s.Find(u"MoveTo") == 0 || s.Find(u"LineTo") == 0)
            lines.push_back(s);
    EXPECT_EQ(lines, expected);

    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOImageShape*>(page.StoreAndRead(pShape.get()));
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->GetImageType(), -1);
    EXPECT_FALSE(pRead->HasPixelData());

    // Read into a shape that holds a picture, the record without one keeps that picture.
    TempFolder folder;
    const std::string path = WriteKeyedPng(folder);
    auto pHolder = NewPicture(CRect(0, 0, 40, 40));
    ASSERT_TRUE(pHolder->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    CFODrawImage* pHeld = pHolder->GetImage();
    // Serialized directly, without a page, so that the record can be read into an existing shape.
    // A page would create a new shape for it.
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { pShape->Serialize(ar); });
    LoadBytes(bytes, [&](CArchive& ar) { pHolder->Serialize(ar); });
    EXPECT_EQ(pHolder->GetImage(), pHeld);
    EXPECT_TRUE(pHolder->HasPixelData());
    // The type is taken from the record although the picture is not replaced. After such a read
    // the shape has type -1 together with pixel data, so the type alone doesn't tell whether there
    // is a picture to draw; HasPixelData does.
    EXPECT_EQ(pHolder->GetImageType(), -1);
}

// Walks one picture through its life: load, share, failed loads, store and read, copy. Sharing is
// checked by comparing the picture pointers, because equal pixels in two objects would not prove
// it.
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
    // The 4 x 4 picture makes the rectangle (20, 30)-(24, 34). The expected value goes through
    // SetPosition on a second shape, so any adjustment made there applies to both sides of the
    // comparison.
    pSized->SetPosition(CRect(20, 30, 24, 34));
    EXPECT_EQ(pA->GetPositionRect(), pSized->GetPositionRect());
    EXPECT_EQ(pA->GetPositionRect().TopLeft(), CPoint(20, 30));
    EXPECT_EQ(pA->GetImage(), pB->GetImage());

    // Kept to show that a load that fails leaves the very same picture object in place, not a
    // reloaded equal one.
    CFODrawImage* pHeld = pA->GetImage();
    EXPECT_FALSE(pA->LoadImageFile(CString((folder / "missing.png").c_str()), 4, 0xFFFFFF));
    EXPECT_EQ(pA->GetImage(), pHeld);
    // A failed load of another kind keeps the type of the picture held, so that it reads back.
    EXPECT_FALSE(pA->LoadImageFile(CString((folder / "missing.gif").c_str()), 5, 0xFFFFFF));
    EXPECT_EQ(pA->GetImage(), pHeld);
    EXPECT_EQ(pA->GetImageType(), 4);

    // Stored and read back: the same pixels, shared again with the listed picture.
    pA->SetTransparent(TRUE);
    pA->SetTransparentColor(RGB(10, 200, 30));
    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOImageShape*>(page.StoreAndRead(pA.get()));
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->GetImageType(), 4);
    // Reading finds the picture pA still holds and attaches to it, so the restored shape points at
    // the same object and no second copy of the pixels is made.
    EXPECT_EQ(pRead->GetImage(), pA->GetImage());
    EXPECT_TRUE(pRead->IsTransparent());
    EXPECT_EQ(pRead->GetTransparentColor(), RGB(10, 200, 30));

    // A copy holds the same picture object.
    PicturePtr pCopy(static_cast<CFOImageShape*>(pA->Copy()));
    // A shape fresh from Copy gets its reference here, as NewPicture does for a new one. Without
    // it the Release when pCopy goes out of scope would have no AddRef to match.
    pCopy->AddRef();
    EXPECT_EQ(pCopy->GetImage(), pA->GetImage());
}

// Shapes showing one file hold one picture: it outlives the first shape deleted, and leaves the
// shared list at the first store after the last shape is gone.
TEST(PictureShape, SharedPictureLeavesTheListAtTheStoreAfterItsLastShape)
{
    TempFolder folder;
    const std::string path = folder / "shared.png";
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    auto pA = NewPicture(CRect(0, 0, 10, 10));
    auto pB = NewPicture(CRect(0, 0, 10, 10));
    ASSERT_TRUE(pA->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    ASSERT_TRUE(pB->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    // Remembered as a plain pointer with no reference taken, so the test itself doesn't keep the
    // picture alive.
    CFODrawImage* pShared = pA->GetImage();
    ASSERT_EQ(pB->GetImage(), pShared);
    pA.reset();
    EXPECT_EQ(pB->GetImage(), pShared);
    EXPECT_TRUE(pB->HasPixelData());
    pB.reset();
    // Both shapes are gone and the list still has the picture: deleting the last shape doesn't
    // remove it. A maintainer who counts the list's entries must expect such leftovers until the
    // next store.
    EXPECT_TRUE(FOGetSharedImageList().Contains(pShared));
    auto pOther = NewPicture(CRect(0, 0, 10, 10));
    // The shape stored has no picture and nothing to do with the shared one. Any such store is
    // enough to clear out pictures without a shape, and the bytes it returns are of no interest
    // here.
    StoreBytes([&](CArchive& ar) { pOther->Serialize(ar); });
    // By now pShared may point at a deleted picture. It serves as an address to look up and must
    // not be dereferenced.
    EXPECT_FALSE(FOGetSharedImageList().Contains(pShared));
}

// The image properties dialog confirmed with the picture's colour 10, 200, 30 transparent and half
// its alpha.
struct TransparentHalfRunner : FOImagePropertiesRunner {
    // Changes data in place and returns TRUE, which OnEditProperties takes as confirmation and
    // then applies the three values. No window opens, so the result is the same on every run.
    BOOL RunImageProperties(FOImagePropertiesData& data) override
    {
        data.bTransparent = TRUE;
        data.crTransparent = RGB(10, 200, 30);
        data.nAlpha = 128;
        return TRUE;
    }
};

// A picture on no page takes the dialog's values at once; there is no history to hold a step.
TEST(PictureShape, ImagePropertiesOnAPictureOnNoPageTakeTheValues)
{
    TransparentHalfRunner runner;
    // Installs the runner for this test and puts the earlier one back at the end. The runner is
    // declared first, so it is destroyed after the slot is restored and the global pointer never
    // refers to a dead object.
    ScopedRestore<FOImagePropertiesRunner*> slot(&FOGetImagePropertiesRunner, &FOSetImagePropertiesRunner, &runner);
    auto pShape = NewPicture(CRect(0, 0, 40, 40));
    // States the precondition: without a model there is no undo history, and the values must reach
    // the shape directly.
    ASSERT_EQ(pShape->GetModel(), nullptr);
    pShape->OnEditProperties();
    EXPECT_TRUE(pShape->IsTransparent());
    EXPECT_EQ(pShape->GetTransparentColor(), RGB(10, 200, 30));
    // Starts at 0 so that the 128 checked below can come from nowhere but the property.
    int nAlpha = 0;
    EXPECT_TRUE(pShape->GetPropInt(nAlpha, P_ID_TRANSPARENTVALUE));
    EXPECT_EQ(nAlpha, 128);
}

// On a page the dialog's values are one step that marks the page modified; undo gives the old
// look back and redo the new one.
TEST(PictureShape, ImagePropertiesOnAPictureOnAPageAreOneUndoableStep)
{
    TransparentHalfRunner runner;
    ScopedRestore<FOImagePropertiesRunner*> slot(&FOGetImagePropertiesRunner, &FOSetImagePropertiesRunner, &runner);
    CFODataModel page;
    // No AddRef and no holder here: the page takes the shape over in AddShape. Wrapping it in a
    // PicturePtr without a reference of its own would release it once too often.
    auto* pShape = new CFOImageShape;
    pShape->Create(CRect(0, 0, 40, 40), CString());
    // Set before the shape joins the page, so that the old look has a colour that differs from the
    // dialog's. Undo can then be seen to restore it.
    pShape->SetTransparentColor(RGB(1, 2, 3));
    page.AddShape(pShape);
    // The history is cleared and the flag reset after all the preparation. Otherwise the step for
    // adding the shape would leave CanUndo true after one undo, and IsModified would be true
    // before the dialog ran.
    page.GetHistory().ClearActionHistory();
    page.SetModifiedFlag(FALSE);
    // Puts the three values into one string, so that a single comparison covers them together and
    // a failure prints them all. The alpha shows as -1 if the shape has no such property.
    const auto Look = [&] {
        int nAlpha = -1;
        pShape->GetPropInt(nAlpha, P_ID_TRANSPARENTVALUE);
        return std::to_string(pShape->IsTransparent()) + " " + std::to_string(pShape->GetTransparentColor()) + " " +
               std::to_string(nAlpha);
    };
    const std::string before = Look();
    // The flag, the colour as a number and the alpha: RGB(10, 200, 30) is 10 + 200 * 256 + 30 *
    // 65536 = 2017290, so the string is "1 2017290 128".
    const std::string after = "1 " + std::to_string(RGB(10, 200, 30)) + " 128";
    // If the two looks were equal, the undo and redo checks would pass without anything having
    // changed.
    ASSERT_NE(before, after);
    pShape->OnEditProperties();
    EXPECT_EQ(Look(), after);
    EXPECT_TRUE(page.IsModified());
    ASSERT_TRUE(page.GetHistory().CanUndo());
    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(Look(), before);
    // One undo has restored all three values and nothing is left to undo, which proves that the
    // dialog's changes were recorded as one step and not as three.
    EXPECT_FALSE(page.GetHistory().CanUndo());
    ASSERT_NE(page.GetHistory().RedoAction(), nullptr);
    EXPECT_EQ(Look(), after);
}

// Draws the same keyed picture through both proxies and probes three spots: the exact key, the
// colour 1 away from it, and the red body. The proxies differ at the second and third spots, so a
// change to one must not be carried over to the other unnoticed.
TEST(PicturePixels, ColourKeyAndAlphaByProxy)
{
    TempFolder folder;
    const std::string path = WriteKeyedPng(folder);
    ProxyRestorer restore;
    struct Case {
        const CRuntimeClass* pProxy;
        QRgb key, nearKey, body;
    };
    // Over the white background, alpha 128 gives red 255 and, for green and blue, 255 * (255 -
    // 128) / 255 = 127. That is the (255, 127, 127) of the GDI+ row.
    const Case cases[] = {
        // GDI+: the key within 1 is see-through, alpha 128 halves the red.
        {RUNTIME_CLASS(CFOPGDIPlusProxy), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 127, 127)},
        // GDI: only the exact key is cut out through the masks; the alpha has no effect.
        {RUNTIME_CLASS(CFOPVisualProxy), qRgb(255, 255, 255), kNearKey, kRed},
    };
    for (const Case& c : cases) {
        const ScopedVisualProxy proxy(c.pProxy);
        ASSERT_TRUE(proxy.Installed());
        auto pShape = NewPicture(CRect(0, 0, 40, 40));
        ASSERT_TRUE(pShape->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
        // Comes after the load, because loading shrinks the shape to the 4 x 4 of the picture.
        // With resize type 1 filling the 40 x 40 box, each source pixel becomes a 10 x 10 block.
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
            // A tolerance of 12 a channel hides the smoothing, yet keeps white, the green key and
            // red well apart. It can't tell the key from its neighbour, which are 1 apart; the
            // test relies on one being cut out to white and the other not.
            return std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 12;
        };
        // The probes are the centres of their blocks, where smoothing has the least effect: (5, 5)
        // is source pixel (0, 0), (15, 5) is (1, 0), and (25, 25) is (2, 2).
        EXPECT_TRUE(near(PixelOf(dc, 5, 5), c.key)) << pszProxy << " " << std::hex << PixelOf(dc, 5, 5);
        EXPECT_TRUE(near(PixelOf(dc, 15, 5), c.nearKey)) << pszProxy << " " << std::hex << PixelOf(dc, 15, 5);
        EXPECT_TRUE(near(PixelOf(dc, 25, 25), c.body)) << pszProxy << " " << std::hex << PixelOf(dc, 25, 25);
        // Masks are how the GDI proxy cuts out the key. Drawing through GDI+ must leave the shape
        // without them.
        EXPECT_EQ(pShape->HasMasks(), c.pProxy == RUNTIME_CLASS(CFOPVisualProxy)) << pszProxy;
    }
}

// Shows when the shape makes an adjusted copy of its picture: not at all while the settings are
// neutral, once after a setting changes, and not again for a second draw with the same settings.
TEST(PicturePixels, AdjustedCopyIsRebuiltOncePerKey)
{
    TempFolder folder;
    const std::string path = WriteKeyedPng(folder);
    auto pShape = NewPicture(CRect(0, 0, 40, 40));
    ASSERT_TRUE(pShape->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    CImageDC dc(40, 40);
    pShape->DrawImage(&dc, CRect(0, 0, 40, 40));
    // With neutral settings the shape draws the shared picture itself, so a null here is the
    // normal state and callers have to check for it.
    EXPECT_EQ(pShape->GetAdjustedImage(), nullptr);

    auto* pExt = dynamic_cast<CFOImageExtProp*>(pShape->FindProperty(FO_OBJID_IMAGEEXT));
    ASSERT_TRUE(pExt);
    // Written straight into the property, with no call to tell the shape. The next DrawImage must
    // notice the new value by itself.
    pExt->m_fGamma = 12.0f;
    pShape->DrawImage(&dc, CRect(0, 0, 40, 40));
    CFODrawImage* pFirst = pShape->GetAdjustedImage();
    ASSERT_NE(pFirst, nullptr);
    pShape->DrawImage(&dc, CRect(0, 0, 40, 40));
    // The same object after a second draw means that the copy was reused. An equal but rebuilt
    // copy would have another address while the first is still held.
    EXPECT_EQ(pShape->GetAdjustedImage(), pFirst);

    // The gamma changes the mid-tones of the key pixels.
    const CFOBitmap* pAdjusted = pFirst->GetBitmap();
    const CFOBitmap* pPlain = pShape->GetImage()->GetBitmap();
    // Both bitmaps must have the same byte count before memcmp runs over them, or it would read
    // past the end of the shorter one.
    ASSERT_EQ(pAdjusted->GetBitsSize(), pPlain->GetBitsSize());
    // The shape's own picture keeps its original pixels. It may be shared with other shapes, so
    // the adjustment has to go into a separate copy.
    EXPECT_NE(std::memcmp(pAdjusted->GetBits(), pPlain->GetBits(), pPlain->GetBitsSize()), 0);
}

// With the GDI proxy a see-through picture is drawn through masks of the adjusted copy: a new
// adjustment shows its own colours, not those of the copy before.
TEST(PicturePixels, CutOutPictureShowsItsLatestAdjustment)
{
    TempFolder folder;
    const std::string path = WriteKeyedPng(folder);
    ProxyRestorer restore;
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CFOPVisualProxy));
    ASSERT_TRUE(proxy.Installed());
    auto pShape = NewPicture(CRect(0, 0, 40, 40));
    ASSERT_TRUE(pShape->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    pShape->SetPropInt(ID_IMAGE_RESIZE_TYPE, 1);
    pShape->SetTransparentColor(RGB(10, 200, 30));
    pShape->SetTransparent(TRUE);
    auto* pExt = dynamic_cast<CFOImageExtProp*>(pShape->FindProperty(FO_OBJID_IMAGEEXT));
    ASSERT_TRUE(pExt);
    std::vector<QRgb> drawn;
    // Two opposite adjustments in turn on one shape. Masks or colours kept from the first pass
    // would show up in the second.
    for (int nBright : {40, -40}) {
        pExt->m_nBright = nBright;
        // A new DC for each pass, so that nothing drawn with the first brightness can be read as
        // the result of the second.
        CImageDC dc(40, 40);
        pShape->DrawImage(&dc, CRect(0, 0, 40, 40));
        ASSERT_NE(pShape->GetAdjustedImage(), nullptr);
        // Rows in the bitmap count from the bottom while the DC counts from the top. Source pixel
        // (2, 2) is plain red either way, so the two reads can be compared without flipping the
        // row.
        const COLORREF cr = pShape->GetAdjustedImage()->GetBitmap()->GetPixelColor(2, 2);
        drawn.push_back(PixelOf(dc, 25, 25));
        // The colour is taken apart and put together again because COLORREF keeps red in its
        // lowest byte and QRgb keeps blue there. Comparing the raw numbers would swap the two.
        EXPECT_EQ(drawn.back(), qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr))) << nBright;
    }
    // Guards against both passes agreeing with an adjusted copy that never changed.
    EXPECT_NE(drawn[0], drawn[1]);
}

// A 4 x 4 picture of 16 bits a pixel (5 bits each of red, green and blue): the key colour at
// the top left, red elsewhere.
std::string WriteSixteenBitBmp(const TempFolder& folder)
{
    // A row is 4 pixels of 2 bytes, 8 in all and already a multiple of 4, so no padding is needed.
    // The pixels start after the 14-byte file header and the 40-byte info header, and the whole
    // file is 54 + 32 = 86 bytes.
    const std::size_t row = 8, off = 54, total = off + row * 4;
    std::vector<BYTE> v(total, 0);
    // Stores the lowest n bytes of x at the given offset, low byte first, as the format wants on
    // any host. The caller must keep at + n within the 86 bytes, since the buffer doesn't grow.
    const auto put = [&v](std::size_t at, DWORD x, int n) {
        for (int i = 0; i < n; ++i)
            v[at + std::size_t(i)] = BYTE(x >> (8 * i));
    };
    v[0] = 'B', v[1] = 'M';
    put(2, DWORD(total), 4);
    put(10, DWORD(off), 4);
    // The fields left out stay 0 from the buffer's fill. A compression of 0 makes 16-bit pixels
    // 5-5-5, and the positive height makes the rows run from the bottom up.
    put(14, 40, 4);
    put(18, 4, 4);
    put(22, 4, 4);
    put(26, 1, 2);
    put(28, 16, 2);
    for (std::size_t i = off; i < total; i += 2)
        put(i, 0x7C00, 2);
    // Row 3 of the file is the top of the picture. Widened to 8 bits, the levels 1, 25 and 3
    // become 8, 206 and 24, which is why the tests use the colour (8, 206, 24) and not kKey.
    put(off + 3 * row, (1 << 10) | (25 << 5) | 3, 2);  // the top row comes last
    const std::string path = folder / "sixteen.bmp";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
    return path;
}

// A turned picture is drawn from a 24-bit copy, a see-through one through masks made from its
// pixels' colours: both show the colours of a 16-bit picture.
TEST(PicturePixels, SixteenBitPicturesShowTheirColoursTurnedAndSeeThrough)
{
    TempFolder folder;
    const std::string path = WriteSixteenBitBmp(folder);
    ProxyRestorer restore;
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CFOPVisualProxy));
    ASSERT_TRUE(proxy.Installed());
    // The two cases reach the screen by different paths, one through the 24-bit copy and one
    // through masks, so each gets a new shape and shares no cached state with the other.
    for (const bool bTurned : {true, false}) {
        SCOPED_TRACE(bTurned ? "turned" : "see-through");
        auto pShape = NewPicture(CRect(0, 0, 40, 40));
        ASSERT_TRUE(pShape->LoadImageFile(CString(path.c_str()), 0, 0xFFFFFF));
        pShape->SetPropInt(ID_IMAGE_RESIZE_TYPE, 1);
        if (bTurned) {
            // A half turn about the centre (20, 20) moves the block of source pixel (0, 0) from
            // 0-10 to 30-40 on both axes. The key is therefore looked for at (35, 35).
            pShape->RotateAround(1800, 20, 20);
            ASSERT_EQ(pShape->GetRotateAngle(), 1800);
        } else {
            // This must be the widened colour (8, 206, 24), as the GDI proxy cuts out exact
            // matches alone. The colour (10, 200, 30) of the other tests would match nothing here.
            pShape->SetTransparentColor(RGB(8, 206, 24));
            pShape->SetTransparent(TRUE);
        }
        // A blue background tells a real hole apart from a pixel painted white or black by
        // mistake.
        CImageDC dc(40, 40, 96, RGB(0, 0, 255));
        pShape->DrawImage(&dc, CRect(0, 0, 40, 40));
        if (bTurned) {
            ASSERT_NE(pShape->GetAdjustedImage(), nullptr);
            // Checks the path as well as the colour: the turned picture has to come from the
            // 24-bit copy, not from the 16-bit original.
            EXPECT_EQ(pShape->GetAdjustedImage()->GetBitmap()->GetBitCount(), 24);
        }
        EXPECT_EQ(PixelOf(dc, 20, 20), kRed);
        // The key pixel: turned to the bottom right, or the background through the hole.
        EXPECT_EQ(bTurned ? PixelOf(dc, 35, 35) : PixelOf(dc, 5, 5), bTurned ? qRgb(8, 206, 24) : qRgb(0, 0, 255));
    }
}

namespace {

// An 8 x 8 bitmap of one colour with another in its last pixel.
std::unique_ptr<CBitmap> NewPasteBitmap(QRgb fill, QRgb last)
{
    // 32 bits a pixel make 8 * 8 * 4 = 256 bytes. The second colour sits at the far end of the
    // top-down image, so two such bitmaps can be equal in all but their last pixel.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(fill);
    image.setPixel(7, 7, last);
    auto pBitmap = std::make_unique<CBitmap>();
    EXPECT_TRUE(pBitmap->CreateFromImage(image));
    return pBitmap;
}

// Overwrites four bytes in place, low byte first, and leaves the size alone. The caller must make
// sure that at + 4 is within the vector. The cast to DWORD keeps the shifts well defined for
// negative values.
void PicturePutLong(std::vector<BYTE>& b, std::size_t at, LONG n)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i));
}

// The inverse of PicturePutLong, with the same precondition that at + 4 lies within the vector. It
// builds the value from the highest byte down, so it doesn't depend on the host's byte order or on
// the alignment of at.
LONG PictureLongAt(const std::vector<BYTE>& b, std::size_t at)
{
    DWORD d = 0;
    for (int i = 3; i >= 0; --i)
        d = (d << 8) | b[at + std::size_t(i)];
    return static_cast<LONG>(d);
}

}  // namespace

// Checks all that a paste has to supply, since there is no file to take it from: the type, the
// pixels, a name and the natural size. A paste without a bitmap is covered at the end.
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
    // The fill and last colours are checked in opposite corners, which would catch a bitmap stored
    // upside down as well as one with its channels swapped.
    EXPECT_EQ(pHeld->GetPixelColor(7, 0), RGB(10, 200, 30));
    // "BitmapClip N": a signed remainder of 176 printed unsigned (a negative one wraps round).
    const CString strName = pShape->GetImage()->GetName();
    ASSERT_EQ(strName.Find(u"BitmapClip "), 0) << strName;
    // Eleven characters are skipped, "BitmapClip" and the space. A remainder of -5 is printed as
    // 4294967291; going through 32 bits unsigned and then signed gives -5 back, and its absolute
    // value is below 176. Without the narrowing casts the large number would fail the check.
    const auto nNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoul(strName.Mid(11).ToUtf8())));
    EXPECT_LT(std::abs(nNumber), 176) << strName;
    // The picture's natural size at 96 dpi from the rectangle's top-left corner.
    auto pSized = NewPicture(CRect(20, 30, 120, 130));
    // 8 x 8 pixels from (20, 30) end at (28, 38). The 120 x 130 corner of the pasted rectangle has
    // no effect on the size.
    pSized->SetPosition(CRect(20, 30, 28, 38));
    EXPECT_EQ(pShape->GetPositionRect(), pSized->GetPositionRect());

    // Without a bitmap the shape stays without a picture.
    auto pEmpty = NewPicture(CRect(0, 0, 10, 10));
    pEmpty->CreateFromBitmap(nullptr, CRect(20, 30, 120, 130), CString());
    // The type moves from the -1 of a new shape to 0 even though there is no picture, so again
    // HasPixelData is the test to use before touching the image.
    EXPECT_EQ(pEmpty->GetImageType(), 0);
    EXPECT_FALSE(pEmpty->HasPixelData());
}

TEST(PictureShape, PastedPicturesOfOneNameShareOnlyWithEqualPixels)
{
    // The same seed gives both pastes the same number in their name.
    auto paste = [](CBitmap* pBitmap) {
        auto pShape = NewPicture(CRect(0, 0, 10, 10));
        // The number in the name comes from rand, so seeding before each paste makes the names
        // collide on purpose. Without this the pictures would differ by name and the comparison of
        // the pixels would not be reached.
        std::srand(11);
        pShape->CreateFromBitmap(pBitmap, CRect(0, 0, 50, 50), CString());
        return pShape;
    };
    auto pRedKey = NewPasteBitmap(kRed, kKey);
    auto pRedKeyAgain = NewPasteBitmap(kRed, kKey);
    // 256 bytes of pixels that differ only in the last one, past the first 100.
    auto pRedRed = NewPasteBitmap(kRed, kRed);
    // All three shapes stay alive to the end, so pA's picture is still there to be shared when the
    // later pastes are made.
    auto pA = paste(pRedKey.get());
    auto pB = paste(pRedKeyAgain.get());
    auto pC = paste(pRedRed.get());
    ASSERT_TRUE(pA->HasPixelData() && pB->HasPixelData() && pC->HasPixelData());
    // Equal names with different pictures below: the name alone must not decide whether two pastes
    // share.
    EXPECT_EQ(pA->GetImage()->GetName(), pC->GetImage()->GetName());
    EXPECT_EQ(pA->GetImage(), pB->GetImage());
    EXPECT_NE(pA->GetImage(), pC->GetImage());
    // The third paste has its own last pixel. Had it been given the first one's picture, this
    // would be the key colour.
    EXPECT_EQ(pC->GetImage()->GetBitmap()->GetPixelColor(7, 0), RGB(255, 0, 0));
}

TEST(PictureShape, AFileChangedOnDiskIsNotSharedWithItsOldPicture)
{
    TempFolder folder;
    const std::string path = folder / "logo.png";
    // The ASSERT inside returns from the lambda alone, not from the test, so a failed save is
    // reported and the test still goes on. The lambda has to stay void for ASSERT_TRUE to compile.
    const auto write = [&](QRgb colour) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    };
    write(kRed);
    auto pOld = NewPicture(CRect(0, 0, 10, 10));
    ASSERT_TRUE(pOld->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    auto pSame = NewPicture(CRect(0, 0, 10, 10));
    ASSERT_TRUE(pSame->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    // First the ordinary case: an unchanged file is shared. Without this check, a version that
    // never shared would pass the rest of the test.
    EXPECT_EQ(pSame->GetImage(), pOld->GetImage());

    // The file is replaced while the first picture is still held: the new load shows the new
    // pixels, and a shape read from a record of the same name keeps its own.
    write(kKey);
    auto pNew = NewPicture(CRect(0, 0, 10, 10));
    ASSERT_TRUE(pNew->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    EXPECT_NE(pNew->GetImage(), pOld->GetImage());
    EXPECT_EQ(pNew->GetImage()->GetBitmap()->GetPixelColor(0, 0), RGB(10, 200, 30));
    // The old shape goes on showing what it loaded. Changing the shared picture in place would
    // have altered this shape without anyone asking for it.
    EXPECT_EQ(pOld->GetImage()->GetBitmap()->GetPixelColor(0, 0), RGB(255, 0, 0));

    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOImageShape*>(page.StoreAndRead(pNew.get()));
    ASSERT_TRUE(pRead);
    // Two pictures with this file's name are held at this point, red and green. The read must pick
    // the one whose pixels match the record, not the first with the right name.
    EXPECT_EQ(pRead->GetImage(), pNew->GetImage());
    // After this the restored shape must hold the picture by a reference of its own, as the shape
    // it was shared with is gone.
    pNew.reset();
    EXPECT_EQ(pRead->GetImage()->GetBitmap()->GetPixelColor(0, 0), RGB(10, 200, 30));
}

// Builds an older record by cutting a current one: it removes the shape key and the presence flag
// and rewrites the format number. The fields are found by searching and by counting from the end,
// so a change to the record's layout has to be followed here.
TEST(PictureShape, RecordOfFormat24HasNoPresenceFlag)
{
    TempFolder folder;
    const std::string path = WriteKeyedPng(folder);
    auto pShape = NewPicture(CRect(0, 0, 40, 40));
    ASSERT_TRUE(pShape->LoadImageFile(CString(path.c_str()), 4, 0xFFFFFF));
    pShape->SetTransparent(TRUE);
    pShape->SetTransparentColor(RGB(1, 2, 3));
    const DWORD dwKey = 0x5AC3E1F7;
    // The key gives the format number a neighbour that can be recognised. The format alone is a
    // small number that might turn up elsewhere in the record.
    pShape->SetShapeKey(dwKey);
    std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { pShape->Serialize(ar); });
    // The picture's size when stored by itself, needed to step back over it from the end of the
    // shape's record.
    const std::size_t nImage = StoreBytes([&](CArchive& ar) { pShape->GetImage()->Serialize(ar); }).size();

    // The format number with the shape key after it, and the presence flag before the picture.
    std::size_t nFormatAt = 0;
    // Looks for the format number directly followed by the key, one byte at a time because the
    // fields need not be aligned. If there is no match the loop ends at size - 7, and the ASSERT
    // below fails as 8 more bytes no longer fit.
    while (nFormatAt + 8 <= bytes.size() && !(PictureLongAt(bytes, nFormatAt) == CFODrawShape::kCurrentFormat &&
                                             PictureLongAt(bytes, nFormatAt + 4) == static_cast<LONG>(dwKey)))
        ++nFormatAt;
    ASSERT_LE(nFormatAt + 8, bytes.size());
    // Counted from the end: 8 bytes follow the picture, then come the picture's nImage bytes, and
    // the 4-byte flag stands before them. The next two checks confirm the place by the flag's 1
    // and the image type 4 in front of it.
    const std::size_t nPresentAt = bytes.size() - 8 - nImage - 4;
    ASSERT_EQ(PictureLongAt(bytes, nPresentAt), 1);
    ASSERT_EQ(PictureLongAt(bytes, nPresentAt - 4), 4);

    // Format 24: no shape key, no presence flag.
    std::vector<BYTE> old = bytes;
    // The later field is cut first. Cutting the key first would move everything after it by 4
    // bytes, and nPresentAt would then point past the flag.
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
    // The old record leads to the same shared picture, which shows that its pixels were read from
    // the right offset without the flag.
    EXPECT_EQ(pRead->GetImage(), pShape->GetImage());
    EXPECT_TRUE(pRead->IsTransparent());
    EXPECT_EQ(pRead->GetTransparentColor(), RGB(1, 2, 3));
}

// ---------------------------------------------------------------------------------------
// Icon, bitmap and image-list shapes


namespace {

template <class T>
struct PicHolder {
    // Public, so that tests can hand the bare pointer to functions and casts. The holder keeps its
    // reference meanwhile, and such a pointer must not be used after the holder is gone.
    T* p = nullptr;
    PicHolder() : p(new T) { p->AddRef(); }
    // For shapes made elsewhere, by Copy or by a factory. It adds a reference of its own, as the
    // default constructor does for a new shape, so one holder always means one AddRef and one
    // Release.
    explicit PicHolder(T* pShape) : p(pShape) { p->AddRef(); }
    ~PicHolder() { p->Release(); }
    // A copied holder would release the shape twice for a single AddRef, so copying is ruled out.
    PicHolder(const PicHolder&) = delete;
    PicHolder& operator=(const PicHolder&) = delete;
    T* operator->() const { return p; }
};

// Encodes the image in memory, so resources can be registered without files. The buffer writes
// into bytes, which is declared first and so outlives it.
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

// Any test may call this as often as it likes. The static initialiser runs once for the process,
// and the resources are registered then and not again.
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
        // The same picture under a name as well, since bitmap shapes can be made by id or by name
        // and both ways are tested.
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

// Checks where the frame and the label land for each way of creating these shapes, including a
// cell or a resource that doesn't exist, and then what a second Create does to a shape that
// already has its picture.
TEST(PictureLabelShapes, CreationCentresTheFrameWithTheLabelBelow)
{
    RegisterPictureResources();
    PicHolder<CFOIconShape> icon;
    icon->CreateIcon(kTestIcon, CRect(0, 0, 100, 100), CString(u"Icon"));
    // A 32 x 32 icon in a 100 x 100 box runs from 50 - 16 = 34 to 66. The label's anchor is
    // centred 17 below the frame, at 66 + 17 = 83, and the 40 x 23 is the size kept until a draw
    // measures the text.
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
        // For a 16-pixel frame the anchor is at 50 + 16 - 8 + 17 = 75. For the empty frame past
        // the list it is at 50 + 17 = 67, so the label keeps its place even with no picture above
        // it.
        EXPECT_EQ(list->GetLabelAnchor(), CPoint(50, 50 + c.frame.cy - c.frame.cy / 2 + 17));
    }
    // A missing resource, and no id at all: 32 x 32.
    PicHolder<CFOBitmapShape> missing;
    missing->CreateFromResourceName(CString(u"NOSUCHBITMAP"), CRect(0, 0, 100, 100), CString());
    EXPECT_EQ(missing->GetPoint(2) - missing->GetPoint(0), CSize(32, 32));

    // Created again in another rectangle (a copy placed), a bitmap keeps the picture it was
    // made from, by id or by name.
    PicHolder<CFOBitmapShape> byId, byName;
    byId->CreateFromResourceId(kHalfRedBitmap, CRect(0, 0, 100, 100), CString());
    byName->CreateFromResourceName(CString(u"HALFRED"), CRect(0, 0, 100, 100), CString());
    for (CFOBitmapShape* pShape : {byId.p, byName.p}) {
        // The new box is centred on (30, 30), and the 8 x 8 picture reaches 4 to each side: (26,
        // 26)-(34, 34). Had the source been forgotten, the frame would be the 32 x 32 used for a
        // missing picture.
        pShape->Create(CRect(0, 0, 60, 60), CString());
        EXPECT_EQ(pShape->GetPoint(0), CPoint(26, 26));
        EXPECT_EQ(pShape->GetPoint(2), CPoint(34, 34));
    }
    EXPECT_EQ(byId->GetBitmapId(), int(kHalfRedBitmap));
    EXPECT_EQ(byName->GetBitmapName(), CString(u"HALFRED"));
}

TEST(PictureLabelShapes, MadeByTypeIdAndCreatedInARectangleTheyFrameTheirPicture)
{
    // Without a resource each kind's picture is 32 x 32, centred, its label below.
    for (const int nType : {217, 218, 238, 248, 249}) {
        SCOPED_TRACE(nType);
        // The cast also yields null when the factory makes nothing, so one ASSERT covers an
        // unknown type number and a shape of the wrong family. It has to come before the holder,
        // which calls AddRef at once.
        auto* pMade = dynamic_cast<CFOPictureLabelBase*>(FONewShapeOfType(nType));
        ASSERT_NE(pMade, nullptr);
        PicHolder<CFOPictureLabelBase> shape(pMade);
        shape->Create(CRect(0, 0, 100, 100), CString(u"Label"));
        // Four outline points, with 0 and 2 as opposite corners. The tests in this group read the
        // frame from these two.
        ASSERT_EQ(shape->GetPointCount(), 4);
        EXPECT_EQ(shape->GetPoint(0), CPoint(34, 34));
        EXPECT_EQ(shape->GetPoint(2), CPoint(66, 66));
        EXPECT_EQ(shape->GetLabelAnchor(), CPoint(50, 83));
        EXPECT_EQ(shape->GetCaptionText(), CString(u"Label"));
    }
}

// Draws one shape of each kind and probes a pixel inside and one outside or across its picture,
// which checks both the placement and the colours.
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
        // The picture covers 46 to 54, red up to 50 and blue from there, so x = 47 and x = 52 each
        // fall well inside one half. In mode 1 the red half is left out and the white background
        // shows.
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
    // Cell 3 is yellow and its frame is (42, 42)-(58, 58). The second probe at x = 40 is just
    // outside and must still be background.
    EXPECT_EQ(PixelOf(dc, 50, 50), qRgb(255, 255, 0));
    EXPECT_EQ(PixelOf(dc, 40, 50), qRgb(255, 255, 255));

    PicHolder<CFOIconShape> icon;
    icon->CreateIcon(kTestIcon, CRect(0, 0, 100, 100), CString());
    CImageDC iconDC(120, 120);
    icon->OnDraw(&iconDC);
    // The icon's frame starts at 34, so (50, 50) is inside it and (30, 50) is left of it.
    EXPECT_EQ(PixelOf(iconDC, 50, 50), qRgb(0, 160, 0));
    EXPECT_EQ(PixelOf(iconDC, 30, 50), qRgb(255, 255, 255));
}

// Each cell of the strip is its own picture: the list shape draws the whole cell it names in its
// frame, from the first cell on, and nothing for a number past the list.
TEST(PictureLabelShapes, AnImageListDrawsTheWholeCellItNames)
{
    RegisterPictureResources();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb cells[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    // Goes one past the four cells on purpose, as number 4 must draw nothing and not wrap round or
    // repeat the last cell.
    for (int nImage = 0; nImage <= 4; ++nImage) {
        SCOPED_TRACE(nImage);
        PicHolder<CFOImageListShape> list;
        list->CreateImageList(kStripBitmap, CRect(0, 0, 100, 100), nImage, 16, RGB(255, 255, 255), CString());
        CImageDC dc(120, 120);
        dc.FillSolidRect(0, 0, 120, 120, RGB(255, 255, 255));
        list->OnDraw(&dc);
        int nWrong = 0;
        // The area checked is 4 pixels wider than the cell on each side. A strip drawn whole, or
        // shifted, would put the colours of the cells next door into that margin.
        for (int y = 38; y < 62; ++y)
            for (int x = 38; x < 62; ++x) {
                const bool bInCell = x >= 42 && x < 58 && y >= 42 && y < 58;
                // The check on nImage also keeps the array from being read past its end when the
                // number is 4.
                const QRgb want = bInCell && nImage < 4 ? cells[nImage] : white;
                // Mismatches are counted and compared once, so a fault shows as one number and not
                // as up to 24 * 24 = 576 messages.
                nWrong += PixelOf(dc, x, y) != want;
            }
        EXPECT_EQ(nWrong, 0);
    }
}

// The pictures belong to the proxy's caches: drawn after the proxy was replaced, a bitmap and an
// image list come from the new one's.
TEST(PictureLabelShapes, DrawnAfterTheProxyWasReplacedTheyUseTheNewOnesPictures)
{
    RegisterPictureResources();
    PicHolder<CFOBitmapShape> bitmap;
    bitmap->SetTransparentMode(0);
    bitmap->CreateFromResourceId(kHalfRedBitmap, CRect(0, 0, 100, 100), CString());
    PicHolder<CFOImageListShape> list;
    list->CreateImageList(kStripBitmap, CRect(0, 0, 100, 100), 3, 16, RGB(255, 255, 255), CString());
    {
        // The first draw gives the shapes every chance to hold on to something from the current
        // proxy. Without it there would be nothing out of date for the next draw to trip over.
        CImageDC dc(120, 120);
        bitmap->OnDraw(&dc);
        list->OnDraw(&dc);
    }
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CFOPGDIPlusProxy));
    // New DCs after the change of proxy, so the pixels checked can't be left over from the first
    // draw.
    CImageDC bitmapDC(120, 120);
    bitmap->OnDraw(&bitmapDC);
    EXPECT_EQ(PixelOf(bitmapDC, 47, 50), qRgb(255, 0, 0));
    CImageDC listDC(120, 120);
    list->OnDraw(&listDC);
    EXPECT_EQ(PixelOf(listDC, 50, 50), qRgb(255, 255, 0));
}

// Works out the label's centre for each position from the measured text size and compares it with
// the anchor, then checks that a repeated notice changes nothing and that the label's handle
// stands at the anchor.
TEST(PictureLabelShapes, LabelPositionPlacesTheLabelBesideTheFrame)
{
    RegisterPictureResources();
    PicHolder<CFOIconShape> icon;
    icon->CreateIcon(kTestIcon, CRect(0, 0, 100, 100), CString(u"Caption"));
    CRect rcText;
    // Starts at 1 so that the 0 checked below must have been written by the call.
    int nFlag = 1;
    icon->GetTextBoxRect(rcText, nullptr, nFlag);
    EXPECT_EQ(nFlag, 0);
    // The text box is 4 larger than the label in each direction. The label's own width and height
    // are what the positions are worked out from.
    const int w = rcText.Width() - 4, h = rcText.Height() - 4;
    ASSERT_GT(h, 0);
    // Around the frame (34, 34)-(66, 66), the kit's gap away.
    const int g = CFOPVisualProxy::kCaptionGap;
    // The label's start is 50 less half its size, and the centre is start plus half again, all in
    // whole numbers. With h = 13 that is 44 and (88 + 13) / 2 = 50; with h = 14 it is 43 and (86 +
    // 14) / 2 = 50.
    const int yMiddle = (2 * (50 - h / 2) + h) / 2, xMiddle = (2 * (50 - w / 2) + w) / 2;
    struct Case {
        int nPosition;
        CPoint centre;
    };
    const Case cases[] = {
        {1, CPoint(xMiddle, (2 * (34 - g) - h) / 2)},
        {3, CPoint((2 * (34 - g) - w) / 2, yMiddle)},
        {4, CPoint((2 * (66 + g) + w) / 2, yMiddle)},
        {0, CPoint(xMiddle, yMiddle)},
        {2, CPoint(xMiddle, (2 * (66 + g) + h) / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPosition);
        icon->SetPropInt(P_ID_LABEL_POSITION, c.nPosition);
        // Tells the shape of the change. The position is worked out from the frame and not from
        // the label's present place, which is why the second call in this loop must leave it where
        // it is.
        icon->OnPropertyChanged(P_ID_LABEL_POSITION, nullptr);
        EXPECT_EQ(icon->GetLabelAnchor(), c.centre);
        // Once there, nothing moves.
        icon->OnPropertyChanged(P_ID_LABEL_POSITION, nullptr);
        EXPECT_EQ(icon->GetLabelAnchor(), c.centre);
    }
    // The last case was position 2, so this is the anchor below the frame.
    const CPoint ptPlaced = icon->GetLabelAnchor();
    // The label's handle is at the anchor.
    CFOShapeHandleList handles;
    // Hands the label's handle to the list. It is the one extra handle of this shape, and dragging
    // depends on its point matching the anchor.
    icon->AddExtraHandles(&handles);
    ASSERT_EQ(handles.GetHandleCount(), 1);
    EXPECT_EQ(handles.GetHandle(0)->GetPoint(), ptPlaced);
    EXPECT_EQ(handles.GetHandle(0)->GetType(), 15);
}

// Tests the label in motion: its outline while tracking, its size after a draw and in a copy, its
// move with the shape, and its place after a page round trip.
TEST(PictureLabelShapes, TheLabelFollowsTheShapeItsTrackingAndItsPositionProperty)
{
    RegisterPictureResources();
    PicHolder<CFOIconShape> icon;
    icon->CreateIcon(kTestIcon, CRect(0, 0, 100, 100), CString(u"Caption"));
    // Joins the recorded calls into one string with separators, so a search for several calls in a
    // row also proves their order and that nothing came between them.
    auto outline = [](CFODrawShape* pShape) {
        CRecordingDC dc(200, 200);
        pShape->DrawTrackPolygon(&dc);
        std::string calls;
        for (const CString& call : dc.GetCalls())
            calls += call.ToUtf8() + ";";
        return calls;
    };
    // Until the first draw the kept size is 40 x 23, around the anchor's tracking position.
    icon->ResetTrackPoints();
    // Tracking moves the anchor from (50, 83) to (60, 83). The 40 x 23 outline round it runs from
    // 60 - 20 = 40 to 80 across and from 83 - 11 = 72 to 95 down.
    icon->TrackOffset(10, 0);
    EXPECT_NE(outline(icon.p).find("MoveTo(40,72);LineTo(80,72);LineTo(80,95);LineTo(40,95);LineTo(40,72)"),
              std::string::npos);
    CImageDC dc(200, 200);
    icon->OnDraw(&dc);
    const CSize measured = icon->GetLabelSize();
    // Makes sure the draw measured the text. The copy's outline below says something only if the
    // original's size is no longer the default.
    ASSERT_NE(measured, CSize(40, 23));
    PicHolder<CFOIconShape> copy(static_cast<CFOIconShape*>(icon->Copy()));
    copy->ResetTrackPoints();
    // The copy is back at 40 x 23 round (50, 83), so x runs from 30 to 70: the anchor is copied,
    // the measured size is not.
    EXPECT_NE(outline(copy.p).find("MoveTo(30,72);LineTo(70,72)"), std::string::npos);

    // Setting the position property alone places the label: 1 is above the frame.
    icon->SetPropInt(P_ID_LABEL_POSITION, 1);
    const CPoint ptTop = icon->GetLabelAnchor();
    EXPECT_EQ(ptTop.x, 50);
    // Half the label's height below its centre is still above the frame's top edge at 34, so the
    // label doesn't touch the icon.
    EXPECT_LT(ptTop.y + measured.cy / 2, 34);
    // Moved with the shape, and stored with its page.
    icon->OffsetShape(10, 20);
    // Frame and anchor move by the same amount. The frame's corner goes from (34, 34) to (44, 54),
    // and both must come back from the page unchanged.
    EXPECT_EQ(icon->GetLabelAnchor(), ptTop + CPoint(10, 20));
    EXPECT_EQ(icon->GetPoint(0), CPoint(44, 54));
    RoundTripPage page;
    auto* pBack = dynamic_cast<CFOIconShape*>(page.StoreAndRead(icon.p));
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(pBack->GetLabelAnchor(), ptTop + CPoint(10, 20));
    EXPECT_EQ(pBack->GetPoint(0), CPoint(44, 54));
}

// Reads the end of the stored records byte by byte, because older files depend on that layout. It
// also cuts a current record down to an older format and shows which field the last 8 bytes then
// fill.
TEST(PictureLabelShapes, StoredFormsAndCopies)
{
    RegisterPictureResources();
    PicHolder<CFOIconShape> icon;
    icon->CreateIcon(kTestIcon, CRect(0, 0, 100, 100), CString(u"Icon"));
    // Gives the format number a neighbour that the search further down can recognise.
    icon->SetShapeKey(0x5A5A1234u);
    CImageDC dc(120, 120);
    icon->OnDraw(&dc);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { icon->Serialize(ar); });
    // Icon id, icon size, then the anchor's 8 raw bytes.
    ASSERT_GE(bytes.size(), 16u);
    // Counted from the end of the record: the id at 16, the size 32 at 12, and the anchor's x and
    // y at 8 and 4. A field added after the anchor would move all four.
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
    // Format 21 has no shape key, so its 4 bytes after the format number are taken out. The format
    // is rewritten next, and the last 8 bytes get values that can't be mistaken for the anchor
    // (50, 83).
    old.erase(old.begin() + std::ptrdiff_t(nFormatAt + 4), old.begin() + std::ptrdiff_t(nFormatAt + 8));
    PicturePutLong(old, nFormatAt, 21);
    PicturePutLong(old, old.size() - 8, 7);
    PicturePutLong(old, old.size() - 4, 9);
    PicHolder<CFOIconShape> older;
    // Created somewhere else beforehand, so that it has an anchor of its own. The old record
    // carries none, and reading it must leave this one as it is.
    older->CreateIcon(kTestIcon, CRect(200, 200, 300, 300), CString());
    const CPoint ptBefore = older->GetLabelAnchor();
    LoadBytes(old, [&](CArchive& ar) { older->Serialize(ar); });
    EXPECT_EQ(older->GetStoredFormat(), 21);
    // The 7 and 9 have gone into the outline. Reading them as the anchor would put the label of an
    // old drawing on a frame corner.
    EXPECT_EQ(older->GetPoint(0), CPoint(7, 9));
    EXPECT_EQ(older->GetLabelAnchor(), ptBefore);

    // A copy keeps the anchor and measures its label again.
    PicHolder<CFOIconShape> copy(static_cast<CFOIconShape*>(icon->Copy()));
    EXPECT_EQ(copy->GetLabelAnchor(), CPoint(50, 83));
    // The original was drawn and measured above, yet its copy starts from the default size and
    // waits for a draw of its own.
    EXPECT_EQ(copy->GetLabelSize(), CSize(40, 23));

    // Box kinds: the base's form, then 3 and 0.
    PicHolder<CFOPImageListBoxShape> box;
    box->CreateImageList(kStripBitmap, CRect(0, 0, 100, 100), 1, 16, RGB(255, 255, 255), CString());
    EXPECT_EQ(box->GetShapeType(), 249);
    EXPECT_EQ(box->GetBkColor(), COLORREF(0x007EB5F8));
    const std::vector<BYTE> boxBytes = StoreBytes([&](CArchive& ar) { box->Serialize(ar); });
    // The two box values are the last 8 bytes, after everything the plain kind stores, and 3 and 0
    // are what a new shape has.
    EXPECT_EQ(PictureLongAt(boxBytes, boxBytes.size() - 8), 3);
    EXPECT_EQ(PictureLongAt(boxBytes, boxBytes.size() - 4), 0);
    PicHolder<CFOPImageListBoxShape> boxRead;
    LoadBytes(boxBytes, [&](CArchive& ar) { boxRead->Serialize(ar); });
    EXPECT_EQ(boxRead->GetImageIndex(), 1);
    EXPECT_EQ(boxRead->m_nBoxValue1, 3);
    PicHolder<CFOPBitmapBoxShape> bitmapBox;
    bitmapBox->CreateFromResourceName(CString(u"HALFRED"), CRect(0, 0, 100, 100), CString());
    // Changed from the default 0, so that the copy and then the stored record can be seen to carry
    // the value and not just a fresh shape's default.
    bitmapBox->m_nBoxValue2 = 5;
    PicHolder<CFOPBitmapBoxShape> bitmapCopy(static_cast<CFOPBitmapBoxShape*>(bitmapBox->Copy()));
    const std::vector<BYTE> bitmapBytes = StoreBytes([&](CArchive& ar) { bitmapCopy->Serialize(ar); });
    EXPECT_EQ(PictureLongAt(bitmapBytes, bitmapBytes.size() - 4), 5);
    PicHolder<CFOPBitmapBoxShape> bitmapRead;
    LoadBytes(bitmapBytes, [&](CArchive& ar) { bitmapRead->Serialize(ar); });
    EXPECT_EQ(bitmapRead->GetBitmapName(), CString(u"HALFRED"));
    EXPECT_EQ(bitmapRead->m_nBoxValue2, 5);
}

// A template keeps each kind through its page: read back by its class, every stored field and
// the dragged label as they were, drawing the same pixels.
TEST(PictureLabelShapes, EveryKindStoredWithItsPageIsReadBackAsDrawn)
{
    RegisterPictureResources();
    struct Case {
        const char* pszClass;
        std::function<CFOPictureLabelBase*()> make;
    };
    const Case cases[] = {
        {"CFOIconShape",
         [] {
             auto* p = new CFOIconShape;
             p->SetIconSize(16);
             p->CreateIcon(kTestIcon, CRect(0, 0, 100, 100), CString(u"Icon"));
             return p;
         }},
        {"CFOBitmapShape",
         [] {
             auto* p = new CFOBitmapShape;
             p->SetTransparentMode(0);
             p->CreateFromResourceName(CString(u"HALFRED"), CRect(0, 0, 100, 100), CString(u"Bitmap"));
             return p;
         }},
        {"CFOPBitmapBoxShape",
         [] {
             auto* p = new CFOPBitmapBoxShape;
             p->CreateFromResourceId(kHalfRedBitmap, CRect(0, 0, 100, 100), CString(u"Box"));
             p->m_nBoxValue1 = 7;
             p->m_nBoxValue2 = 9;
             return p;
         }},
        {"CFOImageListShape",
         [] {
             auto* p = new CFOImageListShape;
             p->CreateImageList(kStripBitmap, CRect(0, 0, 100, 100), 2, 16, RGB(1, 2, 3), CString(u"List"));
             return p;
         }},
        {"CFOPImageListBoxShape",
         [] {
             auto* p = new CFOPImageListBoxShape;
             p->CreateImageList(kStripBitmap, CRect(0, 0, 100, 100), 3, 16, RGB(1, 2, 3), CString(u"List box"));
             p->m_nBoxValue2 = 4;
             return p;
         }},
    };
    // The stored fields of each kind, as text.
    auto fields = [](CFODrawShape* pShape) {
        // The conditions below are separate and not else-branches, so a shape that matches two of
        // the casts, as the box kinds do, lists both groups of fields.
        std::string text;
        auto add = [&](long long n) { text += std::to_string(n) + " "; };
        if (auto* p = dynamic_cast<CFOIconShape*>(pShape)) {
            add(p->GetIconId());
            add(p->GetIconSize());
        }
        if (auto* p = dynamic_cast<CFOBitmapShape*>(pShape)) {
            add(p->GetBitmapId());
            text += p->GetBitmapName().ToUtf8() + " ";
            add(p->GetTransparentMode());
        }
        if (auto* p = dynamic_cast<CFOImageListShape*>(pShape)) {
            add(p->GetBitmapId());
            add(p->GetImageIndex());
            add(p->GetCellWidth());
            add(p->GetMaskColor());
        }
        if (auto* p = dynamic_cast<CFOPBitmapBoxShape*>(pShape)) {
            add(p->m_nBoxValue1);
            add(p->m_nBoxValue2);
        }
        if (auto* p = dynamic_cast<CFOPImageListBoxShape*>(pShape)) {
            add(p->m_nBoxValue1);
            add(p->m_nBoxValue2);
        }
        return text;
    };
    // Returns the image by value, so it stays valid after the DC here is destroyed.
    auto drawn = [](CFODrawShape* pShape) {
        CImageDC dc(160, 160);
        pShape->OnDraw(&dc);
        dc.Flush();
        return *dc.GetImage();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszClass);
        PicHolder<CFOPictureLabelBase> shape(c.make());
        // Moves the label away from its usual place. A reader that worked the anchor out afresh
        // from the frame would otherwise give the right answer by accident.
        shape->MoveExtAnchor(20, 6);
        const QImage before = drawn(shape.p);
        RoundTripPage page;
        CFODrawShape* pBack = page.StoreAndRead(shape.p);
        ASSERT_NE(pBack, nullptr);
        // Compares the class's name and not just the cast, because a box kind read back as its
        // plain base would still pass as a label shape.
        EXPECT_STREQ(pBack->GetRuntimeClass()->m_lpszClassName, c.pszClass);
        auto* pLabelled = dynamic_cast<CFOPictureLabelBase*>(pBack);
        ASSERT_NE(pLabelled, nullptr);
        EXPECT_EQ(pLabelled->GetLabelAnchor(), shape->GetLabelAnchor());
        EXPECT_EQ(fields(pBack), fields(shape.p));
        // Whole images are compared, pixel by pixel. This also catches state that affects the
        // drawing but isn't among the fields listed above.
        EXPECT_TRUE(drawn(pBack) == before);
    }
}

// ---------------------------------------------------------------------------------------
// Metafile shapes

namespace {

// Reads the whole file without any translation. A file that can't be opened gives an empty vector
// and no error, so callers that need the content check its size or use it in a way that would
// fail.
std::vector<BYTE> MetaFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's content. The stream is a temporary that closes at the end of the statement,
// so the next line can already read the file back.
void PutFileBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An enhanced metafile framed 100 x 50 mm (378 x 189 pixels): green over the whole frame, a
// blue block in its right half.
std::string WriteFramedEmf(const TempFolder& folder)
{
    const std::string path = folder / "framed.emf";
    EMFTRACK* et = nullptr;
    EMFHANDLES* eht = nullptr;
    EXPECT_EQ(emf_start(path.c_str(), 4096, 4096, &et), 0);
    EXPECT_EQ(emf_htable_create(16, 16, &eht), 0);
    // The last argument hands the record over to libuemf, which frees it after appending. A record
    // passed here must not be used or freed again.
    auto add = [&](char* rec) { emf_append(reinterpret_cast<U_ENHMETARECORD*>(rec), et, 1); };
    // The frame is in units of 0.01 mm, 10000 x 5000. On a device of 1920 pixels over 508 mm that
    // is 100 * 1920 / 508 = 378 pixels, and 50 * 1080 / 286 = 189 down. Tests that expect 378 x
    // 189 depend on these numbers.
    add(U_EMRHEADER_set(rectl_set(pointl_set(0, 0), pointl_set(377, 188)),
                        rectl_set(pointl_set(0, 0), pointl_set(10000, 5000)), nullptr, 0, nullptr,
                        sizel_set(1920, 1080), sizel_set(508, 286), 0));
    uint32_t green = 0, blue = 0;
    // The call writes the new handle into green, and the selection after it uses that handle, so
    // the two records can't change places.
    add(createbrushindirect_set(&green, eht, logbrush_set(U_BS_SOLID, U_RGB(0, 200, 0), 0)));
    add(selectobject_set(green, eht));
    // Without a pen the fills have no outline, and the outermost pixels of the picture are plain
    // green.
    add(selectobject_set(U_NULL_PEN, eht));
    add(U_EMRRECTANGLE_set(rectl_set(pointl_set(0, 0), pointl_set(378, 189))));
    add(createbrushindirect_set(&blue, eht, logbrush_set(U_BS_SOLID, U_RGB(0, 0, 255), 0)));
    add(selectobject_set(blue, eht));
    add(U_EMRRECTANGLE_set(rectl_set(pointl_set(250, 40), pointl_set(350, 150))));
    add(U_EMREOF_set(0, nullptr, et));
    // Completes the file, so it must come after the end record and before the track and the handle
    // table are freed.
    EXPECT_EQ(emf_finish(et, eht), 0);
    emf_free(&et);
    emf_htable_free(&eht);
    return path;
}

// A placeable Windows metafile of 1 x 0.5 inch (96 x 48 pixels): a red rectangle with a black
// pen and a blue ellipse, over a light yellow background when asked.
std::string WritePlaceableWmf(const TempFolder& folder, bool bBackground = false)
{
    const std::string path = folder / (bBackground ? "background.wmf" : "picture.wmf");
    WMFTRACK* wt = nullptr;
    WMFHANDLES* wht = nullptr;
    EXPECT_EQ(wmf_start(path.c_str(), 4096, 4096, &wt), 0);
    EXPECT_EQ(wmf_htable_create(16, 16, &wht), 0);
    U_PAIRF* size = U_PAIRF_set(1.0f, 0.5f);
    // One inch has 1440 units here, so the picture is 1440 x 720 units and 96 x 48 pixels at 96
    // dpi: 15 units a pixel.
    wmf_header_append(reinterpret_cast<U_METARECORD*>(U_WMRHEADER_set(size, 1440)), wt, 1);
    // The size was allocated by U_PAIRF_set and is needed only to build the header, so it is freed
    // here by hand, unlike the records that the append call frees.
    std::free(size);
    auto add = [&](char* rec) { wmf_append(reinterpret_cast<U_METARECORD*>(rec), wt, 1); };
    // Registers an object in the handle table and appends the record that creates it. The table
    // counts from 1 and the file's records from 0, hence ih - 1. Table and file must list the
    // objects in the same order, or a later selection would pick the wrong one.
    auto object = [&](char* rec) {
        uint32_t ih = 0;
        wmf_htable_insert(&ih, wht);
        add(rec);
        return uint16_t(ih - 1);
    };
    add(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    add(U_WMRSETWINDOWEXT_set(U_POINT16{1440, 720}));
    // The background's brush and pen take the first two object numbers, so the red brush is 2 here
    // and 0 without a background. That is why the numbers are taken from the lambda and not
    // written out.
    if (bBackground) {
        const uint16_t back = object(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(255, 255, 200), 0)));
        const uint16_t none = object(U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_NULL, 0, U_RGB(0, 0, 0))));
        add(U_WMRSELECTOBJECT_set(back));
        add(U_WMRSELECTOBJECT_set(none));
        add(U_WMRRECTANGLE_set(U_RECT16_set(U_POINT16{0, 0}, U_POINT16{1440, 720})));
    }
    const uint16_t red = object(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(255, 0, 0), 0)));
    const uint16_t pen = object(U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_SOLID, 30, U_RGB(0, 0, 0))));
    add(U_WMRSELECTOBJECT_set(red));
    add(U_WMRSELECTOBJECT_set(pen));
    // At 15 units a pixel the rectangle covers x 6 to 43, and the ellipse below x 53 to 90. The
    // tests probe (24, 24) and (75, 24) inside them and (48, 5) in the gap between.
    add(U_WMRRECTANGLE_set(U_RECT16_set(U_POINT16{90, 90}, U_POINT16{650, 630})));
    const uint16_t blue = object(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(0, 0, 255), 0)));
    add(U_WMRSELECTOBJECT_set(blue));
    add(U_WMRELLIPSE_set(U_RECT16_set(U_POINT16{800, 90}, U_POINT16{1350, 630})));
    add(U_WMREOF_set());
    EXPECT_EQ(wmf_finish(wt), 0);
    wmf_free(&wt);
    wmf_htable_free(&wht);
    // libuemf counts the placeable header in the metafile's size; the format does not.
    std::vector<BYTE> bytes = MetaFileBytes(path);
    EXPECT_GE(bytes.size(), 40u);
    // The placeable header is 22 bytes long, and the size field at offset 28 lies 6 bytes into the
    // metafile header that follows. It counts 16-bit words, so 22 bytes are the 11 taken off.
    PicturePutLong(bytes, 28, PictureLongAt(bytes, 28) - 11);
    PutFileBytes(path, bytes);
    return path;
}

CString PathOf(const std::string& path) { return CString(QString::fromStdString(path).toStdU16String().c_str()); }

// The shell's exit status is 0 when it finds the tool. Tests use this to skip the comparison on
// machines without the converters.
bool HaveTool(const char* pszTool) { return std::system((std::string("command -v ") + pszTool + " >/dev/null 2>&1").c_str()) == 0; }

// The conversion gives every result one pixel format, so images can be compared as wholes, and it
// leaves the caller an image that doesn't depend on the DC.
QImage RenderShape(CFODrawShape& shape, int w, int h)
{
    CImageDC dc(w, h);
    shape.OnDraw(&dc);
    dc.Flush();
    return dc.GetImage()->convertToFormat(QImage::Format_RGB32);
}

// Allows for slight tinting from smoothed edges: a channel may drop to 241 and still count as
// white.
bool IsWhite(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }

const QString kMetafileRefs = QString(QV_SOURCE_DIR) + "/tests/data/shapes/picture";

}  // namespace

// Takes an enhanced metafile shape through loading, storing, reading and copying, and sets out who
// owns a picture handed to SetMetafile.
TEST(MetafileShapes, EnhancedMetafileSizesItselfAndStoresItsBytes)
{
    TempFolder folder;
    const std::string path = WriteFramedEmf(folder);
    const std::vector<BYTE> file = MetaFileBytes(path);
    PicHolder<CFOEMFShape> shape;
    shape->Create(CRect(10, 20, 60, 70));
    ASSERT_TRUE(shape->LoadMetafile(PathOf(path)));
    const CRect rc = shape->GetBoundRect();
    EXPECT_EQ(rc.TopLeft(), CPoint(10, 20));
    EXPECT_NEAR(rc.Width(), 378, 1);
    EXPECT_NEAR(rc.Height(), 189, 1);

    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { shape->Serialize(ar); });
    ASSERT_GT(bytes.size(), file.size() + 4);
    // The record ends with a 4-byte count and then the file's bytes as they were. Storing doesn't
    // re-encode them, so the comparison can be exact.
    EXPECT_EQ(PictureLongAt(bytes, bytes.size() - file.size() - 4), LONG(file.size()));
    EXPECT_TRUE(std::equal(file.begin(), file.end(), bytes.end() - std::ptrdiff_t(file.size())));
    PicHolder<CFOEMFShape> read;
    LoadBytes(bytes, [&](CArchive& ar) { read->Serialize(ar); });
    ASSERT_TRUE(read->GetMetafile());
    EXPECT_EQ(read->GetMetafile()->GetEnhMetaFileBits(), file);

    // Only an empty shape takes a picture; a refused one stays the caller's.
    auto pOther = std::make_unique<CFOImageMetaFile>();
    ASSERT_TRUE(pOther->LoadEnhMetaFile(PathOf(path)));
    // The shape already has a picture and refuses this one. The pointer is passed with get, so
    // pOther still owns it and it can be offered again below.
    EXPECT_FALSE(shape->SetMetafile(pOther.get()));
    EXPECT_FALSE(shape->SetMetafile(nullptr));
    PicHolder<CFOEMFShape> empty;
    empty->Create(CRect(5, 5, 20, 20));
    // Accepted, the picture belongs to the shape, so ownership is given up with release. Passing
    // get here would leave two owners and delete the picture twice.
    ASSERT_TRUE(empty->SetMetafile(pOther.release()));
    EXPECT_EQ(empty->GetBoundRect().TopLeft(), CPoint(5, 5));
    EXPECT_NEAR(empty->GetBoundRect().Width(), 378, 1);

    // A copy draws the same picture.
    PicHolder<CFOEMFShape> copy(static_cast<CFOEMFShape*>(shape->Copy()));
    ASSERT_TRUE(copy->GetMetafile());
    EXPECT_EQ(copy->GetMetafile()->GetEnhMetaFileBits(), file);
    EXPECT_FALSE(shape->LoadMetafile(PathOf(folder / "missing.emf")));
    // A failed load leaves this shape without a picture. The image shape behaves differently:
    // there the old picture stays after a failed load.
    EXPECT_FALSE(shape->GetMetafile());
}

TEST(MetafileShapes, EmptyShapesStoreNoPictureAndDrawTheCross)
{
    PicHolder<CFOEMFShape> emf;
    emf->Create(CRect(10, 10, 50, 50));
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { emf->Serialize(ar); });
    // For this shape an absent picture is a count of 0 at the end of the record, with no bytes
    // after it.
    EXPECT_EQ(PictureLongAt(bytes, bytes.size() - 4), 0);
    PicHolder<CFOEMFShape> read;
    LoadBytes(bytes, [&](CArchive& ar) { read->Serialize(ar); });
    EXPECT_FALSE(read->GetMetafile());

    PicHolder<CFOWMFShape> wmf;
    wmf->Create(CRect(10, 10, 50, 50));
    const std::vector<BYTE> wmfBytes = StoreBytes([&](CArchive& ar) { wmf->Serialize(ar); });
    ASSERT_GE(wmfBytes.size(), 28u);
    // The last 28 bytes are the 24-byte header block and the 4-byte count. All are 0 when the
    // shape has no picture.
    EXPECT_TRUE(std::all_of(wmfBytes.end() - 28, wmfBytes.end(), [](BYTE b) { return b == 0; }));

    // In the box (10, 10)-(50, 50) the diagonals pass through (30, 30) and (20, 20). The point
    // (30, 15) is on neither, and its being white shows that a cross was drawn and not a filled
    // box.
    for (CFODrawShape* pShape : {static_cast<CFODrawShape*>(emf.p), static_cast<CFODrawShape*>(wmf.p)}) {
        const QImage image = RenderShape(*pShape, 60, 60);
        EXPECT_FALSE(IsWhite(image.pixel(30, 30)));  // where the diagonals cross
        EXPECT_FALSE(IsWhite(image.pixel(20, 20)));
        EXPECT_TRUE(IsWhite(image.pixel(30, 15)));
    }
}

TEST(MetafileShapes, PlaceableWindowsMetafileBecomesAnEnhancedOne)
{
    TempFolder folder;
    const std::string wmfPath = WritePlaceableWmf(folder);
    PicHolder<CFOEMFShape> emf;
    emf->Create(CRect(0, 0, 10, 10));
    ASSERT_TRUE(emf->LoadMetafile(PathOf(wmfPath)));
    const std::vector<BYTE>& bits = emf->GetMetafile()->GetEnhMetaFileBits();
    // The picture held is in the enhanced format after loading, whatever the file was, so storing
    // and reading need to deal with one format.
    EXPECT_TRUE(FOIsEnhMetaFile(bits.data(), bits.size()));
    EXPECT_NEAR(emf->GetBoundRect().Width(), 96, 1);
    // Read back, the stored shape holds the same picture.
    PicHolder<CFOEMFShape> read;
    LoadBytes(StoreBytes([&](CArchive& ar) { emf->Serialize(ar); }), [&](CArchive& ar) { read->Serialize(ar); });
    ASSERT_TRUE(read->GetMetafile());
    EXPECT_EQ(read->GetMetafile()->GetEnhMetaFileBits(), bits);
    // The checks above have already run by this point. The skip leaves out just the cross-check
    // with an outside converter.
    if (!HaveTool("emf2svg-conv"))
        GTEST_SKIP() << "emf2svg-conv is not installed";
    const std::string emfPath = folder / "stored.emf", svgPath = folder / "stored.svg";
    const std::vector<BYTE> stored = StoreBytes([&](CArchive& ar) { emf->Serialize(ar); });
    // The picture's bits are the tail of the stored record, so the last bits.size() bytes make a
    // complete metafile by themselves.
    PutFileBytes(emfPath, std::vector<BYTE>(stored.end() - std::ptrdiff_t(bits.size()), stored.end()));
    ASSERT_EQ(std::system(("emf2svg-conv -i " + emfPath + " -o " + svgPath + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_NE(ReadText(svgPath).find("<svg"), std::string::npos);
}

// Compares the drawing with one made by two separate converters. They smooth edges in their own
// way, so a share of differing pixels is allowed.
TEST(MetafileShapes, WindowsMetafileDrawsAsTheReferenceConverters)
{
    if (!HaveTool("wmf2svg") || !HaveTool("rsvg-convert"))
        GTEST_SKIP() << "wmf2svg or rsvg-convert is not installed";
    TempFolder folder;
    // The background makes the converters frame the whole picture, not only what is drawn.
    const std::string wmfPath = WritePlaceableWmf(folder, true);
    PicHolder<CFOWMFShape> wmf;
    wmf->Create(CRect(0, 0, 10, 10));
    ASSERT_TRUE(wmf->LoadMetafile(PathOf(wmfPath)));
    int w = 0, h = 0;
    ASSERT_TRUE(wmf->GetPictureSize(w, h));
    EXPECT_EQ(CSize(w, h), CSize(96, 48));
    const QImage ours = RenderShape(*wmf.p, w, h);
    const std::string svgPath = folder / "ref.svg", pngPath = folder / "ref.png";
    ASSERT_EQ(std::system(("wmf2svg -o " + svgPath + " " + wmfPath + " >/dev/null 2>&1").c_str()), 0);
    // The same white background and the same 96 x 48 as our drawing, so the pixels can be compared
    // one to one.
    ASSERT_EQ(std::system(("rsvg-convert -b white -w 96 -h 48 -o " + pngPath + " " + svgPath + " >/dev/null 2>&1").c_str()), 0);
    const QImage ref = QImage(QString::fromStdString(pngPath)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(ref.size(), ours.size());
    int nDiffer = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb a = ours.pixel(x, y), b = ref.pixel(x, y);
            // A pixel counts as different when any one channel is more than 64 away, which passes
            // over small differences in smoothing.
            if (std::abs(qRed(a) - qRed(b)) > 64 || std::abs(qGreen(a) - qGreen(b)) > 64 || std::abs(qBlue(a) - qBlue(b)) > 64)
                ++nDiffer;
        }
    // One pixel in twelve may differ, 96 * 48 / 12 = 384. The edges of the shapes need that room,
    // while a part that was missing or misplaced would go well beyond it.
    EXPECT_LT(nDiffer, w * h / 12) << "pixels that differ";
    // The picture's parts where both put them.
    EXPECT_EQ(ours.pixel(24, 24), qRgb(255, 0, 0));
    EXPECT_EQ(ours.pixel(75, 24), qRgb(0, 0, 255));
}

// A Windows metafile shape loaded from a placeable file stores the file's header, two zero
// bytes, then the picture's byte count and bits; read back it has the picture but no pixel size.
TEST(MetafileShapes, WindowsMetafileShapeStoresThePlaceableHeaderOfItsFile)
{
    TempFolder folder;
    const std::string wmfPath = WritePlaceableWmf(folder);
    const std::vector<BYTE> file = MetaFileBytes(wmfPath);
    ASSERT_GT(file.size(), 22u);
    PicHolder<CFOWMFShape> wmf;
    wmf->Create(CRect(3, 4, 10, 10));
    ASSERT_TRUE(wmf->LoadMetafile(PathOf(wmfPath)));
    // The file's 96 x 48 pixels are added to the corner (3, 4), which gives (99, 52).
    EXPECT_EQ(wmf->GetBoundRect(), CRect(3, 4, 99, 52));
    const std::vector<BYTE>& bits = wmf->GetPicture()->GetEnhMetaFileBits();
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { wmf->Serialize(ar); });
    ASSERT_GT(bytes.size(), bits.size() + 28);
    // 28 bytes stand before the bits: 22 of header, 2 of zero and 4 of count. Everything is
    // counted from the end, so what the base shape stores in front doesn't matter.
    const auto header = bytes.end() - std::ptrdiff_t(bits.size() + 28);
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 22, header));
    EXPECT_EQ(header[22], 0);
    EXPECT_EQ(header[23], 0);
    EXPECT_EQ(PictureLongAt(bytes, bytes.size() - bits.size() - 4), LONG(bits.size()));
    PicHolder<CFOWMFShape> read;
    LoadBytes(bytes, [&](CArchive& ar) { read->Serialize(ar); });
    ASSERT_NE(read->GetPicture(), nullptr);
    EXPECT_EQ(read->GetPicture()->GetEnhMetaFileBits(), bits);
    // Starting from -1 shows that the call wrote both values. It returns TRUE with 0 x 0 here, so
    // a caller has to look at the size and not just at the result.
    int w = -1, h = -1;
    EXPECT_TRUE(read->GetPictureSize(w, h));
    EXPECT_EQ(CSize(w, h), CSize(0, 0));
}

// The enhanced-metafile shape casts the shadow of its outline; the Windows-metafile shape only
// with a gradient or bitmap shadow fill.
TEST(MetafileShapes, ShadowsByShadowFill)
{
    TempFolder folder;
    const std::string emfPath = WriteFramedEmf(folder), wmfPath = WritePlaceableWmf(folder);
    struct Case {
        bool bEnhanced;
        int nShadowFill;
        bool bShadow;
    };
    // Fill 1 separates the two kinds of shape, and 41 against 42 marks the edge at which the
    // Windows-metafile shape starts to cast a shadow.
    for (const Case c : {Case{true, 1, true}, Case{false, 1, false}, Case{false, 41, false}, Case{false, 42, true}}) {
        SCOPED_TRACE(std::to_string(c.bEnhanced) + " " + std::to_string(c.nShadowFill));
        CFOMetafileShapeBase* pShape = c.bEnhanced ? static_cast<CFOMetafileShapeBase*>(new CFOEMFShape)
                                                   : static_cast<CFOMetafileShapeBase*>(new CFOWMFShape);
        PicHolder<CFOMetafileShapeBase> shape(pShape);
        shape->Create(CRect(0, 0, 10, 10));
        // LoadMetafile is called through the concrete type, chosen by the same flag that chose the
        // class above, so the static casts match the object.
        const BOOL bLoaded = c.bEnhanced ? static_cast<CFOEMFShape*>(pShape)->LoadMetafile(PathOf(emfPath))
                                         : static_cast<CFOWMFShape*>(pShape)->LoadMetafile(PathOf(wmfPath));
        ASSERT_TRUE(bLoaded);
        // Comes after the load, which sizes the shape to its picture. Set earlier, the position
        // would be overwritten.
        shape->SetPosition(CRect(10, 10, 50, 40));
        shape->SetPropBool(P_ID_SHADOW, TRUE);
        shape->SetPropInt(P_ID_SHADOW_OFFSETX, 8);
        shape->SetPropInt(P_ID_SHADOW_OFFSETY, 8);
        shape->SetPropColor(P_ID_SHADOW_COLOR, RGB(0, 0, 0));
        shape->SetPropColor(P_ID_SHADOW_PATTERN_COLOR, RGB(0, 0, 0));
        shape->SetPropInt(P_ID_SHADOW_BRUSHTYPE, c.nShadowFill);
        const QImage image = RenderShape(*shape.p, 70, 60);
        // Right of the picture, inside the shadow's box (18, 18)-(58, 48).
        int nDark = 0;
        // The picture ends at x = 50 and its drawing can reach 2 pixels further, so the columns
        // from 52 on can be darkened by the shadow alone.
        for (int y = 18; y < 48; ++y)
            for (int x = 52; x < 58; ++x)
                nDark += !IsWhite(image.pixel(x, y));
        EXPECT_EQ(nDark > 0, c.bShadow) << nDark;
    }
}

// Builds records whose count or bits are wrong in one way each. A count the archive can't satisfy
// is an archive error, while a picture that is read in full but not accepted leaves the shape
// empty and drawing its cross.
TEST(MetafileShapes, DamagedStoredPicturesGiveThePlaceholderOrAnArchiveError)
{
    TempFolder folder;
    const std::vector<BYTE> file = MetaFileBytes(WriteFramedEmf(folder));
    PicHolder<CFOEMFShape> shape;
    shape->Create(CRect(0, 0, 40, 40));
    PicHolder<CFOEMFShape> base;
    base->Create(CRect(0, 0, 40, 40));
    const std::vector<BYTE> head = StoreBytes([&](CArchive& ar) { base->Serialize(ar); });
    // What an empty shape stores, less its closing count of 0. Any count and bits can then be put
    // behind it to form a record.
    const std::vector<BYTE> prefix(head.begin(), head.end() - 4);  // without the count 0
    // The count is passed separately from the bits, so that a case can claim more bytes than it
    // supplies.
    auto stored = [&](DWORD n, const std::vector<BYTE>& bits) {
        std::vector<BYTE> out = prefix;
        for (int i = 0; i < 4; ++i)
            out.push_back(BYTE(n >> (8 * i)));
        out.insert(out.end(), bits.begin(), bits.end());
        return out;
    };
    // The size of the first record after the header.
    const std::size_t nFirstSize = std::size_t(PictureLongAt(file, 4)) + 4;
    // The header's own size, read at offset 4, is where the second record starts, and that
    // record's size field is 4 bytes further on. Both damaged copies change this one field.
    std::vector<BYTE> recordPast = file;
    PicturePutLong(recordPast, nFirstSize, 0x4000);
    std::vector<BYTE> oddRecord = file;
    PicturePutLong(oddRecord, nFirstSize, 14);
    std::vector<BYTE> shortBytes = file;
    // The header's total byte count now claims 8 bytes more than the file has.
    PicturePutLong(shortBytes, 48, LONG(file.size() + 8));
    struct Case {
        const char* pszName;
        std::vector<BYTE> bytes;
        bool bThrows;
    };
    const Case cases[] = {
        {"count past the archive", stored(DWORD(file.size() + 100), file), true},
        {"record past the count", stored(DWORD(file.size()), recordPast), false},
        {"record size not a multiple of 4", stored(DWORD(file.size()), oddRecord), false},
        {"header byte count past the count", stored(DWORD(file.size()), shortBytes), false},
        {"cut header", stored(30, std::vector<BYTE>(file.begin(), file.begin() + 30)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        PicHolder<CFOEMFShape> read;
        if (c.bThrows) {
            // The count asks for 100 bytes more than the archive has left, so the read itself
            // fails and no picture is ever looked at.
            EXPECT_THROW(LoadBytes(c.bytes, [&](CArchive& ar) { read->Serialize(ar); }), CArchiveException);
            continue;
        }
        LoadBytes(c.bytes, [&](CArchive& ar) { read->Serialize(ar); });
        EXPECT_FALSE(read->GetMetafile());
        const QImage image = RenderShape(*read.p, 60, 60);
        // The shape's box is (0, 0)-(40, 40), so (20, 20) is where the diagonals cross.
        EXPECT_FALSE(IsWhite(image.pixel(20, 20)));
    }
}

TEST(MetafileShapes, AWindowsMetafileShapeWithDamagedBitsReadsWithoutItsPicture)
{
    TempFolder folder;
    PicHolder<CFOWMFShape> shape;
    shape->Create(CRect(0, 0, 10, 10));
    ASSERT_TRUE(shape->LoadMetafile(PathOf(WritePlaceableWmf(folder))));
    // A second shape behind the damaged one. It comes back intact only if reading stopped at
    // exactly the right byte.
    PicHolder<CFOEMFShape> after;
    after->Create(CRect(100, 100, 120, 120));
    const std::vector<BYTE>& bits = shape->GetPicture()->GetEnhMetaFileBits();
    // A page of the picture and a shape after it, stored.
    const auto pageBytes = [&](const std::function<void(std::vector<BYTE>&, std::size_t)>& damage) {
        // The page gets copies, since it owns what is added to it and the two originals are needed
        // again for the next case.
        CFODataModel page;
        page.AddShape(shape->Copy());
        page.AddShape(after->Copy());
        std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
        // Finds the picture by its content, so no knowledge of the page's layout is needed. The
        // offset is passed to the damage function, which works relative to the picture's start.
        const auto at = std::search(bytes.begin(), bytes.end(), bits.begin(), bits.end());
        EXPECT_NE(at, bytes.end());
        damage(bytes, std::size_t(at - bytes.begin()));
        return bytes;
    };
    const std::size_t nFirstSize = std::size_t(PictureLongAt(bits, 4)) + 4;
    const struct {
        const char* pszName;
        std::function<void(std::vector<BYTE>&, std::size_t)> damage;
    } cases[] = {
        {"record past the count", [&](std::vector<BYTE>& b, std::size_t at) { PicturePutLong(b, at + nFirstSize, 0x4000); }},
        {"record size not a multiple of 4", [&](std::vector<BYTE>& b, std::size_t at) { PicturePutLong(b, at + nFirstSize, 14); }},
        {"no header record", [](std::vector<BYTE>& b, std::size_t at) { PicturePutLong(b, at, 7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::vector<BYTE> bytes = pageBytes(c.damage);
        CFODataModel back;
        // The damage is inside the bits and the stored count is still right, so all the bytes are
        // consumed and the next shape starts where it should.
        ASSERT_NO_THROW(LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); }));
        ASSERT_EQ(back.GetShapeCount(), 2) << "the shapes after it are read too";
        auto* pRead = dynamic_cast<CFOWMFShape*>(back.GetShapeAt(0));
        ASSERT_NE(pRead, nullptr);
        ASSERT_NE(pRead->GetPicture(), nullptr);
        // This shape keeps a picture object that is empty, whereas the enhanced-metafile shape has
        // none at all after a refused picture. Code for this kind has to ask IsEmpty as well as
        // test for null.
        EXPECT_TRUE(pRead->GetPicture()->IsEmpty());
        EXPECT_EQ(back.GetShapeAt(1)->GetBoundRect(), CRect(100, 100, 120, 120));
    }
}

// Plays randomly damaged metafiles and passes if every one is either refused or drawn to the end.
// What is drawn is not checked.
TEST(MetafileShapes, MutatedMetafilesNeverCrashThePlayer)
{
    TempFolder folder;
    const std::vector<BYTE> file = MetaFileBytes(WriteFramedEmf(folder));
    // A fixed seed makes the same 300 files on every run, so a failing round can be repeated.
    std::mt19937 random(20261218u);
    int nAccepted = 0;
    for (int i = 0; i < 300; ++i) {
        std::vector<BYTE> bytes = file;
        const int nChanges = 1 + int(random() % 8);
        for (int k = 0; k < nChanges; ++k)
            bytes[random() % bytes.size()] = BYTE(random());
        // About one file in four is also cut short, to anything from 0 bytes to one less than the
        // full length.
        if (random() % 4 == 0)
            bytes.resize(random() % bytes.size());
        CFOImageMetaFile picture;
        if (!picture.SetEnhMetaFileBits(bytes))
            continue;
        ++nAccepted;
        PicHolder<CFOEMFShape> shape;
        shape->Create(CRect(0, 0, 30, 20));
        // A second picture is built on the heap because the shape takes ownership of what it
        // accepts, which the local one above could not allow.
        auto pPicture = std::make_unique<CFOImageMetaFile>();
        pPicture->SetEnhMetaFileBits(bytes);
        // Ownership is given up only after the shape has accepted the picture. If it refuses,
        // pPicture still deletes it.
        if (shape->SetMetafile(pPicture.get()))
            pPicture.release();
        // A damaged frame can give the shape almost any size, so it is put back to 30 x 20 before
        // drawing.
        shape->SetPosition(CRect(0, 0, 30, 20));
        RenderShape(*shape.p, 40, 30);
    }
    // If every file were refused, the loop would never reach the drawing code and the test would
    // prove nothing.
    EXPECT_GT(nAccepted, 0);
}

TEST(MetafileShapes, DrawnPictures)
{
    TempFolder folder;
    const std::string emfPath = WriteFramedEmf(folder);
    PicHolder<CFOEMFShape> emf;
    emf->Create(CRect(0, 0, 10, 10));
    ASSERT_TRUE(emf->LoadMetafile(PathOf(emfPath)));
    emf->SetPosition(CRect(10, 10, 50, 30));
    emf->SetPropBool(P_ID_FLAT, TRUE);
    const QImage flat = RenderShape(*emf.p, 60, 40);
    emf->SetPropBool(P_ID_FLAT, FALSE);
    const QImage deep = RenderShape(*emf.p, 60, 40);
    // The bounds (10, 10)-(50, 30) grown by 1, in 3-D by 2.
    const QRgb green = qRgb(0, 200, 0);
    // The left edge 10 grown by 1 makes 9 the first green column when flat. In 3-D it is 8, and on
    // the right the last one moves out to 51.
    EXPECT_EQ(flat.pixel(9, 20), green);
    EXPECT_NE(flat.pixel(8, 20), green);
    EXPECT_EQ(deep.pixel(8, 20), green);
    EXPECT_EQ(deep.pixel(51, 20), green);
    EXPECT_NE(flat.pixel(51, 20), green);
    refimage::ExpectMatchesReference(flat, kMetafileRefs, "emf_flat.png");
    refimage::ExpectMatchesReference(deep, kMetafileRefs, "emf_3d.png");

    const std::string wmfPath = WritePlaceableWmf(folder);
    PicHolder<CFOWMFShape> wmf;
    wmf->Create(CRect(0, 0, 10, 10));
    ASSERT_TRUE(wmf->LoadMetafile(PathOf(wmfPath)));
    wmf->SetPropColor(P_ID_BK_COLOR, RGB(255, 255, 0));
    wmf->SetPropColor(P_ID_PATTERNCOLOR, RGB(0, 128, 0));
    // Fill 1 leaves the shape's background unpainted, and 42 paints it. The point (48, 5) lies
    // between the red rectangle and the blue ellipse, so it shows which of the two happened.
    wmf->SetPropInt(P_ID_BURSHTYPE, 1);
    const QImage solid = RenderShape(*wmf.p, 100, 50);
    EXPECT_TRUE(IsWhite(solid.pixel(48, 5)));  // no background behind the picture
    wmf->SetPropInt(P_ID_BURSHTYPE, 42);
    const QImage gradient = RenderShape(*wmf.p, 100, 50);
    EXPECT_FALSE(IsWhite(gradient.pixel(48, 5)));
    refimage::ExpectMatchesReference(solid, kMetafileRefs, "wmf_solid.png");
    refimage::ExpectMatchesReference(gradient, kMetafileRefs, "wmf_gradient.png");

    // A copy draws the same picture and stores a header block of zeros.
    PicHolder<CFOWMFShape> copy(static_cast<CFOWMFShape*>(wmf->Copy()));
    EXPECT_EQ(RenderShape(*copy.p, 100, 50), gradient);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { copy->Serialize(ar); });
    const std::size_t n = copy->GetPicture()->GetEnhMetaFileBits().size();
    ASSERT_GT(bytes.size(), n + 28);
    const auto header = bytes.end() - std::ptrdiff_t(n + 28);
    // The file's header stays with the shape that loaded the file. The copy has the picture's bits
    // but stores 24 zero bytes in the header's place.
    EXPECT_TRUE(std::all_of(header, header + 24, [](BYTE b) { return b == 0; }));
}

// Creates metafile shapes from a path through the page. Type 35 takes enhanced and Windows
// metafiles, type 33 is tried with a Windows one, and a file that doesn't load gives no shape at
// all.
TEST(MetafileShapes, PageFactoryKeepsOnlyShapesWhoseFileLoads)
{
    TempFolder folder;
    const std::string emfPath = WriteFramedEmf(folder), wmfPath = WritePlaceableWmf(folder);
    const std::string junkPath = folder / "junk.emf";
    WriteText(junkPath, std::string(200, 'x'));
    CFODataModel page;
    struct Case {
        int nType;
        std::string path;
        bool bMade;
    };
    const Case cases[] = {
        {35, emfPath, true}, {35, wmfPath, true}, {33, wmfPath, true}, {35, junkPath, false}, {33, junkPath, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        SCOPED_TRACE(c.path);
        CFODrawShape* pShape = page.CreateShapeByType(c.nType, CRect(5, 5, 20, 20), PathOf(c.path));
        EXPECT_EQ(pShape != nullptr, c.bMade);
        if (!pShape)
            continue;
        EXPECT_EQ(pShape->GetShapeType(), c.nType);
        // The rectangle passed in is just 15 wide, so a width above 50 has to come from the
        // picture, 96 or 378 pixels.
        EXPECT_GT(pShape->GetBoundRect().Width(), 50);  // sized to its picture
        // The shape returned is the caller's to release; the test doesn't add it to the page.
        pShape->Release();
    }
}

// The frame's width is the difference of two 32-bit numbers and can need 33 bits. From INT_MIN to
// INT_MAX it is 4294967295 units of 0.01 mm, and 42949672.95 * 1920 / 508 rounds to 162329473
// pixels. A difference taken in 32 bits would wrap to -1.
TEST(MetafileShapes, AFrameAnywhereInTheIntRangeSizesTheShape)
{
    TempFolder folder;
    const std::vector<BYTE> file = MetaFileBytes(WriteFramedEmf(folder));
    // The frame (left, top, right, bottom) in 0.01 mm at offset 24 of the header; a screen of
    // 508 x 286 mm and 1920 x 1080 pixels.
    const struct {
        const char* pszName;
        LONG l, t, r, b;
        CSize size;
    } cases[] = {
        {"100 x 50 mm", 0, 0, 10000, 5000, {378, 189}},
        {"the whole int range wide", INT_MIN, 0, INT_MAX, 5000, {162329473, 189}},
        {"upside down across the int range", INT_MAX, INT_MAX, INT_MIN, INT_MIN, {162329473, 162187576}},
    };
    CFODataModel page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::vector<BYTE> bytes = file;
        // Changes nothing but the four frame fields, so each file is still a complete metafile
        // that loads. In the last case left and top exceed right and bottom, and the size must
        // still come out positive.
        PicturePutLong(bytes, 24, c.l);
        PicturePutLong(bytes, 28, c.t);
        PicturePutLong(bytes, 32, c.r);
        PicturePutLong(bytes, 36, c.b);
        const std::string path = folder / "frame.emf";
        PutFileBytes(path, bytes);
        CFODrawShape* pShape = page.CreateShapeByType(35, CRect(5, 5, 20, 20), PathOf(path));
        ASSERT_NE(pShape, nullptr);
        const CRect rc = pShape->GetBoundRect();
        EXPECT_EQ(rc.TopLeft(), CPoint(5, 5));
        EXPECT_NEAR(rc.Width(), c.size.cx, 1);
        EXPECT_NEAR(rc.Height(), c.size.cy, 1);
        pShape->Release();
    }
}
// An .ico picture is drawn on white: by its extension in any case, and as the second try for a
// file whose extension names no picture kind.
TEST(PictureShape, IconFilesBecomePicturesOnWhite)
{
    TempFolder folder;
    // 16 x 16, 8 bits: index 1 (red) at the top left, the right half under the mask.
    std::vector<BYTE> img(40 + 4 * 256 + 16 * 16 + 4 * 16, 0);
    auto put32 = [](std::vector<BYTE>& v, std::size_t at, std::uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v[at + std::size_t(i)] = BYTE(x >> (8 * i));
    };
    put32(img, 0, 40);
    put32(img, 4, 16);
    // Twice the real height of 16, because an icon's header counts the rows of the colours and of
    // the mask together.
    put32(img, 8, 32);
    img[12] = 1;
    img[14] = 8;
    // Palette entries are 4 bytes in the order blue, green, red, so offset 2 of entry 1 makes it
    // red. Entry 0 stays black.
    img[40 + 4 + 2] = 255;
    BYTE* color = img.data() + 40 + 4 * 256;
    // Rows run from the bottom up, so row 15 is the top one and this is its first pixel. All the
    // others have index 0, black.
    color[15 * 16] = 1;
    BYTE* mask = color + 16 * 16;
    // A mask row is 16 bits padded to 4 bytes. Setting its second byte masks x 8 to 15, the right
    // half.
    for (int y = 0; y < 16; ++y)
        mask[y * 4 + 1] = 0xFF;
    // The 6-byte file header and one 16-byte directory entry make 22 bytes, which is also the
    // offset of the image written into the entry below.
    std::vector<BYTE> ico(22, 0);
    ico[2] = 1, ico[4] = 1, ico[6] = 16, ico[7] = 16;
    put32(ico, 14, static_cast<std::uint32_t>(img.size()));
    put32(ico, 18, 22);
    ico.insert(ico.end(), img.begin(), img.end());
    for (const char* name : {"a.ico", "b.ICO", "c.dat"}) {
        SCOPED_TRACE(name);
        const std::string path = folder / name;
        {
            // The stream is closed by the end of this block, so the whole file is on disk before
            // the page opens it.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
        }
        CFODataModel page;
        CFODrawShape* pShape = page.CreateShapeByType(22, CRect(5, 5, 100, 100), PathOf(path));
        ASSERT_NE(pShape, nullptr);
        auto* pPicture = dynamic_cast<CFOImageShape*>(pShape);
        ASSERT_NE(pPicture, nullptr);
        EXPECT_EQ(pShape->GetBoundRect().Width(), 16);
        // Owns the shape that pRead points to, so it has to live until the loop over both shapes
        // is done.
        RoundTripPage stored;
        auto* pRead = dynamic_cast<CFOImageShape*>(stored.StoreAndRead(pPicture));
        // The created picture and the one read back go through the same checks: the white under
        // the mask must be part of the stored pixels and not something added while drawing.
        for (CFOImageShape* p : {pPicture, pRead}) {
            ASSERT_NE(p, nullptr);
            const CFOBitmap* pBitmap = p->GetImage()->GetBitmap();
            // Rows count from the bottom, so (0, 15) is the red pixel at the top left. (3, 3) is
            // an unmasked black pixel, and (12, 3) lies under the mask and has become white.
            EXPECT_EQ(pBitmap->GetPixelColor(0, 15), RGB(255, 0, 0));
            EXPECT_EQ(pBitmap->GetPixelColor(3, 3), RGB(0, 0, 0));
            EXPECT_EQ(pBitmap->GetPixelColor(12, 3), RGB(255, 255, 255));
        }
        pShape->Release();
    }
}

