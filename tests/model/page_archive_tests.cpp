// The page record stored and read back, records of older versions, the printer-settings part,
// the document of pages, and both stored by file name.
#include "archive_util.h"
#include "page/fobandshape.h"
#include "page/foformprops.h"
#include "page/fohelpline.h"
#include "page/foportlinks.h"
#include "page/foprintsetup.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "page_test_support.h"
#include "property/foregistry.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "shape/folayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

// A port at a fixed point that keeps the links attached to it.
class ArchiveTestPort : public CFODrawShape, public FOPortOps {
    // The runtime class lets ReadObject create the port by its stored class name; that creation
    // uses the default constructor, so the constructor has to stay.
    DECLARE_SERIAL(ArchiveTestPort)
public:
    ArchiveTestPort() = default;
    // The rectangle reaches 2 units to each side of pt, so its centre gives pt back: (40,20)
    // becomes (38,18,42,22), whose centre is (40,20). The point is not kept apart from the
    // rectangle, so it is stored and read along with it.
    explicit ArchiveTestPort(CPoint pt) { MakeRect(*this, CRect(pt.x - 2, pt.y - 2, pt.x + 2, pt.y + 2)); }
    CPoint GetPortPoint() override { return GetBoundRect().CenterPoint(); }
    BOOL IsLinkedTo(CFODrawShape*) override { return FALSE; }
    BOOL CanAcceptLink() override { return TRUE; }
    BOOL HasLink(CFODrawShape* p) override { return std::find(links.begin(), links.end(), p) != links.end(); }
    void AddLink(CFODrawShape* p) override { links.push_back(p); }
    void RemoveLink(CFODrawShape* p) override { links.erase(std::remove(links.begin(), links.end(), p), links.end()); }
    void RemoveAllLinks() override { links.clear(); }
    void Init(int, int, CFODrawShape* pOwner) override { SetParentShape(pOwner); }
    void SetPortRatio(double, double) override {}
    // Serialize is not overridden here, so the list is not archived; in a loaded port it stays
    // empty until something calls AddLink.
    std::vector<CFODrawShape*> links;
};
IMPLEMENT_SERIAL(ArchiveTestPort, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

// A link that stores the object numbers of its ends' owners and ports.
class ArchiveTestLink : public CFODrawShape, public FOLinkOps {
    DECLARE_SERIAL(ArchiveTestLink)
public:
    // One loop serves both directions: the copy in v is written when storing and overwritten when
    // loading. Only the four numbers follow the base data; start and end are pointers and stay
    // null in a loaded link until the page looks the ports up from the numbers.
    void Serialize(CArchive& ar) override
    {
        CFODrawShape::Serialize(ar);
        for (int& n : numbers) {
            LONG v = n;
            if (ar.IsStoring())
                ar << v;
            else {
                ar >> v;
                n = v;
            }
        }
    }
    // Sets the link's side of the connection only. The ports learn of the link through their own
    // AddLink, which is up to the caller.
    void SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* a, CFODrawShape* b) override
    {
        CreateFromPoints(points);
        start = a;
        end = b;
    }
    CFODrawShape* GetStartPort() override { return start; }
    CFODrawShape* GetEndPort() override { return end; }
    void SetStartPort(CFODrawShape* p) override { start = p; }
    void SetEndPort(CFODrawShape* p) override { end = p; }
    void StoreEndNumbers() override
    {
        // The order is start owner, end owner, start port, end port, with -1 for an end that is
        // not attached. A port that is attached must have a parent shape, since the owner's number
        // is read through it.
        numbers[0] = start ? start->GetParentShape()->GetObjectNumber() : -1;
        numbers[1] = end ? end->GetParentShape()->GetObjectNumber() : -1;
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
    CFODrawShape* start = nullptr;
    CFODrawShape* end = nullptr;
    int numbers[4] = {-1, -1, -1, -1};
};
IMPLEMENT_SERIAL(ArchiveTestLink, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

namespace {

// The fields of the page record that have no public setter.
class ArchivePage : public CFODataModel {
public:
    // The texts, the canvas sides and the page counts each differ within their group, so two
    // fields swapped in storing or loading change what Describe returns.
    void FillSettings()
    {
        m_nStoredSetting1 = 7;
        m_nStoredSetting2 = 2;
        m_strHeaderLeft = u"hl";
        m_strHeaderCenter = u"hc";
        m_strHeaderRight = u"hr";
        m_strFooterLeft = u"fl";
        m_strFooterCenter = u"fc";
        m_strFooterRight = u"fr";
        // Form layout keeps the canvas as stored.
        m_bFormLayout = 1;
        m_nLayoutOptionB = 5;
        m_rcCanvas = CRect(10, 20, 1510, 2020);
        m_nPagesAcross = 3;
        m_nPagesDown = 4;
        m_strLabelFontFace = u"Arial";
        // The half would be lost if the size were stored as a whole number, and 10.5 is exact in
        // binary, so tests can compare it with ==.
        m_fLabelFontPointSize = 10.5f;
        m_crLabelFont = 0x123456;
        m_nLabelFontHeight = -14;
        m_nLabelFontWeight = 700;
        m_bLabelFontItalic = 1;
        m_bLabelFontUnderline = 1;
        m_bLabelFontStrikeOut = 1;
        m_bShowPorts = 0;
        m_nPageLayoutMode = 1;
        m_nDisplayOptionA = 0;
        m_bShowHelpLines = 0;
        m_nStoredOption = 9;
        m_rcWorkArea = FOPRect(1, 2, 3, 4);
        m_nMeasureUnit = 2;
        m_zoom = FOFraction(2, 4);
        m_dCanvasWidth = 1234.5;
        m_dCanvasHeight = 2345.25;
    }

    // Every setting of the record as text, one field per line.
    std::string Describe() const
    {
        // A single string makes the comparison of two pages one EXPECT_EQ, whose failure message
        // shows both texts. A setting added to the record has to go into the format and into the
        // arguments at the same position.
        CString s;
        s.Format(u"%d %d|%s %s %s|%s %s %s|%d %d|%d %d %d %d|%d %d|%s %g %d %d %d %d %d %d|%d %d %d|%d %d|"
                 u"%d %d %d %d|%d %d/%d|%g %g",
                 m_nStoredSetting1, m_nStoredSetting2, m_strHeaderLeft, m_strHeaderCenter, m_strHeaderRight,
                 m_strFooterLeft, m_strFooterCenter, m_strFooterRight, m_bFormLayout, m_nLayoutOptionB,
                 m_rcCanvas.left, m_rcCanvas.top, m_rcCanvas.right, m_rcCanvas.bottom, m_nPagesAcross, m_nPagesDown,
                 m_strLabelFontFace, static_cast<double>(m_fLabelFontPointSize), static_cast<int>(m_crLabelFont),
                 m_nLabelFontHeight, m_nLabelFontWeight, m_bLabelFontItalic, m_bLabelFontUnderline,
                 m_bLabelFontStrikeOut, m_bShowPorts, m_nPageLayoutMode, m_nDisplayOptionA, m_bShowHelpLines,
                 m_nStoredOption, m_rcWorkArea.left, m_rcWorkArea.top, m_rcWorkArea.right, m_rcWorkArea.bottom,
                 m_nMeasureUnit, m_zoom.m_nNumerator, m_zoom.m_nDenominator, m_dCanvasWidth, m_dCanvasHeight);
        return s.ToUtf8();
    }
    float LabelPointSize() const { return m_fLabelFontPointSize; }
    // An n other than 1, 2 or 3 gives the fourth string.
    CString& PageString(int n) { return n == 1 ? m_strPage1 : n == 2 ? m_strPage2 : n == 3 ? m_strPage3 : m_strPage4; }
    const FOPRect& WorkArea() const { return m_rcWorkArea; }
};

CFODrawShape* NewArchiveRect(const CRect& rc)
{
    // Every caller hands the new shape on to a page or a band, and none deletes it.
    auto* p = new CFODrawShape;
    MakeRect(*p, rc);
    return p;
}

// A device mode of the A4 paper with a driver part of its own.
FOPrinterBlock* DevModeWithDriverPart(std::size_t nDriverBytes)
{
    FOPrinterBlock* p = FODevMode::Create(u"Office Laser");
    FODevMode dm(p);
    dm.SetPaperSize(9);
    dm.SetOrientation(1);
    // The driver bytes go behind the public part, counting up from 0xA0: with 37 of them the last
    // is 0xC4.
    for (std::size_t i = 0; i < nDriverBytes; ++i)
        p->GetBytes().push_back(static_cast<BYTE>(0xA0 + i));
    // Byte 70 is the low byte of the block's driver size, which must agree with the bytes just
    // appended. Only this byte is set, so nDriverBytes has to stay below 256.
    p->GetBytes()[70] = static_cast<BYTE>(nDriverBytes);
    return p;
}

void GiveA4Printer(CFODataModel& page, std::size_t nDriverBytes)
{
    FOPageSetupRecord record;
    page.GetPrintSettings(record);
    // The blocks in the record belong to this function: the ones it came with are freed before the
    // pointers are replaced, and the new ones after SetPrintSettings, so the page must not rely on
    // them once that call has returned.
    FOFreePrinterBlock(record.hDevNames);
    FOFreePrinterBlock(record.hDevMode);
    record.hDevNames = FODevNames::Create(u"CUPS", u"Office Laser", u"ipp://office");
    record.hDevMode = DevModeWithDriverPart(nDriverBytes);
    record.Flags = FO_PSD_INHUNDREDTHSOFMILLIMETERS | FO_PSD_MARGINS | FO_PSD_MINMARGINS;
    // A4 is 210 by 297 mm, which is 21000 by 29700 in hundredths of a millimetre. The eight margin
    // values below all differ, so a swapped side shows.
    record.ptPaperSize = POINT{21000, 29700};
    record.rtMinMargin = RECT{100, 110, 120, 130};
    record.rtMargin = RECT{400, 500, 600, 700};
    page.SetPrintSettings(record);
    FOFreePrinterBlock(record.hDevNames);
    FOFreePrinterBlock(record.hDevMode);
}

std::vector<BYTE> StorePage(CFODataModel& page)
{
    return Store([&](CArchive& ar) { page.Serialize(ar); });
}

class PageArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the directory, so tests that run at the same time in separate
        // processes don't touch each other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("page_archive_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    CString Path(const char* name) const { return CString::FromUtf8((m_dir / name).string()); }

    // A page with a caption shape, two port owners joined by a link, guide lines, layers,
    // shapes in every band and a printer.
    void BuildFullPage(ArchivePage& page)
    {
        // Tests address the shapes by index: the captioned rectangle is 0, the two port owners are
        // 1 and 2, the link is 3. Changing the order of the AddShape calls breaks them. The ASSERT
        // below leaves only this function; the calling test goes on.
        page.FillSettings();
        CFOFormProperties* pForm = page.GetFormProperties();
        ASSERT_NE(pForm, nullptr);
        pForm->m_strCaption = u"Order form";
        pForm->m_dGridX = 0.25;

        CFODrawShape* pText = NewArchiveRect(CRect(5, 5, 105, 25));
        pText->SetCaption(u"Hello");
        page.AddShape(pText);
        for (const CPoint& pt : {CPoint(40, 20), CPoint(100, 20)}) {
            auto* pOwner = new CFODrawPortsShape;
            MakeRect(*pOwner, CRect(pt.x - 30, pt.y - 10, pt.x + 30, pt.y + 10));
            pOwner->AddPort(new ArchiveTestPort(pt));
            page.AddShape(pOwner);
        }
        auto* pLink = new ArchiveTestLink;
        FOPPointList points;
        points.Add(CPoint(40, 20));
        points.Add(CPoint(100, 20));
        pLink->SetPointArrayAndPorts(points, OwnerPort(page, 1), OwnerPort(page, 2));
        // The link knows its ports by now, but the ports don't know the link; without these two
        // calls the page would hold half a connection.
        static_cast<ArchiveTestPort*>(OwnerPort(page, 1))->AddLink(pLink);
        static_cast<ArchiveTestPort*>(OwnerPort(page, 2))->AddLink(pLink);
        page.AddShape(pLink);

        page.AppendHelpLine(new CFOPHelpLine(CFOPHelpLine::kVertical, CPoint(33, 0)));
        auto* pLocked = new CFOPHelpLine(CFOPHelpLine::kHorizontal, CPoint(0, 44));
        pLocked->m_bLocked = TRUE;
        page.AppendHelpLine(pLocked);
        page.NewLayer(u"Back", 0);
        page.NewLayer(u"Front", 1);

        page.GetMasterShape()->AddShape(NewArchiveRect(CRect(0, 0, 50, 50)));
        page.GetHeaderShape()->AddShape(NewArchiveRect(CRect(0, 0, 60, 10)));
        // The footer gets two shapes and the header one, so bands read in the wrong order show up
        // in the counts.
        page.GetFooterShape()->AddShape(NewArchiveRect(CRect(0, 90, 60, 100)));
        page.GetFooterShape()->AddShape(NewArchiveRect(CRect(70, 90, 80, 100)));
        GiveA4Printer(page, 37);
        page.UpdatePageFromPrinter();
    }
    static CFODrawShape* OwnerPort(CFODataModel& page, int nShape)
    {
        // The static_cast relies on the caller: nShape must be the index of a CFODrawPortsShape.
        return static_cast<CFODrawPortsShape*>(page.GetShapeAt(nShape))->PortFromNumber(0);
    }

    std::filesystem::path m_dir;
};

TEST_F(PageArchiveTest, FullPageRoundTripKeepsEveryField)
{
    ArchivePage page;
    BuildFullPage(page);
    const std::vector<BYTE> bytes = StorePage(page);
    EXPECT_EQ(page.GetVersionRecord().m_nValue, 13);

    ArchivePage back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.Describe(), page.Describe());
    EXPECT_EQ(back.LabelPointSize(), 10.5f);
    EXPECT_EQ(back.GetVersionRecord().m_nValue, 13);
    EXPECT_FLOAT_EQ(back.GetVersionRecord().m_fValue, 0.02f);

    ASSERT_EQ(back.GetPropertyObjectCount(), page.GetPropertyObjectCount());
    ASSERT_NE(back.GetFormProperties(), nullptr);
    EXPECT_TRUE(back.GetFormProperties()->EqualValues(*page.GetFormProperties()));

    ASSERT_EQ(back.GetShapeCount(), 4);
    EXPECT_EQ(back.GetShapeAt(0)->GetCaptionText(), CString(u"Hello"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back.GetShapeAt(i)->GetRuntimeClass(), page.GetShapeAt(i)->GetRuntimeClass()) << i;
        EXPECT_EQ(back.GetShapeAt(i)->GetBoundRect(), page.GetShapeAt(i)->GetBoundRect()) << i;
        EXPECT_EQ(back.GetShapeAt(i)->GetModel(), static_cast<FOPageModelHooks*>(&back));
    }
    auto* pLink = dynamic_cast<ArchiveTestLink*>(back.GetShapeAt(3));
    ASSERT_NE(pLink, nullptr);
    // The ends are found again from the stored numbers and must be ports of back, not of page. The
    // port has to list the link as well, although its own list is not archived.
    EXPECT_EQ(pLink->start, OwnerPort(back, 1));
    EXPECT_EQ(pLink->end, OwnerPort(back, 2));
    EXPECT_TRUE(static_cast<ArchiveTestPort*>(OwnerPort(back, 2))->HasLink(pLink));

    ASSERT_EQ(back.GetHelpLineCount(), 2);
    EXPECT_EQ(back.GetHelpLineAt(0)->m_nKind, CFOPHelpLine::kVertical);
    EXPECT_EQ(back.GetHelpLineAt(0)->m_ptPosition, CPoint(33, 0));
    EXPECT_TRUE(back.GetHelpLineAt(1)->m_bLocked);
    ASSERT_EQ(back.GetLayerCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back.GetLayerAt(i)->m_strName, page.GetLayerAt(i)->m_strName);
        EXPECT_EQ(back.GetLayerAt(i)->m_nLayerId, page.GetLayerAt(i)->m_nLayerId);
    }

    EXPECT_EQ(back.GetMasterShape()->GetShapeCount(), 1);
    EXPECT_EQ(back.GetHeaderShape()->GetShapeCount(), 1);
    ASSERT_EQ(back.GetFooterShape()->GetShapeCount(), 2);
        EXPECT_EQ(back.GetMasterShape()->GetModel(), &back);

    const FOPageSetupRecord& a = page.GetPageSetup();
    const FOPageSetupRecord& b = back.GetPageSetup();
    ASSERT_TRUE(b.hDevNames && b.hDevMode);
    EXPECT_EQ(b.hDevNames->GetBytes(), a.hDevNames->GetBytes());
    EXPECT_EQ(b.hDevMode->GetBytes(), a.hDevMode->GetBytes());
    EXPECT_EQ(b.hDevMode->GetSize(), FODevMode::kPublicSize + 37);
    EXPECT_EQ(b.Flags, a.Flags);
    EXPECT_EQ(CPoint(b.ptPaperSize), CPoint(a.ptPaperSize));
    EXPECT_EQ(CRect(b.rtMinMargin), CRect(a.rtMinMargin));
    EXPECT_EQ(CRect(b.rtMargin), CRect(a.rtMargin));
    EXPECT_EQ(back.GetPageRect(), page.GetPageRect());

    // What is read is written again byte for byte.
    EXPECT_EQ(StorePage(back), bytes);
}

