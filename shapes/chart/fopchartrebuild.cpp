// The rebuild of the chart's parts: frame, titles, legend placement, the stored layout and the
// plot group, all in the 550 x 550 frame.
#include "chart/fopartshape.h"
#include "chart/fopchartaxis.h"
#include "chart/fopchartbuild.h"
#include "chart/fopchartdata.h"
#include "chart/fopchartshape.h"
#include "dc.h"
#include "figures/forectshape.h"
#include "page/focomplist.h"
#include "property/fopropids.h"
#include "shape/fostoredrange.h"
#include "geometry/foclamped.h"

#include <algorithm>

namespace {

// Side of the square that the layout is computed in. Title positions and the plot area may be
// stored against another reference size; ScaleStored and ApplyStoredPlotRect bring them to this
// one.
constexpr int F = CFOPChartShape::kFrameSize;

// Part codes of the children the chart builds.
enum : int {
    // The codes are set as shape types on the children, so CollectItemsByKey can find a part again
    // by its code.
    kPartMainTitle = 11,
    kPartSubtitle = 12,
    kPartPlotGroup = 13,
};

// Gives every child of the groups inside the group its parent, and those groups the frame
// of their children; the bounds follow when the group is added.
void FinishGroup(CFOCompositeShape* pGroup)
{
    // Inner groups are finished before their own bounds are taken, because an outer rectangle can
    // be right only after the ones inside it are. Empty inner groups are skipped and keep the
    // rectangle they were created with.
    CFOCompList* pList = pGroup->GetChildren();
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;)
        if (CFODrawShape* pChild = pList->GetNext(pos)) {
            pChild->SetParentShape(pGroup);
            if (auto* pInner = dynamic_cast<CFOCompositeShape*>(pChild)) {
                FinishGroup(pInner);
                if (pInner->GetChildCount() > 0)
                    pInner->GetPointsBoundRect();
            }
        }
}

}  // namespace

// Measures in a memory DC compatible with the screen, with the font that DC starts with; a font
// set on the part later is not taken into account. Empty text is measured as one letter, so the
// extent does not collapse to zero.
CSize CFOPChartShape::MeasureText(const CString& strText)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    return dc.GetTextExtent(strText.IsEmpty() ? CString(u"X") : strText);
}

// Moves a rectangle whose top left lies on the anchor point so that another of its points lies
// there: 1 right, 2 centre and 0 left on the top edge, 3 to 5 the same on the middle line, 6 to 8
// on the bottom edge. Other codes leave it alone.
void CFOPChartShape::AnchorRect(CRect& rc, int nAnchor)
{
    // Both edges count as part of the rectangle. For left 100 and right 160 the width is 61, so
    // code 2 shifts by -30 and gives 70 to 130.
    const int w = rc.right - rc.left + 1;
    const int h = rc.bottom - rc.top + 1;
    int dx = 0, dy = 0;
    switch (nAnchor) {
    case 1: dx = -w; break;
    case 2: dx = -w / 2; break;
    case 3: dy = -h / 2; break;
    case 4: dx = -w; dy = -h / 2; break;
    case 5: dx = -w / 2; dy = -h / 2; break;
    case 6: dy = -h; break;
    case 7: dx = -w / 2; dy = -h; break;
    case 8: dx = -w; dy = -h; break;
    default: break;
    }
    rc.OffsetRect(dx, dy);
}

namespace {

// A stored position in units of the reference size, scaled to the frame; one far past a small
// reference size stays in the layout range.
CPoint ScaleStored(const CPoint& pt, const CSize& refSize)
{
    // A reference size of zero counts as the frame size, which means no scaling and no division by
    // zero.
    const double cx = refSize.cx ? refSize.cx : F;
    const double cy = refSize.cy ? refSize.cy : F;
    auto coord = [](double v) {
        // Limited while still a double, since converting a double outside the int range is
        // undefined. The cast drops the fraction: 275 against a reference of 1100 gives 137.5,
        // stored as 137.
        return static_cast<int>(std::clamp(v, -double(kFOMaxLayoutCoordinate), double(kFOMaxLayoutCoordinate)));
    };
    return CPoint(coord(pt.x / cx * F), coord(pt.y / cy * F));
}

}  // namespace

using fopchart::ExtentHeight;

