// How a link looks and is hit: the line ending at the bases of its arrows, the arrows, the
// label at the middle of the path with its background and border, the shadow, highlight and
// tracking drawings, the outline, the vertex handles and snapping to segment middles.
#include "dc.h"
#include "figures/foarrowline.h"
#include "geom/fogeom.h"
#include "geometry/foarea.h"
#include "geometry/foclamped.h"
#include "geometry/fomatrix.h"
#include "links/folinkshape.h"
#include "property/fogdiobjects.h"
#include "proxy/visualproxy.h"
#include "shape/folineshadow.h"
#include "shape/fostoredrange.h"
#include "shape/foshapehandle.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The highlight pen every link shares, and the colour it is made with; a pen still held at
// exit is given back.
CFOPenObject* g_pLinkHighlightPen = nullptr;
// The shared pen takes this colour when it is made, so a change shows only in the next pen made; 0
// is black.
COLORREF g_crLinkHighlight = 0;

struct LinkHighlightPenRelease {
    ~LinkHighlightPenRelease()
    {
        if (g_pLinkHighlightPen)
            g_pLinkHighlightPen->Release();
        g_pLinkHighlightPen = nullptr;
    }
};
// Exists for its destructor alone, which runs at program exit and gives back the one reference
// held in g_pLinkHighlightPen.
const LinkHighlightPenRelease kLinkHighlightPenRelease;

// Answers a pen object that carries one reference for the caller, who has to Release it.
CFOPenObject* LinkInternPen(int nWidth, COLORREF crColor)
{
    FOPPenDesc desc;
    desc.m_nPenStyle = 0;
    desc.m_nWidth = nWidth;
    desc.m_crColor = crColor;
    auto* pNew = new CFOPenObject;
    pNew->AddRef();
    pNew->SetDesc(desc);
    CFOPenObject* pShared = FOGetPenCache()->FindOrAdd(pNew);
    // The cache may answer pNew itself, so the result gains its reference before pNew loses one;
    // in the other order the pen could be destroyed in between.
    pShared->AddRef();
    pNew->Release();
    return pShared;
}

void LinkSetAlpha(int nValue)
{
    // Only the low byte survives the cast: 255 stays 255, while 256 would become 0.
    const BYTE nAlpha = static_cast<BYTE>(nValue);
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
}

}  // namespace

// A highlight pen already held keeps its old colour until DeleteTrackPen drops it and the next
// highlight makes a new one.
void CFOLinkShape::SetHighlightColor(COLORREF crColor) { g_crLinkHighlight = crColor; }

COLORREF CFOLinkShape::GetHighlightColor() { return g_crLinkHighlight; }

// --- Outline and bounds

void CFOLinkShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    pArea->Clear();
    if (m_nPointCount > 0) {
        pArea->SetPoints(m_points.data(), m_nPointCount, CFOArea::kPolyline);
        m_arrows.AppendHitArea(*pArea, m_points.data(), m_nPointCount);
    }
    CRect rc = pArea->GetBoundRect();
    // A flat area, say from y 50 to y 50, becomes 50 to 51 and is no longer empty. The clamped sum
    // keeps a coordinate at the int limit from wrapping round.
    rc.right = FOAddClamped(rc.right, 1);
    rc.bottom = FOAddClamped(rc.bottom, 1);
    // The label is added after the path bounds are known, and only the widened rectangle is stored
    // in m_rcPosition.
    ExpandForLabel(rc);
    m_rcPosition = rc;
    SetRectDirty();
    ResetTrackPoints();
}

void CFOLinkShape::GetCurrentPointsRect(CRect& rect)
{
    CFODrawShape::GetCurrentPointsRect(rect);
    if (m_rcLabelFrame.IsRectEmpty())
        return;
    // Taken side by side instead of with UnionRect, which ignores empty rectangles and would lose
    // a straight link whose path has no width or height.
    rect.SetRect(std::min(rect.left, m_rcLabelFrame.left), std::min(rect.top, m_rcLabelFrame.top),
                 std::max(rect.right, m_rcLabelFrame.right), std::max(rect.bottom, m_rcLabelFrame.bottom));
}

void CFOLinkShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    polygons.Insert(FOPSimplePolygon(m_points.empty() ? nullptr : m_points.data(), nullptr, m_nPointCount, FALSE),
                    0xFFFF);
}

void CFOLinkShape::AddResizeHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    for (int i = 0; i < m_nPointCount; ++i)
        pList->AddHandle(new CFOShapeHandle(CPoint(m_points[static_cast<std::size_t>(i)]), 9));
}

