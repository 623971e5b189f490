/*
 * Keeps equal-sized images side by side in one strip bitmap and draws one of them by index, with
 * optional keying, blending, scaling and disabled or shadow looks. DrawImage opens a drawing pass
 * by selecting the strip and a fresh mask into two device contexts shared by the helpers,
 * DrawListImage draws within it, and EndDraw undoes the selections. Because of that sharing,
 * passes of several helpers must nest and end in reverse order. The strip's depth steers the path:
 * 32 uses the alpha channel, lower depths a key colour, and 1 to 4 may have a lighter second
 * strip.
 */
#include "bitmap/fobitmaphelper.h"

#include "bitmap/fobitmap.h"
#include "dc.h"
#include "exception.h"
#include "gdiobj.h"
#include "gditypes.h"
#include "support/foglobals.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// Both codes use a monochrome source to choose between brush and target. B8 keeps the target where
// the source is 1 and gives the brush where it is 0; E2 does the reverse.
constexpr DWORD ROP_BRUSH_WHERE_BLACK = 0x00B8074A;
constexpr DWORD ROP_BRUSH_WHERE_WHITE = 0x00E20746;

// Created by EnsureSharedDCs and dropped by FOBitmapHelperCleanup, so the drawing code tests them
// for null.
std::unique_ptr<CDC> g_pStripDC;
std::unique_ptr<CDC> g_pMaskDC;

void (*g_pfnPreviousCleanup)() = nullptr;
void CleanupHook()
{
    FOBitmapHelperCleanup();
    if (g_pfnPreviousCleanup)
        g_pfnPreviousCleanup();
}

void EnsureSharedDCs()
{
    FOInstallBitmapHelperCleanup();
    if (!g_pStripDC) {
        // The context is built in a local and stored only once it works: after a throw the global
        // is still null and the next call tries again.
        auto pDC = std::make_unique<CDC>();
        if (!pDC->CreateCompatibleDC(nullptr))
            AfxThrowMemoryException();  // out of GDI resources
        g_pStripDC = std::move(pDC);
    }
    if (!g_pMaskDC) {
        auto pDC = std::make_unique<CDC>();
        if (!pDC->CreateCompatibleDC(nullptr))
            AfxThrowMemoryException();  // out of GDI resources
        g_pMaskDC = std::move(pDC);
    }
}

const FOGlobalResources& Globals() { return FOGetGlobalResources(); }

COLORREF SwapRB(COLORREF cr) { return RGB(GetBValue(cr), GetGValue(cr), GetRValue(cr)); }

// A COLORREF holds red in its low byte, a QRgb in bits 16 to 23, so neither can be cast to the
// other: pure red is 0x0000FF in one and 0xFFFF0000 in the other.
QRgb ToQ(COLORREF cr) { return qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)); }
COLORREF FromQ(QRgb q) { return RGB(qRed(q), qGreen(q), qBlue(q)); }

int BitsOf(const CBitmap& bitmap)
{
    BITMAP bm{};
    if (!bitmap.GetBitmap(&bm))
        return 0;
    return int(bm.bmBitsPixel) * int(bm.bmPlanes);
}

CSize SizeOf(const CBitmap& bitmap)
{
    BITMAP bm{};
    if (!bitmap.GetBitmap(&bm))
        return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}

// Keeps hue and lightness and sets the saturation to 0, which leaves a grey as light as the colour
// was.
COLORREF GreyOf(COLORREF cr)
{
    double h = 0, s = 0, l = 0;
    FORGBToHLS(cr, h, s, l);
    return FOHLSToRGB(h, l, 0.0);
}

// The rectangle of the DC through a 32-bit copy: f changes each pixel, then it goes back.
template <class F>
BOOL EditRect(CDC* pDC, const CRect& rect, F f)
{
    CDC mem;
    CBitmap copy;
    if (!mem.CreateCompatibleDC(pDC) || !copy.CreateBitmap(rect.Width(), rect.Height(), 1, 32, nullptr))
        return FALSE;
    // The bitmap is destroyed before the context that holds it, so each way out from here on has
    // to deselect it first.
    CBitmap* pOld = mem.SelectObject(&copy);
    mem.BitBlt(0, 0, rect.Width(), rect.Height(), pDC, rect.left, rect.top, SRCCOPY);
    QImage* pImage = mem.GetImage();
    if (!pImage) {
        mem.SelectObject(pOld);
        return FALSE;
    }
    for (int y = 0; y < pImage->height(); ++y) {
        // With 32 bits per pixel a row is an array of QRgb. The low 24 bits are replaced and the
        // top byte stays as it was.
        auto* row = reinterpret_cast<QRgb*>(pImage->scanLine(y));
        for (int x = 0; x < pImage->width(); ++x)
            row[x] = (row[x] & 0xFF000000u) | (ToQ(f(FromQ(row[x]))) & 0x00FFFFFFu);
    }
    pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
    return TRUE;
}

