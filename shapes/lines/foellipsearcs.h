#pragma once
// Figures cut from the ellipse inscribed in a reference rectangle by a start and an end direction
// from its centre, covering the angles from the start counter-clockwise to the end: the pie
// (arc and centre), the chord (arc closed by a line) and the open arc with arrow ends. Two handles
// sit on the ellipse at the two angles; the rest of the geometry is the shape's matrix.
#include "figures/foarrowends.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"

// The angle (hundredths, 0..35999) of a point's direction from the rectangle's centre, the
// direction first stretched from the ellipse onto the circle of the larger radius. The start
// form truncates the stretch, the end form rounds it.
int FOEllipseStartAngle(const RECT& rect, POINT point);
int FOEllipseEndAngle(const RECT& rect, POINT point);
// The figure's outline from the start angle counter-clockwise to the end angle (its points run
// from the end angle to the start angle), the centre appended when bPie is set. Equal angles
// give the radius line (centre, ellipse point); a sweep under a tenth of a degree gives one
// straight segment between the two ellipse points.
FOPSimplePolygon FOBuildEllipseArc(const RECT& rect, int nStartAngle, int nEndAngle, BOOL bPie);

// The geometry the three figures share; Base is CFODrawShape or CFODrawPortsShape.
template <class Base>
class FOEllipseArcFigure : public Base {
public:
    FOEllipseArcFigure();

    // The figure from a rectangle and a start and an end point; always TRUE.
    BOOL BuildFigure(const RECT& rect, const POINT& ptStart, const POINT& ptEnd);
    // From angles in hundredths, taken modulo 36000; the caption is not used. Always TRUE.
    virtual BOOL CreateFromAngles(const CRect& rect, int nStartAngle, int nEndAngle,
                                  const CString& strCaption = CString());
    // Start (right, bottom), end (horizontal middle, bottom).
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    const CRect& GetEllipseRect() const { return m_rcEllipse; }
    CPoint GetBuildStartPoint() const { return m_ptStart; }
    CPoint GetBuildEndPoint() const { return m_ptEnd; }
    const FOPSimplePolygon& GetArcOutline() const { return m_arcOutline; }
    const FOPSimplePolygon& GetTrackOutline() const { return m_trackOutline; }
    // Start and end angle of the current handles.
    int GetStartAngle();
    int GetEndAngle();

    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    void AddRotateCenterHandle(CFOShapeHandleList* pList) override;
    int MoveAnchor(int dx, int dy) override { return MoveHandle(kStartHandle, dx, dy); }
    int MoveExtAnchor(int dx, int dy) override { return MoveHandle(kEndHandle, dx, dy); }
    int TrackAnchor(int dx, int dy) override { return TrackHandle(kStartHandle, dx, dy); }
    int TrackExtAnchor(int dx, int dy) override { return TrackHandle(kEndHandle, dx, dy); }
    // The ellipse goes with the points when the matrix is baked into them.
    void BakeMatrix() override;
    void UpdateCursor() override;
    void DrawTrackOutline(CDC* pDC) override;

protected:
    // The base's copy (with clones of the ports when it has them), then the figure.
    FOEllipseArcFigure(const FOEllipseArcFigure& other);
    enum Handle { kStartHandle = 0, kEndHandle = 1 };
    virtual BOOL IsPieFigure() const = 0;
    void AssignFigure(const FOEllipseArcFigure& other);
    // The figure record after the base record.
    void SerializeFigure(CArchive& ar, FOArrowEnds* pArrows);
    int MoveHandle(Handle handle, int dx, int dy);
    int TrackHandle(Handle handle, int dx, int dy);
    // The handle's new base point from the mouse offset through the matrix.
    POINT MovedBaseHandle(Handle handle, int dx, int dy, const CFOMatrix* pMatrix);
    void DrawOutlineCopy(CDC* pDC, BOOL bClose);

    CRect m_rcEllipse;
    CPoint m_ptStart;
    CPoint m_ptEnd;
    FOPSimplePolygon m_arcOutline;
    FOPSimplePolygon m_trackOutline;
};

class CFOPPieShape : public FOEllipseArcFigure<CFODrawPortsShape> {
    DECLARE_SERIAL(CFOPPieShape)
public:
    static constexpr int kTypeId = 48;
    CFOPPieShape();
    CFOPPieShape(const CFOPPieShape& other);
    CFOPPieShape& operator=(const CFOPPieShape& other);
    CFODrawShape* Copy() const override;
    void Serialize(CArchive& ar) override;

    // The flag is not used; always TRUE.
    BOOL CreatePie(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd, int nFlag = 0);
    BOOL CreateFromRectPoints(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd) override
    {
        return CreatePie(rect, ptStart, ptEnd);
    }

    void BuildOutlineArea(CFOArea* pArea) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;

protected:
    BOOL IsPieFigure() const override { return TRUE; }
};

class CFOPChordShape : public FOEllipseArcFigure<CFODrawPortsShape> {
    DECLARE_SERIAL(CFOPChordShape)
public:
    static constexpr int kTypeId = 49;
    CFOPChordShape();
    CFOPChordShape(const CFOPChordShape& other);
    CFOPChordShape& operator=(const CFOPChordShape& other);
    CFODrawShape* Copy() const override;
    void Serialize(CArchive& ar) override;

    BOOL CreateChord(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd, int nFlag = 0);
    BOOL CreateFromRectPoints(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd) override
    {
        return CreateChord(rect, ptStart, ptEnd);
    }

    void BuildOutlineArea(CFOArea* pArea) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;

protected:
    BOOL IsPieFigure() const override { return FALSE; }
};

// The open arc. Its outline runs from the end handle (point 0) to the start handle (the last
// point); the start arrow sits at the start handle and the end arrow at the end handle, for the
// drawn head, the shortened curve, the hit outline and the tracking alike.
class CFOPArcShape2 : public FOEllipseArcFigure<CFODrawShape> {
    DECLARE_SERIAL(CFOPArcShape2)
public:
    static constexpr int kTypeId = 81;
    CFOPArcShape2();
    // New arrow objects of the other's styles, not clones.
    CFOPArcShape2(const CFOPArcShape2& other);
    CFOPArcShape2& operator=(const CFOPArcShape2& other);
    CFODrawShape* Copy() const override;
    // After the base: the points, the rectangle, both arrows, then the outline.
    void Serialize(CArchive& ar) override;

    BOOL CreateArc(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd, int nFlag = 0);
    BOOL CreateFromRectPoints(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd) override
    {
        return CreateArc(rect, ptStart, ptEnd);
    }

    void SetStartArrowType(int nType) override;
    void SetEndArrowType(int nType) override;
    virtual void SetStartArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetStartArrow() const { return m_arrows.Get(FOArrowEnds::kStart); }
    virtual void SetEndArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetEndArrow() const { return m_arrows.Get(FOArrowEnds::kEnd); }
    virtual void RemoveEndArrow() { SetEndArrow(nullptr); }
    virtual void RemoveStartArrow() { SetStartArrow(nullptr); }
    void UpdateCursor() override;

    BOOL IsClosed() override { return FALSE; }
    CFODrawShape* ConvertToPathShape(const void* pOwner, const BOOL* pbOption) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void PrepareShadowDC(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override { DrawOutlineCopy(pDC, FALSE); }

    // The points in arrow order: the start handle's end first, the end handle's end last.
    static std::vector<POINT> ArrowOrder(const POINT* pPoints, int nCount);

protected:
    BOOL IsPieFigure() const override { return FALSE; }
    FOArrowEnds m_arrows;
};

void FORegisterEllipseArcShapes();
