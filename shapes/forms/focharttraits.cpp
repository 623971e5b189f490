/*
 * Sorts a chart type number into categories and groups by fixed ranges and lists, using free
 * functions that keep no state. Fill runs the same functions and stores their answers, with
 * further traits, in one object. It derives some fields from others it has just set, so its order
 * counts: group B needs group C, and group A needs the category. Init gives an object its starting
 * values, and some of them outlast a Fill that does not touch them.
 */
#include "forms/focharttraits.h"

#include <algorithm>
#include <initializer_list>

namespace fo_chart_traits {

bool TypeIn(int t, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), t) != ids.end(); }

bool TypeBetween(int t, int lo, int hi) { return t >= lo && t <= hi; }

}  // namespace fo_chart_traits

using namespace fo_chart_traits;

int FOChartTypeCategory(int t)
{
    if (t > 43)
        return 0;
    if (TypeBetween(t, 3, 5) || t == 37 || t == 38)
        return 4;
    if (TypeBetween(t, 6, 8))
        return 5;
    if (TypeBetween(t, 9, 11))
        return 3;
    if (t == 12 || TypeBetween(t, 18, 21))
        return 6;
    if (t == 13 || t == 17 || TypeBetween(t, 32, 36))
        return 7;
    if (TypeBetween(t, 22, 27))
        return 8;
    if (TypeBetween(t, 39, 42))
        return 10;
    if (t == 43)
        return 11;
    // Whatever no test above has claimed lands here, among others 14 to 16, 28 to 31, and 0 or a
    // negative number.
    return 1;
}

BOOL FOChartTypeInGroupD(int t)
{
    return TypeBetween(t, 13, 17) || TypeIn(t, {23, 25, 27, 29, 31, 33, 35}) || TypeBetween(t, 37, 42);
}

BOOL FOChartTypeInGroupC(int t) { return TypeIn(t, {2, 5, 8, 11, 16, 26, 27}); }

void FOChartTypeTraits::Init()
{
    m_bGroupA = m_bRange18To19 = m_bGroupC = 0;
    m_nReserved1 = m_nReserved2 = 0;
    m_bRange6To8 = m_bGroupB = 0;
    m_nVariantX = m_nVariantY = 0;
    m_nOffset = -2;
    m_nSpare = -1;
    m_nPairKind = m_nSubKind = 0;
    m_nCategory = 3;
}

void FOChartTypeTraits::Fill(int t)
{
    m_nOffset = FOChartTypeInGroupD(t) ? -2 : -3;
    m_nReserved1 = 0;
    m_bGroupC = FOChartTypeInGroupC(t);
    m_bGroupB = m_bGroupC || TypeIn(t, {1, 4, 7, 10, 15, 24, 25, 38});
    m_nCategory = FOChartTypeCategory(t);
    m_nReserved2 = 0;
    m_bRange6To8 = TypeBetween(t, 6, 8);
    m_nPairKind = TypeBetween(t, 28, 35) ? (TypeIn(t, {30, 31, 34, 35}) ? 2 : 1) : 0;
    m_bRange18To19 = t == 18 || t == 19;
    m_bGroupA = m_nCategory == 1 || (m_nCategory == 7 && t != 17);
    switch (t) {
    case 19:
        m_nSubKind = 3;
        break;
    case 20:
        m_nSubKind = 1;
        break;
    case 21:
        m_nSubKind = 2;
        break;
    case 37:
        m_nSubKind = 4;
        break;
    case 38:
        m_nSubKind = 5;
        break;
    // Types 39 to 42 leave the sub kind as it was: Fill(21) and then Fill(40) on one object still
    // gives 2.
    case 39:
    case 40:
    case 41:
    case 42:
        break;
    default:
        m_nSubKind = 0;
        break;
    }
    if (t == 41 || t == 42)
        m_nVariantX = 1;
    else if (t == 39 || t == 40)
        m_nVariantX = 0;
    if (t == 40 || t == 42)
        m_nVariantY = 1;
    else if (t == 39 || t == 41)
        m_nVariantY = 0;
}
