// The line shape: upright routing and its vertex drag, the stroke pulled in for the arrows, and a
// page with lines and a path written as SVG and read by real tools.
#include "archive.h"
#include "cstring.h"
#include "dc.h"
#include "file.h"
#include "figures/fobaseendobject.h"
#include "lines/folineshape.h"
#include "lines/fopathshape.h"
#include "page/fodatamodel.h"
#include "property/foregistry.h"
#include "proxy/gdiplusproxy.h"
#include "proxy/visualproxy.h"
#include "../support/scoped_proxy.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Notes the polylines the line hands to the proxy.
class LineNotingProxy : public CFOPVisualProxy {
    // Tests install a proxy by its run-time class and never hold the instance, so the class must
    // be creatable dynamically.
    DECLARE_DYNCREATE(LineNotingProxy)
public:
    // The record is static because the proxy instance is out of the tests' reach. Entries pile up
    // from one draw to the next, so a test clears the list before the draw it wants to measure.
    static std::vector<std::vector<POINT>>& Polylines()
    {
        static std::vector<std::vector<POINT>> lines;
        return lines;
    }
    void DrawPolyline(CDC* pDC, const POINT* p, int n) override
    {
        // The points are copied out of the caller's array, so the record does not depend on that
        // array after the call. The base call then still does the real drawing.
        Polylines().emplace_back(p, p + n);
        CFOPVisualProxy::DrawPolyline(pDC, p, n);
    }
};
IMPLEMENT_DYNCREATE(LineNotingProxy, CFOPVisualProxy)

namespace {

// Joins the points without separators, so {0,0} and {50,0} give "(0,0)(50,0)" and a whole route
// can be compared as one string. A count of zero gives an empty string.
std::string LineDescribe(const POINT* p, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    return s;
}

std::string LinePoints(CFOLineShape& line) { return LineDescribe(line.GetPointArray(), line.GetPointCount()); }

void LineMake(CFOLineShape& line, std::initializer_list<POINT> points, BOOL bUpright = FALSE)
{
    // The mode is set before the points, so an upright line is routed as it is created: two ends
    // can come out as four points. Setting the mode afterwards leaves the given points alone,
    // which the longer drag cases rely on.
    line.SetPropUprightMode(bUpright);
    const std::vector<POINT> v(points);
    line.SetPointsAndCreate(v.data(), static_cast<int>(v.size()));
}

int LineRun(const std::string& command)
{
    // Callers only compare the result with 0, which means success. The redirection is appended to
    // the text, so it covers just the last command of a compound one.
    return std::system((command + " >/dev/null 2>&1").c_str());
}

}  // namespace

TEST(LinesLine, UprightRoutesBetweenTheEnds)
{
    // The route leaves along the longer axis and turns half-way: 100 by 30 runs across to x 50, 30
    // by 100 runs down to y 50. Equal distances go vertically first. From (0,0) to (1,-1) the
    // half-way y of -0.5 becomes 0, so the first middle point falls on the start and is dropped,
    // leaving three points.
    struct Case {
        POINT f, l;
        const char* route;
    } cases[] = {
        {{0, 0}, {100, 30}, "(0,0)(50,0)(50,30)(100,30)"},
        {{0, 0}, {30, 100}, "(0,0)(0,50)(30,50)(30,100)"},
        {{0, 0}, {100, 0}, "(0,0)(100,0)"},
        {{0, 0}, {30, 30}, "(0,0)(0,15)(30,15)(30,30)"},
        {{0, 0}, {-7, 20}, "(0,0)(0,10)(-7,10)(-7,20)"},
        // A middle point on an end is left out: no segment of no length.
        {{0, -1}, {1, 0}, "(0,-1)(0,0)(1,0)"},
        {{0, 0}, {1, -1}, "(0,0)(1,0)(1,-1)"},
    };
    for (const Case& c : cases) {
        CFOLineShape line;
        LineMake(line, {c.f, c.l}, TRUE);
        EXPECT_EQ(LinePoints(line), c.route);
        EXPECT_TRUE(line.IsOrthogonalPath());
    }
    CFOLineShape five;
    LineMake(five, {{0, 0}, {5, 40}, {9, 3}, {70, 2}, {100, 30}});
    // The five points were stored with upright mode off, so they are still as given here. Routing
    // keeps only the two ends and gives the same path as the first case above.
    five.RouteUpright();
    EXPECT_EQ(LinePoints(five), "(0,0)(50,0)(50,30)(100,30)");
}

