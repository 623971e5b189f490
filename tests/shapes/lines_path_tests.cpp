// The path shape: the kind rules, storage by shape format number against hand-made records, the
// point edits, the ready-made outlines (with a reference picture made by this code;
// QV_UPDATE_REFERENCES=1 writes it anew) and the three drawing cases.
#include "archive_bytes.h"
#include "dc.h"
#include "exception.h"
#include "figures/fobaseendobject.h"
#include "geometry/fopsimplepolygon.h"
#include "lines/fopathshape.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"
#include "../support/scoped_proxy.h"
#include "../support/archive_damage.h"
#include "../support/reference_image.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Notes the flagged paths the path hands to the proxy.
class PathNotingProxy : public CFOPVisualProxy {
    // The proxy is installed by its runtime class and not as an object, as the drawing test does
    // with RUNTIME_CLASS, so MFC must be able to create it dynamically. Without this macro and its
    // IMPLEMENT_DYNCREATE partner that would not compile.
    DECLARE_DYNCREATE(PathNotingProxy)
public:
    struct Call {
        std::string op;
        std::vector<POINT> points;
    };
    // The tests never hold the proxy object itself, so the notes live in a static list that any
    // code can reach. The list outlives the proxy and is shared by the whole program: clear it
    // before each drawing whose calls are to be counted.
    static std::vector<Call>& Calls()
    {
        static std::vector<Call> calls;
        return calls;
    }
    // The points are copied before the base class draws, so a note stays valid after the caller's
    // array is gone. The flags are not noted, so the tests can check where a stroke runs but not
    // which of its points were controls.
    BOOL DrawPolyDraw(CDC* pDC, int n, const POINT* p, const BYTE* f) override
    {
        Calls().push_back({"stroke", std::vector<POINT>(p, p + n)});
        return CFOPVisualProxy::DrawPolyDraw(pDC, n, p, f);
    }
    // Noted under its own word, "fill", so that a test can tell from the order of entries which
    // polygon was filled and which was stroked. The rectangle, colours and brush go on to the base
    // class unnoted.
    BOOL FillPolyDraw(CDC* pDC, const RECT& rc, int n, const POINT* p, const BYTE* f, COLORREF c1, COLORREF c2,
                      UINT t, CBrush* b) override
    {
        Calls().push_back({"fill", std::vector<POINT>(p, p + n)});
        return CFOPVisualProxy::FillPolyDraw(pDC, rc, n, p, f, c1, c2, t, b);
    }
};
IMPLEMENT_DYNCREATE(PathNotingProxy, CFOPVisualProxy)

