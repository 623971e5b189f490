/*
 * Checks how a draw shape keeps its base points, transform, current points, track points and
 * bounds in step while it is moved, scaled, turned, mirrored or skewed. The tests build small
 * shapes with round coordinates, run an operation and compare the resulting points or rectangles,
 * often as text. Two parameterised suites put the same change through the applying call and
 * through its tracking form, which may touch nothing but the track points. The other tests cover
 * placement, angles, snapping, outlines, the ends of open lines and the brush cache. Each test
 * builds its own shapes; the global frame-handle switch is shared state that one test changes and
 * puts back. Rotation angles are tenths of a degree, skew angles are radians, and y grows
 * downwards.
 */
#include "coll.h"
#include "dc.h"
#include "drawshape_fakes.h"
#include "gdiobj.h"
#include "geometry/fopsimplepolygon.h"
#include "page/fofraction.h"
#include "property/fogdiobjects.h"
#include "property/fopropids.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ShapeTransform = DrawShapeTest;

// Turns n points into text such as "(0,0)(100,0)", so that a whole point list is compared in one
// expectation and a failure prints both lists. With n = 0 the result is an empty string and p is
// not read.
std::string TransformDescribe(const POINT* p, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    return s;
}

// The points after the transform has been applied to the base points.
std::string TransformCurrent(CFODrawShape& s) { return TransformDescribe(s.GetPointArray(), s.GetPointCount()); }
// The points of the tracking preview, which have a count of their own. After an applied change
// they must equal the current points.
std::string Track(CFODrawShape& s) { return TransformDescribe(s.GetTrackPointArray(), s.GetTrackPointCount()); }
// The points before the transform. They share their count with the current points, because the
// transform maps them one to one.
std::string TransformBase(CFODrawShape& s) { return TransformDescribe(s.GetBasePoints(), s.GetPointCount()); }

