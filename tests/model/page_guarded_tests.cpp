#include "exception.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/fohelpline.h"
#include "page/foportlinks.h"
#include "page_test_support.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"
#include "shape/folayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// A counted shape whose geometry operations throw while it is told to.
class FailingShape : public CountedShape {
public:
    using CountedShape::CountedShape;
    // Off by default, so a test can set up and edit the shape normally before switching failures
    // on.
    bool bFail = false;

    // As in the other overrides, the throw comes before the base call, so a failing operation
    // leaves this shape's geometry as it was.
    int MoveVertex(int nIndex, int dx, int dy) override
    {
        Fail();
        return CountedShape::MoveVertex(nIndex, dx, dy);
    }
    int MoveThirdAnchor(int dx, int dy) override
    {
        Fail();
        return CountedShape::MoveThirdAnchor(dx, dy);
    }
    int MoveCenterAnchor(int dx, int dy) override
    {
        Fail();
        return CountedShape::MoveCenterAnchor(dx, dy);
    }
    void ApplyFrameResize(const CRect& rect, const CFOMatrix& matrix, const CPoint& offset, int nHandle) override
    {
        Fail();
        CountedShape::ApplyFrameResize(rect, matrix, offset, nHandle);
    }
    void OffsetPosition(int dx, int dy) override
    {
        Fail();
        CountedShape::OffsetPosition(dx, dy);
    }

private:
    void Fail() const
    {
        if (bFail)
            throw CNotSupportedException();
    }
};

// A link shape without ports.
class FakeLink : public CountedShape, public FOLinkOps {
public:
    using CountedShape::CountedShape;
    // The route points are dropped; only the two ends are remembered, for the getters below to
    // return.
    void SetPointArrayAndPorts(const FOPPointList&, CFODrawShape* pStart, CFODrawShape* pEnd) override
    {
        m_pStart = pStart;
        m_pEnd = pEnd;
    }
    CFODrawShape* GetStartPort() override { return m_pStart; }
    CFODrawShape* GetEndPort() override { return m_pEnd; }
    void SetStartPort(CFODrawShape* p) override { m_pStart = p; }
    void SetEndPort(CFODrawShape* p) override { m_pEnd = p; }
    void StoreEndNumbers() override {}
    // All four numbers come back as -1, whatever ends are set.
    void GetEndNumbers(int& a, int& b, int& c, int& d) override { a = b = c = d = -1; }
    CString GetStartPortKey() override { return CString(); }
    CString GetEndPortKey() override { return CString(); }
    void SetStartArrowType(int) override {}
    void SetEndArrowType(int) override {}
    void RecalcRoute() override {}

private:
    // Plain pointers: the fake neither adds a reference to its ends nor releases them.
    CFODrawShape* m_pStart = nullptr;
    CFODrawShape* m_pEnd = nullptr;
};

class PageGuarded : public ::testing::Test {
protected:
    // The page owns the shape. The modified flag is cleared last because a test asks afterwards
    // whether its own edit set it.
    FailingShape* Add(const char* tag, const CRect& rc = CRect(0, 0, 40, 20))
    {
        auto* p = new FailingShape(journal, tag, rc);
        p->SetFrameHandles(TRUE);
        page.AddShape(p);
        page.SetModifiedFlag(FALSE);
        return p;
    }
    // Lists the tags in page index order with single spaces between them, as in "a b c d"; an
    // empty page gives an empty string.
    std::string Order()
    {
        std::string s;
        for (int i = 0; i < page.GetShapeCount(); ++i)
            s += (i ? " " : "") + TagOf(page.GetShapeAt(i));
        return s;
    }

    ShapeJournal journal;  // declared before the page: the page releases its shapes first
    CFODataModel page;
};

// ---- Guarded single-shape edits

struct GuardedEdit {
    const char* name;
    // Takes page and shape as arguments, so one test body can run each edit on a good, a throwing
    // and a null shape.
    std::function<BOOL(CFODataModel&, CFODrawShape*)> edit;
};

void PrintTo(const GuardedEdit& c, std::ostream* os) { *os << c.name; }

class GuardedEdits : public PageGuarded, public ::testing::WithParamInterface<GuardedEdit> {};

