/*
 * Builds, edits, stores and registers three dimension-line shapes: a horizontal and a vertical one
 * that share a base class and differ by a flag, and a radius one with a figure of its own. Two end
 * points and one anchor determine the whole figure; the figure methods turn them into numbered
 * points, and layout, text, text box and outline all refer to those numbers. The anchor is kept in
 * three slots: 0 is its current place, 1 the same place before the shape's matrix, 2 its place
 * during a drag. Code that moves the anchor has to keep slots 0 and 1 in step through the matrix,
 * while the tracking methods write slot 2 and leave the stored two alone.
 */
#include "lines/foaxisdimlines.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "figures/foarrowstyles.h"
#include "figures/fobaseendobject.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "proxy/visualproxy.h"
#include "geometry/foclamped.h"

#include <cmath>

// The run-time class data names CFODrawShape as the parent of all three, skipping the C++ classes
// in between.
FO_IMPLEMENT_FIGURE(CFOPHorzDimLineShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOPVertDimLineShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOPRadiusDimLineShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

namespace {

// Turns a current position into a base one in place; without a matrix the two are the same and the
// point stays as it is.
void AxisDimMapBack(CFODrawShape& shape, POINT& p)
{
    if (CFOMatrix* pMatrix = shape.GetMatrix())
        pMatrix->InverseTransformPoint(p);
}

// Measures the text with 2 added to each side. Without a device context nothing is measured and
// the result is 2 by 2, so callers still get a box that is not empty.
CSize AxisDimMeasure(CFODrawShape& shape, CDC* pDC, const CString& strText)
{
    CRect rcLayout = shape.GetBoundRect();
    // The layout rectangle is grown far past the shape, so that the shape's own small bounds do
    // not limit the measured text.
    const int nGrow = 20000 * shape.GetHandleSize();
    rcLayout.InflateRect(nGrow, nGrow);
    CSize size(0, 0);
    int nLineHeight = 0;
    if (pDC)
        shape.MeasureText(size, pDC, strText, rcLayout, nLineHeight);
    return CSize(size.cx + 2, size.cy + 2);
}

}  // namespace

// ---- Horizontal and vertical

CFOPAxisDimLineShape::CFOPAxisDimLineShape(bool bVertical) : m_bVertical(bVertical) {}

// The orientation flag is not copied: it is fixed by the constructor of the concrete class, so an
// assignment can't turn a horizontal line into a vertical one.
void CFOPAxisDimLineShape::AssignAxis(const CFOPAxisDimLineShape& other) { CFODimLineShape::operator=(other); }

// Stores the base anchor, both arrows and the caption flag, in that order. The current anchor is
// not stored but worked out again on loading, so the base part, read first, must already have
// restored the matrix.
void CFOPAxisDimLineShape::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    CPoint& base = m_anchors[kAnchorFirst][1];
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(base.x) << static_cast<LONG>(base.y);
        m_arrows.Serialize(ar);
        ar << static_cast<LONG>(m_bShowCaption);
        return;
    }
    LONG x = 0, y = 0, nShow = 0;
    ar >> x >> y;
    m_arrows.Serialize(ar);
    ar >> nShow;
    // Formats below 19 carry one more number after the flag. It has to be read and dropped, or
    // whatever follows in the archive would be read one value too early.
    if (GetStoredFormat() < 19) {
        LONG nSkipped = 0;
        ar >> nSkipped;
    }
    base = CPoint(x, y);
    m_bShowCaption = nShow;
    POINT current = base;
    GetOrCreateMatrix()->TransformPoint(current);
    m_anchors[kAnchorFirst][0] = current;
}

// Takes a current position and fills slots 0 and 1 together, which keeps them in step. The base
// copy depends on the matrix at the time of the call.
void CFOPAxisDimLineShape::StoreAnchor(const CPoint& current)
{
    POINT base = current;
    AxisDimMapBack(*this, base);
    m_anchors[kAnchorFirst][0] = current;
    m_anchors[kAnchorFirst][1] = base;
}

