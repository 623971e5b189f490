// The chart's legend, its point markers and the assembly of its axes and axis titles.
#include "chart/fopartshape.h"
#include "chart/fopchartaxis.h"
#include "chart/fopchartbuild.h"
#include "chart/fopchartshape.h"
#include "chart/fopchartunits.h"
#include "page/focomplist.h"
#include "page/fofraction.h"
#include "property/fopropids.h"
#include "shape/fodrawportsshape.h"
#include "shape/fostoredrange.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <vector>

namespace {

// PlaceAxisTitles scales stored title positions from m_refSize to this frame; where a reference
// side is zero, F also serves as the divisor, which makes that scale 1.
constexpr int F = CFOPChartShape::kFrameSize;

// These codes tag the parts so that they can be found again later. PlaceAxisTitles looks up the
// titles by kPartXTitle and kPartYTitle, so a title must be created and searched for under the
// same code.
enum : int {
    kPartText = 1,
    kPartKeyLine = 3,
    kPartXTitle = 16,
    kPartYTitle = 17,
    kPartSeriesKey = 36,
    kPartSliceKey = 37,
    kPartValueMajorGrid = 49,
    kPartCategoryMajorGrid = 50,
    kPartValueMinorGrid = 52,
    kPartCategoryMinorGrid = 53,
};

// Side of a legend key. BuildLegend sets the name 17 to the right of the key's left edge, which is
// this size plus a gap of 4, so the two numbers change together.
constexpr int kKeySize = 13;

using fopchart::RemovePortsOf;

// A rectangle part without ports; one reference for the caller.
CFODrawShape* NewRectPart(const CRect& rc)
{
    CFODrawShape* pRect = FONewShapeByClassName("CFORectShape", rc, CString());
    pRect->AddRef();
    RemovePortsOf(pRect);
    return pRect;
}

// A shape of the class through the points; one reference for the caller.
CFODrawShape* NewPointsShape(const char* pszClass, const POINT* pts, int n)
{
    // The box starts from the first point, so n must be at least 1.
    CRect rc(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
    for (int i = 1; i < n; ++i) {
        rc.left = std::min(rc.left, pts[i].x);
        rc.top = std::min(rc.top, pts[i].y);
        rc.right = std::max(rc.right, pts[i].x);
        rc.bottom = std::max(rc.bottom, pts[i].y);
    }
    // Two points keep their direction: the rectangle runs from the first to the second, even when
    // that puts right below left. More points get their ordered bounding box.
    CFODrawShape* pShape = FONewShapeByClassName(pszClass, n == 2 ? CRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y) : rc,
                                                 CString());
    pShape->AddRef();
    pShape->SetPoints(pts, &n);
    pShape->UpdateBounds();
    return pShape;
}

}  // namespace

using fopchart::ExtentHeight;
using fopchart::ExtentWidth;

// Stock charts get a level tick that starts at (x, y) and runs right; other charts get a closed
// outline centred on (x, y). The unnamed parameters have no effect, and the caller owns one
// reference to the result.
CFODrawShape* CFOPChartShape::CreateMarker(int x, int y, int nSeries, int, int nSize, int)
{
    if (IsStock()) {
        // The two matching pairs of chart kind and series get a tick twice as long: with nSize 16
        // it is 4 instead of 2.
        const BOOL bClose = (m_chartKind == 39 && nSeries == 2) || (m_chartKind == 41 && nSeries == 3);
        const int nLength = bClose ? nSize / 4 : nSize / 8;
        const POINT pts[2] = {{x, y}, {x + nLength, y}};
        return NewPointsShape("CFOLineShape", pts, 2);
    }
    // Halving in integers makes the outline even: nSize 13 gives h = 6 and a span of 12.
    const int h = nSize / 2;
    const int l = x - h, r = x + h, t = y - h, b = y + h;
    std::vector<POINT> pts;
    // The remainder keeps the sign of the series number in C++, so 8 is added before the second
    // one: series -1 becomes 7, and series 8 repeats outline 0. Every outline repeats its first
    // point at the end to close itself.
    switch (((nSeries % 8) + 8) % 8) {
    case 0: pts = {{l, t}, {l, b}, {r, b}, {r, t}, {l, t}}; break;
    case 1: pts = {{x, t}, {r, y}, {x, b}, {l, y}, {x, t}}; break;
    case 2: pts = {{l, t}, {r, t}, {x, b}, {l, t}}; break;
    case 3: pts = {{l, b}, {r, b}, {x, t}, {l, b}}; break;
    case 4: pts = {{l, t}, {r, y}, {l, b}, {l, t}}; break;
    case 5: pts = {{r, t}, {l, y}, {r, b}, {r, t}}; break;
    // This outline and the next cross themselves in the centre: this one has upright sides like a
    // bow tie, the next has level sides like an hourglass.
    case 6: pts = {{l, t}, {r, b}, {r, t}, {l, b}, {l, t}}; break;
    default: pts = {{l, t}, {r, b}, {l, b}, {r, t}, {l, t}}; break;
    }
    return NewPointsShape("CFOPolygonShape", pts.data(), static_cast<int>(pts.size()));
}

