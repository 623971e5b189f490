#pragma once
// The free-hand line: the points of a stroke kept as they are and drawn as one polyline, with
// the line shape's arrow ends, upright mode, vertex edit and tracking.
#include "lines/folineshape.h"

class CFOFreeLineShape : public CFOLineShape {
    FO_DECLARE_FIGURE(CFOFreeLineShape)
public:
    static constexpr int kTypeId = 37;

    CFOFreeLineShape();
    CFOFreeLineShape(const CFOFreeLineShape& other);
    CFOFreeLineShape& operator=(const CFOFreeLineShape& other);

    // The points as given; a list whose every step is horizontal or vertical switches the upright
    // mode on, an upright line is routed afresh.
    BOOL CreateFromPointList(const FOPPointList& arPoints);
    void CreateFromPoints(const FOPPointList& arPoints, const CString& strCaption = CString()) override;
    // Top-left, top-right, bottom-right, bottom-left (routed when upright).
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The base rule for the rotate handle.
    BOOL CalcRotateHandlePoint(CPoint& point) override { return CFODrawShape::CalcRotateHandlePoint(point); }
    // Edited through its frame, as a figure; its points only while the canvas edits points.
    void AddResizeHandles(CFOShapeHandleList* pList) override { CFODrawShape::AddResizeHandles(pList); }
    void AddFrameHandles(CFOShapeHandleList* pList) override { CFODrawShape::AddFrameHandles(pList); }
};
