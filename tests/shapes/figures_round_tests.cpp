// Polygons, the water-high vessel and the polygon button; the two ellipses and the rounded
// rectangle: creation, the hot-spot rule, the level and its filled part (its area checked with
// Boost.Geometry), the button's states, storage, SVG checked by xmllint and rsvg-convert, and
// drawing against a reference image made by this code (QV_UPDATE_REFERENCES=1 writes it anew).
#include "archive_bytes.h"
#include "dc.h"
#include "figures/foellipseshape.h"
#include "figures/fopolygonshape.h"
#include "figures/forectshape.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "geom/folinerect.h"
#include "lines/fopathshape.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "property/fopropids.h"
#include "../support/archive_damage.h"
#include "../support/reference_image.h"
#include "../support/tempfolder.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Deleter for RndPtr. It gives back one reference instead of deleting, so code that fills an
// RndPtr from a raw pointer has to take that reference itself with AddRef, as the two helpers
// below do.
struct RndReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
template <class T>
using RndPtr = std::unique_ptr<T, RndReleaser>;

// Makes a T, takes the reference that RndPtr later gives back, and lets Create build the geometry
// from rc with an empty name. The rectangle is passed on as given, so tests can hand in reversed
// ones.
template <class T>
RndPtr<T> RndNew(const CRect& rc)
{
    // AddRef comes before Create, so the shape is already held while Create works on it.
    auto* p = new T;
    p->AddRef();
    p->Create(rc, CString());
    return RndPtr<T>(p);
}

// Same ownership as RndNew, but the geometry comes from CreateFromPoints. The points reach the
// shape in the order written, which the string comparisons in the tests depend on.
template <class T>
RndPtr<T> RndFromPoints(std::initializer_list<CPoint> points)
{
    auto* p = new T;
    p->AddRef();
    FOPPointList list;
    for (const CPoint& pt : points)
        list.Add(pt);
    p->CreateFromPoints(list);
    return RndPtr<T>(p);
}

// Writes n points as "(0,0) (50,10)", and an empty string for n = 0. Comparing strings instead of
// arrays makes a failed expectation print the whole outline at once.
std::string RndPoints(const POINT* p, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i ? " (" : "(") + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    return s;
}

std::string RndPoints(CFODrawShape& shape) { return RndPoints(shape.GetPointArray(), shape.GetPointCount()); }

// Reads one pixel in COLORREF form. Qt keeps red in the high colour byte and COLORREF in the low
// one, so the channels are repacked; red therefore compares equal to 0x0000FF.
COLORREF RndPixel(CImageDC& dc, int x, int y)
{
    // Pending drawing has to reach the image before the pixel is read, or the old content would be
    // compared.
    dc.Flush();
    const QRgb c = dc.GetImage()->pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// A canvas that answers a click report with its own code.
class RndClickCanvas : public FOCanvasHooks {
public:
    // The codes as the shape sent them, one per report, stored before the answer overwrites them.
    std::vector<int> codes;
    int nAnswer = 42;

    // Apart from OnShapeValueClicked the hooks do nothing or return a neutral value (no window, a
    // scale of 1, timer id 0), so a click report is the one thing this canvas records.
    void InvalidateShapeRect(const CRect&) override {}
    void LogicalToDeviceRect(CRect*) override {}
    void OnShapeMoved(CFODrawShape*) override {}
    void OnShapePropertyChanged(CFODrawShape*, const int*, CFOBaseProperties*) override {}
    void AdjustFontPointSize(double&, double) override {}
    void InvalidateDocRect(CObject*, int, const int*) override {}
    void InvalidateLogRect(const CRect&, int, int) override {}
    CWnd* GetCanvasWnd() override { return nullptr; }
    double GetInverseScale() override { return 1.0; }
    void ApplyShapeValue(CFODrawShape*, const double*) override {}
    void OnShapeValueChanged(CFODrawShape*, const double*) override {}
    UINT StartShapeTimer(CFODrawShape*, UINT) override { return 0; }
    void StopShapeTimer(UINT) override {}
    void OnShapeMouseUpEvent(CFODrawShape*, const int*, const CString&) override {}
    // pnCode carries data both ways: the shape's code comes in and is kept in codes, then nAnswer
    // goes back through the same pointer. The button test reads that answer with
    // GetLastClickAnswer.
    void OnShapeValueClicked(CFODrawShape*, int* pnCode) override
    {
        codes.push_back(*pnCode);
        *pnCode = nAnswer;
    }
};

namespace bg = boost::geometry;
using RndBgPoint = bg::model::d2::point_xy<double>;
using RndBgPolygon = bg::model::polygon<RndBgPoint>;

// Copies the points of one polygon into a Boost ring as plain corners. Point flags are not looked
// at, so it suits straight-edged polygons such as the filled part of a vessel; Bezier control
// points would count as corners.
RndBgPolygon RndBgFrom(const FOPSimplePolygon& polygon)
{
    RndBgPolygon out;
    for (LONG i = 0; i < polygon.GetPointCount(); ++i)
        bg::append(out.outer(), RndBgPoint(polygon.GetPoint(i).x, polygon.GetPoint(i).y));
    // Boost expects a closed, clockwise ring here. correct() closes the ring and reverses it if
    // needed; without it an outline running the other way would give a negative area.
    bg::correct(out);
    return out;
}

const QString kRoundRefs = QString(QV_SOURCE_DIR) + "/tests/data/shapes/figures";

}  // namespace

// --- Polygons

TEST(FigurePolygon, CreationFromARectangleAndFromPoints)
{
    // The rectangle is reversed on both axes: left 40, top 30, right 10, bottom 5. The polygon
    // takes the corners as they stand, left-top, right-top, right-bottom, left-bottom, without
    // sorting the edges first.
    RndPtr<CFOPolygonShape> rect = RndNew<CFOPolygonShape>(CRect(40, 30, 10, 5));
    EXPECT_EQ(RndPoints(*rect), "(40,30) (10,30) (10,5) (40,5)");
    EXPECT_EQ(rect->GetShapeType(), 27);
    EXPECT_TRUE(rect->HasFrameHandles());
    const POINT pts[3] = {{0, 0}, {50, 10}, {20, 60}};
    // Called on a shape that already has four corners: the three new points replace them, none of
    // the old ones stay.
    ASSERT_TRUE(rect->SetPointsAndCreate(pts, 3));
    EXPECT_EQ(RndPoints(*rect), "(0,0) (50,10) (20,60)");
    FOPSimpleCompositePolygon outline;
    rect->GetOutlinePolygon(outline);
    ASSERT_EQ(outline.GetCount(), 1);
    // The outline has four points for a shape of three, one more than GetPointArray holds, so the
    // two counts must not be taken as equal.
    EXPECT_EQ(outline.GetObject(0)->GetPointCount(), 4);

    // The page makes each class from the clicked points and names it after the type.
    struct Case {
        int nType;
        const char* pszClass;
        const char* pszName;
    };
    CFODataModel page;
    // Type 83 has no expected name, and its points are not compared below, so for the path only
    // the class is checked.
    for (const Case c : {Case{27, "CFOPolygonShape", "POLYGON"}, Case{284, "CFOPWaterHighShape", "CUSTOM"},
                         Case{287, "CFOPPolygonButtonShape", "HYLINK"}, Case{83, "CFOPathShape", nullptr}}) {
        FOPPointList points;
        points.Add(CPoint(10, 10));
        points.Add(CPoint(90, 20));
        points.Add(CPoint(40, 70));
        // The page keeps each shape it makes, as the count of 4 below shows, so p is not released
        // here. The order of the table also fixes the indexes used later: the vessel is shape 1,
        // the button shape 2.
        CFODrawShape* p = page.CreatePolygonShapeByType(c.nType, points);
        ASSERT_TRUE(p) << c.nType;
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, c.pszClass);
        CString strName;
        // A name that cannot be read must not pass unnoticed: the else branch turns a failed
        // GetPropString into a test failure, while a null pszName skips both branches.
        if (c.pszName && p->GetPropString(strName, P_ID_NAME)) {
            EXPECT_EQ(strName.ToUtf8(), c.pszName);
        } else if (c.pszName) {
            ADD_FAILURE() << "no name " << c.nType;
        }
        if (c.nType != 83) {
            EXPECT_EQ(RndPoints(*p), "(10,10) (90,20) (40,70)") << c.nType;
        }
    }
    EXPECT_EQ(page.GetShapeCount(), 4);
    // An empty point list gives no shape, and the page must not gain an entry for it either, hence
    // the second count.
    EXPECT_EQ(page.CreatePolygonShapeByType(27, FOPPointList()), nullptr);
    EXPECT_EQ(page.GetShapeCount(), 4);
    // The water level starts at 60, the button with its face colour.
    EXPECT_DOUBLE_EQ(page.GetShapeAt(1)->GetValue(), 60.0);
    EXPECT_EQ(page.GetShapeAt(2)->GetBkColor(), CFOPPolygonButtonShape::kDefaultFace);
}

