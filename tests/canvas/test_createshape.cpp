/*
 * Builds shapes through a page model's creation calls and checks what each call leaves behind: the
 * shape and its place, its name and caption, the undo history and the modified flag. The fixtures
 * own a page, and most add a toolbox item, a sub-graph, linked ports or composite files for the
 * calls to work on. A typical test clears the modified flag or asks for the next free name first,
 * runs one call, looks at the newest shape and then undoes the step. Shapes that a call puts on
 * the page are left to it, while loose ones are released by the test that asked for them. Later
 * tests also turn shapes into paths, store them and read them back.
 */
#include "archive.h"
#include "figures/forectshape.h"
#include "file.h"
#include "gdiobj.h"
#include "geometry/fopsimplepolygon.h"
#include "grid/fogridshape.h"
#include "grid/fopnewgridshape.h"
#include "lines/folineshape.h"
#include "lines/fopathshape.h"
#include "link_fakes.h"
#include "page/fomodelobserver.h"
#include "page/fotabmodelmanager.h"
#include "page/fotoolboxitem.h"
#include "ports/foportshape.h"
#include "ports/fosubgraphshape.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/focompositeshape.h"
#include "table/fotableshape.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// A page placing a toolbox item of the test's.
class ToolItemPage : public CFODataModel {
public:
    CFOToolBoxItem* GetCurrentToolItem() override { return pItem; }
    // Borrowed, not owned. It stays null until a test sets it, which stands for a page with no
    // toolbox item chosen.
    CFOToolBoxItem* pItem = nullptr;
};

class CreateShapePage : public ::testing::Test {
protected:
    // Creation commands append, so the last index is the newest shape. An empty page gives null,
    // which the callers' ASSERT_NE after the cast turns into a plain failure instead of an index
    // of -1.
    CFODrawShape* LastShape() { return page.GetShapeCount() ? page.GetShapeAt(page.GetShapeCount() - 1) : nullptr; }
    // The item's template composite gets a rectangle child.
    void GiveTemplateChild(const CRect& rc)
    {
        // The child's size decides the size of what the item places, and the caption differs from
        // any item name used here, so a result shows which of the two texts it took.
        item.GetComposite()->AddChild(new TaggedShape("t", rc));
        item.GetComposite()->SetCaption(u"Template");
    }
    static CString NameOf(CFODrawShape* pShape) { return pShape->GetShapeName(); }
    static CString CaptionOf(CFODrawShape* pShape)
    {
        CString s;
        pShape->GetCaption(s);
        return s;
    }

    // Declared before the page so that it is destroyed after it: page.pItem may still point here
    // while the page is torn down.
    CFOToolBoxItem item;
    ToolItemPage page;
};

// ---- Grids and the default rectangle

struct GridRectCase {
    // The rectangle handed to the command and the bounds the grid must end up with.
    CRect rect;
    CRect expected;
};

class CreateGridIn : public CreateShapePage, public ::testing::WithParamInterface<GridRectCase> {};

TEST_P(CreateGridIn, SmallRectanglesBecomeTheDefaultOne)
{
    // Unequal counts, so that swapped rows and columns would show up in the two checks below.
    const int nRows = 2, nColumns = 3;
    const BOOL bNo = FALSE;
    page.CreateGridShape(CFOGridShape::kTypeId, GetParam().rect, &nRows, &nColumns, &bNo, &bNo, &bNo);
    auto* pGrid = dynamic_cast<CFOGridShape*>(LastShape());
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(BoundsOf(pGrid), Bounds(GetParam().expected));
    EXPECT_EQ(pGrid->GetRowCount(), 2);
    EXPECT_EQ(pGrid->GetColumnCount(), 3);
}

// The default is 200 x 150, centred on the given top left corner: (300, 200) gives 300 - 100 = 200
// and 200 - 75 = 125. A 5 x 10 rectangle is replaced and an 11 x 10 one is kept as it is. A width
// of 0 is enough for the default, even with a height of 200.
INSTANTIATE_TEST_SUITE_P(CreateShape, CreateGridIn,
                         ::testing::Values(GridRectCase{CRect(300, 200, 305, 210), CRect(200, 125, 400, 275)},
                                           GridRectCase{CRect(300, 200, 311, 210), CRect(300, 200, 311, 210)},
                                           GridRectCase{CRect(300, 200, 300, 400), CRect(200, 125, 400, 275)}));

TEST_F(CreateShapePage, HeaderFlagsColourTheFirstRowAndColumn)
{
    const COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    struct Case {
        BOOL bColumnHeader, bRowHeader, bNoLines;
        // With both headers on, "111100100" reads as rows 111, 100, 100: the whole top row plus
        // the first cell of the other two.
        const char* pszColoured;  // cells of a 3 x 3 grid, row by row: 1 coloured
    };
    // The header row (row header flag) is the top row and is drawn raised, the header column
    // the left one: the colour goes to the same cells, as the grid's options dialog puts it.
    for (const Case& c : {Case{TRUE, FALSE, FALSE, "100100100"}, Case{FALSE, TRUE, TRUE, "111000000"},
                          Case{TRUE, TRUE, FALSE, "111100100"}, Case{FALSE, FALSE, TRUE, "000000000"}}) {
        const int n = 3;
        // The page is not cleared between cases, so the grids pile up and LastShape picks the one
        // just made.
        page.CreateGridShape(CFOGridShape::kTypeId, CRect(0, 0, 300, 300), &n, &n, &c.bColumnHeader, &c.bRowHeader,
                             &c.bNoLines);
        auto* pGrid = dynamic_cast<CFOGridShape*>(LastShape());
        ASSERT_NE(pGrid, nullptr);
        std::string coloured;
        // Cells are numbered row by row, so index i is row i / 3 and column i % 3, the same order
        // as the expected string.
        for (int i = 0; i < pGrid->GetCellCount(); ++i)
            coloured += pGrid->GetCell(i)->GetBkColor() == crFace ? '1' : '0';
        EXPECT_EQ(coloured, c.pszColoured);
        // A second grid, off the page, gets the same flags by way of ApplyOptions, so the two
        // routes are compared cell by cell and cannot drift apart.
        CFOGridShape dialogGrid;
        dialogGrid.CreateGrid(CRect(0, 0, 300, 300), n, n, CString());
        // ApplyOptions takes "show lines" where CreateGridShape takes "no lines", hence the
        // negation.
        dialogGrid.ApplyOptions(c.bColumnHeader, c.bRowHeader, !c.bNoLines);
        std::string dialogColoured;
        for (int i = 0; i < dialogGrid.GetCellCount(); ++i)
            dialogColoured += dialogGrid.GetCell(i)->GetBkColor() == crFace ? '1' : '0';
        EXPECT_EQ(dialogColoured, coloured) << "the options dialog colours other cells";
        EXPECT_EQ(pGrid->IsShowColumnHeader(), c.bColumnHeader);
        EXPECT_EQ(pGrid->IsShowRowHeader(), c.bRowHeader);
        // Grid lines are the cells' frames.
        EXPECT_EQ(pGrid->GetCellFrameStyle(), c.bNoLines ? 0 : 7);
    }
}