// Points 0 to 2 are the two ends and the anchor, 3 is the far end of the dimension line, 4 and 5
// are the extension lines' outer ends, d beyond the dimension line on the side away from the
// measured point. Horizontal example: ends (100, 40) and (0, 0) with the anchor (0, 20) give point
// 3 = (100, 20), point 4 = (100, 20 - d) and point 5 = (0, 20 + d). The lines are square to each
// other only while the anchor shares x with the second end, or y with the first end when vertical;
// the creating and moving methods maintain that.
void CFOPAxisDimLineShape::BuildAxisFigure(POINT* f, POINT p0, POINT p1, POINT a) const
{
    const int d = FODefaultDistance;
    f[0] = p0;
    f[1] = p1;
    f[2] = a;
    if (!m_bVertical) {
        f[3] = POINT{p0.x, a.y};
        f[4] = POINT{p0.x, p0.y < a.y ? a.y + d : a.y - d};
        f[5] = POINT{a.x, p1.y < a.y ? a.y + d : a.y - d};
    } else {
        f[3] = POINT{a.x, p1.y};
        f[4] = POINT{p0.x < a.x ? a.x + d : a.x - d, a.y};
        f[5] = POINT{p1.x < a.x ? a.x + d : a.x - d, p1.y};
    }
}

// Fills pPoints, which must hold kFigurePoints entries, and returns the anchor. With fewer than
// two end points all entries become zero, so callers need no check of their own.
CPoint CFOPAxisDimLineShape::GetDimensionPoints(POINT* pPoints)
{
    if (GetPointCount() < 2) {
        for (int i = 0; i < kFigurePoints; ++i)
            pPoints[i] = POINT{0, 0};
        return CPoint(0, 0);
    }
    BuildAxisFigure(pPoints, GetPointArray()[0], GetPointArray()[1], m_anchors[kAnchorFirst][0]);
    return CPoint(pPoints[2]);
}

void CFOPAxisDimLineShape::GetTrackDimensionPoints(POINT* pPoints)
{
    // Before a drag has produced tracking points the current ends stand in for them; the anchor
    // still comes from slot 2.
    const POINT* t = GetTrackPointCount() >= 2 ? GetTrackPointArray() : GetPointArray();
    if (!t || (GetTrackPointCount() < 2 && GetPointCount() < 2)) {
        for (int i = 0; i < kFigurePoints; ++i)
            pPoints[i] = POINT{0, 0};
        return;
    }
    BuildAxisFigure(pPoints, t[0], t[1], m_anchors[kAnchorFirst][2]);
}

void CFOPAxisDimLineShape::GetLayout(FODimLayout& layout) const
{
    layout = FODimLayout();
    // Pairs of figure point numbers: the two extension lines, then the dimension line from the
    // anchor to point 3. Each arrow entry below names its own end of that last line first and the
    // opposite end second.
    const int lines[3][2] = {{0, 4}, {1, 5}, {2, 3}};
    std::copy(&lines[0][0], &lines[0][0] + 6, &layout.lines[0][0]);
    layout.bSecondTrackPass = false;
    layout.arrows[FOArrowEnds::kStart][0] = 3;
    layout.arrows[FOArrowEnds::kStart][1] = 2;
    layout.arrows[FOArrowEnds::kEnd][0] = 2;
    layout.arrows[FOArrowEnds::kEnd][1] = 3;
}

// A shown caption replaces the measured value. Otherwise the value is the length from point 3 to
// the anchor, which runs along one axis: ends 100 apart in x and 40 in y read 100 on a horizontal
// line, not the slanted distance of 108.
CString CFOPAxisDimLineShape::GetDrawText()
{
    if (m_bShowCaption)
        return GetCaptionText();
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    CString strText;
    FormatDimensionText(strText, FORound(FODistance(f[3].x, f[3].y, f[2].x, f[2].y)));
    return strText;
}

