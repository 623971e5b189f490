// The dimension line and the free-hand line: figure, offset handle, text, records and arrow ends.
#include "archive_bytes.h"
#include "coll.h"
#include "dc.h"
#include "exception.h"
#include "figures/fobaseendobject.h"
#include "geometry/foarea.h"
#include "lines/foarcshape.h"
#include "lines/foaxisdimlines.h"
#include "lines/fodimlineshape.h"
#include "lines/foellipsearcs.h"
#include "lines/fofreelineshape.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"
#include "../support/scoped_proxy.h"
#include "../support/reference_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The default distance as a canvas in points would set it, for the tests of this file.
class DimLineTest : public testing::Test {
protected:
    // The default distance is a global that other tests share, so it is saved before it is
    // overwritten. The proxy is set as well, so that one left by an earlier test cannot change the
    // results.
    void SetUp() override
    {
        m_nSaved = FODefaultDistance;
        FODefaultDistance = 10;
        FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    }
    // GoogleTest runs this also after a failed assertion in the test body, so the global gets its
    // old value back either way.
    void TearDown() override { FODefaultDistance = m_nSaved; }
    int m_nSaved = 0;
};

// Writes the points as one string, so that a failed comparison prints the whole figure at once.
std::string DimDescribe(const POINT* p, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    return s;
}

// Appends the value with its lowest byte first, as the archive reads it: 0x1234 becomes 34 12 00
// 00. The cast to an unsigned type keeps the shifts of negative coordinates well defined.
void DimPutLong(std::vector<BYTE>& b, LONG n)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i)));
}

void DimPutWord(std::vector<BYTE>& b, WORD w)
{
    b.push_back(static_cast<BYTE>(w));
    b.push_back(static_cast<BYTE>(w >> 8));
}

// Copies the bits of the float instead of converting its value: 0.1f is 0x3DCCCCCD and is written
// as CD CC CC 3D. memcpy avoids reading the float through a pointer of another type.
void DimPutFloat(std::vector<BYTE>& b, float f)
{
    DWORD d;
    std::memcpy(&d, &f, 4);
    DimPutLong(b, static_cast<LONG>(d));
}

// The draw shape part of a record: no pool, matrix or attached object.
std::vector<BYTE> DimBaseRecord(int nFormat, const std::vector<POINT>& points)
{
    std::vector<BYTE> b;
    DimPutLong(b, nFormat);
    // Records from format 26 on carry one more value here. With two points the base part is
    // therefore 52 bytes long in format 18 and 56 in format 29.
    if (nFormat >= 26)
        DimPutLong(b, 0x1234);
    DimPutLong(b, 0);  // tab order
    DimPutLong(b, 0);  // pool indices
    DimPutWord(b, 0);  // matrix
    DimPutWord(b, 0);  // attached object
    // The count comes before the points and tells the reader how many pairs follow, so the two
    // have to agree.
    DimPutLong(b, static_cast<LONG>(points.size()));
    for (const POINT& pt : points) {
        DimPutLong(b, pt.x);
        DimPutLong(b, pt.y);
    }
    DimPutLong(b, 0);  // object number
    DimPutLong(b, 0);  // with label
    DimPutLong(b, 0);  // rotation centre
    DimPutLong(b, 0);
    return b;
}

// The last n bytes: a class's own part of a record.
std::vector<BYTE> DimTail(const std::vector<BYTE>& bytes, std::size_t n)
{
    // The count is limited to the size of the record. A record shorter than n is returned whole,
    // where the bare subtraction would step in front of its beginning.
    return std::vector<BYTE>(bytes.end() - static_cast<std::ptrdiff_t>(std::min(n, bytes.size())), bytes.end());
}

template <class Shape>
std::vector<BYTE> DimStore(Shape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

template <class Shape>
void DimLoad(Shape& shape, const std::vector<BYTE>& bytes)
{
    LoadBytes(bytes, [&](CArchive& ar) { shape.Serialize(ar); });
}

}  // namespace

TEST_F(DimLineTest, FigurePointsStandOffTheMeasuredPoints)
{
    CFODimLineShape dim;
    dim.CreateDimension(CPoint(0, 0), CPoint(100, 0), 20);
    POINT f[6];
    // The call fills six points and returns the handle, which is also f[2]. After the measured
    // points come, for each of them, its end of the dimension line and the end of its extension,
    // 10 beyond that line: 20 + 10 = 30.
    EXPECT_EQ(dim.GetDimensionPoints(f), CPoint(0, 20));
    EXPECT_EQ(DimDescribe(f, 6), "(0,0)(100,0)(0,20)(0,30)(100,20)(100,30)");
    EXPECT_EQ(dim.GetAnchorPoint(), CPoint(0, 20));
    EXPECT_TRUE(dim.GetWithLabel());
    // No page: the proxy's pixel text of the dimension line's length.
    EXPECT_EQ(dim.GetDrawText().ToUtf8(), "100 Pixels");
    // Negative offsets lie on the other side, the extension lengthened away from the points.
    CFODimLineShape other;
    other.CreateDimension(CPoint(0, 0), CPoint(100, 0), -20);
    other.GetDimensionPoints(f);
    // The extension follows the sign of the offset: -20 - 10 = -30. Adding 10 regardless of the
    // sign would end it at -10, short of the line.
    EXPECT_EQ(DimDescribe(f, 6), "(0,0)(100,0)(0,-20)(0,-30)(100,-20)(100,-30)");
}

