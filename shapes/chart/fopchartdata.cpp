/*
 * Keeps a chart's table as one flat run of values, series after series, and moves it to and from
 * an archive. GetValue and GetPercent take display positions and map them through SeriesOrder and
 * CategoryOrder, while sorting, swapping and ComputePercent work on stored indices. A sort moves
 * the values themselves along with labels and tags and then sets the order to identity, so that
 * display and stored positions agree again. The two counts rule the size of the arrays, which is
 * why they are settled before SizeArrays runs.
 */
#include "chart/fopchartdata.h"

#include "archive.h"
#include "exception.h"

#include <algorithm>
#include <cmath>
#include <utility>

IMPLEMENT_SERIAL(CFOPChartData, CObject, 0)

namespace {

// A string resource that cannot be loaded is replaced by the built-in text, so titles and name
// formats exist without it.
CString LoadOrDefault(UINT nId, const char16_t* pszText)
{
    CString str;
    if (!str.LoadString(nId))
        str = pszText;
    return str;
}

// A stored count: signed 16 bits, a negative one taken as 0.
short ReadCount(CArchive& ar)
{
    short n = 0;
    ar >> n;
    return n < 0 ? short(0) : n;
}

}  // namespace

CFOPChartData::CFOPChartData() = default;

CFOPChartData::CFOPChartData(int nKind) : Kind(nKind) {}

CFOPChartData::CFOPChartData(int nSeriesCount, int nCategoryCount)
    : CategoryCount(static_cast<short>(nCategoryCount)), SeriesCount(static_cast<short>(nSeriesCount))
{
    // The members already hold the counts narrowed to short, so this catches negative arguments as
    // well as ones that wrapped: 40000 arrives as -25536 and becomes 0.
    if (CategoryCount < 0)
        CategoryCount = 0;
    if (SeriesCount < 0)
        SeriesCount = 0;
    SizeArrays();
    SeriesLabels.SetSize(SeriesCount);
    CategoryLabels.SetSize(CategoryCount);
}

// ShareCount and Kind are left out of the list so that their member defaults apply; the shares
// belong to the users of the source, not to the copy.
CFOPChartData::CFOPChartData(const CFOPChartData& other)
    : CObject(),
      SortState(other.SortState),
      CategoryCount(other.CategoryCount),
      SeriesCount(other.SeriesCount),
      ReservedWord(other.ReservedWord),
      Values(other.Values),
      CategoryTags(other.CategoryTags),
      SeriesTags(other.SeriesTags),
      CategoryOrder(other.CategoryOrder),
      SeriesOrder(other.SeriesOrder)
{
    for (int i = 0; i < 5; ++i)
        TitleTexts[i] = other.TitleTexts[i];
    for (int i = 0; i < 4; ++i)
        ExtraTexts[i] = other.ExtraTexts[i];
    SeriesLabels.Copy(other.SeriesLabels);
    CategoryLabels.Copy(other.CategoryLabels);
}

CFOPChartData::~CFOPChartData()
{
    SeriesLabels.RemoveAll();
    CategoryLabels.RemoveAll();
}

void CFOPChartData::SizeArrays()
{
    // Overwriting with assign matters when Serialize reads into an object already in use: no old
    // value or tag survives. The orders need just a resize, as the loops below fill them. The
    // label arrays are sized by the callers.
    Values.assign(static_cast<std::size_t>(SeriesCount) * CategoryCount, 0.0);
    CategoryTags.assign(CategoryCount, -1);
    SeriesTags.assign(SeriesCount, -1);
    CategoryOrder.resize(CategoryCount);
    SeriesOrder.resize(SeriesCount);
    for (int i = 0; i < CategoryCount; ++i)
        CategoryOrder[i] = i;
    for (int i = 0; i < SeriesCount; ++i)
        SeriesOrder[i] = i;
}