// Centres the box on the middle of the dimension line and sets it a gap away to one side. With a
// measured size of 40 by 12, the middle at (50, 20) and the inside option off, the horizontal box
// is 29 to 71 across and 4 to 16 down; with the option on it is 24 to 36 down.
CRect CFOPAxisDimLineShape::CalcTextRect(CDC* pDC, const CString& strText)
{
    const CSize size = AxisDimMeasure(*this, pDC, strText);
    const int w = size.cx, h = size.cy;
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    const POINT m{FOMidClamped(f[3].x, f[2].x), FOMidClamped(f[3].y, f[2].y)};
    const bool bInside = GetPropDimShowInside() != FALSE;
    CRect rc;
    if (!m_bVertical) {
        const int g = 4;
        rc.left = m.x - w / 2 - 1;
        rc.right = m.x + w / 2 + 1;
        rc.top = bInside ? m.y + g : m.y - h - g;
        rc.bottom = bInside ? m.y + h + g : m.y - g;
    } else {
        // The text runs along the vertical line, so width and height change places: h sets the
        // box's extent in x and w its extent in y.
        const int g = 5;
        rc.left = bInside ? m.x + g : m.x - h - g;
        rc.right = bInside ? m.x + h + g : m.x - g;
        rc.top = m.y - w / 2 - 1;
        rc.bottom = m.y + w / 2 + 1;
    }
    rc.NormalizeRect();
    return rc;
}

// Moves the anchor across the dimension line alone, dy for a horizontal line and dx for a vertical
// one; the other component is ignored, since it would tilt an extension line.
int CFOPAxisDimLineShape::MoveAnchor(int dx, int dy)
{
    POINT& base = m_anchors[kAnchorFirst][1];
    // The drag distance is in current coordinates, so the base anchor is mapped forward, shifted
    // and mapped back. Adding it to the base directly would move the anchor wrongly on a scaled or
    // rotated shape.
    if (CFOMatrix* pMatrix = GetMatrix()) {
        POINT p = base;
        pMatrix->TransformPoint(p);
        (m_bVertical ? p.x : p.y) += m_bVertical ? dx : dy;
        pMatrix->InverseTransformPoint(p);
        base = p;
    } else {
        (m_bVertical ? base.x : base.y) += m_bVertical ? dx : dy;
    }
    // Only the base anchor has been changed so far, so the matrix pass comes before the bounds are
    // taken.
    ApplyMatrixToPoints();
    UpdateBounds();
    return 1;
}

int CFOPAxisDimLineShape::TrackAnchor(int dx, int dy)
{
    m_scratchMatrix = *GetOrCreateMatrix();
    // Starts from the base anchor, which stays unchanged, so dx and dy are the whole distance
    // since the drag began and repeated calls do not add up.
    POINT p = m_anchors[kAnchorFirst][1];
    m_scratchMatrix.TransformPoint(p);
    (m_bVertical ? p.x : p.y) += m_bVertical ? dx : dy;
    m_anchors[kAnchorFirst][2] = p;
    return 1;
}

// Moves an end and lets the anchor follow, so that the extension lines stay straight and the
// dimension line keeps its distance from the end it is measured off.
int CFOPAxisDimLineShape::MoveVertex(int nIndex, int dx, int dy)
{
    if (GetPointCount() < 2)
        return 0;
    // The old ends are copied before the base call overwrites them; the distance to keep is worked
    // out from them.
    const POINT oldP0 = GetPointArray()[0], oldP1 = GetPointArray()[1];
    CPoint a = m_anchors[kAnchorFirst][0];
    CFODrawShape::MoveVertex(nIndex, dx, dy);
    const POINT p0 = GetPointArray()[0], p1 = GetPointArray()[1];
    // On a horizontal line, moving the first end carries the anchor's y along: with the end going
    // from y 40 to 50, an anchor at y 20 goes to 30. Moving the second end just sets the anchor's
    // x to that end's. On a vertical line the parts are exchanged: the first end sets y, the
    // second carries x along.
    if (nIndex == 0)
        a.y = m_bVertical ? p0.y : p0.y + (a.y - oldP0.y);
    else if (nIndex == 1)
        a.x = m_bVertical ? p1.x + (a.x - oldP1.x) : p1.x;
    StoreAnchor(a);
    UpdateBounds();
    return 1;
}

BOOL CFOPAxisDimLineShape::TrackVertex(int nIndex, int dx, int dy)
{
    const POINT* t = GetTrackPointArray();
    const bool bHave = t && GetTrackPointCount() >= 2;
    const POINT oldT0 = bHave ? t[0] : POINT{0, 0}, oldT1 = bHave ? t[1] : POINT{0, 0};
    CFODrawShape::TrackVertex(nIndex, dx, dy);
    // The array is fetched again, as the base call may have replaced it. The anchor in slot 2 then
    // follows by the same rule as in MoveVertex.
    t = GetTrackPointArray();
    if (!t || GetTrackPointCount() < 2)
        return TRUE;
    CPoint& a = m_anchors[kAnchorFirst][2];
    if (nIndex == 0)
        a.y = m_bVertical ? t[0].y : t[0].y + (a.y - oldT0.y);
    else if (nIndex == 1)
        a.x = m_bVertical ? t[1].x + (a.x - oldT1.x) : t[1].x;
    return TRUE;
}

