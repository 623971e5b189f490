/*
 * Exercises the page bands end to end: the order and hit testing of their shapes, archive and file
 * round trips, cloning, moving protected shapes, and drawing on screen and on paper. Shapes are
 * reference counted, so the fixture keeps one reference to the shapes it makes and drops it after
 * the test body, while a band adds a reference of its own. Tests that build a band over a local
 * page mostly detach it with SetModel(nullptr) at the end. The archive tests store a band to bytes
 * or a file and read it back, often into a band that already holds a shape, to show what loading
 * replaces.
 */
#include "archive.h"
#include "dc.h"
#include "archive_util.h"
#include "exception.h"
#include "page/fobandshape.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page_test_support.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// A plain shape over the rectangle with one reference for the test.
CFODrawShape* NewRect(const CRect& rc)
{
    // A new shape starts with no references, so without this AddRef the band's release would be
    // the last one and would delete a shape the test still uses.
    auto* p = new CFODrawShape;
    MakeRect(*p, rc);
    p->AddRef();
    return p;
}

class BandTest : public ::testing::Test {
protected:
    // Runs after the test body, when the bands local to it are gone, so the references dropped
    // here are normally the last. The error_code overload of remove keeps quiet about a missing
    // file, since many tests never write one.
    void TearDown() override
    {
        for (CFODrawShape* p : owned)
            p->Release();
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    // The returned pointer is borrowed: the fixture's reference keeps it valid until TearDown, and
    // the test must not release it.
    CFODrawShape* Make(const CRect& rc)
    {
        owned.push_back(NewRect(rc));
        return owned.back();
    }
    CString FileName() const { return CString(path.u16string().c_str()); }

    std::vector<CFODrawShape*> owned;
    // The process id keeps test processes running side by side from sharing a file. Tests within
    // one process do share the name, which is why TearDown removes it.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("band_test_" + std::to_string(::getpid()) + ".bnd");
};

TEST_F(BandTest, InsertShapesFirstReversesAtTheFront)
{
    CFOBackShape band;
    CFODrawShape* a = Make(CRect(0, 0, 10, 10));
    CFODrawShape* b = Make(CRect(20, 0, 30, 10));
    CFODrawShape* c = Make(CRect(40, 0, 50, 10));
    band.AddShape(c);
    FOPContainer list;
    list.Append(a);
    list.Append(b);
    // Each entry goes to index 0 in turn: a gives a, c and then b gives b, a, c. The list's order
    // therefore comes out reversed, ahead of what was there.
    EXPECT_EQ(band.InsertShapesFirst(&list), 2);
    ASSERT_EQ(band.GetShapeCount(), 3);
    EXPECT_EQ(band.GetShapeAt(0), b);
    EXPECT_EQ(band.GetShapeAt(1), a);
    EXPECT_EQ(band.GetShapeAt(2), c);
    // One reference is the fixture's and one the band's; RemoveShape below gives back only the
    // band's.
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(band.GetShapesBoundRect(), CRect(0, 0, 50, 10));
    band.RemoveShape(a);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(band.GetShapeCount(), 2);
}

TEST_F(BandTest, ShapeAtPointPrefersTheBack)
{
    CFODataModel page;
    CFOBackShape band(&page);
    CFODrawShape* back = Make(CRect(0, 0, 100, 100));
    CFODrawShape* front = Make(CRect(50, 50, 150, 150));
    band.AddShape(back);
    band.AddShape(front);
    // (75, 75) lies in both rectangles, which overlap from 50 to 100, and the shape added first
    // wins. (140, 140) lies only in the second.
    EXPECT_EQ(band.ShapeAtPoint(CPoint(75, 75)), back);
    EXPECT_EQ(band.ShapeAtPoint(CPoint(140, 140)), front);
    EXPECT_EQ(band.ShapeAtPoint(CPoint(400, 400)), nullptr);
    EXPECT_TRUE(CFOBackShape().GetShapesBoundRect().IsRectEmpty());
    band.SetModel(nullptr);
}

TEST_F(BandTest, ArchiveRoundTripKeepsOrderAndEndsAtRest)
{
    CFOBackShape band;
    band.AddShape(Make(CRect(0, 0, 10, 20)));
    band.AddShape(Make(CRect(30, 40, 60, 80)));
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { band.Serialize(ar); });
    EXPECT_EQ(band.GetFormatVersion(), 2);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[4], 2);

    CFOBackShape read;
    // This shape must vanish on loading: the count below is 2 and not 3, so reading replaces the
    // band's content instead of adding to it.
    read.AddShape(Make(CRect(1, 1, 2, 2)));
    Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetFormatVersion(), 2);
    EXPECT_FALSE(read.IsEditing());
    ASSERT_EQ(read.GetShapeCount(), 2);
    EXPECT_EQ(read.GetShapeAt(0)->GetBoundRect(), CRect(0, 0, 10, 20));
    EXPECT_EQ(read.GetShapeAt(1)->GetBoundRect(), CRect(30, 40, 60, 80));
    // A loaded shape is held by the band alone; the fixture has no reference to it.
    EXPECT_EQ(read.GetShapeAt(0)->GetRefCount(), 1);
}

