// The figure frame and the rectangle family: outline points, storage through a page archive
// and single-shape files, the adjustable anchor, the hot-spot rule, the 17 border styles (on
// pixels and against a reference image made by this code; QV_UPDATE_REFERENCES=1 writes it
// anew), the scale reference's value and the map label.
#include "archive_bytes.h"
#include "dc.h"
#include "exception.h"
#include "figures/forectshape.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/focompositeshape.h"
#include "support/foanchordistance.h"
#include "support/foglobals.h"
#include "../support/reference_image.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// An adjustable figure: a triangle whose apex is the first anchor, kept within the top edge.
class FigTestApexShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_DECLARE_FIGURE(FigTestApexShape)
public:
    // The type number is set in the default constructor alone. The copy constructor below passes
    // the other shape to the base class and adds nothing, as this class has no data members of its
    // own.
    FigTestApexShape() { SetShapeType(54); }
    FigTestApexShape(const FigTestApexShape& other) : FOFigureFrame<CFODrawPortsShape>(other) {}
    void Serialize(CArchive& ar) override
    {
        // The base part goes first and the anchor second, in storing and loading alike. Swapping
        // the two calls would change the file layout and make earlier files unreadable.
        CFODrawPortsShape::Serialize(ar);
        SerializeFigureAnchor(ar);
    }
    int GetFigurePointCount() const override { return 3; }
    void BuildFigurePoints(const CRect& rc, POINT* p) const override
    {
        // The apex sits a quarter of the width from the left, in integer arithmetic: CRect(0, 0,
        // 100, 80) gives (25,0), (100,80), (0,80), and CRect(5, 5, 25, 25) gives an apex of 5 + 20
        // / 4 = 10. Several expected values below rest on this rule.
        p[0] = POINT{rc.left + (rc.right - rc.left) / 4, rc.top};
        p[1] = POINT{rc.right, rc.bottom};
        p[2] = POINT{rc.left, rc.bottom};
    }
    // Index 0 is the apex written first by BuildFigurePoints, so a new shape has its anchor there.
    // Changing the point order means changing this index, the clamp and ApplyFigureAnchor with it.
    int GetFigureAnchorIndex() const override { return 0; }
    // With this rule on, data below format 13 is read without an anchor, which is then taken from
    // the outline point. ReadAnchorAs lets a test reach both sides of that limit.
    BOOL HasOldFileAnchorRule() const override { return TRUE; }
    void ClampFigureAnchor(CPoint& pt) const override
    {
        // The limits come from the base points, 2 at the lower left and 1 at the lower right. On a
        // base from 0 to 100, x = 525 becomes 100 and x = -475 becomes 0. std::clamp needs the
        // smaller limit first, so this expects a rectangle whose left is not beyond its right.
        const POINT* pBase = GetBasePoints();
        pt.x = std::clamp<LONG>(pt.x, pBase[2].x, pBase[1].x);
        // The requested y is dropped and the apex's own y put in its place, so a vertical drag has
        // no effect.
        pt.y = pBase[0].y;
    }
    // Writing x alone is enough, because the clamp has already set y to that of base point 0.
    void ApplyFigureAnchor(const CPoint& pt, POINT* pBase) const override { pBase[0].x = pt.x; }
    // The anchor as a file of the given shape format reads it.
    void ReadAnchorAs(CArchive& ar, int nFormat)
    {
        // The format number must be in place before the anchor is read, since it decides whether
        // the archive holds one. Setting it by hand stands in for loading a real file of that
        // format.
        m_nStoredFormat = nFormat;
        SerializeFigureAnchor(ar);
    }
};
// The versionable flag lets an archive hand over objects stored under another schema number
// instead of refusing them.
FO_IMPLEMENT_FIGURE(FigTestApexShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)

