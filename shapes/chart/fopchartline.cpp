// The line, area, smooth-line and stock plots and their curve builders.
#include "chart/fopartshape.h"
#include "chart/fopchartaxis.h"
#include "chart/fopchartbuild.h"
#include "chart/fopchartclip.h"
#include "chart/fopchartshape.h"
#include "chart/fopchartunits.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "lines/fopathshape.h"
#include "lines/folineshape.h"
#include "page/focomplist.h"
#include "property/fopropids.h"
#include "shape/fodrawportsshape.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace fopchart {

void RemovePortsOf(CFODrawShape* pShape)
{
    if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape))
        pPorts->RemovePorts();
}

CFODrawShape* NewPathPart(const FOPSimpleCompositePolygon& pieces)
{
    auto* pPath = new CFOPathShape;
    // This reference goes to the caller, who gives it up with AddPart or with Release after adding
    // the part to a list.
    pPath->AddRef();
    pPath->CreateFromPolygon(3, pieces);
    pPath->RemovePorts();
    return pPath;
}

CFODrawShape* NewSeriesLine(const FOPSimpleCompositePolygon& pieces, int nWidth, COLORREF color)
{
    CFODrawShape* pPath = NewPathPart(pieces);
    pPath->SetShapeType(kPartSeriesLine);
    pPath->SetPropInt(P_ID_LINE_WIDTH, nWidth);
    pPath->SetPropColor(P_ID_LINE_COLOR, color);
    return pPath;
}

CFODrawShape* NewPointMarker(CFOPChartShape& chart, const POINT& pt, int nSeries, int nCategory)
{
    // A negative marker type gives each series its own shape by index, so series 2 gets shape 2; a
    // size of 0 or less becomes 9.
    const int nShape = chart.m_markerType >= 0 ? chart.m_markerType : nSeries;
    CFODrawShape* pMarker = chart.CreateMarker(pt.x, pt.y, nShape, nCategory, chart.m_markerSize > 0 ? chart.m_markerSize : 9, 1);
    pMarker->SetShapeType(kPartMarker);
    pMarker->SetPropColor(P_ID_BK_COLOR, chart.GetSeriesColor(nSeries));
    pMarker->SetPropColor(P_ID_LINE_COLOR, 0);
    return pMarker;
}

CFODrawShape* NewTwoPointLine(const POINT& a, const POINT& b)
{
    auto* pLine = new CFOLineShape;
    pLine->AddRef();
    const POINT pts[2] = {a, b};
    pLine->SetPointsAndCreate(pts, 2);
    return pLine;
}

// Both groups already belong to the plot list on return, so the pointers are borrowed and must not
// be released. The label group follows its series group in the list, and ppLabels may be null.
CFOCompositeShape* AppendSeriesGroups(CFOPChartShape& chart, CFOCompList* pPlotList, CFOCompositeShape** ppLabels)
{
    CFOCompositeShape* pSeries = chart.CreateLockedGroup(0, TRUE, TRUE);
    CFOCompositeShape* pLabels = chart.CreateLockedGroup(0, TRUE, TRUE);
    AddPart(pPlotList, pSeries);
    AddPart(pPlotList, pLabels);
    if (ppLabels)
        *ppLabels = pLabels;
    return pSeries;
}

void AddPart(CFOCompList* pList, CFODrawShape* pShape)
{
    // The list has to take the shape before the caller's reference is dropped, or the shape could
    // be gone by then.
    pList->AddTail(pShape);
    pShape->Release();
}

}  // namespace fopchart

using namespace fopchart;

