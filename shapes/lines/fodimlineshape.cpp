/*
 * Draws, measures, hit-tests and stores a dimension between two points. The figure is never
 * stored: it is rebuilt from the two points and a signed offset, in base coordinates, and then
 * mapped through the shape's matrix. GetLayout says which figure points form lines and arrows, so
 * the drawing, hit-test and bounds code works from indices and also serves shapes with another
 * layout. A drag changes the tracking offset and the tracking points, while MoveAnchor and
 * MoveVertex commit the change. The anchor over P0 must be derived again whenever the points or
 * the offset change, since the bounds and the handle use it.
 */
#include "lines/fodimlineshape.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "figures/foarrowline.h"
#include "figures/fobaseendobject.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "lines/fopathshape.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"
#include "shape/fostoredrange.h"
#include "shape/folineshadow.h"

#include <cmath>
#include <vector>

FO_IMPLEMENT_FIGURE(CFODimLineShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

namespace {

// Moves a point at right angles to direction a. With a taken from P1 (100, 0) to P0 (0, 0) it is
// 180 degrees, so sine is 0, cosine is -1, and distance 20 gives (0, 20). A negative distance
// gives the other side, (0, -20).
POINT DimOffsetPoint(POINT from, double a, double d)
{
    return POINT{FORound(from.x + d * std::sin(a)), FORound(from.y - d * std::cos(a))};
}

void DimSetAlpha(CFODrawShape& shape)
{
    const BYTE nAlpha = static_cast<BYTE>(shape.GetPropTransparentValue() & 0xFF);
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
}


}  // namespace

// Both offsets start equal; the tracking offset parts from the committed one during a drag of the
// handle.
CFODimLineShape::CFODimLineShape() : m_dOffset(FODefaultDistance), m_dTrackOffset(FODefaultDistance)
{
    SetShapeType(kTypeId);
    SetFrameHandles(TRUE);
}

// The base is default-constructed and the assignment then does the copying, so the rules for
// rebuilding the arrows stand in one place.
CFODimLineShape::CFODimLineShape(const CFODimLineShape& other)
    : CFODrawShape(), m_dOffset(FODefaultDistance), m_dTrackOffset(FODefaultDistance)
{
    SetFrameHandles(TRUE);
    *this = other;
}

CFODimLineShape& CFODimLineShape::operator=(const CFODimLineShape& other)
{
    if (this == &other)
        return *this;
    CFODrawShape::operator=(other);
    // The arrow objects are not taken over from the other shape. The old ones are dropped and new
    // ones made from the arrow types among the other shape's properties, and UpdateCursor then
    // brings them up to date. The const_cast is there for property getters that are not const.
    m_arrows.Set(FOArrowEnds::kStart, nullptr);
    m_arrows.Set(FOArrowEnds::kEnd, nullptr);
    m_dOffset = other.m_dOffset;
    m_dTrackOffset = other.m_dTrackOffset;
    m_bShowCaption = other.m_bShowCaption;
    auto& source = const_cast<CFODimLineShape&>(other);
    SetStartArrowType(source.GetPropStartArrow());
    SetEndArrowType(source.GetPropEndArrow());
    UpdateCursor();
    return *this;
}

// The stored order is base class, base anchor, arrows, offset, flag, and both branches must keep
// it. The current anchor is not stored.
void CFODimLineShape::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    CPoint& base = m_anchors[kAnchorFirst][1];
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(base.x) << static_cast<LONG>(base.y);
        m_arrows.Serialize(ar);
        ar << static_cast<float>(m_dOffset);
        ar << static_cast<LONG>(m_bShowCaption);
        return;
    }
    // Anchor, offset and flag are read into locals and assigned after the last read, so an archive
    // exception on the way leaves these fields as they were.
    LONG x = 0, y = 0;
    ar >> x >> y;
    m_arrows.Serialize(ar);
    float fOffset = 0.0f;
    ar >> fOffset;
    // Older records hold one more word here. It must be consumed, or the show-caption flag would
    // be read from the wrong place.
    if (GetStoredFormat() < 19) {
        LONG nSkipped = 0;
        ar >> nSkipped;
    }
    LONG nShow = 0;
    ar >> nShow;
    // A NaN or infinite offset would spread into each figure point through DimOffsetPoint, so it
    // becomes 0.
    if (!std::isfinite(fOffset))
        fOffset = 0.0f;
    base = CPoint(x, y);
    m_dOffset = m_dTrackOffset = fOffset;
    m_bShowCaption = nShow;
    // The current anchor is the base anchor mapped through the matrix, so this has to follow the
    // base class's load.
    POINT current = base;
    GetOrCreateMatrix()->TransformPoint(current);
    m_anchors[kAnchorFirst][0] = current;
}

