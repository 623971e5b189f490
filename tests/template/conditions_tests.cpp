// Page and shape conditions per record.
#include "page_test_support.h"

#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "public/vdpsource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Checks conditions that decide, record by record, whether a page or a shape is shown. SetUp
// connects a one-column file whose record 0 has Qty 0 and whose record 1 has Qty 5, so switching
// the current sheet switches the outcome of a script on [Qty]. The page test reads a result field
// of the page after each evaluation, and the shape test reads visibility and positions. The
// current sheet has to be set before an evaluation.
class ConditionsTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        m_template = std::make_unique<CExtTabModelManager>();
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
        // The process id in the name keeps test processes that run at the same time from writing
        // to the same file.
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("conditions_" + std::to_string(::getpid()) + ".csv"))
                                     .string();
        m_csv = path;
        std::ofstream(path, std::ios::binary) << "Qty\n0\n5\n";
        ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(CString::FromUtf8(path)), 1);
    }
    void TearDown() override
    {
        // The template is connected to the file, so it is destroyed before the file is removed.
        m_template.reset();
        std::filesystem::remove(m_csv);
        DataRootTest::TearDown();
    }
    CFODrawShape* AddShape(const CRect& rc)
    {
        CFODrawShape* p = NewShape<CFODrawShape>(2, rc);
        m_page->GetShapeList()->AddRefAppend(p);
        // The list took its own reference, so the creating one is dropped. The returned pointer is
        // borrowed and must not be released by the caller.
        p->Release();
        return p;
    }
    // A script condition as the printing evaluates it (9140 kind, 9141 script, 9142 language, 9144
    // moves the shapes below).
    static void Condition(CFODrawShape* p, const char16_t* script, BOOL bCloseGap)
    {
        p->AddUserPropInt(9140, 1, u"kind");
        p->AddUserPropString(9141, script, u"script");
        p->AddUserPropString(9142, u"JScript", u"lang");
        p->AddUserPropInt(9144, bCloseGap ? 1 : 0, u"moves");
    }

    std::unique_ptr<CExtTabModelManager> m_template;
    CExtTabModel* m_page = nullptr;
    std::string m_csv;
};

TEST_F(ConditionsTest, PageCondition)
{
    CPXModelPageProperty& prop = m_page->GetPageProperty();
    m_template->SetCurrentSheet(0);
    prop.m_bPageCondition = 1;
    prop.m_nConditionLanguage = 0;
    prop.m_strConditionScript = u"[Qty] > 0 ? 1 : 0";
    m_page->EvaluatePageCondition();
    // Qty 0 makes the script give 0, and on the next record 5 > 0 makes it give 1.
    EXPECT_EQ(m_page->m_nConditionResult, 0);
    m_template->SetCurrentSheet(1);
    m_page->EvaluatePageCondition();
    EXPECT_EQ(m_page->m_nConditionResult, 1);

    prop.m_strConditionScript = u"0";
    m_page->EvaluatePageCondition();
    EXPECT_EQ(m_page->m_nConditionResult, 0);
    // An empty script counts as no condition. The result was 0 just before, so the 1 shows that it
    // is set anew and not left over.
    prop.m_strConditionScript.Empty();
    m_page->EvaluatePageCondition();
    EXPECT_EQ(m_page->m_nConditionResult, 1);
    prop.m_strConditionScript = u"0";
    // With the switch off the script is not consulted: it would give 0, yet the result is 1.
    prop.m_bPageCondition = 0;
    m_page->EvaluatePageCondition();
    EXPECT_EQ(m_page->m_nConditionResult, 1);

    // A failing script is reported and keeps the page.
    prop.m_bPageCondition = 1;
    prop.m_strConditionScript = u"syntax error (";
    m_page->EvaluatePageCondition();
    EXPECT_EQ(m_page->m_nConditionResult, 1);
    EXPECT_FALSE(m_page->m_strConditionError.IsEmpty());
}

// A shape hidden by its condition closes the gap: the shapes below move up, locked ones stay, the
// ones above stay; shown again, they move back.
TEST_F(ConditionsTest, HiddenShapeClosesTheGap)
{
    // The shape is 30 high, from 100 to 130, and that height is the distance the shapes below it
    // have to move.
    CFODrawShape* pCond = AddShape(CRect(0, 100, 100, 130));
    CFODrawShape* pBelow = AddShape(CRect(0, 200, 100, 220));
    CFODrawShape* pLocked = AddShape(CRect(0, 300, 100, 320));
    CFODrawShape* pAbove = AddShape(CRect(0, 10, 100, 20));
    pLocked->AddUserPropBool(P_ID_LOCK, TRUE, u"lock");
    ASSERT_TRUE(pLocked->IsLocked());
    Condition(pCond, u"[Qty]", TRUE);

    m_template->SetCurrentSheet(0);
    m_template->EvaluateShapeConditions();  // Qty 0: hidden
    EXPECT_FALSE(pCond->IsVisible());
    // 200 less the 30 of the hidden shape is 170.
    EXPECT_EQ(pBelow->GetBoundRect().top, 170);
    EXPECT_EQ(pLocked->GetBoundRect().top, 300);
    EXPECT_EQ(pAbove->GetBoundRect().top, 10);

    m_template->EvaluateShapeConditions();  // no change moves nothing
    EXPECT_EQ(pBelow->GetBoundRect().top, 170);

    // The page's record state is reset before the next record is evaluated, and the shape below is
    // then expected at its first place, 200, not 30 further down or up.
    m_template->ResetPageRecordState();
    m_template->SetCurrentSheet(1);
    m_template->EvaluateShapeConditions();  // Qty 5: shown again
    EXPECT_TRUE(pCond->IsVisible());
    EXPECT_EQ(pBelow->GetBoundRect().top, 200);
}

}  // namespace