// Without a hit ptResult is the point passed in, so the caller can use it whatever the answer is.
BOOL CFOLinkShape::SnapToBoundRect(CPoint& ptResult, const CPoint& point)
{
    ptResult = point;
    if (m_nPointCount < 2)
        return FALSE;
    const int t = GetHandleSize();
    BOOL bFound = FALSE;
    int nBestX = 0, nBestY = 0;
    for (int i = 0; i + 1 < m_nPointCount; ++i) {
        const POINT& a = m_points[static_cast<std::size_t>(i)];
        const POINT& b = m_points[static_cast<std::size_t>(i) + 1];
        const CPoint m(FORound((a.x + b.x) * 0.5), FORound((a.y + b.y) * 0.5));
        const int ax = std::abs(point.x - m.x), ay = std::abs(point.y - m.y);
        if (ax > t || ay > t)
            continue;
        // A later middle replaces the found one only when it is nearer on both axes. After a hit 3
        // and 3 away, one 2 and 4 away is passed over, and so is an equally near one.
        if (!bFound || (ax < nBestX && ay < nBestY)) {
            bFound = TRUE;
            nBestX = ax;
            nBestY = ay;
            ptResult = m;
        }
    }
    return bFound;
}

// --- Label

CRect CFOLinkShape::LabelFrameFor(CDC* pDC, const CString& strText, const CPoint& ptCentre)
{
    // Wide enough that the caption never wraps.
    CRect rcLayout = GetBoundRect();
    // With a handle size of 6 the layout rectangle grows by 120000 on each side.
    const int nGrow = 20000 * GetHandleSize();
    rcLayout.InflateRect(nGrow, nGrow);
    CSize size(0, 0);
    int nLineHeight = 0;
    MeasureText(size, pDC, strText, rcLayout, nLineHeight);
    // Two units of margin on each side: a text of 40 x 12 gets a frame of 44 x 16, starting 22
    // left of and 8 above the centre.
    const int w = size.cx + 4, h = size.cy + 4;
    // A label is laid out within the layout range, wherever the link lies.
    const int left = FOLayoutCoordinate(ptCentre.x) - w / 2, top = FOLayoutCoordinate(ptCentre.y) - h / 2;
    return CRect(left, top, left + w, top + h);
}

void CFOLinkShape::GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag)
{
    // Measured afresh at the current middle of the path; the stored m_rcLabelFrame is neither used
    // nor changed here.
    rect = LabelFrameFor(pDC, GetDrawText(), GetPathMidPoint());
    nFlag = 0;
}

void CFOLinkShape::DrawLinkLabel(CDC* pDC) { DrawLinkLabel(pDC, GetDrawText()); }

void CFOLinkShape::DrawLinkLabel(CDC* pDC, const CString& strText)
{
    DrawLinkLabelAt(pDC, GetPathMidPoint(), TRUE, 0, CPoint(), strText);
}

void CFOLinkShape::DrawLinkLabelAt(CDC* pDC, const CPoint& ptCentre, BOOL bBox, int nAngle, const CPoint& ptPivot)
{
    DrawLinkLabelAt(pDC, ptCentre, bBox, nAngle, ptPivot, GetDrawText());
}

void CFOLinkShape::DrawLinkLabelAt(CDC* pDC, const CPoint& ptCentre, BOOL bBox, int nAngle, const CPoint& ptPivot,
                                   const CString& strText)
{
    // The centre and frame are stored even when no box is drawn, because GetCurrentPointsRect adds
    // the frame to the bounds of the link.
    m_ptLabel = ptCentre;
    m_rcLabelFrame = LabelFrameFor(pDC, strText, m_ptLabel);
    if (bBox && m_bLabelBackground && !strText.IsEmpty()) {
        const int nSaved = pDC->SaveDC();
        if (GetLabelBorder()) {
            // The pen is made at the first bordered box and then kept, so the shape holds the
            // reference that LinkInternPen hands out.
            if (!m_pLabelPen)
                m_pLabelPen = LinkInternPen(1, 0);
            pDC->SelectObject(m_pLabelPen->GetPen());
        } else {
            // Without a border the polygon is still filled, but no edge is drawn round it.
            pDC->SelectStockObject(NULL_PEN);
        }
        const CRect& r = m_rcLabelFrame;
        POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        if (nAngle != 0) {
            CFOMatrix turn;
            if (CFOMatrix* pMatrix = GetMatrix())
                turn = *pMatrix;
            // Moving the pivot to the origin, turning and moving back leaves the pivot in place;
            // these steps come on top of the shape's own matrix. Only the corners are turned, and
            // m_rcLabelFrame keeps the upright rectangle.
            turn.Translate(-ptPivot.x, -ptPivot.y);
            turn.Rotate(nAngle);
            turn.Translate(ptPivot.x, ptPivot.y);
            turn.TransformPoints(corners, 4);
        }
        FillPolygon(pDC, corners, 4, GetBkColor(), GetPatternColor(), GetBrushType());
        pDC->RestoreDC(nSaved);
    }
    // The text in the box, not in the bounds of the path.
    CRect rc = m_rcLabelFrame;
    rc.NormalizeRect();
    const BOOL bOutline = FALSE;
    DrawLabel(pDC, rc, &bOutline);
}

