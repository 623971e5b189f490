// Record selection: the selected groups per mode, the current group, the record filter and
// the print list's units; the data-source operations that keep them in step.
#include "page_test_support.h"

#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "public/vdpsource.h"
#include "table/fotableshape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "selection-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        VDPSetUserDataFolder(CString::FromUtf8(m_dir + "/userdata"));
    }
    void TearDown() override
    {
        VDPSetUserDataFolder(CString());
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // Records R0 .. R(n-1); the first quantities as given, the rest 0.
    void Open(int nRecords, const std::vector<const char*>& quantities = {})
    {
        const std::string path = m_dir + "/data.csv";
        std::ofstream out(path, std::ios::binary);
        out << "Name,Qty\n";
        for (int i = 0; i < nRecords; ++i)
            out << "R" << i << "," << (i < static_cast<int>(quantities.size()) ? quantities[i] : "0") << "\n";
        out.close();
        ASSERT_EQ(m_template.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(path)), 1)
            << U8(m_template.GetSourceManager().GetLastError());
    }
    CPXTemplateProperty& Prop() { return m_template.GetTemplateProperty(); }
    // The group each unit selects.
    std::vector<int> Groups(const CArray<int, int>& arList = CArray<int, int>())
    {
        std::vector<int> groups;
        const int nUnits = m_template.BuildPrintList(arList);
        for (int u = 0; u < nUnits; ++u) {
            int nGroup = -2;
            EXPECT_TRUE(m_template.SelectPrintListSheet(nullptr, u, arList, nGroup)) << u;
            groups.push_back(nGroup);
        }
        return groups;
    }
    std::string Shown() { return U8(m_template.GetVariableText(U("Name"))); }

    std::string m_dir;
    CExtTabModelManager m_template;
};

TEST_F(SelectionTest, AllRecordsInGroups)
{
    Open(10);
    Prop().SelectionMode = 1;
    Prop().RecordsPerSheet = 4;
    EXPECT_EQ(m_template.CountSelectedRecords(), 3);
    EXPECT_TRUE(m_template.SetCurrentSheet(2));
    EXPECT_EQ(m_template.GetCurrentSheetIndex(), 2);
    EXPECT_EQ(Shown(), "R8");
    EXPECT_EQ(m_template.m_nRecordNumber, 3);
    EXPECT_TRUE(m_template.IsAtLastSheet());
    // Outside the selection nothing changes.
    EXPECT_TRUE(m_template.SetCurrentSheet(3));
    EXPECT_EQ(m_template.GetCurrentSheetIndex(), 2);
    EXPECT_TRUE(m_template.SetCurrentSheet(-2));
    EXPECT_EQ(m_template.GetCurrentSheetIndex(), 2);
    EXPECT_EQ(m_template.SetCurrentSheetClamped(99), 2);
    EXPECT_EQ(m_template.SetCurrentSheetClamped(-5), -1);
    EXPECT_TRUE(m_template.IsDesignViewWithRecords());
    EXPECT_EQ(Shown(), "[Name]");
}

// The group a record shows on (what Find Record lists): none before the first record, and a
// template without a group size holds a record a group.
TEST_F(SelectionTest, TheGroupOfARecord)
{
    Open(10);
    Prop().SelectionMode = 1;
    struct Row {
        int nPerSheet, nRecord, nSheet;
    } const rows[] = {{4, 0, 0}, {4, 3, 0}, {4, 4, 1}, {4, 9, 2}, {1, 5, 5}, {0, 5, 5}, {4, -1, -1}, {1, -1, -1}, {1, -7, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.nPerSheet) + " a group, record " + std::to_string(row.nRecord));
        Prop().RecordsPerSheet = row.nPerSheet;
        EXPECT_EQ(m_template.GetSheetOfRecord(row.nRecord), row.nSheet);
    }
}

