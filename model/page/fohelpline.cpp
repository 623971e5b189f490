#include "page/fohelpline.h"

#include "archive.h"
#include "dc.h"

#include <atomic>

IMPLEMENT_SERIAL(CFOPHelpLine, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

// Half the length of a point guide's cross, in device pixels.
constexpr int kHlnCrossHalf = 15;

// The segments drawn with the white pen, then again with the pen the DC had.
void HlnStrokeTwice(CDC* pDC, const CPoint (*pSegments)[2], int nSegments)
{
    CGdiObject* pOld = pDC->SelectStockObject(WHITE_PEN);
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (int i = 0; i < nSegments; ++i) {
            pDC->MoveTo(pSegments[i][0]);
            pDC->LineTo(pSegments[i][1]);
        }
        if (nPass == 0 && pOld)
            pDC->SelectObject(pOld);
    }
}

}  // namespace

UINT CFOPHelpLine::NextSerial()
{
    static std::atomic<UINT> s_nNext{0};
    return ++s_nNext;
}

CFOPHelpLine& CFOPHelpLine::operator=(const CFOPHelpLine& other)
{
    m_ptPosition = other.m_ptPosition;
    m_nKind = other.m_nKind;
    m_bLocked = other.m_bLocked;
    return *this;
}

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
    case kPoint: {
        const BOOL bNearX = point.x >= gx - 4 * t && point.x <= gx + 4 * t + 1;
        const BOOL bNearY = point.y >= gy - 4 * t && point.y <= gy + 4 * t + 1;
        return (bOnVertical || bOnHorizontal) && bNearX && bNearY;
    }
    default:
        return FALSE;
    }
}

void CFOPHelpLine::Draw(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo) const
{
    if (!pDC)
        return;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    if (!pDC->IsPrinting()) {
        const int x = m_ptPosition.x, y = m_ptPosition.y;
        switch (m_nKind) {
        case kVertical: {
            const CPoint segment[1][2] = {{CPoint(x, ptFrom.y), CPoint(x, ptTo.y)}};
            HlnStrokeTwice(pDC, segment, 1);
            break;
        }
        case kHorizontal: {
            const CPoint segment[1][2] = {{CPoint(ptFrom.x, y), CPoint(ptTo.x, y)}};
            HlnStrokeTwice(pDC, segment, 1);
            break;
        }
        case kPoint: {
            // The cross keeps its size at any zoom: drawn in device pixels.
            CPoint p = m_ptPosition;
            pDC->LPtoDP(&p);
            const int nSaved = pDC->SaveDC();
            pDC->SetMapMode(MM_TEXT);
            pDC->SetWindowOrg(0, 0);
            pDC->SetViewportOrg(0, 0);
            const int d = kHlnCrossHalf;
            const CPoint cross[2][2] = {{CPoint(p.x - d, p.y), CPoint(p.x + d, p.y)},
                                        {CPoint(p.x, p.y - d), CPoint(p.x, p.y + d)}};
            HlnStrokeTwice(pDC, cross, 2);
            pDC->RestoreDC(nSaved);
            break;
        }
        default:
            break;
        }
    }
    pDC->SetBkMode(nOldMode);
}
