/*
 * Derives axis scales from chart data, maps values to coordinates and builds axis lines, ticks,
 * grid lines and labels as shapes; it also sizes bar groups and hands finished point shapes over
 * to their lists. SetLayout clears what the last layout left behind, ComputeScale then settles
 * range and units, and CreateGroup supplies the list that receives lines, ticks and labels.
 * ValueToCoord reads m_min, m_max, m_logScale and m_axisRect, so the scale and the axis rectangle
 * must be final before BuildTicks or the stacking methods run. Percent totals and stack sums are
 * cached on the axis until the next SetLayout.
 */
#include "chart/fopchartaxis.h"

#include "chart/fopartshape.h"
#include "chart/fopchartdata.h"
#include "chart/fopchartshape.h"
#include "chart/fopchartunits.h"
#include "cstring.h"
#include "page/focomplist.h"
#include "shape/focompositeshape.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

constexpr double kEmpty = CFOPChartData::kEmptyValue;
// Loops over a scale stop after this many steps whatever the units say.
constexpr int kMaxSteps = 100000;

}  // namespace

FOPChartAxis::FOPChartAxis(CFOPChartShape* pChart, int nOrientation, int nAxisId)
    : m_axisId(nAxisId), m_orientation(nOrientation), m_chart(pChart)
{
    // Reset reads m_orientation, so the initializers above must have set it first.
    Reset();
}

void FOPChartAxis::Reset()
{
    m_min = m_max = m_majorUnit = m_minorUnit = m_crossAt = 0.0;
    m_autoMin = m_autoMax = m_autoMajor = m_autoMinor = 1;
    // Orientation 1 starts with a fixed crossing at 0, which makes ComputeRange stretch the range
    // to take in zero.
    m_autoCross = m_orientation == 1 ? 0 : 1;
    m_logScale = 0;
    m_visible = 1;
    m_labelsVisible = 1;
    m_majorTickLength = 150;
    m_minorTickLength = 100;
    // The sign of a tick length gives its direction from the axis line: negative is left or up,
    // positive right or down. A vertical axis gets -150, and on the opposite side the second flip
    // makes it 150 again.
    if (IsVertical()) {
        m_majorTickLength = -m_majorTickLength;
        m_minorTickLength = -m_minorTickLength;
    }
    if (m_oppositeSide) {
        m_majorTickLength = -m_majorTickLength;
        m_minorTickLength = -m_minorTickLength;
    }
}

void FOPChartAxis::SetLayout(const CRect& rect, BOOL bSwapped, int nStackMode, BOOL bPercent, BOOL bRadial,
                             BOOL bPercentByCategory)
{
    m_plotRect = m_axisRect = rect;
    m_swapped = bSwapped ? 1 : 0;
    m_stackMode = nStackMode;
    m_percent = bPercent ? 1 : 0;
    m_radial = bRadial ? 1 : 0;
    m_percentByCategory = bPercentByCategory ? 1 : 0;
    m_hasFixedPosition = 0;
    m_fixedPosition = -1;
    m_rangeBorrowed = 0;
    // Both caches depend on the data and the percent mode, so they are dropped here; PercentOf and
    // AccumulateStack fill them again on first use.
    m_totals.clear();
    m_totalsComputed = 0;
    m_stackSums.clear();
    m_stackSumsAllocated = 0;
    // The lists and the group belong to the previous build and are only forgotten here, not
    // released.
    m_labelList = nullptr;
    m_group = nullptr;
    m_majorGridList = nullptr;
    m_minorGridList = nullptr;
    // This can only switch labels off: a hidden axis loses its labels, and making it visible again
    // does not bring them back before m_labelsVisible is set anew, as Reset does.
    m_labelsVisible = m_labelsVisible && m_visible ? 1 : 0;
}

BOOL FOPChartAxis::SetAxisRect(const CRect& rect)
{
    const BOOL bChanged = rect != m_axisRect;
    m_axisRect = rect;
    // The line goes back to an edge of the new rectangle, on the side it had. A line placed at an
    // explicit coordinate therefore loses that place, and lands on the left or bottom edge.
    SetLinePosition(m_oppositeSide ? -2 : -1);
    return bChanged;
}

// The values -1 and -2 are markers, not coordinates: -1 puts the line on the left or bottom edge,
// -2 on the right or top edge. An explicit coordinate also clears m_oppositeSide.
void FOPChartAxis::SetLinePosition(int nCoord)
{
    m_oppositeSide = nCoord == -2 ? 1 : 0;
    if (nCoord == -1)
        m_lineCoord = IsVertical() ? m_axisRect.left : m_axisRect.bottom;
    else if (nCoord == -2)
        m_lineCoord = IsVertical() ? m_axisRect.right : m_axisRect.top;
    else
        m_lineCoord = nCoord;
    UpdateLabelBase();
}

// Only a tick style with bit 2 pushes the labels away from the line, and the major ticks take
// precedence over the minor ones. The result is stored, so it must be recomputed after a change to
// the line, a style or a length.
void FOPChartAxis::UpdateLabelBase()
{
    m_labelBase = m_lineCoord;
    if (m_majorTickStyle & 2)
        m_labelBase += m_majorTickLength;
    else if (m_minorTickStyle & 2)
        m_labelBase += m_minorTickLength;
}

int FOPChartAxis::Length() const
{
    if (m_radial)
        return FOPCountedHeight(m_plotRect) / 2;
    if (m_orientation == 2)
        return FOPCountedWidth(m_plotRect) * 2 / 3;
    return IsVertical() ? FOPCountedHeight(m_plotRect) : FOPCountedWidth(m_plotRect);
}

BOOL FOPChartAxis::IsSeriesHere(int nSeries, int nAxisId) const
{
    return m_chart->GetSeriesAxisId(nSeries) == nAxisId;
}

