// The canvas's commands on a real page: arranging, stacking order, paths and their booleans,
// point edits, distortions and the special handle modes. Each edit also checks that one undo
// takes it back.
#include "canvas_select_support.h"

#include "action/foactionhistory.h"
#include "action/foactionmacro.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "cmdtarget.h"
#include "geometry/fopsimplepolygon.h"
#include "kit/fopolytransform.h"
#include "lines/foarcshape.h"
#include "lines/foellipsearcs.h"
#include "lines/fopathshape.h"
#include "ports/fogroupshape.h"
#include "ports/foportshape.h"
#include "ports/fosubgraphshape.h"
#include "page/fofactory.h"
#include "page/foformprops.h"
#include "page/foportlinks.h"
#include "shape/fodrawportsshape.h"
#include "support/foglobals.h"
#include "support/fopcontainer.h"
#include "property/fopropids.h"
#include "uitypes.h"
#include "winapp.h"

#include "../support/scoped_restore.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace bg = boost::geometry;

namespace {

using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint>;
using BgMulti = bg::model::multi_polygon<BgPolygon>;

// Catches what an update handler decides: Enable and SetCheck store their argument in inherited
// members, so no menu is needed. Several tests first set m_bEnabled to the opposite of what they
// expect, so a handler that never calls Enable fails them.
class CmdUI : public CCmdUI {
public:
    explicit CmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
};

// A path of the points, open or closed; flags mark control points (2).
CFOPathShape* NewPath(const std::vector<POINT>& points, BOOL bClosed, const std::vector<BYTE>& flags = {})
{
    // The caller gets a bare pointer. Most tests hand it straight to the page or a group; one that
    // keeps the path off the page has to drop it through its reference count.
    auto* p = new CFOPathShape;
    std::vector<BYTE> f = flags;
    // CreateFromPointList gets one count for both arrays, so the flags must be as long as the
    // points. An empty list becomes all normal points, and a short one is padded with them.
    f.resize(points.size(), FOP_POINT_NORMAL);
    p->CreateFromPointList(points.data(), f.data(), static_cast<int>(points.size()), bClosed);
    return p;
}

// Lists four corners without repeating the first: Square(50, 50, 100) gives (50,50), (150,50),
// (150,150), (50,150). A path closed from it has a fifth point equal to the first, which the
// delete-point test picks as index 4.
std::vector<POINT> Square(int x, int y, int s) { return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}; }

// Area and hole count of a path's outline: outer rings and holes have opposite orientations.
struct AreaHoles {
    // Net area: the outer rings minus the holes, not negative for a proper outline whichever way
    // its rings run.
    double dArea = 0.0;
    int nHoles = 0;
};

// Gets the signed area of each ring by the shoelace formula and takes the sign of the largest ring
// as that of the outer rings. A 100-unit square with a 50-unit hole running the other way gives
// +10000 and -2500, so area 7500 and one hole. Reversing all the rings gives the same result, so
// the outline may come in either orientation.
AreaHoles MeasureOutline(const FOPSimpleCompositePolygon& polygons)
{
    std::vector<double> signedAreas;
    for (LONG i = 0; i < polygons.GetCount(); ++i) {
        const FOPSimplePolygon& p = *polygons.GetObject(i);
        double a = 0.0;
        for (LONG j = 0, n = p.GetPointCount(); j < n; ++j) {
            const POINT& u = p.GetPoint(j);
            // The index wraps so that the last point joins the first. If the outline already
            // repeats its first point, the extra edge has no length and adds 0.
            const POINT& v = p.GetPoint((j + 1) % n);
            // The conversion to double comes before the multiplication, so large coordinates can't
            // overflow an integer product.
            a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
        }
        signedAreas.push_back(a / 2.0);
    }
    AreaHoles r;
    // dOuterSign stays 0 when no ring has any area, so the result is then area 0 and no holes
    // instead of an arbitrary choice.
    double dOuterSign = 0.0, dLargest = 0.0;
    for (double a : signedAreas)
        if (std::abs(a) > dLargest) {
            dLargest = std::abs(a);
            dOuterSign = a > 0 ? 1.0 : -1.0;
        }
    // Multiplying by the outer sign makes outer rings count up and holes count down. Separate
    // pieces share the outer sign, so their areas add and none of them is taken for a hole.
    for (double a : signedAreas) {
        r.dArea += a * dOuterSign;
        if (a * dOuterSign < 0)
            ++r.nHoles;
    }
    return r;
}

// Builds the reference polygon from the same integer points that NewPath gets, so both sides of
// the comparison start from identical input.
BgPolygon ToBoost(const std::vector<POINT>& points)
{
    BgPolygon poly;
    for (const POINT& p : points)
        bg::append(poly.outer(), BgPoint(p.x, p.y));
    // Boost's default polygon wants a closed ring in clockwise order, while the input is open and
    // may run either way. Without this step areas could come out negative and the set operations
    // would be unreliable.
    bg::correct(poly);
    return poly;
}

// The Boost counterpart of MeasureOutline. bg::area already subtracts the inner rings, so only the
// holes need counting, piece by piece. An empty result gives area 0 and no holes.
AreaHoles MeasureBoost(const BgMulti& m)
{
    AreaHoles r;
    r.dArea = bg::area(m);
    for (const BgPolygon& p : m)
        r.nHoles += static_cast<int>(p.inners().size());
    return r;
}

// A random star-shaped polygon of integer points around the centre.
std::vector<POINT> RandomPolygon(std::mt19937& rng, int cx, int cy)
{
    // Both ends of each range are included: 5 to 9 corners, each 40 to 120 units from the centre.
    std::uniform_int_distribution<int> radius(40, 120), count(5, 9);
    const int n = count(rng);
    std::vector<POINT> points;
    for (int i = 0; i < n; ++i) {
        // The angles rise in equal steps of at most 72 degrees, so each ray from the centre meets
        // the outline once and the polygon can't cross itself, whatever radii are drawn.
        const double a = 2.0 * 3.14159265358979 * i / n;
        const int r = radius(rng);
        // Rounds to the nearest unit, since the path's points are integers. With centre (200,
        // 200), angle 0 and radius 100 the corner is (300, 200).
        points.push_back({cx + static_cast<int>(std::lround(r * std::cos(a))),
                          cy + static_cast<int>(std::lround(r * std::sin(a)))});
    }
    return points;
}

// The fixture for the command tests. It adds helpers to the page, core and history of SelectPage:
// one group fills or empties the page and the selection, the other reads back the undo history.
// Table-driven tests call ClearPage per row, because the fixture is built once per test and not
// once per row.
class CommandsPage : public SelectPage {
protected:
    // Runs again for each test, since googletest constructs a new fixture every time; the
    // registration therefore has to bear being repeated.
    CommandsPage() { FORegisterLineShapes(); }

    // Empties the page between rows but leaves the undo history as it is. Tests therefore compare
    // UndoCount with a value taken beforehand, or clear the history themselves.
    void ClearPage()
    {
        // The selection goes first, so that it holds no pointer to a shape that the loop below
        // takes off the page.
        core.ClearSelection(FALSE, TRUE, TRUE);
        while (page.GetShapeCount() > 0)
            page.RemoveShape(page.GetShapeAt(0));
    }
    // The number of steps that can be undone. Most checks look at the change in it: one more for a
    // recorded command, none for a command that had nothing to do.
    int UndoCount() { return History().GetUndoRing().GetCount(); }
    // The name of the step that the next undo would take back; peeking leaves the step in the
    // history.
    CString LastName() { return NameOf(History().PeekUndo()); }
    // Fills the selection list directly instead of calling AddToSelection. The list keeps the
    // order of the arguments, which matters to commands that work in selection order, such as the
    // automatic link.
    void Select(std::initializer_list<CFODrawShape*> shapes)
    {
        core.ClearSelection(FALSE, TRUE, TRUE);
        for (CFODrawShape* p : shapes)
            core.m_listSelected.AddTail(p);
    }
    // Appends in argument order and does not empty the list first. Operations that treat the first
    // shape specially, such as the subtraction in MergeShapes, depend on that order.
    static void Fill(CFOCompList& list, std::initializer_list<CFODrawShape*> shapes)
    {
        for (CFODrawShape* p : shapes)
            list.AddTail(p);
    }
    CFOPathShape* AddPath(CFOPathShape* p)
    {
        page.AddShape(p);
        return p;
    }
    // The shapes on the page that are paths.
    std::vector<CFOPathShape*> Paths()
    {
        // Looks at the page's own shapes only, from index 0 upwards; a path inside a group is not
        // found. A test can thus tell a shape converted to the top level from one still in its
        // group.
        std::vector<CFOPathShape*> paths;
        for (int i = 0; i < page.GetShapeCount(); ++i)
            if (auto* p = dynamic_cast<CFOPathShape*>(page.GetShapeAt(i)))
                paths.push_back(p);
        return paths;
    }
};

// ---------------------------------------------------------------------------------------
// Stacking order

