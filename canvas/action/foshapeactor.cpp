#include "action/foshapeactor.h"

#include "dc.h"
#include "gdiobj.h"
#include "geometry/fomatrix.h"
#include "page/focomplist.h"
#include "page/foportlinks.h"
#include "shape/fodrawshape.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFOShapeActor, CObject)
IMPLEMENT_DYNAMIC(CFOShapeActorManager, CObject)

namespace {

CRect Normalized(CRect rc)
{
    rc.NormalizeRect();
    return rc;
}

// The union that ignores empty rectangles.
void UnionInto(CRect& rcTotal, const CRect& rc)
{
    if (rc.IsRectEmpty())
        return;
    if (rcTotal.IsRectEmpty()) {
        rcTotal = rc;
        return;
    }
    rcTotal.left = std::min(rcTotal.left, rc.left);
    rcTotal.top = std::min(rcTotal.top, rc.top);
    rcTotal.right = std::max(rcTotal.right, rc.right);
    rcTotal.bottom = std::max(rcTotal.bottom, rc.bottom);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CFOShapeActor

CFOShapeActor::~CFOShapeActor()
{
    if (m_pShape)
        m_pShape->Release();
}

void CFOShapeActor::SetShape(CFODrawShape* pShape)
{
    if (pShape == m_pShape)
        return;
    if (pShape)
        pShape->AddRef();
    if (m_pShape)
        m_pShape->Release();
    m_pShape = pShape;
}

void CFOShapeActor::DrawGhost(CDC* pDC)
{
    if (!m_pShape)
        return;
    m_pShape->SetExtraRect(Normalized(m_pShape->GetNormalRect()));
    m_pShape->DrawTrackerAlias(pDC);
}

void CFOShapeActor::DrawGhostTracker(CDC* pDC)
{
    if (!m_pShape)
        return;
    m_pShape->SetExtraRect(Normalized(m_pShape->GetNormalRect()));
    m_pShape->DrawTracker(pDC);
}

// ---------------------------------------------------------------------------------------------
// CFOShapeActorManager

CFOShapeActorManager::CFOShapeActorManager() = default;

CFOShapeActorManager::~CFOShapeActorManager()
{
    ReleaseTrackPen();
    Reset();
}

void CFOShapeActorManager::SetShapes(const CFOCompList* pShapes, int /*nPageShapeCount*/)
{
    m_rcStored.SetRectEmpty();
    m_drawn.clear();
    m_actors.clear();
    if (!pShapes)
        return;
    for (CFOCompList::POSITION pos = pShapes->GetHeadPosition(); pos;) {
        CFODrawShape* pShape = pShapes->GetNext(pos);
        if (!pShape)
            continue;
        auto pActor = std::make_unique<CFOShapeActor>();
        pActor->SetShape(pShape);
        m_actors.push_back(std::move(pActor));
        UnionInto(m_rcStored, Normalized(pShape->GetBoundRect()));
    }
}

void CFOShapeActorManager::SetHeldShapes(const CFOCompList* pShapes)
{
    m_held.clear();
    if (!pShapes)
        return;
    for (CFOCompList::POSITION pos = pShapes->GetHeadPosition(); pos;)
        if (CFODrawShape* pShape = pShapes->GetNext(pos)) {
            auto pActor = std::make_unique<CFOShapeActor>();
            pActor->SetShape(pShape);
            m_held.push_back(std::move(pActor));
        }
}

void CFOShapeActorManager::GetReferencePoint(CPoint& point)
{
    if (m_actors.size() == 1 && dynamic_cast<FOPortOps*>(m_actors.front()->GetShape()))
        point = m_rcStored.CenterPoint();
    else
        point = m_rcStored.TopLeft();
}

BOOL CFOShapeActorManager::AreAllPorts() const
{
    if (m_actors.empty())
        return FALSE;
    for (const auto& pActor : m_actors)
        if (!dynamic_cast<FOPortOps*>(pActor->GetShape()))
            return FALSE;
    return TRUE;
}

void CFOShapeActorManager::Reset()
{
    m_drawn.clear();
    m_actors.clear();
    m_held.clear();
}

int CFOShapeActorManager::InitTracking()
{
    for (auto& pActor : m_actors)
        if (pActor->GetShape())
            pActor->GetShape()->ResetTrackPoints();
    return GetActorCount();
}

void CFOShapeActorManager::GetBoundRect(CRect& rect) const
{
    rect = Normalized(m_rcOutline);
}

void CFOShapeActorManager::ResetOutline()
{
    m_rcOutline = m_rcStored;
    m_corners[0] = {m_rcStored.left, m_rcStored.top};
    m_corners[1] = {m_rcStored.right, m_rcStored.top};
    m_corners[2] = {m_rcStored.right, m_rcStored.bottom};
    m_corners[3] = {m_rcStored.left, m_rcStored.bottom};
}

// ---- Outline feedback

void CFOShapeActorManager::TrackMove(CDC* pDC, int dx, int dy, const CPoint&)
{
    if (dx == 0 && dy == 0)
        return;
    m_rcOutline = m_rcStored;
    m_rcOutline.OffsetRect(dx, dy);
    m_outlines.push_back(m_rcOutline);
    DrawMoveFeedback(pDC);
}

void CFOShapeActorManager::TrackMoveSimple(CDC* pDC, int dx, int dy, const CPoint&)
{
    if (dx == 0 && dy == 0)
        return;
    m_rcOutline = m_rcStored;
    m_rcOutline.OffsetRect(dx, dy);
    m_outlines.push_back(m_rcOutline);
    DrawMoveSimpleFeedback(pDC);
}

void CFOShapeActorManager::TrackTransformed(double cx, double cy, double sx, double sy, int nAngle)
{
    m_rcOutline = m_rcStored;
    ResetOutline();
    CFOMatrix matrix;
    matrix.Translate(-cx, -cy);
    if (nAngle != 0)
        matrix.Rotate(nAngle);
    else
        matrix.Scale(sx, sy);
    matrix.Translate(cx, cy);
    matrix.TransformPoints(m_corners, 4);
    m_outlines.push_back(m_rcOutline);
}

void CFOShapeActorManager::TrackScale(CDC* pDC, double cx, double cy, const CPoint&, double sx, double sy, BOOL)
{
    if (sx == 1.0 && sy == 1.0)
        return;
    TrackTransformed(cx, cy, sx, sy, 0);
    DrawScaleFeedback(pDC);
}

int CFOShapeActorManager::TrackRotateAbout(CDC* pDC, double cx, double cy, int nAngle, BOOL*)
{
    if (nAngle == 0)
        return 0;
    TrackTransformed(cx, cy, 1.0, 1.0, nAngle);
    DrawRotateFeedback(pDC);
    return 1;
}

// ---- Handle feedback on the first actor

void CFOShapeActorManager::DragFirst(CDC* pDC, int (CFODrawShape::*pTrack)(int, int), const CPoint& point)
{
    if (m_actors.empty() || !m_actors.front()->GetShape())
        return;
    CFODrawShape* pShape = m_actors.front()->GetShape();
    pShape->ResetTrackPoints();
    (pShape->*pTrack)(point.x, point.y);
    m_drawn.push_back(m_actors.front().get());
    DrawHandleFeedback(pDC, CPoint(0, 0), CPoint(0, 0));
}

void CFOShapeActorManager::DragVertex(CDC* pDC, int, int nIndex, const CPoint& point, int)
{
    if (m_actors.empty() || !m_actors.front()->GetShape())
        return;
    CFODrawShape* pShape = m_actors.front()->GetShape();
    pShape->ResetTrackPoints();
    pShape->TrackVertex(nIndex, point.x, point.y);
    m_drawn.push_back(m_actors.front().get());
    DrawHandleFeedback(pDC, CPoint(0, 0), CPoint(0, 0));
}

void CFOShapeActorManager::DragAnchor(CDC* pDC, int, const CPoint& point, int) { DragFirst(pDC, &CFODrawShape::TrackAnchor, point); }
void CFOShapeActorManager::DragExtAnchor(CDC* pDC, int, const CPoint& point, int)
{
    DragFirst(pDC, &CFODrawShape::TrackExtAnchor, point);
}
void CFOShapeActorManager::DragThirdAnchor(CDC* pDC, int, const CPoint& point, int)
{
    DragFirst(pDC, &CFODrawShape::TrackThirdAnchor, point);
}
void CFOShapeActorManager::DragFourAnchor(CDC* pDC, int, const CPoint& point, int)
{
    DragFirst(pDC, &CFODrawShape::TrackFourAnchor, point);
}
void CFOShapeActorManager::DragFiveAnchor(CDC* pDC, int, const CPoint& point, int)
{
    DragFirst(pDC, &CFODrawShape::TrackFiveAnchor, point);
}
void CFOShapeActorManager::DragTextAnchor(CDC* pDC, int, const CPoint& point, int)
{
    DragFirst(pDC, &CFODrawShape::TrackTextAnchor, point);
}
void CFOShapeActorManager::DragCenterAnchor(CDC* pDC, int, const CPoint& point, int)
{
    DragFirst(pDC, &CFODrawShape::TrackCenterAnchor, point);
}

void CFOShapeActorManager::DragFrameHandle(CDC* pDC, const CPoint& point, int nHandle)
{
    if (nHandle < 21 || nHandle > 28 || m_actors.empty() || !m_actors.front()->GetShape())
        return;
    CFODrawShape* pShape = m_actors.front()->GetShape();
    pShape->ResetTrackPoints();
    CRect rcBase;
    pShape->GetBasePointsRect(rcBase);
    pShape->TrackFrameResize(rcBase, *pShape->GetOrCreateMatrix(), point, nHandle);
    m_drawn.push_back(m_actors.front().get());
    DrawFrameHandleFeedback(pDC, CPoint(0, 0), CPoint(0, 0));
}

// ---- Drawing

CPen* CFOShapeActorManager::GetTrackPen(CDC*)
{
    if (!m_pTrackPen)
        m_pTrackPen = std::make_unique<CPen>(PS_DOT, 0, RGB(0, 0, 0));
    return m_pTrackPen.get();
}

void CFOShapeActorManager::ReleaseTrackPen()
{
    m_pTrackPen.reset();
}

void CFOShapeActorManager::PrepareTrackDC(CDC* pDC)
{
    m_nSaved = pDC->SaveDC();
    pDC->SelectObject(GetTrackPen(pDC));
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->SetROP2(R2_NOTXORPEN);
    pDC->SetBkMode(TRANSPARENT);
}

void CFOShapeActorManager::EndTrackDC(CDC* pDC)
{
    pDC->RestoreDC(m_nSaved);
    ReleaseTrackPen();
}

void CFOShapeActorManager::BeginBrush(CDC* pDC)
{
    m_pFillBrush = std::make_unique<CBrush>(RGB(240, 242, 255));
    m_pOldBrush = pDC->SelectObject(m_pFillBrush.get());
}

void CFOShapeActorManager::EndBrush(CDC* pDC)
{
    if (m_pOldBrush)
        pDC->SelectObject(m_pOldBrush);
    m_pOldBrush = nullptr;
    m_pFillBrush.reset();
}

void CFOShapeActorManager::DrawGhosts(CDC* pDC, BOOL bCentre)
{
    if (!pDC)
        return;
    PrepareTrackDC(pDC);
    BeginBrush(pDC);
    for (CFOShapeActor* pActor : m_drawn) {
        pActor->DrawGhost(pDC);
        if (bCentre && pActor->GetShape())
            pActor->GetShape()->DrawRotateCenter(pDC);
    }
    EndBrush(pDC);
    EndTrackDC(pDC);
}

void CFOShapeActorManager::DrawHandleFeedback(CDC* pDC, const CPoint&, const CPoint&) { DrawGhosts(pDC, TRUE); }
void CFOShapeActorManager::DrawFrameHandleFeedback(CDC* pDC, const CPoint&, const CPoint&) { DrawGhosts(pDC, TRUE); }
void CFOShapeActorManager::DrawFilledFeedback(CDC* pDC) { DrawGhosts(pDC, FALSE); }

void CFOShapeActorManager::DrawMoveFeedback(CDC* pDC)
{
    if (!pDC)
        return;
    PrepareTrackDC(pDC);
    BeginBrush(pDC);
    for (const CRect& rc : m_outlines)
        pDC->Rectangle(&rc);
    EndBrush(pDC);
    EndTrackDC(pDC);
}

void CFOShapeActorManager::DrawMoveSimpleFeedback(CDC* pDC) { DrawMoveFeedback(pDC); }

void CFOShapeActorManager::DrawCorners(CDC* pDC)
{
    if (!pDC)
        return;
    PrepareTrackDC(pDC);
    BeginBrush(pDC);
    for (size_t i = 0; i < m_outlines.size(); ++i)
        pDC->Polygon(m_corners, 4);
    EndBrush(pDC);
    EndTrackDC(pDC);
    CRect rc(m_corners[0].x, m_corners[0].y, m_corners[0].x, m_corners[0].y);
    for (const POINT& pt : m_corners) {
        rc.left = std::min<LONG>(rc.left, pt.x);
        rc.top = std::min<LONG>(rc.top, pt.y);
        rc.right = std::max<LONG>(rc.right, pt.x);
        rc.bottom = std::max<LONG>(rc.bottom, pt.y);
    }
    m_rcOutline = rc;
}

void CFOShapeActorManager::DrawScaleFeedback(CDC* pDC) { DrawCorners(pDC); }
void CFOShapeActorManager::DrawRotateFeedback(CDC* pDC) { DrawCorners(pDC); }

// ---- Ends

void CFOShapeActorManager::EndFilledFeedback(CDC* pDC)
{
    DrawFilledFeedback(pDC);
    m_drawn.clear();
}

void CFOShapeActorManager::EndFrameHandleFeedback(CDC* pDC)
{
    DrawFrameHandleFeedback(pDC, CPoint(0, 0), CPoint(0, 0));
    m_drawn.clear();
}

void CFOShapeActorManager::EndMoveFeedback(CDC* pDC)
{
    DrawMoveFeedback(pDC);
    m_drawn.clear();
    m_outlines.clear();
}

void CFOShapeActorManager::EndMoveSimpleFeedback(CDC* pDC)
{
    DrawMoveSimpleFeedback(pDC);
    m_drawn.clear();
    m_outlines.clear();
}

void CFOShapeActorManager::EndScaleFeedback(CDC* pDC)
{
    DrawScaleFeedback(pDC);
    m_drawn.clear();
    m_outlines.clear();
}

void CFOShapeActorManager::EndRotateFeedback(CDC* pDC)
{
    DrawRotateFeedback(pDC);
    m_drawn.clear();
    m_outlines.clear();
}

void CFOShapeActorManager::EndHandleFeedback(CDC* pDC)
{
    DrawHandleFeedback(pDC, CPoint(0, 0), CPoint(0, 0));
    m_drawn.clear();
}