// The names are all created and measured first, because the grid of rows and columns depends on
// the widest and highest of them. rcFrame limits the size but gives no position: the entries are
// laid out from (4, 3). Returns null when the legend is off or nothing fits, otherwise a group
// with one reference for the caller.
CFOCompositeShape* CFOPChartShape::BuildLegend(const CRect& rcFrame)
{
    if (!m_showLegend)
        return nullptr;
    const BOOL bSlices = IsPie();
    const int nEntries = bSlices ? GetCategoryCount() : GetSeriesCount();
    std::vector<CFODrawShape*> names;
    names.reserve(static_cast<std::size_t>(std::max(0, nEntries)));
    int W = 0, H = 0;
    for (int i = 0; i < nEntries; ++i) {
        CFODrawShape* pText =
            CreateTextPart(bSlices ? GetCategoryLabel(i) : GetSeriesLabel(i), kPartText, CPoint(0, 0), 0);
        pText->SetPropBool(P_ID_LOCK, TRUE);
        W = std::max(W, ExtentWidth(pText));
        H = std::max(H, ExtentHeight(pText));
        names.push_back(pText);
    }
    // Both exits below must call this: names holds one reference to each text, including texts
    // that never reach the group.
    auto releaseNames = [&names] {
        for (CFODrawShape* p : names)
            p->Release();
    };
    // An XY chart lists one entry less than it has series: entry i stands for series i + 1, and
    // series 0 is measured but not shown.
    const BOOL bXY = IsXY();
    const int n = bXY ? nEntries - 1 : nEntries;
    const int nRow = H + 4;
    const int nFrameH = FOPCountedHeight(rcFrame);
    // Nine tenths of the frame height may be used. With a height of 1000 and H = 16 a row takes 20
    // and 900 is available: 30 entries need 600 and fit one column, while 60 need 1200 and become
    // 45 rows in 2 columns.
    const double dAvail = nFrameH - 0.1 * nFrameH;
    int nRows, nColumns;
    if (n <= 0) {
        nRows = nColumns = 0;
    } else if (dAvail > static_cast<double>(n) * nRow) {
        nRows = n;
        nColumns = 1;
    } else {
        nRows = std::max(1, static_cast<int>(dAvail / nRow));
        nColumns = (n + nRows - 1) / nRows;
        // The product is formed in 64 bits so that it can't overflow. If the columns are too wide
        // together, their number drops to what half the frame width holds, which may be zero and
        // then means no legend.
        if (static_cast<long long>(nColumns) * (W + 4) > FOPCountedWidth(rcFrame))
            nColumns = static_cast<int>(FOPCountedWidth(rcFrame) * 0.5 / (W + 4));
    }
    if (nRows <= 0 || nColumns <= 0) {
        releaseNames();
        return nullptr;
    }

    auto* pGroup = new CFOCompositeShape;
    pGroup->AddRef();
    pGroup->Create(CRect(0, 0, 100, 100), CString());
    const int nColors = static_cast<int>(m_colors.GetSize());
    const BOOL bReversed = IsLegendReversed();
    // (x, y) is the top left corner of the current entry. Rows count from 0 but columns from 1,
    // hence the different comparisons at the end of the loop.
    int x = 4, y = 3, nRowAt = 0, nColumnAt = 1;
    for (int i = 0; i < n; ++i) {
        // Colour, key and name all go by s, not i, so they stay together when the order is turned
        // round (n = 3 gives 2, 1, 0) or shifted for XY.
        const int s = bXY ? i + 1 : (bReversed ? n - 1 - i : i);
        const COLORREF color = nColors ? m_colors[s % nColors] : 0;
        CFODrawShape* pKey;
        int nCode = bSlices ? kPartSliceKey : kPartSeriesKey;
        // Markers are tested before lines, so a line series with markers shows its marker as the
        // key.
        if (HasMarkers(s)) {
            // With h = 6 this centre makes the outline span x to x + 12 and y + 1 to y + 13, in
            // line with the rectangle key below.
            pKey = CreateMarker(x + 6, y + 7, s, 0, kKeySize, 0);
            const CRect rc = pKey->GetBoundRect();
            const int h = rc.bottom - rc.top;
            if (h > kKeySize)
                pKey->ScaleBetweenRects(rc.CenterPoint(), FOFraction(kKeySize, h), FOFraction(kKeySize, h));
            pKey->SetPropColor(P_ID_BK_COLOR, color);
            pKey->SetPropColor(P_ID_LINE_COLOR, 0);
        } else if (IsLineSeries(s)) {
            const POINT pts[2] = {{x, y}, {x + kKeySize, y + kKeySize}};
            pKey = NewPointsShape("CFOLineShape", pts, 2);
            pKey->SetPropInt(P_ID_LINE_WIDTH, 1);
            pKey->SetPropColor(P_ID_LINE_COLOR, color);
            nCode = kPartKeyLine;
        } else {
            pKey = NewRectPart(CRect(x, y + 1, x + kKeySize, y + 1 + kKeySize));
            pKey->SetPropColor(P_ID_BK_COLOR, color);
        }
        pKey->SetShapeType(nCode);
        pKey->SetPropBool(P_ID_LOCK, TRUE);
        pKey->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
        pGroup->AddChild(pKey);
        pKey->Release();
        CFODrawShape* pName = names[static_cast<std::size_t>(s)];
        pName->MoveTo(x + 17, y);
        pGroup->AddChild(pName);

        // A full column sends the next entry back to the top, W + 25 further right: 17 for key and
        // gap, W for the name and 8 between columns.
        if (nRowAt < nRows - 1) {
            y += ExtentHeight(pName) + 4;
            ++nRowAt;
        } else {
            y = 3;
            x += W + 25;
            nRowAt = 0;
            // Entries beyond the last column are dropped: 60 entries with 45 rows and 1 column
            // show 45.
            if (nColumnAt >= nColumns)
                break;
            ++nColumnAt;
        }
    }
    releaseNames();
    pGroup->UpdateBounds();

    const CRect rcPos = pGroup->GetPositionRect();
    const CRect rcBound = pGroup->GetBoundRect();
    // The group's bounds must be current here, as the box is measured from them with a margin of
    // 4. It goes in at the head so that it comes before the keys and names and doesn't cover them.
    CFODrawShape* pBox = NewRectPart(CRect(rcPos.left - 4, rcBound.top - 4, rcPos.right + 4, rcBound.bottom + 4));
    pBox->SetPropBool(P_ID_SELECTPROTECT, TRUE);
    pBox->SetPropBool(P_ID_LOCK, TRUE);
    pGroup->AddChildAtHead(pBox);
    pBox->SetParentShape(pGroup);
    pBox->Release();
    pGroup->UpdateBounds();
    return pGroup;
}