TEST_F(CommandsPage, ZOrderOperationsMoveTheRightShapesAndUndoInOneStep)
{
    enum Op { kBackward, kForward, kReverse, kBehind };
    // Orders are written bottom first. Backward on {3, 4} slides d and e together below c: "a b d
    // e c f". Reverse on {4, 0, 2} takes the places 0, 2 and 4, held by a, c and e, and fills them
    // with e, c and a. Behind with {1, 4} and reference b puts e just under b, though b is in the
    // list too.
    const struct {
        const char* pszWhat;
        Op op;
        std::vector<int> list;  // z-indices, in list order
        // Read only by the kBehind rows; -1 in the others is never used as an index.
        int nReference;         // z-index of the reference shape
        const char* pszAfter;   // empty: no action, no undo entry
    } cases[] = {
        {"backward at the bottom", kBackward, {0, 1}, -1, ""},
        {"backward", kBackward, {3, 4}, -1, "a b d e c f"},
        {"forward of the topmost", kForward, {5}, -1, ""},
        {"reverse", kReverse, {2, 5}, -1, "a b f d e c"},
        {"reverse, list against z-order", kReverse, {5, 2}, -1, "a b f d e c"},
        {"reverse of three", kReverse, {4, 0, 2}, -1, "e b c d a f"},
        {"behind, reference in the list", kBehind, {1, 4}, 1, "a e b c d f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ClearPage();
        // Six new shapes named a to f, created in z-order, so a z-index from the table is also an
        // index into this vector.
        std::vector<TaggedShape*> shapes = AddRow(6);
        const std::string before = PageOrder(page);
        // Earlier rows leave entries in the history, so the count is taken anew for each row.
        const int nUndo = UndoCount();
        CFOCompList list;
        for (int z : c.list)
            list.AddTail(shapes[z]);
        if (c.op == kBackward)
            core.SendBackward(&list);
        else if (c.op == kForward)
            core.BringForward(&list);
        else if (c.op == kReverse)
            core.ReverseOrder(&list);
        else
            core.MoveBehindShape(&list, shapes[c.nReference]);
        // A command that can't move anything must leave both the order and the history alone;
        // otherwise the user would meet an undo step with no visible effect.
        if (*c.pszAfter == 0) {
            EXPECT_EQ(PageOrder(page), before);
            EXPECT_EQ(UndoCount(), nUndo);
            continue;
        }
        EXPECT_EQ(PageOrder(page), c.pszAfter);
        EXPECT_EQ(UndoCount(), nUndo + 1);
        History().UndoAction();
        EXPECT_EQ(PageOrder(page), before);
    }
}

// The topmost shape c goes below a, the lowest, and gives "c a b". The step must carry its own
// name and not that of one of the order commands.
TEST_F(CommandsPage, MoveBehindHasItsOwnUndoName)
{
    std::vector<TaggedShape*> s = AddRow(3);
    CFOCompList list;
    Fill(list, {s[2]});
    core.MoveBehindShape(&list, s[0]);
    EXPECT_EQ(PageOrder(page), "c a b");
    EXPECT_EQ(LastName(), CString(u"Move to behind object"));
}

// Grouping shapes that already share a composite must happen inside it. The group goes from two
// children to one, the new sub-graph, while the page still counts one shape; undo makes the group
// the direct parent of a and b again.
TEST_F(CommandsPage, MakeSubGraphOfShapesInOneCompositePutsItThere)
{
    auto* pGroup = new CFOGroupShape;
    pGroup->Create(CRect(0, 0, 100, 100), CString());
    auto* a = new TaggedShape("a", CRect(0, 0, 10, 10), &live);
    auto* b = new TaggedShape("b", CRect(20, 0, 30, 10), &live);
    pGroup->AddChild(a);
    pGroup->AddChild(b);
    page.AddShape(pGroup);
    CFOCompList list;
    Fill(list, {a, b});
    core.MakeSubGraph(&list);
    // These two are assertions because the head of the child list is read next and has to exist.
    ASSERT_EQ(page.GetShapeCount(), 1);
    ASSERT_EQ(pGroup->GetChildren()->GetCount(), 1);
    CFODrawShape* pSub = pGroup->GetChildren()->GetHead();
    EXPECT_TRUE(FOIsKindOfClassName(pSub, "CFOPSubGraphShape"));
    EXPECT_EQ(a->GetParentShape(), pSub);
    History().UndoAction();
    EXPECT_EQ(pGroup->GetChildren()->GetCount(), 2);
    EXPECT_EQ(a->GetParentShape(), pGroup);
}

// Two commands that raise a shape find c already on top, so they must neither reorder nor record.
// The third sends c to the bottom and shows the contrast: it does both and also ends the shear
// mode.
TEST_F(CommandsPage, OrderCommandsOnTheTopmostShapeLeaveEverythingAlone)
{
    std::vector<TaggedShape*> s = AddRow(3);
    Select({s[2]});
    // The shear mode serves as a probe: it must survive a command with no effect and end with one
    // that changes the order.
    core.m_bTransformShear = TRUE;
    const int nUndo = UndoCount();
    for (UINT nID : {41024u, 41026u}) {
        ASSERT_TRUE(core.OnOrderCommand(nID));
        EXPECT_EQ(PageOrder(page), "a b c");
        EXPECT_TRUE(core.m_bTransformShear);
    }
    EXPECT_EQ(UndoCount(), nUndo);
    ASSERT_TRUE(core.OnOrderCommand(41025));
    EXPECT_EQ(PageOrder(page), "c a b");
    EXPECT_FALSE(core.m_bTransformShear);
    EXPECT_EQ(LastName(), CString(u"Move shapes to bottom of shape"));
}

// Each order command is one step: a direct macro named after the command, run as one order batch,
// holding an index move for each shape whose place changes; undo and redo replay it exactly.
TEST_F(CommandsPage, OrderCommandsRecordOneBatchOfIndexMoves)
{
    // Each row gives the smallest set of index moves. Sending {3, 5} to the top moves only d, to
    // just below f. Sending {0, 3} to the bottom moves only d, since a is there already. Reversing
    // {0, 1, 2} swaps a and c while b keeps the middle place, so two moves are enough for three
    // shapes.
    const struct {
        UINT nID;
        std::vector<int> selected;  // z-indices
        const char* pszAfter;
        const char16_t* pszName;
        int nMoves;
    } cases[] = {
        {41024, {0, 2}, "b d e f a c", u"Moving shapes to top", 2},
        {41024, {3, 5}, "a b c e d f", u"Moving shapes to top", 1},  // f is in place already
        {41025, {3, 5}, "d f a b c e", u"Move shapes to bottom of shape", 2},
        {41025, {0, 3}, "a d b c e f", u"Move shapes to bottom of shape", 1},
        {41026, {0, 2}, "b a d c e f", u"Moving shapes to top of shape", 2},
        {41027, {1, 3}, "b a d c e f", u"Moving shapes to bottom", 2},
        {41224, {0, 1, 2}, "c b a d e f", u"Reverse Order of shapes", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nID);
        ClearPage();
        // With an empty history the count after the command must be exactly 1, so a command that
        // recorded one entry per shape would fail here.
        History().ClearActionHistory();
        std::vector<TaggedShape*> shapes = AddRow(6);
        for (int z : c.selected)
            core.AddToSelection(shapes[z]);
        ASSERT_TRUE(core.OnOrderCommand(c.nID));
        EXPECT_EQ(PageOrder(page), c.pszAfter);
        ASSERT_EQ(UndoCount(), 1);
        // The cast checks the macro's class as well, and the next line stops the test before a
        // null pointer is used.
        auto* pMacro = dynamic_cast<CFODirectActionMacro*>(History().PeekUndo());
        ASSERT_NE(pMacro, nullptr);
        EXPECT_EQ(NameOf(pMacro), CString(c.pszName));
        EXPECT_TRUE(pMacro->IsOrderBatch());
        ASSERT_EQ(pMacro->GetChildren().GetCount(), c.nMoves);
        // Looks at the first and the last child only; in a row with a single move both are the
        // same action.
        for (CFOBaseAction* pChild : {pMacro->GetChildren().GetHead(), pMacro->GetChildren().GetTail()})
            EXPECT_EQ(pChild->GetActionType(), FO_ACTION_CHANGE_ORD_NUM);
        History().UndoAction();
        EXPECT_EQ(PageOrder(page), "a b c d e f");
        // Redo must reach the same order as the command did, though it replays the recorded index
        // moves and doesn't run the command again.
        History().RedoAction();
        EXPECT_EQ(PageOrder(page), c.pszAfter);
    }
}
// ---------------------------------------------------------------------------------------
// Aligning and distributing

TEST_F(CommandsPage, DistributionMovesOnlyTheInnerShapes)
{
    const struct {
        const char* pszWhat;
        // Chooses what is spaced evenly: 1 the left edges, 2 the centres, 3 the gaps. For the left
        // edges, 0 and 101 have their middle at 50.5; adding 0.5 and truncating gives 51.
        int nHorz;
        CRect rcMiddle;  // the middle shape; the others are (0, 0, 10, 10) and (101, 0, 111, 10)
        CRect rcAfter;
    } cases[] = {
        // Centres 5 and 106: the middle centre goes to 55.5 plus 0.5, truncated: 56.
        {"by centres", 2, CRect(30, 0, 40, 10), CRect(51, 0, 61, 10)},
        // Span 112, sizes 3 x 11: gap 39.5; the middle centre at 5 + 11 + 39.5 = 55.5 -> 56.
        {"equal gaps", 3, CRect(15, 0, 25, 10), CRect(51, 0, 61, 10)},
        {"by left edges", 1, CRect(70, 0, 80, 10), CRect(51, 0, 61, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ClearPage();
        TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
        TaggedShape* b = Add("b", c.rcMiddle);
        TaggedShape* z = Add("c", CRect(101, 0, 111, 10));
        // Selected from right to left on purpose: which shapes are the outer ones must come from
        // their positions and not from the selection order.
        Select({z, b, a});
        core.DistributeShapes(c.nHorz, 0);
        // The outer two define the span, so they must stay exactly where they were; only b may
        // move.
        EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 10, 10));
        EXPECT_EQ(BoundsOf(z), Bounds(101, 0, 111, 10));
        EXPECT_EQ(BoundsOf(b), Bounds(c.rcAfter));
        History().UndoAction();
        EXPECT_EQ(BoundsOf(b), Bounds(c.rcMiddle));
    }
}

// Shapes are packed from the leftmost one, sorted by left edge and not by selection order (c, a,
// b). a stays at 0 to 10, b with width 30 goes to 10 to 40, and c with width 20 to 40 to 60. The
// vertical positions don't change.
TEST_F(CommandsPage, HorizontalAdjacentTouchesInLeftEdgeOrder)
{
    TaggedShape* c = Add("c", CRect(200, 40, 220, 50));
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    TaggedShape* b = Add("b", CRect(50, 20, 80, 30));
    Select({c, a, b});
    core.ArrangeAdjacentX();
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 10, 10));
    EXPECT_EQ(BoundsOf(b), Bounds(10, 20, 40, 30));
    EXPECT_EQ(BoundsOf(c), Bounds(40, 40, 60, 50));
    History().UndoAction();
    EXPECT_EQ(BoundsOf(c), Bounds(200, 40, 220, 50));
}

