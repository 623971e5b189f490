/*
 * Draws and drives three kinds of polyline shape and registers their creators while static objects
 * are being built. Both pipes read widths and colours from properties at each draw and shorten a
 * copy of the points to make room for the arrows, so the stored points stay as they are. The
 * animated pipe runs in a loop: drawing starts or stops its timer, a tick steps m_nFlowPhase and
 * invalidates, and the next draw picks the dash pattern for that phase. The move path turns a
 * mouse point into a track point and a value. Its m_pLinkedShape is only the result of the last
 * look-up, so FindLinkedShape has to run before MoveKnob.
 */
#include "lines/fopipeshapes.h"

#include "geometry/foclamped.h"
#include "archive.h"
#include "dc.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "geom/fohittest.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "proxy/visualproxy.h"
#include "shape/focompositeshape.h"

#include <cmath>
#include <vector>

FO_IMPLEMENT_FIGURE(CFOPipeShape, CFOLineShape, 0)
FO_IMPLEMENT_FIGURE(CFOPNewPipeShape, CFOLineShape, 0)
FO_IMPLEMENT_FIGURE(CFOPMovePathShape, CFOLineShape, 0)

namespace {

CFODrawShape* PipeNew() { return new CFOPipeShape; }
CFODrawShape* NewPipeNew() { return new CFOPNewPipeShape; }
CFODrawShape* MovePathNew() { return new CFOPMovePathShape; }

// The constructor of the one static instance does the registration, so the three type ids get
// their creators without an explicit call from elsewhere.
struct PipeRegistrar {
    PipeRegistrar() { FORegisterPipeShapes(); }
};
const PipeRegistrar kRegisterPipes;

// The getter's result decides, not n: when it reports failure, whatever it left in n is dropped
// for the default. The colour, flag and double helpers below keep the same rule.
int PipePropInt(CFODrawShape& shape, int nPropId, int nDefault)
{
    int n = nDefault;
    return shape.GetPropInt(n, nPropId) ? n : nDefault;
}

COLORREF PipePropColor(CFODrawShape& shape, int nPropId, COLORREF crDefault)
{
    COLORREF cr = crDefault;
    return shape.GetPropColor(cr, nPropId) ? cr : crDefault;
}

BOOL PipePropBool(CFODrawShape& shape, int nPropId, BOOL bDefault)
{
    BOOL b = bDefault;
    return shape.GetPropBool(b, nPropId) ? b : bDefault;
}

double PipePropDouble(CFODrawShape& shape, int nPropId, double dDefault)
{
    double d = dDefault;
    return shape.GetPropDouble(d, nPropId) ? d : dDefault;
}

void PipeAddValue(std::vector<FOPCustomValue>& values, int nPropId, const FOPPropertyValue& value)
{
    values.push_back(FOPCustomValue{nPropId, value});
}

// The point moved toward the other by a distance, each offset rounded; unmoved for a segment of
// length 0.
POINT PipeMoveToward(const POINT& from, const POINT& to, int nDistance)
{
    const double d = FODistance(from.x, from.y, to.x, to.y);
    if (d == 0)
        return from;
    // k is the share of the segment to travel. From (0, 0) toward (30, 40) by 5, the length is 50
    // and k is 0.1, giving (3, 4). The zero test above keeps this division defined.
    const double k = static_cast<double>(nDistance) / d;
    return POINT{FOAddClamped(from.x, FORound((static_cast<double>(to.x) - from.x) * k)),
                 FOAddClamped(from.y, FORound((static_cast<double>(to.y) - from.y) * k))};
}

// A geometric pen with flat ends made for one polyline.
void PipeGeometricPolyline(CDC* pDC, const POINT* pPoints, int n, int nWidth, COLORREF cr)
{
    const LOGBRUSH brush{BS_SOLID, cr, 0};
    // Flat caps end the stroke exactly at the end points, which DrawPipe relies on when it pulls
    // the inside back to leave a wall across a closed end.
    CPen pen(static_cast<int>(PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT), nWidth, &brush);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->Polyline(pPoints, n);
    // The old pen goes back before the local pen is destroyed, since GDI does not delete an object
    // that is still selected into a device context.
    pDC->SelectObject(pOld);
}

}  // namespace