CFOPHorzDimLineShape::CFOPHorzDimLineShape() : CFOPAxisDimLineShape(false) { SetShapeType(kTypeId); }

CFOPHorzDimLineShape::CFOPHorzDimLineShape(const CFOPHorzDimLineShape& other) : CFOPAxisDimLineShape(false)
{
    AssignAxis(other);
}

CFOPHorzDimLineShape& CFOPHorzDimLineShape::operator=(const CFOPHorzDimLineShape& other)
{
    AssignAxis(other);
    return *this;
}

// The ends are stored in reverse, the second argument as point 0. The anchor takes its x from
// ptFirst, now point 1, and its y from ptSecond: (0, 0), (100, 40) and the offset 20 give the
// anchor (0, 20).
BOOL CFOPHorzDimLineShape::CreateDimension(const CPoint& ptFirst, const CPoint& ptSecond, int nOffset)
{
    SetPointCount(2);
    GetPointArray()[0] = ptSecond;
    GetPointArray()[1] = ptFirst;
    StoreAnchor(CPoint(ptFirst.x, ptSecond.y - nOffset));
    SetWithLabel(1);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, CString());
    return TRUE;
}

void CFOPHorzDimLineShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(2);
    GetPointArray()[0] = POINT{rect.left, rect.top};
    GetPointArray()[1] = POINT{rect.right, rect.bottom};
    // The dimension line runs halfway down the rectangle, and the anchor sits under the second
    // end's x as the figure requires: a rectangle from (0, 0) to (100, 40) gives (100, 20).
    StoreAnchor(CPoint(rect.right, rect.top + FORound((rect.bottom - rect.top) * 0.5)));
    // Shown like the vertical one: without the label flag no text would be drawn.
    SetWithLabel(1);
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, strCaption);
}

CFOPVertDimLineShape::CFOPVertDimLineShape() : CFOPAxisDimLineShape(true) { SetShapeType(kTypeId); }

CFOPVertDimLineShape::CFOPVertDimLineShape(const CFOPVertDimLineShape& other) : CFOPAxisDimLineShape(true)
{
    AssignAxis(other);
}

CFOPVertDimLineShape& CFOPVertDimLineShape::operator=(const CFOPVertDimLineShape& other)
{
    AssignAxis(other);
    return *this;
}

// Here the ends keep their order. The anchor lies nOffset left of the second end, level with the
// first: (0, 0), (40, 100) and 20 give (20, 0), and point 3 falls on (20, 100).
BOOL CFOPVertDimLineShape::CreateDimension(const CPoint& ptFirst, const CPoint& ptSecond, int nOffset)
{
    SetPointCount(2);
    GetPointArray()[0] = ptFirst;
    GetPointArray()[1] = ptSecond;
    StoreAnchor(CPoint(ptSecond.x - nOffset, ptFirst.y));
    SetWithLabel(1);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, CString());
    return TRUE;
}

void CFOPVertDimLineShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(2);
    GetPointArray()[0] = POINT{rect.left, rect.top};
    GetPointArray()[1] = POINT{rect.right, rect.bottom};
    StoreAnchor(CPoint(rect.right - FORound((rect.right - rect.left) * 0.5), rect.top));
    SetWithLabel(1);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, strCaption);
}

// The text's angle in tenths of a degree, or 0 when text rotation is off. Point 3 and the anchor
// share their x in a vertical figure, so the direction of dy decides: a second end at a greater y
// than the first gives 900, at a smaller y -900, and level ends give 0.
int CFOPVertDimLineShape::GetRotateAngle()
{
    if (!GetPropWithTextRotate())
        return 0;
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    const double dx = f[3].x - f[2].x, dy = f[3].y - f[2].y;
    double angle = 0;
    if (dx != 0)
        angle = std::atan(dy / dx) * 180.0 / M_PI;
    else
        angle = dy > 0 ? 90 : (dy < 0 ? -90 : 0);
    if (dx < 0)
        angle += 180;
    return FORound(angle * 10);
}

