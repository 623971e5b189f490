#pragma once
// The arc through two end points and an anchor a signed bulge off their chord: a positive bulge
// puts the anchor on the right of the way from the first to the second point. Dragging the anchor
// sets the bulge's size and, across the chord, its sign. The end arrow sits at the first point,
// the start arrow at the second, for the drawn head, the hit outline and the tracking alike.
#include "figures/foarrowends.h"
#include "figures/fofigureframe.h"
#include "shape/fodrawshape.h"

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
    // (left, top) to (right, bottom) with the bulge 20.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    double GetBulge() const { return m_dBulge; }
    double GetTrackBulge() const { return m_dTrackBulge; }
    // The anchor a bulge gives for two end points: the chord's midpoint moved by the bulge along
    // its normal; rounded halves or truncated ones.
    static POINT AnchorForBulge(POINT p0, POINT p1, double dBulge, bool bRoundHalves);
    const FOPSimplePolygon& GetArcPolygon() const { return m_arcPolygon; }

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
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    // A straight polyline while the anchor lies under 6 from the chord, else the flattened arc.
    void BuildOutlineArea(CFOArea* pArea) override;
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

protected:
    // The arc polygon from the first to the second point through the anchor; FALSE when the
    // three points make no circle.
    BOOL BuildArcPolygon(const POINT& p0, const POINT& p1, const POINT& anchor, FOPSimplePolygon& out);
    // Points in arrow order (second point first) of the drawn figure.
    std::vector<POINT> ArrowPlaces(const POINT& p0, const POINT& p1, const POINT& anchor, bool bStraight);
    void StoreAnchor(const POINT& current);
    void DrawFigure(CDC* pDC, int dx, int dy, bool bShadow);

    FOArrowEnds m_arrows;
    double m_dBulge;
    double m_dTrackBulge;
    int m_nAnchorSide = 0;
    int m_nOptionFirst = 0;
    int m_nOptionSecond = 0;
    FOPSimplePolygon m_arcPolygon;
    CPoint m_ptArcCentre;
};
