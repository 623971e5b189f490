/*
 * Keeps up to two heap-allocated arrow objects in step with the shape they belong to and puts them
 * on the ends of its line. Style, size and colour flow one way, from the shape's properties
 * through Refresh into the objects, and a changed style replaces the object by way of SetType and
 * Set. Each drawing or hit-area pass places an arrow on the given points before using it, so a
 * position left by an earlier pass does not matter. An end may be empty, and the passes then skip
 * it.
 */
#include "figures/foarrowends.h"

#include "archive.h"
#include "figures/foarrowstyles.h"
#include "geometry/foarea.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/fodrawshape.h"

#include <memory>

FOArrowEnds::~FOArrowEnds()
{
    delete m_pArrows[kStart];
    delete m_pArrows[kEnd];
}

void FOArrowEnds::Set(End end, CFOBaseEndObject* pArrow)
{
    // Storing the object already held must not reach the delete, or the end would keep a pointer
    // to freed memory.
    if (m_pArrows[end] == pArrow)
        return;
    delete m_pArrows[end];
    m_pArrows[end] = pArrow;
}

void FOArrowEnds::SetType(CFODrawShape& owner, End end, int nStyle)
{
    // The old arrow goes first, so a style outside the range or a failed allocation in
    // FONewArrowObject leaves the end empty. The property takes the number in either case.
    Set(end, nullptr);
    FOPPropertyValue value;
    value.SetInt(nStyle);
    owner.SetPropValue(end == kStart ? P_ID_STARTARROW : P_ID_ENDARROW, value);
    if (nStyle < 1 || nStyle > kFOArrowStyleCount)
        return;
    Set(end, FONewArrowObject(nStyle));
}

void FOArrowEnds::Recreate(CFODrawShape& owner)
{
    Set(kStart, nullptr);
    Set(kEnd, nullptr);
    Refresh(owner);
}

void FOArrowEnds::Refresh(CFODrawShape& owner)
{
    Refresh(owner, kStart);
    Refresh(owner, kEnd);
}

void FOArrowEnds::Refresh(CFODrawShape& owner, End end)
{
    const int nLineWidth = owner.GetLineWidth();
    const BOOL bStart = end == kStart;
    // Width 5 and length 6 stand wherever GetPropInt leaves its argument unchanged. With them and
    // a line width of 2 the arrow gets width 5 + 2 = 7 and length 6 + 2 * 2 = 10.
    int nStyle = 0, nWidth = 5, nLength = 6;
    owner.GetPropInt(nStyle, bStart ? P_ID_STARTARROW : P_ID_ENDARROW);
    owner.GetPropInt(nWidth, bStart ? P_ID_STARTARROWWIDTH : P_ID_ENDARROWWIDTH);
    owner.GetPropInt(nLength, bStart ? P_ID_STARTARROWLENGTH : P_ID_ENDARROWLENGTH);
    // Made again only when the class differs, so that the pen and brush stay cached.
    CFOBaseEndObject* pOld = m_pArrows[end];
    // A style without a class gives null here, which no existing object matches, so SetType then
    // removes the arrow.
    if (!pOld || pOld->GetRuntimeClass() != FOGetArrowStyleClass(nStyle))
        SetType(owner, end, nStyle);
    // Read again because SetType may have deleted the object behind pOld.
    CFOBaseEndObject* pArrow = m_pArrows[end];
    if (!pArrow)
        return;
    pArrow->m_nWidth = nWidth + nLineWidth;
    pArrow->m_nLength = nLength + 2 * nLineWidth;
    if (pArrow->m_crLine != owner.GetLineColor())
        pArrow->SetLineColor(owner.GetLineColor());
    pArrow->m_nTransparency = static_cast<BYTE>(owner.GetPropTransparentValue());
    if (pArrow->m_nPenWidth != nLineWidth)
        pArrow->SetLineWidth(nLineWidth);
    pArrow->m_crBack = owner.GetBkColor();
}

