// Page-down in a virtual grid: each step scrolls one page and paints the rows that came into
// view, asking the callback for their cells. The cost should follow the page, not the number of
// rows: compare 1,000 with 1,000,000.
#include "afxwin.h"
#include "wnd_p.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

void BM_GridPageDown(benchmark::State& state)
{
    ui::EnsureApplication();
    const int rows = static_cast<int>(state.range(0));
    CWnd host;
    host.CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
    CGridCtrl grid;
    grid.Create(CRect(0, 0, 800, 600), &host, 1);
    grid.SetVirtualMode(TRUE);
    grid.SetCallbackFunc([](GV_DISPINFO& info) {
        info.strText.Format(u"%d:%d", info.nRow, info.nCol);
        if (info.nRow % 2)
            info.crBkClr = RGB(240, 240, 255);
    });
    grid.SetColumnCount(6);
    grid.SetRowCount(rows);
    QCoreApplication::processEvents();
    QTableView* v = grid.GetView();
    QScrollBar* bar = v->verticalScrollBar();
    for (auto _ : state) {
        // The page-down key's step; from the end back to the top.
        if (bar->value() >= bar->maximum())
            bar->setValue(0);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        v->viewport()->repaint();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_GridPageDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
