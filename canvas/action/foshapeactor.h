#pragma once
// Drag feedback over the page, drawn with an inverting raster operation so that drawing the
// same figure twice removes it. The tracker changes only the shapes' tracking copies.
#include "geometry.h"
#include "object.h"
#include "page/fofraction.h"

#include <memory>
#include <vector>

class CDC;
class CPen;
class CBrush;
class CFODrawShape;
class CFOCompList;
class CFOPenObject;
class FOPRect;
class FOPSimplePolygon;
class FOPSimpleCompositePolygon;

// Kit-wide: the canvas's free-transform mode (free rotate, edit points, free mirror, shear), 0
// when none is on. The frame-handle feedback draws composites simplified while it is not 0.
void FOSetFreeTransformMode(int nMode);
int FOGetFreeTransformMode();

// One tracked shape, held by reference.
class CFOShapeActor : public CObject {
    DECLARE_SERIAL(CFOShapeActor)
public:
    CFOShapeActor() = default;
    ~CFOShapeActor() override;
    CFOShapeActor(const CFOShapeActor&) = delete;
    CFOShapeActor& operator=(const CFOShapeActor&) = delete;

    // Takes a reference on the shape and releases the one held; nothing for the held shape.
    void SetShape(CFODrawShape* pShape);
    CFODrawShape* GetShape() const { return m_pShape; }

    // The shape as an object reference (null without one); a loaded shape takes its bounds
    // again and is held.
    void Serialize(CArchive& ar) override;

    // The shape drawn from its tracking copy; nothing without a shape.
    virtual void DrawGhost(CDC* pDC);
    virtual void DrawGhostTracker(CDC* pDC);
    // The tracking frame by the shape's type id: 0 and 100 the rectangle, 101 also the
    // rectangle 14 inside, 102 that inner one with its top 18 further down; others nothing.
    virtual void DrawGhostFrame(CDC* pDC);

private:
    CFODrawShape* m_pShape = nullptr;
};

class CFOShapeActorManager : public CObject {
    DECLARE_SERIAL(CFOShapeActorManager)
public:
    CFOShapeActorManager();
    ~CFOShapeActorManager() override;
    CFOShapeActorManager(const CFOShapeActorManager&) = delete;
    CFOShapeActorManager& operator=(const CFOShapeActorManager&) = delete;

    // One actor per non-null shape of the list; the stored rectangle becomes their union.
    virtual void SetShapes(const CFOCompList* pShapes, int nPageShapeCount);
    virtual void SetHeldShapes(const CFOCompList* pShapes);
    // The top-left corner of the stored rectangle; its centre for one selected port.
    virtual void GetReferencePoint(CPoint& point);
    virtual void Reset();

    // Outline feedback of the whole selection; a move by (0, 0), factors of 1 and an angle of
    // 0 draw nothing.
    virtual void TrackMove(CDC* pDC, int dx, int dy, const CPoint& ptRef);
    virtual void TrackMoveSimple(CDC* pDC, int dx, int dy, const CPoint& ptRef);
    // A move drag shown by ghosts: every actor's tracking copy taken afresh and moved by the
    // offset (its TrackOffset, which drags the links at its ports along), then drawn.
    void TrackMoveGhosts(CDC* pDC, int dx, int dy);
    virtual void TrackScale(CDC* pDC, double cx, double cy, const CPoint& ptOffset, double sx, double sy, BOOL bFlag);
    virtual int TrackRotateAbout(CDC* pDC, double cx, double cy, int nAngle, BOOL* pbOwnCentres);