// GetSvgPath gives the start of a polygon element: coordinates parted by spaces, one more space
// before the closing quote, and no closing bracket. The value -2147483647 lies next to the 32-bit
// limit and shows that sign and all ten digits are written.
TEST(FigurePolygon, SvgPointsAreSignedDecimals)
{
    struct Case {
        std::initializer_list<CPoint> points;
        const char* pszSvg;
    };
    // The lists are braced in place, which keeps their backing arrays alive as long as this array.
    // Filling a Case from a list that lives elsewhere would leave its points dangling.
    const Case cases[] = {{{CPoint(10, 20), CPoint(30, 40)}, "<polygon points=\"10 20 30 40 \""},
                          {{CPoint(-5, 7), CPoint(3, -2147483647), CPoint(0, 0)},
                           "<polygon points=\"-5 7 3 -2147483647 0 0 \""}};
    for (const Case& c : cases) {
        RndPtr<CFOPolygonShape> p = RndFromPoints<CFOPolygonShape>(c.points);
        EXPECT_EQ(p->GetSvgPath().ToUtf8(), c.pszSvg);
    }
}

// Checks one rule on four classes: a shape marked as a hot spot is drawn in design mode only, and
// its shadow goes with it. An unmarked shape is drawn in either mode.
TEST(FigurePolygon, HotSpotsVanishOutsideDesignModeReadAtEveryDraw)
{
    // Lambdas without captures convert to plain function pointers, so each case can make a fresh
    // shape. Reusing one would carry its hot-spot mark over into the next case's unmarked first
    // draw.
    struct Kind {
        const char* what;
        CFODrawShape* (*make)();
    };
    const Kind kinds[] = {
        {"polygon", []() -> CFODrawShape* { return new CFOPolygonShape; }},
        {"ellipse", []() -> CFODrawShape* { return new CFOEllipseShape; }},
        {"ellipse2", []() -> CFODrawShape* { return new CFOEllipseShape2; }},
        {"round rect", []() -> CFODrawShape* { return new CFORoundRectShape; }},
    };
    struct Case {
        BOOL bDesign, bHotSpot;
        bool bDrawn;
    };
    for (const Kind& k : kinds) {
        // Of the three combinations only the marked shape outside design mode disappears. The
        // third case has the same mode without the mark, which shows that the mode alone hides
        // nothing.
        for (const Case c : {Case{TRUE, TRUE, true}, Case{FALSE, TRUE, false}, Case{FALSE, FALSE, true}}) {
            CFODataModel page;
            page.SetDesignMode(c.bDesign);
            RndPtr<CFODrawShape> p(k.make());
            p->AddRef();
            p->Create(CRect(10, 10, 70, 50), CString());
            p->SetBkColor(0x0000FF);
            // The shadow is switched on so that it has a pixel of its own to probe: the shape ends
            // at y 50, so ink at (42,52) comes from the shadow and not from the fill.
            p->SetPropBool(P_ID_SHADOW, TRUE);
            p->SetPropInt(P_ID_SHADOW_BRUSHTYPE, 1);
            // The shape learns the design mode through this link to the page. It is linked but not
            // passed to AddShape, and it is unlinked again at the end of the case while both
            // objects still exist.
            p->SetModel(&page);
            CImageDC dc(100, 80);
            dc.FillSolidRect(0, 0, 100, 80, 0xFFFFFF);
            p->OnDraw(&dc);
            EXPECT_EQ(RndPixel(dc, 40, 30), COLORREF(0x0000FF)) << k.what << " unmarked first draw";
            // Marked after a first draw: the mark is read again at the next one.
            p->SetPropBool(P_ID_HOTSPOT, c.bHotSpot);
            // The first draw left the shape on the canvas. Without clearing it, a shape that is
            // now hidden would still show red at the probe point.
            dc.FillSolidRect(0, 0, 100, 80, 0xFFFFFF);
            p->OnDraw(&dc);
            EXPECT_EQ(RndPixel(dc, 40, 30) == COLORREF(0x0000FF), c.bDrawn) << k.what << c.bDesign << c.bHotSpot;
            // The shadow's exact colour is left open; any pixel other than the white ground counts
            // as drawn.
            EXPECT_EQ(RndPixel(dc, 42, 52) != COLORREF(0xFFFFFF), c.bDrawn) << "shadow " << k.what;
            p->SetModel(nullptr);
        }
    }
}

// --- Water high

TEST(FigureWaterHigh, DraggingSetsTheLevelBetweenMinAndMaxInSteps)
{
    struct Case {
        const char* what;
        double dMin, dMax;
        BOOL bStep;
        double dStep;
        int y;  // on a vessel from y 0 to 1000
        double dLevel;
    };
    // The level is min + (max - min) * (1000 - y) / 1000, held between min and max. So y 521 gives
    // 47.9, and on a range of 10 to 20 the middle, y 500, gives 15. With steps of 5, 47.9 becomes
    // 45 and not 50: the level goes down to the step below, not to the nearest. A step of 0 leaves
    // the level unstepped.
    const Case cases[] = {
        {"bottom", 0, 100, FALSE, 1, 1000, 0},
        {"below", 0, 100, FALSE, 1, 1200, 0},
        {"above the top", 0, 100, FALSE, 1, -50, 100},
        {"raw", 0, 100, FALSE, 1, 521, 47.9},
        {"steps of 5", 0, 100, TRUE, 5, 521, 45},
        {"zero step", 0, 100, TRUE, 0, 521, 47.9},
        {"offset range", 10, 20, FALSE, 1, 500, 15},
        {"offset range top", 10, 20, FALSE, 1, 0, 20},
    };
    for (const Case& c : cases) {
        // A fresh vessel for each case, because the range, step and level set by one case would
        // otherwise stay in force for the next.
        RndPtr<CFOPWaterHighShape> p =
            RndFromPoints<CFOPWaterHighShape>({CPoint(0, 0), CPoint(100, 0), CPoint(100, 1000), CPoint(0, 1000)});
        p->SetPropDouble(P_ID_EXT_MINVALUE, c.dMin);
        p->SetPropDouble(P_ID_EXT_MAXVALUE, c.dMax);
        p->SetPropBool(P_ID_ENABLE_GAUGE_STEP, c.bStep);
        p->SetPropDouble(P_ID_GAUGE_STEP_VALUE, c.dStep);
        // The press only has to lie inside the vessel to start the drag. Its own y of 900 is in
        // none of the expected levels; the move decides them.
        p->OnLButtonDown(0, CPoint(50, 900));
        EXPECT_TRUE(p->IsDragging()) << c.what;
        p->OnMouseMove(0, CPoint(50, c.y));
        // Checked during the drag and again after the release at the same point, so the release
        // must neither round the level further nor put it back. The tolerance is there because
        // 47.9 has no exact binary form.
        EXPECT_NEAR(p->GetValue(), c.dLevel, 1e-9) << c.what;
        p->OnLButtonUp(0, CPoint(50, c.y));
        EXPECT_FALSE(p->IsDragging());
        EXPECT_NEAR(p->GetValue(), c.dLevel, 1e-9) << c.what;
    }

    // Dragging disabled: no drag and no level from the release.
    RndPtr<CFOPWaterHighShape> fixed =
        RndFromPoints<CFOPWaterHighShape>({CPoint(0, 0), CPoint(100, 0), CPoint(100, 100), CPoint(0, 100)});
    // With dragging off the press must not begin a drag. The release at y 10 would mean a level of
    // 90 on this vessel, so the starting value of 60 shows that it was ignored.
    fixed->SetPropBool(P_ID_ENABLE_DRAG, FALSE);
    fixed->OnLButtonDown(0, CPoint(50, 50));
    EXPECT_FALSE(fixed->IsDragging());
    fixed->OnLButtonUp(0, CPoint(50, 10));
    EXPECT_DOUBLE_EQ(fixed->GetValue(), 60.0);
    // Leaving the shape ends a drag without a level change.
    fixed->SetPropBool(P_ID_ENABLE_DRAG, TRUE);
    // A press at y 50 stands for level 50. The level is still 60 after the leave, so an abandoned
    // drag leaves nothing behind from the press.
    fixed->OnLButtonDown(0, CPoint(50, 50));
    fixed->OnMouseLeave();
    EXPECT_FALSE(fixed->IsDragging());
    EXPECT_DOUBLE_EQ(fixed->GetValue(), 60.0);
}

