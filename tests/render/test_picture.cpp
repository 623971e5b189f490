// Picture objects, the shared picture list, byte sources and the kit utilities.
#include "picture/fodrawimage.h"

#include "kit/fokitutil.h"
#include "picture/foanimimage.h"
#include "picture/foimagesource.h"
#include "test_bitmap_support.h"

#include "../support/child_process.h"
#include "../support/tempfolder.h"

#include "archive.h"
#include "file.h"
#include "gdiobj.h"

#include <QCoreApplication>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace bmptest;

namespace {

// Exercises the picture classes from outside by comparing results with values worked out in the
// tests. Small pictures are built in memory or written to temporary folders, then compared,
// listed, or sent through an archive and read back. Store and Load make that round trip in memory,
// NameBytes locates the image part inside a stored record, and MakeClip supplies pictures whose
// pixels are predictable down to one changed byte. The work area test starts its own executable
// again, because it needs a different screen layout.
std::vector<BYTE> Store(CFODrawImage& image)
{
    // The inner block ends the archive's life before the bytes are taken, so nothing is still
    // waiting in its buffer when GetBytes runs.
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        image.Serialize(ar);
        ar.Close();
    }
    return mem.GetBytes();
}

// Errors are not caught here: an exception from Serialize passes to the caller, which
// BrokenRecordsKeepThePicture relies on.
void Load(CFODrawImage& image, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), UINT(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    image.Serialize(ar);
}

// Bytes of the string's archive form.
std::size_t NameBytes(const CString& s)
{
    // The length is measured by storing the string, so tests that look behind the name need no
    // knowledge of how its length is encoded.
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar << s;
        ar.Close();
    }
    return mem.GetBytes().size();
}

