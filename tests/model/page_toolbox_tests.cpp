// The toolbox item a page makes shapes from, and the preview context that draws into a bitmap.
#include "dc/fopreviewdc.h"
#include "gdiobj.h"
#include "archive.h"
#include "file.h"
#include "page/fotoolboxitem.h"
#include "shape/focompositeshape.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hands the callback a storing archive over a memory file and returns what was written. The inner
// scope ends the archive before the file's bytes are taken.
std::vector<BYTE> ArchiveBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // The archive buffers its output, so the bytes are complete in the file only once it has
        // been closed.
        ar.Close();
    }
    return file.GetBytes();
}

// The item is not const because storing changes it: its version goes from 3 to 12.
std::vector<BYTE> PayloadOf(CFOToolBoxItem& item)
{
    return ArchiveBytes([&item](CArchive& ar) { item.SerializeItem(ar); });
}

// An item that stands out from a default one, to see that a failed read leaves it alone.
void MarkItem(CFOToolBoxItem& item)
{
    // Both values differ from the defaults, "Title" and 1000, so a reset to the defaults shows up
    // as well as a partial read.
    item.SetItemName(CString(u"Kept"));
    item.SetItemType(41);
}

// Name and type are the marks; the child count 0 and the version 3 are the values of a new item.
// The payloads carry version 12, so a read that stored its version before failing would be caught
// here.
void ExpectMarked(const CFOToolBoxItem& item)
{
    EXPECT_EQ(item.GetItemName(), CString(u"Kept"));
    EXPECT_EQ(item.GetItemType(), 41);
    EXPECT_EQ(item.GetComposite()->GetChildCount(), 0);
    EXPECT_EQ(item.GetVersion(), 3);
}

TEST(ToolBoxItem, DefaultsAndOwnedComposite)
{
    CFOToolBoxItem item;
    EXPECT_EQ(item.GetItemType(), 1000);
    EXPECT_EQ(item.GetItemName(), CString(u"Title")) << "the kit's default title";
    EXPECT_EQ(item.GetVersion(), 3);
    EXPECT_EQ(item.GetIconTransparentColor(), RGB(255, 255, 255));
    EXPECT_EQ(item.GetIconWidth(), 32);
    EXPECT_EQ(item.GetIconHeight(), 32);
    EXPECT_TRUE(item.GetSpareText().IsEmpty());
    ASSERT_NE(item.GetComposite(), nullptr);
    EXPECT_EQ(item.GetComposite()->GetChildCount(), 0);
    EXPECT_EQ(item.GetComposite()->GetPointCount(), 4);
    EXPECT_FALSE(item.HasExtraShapeData());
    // Any nonzero value reads back as TRUE, so 5 is not kept as a number. The flag alone is enough
    // to turn HasExtraShapeData from false to true.
    item.SetAsIsFlag(5);
    EXPECT_EQ(item.GetAsIsFlag(), TRUE);
    EXPECT_TRUE(item.HasExtraShapeData());
}

