// The pie and doughnut plots and the data labels of the chart's points.
#include "chart/fopartshape.h"
#include "chart/fopchartaxis.h"
#include "chart/fopchartbuild.h"
#include "chart/fopchartshape.h"
#include "chart/fopchartunits.h"
#include "lines/foellipsearcs.h"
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

// The text inside a label with a key gets kPartText, while the label as a whole carries the series
// or point code.
enum : int {
    kPartText = 1,
    kPartHole = 10,
    kPartSlice = 31,
    kPartSeriesLabel = 33,
    kPartPointLabel = 38,
    kPartKeyBox = 39,
};

// Angles are counted in hundredths of a degree: 36000 is a full turn, and 18000 times this factor
// is pi.
constexpr double kRadians = std::numbers::pi / 18000.0;

CPoint CentreOf(const CRect& rc) { return CPoint(rc.left + (rc.right - rc.left) / 2, rc.top + (rc.bottom - rc.top) / 2); }

// The middle of the sweep from start to end, a turn later when the end lies below the start.
int MiddleAngle(int nStart, int nEnd)
{
    // From 30000 to 3000 the sweep is 9000 and the middle 34500. When the angles are in order the
    // result isn't reduced to one turn: 27000 to 45000 gives 36000.
    if (nStart <= nEnd)
        return nStart + (nEnd - nStart) / 2;
    return (nStart + (nEnd - nStart + 36000) / 2) % 36000;
}

// Frees the labels that no list has taken over. AttachDataLabels clears pShape for those it hands
// on, so none is released twice.
void ReleaseLabelShapes(std::vector<FOPChartLabelRecord>& records)
{
    for (FOPChartLabelRecord& record : records)
        if (record.pShape) {
            record.pShape->Release();
            record.pShape = nullptr;
        }
}

CFODrawShape* NewEllipsePart(const CRect& rc)
{
    CFODrawShape* pEllipse = FONewShapeByClassName("CFOEllipseShape", rc, CString());
    pEllipse->AddRef();
    RemovePortsOf(pEllipse);
    return pEllipse;
}

// The angle of the value's share of the total; an infinite value or total gives no share
// (the share is no number) rather than an angle beyond the turn.
int ShareOfTurn(double dValue, double dTotal) { return FOPToInt(std::fabs(dValue) / dTotal * 36000.0); }

// Value labels of the points, measured as they are built: (width x 6 / 5, height) of the widest
// and the highest.
struct LabelExtent {
    int cx = 0;
    int cy = 0;
    void Add(CFODrawShape* pShape)
    {
        cx = std::max(cx, ExtentWidth(pShape) * 6 / 5);
        cy = std::max(cy, ExtentHeight(pShape));
    }
};

}  // namespace

int fopchart::ExtentWidth(CFODrawShape* pShape)
{
    const CRect rc = pShape->GetBoundRect();
    return rc.right - rc.left;
}

int fopchart::ExtentHeight(CFODrawShape* pShape)
{
    const CRect rc = pShape->GetBoundRect();
    return rc.bottom - rc.top;
}

// Cuts the longer side down around the centre: a width of 400 and a height of 300 move left by 50.
// The right edge is then set from the new left, so that an odd difference still yields equal
// sides.
void fopchart::SquareInside(CRect& rc)
{
    const int w = FOPCountedWidth(rc), h = FOPCountedHeight(rc);
    if (w > h) {
        rc.left = FOAddClamped(rc.left, (w - h) / 2);
        rc.right = rc.left + h;
    } else if (h > w) {
        rc.top = FOAddClamped(rc.top, (h - w) / 2);
        rc.bottom = rc.top + w;
    }
}

// The record must have a shape. Its x and y name the anchor point: the rectangle starts there at
// the label's own size, and AnchorRect shifts it according to the anchor number.
void fopchart::PlaceLabelAtAnchor(const FOPChartLabelRecord& record)
{
    CFODrawShape* pShape = record.pShape;
    CRect rc(record.x, record.y, record.x + ExtentWidth(pShape), record.y + ExtentHeight(pShape));
    CFOPChartShape::AnchorRect(rc, record.nAnchor);
    pShape->SetPosition(rc);
}

