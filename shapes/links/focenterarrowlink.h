#pragma once
// Middle-mark links: a straight link drawn start -> anchor -> end, the anchor (first anchor)
// sliding along the line, and the label at the second anchor, 20 to the side by default, its
// box turned with the line. The centre-arrow link draws a mark at the anchor.
#include "links/focontrollinkshape.h"

class CFOPMiddleMarkLinkBody : public CFOPControlLinkBody {
public:
    // Placed from four points (start, end, anchor, label anchor), or from two with the anchor
    // in the middle and the label 20 to the side.
    void SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd) override;

    // The direction of the line in tenths of a degree; 0 without text rotation (1317).
    int GetRotateAngle() override;
    virtual int GetTrackRotateAngle();
    // Both the label anchor.
    CPoint GetRotateCenter() override;
    CPoint GetPathMidPoint() const override;
    int GetPathLength() const;
    double GetLabelRatio() const { return m_dRatio[1]; }
    CSize GetLabelBoxSize() const { return CSize(m_nBoxWidth, m_nBoxHeight); }

    void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override;
    void GetExtAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override;
    int MoveExtAnchor(int dx, int dy) override { return MoveControl(1, dx, dy); }
    int TrackExtAnchor(int dx, int dy) override { return TrackControl(1, dx, dy); }
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    void BuildExtraArea(CFOArea* pArea) override;

    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void DrawHighlight(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;

protected:
    CFOPMiddleMarkLinkBody(int nTypeId, BOOL bMark);
    CFOPMiddleMarkLinkBody(const CFOPMiddleMarkLinkBody& other);
    POINT DefaultControl(int nIndex, const POINT& s, const POINT& e) override;
    BOOL RepeatsEndForTwoPoints() const override { return FALSE; }
    // The mark at the anchor, after the label.
    virtual void DrawCenterMark(CDC*) {}
    static int LineAngle(const POINT& s, const POINT& e, BOOL bRotate);

    BOOL m_bMark;
    int m_nBoxWidth = 40;
    int m_nBoxHeight = 23;
};

// The mark by 1929: 0 a triangle along the line, 1 a circle in the line colour, 2 a circle
// in the fill colours.
class CFOPCenterArrowLink : public CFOPMiddleMarkLinkBody {
    DECLARE_SERIAL(CFOPCenterArrowLink)
public:
    static constexpr int kTypeId = 255;
    CFOPCenterArrowLink();
    CFOPCenterArrowLink(const CFOPCenterArrowLink& other);
    CFODrawShape* Copy() const override;
    void InitCustomValues() override;
    // The state text of the entry and the mark type.
    void ApplyStyleIndex(int nIndex) override;
    void DrawCenterMark(CDC* pDC) override;
};

class CFOPNewLinkShape : public CFOPMiddleMarkLinkBody {
    DECLARE_SERIAL(CFOPNewLinkShape)
public:
    static constexpr int kTypeId = 262;
    CFOPNewLinkShape();
    CFOPNewLinkShape(const CFOPNewLinkShape& other);
    CFODrawShape* Copy() const override;
};

// Makes types 255 and 262; run from the link registration.
void FORegisterMiddleMarkLinkShapes();
