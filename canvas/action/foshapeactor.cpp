/*
 * Draws the feedback of a drag: ghosts of shapes, moved or turned outlines, and sheared or bent
 * curves. A Track or Drag method calculates a figure from the shapes' unchanged state, notes it in
 * the drawn list, the outline list or the edit polygons, and draws it in a pen mode where a second
 * identical drawing restores the pixels. The matching End method therefore draws the same figure
 * again to erase it and then empties the list. The actors hold references on their shapes, while
 * the drawn list only points at actors, so it must be emptied before they are destroyed. SetShapes
 * comes first, since it supplies the actors and the stored bounds the outlines start from.
 */
#include "action/foshapeactor.h"

#include "archive.h"
#include "dc.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geom/foxform.h"
#include "geometry/fomatrix.h"
#include "geometry/fopangles.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "kit/fopolytransform.h"
#include "links/foturncornerlinkshape.h"
#include "page/focomplist.h"
#include "page/foportlinks.h"
#include "property/fogdiobjects.h"
#include "proxy/visualproxy.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

IMPLEMENT_SERIAL(CFOShapeActor, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOShapeActorManager, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

CRect Normalized(CRect rc)
{
    rc.NormalizeRect();
    return rc;
}

// The extent of the sheared, distorted or bent outlines becomes the ghosts' bounding rectangle.
void TakeOutlineOf(const FOPSimpleCompositePolygon& polygons, CRect& rcOutline)
{
    // An empty extent leaves the former outline as it is, so a figure without polygons does not
    // wipe the bounds.
    const FOPRect r = polygons.GetBoundRect();
    if (!r.IsEmpty())
        rcOutline.SetRect(r.left, r.top, r.right, r.bottom);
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
    // The new shape is referenced before the old one is released, in case the old shape holds the
    // last reference that keeps the new one alive. The test for equality above spares the count a
    // needless round trip.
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
    // The extra rectangle is set from the shape's normal rectangle before the ghost is drawn, with
    // its sides in order even if the shape is held mirrored.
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

void CFOShapeActor::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteObject(m_pShape);
        return;
    }
    // The bounds are brought up to date before the actor takes the shape. A null result is passed
    // on as well, and makes the actor drop the shape it held before.
    CFODrawShape* pShape = FOReadDrawShapeObject(ar);
    if (pShape)
        pShape->UpdateBounds();
    SetShape(pShape);
}

void CFOShapeActor::DrawGhostFrame(CDC* pDC)
{
    if (!m_pShape || !pDC)
        return;
    CRect rc;
    m_pShape->GetTrackBoundRect(rc);
    // The saved state also protects the local pen: RestoreDC takes it out of the device context
    // before its destructor runs, and GDI does not delete a pen that is still selected.
    const int nSaved = pDC->SaveDC();
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    pDC->SelectObject(&pen);
    pDC->SelectStockObject(NULL_BRUSH);
    // In this mode the frame drawn a second time at the same place vanishes, so the caller erases
    // by repeating the call with unchanged track bounds.
    pDC->SetROP2(R2_NOTXORPEN);
    pDC->SetBkMode(TRANSPARENT);
    m_pShape->SetExtraRect(rc);
    auto frame = [pDC](const CRect& r) {
        // The first corner is repeated as the fifth point because Polyline does not close a figure
        // by itself.
        const POINT pts[5] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
        pDC->Polyline(pts, 5);
    };
    switch (m_pShape->GetShapeType()) {
    case 0:
    case 100:
        frame(rc);
        break;
    case 101:
    // These two types get a second frame inside the first. For bounds of 0, 0, 200, 100 the inner
    // one is 14, 14, 186, 86; type 102 lowers its top by another 18, to 32. Types not named in
    // this switch draw nothing.
    case 102: {
        frame(rc);
        CRect rcInner = rc;
        rcInner.DeflateRect(14, 14);
        if (m_pShape->GetShapeType() == 102)
            rcInner.top += 18;
        frame(rcInner);
        break;
    }
    default:
        break;
    }
    pDC->RestoreDC(nSaved);
}

// ---------------------------------------------------------------------------------------------
// CFOShapeActorManager