namespace {

using PathPtr = std::unique_ptr<CFOPathShape>;

// The flags must be empty or exactly as many as the points. PathOutlineOf hands over both arrays
// with the number of points as their one length, so a shorter flag list would be read past its
// end.
struct PathPolygonSpec {
    std::vector<POINT> points;
    std::vector<BYTE> flags;  // empty: all plain
};

// An empty flag list is passed on as a null pointer, which stands for plain points throughout. The
// polygons keep the order of the specs, and the tests rely on that when they ask for GetObject(0)
// or GetObject(1).
FOPSimpleCompositePolygon PathOutlineOf(const std::vector<PathPolygonSpec>& specs)
{
    FOPSimpleCompositePolygon polygons;
    for (const PathPolygonSpec& s : specs)
        polygons.Insert(FOPSimplePolygon(s.points.data(), s.flags.empty() ? nullptr : s.flags.data(),
                                         static_cast<LONG>(s.points.size()), FALSE));
    return polygons;
}

PathPtr PathMake(int nKind, const std::vector<PathPolygonSpec>& specs)
{
    PathPtr p(new CFOPathShape);
    p->CreateFromPolygon(nKind, PathOutlineOf(specs));
    return p;
}

std::vector<POINT> PathPointsOf(const FOPSimplePolygon& polygon)
{
    std::vector<POINT> v;
    for (LONG i = 0; i < polygon.GetPointCount(); ++i)
        v.push_back(polygon.GetPoint(i));
    return v;
}

// The points of a polygon with their flags, as (x,y)flag.
std::string PathFlagged(const FOPSimplePolygon& polygon)
{
    // The digit after each bracket is the point's flag: 0 for a plain or corner point, 1 for a
    // smooth joint, 2 for a control point and 3 for a symmetric joint.
    // "(0,0)0(10,0)2(20,0)2(30,0)0" is thus one curve from (0,0) to (30,0).
    std::string s;
    for (LONG i = 0; i < polygon.GetPointCount(); ++i)
        s += "(" + std::to_string(polygon.GetPoint(i).x) + "," + std::to_string(polygon.GetPoint(i).y) + ")" +
             std::to_string(polygon.GetFlag(i));
    return s;
}

// Leaves the flags out, because it also serves the shape's own point list and the track points,
// which are bare POINT arrays. Two texts are equal exactly when the points agree in number, order
// and position.
std::string PathDescribe(const std::vector<POINT>& points)
{
    std::string s;
    for (const POINT& pt : points)
        s += "(" + std::to_string(pt.x) + "," + std::to_string(pt.y) + ")";
    return s;
}

// ---- Hand-made records

void PathPutLong(std::vector<BYTE>& b, LONG n)
{
    // Writes the low byte first, so 0x1234 becomes 34 12 00 00. The cast to DWORD comes before the
    // shift so that a negative coordinate is moved as plain bits and gives the same four bytes on
    // every compiler.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i)));
}

// Low byte first as well, but two bytes wide. Using the four-byte form for one of these fields
// would push all later fields of the record out of place.
void PathPutWord(std::vector<BYTE>& b, WORD w)
{
    b.push_back(static_cast<BYTE>(w));
    b.push_back(static_cast<BYTE>(w >> 8));
}

// From format 20 on the polygons own no coordinates: they cut the one point list into runs by
// their flag counts. With 5 and 2 flags the first polygon takes entries 0 to 4 and the second
// entries 5 and 6, so the counts must add up to the size of the list. The uniform flag is written
// from 28 on, the rectangle below 19 and from 28 on; in between their values here have no effect.
struct PathRecordSpec {
    int nFormat;
    std::vector<POINT> points;               // the shape's point list
    std::vector<PathPolygonSpec> polygons;   // coordinates used below format 20 only
    int nClosed, nKind, nUniform;
    RECT rcPoints;
};

// The draw shape part (no pool, matrix or attached object), no ports, then the path fields.
std::vector<BYTE> PathRecord(const PathRecordSpec& r)
{
    // The fields carry no names or lengths, so their order and width are the whole contract with
    // Serialize. One field too many or too few makes the reader take every later value from the
    // wrong bytes.
    std::vector<BYTE> b;
    PathPutLong(b, r.nFormat);
    // From format 26 on four more bytes follow the format number. No test reads the value back; it
    // has to be there to keep the later fields in place.
    if (r.nFormat >= 26)
        PathPutLong(b, 0x1234);
    PathPutLong(b, 0);  // tab order
    PathPutLong(b, 0);  // pool indices
    // A 16-bit zero is how CArchive stores a null object pointer. The attached object and the two
    // arrows further down use the same form, so these records load without arrows.
    PathPutWord(b, 0);  // matrix
    PathPutWord(b, 0);  // attached object
    PathPutLong(b, static_cast<LONG>(r.points.size()));
    for (const POINT& pt : r.points) {
        PathPutLong(b, pt.x);
        PathPutLong(b, pt.y);
    }
    PathPutLong(b, 0);  // object number
    PathPutLong(b, 0);  // with label
    PathPutLong(b, 0);  // rotation centre
    PathPutLong(b, 0);
    PathPutLong(b, 0);  // ports
    PathPutLong(b, static_cast<LONG>(r.polygons.size()));
    for (const PathPolygonSpec& p : r.polygons) {
        // The count comes from the flags also below format 20, where the coordinates follow it. A
        // spec for such a record must therefore list its flags in full; an empty flag list would
        // announce a polygon of no points and then write points after it.
        PathPutLong(b, static_cast<LONG>(p.flags.size()));
        // In the old layout all coordinates of a polygon come first and its flags after them, one
        // byte each without padding.
        if (r.nFormat < 20)
            for (const POINT& pt : p.points) {
                PathPutLong(b, pt.x);
                PathPutLong(b, pt.y);
            }
        b.insert(b.end(), p.flags.begin(), p.flags.end());
    }
    PathPutLong(b, r.nClosed);
    PathPutLong(b, r.nKind);
    // The same four numbers go to one of two places: before the arrows below format 19, at the
    // very end from 28 on. Formats 19 to 27 hold no rectangle at all, which is why their cases
    // expect an empty one after loading.
    auto rect = [&] {
        PathPutLong(b, r.rcPoints.left);
        PathPutLong(b, r.rcPoints.top);
        PathPutLong(b, r.rcPoints.right);
        PathPutLong(b, r.rcPoints.bottom);
    };
    if (r.nFormat < 19)
        rect();
    PathPutWord(b, 0);  // start arrow
    PathPutWord(b, 0);  // end arrow
    // Formats below 19 carry one more number behind the arrows. No test expects the 77 back; it
    // fills the place.
    if (r.nFormat < 19)
        PathPutLong(b, 77);
    if (r.nFormat >= 28) {
        PathPutLong(b, r.nUniform);
        rect();
    }
    return b;
}

// Serialize works in both directions and the archive decides which. Exceptions pass through to the
// caller, on which the tests of bad counts and damaged records depend.
void PathLoad(CFOPathShape& shape, const std::vector<BYTE>& bytes)
{
    LoadBytes(bytes, [&](CArchive& ar) { shape.Serialize(ar); });
}

std::vector<BYTE> PathStore(CFOPathShape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

// A two-polygon curved open path with both arrows.
PathPtr PathTwoCurves()
{
    PathPtr p = PathMake(4, {{{{0, 0}, {20, -20}, {40, -20}, {60, 0}}, {0, 2, 2, 0}},
                             {{{0, 50}, {30, 80}, {60, 50}}, {}}});
    // The two arrows get different styles, so a reader or writer that swapped the ends would show
    // in the class name of the end arrow.
    p->SetStartArrowType(3);
    p->SetEndArrowType(5);
    // The arrow objects take their sizes from the line and the arrow properties here, so the call
    // has to follow the setting of the types.
    p->UpdateCursor();
    return p;
}

}  // namespace

// ---- The kind rules

TEST(LinesPathKind, UpdatePathKindTable)
{
    // The rules behind the rows: without control points a curved kind falls back to its straight
    // one (4 to 3, 5 and 7 to 2), and with them a straight kind becomes curved (3 to 4, 2 to 5).
    // Kinds 1 and 3 both come out as 1 for a single polygon of two points and as 3 for anything
    // larger. 10 and 11 turn into 2 and 3, while 8 and 9 stay.
    struct Case {
        int nKind;
        BOOL bControl;
        int nPolygons;
        int nPoints;
        int nExpected;
    } cases[] = {
        {10, FALSE, 1, 4, 2}, {11, FALSE, 1, 4, 3}, {5, FALSE, 1, 4, 2}, {7, FALSE, 1, 4, 2}, {4, FALSE, 1, 4, 3},
        {1, FALSE, 1, 2, 1},  {3, FALSE, 1, 2, 1},  {1, FALSE, 1, 3, 3}, {1, FALSE, 2, 2, 3}, {3, TRUE, 1, 4, 4},
        {2, TRUE, 1, 4, 5},   {6, TRUE, 1, 4, 6},   {8, FALSE, 1, 4, 8}, {9, FALSE, 1, 4, 9},
    };
    for (const Case& c : cases) {
        std::vector<PathPolygonSpec> specs;
        for (int k = 0; k < c.nPolygons; ++k) {
            PathPolygonSpec s;
            for (int i = 0; i < c.nPoints; ++i) {
                // The points run along a slanted line, (0,0), (10,5), (20,10) and so on, and never
                // return to the start. A closed kind in the result therefore comes from the kind
                // asked for and not from the geometry. The second polygon is shifted by 100 so
                // that it shares no point with the first.
                s.points.push_back(POINT{10 * i + 100 * k, 5 * i});
                // With four points, flags at 1 and 2 make exactly one curve, from point 0 to point
                // 3.
                s.flags.push_back(c.bControl && (i == 1 || i == 2) ? FOP_POINT_CONTROL : FOP_POINT_NORMAL);
            }
            specs.push_back(s);
        }
        CFOPathShape path;
        path.SetKindAndPolygon(c.nKind, PathOutlineOf(specs));
        EXPECT_EQ(path.GetPathKind(), c.nExpected) << "kind " << c.nKind << " points " << c.nPoints;
        // The closed flag stays 0 even where the kind comes out closed, as with 2, 5 and 9. It is
        // separate from the kind, so one must not be used to work out the other.
        EXPECT_EQ(path.GetClosedFlag(), 0);
    }
}

// Closing and opening map each kind onto its counterpart; closing repeats the first point, opening
// keeps the closing point.
TEST(LinesPathKind, SwitchClosedKindTable)
{
    // Neither outline repeats its first point. The opening rows nevertheless expect one point more
    // than is handed in, 3 giving 4 and 4 giving 5: that is the closing point of the closed kind,
    // which stays when the path is opened.
    const PathPolygonSpec straight{{{0, 0}, {10, 0}, {20, 10}}, {}};
    const PathPolygonSpec curved{{{0, 0}, {10, 0}, {20, 10}, {30, 10}}, {0, 2, 2, 0}};
    struct Case {
        int nKind;
        BOOL bClose;
        int nExpected;
        LONG nPoints;
    } cases[] = {
        {3, TRUE, 2, 4},  {4, TRUE, 5, 5},  {6, TRUE, 7, 5},  {8, TRUE, 9, 4},
        {2, FALSE, 3, 4}, {5, FALSE, 4, 5}, {7, FALSE, 6, 5}, {9, FALSE, 8, 4},
    };
    for (const Case& c : cases) {
        // Kinds 4 to 7 need an outline with control points. On the straight one the kind rules
        // would turn 4 into 3 and 5 and 7 into 2, and the check of the starting kind would stop
        // the test.
        const BOOL bCurved = c.nKind >= 4 && c.nKind <= 7;
        CFOPathShape path;
        path.SetKindAndPolygon(c.nKind, PathOutlineOf({bCurved ? curved : straight}));
        ASSERT_EQ(path.GetPathKind(), c.nKind);
        path.SwitchClosedKind(c.bClose);
        EXPECT_EQ(path.GetPathKind(), c.nExpected) << c.nKind;
        EXPECT_EQ(path.GetPathOutline().GetObject(0)->GetPointCount(), c.nPoints) << c.nKind;
        // A single polygon has no other to disagree with, so the closure counts as uniform whether
        // it is open or closed.
        EXPECT_EQ(path.GetUniformClosure(), 1);
    }
}

// Converting a path gives a new path with its properties and arrows: by the option every line
// becomes a curve, else every curve a line; the source keeps its outline.
TEST(LinesPathKind, ConvertedCopyTurnsLinesIntoCurvesOrCurvesIntoLines)
{
    // One curve followed by one line, so each of the two conversions finds something to change and
    // something to leave alone.
    PathPtr source = PathMake(4, {{{{0, 0}, {10, 0}, {20, 10}, {30, 10}, {40, 20}}, {0, 2, 2, 0, 0}}});
    source->SetPropInt(P_ID_LINE_WIDTH, 3);
    source->SetStartArrowType(3);
    source->SetEndArrowType(5);
    source->UpdateCursor();
    const std::string strSource = PathFlagged(*source->GetPathOutline().GetObject(0));
    // Without the option the two controls go and the three anchors remain. With it the line from
    // (30,10) to (40,20) gets controls at its thirds: 30 + 10/3 is 33 and 30 + 20/3 is 36,
    // fractions cut off, which gives (33,13) and (36,16).
    struct Case {
        BOOL bOption;
        const char* expected;
        int nKind;
    } cases[] = {
        {FALSE, "(0,0)0(30,10)0(40,20)0", 3},
        {TRUE, "(0,0)0(10,0)2(20,10)2(30,10)0(33,13)2(36,16)2(40,20)0", 4},
    };
    for (const Case& c : cases) {
        // The call makes a new shape that belongs to the caller. The option is passed by address
        // and the source stays usable, which is why one source can serve both rows.
        std::unique_ptr<CFODrawShape> converted(source->ConvertToPathShape(nullptr, &c.bOption));
        auto* pPath = dynamic_cast<CFOPathShape*>(converted.get());
        ASSERT_NE(pPath, nullptr) << c.bOption;
        EXPECT_NE(pPath, source.get());
        ASSERT_EQ(pPath->GetPathOutline().GetCount(), 1);
        EXPECT_EQ(PathFlagged(*pPath->GetPathOutline().GetObject(0)), c.expected) << c.bOption;
        EXPECT_EQ(pPath->GetPathKind(), c.nKind) << c.bOption;
        EXPECT_EQ(pPath->GetLineWidth(), 3);
        ASSERT_TRUE(pPath->GetStartArrow() && pPath->GetEndArrow());
        EXPECT_STREQ(pPath->GetEndArrow()->GetRuntimeClass()->m_lpszClassName, "CFOSolidTriArrowObject");
        // The default arrow width of 5 plus the line width of 3. A copy that took over the arrows
        // but not the line width would come out narrower.
        EXPECT_EQ(pPath->GetStartArrow()->m_nWidth, 5 + 3);
        EXPECT_EQ(PathFlagged(*source->GetPathOutline().GetObject(0)), strSource);
    }
}

TEST(LinesPathKind, CreationGivesTheKindsOfItsOutline)
{
    CFOPathShape rect;
    // The rectangle becomes four corners plus the first one again, hence five points both in the
    // outline and in the point list.
    rect.Create(CRect(10, 20, 110, 70));
    EXPECT_EQ(rect.GetPathKind(), 2);
    ASSERT_EQ(rect.GetPathOutline().GetCount(), 1);
    EXPECT_EQ(PathDescribe(PathPointsOf(*rect.GetPathOutline().GetObject(0))), "(10,20)(110,20)(110,70)(10,70)(10,20)");
    EXPECT_EQ(rect.GetPointCount(), 5);

    const POINT three[3] = {{0, 0}, {40, 0}, {40, 30}};
    CFOPathShape open;
    // Three points go in and four come out, even though the path is made as open. Kind and
    // IsClosed report it as open all the same, so the number of points says nothing about closure.
    open.CreateFromPoints(three, 3, FALSE);
    EXPECT_EQ(open.GetPathKind(), 3);
    EXPECT_EQ(open.GetPathOutline().GetObject(0)->GetPointCount(), 4);
    EXPECT_EQ(open.GetPointCount(), 4);
    EXPECT_FALSE(open.IsClosed());

    CFOPathShape svg;
    // A default-constructed string still gives a usable outline, a closed square 100 units wide,
    // and not a shape without points.
    svg.CreateFromSvgPath(CString());
    EXPECT_EQ(PathDescribe(PathPointsOf(*svg.GetPathOutline().GetObject(0))), "(0,0)(100,0)(100,100)(0,100)(0,0)");
}

// ---- Storage

TEST(LinesPathStorage, HandMadeRecordsReadByFormat)
{
    // The fifth entry, (45,45), lies off the line of the others and belongs to the trailing
    // control point in the format 20 case. If the reader dropped the flag but not this entry, the
    // second polygon would start at (45,45) instead of (100,1).
    const std::vector<POINT> list = {{5, 5}, {15, 5}, {25, 5}, {35, 5}, {45, 45}, {100, 1}, {200, 2}};
    struct Case {
        PathRecordSpec record;
        int nKind;
        int nUniform;
        RECT rcPoints;
        std::vector<std::string> outline;  // per polygon
        int nPointCount;
    } cases[] = {
        // Below 20 the polygons carry their own coordinates; the rectangle precedes the arrows.
        {{18, {{1, 1}, {2, 2}, {3, 3}}, {{{{7, 7}, {8, 8}, {9, 9}}, {0, 0, 0}}}, 0, 3, 0, {1, 2, 3, 4}},
         3, 1, {1, 2, 3, 4}, {"(7,7)(8,8)(9,9)"}, 3},
        // From 20 flags only: the trailing control point of the first polygon goes, and with it
        // its entry of the point list, so that the second polygon keeps its coordinates.
        {{20, list, {{{}, {0, 2, 2, 0, 2}}, {{}, {0, 0}}}, 0, 4, 0, {0, 0, 0, 0}},
         4, 1, {0, 0, 0, 0}, {"(5,5)(15,5)(25,5)(35,5)", "(100,1)(200,2)"}, 6},
        // 19 to 27 store no closure flag: it is recomputed (two closed polygons agree), so the
        // path draws as one figure.
        {{27, {{0, 0}, {10, 0}, {0, 0}, {50, 50}, {60, 60}, {50, 50}}, {{{}, {0, 0, 0}}, {{}, {0, 0, 0}}}, 1, 5, 0,
          {0, 0, 0, 0}},
         5, 1, {0, 0, 0, 0}, {"(0,0)(10,0)(0,0)", "(50,50)(60,60)(50,50)"}, 6},
        // From 28 the stored flag and rectangle are taken as they are.
        {{29, {{0, 0}, {10, 0}}, {{{}, {0, 0}}}, 0, 1, 0, {3, 4, 5, 6}}, 1, 0, {3, 4, 5, 6}, {"(0,0)(10,0)"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.nFormat);
        CFOPathShape path;
        PathLoad(path, PathRecord(c.record));
        // The shape remembers the format it was read from, and a newer number does not replace it
        // on loading.
        EXPECT_EQ(path.GetStoredFormat(), c.record.nFormat);
        EXPECT_EQ(path.GetPathKind(), c.nKind);
        EXPECT_EQ(path.GetUniformClosure(), c.nUniform);
        // RECT has no comparison of its own, so the expected value is turned into a CRect.
        EXPECT_EQ(path.GetPointsRect(), CRect(c.rcPoints));
        EXPECT_EQ(path.GetPointCount(), c.nPointCount);
        ASSERT_EQ(path.GetPathOutline().GetCount(), static_cast<LONG>(c.outline.size()));
        for (std::size_t i = 0; i < c.outline.size(); ++i)
            EXPECT_EQ(PathDescribe(PathPointsOf(*path.GetPathOutline().GetObject(static_cast<LONG>(i)))), c.outline[i]);
    }
}

// Both directions of a mismatch count as a broken record: 2 flags for 3 points, and 2 flags for 1
// point. The reader must answer with an archive exception and neither guess the missing points nor
// read beyond the list.
TEST(LinesPathStorage, CountsThatDoNotFitThrow)
{
    struct Case {
        const char* what;
        PathRecordSpec record;
        std::size_t nCutFlagsAt;  // 0: whole
    } cases[] = {
        {"flags for fewer points than the list", {20, {{0, 0}, {1, 1}, {2, 2}}, {{{}, {0, 0}}}, 0, 3, 0, {}}, 0},
        {"flags for more points than the list", {29, {{0, 0}}, {{{}, {0, 0}}}, 0, 3, 0, {}}, 0},
    };
    for (const Case& c : cases) {
        CFOPathShape path;
        EXPECT_THROW(PathLoad(path, PathRecord(c.record)), CArchiveException) << c.what;
    }
    // A polygon count that the bytes left cannot hold.
    std::vector<BYTE> bytes = PathRecord({29, {{0, 0}, {1, 1}}, {{{}, {0, 0}}}, 0, 3, 0, {}});
    // The offset of the polygon count, reckoned from the end: the count itself, the flag count,
    // two flag bytes, closed flag, kind, two arrow words, uniform flag and rectangle make 42
    // bytes. This sum must be kept in step with PathRecord and holds for records from format 28 on
    // with one polygon of two points.
    const std::size_t nAt = bytes.size() - (4 + 4 + 2 + 4 + 4 + 2 + 2 + 4 + 16);
    // The two low bytes turn the count from 1 into 65535. The high bytes stay 0, so the number is
    // positive and plausible in itself, and the reader can recognise it as wrong by the bytes that
    // are left.
    bytes[nAt] = 0xFF;
    bytes[nAt + 1] = 0xFF;
    CFOPathShape path;
    EXPECT_THROW(PathLoad(path, bytes), CArchiveException);
}

// Comparing the bytes of a second store covers every stored field, including those the shape has
// no getter for. The outline mixes a curved polygon with a plain one and has both arrows, so the
// optional objects are written and read too.
TEST(LinesPathStorage, CurvedTwoPolygonPathWithArrowsWritesBackByteIdentical)
{
    PathPtr p = PathTwoCurves();
    const std::vector<BYTE> first = PathStore(*p);
    CFOPathShape back;
    PathLoad(back, first);
    EXPECT_EQ(back.GetPathKind(), p->GetPathKind());
    ASSERT_TRUE(back.GetStartArrow() && back.GetEndArrow());
    EXPECT_STREQ(back.GetEndArrow()->GetRuntimeClass()->m_lpszClassName, "CFOSolidTriArrowObject");
    EXPECT_EQ(PathStore(back), first);
}

// The kind of damage is the test parameter, so each kind runs and reports as a test of its own.
class LinesPathDamage : public testing::TestWithParam<damage::Kind> {};

TEST_P(LinesPathDamage, DamagedRecordsReadOrThrow)
{
    PathPtr p = PathTwoCurves();
    const std::vector<BYTE> good = PathStore(*p);
    damage::Sweep(
        [](const std::vector<BYTE>& bytes) -> BOOL {
            CFOPathShape path;
            PathLoad(path, bytes);
            // Loading without an exception is not enough. Rebuilding the outline from the loaded
            // points shows whether the counts and flags the reader accepted also fit each other in
            // use.
            path.RefreshOutlineFromPoints();
            return TRUE;
        },
        good, GetParam(), 11, 150);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LinesPathDamage,
                         testing::Values(damage::Kind::kCuts, damage::Kind::kFlips, damage::Kind::kHeadWords,
                                         damage::Kind::kBodyWords));

// ---- Point edits

TEST(LinesPathEdit, RemovingAndInsertingKeepTheCurves)
{
    // The anchor between two curves goes with its two neighbours: the outer controls stay.
    PathPtr two = PathMake(4, {{{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}}, {0, 2, 2, 1, 2, 2, 0}}});
    // The index counts control points too: 3 is the joint at (30,0). It leaves together with
    // (20,0) and (40,0), and the outer controls (10,0) and (50,0) now shape one curve from (0,0)
    // to (60,0).
    ASSERT_TRUE(two->RemovePathPoint(3));
    EXPECT_EQ(PathDescribe(PathPointsOf(*two->GetPathOutline().GetObject(0))), "(0,0)(10,0)(50,0)(60,0)");
    EXPECT_EQ(two->GetPointCount(), 4);

    // Inside a curve: new controls at a third toward each end, the old ones in place.
    PathPtr one = PathMake(4, {{{{0, 0}, {30, 30}, {60, 30}, {90, 0}}, {0, 2, 2, 0}}});
    // The thirds are taken from the new point: 45 - 45/3 is 30 toward (0,0) and 45 + 45/3 is 60
    // toward (90,0). The result 1 counts anchors; in the outline, with the controls counted, the
    // point stands at 3, where its flag is checked below.
    EXPECT_EQ(one->InsertPathPointAt(0, CPoint(45, 0), TRUE, FALSE, FALSE), 1);
    EXPECT_EQ(PathDescribe(PathPointsOf(*one->GetPathOutline().GetObject(0))),
              "(0,0)(30,30)(30,0)(45,0)(60,0)(60,30)(90,0)");
    EXPECT_EQ(one->GetPathOutline().GetObject(0)->GetFlag(3), FOP_POINT_JOINT);

    // A new polygon of three equal points switches an open path to its closed kind.
    PathPtr open = PathMake(3, {{{{0, 0}, {10, 0}, {10, 10}}, {}}});
    // The result 3 is the index of the first new point, directly behind the open path's points 0
    // to 2.
    EXPECT_EQ(open->InsertPathPointAt(0, CPoint(5, 5), FALSE, TRUE, FALSE), 3);
    EXPECT_TRUE(open->IsClosed());
    EXPECT_EQ(open->GetPathOutline().GetCount(), 2);
}

// These helpers count in two ways, over the anchors alone or over all points with the controls,
// and a BOOL picks which. Mixing them up finds the wrong point without an error: index 3 is a
// joint in one count and past the end in the other.
TEST(LinesPathEdit, IndexHelpersOverCurvesAndClosure)
{
    // Anchor, two controls, joint, two controls, anchor: points 0..6, anchors 0, 3, 6.
    PathPtr open = PathMake(4, {{{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}}, {0, 2, 2, 1, 2, 2, 0}}});
    int nPolygon = -1, nPoint = -1;
    EXPECT_TRUE(open->GlobalToPolygonIndex(1, nPolygon, nPoint, FALSE));
    EXPECT_EQ(nPoint, 3);
    // Counted without controls the path has anchors 0, 1 and 2 only, so 3 is refused although the
    // polygon has a point 3.
    EXPECT_FALSE(open->GlobalToPolygonIndex(3, nPolygon, nPoint, FALSE));
    EXPECT_TRUE(open->GlobalToPolygonIndex(4, nPolygon, nPoint, TRUE));
    EXPECT_EQ(nPoint, 4);
    EXPECT_EQ(open->GetPathPointCount(), 3);
    // Locating marks an anchor and leaves the mark alone for a control point or a miss.
    struct Locate {
        int nIndex;
        BOOL bCountControls, bFound, bAnchor;
        int nPoint;
    } locates[] = {{3, TRUE, TRUE, TRUE, 3}, {4, TRUE, TRUE, FALSE, 4}, {1, FALSE, TRUE, TRUE, 3}, {7, TRUE, FALSE, FALSE, -1}};
    // The outputs are set anew in each round because a miss leaves them untouched. The row for
    // index 7 expects exactly the FALSE and -1 that were put in before the call.
    for (const Locate& l : locates) {
        BOOL bAnchor = FALSE;
        nPoint = -1;
        EXPECT_EQ(open->LocateAnchorPoint(l.nIndex, bAnchor, nPolygon, nPoint, l.bCountControls), l.bFound) << l.nIndex;
        EXPECT_EQ(bAnchor, l.bAnchor) << l.nIndex;
        EXPECT_EQ(nPoint, l.nPoint) << l.nIndex;
    }
    CPoint ptAnchor;
    EXPECT_TRUE(open->GetPathPointAt(ptAnchor, 1));
    EXPECT_EQ(ptAnchor, CPoint(30, 0));
    // IsCurveSegment gives a number, not a yes or no: how many curves meet at an anchor, 1 at
    // either end, 2 at the joint and 0 for a control point. GetSegmentKind gives 2 where the next
    // point is a control point, otherwise 1, also at the last point, and 0 for a point or polygon
    // that does not exist.
    struct Case {
        int nPolygon, nPoint;
        int nCurves;   // IsCurveSegment
        int nSegment;  // GetSegmentKind
        BOOL bAfter;   // HasSegmentAfter
    } cases[] = {
        {0, 0, 1, 2, TRUE}, {0, 1, 0, 2, TRUE}, {0, 3, 2, 2, TRUE},  {0, 5, 0, 1, TRUE},
        {0, 6, 1, 1, FALSE}, {0, 7, 0, 0, FALSE}, {1, 0, 0, 0, FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(open->IsCurveSegment(c.nPolygon, c.nPoint), c.nCurves) << c.nPolygon << "/" << c.nPoint;
        EXPECT_EQ(open->GetSegmentKind(c.nPolygon, c.nPoint), c.nSegment) << c.nPolygon << "/" << c.nPoint;
        // Polygon 1 does not exist in this path, and HasSegmentAfter is asked about polygon 0
        // only.
        if (c.nPolygon == 0)
            EXPECT_EQ(open->HasSegmentAfter(c.nPolygon, c.nPoint), c.bAfter) << c.nPoint;
    }
    // The next anchor after a point; nothing before the start or once the last is reached.
    struct Step {
        int nIndex, nStart, nExpected;
    } steps[] = {{0, 0, 3}, {3, 0, 6}, {1, 0, 3}, {-1, 4, 4}, {3, 6, 6}};
    for (const Step& st : steps) {
        // The second argument is read as well as written. Index 3 moves it from 0 to the anchor at
        // 6, but leaves it when it already stands at 6, the last point.
        int nNext = st.nStart;
        open->StepPointIndex(st.nIndex, nNext);
        EXPECT_EQ(nNext, st.nExpected) << st.nIndex;
    }
    std::vector<POINT> segment;
    open->CollectPointWithControls(segment, 0, 3);
    EXPECT_EQ(PathDescribe(segment), "(30,0)(40,0)(50,0)(60,0)");
    // The vector still holds the four points of the call before. Expecting it to be empty shows
    // that the function clears it first, even when no segment starts at the point.
    open->CollectPointWithControls(segment, 0, 6);
    EXPECT_TRUE(segment.empty());
    // The index counts anchors, so 1 is the joint at (30,0). The handle is new and belongs to the
    // caller; an index beyond the last anchor gives null, so a caller has to test the result.
    std::unique_ptr<CFOShapeHandle> handle(open->CreateSegmentObject(1));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->GetType(), 9);
    EXPECT_EQ(handle->GetPoint(), CPoint(30, 0));
    EXPECT_EQ(open->CreateSegmentObject(3), nullptr);

