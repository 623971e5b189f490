/*
 * Builds a pin from a body rectangle, two anchors and one port, with direction, end, line and mark
 * kept as properties. Create turns these into anchor positions and a side code for the port;
 * drawing reads them again and works from the current points. Each anchor has three slots: 0 is
 * the current position, 1 the base position that is copied and stored, and 2 the position drawn
 * while tracking.
 */
#include "ports/fopinshape.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "geometry/foarea.h"
#include "geometry/fomatrix.h"
#include "geometry/fopsimplepolygon.h"
#include "page/focomplist.h"
#include "page/fofactory.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/foshapehandle.h"
#include "shape/fostoredrange.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

IMPLEMENT_SERIAL(CFOPinShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* PinCreate() { return new CFOPinShape; }

struct PinRegistrar {
    PinRegistrar() { FORegisterShapeCreator(CFOPinShape::kTypeId, &PinCreate); }
};
// Registers the creator during static initialization, so the shape factory must already be usable
// at that stage.
const PinRegistrar kRegisterPins;

BOOL PinBool(CFODrawShape& shape, int nPropId, BOOL bDefault)
{
    // The default goes in first, so it stands when the lookup writes nothing.
    BOOL b = bDefault;
    shape.GetPropBool(b, nPropId);
    return b;
}

}  // namespace

CFOPinShape::CFOPinShape()
{
    SetShapeType(kTypeId);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    SetPropBool(P_ID_RESIZEPROTECT, TRUE);
    // The entries stand in the order of the Mark values, because the chosen entry's index is
    // stored as the mark type: index 3 is Dot-Clock and equals kMarkDotClock.
    SetPropString(P_ID_STATE_STRING, CString(u"None@Dot@Clock@Dot-Clock@Input@Output"));
    SetPropString(P_ID_STATE_VALUE, CString(u"None"));
    SetWithLabel(TRUE);
}

CFOPinShape::CFOPinShape(const CFOPinShape& other) : CFODrawPortsShape(other)
{
    for (int nAnchor : {kAnchorFirst, kAnchorExt})
        m_anchors[nAnchor][1] = other.m_anchors[nAnchor][1];
}

BOOL CFOPinShape::IsHorizontal() { return PinBool(*this, P_ID_PIN_HORZ, TRUE); }

BOOL CFOPinShape::IsInverted() { return PinBool(*this, P_ID_PIN_INVERT, TRUE); }

BOOL CFOPinShape::IsLineShown() { return PinBool(*this, P_ID_LINE_SHOW, TRUE); }

int CFOPinShape::GetMarkType()
{
    int n = 0;
    GetPropInt(n, P_ID_SIGN_LINK_MARK_TYPE);
    return n;
}

void CFOPinShape::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    FOPPropertyValue on, label, mark;
    on.SetBool(TRUE);
    label.SetString(CString(u"##"));
    mark.SetInt(0);
    // The three flags start as TRUE, the same value the getters fall back to, so a pin behaves
    // alike with or without them.
    m_customValues.push_back(FOPCustomValue{P_ID_PIN_HORZ, on});
    m_customValues.push_back(FOPCustomValue{P_ID_PIN_LABEL, label});
    m_customValues.push_back(FOPCustomValue{P_ID_SIGN_LINK_MARK_TYPE, mark});
    m_customValues.push_back(FOPCustomValue{P_ID_PIN_INVERT, on});
    m_customValues.push_back(FOPCustomValue{P_ID_LINE_SHOW, on});
}

void CFOPinShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        for (int nAnchor : {kAnchorFirst, kAnchorExt})
            ar << static_cast<LONG>(m_anchors[nAnchor][1].x) << static_cast<LONG>(m_anchors[nAnchor][1].y);
        return;
    }
    for (int nAnchor : {kAnchorFirst, kAnchorExt}) {
        LONG x = 0, y = 0;
        ar >> x >> y;
        m_anchors[nAnchor][1] = CPoint(x, y);
        // Only the base position is in the record. The current one is rebuilt by taking it through
        // the shape's matrix, as that stands after the base class part has been read.
        POINT pt{x, y};
        GetOrCreateMatrix()->TransformPoint(pt);
        m_anchors[nAnchor][0] = pt;
    }
}

