// A page's shape list: adding and removing, draw order, order batches, grouping into
// composites and the relays to every shape.
#include "drawshape_fakes.h"
#include "exception.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page_test_support.h"
#include "property/fopropids.h"
#include "property/foregistry.h"
#include "property_test_support.h"
#include "shape/focompositeshape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks that a page keeps its shapes in the right order and with the right number of references
// while they are added, moved, grouped and removed. Most tests compare the order as a string of
// tags made by OrderTags and the ownership through reference counts or journal.live. The PageOrder
// fixture holds a reference of its own to A, B and C, so their counts can still be read after the
// page has let go of them. The later tests cover composites on their own: counting, mouse relays,
// cycles, copying and a round trip through an archive.
std::vector<BYTE> StoreCompositeBytes(CFODrawShape* pShape)
{
    return StoreBytes([&](CArchive& ar) {
        // Other tests may have left entries whose objects are gone.
        FOGetPropertyPool().Clear();
        PropertyPoolScope scope(FALSE);
        // The order is fixed: the shape prepares its property references before the pool is
        // written, and the pool goes out before the object, because the loader reads the pool
        // first.
        pShape->PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        ar.WriteObject(pShape);
    });
}

// Reads back in the order of writing, pool and then object, with one loading scope around both.
// The caller owns the returned shape and deletes it.
CFODrawShape* LoadCompositeBytes(const std::vector<BYTE>& bytes)
{
    CFODrawShape* pShape = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) {
        PropertyPoolScope scope(TRUE);
        FOGetPropertyPool().Serialize(ar);
        pShape = FOReadDrawShapeObject(ar);
    });
    return pShape;
}

// Index 0 is the back-most shape, so the string reads from back to front. A composite is not a
// counted shape and shows as "?".
std::string OrderTags(CFODataModel& page)
{
    std::string s;
    for (int i = 0; i < page.GetShapeCount(); ++i)
        s += (i ? " " : "") + TagOf(page.GetShapeAt(i));
    return s;
}

// A page with the counted shapes A, B and C, held by the test too.
class PageOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tag : {"A", "B", "C"}) {
            auto* p = new CountedShape(journal, tag);
            // A new shape starts with no references. This one is the test's, and the page adds
            // another, so each count stands at 2 once the local list is gone.
            p->AddRef();
            shapes.push_back(p);
        }
        CFOCompList list;
        for (CFODrawShape* p : shapes)
            list.AddTail(p);
        page.AddShapes(&list);
        // Adding shapes marks the page modified and raises its dirty value, so both are cleared to
        // let the tests see only their own changes.
        page.SetModifiedFlag(FALSE);
        page.SetDirtyValue(0);
    }
    void TearDown() override
    {
        // The page gives up its references first, then the fixture gives up the last ones. Any
        // reference lost or taken twice on the way leaves live different from 0.
        page.ResetContent();
        for (CFODrawShape* p : shapes)
            p->Release();
        EXPECT_EQ(journal.live, 0);
    }
    std::vector<int> RefCounts() const
    {
        std::vector<int> counts;
        for (CFODrawShape* p : shapes)
            counts.push_back(p->GetRefCount());
        return counts;
    }

    ShapeJournal journal;
    std::vector<CFODrawShape*> shapes;  // A, B, C
    CFODataModel page;
};

