/*
 * Turns value descriptions of pens, brushes and fonts into GDI objects and gives access to the
 * three caches that share them. Each wrapper builds its GDI object from its description on the
 * first request, returns the same one afterwards and deletes it in its destructor. Font heights
 * are converted between points and logical units through the caller's DC or a temporary memory DC.
 * The caches appear on first request and go away through the destroy functions.
 */
#include "property/fogdiobjects.h"

#include "archive.h"
#include "dc.h"
#include "geom/fodash.h"
#include "geom/fogeom.h"
#include "geometry/foclamped.h"
#include "gdiobj.h"
#include "support/foglobals.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(CFOPenObject, FOIUnknown, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOBrushObject, FOIUnknown, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOFontObject, FOIUnknown, 1 | VERSIONABLE_SCHEMA)

// --- conversions

namespace {

// A DC for the conversions: the given one, or a memory DC compatible with the screen.
class ConversionDC {
public:
    // A given DC is only borrowed. Without one, m_pDC points at this object's own m_memDC, so a
    // copy of the object would point into the original.
    explicit ConversionDC(CDC* pDC) : m_pDC(pDC)
    {
        if (!m_pDC) {
            m_memDC.CreateCompatibleDC(nullptr);
            m_pDC = &m_memDC;
        }
    }
    CDC* operator->() const { return m_pDC; }

private:
    CDC* m_pDC;
    CDC m_memDC;
};

// |a - b|, held in the int range.
int AbsDifference(LONG a, LONG b)
{
    // The subtraction is done in 64 bits because two LONG values can lie up to 4294967295 apart,
    // which a LONG cannot hold.
    const long long d = static_cast<long long>(a) - b;
    return FOClampToInt(d < 0 ? -d : d);
}

}  // namespace

int FOPointSizeToHeight(float fPointSize, CDC* pDC, BOOL bVertical)
{
    // A size read from a file may lie beyond the int range (or be no number): the device
    // point saturates (NaN gives 0).
    ConversionDC dc(pDC);
    const float fInch = 1.0f / 72.0f;
    // Both axes are filled in and the wanted one is picked at the end. For 10 points at 96 DPI
    // this gives 96 x 10 / 72 = 13.33, cut to 13 device units.
    POINT pts[2] = {{FOTruncate(dc->GetDeviceCaps(LOGPIXELSX) * fPointSize * fInch),
                     FOTruncate(dc->GetDeviceCaps(LOGPIXELSY) * fPointSize * fInch)},
                    {0, 0}};
    // The origin is converted along with the point, so subtracting it cancels any offset of the
    // DC's origins and leaves only the scale. The absolute value then removes the sign of an axis
    // that runs the other way.
    dc->DPtoLP(pts, 2);
    return bVertical ? AbsDifference(pts[0].y, pts[1].y) : AbsDifference(pts[0].x, pts[1].x);
}

namespace {

// The height in device units on the axis, times 72, and the axis's LOGPIXELS (0 when unknown).
void HeightTimes72(int nHeight, CDC* pDC, BOOL bVertical, long long& nTimes72, int& nDpi)
{
    ConversionDC dc(pDC);
    POINT pts[2] = {{nHeight, nHeight}, {0, 0}};
    dc->LPtoDP(pts, 2);
    const long long nDelta = bVertical ? static_cast<long long>(pts[0].y) - pts[1].y
                                       : static_cast<long long>(pts[0].x) - pts[1].x;
    // Multiplying by 72 here and leaving the division to the callers keeps the fraction until the
    // last step; the product fits easily in 64 bits.
    nTimes72 = (nDelta < 0 ? -nDelta : nDelta) * 72;
    nDpi = dc->GetDeviceCaps(bVertical ? LOGPIXELSY : LOGPIXELSX);
}

}  // namespace

float FOHeightToPointSize(int nHeight, CDC* pDC, BOOL bVertical)
{
    long long nTimes72 = 0;
    int nDpi = 0;
    HeightTimes72(nHeight, pDC, bVertical, nTimes72, nDpi);
    // An unknown resolution gives 0 points instead of a division by zero. A height of 13 device
    // units at 96 DPI gives 936 / 96 = 9.75.
    return nDpi > 0 ? static_cast<float>(static_cast<double>(nTimes72) / nDpi) : 0.0f;
}

int FOHeightToWholePoints(int nHeight, CDC* pDC, BOOL bVertical)
{
    long long nTimes72 = 0;
    int nDpi = 0;
    HeightTimes72(nHeight, pDC, bVertical, nTimes72, nDpi);
    // The same 936 / 96 gives 9 here, so 10 points turned into a height of 13 does not come back
    // as 10. The limit is applied before the cast, while the value is still 64 bits wide.
    return nDpi > 0 ? static_cast<int>(std::min<long long>(nTimes72 / nDpi, INT_MAX)) : 0;
}

