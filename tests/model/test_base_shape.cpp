/*
 * Checks the reference count, the rectangles and file functions of the base shape, and the stored
 * form of a layer. Shapes are driven through their setters and their derived rectangles read back,
 * with a small subclass supplying a known outline where the base class has none. Layers are
 * compared as bytes, so the order of the stored fields is part of what is fixed here.
 */
#include "../support/tempfolder.h"
#include "property_test_support.h"
#include "shape/fobaseshape.h"
#include "shape/folayer.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Counts its own destruction.
class BaseCounted : public FOIUnknown {
public:
    explicit BaseCounted(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~BaseCounted() override { ++*m_pDeleted; }

private:
    // Points to a counter outside the object, because the object itself is gone when the count is
    // read.
    int* m_pDeleted;
};

TEST(RefCounting, LastReleaseDeletes)
{
    int deleted = 0;
    auto* p = new BaseCounted(&deleted);
    // A new object starts at 0, not 1, so its creator must call AddRef before a Release can
    // balance it. Release deletes the object when it brings the count to 0, after which p must not
    // be used.
    EXPECT_EQ(p->GetRefCount(), 0);
    EXPECT_EQ(p->AddRef(), 1);
    EXPECT_EQ(p->AddRef(), 2);
    EXPECT_EQ(p->Release(), 1);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(p->Release(), 0);
    EXPECT_EQ(deleted, 1);
    FOIUnknown::FODeleteSelf(nullptr);
}

// A shape whose outline is a fixed rectangle.
class RectShape : public CFOBaseShape {
public:
    CRect m_rcOutline;
    int m_nLabelBuilds = 0;
    void BuildOutlineArea(CFOArea* pArea) override
    {
        CFOBaseShape::BuildOutlineArea(pArea);
        // A null rectangle, the default from CRect, adds no outline. One with equal corners such
        // as (10, 20, 10, 20) is empty but not null and is still added.
        if (!m_rcOutline.IsRectNull())
            pArea->AddRect(m_rcOutline);
    }
    void BuildLabelArea(CFOArea* pArea) override
    {
        CFOBaseShape::BuildLabelArea(pArea);
        ++m_nLabelBuilds;
    }
};

TEST(BaseShape, NormalRectangleIsAtLeastOneWide)
{
    struct Case {
        CRect position;
        CRect normal;
    } cases[] = {
        {CRect(10, 10, 10, 30), CRect(10, 10, 11, 30)},
        {CRect(10, 40, 50, 40), CRect(10, 40, 50, 41)},
        {CRect(50, 60, 10, 20), CRect(10, 20, 50, 60)},
    };
    for (const Case& c : cases) {
        CFOBaseShape shape;
        shape.Create(c.position);
        // Create stores the position only; the normal rectangle stays null until SetRectDirty
        // allows it to be worked out.
        EXPECT_TRUE(shape.GetNormalRect().IsRectNull());  // not dirty yet
        shape.SetRectDirty();
        EXPECT_EQ(shape.GetNormalRect(), c.normal);
    }
}

TEST(BaseShape, UpdateBoundsTakesTheOutlineExtent)
{
    RectShape shape;
    // The outline must be set before SetRect, which updates the bounds at once. Its corners are
    // reversed on purpose: the bounds come out ordered, and they follow the outline, not the
    // position (0, 0, 5, 5).
    shape.m_rcOutline = CRect(30, 40, 10, 20);
    shape.SetRect(CRect(0, 0, 5, 5));
    EXPECT_EQ(shape.GetBoundRect(), CRect(10, 20, 30, 40));
    EXPECT_EQ(shape.GetStateFlag(), 1);
    EXPECT_EQ(shape.m_nLabelBuilds, 1);
    EXPECT_EQ(shape.GetCenterOfBounds(), CPoint(20, 30));

    RectShape flat;
    // An outline without extent is widened to one unit each way, so the bounds are never empty
    // here.
    flat.m_rcOutline = CRect(10, 20, 10, 20);
    flat.UpdateBounds();
    EXPECT_EQ(flat.GetBoundRect(), CRect(10, 20, 11, 21));
    EXPECT_EQ(flat.GetNormalBoundRect(), CRect(10, 20, 11, 21));
}

TEST(BaseShape, SizeInMillimetres)
{
    CFOBaseShape shape;
    shape.Create(CRect(0, 0, 96, 48));
    EXPECT_EQ(shape.GetSize(), CSize(96, 48));
    // The conversion takes 96 units to the inch: 96 units are 25.4 mm and 48 are 12.7 mm.
    EXPECT_NEAR(shape.GetWidthMM(), 25.4, 1e-5);
    EXPECT_NEAR(shape.GetHeightMM(), 12.7, 1e-5);
    shape.SetExtraRect(CRect(0, 0, 192, 0));
    EXPECT_NEAR(shape.GetExtraWidthMM(), 50.8, 1e-5);
}

TEST(BaseShape, SaveAndLoadFiles)
{
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string& base = folder.path();
    CFOBaseShape shape;
    ASSERT_TRUE(shape.SaveToFile(CString(base + "/s.bin")));
    // The base shape's part is empty: the file is too, and loading it succeeds.
    std::FILE* fp = std::fopen((base + "/s.bin").c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    std::fseek(fp, 0, SEEK_END);
    EXPECT_EQ(std::ftell(fp), 0);
    std::fclose(fp);
    EXPECT_TRUE(shape.LoadFromFile(CString(base + "/s.bin")));
    EXPECT_FALSE(shape.LoadFromFile(CString(base + "/none.bin")));
    EXPECT_FALSE(shape.SaveToFile(CString(base + "/no/such/dir")));
}

TEST(Layer, ArchiveFormAndCopies)
{
    CFOPLayer fresh;
    EXPECT_EQ(fresh.m_bVisible, 1);
    CFOPLayer layer;
    layer.m_strName = u"L1";
    layer.m_nLayerId = 7;
    layer.m_bVisible = 0;
    layer.m_bLocked = 1;
    int n = 1;
    // Nine different values, 101 to 109, make any swap of two fields visible. The stored order is
    // not the numeric one: settings 3 to 7 come first, then 9, 8, 1 and 2.
    for (int* p : {&layer.m_nSetting1, &layer.m_nSetting2, &layer.m_nSetting3, &layer.m_nSetting4, &layer.m_nSetting5,
                   &layer.m_nSetting6, &layer.m_nSetting7, &layer.m_nSetting8, &layer.m_nSetting9})
        *p = 100 + n++;
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { layer.Serialize(ar); });
    EXPECT_EQ(bytes, Bytes()
                         .str(u"L1")
                         .i32(7)
                         .i32(0)
                         .i32(1)
                         .i32(103)
                         .i32(104)
                         .i32(105)
                         .i32(106)
                         .i32(107)
                         .i32(109)
                         .i32(108)
                         .i32(101)
                         .i32(102)
                         .v);
    CFOPLayer back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_strName, CString(u"L1"));
    EXPECT_EQ(back.m_nSetting8, 108);
    EXPECT_EQ(back.m_nSetting9, 109);
    EXPECT_EQ(back.m_bVisible, 0);
    std::unique_ptr<CFOPLayer> clone(back.Clone());
    EXPECT_EQ(clone->m_nSetting1, 101);
    EXPECT_EQ(clone->m_bLocked, 1);
    // Clones and copies take the name and all twelve values: they store the same bytes.
    CFOPLayer copied;
    copied.CopyFrom(back);
    for (CFOPLayer* p : {clone.get(), &copied})
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { p->Serialize(ar); }), bytes);
}

TEST(Layer, ReadingAnotherClassIsAnArchiveError)
{
    CFOBaseShape shape;
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&shape); });
    try {
        // The delete frees the object should the call return one instead of throwing; FAIL then
        // reports the missing exception.
        LoadBytes(bytes, [&](CArchive& ar) { delete ReadLayerObject(ar); });
        FAIL() << "no archive error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
    CFOPLayer layer;
    const std::vector<BYTE> layerBytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&layer); });
    LoadBytes(layerBytes, [&](CArchive& ar) {
        // The caller owns the layer that is returned, so it is held in a unique_ptr.
        std::unique_ptr<CFOPLayer> p(ReadLayerObject(ar));
        EXPECT_NE(p, nullptr);
    });
}

}  // namespace
