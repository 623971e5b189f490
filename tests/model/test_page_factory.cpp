// Shapes made from their type ids, and new shapes put on a page with and without undo.
#include "archive_util.h"
#include "gditypes.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "action/foaddremoveaction.h"
#include "page_test_support.h"
#include "property/foregistry.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A page whose zoom and measurement unit a test chooses.
class ZoomPage : public CFODataModel {
public:
    void SetZoomTo(int nNum, int nDen) { m_zoom = FOFraction(nNum, nDen); }
    void SetUnit(int nUnit) { m_nMeasureUnit = nUnit; }
};

// Releases the caller's reference of a factory result.
struct Releaser {
    // A factory result arrives with a count of one for the caller, and this Release gives that one
    // up. A shape that a page or an undo step also holds lives on.
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
using Made = std::unique_ptr<CFODrawShape, Releaser>;

std::string Str(const CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A property the shape does not have reads as FALSE here, the same as one that is present and off,
// so a FALSE result does not tell the two apart.
BOOL PropBool(CFODrawShape* p, int nPropId)
{
    BOOL b = FALSE;
    return p->GetPropBool(b, nPropId) && b;
}

// One request and what it must give. nExpectType is kept apart from nType because a request id can
// make a shape of another type. The zoom is nZoomNum over nZoomDen, and a zero denominator is the
// invalid zoom.
struct FactoryCase {
    int nType;
    CRect rcIn;
    int nZoomNum, nZoomDen;
    int nExpectType;
    CRect rcExpect;
};

class ShapeFactory : public ::testing::TestWithParam<FactoryCase> {};

TEST_P(ShapeFactory, TypeRectangleAndZoomGiveTheShapeAndItsRectangle)
{
    const FactoryCase& c = GetParam();
    ZoomPage page;
    // The zoom has to be in place before the shape is made, because the default rectangle is
    // corrected during creation.
    page.SetZoomTo(c.nZoomNum, c.nZoomDen);
    Made p(page.CreateShapeByType(c.nType, c.rcIn));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetRefCount(), 1);
    EXPECT_EQ(p->GetShapeType(), c.nExpectType);
    EXPECT_EQ(Str(p->GetBoundRect()), Str(c.rcExpect));
    // Making a shape does not put it on the page; insertion is a separate call.
    EXPECT_EQ(page.GetShapeCount(), 0);
}

// The zoom correction keeps the left and top edges and divides the size. Type 30 at 100,100 spans
// 54 to 146 by default, which is 92; at zoom 2 that becomes 46, so the rectangle runs from 54 to
// 100. Type 90 at zoom 1/2 grows from 20 to 40 and still starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeFactory,
    ::testing::Values(
        // A point becomes the type's default rectangle, corrected for the zoom.
        FactoryCase{90, CRect(10, 10, 10, 10), 1, 1, 90, CRect(0, 0, 20, 20)},
        FactoryCase{90, CRect(10, 10, 10, 10), 1, 2, 90, CRect(0, 0, 40, 40)},
        FactoryCase{30, CRect(100, 100, 100, 100), 2, 1, 30, CRect(54, 54, 100, 100)},
        // Tiny rectangles: at most 3 wide and less than 3 high are replaced.
        FactoryCase{30, CRect(0, 0, 4, 1), 1, 1, 30, CRect(0, 0, 4, 1)},
        FactoryCase{30, CRect(0, 0, 3, 3), 1, 1, 30, CRect(0, 0, 3, 3)},
        FactoryCase{30, CRect(0, 0, 3, 2), 1, 1, 30, CRect(-46, -46, 46, 46)},
        // A given rectangle is normalised and never zoom-corrected.
        FactoryCase{30, CRect(50, 10, 10, 50), 1, 2, 30, CRect(10, 10, 50, 50)},
        // Empty after normalising: the default is placed around the left and top as passed.
        FactoryCase{30, CRect(50, 50, 50, 10), 1, 1, 30, CRect(4, 4, 96, 96)},
        // Request 274 makes the ellipse of type 23.
        FactoryCase{274, CRect(0, 0, 40, 20), 1, 1, 23, CRect(0, 0, 40, 20)},
        FactoryCase{612, CRect(5, 6, 5, 6), 1, 1, 612, CRect(5, 6, 293, 102)},
        FactoryCase{7, CRect(0, 0, 0, 0), 1, 1, 7, CRect(-46, -11, 46, 55)},
        FactoryCase{239, CRect(1, 2, 1, 2), 1, 1, 239, CRect(1, 2, 401, 152)},
        // Defaults that are not centred on the point, and one taller than wide.
        FactoryCase{16, CRect(0, 0, 0, 0), 1, 1, 16, CRect(-100, -120, 100, 100)},
        FactoryCase{44, CRect(0, 0, 0, 0), 1, 1, 44, CRect(-55, -11, 55, 13)},
        FactoryCase{11, CRect(0, 0, 0, 0), 1, 1, 11, CRect(-11, -46, 11, 46)},
        // The square of the given width.
        FactoryCase{618, CRect(0, 0, 50, 10), 1, 1, 618, CRect(0, 0, 50, 50)},
        // An invalid zoom leaves the default uncorrected.
        FactoryCase{90, CRect(10, 10, 10, 10), 1, 0, 90, CRect(0, 0, 20, 20)}));