// The record as stored, walked field by field in the order of the file format: a reader of
// files of the original layout reads what this page writes.
TEST_F(PageArchiveTest, StoredRecordsKeepTheFieldOrderOfTheFileFormat)
{
    ArchivePage page;
    page.FillSettings();
    page.AppendHelpLine(new CFOPHelpLine(CFOPHelpLine::kVertical, CPoint(33, 0)));
    page.NewLayer(u"Back", 0);
    GiveA4Printer(page, 37);
    const std::vector<BYTE> bytes = StorePage(page);

    std::vector<CString> classes;
    const auto readLong = [](CArchive& ar) {
        LONG v = 0;
        ar >> v;
        return v;
    };
    const auto readObjects = [&](CArchive& ar, LONG n) {
        for (LONG i = 0; i < n; ++i) {
            // Each object is deleted once its class name is noted. That works as long as the
            // record doesn't refer back to an object read earlier, since the archive would then
            // return a pointer to a deleted object.
            std::unique_ptr<CObject> p(ar.ReadObject(nullptr));
            classes.push_back(p ? CString::FromUtf8(p->GetRuntimeClass()->m_lpszClassName) : CString(u"null"));
        }
    };
    const auto readText = [](CArchive& ar) {
        CString s;
        ar >> s;
        return s;
    };
    // Rows 1 to 44; bWithPool tells rows 3 and 4.
    const auto walkPage = [&](CArchive& ar, bool bWithPool) {
        EXPECT_EQ(readLong(ar), 13);
        float fCompanion = 0;
        ar >> fCompanion;
        EXPECT_FLOAT_EQ(fCompanion, 0.02f);
        // The flag says whether a pool follows. If it is 1, a count comes next, 0 here; if it is
        // 0, the settings start at once.
        EXPECT_EQ(readLong(ar), bWithPool ? 1 : 0);
        if (bWithPool)
            EXPECT_EQ(readLong(ar), 0) << "an empty pool";
        EXPECT_EQ(readLong(ar), 7);
        EXPECT_EQ(readLong(ar), 2);
        for (const char16_t* psz : {u"hl", u"hc", u"hr", u"fl", u"fc", u"fr"})
            EXPECT_EQ(readText(ar), CString(psz));
        for (LONG v : {1, 5, 10, 20, 1510, 2020, 3, 4})
            EXPECT_EQ(readLong(ar), v);
        EXPECT_EQ(readText(ar), CString(u"Arial"));
        float fPoints = 0;
        ar >> fPoints;
        EXPECT_FLOAT_EQ(fPoints, 10.5f);
        for (LONG v : {0x123456, -14, 700, 1, 1, 1, 0, 1, 0})
            EXPECT_EQ(readLong(ar), v);
        readObjects(ar, readLong(ar));
        EXPECT_EQ(readLong(ar), 0) << "no shapes";
        // The printer settings: the device names, the two parts of the device mode, the setup.
        const LONG nNames = readLong(ar);
        std::vector<BYTE> names(static_cast<std::size_t>(nNames));
        ar.EnsureRead(names.data(), static_cast<UINT>(nNames));
        EXPECT_EQ(names, page.GetPageSetup().hDevNames->GetBytes());
        WORD nPublic = 0, nExtra = 0;
        ar >> nPublic >> nExtra;
        EXPECT_EQ(nPublic, FODevMode::kPublicSize);
        EXPECT_EQ(nExtra, 37);
        // The two WORDs give the lengths of the public and the driver part, which follow each
        // other without a gap. Together they must equal the block that the page holds in memory.
        std::vector<BYTE> mode(std::size_t{nPublic} + nExtra);
        ar.EnsureRead(mode.data(), static_cast<UINT>(mode.size()));
        EXPECT_EQ(mode, page.GetPageSetup().hDevMode->GetBytes());
        EXPECT_EQ(static_cast<DWORD>(readLong(ar)), page.GetPageSetup().Flags);
        for (LONG v : {21000, 29700, 100, 110, 120, 130, 400, 500, 600, 700})
            EXPECT_EQ(readLong(ar), v);
        readObjects(ar, readLong(ar));
        EXPECT_EQ(readLong(ar), 0) << "guide lines hidden";
        EXPECT_EQ(readLong(ar), 9);
        readObjects(ar, readLong(ar));
        // The three bands have no count before them; each is stored with its class, master first,
        // then header and footer.
        readObjects(ar, 3);
        // The work area 1 to 4, the unit 2 and the zoom, which was set as 2/4 and is stored
        // reduced, as 1 and 2.
        for (LONG v : {1, 2, 3, 4, 2, 1, 2})
            EXPECT_EQ(readLong(ar), v);
        double dWidth = 0, dHeight = 0;
        ar >> dWidth >> dHeight;
        EXPECT_DOUBLE_EQ(dWidth, 1234.5);
        EXPECT_DOUBLE_EQ(dHeight, 2345.25);
    };
    Load(bytes, [&](CArchive& ar) {
        PropertyPoolScope scope(TRUE);
        walkPage(ar, true);
        EXPECT_EQ(ar.GetRemaining(), 0u);
    });
    EXPECT_EQ(classes, (std::vector<CString>{u"CFOFormProperties", u"CFOPHelpLine", u"CFOPLayer", u"CFOBackShape",
                                             u"CFOHeadFooterShape", u"CFOHeadFooterShape"}));

    // A page of a document leaves the pool to its document and ends with its caption.
    CFOTabPageModel tab;
    tab.SetCaption(u"Cover");
    const std::vector<BYTE> tabBytes = Store([&](CArchive& ar) { tab.Serialize(ar); });
    const std::vector<BYTE> caption = Store([](CArchive& ar) { ar << CString(u"Cover"); });
    ASSERT_GT(tabBytes.size(), 12 + caption.size());
    // Version and companion float take 4 bytes each, so bytes 8 to 11 are the pool flag, which is
    // 0 for a page of a document.
    EXPECT_EQ(std::vector<BYTE>(tabBytes.begin() + 8, tabBytes.begin() + 12), (std::vector<BYTE>{0, 0, 0, 0}));
    EXPECT_TRUE(std::equal(caption.begin(), caption.end(), tabBytes.end() - static_cast<std::ptrdiff_t>(caption.size())));
}