TEST_F(DimLineTest, TheOffsetHandleFlipsAcrossTheBaseLine)
{
    // The handle sits over the first point, so only the part of the drag across the base line
    // counts. (30, 10) gives 20 + 10 = 30 with x still 0, and (0, -50) gives -30. Landing on the
    // base line gives -1.
    struct Case {
        const char* what;
        int dx, dy;
        double dOffset;
        CPoint anchor;
    } cases[] = {
        {"farther on the same side", 30, 10, 30.0, CPoint(0, 30)},
        {"across the base line", 0, -50, -30.0, CPoint(0, -30)},
        {"onto the base line", 5, -20, -1.0, CPoint(0, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFODimLineShape dim;
        dim.CreateDimension(CPoint(0, 0), CPoint(100, 0), 20);
        dim.MoveAnchor(c.dx, c.dy);
        EXPECT_DOUBLE_EQ(dim.GetOffset(), c.dOffset);
        EXPECT_EQ(dim.GetAnchorPoint(), c.anchor);
        // An offset of 0 would have no side, so the size is kept at 1 or more whatever the drag.
        EXPECT_GE(std::fabs(dim.GetOffset()), 1.0);
    }
}

TEST_F(DimLineTest, TheSideTestOfTheFirstSegment)
{
    CFODimLineShape dim;
    dim.CreateDimension(CPoint(0, 0), CPoint(100, 0), 20);
    // Up on the screen is counter-clockwise of a segment running right.
    EXPECT_TRUE(dim.IsLeftOfFirstSegment(CPoint(50, -10), CPoint(0, 0)));
    EXPECT_FALSE(dim.IsLeftOfFirstSegment(CPoint(50, 10), CPoint(0, 0)));
    EXPECT_DOUBLE_EQ(dim.AnchorDistanceFromBaseLine(), 20.0);
}

TEST_F(DimLineTest, OnAPageTheLengthIsInThePageUnit)
{
    CFODataModel page;
    page.SetMeasureUnitValue(2);
    CFODimLineShape dim;
    // The two points coincide, so the length is 0 and the text is known without any scale of the
    // page.
    dim.CreateDimension(CPoint(40, 40), CPoint(40, 40), 20);
    dim.SetModel(&page);
    EXPECT_EQ(dim.GetDrawText().ToUtf8(), "0.00mm");
    CString strText;
    dim.FormatDimensionText(strText, 96);
    double v = 96;
    // The expected text is made with the page's own conversion instead of a fixed number, so the
    // test holds for whatever scale the page has.
    page.ConvertFromUnit(v, 0);
    CString strExpected;
    strExpected.Format(u"%.2fmm", v);
    EXPECT_EQ(strText, strExpected);
    // With show caption the caption stands as it is.
    dim.SetShowCaption(1);
    dim.SetCaption(CString(u"[Width]"));
    EXPECT_EQ(dim.GetDrawText().ToUtf8(), "[Width]");
    // The shape is taken off the page before both go out of scope.
    dim.SetModel(nullptr);
}

TEST_F(DimLineTest, RecordsByFormat)
{
    // Format 18 has one more value between the offset and the caption flag, which the reader must
    // skip. If it were not skipped, 0x7777 would be taken for the flag and the check for 1 would
    // fail.
    struct Case {
        int nFormat;
        bool bSkipped;
    } cases[] = {{18, true}, {29, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFormat);
        std::vector<BYTE> b = DimBaseRecord(c.nFormat, {{0, 0}, {100, 0}});
        // The handle is stored as a point of its own. It is expected back as (0, 25) although the
        // offset in the same record is 0.1, so loading must not work it out again from the offset.
        DimPutLong(b, 0);   // base anchor
        DimPutLong(b, 25);
        DimPutWord(b, 0);   // start arrow
        DimPutWord(b, 0);   // end arrow
        DimPutFloat(b, 0.1f);
        if (c.bSkipped)
            DimPutLong(b, 0x7777);
        DimPutLong(b, 1);   // show caption
        // The part that belongs to this class is what goes beyond the base record: 20 bytes in
        // format 29 and 24 in format 18.
        const std::size_t nOwn = b.size() - DimBaseRecord(c.nFormat, {{0, 0}, {100, 0}}).size();
        CFODimLineShape dim;
        DimLoad(dim, b);
        // The record holds a float, so the offset read back is 0.1f widened to a double, which is
        // not equal to 0.1.
        EXPECT_EQ(dim.GetOffset(), static_cast<double>(0.1f));
        EXPECT_EQ(dim.GetShowCaption(), 1);
        EXPECT_EQ(dim.GetAnchorPoint(), CPoint(0, 25));
        // The stored copy is compared only for format 29, and only in the last 20 bytes.
        // Differences in the made-up base part, such as its 0x1234, are thus left out.
        if (c.nFormat == 29) {
            EXPECT_EQ(DimTail(DimStore(dim), nOwn), DimTail(b, nOwn));
        }
        // Every cut raises the archive error.
        for (std::size_t n = 0; n < b.size(); ++n) {
            CFODimLineShape cut;
            EXPECT_THROW(DimLoad(cut, std::vector<BYTE>(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n))),
                         CArchiveException)
                << n;
        }
    }
}

TEST_F(DimLineTest, AStoredShapeWithArrowsWritesBack)
{
    CFODimLineShape dim;
    dim.CreateDimension(CPoint(10, 10), CPoint(90, 60), 15);
    dim.SetStartArrowType(3);
    dim.SetEndArrowType(7);
    // UpdateCursor follows the arrow setters here and in the other arrow tests, before the shape
    // is stored or drawn.
    dim.UpdateCursor();
    const std::vector<BYTE> bytes = DimStore(dim);
    CFODimLineShape back;
    DimLoad(back, bytes);
    ASSERT_TRUE(back.GetStartArrow() && back.GetEndArrow());
    EXPECT_EQ(DimStore(back), bytes);
    // The copy is a separate object that the caller deletes.
    std::unique_ptr<CFODrawShape> copy(back.Copy());
    auto* pCopy = dynamic_cast<CFODimLineShape*>(copy.get());
    ASSERT_TRUE(pCopy);
    // The copy must have an arrow object of its own. With a shared one, a change to the arrow of
    // one shape would show in the other.
    EXPECT_NE(pCopy->GetStartArrow(), back.GetStartArrow());
    EXPECT_EQ(pCopy->GetOffset(), back.GetOffset());
}

// Points within 12 of the centre that hit the one area and not the other.
int DimExtraHits(const CFOArea& with, const CFOArea& without, const CPoint& centre)
{
    // Counts over a square of 25 by 25 points. The lines that both areas share drop out of the
    // count, so what is left comes from the arrow head alone.
    int n = 0;
    for (int y = centre.y - 12; y <= centre.y + 12; ++y)
        for (int x = centre.x - 12; x <= centre.x + 12; ++x)
            n += with.HitTest(x, y, 0) && !without.HitTest(x, y, 0);
    return n;
}

// Notes the lines the dimension hands to the proxy.
class DimNotingProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(DimNotingProxy)
public:
    // Static for the same reason as in any proxy made from its runtime class: the test has no
    // pointer to the object. It is cleared before each drawing.
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    void DrawLine(CDC* pDC, const POINT& a, const POINT& b) override
    {
        const POINT pts[2] = {a, b};
        Lines().push_back(DimDescribe(pts, 2));
        CFOPVisualProxy::DrawLine(pDC, a, b);
    }
};
IMPLEMENT_DYNCREATE(DimNotingProxy, CFOPVisualProxy)