namespace {

// Shapes are reference counted, so the smart pointer gives back its one reference and does not
// delete the object itself. Another holder of a reference can keep the shape alive.
struct FigShapeReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
// Whoever fills a FigPtr must have called AddRef, or must call it straight afterwards as the tests
// do with the result of Copy(). Otherwise the deleter releases a reference that was not taken.
template <class T>
using FigPtr = std::unique_ptr<T, FigShapeReleaser>;

template <class T>
FigPtr<T> NewFigure(const CRect& rc, const CString& strCaption = CString())
{
    auto* p = new T;
    // The reference is taken before Create, so the shape is already held while it sets itself up.
    // The returned pointer takes over this one reference and drops it at the end.
    p->AddRef();
    p->Create(rc, strCaption);
    return FigPtr<T>(p);
}

COLORREF FigPixel(CImageDC& dc, int x, int y)
{
    // Drawing that is still pending must reach the image before a pixel is read from it.
    dc.Flush();
    const QRgb c = dc.GetImage()->pixel(x, y);
    // QRgb holds red in its high colour byte, while COLORREF holds it in the lowest. The
    // conversion is what lets tests compare with values such as 0x0000FF, which is pure red here.
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

std::string FigPoints(const POINT* p, int n)
{
    // Points are compared as text so that a failed check prints the whole outline. The blank after
    // each point is part of the result, and literal expectations have to end with one too.
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ") ";
    return s;
}

// A page in design or run mode holding the shape for the drawing rules.
struct FigPage {
    // Declare a FigPage before the shape that points to its model: locals are destroyed in reverse
    // order, so the page then outlives the shape.
    explicit FigPage(BOOL bDesign) { page.SetDesignMode(bDesign); }
    CFODataModel page;
};

const QString kFigureRefs = QString(QV_SOURCE_DIR) + "/tests/data/shapes/figures";

}  // namespace

// --- The frame

TEST(FigureFrame, RectangleCreatesItsCornersAndRecords)
{
    struct Case {
        // A lambda without captures converts to a plain function pointer, which lets one table
        // build objects of different classes.
        CFODrawShape* (*make)();
        const char* pszClass;
        int nType;
        UINT nSchema;
        BOOL bFrameHandles;
    };
    // Of the four classes, the plain rectangle alone has a versionable schema; the others carry
    // schema 0. The border alone reports no frame handles.
    const Case cases[] = {
        {[]() -> CFODrawShape* { return new CFORectShape; }, "CFORectShape", 30, 1u | VERSIONABLE_SCHEMA, TRUE},
        {[]() -> CFODrawShape* { return new CFOPBorderShape; }, "CFOPBorderShape", 258, 0u, FALSE},
        {[]() -> CFODrawShape* { return new CFOPScaleRefShape; }, "CFOPScaleRefShape", 294, 0u, TRUE},
        {[]() -> CFODrawShape* { return new CFOGisLabelShape; }, "CFOGisLabelShape", 333, 0u, TRUE},
    };
    for (const Case& c : cases) {
        FigPtr<CFODrawShape> p(c.make());
        p->AddRef();
        // Mirrored on purpose: the rectangle is used as given.
        p->Create(CRect(110, 60, 10, 20), CString(u"Cap"));
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, c.pszClass);
        EXPECT_EQ(p->GetRuntimeClass()->m_wSchema, c.nSchema) << c.pszClass;
        EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CFODrawPortsShape)));
        EXPECT_EQ(p->GetShapeType(), c.nType);
        EXPECT_EQ(p->HasFrameHandles(), c.bFrameHandles) << c.pszClass;
        // Left 110, top 60, right 10 and bottom 20 are not swapped into order. The corners run
        // left-top, right-top, right-bottom, left-bottom, which gives exactly this text.
        EXPECT_EQ(FigPoints(p->GetPointArray(), p->GetPointCount()), "(110,60) (10,60) (10,20) (110,20) ");
        EXPECT_EQ(p->GetCaptionText().ToUtf8(), "Cap");
        FigPtr<CFODrawShape> pCopy(p->Copy());
        // Copy() hands back a shape on which this test holds no reference yet, so one is taken for
        // the deleter to release.
        pCopy->AddRef();
        EXPECT_EQ(pCopy->GetRuntimeClass(), p->GetRuntimeClass());
        EXPECT_EQ(pCopy->HasFrameHandles(), c.bFrameHandles);
        EXPECT_EQ(FigPoints(pCopy->GetPointArray(), 4), FigPoints(p->GetPointArray(), 4));
        // Made by type id and by class name.
        FigPtr<CFODrawShape> pByType(FONewShapeOfType(c.nType));
        // The check has to stop the test here, since the next line uses the pointer.
        ASSERT_TRUE(pByType);
        pByType->AddRef();
        EXPECT_EQ(pByType->GetRuntimeClass(), p->GetRuntimeClass());
    }
}

TEST(FigureFrame, OutlinePolygonsOfTheFrameAndTheRectangle)
{
    FigPtr<FigTestApexShape> tri = NewFigure<FigTestApexShape>(CRect(0, 0, 100, 80));
    FOPSimpleCompositePolygon polygons;
    tri->GetOutlinePolygon(polygons);
    ASSERT_EQ(polygons.GetCount(), 1);
    const FOPSimplePolygon& poly = *polygons.GetObject(0);
    // Three outline points plus a repeat of the first, which closes the polygon.
    ASSERT_EQ(poly.GetPointCount(), 4);
    EXPECT_EQ(CPoint(poly.GetPoint(3)), CPoint(poly.GetPoint(0)));
    EXPECT_EQ(CPoint(poly.GetPoint(0)), CPoint(25, 0));

    // The rectangle keeps the draw shape's outline: the bounding rectangle below two points.
    FigPtr<CFORectShape> rect = NewFigure<CFORectShape>(CRect(0, 0, 40, 30));
    // The same collection is passed in again, still holding the triangle. A count of 1 afterwards
    // shows that the call replaces the contents and does not append to them.
    rect->GetOutlinePolygon(polygons);
    ASSERT_EQ(polygons.GetCount(), 1);
    EXPECT_EQ(polygons.GetObject(0)->GetPointCount(), 5);
    // One point makes no outline, so the bounding rectangle must take its place. The looser check
    // of at least 4 points accepts it with or without a closing point.
    rect->SetPointCount(1);
    rect->GetOutlinePolygon(polygons);
    ASSERT_EQ(polygons.GetCount(), 1);
    EXPECT_GE(polygons.GetObject(0)->GetPointCount(), 4);
}

