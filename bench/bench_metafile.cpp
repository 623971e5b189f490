// Playing a metafile picture of 20,000 records into a page image (2480 x 3508, A4 at 300 dpi),
// and a page of 100 metafile shapes of 2,000 records each. The records are converted and parsed
// once, when a picture is first drawn; every later draw only plays.
#include "picture/fometafileshapes.h"
#include "picture/foimagemetafile.h"

#include "dc.h"
#include "file.h"
#include "gdiobj.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

void Put16(std::vector<BYTE>& v, unsigned x)
{
    v.push_back(BYTE(x));
    v.push_back(BYTE(x >> 8));
}

void Record(std::vector<BYTE>& v, unsigned fn, std::initializer_list<unsigned> params)
{
    const unsigned words = 3 + unsigned(params.size());
    Put16(v, words & 0xFFFF);
    Put16(v, words >> 16);
    Put16(v, fn);
    for (unsigned p : params)
        Put16(v, p);
}

// A placeable metafile of that many records: 16 brushes, then selections, rectangles and
// ellipses over a 2100 x 2970 unit page (0.1 mm).
std::vector<BYTE> MakeWmf(int nRecords = 20000)
{
    std::vector<BYTE> v;
    const unsigned header[] = {0xCDD7, 0x9AC6, 0, 0, 0, 2100, 2970, 254, 0, 0, 0};
    for (unsigned h : header)
        Put16(v, h);
    const std::size_t meta = v.size();
    for (unsigned h : {1u, 9u, 0x300u, 0u, 0u, 16u, 0u, 0u, 0u})
        Put16(v, h);
    Record(v, 0x020B, {0, 0});
    Record(v, 0x020C, {2970, 2100});
    for (unsigned i = 0; i < 16; ++i)
        Record(v, 0x02FC, {0, ((i * 15) & 0xFF) | (((i * 40) & 0xFF) << 8), (i * 70) & 0xFF, 0});
    int records = 18;
    for (unsigned i = 0; records < nRecords - 1; ++i) {
        const unsigned x = (i * 37) % 2000, y = (i * 53) % 2900;
        Record(v, 0x012D, {i % 16});
        Record(v, i % 2 ? 0x0418 : 0x041B, {y + 60, x + 90, y, x});
        records += 2;
    }
    Record(v, 0, {});
    const std::size_t words = (v.size() - meta) / 2;
    v[meta + 6] = BYTE(words), v[meta + 7] = BYTE(words >> 8), v[meta + 8] = BYTE(words >> 16),
    v[meta + 9] = BYTE(words >> 24);
    return v;
}

void BM_MetafileDrawPage(benchmark::State& state)
{
    GdiEnsureApplication();
    const std::vector<BYTE> wmf = MakeWmf();
    CMemFile file(wmf.data(), UINT(wmf.size()));
    CFOImageMetaFile picture;
    if (!picture.ReadFromFile(file)) {
        state.SkipWithError("the metafile was not read");
        return;
    }
    CImageDC page(2480, 3508, 300);
    const CRect target(0, 0, 2480, 3508);
    picture.Draw(&page, target, 10);  // parses the picture
    for (auto _ : state) {
        picture.Draw(&page, target, 10);
        page.Flush();
    }
    state.counters["records"] = 20000;
}
BENCHMARK(BM_MetafileDrawPage)->Unit(benchmark::kMillisecond);

// 100 enhanced-metafile shapes of 2,000 records in a 10 x 10 grid on an A4 page at 300 dpi;
// the time per iteration is the whole page, the counter the time of one shape.
void BM_MetafileShapesPage(benchmark::State& state)
{
    GdiEnsureApplication();
    const std::vector<BYTE> wmf = MakeWmf(2000);
    std::vector<BYTE> emf;
    FOPlaceableHeader header;
    std::copy(wmf.begin(), wmf.begin() + 22, header.bytes);
    if (!FOWinMetaFileToEnh(wmf.data() + 22, wmf.size() - 22, &header, emf)) {
        state.SkipWithError("the metafile was not converted");
        return;
    }
    std::vector<CFOEMFShape*> shapes;
    for (int i = 0; i < 100; ++i) {
        auto* pShape = new CFOEMFShape;
        pShape->AddRef();
        pShape->Create(CRect(0, 0, 10, 10));
        auto* pPicture = new CFOImageMetaFile;
        pPicture->SetEnhMetaFileBits(emf);
        if (!pShape->SetMetafile(pPicture))
            delete pPicture;
        const int x = (i % 10) * 240 + 20, y = (i / 10) * 340 + 20;
        pShape->SetPosition(CRect(x, y, x + 220, y + 320));
        shapes.push_back(pShape);
    }
    CImageDC page(2480, 3508, 300);
    for (CFOEMFShape* pShape : shapes)
        pShape->OnDraw(&page);  // parses each picture
    for (auto _ : state) {
        for (CFOEMFShape* pShape : shapes)
            pShape->OnDraw(&page);
        page.Flush();
    }
    state.counters["seconds_per_shape"] = benchmark::Counter(
        double(state.iterations()) * 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (CFOEMFShape* pShape : shapes)
        pShape->Release();
}
BENCHMARK(BM_MetafileShapesPage)->Unit(benchmark::kMillisecond);

}  // namespace
