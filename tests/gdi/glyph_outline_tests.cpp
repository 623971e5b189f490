/*
 * Checks the outlines and metrics from GdiGetGlyphOutline against FreeType reading the same font
 * file. FontDC supplies a device context with a font selected, Outline fetches the native records
 * as bytes, and ReadNative reduces them to a Shape of counts. Decompose fills the same Shape type
 * from FreeType's own walk, so the two can be compared field by field. The remaining tests cover
 * the matrix, the metrics, the error returns and the sign of the font height.
 */
#include "dc.h"
#include "gdiobj.h"
#include "glyphoutline.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstring>
#include <vector>

namespace {

// Each FIXED lists its fraction first, so {0, 1} is 1.0 and the diagonal entries leave x and y
// unscaled.
constexpr MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

class FontDC {
public:
    explicit FontDC(int nHeight, const char16_t* face = u"Arial") : dc(8, 8)
    {
        LOGFONT lf{};
        lf.lfHeight = nHeight;
        lf.lfWeight = 400;
        // The extra character copies the terminator; name and terminator together must fit in
        // lfFaceName.
        std::memcpy(lf.lfFaceName, face, (std::char_traits<char16_t>::length(face) + 1) * sizeof(char16_t));
        font.CreateFontIndirect(&lf);
        pOld = dc.SelectObject(&font);
    }
    // Members are destroyed after this body runs, font before dc, so the old font has to be put
    // back here while both still exist.
    ~FontDC() { dc.SelectObject(pOld); }
    CImageDC dc;
    CFont font;
    CFont* pOld = nullptr;
};

// The fraction is unsigned and counts upward from value: -1.5 is value -2 with fract 0x8000,
// giving -131072 + 32768 = -98304.
long Fixed(const FIXED& f) { return (long(f.value) << 16) | f.fract; }

// Contours and segments of the native records.
struct Shape {
    int contours = 0;
    int segments = 0;
    int curves = 0;
    bool allClosed = true;
    long firstY = 0;
};

Shape ReadNative(const std::vector<BYTE>& buf)
{
    Shape s;
    std::size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= buf.size()) {
        TTPOLYGONHEADER h;
        std::memcpy(&h, buf.data() + at, sizeof(h));
        EXPECT_EQ(h.dwType, TT_POLYGON_TYPE);
        if (s.contours == 0)
            s.firstY = Fixed(h.pfxStart.y);
        ++s.contours;
        std::size_t p = at + sizeof(h);
        POINTFX last = h.pfxStart;
        // cb counts the header as well as the curves, so at + h.cb is both the end of this contour
        // and the start of the next.
        while (p < at + h.cb) {
            WORD head[2];
            std::memcpy(head, buf.data() + p, 4);
            const std::size_t n = head[1];
            std::memcpy(&last, buf.data() + p + 4 + (n - 1) * sizeof(POINTFX), sizeof(POINTFX));
            if (head[0] == TT_PRIM_LINE) {
                s.segments += int(n);
            } else {
                // A quadratic run shares implied on-curve midpoints: 3 points are two controls and
                // an end, hence 2 segments. A cubic takes three points per segment, so 6 points
                // give 2.
                s.segments += head[0] == TT_PRIM_QSPLINE ? int(n) - 1 : int(n) / 3;
                ++s.curves;
            }
            p += 4 + n * sizeof(POINTFX);
        }
        s.allClosed = s.allClosed && Fixed(last.x) == Fixed(h.pfxStart.x) && Fixed(last.y) == Fixed(h.pfxStart.y);
        at += h.cb;
    }
    // The records must fill the buffer exactly; an empty buffer passes and yields a zero Shape.
    EXPECT_EQ(at, buf.size());
    return s;
}

std::vector<BYTE> Outline(FontDC& f, UINT ch, const MAT2& m = kIdentity)
{
    GLYPHMETRICS gm{};
    const DWORD n = GdiGetGlyphOutline(&f.dc, ch, GGO_NATIVE, &gm, 0, nullptr, &m);
    EXPECT_NE(n, GDI_ERROR);
    std::vector<BYTE> buf(n == GDI_ERROR ? 0 : n);
    // The first call only asks for the size. Zero means no outline, so the empty vector is
    // returned without a second call.
    if (n && n != GDI_ERROR) {
        EXPECT_EQ(GdiGetGlyphOutline(&f.dc, ch, GGO_NATIVE, &gm, n, buf.data(), &m), n);
    }
    return buf;
}

