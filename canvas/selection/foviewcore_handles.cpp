// The selection feedback drawn over the page: the handles of the single selected shape, the
// frame with its handles around a multi-selection, the outlines of the selected shapes and
// the icon handles. Drawing refills the handle lists that the hit tests read back.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"

#include "dc.h"
#include "gdiobj.h"
#include "links/focornerlinkshape.h"
#include "links/foturncornerlinkshape.h"
#include "geom/focurves2.h"
#include "lines/fopathshape.h"
#include "page/foportlinks.h"
#include "proxy/visualproxy.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "table/fotableshape.h"

#include <algorithm>
#include <vector>

namespace {

// Converts logical points to device pixels as the DC stood when the map was made, so that
// drawing can go on in device units on the same DC.
class HdlDeviceMap {
public:
    explicit HdlDeviceMap(CDC* pDC)
    {
        // The mapping is read from the attribute DC. If there is none, the DC itself supplies it.
        CDC* pAttrib = pDC->GetAttribDC();
        if (!pAttrib)
            pAttrib = pDC;
        // The mapping is copied to a memory DC of its own, so later changes to the mode or origins
        // of the drawing DC do not affect the conversion.
        m_dc.CreateCompatibleDC(pAttrib);
        // The mode comes first because setting it can reset the extents. The window extent goes
        // before the viewport extent, as the isotropic mode requires.
        m_dc.SetMapMode(pAttrib->GetMapMode());
        m_dc.SetWindowExt(pAttrib->GetWindowExt());
        m_dc.SetViewportExt(pAttrib->GetViewportExt());
        m_dc.SetWindowOrg(pAttrib->GetWindowOrg());
        m_dc.SetViewportOrg(pAttrib->GetViewportOrg());
    }
    CPoint operator()(const CPoint& pt)
    {
        // Works on a copy, so the caller's point stays logical. With a window extent of 1000, a
        // viewport extent of 500 and zero origins in the anisotropic mode, (100, 50) becomes (50,
        // 25).
        CPoint p(pt);
        m_dc.LPtoDP(&p);
        return p;
    }

private:
    CDC m_dc;
};

// Saves the DC and sets it to device units with zero origins; restores it when it goes.
class HdlDeviceUnits {
public:
    // SaveDC answers 0 on failure, and m_nSaved then tells both restoring places to do nothing.
    explicit HdlDeviceUnits(CDC* pDC) : m_pDC(pDC), m_nSaved(pDC->SaveDC())
    {
        // From here one unit is one pixel, so handles keep their size on the screen at whatever
        // zoom the page is shown.
        pDC->SetMapMode(MM_TEXT);
        pDC->SetWindowOrg(0, 0);
        pDC->SetViewportOrg(0, 0);
    }
    ~HdlDeviceUnits()
    {
        if (m_nSaved)
            m_pDC->RestoreDC(m_nSaved);
    }
    // A copy would restore the same saved state a second time, so copying is ruled out.
    HdlDeviceUnits(const HdlDeviceUnits&) = delete;
    HdlDeviceUnits& operator=(const HdlDeviceUnits&) = delete;
    // Restores now; answers what RestoreDC answered.
    int Restore()
    {
        // The saved number is cleared afterwards, so the destructor does not restore again. A
        // second call answers 0.
        const int nResult = m_nSaved ? m_pDC->RestoreDC(m_nSaved) : 0;
        m_nSaved = 0;
        return nResult;
    }

private:
    CDC* m_pDC;
    int m_nSaved;
};

CRect HdlSquare(const CPoint& p, const CSize& h)
{
    // The 1 is added because right and bottom lie outside a rectangle. Around (10, 10) with a half
    // size of 3 the result is (7, 7, 14, 14), seven pixels wide with the point in the middle.
    return CRect(p.x - h.cx, p.y - h.cy, p.x + h.cx + 1, p.y + h.cy + 1);
}

std::vector<POINT> HdlDevicePoints(HdlDeviceMap& map, const CFOShapeHandleList& list)
{
    // Null handles are left out, so an index into the result need not be the handle's index in the
    // list.
    std::vector<POINT> points;
    for (int i = 0; i < list.GetHandleCount(); ++i)
        if (CFOShapeHandle* pHandle = list.GetHandle(i))
            points.push_back(map(pHandle->GetPoint()));
    return points;
}

// A polyline through the points, closed back to the first, with the pen.
void HdlClosedPolyline(CDC* pDC, const std::vector<POINT>& points, CPen* pPen)
{
    // front() may not be called on an empty vector.
    if (points.empty())
        return;
    CPen* pOld = pDC->SelectObject(pPen);
    pDC->MoveTo(points.front());
    for (const POINT& pt : points)
        pDC->LineTo(pt);
    // Three points A, B, C give the lines A to B, B to C and C back to A. A single point needs no
    // closing line.
    if (points.size() > 1)
        pDC->LineTo(points.front());
    // The old pen goes back in before returning, because callers pass pens of their own that are
    // destroyed soon after.
    pDC->SelectObject(pOld);
}

// A red square in a frame of the colour with the link mark inside.
void HdlAttachedEnd(CFOViewCore* pCore, CDC* pDC, const CRect& r, COLORREF crFrame, BOOL bPlus)
{
    // The fill comes first, so that the frame and the mark stay visible on top of it.
    pDC->FillRect(&r, pCore->GetHandleBrush());
    pDC->Draw3dRect(&r, crFrame, crFrame);
    if (bPlus)
        FODrawHandlePlus(pDC, r);
    else
        FODrawHandleCross(pDC, r, pCore->m_sizeHandle);
}

void HdlInnerLinkPoint(CDC* pDC, const CRect& r)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
    CBrush brush;
    brush.CreateSolidBrush(RGB(0, 255, 0));
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The diamond joins the middles of the four sides. For the rectangle (0, 0, 8, 8) the points
    // are (0, 4), (4, 8), (8, 4), (4, 0) and (0, 4) again.
    const POINT points[5] = {{r.left, cy}, {cx, r.bottom}, {r.right, cy}, {cx, r.top}, {r.left, cy}};
    pDC->Polygon(points, 5);
    // Both old objects are selected back before the local pen and brush are destroyed, since a GDI
    // object must not be deleted while it is selected.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

void HdlLinkControlPoint(CDC* pDC, const CPoint& p, const CSize& h)
{
    pDC->FillSolidRect(HdlSquare(p, h), RGB(0, 255, 0));
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
    CPen* pOld = pDC->SelectObject(&pen);
    // The cross stays inside the square, and LineTo leaves out its end pixel, which is why the two
    // strokes have different ends. With p (10, 10) and h (3, 3), s is (8, 8, 13, 13). One stroke
    // covers (9, 9) to (11, 11), the other (11, 9) to (9, 11).
    const CRect s(p.x - h.cx + 1, p.y - h.cy + 1, p.x + h.cx, p.y + h.cy);
    pDC->MoveTo(s.left + 1, s.top + 1);
    pDC->LineTo(s.right - 1, s.bottom - 1);
    pDC->MoveTo(s.right - 2, s.top + 1);
    pDC->LineTo(s.left, s.bottom - 1);
    pDC->SelectObject(pOld);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The whole selection

void CFOViewCore::DrawSelectionFeedback(CDC* pDC, const CRect& rcUpdate)
{
    // Selection marks belong to the screen; a printing DC gets none.
    if (!pDC || pDC->IsPrinting())
        return;
    const int nCount = GetSelectionCount();
    if (nCount != 1) {
        // Only a single selected shape offers its own handles to the hit tests.
        m_resizeHandles.RemoveAll();
        m_specialHandles.RemoveAll();
        m_vertexHandles.RemoveAll();
        m_linkControlHandles.RemoveAll();
    }
    if (nCount == 1) {
        CFODrawShape* pShape = GetFirstSelected();
        // If the shape lies outside the update area, nothing is drawn and the handle lists keep
        // what the last drawing put into them.
        if (pShape && IsShapeInRect(pShape, &rcUpdate)) {
            OnDrawSelectedShape(pDC, pShape);
            const int nSaved = pDC->SaveDC();
            CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
            // DrawShapeHandles takes the pen and brush it finds in the DC as its defaults, so both
            // must be selected before the call.
            CBrush* pOldBrush = pDC->SelectObject(GetHandleFillBrush());
            DrawShapeHandles(pDC, rcUpdate, pShape);
            pDC->SelectObject(pOldBrush);
            pDC->SelectObject(pOldPen);
            pDC->RestoreDC(nSaved);
        }
        // The icon row may lie outside the shape (below a line's end): it is drawn whenever the
        // area is, clipped to it.
        if (pShape)
            DrawPortMarker(pDC, FOContextIconAnchor(*this, pShape));
    } else if (nCount > 1) {
        // Shapes outside the update area are left out. If none is left, the common frame is not
        // drawn either.
        CFOCompList visible;
        for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
            if (IsShapeInRect(pShape, &rcUpdate))
                visible.AddTail(pShape);
        if (!visible.IsEmpty()) {
            const int nSaved = pDC->SaveDC();
            CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
            CBrush* pOldBrush = pDC->SelectObject(GetHandleFillBrush());
            DrawShapesTrackFrames(pDC, &visible, rcUpdate);
            if (m_bMultiFrameEnabled)
                DrawSelectionFrameHandles(pDC, rcUpdate);
            pDC->SelectObject(pOldBrush);
            pDC->SelectObject(pOldPen);
            pDC->RestoreDC(nSaved);
        }
    }
    // The pick target is drawn whatever the selection count is, and after the selection, so its
    // tracker lies on top.
    if (m_pPickTarget && IsShapeInRect(m_pPickTarget, &rcUpdate)) {
        const int nSaved = pDC->SaveDC();
        pDC->SelectStockObject(BLACK_PEN);
        pDC->SelectObject(GetHandleFillBrush());
        m_pPickTarget->DrawTrackerAlias(pDC);
        pDC->RestoreDC(nSaved);
    }
}

void CFOViewCore::DrawSelectedShapeUnderlay(CDC* pDC, const CRect& rcUpdate)
{
    // The highlight is for exactly one selected shape. It touches no handle list, unlike the
    // drawing of the handles.
    if (!pDC || pDC->IsPrinting() || !m_bHighlightUnderlay || GetSelectionCount() != 1)
        return;
    CFODrawShape* pShape = GetFirstSelected();
    if (pShape && IsShapeInRect(pShape, &rcUpdate))
        pShape->DrawHighlight(pDC);
}

void CFOViewCore::DrawShapesTrackFrames(CDC* pDC, CFOCompList* pShapes, const CRect&)
{
    if (!pDC || !pShapes)
        return;
    for (CFODrawShape* pShape : FOShapesOf(pShapes))
        DrawShapeTrackFrame(pDC, pShape);
}

void CFOViewCore::DrawShapeTrackFrame(CDC* pDC, CFODrawShape* pShape)
{
    if (!pDC || !pShape)
        return;
    // Closed shapes show their frame. Open ones show their outline, unless the option asks for
    // frames throughout.
    if (m_bFrameOutlineOption || pShape->IsClosed())
        pShape->DrawTrackFrame(pDC);
    else
        pShape->DrawTrackOutline(pDC);
}

// ---------------------------------------------------------------------------------------
// One shape's handles

void CFOViewCore::AddLinkControlHandles(CFODrawShape* pShape, CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    // Two link kinds have segment handles. For another shape, or for null, both casts fail and the
    // list stays as it was.
    if (auto* pTurn = dynamic_cast<CFOTurnCornerLinkShape*>(pShape))
        pTurn->AddSegmentHandles(pList);
    else if (auto* pBreak = dynamic_cast<CFOPBreakCenterLinkShape*>(pShape))
        pBreak->AddSegmentHandles(pList);
}

// Draws the handles in stages. m_drawnHandles is a scratch list that is filled, drawn and emptied
// per stage, while the same handles are also collected into the lists that stay for the hit tests.
// Whoever adds a kind of handle has to fill both, or it is drawn but cannot be grabbed.
void CFOViewCore::DrawShapeHandles(CDC* pDC, const CRect&, CFODrawShape* pShape)
{
    if (!pDC || !pShape)
        return;
    const int nSelected = GetSelectionCount();
    const CSize h = m_sizeHandle;
    const BOOL bTextEditing = FOHasOpenTextEditor(m_pEditTextShape);
    const BOOL bLocked = pShape->IsLocked();
    // Vertex mode shows the points of the shape in place of its resize handles. It applies to
    // shapes with editable points or curves, and while points are edited also to shapes with
    // points of their own.
    const BOOL bVertexMode = HasEditablePointsOrBezier(pShape) || (m_bEditPoints && HasOwnEditablePoints(pShape));
    const BOOL bCross = bVertexMode || pShape->GetParentShape() != nullptr;
    const BOOL bTransform = m_bTransformMirror || m_bTransformShear || m_bTransformBend;
    const BOOL bSideHandles = FOGetGlobalResources().m_bWithFrameHandles;
    auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape);
    auto* pTable = dynamic_cast<CFOPTableShape*>(pShape);
    auto* pLink = dynamic_cast<FOLinkOps*>(pShape);
    auto* pPort = dynamic_cast<FOPortOps*>(pShape);

    // The map has to be made before the DC is switched to device units; made afterwards, it would
    // copy the switched mapping and convert nothing.
    HdlDeviceMap map(pDC);
    HdlDeviceUnits device(pDC);
    // The caller's pen and brush are remembered, because the stages below select others and come
    // back to these.
    CPen* pPenBefore = pDC->GetCurrentPen();
    CBrush* pBrush = pDC->GetCurrentBrush();
    if (bLocked)
        pBrush = GetHandleFillBrush();
    pDC->SelectObject(pBrush);

    // Extra, rotation-centre and frame handles.
    m_drawnHandles.RemoveAll();
    // The lists are emptied even while a text is being edited, when the extra handles are not
    // collected again.
    m_resizeHandles.RemoveAll();
    m_specialHandles.RemoveAll();
    m_vertexHandles.RemoveAll();
    m_linkControlHandles.RemoveAll();
    if (!bTextEditing) {
        // The same calls fill both lists: one is drawn below and emptied, the other stays for the
        // hit tests.
        for (CFOShapeHandleList* pList : {&m_drawnHandles, &m_specialHandles}) {
            if (nSelected <= 1)
                pShape->AddExtraHandles(pList);
            if (nSelected <= 1 && m_dwSelectionMarker)
                pShape->AddRotateCenterHandle(pList);
            pShape->AddFrameHandles(pList);
        }
        for (int i = 0; i < m_drawnHandles.GetHandleCount(); ++i) {
            CFOShapeHandle* pHandle = m_drawnHandles.GetHandle(i);
            // An x of -1 marks a handle without a place, which is skipped.
            if (!pHandle || pHandle->m_x == -1)
                continue;
            const CPoint p = map(pHandle->GetPoint());
            if (bLocked) {
                FODrawPadlockMark(pDC, p, h, 0);
                continue;
            }
            // These marks get a box with one and a half times the half size. With h.cx = 4 and p.x
            // = 20 it runs from 14 to 26.
            const double dx = 1.5 * h.cx, dy = 1.5 * h.cy;
            DrawSpecialHandleMark(pDC, pHandle->GetType(),
                                  CRect(static_cast<int>(p.x - dx), static_cast<int>(p.y - dy),
                                        static_cast<int>(p.x + dx), static_cast<int>(p.y + dy)));
        }
        // Emptied so that the main handles start at index 0. The loop over them compares indexes
        // with the ends of a link and with the selected path point.
        m_drawnHandles.RemoveAll();
    }

    // The smooth outline of a curve through its vertices.
    if (IsBezierLineShape(pShape) || (IsCloseBezierShape(pShape) && m_bEditPoints)) {
        pShape->AddVertexHandles(&m_vertexHandles);
        const std::vector<POINT> points = HdlDevicePoints(map, m_vertexHandles);
        std::vector<POINT> curve;
        // The vertices are converted before the curve is computed, so the result is in pixels and
        // can be drawn as it is.
        FOMakeSplinePoints(points.data(), static_cast<int>(points.size()), curve);
        if (!curve.empty()) {
            CFOPVisualProxy* pProxy = FOGetVisualProxy();
            const BYTE nAlpha = static_cast<BYTE>(pShape->GetPropTransparentValue());
            pProxy->SetDrawAlpha(&nAlpha);
            pDC->SelectStockObject(NULL_BRUSH);
            const int nOldMode = pDC->SetBkMode(TRANSPARENT);
            // Both pens draw the same curve, the selection pen over the outline pen.
            for (CPen* pPen : {GetOutlinePen(), GetSelectionOutlinePen()}) {
                pDC->SelectObject(pPen);
                pProxy->DrawPolyline(pDC, curve.data(), static_cast<int>(curve.size()));
            }
            // The proxy is shared, so its alpha is set back to opaque; otherwise later drawing
            // through it would take on this shape's transparency.
            const BYTE nOpaque = 255;
            pProxy->SetDrawAlpha(&nOpaque);
            pDC->SetBkMode(nOldMode);
            pDC->SelectObject(pPenBefore);
            pDC->SelectObject(pBrush);
        }
    }

    // The frame of a composite through its resize handles.
    if (pComposite || bVertexMode) {
        // In vertex mode this fills the resize list too, which the vertex branch below does not
        // empty, so those handles stay available though they are not drawn.
        pShape->AddResizeHandles(&m_resizeHandles);
        // The frame needs the full set of eight handles and is drawn for composites while the side
        // handles are switched off.
        if (m_resizeHandles.GetHandleCount() == 8 && pComposite && !bSideHandles) {
            const std::vector<POINT> points = HdlDevicePoints(map, m_resizeHandles);
            HdlClosedPolyline(pDC, points, GetOutlinePen());
            HdlClosedPolyline(pDC, points, GetSelectionOutlinePen());
        }
    }

    // The main handles: the vertices in vertex mode, else the resize handles.
    if (bVertexMode) {
        // The curve stage may have filled this list already; without emptying it the vertices
        // would stand in it twice.
        m_vertexHandles.RemoveAll();
        pShape->AddVertexHandles(&m_drawnHandles);
        pShape->AddVertexHandles(&m_vertexHandles);
    } else {
        // A composite has filled this list above, so it is emptied here for the same reason.
        m_resizeHandles.RemoveAll();
        pShape->AddResizeHandles(&m_drawnHandles);
        pShape->AddResizeHandles(&m_resizeHandles);
    }
    if (bLocked) {
        // Main handles of a locked shape use another brush than the earlier stages. drawRotation
        // refers to pBrush itself, so it selects this brush again when it ends.
        pBrush = GetLockedHandleBrush();
        pDC->SelectObject(pBrush);
    }

    // The rotation handle, its line to the centre and the turned frame.
    auto drawRotation = [&]() {
        CPoint ptHandle;
        // A table ignores both the rotation protection and the free rotation switch. For every
        // shape the handle is left out in a multi-selection or when the shape gives no handle
        // point.
        if ((!pTable && pShape->GetPropRotateProtect()) || !(m_bFreeRotate || pTable) || nSelected > 1 ||
            !pShape->GetRotateHandlePoint(ptHandle))
            return;
        POINT corners[4];
        pShape->GetReferenceCorners(corners);
        std::vector<POINT> frame;
        for (const POINT& pt : corners)
            frame.push_back(map(pt));
        const CPoint hp = map(ptHandle);
        const CPoint cp = map(pShape->GetRotateCenter());
        pDC->SelectStockObject(NULL_BRUSH);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        // The line to the centre is dropped for tables, while a text is edited, and when the
        // selection marker is off.
        const BOOL bLine = !bTextEditing && !pTable && m_dwSelectionMarker;
        if (bLine) {
            pDC->SelectObject(GetOutlinePen());
            pDC->MoveTo(cp);
            pDC->LineTo(hp);
        }
        pDC->SelectObject(GetSelectionOutlinePen());
        if (bLine) {
            pDC->MoveTo(cp);
            pDC->LineTo(hp);
        }
        // A composite without side handles is left out here; its frame is drawn through its resize
        // handles above.
        if (pShape->IsClosed() && m_bRotateFrameOption && !(pComposite && !bSideHandles))
            HdlClosedPolyline(pDC, frame, GetSelectionOutlinePen());
        if (!bTextEditing && !pTable) {
            // The null brush is still selected, so the circle is hollow. It is one pixel larger
            // all round than a handle: at 10 with a half size of 3 it covers the pixels 6 to 14, a
            // handle 7 to 13.
            pDC->Ellipse(hp.x - h.cx - 1, hp.y - h.cy - 1, hp.x + h.cx + 2, hp.y + h.cy + 2);
            if (m_dwSelectionMarker)
                DrawRotateCenterMark(pDC, HdlSquare(cp, h));
        }
        pDC->SetBkMode(nOldMode);
        // Pen and brush go back to the defaults, because the handles drawn next rely on them.
        pDC->SelectObject(pPenBefore);
        pDC->SelectObject(pBrush);
    };

    // The port point of a port shape.
    auto drawPortPoint = [&]() {
        if (!pPort)
            return;
        const CPoint p = map(pPort->GetPortPoint());
        if (bLocked)
            FODrawPadlockMark(pDC, p, h, 0);
        else
            DrawHandleMark(pDC, HdlSquare(p, h), bCross);
    };

    // A shape protected against resizing shows a frame instead of handles, unless mirror, shear or
    // bend is switched on. The early return skips the path, link and bend marks; the DC is
    // restored by the destructor of device.
    if (pShape->IsResizeProtect() && !bTransform) {
        drawRotation();
        if (!bVertexMode) {
            POINT corners[4];
            pShape->GetReferenceCorners(corners);
            std::vector<POINT> frame;
            for (const POINT& pt : corners)
                frame.push_back(map(pt));
            CPen pen;
            pen.CreatePen(PS_SOLID, 2, bLocked ? ::GetSysColor(COLOR_BTNSHADOW) : RGB(0, 255, 0));
            // The helper selects the old pen again before it returns, so the local pen can be
            // destroyed.
            HdlClosedPolyline(pDC, frame, &pen);
        } else {
            drawPortPoint();
        }
        m_drawnHandles.RemoveAll();
        return;
    }
    drawRotation();

    // The single selected point P of this path and the next anchor Q after it.
    auto* pPath = m_bEditPoints && IsPathShape(pShape) ? dynamic_cast<CFOPathShape*>(pShape) : nullptr;
    // The value -1 equals no handle index, so without a selected point the comparisons in the loop
    // below fail.
    int nP = -1, nQ = -1;
    // One selected point is required, and it must belong to this path. With two points selected,
    // neither the segment nor P and Q are marked.
    if (FOPPathPointRef* pRef = m_selectedPathPoints.GetCount() == 1 ? m_selectedPathPoints.GetAt(0) : nullptr;
        pPath && pRef && pRef->m_pPath == pPath) {
        nP = pRef->m_nPoint;
        pPath->StepPointIndex(nP, nQ);
        // The segment that starts at P, wide and orange.
        std::vector<POINT> segment;
        pPath->CollectPointWithControls(segment, pRef->m_nPolygon, pRef->m_nPosition);
        if (segment.size() >= 2 && !bLocked) {
            for (POINT& pt : segment)
                pt = map(pt);
            CPen pen;
            pen.CreatePen(PS_SOLID, 3, RGB(255, 128, 0));
            CPen* pOld = pDC->SelectObject(&pen);
            // Four points of kind 2 are a curve with its two controls. Other segments are drawn as
            // straight lines through their points.
            if (segment.size() == 4 && pPath->GetSegmentKind(pRef->m_nPolygon, pRef->m_nPosition) == 2) {
                pDC->PolyBezier(segment.data(), 4);
            } else {
                pDC->MoveTo(segment.front());
                for (const POINT& pt : segment)
                    pDC->LineTo(pt);
            }
            pDC->SelectObject(pOld);
        }
    }

    // With an empty list nLast is -1 and the loop does not run.
    const int nLast = m_drawnHandles.GetHandleCount() - 1;
    for (int i = 0; i <= nLast; ++i) {
        CFOShapeHandle* pHandle = m_drawnHandles.GetHandle(i);
        if (!pHandle || pHandle->m_x == -1)
            continue;
        const CPoint p = map(pHandle->GetPoint());
        const CRect r = HdlSquare(p, h);
        CRect rGrown(r);
        rGrown.InflateRect(1, 1);
        if (bLocked) {
            FODrawPadlockMark(pDC, p, h, 0);
        } else if (pLink) {
            // A free end gets an ordinary mark, an attached one the red square, and the points
            // between are diamonds. With four handles, 0 is the start, 1 and 2 are diamonds and 3
            // is the end.
            if (i == 0 && pLink->GetStartPort())
                HdlAttachedEnd(this, pDC, r, RGB(169, 75, 36), FALSE);
            else if (i == nLast && pLink->GetEndPort())
                HdlAttachedEnd(this, pDC, r, RGB(169, 75, 36), TRUE);
            else if (i > 0 && i < nLast)
                HdlInnerLinkPoint(pDC, rGrown);
            else if (i == 0)
                DrawHandleMark(pDC, r, bCross);
            else
                DrawEndHandleMark(pDC, r, bCross);
        } else if (pPath) {
            // Words of a path's vertex handle: the anchor mark and the number of its controls.
            const BOOL bAnchor = pHandle->m_nWords[2] != 0;
            if (bAnchor && pHandle->m_nWords[3] > 0) {
                CPen dotted;
                dotted.CreatePen(PS_DOT, 0, RGB(0, 0, 255));
                CPen* pOld = pDC->SelectObject(&dotted);
                // At most two controls are joined to their anchor, even if the count in the handle
                // is larger. The control points are logical and are mapped here.
                for (int k = 0; k < std::min(pHandle->m_nWords[3], 2); ++k) {
                    pDC->MoveTo(p);
                    pDC->LineTo(map(pHandle->m_ptExtra[k]));
                }
                pDC->SelectObject(pOld);
            }
            // nP and nQ index this list directly, which works because the scratch list was emptied
            // before the vertices were added. P is tested first; Q and the control points share
            // the larger plain mark.
            if (i == nP)
                HdlAttachedEnd(this, pDC, rGrown, RGB(96, 96, 96), FALSE);
            else if (i == nQ || !bAnchor)
                DrawHandleMark(pDC, rGrown, FALSE);
            else
                DrawHandleMark(pDC, r, bCross);
        } else {
            DrawHandleMark(pDC, r, bCross);
        }
    }
    // Emptied again, or the vertices would be drawn a second time as bend points.
    m_drawnHandles.RemoveAll();

    // The bend points of corner and break-centre links.
    if (nSelected <= 1) {
        AddLinkControlHandles(pShape, &m_drawnHandles);
        AddLinkControlHandles(pShape, &m_linkControlHandles);
        // A locked link draws no bend points, but they have been added to the control list all the
        // same.
        for (int i = 0; i < m_drawnHandles.GetHandleCount() && !bLocked; ++i) {
            CFOShapeHandle* pHandle = m_drawnHandles.GetHandle(i);
            if (pHandle && pHandle->m_x != -1)
                HdlLinkControlPoint(pDC, map(pHandle->GetPoint()), h);
        }
        m_drawnHandles.RemoveAll();
    }
    drawPortPoint();
}

// ---------------------------------------------------------------------------------------
// The frame around a multi-selection

int CFOViewCore::DrawSelectionFrameHandles(CDC* pDC, const CRect&)
{
    // The answer is 0 when the frame is switched off, -1 without a DC or a rotation handle
    // position, and otherwise that of RestoreDC.
    if (!m_bMultiFrameEnabled)
        return 0;
    if (m_ptRotateHandleStart == CPoint(-1, -1) || !pDC)
        return -1;
    const BOOL bAllRotateProtected = IsSelectionRotateProtected();
    const BOOL bTransform = m_bTransformMirror || m_bTransformShear || m_bTransformBend;
    // Rotation marks need the free rotation switch and at least one selected shape that may turn.
    const BOOL bRotation = m_bFreeRotate && !bAllRotateProtected;
    const CSize h = m_sizeHandle;
    CRect rcSelection;
    GetSelectionRect(&rcSelection);

    // The centre and the rotation handle are mapped here, while the DC still has its logical
    // mapping.
    HdlDeviceMap map(pDC);
    const CPoint cp = map(rcSelection.CenterPoint());
    const CPoint hp = map(m_ptRotateHandleStart);
    m_drawnHandles.RemoveAll();
    CollectSelectionFrameHandles(&m_drawnHandles);
    for (int i = 0; i < m_drawnHandles.GetHandleCount(); ++i)
        if (CFOShapeHandle* pHandle = m_drawnHandles.GetHandle(i))
            pHandle->SetPoint(map(pHandle->GetPoint()));
    std::vector<POINT> frame;
    for (int i = 0; i < m_drawnHandles.GetHandleCount(); ++i)
        frame.push_back(m_drawnHandles.GetHandle(i)->GetPoint());

    HdlDeviceUnits device(pDC);
    pDC->SelectStockObject(NULL_BRUSH);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // The frame and the line from the centre to the rotation handle are drawn with the outline pen
    // and then again with the selection pen.
    for (CPen* pPen : {GetOutlinePen(), GetSelectionOutlinePen()}) {
        HdlClosedPolyline(pDC, frame, pPen);
        if (bRotation && m_dwSelectionMarker) {
            CPen* pOld = pDC->SelectObject(pPen);
            pDC->MoveTo(cp);
            pDC->LineTo(hp);
            pDC->SelectObject(pOld);
        }
    }
    pDC->SetBkMode(nOldMode);

    // The null brush kept the frame hollow; pen and brush are now set for the filled marks.
    pDC->SelectStockObject(BLACK_PEN);
    CBrush* pBrush = GetSelectBrush();
    pDC->SelectObject(pBrush);
    if (bRotation)
        pDC->Ellipse(hp.x - h.cx - 1, hp.y - h.cy - 1, hp.x + h.cx + 2, hp.y + h.cy + 2);
    // If the whole selection is protected against resizing, the frame stands without handles,
    // except while mirror, shear or bend is switched on.
    if (!IsSelectionAllResizeProtected() || bTransform) {
        if (bTransform)
            pDC->SelectObject(GetHandleBrush());
        // Asked once for the whole selection. A padlock replaces the handles when all selected
        // shapes are locked; a partly locked selection keeps its normal handles.
        const BOOL bAllLocked = IsSelectionAllLocked();
        for (int i = 0; i < m_drawnHandles.GetHandleCount(); ++i) {
            CFOShapeHandle* pHandle = m_drawnHandles.GetHandle(i);
            if (!pHandle || pHandle->m_x == -1)
                continue;
            const CPoint p = pHandle->GetPoint();
            const CRect r = HdlSquare(p, h);
            if (bAllLocked) {
                FODrawPadlockMark(pDC, p, h, 1);
            } else if (bTransform) {
                FODrawHandleDiamond(pDC, r, h);
            } else {
                pDC->Rectangle(&r);
                // Drawn after the rectangle and kept inside it, so its border stays visible. For r
                // (7, 7, 14, 14) the border lies on the pixels 7 and 13 and the fill covers 9 to
                // 12.
                pDC->FillSolidRect(CRect(r.left + 2, r.top + 2, r.right - 1, r.bottom - 1), RGB(128, 224, 102));
            }
        }
        // Transform mode has selected another brush; the selection brush is put back for the
        // centre mark.
        pDC->SelectObject(pBrush);
    }
    if (bRotation && m_dwSelectionMarker)
        DrawRotateCenterMark(pDC, HdlSquare(cp, h));
    // Restored by hand so that the result can be returned; the destructor of device then has
    // nothing left to do.
    return device.Restore();
}