void FORegisterPipeShapes()
{
    FORegisterShapeCreator(CFOPipeShape::kTypeId, &PipeNew);
    FORegisterShapeCreator(CFOPNewPipeShape::kTypeId, &NewPipeNew);
    FORegisterShapeCreator(CFOPMovePathShape::kTypeId, &MovePathNew);
}

// ---- CFOPipeShape

CFOPipeShape::CFOPipeShape()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xFFFFFF);
    // The defaults are this class's list, not a base's read during construction.
    m_bCustomValuesInit = 0;
}

void CFOPipeShape::OnDrawFlat(CDC* pDC)
{
    const int n = GetPointCount();
    if (!pDC || n == 0)
        return;
    // A copy is shortened because the arrows drawn last need the original end points.
    std::vector<POINT> points(GetPointArray(), GetPointArray() + n);
    m_arrows.ShortenEnds(*this, points.data(), n);
    const int w = PipePropInt(*this, P_ID_PIPE_LINE_WIDTH, 8);
    const int lw = PipePropInt(*this, P_ID_LINE_WIDTH, 1);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
    pProxy->SetDrawAlpha(&nAlpha);
    pProxy->DrawStyledPolyline(pDC, points.data(), n, lw, w, PipePropColor(*this, P_ID_LINE_COLOR, 0),
                               PipePropColor(*this, P_ID_BK_COLOR, 0xFFFFFF),
                               PipePropColor(*this, P_ID_PATTERNCOLOR, 0));
    pDC->SetBkMode(nOldMode);
    m_arrows.Draw(pDC, GetPointArray(), n);
}

void CFOPipeShape::InitCustomValues()
{
    // The base list is built first and this shape's own entry is appended to it.
    CFOLineShape::InitCustomValues();
    FOPPropertyValue value;
    value.SetInt(8);
    PipeAddValue(m_customValues, P_ID_PIPE_LINE_WIDTH, value);
}

// ---- CFOPNewPipeShape

CFOPNewPipeShape::CFOPNewPipeShape()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xFFFFFF);
    SetPropString(P_ID_STATE_STRING, CString(u"Open@Close"));
    SetPropString(P_ID_STATE_VALUE, CString(u"Close"));
    // Cleared as in CFOPipeShape, because a virtual call made during base construction cannot
    // reach this class's InitCustomValues.
    m_bCustomValuesInit = 0;
}

// The timer id is left at its initial -1. Sharing the other pipe's id would let the copy stop a
// timer it did not start.
CFOPNewPipeShape::CFOPNewPipeShape(const CFOPNewPipeShape& other)
    : CFOLineShape(other), m_nFlowPeriod(other.m_nFlowPeriod), m_nFlowPhase(-1)
{
}

CFOPNewPipeShape& CFOPNewPipeShape::operator=(const CFOPNewPipeShape& other)
{
    if (this != &other) {
        CFOLineShape::operator=(other);
        m_nFlowPeriod = other.m_nFlowPeriod;
        // A timer already running here carries on; its next tick takes -1 to phase 0, and until
        // then no flow line is drawn.
        m_nFlowPhase = -1;
    }
    return *this;
}

CFOPNewPipeShape::~CFOPNewPipeShape() { StopFlowTimer(); }

void CFOPNewPipeShape::StopFlowTimer()
{
    if (m_nFlowTimer > 0)
        StopTimer(static_cast<UINT>(m_nFlowTimer));
    // Resetting the id makes a second call do nothing, as when the view is detached and the pipe
    // is destroyed later.
    m_nFlowTimer = -1;
}

void CFOPNewPipeShape::Serialize(CArchive& ar)
{
    CFOLineShape::Serialize(ar);
    if (ar.IsLoading())
        m_nFlowPhase = -1;
}

void CFOPNewPipeShape::SetView(FOCanvasHooks* pView)
{
    // Done ahead of the base call, while m_pView still holds the view being left.
    if (!pView && m_pView)
        StopFlowTimer();
    CFOLineShape::SetView(pView);
}

