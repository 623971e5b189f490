// Coordinates at the ends of the int range through the geometry of links, paths and
// composites: every measure stays defined (the sanitizers report nothing), and the measures that
// have an answer give it.
#include "../support/tempfolder.h"
#include "archive_bytes.h"
#include "dc.h"
#include "exception.h"
#include "figures/forectshape.h"
#include "geometry/foarea.h"
#include "geometry/fopsimplepolygon.h"
#include "lines/fopathshape.h"
#include "links/foanimatedlinkshape.h"
#include "links/foarrowflowlinkshape.h"
#include "links/fobandlinkshape.h"
#include "links/fobezierlinkshape.h"
#include "links/focenterarrowlink.h"
#include "links/focontrollinkshape.h"
#include "links/focornerlinkshape.h"
#include "links/fouprightlinkshape.h"
#include "links/folinkshape.h"
#include "page/foarchivefile.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/foshapehandle.h"
#include "shape/fostoredrange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Release {
    void operator()(CFODrawShape* p) const { p->Release(); }
};
template <class T>
using Ptr = std::unique_ptr<T, Release>;

template <class T>
Ptr<T> Held(T* p)
{
    p->AddRef();
    return Ptr<T>(p);
}

struct Extreme {
    const char* what;
    CPoint a, b;
};

constexpr int kFound = -16777116;  // a coordinate a damaged template carried

const Extreme kExtremes[] = {
    {"the int range corner to corner", CPoint(INT_MIN, INT_MIN), CPoint(INT_MAX, INT_MAX)},
    {"the int range across", CPoint(INT_MAX, INT_MIN), CPoint(INT_MIN, INT_MAX)},
    {"a horizontal span of the range", CPoint(INT_MIN, 0), CPoint(INT_MAX, 0)},
    {"a vertical span of the range", CPoint(0, INT_MAX), CPoint(0, INT_MIN)},
    {"the found coordinates", CPoint(kFound, kFound), CPoint(-kFound, -kFound)},
    {"1 << 24 from the origin", CPoint(0, 0), CPoint(1 << 24, 1 << 24)},
    {"1 << 24 both ways", CPoint(-(1 << 24), 1 << 24), CPoint(1 << 24, -(1 << 24))},
    {"a negative size", CPoint(1 << 24, 1 << 24), CPoint(-(1 << 24), INT_MIN)},
    {"a negative size at the top", CPoint(INT_MAX, INT_MAX), CPoint(0, 0)},
};

// Rectangles as far as a template can store them.
constexpr LONG kStored = kFOMaxStoredCoordinate;
const Extreme kStoredExtremes[] = {
    {"the stored range corner to corner", CPoint(-kStored, -kStored), CPoint(kStored, kStored)},
    {"a thin horizontal span of the stored range", CPoint(-kStored, -2), CPoint(kStored, 2)},
    {"a thin vertical span of the stored range", CPoint(-2, -kStored), CPoint(2, kStored)},
    {"a negative size across the stored range", CPoint(kStored, kStored), CPoint(-kStored, -kStored)},
};

// Link kinds with routes, curves, bands, marks and animations of their own.
const std::function<CFOLinkShape*()> kLinks[] = {
    [] { return new CFOLinkShape; },
    [] { return new CFOBezierLinkShape; },
    [] { return new CFOArrowFlowLinkShape; },
    [] { return new CFOAnimatedLinkShape; },
    [] { return new CFOPLiquidLinkShape; },
    [] { return new CFOPNewDoubleArrowLinkShape; },
    [] { return new CFOPNewCurveLinkShape; },
    [] { return new CFOPCenterArrowLink; },
    [] { return new CFOPExtBezierLinkShape; },
    [] { return new CFOPArcLinkShape; },
    [] { return new CFOPSideLinkShape; },
    [] { return new CFOPCurvedLinkShape; },
    [] { return new CFOPRoundUpRightLinkShape; },
};

bool Between(long long v, long long a, long long b) { return v >= std::min(a, b) && v <= std::max(a, b); }

const CPoint kFarPoints[] = {CPoint(0, 0), CPoint(INT_MAX, INT_MIN), CPoint(INT_MIN, INT_MAX)};

