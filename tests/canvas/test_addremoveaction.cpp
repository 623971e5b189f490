#include "action/foactionmacro.h"
#include "action/foactiontypes.h"
#include "action/foaddremoveaction.h"
#include "action/folinkaction.h"
#include "action/fomoveaction.h"
#include "link_fakes.h"
#include "links/folinkshape.h"
#include "page/fobandshape.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "ports/fosubgraphshape.h"
#include "shape/focompositeshape.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

class AddRemove : public ShapePage {
protected:
    // The list of the page's shapes with the tags, in the order given.
    void Fill(CFOCompList& list, const std::string& tags)
    {
        for (char c : tags)
            if (c != ' ')
                list.AddTail(byTag.at(std::string(1, c)));
    }
    void AddSix()
    {
        for (TaggedShape* p : AddRow(6))
            byTag[p->Tag()] = p;
    }
    std::map<std::string, CFODrawShape*> byTag;
};

struct RemovalCase {
    const char* pszRemoved;
    const char* pszLeft;
};

void PrintTo(const RemovalCase& c, std::ostream* os)
{
    *os << "removed \"" << c.pszRemoved << "\"";
}

class RemoveAtPositions : public AddRemove, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemoveAtPositions, UndoPutsEveryShapeBackAtItsPosition)
{
    AddSix();
    CFOCompList list;
    Fill(list, GetParam().pszRemoved);
    ASSERT_TRUE(Do(new CFORemoveCompsAction(&page, &list)));
    EXPECT_EQ(PageOrder(page), GetParam().pszLeft);

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(PageOrder(page), "a b c d e f");
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(PageOrder(page), GetParam().pszLeft);
    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(PageOrder(page), "a b c d e f");
}

INSTANTIATE_TEST_SUITE_P(Lists, RemoveAtPositions,
                         ::testing::Values(RemovalCase{"c f", "a b d e"}, RemovalCase{"f c", "a b d e"},
                                           RemovalCase{"e f", "a b c d"}, RemovalCase{"d b", "a c e f"},
                                           RemovalCase{"f a d", "b c e"},
                                           RemovalCase{"a b c d e f", ""}));

TEST_F(AddRemove, OneShapeGoesBackToItsIndex)
{
    AddSix();
    auto* pRemove = new CFORemoveCompAction(&page, byTag["d"]);
    ASSERT_TRUE(Do(pRemove));
    EXPECT_EQ(pRemove->GetIndex(), 3);
    EXPECT_EQ(PageOrder(page), "a b c e f");
    CFOBaseAction* pUndone = History().UndoAction();
    ASSERT_NE(pUndone, nullptr);
    EXPECT_EQ(PageOrder(page), "a b c d e f");
    History().RedoAction();
    EXPECT_EQ(PageOrder(page), "a b c e f");
}

TEST_F(AddRemove, ShapeNotOnThePageIsNotRemovedNorPutBackByUndo)
{
    AddSix();
    TaggedShape stranger("x", CRect(0, 0, 5, 5));
    stranger.AddRef();
    CFOCompList only;
    only.AddTail(&stranger);
    EXPECT_FALSE(Do(new CFORemoveCompsAction(&page, &only)));
    EXPECT_FALSE(Do(new CFORemoveCompAction(&page, &stranger)));

    CFOCompList mixed;
    mixed.AddTail(&stranger);
    Fill(mixed, "b");
    ASSERT_TRUE(Do(new CFORemoveCompsAction(&page, &mixed)));
    History().UndoAction();
    EXPECT_EQ(PageOrder(page), "a b c d e f");
    EXPECT_FALSE(page.ContainsShape(&stranger));
    History().ClearActionHistory();  // the steps hold the local shape
}

TEST_F(AddRemove, RemovedShapeLivesUntilTheLastActionThatHoldsItIsDeleted)
{
    TaggedShape* x = Add("x");
    TaggedShape* y = Add("y");
    ASSERT_TRUE(Do(new CFORemoveCompAction(&page, x)));
    EXPECT_EQ(live, 2);
    for (int i = 0; i < ActionHistory::kDefaultDepth - 1; ++i)
        ASSERT_TRUE(Do(new CFOMoveCompAction(&page, y, 1, 0)));
    EXPECT_EQ(live, 2);
    ASSERT_TRUE(Do(new CFOMoveCompAction(&page, y, 1, 0)));
    EXPECT_EQ(live, 1);  // the removal fell off the undo ring
}