TEST_F(SelectionTest, RangeWithCopies)
{
    Open(20);
    Prop().SelectionMode = 2;
    Prop().PrintCopies = 2;
    m_template.m_nRangeFirst = 5;
    m_template.m_nRangeLast = 14;
    EXPECT_EQ(m_template.CountSelectedRecords(), 10);
    const std::vector<int> groups = Groups();
    ASSERT_EQ(groups.size(), 20u);
    for (int u = 0; u < 20; ++u)
        EXPECT_EQ(groups[u], u / 2 + 4) << u;
    EXPECT_EQ(Shown(), "R13");
    int nGroup = 0;
    EXPECT_FALSE(m_template.SelectPrintListSheet(nullptr, 20, CArray<int, int>(), nGroup));
    EXPECT_FALSE(m_template.SelectPrintListSheet(nullptr, -1, CArray<int, int>(), nGroup));
}

TEST_F(SelectionTest, QuantitiesFromAField)
{
    Open(3, {"2", "0", "3"});
    Prop().SelectionMode = 3;
    Prop().QuantityField = U("Qty");
    Prop().RecordsPerSheet = 4;  // plays no part
    EXPECT_EQ(m_template.CountSelectedRecords(), 5);
    const CArray<int, int>& running = m_template.GetPrintList().m_arRunning;
    ASSERT_EQ(running.GetSize(), 3);
    EXPECT_EQ(std::vector<int>({running[0], running[1], running[2]}), std::vector<int>({2, 2, 5}));
    Prop().RecordsPerSheet = 1;
    EXPECT_EQ(Groups(), std::vector<int>({0, 0, 2, 2, 2}));
    EXPECT_EQ(m_template.m_nPageOfRecord, 2);  // the last of record 2's three
}

TEST_F(SelectionTest, RunningQuantitiesFollowTheFieldAndTheRecords)
{
    Open(3, {"2", "0", "3"});
    Prop().SelectionMode = 3;
    Prop().QuantityField = U("Qty");
    EXPECT_EQ(m_template.CountSelectedRecords(), 5);
    // Another field is counted afresh ("R0" .. hold no number), and so is the first again.
    Prop().QuantityField = U("Name");
    EXPECT_EQ(m_template.CountSelectedRecords(), 0);
    Prop().QuantityField = U("Qty");
    EXPECT_EQ(m_template.CountSelectedRecords(), 5);
    // New records under the same field name.
    m_template.CloseMainSource();
    EXPECT_EQ(m_template.CountSelectedRecords(), 0);
    Open(2, {"1", "3"});
    EXPECT_EQ(m_template.CountSelectedRecords(), 4);
    EXPECT_EQ(Groups(), std::vector<int>({0, 1, 1, 1}));
    // A unit past the last running quantity selects nothing new.
    int nGroup = -2;
    EXPECT_FALSE(m_template.SelectPrintListSheet(nullptr, 4, CArray<int, int>(), nGroup));
}

struct BadQuantity {
    const char* value;
    int counted;
};

TEST_F(SelectionTest, QuantityTexts)
{
    const BadQuantity cases[] = {{"", 0}, {"x3", 0}, {"-4", 0}, {" 7 pieces", 7}, {"+2", 2}, {"2.9", 2}};
    for (const BadQuantity& c : cases) {
        CExtTabModelManager t;
        const std::string path = m_dir + "/q.csv";
        std::ofstream(path, std::ios::binary) << "Qty\n\"" << c.value << "\"\n";
        ASSERT_EQ(t.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(path)), 1);
        t.GetTemplateProperty().SelectionMode = 3;
        t.GetTemplateProperty().QuantityField = U("Qty");
        EXPECT_EQ(t.CountSelectedRecords(), c.counted) << c.value;
    }
}

