/*
 * Draws a line as a wide patterned band and, in a second class, as a pipe whose pattern moves.
 * BuildOutlineArea stores what the virtual GetPolygon returns in m_band, so a change of points or
 * flow offset shows in the band only after the outline is rebuilt. FillDashInfo copies the
 * properties into m_dashInfo, which DrawBand hands to the visual proxy; the shadow overwrites the
 * same description, so it is filled before each band. The liquid line starts and stops its timer
 * while painting, and each tick advances the offset of the first point.
 */
#include "lines/foextlineshape.h"

#include "archive.h"
#include "dc.h"
#include "gdiobj.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "proxy/visualproxy.h"
#include "geometry/foclamped.h"

#include <vector>

FO_IMPLEMENT_FIGURE(CFOPExtLineShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)
FO_IMPLEMENT_FIGURE(CFOPLiquidLineShape, CFOPExtLineShape, 0)

namespace {

CFODrawShape* ExtLineNew() { return new CFOPExtLineShape; }
CFODrawShape* LiquidLineNew() { return new CFOPLiquidLineShape; }

struct ExtLineRegistrar {
    ExtLineRegistrar() { FORegisterExtLineShapes(); }
};
const ExtLineRegistrar kRegisterExtLines;

int ExtLinePropInt(CFODrawShape& shape, int nPropId, int nDefault)
{
    int n = nDefault;
    return shape.GetPropInt(n, nPropId) ? n : nDefault;
}

COLORREF ExtLinePropColor(CFODrawShape& shape, int nPropId, COLORREF crDefault)
{
    COLORREF cr = crDefault;
    return shape.GetPropColor(cr, nPropId) ? cr : crDefault;
}

void ExtLineAddInt(std::vector<FOPCustomValue>& values, int nPropId, int nValue)
{
    FOPPropertyValue value;
    value.SetInt(nValue);
    values.push_back(FOPCustomValue{nPropId, value});
}

void ExtLineAddBool(std::vector<FOPCustomValue>& values, int nPropId, BOOL bValue)
{
    FOPPropertyValue value;
    value.SetBool(bValue);
    values.push_back(FOPCustomValue{nPropId, value});
}

std::vector<POINT> ExtLineShadowPoints(CFODrawShape& shape)
{
    const int dx = shape.GetPropShadowOffsetX(), dy = shape.GetPropShadowOffsetY();
    std::vector<POINT> points(shape.GetPointArray(), shape.GetPointArray() + shape.GetPointCount());
    for (POINT& p : points) {
        p.x = FOAddClamped(p.x, dx);
        p.y = FOAddClamped(p.y, dy);
    }
    return points;
}

// A solid pen made for one polyline.
void ExtLinePolyline(CDC* pDC, const POINT* pPoints, int n, int nWidth, COLORREF cr)
{
    CPen pen(PS_SOLID, nWidth, cr);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->Polyline(pPoints, n);
    // GDI does not delete a pen that is still selected, so the old one goes back before the local
    // pen is destroyed.
    pDC->SelectObject(pOld);
}

}  // namespace

void FORegisterExtLineShapes()
{
    FORegisterShapeCreator(CFOPExtLineShape::kTypeId, &ExtLineNew);
    FORegisterShapeCreator(CFOPLiquidLineShape::kTypeId, &LiquidLineNew);
}

// Both directions have to pass: 22 by 22 shrinks to 20 by 20 and flows, while 200 by 21 shrinks to
// 198 by 19 and does not.
BOOL FOIsLargeEnoughToFlow(CFODrawShape& shape)
{
    CRect rc = shape.GetNormalRect();
    rc.DeflateRect(1, 1);
    return rc.Width() >= 20 && rc.Height() >= 20;
}

// ---- CFOPExtLineShape

CFOPExtLineShape::CFOPExtLineShape()
{
    SetShapeType(kTypeId);
    m_dashInfo.m_nValue2 = 0;
    SetPropInt(P_ID_LINE_WIDTH, 8);
    ReleaseBrushObject();
    // A COLORREF holds red in its low byte, so this is red 0, green 204, blue 153.
    SetPropColor(P_ID_BK_COLOR, 0x99CC00);
    // The defaults are this class's list, not a base's read during construction.
    m_bCustomValuesInit = 0;
}

CFOPExtLineShape::CFOPExtLineShape(const CFOPExtLineShape& other) : CFOLineBody(other)
{
    m_dashInfo.CopyFrom(other.m_dashInfo);
    m_bCentreLine = other.m_bCentreLine;
}