    // A closed square: its last point has the first segment after it and moves with point 0.
    PathPtr square = PathMake(2, {{{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}, {}}});
    EXPECT_TRUE(square->HasSegmentAfter(0, 4));
    // Point 4 lies on point 0, so its following segment wraps round to the first one, from (0,0)
    // to (40,0).
    square->CollectPointWithControls(segment, 0, 4);
    EXPECT_EQ(PathDescribe(segment), "(0,0)(40,0)");
    // Moving one of the two coinciding points alone would tear the outline open, so the closing
    // point follows to (-5,-5).
    EXPECT_TRUE(square->SetPathPoint(CPoint(-5, -5), 0));
    EXPECT_EQ(PathDescribe(PathPointsOf(*square->GetPathOutline().GetObject(0))),
              "(-5,-5)(40,0)(40,40)(0,40)(-5,-5)");
    EXPECT_FALSE(square->SetPathPoint(CPoint(1, 1), 9));

    PathPtr two = PathMake(3, {{{{0, 0}, {10, 0}}, {}}, {{{0, 50}, {10, 50}, {20, 50}}, {}}});
    // The points of earlier polygons are added in front: 2 from polygon 0 plus index 1 gives 3.
    EXPECT_EQ(two->ToGlobalPointIndex(1, 1), 3);
}