TEST_F(SelectionTest, CopiesListsAndEmptyBuilds)
{
    Prop().SelectionMode = 0;
    Prop().PageCount = 3;
    Prop().PrintCopies = 0;
    EXPECT_EQ(Groups(), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(Prop().PrintCopies, 1);

    // A list of one -1 is the test print: group 0 for every unit.
    CArray<int, int> test;
    test.Add(-1);
    Prop().PrintCopies = 3;
    EXPECT_EQ(Groups(test), std::vector<int>({0, 0, 0}));
    CArray<int, int> list;
    list.Add(2);
    list.Add(0);
    Prop().PrintCopies = 1;
    EXPECT_EQ(Groups(list), std::vector<int>({2, 0}));

    Prop().PageCount = 0;
    EXPECT_EQ(m_template.BuildPrintList(CArray<int, int>()), 1);
    Prop().SelectionMode = 7;
    EXPECT_EQ(m_template.CountSelectedRecords(), 0);
}

TEST_F(SelectionTest, PrepareFallsBack)
{
    Prop().SelectionMode = 1;
    EXPECT_TRUE(m_template.PrepareRecordSelection(0));
    EXPECT_EQ(Prop().SelectionMode, 0);
    EXPECT_EQ(Prop().PageCount, 25);

    Prop().SelectionMode = 1;
    EXPECT_FALSE(m_template.PrepareRecordSelection(1));
    EXPECT_EQ(Prop().SelectionMode, 1);

    Open(4);
    Prop().SelectionMode = 2;  // an empty range
    EXPECT_TRUE(m_template.PrepareRecordSelection(0));
    EXPECT_EQ(Prop().SelectionMode, 1);
    EXPECT_EQ(m_template.CountSelectedRecords(), 4);
}

TEST_F(SelectionTest, FilteredEntries)
{
    Open(5, {"1", "0", "3", "0", "2"});
    Prop().SelectionMode = 1;
    Prop().PrintCopies = 2;
    // A field's values.
    Prop().RecordFilterMode = 2;
    Prop().RecordFilterField = U("Name");
    Prop().RecordFilterValues.AddTail(U("R1"));
    Prop().RecordFilterValues.AddTail(U("R3"));
    EXPECT_EQ(Groups(), std::vector<int>({1, 1, 3, 3}));
    EXPECT_EQ(m_template.GetPrintList().m_bUsesList, 0);
    EXPECT_EQ(m_template.GetPrintList().GetEntryCount(), 4);

    // A script over the record's values; an error selects nothing.
    Prop().RecordFilterMode = 1;
    Prop().RecordFilterScript = U("[Qty] > 1");
    Prop().RecordFilterLanguage = U("VBScript");
    EXPECT_EQ(Groups(), std::vector<int>({2, 2, 4, 4}));
    Prop().RecordFilterScript = U("1 +");
    EXPECT_EQ(m_template.BuildPrintList(CArray<int, int>()), 1);
    EXPECT_EQ(m_template.GetPrintList().GetEntryCount(), 0);
    int nGroup = -2;
    EXPECT_FALSE(m_template.SelectPrintListSheet(nullptr, 0, CArray<int, int>(), nGroup));
    EXPECT_EQ(nGroup, 0);
}

TEST_F(SelectionTest, RecordPagesNeedEntries)
{
    Open(2);
    Prop().SelectionMode = 1;
    auto* pPage = static_cast<CExtTabModel*>(m_template.NewPage(CString()));
    CFOPTableShape* pTable = NewTable(2, 2);
    pPage->GetShapeList()->AddRefAppend(pTable);
    pTable->Release();
    EXPECT_FALSE(m_template.HasRecordPages());
    Prop().RecordPagesOn = 1;
    EXPECT_FALSE(m_template.HasRecordPages());
    pTable->AddUserPropDWord(9000, 1, CString());
    EXPECT_TRUE(m_template.HasRecordPages());

    EXPECT_EQ(Groups(), std::vector<int>({0, 1}));
    EXPECT_EQ(m_template.GetPrintList().m_bUsesList, 1);
    int nGroup = -1;
    ASSERT_TRUE(m_template.SelectPrintListSheet(pPage, 1, CArray<int, int>(), nGroup));
    EXPECT_EQ(nGroup, 1);
    EXPECT_EQ(pPage->m_nPageSubCounter, 1);
    EXPECT_EQ(pPage->m_nPagesPerSubRecord, 1);
    EXPECT_EQ(U8(pPage->m_strPrevPageName), U8(pPage->GetCaption()));
}

// Answers the connection question with a text (none: Cancel) and records the filter dialog.
class ConnectUi : public CLNVDPUserInterface {
public:
    BOOL ChooseConnection(CWnd*, CString& connection) override
    {
        ++asked;
        connection = answer;
        return !answer.IsEmpty();
    }
    BOOL EditFilter(CWnd*, CLNVDPSource&, CString& where) override
    {
        ++filters;
        where = filterAnswer;
        return !filterAnswer.IsEmpty();
    }
    BOOL EditSort(CWnd*, CLNVDPSource&, CString& order) override
    {
        order = sortAnswer;
        return !sortAnswer.IsEmpty();
    }
    BOOL EditQuery(CWnd*, CLNVDPSource&, CString&) override { return FALSE; }
    BOOL ChooseExchangeFile(CWnd*, CLNVDPSource&, CString&) override { return FALSE; }
    void ShowDataConsole(CWnd*, CLNVDPSource&) override {}
    void ShowDataCenter(CWnd*, CLNVDPSourceMgr&, const CString&) override {}
    void ShowError(CWnd*, const CString&) override {}
    CString answer;
    CString sortAnswer;    // none: Cancel
    CString filterAnswer;  // none: Cancel
    int asked = 0;
    int filters = 0;
};

TEST_F(SelectionTest, SourceOperations)
{
    ConnectUi ui;
    VDPSetUserInterface(&ui);
    // No main source: the connection is offered first; Cancel shows no filter dialog.
    m_template.EditDataFilter();
    EXPECT_EQ(ui.asked, 1);
    EXPECT_EQ(ui.filters, 0);
    BOOL bOpened = TRUE;
    EXPECT_FALSE(m_template.EnsureMainSourceOpen(bOpened));
    EXPECT_FALSE(bOpened);

    // A file the library refuses changes nothing.
    const std::string bad = m_dir + "/missing.csv";
    EXPECT_FALSE(m_template.AddDataConnection(CString::FromUtf8(bad)));
    EXPECT_FALSE(m_template.IsMainSourceOpen());
    Prop().SelectionMode = 0;
    EXPECT_FALSE(m_template.ReopenMainSource());
    EXPECT_EQ(Prop().SelectionMode, 0);

    // Offered and connected: the filter dialog follows, and the group is shown again.
    const std::string path = m_dir + "/data.csv";
    std::ofstream(path, std::ios::binary) << "Name\nA\nB\n";
    ui.answer = CString::FromUtf8(path);
    Prop().PageCount = 5;
    m_template.SetCurrentSheet(1);
    m_template.EditDataFilter();
    EXPECT_EQ(ui.asked, 3);
    EXPECT_EQ(ui.filters, 1);
    EXPECT_EQ(Shown(), "B");
    EXPECT_TRUE(m_template.EnsureMainSourceOpen(bOpened));
    EXPECT_FALSE(bOpened);
    m_template.CloseMainSource();
    EXPECT_FALSE(m_template.IsMainSourceOpen());
    EXPECT_TRUE(m_template.ReopenMainSource());
    EXPECT_EQ(Prop().SelectionMode, 1);
    EXPECT_EQ(Shown(), "B");
    // A sort confirmed shows the group again in the new order: its page's condition is the new
    // record's; a sort cancelled changes nothing.
    auto* pPage = static_cast<CExtTabModel*>(m_template.NewPage(CString()));
    CPXModelPageProperty& page = pPage->GetPageProperty();
    page.m_bPageCondition = 1;
    page.m_nConditionLanguage = 0;
    page.m_strConditionScript = u"'[Name]' == 'A' ? 1 : 0";
    pPage->EvaluatePageCondition();
    EXPECT_EQ(pPage->m_nConditionResult, 0);
    ui.sortAnswer = u"Name DESC";
    m_template.EditDataSort();
    EXPECT_EQ(Shown(), "A");
    EXPECT_EQ(pPage->m_nConditionResult, 1);
    ui.sortAnswer.Empty();
    m_template.EditDataSort();
    EXPECT_EQ(Shown(), "A");
    EXPECT_EQ(pPage->m_nConditionResult, 1);
    // A filter that leaves one record shows the last group there is.
    ui.filterAnswer = u"Name = 'B'";
    m_template.EditDataFilter();
    EXPECT_EQ(m_template.GetCurrentSheetIndex(), 0);
    EXPECT_EQ(Shown(), "B");
    EXPECT_EQ(pPage->m_nConditionResult, 0);
    VDPSetUserInterface(nullptr);
}

}  // namespace
