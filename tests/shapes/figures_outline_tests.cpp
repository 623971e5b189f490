// The outline figures, block arrows, corner, cross, parallelogram and trapezoid: their points,
// anchors with limits and rules, old files without anchor bytes, storage through a page and
// damaged bytes, faces and hit areas, and the 22 figures drawn against a reference image made
// by this code (QV_UPDATE_REFERENCES=1 writes it anew).
#include "archive_bytes.h"
#include "dc.h"
#include "figures/foblockarrowshapes.h"
#include "figures/forectshape.h"
#include "geometry/foarea.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "proxy/zelproxy.h"
#include "../support/archive_damage.h"
#include "../support/reference_image.h"
#include "../support/scoped_restore.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Hands back the one reference its holder took. Shapes are reference counted, so the pointer ends
// with Release and not with delete.
struct OutShapeReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
using OutPtr = std::unique_ptr<CFODrawShape, OutShapeReleaser>;

// Gives an empty pointer when the factory has no shape for the type, which callers catch with
// ASSERT_TRUE. Otherwise the shape is built on rc with an empty caption.
OutPtr OutNewOfType(int nType, const CRect& rc)
{
    CFODrawShape* p = FONewShapeOfType(nType);
    if (!p)
        return OutPtr();
    // This reference is the one OutShapeReleaser gives back. A shape from Copy() is wrapped
    // directly and not through this function, so the tests call AddRef on it by hand.
    p->AddRef();
    p->Create(rc, CString());
    return OutPtr(p);
}

// Writes points as "(x,y) (x,y)", so a failed comparison prints the whole outline at once. No
// points give an empty string. Each point brings exactly one opening bracket, and the anchor limit
// test counts brackets to get the number of points.
std::string OutPoints(const POINT* p, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i ? " (" : "(") + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    return s;
}

// Reads the shape's current points. The outline shown during a drag is a separate array and goes
// through the other overload.
std::string OutPoints(CFODrawShape& shape) { return OutPoints(shape.GetPointArray(), shape.GetPointCount()); }

// Gives the tests the frame's protected anchor reading under a chosen shape format.
template <class TFigure>
class OutOldFile : public TFigure {
public:
    // The format has to be set before the call, because it decides whether anchor bytes are taken
    // from the archive: 12 takes none for most figures, 13 takes two LONGs.
    void ReadAnchorAs(CArchive& ar, int nFormat)
    {
        this->m_nStoredFormat = nFormat;
        this->SerializeFigureAnchor(ar);
    }
    // The qualified call skips the figure's own Serialize and writes the base part alone.
    // Comparing the two results shows how many bytes the figure adds.
    void SerializePortsPart(CArchive& ar) { this->CFODrawPortsShape::Serialize(ar); }
    // The same for figures that also keep a label point. Here the format chooses between no point,
    // the anchor alone, and anchor plus label.
    void ReadLabelAs(CArchive& ar, int nFormat)
    {
        this->m_nStoredFormat = nFormat;
        this->SerializeAnchorAndLabel(ar);
    }
};

// Built from the source directory given at compile time, so the reference image is found whatever
// directory the tests are started in.
const QString kOutlineRefs = QString(QV_SOURCE_DIR) + "/tests/data/shapes/figures";

// One expected figure: factory type, runtime class name and outline text. The order of the table
// matters as well. The page round trip expects the corner at index 18, and the drawing test takes
// each figure's cell and colour from its index, so a new row belongs at the end, and the reference
// image then changes too.
struct OutlineCase {
    int nType;
    const char* pszClass;
    const char* pszPoints;
};

// Every figure on (0, 0, 120, 120).
const OutlineCase kOutlines[] = {
    {51, "CFODiamondShape", "(0,60) (60,120) (120,60) (60,0) (0,60)"},
    {55, "CFORightTriangleShape", "(0,0) (120,120) (0,120) (0,0)"},
    {229, "CFOOctagonShape", "(30,0) (90,0) (120,30) (120,90) (90,120) (30,120) (0,90) (0,30)"},
    {56, "CFOHexagonShape", "(30,0) (90,0) (120,60) (90,120) (30,120) (0,60)"},
    {58, "CFOPentagonShape", "(60,0) (120,48) (100,120) (20,120) (0,48) (60,0)"},
    {59, "CFOCubeShape", "(30,0) (120,0) (120,90) (30,90) (0,30) (90,30) (90,120) (0,120)"},
    {60, "CFOBevelShape", "(0,0) (120,0) (120,120) (0,120) (15,15) (105,15) (105,105) (15,105)"},
    {68, "CFORectCalloutShape", "(0,120) (0,0) (120,0) (120,120) (48,120) (6,144) (24,120)"},
    {54, "CFOTriangleShape", "(60,0) (120,120) (0,120) (60,0)"},
    {71, "CFORondCalloutShape",
     "(0,30) (0,14) (14,0) (30,0) (90,0) (106,0) (120,14) (120,30) (120,90) (120,106) (106,120) (90,120) "
     "(48,120) (12,144) (30,120) (14,120) (0,106) (0,90)"},
    {70, "CFOCanShape",
     "(0,12) (0,6) (27,0) (60,0) (93,0) (120,6) (120,12) (120,18) (93,24) (60,24) (27,24) (0,18) (0,12) "
     "(120,108) (120,114) (93,120) (60,120) (27,120) (0,114) (0,108)"},
    {69, "CFOFiveStarShape", "(60,0) (76,48) (120,48) (85,74) (100,120) (60,91) (20,120) (35,74) (0,48) (44,48)"},
    {62, "CFORightArrowShape", "(0,30) (90,30) (90,0) (120,60) (90,120) (90,90) (0,90)"},
    {63, "CFOTopArrowShape", "(0,30) (60,0) (120,30) (90,30) (90,120) (30,120) (30,30)"},
    {64, "CFOLeftRightArrowShape", "(0,60) (24,0) (24,30) (96,30) (96,0) (120,60) (96,120) (96,90) (24,90) (24,120)"},
    {65, "CFOUpDownArrowShape", "(0,24) (60,0) (120,24) (90,24) (90,96) (120,96) (60,120) (0,96) (30,96) (30,24)"},
    {66, "CFOQuadArrowShape",
     "(0,60) (20,40) (20,50) (50,50) (50,20) (40,20) (60,0) (80,20) (70,20) (70,50) (100,50) (100,40) (120,60) "
     "(100,80) (100,70) (70,70) (70,100) (80,100) (60,120) (40,100) (50,100) (50,70) (20,70) (20,80)"},
    {67, "CFOLeftRightUpArrowShape",
     "(0,84) (20,48) (20,66) (50,66) (50,30) (40,30) (60,0) (80,30) (70,30) (70,66) (100,66) (100,48) (120,84) "
     "(100,120) (100,102) (20,102) (20,120)"},
    {61, "CFOCornerShape", "(0,0) (120,0) (120,105) (108,105) (105,120) (0,120)"},
    {57, "CFOCrossShape",
     "(15,0) (105,0) (105,15) (120,15) (120,105) (105,105) (105,120) (15,120) (15,105) (0,105) (0,15) (15,15)"},
    {53, "CFOParallelogramShape", "(30,0) (120,0) (90,120) (0,120)"},
    {52, "CFOTrapezoidShape", "(0,0) (120,0) (90,120) (30,120) (0,0)"},
};

}  // namespace

