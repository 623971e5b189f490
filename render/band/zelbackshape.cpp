/*
 * Loads a background picture and paints it into the page's extent before the shapes. SetImageFile
 * sends a PDF through a rendered bitmap, and LoadPicture keeps the picture with its size and
 * resolution. When drawing, DrawPicture asks the page for its settings, turns a copy if needed and
 * lets ComputePlacement work out the destination and the source part. The page is looked up as a
 * host on each call, so a band without such a page draws nothing. The device resolution is shared
 * by every band in the process and is set by the first draw.
 */
#include "band/zelbackshape.h"

#include "dc.h"
#include "page/fodatamodel.h"
#include "pdfdocument.h"
#include "picture/foimagecodecinfo.h"
#include "proxy/zelproxy.h"
#include "support/foglobals.h"

#include <QImage>
#include <QTransform>

#include "gdiplus.h"

#include <algorithm>

IMPLEMENT_SERIAL(CZelBackShape, CFOBackShape, 0)

using namespace Gdiplus;

namespace {

// The logical resolution of the first device a background picture is drawn on.
float g_fDeviceDpiX = 0;
// Zero in either value means not yet measured; DrawPicture then sets both.
float g_fDeviceDpiY = 0;

}  // namespace

CZelBackShape::CZelBackShape(CFODataModel* pPage) : CFOBackShape(nullptr) { m_pModel = pPage; }

CZelBackShape::~CZelBackShape()
{
    m_pPicture.reset();
    m_encoders.clear();
}

CFOBackShape* CZelBackShape::Clone(CFODataModel*) const
{
    auto* p = new CZelBackShape(nullptr);
    p->CopyFrom(*this);
    return p;
}

// Null both for a missing page and for a page that is not a background host; the callers treat the
// two alike.
FOPageBackgroundHost* CZelBackShape::GetHost() const { return dynamic_cast<FOPageBackgroundHost*>(m_pModel); }

BOOL CZelBackShape::IsBandEdited() const
{
    if (!m_pModel)
        return FALSE;
    const CFOBandShape* pHeader = m_pModel->GetHeaderShape();
    const CFOBandShape* pFooter = m_pModel->GetFooterShape();
    return (pHeader && pHeader->IsEditing()) || (pFooter && pFooter->IsEditing());
}

BOOL CZelBackShape::IsPictureValid() const { return m_pPicture && m_pPicture->GetLastStatus() == Ok; }

// Files

void CZelBackShape::SetImageFile(const CString& strPath)
{
    if (strPath.IsEmpty() || !FOShellFileExists(strPath))
        return;
    // The page suffix is taken off for this test and again in RenderPdfPage, which renders page
    // index 0 whatever the suffix names.
    if (PdfIsPdfFile(FOShellStripPageSuffix(strPath))) {
        const CString strBitmap = RenderPdfPage(strPath);
        if (!strBitmap.IsEmpty())
            LoadPicture(strBitmap);
        return;
    }
    LoadPicture(strPath);
}

void CZelBackShape::LoadPicture(const CString& strPath)
{
    m_pPicture.reset();
    // Cleared before the read, so that after a failed one the getters do not report the size of
    // the previous picture.
    m_fWidth = m_fHeight = m_fHorzResolution = m_fVertResolution = 0;
    m_pPicture = std::make_unique<Gdiplus::Bitmap>(strPath.GetString());
    // The failed object is kept: HasPicture is then true while IsPictureValid is false.
    if (m_pPicture->GetLastStatus() != Ok)
        return;
    m_fHeight = static_cast<float>(m_pPicture->GetHeight());
    m_fWidth = static_cast<float>(m_pPicture->GetWidth());
    m_fVertResolution = m_pPicture->GetVerticalResolution();
    m_fHorzResolution = m_pPicture->GetHorizontalResolution();
}

CString CZelBackShape::RenderPdfPage(const CString& strPath)
{
    const CString strFile = FOShellStripPageSuffix(strPath);
    if (strFile.IsEmpty())
        return CString();
    return PdfRenderPageToCache(strFile, 0);
}

void CZelBackShape::FillEncoderList()
{
    // The codecs are asked for while the list is empty; later lookups reuse it.
    if (m_encoders.empty())
        FOGetImageEncoders(m_encoders);
}

FOCodecClsid CZelBackShape::GetEncoderClsid(const CString& strFormat)
{
    FillEncoderList();
    return FOFindEncoderClsid(m_encoders, strFormat);
}