TEST_F(AddRemove, AddedShapeIsUndoneAndRedoneAtItsIndex)
{
    AddSix();
    auto* x = new TaggedShape("x", CRect(0, 0, 5, 5), &live);
    auto* pAdd = new CFOAddCompAction(&page, x);
    pAdd->SetIndex(2);
    ASSERT_TRUE(Do(pAdd));
    EXPECT_EQ(PageOrder(page), "a b x c d e f");
    History().UndoAction();
    EXPECT_EQ(PageOrder(page), "a b c d e f");
    EXPECT_EQ(live, 7);  // held by the recorded action
    History().RedoAction();
    EXPECT_EQ(PageOrder(page), "a b x c d e f");
}

TEST_F(AddRemove, AddedShapesWithoutPositionsAreAppendedAndUndone)
{
    AddSix();
    CFOCompList list;
    list.AddTail(new TaggedShape("x", CRect(0, 0, 5, 5)));
    list.AddTail(new TaggedShape("y", CRect(0, 0, 5, 5)));
    ASSERT_TRUE(Do(new CFOAddCompsAction(&page, &list)));
    EXPECT_EQ(PageOrder(page), "a b c d e f x y");
    History().UndoAction();
    EXPECT_EQ(PageOrder(page), "a b c d e f");
}

TEST_F(AddRemove, CompositeChildrenGoBackInTheirOrder)
{
    auto* pGroup = new CFOCompositeShape;
    page.AddShape(pGroup);
    for (const char* tag : {"p", "q", "r", "s"}) {
        auto* p = new TaggedShape(tag, CRect(0, 0, 10, 10));
        pGroup->AddChild(p);
        byTag[tag] = p;
    }
    CFOCompList list;
    Fill(list, "r q");
    auto* pRemove = new CFORemoveShapesFromCompositeAction(&page, &list);
    pRemove->SetComposite(pGroup);
    ASSERT_TRUE(Do(pRemove));
    EXPECT_EQ(ListOrder(*pGroup->GetChildren()), "p s");
    for (const char* tag : {"q", "r"})
        byTag[tag]->SetNewShape(0);
    pGroup->SetNewShape(0);
    History().UndoAction();
    EXPECT_EQ(ListOrder(*pGroup->GetChildren()), "p q r s");
    EXPECT_EQ(byTag["q"]->GetParentShape(), pGroup);
    EXPECT_TRUE(byTag["q"]->IsNewShape() && byTag["r"]->IsNewShape()) << "the shapes put back are drawn again";
    EXPECT_TRUE(pGroup->IsNewShape());

    // One child into the composite at an index, and out again.
    auto* x = new TaggedShape("x", CRect(0, 0, 5, 5));
    auto* pAdd = new CFOAddCompAction(&page, x);
    pAdd->SetComposite(pGroup);
    pAdd->SetIndex(1);
    ASSERT_TRUE(Do(pAdd));
    EXPECT_EQ(ListOrder(*pGroup->GetChildren()), "p x q r s");
    History().UndoAction();
    EXPECT_EQ(ListOrder(*pGroup->GetChildren()), "p q r s");
    EXPECT_EQ(x->GetParentShape(), nullptr);
}

TEST_F(AddRemove, ShapesGoToTheBackgroundBandAndBack)
{
    AddSix();
    CFOCompList list;
    Fill(list, "a c");
    ASSERT_TRUE(Do(new CFOAddShapesToBackAction(&page, &list)));
    CFOBackShape* pBand = page.GetMasterShape();
    EXPECT_EQ(pBand->GetShapeCount(), 2);
    EXPECT_EQ(PageOrder(page), "a b c d e f");  // the page's list is left alone
    ASSERT_TRUE(Do(new CFOAddShapesToBackAction(&page, &list)));
    EXPECT_EQ(pBand->GetShapeCount(), 2);  // held once
    History().UndoAction();
    History().UndoAction();
    EXPECT_EQ(pBand->GetShapeCount(), 0);
}