// Collects the smallest and largest value the axis has to show and stores them in the bounds that
// are automatic. The result tells whether a series belongs to the axis, not whether a value was
// found: with nothing but empty values it is TRUE and the automatic bounds become kEmpty.
BOOL FOPChartAxis::ComputeDataRangeOf(int nAxisId)
{
    const int n = m_chart->GetSeriesCount();
    const int c = m_chart->GetCategoryCount();
    // In chart kind 38 the last series are left out of the stacking and read separately below. At
    // least one series stays in the stacked part: with 3 series and a line count of 5, two are
    // trailing.
    const int nTrailing = m_chart->GetChartKind() == 38 ? std::max(0, std::min(m_chart->GetLineSeriesCount(), n - 1)) : 0;
    const int nStacked = n - nTrailing;
    double dMin = kEmpty, dMax = kEmpty;
    BOOL bAny = FALSE;
    auto widen = [&](double d) {
        if (dMin == kEmpty || d < dMin)
            dMin = d;
        if (dMax == kEmpty || d > dMax)
            dMax = d;
    };
    auto valueOf = [&](int nCat, int nSer) {
        const double d = m_chart->GetValue(nCat, nSer, FALSE);
        if (d == kEmpty || !m_percent)
            return d;
        return PercentOf(d, nCat, nSer);
    };
    for (int s = 0; s < n; ++s)
        if (IsSeriesHere(s, nAxisId))
            bAny = TRUE;

    // Positive and negative values pile up separately within a category, so 3, -2 and 4 widen the
    // range to -2 and 7. Both sums start at 0, which keeps zero inside the range.
    if (m_stackMode == 1) {
        for (int k = 0; k < c; ++k) {
            double dNeg = 0.0, dPos = 0.0;
            BOOL bValue = FALSE;
            for (int s = 0; s < nStacked; ++s) {
                if (!IsSeriesHere(s, nAxisId))
                    continue;
                const double d = valueOf(k, s);
                if (d == kEmpty)
                    continue;
                bValue = TRUE;
                (d < 0 ? dNeg : dPos) += d;
            }
            if (bValue) {
                widen(dNeg);
                widen(dPos);
            }
        }
    } else if (m_stackMode == 2) {
        // Here one running total is kept per category. The maximum is the largest final total,
        // while the minimum is the lowest single value, or 0 if none is negative: 3, -2 and 4 give
        // -2 and 5.
        for (int k = 0; k < c; ++k) {
            double dSum = 0.0;
            BOOL bValue = FALSE;
            for (int s = 0; s < nStacked; ++s) {
                if (!IsSeriesHere(s, nAxisId))
                    continue;
                const double d = valueOf(k, s);
                if (d == kEmpty)
                    continue;
                if (!bValue && dMin == kEmpty)
                    dMin = 0.0;
                bValue = TRUE;
                dSum += d;
                dMin = std::min(dMin, d);
            }
            if (bValue)
                dMax = dMax == kEmpty ? dSum : std::max(dMax, dSum);
        }
    } else if (m_chart->IsXY()) {
        // Series 0 holds the x values, so the axis of orientation 0 takes its range from that
        // series alone.
        if (m_orientation == 0) {
            if (IsSeriesHere(0, nAxisId))
                for (int k = 0; k < c; ++k) {
                    const double d = m_chart->GetValue(k, 0, FALSE);
                    if (d != kEmpty)
                        widen(d);
                }
        } else {
            const FOPChartAxis* pX = m_chart->GetAxis(1);
            BOOL bStarted = FALSE;
            for (int s = 1; s < n; ++s) {
                if (!IsSeriesHere(s, nAxisId))
                    continue;
                if (!bStarted) {
                    // The y range starts as 0 to 1 and can only grow. Points whose x lies outside
                    // the bounds of axis 1 are ignored, so the range of axis 1 has to be computed
                    // before this one.
                    dMin = 0.0;
                    dMax = 1.0;
                    bStarted = TRUE;
                }
                for (int k = 0; k < c; ++k) {
                    const double x = m_chart->GetValue(k, 0, FALSE);
                    const double d = m_chart->GetValue(k, s, FALSE);
                    if (d == kEmpty || x == kEmpty || x < pX->m_min || x > pX->m_max)
                        continue;
                    widen(d);
                }
            }
        }
    } else {
        // On a log scale only positive values lower the minimum, wherever they stand; without
        // any the minimum is 0.
        BOOL bNonPositive = FALSE;
        for (int s = 0; s < nStacked; ++s) {
            if (!IsSeriesHere(s, nAxisId))
                continue;
            for (int k = 0; k < c; ++k) {
                const double d = valueOf(k, s);
                if (d == kEmpty)
                    continue;
                if (m_logScale && d <= 0.0) {
                    bNonPositive = TRUE;
                    dMax = dMax == kEmpty ? d : std::max(dMax, d);
                    continue;
                }
                widen(d);
            }
        }
        if (bNonPositive && dMin == kEmpty)
            dMin = 0.0;
    }
    // Trailing series count with their raw values, neither stacked nor turned into percentages.
    for (int s = nStacked; s < n; ++s) {
        if (!IsSeriesHere(s, nAxisId))
            continue;
        for (int k = 0; k < c; ++k) {
            const double d = m_chart->GetValue(k, s, FALSE);
            if (d != kEmpty)
                widen(d);
        }
    }
    // A percent axis starts at 0 and ends at 100 at most, but it may end lower when no value or
    // stack reaches 100.
    if (m_percent && dMax != kEmpty) {
        dMin = 0.0;
        dMax = std::min(dMax, 100.0);
    }
    if (m_autoMin)
        m_min = dMin;
    if (m_autoMax)
        m_max = dMax;
    return bAny;
}

