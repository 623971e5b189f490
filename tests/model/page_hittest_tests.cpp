// The shape and port under a point, and the shapes collected near a point or in a rectangle.
#include "geometry/fopsimplepolygon.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "page_test_support.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A shape of a class built elsewhere, recognised by its class name.
class NamedShape : public CFODrawShape {
public:
    explicit NamedShape(const CRuntimeClass* pClass) : m_pClass(pClass) {}
    CRuntimeClass* GetRuntimeClass() const override { return const_cast<CRuntimeClass*>(m_pClass); }

private:
    const CRuntimeClass* m_pClass;
};

const CRuntimeClass kRectClass = {"CFORectShape", sizeof(NamedShape), 0xFFFF, nullptr, RUNTIME_CLASS(CFODrawShape)};
const CRuntimeClass kFrameClass = {"CFOFrameShape", sizeof(NamedShape), 0xFFFF, nullptr, RUNTIME_CLASS(CFODrawShape)};
// This record's base is the rectangle record, so a walk up the base chain from it also meets
// CFORectShape. That makes it a fair check that auto-font text is told apart from an ordinary
// rectangle.
const CRuntimeClass kAutoFontClass = {"CFOAutoFontTextShape", sizeof(NamedShape), 0xFFFF, nullptr, &kRectClass};
const CRuntimeClass kLineClass = {"CFOLineShape", sizeof(NamedShape), 0xFFFF, nullptr, RUNTIME_CLASS(CFODrawShape)};
const CRuntimeClass kLinkClass = {"CFOLinkShape", sizeof(NamedShape), 0xFFFF, nullptr, RUNTIME_CLASS(CFODrawShape)};

// An open line of a class built elsewhere.
class OpenLine : public NamedShape {
public:
    OpenLine(const CRuntimeClass* pClass, CPoint a, CPoint b) : NamedShape(pClass)
    {
        FOPPointList points;
        points.Add(a);
        points.Add(b);
        CreateFromPoints(points);
        UpdateBounds();
    }
    BOOL IsClosed() override { return FALSE; }
};

// A port: a small square around its point.
class TestPort : public CFODrawShape, public FOPortOps {
public:
    // The square reaches 2 units to each side: a port at (200, 150) spans 198 to 202 across and
    // 148 to 152 down.
    explicit TestPort(CPoint pt) : m_pt(pt) { MakeRect(*this, CRect(pt.x - 2, pt.y - 2, pt.x + 2, pt.y + 2)); }
    CFODrawShape* Copy() const override { return new TestPort(m_pt); }
    CPoint GetPortPoint() override { return m_pt; }
    BOOL IsLinkedTo(CFODrawShape*) override { return FALSE; }
    BOOL CanAcceptLink() override { return TRUE; }
    BOOL HasLink(CFODrawShape*) override { return FALSE; }
    void AddLink(CFODrawShape*) override {}
    void RemoveLink(CFODrawShape*) override {}
    void RemoveAllLinks() override {}
    void Init(int x, int y, CFODrawShape*) override { m_pt = CPoint(x, y); }
    void SetPortRatio(double, double) override {}
    // Hit inside its own square.
    BOOL HitTestPort(const CPoint& point, int) override
    {
        // All four sides count as inside, unlike CRect::PtInRect, which leaves out the right and
        // bottom sides. The second argument is ignored.
        const CRect rc = GetNormalBoundRect();
        return point.x >= rc.left && point.x <= rc.right && point.y >= rc.top && point.y <= rc.bottom;
    }

private:
    CPoint m_pt;
};

// Filled is a plain CFODrawShape; the other three are given brush type 0 and differ from each
// other only in the class record they report.
enum class Kind { Filled, Hollow, Frame, AutoFontHollow };

struct ShapeSpec {
    Kind kind;
    CRect rect;
    bool selectProtect = false;
    bool hidden = false;
};