void Exercise(CFODrawShape& shape, const std::vector<CPoint>& points = {std::begin(kFarPoints), std::end(kFarPoints)},
              bool bDraw = true)
{
    shape.UpdateBounds();
    (void)shape.GetBoundRect();
    (void)shape.GetNormalBoundRect();
    CFOArea area;
    shape.BuildLabelArea(&area);
    CImageDC dc(64, 64);
    CRect rcText;
    int nFlag = 0;
    shape.GetTextBoxRect(rcText, &dc, nFlag);
    for (const CPoint& pt : points) {
        (void)shape.HitTestSpecial(pt);
        (void)shape.HitTestOpenLine(pt);
        (void)shape.HitTestLabel(pt);
    }
    if (bDraw)
        shape.OnDraw(&dc);
}

TEST(ExtremeGeometry, LinksMeasureTheirPath)
{
    for (const Extreme& e : kExtremes) {
        SCOPED_TRACE(e.what);
        for (bool bBent : {false, true}) {
            std::vector<POINT> points{e.a, e.b};
            if (bBent)
                points.insert(points.begin() + 1, POINT{e.b.x, e.a.y});
            for (const auto& make : kLinks) {
                Ptr<CFOLinkShape> link = Held(make());
                link->SetPointsAndPorts(points.data(), int(points.size()), nullptr, nullptr);
                link->SetCaption(CString(u"Route"));
                Exercise(*link);
                EXPECT_GE(link->GetPathLength(), 0);
                const CPoint mid = link->GetPathMidPoint();
                // The middle of the path lies near the span of the link's points (a curve's
                // controls included; a mark may sit beside it).
                CRect rcSpan(link->GetPoint(0), link->GetPoint(0));
                for (int i = 1; i < link->GetPointCount(); ++i) {
                    const CPoint pt = link->GetPoint(i);
                    rcSpan.SetRect(std::min<LONG>(rcSpan.left, pt.x), std::min<LONG>(rcSpan.top, pt.y),
                                   std::max<LONG>(rcSpan.right, pt.x), std::max<LONG>(rcSpan.bottom, pt.y));
                }
                rcSpan.InflateRect(100, 100);
                EXPECT_TRUE(Between(mid.x, rcSpan.left, rcSpan.right)) << mid.x;
                EXPECT_TRUE(Between(mid.y, rcSpan.top, rcSpan.bottom)) << mid.y;
            }
        }
    }
}

TEST(ExtremeGeometry, TheFoundLinkHasItsMiddleAtTheOrigin)
{
    const POINT points[] = {{kFound, kFound}, {-kFound, -kFound}};
    auto link = Held(new CFOLinkShape);
    link->SetPointsAndPorts(points, 2, nullptr, nullptr);
    const CPoint mid = link->GetPathMidPoint();
    EXPECT_LE(std::abs(mid.x), 1);
    EXPECT_LE(std::abs(mid.y), 1);
    // The whole diagonal, as far as the link's ends reach.
    EXPECT_NEAR(link->GetPathLength(), 47453049.0, 500.0);
}

TEST(ExtremeGeometry, PathsBoundTheirPoints)
{
    for (const Extreme& e : kExtremes) {
        SCOPED_TRACE(e.what);
        for (BOOL bClosed : {FALSE, TRUE}) {
            const POINT points[] = {e.a, {e.b.x, e.a.y}, e.b, {e.a.x, e.b.y}};
            auto path = Held(new CFOPathShape);
            path->CreateFromPoints(points, 4, bClosed);
            Exercise(*path);
            path->OffsetPosition(1, -1);
            path->Scale(2.0, 0.5, 0, 0);
            Exercise(*path);
        }
    }
}

// Figures as wide and high as the stored range: their outlines, leaders and label places
// stay defined.
TEST(ExtremeGeometry, FiguresSpanningTheStoredRange)
{
    constexpr LONG kMax = 0x3FFFFFFF;
    for (int nType : {84, 212, 220}) {
        SCOPED_TRACE(nType);
        Ptr<CFODrawShape> shape = Held(FONewShapeOfType(nType));
        ASSERT_NE(shape, nullptr);
        shape->Create(CRect(-kMax, -kMax, kMax, kMax), CString(u"Span"));
        Exercise(*shape);
        FOPSimpleCompositePolygon polygons;
        shape->GetOutlinePolygon(polygons);
        EXPECT_GT(polygons.GetCount(), 0);
    }
}