TEST_F(DimLineTest, OneArrowHasOneEndForHeadShorteningAndHit)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(DimNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    CFODimLineShape dim;
    dim.CreateDimension(CPoint(0, 0), CPoint(100, 0), 20);
    dim.SetStartArrowType(3);
    dim.UpdateCursor();
    CRecordingDC dc(200, 200);
    DimNotingProxy::Lines().clear();
    dim.OnDrawFlat(&dc);
    // The plain proxy goes back in directly after the drawing and ahead of the assertions, because
    // a failed ASSERT leaves the test at once.
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    // Two extension lines and then the dimension line, so the shortened line is the one at index
    // 2.
    ASSERT_EQ(DimNotingProxy::Lines().size(), 3u);
    // Length 6 + 2: the dimension line stops short of D1 where the head is drawn.
    EXPECT_EQ(DimNotingProxy::Lines()[2], "(0,20)(92,20)");
    EXPECT_EQ(dim.GetStartArrow()->m_ptTip, CPoint(100, 20));
    CFOArea area;
    // Building the hit area places the arrow anew. Its tip has to come out at the same end as in
    // the drawing, or the head would be hit where it is not seen.
    dim.BuildOutlineArea(&area);
    EXPECT_EQ(dim.GetStartArrow()->m_ptTip, CPoint(100, 20));
    // The same dimension without an arrow serves as the measure: whatever the first area has
    // beyond this one is the head.
    CFODimLineShape bare;
    bare.CreateDimension(CPoint(0, 0), CPoint(100, 0), 20);
    CFOArea bareArea;
    bare.BuildOutlineArea(&bareArea);
    // The head adds to the hit area at D1 and nowhere near D0.
    EXPECT_GT(DimExtraHits(area, bareArea, CPoint(100, 20)), 0);
    EXPECT_EQ(DimExtraHits(area, bareArea, CPoint(0, 20)), 0);
}

TEST(FreeLine, PointsAsGivenAndUprightByItself)
{
    // A line already upright is routed between its first and last point instead.
    struct Case {
        // Without the upright mode the points are kept, and the mode turns on by itself when every
        // segment is horizontal or vertical. With the mode on beforehand the middle point is
        // dropped and the line goes from (0, 0) to (50, 70) with its cross piece at half the
        // height, 35.
        std::vector<POINT> points;
        BOOL bUprightBefore;
        const char* pszMade;
        BOOL bUpright;
    } cases[] = {
        {{{0, 0}, {30, 10}, {50, 70}}, FALSE, "(0,0)(30,10)(50,70)", FALSE},
        {{{0, 0}, {30, 0}, {30, 70}, {80, 70}}, FALSE, "(0,0)(30,0)(30,70)(80,70)", TRUE},
        {{{0, 0}, {30, 10}, {50, 70}}, TRUE, "(0,0)(0,35)(50,35)(50,70)", TRUE},
    };
    for (const Case& c : cases) {
        CFOFreeLineShape line;
        // The mode has to be set before the points are handed over, since it decides how they are
        // used.
        line.SetPropUprightMode(c.bUprightBefore);
        FOPPointList list;
        for (const POINT& p : c.points)
            list.Add(CPoint(p));
        EXPECT_TRUE(line.CreateFromPointList(list));
        EXPECT_EQ(DimDescribe(line.GetPointArray(), line.GetPointCount()), c.pszMade);
        EXPECT_EQ(line.GetPropUprightMode(), c.bUpright);
    }
    // From a rectangle: three sides of it, or upright the route from its top-left to its
    // bottom-left corner.
    for (BOOL bUpright : {FALSE, TRUE}) {
        CFOFreeLineShape line;
        line.SetPropUprightMode(bUpright);
        line.Create(CRect(0, 0, 40, 20));
        // In the upright case the two corners have the same x, so the route between them is one
        // straight segment of two points.
        EXPECT_EQ(DimDescribe(line.GetPointArray(), line.GetPointCount()),
                  bUpright ? "(0,0)(0,20)" : "(0,0)(40,0)(40,20)(0,20)");
    }
    std::unique_ptr<CFODrawShape> made(FONewShapeOfType(37));
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CFOFreeLineShape");
}

TEST(FreeLine, RecordsByFormat)
{
    // Here the value that is skipped in format 18 stands in front of the two arrows, not near the
    // end as in the dimension line. The line's own part is 8 bytes in that format and 4 in format
    // 29.
    struct Case {
        int nFormat;
        bool bSkipped;
    } cases[] = {{18, true}, {29, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFormat);
        std::vector<BYTE> b = DimBaseRecord(c.nFormat, {{0, 0}, {40, 5}, {80, 0}});
        if (c.bSkipped)
            DimPutLong(b, 0x5555);
        DimPutWord(b, 0);
        DimPutWord(b, 0);
        const std::size_t nOwn = b.size() - DimBaseRecord(c.nFormat, {{0, 0}, {40, 5}, {80, 0}}).size();
        CFOFreeLineShape line;
        DimLoad(line, b);
        EXPECT_EQ(line.GetPointCount(), 3);
        if (c.nFormat == 29) {
            EXPECT_EQ(DimTail(DimStore(line), nOwn), DimTail(b, nOwn));
        }
        for (std::size_t n = 0; n < b.size(); ++n) {
            CFOFreeLineShape cut;
            EXPECT_THROW(DimLoad(cut, std::vector<BYTE>(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n))),
                         CArchiveException)
                << n;
        }
    }
}