CFOShapeActorManager::CFOShapeActorManager()
    : m_pEditPolygon(std::make_unique<FOPSimplePolygon>(16, 16)),
      m_pEditPolygons(std::make_unique<FOPSimpleCompositePolygon>(16, 16))
{
    m_drawn.reserve(32);
}

CFOShapeActorManager::~CFOShapeActorManager()
{
    ReleaseTrackPen();
    Reset();
}

void CFOShapeActorManager::SetShapes(const CFOCompList* pShapes, int /*nPageShapeCount*/)
{
    m_rcStored.SetRectEmpty();
    // The drawn list goes first, since its plain pointers refer to the actors destroyed on the
    // next line.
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
        RECT rcUnion;
        // The stored bounds grow with each shape and stay unchanged during the drag; the tracking
        // methods shift or transform copies of them.
        FOUnionRect(rcUnion, m_rcStored, Normalized(pShape->GetBoundRect()));
        m_rcStored = rcUnion;
    }
}

// These actors keep a reference on their shapes until the next call or Reset. They take no part in
// tracking or drawing and do not count towards the stored bounds.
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
    // A single port is referred to by its centre; a different shape, or several shapes, by the top
    // left corner of the stored bounds.
    if (m_actors.size() == 1 && dynamic_cast<FOPortOps*>(m_actors.front()->GetShape()))
        point = m_rcStored.CenterPoint();
    else
        point = m_rcStored.TopLeft();
}

BOOL CFOShapeActorManager::AreAllPorts() const
{
    // Without this test the loop would find no counterexample in an empty list and answer TRUE.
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
    // The outlines of a shear, distortion or bend end with the drag: the next drag's first
    // erasing finds none to draw back.
    ClearEditPolygons();
}

void CFOShapeActorManager::ClearEditPolygons()
{
    *m_pEditPolygon = FOPSimplePolygon(16, 16);
    m_pEditPolygons->Clear();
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
    // The corners run around the rectangle from the top left. Polygon joins them in this order, so
    // swapping two of them would draw crossed sides.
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
    // The offset counts from the stored bounds, not from the last outline, so dx and dy are the
    // whole way since the start of the drag. Steps of 10 and then 25 end at 25, not at 35.
    m_rcOutline = m_rcStored;
    m_rcOutline.OffsetRect(dx, dy);
    // The drawing method goes through the whole list, so EndMoveFeedback has to run between two
    // steps. Otherwise the earlier outline would be drawn a second time and disappear while
    // staying in the list.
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

// Nothing stays in the drawn list afterwards, so this figure has no End method to erase it; a
// second call with the same offset draws it over itself. The offset is negated here because
// DrawOffsetFeedback negates it again.
void CFOShapeActorManager::TrackMoveGhosts(CDC* pDC, int dx, int dy)
{
    m_drawn.clear();
    TrackAllActors();
    DrawOffsetFeedback(pDC, CPoint(-dx, -dy), CPoint());
    m_drawn.clear();
}

// Moves the centre to the origin, turns or scales there, and moves back. With centre 100, 100 and
// factors of 2, the corner 150, 100 becomes 50, 0, then 100, 0, and ends at 200, 100. An angle
// other than 0 takes precedence and the factors are ignored.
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
    // The entry only counts that a figure is pending: DrawCorners draws the transformed corners
    // once for each entry and does not read the rectangle.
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
    // The result 0 tells that no outline was added, 1 that one was.
    if (nAngle == 0)
        return 0;
    TrackTransformed(cx, cy, 1.0, 1.0, nAngle);
    DrawRotateFeedback(pDC);
    return 1;
}

// ---- Handle feedback on the first actor

void CFOShapeActorManager::DragFirst(CDC* pDC, int (CFODrawShape::*pTrack)(int, int), const CPoint& point)
{
    // Only the first actor takes part in handle drags. The tracking method is passed as a member
    // pointer, so the anchor drags share this path.
    if (m_actors.empty() || !m_actors.front()->GetShape())
        return;
    CFODrawShape* pShape = m_actors.front()->GetShape();
    // The track points are reset first, so each step is calculated from the shape's own geometry
    // and does not build on the step before.
    pShape->ResetTrackPoints();
    (pShape->*pTrack)(point.x, point.y);
    m_drawn.push_back(m_actors.front().get());
    DrawHandleFeedback(pDC, CPoint(0, 0), CPoint(0, 0));
}