TEST_P(GuardedEdits, AcceptedEditsMarkThePageAndRefusedOnesDoNot)
{
    FailingShape* a = Add("a");
    EXPECT_TRUE(GetParam().edit(page, a));
    EXPECT_TRUE(page.IsModified());

    // The accepted edit has set the flag; without this reset the check after the failure would see
    // that old mark.
    page.SetModifiedFlag(FALSE);
    a->bFail = true;
    // The call returning at all matters too: an exception that got past the page would fail the
    // test.
    EXPECT_FALSE(GetParam().edit(page, a)) << "the shape threw";
    EXPECT_FALSE(page.IsModified());

    EXPECT_FALSE(GetParam().edit(page, nullptr));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, GuardedEdits,
    ::testing::Values(
        GuardedEdit{"vertex", [](CFODataModel& p, CFODrawShape* s) { return p.MoveShapeVertex(s, 1, 5, 5); }},
        GuardedEdit{"third anchor", [](CFODataModel& p, CFODrawShape* s) { return p.MoveShapeThirdAnchor(s, 2, 2); }},
        GuardedEdit{"centre anchor",
                    [](CFODataModel& p, CFODrawShape* s) { return p.MoveShapeCenterAnchor(s, 2, 2); }},
        GuardedEdit{"resize by handle",
                    [](CFODataModel& p, CFODrawShape* s) { return p.ResizeShapeByHandle(s, CPoint(10, 10), 25); }},
        GuardedEdit{"move", [](CFODataModel& p, CFODrawShape* s) { return p.MoveShape(s, 3, 4); }}));

TEST_F(PageGuarded, VertexMoveMovesThePoint)
{
    FailingShape* a = Add("a", CRect(0, 0, 40, 20));
    // Point 2 is the bottom-right corner: (40, 20) plus (10, 5) gives (50, 25), and the bounds
    // grow with it.
    ASSERT_TRUE(page.MoveShapeVertex(a, 2, 10, 5));
    EXPECT_EQ(a->GetBoundRect(), CRect(0, 0, 50, 25));
}

TEST_F(PageGuarded, ResizeByHandleDragsTheFrame)
{
    FailingShape* a = Add("a", CRect(0, 0, 40, 20));
    ASSERT_TRUE(page.ResizeShapeByHandle(a, CPoint(10, 10), 25));
    EXPECT_EQ(a->GetBoundRect(), CRect(0, 0, 50, 30)) << "the bottom-right handle moved by (10, 10)";
}

// ---- List moves

TEST_F(PageGuarded, MoveShapesCountsAndKeepsWhatMovedBeforeAFailure)
{
    // The order in the list matters: a comes before b, so when b throws later a has already been
    // moved.
    FailingShape* a = Add("a", CRect(0, 0, 10, 10));
    FailingShape* b = Add("b", CRect(20, 0, 30, 10));
    CFOCompList list;
    list.AddTail(a);
    list.AddTail(b);

    EXPECT_EQ(page.MoveShapes(&list, 0, 0), 0);
    EXPECT_FALSE(page.IsModified()) << "(0, 0) does not mark the page";

    b->SetPropBool(P_ID_YPOSPROTECT, TRUE);
    // Shape b counts as moved although only its x changes, from 20 to 25.
    EXPECT_EQ(page.MoveShapes(&list, 5, 7), 2);
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(a->GetBoundRect(), CRect(5, 7, 15, 17));
    EXPECT_EQ(b->GetBoundRect(), CRect(25, 0, 35, 10)) << "the y part is dropped for a y-protected shape";

    page.SetModifiedFlag(FALSE);
    b->bFail = true;
    // The failure turns the count into 0 and leaves the page unmarked, yet a is not rolled back: 5
    // + 1 = 6 and 7 + 1 = 8. A result of 0 therefore does not prove that nothing moved.
    EXPECT_EQ(page.MoveShapes(&list, 1, 1), 0);
    EXPECT_EQ(a->GetBoundRect(), CRect(6, 8, 16, 18)) << "a moved before b threw";
    EXPECT_FALSE(page.IsModified());
}

TEST_F(PageGuarded, ClipPageRectNeverNarrowsAMove)
{
    CFOCompList list;
    // Both distances go in by reference, so the call could change them; they must come back as
    // given.
    int dx = -5000, dy = 7000;
    EXPECT_TRUE(page.ClipPageRect(&list, dx, dy));
    EXPECT_EQ(dx, -5000);
    EXPECT_EQ(dy, 7000);
}

// ---- Scaling into a rectangle