// ---- Every creation command: one shape on the page, named after the type, one undo step

// Three points of a polyline or curve.
struct ThreePoints {
    // Lets a test case build the list inside a call: the temporary lives until the full expression
    // ends, so the command can read the list for as long as it runs.
    ThreePoints()
    {
        for (const CPoint& p : {CPoint(10, 10), CPoint(60, 40), CPoint(100, 10)})
            list.Add(p);
    }
    FOPPointList list;
};

// One row of the command table. The type id decides the expected name and caption, and the class
// name is checked apart from it, because the two need not belong together.
struct CreationCase {
    const char* pszWhat;
    int nType;
    const char* pszClass;
    std::function<void(CFODataModel&)> create;
};

// GoogleTest finds this overload by its parameter type and uses it to print the case; without it a
// failing case would be shown as raw bytes.
void PrintTo(const CreationCase& c, std::ostream* os)
{
    *os << c.pszWhat;
}

class CreationCommand : public CreateShapePage, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreationCommand, PutsOneNamedShapeOnThePageInOneUndoStep)
{
    const CreationCase& c = GetParam();
    // Cleared first, so that a set flag at the end can only come from the command.
    page.SetModifiedFlag(FALSE);
    // Both expected texts are asked for before the command runs. They are unique against the page
    // as it stands, and a shape already added could change the answer.
    const CString strCaption = page.MakeUniqueStemName(c.nType);
    const CString strName = page.MakeUniqueShapeName(c.nType);
    c.create(page);
    ASSERT_EQ(page.GetShapeCount(), 1);
    CFODrawShape* pShape = LastShape();
    EXPECT_STREQ(pShape->GetRuntimeClass()->m_lpszClassName, c.pszClass);
    EXPECT_EQ(CaptionOf(pShape), strCaption);
    EXPECT_EQ(NameOf(pShape), strName);
    EXPECT_EQ(pShape->GetModel(), &page);
    EXPECT_TRUE(page.IsModified());
    // One undo has to empty the page and the history together: a command that recorded two steps
    // would leave CanUndo true, and one that recorded none would fail here.
    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(page.GetShapeCount(), 0);
    EXPECT_FALSE(page.GetHistory().CanUndo());
}

INSTANTIATE_TEST_SUITE_P(
    CreateShape, CreationCommand,
    ::testing::Values(
        CreationCase{"grid", CFOGridShape::kTypeId, "CFOGridShape",
                     [](CFODataModel& p) {
                         const int n = 2;
                         const BOOL b = TRUE;
                         p.CreateGridShape(CFOGridShape::kTypeId, CRect(10, 10, 200, 100), &n, &n, &b, &b, &b);
                     }},
        CreationCase{"table", CFOPTableShape::kShapeType, "CFOPTableShape",
                     [](CFODataModel& p) {
                         const int nRows = 3, nColumns = 2;
                         p.CreateTableShape(CFOPTableShape::kShapeType, CRect(10, 10, 300, 200), &nRows, &nColumns);
                     }},
        CreationCase{"data grid", CFOPNewGridShape::kTypeId, "CFOPNewGridShape",
                     [](CFODataModel& p) {
                         // An ASSERT inside the lambda only leaves the lambda. The test body
                         // carries on and then stops at its own check for exactly one shape.
                         ASSERT_NE(p.CreateNewGridShape(CFOPNewGridShape::kTypeId, CRect(0, 0, 300, 200), 3, 4),
                                   nullptr);
                     }},
        CreationCase{"sample data grid", CFOPNewGridShape::kTypeId, "CFOPNewGridShape",
                     [](CFODataModel& p) { ASSERT_NE(p.CreateNewGridShape2(CFOPNewGridShape::kTypeId, CRect()), nullptr); }},
        // The name comes from the type id passed, not from the class made.
        CreationCase{"table named as a grid", CFOGridShape::kTypeId, "CFOPTableShape",
                     [](CFODataModel& p) {
                         const int n = 1;
                         p.CreateTableShape(CFOGridShape::kTypeId, CRect(0, 0, 5, 5), &n, &n);
                     }},
        CreationCase{"free line named as a line", 24, "CFOFreeLineShape",
                     [](CFODataModel& p) { ASSERT_NE(p.CreateFreeLineShape(24, ThreePoints().list, FALSE), nullptr); }},
        CreationCase{"arc named as a dimension", 41, "CFOPArcShape",
                     [](CFODataModel& p) {
                         ASSERT_NE(p.CreateArcShape(41, CPoint(0, 0), CPoint(100, 0), 20, FALSE), nullptr);
                     }},
        CreationCase{"closed curve named as a spline", 273, "CFOCloseBezierShape",
                     [](CFODataModel& p) { ASSERT_NE(p.CreateCloseBezierShape(273, ThreePoints().list), nullptr); }}));