// Picks the name at nIndex from the '@'-separated list. With "Open@Close", index 1 finds '@' at 4,
// starts at 5 and takes "Close"; index 2 runs past the last name, nStart becomes -1 and the state
// value is set to an empty string.
void CFOPNewPipeShape::ApplyStyleIndex(int nIndex)
{
    CString strNames(u"Open@Close");
    GetPropString(strNames, P_ID_STATE_STRING);
    int nStart = 0;
    for (int i = 0; i < nIndex && nStart >= 0; ++i) {
        const int nAt = strNames.Find(u'@', nStart);
        nStart = nAt < 0 ? -1 : nAt + 1;
    }
    CString strState;
    if (nStart >= 0) {
        const int nEnd = strNames.Find(u'@', nStart);
        strState = nEnd < 0 ? strNames.Mid(nStart) : strNames.Mid(nStart, nEnd - nStart);
    }
    SetPropString(P_ID_STATE_VALUE, strState);
    SetPropBool(FO_PIPE_OPEN_END, nIndex == 0);
}

void CFOPNewPipeShape::OnTimer(UINT nTimerId)
{
    // The sign is tested before the cast, since -1 turned into UINT would be a large id that could
    // be compared as if it were real.
    if (m_nFlowTimer <= 0 || nTimerId != static_cast<UINT>(m_nFlowTimer))
        return;
    StepAnimation();
    UpdateBounds();
    Invalidate();
}

int CFOPNewPipeShape::StepAnimation()
{
    // Runs -1, 0, 1 up to 11 and then back to 0, so the phase stays within what GetFlowStyle
    // handles.
    m_nFlowPhase = m_nFlowPhase < 0 ? 0 : (m_nFlowPhase + 1) % kPhaseCount;
    return TRUE;
}

// Called from OnDraw3d, so a change of mode or size takes effect at the next draw. Without a model
// nothing is started or stopped.
void CFOPNewPipeShape::UpdateFlowTimer()
{
    FOPageModelHooks* pModel = GetModel();
    if (!pModel)
        return;
    if (pModel->IsDesignMode()) {
        if (m_nFlowTimer > 0) {
            // Phase 2 leaves a still flow line on the stopped pipe. Since the id is cleared here
            // too, the Invalidate below happens once and does not make each design mode draw
            // request another.
            m_nFlowPhase = 2;
            StopFlowTimer();
            UpdateBounds();
            Invalidate();
        }
        return;
    }
    if (m_nFlowTimer > 0) {
        CRect rc = GetNormalRect();
        // One unit comes off each side, so the rectangle must be at least 22 by 22 for the flow to
        // run: a width of 21 leaves 19 and stops it.
        rc.DeflateRect(1, 1);
        if (rc.Width() < 20 || rc.Height() < 20) {
            m_nFlowPhase = 2;
            StopFlowTimer();
        }
        return;
    }
    CRect rc = GetNormalRect();
    rc.DeflateRect(1, 1);
    // If no positive id comes back, the pipe counts as having no timer and the next draw tries
    // again.
    if (rc.Width() >= 20 && rc.Height() >= 20)
        m_nFlowTimer = static_cast<int>(StartTimer(static_cast<UINT>(m_nFlowPeriod)));
}

void CFOPNewPipeShape::OnDraw3d(CDC* pDC)
{
    const int n = GetPointCount();
    if (!pDC || n == 0)
        return;
    const int w = PipePropInt(*this, P_ID_PIPE_LINE_WIDTH, 8);
    // Comes before the drawing because it may set the phase to 2, which the flow line at the end
    // of this same draw then uses.
    if (PipePropBool(*this, P_ID_GAUGE_AUTO_START, TRUE))
        UpdateFlowTimer();
    std::vector<POINT> points(GetPointArray(), GetPointArray() + n);
    m_arrows.ShortenEnds(*this, points.data(), n);
    const int lw = PipePropInt(*this, P_ID_LINE_WIDTH, 1);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
    DrawPipe(pDC, points.data(), n, lw, w, PipePropColor(*this, P_ID_LINE_COLOR, 0),
             PipePropColor(*this, P_ID_BK_COLOR, 0xFFFFFF), PipePropColor(*this, P_ID_PATTERNCOLOR, 0));
    pDC->SetBkMode(nOldMode);
    m_arrows.Draw(pDC, GetPointArray(), n);
    // Drawn last so that it lies over the pipe's inside; -1 means no flow line.
    if (m_nFlowPhase != -1)
        DrawFlowLine(pDC, w);
}