TEST(FigureFrame, EachClassRoundTripsThroughAPageArchiveByteIdentical)
{
    // The bytes live outside the inner block, so the first page is gone before the second one is
    // loaded and nothing can be shared between the two.
    std::vector<BYTE> bytes;
    {
        CFODataModel page;
        auto* pRect = new CFORectShape;
        pRect->Create(CRect(10, 10, 90, 50), CString(u"R"));
        // Each shape gets a property, style, caption or anchor of its own, so that data lost in
        // one class's Serialize is more likely to show up.
        pRect->SetPropBool(P_ID_HOTSPOT, TRUE);
        auto* pBorder = new CFOPBorderShape;
        pBorder->Create(CRect(0, 60, 80, 100));
        pBorder->ApplyStyleIndex(15);
        auto* pScale = new CFOPScaleRefShape;
        pScale->Create(CRect(100, 0, 140, 100));
        pScale->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, CString(u"bar"));
        auto* pLabel = new CFOGisLabelShape;
        pLabel->Create(CRect(200, 0, 260, 20), CString(u"Town"));
        auto* pApex = new FigTestApexShape;
        pApex->Create(CRect(0, 200, 100, 280));
        // The arguments are an offset, not a position: the apex starts at x = 0 + 100 / 4 = 25 and
        // moves by 30 to 55. Its y stays on the top edge at 200, which is the point checked after
        // loading.
        pApex->MoveAnchor(30, 0);
        // The casts give the braced list a single element type. The test does not release these
        // shapes after AddShape, as the page holds them from then on.
        for (CFODrawShape* p : {static_cast<CFODrawShape*>(pRect), static_cast<CFODrawShape*>(pBorder),
                                static_cast<CFODrawShape*>(pScale), static_cast<CFODrawShape*>(pLabel),
                                static_cast<CFODrawShape*>(pApex)})
            ASSERT_TRUE(page.AddShape(p));
        bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    }
    CFODataModel back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    // This must be an assertion that stops the test, because the lines below index five shapes.
    ASSERT_EQ(back.GetShapeCount(), 5);
    const char* const names[] = {"CFORectShape", "CFOPBorderShape", "CFOPScaleRefShape", "CFOGisLabelShape",
                                 "FigTestApexShape"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(back.GetShapeAt(i)->GetRuntimeClass()->m_lpszClassName, names[i]);
    auto* pApex = dynamic_cast<FigTestApexShape*>(back.GetShapeAt(4));
    ASSERT_TRUE(pApex);
    EXPECT_EQ(pApex->GetAnchorPoint(), CPoint(55, 200));
    // Storing the loaded page must give the first bytes again. A field that is written but not
    // read back, or read in another order, would tend to show up here.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
}

TEST(FigureFrame, SchemaZeroClassStoredAsSchemaOneIsRefused)
{
    FigPtr<CFOPBorderShape> border = NewFigure<CFOPBorderShape>(CRect(0, 0, 50, 50));
    std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(border.get()); });
    ASSERT_GE(bytes.size(), 4u);
    // The archive starts with a two-byte new-class tag, so the low byte of the little-endian
    // schema word is at offset 2. Changing that byte alone turns schema 0 into schema 1.
    ASSERT_EQ(bytes[2], 0);  // the schema word after the new-class tag
    bytes[2] = 1;
    try {
        // The exception is expected from this call, so the failure on the next line is reached
        // only when the object was accepted.
        LoadBytes(bytes, [](CArchive& ar) { ar.ReadObject(nullptr); });
        ADD_FAILURE() << "read a schema-0 class stored as schema 1";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
    // The versionable rectangle takes any stored schema.
    FigPtr<CFORectShape> rect = NewFigure<CFORectShape>(CRect(0, 0, 50, 50));
    bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(rect.get()); });
    // The rectangle is stored with schema 1, so 7 is a number that its class record does not have.
    bytes[2] = 7;
    CObject* pRead = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { pRead = ar.ReadObject(nullptr); });
    auto* pRect = dynamic_cast<CFORectShape*>(pRead);
    ASSERT_TRUE(pRect);
    // Taking one reference and dropping it again frees the object that the archive created.
    pRect->AddRef();
    pRect->Release();
}

TEST(FigureFrame, SingleShapeFilesLoadWholeOrNotAtAll)
{
    TempFolder folder;
    const std::string path = folder / "shape.bin";
    const CString strPath = CString::FromUtf8(path);
    FigPtr<FigTestApexShape> apex = NewFigure<FigTestApexShape>(CRect(0, 0, 100, 80));
    apex->MoveAnchor(40, 0);
    ASSERT_TRUE(apex->SaveToFile(strPath));
    // The target starts from another rectangle, so equal points and an equal anchor can come only
    // from the file.
    FigPtr<FigTestApexShape> back = NewFigure<FigTestApexShape>(CRect(5, 5, 25, 25));
    ASSERT_TRUE(back->LoadFromFile(strPath));
    EXPECT_EQ(FigPoints(back->GetPointArray(), 3), FigPoints(apex->GetPointArray(), 3));
    EXPECT_EQ(back->GetAnchorPoint(), apex->GetAnchorPoint());

    struct Case {
        const char* what;
        int nSize;  // -1 missing
        BOOL bResult;
    };
    QFile file(QString::fromStdString(path));
    // An empty file counts as a successful load that changes nothing, while a cut or missing one
    // returns FALSE. In all three cases the shape must keep its earlier outline and anchor. The
    // missing case is last because it removes the file.
    for (const Case c : {Case{"empty", 0, TRUE}, Case{"cut short", 40, FALSE}, Case{"missing", -1, FALSE}}) {
        if (c.nSize < 0) {
            ASSERT_TRUE(file.remove());
        } else {
            // The file is written whole again for each case. Without this the second case would
            // grow the emptied file to 40 bytes of padding instead of cutting a real one.
            ASSERT_TRUE(apex->SaveToFile(strPath));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.resize(c.nSize));
            file.close();
        }
        FigPtr<FigTestApexShape> kept = NewFigure<FigTestApexShape>(CRect(5, 5, 25, 25));
        const std::string before = FigPoints(kept->GetPointArray(), 3);
        EXPECT_EQ(kept->LoadFromFile(strPath), c.bResult) << c.what;
        EXPECT_EQ(FigPoints(kept->GetPointArray(), 3), before) << c.what;
        // The anchor of the untouched shape: x = 5 + (25 - 5) / 4 = 10 on the top edge at y = 5.
        EXPECT_EQ(kept->GetAnchorPoint(), CPoint(10, 5)) << c.what;
    }
}

