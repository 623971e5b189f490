#pragma once
// The process-wide caches of GDI+ pens, brushes and fonts: each description becomes one GDI+
// object, created on first use and kept until the cache is cleared. The objects belong to the
// cache; callers never delete them. Gradient brushes are made per call and not cached.
//
// Colours: a COLORREF (0x00BBGGRR) and an alpha byte make the ARGB value
// alpha << 24 | red << 16 | green << 8 | blue.
#include "afxtypes.h"
#include "cstring.h"

#include <memory>
#include <vector>

class CPen;

namespace Gdiplus {
class Brush;
class Font;
class Pen;
}  // namespace Gdiplus

DWORD FOMakeARGB(COLORREF cr, BYTE alpha);

class FOGdiPlusPenCache {
public:
    struct Entry {
        DWORD argb;
        float width;
        int dashStyle;
        std::unique_ptr<Gdiplus::Pen> pen;
    };

    FOGdiPlusPenCache();
    ~FOGdiPlusPenCache();
    FOGdiPlusPenCache(const FOGdiPlusPenCache&) = delete;
    FOGdiPlusPenCache& operator=(const FOGdiPlusPenCache&) = delete;

    // The round-joined GDI+ pen of the GDI pen's colour (opaque; the alpha is not used), width
    // (1 for 0) and dash style; null for no pen, a null or inside-frame pen and an unreadable one.
    Gdiplus::Pen* GetPen(CPen* pPen, const BYTE& alpha);
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<Entry> m_entries;
};

class FOGdiPlusBrushCache {
public:
    struct Entry {
        int fillType;
        DWORD argb1;
        DWORD argb2;
        std::unique_ptr<Gdiplus::Brush> brush;
    };

    FOGdiPlusBrushCache();
    ~FOGdiPlusBrushCache();
    FOGdiPlusBrushCache(const FOGdiPlusBrushCache&) = delete;
    FOGdiPlusBrushCache& operator=(const FOGdiPlusBrushCache&) = delete;

    // Fill type 1: solid colour 1; 2: solid colour 2; 3-41: GDI+ hatch (type - 3) of colour 2
    // on colour 1; 62-91: the tiled texture (type - 62). Null (nothing stored) for every other
    // type and for a texture that is not loaded.
    Gdiplus::Brush* GetBrush(int nFillType, COLORREF crColor1, COLORREF crColor2, const BYTE& alpha1,
                             const BYTE& alpha2);
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<Entry> m_entries;
};

struct FOGdiPlusFontKey {
    float size = 0;  // pixels
    CString face;
    int style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
};

class FOGdiPlusFontCache {
public:
    struct Entry {
        FOGdiPlusFontKey key;
        std::unique_ptr<Gdiplus::Font> font;
    };

    FOGdiPlusFontCache();
    ~FOGdiPlusFontCache();
    FOGdiPlusFontCache(const FOGdiPlusFontCache&) = delete;
    FOGdiPlusFontCache& operator=(const FOGdiPlusFontCache&) = delete;

    // Face names compare case-sensitively. A face this machine lacks gives a font of the
    // generic face; a size of 0 or less gives a font whose status is an error (it draws
    // nothing). Either is cached like the others.
    Gdiplus::Font* GetFont(const FOGdiPlusFontKey& key);
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<Entry> m_entries;
};

// The process-wide caches, made on first use.
FOGdiPlusPenCache* FOGetGdiPlusPenCache();
FOGdiPlusBrushCache* FOGetGdiPlusBrushCache();
FOGdiPlusFontCache* FOGetGdiPlusFontCache();
// Clears the caches in the environment's cleanup at exit (once, whatever the calls).
void FOInstallGdiPlusCacheCleanup();
// Delete the cache and its objects; the next getter makes a new one.
void FOClearGdiPlusPenCache();
void FOClearGdiPlusBrushCache();
void FOClearGdiPlusFontCache();

// A new gradient brush (the caller deletes it) for fill types 42-61 over the rectangle; null
// for other types.
Gdiplus::Brush* FOCreateGdipGradientBrush(int nFillType, COLORREF crColor1, COLORREF crColor2, int nLeft, int nTop,
                                          int nRight, int nBottom, const BYTE& alpha1, const BYTE& alpha2);