// ---- Creation

void CFODimLineShape::DeriveAnchor()
{
    if (GetPointCount() < 2)
        return;
    // Uses the current points, so the result is the current anchor; the inverse matrix then gives
    // its base form. Without a matrix the two are equal. With fewer than two points the old anchor
    // stays.
    const POINT p0 = GetPointArray()[0], p1 = GetPointArray()[1];
    const double a = std::atan2(static_cast<double>(p0.y - p1.y), static_cast<double>(p0.x - p1.x));
    const POINT current = DimOffsetPoint(p0, a, m_dOffset);
    POINT base = current;
    if (CFOMatrix* pMatrix = GetMatrix())
        pMatrix->InverseTransformPoint(base);
    m_anchors[kAnchorFirst][0] = current;
    m_anchors[kAnchorFirst][1] = base;
}

BOOL CFODimLineShape::CreateDimension(const CPoint& ptFirst, const CPoint& ptSecond, int nOffset)
{
    SetPointCount(2);
    GetPointArray()[0] = ptFirst;
    GetPointArray()[1] = ptSecond;
    // The offset and both points must be in place before DeriveAnchor, which reads them. The sign
    // of nOffset picks the side.
    m_dOffset = m_dTrackOffset = nOffset;
    DeriveAnchor();
    SetWithLabel(1);
    CFODrawShape::Create(CRect(ptFirst.x, ptFirst.y, ptSecond.x, ptSecond.y), CString());
    return TRUE;
}

void CFODimLineShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(2);
    GetPointArray()[0] = POINT{rect.left, rect.top};
    GetPointArray()[1] = POINT{rect.right, rect.bottom};
    m_dOffset = m_dTrackOffset = 20.0;
    DeriveAnchor();
    SetWithLabel(1);
    CFODrawShape::Create(rect, strCaption);
}

// ---- Figure

double CFODimLineShape::ExtensionOf(double dOffset) const
{
    // Lengthens away from the measured points on either side: with default distance e, offset 20
    // gives 20 + e and -20 gives -20 - e. Zero counts as positive.
    return dOffset >= 0 ? dOffset + FODefaultDistance : dOffset - FODefaultDistance;
}

// Takes base coordinates and leaves the mapping to the caller. For b0 (0, 0), b1 (100, 0) and
// offset 20, D0 is (0, 20) and D1 is (100, 20); E0 and E1 lie in the same directions at
// dExtension.
void CFODimLineShape::BuildFigure(POINT* pOut, POINT b0, POINT b1, double dOffset, double dExtension)
{
    pOut[kP0] = b0;
    pOut[kP1] = b1;
    const double a = std::atan2(static_cast<double>(b0.y - b1.y), static_cast<double>(b0.x - b1.x));
    pOut[kD0] = DimOffsetPoint(b0, a, dOffset);
    pOut[kE0] = DimOffsetPoint(b0, a, dExtension);
    // Seen from b1 the direction is reversed, so the same offset first lands on the opposite side,
    // at (100, -20) in the example. The mirroring across the line b1-b0 below brings both points
    // over to the side of D0.
    const double a2 = std::atan2(static_cast<double>(b1.y - b0.y), static_cast<double>(b1.x - b0.x));
    pOut[kD1] = DimOffsetPoint(b1, a2, dOffset);
    pOut[kE1] = DimOffsetPoint(b1, a2, dExtension);
    FOMirrorPoint(pOut[kD1], b1, b0);
    FOMirrorPoint(pOut[kE1], b1, b0);
}