// A type an operation does not know makes nothing; only the curve operation marks the page.
TEST_F(CreateShapePage, UnknownTypeOfAPointCommandMakesNothing)
{
    // The lambda below holds this array by reference, which works because the cases are used up
    // within the same scope.
    const POINT line[2] = {{0, 0}, {50, 50}};
    const struct {
        const char* name;
        std::function<CFODrawShape*(CFODataModel&)> create;
        bool bModified;
    } cases[] = {
        {"curve", [](CFODataModel& p) { return p.CreateBezierShapeByType(25, ThreePoints().list, 0); }, true},
        {"line", [&line](CFODataModel& p) { return p.CreateLineShape(25, line, 2, 0); }, false},
        {"line by type", [](CFODataModel& p) { return p.CreateLineShapeByType(25, ThreePoints().list, 0); }, false},
        {"callout", [](CFODataModel& p) { return p.CreateCalloutByType(25, CPoint(0, 0), CPoint(9, 9), 5, 5, 0); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case: the curve case leaves the flag set, and the cases after it would
        // otherwise inherit that.
        page.SetModifiedFlag(FALSE);
        EXPECT_EQ(c.create(page), nullptr);
        // The comparison with FALSE turns the BOOL into a bool, so any nonzero value matches true.
        EXPECT_EQ(page.IsModified() != FALSE, c.bModified);
        EXPECT_EQ(page.GetShapeCount(), 0);
    }
}

// Any arrow argument other than 0 gives the line an end arrow of style 3.
TEST_F(CreateShapePage, AnyArrowArgumentEndsTheLineInAnArrow)
{
    const POINT line[2] = {{0, 0}, {50, 50}};
    // 2 and -1 show that the argument is tested for being nonzero, not for being 1 or positive.
    for (int nArrow : {0, 1, 2, -1}) {
        SCOPED_TRACE(nArrow);
        // Both line commands run for each value: one takes a point array with a count, the other a
        // point list, and the arrow rule must be the same.
        for (CFODrawShape* p : {page.CreateLineShape(24, line, 2, nArrow),
                                page.CreateLineShapeByType(26, ThreePoints().list, nArrow)}) {
            auto* pLine = dynamic_cast<CFOLineShape*>(p);
            ASSERT_NE(pLine, nullptr);
            // The property and the arrow object are checked separately, since a style of 3 without
            // an object, or the reverse, would mean the two are out of step.
            EXPECT_EQ(pLine->GetPropEndArrow(), nArrow != 0 ? 3 : 0);
            EXPECT_EQ(pLine->GetEndArrow() != nullptr, nArrow != 0);
        }
    }
    // A closed curve takes no arrow.
    CFODrawShape* pClosed = page.CreateCloseBezierShape(29, ThreePoints().list);
    ASSERT_NE(pClosed, nullptr);
    EXPECT_EQ(pClosed->GetPropEndArrow(), 0);
    EXPECT_EQ(pClosed->GetPropStartArrow(), 0);
}

TEST_F(CreateShapePage, DataGridTakesItsColumnsAndRowsFromTheTwoValues)
{
    // Columns come first here and rows second, the reverse of CreateGridShape, which takes its row
    // count before its column count.
    auto* pGrid = dynamic_cast<CFOPNewGridShape*>(page.CreateNewGridShape(CFOPNewGridShape::kTypeId, CRect(0, 0, 300, 200), 3, 4));
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid->GetColumnCount(), 3);
    EXPECT_EQ(pGrid->GetRowCount(), 4);
}

// The modified flag is therefore no proof that a shape was added: the page is marked although its
// shape count and its history stay empty.
TEST_F(CreateShapePage, UnknownTypeMakesNothingButMarksThePage)
{
    page.SetModifiedFlag(FALSE);
    EXPECT_EQ(page.AddNewShape(77777, CRect(0, 0, 50, 50)), nullptr);
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(page.GetShapeCount(), 0);
    EXPECT_FALSE(page.GetHistory().CanUndo());
}

// ---- Toolbox items

TEST_F(CreateShapePage, ToolItemShapeIsTheTemplateCopyWithTheItemsName)
{
    // The template is filled before the item is named, and the copy must carry what is set on the
    // composite from here on: one protection flag and one string.
    GiveTemplateChild(CRect(0, 0, 60, 40));
    item.SetItemName(u"Stamp");
    item.GetComposite()->SetPropBool(P_ID_MOVEPROTECT, TRUE);
    item.GetComposite()->SetPropString(P_ID_ID2, u"second id");

    CFODrawShape* pShape = page.CreateShapeFromToolItem(&item);
    ASSERT_NE(pShape, nullptr);
    // Another object than the template, so the caller can change the result without touching the
    // toolbox item.
    EXPECT_NE(pShape, item.GetComposite());
    EXPECT_EQ(CaptionOf(pShape), CString(u"Stamp"));
    EXPECT_EQ(NameOf(pShape), CString(u"Stamp"));
    BOOL b = FALSE;
    // The return value says whether the property was found and b receives its value. The && fixes
    // the order, so b is read only after the call has filled it.
    EXPECT_TRUE(pShape->GetPropBool(b, P_ID_MOVEPROTECT) && b);
    // Nothing above sets this flag on the template, yet the made shape must have it.
    EXPECT_TRUE(pShape->GetPropBool(b, P_ID_TABORDERPROTECT) && b);
    CString s;
    EXPECT_TRUE(pShape->GetPropString(s, P_ID_ID2));
    EXPECT_EQ(s, CString(u"second id"));
    EXPECT_EQ(page.GetShapeCount(), 0);
    // The shape was never put on the page, so the reference that came back with it has to be
    // dropped here.
    pShape->Release();

    // Extra shape data: the copy as it is.
    item.SetAsIsFlag(1);
    pShape = page.CreateShapeFromToolItem(&item);
    ASSERT_NE(pShape, nullptr);
    // With the flag set, the caption stays the template's own and the item name "Stamp" is not
    // applied.
    EXPECT_EQ(CaptionOf(pShape), CString(u"Template"));
    EXPECT_NE(NameOf(pShape), CString(u"Stamp"));
    pShape->Release();

    EXPECT_EQ(page.CreateShapeFromToolItem(nullptr), nullptr);
}

// The child stands for the whole template: its size is the size of the item to place.
struct PlaceCase {
    CRect child;
    CRect expected;  // placed on (100, 100, 200, 160), centre (150, 130)
};

class PlaceToolItem : public CreateShapePage, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceToolItem, CentresTheItemOnTheRectangle)
{
    GiveTemplateChild(GetParam().child);
    // AddNewShape gets only a type id and a rectangle; the item itself is fetched through
    // GetCurrentToolItem, so it must be set before the call.
    page.pItem = &item;
    page.SetModifiedFlag(FALSE);
    // The rectangle supplies only the centre. Its own 100 x 60 size appears in neither of the
    // expected results.
    CFODrawShape* pShape = page.AddNewShape(CFODataModel::kCurrentToolItemType, CRect(100, 100, 200, 160));
    ASSERT_NE(pShape, nullptr);
    EXPECT_EQ(LastShape(), pShape);
    EXPECT_EQ(BoundsOf(pShape), Bounds(GetParam().expected));
    EXPECT_TRUE(page.IsModified());
    page.GetHistory().UndoAction();
    EXPECT_EQ(page.GetShapeCount(), 0);
}

// The 60 x 40 item keeps its size: 150 - 30 = 120 and 130 - 20 = 110. The 4 x 4 item comes out as
// 140 x 140 round the same centre: 150 - 70 = 80 and 130 - 70 = 60.
INSTANTIATE_TEST_SUITE_P(CreateShape, PlaceToolItem,
                         ::testing::Values(PlaceCase{CRect(0, 0, 4, 4), CRect(80, 60, 220, 200)},
                                           PlaceCase{CRect(0, 0, 60, 40), CRect(120, 110, 180, 150)}));

// Differs from an unknown type id, which also makes nothing but does mark the page.
TEST_F(CreateShapePage, NoCurrentToolItemMakesNothingAndKeepsTheFlag)
{
    page.SetModifiedFlag(FALSE);
    EXPECT_EQ(page.AddNewShape(CFODataModel::kCurrentToolItemType, CRect(0, 0, 50, 50)), nullptr);
    EXPECT_FALSE(page.IsModified());
    // The plain model has no current item of its own; a page class has to override the call to
    // supply one.
    CFODataModel plain;
    EXPECT_EQ(plain.GetCurrentToolItem(), nullptr);
}