// Tells whether an effect applies to the pixel. A key of -1 means no key, so each pixel counts as
// different. With a tolerance, one channel that far off is enough: tolerance 10 and key 200 treat
// 209 as the key and 210 as different.
bool DiffersFromKey(COLORREF cr, COLORREF crKey, int nTolerance)
{
    if (crKey == COLORREF(-1))
        return true;
    if (nTolerance <= 0)
        return cr != crKey;
    return std::abs(GetRValue(cr) - GetRValue(crKey)) >= nTolerance ||
           std::abs(GetGValue(cr) - GetGValue(crKey)) >= nTolerance ||
           std::abs(GetBValue(cr) - GetBValue(crKey)) >= nTolerance;
}

}  // namespace

// ---- Free functions

COLORREF FOMap3dColor(COLORREF cr, BOOL bDIBOrder)
{
    const FOGlobalResources& g = Globals();
    COLORREF crSys;
    // The four colours looked up have equal red, green and blue, so they match in either byte
    // order; just the system colour put in their place may need swapping.
    switch (cr & 0x00FFFFFF) {
    case 0x000000: crSys = g.m_crBtnText; break;
    case 0x808080: crSys = g.m_crBtnShadow; break;
    case 0xC0C0C0: crSys = g.m_crBtnFace; break;
    case 0xFFFFFF: crSys = g.m_crBtnHilite; break;
    default: return cr;
    }
    return bDIBOrder ? SwapRB(crSys) : crSys;
}

COLORREF FOScaleColor(COLORREF cr, double dRed, double dGreen, double dBlue)
{
    // A channel at 0 would stay 0 under multiplication, so factors above 1 lift it by their
    // excess: 1.3 turns 0 into 77, while 100 becomes 130 and 200 is clamped to 255.
    auto scale = [](int c, double f) {
        const double v = c == 0 && f > 1.0 ? (f - 1.0) * 255.0 : c * f;
        return std::clamp(int(std::floor(v + 0.5)), 0, 255);
    };
    return RGB(scale(GetRValue(cr), dRed), scale(GetGValue(cr), dGreen), scale(GetBValue(cr), dBlue));
}

// Draws the source without its key-coloured pixels: a mask marks them, an AND blackens the target
// under the rest, and an OR adds the image. A width of -1 means no scaling. The tint is ANDed with
// the image, so white leaves it unchanged.
void FODrawMaskedBits(CDC* pDestDC, int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                      COLORREF crKey, COLORREF crTint, int nDestWidth, int nDestHeight)
{
    if (!pDestDC || !pSrcDC)
        return;
    const bool bSame = nDestWidth == -1 || (nDestWidth == nWidth && nDestHeight == nHeight);
    const int dw = bSame ? nWidth : nDestWidth, dh = bSame ? nHeight : nDestHeight;
    if (dw <= 0 || dh <= 0)
        return;
    CDC mem, maskDC;
    CBitmap copy, mask;
    if (!mem.CreateCompatibleDC(pDestDC) || !maskDC.CreateCompatibleDC(pDestDC) ||
        !copy.CreateBitmap(dw, dh, 1, 32, nullptr) || !mask.CreateBitmap(dw, dh, 1, 1, nullptr))
        return;
    CBitmap* pOldCopy = mem.SelectObject(&copy);
    CBitmap* pOldMask = maskDC.SelectObject(&mask);
    if (bSame)
        mem.BitBlt(0, 0, dw, dh, pSrcDC, xSrc, ySrc, SRCCOPY);
    else
        mem.StretchBlt(0, 0, dw, dh, pSrcDC, xSrc, ySrc, nWidth, nHeight, SRCCOPY);
    // Copying colour to monochrome sets a bit to 1 where the pixel equals the source's background
    // colour and to 0 elsewhere, so the mask is 1 on the key.
    mem.SetBkColor(crKey);
    maskDC.BitBlt(0, 0, dw, dh, &mem, 0, 0, SRCCOPY);
    // Going back to colour, 1 bits take the background colour and 0 bits the text colour. Key
    // pixels thus become black, which adds nothing in the final OR.
    mem.SetBkColor(RGB(0, 0, 0));
    mem.SetTextColor(crTint);
    mem.BitBlt(0, 0, dw, dh, &maskDC, 0, 0, SRCAND);
    // White for 1 and black for 0 make the AND keep the target under key pixels and clear it under
    // the image; other colours here would mix into the result.
    const COLORREF crOldBk = pDestDC->SetBkColor(RGB(255, 255, 255));
    const COLORREF crOldText = pDestDC->SetTextColor(RGB(0, 0, 0));
    pDestDC->BitBlt(x, y, dw, dh, &maskDC, 0, 0, SRCAND);
    pDestDC->BitBlt(x, y, dw, dh, &mem, 0, 0, SRCPAINT);
    pDestDC->SetBkColor(crOldBk);
    pDestDC->SetTextColor(crOldText);
    mem.SelectObject(pOldCopy);
    maskDC.SelectObject(pOldMask);
}

