// The arc through two end points with a bulge: its anchor, the bulge handle, when it counts as
// straight, its record and its arrow ends.
#include "archive_bytes.h"
#include "dc.h"
#include "exception.h"
#include "figures/fobaseendobject.h"
#include "geometry/foarea.h"
#include "lines/foarcshape.h"
#include "page/fofactory.h"
#include "proxy/visualproxy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Notes whether the arc went to the proxy as a line or as a three-point arc.
class BulgeNotingProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(BulgeNotingProxy)
public:
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }
    void DrawLine(CDC* pDC, const POINT& a, const POINT& b) override
    {
        Calls().push_back("line");
        CFOPVisualProxy::DrawLine(pDC, a, b);
    }
    void DrawArc3Points(CDC* pDC, const POINT& a, const POINT& b, const POINT& c, const BOOL& bDirect) override
    {
        Calls().push_back("arc");
        CFOPVisualProxy::DrawArc3Points(pDC, a, b, c, bDirect);
    }
};
IMPLEMENT_DYNCREATE(BulgeNotingProxy, CFOPVisualProxy)

TEST(LinesBulge, AnchorsOfBulges)
{
    struct Case {
        int nBulge;
        CPoint anchor;
    } cases[] = {{20, {50, 20}}, {-20, {50, -20}}, {0, {50, 20}}};
    for (const Case& c : cases) {
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), c.nBulge);
        EXPECT_EQ(arc.GetAnchorPoint(), c.anchor) << c.nBulge;
    }
}

TEST(LinesBulge, DraggingTheAnchorSetsTheBulge)
{
    struct Case {
        const char* what;
        int dx, dy;
        double dBulge;
        CPoint anchor;
    } cases[] = {
        {"farther, sideways", 30, 15, 35.0, CPoint(50, 35)},
        {"across the chord", 0, -50, -30.0, CPoint(50, -30)},
        {"onto the chord", 0, -20, -1.0, CPoint(50, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), 20);
        arc.MoveAnchor(c.dx, c.dy);
        EXPECT_DOUBLE_EQ(std::fabs(arc.GetBulge()), std::fabs(c.dBulge));
        EXPECT_EQ(arc.GetBulge() < 0, c.dBulge < 0);
        EXPECT_EQ(arc.GetAnchorPoint(), c.anchor);
    }
}

TEST(LinesBulge, StraightBelowFiveDrawnAndSixHit)
{
    ASSERT_TRUE(FOSetVisualProxy(RUNTIME_CLASS(BulgeNotingProxy)));
    struct Case {
        int nBulge;
        const char* drawn;
        int nHitPieces;  // 1: the chord alone
    } cases[] = {{4, "line", 1}, {5, "arc", 1}, {6, "arc", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBulge);
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), c.nBulge);
        CRecordingDC dc(200, 200);
        BulgeNotingProxy::Calls().clear();
        arc.OnDrawFlat(&dc);
        ASSERT_EQ(BulgeNotingProxy::Calls().size(), 1u);
        EXPECT_EQ(BulgeNotingProxy::Calls()[0], c.drawn);
        CFOArea area;
        arc.BuildOutlineArea(&area);
        if (c.nHitPieces) {
            EXPECT_EQ(area.GetPieceCount(), c.nHitPieces);
        } else {
            EXPECT_GT(area.GetPieceCount(), 1);
        }
    }
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}

TEST(LinesBulge, ScalingKeepsTheBulge)
{
    CFOPArcShape arc;
    arc.CreateArc(CPoint(0, 0), CPoint(100, 0), 20);
    arc.Scale(2.0, 2.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(arc.GetBulge(), 20.0);
    EXPECT_DOUBLE_EQ(arc.AnchorDistanceFromBaseLine(), 20.0);
}

TEST(LinesBulge, RecordWritesBackAndCutsThrow)
{
    CFOPArcShape arc;
    arc.CreateArc(CPoint(0, 0), CPoint(100, 0), 20);
    arc.SetEndArrowType(3);
    arc.UpdateCursor();
    arc.MoveAnchor(0, 0);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { arc.Serialize(ar); });
    CFOPArcShape back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetAnchorPoint(), arc.GetAnchorPoint());
    ASSERT_TRUE(back.GetEndArrow());
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
    for (std::size_t n = 0; n < bytes.size(); n += 3) {
        CFOPArcShape cut;
        EXPECT_THROW(LoadBytes(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                               [&](CArchive& ar) { cut.Serialize(ar); }),
                     CArchiveException)
            << n;
    }
    // The bulge travels as a float.
    // A slanted chord makes the dragged distance a fraction.
    CFOPArcShape small;
    small.CreateArc(CPoint(0, 0), CPoint(100, 30), 20);
    small.MoveAnchor(3, 0);
    ASSERT_NE(small.GetBulge(), static_cast<double>(static_cast<float>(small.GetBulge())));
    const std::vector<BYTE> smallBytes = StoreBytes([&](CArchive& ar) { small.Serialize(ar); });
    CFOPArcShape smallBack;
    LoadBytes(smallBytes, [&](CArchive& ar) { smallBack.Serialize(ar); });
    EXPECT_EQ(smallBack.GetBulge(), static_cast<double>(static_cast<float>(small.GetBulge())));
    std::unique_ptr<CFODrawShape> made(FONewShapeOfType(47));
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CFOPArcShape");
}

TEST(LinesBulge, OneArrowHasOneEnd)
{
    for (int bulge : {2, 30}) {
        SCOPED_TRACE(bulge);
        CFOPArcShape arc;
        arc.CreateArc(CPoint(0, 0), CPoint(100, 0), bulge);
        arc.SetEndArrowType(3);
        arc.UpdateCursor();
        CRecordingDC dc(200, 200);
        arc.OnDrawFlat(&dc);
        // The end arrow is drawn at the first point and hit there too.
        EXPECT_EQ(arc.GetEndArrow()->m_ptTip, CPoint(0, 0));
        CFOArea area;
        arc.BuildOutlineArea(&area);
        EXPECT_EQ(arc.GetEndArrow()->m_ptTip, CPoint(0, 0));
    }
}