// Derives both anchors and the port's side code from the direction, end and line properties, so
// these must be set beforehand. With the defaults, a rectangle (0, 0, 100, 40) has its centre at
// (50, 20), which puts the first anchor at (50, 12) and the extended one at (126, 20), 26 beyond
// the right edge, with code 8.
void CFOPinShape::Create(const CRect& rect, const CString& strCaption)
{
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int cx = (l + r) / 2, cy = (t + b) / 2;
    SetPointCount(4);
    POINT* p = GetPointArray();
    p[0] = POINT{l, t};
    p[1] = POINT{r, t};
    p[2] = POINT{r, b};
    p[3] = POINT{l, b};
    const BOOL bHorz = IsHorizontal(), bInvert = IsInverted(), bLine = IsLineShown();
    CPoint ptAnchor, ptExt;
    int nCode = 0;
    if (bHorz) {
        ptAnchor = CPoint(cx, cy - 8);
        ptExt = bInvert ? CPoint(r + 26, cy) : CPoint(l - 26, cy);
        // The code depends on whether the two flags agree: inverted with the line shown and not
        // inverted with the line hidden both give 8.
        nCode = (bInvert == bLine) ? 8 : 4;
    } else {
        ptAnchor = CPoint(cx - 8, cy);
        ptExt = bInvert ? CPoint(cx, t - 26) : CPoint(cx, b + 26);
        SetPropInt(P_ID_FONT_INT_ROTATE_ANGLE, bInvert ? 900 : -900);
        nCode = (bInvert == bLine) ? 6 : 2;
    }
    m_anchors[kAnchorFirst][0] = m_anchors[kAnchorFirst][1] = ptAnchor;
    m_anchors[kAnchorExt][0] = m_anchors[kAnchorExt][1] = ptExt;
    CFODrawPortsShape::Create(rect, strCaption);
    // Create takes the points again from the rectangle's corners; the anchors stay.
    m_anchors[kAnchorFirst][0] = m_anchors[kAnchorFirst][1] = ptAnchor;
    m_anchors[kAnchorExt][0] = m_anchors[kAnchorExt][1] = ptExt;
    CreatePortAtSide(nCode);
    UpdateBounds();
}

void FOApplyMarkStyle(CFODrawShape* pShape, int nIndex, const CString& strText)
{
    pShape->SetPropString(P_ID_STATE_VALUE, strText);
    pShape->SetPropInt(P_ID_SIGN_LINK_MARK_TYPE, nIndex);
}

void CFOPinShape::ApplyStyleIndex(int nIndex, const CString& strText) { FOApplyMarkStyle(this, nIndex, strText); }

void FOApplyMarkChoice(CFODrawShape* pShape, int nIndex)
{
    CStringArray entries;
    FOSplitString(pShape->GetStateStringValue(), u"@", entries);
    // From "None@Dot@Clock" index 2 picks "Clock". An index outside the list gives an empty text
    // but is still stored as the mark type; a pin then draws no mark for it.
    FOApplyMarkStyle(pShape, nIndex, nIndex >= 0 && nIndex < entries.GetSize() ? entries[nIndex] : CString());
}

void CFOPinShape::ApplyStyleIndex(int nIndex) { FOApplyMarkChoice(this, nIndex); }

void CFOPinShape::AddPort(CFODrawShape* pPort)
{
    // A second port is ignored without any sign to the caller, so one who needs to know must
    // compare the port count.
    if (GetPortCount() == 0)
        CFODrawPortsShape::AddPort(pPort);
}

// Refuses each request, which together with AddPort keeps the pin at the port it has.
BOOL CFOPinShape::RemovePort(CFODrawShape*) { return FALSE; }

void CFOPinShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() <= 0)
        return;
    // Besides filling the area this sets m_rcPosition, widened for the label. BuildExtraArea
    // writes the same member, so the builder that runs last decides it.
    pArea->SetPolygon(GetPointArray(), GetPointCount());
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CFOPinShape::BuildExtraArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    pArea->Clear();
    if (GetPointCount() <= 0)
        return;
    const CPoint pt = m_anchors[kAnchorFirst][0];
    const CSize size = IsHorizontal() ? CSize(42, 20) : CSize(20, 42);
    // The anchor is the box's top left corner, not its centre: from (50, 12) a horizontal pin's
    // box reaches to (92, 32).
    const POINT box[4] = {{pt.x, pt.y}, {pt.x + size.cx, pt.y}, {pt.x + size.cx, pt.y + size.cy}, {pt.x, pt.y + size.cy}};
    pArea->SetPolygon(box, 4);
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
}

void CFOPinShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    polygons.Insert(FOPSimplePolygon(GetPointArray(), nullptr, GetPointCount(), TRUE), 0xFFFF);
}

void CFOPinShape::GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag)
{
    // Wide enough that the caption never wraps.
    CRect rcLayout = GetBoundRect();
    const int nGrow = 20000 * GetHandleSize();
    rcLayout.InflateRect(nGrow, nGrow);
    CSize size(0, 0);
    int nLineHeight = 0;
    MeasureText(size, pDC, GetCaptionText(), rcLayout, nLineHeight);
    // Two units of margin on each side. A text of 60 x 14 gives 64 x 18, so around (126, 20) the
    // box is (94, 11, 158, 29). The right and bottom edges are taken from the left and top plus
    // the size, which keeps odd sizes whole despite the halving.
    const int w = size.cx + 4, h = size.cy + 4;
    const CPoint c(FOLayoutCoordinate(m_anchors[kAnchorExt][0].x), FOLayoutCoordinate(m_anchors[kAnchorExt][0].y));
    rect = CRect(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h);
    rect.NormalizeRect();
    nFlag = 0;
}

void CFOPinShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorFirst][0], 14));
    pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorExt][0], 15));
}

