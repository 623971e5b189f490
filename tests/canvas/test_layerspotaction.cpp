/*
 * Runs the layer and point actions through a page's undo history and compares the page after do,
 * undo and redo. A test builds an action on the heap, sets what it needs and hands it to Do; from
 * then on the history steps it back and forth. Layer state is compared as a string of layer names
 * and a shape's outline as a string of points, so one comparison covers order, count and values.
 * The last tests look at children put back into a composite, at the class records of three
 * reserved types, and at type numbers and names.
 */
#include "action/foactiontypes.h"
#include "action/foaddremoveaction.h"
#include "action/folayeraction.h"
#include "action/fospotaction.h"
#include "lines/fofreelineshape.h"
#include "page_fixture.h"
#include "shape/focompositeshape.h"
#include "shape/folayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

// A page with layers named by letters; the history is the page's own.
class LayerSpotPage : public ShapePage {
protected:
    // Layers "A", "B", ... with the page's next ids.
    void AddLayers(const char* pszNames)
    {
        // Makes one layer per character and passes -1 as the position, which appends: "AB" gives A
        // at index 0 and B at index 1.
        for (const char* p = pszNames; *p; ++p)
            page.NewLayer(CString(std::u16string(1, static_cast<char16_t>(*p))), -1);
    }
    // Joins the names in index order without a separator, so layers A, B and New read "ABNew".
    std::string LayerOrder() const
    {
        std::string s;
        for (int i = 0; i < page.GetLayerCount(); ++i)
            s += page.GetLayerAt(i)->m_strName.ToUtf8();
        return s;
    }
    // Writes the points as "x,y" pairs with a space between them, in index order; a shape without
    // points gives an empty string.
    static std::string PointsOf(CFODrawShape* pShape)
    {
        std::string s;
        for (int i = 0; i < pShape->GetPointCount(); ++i) {
            const CPoint p = pShape->GetPoint(i);
            s += (s.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
        }
        return s;
    }
};

// ---- Layers

TEST_F(LayerSpotPage, AddedLayerComesBackWithItsIdNameAndSettingsAtTheEnd)
{
    // The letters must be on the page before NextLayerId is called, so that the id for the new
    // layer is not one of theirs.
    AddLayers("AB");
    CFOPLayer layer;
    layer.m_strName = u"New";
    layer.m_nLayerId = page.NextLayerId();
    layer.m_bLocked = 1;
    layer.m_nSetting7 = 4;
    auto* pAdd = new CFOPAddLayerAction(&page, layer);
    EXPECT_EQ(pAdd->GetActionType(), FO_ACTION_ADD_LAYER);
    EXPECT_EQ(NameOf(pAdd), CString(u"Add new layer"));
    ASSERT_TRUE(Do(pAdd));
    ASSERT_EQ(LayerOrder(), "ABNew");
    // A copy by value, because the undo below takes the layer off the page and a pointer to it
    // could not be relied on afterwards. It holds the settings as they were after the first run,
    // for comparison with the redone layer.
    const CFOPLayer added(*page.GetLayerAt(2));

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(LayerOrder(), "AB");
    ASSERT_NE(History().RedoAction(), nullptr);
    ASSERT_EQ(LayerOrder(), "ABNew");
    // Looked up again after the redo rather than kept from before. The id, the lock and setting 7
    // must match what the caller filled in, setting 1 what the page held after the first run.
    const CFOPLayer* pBack = page.GetLayerAt(2);
    EXPECT_EQ(pBack->m_nLayerId, layer.m_nLayerId);
    EXPECT_EQ(pBack->m_bLocked, 1);
    EXPECT_EQ(pBack->m_nSetting7, 4);
    EXPECT_EQ(pBack->m_nSetting1, added.m_nSetting1);
    EXPECT_EQ(page.FindLayerByName(u"New"), pBack);
}

TEST_F(LayerSpotPage, UndoingARemovalPutsTheLayerBackAtItsIndex)
{
    // The middle layer of three is removed, so that an undo putting it back at either end would
    // show, as "BAC" or "ACB" instead of "ABC".
    AddLayers("ABC");
    const int nId = page.GetLayerAt(1)->m_nLayerId;
    auto* pRemove = new CFOPRemoveLayerAction(&page, *page.GetLayerAt(1));
    EXPECT_EQ(pRemove->GetActionType(), FO_ACTION_REMOVE_LAYER);
    ASSERT_TRUE(Do(pRemove));
    EXPECT_EQ(LayerOrder(), "AC");
    // The old index is read after Do, when the layer is already gone from the page; the undo needs
    // it to put the layer back between A and C.
    EXPECT_EQ(pRemove->GetOldIndex(), 1);

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(LayerOrder(), "ABC");
    EXPECT_EQ(page.GetLayerAt(1)->m_nLayerId, nId);
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(LayerOrder(), "AC");
    EXPECT_EQ(page.FindLayerById(nId), nullptr);
}

TEST_F(LayerSpotPage, ShapeLayerChangeIsUndone)
{
    AddLayers("AB");
    TaggedShape* pShape = Add("a");
    pShape->SetLayerId(page.GetLayerAt(0)->m_nLayerId);
    const int nOld = pShape->GetLayerId();
    // The new id 3 is given as a plain number and is not taken from a layer of this page; the
    // shape is expected to carry it as given.
    auto* pChange = new CFOPChangeLayerAction(&page, pShape, 3);
    EXPECT_EQ(pChange->GetActionType(), FO_ACTION_CHANGE_LAYER);
    ASSERT_TRUE(Do(pChange));
    EXPECT_EQ(pShape->GetLayerId(), 3);
    EXPECT_TRUE(pChange->GetKeptUpdateRect().IsRectEmpty());
    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(pShape->GetLayerId(), nOld);
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(pShape->GetLayerId(), 3);
}

TEST_F(LayerSpotPage, LayerMoveIsUndoneToItsFormerPosition)
{
    AddLayers("ABC");
    // The target index counts in the list without the moved layer: taking A out of "ABC" leaves
    // "BC", and index 2 of that is the end, hence "BCA".
    auto* pMove = new CFOPMoveLayerAction(&page, page.GetLayerAt(0)->m_nLayerId, 2);
    EXPECT_EQ(pMove->GetActionType(), FO_ACTION_MOVE_LAYER);
    ASSERT_TRUE(Do(pMove));
    EXPECT_EQ(LayerOrder(), "BCA");
    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(LayerOrder(), "ABC");
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(LayerOrder(), "BCA");
}

// A move or rename of an id the page does not have is still a step, and changes nothing.
TEST_F(LayerSpotPage, ActionsOnAMissingLayerAreRecordedAndChangeNothing)
{
    AddLayers("AB");
    // The next free id has not been given to a layer here, so neither the rename nor the move can
    // find one.
    const int nMissing = page.NextLayerId();
    auto* pRename = new CFOPRenameLayerAction(&page, nMissing, u"Z");
    EXPECT_EQ(pRename->GetActionType(), FO_ACTION_RENAME_LAYER);
    ASSERT_TRUE(Do(pRename));
    // The history holds the very object that was passed in, which shows that the step was recorded
    // although it did nothing.
    EXPECT_EQ(History().PeekUndo(), pRename);
    ASSERT_TRUE(Do(new CFOPMoveLayerAction(&page, nMissing, 0)));
    EXPECT_EQ(LayerOrder(), "AB");
    // Two steps were recorded, so two undos are needed before the next part starts from an empty
    // undo side.
    History().UndoAction();
    History().UndoAction();
    EXPECT_EQ(LayerOrder(), "AB");

    // A rename of a layer that is there, and back.
    ASSERT_TRUE(Do(new CFOPRenameLayerAction(&page, page.GetLayerAt(1)->m_nLayerId, u"Q")));
    EXPECT_EQ(LayerOrder(), "AQ");
    History().UndoAction();
    EXPECT_EQ(LayerOrder(), "AB");
}

// ---- Points

// A square whose moved points snap to the 10-unit grid; a drag of point 3 throws.
class SnappingSquare : public TaggedShape {
public:
    // The corners are 0: (0,0), 1: (10,0), 2: (10,10) and 3: (0,10), the order in which PointsOf
    // prints them.
    SnappingSquare() : TaggedShape("s", CRect(0, 0, 10, 10)) {}
    // Moves the point by the raw offset through the base class, then moves it again by what is
    // missing to the nearest grid position. The correction also calls the base class, since
    // calling this override would recurse. Index 3 throws before the base class is reached, so the
    // outline is still untouched when the drag fails.
    int MoveVertex(int nIndex, int dx, int dy) override
    {
        if (nIndex == 3)
            throw std::runtime_error("shape refused the drag");
        const int n = CFODrawShape::MoveVertex(nIndex, dx, dy);
        const CPoint p = GetPoint(nIndex);
        CFODrawShape::MoveVertex(nIndex, Snap(p.x) - p.x, Snap(p.y) - p.y);
        return n;
    }

private:
    // Rounds to the nearest multiple of 10, halves away from zero: 17 gives 20, 3 gives 0, -3
    // gives 0 and -5 gives -10. Negative values have their own branch because integer division
    // cuts toward zero; with the first formula -7 would give (-7 + 5) / 10 = 0 instead of -10.
    static int Snap(int v) { return (v >= 0 ? (v + 5) / 10 : -((5 - v) / 10)) * 10; }
};

// An index to insert at and the outline expected after it, starting from the four corners of a 10
// by 10 square.
struct AddSpotCase {
    int nIndex;
    const char* pszPoints;
};

class AddSpotAt : public LayerSpotPage, public ::testing::WithParamInterface<AddSpotCase> {};

TEST_P(AddSpotAt, InsertsBeforeTheIndexOrNothing)
{
    TaggedShape* pShape = Add("a");
    // Taken before the insertion. The action is expected to keep this rectangle even when the new
    // point (50,5) lies outside it.
    const CRect rcBefore = FOShapeUpdateRect(&page, pShape);
    auto* pAdd = new CFOAddSpotAction(&page, pShape);
    EXPECT_EQ(pAdd->GetActionType(), FO_ACTION_ADD_SPOT);
    // Index and point have to be set before Do, since that is when the insertion takes place.
    pAdd->SetIndex(GetParam().nIndex);
    pAdd->SetPoint(CPoint(50, 5));
    ASSERT_TRUE(Do(pAdd));
    EXPECT_EQ(PointsOf(pShape), GetParam().pszPoints);
    EXPECT_EQ(Bounds(pAdd->GetKeptUpdateRect()), Bounds(rcBefore));
    History().UndoAction();
    EXPECT_EQ(PointsOf(pShape), "0,0 10,0 10,10 0,10");
}

// Valid indexes run from 0 to the point count: 4 appends and 1 inserts between the first two
// corners. With -1 and 5 the outline stays as it is, yet the action is recorded and its undo must
// not remove a point that was never added.
INSTANTIATE_TEST_SUITE_P(LayerSpot, AddSpotAt,
                         ::testing::Values(AddSpotCase{4, "0,0 10,0 10,10 0,10 50,5"},
                                           AddSpotCase{1, "0,0 50,5 10,0 10,10 0,10"},
                                           AddSpotCase{-1, "0,0 10,0 10,10 0,10"},
                                           AddSpotCase{5, "0,0 10,0 10,10 0,10"}));

TEST_F(LayerSpotPage, RemovedLastPointComesBackAtItsIndexAndPosition)
{
    TaggedShape* pShape = Add("a");
    auto* pRemove = new CFORemoveSpotAction(&page, pShape);
    EXPECT_EQ(pRemove->GetActionType(), FO_ACTION_REMOVE_SPOT);
    pRemove->SetIndex(3);
    ASSERT_TRUE(Do(pRemove));
    EXPECT_EQ(PointsOf(pShape), "0,0 10,0 10,10");
    // The removed position can be read from the action after Do; the undo puts the point back from
    // there.
    EXPECT_EQ(pRemove->GetPoint(), CPoint(0, 10));
    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(PointsOf(pShape), "0,0 10,0 10,10 0,10");
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(PointsOf(pShape), "0,0 10,0 10,10");

    // An index outside the points (the count itself included) removes nothing and is still a
    // step, whose undo adds nothing either.
    for (int nIndex : {7, 3, -1}) {
        SCOPED_TRACE(nIndex);
        auto* pOutside = new CFORemoveSpotAction(&page, pShape);
        pOutside->SetIndex(nIndex);
        ASSERT_TRUE(Do(pOutside));
        // With nothing removed, the action's point stays at (0, 0), which is also a real corner of
        // this shape; the outline check after the undo shows that it was not inserted.
        EXPECT_EQ(pOutside->GetPoint(), CPoint(0, 0));
        EXPECT_EQ(PointsOf(pShape), "0,0 10,0 10,10");
        ASSERT_NE(History().UndoAction(), nullptr);
        EXPECT_EQ(PointsOf(pShape), "0,0 10,0 10,10");
    }
}

TEST_F(LayerSpotPage, SnappedDragIsUndoneByTheNegatedOffset)
{
    auto* pShape = new SnappingSquare;
    page.AddShape(pShape);
    // Point 1 goes from (10,0) by (7,3) to (17,3) and snaps to (20,0), so the distance covered is
    // (10,0) and not the offset that was asked for.
    auto* pSize = new CFOSizeSpotAction(&page, pShape, 1, 7, 3);
    EXPECT_EQ(pSize->GetActionType(), FO_ACTION_SIZE_SPOT);
    EXPECT_EQ(NameOf(pSize), CString(u"Resizing Handle"));
    ASSERT_TRUE(Do(pSize));
    EXPECT_EQ(PointsOf(pShape), "0,0 20,0 10,10 0,10");
    EXPECT_EQ(pSize->GetLastIndex(), 1);
    // (20, 0) - (7, 3) = (13, -3), which snaps back to (10, 0).
    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(PointsOf(pShape), "0,0 10,0 10,10 0,10");
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(PointsOf(pShape), "0,0 20,0 10,10 0,10");
}

TEST_F(LayerSpotPage, FailingDragRecordsNothing)
{
    auto* pShape = new SnappingSquare;
    page.AddShape(pShape);
    // Cleared after the shape is added, so that the check below sees only what the failed drag
    // does to the flag.
    page.SetModifiedFlag(FALSE);
    // The exception thrown for point 3 does not reach the test; Do answers with FALSE instead, and
    // neither the history nor the outline has changed.
    EXPECT_FALSE(Do(new CFOSizeSpotAction(&page, pShape, 3, 5, 5)));
    EXPECT_EQ(History().PeekUndo(), nullptr);
    EXPECT_FALSE(page.IsModified());
    EXPECT_EQ(PointsOf(pShape), "0,0 10,0 10,10 0,10");
}

// An upright line's vertex drag may move the vertex before it too, or keep a coordinate that
// lines up with a neighbour; its undo still gives back the line as it was.
TEST_F(LayerSpotPage, UprightLineDragIsUndoneToTheLineAsItWas)
{
    // Each row gives the points of a line, the vertex to drag and the offset. The resulting
    // outline is not written out, since the test is about getting back to the start and not about
    // where the drag ends.
    const struct {
        std::vector<CPoint> points;
        int nIndex, dx, dy;
    } cases[] = {
        {{{100, 100}, {120, 100}, {120, 130}}, 2, -20, 0},               // onto the first point's x
        {{{100, 100}, {130, 100}, {130, 170}, {150, 170}}, 2, 20, 30},   // onto the last point
        {{{100, 100}, {120, 100}, {120, 170}, {150, 170}}, 2, -20, -10},
        {{{100, 100}, {130, 100}, {130, 170}}, 2, 30, 0},                // drags the corner along
    };
    for (const auto& c : cases) {
        auto* pLine = new CFOFreeLineShape;
        FOPPointList points;
        for (const CPoint& pt : c.points)
            points.Add(pt);
        pLine->CreateFromPointList(points);
        page.AddShape(pLine);
        // The cases depend on upright mode, in which dragging one vertex can change others;
        // without it a plain reversed offset would be enough to undo them.
        ASSERT_TRUE(pLine->GetPropUprightMode());
        const std::string before = PointsOf(pLine);
        SCOPED_TRACE(before);
        ASSERT_TRUE(Do(new CFOSizeSpotAction(&page, pLine, c.nIndex, c.dx, c.dy)));
        const std::string after = PointsOf(pLine);
        // Guards the checks below: if the drag had changed nothing, the undo would pass without
        // having restored anything.
        EXPECT_NE(after, before);
        ASSERT_NE(History().UndoAction(), nullptr);
        EXPECT_EQ(PointsOf(pLine), before);
        ASSERT_NE(History().RedoAction(), nullptr);
        EXPECT_EQ(PointsOf(pLine), after);
    }
}

// The points of a turned shape are edited in page units: a drag moves the point by the page
// offset, an added point lands where it was given, and each edit's undo gives back the outline.
TEST_F(LayerSpotPage, PointEditsOfATurnedShapeAreInPageUnits)
{
    // Angles count tenths of a degree: a quarter turn, an eighth of a turn and a half turn. Each
    // pass adds a new shape and leaves those of the former passes on the page.
    for (int nAngle : {900, 450, 1800}) {
        SCOPED_TRACE(nAngle);
        TaggedShape* pShape = Add("t", CRect(0, 0, 100, 40));
        pShape->Rotate(nAngle);
        pShape->UpdateBounds();
        const std::string before = PointsOf(pShape);
        // Allows a total deviation of one unit over x and y, because converting between page units
        // and the turned shape rounds to whole numbers. The undo checks below allow none and
        // compare the outline strings exactly.
        auto near = [&](int nIndex, CPoint pt) {
            const CPoint got = pShape->GetPoint(nIndex);
            EXPECT_LE(std::abs(got.x - pt.x) + std::abs(got.y - pt.y), 1) << PointsOf(pShape);
        };

        // The target is worked out before the drag, while the point is still at its old position.
        const CPoint ptDragged = pShape->GetPoint(1) + CPoint(10, 5);
        ASSERT_TRUE(Do(new CFOSizeSpotAction(&page, pShape, 1, 10, 5)));
        near(1, ptDragged);
        History().UndoAction();
        EXPECT_EQ(PointsOf(pShape), before);

        auto* pAdd = new CFOAddSpotAction(&page, pShape);
        pAdd->SetIndex(1);
        const CPoint ptAdded = pShape->GetPoint(0) + CPoint(3, 7);
        pAdd->SetPoint(ptAdded);
        ASSERT_TRUE(Do(pAdd));
        near(1, ptAdded);
        History().UndoAction();
        EXPECT_EQ(PointsOf(pShape), before);

        auto* pRemove = new CFORemoveSpotAction(&page, pShape);
        pRemove->SetIndex(3);
        ASSERT_TRUE(Do(pRemove));
        ASSERT_EQ(pShape->GetPointCount(), 3);
        History().UndoAction();
        EXPECT_EQ(PointsOf(pShape), before);
    }
}

// ---- Composites and the reserved classes

TEST_F(LayerSpotPage, ReinsertedChildrenAndTheirCompositeAreNewShapesAgain)
{
    // Three children are added, but only q and r go into the list that is removed. Since p stays
    // behind, the undo has to put the others back after it and in their former order to give "p q
    // r".
    auto* pGroup = new CFOCompositeShape;
    page.AddShape(pGroup);
    CFOCompList list;
    for (const char* tag : {"p", "q", "r"}) {
        auto* p = new TaggedShape(tag, CRect(0, 0, 10, 10));
        pGroup->AddChild(p);
        if (*tag != 'p')
            list.AddTail(p);
    }
    auto* pRemove = new CFORemoveShapesFromCompositeAction(&page, &list);
    pRemove->SetComposite(pGroup);
    ASSERT_TRUE(Do(pRemove));
    // The flags of the composite and of the removed children are set to 0 by hand, so that a 1
    // found after the undo can only have been set by the undo. The list still holds q and r after
    // the removal, which is what both loops rely on.
    pGroup->SetNewShape(0);
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;)
        list.GetNext(pos)->SetNewShape(0);

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(ListOrder(*pGroup->GetChildren()), "p q r");
    EXPECT_EQ(pGroup->IsNewShape(), 1);
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;)
        EXPECT_EQ(list.GetNext(pos)->IsNewShape(), 1);
}

