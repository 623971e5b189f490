/*
 * Checks grouping and ungrouping of shapes, and the expanding and collapsing of sub-graphs, as
 * steps of the page's action history. Each scenario builds shapes on the page, runs an action
 * directly or through a canvas core, and compares the outcome with short strings: the z-order as
 * tags such as "w x G y z", or the expansion states as plus and minus signs. Undo and redo then
 * have to reproduce those strings, with the same shape objects in place. Several actions gathered
 * in one macro, or one action covering nested sub-graphs, must count as a single undo step.
 * Refused actions must leave the page and the history unchanged.
 */
#include "action/foexpandaction.h"
#include "action/fogroupaction.h"
#include "canvas_view_support.h"
#include "page/foshapestrings.h"
#include "page_fixture.h"
#include "ports/fosubgraphshape.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class Grouping : public ShapePage {
protected:
    // A group of children tagged by the letters of the text.
    CFOCompositeShape* NewGroup(const std::string& tags, const CString& strCaption, const CString& strName)
    {
        auto* pGroup = new CFOCompositeShape;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            // Children sit 20 apart and are 10 wide, so three of them start at 100, 120 and 140
            // and the group spans 100 to 150, the bounds that are checked after an undo.
            const int x = 100 + 20 * static_cast<int>(i);
            pGroup->AddChild(new TaggedShape(std::string(1, tags[i]), CRect(x, 100, x + 10, 110), &live));
        }
        pGroup->SetCaption(strCaption);
        FOSetShapeName(pGroup, strName);
        return pGroup;
    }
    // Writes the page's shapes from bottom to top, separated by blanks. Groups are looked up in
    // groupTags first, with count so that the lookup adds no entries; everything else goes to
    // TagOf. A group that a test puts on the page therefore has to be entered in groupTags before
    // this is called.
    std::string Order(CFODataModel& model)
    {
        std::string s;
        for (int i = 0; i < model.GetShapeCount(); ++i) {
            CFODrawShape* p = model.GetShapeAt(i);
            s += (s.empty() ? "" : " ") + (groupTags.count(p) ? groupTags[p] : TagOf(p));
        }
        return s;
    }
    // Builds one macro with an ungroup step per group, in the order given. A null parent is for
    // groups that lie directly on the page; for a nested group the composite that holds it has to
    // be passed. The macro is not run here.
    CFOMultiUnGroupAction* UngroupOf(std::initializer_list<CFOCompositeShape*> groups, CFOCompositeShape* pParent = nullptr)
    {
        auto* pMacro = new CFOMultiUnGroupAction(&page);
        for (CFOCompositeShape* pGroup : groups) {
            auto* pUngroup = new CFOUnGroupAction(&page);
            pUngroup->SetGroupShape(pGroup);
            pUngroup->SetParent(pParent);
            pMacro->AddAction(pUngroup);
        }
        return pMacro;
    }
    // Display names of the groups, keyed by address, since a group carries no tag of its own.
    std::map<CFODrawShape*, std::string> groupTags;
};

TEST_F(Grouping, UngroupPutsTheChildrenOnTopAndUndoRestoresTheSameGroup)
{
    Add("w");
    Add("x");
    CFOCompositeShape* pGroup = NewGroup("pqr", u"My group", u"grp");
    groupTags[pGroup] = "G";
    page.AddShape(pGroup);
    Add("y");
    Add("z");
    ASSERT_EQ(Order(page), "w x G y z");

    CFOMultiUnGroupAction* pMacro = UngroupOf({pGroup});
    ASSERT_TRUE(Do(pMacro));
    // The children go on top of the page, after z, and do not take the group's old place between x
    // and y.
    EXPECT_EQ(Order(page), "w x y z p q r");
    EXPECT_EQ(pGroup->GetChildCount(), 0);
    // The macro can still name the released shapes after it ran, although the group no longer has
    // children.
    CFOCompList children;
    pMacro->CollectChildShapes(&children);
    EXPECT_EQ(ListOrder(children), "p q r");
    EXPECT_EQ(NameOf(pMacro), CString(u"Ungroup"));

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(Order(page), "w x G y z");
    // The very same object has to return, not a copy with equal contents: the redo below works on
    // that group again.
    EXPECT_EQ(page.GetShapeAt(2), pGroup);
    EXPECT_EQ(ListOrder(*pGroup->GetChildren()), "p q r");
    EXPECT_EQ(pGroup->GetCaptionText(), CString(u"My group"));
    EXPECT_EQ(pGroup->GetShapeName(), CString(u"grp"));
    EXPECT_EQ(Bounds(pGroup->GetBoundRect()), Bounds(100, 100, 150, 110));

    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(Order(page), "w x y z p q r");
    // Four single shapes and three children: through ungroup, undo and redo no child was copied or
    // destroyed.
    EXPECT_EQ(live, 7);
}