// A rectangle, an ellipse and a caption as large as the stored range, filled with each
// two-colour gradient kind: the fills stay defined, and the figures paint the DC.
TEST(ExtremeGeometry, GradientFillsOfShapesSpanningTheStoredRange)
{
    constexpr LONG kMax = 0x3FFFFFFF;
    const struct {
        int nType;
        bool bPaints;
    } rows[] = {{30, true}, {212, true}, {84, false}};
    for (const auto& r : rows) {
        Ptr<CFODrawShape> shape = Held(FONewShapeOfType(r.nType));
        ASSERT_NE(shape, nullptr);
        shape->Create(CRect(-kMax, -kMax, kMax, kMax), CString(u"Span"));
        shape->SetPropColor(P_ID_BK_COLOR, RGB(200, 0, 0));
        shape->SetPropColor(P_ID_PATTERNCOLOR, RGB(0, 0, 200));
        for (int nBrush = 42; nBrush <= 61; ++nBrush) {
            SCOPED_TRACE(testing::Message() << r.nType << " brush " << nBrush);
            shape->SetPropInt(P_ID_BURSHTYPE, nBrush);
            CImageDC dc(64, 64);
            shape->OnDraw(&dc);
            if (r.bPaints)
                EXPECT_NE(dc.GetPixel(32, 32), RGB(255, 255, 255));
        }
    }
}

// A shadow offset as large as a damaged template can state, for shapes at the ends of the stored
// range, and a font size no page can hold: the drawing stays defined.
TEST(ExtremeGeometry, ShadowsAndFontsPastTheRange)
{
    constexpr LONG kMax = 0x3FFFFFFF;
    const struct {
        int nType;
        CRect rc;
        int dx, dy;
    } rows[] = {
        {1, CRect(kMax - 40, kMax - 40, kMax - 2, kMax - 2), INT_MAX, INT_MAX},
        {212, CRect(kMax - 300, 0, kMax, 300), INT_MAX, 0},
        {84, CRect(-kMax, -kMax, -kMax + 40, -kMax + 40), INT_MIN, INT_MIN},
        {220, CRect(0, kMax - 40, 40, kMax), 0, INT_MAX},
        // Middle-mark links.
        {255, CRect(kMax - 300, 0, kMax, 300), INT_MAX, INT_MAX},
        {262, CRect(-kMax, -kMax, -kMax + 300, -kMax), INT_MIN, INT_MIN},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.nType);
        Ptr<CFODrawShape> shape = Held(FONewShapeOfType(r.nType));
        ASSERT_NE(shape, nullptr);
        shape->Create(r.rc, CString(u"Far"));
        shape->SetPropBool(P_ID_SHADOW, TRUE);
        shape->SetPropInt(P_ID_SHADOW_OFFSETX, r.dx);
        shape->SetPropInt(P_ID_SHADOW_OFFSETY, r.dy);
        shape->SetPropFloat(P_ID_FONT_POINTSIZE, 1e10f);
        CImageDC dc(64, 64);
        shape->OnDraw(&dc);
        EXPECT_GE(shape->GetFontPointSize(1e10, &dc, TRUE), 0);
        // A size in points is a length: the same wherever the DC's origin lies.
        EXPECT_EQ(shape->GetFontPointSize(12, &dc, TRUE), 16);
        dc.SetWindowOrg(500, -300);
        EXPECT_EQ(shape->GetFontPointSize(12, &dc, TRUE), 16);
        EXPECT_EQ(shape->GetFontPointSize(12, &dc, FALSE), 16);
    }
}

TEST(ExtremeGeometry, CompositesCarryTheirChildren)
{
    for (const Extreme& e : kExtremes) {
        SCOPED_TRACE(e.what);
        auto comp = Held(new CFOCompositeShape);
        auto* pChild = new CFORectShape;
        pChild->Create(CRect(e.a, e.b));
        comp->AddChild(pChild);
        auto* pSmall = new CFORectShape;
        pSmall->Create(CRect(0, 0, 10, 10));
        comp->AddChild(pSmall);
        Exercise(*comp);
        comp->SetPosition(CRect(e.b, e.a));
        comp->OffsetPosition(INT_MAX, INT_MIN);
        comp->Scale(3.0, -3.0, e.a.x, e.b.y);
        Exercise(*comp);
        (void)comp->ChildAtPoint(e.a);
    }
}