TEST(ShapeFactoryNames, CaptionAndNameFollowTheShapesOwnType)
{
    // The page's rule over the typed stand-in: a port class the link pulls in keeps no
    // property objects, so it could hold no caption.
    FORegisterShapeCreator(90, nullptr);
    // A null creator takes away the class registered for a type, after which the factory falls
    // back on its own shape.
    for (int nType : {3, 8, 12, 44, 612, 616})
        FORegisterShapeCreator(nType, nullptr);
    CFODataModel page;
    // A null caption and an empty one mean different things: null expects the generated stem name,
    // while u"" expects a shape whose caption text is empty.
    struct NameCase {
        int nType;
        const char16_t* pszCaption;  // null: the type's stem
        BOOL bNamed;
    };
    const NameCase cases[] = {
        {30, nullptr, TRUE}, {274, nullptr, TRUE}, {3, u"", TRUE},   {8, u"", TRUE},  {12, u"0", TRUE},
        {44, u"0", TRUE},    {616, u"", TRUE},     {612, u"", TRUE}, {90, nullptr, FALSE},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.nType);
        Made p(page.CreateShapeByType(c.nType, CRect(0, 0, 50, 50)));
        ASSERT_NE(p, nullptr);
        // The expected names are built from the type of the finished shape. Request 274 yields
        // type 23, so the request id would be the wrong key for them.
        const int t = p->GetShapeType();
        // The page is asked for the name again after the shape was made. The answer is the same
        // because the shape is not on the page, so making it used up no name.
        EXPECT_EQ(p->GetCaptionText(), c.pszCaption ? CString(c.pszCaption) : page.MakeUniqueStemName(t));
        EXPECT_EQ(p->GetShapeName(), c.bNamed ? page.MakeUniqueShapeName(t) : CString());
    }
    Made pEllipse(page.CreateShapeByType(274, CRect(0, 0, 5, 5)));
    EXPECT_EQ(pEllipse->GetShapeName(), page.MakeUniqueShapeName(23));
}

TEST(ShapeFactoryNames, DeviationsOfSingleKinds)
{
    // The page's rule over the typed stand-in, whichever classes the test program links.
    FORegisterShapeCreator(211, nullptr);
    ZoomPage page;
    // Types 617 and 618 each switch on one property at creation. Type 30 further down is the
    // counter-check that rotation protection is not simply on for new shapes.
    Made pBarcode(page.CreateShapeByType(617, CRect(0, 0, 0, 0)));
    EXPECT_TRUE(PropBool(pBarcode.get(), P_ID_ROTATEPROTECT));
    Made pRound(page.CreateShapeByType(618, CRect(0, 0, 0, 0)));
    EXPECT_TRUE(PropBool(pRound.get(), P_ID_ASPECTRATIO));
    Made pRect(page.CreateShapeByType(30, CRect(0, 0, 0, 0)));
    EXPECT_FALSE(PropBool(pRect.get(), P_ID_ROTATEPROTECT));

    // A frame outside form layout gets a white back colour.
    Made pFrame(page.CreateShapeByType(4, CRect(0, 0, 0, 0)));
    EXPECT_EQ(pFrame->GetBkColor(), 0xFFFFFFu);

    Made pRich(page.CreateShapeByType(211, CRect(0, 0, 0, 0)));
    // Only the first six characters are compared, enough to show that the caption is RTF source
    // and not plain text.
    EXPECT_EQ(pRich->GetCaptionText().Left(6), CString(u"{\\rtf1"));
    EXPECT_EQ(Str(pRich->GetBoundRect()), Str(CRect(-70, -23, 70, 23)));

    // Text kinds: 26 by 6 points, or 26 by H when the page counts in points.
    page.SetUnit(8);
    // With the page in points, 26 is the distance from the centre to each side and not the full
    // width: 100 - 26 gives 74 and 100 + 26 gives 126. H works the same way and is 11 here.
    Made pText(page.CreateShapeByType(2, CRect(100, 100, 100, 100)));
    EXPECT_EQ(Str(pText->GetBoundRect()), Str(CRect(74, 89, 126, 111)));
}