TEST(FigureWaterHigh, FilledPartStaysInsideTheVesselAndFollowsTheLevel)
{
    // A V-shaped vessel 100 high: the level band cuts its lower tip.
    RndPtr<CFOPWaterHighShape> v = RndFromPoints<CFOPWaterHighShape>({CPoint(0, 0), CPoint(100, 0), CPoint(50, 100)});
    struct Case {
        const char* what;
        double dMin, dMax, dLevel;
        double dBandTop;  // < 0: nothing filled
    };
    // The filled height counts in whole units and must come to at least 2: level 2 fills from y 98
    // down, while 1.9 comes to 1 unit and fills nothing. The last three rows give ranges 0.6 wide,
    // 0 wide and inverted, where GetFilledPart reports nothing filled.
    const Case cases[] = {
        {"half", 0, 100, 50, 50},
        {"level 2", 0, 100, 2, 98},
        {"level 1.9", 0, 100, 1.9, -1},
        {"full", 0, 100, 100, 0},
        {"offset range", 10, 20, 15, 50},
        {"narrow range", 0.2, 0.8, 0.7, -1},
        {"empty range", 5, 5, 5, -1},
        {"inverted range", 20, 10, 15, -1},
    };
    for (const Case& c : cases) {
        v->SetPropDouble(P_ID_EXT_MINVALUE, c.dMin);
        v->SetPropDouble(P_ID_EXT_MAXVALUE, c.dMax);
        double d = c.dLevel;
        v->SetValue(&d);
        FOPSimpleCompositePolygon filled;
        const BOOL bFilled = v->GetFilledPart(filled);
        // BOOL is an int and is compared with a bool here, so GetFilledPart has to return exactly
        // TRUE; another nonzero value would fail.
        ASSERT_EQ(bFilled, c.dBandTop >= 0) << c.what;
        if (!bFilled)
            continue;
        // Independently: the vessel cut by the band from the level down.
        RndBgPolygon vessel, band;
        bg::read_wkt("POLYGON((0 0,100 0,50 100,0 0))", vessel);
        bg::correct(vessel);
        // The band reaches 20 units beyond the vessel at the left, right and bottom, so only its
        // top edge cuts. For level 50 the V is 50 wide at y 50, and the part below it has an area
        // of 50 * 50 / 2 = 1250.
        const std::string wkt = "POLYGON((-20 " + std::to_string(c.dBandTop) + ",120 " + std::to_string(c.dBandTop) +
                                ",120 120,-20 120,-20 " + std::to_string(c.dBandTop) + "))";
        bg::read_wkt(wkt, band);
        bg::correct(band);
        std::vector<RndBgPolygon> expected;
        bg::intersection(vessel, band, expected);
        // Both sides are summed over all their pieces, so the check does not depend on how many
        // polygons either clipper returns.
        double dExpected = 0, dGot = 0;
        for (const RndBgPolygon& e : expected)
            dExpected += bg::area(e);
        for (LONG i = 0; i < filled.GetCount(); ++i) {
            const RndBgPolygon part = RndBgFrom(*filled.GetObject(i));
            dGot += bg::area(part);
            RndBgPolygon grown;
            // This triangle is slightly larger than the vessel, leaving room for cut points
            // rounded to whole units. A part that really leaves the vessel still fails, which the
            // area alone might not show.
            bg::read_wkt("POLYGON((-1 -1,101 -1,51 102,-1 -1))", grown);
            bg::correct(grown);
            EXPECT_TRUE(bg::within(part, grown)) << c.what;
        }
        // Two per cent for rounding, plus a flat 2 for small parts: at level 2 the expected area
        // is only 2, and a relative margin alone would be too tight. For the half level the margin
        // is 27 on 1250.
        EXPECT_NEAR(dGot, dExpected, dExpected * 0.02 + 2.0) << c.what;
    }

    // A square vessel 100 high: the band is the level's share of the height in whole units.
    RndPtr<CFOPWaterHighShape> square =
        RndFromPoints<CFOPWaterHighShape>({CPoint(0, 0), CPoint(100, 0), CPoint(100, 100), CPoint(0, 100)});
    struct Share {
        double dLevel;
        LONG nTop;
    };
    // 29.9 gives 29 units and so a top of 71: parts of a unit are dropped. 29 and 58 are awkward
    // in binary: 0.29 * 100 comes out just below 29 and 0.58 * 100 just below 58, so plainly
    // truncating such a product would lose a unit and give 72 and 43.
    for (const Share s : {Share{2, 98}, Share{29, 71}, Share{29.9, 71}, Share{58, 42}, Share{100, 0}}) {
        double d = s.dLevel;
        square->SetValue(&d);
        FOPSimpleCompositePolygon filled;
        ASSERT_TRUE(square->GetFilledPart(filled)) << s.dLevel;
        const FOPRect rc = filled.GetBoundRect();
        EXPECT_EQ(rc.top, s.nTop) << s.dLevel;
        // The filled part stands on the vessel's floor at every level; only its top moves.
        EXPECT_EQ(rc.bottom, 100) << s.dLevel;
    }
}