// With a parent given, the children move to the end of that composite's list: "inner s" becomes "s
// p q", and the page still holds one shape. Undo has to bring the inner group back to index 0 and
// also reset the children's parent pointers, which the list order alone would not show.
TEST_F(Grouping, UngroupInsideACompositeMovesTheChildrenIntoIt)
{
    auto* pOuter = new CFOCompositeShape;
    CFOCompositeShape* pInner = NewGroup("pq", u"inner", u"inner");
    pOuter->AddChild(pInner);
    pOuter->AddChild(new TaggedShape("s", CRect(0, 0, 10, 10)));
    page.AddShape(pOuter);
    ASSERT_TRUE(Do(UngroupOf({pInner}, pOuter)));
    EXPECT_EQ(ListOrder(*pOuter->GetChildren()), "s p q");
    EXPECT_EQ(page.GetShapeCount(), 1);
    History().UndoAction();
    EXPECT_EQ(pOuter->GetChildAt(0), pInner);
    EXPECT_EQ(ListOrder(*pInner->GetChildren()), "p q");
    EXPECT_EQ(pInner->GetChildAt(0)->GetParentShape(), pInner);
}

// The places depend on each other. After the first ungroup the page reads "a G2 b p q", so the
// second group leaves from index 1, although it began at index 2. Putting G2 back at 1 and then G1
// at 0 gives "G1 a G2 b"; the opposite order would not fit these indexes.
TEST_F(Grouping, TwoGroupsUngroupedAtOnceComeBackWhereTheyWere)
{
    CFOCompositeShape* pFirst = NewGroup("pq", u"one", u"one");
    groupTags[pFirst] = "G1";
    page.AddShape(pFirst);
    Add("a");
    CFOCompositeShape* pSecond = NewGroup("rs", u"two", u"two");
    groupTags[pSecond] = "G2";
    page.AddShape(pSecond);
    Add("b");
    CFOMultiUnGroupAction* pMacro = UngroupOf({pFirst, pSecond});
    ASSERT_TRUE(Do(pMacro));
    EXPECT_EQ(Order(page), "a b p q r s");
    CFOCompList children;
    pMacro->CollectChildShapes(&children);
    EXPECT_EQ(ListOrder(children), "r s p q");  // last child first

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(Order(page), "G1 a G2 b");
    EXPECT_EQ(ListOrder(*pSecond->GetChildren()), "r s");
}

// A group with nothing to release is not an error: it stays on the page and the step still enters
// the history, so it can be undone and redone like any other.
TEST_F(Grouping, GroupWithoutChildrenStaysAndTheStepSucceeds)
{
    Add("a");
    auto* pEmpty = new CFOCompositeShape;
    groupTags[pEmpty] = "E";
    page.AddShape(pEmpty);
    EXPECT_TRUE(Do(UngroupOf({pEmpty})));
    EXPECT_EQ(Order(page), "a E");
    // Its undo and redo change nothing either, and the step leaves the undo list.
    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(Order(page), "a E");
    EXPECT_FALSE(History().CanUndo());
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(Order(page), "a E");
    // A macro without a single step inside succeeds as well.
    EXPECT_TRUE(Do(new CFOMultiUnGroupAction(&page)));
}

