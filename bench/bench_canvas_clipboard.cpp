// The canvas's clipboard and shape files: a copy and paste of 1,000 linked shapes (under
// 200 ms), saving and loading 10,000 shapes as a shape file, and the BMP export of an A4 page
// of 1,000 shapes. Run with QT_QPA_PLATFORM=offscreen.
#include "action/foactionhooks.h"
#include "bench_canvas_page.h"
#include "links/folinkshape.h"
#include "ports/foportshape.h"
#include "shape/fodrawportsshape.h"
#include "support/fopcontainer.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class ClpBenchOrderServices : public FOActionPageServices {
public:
    void ClearOrderList(CFODataModel* pModel) override { pModel->ClearOrderList(); }
    void RebuildFromOrderList(CFODataModel* pModel) override { pModel->RebuildFromOrderList(); }
};

CFODrawPortsShape* ClpBenchOwner(CFODataModel& page, const CRect& rc)
{
    auto* p = new CFODrawPortsShape;
    FOPPointList points;
    points.Add(rc.TopLeft());
    points.Add(CPoint(rc.right, rc.top));
    points.Add(rc.BottomRight());
    points.Add(CPoint(rc.left, rc.bottom));
    p->CreateFromPoints(points);
    p->UpdateBounds();
    page.AddShape(p);
    return p;
}

CFOPortShape* ClpBenchPort(CFODrawPortsShape* pOwner, const CPoint& pt)
{
    auto* pPort = new CFOPortShape;
    pPort->Init(pt.x, pt.y, pOwner);
    pOwner->AddPort(pPort);
    return pPort;
}

struct ClpBenchCanvas : BenchCanvasPage {
    // nPairs owners linked two by two, or nBoxes plain owners.
    ClpBenchCanvas(int nPairs, int nBoxes, const CRect& rcCanvas)
    {
        m_pOld = FOSetActionPageServices(&m_services);
        page.SetCanvasSize(rcCanvas);
        core.AttachModel(&page);
        for (int i = 0; i < nPairs; ++i) {
            const CRect a = BenchGridCell(2 * i, 40, 40, 20), b = BenchGridCell(2 * i + 1, 40, 40, 20);
            CFODrawPortsShape* pA = ClpBenchOwner(page, a);
            CFODrawPortsShape* pB = ClpBenchOwner(page, b);
            CFOPortShape* pOut = ClpBenchPort(pA, CPoint(a.right, a.CenterPoint().y));
            CFOPortShape* pIn = ClpBenchPort(pB, CPoint(b.left, b.CenterPoint().y));
            auto* pLink = new CFOLinkShape;
            const POINT raw[2] = {pOut->GetPortPoint(), pIn->GetPortPoint()};
            pLink->SetPointsAndPorts(raw, 2, nullptr, nullptr);
            page.AddShape(pLink);
            pLink->SetStartPort(pOut);
            pOut->AddLink(pLink);
            pLink->SetEndPort(pIn);
            pIn->AddLink(pLink);
            pLink->UpdateBounds();
        }
        for (int i = 0; i < nBoxes; ++i)
            ClpBenchOwner(page, BenchGridCell(i, 30, 26, 18));
    }
    ~ClpBenchCanvas() { FOSetActionPageServices(m_pOld); }
    void SelectAll()
    {
        for (int i = 0; i < page.GetShapeCount(); ++i)
            core.AddToSelection(page.GetShapeAt(i));
    }
    ClpBenchOrderServices m_services;
    FOActionPageServices* m_pOld = nullptr;
};

void BM_CopyPasteLinkedShapes(benchmark::State& state)
{
    ClpBenchCanvas canvas(500, 0, CRect(0, 0, 20000, 20000));
    canvas.SelectAll();
    for (auto _ : state) {
        canvas.core.OnEditCopy();
        canvas.core.OnEditPaste();
        state.PauseTiming();
        canvas.page.GetHistory().UndoAction();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyPasteLinkedShapes)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoadShapeFile(benchmark::State& state)
{
    ClpBenchCanvas canvas(0, 10000, CRect(0, 0, 20000, 20000));
    FOPContainer shapes(1024, 64, 64);
    for (int i = 0; i < canvas.page.GetShapeCount(); ++i)
        shapes.Append(canvas.page.GetShapeAt(i));
    QTemporaryDir dir;
    const CString strPath = CString::FromUtf8((dir.path() + "/bench.sid").toStdString());
    for (auto _ : state) {
        benchmark::DoNotOptimize(canvas.core.SaveShapesToFile(strPath, &shapes));
        FOPContainer read(1024, 64, 64);
        benchmark::DoNotOptimize(canvas.core.LoadShapesFromFile(strPath, &read));
        read.ReleaseAll<CFODrawShape>();
    }
}
BENCHMARK(BM_SaveAndLoadShapeFile)->Unit(benchmark::kMillisecond);

void BM_BmpExportOfAnA4Page(benchmark::State& state)
{
    ClpBenchCanvas canvas(0, 1000, CRect(0, 0, 794, 1123));
    QTemporaryDir dir;
    const CString strPath = CString::FromUtf8((dir.path() + "/page.bmp").toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.core.SavePageAsBMP(strPath));
}
BENCHMARK(BM_BmpExportOfAnA4Page)->Unit(benchmark::kMillisecond);

}  // namespace