// Stores a vessel as a single object, reads it back and stores it again. Equal bytes the second
// time show that nothing written is lost or altered on reading, including fields this test does
// not name.
TEST(FigureWaterHigh, LevelSurvivesStorageAndFlatModeStillShowsIt)
{
    RndPtr<CFOPWaterHighShape> p =
        RndFromPoints<CFOPWaterHighShape>({CPoint(10, 10), CPoint(90, 10), CPoint(90, 110), CPoint(10, 110)});
    // More digits than a float can hold. The comparison further down is exact, so the level has to
    // be stored as a full double.
    double d = 47.123456789012345;
    p->SetValue(&d);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(p.get()); });
    CObject* pRead = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { pRead = ar.ReadObject(nullptr); });
    // The cast gives null if the archive produced another class, and the assertion below then
    // stops the test before the shape is used.
    RndPtr<CFOPWaterHighShape> back(dynamic_cast<CFOPWaterHighShape*>(pRead));
    ASSERT_TRUE(back);
    // Takes the reference that RndPtr gives back at the end; ReadObject's result is wrapped
    // without one.
    back->AddRef();
    EXPECT_EQ(back->GetValue(), d);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(back.get()); }), bytes);

    // The level colour below the level, the vessel's fill above it, in both modes.
    for (BOOL bFlat : {FALSE, TRUE}) {
        back->SetPropBool(P_ID_FLAT, bFlat);
        back->SetBkColor(0xFFFF00);
        // The vessel runs from y 10 to 110. A level of about 47 puts the surface near y 63, so y
        // 100 is well inside the filled part and y 30 well above it.
        CImageDC dc(100, 130);
        dc.FillSolidRect(0, 0, 100, 130, 0xFFFFFF);
        back->OnDraw(&dc);
        EXPECT_EQ(RndPixel(dc, 50, 100), CFOPWaterHighShape::kDefaultLevelColor) << bFlat;
        EXPECT_EQ(RndPixel(dc, 50, 30), COLORREF(0xFFFF00)) << bFlat;
    }
}

// --- Polygon button

TEST(FigurePolygonButton, MouseAndSpaceStatesReportTheClick)
{
    RndClickCanvas canvas;
    RndPtr<CFOPPolygonButtonShape> p =
        RndFromPoints<CFOPPolygonButtonShape>({CPoint(0, 0), CPoint(100, 0), CPoint(100, 50), CPoint(0, 50)});
    // Click reports go to the canvas set here, so this must come before the first action.
    p->SetView(&canvas);
    // One value per event handler, so the table can mix mouse, key and leave events freely and a
    // single loop plays them.
    enum Step { kDown, kMove, kUp, kKeyDown, kKeyUp, kLeave };
    // One event and the state expected right after it. nClicks is the running total of reports
    // within the case, so a report at the wrong step fails at that step.
    struct Action {
        Step step;
        int x, y;  // point, or key code
        BOOL bPressed;
        std::size_t nClicks;
    };
    struct Case {
        const char* what;
        std::vector<Action> actions;
    };
    // Leaving the outline during a drag only raises the button; coming back presses it again, and
    // a release outside still reports a click. A mouse leave is different: it ends the tracking
    // without a report, and a later move over the button does not press it. Of the two keys tried
    // only code 32 works the button, and its release counts only after its press.
    const Case cases[] = {
        {"click inside", {{kDown, 50, 25, TRUE, 0}, {kUp, 50, 25, FALSE, 1}}},
        {"drag out and in",
         {{kDown, 50, 25, TRUE, 0}, {kMove, 150, 25, FALSE, 0}, {kMove, 60, 20, TRUE, 0}, {kUp, 60, 20, FALSE, 1}}},
        {"released outside", {{kDown, 50, 25, TRUE, 0}, {kMove, 150, 80, FALSE, 0}, {kUp, 150, 80, FALSE, 1}}},
        {"space", {{kKeyDown, 32, 0, TRUE, 0}, {kKeyUp, 32, 0, FALSE, 1}}},
        {"other keys", {{kKeyDown, 13, 0, FALSE, 0}, {kKeyUp, 13, 0, FALSE, 0}}},
        {"space up unpressed", {{kKeyUp, 32, 0, FALSE, 0}}},
        {"left while pressed", {{kDown, 50, 25, TRUE, 0}, {kLeave, 0, 0, FALSE, 0}, {kMove, 50, 25, FALSE, 0}}},
    };
    for (const Case& c : cases) {
        // Only the canvas is cleared. The button itself goes on from case to case, so each case
        // has to leave it unpressed and not tracking, which the last check of the loop confirms.
        canvas.codes.clear();
        for (const Action& a : c.actions) {
            switch (a.step) {
            case kDown: p->OnLButtonDown(0, CPoint(a.x, a.y)); break;
            case kMove: p->OnMouseMove(0, CPoint(a.x, a.y)); break;
            case kUp: p->OnLButtonUp(0, CPoint(a.x, a.y)); break;
            // For key events the x field holds the key code and y is unused.
            case kKeyDown: p->OnKeyDown(static_cast<UINT>(a.x), 1, 0); break;
            case kKeyUp: p->OnKeyUp(static_cast<UINT>(a.x), 1, 0); break;
            case kLeave: p->OnMouseLeave(); break;
            }
            EXPECT_EQ(p->IsPressed(), a.bPressed) << c.what << " step " << a.step;
            EXPECT_EQ(canvas.codes.size(), a.nClicks) << c.what << " step " << a.step;
        }
        // The button sends -1 with each report; the canvas keeps that value before writing its 42.
        for (int nCode : canvas.codes)
            EXPECT_EQ(nCode, -1) << c.what;
        // Cases without a report prove nothing about the answer, as an earlier click may have left
        // it there, so it is checked only where a report was made.
        if (!canvas.codes.empty()) {
            EXPECT_EQ(p->GetLastClickAnswer(), 42) << c.what;
        }
        EXPECT_FALSE(p->IsTracking()) << c.what;
    }
    // Without a canvas nothing is reported.
    p->SetView(nullptr);
    p->OnLButtonDown(0, CPoint(50, 25));
    p->OnLButtonUp(0, CPoint(50, 25));
    EXPECT_EQ(p->GetLastClickAnswer(), 0);
}

TEST(FigurePolygonButton, BevelSwapsItsColoursWhenPressedAlsoFlat)
{
    const FOGlobalResources& res = FOGetGlobalResources();
    RndPtr<CFOPPolygonButtonShape> p =
        RndFromPoints<CFOPPolygonButtonShape>({CPoint(10, 10), CPoint(90, 10), CPoint(90, 60), CPoint(10, 60)});
    for (BOOL bFlat : {FALSE, TRUE}) {
        p->SetPropBool(P_ID_FLAT, bFlat);
        // Raised first, then pressed. The key goes down and is not released, so the button stays
        // pressed while it is drawn.
        for (BOOL bPressed : {FALSE, TRUE}) {
            if (bPressed)
                p->OnKeyDown(32, 1, 0);
            CImageDC dc(100, 70);
            dc.FillSolidRect(0, 0, 100, 70, 0xFFFFFF);
            p->OnDraw(&dc);
            // The top edge runs right (lit), the bottom edge left (shaded).
            EXPECT_EQ(RndPixel(dc, 50, 10), bPressed ? res.m_crBtnShadow : res.m_crBtnHilite) << bFlat << bPressed;
            EXPECT_EQ(RndPixel(dc, 50, 60), bPressed ? res.m_crBtnHilite : res.m_crBtnShadow) << bFlat << bPressed;
            // The face between the edges keeps its colour in both states; only the bevel changes.
            EXPECT_EQ(RndPixel(dc, 50, 35), CFOPPolygonButtonShape::kDefaultFace);
            // Leaving ends the pressed state without a click, so the next round of the outer loop
            // starts with a raised button.
            if (bPressed)
                p->OnMouseLeave();
        }
    }
}

// --- Ellipses

