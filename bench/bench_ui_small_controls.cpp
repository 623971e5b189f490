// The check list filled with 10,000 rows of 5 columns and scrolled a page at a time (target:
// under 16 ms a page), and a font combo box filled from 500 families (target: under 200 ms).
#include "afxwin.h"
#include "controls/fochecklistctrl.h"
#include "controls/fofontcombobox.h"
#include "support/foglobals.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

// Each pass builds a new list, fills it and destroys it at the end of the loop body, so creation
// and teardown count in the time as well as the inserts. With 10,000 rows a pass makes 40,000
// SetCellCheck calls.
void BM_CheckListFill(benchmark::State& state)
{
    ui::EnsureApplication();
    FOInitGlobals(nullptr, 1);
    CWnd host;
    host.CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CFOCheckListCtrl list;
        list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host, 1);
        for (int c = 0; c < 5; ++c)
            list.InsertColumn(c, u"Column", LVCFMT_LEFT, 100);
        for (int r = 0; r < rows; ++r) {
            CString strText;
            strText.Format(u"Layer %d", r);
            list.AddItem(r, strText);
            // Column 0 carries the row's text, so the checks start at column 1; r % 2 passes 1 for
            // odd rows and 0 for even ones.
            for (int c = 1; c < 5; ++c)
                list.SetCellCheck(r, c, r % 2);
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CheckListFill)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CheckListScrollPage(benchmark::State& state)
{
    ui::EnsureApplication();
    FOInitGlobals(nullptr, 1);
    CWnd host;
    host.CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
    CFOCheckListCtrl list;
    list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host, 1);
    for (int c = 0; c < 5; ++c)
        list.InsertColumn(c, u"Column", LVCFMT_LEFT, 100);
    for (int r = 0; r < 10000; ++r) {
        list.AddItem(r, u"Layer");
        for (int c = 1; c < 5; ++c)
            list.SetCellCheck(r, c, r % 2);
    }
    auto* t = qobject_cast<QTreeWidget*>(list.GetWidget());
    // Events queued by the fill are handled here, before the loop, so that the first timed page
    // does not pay for them.
    QCoreApplication::processEvents();
    QScrollBar* bar = t->verticalScrollBar();
    for (auto _ : state) {
        // A page that would pass the end goes back to the top instead. With a page step of 20 and
        // a maximum of 9980, 9960 still moves to 9980, and the next pass returns to 0.
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        // repaint() draws at once; update() would only queue a paint, and this loop runs no event
        // processing to deliver it.
        t->viewport()->repaint();
    }
}
BENCHMARK(BM_CheckListScrollPage)->Unit(benchmark::kMillisecond);

void BM_FontComboFirstFill(benchmark::State& state)
{
    ui::EnsureApplication();
    FOInitGlobals(nullptr, 1);
    CWnd host;
    host.CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0);
    const int families = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CFOFontComboBox box;
        box.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 300), &host, 1);
        box.ClearItems();
        // This list is global and outlives the box, so it is emptied in every pass, with the clock
        // stopped, to keep one pass from leaning on what the previous one left.
        FOGetGlobalResources().FreeObjectList();
        state.ResumeTiming();
        for (int i = 0; i < families; ++i) {
            LOGFONT lf{};
            // The numbers run down, from Family 500 to Family 1 for 500 families, so the sorted
            // box does not receive its names already in order.
            const CString strFace = CString(u"Family ") + CString(std::to_string(families - i).c_str());
            // copy_n copies no terminator; the zeroed lf supplies it, as long as the name is
            // shorter than lfFaceName.
            std::copy_n(strFace.GetString(), strFace.GetLength(), lf.lfFaceName);
            box.AddFont(&lf, TRUETYPE_FONTTYPE, u"");
        }
        box.FillFontList();
    }
    state.counters["families"] = families;
}
BENCHMARK(BM_FontComboFirstFill)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
