#include "action/foactionres.h"
#include "action/foalignaction.h"
#include "link_fakes.h"

#include <gtest/gtest.h>

namespace {

class Arrange : public ShapePage {};

struct AlignCase {
    int nKind;
    CRect rcMoved;  // of the shape at (40, 20, 60, 25)
    const char16_t* pszName;
};

void PrintTo(const AlignCase& c, std::ostream* os)
{
    *os << "kind " << c.nKind;
}

class Align : public Arrange, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Align, ShapesLineUpWithTheReferenceAndUndoMovesThemBack)
{
    const AlignCase& c = GetParam();
    TaggedShape* ref = Add("ref", CRect(0, 0, 30, 11));
    TaggedShape* a = Add("a", CRect(40, 20, 60, 25));
    auto* pLink = new FakeLink("L");
    page.AddShape(pLink);
    pLink->OffsetPosition(100, 100);
    CFOCompList list;
    list.AddTail(ref);
    list.AddTail(a);
    list.AddTail(pLink);
    auto* pAlign = new CFOAlignAction(&page);
    pAlign->SetKind(c.nKind);
    pAlign->AddShapeList(&list);
    pAlign->SetReferenceShape(ref);
    ASSERT_TRUE(Do(pAlign));
    EXPECT_EQ(BoundsOf(a), Bounds(c.rcMoved));
    EXPECT_EQ(BoundsOf(ref), Bounds(0, 0, 30, 11));
    EXPECT_EQ(BoundsOf(pLink), Bounds(100, 100, 101, 101));
    EXPECT_EQ(NameOf(pAlign), CString(c.pszName));

    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(BoundsOf(a), Bounds(40, 20, 60, 25));
    EXPECT_EQ(NameOf(History().PeekRedo()), CString(c.pszName));
    std::unique_ptr<CFOBaseAction> pUndo(History().PeekRedo()->MakeUndoAction());
    EXPECT_EQ(NameOf(pUndo.get()), CString(u"*Unknown Action"));
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(BoundsOf(a), Bounds(c.rcMoved));
}

// Reference (0, 0, 30, 11): centre (15, 5). The shape's centre is (50, 22).
INSTANTIATE_TEST_SUITE_P(Kinds, Align,
                         ::testing::Values(AlignCase{1, CRect(40, 0, 60, 5), u"Align top"},
                                           AlignCase{2, CRect(40, 3, 60, 8), u"Align middle"},
                                           AlignCase{3, CRect(40, 6, 60, 11), u"Align bottom"},
                                           AlignCase{4, CRect(0, 20, 20, 25), u"Align left"},
                                           AlignCase{5, CRect(5, 20, 25, 25), u"Align center"},
                                           AlignCase{6, CRect(10, 20, 30, 25), u"Align right"},
                                           AlignCase{0, CRect(40, 20, 60, 25), u"*Unknown Action"},
                                           AlignCase{9, CRect(40, 20, 60, 25), u"*Unknown Action"}));

TEST_F(Arrange, MiddleUsesTruncatedHalves)
{
    TaggedShape* ref = Add("ref", CRect(0, 0, 30, 11));
    TaggedShape* a = Add("a", CRect(0, 20, 10, 25));
    CFOCompList list;
    list.AddTail(a);
    auto* pAlign = new CFOAlignAction(&page);
    pAlign->SetKind(CFOAlignAction::kMiddle);
    pAlign->AddShapeList(&list);
    pAlign->SetReferenceShape(ref);
    ASSERT_TRUE(Do(pAlign));
    EXPECT_EQ(a->GetBoundRect().top, 3);  // moved by -17
}