TEST(FigureEllipse, ThirteenBezierPointsAndSmallEllipsesScaled)
{
    // Thirteen points are four cubic curves: one start, then three points for each, the last equal
    // to the first. The curves meet at points 0, 3, 6 and 9, on the diagonals of the ellipse, and
    // the others are control points. These lie outside the rectangle, reaching from -4 to 104
    // across and from -2 to 62 down.
    RndPtr<CFOEllipseShape> e = RndNew<CFOEllipseShape>(CRect(0, 0, 100, 60));
    EXPECT_EQ(RndPoints(*e), "(85,51) (104,39) (104,20) (85,8) (65,-2) (34,-2) (14,8) (-4,20) (-4,39) (14,51) "
                             "(34,62) (65,62) (85,51)");
    EXPECT_EQ(e->GetShapeType(), 212);
    EXPECT_TRUE(e->HasFrameHandles());

    // Narrower than 40: built at 100 x 100 and scaled by (0.3, 1.9) about (10, 10).
    RndPtr<CFOEllipseShape> small = RndNew<CFOEllipseShape>(CRect(10, 10, 40, 200));
    POINT big[13];
    // The expected points come from the class's own builder on the 100 x 100 rectangle; the loop
    // then applies the scale by hand, 30 / 100 across and 190 / 100 down.
    CFOEllipseShape::BuildBezierPoints(CRect(10, 10, 110, 110), big);
    ASSERT_EQ(small->GetPointCount(), 13);
    for (int i = 0; i < 13; ++i) {
        // One unit of tolerance, since both the built and the scaled points are whole numbers and
        // each rounding may shift them.
        EXPECT_NEAR(small->GetPointArray()[i].x, 10 + (big[i].x - 10) * 0.3, 1.0) << i;
        EXPECT_NEAR(small->GetPointArray()[i].y, 10 + (big[i].y - 10) * 1.9, 1.0) << i;
    }
}

// The outline a click and a conversion to a path meet is the drawn curve, not the box of its
// control points; turned, it turns with the shape.
TEST(FigureEllipse, TheOutlineIsTheDrawnCurve)
{
    // Flattens the curve into short straight pieces before measuring. The box of the raw points
    // would be wider than the ellipse, as control points lie outside it.
    const auto bounds = [](CFODrawShape& shape) {
        FOPSimpleCompositePolygon outline;
        shape.GetOutlinePolygon(outline);
        // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and
        // cannot stand in a lambda that returns one. The test on the count below therefore guards
        // the access to the first polygon.
        EXPECT_EQ(outline.GetCount(), 1);
        FOPPolygon flat;
        if (outline.GetCount() > 0)
            FOPFlattenBezierPolygon(flat, *outline.GetObject(0));
        RECT rc{0, 0, 0, 0};
        FOGetPointsBoundRect(rc, flat.GetPointArray(), static_cast<int>(flat.GetSize()));
        return CRect(rc);
    };
    RndPtr<CFOEllipseShape> e = RndNew<CFOEllipseShape>(CRect(0, 0, 100, 60));
    const CRect rc = bounds(*e);
    EXPECT_NEAR(rc.left, 0, 1);
    EXPECT_NEAR(rc.top, 0, 1);
    EXPECT_NEAR(rc.right, 100, 1);
    EXPECT_NEAR(rc.bottom, 60, 1);
    // The angle is in tenths of a degree: 900 is a quarter turn, so the 100 x 60 ellipse becomes
    // 60 wide and 100 high.
    e->Rotate(900);
    const CRect turned = bounds(*e);
    EXPECT_NEAR(turned.Width(), 60, 2);
    EXPECT_NEAR(turned.Height(), 100, 2);
    // A hollow circle on a page takes a click just inside its top, not one outside its curve.
    CFODataModel page;
    RndPtr<CFODrawShape> circle(page.CreateShapeByType(212, CRect(0, 0, 100, 100)));
    ASSERT_TRUE(circle);
    // Brush type 0 leaves the circle without a fill, which IsHollowShape confirms below. Only then
    // does a hit depend on the curve and not on the area inside it.
    circle->SetBrushType(0);
    page.AddShape(circle.get());
    ASSERT_TRUE(page.IsHollowShape(circle.get()));
    EXPECT_EQ(page.HitTestShapes(CPoint(50, 1)), circle.get());
    // (8,8) is inside the bounding square, but about 59 from the centre (50,50) with a radius of
    // 50, so a test against the box alone would wrongly hit here.
    EXPECT_EQ(page.HitTestShapes(CPoint(8, 8)), nullptr);
}

TEST(FigureEllipse, RoundedOutlineOfTheSecondEllipse)
{
    // Reversed edges again, but unlike the polygon this class sorts them: the create rectangle
    // comes out as (0,0)-(100,50).
    RndPtr<CFOEllipseShape2> e = RndNew<CFOEllipseShape2>(CRect(100, 50, 0, 0));
    EXPECT_EQ(e->GetCreateRect(), CRect(0, 0, 100, 50));
    // Eighteen points are the bottom middle, four arcs of four points each, and the bottom middle
    // once more.
    ASSERT_EQ(e->GetPointCount(), 18);
    const POINT* p = e->GetPointArray();
    EXPECT_EQ(CPoint(p[0]), CPoint(50, 50));
    EXPECT_EQ(CPoint(p[17]), CPoint(50, 50));
    // Arcs of radii 49 and 24: bottom-left, top-left, top-right, bottom-right.
    const struct {
        int i;
        CPoint pt;
        BYTE kind;
    } expected[] = {{1, CPoint(49, 50), 1}, {2, CPoint(), 2},       {3, CPoint(), 2},       {4, CPoint(0, 26), 1},
                    {5, CPoint(0, 24), 1},  {8, CPoint(49, 0), 1},  {9, CPoint(51, 0), 1},  {12, CPoint(100, 24), 1},
                    {13, CPoint(100, 26), 1}, {16, CPoint(51, 50), 1}, {17, CPoint(50, 50), 0}, {0, CPoint(50, 50), 0}};
    for (const auto& x : expected) {
        // Rows of kind 2 carry an empty point as a filler, so for control points only the flag is
        // compared.
        if (x.kind != 2) {
            EXPECT_EQ(CPoint(p[x.i]), x.pt) << x.i;
        }
        EXPECT_EQ(e->GetOutlineKinds().GetFlag(x.i), x.kind) << x.i;
    }
    // Stored and read back: rectangle and kinds kept, the tracking template equals the outline.
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(e.get()); });
    CObject* pRead = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { pRead = ar.ReadObject(nullptr); });
    RndPtr<CFOEllipseShape2> back(dynamic_cast<CFOEllipseShape2*>(pRead));
    ASSERT_TRUE(back);
    back->AddRef();
    EXPECT_EQ(back->GetCreateRect(), CRect(0, 0, 100, 50));
    EXPECT_TRUE(back->GetOutlineKinds() == e->GetOutlineKinds());
    EXPECT_TRUE(back->GetTrackTemplate() == back->GetOutlineKinds());
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(back.get()); }), bytes);
    // The record ends in the rectangle (16 bytes), then the count, the points and the kinds.
    const std::size_t nTail = 16 + 4 + 18 * 8 + 18;
    ASSERT_GT(bytes.size(), nTail);
    const BYTE* t = bytes.data() + bytes.size() - nTail;
    // Puts a 32-bit value together from four bytes, lowest first, so the layout is checked without
    // going through the archive's own reading code.
    const auto at = [&](std::size_t i) { return LONG(t[i] | t[i + 1] << 8 | t[i + 2] << 16 | t[i + 3] << 24); };
    // The rectangle's four edges, the count of 18, then the first two points, (50,50) and (49,50).
    const LONG head[] = {0, 0, 100, 50, 18, 50, 50, 49, 50};
    for (std::size_t i = 0; i < std::size(head); ++i)
        EXPECT_EQ(at(4 * i), head[i]) << i;
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(t[nTail - 18 + i], e->GetOutlineKinds().GetFlag(i)) << i;

    // A copy keeps rectangle and outline; moved, its outline follows the points with its kinds.
    RndPtr<CFOEllipseShape2> copy(dynamic_cast<CFOEllipseShape2*>(e->Copy()));
    ASSERT_TRUE(copy);
    copy->AddRef();
    EXPECT_EQ(copy->GetCreateRect(), CRect(0, 0, 100, 50));
    EXPECT_TRUE(copy->GetTrackTemplate() == e->GetOutlineKinds());
    // Only the copy moves. p still points at the original's points, so each expected point is the
    // old one plus (10,20); a copy that shared its points with the original would fail.
    copy->OffsetPosition(10, 20);
    FOPSimpleCompositePolygon moved;
    copy->GetOutlinePolygon(moved);
    ASSERT_EQ(moved.GetCount(), 1);
    ASSERT_EQ(moved.GetObject(0)->GetPointCount(), 18);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(CPoint(moved.GetObject(0)->GetPoint(i)), CPoint(p[i]) + CPoint(10, 20)) << i;
        EXPECT_EQ(moved.GetObject(0)->GetFlag(i), e->GetOutlineKinds().GetFlag(i)) << i;
    }
    // As a path: without the bottom middle, closed on the first arc point.
    RndPtr<CFOPathShape> path(dynamic_cast<CFOPathShape*>(e->ConvertToPathShape(nullptr, nullptr)));
    ASSERT_TRUE(path);
    path->AddRef();
    ASSERT_EQ(path->GetPathOutline().GetCount(), 1);
    const FOPSimplePolygon& outline = *path->GetPathOutline().GetObject(0);
    // 18 points less the bottom middle at both ends are 16, and the closing point makes 17. Point
    // i of the path is thus point i + 1 of the ellipse.
    ASSERT_EQ(outline.GetPointCount(), 17);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(CPoint(outline.GetPoint(i)), CPoint(p[i + 1])) << i;
    EXPECT_EQ(CPoint(outline.GetPoint(16)), CPoint(49, 50));
    EXPECT_TRUE(path->IsClosed());

    // Type 274 makes the same class.
    CFODataModel page;
    RndPtr<CFODrawShape> by274(page.CreateShapeByType(274, CRect(0, 0, 60, 40)));
    ASSERT_TRUE(by274);
    EXPECT_STREQ(by274->GetRuntimeClass()->m_lpszClassName, "CFOEllipseShape2");
}