// Every class of the frame, made by its class record from a mirrored rectangle: its copy and
// its single-shape file carry the whole state (the file of the copy, and of the shape read
// back, is the original's byte for byte); an empty file changes nothing, a missing one fails.
TEST(FigureFrame, EveryClassCopiesAndStoresItsWholeState)
{
    const char* const classes[] = {
        "CFODiamondShape", "CFORightTriangleShape", "CFOOctagonShape", "CFOHexagonShape", "CFOPentagonShape",
        "CFOCubeShape", "CFOBevelShape", "CFORectCalloutShape", "CFOTriangleShape", "CFORondCalloutShape",
        "CFOCanShape", "CFOFiveStarShape", "CFOEllipseShape", "CFOEllipseShape2", "CFORoundRectShape",
        "CFORectShape", "CFOPBorderShape", "CFOPScaleRefShape", "CFOGisLabelShape", "CFOCaptionShape",
        "CFOAutoFontTextShape", "CFOPolygonShape", "CFOPWaterHighShape", "CFOPPolygonButtonShape",
        "CFORightArrowShape", "CFOTopArrowShape", "CFOLeftRightArrowShape", "CFOUpDownArrowShape",
        "CFOQuadArrowShape", "CFOLeftRightUpArrowShape", "CFOCornerShape", "CFOCrossShape",
        "CFOParallelogramShape", "CFOTrapezoidShape", "CFOPRoundCalloutShape", "CFOPRectCalloutShape",
        "CFOPCloudCalloutShape", "CFOPCloudShape", "CFOPAdvAnchorShape", "CFOPNewSingleArrowShape",
        "CFOPNewReverseSingleArrowShape", "CFOPNewDoubleArrowShape", "CFOPCommShape", "CFOPExtLineShape",
        "CFOPLiquidLineShape", "CFOLineShape", "CFOPFontworkShape", "CFOPNewAnchorLineShape", "CFOPipeShape",
        "CFOPNewPipeShape", "CFOPMovePathShape", "CFOPathShape"};
    TempFolder folder;
    const std::string path = folder / "shape.bin";
    const CString strPath = CString::FromUtf8(path);
    WriteText(folder / "empty.bin", "");
    auto make = [](const char* pszClass) {
        // An object that is not a draw shape, or no object at all, ends as a null pointer. The
        // caller's assertion then reports it under the class name given to SCOPED_TRACE.
        auto* p = dynamic_cast<CFODrawShape*>(CRuntimeClass::CreateObject(pszClass));
        if (p)
            p->AddRef();
        return FigPtr<CFODrawShape>(p);
    };
    // The single-shape file of a shape.
    auto stored = [&](CFODrawShape& shape) { return shape.SaveToFile(strPath) ? ReadText(path) : std::string(); };
    for (const char* pszClass : classes) {
        SCOPED_TRACE(pszClass);
        FigPtr<CFODrawShape> p = make(pszClass);
        ASSERT_TRUE(p);
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, pszClass);
        // The type is noted before Create, so the check after it shows that Create leaves it
        // alone.
        const int nType = p->GetShapeType();
        p->Create(CRect(110, 60, 10, 20), CString(u"Cap"));
        EXPECT_EQ(p->GetShapeType(), nType);
        const std::string bytes = stored(*p);
        // A failed save yields an empty string. Without this stop, two failed saves would compare
        // as equal further down.
        ASSERT_FALSE(bytes.empty());

        FigPtr<CFODrawShape> pCopy(p->Copy());
        ASSERT_TRUE(pCopy);
        pCopy->AddRef();
        EXPECT_EQ(pCopy->GetRuntimeClass(), p->GetRuntimeClass());
        EXPECT_EQ(pCopy->GetShapeType(), nType);
        // A copy makes its arrow ends afresh; laid out, they have their outlines again.
        pCopy->UpdateBounds();
        // The comparison is made inside EXPECT_TRUE, so a mismatch does not print two binary files
        // into the log.
        EXPECT_TRUE(stored(*pCopy) == bytes) << "the copy";

        // Storing the copy has just overwritten the shared path, so the original is saved again
        // before it is read back.
        ASSERT_TRUE(p->SaveToFile(strPath));
        // This shape has not been through Create, so its geometry and caption have to come from
        // the file.
        FigPtr<CFODrawShape> pBack = make(pszClass);
        ASSERT_TRUE(pBack->LoadFromFile(strPath));
        EXPECT_TRUE(stored(*pBack) == bytes) << "read back";

        EXPECT_TRUE(pBack->LoadFromFile(CString::FromUtf8(folder / "empty.bin")));
        EXPECT_FALSE(pBack->LoadFromFile(CString::FromUtf8(folder / "missing.bin")));
        // Neither the empty nor the missing file may leave a trace, so the shape still stores the
        // same bytes.
        EXPECT_TRUE(stored(*pBack) == bytes) << "after an empty and a missing file";
    }
}

