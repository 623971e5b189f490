#pragma once
// Band links: two-point links drawn as a figure round the segment from the start to the end,
// built on a frame of six points at the band half-width: the S curve, the wedge, the three
// block arrows and the lightning bolt whose width follows a handle.
#include "links/folinkshape.h"

#include <vector>

// The point d from b, square to the line from b to a, on the side of (sin t, -cos t) with
// t = atan2(a.y - b.y, a.x - b.x); rounded.
POINT FOPointAlongLine(const POINT& a, const POINT& b, double d);
// The six frame points S, E, E+, S+, E-, S- of the segment at the half-width h.
void FOMakeBandFrame(const POINT& s, const POINT& e, double h, POINT* pFrame);
// The closed block-arrow outline of a frame: kind 225 heads at the start, 226 at the end, 227
// both (7, 7 and 10 points).
std::vector<POINT> FOMakeBlockArrowOutline(const POINT* pFrame, int nKind);
// The six points of the lightning bolt of a frame.
std::vector<POINT> FOMakeBoltOutline(const POINT* pFrame);

// What the band links share: the half-width, the frame, placement, bounds, storage and the
// caption step. Each class keeps its own runtime class on the link base.
class CFOPBandLinkBody : public CFOLinkShape {
public:
    // E+ in the out point.
    virtual void GetBandFrame(CPoint& ptPlus, POINT* pFrame);
    virtual void GetTrackBandFrame(POINT* pFrame);
    // The start at or right of the end (the points, never the tracking points).
    virtual BOOL IsLeftward();
    int GetBandHalfWidth() const { return m_nBandWidth; }
    void SetBandHalfWidth(int nWidth) { m_nBandWidth = nWidth; }

    // The link record, then the half-width.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // Two points: the first and the last given.
    BOOL SetPointsAndPorts(const POINT* pPoints, int nCount, CFODrawShape* pStart, CFODrawShape* pEnd);
    void SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd) override;
    // The frame's bounds.
    void GetCurrentPointsRect(CRect& rect) override;
    void GetTrackBoundRect(CRect& rect) override;
    void DrawHighlight(CDC*) override {}

    // The closed figure filled by the polygon members (wedge, block arrows, bolt).
    virtual std::vector<POINT> GetFigure(BOOL bTrack);

protected:
    CFOPBandLinkBody(int nTypeId, int nHalfWidth);
    // The link constructor, the source's half-width and state; bridges off.
    CFOPBandLinkBody(const CFOPBandLinkBody& other);
    CFOPBandLinkBody& operator=(const CFOPBandLinkBody& other);

    // Called after every placement by the setters.
    virtual void OnPlaced() {}
    // The half-width of the frame, from the points or the tracking points.
    virtual double GetFrameHalfWidth(BOOL /*bTrack*/) { return m_nBandWidth; }
    // The label at the middle of the two points, with its box when asked; the box turned with the
    // shape's angle about that middle when asked.
    void DrawBandCaption(CDC* pDC, BOOL bBox, BOOL bRotated);

    // The figure filled with the fill properties, then the caption with or without its box.
    void DrawFigure(CDC* pDC, BOOL bBox);
    void DrawFigureShadow(CDC* pDC);
    void DrawFigureTracking(CDC* pDC);
    void DrawFigureTrackOutline(CDC* pDC);
    void BuildFigureArea(CFOArea* pArea);
    void GetFigureOutline(FOPSimpleCompositePolygon& polygons);

    int m_nBandWidth;
};

// An S curve leaving the start and entering the end horizontally, h below the two points.
class CFOPNewSimpleLinkShape : public CFOPBandLinkBody {
    DECLARE_SERIAL(CFOPNewSimpleLinkShape)
public:
    static constexpr int kTypeId = 235;
    CFOPNewSimpleLinkShape();
    CFOPNewSimpleLinkShape(const CFOPNewSimpleLinkShape& other);
    CFODrawShape* Copy() const override;
    // B0..B3 of the points or the tracking points.
    void GetCurvePoints(BOOL bTrack, POINT* pCurve);

    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;

private:
    void DrawCurveBody(CDC* pDC);
};

// A filled wedge: its vertical base at the start, its apex at the end.
class CFOPNewLinearLinkShape : public CFOPBandLinkBody {
    DECLARE_SERIAL(CFOPNewLinearLinkShape)
public:
    static constexpr int kTypeId = 234;
    CFOPNewLinearLinkShape();
    CFOPNewLinearLinkShape(const CFOPNewLinearLinkShape& other);
    CFODrawShape* Copy() const override;
    std::vector<POINT> GetFigure(BOOL bTrack) override;

    void OnDrawFlat(CDC* pDC) override { DrawFigure(pDC, FALSE); }
    void OnDraw3d(CDC* pDC) override { DrawFigure(pDC, FALSE); }
    void OnDrawShadow(CDC* pDC) override { DrawFigureShadow(pDC); }
    // A plain GDI polygon of the tracking wedge.
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override { DrawFigureTrackOutline(pDC); }
    void BuildOutlineArea(CFOArea* pArea) override { BuildFigureArea(pArea); }
};

