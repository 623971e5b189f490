/*
 * Keeps a free line with a hit area derived from its ends, and references to selected path points.
 * The methods that change an end finish with UpdateArea, so hit tests and bounds can rely on the
 * area alone. Draw works in device pixels, while the offset variants show a moved line in the DC's
 * current mapping and leave the stored ends as they are. A path point reference resolves its
 * indices on construction, and the list holds heap copies of such references.
 */
#include "ports/folinehandle.h"

#include "archive.h"
#include "dc.h"
#include "lines/fopathshape.h"
#include "geometry/foclamped.h"

#include <vector>

IMPLEMENT_SERIAL(CFOPLineHandle, CObject, 1 | VERSIONABLE_SCHEMA)

// --- Line handle

CFOPLineHandle::CFOPLineHandle() = default;

void CFOPLineHandle::SetPoints(const CPoint& ptStart, const CPoint& ptEnd)
{
    m_ptStart = ptStart;
    m_ptEnd = ptEnd;
    m_bChanged = 1;
    UpdateArea();
}

void CFOPLineHandle::BuildArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    pArea->Clear();
    const POINT pts[2] = {m_ptStart, m_ptEnd};
    pArea->SetPoints(pts, 2, CFOArea::kPolyline);
}

void CFOPLineHandle::UpdateArea() { BuildArea(&m_area); }

CRect CFOPLineHandle::GetBoundRect() { return m_area.GetBoundRect(); }

BOOL CFOPLineHandle::HitTest(const CPoint& point, int nTolerance) { return m_area.HitTest(point.x, point.y, nTolerance); }

void CFOPLineHandle::MoveEnd(const CSize& szOffset, BOOL bStart)
{
    CPoint& pt = bStart ? m_ptStart : m_ptEnd;
    pt.Offset(szOffset.cx, szOffset.cy);
    UpdateArea();
}

void CFOPLineHandle::MoveBothEnds(const CSize& szOffset)
{
    m_ptStart.Offset(szOffset.cx, szOffset.cy);
    m_ptEnd.Offset(szOffset.cx, szOffset.cy);
    UpdateArea();
}

void CFOPLineHandle::DrawGrip(CDC* pDC, const CRect& rect)
{
    if (!pDC)
        return;
    CRect rc = rect;
    rc.right = FOAddClamped(rc.right, 1);
    rc.bottom = FOAddClamped(rc.bottom, 1);
    // Three device pixels turned into logical units, so the gap looks the same at any zoom. With
    // one unit per pixel, a rectangle from 0 to 11 grows to 12, the ellipse spans 3 to 9 and the
    // cross runs through 6.
    CSize inset(3, 3);
    pDC->DPtoLP(&inset);
    CRect rcEllipse = rc;
    rcEllipse.DeflateRect(inset.cx, inset.cy);
    pDC->Ellipse(&rcEllipse);
    const int yMid = FOMidClamped(rcEllipse.top, rcEllipse.bottom), xMid = FOMidClamped(rcEllipse.left, rcEllipse.right);
    pDC->MoveTo(rc.left, yMid);
    pDC->LineTo(rc.right, yMid);
    pDC->MoveTo(xMid, rc.top);
    pDC->LineTo(xMid, rc.bottom);
}

// Needs a DC that is not null, which its callers check, and draws in whatever mapping is current.
void CFOPLineHandle::DrawLine(CDC* pDC, const CPoint& a, const CPoint& b, const CSize& szHalf)
{
    pDC->MoveTo(a.x, a.y);
    pDC->LineTo(b.x, b.y);
    for (const CPoint& p : {a, b})
        DrawGrip(pDC, CRect(p.x - szHalf.cx, p.y - szHalf.cy, p.x + szHalf.cx, p.y + szHalf.cy));
}

void CFOPLineHandle::Draw(CDC* pDC, const CSize& szHalf)
{
    if (!pDC)
        return;
    POINT pts[2] = {m_ptStart, m_ptEnd};
    // The ends must be converted while the page mapping is still set; after the switch to MM_TEXT
    // below, their page position could no longer be worked out. The half size is not converted, so
    // the grips keep their pixel size at any zoom.
    pDC->LPtoDP(pts, 2);
    const int nSaved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    DrawLine(pDC, CPoint(pts[0]), CPoint(pts[1]), szHalf);
    pDC->RestoreDC(nSaved);
}