// A path must keep enough points to remain a path, so an open one of two points or a single curve
// refuses deletion. A split needs a single polygon and either an inner point of an open path or a
// point of a closed one. The first row shows that CanDeletePoint answers TRUE for an index past
// the end, so its answer does not prove that the point exists.
TEST(LinesPathEdit, CanDeletePointAndCanSplitAtTable)
{
    struct Case {
        const char* what;
        int nKind;
        std::vector<PathPolygonSpec> polygons;
        int nIndex;
        BOOL bDelete, bSplit;
    } cases[] = {
        {"past the end", 1, {{{{0, 0}, {10, 0}}, {}}}, 5, TRUE, FALSE},
        {"open of 2", 1, {{{{0, 0}, {10, 0}}, {}}}, 0, FALSE, FALSE},
        {"a curve of 4", 4, {{{{0, 0}, {10, 10}, {20, 10}, {30, 0}}, {0, 2, 2, 0}}}, 0, FALSE, FALSE},
        {"inner of open 5", 3, {{{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 5}}, {}}}, 1, TRUE, TRUE},
        {"end of open 5", 3, {{{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 5}}, {}}}, 4, TRUE, FALSE},
        {"first of closed", 2, {{{{0, 0}, {40, 0}, {40, 40}, {0, 0}}, {}}}, 0, TRUE, TRUE},
        {"two polygons", 3, {{{{0, 0}, {10, 0}, {20, 0}}, {}}, {{{0, 50}, {10, 50}, {20, 50}}, {}}}, 1, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        PathPtr p = PathMake(c.nKind, c.polygons);
        EXPECT_EQ(p->CanDeletePoint(c.nIndex), c.bDelete) << c.what;
        EXPECT_EQ(p->CanSplitAt(c.nIndex), c.bSplit) << c.what;
        // A permitted split would change the path, and its results have tests of their own. The
        // rest of the loop deals with refusals.
        if (c.bSplit)
            continue;
        // Where no split is offered, none is made and the outline stays.
        const std::string before = PathDescribe(std::vector<POINT>(p->GetPointArray(), p->GetPointArray() + p->GetPointCount()));
        // Held in a smart pointer although null is expected, so that a shape made against
        // expectation is still freed.
        std::unique_ptr<CFODrawShape> pNew(p->SplitPathAt(c.nIndex, nullptr));
        EXPECT_EQ(pNew, nullptr) << c.what;
        EXPECT_EQ(PathDescribe(std::vector<POINT>(p->GetPointArray(), p->GetPointArray() + p->GetPointCount())), before)
            << c.what;
    }
}

TEST(LinesPathEdit, ClosingRemovingAndSegmentKinds)
{
    // A line becomes a curve with controls at its thirds, and back; the point list follows the
    // outline (from the moved points), so that the path is stored and read back as it is.
    PathPtr line = PathMake(3, {{{{0, 0}, {30, 0}, {30, 31}}, {}}});
    // The move makes the starting coordinates differ from those the path was created with. A
    // segment edit that worked from the old outline would give points beginning at (0,0) and fail
    // the first row.
    line->OffsetPosition(100, 0);
    struct Kind {
        // The rows build on each other, since all act on the same path: the second undoes the
        // curve made by the first. The thirds of the 31 units down are 31/3 = 10 and 62/3 = 20,
        // fractions cut off.
        int nPoint, nKind;
        const char* expected;
    } kinds[] = {
        {1, 2, "(100,0)0(130,0)0(130,10)2(130,20)2(130,31)0"},
        {1, 0, "(100,0)0(130,0)0(130,31)0"},
        {2, 2, "(100,0)0(130,0)0(130,31)0"},  // the last point starts no segment
    };
    for (const Kind& k : kinds) {
        line->SetSegmentKind(0, k.nPoint, k.nKind, FALSE);
        const FOPSimplePolygon& outline = *line->GetPathOutline().GetObject(0);
        EXPECT_EQ(PathFlagged(outline), k.expected) << k.nKind;
        // A stored path holds one coordinate list and, per polygon, just the flags. If an edit
        // changed the outline but not the list, the two counts would differ and the record could
        // not be read back, which the round trip below would also show.
        EXPECT_EQ(PathDescribe(std::vector<POINT>(line->GetPointArray(), line->GetPointArray() + line->GetPointCount())),
                  PathDescribe(PathPointsOf(outline)))
            << k.nKind;
        CFOPathShape back;
        ASSERT_NO_THROW(PathLoad(back, PathStore(*line))) << k.nKind;
        ASSERT_EQ(back.GetPathOutline().GetCount(), 1) << k.nKind;
        EXPECT_EQ(PathFlagged(*back.GetPathOutline().GetObject(0)), k.expected) << k.nKind;
    }

    // Closing appends the first point when the ends lie farther apart than the distance, else
    // moves the last onto it; opening pulls the last point back by the distance.
    struct Close {
        // The ends (3,4) and (0,0) are 5 apart. With a distance of 4 that is too far, so a point
        // is added and five remain. With 5 it is not farther than the distance, so the last point
        // is moved and the count stays at four. When opening by 10 the last point ends up at
        // (10,10), off the first by 10 in x and in y.
        BOOL bClose;
        int nDistance;
        const char* expected;
    } closes[] = {
        {TRUE, 4, "(0,0)(40,0)(40,40)(3,4)(0,0)"},
        {TRUE, 5, "(0,0)(40,0)(40,40)(0,0)"},
        {FALSE, 10, "(0,0)(40,0)(40,40)(10,10)"},
    };
    for (const Close& c : closes) {
        PathPtr p = PathMake(3, {{{{0, 0}, {40, 0}, {40, 40}, {3, 4}}, {}}});
        p->SetClosed(c.bClose, c.nDistance);
        EXPECT_EQ(PathDescribe(PathPointsOf(*p->GetPathOutline().GetObject(0))), c.expected) << c.nDistance;
        EXPECT_EQ(p->IsClosed(), c.bClose) << c.nDistance;
    }

    // Splitting a closed path opens it at the point, in place.
    PathPtr square = PathMake(2, {{{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}, {}}});
    int nOut = -1;
    // Null here does not mean refusal: the closed path itself was changed and no second shape is
    // needed. The outline now starts and ends at the chosen corner, with the old closing point
    // merged, so it still has five points. A caller that tests only the result cannot tell this
    // from a split that was declined.
    EXPECT_EQ(square->SplitPathAt(2, &nOut), nullptr);
    EXPECT_EQ(PathDescribe(PathPointsOf(*square->GetPathOutline().GetObject(0))),
              "(40,40)(0,40)(0,0)(40,0)(40,40)");
    EXPECT_EQ(nOut, 2);
    EXPECT_FALSE(square->IsClosed());

    // Removing an anchor takes the controls of the curve it ends or starts.
    struct Remove {
        // In the first row point 3 ends a curve, so its controls 1 and 2 go with it and a line
        // from (0,0) to (60,0) is left. In a closed path points 0 and the last are one corner:
        // removing either drops both, and the new first point (40,0) is repeated at the end to
        // keep the outline closed.
        const char* what;
        int nKind;
        PathPolygonSpec polygon;
        int nIndex;
        const char* expected;
    } removes[] = {
        {"curve before, line after", 4, {{{0, 0}, {10, 10}, {20, 10}, {30, 0}, {60, 0}}, {0, 2, 2, 0, 0}}, 3,
         "(0,0)(60,0)"},
        {"first point, curve after", 4, {{{0, 0}, {10, 10}, {20, 10}, {30, 0}, {60, 0}}, {0, 2, 2, 0, 0}}, 0,
         "(30,0)(60,0)"},
        {"first point of a closed square", 2, {{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}, {}}, 0,
         "(40,0)(40,40)(0,40)(40,0)"},
        // The closing point is point 0 again, whatever the segments beside it.
        {"closing point of a closed square", 2, {{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}, {}}, 4,
         "(40,0)(40,40)(0,40)(40,0)"},
        {"last corner of a closed square", 2, {{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}, {}}, 3,
         "(0,0)(40,0)(40,40)(0,0)"},
        {"closing point after a curve", 5, {{{0, 0}, {40, 0}, {40, 40}, {20, 50}, {10, 20}, {0, 0}}, {0, 0, 0, 2, 2, 0}}, 5,
         "(40,0)(40,40)(40,0)"},
    };
    for (const Remove& r : removes) {
        // Each row gets a fresh path, because a removal shifts the indexes of all later points.
        PathPtr p = PathMake(r.nKind, {r.polygon});
        p->RemovePathPoint(r.nIndex);
        EXPECT_EQ(PathDescribe(PathPointsOf(*p->GetPathOutline().GetObject(0))), r.expected) << r.what;
    }
}