TEST(ToolBoxItem, PayloadLayoutAndReadBack)
{
    CFOToolBoxItem item;
    item.SetItemName(CString(u"Print"));
    item.SetItemType(7);
    item.SetDescription(CString(u"Go"));
    // Must come before the version check, since it is the writing that sets the version to 12.
    const std::vector<BYTE> payload = PayloadOf(item);
    EXPECT_EQ(item.GetVersion(), 12) << "writing sets the version";

    CFOCompositeShape* pComposite = item.GetComposite();
    // The composite written on its own gives the expected front of the payload, and its length
    // tells where the item's own fields begin.
    const std::vector<BYTE> head = ArchiveBytes([pComposite](CArchive& ar) { pComposite->SerializeWithPool(ar); });
    // The loop below is bounded by the size of head alone, so a shorter payload would be read past
    // its end.
    ASSERT_GT(payload.size(), head.size());
    std::size_t nDiff = 0;
    while (nDiff < head.size() && head[nDiff] == payload[nDiff])
        ++nDiff;
    ASSERT_EQ(nDiff, head.size()) << "the composite comes first; sizes " << head.size() << " " << payload.size();

    const std::vector<BYTE> texts = {0xFF, 0xFE, 0xFF, 0x05, 'P', 0, 'r', 0, 'i', 0, 'n', 0, 't', 0,
                                     0xFF, 0xFE, 0xFF, 0x02, 'G', 0, 'o', 0,
                                     0x07, 0, 0, 0,
                                     0xFF, 0xFE, 0xFF, 0x00,
                                     0xFF, 0xFF, 0xFF, 0x00,
                                     0x0C, 0, 0, 0,
                                     0x00, 0, 0, 0};
    // The 2 covers the two picture bytes read after the texts. An ASSERT is needed because the
    // comparisons below index the payload without checks of their own.
    ASSERT_GE(payload.size(), head.size() + texts.size() + 2);
    EXPECT_TRUE(std::equal(texts.begin(), texts.end(), payload.begin() + static_cast<long>(head.size())));
    EXPECT_EQ(payload[head.size() + texts.size()], 'B') << "the icon's picture follows";
    EXPECT_EQ(payload[head.size() + texts.size() + 1], 'M');

    CFOToolBoxItem back;
    CString strReason;
    ASSERT_TRUE(FOLoadToolBoxItemFromBytes(&back, payload.data(), payload.size(), &strReason)) << strReason.ToUtf8();
    EXPECT_EQ(back.GetItemName(), CString(u"Print"));
    EXPECT_EQ(back.GetItemType(), 7);
    EXPECT_EQ(back.GetDescription(), CString(u"Go"));
    EXPECT_EQ(back.GetComposite()->GetChildCount(), 0);
    // A new item has version 3, so 12 can only have come from the payload.
    EXPECT_EQ(back.GetVersion(), 12);
    EXPECT_FALSE(back.GetAsIsFlag());
    EXPECT_EQ(back.GetIconTransparentColor(), RGB(255, 255, 255));
}

TEST(ToolBoxItem, PayloadKeepsChildrenAndFlags)
{
    CFOToolBoxItem item;
    auto* pChild = new CFOCompositeShape;
    // The test holds a reference of its own while the child is created and added. After the
    // Release the composite must be what keeps the child alive, as the item is still serialized
    // below.
    pChild->AddRef();
    pChild->Create(CRect(0, 0, 40, 30), CString());
    item.GetComposite()->AddChild(pChild);
    pChild->Release();
    item.SetAsIsFlag(1);
    item.SetSpareText(CString(u"spare"));
    const std::vector<BYTE> payload = PayloadOf(item);

    CFOToolBoxItem back;
    // The reason argument may be left out.
    ASSERT_TRUE(FOLoadToolBoxItemFromBytes(&back, payload.data(), payload.size()));
    EXPECT_EQ(back.GetComposite()->GetChildCount(), 1);
    EXPECT_TRUE(back.GetAsIsFlag());
    EXPECT_EQ(back.GetSpareText(), CString(u"spare"));
}

