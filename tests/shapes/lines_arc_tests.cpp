// Pies, chords and the open arc cut from the ellipse of a rectangle: their outlines, handles,
// records, arrow ends and pictures.
#include "archive_bytes.h"
#include "dc.h"
#include "exception.h"
#include "figures/fobaseendobject.h"
#include "geometry/foarea.h"
#include "lines/foellipsearcs.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"
#include "../support/scoped_proxy.h"
#include "../support/reference_image.h"
#include "../support/tempfolder.h"
#include "ports_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string ArcDescribe(const POINT* p, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    return s;
}

std::string ArcPoints(CFODrawShape& shape) { return ArcDescribe(shape.GetPointArray(), shape.GetPointCount()); }

// One digit per outline point: 0 for the two ends and the pie's centre, 1 for a joint between
// Bezier pieces, 2 for a control point.
std::string ArcKinds(const FOPSimplePolygon& outline)
{
    std::string s;
    for (LONG i = 0; i < outline.GetPointCount(); ++i)
        s += std::to_string(outline.GetFlag(i));
    return s;
}

// Calls Serialize on the shape itself, without the factory. ArcLoad makes the same call, and the
// archive decides the direction.
template <class Shape>
std::vector<BYTE> ArcStore(Shape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

template <class Shape>
void ArcLoad(Shape& shape, const std::vector<BYTE>& bytes)
{
    LoadBytes(bytes, [&](CArchive& ar) { shape.Serialize(ar); });
}

// Both outlines begin at the end handle (50,100) and run clockwise by the left, top and right to
// the start handle (85,85), with two control points before each joint. The pie then adds the
// centre (50,50); the chord leaves it out.
const char* const kPieOutline =
    "(50,100)(23,100)(0,77)(0,50)(0,23)(23,0)(50,0)(77,0)(100,23)(100,50)(100,63)(94,76)(85,85)(50,50)";
const char* const kChordOutline =
    "(50,100)(23,100)(0,77)(0,50)(0,23)(23,0)(50,0)(77,0)(100,23)(100,50)(100,63)(94,76)(85,85)";

}  // namespace

TEST(LinesArcGeometry, CreateOnASquareGivesTheBezierQuarters)
{
    CFOPPieShape pie;
    pie.Create(CRect(0, 0, 100, 100));
    EXPECT_EQ(ArcPoints(pie), kPieOutline);
    EXPECT_EQ(ArcKinds(pie.GetArcOutline()), "02212212212200");
    // Angles are hundredths of a degree, counter-clockwise from the right, with y growing
    // downwards: 27000 is straight down, (50,100), and 31500 is lower right, where 50 + 50 * cos
    // 45 = 85.36 gives (85,85).
    EXPECT_EQ(pie.GetStartAngle(), 31500);
    EXPECT_EQ(pie.GetEndAngle(), 27000);
    EXPECT_EQ(pie.GetAnchorPoint(), CPoint(85, 85));
    EXPECT_EQ(pie.GetExtAnchorPoint(), CPoint(50, 100));

    CFOPChordShape chord;
    chord.Create(CRect(0, 0, 100, 100));
    EXPECT_EQ(ArcPoints(chord), kChordOutline);
    CFOPArcShape2 arc;
    arc.Create(CRect(0, 0, 100, 100));
    EXPECT_EQ(ArcPoints(arc), kChordOutline);
    EXPECT_EQ(ArcKinds(arc.GetArcOutline()), "0221221221220");
    EXPECT_FALSE(arc.IsClosed());
}

