/*
 * Draws a caption as translucent GDI+ text that turns with its shape. DrawCaptionText builds a
 * brush from the font colour and the stored alpha, sets up the turn on a temporary surface,
 * adjusts the member string format to the current properties, and draws into the bound rectangle.
 * The alpha is the one setting this class adds to the base record and to copies.
 */
#include "vdp/pxwatermaskshape.h"

#include "archive.h"
#include "property/fopropids.h"
#include "vdp/pxvdpsupport.h"
#include "geometry/foclamped.h"

IMPLEMENT_SERIAL(CPXWaterMaskShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

CPXWaterMaskShape::CPXWaterMaskShape()
{
    SetShapeType(kTypeId);
    FOInitSecurityTextShape(this, CString(u"Water Mask Text!"));
}

CPXWaterMaskShape::CPXWaterMaskShape(const CPXWaterMaskShape& other)
    : CFODrawPortsShape(other), m_nAlpha(other.m_nAlpha)
{
}

CPXWaterMaskShape::~CPXWaterMaskShape() = default;

CFODrawShape* CPXWaterMaskShape::Copy() const { return new CPXWaterMaskShape(*this); }

void CPXWaterMaskShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(kFormat) << static_cast<LONG>(m_nAlpha);
    } else {
        // Both values must be read in the order they were stored, or the archive position is wrong
        // for whatever follows.
        LONG nFormat = 0;
        LONG nAlpha = 0;
        ar >> nFormat >> nAlpha;
        m_nAlpha = nAlpha;
    }
}

void CPXWaterMaskShape::Create(const CRect& rect, const CString& strCaption)
{
    FOSetRectPoints(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CPXWaterMaskShape::OnDrawFlat(CDC* pDC) { FOFillShapePolygon(this, pDC); }

void CPXWaterMaskShape::OnDraw3d(CDC* pDC) { FOFillShapePolygon(this, pDC); }

// The colour handed in is not used: a shadow pass draws in the font colour too.
void CPXWaterMaskShape::DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT, const COLORREF*,
                                        const BOOL*, const BOOL*)
{
    if (!pDC || strText.IsEmpty())
        return;
    COLORREF crFont = 0;
    GetPropColor(crFont, P_ID_FONT_COLOR);
    // Masking keeps the low byte: the default 123 gives about 48 percent opacity, and 300 would
    // wrap to 44.
    const Gdiplus::SolidBrush brush(Gdiplus::Color::FromCOLORREF(crFont, static_cast<BYTE>(m_nAlpha & 0xFF)));
    FOShapeGraphics g(pDC);
    if (const int nAngle = GetRotateAngle()) {
        const auto cx = static_cast<Gdiplus::REAL>(FOMidClamped(rect.left, rect.right));
        const auto cy = static_cast<Gdiplus::REAL>(FOMidClamped(rect.top, rect.bottom));
        // GDI+ prepends each transform, so the last call acts first: a point moves to the origin,
        // turns, and moves back. The angle is in tenths of a degree, so 450 turns by 45 degrees.
        g->TranslateTransform(cx, cy);
        g->RotateTransform(static_cast<Gdiplus::REAL>(nAngle * 0.1));
        g->TranslateTransform(-cx, -cy);
    }
    FOApplyTextAlignment(this, m_format);
    // The format outlives the call, so the no-wrap bit has to be cleared as well as set; other
    // flags stay as they were.
    INT nFlags = m_format.GetFormatFlags();
    if (GetPropMultiLine())
        nFlags &= ~Gdiplus::StringFormatFlagsNoWrap;
    else
        nFlags |= Gdiplus::StringFormatFlagsNoWrap;
    if (const Gdiplus::Status s = m_format.SetFormatFlags(nFlags); s != Gdiplus::Ok)
        m_nFormatStatus = s;
    const CRect rc = GetBoundRect();
    // Width and height are subtracted as floats, so far-apart edges cannot overflow an integer.
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                                static_cast<Gdiplus::REAL>(rc.right) - static_cast<Gdiplus::REAL>(rc.left),
                                static_cast<Gdiplus::REAL>(rc.bottom) - static_cast<Gdiplus::REAL>(rc.top));
    g->DrawString(strText.GetString(), strText.GetLength(), FOGetShapeTextFont(this), layout, &m_format, &brush);
}
