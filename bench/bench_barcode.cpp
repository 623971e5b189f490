// Barcode shapes taking a new value per record and drawing at 300 dpi, beside zint alone
// (encode and raster buffer at the same pixel size) on the same 10,000 values in the same run.
// Counters: records/s of the shapes and of zint alone, and their ratio (the shapes should stay
// within 1.5 times zint's own cost). A redraw of an unchanged value must not call zint.
#include "barcode/pxbarcodeshapeex.h"
#include "vdp/fopbarcodeshape.h"
#include "dc.h"
#include "gdiobj.h"

#include <benchmark/benchmark.h>

#include <zint.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kValues = 10000;
// Pixels at 300 dpi: a Code 128 of 1.5 x 0.5 inch and a QR Code of 0.75 inch.
const CRect kCode128(0, 0, 450, 150);
const CRect kQr(500, 0, 725, 225);

std::vector<std::string> Values(const char* pszPrefix)
{
    std::vector<std::string> v;
    v.reserve(kValues);
    for (int i = 0; i < kValues; ++i)
        v.push_back(pszPrefix + std::to_string(100000 + i * 7));
    return v;
}

CPXBarcodeShapeEx* NewShape(int nSymbologyId, const CRect& rc)
{
    auto* p = new CPXBarcodeShapeEx;
    p->AddRef();
    p->Create(rc);
    p->SetSymbologyById(nSymbologyId);
    return p;
}

// zint alone: encode and rasterise at about the shape's pixels per module.
void BareZint(int nSymbology, const std::string& value, float fScale)
{
    zint_symbol* z = ZBarcode_Create();
    z->symbology = nSymbology;
    z->scale = fScale;
    z->show_hrt = nSymbology == BARCODE_CODE128 ? 1 : 0;
    ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
    ZBarcode_Buffer(z, 0);
    benchmark::DoNotOptimize(z->bitmap);
    ZBarcode_Delete(z);
}

void BM_ShapesBesideZint(benchmark::State& state)
{
    GdiEnsureApplication();
    const std::vector<std::string> orders = Values("A-");
    const std::vector<std::string> names = Values("Name ");
    CPXBarcodeShapeEx* pCode128 = NewShape(32, kCode128);
    CPXBarcodeShapeEx* pQr = NewShape(77, kQr);
    CImageDC dc(740, 240, 300);
    // Pixels per module at these sizes (zint's raster scale is half of it).
    const float fCode128Scale = 450.0f / (2 * 90), fQrScale = 225.0f / (2 * 25);
    double dShapes = 0, dZint = 0;
    long nRecords = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) {
            const Clock::time_point t0 = Clock::now();
            pCode128->SetValueText(CString::FromUtf8(orders[static_cast<std::size_t>(i)]));
            pQr->SetValueText(CString::FromUtf8(names[static_cast<std::size_t>(i)]));
            pCode128->OnDraw(&dc);
            pQr->OnDraw(&dc);
            const Clock::time_point t1 = Clock::now();
            BareZint(BARCODE_CODE128, orders[static_cast<std::size_t>(i)], fCode128Scale);
            BareZint(BARCODE_QRCODE, names[static_cast<std::size_t>(i)], fQrScale);
            const Clock::time_point t2 = Clock::now();
            dShapes += std::chrono::duration<double>(t1 - t0).count();
            dZint += std::chrono::duration<double>(t2 - t1).count();
        }
        nRecords += kValues;
    }
    state.counters["shape_records_per_s"] = static_cast<double>(nRecords) / dShapes;
    state.counters["zint_records_per_s"] = static_cast<double>(nRecords) / dZint;
    state.counters["ratio"] = dShapes / dZint;
    // An unchanged value redraws without encoding.
    const int nBefore = pCode128->GetRenderer().GetEncodeCount() + pQr->GetRenderer().GetEncodeCount();
    pCode128->OnDraw(&dc);
    pQr->OnDraw(&dc);
    const int nAfter = pCode128->GetRenderer().GetEncodeCount() + pQr->GetRenderer().GetEncodeCount();
    state.counters["redraw_encodes"] = nAfter - nBefore;
    if (nAfter != nBefore)
        state.SkipWithError("an unchanged value was encoded again");
    pCode128->Release();
    pQr->Release();
}
BENCHMARK(BM_ShapesBesideZint)->Unit(benchmark::kMillisecond)->Iterations(1);

// The linear barcode shape (our own encoders) with a Code 128 and an EAN-13 value changing every
// record, beside zint encoding the same values at the same pixel size.
void BM_LinearShapesBesideZint(benchmark::State& state)
{
    GdiEnsureApplication();
    const std::vector<std::string> orders = Values("A-");
    std::vector<std::string> eans;
    eans.reserve(kValues);
    for (int i = 0; i < kValues; ++i)
        eans.push_back(std::to_string(400000000000LL + i * 13));  // 12 digits: the check digit is added
    auto newLinear = [](int nCatalogId, const CRect& rc) {
        auto* p = new CFOPBarcodeShape;
        p->AddRef();
        p->Create(rc);
        p->SetCatalogId(nCatalogId);
        return p;
    };
    CFOPBarcodeShape* pCode128 = newLinear(18, kCode128);
    CFOPBarcodeShape* pEan = newLinear(10, CRect(500, 0, 800, 150));
    CImageDC dc(820, 240, 300);
    const float fCode128Scale = 450.0f / (2 * 90), fEanScale = 300.0f / (2 * 95);
    double dShapes = 0, dZint = 0;
    long nRecords = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const Clock::time_point t0 = Clock::now();
            pCode128->SetValueText(CString::FromUtf8(orders[k]));
            pEan->SetValueText(CString::FromUtf8(eans[k]));
            pCode128->OnDraw(&dc);
            pEan->OnDraw(&dc);
            const Clock::time_point t1 = Clock::now();
            BareZint(BARCODE_CODE128, orders[k], fCode128Scale);
            BareZint(BARCODE_EANX, eans[k], fEanScale);
            const Clock::time_point t2 = Clock::now();
            dShapes += std::chrono::duration<double>(t1 - t0).count();
            dZint += std::chrono::duration<double>(t2 - t1).count();
        }
        nRecords += kValues;
    }
    state.counters["shape_records_per_s"] = static_cast<double>(nRecords) / dShapes;
    state.counters["zint_records_per_s"] = static_cast<double>(nRecords) / dZint;
    state.counters["ratio"] = dShapes / dZint;
    pCode128->Release();
    pEan->Release();
}
BENCHMARK(BM_LinearShapesBesideZint)->Unit(benchmark::kMillisecond)->Iterations(1);

// Redrawing an unchanged value: layout and painting only.
void BM_RedrawUnchanged(benchmark::State& state)
{
    GdiEnsureApplication();
    CPXBarcodeShapeEx* pQr = NewShape(77, kQr);
    pQr->SetValueText(u"Name 100000");
    CImageDC dc(740, 240, 300);
    pQr->OnDraw(&dc);
    const int nEncodes = pQr->GetRenderer().GetEncodeCount();
    for (auto _ : state)
        pQr->OnDraw(&dc);
    state.counters["encodes"] = pQr->GetRenderer().GetEncodeCount() - nEncodes;
    pQr->Release();
}
BENCHMARK(BM_RedrawUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