TEST(LinesArcGeometry, OutlinesByStartAndEnd)
{
    const CRect rc(0, 0, 100, 100);
    // Start and end count as directions from the centre (50,50) and need not lie on the ellipse:
    // (75,50) points right just as (100,50) does. Equal directions leave a single radius for both
    // figures, not the whole ellipse.
    struct Case {
        const char* what;
        POINT start, end;
        const char* pie;
        const char* chord;
    } cases[] = {
        {"0 to 90 degrees", {100, 50}, {50, 0}, "(50,0)(77,0)(100,23)(100,50)(50,50)", "(50,0)(77,0)(100,23)(100,50)"},
        {"equal angles", {100, 50}, {75, 50}, "(50,50)(100,50)", "(50,50)(100,50)"},
        {"a point on the centre points right", {50, 50}, {50, 0}, "(50,0)(77,0)(100,23)(100,50)(50,50)",
         "(50,0)(77,0)(100,23)(100,50)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFOPPieShape pie;
        pie.CreatePie(rc, c.start, c.end);
        EXPECT_EQ(ArcPoints(pie), c.pie);
        CFOPChordShape chord;
        chord.CreateChord(rc, c.start, c.end);
        EXPECT_EQ(ArcPoints(chord), c.chord);
    }
}

TEST(LinesArcGeometry, AnglesAreTakenModuloATurn)
{
    CFOPPieShape pie;
    // -9000 + 36000 = 27000 and 45000 - 36000 = 9000; the handles sit where the reduced angles put
    // them.
    pie.CreateFromAngles(CRect(0, 0, 100, 100), -9000, 45000);
    EXPECT_EQ(pie.GetStartAngle(), 27000);
    EXPECT_EQ(pie.GetEndAngle(), 9000);
    EXPECT_EQ(pie.GetAnchorPoint(), CPoint(50, 100));
    EXPECT_EQ(pie.GetExtAnchorPoint(), CPoint(50, 0));
}

TEST(LinesArcGeometry, SweepsWithinOneTenthAreDecidedInHundredths)
{
    // Cut to tenths, both angles would be 45.0 degrees, and nothing would tell the sliver from the
    // near turn. Four points are one Bezier piece, the fifth is the centre, and 13 is the least
    // for four pieces: 4 * 3 + 1.
    const RECT rc{0, 0, 1000, 1000};
    // 4501 to 4505: a sliver, not the whole ellipse.
    const FOPSimplePolygon sliver = FOBuildEllipseArc(rc, 4501, 4505, FALSE);
    EXPECT_EQ(sliver.GetPointCount(), 4);
    EXPECT_EQ(FOBuildEllipseArc(rc, 4501, 4505, TRUE).GetPointCount(), 5);
    // 4505 round to 4501: nearly the whole turn.
    EXPECT_GE(FOBuildEllipseArc(rc, 4505, 4501, FALSE).GetPointCount(), 13);
}

TEST(LinesArcGeometry, AScriptRecomputesTheQuarters)
{
    struct Case {
        CRect rect;
        int nStart, nEnd;
    };
    // The rows include flat and tall boxes, odd sizes, negative corners, a sweep through 0 (33000
    // to 3000), a fifth of a degree across 180 and equal angles. Each is written as a pie and as a
    // chord, so seven rows make the 14 cases expected in the report.
    const Case cases[] = {
        {CRect(0, 0, 100, 100), 31500, 27000}, {CRect(0, 0, 100, 100), 0, 9000},
        {CRect(10, 20, 210, 120), 4500, 31500}, {CRect(10, 20, 210, 120), 33000, 3000},
        {CRect(-50, -30, 51, 71), 12345, 12345}, {CRect(0, 0, 40, 300), 100, 35900},
        {CRect(0, 0, 300, 41), 17990, 18010},
    };
    TempFolder folder;
    const std::string path = folder / "outlines.txt";
    {
        // The stream ends with this block, which writes out and closes the file before the script
        // opens it.
        std::ofstream out(path);
        auto write = [&out](const CRect& rc, FOEllipseArcFigure<CFODrawPortsShape>& shape, int nClosed) {
            const FOPSimplePolygon& outline = shape.GetArcOutline();
            // One line per figure: box, start, end, 1 for a pie or 0 for a chord, then x, y and
            // flag of each point. The script reads these lines, so a change of the order has to be
            // made there too.
            out << rc.left << ' ' << rc.top << ' ' << rc.right << ' ' << rc.bottom << ' ' << shape.GetStartAngle()
                << ' ' << shape.GetEndAngle() << ' ' << nClosed;
            for (LONG i = 0; i < outline.GetPointCount(); ++i)
                out << ' ' << outline.GetPoint(i).x << ' ' << outline.GetPoint(i).y << ' ' << int(outline.GetFlag(i));
            out << '\n';
        };
        for (const Case& c : cases) {
            CFOPPieShape pie;
            pie.CreateFromAngles(c.rect, c.nStart, c.nEnd, CString());
            write(c.rect, pie, 1);
            CFOPChordShape chord;
            chord.CreateFromAngles(c.rect, c.nStart, c.nEnd, CString());
            write(c.rect, chord, 0);
        }
    }
    // The 2>&1 brings error messages into the report, so a script that fails to start explains
    // itself in the test output.
    const std::string cmd =
        "python3 '" + std::string(QV_SOURCE_DIR) + "/tests/shapes/scripts/ellipse_quarters.py' '" + path + "' 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        report.append(buf, n);
    EXPECT_EQ(::pclose(pipe), 0) << report;
    // Checked besides the exit status, so that a script which read fewer lines cannot pass.
    EXPECT_NE(report.find("14 cases, 0 differences"), std::string::npos) << report;
}

TEST(LinesArcGeometry, ZeroWidthTakesNoHorizontalDirection)
{
    const RECT rc{50, 0, 50, 100};
    // Without a width, a horizontal offset cannot be scaled and is left out: (90,0) counts as
    // straight up and (90,100) as straight down.
    EXPECT_EQ(FOEllipseStartAngle(rc, POINT{90, 0}), 9000);
    EXPECT_EQ(FOEllipseEndAngle(rc, POINT{90, 100}), 27000);
    // Offsets are taken relative to the half axes: 100 / 100 and 50 / 50 give 45 degrees, where
    // the plain slope 50 / 100 would give about 26.6.
    EXPECT_EQ(FOEllipseStartAngle(RECT{0, 0, 200, 100}, POINT{200, 0}), 4500);
}

TEST(LinesArcHandles, DragAlongARayLandsOnTheEllipse)
{
    CFOPPieShape a, b;
    a.Create(CRect(0, 0, 100, 100));
    b.Create(CRect(0, 0, 100, 100));
    // Start handle (85, 85) toward the centre and outward along the same ray.
    a.MoveAnchor(-20, -20);
    // The handle goes to (65,65) in a and to (115,115) in b. Seen from the centre (50,50) both lie
    // on one diagonal, so the angle is the same and the distance does not count.
    b.MoveAnchor(30, 30);
    EXPECT_EQ(ArcPoints(a), ArcPoints(b));
    EXPECT_EQ(a.GetAnchorPoint(), CPoint(85, 85));
    // End handle from straight down to straight left.
    a.MoveExtAnchor(-80, -50);
    // (50,100) moved by (-80,-50) is (-30,50), outside the box but level with the centre, so the
    // handle lands at (0,50).
    EXPECT_EQ(a.GetEndAngle(), 18000);
    EXPECT_EQ(a.GetExtAnchorPoint(), CPoint(0, 50));
    EXPECT_EQ(a.GetPointArray()[0], CPoint(0, 50));

    CFOShapeHandleList handles;
    a.AddExtraHandles(&handles);
    a.AddRotateCenterHandle(&handles);
    ASSERT_EQ(handles.GetHandleCount(), 3);
    EXPECT_EQ(handles.GetHandle(0)->GetType(), 14);
    EXPECT_EQ(handles.GetHandle(1)->GetType(), 15);
    EXPECT_EQ(handles.GetHandle(2)->GetType(), 20);
}

TEST(LinesArcHandles, TrackingLeavesTheFigureAlone)
{
    CFOPChordShape chord;
    chord.Create(CRect(0, 0, 100, 100));
    const std::string before = ArcPoints(chord);
    chord.TrackExtAnchor(50, -50);
    EXPECT_EQ(ArcPoints(chord), before);
    // The end handle dragged to (100, 50): 0 degrees, so the track runs from there to 315.
    EXPECT_EQ(chord.GetTrackPointArray()[0], CPoint(100, 50));
}

TEST(LinesArcHandles, AResizeKeepsTheEllipseForTheNextDrag)
{
    CFOPPieShape pie;
    // The quarter's points span (50,0) to (100,50), its ellipse the whole 0 to 100. Doubling about
    // (75,25) takes x = 0 to 75 - 150 = -75 and x = 100 to 125. An ellipse taken from the scaled
    // points would wrongly be (25,-25) to (125,75).
    pie.CreatePie(CRect(0, 0, 100, 100), CPoint(100, 50), CPoint(50, 0));
    pie.ScaleShape(2.0, 2.0);
    pie.BakeMatrix();
    pie.UpdateBounds();
    // Scaled about the quarter's own centre (75, 25): the ellipse goes with it, not the points' box.
    const CRect rcScaled(-75, -25, 125, 175);
    EXPECT_EQ(pie.GetEllipseRect(), rcScaled);
    CFOPPieShape fresh;
    fresh.CreatePie(rcScaled, CPoint(125, 75), CPoint(25, -25));
    // A move by nothing rebuilds the outline from the ellipse and the angles, so a stale ellipse
    // would show here.
    pie.MoveAnchor(0, 0);
    EXPECT_EQ(ArcPoints(pie), ArcPoints(fresh));
    const std::string dragged = ArcPoints(pie);

    // The caller owns the captured state; RestoreGeometryState does not take it over, hence the
    // delete below.
    FOShapeGeometryState* pState = pie.CaptureGeometryState();
    pie.MoveExtAnchor(-100, 100);
    pie.RestoreGeometryState(pState);
    delete pState;
    // Rebuilding once more shows that the ellipse and angles were restored too, not the points
    // alone.
    pie.MoveAnchor(0, 0);
    EXPECT_EQ(ArcPoints(pie), dragged);
    EXPECT_EQ(pie.GetEllipseRect(), rcScaled);
}

TEST(LinesArcStorage, EveryClassWritesBackByteForByte)
{
    auto check = [](auto& shape, auto& back) {
        const std::vector<BYTE> bytes = ArcStore(shape);
        ArcLoad(back, bytes);
        EXPECT_EQ(ArcPoints(back), ArcPoints(shape));
        EXPECT_EQ(back.GetEllipseRect(), shape.GetEllipseRect());
        EXPECT_EQ(back.GetAnchorPoint(), shape.GetAnchorPoint());
        EXPECT_EQ(back.GetExtAnchorPoint(), shape.GetExtAnchorPoint());
        EXPECT_EQ(ArcKinds(back.GetArcOutline()), ArcKinds(shape.GetArcOutline()));
        // Storing the loaded shape again also covers stored fields that the getters above do not
        // compare.
        EXPECT_EQ(ArcStore(back), bytes);
        // Every cut raises the archive error.
        for (std::size_t n = 0; n < bytes.size(); n += 7) {
            std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            // A new target for each cut, since a load that threw may leave its shape half filled.
            // The lengths start at 0, so an empty archive has to throw as well.
            auto fresh = std::make_unique<std::remove_reference_t<decltype(back)>>();
            EXPECT_THROW(ArcLoad(*fresh, cut), CArchiveException) << n;
        }
        return bytes;
    };
    CFOPPieShape pie, pieBack;
    pie.CreateFromAngles(CRect(10, 20, 210, 120), 1000, 25000);
    const std::vector<BYTE> pieBytes = check(pie, pieBack);
    CFOPChordShape chord, chordBack;
    chord.Create(CRect(0, 0, 60, 40));
    check(chord, chordBack);
    CFOPArcShape2 arc, arcBack;
    arc.Create(CRect(0, 0, 100, 100));
    arc.SetStartArrowType(3);
    arc.SetEndArrowType(12);
    arc.UpdateCursor();
    check(arc, arcBack);
    ASSERT_TRUE(arcBack.GetStartArrow() && arcBack.GetEndArrow());
    EXPECT_STREQ(arcBack.GetEndArrow()->GetRuntimeClass()->m_lpszClassName, "CFOEmptyFlagArrowObject");

    // An outline count far beyond the bytes left.
    std::vector<BYTE> bad = pieBytes;
    // The record ends with the outline: a four-byte count, then nine bytes a point. Setting the
    // count's highest byte to 0x7F claims over two billion points, which has to end in the archive
    // error and not in an attempt to allocate them.
    const std::size_t nCountAt = bad.size() - 4 - static_cast<std::size_t>(pie.GetPointCount()) * 9;
    bad[nCountAt + 3] = 0x7F;
    CFOPPieShape victim;
    EXPECT_THROW(ArcLoad(victim, bad), CArchiveException);
}

TEST(LinesArcStorage, TheFactoryMakesTheClasses)
{
    struct Case {
        int nType;
        const char* name;
    } cases[] = {{48, "CFOPPieShape"}, {49, "CFOPChordShape"}, {81, "CFOPArcShape2"}};
    for (const Case& c : cases) {
        std::unique_ptr<CFODrawShape> p(FONewShapeOfType(c.nType));
        ASSERT_TRUE(p);
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, c.name);
        EXPECT_EQ(p->GetShapeType(), c.nType);
        std::unique_ptr<CFODrawShape> copy(p->Copy());
        EXPECT_STREQ(copy->GetRuntimeClass()->m_lpszClassName, c.name);
    }
}

