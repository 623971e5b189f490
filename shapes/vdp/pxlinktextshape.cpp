/*
 * Shows a link item either as caption text or, for a picture item, as the linked picture in place
 * of the text. An item arrives through the hook or from the archive; UpdateEditFont then resolves
 * and loads the file, notes its size and resolutions and sets the shape's height to fit. Drawing
 * relies on those noted values: OnDrawFlat fills only the background, and DrawCaptionText passes
 * picture items on to DrawItemPicture. Item and folder must therefore be set before UpdateEditFont
 * is called.
 */
#include "vdp/pxlinktextshape.h"

#include "archive.h"
#include "dc.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "vdp/pxpdfshapes.h"
#include "vdp/pxvdpsupport.h"

#include <cmath>

IMPLEMENT_SERIAL(CPXLinkTextShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

namespace {

// Shapes of another class are passed over. Text and folder go in first because loading builds the
// path from both; with no device context given, the screen's resolution is used for sizing.
void TakeLinkTextItem(CFODrawShape* pCopy, const CZelLinkTextInfo& item, const CString& strFolder)
{
    auto* pShape = dynamic_cast<CPXLinkTextShape*>(pCopy);
    if (!pShape)
        return;
    pShape->SetImageInfo(item);
    pShape->SetFileText(strFolder);
    pShape->UpdateEditFont(nullptr);
}

}  // namespace

void FORegisterLinkTextHooks() { GetExtTabFileShapeHooks().pfnTakeLinkTextItem = &TakeLinkTextItem; }

CPXLinkTextShape::CPXLinkTextShape()
{
    SetShapeType(kTypeId);
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    SetPropInt(P_ID_BURSHTYPE, 0);
    SetWithLabel(TRUE);
    CFODrawShape::SetCaption(u"Link Text Shape");
    SetPropBool(P_ID_ROTATEPROTECT, FALSE);
    SetPropBool(P_ID_LABEL_SHOW, TRUE);
    SetPropBool(P_ID_TEXT_MULTILINE, TRUE);
    SetPropBool(P_ID_AUTO_RESIZE, TRUE);
    SetPropInt(P_ID_TEXT_HORZ, 0);
}

// Only the base part is handed on here; a copy gets its item and folder afterwards, as
// TakeLinkTextItem does.
CPXLinkTextShape::CPXLinkTextShape(const CPXLinkTextShape& other) : CFODrawPortsShape(other) {}

CFODrawShape* CPXLinkTextShape::Copy() const { return new CPXLinkTextShape(*this); }

void CPXLinkTextShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        // Two format numbers come first, the shape's and then the item's, followed by text, kind
        // and level; the reading below takes them in the same order. Folder and picture are not
        // stored.
        ar << static_cast<LONG>(kFormat) << static_cast<LONG>(1) << m_item.m_strText
           << static_cast<LONG>(m_item.m_nKind) << static_cast<LONG>(m_item.m_nLevel);
        return;
    }
    LONG nFormat = 0, nItemFormat = 0, nKind = 0, nLevel = 10;
    CString strText;
    ar >> nFormat >> nItemFormat >> strText >> nKind >> nLevel;
    m_item.m_strText = strText;
    m_item.m_nKind = nKind;
    m_item.m_nLevel = nLevel;
    // The picture belonged to the former item. It is not loaded here, so UpdateEditFont has to run
    // before a picture item can show its file.
    m_pPicture.reset();
    m_bBroken = FALSE;
}