void CFOPChartData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // This sequence is the stored format, and the reading half below follows it field by
        // field, so a change here needs the same change there. Kind, ShareCount, ExtraTexts and
        // the tags are not written.
        ar << SeriesCount << CategoryCount;
        for (double d : Values)
            ar << d;
        for (const CString& s : TitleTexts)
            ar << s;
        for (int i = 0; i < SeriesCount; ++i)
            ar << SeriesLabels[i];
        for (int i = 0; i < CategoryCount; ++i)
            ar << CategoryLabels[i];
        ar << ReservedWord;
        for (int n : SeriesOrder)
            ar << static_cast<LONG>(n);
        for (int n : CategoryOrder)
            ar << static_cast<LONG>(n);
        ar << static_cast<LONG>(SortState);
        return;
    }

    SeriesCount = ReadCount(ar);
    CategoryCount = ReadCount(ar);
    const ULONGLONG nValues = static_cast<ULONGLONG>(SeriesCount) * static_cast<ULONGLONG>(CategoryCount);
    // The counts come from the archive, so the space they claim is checked before SizeArrays
    // allocates it; 200 series by 100 categories call for 160000 bytes.
    ar.CheckRemaining(nValues, sizeof(double));
    SizeArrays();
    for (double& d : Values)
        ar >> d;
    for (CString& s : TitleTexts)
        ar >> s;
    // Every label takes at least its one-byte length.
    ar.CheckRemaining(static_cast<ULONGLONG>(SeriesCount) + CategoryCount, 1);
    SeriesLabels.RemoveAll();
    SeriesLabels.SetSize(SeriesCount);
    for (int i = 0; i < SeriesCount; ++i)
        ar >> SeriesLabels[i];
    CategoryLabels.RemoveAll();
    CategoryLabels.SetSize(CategoryCount);
    for (int i = 0; i < CategoryCount; ++i)
        ar >> CategoryLabels[i];
    ar >> ReservedWord;
    // The orders are stored as 32-bit numbers, 4 bytes an entry.
    ar.CheckRemaining(static_cast<ULONGLONG>(SeriesCount) + CategoryCount, 4);
    LONG n = 0;
    for (int i = 0; i < SeriesCount; ++i) {
        ar >> n;
        SeriesOrder[i] = n;
    }
    for (int i = 0; i < CategoryCount; ++i) {
        ar >> n;
        CategoryOrder[i] = n;
    }
    ar >> n;
    SortState = n;
    // An order entry is an index into its dimension; one outside it would read past the values.
    for (int& k : SeriesOrder)
        if (static_cast<short>(k) < 0 || static_cast<short>(k) >= SeriesCount)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(u"series order"));
    // The test narrows to short just as GetValue does, so both see the same index: a stored 65537
    // counts as 1 in either place.
    for (int& k : CategoryOrder)
        if (static_cast<short>(k) < 0 || static_cast<short>(k) >= CategoryCount)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(u"category order"));
    ResetTags();
}

BOOL CFOPChartData::ReleaseShare()
{
    // A count of 0 stays 0 and still gives TRUE, so data that no chart has attached can be let go
    // by the same call.
    if (ShareCount > 0)
        --ShareCount;
    return ShareCount == 0;
}

double CFOPChartData::GetValue(int nSeries, int nCategory) const
{
    // Neither position is checked here; both must lie within the counts.
    const int s = static_cast<short>(SeriesOrder[nSeries]);
    const int c = static_cast<short>(CategoryOrder[nCategory]);
    return ValueAt(s, c);
}

double CFOPChartData::GetPercent(int nSeries, int nCategory, BOOL bWithinSeries) const
{
    return ComputePercent(static_cast<short>(SeriesOrder[nSeries]), static_cast<short>(CategoryOrder[nCategory]),
                          bWithinSeries);
}

// Shares are taken from absolute values, so a negative cell adds to the whole: 3 and -1 give 75
// and 25. An empty cell yields a share next to 0, not the marker, so a caller that must keep it
// empty tests the value first, as CFOPChartShape::GetValue does.
double CFOPChartData::ComputePercent(int nSeries, int nCategory, BOOL bWithinSeries) const
{
    const double v = ValueAt(nSeries, nCategory);
    const int nLine = bWithinSeries ? CategoryCount : SeriesCount;
    if (nLine <= 0)
        return kEmptyValue;
    double dSum = 0.0;
    for (int i = 0; i < nLine; ++i) {
        const double x = bWithinSeries ? ValueAt(nSeries, i) : ValueAt(i, nCategory);
        if (x != kEmptyValue)
            dSum += std::fabs(x);
    }
    // A line of zeros or empty cells has no whole to divide by.
    if (dSum == 0.0)
        return kEmptyValue;
    return std::fabs(v) / dSum * 100.0;
}

CString CFOPChartData::GetSeriesLabel(int nIndex) const
{
    const int n = static_cast<int>(SeriesLabels.GetSize());
    if (nIndex < 0 || n == 0)
        return CString();
    return SeriesLabels[std::min(nIndex, n - 1)];
}

CString CFOPChartData::GetCategoryLabel(int nIndex) const
{
    const int n = static_cast<int>(CategoryLabels.GetSize());
    if (nIndex < 0 || n == 0)
        return CString();
    return CategoryLabels[std::min(nIndex, n - 1)];
}

// Partitions around the last key, recurses into the left part and loops on the right. Keys 5 1 4 2
// 3 have pivot 3: 5 and 2 change places, the scans cross at 4, and 4 is exchanged with the pivot,
// giving 2 1 3 5 4. Keys are read afresh by index, so swap must move the data that key looks at.
// Equal keys may change their order.
template <class Key, class Swap>
void CFOPChartData::QuickSort(int lo, int hi, Key key, Swap swap)
{
    while (lo < hi) {
        const double pivot = key(hi);
        int i = lo - 1;
        int j = hi;
        for (;;) {
            ++i;
            // The pivot at hi stops this scan at the latest; the downward scan has no such stop
            // and needs its test against lo.
            while (key(i) < pivot)
                ++i;
            --j;
            while (j > lo && key(j) > pivot)
                --j;
            if (i >= j)
                break;
            swap(i, j);
        }
        if (i != hi)
            swap(i, hi);
        QuickSort(lo, i - 1, key, swap);
        lo = i + 1;
    }
}