// Follows the path of DragFirst, but needs its own body because the vertex index does not fit the
// two-coordinate signature used there.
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
    // Only handles 21 to 28 belong to the frame; other numbers leave the drawn list and the screen
    // alone.
    if (nHandle < 21 || nHandle > 28 || m_actors.empty() || !m_actors.front()->GetShape())
        return;
    CFODrawShape* pShape = m_actors.front()->GetShape();
    pShape->ResetTrackPoints();
    // The resize is calculated from the rectangle of the base points together with the shape's
    // matrix, and not from the bounding rectangle.
    CRect rcBase;
    pShape->GetBasePointsRect(rcBase);
    pShape->TrackFrameResize(rcBase, *pShape->GetOrCreateMatrix(), point, nHandle);
    m_drawn.push_back(m_actors.front().get());
    DrawFrameHandleFeedback(pDC, CPoint(0, 0), CPoint(0, 0));
}

void CFOShapeActorManager::MoveTurnCornerSegment(CDC* pDC, int nIndex, const CPoint& offset)
{
    if (m_actors.empty())
        return;
    // A first shape of another type ends the call before anything is tracked. Unlike the anchor
    // drags, this one passes an offset and not a position.
    auto* pLink = dynamic_cast<CFOTurnCornerLinkShape*>(m_actors.front()->GetShape());
    if (!pLink)
        return;
    pLink->ResetTrackPoints();
    pLink->TrackSegment(nIndex, offset.x, offset.y);
    m_drawn.push_back(m_actors.front().get());
    DrawHandleFeedback(pDC, CPoint(0, 0), CPoint(0, 0));
}

// ---- Drawing

CPen* CFOShapeActorManager::GetTrackPen(CDC*)
{
    // The pen comes from the shared cache, which may answer with an equal pen that exists already.
    // The own reference on the new object lasts until the manager has taken one on the result; if
    // the cache returned that very object, the later Release still leaves it alive.
    if (!m_pTrackPen) {
        auto* p = new CFOPenObject;
        p->SetDesc(FOPPenDesc{PS_DOT, 0, RGB(0, 0, 0)});
        p->AddRef();
        m_pTrackPen = FOGetPenCache()->FindOrAdd(p);
        m_pTrackPen->AddRef();
        p->Release();
    }
    return m_pTrackPen->GetPen();
}

void CFOShapeActorManager::ReleaseTrackPen()
{
    if (m_pTrackPen)
        m_pTrackPen->Release();
    // The null lets a second release do nothing and makes the next GetTrackPen ask the cache
    // again.
    m_pTrackPen = nullptr;
}

void CFOShapeActorManager::PrepareTrackDC(CDC* pDC)
{
    // With the kit's tracking option the dragged copies are drawn without their ports.
    FOPortKitOptions& options = FOGetPortKitOptions();
    // The kit option is global, so its value is kept here and put back by EndTrackDC. That value
    // and the saved state of the device context have one place each, so the two calls must come in
    // pairs and must not be nested.
    m_bSavedTrackerDrawing = options.bTrackerDrawing;
    if (options.bTrackWithoutPorts)
        options.bTrackerDrawing = TRUE;
    m_nSaved = pDC->SaveDC();
    pDC->SelectObject(GetTrackPen(pDC));
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->SetROP2(R2_NOTXORPEN);
    pDC->SetBkMode(TRANSPARENT);
}

void CFOShapeActorManager::EndTrackDC(CDC* pDC)
{
    // The device context is restored first, which takes the pen out of it; only then may the
    // reference on the pen be given up.
    pDC->RestoreDC(m_nSaved);
    ReleaseTrackPen();
    FOGetPortKitOptions().bTrackerDrawing = m_bSavedTrackerDrawing;
}

void CFOShapeActorManager::BeginBrush(CDC* pDC)
{
    // This must follow PrepareTrackDC, which selects the null brush and would undo the choice made
    // here.
    m_pFillBrush = std::make_unique<CBrush>(RGB(240, 242, 255));
    m_pOldBrush = pDC->SelectObject(m_pFillBrush.get());
}

