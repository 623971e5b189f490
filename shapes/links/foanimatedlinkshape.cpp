/*
 * Moves two kinds of link by canvas timer ticks, with drawing as the motor. While auto start is
 * on, a draw call starts or stops the timer; a tick changes a little state and invalidates the
 * link; the next draw shows the new state. One link keeps a segment index and a travelled distance
 * for its dot, the other a phase for its pen. A timer id of -1 means idle. Auto start defaults to
 * off, so drawing starts no timer until that property is set.
 */
#include "links/foanimatedlinkshape.h"

#include "archive.h"
#include "dc.h"
#include "geom/fogeom.h"
#include "links/fouprightlinkshape.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/fopagehooks.h"

#include <algorithm>
#include <climits>
#include <cmath>

IMPLEMENT_SERIAL(CFOAnimatedLinkShape, CFOLinkShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPLiquidLinkShape, CFOLinkShape, 0)

namespace {

CFODrawShape* CreateAnimatedLinkShape() { return new CFOAnimatedLinkShape; }
CFODrawShape* CreateLiquidLinkShape() { return new CFOPLiquidLinkShape; }

void AnimAddAutoStartOff(FOPCustomValueList& list)
{
    FOPPropertyValue v;
    v.SetBool(FALSE);
    list.push_back(FOPCustomValue{P_ID_GAUGE_AUTO_START, v});
}

// Auto start counts as on when it cannot be read at all.
BOOL AnimAutoStart(CFODrawShape* pShape)
{
    BOOL bAuto = TRUE;
    pShape->GetPropBool(bAuto, P_ID_GAUGE_AUTO_START);
    return bAuto;
}

}  // namespace

void FORegisterAnimatedLinkShapes()
{
    FORegisterShapeCreator(CFOAnimatedLinkShape::kTypeId, &CreateAnimatedLinkShape);
    FORegisterShapeCreator(CFOPLiquidLinkShape::kTypeId, &CreateLiquidLinkShape);
}

// --- The animated link

CFOAnimatedLinkShape::CFOAnimatedLinkShape()
{
    SetShapeType(kTypeId);
    SetPointEditing(FALSE);
    // The base constructors gathered the link's defaults; this class's are added on next use.
    m_bCustomValuesInit = 0;
}

CFOAnimatedLinkShape::CFOAnimatedLinkShape(const CFOAnimatedLinkShape& other) : CFOLinkShape()
{
    // The timer id is not taken over, so the copy's destructor cannot stop the source's timer.
    CFOLinkShape::operator=(other);
    SetPointEditing(FALSE);
}

CFOAnimatedLinkShape::~CFOAnimatedLinkShape() { StopAnimationTimer(); }

CFODrawShape* CFOAnimatedLinkShape::Copy() const { return new CFOAnimatedLinkShape(*this); }

void CFOAnimatedLinkShape::Serialize(CArchive& ar) { CFOLinkShape::Serialize(ar); }

void CFOAnimatedLinkShape::InitCustomValues()
{
    CFOLinkShape::InitCustomValues();
    AnimAddAutoStartOff(m_customValues);
}

BOOL CFOAnimatedLinkShape::ReattachEnds()
{
    const int nNone = -1;
    return AttachEndsToPorts(&nNone);
}

void CFOAnimatedLinkShape::StopAnimationTimer()
{
    if (m_nTimerId == -1)
        return;
    // Just a positive id is handed to StopTimer; an id of 0 is simply cleared to -1.
    if (m_nTimerId > 0)
        StopTimer(static_cast<UINT>(m_nTimerId));
    m_nTimerId = -1;
}

void CFOAnimatedLinkShape::SetView(FOCanvasHooks* pView)
{
    // Must come before the base call, while m_pView still holds the old canvas.
    if (!pView && m_pView)
        StopAnimationTimer();
    CFOLinkShape::SetView(pView);
}

void CFOAnimatedLinkShape::OnTimer(UINT nTimerId)
{
    // The sign is tested before the cast, because -1 as a UINT would be a huge but valid-looking
    // id.
    if (m_nTimerId > 0 && nTimerId == static_cast<UINT>(m_nTimerId))
        Advance();
    else
        CFOLinkShape::OnTimer(nTimerId);
}

int CFOAnimatedLinkShape::StepAnimation()
{
    Advance();
    return TRUE;
}