BOOL FOMapBitmapColors(CBitmap* pBitmap, BOOL bDIBOrder, COLORREF crFrom, COLORREF crTo)
{
    if (!pBitmap)
        return FALSE;
    if (crFrom != COLORREF(-1) && crTo == COLORREF(-1))
        return FALSE;
    QImage* pImage = pBitmap->GetImage();
    if (!pImage)
        return FALSE;
    for (int x = 0; x < pImage->width(); ++x)
        for (int y = 0; y < pImage->height(); ++y) {
            const QRgb q = pImage->pixel(x, y);
            const COLORREF cr = FromQ(q);
            COLORREF out = cr;
            if (crFrom == COLORREF(-1))
                out = FOMap3dColor(cr, bDIBOrder);
            else if (cr == crFrom)
                out = crTo;
            pImage->setPixel(x, y, (q & 0xFF000000u) | (ToQ(out) & 0x00FFFFFFu));
        }
    return TRUE;
}

void FOFillHalftoneRect(CDC* pDC, const CRect& rect)
{
    if (!pDC)
        return;
    const FOGlobalResources& g = Globals();
    // The average is painted as one flat colour: channels of 192 and 255 give 223.
    const COLORREF a = g.m_crBtnFace, b = g.m_crBtnHilite;
    pDC->FillSolidRect(&rect, RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
                                  (GetBValue(a) + GetBValue(b)) / 2));
}

void FOInstallBitmapHelperCleanup()
{
    // The initialiser runs once per process. The comparison keeps CleanupHook from being saved as
    // its own predecessor, which would make it call itself without end.
    static const bool bHooked = [] {
        FOVisualProxyHooks& hooks = FOGetVisualProxyHooks();
        if (hooks.pfnCleanup != &CleanupHook) {
            g_pfnPreviousCleanup = hooks.pfnCleanup;
            hooks.pfnCleanup = &CleanupHook;
        }
        return true;
    }();
    (void)bHooked;
}

void FOBitmapHelperCleanup()
{
    g_pStripDC.reset();
    g_pMaskDC.reset();
}

// ---- The strip

FOBitmapHelper::FOBitmapHelper()
{
    EnsureSharedDCs();
    Reload();
}

FOBitmapHelper::~FOBitmapHelper()
{
    // If a pass was not ended, the compose bitmap is still selected; it is taken out before the
    // members are destroyed.
    if (m_pComposeDC && m_pOldComposeBitmap)
        m_pComposeDC->SelectObject(m_pOldComposeBitmap);
}

void FOBitmapHelper::SetImageSize(int nWidth, int nHeight)
{
    if (nWidth > 0)
        m_nImageWidth = nWidth;
    if (nHeight > 0)
        m_nImageHeight = nHeight;
    UpdateCount();
}

COLORREF FOBitmapHelper::KeyColor() const
{
    // Strips of depth 32 carry their transparency in the alpha channel, so they have no key
    // colour.
    return m_nDepth == 32 ? COLORREF(-1) : m_crTransparent;
}

COLORREF FOBitmapHelper::SetMaskColor(COLORREF crMask)
{
    const COLORREF crOld = m_crTransparent;
    m_crTransparent = crMask;
    // The light strip leaves key pixels unfaded, so it depends on the key and is made anew when
    // that changes.
    if (crOld != crMask)
        CreateFadedImage();
    return crOld;
}

void FOBitmapHelper::UpdateCount()
{
    // A partial image at the right end is not counted: a strip of 100 pixels with images 16 wide
    // holds 6.
    m_nCount = m_pStrip && m_nImageWidth > 0 ? int(SizeOf(*m_pStrip).cx) / m_nImageWidth : 0;
}

