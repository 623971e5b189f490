// The Layer List on a page of 1,000 layers and 100,000 shapes: the dialog opens (columns, rows
// and every layer's shape count from one pass over the shapes) in under 200 ms.
#include "afxwin.h"
#include "core/foviewcore.h"
#include "dialogs/folayerdlg.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"
#include "shape/folayer.h"
#include "support/foglobals.h"
#include "wnd_p.h"

#include <benchmark/benchmark.h>

namespace {

class BenchLayerCore : public CFOViewCore {
public:
    void SetCanvasCursor(int) override {}
    void SetStandardCursor(int) override {}
};

void BM_LayerListOpens(benchmark::State& state)
{
    ui::EnsureApplication();
    static const bool s_init = [] {
        FOInitGlobals(nullptr, 1);
        return true;
    }();
    (void)s_init;
    CFODataModel page;
    std::vector<int> ids;
    for (int i = 0; i < 1000; ++i) {
        CString strName;
        strName.Format(u"Layer%d", i + 1);
        ids.push_back(page.NewLayer(strName, -1)->m_nLayerId);
    }
    for (int i = 0; i < 100000; ++i) {
        auto* pShape = new CFODrawShape;
        pShape->SetLayerId(ids[static_cast<size_t>(i % 1000)]);
        page.AddShape(pShape);
    }
    BenchLayerCore core;
    core.AttachModel(&page);
    for (auto _ : state) {
        CFOLayerListDlg dlg(&page, &core);
        dlg.Create(CFOLayerListDlg::IDD);
        benchmark::DoNotOptimize(dlg.GetList().GetItemCount());
        dlg.DestroyWindow();
    }
}
BENCHMARK(BM_LayerListOpens)->Unit(benchmark::kMillisecond);

}  // namespace
