// Table shapes filled from data tables per record, their design view and page counts.
#include "page_test_support.h"

#include "format/pxvalueformat.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TableFillTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        const std::string orders = WriteFile("data/orders.csv", "OrderNo,Customer\nA1,Ann\nA2,Bob\n");
        const std::string lines = WriteFile("data/lines.csv",
                                            "Order,Item,Qty,Pos\n"
                                            "A1,Pen,2,2\n"
                                            "A2,Ink,1,1\n"
                                            "A1,Pad,5,1\n"
                                            "A1,Cap,7,3\n");
        const std::string items = WriteFile("data/items.csv", "Name\nr1\nr2\nr3\nr4\nr5\n");
        m_template = std::make_unique<CExtTabModelManager>();
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
        CLNVDPSourceMgr& sources = m_template->GetSourceManager();
        ASSERT_EQ(sources.AddNewVDPConnect(U(orders.c_str())), 1);
        ASSERT_EQ(sources.AddNewVDPConnect(U(("file=" + lines + ";link=1").c_str())), 1);
        ASSERT_EQ(sources.AddNewVDPConnect(U(("file=" + items + ";link=1").c_str())), 1);
    }
    void TearDown() override
    {
        m_template.reset();
        DataRootTest::TearDown();
    }
    // A bound table on the page showing the lines of an order: a header row, numbering,
    // the columns Item and Qty, at least two data rows.
    CFOPTableShape* AddOrderTable(int nRows = 3)
    {
        CFOPTableShape* p = NewTable(nRows, 3);
        m_page->GetShapeList()->AddRefAppend(p);
        p->Release();
        p->AddUserPropInt(9000, 1, CString());
        p->AddUserPropString(9001, u"lines", CString());
        p->AddUserPropString(9002, u"Order", CString());
        p->AddUserPropString(9003, u"OrderNo", CString());
        p->AddUserPropString(9013, u"Pos", CString());
        p->AddUserPropInt(9016, 2, CString());
        p->AddUserPropBool(9006, TRUE, CString());
        p->AddUserPropString(9007, u"No.", CString());
        p->AddUserPropBool(9009, TRUE, CString());
        p->AddUserPropInt(9004, 0, CString());
        p->AddUserPropInt(9010, 2, CString());
        p->AddUserPropString(9020, u"Item", CString());
        p->AddUserPropString(9021, u"Qty", CString());
        return p;
    }
    static std::vector<std::string> Row(CFOPTableShape* p, int nRow)
    {
        std::vector<std::string> texts;
        for (int c = 0; c < p->GetColumnCount(); ++c)
            texts.push_back(p->GetCell(nRow, c) ? U8(p->GetCell(nRow, c)->GetCellText()) : "<none>");
        return texts;
    }
    using Texts = std::vector<std::string>;

    std::unique_ptr<CExtTabModelManager> m_template;
    CExtTabModel* m_page = nullptr;
};

TEST_F(TableFillTest, FilledFromTheRecordsLines)
{
    CFOPTableShape* pTable = AddOrderTable();
    pTable->AddUserPropBool(9015, TRUE, CString());  // close the gap
    CFODrawShape* pBelow = NewShape<CFODrawShape>(2, CRect(20, 200, 100, 220));
    m_page->GetShapeList()->AddRefAppend(pBelow);
    pBelow->Release();
    // The Item cell of the first data row shows its text through the page's format.
    pTable->GetCell(1, 1)->m_bUseFormat = TRUE;
    pTable->GetCell(1, 1)->m_strFormat = u"Item";
    auto* pFormat = new CPXValueFormat;
    pFormat->m_strPrefix = u">";
    m_page->GetPageProperty().SetFieldFormat(u"Item", pFormat);
    m_page->SortShapesByTop();
    const int nHeight = pTable->GetBoundRect().Height();

    m_template->SetCurrentSheet(0);
    m_page->FillTableForRecord(0, pTable, 0);
    ASSERT_EQ(pTable->GetRowCount(), 4);  // three lines need one row more
    EXPECT_EQ(Row(pTable, 0), (Texts{"", "Item", "Qty"}));
    EXPECT_EQ(Row(pTable, 1), (Texts{"No.1", ">Pad", "5"}));
    // The row inserted after the first data row is formatted like it.
    EXPECT_EQ(Row(pTable, 2), (Texts{"No.2", ">Pen", "2"}));
    EXPECT_EQ(Row(pTable, 3), (Texts{"No.3", "Cap", "7"}));
    const int nGrowth = pTable->GetBoundRect().Height() - nHeight;
    EXPECT_EQ(nGrowth, 20);
    EXPECT_EQ(pBelow->GetBoundRect().top, 200 + nGrowth);

    // The second order has one line: the rows shrink back to the minimum of two.
    m_template->SetCurrentSheet(1);
    m_page->FillTableForRecord(1, pTable, 0);
    ASSERT_EQ(pTable->GetRowCount(), 3);
    EXPECT_EQ(Row(pTable, 1), (Texts{"No.1", ">Ink", "1"}));
    EXPECT_EQ(Row(pTable, 2), (Texts{"", "", ""}));
    EXPECT_EQ(pBelow->GetBoundRect().top, 200);

    // With a record offset the numbering starts after it.
    pTable->AddUserPropInt(9069, 10, CString());
    m_page->FillTableForRecord(1, pTable, 0);
    EXPECT_EQ(Row(pTable, 1)[0], "No.11");
}