CPoint CFODimLineShape::GetDimensionPoints(POINT* pPoints)
{
    const POINT* pBase = GetBasePoints();
    if (!pBase || GetPointCount() < 2) {
        for (int i = 0; i < kFigurePoints; ++i)
            pPoints[i] = POINT{0, 0};
        return CPoint(0, 0);
    }
    BuildFigure(pPoints, pBase[0], pBase[1], m_dOffset, ExtensionOf(m_dOffset));
    // D0 is saved before the mapping because MoveAnchor needs it as the base anchor, next to the
    // mapped D0 in the array.
    const CPoint d0 = pPoints[kD0];
    GetOrCreateMatrix()->TransformPoints(pPoints, kFigurePoints);
    return d0;
}

CPoint CFODimLineShape::GetTextAnchorPoints(POINT* pPoints, int nHalfTextHeight)
{
    const POINT* pBase = GetBasePoints();
    if (!pBase || GetPointCount() < 2) {
        for (int i = 0; i < kFigurePoints; ++i)
            pPoints[i] = POINT{0, 0};
        return CPoint(0, 0);
    }
    const double h = nHalfTextHeight;
    // For half height 10 and offset 20, beyond is 35 and inside is 5. For offset -20 they are -5
    // and -35, so the two names change roles on the negative side.
    const double beyond = m_dOffset + h + 5, inside = m_dOffset - 5 - h;
    const bool bInside = GetPropDimShowInside() != FALSE;
    // The comparison evens that out. Text set outside gets 35 or -35, farther from the points than
    // the dimension line; text set inside gets 5 or -5, between line and points.
    const double t = (m_dOffset >= 0) != bInside ? beyond : inside;
    BuildFigure(pPoints, pBase[0], pBase[1], m_dOffset, t);
    const CPoint d0 = pPoints[kD0];
    GetOrCreateMatrix()->TransformPoints(pPoints, kFigurePoints);
    return d0;
}

void CFODimLineShape::GetTrackDimensionPoints(POINT* pPoints)
{
    POINT t[2] = {{0, 0}, {0, 0}};
    const POINT* pTrack = const_cast<CFODimLineShape*>(this)->GetTrackPointArray();
    if (pTrack && GetTrackPointCount() >= 2) {
        t[0] = pTrack[0];
        t[1] = pTrack[1];
    } else if (GetPointCount() >= 2) {
        t[0] = GetPointArray()[0];
        t[1] = GetPointArray()[1];
    }
    // Tracking points are in current coordinates but BuildFigure wants base ones, so they go back
    // through a copy of the matrix and the finished figure goes forward again. If there are no two
    // tracking points, the committed points are used.
    m_scratchMatrix = *GetOrCreateMatrix();
    m_scratchMatrix.InverseTransformPoint(t[0]);
    m_scratchMatrix.InverseTransformPoint(t[1]);
    BuildFigure(pPoints, t[0], t[1], m_dTrackOffset, ExtensionOf(m_dTrackOffset));
    m_scratchMatrix.TransformPoints(pPoints, kFigurePoints);
}

// ---- Text

CString CFODimLineShape::FormatSizeText(int nValue)
{
    return FOGetVisualProxy()->FormatPixelSize(static_cast<UINT>(nValue < 0 ? 0 : nValue));
}

void CFODimLineShape::FormatDimensionText(CString& strText, int nLength)
{
    // With a page model the length is converted to the page's unit; a shape outside a page gets
    // the pixel text. Negative lengths count as 0 there.
    if (auto* pModel = dynamic_cast<CFODataModel*>(GetModel())) {
        double v = nLength;
        pModel->ConvertFromUnit(v, 0);
        CString strUnit;
        pModel->GetUnitText(strUnit);
        strText.Format(u"%.2f", v);
        strText += strUnit;
        return;
    }
    strText = FormatSizeText(nLength);
}

BOOL CFODimLineShape::GetPropDimShowInside()
{
    BOOL b = FALSE;
    GetPropBool(b, P_ID_DIM_SHOW_INSIDE);
    return b;
}

CString CFODimLineShape::GetDrawText()
{
    if (m_bShowCaption)
        return GetCaptionText();
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    CString strText;
    // Measured between the mapped ends of the dimension line, so scaling by the matrix shows in
    // the text. GetDimensionPoints is virtual, which lets a derived shape measure its own figure.
    FormatDimensionText(strText, FORound(FODistance(f[kD1].x, f[kD1].y, f[kD0].x, f[kD0].y)));
    return strText;
}