namespace {

enum : int {
    kPartHighLow = 60,
    kPartOpenClose = 61,
};

// One natural spline over points s..e, whose intervals all have a width.
void SplinePiece(const POINT* p, int s, int e, int nSteps, std::vector<POINT>& out)
{
    // Works on a intervals, at least one. The second derivatives M at the points solve a
    // tridiagonal system: one forward pass builds b and r, one backward pass yields M, and both
    // end values are 0, which makes the spline natural. The caller has already sized out.
    const int a = e - s;
    auto X = [&](int i) { return static_cast<double>(p[s + i].x); };
    auto Y = [&](int i) { return static_cast<double>(p[s + i].y); };
    auto H = [&](int i) { return X(i) - X(i - 1); };
    std::vector<double> b(a + 1, 0.0), r(a + 1, 0.0), M(a + 1, 0.0);
    for (int i = 1; i <= a; ++i) {
        // The weight of the left interval: widths 10 and 30 give 0.25, leaving 0.75 for the right
        // one. At the last point both mu and f are 0, which ends the elimination.
        const double mu = i < a ? H(i) / (H(i) + H(i + 1)) : 0.0;
        // Six times the second divided difference. For (0,0), (10,10), (20,0) the slopes 1 and -1
        // give f = -0.6, and with ei = 2 the middle M is -0.3.
        const double f =
            i < a ? 6.0 * ((Y(i + 1) - Y(i)) / H(i + 1) - (Y(i) - Y(i - 1)) / H(i)) / (H(i + 1) + H(i)) : 0.0;
        const double ei = mu * b[i - 1] + 2.0;
        b[i] = -(1.0 - mu) / ei;
        r[i] = (f - mu * r[i - 1]) / ei;
    }
    M[a] = r[a];
    for (int i = a - 1; i >= 1; --i)
        M[i] = b[i] * M[i + 1] + r[i];
    M[0] = 0.0;
    M[a] = 0.0;
    for (int j = 0; j < a; ++j) {
        const double h = H(j + 1);
        // The slope at the interval's start. In the same example it is 1 + 0.5 = 1.5, and the
        // curve at x = 5 has the height 6.875, above the straight line's 5.
        const double t = (Y(j + 1) - Y(j)) / h - h * (M[j + 1] + 2.0 * M[j]) / 6.0;
        // A whole-number step: a width of 25 in 4 steps samples at 0, 6, 12 and 18. The remainder
        // does not add up, because the next interval starts again at its own point. An interval
        // narrower than nSteps repeats its first point.
        const int nStepX = (p[s + j + 1].x - p[s + j].x) / nSteps;
        for (int k = 0; k < nSteps; ++k) {
            const int x = p[s + j].x + k * nStepX;
            const double d = x - X(j);
            const double y = Y(j) + d * (d * (d * (M[j + 1] - M[j]) / (6.0 * h) + M[j] / 2.0) + t);
            out[static_cast<std::size_t>((s + j) * nSteps + k)] = POINT{x, FOPToInt(y)};
        }
    }
}

}  // namespace

void CFOPChartShape::NaturalSplineCurve(const POINT* pPoints, int nSegments, int nSteps, std::vector<POINT>& out)
{
    nSteps = std::max(1, nSteps);
    if (nSegments < 1) {
        // With no segment the single point is the curve; a negative count gives an empty result
        // and leaves pPoints unread.
        out.assign(nSegments == 0 ? 1 : 0, nSegments == 0 ? pPoints[0] : POINT{0, 0});
        return;
    }
    out.assign(static_cast<std::size_t>(nSegments) * nSteps + 1, POINT{0, 0});
    // Points sharing an x split the curve; the interval between them stays at its first point.
    int s = 0;
    for (int j = 0; j <= nSegments; ++j) {
        // The end test stands first so that the point after the last is not read. For x = 0, 10,
        // 10, 20 the pieces are points 0 to 1 and 2 to 3; a spline across the middle interval
        // would divide by its zero width.
        const bool bEnd = j == nSegments || pPoints[j + 1].x == pPoints[j].x;
        if (!bEnd)
            continue;
        if (j > s)
            SplinePiece(pPoints, s, j, nSteps, out);
        if (j < nSegments)
            for (int k = 0; k < nSteps; ++k)
                out[static_cast<std::size_t>(j * nSteps + k)] = pPoints[j];
        s = j + 1;
    }
    // The pieces write the start of an interval but not its end, so the last point is added here.
    out.back() = pPoints[nSegments];
}