void FOPChartAxis::ComputeRange()
{
    if (m_autoMin || m_autoMax) {
        // An axis without series of its own takes the range of its partner's series. The flag is
        // what later lets CopyRangeFrom take over the partner's finished scale.
        if (!ComputeDataRange() && m_partnerAxisId && m_visible) {
            ComputeDataRangeOf(m_partnerAxisId);
            m_rangeBorrowed = 1;
        }
    }
    // Fixed bounds may have been given in reverse order, or an automatic bound may lie beyond the
    // fixed one; the code below relies on the minimum coming first.
    if (m_min > m_max)
        std::swap(m_min, m_max);
    if (m_min == kEmpty && m_max == kEmpty)
        return;
    if (!m_logScale) {
        // A single value leaves no range, so the automatic bound next to zero moves there: 7 to 7
        // becomes 0 to 7, and -7 to -7 becomes -7 to 0.
        const bool bEmptyBound = m_min == m_max || m_min == kEmpty || m_max == kEmpty;
        if (m_autoMin && m_min > 0 && bEmptyBound)
            m_min = 0.0;
        else if (m_autoMax && m_max < 0 && bEmptyBound)
            m_max = 0.0;
        // ComputeScale divides by the range and takes its logarithm, so a range that is zero apart
        // from rounding is opened up: 0 to 0 becomes 0 to 1, and fixed bounds of 5 and 5 become 5
        // to 5.5.
        if (std::fabs(m_max - m_min) <= std::fabs(m_max) * 3.5527136788005009e-15)
            m_max = m_min == 0.0 ? m_min + 1.0 : m_min + std::fabs(m_min) * 0.1;
        // A fixed crossing has to lie inside the range and widens even fixed bounds. An automatic
        // one is 0 when the range contains zero, otherwise the bound nearest to zero.
        if (!m_autoCross) {
            m_min = std::min(m_min, m_crossAt);
            m_max = std::max(m_max, m_crossAt);
        } else {
            m_crossAt = m_min > 0 ? m_min : (m_max < 0 ? m_max : 0.0);
        }
    } else {
        // Automatic log bounds go out to whole powers of ten, so 3 to 450 becomes 1 to 1000.
        // Values of zero or less have no logarithm and are replaced by 1.
        if (m_autoMin)
            m_min = m_min <= 0 ? 1.0 : std::pow(10.0, std::floor(std::log10(m_min)));
        if (m_autoMax)
            m_max = m_max <= 0 ? 1.0 : std::pow(10.0, std::ceil(std::log10(m_max)));
        if (m_max == m_min)
            m_max = m_min * 10.0;
        m_crossAt = m_min;
    }
}

// Settles the range first, then the units, then rounds the automatic bounds to the major unit. The
// units are adjusted once more at the end, after that rounding. Without data everything becomes 0,
// which makes MeasureLabels and BuildTicks skip their loops on a value axis.
void FOPChartAxis::ComputeScale()
{
    ComputeRange();
    if (m_max == kEmpty) {
        m_min = m_max = m_majorUnit = m_minorUnit = m_crossAt = 0.0;
        return;
    }
    double dRange = m_max - m_min;
    const int nExtent = MaxValueLabelExtent();
    // Estimates how many labels fit along the axis when each takes two and a half times its own
    // extent.
    const int nFit = nExtent > 0 ? FOPToInt(Length() / (nExtent * 2.5)) : 0;
    if (m_logScale) {
        if (m_autoMajor)
            m_majorUnit = 10.0;
    } else {
        if (m_autoMajor) {
            // The range is split into a power of ten p and a factor h, normally from 1 up to 10.
            // Candidate units for h then run 10, 5, 2.5, 2, 1, 0.5 and so on: each step halves,
            // except every fourth, which multiplies by 0.8.
            const double p = std::pow(10.0, std::floor(std::log10(dRange)));
            const double h = dRange / p;
            double u = 10.0;
            auto next = [](double v, int i) { return v * (i % 4 == 3 ? 0.8 : 0.5); };
            // With room for fewer than two labels, the smallest candidate that still covers the
            // whole range wins: for h = 3 the unit is 5, since 2.5 would be too small.
            if (nFit < 2) {
                for (int i = 1; i < 64 && h < 10.0; ++i) {
                    const double v = next(u, i);
                    if (v < h)
                        break;
                    u = v;
                }
            } else {
                // Otherwise the unit shrinks until the range has at least nFit steps. For a range
                // of 30 and nFit 5, h is 3; unit 1 gives 3 steps, 0.5 gives 6, so the major unit
                // becomes 0.5 * 10 = 5.
                for (int i = 1; i < 64 && h / u < nFit; ++i)
                    u = next(u, i);
            }
            m_majorUnit = u * p;
        }
        // The negated comparison also catches NaN. A unit too small to change a bound in double
        // arithmetic would never advance a loop over the scale, so it is replaced by 1.
        if (!(m_majorUnit >= 0) || m_min + m_majorUnit == m_min || m_max + m_majorUnit == m_max)
            m_majorUnit = 1.0;
        // Automatic bounds move outwards to a multiple of the major unit. With a unit of 5, a
        // minimum of 7 becomes 5 and one of -7 becomes -10; a maximum of 12 becomes 15 and one of
        // -12 becomes -10.
        if (m_autoMin) {
            if (m_min < 0)
                m_min = -std::ceil(-m_min / m_majorUnit) * m_majorUnit;
            else if (m_min > 0)
                m_min = std::floor(m_min / m_majorUnit) * m_majorUnit;
            // A crossing that ComputeRange put on a positive minimum follows it down, in the
            // example from 7 to 5. The maximum below does the same for ranges under zero.
            if (m_min >= 0 && m_min < m_crossAt)
                m_crossAt = m_min;
        }
        if (m_autoMax) {
            if (m_max > 0)
                m_max = std::ceil(m_max / m_majorUnit) * m_majorUnit;
            else if (m_max < 0)
                m_max = -std::floor(-m_max / m_majorUnit) * m_majorUnit;
            if (m_max <= 0 && m_crossAt < m_max)
                m_crossAt = m_max;
        }
        dRange = m_max - m_min;
    }
    if (m_autoMinor)
        m_minorUnit = m_majorUnit * (m_logScale ? 0.1 : 0.5);
    if (!m_logScale) {
        // Limits the steps by the plot size, for fixed units as well: a longer side of 2000 allows
        // 20 major and 200 minor steps, and a unit that gives more is multiplied by 10 until it
        // fits.
        const double n =
            0.01 * std::max(std::max(FOPCountedWidth(m_plotRect), 1), std::max(FOPCountedHeight(m_plotRect), 1));
        if (m_majorUnit > 0)
            while (dRange / m_majorUnit > n)
                m_majorUnit *= 10.0;
        if (m_minorUnit > 0)
            while (dRange / m_minorUnit > n * 10.0)
                m_minorUnit *= 10.0;
    }
    // Halved, and capped at a tenth of the range; a range below 10 has no cap, and the
    // truncation stays in double for ranges beyond int.
    m_majorUnit *= 0.5;
    // For example, a range of 30 with unit 10 has a cap of 3; halving gives 5, which reaches the
    // cap, so the unit becomes 3.
    const double dCap = std::fabs(std::trunc(dRange * 0.1));
    if (dCap != 0.0 && std::fabs(std::trunc(m_majorUnit)) >= dCap)
        m_majorUnit = dCap;
}