// While an ellipse is dragged its feedback is the curve itself at the tracked place: its top and
// left middles are inked, the corner a polygon through the control points would cut is not.
TEST(FigureEllipse, DraggedEllipsesShowTheirCurveAtTheTrackedPlace)
{
    struct Case {
        int nType;
        bool bTrackPolygon;  // the tracking polygon after a move, else the tracking outline
    };
    for (const Case c : {Case{212, true}, Case{23, true}, Case{212, false}, Case{23, false}}) {
        // Adds type and mode to each failure message inside the loop, as the same checks run for
        // all four cases.
        SCOPED_TRACE(std::to_string(c.nType) + (c.bTrackPolygon ? " polygon" : " outline"));
        RndPtr<CFODrawShape> p(FONewShapeOfType(c.nType));
        ASSERT_TRUE(p);
        p->AddRef();
        p->Create(CRect(10, 10, 110, 70), CString());
        CImageDC dc(160, 110);
        dc.FillSolidRect(0, 0, 160, 110, 0xFFFFFF);
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        dc.SelectObject(&pen);
        // The null brush keeps the inside of the figure empty, so ink at a probe point comes from
        // a curve and not from a fill.
        dc.SelectStockObject(NULL_BRUSH);
        CPoint offset(0, 0);
        if (c.bTrackPolygon) {
            offset = CPoint(30, 20);
            // The tracking points are set from the shape first and then moved. The shape itself
            // stays where it was, so the feedback appears shifted by the offset alone.
            p->ResetTrackPoints();
            p->TrackOffset(offset.x, offset.y);
            p->DrawTrackPolygon(&dc);
        } else {
            p->DrawTrackOutline(&dc);
        }
        dc.Flush();
        // Takes coordinates of the unmoved shape and adds the offset itself, so both modes share
        // their probe points. It looks at a 3 x 3 block, which allows the curve to fall one pixel
        // off.
        const auto inkNear = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dc.GetImage()->pixel(offset.x + x + dx, offset.y + y + dy) != qRgb(255, 255, 255))
                        return true;
            return false;
        };
        EXPECT_TRUE(inkNear(60, 10));
        EXPECT_TRUE(inkNear(10, 40));
        // The ellipse is centred on (60,40) with half axes of 50 and 30. For (21,16) the sum
        // (39/50)² + (24/30)² is about 1.25, more than 1, so the point lies outside the curve.
        EXPECT_FALSE(inkNear(21, 16));
        if (c.bTrackPolygon)
            EXPECT_EQ(dc.GetImage()->pixel(60, 10), qRgb(255, 255, 255));  // nothing left where it was
    }
}