// A pasted picture: 24-bit, w x h, every byte of the pixel block from the pattern.
CFODrawImage* MakeClip(const char16_t* name, DWORD w, DWORD h, BYTE seed, std::size_t changeAt = SIZE_MAX)
{
    // The caller owns the returned picture. Tests either put it in a unique_ptr or pass it to the
    // shared list and count references.
    auto* p = new CFODrawImage;
    p->SetName(name);
    CFOBitmap* b = p->GetBitmap();
    // EXPECT is used because a gtest ASSERT can only return from a void function, and this one
    // returns a pointer.
    EXPECT_TRUE(b->Create(w, h, 24, FALSE));
    // The cast wraps at 256, so seed 1 gives 1, 2, ... 255, 0, 1. Padding bytes at row ends are
    // filled too, so two clips with equal arguments match over the whole block.
    for (std::size_t i = 0; i < b->GetBitsAllocated(); ++i)
        b->GetBits()[i] = BYTE(seed + i);
    // The default SIZE_MAX is never below the block size and leaves the pattern alone. XOR with
    // 0xFF flips every bit, so the chosen byte always differs: at offset 40 with seed 1, 41
    // becomes 214.
    if (changeAt < b->GetBitsAllocated())
        b->GetBits()[changeAt] ^= 0xFF;
    b->CompleteImage();
    return p;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Kit utilities

TEST(FOKitUtil, FileExtensionsAndPictureKinds)
{
    // The text after the last dot counts, so a.b.jpeg gives jpeg. A trailing dot and no dot at all
    // both give an empty string, while a name that is only a dot and letters still has an
    // extension.
    const struct { const char16_t* name; const char16_t* ext; } exts[] = {
        {u"a.bmp", u"bmp"}, {u"a.b.jpeg", u"jpeg"}, {u"name.", u""}, {u"noext", u""}, {u".png", u"png"},
    };
    for (const auto& e : exts)
        EXPECT_EQ(FOGetFileExtension(e.name), CString(e.ext)) << CString(e.name);
    // Matching is case-sensitive: png is 4, but PNG falls to 10, the same answer as for an empty
    // or unlisted extension. Callers with mixed-case names must allow for this.
    const struct { const char16_t* ext; int kind; } kinds[] = {
        {u"bmp", 0}, {u"dib", 0}, {u"ico", 1}, {u"icon", 1}, {u"pcx", 2}, {u"jpg", 3}, {u"jpeg", 3},
        {u"png", 4}, {u"gif", 5}, {u"tga", 6}, {u"mng", 7}, {u"emf", 8}, {u"wmf", 9}, {u"PNG", 10},
        {u"Bmp", 10}, {u"", 10}, {u"tiff", 10},
    };
    for (const auto& k : kinds)
        EXPECT_EQ(FOGetImageTypeFromExt(k.ext), k.kind) << CString(k.ext);
    CString s(u"text");
    FOEmptyString(s);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(FOKitUtil, RandomKeysAreTheWrappedProductOfThreeDraws)
{
    // Seeding twice with the same value replays the same draws, so the function under test sees
    // the three numbers taken here. No other rand call may come between the second seeding and the
    // function.
    std::srand(12345);
    const std::uint32_t a = std::uint32_t(std::rand()), b = std::uint32_t(std::rand()), c = std::uint32_t(std::rand());
    CString want;
    // The product is taken unsigned, where overflow wraps modulo 2^32 instead of being undefined,
    // and is then read as signed. A wrapped product of 3000000000 is therefore printed as
    // -1294967296.
    want.Format(u"%d", int(std::int32_t(a * b * c)));
    std::srand(12345);
    EXPECT_EQ(FOMakeRandomNumberText(), want);
}

TEST(FOKitUtil, DelayKeepsHandlingEvents)
{
    GdiEnsureApplication();
    bool ran = false;
    // A zero timer fires only once events are processed, so the flag can turn true only if one of
    // the delays below runs the event loop. Zero and negative delays must also return.
    QTimer::singleShot(0, [&] { ran = true; });
    FODelay(0);
    FODelay(-5);
    FODelay(30);
    EXPECT_TRUE(ran);
    const CRect work = FOGetMonitorRectAtPoint(0, 0);
    EXPECT_GT(work.Width(), 0);
    EXPECT_EQ(FOGetMonitorRect(CRect(10, 10, 50, 50)), work);
}

// Two screens side by side, a left one of 800 x 600 and a right one of 1024 x 768: run in a child
// process whose offscreen platform is configured with them.
TEST(FOKitUtil, WorkAreaOfTheNearestOfTwoScreens)
{
    // The variable tells the two roles apart: without it the process is the parent, which prepares
    // the screens and starts the child; with it, the checks below run.
    if (!std::getenv("QV_KIT_TWO_SCREENS")) {
        TempFolder folder;
        const std::string config = folder / "screens.json";
        WriteText(config, R"({"screens": [
            {"name": "left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "right", "x": 800, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        const std::string output = folder / "child.txt";
        // The child runs only this test. The shard settings are overridden because a sharded
        // parent would pass its own on, and the child could then skip the test.
        const pid_t pid = StartProgram({"/proc/self/exe", "--gtest_filter=FOKitUtil.WorkAreaOfTheNearestOfTwoScreens"},
                                       {"QV_KIT_TWO_SCREENS=1", "QT_QPA_PLATFORM=offscreen:configfile=" + config,
                                        "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0"},
                                       output);
        EXPECT_EQ(WaitProgram(pid), 0) << ReadText(output);
        // gtest also exits with 0 when the filter matches nothing, so the exit code alone would
        // not prove that the checks ran.
        EXPECT_NE(ReadText(output).find("[  PASSED  ] 1 test"), std::string::npos) << ReadText(output);
        return;
    }
    GdiEnsureApplication();
    // Right and bottom edges are exclusive: the right screen starts at 800 and ends at 800 + 1024
    // = 1824. Hence x = 799 belongs to the left screen and x = 800 to the right one.
    const CRect left(0, 0, 800, 600), right(800, 0, 1824, 768);
    // Points off both screens go to the nearer one. (100, 650) lies about 50 below the left screen
    // but 700 to the left of the right one, so it answers left.
    const struct {
        CPoint pt;
        CRect work;
    } points[] = {
        {{10, 10}, left}, {{799, 0}, left}, {{800, 0}, right}, {{850, 700}, right},
        {{-50, -50}, left}, {{5000, 100}, right}, {{100, 650}, left},
    };
    for (const auto& p : points)
        EXPECT_EQ(FOGetMonitorRectAtPoint(p.pt.x, p.pt.y), p.work) << p.pt.x << "," << p.pt.y;
    // The larger overlap decides: 600 to 900 covers 200 columns on the left and 100 on the right,
    // while 700 to 1000 reverses that. A window touching neither screen goes by distance.
    const struct {
        CRect window;
        CRect work;
    } windows[] = {
        {{600, 10, 900, 50}, left},    // more of it on the left screen
        {{700, 10, 1000, 50}, right},  // more on the right
        {{900, 50, 600, 10}, left},    // the first, given the other way round
        {{-100, 700, -50, 800}, left}, // on neither: the nearer
        {{1900, 10, 2000, 50}, right},
    };
    for (const auto& w : windows)
        EXPECT_EQ(FOGetMonitorRect(w.window), w.work) << w.window.left << "," << w.window.top;
}

// ---------------------------------------------------------------------------------------
// Byte sources

TEST(FOImageSource, MemoryBlockBounds)
{
    const BYTE block[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    FOMemoryImageSource src;
    BYTE buf[4] = {};
    // Before Attach there is no block: moving fails, even to position 0, and the source already
    // reports its end.
    EXPECT_FALSE(src.Rewind());
    EXPECT_FALSE(src.Seek(0, 0));
    EXPECT_TRUE(src.IsEnd());
    src.Attach(block, 10);
    ASSERT_TRUE(src.Seek(8, 0));
    // A read is all or nothing. Two bytes remain at position 8, so asking for four fails and
    // leaves the position at 8, and the next read still gets 9 and 10.
    EXPECT_FALSE(src.Read(buf, 4));
    EXPECT_EQ(src.Tell(), 8);
    EXPECT_TRUE(src.Read(buf, 2));
    EXPECT_EQ(buf[1], 10);
    EXPECT_TRUE(src.IsEnd());
    // Origin 2 counts from the end, so this lands at 10 + 2 = 12. Seek accepts a place past the
    // end, but reading there fails.
    ASSERT_TRUE(src.Seek(2, 2));
    EXPECT_EQ(src.Tell(), 12);
    EXPECT_FALSE(src.Read(buf, 1));
    EXPECT_FALSE(src.Seek(0, 3));
    // 10 - 13 is -3, before the start of the block, so the move is refused.
    EXPECT_FALSE(src.Seek(-13, 2));
    ASSERT_TRUE(src.Rewind());
    EXPECT_FALSE(src.Skip(0));   // the new position must be past the start
    // Unlike Seek, Skip stops at the end: position 10 is still allowed, 11 is not.
    EXPECT_TRUE(src.Skip(10));
    EXPECT_FALSE(src.Skip(1));
    ASSERT_TRUE(src.Seek(1, 0));
    DWORD v = 0;
    // Bytes 2, 3, 4, 5 are combined with the first as the highest, and the position moves on by
    // four, so ReadByte then finds 6.
    ASSERT_TRUE(src.ReadBigEndian32(v));
    EXPECT_EQ(v, 0x02030405u);
    EXPECT_EQ(src.ReadByte(), 6);
    EXPECT_EQ(src.Size(), 10);
}

TEST(FOImageSource, FileStream)
{
    TempDir dir;
    WriteBytes(dir.File("f.bin"), {1, 2, 3, 4, 5, 6, 7, 8});
    FOFileImageSource src;
    EXPECT_TRUE(src.IsEnd());
    // A failed Open must leave the source usable, since the same object opens a real file next.
    EXPECT_FALSE(src.Open(dir.Path("missing")));
    ASSERT_TRUE(src.Open(dir.Path("f.bin")));
    EXPECT_TRUE(src.Skip(5));
    EXPECT_EQ(src.Tell(), 5);
    // Asking for the size must not disturb reading, so the position is checked on both sides of
    // the call.
    EXPECT_EQ(src.Size(), 8);
    EXPECT_EQ(src.Tell(), 5);
    BYTE buf[4];
    // Only three bytes remain after position 5. In contrast to the memory source, the failed read
    // leaves this one at its end, and Rewind must clear that state before reading works again.
    EXPECT_FALSE(src.Read(buf, 4));
    EXPECT_TRUE(src.IsEnd());
    ASSERT_TRUE(src.Rewind());
    DWORD v = 0;
    ASSERT_TRUE(src.ReadBigEndian32(v));
    EXPECT_EQ(v, 0x01020304u);
}

// ---------------------------------------------------------------------------------------
// Identity and sharing

TEST(FODrawImage, IdentityRules)
{
    std::unique_ptr<CFODrawImage> a(MakeClip(u"BitmapClip 17", 4, 4, 1));
    std::unique_ptr<CFODrawImage> same(MakeClip(u"BitmapClip 17", 4, 4, 1));
    // Offset 40 lies in the last of the four 12-byte rows, so a comparison that stopped after the
    // first rows would miss it.
    std::unique_ptr<CFODrawImage> laterByte(MakeClip(u"BitmapClip 17", 4, 4, 1, 40));
    // 8 x 2 and 4 x 4 both take 48 bytes at 24 bits, and the seed is the same, so the blocks hold
    // equal bytes and only the dimensions tell them apart.
    std::unique_ptr<CFODrawImage> otherSize(MakeClip(u"BitmapClip 17", 8, 2, 1));
    std::unique_ptr<CFODrawImage> otherName(MakeClip(u"BitmapClip 18", 4, 4, 1));
    std::unique_ptr<CFODrawImage> zero(MakeClip(u"BitmapClip 0", 4, 4, 1));
    std::unique_ptr<CFODrawImage> zeroOther(MakeClip(u"BitmapClip 0", 4, 4, 9));
    EXPECT_TRUE(a->IsSameImage(same.get()));
    // Pasted pictures with equal names but any different pixel are different pictures.
    EXPECT_FALSE(a->IsSameImage(laterByte.get()));
    EXPECT_FALSE(a->IsSameImage(otherSize.get()));
    EXPECT_FALSE(a->IsSameImage(otherName.get()));
    EXPECT_FALSE(zero->IsSameImage(zeroOther.get()));
    EXPECT_TRUE(a->IsEqual(laterByte.get()));  // names alone

    CFODrawImage file1, file2, ided1, ided2, unnamed1, unnamed2;
    file1.SetName(u"/pictures/17.bmp");
    file2.SetName(u"/pictures/17.bmp");
    // Neither picture has pixels yet, so the equal paths are enough.
    EXPECT_TRUE(file1.IsSameImage(&file2));
    // A file's path names its picture, but the file may have changed since: pixels decide.
    file2.GetBitmap()->Create(3, 3, 24);
    EXPECT_FALSE(file1.IsSameImage(&file2));
    std::unique_ptr<CFODrawImage> path1(MakeClip(u"/pictures/18.bmp", 4, 4, 1));
    std::unique_ptr<CFODrawImage> path2(MakeClip(u"/pictures/18.bmp", 4, 4, 1));
    std::unique_ptr<CFODrawImage> changed(MakeClip(u"/pictures/18.bmp", 4, 4, 1, 40));
    EXPECT_TRUE(path1->IsSameImage(path2.get()));
    EXPECT_FALSE(path1->IsSameImage(changed.get()));
    std::unique_ptr<CFODrawImage> id1(MakeClip(u"", 4, 4, 1)), id2(MakeClip(u"", 4, 4, 1, 40));
    // Equal non-zero ids do not outweigh differing pixels.
    id1->SetImageId(4), id2->SetImageId(4);
    EXPECT_FALSE(id1->IsSameImage(id2.get()));
    ided1.SetImageId(5), ided1.SetName(u"x");
    ided2.SetImageId(6), ided2.SetName(u"x");
    EXPECT_TRUE(ided1.IsSameImage(&ided2));  // the name test follows the id test
    // With no name and no pixels, an equal non-zero id is enough. An id of 0 gives no match,
    // whichever side is asked.
    unnamed1.SetImageId(9), unnamed2.SetImageId(9);
    EXPECT_TRUE(unnamed1.IsSameImage(&unnamed2));
    unnamed2.SetImageId(0);
    EXPECT_FALSE(unnamed1.IsSameImage(&unnamed2));
    EXPECT_FALSE(unnamed2.IsSameImage(&unnamed1));
    EXPECT_FALSE(file1.IsSameImage(nullptr));
}

TEST(FOSharedImageList, EqualPicturesExistOnce)
{
    TempDir dir;
    WriteBytes(dir.File("p.bmp"), MakeBmp(3, 2, 24));
    FOSharedImageList list;
    // Each call builds a separate object from the same file and name, so the list has to recognise
    // equality by content, not by pointer.
    auto load = [&] {
        CFODrawImage* p = FOCreateImageOfKind(FO_IMAGE_BMP);
        EXPECT_TRUE(FOLoadImageOfKind(p, FO_IMAGE_BMP, dir.Path("p.bmp")));
        p->SetName(dir.Path("p.bmp"));
        return p;
    };
    // A shape holds what the list answers; the new picture survives being listed.
    CFODrawImage* first = load();
    CFODrawImage* held1 = list.Find(first);
    ASSERT_EQ(held1, first);
    EXPECT_EQ(first->GetRefCount(), 1);
    // Find does not count the holder: the count is still 1 after listing, and whoever keeps the
    // answer must call AddRef.
    held1->AddRef();

    CFODrawImage* second = load();
    CFODrawImage* held2 = list.Find(second);
    EXPECT_EQ(held2, first);
    // The list answered with the earlier picture and did not take this one, so its maker still has
    // to release it.
    second->Release();  // dropped by its maker
    held2->AddRef();
    EXPECT_EQ(list.GetCount(), 1);

    CFODrawImage* pasted = MakeClip(u"BitmapClip 3", 2, 2, 0);
    list.Find(pasted)->AddRef();
    EXPECT_EQ(list.GetCount(), 2);

    held1->Release();
    held2->Release();
    // The two releases undo the two AddRef calls, so the first picture has no holder left and is
    // purged. The pasted one still has its holder and stays.
    list.Purge();
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(list.Contains(pasted));
    pasted->Release();
    list.Purge();
    EXPECT_EQ(list.GetCount(), 0);
}

// ---------------------------------------------------------------------------------------
// Archive forms and kinds

TEST(FODrawImage, DecodedPicturesAreStoredAsBmpImages)
{
    GdiEnsureApplication();
    TempDir dir;
    QImage q(6, 4, QImage::Format_RGB32);
    q.fill(qRgb(10, 200, 30));
    // One corner gets its own colour so that a flipped or mirrored result would show.
    q.setPixel(0, 0, qRgb(250, 0, 0));
    ASSERT_TRUE(q.save(QString::fromStdString(dir.File("q.png")), "PNG"));
    CFODrawImage* p = FOCreateImageOfKind(FO_IMAGE_PNG);
    ASSERT_TRUE(p->IsKindOf(RUNTIME_CLASS(CFODrawImagePNG)));
    ASSERT_TRUE(FOLoadImageOfKind(p, FO_IMAGE_PNG, dir.Path("q.png")));
    p->SetImageId(77);
    p->SetName(u"q.png");
    const std::vector<BYTE> bytes = Store(*p);
    // id, name, then a BMP image of 24 bits
    const std::size_t bm = 4 + NameBytes(u"q.png");
    // The record needs at least 30 bytes behind the id and name so that the bit count, at offset
    // 28 of a BMP file, can be read below.
    ASSERT_GT(bytes.size(), bm + 30);
    EXPECT_EQ(bytes[0], 77);
    EXPECT_EQ(bytes[bm], 'B');
    EXPECT_EQ(bytes[bm + 1], 'M');
    // A BMP file header takes 14 bytes, and the bit count sits 14 bytes into the info header after
    // it. It is little-endian, so its first byte holds 24.
    EXPECT_EQ(bytes[bm + 14 + 14], 24);
    // The reader is a PNG picture although the record carries BMP data, so loading must follow the
    // stored form and not the class's file format.
    std::unique_ptr<CFODrawImage> back(FOCreateImageOfKind(FO_IMAGE_PNG));
    Load(*back, bytes);
    EXPECT_EQ(back->GetImageId(), 77u);
    EXPECT_EQ(back->GetName(), CString(u"q.png"));
    // GetPixelColor counts rows from the bottom: the top row of the four-row source, y = 0 in
    // QImage, is row 3 here.
    EXPECT_EQ(back->GetBitmap()->GetPixelColor(0, 3), RGB(250, 0, 0));
    EXPECT_EQ(back->GetBitmap()->GetPixelColor(5, 0), RGB(10, 200, 30));
    delete p;

    // A kind number without a class of its own gives the base class, not null.
    std::unique_ptr<CFODrawImage> other(FOCreateImageOfKind(12));
    EXPECT_EQ(other->GetRuntimeClass(), RUNTIME_CLASS(CFODrawImage));
    EXPECT_TRUE(std::unique_ptr<CFODrawImage>(FOCreateImageOfKind(FO_IMAGE_GIF))->IsKindOf(RUNTIME_CLASS(CFODrawImageGIF)));
}

TEST(FODrawImage, BrokenRecordsKeepThePicture)
{
    std::unique_ptr<CFODrawImage> p(MakeClip(u"BitmapClip 4", 2, 2, 5));
    p->SetImageId(3);
    std::vector<BYTE> bytes = Store(*p);
    std::unique_ptr<CFODrawImage> target(MakeClip(u"old", 3, 1, 0));
    std::vector<BYTE> noBM = bytes;
    // The offset skips the four id bytes and the name, so this spoils the B that opens the image.
    noBM[4 + NameBytes(u"BitmapClip 4")] = 'X';
    EXPECT_THROW(Load(*target, noBM), CArchiveException);
    // Here the id, the name and the start of the image are intact and only the end is missing. A
    // load that stored fields as it read them would leave the new name and id behind, which the
    // checks below rule out.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 3);
    EXPECT_THROW(Load(*target, cut), CArchiveException);
    EXPECT_EQ(target->GetName(), CString(u"old"));
    EXPECT_EQ(target->GetBitmap()->GetWidth(), 3u);
    EXPECT_EQ(target->GetImageId(), 0u);
    // After two failures the same object must still accept a whole record.
    Load(*target, bytes);
    EXPECT_TRUE(target->IsSameImage(p.get()));
}

TEST(FODrawImage, PictureFiles)
{
    TempDir dir;
    std::unique_ptr<CFODrawImage> p(MakeClip(u"BitmapClip 9", 3, 2, 1));
    ASSERT_TRUE(p->SaveToFile(dir.Path("pic.bin")));
    CFODrawImage back;
    ASSERT_TRUE(back.LoadFromFile(dir.Path("pic.bin")));
    EXPECT_TRUE(back.IsSameImage(p.get()));
    // The id is readable, but no BM image follows. LoadFromFile reports this as false, where
    // Serialize throws, and the earlier picture stays.
    WriteBytes(dir.File("bad.bin"), {1, 0, 0, 0, 0, 'x'});
    EXPECT_FALSE(back.LoadFromFile(dir.Path("bad.bin")));
    EXPECT_FALSE(back.LoadFromFile(dir.Path("missing.bin")));
    EXPECT_TRUE(back.IsSameImage(p.get()));
    // A file without any bytes counts as a successful load, unlike a damaged one.
    WriteBytes(dir.File("empty.bin"), {});
    EXPECT_TRUE(back.LoadFromFile(dir.Path("empty.bin")));
}

TEST(FODrawImage, KindsLoadTheirFiles)
{
    GdiEnsureApplication();
    TempDir dir;
    WriteBytes(dir.File("a.bmp"), MakeBmp(3, 2, 8));
    QImage q(5, 3, QImage::Format_RGB32);
    q.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(q.save(QString::fromStdString(dir.File("a.jpg")), "JPEG", 95));
    // An icon of 4 x 4 holding a PNG image whose only opaque pixel is the top left one.
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(qRgba(0, 0, 0, 0));
    icon.setPixel(0, 0, qRgba(10, 20, 30, 255));
    ASSERT_TRUE(icon.save(QString::fromStdString(dir.File("i.png")), "PNG"));
    const std::vector<BYTE> png = ReadBytes(dir.File("i.png"));
    // An icon file has a 6-byte header and one 16-byte entry per image, so with one image the data
    // starts at 22.
    std::vector<BYTE> ico(22, 0);
    // These fields are the type, the image count, the data size and the data offset. The entry's
    // width and height bytes stay zero, so the expected width of 4 has to come from the PNG
    // inside.
    Put16(ico, 2, 1), Put16(ico, 4, 1), Put32(ico, 14, png.size()), Put32(ico, 18, 22);
    ico.insert(ico.end(), png.begin(), png.end());
    WriteBytes(dir.File("a.ico"), ico);
    // A specific kind refuses another format's file, while FO_IMAGE_OTHER takes the bitmap and the
    // icon but not the JPEG. Width 0 means that a failed load left the new picture empty.
    const struct { int kind; const char* file; bool ok; DWORD width; } cases[] = {
        {FO_IMAGE_BMP, "a.bmp", true, 3},  {FO_IMAGE_JPG, "a.jpg", true, 5}, {FO_IMAGE_OTHER, "a.bmp", true, 3},
        {FO_IMAGE_JPG, "a.bmp", false, 0}, {FO_IMAGE_PNG, "a.jpg", false, 0}, {FO_IMAGE_ICO, "a.bmp", false, 0},
        {FO_IMAGE_GIF, "a.bmp", false, 0}, {FO_IMAGE_MNG, "a.jpg", false, 0}, {FO_IMAGE_OTHER, "a.jpg", false, 0},
        {FO_IMAGE_ICO, "a.ico", true, 4},  {FO_IMAGE_OTHER, "a.ico", true, 4}, {FO_IMAGE_BMP, "a.ico", false, 0},
    };
    for (const auto& c : cases) {
        // A fresh picture for each case keeps the width of an earlier load from hiding a failure.
        std::unique_ptr<CFODrawImage> p(FOCreateImageOfKind(c.kind));
        EXPECT_EQ(bool(FOLoadImageOfKind(p.get(), c.kind, dir.Path(c.file))), c.ok) << c.kind << " " << c.file;
        EXPECT_EQ(p->GetBitmap()->GetWidth(), c.width) << c.kind << " " << c.file;
        // An icon is laid on white.
        if (c.ok && std::string(c.file) == "a.ico") {
            // Row 3 is the top row, so this is the opaque pixel. The opposite corner is fully
            // transparent and must come out white.
            EXPECT_EQ(p->GetBitmap()->GetPixelColor(0, 3), RGB(10, 20, 30)) << c.kind;
            EXPECT_EQ(p->GetBitmap()->GetPixelColor(3, 0), RGB(255, 255, 255)) << c.kind;
        }
    }
}