// Rows 1 to 35 of a record of the version, one shape, guide line and layer; a given property
// object is the pool's only entry and the page's only property object.
void WriteRecordHead(CArchive& ar, int nVersion, CFODrawShape* pShape, CFOPHelpLine* pLine, CFOPLayer* pLayer,
                     CFOBaseProperties* pPooled = nullptr)
{
    // The pool flag is 1 only if there is an object to put into the pool; the count of 1 and the
    // object follow then. The caller appends what comes after the layers: bands, view values and
    // extents, which depend on the version.
    ar << static_cast<LONG>(nVersion) << 0.5f << static_cast<LONG>(pPooled ? 1 : 0);
    if (pPooled) {
        ar << static_cast<LONG>(1);
        ar.WriteObject(pPooled);
    }
    ar << static_cast<LONG>(3) << static_cast<LONG>(4);
    for (const char16_t* psz : {u"a", u"b", u"c", u"d", u"e", u"f"})
        ar << CString(psz);
    ar << static_cast<LONG>(0) << static_cast<LONG>(1);
    for (LONG v : {10, 20, 1500, 2200})
        ar << v;
    ar << static_cast<LONG>(2) << static_cast<LONG>(3) << CString(u"Arial");
    // Version 13 stores the point size as a float, lower versions as a whole number. Both take
    // four bytes, so mixing them up would not shift the later fields but give a wrong size.
    if (nVersion >= 13)
        ar << 11.5f;
    else
        ar << static_cast<LONG>(11);
    for (LONG v : {0xFF, -15, 400, 0, 0, 0, 1, 0, 1})
        ar << v;
    ar << static_cast<LONG>(pPooled ? 1 : 0);  // property objects
    // The archive has already written this object for the pool, so the second WriteObject stores
    // only a reference to the first copy.
    if (pPooled)
        ar.WriteObject(pPooled);
    ar << static_cast<LONG>(1);
    ar.WriteObject(pShape);
    // A name length of 0 and two part sizes of 0 stand for a page without a printer; the setup
    // values follow all the same. 8500 by 11000 thousandths is 8.5 by 11 inches, with margins of
    // half an inch.
    ar << static_cast<LONG>(0) << static_cast<WORD>(0) << static_cast<WORD>(0);  // no printer
    for (LONG v : {LONG{FO_PSD_INTHOUSANDTHSOFINCHES | FO_PSD_MARGINS}, 8500, 11000, 0, 0, 0, 0, 500, 500, 500, 500})
        ar << v;
    ar << static_cast<LONG>(1);
    ar.WriteObject(pLine);
    ar << static_cast<LONG>(1) << static_cast<LONG>(0) << static_cast<LONG>(1);
    ar.WriteObject(pLayer);
}

