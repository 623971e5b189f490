#pragma once
// The turn-corner link: the up-right link whose path is tidied after every change (doubled
// points dropped, diagonal steps squared), with a handle in the middle of every segment and a
// segment move across its own direction. The rounded class draws rounded corners and keeps
// its path as moved.
#include "links/fouprightlinkshape.h"
#include "shape/fopagehooks.h"

class CFOShapeHandleList;

class CFOTurnCornerLinkShape : public CFOUpRightLinkShape, public FOCornerLinkOps {
    DECLARE_SERIAL(CFOTurnCornerLinkShape)
public:
    static constexpr int kTypeId = 208;

    CFOTurnCornerLinkShape();
    CFOTurnCornerLinkShape(const CFOTurnCornerLinkShape& other);
    CFODrawShape* Copy() const override;

    // A type 9 handle at the middle of every segment, appended to the list.
    virtual void AddSegmentHandles(CFOShapeHandleList* pList);
    // The segment ending at the index moved on the tracking copy, auto route kept as it was.
    // The index is clamped into the tracking points.
    virtual BOOL TrackSegment(int nIndex, int dx, int dy);
    // The segment from tracking point nIndex - 1 to nIndex moved across its direction; an
    // inner segment clears auto route. FALSE for index 0 or one outside the tracking points.
    virtual BOOL TrackSegmentPoints(int nIndex, int dx, int dy);
    // The same on the points.
    virtual BOOL MoveSegmentPoints(int nIndex, int dx, int dy);
    // Commits a segment drag: the points moved, the path tidied, the bounds rebuilt.
    BOOL MoveSegment(int nIndex, int dx, int dy) override;
    // Whether the segment from point nIndex to nIndex + 1 is not vertical.
    BOOL IsHorizontalSegment(int nIndex) override;
    BOOL IsTurnCornerLink() override { return TRUE; }
    // The correction that brings the dragged segment in line with a neighbouring bend within
    // half a handle; (0, 0) when none is that near.
    void DragSegment(CPoint& ptResult, const CPoint& point, int nIndex);
    // Drops doubled points and squares diagonal steps.
    void TidyPath();

    BOOL RerouteEnds() override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    // A path with a diagonal step is routed again first.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

protected:
    // Whether MoveSegment tidies the path afterwards.
    virtual BOOL TidiesAfterSegmentMove() const { return TRUE; }

private:
    // The path replaced by the points (page positions).
    void ReplacePath(const std::vector<POINT>& pts);
    void RerouteIfDiagonal();
};

class CFORoundTurnCornerLinkShape : public CFOTurnCornerLinkShape {
    DECLARE_SERIAL(CFORoundTurnCornerLinkShape)
public:
    static constexpr int kTypeId = 237;

    CFORoundTurnCornerLinkShape();
    CFORoundTurnCornerLinkShape(const CFORoundTurnCornerLinkShape& other);
    CFODrawShape* Copy() const override;
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;

protected:
    BOOL TidiesAfterSegmentMove() const override { return FALSE; }
};

// Makes types 208 and 237; run from the link registration.
void FORegisterTurnCornerLinkShapes();
