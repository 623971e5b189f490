#include "gdiobj.h"
#include "grid/fogridshape.h"
#include "grid/fopnewgridshape.h"
#include "link_fakes.h"
#include "page/fomodelobserver.h"
#include "page/fotabmodelmanager.h"
#include "page/fotoolboxitem.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "table/fotableshape.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A page placing a toolbox item of the test's.
class ToolItemPage : public CFODataModel {
public:
    CFOToolBoxItem* GetCurrentToolItem() override { return pItem; }
    CFOToolBoxItem* pItem = nullptr;
};

class CreateShapePage : public ::testing::Test {
protected:
    CFODrawShape* LastShape() { return page.GetShapeCount() ? page.GetShapeAt(page.GetShapeCount() - 1) : nullptr; }
    // The item's template composite gets a rectangle child.
    void GiveTemplateChild(const CRect& rc)
    {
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

    CFOToolBoxItem item;
    ToolItemPage page;
};

// ---- Grids and the default rectangle

struct GridRectCase {
    CRect rect;
    CRect expected;
};

class CreateGridIn : public CreateShapePage, public ::testing::WithParamInterface<GridRectCase> {};

TEST_P(CreateGridIn, SmallRectanglesBecomeTheDefaultOne)
{
    const int nRows = 2, nColumns = 3;
    const BOOL bNo = FALSE;
    page.CreateGridShape(CFOGridShape::kTypeId, GetParam().rect, &nRows, &nColumns, &bNo, &bNo, &bNo);
    auto* pGrid = dynamic_cast<CFOGridShape*>(LastShape());
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(BoundsOf(pGrid), Bounds(GetParam().expected));
    EXPECT_EQ(pGrid->GetRowCount(), 2);
    EXPECT_EQ(pGrid->GetColumnCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(CreateShape, CreateGridIn,
                         ::testing::Values(GridRectCase{CRect(300, 200, 305, 210), CRect(200, 125, 400, 275)},
                                           GridRectCase{CRect(300, 200, 311, 210), CRect(300, 200, 311, 210)},
                                           GridRectCase{CRect(300, 200, 300, 400), CRect(200, 125, 400, 275)}));

TEST_F(CreateShapePage, HeaderFlagsColourTheFirstRowAndColumn)
{
    const COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    struct Case {
        BOOL bColumnHeader, bRowHeader, bNoLines;
        const char* pszColoured;  // cells of a 3 x 3 grid, row by row: 1 coloured
    };
    for (const Case& c : {Case{TRUE, FALSE, FALSE, "111000000"}, Case{FALSE, TRUE, TRUE, "100100100"},
                          Case{TRUE, TRUE, FALSE, "111100100"}, Case{FALSE, FALSE, TRUE, "000000000"}}) {
        const int n = 3;
        page.CreateGridShape(CFOGridShape::kTypeId, CRect(0, 0, 300, 300), &n, &n, &c.bColumnHeader, &c.bRowHeader,
                             &c.bNoLines);
        auto* pGrid = dynamic_cast<CFOGridShape*>(LastShape());
        ASSERT_NE(pGrid, nullptr);
        std::string coloured;
        for (int i = 0; i < pGrid->GetCellCount(); ++i)
            coloured += pGrid->GetCell(i)->GetBkColor() == crFace ? '1' : '0';
        EXPECT_EQ(coloured, c.pszColoured);
        EXPECT_EQ(pGrid->IsShowColumnHeader(), c.bColumnHeader);
        EXPECT_EQ(pGrid->IsShowRowHeader(), c.bRowHeader);
        EXPECT_EQ(pGrid->GetCellFrameStyle(), c.bNoLines ? 7 : 0);
    }
}

// ---- Every creation command: one shape on the page, named after the type, one undo step

struct CreationCase {
    const char* pszWhat;
    int nType;
    const char* pszClass;
    std::function<void(CFODataModel&)> create;
};

void PrintTo(const CreationCase& c, std::ostream* os)
{
    *os << c.pszWhat;
}

class CreationCommand : public CreateShapePage, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreationCommand, PutsOneNamedShapeOnThePageInOneUndoStep)
{
    const CreationCase& c = GetParam();
    page.SetModifiedFlag(FALSE);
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
                     }}));

TEST_F(CreateShapePage, DataGridTakesItsColumnsAndRowsFromTheTwoValues)
{
    auto* pGrid = dynamic_cast<CFOPNewGridShape*>(page.CreateNewGridShape(CFOPNewGridShape::kTypeId, CRect(0, 0, 300, 200), 3, 4));
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid->GetColumnCount(), 3);
    EXPECT_EQ(pGrid->GetRowCount(), 4);
}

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
    GiveTemplateChild(CRect(0, 0, 60, 40));
    item.SetItemName(u"Stamp");
    item.GetComposite()->SetPropBool(P_ID_MOVEPROTECT, TRUE);
    item.GetComposite()->SetPropString(P_ID_ID2, u"second id");

    CFODrawShape* pShape = page.CreateShapeFromToolItem(&item);
    ASSERT_NE(pShape, nullptr);
    EXPECT_NE(pShape, item.GetComposite());
    EXPECT_EQ(CaptionOf(pShape), CString(u"Stamp"));
    EXPECT_EQ(NameOf(pShape), CString(u"Stamp"));
    BOOL b = FALSE;
    EXPECT_TRUE(pShape->GetPropBool(b, P_ID_MOVEPROTECT) && b);
    EXPECT_TRUE(pShape->GetPropBool(b, P_ID_TABORDERPROTECT) && b);
    CString s;
    EXPECT_TRUE(pShape->GetPropString(s, P_ID_ID2));
    EXPECT_EQ(s, CString(u"second id"));
    EXPECT_EQ(page.GetShapeCount(), 0);
    pShape->Release();

    // Extra shape data: the copy as it is.
    item.SetAsIsFlag(1);
    pShape = page.CreateShapeFromToolItem(&item);
    ASSERT_NE(pShape, nullptr);
    EXPECT_EQ(CaptionOf(pShape), CString(u"Template"));
    EXPECT_NE(NameOf(pShape), CString(u"Stamp"));
    pShape->Release();

    EXPECT_EQ(page.CreateShapeFromToolItem(nullptr), nullptr);
}

