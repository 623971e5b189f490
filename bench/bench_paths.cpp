// Paths and lines: a 10,000-point curved path loaded, drawn, hit-tested and edited by one point
// insertion and deletion (each under 10 ms); 10,000 lines with end arrows drawn (under 0.5 s).
#include "archive.h"
#include "dc.h"
#include "file.h"
#include "lines/folineshape.h"
#include "lines/fopathshape.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPathBenchPoints = 10000;
// Both drawings fit this square: the path's points reach at most x 1998 and y 1700, the lines x
// 1996 and y 1992.
constexpr int kPathBenchSide = 2000;

// Gives back the reference that PathBenchNew took. The shapes are reference counted, so the
// pointer releases its shape instead of deleting it.
struct PathBenchReleaser {
    void operator()(CFODrawShape* p) const { p->Release(); }
};

template <class T>
using PathBenchPtr = std::unique_ptr<T, PathBenchReleaser>;

template <class T>
PathBenchPtr<T> PathBenchNew()
{
    auto* p = new T;
    p->AddRef();
    return PathBenchPtr<T>(p);
}

// An open zig-zag of curve segments over the page: anchors every third point.
PathBenchPtr<CFOPathShape> PathBenchLargePath()
{
    std::vector<POINT> points(kPathBenchPoints);
    std::vector<BYTE> flags(kPathBenchPoints);
    for (int i = 0; i < kPathBenchPoints; ++i) {
        // Rows of 1,000 points, 2 apart in x and 180 apart in y, each point lowered by 0, 40 or
        // 80: point 1001 lands at (2, 260).
        points[i] = POINT{i % 1000 * 2, i / 1000 * 180 + (i % 3) * 40};
        flags[i] = i % 3 == 0 ? FOP_POINT_JOINT : FOP_POINT_CONTROL;
    }
    // 9999 is a multiple of three, so the loop has marked the last point as a joint; the open path
    // ends there, with no further curve to join.
    flags[kPathBenchPoints - 1] = FOP_POINT_NORMAL;
    auto p = PathBenchNew<CFOPathShape>();
    p->CreateFromPointList(points.data(), flags.data(), kPathBenchPoints, FALSE);
    p->SetStartArrowType(3);
    p->SetEndArrowType(3);
    p->UpdateCursor();
    return p;
}

std::vector<BYTE> PathBenchStored(CFOPathShape& path)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        path.Serialize(ar);
        // Closed before the bytes are taken: an archive buffers its writes, and the file could
        // still lack the tail.
        ar.Close();
    }
    return file.GetBytes();
}

void BM_PathLoad(benchmark::State& state)
{
    auto path = PathBenchLargePath();
    const std::vector<BYTE> bytes = PathBenchStored(*path);
    for (auto _ : state) {
        auto back = PathBenchNew<CFOPathShape>();
        // A new file for each pass, since loading moves the read position to the end of the data.
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        back->Serialize(ar);
        back->UpdateBounds();
        benchmark::DoNotOptimize(back->GetPointCount());
    }
}
BENCHMARK(BM_PathLoad)->Unit(benchmark::kMillisecond);

void BM_PathDraw(benchmark::State& state)
{
    auto path = PathBenchLargePath();
    CImageDC dc(kPathBenchSide, kPathBenchSide);
    for (auto _ : state) {
        path->OnDraw(&dc);
        dc.Flush();
    }
}
BENCHMARK(BM_PathDraw)->Unit(benchmark::kMillisecond);

void BM_PathHitTest(benchmark::State& state)
{
    auto path = PathBenchLargePath();
    // The tested point lies 3 pixels from the path's last control point, (1996, 1700), at the far
    // end of the point list. Counting the hits keeps every result in use.
    int nHits = 0;
    for (auto _ : state)
        nHits += path->HitTestOutline(CPoint(1999, 1700), 2) != nullptr;
    benchmark::DoNotOptimize(nHits);
}
BENCHMARK(BM_PathHitTest)->Unit(benchmark::kMillisecond);

void BM_PathInsertAndDeletePoint(benchmark::State& state)
{
    auto path = PathBenchLargePath();
    for (auto _ : state) {
        const int nAnchor = path->InsertPathPointAt(1500, CPoint(1000, 900), TRUE, FALSE, FALSE);
        benchmark::DoNotOptimize(nAnchor);
        // Each pass has to take out what it put in, or later passes would time a longer path. The
        // index is fixed, not taken from nAnchor, so it must be kept in step with the insertion
        // above; 4503 is 3 * 1501, an anchor's place.
        path->RemovePathPoint(4503);
    }
}
BENCHMARK(BM_PathInsertAndDeletePoint)->Unit(benchmark::kMillisecond);

void BM_LinesWithEndArrows(benchmark::State& state)
{
    std::vector<PathBenchPtr<CFOLineShape>> lines;
    lines.reserve(kPathBenchPoints);
    for (int i = 0; i < kPathBenchPoints; ++i) {
        auto p = PathBenchNew<CFOLineShape>();
        const int x = i % 100 * 20, y = i / 100 * 20;
        const POINT points[2] = {{x, y}, {x + 16, y + 12}};
        p->SetPointsAndCreate(points, 2);
        p->SetEndArrowType(1 + i % 39);
        p->UpdateCursor();
        lines.push_back(std::move(p));
    }
    CImageDC dc(kPathBenchSide, kPathBenchSide);
    for (auto _ : state) {
        for (auto& p : lines)
            p->OnDraw(&dc);
        dc.Flush();
    }
    state.SetItemsProcessed(state.iterations() * kPathBenchPoints);
}
BENCHMARK(BM_LinesWithEndArrows)->Unit(benchmark::kMillisecond);

}  // namespace