// Two strokes over each other make the pipe. With lw 1 and w 8 the wall stroke is 18 wide and the
// inside 14, leaving 2 of wall colour on each side. With lw 0 only the inside is drawn.
void CFOPNewPipeShape::DrawPipe(CDC* pDC, const POINT* pPoints, int nCount, int lw, int w, COLORREF crLine,
                                COLORREF crBack, COLORREF)
{
    if (!pDC || !pPoints || nCount <= 0)
        return;
    if (lw > 0)
        PipeGeometricPolyline(pDC, pPoints, nCount, 2 * (lw + w), crLine);
    std::vector<POINT> inside(pPoints, pPoints + nCount);
    // Closed ends pull the inside back by lw + 1, which is 2 for lw 1, so wall colour shows across
    // the end. Open ends skip this and the inside covers the wall up to the tip. A single point
    // has no neighbour to move toward.
    if (!PipePropBool(*this, FO_PIPE_OPEN_END, FALSE) && nCount >= 2) {
        inside[0] = PipeMoveToward(pPoints[0], pPoints[1], lw + 1);
        inside[static_cast<std::size_t>(nCount - 1)] = PipeMoveToward(pPoints[nCount - 1], pPoints[nCount - 2], lw + 1);
    }
    PipeGeometricPolyline(pDC, inside.data(), nCount, 2 * (lw + w) - 4, crBack);
}

// Lengths are dash, gap, dash, gap and add up to 12w at every phase, so the pattern repeats evenly
// while its 2w gap advances by w per step. For phase 3 and w 4 they are 12, 8, 28 and 0.
void CFOPNewPipeShape::GetFlowStyle(int nPhase, int w, DWORD* pStyle)
{
    // At the last phase the gap straddles the end of the pattern, so it is split into w at the
    // start and w at the end around a dash of 10w. Phase 0 then joins both halves at the start.
    if (nPhase == 11) {
        pStyle[0] = 0;
        pStyle[1] = static_cast<DWORD>(w);
        pStyle[2] = static_cast<DWORD>(10 * w);
        pStyle[3] = static_cast<DWORD>(w);
        return;
    }
    pStyle[0] = static_cast<DWORD>(nPhase * w);
    pStyle[1] = static_cast<DWORD>(2 * w);
    pStyle[2] = static_cast<DWORD>((10 - nPhase) * w);
    pStyle[3] = 0;
}

void CFOPNewPipeShape::DrawFlowLine(CDC* pDC, int w)
{
    DWORD style[4] = {};
    GetFlowStyle(m_nFlowPhase, w, style);
    const LOGBRUSH brush{BS_SOLID, PipePropColor(*this, FO_PIPE_COLOR, 0x0000FF), 0};
    // Flat caps matter here: round or square ones would lengthen each dash into the gap. The four
    // lengths are scaled by the same w as the pen width.
    CPen pen(static_cast<int>(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_BEVEL), w, &brush, 4, style);
    CPen* pOld = pDC->SelectObject(&pen);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->Polyline(GetPointArray(), GetPointCount());
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOld);
}

void CFOPNewPipeShape::InitCustomValues()
{
    CFOLineShape::InitCustomValues();
    FOPPropertyValue width, open, colour, autostart;
    width.SetInt(4);
    open.SetBool(FALSE);
    colour.SetColor(0xFF0000);
    autostart.SetBool(FALSE);
    PipeAddValue(m_customValues, P_ID_PIPE_LINE_WIDTH, width);
    PipeAddValue(m_customValues, FO_PIPE_OPEN_END, open);
    PipeAddValue(m_customValues, FO_PIPE_COLOR, colour);
    PipeAddValue(m_customValues, P_ID_GAUGE_AUTO_START, autostart);
}

// ---- CFOPMovePathShape

CFOPMovePathShape::CFOPMovePathShape()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xFFFFFF);
    SetPropColor(P_ID_LINE_COLOR, 255);
    DeleteTrackPen();
    SetPropInt(P_ID_LINE_WIDTH, 2);
    SetPropInt(P_ID_ENDARROW, 1);
    // The end arrow is made at once, as a copy makes it.
    UpdateCursor();
}

