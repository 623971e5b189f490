#pragma once
// Links on the link base: the corner link (four points, first and last legs of a fixed corner
// size), the break-centre link (a handle in the middle of every segment) and the curved link
// (drawn with a straight start and Bezier pieces that smooth every bend).
#include "links/folinkshape.h"
#include "shape/fopagehooks.h"

#include <vector>

class CFOShapeHandleList;

class CFOCornerLinkShape : public CFOLinkShape {
    DECLARE_SERIAL(CFOCornerLinkShape)
public:
    static constexpr int kTypeId = 93;
    static constexpr int kDefaultCornerSize = 20;

    CFOCornerLinkShape();
    CFOCornerLinkShape(const CFOCornerLinkShape& other);
    CFODrawShape* Copy() const override;
    // The link record; formats below 19 carry one more int, read and dropped.
    void Serialize(CArchive& ar) override;
    void InitCustomValues() override;
    // 1117, 20 when it cannot be read.
    int GetCornerSize();
    // With auto route: the route made into four points with legs of the corner size.
    BOOL RerouteEnds() override;
    BOOL AttachEndsToPorts(const int* pnDragged) override;
    // A route of 2, 3, 5, 6 or 7 points made into four; then, unless two points are left, the
    // first and the last leg set to the corner size along their axis.
    static void ShapeCornerRoute(std::vector<POINT>& pts, int nCornerSize);
};

class CFOPBreakCenterLinkShape : public CFOLinkShape, public FOCornerLinkOps {
    DECLARE_SERIAL(CFOPBreakCenterLinkShape)
public:
    static constexpr int kTypeId = 209;

    CFOPBreakCenterLinkShape();
    CFOPBreakCenterLinkShape(const CFOPBreakCenterLinkShape& other);
    CFODrawShape* Copy() const override;
    void Serialize(CArchive& ar) override;
    // A type 9 handle at the middle of every segment, appended to the list.
    virtual void AddSegmentHandles(CFOShapeHandleList* pList);
    BOOL IsTurnCornerLink() override { return FALSE; }
    BOOL IsHorizontalSegment(int nIndex) override;
};

class CFOPCurvedLinkShape : public CFOPBreakCenterLinkShape {
    DECLARE_SERIAL(CFOPCurvedLinkShape)
public:
    static constexpr int kTypeId = 270;

    CFOPCurvedLinkShape();
    CFOPCurvedLinkShape(const CFOPCurvedLinkShape& other);
    CFODrawShape* Copy() const override;
    // The tracking ends on their ports.
    virtual BOOL ReattachEnds();
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void DrawHighlight(CDC* pDC) override;
    // The Bezier chain after the straight start of more than two points (3n - 2 points);
    // empty for fewer. ptStraight gets the end of the straight start.
    static std::vector<POINT> BuildCurveChain(const POINT* pPoints, int nCount, POINT& ptStraight);

private:
    void DrawCurve(CDC* pDC, const POINT* pPoints, int nCount);
    void DrawCurvedBody(CDC* pDC);
};

// Makes types 93, 209 and 270; run from the link registration.
void FORegisterCornerLinkShapes();
