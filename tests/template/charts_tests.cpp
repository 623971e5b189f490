// Chart shapes filled from data per record.
#include "page_test_support.h"

#include "chart/fopchartdata.h"
#include "chart/fopchartshape.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks how a chart shape takes its numbers from the records of a template. SetUp connects a main
// source of orders and a linked source of order lines, then puts one chart with its numbered
// properties on a page. The tests change those properties, fill the chart for a record and read
// the chart data back. Filling needs the record to be current first, which is why Fill sets the
// sheet before it calls the page. The page and chart pointers are borrowed from the template and
// end with it.
class ChartFillTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        // Records count from 0, so A1 is record 0 and A3, which has no rows in lines.csv, is
        // record 2.
        const std::string orders = WriteFile("data/orders.csv", "OrderNo,Q1,Q2,Q3\nA1,1,2.5,3\nA2,4,5,6\nA3,0,0,0\n");
        const std::string lines = WriteFile("data/lines.csv",
                                            "Order,Item,Qty,Pos\n"
                                            "A1,Pen,2,2\n"
                                            "A2,Ink,1,1\n"
                                            "A1,Pad,5,1\n"
                                            "A1,Cap,7,3\n");
        m_template = std::make_unique<CExtTabModelManager>();
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
        ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(U(orders.c_str())), 1);
        // The rows of one order are neither adjacent nor in Pos order, so a test that gets them
        // right shows both the filter and the sort at work.
        ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(U(("file=" + lines + ";link=1").c_str())), 1);
        m_chart = new CFOPChartShape;
        m_chart->AddRef();
        m_chart->Create(CRect(50, 60, 350, 300));
        m_page->GetShapeList()->AddRefAppend(m_chart);
        // The page's list holds its own reference, so the one taken after new is given back here.
        // From now on m_chart stays valid only as long as the list keeps the shape.
        m_chart->Release();
        SetFlag(9060, TRUE);
        // Property 9065 is the number of fields, and the names follow from 9070 upwards, one id
        // for each field.
        m_chart->AddUserPropInt(9065, 3, CString());
        m_chart->AddUserPropString(9070, u"Q1", CString());
        m_chart->AddUserPropString(9071, u"Q2", CString());
        m_chart->AddUserPropString(9072, u"Q3", CString());
    }
    void TearDown() override
    {
        m_template.reset();
        DataRootTest::TearDown();
    }
    void SetFlag(int nId, BOOL b)
    {
        // SetPropBool reports failure when the chart has no such property yet, and only then is it
        // added. The same call can therefore switch a flag on for the first time or change it
        // later.
        if (!m_chart->SetPropBool(nId, b))
            m_chart->AddUserPropBool(nId, b, CString());
    }
    void Fill(int nRecord)
    {
        m_template->SetCurrentSheet(nRecord);
        m_page->FillChartForRecord(nRecord, m_chart);
    }

    std::unique_ptr<CExtTabModelManager> m_template;
    CExtTabModel* m_page = nullptr;
    CFOPChartShape* m_chart = nullptr;
};

TEST_F(ChartFillTest, FieldsOfTheRecordMakeOneSeries)
{
    // Kept to show that filling replaces the data but leaves the shape's rectangle alone.
    const CRect rc = m_chart->GetBoundRect();
    Fill(0);
    const CFOPChartData* pData = m_chart->GetChartData();
    ASSERT_NE(pData, nullptr);
    ASSERT_EQ(pData->SeriesCount, 1);
    ASSERT_EQ(pData->CategoryCount, 3);
    // With no 9061 property the series gets this built-in label, compared letter for letter as the
    // code spells it.
    EXPECT_EQ(U8(pData->SeriesLabels[0]), "Colume");
    EXPECT_EQ(U8(pData->CategoryLabels[1]), "Q2");
    EXPECT_DOUBLE_EQ(pData->ValueAt(0, 1), 2.5);
    EXPECT_EQ(U8(pData->TitleTexts[0]), "Main Title");
    EXPECT_EQ(U8(pData->TitleTexts[4]), "Z axis title");
    EXPECT_EQ(m_chart->GetBoundRect(), rc);

    // Property 9061 names the series. The second fill then shows both the new label and the values
    // of record 1, where Q3 is 6.
    m_chart->AddUserPropString(9061, u"Sales", CString());
    Fill(1);
    ASSERT_EQ(m_chart->GetChartData()->SeriesCount, 1);
    EXPECT_EQ(U8(m_chart->GetChartData()->SeriesLabels[0]), "Sales");
    EXPECT_DOUBLE_EQ(m_chart->GetChartData()->ValueAt(0, 2), 6.0);
}

