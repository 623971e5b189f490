/*
 * Checks the actions that change the stacking order of shapes, comparing the tags of the page's
 * shapes in list order, where the end of the list is the front. Moves by kind (front, back,
 * forward, backward) are tested alone and as children of a macro. Moves by index take effect on
 * the list only inside a macro marked as an order batch. A common demand is that undo restores the
 * exact former order, also when a step was cut short or did nothing.
 */
#include "action/foactionmacro.h"
#include "action/foorderaction.h"
#include "page_fixture.h"
#include "support/fopcontainer.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

namespace {

class Order : public ShapePage {
protected:
    // Fills the page with a to f from back to front and indexes them by tag, so that cases can
    // name their shape by a letter.
    void AddSix()
    {
        for (TaggedShape* p : AddRow(6))
            byTag[p->Tag()] = p;
    }
    std::map<std::string, CFODrawShape*> byTag;
};

struct OrderCase {
    const char* pszTag;
    int nKind;
    const char* pszAfter;
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.pszTag << " kind " << c.nKind;
}

class SingleOrder : public Order, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SingleOrder, UndoPutsTheShapeBackAtItsFormerPlace)
{
    AddSix();
    auto* pOrder = new CFOOrderSingleAction(&page, byTag[GetParam().pszTag]);
    pOrder->SetNewOrder(GetParam().nKind);
    ASSERT_TRUE(Do(pOrder));
    EXPECT_EQ(PageOrder(page), GetParam().pszAfter);
    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(PageOrder(page), "a b c d e f");
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(PageOrder(page), GetParam().pszAfter);
}

// Moves that cannot go further, such as f forward or a backward, are recorded and change nothing.
// The same holds for FO_ORDER_NONE and for a kind with no meaning, here 7.
INSTANTIATE_TEST_SUITE_P(Kinds, SingleOrder,
                         ::testing::Values(OrderCase{"c", FO_ORDER_TO_FRONT, "a b d e f c"},
                                           OrderCase{"f", FO_ORDER_TO_FRONT, "a b c d e f"},
                                           OrderCase{"d", FO_ORDER_TO_BACK, "d a b c e f"},
                                           OrderCase{"b", FO_ORDER_FORWARD, "a c b d e f"},
                                           OrderCase{"f", FO_ORDER_FORWARD, "a b c d e f"},
                                           OrderCase{"c", FO_ORDER_BACKWARD, "a c b d e f"},
                                           OrderCase{"a", FO_ORDER_BACKWARD, "a b c d e f"},
                                           OrderCase{"c", FO_ORDER_NONE, "a b c d e f"},
                                           OrderCase{"c", 7, "a b c d e f"}));

TEST_F(Order, ExecutedMoveIsNamedByTheOppositeKind)
{
    AddSix();
    auto* pOrder = new CFOOrderSingleAction(&page, byTag["c"]);
    pOrder->SetNewOrder(FO_ORDER_TO_FRONT);
    EXPECT_EQ(NameOf(pOrder), CString(u"Bring Shape to Front"));
    ASSERT_TRUE(Do(pOrder));
    // The name depends on whether the action has run: after Do it describes the way back, while
    // GetExecutedKind still gives the kind that was carried out.
    EXPECT_EQ(NameOf(pOrder), CString(u"Send Shape to Back"));
    EXPECT_EQ(pOrder->GetExecutedKind(), FO_ORDER_TO_FRONT);
}

TEST_F(Order, MacroMovesItsShapesInTurnAndUndoesExactly)
{
    AddSix();
    CFOCompList list;
    list.AddTail(byTag["b"]);
    list.AddTail(byTag["d"]);
    auto* pFront = new CFOOrderAction(&page);
    // Children run in list order, each on the result of the one before. To the front, b and then d
    // give "a c e f b d" and keep their order; to the back, d passes b and they end up swapped, "d
    // b a c e f".
    pFront->AddListOrder(&list, FO_ORDER_TO_FRONT);
    ASSERT_TRUE(Do(pFront));
    EXPECT_EQ(PageOrder(page), "a c e f b d");
    EXPECT_EQ(NameOf(pFront), CString(u"Order Shape"));
    History().UndoAction();
    EXPECT_EQ(PageOrder(page), "a b c d e f");

    auto* pBack = new CFOOrderAction(&page);
    pBack->AddListOrder(&list, FO_ORDER_TO_BACK);
    ASSERT_TRUE(Do(pBack));
    EXPECT_EQ(PageOrder(page), "d b a c e f");
    History().UndoAction();
    EXPECT_EQ(PageOrder(page), "a b c d e f");
}