void CFOPChartShape::BSplineCurve(int nSteps, std::vector<POINT>& out, const POINT* pPoints, int nSegments, int nOrder)
{
    const int b = nSegments;
    nSteps = std::max(1, nSteps);
    if (b < 1) {
        out.assign(b == 0 ? 1 : 0, b == 0 ? pPoints[0] : POINT{0, 0});
        return;
    }
    // An order above the point count leaves no span; such a curve is the Bezier of the points.
    const int k = std::clamp(nOrder, 2, b + 1);
    // The first k knots are 0 and the last k equal T, which makes the curve start and end on the
    // outer points. With b = 4 and k = 3 the knots are 0 0 0 1 2 3 3 3 and T is 3.
    auto knot = [&](int i) -> double { return i < k ? 0.0 : (i <= b ? i - k + 1 : b - k + 2); };
    const double T = b - k + 2;
    const int E = b * nSteps;
    const double u = T / E;
    // Just y is blended; x advances evenly from the first point to the last, so the inner points
    // are taken to be evenly spaced, as chart categories are.
    const double dx = (static_cast<double>(pPoints[b].x) - pPoints[0].x) / E;
    out.assign(static_cast<std::size_t>(E) + 1, POINT{0, 0});
    std::vector<double> N(static_cast<std::size_t>(b + k + 1));
    auto blend = [&](double t, bool bFromFar) {
        // The knot interval holding t: with the knots above, t = 1.5 gives 3. At t = T the formula
        // gives 5, beyond the last point, and the limit brings it back to 4.
        const int span = std::min(static_cast<int>(std::floor(t)) + k - 1, b);
        std::fill(N.begin(), N.end(), 0.0);
        N[static_cast<std::size_t>(span)] = 1.0;
        // Raises the basis functions from order 1 to k in place. Going upward through i is
        // essential, as N[i + 1] must still hold the lower order when N[i] is computed.
        for (int r = 2; r <= k; ++r) {
            for (int i = std::max(0, span - r + 1); i <= span; ++i) {
                double v = 0.0;
                // Repeated knots make this difference 0; the term then counts as 0 instead of
                // being divided.
                const double d1 = knot(i + r - 1) - knot(i);
                if (d1 != 0.0)
                    v += (t - knot(i)) / d1 * N[static_cast<std::size_t>(i)];
                const double d2 = knot(i + r) - knot(i + 1);
                if (d2 != 0.0)
                    v += (knot(i + r) - t) / d2 * N[static_cast<std::size_t>(i + 1)];
                N[static_cast<std::size_t>(i)] = v;
            }
        }
        double y = 0.0;
        // At most k basis functions differ from 0 at t. With bFromFar the points are taken in
        // reverse, which gives the same curve seen from its other end because the knots are
        // symmetric.
        for (int i = std::max(0, span - k + 1); i <= span; ++i)
            y += N[static_cast<std::size_t>(i)] * pPoints[bFromFar ? b - i : i].y;
        return FOPToInt(y);
    };
    // The curve is filled from both ends towards the middle, so the last point is evaluated at t =
    // 0 just like the first. With E = 8, c runs to 5 and the halves overlap around index 4.
    for (int c = 0; c <= E / 2 + 1 && c <= E; ++c) {
        const double t = c * u;
        out[static_cast<std::size_t>(c)] = POINT{FOPToInt(std::floor(pPoints[0].x + c * dx + 0.5)), blend(t, false)};
        out[static_cast<std::size_t>(E - c)] =
            POINT{FOPToInt(std::floor(pPoints[b].x - c * dx + 0.5)), blend(t, true)};
    }
}