// A single shape has no other to align with, so the canvas edge is used and its left side goes
// from 50 to 0. In the second part a and b share the left edge 50 already, so no undo step may
// appear.
TEST_F(CommandsPage, AlignmentToTheCanvasAndOfAlignedShapes)
{
    TaggedShape* a = Add("a", CRect(50, 50, 60, 60));
    Select({a});
    core.AlignShapes(1, 0, FALSE);
    EXPECT_EQ(BoundsOf(a), Bounds(0, 50, 10, 60));
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(50, 50, 60, 60));

    TaggedShape* b = Add("b", CRect(50, 80, 70, 90));
    Select({a, b});
    const int nUndo = UndoCount();
    core.AlignShapes(1, 0, FALSE);
    EXPECT_EQ(UndoCount(), nUndo);
}

// When both directions are given, the two texts follow each other with no separator, the vertical
// one first. The pair (1, 2) yields None although (1, 0) has a name, so a code without a text
// makes the whole result None. The strings are compared letter for letter.
TEST_F(CommandsPage, AlignmentNames)
{
    EXPECT_EQ(CFOViewCore::GetAlignShapesName(3, 3),
              CString(u"Align center the selected shapes veritcally\nAlign Middle"
                      u"Align center the selected shapes horizontally\nAlign Center"));
    EXPECT_EQ(CFOViewCore::GetAlignShapesName(1, 2), CString(u"None"));
    EXPECT_EQ(CFOViewCore::GetAlignShapesName(1, 0), CString(u"Align left the selected shapes\nAlign Left"));
}

// The command is offered for two free shapes and withdrawn as soon as one of them is protected
// against moving, since only one is then left to align.
TEST_F(CommandsPage, AlignCommandsNeedTwoMovableShapes)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    TaggedShape* b = Add("b", CRect(50, 50, 60, 60));
    Select({a, b});
    CmdUI ui(41012);
    ASSERT_TRUE(core.OnUpdateArrangeCommand(&ui));
    EXPECT_TRUE(ui.m_bEnabled);
    b->SetPropBool(P_ID_MOVEPROTECT, TRUE);
    // The protection was set on the shape and not through the selection, so the list's gathered
    // stats must be dropped for the next update to see it.
    core.m_listSelected.InvalidateStats();
    core.OnUpdateArrangeCommand(&ui);
    EXPECT_FALSE(ui.m_bEnabled);
    // An id outside the arrange commands must be reported as not handled.
    CmdUI other(1);
    EXPECT_FALSE(core.OnUpdateArrangeCommand(&other));
}

// Which arrange commands a selection enables: each row names a command, the shapes selected (a
// letter per shape: p plain, m move-protected, r resize-protected, t rotate-protected, l locked),
// whether the page is in design mode, and the expected state.
TEST_F(CommandsPage, ArrangeCommandsAreEnabledByWhatTheSelectionAllows)
{
    struct Row {
        UINT nID;
        const char* shapes;
        bool bDesign;
        bool bEnabled;
    };
    // The rows differ by one condition at a time. One resize-protected shape is enough to disable
    // 41022, 41020 wants three shapes where 41012 wants two, and 41337 accepts two move-protected
    // shapes. An empty string stands for an empty selection.
    const Row rows[] = {
        {41012, "pp", true, true},    {41012, "p", true, false},   {41012, "pp", false, false},
        {41018, "p", true, true},     {41018, "m", true, false},   {41018, "", true, false},
        {41022, "pp", true, true},    {41022, "pr", true, false},  {41020, "ppp", true, true},
        {41020, "pp", true, false},   {41116, "p", true, true},    {41116, "r", true, false},
        {41117, "l", true, false},    {41116, "", true, false},    {41118, "p", true, true},
        {41119, "t", true, false},    {41118, "l", true, false},   {41118, "", true, false},
        {41118, "p", false, false},   {41089, "p", true, true},    {41092, "m", true, false},
        {41337, "mm", true, true},    {41338, "p", true, false},
    };
    for (const Row& row : rows) {
        ClearPage();
        // Each row is built in design mode, whatever the row before left behind; the row's own
        // mode is set only just before the update call.
        page.SetDesignMode(TRUE);
        std::vector<CFODrawShape*> picked;
        int x = 0;
        // The step of 20 leaves a gap between shapes 10 units wide, so none of them overlap.
        for (const char* c = row.shapes; *c; ++c, x += 20) {
            TaggedShape* p = Add(std::string(1, *c), CRect(x, 0, x + 10, 10));
            // The letter p, or any letter without an entry, gives 0, and then no property is set.
            const int nProp = *c == 'm' ? P_ID_MOVEPROTECT
                              : *c == 'r' ? P_ID_RESIZEPROTECT
                              : *c == 't' ? P_ID_ROTATEPROTECT
                              : *c == 'l' ? P_ID_LOCK
                                          : 0;
            if (nProp)
                p->SetPropBool(nProp, TRUE);
            picked.push_back(p);
        }
        core.ClearSelection(FALSE, TRUE, TRUE);
        for (CFODrawShape* p : picked)
            core.m_listSelected.AddTail(p);
        // The list was filled directly, so its stats have to be marked stale before the handler
        // reads them.
        core.m_listSelected.InvalidateStats();
        page.SetDesignMode(row.bDesign ? TRUE : FALSE);
        CmdUI ui(row.nID);
        // Starts from the wrong answer, so the row passes only if the handler sets the state
        // itself.
        ui.m_bEnabled = !row.bEnabled;
        EXPECT_TRUE(core.OnUpdateArrangeCommand(&ui)) << row.nID;
        EXPECT_EQ(ui.m_bEnabled != FALSE, row.bEnabled) << row.nID << " on \"" << row.shapes << "\""
                                                       << (row.bDesign ? "" : " outside design mode");
    }
}

// A 40 by 20 box turned by a quarter about its centre (20, 10) becomes 20 by 40: x from 10 to 30
// and y from -10 to 30. The bounds are the same for either direction, so the angle is what shows
// the sense of the turn; it is in tenths of a degree, 900 for 90.
TEST_F(CommandsPage, RotateLeftOnAnUpwardPageTurnsByAQuarterForward)
{
    TaggedShape* a = Add("a", CRect(0, 0, 40, 20));
    Select({a});
    core.SetYDirection(-1);
    ASSERT_TRUE(core.OnArrangeCommand(41118));
    // A quarter turn forward about the centre (20, 10) on a y-up page.
    EXPECT_EQ(BoundsOf(a), Bounds(10, -10, 30, 30));
    EXPECT_NEAR(a->GetRotateAngle(), 900, 1);
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(0, 0, 40, 20));
}

// Of the four selected shapes only b has no centre port. It is passed over without breaking the
// chain, so the links are a to c and c to d.
TEST_F(CommandsPage, AutomaticLinkJoinsTheCentrePortsInSelectionOrder)
{
    FORegisterPortShapes();
    // Makes a 100 by 50 box starting at x, with a port in its middle if asked. For x = 400 the
    // port is at (450, 25).
    auto owner = [&](int x, bool bCentre) {
        auto* p = new CFODrawPortsShape;
        FOPPointList points;
        for (const CPoint& pt : {CPoint(x, 0), CPoint(x + 100, 0), CPoint(x + 100, 50), CPoint(x, 50)})
            points.Add(pt);
        p->CreateFromPoints(points);
        p->UpdateBounds();
        if (bCentre) {
            auto* pPort = new CFOPortShape;
            pPort->Init(x + 50, 25, p);
            p->AddPort(pPort);
            // The ratios put the port at half the width and half the height, which agrees with the
            // position given to Init.
            pPort->SetPortRatio(0.5, 0.5);
        }
        page.AddShape(p);
        return p;
    };
    CFODrawPortsShape* a = owner(0, true);
    CFODrawPortsShape* b = owner(200, false);
    CFODrawPortsShape* c = owner(400, true);
    CFODrawPortsShape* d = owner(600, true);
    Select({a, b, c, d});
    CmdUI ui(41266);
    core.OnUpdateArrangeCommand(&ui);
    EXPECT_TRUE(ui.m_bEnabled);
    core.OnArrangeCommand(41266);
    std::vector<std::pair<CFODrawShape*, CFODrawShape*>> ends;
    // Links are shapes on the page too. FOAsLink gives null for the boxes, so only the new links
    // are collected, in page order, which must match the selection order.
    for (int i = 0; i < page.GetShapeCount(); ++i)
        if (FOLinkOps* pLink = FOAsLink(page.GetShapeAt(i))) {
            ends.emplace_back(pLink->GetStartPort(), pLink->GetEndPort());
            EXPECT_EQ(page.GetShapeAt(i)->GetPropEndArrow(), 3);
        }
    const std::vector<std::pair<CFODrawShape*, CFODrawShape*>> expected = {
        {a->GetCenterPort(), c->GetCenterPort()}, {c->GetCenterPort(), d->GetCenterPort()}};
    EXPECT_EQ(ends, expected);
    // Both links must go in a single undo, bringing the page from six shapes back to four.
    History().UndoAction();
    EXPECT_EQ(page.GetShapeCount(), 4);
}