TEST_F(AddRemove, EachActionHasItsNumberAndNameAndIsUndoneByItsCounterpart)
{
    TaggedShape* pShape = Add("s");
    CFOCompList list;
    list.AddTail(pShape);
    struct Row {
        std::unique_ptr<CFOBaseAction> pAction;
        int nType;
        const char16_t* pszName;
        int nUndoType;
    };
    std::vector<Row> rows;
    rows.push_back({std::make_unique<CFOAddCompAction>(&page, pShape), 1, u"Add Shape", 3});
    rows.push_back({std::make_unique<CFOAddCompsAction>(&page, &list), 2, u"Add Shapes", 4});
    rows.push_back({std::make_unique<CFORemoveCompAction>(&page, pShape), 3, u"Remove Shape", 1});
    rows.push_back({std::make_unique<CFORemoveCompsAction>(&page, &list), 4, u"Remove Shapes", 2});
    rows.push_back({std::make_unique<CFOSizePortAction>(&page, pShape, 0, 1, 1), 23, u"Change Port Position", 23});
    rows.push_back({std::make_unique<CFOAddLinkAction>(&page, pShape), 24, u"Add Link Shape", 25});
    rows.push_back({std::make_unique<CFORemoveLinkAction>(&page, pShape), 25, u"Remove Link Shape", 24});
    rows.push_back({std::make_unique<CFOBreakLinkAction>(&page, pShape, TRUE), 46, u"Change Port Position", 46});
    rows.push_back({std::make_unique<CFOAddShapesToBackAction>(&page, &list), 88, u"Add Shapes", 89});
    rows.push_back({std::make_unique<CFORemoveShapesFromBackAction>(&page, &list), 89, u"Remove Shapes", 88});
    rows.push_back({std::make_unique<CFOAddPortAction>(&page, pShape), 95, u"Add Shape", 96});
    rows.push_back({std::make_unique<CFORemovePortAction>(&page, pShape), 96, u"Remove Shape", 95});
    rows.push_back({std::make_unique<CFOAddShapesToCompositeAction>(&page, &list), 97, u"Add Shapes", 98});
    rows.push_back({std::make_unique<CFORemoveShapesFromCompositeAction>(&page, &list), 98, u"Remove Shapes", 97});
    for (const Row& row : rows) {
        EXPECT_EQ(row.pAction->GetActionType(), row.nType);
        EXPECT_EQ(NameOf(row.pAction.get()), CString(row.pszName)) << row.nType;
        std::unique_ptr<CFOBaseAction> pUndo(row.pAction->MakeUndoAction());
        std::unique_ptr<CFOBaseAction> pRedo(row.pAction->MakeRedoAction());
        ASSERT_TRUE(pUndo && pRedo) << row.nType;
        EXPECT_EQ(pUndo->GetActionType(), row.nUndoType) << row.nType;
        EXPECT_EQ(pRedo->GetActionType(), row.nType);
    }
}

TEST_F(AddRemove, UpdateRectangleTakesInTheDrawingMargin)
{
    TaggedShape* pShape = Add("x", CRect(100, 100, 200, 200));
    pShape->SetLineWidth(10);
    pShape->UpdateBounds();
    const int m = pShape->GetExtraMargin();
    ASSERT_GE(m, 10);
    CRect expected = pShape->GetNormalRect();
    expected.InflateRect(m, m);
    CFORemoveCompAction remove(&page, pShape);
    EXPECT_EQ(Bounds(remove.GetUpdateRect()), Bounds(expected));
    CFOCompList list;
    list.AddTail(pShape);
    CFOAddCompsAction add(&page, &list);
    EXPECT_EQ(Bounds(add.GetUpdateRect()), Bounds(expected));
    CFOCompList empty;
    CFOAddCompsAction none(&page, &empty);
    EXPECT_TRUE(CRect(none.GetUpdateRect()).IsRectEmpty());
}

TEST_F(AddRemove, PortsGoToTheirOwnerOrOntoThePage)
{
    auto* pOwner = new PortedShape(CRect(0, 0, 50, 50));
    page.AddShape(pOwner);
    pOwner->NewPort("p1");
    FakePort* pSecond = pOwner->NewPort("p2");
    auto* pRemove = new CFORemovePortAction(&page, pSecond);
    pRemove->SetPortOwner(pOwner);
    ASSERT_TRUE(Do(pRemove));
    EXPECT_EQ(pOwner->GetPortCount(), 1);
    History().UndoAction();
    ASSERT_EQ(pOwner->GetPortCount(), 2);
    EXPECT_EQ(pOwner->PortFromNumber(1), pSecond);
    History().RedoAction();
    EXPECT_EQ(pOwner->GetPortCount(), 1);

    // Without an owner the port is a shape of the page.
    auto* pLoose = new FakePort("loose");
    ASSERT_TRUE(Do(new CFOAddPortAction(&page, pLoose)));
    EXPECT_TRUE(page.ContainsShape(pLoose));
    History().UndoAction();
    EXPECT_FALSE(page.ContainsShape(pLoose));
    History().RedoAction();
    EXPECT_TRUE(page.ContainsShape(pLoose));
}