CFOPMovePathShape::CFOPMovePathShape(const CFOPMovePathShape& other) : CFOLineShape(other) {}

CFOPMovePathShape& CFOPMovePathShape::operator=(const CFOPMovePathShape& other)
{
    if (this != &other)
        CFOLineShape::operator=(other);
    return *this;
}

CString CFOPMovePathShape::GetPropLinkMovePathKey()
{
    CString strKey;
    GetPropString(strKey, P_ID_LINK_MOVE_PATH_SHAPE);
    return strKey;
}

// A shape without a model counts as not running.
BOOL CFOPMovePathShape::IsRunning() const { return GetModel() && !GetModel()->IsDesignMode(); }

// Looks among the siblings in a composite first and asks the page only if none has the name. A key
// that leads back to this track gives no knob. The result is stored without ownership and is
// replaced at each call, also by null.
CFODrawShape* CFOPMovePathShape::FindLinkedShape()
{
    const CString strKey = GetPropLinkMovePathKey();
    CFODrawShape* pFound = nullptr;
    // No key links no shape: an empty key would match every shape without a name or key.
    if (strKey.IsEmpty()) {
        m_pLinkedShape = nullptr;
        return nullptr;
    }
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(GetParentShape()))
        pFound = pComposite->FindChildByName(strKey);
    if (!pFound)
        if (auto* pPage = dynamic_cast<CFODataModel*>(GetModel()))
            pFound = pPage->FindShapeByKey(strKey);
    m_pLinkedShape = pFound == this ? nullptr : pFound;
    return m_pLinkedShape;
}

void CFOPMovePathShape::BuildOutlineArea(CFOArea* pArea)
{
    // The base builds the track's own area first; the knob's area and bounds are then added to it.
    CFOLineShape::BuildOutlineArea(pArea);
    if (!pArea || GetPropLinkMovePathKey().IsEmpty() || !IsRunning())
        return;
    CFODrawShape* pKnob = FindLinkedShape();
    if (!pKnob)
        return;
    CFOArea knobArea;
    pKnob->BuildOutlineArea(&knobArea);
    pArea->Append(knobArea);
    RECT rc;
    FOUnionRect(rc, m_rcPosition, knobArea.GetBoundRect());
    m_rcPosition = rc;
}

BOOL CFOPMovePathShape::GetTrackValue(const CPoint& point, double dMin, double dMax, CPoint& ptOnPath,
                                      double& dValue)
{
    const int n = GetPointCount();
    const POINT* p = GetPointArray();
    if (n < 2)
        return FALSE;
    POINT q{};
    // q becomes the point of the track closest to the mouse, so the mouse need not be on the line.
    FONearestPointOnPolyline(q, p, n, nullptr, 0.0, POINT{point.x, point.y});
    const int i = FOFindNearVertex(p, n, q, nullptr);
    if (i < 0)
        return FALSE;
    // Distance along the track up to q: the full segments before vertex i, then the part from
    // vertex i to q.
    double d = 0;
    for (int k = 0; k < i; ++k)
        d += FODistance(p[k].x, p[k].y, p[k + 1].x, p[k + 1].y);
    d += FODistance(p[i].x, p[i].y, q.x, q.y);
    const double dLength = FOGetPolylineLength(p, n);
    // The position's share of the range is counted from its minimum.
    double v = dLength > 0 ? std::trunc(dMin + (dMax - dMin) * d / dLength) : dMin;
    // Truncation can fall below a fractional minimum: with dMin 0.5, a value of 0.7 becomes 0 and
    // is raised to 0.5 again.
    if (v < dMin) {
        v = dMin;
    } else if (v > dMax) {
        v = dMax;
    } else if (v > dMin && v < dMax && PipePropBool(*this, P_ID_ENABLE_GAUGE_STEP, FALSE)) {
        // Steps apply strictly inside the range, so both ends stay reachable. For 0 to 100 with
        // step 30, 95 becomes 90 but the far end still gives 100. A step of 0 or less is ignored,
        // which also avoids dividing by zero.
        const double s = PipePropDouble(*this, P_ID_GAUGE_STEP_VALUE, 1.0);
        if (s > 0)
            v = s * std::trunc(v / s);
    }
    // The point is not moved to the stepped value, so the knob follows the mouse smoothly while
    // the value jumps.
    ptOnPath = CPoint(q.x, q.y);
    dValue = v;
    return TRUE;
}