// ---------------------------------------------------------------------------------------
// Paths

TEST_F(CommandsPage, ConnectLinesClosesOnlyWhenTheFreeEndsAreNear)
{
    // The two paths already share (100, 0), so what counts is the distance from the start (0, 0)
    // to the free end of the second path, taken as the sum of both differences. At 10 the ends
    // merge at the midpoint of (0, 0) and (6, 4), which is (3, 2); at 11 they are left apart.
    const struct {
        POINT end;
        int nKind;
        // Where the first and last point must both lie once the path is closed; not checked in the
        // open row.
        POINT first;
    } cases[] = {
        {{6, 4}, 5, {3, 2}},   // |dx| + |dy| = 10: both ends meet at the midpoint
        {{7, 4}, 4, {0, 0}},   // 11: stays open
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end.x);
        ClearPage();
        CFOPathShape* a = AddPath(NewPath({{0, 0}, {50, 0}, {100, 0}}, FALSE));
        CFOPathShape* b = AddPath(NewPath({{100, 0}, {100, 100}, c.end}, FALSE));
        Select({a, b});
        core.OnConnectLines();
        ASSERT_EQ(page.GetShapeCount(), 1);
        auto* pPath = dynamic_cast<CFOPathShape*>(page.GetShapeAt(0));
        ASSERT_NE(pPath, nullptr);
        // Compares two yes-or-no answers: the kinds 5 and 2 both count as closed, so a closed row
        // accepts either and the open row neither.
        EXPECT_EQ(pPath->GetPathKind() == 5 || pPath->GetPathKind() == 2, c.nKind == 5);
        const FOPSimplePolygon& p = *pPath->GetPathOutline().GetObject(0);
        const POINT first = p.GetPoint(0), last = p.GetPoint(p.GetPointCount() - 1);
        if (c.nKind == 5) {
            EXPECT_EQ(first.x, c.first.x);
            EXPECT_EQ(first.y, c.first.y);
            EXPECT_EQ(last.x, c.first.x);
            EXPECT_EQ(last.y, c.first.y);
        }
        EXPECT_EQ(LastName(), CString(u"Combine shapes"));
        History().UndoAction();
        EXPECT_EQ(page.GetShapeCount(), 2);
    }
}

// The combined path takes its look from the first shape in the list, whose fill is black here, but
// the black must arrive as white.
TEST_F(CommandsPage, CombinedShapeTurnsABlackFillWhite)
{
    CFOPathShape* a = AddPath(NewPath(Square(0, 0, 10), TRUE));
    CFOPathShape* b = AddPath(NewPath(Square(20, 0, 10), TRUE));
    a->SetPropColor(P_ID_BK_COLOR, 0);
    CFOCompList list;
    Fill(list, {a, b});
    EXPECT_EQ(core.CombineShapes(&list, 0), 1);
    ASSERT_EQ(page.GetShapeCount(), 1);
    // Starts as black, so a white result can only come from the property that is read.
    COLORREF cr = 0;
    ASSERT_TRUE(page.GetShapeAt(0)->GetPropColor(cr, P_ID_BK_COLOR));
    EXPECT_EQ(cr, 0xFFFFFFu);
}

