#pragma once
// Closed figures that are their outline: diamond, right triangle, octagon, hexagon, pentagon,
// cube, bevel, rectangular callout, triangle, round callout, can and five-pointed star. The
// octagon, hexagon, triangle, cube and bevel reshape through their first anchor; the cube,
// bevel and can draw several faces.
#include "figures/fofigureframe.h"

// The members every figure class here has: record, type id, constructors, its points.
#define FO_OUTLINE_FIGURE(class_name, type_id, point_count)                                       \
    FO_DECLARE_FIGURE(class_name)                                                                 \
public:                                                                                           \
    static constexpr int kTypeId = type_id;                                                       \
    class_name() { SetShapeType(kTypeId); }                                                       \
    class_name(const class_name& other) : FOFigureFrame<CFODrawPortsShape>(other) {}              \
    int GetFigurePointCount() const override { return point_count; }                              \
    void BuildFigurePoints(const CRect& rect, POINT* pPoints) const override;

// An adjustable figure: the anchor stored after the ports part (files below format 13 take it
// from the outline point when the rule applies).
#define FO_OUTLINE_FIGURE_ANCHOR(anchor_index, old_file_rule)                                     \
    void Serialize(CArchive& ar) override                                                         \
    {                                                                                             \
        CFODrawPortsShape::Serialize(ar);                                                         \
        SerializeFigureAnchor(ar);                                                                \
    }                                                                                             \
    int GetFigureAnchorIndex() const override { return anchor_index; }                            \
    BOOL HasOldFileAnchorRule() const override { return old_file_rule; }                          \
    void ClampFigureAnchor(CPoint& ptBase) const override;                                        \
    void ApplyFigureAnchor(const CPoint& ptBase, POINT* pBasePoints) const override;

// The drawing members of a figure of several faces.
#define FO_OUTLINE_FIGURE_FACES                                                                   \
    void BuildOutlineArea(CFOArea* pArea) override;                                               \
    void DrawTrackPolygon(CDC* pDC) override;                                                     \
    void OnDrawFlat(CDC* pDC) override { DrawFaces(pDC); }                                        \
    void OnDraw3d(CDC* pDC) override { DrawFaces(pDC); }                                          \
    void DrawTrackOutline(CDC* pDC) override;                                                     \
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;                         \
    void DrawFaces(CDC* pDC);

class CFODiamondShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFODiamondShape, 51, 5)
};

class CFORightTriangleShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFORightTriangleShape, 55, 4)
};

class CFOOctagonShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOOctagonShape, 229, 8)
    FO_OUTLINE_FIGURE_ANCHOR(0, FALSE)
};

class CFOHexagonShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOHexagonShape, 56, 6)
    FO_OUTLINE_FIGURE_ANCHOR(0, TRUE)
};

class CFOPentagonShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOPentagonShape, 58, 6)
};

// Points 0-3 the back face, 4-7 the front face.
class CFOCubeShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOCubeShape, 59, 8)
    FO_OUTLINE_FIGURE_ANCHOR(0, TRUE)
    FO_OUTLINE_FIGURE_FACES
};

// Points 0-3 the outer rectangle, 4-7 the inner face.
class CFOBevelShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOBevelShape, 60, 8)
    FO_OUTLINE_FIGURE_ANCHOR(4, TRUE)
    FO_OUTLINE_FIGURE_FACES
};

// The pointer tip lies H/5 below the creation rectangle; no default ports.
class CFORectCalloutShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFORectCalloutShape, 68, 7)
    BOOL MakesDefaultPorts() const override { return FALSE; }
};

class CFOTriangleShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOTriangleShape, 54, 4)
    FO_OUTLINE_FIGURE_ANCHOR(0, TRUE)
};

// Four quarter-ellipse Bezier pieces and a pointer, drawn as a straight-sided polygon.
class CFORondCalloutShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFORondCalloutShape, 71, 18)
};

// Points 0-12 the lid (a closed Bezier ellipse), 13-19 the lower half of the bottom ellipse.
class CFOCanShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOCanShape, 70, 20)
    // The bounds are refreshed before the default ports are made.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    FO_OUTLINE_FIGURE_FACES
};

class CFOFiveStarShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOFiveStarShape, 69, 10)
};