// Written right behind a record and read after it: it comes back unchanged only if loading
// consumed neither more nor fewer bytes than the record has.
constexpr LONG kSentinel = 0x5EED;

TEST_F(PageArchiveTest, OlderRecordVersionsPlaceBandsAndExtents)
{
    struct Case {
        int nVersion;
        int nBandsInPlace;  // master, header and footer written without a class tag
        bool bView;          // work area, unit and zoom
        bool bExtents;       // canvas width and height
    };
    // Version 8 ends after the layers, 9 adds the master band and the view values, 10 the extents,
    // and 11 the header and footer bands. Version 12 has the same parts as 11.
    const Case cases[] = {{8, 0, false, false},  {9, 1, true, false},  {10, 1, true, true},
                          {11, 3, true, true},   {12, 3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nVersion);
        CFODrawShape shape;
        MakeRect(shape, CRect(1, 2, 30, 40));
        CFOPHelpLine line(CFOPHelpLine::kVertical, CPoint(77, 0));
        CFOPLayer layer;
        layer.m_strName = u"Stored";
        layer.m_nLayerId = 1004;
        CFOBackShape master;
        master.AddShape(NewArchiveRect(CRect(0, 0, 9, 9)));
        CFOHeadFooterShape header, footer;
        for (int i = 0; i < 2; ++i)
            footer.AddShape(NewArchiveRect(CRect(0, 0, 5, 5)));
        const std::vector<BYTE> bytes = Store([&](CArchive& ar) {
            WriteRecordHead(ar, c.nVersion, &shape, &line, &layer);
            // Serialize called directly writes the contents without a class tag, in contrast to
            // the WriteObject calls in WriteRecordHead. A reader that expects a tag here would
            // take the band's first bytes for one.
            if (c.nBandsInPlace >= 1)
                master.Serialize(ar);
            if (c.nBandsInPlace == 3) {
                header.Serialize(ar);
                footer.Serialize(ar);
            }
            if (c.bView) {
                // Work area 5 to 8, unit 3 and a zoom of 6/8, which the page must report as 3/4.
                for (LONG v : {5, 6, 7, 8, 3, 6, 8})
                    ar << v;
            }
            if (c.bExtents)
                ar << 900.5 << 800.25;
            ar << kSentinel;
        });

        ArchivePage page;
        LONG nAfter = 0;
        Load(bytes, [&](CArchive& ar) {
            page.Serialize(ar);
            ar >> nAfter;
        });
        EXPECT_EQ(nAfter, kSentinel);
        // The page reports the version of the record it read, not the 13 it would write itself.
        EXPECT_EQ(page.GetVersionRecord().m_nValue, c.nVersion);
        EXPECT_EQ(page.LabelPointSize(), 11.0f);
        ASSERT_EQ(page.GetShapeCount(), 1);
        EXPECT_EQ(page.GetShapeAt(0)->GetBoundRect(), CRect(1, 2, 30, 40));
        ASSERT_EQ(page.GetHelpLineCount(), 1);
        ASSERT_EQ(page.GetLayerCount(), 1);
        EXPECT_EQ(page.GetLayerAt(0)->m_strName, CString(u"Stored"));
        EXPECT_EQ(page.GetCanvasRect(), CRect(10, 20, 1500, 2200));
        EXPECT_EQ(page.GetMasterShape()->GetShapeCount(), c.nBandsInPlace >= 1 ? 1 : 0);
        EXPECT_EQ(page.GetFooterShape()->GetShapeCount(), c.nBandsInPlace == 3 ? 2 : 0);
        // Version 8 has no view values, so the page is left with unit 0, zoom 1/1 and a default
        // work area.
        EXPECT_EQ(page.GetMeasureUnitValue(), c.bView ? 3 : 0);
        EXPECT_EQ(page.GetZoom(), c.bView ? FOFraction(3, 4) : FOFraction(1, 1));
        EXPECT_EQ(CRect(page.WorkArea()), c.bView ? CRect(5, 6, 7, 8) : CRect(FOPRect()));
        double dWidth = 0, dHeight = 0;
        page.GetPageExtents(&dWidth, &dHeight);
        // Without stored extents the page takes them from the canvas (10,20,1500,2200): the right
        // and bottom edges, 1500 and 2200, not the width of 1490 and the height of 2180.
        EXPECT_DOUBLE_EQ(dWidth, c.bExtents ? 900.5 : 1500.0);
        EXPECT_DOUBLE_EQ(dHeight, c.bExtents ? 800.25 : 2200.0);
    }
}

