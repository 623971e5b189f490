/*
 * Pins down the rounding and error results of MulDiv, the half-open rectangle rules of CRect and
 * the comparison of CString by content. Each test builds its own values and shares no state, so
 * their order does not matter. Some rectangles are reused within a test, which also shows that a
 * new result replaces the earlier contents.
 */
#include "geometry.h"

#include <gtest/gtest.h>

TEST(MulDiv, RoundsHalfAwayFromZeroAndFlagsErrors)
{
    struct Case { int a, b, c, expected; };
    // The answer -1 covers both a zero divisor and a quotient beyond int. Only the quotient has to
    // fit: 1000000*1000000 passes 32 bits, yet divided by 1000 it gives 1000000000.
    const Case cases[] = {
        {10, 3, 2, 15}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {5, -1, 2, -3}, {7, 1, 3, 2}, {8, 1, 3, 3},
        {1, 1, 0, -1}, {0x7FFFFFFF, 2, 2, 0x7FFFFFFF}, {0x7FFFFFFF, 2, 1, -1}, {-0x7FFFFFFF - 1, 1, 1, -0x7FFFFFFF - 1},
        {100, -100, 254, -39}, {1000000, 1000000, 1000, 1000000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Rect, WindowsRules)
{
    CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
    EXPECT_TRUE(r.PtInRect(CPoint(9, 9)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));

    CRect n(10, 20, 0, 5);
    EXPECT_TRUE(n.IsRectEmpty());
    EXPECT_FALSE(n.IsRectNull());
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(0, 5, 10, 20));

    CRect i;
    EXPECT_TRUE(i.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(i, CRect(5, 5, 10, 10));
    EXPECT_FALSE(i.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));  // touching edges
    EXPECT_TRUE(i.IsRectNull());

    CRect u;
    EXPECT_TRUE(u.UnionRect(CRect(0, 0, 0, 0), CRect(2, 3, 4, 5)));  // empty input ignored
    EXPECT_EQ(u, CRect(2, 3, 4, 5));
    u.UnionRect(CRect(2, 3, 4, 5), CRect(-1, 10, 1, 12));
    EXPECT_EQ(u, CRect(-1, 3, 4, 12));

    CRect g(0, 0, 10, 10);
    // Each side moves outward, so the size becomes 14 by 16; after the offset the rectangle is (0,
    // 0, 14, 16) with its centre at (7, 8).
    g.InflateRect(2, 3);
    EXPECT_EQ(g, CRect(-2, -3, 12, 13));
    g.OffsetRect(2, 3);
    EXPECT_EQ(g.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(g.CenterPoint(), CPoint(7, 8));
    EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1));  // integer division toward zero
}

#include "cstring.h"

#include <map>
#include <utility>

TEST(CStringOrder, PairsAndMapsCompareText)
{
    // Equal texts in distinct buffers.
    std::pair<CString, int> a{CString(u"abc"), 1}, b{CString(u"abc"), 1}, c{CString(u"abd"), 0};
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b);
    EXPECT_TRUE(a < c);
    std::map<std::pair<CString, int>, int> m;
    m[a] = 1;
    m[b] = 2;
    EXPECT_EQ(m.size(), 1u);
}