TEST_F(TableFillTest, DesignViewShowsTheBindings)
{
    CFOPTableShape* pTable = AddOrderTable(4);
    pTable->GetCell(2, 1)->SetCellText(u"old");
    m_page->FillTableForRecord(-1, pTable, 0);
    ASSERT_EQ(pTable->GetRowCount(), 3);  // header and the two minimum rows
    EXPECT_EQ(Row(pTable, 1), (Texts{"S.[Index]", "D.[Item]", "D.[Qty]"}));
    EXPECT_EQ(Row(pTable, 2), (Texts{"", "", ""}));
    pTable->AddUserPropInt(9069, 3, CString());
    m_page->FillTableForRecord(-1, pTable, 0);
    EXPECT_EQ(Row(pTable, 1)[1], "D.[Item.#3]");
    // Beyond the records the design view shows too.
    m_page->FillTableForRecord(2, pTable, 0);
    EXPECT_EQ(Row(pTable, 1)[0], "S.[Index.#3]");
}

TEST_F(TableFillTest, RecordsPerRowInBothOrders)
{
    // Five records, two per row and at least two rows: three data rows.
    struct Case {
        int order;
        Texts rows[3];
    };
    const Case cases[] = {
        {0, {{"r1", "r2"}, {"r3", "r4"}, {"r5", ""}}},
        {1, {{"r1", "r4"}, {"r2", "r5"}, {"r3", ""}}},
    };
    for (const Case& c : cases) {
        CFOPTableShape* p = NewTable(2, 2);
        m_page->GetShapeList()->AddRefAppend(p);
        p->Release();
        p->AddUserPropInt(9000, 1, CString());
        p->AddUserPropString(9001, u"items", CString());
        p->AddUserPropInt(9018, 2, CString());
        p->AddUserPropInt(9019, c.order, CString());
        p->AddUserPropInt(9016, 2, CString());
        p->AddUserPropInt(9010, 1, CString());
        p->AddUserPropString(9020, u"Name", CString());
        m_template->SetCurrentSheet(0);
        m_page->FillTableForRecord(0, p, 0);
        ASSERT_EQ(p->GetRowCount(), 3);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(Row(p, r), c.rows[r]) << c.order << " row " << r;
    }
}

TEST_F(TableFillTest, DataRowsFollowTheRecordsAboveTheKeptRows)
{
    // Five records; the rows below the data rows (9256) keep their place and text, and the
    // rows follow the data only while the page row limit is 0 or above the minimum rows.
    struct Case {
        int perRow;
        int rowLimit;
        int minRows;
        int keptRows;
        int startRows;
        int rows;
    };
    const Case cases[] = {
        {1, 0, 1, 1, 3, 6}, {1, 0, 1, 2, 8, 7}, {2, 9, 2, 0, 2, 3}, {1, 3, 5, 0, 3, 3},
        {0, 0, 1, 0, 2, 5},
    };
    for (const Case& c : cases) {
        CFOPTableShape* p = NewTable(c.startRows, 1);
        m_page->GetShapeList()->AddRefAppend(p);
        p->Release();
        p->GetCell(c.startRows - 1, 0)->SetCellText(u"total");
        p->AddUserPropInt(9000, 1, CString());
        p->AddUserPropString(9001, u"items", CString());
        p->AddUserPropInt(9018, c.perRow, CString());
        p->AddUserPropInt(9016, c.minRows, CString());
        p->AddUserPropInt(9068, c.rowLimit, CString());
        p->AddUserPropInt(9256, c.keptRows, CString());
        p->AddUserPropInt(9010, 1, CString());
        p->AddUserPropString(9020, u"Name", CString());
        m_template->SetCurrentSheet(0);
        m_page->FillTableForRecord(0, p, 0);
        ASSERT_EQ(p->GetRowCount(), c.rows) << c.perRow << " " << c.rowLimit << " " << c.keptRows;
        EXPECT_EQ(Row(p, 0), Texts{"r1"});
        if (c.keptRows > 0)
            EXPECT_EQ(Row(p, c.rows - 1), Texts{"total"});
    }
}