// The argument is a polygon index. A closed polygon needs at least four points, as one of them
// merely repeats the first, and an open one three. Control points do not count: the last row has
// four points but two anchors, so nothing may go.
TEST(LinesPathEdit, CanRemovePointOfTable)
{
    struct Case {
        const char* what;
        int nKind;
        PathPolygonSpec polygon;
        BOOL bExpected;
    } cases[] = {
        {"closed of 3", 2, {{{0, 0}, {10, 0}, {0, 0}}, {}}, FALSE},
        {"closed triangle of 4", 2, {{{0, 0}, {10, 0}, {5, 8}, {0, 0}}, {}}, TRUE},
        {"open of 2", 1, {{{0, 0}, {10, 0}}, {}}, FALSE},
        {"open of 3", 3, {{{0, 0}, {10, 0}, {10, 10}}, {}}, TRUE},
        {"controls at 1 and 2", 4, {{{0, 0}, {10, 10}, {20, 10}, {30, 0}}, {0, 2, 2, 0}}, FALSE},
    };
    for (const Case& c : cases) {
        PathPtr p = PathMake(c.nKind, {c.polygon});
        EXPECT_EQ(p->CanRemovePointOf(0), c.bExpected) << c.what;
    }
}

TEST(LinesPathEdit, SplitAtAnInnerPointGivesTwoOpenShapesSharingIt)
{
    PathPtr p = PathMake(3, {{{{0, 0}, {10, 0}, {20, 10}, {30, 10}}, {}}});
    // The width is set to 0 so that the split has something to show: the first part is split off
    // with the shape's own settings, yet the new tail must come out with a visible width of 1.
    p->SetLineWidth(0);
    EXPECT_TRUE(p->CanSplitAt(1));
    EXPECT_FALSE(p->CanSplitAt(3));
    std::unique_ptr<CFODrawShape> pNew(p->SplitPathAt(1, nullptr));
    auto* pTail = dynamic_cast<CFOPathShape*>(pNew.get());
    ASSERT_TRUE(pTail);
    // The split point (10,0) ends the first part and begins the second, so the two shapes together
    // still cover the whole line without a gap.
    EXPECT_EQ(PathDescribe(PathPointsOf(*p->GetPathOutline().GetObject(0))), "(0,0)(10,0)");
    EXPECT_EQ(PathDescribe(PathPointsOf(*pTail->GetPathOutline().GetObject(0))), "(10,0)(20,10)(30,10)");
    EXPECT_FALSE(p->IsClosed());
    EXPECT_FALSE(pTail->IsClosed());
    EXPECT_EQ(pTail->GetShapeType(), 83);
    EXPECT_EQ(pTail->GetLineWidth(), 1);
    // End points split nothing.
    EXPECT_EQ(p->SplitPathAt(0, nullptr), nullptr);
}

TEST(LinesPathEdit, FlatIndexMapsOntoTheCurvePoints)
{
    PathPtr p = PathMake(4, {{{{0, 0}, {30, 30}, {60, 30}, {90, 0}}, {0, 2, 2, 0}}});
    // The curve is walked as a row of short flat pieces, and an index along it is mapped back to a
    // point of the path. Of the eleven indexes 1 to 4 belong to point 1, 5 to 7 to point 2 and 8
    // to 11 to point 3; 12 is past the last and gives 0.
    for (int k = 1; k <= 11; ++k)
        EXPECT_EQ(p->FlatIndexToPathPoint(k), k <= 4 ? 1 : k <= 7 ? 2 : 3) << k;
    EXPECT_EQ(p->FlatIndexToPathPoint(12), 0);
}

TEST(LinesPathEdit, InsertedPointGoesIntoTheNearestSegmentOrAtAnOpenEnd)
{
    // Two outlines of open paths and a closed square; each point inserted into a fresh copy.
    const std::vector<PathPolygonSpec> bend = {{{{0, 0}, {100, 0}, {100, 100}}, {}}};
    const std::vector<PathPolygonSpec> apart = {{{{0, 0}, {100, 0}, {100, 100}}, {}},
                                                {{{200, 100}, {300, 100}, {300, 50}}, {}}};
    const std::vector<PathPolygonSpec> square = {{{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}, {}}};
    // The point goes into the nearest segment, and bAfter tells which end it is nearer to: (30,5)
    // is nearer the start, so TRUE. At (50,0) both ends are 50 away and the answer is FALSE, so a
    // tie counts for the end. The outline lists are held by reference and must therefore be
    // declared before the table.
    struct Case {
        const char* what;
        int nKind;
        const std::vector<PathPolygonSpec>& polygons;
        CPoint point;
        int nResult;
        BOOL bAfter;
        const char* expected;  // the polygons, "|" between them
    } cases[] = {
        {"into a segment, nearer its start", 3, bend, CPoint(30, 5), 1, TRUE,
         "(0,0)0(30,5)0(100,0)0(100,100)0"},
        {"into a segment, nearer its end", 3, bend, CPoint(95, 60), 2, FALSE,
         "(0,0)0(100,0)0(95,60)0(100,100)0"},
        {"before the start", 3, bend, CPoint(-20, 3), 0, FALSE, "(-20,3)0(0,0)0(100,0)0(100,100)0"},
        {"beyond the end", 3, bend, CPoint(103, 130), 3, TRUE, "(0,0)0(100,0)0(100,100)0(103,130)0"},
        // The ends of the nearest polygon decide, not those of another one.
        {"into the first of two polygons", 3, apart, CPoint(50, 0), 1, FALSE,
         "(0,0)0(50,0)0(100,0)0(100,100)0|(200,100)0(300,100)0(300,50)0"},
        {"beyond the first of two polygons", 3, apart, CPoint(110, 130), 3, TRUE,
         "(0,0)0(100,0)0(100,100)0(110,130)0|(200,100)0(300,100)0(300,50)0"},
        // A closed outline has no ends: it stays closed.
        {"outside a closed corner", 2, square, CPoint(-2, -1), 1, TRUE,
         "(0,0)0(-2,-1)0(40,0)0(40,40)0(0,40)0(0,0)0"},
    };
    for (const Case& c : cases) {
        PathPtr p = PathMake(c.nKind, c.polygons);
        // Neither TRUE nor FALSE, so the comparison fails if the call never writes its answer.
        BOOL bAfter = -1;
        EXPECT_EQ(p->InsertPathPoint(c.point, FALSE, FALSE, &bAfter), c.nResult) << c.what;
        EXPECT_EQ(bAfter, c.bAfter) << c.what;
        std::string s;
        for (int i = 0; i < p->GetPathOutline().GetCount(); ++i)
            s += (i ? "|" : "") + PathFlagged(*p->GetPathOutline().GetObject(i));
        EXPECT_EQ(s, c.expected) << c.what;
        // Each point contributes one opening bracket to the text, so counting them gives the
        // points of all polygons together. The shape's own list must have grown by the inserted
        // point as well.
        EXPECT_EQ(p->GetPointCount(), static_cast<int>(std::count(s.begin(), s.end(), '('))) << c.what;
    }

    // Inside a curve the point becomes a joint between two curves, its controls evened out.
    PathPtr curve = PathMake(4, {{{{0, 0}, {30, 30}, {60, 30}, {90, 0}}, {0, 2, 2, 0}}});
    // The new point is a smooth joint, so its controls must lie on one straight line through it.
    // Placed at the thirds they would both sit at about y 15; evening them out puts both on the
    // level of the point, 16 to its left and right, at (29,22) and (61,22).
    curve->InsertPathPoint(CPoint(45, 22), FALSE, FALSE, nullptr);
    EXPECT_EQ(PathFlagged(*curve->GetPathOutline().GetObject(0)), "(0,0)0(30,30)2(29,22)2(45,22)1(61,22)2(60,30)2(90,0)0");
}

