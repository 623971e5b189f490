// The stored form of a link: the draw shape part, the arrows, the end numbers and the
// auto-route flag, with the label point and reserved words of older formats.
#include "archive.h"
#include "links/folinkshape.h"

namespace {

// The first format without the label point, and the first without the reserved words.
constexpr int kLinkFormatNoLabelPoint = 18;
constexpr int kLinkFormatNoReserved = 19;

LONG LinkReadLong(CArchive& ar)
{
    LONG n = 0;
    ar >> n;
    return n;
}

}  // namespace

void CFOLinkShape::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        m_arrows.Serialize(ar);
        StoreEndNumbers();
        ar << static_cast<LONG>(m_nStartShapeNumber) << static_cast<LONG>(m_nEndShapeNumber)
           << static_cast<LONG>(m_nStartPortNumber) << static_cast<LONG>(m_nEndPortNumber);
        ar << static_cast<LONG>(m_nAutoLayoutState);
        return;
    }
    const int v = GetStoredFormat();
    m_arrows.Serialize(ar);
    if (v < kLinkFormatNoLabelPoint) {
        const LONG x = LinkReadLong(ar);
        m_ptLabel = CPoint(x, LinkReadLong(ar));
    }
    if (v < kLinkFormatNoReserved) {
        LinkReadLong(ar);
        LinkReadLong(ar);
    }
    m_nStartShapeNumber = LinkReadLong(ar);
    m_nEndShapeNumber = LinkReadLong(ar);
    m_nStartPortNumber = LinkReadLong(ar);
    m_nEndPortNumber = LinkReadLong(ar);
    if (v < kLinkFormatNoReserved)
        LinkReadLong(ar);
    m_nAutoLayoutState = LinkReadLong(ar);
    // The page attaches the ends again by the numbers.
    m_pStartPort = m_pEndPort = nullptr;
}
