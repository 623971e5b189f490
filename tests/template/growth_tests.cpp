// Per-record layout of a template page: band boundaries, growth and parity pages.
#include "page_test_support.h"

#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PageGrowthTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        m_template = std::make_unique<CExtTabModelManager>();
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
        // Not laid out across pages until a test says so.
        m_page->SetPageLayoutMode(0);
        // One band is 100 x 300 units.
        m_page->SetScaledPageRect(CRect(0, 0, 99, 299));
        m_page->SetCanvasSize(CRect(0, 0, 100, 300));
        m_page->SaveLayoutState();
    }
    void TearDown() override
    {
        m_template.reset();
        DataRootTest::TearDown();
    }
    CFODrawShape* AddShape(CExtTabModel* pPage, const CRect& rc)
    {
        CFODrawShape* p = NewShape<CFODrawShape>(2, rc);
        pPage->GetShapeList()->AddRefAppend(p);
        p->Release();
        return p;
    }
    CFODrawShape* AddShape(const CRect& rc) { return AddShape(m_page, rc); }

    std::unique_ptr<CExtTabModelManager> m_template;
    CExtTabModel* m_page = nullptr;
};

TEST_F(PageGrowthTest, SmallShapesMoveOffTheBandBoundary)
{
    m_page->GetPageProperty().m_bPageBreakShift = 1;
    CFODrawShape* pCrossing = AddShape(CRect(0, 290, 50, 330));  // 10 above the boundary
    CFODrawShape* pBelow = AddShape(CRect(0, 400, 50, 420));
    CFODrawShape* pLocked = AddShape(CRect(60, 450, 90, 460));
    pLocked->AddUserPropBool(P_ID_LOCK, TRUE, u"lock");
    CFODrawShape* pTall = AddShape(CRect(0, 780, 50, 980));  // 120 above the next boundary
    m_page->SortShapesByTop();
    m_page->ShiftShapesOffPageBreaks();
    EXPECT_EQ(pCrossing->GetBoundRect().top, 300);
    EXPECT_EQ(pBelow->GetBoundRect().top, 410);
    EXPECT_EQ(pLocked->GetBoundRect().top, 450);
    EXPECT_EQ(pTall->GetBoundRect().top, 790);  // moved with the first, not for itself
}

TEST_F(PageGrowthTest, PageBreakShiftNeedsItsOptionAndTheCondition)
{
    CFODrawShape* pCrossing = AddShape(CRect(0, 290, 50, 330));
    m_page->SortShapesByTop();
    m_page->ShiftShapesOffPageBreaks();
    EXPECT_EQ(pCrossing->GetBoundRect().top, 290);
    m_page->GetPageProperty().m_bPageBreakShift = 1;
    m_page->m_nConditionResult = 0;
    m_page->ShiftShapesOffPageBreaks();
    EXPECT_EQ(pCrossing->GetBoundRect().top, 290);
}

TEST_F(PageGrowthTest, GrowsToTheLargestBottom)
{
    m_page->GetPageProperty().m_bGrowPage = 1;
    AddShape(CRect(0, 10, 50, 700));   // tall, ends in the third band
    AddShape(CRect(0, 400, 50, 420));  // lowest top, ends in the second
    CFODrawShape* pHidden = AddShape(CRect(0, 1000, 50, 1200));
    const BOOL bHide = FALSE;
    pHidden->SetVisible(&bHide);
    CFODrawShape* pProtected = AddShape(CRect(0, 1300, 50, 1400));
    pProtected->AddUserPropBool(P_ID_PRINTPROTECT, TRUE, u"print");
    ASSERT_TRUE(pProtected->IsPrintProtect());
    m_page->SortShapesByTop();
    m_page->GrowPageToContent();
    EXPECT_EQ(m_page->GetPageExtentSize().cy, 900);

    // In page layout mode the page becomes that many pages down.
    m_page->SetPagesLayout(1, 1);
    m_page->GrowPageToContent();
    EXPECT_EQ(m_page->GetPagesDown(), 3);
    EXPECT_EQ(m_page->GetCanvasRect(), CRect(0, 0, 100, 900));

    // Restoring puts the saved layout back.
    m_page->ResetFilledState(1);
    EXPECT_EQ(m_page->GetPageLayoutMode(), 0);
    EXPECT_EQ(m_page->GetPageExtentSize(), CSize(100, 300));
    EXPECT_FALSE(m_page->IsLayoutSaved());
}