// ---- Radius

CFOPRadiusDimLineShape::CFOPRadiusDimLineShape() { SetShapeType(kTypeId); }

CFOPRadiusDimLineShape::CFOPRadiusDimLineShape(const CFOPRadiusDimLineShape& other) : CFODimLineShape()
{
    SetShapeType(kTypeId);
    *this = other;
}

// The arrow objects are not shared with the other shape: both slots are emptied and a new arrow is
// made from the other's end style. Its size and colours are filled in by UpdateCursor. The check
// for self-assignment comes first because the slots are cleared on the way.
CFOPRadiusDimLineShape& CFOPRadiusDimLineShape::operator=(const CFOPRadiusDimLineShape& other)
{
    if (this == &other)
        return *this;
    CFODrawShape::operator=(other);
    m_arrows.Set(FOArrowEnds::kStart, nullptr);
    m_arrows.Set(FOArrowEnds::kEnd, nullptr);
    m_bShowCaption = other.m_bShowCaption;
    SetEndArrowType(const_cast<CFOPRadiusDimLineShape&>(other).GetPropEndArrow());
    return *this;
}

// Unlike the other two shapes this one stores a single arrow, the one in the start slot.
void CFOPRadiusDimLineShape::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    CPoint& base = m_anchors[kAnchorFirst][1];
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(base.x) << static_cast<LONG>(base.y);
        ar.WriteObject(m_arrows.Get(FOArrowEnds::kStart));
        ar << static_cast<LONG>(m_bShowCaption);
        return;
    }
    LONG x = 0, y = 0, nShow = 0;
    ar >> x >> y;
    // The arrow stays in the unique_ptr until the flag has been read, so it is freed if that read
    // throws; release then hands it to the arrow holder.
    std::unique_ptr<CFOBaseEndObject> pArrow(
        static_cast<CFOBaseEndObject*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFOBaseEndObject))));
    ar >> nShow;
    m_arrows.Set(FOArrowEnds::kStart, pArrow.release());
    base = CPoint(x, y);
    m_bShowCaption = nShow;
    POINT current = base;
    GetOrCreateMatrix()->TransformPoint(current);
    m_anchors[kAnchorFirst][0] = current;
}

// Puts the anchor dValue from p1 on the side away from p0, with the offsets truncated: p0 (100,
// 0), p1 (0, 0) and 20 give (-20, 0). If the two points coincide, atan2 gives 0 and the anchor
// goes to the left of p1.
POINT CFOPRadiusDimLineShape::RadiusAnchor(POINT p0, POINT p1, double dValue)
{
    const double a = std::atan2(static_cast<double>(p0.y - p1.y), static_cast<double>(p0.x - p1.x));
    return POINT{p1.x - FOTruncate(std::cos(a) * dValue), p1.y - FOTruncate(std::sin(a) * dValue)};
}

BOOL CFOPRadiusDimLineShape::CreateDimension(const CPoint& ptFirst, const CPoint& ptCentre, int nValue)
{
    SetPointCount(2);
    GetPointArray()[0] = ptFirst;
    GetPointArray()[1] = ptCentre;
    const POINT a = RadiusAnchor(ptFirst, ptCentre, nValue);
    m_anchors[kAnchorFirst][0] = a;
    m_anchors[kAnchorFirst][1] = a;
    SetWithLabel(1);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    SetPropInt(P_ID_TEXT_VERT, 0);
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, CString());
    return TRUE;
}

void CFOPRadiusDimLineShape::Create(const CRect& rect, const CString& strCaption)
{
    // The creating call passes an empty caption on to the base, so a given caption is set after
    // it.
    CreateDimension(CPoint(rect.left, rect.top), CPoint(rect.right, rect.bottom), 20);
    if (!strCaption.IsEmpty())
        SetCaption(strCaption);
}

namespace {
// Point 2 is the anchor and point 3 the end of a short level tick at the first end, pointing away
// from the centre. Equal x values send the tick to the left, and TextBoxBeside uses the same
// comparison so that the text lands beyond the tick.
void RadiusFigure(POINT* f, POINT p0, POINT p1, POINT a)
{
    f[0] = p0;
    f[1] = p1;
    f[2] = a;
    f[3] = POINT{p0.x > p1.x ? p0.x + CFOPRadiusDimLineShape::kTickLength : p0.x - CFOPRadiusDimLineShape::kTickLength,
                 p0.y};
}
}  // namespace