TEST_F(DimLineTest, HorizontalAndVerticalFigures)
{
    CFOPHorzDimLineShape horz;
    // The points are handed over right to left and come back ordered: (20, 80) is P0 and (100, 50)
    // is P1. The line stands at y = 50, which is 30 above P0.
    horz.CreateDimension(CPoint(100, 50), CPoint(20, 80), 30);
    POINT f[6];
    horz.GetDimensionPoints(f);
    // P0, P1, the handle, the line's other end, the two extension ends.
    EXPECT_EQ(DimDescribe(f, 6), "(20,80)(100,50)(100,50)(20,50)(20,40)(100,40)");
    // Only the distance along x is measured, 100 - 20 = 80. The straight distance between the
    // points would be about 85.
    EXPECT_EQ(horz.GetDrawText().ToUtf8(), "80 Pixels");
    // Only the vertical part of a drag moves a horizontal dimension.
    horz.MoveAnchor(25, -10);
    // The 25 along x is dropped and the height goes from 50 to 40.
    EXPECT_EQ(horz.GetAnchorPoint(), CPoint(100, 40));
    // P1 carries the handle's x, P0 the line's height.
    horz.MoveVertex(1, 10, 0);
    EXPECT_EQ(horz.GetAnchorPoint(), CPoint(110, 40));
    horz.MoveVertex(0, 0, 5);
    EXPECT_EQ(horz.GetAnchorPoint(), CPoint(110, 45));

    CFOPVertDimLineShape vert;
    vert.CreateDimension(CPoint(20, 10), CPoint(50, 90), 15);
    // Each extension runs from its own point through the line and 10 beyond. The line at x = 35
    // lies to the right of P0, so that one ends at 45, and to the left of P1, so the other ends at
    // 25.
    vert.GetDimensionPoints(f);
    EXPECT_EQ(DimDescribe(f, 6), "(20,10)(50,90)(35,10)(35,90)(45,10)(25,90)");
    EXPECT_EQ(vert.GetDrawText().ToUtf8(), "80 Pixels");
    // Angles are in tenths of a degree, so 900 is a quarter turn.
    EXPECT_EQ(vert.GetRotateAngle(), 900);
    vert.MoveAnchor(-10, 40);
    EXPECT_EQ(vert.GetAnchorPoint(), CPoint(25, 10));
}

TEST_F(DimLineTest, HorizontalCreateShowsItsText)
{
    CFOPHorzDimLineShape horz;
    // The rectangle alone gives the figure: the handle is at the right edge and at half the
    // height, 40 / 2 = 20.
    horz.Create(CRect(0, 0, 100, 40));
    EXPECT_TRUE(horz.GetWithLabel());
    EXPECT_EQ(horz.GetAnchorPoint(), CPoint(100, 20));
}

// The measured text stands by the middle of the dimension line, 4 (horizontal) or 5 (vertical)
// away: above and to the left by default, below and to the right when shown inside.
TEST_F(DimLineTest, AxisTextStandsBesideTheMiddleOfTheLine)
{
    const struct {
        bool bVertical;
        BOOL bInside;
    } cases[] = {{false, FALSE}, {false, TRUE}, {true, FALSE}, {true, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bVertical ? "vertical" : "horizontal") << " inside " << c.bInside);
        std::unique_ptr<CFOPAxisDimLineShape> pDim;
        if (c.bVertical)
            pDim = std::make_unique<CFOPVertDimLineShape>();
        else
            pDim = std::make_unique<CFOPHorzDimLineShape>();
        // The middle of the dimension line: (60, 50) horizontal, (35, 50) vertical.
        if (c.bVertical)
            pDim->CreateDimension(CPoint(20, 10), CPoint(50, 90), 15);
        else
            pDim->CreateDimension(CPoint(100, 50), CPoint(20, 80), 30);
        pDim->SetPropBool(P_ID_DIM_SHOW_INSIDE, c.bInside);
        CRecordingDC dc(300, 300);
        CRect rc;
        // The flag starts at 1, so that a call which leaves it untouched is noticed.
        int nWrap = 1;
        pDim->GetTextBoxRect(rc, &dc, nWrap);
        EXPECT_EQ(nWrap, 0);
        ASSERT_FALSE(rc.IsRectEmpty());
        if (c.bVertical) {
            // The vertical line is at x = 35. Shown inside, the text begins at 35 + 5 = 40; by
            // default it ends at 35 - 5 = 30.
            EXPECT_EQ(c.bInside ? rc.left : rc.right, c.bInside ? 40 : 30);
            // Top and bottom add up to twice the middle, 2 * 50, which checks the centring without
            // knowing the size of the font. The horizontal case does the same with 2 * 60 = 120.
            EXPECT_EQ(rc.top + rc.bottom, 100);
            // The text is turned along the line, so its box is higher than it is wide.
            EXPECT_GT(rc.Height(), rc.Width());
        } else {
            EXPECT_EQ(c.bInside ? rc.top : rc.bottom, c.bInside ? 54 : 46);
            EXPECT_EQ(rc.left + rc.right, 120);
            EXPECT_GT(rc.Width(), rc.Height());
        }
    }
}