void CPXLinkTextShape::Create(const CRect& rect, const CString& strCaption)
{
    FOSetRectPoints(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CPXLinkTextShape::OnDrawFlat(CDC* pDC) { FOFillShapePolygon(this, pDC); }

void CPXLinkTextShape::OnDraw3d(CDC* pDC) { FOFillShapePolygon(this, pDC); }

// Takes over the item's values only; the picture on display does not change until UpdateEditFont
// loads the new one.
void CPXLinkTextShape::SetImageInfo(const CZelLinkTextInfo& item)
{
    m_item.m_strText = item.m_strText;
    m_item.m_nKind = item.m_nKind;
    m_item.m_nLevel = item.m_nLevel;
}

// Does nothing for text items. For picture items it reads the file again at each call and may
// change the shape's height.
void CPXLinkTextShape::UpdateEditFont(CDC* pDC)
{
    if (IsPictureItem())
        LoadItemPicture(pDC);
}

void CPXLinkTextShape::LoadItemPicture(CDC* pDC)
{
    static const CStringArray kNoFolders;
    // The graphics folder is asked for once, at the first load, and kept for the rest of the run.
    static const CString kGraphics = GetGraphicsFolder();
    const CString strPath = ResolveLinkedFilePath(m_strFolder, kNoFolders, m_item.m_strText, kGraphics);
    // When no regular file is found, the method ends before touching the picture, the sizes or the
    // broken flag.
    if (strPath.IsEmpty() || !FOIsRegularFile(strPath))
        return;
    m_pPicture.reset(Gdiplus::Image::FromFile(strPath.GetString()));
    // Files keep whole pixels per metre: to a tenth of a dot per inch, 150 dpi stays 150.
    const auto tenth = [](float f) { return std::round(f * 10.0f) / 10.0f; };
    // FromFile can return an object for a file it could not decode, so the status is checked too.
    // Both resolutions must still be above zero after rounding, because they are divisors below
    // and in DrawItemPicture.
    const bool bDecoded = m_pPicture && m_pPicture->GetLastStatus() == Gdiplus::Ok && m_pPicture->GetWidth() > 0 &&
                          tenth(m_pPicture->GetVerticalResolution()) > 0 &&
                          tenth(m_pPicture->GetHorizontalResolution()) > 0;
    if (!bDecoded) {
        // Nothing to size by: the copy keeps its height and shows the placeholder.
        m_pPicture.reset();
        m_fWidth = m_fHeight = m_fDpiX = m_fDpiY = 0;
        m_bBroken = TRUE;
        return;
    }
    m_bBroken = FALSE;
    m_fHeight = static_cast<float>(m_pPicture->GetHeight());
    m_fWidth = static_cast<float>(m_pPicture->GetWidth());
    m_fDpiY = tenth(m_pPicture->GetVerticalResolution());
    m_fDpiX = tenth(m_pPicture->GetHorizontalResolution());
    if (pDC) {
        // The attribute context is the one that answers questions about the device, so it is
        // preferred over the output context.
        CDC* pAttrib = pDC->GetAttribDC() ? pDC->GetAttribDC() : pDC;
        m_fDeviceDpiX = static_cast<float>(pAttrib->GetDeviceCaps(LOGPIXELSX));
        m_fDeviceDpiY = static_cast<float>(pAttrib->GetDeviceCaps(LOGPIXELSY));
    } else {
        // A one-pixel image context serves only to ask for the resolution.
        CImageDC screen(1, 1);
        m_fDeviceDpiX = static_cast<float>(screen.GetDeviceCaps(LOGPIXELSX));
        m_fDeviceDpiY = static_cast<float>(screen.GetDeviceCaps(LOGPIXELSY));
    }
    const CRect rc = GetBoundRect();
    // Converts picture pixels to device pixels: 300 rows at 150 dpi on a 96 dpi device give 300 *
    // 96 / 150 = 192, and with the margin of 10 the shape becomes 202 high. Left, top and width
    // stay as they are.
    const int h = static_cast<int>(m_fHeight * m_fDeviceDpiY / m_fDpiY);
    SetPosition(CRect(rc.left, rc.top, rc.right, rc.top + h + 10));
}

void CPXLinkTextShape::DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                                       const COLORREF* pcrText, const BOOL* pbOutline, const BOOL* pbDraw)
{
    // Text items keep the base class's drawing; for picture items the caption text is not drawn at
    // all.
    if (!IsPictureItem()) {
        CFODrawPortsShape::DrawCaptionText(pDC, strText, rect, nFormat, pcrText, pbOutline, pbDraw);
        return;
    }
    if (!pDC)
        return;
    if (m_pPicture)
        DrawItemPicture(pDC, GetBoundRect());
    else if (m_bBroken && !pDC->IsPrinting())
        FODrawFilePlaceholder(pDC, FOFileShapeBox(this));
}

// Draws the picture at its natural size, never stretched to the box: a smaller picture is aligned
// inside it, a larger one is cut. The device resolutions are those noted at loading, the same ones
// the shape's height was computed from.
void CPXLinkTextShape::DrawItemPicture(CDC* pDC, const CRect& rect)
{
    if (!pDC || !m_pPicture || !IsPictureItem() || m_fDpiX <= 0 || m_fDpiY <= 0 || m_fDeviceDpiX <= 0 ||
        m_fDeviceDpiY <= 0)
        return;
    Gdiplus::Graphics g(pDC);
    // The rectangles below are in pixels; GDI+ would otherwise use its display unit, which on a
    // printer is 1/100 inch.
    g.SetPageUnit(Gdiplus::UnitPixel);
    if (pDC->IsPrinting()) {
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        g.SetCompositingQuality(Gdiplus::CompositingQualityHighQuality);
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    } else {
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
        g.SetCompositingQuality(Gdiplus::CompositingQualityHighSpeed);
        g.SetInterpolationMode(Gdiplus::InterpolationModeLowQuality);
    }
    const float W = static_cast<float>(rect.Width());
    const float H = static_cast<float>(rect.Height());
    const float fNaturalW = m_fDeviceDpiX * m_fWidth / m_fDpiX;
    const float fNaturalH = m_fDeviceDpiY * m_fHeight / m_fDpiY;
    // Per axis: destination start and length, source start and length.
    struct Axis {
        float dest, length, src, srcLength;
    };
    const auto place = [](float fStart, float fBox, float fNatural, float fPicture, float fDpi, float fDeviceDpi,
                          int nAlign) {
        Axis a{};
        // Half the spare room on this axis; negative when the picture is larger than the box.
        const float d = (fBox - fNatural) * 0.5f;
        // The whole picture fits. With a box of 400 and a natural size of 192, d is 104: alignment
        // 0 starts at the box's edge, 2 starts 208 further on, and other values centre it at 104.
        if (d >= 0) {
            a.dest = fStart + d;
            a.length = fNatural;
            a.src = 0;
            a.srcLength = fPicture;
            if (nAlign == 0)
                a.dest = fStart;
            else if (nAlign == 2)
                a.dest = fStart + fBox - fNatural;
        } else {
            a.dest = fStart;
            a.length = fBox;
            // The source length is in picture pixels: a box of 96 on a 96 dpi device shows 96 *
            // 150 / 96 = 150 pixels of a 150 dpi picture. Of 300 pixels, alignment 0 shows the
            // first 150 and alignment 2 the last 150, starting at 300 - 150.
            a.srcLength = fBox * fDpi / fDeviceDpi;
            a.src = -d;
            if (nAlign == 0)
                a.src = 0;
            else if (nAlign == 2)
                a.src = fPicture - a.srcLength;
        }
        return a;
    };
    // The axes are placed independently, so a picture can be cut in width and still be aligned
    // whole in height.
    const Axis x = place(static_cast<float>(rect.left), W, fNaturalW, m_fWidth, m_fDpiX, m_fDeviceDpiX,
                         GetPropTextHorzAlign());
    const Axis y = place(static_cast<float>(rect.top), H, fNaturalH, m_fHeight, m_fDpiY, m_fDeviceDpiY,
                         GetPropTextVertAlign());
    g.DrawImage(m_pPicture.get(), Gdiplus::RectF(x.dest, y.dest, x.length, y.length), x.src, y.src, x.srcLength,
                y.srcLength, Gdiplus::UnitPixel);
}