// ---- Links

class Links : public AddRemove {
protected:

    // A shape with ports on the page; the links go from its ports to a second shape's ports.
    void Build(int nLinks)
    {
        AddSix();
        pOwner = new PortedShape(CRect(100, 100, 150, 150));
        page.AddShape(pOwner);
        pOther = new PortedShape(CRect(300, 100, 350, 150));
        page.AddShape(pOther);
        for (int i = 0; i < nLinks; ++i) {
            FakePort* pMine = pOwner->NewPort("P" + std::to_string(i));
            FakePort* pTheirs = pOther->NewPort("Q" + std::to_string(i));
            auto* pLink = new FakeLink("L" + std::to_string(i));
            auto* pAdd = new CFOAddLinkAction(&page, pLink);
            // Links 0 and 2 start at the shape, link 1 ends there.
            pAdd->SetLinkStart(i == 1 ? pTheirs : pMine);
            pAdd->SetLinkEnd(i == 1 ? pMine : pTheirs);
            ASSERT_TRUE(Do(pAdd));
            mine.push_back(pMine);
            theirs.push_back(pTheirs);
            linkList.push_back(pLink);
        }
        History().ClearActionHistory();
    }

    // The canvas's Erase of one shape with ports: its links stay with a free end.
    CFODirectActionMacro* EraseMacro(CFODrawPortsShape* pShape)
    {
        auto* pMacro = new CFODirectActionMacro(&page);
        for (int i = 0; i < pShape->GetPortCount(); ++i) {
            auto* pPort = dynamic_cast<FakePort*>(pShape->PortFromNumber(i));
            for (CFODrawShape* pLink : std::vector<CFODrawShape*>(pPort->links)) {
                auto* pBreak = new CFOBreakLinkAction(&page, pLink, dynamic_cast<FakeLink*>(pLink)->pEnd != pPort);
                pBreak->SetOldPort(pPort);
                pMacro->AddAction(pBreak);
            }
        }
        CFOCompList list;
        list.AddTail(pShape);
        pMacro->AddAction(new CFORemoveCompsAction(&page, &list));
        return pMacro;
    }

    PortedShape* pOwner = nullptr;
    PortedShape* pOther = nullptr;
    std::vector<FakePort*> mine, theirs;
    std::vector<FakeLink*> linkList;
};

TEST_F(Links, ErasingAShapeLeavesItsLinksFreeAndUndoReattachesThem)
{
    Build(3);
    ASSERT_TRUE(Do(EraseMacro(pOwner)));
    EXPECT_FALSE(page.ContainsShape(pOwner));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(page.ContainsShape(linkList[i]));
        EXPECT_TRUE(mine[i]->links.empty());
        EXPECT_EQ(i == 1 ? linkList[i]->pEnd : linkList[i]->pStart, nullptr);
        EXPECT_EQ(i == 1 ? linkList[i]->pStart : linkList[i]->pEnd, theirs[i]);
    }

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(page.IndexOfShape(pOwner), 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(i == 1 ? linkList[i]->pEnd : linkList[i]->pStart, mine[i]);
        EXPECT_EQ(mine[i]->links, std::vector<CFODrawShape*>{linkList[i]});
    }
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_TRUE(mine[0]->links.empty());
}

TEST_F(Links, RemovingALinkUnregistersItAtBothPorts)
{
    Build(1);
    FakeLink* pLink = linkList[0];
    auto* pRemove = new CFORemoveLinkAction(&page, pLink);
    pRemove->SetLinkStart(mine[0]);
    pRemove->SetLinkEnd(theirs[0]);
    ASSERT_TRUE(Do(pRemove));
    EXPECT_FALSE(page.ContainsShape(pLink));
    EXPECT_TRUE(mine[0]->links.empty());
    EXPECT_TRUE(theirs[0]->links.empty());
    EXPECT_EQ(pLink->pStart, nullptr);

    History().UndoAction();
    EXPECT_TRUE(page.ContainsShape(pLink));
    EXPECT_EQ(pLink->pStart, mine[0]);
    EXPECT_EQ(pLink->pEnd, theirs[0]);
    EXPECT_EQ(theirs[0]->links.size(), 1u);
}