// Returns a new shape that nothing owns yet; the callers here hand it to a page or to a composite.
CFODrawShape* MakeShape(const ShapeSpec& spec)
{
    CFODrawShape* pShape = nullptr;
    switch (spec.kind) {
    case Kind::Filled: pShape = new CFODrawShape; break;
    case Kind::Hollow: pShape = new NamedShape(&kRectClass); break;
    case Kind::Frame: pShape = new NamedShape(&kFrameClass); break;
    case Kind::AutoFontHollow: pShape = new NamedShape(&kAutoFontClass); break;
    }
    MakeRect(*pShape, spec.rect);
    if (spec.kind != Kind::Filled)
        pShape->SetBrushType(0);
    if (spec.selectProtect)
        pShape->SetPropBool(P_ID_SELECTPROTECT, TRUE);
    if (spec.hidden)
        pShape->SetPropBool(P_ID_VISIBLE, FALSE);
    return pShape;
}

class PageHitTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The options are global to the process, and TearDown runs even when an ASSERT stops a
        // test early, so a changed option cannot leak into the next test.
        FOGetGlobalResources().m_bHollowHitOption = TRUE;
        FOGetGlobalResources().m_bPortHitOption = TRUE;
    }

    // The shapes put on the page in order (the last on top).
    void Build(const std::vector<ShapeSpec>& specs)
    {
        for (const ShapeSpec& spec : specs) {
            CFODrawShape* pShape = MakeShape(spec);
            page.AddShape(pShape);
            shapes.push_back(pShape);
        }
    }
    int IndexOf(CFODrawShape* pShape) const
    {
        for (std::size_t i = 0; i < shapes.size(); ++i)
            if (shapes[i] == pShape)
                return static_cast<int>(i);
        // Null gives -1 and a pointer that is not in the vector gives -2, so a wrong shape cannot
        // pass for the expected "none".
        return pShape ? -2 : -1;
    }

    CFODataModel page;
    std::vector<CFODrawShape*> shapes;
};

