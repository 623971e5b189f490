// Figures on a large page: 10,000 rectangles with shadows and 10,000 arrow heads drawn into a
// 2,000 x 2,000 image, and 5,000 ellipses and 5,000 outline figures (the target is under a
// second for each batch). The pen and brush caches must not grow once the first shape of each
// description has drawn.
#include "dc.h"
#include "figures/foarrowstyles.h"
#include "figures/foblockarrowshapes.h"
#include "figures/foellipseshape.h"
#include "figures/forectshape.h"
#include "property/fogdiobjects.h"
#include "page/fofactory.h"
#include "property/fopropids.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <vector>

namespace {

// Times repeated drawing of fixed batches of shapes into an off-screen image and checks that the
// pen and brush caches keep their size meanwhile. Each benchmark builds its batch, draws it once
// outside the timing so that the caches fill, and notes their counts. The timed loop then draws
// the whole batch and flushes the image, and the counts are compared when it ends. Ellipses and
// outline figures share one drawing routine; rectangles and arrow heads have loops of their own.
constexpr int kBenchCount = 10000;
constexpr int kBenchSide = 2000;

// Gives back a reference instead of deleting, so each shape must get its AddRef before its pointer
// goes into a vector with this deleter.
struct BenchShapeReleaser {
    void operator()(CFODrawShape* p) const { p->Release(); }
};

std::vector<std::unique_ptr<CFORectShape, BenchShapeReleaser>> BenchRectangles()
{
    std::vector<std::unique_ptr<CFORectShape, BenchShapeReleaser>> shapes;
    shapes.reserve(kBenchCount);
    for (int i = 0; i < kBenchCount; ++i) {
        auto* p = new CFORectShape;
        p->AddRef();
        // A grid of 100 columns, 20 pixels apart: shape 250 lands at x = 1000, y = 40. The last
        // one, 9999, starts at 1980, 1980 and ends at 1994, 1992, still inside the image.
        const int x = i % 100 * 20, y = i / 100 * 20;
        p->Create(CRect(x, y, x + 14, y + 12));
        p->SetBkColor(i % 2 ? 0x40C0FF : 0xC08040);
        p->SetPropBool(P_ID_SHADOW, TRUE);
        p->SetPropInt(P_ID_SHADOW_BRUSHTYPE, 1);
        shapes.emplace_back(p);
    }
    return shapes;
}

// Fails the run when drawing made new pens or brushes.
void BenchCheckCaches(benchmark::State& state, int nPens, int nBrushes)
{
    // The differences are reported even when they are zero; the check below turns a non-zero one
    // into a failed run.
    state.counters["new_pens"] = FOGetPenCache()->GetCount() - nPens;
    state.counters["new_brushes"] = FOGetBrushCache()->GetCount() - nBrushes;
    if (FOGetPenCache()->GetCount() != nPens || FOGetBrushCache()->GetCount() != nBrushes)
        state.SkipWithError("drawing made new GDI objects after the first of each description");
}

void BM_RectanglesWithShadows(benchmark::State& state)
{
    auto shapes = BenchRectangles();
    CImageDC dc(kBenchSide, kBenchSide);
    for (auto& p : shapes)
        p->OnDraw(&dc);  // the first draw of each description makes its objects
    // Must be read after the first draw and before the loop: read earlier, the objects of the
    // first draw would count as new.
    const int nPens = FOGetPenCache()->GetCount(), nBrushes = FOGetBrushCache()->GetCount();
    for (auto _ : state) {
        for (auto& p : shapes)
            p->OnDraw(&dc);
        dc.Flush();
    }
    BenchCheckCaches(state, nPens, nBrushes);
    state.SetItemsProcessed(state.iterations() * kBenchCount);
}
BENCHMARK(BM_RectanglesWithShadows)->Unit(benchmark::kMillisecond);

void BM_ArrowHeads(benchmark::State& state)
{
    std::vector<std::unique_ptr<CFOBaseEndObject>> arrows;
    arrows.reserve(kBenchCount);
    for (int i = 0; i < kBenchCount; ++i) {
        // Styles run from 1 to kFOArrowStyleCount and then start again at 1; 0 is never passed.
        arrows.emplace_back(FONewArrowObject(1 + i % kFOArrowStyleCount));
        arrows.back()->m_nLength = 8;
        arrows.back()->m_nWidth = 6;
        arrows.back()->SetLineColor(i % 2 ? 0x000080 : 0x008000);
    }
    CImageDC dc(kBenchSide, kBenchSide);
    // Shared by the first draw and the timed loop, so both ask for exactly the same pens and
    // brushes.
    const auto drawAll = [&]() {
        for (int i = 0; i < kBenchCount; ++i) {
            const int x = i % 100 * 20 + 16, y = i / 100 * 20 + 10;
            // The second point lies 12 to the left and -3 to 3 up or down, which gives seven
            // slopes. Arrow 6 goes from (136, 10) to (124, 13).
            arrows[static_cast<std::size_t>(i)]->SetDirectionPointsXY(x, y, x - 12, y + (i % 7) - 3);
            arrows[static_cast<std::size_t>(i)]->Draw(&dc);
        }
    };
    drawAll();
    const int nPens = FOGetPenCache()->GetCount(), nBrushes = FOGetBrushCache()->GetCount();
    for (auto _ : state) {
        drawAll();
        dc.Flush();
    }
    BenchCheckCaches(state, nPens, nBrushes);
    state.SetItemsProcessed(state.iterations() * kBenchCount);
}
BENCHMARK(BM_ArrowHeads)->Unit(benchmark::kMillisecond);

// Draws the batch once to make each description's objects, then measures whole batches.
void BenchDrawShapes(benchmark::State& state, std::vector<std::unique_ptr<CFODrawShape, BenchShapeReleaser>>& shapes)
{
    CImageDC dc(kBenchSide, kBenchSide);
    for (auto& p : shapes)
        p->OnDraw(&dc);
    const int nPens = FOGetPenCache()->GetCount(), nBrushes = FOGetBrushCache()->GetCount();
    for (auto _ : state) {
        for (auto& p : shapes)
            p->OnDraw(&dc);
        dc.Flush();
    }
    BenchCheckCaches(state, nPens, nBrushes);
    // The item count comes from the vector, so batches of other sizes still report a correct rate.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(shapes.size()));
}

constexpr int kBenchHalf = 5000;

void BM_Ellipses(benchmark::State& state)
{
    std::vector<std::unique_ptr<CFODrawShape, BenchShapeReleaser>> shapes;
    for (int i = 0; i < kBenchHalf; ++i) {
        // The cast gives both branches of the conditional one type, the base pointer; the second
        // branch converts to it implicitly.
        CFODrawShape* p = i % 2 ? static_cast<CFODrawShape*>(new CFOEllipseShape) : new CFOEllipseShape2;
        p->AddRef();
        const int x = i % 70 * 28, y = i / 70 * 28;
        p->Create(CRect(x, y, x + 24, y + 18));
        // Class goes by i % 2 and colour by i % 3, so the pattern repeats every six shapes and
        // both classes occur in both colours.
        p->SetBkColor(i % 3 ? 0x40C0FF : 0xC08040);
        shapes.emplace_back(p);
    }
    BenchDrawShapes(state, shapes);
}
BENCHMARK(BM_Ellipses)->Unit(benchmark::kMillisecond);

void BM_OutlineFigures(benchmark::State& state)
{
    static const int kTypes[] = {51, 55, 229, 56, 58, 59, 60, 68, 54, 71, 70, 69,
                                 62, 63, 64, 65, 66, 67, 61, 57, 53, 52};
    std::vector<std::unique_ptr<CFODrawShape, BenchShapeReleaser>> shapes;
    for (int i = 0; i < kBenchHalf; ++i) {
        // The index wraps at the table's own size, so a type added to the table is drawn too. With
        // 22 entries, an even number, a type meets the same colour each time round.
        CFODrawShape* p = FONewShapeOfType(kTypes[i % std::size(kTypes)]);
        p->AddRef();
        const int x = i % 70 * 28, y = i / 70 * 28;
        p->Create(CRect(x, y, x + 24, y + 20));
        p->SetBkColor(i % 2 ? 0x40C0FF : 0xC08040);
        shapes.emplace_back(p);
    }
    BenchDrawShapes(state, shapes);
}
BENCHMARK(BM_OutlineFigures)->Unit(benchmark::kMillisecond);

}  // namespace