// DBL_MIN stands for "no value", as it does in the results of GetValue. Shapes are forgotten
// without a release, so the records must not own any at this point; nContent and nAnchor are left
// for the caller to fill.
void CFOPChartShape::ResetLabelRecords(FOPChartLabelRecord* pRecords, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        FOPChartLabelRecord& record = pRecords[i];
        record.x = record.y = 0;
        record.dValue = DBL_MIN;
        record.bWithKey = 0;
        record.pShape = nullptr;
    }
}

// Builds the label from dValue, nAnchor and bWithKey, so these must be set beforehand. The record
// owns the one reference until AttachDataLabels or ReleaseLabelShapes takes it.
void CFOPChartShape::BuildDataLabel(FOPChartLabelRecord& record, int, int, FOPChartAxis*, BOOL bBySeries, BOOL)
{
    CString strText = FOPChartAxis::FormatValue(record.dValue, FALSE);
    // The pattern wraps the formatted number: "{V} kg" turns 12 into "12 kg". A pattern without
    // the mark gives all labels the same text.
    if (!m_valueLabelPattern.IsEmpty()) {
        CString strPattern = m_valueLabelPattern;
        strPattern.Replace(u"{V}", strText.GetString());
        strText = strPattern;
    }
    const int nCode = bBySeries ? kPartSeriesLabel : kPartPointLabel;
    auto boldText = [&](int nPartCode, int nAnchor) {
        CFODrawShape* pText = CreateTextPart(strText, nPartCode, CPoint(0, 0), nAnchor);
        pText->SetPropString(P_ID_FONT_FACENAME, CString(u"Arial"));
        pText->SetPropInt(P_ID_FONT_WEIGHT, 700);
        // Face and weight change the size of the text, and the callers read its bounds right away.
        pText->UpdateBounds();
        return pText;
    };
    CFODrawShape* pLabel;
    if (!record.bWithKey) {
        pLabel = boldText(nCode, record.nAnchor);
    } else {
        auto* pGroup = new CFOCompositeShape;
        pGroup->AddRef();
        pGroup->Create(CRect(0, 0, 100, 100), CString());
        pGroup->SetShapeType(nCode);
        CFODrawShape* pText = boldText(kPartText, 0);
        // Everything follows from the text height: at 20 the key is a square of 10 and the text
        // begins at 15, leaving a gap of 5.
        const int h = ExtentHeight(pText);
        CFODrawShape* pKey = CreateBarRect(CRect(0, 0, h / 2, h / 2), 0, 0);
        pKey->SetShapeType(kPartKeyBox);
        pText->MoveTo(h / 2 + h / 4, 0);
        pGroup->AddChild(pKey);
        pGroup->AddChild(pText);
        pKey->Release();
        pText->Release();
        pGroup->UpdateBounds();
        pLabel = pGroup;
    }
    // A label built earlier for the same record is given up here, or its reference would be lost.
    if (record.pShape)
        record.pShape->Release();
    record.pShape = pLabel;
    pLabel->MoveTo(record.x, record.y);
}