// Checks the table against the factory: class, type and points as built, then the same points and
// anchor on a copy. Most coordinates are fractions of the 120 side: the octagon cuts 120/4 = 30
// from each corner, the bevel frame is 120/8 = 15 wide.
TEST(FigureOutline, EveryFigureBuildsItsPointsFromTheRectangle)
{
    for (const OutlineCase& c : kOutlines) {
        OutPtr p = OutNewOfType(c.nType, CRect(0, 0, 120, 120));
        ASSERT_TRUE(p) << c.nType;
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, c.pszClass);
        // The versionable flag lets the class read objects stored under another schema number
        // itself, where the archive would otherwise refuse them. Losing it would close the way to
        // older files.
        EXPECT_EQ(p->GetRuntimeClass()->m_wSchema, 1u | VERSIONABLE_SCHEMA) << c.pszClass;
        EXPECT_EQ(p->GetShapeType(), c.nType);
        EXPECT_TRUE(p->HasFrameHandles()) << c.pszClass;
        EXPECT_EQ(OutPoints(*p), c.pszPoints) << c.pszClass;
        OutPtr copy(p->Copy());
        copy->AddRef();
        EXPECT_EQ(OutPoints(*copy), c.pszPoints) << c.pszClass;
        EXPECT_EQ(copy->GetAnchorPoint(), p->GetAnchorPoint()) << c.pszClass;
    }
}

// Uses sides that do not divide evenly. The octagon on 103 takes 103/4 = 25, and its far points
// come from subtraction, 103 - 25 = 78, so the cut is equal at both ends and the remainder falls
// into the middle.
TEST(FigureOutline, IntegerQuotientsTruncateTowardZero)
{
    struct Case {
        int nType;
        CRect rc;
        const char* pszPoints;
    };
    // In the reversed arrow the head starts at right - W/4 = 0 - (-1) = 1. Rounding down would
    // give -2 and put it at 2.
    const Case cases[] = {
        {51, CRect(0, 0, 101, 51), "(0,25) (50,51) (101,25) (50,0) (0,25)"},
        {229, CRect(0, 0, 103, 103), "(25,0) (78,0) (103,25) (103,78) (78,103) (25,103) (0,78) (0,25)"},
        // Width -7: W/4 is -1, not -2.
        {62, CRect(7, 0, 0, 8), "(7,2) (1,2) (1,0) (0,4) (1,8) (1,6) (7,6)"},
        // A flat star: the inner corners of parallel lines fall on a line start, nothing divides by 0.
        {69, CRect(10, 0, 10, 50), "(10,0) (10,0) (10,20) (10,0) (10,50) (10,20) (10,50) (10,20) (10,20) (10,20)"},
    };
    for (const Case& c : cases) {
        OutPtr p = OutNewOfType(c.nType, c.rc);
        ASSERT_TRUE(p);
        EXPECT_EQ(OutPoints(*p), c.pszPoints) << c.nType;
    }
}

// Each drag is applied twice from the same start, first as tracking and then as the real move, and
// both must give the same outline. That holds only while tracking leaves the shape's points and
// anchor alone.
TEST(FigureOutline, AnchorsStopAtTheirLimitsAndReshapeByTheirRules)
{
    struct Case {
        const char* what;
        int nType;
        CRect rc;
        CSize drag;
        CPoint anchor;
        const char* pszPoints;
    };
    // The limits belong to the figure's rectangle. The octagon's anchor goes from 25 towards 125
    // and stops at 103/2 = 51, and the mirrored point lands on 103 - 51 = 52. The left-right arrow
    // stands at x = 1000, so its middle limit is 1060 and cannot be confused with a bare width.
    // The corner's inner fold point keeps its distance of 3 from the anchor: 105 and 108 as made,
    // 85 and 88 after the drag, 120 and 123 at the limit.
    const Case cases[] = {
        {"octagon to the middle", 229, CRect(0, 0, 103, 103), CSize(100, 0), CPoint(51, 0),
         "(51,0) (52,0) (103,51) (103,52) (52,103) (51,103) (0,52) (0,51)"},
        {"octagon past the left edge", 229, CRect(0, 0, 103, 103), CSize(-500, 7), CPoint(0, 0),
         "(0,0) (103,0) (103,0) (103,103) (103,103) (0,103) (0,103) (0,0)"},
        {"hexagon to the middle", 56, CRect(0, 0, 120, 120), CSize(100, 0), CPoint(60, 0),
         "(60,0) (60,0) (120,60) (60,120) (60,120) (0,60)"},
        {"triangle past the right corner", 54, CRect(0, 0, 120, 120), CSize(300, 40), CPoint(120, 0),
         "(120,0) (120,120) (0,120) (120,0)"},
        {"cube deeper", 59, CRect(0, 0, 120, 120), CSize(10, 0), CPoint(40, 0),
         "(40,0) (120,0) (120,80) (40,80) (0,40) (80,40) (80,120) (0,120)"},
        {"bevel past the centre", 60, CRect(0, 0, 100, 100), CSize(500, 500), CPoint(50, 50),
         "(0,0) (100,0) (100,100) (0,100) (50,50) (50,50) (50,50) (50,50)"},
        {"odd bevel past the centre", 60, CRect(0, 0, 101, 101), CSize(500, 500), CPoint(50, 50),
         "(0,0) (101,0) (101,101) (0,101) (50,50) (51,50) (51,51) (50,51)"},
        {"right arrow head onto the tip", 62, CRect(0, 0, 120, 120), CSize(30, 0), CPoint(120, 30),
         "(0,30) (120,30) (120,0) (120,60) (120,120) (120,90) (0,90)"},
        {"up arrow thinner and lower", 63, CRect(0, 0, 120, 120), CSize(10, 20), CPoint(40, 50),
         "(0,50) (60,0) (120,50) (80,50) (80,120) (40,120) (40,50)"},
        {"left-right arrow to the middle", 64, CRect(1000, 0, 1120, 120), CSize(200, 0), CPoint(1060, 30),
         "(1000,60) (1060,0) (1060,30) (1060,30) (1060,0) (1120,60) (1060,120) (1060,90) (1060,90) (1060,120)"},
        {"up-down arrow past the centre", 65, CRect(0, 0, 120, 120), CSize(100, 100), CPoint(60, 60),
         "(0,60) (60,0) (120,60) (60,60) (60,60) (120,60) (60,120) (0,60) (60,60) (60,60)"},
        {"corner fold grows", 61, CRect(0, 0, 120, 120), CSize(-20, 0), CPoint(85, 120),
         "(0,0) (120,0) (120,85) (88,85) (85,120) (0,120)"},
        {"corner past the right edge", 61, CRect(0, 0, 120, 120), CSize(100, 0), CPoint(120, 120),
         "(0,0) (120,0) (120,120) (123,120) (120,120) (0,120)"},
        {"cross notches meet", 57, CRect(0, 0, 120, 120), CSize(100, 0), CPoint(60, 0),
         "(60,0) (60,0) (60,60) (120,60) (120,60) (60,60) (60,120) (60,120) (60,60) (0,60) (0,60) (60,60)"},
        {"parallelogram to a rectangle", 53, CRect(0, 0, 120, 120), CSize(-100, 0), CPoint(0, 0),
         "(0,0) (120,0) (120,120) (0,120)"},
        {"trapezoid inset", 52, CRect(0, 0, 120, 120), CSize(20, 0), CPoint(50, 120),
         "(0,0) (120,0) (70,120) (50,120) (0,0)"},
    };
    for (const Case& c : cases) {
        OutPtr p = OutNewOfType(c.nType, c.rc);
        ASSERT_TRUE(p) << c.what;
        // Kept from before the drag, both to prove that tracking changes nothing and to count the
        // points further down.
        const std::string before = OutPoints(*p);
        // Tracking shows the result and leaves the shape as it was.
        EXPECT_TRUE(p->TrackAnchor(c.drag.cx, c.drag.cy)) << c.what;
        EXPECT_EQ(OutPoints(p->GetTrackPointArray(), p->GetTrackPointCount()), c.pszPoints) << c.what;
        EXPECT_EQ(OutPoints(*p), before) << c.what;
        EXPECT_TRUE(p->MoveAnchor(c.drag.cx, c.drag.cy)) << c.what;
        EXPECT_EQ(p->GetAnchorPoint(), c.anchor) << c.what;
        EXPECT_EQ(OutPoints(*p), c.pszPoints) << c.what;
        // Counting the brackets of the earlier text gives the earlier number of points. Reshaping
        // may let points coincide but must not drop or add one.
        EXPECT_EQ(p->GetPointCount(), static_cast<int>(std::count(before.begin(), before.end(), '('))) << c.what;
    }
}