CFOPExtLineShape& CFOPExtLineShape::operator=(const CFOPExtLineShape& other)
{
    if (this == &other)
        return *this;
    CFOLineBody::operator=(other);
    m_dashInfo.CopyFrom(other.m_dashInfo);
    m_bCentreLine = other.m_bCentreLine;
    return *this;
}

void CFOPExtLineShape::Serialize(CArchive& ar)
{
    CFOLineBody::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bCentreLine);
        return;
    }
    LONG nFlag = 0;
    ar >> nFlag;
    m_bCentreLine = nFlag;
}

void CFOPExtLineShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(2);
    POINT* pPoints = GetPointArray();
    pPoints[0] = POINT{rect.left, rect.top};
    pPoints[1] = POINT{rect.right, rect.bottom};
    BakeMatrix();
    if (GetPropUprightMode())
        RouteUpright();
    m_dashInfo.m_nValue2 = 0;
    CRect rcPoints;
    GetCurrentPointsRect(rcPoints);
    // The base creation is called directly, because CFOLineBody::Create would set two points again
    // and lose the route. An upright 100 by 40 rectangle from the origin has four points here:
    // (0,0), (50,0), (50,40), (100,40).
    CFODrawShape::Create(rcPoints, strCaption);
}

// These fallbacks repeat the values in InitCustomValues, so a change to one list needs the same
// change in the other.
int CFOPExtLineShape::GetPropDashDots() { return ExtLinePropInt(*this, ID_FOP_DOTS, 1); }
int CFOPExtLineShape::GetPropDotLength() { return ExtLinePropInt(*this, ID_FOP_DOTLENGTH, 20); }
int CFOPExtLineShape::GetPropDashCount() { return ExtLinePropInt(*this, ID_FOP_DASHES, 1); }
int CFOPExtLineShape::GetPropDashLength() { return ExtLinePropInt(*this, ID_FOP_DASHLENGTH, 100); }
int CFOPExtLineShape::GetPropDashDistance() { return ExtLinePropInt(*this, ID_FOP_DISTANCE, 20); }

void CFOPExtLineShape::BuildOutlineArea(CFOArea* pArea)
{
    CFOLineBody::BuildOutlineArea(pArea);
    // GetPolygon is virtual, so a liquid line stores its shifted polygon here. For a line without
    // points the band becomes empty.
    GetPolygon(m_band);
}

void CFOPExtLineShape::GetPolygon(FOPPolygon& polygon)
{
    const int n = GetPointCount();
    if (n == 0) {
        polygon = FOPPolygon();
        return;
    }
    std::vector<POINT> points(GetPointArray(), GetPointArray() + n);
    // Works on a copy, so pulling the ends in for the arrows leaves the shape's own points alone.
    m_arrows.ShortenEnds(*this, points.data(), n);
    polygon = FOPPolygon(n, points.data());
}

void CFOPExtLineShape::FillDashInfo()
{
    m_dashInfo.m_nFlag3 = ExtLinePropInt(*this, P_ID_LINE_WIDTH, 1);
    m_dashInfo.m_nValue4 = static_cast<int>(ExtLinePropColor(*this, P_ID_LINE_COLOR, 0));
    m_dashInfo.m_nShort1 = static_cast<SHORT>(GetPropDashDots());
    m_dashInfo.m_nShort2 = static_cast<SHORT>(GetPropDashCount());
    m_dashInfo.m_nSize1 = GetPropDotLength();
    m_dashInfo.m_nSize2 = GetPropDashLength();
    m_dashInfo.m_nSize3 = GetPropDashDistance();
}

void CFOPExtLineShape::DrawBand(CDC* pDC, const FOPPolygon& polygon)
{
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    pProxy->BuildCustomDashArray(m_dashInfo);
    pProxy->DrawFOPPolygonPass(pDC, polygon, m_dashInfo);
}

void CFOPExtLineShape::OnDrawFlat(CDC* pDC)
{
    const int n = GetPointCount();
    if (!pDC || n == 0)
        return;
    FillDashInfo();
    DrawBand(pDC, m_band);
    if (m_bCentreLine) {
        std::vector<POINT> points(GetPointArray(), GetPointArray() + n);
        m_arrows.ShortenEnds(*this, points.data(), n);
        // With a transparent background mode the gaps of a styled pen let the band show through;
        // the old mode is put back for the drawing that follows.
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        FOGetVisualProxy()->DrawPolyline(pDC, points.data(), n);
        pDC->SetBkMode(nOldMode);
    }
    m_arrows.Draw(pDC, GetPointArray(), n);
}