// Appends the bitmap at the right end and returns the index of the strip's last image, or -1. The
// joined strip is built apart and replaces the old one only at the end, so a failure leaves the
// old one in use.
int FOBitmapHelper::SetBitmap(CBitmap* pBitmap, BOOL bTakeDepth)
{
    if (!pBitmap)
        return -1;
    const CSize add = SizeOf(*pBitmap);
    if (add.cx <= 0 || add.cy <= 0)
        return -1;
    const CSize old = m_pStrip ? SizeOf(*m_pStrip) : CSize(0, 0);
    // An existing strip fixes the height, so a taller bitmap is cut off at the bottom.
    const int w = int(old.cx + add.cx), h = int(m_pStrip ? old.cy : add.cy);
    CDC src, dst;
    auto pNew = std::make_unique<CBitmap>();
    const QImage* pAdd = pBitmap->GetImage();
    const bool bAlpha = (pAdd && pAdd->hasAlphaChannel()) || (m_pStrip && m_nDepth == 32);
    if (!src.CreateCompatibleDC(nullptr) || !dst.CreateCompatibleDC(nullptr))
        return -1;
    if (bAlpha) {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        if (!pNew->CreateFromImage(img))
            return -1;
    } else if (!pNew->CreateBitmap(w, h, 1, 32, nullptr)) {
        return -1;
    }
    if (bAlpha) {
        // Keep the alpha: copy pixels, not through a raster operation.
        QImage* pOut = pNew->GetImage();
        const QImage* pOld = m_pStrip ? m_pStrip->GetImage() : nullptr;
        if (!pOut || !pAdd)
            return -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Columns left of old.cx come from the old strip, the others from the new bitmap
                // at x - old.cx. Pixels below a lower picture stay transparent.
                if (x < old.cx && pOld && y < pOld->height())
                    pOut->setPixel(x, y, pOld->pixel(x, y));
                else if (x >= old.cx && y < pAdd->height())
                    pOut->setPixel(x, y, pAdd->pixel(int(x - old.cx), y));
            }
    } else {
        CBitmap* pOldDst = dst.SelectObject(pNew.get());
        if (m_pStrip) {
            CBitmap* pOldSrc = src.SelectObject(m_pStrip.get());
            dst.BitBlt(0, 0, int(old.cx), int(old.cy), &src, 0, 0, SRCCOPY);
            src.SelectObject(pOldSrc);
        }
        CBitmap* pOldSrc = src.SelectObject(pBitmap);
        dst.BitBlt(int(old.cx), 0, int(add.cx), int(add.cy), &src, 0, 0, SRCCOPY);
        src.SelectObject(pOldSrc);
        dst.SelectObject(pOldDst);
    }
    // Colour bitmaps are all 32 bits here: only those with an alpha channel count as 32-bit
    // strips, the others as 24-bit ones (monochrome as 1).
    if (bTakeDepth)
        m_nDepth = bAlpha ? 32 : (BitsOf(*pBitmap) == 1 ? 1 : 24);
    else if (m_nDepth == 0)
        m_nDepth = bAlpha ? 32 : 24;
    m_pStrip = std::move(pNew);
    UpdateCount();
    // The light strip was made from the old pixels and lacks the added images; DrawImage has it
    // made again on demand.
    m_pLightStrip.reset();
    return m_nCount - 1;
}

BOOL FOBitmapHelper::LoadFromFile(LPCTSTR lpszPath)
{
    // The old strip goes before anything is checked, so a failed load leaves no images, while
    // path, source flag and depth keep their earlier values.
    m_pStrip.reset();
    m_pLightStrip.reset();
    m_nCount = 0;
    if (!lpszPath || !*lpszPath)
        return FALSE;
    CString strPath(lpszPath);
    // A bare file name is looked up in the program's own folder; a name with a slash, backslash or
    // colon is used as given.
    if (strPath.FindOneOf(u"\\/:") < 0) {
        const std::string dir = QCoreApplication::applicationDirPath().toStdString();
        strPath = CString::FromUtf8(dir) + u"/" + strPath;
    }
    const QString qPath = QString::fromStdString(strPath.ToUtf8());
    // A BMP file must be whole (a damaged one is refused) and keeps its own bit depth.
    int nFileBits = 0;
    {
        QFile file(qPath);
        if (file.open(QIODevice::ReadOnly) && file.peek(2) == "BM") {
            CFOBitmap dib;
            if (!dib.LoadImageFile(strPath.GetString()))
                return FALSE;
            nFileBits = dib.GetBitCount();
        }
    }
    QImage img(qPath);
    if (img.isNull())
        return FALSE;
    const bool bAlpha = img.hasAlphaChannel();
    auto pStrip = std::make_unique<CBitmap>();
    if (!pStrip->CreateFromImage(img.convertToFormat(bAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32)))
        return FALSE;
    m_pStrip = std::move(pStrip);
    m_bFromFile = TRUE;
    m_strPath = strPath;
    // Alpha always counts as 32. A 4-bit BMP keeps 4, which allows a light strip, while a 32-bit
    // BMP without alpha ends up as 24 and is drawn with the key colour.
    if (bAlpha)
        m_nDepth = 32;
    else if (nFileBits > 0 && nFileBits < 32)
        m_nDepth = nFileBits;
    else
        m_nDepth = img.depth() == 1 ? 1 : 24;
    // Colour-table images get the 3D colours at load time, the others after it.
    if (m_nDepth > 1 && m_nDepth < 32)
        MapTo3dColors(FALSE, COLORREF(-1), COLORREF(-1));
    else if (m_nDepth >= 32)
        PreMultiplyAlpha(m_pStrip.get());
    UpdateCount();
    return TRUE;
}

