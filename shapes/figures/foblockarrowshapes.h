#pragma once
// Block arrows (right, up, left-right, up-down, four-way, left-right-up) and the folded corner,
// cross, parallelogram and trapezoid. All but the four-way and left-right-up arrows reshape
// through their first anchor; the parallelogram shows its caption in a box at a second,
// freely movable label point.
#include "figures/fooutlineshapes.h"

class CFORightArrowShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFORightArrowShape, 62, 7)
    FO_OUTLINE_FIGURE_ANCHOR(1, TRUE)
};

class CFOTopArrowShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOTopArrowShape, 63, 7)
    FO_OUTLINE_FIGURE_ANCHOR(6, TRUE)
};

class CFOLeftRightArrowShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOLeftRightArrowShape, 64, 10)
    FO_OUTLINE_FIGURE_ANCHOR(2, TRUE)
};

class CFOUpDownArrowShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOUpDownArrowShape, 65, 10)
    FO_OUTLINE_FIGURE_ANCHOR(9, TRUE)
};

class CFOQuadArrowShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOQuadArrowShape, 66, 24)
};

class CFOLeftRightUpArrowShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOLeftRightUpArrowShape, 67, 17)
};

// A sheet whose lower right corner is turned over: the body and the flap (points 2, 4, 3).
class CFOCornerShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOCornerShape, 61, 6)
    FO_OUTLINE_FIGURE_ANCHOR(4, TRUE)
    // The outline without the flap's inner corner, so the flap counts as inside.
    void BuildOutlineArea(CFOArea* pArea) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { DrawCorner(pDC); }
    void OnDraw3d(CDC* pDC) override { DrawCorner(pDC); }
    // The body, then the flap triangle.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;

private:
    void DrawCorner(CDC* pDC);
};

class CFOCrossShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOCrossShape, 57, 12)
    FO_OUTLINE_FIGURE_ANCHOR(0, TRUE)
};

// The label point is the second anchor; the label box size follows the caption at each draw
// and is neither stored nor copied.
class CFOParallelogramShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOParallelogramShape, 53, 4)
    int GetFigureAnchorIndex() const override { return 0; }
    void ClampFigureAnchor(CPoint& ptBase) const override;
    void ApplyFigureAnchor(const CPoint& ptBase, POINT* pBasePoints) const override;

    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The anchor, then the label point (files below 13: neither; 13 to 21: the label point from
    // base point 1).
    void Serialize(CArchive& ar) override;
    // The segments 0, anchor, 1 as the extra area, united with the rectangle.
    void BuildExtraArea(CFOArea* pArea) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { DrawParallelogram(pDC); }
    void OnDraw3d(CDC* pDC) override { DrawParallelogram(pDC); }
    // Shadow and body without the caption step; the caption is drawn in the label box only.
    void OnDraw(CDC* pDC) override;
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;

    int GetLabelBoxWidth() const { return m_nLabelWidth; }
    int GetLabelBoxHeight() const { return m_nLabelHeight; }

protected:
    // The anchor and label point after the ports part, by the shape format read.
    void SerializeAnchorAndLabel(CArchive& ar);

private:
    void DrawParallelogram(CDC* pDC);
    // The box around the current label point for the caption measured in the DC.
    CRect MeasureLabelBox(CDC* pDC);
    BOOL ShowsLabelHandle();

    int m_nLabelWidth = 40;
    int m_nLabelHeight = 23;
};

// The short side stays centred; also the base of the auto box.
class CFOTrapezoidShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_OUTLINE_FIGURE(CFOTrapezoidShape, 52, 5)
    FO_OUTLINE_FIGURE_ANCHOR(3, TRUE)
};
