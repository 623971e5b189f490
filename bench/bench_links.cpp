// Orthogonal links: moving a shape whose ports carry 1,000 up-right links re-routes every one
// of them (target under 20 ms), and 5,000 up-right links with arrows, bend dots and direction
// triangles drawn into a 2,000 x 2,000 image (target under half a second).
#include "coll.h"
#include "dc.h"
#include "links/fouprightlinkshape.h"
#include "page/foportlinks.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fodrawportsshape.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times two jobs on up-right links: moving a hub that has links attached, and drawing links whose
// points are given. For the first, helpers make boxes, put ports on them and join two ports with a
// link, and a star structure holds the result. The second sets its links up without ports. Boxes
// and links get a reference when they are made, which the star's destructor or the end of the
// drawing benchmark gives back.
constexpr int kBenchSide = 2000;

CFODrawPortsShape* BenchLinkBox(int x, int y, int w, int h)
{
    auto* p = new CFODrawPortsShape;
    p->AddRef();
    FOPPointList points;
    points.Add(CPoint(x, y));
    points.Add(CPoint(x + w, y));
    points.Add(CPoint(x + w, y + h));
    points.Add(CPoint(x, y + h));
    p->CreateFromPoints(points);
    p->UpdateBounds();
    return p;
}

CFODrawShape* BenchLinkPort(CFODrawPortsShape* pOwner, int x, int y)
{
    auto* pPort = new CFOPortShape;
    pPort->Init(x, y, pOwner);
    pOwner->AddPort(pPort);
    return pPort;
}

// Makes a link from the two port positions, then records each end on both the link and the port.
// The route is computed only when both ends are attached, and the bounds last, from the routed
// points.
CFOUpRightLinkShape* BenchLinkBetween(CFODrawShape* pFrom, CFODrawShape* pTo)
{
    auto* pLink = new CFOUpRightLinkShape;
    pLink->AddRef();
    const POINT raw[2] = {FOAsPort(pFrom)->GetPortPoint(), FOAsPort(pTo)->GetPortPoint()};
    pLink->SetPointsAndPorts(raw, 2, nullptr, nullptr);
    pLink->SetStartPort(pFrom);
    FOAsPort(pFrom)->AddLink(pLink);
    pLink->SetEndPort(pTo);
    FOAsPort(pTo)->AddLink(pLink);
    pLink->RecalcRoute();
    pLink->UpdateBounds();
    return pLink;
}

// A hub with four ports in the middle of the page and nLinks boxes round it, each linked to
// one of the hub's ports.
struct BenchLinkStar {
    explicit BenchLinkStar(int nLinks)
    {
        pHub = BenchLinkBox(900, 900, 200, 200);
        // One port in the middle of each side of the hub, in the order top, right, bottom, left.
        hubPorts = {BenchLinkPort(pHub, 1000, 900), BenchLinkPort(pHub, 1100, 1000),
                    BenchLinkPort(pHub, 1000, 1100), BenchLinkPort(pHub, 900, 1000)};
        for (int i = 0; i < nLinks; ++i) {
            // 40 boxes a row, 50 apart across and 80 down. Box 45 lies at (250, 80), has its port
            // at (265, 100) in the middle of its bottom side, and links to hub port 45 % 4 = 1,
            // the right one.
            const int x = (i % 40) * 50, y = (i / 40) * 80;
            CFODrawPortsShape* pBox = BenchLinkBox(x, y, 30, 20);
            boxes.push_back(pBox);
            links.push_back(BenchLinkBetween(hubPorts[static_cast<std::size_t>(i % 4)],
                                             BenchLinkPort(pBox, x + 15, y + 20)));
        }
    }
    ~BenchLinkStar()
    {
        // Links go first, while the boxes and the hub that carry their ports are still held.
        for (CFODrawShape* p : links)
            p->Release();
        for (CFODrawShape* p : boxes)
            p->Release();
        pHub->Release();
    }
    // A copy would hold the same raw pointers and release them a second time.
    BenchLinkStar(const BenchLinkStar&) = delete;
    BenchLinkStar& operator=(const BenchLinkStar&) = delete;

    CFODrawPortsShape* pHub = nullptr;
    std::vector<CFODrawShape*> hubPorts;
    std::vector<CFODrawPortsShape*> boxes;
    std::vector<CFOUpRightLinkShape*> links;
};

void BM_MoveShapeWithUpRightLinks(benchmark::State& state)
{
    BenchLinkStar star(1000);
    int dx = 10;
    for (auto _ : state) {
        // The hub moves by (10, 5) and then back by (-10, -5), so it never drifts, however many
        // iterations run.
        star.pHub->OffsetPosition(dx, dx / 2);
        dx = -dx;
    }
    // Every link still ends on its hub port.
    const CPoint ptPort = FOAsPort(star.hubPorts[0])->GetPortPoint();
    // Link 0 was started from hub port 0, so its first point must equal that port's present
    // position. This runs after the loop and costs no measured time.
    if (star.links[0]->GetPoint(0) != ptPort)
        state.SkipWithError("a link did not follow its moved port");
    // An item is one attached link, not one move.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MoveShapeWithUpRightLinks)->Unit(benchmark::kMillisecond);

void BM_DrawUpRightLinks(benchmark::State& state)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    std::vector<CFOUpRightLinkShape*> links;
    links.reserve(5000);
    for (int i = 0; i < 5000; ++i) {
        auto* pLink = new CFOUpRightLinkShape;
        pLink->AddRef();
        pLink->SetAutoLayoutState(0);
        const int x = (i % 50) * 40, y = (i / 50) * 20;
        // Across, down, across, so each link has two corners. Link 51 runs (40, 20), (60, 20),
        // (60, 35), (76, 35).
        const POINT raw[4] = {{x, y}, {x + 20, y}, {x + 20, y + 15}, {x + 36, y + 15}};
        pLink->SetPointsAndPorts(raw, 4, nullptr, nullptr);
        pLink->SetEndArrowType(3);
        pLink->SetPropBool(P_ID_SHOW_UPRIGHTLINK_CORNER_DOT, TRUE);
        pLink->SetPropBool(P_ID_SHOW_UPRIGHTLINK_CENTER_ARROW, TRUE);
        pLink->UpdateBounds();
        links.push_back(pLink);
    }
    CImageDC dc(kBenchSide, kBenchSide);
    // A first draw outside the timing, so that one-time setup does not count.
    for (CFOUpRightLinkShape* p : links)
        p->OnDraw(&dc);
    for (auto _ : state) {
        for (CFOUpRightLinkShape* p : links)
            p->OnDraw(&dc);
        dc.Flush();
    }
    state.SetItemsProcessed(state.iterations() * 5000);
    // The vector holds plain pointers, so the references taken above are given back by hand.
    for (CFODrawShape* p : links)
        p->Release();
}
BENCHMARK(BM_DrawUpRightLinks)->Unit(benchmark::kMillisecond);

}  // namespace