TEST_F(PageOrder, DrawOrderMovesKeepReferenceCounts)
{
    enum Move { kBack, kFront, kForward, kBackward };
    // The second field indexes the fixture's vector, not the current place on the page. Moving
    // forward swaps a shape with its neighbour in front, so A gives "B A C", while C is in front
    // already and stays there.
    const struct { Move move; int shape; const char* order; } cases[] = {
        {kBack, 2, "C A B"},     {kBack, 0, "A B C"},     {kFront, 0, "B C A"},   {kFront, 2, "A B C"},
        {kForward, 0, "B A C"},  {kForward, 1, "A C B"},  {kForward, 2, "A B C"}, {kBackward, 2, "A C B"},
        {kBackward, 1, "B A C"},
        // The back-most shape stays at the back.
        {kBackward, 0, "A B C"},
    };
    for (const auto& c : cases) {
        // Back to A B C first.
        page.MoveShapeToFront(shapes[0]);
        // The shape moved last ends up in front, so these three calls restore A B C from any
        // order. From C A B the steps are C B A, C A B, A B C.
        page.MoveShapeToFront(shapes[1]);
        page.MoveShapeToFront(shapes[2]);
        ASSERT_EQ(OrderTags(page), "A B C");
        const std::vector<int> before = RefCounts();
        CFODrawShape* p = shapes[static_cast<std::size_t>(c.shape)];
        switch (c.move) {
        case kBack: page.MoveShapeToBack(p); break;
        case kFront: page.MoveShapeToFront(p); break;
        case kForward: page.MoveShapeForward(p); break;
        case kBackward: page.MoveShapeBackward(p); break;
        }
        EXPECT_EQ(OrderTags(page), c.order) << "move " << c.move << " of " << TagOf(p);
        EXPECT_EQ(RefCounts(), before) << "move " << c.move << " of " << TagOf(p);
    }
    EXPECT_FALSE(page.IsModified()) << "draw-order moves leave the modified flag";
    EXPECT_EQ(page.GetDirtyValue(), 0) << "and the visible list";

    // This shape lives on the stack, so the page must not keep it. Moves of a shape that is not on
    // the page, or of null, do nothing.
    CountedShape stranger(journal, "X");
    page.MoveShapeToBack(&stranger);
    page.MoveShapeBackward(nullptr);
    page.MoveShapeForward(&stranger);
    EXPECT_EQ(OrderTags(page), "A B C");
}

TEST_F(PageOrder, OrderBatchHandsItsReferencesToTheShapeList)
{
    const std::vector<int> before = RefCounts();
    // Despite its name this call starts a batch: it fills the order list with the page's shapes
    // and takes one more reference to each.
    page.ClearOrderList();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shapes[static_cast<std::size_t>(i)]->GetRefCount(), before[static_cast<std::size_t>(i)] + 1);
    // The order list becomes B C A, but only A receives a new z-index. B and C keep 1 and 2, which
    // is why the swap further down leaves B at 2 and C at 1.
    EXPECT_EQ(page.MoveShapeOrder(0, 2), shapes[0]);
    EXPECT_EQ(page.GetShapeZIndex(shapes[0]), 2);
    // There is no position 5, so nothing moves and the answer is null.
    EXPECT_EQ(page.MoveShapeOrder(5, 1), nullptr);
    EXPECT_EQ(page.SwapShapeOrder(2, 2), shapes[0]);
    // Order list B C A: swapping the first two swaps their z-indices.
    EXPECT_EQ(page.SwapShapeOrder(0, 1), shapes[2]);
    EXPECT_EQ(page.GetShapeZIndex(shapes[1]), 2);
    EXPECT_EQ(page.GetShapeZIndex(shapes[2]), 1);
    EXPECT_EQ(OrderTags(page), "A B C") << "the shape list waits for the rebuild";

    // The order list, now C B A, becomes the shape list. Its references pass to the page in place
    // of the old ones, so the counts return to their values before the batch, and each z-index
    // matches its position again.
    page.RebuildFromOrderList();
    EXPECT_EQ(OrderTags(page), "C B A");
    EXPECT_EQ(RefCounts(), before);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page.GetShapeZIndex(page.GetShapeAt(i)), i);

    // A rebuild without a batch changes nothing.
    page.RebuildFromOrderList();
    EXPECT_EQ(OrderTags(page), "C B A");
    EXPECT_EQ(RefCounts(), before);
}

TEST_F(PageOrder, AnUnfinishedBatchReleasesItsReferences)
{
    const std::vector<int> before = RefCounts();
    page.ClearOrderList();
    // Starting again must release the first batch before taking new references. The counts go 2,
    // 3, 3, and ResetContent then drops both the batch's and the page's reference, leaving the
    // fixture's 1.
    page.ClearOrderList();
    page.ResetContent();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shapes[static_cast<std::size_t>(i)]->GetRefCount(), before[static_cast<std::size_t>(i)] - 1);
}

TEST_F(PageOrder, RenumberAndIndex)
{
    page.MoveShapeToBack(shapes[2]);
    // The page now reads C A B, and renumbering writes these positions into the z-indices: C 0, A
    // 1, B 2. The answer is the number of shapes.
    EXPECT_EQ(page.RenumberShapes(), 3);
    EXPECT_EQ(page.GetShapeZIndex(shapes[2]), 0);
    EXPECT_EQ(page.GetShapeZIndex(shapes[1]), 2);
    EXPECT_EQ(page.IndexOfShape(shapes[0]), 1);
    CountedShape stranger(journal, "X");
    EXPECT_EQ(page.IndexOfShape(&stranger), -1);
    EXPECT_EQ(page.IndexOfShape(nullptr), -1);
}