CPoint CFOPRadiusDimLineShape::GetDimensionPoints(POINT* pPoints)
{
    if (GetPointCount() < 2) {
        for (int i = 0; i < 4; ++i)
            pPoints[i] = POINT{0, 0};
        return CPoint(0, 0);
    }
    RadiusFigure(pPoints, GetPointArray()[0], GetPointArray()[1], m_anchors[kAnchorFirst][0]);
    return CPoint(pPoints[2]);
}

void CFOPRadiusDimLineShape::GetTrackDimensionPoints(POINT* pPoints)
{
    const POINT* t = GetTrackPointCount() >= 2 ? GetTrackPointArray() : GetPointArray();
    if (!t || (GetTrackPointCount() < 2 && GetPointCount() < 2)) {
        for (int i = 0; i < 4; ++i)
            pPoints[i] = POINT{0, 0};
        return;
    }
    RadiusFigure(pPoints, t[0], t[1], m_anchors[kAnchorFirst][2]);
}

// Two lines leave the first end, one to the anchor and one along the tick. The start arrow sits at
// the anchor; -1 marks that there is no end arrow.
void CFOPRadiusDimLineShape::GetLayout(FODimLayout& layout) const
{
    layout = FODimLayout();
    layout.nPoints = 4;
    layout.nLines = 2;
    layout.bSecondTrackPass = false;
    layout.lines[0][0] = 0;
    layout.lines[0][1] = 2;
    layout.lines[1][0] = 0;
    layout.lines[1][1] = 3;
    layout.arrows[FOArrowEnds::kStart][0] = 2;
    layout.arrows[FOArrowEnds::kStart][1] = 0;
    layout.arrows[FOArrowEnds::kEnd][0] = -1;
    layout.arrows[FOArrowEnds::kEnd][1] = -1;
}

CString CFOPRadiusDimLineShape::GetDrawText()
{
    if (m_bShowCaption)
        return GetCaptionText();
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    // The pixel text, on a page with a measuring unit too.
    return FormatSizeText(FORound(FODistance(f[2].x, f[2].y, f[1].x, f[1].y)));
}

CRect CFOPRadiusDimLineShape::CalcTextRect(CDC* pDC, const CString& strText)
{
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    return TextBoxBeside(f, AxisDimMeasure(*this, pDC, strText));
}

// Leaves a gap of 5 beyond the tick and centres the box on its height. For a size of 42 by 14 and
// a tick ending at (110, 50) on the right, the box is 115 to 157 across and 43 to 58 down.
CRect CFOPRadiusDimLineShape::TextBoxBeside(const POINT* f, const CSize& size)
{
    const POINT k = f[3];
    CRect rc;
    if (f[0].x > f[1].x) {
        rc.left = k.x + 5;
        rc.right = k.x + size.cx + 5;
    } else {
        rc.left = k.x - size.cx - 5;
        rc.right = k.x - 5;
    }
    rc.top = k.y - size.cy / 2;
    rc.bottom = k.y + size.cy / 2 + 1;
    rc.NormalizeRect();
    return rc;
}

void CFOPRadiusDimLineShape::DrawTrackPolygon(CDC* pDC)
{
    CFODimLineShape::DrawTrackPolygon(pDC);
    if (!pDC)
        return;
    POINT g[kFigurePoints] = {};
    GetTrackDimensionPoints(g);
    // The box follows the dragged figure, but its size comes from the text for the stored anchor,
    // since GetDrawText reads the current points.
    pDC->Rectangle(TextBoxBeside(g, AxisDimMeasure(*this, pDC, GetDrawText())));
}

// The style is kept under the end arrow property while the arrow object lives in the start slot,
// the one the layout draws. A type outside 1 to kFOArrowStyleCount is still stored but leaves the
// slot empty.
void CFOPRadiusDimLineShape::SetEndArrowType(int nType)
{
    // Removing the held arrow clears the start style: the start style draws nothing here.
    RemoveStartArrow();
    FOPPropertyValue value;
    value.SetInt(nType);
    SetPropValue(P_ID_ENDARROW, value);
    if (nType >= 1 && nType <= kFOArrowStyleCount)
        SetStartArrow(FONewArrowObject(nType));
}