TEST(FigureFrame, AdjustableAnchorHandleMoveTrackAndOldFiles)
{
    FigPtr<FigTestApexShape> apex = NewFigure<FigTestApexShape>(CRect(0, 0, 100, 80));
    EXPECT_EQ(apex->GetAnchorPoint(), CPoint(25, 0));
    CFOShapeHandleList handles;
    apex->AddExtraHandles(&handles);
    ASSERT_EQ(handles.GetHandleCount(), 1);
    EXPECT_EQ(handles.GetHandle(0)->GetType(), 14);
    EXPECT_EQ(handles.GetHandle(0)->GetPoint(), CPoint(25, 0));

    // Tracking changes nothing; the move clamps to the base edge and keeps y.
    EXPECT_TRUE(apex->TrackAnchor(500, 30));
    // The apex at 25 plus 500 is 525, cut to the right end of the base at 100; the 30 in y is
    // dropped. The result goes to the track points, while the real outline checked next stays at
    // 25.
    EXPECT_EQ(CPoint(apex->GetTrackPointArray()[0]), CPoint(100, 0));
    EXPECT_EQ(CPoint(apex->GetPointArray()[0]), CPoint(25, 0));
    EXPECT_TRUE(apex->MoveAnchor(-500, 30));
    // 25 - 500 = -475 is cut to the left end of the base at 0.
    EXPECT_EQ(apex->GetAnchorPoint(), CPoint(0, 0));
    EXPECT_EQ(CPoint(apex->GetPointArray()[0]), CPoint(0, 0));

    // A file older than format 13 holds no anchor: it comes from the outline point, and what
    // follows belongs to the next object.
    apex->MoveAnchor(60, 0);
    // Three recognisable numbers show how much the anchor read consumes: the next LONG is 7 if it
    // took nothing and 0x12345678 if it took an x and a y.
    const std::vector<BYTE> bytes = StoreBytes([](CArchive& ar) { ar << LONG(7) << LONG(9) << LONG(0x12345678); });
    struct Case {
        int nFormat;
        CPoint anchor;
        LONG nNext;
    };
    // Format 12 runs first, while the apex is still at 60 from the move above. For format 13 the
    // stored pair is taken as it stands: y = 9 lies off the top edge and is not clamped to 0.
    for (const Case c : {Case{12, CPoint(60, 0), 7}, Case{13, CPoint(7, 9), 0x12345678}}) {
        LONG nNext = 0;
        LoadBytes(bytes, [&](CArchive& ar) {
            apex->ReadAnchorAs(ar, c.nFormat);
            ar >> nNext;
        });
        EXPECT_EQ(apex->GetAnchorPoint(), c.anchor) << c.nFormat;
        EXPECT_EQ(nNext, c.nNext) << c.nFormat;
    }
}

TEST(FigureFrame, DefaultAnchorDistanceIsZeroUntilACanvasSetsIt)
{
    // The distance is shared by the whole process, so this check relies on no earlier test having
    // left a value behind.
    EXPECT_EQ(FOGetDefaultAnchorDistance(), 0);
    FOSetDefaultAnchorDistance(38);
    EXPECT_EQ(FOGetDefaultAnchorDistance(), 38);
    // Puts the starting value back for the tests that follow.
    FOSetDefaultAnchorDistance(0);
}

// --- Rectangles

TEST(FigureRect, HotSpotHidesBodyAndShadowOutsideDesignModeOnly)
{
    struct Case {
        BOOL bDesign, bHotSpot;
        bool bBody;
    };
    // Of the four combinations only a hot spot outside design mode hides the shape; either
    // condition alone leaves it visible.
    for (const Case c : {Case{TRUE, TRUE, true}, Case{FALSE, TRUE, false}, Case{FALSE, FALSE, true},
                         Case{TRUE, FALSE, true}}) {
        FigPage page(c.bDesign);
        // A new shape, as one read from a file, has its check armed.
        FigPtr<CFORectShape> back = NewFigure<CFORectShape>(CRect(10, 10, 60, 40), CString(u"Hot"));
        back->SetBkColor(0x0000FF);
        back->SetPropBool(P_ID_SHADOW, TRUE);
        back->SetPropInt(P_ID_SHADOW_BRUSHTYPE, 1);
        // The mark has to be set before the first draw in run mode, because that draw uses up the
        // check, as the next test shows.
        back->SetPropBool(P_ID_HOTSPOT, c.bHotSpot);
        back->SetModel(&page.page);
        CImageDC dc(100, 70);
        dc.FillSolidRect(0, 0, 100, 70, 0xFFFFFF);
        back->OnDraw(&dc);
        EXPECT_EQ(FigPixel(dc, 20, 15) == COLORREF(0x0000FF), c.bBody) << c.bDesign << c.bHotSpot;
        // The body ends at 60 and 40, so a pixel at (62, 42) lies outside it and can be coloured
        // by the shadow alone.
        EXPECT_EQ(FigPixel(dc, 62, 42) != COLORREF(0xFFFFFF), c.bBody) << "shadow " << c.bDesign << c.bHotSpot;
        back->SetModel(nullptr);
    }
}

TEST(FigureRect, HotSpotSetAfterAFirstDrawKeepsTheShapeUntilLoadOrCopy)
{
    FigPage page(FALSE);
    FigPtr<CFORectShape> rect = NewFigure<CFORectShape>(CRect(10, 10, 60, 40));
    rect->SetBkColor(0x00FF00);
    rect->SetModel(&page.page);
    CImageDC dc(80, 60);
    rect->OnDraw(&dc);
    // The first draw found no mark and disarmed the check, so the property set on the next line is
    // not looked at by this object again.
    EXPECT_EQ(rect->GetHotSpotCheck(), 0);
    rect->SetPropBool(P_ID_HOTSPOT, TRUE);
    // The canvas is wiped so that green at the probe must come from the second draw and not be
    // left from the first.
    dc.FillSolidRect(0, 0, 80, 60, 0xFFFFFF);
    rect->OnDraw(&dc);
    EXPECT_EQ(FigPixel(dc, 30, 20), COLORREF(0x00FF00));

    FigPtr<CFODrawShape> copy(rect->Copy());
    copy->AddRef();
    copy->SetModel(&page.page);
    dc.FillSolidRect(0, 0, 80, 60, 0xFFFFFF);
    copy->OnDraw(&dc);
    // The copy takes over the mark but starts with its check armed, so its very first draw in run
    // mode leaves the canvas white.
    EXPECT_EQ(FigPixel(dc, 30, 20), COLORREF(0xFFFFFF));
    copy->SetModel(nullptr);

    // Read again from its own file, the shape reads its mark again.
    TempFolder folder;
    const CString strPath = CString::FromUtf8(folder / "rect.bin");
    ASSERT_TRUE(rect->SaveToFile(strPath));
    // Loading into the same object arms the check again, and the mark now comes back from the
    // file, so the draw below leaves no body.
    ASSERT_TRUE(rect->LoadFromFile(strPath));
    dc.FillSolidRect(0, 0, 80, 60, 0xFFFFFF);
    rect->OnDraw(&dc);
    EXPECT_EQ(FigPixel(dc, 30, 20), COLORREF(0xFFFFFF));
    // The same shape shows again once the page is in design mode, so the mode is asked at drawing
    // time and not fixed when the check is made.
    page.page.SetDesignMode(TRUE);
    rect->OnDraw(&dc);
    EXPECT_EQ(FigPixel(dc, 30, 20), COLORREF(0x00FF00));
    rect->SetModel(nullptr);
}