// Puts the label just outside the slice, on the ray through the middle of its sweep. The record is
// filled even without a shape; only the final move needs one.
void CFOPChartShape::PlaceSliceLabel(FOPChartLabelRecord& record, const CRect& rcSlice, int nStart, int nEnd,
                                     int nExtra, int rx, int ry)
{
    const int nMid = MiddleAngle(nStart, nEnd);
    const int a = nMid % 36000;
    // The turn is divided into eight directions, each with its own anchor. A middle of 27000
    // points straight down and gets 2; from 33550 on the starting value 3 stays, the same as below
    // 2250, since both lie around the right-hand side.
    int nAnchor = 3;
    if (a < 2250)
        nAnchor = 3;
    else if (a < 6550)
        nAnchor = 6;
    else if (a < 11250)
        nAnchor = 7;
    else if (a < 15550)
        nAnchor = 8;
    else if (a < 20250)
        nAnchor = 4;
    else if (a < 24550)
        nAnchor = 1;
    else if (a < 29250)
        nAnchor = 2;
    else if (a < 33550)
        nAnchor = 0;
    const double m = nMid * kRadians;
    const CPoint c = CentreOf(rcSlice);
    // The factor is 10/9, so a radius of 90 puts the label 100 from the centre. The sine is
    // subtracted because y grows downwards.
    record.x = c.x + FOPToInt(std::cos(m) * rx * 1.1111111111111112);
    record.y = c.y - FOPToInt(std::sin(m) * ry * 1.1111111111111112);
    // Moves labels in the lower half further down. The pie's angles run from 9000 to 45000, and
    // middles beyond 36000 are in the upper half again, so the test uses the unreduced angle.
    if (nMid > 18000 && nMid < 36000)
        record.y = FOAddClamped(record.y, nExtra);
    record.nAnchor = nAnchor;
    if (record.pShape)
        PlaceLabelAtAnchor(record);
}

// Centres the label, by anchor 5, at nDistance from the centre of the ring along the middle of the
// sweep.
void CFOPChartShape::PlaceSliceLabelInside(FOPChartLabelRecord& record, const CRect& rcRing, int nStart, int nEnd,
                                           int nDistance)
{
    const double m = MiddleAngle(nStart, nEnd) * kRadians;
    const CPoint c = CentreOf(rcRing);
    record.x = c.x + FOPToInt(std::cos(m) * nDistance);
    record.y = c.y - FOPToInt(std::sin(m) * nDistance);
    record.nAnchor = 5;
    if (record.pShape)
        PlaceLabelAtAnchor(record);
}

// Hands the labels over to the lists of their groups. The records lie group after group, nCount to
// each, and the caller must have filled them in that order. Without a list the group's shapes stay
// in the records for ReleaseLabelShapes.
void CFOPChartShape::AttachDataLabels(int nGroupCount, int nCount, CFOCompList** ppLists, BOOL,
                                      FOPChartLabelRecord* pRecords)
{
    if (!ppLists || !pRecords)
        return;
    for (int k = 0; k < nGroupCount; ++k) {
        if (!ppLists[k])
            continue;
        for (int j = 0; j < nCount; ++j) {
            FOPChartLabelRecord& record = pRecords[static_cast<std::size_t>(k) * nCount + j];
            // A label whose value is missing stays behind even though it was built.
            if (record.dValue != DBL_MIN && record.pShape) {
                AddPart(ppLists[k], record.pShape);
                record.pShape = nullptr;
            }
        }
    }
}

// A single category fills the whole turn, where start and end point the same way, so it becomes an
// ellipse and the angles are ignored. The caller owns one reference.
CFODrawShape* CFOPChartShape::CreatePieSlice(const CRect& rect, int, int, int nStart, int nEnd, int nCategoryCount)
{
    CFODrawShape* pSlice;
    if (nCategoryCount == 1) {
        pSlice = NewEllipsePart(rect);
    } else {
        auto* pPie = new CFOPPieShape;
        pPie->AddRef();
        pPie->CreateFromAngles(rect, nStart, nEnd, CString());
        pSlice = pPie;
    }
    pSlice->SetShapeType(kPartSlice);
    return pSlice;
}

// The segment is a wedge that reaches the centre, not a piece of a ring; BuildDoughnutChart covers
// its inner part with the smaller rings and the hole.
CFODrawShape* CFOPChartShape::CreateDoughnutSegment(const CRect& rect, int, int, int, int nStart, int nEnd,
                                                    int nSegmentCount)
{
    if (nEnd < nStart)
        nStart += 36000;
    return CreatePieSlice(rect, 0, 0, nStart, nEnd, nSegmentCount);
}