// A text kind's default is 26 by 6 points, converted into the page's own logical units.
TEST(ShapeFactoryNames, TextKindsMeasureTheirDefaultInThePagesUnits)
{
    // The rectangles are centred on 1000,1000. At 96 dpi 26 points are 26 x 96 / 72 = 34.7 pixels,
    // rounded to 35 on each side, and 6 points are 8. In tenths of a millimetre 26 x 254 / 72 =
    // 91.7 gives 92, and 6 points give 21.
    const struct {
        int nMapMode;
        int nUnit;
        CRect rcExpect;
    } cases[] = {
        {MM_ANISOTROPIC, 2, CRect(965, 992, 1035, 1008)},  // pixels: 34.7 by 8
        {MM_LOMETRIC, 2, CRect(908, 979, 1092, 1021)},     // tenths of a millimetre: 91.7 by 21.2
        {MM_LOMETRIC, 8, CRect(974, 989, 1026, 1011)},     // counted in points: 26 by H, unconverted
    };
    for (const auto& c : cases) {
        // The trace packs both settings into one number: MM_ANISOTROPIC is 8, so together with
        // unit 2 it shows as 802.
        SCOPED_TRACE(c.nMapMode * 100 + c.nUnit);
        for (int nType : {2, 207, 272}) {
            // Map mode and unit are set before the shape is made, since the conversion happens at
            // creation and a later change would come too late for the rectangle.
            ZoomPage page;
            page.SetMapMode(c.nMapMode);
            page.SetUnit(c.nUnit);
            Made p(page.CreateShapeByType(nType, CRect(1000, 1000, 1000, 1000)));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(Str(p->GetBoundRect()), Str(c.rcExpect)) << nType;
        }
    }
}

TEST(ShapeFactoryNames, UnknownIdsAndMissingPicturesGiveNull)
{
    CFODataModel page;
    // An unknown id is answered with null and not with some default shape, so a caller has to test
    // the result before using it.
    for (int nType : {0, 25, 34, 89, 400, 611, 629, 999, -3})
        EXPECT_EQ(page.CreateShapeByType(nType, CRect(0, 0, 9, 9)), nullptr) << nType;
    // Types 22 and 33 depend on a picture path. An empty path, a path without an extension and a
    // file that does not exist each end in null.
    EXPECT_EQ(page.CreateShapeByType(22, CRect(0, 0, 9, 9), CString()), nullptr);
    EXPECT_EQ(page.CreateShapeByType(22, CRect(0, 0, 9, 9), CString(u"/tmp/no-dot-here")), nullptr);
    EXPECT_EQ(page.CreateShapeByType(33, CRect(0, 0, 9, 9), CString(u"/nonexistent/pic.wmf")), nullptr);
    // The base model makes no shape of its own, so this gives null even for type 30, which
    // CreateShapeByType knows.
    EXPECT_EQ(page.CreateOwnShapeByType(30, CRect(0, 0, 9, 9)), nullptr);
}