TEST_F(PageArchiveTest, DeviceModeKeepsEveryStoredByteWhateverItsParts)
{
    // A public part longer than the platform's own and a driver part: both kept as stored.
    std::vector<BYTE> names = {4, 0, 5, 0, 6, 0, 0, 0, 'd', 0, 0, 0, 'p', 0, 0, 0};
    std::vector<BYTE> mode(230 + 9);
    // 13 is odd, so i * 13 + 1 cast to BYTE doesn't repeat within 256 steps: all 239 bytes differ
    // before the sizes go in, and a byte lost or moved is noticed.
    for (std::size_t i = 0; i < mode.size(); ++i)
        mode[i] = static_cast<BYTE>(i * 13 + 1);
    // Bytes 68 to 71 hold the two part sizes, low byte first: 230 and 9. They repeat what the two
    // WORDs ahead of the block say, so block and record agree.
    mode[68] = 230;
    mode[69] = 0;
    mode[70] = 9;
    mode[71] = 0;
    const std::vector<BYTE> record = Store([&](CArchive& ar) {
        ar << static_cast<LONG>(names.size());
        ar.Write(names.data(), static_cast<UINT>(names.size()));
        ar << static_cast<WORD>(230) << static_cast<WORD>(9);
        ar.Write(mode.data(), static_cast<UINT>(mode.size()));
        for (LONG v : {LONG{FO_PSD_INHUNDREDTHSOFMILLIMETERS | 3}, 21000, 29700, 1, 2, 3, 4, 5, 6, 7, 8})
            ar << v;
    });
    CFODataModel page;
    Load(record, [&](CArchive& ar) { page.SerializePrinterSettings(ar); });
    ASSERT_NE(page.GetPageSetup().hDevMode, nullptr);
    EXPECT_EQ(page.GetPageSetup().hDevMode->GetBytes(), mode);
    EXPECT_EQ(page.GetPageSetup().hDevNames->GetBytes(), names);
    EXPECT_EQ(CRect(page.GetPageSetup().rtMargin), CRect(5, 6, 7, 8));
    EXPECT_EQ(Store([&](CArchive& ar) { page.SerializePrinterSettings(ar); }), record);

    // Sizes beyond what is left fail before anything is allocated for them.
    std::vector<BYTE> huge;
    // The length is positive and just under the LONG limit, so a check of the sign would not stop
    // it; it takes a comparison with the bytes left, of which there are none.
    PutLong(huge, 0x7FFFFFF0);
    CFODataModel other;
    EXPECT_THROW(Load(huge, [&](CArchive& ar) { other.SerializePrinterSettings(ar); }), CArchiveException);
}