void CFOShapeActorManager::EndBrush(CDC* pDC)
{
    // The former brush goes back in before the own one is destroyed, since GDI does not delete a
    // brush that is still selected. EndTrackDC comes after this.
    if (m_pOldBrush)
        pDC->SelectObject(m_pOldBrush);
    m_pOldBrush = nullptr;
    m_pFillBrush.reset();
}

// Draws whatever the drawn list holds, one time per entry, so an actor listed twice would be
// erased by its own second drawing. With bCentre the mark of the rotation centre is drawn in the
// same mode and vanishes with the ghost.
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
void CFOShapeActorManager::DrawFrameHandleFeedback(CDC* pDC, const CPoint&, const CPoint&)
{
    // The flag is global and applies to this drawing only, so its old value is put back at the
    // end. The erasing goes through this method too and must find the same transform mode, or it
    // would repeat a different figure.
    const BOOL bOld = FOGetSimplifiedCompositeFlag();
    if (FOGetFreeTransformMode() != 0)
        FOSetSimplifiedCompositeFlag(TRUE);
    DrawGhosts(pDC, TRUE);
    FOSetSimplifiedCompositeFlag(bOld);
}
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
    // The corners hold the latest figure only, so two pending entries would draw it twice and
    // cancel it. A Track call and its End call each find one entry when they alternate.
    for (size_t i = 0; i < m_outlines.size(); ++i)
        pDC->Polygon(m_corners, 4);
    EndBrush(pDC);
    EndTrackDC(pDC);
    RECT rc;
    // Only now does the outline become the bounds of the transformed corners. With a null device
    // context the method has already returned and the outline is still the untransformed stored
    // rectangle.
    FOGetPointsBoundRect(rc, m_corners, 4);
    m_rcOutline = rc;
}

void CFOShapeActorManager::DrawScaleFeedback(CDC* pDC) { DrawCorners(pDC); }
void CFOShapeActorManager::DrawRotateFeedback(CDC* pDC) { DrawCorners(pDC); }

// ---- Ends

