// Ports that follow their shapes: moving a shape whose ports carry many links, and storing,
// loading and re-attaching a page of linked shapes.
#include "archive.h"
#include "file.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "ports/foportshape.h"
#include "shape/fodrawportsshape.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A link that only keeps its ends and their stored numbers.
class BenchLink : public CFODrawShape, public FOLinkOps {
    DECLARE_SERIAL(BenchLink)
public:
    // Loading makes a link through this constructor before Serialize fills it, so it takes no
    // arguments and gives the shape a minimal two-point outline.
    BenchLink()
    {
        FOPPointList points;
        points.Add(CPoint(0, 0));
        points.Add(CPoint(1, 0));
        CreateFromPoints(points);
    }
    void Serialize(CArchive& ar) override
    {
        // The base part comes first, then the four numbers in array order; storing and loading
        // share the loop, so the two orders cannot drift apart. The port pointers are not stored:
        // a loaded link has null ends until they are set again.
        CFODrawShape::Serialize(ar);
        for (int& n : numbers) {
            LONG v = n;
            if (ar.IsStoring()) {
                ar << v;
            } else {
                ar >> v;
                n = v;
            }
        }
    }
    void SetPointArrayAndPorts(const FOPPointList&, CFODrawShape* a, CFODrawShape* b) override
    {
        start = a;
        end = b;
    }
    CFODrawShape* GetStartPort() override { return start; }
    CFODrawShape* GetEndPort() override { return end; }
    void SetStartPort(CFODrawShape* p) override { start = p; }
    void SetEndPort(CFODrawShape* p) override { end = p; }
    void StoreEndNumbers() override
    {
        // A missing end gives -1. A port that is set must have an owner, as the owner is used
        // unchecked. A start port numbered 7 on owner 3 with no end port gives {3, -1, 7, -1}.
        auto owner = [](CFODrawShape* p) { return p ? FOAsPort(p)->GetOwner()->GetObjectNumber() : -1; };
        numbers[0] = owner(start);
        numbers[1] = owner(end);
        numbers[2] = start ? start->GetObjectNumber() : -1;
        numbers[3] = end ? end->GetObjectNumber() : -1;
    }
    void GetEndNumbers(int& a, int& b, int& c, int& d) override
    {
        a = numbers[0];
        b = numbers[1];
        c = numbers[2];
        d = numbers[3];
    }
    CString GetStartPortKey() override { return CString(); }
    CString GetEndPortKey() override { return CString(); }
    void SetStartArrowType(int) override {}
    void SetEndArrowType(int) override {}
    void RecalcRoute() override {}
    // Only notes the position. With no route to recompute, the move benchmark times the shape and
    // its ports, not the links' geometry.
    void FollowPortMove(CFODrawShape*, int x, int y) override { last = CPoint(x, y); }

    CFODrawShape* start = nullptr;
    CFODrawShape* end = nullptr;
    // Start owner, end owner, start port, end port. Changing an end does not update these; they
    // hold what StoreEndNumbers or a load last put there.
    int numbers[4] = {-1, -1, -1, -1};
    CPoint last;
};
IMPLEMENT_SERIAL(BenchLink, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

CFODrawPortsShape* NewOwner(int i)
{
    auto* p = new CFODrawPortsShape;
    // Fifty owners to a row, with gaps of 20 between the 100 x 60 boxes: owner 123 starts at
    // (2760, 160).
    const int x = (i % 50) * 120, y = (i / 50) * 80;
    FOPPointList points;
    points.Add(CPoint(x, y));
    points.Add(CPoint(x + 100, y));
    points.Add(CPoint(x + 100, y + 60));
    points.Add(CPoint(x, y + 60));
    p->CreateFromPoints(points);
    // One port in the middle of each side. BuildPage picks ports with i % 4, so it relies on there
    // being four.
    for (const auto& [rx, ry] : {std::pair{0.5, 0.0}, std::pair{1.0, 0.5}, std::pair{0.5, 1.0}, std::pair{0.0, 0.5}})
        p->AddPortAtRatio(nullptr, rx, ry);
    return p;
}

void Connect(BenchLink* pLink, CFODrawShape* a, CFODrawShape* b)
{
    // The connection is held on both sides: the link knows its two ports, and each port lists the
    // link. Both shapes must be ports.
    pLink->SetStartPort(a);
    pLink->SetEndPort(b);
    FOAsPort(a)->AddLink(pLink);
    FOAsPort(b)->AddLink(pLink);
}

// nShapes owners with four ports and nLinks links between neighbours; the first owner's
// ports carry nFirst of them.
void BuildPage(CFODataModel& page, int nShapes, int nLinks, int nFirst)
{
    std::vector<CFODrawPortsShape*> owners;
    for (int i = 0; i < nShapes; ++i) {
        owners.push_back(NewOwner(i));
        page.AddShape(owners.back());
    }
    for (int i = 0; i < nLinks; ++i) {
        CFODrawPortsShape* a = i < nFirst ? owners[0] : owners[static_cast<std::size_t>(i % nShapes)];
        CFODrawPortsShape* b = owners[static_cast<std::size_t>((i * 7 + 1) % nShapes)];
        // Keeps a link from joining an owner to itself. With 5 shapes and nFirst 0, link 4 starts
        // at owner 4 and 4 * 7 + 1 = 29 gives owner 4 again, so it ends at owner 0.
        if (a == b)
            b = owners[static_cast<std::size_t>((i + 1) % nShapes)];
        auto* pLink = new BenchLink;
        Connect(pLink, a->GetPortAt(i % 4), b->GetPortAt((i + 1) % 4));
        page.AddShape(pLink);
    }
}

void BM_MoveShapeWith200Links(benchmark::State& state)
{
    CFODataModel page;
    // Links 0 to 199 start at owner 0, 50 on each port. Links 857, 2000 and 2857 also reach it
    // through the modulo, so its ports carry 203.
    BuildPage(page, 2000, 4000, 200);
    CFODrawShape* pShape = page.GetShapeAt(0);
    int d = 1;
    for (auto _ : state) {
        pShape->OffsetPosition(d, d);
        // The shape steps forth and back, so it stays in place however many iterations run.
        d = -d;
    }
}
BENCHMARK(BM_MoveShapeWith200Links)->Unit(benchmark::kMillisecond);

void BM_SaveLoadReattach(benchmark::State& state)
{
    const int nLinks = static_cast<int>(state.range(0));
    CFODataModel page;
    // Half as many owners as links, so each owner starts two links at every size and only the
    // page's size changes between runs.
    BuildPage(page, nLinks / 2, nLinks, 0);
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            page.Serialize(ar);
            ar.Close();
        }
        const std::vector<BYTE> bytes = file.GetBytes();
        CFODataModel back;
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar);
        benchmark::DoNotOptimize(back.GetShapeCount());
    }
    // The fit against linear growth is made over the link count, to which the owners and ports are
    // proportional.
    state.SetComplexityN(nLinks);
}
BENCHMARK(BM_SaveLoadReattach)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Registered before any benchmark builds or loads a page, which the library's stock main would
    // not do.
    FORegisterPortShapes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
