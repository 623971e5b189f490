/*
 * Shows a caption in a gradient style by handing the text to a styled-text member instead of the
 * base class's drawing. Both drawing passes fill only the shape's polygon; the glyphs come from
 * DrawCaptionText, which passes the text and its rectangle on.
 */
#include "vdp/pxtextgradualshape.h"

#include "property/fopropids.h"
#include "vdp/pxvdpsupport.h"

IMPLEMENT_SERIAL(CPXTextGradualShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

CPXTextGradualShape::CPXTextGradualShape() : m_style(0, 2)
{
    SetShapeType(kTypeId);
    FOInitSecurityTextShape(this, CString(u"Gradual Color Text!"));
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
}

CPXTextGradualShape::CPXTextGradualShape(const CPXTextGradualShape& other) : CFODrawPortsShape(other), m_style(0, 2)
{
    // The member starts from the constructor's defaults and then takes the source's settings, so
    // Copy() carries just what CopyFrom transfers.
    m_style.CopyFrom(other.m_style);
}

CPXTextGradualShape::~CPXTextGradualShape() = default;

CFODrawShape* CPXTextGradualShape::Copy() const { return new CPXTextGradualShape(*this); }

void CPXTextGradualShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    // Base record first, style second, for loading and storing alike.
    m_style.Serialize(ar);
}

void CPXTextGradualShape::Create(const CRect& rect, const CString& strCaption)
{
    FOSetRectPoints(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CPXTextGradualShape::OnDrawFlat(CDC* pDC) { FOFillShapePolygon(this, pDC); }

void CPXTextGradualShape::OnDraw3d(CDC* pDC) { FOFillShapePolygon(this, pDC); }

void CPXTextGradualShape::DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT, const COLORREF*,
                                          const BOOL*, const BOOL*)
{
    m_style.Draw(pDC, this, strText, rect);
}