TEST(LinesPathEdit, PointTypesAndSegmentConversions)
{
    // Anchor types: a control type is refused; a symmetric joint evens its two controls.
    struct Type {
        // In the symmetric row half the step between the controls (20,10) and (35,0) is (7,-5),
        // 15/2 being cut to 7. Put on both sides of (30,0) it gives (23,5) and (37,-5). In a
        // closed polygon the first and the last point are the same corner, so a new type has to
        // reach both; an inner point changes alone.
        const char* what;
        int nKind;
        PathPolygonSpec polygon;
        int nPoint, nType;
        const char* expected;
    } types[] = {
        {"control type refused", 4, {{{0, 0}, {10, 0}, {20, 10}, {30, 0}, {35, 0}, {50, 0}, {60, 0}}, {0, 2, 2, 1, 2, 2, 0}},
         3, 2, "(0,0)0(10,0)2(20,10)2(30,0)1(35,0)2(50,0)2(60,0)0"},
        {"corner", 4, {{{0, 0}, {10, 0}, {20, 10}, {30, 0}, {35, 0}, {50, 0}, {60, 0}}, {0, 2, 2, 1, 2, 2, 0}}, 3, 0,
         "(0,0)0(10,0)2(20,10)2(30,0)0(35,0)2(50,0)2(60,0)0"},
        {"symmetric", 4, {{{0, 0}, {10, 0}, {20, 10}, {30, 0}, {35, 0}, {50, 0}, {60, 0}}, {0, 2, 2, 0, 2, 2, 0}}, 3, 3,
         "(0,0)0(10,0)2(23,5)2(30,0)3(37,-5)2(50,0)2(60,0)0"},
        {"first of a closed square, with its closing point", 2, {{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}, {}}, 0, 1,
         "(0,0)1(40,0)0(40,40)0(0,40)0(0,0)1"},
        {"inner point of a closed square, alone", 2, {{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}, {}}, 2, 1,
         "(0,0)0(40,0)0(40,40)1(0,40)0(0,0)0"},
    };
    for (const Type& t : types) {
        PathPtr p = PathMake(t.nKind, {t.polygon});
        p->SetPointType(0, t.nPoint, t.nType);
        const FOPSimplePolygon& outline = *p->GetPathOutline().GetObject(0);
        EXPECT_EQ(PathFlagged(outline), t.expected) << t.what;
        // The points drawn and stored are the outline's.
        EXPECT_EQ(PathDescribe(std::vector<POINT>(p->GetPointArray(), p->GetPointArray() + p->GetPointCount())),
                  PathDescribe(PathPointsOf(outline)))
            << t.what;
    }
    // A moved path evens its controls where they now are.
    PathPtr moved = PathMake(4, {{{{0, 0}, {10, 0}, {20, 10}, {30, 0}, {35, 0}, {50, 0}, {60, 0}}, {0, 2, 2, 0, 2, 2, 0}}});
    moved->OffsetPosition(100, 0);
    // Evening must start from the moved points: 130 - 7 is 123. Had it used the coordinates the
    // path was made with, the controls would land near x 23 and 37, far from their joint.
    moved->SetPointType(0, 3, 3);
    EXPECT_EQ(PathDescribe(std::vector<POINT>(moved->GetPointArray(), moved->GetPointArray() + moved->GetPointCount())),
              "(100,0)(110,0)(123,5)(130,0)(137,-5)(150,0)(160,0)");

    // Every segment at once: 2 lines to curves, 1 curves to lines, 0 each toggled.
    struct Convert {
        // The last two rows differ only in the joint type at (30,0). The new control (20,0) faces
        // the old one at (40,10). A symmetric joint gives both half the step between them, (10,5).
        // A smooth joint takes the same direction but lets each control keep its own distance: 10
        // gives (22,-4) and about 14 gives (42,6), fractions cut off.
        int nKind;
        PathPolygonSpec polygon;
        int nMode;
        const char* expected;
        int nKindAfter;
    } converts[] = {
        {3, {{{0, 0}, {30, 0}, {30, 30}}, {}}, 2, "(0,0)0(10,0)2(20,0)2(30,0)0(30,10)2(30,20)2(30,30)0", 4},
        {4, {{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {30, 20}, {30, 30}}, {0, 2, 2, 0, 2, 2, 0}}, 1,
         "(0,0)0(30,0)0(30,30)0", 3},
        {4, {{{0, 0}, {10, 10}, {20, 10}, {30, 0}, {60, 0}}, {0, 2, 2, 0, 0}}, 0, "(0,0)0(30,0)0(40,0)2(50,0)2(60,0)0", 4},
        // A smooth or symmetric joint beside a new curve keeps its type and evens its controls.
        {4, {{{0, 0}, {30, 0}, {40, 10}, {50, 10}, {60, 0}}, {0, 1, 2, 2, 0}}, 2, "(0,0)0(10,0)2(22,-4)2(30,0)1(42,6)2(50,10)2(60,0)0", 4},
        {4, {{{0, 0}, {30, 0}, {40, 10}, {50, 10}, {60, 0}}, {0, 3, 2, 2, 0}}, 2, "(0,0)0(10,0)2(20,-5)2(30,0)3(40,5)2(50,10)2(60,0)0", 4},
    };
    for (const Convert& c : converts) {
        PathPtr p = PathMake(c.nKind, {c.polygon});
        p->ConvertAllSegments(c.nMode);
        EXPECT_EQ(PathFlagged(*p->GetPathOutline().GetObject(0)), c.expected) << c.nMode;
        // The kind is worked out anew from the result: one remaining curve is enough for 4, and a
        // path of lines alone falls back to 3.
        EXPECT_EQ(p->GetPathKind(), c.nKindAfter) << c.nMode;
        EXPECT_EQ(p->GetPointCount(), p->GetPathOutline().GetObject(0)->GetPointCount()) << c.nMode;
    }
}

TEST(LinesPathEdit, MovedAnchorTakesItsControlsWhileSmoothEditingIsOn)
{
    // The joint at (30, 0) between two curves dragged down by 5.
    const PathPolygonSpec s = {{{0, 0}, {10, 10}, {20, 10}, {30, 0}, {40, -10}, {50, -10}, {60, 0}}, {0, 2, 2, 1, 2, 2, 0}};
    // Only the controls next to the joint go along, from (20,10) to (20,15) and from (40,-10) to
    // (40,-5). The outer ones belong to the anchors at the far ends and stay.
    struct Case {
        BOOL bSmooth;
        const char* expected;
    } cases[] = {
        {TRUE, "(0,0)(10,10)(20,15)(30,5)(40,-5)(50,-10)(60,0)"},
        {FALSE, "(0,0)(10,10)(20,10)(30,5)(40,-10)(50,-10)(60,0)"},
    };
    auto describe = [](const POINT* p, int n) { return PathDescribe(std::vector<POINT>(p, p + n)); };
    for (const Case& c : cases) {
        PathPtr p = PathMake(4, {s});
        // The switch is touched just to turn it off. The other row relies on the default and so
        // also proves that smooth editing starts out on.
        if (!c.bSmooth)
            p->SetPropSmoothEdit(FALSE);
        EXPECT_EQ(p->GetPropSmoothEdit(), c.bSmooth);
        // Tracking (from the points, as the canvas starts it) shows the drag and leaves the points.
        const std::string before = describe(p->GetPointArray(), p->GetPointCount());
        p->ResetTrackPoints();
        EXPECT_TRUE(p->TrackVertex(3, 0, 5)) << c.bSmooth;
        EXPECT_EQ(describe(p->GetTrackPointArray(), p->GetTrackPointCount()), c.expected) << c.bSmooth;
        EXPECT_EQ(describe(p->GetPointArray(), p->GetPointCount()), before) << c.bSmooth;
        // The arguments are an offset, not a target. The move must give the same points as the
        // tracking before it, or the shape would jump when the mouse button is released.
        EXPECT_EQ(p->MoveVertex(3, 0, 5), 1) << c.bSmooth;
        EXPECT_EQ(describe(p->GetPointArray(), p->GetPointCount()), c.expected) << c.bSmooth;
        EXPECT_EQ(PathDescribe(PathPointsOf(*p->GetPathOutline().GetObject(0))), c.expected) << c.bSmooth;
    }
    // The property dialog offers the switch, on by default.
    CFOPathShape fresh;
    fresh.InitCustomValues();
    const FOPCustomValueList& values = fresh.GetCustomValues();
    const auto it = std::find_if(values.begin(), values.end(),
                                 [](const FOPCustomValue& v) { return v.nPropId == P_ID_PATHSHAPE_SMOOTHEDIT; });
    // Stops the test here, since the iterator is dereferenced right below.
    ASSERT_NE(it, values.end());
    BOOL bOn = FALSE;
    EXPECT_EQ(it->value.m_nKind, FOP_KIND_BOOL);
    EXPECT_TRUE(it->value.GetAsBool(bOn) && bOn);
}

// ---- Presets