void FOArrowEnds::ShortenEnds(CFODrawShape& owner, POINT* pPoints, int nCount) const
{
    // The points are changed in place, so a caller that still needs the true ends passes a copy,
    // as FODrawLineBody does.
    if (!pPoints || nCount < 2)
        return;
    if (const CFOBaseEndObject* pStart = m_pArrows[kStart]) {
        CPoint pt(pPoints[0]);
        owner.MoveAlongFirstSegment(pt, &pStart->m_nLength);
        pPoints[0] = pt;
    }
    if (const CFOBaseEndObject* pEnd = m_pArrows[kEnd]) {
        CPoint pt(pPoints[nCount - 1]);
        owner.MoveAlongLastSegment(pt, &pEnd->m_nLength);
        pPoints[nCount - 1] = pt;
    }
}

void FOArrowEnds::Place(End end, const POINT* pPoints, int nCount, int dx, int dy)
{
    // The callers have checked that this end holds an arrow and that there are at least two
    // points. With exactly two, both arrows use the same segment in opposite directions.
    CFOBaseEndObject* pArrow = m_pArrows[end];
    const POINT& tip = end == kStart ? pPoints[0] : pPoints[nCount - 1];
    const POINT& base = end == kStart ? pPoints[1] : pPoints[nCount - 2];
    pArrow->SetDirectionPointsXY(tip.x + dx, tip.y + dy, base.x + dx, base.y + dy);
}

void FOArrowEnds::Draw(CDC* pDC, const POINT* pPoints, int nCount)
{
    if (!pDC || !pPoints || nCount < 2)
        return;
    for (End end : {kStart, kEnd})
        if (m_pArrows[end]) {
            Place(end, pPoints, nCount, 0, 0);
            m_pArrows[end]->Draw(pDC);
        }
}

void FOArrowEnds::DrawShadow(CDC* pDC, const POINT* pPoints, int nCount, int dx, int dy)
{
    if (!pDC || !pPoints || nCount < 2)
        return;
    for (End end : {kStart, kEnd})
        if (m_pArrows[end]) {
            // The offset is added while placing, so the caller passes the unmoved points.
            Place(end, pPoints, nCount, dx, dy);
            m_pArrows[end]->FillOutline(pDC);
        }
}

void FOArrowEnds::DrawTracking(CDC* pDC, const POINT* pPoints, int nCount)
{
    if (!pDC || !pPoints || nCount < 2)
        return;
    for (End end : {kStart, kEnd})
        if (m_pArrows[end]) {
            Place(end, pPoints, nCount, 0, 0);
            m_pArrows[end]->DrawOutline(pDC);
        }
}

void FOArrowEnds::AppendHitArea(CFOArea& area, const POINT* pPoints, int nCount)
{
    if (!pPoints || nCount < 2)
        return;
    for (End end : {kStart, kEnd})
        if (m_pArrows[end]) {
            Place(end, pPoints, nCount, 0, 0);
            CFOArea arrowArea;
            m_pArrows[end]->AppendOutline(&arrowArea);
            area.Append(arrowArea);
        }
}

void FOArrowEnds::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // An empty end is written too, because loading reads two entries in this order.
        ar.WriteObject(m_pArrows[kStart]);
        ar.WriteObject(m_pArrows[kEnd]);
        return;
    }
    // Both read before either is replaced.
    const CRuntimeClass* pClass = RUNTIME_CLASS(CFOBaseEndObject);
    // If the second read throws, the first object is freed by its smart pointer and the shape
    // keeps its present arrows.
    std::unique_ptr<CFOBaseEndObject> pStart(static_cast<CFOBaseEndObject*>(ar.ReadOwnedObject(pClass)));
    std::unique_ptr<CFOBaseEndObject> pEnd(static_cast<CFOBaseEndObject*>(ar.ReadOwnedObject(pClass)));
    Set(kStart, pStart.release());
    Set(kEnd, pEnd.release());
}