// ---- Ports and links of shape lists

class CollectPortsPage : public ShapePage {
protected:
    // A: ports a1, a2; C: a composite with child B carrying b1; T: no ports.
    void SetUp() override
    {
        pA = new PortedShape(CRect(0, 0, 40, 40));
        // The ports sit half way up the edges: a1 on the left edge of A and a2 on the right one.
        a1 = NewPort(pA, 0, 20);
        a2 = NewPort(pA, 40, 20);
        pB = new PortedShape(CRect(100, 0, 140, 40));
        b1 = NewPort(pB, 100, 20);
        pC = new CFOCompositeShape;
        // B is reachable only through C: neither the page nor the list gets it directly, so b1
        // shows whether a call looks inside composites.
        pC->AddChild(pB);
        pT = new TaggedShape("t", CRect(200, 0, 210, 10));
        // The list holds the same objects as the page. Its order A, C, T decides the order in
        // which ports and links are collected.
        for (CFODrawShape* p : std::initializer_list<CFODrawShape*>{pA, pC, pT}) {
            page.AddShape(p);
            shapes.AddTail(p);
        }
        // l1 from a1 to b1, l2 at a2 only.
        l1 = Connect("l1", a1, b1);
        // An open end, so that the calls also meet a link with a null port.
        l2 = Connect("l2", a2, nullptr);
    }
    // The port learns its owner and position in Init before the owner takes it in. The returned
    // pointer is for the test to look at, not to release.
    static CFOPortShape* NewPort(PortedShape* pOwner, int x, int y)
    {
        auto* pPort = new CFOPortShape;
        pPort->Init(x, y, pOwner);
        pOwner->AddPort(pPort);
        return pPort;
    }
    // Ties both directions: the link points at its ports and each port lists the link. The link
    // goes on the page but not into the shapes list, so a call can reach it only through the
    // ports.
    FakeLink* Connect(const char* pszTag, CFOPortShape* pStart, CFOPortShape* pEnd)
    {
        auto* pLink = new FakeLink(pszTag);
        page.AddShape(pLink);
        pLink->pStart = pStart;
        pLink->pEnd = pEnd;
        for (CFOPortShape* p : {pStart, pEnd})
            if (p)
                p->AddLink(pLink);
        return pLink;
    }
    // GetNext hands out the entry and moves the position on, which ends the loop at null. Pointers
    // are returned so that tests compare identity and order.
    static std::vector<CFODrawShape*> Entries(const CFOCompList& list)
    {
        std::vector<CFODrawShape*> v;
        for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;)
            v.push_back(list.GetNext(pos));
        return v;
    }

    PortedShape* pA = nullptr;
    PortedShape* pB = nullptr;
    CFOCompositeShape* pC = nullptr;
    TaggedShape* pT = nullptr;
    CFOPortShape *a1 = nullptr, *a2 = nullptr, *b1 = nullptr;
    FakeLink *l1 = nullptr, *l2 = nullptr;
    CFOCompList shapes;
};

TEST_F(CollectPortsPage, DetachingEmptiesTheOutListAndLeavesNoPortLinked)
{
    CFOCompList out;
    // This leftover entry counts itself in live, so its destruction can be seen when the call
    // empties the list.
    out.AddTail(new TaggedShape("old", CRect(0, 0, 1, 1), &live));
    ASSERT_EQ(live, 1);
    page.DetachAndCollectPorts(&shapes, &out);
    EXPECT_EQ(live, 0);  // the out list's reference was the last one
    // b1 is in the result although the list holds only the composite C, so this call goes down
    // into children.
    EXPECT_EQ(Entries(out), (std::vector<CFODrawShape*>{a1, a2, b1}));
    // Both links are gone from the ports, the half-open l2 included.
    for (CFOPortShape* p : {a1, a2, b1})
        EXPECT_EQ(p->GetLinkCount(), 0);
}

TEST_F(CollectPortsPage, CollectedLinksComeOnceEach)
{
    CFOCompList out;
    // l2 is in the list beforehand. The call adds to the list without clearing it and does not
    // repeat l2 when it meets it at a2. l1 hangs on both a1 and b1 and is still added once, which
    // gives "l2 l1".
    out.AddTail(l2);
    CFOCompList both;
    both.AddTail(pA);
    both.AddTail(pB);
    page.UpdateShapesAndCollectLinks(&both, &out);
    EXPECT_EQ(ListOrder(out), "l2 l1");

    // The composite's own ports count, not its children's.
    CFOCompList fresh;
    // With an empty list the order follows A's ports: a1 brings l1, then a2 brings l2.
    page.UpdateShapesAndCollectLinks(&shapes, &fresh);
    EXPECT_EQ(ListOrder(fresh), "l1 l2");
}

// ---- Small page and document helpers

TEST(CreateShapeHelpers, ObserverNotifyRectIsEmptyByDefault)
{
    // Overrides only the notification, so the call below runs the base class version of
    // GetNotifyRect.
    struct Observer : FOModelObserver {
        void OnModelNotify(CObject*, int, LPARAM) override {}
    } observer;
    // Starts with four nonzero values, so the empty rectangle must have been written by the call.
    CRect rect(1, 2, 3, 4);
    EXPECT_EQ(observer.GetNotifyRect(rect), 0);
    EXPECT_EQ(Bounds(rect), Bounds(0, 0, 0, 0));
}

TEST(CreateShapeHelpers, StatisticsHelpersResetTheCounterAndStampTheTime)
{
    // The second value is a guard: it has to stay 7, which shows that only the first int is reset.
    int counters[2] = {41, 7};
    EXPECT_EQ(CFOTabModelManager::ResetStatsCounter(counters), 0);
    EXPECT_EQ(counters[0], 0);
    EXPECT_EQ(counters[1], 7);

    // An old date, so that a call which left it alone would give a large negative difference and
    // fail the lower bound.
    COleDateTime date(2001, 2, 3, 4, 5, 6);
    // Taken before the stamp, so the difference cannot be negative; five seconds leave room for a
    // slow machine.
    const COleDateTime before = COleDateTime::GetCurrentTime();
    EXPECT_EQ(CFOTabModelManager::StampCurrentTime(0, &date), 0);
    EXPECT_LE((date - before).GetTotalSeconds(), 5.0);
    EXPECT_GE((date - before).GetTotalSeconds(), 0.0);
}

// ---- Paths made from other shapes, preset paths, sub-graphs as drop targets, composites