// The class records name CFOAction as an ancestor but carry no creation function, so objects of
// these types cannot be made through CreateObject. The test works on the records alone and needs
// no page.
TEST(LayerSpotClasses, ReservedTypesHaveClassRecordsOnly)
{
    for (const CRuntimeClass* pClass : {RUNTIME_CLASS(CFOExChangeOrdNum), RUNTIME_CLASS(CFOSizeCenterSpotAction),
                                        RUNTIME_CLASS(CFOTableCellTextChangeAction)}) {
        EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CFOAction))) << pClass->m_lpszClassName;
        EXPECT_EQ(pClass->m_pfnCreateObject, nullptr) << pClass->m_lpszClassName;
    }
    EXPECT_STREQ(RUNTIME_CLASS(CFOSizeCenterSpotAction)->m_lpszClassName, "CFOSizeCenterSpotAction");
}

// The rows build on each other and must run in this order: N is added, the same N is removed, the
// shape changes its layer, A moves to the end, and A is renamed to Z. All the actions are built
// beforehand, so the removal is given a layer that is not on the page yet.
TEST_F(LayerSpotPage, EachLayerActionHasItsTypeAndNameAndNoUpdateRect)
{
    AddLayers("ABC");
    TaggedShape* pShape = Add("a");
    const int nA = page.GetLayerAt(0)->m_nLayerId;
    struct Case {
        CFOBaseAction* pAction;
        int nType;
        const char16_t* pszName;
    };
    CFOPLayer layer;
    layer.m_strName = u"N";
    layer.m_nLayerId = page.NextLayerId();
    const Case cases[] = {
        {new CFOPAddLayerAction(&page, layer), 80, u"Add new layer"},
        {new CFOPRemoveLayerAction(&page, layer), 81, u"Remove Layer"},
        {new CFOPChangeLayerAction(&page, pShape, nA), 82, u"Change shape's layer"},
        {new CFOPMoveLayerAction(&page, nA, 0xffff), 83, u"Move layer"},
        {new CFOPRenameLayerAction(&page, nA, u"Z"), 84, u"Rename Layer"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pAction->GetActionType(), c.nType);
        EXPECT_EQ(NameOf(c.pAction), CString(c.pszName));
        ASSERT_TRUE(Do(c.pAction));
        // The rows hold the base type, while the update rectangles are asked for through
        // CFOAction. The cast is unchecked, so a row added here must be a CFOAction too.
        const auto* pDone = static_cast<CFOAction*>(c.pAction);
        EXPECT_TRUE(pDone->GetKeptUpdateRect().IsRectEmpty()) << c.nType;
        EXPECT_TRUE(pDone->GetUpdateRect().IsRectEmpty()) << c.nType;
    }
    // A position past the count moves the layer to the end.
    EXPECT_EQ(LayerOrder(), "BCZ");
    // Takes back the rename and then the move, the two latest steps; the three before them stay in
    // the history.
    History().UndoAction();
    EXPECT_EQ(LayerOrder(), "BCA");
    History().UndoAction();
    EXPECT_EQ(LayerOrder(), "ABC");
}