TEST_F(PageArchiveTest, BrokenRecordsThrowClearArchiveErrors)
{
    ArchivePage page;
    BuildFullPage(page);
    std::vector<BYTE> bytes = StorePage(page);

    std::vector<BYTE> future = bytes;
    // The version is the first LONG, stored low byte first, so changing one byte turns 13 into 14.
    future[0] = 14;
    ArchivePage a;
    try {
        Load(future, [&](CArchive& ar) { a.Serialize(ar); });
        // Reached only if the load doesn't throw. EXPECT_THROW would check the type of the
        // exception but not its cause.
        ADD_FAILURE() << "version 14 was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }

    // 9 ends one byte into the pool flag; the last cut loses only the final byte of the canvas
    // height, so even the smallest loss has to be noticed. The page is new for each cut, so
    // nothing read before one cut can affect the next.
    for (std::size_t cut : {std::size_t{9}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        ArchivePage b;
        std::vector<BYTE> head(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(Load(head, [&](CArchive& ar) { b.Serialize(ar); }), CArchiveException);
    }
}

TEST_F(PageArchiveTest, PropertyObjectSharedWithThePoolIsRefused)
{
    // The page's property object stored as a reference to the pool's: read as such, both
    // would delete it.
    CFODrawShape shape;
    MakeRect(shape, CRect(0, 0, 10, 10));
    CFOPHelpLine line;
    CFOPLayer layer;
    CFOFormProperties form;
    // WriteRecordHead gets one object for both places, the pool's entry and the page's property
    // object, which is what produces the reference.
    const std::vector<BYTE> bytes =
        Store([&](CArchive& ar) { WriteRecordHead(ar, 13, &shape, &line, &layer, &form); });
    ArchivePage page;
    try {
        Load(bytes, [&](CArchive& ar) { page.Serialize(ar); });
        ADD_FAILURE() << "a pooled object was taken as the page's";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    // The pool is shared between pages, so a failed load has to empty it as well, or its entries
    // would still be there for the next archive.
    EXPECT_EQ(FOGetPropertyPool().GetCount(), 0);
}

TEST_F(PageArchiveTest, FilesLoadWholeOrNotAtAll)
{
    ArchivePage page;
    BuildFullPage(page);
    ASSERT_TRUE(page.SaveToFile(Path("page.pg")));
    EXPECT_EQ(page.GetFilePath(), Path("page.pg"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "page.pg.tmp~"));

    ArchivePage back;
    ASSERT_TRUE(back.LoadFromFile(Path("page.pg")));
    EXPECT_EQ(back.Describe(), page.Describe());
    EXPECT_EQ(back.GetShapeCount(), 4);

    // A cut file leaves the page as it was.
    const auto size = std::filesystem::file_size(m_dir / "page.pg");
    std::filesystem::copy_file(m_dir / "page.pg", m_dir / "cut.pg");
    std::filesystem::resize_file(m_dir / "cut.pg", size * 2 / 3);
    CFODataModel kept;
    kept.AddShape(NewArchiveRect(CRect(0, 0, 3, 3)));
    EXPECT_FALSE(kept.LoadFromFile(Path("cut.pg")));
    // The one shape added before the load is still the only content: nothing from the readable
    // part of the cut file has got through.
    EXPECT_EQ(kept.GetShapeCount(), 1);
    EXPECT_EQ(kept.GetHelpLineCount(), 0);
    EXPECT_EQ(kept.GetLayerCount(), 0);
    EXPECT_EQ(kept.GetPageSetup().hDevNames, nullptr);

    // An empty file loads nothing; a missing one fails.
    std::ofstream(m_dir / "empty.pg").close();
    // Loading an empty file counts as success and sets the file path, but the shape from before
    // stays.
    EXPECT_TRUE(kept.LoadFromFile(Path("empty.pg")));
    EXPECT_EQ(kept.GetShapeCount(), 1);
    EXPECT_EQ(kept.GetFilePath(), Path("empty.pg"));
    EXPECT_FALSE(kept.LoadFromFile(Path("missing.pg")));

    // A save that cannot be made leaves the old file whole.
    std::filesystem::copy_file(m_dir / "page.pg", m_dir / "page2.pg");
    std::filesystem::permissions(m_dir / "page2.pg", std::filesystem::perms::owner_read);
    EXPECT_FALSE(kept.SaveToFile(Path("page2.pg")));
    // kept holds a single shape and the old file a full page, so a file written over would not
    // have the old size.
    EXPECT_EQ(std::filesystem::file_size(m_dir / "page2.pg"), size);
}

TEST_F(PageArchiveTest, DocumentRoundTripWritesThePoolOnce)
{
    CFOTabModelManager doc;
    CFOTabPageModel* pFirst = doc.NewPage(u"Cover");
    CFODrawShape* pShape = NewArchiveRect(CRect(0, 0, 40, 20));
    pShape->SetCaption(u"Title");
    pFirst->AddShape(pShape);
    // An empty caption is passed here; the check after loading compares with the caption that doc
    // reports, so the test makes no assumption about what NewPage does with it.
    CFOTabPageModel* pSecond = doc.NewPage(CString());
    pSecond->GetHeaderShape()->AddShape(NewArchiveRect(CRect(0, 0, 8, 8)));
    pSecond->GetHeaderShape()->GetShapeAt(0)->SetCaption(u"Head");
    doc.SetCurrentPageIndex(1);
    ASSERT_TRUE(doc.SaveToFile(Path("doc.bin")));

    CFOTabModelManager back;
    ASSERT_TRUE(back.LoadFromFile(Path("doc.bin")));
    ASSERT_EQ(back.GetPageCount(), 2);
    EXPECT_EQ(back.GetCurrentPageIndex(), 1);
    EXPECT_EQ(back.GetPageAt(0)->GetCaption(), CString(u"Cover"));
    EXPECT_EQ(back.GetPageAt(1)->GetCaption(), doc.GetPageAt(1)->GetCaption());
    EXPECT_EQ(back.GetPageAt(0)->GetManager(), &back);
    ASSERT_EQ(back.GetPageAt(0)->GetShapeCount(), 1);
    EXPECT_EQ(back.GetPageAt(0)->GetShapeAt(0)->GetCaptionText(), CString(u"Title"));
    ASSERT_EQ(back.GetPageAt(1)->GetHeaderShape()->GetShapeCount(), 1);
    EXPECT_EQ(back.GetPageAt(1)->GetHeaderShape()->GetShapeAt(0)->GetCaptionText(), CString(u"Head"));
    EXPECT_EQ(FOGetPropertyPool().GetCount(), 0);

    // A broken document adds no page; an empty one reads its stored index.
    std::filesystem::resize_file(m_dir / "doc.bin", std::filesystem::file_size(m_dir / "doc.bin") - 3);
    EXPECT_FALSE(back.LoadFromFile(Path("doc.bin")));
    EXPECT_EQ(back.GetPageCount(), 2);
    CFOTabModelManager empty;
    ASSERT_TRUE(empty.SaveToFile(Path("none.bin")));
    CFOTabModelManager emptyBack;
    ASSERT_TRUE(emptyBack.LoadFromFile(Path("none.bin")));
    EXPECT_EQ(emptyBack.GetPageCount(), 0);
    EXPECT_EQ(emptyBack.GetCurrentPageIndex(), -1);
}

TEST_F(PageArchiveTest, DocumentSavedWhileABandIsEditedKeepsEveryShape)
{
    // While a band is edited its shapes stand in the page's list and the page's own are set
    // aside: the property objects of both must be in the pool that is written.
    const struct {
        const char* name;
        // Each case pairs the call that starts editing a band with the getter for the same band,
        // so one loop body covers all three. The name only labels failures.
        std::function<void(CFODataModel&)> begin;
        std::function<CFOBandShape*(CFODataModel&)> band;
    } cases[] = {
        {"master", [](CFODataModel& p) { p.BeginEditMaster(); }, [](CFODataModel& p) { return p.GetMasterShape(); }},
        {"header", [](CFODataModel& p) { p.BeginEditHeader(); }, [](CFODataModel& p) { return p.GetHeaderShape(); }},
        {"footer", [](CFODataModel& p) { p.BeginEditFooter(); }, [](CFODataModel& p) { return p.GetFooterShape(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFOTabModelManager doc;
        CFOTabPageModel* pPage = doc.NewPage(u"Cover");
        // Two shapes on the page and one in the band: if the save took the two lists for each
        // other, the counts after loading would be wrong.
        for (const char16_t* psz : {u"Title", u"Subtitle"}) {
            CFODrawShape* pShape = NewArchiveRect(CRect(0, 0, 40, 20));
            pShape->SetCaption(psz);
            pPage->AddShape(pShape);
        }
        CFODrawShape* pBandShape = NewArchiveRect(CRect(0, 0, 8, 8));
        pBandShape->SetCaption(u"Band");
        c.band(*pPage)->AddShape(pBandShape);
        ASSERT_TRUE(doc.SaveToFile(Path("before.bin")));  // the shapes have indices of an earlier save
        c.begin(*pPage);
        // Guards the test itself: without an active edit the save below would pass without
        // touching the case in question.
        ASSERT_TRUE(c.band(*pPage)->IsEditing());
        ASSERT_TRUE(doc.SaveToFile(Path("doc.bin")));
        // Saving ends the edit; a caller that wants to go on editing has to begin again.
        EXPECT_FALSE(c.band(*pPage)->IsEditing());

        CFOTabModelManager back;
        ASSERT_TRUE(back.LoadFromFile(Path("doc.bin")));
        ASSERT_EQ(back.GetPageCount(), 1);
        CFOTabPageModel* pBack = back.GetPageAt(0);
        ASSERT_EQ(pBack->GetShapeCount(), 2);
        EXPECT_EQ(pBack->GetShapeAt(0)->GetCaptionText(), CString(u"Title"));
        EXPECT_EQ(pBack->GetShapeAt(1)->GetCaptionText(), CString(u"Subtitle"));
        ASSERT_EQ(c.band(*pBack)->GetShapeCount(), 1);
        EXPECT_EQ(c.band(*pBack)->GetShapeAt(0)->GetCaptionText(), CString(u"Band"));
    }
}

TEST_F(PageArchiveTest, GroupedLinksAreFoundAndJoinedAgain)
{
    CFODataModel page;
    auto* pGroup = new CFOCompositeShape;
    std::vector<CFODrawPortsShape*> owners;
    for (const CPoint& pt : {CPoint(40, 20), CPoint(100, 20)}) {
        auto* pOwner = new CFODrawPortsShape;
        MakeRect(*pOwner, CRect(pt.x - 30, pt.y - 10, pt.x + 30, pt.y + 10));
        pOwner->AddPort(new ArchiveTestPort(pt));
        pGroup->AddChild(pOwner);
        owners.push_back(pOwner);
    }
    auto* pLink = new ArchiveTestLink;
    FOPPointList points;
    points.Add(CPoint(40, 20));
    points.Add(CPoint(100, 20));
    pLink->SetPointArrayAndPorts(points, owners[0]->PortFromNumber(0), owners[1]->PortFromNumber(0));
    auto* pInner = new CFOCompositeShape;
    // The link sits one group deeper than the port owners, so both the search for links and the
    // joining have to go through nested groups.
    pInner->AddChild(pLink);
    pGroup->AddChild(pInner);
    page.AddShape(pGroup);

    FOPContainer found(1024, 16, 16);
    pGroup->GetChildLinks(&found);
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_EQ(found.GetObject(0), pLink);
    FOPContainer none(1024, 16, 16);
    owners[0]->GetChildLinks(&none);
    EXPECT_TRUE(none.IsEmpty());

    // The page is stored while the ends are still set, as the numbers that ReconnectAllLinks works
    // from are taken from them. With the ends cleared first, StoreEndNumbers would put -1
    // everywhere.
    const std::vector<BYTE> bytes = StorePage(page);
    pLink->start = pLink->end = nullptr;
    page.ReconnectAllLinks();
    EXPECT_EQ(pLink->start, owners[0]->PortFromNumber(0));
    EXPECT_EQ(pLink->end, owners[1]->PortFromNumber(0));

    CFODataModel back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    FOPContainer links(1024, 16, 16);
    auto* pBackGroup = dynamic_cast<CFOCompositeShape*>(back.GetShapeAt(0));
    ASSERT_NE(pBackGroup, nullptr);
    pBackGroup->GetChildLinks(&links);
    ASSERT_EQ(links.GetCount(), 1u);
    auto* pBackLink = static_cast<ArchiveTestLink*>(links.GetObject(0));
    // Child 1 is the second owner, in the order of the AddChild calls, and its port is the link's
    // end.
    auto* pBackOwner = dynamic_cast<CFODrawPortsShape*>(pBackGroup->GetChildAt(1));
    ASSERT_NE(pBackOwner, nullptr);
    EXPECT_EQ(pBackLink->end, pBackOwner->PortFromNumber(0));
    EXPECT_NE(pBackLink->start, nullptr);
}

// Records the form changes the page announces.
class FormNoticePage : public CFODataModel {
public:
    // Ids are kept in the order of the calls, repeats included, so a test can check both the order
    // and the number of notices. Nothing is passed on to the base class.
    void OnFormPropertyChanged(const int* pnPropId, CFOBaseProperties*) override { changed.push_back(*pnPropId); }
    std::vector<int> changed;
};

TEST_F(PageArchiveTest, ClipboardRecordCarriesTheGivenShapesAndTheCanvas)
{
    ArchivePage page;
    BuildFullPage(page);
    FOPContainer chosen(1024, 16, 16);
    chosen.Append(page.GetShapeAt(0));
    // The number is the caller's own: it travels in the record and comes back through nRead, which
    // starts at 0 to show that it was read.
    int nCaller = 7;
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { page.SerializeClipboard(ar, &chosen, &nCaller); });
    EXPECT_EQ(FOGetPropertyPool().GetCount(), 0);

    CFODataModel target;
    FOPContainer pasted(1024, 16, 16);
    int nRead = 0;
    Load(bytes, [&](CArchive& ar) { target.SerializeClipboard(ar, &pasted, &nRead); });
    EXPECT_EQ(nRead, 7);
    ASSERT_EQ(pasted.GetCount(), 1u);
    auto* pShape = static_cast<CFODrawShape*>(pasted.GetObject(0));
    EXPECT_EQ(pShape->GetCaptionText(), CString(u"Hello"));
    // The pasted shapes know target as their model but are not in its list; they are handed over
    // in the container alone.
    EXPECT_EQ(pShape->GetModel(), static_cast<FOPageModelHooks*>(&target));
    EXPECT_EQ(target.GetShapeCount(), 0);
    EXPECT_EQ(target.GetCanvasRect(), page.GetCanvasRect());
    EXPECT_EQ(target.GetPagesAcross(), 3);
    EXPECT_EQ(target.GetFormProperties()->m_strCaption, CString(u"Order form"));
    EXPECT_EQ(FOGetPropertyPool().GetCount(), 0);
    // Shapes handed over in a container belong to the caller, who has to release them.
    pasted.ReleaseAll<CFODrawShape>();

    // The template record: the page's own shapes, links joined again, no bands.
    const std::vector<BYTE> whole = Store([&](CArchive& ar) { page.SerializeTemplate(ar, &nCaller); });
    CFODataModel copy;
    Load(whole, [&](CArchive& ar) { copy.SerializeTemplate(ar, &nRead); });
    ASSERT_EQ(copy.GetShapeCount(), 4);
    auto* pLink = dynamic_cast<ArchiveTestLink*>(copy.GetShapeAt(3));
    ASSERT_NE(pLink, nullptr);
    EXPECT_EQ(pLink->end, OwnerPort(copy, 2));
    // The source page has a shape in its master band, so the 0 shows that the band was left out of
    // the template record.
    EXPECT_EQ(copy.GetMasterShape()->GetShapeCount(), 0);
}

TEST_F(PageArchiveTest, OlderClipboardRecordsSetTheFormValues)
{
    for (const LONG nVersion : std::initializer_list<LONG>{1, 2}) {
        SCOPED_TRACE(nVersion);
        const std::vector<BYTE> bytes = Store([&](CArchive& ar) {
            for (LONG v : std::initializer_list<LONG>{nVersion, 5, 0 /* pool */, 0 /* shapes */, 0, 0, 640, 480, 2, 1,
                                                      1, 0, 1, 2, 3, 4})
                ar << v;
            for (LONG v : {0 /* margin */, 0 /* design */, 0x0000FF, 0x00FF00, 0 /* grid */, 5, 0xFF0000})
                ar << v;
            if (nVersion >= 2)
                ar << 700.5 << 500.25;
            ar << kSentinel;
        });
        FormNoticePage page;
        // The record turns the grid off. Setting it on first makes that a real change, so
        // P_ID_FORM_GRID can be expected among the notices.
        page.GetFormProperties()->m_bWithGrid = TRUE;
        LONG nAfter = 0;
        int nCaller = 0;
        Load(bytes, [&](CArchive& ar) {
            page.SerializeClipboard(ar, nullptr, &nCaller);
            ar >> nAfter;
        });
        EXPECT_EQ(nAfter, kSentinel);
        EXPECT_EQ(nCaller, 5);
        const CFOFormProperties* pForm = page.GetFormProperties();
        EXPECT_FALSE(pForm->m_bWithMargin);
        EXPECT_FALSE(pForm->m_bDesignMode);
        EXPECT_EQ(pForm->m_crBackColor, 0x0000FFu);
        EXPECT_EQ(pForm->m_crPageBackColor, 0x00FF00u);
        EXPECT_FALSE(pForm->m_bWithGrid);
        EXPECT_EQ(pForm->m_nBrushType, 5);
        EXPECT_EQ(pForm->m_crPatternColor, 0xFF0000u);
        // Notices come in the order of the record. The margin and design flags are read as well
        // but don't appear in the list.
        EXPECT_EQ(page.changed, (std::vector<int>{P_ID_FORM_BK_COLOR, P_ID_FORM_PAGE_BK_COLOR, P_ID_FORM_GRID,
                                                  P_ID_FORM_BRUSH_TYPE, P_ID_FORM_PATTERN_COLOR}));
        double dWidth = 0, dHeight = 0;
        page.GetPageExtents(&dWidth, &dHeight);
        // Version 1 has no extents, so the width is taken from the canvas: its right edge, 640.
        EXPECT_DOUBLE_EQ(dWidth, nVersion >= 2 ? 700.5 : 640.0);
        EXPECT_EQ(page.GetCanvasRect(), CRect(0, 0, 640, 480));
    }
}

TEST_F(PageArchiveTest, SelectionAndShapesOnlyRecords)
{
    ArchivePage page;
    BuildFullPage(page);
    page.PageString(1) = u"one";
    page.PageString(4) = u"four";
    FOPContainer chosen(1024, 16, 16);
    // The two port owners and the link between them; with both owners along, the link can be
    // joined within the selection.
    for (int i = 1; i < 4; ++i)
        chosen.Append(page.GetShapeAt(i));
    const std::vector<BYTE> selection = Store([&](CArchive& ar) { page.SerializeSelection(ar, &chosen); });

    ArchivePage target;
    FOPContainer read(1024, 16, 16);
    Load(selection, [&](CArchive& ar) { target.SerializeSelection(ar, &read); });
    EXPECT_EQ(target.PageString(1), CString(u"one"));
    EXPECT_EQ(target.PageString(4), CString(u"four"));
    ASSERT_EQ(read.GetCount(), 3u);
    auto* pLink = dynamic_cast<ArchiveTestLink*>(static_cast<CFODrawShape*>(read.GetObject(2)));
    ASSERT_NE(pLink, nullptr);
    EXPECT_EQ(pLink->start, static_cast<CFODrawPortsShape*>(read.GetObject(0))->PortFromNumber(0));
    // Unlike pasted shapes, these have no model: they stay loose until the caller puts them
    // somewhere.
    EXPECT_EQ(static_cast<CFODrawShape*>(read.GetObject(0))->GetModel(), nullptr);
    EXPECT_EQ(target.GetShapeCount(), 0);
    read.ReleaseAll<CFODrawShape>();

    // A marker other than 0 carries no page strings.
    std::vector<BYTE> marked;
    for (LONG v : {1, 0, 0})
        PutLong(marked, v);
    ArchivePage kept;
    kept.PageString(2) = u"stays";
    Load(marked, [&](CArchive& ar) { kept.SerializeSelection(ar, nullptr); });
    EXPECT_EQ(kept.PageString(2), CString(u"stays"));

    const std::vector<BYTE> shapes = Store([&](CArchive& ar) { page.SerializeShapesOnly(ar); });
    CFODataModel more;
    more.AddShape(NewArchiveRect(CRect(0, 0, 5, 5)));
    Load(shapes, [&](CArchive& ar) { more.SerializeShapesOnly(ar); });
    // The four shapes are added behind the one already there, so every index moves up by one: the
    // caption is at 1, the owners at 2 and 3, the link at 4. That is why the link's end is looked
    // for at owner 3 rather than 2.
    ASSERT_EQ(more.GetShapeCount(), 5);
    EXPECT_EQ(more.GetShapeAt(1)->GetCaptionText(), CString(u"Hello"));
    EXPECT_EQ(dynamic_cast<ArchiveTestLink*>(more.GetShapeAt(4))->end, OwnerPort(more, 3));
    EXPECT_EQ(FOGetPropertyPool().GetCount(), 0);
}

}  // namespace