BOOL FOBitmapHelper::Reload()
{
    BOOL bResult = FALSE;
    if (m_bFromFile && !m_strPath.IsEmpty()) {
        // LoadFromFile assigns m_strPath, so it is given a pointer into a separate copy.
        const CString strPath = m_strPath;
        LoadFromFile(strPath.GetString());
    }
    UpdateCount();
    m_pLightStrip.reset();
    // Pixels read from the file are in colour, so the greying is repeated with the remembered
    // percentage.
    if (m_bGray)
        bResult = GrayImages(m_nGrayPercent);
    m_crShadow = Globals().m_crBtnShadow;
    return bResult;
}

// Image size and key colour are kept and apply to the next strip.
void FOBitmapHelper::Release()
{
    m_pStrip.reset();
    m_pLightStrip.reset();
    m_strPath.Empty();
    m_bFromFile = FALSE;
    m_bGray = FALSE;
    m_nCount = 0;
    m_nGrayPercent = 0;
    m_nDepth = 0;
}

BOOL FOBitmapHelper::MapTo3dColors(BOOL bDIBOrder, COLORREF crFrom, COLORREF crTo)
{
    return m_pStrip ? FOMapBitmapColors(m_pStrip.get(), bDIBOrder, crFrom, crTo) : FALSE;
}

// Opens a drawing pass. After TRUE, EndDraw must follow with the same ds; before a FALSE return
// the selections have already been undone.
BOOL FOBitmapHelper::DrawImage(FODrawImageState& ds, CSize szDraw, BOOL bUseLight)
{
    if (!m_pStrip)
        return FALSE;
    EnsureSharedDCs();
    if (bUseLight && !m_pLightStrip && m_nDepth < 32)
        CreateFadedImage();
    // A light strip made earlier is selected even without bUseLight; DrawListImage swaps the
    // normal strip in for images that are not faded.
    m_bLightInUse = m_pLightStrip && m_nDepth >= 1 && m_nDepth <= 4;
    ds.pOldStrip = g_pStripDC->SelectObject(m_bLightInUse ? m_pLightStrip.get() : m_pStrip.get());
    // The two spare pixels in each direction leave room for the mask's copy shifted by one.
    ds.pMask = std::make_unique<CBitmap>();
    if (!ds.pMask->CreateBitmap(m_nImageWidth + 2, m_nImageHeight + 2, 1, 1, nullptr)) {
        g_pStripDC->SelectObject(ds.pOldStrip);
        ds.pMask.reset();
        return FALSE;
    }
    ds.pOldMask = g_pMaskDC->SelectObject(ds.pMask.get());
    m_nDrawWidth = szDraw.cx > 0 && szDraw.cy > 0 ? int(szDraw.cx) : m_nImageWidth;
    m_nDrawHeight = szDraw.cx > 0 && szDraw.cy > 0 ? int(szDraw.cy) : m_nImageHeight;
    m_bStretched = m_nDrawWidth != m_nImageWidth || m_nDrawHeight != m_nImageHeight;
    // Scaling and keying need the image finished on a surface of its own first. An unscaled 32-bit
    // strip goes straight to the target.
    if (m_bStretched || KeyColor() != COLORREF(-1)) {
        m_pComposeDC = std::make_unique<CDC>();
        m_pComposeBitmap = std::make_unique<CBitmap>();
        if (!m_pComposeDC->CreateCompatibleDC(nullptr) ||
            !m_pComposeBitmap->CreateBitmap(m_nImageWidth + 2, m_nImageHeight + 2, 1, 32, nullptr)) {
            m_pComposeDC.reset();
            m_pComposeBitmap.reset();
            EndDraw(ds);
            return FALSE;
        }
        m_pOldComposeBitmap = m_pComposeDC->SelectObject(m_pComposeBitmap.get());
    }
    return TRUE;
}

// Mask and compose bitmap are deselected before they are freed. The shared contexts are tested
// because FOBitmapHelperCleanup may have dropped them during the pass.
void FOBitmapHelper::EndDraw(FODrawImageState& ds)
{
    if (g_pMaskDC && ds.pMask)
        g_pMaskDC->SelectObject(ds.pOldMask);
    ds.pMask.reset();
    if (g_pStripDC)
        g_pStripDC->SelectObject(ds.pOldStrip);
    ds.pOldStrip = ds.pOldMask = nullptr;
    m_nDrawWidth = m_nDrawHeight = 0;
    if (m_pComposeDC && m_pOldComposeBitmap)
        m_pComposeDC->SelectObject(m_pOldComposeBitmap);
    m_pOldComposeBitmap = nullptr;
    m_pComposeDC.reset();
    m_pComposeBitmap.reset();
    m_bLightInUse = FALSE;
}

