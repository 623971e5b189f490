// Copying a large group: 5,000 boxes with a port each and 2,000 links among them, every cloned
// link re-attached to the cloned ports by its stored numbers.
#include "coll.h"
#include "links/folinkshape.h"
#include "page/focomplist.h"
#include "page/foportlinks.h"
#include "ports/fogroupshape.h"
#include "ports/foportshape.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times Copy() on one group of boxes and links that is built once, before the loop. Each box is a
// 20 x 20 square on a grid with a pitch of 30 and has one port in the middle of its right side.
// The fixture makes all boxes first, since the links look up their ports, and hands both to the
// group in a single list.
CFODrawPortsShape* BenchGroupBox(int i)
{
    auto* p = new CFODrawPortsShape;
    const int x = (i % 100) * 30, y = (i / 100) * 30;
    FOPPointList points;
    points.Add(CPoint(x, y));
    points.Add(CPoint(x + 20, y));
    points.Add(CPoint(x + 20, y + 20));
    points.Add(CPoint(x, y + 20));
    p->CreateFromPoints(points);
    p->UpdateBounds();
    auto* pPort = new CFOPortShape;
    pPort->Init(x + 20, y + 10, p);
    p->AddPort(pPort);
    return p;
}

CFOGroupShape* BenchGroupFixture(int nBoxes, int nLinks)
{
    auto* pGroup = new CFOGroupShape;
    // This reference passes to the caller, who must release the group.
    pGroup->AddRef();
    CFOCompList boxes(64);
    std::vector<CFODrawPortsShape*> made;
    for (int i = 0; i < nBoxes; ++i) {
        made.push_back(BenchGroupBox(i));
        boxes.AddTail(made.back());
    }
    for (int i = 0; i < nLinks; ++i) {
        // Link i joins boxes 2i and 2i + 1: link 3 joins 6 and 7. The remainder wraps round when
        // there are more links than pairs of boxes.
        CFODrawShape* pFrom = made[static_cast<std::size_t>(i * 2 % nBoxes)]->PortFromNumber(0);
        CFODrawShape* pTo = made[static_cast<std::size_t>((i * 2 + 1) % nBoxes)]->PortFromNumber(0);
        auto* pLink = new CFOLinkShape;
        const POINT raw[2] = {FOAsPort(pFrom)->GetPortPoint(), FOAsPort(pTo)->GetPortPoint()};
        pLink->SetPointsAndPorts(raw, 2, nullptr, nullptr);
        pLink->SetStartPort(pFrom);
        // Each end is recorded on both sides: the link knows its port and the port lists the link.
        FOAsPort(pFrom)->AddLink(pLink);
        pLink->SetEndPort(pTo);
        FOAsPort(pTo)->AddLink(pLink);
        boxes.AddTail(pLink);
    }
    pGroup->AddChildren(&boxes);
    return pGroup;
}

void BM_CopyLinkedGroup(benchmark::State& state)
{
    CFOGroupShape* pGroup = BenchGroupFixture(5000, 2000);
    for (auto _ : state) {
        CFODrawShape* pCopy = pGroup->Copy();
        pCopy->AddRef();
        benchmark::DoNotOptimize(pCopy);
        // Destroying the copy is kept out of the measured time.
        state.PauseTiming();
        pCopy->Release();
        state.ResumeTiming();
    }
    pGroup->Release();
}
BENCHMARK(BM_CopyLinkedGroup)->Unit(benchmark::kMillisecond);

}  // namespace