// Makes a text part sized to its text and shifted by AnchorRect. The caller receives a reference
// and has to release it once AddChild has taken the part, as BuildTitle and BuildSubtitle do.
CFODrawShape* CFOPChartShape::CreateTextPart(const CString& strText, int nPartCode, const CPoint& ptAnchor,
                                             int nAnchor)
{
    const CSize size = MeasureText(strText);
    CRect rc(ptAnchor.x, ptAnchor.y, ptAnchor.x + size.cx, ptAnchor.y + size.cy);
    AnchorRect(rc, nAnchor);
    CFODrawShape* pText = FONewShapeByClassName("CFOStaticShape", rc, strText.IsEmpty() ? CString(u"Test") : strText);
    pText->AddRef();
    pText->SetShapeType(nPartCode);
    return pText;
}

// The first argument is ignored here; CreatePartGroup sets the code itself. The group comes back
// with a reference held for the caller.
CFOCompositeShape* CFOPChartShape::CreateLockedGroup(int, BOOL bLock, BOOL bResizeProtect)
{
    auto* pGroup = new CFOCompositeShape;
    pGroup->AddRef();
    pGroup->Create(CRect(0, 0, 100, 100), CString());
    pGroup->SetPropBool(P_ID_RESIZEPROTECT, bResizeProtect);
    pGroup->SetPropBool(P_ID_LOCK, bLock);
    return pGroup;
}

CFOCompositeShape* CFOPChartShape::CreatePartGroup(CFOCompList* pList, int nCode, const CRect& rect)
{
    // The new group has the 100 x 100 rectangle, so the corner points need setting just for a
    // different one.
    CFOCompositeShape* pGroup = CreateLockedGroup(nCode, TRUE, TRUE);
    if (rect != CRect(0, 0, 100, 100))
        FOSetCornerPoints(pGroup, rect);
    pGroup->SetShapeType(nCode);
    if (pList)
        pList->AddTail(pGroup);
    // Gives back the reference from CreateLockedGroup. The returned pointer therefore carries none
    // for the caller, unlike the one from CreateTextPart or CreatePlotGroup.
    pGroup->Release();
    return pGroup;
}

// The member holds whatever was loaded, as Serialize does not check it. Limiting it here keeps a
// stored 0 from reaching the curve code: 0 becomes 1 and 5000 becomes 1000.
int CFOPChartShape::GetCurveSteps() const { return std::clamp(m_curveSteps, 1, 1000); }

// Limited on reading for the same reason as the steps; a stored degree of 1 is used as 2.
int CFOPChartShape::GetCurveDegree() const { return std::clamp(m_curveDegree, 2, 10); }

// Looks at direct children, not inside groups, and appends to the array without emptying it first.
// The low 16 bits of the code are compared, so 65547 finds the parts with code 11.
void CFOPChartShape::CollectItemsByKey(int nCode, CArray<CFODrawShape*, CFODrawShape*>& arItems)
{
    const int nKey = nCode & 0xFFFF;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos;)
        if (CFODrawShape* pChild = m_pChildren->GetNext(pos))
            if (pChild->GetShapeType() == nKey)
                arItems.Add(pChild);
}

// Charts other than pies, and slices without an entry, report 0, so callers need not check the
// index first.
int CFOPChartShape::GetExplode(int nSlice) const
{
    if (!IsPie() || nSlice < 0 || nSlice >= static_cast<int>(m_explode.size()))
        return 0;
    return m_explode[static_cast<std::size_t>(nSlice)];
}

// An index outside the list is ignored and the list does not grow. For kinds 20 and 21 BuildPlot
// overwrites what is set here.
void CFOPChartShape::SetExplode(int nSlice, int nPercent)
{
    if (nSlice >= 0 && nSlice < static_cast<int>(m_explode.size()))
        m_explode[static_cast<std::size_t>(nSlice)] = nPercent;
}

// The ids are those given to the axes in the constructors, where 4 is the second Y axis and 5 the
// second X axis. An unknown id yields the Y axis, so the result is not a failure value to test
// for.
FOPChartAxis* CFOPChartShape::GetAxis(int nId) const
{
    switch (nId) {
    case 1: return m_axisX;
    case 3: return m_axisZ;
    case 4: return m_axisY2;
    case 5: return m_axisX2;
    default: return m_axisY;
    }
}

// In an XY chart the first series belongs to the X axis (1); the others, and the series of other
// kinds, to the Y axis (2).
int CFOPChartShape::GetSeriesAxisId(int nSeries) const { return nSeries == 0 && IsXY() ? 1 : 2; }

COLORREF CFOPChartShape::GetSeriesColor(int nSeries) const
{
    const int n = static_cast<int>(m_colors.GetSize());
    if (n == 0)
        return 0;
    // Colours repeat when there are more series than entries, and the second modulo brings a
    // negative index into range. With 12 colours, series 13 takes entry 1 and -1 takes entry 11.
    return m_colors[((nSeries % n) + n) % n];
}