TEST_F(PageGuarded, ScaleToRectMapsTheCommonBounds)
{
    FailingShape* a = Add("a", CRect(0, 0, 50, 50));
    FailingShape* b = Add("b", CRect(50, 50, 100, 100));
    CFOCompList list;
    list.AddTail(a);
    page.ScaleShapesToRect(&list, CRect(10, 10, 30, 70));
    EXPECT_EQ(a->GetBoundRect(), CRect(10, 10, 30, 70)) << "one shape takes the target exactly";

    // Puts a back so that the two shapes together span exactly 0..100 both ways.
    a->SetPosition(CRect(0, 0, 50, 50));
    list.AddTail(b);
    // The target is 200 by 100 against common bounds of 100 by 100, so x doubles and y keeps its
    // size. The meeting point (50, 50) maps to (100 + 100, 100 + 50) = (200, 150), where a ends
    // and b starts.
    page.ScaleShapesToRect(&list, CRect(100, 100, 300, 200));
    EXPECT_EQ(a->GetBoundRect(), CRect(100, 100, 200, 150));
    EXPECT_EQ(b->GetBoundRect(), CRect(200, 150, 300, 200));

    // An empty target changes nothing.
    page.ScaleShapesToRect(&list, CRect(0, 0, 10, FOP_RECT_EMPTY));
    EXPECT_EQ(b->GetBoundRect(), CRect(200, 150, 300, 200));
}

// ---- Deletion as one step

TEST_F(PageGuarded, DeleteShapesIsOneStepThatUndoPutsBackInPlace)
{
    Add("a");
    FailingShape* b = Add("b");
    Add("c");
    Add("d");
    b->SetPropBool(P_ID_DELETEPROTECT, TRUE);
    page.GetHistory().ClearActionHistory();

    page.DeleteShapes();
    EXPECT_EQ(Order(), "b");
    EXPECT_TRUE(page.GetHistory().CanUndo());
    // One shape is on the page and three are held by the undo step. If the step did not hold them,
    // undo would have nothing to put back.
    EXPECT_EQ(journal.live, 4) << "the step keeps the removed shapes";

    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(Order(), "a b c d") << "every shape back at its index";
    ASSERT_NE(page.GetHistory().RedoAction(), nullptr);
    EXPECT_EQ(Order(), "b");
}

TEST_F(PageGuarded, DeleteShapesTakesLinksOffInTheSameStep)
{
    // Links and shapes are interleaved on purpose: K, L and M sit at 0, 2 and 3, a and b at 1 and
    // 4. Restoring either kind without regard to the other would show up as a different order.
    page.AddShape(new FakeLink(journal, "K", CRect(0, 50, 40, 51)));
    Add("a");
    page.AddShape(new FakeLink(journal, "L", CRect(0, 30, 40, 31)));
    page.AddShape(new FakeLink(journal, "M", CRect(0, 40, 40, 41)));
    Add("b");
    page.GetHistory().ClearActionHistory();
    page.DeleteShapes();
    EXPECT_EQ(Order(), "");
    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(Order(), "K a L M b") << "shapes and links back at their indices";
    EXPECT_FALSE(page.GetHistory().CanUndo()) << "one step";
}

TEST_F(PageGuarded, LinkAreaBoundsCoverTheLinksInView)
{
    Add("a", CRect(0, 0, 10, 10));
    auto* pLink = new FakeLink(journal, "L", CRect(100, 100, 200, 150));
    page.AddShape(pLink);
    ASSERT_TRUE(pLink->SetPropInt(P_ID_LINE_WIDTH, 3));
    page.SetDirtyValue(1);
    // Built from the link's own rectangle and margin, so the expectation holds no fixed margin.
    // Shape a at the origin must not widen it.
    CRect expected = pLink->GetNormalRect();
    expected.InflateRect(pLink->GetExtraMargin(), pLink->GetExtraMargin());
    EXPECT_EQ(page.GetLinkAreaBounds(), expected);

    CFODataModel noLinks;
    EXPECT_TRUE(noLinks.GetLinkAreaBounds().IsRectNull());
}