// Close, Ungroup and Ungroup SubGraph follow what the selection holds: one open outline, a group,
// a sub-graph (which is no group).
TEST_F(CommandsPage, CloseAndUngroupFollowTheKindsOfTheSelection)
{
    // The same four points, once open and once closed. Close must tell them apart by the path's
    // state and not by its shape.
    CFOPathShape* pOpen = AddPath(NewPath(Square(0, 0, 10), FALSE));
    CFOPathShape* pClosed = AddPath(NewPath(Square(20, 0, 10), TRUE));
    auto* pGroup = new CFOGroupShape;
    pGroup->AddChild(NewPath(Square(40, 0, 10), TRUE));
    pGroup->UpdateBounds();
    page.AddShape(pGroup);
    auto* pSubGraph = new CFOPSubGraphShape;
    page.AddShape(pSubGraph);
    struct Case {
        const char* name;
        std::vector<CFODrawShape*> selection;
        // The expected state of the three commands 41218, 41029 and 41274, in this order. Close
        // needs exactly one open outline, so adding a second shape switches it off. The two
        // ungroup commands are independent and can both be on.
        bool bClose, bUngroup, bUngroupSubGraph;
    };
    const Case cases[] = {
        {"an open outline", {pOpen}, true, false, false},
        {"a closed outline", {pClosed}, false, false, false},
        {"an open outline and another", {pOpen, pClosed}, false, false, false},
        {"a group", {pGroup}, false, true, false},
        {"a sub-graph", {pSubGraph}, false, false, true},
        {"both", {pGroup, pSubGraph}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.ClearSelection(FALSE, TRUE, FALSE);
        for (CFODrawShape* p : c.selection)
            core.AddToSelection(p);
        for (const auto& [nID, bOn] : {std::pair{41218u, c.bClose}, std::pair{41029u, c.bUngroup},
                                       std::pair{41274u, c.bUngroupSubGraph}}) {
            CmdUI ui(nID);
            // Set to the opposite of the expected state, so a handler that leaves the state alone
            // is noticed.
            ui.m_bEnabled = !bOn;
            ASSERT_TRUE(core.OnUpdateOrderCommand(&ui));
            EXPECT_EQ(static_cast<bool>(ui.m_bEnabled), bOn) << nID;
        }
    }
}

// Break is offered for a path of two outlines (what Combine makes), not for one of a single
// outline.
TEST_F(CommandsPage, BreakIsEnabledForACompoundPathOnly)
{
    CFOPathShape* a = AddPath(NewPath(Square(0, 0, 10), TRUE));
    CFOPathShape* b = AddPath(NewPath(Square(20, 0, 10), TRUE));
    CFOPathShape* single = AddPath(NewPath(Square(60, 0, 10), TRUE));
    // Selects just the one shape and asks the update handler directly, so each call is independent
    // of what was selected before.
    auto breakEnabled = [&](CFODrawShape* pShape) {
        core.ClearSelection(FALSE, TRUE, FALSE);
        core.AddToSelection(pShape);
        CmdUI ui(0);
        core.OnUpdateBreakLine(&ui);
        return ui.m_bEnabled;
    };
    EXPECT_FALSE(breakEnabled(single));
    CFOCompList list;
    Fill(list, {a, b});
    ASSERT_EQ(core.CombineShapes(&list, 0), 1);
    CFODrawShape* pCombined = nullptr;
    // Combining replaces a and b by a new shape whose pointer isn't returned, so it is found as
    // the one on the page that isn't single.
    for (int i = 0; i < page.GetShapeCount(); ++i)
        if (page.GetShapeAt(i) != single)
            pCombined = page.GetShapeAt(i);
    ASSERT_NE(pCombined, nullptr);
    EXPECT_TRUE(breakEnabled(pCombined));
}

// Boost.Geometry serves as an independent reference. Area and hole count are compared instead of
// points, because two right answers may start at different corners, run in different directions or
// carry extra points on an edge.
TEST_F(CommandsPage, BooleanOperationsMatchBoostGeometry)
{
    // A fixed seed gives the same random polygons on each run of a build, so a failure reported by
    // its input number can be reproduced.
    std::mt19937 rng(95);
    std::vector<std::pair<std::vector<POINT>, std::vector<POINT>>> inputs = {
        {Square(0, 0, 100), Square(50, 50, 100)},   // overlapping squares
        {Square(0, 0, 100), Square(25, 25, 50)},    // one inside the other: a hole
        {Square(0, 0, 100), Square(0, 0, 100)},     // one on top of the other
        // A bar across the legs of a U and the gap between them.
        {{{0, 0}, {300, 0}, {300, 300}, {200, 300}, {200, 100}, {100, 100}, {100, 300}, {0, 300}},
         {{50, 200}, {250, 200}, {250, 250}, {50, 250}}},
        // Two corners of the first touch the second, which it crosses elsewhere.
        {{{900, 500}, {500, 800}, {200, 500}, {500, 300}},
         {{800, 500}, {700, 800}, {400, 800}, {200, 500}, {200, 0}, {700, 200}}},
    };
    // The centres are 60 and 30 units apart, less than the largest radius, so that the random
    // pairs meet in varied ways.
    for (int i = 0; i < 4; ++i)
        inputs.emplace_back(RandomPolygon(rng, 200, 200), RandomPolygon(rng, 260, 230));
    for (size_t n = 0; n < inputs.size(); ++n) {
        // Operation 0 is union, 1 the first minus the second, 2 intersection. With the U and the
        // bar, the union has area 70000 + 10000 - 5000 = 75000 and encloses a hole of 100 by 100,
        // while the intersection is two separate 50 by 50 pieces with area 5000 in one path.
        for (int nOp = 0; nOp < 3; ++nOp) {
            SCOPED_TRACE(testing::Message() << "input " << n << ", operation " << nOp);
            ClearPage();
            CFOPathShape* a = AddPath(NewPath(inputs[n].first, TRUE));
            CFOPathShape* b = AddPath(NewPath(inputs[n].second, TRUE));
            CFOCompList list;
            Fill(list, {a, b});
            core.MergeShapes(&list, nOp);
            const BgPolygon pa = ToBoost(inputs[n].first), pb = ToBoost(inputs[n].second);
            BgMulti expected;
            if (nOp == 0)
                bg::union_(pa, pb, expected);
            else if (nOp == 1)
                bg::difference(pa, pb, expected);
            else
                bg::intersection(pa, pb, expected);
            const AreaHoles want = MeasureBoost(expected);
            // The exact comparison with 0 is meant for an empty result, whose area is a plain 0.
            // Two identical squares under operation 1 come here.
            if (want.dArea == 0.0) {
                // Nothing is left: the shapes go and no path takes their place.
                EXPECT_EQ(page.GetShapeCount(), 0);
            } else {
                ASSERT_EQ(page.GetShapeCount(), 1);
                auto* pPath = dynamic_cast<CFOPathShape*>(page.GetShapeAt(0));
                ASSERT_NE(pPath, nullptr);
                // One path must hold all the pieces and holes of the result, so the measure runs
                // over all its outlines together.
                const AreaHoles got = MeasureOutline(pPath->GetPathOutline());
                // Crossing points are truncated to whole units.
                EXPECT_NEAR(got.dArea, want.dArea, 4.0 + 0.01 * want.dArea);
                EXPECT_EQ(got.nHoles, want.nHoles);
            }
            // Checked in both branches: the step is recorded even when the operation leaves
            // nothing, since undo still has to bring the two shapes back.
            EXPECT_EQ(LastName(), CString(u"Merge shapes"));
            History().UndoAction();
            EXPECT_EQ(page.GetShapeCount(), 2);
        }
    }
}

// b carries the current mark, so a is cut from b although a is selected first. b spans x from 50
// to 150 and a covers up to 100, which leaves 100 to 150; subtracting the other way round would
// leave 0 to 50.
TEST_F(CommandsPage, ThePrimaryShapeIsTheMinuend)
{
    CFOPathShape* a = AddPath(NewPath(Square(0, 0, 100), TRUE));
    CFOPathShape* b = AddPath(NewPath(Square(50, 0, 100), TRUE));
    b->SetCurrentMark(TRUE);
    Select({a, b});
    ASSERT_TRUE(core.OnPointEditCommand(41208));
    ASSERT_EQ(page.GetShapeCount(), 1);
    auto* pPath = dynamic_cast<CFOPathShape*>(page.GetShapeAt(0));
    ASSERT_NE(pPath, nullptr);
    EXPECT_EQ(Bounds(pPath->GetBoundRect()), Bounds(100, 0, 150, 100));
}

// Converting one child takes it out of its group: the page then holds the group and the new path,
// and the group keeps only b. A single undo must reverse both the new path and the change in the
// group.
TEST_F(CommandsPage, AShapeInACompositeConvertsToTheTopLevel)
{
    auto* pGroup = new CFOGroupShape;
    pGroup->Create(CRect(0, 0, 100, 100), CString());
    auto* a = new TaggedShape("a", CRect(0, 0, 10, 10), &live);
    auto* b = new TaggedShape("b", CRect(20, 0, 30, 10), &live);
    pGroup->AddChild(a);
    pGroup->AddChild(b);
    page.AddShape(pGroup);
    CFOCompList list;
    Fill(list, {a});
    core.ConvertToPath(&list);
    EXPECT_EQ(page.GetShapeCount(), 2);
    EXPECT_EQ(Paths().size(), 1u);
    EXPECT_EQ(pGroup->GetChildren()->GetCount(), 1);
    EXPECT_EQ(LastName(), CString(u"Convert to path"));
    History().UndoAction();
    EXPECT_EQ(page.GetShapeCount(), 1);
    EXPECT_EQ(pGroup->GetChildren()->GetCount(), 2);
}

// The second argument of CanDismantle asks for splitting into segments when TRUE and into whole
// outlines when FALSE. A group is refused both ways, even though one of its children is a path,
// and a path with a control point can't be split into straight segments.
TEST_F(CommandsPage, DismantleRefusals)
{
    auto* pGroup = new CFOGroupShape;
    pGroup->Create(CRect(0, 0, 100, 100), CString());
    pGroup->AddChild(NewPath(Square(0, 0, 10), TRUE));
    pGroup->AddChild(new TaggedShape("a", CRect(20, 0, 30, 10), &live));
    page.AddShape(pGroup);
    EXPECT_EQ(core.CanDismantle(pGroup, FALSE), 0);
    EXPECT_EQ(core.CanDismantle(pGroup, TRUE), 0);

    CFOPathShape* pCurve = AddPath(NewPath({{0, 0}, {10, 10}, {20, 0}}, FALSE, {0, FOP_POINT_CONTROL, 0}));
    EXPECT_EQ(core.CanDismantle(pCurve, TRUE), 0);
    CFOPathShape* pLine = AddPath(NewPath({{0, 0}, {10, 10}, {20, 0}}, FALSE));
    EXPECT_EQ(core.CanDismantle(pLine, TRUE), 1);
    // Three points make two segments, and these replace the one line, hence one shape more.
    const int nShapes = page.GetShapeCount();
    CFOCompList list;
    Fill(list, {pLine});
    core.DismantleShapes(&list, TRUE);
    EXPECT_EQ(page.GetShapeCount(), nShapes + 1);  // two segments for the line
    History().UndoAction();
    EXPECT_EQ(page.GetShapeCount(), nShapes);
}

// Combine followed by dismantle must come back to the same bounds. The FALSE mode is used, which
// cuts between outlines and leaves each square whole.
TEST_F(CommandsPage, DismantlingACombinedPathGivesBackItsOutlines)
{
    CFOPathShape* a = AddPath(NewPath(Square(0, 0, 10), TRUE));
    CFOPathShape* b = AddPath(NewPath(Square(20, 0, 10), TRUE));
    // Taken before the combine, because a and b leave the page with it.
    const std::vector<Bounds> outlines = {BoundsOf(a), BoundsOf(b)};
    CFOCompList list;
    Fill(list, {a, b});
    ASSERT_EQ(core.CombineShapes(&list, 0), 1);
    ASSERT_EQ(page.GetShapeCount(), 1);
    CFODrawShape* pCombined = page.GetShapeAt(0);
    EXPECT_EQ(core.CanDismantle(pCombined, FALSE), 1);
    CFOCompList combined;
    Fill(combined, {pCombined});
    core.DismantleShapes(&combined, FALSE);
    std::vector<Bounds> pieces;
    for (CFOPathShape* p : Paths())
        pieces.push_back(BoundsOf(p));
    // Sorted by left edge, so the test doesn't depend on the order in which the pieces are put on
    // the page.
    std::sort(pieces.begin(), pieces.end(), [](const Bounds& x, const Bounds& y) { return x.left < y.left; });
    EXPECT_EQ(page.GetShapeCount(), 2);
    EXPECT_EQ(pieces, outlines);
}

// Both shapes are replaced by paths and the canvas goes into point editing, yet the history names
// one step, and one undo must bring back both originals in their old order.
TEST_F(CommandsPage, ToPolygonReplacesTheSelectionInOneStepAndEditsPoints)
{
    TaggedShape* a = Add("a", CRect(0, 0, 50, 50));
    TaggedShape* b = Add("b", CRect(100, 0, 150, 50));
    Select({a, b});
    ASSERT_TRUE(core.OnPointEditCommand(41206));
    EXPECT_TRUE(core.m_bEditPoints);
    EXPECT_EQ(Paths().size(), 2u);
    EXPECT_EQ(page.GetShapeCount(), 2);
    EXPECT_EQ(LastName(), CString(u"Convert to polygon"));
    History().UndoAction();
    EXPECT_EQ(PageOrder(page), "a b");
}

// Both commands turn an arc into an open path with the same ends. They differ in the points
// between: 41206 leaves no control points, 41205 must keep some. Each maker builds a new arc per
// run, as every run starts from an empty page.
TEST_F(CommandsPage, AnArcTurnsIntoLinesToPolygonAndKeepsItsCurvesToBezier)
{
    // The bulge arc and the arc of an ellipse.
    const std::function<CFODrawShape*()> makers[] = {
        [] {
            auto* pArc = new CFOPArcShape;
            pArc->CreateArc(CPoint(0, 0), CPoint(300, 0), 150);
            return static_cast<CFODrawShape*>(pArc);
        },
        [] {
            auto* pArc = new CFOPArcShape2;
            pArc->CreateArc(CRect(0, 0, 300, 200), CPoint(300, 100), CPoint(0, 100));
            return static_cast<CFODrawShape*>(pArc);
        },
    };
    const struct {
        UINT nCommand;
        bool bCurves;
    } cases[] = {{41206, false}, {41205, true}};
    for (std::size_t k = 0; k < std::size(makers); ++k)
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "shape " << k << ", command " << c.nCommand);
            ClearPage();
            CFODrawShape* pArc = makers[k]();
            page.AddShape(pArc);
            // The outline is copied before the command, since the arc is then replaced on the page
            // and its ends are still needed for the comparison.
            FOPSimpleCompositePolygon source;
            pArc->GetOutlinePolygon(source);
            ASSERT_EQ(source.GetCount(), 1);
            const FOPSimplePolygon& s = *source.GetObject(0);
            Select({pArc});
            ASSERT_TRUE(core.OnPointEditCommand(c.nCommand));
            ASSERT_EQ(Paths().size(), 1u);
            const FOPSimpleCompositePolygon& outline = Paths()[0]->GetPathOutline();
            ASSERT_EQ(outline.GetCount(), 1);
            const FOPSimplePolygon& p = *outline.GetObject(0);
            // One control point anywhere is enough to call the outline curved.
            bool bControls = false;
            for (LONG j = 0; j < p.GetPointCount(); ++j)
                bControls = bControls || p.IsControlPoint(j);
            EXPECT_EQ(bControls, c.bCurves);
            EXPECT_FALSE(Paths()[0]->IsClosed());
            // Either way the outline runs from one end of the arc to the other.
            EXPECT_EQ(CPoint(p.GetPoint(0)), CPoint(s.GetPoint(0)));
            EXPECT_EQ(CPoint(p.GetPoint(p.GetPointCount() - 1)), CPoint(s.GetPoint(s.GetPointCount() - 1)));
            History().UndoAction();
        }
}