TEST_F(Links, UpdateRectangleTakesInTheLinksAtTheShapesPorts)
{
    Build(1);
    linkList[0]->OffsetPosition(500, 500);
    CFORemoveCompAction remove(&page, pOwner);
    const CRect rc = remove.GetUpdateRect();
    EXPECT_LE(rc.left, 100);
    EXPECT_GE(rc.right, 501);
}

TEST_F(Links, PortsThatRefuseLeaveTheEndsFree)
{
    AddSix();
    auto* pA = new PortedShape(CRect(0, 0, 10, 10));
    page.AddShape(pA);
    FakePort* pIn = pA->NewPort("in");
    FakePort* pFull = pA->NewPort("full");
    ASSERT_TRUE(pIn->AddUserPropInt(P_ID_PORT_CONNECT_TYPE, 1, u"Connect type"));  // takes no link start
    pFull->capacity = 0;
    auto* pLink = new FakeLink("L");
    auto* pAdd = new CFOAddLinkAction(&page, pLink);
    pAdd->SetLinkStart(pIn);
    pAdd->SetLinkEnd(pFull);
    ASSERT_TRUE(Do(pAdd));
    EXPECT_EQ(pLink->pStart, nullptr);
    EXPECT_EQ(pLink->pEnd, nullptr);
    EXPECT_TRUE(page.ContainsShape(pLink));
    EXPECT_EQ(pLink->nRoutes, 1);
}

TEST_F(Links, LinkBetweenChildrenOfOneCompositeGoesIntoIt)
{
    AddSix();
    auto* pGroup = new CFOCompositeShape;
    page.AddShape(pGroup);
    auto* pA = new PortedShape(CRect(0, 0, 10, 10));
    auto* pB = new PortedShape(CRect(50, 0, 60, 10));
    pGroup->AddChild(pA);
    pGroup->AddChild(pB);
    auto* pLink = new FakeLink("L");
    auto* pAdd = new CFOAddLinkAction(&page, pLink);
    pAdd->SetLinkStart(pA->NewPort("a"));
    pAdd->SetLinkEnd(pB->NewPort("b"));
    ASSERT_TRUE(Do(pAdd));
    EXPECT_EQ(pAdd->GetComposite(), pGroup);
    EXPECT_TRUE(pGroup->ContainsChild(pLink));
    EXPECT_FALSE(page.ContainsShape(pLink));

    History().UndoAction();
    EXPECT_FALSE(pGroup->ContainsChild(pLink));
    History().RedoAction();
    EXPECT_TRUE(pGroup->ContainsChild(pLink));
    EXPECT_FALSE(page.ContainsShape(pLink));
}

TEST_F(Links, MovingALinkEndToAnotherPortIsUndoneToTheOldPortAndPlace)
{
    Build(1);
    FakeLink* pLink = linkList[0];
    FakePort* pSpare = pOther->NewPort("spare");
    const CPoint ptBefore = pLink->GetPoint(2);
    auto* pSize = new CFOSizePortAction(&page, pLink, 2, 30, 40);
    pSize->SetOldPort(theirs[0]);
    pSize->SetNewPort(pSpare);
    ASSERT_TRUE(Do(pSize));
    EXPECT_EQ(pLink->pEnd, pSpare);
    EXPECT_TRUE(theirs[0]->links.empty());
    EXPECT_EQ(pLink->GetPoint(2), ptBefore + CPoint(30, 40));

    History().UndoAction();
    EXPECT_EQ(pLink->pEnd, theirs[0]);
    EXPECT_TRUE(pSpare->links.empty());
    EXPECT_EQ(theirs[0]->links.size(), 1u);
    EXPECT_EQ(pLink->GetPoint(2), ptBefore);
}

