#pragma once
// The arc through two end points and an anchor a signed bulge off their chord: a positive bulge
// puts the anchor on the right of the way from the first to the second point. Dragging the anchor
// sets the bulge's size and, across the chord, its sign. The end arrow sits at the first point,
// the start arrow at the second, for the drawn head, the hit outline and the tracking alike.
#include "figures/foarrowends.h"
#include "figures/fofigureframe.h"
#include "shape/fodrawshape.h"

// The circle through the arc's three points: centre, radius, the directions (radians) from the
// centre to the first and the second point, and whether the anchor's direction lies between them.
struct FOArcCircleRecord {
    LONG x = 0;
    LONG y = 0;
    double dRadius = 0;
    double dStartAngle = 0;
    double dEndAngle = 0;
    BYTE bAnchorBetween = 0;
};

class CFOPArcShape : public CFODrawShape {
    FO_DECLARE_FIGURE(CFOPArcShape)
public:
    static constexpr int kTypeId = 47;

    CFOPArcShape();
    CFOPArcShape(const CFOPArcShape& other);
    CFOPArcShape& operator=(const CFOPArcShape& other);

    // After the base: the base anchor, both arrows, the bulge as a float, the second and the
    // first option word.
    void Serialize(CArchive& ar) override;

    // A bulge of 0 is taken as 20. Always TRUE.
    BOOL CreateArc(const CPoint& ptFirst, const CPoint& ptSecond, int nBulge);
    BOOL CreateFromBulge(const CPoint& ptFirst, const CPoint& ptSecond, int nBulge) override
    {
        return CreateArc(ptFirst, ptSecond, nBulge);
    }
    // (left, top) to (right, bottom) with the bulge 20.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    double GetBulge() const { return m_dBulge; }
    double GetTrackBulge() const { return m_dTrackBulge; }
    // The anchor a bulge gives for two end points: the chord's midpoint moved by the bulge along
    // its normal; rounded halves or truncated ones.
    static POINT AnchorForBulge(POINT p0, POINT p1, double dBulge, bool bRoundHalves);
    const FOPSimplePolygon& GetArcPolygon() const { return m_arcPolygon; }
    int GetOptionFirst() const { return m_nOptionFirst; }
    void SetOptionFirst(int n) { m_nOptionFirst = n; }
    int GetOptionSecond() const { return m_nOptionSecond; }
    void SetOptionSecond(int n) { m_nOptionSecond = n; }

    // Left unchanged when the three points are not distinct or lie on one line.
    virtual void GetArcCircle(FOArcCircleRecord& circle);
    // Six construction points from the base points and the bulge, mapped through the matrix:
    // the two ends, twice the first end moved by the bulge, twice the second end moved and
    // mirrored over the chord. Returns the midpoint of points 4 and 2 (the anchor).
    virtual POINT GetOffsetPoints(POINT* pPoints);
    // Points 3 and 5 moved a further 5 + nExtra, outwards or inwards by the second option word.
    virtual POINT GetOffsetPointsEx(POINT* pPoints, int nExtra);
    // The same six from the tracking points and the tracking bulge.
    virtual void GetTrackOffsetPoints(POINT* pPoints);
    virtual CString FormatSizeText(CString& strText, UINT nValue);
    virtual POINT CalcAnchorForBulge(POINT& pt, double dBulge);
    // The first tracking point when the two coincide.
    virtual POINT CalcTrackAnchorForBulge(POINT& pt, double dBulge);

    void SetStartArrowType(int nType) override;
    void SetEndArrowType(int nType) override;
    virtual void SetStartArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetStartArrow() const { return m_arrows.Get(FOArrowEnds::kStart); }
    virtual void SetEndArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetEndArrow() const { return m_arrows.Get(FOArrowEnds::kEnd); }
    virtual void RemoveEndArrow();
    virtual void RemoveStartArrow();
    void UpdateCursor() override;

    // Straight while the anchor lies under 5 from the chord.
    void OnDrawFlat(CDC* pDC) override;
    // The ends go to the arc call swapped while the bulge is negative.
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void PrepareShadowDC(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    // In device units: the double tracking pens one after the other, else the single pen.
    void DrawTrackOutline(CDC* pDC) override;
    // A straight polyline while the anchor lies under 6 from the chord, else the flattened arc.
    void BuildOutlineArea(CFOArea* pArea) override;
    // The arc polygon, or the chord while the arc counts as straight.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    CFODrawShape* ConvertToPathShape(const void* pOwner, const BOOL* pbOption) override;
    void AddResizeHandles(CFOShapeHandleList* pList) override;
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    void AddFrameHandles(CFOShapeHandleList*) override {}
    void AddRotateCenterHandle(CFOShapeHandleList*) override {}
    BOOL SnapToBoundRect(CPoint&, const CPoint&) override { return FALSE; }
    BOOL IsClosed() override { return FALSE; }

    int MoveAnchor(int dx, int dy) override;
    int TrackAnchor(int dx, int dy) override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    void Scale(double sx, double sy, double ox, double oy) override;
    void OffsetPosition(int dx, int dy) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;
    void TrackOffset(int dx, int dy) override;
    void GetScaledPoints(double sx, double sy, double ox, double oy) override;
    // Swaps the two ends and negates the bulge.
    void TrackSkew(const POINT* pFrom, const POINT* pTo) override;
    // The tracking points with the tracking anchor.
    void GetTrackBoundRect(CRect& rect) override;
    // None while the anchor lies within a third of the chord from it.
    BOOL CalcRotateHandlePoint(CPoint& point) override;
    // The arc's centre.
    CPoint GetRotateCenter() override;
    CRect GetRotateCenterD(double& x, double& y) override;

protected:
    // The arc polygon from the first to the second point through the anchor; FALSE when the
    // three points make no circle.
    BOOL BuildArcPolygon(const POINT& p0, const POINT& p1, const POINT& anchor, FOPSimplePolygon& out);
    // Points in arrow order (second point first) of the drawn figure.
    std::vector<POINT> ArrowPlaces(const POINT& p0, const POINT& p1, const POINT& anchor, bool bStraight);
    void StoreAnchor(const POINT& current);
    // The anchor put back at the bulge off the moved chord, with the outline and bounds.
    void RestoreBulgeAnchor();
    void DrawFigure(CDC* pDC, int dx, int dy, bool bShadow, bool bSwapNegative);
    // Whether the canvas's y axis grows upwards.
    bool IsYAxisUp();
    // The six points from base ends, the bulge for points 2 and 4, another for 3 and 5.
    static void OffsetPointsFrom(const POINT& p0, const POINT& p1, double h, double hOuter, POINT* pPoints);

    FOArrowEnds m_arrows;
    double m_dBulge;
    double m_dTrackBulge;
    int m_nAnchorSide = 0;
    int m_nOptionFirst = 0;
    int m_nOptionSecond = 0;
    FOPSimplePolygon m_arcPolygon;
    CPoint m_ptArcCentre;
};