// A half-turned arrow: the drag is mapped back through the matrix, limited in the arrow's own
// coordinates and the reshaped outline turned again, so the page sees the mirrored result.
TEST(FigureOutline, ATurnedArrowLimitsItsAnchorInItsOwnCoordinates)
{
    struct Case {
        int nType;
        CSize drag;
        CPoint anchor;
        const char* pszPoints;
    };
    // Right arrow, traced: its own anchor is (90,30). The page drag (-500,-7) becomes (500,7) in
    // the arrow's coordinates, which leads to (590,37) and is limited to (120,37). Turned back,
    // with each coordinate taken from 120, that is (0,83). Limiting in page coordinates would stop
    // the head at the wrong end.
    const Case cases[] = {
        {62, CSize(-500, -7), CPoint(0, 83), "(120,83) (0,83) (0,120) (0,60) (0,0) (0,37) (120,37)"},
        {63, CSize(10, 500), CPoint(100, 120), "(120,120) (60,120) (0,120) (20,120) (20,0) (100,0) (100,120)"},
        {64, CSize(-500, 8), CPoint(60, 98),
         "(120,60) (60,120) (60,98) (60,98) (60,120) (0,60) (60,0) (60,22) (60,22) (60,0)"},
        {65, CSize(-9, -500), CPoint(81, 60),
         "(120,60) (60,120) (0,60) (39,60) (39,60) (0,60) (60,0) (120,60) (81,60) (81,60)"},
    };
    for (const Case& c : cases) {
        OutPtr p = OutNewOfType(c.nType, CRect(0, 0, 120, 120));
        ASSERT_TRUE(p) << c.nType;
        // The angle is in tenths of a degree, so 1800 is the half turn. Turning about the centre
        // (60,60) sends (x,y) to (120 - x, 120 - y), which keeps the expected points easy to work
        // out.
        p->RotateAround(1800.0, 60, 60);
        EXPECT_TRUE(p->TrackAnchor(c.drag.cx, c.drag.cy)) << c.nType;
        EXPECT_EQ(OutPoints(p->GetTrackPointArray(), p->GetTrackPointCount()), c.pszPoints) << c.nType;
        EXPECT_TRUE(p->MoveAnchor(c.drag.cx, c.drag.cy)) << c.nType;
        EXPECT_EQ(p->GetAnchorPoint(), c.anchor) << c.nType;
        EXPECT_EQ(OutPoints(*p), c.pszPoints) << c.nType;
    }
}

// The anchors of these figures slide along x only. A drag of (0,37) still reports TRUE, so a
// caller cannot read the return value as a sign that the outline changed.
TEST(FigureOutline, VerticalDragsOfTheHorizontalAnchorsChangeNothing)
{
    // The arrows are left out because their anchors use both directions: the up arrow's goes from
    // (30,30) to (40,50) under a drag of (10,20).
    for (int nType : {61, 57, 53, 52, 229, 56, 54, 59}) {
        OutPtr p = OutNewOfType(nType, CRect(0, 0, 120, 120));
        const std::string before = OutPoints(*p);
        const CPoint anchor = p->GetAnchorPoint();
        EXPECT_TRUE(p->MoveAnchor(0, 37));
        EXPECT_EQ(OutPoints(*p), before) << nType;
        EXPECT_EQ(p->GetAnchorPoint(), anchor) << nType;
    }
}

// A figure with an anchor adds exactly one handle, standing on the anchor point. The others add
// none, and for them the point in the table is a filler that is not compared.
TEST(FigureOutline, AnchorHandlesOnlyOnAdjustableFigures)
{
    struct Case {
        int nType;
        int nHandles;
        CPoint at;
    };
    const Case cases[] = {{229, 1, CPoint(30, 0)}, {56, 1, CPoint(30, 0)},  {54, 1, CPoint(60, 0)},
                          {59, 1, CPoint(30, 0)},  {60, 1, CPoint(15, 15)}, {62, 1, CPoint(90, 30)},
                          {63, 1, CPoint(30, 30)}, {64, 1, CPoint(24, 30)}, {65, 1, CPoint(30, 24)},
                          {61, 1, CPoint(105, 120)}, {57, 1, CPoint(15, 0)}, {52, 1, CPoint(30, 120)},
                          {51, 0, CPoint()},       {66, 0, CPoint()},       {67, 0, CPoint()},
                          {70, 0, CPoint()}};
    for (const Case& c : cases) {
        OutPtr p = OutNewOfType(c.nType, CRect(0, 0, 120, 120));
        CFOShapeHandleList handles;
        p->AddExtraHandles(&handles);
        ASSERT_EQ(handles.GetHandleCount(), c.nHandles) << c.nType;
        if (c.nHandles) {
            // The handle type tells the two draggable points apart: 14 marks the anchor, while the
            // parallelogram's label point uses 15.
            EXPECT_EQ(handles.GetHandle(0)->GetType(), 14) << c.nType;
            EXPECT_EQ(handles.GetHandle(0)->GetPoint(), c.at) << c.nType;
        }
    }
}