// Plots series 0. The labels are built before the slices, because their size decides how far the
// pie is set in, and are placed once the angles are known. Returns the plot group, which the
// caller takes over.
CFOCompositeShape* CFOPChartShape::BuildPieChart(const CRect& rect)
{
    CFOCompositeShape* pGroup = CreatePlotGroup(rect);
    CFOCompList* pPlotList = pGroup->GetChildren();
    const int n = GetCategoryCount();
    // A pie has no axes; clearing entries 2 and 3 also keeps BuildAxisTitles from making titles.
    for (int i = 2; i <= 4; ++i)
        m_titleShown[i] = 0;
    double dTotal = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = GetValue(i, 0, FALSE);
        // Negative values count by their size: 30, -10 and 60 add up to 100, and the second takes
        // a tenth of the turn.
        if (v != DBL_MIN)
            dTotal += std::fabs(v);
    }

    std::vector<FOPChartLabelRecord> records(static_cast<std::size_t>(std::max(0, n)));
    ResetLabelRecords(records.data(), n);
    CFOCompositeShape* pLabels = nullptr;
    LabelExtent extent;
    int e = 0;
    for (int i = 0; i < n; ++i) {
        e = std::max(e, GetExplode(i));
        if (!m_showValueLabels)
            continue;
        if (!pLabels)
            pLabels = CreateLockedGroup(0, TRUE, TRUE);
        FOPChartLabelRecord& record = records[static_cast<std::size_t>(i)];
        record.nContent = 1;
        record.nAnchor = 5;
        record.bWithKey = 0;
        record.dValue = GetValue(i, 0, FALSE);
        BuildDataLabel(record, i, 0, m_axisY, FALSE, TRUE);
        extent.Add(record.pShape);
    }

    CRect rc = rect;
    if (pLabels) {
        const int gx = extent.cx + FOPCountedWidth(rc) / 20;
        const int gy = extent.cy + FOPCountedHeight(rc) / 20;
        // If the labels would leave less than 310 in either direction, the pie falls back to a
        // square of 310 around the centre, even if that reaches into the label margin.
        if (rc.right - rc.left - 2 * gx < 310 || rc.bottom - rc.top - 2 * gy < 310) {
            const int cx = FOMidClamped(rc.left, rc.right), cy = FOMidClamped(rc.top, rc.bottom);
            rc = CRect(cx - 155, cy - 155, cx + 155, cy + 155);
        } else {
            rc.DeflateRect(gx, gy);
        }
    }
    SquareInside(rc);
    // Leaves room for the slice pulled out furthest. With e = 50 a width of 600 loses about 100 on
    // each side: the radius becomes 200, the slice moves by 100, and its edge stays within the
    // original 300.
    if (e > 0)
        rc.DeflateRect(CSize(static_cast<int>(FOPCountedWidth(rc) * 0.5 * (1.0 - 1.0 / (e * 0.01 + 1.0))),
                             static_cast<int>(FOPCountedWidth(rc) * 0.5 * (1.0 - 1.0 / (e * 0.01 + 1.0)))));
    m_pieRadius = FOPCountedWidth(rc) / 2;

    // Slices start at the top and run counterclockwise. The last one ends at 45000, a full turn
    // later, and so takes up what rounding left over.
    int nAngle = 9000;
    for (int i = 0; i < n; ++i) {
        FOPChartLabelRecord& record = records[static_cast<std::size_t>(i)];
        const double v = GetValue(i, 0, FALSE);
        if (v == DBL_MIN) {
            // The empty category takes no angle, and the mark keeps its label out of the plot.
            record.dValue = DBL_MIN;
            continue;
        }
        const int nStart = nAngle;
        int nEnd = nAngle;
        if (i == n - 1)
            nEnd = 45000;
        else if (dTotal != 0.0)
            nEnd = nAngle + ShareOfTurn(v, dTotal);
        nAngle = nEnd;
        CRect rcSlice = rc;
        if (const int p = GetExplode(i)) {
            const double d = p * m_pieRadius * 0.01;
            const double dMid = nStart + (nEnd - nStart) / 2 + (nEnd < nStart ? 18000 : 0);
            rcSlice.OffsetRect(FOPToInt(std::cos(dMid * kRadians) * d), -FOPToInt(std::sin(dMid * kRadians) * d));
        }
        // A zero draws no slice, but its label is still placed at the current angle.
        if (std::fabs(v) > 0.0) {
            CFODrawShape* pSlice = CreatePieSlice(rcSlice, i, 0, nStart, nEnd, n);
            pSlice->SetPropBool(P_ID_LOCK, FALSE);
            pSlice->SetPropColor(P_ID_BK_COLOR, GetSeriesColor(i));
            AddPart(pPlotList, pSlice);
        }
        if (record.pShape) {
            const int r = FOPCountedWidth(rcSlice) / 2;
            PlaceSliceLabel(record, rcSlice, nStart, nEnd, 0, r, r);
        }
    }

    CFOCompList* pLabelList = nullptr;
    // The label group follows the slices in the list, so the labels come out on top of them.
    if (pLabels) {
        pLabelList = pLabels->GetChildren();
        AddPart(pPlotList, pLabels);
    }
    pGroup->UpdateBounds();
    AttachDataLabels(1, n, &pLabelList, FALSE, records.data());
    ReleaseLabelShapes(records);
    return pGroup;
}

