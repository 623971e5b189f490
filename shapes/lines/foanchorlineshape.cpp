/*
 * Draws and edits a two-point line with optional arrow heads, a mark near its end and a text label
 * beside that mark. The mark sits at an anchor kept in three slots: slot 0 is the current position
 * used for drawing, label and handle, slot 1 the untransformed one that is stored, slot 2 the one
 * shown while tracking. Create sets the points first and derives the anchor, the bounds and two
 * ports from them. The arrow heads live in m_arrows and are rebuilt from the shape's properties
 * when a line is copied.
 */
#include "lines/foanchorlineshape.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "figures/foarrowline.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "geometry/fomatrix.h"
#include "lines/fopathshape.h"
#include "page/fofactory.h"
#include "ports/foportshape.h"
#include "ports/fopinshape.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/foshapehandle.h"
#include "geometry/foclamped.h"
#include "shape/folineshadow.h"

#include <cmath>
#include <vector>

FO_IMPLEMENT_FIGURE(CFOPNewAnchorLineShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* AnchorLineNew() { return new CFOPNewAnchorLineShape; }

// Tenths of a degree of the direction from a to b; 0 for a point.
int AnchorLineAngle(const POINT& a, const POINT& b)
{
    // Equal points have no direction, so they are answered here and never reach the angle
    // calculation.
    return a == b ? 0 : FOGetLineAngleTenths(a.x, a.y, b.x, b.y);
}

}  // namespace

void FORegisterAnchorLineShapes() { FORegisterShapeCreator(CFOPNewAnchorLineShape::kTypeId, &AnchorLineNew); }

CFOPNewAnchorLineShape::CFOPNewAnchorLineShape()
{
    SetShapeType(kTypeId);
    SetFrameHandles(TRUE);
    SetWithFont(TRUE);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    SetPropInt(P_ID_TEXT_VERT, 0);
    SetWithLabel(TRUE);
    // The names stand in the order of the mark kinds in DrawEndMark: kind 0 is the triangle, kinds
    // 1 and 2 are the two ellipses.
    SetPropString(P_ID_STATE_STRING, CString(u"Triangle@Ellipse 1@Ellipse 2"));
    SetPropString(P_ID_STATE_VALUE, CString(u"Triangle"));
}

CFOPNewAnchorLineShape::CFOPNewAnchorLineShape(const CFOPNewAnchorLineShape& other) : CFODrawPortsShape(other)
{
    TakeArrowsOf(other);
}

CFOPNewAnchorLineShape& CFOPNewAnchorLineShape::operator=(const CFOPNewAnchorLineShape& other)
{
    // Without this test, assigning a line to itself would remove its ports before they could be
    // copied.
    if (this == &other)
        return *this;
    CFODrawShape::operator=(other);
    RemoveAllPorts();
    for (int i = 0; i < other.GetPortCount(); ++i)
        if (CFODrawShape* pPort = other.PortFromNumber(i))
            AddPort(pPort->Copy());
    TakeArrowsOf(other);
    return *this;
}

void CFOPNewAnchorLineShape::TakeArrowsOf(const CFOPNewAnchorLineShape& other)
{
    // Both ends are emptied first and then built anew from the arrow types in the other line's
    // properties, so no end object is shared. The const_cast is needed because GetPropInt is not a
    // const method.
    m_arrows.Set(FOArrowEnds::kStart, nullptr);
    m_arrows.Set(FOArrowEnds::kEnd, nullptr);
    int nStart = 0, nEnd = 0;
    const_cast<CFOPNewAnchorLineShape&>(other).GetPropInt(nStart, P_ID_STARTARROW);
    const_cast<CFOPNewAnchorLineShape&>(other).GetPropInt(nEnd, P_ID_ENDARROW);
    SetStartArrowType(nStart);
    SetEndArrowType(nEnd);
    UpdateCursor();
}

void CFOPNewAnchorLineShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    // Only slot 1 is stored, as two LONG values between the base data and the arrows. Reading has
    // to keep exactly this order.
    CPoint& ptBase = m_anchors[kAnchorFirst][1];
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(ptBase.x) << static_cast<LONG>(ptBase.y);
    } else {
        LONG x = 0, y = 0;
        ar >> x >> y;
        ptBase = CPoint(x, y);
        POINT pt = ptBase;
        // Slot 0 is not in the archive: it is the stored point put through the shape's matrix. The
        // base class therefore has to be read before this step.
        GetOrCreateMatrix()->TransformPoint(pt);
        m_anchors[kAnchorFirst][0] = pt;
    }
    m_arrows.Serialize(ar);
}

void CFOPNewAnchorLineShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(2);
    POINT* p = GetPointArray();
    p[0] = POINT{rect.left, rect.top};
    p[1] = POINT{rect.right, rect.bottom};
    // The angle runs from the end back to the start, so the anchor lies 8 units before the end. A
    // line from (0,0) to (100,0) has the angle pi, which gives the anchor (92,0). If both points
    // are equal, atan2 returns 0 and the anchor lies 8 to the right.
    const double a = std::atan2(double(p[0].y) - p[1].y, double(p[0].x) - p[1].x);
    const CPoint ptAnchor(FORound(p[1].x + std::trunc(8 * std::cos(a))), FORound(p[1].y + std::trunc(8 * std::sin(a))));
    m_anchors[kAnchorFirst][0] = ptAnchor;
    m_anchors[kAnchorFirst][1] = ptAnchor;
    m_anchors[kAnchorFirst][2] = ptAnchor;
    CRect rcPoints;
    GetCurrentPointsRect(rcPoints);
    CFODrawPortsShape::Create(rcPoints, strCaption);
    // The order of creation counts: UpdatePortPositions ties the first port to the first point and
    // the second port to the second.
    CreatePortAtRatio(0.5, 0.5);
    CreatePortAtRatio(1.0, 1.0);
    BakeMatrix();
    UpdateBounds();
}

// ---- Angle, label, arrows

int CFOPNewAnchorLineShape::GetLineAngle()
{
    // With text rotation turned off the angle is 0, which also leaves the triangle of DrawEndMark
    // unturned.
    if (!GetPropWithTextRotate() || GetPointCount() < 2)
        return 0;
    return AnchorLineAngle(GetPointArray()[0], GetPointArray()[1]);
}

int CFOPNewAnchorLineShape::GetTrackLineAngle()
{
    if (!GetPropWithTextRotate() || GetTrackPointCount() < 2)
        return 0;
    return AnchorLineAngle(GetTrackPointArray()[0], GetTrackPointArray()[1]);
}

CPoint CFOPNewAnchorLineShape::GetLabelCenter(CPoint& point)
{
    // The incoming value of point is ignored; it serves only as a second way out for the result.
    // With fewer than two points the centre is the anchor itself.
    point = m_anchors[kAnchorFirst][0];
    if (GetPointCount() >= 2) {
        POINT out{};
        // The distance is twice kLabelGap, measured at right angles to the line, and its sign
        // picks the side on which the label stands.
        const int nLen = -2 * kLabelGap;
        FOOffsetPerpendicular(out, GetPointArray()[0], GetPointArray()[1], point, &nLen);
        point = out;
    }
    return point;
}

void CFOPNewAnchorLineShape::SetStartArrow(CFOBaseEndObject* pArrow)
{
    FOSetLineArrow(*this, m_arrows, FOArrowEnds::kStart, pArrow);
}

void CFOPNewAnchorLineShape::SetEndArrow(CFOBaseEndObject* pArrow)
{
    FOSetLineArrow(*this, m_arrows, FOArrowEnds::kEnd, pArrow);
}

void CFOPNewAnchorLineShape::RemoveEndArrow()
{
    if (GetEndArrow())
        SetEndArrow(nullptr);
}

void CFOPNewAnchorLineShape::RemoveStartArrow()
{
    if (GetStartArrow())
        SetStartArrow(nullptr);
}

void CFOPNewAnchorLineShape::SetStartArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kStart, nType); }

void CFOPNewAnchorLineShape::SetEndArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kEnd, nType); }

void CFOPNewAnchorLineShape::UpdateCursor()
{
    CFODrawPortsShape::UpdateCursor();
    FOUpdateLineArrows(*this, m_arrows);
}

void CFOPNewAnchorLineShape::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    FOPPropertyValue value;
    // The start value 0 is the triangle in DrawEndMark.
    value.SetInt(0);
    m_customValues.push_back(FOPCustomValue{P_ID_SIGN_LINK_MARK_TYPE, value});
}