    // Ghost feedback of every actor. Equal points draw nothing: each shape's tracking copy turns
    // about its rotation centre from the direction of the first point to that of the second.
    virtual void TrackRotateByPoints(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo);
    // Ghost feedback of every actor mirrored on the line through the two points; equal points
    // draw nothing. Drawn like the rotation by points, so its end erases it.
    virtual void TrackMirror(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo);
    // The canvas's polygon as a frame and its polygons, scaled by the ratio on the sheared axis
    // when bScale is set, sheared about the reference point by the angle (hundredths of a
    // degree), vertically when *pbVertical is set. 0 and nothing drawn for an angle of 0.
    virtual int TrackShear(CDC* pDC, const CPoint& ptRef, const FOPSimpleCompositePolygon& polygons,
                           const FOPSimplePolygon& polygon, BOOL bScale, FOFraction ratio, int nAngle, BOOL* pbVertical);
    // A one-cell grid of the reference rectangle and the canvas's polygons, mapped from the
    // rectangle onto the canvas's polygon.
    virtual void TrackBendFrame(CDC* pDC, const FOPSimpleCompositePolygon& polygons, const FOPSimplePolygon& polygon,
                                const CRect& rcRef);
    // The same grid and polygons bent about the reference point: mode 0 turns, 1 slants, 2
    // slants and scales between the two bend values; bDirection bends the vertical axis.
    virtual void TrackBend(CDC* pDC, int nMode, const CPoint& ptRef, BOOL bDirection, BOOL bScale, FOFraction ratio,
                           int nBendTop, int nBendBottom, const FOPSimpleCompositePolygon& polygons,
                           const FOPSimplePolygon& polygon, const CRect& rcRef);
    // Every actor's frame resized by the handle to the point (x, y), from its bounds moved back
    // by the offset.
    virtual void TrackRectHandles(CDC* pDC, int x, int y, int* pnHandle, int dx, int dy);

    // Ghost feedback of the first actor.
    virtual void DragVertex(CDC* pDC, int nIgnored, int nIndex, const CPoint& point, int nIgnored2);
    virtual void DragAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    virtual void DragExtAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    virtual void DragThirdAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    virtual void DragFourAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    virtual void DragFiveAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    virtual void DragTextAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    virtual void DragCenterAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    // One point of the first actor's link route; an index past the end moves the last point.
    virtual void DragLinkPoint(CDC* pDC, const CPoint& ptFirst, int nIndex, const CPoint& point, const CPoint& ptSecond);
    // The same through a curved link's own point move; other shapes draw nothing.
    virtual void DragCurvePoint(CDC* pDC, const CPoint& ptFirst, int nIndex, const CPoint& point,
                                const CPoint& ptSecond);
    // Only frame-handle codes 21 to 28.
    virtual void DragFrameHandle(CDC* pDC, const CPoint& point, int nHandle);
    // The segment of a turn-corner link ending at the index moved by the offset; other shapes
    // draw nothing.
    virtual void MoveTurnCornerSegment(CDC* pDC, int nIndex, const CPoint& offset);

    virtual void PrepareTrackDC(CDC* pDC);
    virtual void EndTrackDC(CDC* pDC);

    virtual void DrawHandleFeedback(CDC* pDC, const CPoint& p, const CPoint& q);
    virtual void DrawFrameHandleFeedback(CDC* pDC, const CPoint& p, const CPoint& q);
    virtual void DrawOffsetFeedback(CDC* pDC, const CPoint& p, const CPoint& q);
    virtual void DrawLinkFeedback(CDC* pDC, const CPoint& p, const CPoint& q);
    virtual void DrawFilledFeedback(CDC* pDC);
    virtual void DrawMoveFeedback(CDC* pDC);
    virtual void DrawMoveSimpleFeedback(CDC* pDC);
    virtual void DrawScaleFeedback(CDC* pDC);
    virtual void DrawRotateByPointsFeedback(CDC* pDC);
    virtual void DrawRotateFeedback(CDC* pDC);
    virtual void DrawShearFeedback(CDC* pDC);
    virtual void DrawBendFrameFeedback(CDC* pDC);
    virtual void DrawBendFeedback(CDC* pDC);
    // The actors' frames, each set up by its actor; answers the number drawn.
    virtual int DrawRectHandleFeedback(CDC* pDC);

