// The XY scatter and radar plots.
#include "chart/fopartshape.h"
#include "chart/fopchartaxis.h"
#include "chart/fopchartbuild.h"
#include "chart/fopchartclip.h"
#include "chart/fopchartdata.h"
#include "chart/fopchartshape.h"
#include "chart/fopchartunits.h"
#include "geometry/fopsimplepolygon.h"
#include "page/focomplist.h"
#include "property/fopropids.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

using namespace fopchart;

namespace {

// Builds the plot groups of the XY and radar kinds from the chart's cells. Both builders open a
// plot group, get an axis scaled, turn cell values into points through that axis, and append
// series groups holding lines and markers to the group's child list. The XY builder leaves axes
// and grid to BuildAxes and clips its lines to the plot area. The radar builder scales the value
// axis itself and draws its own spokes, ticks and rings. The scaling has to come before any value
// is converted. An empty cell carries DBL_MIN and yields no point.
enum : int {
    kPartText = 1,
    kPartSpoke = 3,
    kPartSpokeGroup = 20,
    kPartMinorRing = 25,
    kPartMajorRing = 41,
    kPartValueMajorGrid = 49,
    kPartValueMinorGrid = 52,
};

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Rings drawn at most on one scale, should its unit be tiny beside its range.
constexpr int kMaxRings = 1000;

// The anchor code of a label on the spoke at the angle (within one turn), and the offset of a
// category label from the spoke's end.
int AngleBand(double dAngle, CPoint* pOffset = nullptr)
{
    // Angles run counterclockwise from the right, in bands of a quarter turn centred on the four
    // directions. The first spoke, at 90 degrees, gets anchor 7 and a shift of 30 upwards. The
    // right-hand band needs two tests because it spans the wrap from 360 to 0.
    const double q = std::numbers::pi / 4.0;
    int nAnchor;
    CPoint offset;
    if (dAngle < q || dAngle > 7.0 * q) {
        nAnchor = 3;
        offset = CPoint(30, 0);
    } else if (dAngle <= 3.0 * q) {
        nAnchor = 7;
        offset = CPoint(0, -30);
    } else if (dAngle <= 5.0 * q) {
        nAnchor = 4;
        offset = CPoint(-30, 0);
    } else {
        nAnchor = 2;
        offset = CPoint(0, 30);
    }
    if (pOffset)
        *pOffset = offset;
    return nAnchor;
}

// Circle of radius d about the centre, returned with one reference that the caller hands on
// through AddPart.
CFODrawShape* NewRing(double cx, double cy, double d, int nCode)
{
    const CRect rc(FOPToInt(cx - d), FOPToInt(cy - d), FOPToInt(cx + d), FOPToInt(cy + d));
    CFODrawShape* pRing = FONewShapeByClassName("CFOEllipseShape", rc, CString());
    pRing->AddRef();
    RemovePortsOf(pRing);
    pRing->SetShapeType(nCode);
    pRing->SetPropBool(P_ID_LOCK, TRUE);
    // Unfilled, so that the spokes, ticks and labels drawn before stay visible.
    pRing->SetPropInt(P_ID_BURSHTYPE, 0);
    return pRing;
}

// The scale values from the maximum down to the minimum by the unit; one when the unit is 0.
template <class Fn>
void ForEachRing(double dMax, double dMin, double dUnit, Fn fn)
{
    // Steps are counted from the maximum, so the minimum is visited only if the unit divides the
    // range: 10 down to 0 by 4 visits 10, 6 and 2.
    double g = dMax;
    for (int i = 0; i < kMaxRings && g >= dMin; ++i) {
        fn(g, i);
        const double next = g - dUnit;
        // Also ends the walk for a negative or NaN unit, and for one so small that subtracting it
        // leaves g unchanged.
        if (!(next < g))
            break;
        g = next;
    }
}

}  // namespace