void CFOPNewAnchorLineShape::ApplyStyleIndex(int nIndex) { FOApplyMarkChoice(this, nIndex); }

int CFOPNewAnchorLineShape::GetMarkKind()
{
    int nKind = 0;
    GetPropInt(nKind, P_ID_SIGN_LINK_MARK_TYPE);
    return nKind;
}

// ---- Drawing

void CFOPNewAnchorLineShape::DrawEndMark(CDC* pDC)
{
    // A kind outside 0 to 2 draws no mark at all.
    const int nKind = GetMarkKind();
    if (!pDC || nKind < 0 || nKind > 2)
        return;
    const CPoint a = m_anchors[kAnchorFirst][0];
    const CRect s(a.x - kMarkHalf, a.y - kMarkHalf, a.x + kMarkHalf, a.y + kMarkHalf);
    const COLORREF crLine = GetLineColor();
    // The line-colour marks fill with a solid brush of that colour.
    CBrush brush(crLine);
    CGdiObject* pOld = nKind != 2 ? pDC->SelectObject(&brush) : nullptr;
    if (nKind == 0) {
        POINT tri[3] = {{s.left, s.top + 3}, {s.right, FOMidClamped(s.top, s.bottom)}, {s.left, s.bottom - 3}};
        // The triangle is built pointing right and then turned about the anchor to follow the
        // line. The ellipses are drawn without turning.
        FOTurnPoints(tri, 3, a, GetLineAngle());
        FillPolygon(pDC, tri, 3, crLine, crLine, 2);
    } else if (nKind == 1) {
        FillEllipse(pDC, s, crLine, crLine, 2);
    } else {
        FillEllipse(pDC, s, GetBkColor(), GetPatternColor(), 2);
    }
    // The brush is a local object and must be out of the DC before its destructor deletes it.
    if (pOld)
        pDC->SelectObject(pOld);
}

CRect CFOPNewAnchorLineShape::CalcLabelBox(CDC* pDC, const CString& strText)
{
    CRect rcLayout = GetBoundRect();
    if (!GetBoundedTextBox()) {
        // Unless the text is bound to the box, the layout area is made so large that its width
        // should not force line breaks.
        const int nGrow = 20000 * GetHandleSize();
        rcLayout.InflateRect(nGrow, nGrow);
    }
    CSize size(0, 0);
    int nLineHeight = 0;
    if (pDC)
        MeasureText(size, pDC, strText, rcLayout, nLineHeight);
    // Two units of margin go on each side. Without a DC the size stays 0 and the box is 4 by 4.
    const int w = size.cx + 4, h = size.cy + 4;
    CPoint c;
    GetLabelCenter(c);
    // The right edge is the left edge plus the full width, so odd sizes lose nothing: a centre of
    // 50 and a width of 25 give 38 to 63.
    CRect rc(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h);
    rc.NormalizeRect();
    return rc;
}

void CFOPNewAnchorLineShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Old bounds are renewed before anything is drawn, since the label layout starts from the
    // bounding rectangle.
    if (IsBoundsStale())
        UpdateBounds();
    DrawShadowAndBody(pDC);
    RestoreDrawDCAlias(pDC);
    OnDrawExtra(pDC);
}

void CFOPNewAnchorLineShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC || GetPointCount() == 0)
        return;
    FODrawLineBody(*this, m_arrows, pDC);
    // The mark is drawn over the line and before the text test, so a line without a label still
    // shows it.
    DrawEndMark(pDC);

    const CString strText = GetDrawText();
    if (strText.IsEmpty())
        return;
    const CRect rc = CalcLabelBox(pDC, strText);
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    int nBrush = 1;
    GetPropInt(nBrush, P_ID_BURSHTYPE);
    // The null pen is selected while the label background is filled, and the former pen is back
    // before the text is drawn.
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    FillPolygon(pDC, corners, 4, GetBkColor(), GetPatternColor(), nBrush);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    DrawLabel(pDC, rc, nullptr);
}

void CFOPNewAnchorLineShape::OnDrawShadow(CDC* pDC) { FODrawLineShadow(*this, m_arrows, pDC); }

void CFOPNewAnchorLineShape::DrawTrackOutline(CDC* pDC) { FODrawLineTrackOutline(*this, pDC); }

