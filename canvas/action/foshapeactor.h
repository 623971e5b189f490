#pragma once
// Drag feedback over the page, drawn with an inverting raster operation so that drawing the
// same figure twice removes it. The tracker changes only the shapes' tracking copies.
#include "geometry.h"
#include "object.h"

#include <memory>
#include <vector>

class CDC;
class CPen;
class CBrush;
class CFODrawShape;
class CFOCompList;

// One tracked shape, held by reference.
class CFOShapeActor : public CObject {
    DECLARE_DYNAMIC(CFOShapeActor)
public:
    CFOShapeActor() = default;
    ~CFOShapeActor() override;
    CFOShapeActor(const CFOShapeActor&) = delete;
    CFOShapeActor& operator=(const CFOShapeActor&) = delete;

    // Takes a reference on the shape and releases the one held; nothing for the held shape.
    void SetShape(CFODrawShape* pShape);
    CFODrawShape* GetShape() const { return m_pShape; }

    // The shape drawn from its tracking copy; nothing without a shape.
    virtual void DrawGhost(CDC* pDC);
    virtual void DrawGhostTracker(CDC* pDC);

private:
    CFODrawShape* m_pShape = nullptr;
};

class CFOShapeActorManager : public CObject {
    DECLARE_DYNAMIC(CFOShapeActorManager)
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
    virtual void TrackScale(CDC* pDC, double cx, double cy, const CPoint& ptOffset, double sx, double sy, BOOL bFlag);
    virtual int TrackRotateAbout(CDC* pDC, double cx, double cy, int nAngle, BOOL* pbOwnCentres);

    // Ghost feedback of the first actor.
    virtual void DragVertex(CDC* pDC, int nIgnored, int nIndex, const CPoint& point, int nIgnored2);
    virtual void DragAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    virtual void DragExtAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    virtual void DragThirdAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    virtual void DragFourAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    virtual void DragFiveAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    virtual void DragTextAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    virtual void DragCenterAnchor(CDC* pDC, int nIgnored, const CPoint& point, int nIgnored2);
    // Only frame-handle codes 21 to 28.
    virtual void DragFrameHandle(CDC* pDC, const CPoint& point, int nHandle);

    virtual void PrepareTrackDC(CDC* pDC);
    virtual void EndTrackDC(CDC* pDC);

    virtual void DrawHandleFeedback(CDC* pDC, const CPoint& p, const CPoint& q);
    virtual void DrawFrameHandleFeedback(CDC* pDC, const CPoint& p, const CPoint& q);
    virtual void DrawFilledFeedback(CDC* pDC);
    virtual void DrawMoveFeedback(CDC* pDC);
    virtual void DrawMoveSimpleFeedback(CDC* pDC);
    virtual void DrawScaleFeedback(CDC* pDC);
    virtual void DrawRotateFeedback(CDC* pDC);

    // Each redraws its feedback once more (removing it) and empties the drawn list; the move,
    // scale and rotate ends also empty the outline rectangles.
    virtual void EndFilledFeedback(CDC* pDC);
    virtual void EndFrameHandleFeedback(CDC* pDC);
    virtual void EndMoveFeedback(CDC* pDC);
    virtual void EndMoveSimpleFeedback(CDC* pDC);
    virtual void EndScaleFeedback(CDC* pDC);
    virtual void EndRotateFeedback(CDC* pDC);
    virtual void EndHandleFeedback(CDC* pDC);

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

private:
    using ActorList = std::vector<std::unique_ptr<CFOShapeActor>>;
    void DragFirst(CDC* pDC, int (CFODrawShape::*pTrack)(int, int), const CPoint& point);
    void DrawCorners(CDC* pDC);
    void TrackTransformed(double cx, double cy, double sx, double sy, int nAngle);
    void DrawGhosts(CDC* pDC, BOOL bCentre);
    void BeginBrush(CDC* pDC);
    void EndBrush(CDC* pDC);

    ActorList m_actors;
    ActorList m_held;
    CRect m_rcStored;
    int m_nRefHandle = 0;
    std::vector<CFOShapeActor*> m_drawn;
    std::unique_ptr<CPen> m_pTrackPen;
    std::unique_ptr<CBrush> m_pFillBrush;
    CBrush* m_pOldBrush = nullptr;
    CRect m_rcOutline;
    POINT m_corners[4] = {};
    std::vector<CRect> m_outlines;
    int m_nSaved = 0;
};
