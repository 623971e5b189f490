#include "chart/fopchartaxis.h"

FOPChartAxis::FOPChartAxis(CFOPChartShape* pChart, int nOrientation, int nAxisId)
    : m_axisId(nAxisId), m_orientation(nOrientation), m_chart(pChart)
{
}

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