// A composite counts by the links among its children; a shape counts not for the links that
// end at its ports (those links count themselves).
TEST_F(PageGuarded, LinkAreaBoundsCountCompositesHoldingLinks)
{
    auto* pComposite = new CFOCompositeShape;
    // The composite is expected with its whole rectangle, including this child, which is no link.
    pComposite->AddChild(new CountedShape(journal, "c", CRect(300, 300, 340, 340)));
    pComposite->AddChild(new FakeLink(journal, "C", CRect(340, 320, 400, 321)));
    page.AddShape(pComposite);

    auto* pOwner = new CFODrawPortsShape;
    MakeRect(*pOwner, CRect(0, 0, 50, 50));
    auto* pPort = new CountedShape(journal, "p", CRect(48, 23, 52, 27));
    pOwner->AddPort(pPort);
    page.AddShape(pOwner);
    auto* pLink = new FakeLink(journal, "L", CRect(50, 25, 150, 26));
    // Ties the link to the owner's port. The owner must still stay out of the area, although a
    // link ends on it.
    pLink->SetStartPort(pPort);
    page.AddShape(pLink);
    page.SetDirtyValue(1);

    CRect expected = pComposite->GetNormalRect();
    expected.InflateRect(pComposite->GetExtraMargin(), pComposite->GetExtraMargin());
    CRect rcLink = pLink->GetNormalRect();
    rcLink.InflateRect(pLink->GetExtraMargin(), pLink->GetExtraMargin());
    expected.UnionRect(expected, rcLink);
    // Guards the premise: if the owner were no taller than the link, counting it by mistake might
    // go unnoticed.
    ASSERT_GT(pOwner->GetNormalRect().Height(), rcLink.Height()) << "the owner would widen the area";
    // Comparing as text makes a mismatch print all four sides.
    const auto text = [](const CRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    EXPECT_EQ(text(page.GetLinkAreaBounds()), text(expected));
}

TEST_F(PageGuarded, DeleteShapesWithEverythingProtectedRecordsNothing)
{
    Add("a")->SetPropBool(P_ID_DELETEPROTECT, TRUE);
    Add("b")->SetPropBool(P_ID_DELETEPROTECT, TRUE);
    page.GetHistory().ClearActionHistory();
    // Nothing can be removed, so no step may appear; an empty one would give the user an undo
    // without effect.
    page.DeleteShapes();
    EXPECT_EQ(Order(), "a b");
    EXPECT_FALSE(page.GetHistory().CanUndo());

    CFODataModel empty;
    empty.DeleteShapes();
    EXPECT_FALSE(empty.GetHistory().CanUndo());
}

// ---- Emptying a page

TEST_F(PageGuarded, ResetContentKeepsTheSettings)
{
    Add("a");
    Add("b");
    page.SetCanvasSize(CRect(0, 0, 640, 480));
    page.GetFormProperties()->m_strCaption = u"Kept";
    page.AppendLayer(new CFOPLayer);
    page.AppendHelpLine(new CFOPHelpLine);
    // Moves both shapes into the history first, so the live count below can reach 0 only if the
    // reset lets go of the history's references as well.
    page.DeleteShapes();
    ASSERT_TRUE(page.GetHistory().CanUndo());
    // Set beforehand to show that the reset does not clear the mark.
    page.SetModifiedFlag(TRUE);

    page.ResetContent();
    EXPECT_EQ(page.GetShapeCount(), 0);
    EXPECT_EQ(journal.live, 0) << "the history's references went with it";
    EXPECT_FALSE(page.GetHistory().CanUndo());
    EXPECT_FALSE(page.GetHistory().CanRedo());
    EXPECT_EQ(page.GetLayerCount(), 0);
    EXPECT_EQ(page.GetHelpLineCount(), 0);
    EXPECT_EQ(page.GetExtentRect(), CRect(0, 0, 640, 480));
    EXPECT_EQ(page.GetFormProperties()->m_strCaption, CString(u"Kept"));
    EXPECT_TRUE(page.IsModified());
}

TEST_F(PageGuarded, CopyShapesToListNumbersAndHoldsThem)
{
    FailingShape* a = Add("a");
    FailingShape* b = Add("b");
    // The count is taken before the copy, so the check needs only the difference of one reference
    // held by the list.
    const int nRefs = b->GetRefCount();
    FOPContainer list(1024, 64, 64);
    page.CopyShapesToList(&list);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetObject(1), b);
    EXPECT_EQ(b->GetRefCount(), nRefs + 1);
    // Numbers start at 0 and follow the page order.
    EXPECT_EQ(page.GetShapeZIndex(a), 0);
    EXPECT_EQ(page.GetShapeZIndex(b), 1);
    // Gives back the references taken by the copy; otherwise both shapes would outlive the page.
    list.ReleaseAll<CFODrawShape>();
}

}  // namespace