// A duplicate of a pie or chord keeps its figure and carries copies of its ports.
TEST(LinesArcStorage, ACopyKeepsTheFigureAndThePorts)
{
    auto check = [](auto& shape) {
        shape.CreateFromAngles(CRect(0, 0, 100, 60), 1000, 20000);
        AddPortAt(&shape, CPoint(50, 30));
        // The copy is ended by Release, not delete, and the AddRef below gives it the reference
        // that this Release drops.
        std::unique_ptr<CFODrawShape, void (*)(CFODrawShape*)> copy(shape.Copy(),
                                                                    [](CFODrawShape* p) { p->Release(); });
        copy->AddRef();
        // The cast shows that the copy has the shape's own class and not just a base; the ASSERT
        // leaves the lambda before a null pointer could be used.
        auto* pBack = dynamic_cast<std::remove_reference_t<decltype(shape)>*>(copy.get());
        ASSERT_NE(pBack, nullptr);
        EXPECT_EQ(pBack->GetPortCount(), 1);
        EXPECT_NE(pBack->PortFromNumber(0), shape.PortFromNumber(0));
        EXPECT_EQ(ArcPoints(*pBack), ArcPoints(shape));
        EXPECT_EQ(ArcKinds(pBack->GetArcOutline()), ArcKinds(shape.GetArcOutline()));
        EXPECT_EQ(pBack->GetEllipseRect(), shape.GetEllipseRect());
        EXPECT_EQ(pBack->GetAnchorPoint(), shape.GetAnchorPoint());
        EXPECT_EQ(pBack->GetExtAnchorPoint(), shape.GetExtAnchorPoint());
    };
    CFOPPieShape pie;
    check(pie);
    CFOPChordShape chord;
    check(chord);
}

