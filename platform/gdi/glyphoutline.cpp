/*
 * Turns one character of the font selected into a DC into glyph metrics and polygon records, with
 * fontconfig finding the font file and FreeType reading it. A request goes from the logical font
 * to a file and face index, then to a cached face that is sized, loaded with the glyph and
 * transformed by the caller's matrix. Metrics and records are both taken from that transformed
 * outline. The cached faces and the glyph held in each face are shared state, so everything from
 * the face lookup onwards runs under one mutex.
 */
#include "glyphoutline.h"

#include "dc.h"
#include "gdiobj.h"
#include "gditypes.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_ftMutex;

FT_Library Library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return lib;
}

// Faces stay open for the process: outlines are asked for glyph after glyph.
FT_Face OpenFace(const std::string& path, int nIndex)
{
    // The face index is part of the key because one collection file can hold several faces. A
    // failed open is not stored, so the next request tries again.
    static std::map<std::pair<std::string, int>, FT_Face> faces;
    const auto key = std::make_pair(path, nIndex);
    if (auto it = faces.find(key); it != faces.end())
        return it->second;
    FT_Face face = nullptr;
    if (!Library() || FT_New_Face(Library(), path.c_str(), nIndex, &face) != 0)
        return nullptr;
    faces[key] = face;
    return face;
}

// 26.6 to 16.16.
FIXED ToFixed(FT_Pos v)
{
    // Going from 6 to 16 fraction bits multiplies by 1024. For 1.5 pixels v is 96, f is 98304,
    // value is 1 and fract is 32768. For -0.5 pixels v is -32, f is -32768, value is -1 and fract
    // is 32768, since fract counts upward from the floor.
    const long f = static_cast<long>(v) * 1024;
    FIXED r;
    r.value = static_cast<short>(f >> 16);
    r.fract = static_cast<WORD>(f & 0xFFFF);
    return r;
}

POINTFX ToPointFx(const FT_Vector& v) { return POINTFX{ToFixed(v.x), ToFixed(v.y)}; }

FT_Fixed FromFixed(const FIXED& f) { return (static_cast<FT_Fixed>(f.value) << 16) | f.fract; }

void PutBytes(std::vector<BYTE>& out, const void* p, std::size_t n)
{
    const BYTE* b = static_cast<const BYTE*>(p);
    out.insert(out.end(), b, b + n);
}

void PutRecord(std::vector<BYTE>& out, WORD wType, const std::vector<POINTFX>& pts)
{
    if (pts.empty())
        return;
    const WORD head[2] = {wType, static_cast<WORD>(pts.size())};
    PutBytes(out, head, sizeof(head));
    PutBytes(out, pts.data(), pts.size() * sizeof(POINTFX));
}

// The native records of the outline: each contour from its first on-curve point round to it.
std::vector<BYTE> NativeRecords(const FT_Outline& o)
{
    std::vector<BYTE> out;
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        const int last = o.contours[c];
        const int n = last - first + 1;
        if (n <= 0) {
            first = last + 1;
            continue;
        }
        auto tag = [&](int i) { return FT_CURVE_TAG(o.tags[first + (i % n)]); };
        auto pt = [&](int i) { return o.points[first + (i % n)]; };
        int s = -1;
        for (int i = 0; i < n && s < 0; ++i)
            if (tag(i) == FT_CURVE_TAG_ON)
                s = i;
        FT_Vector start;
        int from;  // index of the first point after the start
        if (s >= 0) {
            start = pt(s);
            from = s + 1;
        } else {
            // All off-curve: start halfway between the first two controls.
            start.x = (pt(0).x + pt(1).x) / 2;
            start.y = (pt(0).y + pt(1).y) / 2;
            s = 0;
            from = 1;
        }
        // The contour's size is unknown until its records are appended, so the header goes in with
        // 0 and is patched at this offset. An offset survives the growth of out, which a pointer
        // would not.
        const std::size_t headerAt = out.size();
        TTPOLYGONHEADER header{0, TT_POLYGON_TYPE, ToPointFx(start)};
        PutBytes(out, &header, sizeof(header));
        std::vector<POINTFX> run;
        WORD runType = 0;
        // Unrolled index of the return to the start.
        const int end = tag(s) == FT_CURVE_TAG_ON ? s + n : n + 1;
        // With n = 4 and the first on-curve point at s = 2, i visits points 3, 0 and 1, then
        // closes on the start at 6. With no on-curve point and n = 4, it visits 1, 2, 3 and 0
        // before closing at 5.
        for (int i = from; i <= end; ++i) {
            const bool bClose = i == end;
            const FT_Vector p = bClose ? start : pt(i);
            const int t = bClose ? FT_CURVE_TAG_ON : tag(i);
            if (t == FT_CURVE_TAG_ON) {
                // An on-curve point extends a line run, but ends a pending curve as its last
                // point, so the curve record is written at once.
                if (runType == 0 || runType == TT_PRIM_LINE) {
                    runType = TT_PRIM_LINE;
                    run.push_back(ToPointFx(p));
                } else {
                    run.push_back(ToPointFx(p));
                    PutRecord(out, runType, run);
                    run.clear();
                    runType = 0;
                }
            } else {
                const WORD want = t == FT_CURVE_TAG_CONIC ? TT_PRIM_QSPLINE : TT_PRIM_CSPLINE;
                if (runType == TT_PRIM_LINE) {
                    PutRecord(out, runType, run);
                    run.clear();
                }
                runType = want;
                run.push_back(ToPointFx(p));
            }
        }
        PutRecord(out, runType, run);
        const DWORD cb = static_cast<DWORD>(out.size() - headerAt);
        std::memcpy(out.data() + headerAt, &cb, sizeof(cb));
        first = last + 1;
    }
    return out;
}

}  // namespace