// Series 0 supplies the x values and each later series is one curve of y values over them, so a
// chart with a single series shows its axes alone.
CFOCompositeShape* CFOPChartShape::BuildXYChart(const CRect& rect)
{
    const int n = GetCategoryCount();
    const int m = GetSeriesCount();
    // Unless bit 0 of m_xyOptions is set, the points are put in order of x. This reorders the data
    // object itself, which other charts may share, not a private copy.
    if (!(m_xyOptions & 1) && m_pChartData) {
        for (int c = 1; c < n; ++c) {
            // The negated test also catches NaN. One pair out of order is enough to sort
            // everything, hence the break afterwards.
            if (!(GetValue(c, 0, FALSE) >= GetValue(c - 1, 0, FALSE))) {
                if (m_plotByColumns)
                    m_pChartData->SortCategoriesBySeries(0);
                else
                    m_pChartData->SortSeriesByCategory(0);
                break;
            }
        }
    }
    CFOCompositeShape* pGroup = CreatePlotGroup(rect);
    CFOCompList* pPlotList = pGroup->GetChildren();
    CRect rc = rect;
    BuildAxes(rc, pPlotList, TRUE, 0);
    // BuildAxes has shrunk rc to the area inside the axes. One more unit at the right lets a point
    // lying exactly on rc.right pass the half-open marker test below.
    const CRect rcClip(rc.left, rc.top - 1, rc.right + 1, rc.bottom);
    const int k = m_chartKind;

    // Runs backwards so that series 1 is appended last and lies over the higher ones.
    for (int s = m - 1; s >= 1; --s) {
        CFOCompositeShape* pSeries = AppendSeriesGroups(*this, pPlotList);
        FOPChartAxis* pAxis = GetAxis(GetSeriesAxisId(s));
        std::vector<POINT> polyline;
        std::vector<FOPChartXY> input;
        for (int c = 0; c < n; ++c) {
            const double x = GetValue(c, 0, FALSE);
            const double y = GetValue(c, s, FALSE);
            // Empty cells and values a logarithmic axis cannot place are dropped without splitting
            // the line: the neighbours on both sides are joined directly.
            if (x == DBL_MIN || y == DBL_MIN || (m_axisX->m_logScale && x <= 0.0) || (pAxis->m_logScale && y <= 0.0))
                continue;
            const POINT p{m_axisX->ValueToCoord(x), pAxis->ValueToCoord(y)};
            // Points outside the plot area are kept too, so that the line runs on to the edge
            // where clipping cuts it. Only the markers are tested against the area.
            polyline.push_back(p);
            if (k >= 32 && k <= 35)
                input.push_back(FOPChartXY{static_cast<double>(p.x), static_cast<double>(p.y)});
            if (HasMarkers(s) && p.x >= rcClip.left && p.x < rcClip.right && p.y >= rcClip.top && p.y < rcClip.bottom)
                AddPart(pSeries->GetChildren(), NewPointMarker(*this, p, s, c));
        }
        const int nUsed = static_cast<int>(polyline.size());
        // A single point has no line, but its marker has already been added.
        if (nUsed < 2 || !IsLineSeries(s))
            continue;
        FOPSimpleCompositePolygon clipped;
        // Curves are computed from all the points and clipped afterwards. Clipping first would
        // change their course inside the plot area.
        if (k == 32 || k == 33) {
            FOPSimpleCompositePolygon curve;
            SmoothXYCurve(input, m_curveSteps, curve, 2540, 2540);
            ClipPolylines(curve, rcClip, clipped);
        } else if (k == 34 || k == 35) {
            std::vector<POINT> curve;
            // The spline takes a count of segments, one less than the points, and the getters keep
            // steps and order within their limits.
            BSplineCurve(GetCurveSteps(), curve, polyline.data(), nUsed - 1, GetCurveDegree());
            ClipPolyline(FOPSimplePolygon(curve.data(), nullptr, static_cast<LONG>(curve.size()), FALSE), rcClip,
                         clipped);
        } else {
            ClipPolyline(FOPSimplePolygon(polyline.data(), nullptr, nUsed, FALSE), rcClip, clipped);
        }
        // Nothing is left when the whole line lies outside the plot area.
        if (clipped.GetCount() > 0)
            AddPart(pSeries->GetChildren(), NewSeriesLine(clipped, 1, GetSeriesColor(s)));
    }
    return pGroup;
}

