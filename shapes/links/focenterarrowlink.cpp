/*
 * Draws links whose line runs from the start over an anchor to the end, with a label box turned to
 * the line's angle. A shared body does the geometry, hit area, drawing and drag feedback of both
 * link types; the centre-arrow type adds its mark through the DrawCenterMark hook, which
 * OnDrawFlat calls last. The ends, the anchor (control 0) and the label point (control 1) are read
 * through PathStart, PathEnd and ControlAt, whose flag picks the placed or the dragged copy. A
 * normal draw also keeps the size of the label frame, which the drag drawing needs for its box.
 */
#include "links/focenterarrowlink.h"

#include "dc.h"
#include "figures/foarrowline.h"
#include "figures/fobaseendobject.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "geometry/foclamped.h"
#include "geometry/fomatrix.h"
#include "geometry/fopgeom.h"
#include "page/fofactory.h"
#include "property/fogdiobjects.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"

#include <cmath>

// The runtime parent is CFOLinkShape although the C++ base is the middle-mark body, which declares
// no runtime class. A runtime class test therefore goes from these two straight to CFOLinkShape.
IMPLEMENT_SERIAL(CFOPCenterArrowLink, CFOLinkShape, 0)
IMPLEMENT_SERIAL(CFOPNewLinkShape, CFOLinkShape, 0)

namespace {

CFODrawShape* CreateMarkCenterArrowLink() { return new CFOPCenterArrowLink; }
CFODrawShape* CreateMarkNewLink() { return new CFOPNewLinkShape; }

// Only the low eight bits of the value reach the proxy, so it is meant for 0 to 255.
void MarkSetAlpha(int nValue)
{
    const BYTE nAlpha = static_cast<BYTE>(nValue);
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
}

// The points turned by the angle (tenths) about the centre; nothing for 0.
void MarkPlaceArrow(CFOBaseEndObject* pArrow, const POINT& tip, const POINT& base)
{
    // The same arrow object serves the normal, shadow and drag drawing and the hit area, so each
    // of them must place it anew before using it.
    if (pArrow)
        pArrow->SetDirectionPointsXY(tip.x, tip.y, base.x, base.y);
}

}  // namespace

void FORegisterMiddleMarkLinkShapes()
{
    FORegisterShapeCreator(CFOPCenterArrowLink::kTypeId, &CreateMarkCenterArrowLink);
    FORegisterShapeCreator(CFOPNewLinkShape::kTypeId, &CreateMarkNewLink);
}

// --- The shared body

CFOPMiddleMarkLinkBody::CFOPMiddleMarkLinkBody(int nTypeId, BOOL bMark) : CFOPControlLinkBody(nTypeId, 2), m_bMark(bMark)
{
    // The control-link base constructor switches point editing off, so this has to follow it.
    SetPointEditing(TRUE);
}

// The measured label box is not copied: a copy starts with the default 40 by 23 until its first
// normal draw.
CFOPMiddleMarkLinkBody::CFOPMiddleMarkLinkBody(const CFOPMiddleMarkLinkBody& other)
    : CFOPControlLinkBody(other), m_bMark(other.m_bMark)
{
    SetPointEditing(other.GetPointEditing());
}

// Control 0 starts in the middle of the line, control 1 beside it. For s (0, 0) and e (100, 0) the
// anchor is (50, 0) and the label point lies 20 away from (50, 0), square to the line.
POINT CFOPMiddleMarkLinkBody::DefaultControl(int nIndex, const POINT& s, const POINT& e)
{
    if (nIndex == 0)
        return FOMidPoint(s, e);
    POINT out;
    const int nDistance = 20;
    FOOffsetPerpendicular(out, s, e, FOPointOnLineByRatio(s, e, 0.5), &nDistance);
    return out;
}