TEST_F(PageGrowthTest, GrowthTable)
{
    struct Case {
        int bottom;
        int height;
    };
    const Case cases[] = {{300, 300}, {301, 600}, {0, 300}, {599, 600}, {1, 300}};
    for (const Case& c : cases) {
        m_page->ResetContent();
        m_page->GetPageProperty().m_bGrowPage = 1;
        AddShape(CRect(0, c.bottom > 0 ? c.bottom - 1 : 0, 10, c.bottom));
        m_page->SortShapesByTop();
        m_page->GrowPageToContent();
        EXPECT_EQ(m_page->GetPageExtentSize().cy, c.height) << c.bottom;
    }
}

TEST_F(PageGrowthTest, ParityBlankPages)
{
    // Page counts s of the pages so far, this page's even start and the next page's odd start.
    struct Case {
        int count;
        int evenStart;
        int nextOddStart;
        int added;
    };
    const Case cases[] = {
        {2, 1, 0, 1}, {3, 1, 0, 0}, {3, 2, 0, 1}, {2, 2, 0, 0},
        {3, 1, 1, 1}, {2, 1, 1, 2}, {2, 0, 2, 1}, {1, 0, 2, 0},
    };
    m_template->NewPage(CString());
    CExtTabModel* pPage = m_template->GetTemplatePage(0);
    CExtTabModel* pNext = m_template->GetTemplatePage(1);
    ASSERT_TRUE(pPage && pNext);
    pPage->SetScaledPageRect(CRect(0, 0, 99, 299));
    pPage->SaveLayoutState();
    for (const Case& c : cases) {
        const SIZE size{100, 300};
        pPage->SetPageLayoutMode(0);
        pPage->SetPageSizeXY(&size);
        pPage->SetOptionC(c.count);
        CPXModelPageProperty& prop = pPage->GetPageProperty();
        prop.m_bEvenStart = c.evenStart;
        prop.m_bOddStart = c.evenStart == 0 ? 1 : 0;
        pNext->GetPageProperty().m_bOddStart = c.nextOddStart;
        EXPECT_EQ(pPage->NeedsParityBlankPage(), c.added > 0) << c.count << c.evenStart << c.nextOddStart;
        EXPECT_EQ(pPage->GetOptionC(), c.count + c.added);
        EXPECT_EQ(pPage->GetPageExtentSize().cy, 300 * (1 + c.added));
    }
}

TEST_F(PageGrowthTest, ParityCountsOnlyPagesThatTakePart)
{
    m_template->NewPage(CString());
    CExtTabModel* pFirst = m_template->GetTemplatePage(0);
    CExtTabModel* pSecond = m_template->GetTemplatePage(1);
    ASSERT_TRUE(pFirst && pSecond);
    pSecond->SetScaledPageRect(CRect(0, 0, 99, 299));
    pFirst->SetOptionC(1);
    pSecond->SetOptionC(2);
    pSecond->GetPageProperty().m_bEvenStart = 1;
    pSecond->SetPagesLayout(1, 1);
    EXPECT_FALSE(pSecond->NeedsParityBlankPage());  // 1 + 2 is odd
    pFirst->m_nConditionResult = 0;
    EXPECT_TRUE(pSecond->NeedsParityBlankPage());  // 2 alone is even
    EXPECT_EQ(pSecond->GetPagesDown(), 2);
    EXPECT_EQ(pSecond->GetOptionC(), 3);
}

}  // namespace