TEST(LinesLine, UprightVertexDragKeepsTheSegmentsRightAngled)
{
    // Offsets apply to the routed points (0,0)(50,0)(50,30)(100,30). Dragging vertex 2 by (5,5)
    // moves only its x, because its y is tied to the end at y 30, and vertex 1 follows to x 55.
    // Dragging the end by (4,6) moves it fully to (104,36), and vertex 2 follows in y to 36.
    struct Case {
        int nIndex, dx, dy;
        const char* result;
    } cases[] = {
        {1, 10, 10, "(0,0)(60,0)(50,30)(100,30)"},
        {2, 5, 5, "(0,0)(55,0)(55,30)(100,30)"},
        {3, 4, 6, "(0,0)(50,0)(50,36)(104,36)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nIndex);
        CFOLineShape line;
        LineMake(line, {{0, 0}, {100, 30}}, TRUE);
        // Tracking works on a separate set of points, so that set is reset before the drag starts.
        line.ResetTrackPoints();
        ASSERT_TRUE(line.TrackVertex(c.nIndex, c.dx, c.dy));
        // Tracking is only a preview: the stored points must still be the original route.
        EXPECT_EQ(LinePoints(line), "(0,0)(50,0)(50,30)(100,30)");
        EXPECT_EQ(LineDescribe(line.GetTrackPointArray(), line.GetTrackPointCount()), c.result);
        // Moving applies the same offset to the stored points. Both steps are held to one expected
        // string, so preview and final result cannot drift apart.
        ASSERT_TRUE(line.MoveVertex(c.nIndex, c.dx, c.dy));
        EXPECT_EQ(LinePoints(line), c.result);
    }
    // Longer and shorter lines: the previous vertex keeps its segment to the one before it, or
    // to the end it meets.
    struct Longer {
        std::vector<POINT> points;
        int nIndex, dx, dy;
        // With the five-point staircase, dragging vertex 3 by (5,5) keeps its x at 40, in line
        // with the end (40,40), and takes y to 25; vertex 2 follows to (20,25). Dragging the last
        // point moves it to (45,45), and vertex 3 follows in x only, to (45,20).
        const char* result;
    } longer[] = {
        {{{0, 0}, {50, 0}, {50, 30}}, 2, 5, 5, "(0,0)(55,0)(55,35)"},
        {{{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}}, 3, 5, 5, "(0,0)(20,0)(20,25)(40,25)(40,40)"},
        {{{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}}, 4, 5, 5, "(0,0)(20,0)(20,20)(45,20)(45,45)"},
        {{{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}}, 2, 5, 5, "(0,0)(25,0)(25,25)(40,20)(40,40)"},
        {{{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {60, 40}}, 3, 5, 5, "(0,0)(20,0)(20,25)(45,25)(40,40)(60,40)"},
        // The last point's rule alone decides for its previous vertex.
        {{{0, 0}, {0, 10}, {0, 20}, {0, 30}}, 3, 5, 5, "(0,0)(0,10)(5,20)(5,35)"},
    };
    for (const Longer& c : longer) {
        SCOPED_TRACE(c.result);
        CFOLineShape line;
        line.SetPointsAndCreate(c.points.data(), static_cast<int>(c.points.size()));
        // Upright mode comes after the points here, so the listed vertices are kept and not
        // replaced by a fresh route between the ends.
        line.SetPropUprightMode(TRUE);
        line.ResetTrackPoints();
        ASSERT_TRUE(line.TrackVertex(c.nIndex, c.dx, c.dy));
        EXPECT_EQ(LineDescribe(line.GetTrackPointArray(), line.GetTrackPointCount()), c.result);
        ASSERT_TRUE(line.MoveVertex(c.nIndex, c.dx, c.dy));
        EXPECT_EQ(LinePoints(line), c.result);
    }
    CFOLineShape plain;
    LineMake(plain, {{0, 0}, {50, 0}, {50, 30}});
    // Without upright mode the dragged vertex takes the whole offset and its neighbours stay put.
    ASSERT_TRUE(plain.MoveVertex(1, 5, 5));
    EXPECT_EQ(LinePoints(plain), "(0,0)(55,5)(50,30)");
    // Three points have indexes 0 to 2, so index 3 is refused.
    EXPECT_FALSE(plain.MoveVertex(3, 1, 1));
}

// A line is stored after its base with each arrow by class record (or the null reference) and
// reads back with the same points and arrow classes.
TEST(LinesLine, StoredWithItsArrowObjectsAndReadBack)
{
    struct Case {
        // Type 0 means no arrow. The cases cover a start arrow alone, an end arrow alone, and
        // both.
        int nStart, nEnd;
    } cases[] = {{7, 0}, {0, 3}, {12, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nStart) + "/" + std::to_string(c.nEnd));
        CFOLineShape line;
        LineMake(line, {{0, 0}, {10, 20}, {30, 5}});
        line.SetStartArrowType(c.nStart);
        line.SetEndArrowType(c.nEnd);
        line.UpdateCursor();
        CMemFile file;
        {
            // The inner block ends the storing archive and its pool scope before the bytes are
            // taken and the loading scope begins.
            CArchive ar(&file, CArchive::store);
            PropertyPoolScope scope(FALSE);
            // The property references are prepared before the pool is written, and the pool goes
            // ahead of the line. Loading must read in the same order.
            line.PreparePropertyRefs();
            FOGetPropertyPool().Serialize(ar);
            line.Serialize(ar);
            ar.Close();
        }
        const std::vector<BYTE> bytes = file.GetBytes();
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        PropertyPoolScope scope(TRUE);
        FOGetPropertyPool().Serialize(ar);
        CFOLineShape back;
        back.Serialize(ar);
        EXPECT_EQ(LinePoints(back), "(0,0)(10,20)(30,5)");
        // Reading back creates new arrow objects, so class names are compared and not pointers. A
        // missing arrow becomes "none".
        auto className = [](const CFOBaseEndObject* p) {
            return std::string(p ? p->GetRuntimeClass()->m_lpszClassName : "none");
        };
        EXPECT_EQ(className(back.GetStartArrow()), className(line.GetStartArrow()));
        EXPECT_EQ(className(back.GetEndArrow()), className(line.GetEndArrow()));
        // Two missing arrows would also compare equal above, so presence is checked against the
        // type number as well.
        EXPECT_EQ(back.GetStartArrow() != nullptr, c.nStart != 0);
        EXPECT_EQ(back.GetEndArrow() != nullptr, c.nEnd != 0);
    }
}

TEST(LinesLine, TheStrokeStopsShortOfTheEndArrow)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(LineNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    CFOLineShape line;
    LineMake(line, {{0, 0}, {100, 0}});
    line.SetEndArrowType(3);
    line.UpdateCursor();
    ASSERT_TRUE(line.GetEndArrow());
    EXPECT_EQ(line.GetEndArrow()->m_nLength, 8);
    CRecordingDC dc(120, 40);
    LineNotingProxy::Polylines().clear();
    line.OnDrawFlat(&dc);
    // This must stop the test on failure, since the next check reads the first recorded polyline.
    ASSERT_EQ(LineNotingProxy::Polylines().size(), 1u);
    // The end at x 100 less the arrow length of 8 gives 92, while the arrow's tip stays on the
    // true end.
    EXPECT_EQ(LineDescribe(LineNotingProxy::Polylines()[0].data(), 2), "(0,0)(92,0)");
    EXPECT_EQ(line.GetEndArrow()->m_ptTip, CPoint(100, 0));

    // The shadow is drawn moved and leaves the points as they were.
    LineNotingProxy::Polylines().clear();
    line.OnDrawShadow(&dc);
    ASSERT_EQ(LineNotingProxy::Polylines().size(), 1u);
    // The shadow is offset by 4 both ways and keeps its full length: the end is at 104, not pulled
    // in to 96.
    EXPECT_EQ(LineDescribe(LineNotingProxy::Polylines()[0].data(), 2), "(4,4)(104,4)");
    EXPECT_EQ(LinePoints(line), "(0,0)(100,0)");
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

TEST(LinesLine, DashedLinesOfEveryWidthShowTheirGapsUnderBothProxies)
{
    for (const CRuntimeClass* pProxy : {RUNTIME_CLASS(CFOPVisualProxy), RUNTIME_CLASS(CFOPGDIPlusProxy)}) {
        const ScopedVisualProxy proxy(pProxy);
        ASSERT_TRUE(proxy.Installed());
        for (int nWidth : {1, 2, 3}) {
            CFOLineShape line;
            LineMake(line, {{10, 20}, {290, 20}});
            line.SetLineWidth(nWidth);
            line.SetPenStyle(PS_DASH);
            CImageDC dc(300, 40);
            line.OnDraw(&dc);
            // Painting is flushed before the image is read.
            dc.Flush();
            const QImage image = dc.GetImage()->convertToFormat(QImage::Format_RGB32);
            int nInk = 0, nGaps = 0;
            bool bInk = false;
            // The scan stays 10 units inside both ends of the line, so the blank margins are not
            // counted as gaps.
            for (int x = 20; x < 280; ++x) {
                const bool bDark = qGray(image.pixel(x, 20)) < 128;
                nInk += bDark;
                // A gap is counted where a dark column is followed by a light one, so bInk must
                // still hold the previous column here and is updated afterwards.
                nGaps += bInk && !bDark;
                bInk = bDark;
            }
            // Both limits are needed: a solid line would give 260 dark columns but no gap, and an
            // empty image would give neither.
            EXPECT_GT(nInk, 50) << pProxy->m_lpszClassName << " width " << nWidth;
            EXPECT_GE(nGaps, 5) << pProxy->m_lpszClassName << " width " << nWidth;
        }
    }
}

TEST(LinesLine, SnapsToTheNearestSegmentMiddleWithinAHandle)
{
    // Middles (50,0) and (54,2); a later middle wins only when nearer in both directions. The
    // handle size is 8 without a page.
    CFOLineShape line;
    LineMake(line, {{0, 0}, {100, 0}, {8, 4}});
    ASSERT_EQ(line.GetHandleSize(), 8);
    // (54,1) is 4 and 1 away from the first middle, 0 and 1 from the second; y is no nearer, so
    // the first stays. (55,3) is nearer to the second both ways. (42,8) is exactly 8 away both
    // ways and still snaps, while (41,0) is 9 away and does not.
    struct Case {
        CPoint pt;
        BOOL bSnapped;
        CPoint expected;
    } cases[] = {
        {CPoint(53, 0), TRUE, CPoint(50, 0)}, {CPoint(54, 1), TRUE, CPoint(50, 0)},
        {CPoint(55, 3), TRUE, CPoint(54, 2)}, {CPoint(42, 8), TRUE, CPoint(50, 0)},
        {CPoint(41, 0), FALSE, CPoint(41, 0)}, {CPoint(50, 20), FALSE, CPoint(50, 20)},
    };
    for (const Case& c : cases) {
        // The odd start value shows that the output is written even without a snap: it then
        // receives the input point.
        CPoint pt(-1, -1);
        EXPECT_EQ(line.SnapToBoundRect(pt, c.pt), c.bSnapped) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(pt, c.expected) << c.pt.x << "," << c.pt.y;
    }
    // A middle half-way between two units goes away from zero.
    CFOLineShape negative;
    LineMake(negative, {{-5, 0}, {0, 0}});
    CPoint pt;
    EXPECT_TRUE(negative.SnapToBoundRect(pt, CPoint(0, 0)));
    // The middle is at x -2.5; cutting off the fraction would give -2.
    EXPECT_EQ(pt, CPoint(-3, 0));
}

TEST(LinesLine, PageCreatesLinesAndWritesThemAsSvgThatToolsRead)
{
    FORegisterLineShapes();
    CFODataModel page;
    const POINT points[2] = {{20, 40}, {180, 40}};
    EXPECT_EQ(page.CreateLineShape(25, points, 2, 1), nullptr);
    // Checked before the next creation, which does mark the page modified: a refused type must
    // leave it untouched.
    EXPECT_FALSE(page.IsModified());
    CFODrawShape* pShape = page.CreateLineShape(24, points, 2, 1);
    auto* pLine = dynamic_cast<CFOLineShape*>(pShape);
    ASSERT_TRUE(pLine);
    EXPECT_TRUE(page.IsModified());
    ASSERT_TRUE(pLine->GetEndArrow());
    EXPECT_STREQ(pLine->GetEndArrow()->GetRuntimeClass()->m_lpszClassName, "CFOSolidArrowObject");
    // The wider stroke gives the pixel check at the end of this test solid ink to hit.
    pLine->SetLineWidth(3);

    FOPPointList polyline;
    polyline.Add(CPoint(20, 100));
    polyline.Add(CPoint(60, 140));
    polyline.Add(CPoint(100, 100));
    ASSERT_TRUE(dynamic_cast<CFOLineShape*>(page.CreateLineShapeByType(26, polyline, 0)));

    auto* pPath = new CFOPathShape;
    pPath->Create(CRect(120, 90, 180, 150));
    page.AddShape(pPath);

    // Coordinates are signed decimals.
    CFOLineShape negative;
    LineMake(negative, {{-1, 2}, {40, 10}});
    // The text is an opening tag left unclosed, with a space after every number, including the
    // last.
    EXPECT_EQ(negative.GetSvgPath().ToUtf8(), "\n<polyline points=\"-1 2 40 10 \"");

    // Both tools are needed for the rest. The checks above have already run, so a skip leaves out
    // only the file part.
    const bool bTools = LineRun("which xmllint") == 0 && LineRun("which rsvg-convert") == 0;
    if (!bTools)
        GTEST_SKIP() << "xmllint and rsvg-convert (libxml2-utils, librsvg2-bin) are not installed";
    TempFolder folder;
    const std::string svg = folder / "page.svg", png = folder / "page.png";
    CString strError;
    ASSERT_TRUE(page.WriteSvgDocument(CString::FromUtf8(svg), &strError)) << strError.ToUtf8();
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<polyline points=\"20 40 180 40 \""), std::string::npos);
    EXPECT_EQ(LineRun("xmllint --noout '" + svg + "'"), 0);
    // The white background matters: a transparent pixel has grey value 0 and would pass for ink.
    // The quotes keep a path with spaces in one piece.
    ASSERT_EQ(LineRun("rsvg-convert -b white -o '" + png + "' '" + svg + "'"), 0);
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    // (100,40) is the middle of the first line. (100,70) lies between that line and the shapes
    // that start at y 90 and 100, so it must show background.
    EXPECT_LT(qGray(image.pixel(100, 40)), 128);
    EXPECT_GT(qGray(image.pixel(100, 70)), 200);
}