// An empty list leaves the link as it was, and a single point gives a link of no length. A third
// point has no influence on the anchor.
void CFOPMiddleMarkLinkBody::SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart,
                                                   CFODrawShape* pEnd)
{
    const int n = static_cast<int>(points.GetSize());
    if (n < 1)
        return;
    const POINT s = points[0];
    const POINT e = n > 1 ? POINT(points[1]) : s;
    // The anchor always in the middle; the label anchor given only by four points or more.
    const POINT placed[4] = {s, e, FOMidPoint(s, e), n >= 4 ? POINT(points[3]) : DefaultControl(1, s, e)};
    // With four points for two controls PlacePath takes the controls as given and does not fall
    // back to its own defaults.
    PlacePath(placed, 4, pStart, pEnd, FALSE);
}

// atan covers only -90 to 90 degrees, so a line running towards smaller x gets 180 added; results
// lie between -900 and 2700 tenths. From (0, 0), the end (100, 100) gives 450, (-100, 0) gives
// 1800 and (-100, -100) gives 45 + 180 = 225 degrees, so 2250.
int CFOPMiddleMarkLinkBody::LineAngle(const POINT& s, const POINT& e, BOOL bRotate)
{
    if (!bRotate)
        return 0;
    // Widened to double before subtracting, so that ends far apart cannot overflow the integer
    // range.
    const double dx = static_cast<double>(e.x) - s.x, dy = static_cast<double>(e.y) - s.y;
    double d = 0;
    // A vertical line has no slope to divide by and is set by the sign of dy; coinciding ends give
    // 0.
    if (dx != 0)
        d = std::atan(dy / dx) * 57.29577951308232;
    else
        d = dy > 0 ? 90 : (dy < 0 ? -90 : 0);
    if (dx < 0)
        d += 180;
    return FORound(d * 10);
}

int CFOPMiddleMarkLinkBody::GetRotateAngle()
{
    // A link without the property turns its text, the same as one that has it set to TRUE.
    BOOL bRotate = TRUE;
    if (!GetPropBool(bRotate, P_ID_WITH_TEXT_ROTATE))
        bRotate = TRUE;
    return LineAngle(PathStart(FALSE), PathEnd(FALSE), bRotate);
}

int CFOPMiddleMarkLinkBody::GetTrackRotateAngle()
{
    BOOL bRotate = TRUE;
    if (!GetPropBool(bRotate, P_ID_WITH_TEXT_ROTATE))
        bRotate = TRUE;
    return LineAngle(PathStart(TRUE), PathEnd(TRUE), bRotate);
}

CPoint CFOPMiddleMarkLinkBody::GetRotateCenter() { return CPoint(ControlAt(1, FALSE)); }

CPoint CFOPMiddleMarkLinkBody::GetPathMidPoint() const { return CPoint(ControlAt(1, FALSE)); }

// The sum of the two straight legs over the anchor; the label point plays no part in it.
int CFOPMiddleMarkLinkBody::GetPathLength() const
{
    const CPoint a(ControlAt(0, FALSE));
    return SegmentLength(CPoint(PathStart(FALSE)), a) + SegmentLength(a, CPoint(PathEnd(FALSE)));
}

// The targets are the two ends themselves, in line mode 0, so the anchor's direction is that of
// the whole line. A null pbTrack asks for the placed ends.
void CFOPMiddleMarkLinkBody::GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack)
{
    arTargets.RemoveAll();
    if (pnLineMode)
        *pnLineMode = 0;
    const BOOL bTrack = pbTrack && *pbTrack;
    arTargets.Add(CPoint(PathStart(bTrack)));
    arTargets.Add(CPoint(PathEnd(bTrack)));
}

void CFOPMiddleMarkLinkBody::GetExtAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack)
{
    // The second target stands 8 off the line for a link with a mark and 20 off without one, both
    // measured at the label's stored ratio.
    GetRatioTargets(1, m_bMark ? 8 : 20, arTargets, pnLineMode, pbTrack);
}

void CFOPMiddleMarkLinkBody::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    // The plain link gives no handle for its anchor; the label point has one in both types.
    if (m_bMark)
        pList->AddHandle(new CFOShapeHandle(CPoint(ControlAt(0, FALSE)), 14));
    pList->AddHandle(new CFOShapeHandle(CPoint(ControlAt(1, FALSE)), 15));
}