CString GdiFontFileForFace(LPCTSTR lpszFaceName, int nWeight, BOOL bItalic, int* pIndex)
{
    const std::string family = GdiMapFaceName(lpszFaceName ? lpszFaceName : u"").ToUtf8();
    FcPattern* pat = FcPatternCreate();
    if (!pat)
        return CString();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(nWeight <= 0 ? 400 : std::min(nWeight, 1000)));
    FcPatternAddInteger(pat, FC_SLANT, bItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    CString path;
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        // The string belongs to match, so path has to be built before match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            path = CString::FromUtf8(reinterpret_cast<const char*>(file));
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            if (pIndex)
                *pIndex = index;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
}

DWORD GdiGetGlyphOutline(CDC* pDC, UINT nChar, UINT nFormat, GLYPHMETRICS* pMetrics, DWORD cbBuffer, void* pBuffer,
                         const MAT2* pMatrix)
{
    if (!pDC || !pMatrix || (nFormat != GGO_NATIVE && nFormat != GGO_METRICS))
        return GDI_ERROR;
    LOGFONT lf{};
    CFont* pFont = pDC->GetCurrentFont();
    if (!pFont || !pFont->GetLogFont(&lf))
        return GDI_ERROR;
    int nIndex = 0;
    const CString strFile = GdiFontFileForFace(lf.lfFaceName, lf.lfWeight, lf.lfItalic != 0, &nIndex);
    if (strFile.IsEmpty())
        return GDI_ERROR;

    // Loading a glyph overwrites the single glyph slot of the face, and outline below refers into
    // it, so the lock has to last until the records are built.
    std::lock_guard<std::mutex> lock(g_ftMutex);
    FT_Face face = OpenFace(strFile.ToUtf8(), nIndex);
    if (!face)
        return GDI_ERROR;
    // The font's height in device pixels: the em for a negative height, the cell otherwise.
    POINT pts[2] = {{0, 0}, {0, std::abs(int(lf.lfHeight))}};
    pDC->LPtoDP(pts, 2);
    long h = std::labs(long(pts[1].y - pts[0].y));
    if (lf.lfHeight == 0)
        h = 16;
    long em = h;
    // A positive height spans ascender to descender and is converted to the em with rounding. With
    // h = 16, 2048 units per em and a span of 2400 units, em is (32768 + 1200) / 2400 = 14.
    if (lf.lfHeight > 0 && face->units_per_EM > 0 && face->ascender - face->descender > 0)
        em = (h * face->units_per_EM + (face->ascender - face->descender) / 2) / (face->ascender - face->descender);
    if (em < 1 || em > 32768 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(em)) != 0)
        return GDI_ERROR;
    // Each request reloads the glyph, so the in-place transform below never compounds with that of
    // an earlier call.
    if (FT_Load_Char(face, nChar, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return GDI_ERROR;
    FT_Outline& outline = face->glyph->outline;
    FT_Matrix m;
    // The x result is eM11 * x + eM21 * y, hence the crossed off-diagonal members.
    m.xx = FromFixed(pMatrix->eM11);
    m.xy = FromFixed(pMatrix->eM21);
    m.yx = FromFixed(pMatrix->eM12);
    m.yy = FromFixed(pMatrix->eM22);
    FT_Outline_Transform(&outline, &m);

    if (pMetrics) {
        FT_BBox box{};
        FT_Outline_Get_CBox(&outline, &box);
        // Edges round outward to whole pixels: xMin = -10 and xMax = 130 in 26.6 units give x0 =
        // -1 and x1 = 3, a box 4 wide. The box covers control points too, so it can exceed the
        // visible curve.
        const long x0 = box.xMin >> 6, y1 = (box.yMax + 63) >> 6;
        const long x1 = (box.xMax + 63) >> 6, y0 = box.yMin >> 6;
        pMetrics->gmBlackBoxX = UINT(std::max(1L, x1 - x0));
        pMetrics->gmBlackBoxY = UINT(std::max(1L, y1 - y0));
        pMetrics->gmptGlyphOrigin = POINT{LONG(x0), LONG(y1)};
        FT_Vector adv{face->glyph->advance.x, 0};
        FT_Vector_Transform(&adv, &m);
        pMetrics->gmCellIncX = short((adv.x + 32) >> 6);
        pMetrics->gmCellIncY = short((adv.y + 32) >> 6);
    }
    if (nFormat == GGO_METRICS)
        return 0;
    const std::vector<BYTE> records = NativeRecords(outline);
    if (!pBuffer || cbBuffer == 0)
        return DWORD(records.size());
    if (cbBuffer < records.size())
        return GDI_ERROR;
    std::memcpy(pBuffer, records.data(), records.size());
    return DWORD(records.size());
}