// Lines, links, open curves, callouts, dimension lines and the anchor arrows select their own
// shadow pen (which draws nothing) and a transparent background for the shadow pass; the closed
// curves, pies and chords keep the plain preparation with the stock null pen.
TEST(LinesLine, LineLikeShapesPrepareTheShadowWithTheirShadowPen)
{
    const struct {
        const char* pszClass;
        bool bOwnPen;
    } cases[] = {{"CFOLineShape", true},           {"CFOPipeShape", true},
                 {"CFOPMovePathShape", true},      {"CFOPNewPipeShape", true},
                 {"CFOPExtLineShape", true},       {"CFOPLiquidLineShape", true},
                 {"CFOFreeLineShape", true},       {"CFODimLineShape", true},
                 {"CFOPVertDimLineShape", true},   {"CFOPHorzDimLineShape", true},
                 {"CFOPRadiusDimLineShape", true}, {"CFOPNewAnchorLineShape", true},
                 {"CFOPArcShape", true},           {"CFOPCloudCalloutShape", true},
                 {"CFOPRectCalloutShape", true},   {"CFOPRoundCalloutShape", true},
                 {"CFOCaptionShape", true},        {"CFOPAdvAnchorShape", true},
                 {"CFOPNewSingleArrowShape", true}, {"CFOPNewReverseSingleArrowShape", true},
                 {"CFOPNewDoubleArrowShape", true}, {"CFOPCommShape", true},
                 {"CPXBezierCurved", true},        {"CFOBezierLineShape", true},
                 {"CFOPExtBezierLineShape", true}, {"CFOLinkShape", true},
                 {"CFOCloseBezierShape", false},   {"CFOPExtCloseBezierShape", false},
                 {"CFOPPieShape", false},          {"CFOPChordShape", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszClass);
        // The shape is created from its class name; an unknown name or a class that is not a shape
        // both end as null.
        auto* pShape = dynamic_cast<CFODrawShape*>(CRuntimeClass::CreateObject(c.pszClass));
        ASSERT_NE(pShape, nullptr);
        // Takes the reference that the Release at the end of the loop gives back.
        pShape->AddRef();
        EXPECT_EQ(pShape->GetWithShadow(), 1);
        CImageDC dc(10, 10);
        // A known opaque start makes both the switch to transparent and the later restore visible.
        dc.SetBkMode(OPAQUE);
        CPen* pOld = dc.GetCurrentPen();
        pShape->PrepareShadowDC(&dc);
        EXPECT_EQ(dc.GetBkMode() == TRANSPARENT, c.bOwnPen);
        // Both kinds of pen have the null style, so only comparing the pen itself tells the
        // shape's own one from the stock one.
        EXPECT_EQ(dc.GetCurrentPen() == pShape->GetShadowPen(&dc), c.bOwnPen);
        LOGPEN lp{};
        dc.GetCurrentPen()->GetLogPen(&lp);
        EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_NULL));
        // Restoring must bring back both the earlier pen and the opaque background, whichever way
        // the shadow was prepared.
        pShape->RestoreDrawDC(&dc);
        EXPECT_EQ(dc.GetCurrentPen(), pOld);
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
        pShape->Release();
    }
}
