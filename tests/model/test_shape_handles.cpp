/*
 * Checks which handles a shape offers for resizing, rotating and vertex editing, where they lie
 * and which cursor index they carry. A test builds a shape, may turn, protect or attach it to a
 * page, lets it fill a handle list, and compares the list with literal values. The shape tests
 * share a global switch that the fixture turns on and later restores, so a test may change it.
 * Separate tests cover the handle classes and the angle arithmetic, where angles are tenths of a
 * degree.
 */
#include "coll.h"
#include "dc.h"
#include "drawshape_fakes.h"
#include "geometry/fopangles.h"
#include "property/fopropids.h"
#include "shape/foshapehandle.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The handle switch as at start-up, restored after each test.
class ShapeHandles : public DrawShapeTest {
protected:
    void SetUp() override
    {
        DrawShapeTest::SetUp();
        // The old value must be saved before the next line overwrites it, or TearDown would leave
        // the switch on for later tests.
        m_bSwitch = FOGetGlobalResources().m_bWithFrameHandles;
        FOGetGlobalResources().m_bWithFrameHandles = TRUE;
    }
    void TearDown() override
    {
        FOGetGlobalResources().m_bWithFrameHandles = m_bSwitch;
        DrawShapeTest::TearDown();
    }
    BOOL m_bSwitch = TRUE;
};

// The smart pointer takes over the raw shape from NewRectShape. With the default flag the box is a
// plain shape with codes 1 to 8; with TRUE it gets codes 21 to 28 while the switch is on.
std::unique_ptr<CFODrawShape> NewBox(const CRect& rc = CRect(0, 0, 100, 50), BOOL bFrameHandles = FALSE)
{
    std::unique_ptr<CFODrawShape> p(NewRectShape(rc));
    p->SetFrameHandles(bFrameHandles);
    return p;
}

// "code@x,y" for each handle, and the cursor indices.
std::string Codes(const CFOShapeHandleList& list)
{
    std::string s;
    for (int i = 0; i < list.GetHandleCount(); ++i) {
        const CFOShapeHandle* h = list.GetHandle(i);
        s += (s.empty() ? "" : " ") + std::to_string(h->GetType()) + "@" + std::to_string(h->GetPoint().x) + "," +
             std::to_string(h->GetPoint().y);
    }
    return s;
}

// Keeps the list order, so a comparison checks the sequence of the handles as well as the choice.
std::vector<int> Types(const CFOShapeHandleList& list)
{
    std::vector<int> v;
    for (int i = 0; i < list.GetHandleCount(); ++i)
        v.push_back(list.GetHandle(i)->GetType());
    return v;
}

std::vector<int> Cursors(const CFOShapeHandleList& list)
{
    std::vector<int> v;
    for (int i = 0; i < list.GetHandleCount(); ++i)
        v.push_back(list.GetHandle(i)->GetCursorIndex());
    return v;
}

// The handles run clockwise from the top left corner, while the codes count row by row: 1 2 3 on
// top, 4 and 5 at the sides, 6 7 8 below. Hence 5 follows 3, and 4 comes last.
TEST_F(ShapeHandles, ResizeHandlesOfAPlainShapeInProxyOrder)
{
    auto p = NewBox();
    CFOShapeHandleList list;
    p->AddResizeHandles(&list);
    EXPECT_EQ(Codes(list), "1@0,0 2@50,0 3@100,0 5@100,25 8@100,50 7@50,50 6@0,50 4@0,25");
    for (int i = 0; i < list.GetHandleCount(); ++i)
        EXPECT_EQ(list.GetHandle(i)->GetCursorIndex(), -1);
    CFOShapeHandleList frame;
    p->AddFrameHandles(&frame);
    EXPECT_EQ(frame.GetHandleCount(), 0);
}

struct ProtectCase {
    const char* name;
    BOOL bWidth, bHeight, bResize;
    std::vector<int> resize;  // AddResizeHandles of a plain shape
    std::vector<int> frame;   // AddFrameHandles of a frame-handle shape
};

class HandleProtection : public ShapeHandles, public ::testing::WithParamInterface<ProtectCase> {};