// Returns the greatest label width and height. The widths of the first and last label go to
// m_labelExtent and, if given, to pExtents, which needs room for two numbers. Without labels the
// result is zero and both arrays keep their old contents.
CSize CFOPChartShape::MeasureAxisLabels(BOOL bBySeries, int nAxisId, int* pExtents)
{
    const FOPChartAxis* pAxis = nAxisId == 5 ? m_axisX2 : m_axisX;
    const int nCount = bBySeries ? GetSeriesCount() : GetCategoryCount();
    CSize result(0, 0);
    auto note = [&](int nIndex, int nWidth) {
        m_labelExtent[nIndex] = nWidth;
        if (pExtents)
            pExtents[nIndex] = nWidth;
    };
    auto widen = [&](const CSize& size) {
        result.cx = std::max(result.cx, size.cx);
        result.cy = std::max(result.cy, size.cy);
    };
    if (IsXY()) {
        if (pAxis->m_min == pAxis->m_max)
            return result;
        // A logarithmic axis multiplies by the unit and a linear one adds it, so the value
        // advances only with a unit above 1 or above 0.
        const BOOL bUsable = pAxis->m_logScale ? pAxis->m_majorUnit > 1.0 : pAxis->m_majorUnit > 0.0;
        if (!bUsable)
            return result;
        double v = pAxis->m_min;
        for (int i = 0; i < 100000 && v <= pAxis->m_max; ++i) {
            const CSize size = MeasureText(pAxis->LabelText(v));
            widen(size);
            if (i == 0)
                note(0, size.cx);
            const double vNext = pAxis->m_logScale ? v * pAxis->m_majorUnit : v + pAxis->m_majorUnit;
            // Noted whenever the next step reaches the maximum, so the last label wins: for 0 to
            // 10 by 5 the entry is written at 5 and overwritten at 10; for steps of 4 it is
            // written at 8.
            if (vNext >= pAxis->m_max)
                note(1, size.cx);
            // A unit too small to change v in double precision would repeat the same label up to
            // the loop's limit.
            if (vNext == v)
                break;
            v = vNext;
        }
        return result;
    }
    for (int i = 0; i < nCount; ++i) {
        const CSize size = MeasureText(bBySeries ? GetSeriesLabel(i) : GetCategoryLabel(i));
        widen(size);
        if (i == 0)
            note(0, size.cx);
        if (i == nCount - 1)
            note(1, size.cx);
    }
    return result;
}