TEST(FigureEllipse, CirclesFromPoints)
{
    // The centre of the circle through three points, found independently.
    const auto centre = [](CPoint a, CPoint b, CPoint c) {
        const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        const double a2 = double(a.x) * a.x + double(a.y) * a.y, b2 = double(b.x) * b.x + double(b.y) * b.y,
                     c2 = double(c.x) * c.x + double(c.y) * c.y;
        return std::pair<double, double>((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                                         (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d);
    };
    struct Case {
        CPoint a, b, c;
    };
    for (const Case k : {Case{CPoint(0, 0), CPoint(100, 0), CPoint(0, 100)},
                         Case{CPoint(10, 40), CPoint(70, 10), CPoint(90, 90)}}) {
        const auto [cx, cy] = centre(k.a, k.b, k.c);
        // In the first case the distance is 70.7, rounded to 71, so a width of about 142 is
        // expected.
        const LONG r = std::lround(std::hypot(k.a.x - cx, k.a.y - cy));
        // The first rectangle is of no interest; the circle replaces it.
        RndPtr<CFOEllipseShape2> e = RndNew<CFOEllipseShape2>(CRect(0, 0, 10, 10));
        ASSERT_TRUE(e->CreateCircleFrom3Points(k.a, k.b, k.c));
        const CRect rc = e->GetCreateRect();
        EXPECT_NEAR(rc.CenterPoint().x, cx, 1.0);
        EXPECT_NEAR(rc.CenterPoint().y, cy, 1.0);
        EXPECT_NEAR(rc.Width(), 2 * r, 2);
        // The width may differ from the independent value by rounding, but the rectangle has to be
        // exactly square, otherwise the shape would not be a circle.
        EXPECT_EQ(rc.Height(), rc.Width());
    }
    // Collinear points: the circle on the first two as diameter.
    RndPtr<CFOEllipseShape2> line = RndNew<CFOEllipseShape2>(CRect(0, 0, 10, 10));
    ASSERT_TRUE(line->CreateCircleFrom3Points(CPoint(0, 0), CPoint(50, 0), CPoint(100, 0)));
    EXPECT_EQ(line->GetCreateRect(), CRect(0, -25, 50, 25));
    // An odd diameter: half of 5 and the middle both round away from zero.
    ASSERT_TRUE(line->CreateCircleFromDiameter(CPoint(0, 0), CPoint(-5, 0)));
    EXPECT_EQ(line->GetCreateRect(), CRect(-6, -3, 0, 3));
    RndPtr<CFOEllipseShape> around = RndNew<CFOEllipseShape>(CRect(0, 0, 10, 10));
    // The second point is 60 across and 80 down from the centre, a distance of 100. The circle
    // must match an ellipse created directly on the rectangle from 0 to 200.
    ASSERT_TRUE(around->CreateCircleFromCenter(CPoint(100, 100), CPoint(160, 180), CString(u"C")));
    RndPtr<CFOEllipseShape> same = RndNew<CFOEllipseShape>(CRect(0, 0, 10, 10));
    same->Create(CRect(0, 0, 200, 200));
    EXPECT_EQ(RndPoints(*around), RndPoints(*same));

    // Coincident points make no circle: the shapes stay as they were.
    const std::string before = RndPoints(*around), before2 = RndPoints(*line);
    EXPECT_FALSE(around->CreateCircleFromCenter(CPoint(5, 5), CPoint(5, 5)));
    EXPECT_FALSE(around->CreateCircleFromDiameter(CPoint(5, 5), CPoint(5, 5)));
    EXPECT_FALSE(around->CreateCircleFrom3Points(CPoint(5, 5), CPoint(5, 5), CPoint(5, 5)));
    EXPECT_FALSE(line->CreateCircleFrom3Points(CPoint(5, 5), CPoint(5, 5), CPoint(5, 5)));
    EXPECT_EQ(RndPoints(*around), before);
    EXPECT_EQ(RndPoints(*line), before2);
}

// --- Rounded rectangle

TEST(FigureRoundRect, RadiusHandleSharpCornerAndDivisor)
{
    RndPtr<CFORoundRectShape> r = RndNew<CFORoundRectShape>(CRect(0, 0, 100, 80));
    // The handle starts at an eighth of the width and height: 100 / 8 = 12.5 is read as 12, and 80
    // / 8 is 10.
    EXPECT_EQ(r->GetAnchorPoint(), CPoint(12, 10));
    ASSERT_EQ(r->GetPointCount(), 18);
    EXPECT_EQ(CPoint(r->GetPointArray()[0]), CPoint(50, 80));
    EXPECT_EQ(CPoint(r->GetPointArray()[17]), CPoint(50, 80));
    // Radius 13: the bottom-left arc starts 13 right of the left edge.
    EXPECT_EQ(CPoint(r->GetPointArray()[1]), CPoint(13, 80));
    CFOShapeHandleList handles;
    r->AddExtraHandles(&handles);
    ASSERT_EQ(handles.GetHandleCount(), 1);
    EXPECT_EQ(handles.GetHandle(0)->GetType(), 14);

    struct Case {
        const char* what;
        CSize drag;
        CPoint anchor;
        int nPoints;
        CPoint p1;     // start of the bottom-left arc, or the bottom-left corner
        CPoint track1;  // the same point while tracking
    };
    // The handle stays within a quarter of the shape, from (0,0) to the centre (50,40): 12 + 8 =
    // 20 stands, but 10 + 300 is cut to 40. At (0,0) the finished shape has sharp corners and only
    // 6 points, while the tracking outline keeps its 18 points with a radius of 1, hence (1,80)
    // there and (0,80) afterwards.
    const Case cases[] = {
        // Radius max(50, 1) cut to 49 across and 39 down.
        {"far right and up", CSize(500, -500), CPoint(50, 0), 18, CPoint(49, 80), CPoint(49, 80)},
        {"into the corner", CSize(-500, -500), CPoint(0, 0), 6, CPoint(0, 80), CPoint(1, 80)},
        {"down the middle", CSize(8, 300), CPoint(20, 40), 18, CPoint(40, 80), CPoint(40, 80)},
    };
    for (const Case& c : cases) {
        RndPtr<CFORoundRectShape> s = RndNew<CFORoundRectShape>(CRect(0, 0, 100, 80));
        // Tracking works on points of its own: afterwards the shape still has its 18. MoveAnchor
        // then gets the same total drag, counted from the original handle; adding both would give
        // 12 + 8 + 8 = 28 in the last case instead of 20.
        EXPECT_TRUE(s->TrackAnchor(c.drag.cx, c.drag.cy));
        EXPECT_EQ(s->GetTrackPointCount(), 18) << c.what;
        EXPECT_EQ(CPoint(s->GetTrackPointArray()[1]), c.track1) << c.what;
        EXPECT_EQ(s->GetPointCount(), 18) << c.what;
        EXPECT_TRUE(s->MoveAnchor(c.drag.cx, c.drag.cy));
        EXPECT_EQ(s->GetAnchorPoint(), c.anchor) << c.what;
        EXPECT_EQ(s->GetPointCount(), c.nPoints) << c.what;
        EXPECT_EQ(CPoint(s->GetPointArray()[1]), c.p1) << c.what;
        EXPECT_EQ(s->IsSharp(), c.nPoints == 6) << c.what;
    }

    // A divisor of 0 is refused and changes nothing; 4 puts the anchor at a quarter.
    const std::string before = RndPoints(*r);
    EXPECT_FALSE(r->CreateWithRadiusDivisor(CRect(0, 0, 40, 40), 0));
    EXPECT_EQ(RndPoints(*r), before);
    EXPECT_EQ(r->GetAnchorPoint(), CPoint(12, 10));
    EXPECT_TRUE(r->CreateWithRadiusDivisor(CRect(0, 0, 100, 80), 4));
    EXPECT_EQ(r->GetAnchorPoint(), CPoint(25, 20));
    // An eighth became a quarter: 100 / 4 = 25 is the handle's x and also where the bottom-left
    // arc starts.
    EXPECT_EQ(CPoint(r->GetPointArray()[1]), CPoint(25, 80));
}

TEST(FigureRoundRect, StorageKeepsAnchorRectangleAndKinds)
{
    RndPtr<CFORoundRectShape> r = RndNew<CFORoundRectShape>(CRect(10, 20, 130, 100));
    // The handle is moved off its default place first. Otherwise a reader that worked it out again
    // from the rectangle, instead of loading it, would pass as well.
    r->MoveAnchor(9, 4);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(r.get()); });
    CObject* pRead = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { pRead = ar.ReadObject(nullptr); });
    RndPtr<CFORoundRectShape> back(dynamic_cast<CFORoundRectShape*>(pRead));
    ASSERT_TRUE(back);
    back->AddRef();
    EXPECT_EQ(back->GetAnchorPoint(), r->GetAnchorPoint());
    EXPECT_EQ(back->GetCreateRect(), CRect(10, 20, 130, 100));
    EXPECT_TRUE(back->GetOutlineKinds() == r->GetOutlineKinds());
    EXPECT_EQ(RndPoints(*back), RndPoints(*r));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(back.get()); }), bytes);
}

// A copy (copy and paste, duplicate) has the rectangle, handle and outline of its original, and
// its handle works on them: pushed into the corner it gives the copy sharp corners only.
TEST(FigureRoundRect, ACopyKeepsItsRectangleHandleAndOutline)
{
    RndPtr<CFORoundRectShape> r = RndNew<CFORoundRectShape>(CRect(10, 20, 130, 100));
    r->MoveAnchor(9, 4);
    // Scaling changes the points but not the create rectangle, which still reads (10,20)-(130,100)
    // in the copy. A copy rebuilt from its rectangle would therefore have the wrong outline; the
    // points themselves have to be taken over.
    r->ScaleShape(2.0, 1.5);
    RndPtr<CFORoundRectShape> copy(dynamic_cast<CFORoundRectShape*>(r->Copy()));
    ASSERT_TRUE(copy);
    copy->AddRef();
    EXPECT_EQ(copy->GetCreateRect(), CRect(10, 20, 130, 100));
    EXPECT_EQ(copy->GetAnchorPoint(), r->GetAnchorPoint());
    EXPECT_EQ(RndPoints(*copy), RndPoints(*r));
    EXPECT_TRUE(copy->GetOutlineKinds() == r->GetOutlineKinds());

    // Kept before the copy's handle moves, to show below that the two shapes do not share their
    // points.
    const std::string original = RndPoints(*r);
    EXPECT_TRUE(copy->MoveAnchor(-1000, -1000));
    EXPECT_TRUE(copy->IsSharp());
    EXPECT_EQ(copy->GetPointCount(), 6);
    EXPECT_EQ(RndPoints(*r), original);
    EXPECT_FALSE(r->IsSharp());
}

