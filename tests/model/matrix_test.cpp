/*
 * Checks a 2D transform through its effect on points: a small helper maps a copy of a point, and
 * the tests compare the result with values worked out by hand. They settle how angles are given
 * (in tenths of a degree), in which order changes combine, how results are rounded and which
 * elements are archived. Each test builds its own matrices, so none depends on another.
 */
#include "archive.h"
#include "file.h"
#include "geometry/fomatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

POINT Map(const CFOMatrix& m, POINT p)
{
    m.TransformPoint(p);
    return p;
}

TEST(CFOMatrix, RotationByQuarterTurnIsExact)
{
    CFOMatrix m;
    EXPECT_EQ(Map(m, POINT{7, -3}), (POINT{7, -3}));
    m.Rotate(900);
    double x = 10, y = 0;
    // Doubles show what rounding to integers would hide: the cosine of 90 degrees computed in
    // floating point is about 6e-17, so the exact 0.0 needs more than a plain cosine.
    m.TransformXY(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 10.0);
    EXPECT_EQ(Map(m, POINT{0, 10}), (POINT{-10, 0}));
    CFOMatrix h;
    h.Rotate(1800);
    EXPECT_EQ(Map(h, POINT{3, 4}), (POINT{-3, -4}));
    CFOMatrix q;
    q.Rotate(450);
    EXPECT_EQ(Map(q, POINT{100, 0}), (POINT{71, 71}));
}

TEST(CFOMatrix, ChangesApplyAfterTheExistingTransform)
{
    CFOMatrix m;
    m.Translate(5, 0);
    m.Scale(2, 2);
    EXPECT_EQ(Map(m, POINT{1, 1}), (POINT{12, 2}));

    CFOMatrix a, b;
    a.Translate(10, 0);
    b.Scale(2, 2);
    // Multiply applies its argument first: (1,1) scales to (2,2), then moves to (12,2). The other
    // way round, (1 + 10) * 2 gives 22. It leaves a unchanged, or the next line would scale twice
    // and give 14.
    EXPECT_EQ(Map(a.Multiply(b), POINT{1, 1}), (POINT{12, 2}));
    EXPECT_EQ(Map(a * b, POINT{1, 1}), (POINT{12, 2}));
    EXPECT_EQ(Map(b.Multiply(a), POINT{1, 1}), (POINT{22, 2}));

    CFOMatrix s = m;
    s.Scale(1, 1);
    EXPECT_EQ(std::memcmp(static_cast<const void*>(&s), static_cast<const void*>(&m), sizeof(CFOMatrix)), 0);
    EXPECT_TRUE(s == m);

    // Skewing about a centre leaves the horizontal line through it in place.
    CFOMatrix k;
    k.Translate(-50, -20);
    k.SkewX(0.5);
    k.Translate(50, 20);
    for (int x : {-100, 0, 50, 300}) EXPECT_EQ(Map(k, POINT{x, 20}), (POINT{x, 20}));
    EXPECT_NE(Map(k, POINT{50, 40}), (POINT{50, 40}));
    CFOMatrix ky;
    ky.Translate(-50, -20);
    ky.SkewY(0.5);
    ky.Translate(50, 20);
    for (int y : {-100, 0, 20, 300}) EXPECT_EQ(Map(ky, POINT{50, y}), (POINT{50, y}));
}

TEST(CFOMatrix, InverseUndoesRotationAndTranslation)
{
    CFOMatrix m;
    m.Rotate(900);
    m.Translate(17, -4);
    for (POINT p : {POINT{0, 0}, POINT{13, 7}, POINT{-250, 99}}) {
        POINT q = Map(m, p);
        EXPECT_TRUE(m.InverseTransformPoint(q));
        EXPECT_EQ(q, p);
    }
    CFOMatrix singular;
    singular.Scale(0, 0);
    POINT p{5, 6};
    // A zero scale has no inverse; the call must report that and leave p untouched.
    EXPECT_FALSE(singular.InverseTransformPoint(p));
    EXPECT_EQ(p, (POINT{5, 6}));

    double sx, sy;
    CFOMatrix g;
    g.Scale(-2, 3);
    g.GetScale(sx, sy);
    EXPECT_EQ(sx, -2.0);
    EXPECT_EQ(sy, 3.0);
}

// Mapped coordinates round to the nearest integer, halves away from zero, forward and back.
TEST(CFOMatrix, MappedPointsRoundHalvesAwayFromZero)
{
    struct Case {
        double d;
        LONG rounded;
    };
    const Case cases[] = {{0.5, 1}, {-0.5, -1}, {2.5, 3}, {-2.5, -3}, {1.49, 1}, {-1.49, -1}};
    for (const Case& c : cases) {
        CFOMatrix m;
        m.Translate(c.d, -c.d);
        EXPECT_EQ(Map(m, POINT{0, 0}), (POINT{c.rounded, -c.rounded})) << c.d;
    }
    // A scale by 2 maps (3, -3) back to (1.5, -1.5).
    CFOMatrix s;
    s.Scale(2, 2);
    POINT p{3, -3};
    ASSERT_TRUE(s.InverseTransformPoint(p));
    EXPECT_EQ(p, (POINT{2, -2}));
}

TEST(CFOMatrix, ArchiveFormIsSixDoubles)
{
    CFOMatrix m;
    m.Rotate(123);
    m.Translate(1.25, -7.5);
    m.SkewX(0.1);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m.Serialize(ar);
        ar.Close();
    }
    ASSERT_EQ(file.GetLength(), 48u);
    double first;
    std::memcpy(&first, file.GetData(), 8);
    EXPECT_EQ(first, m.Get(0));
    double seventh;
    // Elements 0, 1, 3, 4, 6 and 7 are stored in that order, so element 6 is the fifth double, at
    // 4 * 8 = 32.
    std::memcpy(&seventh, file.GetData() + 32, 8);
    EXPECT_EQ(seventh, m.Get(6));

    file.SeekToBegin();
    CFOMatrix back;
    back.Set(8, 42.0);  // the third column is not stored and stays as it was
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar);
    for (int i : {0, 1, 3, 4, 6, 7}) EXPECT_EQ(back.Get(i), m.Get(i)) << i;
    EXPECT_EQ(back.Get(8), 42.0);
}

TEST(CFOMatrix, TruncatedArchiveIsAnError)
{
    const BYTE bytes[20] = {};
    CMemFile file(bytes, sizeof bytes);
    CArchive ar(&file, CArchive::load);
    CFOMatrix m;
    EXPECT_THROW(m.Serialize(ar), CArchiveException);
    // 20 bytes hold two whole doubles and half of a third; the zeros already read must not reach
    // the matrix, whose element 0 is 1 in the identity.
    EXPECT_TRUE(m == CFOMatrix());
}

}  // namespace
