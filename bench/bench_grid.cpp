// Grids: drawing a grid of 100 and of 100,000 rows, scrolled to the middle, into a 96-dpi image
// (only the visible rows are drawn: the large grid stays within 20 % of the small one), and
// sorting 100,000 rows by a text column (the budget is 300 ms).
#include "dc.h"
#include "grid/fopnewgridshape.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct GridReleaser {
    void operator()(CFOPNewGridShape* p) const { p->Release(); }
};
using GridPtr = std::unique_ptr<CFOPNewGridShape, GridReleaser>;

GridPtr MakeBenchGrid(int nRows)
{
    auto* p = new CFOPNewGridShape;
    p->AddRef();
    std::vector<FOPGridColumnDesc> columns = {
        {FOP_GRID_INTEGER, CString(u"N"), 60, 2}, {FOP_GRID_TEXT, CString(u"Name"), 140, 3},
        {FOP_GRID_NUMBER, CString(u"Amount"), 100, 2}, {FOP_GRID_TEXT, CString(u"Note"), 200, 3}};
    p->CreateWithColumns(CRect(0, 0, 600, 400), CString(u"Bench"), columns, nRows);
    for (int r = 0; r < nRows; ++r) {
        const int k = static_cast<int>((static_cast<long long>(r) * 7919) % nRows);
        p->GetCell(r, 0)->SetNumber(r);
        CString s;
        s.Format(u"name %06d", k);
        p->GetCell(r, 1)->SetText(s);
        p->GetCell(r, 2)->SetDouble(k * 1.25);
        p->GetCell(r, 3)->SetText(r % 2 ? CString(u"odd") : CString(u"EVEN"));
    }
    p->RecalcLayout();
    p->SetScrollPosition(CPoint(0, nRows * p->m_nRowHeight / 2));
    p->RecalcLayout();
    return GridPtr(p);
}

void BM_DrawGrid(benchmark::State& state)
{
    GridPtr grid = MakeBenchGrid(static_cast<int>(state.range(0)));
    CImageDC dc(620, 420);
    for (auto _ : state)
        grid->OnDraw(&dc);
}
BENCHMARK(BM_DrawGrid)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortGridByText(benchmark::State& state)
{
    GridPtr grid = MakeBenchGrid(100000);
    int nDirection = 1;
    for (auto _ : state) {
        grid->SetSortColumn(1, nDirection);
        nDirection = 3 - nDirection;
    }
}
BENCHMARK(BM_SortGridByText)->Unit(benchmark::kMillisecond);

}  // namespace