// Gives 0 at the minimum and 1 at the maximum without clamping, so values outside the range fall
// below 0 or above 1. On a log scale from 1 to 1000 the value 10 lies at one third, and a value of
// zero or less counts as the minimum.
double FOPChartAxis::NormalizedPosition(double dValue) const
{
    if (dValue == kEmpty)
        return kEmpty;
    if (m_min == m_max)
        return 0.0;
    if (!m_logScale)
        return (dValue - m_min) / (m_max - m_min);
    const double v = dValue > 0 ? dValue : m_min;
    return (std::log10(v) - std::log10(m_min)) / (std::log10(m_max) - std::log10(m_min));
}

int FOPChartAxis::ValueToCoord(double dValue) const
{
    if (m_orientation == 2)
        return 0;
    const double dPos = NormalizedPosition(dValue);
    // Coordinates grow downwards while values grow upwards, so a vertical axis measures from the
    // bottom edge.
    if (IsVertical())
        return m_axisRect.bottom - FOPToInt(dPos * FOPCountedHeight(m_axisRect));
    return m_axisRect.left + FOPToInt(dPos * FOPCountedWidth(m_axisRect));
}

// Together with ClampedCoordLower this gives the two ends of a bar that starts at the crossing.
// For the value 8 and a crossing at 0, this end lies at 8 and the lower one at 0; for -8 they lie
// at 0 and -8. Clamping guards only the edge on this method's own side.
int FOPChartAxis::ClampedCoordUpper(double dValue, BOOL bClamp) const
{
    const int c = ValueToCoord(std::max(dValue, m_crossAt));
    if (!bClamp)
        return c;
    return IsVertical() ? std::max(c, static_cast<int>(m_axisRect.top)) : std::min(c, static_cast<int>(m_axisRect.right));
}

int FOPChartAxis::ClampedCoordLower(double dValue, BOOL bClamp) const
{
    const int c = ValueToCoord(std::min(dValue, m_crossAt));
    if (!bClamp)
        return c;
    return IsVertical() ? std::min(c, static_cast<int>(m_axisRect.bottom)) : std::max(c, static_cast<int>(m_axisRect.left));
}

// Returns the start and end of the next segment in a stack. Positive and negative values have
// separate sums, so 3, -2 and 4 give the segments 0 to 3, 0 to -2 and 3 to 7. An empty value gives
// a segment of no length. The sums are not reset here, so they must be cleared before a new stack
// begins.
void FOPChartAxis::StackValue(double dValue, BOOL bClamp, int& nOldCoord, int& nNewCoord)
{
    double& dSum = dValue < 0 ? m_negSum : m_posSum;
    const double dOld = dSum;
    if (dValue != kEmpty)
        dSum += dValue;
    auto clamp = [&](int c) {
        if (!bClamp)
            return c;
        // std::clamp requires the lower limit first, hence the sorting of the two edges.
        if (IsVertical())
            return std::clamp(c, static_cast<int>(std::min(m_axisRect.top, m_axisRect.bottom)),
                              static_cast<int>(std::max(m_axisRect.top, m_axisRect.bottom)));
        return std::clamp(c, static_cast<int>(std::min(m_axisRect.left, m_axisRect.right)),
                          static_cast<int>(std::max(m_axisRect.left, m_axisRect.right)));
    };
    nOldCoord = clamp(ValueToCoord(dOld));
    nNewCoord = clamp(ValueToCoord(dSum));
}

// Adds the value to its category's sum and returns the new total. The first call after SetLayout
// fixes the number of categories, and a later nCount is ignored. A category outside that number
// gets its own value back, unstacked.
double FOPChartAxis::AccumulateStack(double dValue, int nCategory, int nCount)
{
    if (!m_stackSumsAllocated) {
        m_stackSums.assign(static_cast<std::size_t>(std::max(0, nCount)), 0.0);
        m_stackSumsAllocated = 1;
    }
    if (nCategory < 0 || nCategory >= static_cast<int>(m_stackSums.size()))
        return dValue;
    return m_stackSums[static_cast<std::size_t>(nCategory)] += dValue;
}

double FOPChartAxis::StepCount() const
{
    if (!m_logScale)
        return (m_max - m_min) / m_majorUnit;
    return std::log(m_max - m_min) / std::log(m_majorUnit);
}

int FOPChartAxis::StepLength() const
{
    const int nLength = IsVertical() ? FOPCountedHeight(m_axisRect) : FOPCountedWidth(m_axisRect);
    double dSteps;
    if (m_isCategoryAxis) {
        const int n = m_chart->GetCategoryCount();
        // Points standing on the ticks leave one gap fewer than there are categories: over a
        // length of 400, five categories are 100 apart, but 80 when they stand between the ticks.
        dSteps = m_valuesOnTicks && n > 1 ? n - 1 : n;
    } else {
        if (m_majorUnit == 0.0)
            return 0;
        dSteps = StepCount() - (m_valuesOnTicks ? 1 : 0);
    }
    if (!(dSteps != 0.0))
        return 0;
    return FOPToInt(nLength / dSteps);
}