TEST(LinesPathPresets, TheirOutlinesKindsAndFlags)
{
    CFOPathShape ellipse;
    ellipse.BuildPresetOutline(1, CRect(100, 100, 199, 149));
    // The sizes of the given rectangle count both edges: 199 - 100 + 1 is 100 and 149 - 100 + 1 is
    // 50.
    const FOPRect rcEllipse = ellipse.GetPathOutline().GetBoundRect();
    EXPECT_EQ(rcEllipse.right - rcEllipse.left, 100);
    EXPECT_EQ(rcEllipse.bottom - rcEllipse.top, 50);
    EXPECT_FALSE(ellipse.IsLineShape());

    CFOPathShape five;
    five.BuildPresetOutline(5, CRect(0, 0, 99, 99));
    EXPECT_EQ(five.GetPathOutline().GetObject(0)->GetPointCount(), 7);
    EXPECT_TRUE(five.GetPathOutline().GetObject(0)->IsClosed());
    EXPECT_TRUE(five.IsLineShape());

    CFOPathShape seven, eight;
    seven.BuildPresetOutline(7, CRect(0, 0, 99, 99));
    eight.BuildPresetOutline(8, CRect(0, 0, 99, 99));
    EXPECT_EQ(seven.GetPathKind(), 2);
    EXPECT_TRUE(seven.GetPathOutline().GetObject(0)->IsClosed());
    EXPECT_EQ(eight.GetPathKind(), 3);
    EXPECT_FALSE(eight.GetPathOutline().GetObject(0)->IsClosed());

    for (int n = 9; n <= 25; ++n) {
        CFOPathShape p;
        p.BuildPresetOutline(n, CRect(0, 0, 99, 99));
        const FOPSimplePolygon& polygon = *p.GetPathOutline().GetObject(0);
        const LONG c = polygon.GetPointCount();
        const POINT first = polygon.GetPoint(0), before = polygon.GetPoint(c - 2), last = polygon.GetPoint(c - 1);
        // The last two points both equal the first, because these outlines already end where they
        // began and are then closed once more. Code that looks at the final segment of such a
        // polygon meets one of length zero.
        EXPECT_TRUE(first.x == last.x && first.y == last.y && first.x == before.x && first.y == before.y) << n;
        EXPECT_FALSE(p.IsLineShape()) << n;
    }

    CFOPathShape none;
    // An unknown preset number leaves the path without points and does not fail.
    none.BuildPresetOutline(0, CRect(0, 0, 99, 99));
    EXPECT_EQ(none.GetPointCount(), 0);
}

TEST(LinesPathPresets, PointsAndFlagsFromTheirTables)
{
    // The presets place their points by different arithmetic, so the expected values fix the
    // rounding as well. In preset 7 the height is 69 - 20 + 1 = 50, and 15 percent of it, 7.5, is
    // cut to 7, giving y 27. In preset 8 the full width of 10 puts a point at x 10, one past the
    // right edge of 9.
    struct Case {
        int nPreset;
        CRect rc;
        const char* points;
    };
    const Case cases[] = {
        // Centre points by integer halves; the joint of the S-curve symmetric, of preset 4 smooth.
        {2, CRect(0, 0, 99, 99), "(0,99)0(49,99)2(49,99)2(49,49)3(49,0)2(49,0)2(99,0)0"},
        {4, CRect(0, 0, 99, 99), "(0,99)0(0,0)2(49,0)2(49,49)1(49,99)2(99,99)2(99,0)0"},
        {5, CRect(0, 0, 9, 9), "(0,9)0(0,0)0(4,0)0(4,4)0(9,4)0(9,9)0(0,9)0"},
        // Percentages of the inclusive sizes (here 100 by 50), truncated.
        {7, CRect(10, 20, 109, 69), "(10,69)0(40,55)0(10,27)0(75,20)0(110,35)0(90,45)0(90,57)0(109,69)0(10,69)0"},
        {8, CRect(0, 0, 9, 9), "(0,9)0(3,7)0(0,1)0(6,0)0(10,3)0(8,5)0(8,7)0(9,9)0(4,9)0"},
        // A point list scaled onto the rectangle (2 across, 0.4 down), then closed once more.
        {9, CRect(10, 10, 210, 50),
         "(110,40)1(144,40)2(180,42)2(210,50)1(110,10)1(10,50)1(40,42)2(76,40)2(110,40)1(110,40)0"},
        // A polygon of its own units fitted as a whole.
        {32, CRect(0, 0, 80, 80), "(80,20)0(40,20)0(40,0)0(0,40)0(40,80)0(40,60)0(80,60)0(60,40)0(80,20)0"},
    };
    for (const Case& c : cases) {
        CFOPathShape p;
        p.BuildPresetOutline(c.nPreset, c.rc);
        ASSERT_EQ(p.GetPathOutline().GetCount(), 1) << c.nPreset;
        EXPECT_EQ(PathFlagged(*p.GetPathOutline().GetObject(0)), c.points) << c.nPreset;
    }
}

TEST(LinesPathPresets, KindsAndLineFlagsOfAllForty)
{
    // Kind after the kind rules, and whether the line-shape flag stays, for presets 1 to 8;
    // from 9 on the flag is cleared and outlines with curves keep kind 5, those without
    // become 2.
    const int kKinds[8] = {5, 4, 7, 6, 2, 3, 2, 3};
    const bool kLines[8] = {false, true, false, true, true, true, true, true};
    for (int n = 1; n <= 40; ++n) {
        CFOPathShape p;
        p.BuildPresetOutline(n, CRect(0, 0, 99, 99));
        // The presets from 9 on whose outlines have no curve. The kind rules take kind 5 away from
        // them and leave the straight closed kind 2.
        const bool bPlain = n == 27 || n == 29 || n == 30 || (n >= 32 && n <= 35);
        EXPECT_EQ(p.GetPathKind(), n <= 8 ? kKinds[n - 1] : bPlain ? 2 : 5) << n;
        // The test of n comes first so that the table of eight is not read beyond its end. The
        // same holds for the kinds one line above.
        EXPECT_EQ(p.IsLineShape() != 0, n <= 8 && kLines[n - 1]) << n;
        EXPECT_EQ(p.GetShapeType(), 83) << n;
    }
}

TEST(LinesPathPresets, PointCountsOfAllForty)
{
    // Total points over all polygons, and the polygon count.
    const int kCounts[40][2] = {
        {13, 1}, {7, 1},  {9, 1},  {7, 1},  {7, 1},  {7, 1},  {9, 1},  {9, 1},  {10, 1}, {10, 1},
        {10, 1}, {10, 1}, {11, 1}, {11, 1}, {11, 1}, {11, 1}, {16, 1}, {16, 1}, {16, 1}, {14, 1},
        {16, 1}, {16, 1}, {16, 1}, {16, 1}, {20, 1}, {19, 3}, {11, 3}, {23, 3}, {6, 1},  {8, 2},
        {20, 6}, {9, 1},  {13, 1}, {9, 1},  {17, 1}, {14, 1}, {49, 9}, {14, 1}, {50, 1}, {50, 1},
    };
    // Repeated closing points are included in the totals: preset 5 has 7 points for six corners,
    // and preset 9 has 10 because its end is repeated. The rectangle is not square here, so width
    // and height cannot be confused unnoticed in a preset that needs both.
    for (int n = 1; n <= 40; ++n) {
        CFOPathShape p;
        p.BuildPresetOutline(n, CRect(0, 0, 99, 79));
        EXPECT_EQ(p.GetPathOutline().GetCount(), kCounts[n - 1][1]) << "preset " << n;
        EXPECT_EQ(p.GetPointCount(), kCounts[n - 1][0]) << "preset " << n;
    }
}

TEST(LinesPathPresets, TheFortyMatchTheirReference)
{
    // The proxy is a setting of the whole program, so the plain one is put in first. The picture
    // must not depend on what an earlier test installed.
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    constexpr int kCell = 60;
    CImageDC dc(8 * kCell, 5 * kCell);
    dc.FillSolidRect(0, 0, 8 * kCell, 5 * kCell, 0xFFFFFF);
    for (int n = 1; n <= 40; ++n) {
        // Eight presets to a row, filled from the left: preset 9 starts the second row at (0,60),
        // and preset 40 ends up at (420,240).
        const int x = (n - 1) % 8 * kCell, y = (n - 1) / 8 * kCell;
        CFOPathShape p;
        p.SetBkColor(0xC0E0FF);
        // A margin of 8 on every side keeps line widths and curves from running into the
        // neighbouring cell.
        p.BuildPresetOutline(n, CRect(x + 8, y + 8, x + kCell - 8, y + kCell - 8));
        p.OnDraw(&dc);
    }
    // Pending drawing has to reach the image before it is compared.
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + "/tests/data/shapes/lines",
                                     "path_presets.png");
}

// ---- Drawing

TEST(LinesPathDraw, TheThreeClosureCases)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(PathNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    // Every recorded drawing below clears this shared list first, so that the number of calls
    // belongs to that one drawing.
    auto& calls = PathNotingProxy::Calls();
    CRecordingDC dc(200, 200);

    // One open polygon with both arrows: the stroke ends an arrow length short of each end and
    // the tips sit on the ends.
    PathPtr open = PathMake(3, {{{{10, 50}, {100, 50}, {100, 150}}, {}}});
    open->SetStartArrowType(3);
    open->SetEndArrowType(3);
    open->UpdateCursor();
    calls.clear();
    open->OnDrawFlat(&dc);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, "stroke");
    // The arrow length is 6 plus twice the line width of 1, so 8: the line starts at 10 + 8 = 18
    // and ends at 150 - 8 = 142. Without the shortening the line would show beyond the narrow tip
    // of the arrow.
    EXPECT_EQ(PathDescribe(calls[0].points), "(18,50)(100,50)(100,142)");
    EXPECT_EQ(open->GetStartArrow()->m_ptTip, CPoint(10, 50));
    EXPECT_EQ(open->GetEndArrow()->m_ptTip, CPoint(100, 150));

    // Two open polygons: no arrows drawn, but the area holds them.
    PathPtr two = PathMake(3, {{{{10, 50}, {100, 50}}, {}}, {{{10, 150}, {100, 150}}, {}}});
    two->SetStartArrowType(3);
    two->SetEndArrowType(3);
    two->UpdateCursor();
    two->UpdateBounds();
    calls.clear();
    // A marker. Drawing an arrow puts its tip on the end of the line, so a tip still at (-1,-1)
    // afterwards shows that no arrow was drawn.
    two->GetStartArrow()->m_ptTip = CPoint(-1, -1);
    two->OnDrawFlat(&dc);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(PathDescribe(calls[0].points), "(10,50)(100,50)");
    EXPECT_EQ(two->GetStartArrow()->m_ptTip, CPoint(-1, -1));
    // The area is built again after the tip was overwritten, so that the marker has no part in the
    // hit tests.
    two->UpdateBounds();
    EXPECT_TRUE(two->GetArea()->HitTest(16, 51, 0));
    EXPECT_EQ(two->GetUniformClosure(), 1);
    // A point between the two lines must miss. Open polygons are hit along their lines and enclose
    // no surface.
    EXPECT_FALSE(two->GetArea()->HitTest(50, 100, 0));

    // Polygons that disagree: the closed one filled, the open one stroked.
    PathPtr mixed = PathMake(3, {{{{0, 0}, {40, 0}, {40, 40}, {0, 0}}, {}}, {{{60, 60}, {90, 90}}, {}}});
    calls.clear();
    mixed->OnDrawFlat(&dc);
    // The first polygon returns to its first point and the second does not, so no single way of
    // drawing fits both and each is handled by itself, in their order in the outline.
    EXPECT_EQ(mixed->GetUniformClosure(), 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "fill");
    EXPECT_EQ(calls[1].op, "stroke");
    EXPECT_EQ(PathDescribe(calls[1].points), "(60,60)(90,90)");
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