TEST(LinesArcArrows, StylesAndTheirRefresh)
{
    // Styles 1 to 39 have an arrow object. 0 and 40 give none, yet the property keeps the number
    // that was set, so code using GetEndArrow must test for null.
    for (int nStyle : {0, 1, 3, 20, 39, 40}) {
        CFOPArcShape2 arc;
        arc.Create(CRect(0, 0, 100, 100));
        arc.SetEndArrowType(nStyle);
        EXPECT_EQ(arc.GetEndArrow() != nullptr, nStyle >= 1 && nStyle <= 39) << nStyle;
        EXPECT_EQ(arc.GetPropEndArrow(), nStyle);
    }
    CFOPArcShape2 arc;
    arc.Create(CRect(0, 0, 100, 100));
    arc.SetLineWidth(3);
    arc.SetStartArrowType(3);
    arc.UpdateCursor();
    ASSERT_TRUE(arc.GetStartArrow());
    // The head grows with the line: at width 3 it is 5 + 3 = 8 wide and 6 + 2 * 3 = 12 long.
    EXPECT_EQ(arc.GetStartArrow()->m_nWidth, 5 + 3);
    EXPECT_EQ(arc.GetStartArrow()->m_nLength, 6 + 2 * 3);
    // A copy makes its own arrow of the same style.
    CFOPArcShape2 copy(arc);
    ASSERT_TRUE(copy.GetStartArrow());
    EXPECT_NE(copy.GetStartArrow(), arc.GetStartArrow());
    EXPECT_EQ(copy.GetStartArrow()->m_nLength, 12);
}