void CFOPRadiusDimLineShape::UpdateCursor()
{
    CFODrawShape::UpdateCursor();
    // With pen style 0 a line width of 0 means no pen at all; the property is set only when it
    // changes.
    if (GetPenStyle() == 0) {
        const BOOL bNull = GetLineWidth() == 0;
        if (GetPropNullPen() != bNull)
            SetNullPen(bNull);
    }
    // This replaces the arrow object, so the pointer has to be fetched, and the sizes and colours
    // filled in, after it. The arrow grows with the line: width 6 and length 8 at a line width of
    // 2 become 8 and 12.
    SetEndArrowType(GetPropEndArrow());
    CFOBaseEndObject* pArrow = m_arrows.Get(FOArrowEnds::kStart);
    if (!pArrow)
        return;
    const int nLineWidth = GetLineWidth();
    pArrow->m_nWidth = GetPropEndArrowWidth() + nLineWidth;
    pArrow->m_nLength = GetPropEndArrowLength() + 2 * nLineWidth;
    pArrow->SetLineColor(GetLineColor());
    pArrow->m_nTransparency = static_cast<BYTE>(GetPropTransparentValue() & 0xFF);
    pArrow->SetLineWidth(nLineWidth);
    pArrow->m_crBack = GetBkColor();
}

// Besides the hit area this renews m_rcPosition, from the lines, the arrow, the label and the
// anchor. With fewer than two points the area is left empty and the position is not touched.
void CFOPRadiusDimLineShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    pArea->Clear();
    if (GetPointCount() < 2)
        return;
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    // Anchor, first end, tick end: in this order both lines form one unbroken polyline.
    const POINT line[3] = {f[2], f[0], f[3]};
    pArea->SetPoints(line, 3, CFOArea::kPolyline);
    POINT ends[2];
    ArrowEndPoints(f, ends);
    m_arrows.AppendHitArea(*pArea, ends, 2);
    CRect rc = pArea->GetBoundRect();
    ExpandForLabel(rc);
    rc.NormalizeRect();
    RECT r = rc;
    FOExtendRectToPoint(r, m_anchors[kAnchorFirst][0]);
    m_rcPosition = r;
}

void CFOPRadiusDimLineShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    POINT f[kFigurePoints] = {};
    GetDimensionPoints(f);
    const POINT line[3] = {f[2], f[0], f[3]};
    polygons.Insert(FOPSimplePolygon(line, nullptr, 3, FALSE), 0xFFFF);
}

// Keeps the anchor on the line through the two ends however the mouse moves.
int CFOPRadiusDimLineShape::MoveAnchor(int dx, int dy)
{
    if (GetPointCount() < 2)
        return 0;
    POINT& base = m_anchors[kAnchorFirst][1];
    const POINT p0 = GetPointArray()[0], p1 = GetPointArray()[1];
    if (CFOMatrix* pMatrix = GetMatrix()) {
        POINT q = base;
        pMatrix->TransformPoint(q);
        q.x = FOAddClamped(q.x, dx);
        q.y = FOAddClamped(q.y, dy);
        POINT foot;
        // The ends are current points, so the anchor is compared with them after the matrix and
        // its foot on their line is mapped back.
        FOGetPerpendicularFoot(foot, q, p0, p1);
        pMatrix->InverseTransformPoint(foot);
        base = foot;
    } else {
        // Without a matrix only the distance to the centre counts, and RadiusAnchor sets the
        // direction. With ends (100, 0) and (0, 0), an anchor at (-20, 0) dragged by (-10, 5) is
        // 30.4 away, truncated to 30, and lands on (-30, 0).
        const POINT q{base.x + dx, base.y + dy};
        const double d = FOTruncate(FODistance(q.x, q.y, p1.x, p1.y));
        base = RadiusAnchor(p0, p1, d);
    }
    ApplyMatrixToPoints();
    UpdateBounds();
    return 1;
}