// What the designer's canvas asks of a selected shape on a design-mode page, and a print of
// the page: handles, the rotate handle and its frame, hits, the outline, a move and resizes.
void ExerciseOnPage(CFODataModel& page, CFODrawShape& shape, const Extreme& e, bool bDraw)
{
    const CRect rc(e.a, e.b);
    const std::vector<CPoint> points{e.a, e.b, rc.CenterPoint(), CPoint(e.a.x, e.b.y), CPoint(kStored, -kStored)};
    Exercise(shape, points, bDraw);
    CFOShapeHandleList handles;
    shape.AddExtraHandles(&handles);
    shape.AddRotateCenterHandle(&handles);
    shape.AddFrameHandles(&handles);
    shape.AddResizeHandles(&handles);
    shape.AddVertexHandles(&handles);
    CPoint ptHandle;
    (void)shape.GetRotateHandlePoint(ptHandle);
    POINT corners[4];
    (void)shape.GetReferenceCorners(corners);
    (void)shape.GetRotateCenter();
    FOPSimpleCompositePolygon polygons;
    shape.GetOutlinePolygon(polygons);
    for (const CPoint& pt : points)
        (void)page.HitTestShapes(pt);
    // A point the canvas clamped to the int range's ends.
    (void)page.HitTestShapes(CPoint(INT_MAX, INT_MIN));
    (void)page.HitTestShapes(CPoint(INT_MIN, INT_MAX));
    CFOCompList hits;
    (void)page.CollectShapesInRect(&hits, CRect(e.b, rc.CenterPoint()), TRUE, FALSE);
    CImageDC dc(64, 64);
    if (bDraw)
        (void)page.DrawShapesInRectPrint(&dc, CRect(-kStored, -kStored, kStored, kStored));

    page.MoveShape(&shape, 3, -3);
    for (int nHandle = 0; nHandle < 8; ++nHandle) {
        shape.ResetTrackPoints();
        shape.TrackRectHandle(shape.GetBoundRect(), nHandle, rc.CenterPoint(), 0, 0);
    }
    for (int nHandle : {21, 24, 27})
        page.ResizeShapeByHandle(&shape, CPoint(-5, 5), nHandle);
    Exercise(shape, points, bDraw);
    handles.RemoveAll();
    shape.AddResizeHandles(&handles);
    (void)shape.GetRotateHandlePoint(ptHandle);
}

// Every kind the factory makes, over rectangles as large as a template can store, read back
// from the archive into a design-mode page: what the designer and a print job do with it stays
// defined (the sanitizers report nothing), and so does a copy of it.
TEST(ExtremeGeometry, EveryShapeKindAtTheEndsOfTheStoredRange)
{
    // Kinds whose drawing at this size is not taken, and why.
    const struct {
        int nType;
        const char* pszWhy;
    } undrawn[] = {
        {204, "the wide line walks a million dashes a segment, seconds under the sanitizers"},
        {207, "the fitted font is searched by laying the text out at each size up to the box's height"},
        {230, "the wide link walks a million dashes a segment, as the wide line"},
        {231, "the corner link's wide dashes, as the wide line"},
        {269, "the liquid line takes minutes to draw at this size"},
    };
    int nKinds = 0;
    const FOShapeTypeInfo* pKinds = FOGetShapeTypeTable(&nKinds);
    ASSERT_GT(nKinds, 0);
    for (int nKind = 0; nKind < nKinds; ++nKind) {
        const int nType = pKinds[nKind].nType;
        const bool bDraw = std::none_of(std::begin(undrawn), std::end(undrawn), [&](const auto& u) { return u.nType == nType; });
        {
            Ptr<CFODrawShape> probe(FONewShapeOfType(nType));
            if (!probe)
                continue;
            probe->AddRef();
        }
        for (const Extreme& e : kStoredExtremes) {
            SCOPED_TRACE(testing::Message() << "type " << nType << ", " << e.what);
            CFODataModel made;
            CFODrawShape* pShape = FONewShapeOfType(nType);
            pShape->Create(CRect(e.a, e.b), CString(u"Far"));
            made.AddShape(pShape);
            // The page as read back; a kind whose outline reaches past its rectangle (a
            // callout's tail) is not written at the range's end, and is taken as made.
            CFODataModel loaded;
            CFODataModel* pPage = &made;
            try {
                const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { made.Serialize(ar); });
                LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
                pPage = &loaded;
            } catch (const CArchiveException&) {
            }
            CFODataModel& page = *pPage;
            page.SetDesignMode(TRUE);
            ASSERT_EQ(page.GetShapeCount(), 1);
            CFODrawShape& shape = *page.GetShapeAt(0);
            Ptr<CFODrawShape> copy = Held(shape.Copy());
            ExerciseOnPage(page, shape, e, bDraw);
            Exercise(*copy, {std::begin(kFarPoints), std::end(kFarPoints)}, bDraw);
        }
    }
}

