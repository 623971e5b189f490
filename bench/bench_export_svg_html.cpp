// Page export as text: the SVG document of a page of 500 shapes, in pages per second.
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

#include <benchmark/benchmark.h>

namespace {

// A page of 500 rectangles with varied fills, line widths and dash styles.
void FillExportPage(CFODataModel& page)
{
    page.SetCanvasSize(CRect(0, 0, 2000, 2500));
    for (int i = 0; i < 500; ++i) {
        auto* pShape = new CFODrawShape;
        const int x = (i % 20) * 100, y = (i / 20) * 100;
        FOPPointList points;
        points.Add(CPoint(x, y));
        points.Add(CPoint(x + 80, y));
        points.Add(CPoint(x + 80, y + 60));
        points.Add(CPoint(x, y + 60));
        pShape->CreateFromPoints(points);
        pShape->SetPropColor(P_ID_BK_COLOR, RGB(i % 256, (i * 7) % 256, (i * 13) % 256));
        pShape->SetPropInt(P_ID_BURSHTYPE, i % 3);
        pShape->SetPropInt(P_ID_LINE_WIDTH, 1 + i % 4);
        pShape->SetPropInt(P_ID_PEN_STYLE, i % 5);
        pShape->SetModel(&page);
        page.GetShapeList()->AddRefAppend(pShape);
    }
}

void BM_SvgTextOfPage(benchmark::State& state)
{
    CFODataModel page;
    FillExportPage(page);
    for (auto _ : state) {
        CString text = page.GetSvgDocumentText();
        benchmark::DoNotOptimize(text);
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SvgTextOfPage)->Unit(benchmark::kMillisecond);

// The HTML blocks of a page of 500 shapes: texts, rectangles, lines and picture links (no
// picture files are drawn), in pages per second.
void BM_HtmlTextOfPage(benchmark::State& state)
{
    CFODataModel page;
    FillExportPage(page);
    static constexpr int kTypes[4] = {2, 30, 24, 615};
    FOPContainer* pShapes = page.GetShapeList();
    for (ULONG i = 0; i < pShapes->GetCount(); ++i) {
        auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i));
        pShape->SetShapeType(kTypes[i % 4]);
        pShape->SetWithLabel(1);
        CString strCaption;
        strCaption.Format(u"C:\\pics\\Shape <%d> & text.png", static_cast<int>(i));
        pShape->SetCaption(strCaption);
    }
    FOHtmlExportContext context;
    context.strLinkFolder = u"site";
    for (auto _ : state) {
        CString text;
        for (ULONG i = 0; i < pShapes->GetCount(); ++i) {
            context.nShapeNumber = static_cast<int>(i) + 1;
            text += static_cast<CFODrawShape*>(pShapes->GetObject(i))->GetHtmlDiv(context);
        }
        benchmark::DoNotOptimize(text);
    }
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HtmlTextOfPage)->Unit(benchmark::kMillisecond);

}  // namespace
