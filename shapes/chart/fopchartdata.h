#pragma once
// What a chart shows: a table of values (series by categories) with a name for every series and
// category, five titles and four further texts. The counts are fixed for the object's life;
// owners fill the public members directly. Chart shapes share one object by its share count.
#include "coll.h"
#include "cstring.h"
#include "object.h"

#include <cfloat>
#include <vector>

class CArchive;

class CFOPChartData : public CObject {
    DECLARE_SERIAL(CFOPChartData)
public:
    // The marker of an empty cell, and of a share that cannot be computed.
    static constexpr double kEmptyValue = DBL_MIN;
    // SortState values.
    enum { kSortNone = 0, kSortBySeriesOrder = 1, kSortByCategoryOrder = 2 };

    // Empty data: no counts, values, tags or orders; Kind 3.
    CFOPChartData();
    // Empty data of a kind, as a chart's reader makes it before reading.
    explicit CFOPChartData(int nKind);
    // Sized data: every value 0.0, empty labels, tags -1, identity orders.
    CFOPChartData(int nSeriesCount, int nCategoryCount);
    // A deep copy with ShareCount 0 and Kind 3.
    CFOPChartData(const CFOPChartData& other);
    CFOPChartData& operator=(const CFOPChartData&) = delete;
    ~CFOPChartData() override;

    // Counts, values, titles, labels, the reserved word, orders and the sort state.
    void Serialize(CArchive& ar) override;

    // One share less; TRUE when none is left, and the caller then deletes the data.
    BOOL ReleaseShare();

    // The value at display positions (through the two orders).
    double GetValue(int nSeries, int nCategory) const;
    // The percentage share of the cell at display positions.
    double GetPercent(int nSeries, int nCategory, BOOL bWithinSeries) const;
    // The percentage share of a stored cell in its series (bWithinSeries) or its category;
    // kEmptyValue when the line has no entries or sums to 0.
    double ComputePercent(int nSeries, int nCategory, BOOL bWithinSeries) const;

    // A label by index: an index past the end gives the last, a negative one or an empty list "".
    CString GetSeriesLabel(int nIndex) const;
    CString GetCategoryLabel(int nIndex) const;
    CString GetSeriesName(int nIndex) const { return GetSeriesLabel(nIndex); }
    CString GetCategoryName(int nIndex) const { return GetCategoryLabel(nIndex); }

    // Ascending sorts of whole stored series (categories) by their value at one category
    // (in one series); the order concerned becomes identity.
    void SortSeriesByCategory(int nCategory);
    void SortCategoriesBySeries(int nSeries);
    // Exchange two stored series (categories) with their values, labels, order entries and tags.
    void SwapSeries(int a, int b);
    void SwapCategories(int a, int b);
    // Identity for the first nCount entries; clears the sort state that names this order.
    void ResetOrder(std::vector<int>& arOrder, int nCount);
    void ResetTags();

    // "Column %u" and "Row %u" with index + 1.
    static CString DefaultColumnName(int nIndex);
    static CString DefaultRowName(int nIndex);

    // The stored value of series s at category c (no order applied, no check).
    double& ValueAt(int nSeries, int nCategory)
    {
        return Values[static_cast<std::size_t>(nSeries) * CategoryCount + nCategory];
    }
    double ValueAt(int nSeries, int nCategory) const
    {
        return Values[static_cast<std::size_t>(nSeries) * CategoryCount + nCategory];
    }

    // Members in declaration order.
    int ShareCount = 0;
    int SortState = kSortNone;
    short CategoryCount = 0;
    short SeriesCount = 0;
    // Main title, sub-title, X-axis title, Y-axis title, fifth title.
    CString TitleTexts[5];
    short ReservedWord = 0;
    // Stored by the chart shape in its own part.
    CString ExtraTexts[4];
    // Series after series: series s at category c is element s * CategoryCount + c.
    std::vector<double> Values;
    CStringArray SeriesLabels;
    CStringArray CategoryLabels;
    int Kind = 3;
    std::vector<int> CategoryTags;
    std::vector<int> SeriesTags;
    // Display position to stored index.
    std::vector<int> CategoryOrder;
    std::vector<int> SeriesOrder;

private:
    void SizeArrays();
    void SwapCategoryValues(int a, int b);
    void SwapSeriesValues(int a, int b);
    template <class Key, class Swap>
    static void QuickSort(int lo, int hi, Key key, Swap swap);
};

// A new data object (no share taken) with the chart's default content: 3 series by 4
// categories, default names, titles and values.
CFOPChartData* FOCreateDefaultChartData();