// Every id a factory table makes comes back from a file with its type and caption.
TEST(ShapeFactoryFile, EveryFactoryIdRoundTripsThroughAnArchive)
{
    CFODataModel page;
    int nCount = 0;
    const FOShapeTypeInfo* pTable = FOGetShapeTypeTable(&nCount);
    int nMade = 0;
    for (int i = 0; i < nCount; ++i) {
        const FOShapeTypeInfo& e = pTable[i];
        // Entries with nTable 0 belong to no factory table. The three types named here are the 3
        // subtracted in the count at the end.
        if (e.nTable == 0 || e.nType == 22 || e.nType == 33 || e.nType == 35)
            continue;
        SCOPED_TRACE(e.pszClassName);
        // At 100 by 60 the rectangle is well above the tiny sizes that get replaced, so it is used
        // as given.
        Made p(page.CreateShapeByType(e.nType, CRect(10, 20, 110, 80)));
        ASSERT_NE(p, nullptr);
        ++nMade;
        const std::vector<BYTE> bytes = Store([&](CArchive& ar) {
            PropertyPoolScope scope(FALSE);
            // The pool is emptied so that only this shape's properties are written.
            // PreparePropertyRefs then fills it, and the pool goes into the archive ahead of the
            // object so that the reader has it before it meets the shape.
            FOGetPropertyPool().Clear();
            p->PreparePropertyRefs();
            FOGetPropertyPool().Serialize(ar);
            ar.WriteObject(p.get());
        });
        std::unique_ptr<CFODrawShape> pBack;
        Load(bytes, [&](CArchive& ar) {
            // Reading mirrors the writing: the pool comes first and the object after it. Swapping
            // the two would read each from the other's bytes.
            PropertyPoolScope scope(TRUE);
            FOGetPropertyPool().Serialize(ar);
            pBack.reset(FOReadDrawShapeObject(ar));
        });
        ASSERT_NE(pBack, nullptr);
        EXPECT_EQ(pBack->GetShapeType(), e.nType);
        EXPECT_EQ(pBack->GetCaptionText(), p->GetCaptionText());
        EXPECT_EQ(pBack->GetShapeName(), p->GetShapeName());
        // The bounds are brought up to date from the loaded data, so the comparison tests the
        // stored geometry.
        pBack->UpdateBounds();
        EXPECT_EQ(Str(pBack->GetBoundRect()), Str(p->GetBoundRect()));
    }
    // The sum is 165. An entry added to or dropped from a factory table fails here until the
    // numbers are adjusted.
    EXPECT_EQ(nMade, 111 - 1 - 3 + 58);  // 274 is a request id, not a class; pictures need files
}

// A family that registers its class gets it from the factory.
class FactoryFamilyShape : public CFODrawShape {
public:
    // The class sets its type itself, because a registered creator is called without the type id.
    FactoryFamilyShape() { SetShapeType(30); }
};

TEST(ShapeFactoryFile, RegisteredFamilyClassIsMade)
{
    FORegisterShapeCreator(30, []() -> CFODrawShape* { return new FactoryFamilyShape; });
    CFODataModel page;
    Made p(page.CreateShapeByType(30, CRect(0, 0, 0, 0)));
    EXPECT_NE(dynamic_cast<FactoryFamilyShape*>(p.get()), nullptr);
    // The registration outlives the page, so it is taken back here. Left in place, later tests in
    // the same process would get this class for type 30.
    FORegisterShapeCreator(30, nullptr);
    Made pPlain(page.CreateShapeByType(30, CRect(0, 0, 0, 0)));
    EXPECT_EQ(dynamic_cast<FactoryFamilyShape*>(pPlain.get()), nullptr);
}

// --- insertion

CFODrawShape* TabShape(int nTabProtect)
{
    // A bare new shape carries no reference for the caller: after InsertShape its count is one,
    // the page's own. Tests that need the pointer for longer call AddRef themselves.
    auto* p = new CFODrawShape;
    MakeRect(*p, CRect(0, 0, 10, 10));
    // A negative argument leaves the property unset, which is a third state beside on and off:
    // such a shape gets no tab number.
    if (nTabProtect >= 0)
        p->SetPropBool(P_ID_TABORDERPROTECT, nTabProtect);
    return p;
}

TEST(ShapeInsertion, AddWithUndoIsOneStepThatUndoAndRedoReplay)
{
    CFODataModel page;
    CFODrawShape* p = page.CreateShapeByType(30, CRect(0, 0, 40, 40));
    page.InitNewShape(p);
    page.AddShapeWithUndo(p);
    EXPECT_EQ(page.GetShapeCount(), 1);
    EXPECT_EQ(p->GetRefCount(), 3);  // caller, page, recorded step
    EXPECT_TRUE(page.IsModified());
    ASSERT_TRUE(page.GetHistory().CanUndo());

    // Undo takes the shape off the page, but the recorded step keeps its reference, so redo brings
    // back the very same object and not a copy.
    page.GetHistory().UndoSteps(1);
    EXPECT_EQ(page.GetShapeCount(), 0);
    page.GetHistory().RedoSteps(1);
    ASSERT_EQ(page.GetShapeCount(), 1);
    EXPECT_EQ(page.GetShapeAt(0), p);
    p->Release();
}

TEST(ShapeInsertion, AddingAShapeTwiceRecordsNothing)
{
    CFODataModel page;
    CFODrawShape* p = TabShape(-1);
    p->AddRef();
    page.AddShapeWithUndo(p);
    // Emptying the history after the first addition means that anything undoable found below could
    // only come from the second one.
    page.GetHistory().ClearActionHistory();
    page.AddShapeWithUndo(p);
    EXPECT_EQ(page.GetShapeCount(), 1);
    EXPECT_FALSE(page.GetHistory().CanUndo());
    p->Release();
}