// ---- Arrow ends, handles and hit tests

TEST(LinesPathArrows, StylesOfTheCatalogueMakeAnArrowAndOthersAreOnlyStored)
{
    // Styles 1 to 39 have an arrow object. Any other number is kept in the property without one,
    // so a style that is not 0 does not guarantee an arrow, and the pointer must be tested. The
    // rows share one path: style 40 follows 39, which shows that an existing arrow is also taken
    // away.
    struct Case {
        int nStyle;
        bool bArrow;
    };
    const Case cases[] = {{1, true}, {3, true}, {39, true}, {40, false}, {0, false}, {-1, false}, {1000, false}};
    PathPtr p = PathMake(3, {{{{10, 50}, {100, 50}}, {}}});
    for (const Case& c : cases) {
        p->SetStartArrowType(c.nStyle);
        p->SetEndArrowType(c.nStyle);
        EXPECT_EQ(p->GetStartArrow() != nullptr, c.bArrow) << c.nStyle;
        EXPECT_EQ(p->GetEndArrow() != nullptr, c.bArrow) << c.nStyle;
        EXPECT_EQ(p->GetPropStartArrow(), c.nStyle);
        EXPECT_EQ(p->GetPropEndArrow(), c.nStyle);
    }
    // Taking the object away puts the style back to 0.
    p->SetStartArrowType(4);
    p->SetStartArrow(nullptr);
    EXPECT_EQ(p->GetPropStartArrow(), 0);
    p->SetEndArrowType(4);
    p->RemoveEndArrow();
    EXPECT_EQ(p->GetPropEndArrow(), 0);
    EXPECT_EQ(p->GetEndArrow(), nullptr);

    // Sized from the properties and the line: width + line width, length + twice the line width.
    p->SetStartArrowType(3);
    p->SetEndArrowType(3);
    p->SetLineWidth(3);
    p->SetPropInt(P_ID_ENDARROWWIDTH, 7);
    p->SetPropInt(P_ID_ENDARROWLENGTH, 9);
    p->SetPropColor(P_ID_BK_COLOR, RGB(1, 2, 3));
    // Changed properties reach the arrow objects with this call. Only the end arrow was given its
    // own size, so the start arrow still has the defaults 5 and 6, widened by the line: 5 + 3 and
    // 6 + 2 * 3.
    p->UpdateCursor();
    EXPECT_EQ(p->GetStartArrow()->m_nWidth, 5 + 3);
    EXPECT_EQ(p->GetStartArrow()->m_nLength, 6 + 6);
    EXPECT_EQ(p->GetEndArrow()->m_nWidth, 7 + 3);
    EXPECT_EQ(p->GetEndArrow()->m_nLength, 9 + 6);
    EXPECT_EQ(p->GetEndArrow()->m_nPenWidth, 3);
    EXPECT_EQ(p->GetEndArrow()->m_crBack, RGB(1, 2, 3));
    // A solid line of width 0 draws no pen.
    p->SetPenStyle(0);
    p->SetLineWidth(0);
    p->UpdateCursor();
    EXPECT_TRUE(p->GetPropNullPen());
    // The way back has to work too: the flag for drawing no pen is worked out anew on each update
    // and must not stick once the line has a width again.
    p->SetLineWidth(2);
    p->UpdateCursor();
    EXPECT_FALSE(p->GetPropNullPen());
}

TEST(LinesPathHandles, AnchorsCarryTheirControlPointsAndTheRotationHandleNeedsSixHandleSizes)
{
    // Two polygons: a curve (anchor, 2 controls, anchor, 2 controls, anchor) and a line.
    PathPtr p = PathMake(4, {{{{0, 0}, {20, -20}, {40, -20}, {60, 0}, {80, 20}, {100, 20}, {120, 0}}, {0, 2, 2, 0, 2, 2, 0}},
                             {{{200, 0}, {300, 0}}, {}}});
    p->UpdateBounds();
    CFOShapeHandleList vertices;
    // The result 2 is not the number of handles. There is one handle for each of the 7 + 2 points,
    // in the order of the outline.
    EXPECT_EQ(p->AddVertexHandles(&vertices), 2);
    ASSERT_EQ(vertices.GetHandleCount(), 9);
    const CFOShapeHandle* pMiddle = vertices.GetHandle(3);
    EXPECT_EQ(pMiddle->m_nWords[2], 1) << "an anchor";
    // The word at 3 says how many entries of m_ptExtra are filled. The middle anchor has a curve
    // on both sides and so two controls; the first anchor has one, the control after it, and its
    // second entry means nothing.
    EXPECT_EQ(pMiddle->m_nWords[3], 2);
    EXPECT_EQ(pMiddle->m_ptExtra[0], CPoint(40, -20)) << "the control before it first";
    EXPECT_EQ(pMiddle->m_ptExtra[1], CPoint(80, 20));
    EXPECT_EQ(vertices.GetHandle(0)->m_nWords[3], 1);
    EXPECT_EQ(vertices.GetHandle(0)->m_ptExtra[0], CPoint(20, -20));
    EXPECT_EQ(vertices.GetHandle(8)->m_nWords[0], 1) << "point index within its polygon";
    EXPECT_EQ(vertices.GetHandle(8)->m_nWords[1], 1) << "polygon index";
    CFOShapeHandleList anchors;
    EXPECT_EQ(p->AddPointHandles(&anchors), 2);
    EXPECT_EQ(anchors.GetHandleCount(), 5) << "control points skipped";

    // Open paths: the handle 2 handle sizes along the first pair at least 6 handle sizes long.
    const int h = p->GetHandleSize();
    // The sizes are given in handle sizes, h, so the table holds for whatever size the shape
    // reports. Exactly 6 * h is long enough, and one unit less hands the question to the base
    // class. In the third row the first pair is just 2 long, so the search goes on and finds point
    // 0 with the last point, 8 * h apart.
    struct Case {
        std::vector<POINT> points;
        bool bBase;  // the base operation answers
        CPoint expected;
    };
    const Case cases[] = {
        {{{10, 10}, {10 + 6 * h - 1, 10}}, true, {}},
        {{{10, 10}, {10 + 6 * h, 10}}, false, {10 + 2 * h, 10}},
        {{{10, 10}, {12, 10}, {10, 10 + 8 * h}}, false, {10, 10 + 2 * h}},   // point 0 and the last
        {{{10, 10}, {10 + 7 * h, 10}, {12, 12}}, false, {10 + 2 * h, 10}},   // point 0 and point 1
    };
    for (const Case& c : cases) {
        PathPtr q = PathMake(3, {{c.points, {}}});
        q->UpdateBounds();
        CPoint pt(-1, -1), ptBase(-1, -1);
        const BOOL bGot = q->CalcRotateHandlePoint(pt);
        if (c.bBase) {
            // The base version is called by its full name, and both points start out equal, so the
            // comparison also holds when the base class answers FALSE and leaves its point alone.
            EXPECT_EQ(bGot, q->CFODrawPortsShape::CalcRotateHandlePoint(ptBase)) << c.points.size();
            EXPECT_EQ(pt, ptBase);
        } else {
            EXPECT_TRUE(bGot);
            EXPECT_EQ(pt, c.expected) << c.points.size();
        }
    }
    PathPtr one = PathMake(3, {{{{10, 10}}, {}}});
    CPoint pt;
    // A single point forms no pair to measure, and no handle is offered.
    EXPECT_FALSE(one->CalcRotateHandlePoint(pt));
}

TEST(LinesPathHandles, HitTestsWidenToHalfTheLineAndAFlatClosedTriangleIsASegment)
{
    PathPtr p = PathMake(3, {{{{10, 50}, {100, 50}}, {}}});
    p->UpdateBounds();
    // Half the line width is a whole number, 10/2 and 11/2 both giving 5, so y 55 is hit and 56 is
    // not. A tolerance larger than that takes over: 8 reaches y 58. All rows act on one path and a
    // width stays set, so the rows without a width must come first.
    struct Case {
        int nLineWidth;  // 0: none set
        int nTolerance, y;
        bool bHit;
    };
    const Case cases[] = {{0, 0, 53, false}, {0, 3, 53, true}, {10, 0, 55, true}, {10, 0, 56, false},
                          {11, 0, 55, true}, {10, 8, 58, true}};
    for (const Case& c : cases) {
        if (c.nLineWidth)
            p->SetLineWidth(c.nLineWidth);
        // A hit is reported by returning the shape itself.
        EXPECT_EQ(p->HitTestOutline(CPoint(50, c.y), c.nTolerance) == p.get(), c.bHit) << c.nLineWidth << " " << c.y;
    }
    // The outline runs to (100,10) and straight back, so as a polygon it has no surface to hit.
    // Its area is therefore kept as a segment of two points, while a real triangle keeps all four
    // points of its closed outline.
    PathPtr flat = PathMake(5, {{{{10, 10}, {100, 10}, {10, 10}}, {}}});
    flat->UpdateBounds();
    ASSERT_GE(flat->GetArea()->GetPieceCount(), 1);
    EXPECT_EQ(flat->GetArea()->GetPiece(0)->GetCount(), 2);
    PathPtr triangle = PathMake(5, {{{{10, 10}, {100, 10}, {100, 80}, {10, 10}}, {}}});
    triangle->UpdateBounds();
    EXPECT_EQ(triangle->GetArea()->GetPiece(0)->GetCount(), 4);
}
