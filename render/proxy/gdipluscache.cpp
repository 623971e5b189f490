/*
 * Turns plain drawing descriptions (GDI pens, fill types with two colours, font keys) into GDI+
 * objects and keeps them for reuse. Each cache searches its entries linearly for an exact match
 * and, on a miss, builds the object, appends it and returns a borrowed pointer. The three caches
 * live in global pointers that are filled on first request and emptied by the clear functions. Any
 * route that creates something also installs a cleanup hook, which clears all three and then calls
 * the hook it replaced. Gradient brushes bypass the caches because they depend on the rectangle
 * being filled.
 */
#include "proxy/gdipluscache.h"

#include "gdiobj.h"
#include "support/foglobals.h"

#include <QImage>

#include "gdiplus.h"

#include <algorithm>
#include <cstddef>
#include <vector>

using namespace Gdiplus;

namespace {

FOGdiPlusPenCache* g_pPenCache = nullptr;
FOGdiPlusBrushCache* g_pBrushCache = nullptr;
FOGdiPlusFontCache* g_pFontCache = nullptr;

void ClearAll()
{
    FOClearGdiPlusPenCache();
    FOClearGdiPlusBrushCache();
    FOClearGdiPlusFontCache();
}

// The environment clears the caches when it goes; another cleanup step installed before is
// kept and run after ours.
void (*g_pfnPreviousCacheCleanup)() = nullptr;
void CacheCleanupHook()
{
    ClearAll();
    if (g_pfnPreviousCacheCleanup)
        g_pfnPreviousCacheCleanup();
}
}  // namespace

void FOInstallGdiPlusCacheCleanup()
{
    // The static initialiser runs on the first call alone, so the getters and caches can call this
    // as often as they like. The comparison keeps CacheCleanupHook from being saved as its own
    // predecessor, which would make it call itself without end.
    static const bool bInstalled = [] {
        FOVisualProxyHooks& hooks = FOGetVisualProxyHooks();
        if (hooks.pfnCleanup != &CacheCleanupHook) {
            g_pfnPreviousCacheCleanup = hooks.pfnCleanup;
            hooks.pfnCleanup = &CacheCleanupHook;
        }
        return true;
    }();
    (void)bInstalled;
}

namespace {

// Dash style from the style entries of an extended pen, each divided by the unit (1 stays 1).
int DashStyleForUnit(const DWORD* pEntries, int nCount, float unit)
{
    // Holds the longest known pattern, six entries. A longer list is cut here for reading, but the
    // size test below compares with the full nCount, so it matches nothing and comes out solid.
    float e[6] = {};
    const int n = std::min(nCount, 6);
    // With a unit of 2, the entries {2, 6} become {1, 3} and match the dot pattern; {1, 6} matches
    // too, because an entry of 1 is not divided. The comparison is exact, so a ratio such as 2.9
    // is no match.
    for (int i = 0; i < n; ++i)
        e[i] = pEntries[i] == 1 ? 1.0f : static_cast<float>(pEntries[i]) / unit;
    const auto is = [&](std::initializer_list<float> pattern) {
        if (static_cast<int>(pattern.size()) != nCount)
            return false;
        int i = 0;
        for (float v : pattern)
            if (e[i++] != v)
                return false;
        return true;
    };
    if (is({1, 3}))
        return DashStyleDot;
    if (is({2, 4}))
        return DashStyleDash;
    if (is({2, 4, 1, 4}))
        return DashStyleDashDot;
    if (is({2, 3, 1, 3, 1, 3}))
        return DashStyleDashDotDot;
    return DashStyleSolid;
}

// The entries relative to the pen's width; the kit's own patterns for pens thinner than 3 are
// made for a width of 3 (FOGetDashPattern) and are recognised by that unit too.
int DashStyleFromEntries(const DWORD* pEntries, int nCount, float width)
{
    // Entries {3, 9} on a pen of width 1 match nothing at unit 1, but at unit 3 they become {1,
    // 3}, a dot. The caller replaces a width of 0 by 1 beforehand, so the division is defined.
    const int nStyle = DashStyleForUnit(pEntries, nCount, width);
    if (nStyle == DashStyleSolid && width < 3.0f)
        return DashStyleForUnit(pEntries, nCount, 3.0f);
    return nStyle;
}

}  // namespace

