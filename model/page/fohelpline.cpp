#include "page/fohelpline.h"

#include "archive.h"
#include "dc.h"

IMPLEMENT_SERIAL(CFOPHelpLine, CObject, 1 | VERSIONABLE_SCHEMA)

void CFOPHelpLine::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_ptPosition.x) << static_cast<LONG>(m_ptPosition.y);
        ar << static_cast<LONG>(m_nKind) << static_cast<LONG>(m_bLocked);
    } else {
        LONG x = 0, y = 0, nKind = 0, nLocked = 0;
        ar >> x >> y >> nKind >> nLocked;
        m_ptPosition = CPoint(x, y);
        m_nKind = nKind;
        m_bLocked = nLocked;
    }
}

BOOL CFOPHelpLine::HitTest(const CPoint& point, int t) const
{
    const int gx = m_ptPosition.x, gy = m_ptPosition.y;
    const BOOL bOnVertical = point.x >= gx - t && point.x <= gx + t + 1;
    const BOOL bOnHorizontal = point.y >= gy - t && point.y <= gy + t + 1;
    switch (m_nKind) {
    case kVertical:
        return bOnVertical;
    case kHorizontal:
        return bOnHorizontal;
    default: {
        const BOOL bNearX = point.x >= gx - 4 * t && point.x <= gx + 4 * t + 1;
        const BOOL bNearY = point.y >= gy - 4 * t && point.y <= gy + 4 * t + 1;
        return (bOnVertical && bNearY) || (bOnHorizontal && bNearX);
    }
    }
}

void CFOPHelpLine::Draw(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo) const
{
    if (!pDC)
        return;
    if (m_nKind != kHorizontal) {
        pDC->MoveTo(m_ptPosition.x, ptFrom.y);
        pDC->LineTo(m_ptPosition.x, ptTo.y);
    }
    if (m_nKind != kVertical) {
        pDC->MoveTo(ptFrom.x, m_ptPosition.y);
        pDC->LineTo(ptTo.x, m_ptPosition.y);
    }
}