void CFOPChartShape::BuildVolumeBars(CFOCompList* pPlotList, const CRect& rect)
{
    const int n = GetCategoryCount();
    m_barLayout->Layout(rect, n, 1);
    if (GetSeriesCount() < 1 || !IsStockWithVolume())
        return;
    FOPChartAxis* pAxis = GetAxis(GetSeriesAxisId(0));
    CFOCompositeShape* pSeries = AppendSeriesGroups(*this, pPlotList);
    CFOCompositeShape* pLabels = nullptr;
    // Bars stand on the value where the axis is crossed; one that goes below it has top and base
    // exchanged by the min and max further down.
    const int nBase = pAxis->ValueToCoord(pAxis->m_crossAt);
    for (int c = 0; c < n; ++c) {
        const double v = GetValue(c, 0, FALSE);
        if (v != DBL_MIN) {
            const int nTop = pAxis->ValueToCoord(v);
            const int x = m_barLayout->m_current;
            const int w = m_barLayout->m_barWidth;
            AddPart(pSeries->GetChildren(),
                    CreateBarRect(CRect(x, std::min(nBase, nTop), x + w, std::max(nBase, nTop)), c, 0));
            if (m_showValueLabels) {
                // The label group is made with the first label, so a plot without labels gets no
                // such extra group.
                if (!pLabels) {
                    pLabels = CreateLockedGroup(0, TRUE, TRUE);
                    AddPart(pPlotList, pLabels);
                }
                // Bottom-centre at the top centre of the bar.
                FOPChartLabelRecord record;
                record.x = x + w / 2;
                record.y = std::min(nBase, nTop);
                record.dValue = v;
                record.nAnchor = 7;
                record.bWithKey = 1;
                // The label shape must exist before it can be placed by its anchor; AddPart then
                // hands it to the group.
                BuildDataLabel(record, c, 0, pAxis, FALSE, TRUE);
                PlaceLabelAtAnchor(record);
                AddPart(pLabels->GetChildren(), record.pShape);
            }
        }
        // The layout moves on for an empty category as well, which keeps later bars in their own
        // slots.
        m_barLayout->NextCategory();
    }
}

void CFOPChartShape::BuildStockBars(CFOCompList* pPlotList, const CRect& rect)
{
    // Series 0 is the volume where there is one, so the prices start at series 1.
    const int nFirst = IsStockWithVolume() ? 1 : 0;
    const int n = GetCategoryCount();
    const int m = GetSeriesCount();
    m_barLayout2->Layout(rect, n, 1);
    m_barLayout->Layout(rect, n, 1);
    CFOCompositeShape* pHighLow = CreateLockedGroup(0, TRUE, TRUE);
    pPlotList->AddTail(pHighLow);
    pHighLow->Release();
    CFOCompositeShape* pRising = nullptr;
    CFOCompositeShape* pFalling = nullptr;
    // The close is the fourth price series, so boxes take at least 4 series, or 5 with volume.
    const BOOL bBoxes = IsStockWithOpen() && m > nFirst + 3;
    for (int c = 0; c < n; ++c) {
        int nLow = 0, nHigh = 0, nOpen = 0, nClose = 0;
        bool bFound = false, bOpen = false, bClose = false;
        for (int s = nFirst; s < m; ++s) {
            const double v = GetValue(c, s, FALSE);
            if (v == DBL_MIN)
                continue;
            const int y = GetAxis(GetSeriesAxisId(s))->ValueToCoord(v);
            // Coordinates grow downward, so the low end of the line is the largest y and the high
            // end the smallest. Empty cells are skipped, and a single value gives both ends the
            // same y.
            nLow = bFound ? std::max(nLow, y) : y;
            nHigh = bFound ? std::min(nHigh, y) : y;
            bFound = true;
            if (s == nFirst) {
                nOpen = y;
                bOpen = true;
            }
            if (s == nFirst + 3) {
                nClose = y;
                bClose = true;
            }
        }
        if (bFound) {
            const int x = m_barLayout->GroupCentre();
            FOPSimpleCompositePolygon line;
            const POINT pts[2] = {{x, nLow}, {x, nHigh}};
            line.AddPolyline(pts, 2);
            CFODrawShape* pLine = NewPathPart(line);
            pLine->SetShapeType(kPartHighLow);
            pHighLow->GetChildren()->AddTail(pLine);
            pLine->Release();
        }
        // A box needs both ends: without the open or the close there is nothing to span.
        if (bBoxes && bOpen && bClose) {
            const int x = m_barLayout->m_current;
            CFODrawShape* pBox =
                CreateBarRect(CRect(x, std::min(nOpen, nClose), x + m_barLayout->m_barWidth, std::max(nOpen, nClose)),
                              c, nFirst);
            pBox->SetShapeType(kPartOpenClose);
            // Higher on the chart is a smaller y.
            CFOCompositeShape*& pGroup = nClose < nOpen ? pRising : pFalling;
            // pGroup refers to one of the two group pointers, so storing into it also keeps the
            // group for later categories. A group is made with its first box; equal open and close
            // go to the falling one.
            if (!pGroup) {
                pGroup = CreateLockedGroup(0, TRUE, TRUE);
                pPlotList->AddTail(pGroup);
                pGroup->Release();
            }
            pGroup->GetChildren()->AddTail(pBox);
            pBox->Release();
        }
        m_barLayout->NextCategory();
        m_barLayout2->NextCategory();
    }
}