// Ungroup Sub-graph on a new (empty) sub-graph and a filled one: one step that undo takes back.
TEST_F(Grouping, UngroupOfAnEmptyAndAFilledSubGraphIsUndoneInOneStep)
{
    Add("a");
    CFODrawShape* pNew = page.CreateShapeByType(247, CRect(200, 200, 300, 300));
    ASSERT_NE(dynamic_cast<CFOPSubGraphShape*>(pNew), nullptr);
    page.AddShape(pNew);
    // The created shape comes with a reference for the caller, which is given up once the page has
    // it.
    pNew->Release();
    groupTags[pNew] = "N";
    auto* pFull = new CFOPSubGraphShape;
    pFull->Create(CRect(0, 100, 200, 200), CString());
    pFull->AddChild(new TaggedShape("p", CRect(10, 110, 20, 120), &live));
    pFull->AddChild(new TaggedShape("q", CRect(30, 110, 40, 120), &live));
    groupTags[pFull] = "S";
    page.AddShape(pFull);
    BareCore core;
    LayOut(core, &page, 800, 600);
    core.AddToSelection(pNew);
    core.AddToSelection(pFull);
    // The command works on the selection, which holds both sub-graphs. The empty one stays as N,
    // while the filled one is replaced by its children p and q.
    ASSERT_TRUE(core.OnOrderCommand(41274));
    EXPECT_EQ(Order(page), "a N p q");

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(Order(page), "a N S");
    EXPECT_EQ(ListOrder(*pFull->GetChildren()), "p q");
    // One undo emptied the undo list, so the command made one step for both shapes and not one for
    // each.
    EXPECT_FALSE(History().CanUndo());
    // Empties the history while the local core still exists; core ends with the test body, before
    // the fixture's page does.
    History().ClearActionHistory();
}

TEST_F(Grouping, UngroupOfAGroupThatIsNotOnThePageIsRefused)
{
    Add("a");
    CFOCompositeShape* pLoose = NewGroup("pq", u"loose", u"loose");
    // The test keeps a reference of its own, so that the group outlives the refused action and can
    // still be looked at. The matching Release comes at the end.
    pLoose->AddRef();
    EXPECT_FALSE(Do(UngroupOf({pLoose})));
    EXPECT_EQ(ListOrder(*pLoose->GetChildren()), "p q");
    EXPECT_EQ(Order(page), "a");
    pLoose->Release();
}

// The view update of one ungroup (as a host view passes it on) selects the released shapes.
TEST_F(Grouping, TheCanvasSelectsTheShapesOneUngroupReleased)
{
    Add("a");
    CFOCompositeShape* pGroup = NewGroup("pq", u"g", u"g");
    page.AddShape(pGroup);
    BareCore core;
    LayOut(core, &page, 800, 600);
    core.AddToSelection(pGroup);
    CFOUnGroupAction* pUngroup = core.UngroupShape(pGroup);
    ASSERT_NE(pUngroup, nullptr);
    // No host view is attached in this test, so the update is passed on by hand with the action
    // that was just run. The core reads the released shapes from it and selects them. The action
    // is not deleted here.
    core.OnModelUpdate(nullptr, 0, pUngroup);
    EXPECT_EQ(ListOrder(core.m_listSelected), "p q");
    History().ClearActionHistory();
}