TEST_F(PageOrder, AddingAndRemoving)
{
    RecordingObserver observer;
    page.AddObserver(&observer);
    auto* pD = new CountedShape(journal, "D");
    // A parent left over from elsewhere, to show that adding a shape to the page clears it.
    pD->SetParentShape(shapes[0]);
    CFOCompList list;
    list.AddTail(shapes[1]);  // on the page already
    list.AddTail(pD);
    // Only newly added shapes are counted. B is on the page already, so the answer is 1 for a list
    // of two.
    EXPECT_EQ(page.AddShapes(&list), 1);
    EXPECT_EQ(OrderTags(page), "A B C D");
    EXPECT_EQ(pD->GetModel(), &page);
    EXPECT_EQ(pD->GetView(), &observer.canvas);
    EXPECT_EQ(pD->GetParentShape(), nullptr);
    EXPECT_EQ(pD->GetRefCount(), 2) << "the list's and the page's";
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(page.GetDirtyValue(), 1);

    page.SetModifiedFlag(FALSE);
    // The local list still holds D, so its count can be read after the page has let go, and a
    // second removal can be tried on a living shape.
    EXPECT_EQ(page.RemoveShape(pD), 1);
    EXPECT_EQ(pD->GetRefCount(), 1);
    EXPECT_EQ(page.RemoveShape(pD), 0);
    EXPECT_TRUE(page.IsModified());

    // A list of shapes, one of them not on the page: the shapes stay alive in the list.
    list.AddTail(shapes[2]);
    EXPECT_EQ(page.RemoveShapes(&list), 2);
    EXPECT_EQ(OrderTags(page), "A");
    EXPECT_EQ(journal.live, 4);
    list.RemoveAll();
    EXPECT_EQ(journal.live, 3) << "D was held by the list only";
    EXPECT_EQ(page.AddShape(shapes[0]), FALSE) << "a shape is on a page once";
    EXPECT_EQ(page.AddShape(shapes[2]), TRUE);
    EXPECT_EQ(OrderTags(page), "A C");
    // The observer is local and the page outlives it, so it has to be detached before the test
    // body ends.
    page.RemoveObserver(&observer);
}

TEST_F(PageOrder, AddedShapesJoinTheTabOrder)
{
    auto* pE = new CountedShape(journal, "E");
    auto* pF = new CountedShape(journal, "F");
    auto* pG = new CountedShape(journal, "G");
    pE->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
    pF->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
    pG->SetTabOrder(7);  // no protection value: protected, keeps its number
    CFOCompList list;
    list.AddTail(pE);
    list.AddTail(pF);
    list.AddTail(pG);
    EXPECT_EQ(page.AddShapes(&list), 3);
    // A, B and C have no protection value and so use up no numbers. That leaves 1 and 2 for E and
    // F.
    EXPECT_EQ(pE->GetTabOrder(), 1);
    EXPECT_EQ(pF->GetTabOrder(), 2);
    EXPECT_EQ(pG->GetTabOrder(), 7);

    // Offered again: not added twice, but numbered again.
    CFOCompList again;
    again.AddTail(pE);
    EXPECT_EQ(page.AddShapes(&again), 0);
    // E's own 1 still counts as taken while the new number is sought, so with 1 and 2 in use it
    // gets 3 and leaves 1 unused.
    EXPECT_EQ(pE->GetTabOrder(), 3);
    EXPECT_EQ(OrderTags(page), "A B C E F G");
}

// A shape whose cursor update fails.
class OrderFailingShape : public CountedShape {
public:
    using CountedShape::CountedShape;
    // Adding a shape to a page calls this, so the exception strikes in the middle of AddShapes.
    void UpdateCursor() override { AfxThrowArchiveException(CArchiveException::genericException); }
};

