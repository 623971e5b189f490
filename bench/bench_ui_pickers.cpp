// Opening the colour picker's popup: layout, palettes and the first paint, then closing it.
// It should stay under 16 ms.
#include "afxwin.h"
#include "pickers/focolorpicker.h"
#include "support/foglobals.h"
#include "wnd_p.h"

#include <benchmark/benchmark.h>

namespace {

void BM_OpenColorPopup(benchmark::State& state)
{
    ui::EnsureApplication();
    static const bool s_init = [] {
        FOInitGlobals(nullptr, 1);
        return true;
    }();
    (void)s_init;
    CWnd dialog;
    dialog.CreateEx(0, nullptr, u"bench", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0);
    FOPDropDownColorPickerButton button;
    button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 30), &dialog, 21);
    for (auto _ : state) {
        button.DropDown();
        button.GetPopup().UpdateWindow();
        button.GetPopup().Cancel();
    }
}
BENCHMARK(BM_OpenColorPopup)->Unit(benchmark::kMillisecond);

}  // namespace
