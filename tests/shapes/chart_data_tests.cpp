// Chart data: sizing, labels, shares, sorting, copying and the stored form.
#include "chart/fopchartdata.h"
#include "table_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace {

constexpr double kEmpty = CFOPChartData::kEmptyValue;

// Series s holds the values of row s.
std::unique_ptr<CFOPChartData> MakeData(const std::vector<std::vector<double>>& rows)
{
    const int nSeries = static_cast<int>(rows.size());
    // The first row sets the category count, so the rows must be equally long: the inner loop runs
    // to that count for each row. Without rows the count is 0 and rows[0] is not read.
    const int nCategories = nSeries ? static_cast<int>(rows[0].size()) : 0;
    auto data = std::make_unique<CFOPChartData>(nSeries, nCategories);
    for (int s = 0; s < nSeries; ++s) {
        CString name;
        name.Format(u"S%d", s);
        data->SeriesLabels[s] = name;
        for (int c = 0; c < nCategories; ++c)
            data->ValueAt(s, c) = rows[s][c];
    }
    for (int c = 0; c < nCategories; ++c) {
        CString name;
        name.Format(u"C%d", c);
        data->CategoryLabels[c] = name;
    }
    return data;
}

std::vector<BYTE> StoreData(CFOPChartData& data)
{
    return StoreBytes([&](CArchive& ar) { data.Serialize(ar); });
}

std::unique_ptr<CFOPChartData> LoadData(const std::vector<BYTE>& bytes)
{
    auto data = std::make_unique<CFOPChartData>(3);
    LoadBytes(bytes, [&](CArchive& ar) { data->Serialize(ar); });
    return data;
}

}  // namespace