TEST_F(Order, MacroChildrenPerShape)
{
    AddSix();
    // These two macros are only filled and counted, so they live on the stack and are not given to
    // the history.
    CFOOrderAction byShape(&page);
    byShape.AddShapeOrder(byTag["a"], FO_ORDER_FORWARD);
    // Adding a shape that already has a child is ignored here, whereas the list form below makes a
    // child per entry, duplicates included.
    byShape.AddShapeOrder(byTag["a"], FO_ORDER_FORWARD);
    EXPECT_EQ(byShape.GetChildren().GetCount(), 1);

    CFOCompList twice;
    twice.AddTail(byTag["a"]);
    twice.AddTail(byTag["a"]);
    CFOOrderAction byList(&page);
    byList.AddListOrder(&twice, FO_ORDER_FORWARD);
    EXPECT_EQ(byList.GetChildren().GetCount(), 2);

    // A container's entries in index order, without the duplicate test; undone exactly.
    FOPContainer container;
    container.Append(byTag["e"]);
    container.Append(byTag["a"]);
    container.Append(byTag["e"]);
    auto* pByContainer = new CFOOrderAction(&page);
    // The steps give "e a b c d f", then "a e b c d f", then "e a b c d f" again. Undo has to go
    // through them backwards, since each child only knows its own former place.
    pByContainer->AddShapesOrder(&container, FO_ORDER_TO_BACK);
    EXPECT_EQ(pByContainer->GetChildren().GetCount(), 3);
    ASSERT_TRUE(Do(pByContainer));
    EXPECT_EQ(PageOrder(page), "e a b c d f");
    History().UndoAction();
    EXPECT_EQ(PageOrder(page), "a b c d e f");

    // A macro without children is refused.
    EXPECT_FALSE(Do(new CFOOrderAction(&page)));
}

TEST_F(Order, IndexMovesInAnOrderBatchAreUndoneInReverse)
{
    AddRow(3);
    auto* pMacro = new CFODirectActionMacro(&page);
    // Without the batch mark the index moves would not reorder the list, as the last test shows
    // for a single move.
    pMacro->SetOrderBatch(TRUE);
    const int steps[][2] = {{0, 2}, {1, 0}};  // old, new: a b c -> b c a -> c b a
    for (const auto& step : steps) {
        // The move goes by index and not by the shape given here. The second one is built with b,
        // which is at index 1 now, but when it runs index 1 holds c, and c is what moves.
        auto* pMove = new CFOChangeOrdNum(&page, page.GetShapeAt(step[0]));
        pMove->SetOldOrder(step[0]);
        pMove->SetNewOrder(step[1]);
        pMacro->AddAction(pMove);
    }
    ASSERT_TRUE(Do(pMacro));
    EXPECT_EQ(PageOrder(page), "c b a");
    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(PageOrder(page), "a b c");
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(PageOrder(page), "c b a");
}

// A step that moves nothing, or whose target lies past an end, is taken back by its inverse as
// what it did: the batch undoes exactly and redoes the same.
TEST_F(Order, IndexMovesPastTheListAreUndoneAsApplied)
{
    // Targets are cut to the ends of the list: 7 means the end and -3 the start. An old index with
    // no shape, such as 7 among three shapes, makes the step do nothing, and its inverse must then
    // do nothing as well.
    const struct {
        const char* pszWhat;
        std::vector<std::array<int, 2>> steps;  // old, new
        const char* pszAfter;
    } cases[] = {
        {"nothing at the old index", {{7, 0}, {2, 0}}, "c a b"},
        {"target past the end", {{0, 7}}, "b c a"},
        {"target before the start", {{2, -3}, {1, 1}}, "c a b"},
        {"last shape to past the end", {{2, 5}, {0, 1}}, "b a c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The history is emptied before the shapes are removed, so that no recorded step of the
        // former case still refers to them.
        History().ClearActionHistory();
        while (page.GetShapeCount() > 0)
            page.RemoveShape(page.GetShapeAt(0));
        AddRow(3);
        auto* pMacro = new CFODirectActionMacro(&page);
        pMacro->SetOrderBatch(TRUE);
        for (const auto& step : c.steps) {
            // The first shape serves for every step, because the old index set below decides what
            // moves.
            auto* pMove = new CFOChangeOrdNum(&page, page.GetShapeAt(0));
            pMove->SetOldOrder(step[0]);
            pMove->SetNewOrder(step[1]);
            pMacro->AddAction(pMove);
        }
        ASSERT_TRUE(Do(pMacro));
        EXPECT_EQ(PageOrder(page), c.pszAfter);
        // The second round starts from the state the redo left, so it also shows that a redo
        // records afresh what its undo needs.
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(History().UndoAction(), nullptr);
            EXPECT_EQ(PageOrder(page), "a b c");
            ASSERT_NE(History().RedoAction(), nullptr);
            EXPECT_EQ(PageOrder(page), c.pszAfter);
        }
    }
}

TEST_F(Order, IndexMoveOutsideABatchOnlyRenumbers)
{
    AddRow(3);
    auto* pMove = new CFOChangeOrdNum(&page, page.GetShapeAt(0));
    pMove->SetOldOrder(0);
    pMove->SetNewOrder(2);
    ASSERT_TRUE(Do(pMove));
    // Outside an order batch the list keeps its order although the action asks for 0 to 2, and the
    // last shape's z index still equals its position.
    EXPECT_EQ(PageOrder(page), "a b c");
    EXPECT_EQ(page.GetShapeZIndex(page.GetShapeAt(2)), 2);
}

}  // namespace