// Notes the Bezier chains the arc hands to the proxy.
class ArcNotingProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(ArcNotingProxy)
public:
    // Static, because the test names the proxy by its class and holds no pointer to the instance
    // that draws. The chains outlast a drawing, so they are cleared before the one under test.
    static std::vector<std::vector<POINT>>& Chains()
    {
        static std::vector<std::vector<POINT>> chains;
        return chains;
    }
    void DrawPolyBezier(CDC* pDC, const POINT* p, int n) override
    {
        Chains().emplace_back(p, p + n);
        CFOPVisualProxy::DrawPolyBezier(pDC, p, n);
    }
};
IMPLEMENT_DYNCREATE(ArcNotingProxy, CFOPVisualProxy)

TEST(LinesArcArrows, OneArrowHasOneEndForHeadShorteningAndHit)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(ArcNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    CFOPArcShape2 arc;
    arc.Create(CRect(0, 0, 100, 100));
    arc.SetStartArrowType(3);
    arc.UpdateCursor();
    CRecordingDC dc(200, 200);
    ArcNotingProxy::Chains().clear();
    arc.OnDrawFlat(&dc);
    // Puts the plain proxy back before the next ASSERT can leave the test early.
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    ASSERT_EQ(ArcNotingProxy::Chains().size(), 1u);
    const std::vector<POINT>& drawn = ArcNotingProxy::Chains()[0];
    // The head's tip is the start handle; the chain is shortened there and not at the other end.
    const CPoint start = arc.GetAnchorPoint(), end = arc.GetExtAnchorPoint();
    EXPECT_EQ(arc.GetStartArrow()->m_ptTip, start);
    // The chain is drawn from start to end, the other way round from GetPointArray, so its front
    // gives way to the head and its back still reaches (50,100).
    EXPECT_NE(CPoint(drawn.front()), start);
    EXPECT_EQ(CPoint(drawn.back()), end);

    CFOArea area;
    arc.BuildOutlineArea(&area);
    EXPECT_EQ(arc.GetStartArrow()->m_ptTip, start);
    CFOPArcShape2 bare;
    bare.Create(CRect(0, 0, 100, 100));
    CFOArea bareArea;
    bare.BuildOutlineArea(&bareArea);
    // The head adds to the hit area at the start handle and nowhere near the end handle.
    auto extra = [&](const CPoint& c) {
        int n = 0;
        // Counts the points of a 25 by 25 square that hit the arc with the head but not the bare
        // one. The handles are 35 apart in x and each square reaches 12 to a side, so the two
        // squares do not overlap.
        for (int y = c.y - 12; y <= c.y + 12; ++y)
            for (int x = c.x - 12; x <= c.x + 12; ++x)
                n += area.HitTest(x, y, 0) && !bareArea.HitTest(x, y, 0);
        return n;
    };
    EXPECT_GT(extra(start), 0);
    EXPECT_EQ(extra(end), 0);
}