namespace {

// Returns the rectangle with one reference held, which the caller must Release.
CFORectShape* NewRectShape(const CRect& rc)
{
    auto* p = new CFORectShape;
    p->AddRef();
    p->Create(rc, CString(u"Box"));
    return p;
}

// Takes the smallest and largest coordinates of the points. It starts from point 0 and not from
// zeros, which would pull the origin in, so the shape must have at least one point. Right and
// bottom are the largest coordinates themselves, not one past them.
CRect PointsRect(CFODrawShape* p)
{
    const POINT* pt = p->GetPointArray();
    CRect rc(pt[0].x, pt[0].y, pt[0].x, pt[0].y);
    for (int i = 1; i < p->GetPointCount(); ++i) {
        rc.left = std::min<LONG>(rc.left, pt[i].x);
        rc.top = std::min<LONG>(rc.top, pt[i].y);
        rc.right = std::max<LONG>(rc.right, pt[i].x);
        rc.bottom = std::max<LONG>(rc.bottom, pt[i].y);
    }
    return rc;
}

// Tells curves from plain lines: one control point in any polygon of the outline is enough.
bool HasControlPoints(const FOPSimpleCompositePolygon& outline)
{
    for (LONG i = 0; i < outline.GetCount(); ++i)
        for (LONG j = 0; j < outline.GetObject(i)->GetPointCount(); ++j)
            if (outline.GetObject(i)->IsControlPoint(j))
                return true;
    return false;
}

}  // namespace

TEST(ConvertToPath, RectangleBecomesAClosedPathEndingWithItsFirstPoint)
{
    const struct {
        const char* pszWhat;
        // Passed on as a pointer: null means no flattening and a pointer to a flag asks for it.
        bool bFlatten;
        BOOL bKeepCurves;
        int nKind;
        bool bCurves;
    } cases[] = {
        // Without curves the kind rules take a closed path as closed lines.
        {"as it is", false, FALSE, 2, false},
        {"flattened", true, FALSE, 2, false},
        {"curves kept", false, TRUE, 5, true},
        {"flattened, curves kept", true, TRUE, 5, true},
    };
    const CRect rc(10, 20, 110, 80);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CFORectShape* pRect = NewRectShape(rc);
        const int nFlag = 1;
        CFODrawShape* pMade = pRect->ConvertToPathShape(c.bFlatten ? &nFlag : nullptr, &c.bKeepCurves);
        auto* pPath = dynamic_cast<CFOPathShape*>(pMade);
        ASSERT_NE(pPath, nullptr);
        // The test takes a reference of its own, paired with the Release below. Paths from
        // CreatePathShapeByType already come with one.
        pPath->AddRef();
        EXPECT_EQ(pPath->GetShapeType(), 83);
        EXPECT_EQ(pPath->GetPathKind(), c.nKind);
        const FOPSimpleCompositePolygon& outline = pPath->GetPathOutline();
        ASSERT_EQ(outline.GetCount(), 1);
        const FOPSimplePolygon& polygon = *outline.GetObject(0);
        const POINT first = polygon.GetPoint(0), last = polygon.GetPoint(polygon.GetPointCount() - 1);
        // A closed path repeats its first point as its last, which is how the outline shows that
        // it is closed.
        EXPECT_EQ(CPoint(first), CPoint(last));
        EXPECT_EQ(HasControlPoints(outline), c.bCurves);
        EXPECT_EQ(PointsRect(pPath), rc);
        pPath->Release();
        pRect->Release();
    }
}

// One curve 1000 units across: the flatten flag stands for a device, so the curve gets
// 1000 / 25 + 4 = 44 steps (a fixed 10 without it); kept curves are not flattened.
TEST(ConvertToPath, FlattenedCurvesGetStepsByTheirSize)
{
    // A single cubic curve: a start point, two control points and an end point, which is why four
    // points mean "not flattened" below.
    const POINT pts[4] = {{0, 0}, {500, 0}, {1000, 500}, {1000, 1000}};
    const BYTE flags[4] = {FOP_POINT_JOINT, FOP_POINT_CONTROL, FOP_POINT_CONTROL, FOP_POINT_NORMAL};
    const FOPSimpleCompositePolygon curve(FOPSimplePolygon(pts, flags, 4, FALSE));
    const struct {
        const char* pszWhat;
        bool bFlatten;
        BOOL bClosed;
        BOOL bKeepCurves;
        int nKind;
        // 44 steps give 45 points, as both ends count. Closing adds one more for the line back to
        // the start, so 46.
        int nPoints;
    } cases[] = {
        {"open, flattened", true, FALSE, FALSE, 3, 45},
        {"closed, flattened: the closing line adds a point", true, TRUE, FALSE, 2, 46},
        {"not flattened", false, FALSE, FALSE, 4, 4},
        {"curves kept", true, FALSE, TRUE, 4, 4},
    };
    // Supplies the shape to build from; its 10 x 10 size plays no part in the points expected,
    // which follow from the curve.
    CFORectShape* pSource = NewRectShape(CRect(0, 0, 10, 10));
    const int nFlag = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        auto* pPath = dynamic_cast<CFOPathShape*>(
            pSource->BuildPathShape(c.bFlatten ? &nFlag : nullptr, curve, c.bClosed, c.bKeepCurves));
        ASSERT_NE(pPath, nullptr);
        pPath->AddRef();
        EXPECT_EQ(pPath->GetPathKind(), c.nKind);
        const FOPSimpleCompositePolygon& outline = pPath->GetPathOutline();
        ASSERT_EQ(outline.GetCount(), 1);
        const FOPSimplePolygon& polygon = *outline.GetObject(0);
        EXPECT_EQ(polygon.GetPointCount(), c.nPoints);
        EXPECT_EQ(HasControlPoints(outline), c.nPoints == 4);
        // Point 22 of 44 is the curve at one half, (p0 + 3 p1 + 3 p2 + p3) / 8: x is (0 + 1500 +
        // 3000 + 1000) / 8 = 687.5 and y is (0 + 0 + 1500 + 1000) / 8 = 312.5, cut to 687 and 312.
        if (c.nPoints > 4) {
            // Half way along the curve, truncated toward zero.
            EXPECT_EQ(CPoint(polygon.GetPoint(22)), CPoint(687, 312));
            EXPECT_EQ(CPoint(polygon.GetPoint(44)), CPoint(1000, 1000));
        }
        pPath->Release();
    }
    pSource->Release();
}