namespace {

// Stops at the first control point found in any outline; an empty composite has none and gives
// false.
bool HasControlPoints(const FOPSimpleCompositePolygon& polygons)
{
    for (LONG k = 0; k < polygons.GetCount(); ++k)
        for (LONG j = 0; j < polygons.GetObject(k)->GetPointCount(); ++j)
            if (polygons.GetObject(k)->IsControlPoint(j))
                return true;
    return false;
}

}  // namespace

// To Polygon leaves no curve, whatever kind of the factory it turns into a path.
TEST_F(CommandsPage, EveryKindTurnsIntoLinesToPolygon)
{
    int nCount = 0;
    // Walks the factory's own table, so a kind added there is covered without a change to this
    // test.
    const FOShapeTypeInfo* pTable = FOGetShapeTypeTable(&nCount);
    int nCurved = 0;
    for (int i = 0; i < nCount; ++i) {
        // Types for which the factory returns no shape are skipped.
        CFODrawShape* pShape = FONewShapeOfType(pTable[i].nType);
        if (!pShape)
            continue;
        SCOPED_TRACE(pTable[i].pszClassName);
        ClearPage();
        pShape->Create(CRect(0, 0, 300, 200), CString(u"a"));
        page.AddShape(pShape);
        FOPSimpleCompositePolygon source;
        pShape->GetOutlinePolygon(source);
        // Counts the shapes that were curved before the command. Without this the sweep could pass
        // by meeting only shapes made of straight lines.
        nCurved += HasControlPoints(source) ? 1 : 0;
        Select({pShape});
        core.OnPointEditCommand(41206);
        // The original is left out: when the kind is itself a path and stays on the page, it isn't
        // a product of the conversion.
        for (CFOPathShape* pPath : Paths())
            if (pPath != pShape)
                EXPECT_FALSE(HasControlPoints(pPath->GetPathOutline()));
        History().UndoAction();
    }
    // The sweep met shapes with curves in their outlines (ellipses, rounded rectangles, callouts).
    EXPECT_GE(nCurved, 3);
}

// ---------------------------------------------------------------------------------------
// Point edits and distortions

TEST_F(CommandsPage, ShearByFortyFiveDegreesUsesFactorOne)
{
    // The angle is in hundredths of a degree, so 4500 is 45 degrees, whose tangent is 1. The
    // expected outline is sheared with that factor directly, and the points must agree exactly,
    // with no tolerance for a factor that is slightly off.
    CFOPathShape* p = AddPath(NewPath(Square(0, 0, 100), TRUE));
    FOPSimpleCompositePolygon expected(p->GetPathOutline());
    FOShearCompositePolygon(expected, POINT{0, 0}, 1.0, false);
    // Read before the shear, which changes this same path in place instead of putting a new one on
    // the page.
    const Bounds before = BoundsOf(p);
    CFOCompList list;
    Fill(list, {p});
    EXPECT_TRUE(core.ShearShapes(&list, CPoint(0, 0), 4500, FALSE));
    const FOPSimpleCompositePolygon& got = p->GetPathOutline();
    ASSERT_EQ(got.GetCount(), expected.GetCount());
    for (LONG j = 0; j < expected.GetObject(0)->GetPointCount(); ++j) {
        EXPECT_EQ(got.GetObject(0)->GetPoint(j).x, expected.GetObject(0)->GetPoint(j).x);
        EXPECT_EQ(got.GetObject(0)->GetPoint(j).y, expected.GetObject(0)->GetPoint(j).y);
    }
    EXPECT_EQ(LastName(), CString(u"Shear Shape"));
    History().UndoAction();
    EXPECT_EQ(BoundsOf(p), before);
}