TEST_F(Grouping, FailedGroupingPutsEveryShapeBack)
{
    TaggedShape* a = Add("a");
    Add("b");
    TaggedShape* c = Add("c");
    TaggedShape stranger("x", CRect(0, 0, 5, 5));
    // This shape lives on the stack, so its count must not drop to zero through a Release, which
    // would delete it. The extra reference is held for the whole test.
    stranger.AddRef();
    auto* pGroupAction = new CFOGroupAction(&page);
    pGroupAction->AddShape(a);
    pGroupAction->AddShape(c);
    // The stranger is not on the page and comes last, after two shapes that can be grouped. The
    // whole action must fail, with a and c back at their places and without a parent.
    pGroupAction->AddShape(&stranger);
    EXPECT_FALSE(Do(pGroupAction));
    EXPECT_EQ(Order(page), "a b c");
    EXPECT_EQ(a->GetParentShape(), nullptr);
    EXPECT_EQ(c->GetParentShape(), nullptr);

    auto* pGood = new CFOGroupAction(&page);
    pGood->AddShape(a);
    pGood->AddShape(c);
    ASSERT_TRUE(Do(pGood));
    CFOCompositeShape* pGroup = pGood->GetGroupShape();
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(page.GetShapeCount(), 2);
    EXPECT_EQ(ListOrder(*pGroup->GetChildren()), "a c");
    History().UndoAction();
    // Undoing a group puts the children on top, just as an ungroup does, so the result is "b a c"
    // and not the first order "a b c".
    EXPECT_EQ(Order(page), "b a c");
    // Redo puts the same shapes into the same group again.
    ASSERT_NE(History().RedoAction(), nullptr);
    ASSERT_EQ(page.GetShapeCount(), 2);
    EXPECT_EQ(page.GetShapeAt(1), pGroup);
    EXPECT_EQ(ListOrder(*pGroup->GetChildren()), "a c");
    History().ClearActionHistory();
}