// A fixed width leaves the top and bottom middles, a fixed height the side middles. Both together,
// or resize protection, leave nothing.
TEST_P(HandleProtection, ChoosesTheHandles)
{
    const ProtectCase& c = GetParam();
    // ASSERT_TRUE returns from the function it stands in, so a failure leaves this lambda and the
    // test body goes on.
    const auto protect = [&](CFODrawShape& s) {
        if (c.bWidth) {
            ASSERT_TRUE(s.SetPropBool(P_ID_WIDTHPROTECT, TRUE));
        }
        if (c.bHeight) {
            ASSERT_TRUE(s.SetPropBool(P_ID_HEIGHTPROTECT, TRUE));
        }
        if (c.bResize) {
            ASSERT_TRUE(s.SetPropBool(P_ID_RESIZEPROTECT, TRUE));
        }
    };
    auto plain = NewBox();
    protect(*plain);
    CFOShapeHandleList resize;
    plain->AddResizeHandles(&resize);
    EXPECT_EQ(Types(resize), c.resize) << c.name;

    // A frame-handle shape with short sides: the protections still decide.
    for (const CRect& rc : {CRect(0, 0, 100, 50), CRect(0, 0, 20, 20)}) {
        auto framed = NewBox(rc, TRUE);
        protect(*framed);
        CFOShapeHandleList frame;
        framed->AddFrameHandles(&frame);
        // An unprotected 20 by 20 box falls under the short-side rule, which drops the corners, so
        // the eight codes of its row do not apply.
        if (c.bWidth || c.bHeight || c.bResize || rc.Width() > 30) {
            EXPECT_EQ(Types(frame), c.frame) << c.name << " " << rc.Width();
        }
    }
}