struct PlaceCase {
    CRect child;
    CRect expected;  // placed on (100, 100, 200, 160), centre (150, 130)
};

class PlaceToolItem : public CreateShapePage, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceToolItem, CentresTheItemOnTheRectangle)
{
    GiveTemplateChild(GetParam().child);
    page.pItem = &item;
    page.SetModifiedFlag(FALSE);
    CFODrawShape* pShape = page.AddNewShape(CFODataModel::kCurrentToolItemType, CRect(100, 100, 200, 160));
    ASSERT_NE(pShape, nullptr);
    EXPECT_EQ(LastShape(), pShape);
    EXPECT_EQ(BoundsOf(pShape), Bounds(GetParam().expected));
    EXPECT_TRUE(page.IsModified());
    page.GetHistory().UndoAction();
    EXPECT_EQ(page.GetShapeCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(CreateShape, PlaceToolItem,
                         ::testing::Values(PlaceCase{CRect(0, 0, 4, 4), CRect(80, 60, 220, 200)},
                                           PlaceCase{CRect(0, 0, 60, 40), CRect(120, 110, 180, 150)}));

TEST_F(CreateShapePage, NoCurrentToolItemMakesNothingAndKeepsTheFlag)
{
    page.SetModifiedFlag(FALSE);
    EXPECT_EQ(page.AddNewShape(CFODataModel::kCurrentToolItemType, CRect(0, 0, 50, 50)), nullptr);
    EXPECT_FALSE(page.IsModified());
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
        a1 = NewPort(pA, 0, 20);
        a2 = NewPort(pA, 40, 20);
        pB = new PortedShape(CRect(100, 0, 140, 40));
        b1 = NewPort(pB, 100, 20);
        pC = new CFOCompositeShape;
        pC->AddChild(pB);
        pT = new TaggedShape("t", CRect(200, 0, 210, 10));
        for (CFODrawShape* p : std::initializer_list<CFODrawShape*>{pA, pC, pT}) {
            page.AddShape(p);
            shapes.AddTail(p);
        }
        // l1 from a1 to b1, l2 at a2 only.
        l1 = Connect("l1", a1, b1);
        l2 = Connect("l2", a2, nullptr);
    }
    static CFOPortShape* NewPort(PortedShape* pOwner, int x, int y)
    {
        auto* pPort = new CFOPortShape;
        pPort->Init(x, y, pOwner);
        pOwner->AddPort(pPort);
        return pPort;
    }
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
    out.AddTail(new TaggedShape("old", CRect(0, 0, 1, 1), &live));
    ASSERT_EQ(live, 1);
    page.DetachAndCollectPorts(&shapes, &out);
    EXPECT_EQ(live, 0);  // the out list's reference was the last one
    EXPECT_EQ(Entries(out), (std::vector<CFODrawShape*>{a1, a2, b1}));
    for (CFOPortShape* p : {a1, a2, b1})
        EXPECT_EQ(p->GetLinkCount(), 0);
}

TEST_F(CollectPortsPage, CollectedLinksComeOnceEach)
{
    CFOCompList out;
    out.AddTail(l2);
    CFOCompList both;
    both.AddTail(pA);
    both.AddTail(pB);
    page.UpdateShapesAndCollectLinks(&both, &out);
    EXPECT_EQ(ListOrder(out), "l2 l1");

    // The composite's own ports count, not its children's.
    CFOCompList fresh;
    page.UpdateShapesAndCollectLinks(&shapes, &fresh);
    EXPECT_EQ(ListOrder(fresh), "l1 l2");
}

// ---- Small page and document helpers

TEST(CreateShapeHelpers, ObserverNotifyRectIsEmptyByDefault)
{
    struct Observer : FOModelObserver {
        void OnModelNotify(CObject*, int, LPARAM) override {}
    } observer;
    CRect rect(1, 2, 3, 4);
    EXPECT_EQ(observer.GetNotifyRect(rect), 0);
    EXPECT_EQ(Bounds(rect), Bounds(0, 0, 0, 0));
}

TEST(CreateShapeHelpers, StatisticsHelpersResetTheCounterAndStampTheTime)
{
    int counters[2] = {41, 7};
    EXPECT_EQ(CFOTabModelManager::ResetStatsCounter(counters), 0);
    EXPECT_EQ(counters[0], 0);
    EXPECT_EQ(counters[1], 7);

    COleDateTime date(2001, 2, 3, 4, 5, 6);
    const COleDateTime before = COleDateTime::GetCurrentTime();
    EXPECT_EQ(CFOTabModelManager::StampCurrentTime(0, &date), 0);
    EXPECT_LE((date - before).GetTotalSeconds(), 5.0);
    EXPECT_GE((date - before).GetTotalSeconds(), 0.0);
}
