#include "dc.h"
#include "gdiobj.h"
#include "geometry/fopsimplepolygon.h"
#include "glyphoutline.h"
#include "kit/fotextoutline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

class SansDC {
public:
    SansDC() : dc(8, 8)
    {
        font.CreateFont(-100, 0, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, u"Arial");
        pOld = dc.SelectObject(&font);
    }
    ~SansDC() { dc.SelectObject(pOld); }
    CImageDC dc;
    CFont font;
    CFont* pOld = nullptr;
};

// Per contour of the native outline: the start point (y up) and the points the polygon needs:
// the start, one per line point, three per quadratic piece, and the start again.
struct NativeContour {
    POINT start;
    LONG points;
};

std::vector<NativeContour> NativeContours(CDC& dc, UINT ch)
{
    GLYPHMETRICS gm{};
    const DWORD n = GdiGetGlyphOutline(&dc, ch, GGO_NATIVE, &gm, 0, nullptr, &kIdentity);
    std::vector<BYTE> buf(n);
    GdiGetGlyphOutline(&dc, ch, GGO_NATIVE, &gm, n, buf.data(), &kIdentity);
    std::vector<NativeContour> out;
    for (std::size_t at = 0; at < buf.size();) {
        TTPOLYGONHEADER h;
        std::memcpy(&h, buf.data() + at, sizeof(h));
        auto round = [](const FIXED& f) {
            const LONG v = (LONG(f.value) << 16) | f.fract;
            return (v >> 16) + ((v >> 15) & 1);
        };
        NativeContour c{POINT{round(h.pfxStart.x), round(h.pfxStart.y)}, 1};
        POINTFX last = h.pfxStart;
        for (std::size_t p = at + sizeof(h); p < at + h.cb;) {
            WORD head[2];
            std::memcpy(head, buf.data() + p, 4);
            std::memcpy(&last, buf.data() + p + 4 + (head[1] - 1u) * sizeof(POINTFX), sizeof(last));
            c.points += head[0] == TT_PRIM_LINE ? head[1] : 3 * (head[1] - 1);
            p += 4 + head[1] * sizeof(POINTFX);
        }
        if (round(last.x) != c.start.x || round(last.y) != c.start.y)
            ++c.points;
        out.push_back(c);
        at += h.cb;
    }
    return out;
}

TEST(TextOutline, LetterOGivesTwoClosedContoursWithYDown)
{
    SansDC s;
    FOPSimpleCompositePolygon list;
    list.Insert(FOPSimplePolygon(FOPRect(0, 0, 5, 5), 0, 0));  // emptied first
    ASSERT_EQ(FOGlyphToPolygons(&s.dc, u'O', list), 1);
    const std::vector<NativeContour> native = NativeContours(s.dc, u'O');
    ASSERT_EQ(list.GetCount(), 2);
    ASSERT_EQ(native.size(), 2u);
    for (LONG i = 0; i < 2; ++i) {
        const FOPSimplePolygon* p = list.GetObject(i);
        const LONG n = p->GetPointCount();
        EXPECT_EQ(n, native[std::size_t(i)].points);
        EXPECT_EQ(p->GetPoint(0).x, native[std::size_t(i)].start.x);
        EXPECT_EQ(p->GetPoint(0).y, -native[std::size_t(i)].start.y);
        EXPECT_EQ(p->GetPoint(n - 1).x, p->GetPoint(0).x);
        EXPECT_EQ(p->GetPoint(n - 1).y, p->GetPoint(0).y);
        EXPECT_TRUE(p->IsControlPoint(1) || p->IsControlPoint(2));
    }
    // Above the baseline: negative y, about the cap height of a 100-pixel em.
    const FOPRect bound = list.GetBoundRect();
    EXPECT_LT(bound.top, -60);
    EXPECT_GE(bound.bottom, -2);
    EXPECT_LE(bound.bottom, 3);
}

TEST(TextOutline, CubicPiecesFollowTheQuadratics)
{
    // The cubic made of a quadratic passes its midpoint: check every curve of "S" against the
    // polygon's own end points, within a pixel of the quadratic it stands for.
    SansDC s;
    FOPSimpleCompositePolygon list;
    ASSERT_EQ(FOGlyphToPolygons(&s.dc, u'S', list), 1);
    ASSERT_EQ(list.GetCount(), 1);
    const FOPSimplePolygon* p = list.GetObject(0);
    int curves = 0;
    for (LONG i = 1; i + 2 < p->GetPointCount(); ++i) {
        if (!p->IsControlPoint(i) || !p->IsControlPoint(i + 1))
            continue;
        const POINT a = p->GetPoint(i - 1), c1 = p->GetPoint(i), c2 = p->GetPoint(i + 1), b = p->GetPoint(i + 2);
        // The quadratic's control from either cubic control: Q = (3 C1 - P0) / 2 = (3 C2 - P2) / 2.
        EXPECT_NEAR((3.0 * c1.x - a.x) / 2, (3.0 * c2.x - b.x) / 2, 2.0) << i;
        EXPECT_NEAR((3.0 * c1.y - a.y) / 2, (3.0 * c2.y - b.y) / 2, 2.0) << i;
        ++curves;
        i += 2;
    }
    EXPECT_GT(curves, 4);
}

TEST(TextOutline, SpaceHasNoOutline)
{
    SansDC s;
    FOPSimpleCompositePolygon list;
    EXPECT_EQ(FOGlyphToPolygons(&s.dc, u' ', list), 1);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(TextOutline, TextPlacesGlyphsByTheirWidth)
{
    CImageDC dc(8, 8);
    const int h = -100;
    const BOOL bold = FALSE;
    const BYTE italic = 0;
    FOPSimpleCompositePolygon one, two, spaced;
    ASSERT_EQ(FOTextToPolygons(&dc, CString(u"O"), one, &h, CString(u"Arial"), &bold, &italic), 1);
    ASSERT_EQ(FOTextToPolygons(&dc, CString(u"OO"), two, &h, CString(u"Arial"), &bold, &italic), 1);
    ASSERT_EQ(FOTextToPolygons(&dc, CString(u" O"), spaced, &h, CString(u"Arial"), &bold, &italic), 1);
    ASSERT_EQ(one.GetCount(), 2);
    ASSERT_EQ(two.GetCount(), 4);
    const LONG w = one.GetBoundRect().GetWidth();
    const LONG advance = LONG(w * 4.0 / 3.0 + 0.5);
    EXPECT_EQ(two.GetObject(2)->GetPoint(0).x, one.GetObject(0)->GetPoint(0).x + advance);
    // A space before any outlined character advances 20.
    EXPECT_EQ(spaced.GetObject(0)->GetPoint(0).x, one.GetObject(0)->GetPoint(0).x + 20);
    // A space after an outlined character advances as far as that character did.
    FOPSimpleCompositePolygon apart;
    ASSERT_EQ(FOTextToPolygons(&dc, CString(u"O O"), apart, &h, CString(u"Arial"), &bold, &italic), 1);
    ASSERT_EQ(apart.GetCount(), 4);
    EXPECT_EQ(apart.GetObject(2)->GetPoint(0).x, one.GetObject(0)->GetPoint(0).x + 2 * advance);
    // Bold is wider.
    const BOOL bBold = TRUE;
    FOPSimpleCompositePolygon heavy;
    ASSERT_EQ(FOTextToPolygons(&dc, CString(u"O"), heavy, &h, CString(u"Arial"), &bBold, &italic), 1);
    EXPECT_GT(heavy.GetBoundRect().GetWidth(), w);
}

}  // namespace