void FOFillLogFont(LOGFONT& lf, const CString& strFace, BOOL bVertical, int nHeight, float fPointSize, int nWeight,
                   BOOL bItalic, BOOL bUnderline, BOOL bStrikeOut, CDC* pDC)
{
    // Fields not set below stay 0; a zero width lets Windows choose the width that suits the
    // height.
    std::memset(&lf, 0, sizeof(lf));
    // The vertical axis is used whatever bVertical says, since that flag only affects the face
    // name here.
    const int h = nHeight > 0 ? nHeight : FOPointSizeToHeight(fPointSize, pDC, TRUE);
    // A negative lfHeight asks Windows for the character height without internal leading, which is
    // what a point size measures; a positive one would mean the cell height.
    lf.lfHeight = -h;
    lf.lfWeight = nWeight;
    lf.lfItalic = static_cast<BYTE>(bItalic & 0xFF);
    lf.lfUnderline = static_cast<BYTE>(bUnderline & 0xFF);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut & 0xFF);
    lf.lfCharSet = DEFAULT_CHARSET;
    const CString strName = bVertical == 1 ? CString(u"@") + strFace : strFace;
    // The "@" counts towards the limit, and one place is kept for the terminator, so a longer name
    // is cut.
    const int n = std::min(strName.GetLength(), LF_FACESIZE - 1);
    for (int i = 0; i < n; ++i)
        lf.lfFaceName[i] = strName[i];
    lf.lfFaceName[n] = 0;
}

// --- FOPFontDesc

FOPFontDesc::FOPFontDesc() : m_strFaceName(u"Times New Roman"), m_nHeight(FOPointSizeToHeight(10.0f, nullptr, TRUE)) {}

int FOPFontDesc::PointSizeToHeight(float fPointSize, CDC* pDC, BOOL bVertical) const
{
    return FOPointSizeToHeight(fPointSize, pDC, bVertical);
}

// --- CFOPenObject

CFOPenObject::~CFOPenObject() { delete m_pPen; }

void CFOPenObject::Serialize(CArchive&) {}

// The global cap and join settings are read only when the pen is made, so a later change does not
// reach an existing pen. Thin lines use simple pens; wide ones need geometric pens, which honour
// caps, joins and custom dashes.
CPen* CFOPenObject::GetPen()
{
    if (m_pPen)
        return m_pPen;
    const struct {
        int nEndCap;
        int nJoin;
    } opts{FOGetGlobalResources().m_nPenEndCap, FOGetGlobalResources().m_nPenJoin};
    const int s = m_desc.m_nPenStyle;
    // Only the local width is replaced: the description keeps -1, so IsEqual still tells it apart
    // from a width of 1.
    const int w = m_desc.m_nWidth == -1 ? 1 : m_desc.m_nWidth;
    const COLORREF c = m_desc.m_crColor;
    const UINT join = opts.nJoin == 0 ? PS_JOIN_ROUND : opts.nJoin == 1 ? PS_JOIN_BEVEL : PS_JOIN_MITER;
    // Settings other than 0 and 1 mean flat, except in the fallback without a dash pattern, which
    // asks for square instead.
    auto endCap = [&](bool bSquareWhenFlat) -> UINT {
        if (opts.nEndCap == 0)
            return PS_ENDCAP_ROUND;
        if (opts.nEndCap == 1)
            return PS_ENDCAP_SQUARE;
        return bSquareWhenFlat ? PS_ENDCAP_SQUARE : PS_ENDCAP_FLAT;
    };
    const LOGBRUSH lb{BS_SOLID, c, 0};
    m_pPen = new CPen;
    if (s == static_cast<int>(PS_NULL)) {
        m_pPen->CreatePen(PS_NULL, w, c);
    } else if (s == static_cast<int>(PS_SOLID)) {
        if (w <= 1) {
            m_pPen->CreatePen(PS_SOLID, w, c);
        } else {
            // A dash followed by a gap of 0 draws an unbroken line.
            const DWORD dashes[2] = {10, 0};
            m_pPen->CreatePen(PS_GEOMETRIC | PS_USERSTYLE | endCap(false) | join, w, &lb, 2, dashes);
        }
    } else if (w <= 1 && s >= 0 && s <= 4) {
        // Solid was handled above, so styles 1 to 4 arrive here. Width 0 keeps the pen one pixel
        // wide under any mapping; Windows draws these styles solid once the pen is wider.
        m_pPen->CreatePen(s, 0, c);
    } else {
        DWORD pattern[10] = {};
        int nCount = 0;
        FOGetDashPattern(w, s, pattern, nCount);
        // The count is held to the size of the array, because CreatePen reads that many entries
        // from it.
        nCount = std::clamp(nCount, 0, 10);
        if (nCount > 0)
            m_pPen->CreatePen(PS_GEOMETRIC | PS_USERSTYLE | endCap(false) | join, w, &lb, nCount, pattern);
        else
            m_pPen->CreatePen(PS_GEOMETRIC | PS_SOLID | endCap(true) | join, w, &lb);
    }
    return m_pPen;
}

