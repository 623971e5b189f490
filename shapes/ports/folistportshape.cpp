/*
 * Copies and stores a list port by handling the common port part first and then its four item
 * fields, which are read back in the order they were written.
 */
#include "ports/folistportshape.h"

#include "archive.h"

#include <new>

IMPLEMENT_SERIAL(CFOListPortShape, CFOPortShape, 0)

CFOListPortShape::CFOListPortShape(const CFOListPortShape& other) : CFOPortShape()
{
    // CopyFrom covers the port's own state and leaves the copy without links; the four fields
    // below are unknown to it.
    CopyFrom(other);
    m_nItemKey = other.m_nItemKey;
    m_nItemEnd = other.m_nItemEnd;
    m_bTopEdge = other.m_bTopEdge;
    m_bBottomEdge = other.m_bBottomEdge;
}

CFODrawShape* CFOListPortShape::Copy() const { return new (std::nothrow) CFOListPortShape(*this); }

void CFOListPortShape::Serialize(CArchive& ar)
{
    CFOPortShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nItemKey) << static_cast<LONG>(m_nItemEnd) << static_cast<LONG>(m_bTopEdge)
           << static_cast<LONG>(m_bBottomEdge);
        return;
    }
    LONG nKey = 0, nEnd = 0, nTop = 0, nBottom = 0;
    ar >> nKey >> nEnd >> nTop >> nBottom;
    m_nItemKey = nKey;
    m_nItemEnd = nEnd;
    m_bTopEdge = nTop;
    m_bBottomEdge = nBottom;
}