// Draws the body as a line through the middle of the current points, along the pin's direction.
// The flat drawing comes here too, so both modes look the same.
void CFOPinShape::OnDraw3d(CDC* pDC)
{
    if (!pDC)
        return;
    CRect b;
    GetCurrentPointsRect(b);
    b.NormalizeRect();
    if (IsLineShown()) {
        const int cx = FOMidClamped(b.left, b.right), cy = FOMidClamped(b.top, b.bottom);
        if (IsHorizontal()) {
            pDC->MoveTo(b.left, cy);
            pDC->LineTo(b.right, cy);
        } else {
            pDC->MoveTo(cx, b.top);
            pDC->LineTo(cx, b.bottom);
        }
    }
    DrawPinMark(pDC);
}

// Works out the mark without drawing it, from the current points and the direction and end flags.
// Unknown marks and kMarkNone leave both results empty, which DrawPinMark takes as nothing to
// draw. For a horizontal, inverted pin with body (0, 0, 100, 40) the dot's box is (88, 14, 100,
// 26), inside the right edge, while the clock triangle's tip lies outside at (112, 20).
void CFOPinShape::GetPinMarkGeometry(int nMark, CRect& rcDot, std::vector<POINT>& arPolygon)
{
    rcDot.SetRectEmpty();
    arPolygon.clear();
    if (nMark < kMarkDot || nMark > kMarkOutput)
        return;
    CRect b;
    GetCurrentPointsRect(b);
    b.NormalizeRect();
    const int L = b.left, T = b.top, R = b.right, B = b.bottom;
    const int cx = (L + R) / 2, cy = (T + B) / 2;
    const BOOL bHorz = IsHorizontal(), bInvert = IsInverted();
    // The end: right, left, top or bottom; the others follow from the right end's mark.
    CPoint dot;
    std::vector<POINT> clock, input, output;
    if (bHorz && bInvert) {
        dot = CPoint(R - 6, cy);
        clock = {{R, cy - 6}, {R, cy + 6}, {R + 12, cy}};
        input = {{R - 12, cy - 6}, {R, cy}, {R - 12, cy}};
        output = {{R - 12, cy}, {R, cy - 6}, {R, cy}};
    } else if (bHorz) {
        dot = CPoint(L + 6, cy);
        clock = {{L, cy - 6}, {L, cy + 6}, {L - 12, cy}};
        input = {{L + 12, cy - 6}, {L, cy}, {L + 12, cy}};
        output = {{L + 12, cy}, {L, cy - 6}, {L, cy}};
    } else if (bInvert) {
        dot = CPoint(cx, T + 6);
        clock = {{cx - 6, T}, {cx + 6, T}, {cx, T - 12}};
        input = {{cx - 6, T + 12}, {cx, T}, {cx, T + 12}};
        output = {{cx, T + 12}, {cx, T}, {cx - 6, T}};
    } else {
        dot = CPoint(cx, B - 6);
        clock = {{cx - 6, B}, {cx + 6, B}, {cx, B + 12}};
        input = {{cx - 6, B - 12}, {cx, B}, {cx, B - 12}};
        output = {{cx, B - 12}, {cx, B}, {cx - 6, B}};
    }
    // Dot-Clock passes both this test and the choice below, so it yields a dot and a triangle.
    if (nMark == kMarkDot || nMark == kMarkDotClock)
        rcDot = CRect(dot.x - 6, dot.y - 6, dot.x + 6, dot.y + 6);
    const std::vector<POINT>* pChosen = nMark == kMarkClock || nMark == kMarkDotClock ? &clock
                                        : nMark == kMarkInput                         ? &input
                                        : nMark == kMarkOutput                        ? &output
                                                                                      : nullptr;
    if (pChosen) {
        arPolygon = *pChosen;
        // Repeating the first corner closes the outline, so each triangle has four points.
        arPolygon.push_back(arPolygon.front());
    }
}

void CFOPinShape::DrawPinMark(CDC* pDC)
{
    // The mark sits on the body line, so hiding the line hides the mark as well.
    if (!pDC || !IsLineShown())
        return;
    CRect rcDot;
    std::vector<POINT> polygon;
    GetPinMarkGeometry(GetMarkType(), rcDot, polygon);
    if (!rcDot.IsRectEmpty())
        pDC->Ellipse(&rcDot);
    if (!polygon.empty())
        pDC->Polygon(polygon.data(), static_cast<int>(polygon.size()));
}

void CFOPinShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    CFODrawPortsShape::DrawTrackPolygon(pDC);
    CRect rc;
    GetTrackBoundRect(rc);
    const CPoint c(FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom));
    for (int nAnchor : {kAnchorExt, kAnchorFirst}) {
        pDC->MoveTo(c);
        // Slot 2 holds the tracked anchor; a line from the middle of the tracked bounds shows
        // where each anchor is going.
        pDC->LineTo(m_anchors[nAnchor][2]);
    }
}

// This port method is defined here because the cast needs the complete pin class. Without an
// owner, or with an owner of another kind, the result is null.
CFODrawShape* CFOPortShape::GetOwnerPin() { return dynamic_cast<CFOPinShape*>(m_pOwner) ? m_pOwner : nullptr; }