const ProtectCase kProtectCases[] = {
    {"none", FALSE, FALSE, FALSE, {1, 2, 3, 5, 8, 7, 6, 4}, {21, 22, 23, 24, 25, 26, 27, 28}},
    {"width", TRUE, FALSE, FALSE, {2, 7}, {22, 26}},
    {"height", FALSE, TRUE, FALSE, {5, 4}, {24, 28}},
    {"both", TRUE, TRUE, FALSE, {}, {}},
    {"resize protection wins", FALSE, FALSE, TRUE, {}, {}},
    {"resize protection with the others", TRUE, FALSE, TRUE, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, HandleProtection, ::testing::ValuesIn(kProtectCases));

TEST_F(ShapeHandles, TheSwitchChoosesBetweenFrameAndResizeHandles)
{
    auto p = NewBox(CRect(0, 0, 100, 50), TRUE);
    CFOShapeHandleList resize, frame;
    p->AddResizeHandles(&resize);
    p->AddFrameHandles(&frame);
    EXPECT_EQ(resize.GetHandleCount(), 0);
    EXPECT_EQ(Codes(frame), "21@0,0 22@50,0 23@100,0 24@100,25 25@100,50 26@50,50 27@0,50 28@0,25");
    EXPECT_EQ(Cursors(frame), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Changing the switch on the same shape shows that it is read when handles are added, not when
    // the shape is made.
    FOGetGlobalResources().m_bWithFrameHandles = FALSE;
    CFOShapeHandleList resizeOff, frameOff;
    p->AddResizeHandles(&resizeOff);
    p->AddFrameHandles(&frameOff);
    EXPECT_EQ(resizeOff.GetHandleCount(), 8);
    EXPECT_EQ(frameOff.GetHandleCount(), 0);
}

// A frame-handle shape whose bound rectangle has no height.
class FlatBoundShape : public CFODrawShape {
public:
    CRect GetBoundRect() override { return CRect(0, 10, 100, 10); }
};

// The frame flag and the switch would otherwise select frame handles. Here top and bottom are both
// 10, and the zero height leads to the eight resize handles for both switch values.
TEST_F(ShapeHandles, AFlatBoundRectangleGetsResizeHandlesWhateverTheSwitch)
{
    FlatBoundShape shape;
    FOPPointList points;
    points.Add(CPoint(0, 10));
    points.Add(CPoint(100, 10));
    shape.CreateFromPoints(points);
    shape.SetFrameHandles(TRUE);
    for (BOOL bSwitch : {TRUE, FALSE}) {
        FOGetGlobalResources().m_bWithFrameHandles = bSwitch;
        CFOShapeHandleList resize, frame;
        shape.AddResizeHandles(&resize);
        shape.AddFrameHandles(&frame);
        EXPECT_EQ(resize.GetHandleCount(), 8) << bSwitch;
        EXPECT_EQ(frame.GetHandleCount(), 0) << bSwitch;
    }
}

struct ShortCase {
    const char* name;
    CRect rc;
    bool bPage;  // handle size 8 on a page: limit 32; without a page 30
    int nHandles;
};

class ShortSides : public ShapeHandles, public ::testing::WithParamInterface<ShortCase> {};

// A side equal to the limit still counts as short: 32 on a page gives the four middles, 33 gives
// all eight. One short side is enough, as the 100 by 32 row shows.
TEST_P(ShortSides, OfferOnlyTheSideMiddles)
{
    const ShortCase& c = GetParam();
    FakePage page;
    auto p = NewBox(c.rc, TRUE);
    if (c.bPage)
        p->SetModel(&page);
    CFOShapeHandleList list;
    p->AddFrameHandles(&list);
    if (c.nHandles == 4)
        EXPECT_EQ(Types(list), (std::vector<int>{22, 24, 26, 28})) << c.name;
    else
        EXPECT_EQ(list.GetHandleCount(), c.nHandles) << c.name;
    p->SetModel(nullptr);
}

const ShortCase kShortCases[] = {
    {"top side of 32 on a page", CRect(0, 0, 32, 100), true, 4},
    {"top side of 33 on a page", CRect(0, 0, 33, 100), true, 8},
    {"right side of 32 on a page", CRect(0, 0, 100, 32), true, 4},
    {"top side of 30 without a page", CRect(0, 0, 30, 100), false, 4},
    {"top side of 31 without a page", CRect(0, 0, 31, 100), false, 8},
};

INSTANTIATE_TEST_SUITE_P(Table, ShortSides, ::testing::ValuesIn(kShortCases));

struct CursorCase {
    const char* name;
    std::function<void(CFODrawShape&)> turn;
    std::vector<int> cursors;  // codes 21 .. 28
};

class CursorIndex : public ShapeHandles, public ::testing::WithParamInterface<CursorCase> {};

// For pure turns the expected rows fit a shift of one index per full 450 tenths: 300 gives 0, 900
// gives 2, and -10 counts as 3590, which gives 7. Handle 21 then has cursor 7, and handle 22 wraps
// round to 0.
TEST_P(CursorIndex, FollowsRotationAndFlip)
{
    const CursorCase& c = GetParam();
    auto p = NewBox(CRect(0, 0, 100, 50), TRUE);
    // The "unturned" row holds an empty std::function, and calling one would throw.
    if (c.turn)
        c.turn(*p);
    CFOShapeHandleList list;
    p->AddFrameHandles(&list);
    // Cursors are compared by position, so the codes must first be known to stand in this order.
    ASSERT_EQ(Types(list), (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28})) << c.name;
    EXPECT_EQ(Cursors(list), c.cursors) << c.name;
}

// The top-to-bottom flip swaps 0 with 2 and 4 with 6 and leaves the middles alone. The
// left-to-right flip adds 4 modulo 8 to that, so 2, 1, 0, 3 becomes 6, 5, 4, 7.
const CursorCase kCursorCases[] = {
    {"unturned", nullptr, {0, 1, 2, 3, 4, 5, 6, 7}},
    {"turned 300", [](CFODrawShape& s) { s.Rotate(300); }, {0, 1, 2, 3, 4, 5, 6, 7}},
    {"turned 900", [](CFODrawShape& s) { s.Rotate(900); }, {2, 3, 4, 5, 6, 7, 0, 1}},
    {"turned -10", [](CFODrawShape& s) { s.Rotate(-10); }, {7, 0, 1, 2, 3, 4, 5, 6}},
    {"flipped top to bottom", [](CFODrawShape& s) { s.MirrorAroundLine(CPoint(0, 0), CPoint(100, 0)); },
     {2, 1, 0, 3, 6, 5, 4, 7}},
    {"turned 1800", [](CFODrawShape& s) { s.Rotate(1800); }, {4, 5, 6, 7, 0, 1, 2, 3}},
    // A left-to-right flip reads as a half turn of a mirrored shape.
    {"flipped left to right", [](CFODrawShape& s) { s.MirrorAroundLine(CPoint(50, 0), CPoint(50, 50)); },
     {6, 5, 4, 7, 2, 1, 0, 3}},
};

INSTANTIATE_TEST_SUITE_P(Table, CursorIndex, ::testing::ValuesIn(kCursorCases));

// The box turns about its centre (50,25). Its corner (0,0) is (-50,-25) from there, a quarter turn
// maps (x,y) to (-y,x), giving (25,-50), and handle 21 lands on (75,-25).
TEST_F(ShapeHandles, FrameHandlesLieOnTheTurnedFrame)
{
    auto p = NewBox(CRect(0, 0, 100, 50), TRUE);
    p->Rotate(900);
    CFOShapeHandleList list;
    p->AddFrameHandles(&list);
    EXPECT_EQ(Codes(list), "21@75,-25 22@75,25 23@75,75 24@50,75 25@25,75 26@25,25 27@25,-25 28@50,-25");
}

TEST_F(ShapeHandles, RotationCentreHandle)
{
    auto p = NewBox(CRect(0, 0, 100, 50), TRUE);
    CFOShapeHandleList list;
    p->AddRotateCenterHandle(&list);
    EXPECT_EQ(Codes(list), "20@50,25");

    FOGetGlobalResources().m_bWithFrameHandles = FALSE;  // the switch does not matter here
    CFOShapeHandleList again;
    p->AddRotateCenterHandle(&again);
    EXPECT_EQ(again.GetHandleCount(), 1);

    ASSERT_TRUE(p->SetPropBool(P_ID_ROTATEPROTECT, TRUE));
    CFOShapeHandleList none;
    p->AddRotateCenterHandle(&none);
    EXPECT_EQ(none.GetHandleCount(), 0);
    // This box has no rotation protection, so the missing handle is due to its frame flag being
    // off.
    auto plain = NewBox();
    plain->AddRotateCenterHandle(&none);
    EXPECT_EQ(none.GetHandleCount(), 0);
}

// Handles follow the order of the points and include the shape's offset: (20,5) moved by (5,5) is
// listed as 25,10. The return value is the number of handles.
TEST_F(ShapeHandles, OneVertexHandlePerPoint)
{
    auto p = std::make_unique<CFODrawShape>();
    FOPPointList points;
    for (const CPoint& pt : {CPoint(0, 0), CPoint(10, 0), CPoint(20, 5), CPoint(10, 10), CPoint(0, 10)})
        points.Add(pt);
    p->CreateFromPoints(points);
    p->OffsetPosition(5, 5);
    CFOShapeHandleList list;
    EXPECT_EQ(p->AddVertexHandles(&list), 5);
    EXPECT_EQ(Codes(list), "9@5,5 9@15,5 9@25,10 9@15,15 9@5,15");
}

// The rectangle is passed unmoved and the result carries the shape's offset: the bottom centre of
// 100 by 50 is (50,50), and adding (3,4) gives (53,54).
TEST_F(ShapeHandles, HandlePointOfAnUnknownCodeIsTheTopLeftCorner)
{
    auto p = NewBox();
    p->OffsetPosition(3, 4);
    const CRect rc(0, 0, 100, 50);
    for (int nCode : {0, 99, 21}) {
        CPoint pt;
        p->GetHandlePoint(pt, rc, &nCode);
        EXPECT_EQ(pt, CPoint(3, 4)) << nCode;
    }
    const int nBottomCentre = 26;
    CPoint pt;
    p->GetHandlePoint(pt, rc, &nBottomCentre);
    EXPECT_EQ(pt, CPoint(53, 54));
    EXPECT_EQ(p->GetHandleCount(), 8);
    EXPECT_EQ(p->GetSpecialHandleCount(), 0);
}

TEST(ShapeHandleList, AddsAtEitherEndAndOwnsItsHandles)
{
    CFOShapeHandleList list;
    EXPECT_EQ(list.m_nHandleSize, 4);
    list.AddHandle(nullptr, FALSE);
    list.AddHandle(nullptr, TRUE);
    EXPECT_EQ(list.GetHandleCount(), 0);
    list.AddHandle(new CFOShapeHandle(CPoint(1, 1), 9));
    // TRUE inserts at the front, so code 20 takes index 0 and the earlier code 9 moves to 1. Index
    // 2 is past the end and yields null.
    list.AddHandle(new CFOShapeHandle(CPoint(2, 2), 20), TRUE);
    ASSERT_EQ(list.GetHandleCount(), 2);
    EXPECT_EQ(list.GetHandle(0)->GetType(), 20);
    EXPECT_EQ(list.GetHandle(1)->GetType(), 9);
    EXPECT_EQ(list.GetHandle(2), nullptr);
    list.RemoveAll();
    EXPECT_EQ(list.GetHandleCount(), 0);

    CFOShapeHandleArray array;
    array.AddHandle(new CFOShapeHandle(CPoint(0, 0), 1));
    array.AddHandle(nullptr);
    EXPECT_EQ(array.GetCount(), 1u);
}

// The handle's point is the top left of its hit area, not the centre, and the caller supplies the
// size. After SetPoint(0,0) the area ends at 4, so (10,20) misses.
TEST(ShapeHandle, FieldsHitTestAndDrawing)
{
    CFOShapeHandle h(CPoint(10, 20), 5);
    EXPECT_EQ(h.GetCursorIndex(), -1);
    for (int w : h.m_nWords)
        EXPECT_EQ(w, 0);
    EXPECT_EQ(h.m_ptExtra[1], CPoint(0, 0));
    // Borders included: (10, 20) to (14, 24) for a size of 4.
    EXPECT_TRUE(h.HitTest(CPoint(10, 20), CSize(4, 4)));
    EXPECT_TRUE(h.HitTest(CPoint(14, 24), CSize(4, 4)));
    EXPECT_FALSE(h.HitTest(CPoint(15, 24), CSize(4, 4)));
    h.SetPoint(CPoint(0, 0));
    EXPECT_FALSE(h.HitTest(CPoint(10, 20), CSize(4, 4)));

    CRecordingDC dc(50, 50);
    h.Draw(&dc, CSize(6, 6));
    bool bFound = false;
    for (const CString& call : dc.GetCalls())
        bFound = bFound || call.Find(u"Rectangle") == 0;
    EXPECT_TRUE(bFound);
}

// The rectangle is state left by Draw: 12 by 12 at the origin at first, then (20,30) to (32,42).
// Hit tests use it, so an icon must be drawn before it can be hit at its new place.
TEST(IconHandle, RectangleFollowsTheDrawingPoint)
{
    const UINT nId = 57600;
    CFOIconHandle icon(&nId);
    EXPECT_EQ(icon.GetRect(), CRect(0, 0, 12, 12));
    EXPECT_EQ(icon.GetIconId(), nId);
    EXPECT_TRUE(icon.HitTest(0, 0));
    EXPECT_FALSE(icon.HitTest(12, 5));  // right edge excluded
    CRecordingDC dc(50, 50);
    icon.PrepareDC(&dc);
    icon.Draw(&dc, CPoint(20, 30));
    icon.RestoreDC(&dc);
    EXPECT_EQ(icon.GetRect(), CRect(20, 30, 32, 42));
    EXPECT_TRUE(icon.HitTest(25, 35));
}

// The plain form yields 0 to 3599; the signed form runs from -1800 up to, but not including, 1800.
// For example, 5400.5 less two turns of 3600 is -1799.5.
TEST(TenthAngles, NormalisingAndLineAngles)
{
    EXPECT_EQ(FONormalizeAngleTenths(-1), 3599);
    EXPECT_EQ(FONormalizeAngleTenths(3600), 0);
    EXPECT_EQ(FONormalizeAngleTenths(7201), 1);
    EXPECT_EQ(FONormalizeAngleTenths(-7200), 0);
    // INT_MIN % 3600 is -848, so the value expected here is 2752.
    EXPECT_EQ(FONormalizeAngleTenths(INT_MIN), FONormalizeAngleTenths(INT_MIN % 3600 + 3600));
    EXPECT_DOUBLE_EQ(FONormalizeAngleTenthsSigned(1800), -1800);
    EXPECT_DOUBLE_EQ(FONormalizeAngleTenthsSigned(1799), 1799);
    EXPECT_DOUBLE_EQ(FONormalizeAngleTenthsSigned(-1800), -1800);
    EXPECT_DOUBLE_EQ(FONormalizeAngleTenthsSigned(5400.5), -1799.5);
    EXPECT_DOUBLE_EQ(FONormalizeAngleTenthsSigned(1e300 * 10), 0);  // not finite: no endless loop
    // Y grows downwards, so a line pointing up gives -900. One pointing left would be 1800 and
    // wraps to -1800; two equal points have no direction and give 0.
    EXPECT_DOUBLE_EQ(FOGetLineAngleTenthsSigned(0, 0, 10, 10), 450);  // down to the right
    EXPECT_DOUBLE_EQ(FOGetLineAngleTenthsSigned(0, 0, 0, -5), -900);
    EXPECT_DOUBLE_EQ(FOGetLineAngleTenthsSigned(0, 0, -5, 0), -1800);
    EXPECT_DOUBLE_EQ(FOGetLineAngleTenthsSigned(3, 3, 3, 3), 0);
}

// Two strokes, a MoveTo and a LineTo for each, make the four calls counted here.
TEST_F(ShapeHandles, RotationCentreMarkIsAnX)
{
    auto p = NewBox(CRect(0, 0, 100, 50), TRUE);
    CRecordingDC dc(200, 200);
    p->DrawRotateCenter(&dc);
    std::vector<CString> lines;
    for (const CString& call : dc.GetCalls())
        if (call.Find(u"MoveTo") == 0 || call.Find(u"LineTo") == 0)
            lines.push_back(call);
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_TRUE(p->SetPropBool(P_ID_ROTATEPROTECT, TRUE));
    // Calls from the first drawing would otherwise remain and fail the check for an empty record.
    dc.ClearCalls();
    p->DrawRotateCenter(&dc);
    EXPECT_TRUE(dc.GetCalls().empty());
}

}  // namespace