CRect CFODimLineShape::CalcTextRect(CDC* pDC, const CString& strText)
{
    CRect rcLayout = GetBoundRect();
    // The measuring rectangle is grown far past the shape's bounds, so that a short dimension does
    // not confine its text. Without a DC nothing is measured and w and h are both 2.
    const int nGrow = 20000 * GetHandleSize();
    rcLayout.InflateRect(nGrow, nGrow);
    CSize size(0, 0);
    int nLineHeight = 0;
    if (pDC)
        MeasureText(size, pDC, strText, rcLayout, nLineHeight);
    const int w = size.cx + 2, h = size.cy + 2;
    POINT t[kFigurePoints] = {};
    GetTextAnchorPoints(t, h / 2);
    // The text is laid out within the layout range, wherever the line lies.
    const POINT c{FOLayoutCoordinate(FOMidClamped(t[kE1].x, t[kE0].x)), FOLayoutCoordinate(FOMidClamped(t[kE0].y, t[kE1].y))};
    CRect rc(c.x - h / 2, c.y - w / 2 - 1, c.x + h / 2, c.y + w / 2 + 1);
    rc.NormalizeRect();
    return rc;
}

void CFODimLineShape::GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag)
{
    rect = CalcTextRect(pDC, GetDrawText());
    nFlag = 0;
}

// Answers tenths of a degree from -900 to 2700, or 0 when text rotation is off. The direction runs
// from D1 to D0: a difference of (100, 100) gives 450.
int CFODimLineShape::GetRotateAngle()
{
    if (!GetPropWithTextRotate())
        return 0;
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    const double dx = static_cast<double>(f[kD0].x) - f[kD1].x, dy = static_cast<double>(f[kD0].y) - f[kD1].y;
    double angle = 0;
    // The arctangent of the quotient covers just the right half plane, so dx = 0 has its own
    // branch and dx < 0 adds half a turn: (-100, 0) gives 1800.
    if (dx != 0)
        angle = std::atan(dy / dx) * 180.0 / M_PI;
    else
        angle = dy > 0 ? 90 : (dy < 0 ? -90 : 0);
    if (dx < 0)
        angle += 180;
    return FORound(angle * 10);
}

// ---- Arrow ends

void CFODimLineShape::SetStartArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kStart, nType); }

void CFODimLineShape::SetEndArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kEnd, nType); }

void CFODimLineShape::SetStartArrow(CFOBaseEndObject* pArrow)
{
    FOSetLineArrow(*this, m_arrows, FOArrowEnds::kStart, pArrow);
}

void CFODimLineShape::SetEndArrow(CFOBaseEndObject* pArrow)
{
    FOSetLineArrow(*this, m_arrows, FOArrowEnds::kEnd, pArrow);
}

void CFODimLineShape::RemoveEndArrow()
{
    if (GetEndArrow())
        SetEndArrow(nullptr);
}

void CFODimLineShape::RemoveStartArrow()
{
    if (GetStartArrow())
        SetStartArrow(nullptr);
}

void CFODimLineShape::UpdateCursor()
{
    CFODrawShape::UpdateCursor();
    FOUpdateLineArrows(*this, m_arrows);
}

void CFODimLineShape::InitCustomValues()
{
    CFODrawShape::InitCustomValues();
    // Adds the show-inside switch to the shape's own property list, off by default;
    // GetTextAnchorPoints reads it through GetPropDimShowInside.
    FOPCustomValue value;
    value.nPropId = P_ID_DIM_SHOW_INSIDE;
    value.value.SetBool(FALSE);
    m_customValues.push_back(value);
}

// ---- Drawing

void CFODimLineShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Stale bounds are renewed before anything is drawn, because CalcTextRect starts from
    // GetBoundRect.
    if (IsBoundsStale())
        UpdateBounds();
    DrawShadowAndBody(pDC);
    RestoreDrawDCAlias(pDC);
}

void CFODimLineShape::DrawFigureLines(CDC* pDC, const POINT* pPoints)
{
    FODimLayout layout;
    GetLayout(layout);
    for (int i = 0; i < layout.nLines; ++i) {
        DimSetAlpha(*this);
        FOGetVisualProxy()->DrawLine(pDC, pPoints[layout.lines[i][0]], pPoints[layout.lines[i][1]]);
    }
}