TEST(FigureBorder, NewBorderStateTextNamesTheStyleItDraws)
{
    FigPtr<CFOPBorderShape> border = NewFigure<CFOPBorderShape>(CRect(0, 0, 40, 40));
    CString strText, strList;
    ASSERT_TRUE(border->GetPropString(strText, P_ID_STATE_VALUE));
    // The state text is the entry of the state list at the zero-based border type: None is 0,
    // Single In is 1, Single Out is 2.
    EXPECT_EQ(strText.ToUtf8(), "Single Out");
    int nType = -1;
    ASSERT_TRUE(border->GetPropInt(nType, P_ID_BORDER_TYPE));
    EXPECT_EQ(nType, 2);
    ASSERT_TRUE(border->GetPropString(strList, P_ID_STATE_STRING));
    // The entries are separated by @. The first 24 characters are 5 for None@, 10 for Single In@
    // and 9 of the third name, which is why it breaks off.
    EXPECT_EQ(strList.Left(24).ToUtf8(), "None@Single In@Single Ou");
    // The variable starts with the opposite of the expected value, so a call that succeeds without
    // filling it in still fails the check.
    BOOL bRotate = FALSE;
    ASSERT_TRUE(border->GetPropBool(bRotate, P_ID_ROTATEPROTECT));
    EXPECT_TRUE(bRotate);
    EXPECT_EQ(border->GetBkColor(), FOGetGlobalResources().m_crBtnFace);

    border->ApplyStyleIndex(14);
    // ApplyStyleIndex must change the number and the text together; a text left at the old style
    // would show here.
    ASSERT_TRUE(border->GetPropString(strText, P_ID_STATE_VALUE));
    EXPECT_EQ(strText.ToUtf8(), "Etched");
    ASSERT_TRUE(border->GetPropInt(nType, P_ID_BORDER_TYPE));
    EXPECT_EQ(nType, 14);
}

TEST(FigureBorder, StylesPaintTheirFramesWithTheSystemColours)
{
    const FOGlobalResources& res = FOGetGlobalResources();
    // The background is a colour that no probe expects, so an unpainted pixel cannot pass for a
    // frame colour.
    const COLORREF kBack = 0x123456, kPen = 0x0000C0;
    const COLORREF face = res.m_crBtnFace, shadow = res.m_crBtnShadow, highlight = res.m_crBtnHilite;
    // The frames lie on the normal bound rectangle (20, 20, 60, 60): from 20 to 59.
    struct Probe {
        int x, y;
        COLORREF cr;
    };
    struct Case {
        int nStyle;
        std::vector<Probe> probes;
    };
    // All probes lie on the row y = 30, away from the corners, so each meets a vertical edge or
    // the filled middle. Style 1 also paints at 19 and 60, one pixel outside the rectangle. Number
    // 17 is past the last style and still fills the body with the face colour.
    const Case cases[] = {
        {0, {{30, 30, face}}},
        {1, {{20, 30, 0}, {19, 30, shadow}, {59, 30, 0xFFFFFF}, {60, 30, face}}},
        {2, {{20, 30, 0xFFFFFF}, {59, 30, 0}, {21, 30, face}, {58, 30, shadow}}},
        {3, {{20, 30, shadow}, {21, 30, 0}, {22, 30, face}, {23, 30, 0xFFFFFF}, {24, 30, face}}},
        {4, {{20, 30, 0xFFFFFF}, {21, 30, face}, {22, 30, face}, {23, 30, shadow}, {24, 30, 0}}},
        {9, {{20, 30, kPen}, {21, 30, kPen}, {22, 30, face}}},
        {10, {{20, 30, highlight}, {21, 30, kPen}, {22, 30, res.m_cr3dDkShadow}}},
        {11, {{21, 30, kPen}}},
        {15, {{20, 30, shadow}, {21, 30, kPen}, {22, 30, highlight}}},
        {16, {{20, 30, kPen}, {59, 30, kPen}, {21, 30, face}}},
        {17, {{30, 30, face}}},
    };
    for (const Case& c : cases) {
        FigPtr<CFOPBorderShape> border = NewFigure<CFOPBorderShape>(CRect(20, 20, 60, 60), CString(u"Never"));
        border->SetLineColor(kPen);
        border->SetPropInt(P_ID_BORDER_TYPE, c.nStyle);
        CImageDC dc(90, 90);
        dc.FillSolidRect(0, 0, 90, 90, kBack);
        border->OnDraw(&dc);
        for (const Probe& p : c.probes)
            EXPECT_EQ(FigPixel(dc, p.x, p.y), p.cr) << "style " << c.nStyle << " at " << p.x << "," << p.y;
        EXPECT_EQ(FigPixel(dc, 5, 5), kBack);
    }
}