// Leaves the mask black on the image's shape and white around it, including the margin.
void FOBitmapHelper::CreateMask(int nIndex, BOOL bHighlight, BOOL bShifted)
{
    if (!g_pStripDC || !g_pMaskDC)
        return;
    const FOGlobalResources& g = Globals();
    const int w = m_nImageWidth, h = m_nImageHeight;
    g_pMaskDC->PatBlt(0, 0, w + 2, h + 2, WHITENESS);
    const COLORREF crKey = KeyColor() == COLORREF(-1) ? g.m_crBtnFace : KeyColor();
    const COLORREF crOldBk = g_pStripDC->SetBkColor(crKey);
    g_pMaskDC->BitBlt(0, 0, w, h, g_pStripDC.get(), nIndex * w, 0, SRCCOPY);
    // Highlight-coloured pixels are ORed in as white, so they count as background too.
    if (bHighlight) {
        g_pStripDC->SetBkColor(g.m_crBtnHilite);
        g_pMaskDC->BitBlt(0, 0, w, h, g_pStripDC.get(), nIndex * w, 0, SRCPAINT);
    }
    g_pStripDC->SetBkColor(crOldBk);
    // ANDing the mask with itself one pixel right and down widens the black shape by its shifted
    // copy.
    if (bShifted)
        g_pMaskDC->BitBlt(1, 1, w + 1, h + 1, g_pMaskDC.get(), 0, 0, SRCAND);
}

BOOL FOBitmapHelper::DrawListImage(CDC* pDC, int x, int y, int nIndex, COLORREF crTint, BOOL bDither,
                                   BOOL bDisabled, BOOL bIndeterminate, BOOL bShadow, BOOL bFaded)
{
    if (!pDC || !m_pStrip || !g_pStripDC || nIndex < 0 || nIndex >= m_nCount)
        return FALSE;
    const FOGlobalResources& g = Globals();
    // With 256 colours or fewer the shadow is left out, and that counts as success.
    if (bShadow && g.m_nBitsPerPixel <= 8)
        return TRUE;
    if (m_bStretched)
        bDither = bIndeterminate = FALSE;
    CBitmap* pSwapped = nullptr;
    // The light strip is selected again near the end, so the next call of the pass finds it in
    // place.
    if (m_bLightInUse && !bFaded && m_nDepth < 32)
        pSwapped = g_pStripDC->SelectObject(m_pStrip.get());
    const BOOL bStretchedBefore = m_bStretched;
    const bool bBlend = m_nDepth == 32;
    // AlphaBlend scales by itself, so a 32-bit image bypasses the compose surface; the flag is
    // restored before the return.
    if (bBlend)
        m_bStretched = FALSE;
    const COLORREF crKey = KeyColor();
    const int w = m_nImageWidth, h = m_nImageHeight;
    const bool bCompose = (m_bStretched || crKey != COLORREF(-1)) && m_pComposeDC;
    CDC* pTarget = bCompose ? m_pComposeDC.get() : pDC;
    const int tx = bCompose ? 0 : x, ty = bCompose ? 0 : y;
    // Filled with the key, the area the image leaves free drops out again in FODrawMaskedBits.
    if (bCompose)
        pTarget->FillSolidRect(0, 0, w, h, crKey == COLORREF(-1) ? g.m_crBtnFace : crKey);
    bool bGrayDisabled = false;
    // From 24 bits up, disabled images are greyed or blended at about half strength (127 of 255)
    // instead of embossed in two tones.
    if (bDisabled && m_nDepth > 23) {
        bDisabled = FALSE;
        bGrayDisabled = true;
    }
    if (bShadow && bBlend)
        bShadow = FALSE;
    const int sx = nIndex * w;
    if (!bDither && !bDisabled && !bShadow && !bIndeterminate) {
        BOOL bDone = FALSE;
        if (bBlend) {
            const BYTE alpha = bGrayDisabled ? 127 : (bFaded && m_bLightInUse ? 150 : 255);
            const BLENDFUNCTION bf{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
            const int dw = bStretchedBefore ? m_nDrawWidth : w, dh = bStretchedBefore ? m_nDrawHeight : h;
            bDone = pTarget->AlphaBlend(tx, ty, dw, dh, g_pStripDC.get(), sx, 0, w, h, bf);
        }
        if (!bDone) {
            pTarget->BitBlt(tx, ty, w, h, g_pStripDC.get(), sx, 0, SRCCOPY);
            if (bGrayDisabled)
                GrayRect(pTarget, CRect(tx, ty, tx + w + 2, ty + h + 2), -1,
                         crKey == COLORREF(-1) ? g.m_crBtnFace : crKey);
        }
    }
    if (bDisabled || bIndeterminate || bShadow) {
        CreateMask(nIndex, TRUE, FALSE);
        // For a shadow, text and brush are the same colour, and the raster operation then works
        // out to target AND shadow: 0xC0 with 0x80 gives 0x80. Otherwise black text makes the
        // brush replace the target under the shape.
        const COLORREF crOldText = pTarget->SetTextColor(bShadow ? m_crShadow : RGB(0, 0, 0));
        const COLORREF crOldBk = pTarget->SetBkColor(RGB(255, 255, 255));
        CBrush brHilite, brShadow;
        brHilite.CreateSolidBrush(g.m_crBtnHilite);
        brShadow.CreateSolidBrush(bShadow ? m_crShadow : g.m_crBtnShadow);
        // The highlight goes down first, one pixel right and below; the shadow colour then covers
        // the shape itself and leaves a light edge at its lower right.
        if (bDisabled) {
            CBrush* pOld = pTarget->SelectObject(&brHilite);
            pTarget->BitBlt(tx + 1, ty + 1, w + 2, h + 2, g_pMaskDC.get(), 0, 0, ROP_BRUSH_WHERE_BLACK);
            pTarget->SelectObject(pOld);
        }
        CBrush* pOld = pTarget->SelectObject(&brShadow);
        pTarget->BitBlt(tx, ty, w + 2, h + 2, g_pMaskDC.get(), 0, 0, ROP_BRUSH_WHERE_BLACK);
        pTarget->SelectObject(pOld);
        pTarget->SetTextColor(crOldText);
        pTarget->SetBkColor(crOldBk);
    }
    if (bDither || bIndeterminate) {
        const COLORREF a = g.m_crBtnFace, b = g.m_crBtnHilite;
        CBrush brHalf;
        brHalf.CreateSolidBrush(RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
                                    (GetBValue(a) + GetBValue(b)) / 2));
        CBrush* pOld = pTarget->SelectObject(&brHalf);
        // Indeterminate images keep highlight-coloured pixels as part of the shape. Disabled ones
        // use the widened mask, so that the brush stays off the light edge drawn above.
        CreateMask(nIndex, !bIndeterminate, bDisabled);
        const COLORREF crOldText = pTarget->SetTextColor(RGB(0, 0, 0));
        const COLORREF crOldBk = pTarget->SetBkColor(RGB(255, 255, 255));
        pTarget->BitBlt(tx, ty, w, h, g_pMaskDC.get(), 0, 0, ROP_BRUSH_WHERE_WHITE);
        pTarget->SetTextColor(crOldText);
        pTarget->SetBkColor(crOldBk);
        pTarget->SelectObject(pOld);
    }
    if (bCompose) {
        const COLORREF crUse = crKey == COLORREF(-1) ? g.m_crBtnFace : crKey;
        if (m_bStretched)
            FODrawMaskedBits(pDC, x, y, w, h, pTarget, 0, 0, crUse, crTint, m_nDrawWidth, m_nDrawHeight);
        else if (crKey != COLORREF(-1))
            FODrawMaskedBits(pDC, x, y, w, h, pTarget, 0, 0, crUse, crTint, -1, -1);
    }
    if (pSwapped)
        g_pStripDC->SelectObject(pSwapped);
    m_bStretched = bStretchedBefore;
    return TRUE;
}