// Gives the share of a value in the total of its category or its series, whichever
// m_percentByCategory selects. Totals add absolute values, so 30 and -10 become 75 and 25 percent
// and the sign is lost. A zero total gives kEmpty instead of a division by zero.
double FOPChartAxis::PercentOf(double dValue, int nCategory, int nSeries)
{
    const int nSeriesCount = m_chart->GetSeriesCount();
    const int nCategoryCount = m_chart->GetCategoryCount();
    // Totals are built once, from the series on this axis only; data changed afterwards does not
    // show until SetLayout clears the flag.
    if (!m_totalsComputed) {
        const int nTotals = m_percentByCategory ? nCategoryCount : nSeriesCount;
        m_totals.assign(static_cast<std::size_t>(std::max(0, nTotals)), 0.0);
        for (int s = 0; s < nSeriesCount; ++s) {
            if (!IsSeriesHere(s, m_axisId))
                continue;
            for (int k = 0; k < nCategoryCount; ++k) {
                const double d = m_chart->GetValue(k, s, FALSE);
                if (d != kEmpty)
                    m_totals[static_cast<std::size_t>(m_percentByCategory ? k : s)] += std::fabs(d);
            }
        }
        m_totalsComputed = 1;
    }
    const int i = m_percentByCategory ? nCategory : nSeries;
    if (i < 0 || i >= static_cast<int>(m_totals.size()))
        return kEmpty;
    const double dTotal = m_totals[static_cast<std::size_t>(i)];
    if (dTotal == 0.0)
        return kEmpty;
    return std::fabs(dValue) / dTotal * 100.0;
}

// Applies only to an axis that borrowed its range, and only from a visible one. Fixed bounds,
// units and crossing stay as they are, but the log setting is always taken over.
void FOPChartAxis::CopyRangeFrom(const FOPChartAxis& other)
{
    if (!m_rangeBorrowed || !other.m_visible)
        return;
    m_logScale = other.m_logScale;
    if (m_autoMajor)
        m_majorUnit = other.m_majorUnit;
    if (m_autoMinor)
        m_minorUnit = other.m_minorUnit;
    if (m_autoMin)
        m_min = other.m_min;
    if (m_autoMax)
        m_max = other.m_max;
    if (m_autoCross)
        m_crossAt = other.m_crossAt;
}

void FOPChartAxis::AddLine(CFOCompList* pList, const POINT& a, const POINT& b)
{
    if (!pList)
        return;
    CFODrawShape* pLine = FONewShapeByClassName("CFOLineShape", CRect(a.x, a.y, b.x, b.y), CString());
    const POINT pts[2] = {a, b};
    const int nCount = 2;
    // The two end points are set explicitly because the rectangle cannot tell which diagonal is
    // meant or in which direction the line runs. The bounds have to be recomputed from them
    // afterwards.
    pLine->SetPoints(pts, &nCount);
    pLine->UpdateBounds();
    pList->AddTail(pLine);
}

// Has to run after SetLayout, which clears the pointers set here, and before BuildTicks, which
// adds labels and tick marks only when m_labelList is set. That list is the group's own list of
// children, so it lives no longer than the group.
void FOPChartAxis::CreateGroup(CFOCompList* pList)
{
    if (!m_visible || !pList)
        return;
    auto* pGroup = new CFOCompositeShape;
    pGroup->Create(CRect(0, 0, 100, 100), CString());
    m_group = pGroup;
    m_labelList = pGroup->GetChildren();
    pList->AddTail(pGroup);
    BuildAxisLine();
}

void FOPChartAxis::BuildAxisLine()
{
    if (!m_visible)
        return;
    if (IsVertical())
        AddLine(m_labelList, POINT{m_lineCoord, m_axisRect.top}, POINT{m_lineCoord, m_axisRect.bottom});
    else
        AddLine(m_labelList, POINT{m_axisRect.left, m_lineCoord}, POINT{m_axisRect.right, m_lineCoord});
}

// With bUseLine the axis stays where it is and is drawn there, and nCoord can only add a second
// line. Otherwise the axis itself moves to nCoord, and its line is drawn only if bDrawCross asks
// for it.
void FOPChartAxis::PlaceAt(int nCoord, BOOL bUseLine, BOOL bDrawCross)
{
    if (bUseLine) {
        BuildAxisLine();
    } else {
        SetLinePosition(nCoord);
        m_hasFixedPosition = 1;
    }
    m_fixedPosition = nCoord;
    // A second line on top of the axis line just drawn is left out.
    if (!bDrawCross || (bUseLine && nCoord == m_lineCoord))
        return;
    if (IsVertical())
        AddLine(m_labelList, POINT{nCoord, m_axisRect.top}, POINT{nCoord, m_axisRect.bottom});
    else
        AddLine(m_labelList, POINT{m_axisRect.left, nCoord}, POINT{m_axisRect.right, nCoord});
}

// Gives the end points of a grid line at the coordinate, running at right angles across the axis
// rectangle. On a vertical axis it starts 4 units left of the rectangle.
void FOPChartAxis::CrossLine(int nCoord, POINT pts[2]) const
{
    if (IsVertical()) {
        pts[0] = POINT{m_axisRect.left - 4, nCoord};
        pts[1] = POINT{m_axisRect.right, nCoord};
    } else {
        pts[0] = POINT{nCoord, m_axisRect.bottom};
        pts[1] = POINT{nCoord, m_axisRect.top};
    }
}

CString FOPChartAxis::FormatValue(double dValue, BOOL bPercent, int nDecimals)
{
    const int nPlaces = bPercent ? 2 : std::clamp(nDecimals, 0, 6);
    // A sum of fractional steps a hair below zero is zero, not "-0.0".
    if (nPlaces > 0 && !bPercent && std::fabs(dValue) < 0.5 * std::pow(10.0, -nPlaces))
        dValue = 0.0;
    // Fixed notation of the largest double needs 309 digits, plus a sign, a point and at most 6
    // decimals, so the buffer holds any value. The two spare characters leave room for the percent
    // sign.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf - 2, dValue, std::chars_format::fixed, nPlaces);
    char* pEnd = r.ec == std::errc() ? r.ptr : buf;
    if (bPercent)
        *pEnd++ = '%';
    return CString(std::string(buf, pEnd));
}

