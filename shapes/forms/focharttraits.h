#pragma once
// What a chart type number of the chart shape stands for: its category (a change of category
// makes the chart rebuild its plot setup) and the other traits the chart code reads.
#include "afxtypes.h"

int FOChartTypeCategory(int t);
BOOL FOChartTypeInGroupD(int t);
BOOL FOChartTypeInGroupC(int t);

struct FOChartTypeTraits {
    FOChartTypeTraits() { Init(); }
    virtual ~FOChartTypeTraits() = default;

    void Init();
    // Every trait of the chart type.
    void Fill(int t);

    int m_bGroupA;
    int m_bRange18To19;
    int m_bGroupC;
    int m_nReserved1;
    int m_nReserved2;
    int m_bRange6To8;
    int m_bGroupB;
    int m_nVariantX;
    int m_nVariantY;
    int m_nOffset;
    int m_nSpare;
    int m_nPairKind;
    int m_nSubKind;
    int m_nCategory;
};