// ---- Colour effects

BOOL FOBitmapHelper::PreMultiplyAlpha(CBitmap* pBitmap)
{
    // AlphaBlend with AC_SRC_ALPHA expects colours already multiplied by their alpha: 200 at alpha
    // 128 becomes 100. A second run would darken it again, to 50.
    QImage* pImage = pBitmap ? pBitmap->GetImage() : nullptr;
    if (!pImage || !pImage->hasAlphaChannel())
        return FALSE;
    for (int y = 0; y < pImage->height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pImage->scanLine(y));
        for (int x = 0; x < pImage->width(); ++x) {
            const int a = qAlpha(row[x]);
            row[x] = qRgba(qRed(row[x]) * a / 255, qGreen(row[x]) * a / 255, qBlue(row[x]) * a / 255, a);
        }
    }
    return TRUE;
}

// Without a target, nPercent scales the brightness, and 100 returns at once. With a target it is
// the share of the way towards it, so values above 100 are refused. -1 mixes in one third of the
// highlight colour: 60 with 255 gives 125.
BOOL FOBitmapHelper::FadeRect(CDC* pDC, const CRect& rect, int nPercent, COLORREF crKey, int nTolerance,
                              COLORREF crTarget)
{
    if (nPercent == 100 || rect.IsRectEmpty())
        return TRUE;
    if (!pDC)
        return FALSE;
    const FOGlobalResources& g = Globals();
    if (g.m_nBitsPerPixel <= 8) {
        FOFillHalftoneRect(pDC, rect);
        return TRUE;
    }
    if (crTarget != COLORREF(-1) && nPercent > 100)
        return FALSE;
    const COLORREF crHi = g.m_crBtnHilite;
    return EditRect(pDC, rect, [&](COLORREF cr) {
        if (!DiffersFromKey(cr, crKey, nTolerance))
            return cr;
        if (nPercent == -1)
            return RGB((GetRValue(crHi) + 2 * GetRValue(cr)) / 3, (GetGValue(crHi) + 2 * GetGValue(cr)) / 3,
                       (GetBValue(crHi) + 2 * GetBValue(cr)) / 3);
        if (crTarget == COLORREF(-1)) {
            const double f = nPercent / 100.0;
            return FOScaleColor(cr, f, f, f);
        }
        // A channel of 100 with target 200 at 25 percent becomes 125.
        auto move = [&](int c, int t) { return std::min(255, c + MulDiv(t - c, nPercent, 100)); };
        return RGB(move(GetRValue(cr), GetRValue(crTarget)), move(GetGValue(cr), GetGValue(crTarget)),
                   move(GetBValue(cr), GetBValue(crTarget)));
    });
}