// The stretch a shear or bend drag showed with its ghosts is kept along the one axis: a shear
// along x (and a bend by the amount) stretches y, a shear along y (a bend without it) x.
TEST_F(CommandsPage, DistortionsKeepTheStretchTheirGhostsShowed)
{
    const struct {
        const char* pszWhat;
        bool bBend;
        BOOL bVertical;  // shear along y
        int nAmount;     // bend amount
        // The square after doubling along one axis and before any shear: with y stretched, (100,
        // 100) becomes (100, 200).
        std::vector<POINT> stretched;
    } cases[] = {
        {"shear along x", false, FALSE, 0, {{0, 0}, {100, 0}, {100, 200}, {0, 200}}},
        {"shear along y", false, TRUE, 0, {{0, 0}, {200, 0}, {200, 100}, {0, 100}}},
        {"bend without amount", true, FALSE, 0, {{0, 0}, {200, 0}, {200, 100}, {0, 100}}},
        {"bend by an amount", true, FALSE, 5, {{0, 0}, {100, 0}, {100, 200}, {0, 200}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ClearPage();
        CFOPathShape* p = AddPath(NewPath(Square(0, 0, 100), TRUE));
        CFOPathShape* pExpected = NewPath(c.stretched, TRUE);
        // This path never joins the page, so taking and dropping a reference disposes of it. Its
        // outline is copied between the two calls because it isn't available afterwards.
        pExpected->AddRef();
        FOPSimpleCompositePolygon expected(pExpected->GetPathOutline());
        pExpected->Release();
        // The bend rows pass a zero bend size, so they expect the stretch alone; only the shear
        // rows add a shear with factor 1 on top.
        if (!c.bBend)
            FOShearCompositePolygon(expected, POINT{0, 0}, 1.0, c.bVertical != FALSE);
        CFOCompList list;
        Fill(list, {p});
        // Puts the core in the state a scaling drag leaves: the flag says a stretch applies, and
        // the fraction 2/1 is its factor.
        core.m_bTrackScaling = TRUE;
        core.m_fracTrack = FOFraction(2, 1);
        const int nDone = c.bBend ? core.BendShapes(&list, CPoint(0, 0), CSize(0, 0), 0, c.nAmount)
                                  : core.ShearShapes(&list, CPoint(0, 0), 4500, c.bVertical);
        // Reset at once, so that the stretch can't carry over into the next row.
        core.m_bTrackScaling = FALSE;
        EXPECT_TRUE(nDone);
        const FOPSimpleCompositePolygon& got = p->GetPathOutline();
        ASSERT_EQ(got.GetCount(), expected.GetCount());
        // The counts must agree before the loop uses one outline's indices on the other.
        ASSERT_EQ(got.GetObject(0)->GetPointCount(), expected.GetObject(0)->GetPointCount());
        for (LONG j = 0; j < expected.GetObject(0)->GetPointCount(); ++j)
            EXPECT_EQ(CPoint(got.GetObject(0)->GetPoint(j)), CPoint(expected.GetObject(0)->GetPoint(j))) << j;
    }
}

// Two ways of having nothing to do: a bend of zero size and amount, and a shear of a shape that
// isn't a path. Neither may leave an undo step or move the shape. The last bend, with a size of
// 10, shows that the same list is recorded once there is work.
TEST_F(CommandsPage, DistortionsWithoutWorkRecordNothing)
{
    CFOPathShape* p = AddPath(NewPath(Square(0, 0, 100), TRUE));
    TaggedShape* r = Add("r", CRect(200, 0, 300, 100));
    const int nUndo = UndoCount();
    CFOCompList paths, plain;
    Fill(paths, {p});
    Fill(plain, {r});
    EXPECT_EQ(core.BendShapes(&paths, CPoint(50, 50), CSize(0, 0), 0, 0), 0);
    core.ShearShapes(&plain, CPoint(0, 0), 4500, FALSE);
    EXPECT_EQ(UndoCount(), nUndo);
    EXPECT_EQ(BoundsOf(r), Bounds(200, 0, 300, 100));

    core.BendShapes(&paths, CPoint(50, 50), CSize(10, 0), 0, 0);
    EXPECT_EQ(LastName(), CString(u"Bend Shape"));
}

// Point 0 is an end of the open path, so there is nothing to split off and the page keeps one
// shape. The step is still recorded under its name, so callers can't take a new undo entry as a
// sign of a new shape.
TEST_F(CommandsPage, RipUpAtAnEndPointRecordsTheStepButAddsNoShape)
{
    CFOPathShape* p = AddPath(NewPath({{0, 0}, {50, 0}, {100, 0}}, FALSE));
    core.AddToSelection(p);
    // A pick is a point index together with its path; the indices run from 0 through the path's
    // points.
    core.m_selectedPathPoints.Add(FOPPathPointRef(0, p));
    const int nIndex = 0;
    core.RipUpPoint(&nIndex);
    EXPECT_EQ(page.GetShapeCount(), 1);
    EXPECT_EQ(LastName(), CString(u"RipUp points"));
}

// The update is off with no pick, on with one and off again with two. The command itself must hold
// to the same rule, so running 41240 with two picks records nothing.
TEST_F(CommandsPage, PointEditCommandsNeedOneValidPick)
{
    CFOPathShape* p = AddPath(NewPath({{0, 0}, {50, 0}, {100, 0}}, FALSE));
    CmdUI ui(41244);
    core.OnUpdatePointEditCommand(&ui);
    EXPECT_FALSE(ui.m_bEnabled);
    core.AddToSelection(p);
    core.m_selectedPathPoints.Add(FOPPathPointRef(1, p));
    core.OnUpdatePointEditCommand(&ui);
    EXPECT_TRUE(ui.m_bEnabled);
    core.m_selectedPathPoints.Add(FOPPathPointRef(2, p));
    core.OnUpdatePointEditCommand(&ui);
    EXPECT_FALSE(ui.m_bEnabled);
    const int nUndo = UndoCount();
    core.OnPointEditCommand(41240);
    EXPECT_EQ(UndoCount(), nUndo);
}

// A path keeps its points twice, in the outline and in a flat array, and an edit must change both.
// The test compares them after the command and again after undo, and checks the flat array against
// the expected points.
TEST_F(CommandsPage, PointCommandsKeepThePathsPointsInStepWithItsOutline)
{
    // The points drawn, hit and stored are the outline's, point for point.
    auto inStep = [](CFOPathShape* p) {
        std::vector<POINT> outline;
        for (LONG i = 0; i < p->GetPathOutline().GetCount(); ++i)
            for (LONG j = 0; j < p->GetPathOutline().GetObject(i)->GetPointCount(); ++j)
                outline.push_back(p->GetPathOutline().GetObject(i)->GetPoint(j));
        const std::vector<POINT> points(p->GetPointArray(), p->GetPointArray() + p->GetPointCount());
        return outline.size() == points.size() &&
               std::equal(points.begin(), points.end(), outline.begin(),
                          [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; });
    };
    // To curve, the straight segment from (30, 0) to (30, 31) gets control points at a third and
    // two thirds, 10.33 and 20.67, truncated to 10 and 20. To line drops the two control points
    // after point 0, so five points become three. Deleting index 4 of the closed square removes
    // the corner (0, 0), and the path then starts and closes at (40, 0).
    const struct {
        const char* pszWhat;
        std::vector<POINT> points;
        std::vector<BYTE> flags;
        BOOL bClosed;
        int nPick;  // global point index
        UINT nCommand;
        std::vector<POINT> after;
    } cases[] = {
        {"to curve", {{0, 0}, {30, 0}, {30, 31}}, {}, FALSE, 1, 41243, {{0, 0}, {30, 0}, {30, 10}, {30, 20}, {30, 31}}},
        {"to line", {{0, 0}, {10, 10}, {20, 10}, {30, 0}, {60, 0}}, {0, 2, 2, 0, 0}, FALSE, 0, 41242,
         {{0, 0}, {30, 0}, {60, 0}}},
        // The closing point is the first corner: that corner goes.
        {"delete the closing point", Square(0, 0, 40), {}, TRUE, 4, 41241, {{40, 0}, {40, 40}, {0, 40}, {40, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ClearPage();
        CFOPathShape* p = AddPath(NewPath(c.points, c.bClosed, c.flags));
        // The move comes before the edit, so an edit that worked from coordinates kept since
        // creation would land 100 units off.
        p->OffsetPosition(100, 0);
        const std::vector<POINT> before(p->GetPointArray(), p->GetPointArray() + p->GetPointCount());
        core.AddToSelection(p);
        core.m_selectedPathPoints.Add(FOPPathPointRef(c.nPick, p));
        ASSERT_TRUE(core.OnPointEditCommand(c.nCommand));
        EXPECT_TRUE(inStep(p));
        std::vector<POINT> moved = c.after;
        for (POINT& pt : moved)
            pt.x += 100;
        const std::vector<POINT> got(p->GetPointArray(), p->GetPointArray() + p->GetPointCount());
        EXPECT_TRUE(got.size() == moved.size() &&
                    std::equal(got.begin(), got.end(), moved.begin(),
                               [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }));
        History().UndoAction();
        EXPECT_EQ(p->GetPointCount(), static_cast<int>(before.size()));
        EXPECT_TRUE(inStep(p));
        // The pick refers to a path that the next row takes off the page, so it must not stay in
        // the list.
        core.m_selectedPathPoints.RemoveAll();
    }
}

// ---------------------------------------------------------------------------------------
// Special handle modes

TEST_F(CommandsPage, FreeMirrorDrawsItsLineThroughTheMiddleOnce)
{
    // Fixes the grip size, since the repaint check at the end computes its margin from it.
    core.m_sizeHandle = CSize(5, 5);
    TaggedShape* a = Add("a", CRect(100, 100, 200, 150));
    TaggedShape* b = Add("b", CRect(200, 150, 299, 199));
    Select({a, b});
    CRect rcUnion;
    core.GetSelectionBoundRect(&rcUnion);  // the kit's bounds count the right and bottom edges in
    ASSERT_EQ(Bounds(rcUnion), Bounds(100, 100, 300, 200));
    ASSERT_TRUE(core.OnHandleModeCommand(41192));
    CPoint p1, p2;
    ASSERT_TRUE(core.GetTrackLinePoints(&p1, &p2));
    // The axis is upright through the middle of the union, (100 + 300) / 2 = 200, and runs 35
    // units past its top and bottom: 100 - 35 = 65 and 200 + 35 = 235.
    EXPECT_EQ(p1, CPoint(200, 65));
    EXPECT_EQ(p2, CPoint(200, 235));
    EXPECT_TRUE(core.m_bTransformMirror);
    EXPECT_FALSE(core.m_bFreeRotate);
    // Giving the command again while the mode is on must keep the same axis object, not make a
    // second one.
    CObject* pLine = core.m_pMirrorAxis;
    core.OnHandleModeCommand(41192);
    EXPECT_EQ(core.m_pMirrorAxis, pLine);

    // Presses: near the second end, on the line between the ends, far away.
    const struct {
        CPoint pt;
        BOOL bHit;
        int nMode;
        int nHandle;
    } presses[] = {
        {CPoint(205, 228), TRUE, 41, 201},
        {CPoint(201, 150), TRUE, 38, -1},
        {CPoint(260, 150), FALSE, 0, -1},
    };
    for (const auto& c : presses) {
        SCOPED_TRACE(c.pt.y);
        // Both values are reset for each press, so a miss can't pass or fail on what the press
        // before it set.
        core.m_nTrackMode = 0;
        core.m_nHandleHitKind = -1;
        CPoint dev = c.pt;
        core.LPtoDPPoint(&dev);
        EXPECT_EQ(core.HitMirrorLine(dev), c.bHit);
        EXPECT_EQ(core.m_nTrackMode, c.nMode);
        EXPECT_EQ(core.m_nHandleHitKind, c.nHandle);
        // The axis's drag cursor keeps the mode, without rotation handles.
        EXPECT_TRUE(core.m_bTransformMirror);
        EXPECT_FALSE(core.m_bFreeRotate);
        // Let go without a move, the axis stays and the canvas is idle.
        core.OnLButtonUp(0, dev);
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_TRUE(core.m_bTransformMirror);
        EXPECT_EQ(core.m_pMirrorAxis, pLine);
    }

    // Leaving the mode repaints the upright line to its ends, grips and all.
    core.rects.clear();
    core.OnHandleModeCommand(41120);
    EXPECT_FALSE(core.m_bTransformMirror);
    EXPECT_EQ(core.m_pMirrorAxis, nullptr);
    EXPECT_TRUE(core.m_bFreeRotate);
    // With a handle size of 5 this is 3 * 5 + 1 = 16 device units, the margin around each end that
    // must be repainted so that no part of a grip stays on the screen.
    const int nGrip = 3 * core.m_sizeHandle.cx + 1;
    for (CPoint pt : {p1, p2}) {
        // Converts the loop's own copy, so p1 and p2 keep their logical values; the recorded
        // rectangles are compared in device units.
        core.LPtoDPPoint(&pt);
        for (const CPoint& corner : {CPoint(pt.x - nGrip, pt.y - nGrip), CPoint(pt.x + nGrip, pt.y + nGrip)}) {
            bool bIn = false;
            // Each corner may lie in a different rectangle: the repaint can be made of several
            // pieces, as long as together they cover both corners.
            for (const CRect& r : core.rects)
                bIn = bIn || (corner.x >= r.left && corner.x <= r.right && corner.y >= r.top && corner.y <= r.bottom);
            EXPECT_TRUE(bIn) << corner.x << "," << corner.y;
        }
    }
}

// The message box hook is a plain function pointer and can't carry state, so the answer to give
// and the text that was asked are kept in these globals.
int g_nAnswer = IDNO;
CString g_strAsked;
int AnswerBox(LPCTSTR pszText, UINT)
{
    g_strAsked = pszText;
    return g_nAnswer;
}

// Shear needs a path, so the command asks first. No must leave the shape, the history and the mode
// untouched; Yes converts the shape, records that as a step and then enters the shear mode.
TEST_F(CommandsPage, ShearOnARectangleAsksToConvertIt)
{
    // Puts the previous hook back when the test ends, also when an assertion leaves it early.
    ScopedRestore<AfxMessageBoxHook> boxHook(&AfxGetMessageBoxHook, &AfxSetMessageBoxHook, &AnswerBox);
    for (int nAnswer : {IDNO, IDYES}) {
        SCOPED_TRACE(nAnswer);
        ClearPage();
        TaggedShape* a = Add("a", CRect(0, 0, 50, 50));
        Select({a});
        g_nAnswer = nAnswer;
        // Emptied per row, so the text checked below must come from this command.
        g_strAsked.Empty();
        const int nUndo = UndoCount();
        core.m_bTransformShear = FALSE;
        core.OnHandleModeCommand(41223);
        EXPECT_EQ(g_strAsked, FOActionString(IDS_FOCMD_NEED_PATHS));
        if (nAnswer == IDNO) {
            EXPECT_EQ(UndoCount(), nUndo);
            EXPECT_FALSE(core.m_bTransformShear);
            EXPECT_EQ(page.GetShapeAt(0), a);
        } else {
            EXPECT_EQ(Paths().size(), 1u);
            EXPECT_TRUE(core.m_bTransformShear);
            EXPECT_EQ(LastName(), CString(u"Convert to path"));
        }
    }
}

// The frame handles are governed by one global switch. Entering shear, bend or mirror turns it
// off, and each way out must turn it on again and clear all three mode flags. The rows pair the
// modes with the ways out, so a new way of leaving a mode belongs in this table.
TEST_F(CommandsPage, SpecialModesSwitchOffTheFrameHandlesUntilTheyEnd)
{
    enum End { kFreeRotate, kSelectionFrame, kTrackState, kEditPoints, kEndTool, kChooseTool, kArmTool, kClick, kZoom, kReload };
    const struct {
        UINT nEnter;
        End end;
        UINT nTool = 0;  // kArmTool: the tool command, or 0 for the insert tool
    } cases[] = {
        {41223, kFreeRotate}, {41271, kSelectionFrame}, {41223, kTrackState}, {41271, kEditPoints},
        {41192, kFreeRotate}, {41192, kSelectionFrame}, {41192, kEndTool},   {41192, kEditPoints},
        {41223, kChooseTool}, {41271, kChooseTool},     {41192, kChooseTool},
        // Tools that arm through their cursor alone: a link tool, the port tool, the insert tool.
        {41192, kArmTool, 41155}, {41223, kArmTool, 41155}, {41192, kArmTool, 41174},
        {41271, kArmTool, 41174}, {41192, kArmTool, 0},     {41223, kArmTool, 0},
        // A click on the selected shape, a zoom of the View menu, shapes loaded onto the page.
        {41223, kClick}, {41271, kClick}, {41223, kZoom}, {41271, kZoom},
        {41192, kReload}, {41223, kReload},
    };
    // A reference to the global itself, so each check reads its present value. The test only makes
    // sense if the switch is on to begin with, hence the assertion.
    BOOL& bSwitch = FOGetGlobalResources().m_bWithFrameHandles;
    ASSERT_TRUE(bSwitch);
    CFOPathShape* p = AddPath(NewPath(Square(0, 0, 100), TRUE));
    Select({p});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nEnter << " ended by " << c.end << " " << c.nTool);
        core.m_nTrackMode = 0;
        core.OnHandleModeCommand(c.nEnter);
        EXPECT_FALSE(bSwitch);
        switch (c.end) {
        case kFreeRotate:
            core.m_bFreeRotate = FALSE;
            core.OnHandleModeCommand(41120);
            break;
        // The cast gives the null pointer its type, so the intended overload is chosen.
        case kSelectionFrame: core.UpdateSelectionFrame(static_cast<const BOOL*>(nullptr)); break;
        case kTrackState: core.ResetTrackState(); break;
        case kEditPoints:
            core.OnPointEditCommand(41121);
            // Cleared by hand, so that the next row doesn't start in point editing.
            core.m_bEditPoints = FALSE;
            break;
        case kEndTool: core.OnEndToolMessage(); break;
        case kChooseTool:
            // Rectangle: a drawing tool sets its cursor, which ends the special modes.
            core.OnToolCommand(41095);
            core.OnToolCommand(41057);
            break;
        case kArmTool:
            if (c.nTool == 0)
                core.StartInsertTool(5);
            else if (!core.OnLinkToolCommand(c.nTool))
                core.OnToolCommand(c.nTool);
            // Checked before the next tool command, so it is the arming itself that must drop the
            // axis.
            EXPECT_EQ(core.m_pMirrorAxis, nullptr);
            core.OnToolCommand(41057);
            // The next row enters its mode on the selected path, so the selection is set again
            // after the tools.
            Select({p});
            break;
        case kClick: {
            // Press and release at the same point are a click without a drag, so tracking must be
            // idle afterwards.
            const CPoint pt = DeviceCentre(p);
            core.OnLButtonDown(MK_LBUTTON, pt);
            core.OnLButtonUp(0, pt);
            EXPECT_EQ(core.m_nTrackMode, 0);
            break;
        }
        case kZoom: core.OnViewCommand(41133); break;
        case kReload: {
            // An empty container is enough: the reload itself has to end the mode, whatever shapes
            // come with it.
            FOPContainer none;
            core.ReloadShapes(&none, TRUE, FALSE);
            EXPECT_EQ(core.m_pMirrorAxis, nullptr);
            Select({p});
            break;
        }
        }
        EXPECT_FALSE(core.m_bTransformShear || core.m_bTransformBend || core.m_bTransformMirror);
        EXPECT_TRUE(bSwitch);
        // Set by hand even after a failed check, so one bad row doesn't make the following rows
        // fail, nor later tests that share the global.
        bSwitch = TRUE;
    }
}

// With the last angle at 0, the point (-10, 0) lies exactly half a turn away and is already
// outside, so the limit itself is excluded. Of the two points a quarter turn away, only the one
// with negative y is within.
TEST_F(CommandsPage, HalfATurnFromTheShearAngleIsNotWithin)
{
    core.m_nTrackLastAngle = 0;
    const POINT origin{0, 0};
    const struct {
        POINT p;
        BOOL bWithin;
    } cases[] = {{{-10, 0}, FALSE}, {{0, -10}, TRUE}, {{0, 10}, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p.y);
        EXPECT_EQ(core.IsWithinHalfTurn(&c.p, &origin), c.bWithin);
    }
}

}  // namespace

namespace {

// The colour of a pixel of the selection feedback as the view draws it now.
COLORREF HandlePixel(PageView& view, CPoint ptLogical, CSize offset)
{
    // Draws into an image in memory, of the size of the frame the test creates, so the result
    // doesn't depend on a window being painted.
    CImageDC image(400, 300);
    // The mapping has to be set before the drawing, so that the marks land where LPtoDPPoint will
    // look for them.
    view.PrepareDC(&image, TRUE);
    view.DrawSelectionFeedback(&image, CRect(0, 0, 3000, 3000));
    view.LPtoDPPoint(&ptLogical);
    // The offset is added after the conversion, so it counts device pixels and isn't scaled with
    // the view.
    const QRgb c = image.GetImage()->pixel(ptLogical.x + offset.cx, ptLogical.y + offset.cy);
    // The image packs its channels in another order than a COLORREF, so the colour is rebuilt from
    // its parts.
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

}  // namespace

// Point editing on the scroll view: a press on an anchor of the selected path picks that point,
// which is drawn red with the segment after it in orange, survives a right press on it for the
// point menu and is what Delete Point removes; a right press on a segment picks the segment's
// first point; a press on empty canvas drops the pick.
TEST(CanvasPathPoints, PressesPickPointsThatAreDrawnAndKeptForThePointCommands)
{
    FORegisterLineShapes();
    std::unique_ptr<CFODataModel> page = MakePage(3000, 3000);
    // The grid and snapping are switched off, so that no grid line mixes with the sampled pixels
    // and no press is shifted away from the point it aims at.
    page->GetFormProperties()->m_bWithGrid = FALSE;
    CFOPathShape* pPath = NewPath({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, FALSE);
    page->AddShape(pPath);
    // The frame works on the page through a bare pointer. The page is declared first and so is
    // destroyed last, after the frame.
    CanvasFrame frame(page.get(), 400, 300);
    PageView& view = frame.View();
    view.m_bSnapToShapes = FALSE;
    view.AddToSelection(pPath);
    view.OnPointEditCommand(41121);
    ASSERT_TRUE(view.m_bEditPoints);
    // Two pixels right and one up of an anchor: inside its mark, but beside the path's own lines,
    // which leave the anchors at (200, 100) and (200, 200) to the left, up or down.
    const CSize inside(2, -1);
    // The colour of an anchor that isn't picked, taken before any press. It is compared again
    // later to show that picking point 1 leaves the mark of point 2 alone.
    const COLORREF crPlain = HandlePixel(view, CPoint(200, 200), inside);
    EXPECT_NE(crPlain, RGB(255, 0, 0));
    auto device = [&](CPoint pt) {
        view.LPtoDPPoint(&pt);
        return pt;
    };

    // A left click on point 1 picks it; the release leaves it picked.
    view.CFOViewCore::OnLButtonDown(0, device(CPoint(200, 100)));
    EXPECT_EQ(view.m_nTrackMode, 116) << "the point is dragged from the press";
    view.CFOViewCore::OnLButtonUp(0, device(CPoint(200, 100)));
    ASSERT_EQ(view.m_selectedPathPoints.GetCount(), 1);
    EXPECT_EQ(view.m_selectedPathPoints.GetAt(0)->m_nPoint, 1);
    EXPECT_EQ(HandlePixel(view, CPoint(200, 100), inside), RGB(255, 0, 0));
    EXPECT_EQ(HandlePixel(view, CPoint(200, 150), CSize(0, 0)), RGB(255, 128, 0)) << "the segment after it";
    EXPECT_EQ(HandlePixel(view, CPoint(200, 200), inside), crPlain) << "the next anchor keeps its own mark";

    // A right press on it keeps it, and Delete Point takes it out of the path.
    EXPECT_TRUE(view.CFOViewCore::OnRButtonDown(0, device(CPoint(201, 101))));
    ASSERT_EQ(view.m_selectedPathPoints.GetCount(), 1);
    CmdUI ui(41241);
    view.OnUpdatePointEditCommand(&ui);
    EXPECT_TRUE(ui.m_bEnabled);
    view.OnPointEditCommand(41241);
    // Four points become three, and the former point 2 moves up to index 1.
    EXPECT_EQ(pPath->GetPointCount(), 3);
    EXPECT_EQ(pPath->GetPoint(1), CPoint(200, 200));

    // A right press on the middle of the first segment, now the diagonal, picks the segment
    // after point 0.
    view.m_selectedPathPoints.RemoveAll();
    // With (200, 100) gone the first segment runs from (100, 100) to (200, 200), and (150, 150) is
    // its middle. The picks were emptied just before, so the one found next comes from this press.
    view.CFOViewCore::OnRButtonDown(0, device(CPoint(150, 150)));
    ASSERT_EQ(view.m_selectedPathPoints.GetCount(), 1);
    EXPECT_EQ(view.m_selectedPathPoints.GetAt(0)->m_nPoint, 0);
    EXPECT_EQ(view.GetFirstSelected(), pPath);

    // A press on empty canvas drops the pick with the selection.
    view.CFOViewCore::OnLButtonDown(0, device(CPoint(600, 600)));
    view.CFOViewCore::OnLButtonUp(0, device(CPoint(600, 600)));
    EXPECT_EQ(view.m_selectedPathPoints.GetCount(), 0);
}