BOOL CFOPenObject::IsEqual(const CFOPenObject* pOther) const
{
    return pOther && m_desc.m_nPenStyle == pOther->m_desc.m_nPenStyle && m_desc.m_nWidth == pOther->m_desc.m_nWidth &&
           m_desc.m_crColor == pOther->m_desc.m_crColor;
}

// --- CFOBrushObject

CFOBrushObject::~CFOBrushObject() { delete m_pBrush; }

void CFOBrushObject::Serialize(CArchive&) {}

CBrush* CFOBrushObject::GetBrush()
{
    if (m_pBrush)
        return m_pBrush;
    m_pBrush = new CBrush;
    FOInitFillBrush(*m_pBrush, m_desc.m_nBrushType, m_desc.m_crColor);
    return m_pBrush;
}

void FOInitFillBrush(CBrush& brush, int nType, COLORREF crColor)
{
    if (nType == 0) {
        const LOGBRUSH lb{BS_NULL, crColor, 0};
        brush.CreateBrushIndirect(&lb);
    } else if (nType == 1 || nType == 2) {
        brush.CreateSolidBrush(crColor);
    } else if (nType >= 3 && nType <= 41) {
        // Type 3 takes bitmap 0 and type 41 takes bitmap 38. Windows ignores the colour for a
        // pattern brush, and deleting the brush leaves the shared bitmap alone.
        const LOGBRUSH lb{BS_PATTERN, crColor, reinterpret_cast<ULONG_PTR>(FOGetSharedPatternBitmap(nType - 3))};
        brush.CreateBrushIndirect(&lb);
    } else {
        brush.CreateStockObject(NULL_BRUSH);
    }
}

BOOL CFOBrushObject::IsEqual(const CFOBrushObject* pOther) const
{
    return pOther && m_desc.m_nBrushType == pOther->m_desc.m_nBrushType && m_desc.m_crColor == pOther->m_desc.m_crColor;
}

// --- CFOFontObject

CFOFontObject::~CFOFontObject() { delete m_pFont; }

void CFOFontObject::Serialize(CArchive&) {}

// The DC matters only on the first call, and then only if m_nHeight is not above 0, as the point
// size is not converted otherwise.
CFont* CFOFontObject::GetFont(CDC* pDC)
{
    if (m_pFont)
        return m_pFont;
    LOGFONT lf;
    FOFillLogFont(lf, m_desc.m_strFaceName, m_desc.m_bVertical, m_desc.m_nHeight, m_desc.m_fPointSize,
                  m_desc.m_nWeight, m_desc.m_bItalic, m_desc.m_bUnderline, m_desc.m_bStrikeOut, pDC);
    m_pFont = new CFont;
    m_pFont->CreateFontIndirect(&lf);
    return m_pFont;
}

int CFOFontObject::PointSizeToHeight(float fPointSize, CDC* pDC, BOOL bVertical) const
{
    return FOPointSizeToHeight(fPointSize, pDC, bVertical);
}

BOOL CFOFontObject::IsEqual(const CFOFontObject* pOther) const
{
    if (!pOther)
        return FALSE;
    const FOPFontDesc& a = m_desc;
    const FOPFontDesc& b = pOther->m_desc;
    // The colour is compared although the GDI font does not contain it, so fonts that differ only
    // in colour stay separate cache entries. Point sizes must match exactly, even where the
    // heights agree.
    return a.m_strFaceName == b.m_strFaceName && a.m_bVertical == b.m_bVertical && a.m_crColor == b.m_crColor &&
           a.m_nHeight == b.m_nHeight && a.m_nWeight == b.m_nWeight && a.m_bItalic == b.m_bItalic &&
           a.m_bUnderline == b.m_bUnderline && a.m_bStrikeOut == b.m_bStrikeOut && a.m_fPointSize == b.m_fPointSize;
}

// --- caches

namespace {

FOPenCache* g_pPenCache = nullptr;
FOBrushCache* g_pBrushCache = nullptr;
FOFontCache* g_pFontCache = nullptr;

template <class T>
T* GetCache(T*& p)
{
    if (!p)
        p = new T;
    return p;
}

template <class T>
void DestroyCache(T*& p)
{
    T* pOld = p;
    // The global is cleared before the delete, so a request made while the old cache is being
    // destroyed does not get the dying one. A second destroy call deletes null, and a later
    // request makes a new cache.
    p = nullptr;
    delete pOld;
}

}  // namespace

FOPenCache* FOGetPenCache() { return GetCache(g_pPenCache); }
FOBrushCache* FOGetBrushCache() { return GetCache(g_pBrushCache); }
FOFontCache* FOGetFontCache() { return GetCache(g_pFontCache); }
void FODestroyPenCache() { DestroyCache(g_pPenCache); }
void FODestroyBrushCache() { DestroyCache(g_pBrushCache); }
void FODestroyFontCache() { DestroyCache(g_pFontCache); }
