// Tables: a 20 x 50 table whose cells take the values of each record, drawn into an A4 page at
// 300 dpi (the budget is 30 ms a record; twice the rows may take at most 2.2 times as long),
// and the HTML of a table of 1,000 cells (the budget is 5 ms).
#include "coll.h"
#include "dc.h"
#include "page/fodatamodel.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "wnd_p.h"

#include <benchmark/benchmark.h>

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

}  // namespace