// The type numbers by which the canvas refreshes, the names, and the opposite steps.
TEST_F(Grouping, EachActionNamesItselfAndUndoesThroughTheOppositeAction)
{
    CFOCompositeShape* pGroup = NewGroup("pq", u"g", u"g");
    page.AddShape(pGroup);
    // Sets the group on any of the single actions and returns it, so that a row of the table fits
    // in one expression.
    const auto single = [&](CFOGroupActionBase* p) {
        p->SetGroupShape(pGroup);
        return p;
    };
    // Wraps one single action in a macro, as the macros are asked for their opposite with a step
    // inside.
    const auto multi = [&](auto* pMacro, bool bUngroup) {
        pMacro->AddAction(bUngroup ? static_cast<CFOBaseAction*>(single(new CFOUnGroupAction(&page)))
                                   : single(new CFOGroupAction(&page)));
        return pMacro;
    };
    // Each row holds a maker and not a finished action, so that an action exists only while its
    // row is checked and the unique_ptr in the loop frees it.
    const struct {
        std::function<CFOBaseAction*()> make;
        int nType;
        const char16_t* name;
        int nUndoType;
    } cases[] = {
        {[&] { return single(new CFOGroupAction(&page)); }, 21, u"Group Shape", 22},
        {[&] { return single(new CFOUnGroupAction(&page)); }, 22, u"Ungroup Shape", 21},
        {[&] { return multi(new CFOMultiGroupAction(&page), false); }, 35, u"Group", 34},
        {[&] { return multi(new CFOMultiUnGroupAction(&page), true); }, 34, u"Ungroup", 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        std::unique_ptr<CFOBaseAction> pAction(c.make());
        EXPECT_EQ(pAction->GetActionType(), c.nType);
        EXPECT_EQ(NameOf(pAction.get()), CString(c.name));
        // Neither action was run before: the opposite and the repeat can be made from the settings
        // alone. The opposite of 21 is 22 and the other way round, and 34 and 35 pair up likewise.
        std::unique_ptr<CFOBaseAction> pUndo(pAction->MakeUndoAction());
        std::unique_ptr<CFOBaseAction> pRedo(pAction->MakeRedoAction());
        ASSERT_TRUE(pUndo && pRedo);
        EXPECT_EQ(pUndo->GetActionType(), c.nUndoType);
        EXPECT_EQ(pRedo->GetActionType(), c.nType);
    }
}

// ---- Expanding and collapsing sub-graphs

class SubGraphToggle : public ShapePage {
protected:
    // Creates a sub-graph in page coordinates and hands it to the parent composite, or to the page
    // when there is none. The returned pointer is only for looking at it; the test does not
    // release it.
    CFOPSubGraphShape* NewSubGraph(const CRect& rc, CFOCompositeShape* pParent = nullptr)
    {
        auto* p = new CFOPSubGraphShape;
        p->Create(rc, CString());
        p->SetPropBool(P_ID_COMPOSITE_ALLOWLABEL_SELECT, TRUE);
        if (pParent)
            pParent->AddChild(p);
        else
            page.AddShape(p);
        return p;
    }
    // The history takes over an action only when it accepts it. A refused one is deleted here, so
    // the caller must not touch the pointer after FALSE.
    BOOL Run(CFOBaseAction* pAction)
    {
        if (History().DoAction(pAction))
            return TRUE;
        delete pAction;
        return FALSE;
    }
    // One sign per sub-graph in list order, plus for expanded and minus for collapsed: an open
    // outer with a closed inner one reads "+-".
    static std::string States(std::initializer_list<CFOPSubGraphShape*> subGraphs)
    {
        std::string s;
        for (CFOPSubGraphShape* p : subGraphs)
            s += p->IsExpanded() ? '+' : '-';
        return s;
    }
};

TEST_F(SubGraphToggle, CollapseAndUndoGiveTheSizeAndTheChildrenBack)
{
    CFOPSubGraphShape* pSub = NewSubGraph(CRect(100, 100, 400, 300));
    auto* pChild = new TaggedShape("c", CRect(200, 200, 260, 240), &live);
    pSub->AddChild(pChild);
    const CRect rcBefore = pSub->GetBoundRect();
    // The centre of the child's rectangle, (200 + 260) / 2 and (200 + 240) / 2. The same point
    // must find the child again after the undo.
    const CPoint ptChild(230, 220);
    ASSERT_EQ(pSub->ChildAtPoint(ptChild), pChild);

    auto* pCollapse = new CFOPHitCollectAction(&page, pSub);
    ASSERT_TRUE(Run(pCollapse));
    EXPECT_EQ(pCollapse->GetActionType(), 91);
    CString strName;
    pCollapse->GetActionName(strName);
    EXPECT_EQ(strName, CString(u"Collect Shape"));
    EXPECT_FALSE(pSub->IsExpanded());
    EXPECT_LT(pSub->GetBoundRect().Width(), rcBefore.Width() / 2);
    // The update rectangle is the one before the change.
    CRect rcJoin;
    // The union equals the update rectangle only if the old bounds lie inside it. Without them the
    // part of the canvas that the shape gave up would not be redrawn.
    rcJoin.UnionRect(pCollapse->GetUpdateRect(), rcBefore);
    EXPECT_EQ(rcJoin, pCollapse->GetUpdateRect());
    // Read anew, as collapsing may have moved the child. Even at its present centre it must not be
    // found while the sub-graph is closed.
    const CRect rcChildNow = pChild->GetBoundRect();
    EXPECT_EQ(pSub->ChildAtPoint(rcChildNow.CenterPoint()), nullptr);

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_TRUE(pSub->IsExpanded());
    const CRect rcAfter = pSub->GetBoundRect();
    // One unit of difference is accepted, since the sizes come back through a change of scale in
    // whole coordinates.
    EXPECT_NEAR(rcAfter.left, rcBefore.left, 1);
    EXPECT_NEAR(rcAfter.top, rcBefore.top, 1);
    EXPECT_NEAR(rcAfter.right, rcBefore.right, 1);
    EXPECT_NEAR(rcAfter.bottom, rcBefore.bottom, 1);
    EXPECT_EQ(pSub->ChildAtPoint(ptChild), pChild);
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_FALSE(pSub->IsExpanded());
}

TEST_F(SubGraphToggle, UndoOfTheStepsOnNestedSubGraphsRestoresEachOnesState)
{
    CFOPSubGraphShape* pOuter = NewSubGraph(CRect(0, 0, 600, 400));
    CFOPSubGraphShape* pA = NewSubGraph(CRect(50, 80, 250, 250), pOuter);
    CFOPSubGraphShape* pB = NewSubGraph(CRect(300, 80, 550, 250), pOuter);
    CFOPSubGraphShape* pInner = NewSubGraph(CRect(320, 150, 500, 240), pB);
    // Collapsed directly and not through actions, so the mixed start "+-+-" leaves nothing in the
    // undo list.
    pA->Collapse();
    pInner->Collapse();
    const auto all = {pOuter, pA, pB, pInner};
    ASSERT_EQ(States(all), "+-+-");

    // The mixed start is what makes the undo hard: simply running the opposite action would give
    // "----" or "++++". Each sub-graph's own earlier state has to be kept and put back.
    const struct {
        bool bExpand;
        const char* pszAfter;
        int nType;
    } cases[] = {{true, "++++", 92}, {false, "----", 93}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszAfter);
        // The cast gives both branches of the conditional a common pointer type; the two action
        // classes alone have none that the compiler would pick.
        CFOBaseAction* pAction = c.bExpand ? static_cast<CFOBaseAction*>(new CFOPHitExpandAllAction(&page, pOuter))
                                           : new CFOPHitCollectAllAction(&page, pOuter);
        EXPECT_EQ(pAction->GetActionType(), c.nType);
        ASSERT_TRUE(Run(pAction));
        EXPECT_EQ(States(all), c.pszAfter);
        ASSERT_NE(History().UndoAction(), nullptr);
        EXPECT_EQ(States(all), "+-+-");
        ASSERT_NE(History().RedoAction(), nullptr);
        EXPECT_EQ(States(all), c.pszAfter);
        // The second undo checks that a redone step still knows the old states, and it also
        // restores the mixed start for the next row.
        ASSERT_NE(History().UndoAction(), nullptr);
        EXPECT_EQ(States(all), "+-+-");
    }
    History().ClearActionHistory();
}

