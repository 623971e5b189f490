#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "papertray.h"
#include "programfolders.h"
#include "records/printertraymap.h"
#include "systemconfig.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PaperTrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        SetDataRoot(CString::FromUtf8(m_dir.path()));
        m_file = GetConfigFilePath(u"PrinterPaperTray.xml").ToUtf8();
        GetPrinterTrayList().clear();
    }
    void TearDown() override
    {
        GetPrinterTrayList().clear();
        GetSystemConfig() = CSystemConfig();
        SetDataRoot(CString());
    }

    static CPrinterTrayMap& AddMap(const CString& strPrinter, std::vector<int> trays)
    {
        auto map = std::make_unique<CPrinterTrayMap>(strPrinter);
        for (std::size_t i = 0; i < trays.size(); ++i)
            map->m_nTrayIndex[i] = trays[i];
        GetPrinterTrayList().push_back(std::move(map));
        return *GetPrinterTrayList().back();
    }
    static std::vector<int> Trays(const CPrinterTrayMap& map)
    {
        return std::vector<int>(map.m_nTrayIndex, map.m_nTrayIndex + CPrinterTrayMap::nPaperKinds);
    }

    TempFolder m_dir;
    std::string m_file;
};

TEST_F(PaperTrayTest, PaperKindNamesAndLookUp)
{
    LoadPrinterTrays();
    EXPECT_EQ(GetPaperKindName(0), CString(u"-: Undefine"));
    EXPECT_EQ(GetPaperKindName(2), CString(u"1: Cover paper."));
    EXPECT_EQ(GetPaperKindName(6), CString(u"5: Back cover paper."));
    EXPECT_EQ(GetPaperKindName(7), CString(u"-: Undefine"));
    EXPECT_EQ(FindPaperKindByName(u"4: Special paper"), 5);
    EXPECT_EQ(FindPaperKindByName(u"4: special paper"), 0);
}

TEST_F(PaperTrayTest, LoadIgnoresUnknownKindsAndReadsAMissingBinAsZero)
{
    WriteText(m_file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Printers><Printer><PrinterName>Office</PrinterName>"
                      "<PaperTray><PaperType>0</PaperType><BinIndex>5</BinIndex></PaperTray>"
                      "<PaperTray><PaperType>7</PaperType><BinIndex>9</BinIndex></PaperTray>"
                      "<PaperTray><PaperType>2</PaperType><BinIndex>258</BinIndex></PaperTray>"
                      "<PaperTray><PaperType>3</PaperType></PaperTray>"
                      "</Printer><Printer><PrinterName>Empty</PrinterName></Printer></Printers>");
    LoadPrinterTrays();
    ASSERT_EQ(GetPrinterTrayList().size(), 2u);
    const CPrinterTrayMap* pOffice = FindPrinterTrayMap(u"Office");
    ASSERT_NE(pOffice, nullptr);
    EXPECT_EQ(Trays(*pOffice), (std::vector<int>{-1, 258, 0, -1, -1, -1}));
    EXPECT_EQ(Trays(*FindPrinterTrayMap(u"Empty")), (std::vector<int>(6, -1)));
}

TEST_F(PaperTrayTest, PrinterNameMustMatchExactly)
{
    AddMap(u"Office", {1});
    EXPECT_EQ(FindPrinterTrayMap(u"office"), nullptr);
    EXPECT_EQ(FindPrinterTrayMap(u"Office "), nullptr);
    EXPECT_NE(FindPrinterTrayMap(u"Office"), nullptr);
}

TEST_F(PaperTrayTest, SaveThenLoadGivesTheSameMaps)
{
    AddMap(u"Office", {256, -1, 257, 258, -1, 3});
    AddMap(u"Lab <2> & \"co\"", {-1, -1, -1, -1, -1, 260});
    SavePrinterTrays();
    EXPECT_TRUE(GetPrinterTrayList().empty());

    LoadPrinterTrays();
    ASSERT_EQ(GetPrinterTrayList().size(), 2u);
    EXPECT_EQ(GetPrinterTrayList()[0]->m_strPrinterName, CString(u"Office"));
    EXPECT_EQ(Trays(*GetPrinterTrayList()[0]), (std::vector<int>{256, -1, 257, 258, -1, 3}));
    EXPECT_EQ(GetPrinterTrayList()[1]->m_strPrinterName, CString(u"Lab <2> & \"co\""));
    EXPECT_EQ(Trays(*GetPrinterTrayList()[1]), (std::vector<int>{-1, -1, -1, -1, -1, 260}));
}

TEST_F(PaperTrayTest, MalformedFileLeavesTheListAsItIs)
{
    AddMap(u"Office", {4});
    WriteText(m_file, "<Printers><Printer><PrinterName>Other");
    LoadPrinterTrays();
    ASSERT_EQ(GetPrinterTrayList().size(), 1u);
    EXPECT_EQ(GetPrinterTrayList()[0]->m_strPrinterName, CString(u"Office"));
}

TEST_F(PaperTrayTest, AssignPageTrays)
{
    AddMap(u"Office", {256, 257, 258, -1, 259, 260});
    const struct {
        const char* name;
        int nUseMatchTray;
        const char16_t* printer;
        std::vector<int> kinds;
        std::vector<int> expected;  // the pages start with trays 7, 8, 9
    } cases[] = {
        {"matching off keeps the trays", 0, u"Office", {1, 2, 0}, {7, 8, 9}},
        {"no kinds give -1", 1, u"Office", {0, 0, 0}, {-1, -1, -1}},
        {"kinds take the map's trays", 1, u"Office", {0, 3, 1}, {-1, 258, 256}},
        {"the map's default tray", 1, u"Office", {4, 6, 5}, {-1, 260, 259}},
        {"a printer without a map gives -1", 1, u"Home", {2, 0, 3}, {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        GetSystemConfig().m_nUseMatchTray = c.nUseMatchTray;
        CExtTabModelManager tmpl;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(CString()));
            ASSERT_NE(pPage, nullptr);
            pPage->GetPageProperty().m_nPaperKind = c.kinds[i];
            pPage->GetPageProperty().m_nPaperSource = static_cast<short>(7 + i);
        }
        AssignPageTrays(tmpl, c.printer);
        std::vector<int> trays;
        for (int i = 0; i < tmpl.GetPageCount(); ++i)
            trays.push_back(tmpl.GetTemplatePage(i)->GetPageProperty().m_nPaperSource);
        EXPECT_EQ(trays, c.expected) << c.name;
    }
}

}  // namespace
