// Damaged shape records and shape files: every read ends with the shape read or refused,
// never in a crash, a sanitizer report, a hang or a huge allocation.
#include "../support/archive_damage.h"

#include "chart/fopchartshape.h"
#include "grid/fogridshape.h"
#include "grid/fopnewgridshape.h"
#include "ports/foportshape.h"
#include "property/foregistry.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "table_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <tuple>

namespace {

// Gives back one reference where unique_ptr would otherwise delete the object outright.
struct UnknownReleaser {
    void operator()(FOIUnknown* p) const
    {
        if (p)
            p->Release();
    }
};
using ShapePtr = std::unique_ptr<FOIUnknown, UnknownReleaser>;

// Takes the first reference on a new shape, which starts without one, so that the releaser has a
// reference to give back. The pointer must not be null, since AddRef is called on it unchecked.
template <class T>
ShapePtr Hold(T* p)
{
    p->AddRef();
    return ShapePtr(p);
}

void Outline(CFODrawShape& shape, const CRect& rc)
{
    FOPPointList points;
    for (const CPoint& pt : {rc.TopLeft(), CPoint(rc.right, rc.top), rc.BottomRight(), CPoint(rc.left, rc.bottom)})
        points.Add(pt);
    shape.CreateFromPoints(points);
}

ShapePtr Table()
{
    TablePtr table = MakeTable(3, 3);
    MergeBlock(*table, 1, 1, 2, 2)->m_strText = u"merged";
    // The reference moves over from the TablePtr, so Hold, which would add a second one, is not
    // used here.
    return ShapePtr(table.release());
}

ShapePtr Chart()
{
    auto* p = new CFOPChartShape;
    p->Create(CRect(10, 10, 310, 210));
    return Hold(p);
}

ShapePtr Grid()
{
    auto* p = new CFOGridShape;
    p->CreateGrid(CRect(0, 0, 400, 300), 3, 4, CString(u"grid"));
    return Hold(p);
}

ShapePtr NewGrid()
{
    auto* p = new CFOPNewGridShape;
    p->CreateWithColumns(CRect(0, 0, 300, 200), CString(u"list"), {{0, u"Name", 80, 0}, {1, u"Count", 60, 2}}, 4);
    return Hold(p);
}

// A group of a captioned rectangle and a shape with two ports.
ShapePtr Composite()
{
    auto* pGroup = new CFOCompositeShape;
    auto* pText = new CFODrawShape;
    Outline(*pText, CRect(0, 0, 100, 30));
    pText->SetCaption(u"caption");
    pGroup->AddChild(pText);
    auto* pPorts = new CFODrawPortsShape;
    Outline(*pPorts, CRect(0, 40, 100, 80));
    // The ports sit at half height on the left and right edges of the rectangle: y = 60 lies
    // midway between 40 and 80.
    for (int x : {0, 100}) {
        auto* pPort = new CFOPortShape;
        pPort->Init(x, 60, pPorts);
        pPorts->AddPort(pPort);
    }
    pGroup->AddChild(pPorts);
    // The group's outline spans both children: the text down to y = 30 and the port shape from 40
    // to 80.
    Outline(*pGroup, CRect(0, 0, 100, 80));
    return Hold(pGroup);
}

// The shape's record as a page stores it: the property pool, then the shape by its class.
std::vector<BYTE> Record(CFODrawShape& shape)
{
    return StoreBytes([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE);
        // The references are prepared before the pool is written, and the pool goes in front of
        // the shape, because ReadRecord takes the two back in that order.
        shape.PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        ar.WriteObject(&shape);
    });
}

// TRUE when a shape came out, FALSE when ReadObject gave none. A record refused with an exception
// leaves through here to the caller, which the test of the table edges relies on.
BOOL ReadRecord(const std::vector<BYTE>& bytes)
{
    CObject* pObject = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) {
        PropertyPoolScope scope(TRUE);
        FOGetPropertyPool().Serialize(ar);
        pObject = ar.ReadObject(RUNTIME_CLASS(CFODrawShape));
    });
    // The shape read is held only to be released on return. Null is sorted out first, as Hold
    // cannot take it.
    ShapePtr held(pObject ? Hold(static_cast<CFODrawShape*>(pObject)) : nullptr);
    return held != nullptr;
}

using ShapeMaker = ShapePtr (*)();

struct ShapeCase {
    const char* name;
    ShapeMaker make;
};

// GoogleTest finds this by argument-dependent lookup and prints the shape's name for the parameter
// instead of its raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// The rows hold makers, not shapes, so each test builds a shape of its own and nothing is shared
// between runs.
const ShapeCase kShapes[] = {
    {"Table", &Table}, {"Chart", &Chart}, {"Grid", &Grid}, {"NewGrid", &NewGrid}, {"Composite", &Composite},
};