void CFOShapeActorManager::EndFilledFeedback(CDC* pDC)
{
    // The erasing needs the list, so it must come before the clearing; the other End methods keep
    // the same order.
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
    // The corners must be the ones last drawn, or the old figure would stay on the screen; the
    // next Track call may come only after this one.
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

// ---- Ghost feedback of every actor

void CFOShapeActorManager::TrackAllActors()
{
    // Distortion and bend have no end that empties the list: each figure holds every actor once.
    m_drawn.clear();
    InitTracking();
    for (auto& pActor : m_actors) {
        if (pActor->GetShape())
            pActor->GetShape()->ResetTrackPoints();
        // Actors without a shape are listed too; the drawing methods skip them.
        m_drawn.push_back(pActor.get());
    }
}

// Each shape turns about its own centre, by the angle between the two points as seen from there.
// If they lie at 100 and 550 tenths of a degree, the turn is 450, or 45 degrees. Shapes with
// different centres therefore turn by different angles in one step.
void CFOShapeActorManager::TrackRotateByPoints(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo)
{
    if (ptFrom == ptTo)
        return;
    for (auto& pActor : m_actors) {
        if (CFODrawShape* pShape = pActor->GetShape()) {
            pShape->ResetTrackPoints();
            double cx = 0, cy = 0;
            pShape->GetRotateCenterD(cx, cy);
            const double dAngle = FONormalizeAngleTenthsSigned(FOGetLineAngleTenthsSigned(cx, cy, ptTo.x, ptTo.y) -
                                                               FOGetLineAngleTenthsSigned(cx, cy, ptFrom.x, ptFrom.y));
            if (dAngle != 0)
                pShape->GetRotatedPoints(dAngle, cx, cy);
        }
        // The actors are added without emptying the list, so EndRotateByPointsFeedback has to run
        // before the next step.
        m_drawn.push_back(pActor.get());
    }
    DrawRotateByPointsFeedback(pDC);
}

void CFOShapeActorManager::TrackMirror(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo)
{
    // Two equal points give no line to mirror at. Otherwise the figure shares its drawing, and so
    // also its End method, with the rotation by points.
    if (ptFrom == ptTo)
        return;
    for (auto& pActor : m_actors) {
        if (CFODrawShape* pShape = pActor->GetShape()) {
            pShape->ResetTrackPoints();
            pShape->GetMirroredPoints(ptFrom, ptTo);
        }
        m_drawn.push_back(pActor.get());
    }
    DrawRotateByPointsFeedback(pDC);
}

void CFOShapeActorManager::LoadEditPolygons(const FOPSimplePolygon& polygon, const FOPSimpleCompositePolygon* pPrefix,
                                            const FOPSimpleCompositePolygon& polygons)
{
    *m_pEditPolygon = polygon;
    // The outlines of the previous step go first. The prefix then stands before the shapes'
    // polygons, so the frame or grid goes through the same transformation as they do.
    m_pEditPolygons->Clear();
    if (pPrefix)
        m_pEditPolygons->InsertAll(*pPrefix);
    m_pEditPolygons->InsertAll(polygons);
}

// The angle is in hundredths of a degree: 4500 is 45 degrees, whose tangent of 1 shifts a point by
// its full distance from the reference line. For angle 0 the call returns 0 and leaves the
// outlines of the last figure untouched.
int CFOShapeActorManager::TrackShear(CDC* pDC, const CPoint& ptRef, const FOPSimpleCompositePolygon& polygons,
                                     const FOPSimplePolygon& polygon, BOOL bScale, FOFraction ratio, int nAngle,
                                     BOOL* pbVertical)
{
    if (nAngle == 0)
        return 0;
    const bool bVertical = pbVertical && *pbVertical;
    TrackAllActors();
    // The frame goes in as a polygon of its own and is sheared with the rest, while m_pEditPolygon
    // keeps the straight frame that is drawn as well.
    const FOPSimpleCompositePolygon prefix(polygon);
    LoadEditPolygons(polygon, &prefix, polygons);
    if (bScale) {
        const FOFraction one(1, 1);
        // Scaling comes before the shear and acts on one axis only: on y for a vertical shear, on
        // x otherwise. The other axis gets the factor 1/1.
        FOMapCompositePolygon(*m_pEditPolygons, ptRef, bVertical ? one : ratio, bVertical ? ratio : one);
    }
    // A top or bottom handle shears along x, a left or right one along y.
    FOShearCompositePolygon(*m_pEditPolygons, ptRef, std::tan(nAngle * std::numbers::pi / 18000.0), !bVertical);
    TakeOutlineOf(*m_pEditPolygons, m_rcOutline);
    DrawShearFeedback(pDC);
    return 1;
}

void CFOShapeActorManager::BuildGridCells(FOPSimpleCompositePolygon& polygons, const FOPRect& rect, int nColumns,
                                          int nRows)
{
    // Guards the divisions below; the polygons stay as they were.
    if (nColumns <= 0 || nRows <= 0)
        return;
    // Whole-number division rounds down: a width of 100 in 3 columns gives cells of 33, and the
    // last edge lies at left + 99. A single cell spans the full rectangle.
    const LONG cw = rect.GetWidth() / nColumns;
    const LONG ch = rect.GetHeight() / nRows;
    static constexpr BYTE kFlags[4] = {FOP_POINT_NORMAL, FOP_POINT_CONTROL, FOP_POINT_CONTROL, FOP_POINT_NORMAL};
    for (int r = 0; r <= nRows; ++r)
        for (int c = 0; c < nColumns; ++c) {
            const LONG x = rect.left + c * cw, y = rect.top + r * ch;
            // Each edge is a straight Bezier curve with its control points at the thirds, for
            // instance 0, 30, 60, 90, so a later bend can curve it. One column and one row give
            // four such edges, two across and two down.
            const POINT pts[4] = {{x, y}, {x + cw / 3, y}, {x + cw - cw / 3, y}, {x + cw, y}};
            polygons.Insert(FOPSimplePolygon(pts, kFlags, 4, FALSE));
        }
    for (int c = 0; c <= nColumns; ++c)
        for (int r = 0; r < nRows; ++r) {
            const LONG x = rect.left + c * cw, y = rect.top + r * ch;
            const POINT pts[4] = {{x, y}, {x, y + ch / 3}, {x, y + ch - ch / 3}, {x, y + ch}};
            polygons.Insert(FOPSimplePolygon(pts, kFlags, 4, FALSE));
        }
}

namespace {

FOPRect ToFOPRect(const CRect& rc)
{
    return FOPRect(rc.left, rc.top, rc.right, rc.bottom);
}

// The values that are the same for each point of one bend. The top and bottom serve mode 2 only,
// the ratio only when scaling is asked for.
struct BendParams {
    int nMode;
    POINT ref;
    bool bVertical;
    BOOL bScale;
    FOFraction ratio;
    int nTop;
    int nBottom;
    SIZE size;
};

// One on-curve point with the control points next to it (null when there are none).
void FOBendTrackPoint(POINT& p, POINT* pBefore, POINT* pAfter, const BendParams& b)
{
    // The point and its control points are scaled together and before the bend, so the bend works
    // on the scaled positions.
    if (b.bScale) {
        const FOFraction one(1, 1);
        const FOFraction& fx = b.bVertical ? one : b.ratio;
        const FOFraction& fy = b.bVertical ? b.ratio : one;
        FOTransformTrackPoint(p, b.ref, fx, fy);
        if (pBefore)
            FOTransformTrackPoint(*pBefore, b.ref, fx, fy);
        if (pAfter)
            FOTransformTrackPoint(*pAfter, b.ref, fx, fy);
    }
    // A size of 0 in either direction means no bend, but a scaling done above remains.
    if (b.size.cx == 0 || b.size.cy == 0)
        return;
    // The bend functions take these two by name and nothing here reads them afterwards. A mode
    // outside 0 to 2 leaves the point unbent.
    double dSin = 0, dCos = 1;
    switch (b.nMode) {
    case 0: FOBendPointRotate(p, pBefore, pAfter, b.ref, b.size, dSin, dCos, b.bVertical); break;
    case 1: FOBendPointSlant(p, pBefore, pAfter, b.ref, b.size, dSin, dCos, b.bVertical); break;
    case 2:
        FOBendPointSlantScale(p, pBefore, pAfter, b.ref, b.size, dSin, dCos, b.bVertical, b.nTop, b.nBottom);
        break;
    default: break;
    }
}

void BendPolygon(FOPSimplePolygon& polygon, const BendParams& b)
{
    const LONG n = polygon.GetPointCount();
    for (LONG i = 0; i < n; ++i) {
        // Control points are not handled in their own turn, because they move along with the
        // on-curve point beside them. In an edge of four points, point 0 takes point 1 with it and
        // point 3 takes point 2, so each is moved once.
        if (polygon.IsControlPoint(i))
            continue;
        POINT* pBefore = i > 0 && polygon.IsControlPoint(i - 1) ? &polygon.GetPointForWrite(i - 1) : nullptr;
        POINT* pAfter = i + 1 < n && polygon.IsControlPoint(i + 1) ? &polygon.GetPointForWrite(i + 1) : nullptr;
        FOBendTrackPoint(polygon.GetPointForWrite(i), pBefore, pAfter, b);
    }
}

}  // namespace

void CFOShapeActorManager::TrackBendFrame(CDC* pDC, const FOPSimpleCompositePolygon& polygons,
                                          const FOPSimplePolygon& polygon, const CRect& rcRef)
{
    TrackAllActors();
    FOPSimpleCompositePolygon grid;
    // A grid of one cell is the border of the reference rectangle; it is distorted with the shapes
    // and shows where the rectangle goes.
    BuildGridCells(grid, ToFOPRect(rcRef), 1, 1);
    LoadEditPolygons(polygon, &grid, polygons);
    POINT q[4];
    // The frame polygon supplies the target corners, so it must hold at least four points, in the
    // order the transformation expects.
    for (LONG i = 0; i < 4; ++i)
        q[i] = m_pEditPolygon->GetPoint(i);
    m_pEditPolygons->Transform(ToFOPRect(rcRef), q);
    TakeOutlineOf(*m_pEditPolygons, m_rcOutline);
    DrawBendFrameFeedback(pDC);
}

void CFOShapeActorManager::TrackBend(CDC* pDC, int nMode, const CPoint& ptRef, BOOL bDirection, BOOL bScale,
                                     FOFraction ratio, int nBendTop, int nBendBottom,
                                     const FOPSimpleCompositePolygon& polygons, const FOPSimplePolygon& polygon,
                                     const CRect& rcRef)
{
    TrackAllActors();
    FOPSimpleCompositePolygon grid;
    // The grid's curved edges show the bent frame, which is why the drawing of a bend leaves out
    // the straight one.
    BuildGridCells(grid, ToFOPRect(rcRef), 1, 1);
    LoadEditPolygons(polygon, &grid, polygons);
    // The ghosts bend as the release bends the shapes: by the bend size about the anchor, the
    // slanted and scaled kind between the top and the bottom of the reference rectangle.
    const BendParams b{nMode,      ptRef,        bDirection != FALSE,
                       bScale,     ratio,        rcRef.top,
                       rcRef.bottom, SIZE{nBendTop, nBendBottom}};
    for (LONG i = 0; i < m_pEditPolygons->GetCount(); ++i)
        BendPolygon(*m_pEditPolygons->GetObjectForWrite(i), b);
    TakeOutlineOf(*m_pEditPolygons, m_rcOutline);
    DrawBendFeedback(pDC);
}

void CFOShapeActorManager::TrackRectHandles(CDC* pDC, int x, int y, int* pnHandle, int dx, int dy)
{
    // A missing handle pointer counts as handle 0.
    const int nHandle = pnHandle ? *pnHandle : 0;
    for (auto& pActor : m_actors) {
        if (CFODrawShape* pShape = pActor->GetShape()) {
            CRect rc = pShape->GetBoundRect();
            // The offset is taken back out of the bounds before tracking: 100, 100, 200, 150 with
            // an offset of 10, 5 becomes 90, 95, 190, 145.
            rc.OffsetRect(-dx, -dy);
            CRect rcTrack;
            pShape->GetTrackBoundRect(rcTrack);
            pShape->SetExtraRect(rcTrack);
            pShape->TrackRectHandle(rc, nHandle, CPoint(x, y), 0, 0);
        }
        m_drawn.push_back(pActor.get());
    }
    DrawRectHandleFeedback(pDC);
}

// ---- Link points of the first actor

void CFOShapeActorManager::DragRoute(CDC* pDC, BOOL bCurve, const CPoint& ptFirst, int nIndex, const CPoint& point,
                                     const CPoint& ptSecond)
{
    if (m_actors.empty())
        return;
    CFODrawShape* pShape = m_actors.front()->GetShape();
    FOLinkOps* pLink = FOAsLink(pShape);
    FOCurveLinkOps* pCurve = bCurve ? dynamic_cast<FOCurveLinkOps*>(pShape) : nullptr;
    // A curve drag needs a shape that is both a link and a curve link; otherwise nothing is saved,
    // changed or drawn.
    if (!pLink || (bCurve && !pCurve))
        return;
    // The route is saved before the bend index changes it.
    pLink->SaveRoute();
    // An index beyond the end falls on the last track point: with 5 points, 7 becomes 4.
    nIndex = std::min(nIndex, pShape->GetTrackPointCount() - 1);
    if (pCurve)
        pCurve->SetCurveBendIndex(nIndex, point.x, point.y);
    else
        pLink->SetBendIndex(nIndex, point.x, point.y);
    m_drawn.push_back(m_actors.front().get());
    DrawLinkFeedback(pDC, ptFirst, ptSecond);
}

void CFOShapeActorManager::DragLinkPoint(CDC* pDC, const CPoint& ptFirst, int nIndex, const CPoint& point,
                                         const CPoint& ptSecond)
{
    DragRoute(pDC, FALSE, ptFirst, nIndex, point, ptSecond);
}

void CFOShapeActorManager::DragCurvePoint(CDC* pDC, const CPoint& ptFirst, int nIndex, const CPoint& point,
                                          const CPoint& ptSecond)
{
    DragRoute(pDC, TRUE, ptFirst, nIndex, point, ptSecond);
}

// ---- Further drawing

void CFOShapeActorManager::DrawOffsetFeedback(CDC* pDC, const CPoint& p, const CPoint&)
{
    if (!pDC)
        return;
    PrepareTrackDC(pDC);
    BeginBrush(pDC);
    for (CFOShapeActor* pActor : m_drawn) {
        // The shift acts on the track points at the time of drawing, so they must have been reset
        // before, as TrackAllActors does. The sign is reversed: a point of -10, 0 moves the ghost
        // 10 to the right.
        if (pActor->GetShape())
            pActor->GetShape()->TrackOffset(-p.x, -p.y);
        pActor->DrawGhost(pDC);
    }
    EndBrush(pDC);
    EndTrackDC(pDC);
}

void CFOShapeActorManager::DrawLinkFeedback(CDC* pDC, const CPoint& p, const CPoint& q)
{
    if (!pDC)
        return;
    PrepareTrackDC(pDC);
    // No fill brush is selected here, so the null brush from PrepareTrackDC stays and links are
    // drawn as bare lines.
    for (CFOShapeActor* pActor : m_drawn) {
        if (FOLinkOps* pLink = FOAsLink(pActor->GetShape()))
            pLink->ScaleWithLabels(-p.x, -p.y, q.x, q.y);
        pActor->DrawGhost(pDC);
    }
    EndTrackDC(pDC);
}

void CFOShapeActorManager::DrawRotateByPointsFeedback(CDC* pDC)
{
    if (!pDC)
        return;
    PrepareTrackDC(pDC);
    BeginBrush(pDC);
    // These ghosts go through the shape's full tracker drawing and not through the alias that the
    // other ghosts use.
    for (CFOShapeActor* pActor : m_drawn)
        pActor->DrawGhostTracker(pDC);
    EndBrush(pDC);
    EndTrackDC(pDC);
}

void CFOShapeActorManager::DrawEditPolygons(CDC* pDC, BOOL bFrame)
{
    if (!pDC)
        return;
    PrepareTrackDC(pDC);
    // Only the extra rectangles are updated here; the shapes draw no ghosts of their own, and the
    // polygons below stand in for them.
    for (CFOShapeActor* pActor : m_drawn)
        if (CFODrawShape* pShape = pActor->GetShape())
            pShape->SetExtraRect(Normalized(pShape->GetNormalRect()));
    // After ClearEditPolygons the frame has no points and is skipped. A frame with points is read
    // up to index 3 and closed back to its first point.
    if (bFrame && m_pEditPolygon->GetPointCount() > 0) {
        pDC->MoveTo(m_pEditPolygon->GetPoint(0));
        for (LONG i = 1; i < 4; ++i)
            pDC->LineTo(m_pEditPolygon->GetPoint(i));
        pDC->LineTo(m_pEditPolygon->GetPoint(0));
    }
    for (LONG i = 0; i < m_pEditPolygons->GetCount(); ++i) {
        FOPPolygon flat;
        // The curves are turned into short line pieces first. Polyline needs at least two points,
        // so shorter results are left out.
        FOPFlattenBezierPolygon(flat, *m_pEditPolygons->GetObject(i));
        if (flat.GetSize() > 1)
            pDC->Polyline(flat.GetPointArray(), static_cast<int>(flat.GetSize()));
    }
    EndTrackDC(pDC);
}

void CFOShapeActorManager::DrawShearFeedback(CDC* pDC) { DrawEditPolygons(pDC, TRUE); }
void CFOShapeActorManager::DrawBendFrameFeedback(CDC* pDC) { DrawEditPolygons(pDC, TRUE); }
void CFOShapeActorManager::DrawBendFeedback(CDC* pDC) { DrawEditPolygons(pDC, FALSE); }

int CFOShapeActorManager::DrawRectHandleFeedback(CDC* pDC)
{
    if (!pDC)
        return 0;
    // DrawGhostFrame saves and restores the device context for each actor, so the shared
    // preparation is not needed here.
    for (CFOShapeActor* pActor : m_drawn)
        pActor->DrawGhostFrame(pDC);
    return static_cast<int>(m_drawn.size());
}

void CFOShapeActorManager::EndRotateByPointsFeedback(CDC* pDC)
{
    DrawRotateByPointsFeedback(pDC);
    m_drawn.clear();
}

void CFOShapeActorManager::EndShearFeedback(CDC* pDC)
{
    // The outlines must still be loaded at this point, since the erasing draws them again; they
    // are cleared only at the end.
    DrawShearFeedback(pDC);
    m_drawn.clear();
    // The outlines are drawn whatever the drawn list holds: a second end finds none.
    ClearEditPolygons();
}

void CFOShapeActorManager::EndRectHandleFeedback(CDC* pDC)
{
    // This erases only if the shapes' track bounds are still those of the last drawing, because
    // each frame is read from them anew.
    DrawRectHandleFeedback(pDC);
    m_drawn.clear();
}