// Finds the fewest decimals, up to 6, that show the unit without loss: 5 needs 0, 2.5 needs 1 and
// 0.25 needs 2. The relative tolerance absorbs binary rounding, and a unit such as one third ends
// at 6.
int FOPChartAxis::UnitDecimals(double dUnit)
{
    if (!(dUnit > 0.0) || !std::isfinite(dUnit))
        return 0;
    for (int d = 0; d < 6; ++d) {
        const double dScaled = dUnit * std::pow(10.0, d);
        if (std::fabs(dScaled - std::round(dScaled)) <= 1e-6 * dScaled)
            return d;
    }
    return 6;
}

CString FOPChartAxis::LabelText(double dValue) const
{
    return FormatValue(dValue, m_percent, m_logScale ? 0 : UnitDecimals(m_majorUnit));
}

int FOPChartAxis::MaxValueLabelExtent() const
{
    // ComputeScale calls this before it chooses a major unit, so the labels themselves are not
    // known yet. Both bounds and a value near the middle stand in for them, for instance 0, 100
    // and 53.
    const double values[3] = {m_min, m_max, 0.47 * m_min + 0.53 * m_max};
    int nExtent = 0;
    for (double v : values) {
        const CSize size = CFOPChartShape::MeasureText(FormatValue(v, FALSE));
        nExtent = std::max(nExtent, static_cast<int>(IsVertical() ? size.cy : size.cx));
    }
    return nExtent;
}

void FOPChartAxis::MeasureLabels()
{
    m_labelSize = CSize(0, 0);
    // A log scale multiplies by the unit and a linear one adds it, so only units above 1 or above
    // 0 move forward.
    const BOOL bUsable = m_logScale ? m_majorUnit > 1.0 : m_majorUnit > 0.0;
    if (m_labelsVisible && m_min != m_max && bUsable) {
        const int nCount = m_chart->GetCategoryCount();
        double v = m_min;
        for (int i = 0; i < kMaxSteps && v <= m_max; ++i) {
            CString strText;
            BOOL bLabel = TRUE;
            if (m_isCategoryAxis) {
                const int k = FOPToInt(v);
                bLabel = k >= 0 && k < nCount;
                if (bLabel)
                    strText = m_chart->GetCategoryLabel(k);
            } else {
                strText = LabelText(v);
            }
            if (bLabel) {
                const CSize size = CFOPChartShape::MeasureText(strText);
                // The largest label decides, with a fifth added to its width and 2 units to its
                // height as spacing.
                m_labelSize.cx = std::max(m_labelSize.cx, size.cx * 6 / 5);
                m_labelSize.cy = std::max(m_labelSize.cy, size.cy + 2);
            }
            const double vNext = m_logScale ? v * m_majorUnit : v + m_majorUnit;
            // With large values a small unit can vanish in rounding; the walk then stops instead
            // of repeating the same label.
            if (vNext == v)
                break;
            v = vNext;
        }
    }
    UpdateLabelBase();
}

void FOPChartAxis::ReserveLabelSpace(CRect& rcPlot, const CRect& rcFrame)
{
    int nFirst = 0, nLast = 0;
    if (m_visible && m_labelsVisible) {
        int extents[2] = {0, 0};
        m_labelSize = m_chart->MeasureAxisLabels(FALSE, m_axisId, extents);
        nFirst = extents[0];
        nLast = extents[1];
        if (!IsVertical()) {
            if (m_oppositeSide)
                rcPlot.top = FOAddClamped(rcPlot.top, m_labelSize.cy);
            else
                rcPlot.bottom = FOSubClamped(rcPlot.bottom, m_labelSize.cy);
        }
    } else {
        m_labelSize = CSize(0, 0);
    }
    // On these chart kinds a vertical axis reserves the full label width at the left, and only if
    // the space between frame and plot is not already wide enough.
    if (m_chart->IsNotColumnKind() && IsVertical()) {
        if (rcPlot.left - rcFrame.left < m_labelSize.cx)
            rcPlot.left = FOAddClamped(rcPlot.left, m_labelSize.cx);
        return;
    }
    if (!m_chart->IsNotColumnKind() && m_chart->m_fitAxisLabels)
        return;
    // The first and last label can stick out by half their width. If the margin is smaller, the
    // plot moves in by that whole half and not just by the shortfall: with a margin of 20 and a
    // label of 60 it moves by 30.
    if (rcPlot.left - rcFrame.left < nFirst / 2)
        rcPlot.left = FOAddClamped(rcPlot.left, nFirst / 2);
    if (m_chart->m_refSize.cx - rcPlot.right < nLast / 2)
        rcPlot.right = FOSubClamped(rcPlot.right, nLast / 2);
}

// Takes the room for labels and outward ticks off the side the axis stands on. It uses
// m_labelSize, so the labels must have been measured before. The lengths 150 and 100 repeat those
// of Reset, without sign, because the branches below choose the side.
void FOPChartAxis::ShrinkForTicks(CRect& rect) const
{
    if (!m_labelsVisible)
        return;
    int nTick = 0;
    if (m_majorTickStyle & 2)
        nTick = 150;
    else if (m_minorTickStyle & 2)
        nTick = 100;
    if (IsVertical()) {
        const int d = m_labelSize.cx + nTick;
        if (m_oppositeSide)
            rect.right = FOSubClamped(rect.right, d);
        else
            rect.left = FOAddClamped(rect.left, d);
    } else {
        const int d = m_labelSize.cy + nTick;
        if (m_oppositeSide)
            rect.top = FOAddClamped(rect.top, d);
        else
            rect.bottom = FOSubClamped(rect.bottom, d);
    }
}