using DamageParam = std::tuple<ShapeCase, damage::Kind>;

// Test names may hold only letters, digits and underscores and must be unique in the suite, so the
// two names are joined with nothing between them.
std::string DamageName(const ::testing::TestParamInfo<DamageParam>& info)
{
    return std::string(std::get<0>(info.param).name) + damage::KindName(std::get<1>(info.param));
}

// Combined with the five shapes, the four kinds give twenty tests in each of the two suites below.
const auto kKinds = ::testing::Values(damage::Kind::kCuts, damage::Kind::kFlips, damage::Kind::kHeadWords,
                                      damage::Kind::kBodyWords);

class DamagedRecordTest : public ::testing::TestWithParam<DamageParam> {};

TEST_P(DamagedRecordTest, ReadsOrIsRefused)
{
    const auto& [shape, kind] = GetParam();
    ShapePtr p = shape.make();
    // The downcast from the held base pointer requires that every maker in kShapes yields a
    // CFODrawShape.
    const std::vector<BYTE> good = Record(*static_cast<CFODrawShape*>(p.get()));
    damage::Sweep(&ReadRecord, good, kind, 2000u + static_cast<unsigned>(good.size()), 500);
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedRecordTest, ::testing::Combine(::testing::ValuesIn(kShapes), kKinds),
                         DamageName);

// The shape's file of its own, read into a new shape of its class.
class DamagedShapeFileTest : public ::testing::TestWithParam<DamageParam> {
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "shapefile-XXXXXX").string();
        // mkdtemp writes the final name over the six X in place, hence the mutable string. On
        // failure the test body is skipped but TearDown still runs, with m_dir empty.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override
    {
        // With an error code, a directory that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    CString Path(const char* name) const { return CString::FromUtf8((m_dir / name).string()); }
    std::filesystem::path m_dir;
};

TEST_P(DamagedShapeFileTest, ReadsOrIsRefused)
{
    const auto& [shape, kind] = GetParam();
    ShapePtr p = shape.make();
    ASSERT_TRUE(p->SaveToFile(Path("shape.bin")));
    std::ifstream in(m_dir / "shape.bin", std::ios::binary);
    // The stream buffer iterators take each byte as it is; formatted input would skip the bytes
    // that look like white space.
    const std::vector<BYTE> good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const CRuntimeClass* pClass = p->GetRuntimeClass();
    const CString strFile = Path("damaged.bin");
    damage::Sweep(
        [&](const std::vector<BYTE>& bytes) -> BOOL {
            {
                // The inner block closes the file, and so flushes it, before LoadFromFile opens
                // it. Truncation removes the tail of a longer file from the round before.
                std::ofstream out(m_dir / "damaged.bin", std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }
            // Each damaged file gets a new shape, so nothing left by a half-finished read reaches
            // the next one.
            ShapePtr fresh = Hold(static_cast<FOIUnknown*>(pClass->CreateObject()));
            return fresh->LoadFromFile(strFile);
        },
        good, kind, 3000u + static_cast<unsigned>(good.size()), 500);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedShapeFileTest, ::testing::Combine(::testing::ValuesIn(kShapes), kKinds),
                         DamageName);

// Table edges far outside the page: their differences would overflow.
TEST(DamagedTableRecord, EdgesOutOfRangeAreRefused)
{
    // The first two lie beyond the 32-bit int range, which ends at 2147483647 and -2147483648; the
    // last is far beyond 64 bits too.
    for (double dEdge : {3.0e9, -3.0e9, 1.0e300}) {
        SCOPED_TRACE(dEdge);
        TablePtr table = MakeTable(2, 2);
        const std::vector<BYTE> good = Record(*table);
        // The first column edge is the table's left, 20.0: the first such double of the record.
        const double dLeft = 20.0;
        std::vector<BYTE> bytes = good;
        bool bFound = false;
        // The search moves one byte at a time, since a double in the record need not be aligned,
        // and stops at the first match so that only one edge changes.
        for (std::size_t i = 0; i + sizeof(double) <= bytes.size() && !bFound; ++i)
            if (std::memcmp(bytes.data() + i, &dLeft, sizeof dLeft) == 0) {
                std::memcpy(bytes.data() + i, &dEdge, sizeof dEdge);
                bFound = true;
            }
        // Had nothing been replaced, the undamaged record would be read and the missing exception
        // would point to the wrong cause.
        ASSERT_TRUE(bFound);
        EXPECT_THROW(ReadRecord(bytes), CArchiveException);
    }
}

}  // namespace