// A page of one labelled link through the given points, as a page file.
std::vector<BYTE> PageWithLink(const std::vector<POINT>& points)
{
    CFODataModel page;
    auto* pLink = new CFOLinkShape;
    pLink->SetPointsAndPorts(points.data(), int(points.size()), nullptr, nullptr);
    pLink->SetCaption(CString(u"Route"));
    page.AddShape(pLink);
    return StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
}

// Every stored occurrence of one LONG replaced by another.
void ReplaceLong(std::vector<BYTE>& bytes, LONG nFrom, LONG nTo)
{
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], &nFrom, 4) == 0)
            std::memcpy(&bytes[i], &nTo, 4);
}

TEST(ExtremeGeometry, ALoadedLinkAtTheFoundCoordinatesHasItsBoundsAndLabel)
{
    // The loader brings a link's bounds and label up to date as it reads the page.
    const std::vector<BYTE> bytes = PageWithLink({{kFound, kFound}, {kFound + 100, kFound + 40}, {-kFound, -kFound}});
    CFODataModel back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetShapeCount(), 1);
    auto* pLink = dynamic_cast<CFOLinkShape*>(back.GetShapeAt(0));
    ASSERT_NE(pLink, nullptr);
    const CRect rc = pLink->GetBoundRect();
    EXPECT_LE(rc.left, kFound);
    EXPECT_GE(rc.right, -kFound);
    const CPoint mid = pLink->GetPathMidPoint();
    EXPECT_TRUE(Between(mid.x, kFound, -kFound));
}

TEST(ExtremeGeometry, ALoadedShapeOutsideTheStoredRangeIsRefusedNamingFileAndShape)
{
    constexpr LONG kMarker = 987654;  // stored once, then made out of range
    struct Case {
        const char* what;
        LONG nValue;
        bool bRefused;
    } cases[] = {
        {"the last coordinate in range", 0x3FFFFFFF, false},
        {"the first one past it", 0x40000000, true},
        {"the int maximum", INT_MAX, true},
        {"the int minimum", INT_MIN, true},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = PageWithLink({{10, 10}, {kMarker, 20}});
        ReplaceLong(bytes, kMarker, c.nValue);
        const std::string path = folder / "page.bin";
        WriteText(path, std::string(bytes.begin(), bytes.end()));
        CFODataModel back;
        CString strError;
        const BOOL bLoaded =
            FOLoadArchiveFile(CString::FromUtf8(path), [&](CArchive& ar) { back.Serialize(ar); }, FOReleaseFile, &strError);
        EXPECT_EQ(!bLoaded, c.bRefused) << strError.ToUtf8();
        if (c.bRefused) {
            EXPECT_NE(strError.Find(CString::FromUtf8(path)), -1) << strError.ToUtf8();
            EXPECT_NE(strError.Find(CString(u"CFOLinkShape")), -1) << strError.ToUtf8();
            EXPECT_NE(strError.Find(CString(u"out of range")), -1) << strError.ToUtf8();
        } else {
            ASSERT_EQ(back.GetShapeCount(), 1);
            EXPECT_EQ(back.GetShapeAt(0)->GetPoint(1), CPoint(c.nValue, 20));
        }
    }
}

}  // namespace