void CFOPExtLineShape::DrawShadowBand(CDC* pDC, std::vector<POINT>& moved)
{
    m_dashInfo.m_nFlag3 = ExtLinePropInt(*this, P_ID_LINE_WIDTH, 1);
    m_dashInfo.m_nValue4 = static_cast<int>(GetPropShadowColor());
    // No dots, no dashes and no gap give one unbroken band, whatever pattern the line itself has.
    m_dashInfo.m_nShort1 = 0;
    m_dashInfo.m_nShort2 = 0;
    m_dashInfo.m_nSize1 = GetPropDotLength();
    m_dashInfo.m_nSize2 = GetPropDashLength();
    m_dashInfo.m_nSize3 = 0;
    DrawBand(pDC, FOPPolygon(static_cast<LONG>(moved.size()), moved.data()));
}

void CFOPExtLineShape::OnDrawShadow(CDC* pDC)
{
    const int n = GetPointCount();
    if (!pDC || n == 0)
        return;
    std::vector<POINT> moved = ExtLineShadowPoints(*this);
    DrawShadowBand(pDC, moved);
    if (m_bCentreLine) {
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
        FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
        FOGetVisualProxy()->DrawPolyline(pDC, moved.data(), n);
        pDC->SetBkMode(nOldMode);
    }
    // The arrows take the unmoved points plus the offsets; passing the moved points would apply
    // the shift twice.
    m_arrows.DrawShadow(pDC, GetPointArray(), n, GetPropShadowOffsetX(), GetPropShadowOffsetY());
}

void CFOPExtLineShape::InitCustomValues()
{
    CFOLineBody::InitCustomValues();
    ExtLineAddInt(m_customValues, ID_FOP_DOTS, 1);
    ExtLineAddInt(m_customValues, ID_FOP_DOTLENGTH, 20);
    ExtLineAddInt(m_customValues, ID_FOP_DASHES, 1);
    ExtLineAddInt(m_customValues, ID_FOP_DISTANCE, 20);
    ExtLineAddInt(m_customValues, ID_FOP_DASHLENGTH, 100);
    ExtLineAddInt(m_customValues, ID_PROP_NNEWLINEWIDTH, 2);
}

// ---- CFOPLiquidLineShape

CFOPLiquidLineShape::CFOPLiquidLineShape()
{
    SetShapeType(kTypeId);
    // In COLORREF order this is pure blue.
    SetPropColor(P_ID_LINE_COLOR, 0xFF0000);
    ReleaseBrushObject();
    SetPropColor(P_ID_PATTERNCOLOR, 0);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xFFFFFF);
    SetPropInt(ID_FOP_DASHLENGTH, 20);
    m_bCustomValuesInit = 0;
}

// The offset and timer id keep their initial 0 and -1. A copied id would let the copy's destructor
// stop the original's timer.
CFOPLiquidLineShape::CFOPLiquidLineShape(const CFOPLiquidLineShape& other)
    : CFOPExtLineShape(other), m_nFlowPeriod(other.m_nFlowPeriod)
{
}

CFOPLiquidLineShape::~CFOPLiquidLineShape() { StopFlowTimer(); }

void CFOPLiquidLineShape::StopFlowTimer()
{
    // An id above 0 means a running timer. Both -1 and 0 count as idle, so a start that returned 0
    // is tried again at the next UpdateFlowTimer.
    if (m_nFlowTimer > 0)
        StopTimer(static_cast<UINT>(m_nFlowTimer));
    m_nFlowTimer = -1;
}

void CFOPLiquidLineShape::Serialize(CArchive& ar)
{
    CFOPExtLineShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nFlowPeriod);
        return;
    }
    LONG nPeriod = 0;
    ar >> nPeriod;
    m_nFlowPeriod = nPeriod;
}

void CFOPLiquidLineShape::SetView(FOCanvasHooks* pView)
{
    // Stopped before the base call, while the old view is still in m_pView.
    if (!pView && m_pView)
        StopFlowTimer();
    CFOPExtLineShape::SetView(pView);
}

void CFOPLiquidLineShape::FlowStep()
{
    m_nFlowOffset += kFlowStep;
    // From 18 the next step reaches 20 and wraps to 0, so the cycle has ten positions.
    if (m_nFlowOffset >= kFlowEnd)
        m_nFlowOffset = 0;
}