int CFOPRadiusDimLineShape::TrackAnchor(int dx, int dy)
{
    m_scratchMatrix = *GetOrCreateMatrix();
    POINT q = m_anchors[kAnchorFirst][1];
    m_scratchMatrix.TransformPoint(q);
    q.x = FOAddClamped(q.x, dx);
    q.y = FOAddClamped(q.y, dy);
    const POINT* t = GetTrackPointCount() >= 2 ? GetTrackPointArray() : GetPointArray();
    if (!t)
        return 1;
    POINT foot;
    FOGetPerpendicularFoot(foot, q, t[0], t[1]);
    m_anchors[kAnchorFirst][2] = foot;
    return 1;
}

// Puts the anchor at the same proportion along the new ends as along the old. Ends (100, 0) and
// (0, 0) with the anchor (-20, 0) give m = 120 / 100 = 1.2; moving the first end to (200, 0) puts
// the anchor at 200 - 200 * 1.2 = -40.
POINT CFOPRadiusDimLineShape::KeepRatio(POINT oldP0, POINT oldP1, POINT a, POINT newP0, POINT newP1)
{
    // Coinciding old ends would divide by zero, so their distance is taken as 1.
    double l = FODistance(oldP0.x, oldP0.y, oldP1.x, oldP1.y);
    if (l == 0)
        l = 1.0;
    const double d0 = FODistance(oldP0.x, oldP0.y, a.x, a.y), d1 = FODistance(oldP1.x, oldP1.y, a.x, a.y);
    double m = d0 / l;
    POINT x = newP0, y = newP1;
    // An anchor beyond the first end is measured from the second one instead. Measured from the
    // first, the proportion has no sign and the anchor would jump to the inner side: for (120, 0)
    // in the example above, 0.2 would give 160, while 1.2 from the second end gives 240.
    if (d0 < d1 && d1 > l) {
        m = d1 / l;
        x = newP1;
        y = newP0;
    }
    return POINT{FORound(x.x - (x.x - y.x) * m), FORound(x.y - (x.y - y.y) * m)};
}

int CFOPRadiusDimLineShape::MoveVertex(int nIndex, int dx, int dy)
{
    if (GetPointCount() < 2)
        return 0;
    const POINT oldP0 = GetPointArray()[0], oldP1 = GetPointArray()[1];
    const POINT a = m_anchors[kAnchorFirst][0];
    CFODrawShape::MoveVertex(nIndex, dx, dy);
    const POINT current = KeepRatio(oldP0, oldP1, a, GetPointArray()[0], GetPointArray()[1]);
    POINT base = current;
    AxisDimMapBack(*this, base);
    m_anchors[kAnchorFirst][0] = current;
    m_anchors[kAnchorFirst][1] = base;
    UpdateBounds();
    return 1;
}

BOOL CFOPRadiusDimLineShape::TrackVertex(int nIndex, int dx, int dy)
{
    const POINT* t = GetTrackPointCount() >= 2 ? GetTrackPointArray() : GetPointArray();
    if (!t)
        return TRUE;
    // Copied by value, because t may no longer be valid once the base call has run.
    const POINT oldT0 = t[0], oldT1 = t[1];
    const POINT a = m_anchors[kAnchorFirst][0];
    CFODrawShape::TrackVertex(nIndex, dx, dy);
    t = GetTrackPointArray();
    if (t && GetTrackPointCount() >= 2)
        m_anchors[kAnchorFirst][2] = KeepRatio(oldT0, oldT1, a, t[0], t[1]);
    return TRUE;
}

namespace {
CFODrawShape* AxisNewHorz() { return new CFOPHorzDimLineShape; }
CFODrawShape* AxisNewVert() { return new CFOPVertDimLineShape; }
CFODrawShape* AxisNewRadius() { return new CFOPRadiusDimLineShape; }
struct AxisDimRegistrar {
    AxisDimRegistrar()
    {
        FORegisterShapeCreator(CFOPHorzDimLineShape::kTypeId, &AxisNewHorz);
        FORegisterShapeCreator(CFOPVertDimLineShape::kTypeId, &AxisNewVert);
        FORegisterShapeCreator(CFOPRadiusDimLineShape::kTypeId, &AxisNewRadius);
    }
};
// Constructing this object at program start enters the three creators under their type ids;
// nothing else refers to it by name here.
const AxisDimRegistrar kRegisterAxisDims;
}  // namespace