TEST(ConvertToPath, PathSharesThePropertiesAndIsDrawnWhereTheSourceIsNot)
{
    CFORectShape* pRect = NewRectShape(CRect(0, 0, 50, 40));
    // The next four settings are ones the path must not take over: black fill, no pen, width 0 and
    // rotation protection. The end arrow and track style after them must carry across.
    pRect->SetBkColor(RGB(0, 0, 0));
    pRect->SetNullPen(TRUE);
    pRect->SetLineWidth(0);
    pRect->SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    pRect->SetPropInt(P_ID_ENDARROW, 3);
    pRect->SetTrackStyle(5);
    auto* pPath = dynamic_cast<CFOPathShape*>(pRect->ConvertToPathShape(nullptr, nullptr));
    ASSERT_NE(pPath, nullptr);
    // Keeps the path alive past the page below, which takes it in and is destroyed before the last
    // comparisons read it.
    pPath->AddRef();

    EXPECT_EQ(pPath->GetBkColor(), COLORREF(RGB(255, 255, 255)));
    EXPECT_FALSE(pPath->GetPropNullPen());
    EXPECT_EQ(pPath->GetLineWidth(), 1);
    EXPECT_FALSE(pPath->GetPropRotateProtect());
    EXPECT_EQ(pPath->GetTrackStyle(), 5);
    EXPECT_NE(pPath->GetEndArrow(), nullptr);
    EXPECT_EQ(pPath->GetCaptionText(), CString(u"Box"));
    // The adjusted values went to copies: the source keeps its own.
    EXPECT_EQ(pRect->GetBkColor(), COLORREF(RGB(0, 0, 0)));
    EXPECT_TRUE(pRect->GetPropNullPen());
    EXPECT_EQ(pRect->GetLineWidth(), 0);
    EXPECT_TRUE(pRect->GetPropRotateProtect());
    // The untouched objects are shared until one side changes them.
    EXPECT_EQ(pPath->GetCaptionProperties(), pRect->GetCaptionProperties());
    // The first change gives the path a caption object of its own; were it still shared, the
    // source would be renamed as well.
    pPath->SetCaption(CString(u"Path"));
    EXPECT_NE(pPath->GetCaptionProperties(), pRect->GetCaptionProperties());
    EXPECT_EQ(pRect->GetCaptionText(), CString(u"Box"));

    // Stored with a page and read back, the path keeps its outline.
    std::vector<BYTE> bytes;
    {
        CFODataModel source;
        source.AddShape(pPath);
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        source.Serialize(ar);
        // Closing flushes the archive's buffer into the file. Bytes taken before that could lack
        // the end of the data.
        ar.Close();
        bytes = file.GetBytes();
    }
    CFODataModel back;
    {
        // The file reads straight from the vector's memory, so bytes has to outlive this block.
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    ASSERT_EQ(back.GetShapeCount(), 1);
    auto* pRead = dynamic_cast<CFOPathShape*>(back.GetShapeAt(0));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetPathKind(), pPath->GetPathKind());
    EXPECT_EQ(pRead->GetPointCount(), pPath->GetPointCount());
    EXPECT_EQ(PointsRect(pRead), PointsRect(pPath));
    EXPECT_EQ(pRead->GetBkColor(), COLORREF(RGB(255, 255, 255)));
    pPath->Release();
    pRect->Release();
}

TEST_F(CreateShapePage, PresetTypesBuildTheirOutlineInTheRectangle)
{
    // A click builds preset 1 (an ellipse) in the default rectangle round the point.
    CFODrawShape* pShape = page.CreatePathShapeByType(400, CRect(10, 10, 10, 10), CString(), nullptr);
    auto* pPath = dynamic_cast<CFOPathShape*>(pShape);
    ASSERT_NE(pPath, nullptr);
    EXPECT_EQ(pPath->GetShapeType(), 83);
    CFOPathShape expected;
    // Type 400 is preset 1, and a click at (10, 10) gets 100 x 46 round it: 10 - 50 = -40 and 10 -
    // 23 = -13.
    expected.BuildPresetOutline(1, CRect(-40, -13, 60, 33));
    // Must stop the test on a mismatch, since the loop indexes both arrays by the expected count.
    ASSERT_EQ(pPath->GetPointCount(), expected.GetPointCount());
    for (int i = 0; i < expected.GetPointCount(); ++i)
        EXPECT_EQ(CPoint(pPath->GetPointArray()[i]), CPoint(expected.GetPointArray()[i])) << i;
    EXPECT_TRUE(HasControlPoints(pPath->GetPathOutline()));
    // Can be asked for after the creation because the path was not put on the page, so its name is
    // still free there.
    EXPECT_EQ(CaptionOf(pPath), page.MakeUniqueStemName(83));
    EXPECT_EQ(page.GetShapeCount(), 0);
    pPath->Release();
}

// A rectangle that is empty, or at most 3 wide and less than 3 high, becomes the default one
// round the corner the caller gave first; any other is normalised and kept.
TEST_F(CreateShapePage, PresetOutlineRectangles)
{
    // The first three rows walk the limits: 3 x 2 is replaced, while 3 x 3 and 4 x 2 are kept.
    // (30, 60, 27, 59) is drawn backwards and too small, so the default goes round (30, 60) and
    // not round the normalised corner (27, 59). Types 399 and 439 are presets 0 and 40.
    const struct {
        int nType;
        CRect rect;
        CRect expected;
    } cases[] = {
        {400, CRect(10, 10, 13, 12), CRect(-40, -13, 60, 33)},
        {400, CRect(10, 10, 13, 13), CRect(10, 10, 13, 13)},
        {400, CRect(10, 10, 14, 12), CRect(10, 10, 14, 12)},
        {400, CRect(30, 40, 10, 10), CRect(10, 10, 30, 40)},
        {400, CRect(30, 30, 30, 60), CRect(-20, 7, 80, 53)},
        {400, CRect(30, 60, 27, 59), CRect(-20, 37, 80, 83)},
        {399, CRect(0, 0, 100, 50), CRect(0, 0, 100, 50)},
        {439, CRect(0, 0, 100, 50), CRect(0, 0, 100, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nType) + " " + std::to_string(c.rect.left) + "," + std::to_string(c.rect.top) +
                     "," + std::to_string(c.rect.right) + "," + std::to_string(c.rect.bottom));
        auto* pPath = dynamic_cast<CFOPathShape*>(page.CreatePathShapeByType(c.nType, c.rect, CString(), nullptr));
        ASSERT_NE(pPath, nullptr);
        // The caller holds the only reference, and the Release at the end of each pass destroys
        // the path.
        EXPECT_EQ(pPath->GetRefCount(), 1);
        CFOPathShape expected;
        expected.BuildPresetOutline(c.nType - 399, c.expected);
        EXPECT_EQ(pPath->GetPathKind(), expected.GetPathKind());
        ASSERT_EQ(pPath->GetPointCount(), expected.GetPointCount());
        for (int i = 0; i < expected.GetPointCount(); ++i)
            EXPECT_EQ(CPoint(pPath->GetPointArray()[i]), CPoint(expected.GetPointArray()[i])) << i;
        // Each pass expects the same name, since no path ever reaches the page to use it up.
        EXPECT_EQ(NameOf(pPath), page.MakeUniqueShapeName(83));
        pPath->Release();
    }
    EXPECT_EQ(page.GetShapeCount(), 0);
}