void CFOAnimatedLinkShape::Advance()
{
    // Passing to the next segment is left to DrawDot, so between draws this distance may exceed
    // the segment's length.
    m_fTravelled += 3.0f;
    Invalidate();
}

void CFOAnimatedLinkShape::UpdateTimer()
{
    FOPageModelHooks* pModel = GetModel();
    if (!pModel)
        return;
    if (pModel->IsDesignMode()) {
        // A running timer stops here too: the dot stays where it is.
        if (m_nTimerId != -1) {
            StopAnimationTimer();
            Invalidate();
        }
        return;
    }
    // An id of 0 also gets here, so a start that yielded no timer is tried again on the next draw.
    if (m_nTimerId <= 0)
        m_nTimerId = static_cast<int>(StartTimer(kTimerElapse));
}

void CFOAnimatedLinkShape::DrawDot(CDC* pDC)
{
    const int n = m_nPointCount;
    if (!pDC || n < 2)
        return;
    // Brings the dot back to the first segment after the last one, and also when the link has lost
    // points since the last draw.
    if (m_nSegment < 0 || m_nSegment >= n - 1)
        m_nSegment = 0;
    const CPoint a = GetPoint(m_nSegment), b = GetPoint(m_nSegment + 1);
    const float dx = static_cast<float>(static_cast<double>(b.x) - a.x), dy = static_cast<float>(static_cast<double>(b.y) - a.y);
    const float fLength = std::sqrt(dx * dx + dy * dy);
    float x = 0.0f, y = 0.0f;
    // Drawing itself moves the state on here. On a segment of length 10 the ticks give 3, 6, 9,
    // 12; at 12 the dot is drawn on b, the surplus 2 is dropped and the next segment starts from
    // 0. A zero-length segment also takes this branch, which keeps the division below from
    // dividing by zero.
    if (m_fTravelled >= fLength) {
        m_fTravelled = 0.0f;
        ++m_nSegment;
        x = static_cast<float>(b.x);
        y = static_cast<float>(b.y);
    } else {
        x = a.x + dx * m_fTravelled / fLength;
        y = a.y + dy * m_fTravelled / fLength;
    }
    // The dot's box stays in the int range at the ends of it.
    const int cx = std::clamp(FOTruncate(x - 3.0), INT_MIN + 7, INT_MAX - 7);
    const int cy = std::clamp(FOTruncate(y - 3.0), INT_MIN + 7, INT_MAX - 7);
    CBrush brush(RGB(255, 0, 0));
    CBrush* pOld = pDC->SelectObject(&brush);
    pDC->Ellipse(cx - 7, cy - 7, cx + 7, cy + 7);
    // The brush must be out of the DC before its destructor runs at the end of this method.
    pDC->SelectObject(pOld);
}

void CFOAnimatedLinkShape::DrawBody(CDC* pDC, BOOL bFlat)
{
    if (bFlat)
        CFOLinkShape::OnDrawFlat(pDC);
    else
        CFOLinkShape::OnDraw3d(pDC);
    // The setting controls the timer alone; the dot is drawn either way.
    if (AnimAutoStart(this))
        UpdateTimer();
    DrawDot(pDC);
}

void CFOAnimatedLinkShape::OnDrawFlat(CDC* pDC) { DrawBody(pDC, TRUE); }

void CFOAnimatedLinkShape::OnDraw3d(CDC* pDC) { DrawBody(pDC, FALSE); }

// --- The liquid link

CFOPLiquidLinkShape::CFOPLiquidLinkShape()
{
    SetShapeType(kTypeId);
    DeleteTrackPen();
    SetPropInt(P_ID_LINE_WIDTH, 3);
    m_bCustomValuesInit = 0;
}

CFOPLiquidLinkShape::CFOPLiquidLinkShape(const CFOPLiquidLinkShape& other) : CFOLinkShape() { *this = other; }

CFOPLiquidLinkShape& CFOPLiquidLinkShape::operator=(const CFOPLiquidLinkShape& other)
{
    if (this == &other)
        return *this;
    CFOLinkShape::operator=(other);
    // Phase and timer id are left out: they belong to the running animation of the link being
    // assigned to.
    m_nInterval = other.m_nInterval;
    return *this;
}

CFOPLiquidLinkShape::~CFOPLiquidLinkShape() { StopAnimationTimer(); }