DWORD FOMakeARGB(COLORREF cr, BYTE alpha)
{
    // Red and blue change places: RGB(255, 0, 254) is stored as 0x00FE00FF and with alpha 255
    // becomes 0xFFFF00FE.
    return (DWORD(alpha) << 24) | (DWORD(GetRValue(cr)) << 16) | (DWORD(GetGValue(cr)) << 8) | DWORD(GetBValue(cr));
}

// Pens

FOGdiPlusPenCache::FOGdiPlusPenCache() = default;
// The destructors are defined here, where gdiplus.h is included; the header only forward-declares
// the GDI+ classes, and unique_ptr needs the complete type to delete its object.
FOGdiPlusPenCache::~FOGdiPlusPenCache() = default;

Gdiplus::Pen* FOGdiPlusPenCache::GetPen(CPen* pPen, const BYTE&)
{
    if (!pPen || !pPen->GetSafeHandle())
        return nullptr;
    DWORD argb = 0;
    float width = 1.0f;
    int dash = DashStyleSolid;
    LOGPEN lp{};
    if (pPen->GetObject(static_cast<int>(sizeof(LOGPEN)), &lp)) {
        // Styles 0 to 4 (solid, dash, dot, dash-dot, dash-dot-dot) have the same numbers in GDI
        // and GDI+, so the style can be used directly below. 5 is the null pen and 6 the
        // inside-frame pen.
        if (lp.lopnStyle >= 5)
            return nullptr;
        width = lp.lopnWidth.x == 0 ? 1.0f : static_cast<float>(lp.lopnWidth.x);
        dash = static_cast<int>(lp.lopnStyle & 15);
        argb = FOMakeARGB(lp.lopnColor, 255);
    } else {
        // An extended pen does not fit a LOGPEN, so its size is asked for first. The buffer is
        // made of DWORDs, rounded up, to give EXTLOGPEN suitable alignment.
        const int nSize = pPen->GetObject(0, nullptr);
        if (nSize <= 0)
            return nullptr;
        std::vector<DWORD> buffer((static_cast<std::size_t>(nSize) + sizeof(DWORD) - 1) / sizeof(DWORD));
        auto* pExt = reinterpret_cast<EXTLOGPEN*>(buffer.data());
        if (pPen->GetObject(nSize, pExt) <= 0)
            return nullptr;
        // A null extended pen draws no outline either.
        if ((pExt->elpPenStyle & PS_STYLE_MASK) == PS_NULL)
            return nullptr;
        width = pExt->elpWidth == 0 ? 1.0f : static_cast<float>(pExt->elpWidth);
        argb = FOMakeARGB(pExt->elpColor, 255);
        // The style entries trail the structure. Their count is limited to what the buffer holds
        // after the offset of elpStyleEntry, whatever elpNumEntries claims.
        const std::size_t nRoom = (static_cast<std::size_t>(nSize) - offsetof(EXTLOGPEN, elpStyleEntry)) / sizeof(DWORD);
        const int nEntries = static_cast<int>(std::min<std::size_t>(pExt->elpNumEntries, nRoom));
        dash = DashStyleFromEntries(pExt->elpStyleEntry, nEntries, width);
    }
    for (Entry& e : m_entries)
        if (e.argb == argb && e.width == width && e.dashStyle == dash)
            return e.pen.get();
    auto pen = std::make_unique<Gdiplus::Pen>(Color(argb), width);
    pen->SetLineJoin(LineJoinRound);
    pen->SetDashStyle(static_cast<DashStyle>(dash));
    // The entry owns the pen through a unique_ptr, so pointers handed out earlier stay valid when
    // the vector grows and moves its entries. They end when the cache is cleared.
    m_entries.push_back(Entry{argb, width, dash, std::move(pen)});
    FOInstallGdiPlusCacheCleanup();
    return m_entries.back().pen.get();
}

// Brushes

FOGdiPlusBrushCache::FOGdiPlusBrushCache() = default;
FOGdiPlusBrushCache::~FOGdiPlusBrushCache() = default;