void CFOPLiquidLineShape::OnTimer(UINT nTimerId)
{
    // The idle test comes first because -1 cast to UINT is a large number that an id could equal.
    if (m_nFlowTimer <= 0 || nTimerId != static_cast<UINT>(m_nFlowTimer))
        return;
    FlowStep();
    UpdateBounds();
    Invalidate();
}

int CFOPLiquidLineShape::StepAnimation()
{
    FlowStep();
    UpdateBounds();
    return TRUE;
}

void CFOPLiquidLineShape::DrawTrackPolygon(CDC* pDC)
{
    if (pDC && GetTrackPointCount() > 0)
        pDC->Polyline(GetTrackPointArray(), GetTrackPointCount());
}

void CFOPLiquidLineShape::GetPolygon(FOPPolygon& polygon)
{
    const int n = GetPointCount();
    if (n == 0) {
        polygon = FOPPolygon();
        return;
    }
    std::vector<POINT> points(GetPointArray(), GetPointArray() + n);
    CPoint ptFirst(points[0]);
    // Just the first point moves, with an offset of 0 to 18, and the ends are not shortened for
    // arrows as in the base class.
    MoveAlongFirstSegment(ptFirst, &m_nFlowOffset);
    points[0] = ptFirst;
    polygon = FOPPolygon(n, points.data());
}

// Runs from the drawing code and brings the timer in line with the page mode and the shape's size.
// Design mode resets the offset and repaints once, as the stopped timer makes the next call skip
// that branch. A shape that became too small stops but keeps its offset. A new flow period counts
// from the next start, because a running timer is not restarted.
void CFOPLiquidLineShape::UpdateFlowTimer()
{
    FOPageModelHooks* pModel = GetModel();
    if (!pModel)
        return;
    if (pModel->IsDesignMode()) {
        if (m_nFlowTimer > 0) {
            StopFlowTimer();
            m_nFlowOffset = 0;
            UpdateBounds();
            Invalidate();
        }
        return;
    }
    if (m_nFlowTimer <= 0) {
        if (FOIsLargeEnoughToFlow(*this))
            m_nFlowTimer = static_cast<int>(StartTimer(static_cast<UINT>(m_nFlowPeriod)));
    } else if (!FOIsLargeEnoughToFlow(*this)) {
        StopFlowTimer();
    }
}

void CFOPLiquidLineShape::DrawPipeBody(CDC* pDC)
{
    // TRUE stands when the read leaves it untouched, while InitCustomValues lists FALSE. With auto
    // start off, drawing neither starts nor stops the timer.
    BOOL bAutoStart = TRUE;
    GetPropBool(bAutoStart, P_ID_GAUGE_AUTO_START);
    if (bAutoStart)
        UpdateFlowTimer();
    const int w = ExtLinePropInt(*this, P_ID_PIPE_LINE_WIDTH, 8);
    const int n = GetPointCount();
    // A wide stroke with a narrower one over it leaves a border of 2 on each side: for w = 8 the
    // pens are 18 and 14 wide.
    ExtLinePolyline(pDC, GetPointArray(), n, 2 * w + 2, ExtLinePropColor(*this, P_ID_PATTERNCOLOR, 0));
    ExtLinePolyline(pDC, GetPointArray(), n, 2 * w - 2, ExtLinePropColor(*this, P_ID_BK_COLOR, 0xFFFFFF));
    FillDashInfo();
    DrawBand(pDC, m_band);
}

void CFOPLiquidLineShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC || GetPointCount() == 0)
        return;
    CFOPExtLineShape::OnDrawFlat(pDC);
    // The pipe is painted over the base drawing, so it covers the centre line and draws the band
    // again on top.
    DrawPipeBody(pDC);
}

void CFOPLiquidLineShape::OnDraw3d(CDC* pDC)
{
    if (pDC && GetPointCount() > 0)
        DrawPipeBody(pDC);
}

void CFOPLiquidLineShape::OnDrawShadow(CDC* pDC)
{
    if (!pDC || GetPointCount() == 0)
        return;
    std::vector<POINT> moved = ExtLineShadowPoints(*this);
    DrawShadowBand(pDC, moved);
}

void CFOPLiquidLineShape::InitCustomValues()
{
    CFOPExtLineShape::InitCustomValues();
    ExtLineAddInt(m_customValues, P_ID_PIPE_LINE_WIDTH, 8);
    ExtLineAddBool(m_customValues, P_ID_GAUGE_AUTO_START, FALSE);
}