TEST_F(PageOrder, AnExceptionKeepsTheWorkDoneBeforeIt)
{
    auto* pD = new CountedShape(journal, "D");
    auto* pBad = new OrderFailingShape(journal, "bad");
    auto* pE = new CountedShape(journal, "E");
    CFOCompList list;
    list.AddTail(pD);
    list.AddTail(pBad);
    list.AddTail(pE);
    // The exception does not leave AddShapes. D was added before it and stays, the failing shape
    // is not on the page, and E is never reached; the answer counts D alone.
    EXPECT_EQ(page.AddShapes(&list), 1);
    EXPECT_EQ(OrderTags(page), "A B C D");
    EXPECT_FALSE(page.IsModified()) << "the closing steps are skipped";
    EXPECT_FALSE(page.AddShape(pBad));
}

TEST_F(PageOrder, GroupingAndReleasingAComposite)
{
    auto* pX = new CountedShape(journal, "X", CRect(0, 0, 10, 10));
    auto* pY = new CountedShape(journal, "Y", CRect(40, 20, 60, 50));
    page.AddShape(pX);
    page.AddShape(pY);
    auto* pGroup = new CFOCompositeShape;
    // The test's own reference keeps the composite alive when the page drops it after its children
    // are released.
    pGroup->AddRef();
    CFOCompList list;
    list.AddTail(pX);
    list.AddTail(pY);
    EXPECT_EQ(pX->GetRefCount(), 2);

    // Both shapes leave the page and become children in list order, and the composite goes to the
    // front. X still counts 2, now the list's and the composite's reference.
    EXPECT_EQ(page.GroupShapes(&list, pGroup), 1);
    EXPECT_EQ(OrderTags(page), "A B C ?");
    EXPECT_EQ(page.GetShapeAt(3), pGroup);
    ASSERT_EQ(pGroup->GetChildCount(), 2);
    EXPECT_EQ(pGroup->GetChildAt(0), pX);
    EXPECT_EQ(pX->GetParentShape(), pGroup);
    EXPECT_EQ(pY->GetParentShape(), pGroup);
    EXPECT_EQ(pX->GetRefCount(), 2) << "the page's reference went to the composite";
    // The default texts are the stem and the name of type 34.
    EXPECT_EQ(pGroup->GetCaptionText(), CString(u"Composite Shape"));
    EXPECT_EQ(pGroup->GetShapeName(), CString(u"COMPOSITE SHAPE"));
    // The bounds enclose both children: X covers 0,0 to 10,10 and Y 40,20 to 60,50, which together
    // give 0,0 to 60,50.
    const CRect rc = pGroup->GetBoundRect();
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(rc.right, 60);
    EXPECT_EQ(rc.bottom, 50);
    EXPECT_EQ(pGroup->GetRefCount(), 2);
    EXPECT_TRUE(page.IsModified());

    CFOCompList empty;
    EXPECT_EQ(page.GroupShapes(&empty, pGroup), 0);

    // The children return to the front end of the page in their old order, each with its
    // reference, and the emptied composite is taken off.
    EXPECT_EQ(page.ReleaseCompositeChildren(pGroup), 1);
    EXPECT_EQ(OrderTags(page), "A B C X Y");
    EXPECT_EQ(pX->GetRefCount(), 2);
    EXPECT_EQ(pX->GetParentShape(), nullptr);
    EXPECT_EQ(pGroup->GetChildCount(), 0);
    EXPECT_EQ(pGroup->GetRefCount(), 1) << "only the test holds the emptied composite";

    // A composite without children stays on the page.
    page.AddShape(pGroup);
    // The answer is 1 here too, so it does not tell whether the composite was taken off the page.
    EXPECT_EQ(page.ReleaseCompositeChildren(pGroup), 1);
    EXPECT_EQ(page.IndexOfShape(pGroup), 5);
    page.RemoveShape(pGroup);
    pGroup->Release();
}

TEST_F(PageOrder, GroupingLeavesNestedCompositesAlone)
{
    auto* pOuter = new CFOCompositeShape;
    auto* pInner = new CFOCompositeShape;
    // Held by the test as well, since the outer composite owns the only other reference.
    pInner->AddRef();
    pOuter->AddChild(pInner);
    page.AddShape(pOuter);
    CFOCompList list;
    list.AddTail(shapes[1]);
    // The target belongs to another composite: it cannot go on the page as well.
    EXPECT_EQ(page.GroupShapes(&list, pInner), 0);
    EXPECT_EQ(OrderTags(page), "A B C ?");
    EXPECT_EQ(pInner->GetChildCount(), 0);

    // The composite in its own list is passed over.
    auto* pTarget = new CFOCompositeShape;
    list.AddTail(pTarget);
    EXPECT_EQ(page.GroupShapes(&list, pTarget), 1);
    // B has left the page for the target. The two question marks are the outer composite and, in
    // front of it, the target.
    EXPECT_EQ(OrderTags(page), "A C ? ?");
    ASSERT_EQ(pTarget->GetChildCount(), 1);
    EXPECT_EQ(pTarget->GetChildAt(0), shapes[1]);
    list.RemoveAll();
    pInner->Release();
}