// --- Drawing

void CFOLinkShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Stale bounds are renewed before anything is painted, and the flag is then cleared so that
    // later paints skip the work.
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    DrawShadowAndBody(pDC);
    RestoreDrawDCAlias(pDC);
}

void CFOLinkShape::PrepareShadowDC(CDC* pDC) { FOPrepareLineShadowDC(this, pDC); }

void CFOLinkShape::OnDrawShadow(CDC* pDC)
{
    if (!pDC || m_nPointCount < 1)
        return;
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    // m_nPointCount, not the size of the vector, says how many points count. The copy is shifted
    // so that the link's own points stay as they are.
    std::vector<POINT> shadow(m_points.begin(), m_points.begin() + m_nPointCount);
    for (POINT& pt : shadow) {
        pt.x = FOAddClamped(pt.x, dx);
        pt.y = FOAddClamped(pt.y, dy);
    }
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    LinkSetAlpha(GetPropTransparentValue());
    FOGetVisualProxy()->DrawPolyline(pDC, shadow.data(), m_nPointCount);
    // The arrows get the unshifted points together with the offset, whereas the line was shifted
    // above.
    m_arrows.DrawShadow(pDC, m_points.data(), m_nPointCount, dx, dy);
    pDC->SetBkMode(nOldMode);
}

void CFOLinkShape::DrawLinkBody(CDC* pDC)
{
    if (!pDC || m_nPointCount < 1)
        return;
    // The line is drawn from the shortened copy, but the arrows from the full points, so their
    // tips stay at the true ends. The label comes last and covers the line beneath it.
    std::vector<POINT> line = GetShortenedPoints();
    FODrawClearPolyline(pDC, line.data(), m_nPointCount, GetPropTransparentValue());
    DrawLinkArrows(pDC);
    DrawLinkLabel(pDC);
}

std::vector<POINT> CFOLinkShape::GetShortenedPoints()
{
    std::vector<POINT> line(m_points.begin(), m_points.begin() + m_nPointCount);
    m_arrows.ShortenEnds(*this, line.data(), m_nPointCount);
    return line;
}

void CFOLinkShape::DrawLinkArrows(CDC* pDC)
{
    if (pDC && m_nPointCount > 0)
        m_arrows.Draw(pDC, m_points.data(), m_nPointCount);
}

void CFOLinkShape::OnDrawFlat(CDC* pDC) { DrawLinkBody(pDC); }

void CFOLinkShape::OnDraw3d(CDC* pDC) { DrawLinkBody(pDC); }

CPen* CFOLinkShape::GetSharedHighlightPen()
{
    // Width and colour are fixed when the pen is made: a link of width 1 asking first gives a pen
    // of width 5, which serves the links asking after it.
    if (!g_pLinkHighlightPen)
        g_pLinkHighlightPen = LinkInternPen(GetLineWidth() + 4, g_crLinkHighlight);
    return g_pLinkHighlightPen->GetPen();
}

void CFOLinkShape::DrawHighlight(CDC* pDC)
{
    if (!pDC || m_nPointCount < 1)
        return;
    CPen* pOld = pDC->SelectObject(GetSharedHighlightPen());
    std::vector<POINT> line(m_points.begin(), m_points.begin() + m_nPointCount);
    FOGetVisualProxy()->DrawPolyline(pDC, line.data(), m_nPointCount);
    // The old pen goes back into the DC because the highlight pen is shared and may be released
    // later, which must not happen while it is selected.
    pDC->SelectObject(pOld);
}

void CFOLinkShape::DeleteTrackPen()
{
    CFODrawShape::DeleteTrackPen();
    // Drops the pen for all links at once; GetSharedHighlightPen makes it again on demand with the
    // colour then set.
    if (g_pLinkHighlightPen) {
        g_pLinkHighlightPen->Release();
        g_pLinkHighlightPen = nullptr;
    }
}

void CFOLinkShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC || m_nTrackPointCount < 1)
        return;
    // Tracking draws the full line up to the end points, without shortening it for arrows.
    pDC->Polyline(m_trackPoints.data(), m_nTrackPointCount);
    if (!GetStartArrow() && !GetEndArrow())
        return;
    const int nSaved = pDC->SaveDC();
    // With no brush the tracking arrows stay hollow; RestoreDC brings the caller's brush back.
    pDC->SelectStockObject(NULL_BRUSH);
    m_arrows.DrawTracking(pDC, m_trackPoints.data(), m_nTrackPointCount);
    pDC->RestoreDC(nSaved);
}