// Key pixels keep their colour and must match exactly. With -1 the grey is averaged with the
// highlight colour, so 100 with 255 gives 177; other percentages scale its brightness.
BOOL FOBitmapHelper::GrayRect(CDC* pDC, const CRect& rect, int nPercent, COLORREF crKey)
{
    if (rect.IsRectEmpty())
        return TRUE;
    if (!pDC)
        return FALSE;
    const FOGlobalResources& g = Globals();
    if (g.m_nBitsPerPixel <= 8) {
        FOFillHalftoneRect(pDC, rect);
        return TRUE;
    }
    const COLORREF crHi = g.m_crBtnHilite;
    return EditRect(pDC, rect, [&](COLORREF cr) {
        if (!DiffersFromKey(cr, crKey, 0))
            return cr;
        const COLORREF grey = GreyOf(cr);
        if (nPercent == -1)
            return RGB(std::min(255, (GetRValue(grey) + GetRValue(crHi)) / 2),
                       std::min(255, (GetGValue(grey) + GetGValue(crHi)) / 2),
                       std::min(255, (GetBValue(grey) + GetBValue(crHi)) / 2));
        const double f = nPercent / 100.0;
        return FOScaleColor(grey, f, f, f);
    });
}

// Makes a copy of the strip at 130 percent brightness for depths 1 to 4. It has the same size, so
// an index finds its image at the same offset in both strips.
BOOL FOBitmapHelper::CreateFadedImage()
{
    if (m_nDepth < 1 || m_nDepth > 4 || !m_pStrip)
        return FALSE;
    m_pLightStrip.reset();
    // The result is TRUE here although no light strip exists, so callers have to test the pointer.
    if (Globals().m_nBitsPerPixel <= 8)
        return TRUE;
    const CSize sz = SizeOf(*m_pStrip);
    CDC src, dst;
    auto pLight = std::make_unique<CBitmap>();
    if (!src.CreateCompatibleDC(nullptr) || !dst.CreateCompatibleDC(nullptr) ||
        !pLight->CreateBitmap(int(sz.cx), int(sz.cy), 1, 32, nullptr))
        return FALSE;
    CBitmap* pOldSrc = src.SelectObject(m_pStrip.get());
    CBitmap* pOldDst = dst.SelectObject(pLight.get());
    dst.BitBlt(0, 0, int(sz.cx), int(sz.cy), &src, 0, 0, SRCCOPY);
    const COLORREF crKey = m_crTransparent == COLORREF(-1) ? Globals().m_crBtnFace : m_crTransparent;
    FadeRect(&dst, CRect(0, 0, int(sz.cx), int(sz.cy)), 130, crKey, 0, COLORREF(-1));
    src.SelectObject(pOldSrc);
    dst.SelectObject(pOldDst);
    m_pLightStrip = std::move(pLight);
    return TRUE;
}

BOOL FOBitmapHelper::GrayImages(int nPercent)
{
    if (nPercent <= 0)
        nPercent = 130;
    // The settings are stored before the strip is checked, so that Reload can apply them to a
    // strip that comes later.
    m_nGrayPercent = nPercent;
    m_bGray = TRUE;
    if (!m_pStrip || Globals().m_nBitsPerPixel <= 8)
        return TRUE;
    if (m_nDepth == 32) {
        QImage* pImage = m_pStrip->GetImage();
        if (!pImage)
            return FALSE;
        const double f = nPercent / 100.0;
        for (int y = 0; y < pImage->height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(pImage->scanLine(y));
            for (int x = 0; x < pImage->width(); ++x) {
                const int a = qAlpha(row[x]);
                const COLORREF grey = FOScaleColor(GreyOf(FromQ(row[x])), f, f, f);
                row[x] = qRgba(GetRValue(grey) * a / 255, GetGValue(grey) * a / 255, GetBValue(grey) * a / 255, a);
            }
        }
        return TRUE;
    }
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return FALSE;
    const CSize sz = SizeOf(*m_pStrip);
    CBitmap* pOld = dc.SelectObject(m_pStrip.get());
    // The strip itself is selected, so its pixels are overwritten; those in the key colour stay as
    // they are and remain transparent when drawn.
    const BOOL b = GrayRect(&dc, CRect(0, 0, int(sz.cx), int(sz.cy)), nPercent, m_crTransparent);
    dc.SelectObject(pOld);
    return b;
}