void CFOPChartShape::SetUseStoredLayout(BOOL bUse)
{
    // Switching off also forgets which positions were set, so switching on again later does not
    // revive them. Switching on leaves these flags as they are.
    if (!bUse) {
        m_savedPlotRectValid = 0;
        m_titlePosSet = m_subtitlePosSet = m_legendPosSet = m_xTitlePosSet = m_yTitlePosSet = 0;
    }
    m_useStoredLayout = bUse ? 1 : 0;
}

void CFOPChartShape::ResetFrame()
{
    m_initialized = 1;
    m_plotRect = CRect(0, 0, F, F);
    // A pending rebuild lifts the lock. RebuildParts sets the flag just before calling here, so
    // the first build of a chart is not held back by a lock.
    if (m_needsRebuild)
        m_rebuildLocked = 0;
    // A plot area read with the template is still to be applied.
    if (!m_savedPlotRectValid)
        m_savedPlotRect = m_plotRect;
}

void CFOPChartShape::RebuildParts(int, int)
{
    if (!m_initialized) {
        m_needsRebuild = 1;
        ResetFrame();
    }
    // While locked, the request is merely noted and the existing parts stay.
    if (m_rebuildLocked) {
        m_needsRebuild = 1;
    } else {
        if (!m_pChartData)
            CreateDefaultData(TRUE);
        if (GetCategoryCount() <= 0 || GetSeriesCount() <= 0) {
            // Nothing to show: the old parts would show another record's values.
            RemoveAllChildren();
            AddFrameBackground();
        } else {
            RemoveAllChildren();
            // Kind 43 ends up with no parts at all, not even the background.
            if (m_chartKind != 43) {
                LayoutFrame();
                if (m_kindChanged && IsPie()) {
                    const int w = m_plotRect.Width() + 1;
                    const int h = m_plotRect.Height() + 1;
                    // A pie that has just become one and is higher than half its width loses a
                    // quarter of the height at top and bottom: a height of 400 on a width of 500
                    // becomes 200.
                    if (w > 0 && static_cast<double>(h) / w > 0.5) {
                        m_plotRect.top = FOAddClamped(m_plotRect.top, h / 4);
                        m_plotRect.bottom = FOSubClamped(m_plotRect.bottom, h / 4);
                        // Marks the narrowed rectangle as the stored one. The next LayoutFrame
                        // then takes it over from m_savedPlotRect, and clearing m_kindChanged
                        // keeps it from being narrowed a second time.
                        m_savedPlotRectValid = 1;
                        SetUseStoredLayout(TRUE);
                        m_kindChanged = 0;
                    }
                }
                if (CFOCompositeShape* pPlot = BuildPlot(m_plotRect)) {
                    // Adding it updates its bounds.
                    FinishGroup(pPlot);
                    AddChild(pPlot);
                    pPlot->Release();
                }
            }
            // The saved rectangle is now in frame units, so ApplyStoredPlotRect can take it
            // unscaled next time.
            m_refSize = CSize(F, F);
        }
    }
    m_savedPlotRect = m_plotRect;
    m_prevChartKind = m_chartKind;
}

// LayoutFrame calls this before it adds titles and legend, which puts the rectangle ahead of them
// in the child list. The reference taken here is released after AddChild.
void CFOPChartShape::AddFrameBackground()
{
    CFODrawShape* pFrame = new CFORectShape;
    pFrame->Create(CRect(0, 0, F, F), CString());
    pFrame->AddRef();
    pFrame->SetPropBool(P_ID_LOCK, TRUE);
    if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pFrame))
        pPorts->RemovePorts();
    AddChild(pFrame);
    pFrame->Release();
}

// Starts with the whole frame and lets the steps take their room from m_plotRect in turn. The
// order matters: titles lower the top, the legend then takes the right side, and a stored plot
// area finally replaces the result.
void CFOPChartShape::LayoutFrame()
{
    m_plotRect = CRect(0, 0, F, F);
    AddFrameBackground();

    // Integer division gives 550 / 100 * 2 = 10, so the inset rectangle runs from 10 to 540.
    const int nInset = F / 100 * 2;
    m_plotRect.DeflateRect(nInset, nInset);
    // Kept before the titles cut the top, so that the legend is centred on the inset frame and not
    // on what is left of it.
    const CRect rcFrame = m_plotRect;
    if (m_refSize.cx == 0)
        m_refSize.cx = F;
    if (m_refSize.cy == 0)
        m_refSize.cy = F;

    if (m_titleShown[0])
        BuildTitle(20);
    if (m_titleShown[1])
        BuildSubtitle(20);
    if (!m_titleShown[0] && !m_titleShown[1])
        m_plotRect.top = FOAddClamped(m_plotRect.top, 7);
    PlaceLegend(rcFrame, 20);
    ApplyStoredPlotRect(CSize(F, F));
}