// FreeType's own walk over the same glyph.
Shape Decompose(UINT ch, int nPixels)
{
    int index = 0;
    // Face and weight must match those FontDC selects, or the two sides would count different
    // fonts.
    const CString file = GdiFontFileForFace(u"Arial", 400, FALSE, &index);
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    Shape s;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, file.ToUtf8().c_str(), index, &face))
        return s;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(nPixels));
    FT_Load_Char(face, ch, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING);
    FT_Outline_Funcs funcs{};
    // A callback returns 0 to let the walk continue; any other value stops it.
    funcs.move_to = [](const FT_Vector*, void* u) { ++static_cast<Shape*>(u)->contours; return 0; };
    funcs.line_to = [](const FT_Vector*, void* u) { ++static_cast<Shape*>(u)->segments; return 0; };
    funcs.conic_to = [](const FT_Vector*, const FT_Vector*, void* u) { ++static_cast<Shape*>(u)->segments; return 0; };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void* u) {
        ++static_cast<Shape*>(u)->segments;
        return 0;
    };
    FT_Outline_Decompose(&face->glyph->outline, &funcs, &s);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return s;
}

TEST(GlyphOutline, ArialMapsToLiberationSans)
{
    const CString file = GdiFontFileForFace(u"Arial", 400, FALSE);
    EXPECT_NE(file.ToUtf8().find("LiberationSans-Regular"), std::string::npos) << file.ToUtf8();
}

TEST(GlyphOutline, NativeRecordsMatchFreeTypesDecomposition)
{
    FontDC f(-64);
    for (UINT ch : {UINT(u'O'), UINT(u'B'), UINT(u'i'), UINT(u'%')}) {
        const Shape ours = ReadNative(Outline(f, ch));
        const Shape theirs = Decompose(ch, 64);
        EXPECT_EQ(ours.contours, theirs.contours) << char(ch);
        EXPECT_EQ(ours.segments, theirs.segments) << char(ch);
        EXPECT_TRUE(ours.allClosed) << char(ch);
    }
    const Shape o = ReadNative(Outline(f, u'O'));
    EXPECT_EQ(o.contours, 2);
    EXPECT_GT(o.curves, 0);
}

TEST(GlyphOutline, MatrixMetricsAndErrors)
{
    FontDC f(-64);
    const MAT2 flip = {{0, 1}, {0, 0}, {0, 0}, {0, -1}};
    // Negating the y row mirrors the glyph about the baseline, so the first contour's starting y
    // changes only its sign.
    EXPECT_EQ(ReadNative(Outline(f, u'O', flip)).firstY, -ReadNative(Outline(f, u'O')).firstY);

    GLYPHMETRICS gm{};
    EXPECT_EQ(GdiGetGlyphOutline(&f.dc, u'O', GGO_METRICS, &gm, 0, nullptr, &kIdentity), 0u);
    EXPECT_GT(gm.gmBlackBoxX, 30u);
    EXPECT_GT(gm.gmCellIncX, short(gm.gmBlackBoxX));
    // A space has no outline.
    EXPECT_EQ(GdiGetGlyphOutline(&f.dc, u' ', GGO_NATIVE, &gm, 0, nullptr, &kIdentity), 0u);
    // A buffer too small, another format, no matrix.
    const DWORD need = GdiGetGlyphOutline(&f.dc, u'O', GGO_NATIVE, &gm, 0, nullptr, &kIdentity);
    std::vector<BYTE> small(need - 1);
    EXPECT_EQ(GdiGetGlyphOutline(&f.dc, u'O', GGO_NATIVE, &gm, need - 1, small.data(), &kIdentity), GDI_ERROR);
    EXPECT_EQ(GdiGetGlyphOutline(&f.dc, u'O', 1, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
    EXPECT_EQ(GdiGetGlyphOutline(&f.dc, u'O', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
}

TEST(GlyphOutline, PositiveHeightIsTheCell)
{
    // A cell height of 64 gives a smaller glyph than an em of 64.
    FontDC em(-64), cell(64);
    GLYPHMETRICS a{}, b{};
    GdiGetGlyphOutline(&em.dc, u'O', GGO_METRICS, &a, 0, nullptr, &kIdentity);
    GdiGetGlyphOutline(&cell.dc, u'O', GGO_METRICS, &b, 0, nullptr, &kIdentity);
    // The comparison is strict, so two metrics left at zero would fail it.
    EXPECT_LT(b.gmBlackBoxY, a.gmBlackBoxY);
}

}  // namespace