TEST_F(CreateShapePage, PathRowsMakeOpenOrClosedPaths)
{
    FOPPointList points;
    for (const CPoint& pt : {CPoint(0, 0), CPoint(40, 0), CPoint(40, 30)})
        points.Add(pt);
    // The same three points are used for both commands: as a line they stay three and open, as a
    // polygon a fourth closes them.
    ASSERT_NE(page.CreateLineShapeByType(83, points, 1), nullptr);
    auto* pOpen = dynamic_cast<CFOPathShape*>(LastShape());
    ASSERT_NE(pOpen, nullptr);
    EXPECT_FALSE(CFOPathShape::IsClosedKind(pOpen->GetPathKind()));
    EXPECT_EQ(pOpen->GetPointCount(), 3);
    EXPECT_NE(pOpen->GetEndArrow(), nullptr);
    ASSERT_NE(page.CreatePolygonShapeByType(83, points), nullptr);
    auto* pClosed = dynamic_cast<CFOPathShape*>(LastShape());
    ASSERT_NE(pClosed, nullptr);
    EXPECT_TRUE(CFOPathShape::IsClosedKind(pClosed->GetPathKind()));
    EXPECT_EQ(pClosed->GetPointCount(), 4);
    const FOPSimpleCompositePolygon outline(FOPSimplePolygon(points, FALSE));
    // An open outline and a kind handed in by pointer: the three points must arrive without a
    // closing one.
    const int nKind = 4;
    const CString strName = page.MakeUniqueShapeName(83);
    ASSERT_NE(page.CreatePathShape(83, &nKind, outline), nullptr);
    auto* pMade = dynamic_cast<CFOPathShape*>(LastShape());
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->GetPointCount(), 3);
    EXPECT_EQ(NameOf(pMade), strName);
    EXPECT_EQ(page.GetShapeCount(), 3);
}

// ---- A new shape over a sub-graph goes into it

class SubGraphDropPage : public CreateShapePage {
protected:
    // The sub-graph covers (100, 100, 400, 300); the rectangles in the tests are chosen against
    // these edges.
    void SetUp() override
    {
        pSub = new CFOPSubGraphShape;
        pSub->Create(CRect(100, 100, 400, 300), CString());
        page.AddShape(pSub);
    }
    CFOPSubGraphShape* pSub = nullptr;
};

TEST_F(SubGraphDropPage, ShapeAddedOverTheSubGraphBecomesItsChildUntilUndone)
{
    // Compared with later instead of zero, so that children the sub-graph may have made for itself
    // do not matter.
    const int nChildren = pSub->GetChildCount();
    auto* pInside = new TaggedShape("in", CRect(150, 150, 200, 200));
    page.AddShapeWithUndo(pInside);
    // Still one: the new shape went into the sub-graph instead of onto the page.
    EXPECT_EQ(page.GetShapeCount(), 1);
    ASSERT_EQ(pSub->GetChildCount(), nChildren + 1);
    EXPECT_EQ(pInside->GetParentShape(), pSub);
    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    // Undo has to take the shape out of the sub-graph again and must not drop it on the page
    // instead.
    EXPECT_EQ(pSub->GetChildCount(), nChildren);
    EXPECT_EQ(page.GetShapeCount(), 1);

    // Starts at x = 500, to the right of the sub-graph's edge at 400, so it stays a shape of the
    // page.
    auto* pBeside = new TaggedShape("out", CRect(500, 150, 550, 200));
    page.AddShapeWithUndo(pBeside);
    EXPECT_EQ(page.GetShapeCount(), 2);
    EXPECT_EQ(pBeside->GetParentShape(), nullptr);
    EXPECT_EQ(pSub->GetChildCount(), nChildren);
}

// Of two overlapping sub-graphs, a new shape goes into the bottom one and a drop into the top one.
TEST_F(SubGraphDropPage, NewShapesSearchFromTheBottomAndDropsFromTheTop)
{
    // Lies wholly within the first sub-graph and is added later, so it is above it, and the
    // rectangle used below is inside both.
    auto* pTop = new CFOPSubGraphShape;
    pTop->Create(CRect(120, 120, 380, 280), CString());
    page.AddShape(pTop);
    auto* pNew = new TaggedShape("in", CRect(150, 150, 200, 200));
    page.AddShapeWithUndo(pNew);
    EXPECT_EQ(pNew->GetParentShape(), pSub);
    CFOCompList dragged;
    EXPECT_EQ(page.FindDropTargetSubGraph(&dragged, CRect(150, 150, 200, 200)), pTop);
}

// A quarter of the width and height is cut off each side first: 80 + 25 = 105 and 105 + 15 = 120.
// The whole rectangle may therefore stick out, as here with its left edge at 80, and still hit.
TEST_F(SubGraphDropPage, DropTargetIsFoundByTheMiddleOfTheRectangle)
{
    CFOCompList dragged;
    // 100 x 60 tests the middle 50 x 30: (105, 120, 155, 150) lies inside.
    EXPECT_EQ(page.FindDropTargetSubGraph(&dragged, CRect(80, 105, 180, 165)), pSub);
    // The middle of this one reaches out of the sub-graph.
    EXPECT_EQ(page.FindDropTargetSubGraph(&dragged, CRect(0, 105, 100, 165)), nullptr);
    // A quarter of 103 is 25: the middle starts at 99, then at 100.
    EXPECT_EQ(page.FindDropTargetSubGraph(&dragged, CRect(74, 105, 177, 165)), nullptr);
    // A middle that starts exactly on the left edge, 75 + 25 = 100, counts as inside.
    EXPECT_EQ(page.FindDropTargetSubGraph(&dragged, CRect(75, 105, 178, 165)), pSub);
    auto* pChild = new TaggedShape("c", CRect(150, 150, 200, 200));
    pSub->AddChild(pChild);
    // With one of the sub-graph's own children in the dragged list, the rectangle that hit above
    // finds no target.
    dragged.AddTail(pChild);
    EXPECT_EQ(page.FindDropTargetSubGraph(&dragged, CRect(80, 105, 180, 165)), nullptr);
    CFODataModel empty;
    // A page without shapes also accepts a null list and finds nothing.
    EXPECT_EQ(empty.FindDropTargetSubGraph(nullptr, CRect(80, 105, 180, 165)), nullptr);
}

// ---- Composites from a composite file