TEST_F(Links, EachConnectTypeRefusesItsOwnEnd)
{
    AddSix();
    auto* pA = new PortedShape(CRect(0, 0, 10, 10));
    page.AddShape(pA);
    struct Case {
        int nType;
        bool bStart, bEnd;
    } cases[] = {{0, true, true}, {1, false, true}, {2, true, false}};
    for (const Case& c : cases) {
        FakePort* pStart = pA->NewPort("s");
        FakePort* pEnd = pA->NewPort("e");
        for (FakePort* pPort : {pStart, pEnd})
            ASSERT_TRUE(pPort->AddUserPropInt(P_ID_PORT_CONNECT_TYPE, c.nType, u"Connect type"));
        auto* pLink = new FakeLink("L");
        auto* pAdd = new CFOAddLinkAction(&page, pLink);
        pAdd->SetLinkStart(pStart);
        pAdd->SetLinkEnd(pEnd);
        ASSERT_TRUE(Do(pAdd));
        EXPECT_EQ(pLink->pStart == pStart, c.bStart) << "connect type " << c.nType;
        EXPECT_EQ(pLink->pEnd == pEnd, c.bEnd) << "connect type " << c.nType;
        EXPECT_EQ(pStart->links.size(), c.bStart ? 1u : 0u);
        EXPECT_EQ(pEnd->links.size(), c.bEnd ? 1u : 0u);
    }
}

TEST_F(Links, ALinkBetweenShapesInsideASubGraphGoesIntoTheSubGraph)
{
    AddSix();
    auto* pGraph = new CFOPSubGraphShape;
    page.AddShape(pGraph);
    auto* pInner = new CFOCompositeShape;
    auto* pA = new PortedShape(CRect(0, 0, 10, 10));
    auto* pB = new PortedShape(CRect(50, 0, 60, 10));
    pGraph->AddChild(pA);
    pGraph->AddChild(pInner);
    pInner->AddChild(pB);
    // The owners have different parents; the end owner's parent is the sub-graph.
    auto* pLink = new FakeLink("L");
    auto* pAdd = new CFOAddLinkAction(&page, pLink);
    pAdd->SetLinkStart(pB->NewPort("b"));
    pAdd->SetLinkEnd(pA->NewPort("a"));
    ASSERT_TRUE(Do(pAdd));
    EXPECT_EQ(pAdd->GetComposite(), pGraph);
    EXPECT_TRUE(pGraph->ContainsChild(pLink));
    EXPECT_FALSE(page.ContainsShape(pLink));

    // One owner on the page itself: the link stays on the page.
    auto* pTop = new PortedShape(CRect(200, 0, 210, 10));
    page.AddShape(pTop);
    auto* pOut = new FakeLink("M");
    auto* pAddOut = new CFOAddLinkAction(&page, pOut);
    pAddOut->SetLinkStart(pTop->NewPort("t"));
    pAddOut->SetLinkEnd(pA->NewPort("a2"));
    ASSERT_TRUE(Do(pAddOut));
    EXPECT_EQ(pAddOut->GetComposite(), nullptr);
    EXPECT_TRUE(page.ContainsShape(pOut));
}

TEST_F(Links, MovingALinkStartToAnotherPortLeavesTheEndAndIsUndone)
{
    Build(1);
    FakeLink* pLink = linkList[0];
    FakePort* pSpare = pOwner->NewPort("spare");
    const CPoint ptBefore = pLink->GetPoint(0);
    auto* pSize = new CFOSizePortAction(&page, pLink, 0, 5, 7);
    pSize->SetOldPort(mine[0]);
    pSize->SetNewPort(pSpare);
    ASSERT_TRUE(Do(pSize));
    EXPECT_EQ(pLink->pStart, pSpare);
    EXPECT_EQ(pLink->pEnd, theirs[0]);
    EXPECT_TRUE(mine[0]->links.empty());
    EXPECT_EQ(pLink->GetPoint(0), ptBefore + CPoint(5, 7));

    History().UndoAction();
    EXPECT_EQ(pLink->pStart, mine[0]);
    EXPECT_EQ(pLink->pEnd, theirs[0]);
    EXPECT_TRUE(pSpare->links.empty());
    EXPECT_EQ(pLink->GetPoint(0), ptBefore);
}