TEST(ChartData, SizedDataHasZeroValuesEmptyLabelsAndIdentityOrders)
{
    CFOPChartData data(3, 4);
    EXPECT_EQ(data.SeriesCount, 3);
    EXPECT_EQ(data.CategoryCount, 4);
    // Values is one flat array, series after series: 3 series of 4 categories make 12 cells, and
    // cell (s, c) lies at s * 4 + c.
    ASSERT_EQ(data.Values.size(), 12u);
    for (double d : data.Values)
        EXPECT_EQ(d, 0.0);
    ASSERT_EQ(data.SeriesLabels.GetSize(), 3);
    ASSERT_EQ(data.CategoryLabels.GetSize(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(data.SeriesLabels[i].IsEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(data.CategoryLabels[i].IsEmpty());
    // Tags start at -1, and a load brings them back to it, since the stored form does not carry
    // them.
    EXPECT_EQ(data.SeriesTags, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(data.CategoryTags, (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(data.SeriesOrder, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(data.CategoryOrder, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(data.Kind, 3);
    EXPECT_EQ(data.ShareCount, 0);
}

TEST(ChartData, LabelIndexPastTheEndGivesTheLastLabel)
{
    auto data = MakeData({{1, 2}, {3, 4}, {5, 6}});
    EXPECT_EQ(data->GetSeriesLabel(1), CString(u"S1"));
    EXPECT_EQ(data->GetSeriesLabel(7), CString(u"S2"));
    EXPECT_EQ(data->GetCategoryName(5), CString(u"C1"));
    // A negative index gives an empty label rather than the first one, and a table without labels
    // has no last label to fall back on.
    EXPECT_TRUE(data->GetSeriesLabel(-1).IsEmpty());
    CFOPChartData empty;
    EXPECT_TRUE(empty.GetSeriesLabel(0).IsEmpty());
    EXPECT_TRUE(empty.GetCategoryLabel(3).IsEmpty());
}

TEST(ChartData, PercentShares)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> rows;
        int s, c;
        BOOL withinSeries;
        double expected;
    };
    // The share is the absolute value divided by the sum of absolute values, times 100, with
    // markers left out of the sum. withinSeries sums along the row, FALSE down the column: 3 of 1
    // + 3 is 75. A sum of 0, or a row of nothing but markers, gives the marker instead of a
    // division by zero.
    const Case cases[] = {
        {"zeros", {{0.0, 0.0, 0.0}}, 0, 1, TRUE, kEmpty},
        {"markers only", {{kEmpty, kEmpty}}, 0, 0, TRUE, kEmpty},
        {"absolute values", {{2.0, -2.0}}, 0, 1, TRUE, 50.0},
        {"markers skipped", {{1.0, kEmpty, 3.0}}, 0, 2, TRUE, 75.0},
        {"within category", {{1.0, 9.0}, {3.0, 1.0}}, 1, 0, FALSE, 75.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto data = MakeData(k.rows);
        EXPECT_DOUBLE_EQ(data->ComputePercent(k.s, k.c, k.withinSeries), k.expected);
    }
}

TEST(ChartData, SortingSeriesMovesWholeSeriesAndClearsTheSortState)
{
    auto data = MakeData({{3, 30}, {1, 10}, {2, 20}});
    data->SeriesTags = {7, 8, 9};
    data->SortState = CFOPChartData::kSortBySeriesOrder;
    data->SortSeriesByCategory(0);
    // Category 0 reads 3, 1, 2, so the old rows 1, 2, 0 come out in that order, and labels and
    // tags must travel with them. SeriesOrder stays the identity because the rows themselves move;
    // permuting it as well would sort twice.
    EXPECT_EQ(data->Values, (std::vector<double>{1, 10, 2, 20, 3, 30}));
    EXPECT_EQ(data->SeriesLabels[0], CString(u"S1"));
    EXPECT_EQ(data->SeriesLabels[1], CString(u"S2"));
    EXPECT_EQ(data->SeriesLabels[2], CString(u"S0"));
    EXPECT_EQ(data->SeriesTags, (std::vector<int>{8, 9, 7}));
    EXPECT_EQ(data->SeriesOrder, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(data->SortState, CFOPChartData::kSortNone);
}

TEST(ChartData, SortingCategoriesKeepsOtherSortStates)
{
    auto data = MakeData({{5, 1, 4, 2, 3}, {50, 10, 40, 20, 30}});
    data->SortState = CFOPChartData::kSortBySeriesOrder;
    // The key row 5, 1, 4, 2, 3 orders the columns, and the other row is rearranged in the same
    // way. The state names the series order, which a move of categories does not touch, so it
    // survives; SortSeriesByCategory clears it.
    data->SortCategoriesBySeries(0);
    EXPECT_EQ(data->Values, (std::vector<double>{1, 2, 3, 4, 5, 10, 20, 30, 40, 50}));
    EXPECT_EQ(data->CategoryLabels[0], CString(u"C1"));
    EXPECT_EQ(data->CategoryLabels[4], CString(u"C0"));
    EXPECT_EQ(data->SortState, CFOPChartData::kSortBySeriesOrder);
}

TEST(ChartData, SwapClampsItsIndexes)
{
    auto data = MakeData({{1}, {2}, {3}});
    // The upper limit of the first index is one below that of the second, so two indexes past the
    // end still name the last pair of neighbours instead of one series twice.
    data->SwapSeries(9, 5);  // becomes 1 and 2
    EXPECT_EQ(data->Values, (std::vector<double>{1, 3, 2}));
    data->SwapSeries(-4, 0);  // both 0: nothing moves
    EXPECT_EQ(data->Values, (std::vector<double>{1, 3, 2}));
    CFOPChartData empty;
    empty.SwapSeries(0, 1);
    empty.SwapCategories(0, 1);
    EXPECT_TRUE(empty.Values.empty());
}

TEST(ChartData, CopyIsDeepWithItsOwnShareCountAndKind)
{
    auto data = MakeData({{1, 2}, {3, 4}});
    data->Kind = 1;
    data->ShareCount = 2;
    data->TitleTexts[3] = u"Y";
    data->ExtraTexts[2] = u"extra";
    data->ReservedWord = 5;
    data->SortState = 2;
    CFOPChartData copy(*data);
    // Kind and share count belong to the object, not to its content: the copy starts with kind 3
    // and no sharers, although the source has 1 and 2. A copied count would wait for releases that
    // nobody owes the new object.
    EXPECT_EQ(copy.Kind, 3);
    EXPECT_EQ(copy.ShareCount, 0);
    EXPECT_EQ(copy.Values, data->Values);
    EXPECT_EQ(copy.SeriesLabels[1], CString(u"S1"));
    EXPECT_EQ(copy.CategoryLabels[1], CString(u"C1"));
    EXPECT_EQ(copy.TitleTexts[3], CString(u"Y"));
    EXPECT_EQ(copy.ExtraTexts[2], CString(u"extra"));
    EXPECT_EQ(copy.ReservedWord, 5);
    EXPECT_EQ(copy.SortState, 2);
    copy.ValueAt(0, 0) = 99;
    EXPECT_EQ(data->ValueAt(0, 0), 1);
}

TEST(ChartData, ReleaseShare)
{
    CFOPChartData untaken;
    EXPECT_TRUE(untaken.ReleaseShare());
    CFOPChartData shared;
    shared.ShareCount = 2;
    // TRUE reports that no share is left: from 2 the first release leaves 1 and the second 0. An
    // object that was not shared answers TRUE at once.
    EXPECT_FALSE(shared.ReleaseShare());
    EXPECT_TRUE(shared.ReleaseShare());
}

TEST(ChartData, DefaultDataContent)
{
    std::unique_ptr<CFOPChartData> data(FOCreateDefaultChartData());
    ASSERT_EQ(data->SeriesCount, 3);
    ASSERT_EQ(data->CategoryCount, 4);
    EXPECT_EQ(data->ShareCount, 0);
    EXPECT_EQ(data->SeriesLabels[0], CString(u"Column 1"));
    EXPECT_EQ(data->SeriesLabels[2], CString(u"Column 3"));
    EXPECT_EQ(data->CategoryLabels[3], CString(u"Row 4"));
    EXPECT_EQ(data->TitleTexts[0], CString(u"Main Title"));
    EXPECT_EQ(data->TitleTexts[1], CString(u"Sub Title"));
    EXPECT_EQ(data->TitleTexts[2], CString(u"X Axis Title"));
    EXPECT_EQ(data->TitleTexts[3], CString(u"Y Axis Title"));
    EXPECT_EQ(data->TitleTexts[4], CString(u"Sub Title"));
    EXPECT_EQ(data->Values, (std::vector<double>{9.1, 2.4, 3.1, 4.3, 3.2, 8.8, 1.5, 9.02, 4.54, 9.65, 3.7, 6.2}));
}

TEST(ChartData, RoundTripKeepsTheStoredFieldsAndResetsTheRest)
{
    auto data = MakeData({{1.5, kEmpty, -3}, {4, 5, 6}});
    for (int i = 0; i < 5; ++i) {
        CString t;
        t.Format(u"title %d", i);
        data->TitleTexts[i] = t;
    }
    data->ReservedWord = 17;
    data->SeriesOrder = {1, 0};
    data->CategoryOrder = {2, 0, 1};
    data->SortState = 1;
    data->SeriesTags = {4, 5};
    data->ExtraTexts[0] = u"not stored here";

    auto read = LoadData(StoreData(*data));
    EXPECT_EQ(read->SeriesCount, 2);
    EXPECT_EQ(read->CategoryCount, 3);
    EXPECT_EQ(read->Values, data->Values);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(read->TitleTexts[i], data->TitleTexts[i]);
    EXPECT_EQ(read->SeriesLabels[1], CString(u"S1"));
    EXPECT_EQ(read->CategoryLabels[2], CString(u"C2"));
    EXPECT_EQ(read->ReservedWord, 17);
    EXPECT_EQ(read->SeriesOrder, data->SeriesOrder);
    EXPECT_EQ(read->CategoryOrder, data->CategoryOrder);
    EXPECT_EQ(read->SortState, 1);
    EXPECT_EQ(read->SeriesTags, (std::vector<int>{-1, -1}));
    EXPECT_EQ(read->CategoryTags, (std::vector<int>{-1, -1, -1}));
    EXPECT_TRUE(read->ExtraTexts[0].IsEmpty());
    // Display positions follow the stored orders.
    EXPECT_EQ(read->GetValue(0, 0), data->ValueAt(1, 2));
    // GetValue goes through the orders while ValueAt addresses the raw cell: position (1, 1) maps
    // to series SeriesOrder[1] = 0 and category CategoryOrder[1] = 0, the cell holding 1.5.
    EXPECT_EQ(read->GetValue(1, 1), data->ValueAt(0, 0));
}

// The stored fields in their order, written here one by one.
TEST(ChartData, StoredFormKeepsItsFieldOrder)
{
    auto data = MakeData({{1.5, 2.5}});
    data->TitleTexts[0] = u"M";
    data->TitleTexts[3] = u"Y";
    data->ReservedWord = 0x0102;
    data->SortState = CFOPChartData::kSortByCategoryOrder;
    data->CategoryOrder = {1, 0};
    const std::vector<BYTE> expected = StoreBytes([](CArchive& ar) {
        // The counts go out as 16-bit values ahead of the cells and labels, whose number the
        // reader derives from them. After the reserved word come the 32-bit series order (0),
        // category order (1, 0) and sort state (2).
        ar << short(1) << short(2) << 1.5 << 2.5;
        ar << CString(u"M") << CString() << CString() << CString(u"Y") << CString();
        ar << CString(u"S0") << CString(u"C0") << CString(u"C1");
        ar << short(0x0102) << LONG(0) << LONG(1) << LONG(0) << LONG(2);
    });
    EXPECT_EQ(StoreData(*data), expected);
}

TEST(ChartData, NegativeStoredCountsReadAsEmpty)
{
    ByteWriter w;
    w.bytes = {0xFF, 0xFF, 0xFE, 0xFF};  // -1 series, -2 categories
    for (int i = 0; i < 5; ++i)
        w.EmptyString();
    // No cells, labels or orders follow when the counts read as nothing, so the reserved word
    // comes straight after the five titles.
    w.bytes.push_back(0);  // reserved word
    w.bytes.push_back(0);
    w.Int(0);  // sort state
    auto read = LoadData(w.bytes);
    EXPECT_EQ(read->SeriesCount, 0);
    EXPECT_EQ(read->CategoryCount, 0);
    EXPECT_TRUE(read->Values.empty());
    EXPECT_EQ(read->SeriesLabels.GetSize(), 0);
}

TEST(ChartData, BrokenStoredFormsThrowArchiveExceptions)
{
    auto data = MakeData({{1, 2, 3}, {4, 5, 6}});
    const std::vector<BYTE> good = StoreData(*data);

    // Truncated anywhere.
    for (std::size_t n : {std::size_t(1), std::size_t(3), good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(n);
        const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(LoadData(cut), CArchiveException);
    }
    // Counts whose values cannot be in the bytes left.
    std::vector<BYTE> huge = good;
    // Both counts become 32767, which would ask for 32767 * 32767 * 8 bytes, over 8 billion, so
    // the reader has to refuse them before it sizes its arrays.
    huge[0] = 0xFF;
    huge[1] = 0x7F;
    huge[2] = 0xFF;
    huge[3] = 0x7F;
    EXPECT_THROW(LoadData(huge), CArchiveException);
    // An order entry outside its dimension.
    CFOPChartData bad(*data);
    // Two series allow the entries 0 and 1; accepted as it is, a 2 would send GetValue to a row
    // past the data.
    bad.SeriesOrder = {0, 2};
    EXPECT_THROW(LoadData(StoreData(bad)), CArchiveException);
}