// Categories become rings and series become segments. Every ring is drawn as wedges down to the
// centre, from the outermost inwards, and each smaller ring covers the middle of the one before;
// the hole comes last. Adding the parts in another order would hide the inner rings.
CFOCompositeShape* CFOPChartShape::BuildDoughnutChart(const CRect& rect)
{
    CFOCompositeShape* pGroup = CreatePlotGroup(rect);
    CFOCompList* pPlotList = pGroup->GetChildren();
    const int nRings = std::max(0, GetCategoryCount());
    const int nSegments = std::max(0, GetSeriesCount());
    for (int i = 2; i <= 4; ++i)
        m_titleShown[i] = 0;
    std::vector<double> totals(static_cast<std::size_t>(nRings), 0.0);
    for (int r = 0; r < nRings; ++r)
        for (int s = 0; s < nSegments; ++s) {
            const double v = GetValue(r, s, FALSE);
            if (v != DBL_MIN)
                totals[static_cast<std::size_t>(r)] += std::fabs(v);
        }

    std::vector<FOPChartLabelRecord> records(static_cast<std::size_t>(nRings) * nSegments);
    ResetLabelRecords(records.data(), static_cast<int>(records.size()));
    std::vector<CFOCompositeShape*> labelGroups(static_cast<std::size_t>(nSegments), nullptr);
    // One run of nRings records per series, the layout AttachDataLabels expects when it is called
    // with nSegments groups of nRings.
    auto record = [&](int s, int r) -> FOPChartLabelRecord& {
        return records[static_cast<std::size_t>(s) * nRings + r];
    };
    LabelExtent extent;
    for (int s = 0; s < nSegments; ++s) {
        AddPart(pPlotList, CreateLockedGroup(0, TRUE, TRUE));
        if (!m_showValueLabels)
            continue;
        for (int r = 0; r < nRings; ++r) {
            FOPChartLabelRecord& rec = record(s, r);
            rec.nContent = 1;
            rec.nAnchor = 5;
            rec.bWithKey = 0;
            rec.dValue = GetValue(r, s, FALSE);
            if (!labelGroups[static_cast<std::size_t>(s)])
                labelGroups[static_cast<std::size_t>(s)] = CreateLockedGroup(0, TRUE, TRUE);
            BuildDataLabel(rec, r, s, m_axisY, FALSE, TRUE);
            extent.Add(rec.pShape);
        }
    }

    CRect rc = rect;
    if (m_showValueLabels && nRings > 0 && nSegments > 0) {
        rc.DeflateRect(extent.cx, extent.cy);
        rc.DeflateRect(FOPCountedWidth(rc) / 20, FOPCountedHeight(rc) / 20);
    }
    const CSize frame(kFrameSize, kFrameSize);
    // Here the shorter side grows instead of the longer one shrinking: a width of 400 and a height
    // of 300 move top up by 50 and give a square of 400.
    if (m_savedPlotRectValid && frame != m_refSize && m_refSize.cx <= kFrameSize && m_refSize.cy <= kFrameSize) {
        const int w = FOPCountedWidth(rc), h = FOPCountedHeight(rc);
        if (w > h) {
            rc.top = FOAddClamped(rc.top, (h - w) / 2);
            rc.bottom = rc.top + w;
        } else if (h > w) {
            rc.left = FOAddClamped(rc.left, (w - h) / 2);
            rc.right = rc.left + h;
        }
    } else {
        SquareInside(rc);
    }
    // By default the hole's radius equals one ring's thickness: 2 rings in a width of 600 are 100
    // thick and leave 100. The added 2 also keeps the divisor above zero without rings.
    int u = (rc.right - rc.left) / (2 * nRings + 2);
    // A given percentage sets the hole's share of the radius: 50 with 2 rings in a width of 600
    // makes each 75 thick and leaves 150 of 300.
    if (m_holePercent >= 0 && nRings > 0)
        u = static_cast<int>((rc.right - rc.left) / 2.0 * (100 - m_holePercent) / 100.0 / nRings);

    CRect rcRing = rc;
    for (int r = 0; r < nRings; ++r) {
        int nAngle = 9000;
        const double dTotal = totals[static_cast<std::size_t>(r)];
        for (int s = 0; s < nSegments; ++s) {
            FOPChartLabelRecord& rec = record(s, r);
            const double v = GetValue(r, s, FALSE);
            if (v == DBL_MIN) {
                rec.dValue = DBL_MIN;
                continue;
            }
            const int nStart = nAngle;
            int nEnd = nAngle;
            // The last segment closes the ring at the starting angle. This end usually lies below
            // the segment's start, and MiddleAngle then counts it a turn later: 27000 to 9000 has
            // its middle at 0.
            if (s == nSegments - 1)
                nEnd = 9000;
            else if (dTotal != 0.0)
                nEnd = nAngle + ShareOfTurn(v, dTotal);
            nAngle = nEnd;
            CFODrawShape* pSegment = CreateDoughnutSegment(rcRing, 0, 0, 0, nStart, nEnd, nSegments);
            pSegment->SetPropColor(P_ID_BK_COLOR, GetSeriesColor(s));
            AddPart(pPlotList, pSegment);
            // The outer radius less half the thickness is the middle of the visible band: 250 for
            // a radius of 300 and a thickness of 100.
            if (rec.pShape)
                PlaceSliceLabelInside(rec, rcRing, nStart, nEnd, FOPCountedWidth(rcRing) / 2 - u / 2);
        }
        rcRing.DeflateRect(u, u);
    }

    // After the last ring rcRing has shrunk to the hole, which must be added after all wedges to
    // cover their tips.
    CFODrawShape* pHole = NewEllipsePart(rcRing);
    pHole->SetShapeType(kPartHole);
    pHole->SetPropInt(P_ID_BURSHTYPE, 0);
    AddPart(pPlotList, pHole);
    // Series without labels keep a null list, which AttachDataLabels skips.
    std::vector<CFOCompList*> labelLists(static_cast<std::size_t>(nSegments), nullptr);
    for (int s = 0; s < nSegments; ++s)
        if (CFOCompositeShape* pLabels = labelGroups[static_cast<std::size_t>(s)]) {
            labelLists[static_cast<std::size_t>(s)] = pLabels->GetChildren();
            AddPart(pPlotList, pLabels);
        }
    pGroup->SetPropBool(P_ID_LOCK, TRUE);
    pGroup->SetFrameHandles(FALSE);
    AttachDataLabels(nSegments, nRings, labelLists.data(), TRUE, records.data());
    ReleaseLabelShapes(records);
    return pGroup;
}