// The three block arrows share their members; only the outline kind differs.
class CFOPBlockArrowLinkBody : public CFOPBandLinkBody {
public:
    std::vector<POINT> GetFigure(BOOL bTrack) override;
    void OnDrawFlat(CDC* pDC) override { DrawFigure(pDC, TRUE); }
    void OnDraw3d(CDC* pDC) override { DrawFigure(pDC, GetShapeType() != 227); }
    void OnDrawShadow(CDC* pDC) override { DrawFigureShadow(pDC); }
    void DrawTrackPolygon(CDC* pDC) override { DrawFigureTracking(pDC); }
    void DrawTrackOutline(CDC* pDC) override { DrawFigureTrackOutline(pDC); }
    void BuildOutlineArea(CFOArea* pArea) override { BuildFigureArea(pArea); }
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override { GetFigureOutline(polygons); }

protected:
    explicit CFOPBlockArrowLinkBody(int nTypeId) : CFOPBandLinkBody(nTypeId, 30) {}
    CFOPBlockArrowLinkBody(const CFOPBlockArrowLinkBody& other) = default;
};

class CFOPNewSingleArrowLinkShape : public CFOPBlockArrowLinkBody {
    DECLARE_SERIAL(CFOPNewSingleArrowLinkShape)
public:
    static constexpr int kTypeId = 225;
    CFOPNewSingleArrowLinkShape() : CFOPBlockArrowLinkBody(kTypeId) {}
    CFODrawShape* Copy() const override { return new CFOPNewSingleArrowLinkShape(*this); }
};

class CFOPNewReverseSingleArrowLinkShape : public CFOPBlockArrowLinkBody {
    DECLARE_SERIAL(CFOPNewReverseSingleArrowLinkShape)
public:
    static constexpr int kTypeId = 226;
    CFOPNewReverseSingleArrowLinkShape() : CFOPBlockArrowLinkBody(kTypeId) {}
    CFODrawShape* Copy() const override { return new CFOPNewReverseSingleArrowLinkShape(*this); }
};

class CFOPNewDoubleArrowLinkShape : public CFOPBlockArrowLinkBody {
    DECLARE_SERIAL(CFOPNewDoubleArrowLinkShape)
public:
    static constexpr int kTypeId = 227;
    CFOPNewDoubleArrowLinkShape() : CFOPBlockArrowLinkBody(kTypeId) {}
    CFODrawShape* Copy() const override { return new CFOPNewDoubleArrowLinkShape(*this); }
};

// The lightning bolt: its half-width is the distance of the handle (the first anchor) from
// the middle of the link; the handle slides on the link's perpendicular bisector.
class CFOPCommLinkShape : public CFOPBandLinkBody {
    DECLARE_SERIAL(CFOPCommLinkShape)
public:
    static constexpr int kTypeId = 228;
    CFOPCommLinkShape();
    CFOPCommLinkShape(const CFOPCommLinkShape& other);
    CFODrawShape* Copy() const override;
    // The link record, then the untransformed handle (two int32).
    void Serialize(CArchive& ar) override;
    // Every placement puts the handle 30 from the middle, on the plus side.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The frame's bounds grown to hold the handle.
    void GetCurrentPointsRect(CRect& rect) override;
    std::vector<POINT> GetFigure(BOOL bTrack) override;

    void AddExtraHandles(CFOShapeHandleList* pList) override;
    // The middle and the point 20 to its side: the handle goes on their line.
    void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override;
    void BuildExtraArea(CFOArea* pArea) override;
    void OnDrawFlat(CDC* pDC) override { DrawFigure(pDC, TRUE); }
    void OnDraw3d(CDC* pDC) override { DrawFigure(pDC, TRUE); }
    void OnDrawShadow(CDC* pDC) override { DrawFigureShadow(pDC); }
    void DrawTrackPolygon(CDC* pDC) override { DrawFigureTracking(pDC); }
    void DrawTrackOutline(CDC* pDC) override { DrawFigureTrackOutline(pDC); }
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override { GetFigureOutline(polygons); }

protected:
    double GetFrameHalfWidth(BOOL bTrack) override;
    void OnPlaced() override;

private:
    void PlaceDefaultHandle();
};

// The curved band: a closed horn of three Bezier curves, thick (2w + 2) below the start, leaving
// it and arriving at the end horizontally, where it comes to a point; w is the half-width.
class CFOPNewCurveLinkShape : public CFOPBandLinkBody {
    DECLARE_SERIAL(CFOPNewCurveLinkShape)
public:
    static constexpr int kTypeId = 233;
    static constexpr int kFigurePoints = 10;
    CFOPNewCurveLinkShape();
    CFOPNewCurveLinkShape(const CFOPNewCurveLinkShape& other);
    CFODrawShape* Copy() const override;
    // The ten figure points of the points or the tracking points.
    void GetFigurePoints(BOOL bTrack, POINT* pFigure);

    // The frame's bounds grown to hold the first anchor.
    void GetCurrentPointsRect(CRect& rect) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    // The figure stroked and filled, then its control polygon in the control-line pen.
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;
    // The figure as a closed Bezier; both ends then back on their ports.
    void BuildOutlineArea(CFOArea* pArea) override;

private:
    void DrawHornBody(CDC* pDC);
};

// Makes types 225 to 228, 233 to 235; run from the link registration.
void FORegisterBandLinkShapes();