// Reads the same bytes as format 12 and as format 13. Besides the anchor it checks where the
// archive stands afterwards, because taking too many or too few bytes would shift everything
// stored behind the figure.
TEST(FigureOutline, OldFilesTakeTheAnchorFromTheNamedPoint)
{
    // After the anchor bytes (7, 9) comes the next object's word.
    const std::vector<BYTE> bytes = StoreBytes([](CArchive& ar) { ar << LONG(7) << LONG(9) << LONG(0x1234); });
    // The figures are instances of different template classes without a common type that offers
    // ReadAnchorAs, so each row wraps its figure in two functions. The lambdas hold references, so
    // the figures have to be declared before the table and outlive it.
    struct Case {
        const char* what;
        std::function<void(CArchive&, int)> read;
        std::function<CPoint()> anchor;
        CPoint old;
    };
    OutOldFile<CFOHexagonShape> hexagon;
    OutOldFile<CFOBevelShape> bevel;
    OutOldFile<CFOOctagonShape> octagon;
    OutOldFile<CFOUpDownArrowShape> updown;
    OutOldFile<CFOCornerShape> corner;
    OutOldFile<CFOTrapezoidShape> trapezoid;
    hexagon.Create(CRect(0, 0, 120, 120));
    bevel.Create(CRect(0, 0, 120, 120));
    octagon.Create(CRect(0, 0, 120, 120));
    updown.Create(CRect(0, 0, 120, 120));
    corner.Create(CRect(0, 0, 120, 120));
    trapezoid.Create(CRect(0, 0, 120, 120));
    const Case cases[] = {
        {"hexagon", [&](CArchive& ar, int n) { hexagon.ReadAnchorAs(ar, n); }, [&] { return hexagon.GetAnchorPoint(); },
         CPoint(30, 0)},
        {"bevel", [&](CArchive& ar, int n) { bevel.ReadAnchorAs(ar, n); }, [&] { return bevel.GetAnchorPoint(); },
         CPoint(15, 15)},
        {"up-down", [&](CArchive& ar, int n) { updown.ReadAnchorAs(ar, n); }, [&] { return updown.GetAnchorPoint(); },
         CPoint(30, 24)},
        {"corner", [&](CArchive& ar, int n) { corner.ReadAnchorAs(ar, n); }, [&] { return corner.GetAnchorPoint(); },
         CPoint(105, 120)},
        {"trapezoid", [&](CArchive& ar, int n) { trapezoid.ReadAnchorAs(ar, n); },
         [&] { return trapezoid.GetAnchorPoint(); }, CPoint(30, 120)},
        // The octagon always reads its 8 bytes.
        {"octagon", [&](CArchive& ar, int n) { octagon.ReadAnchorAs(ar, n); }, [&] { return octagon.GetAnchorPoint(); },
         CPoint(7, 9)},
    };
    for (const Case& c : cases) {
        for (int nFormat : {12, 13}) {
            LONG nNext = 0;
            // The second read happens in the same archive, directly after the figure's own. Its
            // value shows the position at which the figure stopped.
            LoadBytes(bytes, [&](CArchive& ar) {
                c.read(ar, nFormat);
                ar >> nNext;
            });
            // Format 12 takes no bytes, so the next LONG is the 7 meant as the anchor's x. Format
            // 13 takes 8 bytes and the next LONG is 0x1234. The octagon is excepted because it
            // reads its anchor under either format.
            const bool bOld = nFormat == 12 && std::string(c.what) != "octagon";
            EXPECT_EQ(c.anchor(), bOld ? c.old : CPoint(7, 9)) << c.what << " " << nFormat;
            EXPECT_EQ(nNext, bOld ? 7 : 0x1234) << c.what << " " << nFormat;
        }
    }

    // The four-way arrow stores the ports part only; an adjustable arrow adds its 8 bytes.
    OutOldFile<CFOQuadArrowShape> quad;
    quad.Create(CRect(0, 0, 120, 120));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { quad.Serialize(ar); }),
              StoreBytes([&](CArchive& ar) { quad.SerializePortsPart(ar); }));
    // The 8 bytes are the anchor's x and y as two LONGs of 4 bytes each. Comparing sizes is enough
    // here, since the reading order is covered above.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { updown.Serialize(ar); }).size(),
              StoreBytes([&](CArchive& ar) { updown.SerializePortsPart(ar); }).size() + 8);
}