TEST(PageCount, ShapesAndPortsOfEveryKind)
{
    ShapeJournal journal;
    CFODataModel page;
    page.AddShape(new CountedShape(journal, "plain"));

    auto* pPorts = new CFODrawPortsShape;
    pPorts->AddPort(new CountedShape(journal, "p1"));
    pPorts->AddPort(new CountedShape(journal, "p2"));
    page.AddShape(pPorts);

    auto* pComposite = new CFOCompositeShape;
    pComposite->AddPort(new CountedShape(journal, "p3"));
    auto* pNested = new CFOCompositeShape;
    pNested->AddChild(new CountedShape(journal, "c1"));
    pNested->AddChild(new CountedShape(journal, "c2"));
    pComposite->AddChild(pNested);
    pComposite->AddChild(new CountedShape(journal, "c3"));
    page.AddShape(pComposite);

    EXPECT_EQ(pComposite->CountLeafChildren(), 3);
    // One term for each shape on the page: the plain shape gives 1, the shape with two ports 3,
    // and the composite 4, although six objects make it up. The nested composite adds nothing to
    // the three leaves above.
    EXPECT_EQ(page.CountAllShapes(), 1 + 3 + 4);
    page.ResetContent();
    EXPECT_EQ(journal.live, 0);
}

// A shape that records the mouse moves it receives.
class MoveLog : public CountedShape {
public:
    // The shapes share one log by reference, so its entries show the order of calls across shapes.
    // The log has to outlive them.
    MoveLog(ShapeJournal& journal, std::string tag, std::vector<std::string>& log)
        : CountedShape(journal, std::move(tag)), m_log(log)
    {
    }
    void OnMouseMove(UINT, const CPoint& point) override
    {
        m_log.push_back(Tag() + "@" + std::to_string(point.x) + "," + std::to_string(point.y));
    }

private:
    std::vector<std::string>& m_log;
};

TEST(PageRelays, MouseMovesFrontToBackIntoComposites)
{
    ShapeJournal journal;
    std::vector<std::string> log;
    CFODataModel page;
    page.AddShape(new MoveLog(journal, "back", log));
    auto* pComposite = new CFOCompositeShape;
    auto* pNested = new CFOCompositeShape;
    pNested->AddChild(new MoveLog(journal, "deep", log));
    pComposite->AddChild(new MoveLog(journal, "child", log));
    pComposite->AddChild(pNested);
    page.AddShape(pComposite);
    page.AddShape(new MoveLog(journal, "front", log));

    page.RelayMouseMove(0, 3, 4);
    // The page goes through its list from front to back, but a composite passes the move to its
    // children from first to last, entering nested composites on the way.
    EXPECT_EQ(log, (std::vector<std::string>{"front@3,4", "child@3,4", "deep@3,4", "back@3,4"}));

    // Bound children, searched through the nested composite.
    pComposite->GetChildAt(0)->SetPropInt(P_ID_EXT_BIND_DATA, 2);
    pNested->GetChildAt(0)->SetPropInt(P_ID_EXT_BIND_DATA, 1);
    CFOCompList bound;
    // The values 2 and 1 both count as bound. The nested composite is searched but not collected
    // itself.
    page.CollectBoundChildren(pComposite, &bound);
    ASSERT_EQ(bound.GetCount(), 2);
    EXPECT_EQ(TagOf(bound.GetHead()), "child");
    EXPECT_EQ(TagOf(bound.GetTail()), "deep");
    // The list holds references too; without this step the two shapes would outlive the page's
    // reset and live would not reach 0.
    bound.RemoveAll();
    page.ResetContent();
    EXPECT_EQ(journal.live, 0);
}