TEST(ShapeInsertion, TabOrderRuleGivesUnprotectedShapesTheNextNumber)
{
    CFODataModel page;
    CFODrawShape* pFree = TabShape(0);
    CFODrawShape* pFree2 = TabShape(0);
    CFODrawShape* pNone = TabShape(-1);
    for (CFODrawShape* p : {pFree, pFree2, pNone}) {
        p->AddRef();
        // The next number is given at the moment of adding, so the order of this loop decides that
        // pFree gets 1 and pFree2 gets 2.
        page.AddShapeWithUndo(p);
    }
    EXPECT_EQ(pFree->GetTabOrder(), 1);
    EXPECT_EQ(pFree2->GetTabOrder(), 2);
    EXPECT_EQ(pNone->GetTabOrder(), 0);
    for (CFODrawShape* p : {pFree, pFree2, pNone})
        p->Release();
}

TEST(ShapeInsertion, InsertShapePlacesAtTheIndexAndAppendsPastTheEnd)
{
    CFODataModel page;
    CFODrawShape* a = TabShape(-1);
    CFODrawShape* b = TabShape(-1);
    CFODrawShape* c = TabShape(-1);
    a->SetNewShape(0);  // left out of an earlier drawing pass
    // Index 5 on an empty page is past the end, so a is appended. Putting b at 0 gives b a, and c
    // at 1 then gives b c a.
    EXPECT_TRUE(page.InsertShape(a, 5));
    EXPECT_TRUE(a->IsNewShape());
    EXPECT_TRUE(page.InsertShape(b, 0));
    EXPECT_TRUE(page.InsertShape(c, 1));
    // A shape that is already on the page is refused, and its position stays as it was.
    EXPECT_FALSE(page.InsertShape(c, 0));
    ASSERT_EQ(page.GetShapeCount(), 3);
    EXPECT_EQ(page.GetShapeAt(0), b);
    EXPECT_EQ(page.GetShapeAt(1), c);
    EXPECT_EQ(page.GetShapeAt(2), a);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_FALSE(page.InsertShape(nullptr, 0));
}

TEST(ShapeInsertion, DirectInsertionNeitherNumbersNorMarksModified)
{
    CFODataModel page;
    CFODrawShape* p = TabShape(0);
    // AddShapeWithUndo would give this unprotected shape tab number 1. The direct way leaves it at
    // 0, and the modified flag stays off.
    page.InsertShapeDirect(p);
    EXPECT_EQ(page.GetShapeCount(), 1);
    EXPECT_EQ(p->GetTabOrder(), 0);
    EXPECT_FALSE(page.IsModified());
    page.InsertShapeDirect(nullptr);
    EXPECT_EQ(page.GetShapeCount(), 1);
}

TEST(ShapeInsertion, CreationShortcutsWithAndWithoutUndo)
{
    CFODataModel page;
    CFODrawShape* p = page.CreateShapeWithDefaults(30, CRect(0, 0, 20, 20), CString());
    ASSERT_NE(p, nullptr);
    // The creation reference has been given up by now, so the returned pointer is only borrowed
    // and the caller must not release it. The same holds for CreateAndAddShape below, where the
    // page has the one reference.
    EXPECT_EQ(p->GetRefCount(), 2);  // page and step
    EXPECT_TRUE(page.GetHistory().CanUndo());

    CFODataModel page2;
    CFODrawShape* q = page2.CreateAndAddShape(30, CRect(0, 0, 20, 20), CString());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetRefCount(), 1);
    EXPECT_EQ(page2.GetShapeCount(), 1);
    EXPECT_FALSE(page2.GetHistory().CanUndo());

    CFODataModel page3;
    EXPECT_EQ(page3.CreateShapeWithDefaults(25, CRect(0, 0, 20, 20), CString()), nullptr);
    // The page is marked modified even though type 25 made no shape.
    EXPECT_TRUE(page3.IsModified());
}

TEST(ShapeInsertion, InitNewShapeGivesPageLayerAndKey)
{
    CFODataModel page;
    page.InsertLayer(page.NewLayer(CString(u"L"), 0), 0);
    // The shape is on the stack and is initialised without being inserted, so no page reference
    // outlives it.
    CFODrawShape s;
    page.InitNewShape(&s);
    EXPECT_EQ(s.GetModel(), &page);
    EXPECT_EQ(s.GetLayerId(), page.GetCurrentLayerId());
    page.InitNewShape(nullptr);
}