TEST(LinesArcDraw, AFilledPieColoursItsSweepOnly)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    CImageDC dc(120, 120);
    dc.FillSolidRect(0, 0, 120, 120, 0xFFFFFF);
    CFOPPieShape pie;
    pie.Create(CRect(10, 10, 110, 110));
    pie.SetBkColor(RGB(0, 0, 255));
    // A shadow could colour the wedge sampled below.
    pie.SetWithShadow(FALSE);
    pie.OnDraw(&dc);
    dc.Flush();
    const QImage& img = *dc.GetImage();
    EXPECT_EQ(img.pixel(30, 60) & 0xFFFFFF, 0x0000FFu);   // left of the centre, inside the sweep
    // From the centre (60,60) this point is 10 right and 40 down, at about 284 degrees and 41
    // away. That is inside the radius of 50, so it is white because of the wedge from 27000 to
    // 31500 and not for lying outside the ellipse.
    EXPECT_EQ(img.pixel(70, 100) & 0xFFFFFF, 0xFFFFFFu);  // in the open wedge, bottom right
}

TEST(LinesArcDraw, ArcsWithArrowsMatchTheirReference)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    CImageDC dc(240, 120);
    dc.FillSolidRect(0, 0, 240, 120, 0xFFFFFF);
    CFOPArcShape2 both;
    // The upper half of the ellipse, with a different head at each end. All three figures share
    // one picture, so a change in the heads, the fills or the outlines of any of them shows
    // against the one reference.
    both.CreateFromAngles(CRect(10, 10, 110, 110), 0, 18000);
    both.SetStartArrowType(3);
    both.SetEndArrowType(5);
    both.SetLineWidth(2);
    both.UpdateCursor();
    both.OnDraw(&dc);
    CFOPChordShape chord;
    chord.Create(CRect(130, 10, 230, 110));
    chord.SetBkColor(RGB(255, 220, 160));
    chord.OnDraw(&dc);
    CFOPPieShape pie;
    pie.CreateFromAngles(CRect(40, 40, 80, 80), 4500, 22500);
    pie.SetBkColor(RGB(160, 200, 255));
    pie.OnDraw(&dc);
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + "/tests/data/shapes/lines",
                                     "ellipse_arcs.png");
}