void CFOPMiddleMarkLinkBody::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    const POINT pts[3] = {PathStart(FALSE), ControlAt(0, FALSE), PathEnd(FALSE)};
    polygons.Insert(FOPSimplePolygon(pts, nullptr, 3, FALSE), 0xFFFF);
}

void CFOPMiddleMarkLinkBody::BuildExtraArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    pArea->Clear();
    if (m_nPointCount < 1)
        return;
    const POINT s = PathStart(FALSE), e = PathEnd(FALSE), label = ControlAt(1, FALSE);
    // The area runs over the label point, not the anchor, so that the label side of the link is
    // covered. The arrows are aimed from the label point here for the same outline.
    const POINT pts[3] = {s, label, e};
    pArea->SetPoints(pts, 3, CFOArea::kPolyline);
    const auto append = [&](CFOBaseEndObject* pArrow, const POINT& tip) {
        if (!pArrow)
            return;
        MarkPlaceArrow(pArrow, tip, label);
        CFOArea scratch;
        pArrow->AppendOutline(&scratch);
        pArea->Append(scratch);
    };
    append(GetStartArrow(), s);
    append(GetEndArrow(), e);
    CRect rc = m_rcPosition;
    // With a mark the bounds are replaced by those of the area. Without one they are joined to the
    // rectangle already held, and a label point at (0, 0) counts as not placed and adds nothing.
    if (m_bMark) {
        rc = pArea->GetBoundRect();
    } else if (label.x != 0 || label.y != 0) {
        RECT u;
        FOUnionRect(u, rc, pArea->GetBoundRect());
        rc = u;
    }
    ExpandForLabel(rc);
    m_rcPosition = rc;
}

void CFOPMiddleMarkLinkBody::OnDrawFlat(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    const POINT s = PathStart(FALSE), e = PathEnd(FALSE), anchor = ControlAt(0, FALSE);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    MarkSetAlpha(GetPropTransparentValue());
    const POINT line[3] = {s, anchor, e};
    FOGetVisualProxy()->DrawPolyline(pDC, line, 3);
    // The background mode goes back before the arrows and the label are drawn, so they start from
    // the caller's mode.
    pDC->SetBkMode(nOldMode);
    if (CFOBaseEndObject* pStart = GetStartArrow()) {
        MarkPlaceArrow(pStart, s, anchor);
        pStart->Draw(pDC);
    }
    if (CFOBaseEndObject* pEnd = GetEndArrow()) {
        MarkPlaceArrow(pEnd, e, anchor);
        pEnd->Draw(pDC);
    }
    const CPoint label(ControlAt(1, FALSE));
    // The box fits the text as drawn: the caption with its data fields filled in.
    DrawLinkLabelAt(pDC, label, TRUE, GetRotateAngle(), label, GetDrawText());
    // Read after the label has been drawn, so that the size belongs to the current text;
    // DrawTrackPolygon draws its box from it.
    m_nBoxWidth = GetLabelFrame().Width();
    m_nBoxHeight = GetLabelFrame().Height();
    // Drawn last so that the mark covers the line that passes through the anchor.
    DrawCenterMark(pDC);
}

void CFOPMiddleMarkLinkBody::OnDraw3d(CDC* pDC) { OnDrawFlat(pDC); }

void CFOPMiddleMarkLinkBody::OnDrawShadow(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    // The offsets are stored properties: the moved points saturate at the int range.
    const auto moved = [dx, dy](const POINT& p) { return POINT{FOAddClamped(p.x, dx), FOAddClamped(p.y, dy)}; };
    const POINT s = moved(PathStart(FALSE)), e = moved(PathEnd(FALSE)), anchor = moved(ControlAt(0, FALSE));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    MarkSetAlpha(GetPropTransparentValue());
    const POINT line[3] = {s, anchor, e};
    FOGetVisualProxy()->DrawPolyline(pDC, line, 3);
    pDC->SetBkMode(nOldMode);
    // The arrows are left aimed at the shifted points; the normal draw aims them again before
    // using them.
    if (CFOBaseEndObject* pStart = GetStartArrow()) {
        MarkPlaceArrow(pStart, s, anchor);
        pStart->FillOutline(pDC);
    }
    if (CFOBaseEndObject* pEnd = GetEndArrow()) {
        MarkPlaceArrow(pEnd, e, anchor);
        pEnd->FillOutline(pDC);
    }
}

