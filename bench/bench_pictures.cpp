// Image controls: one per record over 10,000 records that cycle through 10 pictures, drawn at
// 300 dpi. Reports records per second and the pictures decoded, which should be one for each
// change of the resolved path.
#include "bench_tempfolder.h"
#include "dc.h"
#include "page/fodatamodel.h"
#include "vdp/pxpictureshapes.h"
#include "wnd_p.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 10000;
constexpr int kPictures = 10;

// The bound value of the image control names the record's picture.
class PicturePage : public CFODataModel {
public:
    int nRecord = 0;
    std::string folder;
    CString GetShapeBoundValue(CFODrawShape*) override
    {
        return CString::FromUtf8(folder + "/pic" + std::to_string(nRecord % kPictures) + ".png");
    }
};

void BM_ImageControlPerRecord(benchmark::State& state)
{
    ui::EnsureApplication();
    const std::string& dir = BenchTempFolder("bench_pictures");
    for (int i = 0; i < kPictures; ++i) {
        QImage img(320, 240, QImage::Format_ARGB32);
        img.fill(qRgb(20 * i, 255 - 20 * i, 128));
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        img.save(QString::fromStdString(dir + "/pic" + std::to_string(i) + ".png"), "PNG");
    }
    PicturePage page;
    page.folder = dir;
    auto* pImage = new CPXImageControl;
    pImage->AddRef();
    pImage->Create(CRect(0, 0, 600, 450));
    pImage->SetModel(&page);
    CImageDC dc(620, 470, 300);
    dc.m_bPrinting = TRUE;
    const auto nDecodesBefore = FOGetPictureDecodeCount();
    long long nDrawn = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRecords; ++r) {
            page.nRecord = r;
            pImage->OnDraw(&dc);
        }
        nDrawn += kRecords;
    }
    state.counters["records/s"] = benchmark::Counter(double(nDrawn), benchmark::Counter::kIsRate);
    state.counters["decodes/record"] = double(FOGetPictureDecodeCount() - nDecodesBefore) / double(nDrawn);
    pImage->SetModel(nullptr);
    pImage->Release();
}
BENCHMARK(BM_ImageControlPerRecord)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