// Categories are spokes and series are outlines around the centre, with m_axisY as the one scale
// for all spokes. The grid and spoke groups are created first so that the series come after them
// in the plot list.
CFOCompositeShape* CFOPChartShape::BuildRadarChart(const CRect& rect)
{
    const int n = GetCategoryCount();
    const int m = GetSeriesCount();
    const BOOL bStacked = IsStacked();
    CFOCompositeShape* pGroup = CreatePlotGroup(rect);
    CFOCompList* pPlotList = pGroup->GetChildren();
    FOPChartAxis& axis = *m_axisY;
    const CRect rcGroup(0, 0, 100, 100);
    // Null while the axis is hidden; whoever calls addSpokePart must have checked this first.
    CFOCompositeShape* pSpokes = axis.IsVisible() ? CreatePartGroup(pPlotList, kPartSpokeGroup, rcGroup) : nullptr;
    CFOCompositeShape* pMajor = m_valueMajorGrid ? CreatePartGroup(pPlotList, kPartValueMajorGrid, rcGroup) : nullptr;
    CFOCompositeShape* pMinor = m_valueMinorGrid ? CreatePartGroup(pPlotList, kPartValueMinorGrid, rcGroup) : nullptr;

    CRect rc = rect;
    SquareInside(rc);
    const BOOL bLabels = axis.IsLabelsVisible() && axis.IsVisible();
    // Leaves room above and below for the category labels, which sit 30 beyond the spoke ends.
    if (bLabels) {
        rc.top = FOAddClamped(rc.top, 60);
        rc.bottom = FOSubClamped(rc.bottom, 60);
    }
    // The height sets the radius since it is never the larger side after the labels took their
    // room. A height of 550 gives 275; with labels it is 430 and gives 215.
    const int R = FOPCountedHeight(rc) / 2;
    const int cx = rc.left + FOPCountedWidth(rc) / 2;
    const int cy = rc.top + FOPCountedHeight(rc) / 2;

    double dMin = 0.0, dMax = 0.0;
    for (int c = 0; c < n; ++c)
        for (int s = 0; s < m; ++s) {
            // The first cell seeds both ends, so the data range is not forced to include 0.
            const double v = GetValue(c, s, FALSE);
            if ((c == 0 && s == 0) || v < dMin)
                dMin = v;
            if ((c == 0 && s == 0) || v > dMax)
                dMax = v;
        }
    // The order matters: ComputeScale works from this range and layout, and the label height read
    // below comes from MeasureLabels.
    axis.m_min = dMin;
    axis.m_max = dMax;
    axis.SetLayout(rc, m_plotByColumns, bStacked ? 1 : 0, FALSE, TRUE, TRUE);
    axis.ComputeScale();
    axis.MeasureLabels();
    const int hL = axis.m_labelSize.cy;

    const double dStep = n > 0 ? kTwoPi / n : 0.0;
    auto spokeAngle = [&](int c) {
        // Starts at the top and goes counterclockwise. Four categories give 90, 180, 270 and 360
        // degrees; exactly 360 is not folded to 0, and AngleBand treats both alike.
        double a = std::numbers::pi / 2.0 + c * dStep;
        while (a > kTwoPi)
            a -= kTwoPi;
        return a;
    };
    // The sine is subtracted because y grows downwards.
    auto pointAt = [&](double a, double d) {
        return POINT{FOPToInt(cx + d * std::cos(a)), FOPToInt(cy - d * std::sin(a))};
    };
    auto addSpokePart = [&](CFODrawShape* pShape) { AddPart(pSpokes->GetChildren(), pShape); };
    const BOOL bScale = axis.m_max >= axis.m_min;

    // The major rings are made in this same walk, so they depend on the labels being shown; the
    // minor rings further down do not.
    if (bLabels && pSpokes && bScale) {
        const int T = m_radarTickGap;
        int nLastLabelY = 0;
        ForEachRing(axis.m_max, axis.m_min, axis.m_majorUnit, [&](double g, int nPass) {
            const double d = axis.NormalizedPosition(g) * R;
            for (int c = 0; c < n; ++c) {
                const double a = spokeAngle(c);
                const double px = cx + d * std::cos(a), py = cy - d * std::sin(a);
                // The tick crosses its spoke at a right angle and reaches T to each side. On the
                // top spoke it is horizontal, 80 long with the default gap of 40.
                const POINT a1{FOPToInt(px - T * std::sin(a)), FOPToInt(py - T * std::cos(a))};
                const POINT a2{FOPToInt(px + T * std::sin(a)), FOPToInt(py + T * std::cos(a))};
                CFODrawShape* pTick = NewTwoPointLine(a1, a2);
                pTick->SetShapeType(kPartSpoke);
                addSpokePart(pTick);
                // Category labels are needed once per spoke, so only the pass for the outermost
                // ring adds them.
                if (nPass == 0) {
                    CPoint offset;
                    const int nAnchor = AngleBand(a, &offset);
                    const POINT end = pointAt(a, R);
                    CFODrawShape* pLabel =
                        CreateTextPart(GetCategoryLabel(c), kPartText, CPoint(end.x + offset.x, end.y + offset.y), nAnchor);
                    pLabel->SetPropInt(P_ID_FONT_WEIGHT, 700);
                    addSpokePart(pLabel);
                }
            }
            const int y = FOPToInt(cy - d);
            // Values fall from pass to pass, so y moves down towards the centre. A label is
            // skipped if it would touch the last one: with height 20 and the last at 100, y = 115
            // is skipped and 125 is taken.
            if (y - hL > nLastLabelY) {
                addSpokePart(CreateTextPart(
                    FOPChartAxis::FormatValue(g, FALSE, axis.m_logScale ? 0 : FOPChartAxis::UnitDecimals(axis.m_majorUnit)),
                    kPartText, CPoint(cx + T, y), 3));
                nLastLabelY = y;
            }
            if (pMajor)
                AddPart(pMajor->GetChildren(), NewRing(cx, cy, d, kPartMajorRing));
        });
    }
    if (pMinor && bScale)
        ForEachRing(axis.m_max, axis.m_min, axis.m_minorUnit, [&](double g, int) {
            AddPart(pMinor->GetChildren(), NewRing(cx, cy, axis.NormalizedPosition(g) * R, kPartMinorRing));
        });

    std::vector<FOPChartLabelRecord> records;
    std::vector<CFOCompList*> labelLists(static_cast<std::size_t>(std::max(0, m)), nullptr);
    std::vector<double> totals(static_cast<std::size_t>(std::max(0, n)), 0.0);
    for (int s = 0; s < m; ++s) {
        CFOCompositeShape* pSeries = CreateLockedGroup(0, TRUE, TRUE);
        AddPart(pPlotList, pSeries);
        const COLORREF color = GetSeriesColor(s);
        std::vector<POINT> piece;
        POINT first{0, 0};
        bool bHasFirst = false;
        // Turns the collected run of points into one path and empties the run. The run must not be
        // empty, as its last point is read.
        auto addOutline = [&](bool bClose) {
            const POINT last = piece.back();
            // Pads the run to at least n points by repeating the last, which adds no visible
            // length. With n = 5, a run of two points becomes p0 p1 p1 p1 p1.
            piece.resize(static_cast<std::size_t>(std::max(n, static_cast<int>(piece.size()))), last);
            // The closing point is that of category 0, even when a gap started a new run since. If
            // category 0 is empty the last point is repeated and the outline stays open.
            if (bClose)
                piece.push_back(bHasFirst ? first : last);
            FOPSimpleCompositePolygon outline;
            outline.AddPolyline(piece.data(), static_cast<LONG>(piece.size()));
            CFODrawShape* pPath = NewSeriesLine(outline, 1, color);
            pPath->SetPropBool(P_ID_LOCK, TRUE);
            AddPart(pSeries->GetChildren(), pPath);
            piece.clear();
        };
        double a = std::numbers::pi / 2.0;
        for (int c = 0; c < n; ++c) {
            double v = GetValue(c, s, FALSE);
            // The spokes are common to all series, so the first series draws them.
            if (s == 0 && pSpokes) {
                CFODrawShape* pSpoke = NewTwoPointLine(pointAt(a, R), POINT{cx, cy});
                pSpoke->SetShapeType(kPartSpoke);
                addSpokePart(pSpoke);
            }
            FOPChartLabelRecord* pRecord = nullptr;
            if (m_showValueLabels) {
                if (records.empty()) {
                    // Sized once for all series, so record pointers stay valid; the index is
                    // series times n plus category.
                    records.resize(static_cast<std::size_t>(m) * n);
                    ResetLabelRecords(records.data(), static_cast<int>(records.size()));
                }
                pRecord = &records[static_cast<std::size_t>(s) * n + c];
                pRecord->nContent = 1;
                pRecord->bWithKey = 0;
                if (c == 0) {
                    CFOCompositeShape* pLabels = CreateLockedGroup(0, TRUE, TRUE);
                    labelLists[static_cast<std::size_t>(s)] = pLabels->GetChildren();
                    AddPart(pPlotList, pLabels);
                }
            }
            double& total = totals[static_cast<std::size_t>(c)];
            // The stack's base counts only if series 0 is empty here; otherwise its own value
            // replaces it below.
            if (bStacked && s == 0)
                total = axis.m_crossAt;
            if (v != DBL_MIN) {
                // Each series is plotted on top of those before it, and an empty cell leaves the
                // total alone: 3, empty, 4 is plotted at 3 and 7.
                if (bStacked && s > 0)
                    v += total;
                const POINT pt = pointAt(a, axis.NormalizedPosition(v) * R);
                piece.push_back(pt);
                if (c == 0) {
                    first = pt;
                    bHasFirst = true;
                }
                if (HasMarkers(s))
                    AddPart(pSeries->GetChildren(), NewPointMarker(*this, pt, s, c));
                total = v;
                if (pRecord) {
                    // Read again because v may now be the running total, while the label shows the
                    // cell's own value.
                    pRecord->dValue = GetValue(c, s, FALSE);
                    pRecord->x = pt.x;
                    pRecord->y = pt.y;
                    pRecord->nAnchor = AngleBand(a);
                    BuildDataLabel(*pRecord, c, s, m_axisY, FALSE, 0);
                }
            } else {
                // The empty marker keeps AttachDataLabels from placing a label for this point.
                if (pRecord)
                    pRecord->dValue = DBL_MIN;
                // A gap ends the current run, so no line is drawn across the missing category.
                if (!piece.empty())
                    addOutline(false);
            }
            a += dStep;
            if (a > kTwoPi)
                a -= kTwoPi;
        }
        if (!piece.empty())
            addOutline(true);
    }
    if (!records.empty()) {
        AttachDataLabels(m, n, labelLists.data(), TRUE, records.data());
        // Releases the label shapes that a record still holds after attaching.
        for (FOPChartLabelRecord& record : records)
            if (record.pShape)
                record.pShape->Release();
    }
    return pGroup;
}
