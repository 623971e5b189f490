/*
 * Draws the value of an edit box as styled, mirrored text. The base class does the box's own
 * drawing, and DrawEditContent replaces its plain text with the styled member's output.
 */
#include "vdp/pxtextmirrorshape.h"

#include "property/fopropids.h"
#include "vdp/pxvdpsupport.h"

IMPLEMENT_SERIAL(CPXTextMirrorShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)

CPXTextMirrorShape::CPXTextMirrorShape() : m_style(2, 0)
{
    SetShapeType(kTypeId);
    FOInitSecurityTextShape(this, CString(u"Mirror Text!"));
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
}

CPXTextMirrorShape::CPXTextMirrorShape(const CPXTextMirrorShape& other) : CFOEditBoxShape(other), m_style(2, 0)
{
    m_style.CopyFrom(other.m_style);
}

CPXTextMirrorShape::~CPXTextMirrorShape() = default;

CFODrawShape* CPXTextMirrorShape::Copy() const { return new CPXTextMirrorShape(*this); }

void CPXTextMirrorShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    m_style.Serialize(ar);
}

void CPXTextMirrorShape::OnDrawFlat(CDC* pDC) { CFOEditBoxShape::OnDrawFlat(pDC); }

void CPXTextMirrorShape::OnDraw3d(CDC* pDC)
{
    // While the flag is set DrawEditContent returns at once, so a content call from the base
    // drawing paints nothing that the fill below would cover. The text is then drawn once, on top.
    m_bHoldContent = TRUE;
    CFOEditBoxShape::OnDraw3d(pDC);
    m_bHoldContent = FALSE;
    FOFillShapePolygon(this, pDC);
    DrawEditContent(pDC);
}

void CPXTextMirrorShape::DrawEditContent(CDC* pDC)
{
    if (m_bHoldContent)
        return;
    const CRect rcBound = GetBoundRect();
    m_style.Draw(pDC, this, GetDrawText(), rcBound);
}
