// Tables: a 20 x 50 table whose cells take the values of each record, drawn into an A4 page at
// 300 dpi (the budget is 30 ms a record; twice the rows may take at most 2.2 times as long),
// and the HTML of a table of 1,000 cells (the budget is 5 ms). Growing a 5-column table (a
// header, a data row and a footer) at its data row to 1,000 and to 4,000 rows as a record's
// lines do: the time of each and their ratio (about 4 when linear, 16 when quadratic), beside
// 1,000 rows made by single inserts.
#include "coll.h"
#include "dc.h"
#include "page/fodatamodel.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "wnd_p.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// A page in data mode whose every name gives a value of the current record.
class RecordPage : public CFODataModel {
public:
    int nRecord = 0;
    int GetDataMode() const override { return 1; }
    void GetVariableText(CString& strText, const CString& strName) override
    {
        strText.Format(u"%s %d", strName.GetString(), nRecord);
    }
};

struct ShapeReleaser {
    void operator()(CFODrawShape* p) const { p->Release(); }
};
using TablePtr = std::unique_ptr<CFOPTableShape, ShapeReleaser>;

TablePtr MakeTable(int nCols, int nRows, int cx, int cy, CFODataModel* pPage)
{
    auto* p = new CFOPTableShape;
    p->AddRef();
    CArray<int, int> widths, heights;
    for (int i = 0; i < nCols; ++i)
        widths.Add(cx);
    for (int i = 0; i < nRows; ++i)
        heights.Add(cy);
    p->CreateFromSizes(CPoint(20, 20), widths, heights, CString());
    for (CFOPTableCell* pCell : p->GetAllCells()) {
        CString s;
        s.Format(u"[F%d] / [G%d]", pCell->m_nCol, pCell->m_nRow);
        pCell->m_strText = s;
        const float fSize = 6.0f;
        pCell->SetFontPointSize(&fSize, nullptr);
    }
    p->SetModel(pPage);
    return TablePtr(p);
}

// Arg: rows of the table (50, and 100 for the growth check).
void BM_DrawTableRecord(benchmark::State& state)
{
    ui::EnsureApplication();
    RecordPage page;
    const int nRows = static_cast<int>(state.range(0));
    TablePtr table = MakeTable(20, nRows, 120, 3400 / nRows, &page);
    CImageDC dc(2480, 3508, 300);
    for (auto _ : state) {
        ++page.nRecord;
        table->OnDraw(&dc);
        dc.Flush();
        benchmark::ClobberMemory();
    }
    table->SetModel(nullptr);
    state.SetItemsProcessed(state.iterations() * 20 * nRows);
}
BENCHMARK(BM_DrawTableRecord)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_TableHtml(benchmark::State& state)
{
    ui::EnsureApplication();
    RecordPage page;
    TablePtr table = MakeTable(20, 50, 60, 20, &page);
    const FOHtmlExportContext context{};
    size_t nLength = 0;
    for (auto _ : state) {
        ++page.nRecord;
        const CString strHtml = table->GetHtmlDiv(context);
        nLength = static_cast<size_t>(strHtml.GetLength());
        benchmark::DoNotOptimize(nLength);
    }
    table->SetModel(nullptr);
    state.counters["chars"] = static_cast<double>(nLength);
}
BENCHMARK(BM_TableHtml)->Unit(benchmark::kMillisecond);

// Seconds to grow a fresh 3-row table to nRows rows at row 2, at once or by single inserts.
double GrowTableSeconds(int nRows, bool bSingle)
{
    TablePtr table = MakeTable(5, 3, 60, 20, nullptr);
    const int nInsert = nRows - table->GetRowCount();
    const auto t0 = std::chrono::steady_clock::now();
    if (bSingle) {
        for (int i = 0; i < nInsert; ++i)
            table->InsertRow(2);
    } else {
        table->InsertRows(2, nInsert);
    }
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(table->GetRowCount());
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_GrowTable(benchmark::State& state)
{
    double d1000 = 0, d4000 = 0;
    for (auto _ : state) {
        d1000 += GrowTableSeconds(1000, false);
        d4000 += GrowTableSeconds(4000, false);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ms_1000"] = 1000 * d1000 / n;
    state.counters["ms_4000"] = 1000 * d4000 / n;
    state.counters["ratio_4000_1000"] = d4000 / d1000;
}
BENCHMARK(BM_GrowTable)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GrowTableBySingleInserts(benchmark::State& state)
{
    double d = 0;
    for (auto _ : state)
        d += GrowTableSeconds(1000, true);
    state.counters["ms_1000"] = 1000 * d / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GrowTableBySingleInserts)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