CFODrawShape* CFOPLiquidLinkShape::Copy() const { return new CFOPLiquidLinkShape(*this); }

void CFOPLiquidLinkShape::Serialize(CArchive& ar)
{
    CFOLinkShape::Serialize(ar);
    if (ar.IsStoring()) {
        // Follows the base record as a LONG; loading has to read it at the same place and in the
        // same width.
        ar << static_cast<LONG>(m_nInterval);
        return;
    }
    LONG n = 0;
    ar >> n;
    m_nInterval = n;
    m_nPhase = -1;
    m_bEmphasis = 0;
    m_nMode = 2;
}

void CFOPLiquidLinkShape::InitCustomValues()
{
    CFOLinkShape::InitCustomValues();
    AnimAddAutoStartOff(m_customValues);
}

BOOL CFOPLiquidLinkShape::ReattachEnds()
{
    const int nNone = -1;
    return AttachEndsToPorts(&nNone);
}

void CFOPLiquidLinkShape::StopAnimationTimer()
{
    if (m_nTimerId == -1)
        return;
    if (m_nTimerId > 0)
        StopTimer(static_cast<UINT>(m_nTimerId));
    m_nTimerId = -1;
}

void CFOPLiquidLinkShape::SetView(FOCanvasHooks* pView)
{
    if (!pView && m_pView)
        StopAnimationTimer();
    CFOLinkShape::SetView(pView);
}

void CFOPLiquidLinkShape::OnTimer(UINT nTimerId)
{
    if (m_nTimerId <= 0 || nTimerId != static_cast<UINT>(m_nTimerId)) {
        CFOLinkShape::OnTimer(nTimerId);
        return;
    }
    StepAnimation();
    UpdateBounds();
    Invalidate();
}

int CFOPLiquidLinkShape::StepAnimation()
{
    const int nOld = m_nPhase;
    m_bEmphasis = 0;
    // From idle, (-1 + 1) % 12 gives 0, and from the last phase (11 + 1) % 12 gives 0 again.
    m_nPhase = m_nMode > 1 ? (nOld + 1) % kPhases : -1;
    return !(nOld == -1 && m_nPhase == -1);
}

void CFOPLiquidLinkShape::UpdateAnimationTimer()
{
    FOPageModelHooks* pModel = GetModel();
    if (!pModel)
        return;
    if (pModel->IsDesignMode()) {
        if (m_nTimerId != -1) {
            m_nPhase = -1;
            StopAnimationTimer();
            UpdateBounds();
            Invalidate();
        }
        return;
    }
    if (m_nTimerId > 0) {
        // The link may have been shortened since the timer started. Phase -1 makes the draw in
        // progress fall back to the plain link.
        if (!HasRoomForMark()) {
            m_nPhase = -1;
            StopAnimationTimer();
        }
        return;
    }
    if (HasRoomForMark())
        m_nTimerId = static_cast<int>(StartTimer(static_cast<UINT>(m_nInterval)));
}

void CFOPLiquidLinkShape::ControlIfAutoStart()
{
    if (AnimAutoStart(this))
        UpdateAnimationTimer();
}

void CFOPLiquidLinkShape::CreateFlowPen(CPen& pen)
{
    CFOUpRightLinkShape::CreateFlowPen(pen, m_nPhase, GetLineWidth(), GetLineColor());
}

void CFOPLiquidLinkShape::DrawFlow(CDC* pDC)
{
    CPen pen;
    CreateFlowPen(pen);
    CPen* pOld = pDC->SelectObject(&pen);
    // Transparent mode leaves the gaps of the dashed pen unpainted, so what lies beneath shows
    // through them.
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFOLinkShape::OnDraw3d(pDC);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOld);
}

void CFOPLiquidLinkShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC)
        return;
    CFOLinkShape::OnDrawFlat(pDC);
    // Runs before the phase is tested, since it can set the phase back to -1.
    ControlIfAutoStart();
    if (m_nPhase == -1)
        CFOLinkShape::OnDrawFlat(pDC);
    else
        DrawFlow(pDC);
}

void CFOPLiquidLinkShape::OnDraw3d(CDC* pDC)
{
    if (!pDC)
        return;
    ControlIfAutoStart();
    if (m_nPhase == -1)
        CFOLinkShape::OnDraw3d(pDC);
    else
        DrawFlow(pDC);
}