// With style bit 2 the mark starts nLength away from the line, otherwise on the line itself, and
// it ends 4 units past it. A line at 1000 with length -150 gives a mark from 850 to 1004.
void FOPChartAxis::AddTickMark(int nCoord, int nLength, int nStyle)
{
    const int nFrom = m_lineCoord + ((nStyle & 2) ? nLength : 0);
    const int nTo = m_lineCoord + 4;
    if (IsVertical())
        AddLine(m_labelList, POINT{nFrom, nCoord}, POINT{nTo, nCoord});
    else
        AddLine(m_labelList, POINT{nCoord, nFrom}, POINT{nCoord, nTo});
}

void FOPChartAxis::AddValueLabel(double dValue, int nCoord)
{
    CString strText;
    BOOL bLabel = TRUE;
    int c = nCoord;
    if (m_isCategoryAxis) {
        const int nCount = m_chart->GetCategoryCount();
        int k = FOPToInt(dValue);
        // Coordinates on a vertical axis rise from the bottom, so the index is reversed to put the
        // first category on top. With 5 categories the value 0 at the bottom gets label 4, and the
        // closing tick at 5 gives -1 and so no label.
        if (IsVertical())
            k = nCount - 1 - k;
        bLabel = k >= 0 && k < nCount;
        if (bLabel)
            strText = m_chart->GetCategoryLabel(k);
        // Without values on the ticks a category fills the space between two ticks, so its label
        // moves half a step to the middle. The tick mark itself stays at nCoord.
        if (!m_valuesOnTicks) {
            const int nHalf = StepLength() / 2;
            c += IsVertical() ? -nHalf : nHalf;
        }
    } else {
        strText = LabelText(dValue);
    }
    if (bLabel && m_labelList) {
        if (strText.IsEmpty())
            strText = CString(u"Label");
        CFODrawShape* pText;
        if (IsVertical())
            pText = m_chart->CreateTextPart(strText, 1, CPoint(m_labelBase - 10, c), m_oppositeSide ? 3 : 4);
        else
            pText = m_chart->CreateTextPart(strText, 1, CPoint(c, m_labelBase), m_oppositeSide ? 7 : 2);
        m_labelList->AddTail(pText);
        // The list keeps its own reference to the text, so the one from CreateTextPart is given up
        // here.
        pText->Release();
    }
    AddTickMark(nCoord, m_majorTickLength, m_majorTickStyle);
}

void FOPChartAxis::BuildTicks()
{
    if (!m_majorGridList && !m_minorGridList && !m_labelList)
        return;
    // The scale and tick members are overwritten below for a category axis, because ValueToCoord
    // and the label methods read them from the object. They are restored at the end, so a return
    // in between would leave the axis with the wrong scale.
    const double dMin = m_min, dMax = m_max, dMajor = m_majorUnit, dMinor = m_minorUnit;
    const int nLog = m_logScale;
    const int nMajorStyle = m_majorTickStyle, nMinorStyle = m_minorTickStyle;
    const int nMajorLength = m_majorTickLength, nMinorLength = m_minorTickLength;
    if (m_isCategoryAxis) {
        const int nCount = m_chart->GetCategoryCount();
        m_min = 0.0;
        m_majorUnit = 1.0;
        m_logScale = 0;
        // A category axis is walked as a linear scale from 0 to the category count, which gives
        // one tick at every slot border, including the last.
        m_max = nCount;
        // With values on the ticks the scale ends at the last index, and major and minor tick
        // looks change places. Long axes are thinned to about 1000 steps: 2001 categories give a
        // range of 2000 and a unit of 2.
        if (m_valuesOnTicks && nCount > 1) {
            m_max = nCount - 1;
            std::swap(m_majorTickStyle, m_minorTickStyle);
            std::swap(m_majorTickLength, m_minorTickLength);
            m_majorUnit = m_max - m_min <= 1000 ? 1.0 : (m_max - m_min) / 1000;
            m_minorUnit = m_majorUnit * 0.5;
        }
    }
    const BOOL bUsable = m_logScale ? std::fabs(m_majorUnit) > 1.0 : m_majorUnit > 0.0;
    if (m_min != m_max && bUsable) {
        // Repeated addition drifts: 0.1 added three times comes out slightly above 0.3, and the
        // last tick would be lost. A thousandth of the smaller unit is allowed for that.
        const double dEnd = m_max + std::min(m_majorUnit, m_minorUnit) * 0.001;
        const BOOL bMinorUsable =
            m_logScale ? m_minorUnit > 0.0 : m_minorUnit > 0.0 && m_majorUnit / m_minorUnit <= kMaxSteps;
        double v = m_min;
        for (int i = 0; i < kMaxSteps && v <= dEnd + m_majorUnit; ++i) {
            POINT pts[2];
            if (v <= dEnd && m_majorGridList) {
                CrossLine(ValueToCoord(v), pts);
                AddLine(m_majorGridList, pts[0], pts[1]);
            }
            const double vNext = m_logScale ? v * m_majorUnit : v + m_majorUnit;
            if (bMinorUsable) {
                for (int k = 1; k < kMaxSteps; ++k) {
                    const double m = m_logScale ? v * (m_majorUnit / m_minorUnit) * k : v + m_minorUnit * k;
                    // Minor marks stop before the next major one, so the two never coincide, and
                    // they do not pass the end of the scale.
                    if (m >= vNext || m > dEnd || NormalizedPosition(m) > 1.0)
                        break;
                    const int c = ValueToCoord(m);
                    if (m_minorGridList) {
                        CrossLine(c, pts);
                        AddLine(m_minorGridList, pts[0], pts[1]);
                    }
                    AddTickMark(c, m_minorTickLength, m_minorTickStyle);
                }
            }
            if (v <= dEnd && m_labelList) {
                if (m_labelsVisible)
                    AddValueLabel(v, ValueToCoord(v));
                else
                    AddTickMark(ValueToCoord(v), m_majorTickLength, m_majorTickStyle);
            }
            if (vNext == v)
                break;
            v = vNext;
        }
    }
    m_min = dMin;
    m_max = dMax;
    m_majorUnit = dMajor;
    m_minorUnit = dMinor;
    m_logScale = nLog;
    m_majorTickStyle = nMajorStyle;
    m_minorTickStyle = nMinorStyle;
    m_majorTickLength = nMajorLength;
    m_minorTickLength = nMinorLength;
}