CFOCompositeShape* CFOPChartShape::BuildLineChart(const CRect& rect)
{
    const BOOL bStock = IsStock();
    CFOCompositeShape* pGroup = CreatePlotGroup(rect);
    CFOCompList* pPlotList = pGroup->GetChildren();
    CRect rc = rect;
    // Axes come before the series, whose values are turned into coordinates through them.
    BuildAxes(rc, pPlotList, bStock, IsStacked() ? 2 : 0);
    // One unit wider at the top and right than the rectangle the curves are clipped to, for
    // markers of points standing on those edges.
    const CRect rcMarkers(rc.left, rc.top - 1, rc.right + 1, rc.bottom);

    const int n = GetCategoryCount();
    const int m = GetSeriesCount();
    const BOOL bPercent = IsPercentStacked();
    const BOOL bStacked = IsStacked();
    const BOOL bArea = IsArea();
    const BOOL bSmooth = IsSmooth();
    // A stock category stands in the middle of its slot, where its high-low line is, a single
    // one too.
    const int nIntervals = n > 1 ? (bStock ? n : n - 1) : 1;
    const int nStep = FOPCountedWidth(rc) / nIntervals;
    // The fractional step keeps the points spread over the full width: 7 categories on 100 units
    // step by 16.67, while whole steps of 16 would end at 96.
    const double dStep = static_cast<double>(FOPCountedWidth(rc)) / nIntervals;
    const int nFirstX = rc.left + (bStock ? nStep / 2 : 0);

    if (bStock) {
        if (IsStockWithVolume())
            BuildVolumeBars(pPlotList, rc);
        BuildStockBars(pPlotList, rc);
    }

    // The volume series has been drawn as bars already and is left out here.
    for (int s = IsStockWithVolume() ? 1 : 0; s < m; ++s) {
        FOPChartAxis* pAxis = GetAxis(GetSeriesAxisId(s));
        const COLORREF color = GetSeriesColor(s);
        CFOCompositeShape* pSeries = AppendSeriesGroups(*this, pPlotList);
        const BOOL bLines = bArea || IsLineSeries(s);

        std::vector<POINT> run;
        // A run is a stretch of points without a gap. This turns it into one shape and empties it
        // for the next stretch; its exits clear the run too, so old points cannot join a later
        // one.
        auto buildRun = [&]() {
            const int k = static_cast<int>(run.size());
            // An area can be closed from a single point, but a line takes two. Series without
            // lines gather points as well and drop them here, leaving just their markers.
            if (!bLines || k < 1 || (!bArea && k < 2)) {
                run.clear();
                return;
            }
            FOPSimpleCompositePolygon clipped;
            CFODrawShape* pShape = nullptr;
            if (bArea) {
                POINT cross[2];
                // The outline goes on from the run's last point over the two ends of the crossing
                // line and back to the first point, closing the area.
                pAxis->CrossLine(pAxis->ValueToCoord(pAxis->m_crossAt), cross);
                std::vector<POINT> poly = run;
                poly.push_back(cross[1]);
                poly.push_back(cross[0]);
                poly.push_back(run.front());
                // Values beyond the axis range are cut at the plot's edge, keeping the slopes.
                FOPPolygon area(static_cast<LONG>(poly.size()), poly.data());
                area.Clip(FOPRect(rc), TRUE);
                // An area wholly outside the plot has nothing left after clipping and gets no
                // shape.
                if (area.GetSize() < 1) {
                    run.clear();
                    return;
                }
                pShape = FONewShapeByClassName("CFOPolygonShape", rc, CString());
                pShape->AddRef();
                int nCount = static_cast<int>(area.GetSize());
                pShape->SetPoints(area.GetPointArray(), &nCount);
                pShape->UpdateBounds();
                RemovePortsOf(pShape);
                pShape->SetPropInt(P_ID_LINE_WIDTH, 3);
                pShape->SetPropColor(P_ID_BK_COLOR, color);
            } else {
                FOPSimpleCompositePolygon source;
                if (bSmooth) {
                    std::vector<POINT> curve;
                    const int nSteps = GetCurveSteps();
                    // The natural spline passes through the data points; the B-spline is generally
                    // just drawn towards the inner ones and meets the two outer ones.
                    if (m_chartKind == 28 || m_chartKind == 29)
                        NaturalSplineCurve(run.data(), k - 1, nSteps, curve);
                    else
                        BSplineCurve(nSteps, curve, run.data(), k - 1, GetCurveDegree());
                    source.AddPolyline(curve.data(), static_cast<LONG>((k - 1) * nSteps));
                } else {
                    source.AddPolyline(run.data(), static_cast<LONG>(k));
                }
                // Points outside the plot stay in the run until here, so a line leaves at the edge
                // with its true slope. The pieces that remain form one shape.
                ClipPolylines(source, rc, clipped);
                pShape = NewSeriesLine(clipped, 3, color);
            }
            pShape->SetShapeType(kPartSeriesLine);
            pSeries->GetChildren()->AddTail(pShape);
            pShape->Release();
            run.clear();
        };

        double dX = nFirstX;
        int x = nFirstX;
        for (int c = 0; c < n; ++c) {
            double v = GetValue(c, s, bPercent);
            bool bPoint = true;
            // A logarithmic axis has no place for 0 or less, so such values are treated like empty
            // cells. What follows depends on the kind: a stack counts them as 0, an area drops to
            // the coordinate of 0, and a line breaks. The values 3, empty, 5, 6 draw a line just
            // from 5 to 6.
            if (v == DBL_MIN || (pAxis->m_logScale && v <= 0.0)) {
                if (bStacked) {
                    v = 0.0;
                } else if (bArea) {
                    run.push_back(POINT{x, pAxis->ValueToCoord(0.0)});
                    bPoint = false;
                } else {
                    buildRun();
                    bPoint = false;
                }
            }
            if (bPoint) {
                // An empty cell in a stack comes through here as 0, so the line of this series
                // continues at the height the stack has already reached.
                if (bStacked)
                    v = pAxis->AccumulateStack(v, c, n);
                const POINT pt{x, pAxis->ValueToCoord(v)};
                run.push_back(pt);
                // Markers do not depend on the run, so a lone point between two gaps still shows
                // its marker although no line is drawn.
                if (HasMarkers(s) && InClip(rcMarkers, pt))
                    AddPart(pSeries->GetChildren(), NewPointMarker(*this, pt, s, c));
            }
            dX += dStep;
            x = static_cast<int>(dX);
        }
        // The last stretch has no gap after it to close it, so it is built here.
        buildRun();
    }
    return pGroup;
}
