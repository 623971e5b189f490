// Crop pictures of one page for 1,000 records (and 10,000, to see the cost per record stay
// flat as the count grows), written as PNG files and as frames of one TIFF file.
#include "bench_tempfolder.h"
#include "figures/forectshape.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "vdp/pxvdpsupport.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The page pointer is not owned here: it comes from the manager's NewPage and must not be used
// after tmpl is gone.
struct CropJob {
    std::unique_ptr<CExtTabModelManager> tmpl;
    CExtTabModel* pPage = nullptr;
};

CropJob MakeJob(int nRecords, const char16_t* pszFormat, const char16_t* pszPattern)
{
    const std::string& root = BenchTempFolder("bench_crop_export");
    const std::string csv = root + "/main-" + std::to_string(nRecords) + ".csv";
    // The file is named by its record count, so later jobs of the same size reuse it; each record
    // has the group "all".
    if (!std::filesystem::exists(csv)) {
        std::ofstream out(csv);
        out << "Name,Group\n";
        for (int i = 0; i < nRecords; ++i)
            out << "Name " << i << ",all\n";
    }
    const std::string folder = root + "/crops";
    // Emptied for each job, so no picture of an earlier run is left among the new ones.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    FORegisterVdpShapes();
    CropJob job;
    job.tmpl = std::make_unique<CExtTabModelManager>();
    job.pPage = static_cast<CExtTabModel*>(job.tmpl->NewPage(CString()));
    job.tmpl->GetSourceManager().AddNewVDPConnect(CString::FromUtf8(csv));
    CFODrawShape* pArea = job.pPage->CreateShapeByType(642, CRect(50, 50, 350, 200));
    job.pPage->GetShapeList()->AddRefAppend(pArea);
    // The page's list has added its own reference, so the one held since the shape was made is
    // given up.
    pArea->Release();
    for (int i = 0; i < 4; ++i) {
        auto* pBox = new CFORectShape;
        // The boxes are 50 wide with gaps of 20: the first spans 60 to 110, the last 270 to 320,
        // all inside the area shape.
        pBox->Create(CRect(60 + 70 * i, 60, 110 + 70 * i, 190));
        pBox->SetPropInt(P_ID_BURSHTYPE, 1);
        pBox->SetPropColor(P_ID_BK_COLOR, RGB(40 * i, 90, 200));
        job.pPage->GetShapeList()->AddRefAppend(pBox);
    }
    CPXModelPageProperty& prop = job.pPage->GetPageProperty();
    prop.m_strAreaExportFolder = CString::FromUtf8(folder);
    prop.m_strImageFormat = pszFormat;
    prop.AreaNamePattern = pszPattern;
    prop.m_nImageWidth = prop.m_nImageHeight = 150;
    return job;
}

void RunCropExport(benchmark::State& state, const char16_t* pszFormat, const char16_t* pszPattern)
{
    const int nRecords = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Built inside the timed loop, so the time includes setting up the page and, for a record
        // count not seen before, writing its CSV file.
        CropJob job = MakeJob(nRecords, pszFormat, pszPattern);
        CRecordPageRenderer renderer(*job.tmpl);
        QImage page;
        for (int s = 0; s < renderer.GetSheetCount(); ++s)
            renderer.RenderSheet(s, page);
        // The export is closed before its results are counted. One entry per record is expected
        // for TIFF too, where the frames share a file.
        renderer.GetCropExporter().Close();
        if (renderer.GetCropExporter().GetWritten().GetSize() != nRecords)
            state.SkipWithError("a crop picture was not written");
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * nRecords, benchmark::Counter::kIsRate);
    // The inverse of the rate above: 1,000 records in 2 seconds give 500 records/s and 0.002
    // s/record. This is the figure to compare between the two record counts.
    state.counters["s/record"] = benchmark::Counter(static_cast<double>(state.iterations()) * nRecords,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CropExportPng(benchmark::State& state) { RunCropExport(state, u"PNG", u"crop.png"); }
void BM_CropExportTiff(benchmark::State& state) { RunCropExport(state, u"TIFF", u"[Group].tif"); }

}  // namespace

BENCHMARK(BM_CropExportPng)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
// The pattern takes the Group column, which is "all" in every record, so the frames gather in one
// file. A single iteration already covers all records, so the pass is not repeated.
BENCHMARK(BM_CropExportTiff)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