// Drawing

void CZelBackShape::OnDrawBeforeShapes(CDC* pDC)
{
    FOPageBackgroundHost* pHost = GetHost();
    if (!pDC || !pHost || IsBandEdited())
        return;
    FOPageBackgroundSettings settings;
    pHost->GetBackgroundSettings(settings);
    if (!settings.bShown)
        return;
    // Just the value 1 lets the picture print; any other value, nonzero or not, keeps it off the
    // printer.
    if (pDC->IsPrinting() && settings.bPrinted != 1)
        return;
    const CRect rc = m_pModel->GetExtentRect();
    DrawPicture(pDC, rc);
}

void CZelBackShape::OnDrawAfterShapes(CDC* pDC)
{
    // Unlike the picture, the marks depend neither on the background settings nor on a header or
    // footer being edited.
    if (FOPageBackgroundHost* pHost = GetHost(); pHost && pDC)
        pHost->DrawLayoutMarks(pDC);
}

// Works on its arguments alone. The picture and the rectangle must have a positive size, which
// DrawPicture checks first, because the fit layout divides by both heights. The source starts as
// the whole picture, and only layout 0 cuts it.
FOPicturePlacement CZelBackShape::ComputePlacement(const FOPageBackgroundSettings& s, double dWidth, double dHeight,
                                                   double dResX, double dResY, double dDeviceX, double dDeviceY,
                                                   const RECT& r)
{
    FOPicturePlacement p;
    const double W = double(r.right) - r.left, H = double(r.bottom) - r.top;
    p.source = FOPlacementRect{0, 0, dWidth, dHeight};
    // A picture without a resolution counts as one of the device's.
    if (!(dResX > 0))
        dResX = dDeviceX;
    // The negated test also catches NaN. With equal resolutions one picture pixel covers one
    // device unit.
    if (!(dResY > 0))
        dResY = dDeviceY;
    switch (s.nLayout) {
    case 0: {
        // The natural size in device units: 600 pixels at 300 dpi on a 96 dpi device give 96 * 600
        // / 300 = 192.
        const double wd = dDeviceX * dWidth / dResX, hd = dDeviceY * dHeight / dResY;
        const double dx = (W - wd) / 2, dy = (H - hd) / 2;
        if (dx >= 0) {
            p.dest.x = r.left + dx;
            p.dest.w = wd;
        } else {
            p.dest.x = r.left;
            p.dest.w = W;
            // Too wide, so the middle part is shown. With W = 100 and the 192 units above, dx is
            // -46; the source starts at 46 * 300 / 96 = 143.75 and is 312.5 pixels wide, leaving
            // 143.75 on the right.
            p.source.x = -dx * dResX / dDeviceX;
            p.source.w = W * dResX / dDeviceX;
        }
        // The height is decided on its own, so a picture can be cut in one direction and centred
        // in the other.
        if (dy >= 0) {
            p.dest.y = r.top + dy;
            p.dest.h = hd;
        } else {
            p.dest.y = r.top;
            p.dest.h = H;
            p.source.y = -dy * dResY / dDeviceY;
            p.source.h = H * dResY / dDeviceY;
        }
        break;
    }
    case 1: {
        const double a = dWidth / dHeight;
        // The rectangle is relatively narrower than the picture, so the width limits. A 400 x 200
        // picture (a = 2) in a 300 x 300 rectangle becomes 300 x 150, placed 75 below the top.
        if (W / H <= a) {
            p.dest = FOPlacementRect{double(r.left), r.top + (H - W / a) / 2, W, W / a};
        } else {
            p.dest = FOPlacementRect{r.left + (W - H * a) / 2, double(r.top), H * a, H};
        }
        break;
    }
    case 2:
        p.dest = FOPlacementRect{double(r.left), double(r.top), W, H};
        break;
    default:
        // Tiling leaves before the alignment step, and DrawPicture does not use the source
        // rectangle for it.
        p.bTile = true;
        p.dest = FOPlacementRect{double(r.left), double(r.top), W, H};
        return p;
    }
    // Values other than 0 and 2 keep the centred position. Where the picture fills the rectangle's
    // width, p.dest.w equals W and neither edge moves it.
    if (s.nHAlign == 0)
        p.dest.x = r.left;
    else if (s.nHAlign == 2)
        p.dest.x = r.right - p.dest.w;
    if (s.nVAlign == 0)
        p.dest.y = r.top;
    else if (s.nVAlign == 2)
        p.dest.y = r.bottom - p.dest.h;
    return p;
}