void CFOPNewAnchorLineShape::DrawTrackPolygon(CDC* pDC)
{
    const int n = GetTrackPointCount();
    if (!pDC || n == 0)
        return;
    pDC->Polyline(GetTrackPointArray(), n);
    m_arrows.DrawTracking(pDC, GetTrackPointArray(), n);
    const CPoint a = m_anchors[kAnchorFirst][2];
    // The first corner is repeated at the end because Polyline does not close a figure.
    POINT diamond[5] = {{a.x, a.y - kMarkHalf}, {a.x + kMarkHalf, a.y}, {a.x, a.y + kMarkHalf}, {a.x - kMarkHalf, a.y},
                        {a.x, a.y - kMarkHalf}};
    FOTurnPoints(diamond, 5, a, GetTrackLineAngle());
    pDC->Polyline(diamond, 5);
}

// ---- Area, outline, handles

void CFOPNewAnchorLineShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() == 0)
        return;
    pArea->SetPoints(GetPointArray(), GetPointCount(), CFOArea::kPolyline);
    m_arrows.AppendHitArea(*pArea, GetPointArray(), GetPointCount());
    // The position is taken after the arrows have been added to the area and is then widened for
    // the label, so both count towards it.
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOPNewAnchorLineShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    polygons.Insert(FOPSimplePolygon(GetPointArray(), nullptr, GetPointCount(), FALSE), 0xFFFF);
}

CFODrawShape* CFOPNewAnchorLineShape::ConvertToPathShape(const void*, const BOOL* pbOption)
{
    FOPSimpleCompositePolygon polygons;
    GetOutlinePolygon(polygons);
    CFOPathShape* pPath = CFOPathShape::BuildFromOutline(*this, polygons, FALSE);
    // No path may come back, and then null is passed on to the caller.
    if (pPath)
        pPath->ConvertAllSegments(pbOption && *pbOption ? 2 : 1);
    return pPath;
}

void CFOPNewAnchorLineShape::GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag)
{
    rect = CalcLabelBox(pDC, GetDrawText());
    nFlag = 0;
}

void CFOPNewAnchorLineShape::GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack)
{
    arTargets.RemoveAll();
    // The tracked points are used only if the flag is given and set and at least two of them
    // exist; otherwise the settled points serve.
    const BOOL bTrack = pbTrack && *pbTrack && GetTrackPointCount() >= 2;
    const POINT* p = bTrack ? GetTrackPointArray() : GetPointArray();
    const int n = bTrack ? GetTrackPointCount() : GetPointCount();
    if (n < 2)
        return;
    arTargets.Add(CPoint(p[0]));
    // Only the two ends are offered as targets, even if the array holds more points.
    arTargets.Add(CPoint(p[n - 1]));
    (void)pnLineMode;
}

void CFOPNewAnchorLineShape::GetExtAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int*)
{
    arTargets.RemoveAll();
    if (pnLineMode)
        *pnLineMode = 1;
}

void CFOPNewAnchorLineShape::AddResizeHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    for (int i = 0; i < GetPointCount(); ++i)
        pList->AddHandle(new CFOShapeHandle(CPoint(GetPointArray()[i]), 9), FALSE);
}

void CFOPNewAnchorLineShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (pList)
        pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorFirst][0], 14));
}

BOOL CFOPNewAnchorLineShape::SnapToBoundRect(CPoint& ptResult, const CPoint& point)
{
    return FOSnapToSegmentMiddle(ptResult, point, GetPointArray(), GetPointCount(), GetHandleSize());
}

void CFOPNewAnchorLineShape::UpdatePortPositions()
{
    if (GetPointCount() < 2)
        return;
    for (int i = 0; i < 2 && i < GetPortCount(); ++i) {
        auto* pPort = dynamic_cast<CFOPortShape*>(PortFromNumber(i));
        const CPoint pt(GetPointArray()[i]);
        // A port already in place is not moved again. Ports of another class or without points are
        // passed over.
        if (pPort && pPort->GetPointCount() > 0 && CPoint(pPort->GetPointArray()[0]) != pt)
            pPort->MovePortTo(pt);
    }
}

void CFOPNewAnchorLineShape::PrepareShadowDC(CDC* pDC) { FOPrepareLineShadowDC(this, pDC); }