// A file may state an anchor far from the outline: a drag of it moves the outline points by
// the whole distance, held in the int range instead of wrapping round.
TEST(FigureOutline, AnAnchorReadFarFromTheOutlineReshapesWithinTheIntRange)
{
    struct Case {
        const char* what;
        std::function<CFODrawShape*(CArchive&)> read;
        CPoint anchor;
        const char* pszPoints;
    };
    // Makes a reading function for one figure. The figure has to be created on its rectangle
    // first, so that the outline is ordinary and only the anchor read afterwards is extreme. The
    // raw pointer is returned because the loop hands the shape to a page.
    const auto reader = [](auto* pShape) {
        return [pShape](CArchive& ar) {
            pShape->Create(CRect(0, 0, 120, 120));
            // Any format from 13 on takes the anchor from the bytes, so here the extreme value is
            // really read and not derived from the outline.
            pShape->ReadAnchorAs(ar, 29);
            return static_cast<CFODrawShape*>(pShape);
        };
    };
    // The figures whose anchor moves in x only, from the far left; the others from the far
    // right and top, where the drag itself leaves the int range.
    const CPoint left(INT_MIN, INT_MAX), right(INT_MAX, INT_MIN);
    const Case cases[] = {
        {"octagon", reader(new OutOldFile<CFOOctagonShape>), left,
         "(2147483647,0) (-2147483558,0) (120,2147483647) (120,-2147483558) (-2147483558,120) (2147483647,120) "
         "(0,-2147483558) (0,2147483647)"},
        {"hexagon", reader(new OutOldFile<CFOHexagonShape>), left,
         "(2147483647,0) (-2147483558,0) (120,60) (-2147483558,120) (2147483647,120) (0,60)"},
        {"cube", reader(new OutOldFile<CFOCubeShape>), left,
         "(2147483647,0) (120,0) (120,-2147483558) (2147483647,-2147483558) (0,2147483647) (-2147483558,2147483647) "
         "(-2147483558,120) (0,120)"},
        {"corner", reader(new OutOldFile<CFOCornerShape>), left,
         "(0,0) (120,0) (120,2147483647) (2147483647,2147483647) (2147483647,120) (0,120)"},
        {"cross", reader(new OutOldFile<CFOCrossShape>), left,
         "(2147483647,0) (-2147483543,0) (-2147483543,2147483647) (120,2147483647) (120,-2147483543) "
         "(-2147483543,-2147483543) (-2147483543,120) (2147483647,120) (2147483647,-2147483543) (0,-2147483543) "
         "(0,2147483647) (2147483647,2147483647)"},
        {"parallelogram", reader(new OutOldFile<CFOParallelogramShape>), left,
         "(0,2147483647) (120,0) (-2147483558,120) (0,120)"},
        {"bevel", reader(new OutOldFile<CFOBevelShape>), right,
         "(0,0) (120,0) (120,120) (0,120) (-2147483572,2147483647) (2147483647,2147483647) "
         "(2147483647,-2147483543) (-2147483572,-2147483543)"},
        {"right arrow", reader(new OutOldFile<CFORightArrowShape>), right,
         "(0,2147483647) (-2147483437,2147483647) (-2147483437,0) (120,60) (-2147483437,120) (-2147483437,-2147483558) "
         "(0,-2147483558)"},
        {"up arrow", reader(new OutOldFile<CFOTopArrowShape>), right,
         "(0,2147483647) (60,0) (120,2147483647) (2147483647,2147483647) (2147483647,120) (-2147483557,120) "
         "(-2147483557,2147483647)"},
        {"left-right arrow", reader(new OutOldFile<CFOLeftRightArrowShape>), right,
         "(0,60) (-2147483563,0) (-2147483563,2147483647) (2147483647,2147483647) (2147483647,0) (120,60) "
         "(2147483647,120) (2147483647,-2147483558) (-2147483563,-2147483558) (-2147483563,120)"},
        {"up-down arrow", reader(new OutOldFile<CFOUpDownArrowShape>), right,
         "(0,2147483647) (60,0) (120,2147483647) (2147483647,2147483647) (2147483647,-2147483552) (120,-2147483552) "
         "(60,120) (0,-2147483552) (-2147483557,-2147483552) (-2147483557,2147483647)"},
    };
    for (const Case& c : cases) {
        // Stored in a page and read back as the figure's own class, as a template gives it.
        std::vector<BYTE> bytes;
        {
            // Written by hand as two LONGs, since a normal drag would be limited and could not
            // leave the anchor this far out.
            const std::vector<BYTE> anchor = StoreBytes([&](CArchive& ar) { ar << LONG(c.anchor.x) << LONG(c.anchor.y); });
            CFODataModel page;
            CFODrawShape* pShape = nullptr;
            LoadBytes(anchor, [&](CArchive& ar) { pShape = c.read(ar); });
            ASSERT_TRUE(page.AddShape(pShape)) << c.what;
            // OutOldFile declares no runtime class of its own, so the archive records the class of
            // the figure beneath it. The second page therefore creates the plain figure, without
            // the test's additions.
            bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
        }
        CFODataModel page;
        LoadBytes(bytes, [&](CArchive& ar) { page.Serialize(ar); });
        ASSERT_EQ(page.GetShapeCount(), 1) << c.what;
        CFODrawShape* p = page.GetShapeAt(0);
        // Loading keeps the anchor exactly as stored. The limit is applied only when a drag is
        // tracked or carried out, which is why the calls below have to cope with the full
        // distance.
        EXPECT_EQ(p->GetAnchorPoint(), c.anchor) << c.what;
        EXPECT_TRUE(p->TrackAnchor(3, -2)) << c.what;
        EXPECT_EQ(OutPoints(p->GetTrackPointArray(), p->GetTrackPointCount()), c.pszPoints) << c.what;
        EXPECT_TRUE(p->MoveAnchor(3, -2)) << c.what;
        EXPECT_EQ(OutPoints(*p), c.pszPoints) << c.what;
    }
}

// Storing, loading and storing again must give the same bytes. A member that is written but not
// restored, or restored with another value, shows up as a difference without needing a check of
// its own.
TEST(FigureOutline, EveryFigureRoundTripsThroughAPageByteIdentical)
{
    std::vector<BYTE> bytes;
    {
        CFODataModel page;
        int i = 0;
        for (const OutlineCase& c : kOutlines) {
            CFODrawShape* p = FONewShapeOfType(c.nType);
            p->Create(CRect(i * 10, 0, i * 10 + 80, 60), CString(u"F"));
            // Moves the anchors away from their starting values, so a loader that merely rebuilt
            // the default would be noticed. The result is not checked because some of the figures
            // have no anchor.
            p->MoveAnchor(7, 3);
            ASSERT_TRUE(page.AddShape(p));
            ++i;
        }
        bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    }
    CFODataModel back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetShapeCount(), static_cast<int>(std::size(kOutlines)));
    for (int i = 0; i < back.GetShapeCount(); ++i)
        EXPECT_STREQ(back.GetShapeAt(i)->GetRuntimeClass()->m_lpszClassName, kOutlines[i].pszClass);
    // Index 18 is the corner's place in kOutlines. The cast also shows that loading gave the real
    // class back, and the handle must then stand on the restored anchor.
    auto* pCorner = dynamic_cast<CFOCornerShape*>(back.GetShapeAt(18));
    ASSERT_TRUE(pCorner);
    CFOShapeHandleList handles;
    pCorner->AddExtraHandles(&handles);
    ASSERT_EQ(handles.GetHandleCount(), 1);
    EXPECT_EQ(handles.GetHandle(0)->GetPoint(), pCorner->GetAnchorPoint());
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
}

// Runs the same test body once for each kind of damage, so a failure names the kind.
class FigureOutlineDamage : public ::testing::TestWithParam<damage::Kind> {};

TEST_P(FigureOutlineDamage, DamagedPagesLoadOrAreRefused)
{
    std::vector<BYTE> good;
    {
        CFODataModel page;
        // A mix of stored layouts: the parallelogram writes a label point after its anchor, the
        // other three an anchor without one. Damage can thus hit either form, and a wrong length
        // in one figure carries over to the next.
        for (int nType : {229, 60, 53, 62}) {
            CFODrawShape* p = FONewShapeOfType(nType);
            p->Create(CRect(0, 0, 90, 70), CString(u"D"));
            ASSERT_TRUE(page.AddShape(p));
        }
        good = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    }
    damage::Sweep(
        [](const std::vector<BYTE>& bytes) {
            // Each damaged copy is loaded into a new page, so nothing left by one attempt can
            // influence the next. TRUE is returned only when the load runs to its end.
            CFODataModel page;
            LoadBytes(bytes, [&](CArchive& ar) { page.Serialize(ar); });
            return TRUE;
        },
        good, GetParam(), 66, 150);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FigureOutlineDamage,
                         ::testing::Values(damage::Kind::kCuts, damage::Kind::kFlips, damage::Kind::kHeadWords,
                                           damage::Kind::kBodyWords));