TEST_F(Arrange, SameWidthScalesAboutTheTopLeftCorner)
{
    TaggedShape* ref = Add("ref", CRect(0, 0, 30, 60));
    TaggedShape* a = Add("a", CRect(100, 100, 110, 120));
    TaggedShape* thin = Add("thin", CRect(200, 200, 200, 210));
    const Bounds thinStart = BoundsOf(thin);
    auto* pLink = new FakeLink("L");
    page.AddShape(pLink);
    CFOCompList list;
    list.AddTail(a);
    list.AddTail(thin);
    list.AddTail(pLink);
    auto* pSize = new CFOSizeAction(&page);
    pSize->SetKind(CFOSizeAction::kSameWidth);
    pSize->SetReferenceShape(ref);
    pSize->AddShapeList(&list);
    EXPECT_EQ(pSize->GetChildren().GetCount(), 2);
    ASSERT_TRUE(Do(pSize));
    EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 130, 120));
    EXPECT_EQ(thin->GetBoundRect().left, 200);
    History().UndoAction();
    EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 110, 120));
    EXPECT_EQ(BoundsOf(thin), thinStart);

    auto* pBoth = new CFOSizeAction(&page);
    pBoth->SetKind(CFOSizeAction::kSameSize);
    pBoth->SetReferenceShape(ref);
    pBoth->AddShapeList(&list);
    ASSERT_TRUE(Do(pBoth));
    EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 130, 160));
    EXPECT_EQ(NameOf(pBoth), CString(u"Make Shapes Same Size"));
}

struct SpacingCase {
    int nDirection;
    std::vector<CRect> rcShapes;  // in list order
    std::vector<CRect> rcSpaced;
};

void PrintTo(const SpacingCase& c, std::ostream* os)
{
    *os << "direction " << c.nDirection << ", " << c.rcShapes.size() << " shapes";
}

class Spacing : public Arrange, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(Spacing, GapsBecomeEvenAndUndoPutsTheShapesBack)
{
    const SpacingCase& c = GetParam();
    CFOCompList list;
    std::vector<TaggedShape*> shapes;
    for (std::size_t i = 0; i < c.rcShapes.size(); ++i) {
        shapes.push_back(Add(std::string(1, static_cast<char>('a' + i)), c.rcShapes[i]));
        list.AddTail(shapes.back());
    }
    auto* pSpacing = new CFOSpacingAction(&page);
    pSpacing->SetDirection(c.nDirection);
    pSpacing->AddShapeList(&list);
    ASSERT_TRUE(Do(pSpacing));
    for (std::size_t i = 0; i < shapes.size(); ++i)
        EXPECT_EQ(BoundsOf(shapes[i]), Bounds(c.rcSpaced[i])) << i;
    History().UndoAction();
    for (std::size_t i = 0; i < shapes.size(); ++i)
        EXPECT_EQ(BoundsOf(shapes[i]), Bounds(c.rcShapes[i])) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Spacing,
    ::testing::Values(
        // Gaps 2 and 11: even gap 6; the middle shape moves by +4, the last by -1.
        SpacingCase{1,
                    {CRect(0, 0, 10, 5), CRect(12, 0, 20, 5), CRect(31, 0, 41, 5)},
                    {CRect(0, 0, 10, 5), CRect(16, 0, 24, 5), CRect(30, 0, 40, 5)}},
        // The same down, listed out of order.
        SpacingCase{2,
                    {CRect(0, 31, 5, 41), CRect(0, 0, 5, 10), CRect(0, 12, 5, 20)},
                    {CRect(0, 30, 5, 40), CRect(0, 0, 5, 10), CRect(0, 16, 5, 24)}},
        // Equal centres keep the list order: the first listed stays.
        SpacingCase{1,
                    {CRect(0, 0, 10, 5), CRect(0, 10, 10, 15), CRect(30, 0, 40, 5)},
                    {CRect(0, 0, 10, 5), CRect(15, 10, 25, 15), CRect(30, 0, 40, 5)}},
        // Overlaps count as negative gaps: -5 and -2 give an even gap of -3 (cut toward zero).
        SpacingCase{1,
                    {CRect(0, 0, 10, 5), CRect(5, 0, 15, 5), CRect(13, 0, 20, 5)},
                    {CRect(0, 0, 10, 5), CRect(7, 0, 17, 5), CRect(14, 0, 21, 5)}},
        // Two shapes: recorded, nothing moves.
        SpacingCase{1, {CRect(0, 0, 10, 5), CRect(50, 0, 60, 5)}, {CRect(0, 0, 10, 5), CRect(50, 0, 60, 5)}}));

TEST_F(Arrange, SpacingNamesByDirection)
{
    CFOSpacingAction spacing(&page);
    const std::pair<int, const char16_t*> names[] = {
        {0, u"*Unknown Action"}, {1, u"Spacing Across"}, {2, u"Spacing Down"}, {7, u"None"}};
    for (const auto& [nDirection, pszName] : names) {
        spacing.SetDirection(nDirection);
        EXPECT_EQ(NameOf(&spacing), CString(pszName));
    }
}

}  // namespace