// Picks the anchor by the edge the title belongs to: 3 for the left edge, 7 for the bottom one.
// Swapped axes exchange the two.
CFODrawShape* CFOPChartShape::CreateAxisTitle(int nCode, BOOL bSwapped, const CString& strText, BOOL bValueAxis,
                                              int& nAnchorOut)
{
    const BOOL bSideways = bValueAxis ? !bSwapped : bSwapped;
    nAnchorOut = bSideways ? 3 : 7;
    return CreateTextPart(strText, nCode, CPoint(0, 0), nAnchorOut);
}

// Creates the titles and takes their extent plus 200 from the left or bottom of rect, unless a
// title is set to take no room. The titles get their place later, from PlaceAxisTitles, once the
// plot area is final.
void CFOPChartShape::BuildAxisTitles(CRect& rect, BOOL bSwapped)
{
    CFODrawShape* pX = nullptr;
    CFODrawShape* pY = nullptr;
    if (m_titleShown[2]) {
        pX = CreateAxisTitle(kPartXTitle, bSwapped, m_titles[2], FALSE, m_xTitleAnchor);
        if (m_xTitleTakesRoom) {
            if (bSwapped)
                rect.left = FOAddClamped(rect.left, ExtentWidth(pX) + 200);
            else
                rect.bottom = FOSubClamped(rect.bottom, ExtentHeight(pX) + 200);
        }
    }
    if (m_titleShown[3]) {
        pY = CreateAxisTitle(kPartYTitle, bSwapped, m_titles[3], TRUE, m_yTitleAnchor);
        if (m_yTitleTakesRoom) {
            if (bSwapped)
                rect.bottom = FOSubClamped(rect.bottom, ExtentHeight(pY) + 200);
            else
                rect.left = FOAddClamped(rect.left, ExtentWidth(pY) + 200);
        }
    }
    for (CFODrawShape* p : {pX, pY})
        if (p) {
            AddChild(p);
            p->Release();
        }
}