// Checks two things that need not agree: how many polygons a figure is painted with, and which
// points count as hitting it. The cube has three faces yet is hit as one silhouette.
TEST(FigureOutline, FacesOutlinesAndHitAreas)
{
    struct Case {
        int nType;
        int nPolygons;
        // Inside the hit area and outside it.
        CPoint in, out;
    };
    // The cube's corner is cut by the line from (30,0) to (0,30), where x + y = 30, so (5,5) with
    // a sum of 10 lies outside. The corner's cut runs from (120,105) to (105,120) with a sum of
    // 225, so (112,110) with 222 lies inside, on the flap.
    const Case cases[] = {
        {59, 3, CPoint(110, 5), CPoint(5, 5)},     // the cube's silhouette leaves the top-left corner out
        {60, 5, CPoint(5, 5), CPoint(125, 60)},    // the bevel hits in its whole rectangle
        {70, 1, CPoint(2, 60), CPoint(125, 60)},   // the can too
        {61, 2, CPoint(112, 110), CPoint(125, 110)}, // the flap counts as inside
        {66, 1, CPoint(60, 60), CPoint(5, 5)},
    };
    for (const Case& c : cases) {
        OutPtr p = OutNewOfType(c.nType, CRect(0, 0, 120, 120));
        FOPSimpleCompositePolygon polygons;
        p->GetOutlinePolygon(polygons);
        EXPECT_EQ(polygons.GetCount(), c.nPolygons) << c.nType;
        CFOArea area;
        p->BuildOutlineArea(&area);
        EXPECT_TRUE(area.HitTest(c.in.x, c.in.y, 0)) << c.nType;
        EXPECT_FALSE(area.HitTest(c.out.x, c.out.y, 0)) << c.nType;
    }
    // The rect callout's pointer reaches below the creation rectangle; it makes no ports, even
    // where the diamond beside it makes its default one.
    ScopedRestore<BOOL> allowPorts(FOGetPortKitOptions().bAllowPorts, TRUE);
    // Both figures are made under the same port option, so the diamond serves as the control:
    // without its port, a count of 0 on the callout would prove nothing.
    OutPtr callout = OutNewOfType(68, CRect(0, 0, 100, 50));
    OutPtr diamond = OutNewOfType(51, CRect(0, 0, 100, 50));
    CRect rc;
    callout->GetCurrentPointsRect(rc);
    // The pointer tip lies a fifth of the height below the rectangle: 50 + 50/5 = 60. The
    // rectangle of the points is therefore larger than the one given to Create.
    EXPECT_EQ(rc.bottom, 60);
    auto* pPorts = dynamic_cast<CFODrawPortsShape*>(callout.get());
    auto* pDiamondPorts = dynamic_cast<CFODrawPortsShape*>(diamond.get());
    ASSERT_TRUE(pPorts && pDiamondPorts);
    EXPECT_EQ(pPorts->GetPortCount(), 0);
    EXPECT_GT(pDiamondPorts->GetPortCount(), 0);
}

// Dragging the folded corner's anchor shows the new fold: the outline cut from point 2 to point 4
// and the two fold lines through the flap's inner corner, where the drag puts them.
TEST(FigureOutline, TheCornerDraggedShowsItsNewFold)
{
    struct Case {
        const char* what;
        CSize drag;
        std::vector<CPoint> inked, blank;
    };
    // The inked points are one on each fold line, one on the cut and one on an untouched edge.
    // With the fold grown, the anchor goes from 115 to 95 and the cut's middle is about (112,113).
    // The blank points then lie where the old fold was and beyond the new cut, so an outline drawn
    // from the old points would fail.
    const Case cases[] = {
        // Points 2 (130,95), 3 (98,95), 4 (95,130).
        {"fold grown", CSize(-20, 0), {CPoint(114, 95), CPoint(97, 112), CPoint(112, 113), CPoint(70, 10)},
         {CPoint(124, 115), CPoint(125, 120)}},
        // Points 2 (130,115), 3 (118,115), 4 (115,130).
        {"as made", CSize(0, 0), {CPoint(124, 115), CPoint(117, 122), CPoint(122, 122), CPoint(10, 70)},
         {CPoint(114, 95), CPoint(100, 100)}},
    };
    for (const Case& c : cases) {
        OutPtr p = OutNewOfType(61, CRect(10, 10, 130, 130));
        p->ResetTrackPoints();
        EXPECT_TRUE(p->TrackAnchor(c.drag.cx, c.drag.cy)) << c.what;
        CImageDC dc(150, 150);
        // Everything is compared with white, so the ground has to be filled before the outline is
        // drawn.
        dc.FillSolidRect(0, 0, 150, 150, 0xFFFFFF);
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        dc.SelectObject(&pen);
        p->DrawTrackPolygon(&dc);
        // Drawing has to be completed into the image before its pixels are read.
        dc.Flush();
        // Looks at the 3 by 3 pixels around the point, because line middles such as (96.5,112.5)
        // fall between pixels. For the blank points this works the other way and is stricter: all
        // nine pixels have to be white.
        const auto inkNear = [&](const CPoint& pt) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dc.GetImage()->pixel(pt.x + dx, pt.y + dy) != qRgb(255, 255, 255))
                        return true;
            return false;
        };
        for (const CPoint& pt : c.inked)
            EXPECT_TRUE(inkNear(pt)) << c.what << " " << pt.x << "," << pt.y;
        for (const CPoint& pt : c.blank)
            EXPECT_FALSE(inkNear(pt)) << c.what << " " << pt.x << "," << pt.y;
    }
}

// Under either of the program's proxies a new figure gets no default ports, although the kit's
// proxy gives the same figures their centre port.
TEST(FigureOutlines, ProgramProxiesGiveNewFiguresNoPorts)
{
    ScopedRestore<BOOL> allowPorts(FOGetPortKitOptions().bAllowPorts, TRUE);
    // Both port options are switched on, so when a figure has no port the proxy is the only thing
    // left to explain it. The earlier values come back when the test ends, also after a failed
    // ASSERT.
    ScopedRestore<BOOL> defaultPorts(FOGetProxyOptions().bDefaultPorts, TRUE);
    // The proxy is changed through a function and not through a variable, so the guard takes a
    // getter and a setter. It remembers the class in use, switches to the kit's proxy and sets the
    // remembered class again at the end.
    ScopedRestore<const CRuntimeClass*> proxy([] { return FOGetVisualProxy()->GetRuntimeClass(); },
                                              [](const CRuntimeClass* p) { FOSetVisualProxy(p); },
                                              RUNTIME_CLASS(CFOPVisualProxy));
    // The kit's own proxy comes first with ports expected. It proves that these figures can get
    // ports at all before the program's proxies are asked to give none.
    const struct {
        const CRuntimeClass* pProxy;
        bool bPorts;
    } cases[] = {{RUNTIME_CLASS(CFOPVisualProxy), true},
                 {FOGetProgramProxyClass(0), false},
                 {FOGetProgramProxyClass(1), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pProxy->m_lpszClassName ? CString(c.pProxy->m_lpszClassName).ToUtf8() : "");
        ASSERT_TRUE(FOSetVisualProxy(c.pProxy));
        // A rectangle and a diamond.
        for (const int nType : {30, 51}) {
            // The figure has to be made after the proxy is set, since default ports are given when
            // a shape is created.
            OutPtr p = OutNewOfType(nType, CRect(0, 0, 100, 50));
            auto* pPorts = dynamic_cast<CFODrawPortsShape*>(p.get());
            ASSERT_NE(pPorts, nullptr) << nType;
            EXPECT_EQ(pPorts->GetPortCount() > 0, c.bPorts) << nType;
        }
    }
}