void CFOPMiddleMarkLinkBody::DrawHighlight(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    CPen* pOld = pDC->SelectObject(GetSharedHighlightPen());
    const POINT line[3] = {PathStart(FALSE), ControlAt(0, FALSE), PathEnd(FALSE)};
    FOGetVisualProxy()->DrawPolyline(pDC, line, 3);
    pDC->SelectObject(pOld);
}

void CFOPMiddleMarkLinkBody::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC || m_nTrackPointCount < 2)
        return;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const POINT line[3] = {PathStart(TRUE), ControlAt(0, TRUE), PathEnd(TRUE)};
    pDC->Polyline(line, 3);
    const int nAngle = GetTrackRotateAngle();
    const POINT label = ControlAt(1, TRUE);
    // The box is centred on the label point with integer halves: label (100, 100) and the default
    // 40 by 23 give left 80, top 89, right 120 and bottom 112.
    const int l = label.x - m_nBoxWidth / 2, t = label.y - m_nBoxHeight / 2;
    const int r = l + m_nBoxWidth, b = t + m_nBoxHeight;
    // Polyline does not close a figure, so the first corner is repeated as the fifth point.
    POINT box[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    FOTurnPoints(box, 5, label, nAngle);
    pDC->Polyline(box, 5);
    if (m_bMark) {
        const POINT a = ControlAt(0, TRUE);
        // The drag form of the mark is a diamond reaching 8 from the anchor, the same reach as the
        // 16 by 16 square of the drawn mark.
        POINT diamond[5] = {{a.x, a.y - 8}, {a.x + 8, a.y}, {a.x, a.y + 8}, {a.x - 8, a.y}, {a.x, a.y - 8}};
        FOTurnPoints(diamond, 5, a, nAngle);
        pDC->Polyline(diamond, 5);
    }
    pDC->SetBkMode(nOldMode);
    const int n = m_nTrackPointCount;
    if (CFOBaseEndObject* pStart = GetStartArrow()) {
        MarkPlaceArrow(pStart, m_trackPoints[0], m_trackPoints[1]);
        pStart->DrawOutline(pDC);
    }
    if (CFOBaseEndObject* pEnd = GetEndArrow()) {
        // The guard at the top ensures two tracking points, so n - 2 is a valid index. Here the
        // arrows are aimed along the tracking points, not from the anchor.
        MarkPlaceArrow(pEnd, m_trackPoints[static_cast<std::size_t>(n) - 1], m_trackPoints[static_cast<std::size_t>(n) - 2]);
        pEnd->DrawOutline(pDC);
    }
}

void CFOPMiddleMarkLinkBody::DrawTrackOutline(CDC* pDC)
{
    if (!pDC || m_nPointCount < 2)
        return;
    FOPPointList list;
    list.Add(CPoint(PathStart(FALSE)));
    list.Add(CPoint(ControlAt(0, FALSE)));
    list.Add(CPoint(PathEnd(FALSE)));
    // The three points are converted in place, as the track drawing below is given device points.
    pDC->LPtoDP(list.GetData(), 3);
    if (GetTrackStyle())
        DrawTrackCurve(pDC, list, FALSE, FALSE);
    else
        DrawTrackCurveSingle(pDC, list, FALSE, FALSE);
}

// --- Centre-arrow link

CFOPCenterArrowLink::CFOPCenterArrowLink() : CFOPMiddleMarkLinkBody(kTypeId, TRUE)
{
    // The order of the entries is the mark type: entry 0 is type 0, and so on. ApplyStyleIndex
    // relies on it, and the state value below is entry 0.
    SetPropString(P_ID_STATE_STRING, CString(u"Triangle@Ellipse 1@Ellipse 2"));
    SetPropString(P_ID_STATE_VALUE, CString(u"Triangle"));
    // Gathered again with this class's own values on first use.
    m_bCustomValuesInit = 0;
}