// A loaded background band computes its shapes' bounds at once; a header or footer band
// leaves them to the shapes' first drawing.
TEST_F(BandTest, LoadedHeaderShapesTakeTheirBoundsWhenFirstDrawn)
{
    CFODataModel page;
    CFOBackShape back(&page);
    CFOHeadFooterShape head(&page);
    const CRect rc(10, 10, 30, 40);
    back.AddShape(Make(rc));
    head.AddShape(Make(rc));
    struct Case {
        const char* name;
        CFOBandShape* band;
        CRect loaded;
    };
    const Case cases[] = {{"background", &back, rc}, {"header", &head, CRect()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> bytes = Store([&](CArchive& ar) { c.band->Serialize(ar); });
        // The band reads its own record back, so the shape with known bounds is replaced by a
        // freshly loaded one. The count stays 1 and the bounds show what loading alone computed.
        Load(bytes, [&](CArchive& ar) { c.band->Serialize(ar); });
        ASSERT_EQ(c.band->GetShapeCount(), 1);
        EXPECT_EQ(c.band->GetShapeAt(0)->GetBoundRect(), c.loaded);
    }
    CImageDC dc(50, 50);
    head.Draw(&dc, CRect(0, 0, 50, 50));
    EXPECT_EQ(head.GetShapeAt(0)->GetBoundRect(), rc);
    back.SetModel(nullptr);
    head.SetModel(nullptr);
}

TEST_F(BandTest, TruncatedRecordThrows)
{
    CFOBackShape band;
    band.AddShape(Make(CRect(0, 0, 10, 20)));
    std::vector<BYTE> bytes = Store([&](CArchive& ar) { band.Serialize(ar); });
    // Half the record ends before the shape's data is complete, so the read must fail with an
    // exception and not yield a partly filled band.
    bytes.resize(bytes.size() / 2);
    CFOBackShape read;
    EXPECT_THROW(Load(bytes, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException);
}

TEST_F(BandTest, FilesSaveLoadEmptyAndMissing)
{
    CFOBackShape band;
    band.AddShape(Make(CRect(5, 5, 25, 25)));
    ASSERT_TRUE(band.SaveToFile(FileName()));
    CFOBackShape read;
    ASSERT_TRUE(read.LoadFromFile(FileName()));
    ASSERT_EQ(read.GetShapeCount(), 1);
    EXPECT_EQ(read.GetShapeAt(0)->GetBoundRect(), CRect(5, 5, 25, 25));

    // A file of zero length counts as a successful load that changes nothing: the shape read
    // before stays.
    std::ofstream(path, std::ios::trunc).close();
    EXPECT_TRUE(read.LoadFromFile(FileName()));
    EXPECT_EQ(read.GetShapeCount(), 1);

    // A missing file reports failure, and again the band keeps its shape.
    std::filesystem::remove(path);
    EXPECT_FALSE(read.LoadFromFile(FileName()));
    EXPECT_EQ(read.GetShapeCount(), 1);
}

TEST_F(BandTest, CloneCopiesShapesWithoutPage)
{
    CFODataModel page;
    CFOBackShape band(&page);
    band.AddShape(Make(CRect(0, 0, 10, 10)));
    // The copy holds shape objects of its own and has no page, even though Clone is handed one; a
    // caller has to attach it.
    std::unique_ptr<CFOBackShape> copy(band.Clone(&page));
    EXPECT_EQ(copy->GetModel(), nullptr);
    ASSERT_EQ(copy->GetShapeCount(), 1);
    EXPECT_NE(copy->GetShapeAt(0), band.GetShapeAt(0));
    EXPECT_EQ(copy->GetShapeAt(0)->GetBoundRect(), CRect(0, 0, 10, 10));
    band.SetModel(nullptr);
}

TEST_F(BandTest, OffsetChildrenMovesProtectedShapesAndKeepsProtections)
{
    CFOHeadFooterShape band;
    CFODrawShape* a = Make(CRect(0, 100, 10, 110));
    CFODrawShape* b = Make(CRect(20, 100, 30, 110));
    FOPPropertyValue on;
    on.SetBool(TRUE);
    a->SetPropValue(P_ID_XPOSPROTECT, on);
    b->SetPropValue(P_ID_LOCK, on);
    band.AddShape(a);
    band.AddShape(b);
    band.OffsetChildren(CSize(0, -50));
    EXPECT_EQ(a->GetBoundRect(), CRect(0, 50, 10, 60));
    EXPECT_EQ(b->GetBoundRect(), CRect(20, 50, 30, 60));
    EXPECT_TRUE(a->IsXPosProtect());
    EXPECT_TRUE(b->IsLocked());
    // The move must neither clear a protection nor leave a new one behind: a had only its x
    // position protected, so it must not come out locked.
    EXPECT_FALSE(a->IsLocked());
    band.OffsetChildren(CSize(0, 50));
    EXPECT_EQ(a->GetBoundRect(), CRect(0, 100, 10, 110));
}

// A protected shape inside a group moves with the group when a band is drawn at the sheet edge
// or the page is offset for printing, and keeps its protection.
TEST_F(BandTest, ProtectedShapesInsideAGroupMoveWithTheBandAndThePage)
{
    const int kProtections[] = {P_ID_XPOSPROTECT, P_ID_YPOSPROTECT, P_ID_MOVEPROTECT};
    const struct {
        const char* name;
        std::function<void(CFOCompositeShape*, const CSize&)> offset;
    } entries[] = {
        {"header band", [](CFOCompositeShape* pGroup, const CSize& offset) {
             CFOHeadFooterShape band;
             band.AddShape(pGroup);
             band.OffsetChildren(offset);
         }},
        {"page", [](CFOCompositeShape* pGroup, const CSize& offset) {
             CFODataModel page;
             page.AddShape(pGroup);
             page.OffsetAll(offset);
             // Takes the group off the page again before the local page is destroyed; the
             // fixture's reference keeps the group alive for the checks that follow.
             page.RemoveShape(pGroup);
         }},
    };
    for (const auto& entry : entries)
        for (int nId : kProtections) {
            SCOPED_TRACE(std::string(entry.name) + " " + std::to_string(nId));
            auto* pGroup = new CFOCompositeShape;
            pGroup->AddRef();
            // Make builds plain shapes only, so the group is handed to the fixture by hand for its
            // release.
            owned.push_back(pGroup);
            CFODrawShape* pFixed = Make(CRect(0, 100, 10, 110));
            FOPPropertyValue on;
            on.SetBool(TRUE);
            pFixed->SetPropValue(nId, on);
            pGroup->AddChild(pFixed);
            pGroup->AddChild(Make(CRect(20, 100, 30, 110)));
            // The group's frame and bounds have to be taken from the children before the move, so
            // that its top starts at 100 and can be checked at 50 afterwards.
            pGroup->RecalcFrameFromChildren();
            pGroup->UpdateBounds();
            entry.offset(pGroup, CSize(5, -50));
            // (0, 100, 10, 110) moved by (5, -50). The x and y parts both differ from zero, so a
            // protection of either axis that still held would show.
            EXPECT_EQ(pFixed->GetBoundRect(), CRect(5, 50, 15, 60));
            EXPECT_EQ(pGroup->GetBoundRect().top, 50);
            BOOL bOn = FALSE;
            EXPECT_TRUE(pFixed->GetPropBool(bOn, nId) && bOn);
        }
}

// A shape that counts its drawings.
class CountingDrawShape : public CFODrawShape {
public:
    // Does not call the base class, so the shape leaves no pixels. The header test relies on this
    // when it expects nothing painted at all.
    void OnDraw(CDC*) override { ++draws; }
    int draws = 0;
};

TEST_F(BandTest, PrintProtectedFooterShapeDrawsOnScreenOnly)
{
    CFODataModel page;
    CFOHeadFooterShape band(&page);
    auto* shape = new CountingDrawShape;
    MakeRect(*shape, CRect(0, 0, 10, 10));
    shape->AddRef();
    owned.push_back(shape);
    FOPPropertyValue on;
    on.SetBool(TRUE);
    shape->SetPropValue(P_ID_PRINTPROTECT, on);
    band.AddShape(shape);

    CImageDC screen(50, 50);
    EXPECT_EQ(band.DrawShapes(&screen, CRect(0, 0, 50, 50)), 1);
    EXPECT_EQ(shape->draws, 1);
    // The PDF device stands in for paper; its output uses the fixture's path, so TearDown removes
    // it. The count must stay at the 1 left by the screen pass.
    CPdfDC printer;
    ASSERT_TRUE(printer.Create(FileName(), 100, 100));
    band.Draw(&printer, CRect(0, 0, 50, 50));
    EXPECT_EQ(shape->draws, 1);
    band.SetModel(nullptr);
}

// A header band paints its shapes and nothing of the page's background; each shape draws
// wherever it lies against the update area, given the band's page when it has none, and on
// screen only while it is in view unless the kit prints.
TEST_F(BandTest, HeaderDrawsEveryShapeAndNoBackground)
{
    CFODataModel page;
    const double w = 200, h = 200;
    page.SetPageExtents(&w, &h);
    page.SetLayoutOptionA(TRUE);
    CFOFormProperties* pForm = page.GetFormProperties();
    // Switches on the title bar, grid, design mode and margin, and below a solid green brush, so
    // that a background pass would be sure to leave pixels.
    pForm->m_bTitleBar = pForm->m_bWithGrid = pForm->m_bDesignMode = pForm->m_bWithMargin = TRUE;
    pForm->SetBrushType(1);
    pForm->SetBackColor(RGB(0, 255, 0));
    CFOHeadFooterShape band(&page);
    auto* shape = new CountingDrawShape;
    // Lies wholly outside the update area (0, 0, 20, 20) used below, so a drawing counted here
    // shows that the area does not filter a header's shapes.
    MakeRect(*shape, CRect(150, 150, 160, 160));
    shape->AddRef();
    owned.push_back(shape);
    band.AddShape(shape);

    struct Case {
        const char* name;
        BOOL bInView, bKitPrinting, bPrinting;
        int draws;
    };
    const Case cases[] = {
        {"in view", TRUE, FALSE, FALSE, 1},
        {"out of view", FALSE, FALSE, FALSE, 0},
        {"out of view, the kit printing", FALSE, TRUE, FALSE, 1},
        {"out of view, on paper", FALSE, FALSE, TRUE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shape->draws = 0;
        // Cleared for each case, so the page found after drawing was given by that very pass.
        shape->SetModel(nullptr);
        shape->SetNewShape(c.bInView);
        CFOBandShape::SetKitPrinting(c.bKitPrinting);
        CImageDC dc(220, 220, 96, RGB(1, 2, 3));
        dc.m_bPrinting = c.bPrinting;
        band.Draw(&dc, CRect(0, 0, 20, 20));
        // The flag is static and shared by all bands, so it is reset before the checks and cannot
        // leak into the next case or test.
        CFOBandShape::SetKitPrinting(FALSE);
        EXPECT_EQ(shape->draws, c.draws);
        if (c.draws)
            EXPECT_EQ(shape->GetModel(), &page);
        int painted = 0;
        // Samples every second pixel both ways against the device's starting colour, which none of
        // the page's colours match.
        for (int y = 0; y < 220; y += 2)
            for (int x = 0; x < 220; x += 2)
                painted += dc.GetPixel(x, y) != RGB(1, 2, 3);
        EXPECT_EQ(painted, 0);
    }
    band.SetModel(nullptr);
}

}  // namespace

// A shape whose record cannot be written.
class BandsFailingShape : public CFODrawShape {
public:
    // Fails only when storing; loading goes on to the base class as usual.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            AfxThrowArchiveException(CArchiveException::genericException);
        CFODrawShape::Serialize(ar);
    }
};

TEST_F(BandTest, FailedSaveKeepsTheOldFile)
{
    CFOBackShape band;
    band.AddShape(Make(CRect(5, 5, 25, 25)));
    ASSERT_TRUE(band.SaveToFile(FileName()));
    const auto sizeBefore = std::filesystem::file_size(path);

    auto* pBad = new BandsFailingShape;
    MakeRect(*pBad, CRect(0, 0, 4, 4));
    pBad->AddRef();
    owned.push_back(pBad);
    // Added behind the good shape, so the save fails only after part of the record has been
    // produced.
    band.AddShape(pBad);
    // The exception must end as a FALSE result, with the earlier file unchanged in size, still
    // loadable with its one shape, and no temporary file left beside it.
    EXPECT_FALSE(band.SaveToFile(FileName()));
    EXPECT_EQ(std::filesystem::file_size(path), sizeBefore);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp~"));
    CFOBackShape read;
    ASSERT_TRUE(read.LoadFromFile(FileName()));
    EXPECT_EQ(read.GetShapeCount(), 1);
}
