#pragma once
// Part makers shared by the chart's plot builders; each returns one reference for the caller.
#include "afxtypes.h"
#include "geometry.h"

class CFOCompList;
class CFOCompositeShape;
class CFODrawShape;
class CFOPChartShape;
class FOPSimpleCompositePolygon;
struct FOPChartLabelRecord;

namespace fopchart {

enum : int {
    kPartSeriesLine = 30,
    kPartMarker = 31,
};

void RemovePortsOf(CFODrawShape* pShape);
// An open path through every piece, without ports.
CFODrawShape* NewPathPart(const FOPSimpleCompositePolygon& pieces);
// The path as a series line: its code, width and colour.
CFODrawShape* NewSeriesLine(const FOPSimpleCompositePolygon& pieces, int nWidth, COLORREF color);
// A marker of size 9 for the point of the series, filled with the series colour.
CFODrawShape* NewPointMarker(CFOPChartShape& chart, const POINT& pt, int nSeries, int nCategory);
// A two-point line shape.
CFODrawShape* NewTwoPointLine(const POINT& a, const POINT& b);
// A series group and its label group appended to the plot list (which holds them); the series
// group, and the label group through ppLabels when given.
CFOCompositeShape* AppendSeriesGroups(CFOPChartShape& chart, CFOCompList* pPlotList,
                                      CFOCompositeShape** ppLabels = nullptr);
// The rectangle with its edges counted in.
inline bool InClip(const CRect& rc, const POINT& pt)
{
    return pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom;
}
// The record's label keeps its size and is moved so that the record's point is at its anchor.
void PlaceLabelAtAnchor(const FOPChartLabelRecord& record);
// The size of the shape's bounding rectangle (right - left by bottom - top).
int ExtentWidth(CFODrawShape* pShape);
int ExtentHeight(CFODrawShape* pShape);
// The square inside the rectangle, centred along its longer side.
void SquareInside(CRect& rc);
// The shape's reference handed to the list.
void AddPart(CFOCompList* pList, CFODrawShape* pShape);

}  // namespace fopchart