void CFOPChartData::SortSeriesByCategory(int nCategory)
{
    QuickSort(
        0, SeriesCount - 1, [&](int s) { return ValueAt(s, nCategory); }, [&](int a, int b) { SwapSeries(a, b); });
    // An already sorted table makes no swap, so the order is reset here too; otherwise an earlier
    // display order would outlive the sort. Empty cells sort by their marker, just above 0.
    ResetOrder(SeriesOrder, SeriesCount);
}

void CFOPChartData::SortCategoriesBySeries(int nSeries)
{
    QuickSort(
        0, CategoryCount - 1, [&](int c) { return ValueAt(nSeries, c); },
        [&](int a, int b) { SwapCategories(a, b); });
    ResetOrder(CategoryOrder, CategoryCount);
}

void CFOPChartData::SwapSeriesValues(int a, int b)
{
    for (int c = 0; c < CategoryCount; ++c)
        std::swap(ValueAt(a, c), ValueAt(b, c));
}

void CFOPChartData::SwapCategoryValues(int a, int b)
{
    for (int s = 0; s < SeriesCount; ++s)
        std::swap(ValueAt(s, a), ValueAt(s, b));
}

void CFOPChartData::SwapSeries(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    // The sort passes a < b within range, which these limits leave alone. From other callers, 1
    // and 9 among 4 series become 1 and 3.
    a = std::max(0, std::min(a, SeriesCount - 2));
    b = std::max(0, std::min(b, SeriesCount - 1));
    if (SeriesCount < 2 || a == b)
        return ResetOrder(SeriesOrder, SeriesCount);
    SwapSeriesValues(a, b);
    const CString strLabel = SeriesLabels[a];
    SeriesLabels[a] = SeriesLabels[b];
    SeriesLabels[b] = strLabel;
    std::swap(SeriesOrder[a], SeriesOrder[b]);
    std::swap(SeriesTags[a], SeriesTags[b]);
    ResetOrder(SeriesOrder, SeriesCount);
}

void CFOPChartData::SwapCategories(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    a = std::max(0, std::min(a, CategoryCount - 2));
    b = std::max(0, std::min(b, CategoryCount - 1));
    if (CategoryCount < 2 || a == b)
        return ResetOrder(CategoryOrder, CategoryCount);
    SwapCategoryValues(a, b);
    const CString strLabel = CategoryLabels[a];
    CategoryLabels[a] = CategoryLabels[b];
    CategoryLabels[b] = strLabel;
    std::swap(CategoryOrder[a], CategoryOrder[b]);
    std::swap(CategoryTags[a], CategoryTags[b]);
    ResetOrder(CategoryOrder, CategoryCount);
}

void CFOPChartData::ResetOrder(std::vector<int>& arOrder, int nCount)
{
    const int n = std::min(nCount, static_cast<int>(arOrder.size()));
    for (int i = 0; i < n; ++i)
        arOrder[i] = i;
    // The order is recognised by its address, so callers must pass the member itself; with a copy
    // the sort state would stay.
    if ((&arOrder == &CategoryOrder && SortState == kSortByCategoryOrder) ||
        (&arOrder == &SeriesOrder && SortState == kSortBySeriesOrder))
        SortState = kSortNone;
}

void CFOPChartData::ResetTags()
{
    std::fill(SeriesTags.begin(), SeriesTags.end(), -1);
    std::fill(CategoryTags.begin(), CategoryTags.end(), -1);
}

CString CFOPChartData::DefaultColumnName(int nIndex)
{
    CString str;
    // The loaded text serves as the format, so a translated one must keep a single %u.
    str.Format(LoadOrDefault(29399, u"Column %u"), static_cast<unsigned>(nIndex + 1));
    return str;
}

CString CFOPChartData::DefaultRowName(int nIndex)
{
    CString str;
    str.Format(LoadOrDefault(29400, u"Row %u"), static_cast<unsigned>(nIndex + 1));
    return str;
}

CFOPChartData* FOCreateDefaultChartData()
{
    static const double kValues[3][4] = {
        {9.1, 2.4, 3.1, 4.3},
        {3.2, 8.8, 1.5, 9.02},
        {4.54, 9.65, 3.7, 6.2},
    };
    // The sizes must match the table above, because the loops below write labels and values
    // without a check.
    auto* pData = new CFOPChartData(3, 4);
    pData->TitleTexts[0] = LoadOrDefault(29394, u"Main Title");
    pData->TitleTexts[1] = LoadOrDefault(29395, u"Sub Title");
    pData->TitleTexts[2] = LoadOrDefault(29396, u"X Axis Title");
    pData->TitleTexts[3] = LoadOrDefault(29397, u"Y Axis Title");
    pData->TitleTexts[4] = LoadOrDefault(29395, u"Sub Title");
    for (int s = 0; s < 3; ++s) {
        pData->SeriesLabels[s] = CFOPChartData::DefaultColumnName(s);
        for (int c = 0; c < 4; ++c)
            pData->ValueAt(s, c) = kValues[s][c];
    }
    for (int c = 0; c < 4; ++c)
        pData->CategoryLabels[c] = CFOPChartData::DefaultRowName(c);
    return pData;
}