// Reads m_pLinkedShape as it stands, so callers refresh it first. A drag passes FALSE and leaves
// the track's bounds alone; the release passes TRUE and updates them once the knob is in place.
void CFOPMovePathShape::MoveKnob(const CPoint& point, double dMin, double dMax, BOOL bUpdateBounds)
{
    CPoint ptOnPath;
    double dValue = 0;
    if (!m_pLinkedShape || !GetTrackValue(point, dMin, dMax, ptOnPath, dValue))
        return;
    SetValue(&dValue);
    // Taken before the move, because the area to repaint must cover the place the knob leaves as
    // well as the one it reaches.
    const CRect rcBefore = bUpdateBounds ? m_pLinkedShape->GetBoundRect() : m_pLinkedShape->GetNormalRect();
    if (!bUpdateBounds)
        m_pLinkedShape->SetExtraRect(rcBefore);
    m_pLinkedShape->MoveCenterTo(ptOnPath.x, ptOnPath.y);
    const CRect rcAfter = m_pLinkedShape->GetBoundRect();
    if (bUpdateBounds)
        UpdateBounds();
    RECT rc;
    FOUnionRect(rc, rcBefore, rcAfter);
    InvalidateRect(CRect(rc));
}

void CFOPMovePathShape::OnLButtonDown(UINT nFlags, const CPoint& point)
{
    CFOLineShape::OnLButtonDown(nFlags, point);
    if (!IsRunning() || GetPropLinkMovePathKey().IsEmpty() || !PipePropBool(*this, P_ID_ENABLE_DRAG, TRUE))
        return;
    // The drag begins only if the key leads to a shape; otherwise the flag stays unset and mouse
    // moves are ignored.
    if (CFODrawShape* pKnob = FindLinkedShape()) {
        pKnob->SetMotionPath(this);
        m_bDragging = TRUE;
    }
}

void CFOPMovePathShape::OnMouseMove(UINT nFlags, const CPoint& point)
{
    CFOLineShape::OnMouseMove(nFlags, point);
    // The knob is looked up again: it may have been renamed or removed since the press.
    if (!IsRunning() || !m_bDragging || !FindLinkedShape())
        return;
    MoveKnob(point, PipePropDouble(*this, P_ID_EXT_MINVALUE, 0.0), PipePropDouble(*this, P_ID_EXT_MAXVALUE, 100.0),
             FALSE);
}

void CFOPMovePathShape::OnLButtonUp(UINT nFlags, const CPoint& point)
{
    CFOLineShape::OnLButtonUp(nFlags, point);
    if (!IsRunning() || GetPropLinkMovePathKey().IsEmpty() || !PipePropBool(*this, P_ID_ENABLE_DRAG, TRUE))
        return;
    // Called for its effect on m_pLinkedShape, which is tested below and read by MoveKnob.
    FindLinkedShape();
    // Cleared before the null test, so the drag ends even when the knob has gone.
    m_bDragging = FALSE;
    if (!m_pLinkedShape)
        return;
    MoveKnob(point, PipePropDouble(*this, P_ID_EXT_MINVALUE, 0.0), PipePropDouble(*this, P_ID_EXT_MAXVALUE, 100.0),
             TRUE);
    // The drag is over: the knob no longer points here.
    m_pLinkedShape->SetMotionPath(nullptr);
}

void CFOPMovePathShape::OnDraw3d(CDC* pDC)
{
    // The base is named explicitly: this class's OnDrawFlat forwards to OnDraw3d, so an
    // unqualified call would recurse without end.
    if (!IsRunning())
        CFOLineShape::OnDrawFlat(pDC);
}

// The value passes through the line's own limits and then the knob's, so the knob has the last
// word. In design mode it is left untouched.
void CFOPMovePathShape::ClampValue(double* pdValue)
{
    if (!IsRunning())
        return;
    CFOLineShape::ClampValue(pdValue);
    if (CFODrawShape* pKnob = FindLinkedShape())
        pKnob->ClampValue(pdValue);
}