TEST_F(Links, DeletingAllShapesTakesTheLinksOffTheirPortsAndUndoPutsThemBack)
{
    Build(2);
    TaggedShape* pKept = Add("k");
    pKept->SetPropBool(P_ID_DELETEPROTECT, TRUE);
    page.DeleteShapes();
    EXPECT_EQ(PageOrder(page), "k");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(mine[i]->links.empty());
        EXPECT_TRUE(theirs[i]->links.empty());
    }
    ASSERT_TRUE(History().CanUndo());
    History().UndoAction();
    EXPECT_EQ(page.GetShapeCount(), 11);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(mine[i]->links, std::vector<CFODrawShape*>{linkList[i]});
        EXPECT_EQ(theirs[i]->links, std::vector<CFODrawShape*>{linkList[i]});
        EXPECT_TRUE(page.ContainsShape(linkList[i]));
    }
}

TEST_F(Links, RealLinksAndPortsAreJoinedAndLeftInPairs)
{
    AddSix();
    auto* pA = new PortedShape(CRect(0, 0, 40, 40));
    auto* pB = new PortedShape(CRect(200, 0, 240, 40));
    page.AddShape(pA);
    page.AddShape(pB);
    const auto newPort = [](PortedShape* pOwner, const CPoint& pt) {
        auto* pPort = new CFOPortShape;
        pPort->Init(pt.x, pt.y, pOwner);
        pOwner->AddPort(pPort);
        return pPort;
    };
    CFOPortShape* pStart = newPort(pA, CPoint(40, 20));
    CFOPortShape* pFull = newPort(pB, CPoint(200, 20));
    pFull->SetPropInt(P_ID_PORT_CONNECT_NUMBER, 0);
    auto* pLink = new CFOLinkShape;
    FOPPointList points;
    points.Add(CPoint(50, 60));
    points.Add(CPoint(190, 60));
    pLink->SetPointArrayAndPorts(points, nullptr, nullptr);
    auto* pAdd = new CFOAddLinkAction(&page, pLink);
    pAdd->SetLinkStart(pStart);
    pAdd->SetLinkEnd(pFull);
    ASSERT_TRUE(Do(pAdd));
    EXPECT_EQ(pLink->GetStartPort(), pStart);
    EXPECT_EQ(pLink->GetEndPort(), nullptr);
    EXPECT_TRUE(pStart->HasLink(pLink));
    EXPECT_EQ(pFull->GetLinkCount(), 0);
    EXPECT_EQ(pLink->GetPoint(0), CPoint(40, 20));  // routed onto the port

    History().UndoAction();
    EXPECT_FALSE(page.ContainsShape(pLink));
    EXPECT_EQ(pLink->GetStartPort(), nullptr);
    EXPECT_EQ(pStart->GetLinkCount(), 0);
    History().RedoAction();
    EXPECT_EQ(pLink->GetStartPort(), pStart);
    EXPECT_EQ(pStart->GetLinkCount(), 1);
}

}  // namespace

namespace {

TEST_F(AddRemove, ShapeListOfAMultiShapeActionTakesAndDropsItsShapes)
{
    TaggedShape* a = Add("a");
    TaggedShape* b = Add("b");
    const int nRefB = b->GetRefCount();
    CFOCompList none;
    CFORemoveCompsAction action(&page, &none);
    action.AddShape(nullptr);
    action.AddShape(a);
    action.AddShape(a);
    EXPECT_EQ(ListOrder(*action.GetShapeList()), "a");
    // An array goes in whole, without the duplicate test.
    FOPContainer array;
    array.AddRefAppend(a);
    array.AddRefAppend(b);
    EXPECT_EQ(action.AddShapes(&array), 2);
    EXPECT_EQ(ListOrder(*action.GetShapeList()), "a a b");
    action.RemoveShape(b);
    EXPECT_EQ(ListOrder(*action.GetShapeList()), "a a");
    EXPECT_EQ(b->GetRefCount(), nRefB + 1);  // the array's reference only
    CFOCompList other;
    other.AddTail(b);
    action.AddShapeList(&other);
    EXPECT_EQ(ListOrder(*action.GetShapeList()), "a a b");
    action.RemoveAllShapes();
    EXPECT_EQ(action.GetShapeList()->GetCount(), 0);
    EXPECT_EQ(b->GetRefCount(), nRefB + 2);  // the array's and the other list's
    a->Release();
    b->Release();
}

TEST_F(AddRemove, DeletingAPageOfProtectedShapesRecordsNothing)
{
    Add("k")->SetPropBool(P_ID_DELETEPROTECT, TRUE);
    page.DeleteShapes();
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(PageOrder(page), "k");
}

}  // namespace