TEST(Composite, ChildrenParentsAndCycles)
{
    ShapeJournal journal;
    auto* pComposite = new CFOCompositeShape;
    pComposite->AddRef();
    EXPECT_EQ(pComposite->GetShapeType(), 34);
    auto* pChild = new CountedShape(journal, "x", CRect(5, 5, 15, 25));
    pComposite->AddChild(pChild);
    // A child offered twice, the composite itself and null are all passed over, so one child with
    // a single reference remains.
    pComposite->AddChild(pChild);
    pComposite->AddChild(pComposite);
    pComposite->AddChild(nullptr);
    EXPECT_EQ(pComposite->GetChildCount(), 1);
    EXPECT_EQ(pChild->GetRefCount(), 1);

    auto* pInner = new CFOCompositeShape;
    pComposite->AddChild(pInner);
    // Two composites holding references to each other would never be freed, so adding an ancestor
    // is refused.
    pInner->AddChild(pComposite);
    EXPECT_EQ(pInner->GetChildCount(), 0) << "a composite never contains itself";

    // RemoveChild gives up the composite's reference, which was the only one. This extra one keeps
    // the child alive for the checks that follow.
    pChild->AddRef();
    pComposite->RemoveChild(pChild);
    EXPECT_EQ(pChild->GetParentShape(), nullptr);
    EXPECT_EQ(pChild->GetRefCount(), 1);
    pChild->Release();
    EXPECT_EQ(journal.live, 0);
    pComposite->Release();
}

TEST(Composite, CopiesAndStoresItsChildren)
{
    ShapeJournal journal;
    auto* pComposite = new CFOCompositeShape;
    pComposite->AddRef();
    pComposite->AddChild(new CountedShape(journal, "a", CRect(0, 0, 10, 10)));
    auto* pNested = new CFOCompositeShape;
    pNested->AddChild(NewRectShape(CRect(20, 20, 30, 40)));
    pComposite->AddChild(pNested);
    pComposite->AddPort(NewRectShape(CRect(0, 0, 2, 2)));

    // Nobody holds a reference to the copy yet, so it is deleted directly rather than released.
    std::unique_ptr<CFODrawShape> pCopy(pComposite->Copy());
    auto* pCopied = dynamic_cast<CFOCompositeShape*>(pCopy.get());
    ASSERT_NE(pCopied, nullptr);
    ASSERT_EQ(pCopied->GetChildCount(), 2);
    // The children are copied, not shared: the copied shape carries the tag with an added mark,
    // and the nested composite is a new object whose parent is the copy.
    EXPECT_EQ(TagOf(pCopied->GetChildAt(0)), "a'");
    EXPECT_NE(pCopied->GetChildAt(1), pNested);
    EXPECT_EQ(pCopied->GetChildAt(1)->GetParentShape(), pCopied);
    EXPECT_EQ(pCopied->GetTotalPortCount(), 1);
    // The leaves are the copy of "a" and the rectangle inside the nested composite; the port is
    // not among them.
    EXPECT_EQ(pCopied->CountLeafChildren(), 2);

    // Plain shapes only, so that the archive can create every class by name.
    auto* pStored = new CFOCompositeShape;
    pStored->AddRef();
    pStored->AddChild(NewRectShape(CRect(0, 0, 10, 10)));
    pStored->AddChild(NewRectShape(CRect(50, 50, 70, 60)));
    const std::vector<BYTE> bytes = StoreCompositeBytes(pStored);
    CFODrawShape* pLoaded = LoadCompositeBytes(bytes);
    auto* pRead = dynamic_cast<CFOCompositeShape*>(pLoaded);
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetChildCount(), 2);
    EXPECT_EQ(pRead->GetChildAt(1)->GetParentShape(), pRead);
    // Point 2 is the corner at right and bottom, so the rectangle from 50,50 to 70,60 must give
    // 70,60 after loading.
    EXPECT_EQ(pRead->GetChildAt(1)->GetPoint(2), CPoint(70, 60));
    EXPECT_EQ(pRead->GetAnchor(CFODrawShape::kAnchorExt, 1), pStored->GetAnchor(CFODrawShape::kAnchorExt, 1));
    delete pLoaded;
    pStored->Release();
    // The journal counts "a" and its copy but not the plain rectangles, so both the copy and the
    // original must go before live can be 0.
    pCopy.reset();
    pComposite->Release();
    EXPECT_EQ(journal.live, 0);
}

}  // namespace