// The handle follows the measured points and the drag only along its axis, committed and while
// tracked; turning leaves both dimensions as they are.
TEST_F(DimLineTest, AxisHandleKeepsToItsAxis)
{
    // Every row does one operation from a fresh figure. The expected handle shows which coordinate
    // each point carries: for a horizontal dimension P0 gives y and P1 gives x, for a vertical one
    // P0 gives y and P1 gives x as well, while a dragged handle moves in y or in x only.
    enum Op { kMoveVertex, kTrackVertex, kTrackAnchor, kRotate };
    const struct {
        const char* name;
        bool bVertical;
        Op op;
        int nIndex, dx, dy;
        CPoint anchor;
    } cases[] = {
        // Horizontal: P0 (20, 80), P1 (100, 50), handle (100, 50).
        {"horizontal, P0 tracked", false, kTrackVertex, 0, 7, 10, CPoint(100, 60)},
        {"horizontal, P1 tracked", false, kTrackVertex, 1, 5, 9, CPoint(105, 50)},
        {"horizontal, handle tracked", false, kTrackAnchor, 0, 7, 30, CPoint(100, 80)},
        {"horizontal, turned", false, kRotate, 0, 0, 0, CPoint(100, 50)},
        // Vertical: P0 (20, 10), P1 (50, 90), handle (35, 10).
        {"vertical, P0 moved", true, kMoveVertex, 0, 3, 6, CPoint(35, 16)},
        {"vertical, P1 moved", true, kMoveVertex, 1, 10, 4, CPoint(45, 10)},
        {"vertical, P0 tracked", true, kTrackVertex, 0, 3, 4, CPoint(35, 14)},
        {"vertical, P1 tracked", true, kTrackVertex, 1, 3, 8, CPoint(38, 10)},
        {"vertical, handle tracked", true, kTrackAnchor, 0, 7, 30, CPoint(42, 10)},
        {"vertical, turned", true, kRotate, 0, 0, 0, CPoint(35, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CFOPAxisDimLineShape> pDim;
        if (c.bVertical) {
            pDim = std::make_unique<CFOPVertDimLineShape>();
            pDim->CreateDimension(CPoint(20, 10), CPoint(50, 90), 15);
        } else {
            pDim = std::make_unique<CFOPHorzDimLineShape>();
            pDim->CreateDimension(CPoint(100, 50), CPoint(20, 80), 30);
        }
        const CPoint p0 = pDim->GetPoint(0);
        // Loads the tracking points from the committed ones; the Track calls below start from
        // them.
        pDim->ResetTrackPoints();
        switch (c.op) {
        case kMoveVertex: pDim->MoveVertex(c.nIndex, c.dx, c.dy); break;
        case kTrackVertex: pDim->TrackVertex(c.nIndex, c.dx, c.dy); break;
        case kTrackAnchor: pDim->TrackAnchor(c.dx, c.dy); break;
        case kRotate:
            // Both ways of turning are tried, about a given point and by an angle alone. Neither
            // may move the measured points, because the figure is tied to the axes.
            pDim->RotateAround(900, 0, 0);
            pDim->Rotate(450);
            EXPECT_EQ(pDim->GetPoint(0), p0);
            break;
        }
        // Tracking leaves the committed handle alone, so after a Track call the handle is read
        // through GetAnchor, and after the other operations through GetAnchorPoint.
        const bool bTracked = c.op == kTrackVertex || c.op == kTrackAnchor;
        EXPECT_EQ(bTracked ? pDim->GetAnchor(CFODrawShape::kAnchorFirst, 2) : pDim->GetAnchorPoint(), c.anchor);
    }
}

// The vertical text turns a quarter either way as P1 lies below or above the handle, and not at
// all when text rotation is off.
TEST_F(DimLineTest, VerticalTextTurnsTowardsP1)
{
    // The handle has the height of P0, so the sign follows from P1: y = 90 against 10 gives 900,
    // and 10 against 90 gives -900. At the same height there is no direction to follow and the
    // angle is 0, as it is when rotation is switched off.
    const struct {
        CPoint p0, p1;
        BOOL bTextRotate;
        int nAngle;
    } cases[] = {{{20, 10}, {50, 90}, TRUE, 900},
                 {{20, 90}, {50, 10}, TRUE, -900},
                 {{20, 10}, {50, 10}, TRUE, 0},
                 {{20, 10}, {50, 90}, FALSE, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1.y << " rotate " << c.bTextRotate);
        CFOPVertDimLineShape vert;
        vert.CreateDimension(c.p0, c.p1, 15);
        vert.SetPropBool(P_ID_WITH_TEXT_ROTATE, c.bTextRotate);
        EXPECT_EQ(vert.GetRotateAngle(), c.nAngle);
    }
}

TEST_F(DimLineTest, AxisArrowsHaveOneEndEach)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(DimNotingProxy));
    ASSERT_TRUE(proxy.Installed());
    CFOPHorzDimLineShape horz;
    horz.CreateDimension(CPoint(100, 50), CPoint(20, 80), 30);
    horz.SetEndArrowType(3);
    horz.UpdateCursor();
    CRecordingDC dc(200, 200);
    DimNotingProxy::Lines().clear();
    horz.OnDrawFlat(&dc);
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    ASSERT_EQ(DimNotingProxy::Lines().size(), 3u);
    // The end arrow's head at the handle; the line pulled in there.
    EXPECT_EQ(DimNotingProxy::Lines()[2], "(92,50)(20,50)");
    EXPECT_EQ(horz.GetEndArrow()->m_ptTip, CPoint(100, 50));
    CFOArea area;
    horz.BuildOutlineArea(&area);
    EXPECT_EQ(horz.GetEndArrow()->m_ptTip, CPoint(100, 50));
}

TEST_F(DimLineTest, AxisRecordsByFormat)
{
    // In this class the value skipped in format 18 is the last of the record. Its own part is 16
    // bytes in format 29 and 20 in format 18.
    struct Case {
        int nFormat;
        bool bSkipped;
    } cases[] = {{18, true}, {29, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFormat);
        std::vector<BYTE> b = DimBaseRecord(c.nFormat, {{20, 80}, {100, 50}});
        DimPutLong(b, 100);
        DimPutLong(b, 40);
        DimPutWord(b, 0);
        DimPutWord(b, 0);
        DimPutLong(b, 0);  // show caption
        if (c.bSkipped)
            DimPutLong(b, 0x3333);
        const std::size_t nOwn = b.size() - DimBaseRecord(c.nFormat, {{20, 80}, {100, 50}}).size();
        CFOPHorzDimLineShape horz;
        DimLoad(horz, b);
        // The stored handle is used as it is: its height of 40 differs from both measured points.
        EXPECT_EQ(horz.GetAnchorPoint(), CPoint(100, 40));
        if (c.nFormat == 29) {
            EXPECT_EQ(DimTail(DimStore(horz), nOwn), DimTail(b, nOwn));
        }
        for (std::size_t n = 0; n < b.size(); ++n) {
            CFOPHorzDimLineShape cut;
            EXPECT_THROW(DimLoad(cut, std::vector<BYTE>(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n))),
                         CArchiveException)
                << n;
        }
    }
}