TEST(ShapeInsertion, PathShapeFromPresetRequest)
{
    CFODataModel page;
    // Request 400 gives null from CreateShapeByType but a shape of type 83 here. Its default is
    // 100 by 46, centred on 10,10, hence -40 to 60 and -13 to 33.
    Made p(page.CreatePathShapeByType(400, CRect(10, 10, 10, 10), CString(), nullptr));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetShapeType(), 83);
    EXPECT_EQ(Str(p->GetBoundRect()), Str(CRect(-40, -13, 60, 33)));
    EXPECT_EQ(p->GetCaptionText(), page.MakeUniqueStemName(83));
    EXPECT_EQ(page.CreatePathShapeByType(440, CRect(10, 10, 10, 10), CString(), nullptr), nullptr);
    EXPECT_EQ(page.CreatePathShapeByType(398, CRect(10, 10, 10, 10), CString(), nullptr), nullptr);
}

TEST(ShapeInsertion, OffsetShapesMovesProtectedShapesAndKeepsTheirProtection)
{
    CFODataModel page;
    CFODrawShape* p = TabShape(-1);
    FOPPropertyValue v;
    v.SetBool(TRUE);
    p->SetPropValue(P_ID_MOVEPROTECT, v);
    // Without this check the test could pass with a shape that was never protected.
    ASSERT_TRUE(p->IsMoveProtect());
    page.AddShape(p);
    page.OffsetAll(CSize(5, 7));
    EXPECT_EQ(Str(p->GetBoundRect()), Str(CRect(5, 7, 15, 17)));
    EXPECT_TRUE(p->IsMoveProtect());
    // The canvas moves with the shapes and keeps its size of 1000 by 1000.
    EXPECT_EQ(Str(page.GetCanvasRect()), Str(CRect(5, 7, 1005, 1007)));
}

TEST(ShapeInsertion, CanFillShapeRefusesPictureAndTextKinds)
{
    CFODataModel page;
    CFODrawShape s;
    EXPECT_TRUE(page.CanFillShape(&s));
    CFOCompositeShape c;
    EXPECT_FALSE(page.CanFillShape(&c));
    EXPECT_FALSE(page.CanFillShape(nullptr));
}

}  // namespace

namespace {

TEST(ShapeFactoryFile, StoredTypeThatNamesNoClassIsABrokenFile)
{
    CFOTypedShape shape(30);
    MakeRect(shape, CRect(0, 0, 10, 10));
    std::vector<BYTE> bytes = Store([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE);
        FOGetPropertyPool().Clear();
        shape.PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        ar.WriteObject(&shape);
    });
    // The type id is the last int of the record.
    ASSERT_GE(bytes.size(), 4u);
    // Archive ints are little-endian, so this is the low byte of the type id. It turns 30 into 25,
    // an id for which the factory makes nothing, and leaves the rest of the record valid.
    bytes[bytes.size() - 4] = 25;
    bool bThrown = false;
    try {
        Load(bytes, [&](CArchive& ar) {
            PropertyPoolScope scope(TRUE);
            FOGetPropertyPool().Serialize(ar);
            std::unique_ptr<CFODrawShape> p(FOReadDrawShapeObject(ar));
        });
    } catch (const CArchiveException&) {
        bThrown = true;
    }
    EXPECT_TRUE(bThrown);
}

TEST(ShapeInsertion, UndoOfARemovalPutsTheShapeBackInItsPlace)
{
    CFODataModel page;
    CFODrawShape* a = TabShape(-1);
    CFODrawShape* b = TabShape(-1);
    page.AddShape(a);
    // Only b is added with undo, so the history holds one step before the removal.
    page.AddShapeWithUndo(b);
    CFODrawShape* c = TabShape(-1);
    page.InsertShape(c, 0);  // c a b
    auto* pRemove = new CFORemoveCompAction(&page, a);
    ASSERT_TRUE(page.GetHistory().DoAction(pRemove));
    EXPECT_EQ(page.GetShapeCount(), 2);
    // One step back reverses the removal alone. The page went from c a b to c b, and a has to
    // return to index 1 and not to the end.
    page.GetHistory().UndoSteps(1);
    ASSERT_EQ(page.GetShapeCount(), 3);
    EXPECT_EQ(page.GetShapeAt(1), a);
}

}  // namespace
