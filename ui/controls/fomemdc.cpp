// The off-screen DCs of the flat controls.
#include "controls/fomemdc.h"

// Collects a control's painting in a bitmap and copies it to the target in the destructor, so the
// target DC must outlive this object.
IMPLEMENT_DYNAMIC(CFOComboMemDC, CDC)
IMPLEMENT_DYNAMIC(CFOButtonMemDC, CDC)

CFOControlMemDC::CFOControlMemDC(CDC* pTarget, const RECT* pArea, COLORREF crFill) : m_pTarget(pTarget)
{
    if (!pTarget)
        return;
    if (pArea && !CRect(*pArea).IsRectEmpty())
        m_rcArea = *pArea;
    else
        pTarget->GetClipBox(&m_rcArea);
    if (m_rcArea.IsRectEmpty() || !CreateCompatibleDC(pTarget) ||
        !m_bitmap.CreateCompatibleBitmap(pTarget, m_rcArea.Width(), m_rcArea.Height()))
        return;
    SetMapMode(pTarget->GetMapMode());
    m_pOldBitmap = SelectObject(&m_bitmap);
    // Callers draw in the target's coordinates. The destructor resets the origin, because its copy
    // reads the bitmap from 0, 0.
    SetWindowOrg(m_rcArea.left, m_rcArea.top);
    if (crFill != 0xFFFFFFFF)
        FillSolidRect(&m_rcArea, crFill);
    m_bValid = 1;
}

CFOControlMemDC::~CFOControlMemDC()
{
    if (!m_bValid)
        return;
    SetWindowOrg(0, 0);
    m_pTarget->BitBlt(m_rcArea.left, m_rcArea.top, m_rcArea.Width(), m_rcArea.Height(), this, 0, 0, SRCCOPY);
    SelectObject(m_pOldBitmap);
}