void CFOPChartShape::PlaceAxisTitles(const CRect& rect, BOOL bSwapped, int nOldLeft, int nOldBottom)
{
    // A stored position far past a small reference size stays in the layout range.
    auto scaled = [this](const CPoint& pt) {
        const double cx = m_refSize.cx ? m_refSize.cx : F;
        const double cy = m_refSize.cy ? m_refSize.cy : F;
        // The clamp works on the double, since converting a value outside the range of int is
        // undefined.
        auto coord = [](double v) {
            return static_cast<int>(std::clamp(v, -double(kFOMaxLayoutCoordinate), double(kFOMaxLayoutCoordinate)));
        };
        return CPoint(coord(pt.x / cx * F + 0.5), coord(pt.y / cy * F + 0.5));
    };
    // The old edges date from before the titles took their room, so a title lands at the outer
    // side of its strip, centred on the final plot area.
    const CPoint ptSide(nOldLeft, rect.top + FOPCountedHeight(rect) / 2);
    const CPoint ptBelow(rect.left + FOPCountedWidth(rect) / 2, nOldBottom);
    CArray<CFODrawShape*, CFODrawShape*> found;
    if (m_titleShown[2]) {
        CollectItemsByKey(kPartXTitle, found);
        CPoint pt = bSwapped ? ptSide : ptBelow;
        if (m_useStoredLayout && m_xTitlePosSet && pt.x > 0 && pt.y > 0)
            pt = scaled(m_xTitlePos);
        for (int i = 0; i < found.GetSize(); ++i)
            found[i]->MoveTo(pt.x, pt.y);
    }
    if (m_titleShown[3]) {
        // The list still holds the X title, which would otherwise be moved along with the Y title.
        found.RemoveAll();
        CollectItemsByKey(kPartYTitle, found);
        CPoint pt = bSwapped ? ptBelow : ptSide;
        pt.x = std::max(0, static_cast<int>(pt.x));
        pt.y = std::max(0, static_cast<int>(pt.y));
        if (m_useStoredLayout && m_yTitlePosSet)
            pt = scaled(m_yTitlePos);
        for (int i = 0; i < found.GetSize(); ++i)
            found[i]->MoveTo(pt.x, pt.y);
    }
}