// Runs two searches over each arrangement. HitTestShapes takes the upper shape first and passes
// through hollow ones; ShapeAtPoint takes the lower shape first and accepts a hollow one by its
// area. With a and b overlapping at (80, 80), the first gives index 1 and the second index 0.
TEST_F(PageHitTest, ShapeUnderPointTable)
{
    const CRect a(10, 10, 110, 110), b(60, 60, 160, 160);
    // The side at x = 10 is still hit at x = 14 and no longer at x = 15, which pins the reach at 4
    // units. Both searches pass over select-protected and hidden shapes, hence the -1 pairs at the
    // end.
    const struct {
        const char* name;
        std::vector<ShapeSpec> shapes;
        CPoint point;
        bool hollowOption;
        int hit;       // HitTestShapes: index of the shape, -1 none
        int atPoint;   // ShapeAtPoint
    } cases[] = {
        {"filled rectangle, inside", {{Kind::Filled, a}}, {60, 60}, true, 0, 0},
        {"filled rectangle, well outside", {{Kind::Filled, a}}, {130, 60}, true, -1, -1},
        {"unfilled rectangle, centre", {{Kind::Hollow, a}}, {60, 60}, true, -1, 0},
        {"unfilled rectangle, on its side", {{Kind::Hollow, a}}, {10, 60}, true, 0, 0},
        {"unfilled rectangle, half a hit width off its side", {{Kind::Hollow, a}}, {14, 60}, true, 0, 0},
        {"unfilled rectangle, past half a hit width", {{Kind::Hollow, a}}, {15, 60}, true, -1, 0},
        {"unfilled rectangle, hollow option off", {{Kind::Hollow, a}}, {60, 60}, false, 0, 0},
        {"frame shape is hollow even when filled", {{Kind::Frame, a}}, {60, 60}, true, -1, 0},
        {"auto-font text is never hollow", {{Kind::AutoFontHollow, a}}, {60, 60}, true, 0, 0},
        {"overlap: the upper one is hit, the lower one is at the point",
         {{Kind::Filled, a}, {Kind::Filled, b}}, {80, 80}, true, 1, 0},
        {"overlap: a hollow upper shape lets the lower one be hit",
         {{Kind::Filled, a}, {Kind::Hollow, b}}, {80, 80}, true, 0, 0},
        {"overlap: a select-protected upper shape is passed over",
         {{Kind::Filled, a}, {Kind::Filled, b, true}}, {80, 80}, true, 0, 0},
        {"select-protected alone", {{Kind::Filled, b, true}}, {130, 130}, true, -1, -1},
        {"hidden shape", {{Kind::Filled, a, false, true}}, {60, 60}, true, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One page serves the whole table, so shapes of the previous case must go or they would
        // lie under the point; the vector is cleared with it so that indexes start from 0 again.
        page.ResetContent();
        shapes.clear();
        FOGetGlobalResources().m_bHollowHitOption = c.hollowOption ? TRUE : FALSE;
        Build(c.shapes);
        EXPECT_EQ(IndexOf(page.HitTestShapes(c.point)), c.hit);
        EXPECT_EQ(IndexOf(page.ShapeAtPoint(c.point)), c.atPoint);

        CFOCompList list;
        for (CFODrawShape* p : shapes)
            list.AddTail(p);
        EXPECT_EQ(IndexOf(page.HitTestInList(&list, c.point)), c.hit) << "the same test over a list";
    }
}

TEST_F(PageHitTest, VisibleListIsRebuiltOnlyWhenStale)
{
    Build({{Kind::Filled, CRect(10, 10, 110, 110)}, {Kind::Filled, CRect(200, 10, 300, 110)}});
    ASSERT_EQ(page.HitTestShapes(CPoint(60, 60)), shapes[0]);
    EXPECT_EQ(page.ValidateShapeList(), 0) << "a current list is not rebuilt";
    EXPECT_EQ(page.GetShapeZIndex(shapes[1]), 1);

    // SetVisible takes a pointer to the flag, so the value needs a variable. Hiding the shape is
    // enough to make the list stale: no page function is called in between, yet the next
    // validation does rebuild.
    const BOOL bHide = FALSE;
    shapes[0]->SetVisible(&bHide);
    EXPECT_EQ(page.ValidateShapeList(), 2);
    EXPECT_EQ(page.HitTestShapes(CPoint(60, 60)), nullptr);
    EXPECT_EQ(page.HitTestShapes(CPoint(250, 60)), shapes[1]);
}

TEST_F(PageHitTest, SelectProtectedShapeIsStillListedNearAPoint)
{
    // The point (150, 150) lies in the second shape only. A hit test would pass over it because of
    // its protection, but the collecting search still lists it. The null result means no port was
    // found.
    Build({{Kind::Filled, CRect(10, 10, 110, 110)}, {Kind::Filled, CRect(60, 60, 160, 160), true}});
    CFOCompList near;
    near.AddTail(shapes[0]);  // emptied first
    EXPECT_EQ(page.CollectShapesNearPoint(CPoint(150, 150), &near, FALSE), nullptr);
    ASSERT_EQ(near.GetCount(), 1);
    EXPECT_EQ(near.GetHead(), shapes[1]);
}

TEST_F(PageHitTest, ChildOfACompositeIsHitBeforeTheComposite)
{
    // The children overlap between x = 30 and x = 40, so (35, 20) lies in both and only the search
    // order decides.
    auto* pComposite = new CFOCompositeShape;
    CFODrawShape* pLeft = MakeShape({Kind::Filled, CRect(0, 0, 40, 40)});
    CFODrawShape* pRight = MakeShape({Kind::Filled, CRect(30, 0, 70, 40)});
    pComposite->AddChild(pLeft);
    pComposite->AddChild(pRight);
    pComposite->UpdateBounds();
    page.AddShape(pComposite);
    const FOPRect square(31, 16, 39, 24);
    EXPECT_EQ(page.HitTestInComposite(pComposite, CPoint(35, 20), square), pRight) << "the last child first";
    pRight->SetPropBool(P_ID_SELECTPROTECT, TRUE);
    EXPECT_EQ(page.HitTestInComposite(pComposite, CPoint(35, 20), square), pLeft);
}

TEST_F(PageHitTest, TabOrderShapeNeedsTheProtectionPresentAndOff)
{
    // Identical rectangles leave the stacking order as the only difference. An absent property
    // counts as not taking part, so writing FALSE is not a wasted call: it brings the shape into
    // the search.
    Build({{Kind::Filled, CRect(10, 10, 110, 110)}, {Kind::Filled, CRect(10, 10, 110, 110)}});
    EXPECT_EQ(page.TabOrderShapeAtPoint(CPoint(50, 50)), nullptr) << "neither carries the property";
    shapes[0]->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
    EXPECT_EQ(page.TabOrderShapeAtPoint(CPoint(50, 50)), shapes[0]);
    shapes[1]->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
    EXPECT_EQ(page.TabOrderShapeAtPoint(CPoint(50, 50)), shapes[1]) << "the upper one";
}

TEST_F(PageHitTest, PortOfASmallOwnerIsMeasuredFromItsCentre)
{
    // The snap point is expected at the centre of a narrow owner and at the port's own point
    // otherwise. The 8 x 8 owner has its centre at (104, 104), distance 0. On the 40 x 40 owner
    // the port sits at (100, 100): 4 units off on both axes is too far, 2 and 1 are near enough.
    const struct {
        const char* name;
        CRect owner;
        CPoint point;
        bool found;
    } cases[] = {
        {"8 x 8 owner: its centre", CRect(100, 100, 108, 108), {104, 104}, true},
        {"40 x 40 owner: the port point, too far", CRect(100, 100, 140, 140), {104, 104}, false},
        {"40 x 40 owner: the port point, near", CRect(100, 100, 140, 140), {102, 101}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFODataModel localPage;
        auto* pOwner = new CFODrawPortsShape;
        MakeRect(*pOwner, c.owner);
        auto* pPort = new TestPort(c.owner.TopLeft());
        pOwner->AddPort(pPort);
        localPage.AddShape(pOwner);
        EXPECT_EQ(localPage.GetShapeSnapPoint(pPort, c.point),
                  c.owner.Width() < 10 ? pOwner->GetCenterOfBounds() : c.owner.TopLeft());
        EXPECT_EQ(localPage.PortNearPoint(c.point, 1), c.found ? pPort : nullptr);

        pOwner->SetPropBool(P_ID_SELECTPROTECT, TRUE);
        EXPECT_EQ(localPage.PortNearPoint(c.point, 1), nullptr) << "not on a select-protected owner";
        // Protection is lifted before the option is switched off, so that the next null can come
        // only from the option.
        pOwner->SetPropBool(P_ID_SELECTPROTECT, FALSE);
        FOGetGlobalResources().m_bPortHitOption = FALSE;
        EXPECT_EQ(localPage.PortNearPoint(c.point, 1), nullptr) << "port hit option off";
        FOGetGlobalResources().m_bPortHitOption = TRUE;
    }
}

// The ports of a group's hidden child are not found: the nearest port of a visible child is.
TEST_F(PageHitTest, PortNearPointPassesOverTheHiddenChildrenOfAGroup)
{
    auto* pComposite = new CFOCompositeShape;
    // Builds an owner with one port and hangs it in the composite. The order of the calls fixes
    // the child index: the second owner is child 1, the one hidden below.
    const auto child = [&](const CRect& rc, CPoint pt) {
        auto* pOwner = new CFODrawPortsShape;
        MakeRect(*pOwner, rc);
        auto* pPort = new TestPort(pt);
        pOwner->AddPort(pPort);
        pComposite->AddChild(pOwner);
        return pPort;
    };
    // Seen from (141, 120), this port is 1 unit away and the next one 0. Both are within reach, so
    // distance decides until one owner is hidden.
    TestPort* pShown = child(CRect(100, 100, 140, 140), CPoint(140, 120));
    TestPort* pHiddenPort = child(CRect(141, 100, 181, 140), CPoint(141, 120));
    pComposite->UpdateBounds();
    page.AddShape(pComposite);
    const CPoint at(141, 120);
    ASSERT_EQ(page.PortNearPoint(at, 1), pHiddenPort) << "the nearer port while both show";
    const BOOL bHidden = FALSE;
    pComposite->GetChildAt(1)->SetVisible(&bHidden);
    EXPECT_EQ(page.PortNearPoint(at, 1), pShown);
}

TEST_F(PageHitTest, PortUnderPointWhileThePageShowsPorts)
{
    auto* pOwner = new CFODrawPortsShape;
    MakeRect(*pOwner, CRect(100, 100, 200, 200));
    auto* pPort = new TestPort(CPoint(200, 150));
    pOwner->AddPort(pPort);
    page.AddShape(pOwner);
    // The last argument picks the rule. With FALSE the point must hit the port's own square, as
    // (201, 151) does; with TRUE the nearest port of the shape under the point is taken, here 50
    // units away.
    CFOCompList near;
    EXPECT_EQ(page.CollectShapesNearPoint(CPoint(201, 151), &near, FALSE), pPort);
    EXPECT_EQ(page.CollectShapesNearPoint(CPoint(150, 150), &near, FALSE), nullptr) << "exact hits only";
    EXPECT_EQ(page.CollectShapesNearPoint(CPoint(150, 150), &near, TRUE), pPort) << "nearest port inside the shape";
}

TEST_F(PageHitTest, CollectionsFollowTheProtections)
{
    Build({{Kind::Filled, CRect(0, 0, 10, 10)}, {Kind::Filled, CRect(20, 0, 30, 10)}, {Kind::Filled, CRect(40, 0, 50, 10)}});
    shapes[0]->SetPropBool(P_ID_DELETEPROTECT, TRUE);
    shapes[1]->SetPropBool(P_ID_PRINTPROTECT, TRUE);
    CFOCompList deletable, printable;
    // Both calls return 3, the number of shapes on the page, although each list gets only 2; the
    // number collected has to be read from the list.
    EXPECT_EQ(page.CollectDeletableShapes(&deletable), 3);
    EXPECT_EQ(page.CollectPrintableShapes(&printable), 3);
    ASSERT_EQ(deletable.GetCount(), 2);
    EXPECT_EQ(deletable.GetHead(), shapes[1]);
    ASSERT_EQ(printable.GetCount(), 2);
    EXPECT_EQ(printable.GetTail(), shapes[2]);

    CFOCompList inRect;
    // The third shape starts at x = 40, beyond the right side at 35. Here the result is the 2
    // shapes met, not the 3 on the page, and neither protection keeps a shape out.
    EXPECT_EQ(page.CollectShapesInRect(&inRect, CRect(-5, -5, 35, 15), FALSE, FALSE), 2);
}

TEST_F(PageHitTest, PageComputesNoLineBridges)
{
    Build({{Kind::Filled, CRect(0, 0, 10, 10)}});
    CFOCompList links;
    // A shape is put in first so that the empty list afterwards proves the call clears it.
    links.AddTail(shapes[0]);
    int nIndex = 7, nConnect = 0;
    EXPECT_EQ(page.CollectLinksNear(&links, nIndex, shapes[0]), 0);
    EXPECT_TRUE(links.IsEmpty());
    FOPPointList points;
    EXPECT_EQ(page.CollectBridgeCrossings(CPoint(0, 0), CPoint(10, 10), points, shapes[0]), 0);
    EXPECT_EQ(page.FindSegmentConnect(&links, nIndex, nConnect, shapes[0]), -1);
}

TEST_F(PageHitTest, OpenLineAtPointFromTheBottomUpSkippingLinks)
{
    // All three lines start at (10, 10), so the point touches each of them; the link lies lowest
    // and would come first if its class were not passed over.
    auto* pLink = new OpenLine(&kLinkClass, CPoint(10, 10), CPoint(10, 90));
    auto* pLower = new OpenLine(&kLineClass, CPoint(10, 10), CPoint(90, 10));
    auto* pUpper = new OpenLine(&kLineClass, CPoint(10, 10), CPoint(90, 90));
    page.AddShape(pLink);
    page.AddShape(pLower);
    page.AddShape(pUpper);
    page.AddShape(MakeShape({Kind::Filled, CRect(0, 0, 20, 20)}));
    EXPECT_EQ(page.OpenLineAtPoint(CPoint(10, 10), nullptr), pLower) << "closed shapes are no open lines";
    // The second argument is a shape to leave out, which moves the search on to the next line up.
    EXPECT_EQ(page.OpenLineAtPoint(CPoint(10, 10), pLower), pUpper);
    int nSegment = -1;
    EXPECT_EQ(page.OpenLineSegmentAtPoint(CPoint(10, 10), nSegment, pLower), pUpper);
    EXPECT_EQ(page.OpenLineAtPoint(CPoint(300, 300), nullptr), nullptr);
}

TEST_F(PageHitTest, CurrentMarkMovesToTheShape)
{
    Build({{Kind::Filled, CRect(0, 0, 10, 10)}, {Kind::Filled, CRect(20, 0, 30, 10)}});
    CFOCompList list;
    list.AddTail(shapes[0]);
    list.AddTail(shapes[1]);
    // Each call names the shape that is to hold the current mark; after the second call only the
    // last one named reads 1.
    page.ClearShapeMarks(&list, shapes[0]);
    page.ClearShapeMarks(&list, shapes[1]);
    EXPECT_EQ(shapes[0]->GetCurrentMark(), 0);
    EXPECT_EQ(shapes[1]->GetCurrentMark(), 1);
}

// A shape whose outline is the parts given.
class PartsShape : public CFODrawShape {
public:
    explicit PartsShape(std::vector<std::vector<POINT>> parts) : m_parts(std::move(parts)) {}
    // Adds one polygon for each part, empty ones included, so OutlineMeetsRect has to cope with a
    // polygon without points.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override
    {
        for (const std::vector<POINT>& part : m_parts) {
            FOPSimplePolygon polygon;
            polygon.AppendPointList(part);
            polygons.Insert(polygon);
        }
    }
    std::vector<std::vector<POINT>> m_parts;
};

// Every part of the outline with points counts, a part of one point as that point; an empty
// part is passed over.
TEST(PageOutlineMeetsRect, EveryPartWithPointsCounts)
{
    // The square from 0 to 30 encloses the rectangle without crossing its sides: as a line it does
    // not meet it, as an area it does.
    const CRect rect(10, 10, 20, 20);
    const struct {
        const char* name;
        std::vector<std::vector<POINT>> parts;
        BOOL bAsArea;
        BOOL bMeets;
    } cases[] = {
        {"a point inside", {{{15, 15}}}, FALSE, TRUE},
        {"a point inside, as area", {{{15, 15}}}, TRUE, TRUE},
        {"a point outside", {{{25, 15}}}, FALSE, FALSE},
        {"an empty part, then a point inside", {{}, {{12, 12}}}, FALSE, TRUE},
        {"a line across", {{{0, 15}, {30, 15}}}, FALSE, TRUE},
        {"a line beside", {{{0, 25}, {30, 25}}}, FALSE, FALSE},
        {"an area around, as line", {{{0, 0}, {30, 0}, {30, 30}, {0, 30}}}, FALSE, FALSE},
        {"an area around, as area", {{{0, 0}, {30, 0}, {30, 30}, {0, 30}}}, TRUE, TRUE},
    };
    for (const auto& c : cases) {
        PartsShape shape(c.parts);
        EXPECT_EQ(CFODataModel::OutlineMeetsRect(&shape, rect, c.bAsArea), c.bMeets) << c.name;
    }
    EXPECT_FALSE(CFODataModel::OutlineMeetsRect(nullptr, rect, TRUE));
}

}  // namespace