void CFOPChartShape::BuildTitle(int nGap)
{
    // Anchor 2 hangs the text centred below this point: with edges 10 and 540 it is 10 + 531 / 2 =
    // 275.
    CPoint pt(m_plotRect.left + (m_plotRect.Width() + 1) / 2, m_plotRect.top);
    if (m_useStoredLayout && m_titlePosSet && m_titlePos.x >= 0 && m_titlePos.y >= 0)
        pt = ScaleStored(m_titlePos, m_refSize);
    CFODrawShape* pText = CreateTextPart(m_titles[0], kPartMainTitle, pt, 2);
    pText->SetPropString(P_ID_FONT_FACENAME, CString(u"Arial"));
    pText->SetPropInt(P_ID_FONT_WEIGHT, 700);
    // The font was changed after the part was measured, so the bounds must be renewed before
    // ExtentHeight is used.
    pText->UpdateBounds();
    // Room is taken even if the title has a stored position. A height of 16 and a gap of 20 move
    // the top from 10 to 46, where the subtitle then starts.
    m_plotRect.top = FOAddClamped(m_plotRect.top, ExtentHeight(pText) + nGap);
    pText->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
    const CRect rc = pText->GetBoundRect();
    // The text keeps its vertical place but spans the plot area's width.
    pText->SetPosition(CRect(m_plotRect.left, rc.top, m_plotRect.right, rc.bottom));
    pText->SetPropInt(P_ID_TEXT_HORZ, 1);
    AddChild(pText);
    pText->Release();
}

// Must follow BuildTitle, whose lowered top is the starting point here. No font is set, so the
// bounds from creation still hold.
void CFOPChartShape::BuildSubtitle(int nGap)
{
    CPoint pt(m_plotRect.left + (m_plotRect.Width() + 1) / 2, m_plotRect.top);
    if (m_useStoredLayout && m_subtitlePosSet && m_subtitlePos.x >= 0 && m_subtitlePos.y >= 0)
        pt = ScaleStored(m_subtitlePos, m_refSize);
    CFODrawShape* pText = CreateTextPart(m_titles[1], kPartSubtitle, pt, 2);
    m_plotRect.top = FOAddClamped(m_plotRect.top, ExtentHeight(pText) + nGap);
    pText->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
    const CRect rc = pText->GetBoundRect();
    pText->SetPosition(CRect(m_plotRect.left, rc.top, m_plotRect.right, rc.bottom));
    pText->SetPropInt(P_ID_TEXT_HORZ, 1);
    AddChild(pText);
    pText->Release();
}

void CFOPChartShape::PlaceLegend(const CRect& rcFrame, int nGap)
{
    if (!m_showLegend)
        return;
    CFOCompositeShape* pLegend = BuildLegend(rcFrame);
    // Without a legend group the plot area keeps its full width.
    if (!pLegend)
        return;
    pLegend->UpdateBounds();
    const CRect rcLegend = pLegend->GetBoundRect();
    const int w = rcLegend.right - rcLegend.left;
    const int h = rcLegend.bottom - rcLegend.top;
    CPoint ptTopLeft;
    if (m_useStoredLayout && m_legendPosSet && m_legendPos.x >= 0 && m_legendPos.y >= 0) {
        const double cx = m_refSize.cx ? m_refSize.cx : F;
        const double cy = m_refSize.cy ? m_refSize.cy : F;
        ptTopLeft.x = static_cast<int>(F / cx * m_legendPos.x);
        ptTopLeft.y = static_cast<int>(F / cy * m_legendPos.y);
        // A legend with a stored position may lie over the plot; it narrows the plot area just
        // when this flag asks for it. The automatic place below takes the room in any case.
        if (m_legendReservesSpace)
            m_plotRect.right = FOSubClamped(m_plotRect.right, w + nGap);
        // Pushes the legend back inside the right and bottom edges: at x 500 with a width of 80 it
        // moves to 470.
        if (ptTopLeft.x + w > F)
            ptTopLeft.x = F - w;
        if (ptTopLeft.y + h > F)
            ptTopLeft.y = F - h;
    } else {
        // Placed just right of the frame at half height, then pulled in by anchor 4. A legend of
        // 80 x 100 starts at (540, 275) and ends with its top left at (459, 225); with a gap of 20
        // the plot's right edge becomes 440.
        CRect rc(rcFrame.right, rcFrame.top + (rcFrame.Height() + 1) / 2, rcFrame.right + w,
                 rcFrame.top + (rcFrame.Height() + 1) / 2 + h);
        AnchorRect(rc, 4);
        ptTopLeft = rc.TopLeft();
        m_plotRect.right = FOSubClamped(m_plotRect.right, w + nGap);
    }
    // Skipped when a plot area is stored, as that one holds its final height. For a plot from 17
    // to 540 the height of 524 gives up 131 at each end, leaving 148 to 409.
    if (IsPie() && !m_savedPlotRectValid) {
        const int pw = m_plotRect.Width() + 1;
        const int ph = m_plotRect.Height() + 1;
        if (pw > 0 && static_cast<double>(ph) / pw > 0.5) {
            m_plotRect.top = FOAddClamped(m_plotRect.top, ph / 4);
            m_plotRect.bottom = FOSubClamped(m_plotRect.bottom, ph / 4);
        }
    }
    pLegend->SetPosition(CRect(ptTopLeft.x, ptTopLeft.y, ptTopLeft.x + w, ptTopLeft.y + h));
    pLegend->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
    AddChild(pLegend);
    pLegend->Release();
}