// While the label point is dragged, the box outline is turned the way the figure is turned: its
// top edge runs parallel to the figure's own top edge.
TEST(FigureParallelogram, TheDraggedLabelBoxTurnsWithTheFigure)
{
    // Tenths of a degree again: 30 degrees each way and 45 degrees. Two directions are needed
    // because a box turned the wrong way round could pass at a single angle only by symmetry.
    for (int nAngle : {300, -300, 450}) {
        OutPtr p = OutNewOfType(53, CRect(100, 100, 220, 220));
        p->SetCaption(CString(u"A long label"));
        p->SetWithLabel(TRUE);
        CImageDC draw(400, 400);
        // Drawing measures the caption and sets the size of the label box. Without it the box
        // would keep its starting 40 by 23 and the test would not see a measured one.
        p->OnDraw(&draw);
        p->Rotate(nAngle);
        ASSERT_NE(p->GetRotateAngle(), 0) << nAngle;
        // A drag of nothing: it brings up the label box for DrawTrackPolygon while the label point
        // stays put, so the expected position can be taken from the point itself.
        p->TrackExtAnchor(0, 0);
        CImageDC dc(400, 400);
        dc.FillSolidRect(0, 0, 400, 400, 0xFFFFFF);
        p->DrawTrackPolygon(&dc);
        dc.Flush();
        const QImage* pImage = dc.GetImage();
        // The figure's top edge: current points 0 and 1.
        const CPoint a = p->GetPoint(0), b = p->GetPoint(1);
        // The direction comes from the turned points and not from the angle, so the test does not
        // depend on which way a positive angle turns.
        const double ux = double(b.x - a.x), uy = double(b.y - a.y), len = std::hypot(ux, uy);
        // The box's top edge lies half the box's height above the label point, across the figure's
        // top direction: sample points along it must be inked.
        auto* pShape = dynamic_cast<CFOParallelogramShape*>(p.get());
        const double w = pShape->GetLabelBoxWidth(), h = pShape->GetLabelBoxHeight();
        const CPoint c = p->GetExtAnchorPoint();
        // With y growing downwards, an unturned top edge (1,0) gives (0,-1), which points up the
        // page.
        const double nx = uy / len, ny = -ux / len;  // the figure's "up", a quarter turn from its top edge
        int nInked = 0;
        // Nine samples from -0.4 to 0.4 of the width. The bound 0.41 absorbs the rounding that
        // adding 0.1 repeatedly brings, and stopping short of 0.5 keeps the samples away from the
        // box's corners.
        for (double t = -0.4; t <= 0.41; t += 0.1) {
            const double x = c.x + nx * h / 2 + ux / len * w * t, y = c.y + ny * h / 2 + uy / len * w * t;
            bool bInk = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    bInk = bInk || pImage->pixel(int(std::lround(x)) + dx, int(std::lround(y)) + dy) != qRgb(255, 255, 255);
            nInked += bInk ? 1 : 0;
        }
        // One of the nine samples may miss because of rounding. A box left unturned would meet the
        // slanted row of samples in far fewer places.
        EXPECT_GE(nInked, 8) << nAngle;
    }
}

TEST(FigureParallelogram, LabelPointStorageAndHandle)
{
    OutPtr p = OutNewOfType(53, CRect(0, 0, 120, 120));
    // The label point starts at the middle of the width and 17 below the bottom edge: 120 + 17 =
    // 137. The marker rectangle below shows the same 17, counted from its top: 20 + 17 = 37.
    EXPECT_EQ(p->GetExtAnchorPoint(), CPoint(60, 137));
    // The empty marker rectangle has no bottom edge: the label hangs below its top-left.
    OutPtr marker = OutNewOfType(53, CRect(10, 20, -32767, -32767));
    EXPECT_EQ(marker->GetExtAnchorPoint(), CPoint(10, 37));
    // The label point moves freely and survives storage and copies.
    EXPECT_TRUE(p->MoveExtAnchor(15, 5));
    const CPoint label = p->GetExtAnchorPoint();
    OutPtr copy(p->Copy());
    copy->AddRef();
    EXPECT_EQ(copy->GetExtAnchorPoint(), label);
    auto* pCopy = dynamic_cast<CFOParallelogramShape*>(copy.get());
    // 40 by 23 is the size before any drawing has measured a caption.
    EXPECT_EQ(pCopy->GetLabelBoxWidth(), 40);
    EXPECT_EQ(pCopy->GetLabelBoxHeight(), 23);

    // No caption, no label handle; with one, a handle of kind 15 at the label point.
    CFOShapeHandleList handles;
    p->AddExtraHandles(&handles);
    // This single handle belongs to the anchor. The label handle is appended behind it, which is
    // why the check below looks at index 1.
    EXPECT_EQ(handles.GetHandleCount(), 1);
    p->SetCaption(CString(u"Label"));
    p->SetWithLabel(TRUE);
    CFOShapeHandleList withLabel;
    p->AddExtraHandles(&withLabel);
    ASSERT_EQ(withLabel.GetHandleCount(), 2);
    EXPECT_EQ(withLabel.GetHandle(1)->GetType(), 15);
    EXPECT_EQ(withLabel.GetHandle(1)->GetPoint(), label);

    // Drawing measures the caption into the label box below the figure.
    CImageDC dc(200, 200);
    dc.FillSolidRect(0, 0, 200, 200, 0xFFFFFF);
    p->OnDraw(&dc);
    auto* pShape = dynamic_cast<CFOParallelogramShape*>(p.get());
    EXPECT_GT(pShape->GetLabelBoxWidth(), 4);
    // The measured box is neither copied nor stored: a copy starts at 40 by 23 again.
    ASSERT_NE(pShape->GetLabelBoxWidth(), 40);
    OutPtr drawnCopy(p->Copy());
    drawnCopy->AddRef();
    EXPECT_EQ(dynamic_cast<CFOParallelogramShape*>(drawnCopy.get())->GetLabelBoxWidth(), 40);
    EXPECT_EQ(dynamic_cast<CFOParallelogramShape*>(drawnCopy.get())->GetLabelBoxHeight(), 23);
    CRect rcBox;
    // Starts at 1 so that the FALSE expected below can only come from the call itself.
    int nWrap = 1;
    p->GetTextBoxRect(rcBox, &dc, nWrap);
    EXPECT_EQ(nWrap, FALSE);
    EXPECT_EQ(rcBox.CenterPoint().y, label.y);
    EXPECT_GT(rcBox.top, 120);

    // Stored and read back whole; files before 13 hold neither point, 13 to 21 only the anchor
    // (the label point from base point 1).
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { p->Serialize(ar); });
    CFOParallelogramShape back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetExtAnchorPoint(), label);
    EXPECT_EQ(back.GetLabelBoxWidth(), 40);
    EXPECT_EQ(back.GetLabelBoxHeight(), 23);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);

    // Four LONGs with different values, so the next one read tells how many the figure took.
    const std::vector<BYTE> points = StoreBytes([](CArchive& ar) { ar << LONG(5) << LONG(0) << LONG(6) << LONG(7); });
    struct Case {
        int nFormat;
        CPoint anchor, label;
        LONG nNext;
    };
    // Format 12 takes none: the anchor is (30,0) from the outline and the next LONG is 5. Format
    // 21 takes the anchor (5,0), sets the label to the top right corner (120,0) and leaves 6.
    // Format 22 takes all four, giving the label (6,7).
    for (const Case c : {Case{12, CPoint(30, 0), CPoint(0, 0), 5}, Case{21, CPoint(5, 0), CPoint(120, 0), 6},
                         Case{22, CPoint(5, 0), CPoint(6, 7), 0}}) {
        OutOldFile<CFOParallelogramShape> old;
        old.Create(CRect(0, 0, 120, 120));
        LONG nNext = 0;
        LoadBytes(points, [&](CArchive& ar) {
            old.ReadLabelAs(ar, c.nFormat);
            // Under format 22 the archive is already at its end, so another read would run past
            // it. nNext then keeps its 0, which is what the table expects.
            if (c.nFormat < 22)
                ar >> nNext;
        });
        EXPECT_EQ(old.GetAnchorPoint(), c.anchor) << c.nFormat;
        EXPECT_EQ(old.GetExtAnchorPoint(), c.label) << c.nFormat;
        EXPECT_EQ(nNext, c.nNext) << c.nFormat;
    }
}