// FOArrowEnds puts the start arrow's tip on the first of two points and the end arrow's on the
// last; a dimension with one arrow end gives the same point twice at the other.
void CFODimLineShape::ArrowEndPoints(const POINT* pFigure, POINT* pEnds) const
{
    FODimLayout layout;
    GetLayout(layout);
    const int* start = layout.arrows[FOArrowEnds::kStart];
    const int* end = layout.arrows[FOArrowEnds::kEnd];
    // With the default layout this gives D1, then D0. If the start tip is -1 and the end arrow is
    // {2, 4}, the first entry is point 4, the end arrow's base, so the pair still holds its
    // direction. At least one end must therefore name real points.
    pEnds[0] = start[0] >= 0 ? pFigure[start[0]] : pFigure[end[1]];
    pEnds[1] = end[0] >= 0 ? pFigure[end[0]] : pFigure[start[1]];
}

void CFODimLineShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC || GetPointCount() < 2)
        return;
    CFODrawShape::OnDrawFlat(pDC);
    FODimLayout layout;
    GetLayout(layout);
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    // The lines use a copy whose arrow tips are pulled back by the arrow length, while the heads
    // are placed on the untouched points. With D0 (0, 20), D1 (100, 20) and two arrows of length
    // 10 the line runs from (10, 20) to (90, 20).
    POINT w[kFigurePoints] = {};
    std::copy(f, f + kFigurePoints, w);
    for (FOArrowEnds::End end : {FOArrowEnds::kStart, FOArrowEnds::kEnd}) {
        const CFOBaseEndObject* pArrow = m_arrows.Get(end);
        const int* place = layout.arrows[end];
        if (!pArrow || place[0] < 0)
            continue;
        CPoint pt(w[place[0]]);
        // Aims at the unshortened point in f, so the second arrow does not depend on what the
        // first one moved.
        MovePointTowards(pt, CPoint(f[place[1]]), &pArrow->m_nLength);
        w[place[0]] = pt;
    }
    DrawFigureLines(pDC, w);
    POINT ends[2];
    ArrowEndPoints(f, ends);
    m_arrows.Draw(pDC, ends, 2);
    const CString strText = GetDrawText();
    CRect rcText = CalcTextRect(pDC, strText);
    DrawLabel(pDC, rcText, nullptr);
}

void CFODimLineShape::OnDrawShadow(CDC* pDC)
{
    if (!pDC || GetPointCount() < 2)
        return;
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    POINT ends[2];
    // The arrow points are taken before the shift because DrawShadow is given dx and dy itself;
    // shifted points would be offset twice.
    ArrowEndPoints(f, ends);
    for (POINT& p : f) {
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
    DrawFigureLines(pDC, f);
    m_arrows.DrawShadow(pDC, ends, 2, dx, dy);
}

void CFODimLineShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    FODimLayout layout;
    GetLayout(layout);
    POINT g[kFigurePoints] = {};
    GetTrackDimensionPoints(g);
    for (int i = 0; i < layout.nLines; ++i) {
        pDC->MoveTo(g[layout.lines[i][0]].x, g[layout.lines[i][0]].y);
        pDC->LineTo(g[layout.lines[i][1]].x, g[layout.lines[i][1]].y);
    }
    POINT ends[2];
    ArrowEndPoints(g, ends);
    m_arrows.DrawTracking(pDC, ends, 2);
}

void CFODimLineShape::DrawTrackOutline(CDC* pDC)
{
    if (!pDC)
        return;
    FODimLayout layout;
    GetLayout(layout);
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    // Conversion to device points needs the DC's own mapping, so it comes before the switch to
    // MM_TEXT. RestoreDC brings back mapping and pen.
    pDC->LPtoDP(f, layout.nPoints);
    pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    std::vector<int> pens;
    // Double-pen feedback draws the lines with pen 1 and, if the layout wants it, again with pen
    // 3; otherwise pen 2 draws them once.
    if (GetTrackStyle()) {
        pens.push_back(1);
        if (layout.bSecondTrackPass)
            pens.push_back(3);
    } else {
        pens.push_back(2);
    }
    FOGlobalResources& res = FOGetGlobalResources();
    for (int nPen : pens) {
        if (CPen* pPen = res.m_penFeedback[static_cast<std::size_t>(nPen)].get())
            pDC->SelectObject(pPen);
        for (int i = 0; i < layout.nLines; ++i) {
            const POINT& a = f[layout.lines[i][0]];
            const POINT& b = f[layout.lines[i][1]];
            pDC->MoveTo(a.x, a.y);
            pDC->LineTo(b.x, b.y);
        }
    }
    pDC->RestoreDC(-1);
}