class CompositeFilePage : public CreateShapePage {
protected:
    void SetUp() override
    {
        FORegisterPortShapes();
        // The option lives outside the fixture, so its value is saved here and put back in
        // TearDown; otherwise it would leak into other tests.
        bOldAllowPorts = FOGetPortKitOptions().bAllowPorts;
        FOGetPortKitOptions().bAllowPorts = TRUE;
        auto* pSource = new CFOCompositeShape;
        pSource->AddRef();
        // A 40 x 20 child gives the composite its own size, from which the expected places below
        // are worked out.
        pSource->AddChild(new TaggedShape("lamp", CRect(0, 0, 40, 20)));
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // Only the children are written, not the composite itself: that is the content of the
            // composite files used here.
            pSource->SerializeChildren(ar);
            ar.Close();
        }
        pSource->Release();
        good = file.GetBytes();
        strGood = Write("good.sid", good);
        // The first half of the good bytes, so that reading starts normally and then runs out of
        // data.
        strDamaged = Write("damaged.sid", std::vector<BYTE>(good.begin(), good.begin() + good.size() / 2));
    }
    CString Write(const char* pszName, const std::vector<BYTE>& bytes)
    {
        const std::string path = folder / pszName;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the path is returned. Binary mode keeps bytes that look like line ends unchanged.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return CString::FromUtf8(path);
    }
    // Gives an empty rectangle for anything but a composite with exactly one child, so a wrong
    // result fails the comparison instead of crashing.
    static CRect ChildRect(CFODrawShape* pComposite)
    {
        auto* p = dynamic_cast<CFOCompositeShape*>(pComposite);
        return p && p->GetChildCount() == 1 ? PointsRect(p->GetChildAt(0)) : CRect();
    }

    void TearDown() override { FOGetPortKitOptions().bAllowPorts = bOldAllowPorts; }

    TempFolder folder;
    std::vector<BYTE> good;
    CString strGood, strDamaged;
    BOOL bOldAllowPorts = FALSE;
};

TEST_F(CompositeFilePage, FittedOrKeptAtTheCornerAsTheVariantsSay)
{
    // 200 x 100, five times the child in both directions: fitted, the child fills it; kept, it
    // covers 40 x 20 at (100, 200).
    const CRect rc(100, 200, 300, 300);
    const BOOL bYes = TRUE, bNo = FALSE;
    ASSERT_NE(page.CreateCompositeShape(strGood, rc, &bYes), nullptr);
    EXPECT_EQ(ChildRect(LastShape()), rc);
    ASSERT_NE(page.CreateCompositeShape(strGood, rc, &bNo), nullptr);
    EXPECT_EQ(ChildRect(LastShape()), CRect(100, 200, 140, 220));
    // Both went in with undo; the third form goes in without.
    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(page.GetShapeCount(), 1);
    ASSERT_NE(page.CreateCompositeShape3(strGood, rc, &bYes), nullptr);
    EXPECT_EQ(ChildRect(LastShape()), rc);
    EXPECT_EQ(page.GetShapeCount(), 2);
    // The newest shape is not the one undone: the third form left no step, so this takes back the
    // first composite, leaves the other on the page and empties the history.
    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(page.GetShapeCount(), 1);
    EXPECT_FALSE(page.GetHistory().CanUndo());

    // The resource forms read the program's resource folder and keep the size when the flag
    // is set; the fourth form goes in without undo.
    std::filesystem::create_directories(folder / "CompsRes");
    // The resource number is the whole file name, with no extension.
    Write("CompsRes/7", good);
    SetModuleFolder(CString::FromUtf8(folder.path()));
    // The flag works the other way round from CreateCompositeShape: set, it keeps 40 x 20 at the
    // corner; clear, the composite is fitted to the rectangle.
    ASSERT_NE(page.CreateCompositeShape2(7, rc, &bYes), nullptr);
    EXPECT_EQ(ChildRect(LastShape()), CRect(100, 200, 140, 220));
    ASSERT_NE(page.CreateCompositeShape4(7, rc, &bNo), nullptr);
    EXPECT_EQ(ChildRect(LastShape()), rc);
    // There is no file named 8, so this makes nothing and must add no undo step either.
    EXPECT_EQ(page.CreateCompositeShape2(8, rc, &bYes), nullptr);
    SetModuleFolder(CString());
    // Takes back the composite of resource 7 that went in with undo: three shapes become two, and
    // the one from the fourth form stays.
    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(page.GetShapeCount(), 2);
    EXPECT_FALSE(page.GetHistory().CanUndo());

    // A damaged or missing file makes nothing.
    for (const CString& strPath : {strDamaged, CString::FromUtf8(folder / "none.sid")}) {
        EXPECT_EQ(page.CreateCompositeShape(strPath, rc, &bYes), nullptr);
        EXPECT_EQ(page.CreateCompositeShape3(strPath, rc, &bNo), nullptr);
        // Its effect is checked only after the loop, where the shape count and the history must be
        // as before.
        page.CreateShapeFromRect(500, rc, nullptr, strPath, 0);
    }
    EXPECT_EQ(page.GetShapeCount(), 2);
    EXPECT_FALSE(page.GetHistory().CanUndo());
}

TEST_F(CompositeFilePage, ShapeFromRectGetsItsPortsNameAndPlace)
{
    // Two ratio pairs, so two ports are expected on the composite.
    const FOPortRatioList ports{{0.5, 0.0}, {0.5, 1.0}};
    // A click centres the composite's own size on the point.
    const CString strCaption = page.MakeUniqueStemName(500);
    // An empty rectangle counts as a click: 40 x 20 round (100, 100) gives 100 - 20 = 80 and 100 -
    // 10 = 90.
    page.CreateShapeFromRect(500, CRect(100, 100, 100, 100), &ports, strGood, 0);
    auto* pMade = dynamic_cast<CFOCompositeShape*>(LastShape());
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->GetShapeType(), 500);
    EXPECT_EQ(pMade->GetPortCount(), 2);
    EXPECT_EQ(CaptionOf(pMade), strCaption);
    EXPECT_EQ(ChildRect(pMade), CRect(80, 90, 120, 110));
    // A drawn rectangle is the place.
    page.CreateShapeFromRect(500, CRect(300, 300, 200, 250), nullptr, strGood, 0);
    // The rectangle was drawn from its lower right corner; it is normalised and the child is
    // stretched to fill it.
    EXPECT_EQ(ChildRect(LastShape()), CRect(200, 250, 300, 300));
    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(page.GetShapeCount(), 1);
    // Not inserted: the caller holds the composite.
    CFODrawShape* pLoose = page.CreateCompositeFromResource(501, CRect(0, 0, 10, 10), nullptr, strGood, 0, 0);
    // Type 501 has to be on the shape although the page's count does not change. The reference
    // belongs to the test, which drops it at the end.
    ASSERT_NE(pLoose, nullptr);
    EXPECT_EQ(pLoose->GetShapeType(), 501);
    EXPECT_EQ(dynamic_cast<CFOCompositeShape*>(pLoose)->GetChildCount(), 1);
    EXPECT_EQ(page.GetShapeCount(), 1);
    pLoose->Release();
}
