/*
 * Covers the zoom fraction and the guide line as plain values. Fractions are tested for reduction,
 * sign, zero denominators and overflow, where 0/-1 marks a result that does not fit. Guide lines
 * are hit-tested by kind around one position, then stored in an archive, read back and cloned.
 */
#include "page/fofraction.h"
#include "page/fohelpline.h"
#include "property_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

TEST(PageZoomFraction, KeptReduced)
{
    // The sign moves to the numerator and a zero denominator is kept. The smallest int over -1
    // would need 2147483648, which a 32-bit int cannot hold, so it becomes 0/-1.
    struct Case {
        int n, d, en, ed;
    } cases[] = {{2, 4, 1, 2}, {3, -6, -1, 2}, {-4, -8, 1, 2}, {0, 5, 0, 5}, {7, 0, 7, 0},
                 {std::numeric_limits<int>::min(), -1, 0, -1}};
    for (const Case& c : cases) {
        FOFraction f(c.n, c.d);
        EXPECT_EQ(f.m_nNumerator, c.en) << c.n << "/" << c.d;
        EXPECT_EQ(f.m_nDenominator, c.ed) << c.n << "/" << c.d;
    }
    EXPECT_EQ(FOFraction().ToDouble(), 1.0);
    EXPECT_EQ(FOFraction(7, 0).ToDouble(), 0.0);
    EXPECT_EQ(FOFraction(7, 0).GetQuotient(), 0);
    EXPECT_EQ(FOFraction(7, 2).GetQuotient(), 3);
}

TEST(PageZoomFraction, ProductsCrossReduceAndReportOverflow)
{
    // 2 cancels against 4 and 9 against 3 before multiplying, which leaves 1/1 * 3/2.
    EXPECT_EQ(FOFraction(2, 3) * FOFraction(9, 4), FOFraction(3, 2));
    const int big = 1 << 20;
    // Cross-reduction keeps the product in range.
    EXPECT_EQ(FOFraction(big, 3) * FOFraction(3, big), FOFraction(1, 1));
    const FOFraction overflow = FOFraction(big, 1) * FOFraction(big, 1);
    EXPECT_EQ(overflow.m_nNumerator, 0);
    EXPECT_EQ(overflow.m_nDenominator, -1);
    EXPECT_FALSE((FOFraction(1, 0) * FOFraction(1, 2)).IsValid());
}

TEST(PageGuideLine, HitTestByKind)
{
    // With a tolerance of 2 around (100, 50), a vertical line looks at x alone and a horizontal
    // one at y alone. A point is hit along the two arms of a cross, so (95, 45) misses though it
    // is near in both directions.
    struct Case {
        int nKind;
        CPoint point;
        bool hit;
    } cases[] = {
        {CFOPHelpLine::kVertical, CPoint(98, 5000), true},   {CFOPHelpLine::kVertical, CPoint(103, 0), true},
        {CFOPHelpLine::kVertical, CPoint(104, 0), false},    {CFOPHelpLine::kVertical, CPoint(97, 0), false},
        {CFOPHelpLine::kHorizontal, CPoint(-900, 48), true}, {CFOPHelpLine::kHorizontal, CPoint(0, 47), false},
        {CFOPHelpLine::kPoint, CPoint(100, 59), true},       {CFOPHelpLine::kPoint, CPoint(100, 60), false},
        {CFOPHelpLine::kPoint, CPoint(92, 50), true},        {CFOPHelpLine::kPoint, CPoint(91, 50), false},
        {CFOPHelpLine::kPoint, CPoint(95, 45), false},
    };
    for (const Case& c : cases) {
        CFOPHelpLine line(c.nKind, CPoint(100, 50));
        EXPECT_EQ(static_cast<bool>(line.HitTest(c.point, 2)), c.hit)
            << c.nKind << " at " << c.point.x << "," << c.point.y;
    }
}

TEST(PageGuideLine, RecordAndCopies)
{
    CFOPHelpLine line(CFOPHelpLine::kHorizontal, CPoint(-3, 70));
    line.m_bLocked = TRUE;
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&line); });
    // WriteObject puts class information before the object, so the tail of the bytes is compared:
    // position x and y, kind 2, locked 1.
    const std::vector<BYTE> record = Bytes().i32(-3).i32(70).i32(2).i32(1).v;
    ASSERT_GE(bytes.size(), record.size());
    EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.end() - static_cast<std::ptrdiff_t>(record.size())));
    std::unique_ptr<CObject> read;
    LoadBytes(bytes, [&](CArchive& ar) { read.reset(ar.ReadObject(RUNTIME_CLASS(CFOPHelpLine))); });
    auto* p = dynamic_cast<CFOPHelpLine*>(read.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_ptPosition, CPoint(-3, 70));
    EXPECT_EQ(p->m_nKind, 2);
    EXPECT_TRUE(p->m_bLocked);
    std::unique_ptr<CFOPHelpLine> clone(line.Clone());
    EXPECT_EQ(clone->m_ptPosition, line.m_ptPosition);
    EXPECT_TRUE(clone->m_bLocked);
}

}  // namespace