CFOPCenterArrowLink::CFOPCenterArrowLink(const CFOPCenterArrowLink& other) : CFOPMiddleMarkLinkBody(other)
{
    // During base construction a virtual call cannot reach this class's InitCustomValues, so the
    // flag is cleared once the base is complete.
    m_bCustomValuesInit = 0;
}

CFODrawShape* CFOPCenterArrowLink::Copy() const { return new CFOPCenterArrowLink(*this); }

void CFOPCenterArrowLink::InitCustomValues()
{
    // The link's own values come first; the mark type is added behind them with 0, the triangle,
    // as its default.
    CFOLinkShape::InitCustomValues();
    FOPPropertyValue v;
    v.SetInt(0);
    m_customValues.push_back(FOPCustomValue{P_ID_SIGN_LINK_MARK_TYPE, v});
}

void CFOPCenterArrowLink::ApplyStyleIndex(int nIndex)
{
    CString strStates;
    GetPropString(strStates, P_ID_STATE_STRING);
    CString strEntry;
    int nPos = 0;
    // Takes entries one by one up to the index: 1 ends on "Ellipse 1". Past the last entry the
    // position turns negative and the text is emptied; a negative index never enters the loop and
    // also gives an empty text.
    for (int i = 0; i <= nIndex; ++i) {
        strEntry = strStates.Tokenize(u"@", nPos);
        if (nPos < 0) {
            strEntry.Empty();
            break;
        }
    }
    SetPropString(P_ID_STATE_VALUE, strEntry);
    // Stored as given, even outside the list; DrawCenterMark then draws no mark.
    SetPropInt(P_ID_SIGN_LINK_MARK_TYPE, nIndex);
}

void CFOPCenterArrowLink::DrawCenterMark(CDC* pDC)
{
    int nType = 0;
    if (!GetPropInt(nType, P_ID_SIGN_LINK_MARK_TYPE))
        nType = 0;
    const POINT a = ControlAt(0, FALSE);
    const CRect square(a.x - 8, a.y - 8, a.x + 8, a.y + 8);
    const COLORREF crLine = GetLineColor();
    // Left before any brush is selected, so nothing has to be restored on this way out.
    if (nType < 0 || nType > 2)
        return;
    // The line-colour marks fill with a solid brush of that colour.
    CBrush* pOld = nullptr;
    if (nType != 2) {
        FOPBrushDesc desc;
        desc.m_nBrushType = 1;
        desc.m_crColor = crLine;
        const int nIndex = 0;
        // A brush cached for an older line colour goes first.
        if (!m_brushObjects.empty() && m_brushObjects[0] && m_brushObjects[0]->GetDesc().m_crColor != crLine) {
            m_brushObjects[0]->Release();
            m_brushObjects[0] = nullptr;
        }
        if (CBrush* pBrush = GetCachedBrush(&nIndex, desc))
            pOld = pDC->SelectObject(pBrush);
    }
    if (nType == 0) {
        // Points towards larger x before turning: anchor (100, 100) gives (92, 95), (108, 100),
        // (92, 105). It then turns about the anchor by the line's angle, which is 0 when text
        // rotation is off.
        POINT tri[3] = {{square.left, square.top + 3}, {square.right, a.y}, {square.left, square.bottom - 3}};
        FOTurnPoints(tri, 3, a, GetRotateAngle());
        FillPolygon(pDC, tri, 3, crLine, crLine, 2);
    } else if (nType == 1) {
        FillEllipse(pDC, square, crLine, crLine, 2);
    } else {
        FillEllipse(pDC, square, GetBkColor(), GetPatternColor(), 2);
    }
    // The cached brush must leave the device context, since a later change of line colour releases
    // it and GDI cannot free a selected brush.
    if (pOld)
        pDC->SelectObject(pOld);
}

// --- Plain middle-mark link

CFOPNewLinkShape::CFOPNewLinkShape() : CFOPMiddleMarkLinkBody(kTypeId, FALSE) {}

CFOPNewLinkShape::CFOPNewLinkShape(const CFOPNewLinkShape& other) : CFOPMiddleMarkLinkBody(other) {}

CFODrawShape* CFOPNewLinkShape::Copy() const { return new CFOPNewLinkShape(*this); }
