// Edit boxes: a page of 1,000 boxes whose bound texts have three lines, drawn for one record at
// 300 dpi (the budget is 40 ms a record), and one unbroken run of 20,000 characters split into
// the lines of a narrow box (the budget is 5 ms).
#include "coll.h"
#include "dc.h"
#include "forms/foeditboxshape.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "wnd_p.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A page whose bound value of every shape is a three-line text of the current record.
class RecordPage : public CFODataModel {
public:
    int nRecord = 0;
    CString GetShapeBoundValue(CFODrawShape* pShape) override
    {
        CString s;
        s.Format(u"Customer %d-%d\r\n%d Long Street Name\r\nPost code %05d", nRecord, pShape->GetTabOrder(),
                 nRecord % 997, (nRecord * 31) % 100000);
        return s;
    }
};

struct ShapeReleaser {
    void operator()(CFODrawShape* p) const { p->Release(); }
};

void BM_DrawRecordOfEditBoxes(benchmark::State& state)
{
    ui::EnsureApplication();
    RecordPage page;
    std::vector<std::unique_ptr<CFOEditBoxShape, ShapeReleaser>> boxes;
    constexpr int kColumns = 20, kRows = 50, cx = 124, cy = 70;
    for (int i = 0; i < kColumns * kRows; ++i) {
        auto* p = new CFOEditBoxShape;
        p->AddRef();
        const int x = (i % kColumns) * cx, y = (i / kColumns) * cy;
        p->Create(CRect(x, y, x + cx - 4, y + cy - 4));
        p->SetPropFloat(P_ID_FONT_POINTSIZE, 4.5f);  // three lines fit at 300 dpi
        p->SetTabOrder(i);
        p->SetModel(&page);
        boxes.emplace_back(p);
    }
    CImageDC dc(2480, 3508, 300);
    for (auto _ : state) {
        ++page.nRecord;
        for (auto& box : boxes)
            box->OnDraw(&dc);
        dc.Flush();
        benchmark::ClobberMemory();
    }
    state.counters["lines_per_box"] = static_cast<double>(boxes.front()->GetDrawnLineText().size());
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(boxes.size()));
}
BENCHMARK(BM_DrawRecordOfEditBoxes)->Unit(benchmark::kMillisecond);

void BM_SplitLongRunInNarrowBox(benchmark::State& state)
{
    ui::EnsureApplication();
    std::unique_ptr<CFOEditBoxShape, ShapeReleaser> box(new CFOEditBoxShape);
    box->AddRef();
    box->Create(CRect(0, 0, 60, 400));
    CImageDC dc(100, 100);
    dc.SelectObject(box->GetDrawFont(&dc));
    CString strRun;
    for (int i = 0; i < 20000; ++i)
        strRun += static_cast<TCHAR>(u'a' + i % 26);
    CStringArray arLines;
    for (auto _ : state) {
        benchmark::DoNotOptimize(box->BreakTextLines(&dc, strRun, CRect(0, 0, 60, 400), arLines));
    }
    state.counters["lines"] = static_cast<double>(arLines.GetSize());
}
BENCHMARK(BM_SplitLongRunInNarrowBox)->Unit(benchmark::kMillisecond);

}  // namespace