TEST_F(ChartFillTest, QueriedRowsMakeASeriesPerField)
{
    SetFlag(9062, TRUE);
    m_chart->AddUserPropString(9063, u"lines", CString());
    m_chart->AddUserPropString(9064, u"Order", CString());
    m_chart->AddUserPropString(9066, u"OrderNo", CString());
    m_chart->AddUserPropString(9067, u"Pos", CString());
    // SetUp already added 9065 with 3 and the names Q1 to Q3, so these are set and not added
    // again. The third name stays on the chart but lies beyond the count of 2, hence two series.
    m_chart->SetPropInt(9065, 2);
    m_chart->SetPropString(9070, u"Qty");
    m_chart->SetPropString(9071, u"Pos");
    Fill(0);
    const CFOPChartData* pData = m_chart->GetChartData();
    ASSERT_EQ(pData->SeriesCount, 2);
    ASSERT_EQ(pData->CategoryCount, 3);
    EXPECT_EQ(U8(pData->SeriesLabels[0]), "Qty");
    // The lines of A1 sorted by Pos are Pad 5, Pen 2 and Cap 7. Series 0 is Qty with 5, 2, 7 and
    // series 1 is Pos with 1, 2, 3.
    EXPECT_DOUBLE_EQ(pData->ValueAt(0, 0), 5.0);
    EXPECT_DOUBLE_EQ(pData->ValueAt(0, 2), 7.0);
    EXPECT_DOUBLE_EQ(pData->ValueAt(1, 2), 3.0);
    EXPECT_EQ(U8(pData->CategoryLabels[0]), "");

    // An order without lines leaves the chart's data as it was.
    Fill(2);
    EXPECT_EQ(m_chart->GetChartData(), pData);
}

TEST_F(ChartFillTest, NoRecordGivesTheDefaultData)
{
    Fill(0);
    // The chart holds one series of three fields from the fill before, so a result of 3 series and
    // 4 categories shows that the data was really replaced.
    Fill(-1);
    ASSERT_NE(m_chart->GetChartData(), nullptr);
    EXPECT_EQ(m_chart->GetChartData()->SeriesCount, 3);
    EXPECT_EQ(m_chart->GetChartData()->CategoryCount, 4);
    Fill(3);  // past the records
    EXPECT_EQ(m_chart->GetChartData()->CategoryCount, 4);
}

TEST_F(ChartFillTest, ChartsWithoutTheirSwitchStayAsTheyAre)
{
    Fill(0);
    const CFOPChartData* pData = m_chart->GetChartData();
    SetFlag(9060, FALSE);
    Fill(1);
    // The pointer is compared, not the contents: with 9060 off the same data object stays, still
    // holding Q1 of record 0.
    EXPECT_EQ(m_chart->GetChartData(), pData);
    EXPECT_DOUBLE_EQ(pData->ValueAt(0, 0), 1.0);
}

// A pie keeps the plot area its kind gave it: the template read back and filled with the same
// record puts the slices where they were, clear of the title and the legend.
TEST_F(ChartFillTest, AStoredPiesPlotAreaIsWhereItWasAfterReading)
{
    m_chart->SetChartKind(12);
    Fill(0);
    ASSERT_EQ(m_chart->m_savedPlotRectValid, 1);
    const CRect rcPlot = m_chart->GetPlotRect();
    // The last child of the chart is taken as a sample of what is drawn, so the test covers the
    // shown pieces and not just the stored rectangle.
    const CRect rcShown = m_chart->GetChildAt(m_chart->GetChildCount() - 1)->GetBoundRect();
    const CString strPath = U((m_root + "/pie.kbt").c_str());
    ASSERT_TRUE(m_template->SaveToFile(strPath));

    CExtTabModelManager back;
    ASSERT_TRUE(back.LoadFromFile(strPath));
    auto* pPage = static_cast<CExtTabModel*>(back.GetPageAt(0));
    ASSERT_NE(pPage, nullptr);
    CFOPChartShape* pChart = nullptr;
    // The loop ends at the first chart it finds, and the page holds only one.
    for (int i = 0; i < pPage->GetShapeCount() && !pChart; ++i)
        pChart = dynamic_cast<CFOPChartShape*>(pPage->GetShapeAt(i));
    ASSERT_NE(pChart, nullptr);
    back.SetCurrentSheet(0);
    pPage->FillChartForRecord(0, pChart);
    EXPECT_EQ(pChart->GetPlotRect(), rcPlot);
    EXPECT_EQ(pChart->GetChildAt(pChart->GetChildCount() - 1)->GetBoundRect(), rcShown);
}

TEST_F(ChartFillTest, DataShapesOfThePageAreRefreshed)
{
    CFOPTableShape* pTable = NewTable(3, 1, 20, 400);
    m_page->GetShapeList()->AddRefAppend(pTable);
    pTable->Release();
    pTable->AddUserPropInt(9000, 1, CString());
    pTable->AddUserPropString(9001, u"lines", CString());
    pTable->AddUserPropString(9002, u"Order", CString());
    pTable->AddUserPropString(9003, u"OrderNo", CString());
    pTable->AddUserPropString(9013, u"Pos", CString());
    pTable->AddUserPropInt(9010, 1, CString());
    pTable->AddUserPropString(9020, u"Item", CString());
    m_template->SetCurrentSheet(0);
    // One call refreshes both kinds of shape: the table takes the first line of A1 by Pos, which
    // is Pad, and the chart gets its single series.
    m_page->UpdateDataShapesForRecord(0, 0);
    EXPECT_EQ(U8(pTable->GetCell(0, 0)->GetCellText()), "Pad");
    EXPECT_EQ(m_chart->GetChartData()->SeriesCount, 1);
    m_page->UpdateChartsForRecord(-1);
    EXPECT_EQ(m_chart->GetChartData()->SeriesCount, 3);
}

}  // namespace