TEST(FigureBorder, WidePenShowsInOutlineStylesAndTheCaptionNeverDraws)
{
    FigPtr<CFOPBorderShape> border = NewFigure<CFOPBorderShape>(CRect(20, 20, 60, 60), CString(u"WWWW"));
    border->SetLineWidth(5);
    border->SetLineColor(0x0000FF);
    // Body and canvas are both white, so any other colour found inside must be ink from the
    // caption or the pen.
    border->SetBkColor(0xFFFFFF);
    border->SetPropInt(P_ID_BORDER_TYPE, 0);
    CImageDC dc(90, 90);
    dc.FillSolidRect(0, 0, 90, 90, 0xFFFFFF);
    border->OnDraw(&dc);
    dc.Flush();
    const QImage* pImage = dc.GetImage();
    int nInked = 0;
    // The scan leaves out 5 pixels along each side of the 20 to 60 square, which keeps it to the
    // middle, where the caption would be.
    for (int y = 25; y < 55; ++y)
        for (int x = 25; x < 55; ++x)
            nInked += pImage->pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_EQ(nInked, 0);  // no caption text

    border->SetPropInt(P_ID_BORDER_TYPE, 16);
    border->OnDraw(&dc);
    dc.FillSolidRect(0, 0, 90, 90, 0xFFFFFF);
    // A green body makes the red pen stand out at both probes below.
    border->SetBkColor(0x00FF00);
    border->OnDraw(&dc);
    EXPECT_EQ(FigPixel(dc, 59, 40), COLORREF(0x0000FF));
    // Column 57 is two pixels in from the edge column 59, so a pen one pixel wide on that edge
    // would leave it green.
    EXPECT_EQ(FigPixel(dc, 57, 40), COLORREF(0x0000FF));  // the wide pen reaches inside
}

TEST(FigureBorder, TheSeventeenStylesMatchTheirReference)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    constexpr int kCell = 40;
    // Six columns by three rows make 18 cells for 17 styles, so the last cell stays white.
    CImageDC dc(6 * kCell, 3 * kCell);
    dc.FillSolidRect(0, 0, 6 * kCell, 3 * kCell, 0xFFFFFF);
    for (int nStyle = 0; nStyle <= 16; ++nStyle) {
        // Style 8 goes to column 8 % 6 = 2 and row 8 / 6 = 1, so x = 86 and y = 46, and its square
        // ends at 114 and 74. The margin of 6 inside each cell leaves room for frames that paint
        // beyond their rectangle. Changing this layout makes the stored image invalid.
        const int x = nStyle % 6 * kCell + 6, y = nStyle / 6 * kCell + 6;
        FigPtr<CFOPBorderShape> border = NewFigure<CFOPBorderShape>(CRect(x, y, x + kCell - 12, y + kCell - 12));
        border->SetLineColor(0x0080FF);
        border->SetPropInt(P_ID_BORDER_TYPE, nStyle);
        border->OnDraw(&dc);
    }
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), kFigureRefs, "border_styles.png");
}

TEST(FigureScaleRef, ValueClampsAndReachesTheLinkedShape)
{
    struct Case {
        double dValue, dMin, dMax, dExpected;
    };
    // The cases are above the range, below it, inside it, and a range of no width, where 70 can
    // only become 50.
    for (const Case c : {Case{150, 0, 100, 100}, Case{-5, 0, 100, 0}, Case{42, 0, 100, 42}, Case{70, 50, 50, 50}}) {
        CFODataModel page;
        auto* pTarget = new CFORectShape;
        pTarget->Create(CRect(0, 0, 10, 100));
        // The target's range is wide enough for each raw value, so its own limits do not disturb
        // the comparison.
        pTarget->SetPropDouble(P_ID_EXT_MINVALUE, -1000);
        pTarget->SetPropDouble(P_ID_EXT_MAXVALUE, 1000);
        pTarget->SetPropString(P_ID_ID1, CString(u"bar"));
        page.AddShape(pTarget);
        auto* pGauge = new CFOPScaleRefShape;
        pGauge->Create(CRect(20, 0, 30, 100));
        pGauge->SetPropDouble(P_ID_EXT_MINVALUE, c.dMin);
        pGauge->SetPropDouble(P_ID_EXT_MAXVALUE, c.dMax);
        pGauge->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, CString(u"bar"));
        page.AddShape(pGauge);
        const CRect rcTarget = pTarget->GetBoundRect();
        double d = c.dValue;
        pGauge->ClampValue(&d);
        EXPECT_DOUBLE_EQ(pGauge->GetValue(), c.dExpected) << c.dValue;
        EXPECT_EQ(pGauge->GetLinkedShape(), pTarget);
        // The linked shape receives the value as it was passed in, not the clamped one: for 150
        // the gauge holds 100 and the target 150.
        EXPECT_DOUBLE_EQ(pTarget->GetValue(), c.dValue);
        // Driving the value must not move or resize the target.
        EXPECT_EQ(pTarget->GetBoundRect(), rcTarget);
    }
    // With no key nothing else happens.
    FigPtr<CFOPScaleRefShape> lone = NewFigure<CFOPScaleRefShape>(CRect(0, 0, 10, 10));
    double d = 150;
    lone->ClampValue(&d);
    // No range was set here, so 150 is cut to the gauge's default maximum of 100.
    EXPECT_DOUBLE_EQ(lone->GetValue(), 100);
    EXPECT_EQ(lone->GetLinkedShape(), nullptr);
    EXPECT_TRUE(lone->GetPropLinkMovePathKey().IsEmpty());
}