// Fills the hit area and, as a side effect, sets m_rcPosition. Each line is its own piece, so
// unconnected lines are not joined. With fewer than two points the area ends up empty and
// m_rcPosition keeps its value.
void CFODimLineShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    pArea->Clear();
    if (GetPointCount() < 2)
        return;
    FODimLayout layout;
    GetLayout(layout);
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    for (int i = 0; i < layout.nLines; ++i) {
        const POINT segment[2] = {f[layout.lines[i][0]], f[layout.lines[i][1]]};
        CFOArea piece;
        piece.SetPoints(segment, 2, CFOArea::kPolyline);
        pArea->Append(piece);
    }
    POINT ends[2];
    ArrowEndPoints(f, ends);
    m_arrows.AppendHitArea(*pArea, ends, 2);
    // Label and handle widen the position rectangle but not the hit area.
    CRect rc = pArea->GetBoundRect();
    ExpandForLabel(rc);
    rc.NormalizeRect();
    RECT r = rc;
    FOExtendRectToPoint(r, m_anchors[kAnchorFirst][0]);
    m_rcPosition = r;
}

void CFODimLineShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    FODimLayout layout;
    GetLayout(layout);
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    for (int i = 0; i < layout.nLines; ++i) {
        const POINT segment[2] = {f[layout.lines[i][0]], f[layout.lines[i][1]]};
        polygons.Insert(FOPSimplePolygon(segment, nullptr, 2, FALSE), 0xFFFF);
    }
}

// Just the layout's lines go into the path; arrow heads and text are left out, and both arguments
// are ignored.
CFODrawShape* CFODimLineShape::ConvertToPathShape(const void*, const BOOL*)
{
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    return CFOPathShape::BuildFromOutline(*this, polygons, FALSE);
}

void CFODimLineShape::GetCurrentPointsRect(CRect& rect)
{
    FODimLayout layout;
    GetLayout(layout);
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    RECT r;
    // Bounded by the layout's own point count: a four-point layout leaves the rest of the array at
    // (0, 0), which would stretch the rectangle to the origin.
    FOGetPointsBoundRect(r, f, layout.nPoints);
    FOExtendRectToPoint(r, m_anchors[kAnchorFirst][0]);
    rect = r;
}

void CFODimLineShape::GetTrackBoundRect(CRect& rect)
{
    FODimLayout layout;
    GetLayout(layout);
    POINT g[kFigurePoints] = {};
    GetTrackDimensionPoints(g);
    RECT r;
    FOGetPointsBoundRect(r, g, layout.nPoints);
    rect = r;
    rect.NormalizeRect();
}

void CFODimLineShape::AddResizeHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    for (int i = 0; i < GetPointCount(); ++i)
        pList->AddHandle(new CFOShapeHandle(CPoint(GetPointArray()[i]), 9), FALSE);
}

void CFODimLineShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (pList)
        pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorFirst][0], 14), FALSE);
}

// ---- Geometry

