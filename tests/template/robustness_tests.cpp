// Damaged template, page and document files: every load ends read or refused, never in a
// crash, a sanitizer report, a hang or a huge allocation.
#include "page_test_support.h"

#include "../support/archive_damage.h"

#include "chart/fopchartshape.h"
#include "grid/fogridshape.h"
#include "grid/fopnewgridshape.h"
#include "express/pxexpresskinds.h"
#include "express/pxexpressmanager.h"
#include "format/pxvalueformat.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "page/fobandshape.h"
#include "page/fohelpline.h"
#include "page/foportlinks.h"
#include "page/foprintsetup.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "property/foproperties.h"
#include "property/foregistry.h"
#include "records/pxmodelpageproperty.h"
#include "shape/fodrawportsshape.h"
#include "table/fotableshape.h"

#include "archive.h"
#include "file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <tuple>

// A port that keeps its links.
class DamagePort : public CFODrawShape, public FOPortOps {
    // The serial macros let the archive write the class by name and make a DamagePort again while
    // loading. Without them a stored page could not bring its ports back.
    DECLARE_SERIAL(DamagePort)
public:
    CPoint GetPortPoint() override { return GetBoundRect().CenterPoint(); }
    BOOL IsLinkedTo(CFODrawShape*) override { return FALSE; }
    BOOL CanAcceptLink() override { return TRUE; }
    BOOL HasLink(CFODrawShape* p) override { return std::find(m_links.begin(), m_links.end(), p) != m_links.end(); }
    void AddLink(CFODrawShape* p) override { m_links.push_back(p); }
    // Erases every entry equal to p, so a link added twice is gone after one call. A pointer that
    // is not in the list changes nothing.
    void RemoveLink(CFODrawShape* p) override { std::erase(m_links, p); }
    void RemoveAllLinks() override { m_links.clear(); }
    // The two integers are ignored. What matters is the parent, because
    // DamageLink::StoreEndNumbers reaches the owner's number through GetParentShape.
    void Init(int, int, CFODrawShape* pOwner) override { SetParentShape(pOwner); }
    void SetPortRatio(double, double) override {}
    // Plain pointers: the port takes no reference and deletes nothing. The class has no Serialize
    // of its own, so it does not write this list either.
    std::vector<CFODrawShape*> m_links;
};
IMPLEMENT_SERIAL(DamagePort, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

// A link that stores the object numbers of its ends, as the page joins them again.
class DamageLink : public CFODrawShape, public FOLinkOps {
    DECLARE_SERIAL(DamageLink)
public:
    void Serialize(CArchive& ar) override
    {
        // The base part comes first in both directions and the four numbers follow it. Storing and
        // loading share this one order, so a change has to fit both.
        CFODrawShape::Serialize(ar);
        // Taken by reference so that the loading branch can write the value back into the member.
        for (int& n : m_numbers) {
            LONG v = n;
            if (ar.IsStoring()) {
                ar << v;
            } else {
                ar >> v;
                n = v;
            }
        }
    }
    void SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* a, CFODrawShape* b) override
    {
        // The route and the two ends are set together. Either end may be null, and StoreEndNumbers
        // then records -1 for it.
        CreateFromPoints(points);
        m_pStart = a;
        m_pEnd = b;
    }
    CFODrawShape* GetStartPort() override { return m_pStart; }
    CFODrawShape* GetEndPort() override { return m_pEnd; }
    void SetStartPort(CFODrawShape* p) override { m_pStart = p; }
    void SetEndPort(CFODrawShape* p) override { m_pEnd = p; }
    void StoreEndNumbers() override
    {
        // Owners go into slots 0 and 1, ports into slots 2 and 3. A start port 7 in owner 3 and an
        // end port 8 in owner 5 give {3, 5, 7, 8}.
        for (int i = 0; i < 2; ++i) {
            CFODrawShape* pPort = i ? m_pEnd : m_pStart;
            // A port set as an end must already have a parent shape, since the parent is read
            // without a test. Only a missing port is allowed for.
            m_numbers[i] = pPort ? pPort->GetParentShape()->GetObjectNumber() : -1;
            m_numbers[i + 2] = pPort ? pPort->GetObjectNumber() : -1;
        }
    }
    void GetEndNumbers(int& a, int& b, int& c, int& d) override
    {
        // The order is start owner, end owner, start port, end port, the same as StoreEndNumbers
        // fills and Serialize writes.
        a = m_numbers[0];
        b = m_numbers[1];
        c = m_numbers[2];
        d = m_numbers[3];
    }
    CString GetStartPortKey() override { return CString(); }
    CString GetEndPortKey() override { return CString(); }
    void SetStartArrowType(int) override {}
    void SetEndArrowType(int) override {}
    void RecalcRoute() override {}
    CFODrawShape* m_pStart = nullptr;
    CFODrawShape* m_pEnd = nullptr;
    // A value of -1 means no port. The numbers change only in StoreEndNumbers and on loading, so
    // after an end is replaced they stay old until StoreEndNumbers runs again.
    int m_numbers[4] = {-1, -1, -1, -1};
};
IMPLEMENT_SERIAL(DamageLink, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

namespace {

// The caller holds the new shape's first reference and has to release it, either through Put or by
// hand as Furnish does for the band shapes.
CFODrawShape* Rect(const CRect& rc) { return NewShape<CFODrawShape>(1, rc); }

// Adds the shape and drops the maker's reference.
void Put(CFODataModel& page, CFODrawShape* pShape)
{
    // Adding comes before releasing: the page must hold its own reference by the time the maker's
    // is dropped, or the shape could be deleted in between.
    page.AddShape(pShape);
    pShape->Release();
}

void GivePrinter(CFODataModel& page)
{
    FOPageSetupRecord record;
    page.GetPrintSettings(record);
    // The record arrives with the page's current blocks. They are freed before the two handles are
    // overwritten, as nothing else here would reach them afterwards.
    FOFreePrinterBlock(record.hDevNames);
    FOFreePrinterBlock(record.hDevMode);
    record.hDevNames = FODevNames::Create(u"CUPS", u"Office Laser", u"ipp://office");
    record.hDevMode = FODevMode::Create(u"Office Laser");
    FODevMode(record.hDevMode).SetPaperSize(9);
    for (int i = 0; i < 12; ++i)
        record.hDevMode->GetBytes().push_back(static_cast<BYTE>(0xA0 + i));
    // The 12 equals the number of bytes just appended, 0xA0 to 0xAB, so the two must change
    // together. In a Windows DEVMODEW, offset 70 is where dmDriverExtra counts the driver's bytes
    // behind the fixed part.
    record.hDevMode->GetBytes()[70] = 12;
    // The flag sets the unit for the sizes below: 21000 by 29700 hundredths of a millimetre is 210
    // by 297 mm, which is A4 like paper size 9, and the margins are 4, 5, 6 and 7 mm.
    record.Flags = FO_PSD_INHUNDREDTHSOFMILLIMETERS | FO_PSD_MARGINS;
    record.ptPaperSize = POINT{21000, 29700};
    record.rtMargin = RECT{400, 500, 600, 700};
    page.SetPrintSettings(record);
    // The blocks made above still belong to this function after the page has been given the
    // record, so they are freed here.
    FOFreePrinterBlock(record.hDevNames);
    FOFreePrinterBlock(record.hDevMode);
}

// Shapes of every kind the page stores: a caption shape, a table, a chart, both grids, two
// port owners joined by a link, guide lines, layers, shapes in every band and a printer.
void Furnish(CFODataModel& page)
{
    // Registration comes first because the chart and the grids below are asked for by type id
    // through CreateAndAddShape.
    FORegisterTableShapes();
    FORegisterChartShapes();
    FORegisterGridShapes();
    CFODrawShape* pText = Rect(CRect(5, 5, 105, 25));
    pText->SetCaption(u"Hello");
    Put(page, pText);
    Put(page, NewTable(2, 3, 20, 300));
    // A failed ASSERT leaves only Furnish. The calling maker goes on and saves a page with fewer
    // shapes, while the test is already marked as failed.
    ASSERT_NE(page.CreateAndAddShape(CFOPChartShape::kTypeId, CRect(200, 40, 400, 200), CString()), nullptr);
    ASSERT_NE(page.CreateAndAddShape(CFOGridShape::kTypeId, CRect(10, 420, 210, 520), CString()), nullptr);
    ASSERT_NE(page.CreateAndAddShape(CFOPNewGridShape::kTypeId, CRect(250, 420, 450, 520), CString()), nullptr);

    DamagePort* ports[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* pOwner = new CFODrawPortsShape;
        // The owners are centred on (40, 250) and (100, 250). The second one is the box from (80,
        // 240) to (120, 260).
        const CPoint pt(40 + 60 * i, 250);
        FOPPointList points;
        for (const CPoint& c : {CPoint(pt.x - 20, pt.y - 10), CPoint(pt.x + 20, pt.y - 10), CPoint(pt.x + 20, pt.y + 10),
                                CPoint(pt.x - 20, pt.y + 10)})
            points.Add(c);
        pOwner->CreateFromPoints(points);
        // A box of 4 by 4 around the owner's centre, so GetPortPoint returns that centre: (98,
        // 248) to (102, 252) gives (100, 250).
        ports[i] = NewShape<DamagePort>(1, CRect(pt.x - 2, pt.y - 2, pt.x + 2, pt.y + 2));
        pOwner->AddPort(ports[i]);
        // Drops the maker's reference. The pointer in ports is still used for the link below,
        // which relies on the owner keeping the port alive.
        ports[i]->Release();
        page.AddShape(pOwner);
    }
    auto* pLink = new DamageLink;
    FOPPointList route;
    // The route starts and ends exactly on the two port centres computed in the loop above.
    route.Add(CPoint(40, 250));
    route.Add(CPoint(100, 250));
    pLink->SetPointArrayAndPorts(route, ports[0], ports[1]);
    // The link knows its ports from the call before, but the ports learn of the link only here.
    // Both directions have to be set by hand.
    ports[0]->AddLink(pLink);
    ports[1]->AddLink(pLink);
    page.AddShape(pLink);

    page.AppendHelpLine(new CFOPHelpLine(CFOPHelpLine::kVertical, CPoint(33, 0)));
    page.AppendHelpLine(new CFOPHelpLine(CFOPHelpLine::kHorizontal, CPoint(0, 44)));
    page.NewLayer(u"Back", 0);
    page.NewLayer(u"Front", 1);
    // The casts give the braced list one element type, which the range loop needs to deduce it.
    for (CFOBandShape* pBand : {static_cast<CFOBandShape*>(page.GetMasterShape()),
                                static_cast<CFOBandShape*>(page.GetHeaderShape()),
                                static_cast<CFOBandShape*>(page.GetFooterShape())}) {
        CFODrawShape* p = Rect(CRect(0, 0, 60, 10));
        pBand->AddShape(p);
        p->Release();
    }
    GivePrinter(page);
}

// A stored file of one kind and the reader of its damaged copies.
struct StoredFile {
    // The undamaged bytes. Damaged copies are made from them and handed to read one at a time.
    std::vector<BYTE> bytes;
    // Returns TRUE for a copy that was read and FALSE for one that was refused, or lets the
    // reader's exception out. Readers made by Stored point to the fixture and must not outlive it.
    damage::Reader read;
};

class RobustnessTest : public DataRootTest {
protected:
    std::string Path(const std::string& name) const { return m_root + "/" + name; }
    CString File(const std::string& name) const { return U(Path(name).c_str()); }

    std::vector<BYTE> ReadBytes(const std::string& name) const
    {
        // A file that cannot be opened gives an empty vector and no error here. The check for
        // empty bytes in LoadsOrIsRefused catches that case.
        std::ifstream in(Path(name), std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    CString WriteBytes(const std::string& name, const std::vector<BYTE>& bytes) const
    {
        // Copies of one file share a name, so truncation matters: a short copy must not keep the
        // tail of a longer one. The stream closes on return, before the caller opens the file.
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return File(name);
    }

    // The saved file and a reader that writes each copy as a file and loads it into a new T.
    template <class T>
    StoredFile Stored(const std::string& name) const
    {
        return {ReadBytes(name), [this, name](const std::vector<BYTE>& bytes) -> BOOL {
                    // The prefix keeps the original file untouched beside its damaged copies.
                    const CString strFile = WriteBytes("damaged-" + name, bytes);
                    // A new object for each copy, so nothing left behind by a failed load can
                    // affect the next one.
                    auto p = std::make_unique<T>();
                    return p->LoadFromFile(strFile);
                }};
    }

public:
    StoredFile SampleTemplate()
    {
        // Works on a copy in the test's own folder. copy_file throws when the source is missing or
        // the target already exists, which fails the test.
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/sample.kbt", Path("sample.kbt"));
        return Stored<CExtTabModelManager>("sample.kbt");
    }
    StoredFile TemplatePage()
    {
        CExtTabModel page;
        Furnish(page);
        // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(page.SaveToFile(File("page.pg")));
        return Stored<CExtTabModel>("page.pg");
    }
    StoredFile KitPage()
    {
        CFODataModel page;
        Furnish(page);
        EXPECT_TRUE(page.SaveToFile(File("page.fo")));
        return Stored<CFODataModel>("page.fo");
    }
    StoredFile TemplateOfPages()
    {
        CExtTabModelManager tmpl;
        Furnish(*tmpl.NewPage(u"First"));
        // The second page gets no shapes, so the file holds a full page and a bare one.
        tmpl.NewPage(u"Second");
        EXPECT_TRUE(tmpl.SaveToFile(File("doc.kbt")));
        return Stored<CExtTabModelManager>("doc.kbt");
    }
    StoredFile DocumentOfPages()
    {
        CFOTabModelManager doc;
        Furnish(*doc.NewPage(u"First"));
        doc.NewPage(u"Second");
        EXPECT_TRUE(doc.SaveToFile(File("doc.fod")));
        return Stored<CFOTabModelManager>("doc.fod");
    }
    StoredFile BandFile()
    {
        CFODataModel page;
        Furnish(page);
        // A second footer shape, next to the one Furnish put there. Only the footer is saved
        // below, not the page around it.
        CFODrawShape* p = Rect(CRect(0, 0, 5, 5));
        page.GetFooterShape()->AddShape(p);
        p->Release();
        EXPECT_TRUE(page.GetFooterShape()->SaveToFile(File("band.bnd")));
        return Stored<CFOHeadFooterShape>("band.bnd");
    }

    // The page's record of its shapes in memory, read into a new page.
    enum class Record { kClipboard, kTemplate, kSelection, kShapesOnly };
    // Serves storing and loading alike, as the direction comes from the archive. Using one
    // function keeps the written and the read record of a kind matched. pShapes is used by the
    // clipboard and selection kinds only.
    static void Transfer(CFODataModel& page, CArchive& ar, Record kind, FOPContainer* pShapes)
    {
        int nCaller = 5;
        switch (kind) {
        case Record::kClipboard:
            page.SerializeClipboard(ar, pShapes, &nCaller);
            break;
        case Record::kTemplate:
            page.SerializeTemplate(ar, &nCaller);
            break;
        case Record::kSelection:
            page.SerializeSelection(ar, pShapes);
            break;
        case Record::kShapesOnly:
            page.SerializeShapesOnly(ar);
            break;
        }
    }
    static StoredFile ShapeRecord(Record kind)
    {
        CFODataModel page;
        Furnish(page);
        // Holds the page's shapes in index order, as the choice that the clipboard and selection
        // records are written from.
        FOPContainer chosen(1024, 16, 16);
        for (int i = 0; i < page.GetShapeCount(); ++i)
            chosen.Append(page.GetShapeAt(i));
        CMemFile file;
        {
            // The inner block ends the archive before the bytes are taken. An archive buffers its
            // output, so without Close the end of the record could be absent from the file.
            CArchive ar(&file, CArchive::store);
            Transfer(page, ar, kind, &chosen);
            ar.Close();
        }
        // Captures the kind alone, so unlike the readers from Stored this one depends on neither
        // the fixture nor a file on disk.
        return {file.GetBytes(), [kind](const std::vector<BYTE>& bytes) -> BOOL {
                    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
                    CArchive ar(&in, CArchive::load);
                    CFODataModel target;
                    FOPContainer read(1024, 16, 16);
                    // Shapes read before a failure are already in the container and have to be
                    // released on this path too, or a refused copy would leak them. The exception
                    // is then passed on as the refusal.
                    try {
                        Transfer(target, ar, kind, &read);
                    } catch (...) {
                        read.ReleaseAll<CFODrawShape>();
                        throw;
                    }
                    read.ReleaseAll<CFODrawShape>();
                    // The record functions report no result, so reaching this line means the copy
                    // was read, and refusal shows only as an exception.
                    return TRUE;
                }};
    }

public:
    // FileMaker takes no arguments, so each record kind gets a member that binds it. They are
    // public because kFiles takes their addresses outside the class.
    StoredFile ClipboardRecord() { return ShapeRecord(Record::kClipboard); }
    StoredFile TemplateRecord() { return ShapeRecord(Record::kTemplate); }
    StoredFile SelectionRecord() { return ShapeRecord(Record::kSelection); }
    StoredFile ShapesOnlyRecord() { return ShapeRecord(Record::kShapesOnly); }
};

using FileMaker = StoredFile (RobustnessTest::*)();

struct FileCase {
    const char* name;
    FileMaker make;
    std::size_t nLoads;  // damaged copies per kind, fewer for files slow to read
};

// Found by gtest through the argument's namespace. Without it a failing case would be printed as
// the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Ten makers, each combined with four kinds of damage below, give 40 tests.
const FileCase kFiles[] = {
    {"SampleTemplate", &RobustnessTest::SampleTemplate, 300},
    {"TemplatePage", &RobustnessTest::TemplatePage, 150},
    {"KitPage", &RobustnessTest::KitPage, 150},
    {"TemplateOfPages", &RobustnessTest::TemplateOfPages, 120},
    {"DocumentOfPages", &RobustnessTest::DocumentOfPages, 120},
    {"BandFile", &RobustnessTest::BandFile, 300},
    {"ClipboardRecord", &RobustnessTest::ClipboardRecord, 200},
    {"TemplateRecord", &RobustnessTest::TemplateRecord, 200},
    {"SelectionRecord", &RobustnessTest::SelectionRecord, 200},
    {"ShapesOnlyRecord", &RobustnessTest::ShapesOnlyRecord, 200},
};

class DamagedFileTest : public RobustnessTest,
                        public ::testing::WithParamInterface<std::tuple<FileCase, damage::Kind>> {};

TEST_P(DamagedFileTest, LoadsOrIsRefused)
{
    const auto& [file, kind] = GetParam();
    // The maker runs on this test's own fixture, so the file is built anew for each combination
    // and no test depends on another's output.
    const StoredFile stored = (this->*file.make)();
    ASSERT_FALSE(stored.bytes.empty());
    // The fourth argument follows from the size alone, 6000 for a file of 5000 bytes, so a file of
    // unchanged size is swept with the same number in every run.
    damage::Sweep(stored.read, stored.bytes, kind, 1000u + static_cast<unsigned>(stored.bytes.size()), file.nLoads);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest,
                         ::testing::Combine(::testing::ValuesIn(kFiles),
                                            ::testing::Values(damage::Kind::kCuts, damage::Kind::kFlips,
                                                              damage::Kind::kHeadWords, damage::Kind::kBodyWords)),
                         [](const auto& info) {
                             // The two parts make the test name, such as KitPage followed by the
                             // name of the kind. gtest requires these names to be unique.
                             return std::string(std::get<0>(info.param).name) +
                                    damage::KindName(std::get<1>(info.param));
                         });

// An object its reader takes as its own may not be a reference to one read before: two owners
// would delete it twice.
std::vector<BYTE> TwiceStored(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return file.GetBytes();
}

void ReadAfterFirst(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    // Reading the first object enters it in the archive's table, which is what the later reference
    // points to. The unique_ptr owns it, so a second owner would mean a second delete.
    std::unique_ptr<CObject> pFirst(ar.ReadObject(nullptr));
    ASSERT_NE(pFirst, nullptr);
    try {
        read(ar);
        // Reached only when read returns normally, which means the reference was accepted.
        ADD_FAILURE() << "a reference was taken as a new object";
    } catch (const CArchiveException& e) {
        // The cause is checked so that some other archive error, such as running out of data, does
        // not pass for the expected refusal.
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

TEST(OwnedObjectRead, PoolEntryReferringToAnEarlierObjectIsRefused)
{
    CFOUserProperties props(7);
    // Builds the pool's input by hand: the object itself, a LONG of 1, then the same pointer
    // again. The archive writes a repeated pointer as an index to the first object instead of a
    // second body.
    const std::vector<BYTE> bytes = TwiceStored([&](CArchive& ar) {
        ar.WriteObject(&props);
        ar << static_cast<LONG>(1);
        ar.WriteObject(&props);
    });
    ReadAfterFirst(bytes, [](CArchive& ar) {
        // The scope object lives across the read and is also ended when the expected exception
        // unwinds the lambda.
        PropertyPoolScope scope(TRUE);
        FOGetPropertyPool().Serialize(ar);
    });
}

TEST(OwnedObjectRead, BandShapeReferringToAnEarlierObjectIsRefused)
{
    CFOPHelpLine line;
    const std::vector<BYTE> bytes = TwiceStored([&](CArchive& ar) {
        ar.WriteObject(&line);
        // Two ints come before the repeated pointer, in the place where the band's own Serialize
        // reads. The layout has to follow that function.
        ar << 2 << 1;
        ar.WriteObject(&line);
    });
    ReadAfterFirst(bytes, [](CArchive& ar) {
        CFOHeadFooterShape band;
        band.Serialize(ar);
    });
}

// A stored line width near the int range: the caption is laid out within range.
TEST_F(RobustnessTest, ExtremeLineWidthLaysOutTheCaption)
{
    {
        CExtTabModel page;
        CFODrawShape* pShape = Rect(CRect(0, 0, 200, 60));
        pShape->SetCaption(u"a caption of several words");
        // This is 0x6E000000. It fits an int, whose largest value is 2147483647, but doubling it
        // gives 3690987520, which does not.
        pShape->SetLineWidth(1845493760);
        Put(page, pShape);
        // The page that was saved ends with this block, so the checks below see only what came
        // from the file.
        ASSERT_TRUE(page.SaveToFile(File("wide.pg")));
    }
    CExtTabModel back;
    ASSERT_TRUE(back.LoadFromFile(File("wide.pg")));
    ASSERT_EQ(back.GetShapeCount(), 1);
    // The bound is 16777215, far below the stored width. The check does not tell whether the width
    // was limited when it was set, saved or loaded.
    EXPECT_LE(back.GetShapeAt(0)->GetLineWidth(), 0xFFFFFF);
}

TEST(OwnedObjectRead, FieldFormatReferringToAnotherOwnersObjectGetsACopy)
{
    auto* pFormat = new CPXValueFormat;
    CPXModelPageProperty props;
    // The format is not deleted in this test: from here on it is left to props, though pFormat is
    // still used to write it.
    props.SetFieldFormat(u"City", pFormat);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Written ahead of the properties, so their entry for City becomes a reference to this
        // object.
        ar.WriteObject(pFormat);
        props.Serialize(ar);
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.GetBytes();
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    std::unique_ptr<CObject> pFirst(ar.ReadObject(nullptr));
    CPXModelPageProperty back;
    // No exception is expected here, unlike in the neighbouring tests: the load has to succeed and
    // give back an object of its own.
    back.Serialize(ar);
    // Checked before the comparison, because a null format would also differ from pFirst and let
    // the test pass.
    ASSERT_NE(back.GetFieldFormat(u"City"), nullptr);
    EXPECT_NE(back.GetFieldFormat(u"City"), pFirst.get());
}

TEST(OwnedObjectRead, ExpressionReferringToAnotherOwnersObjectIsRefused)
{
    auto* pExpress = new CPXExpressConstant;
    CPXExpressManager manager;
    manager.SetExpression(u"Total", pExpress);
    const std::vector<BYTE> bytes = TwiceStored([&](CArchive& ar) {
        // The expression goes out first on its own, so the manager's entry for it is stored as a
        // reference. The manager still holds the live object while both are written.
        ar.WriteObject(pExpress);
        manager.Serialize(ar);
    });
    ReadAfterFirst(bytes, [](CArchive& ar) {
        CPXExpressManager back;
        back.Serialize(ar);
    });
}

// Templates a fuzzer found (dimension lines laying their text or middle far out, curved text of
// a huge spacing, a grid of countless rows without cells, a callout of a huge body): each loads to a defined end or is
// refused naming the file, and a loaded one saves and loads again with as many pages.
TEST_F(RobustnessTest, FoundTemplatesLoadToADefinedEnd)
{
    for (const char* name : {"dimension-text-far-1.kbt", "dimension-text-far-2.kbt", "axis-dimension-far.kbt",
                             "curved-text-wide-spacing.kbt", "curved-text-no-advance.kbt",
                             "grid-rows-without-cells.kbt", "callout-huge-body.kbt", "shape-read-fails-after-reference.kbt"}) {
        // Adds the file name to the failures in this round, since the loop runs the same checks on
        // every template.
        SCOPED_TRACE(name);
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/tests/data/template/" + name, Path(name));
        CExtTabModelManager tmpl;
        if (!tmpl.LoadFromFile(File(name))) {
            // A refusal must name the file in its message. Such a template is then finished, as
            // there is nothing to save.
            EXPECT_NE(tmpl.GetFileError().Find(File(name)), -1) << tmpl.GetFileError().ToUtf8();
            continue;
        }
        // A fatal check: when it fails, the remaining templates are not tried. The output name is
        // shared, so each round overwrites the file of the last.
        ASSERT_TRUE(tmpl.SaveToFile(File("again.kbt"))) << tmpl.GetFileError().ToUtf8();
        CExtTabModelManager back;
        ASSERT_TRUE(back.LoadFromFile(File("again.kbt"))) << back.GetFileError().ToUtf8();
        EXPECT_EQ(back.GetPageCount(), tmpl.GetPageCount());
    }
}

}  // namespace