TEST_F(DimLineTest, RadiusFigureTextAndHandle)
{
    CFOPRadiusDimLineShape radius;
    radius.Create(CRect(0, 0, 100, 0));
    POINT f[6] = {};
    radius.GetDimensionPoints(f);
    // The handle is 20 beyond the second point, the centre, and the other end of the line is 20
    // beyond the first. The last two entries of the array are not checked, as this figure has no
    // pair of extension lines.
    EXPECT_EQ(DimDescribe(f, 4), "(0,0)(100,0)(120,0)(-20,0)");
    // The text gives the distance from the centre at (100, 0) to the handle at (120, 0), not the
    // length of the whole line.
    EXPECT_EQ(radius.GetDrawText().ToUtf8(), "20 Pixels");
    FOPSimpleCompositePolygon outline;
    radius.GetOutlinePolygon(outline);
    ASSERT_EQ(outline.GetCount(), 1);
    EXPECT_EQ(outline.GetObject(0)->GetPointCount(), 3);
    // On a page in mm it is still the pixel text; the caption when asked for.
    CFODataModel page;
    page.SetMeasureUnitValue(2);
    radius.SetModel(&page);
    EXPECT_EQ(radius.GetDrawText().ToUtf8(), "20 Pixels");
    radius.SetCaption(CString(u"[Size] r"));
    radius.SetShowCaption(1);
    EXPECT_EQ(radius.GetDrawText().ToUtf8(), "[Size] r");
    radius.SetShowCaption(0);
    radius.SetModel(nullptr);
    // The dragged handle stays at its foot on the line, here past the centre toward P0.
    radius.MoveAnchor(-90, 7);
    // 120 - 90 = 30 along the line; the 7 across it is dropped.
    EXPECT_EQ(radius.GetAnchorPoint(), CPoint(30, 0));
    // Moving the centre keeps the handle's ratio along the line from the nearer end.
    radius.MoveVertex(1, 100, 0);
    // The handle was at 30 of 100 from the first point. With the centre moved to x = 200 the same
    // ratio puts it at 0.3 * 200 = 60.
    EXPECT_EQ(radius.GetAnchorPoint(), CPoint(60, 0));
    // One arrow, from the end-arrow style, at the handle.
    radius.SetStartArrowType(5);
    // Asking for a start arrow makes none: the arrow that GetStartArrow returns is governed by the
    // end style.
    EXPECT_EQ(radius.GetStartArrow(), nullptr);
    radius.SetEndArrowType(3);
    radius.UpdateCursor();
    ASSERT_TRUE(radius.GetStartArrow());
    EXPECT_EQ(radius.GetStartArrow()->m_nLength, 8);
    const std::vector<BYTE> bytes = DimStore(radius);
    CFOPRadiusDimLineShape back;
    DimLoad(back, bytes);
    EXPECT_EQ(DimStore(back), bytes);
    EXPECT_EQ(back.GetAnchorPoint(), radius.GetAnchorPoint());
}