void CFOPLineHandle::DrawOffset(CDC* pDC, const CSize& szOffset, const CSize& szHalf)
{
    if (pDC)
        DrawLine(pDC, m_ptStart + szOffset, m_ptEnd + szOffset, szHalf);
}

void CFOPLineHandle::DrawStartOffset(CDC* pDC, const CSize& szOffset, const CSize& szHalf)
{
    if (pDC)
        DrawLine(pDC, m_ptStart + szOffset, m_ptEnd, szHalf);
}

void CFOPLineHandle::DrawEndOffset(CDC* pDC, const CSize& szOffset, const CSize& szHalf)
{
    if (pDC)
        DrawLine(pDC, m_ptStart, m_ptEnd + szOffset, szHalf);
}

// --- Path point references

FOPPathPointRef::FOPPathPointRef(int nPoint, CFOPathShape* pPath) : m_pPath(pPath), m_nPoint(nPoint)
{
    if (!m_pPath)
        return;
    // FALSE counts anchors only, TRUE below counts control points too, so the two index pairs can
    // differ for the same point.
    if (!m_pPath->GlobalToPolygonIndex(nPoint, m_nAnchorPolygon, m_nAnchorPosition, FALSE))
        m_nAnchorPolygon = m_nAnchorPosition = 0;
    if (m_pPath->GlobalToPolygonIndex(nPoint, m_nPolygon, m_nPosition, TRUE))
        m_bAnchor = !m_pPath->GetPathOutline().GetObject(m_nPolygon)->IsControlPoint(m_nPosition);
    else
        m_nPolygon = m_nPosition = 0;
    SetLastPosition();
}

FOPPathPointRef::FOPPathPointRef(int nPolygon, int nPosition, CFOPathShape* pPath)
    : m_pPath(pPath), m_nAnchorPolygon(nPolygon), m_nAnchorPosition(nPosition), m_nPolygon(nPolygon),
      m_nPosition(nPosition)
{
    if (!m_pPath)
        return;
    m_nPoint = m_pPath->ToGlobalPointIndex(nPolygon, nPosition);
    std::vector<POINT> points;
    m_pPath->CollectPointWithControls(points, nPolygon, nPosition);
    // The anchor flag comes from the number of points collected here, four or not, where the other
    // constructor asks the polygon.
    m_bAnchor = points.size() == 4;
    SetLastPosition();
}

void FOPPathPointRef::SetLastPosition()
{
    m_nLastPosition = 0;
    const FOPSimpleCompositePolygon& outline = m_pPath->GetPathOutline();
    // One closed polygon of 5 points gives 4; an open path or several polygons leave 0.
    if (outline.GetCount() == 1 && CFOPathShape::IsClosedKind(m_pPath->GetPathKind()))
        m_nLastPosition = static_cast<int>(outline.GetObject(0)->GetPointCount()) - 1;
}

BOOL FOPPathPointRef::HitTest(const CPoint& point, int nTolerance)
{
    if (!m_pPath)
        return FALSE;
    // The position is read from the path at each test, so a moved point is followed. For a point
    // at (100, 100) and tolerance 3 the square runs from 94 to 106: x = 94 hits, x = 106 misses.
    const CPoint c = m_pPath->GetPoint(m_nPoint);
    const CRect square(c.x - 2 * nTolerance, c.y - 2 * nTolerance, c.x + 2 * nTolerance, c.y + 2 * nTolerance);
    return square.PtInRect(point);
}

FOPPathPointRefList::FOPPathPointRefList() : m_refs(1024, 64, 64) {}

FOPPathPointRefList::~FOPPathPointRefList() { RemoveAll(); }

void FOPPathPointRefList::Add(const FOPPathPointRef& ref) { m_refs.Append(new FOPPathPointRef(ref)); }

FOPPathPointRef* FOPPathPointRefList::GetAt(int nIndex) const
{
    // A negative index is caught before the cast, which would turn it into a huge unsigned one.
    // The list still owns the result, which dies with RemoveAll.
    return nIndex < 0 ? nullptr : static_cast<FOPPathPointRef*>(m_refs.GetObject(static_cast<ULONG>(nIndex)));
}

void FOPPathPointRefList::RemoveAll()
{
    for (ULONG i = 0; i < m_refs.GetCount(); ++i)
        delete static_cast<FOPPathPointRef*>(m_refs.GetObject(i));
    m_refs.Clear();
}