    // Each redraws its feedback once more (removing it) and empties the drawn list; the move,
    // scale and rotate ends also empty the outline rectangles.
    virtual void EndFilledFeedback(CDC* pDC);
    virtual void EndFrameHandleFeedback(CDC* pDC);
    virtual void EndMoveFeedback(CDC* pDC);
    virtual void EndMoveSimpleFeedback(CDC* pDC);
    virtual void EndScaleFeedback(CDC* pDC);
    virtual void EndRotateByPointsFeedback(CDC* pDC);
    virtual void EndRotateFeedback(CDC* pDC);
    virtual void EndHandleFeedback(CDC* pDC);
    virtual void EndShearFeedback(CDC* pDC);
    virtual void EndRectHandleFeedback(CDC* pDC);

    // One open cubic polygon per cell edge of the rectangle's grid: the horizontal edges row
    // line by row line, then the vertical ones, control points a third from each end.
    static void BuildGridCells(FOPSimpleCompositePolygon& polygons, const FOPRect& rect, int nColumns, int nRows);

    // Every actor's shape copies its real geometry into its tracking copy; the actor count.
    int InitTracking();
    // The outline rectangle, normalised.
    void GetBoundRect(CRect& rect) const;
    int GetActorCount() const { return static_cast<int>(m_actors.size()); }
    int GetDrawnCount() const { return static_cast<int>(m_drawn.size()); }
    int GetOutlineCount() const { return static_cast<int>(m_outlines.size()); }
    const CRect& GetStoredRect() const { return m_rcStored; }
    void ResetOutline();
    // TRUE when there is an actor and every actor holds a port.
    BOOL AreAllPorts() const;
    CPen* GetTrackPen(CDC* pDC);
    void ReleaseTrackPen();
    const FOPSimplePolygon& GetEditPolygon() const { return *m_pEditPolygon; }
    const FOPSimpleCompositePolygon& GetEditPolygons() const { return *m_pEditPolygons; }

private:
    using ActorList = std::vector<std::unique_ptr<CFOShapeActor>>;
    void DragFirst(CDC* pDC, int (CFODrawShape::*pTrack)(int, int), const CPoint& point);
    void DrawCorners(CDC* pDC);
    void TrackTransformed(double cx, double cy, double sx, double sy, int nAngle);
    void DrawGhosts(CDC* pDC, BOOL bCentre);
    void DrawEditPolygons(CDC* pDC, BOOL bFrame);
    void DragRoute(CDC* pDC, BOOL bCurve, const CPoint& ptFirst, int nIndex, const CPoint& point,
                   const CPoint& ptSecond);
    // Every actor's tracking copy taken from its real geometry again; the drawn list := every actor.
    void TrackAllActors();
    // The edit polygon := the canvas's polygon; the edit polygons := the prefix, then the
    // canvas's polygons.
    void LoadEditPolygons(const FOPSimplePolygon& polygon, const FOPSimpleCompositePolygon* pPrefix,
                          const FOPSimpleCompositePolygon& polygons);
    void ClearEditPolygons();
    void BeginBrush(CDC* pDC);
    void EndBrush(CDC* pDC);

    ActorList m_actors;
    ActorList m_held;
    CRect m_rcStored;
    std::vector<CFOShapeActor*> m_drawn;
    std::unique_ptr<FOPSimplePolygon> m_pEditPolygon;
    std::unique_ptr<FOPSimpleCompositePolygon> m_pEditPolygons;
    CFOPenObject* m_pTrackPen = nullptr;  // one reference held
    std::unique_ptr<CBrush> m_pFillBrush;
    CBrush* m_pOldBrush = nullptr;
    CRect m_rcOutline;
    POINT m_corners[4] = {};
    std::vector<CRect> m_outlines;
    int m_nSaved = 0;
    BOOL m_bSavedTrackerDrawing = FALSE;
};