TEST(FigureScaleRef, ChildOfACompositeFindsItsSiblingByName)
{
    FigPtr<CFOCompositeShape> group(new CFOCompositeShape);
    group->AddRef();
    auto* pTarget = new CFORectShape;
    pTarget->Create(CRect(0, 0, 10, 100));
    pTarget->SetPropString(P_ID_NAME, CString(u"Needle"));
    auto* pOther = new CFORectShape;
    pOther->Create(CRect(0, 0, 10, 100));
    // This sibling differs only in case and is added first, so a search that ignored case would
    // return it instead of the target.
    pOther->SetPropString(P_ID_NAME, CString(u"needle"));
    auto* pGauge = new CFOPScaleRefShape;
    pGauge->Create(CRect(20, 0, 30, 100));
    // The same link property that matches P_ID_ID1 on a page is matched against P_ID_NAME among
    // the children of a composite.
    pGauge->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, CString(u"Needle"));
    group->AddChild(pOther);
    group->AddChild(pTarget);
    group->AddChild(pGauge);
    EXPECT_EQ(group->FindChildByName(CString(u"Needle")), pTarget);
    EXPECT_EQ(group->FindChildByName(CString(u"NEEDLE")), nullptr);
    double d = 30;
    pGauge->ClampValue(&d);
    EXPECT_EQ(pGauge->GetLinkedShape(), pTarget);
    EXPECT_DOUBLE_EQ(pTarget->GetValue(), 30);
}

TEST(FigureScaleRef, TheLinkedShapeFollowsTheKeyAndLeavesWithItsShape)
{
    CFODataModel page;
    // The returned pointer is not an owner. The page holds the shape, so the pointer must not be
    // followed after RemoveShape.
    const auto addBar = [&page](const char16_t* pszKey) {
        auto* p = new CFORectShape;
        p->Create(CRect(0, 0, 10, 100));
        p->SetPropString(P_ID_ID1, CString(pszKey));
        page.AddShape(p);
        return p;
    };
    CFORectShape* pFirst = addBar(u"bar");
    CFORectShape* pSecond = addBar(u"baz");
    auto* pGauge = new CFOPScaleRefShape;
    pGauge->Create(CRect(20, 0, 30, 100));
    pGauge->SetPropString(P_ID_ID1, CString(u"gauge"));
    page.AddShape(pGauge);
    struct Step {
        const char16_t* pszKey;
        CFORectShape* pRemove;  // before the value
        double dValue;
        CFORectShape* pExpected;
    };
    // One gauge goes through all the steps in order, so a link remembered from an earlier step
    // would show up. Each step uses a different value, so a target that was not driven cannot
    // match by chance.
    const Step steps[] = {
        {u"bar", nullptr, 30, pFirst},
        {u"baz", nullptr, 40, pSecond},
        {u"", nullptr, 45, nullptr},
        {u"bar", nullptr, 47, pFirst},
        // A key naming the gauge itself drives nothing else.
        {u"gauge", nullptr, 48, nullptr},
        // The shape of the last value leaves the page and is freed.
        {u"bar", pFirst, 50, nullptr},
    };
    for (const Step& step : steps) {
        pGauge->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, CString(step.pszKey));
        // The removal comes after the key is set and before the value is passed, so the key names
        // a shape that is no longer on the page. The gauge must look it up anew and find nothing.
        if (step.pRemove)
            ASSERT_TRUE(page.RemoveShape(step.pRemove));
        double d = step.dValue;
        pGauge->ClampValue(&d);
        EXPECT_EQ(pGauge->GetLinkedShape(), step.pExpected) << step.dValue;
        // The last step expects no shape, so the freed one is not touched here.
        if (step.pExpected)
            EXPECT_DOUBLE_EQ(step.pExpected->GetValue(), step.dValue);
    }
}

TEST(FigureScaleRef, BodyShowsOnlyInDesignModeAndTheMapLabelOnlyItsShadowAndCaption)
{
    struct Case {
        bool bScale;  // else the map label
        int nMode;    // 0 no page, 1 design, 2 run
        bool bBody;
    };
    for (const Case c : {Case{true, 0, false}, Case{true, 1, true}, Case{true, 2, false}, Case{false, 1, false},
                         Case{false, 2, false}}) {
        FigPage page(c.nMode == 1);
        // The two branches create different classes, so both are cast to the common base that the
        // conditional expression needs.
        FigPtr<CFORectShape> shape(c.bScale ? static_cast<CFORectShape*>(new CFOPScaleRefShape)
                                            : static_cast<CFORectShape*>(new CFOGisLabelShape));
        shape->AddRef();
        // No caption is given, so text cannot colour the probe in the middle.
        shape->Create(CRect(10, 10, 60, 40));
        shape->SetBkColor(0x0000FF);
        shape->SetPropBool(P_ID_SHADOW, TRUE);
        shape->SetPropInt(P_ID_SHADOW_BRUSHTYPE, 1);
        // In mode 0 the shape stays without a model, and the scale reference then hides its body
        // just as it does in run mode.
        if (c.nMode)
            shape->SetModel(&page.page);
        CImageDC dc(80, 60);
        dc.FillSolidRect(0, 0, 80, 60, 0xFFFFFF);
        shape->OnDraw(&dc);
        EXPECT_EQ(FigPixel(dc, 30, 20) == COLORREF(0x0000FF), c.bBody) << c.bScale << c.nMode;
        // Unlike a hidden hot spot, which loses its shadow as well, these two classes keep the
        // shadow in each of the five cases.
        EXPECT_NE(FigPixel(dc, 62, 42), COLORREF(0xFFFFFF)) << "shadow " << c.bScale << c.nMode;
        shape->SetModel(nullptr);
    }
}