// Gives left, top, right, bottom in that order; expected values written as literals in the tests
// rely on it.
std::string Rect(const CRect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// A 100 x 50 rectangle at the origin: points top-left, top-right, bottom-right, bottom-left.
std::unique_ptr<CFODrawShape> NewTransformBox() { return std::unique_ptr<CFODrawShape>(NewRectShape(CRect(0, 0, 100, 50))); }

// One geometric change in its two forms. Both must lead to the same four points, so a single
// expected text serves them both.
struct GeometryCase {
    const char* name;
    // May be null; the test checks it before calling and then runs the change on a plain box.
    std::function<void(CFODrawShape&)> prepare;  // properties, before either form runs
    std::function<void(CFODrawShape&)> apply;
    std::function<void(CFODrawShape&)> track;
    const char* expected;  // the four points after the change
};

// Combines the draw shape fixture with a table row as parameter, so each row runs as a test of its
// own.
class ApplyAndTrack : public ShapeTransform, public ::testing::WithParamInterface<GeometryCase> {};

// Two separate boxes are used, because the applied change would otherwise shift the starting point
// of the tracked one.
TEST_P(ApplyAndTrack, ApplyChangesTheTransformTrackingOnlyTheTrackPoints)
{
    const GeometryCase& c = GetParam();

    auto pApplied = NewTransformBox();
    if (c.prepare)
        c.prepare(*pApplied);
    // Taken after prepare and before the change, so the later comparison isolates what apply does
    // to the base points.
    const std::string strBase = TransformBase(*pApplied);
    c.apply(*pApplied);
    EXPECT_EQ(TransformCurrent(*pApplied), c.expected) << c.name;
    // The base points stay; the transform carries the change; the track points follow.
    EXPECT_EQ(TransformBase(*pApplied), strBase) << c.name;
    // An applied change must refresh the track points too; otherwise the next preview would start
    // from the old position.
    EXPECT_EQ(Track(*pApplied), c.expected) << c.name;
    // The single-point getter and the array must agree on every point, since callers may use
    // either.
    for (int i = 0; i < pApplied->GetPointCount(); ++i)
        EXPECT_EQ(pApplied->GetPoint(i), CPoint(pApplied->GetPointArray()[i])) << c.name;

    auto pTracked = NewTransformBox();
    if (c.prepare)
        c.prepare(*pTracked);
    const std::string strCurrent = TransformCurrent(*pTracked);
    // A copy by value. Keeping the pointer would compare the matrix with itself and could not show
    // a change. GetOrCreateMatrix also makes sure that there is a matrix to copy.
    const CFOMatrix matrix = *pTracked->GetOrCreateMatrix();
    const CRect rcBound = pTracked->GetBoundRect();
    c.track(*pTracked);
    EXPECT_EQ(Track(*pTracked), c.expected) << c.name;
    EXPECT_EQ(TransformCurrent(*pTracked), strCurrent) << c.name;
    // The box has not been transformed yet, so its base points and current points are the same
    // text and one saved string checks both.
    EXPECT_EQ(TransformBase(*pTracked), strCurrent) << c.name;
    EXPECT_TRUE(*pTracked->GetMatrix() == matrix) << c.name;
    // The bounds must still describe the shape as it lies and not the preview, which has track
    // bounds of its own.
    EXPECT_EQ(pTracked->GetBoundRect(), rcBound) << c.name;
}

// ASSERT_TRUE needs a function that returns void. When it fails it leaves this helper and not the
// calling test, which goes on with the protection unset.
void SetWidthProtect(CFODrawShape& s) { ASSERT_TRUE(s.SetPropBool(P_ID_WIDTHPROTECT, TRUE)); }
void SetHeightProtect(CFODrawShape& s) { ASSERT_TRUE(s.SetPropBool(P_ID_HEIGHTPROTECT, TRUE)); }

const GeometryCase kGeometryCases[] = {
    {"rotate 900 about the centre", nullptr, [](CFODrawShape& s) { s.Rotate(900); },
     [](CFODrawShape& s) { s.GetRotatedPoints(900, 50, 25); }, "(75,-25)(75,75)(25,75)(25,-25)"},
    {"rotate 3600 leaves the points", nullptr, [](CFODrawShape& s) { s.RotateAround(3600, 7, 3); },
     [](CFODrawShape& s) { s.GetRotatedPoints(3600, 7, 3); }, "(0,0)(100,0)(100,50)(0,50)"},
    {"mirror across a vertical line", nullptr, [](CFODrawShape& s) { s.MirrorAroundLine(CPoint(0, 0), CPoint(0, 100)); },
     [](CFODrawShape& s) { s.GetMirroredPoints(CPoint(0, 0), CPoint(0, 100)); }, "(0,0)(-100,0)(-100,50)(0,50)"},
    {"mirror across a horizontal line", nullptr,
     [](CFODrawShape& s) { s.MirrorAroundLine(CPoint(0, 0), CPoint(100, 0)); },
     [](CFODrawShape& s) { s.GetMirroredPoints(CPoint(0, 0), CPoint(100, 0)); }, "(0,0)(100,0)(100,-50)(0,-50)"},
    {"mirror across the diagonal", nullptr,
     [](CFODrawShape& s) { s.MirrorAroundLine(CPoint(0, 0), CPoint(100, 100)); },
     [](CFODrawShape& s) { s.GetMirroredPoints(CPoint(0, 0), CPoint(100, 100)); }, "(0,0)(0,100)(50,100)(50,0)"},
    {"mirror across the rising diagonal through (0, 100)", nullptr,
     [](CFODrawShape& s) { s.MirrorAroundLine(CPoint(0, 100), CPoint(100, 0)); },
     [](CFODrawShape& s) { s.GetMirroredPoints(CPoint(0, 100), CPoint(100, 0)); },
     "(100,100)(100,0)(50,0)(50,100)"},
    {"mirror across a line of another slope", nullptr,
     [](CFODrawShape& s) { s.MirrorAroundLine(CPoint(0, 0), CPoint(200, 100)); },
     [](CFODrawShape& s) { s.GetMirroredPoints(CPoint(0, 0), CPoint(200, 100)); }, "(0,0)(60,80)(100,50)(40,-30)"},
    {"width-protected scale doubles only the height", SetWidthProtect,
     [](CFODrawShape& s) { s.Scale(2, 2, 0, 0); }, [](CFODrawShape& s) { s.GetScaledPoints(2, 2, 0, 0); },
     "(0,0)(100,0)(100,100)(0,100)"},
    {"height-protected scale doubles only the width", SetHeightProtect,
     [](CFODrawShape& s) { s.Scale(2, 2, 0, 0); }, [](CFODrawShape& s) { s.GetScaledPoints(2, 2, 0, 0); },
     "(0,0)(200,0)(200,50)(0,50)"},
    {"skew along x by one radian", nullptr, [](CFODrawShape& s) { s.SkewXAround(1, 0, 0); },
     [](CFODrawShape& s) { s.GetSkewXPoints(1, 0, 0); }, "(0,0)(100,0)(178,50)(78,50)"},
    {"skew along y by one radian", nullptr, [](CFODrawShape& s) { s.SkewYAround(1, 0, 0); },
     [](CFODrawShape& s) { s.GetSkewYPoints(1, 0, 0); }, "(0,0)(100,156)(100,206)(0,50)"},
    {"scale by fractions", nullptr,
     [](CFODrawShape& s) { s.ScaleByFractions(CPoint(0, 0), FOFraction(3, 2), FOFraction(1, 2)); },
     [](CFODrawShape& s) { s.GetScaledPoints(1.5, 0.5, 0, 0); }, "(0,0)(150,0)(150,25)(0,25)"},
};

// The table is defined above this line in the same file, so it is already filled when the rows are
// read during static initialisation.
INSTANTIATE_TEST_SUITE_P(Table, ApplyAndTrack, ::testing::ValuesIn(kGeometryCases));

// A handle index together with the point of the 100 x 50 box that must not move when the box is
// resized by that handle.
struct HandleCase {
    int nIndex;
    CPoint ptFixed;
};

// Runs the resize once for each handle index in the table below.
class ResizeByHandle : public ShapeTransform, public ::testing::WithParamInterface<HandleCase> {};

// The size given is the new size, not a factor: 200 x 100 on a 100 x 50 box means a scale of 2 on
// both axes about the fixed point.
TEST_P(ResizeByHandle, KeepsItsPointFixed)
{
    const HandleCase& c = GetParam();
    auto pApplied = NewTransformBox();
    pApplied->ResizeByHandle(CSize(200, 100), c.nIndex);
    // Scaling by 2 about f takes 0 to -f and 100 to 200 - f. With the fixed point (100,25) the box
    // becomes (-100,-25,100,75).
    const CRect expected(-c.ptFixed.x, -c.ptFixed.y, 200 - c.ptFixed.x, 100 - c.ptFixed.y);
    EXPECT_EQ(Rect(pApplied->GetBoundRect()), Rect(expected)) << c.nIndex;

    // The tracking form of the same scaling writes only the track points.
    auto pTracked = NewTransformBox();
    const std::string strCurrent = TransformCurrent(*pTracked);
    // The tracking form takes factors and a centre instead of a size and an index, so the fixed
    // point is passed in directly.
    pTracked->GetScaledPoints(2.0, 2.0, c.ptFixed.x, c.ptFixed.y);
    CRect rcTrack;
    pTracked->GetTrackBoundRect(rcTrack);
    EXPECT_EQ(Rect(rcTrack), Rect(expected)) << c.nIndex;
    EXPECT_EQ(TransformCurrent(*pTracked), strCurrent);
}

// The indices run clockwise from the top-left corner, corners and side middles in turn, so the
// even ones from 0 to 6 are corners. Index 8 is the centre, and -1 falls back to the centre as
// well.
const HandleCase kHandleCases[] = {
    {0, {0, 0}},   {1, {50, 0}},   {2, {100, 0}}, {3, {100, 25}}, {4, {100, 50}},
    {5, {50, 50}}, {6, {0, 50}},   {7, {0, 25}},  {8, {50, 25}},  {-1, {50, 25}},
};

INSTANTIATE_TEST_SUITE_P(Table, ResizeByHandle, ::testing::ValuesIn(kHandleCases));

// Uses a box away from the origin, so that a fixed point mistaken for an offset would show. Index
// 4 holds (110,60): the left edge becomes 110 - 200 = -90 and the top edge 60 - 100 = -40.
TEST_F(ShapeTransform, ResizeByHandleKeepsTheBottomRightCorner)
{
    std::unique_ptr<CFODrawShape> p(NewRectShape(CRect(10, 10, 110, 60)));
    p->ResizeByHandle(CSize(200, 100), 4);
    EXPECT_EQ(Rect(p->GetBoundRect()), Rect(CRect(-90, -40, 110, 60)));
    const std::string strBefore = TransformCurrent(*p);
    // A size with a zero side is ignored as a whole. Scaling to it would flatten the shape, and no
    // later scaling could bring the width back.
    p->ResizeByHandle(CSize(0, 50), 4);
    EXPECT_EQ(TransformCurrent(*p), strBefore);
}

// A refused fraction must leave the transform exactly as it was, not merely the rounded points, so
// the matrix itself is compared.
TEST_F(ShapeTransform, ScaleByFractionsRefusesAFractionWithoutAPositiveDenominator)
{
    auto p = NewTransformBox();
    const CFOMatrix before = *p->GetOrCreateMatrix();
    FOFraction zero(1, 0);
    FOFraction negative;
    negative.m_nNumerator = 3;
    negative.m_nDenominator = -2;
    p->ScaleByFractions(CPoint(0, 0), zero, FOFraction(1, 1));
    // The horizontal fraction 2/1 is valid here, yet nothing may change: one bad fraction stops
    // the scaling on both axes.
    p->ScaleByFractions(CPoint(0, 0), FOFraction(2, 1), negative);
    EXPECT_TRUE(*p->GetMatrix() == before);
    EXPECT_EQ(TransformCurrent(*p), "(0,0)(100,0)(100,50)(0,50)");
}

// A position protection blocks its own axis and lets the other through, while the move protection
// blocks both.
TEST_F(ShapeTransform, OffsetPositionHonoursThePositionProtections)
{
    auto p = NewTransformBox();
    ASSERT_TRUE(p->SetPropBool(P_ID_XPOSPROTECT, TRUE));
    p->OffsetPosition(5, 5);
    EXPECT_EQ(TransformCurrent(*p), "(0,5)(100,5)(100,55)(0,55)");

    auto q = NewTransformBox();
    ASSERT_TRUE(q->SetPropBool(P_ID_MOVEPROTECT, TRUE));
    q->OffsetPosition(5, 5);
    EXPECT_EQ(TransformCurrent(*q), "(0,0)(100,0)(100,50)(0,50)");
    // MoveIfAllowed drops the move of a move-protected shape before it reaches the transform.
    q->MoveIfAllowed(5, 5);
    EXPECT_EQ(TransformCurrent(*q), "(0,0)(100,0)(100,50)(0,50)");

    auto r = NewTransformBox();
    ASSERT_TRUE(r->SetPropBool(P_ID_YPOSPROTECT, TRUE));
    // The single-axis protection also holds on this path: of the move (7,7) just the 7 along x
    // arrives.
    r->MoveIfAllowed(7, 7);
    EXPECT_EQ(TransformCurrent(*r), "(7,0)(107,0)(107,50)(7,50)");
}

// Runs through the ways to place a shape by corner, by offset, by rectangle and by size.
TEST_F(ShapeTransform, MovesAndPlacements)
{
    auto p = NewTransformBox();
    p->MoveTo(10, 20);
    EXPECT_EQ(Rect(p->GetBoundRect()), Rect(CRect(10, 20, 110, 70)));
    // The move lives in the transform alone, which is why the opposite offset below brings back
    // the exact starting points.
    EXPECT_EQ(TransformBase(*p), "(0,0)(100,0)(100,50)(0,50)");
    p->OffsetShape(-10, -20);
    EXPECT_EQ(TransformCurrent(*p), "(0,0)(100,0)(100,50)(0,50)");

    // Into a rectangle twice the size: scaled about the old top-left corner, then moved.
    std::unique_ptr<CFODrawShape> q(NewRectShape(CRect(10, 10, 110, 60)));
    q->SetPosition(CRect(20, 20, 220, 120));
    EXPECT_EQ(TransformCurrent(*q), "(20,20)(220,20)(220,120)(20,120)");
    const std::string strBefore = TransformCurrent(*q);
    // A target without width is ignored, and the shape keeps its last position.
    q->SetPosition(CRect(0, 0, 0, 50));
    EXPECT_EQ(TransformCurrent(*q), strBefore);

    std::unique_ptr<CFODrawShape> r(NewRectShape(CRect(10, 10, 40, 40)));
    // The top-left corner (10,10) stays, and each axis gets its own factor: 30 to 60 is 2 and 30
    // to 15 is one half.
    r->SetSize(60, 15);
    EXPECT_EQ(Rect(r->GetBoundRect()), Rect(CRect(10, 10, 70, 25)));

    // Placing heeds no protection: a shape protected against sizing and moving still goes
    // into the rectangle.
    std::unique_ptr<CFODrawShape> locked(NewRectShape(CRect(10, 10, 110, 60)));
    for (int nId : {P_ID_RESIZEPROTECT, P_ID_MOVEPROTECT, P_ID_XPOSPROTECT, P_ID_YPOSPROTECT})
        ASSERT_TRUE(locked->SetPropBool(nId, TRUE));
    locked->SetPosition(CRect(0, 5, 50, 30));
    EXPECT_EQ(TransformCurrent(*locked), "(0,5)(50,5)(50,30)(0,30)");

    // A turned shape: its bounding rectangle is what comes to lie on the target.
    std::unique_ptr<CFODrawShape> turned(NewRectShape(CRect(0, 0, 100, 50)));
    // Turned by 45 degrees the box has bounds of about 106 x 106. The target is 100 x 200, so the
    // two axes are scaled by different factors and the corners are no longer right angles.
    turned->RotateAround(450, 50, 25);
    turned->SetPosition(CRect(200, 100, 300, 300));
    EXPECT_EQ(Rect(turned->GetBoundRect()), Rect(CRect(200, 100, 300, 300)));
}

// Moves and placements end with fresh track points and bounds also when the shape stays where it is;
// a shape that stays keeps its transform.
TEST_F(ShapeTransform, MovesResetTheTrackPointsEvenWhenNothingMoves)
{
    // The name labels a failure, and bStays tells whether the matrix must be equal to the one
    // before the change.
    struct Case {
        const char* name;
        std::function<void(CFODrawShape&)> change;
        const char* bounds;
        bool bStays;
    } cases[] = {
        {"MoveTo its own corner", [](CFODrawShape& s) { s.MoveTo(10, 10); }, "(10,10,110,60)", true},
        {"MoveTo elsewhere", [](CFODrawShape& s) { s.MoveTo(30, 40); }, "(30,40,130,90)", false},
        {"OffsetShape by nothing", [](CFODrawShape& s) { s.OffsetShape(0, 0); }, "(10,10,110,60)", true},
        {"MoveCenterTo its own centre", [](CFODrawShape& s) { s.MoveCenterTo(60, 35); }, "(10,10,110,60)", true},
        {"MoveCenterTo elsewhere", [](CFODrawShape& s) { s.MoveCenterTo(0, 0); }, "(-50,-25,50,25)", false},
        {"SetPosition of its own rectangle", [](CFODrawShape& s) { s.SetPosition(CRect(10, 10, 110, 60)); },
         "(10,10,110,60)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CFODrawShape> p(NewRectShape(CRect(10, 10, 110, 60)));
        const CFOMatrix before = *p->GetOrCreateMatrix();
        // Two track points are put out of place first, as a preview in progress would leave them.
        // A move that returned early because nothing changes would leave them there and fail the
        // comparison.
        p->SetTrackPoint(0, CPoint(-7, -7));
        p->SetTrackPoint(2, CPoint(500, 500));
        c.change(*p);
        EXPECT_EQ(Rect(p->GetBoundRect()), c.bounds);
        // Compares all the points, so the two displaced ones must be back and the two untouched
        // ones still right.
        EXPECT_EQ(Track(*p), TransformCurrent(*p));
        // The centre of this box is (60,35), so moving the centre there must not alter the matrix,
        // while moving it to (0,0) must.
        EXPECT_EQ(*p->GetMatrix() == before, c.bStays);
    }
}

// The line has no width, so a horizontal factor of 40 / 0 does not exist. That axis is moved to
// the target's left edge at 30, while the height still goes from 50 to 100.
TEST_F(ShapeTransform, PlacingAFlatShapeMovesItWithoutStretchingTheFlatAxis)
{
    auto p = std::make_unique<CFODrawShape>();
    FOPPointList points;
    points.Add(CPoint(10, 10));
    points.Add(CPoint(10, 60));
    p->CreateFromPoints(points);
    p->SetPosition(CRect(30, 10, 70, 110));
    EXPECT_EQ(TransformCurrent(*p), "(30,10)(30,110)");
}

// The four calls build on one another, so each expectation also shows that the earlier results
// survived. Changing the width or height holds the left and top edges; changing the left or top
// edge holds the size.
TEST_F(ShapeTransform, WidthHeightLeftAndTopKeepTheOtherCoordinate)
{
    std::unique_ptr<CFODrawShape> p(NewRectShape(CRect(10, 20, 110, 70)));
    p->SetWidth(40);
    EXPECT_EQ(Rect(p->GetBoundRect()), Rect(CRect(10, 20, 50, 70)));
    p->SetHeight(10);
    EXPECT_EQ(Rect(p->GetBoundRect()), Rect(CRect(10, 20, 50, 30)));
    p->SetLeft(100);
    EXPECT_EQ(Rect(p->GetBoundRect()), Rect(CRect(100, 20, 140, 30)));
    p->SetTop(-5);
    EXPECT_EQ(Rect(p->GetBoundRect()), Rect(CRect(100, -5, 140, 5)));
}

// A new shape has no matrix until one is asked for, so GetMatrix can return null and callers that
// need one use GetOrCreateMatrix.
TEST_F(ShapeTransform, TransformCreationReplacementAndMultiplication)
{
    CFODrawShape shape;
    EXPECT_EQ(shape.GetMatrix(), nullptr);
    CFOMatrix* pMatrix = shape.GetOrCreateMatrix();
    ASSERT_NE(pMatrix, nullptr);
    EXPECT_EQ(shape.GetMatrix(), pMatrix);
    // Passing the shape its own matrix must not replace or release it, or the pointer held here
    // would no longer be valid.
    shape.SetMatrix(pMatrix);  // the same one: kept
    EXPECT_EQ(shape.GetMatrix(), pMatrix);

    // Translation first, the old rotation afterwards: (1, 0) -> (11, 0) -> (0, 11).
    const POINT one{1, 0};
    const int n = 1;
    shape.SetPoints(&one, &n);
    auto pRotation = new CFOMatrix;
    // The matrix is created with new and not deleted in this test once it has been passed to the
    // shape.
    pRotation->Rotate(900);
    shape.SetMatrix(pRotation);
    CFOMatrix translation;
    translation.Translate(10, 0);
    // The order matters: with the rotation first, (1,0) would go to (0,1) and then to (10,1)
    // instead of (0,11).
    shape.MultiplyMatrix(translation);
    EXPECT_EQ(shape.GetPoint(0), CPoint(0, 11));
    EXPECT_EQ(CPoint(shape.GetPointArray()[0]), CPoint(0, 11));

    // The anchors, the track points and the bounds follow the multiplied transform.
    auto pBox = NewTransformBox();
    // Every anchor family gets a position of its own, (f,0), so anchors mixed up between families
    // would be noticed after the shift.
    for (int f = 0; f < CFODrawShape::kAnchorCount; ++f)
        for (int nWhich : {0, 1})
            pBox->SetAnchor(CFODrawShape::AnchorFamily(f), nWhich, CPoint(f, 0));
    CFOMatrix shift;
    shift.Translate(10, 5);
    pBox->MultiplyMatrix(shift);
    for (int f = 0; f < CFODrawShape::kAnchorCount; ++f)
        EXPECT_EQ(pBox->GetAnchor(CFODrawShape::AnchorFamily(f), 0), CPoint(f + 10, 5)) << f;
    EXPECT_EQ(Track(*pBox), "(10,5)(110,5)(110,55)(10,55)");
    EXPECT_EQ(Rect(pBox->GetBoundRect()), "(10,5,110,55)");
}

// Baking moves the effect of the transform into the base points and resets the matrix to identity.
// The current points must look the same before and after, otherwise the shape would jump.
TEST_F(ShapeTransform, BakeMatrixMakesTheCurrentPointsTheBase)
{
    auto p = NewTransformBox();
    // Key 0 stands for no key here, so the first bake has to assign one.
    p->SetShapeKey(0);
    p->OffsetPosition(10, 0);
    p->BakeMatrix();
    EXPECT_EQ(TransformBase(*p), "(10,0)(110,0)(110,50)(10,50)");
    EXPECT_EQ(TransformCurrent(*p), "(10,0)(110,0)(110,50)(10,50)");
    EXPECT_TRUE(*p->GetMatrix() == CFOMatrix());
    const DWORD dwKey = p->GetShapeKey();
    EXPECT_NE(dwKey, 0u) << "a shape without a key gets one";
    // The second bake finds a key already set and must keep it, since anything that refers to the
    // shape by key would lose it.
    p->BakeMatrix();
    EXPECT_EQ(p->GetShapeKey(), dwKey);
}

// The exact angle is a floating-point value and is compared with a tolerance; GetRotateAngle gives
// whole tenths of a degree. Negative turns stay negative and are not wrapped to 0 to 3600.
TEST_F(ShapeTransform, RotationAngleFollowsTheTransform)
{
    struct {
        int nTurn;
        double dAngle;
    } cases[] = {{0, 0}, {900, 900}, {1800, 1800}, {-900, -900}, {450, 450}};
    for (const auto& c : cases) {
        std::unique_ptr<CFODrawShape> p(NewRectShape(CRect(0, 0, 1000, 500)));
        p->Rotate(c.nTurn);
        EXPECT_NEAR(p->GetRotateAngleExact(), c.dAngle, 1.0) << c.nTurn;
    }
    // A small shape turned about a point keeps the angle it was given, not one of rounded corners.
    for (int nTurn : {300, 450, 1234, -300}) {
        // On a 20 x 10 box a corner rounded by half a unit shifts the angle by far more than the
        // tolerance of 0.01, so the angle has to come from the transform and not from the points.
        std::unique_ptr<CFODrawShape> p(NewRectShape(CRect(0, 0, 20, 10)));
        p->RotateAround(nTurn, 7, 3);
        EXPECT_NEAR(p->GetRotateAngleExact(), nTurn, 0.01) << nTurn;
        EXPECT_EQ(p->GetRotateAngle(), nTurn) << nTurn;
    }
    std::unique_ptr<CFODrawShape> p(NewRectShape(CRect(0, 0, 100, 50)));
    // The text angle is added to the turn of the shape: 300 + 900 = 1200. With text rotation
    // switched off the answer is 0, although the shape itself remains turned.
    ASSERT_TRUE(p->SetPropInt(P_ID_FONT_INT_ROTATE_ANGLE, 300));
    p->Rotate(900);
    EXPECT_EQ(p->GetRotateAngle(), 1200);
    ASSERT_TRUE(p->SetPropBool(P_ID_WITH_TEXT_ROTATE, FALSE));
    EXPECT_EQ(p->GetRotateAngle(), 0);
}

// The frame takes the rotation back out: the turned box has bounds of 50 x 100, yet its frame is
// still the original 100 x 50 rectangle.
TEST_F(ShapeTransform, RotatedFrameIsTheUnturnedFrame)
{
    auto p = NewTransformBox();
    p->Rotate(900);
    CRect rc;
    p->GetRotatedFrame(rc);
    EXPECT_EQ(Rect(rc), Rect(CRect(0, 0, 100, 50)));
}

// The distance to a side middle is the sum of both axis distances: (58,-7) is 8 + 7 = 15 from
// (50,0). The middles are tried first, then the edges within the handle size. The out point is
// filled in either case, with the input point when nothing is near.
TEST_F(ShapeTransform, SnapToBoundRect)
{
    auto p = NewTransformBox();  // handle size 8 without a page; side middles (50, 0), (100, 25), (50, 50), (0, 25)
    struct {
        CPoint pt;
        BOOL bSnapped;
        CPoint expected;
    } cases[] = {
        {{58, -7}, TRUE, {50, 0}},     // 15 from the top middle (under 16)
        {{50, 16}, FALSE, {50, 16}},   // 16 from the top middle, inside and away from the edges
        {{7, 33}, TRUE, {0, 33}},      // 15 from the left middle: not that middle, but the left edge
        {{4, 28}, TRUE, {0, 25}},      // 7 from the left middle
        {{95, 46}, TRUE, {100, 50}},   // near the bottom-right corner: both edges
        {{30, 54}, TRUE, {30, 50}},    // just below the bottom edge
        {{-9, 10}, FALSE, {-9, 10}},   // outside the grown rectangle
    };
    for (const auto& c : cases) {
        CPoint out;
        EXPECT_EQ(p->SnapToBoundRect(out, c.pt), c.bSnapped) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(out, c.expected) << c.pt.x << "," << c.pt.y;
    }

    // A shape narrower than twice the handle size: the left edge wins a tie.
    std::unique_ptr<CFODrawShape> narrow(NewRectShape(CRect(0, 0, 8, 200)));
    CPoint out;
    // The point lies 4 from the left and 4 from the right edge, both within reach. The side
    // middles are at y = 100, 50 units away, so they do not take part.
    EXPECT_TRUE(narrow->SnapToBoundRect(out, CPoint(4, 150)));
    EXPECT_EQ(out, CPoint(0, 150));
}

// The limit applies to each axis separately: (97,3) is 3 and 3 away and snaps, although the two
// add up to 6. (95,3) is 5 away along x and does not. On a miss the out point receives the input
// point.
TEST_F(ShapeTransform, SnapToVertex)
{
    auto p = NewTransformBox();  // half the handle size: 4
    CPoint out;
    EXPECT_TRUE(p->SnapToVertex(out, CPoint(97, 3)));
    EXPECT_EQ(out, CPoint(100, 0));
    EXPECT_TRUE(p->SnapToVertex(out, CPoint(52, 22)));  // the centre counts as a vertex
    EXPECT_EQ(out, CPoint(50, 25));
    EXPECT_FALSE(p->SnapToVertex(out, CPoint(95, 3)));
    EXPECT_EQ(out, CPoint(95, 3));
    EXPECT_FALSE(p->SnapToVertex(out, CPoint(100, 10)));
}

// Distances are measured along the direction of travel and the result is rounded. The first
// segment (0,0) to (3,4) has length 5, so a step of 5 lands exactly on its end.
TEST_F(ShapeTransform, PointsMovedAlongSegments)
{
    auto p = std::make_unique<CFODrawShape>();
    FOPPointList points;
    points.Add(CPoint(0, 0));
    points.Add(CPoint(3, 4));
    points.Add(CPoint(3, 14));
    p->CreateFromPoints(points);

    const int five = 5, zero = 0, minusTen = -10;
    CPoint pt(0, 0);
    p->MoveAlongFirstSegment(pt, &five);
    EXPECT_EQ(pt, CPoint(3, 4));
    pt = CPoint(3, 14);
    // The last segment is walked backwards from its end: from (3,14) towards (3,4), 5 units lead
    // to (3,9).
    p->MoveAlongLastSegment(pt, &five);
    EXPECT_EQ(pt, CPoint(3, 9));
    pt = CPoint(0, 0);
    p->MovePointTowards(pt, CPoint(30, 40), &five);
    EXPECT_EQ(pt, CPoint(3, 4));
    pt = CPoint(0, 0);
    p->PullPointTowards(pt, CPoint(30, 40), &five);
    EXPECT_EQ(pt, CPoint(3, 4));
    // A negative distance moves away from the target. From (3,4), 10 units back along the
    // direction (3,4) / 5 is a step of (-6,-8), giving (-3,-4).
    p->MovePointTowards(pt, CPoint(30, 40), &minusTen);
    EXPECT_EQ(pt, CPoint(-3, -4));
    p->MovePointTowards(pt, CPoint(30, 40), &zero);
    EXPECT_EQ(pt, CPoint(-3, -4));
    // The point and its target coincide, so there is no direction to move in; the point must stay
    // instead of being divided by a zero length.
    p->PullPointTowards(pt, pt, &five);
    EXPECT_EQ(pt, CPoint(-3, -4));

    // The segments are those of the current points: stretched to twice the width, the first
    // segment runs from (0, 0) to (6, 4).
    p->SetPosition(CRect(0, 0, 6, 14));
    pt = CPoint(0, 0);
    p->MoveAlongFirstSegment(pt, &five);
    // The segment (6,4) has length 7.21, so 5 units along it reach (4.16,2.77), rounded to (4,3).
    EXPECT_EQ(pt, CPoint(4, 3));

    CFODrawShape single;
    const POINT one{7, 7};
    const int n = 1;
    single.SetPoints(&one, &n);
    pt = CPoint(1, 1);
    // A single point makes no segment, so both calls leave the point alone.
    single.MoveAlongFirstSegment(pt, &five);
    single.MoveAlongLastSegment(pt, &five);
    EXPECT_EQ(pt, CPoint(1, 1));
}

// Closing the outline repeats the first point at the end, so three points give four. A shape with
// a single point has no outline of its own and gets its bounds as a closed box.
TEST_F(ShapeTransform, OutlineForms)
{
    auto p = std::make_unique<CFODrawShape>();
    FOPPointList points;
    points.Add(CPoint(0, 0));
    points.Add(CPoint(10, 0));
    points.Add(CPoint(10, 10));
    p->CreateFromPoints(points);
    const FOPSimpleCompositePolygon outline = p->GetOutline();
    ASSERT_EQ(outline.GetCount(), 1);
    ASSERT_EQ(outline.GetObject(0)->GetPointCount(), 4);
    EXPECT_EQ(outline.GetObject(0)->GetPoint(3), (POINT{0, 0}));

    CFODrawShape single;
    const POINT one{7, 7};
    const int n = 1;
    single.SetPoints(&one, &n);
    // The box is taken from the bounds, so they are brought up to date with the new point first.
    single.UpdateBounds();
    FOPSimpleCompositePolygon box;
    single.GetOutlinePolygon(box);
    ASSERT_EQ(box.GetCount(), 1);
    ASSERT_EQ(box.GetObject(0)->GetPointCount(), 5);
    // The bounds' corners clockwise from the top-left, closed.
    const CRect rcBound = single.GetBoundRect();
    const CPoint corners[5] = {rcBound.TopLeft(), CPoint(rcBound.right, rcBound.top), rcBound.BottomRight(),
                               CPoint(rcBound.left, rcBound.bottom), rcBound.TopLeft()};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CPoint(box.GetObject(0)->GetPoint(i)), corners[i]) << i;
}

// Expects a rectangle grown around the turned frame. The half extent is (50 + 25) / 1.414 = 53 on
// both axes, which around (50,25) gives -3, -28, 103 and 78; the tolerance of 1 allows for
// rounding.
TEST_F(ShapeTransform, ExpandForLabelTakesInTheTurnedFrameWhileTheSwitchIsOn)
{
    FOGlobalResources& g = FOGetGlobalResources();
    // The switch is global and outlives this test, so its value is saved here and put back at the
    // end. The checks in between do not end the test early, so the last line is reached.
    const BOOL bSwitch = g.m_bWithFrameHandles;
    auto p = NewTransformBox();
    p->SetFrameHandles(TRUE);
    p->Rotate(450);
    g.m_bWithFrameHandles = TRUE;
    CRect rc(40, 20, 60, 30);
    p->ExpandForLabel(rc);
    // The corners of the 100 x 50 frame turned by 45 degrees about (50, 25).
    EXPECT_NEAR(rc.left, -3, 1);
    EXPECT_NEAR(rc.top, -28, 1);
    EXPECT_NEAR(rc.right, 103, 1);
    EXPECT_NEAR(rc.bottom, 78, 1);

    g.m_bWithFrameHandles = FALSE;
    CRect rcOff(40, 20, 60, 30);
    p->ExpandForLabel(rcOff);
    EXPECT_EQ(rcOff, CRect(40, 20, 60, 30));  // the rotation centre (50, 25) lies inside already
    g.m_bWithFrameHandles = bSwitch;
}

// The current points include the offset and the base points do not, so the two rectangles differ
// by (5,6). The position rectangle takes the current ones.
TEST_F(ShapeTransform, RectanglesFromThePoints)
{
    CFODrawShape s;
    s.CFOBaseShape::Create(CRect(50, 50, 50, 80));
    // A rectangle without width is widened to one unit, so that it does not count as empty.
    EXPECT_EQ(s.GetNormalRect(), CRect(50, 50, 51, 80));

    auto p = NewTransformBox();
    p->OffsetPosition(5, 6);
    CRect rc;
    p->GetCurrentPointsRect(rc);
    EXPECT_EQ(rc, CRect(5, 6, 105, 56));
    p->GetBasePointsRect(rc);
    EXPECT_EQ(rc, CRect(0, 0, 100, 50));
    p->UpdateRectFromPoints();
    EXPECT_EQ(p->GetPositionRect(), CRect(5, 6, 105, 56));
    CFODrawShape empty;
    // Without points there is nothing to measure, and the rectangle ends as all zeros.
    empty.UpdateRectFromPoints();
    EXPECT_EQ(empty.GetPositionRect(), CRect(0, 0, 0, 0));
}

// With this device context a length becomes 72 / 96, or three quarters, of itself, so 96 gives 72.
TEST_F(ShapeTransform, LogicalLengthInTypographicPoints)
{
    CRecordingDC dc(100, 100, 96);
    auto p = NewTransformBox();
    int nLength = 96;
    EXPECT_EQ(p->LogicalToDevice(nLength, &dc, FALSE), 72);
    EXPECT_EQ(p->LogicalToDevice(nLength, &dc, TRUE), 72);
    // Lengths at the ends of the int range, in either direction.
    int nHuge = INT_MAX;
    // Three quarters of 2147483647 is 1610612735.25, cut to 1610612735. Multiplying by 72 first
    // would overflow an int, so the calculation needs a wider type.
    EXPECT_EQ(p->LogicalToDevice(nHuge, &dc, FALSE), 1610612735);
    int nLeast = INT_MIN;
    // The sign is dropped. The magnitude 2147483648 does not fit an int, so it must be widened
    // before it is negated; three quarters of it is 1610612736.
    EXPECT_EQ(p->LogicalToDevice(nLeast, &dc, TRUE), 1610612736);
}

// An open line: the end-vertex tests answer for it.
class TransformOpenLine : public CFODrawShape {
public:
    // IsClosed is the switch: the same end tests answer FALSE for a closed shape, as the last
    // checks of the open-line test show.
    BOOL IsClosed() override { return FALSE; }
    // Opens the cache for the brush test, which checks the null entries and the shared objects
    // directly.
    const std::vector<CFOBrushObject*>& Brushes() const { return m_brushObjects; }
};

// An open line whose outline runs from (1, 1) over (10, 0) to (9, 9).
class ShortenedOpenLine : public TransformOpenLine {
public:
    // Replaces the outline without touching the vertices, so the two can differ. Clearing first
    // matters because the caller may pass a collection that already holds polygons.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override
    {
        const POINT pts[3] = {{1, 1}, {10, 0}, {9, 9}};
        polygons.Clear();
        polygons.Insert(FOPSimplePolygon(pts, nullptr, 3, FALSE));
    }
};

// Asks whether an end vertex, moved by an offset, meets the other end, so that the line could be
// closed. On success the point returned is the other end.
TEST_F(ShapeTransform, OpenLineEndTests)
{
    TransformOpenLine line;
    FOPPointList points;
    points.Add(CPoint(0, 0));
    points.Add(CPoint(10, 0));
    points.Add(CPoint(10, 10));
    line.CreateFromPoints(points);

    const int first = 0, middle = 1, last = 2;
    const CSize toFirst(-10, -10), toLast(10, 10);
    CPoint pt;
    // The last vertex (10,10) moved by (-10,-10) falls on the first one at (0,0).
    EXPECT_TRUE(line.GetNearestOnOpenLine(&last, &toFirst, pt));
    EXPECT_EQ(pt, CPoint(0, 0));
    EXPECT_TRUE(line.GetNearestOnOpenLine(&first, &toLast, pt));
    EXPECT_EQ(pt, CPoint(10, 10));
    // A middle vertex cannot close the line, whatever the offset.
    EXPECT_FALSE(line.GetNearestOnOpenLine(&middle, &toFirst, pt));
    // Ends at the edge of the int range: the moved end is compared as it would lie.
    const LONG kMax = 2147483647;
    TransformOpenLine far;
    FOPPointList farPoints;
    farPoints.Add(CPoint(kMax - 10, 0));
    farPoints.Add(CPoint(kMax - 5, 5));
    farPoints.Add(CPoint(kMax, 0));
    far.CreateFromPoints(farPoints);
    const CSize closing(10, 0), beyond(20, 0);
    // The first end, moved by 10, lands on the last one at the very top of the range and must
    // still match.
    EXPECT_TRUE(far.GetNearestOnOpenLine(&first, &closing, pt));
    EXPECT_EQ(pt, CPoint(kMax, 0));
    // The last end would lie 20 beyond the largest int. The sum has to be formed in a wider type;
    // it must neither wrap round nor be taken for a meeting with the first end.
    EXPECT_FALSE(far.GetNearestOnOpenLine(&last, &beyond, pt));

    int nIndex = -1;
    EXPECT_TRUE(line.HitTestOpenLineSegment(CPoint(0, 0), nIndex));
    EXPECT_EQ(nIndex, 0);
    // The point is one unit off the last vertex on each axis and still yields index 2, while (5,5)
    // in the next check is too far from either end.
    line.HitTestOpenLineSegment(CPoint(11, 11), nIndex);
    EXPECT_EQ(nIndex, 2);
    EXPECT_FALSE(line.HitTestOpenLine(CPoint(5, 5)));

    // The feedback outline while an end is dragged: the end of the edited vertex is set onto
    // it. The closed outline starts and ends at the first point, so the last vertex takes the
    // polygon's start.
    struct IntersectCase {
        int nIndex;
        BOOL bResult;
        const char* polygon;
    } intersects[] = {
        {0, TRUE, "(0,0)(10,0)(10,10)(0,0)"},
        {2, TRUE, "(10,10)(10,0)(10,10)(0,0)"},
        {1, FALSE, "(0,0)(10,0)(10,10)(0,0)"},
    };
    for (const IntersectCase& c : intersects) {
        CPoint ptFirst(-1, -1), ptLast(-1, -1);
        FOPSimplePolygon polygon;
        // The result is TRUE for the two end vertices and FALSE for the middle one. Even then both
        // end points and the outline are filled in, with the outline left unchanged.
        EXPECT_EQ(line.IntersectOpenLine(&c.nIndex, 0, ptFirst, ptLast, polygon), c.bResult) << c.nIndex;
        EXPECT_EQ(ptFirst, CPoint(0, 0)) << c.nIndex;
        EXPECT_EQ(ptLast, CPoint(10, 10)) << c.nIndex;
        std::vector<POINT> pts;
        for (LONG i = 0; i < polygon.GetPointCount(); ++i)
            pts.push_back(polygon.GetPoint(i));
        EXPECT_EQ(TransformDescribe(pts.data(), static_cast<int>(pts.size())), c.polygon) << c.nIndex;
    }

    // An outline whose ends stop short of the vertices (as arrow heads make it): the end
    // nearer to the first vertex belongs to it, the farther one to the last.
    ShortenedOpenLine shortened;
    shortened.CreateFromPoints(points);
    // Here the outline is open and has three points, so vertex 0 replaces (1,1) and vertex 2
    // replaces (9,9), each leaving the other end short.
    struct ShortCase {
        int nIndex;
        const char* polygon;
    } shorts[] = {{0, "(0,0)(10,0)(9,9)"}, {2, "(1,1)(10,0)(10,10)"}};
    for (const ShortCase& c : shorts) {
        CPoint ptFirst, ptLast;
        FOPSimplePolygon polygon;
        EXPECT_TRUE(shortened.IntersectOpenLine(&c.nIndex, 0, ptFirst, ptLast, polygon)) << c.nIndex;
        std::vector<POINT> pts;
        for (LONG i = 0; i < polygon.GetPointCount(); ++i)
            pts.push_back(polygon.GetPoint(i));
        EXPECT_EQ(TransformDescribe(pts.data(), static_cast<int>(pts.size())), c.polygon) << c.nIndex;
    }

    // The closed draw shape answers FALSE to all of them.
    std::unique_ptr<CFODrawShape> closed(NewRectShape(CRect(0, 0, 10, 10)));
    EXPECT_FALSE(closed->HitTestOpenLine(CPoint(0, 0)));
    EXPECT_FALSE(closed->GetNearestOnOpenLine(&first, &toLast, pt));
    CPoint ptFirst, ptLast;
    FOPSimplePolygon polygon;
    EXPECT_FALSE(closed->IntersectOpenLine(&first, 0, ptFirst, ptLast, polygon));
}

// The cache is a list indexed by the caller and grown on demand. The index decides first, and the
// description matters just for an entry that is still empty.
TEST_F(ShapeTransform, CachedBrushesByIndex)
{
    TransformOpenLine line;
    FOPBrushDesc red;
    red.m_crColor = RGB(255, 0, 0);
    const int three = 3, one = 1;
    CBrush* pBrush = line.GetCachedBrush(&three, red);
    ASSERT_NE(pBrush, nullptr);
    // Null entries up to the index.
    ASSERT_EQ(line.Brushes().size(), 4u);
    EXPECT_EQ(line.Brushes()[0], nullptr);
    EXPECT_EQ(line.Brushes()[2], nullptr);
    ASSERT_NE(line.Brushes()[3], nullptr);
    LOGBRUSH lb{};
    pBrush->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(255, 0, 0));
    // A filled entry answers whatever the description.
    FOPBrushDesc blue;
    blue.m_crColor = RGB(0, 0, 255);
    // The brush stays red although blue is asked for, so a caller that wants another colour at
    // this index cannot get it by changing the description.
    EXPECT_EQ(line.GetCachedBrush(&three, blue), pBrush);
    // An equal description elsewhere shares the interned object.
    EXPECT_EQ(line.GetCachedBrush(&one, red), pBrush);
    EXPECT_EQ(line.Brushes()[1], line.Brushes()[3]);
    // Index 1 lay inside the list already, so filling it must not make the list grow.
    EXPECT_EQ(line.Brushes().size(), 4u);
}

}  // namespace