TEST_F(DimLineTest, RadiusArrowFollowsTheEndStyleAndDropsTheStartStyle)
{
    // The start style is cleared when an arrow was already held, whether it is replaced or
    // removed. Without one it stays at 5, even when the first arrow is made. Style 40 yields no
    // arrow.
    struct Case {
        const char* what;
        int nHeldStyle;  // 0: no arrow held before
        int nNewStyle;
        bool bArrow;
        int nStartStyle;  // the start style of 5 afterwards
    } cases[] = {
        {"first arrow", 0, 3, true, 5},
        {"arrow replaced", 3, 4, true, 0},
        {"arrow removed", 3, 0, false, 0},
        {"style out of range", 3, 40, false, 0},
        {"no arrow, none asked", 0, 0, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFOPRadiusDimLineShape radius;
        radius.CreateDimension(CPoint(0, 0), CPoint(100, 0), 20);
        if (c.nHeldStyle)
            radius.SetEndArrowType(c.nHeldStyle);
        // The start style is set after the first arrow, directly as a property, so that the value
        // found afterwards is the work of the second SetEndArrowType alone.
        radius.SetPropStartArrow(5);
        radius.SetEndArrowType(c.nNewStyle);
        EXPECT_EQ(radius.GetStartArrow() != nullptr, c.bArrow);
        // The style is kept as asked for, also when it has no arrow to go with it, as with 40.
        EXPECT_EQ(radius.GetPropEndArrow(), c.nNewStyle);
        EXPECT_EQ(radius.GetPropStartArrow(), c.nStartStyle);
    }
    // A start style picked for a radius line with its arrow is cleared by the next update.
    CFOPRadiusDimLineShape radius;
    radius.CreateDimension(CPoint(0, 0), CPoint(100, 0), 20);
    radius.SetEndArrowType(3);
    radius.SetPropStartArrow(7);
    radius.UpdateCursor();
    // A style set directly as a property stays until UpdateCursor runs, which clears it and keeps
    // the arrow.
    EXPECT_EQ(radius.GetPropStartArrow(), 0);
    ASSERT_TRUE(radius.GetStartArrow());
}

TEST_F(DimLineTest, RadiusTrackingDrawsTheTextBoxBesideTheTrackedTick)
{
    // The tick stands 20 beyond the first point, on the side away from the centre at x = 200. From
    // x = 100 it is at 80 and dragging the handle does not move it. With the first point dragged
    // to 300, past the centre, it is at 300 + 20 = 320.
    struct Case {
        const char* what;
        int nVertex;  // -1: the handle is dragged
        CPoint offset;
        CPoint tick;
        bool bRight;
    } cases[] = {
        {"handle", -1, {-5, 9}, {80, 50}, false},
        // The first point dragged past the centre turns the tick and its text to the right.
        {"first point", 0, {200, 0}, {320, 50}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFOPRadiusDimLineShape radius;
        radius.CreateDimension(CPoint(100, 50), CPoint(200, 50), 30);
        radius.ResetTrackPoints();
        if (c.nVertex < 0)
            radius.TrackAnchor(c.offset.x, c.offset.y);
        else
            radius.TrackVertex(c.nVertex, c.offset.x, c.offset.y);
        POINT g[6] = {};
        radius.GetTrackDimensionPoints(g);
        EXPECT_EQ(CPoint(g[3]), c.tick);
        CRecordingDC dc(400, 200);
        CRect rcText;
        int nWrap = 1;
        radius.GetTextBoxRect(rcText, &dc, nWrap);
        EXPECT_EQ(nWrap, 0);
        const int w = rcText.Width(), h = rcText.Height();
        // The box keeps 5 from the tick. The halves are whole numbers and the lower edge gets 1
        // more, so an odd height is kept (15 gives 7 + 8) and an even one grows by one (14 gives 7
        // + 8).
        const CRect expected = c.bRight ? CRect(c.tick.x + 5, c.tick.y - h / 2, c.tick.x + w + 5, c.tick.y + h / 2 + 1)
                                        : CRect(c.tick.x - w - 5, c.tick.y - h / 2, c.tick.x - 5, c.tick.y + h / 2 + 1);
        // Measuring the text above has already left calls in the recording; without clearing them
        // they would be counted as part of the tracking drawing.
        dc.ClearCalls();
        radius.DrawTrackPolygon(&dc);
        std::vector<std::string> rectangles;
        for (const CString& s : dc.GetCalls())
            if (s.Find(u"Rectangle(") == 0)
                rectangles.push_back(s.ToUtf8());
        ASSERT_EQ(rectangles.size(), 1u);
        EXPECT_EQ(rectangles[0], "Rectangle(" + std::to_string(expected.left) + "," + std::to_string(expected.top) + "," +
                                     std::to_string(expected.right) + "," + std::to_string(expected.bottom) + ")");
        // Before the box come the tracked lines and arrows of the dimension itself (the fonts
        // chosen to measure the text aside).
        CRecordingDC lines(400, 200);
        // The qualified name calls the base class version directly, so this recording holds the
        // dimension's own drawing without the text box.
        radius.CFODimLineShape::DrawTrackPolygon(&lines);
        std::vector<CString> expectedCalls = lines.GetCalls(), drawn;
        // If the base drew nothing, the comparison below would say little, so an empty recording
        // is refused first.
        ASSERT_FALSE(expectedCalls.empty());
        expectedCalls.push_back(CString(rectangles[0].c_str()));
        for (const CString& s : dc.GetCalls())
            if (s.Find(u"SelectObject(") != 0)
                drawn.push_back(s);
        // The lists are compared in order: the tracked lines first and the text box as the last
        // call.
        EXPECT_EQ(drawn, expectedCalls);
    }
}

TEST_F(DimLineTest, DimensionsWithArrowsMatchTheirReference)
{
    CImageDC dc(240, 160);
    // The white ground is painted first, so the picture compared with the reference has a defined
    // colour wherever no shape is drawn.
    dc.FillSolidRect(0, 0, 240, 160, 0xFFFFFF);
    CFODimLineShape dim;
    dim.CreateDimension(CPoint(20, 20), CPoint(200, 40), 20);
    CFOPHorzDimLineShape horz;
    horz.CreateDimension(CPoint(200, 150), CPoint(30, 130), 10);
    CFOPRadiusDimLineShape radius;
    radius.CreateDimension(CPoint(60, 90), CPoint(120, 90), 40);
    CFODrawShape* shapes[] = {&dim, &horz, &radius};
    for (CFODrawShape* p : shapes) {
        // All three get both styles through the base class. The radius line turns only the end
        // style into an arrow, as the tests above fix.
        p->SetStartArrowType(3);
        p->SetEndArrowType(5);
        p->UpdateCursor();
        p->OnDraw(&dc);
    }
    // Drawing is flushed before the image is read, so that no pending output is missing from the
    // comparison.
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + "/tests/data/shapes/lines",
                                     "dimension_lines.png");
}

TEST_F(DimLineTest, ThePageMakesTheFiguresWithTheirArrows)
{
    CFODataModel page;
    // A small rectangle becomes 20 x 20 at its top-left point.
    auto* pPie = dynamic_cast<CFOPPieShape*>(page.CreatePieShape(CRect(5, 5, 8, 8), CPoint(25, 15), CPoint(15, 5)));
    ASSERT_TRUE(pPie);
    // The 3 by 3 rectangle keeps its corner (5, 5) and grows to 20 in both directions, so it ends
    // at 25.
    EXPECT_EQ(pPie->GetEllipseRect(), CRect(5, 5, 25, 25));
    EXPECT_TRUE(dynamic_cast<CFOPChordShape*>(page.CreateChordShape(CRect(0, 0, 60, 60), CPoint(60, 30),
                                                                    CPoint(30, 0))));
    auto* pArc = dynamic_cast<CFOPArcShape2*>(
        page.CreateArcShape2(CRect(0, 0, 60, 60), CPoint(60, 30), CPoint(30, 0), TRUE));
    ASSERT_TRUE(pArc);
    // Arrows asked for with TRUE come in style 3, and the arrow objects exist as soon as the page
    // returns the shape, with no further UpdateCursor by the caller.
    EXPECT_EQ(pArc->GetPropStartArrow(), 3);
    EXPECT_EQ(pArc->GetPropEndArrow(), 3);
    EXPECT_TRUE(pArc->GetStartArrow() && pArc->GetEndArrow());

    struct Case {
        int nType;
        const char* name;
    } cases[] = {{41, "CFODimLineShape"},
                 {201, "CFOPHorzDimLineShape"},
                 {202, "CFOPVertDimLineShape"},
                 {203, "CFOPRadiusDimLineShape"}};
    for (const Case& c : cases) {
        CFODrawShape* p = page.CreateDimLineShape(c.nType, CPoint(10, 10), CPoint(90, 40), 20, TRUE);
        ASSERT_TRUE(p) << c.name;
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, c.name);
        EXPECT_EQ(p->GetPropEndArrow(), 3) << c.name;
    }
    // A type number that is no dimension line gives a null pointer, not a default figure, so
    // callers have to check the result.
    EXPECT_EQ(page.CreateDimLineShape(24, CPoint(0, 0), CPoint(1, 1), 1, FALSE), nullptr);
    FOPPointList points;
    points.Add(CPoint(0, 0));
    points.Add(CPoint(30, 20));
    auto* pFree = dynamic_cast<CFOFreeLineShape*>(page.CreateFreeLineShape(37, points, TRUE));
    ASSERT_TRUE(pFree);
    EXPECT_TRUE(pFree->GetEndArrow());
    // A free-hand line made with arrows gets one at its end only, unlike the arc above.
    EXPECT_FALSE(pFree->GetStartArrow());
}