TEST_F(SubGraphToggle, ButtonWithCtrlTogglesTheNestedOnesInOneStep)
{
    CFOPSubGraphShape* pOuter = NewSubGraph(CRect(0, 0, 600, 400));
    CFOPSubGraphShape* pInner = NewSubGraph(CRect(50, 80, 250, 250), pOuter);
    pInner->Collapse();
    pOuter->Collapse();
    BareCore core;
    LayOut(core, &page, 800, 600);
    // With Ctrl held the nested sub-graph follows the outer one: "--" becomes "++". The check of
    // CanUndo after one undo shows that both changes were a single step.
    core.ToggleCompositeExpand(pOuter, MK_CONTROL);
    EXPECT_EQ(States({pOuter, pInner}), "++");
    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(States({pOuter, pInner}), "--");
    EXPECT_FALSE(History().CanUndo());
    // Without Ctrl only the sub-graph itself.
    core.ToggleCompositeExpand(pOuter, 0);
    // The inner one stays closed in both of these calls, so only the first sign changes.
    EXPECT_EQ(States({pOuter, pInner}), "+-");
    core.ToggleCompositeExpand(pOuter, 0);
    EXPECT_EQ(States({pOuter, pInner}), "--");
    History().ClearActionHistory();
}

TEST_F(SubGraphToggle, CollapsingAllThenExpandingAllPutsTheNestedOnesBack)
{
    CFOPSubGraphShape* pOuter = NewSubGraph(CRect(0, 0, 600, 400));
    CFOPSubGraphShape* pB = NewSubGraph(CRect(300, 80, 550, 250), pOuter);
    CFOPSubGraphShape* pInner = NewSubGraph(CRect(320, 150, 500, 240), pB);
    const auto all = {pOuter, pB, pInner};
    // Takes the rectangles of all three in a fixed order, so that two snapshots can be compared
    // entry by entry.
    const auto places = [&all] {
        std::vector<CRect> rects;
        for (CFOPSubGraphShape* p : all)
            rects.push_back(p->GetBoundRect());
        return rects;
    };
    const auto expectNear = [](const std::vector<CRect>& got, const std::vector<CRect>& want) {
        // A failed ASSERT in here leaves only the lambda and not the test; it keeps the loop from
        // reading past the shorter list.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(got[i].left, want[i].left, 1);
            EXPECT_NEAR(got[i].top, want[i].top, 1);
            EXPECT_NEAR(got[i].right, want[i].right, 1);
            EXPECT_NEAR(got[i].bottom, want[i].bottom, 1);
        }
    };
    const std::vector<CRect> expanded = places();
    BareCore core;
    LayOut(core, &page, 800, 600);
    // Ctrl on the button, twice.
    core.ToggleCompositeExpand(pOuter, MK_CONTROL);
    ASSERT_EQ(States(all), "---");
    const std::vector<CRect> collapsed = places();
    core.ToggleCompositeExpand(pOuter, MK_CONTROL);
    ASSERT_EQ(States(all), "+++");
    expectNear(places(), expanded);
    // Each step undone and done again gives the same places.
    ASSERT_NE(History().UndoAction(), nullptr);
    // The history holds collapse and then expand. The first undo takes back the expanding and
    // gives the collapsed places; the second takes back the collapsing and gives the starting
    // ones.
    expectNear(places(), collapsed);
    ASSERT_NE(History().UndoAction(), nullptr);
    expectNear(places(), expanded);
    ASSERT_NE(History().RedoAction(), nullptr);
    expectNear(places(), collapsed);
    History().ClearActionHistory();
}

