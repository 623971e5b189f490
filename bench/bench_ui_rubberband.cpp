// Rubber band feedback on a window: per mouse move the old band is erased and the new one drawn
// through a client DC (the XOR overlay), and the window is painted. The cost should follow the
// band, not the window: compare the sizes.
#include "afxwin.h"
#include "wnd_p.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

class Canvas : public CWnd {
public:
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(250, 250, 245));
    }
};

void Band(CWnd& w, const CRect& r)
{
    CClientDC dc(&w);
    dc.SetROP2(R2_NOT);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&r);
}

void BM_RubberBandMove(benchmark::State& state)
{
    ui::EnsureApplication();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Canvas w;
    w.CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
    w.UpdateWindow();
    QCoreApplication::processEvents();
    const CPoint anchor(100, 100);
    CRect band(anchor, CSize(1, 1));
    Band(w, band);
    int step = 0;
    for (auto _ : state) {
        // The pointer moves along a diagonal and back, as a drag does.
        const int d = 20 + (step++ % 400);
        CRect next(anchor, CSize(d, d * 2 / 3));
        Band(w, band);  // erase
        Band(w, next);  // draw
        band = next;
        QCoreApplication::processEvents();  // the window's paint of what changed
    }
    Band(w, band);
}
BENCHMARK(BM_RubberBandMove)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

}  // namespace