void CFOPChartShape::ApplyStoredPlotRect(const CSize& size)
{
    if (!m_useStoredLayout || !m_savedPlotRectValid)
        return;
    // Same units, so the rectangle is taken exactly, without rounding.
    if (m_refSize == size) {
        m_plotRect = m_savedPlotRect;
        return;
    }
    const CRect& s = m_savedPlotRect;
    // An empty stored rectangle or a zero reference leaves the computed plot area in place.
    if (s.left >= s.right || s.top >= s.bottom || m_refSize.cx == 0 || m_refSize.cy == 0)
        return;
    const double fx = static_cast<double>(size.cx);
    const double fy = static_cast<double>(size.cy);
    m_plotRect.left = static_cast<int>(s.left / static_cast<double>(m_refSize.cx) * fx);
    m_plotRect.right = static_cast<int>(s.right / static_cast<double>(m_refSize.cx) * fx);
    m_plotRect.top = static_cast<int>(s.top / static_cast<double>(m_refSize.cy) * fy);
    m_plotRect.bottom = static_cast<int>(s.bottom / static_cast<double>(m_refSize.cy) * fy);
}

CFOCompositeShape* CFOPChartShape::BuildPlot(const CRect& rect)
{
    // Kinds beyond the known range are changed for good to 3, a bar chart. RebuildParts keeps 43
    // from getting here.
    if (m_chartKind > 42)
        m_chartKind = 3;
    const int nExplode = static_cast<int>(m_explode.size());
    // Kind 20 pulls out the first slice and kind 21 the whole pie; the list is rewritten on each
    // build, whatever SetExplode put there.
    if (m_chartKind == 20) {
        for (int i = 1; i < nExplode; ++i)
            m_explode[static_cast<std::size_t>(i)] = 0;
        if (nExplode > 0)
            m_explode[0] = 10;
    } else if (m_chartKind == 21) {
        std::fill(m_explode.begin(), m_explode.end(), 10);
    }
    const int k = m_chartKind;
    CFOCompositeShape* pGroup;
    // The tests run in order. Kinds 18 and 19 are caught before IsPieKind is asked, and whatever
    // matches none of the tests becomes a line chart.
    if ((k >= 3 && k <= 8) || k == 37 || k == 38)
        pGroup = BuildBarChart(rect);
    else if (k == 13 || k == 17 || (k >= 32 && k <= 36))
        pGroup = BuildXYChart(rect);
    else if (k == 18 || k == 19)
        pGroup = BuildDoughnutChart(rect);
    else if (IsPieKind(k))
        pGroup = BuildPieChart(rect);
    else if (k >= 22 && k <= 27)
        pGroup = BuildRadarChart(rect);
    else
        pGroup = BuildLineChart(rect);
    if (pGroup)
        pGroup->SetPropBool(P_ID_LOCK, TRUE);
    return pGroup;
}

// The group is returned with a reference held; RebuildParts releases the plot group after adding
// it to the chart.
CFOCompositeShape* CFOPChartShape::CreatePlotGroup(const CRect& rect)
{
    // The builders of the kinds put their parts into its child list.
    auto* pGroup = new CFOCompositeShape;
    pGroup->AddRef();
    pGroup->Create(rect, CString());
    FOSetCornerPoints(pGroup, rect);
    pGroup->SetShapeType(kPartPlotGroup);
    return pGroup;
}