// Shrinks rect in place to the final plot area, then fills pPlotList. Titles take their room
// first, then value labels, then category labels; each step works on what the one before left, so
// their order decides the layout.
void CFOPChartShape::BuildAxes(CRect& rect, CFOCompList* pPlotList, BOOL bCategoriesBetweenTicks, int nStackMode)
{
    const BOOL bPercent = IsPercentStacked();
    const BOOL bSwapped = IsHorizontalBar();
    const BOOL bXY = IsXY();
    FOPChartAxis* const x = m_axisX;
    FOPChartAxis* const y = m_axisY;
    FOPChartAxis* const x2 = m_axisX2;
    FOPChartAxis* const y2 = m_axisY2;
    for (FOPChartAxis* a : {x, y, y2, x2})
        a->SetLayout(rect, bSwapped, nStackMode, bPercent, FALSE, TRUE);
    x2->SetLinePosition(-2);
    y2->SetLinePosition(-2);
    x->SetLinePosition(-1);
    y->SetLinePosition(-1);
    for (FOPChartAxis* a : {x, y, x2, y2})
        a->ComputeScale();
    y2->CopyRangeFrom(*y);
    y->CopyRangeFrom(*y2);

    // BuildAxisTitles may move both edges, and PlaceAxisTitles needs them as they were.
    const int nOldLeft = rect.left;
    const int nOldBottom = rect.bottom;
    BuildAxisTitles(rect, bSwapped);
    const CRect rcLabelFrame = rect;
    for (FOPChartAxis* a : {y, y2}) {
        a->MeasureLabels();
        a->ShrinkForTicks(rect);
    }
    x->SetAxisRect(rect);
    x2->SetAxisRect(rect);
    for (FOPChartAxis* a : {x2, x}) {
        a->m_isCategoryAxis = bXY ? 0 : 1;
        a->m_valuesOnTicks = bCategoriesBetweenTicks ? 0 : 1;
    }
    x->ReserveLabelSpace(rect, rcLabelFrame);
    x2->SetAxisRect(rect);
    x2->ReserveLabelSpace(rect, rcLabelFrame);
    x->SetAxisRect(rect);
    for (FOPChartAxis* a : {x, y, x2, y2})
        a->SetAxisRect(rect);
    // Shrinking can push opposite edges past each other. Normalizing puts them in order again, and
    // the axes must then be given the changed rectangle.
    rect.NormalizeRect();
    for (FOPChartAxis* a : {x, y, x2, y2})
        a->SetAxisRect(rect);
    PlaceAxisTitles(rect, bSwapped, nOldLeft, nOldBottom);

    // The background enters the list first, followed by the grids and then the axes, so that later
    // parts aren't hidden behind it.
    CFODrawShape* pBack = NewRectPart(rect);
    pBack->SetPropColor(P_ID_BK_COLOR, RGB(238, 239, 255));
    pPlotList->AddTail(pBack);
    pBack->Release();

    const BOOL bXShown = x->IsVisible() && y->CrossInRange();
    const BOOL bYShown = y->IsVisible() && (!bXY || x->CrossInRange());
    const CRect rcGrid(0, 0, 100, 100);
    CFOCompositeShape* pValueMajor = m_valueMajorGrid ? CreatePartGroup(pPlotList, kPartValueMajorGrid, rcGrid) : nullptr;
    CFOCompositeShape* pCategoryMajor =
        m_categoryMajorGrid ? CreatePartGroup(pPlotList, kPartCategoryMajorGrid, rcGrid) : nullptr;
    CFOCompositeShape* pValueMinor = m_valueMinorGrid ? CreatePartGroup(pPlotList, kPartValueMinorGrid, rcGrid) : nullptr;
    CFOCompositeShape* pCategoryMinor =
        m_categoryMinorGrid ? CreatePartGroup(pPlotList, kPartCategoryMinorGrid, rcGrid) : nullptr;

    // A hidden axis gets no group of its own this time; its setting is kept for the next build.
    const int nXVisible = x->m_visible;
    const int nYVisible = y->m_visible;
    // CreateGroup and the IsVisible calls below see this temporary state; the saved settings
    // return at the end of the method.
    x->SetVisible(bXShown);
    y->SetVisible(bYShown);
    x->CreateGroup(pPlotList);
    y->CreateGroup(pPlotList);
    auto listOf = [](CFOCompositeShape* p) { return p ? p->GetChildren() : nullptr; };
    x->SetMajorGridList(listOf(pCategoryMajor));
    x->SetMinorGridList(listOf(pCategoryMinor));
    y->SetMinorGridList(listOf(pValueMinor));
    y->SetMajorGridList(listOf(pValueMajor));
    x2->CreateGroup(pPlotList);
    y2->CreateGroup(pPlotList);

    x->PlaceAt(y->ValueToCoord(y->m_crossAt), x->IsLabelsVisible() && x->IsVisible(), bXShown);
    // In an XY chart both axes carry values, so y is placed at its crossing point on x just as x
    // is on y. Otherwise y has no crossing value to look up and just builds its line.
    if (bXY)
        y->PlaceAt(x->ValueToCoord(x->m_crossAt), y->IsLabelsVisible() && y->IsVisible(), bYShown);
    else if (bYShown)
        y->BuildAxisLine();
    y->BuildTicks();
    y2->BuildTicks();
    x2->BuildTicks();
    x->BuildTicks();
    x->m_visible = nXVisible;
    y->m_visible = nYVisible;
}