// A failed load must do three things: return false, give a reason and leave the item as it was.
// Every shortened payload is tried first, then three that are damaged in other ways.
TEST(ToolBoxItem, DamagedPayloadsLeaveTheItemUntouched)
{
    CFOToolBoxItem source;
    source.SetItemName(CString(u"Print"));
    const std::vector<BYTE> payload = PayloadOf(source);
    // n runs from the empty payload to one byte short of the whole. Each cut gets a new item, so a
    // change made by one failed read can't be mistaken for the work of another.
    for (std::size_t n = 0; n < payload.size(); ++n) {
        CFOToolBoxItem item;
        MarkItem(item);
        CString strReason;
        EXPECT_FALSE(FOLoadToolBoxItemFromBytes(&item, payload.data(), n, &strReason)) << "cut at " << n;
        EXPECT_FALSE(strReason.IsEmpty());
        ExpectMarked(item);
    }

    // The child count is the last word of the composite's part.
    CFOCompositeShape* pComposite = source.GetComposite();
    const std::vector<BYTE> head = ArchiveBytes([pComposite](CArchive& ar) { pComposite->SerializeWithPool(ar); });
    // The count is a LONG of four bytes, so it starts four bytes before the end of head.
    const std::size_t nCountAt = head.size() - 4;
    std::vector<BYTE> tooMany = payload;
    // Low byte first: 0xE8 is 232 and 0x03 stands for 768, together 1000. The two high bytes stay
    // zero because the source has no children.
    tooMany[nCountAt] = 0xE8;  // 1000 children in a few hundred bytes
    tooMany[nCountAt + 1] = 0x03;

    // One child that is no shape: a toolbox item's class record where a shape should be.
    std::vector<BYTE> notShape(payload.begin(), payload.begin() + static_cast<long>(nCountAt));
    CFOToolBoxItem stranger;
    // Writes the new count 1 and the object in one archive, in place of the old count that was cut
    // off at nCountAt.
    const std::vector<BYTE> child = ArchiveBytes([&stranger](CArchive& ar) {
        ar << static_cast<LONG>(1);
        ar.WriteObject(&stranger);
    });
    notShape.insert(notShape.end(), child.begin(), child.end());
    // The rest is taken from behind the old count, so the fields after the child are still the
    // valid ones and the child is the only damage.
    notShape.insert(notShape.end(), payload.begin() + static_cast<long>(head.size()), payload.end());

    // One byte above kFOMaxPayloadBytes, the smallest size over the limit.
    std::vector<BYTE> tooLarge(kFOMaxPayloadBytes + 1, 0);
    for (const std::vector<BYTE>* pBytes : {&tooMany, &notShape, &tooLarge}) {
        CFOToolBoxItem item;
        MarkItem(item);
        CString strReason;
        EXPECT_FALSE(FOLoadToolBoxItemFromBytes(&item, pBytes->data(), pBytes->size(), &strReason));
        EXPECT_FALSE(strReason.IsEmpty());
        ExpectMarked(item);
    }
}

// The context lives in an inner scope because a bitmap can be selected into only one device
// context at a time. It has to be gone before the second context selects the bitmap.
TEST(PreviewDC, LeavesTheWhiteBitmapWithTheCaller)
{
    CBitmap bitmap;
    {
        CFOPreviewDC dc;
        // A width of 0 is refused, and the refusal must not use up the one bitmap a context may
        // create: the next call still succeeds.
        EXPECT_FALSE(dc.CreateBitmap(&bitmap, 0, 10));
        ASSERT_TRUE(dc.CreateBitmap(&bitmap, 20, 10));
        EXPECT_FALSE(dc.CreateBitmap(&bitmap, 20, 10)) << "one bitmap per context";
        // (19, 9) is the last pixel of a 20 by 10 bitmap, so the white reaches the far corner.
        EXPECT_EQ(dc.GetPixel(19, 9), RGB(255, 255, 255));
        dc.FillSolidRect(0, 0, 5, 5, RGB(255, 0, 0));
    }
    BITMAP info{};
    ASSERT_NE(bitmap.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 20);
    EXPECT_EQ(info.bmHeight, 10);
    CDC other;
    other.CreateCompatibleDC(nullptr);
    ASSERT_NE(other.SelectObject(&bitmap), nullptr) << "free to be selected elsewhere";
    // (2, 2) lies in the 5 by 5 red square and (10, 5) outside it: both the drawing and the white
    // ground outlive the context.
    EXPECT_EQ(other.GetPixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(other.GetPixel(10, 5), RGB(255, 255, 255));
}

}  // namespace
