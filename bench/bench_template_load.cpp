// Opening a template of many shapes: 2,400 shapes of eight kinds (static and edit texts,
// rectangles with captions, barcodes, grids, charts, the page's own kinds) on one page.
// The reference run beside it saves the same page to a file; the counter "load/save" is the
// load's time over the save's, both measured in the same iterations.
#include "bench_tempfolder.h"

#include "barcode/pxbarcodeshapeex.h"
#include "chart/fopchartshape.h"
#include "figures/forectshape.h"
#include "figures/fostaticshape.h"
#include "forms/foeditboxshape.h"
#include "grid/fogridshape.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "table/fotableshape.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Fills a grid of 40 columns and 60 rows. It is a multiple of 8, so every slot of the kinds table
// is used equally often, 300 times.
constexpr int kShapes = 2400;

// Puts up to kShapes captioned shapes on the page, going round the kinds table so that
// neighbouring shapes differ in type.
void FurnishPage(CExtTabModel& page)
{
    // Registration comes before the loop because the shapes below are requested by type id alone.
    FORegisterTableShapes();
    FORegisterChartShapes();
    FORegisterGridShapes();
    FORegisterBarcodeShapes();
    FORegisterFigureShapes();
    FORegisterFormShapes();
    // Static text and rectangle each hold two of the eight slots, so a full run asks for 600 of
    // each and 300 of every other kind.
    const int kinds[] = {CFOStaticShape::kTypeId, CFOEditBoxShape::kTypeId, CFORectShape::kTypeId,
                         CPXBarcodeShapeEx::kTypeId, CFOGridShape::kTypeId, CFOPChartShape::kTypeId,
                         CFOStaticShape::kTypeId, CFORectShape::kTypeId};
    for (int i = 0; i < kShapes; ++i) {
        // Cells are 110 by 70 and shapes 100 by 60, which leaves a gap of 10 so that none overlap.
        // Shape 95 is in column 15, row 2, at (1650, 140).
        const int x = (i % 40) * 110, y = (i / 40) * 70;
        CFODrawShape* p = page.CreateAndAddShape(kinds[i % 8], CRect(x, y, x + 100, y + 60), CString());
        if (!p)
            continue;
        p->SetCaption(CString::FromUtf8("Shape " + std::to_string(i)));
        p->SetPropFloat(P_ID_FONT_POINTSIZE, 11.0f);
    }
}

void BM_LoadTemplateOfManyShapes(benchmark::State& state)
{
    // Called before the first manager is made, since its first call also sets the data root.
    const std::string folder = BenchTempFolder("bench-template-load");
    const CString strSaved = CString::FromUtf8(folder + "/many.kbt");
    const CString strCopy = CString::FromUtf8(folder + "/copy.kbt");
    CExtTabModelManager made;
    FurnishPage(*static_cast<CExtTabModel*>(made.NewPage(u"Shapes")));
    // This file is written once, outside the timing. The timed saves go to strCopy, so every load
    // reads the same unchanged input.
    if (!made.SaveToFile(strSaved)) {
        state.SkipWithError("the template was not saved");
        return;
    }
    double dLoad = 0, dSave = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!made.SaveToFile(strCopy)) {
            state.SkipWithError("the template was not saved");
            return;
        }
        // t1 ends the save and starts the load, so making the empty manager counts as load time,
        // while its destruction falls after t2 and enters neither sum.
        const auto t1 = std::chrono::steady_clock::now();
        CExtTabModelManager read;
        if (!read.LoadFromFile(strSaved) || read.GetPageCount() != 1) {
            state.SkipWithError("the template was not read");
            return;
        }
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(read.GetPageAt(0)->GetShapeCount());
        dSave += std::chrono::duration<double>(t1 - t0).count();
        dLoad += std::chrono::duration<double>(t2 - t1).count();
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
    state.counters["load_ms"] = dLoad * 1000 / static_cast<double>(state.iterations());
    state.counters["save_ms"] = dSave * 1000 / static_cast<double>(state.iterations());
    // Both sums cover the same iterations, so no averaging is needed: 0.50 s of loads over 0.25 s
    // of saves gives 2.
    state.counters["load/save"] = dLoad / dSave;
    std::printf("BM_LoadTemplateOfManyShapes: a load takes %.2f times the save of the same template\n",
                dLoad / dSave);
}
BENCHMARK(BM_LoadTemplateOfManyShapes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