Gdiplus::Brush* FOGdiPlusBrushCache::GetBrush(int nFillType, COLORREF crColor1, COLORREF crColor2, const BYTE& alpha1,
                                              const BYTE& alpha2)
{
    const DWORD argb1 = FOMakeARGB(crColor1, alpha1);
    const DWORD argb2 = FOMakeARGB(crColor2, alpha2);
    // Both colours belong to the key even for types that use one of them, so solid type 1 with two
    // different second colours makes two entries.
    for (Entry& e : m_entries)
        if (e.fillType == nFillType && e.argb1 == argb1 && e.argb2 == argb2)
            return e.brush.get();
    std::unique_ptr<Gdiplus::Brush> brush;
    if (nFillType == 1) {
        brush = std::make_unique<SolidBrush>(Color(argb1));
    } else if (nFillType == 2) {
        brush = std::make_unique<SolidBrush>(Color(argb2));
    } else if (nFillType >= 3 && nFillType <= 41) {
        // Type 3 gives hatch style 0 and type 41 style 38. The hatch lines take colour 2 and the
        // ground colour 1, the order of the HatchBrush arguments.
        brush = std::make_unique<HatchBrush>(static_cast<HatchStyle>(nFillType - 3), Color(argb2), Color(argb1));
    } else if (nFillType >= 62 && nFillType <= 91) {
        FOGlobalResources& g = FOGetGlobalResources();
        g.LoadResources();
        // Types 62 to 91 index the bitmaps 0 to 29. A missing or unreadable texture returns before
        // anything is stored, so a later call tries again.
        CBitmap* pTexture = g.m_bitmaps[static_cast<std::size_t>(nFillType - 62)].get();
        if (!pTexture || !pTexture->GetSafeHandle())
            return nullptr;
        Gdiplus::Bitmap picture(pTexture);
        if (picture.GetLastStatus() != Ok || picture.GetWidth() == 0 || picture.GetHeight() == 0)
            return nullptr;
        brush = std::make_unique<TextureBrush>(&picture, WrapModeTile);
    } else {
        return nullptr;
    }
    m_entries.push_back(Entry{nFillType, argb1, argb2, std::move(brush)});
    FOInstallGdiPlusCacheCleanup();
    return m_entries.back().brush.get();
}

// Fonts

FOGdiPlusFontCache::FOGdiPlusFontCache() = default;
FOGdiPlusFontCache::~FOGdiPlusFontCache() = default;

Gdiplus::Font* FOGdiPlusFontCache::GetFont(const FOGdiPlusFontKey& key)
{
    for (Entry& e : m_entries)
        if (e.key.size == key.size && e.key.style == key.style && e.key.face == key.face)
            return e.font.get();
    // By name: a face this machine lacks is drawn in the generic face, not left out.
    auto font = std::make_unique<Gdiplus::Font>(key.face.GetString(), key.size, key.style, UnitPixel);
    m_entries.push_back(Entry{key, std::move(font)});
    FOInstallGdiPlusCacheCleanup();
    return m_entries.back().font.get();
}

// The process-wide caches

FOGdiPlusPenCache* FOGetGdiPlusPenCache()
{
    if (!g_pPenCache)
        g_pPenCache = new FOGdiPlusPenCache;
    FOInstallGdiPlusCacheCleanup();
    return g_pPenCache;
}

FOGdiPlusBrushCache* FOGetGdiPlusBrushCache()
{
    if (!g_pBrushCache)
        g_pBrushCache = new FOGdiPlusBrushCache;
    FOInstallGdiPlusCacheCleanup();
    return g_pBrushCache;
}

FOGdiPlusFontCache* FOGetGdiPlusFontCache()
{
    if (!g_pFontCache)
        g_pFontCache = new FOGdiPlusFontCache;
    FOInstallGdiPlusCacheCleanup();
    return g_pFontCache;
}

void FOClearGdiPlusPenCache()
{
    // Pointers obtained from this cache dangle after the delete. Resetting the global lets the
    // next getter start afresh and makes a second clear harmless.
    delete g_pPenCache;
    g_pPenCache = nullptr;
}

void FOClearGdiPlusBrushCache()
{
    delete g_pBrushCache;
    g_pBrushCache = nullptr;
}

void FOClearGdiPlusFontCache()
{
    delete g_pFontCache;
    g_pFontCache = nullptr;
}

// Gradient brushes