void CZelBackShape::DrawPicture(CDC* pDC, const RECT& rect)
{
    if (!pDC)
        return;
    if (g_fDeviceDpiX == 0 || g_fDeviceDpiY == 0) {
        // A page's logical units are the screen's on every device (a printer's mapping scales
        // them): a printer drawn on first gives the screen's resolution, not its own, which
        // would size the picture by the printer's dots for the rest of the process.
        if (pDC->IsPrinting()) {
            const FOGlobalResources& res = FOGetGlobalResources();
            g_fDeviceDpiX = static_cast<float>(res.m_nLogPixelsX > 0 ? res.m_nLogPixelsX : 96);
            g_fDeviceDpiY = static_cast<float>(res.m_nLogPixelsY > 0 ? res.m_nLogPixelsY : 96);
        } else {
            CDC* pAttrib = pDC->GetAttribDC() ? pDC->GetAttribDC() : pDC;
            g_fDeviceDpiX = static_cast<float>(pAttrib->GetDeviceCaps(LOGPIXELSX));
            g_fDeviceDpiY = static_cast<float>(pAttrib->GetDeviceCaps(LOGPIXELSY));
        }
    }
    FOPageBackgroundHost* pHost = GetHost();
    if (!m_pModel || !pHost || !m_pPicture)
        return;
    FOPageBackgroundSettings s;
    pHost->GetBackgroundSettings(s);
    // Tested again because this public method can be called without OnDrawBeforeShapes; an edited
    // header or footer is not looked at here.
    if (!s.bShown || (pDC->IsPrinting() && s.bPrinted != 1))
        return;
    // A picture that could not be read draws nothing.
    if (m_pPicture->GetLastStatus() != Ok || m_fWidth <= 0 || m_fHeight <= 0 || rect.right <= rect.left ||
        rect.bottom <= rect.top)
        return;

    Graphics g(pDC);
    g.SetPageUnit(UnitPixel);
    if (pDC->IsPrinting()) {
        g.SetSmoothingMode(SmoothingModeHighQuality);
        g.SetCompositingQuality(CompositingQualityHighQuality);
        g.SetInterpolationMode(InterpolationModeHighQualityBicubic);
    } else {
        g.SetSmoothingMode(SmoothingModeHighSpeed);
        g.SetCompositingQuality(CompositingQualityHighSpeed);
        g.SetInterpolationMode(InterpolationModeLowQuality);
    }

    // The stored picture keeps its orientation: a turned copy is drawn.
    const int r = ((s.nRotation % 4) + 4) % 4;
    // Owns the turned copy until the method ends, since pPicture may point to it while drawing.
    std::unique_ptr<Gdiplus::Bitmap> turned;
    Gdiplus::Bitmap* pPicture = m_pPicture.get();
    double w = m_fWidth, h = m_fHeight, resX = m_fHorzResolution, resY = m_fVertResolution;
    // The rotation has been folded into 0 to 3, also for negative values: -1 gives 3 and 5 gives
    // 1.
    if (r != 0) {
        turned = std::make_unique<Gdiplus::Bitmap>(m_pPicture->Pixels().transformed(QTransform().rotate(90.0 * r)));
        // An odd quarter turn exchanges the axes: 600 x 400 pixels at 300 x 150 dpi become 400 x
        // 600 at 150 x 300. Size and resolution must be swapped together, as ComputePlacement
        // expects both already turned.
        turned->SetResolution(r % 2 ? m_fVertResolution : m_fHorzResolution,
                              r % 2 ? m_fHorzResolution : m_fVertResolution);
        pPicture = turned.get();
        if (r % 2) {
            std::swap(w, h);
            std::swap(resX, resY);
        }
    }
    const FOPicturePlacement p = ComputePlacement(s, w, h, resX, resY, g_fDeviceDpiX, g_fDeviceDpiY, rect);
    const RectF dest(REAL(p.dest.x), REAL(p.dest.y), REAL(p.dest.w), REAL(p.dest.h));
    if (p.bTile) {
        TextureBrush brush(pPicture, WrapModeTile);
        g.FillRectangle(&brush, dest);
        return;
    }
    g.SetClip(dest);
    const ImageAttributes none;
    g.DrawImage(pPicture, dest, REAL(p.source.x), REAL(p.source.y), REAL(p.source.w), REAL(p.source.h), UnitPixel,
                &none);
    g.ResetClip();
}