TEST_F(TableFillTest, ScriptTemplatesAndRunningSums)
{
    CFOPTableShape* pTable = AddOrderTable();
    pTable->SetPropString(9020, u"#double#[Qty] * 2");
    pTable->SetPropString(9021, u"#total#SUM([Qty]) + [Qty]");
    m_template->SetCurrentSheet(0);
    m_page->FillTableForRecord(0, pTable, 0);
    // The header shows the names between the marks.
    EXPECT_EQ(Row(pTable, 0), (Texts{"", "double", "total"}));
    EXPECT_EQ(Row(pTable, 1), (Texts{"No.1", "10", "5"}));
    EXPECT_EQ(Row(pTable, 2), (Texts{"No.2", "4", "7"}));
    EXPECT_EQ(Row(pTable, 3), (Texts{"No.3", "14", "14"}));
}

TEST_F(TableFillTest, AlternatingRowColours)
{
    CFOPTableShape* pTable = AddOrderTable();
    pTable->AddUserPropBool(9055, TRUE, CString());
    pTable->AddUserPropInt(9056, 1, CString());
    pTable->AddUserPropColor(9057, RGB(255, 0, 0), CString());
    pTable->AddUserPropInt(9058, 2, CString());
    pTable->AddUserPropColor(9059, RGB(0, 0, 255), CString());
    const COLORREF crHeader = pTable->GetCell(0, 0)->GetFillColor();
    m_template->SetCurrentSheet(0);
    m_page->FillTableForRecord(0, pTable, 0);
    // Rows count from the table's top: row 1 is the second row of a band of three.
    EXPECT_EQ(pTable->GetCell(1, 2)->GetFillColor(), RGB(0, 0, 255));
    EXPECT_EQ(pTable->GetCell(2, 0)->GetFillColor(), RGB(0, 0, 255));
    EXPECT_EQ(pTable->GetCell(3, 1)->GetFillColor(), RGB(255, 0, 0));
    EXPECT_EQ(pTable->GetCell(0, 0)->GetFillColor(), crHeader);
}

TEST_F(TableFillTest, UnboundTablesStayAsTheyAre)
{
    CFOPTableShape* pTable = AddOrderTable();
    pTable->SetPropInt(9000, 0);
    pTable->GetCell(1, 1)->SetCellText(u"kept");
    m_template->SetCurrentSheet(0);
    m_page->FillTableForRecord(0, pTable, 0);
    EXPECT_EQ(pTable->GetRowCount(), 3);
    EXPECT_EQ(U8(pTable->GetCell(1, 1)->GetCellText()), "kept");
}

TEST_F(TableFillTest, DetailPagesCountForTheRecord)
{
    CFOPTableShape* pTable = AddOrderTable();
    EXPECT_EQ(m_page->ComputeRecordPageCount(0, 1), 1);  // no page row limit
    pTable->AddUserPropInt(9068, 2, CString());
    EXPECT_EQ(m_page->ComputeRecordPageCount(0, 1), 2);
    EXPECT_EQ(m_page->m_nPagesPerSubRecord, 2);
    EXPECT_EQ(m_page->ComputeRecordPageCount(1, 1), 1);
    EXPECT_EQ(m_page->ComputeRecordPageCount(0, 0), 1);

    // With table paging the page takes the data table's pages.
    m_page->m_bTablePaging = 1;
    m_template->SetCurrentSheet(0);
    m_page->FillTableForRecord(0, pTable, 1);
    EXPECT_EQ(m_page->m_nPagesPerSubRecord, 2);
    EXPECT_EQ(m_page->m_nPageSubCounter, 1);
    EXPECT_EQ(Row(pTable, 1), (Texts{"No.1", "Cap", "7"}));
}

TEST_F(TableFillTest, AggregatesReadTheTablesCells)
{
    CFOPTableShape* pTable = AddOrderTable();
    m_template->SetCurrentSheet(0);
    m_page->FillTableForRecord(0, pTable, 0);
    EXPECT_EQ(U8(m_page->EvaluateTableFunction(pTable, 4, 2, u"SUM(2)")), "14");
    EXPECT_EQ(U8(m_page->EvaluateTableFunction(pTable, 4, 2, u"MAX(2)")), "7");
}

}  // namespace