TEST_F(SubGraphToggle, EachStepNamesItselfAndUndoesThroughTheOppositeStep)
{
    CFOPSubGraphShape* pSub = NewSubGraph(CRect(100, 100, 400, 300));
    // The codes pair up as 90 with 91 for one sub-graph and 92 with 93 for all nested ones, so an
    // undo keeps the scope of its step.
    const struct {
        std::function<CFOBaseAction*()> make;
        int nType;
        const char16_t* name;
        int nUndoType;
    } cases[] = {
        {[&] { return new CFOPHitExpandAction(&page, pSub); }, 90, u"Expand Shape", 91},
        {[&] { return new CFOPHitCollectAction(&page, pSub); }, 91, u"Collect Shape", 90},
        {[&] { return new CFOPHitExpandAllAction(&page, pSub); }, 92, u"Expand all Shapes", 93},
        {[&] { return new CFOPHitCollectAllAction(&page, pSub); }, 93, u"Collect All Shapes", 92},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        std::unique_ptr<CFOBaseAction> pAction(c.make());
        EXPECT_EQ(pAction->GetActionType(), c.nType);
        CString strName;
        pAction->GetActionName(strName);
        EXPECT_EQ(strName, CString(c.name));
        std::unique_ptr<CFOBaseAction> pUndo(pAction->MakeUndoAction());
        std::unique_ptr<CFOBaseAction> pRedo(pAction->MakeRedoAction());
        ASSERT_TRUE(pUndo && pRedo);
        EXPECT_EQ(pUndo->GetActionType(), c.nUndoType);
        EXPECT_EQ(pRedo->GetActionType(), c.nType);
        // The opposite and the repeated step have to aim at the same sub-graph as the step they
        // were made from.
        EXPECT_EQ(dynamic_cast<CFOShapeAction*>(pUndo.get())->GetShape(), pSub);
        EXPECT_EQ(dynamic_cast<CFOShapeAction*>(pRedo.get())->GetShape(), pSub);
    }
}

TEST_F(SubGraphToggle, StepsRefuseShapesThatAreNotSubGraphs)
{
    TaggedShape* pPlain = Add("p");
    // Both actions are created before the loop starts, one for a single sub-graph and one for all.
    // Run deletes each of them when it is refused, so nothing is left to free.
    for (CFOBaseAction* pAction :
         std::initializer_list<CFOBaseAction*>{new CFOPHitExpandAction(&page, pPlain), new CFOPHitCollectAllAction(&page, pPlain)})
        EXPECT_FALSE(Run(pAction));
    EXPECT_FALSE(History().CanUndo());
}

}  // namespace