// Looks only at the direct children of the list, not inside composites, and returns the first
// match, or null if there is none.
CFODrawShape* FOPChartAxis::FindChildByCode(CFOCompList* pList, int nCode)
{
    if (!pList)
        return nullptr;
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;)
        if (CFODrawShape* p = pList->GetNext(pos))
            if (p->GetShapeType() == nCode)
                return p;
    return nullptr;
}

// Copies the settings together with the computed layout, but m_chart stays the object's own.
void FOPChartBarLayout::CopySettingsFrom(const FOPChartBarLayout& other)
{
    m_overlapPercent = other.m_overlapPercent;
    m_gapWidthPercent = other.m_gapWidthPercent;
    m_seriesStep = other.m_seriesStep;
    m_groupGap = other.m_groupGap;
    m_slotWidth = other.m_slotWidth;
    m_barWidth = other.m_barWidth;
    m_current = other.m_current;
    m_groupStart = other.m_groupStart;
}

// A category slot holds the bars, less their overlaps, plus one gap, all measured in bar widths. A
// slot of 300 with 3 series, 50 percent overlap and 100 percent gap gives T = 2, so the bar is 300
// / 3 = 100 wide, the step 50 and the gap 100. Stacked series share one bar, hence m = 1. Without
// categories or series all results stay 0.
void FOPChartBarLayout::Layout(const CRect& rect, int nCategories, int nSeries)
{
    m_seriesStep = m_groupGap = m_slotWidth = m_barWidth = m_current = m_groupStart = 0;
    if (nCategories <= 0 || nSeries <= 0)
        return;
    const BOOL bHorizontal = m_chart && m_chart->IsHorizontalBar();
    const int m = m_chart && m_chart->IsStacked() ? 1 : nSeries;
    const int nLength = bHorizontal ? FOPCountedHeight(rect) : FOPCountedWidth(rect);
    m_slotWidth = nLength / nCategories;
    const double slot = m_slotWidth;
    const double W = std::max(0.0, m_gapWidthPercent * 0.01);
    double O = m_overlapPercent * 0.01;
    double T = m - (m - 1) * O;
    auto place = [&](double dGap) {
        // A width beyond the int range (an overlap that leaves the group no room) counts as
        // too thin, so that the bars are placed again below.
        const double dBar = slot / (T + dGap);
        m_barWidth = std::isinf(dBar) || std::fabs(dBar) >= 2147483647.0 ? INT_MIN : FOPToInt(dBar);
        m_groupGap = FOPToInt(m_barWidth * dGap);
        m_seriesStep = FOPToInt(m_barWidth - m_barWidth * O);
    };
    place(W);
    if (m_barWidth < 5) {
        if (m > 1 && O < 0) {
            // Negative overlap means space between the bars. This solves slot / (T + W) = 5 for
            // the overlap, so that the spaces shrink just enough for bars 5 wide.
            const double O2 = (m - 0.2 * slot + W) / (m - 1);
            if (O2 < 0) {
                O = O2;
                T = m - (m - 1) * O2;
                place(W);
            } else {
                m_seriesStep = 0;
                m_barWidth = FOPToInt(slot / (m + W));
                m_groupGap = FOPToInt(m_barWidth * W);
            }
        }
        if (m_barWidth < 5) {
            // If the bars are still too thin, the gap gives way: X is the gap that leaves bars of
            // 5. With a slot of 16 and T = 3 it is 0.2. If even no gap is not enough, the bars
            // divide the slot evenly.
            const double X = 0.2 * slot - T;
            if (X > 0) {
                place(X);
            } else {
                m_groupGap = 0;
                m_barWidth = m_slotWidth / m;
            }
        }
    }
    // Half of the gap goes before the first bar, which leaves the other half after the last one.
    m_groupStart = m_current = (bHorizontal ? rect.top : rect.left) + m_groupGap / 2;
}

FOPChartPointTable::FOPChartPointTable(int nCategories, int nSeries, CFOCompList* pParentList,
                                       CFOPChartShape* pChart, int nShowValueLabels)
    : m_seriesCount(nSeries), m_categoryCount(nCategories), m_chart(pChart), m_parentList(pParentList),
      m_showValueLabels(nShowValueLabels)
{
}

// Frees the arrays but does not release the group shapes they point to; HandOverAll has to pass
// those on first.
FOPChartPointTable::~FOPChartPointTable()
{
    delete[] m_labelLists;
    delete[] m_points;
    delete[] m_groups;
}

void FOPChartPointTable::HandOverPointShapes()
{
    if (!m_labelLists || !m_points)
        return;
    for (int s = 0; s < m_seriesCount; ++s) {
        if (!m_labelLists[s])
            continue;
        for (int c = 0; c < m_categoryCount; ++c) {
            // Points are stored series by series; the cast keeps the index from overflowing int in
            // large tables.
            Point& pt = m_points[static_cast<std::size_t>(s) * m_categoryCount + c];
            if (pt.dValue != kEmpty && pt.pShape) {
                m_labelLists[s]->AddTail(pt.pShape);
                // The list now holds the shape, so the table gives up its own reference. Clearing
                // the pointer keeps a second call from adding or releasing the shape again.
                pt.pShape->Release();
                pt.pShape = nullptr;
            }
        }
    }
}

void FOPChartPointTable::HandOverAll()
{
    HandOverPointShapes();
    // Without a parent list the groups stay in the table, although the point shapes have already
    // been handed over.
    if (!m_parentList || !m_groups)
        return;
    for (int s = 0; s < m_seriesCount; ++s)
        if (m_groups[s]) {
            m_parentList->AddTail(m_groups[s]);
            m_groups[s]->Release();
            m_groups[s] = nullptr;
        }
}
