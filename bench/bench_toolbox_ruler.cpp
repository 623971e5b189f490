// The rulers, the gallery and the toolbox payload: both rulers drawn once per scroll step at
// 10 % and at 800 % (under 1 ms), one paint of a gallery of 500 cached thumbnails (under
// 16 ms), and the read of a payload of 1,000 children (under 20 ms).
#include "afxwin.h"
#include "archive.h"
#include "core/foviewcore.h"
#include "dc.h"
#include "figures/forectshape.h"
#include "file.h"
#include "page/fodatamodel.h"
#include "page/fotoolboxitem.h"
#include "proxy/visualproxy.h"
#include "ruler/foprulerbar.h"
#include "shape/focompositeshape.h"
#include "support/foglobals.h"
#include "toolbox/fotoolboxlistwnd.h"
#include "view/fodrawview.h"
#include "wnd_p.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BenchSetUp()
{
    ui::EnsureApplication();
    static const bool s_init = [] {
        FOInitGlobals(nullptr, 1);
        FOInstallRulerBars();
        return true;
    }();
    (void)s_init;
}

// Both rulers of a 1000 x 800 view over a 20000 x 20000 page, scrolled one wheel step further
// (three lines each way) before each draw.
void BM_RulersPerScrollStep(benchmark::State& state)
{
    BenchSetUp();
    const int nZoom = static_cast<int>(state.range(0));
    CFODataModel page;
    page.SetCanvasSize(CRect(0, 0, 20000, 20000));
    CWnd frame;
    frame.CreateEx(0, nullptr, u"bench", WS_POPUP, CRect(0, 0, 1000, 800), nullptr, 0);
    auto* pView = new CFODrawView;  // a child of the frame
    pView->Create(nullptr, u"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 800), &frame, 1);
    pView->AttachModel(&page);
    pView->OnInitialUpdate();
    pView->SetZoomPercent(nZoom, nZoom);
    if (!pView->m_pHorzRuler || !pView->m_pVertRuler) {
        state.SkipWithError("the view made no rulers");
        return;
    }
    CImageDC dc(1000, 800);
    const int nStep = 3 * pView->m_nScrollLine;
    int n = 0;
    for (auto _ : state) {
        const int nAt = (n++ % 200) * nStep;
        pView->m_ptScroll = CPoint(nAt, nAt);
        pView->DrawRulers(&dc);
    }
    benchmark::DoNotOptimize(dc.GetBitmap());
}
BENCHMARK(BM_RulersPerScrollStep)->Arg(10)->Arg(800)->Unit(benchmark::kMicrosecond);

// Every template gives a 40 x 30 thumbnail without reading a file.
class BenchPreviewProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(BenchPreviewProxy)
public:
    BOOL LoadImageFile(const CString&, CFOBitmap* pBitmap, int, int, int) override
    {
        pBitmap->Create(40, 30, 24);
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(BenchPreviewProxy, CFOPVisualProxy)

class BenchGallery : public CFOToolBoxListWnd {
public:
    using CFOToolBoxListWnd::DrawItems;
};

// One paint of all 500 items of a gallery whose thumbnails are in its cache, into a DC that
// holds the whole grid.
void BM_GalleryPaintsCachedThumbnails(benchmark::State& state)
{
    BenchSetUp();
    const CRuntimeClass* pOldProxy = FOGetVisualProxy()->GetRuntimeClass();
    FOSetVisualProxy(RUNTIME_CLASS(BenchPreviewProxy));
    CWnd parent;
    parent.CreateEx(0, nullptr, u"bench", WS_POPUP, CRect(0, 0, 2100, 800), nullptr, 0);
    BenchGallery list;
    list.CreateList(WS_CHILD | WS_VISIBLE, CRect(0, 0, 2000 + GetSystemMetrics(SM_CXVSCROLL), 800), &parent, 40);
    for (int i = 0; i < 500; ++i) {
        CFOModelBoxItem* pItem = list.AddItem();
        pItem->m_strTitle = CString(u"Template ") + CString::FromUtf8(std::to_string(i));
        pItem->m_strPath = CString(u"template.mbf");
    }
    // The items are laid out where the list scrolled to; the DC's origin brings them all in.
    CRect rcGrid(list.GetItem(0)->m_rcItem);
    for (int i = 1; i < list.GetItemCount(); ++i)
        rcGrid.UnionRect(&rcGrid, &list.GetItem(i)->m_rcItem);
    rcGrid.InflateRect(10, 10);
    CImageDC dc(rcGrid.Width(), rcGrid.Height());
    dc.SetViewportOrg(-rcGrid.left, -rcGrid.top);
    list.DrawItems(&dc, rcGrid);  // fills the cache
    if (list.GetPreviewCache()->GetCount() != 500) {
        state.SkipWithError("not every thumbnail is cached");
        FOSetVisualProxy(pOldProxy);
        return;
    }
    for (auto _ : state)
        list.DrawItems(&dc, rcGrid);
    benchmark::DoNotOptimize(dc.GetBitmap());
    FOSetVisualProxy(pOldProxy);
}
BENCHMARK(BM_GalleryPaintsCachedThumbnails)->Unit(benchmark::kMillisecond);

// A toolbox item whose composite holds 1,000 rectangles, read back from its payload.
void BM_ReadPayloadOfThousandChildren(benchmark::State& state)
{
    BenchSetUp();
    CFOToolBoxItem source;
    source.SetItemName(CString(u"Grid"));
    for (int i = 0; i < 1000; ++i) {
        auto* pChild = new CFORectShape;
        pChild->AddRef();
        pChild->Create(CRect((i % 40) * 25, (i / 40) * 25, (i % 40) * 25 + 20, (i / 40) * 25 + 20), CString());
        source.GetComposite()->AddChild(pChild);
        pChild->Release();
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        source.SerializeItem(ar);
        ar.Close();
    }
    const std::vector<BYTE> payload = file.GetBytes();
    for (auto _ : state) {
        CFOToolBoxItem item;
        if (!FOLoadToolBoxItemFromBytes(&item, payload.data(), payload.size())
            || item.GetComposite()->GetChildCount() != 1000) {
            state.SkipWithError("the payload did not read back");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(payload.size());
}
BENCHMARK(BM_ReadPayloadOfThousandChildren)->Unit(benchmark::kMillisecond);

}  // namespace