int CFODimLineShape::MoveAnchor(int dx, int dy)
{
    if (GetPointCount() < 2)
        return 0;
    const CPoint p0(GetPointArray()[0]);
    // The side has to be noted before the base class moves the handle, because the sign of the new
    // offset depends on whether the side changed.
    const BOOL bSide0 = IsLeftOfFirstSegment(m_anchors[kAnchorFirst][0], p0);
    m_nAnchorSide = bSide0;
    CFODrawShape::MoveAnchor(dx, dy);
    const CPoint anchor = m_anchors[kAnchorFirst][0];
    const BOOL bSide1 = IsLeftOfFirstSegment(anchor, p0);
    POINT foot;
    FOGetPerpendicularFoot(foot, anchor, GetPointArray()[0], GetPointArray()[1]);
    double d = FODistance(anchor.x, anchor.y, foot.x, foot.y);
    // A handle dropped on the measured line gets distance 1, so the offset does not become 0.
    if (d == 0)
        d = 1.0;
    const bool bPositive = m_dOffset >= 0;
    // The same side keeps the sign, a change of side flips it. From offset 20, a handle that ends
    // 15 beyond the line gives -15.
    if (bSide1 == bSide0)
        m_dOffset = bPositive ? d : -d;
    else
        m_dOffset = bPositive ? -d : d;
    m_dTrackOffset = m_dOffset;
    ApplyMatrixToPoints();
    POINT f[kFigurePoints] = {};
    // The drag may also have moved the handle along the line. Both anchor forms are set back to
    // D0, so the handle sits over P0 again.
    const CPoint d0 = GetDimensionPoints(f);
    m_anchors[kAnchorFirst][0] = f[kD0];
    m_anchors[kAnchorFirst][1] = d0;
    UpdateBounds();
    return 1;
}

// Sets the tracking offset alone and leaves m_dOffset as it is. Slot 2 of the anchor is the
// tracked position, read before and after the base class moves it.
int CFODimLineShape::TrackAnchor(int dx, int dy)
{
    m_dTrackOffset = m_dOffset;
    const POINT o = m_anchors[kAnchorFirst][2];
    CFODrawShape::TrackAnchor(dx, dy);
    const POINT n = m_anchors[kAnchorFirst][2];
    POINT t0{0, 0}, t1{0, 0};
    if (GetTrackPointCount() >= 2) {
        t0 = GetTrackPointArray()[0];
        t1 = GetTrackPointArray()[1];
    } else if (GetPointCount() >= 2) {
        t0 = GetPointArray()[0];
        t1 = GetPointArray()[1];
    }
    POINT foot;
    FOGetPerpendicularFoot(foot, n, t0, t1);
    double d = FODistance(n.x, n.y, foot.x, foot.y);
    if (d == 0)
        d = 1.0;
    const POINT a = t1.x > t0.x ? t1 : t0;
    const POINT b = t1.x > t0.x ? t0 : t1;
    // Angles are seen from the end with the larger x. Values between -2700 and 0 gain a full turn,
    // so -450 becomes 3150, while -2800 stays.
    auto theta = [&a](POINT x) {
        int r = -FOGetLineAngleTenths(a.x, a.y, x.x, x.y);
        r %= 3600;
        if (r > -2700 && r < 0)
            r += 3600;
        return r;
    };
    // Compares the other end's angle with that of the old and the new handle. Opposite signs mean
    // that the handle crossed the line, and the offset changes sign; equal differences keep the
    // committed offset.
    const int g = theta(b) - theta(o), l = theta(b) - theta(n);
    const bool bNegative = m_dTrackOffset < 0;
    if ((g > 0 && l < 0) || (g < 0 && l > 0))
        m_dTrackOffset = bNegative ? d : -d;
    else if (g == l)
        m_dTrackOffset = m_dOffset;
    else
        m_dTrackOffset = bNegative ? -d : d;
    return 1;
}

int CFODimLineShape::MoveVertex(int nIndex, int dx, int dy)
{
    CFODrawShape::MoveVertex(nIndex, dx, dy);
    // The offset is kept when an end moves, so the handle must be derived from the new points, and
    // before the bounds that include it.
    DeriveAnchor();
    UpdateBounds();
    return 1;
}

BOOL CFODimLineShape::TrackVertex(int nIndex, int dx, int dy)
{
    CFODrawShape::TrackVertex(nIndex, dx, dy);
    return TRUE;
}

namespace {
CFODrawShape* DimNewShape() { return new CFODimLineShape; }
struct DimLineRegistrar {
    DimLineRegistrar() { FORegisterShapeCreator(CFODimLineShape::kTypeId, &DimNewShape); }
};
// Its constructor registers the creator during static initialisation, so the shape can be made
// from its type number.
const DimLineRegistrar kRegisterDimLine;
}  // namespace

void CFODimLineShape::PrepareShadowDC(CDC* pDC) { FOPrepareLineShadowDC(this, pDC); }