TEST_F(DimLineTest, ThePageMakesBulgeArcs)
{
    // A bulge of 0 is refused and gives a null pointer. Type 41 makes a bulge arc here too,
    // although CreateDimLineShape answers the same number with a dimension line.
    struct Case {
        int nType, nBulge;
        BOOL bArrows;
        bool bMade;
    } cases[] = {{47, 25, TRUE, true}, {47, -25, FALSE, true}, {47, 0, TRUE, false}, {41, 25, TRUE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nType) + " " + std::to_string(c.nBulge));
        CFODataModel page;
        CFODrawShape* pShape = page.CreateArcShape(c.nType, CPoint(0, 0), CPoint(100, 0), c.nBulge, c.bArrows);
        ASSERT_EQ(pShape != nullptr, c.bMade);
        // For the refused case the null pointer is the whole result, so the checks on the shape
        // are passed over.
        if (!pShape)
            continue;
        auto* pArc = dynamic_cast<CFOPArcShape*>(pShape);
        ASSERT_TRUE(pArc);
        EXPECT_DOUBLE_EQ(pArc->GetBulge(), c.nBulge);
        EXPECT_EQ(pArc->GetAnchorPoint(), CPoint(50, c.nBulge > 0 ? 25 : -25));
        EXPECT_EQ(pArc->GetPropStartArrow(), c.bArrows ? 3 : 0);
        EXPECT_EQ(pArc->GetStartArrow() != nullptr, bool(c.bArrows));
        EXPECT_EQ(pArc->GetEndArrow() != nullptr, bool(c.bArrows));
    }
}

TEST(FreeLine, IsAnOpenLineFigure)
{
    CFOFreeLineShape line;
    EXPECT_TRUE(line.IsLineShape());
    line.Create(CRect(0, 0, 40, 30));
    // The question is put to a copy through the base class pointer, so the answer has to come from
    // the copied object itself.
    std::unique_ptr<CFODrawShape> pCopy(line.Copy());
    EXPECT_TRUE(pCopy->IsLineShape());
    // Closed figures are no line shapes.
    CFOPPieShape pie;
    EXPECT_FALSE(pie.IsLineShape());
}

namespace {

// The MoveTo/LineTo calls of a recording, and how many pens were selected for them.
struct DimTrackCalls {
    int nMoves = 0;
    int nLines = 0;
    int nPens = 0;
};

// The canvas's tracking pens, as the processor makes them at start-up.
void DimEnsureTrackPens()
{
    // The pens are global and outlast the test, so only empty places are filled and pens made
    // earlier stay as they are.
    for (auto& pPen : FOGetGlobalResources().m_penFeedback)
        if (!pPen)
            pPen = std::make_unique<CPen>(PS_SOLID, 1, RGB(255, 0, 255));
}

DimTrackCalls DimCountTrackCalls(const CRecordingDC& dc)
{
    DimTrackCalls calls;
    for (const CString& s : dc.GetCalls()) {
        // MoveTo and LineTo are matched by how the entry begins, as coordinates follow. The pen
        // entry is matched whole, so selecting fonts or brushes does not count as a pass.
        calls.nMoves += s.Find(u"MoveTo") == 0;
        calls.nLines += s.Find(u"LineTo") == 0;
        calls.nPens += s == u"SelectObject(pen)";
    }
    return calls;
}

}  // namespace

TEST_F(DimLineTest, TrackOutlinesTakeOneOrTwoPasses)
{
    CFODimLineShape dim;
    dim.CreateDimension(CPoint(10, 10), CPoint(90, 10), 20);
    CFOPHorzDimLineShape horz;
    horz.CreateDimension(CPoint(100, 50), CPoint(20, 80), 30);
    CFOPRadiusDimLineShape radius;
    radius.CreateDimension(CPoint(0, 0), CPoint(100, 0), 20);
    // The expected segments are the lines of the figure times the passes: three lines twice make 6
    // for the plain dimension. The horizontal one has three lines and the radius line two, each
    // drawn once whatever the style.
    struct Case {
        const char* what;
        CFODrawShape* pShape;
        int nTrackStyle;
        int nSegments;
        int nPasses;
    } cases[] = {
        // Only the plain dimension line draws its three lines again with the second pen.
        {"dimension, double pens", &dim, 1, 6, 2},
        {"dimension, single pen", &dim, 0, 3, 1},
        {"horizontal, double pens", &horz, 1, 3, 1},
        {"horizontal, single pen", &horz, 0, 3, 1},
        {"radius, double pens", &radius, 1, 2, 1},
        {"radius, single pen", &radius, 0, 2, 1},
    };
    // The tracking pens must exist before any outline is drawn, since the passes are counted by
    // the pens selected.
    DimEnsureTrackPens();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The shapes are shared between the rows, so the style is set again for every row.
        c.pShape->SetTrackStyle(c.nTrackStyle);
        CRecordingDC dc(300, 300);
        c.pShape->DrawTrackOutline(&dc);
        const DimTrackCalls calls = DimCountTrackCalls(dc);
        // Each segment has a MoveTo and a LineTo of its own, which is why both counts are the
        // same.
        EXPECT_EQ(calls.nMoves, c.nSegments);
        EXPECT_EQ(calls.nLines, c.nSegments);
        EXPECT_EQ(calls.nPens, c.nPasses);
    }
}

TEST_F(DimLineTest, EllipseFigureTrackOutlinesTakeOnePass)
{
    CFOPPieShape pie;
    pie.Create(CRect(0, 0, 100, 100));
    CFOPArcShape2 arc;
    arc.Create(CRect(0, 0, 100, 100));
    DimEnsureTrackPens();
    // Both track styles must give the same counts, as these figures do not have a second pass.
    for (int nStyle : {0, 1}) {
        SCOPED_TRACE(nStyle);
        pie.SetTrackStyle(nStyle);
        arc.SetTrackStyle(nStyle);
        CRecordingDC dcPie(200, 200), dcArc(200, 200);
        pie.DrawTrackOutline(&dcPie);
        arc.DrawTrackOutline(&dcArc);
        const DimTrackCalls p = DimCountTrackCalls(dcPie), a = DimCountTrackCalls(dcArc);
        // One MoveTo means that the outline is a single connected run of lines, the pie's centre
        // included.
        EXPECT_EQ(p.nMoves, 1);
        EXPECT_EQ(a.nMoves, 1);
        EXPECT_EQ(p.nPens, 1);
        // The pie closes back to its first point, the open arc does not.
        EXPECT_EQ(p.nLines, a.nLines + 2) << "the pie adds its centre and the closing line";
        // More than four lines shows that the arc really is followed as a curve, and not replaced
        // by a chord or a box.
        EXPECT_GT(a.nLines, 4);
    }
}