// The caption stands in the label box below the figure and goes where the label point goes.
TEST(FigureParallelogram, TheCaptionStandsInTheLabelBoxAndFollowsIt)
{
    OutPtr p = OutNewOfType(53, CRect(0, 0, 120, 120));
    p->SetCaption(CString(u"Label"));
    p->SetWithLabel(TRUE);
    // Both moves act on the same figure. The first leaves the label at (60,137), the second takes
    // it to (150,197), which still lies within the 300 by 300 image.
    for (const CSize move : {CSize(0, 0), CSize(90, 60)}) {
        SCOPED_TRACE(move.cx);
        EXPECT_TRUE(p->MoveExtAnchor(move.cx, move.cy));
        CImageDC dc(300, 300);
        // The box size and the drawn line positions read below are results of this drawing, so it
        // has to be repeated after each move.
        p->OnDraw(&dc);
        CRect rcBox;
        int nWrap = 1;
        p->GetTextBoxRect(rcBox, &dc, nWrap);
        EXPECT_EQ(rcBox.CenterPoint(), p->GetExtAnchorPoint());
        // Has to stop the test on failure, because the next line reads element 0 of the line
        // positions.
        ASSERT_EQ(p->GetDrawnLineText().size(), 1u);
        const CPoint origin(static_cast<int>(p->GetDrawnLineX()[0]), static_cast<int>(p->GetDrawnLineY()[0]));
        EXPECT_TRUE(rcBox.PtInRect(origin)) << origin.x << "," << origin.y;
    }
}

// Draws the whole table into one image, six figures to a row, and compares it with the stored
// picture. A deliberate change to one figure's drawing therefore means writing the reference anew.
TEST(FigureOutline, TheFiguresDrawAsTheirReference)
{
    const int nCell = 70, nColumns = 6;
    // Rounds up, so a partly filled last row gets its space: (22 + 5) / 6 = 4 rows.
    const int nRows = (static_cast<int>(std::size(kOutlines)) + nColumns - 1) / nColumns;
    CImageDC dc(nCell * nColumns, nCell * nRows);
    dc.FillSolidRect(0, 0, nCell * nColumns, nCell * nRows, 0xFFFFFF);
    int i = 0;
    for (const OutlineCase& c : kOutlines) {
        // Each figure takes 50 by 44 of a 70 pixel cell, starting 8 in. The rest leaves room for
        // parts outside the rectangle, such as a callout's pointer 44/5 = 8 below it.
        const int x = (i % nColumns) * nCell + 8, y = (i / nColumns) * nCell + 8;
        OutPtr p = OutNewOfType(c.nType, CRect(x, y, x + 50, y + 44));
        // A different colour for each figure, so exchanged figures are noticed. At the last index,
        // 21, the values are 229 and 53, still within a byte. Many more rows would leave that
        // range.
        p->SetBkColor(RGB(40 + 9 * i, 200 - 7 * i, 120));
        p->OnDraw(&dc);
        ++i;
    }
    dc.Flush();
    // A solid fill inside the diamond and the bevel's centre.
    EXPECT_EQ(dc.GetImage()->pixel(8 + 25, 8 + 22), qRgb(40, 200, 120));
    refimage::ExpectMatchesReference(*dc.GetImage(), kOutlineRefs, "outline_figures.png");
}

// A can filled with a gradient draws its body with its own gradient, whatever gradient the
// shape drawn before it used.
TEST(FigureOutline, CanBodyTakesItsOwnGradient)
{
    // Sets every value the gradient depends on, so two calls with equal arguments describe the
    // same fill.
    auto gradientFill = [](CFODrawShape& shape, int nStyle, int nAngle, COLORREF cr1, COLORREF cr2) {
        shape.SetBrushType(110);
        shape.SetBkColor(cr1);
        shape.SetPatternColor(cr2);
        shape.SetPropInt(P_ID_GRADIENT_TYPE, nStyle);
        shape.SetPropInt(P_ID_GRADIENT_ANGLE, nAngle);
    };
    // The gradient style and angle of the rectangle drawn before the can. Only these vary between
    // the runs, while the can is filled alike each time.
    struct Before {
        int nStyle, nAngle;
    };
    std::vector<QImage> cans;
    for (const Before b : {Before{0, 0}, Before{2, 900}, Before{3, 450}}) {
        CImageDC dc(220, 140);
        dc.FillSolidRect(0, 0, 220, 140, 0xFFFFFF);
        // Drawn first and on the same device context, so that any gradient state it leaves behind
        // would reach the can.
        OutPtr rect = OutNewOfType(CFORectShape::kTypeId, CRect(4, 4, 90, 130));
        gradientFill(*rect, b.nStyle, b.nAngle, RGB(255, 0, 0), RGB(0, 0, 255));
        rect->OnDraw(&dc);
        OutPtr can = OutNewOfType(70, CRect(110, 10, 210, 130));
        gradientFill(*can, 1, 0, RGB(0, 160, 0), RGB(250, 250, 0));
        can->OnDraw(&dc);
        dc.Flush();
        // Cuts out the part from x = 100 on. The rectangle ends at 90, so its changing gradient
        // stays out of the comparison.
        cans.push_back(dc.GetImage()->copy(100, 0, 120, 140));
    }
    ASSERT_EQ(cans.size(), 3u);
    // The body is filled, not left white.
    EXPECT_NE(cans[0].pixel(60, 90), qRgb(255, 255, 255));
    EXPECT_EQ(cans[1], cans[0]);
    EXPECT_EQ(cans[2], cans[0]);
}