TEST(FigureRound, EveryClassRoundTripsThroughAPageByteIdentical)
{
    // In the order in which the shapes are added below; the page has to give them back in that
    // order.
    const char* const names[] = {"CFOPolygonShape", "CFOPWaterHighShape", "CFOPPolygonButtonShape",
                                 "CFOEllipseShape", "CFOEllipseShape2",  "CFORoundRectShape"};
    std::vector<BYTE> bytes;
    {
        CFODataModel page;
        FOPPointList points;
        points.Add(CPoint(0, 0));
        points.Add(CPoint(60, 90));
        points.Add(CPoint(100, 5));
        // The vessel becomes shape 1 here, the index used for its level here and again after
        // loading.
        for (int nType : {27, 284, 287})
            ASSERT_TRUE(page.CreatePolygonShapeByType(nType, points));
        double d = 33.25;
        page.GetShapeAt(1)->SetValue(&d);
        // 212 and 23 are the two ellipse classes, 40 the rounded rectangle, matching the last
        // three names.
        for (int nType : {212, 23, 40}) {
            CFODrawShape* p = FONewShapeOfType(nType);
            // At 25 wide this is below the 40 at which an ellipse is built larger and scaled down,
            // so the scaled form is stored too.
            p->Create(CRect(10, 200, 35, 260), CString(u"E"));
            p->MoveAnchor(4, 3);
            ASSERT_TRUE(page.AddShape(p));
        }
        bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    }
    // The first page is gone by now, so what loads here comes from the bytes alone.
    CFODataModel back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetShapeCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(back.GetShapeAt(i)->GetRuntimeClass()->m_lpszClassName, names[i]);
    EXPECT_EQ(back.GetShapeAt(1)->GetValue(), 33.25);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
}

class FigureRoundDamage : public ::testing::TestWithParam<damage::Kind> {};

// Builds one good page holding both ellipses, a rounded rectangle and a vessel, then lets Sweep
// hand damaged versions of its bytes to the loader. What a damaged page contains is not checked.
TEST_P(FigureRoundDamage, DamagedPagesLoadOrAreRefused)
{
    std::vector<BYTE> good;
    {
        CFODataModel page;
        CFODrawShape* pShapes[] = {new CFOEllipseShape2, new CFORoundRectShape, new CFOEllipseShape};
        for (CFODrawShape* p : pShapes) {
            p->Create(CRect(0, 0, 90, 70), CString(u"D"));
            ASSERT_TRUE(page.AddShape(p));
        }
        auto* pWater = new CFOPWaterHighShape;
        FOPPointList points;
        points.Add(CPoint(0, 0));
        points.Add(CPoint(50, 80));
        points.Add(CPoint(90, 0));
        pWater->CreateFromPoints(points);
        ASSERT_TRUE(page.AddShape(pWater));
        good = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    }
    // The loader makes a page of its own on each call, so a half-loaded page cannot affect the
    // next attempt.
    damage::Sweep(
        [](const std::vector<BYTE>& bytes) {
            CFODataModel page;
            LoadBytes(bytes, [&](CArchive& ar) { page.Serialize(ar); });
            return TRUE;
        },
        good, GetParam(), 67, 150);
}

// Each kind of damage runs as a test of its own, so a failure names the kind that caused it.
INSTANTIATE_TEST_SUITE_P(Kinds, FigureRoundDamage,
                         ::testing::Values(damage::Kind::kCuts, damage::Kind::kFlips, damage::Kind::kHeadWords,
                                           damage::Kind::kBodyWords));

// --- Pages of them

TEST(FigureRound, SvgPageOfPolygonEllipseAndRoundRectPaintsEachFill)
{
    TempFolder folder;
    CFODataModel page;
    const double w = 300, h = 100;
    page.SetPageExtents(&w, &h);
    // A shape with its fill and a point well inside it. The three colours differ, so a fill that
    // lands on the wrong shape is noticed too.
    struct Item {
        CFODrawShape* pShape;
        COLORREF cr;
        CPoint centre;
    };
    auto* pPolygon = new CFOPolygonShape;
    const POINT tri[3] = {{10, 10}, {90, 10}, {50, 90}};
    pPolygon->SetPointsAndCreate(tri, 3);
    auto* pEllipse = new CFOEllipseShape2;
    pEllipse->Create(CRect(110, 10, 190, 90));
    auto* pRound = new CFORoundRectShape;
    pRound->Create(CRect(210, 10, 290, 90));
    const Item items[] = {{pPolygon, RGB(255, 0, 0), CPoint(50, 40)},
                          {pEllipse, RGB(0, 160, 0), CPoint(150, 50)},
                          {pRound, RGB(0, 0, 255), CPoint(250, 50)}};
    for (const Item& it : items) {
        it.pShape->SetPropColor(P_ID_BK_COLOR, it.cr);
        ASSERT_TRUE(page.AddShape(it.pShape));
    }
    const std::string path = folder / "round.svg";
    ASSERT_TRUE(page.WriteSvgDocument(CString::FromUtf8(path)));
    // The SVG is written and its result checked before this, so only the checks that need the two
    // tools are skipped.
    if (std::system("command -v xmllint >/dev/null && command -v rsvg-convert >/dev/null") != 0)
        GTEST_SKIP() << "xmllint or rsvg-convert is not installed";
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
    const std::string png = folder / "round.png";
    // The white background makes an unpainted shape show as white and not as transparent, and the
    // quotes keep a folder name with spaces in one piece.
    ASSERT_EQ(std::system(("rsvg-convert -b white -o '" + png + "' '" + path + "'").c_str()), 0);
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    // In RGB32 each pixel reads as opaque, just as qRgb gives it, so the alpha of the PNG cannot
    // upset the comparison. The probe points are page units used as pixels, which needs an image
    // drawn at one pixel per unit.
    image = image.convertToFormat(QImage::Format_RGB32);
    for (const Item& it : items)
        EXPECT_EQ(image.pixel(it.centre.x, it.centre.y), qRgb(GetRValue(it.cr), GetGValue(it.cr), GetBValue(it.cr)))
            << it.pShape->GetRuntimeClass()->m_lpszClassName;
}

TEST(FigureRound, EllipsesRoundRectAndWaterDrawAsTheirReference)
{
    CImageDC dc(400, 110);
    dc.FillSolidRect(0, 0, 400, 110, 0xFFFFFF);
    RndPtr<CFOEllipseShape> e1 = RndNew<CFOEllipseShape>(CRect(10, 10, 90, 70));
    RndPtr<CFOEllipseShape2> e2 = RndNew<CFOEllipseShape2>(CRect(100, 10, 180, 100));
    RndPtr<CFORoundRectShape> rr = RndNew<CFORoundRectShape>(CRect(190, 10, 280, 90));
    // The vessel is 90 high and keeps its starting level of 60, so the surface lies 54 units above
    // the tip, at y 46, and the probe at y 80 is in the filled part.
    RndPtr<CFOPWaterHighShape> water =
        RndFromPoints<CFOPWaterHighShape>({CPoint(290, 10), CPoint(390, 10), CPoint(340, 100)});
    e1->SetBkColor(RGB(230, 120, 40));
    e2->SetBkColor(RGB(60, 170, 90));
    rr->SetBkColor(RGB(70, 90, 200));
    // The casts give the braced list a single element type, which the loop needs because the four
    // pointers are of different classes.
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(e1.get()), static_cast<CFODrawShape*>(e2.get()),
                            static_cast<CFODrawShape*>(rr.get()), static_cast<CFODrawShape*>(water.get())})
        p->OnDraw(&dc);
    // These two probes do not depend on the reference file, so a missing fill is caught even in a
    // run that writes the reference anew.
    EXPECT_EQ(RndPixel(dc, 50, 40), COLORREF(RGB(230, 120, 40)));
    EXPECT_EQ(RndPixel(dc, 340, 80), CFOPWaterHighShape::kDefaultLevelColor);
    refimage::ExpectMatchesReference(*dc.GetImage(), kRoundRefs, "round_figures.png");
}

