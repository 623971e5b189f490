// The tab strip with icons laid out and painted with 200 tabs, and a Shift+click in the
// multi-selection tree selecting 10,000 visible items (targets: under 16 ms and 50 ms).
#include "afxwin.h"
#include "controls/zeltreectrlex.h"
#include "support/foglobals.h"
#include "tabs/fotabctrl.h"
#include "wnd_p.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// The strip is filled once outside the loop; a pass measures only a new layout and a full paint of
// the tabs already there.
void BM_TabStripLayoutAndPaint(benchmark::State& state)
{
    ui::EnsureApplication();
    FOInitGlobals(nullptr, 1);
    CWnd host;
    host.CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1600, 60), nullptr, 0);
    CFOTabWndBuddy strip;
    strip.Create(WS_VISIBLE | CFOTabWndBuddy::kTop, CRect(0, 0, 1600, 40), &host, 52514);
    const int tabs = static_cast<int>(state.range(0));
    for (int i = 0; i < tabs; ++i) {
        CString strCaption;
        strCaption.Format(u"Folder %d", i);
        strip.AppendTab(nullptr, strCaption, nullptr);
    }
    strip.SelectTab(tabs / 2);
    for (auto _ : state) {
        strip.RecalcLayout();
        // UpdateWindow paints only what is marked invalid, so without this call the passes after
        // the first would have nothing to draw. FALSE asks for no background erase.
        strip.Invalidate(FALSE);
        strip.UpdateWindow();
    }
    state.counters["tabs"] = tabs;
}
BENCHMARK(BM_TabStripLayoutAndPaint)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_TreeShiftClick(benchmark::State& state)
{
    ui::EnsureApplication();
    CWnd host;
    host.CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 600), nullptr, 0);
    CZelTreeCtrlEx tree;
    tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 600), &host, 1);
    const int items = static_cast<int>(state.range(0));
    HTREEITEM hFirst = nullptr, hLast = nullptr;
    for (int i = 0; i < items; ++i) {
        CString strText;
        strText.Format(u"Item %d", i);
        hLast = tree.InsertItem(strText);
        // Only the first insert sets hFirst, while hLast moves on with each one, so the two end up
        // as the ends of the whole list.
        if (!hFirst)
            hFirst = hLast;
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // The plain click goes back to the first item, so that the Shift+click after it spans the
        // full list in every pass. Both clicks are timed.
        tree.ClickSelect(hFirst, 0, CPoint(0, 0));
        tree.ClickSelect(hLast, MK_SHIFT, CPoint(0, 0));
    }
    // Read once after the timing, as a check on the work done: a range over the whole list gives
    // 10000 for Arg(10000).
    state.counters["selected"] = tree.CountSelected();
}
BENCHMARK(BM_TreeShiftClick)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