Gdiplus::Brush* FOCreateGdipGradientBrush(int nFillType, COLORREF crColor1, COLORREF crColor2, int nLeft, int nTop,
                                          int nRight, int nBottom, const BYTE& alpha1, const BYTE& alpha2)
{
    if (nFillType < 42 || nFillType > 61)
        return nullptr;
    const Color c1(FOMakeARGB(crColor1, alpha1));
    const Color c2(FOMakeARGB(crColor2, alpha2));
    const INT x = nLeft, y = nTop, w = nRight - nLeft, h = nBottom - nTop;
    const Rect rect(x, y, w, h);
    const auto linear = [&](const Color& a, const Color& b, LinearGradientMode mode, bool bBlend) -> Brush* {
        auto* p = new LinearGradientBrush(rect, a, b, mode);
        p->SetWrapMode(WrapModeTile);
        // The blend puts the first colour at both edges and the second in the middle, so type 46
        // runs from colour 1 to colour 2 and back to colour 1.
        if (bBlend) {
            static const REAL kFactors[3] = {0, 1, 0};
            static const REAL kPositions[3] = {0, 0.5f, 1};
            p->SetBlend(kFactors, kPositions, 3);
        }
        return p;
    };
    // All four corners get the surround colour, and the centre point may itself be a corner: type
    // 50 places colour 2 at the top left and fades to colour 1 towards the other sides.
    const auto corners = [&](const Color& surround, const Color& centre, const PointF& ptCentre) -> Brush* {
        const Point pts[4] = {Point(x, y), Point(x + w, y), Point(x + w, y + h), Point(x, y + h)};
        auto* p = new PathGradientBrush(pts, 4, WrapModeClamp);
        const Color colours[4] = {surround, surround, surround, surround};
        INT n = 4;
        p->SetSurroundColors(colours, &n);
        p->SetCenterColor(centre);
        p->SetCenterPoint(ptCentre);
        return p;
    };
    // The gradient ends at the ellipse inscribed in the rectangle, so whoever fills a larger shape
    // must paint the area outside it first.
    const auto ellipse = [&](const Color& surround, const Color& centre) -> Brush* {
        GraphicsPath path;
        path.AddEllipse(RectF(REAL(x), REAL(y), REAL(w), REAL(h)));
        auto* p = new PathGradientBrush(&path);
        INT n = 1;
        p->SetSurroundColors(&surround, &n);
        p->SetCenterColor(centre);
        p->SetGammaCorrection(TRUE);
        return p;
    };
    // The halves are whole numbers: x = 10 with w = 5 gives 12, not 12.5.
    const PointF mid(REAL(x + w / 2), REAL(y + h / 2));
    switch (nFillType) {
    case 42: return linear(c1, c2, LinearGradientModeVertical, false);
    case 43: return linear(c2, c1, LinearGradientModeVertical, false);
    case 44: return linear(c1, c2, LinearGradientModeHorizontal, false);
    case 45: return linear(c2, c1, LinearGradientModeHorizontal, false);
    case 46: return linear(c1, c2, LinearGradientModeVertical, true);
    case 47: return linear(c2, c1, LinearGradientModeVertical, true);
    case 48: return linear(c1, c2, LinearGradientModeHorizontal, true);
    case 49: return linear(c2, c1, LinearGradientModeHorizontal, true);
    case 50: return corners(c1, c2, PointF(REAL(x), REAL(y)));
    case 51: return corners(c1, c2, PointF(REAL(x + w), REAL(y)));
    case 52: return corners(c1, c2, PointF(REAL(x + w), REAL(y + h)));
    case 53: return corners(c1, c2, PointF(REAL(x), REAL(y + h)));
    case 54: return corners(c1, c2, mid);
    case 55: return corners(c2, c1, mid);
    case 56: return ellipse(c1, c2);
    case 57: return ellipse(c2, c1);
    case 58: return linear(c2, c1, LinearGradientModeForwardDiagonal, false);
    case 59: return linear(c1, c2, LinearGradientModeBackwardDiagonal, false);
    case 60: return linear(c1, c2, LinearGradientModeForwardDiagonal, false);
    // The range check at the top leaves just type 61 for the default branch.
    default: return linear(c2, c1, LinearGradientModeBackwardDiagonal, false);
    }
}
