// Link-text shapes laid out per record from the items of the record's article.
#include "page_test_support.h"

#include "dc.h"
#include "gdiobj.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "public/vdpsourcemgr.h"
#include "vdp/pxlinktextshape.h"
#include "vdp/pxvdpsupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The pattern here is a plain CFODrawShape given type 640, so the copies' contents reach the test
// through the pfnTakeLinkTextItem hook. That separates how ExpandLinkTextShape places and styles
// its copies from how a real link-text shape shows them.
class LinkTextTest : public DataRootTest {
protected:
    void SetUp() override
    {
        // Has to run first: it creates m_root, below which WriteFile puts the article and the
        // data.
        DataRootTest::SetUp();
        // Gives four items in document order: the title Intro, the paragraph, the nested title
        // Part and the picture.
        WriteFile("data/art.xml",
                  "<Article><Journal_article><body><sec><title>Intro</title><p>Hello world</p>"
                  "<sec><title>Part</title><img src=\"pic.png\"/></sec></sec></body></Journal_article></Article>");
        // Record 0 names the article written above. Record 1 names none.xml, which is not written,
        // so it stands for a record without an article.
        const std::string csv = WriteFile("data/main.csv", "Name,Article\nA,art.xml\nB,none.xml\n");
        m_template = std::make_unique<CExtTabModelManager>();
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
        ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(U(csv.c_str())), 1);
        m_pattern = NewShape<CFODrawShape>(640, CRect(10, 100, 210, 130));
        m_page->GetShapeList()->AddRefAppend(m_pattern);
        // Gives up the reference NewShape returned. The pointer stays usable because the page's
        // shape list holds its own.
        m_pattern->Release();
        m_pattern->SetPropFloat(P_ID_FONT_POINTSIZE, 10.0f);
        // The hook is a plain function pointer and its lambda can capture nothing, so the results
        // go to a static that has to be emptied for each test.
        s_taken.clear();
        GetExtTabFileShapeHooks().pfnTakeLinkTextItem = [](CFODrawShape* pCopy, const CZelLinkTextInfo& item,
                                                           const CString& strFolder) {
            s_taken.push_back(U8(item.m_strText) + "|" + U8(strFolder));
            // Setting the height to 80 inside the hook shows that a size chosen while the item is
            // taken survives the layout: the last copy ends at 320 and not at 270.
            if (item.m_nKind == 1) {  // a picture sizes its copy
                const CRect rc = pCopy->GetBoundRect();
                pCopy->SetPositionRect(CRect(rc.left, rc.top, rc.right, rc.top + 80));
            }
        };
    }
    void TearDown() override
    {
        // The hooks are shared by the whole program. Assigning a default object keeps this
        // fixture's lambda from running in later tests.
        GetExtTabFileShapeHooks() = ExtTabFileShapeHooks();
        m_template.reset();
        DataRootTest::TearDown();
    }

    static std::vector<std::string> s_taken;
    std::unique_ptr<CExtTabModelManager> m_template;
    CExtTabModel* m_page = nullptr;
    CFODrawShape* m_pattern = nullptr;
};

std::vector<std::string> LinkTextTest::s_taken;

TEST_F(LinkTextTest, OneCopyPerItemStackedBelowThePattern)
{
    ASSERT_EQ(m_page->ExpandLinkTextShape(0, m_pattern), 4);
    ASSERT_EQ(m_page->GetShapeCount(), 5);
    const std::string folder = m_root + "/data/";
    ASSERT_EQ(s_taken.size(), 4u);
    EXPECT_EQ(s_taken[0], "Intro|" + folder);
    EXPECT_EQ(s_taken[3], "pic.png|" + folder);

    struct Expect {
        const char* caption;
        CRect rect;
        float size;
        int weight;
        COLORREF color;
    };
    // The pattern ends at 130 and the gap is 5, so the first copy runs from 135 to 165 with the
    // pattern's height of 30. The next ones start at 165 + 5 = 170, 205 and 240. Left and right
    // stay those of the pattern.
    const Expect expected[] = {
        {"Intro", CRect(10, 135, 210, 165), 12.0f, 700, 0},     // heading
        {"Hello world", CRect(10, 170, 210, 200), 10.0f, 0, 0},  // plain text
        {"Part", CRect(10, 205, 210, 235), 10.0f, 700, 0},       // bold
        {"pic.png", CRect(10, 240, 210, 320), 10.0f, 0, RGB(255, 0, 0)},
    };
    for (int i = 0; i < 4; ++i) {
        // Index 0 is the pattern itself, so copy i sits at i + 1.
        CFODrawShape* p = m_page->GetShapeAt(i + 1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(U8(p->GetCaptionText()), expected[i].caption);
        EXPECT_EQ(p->GetBoundRect(), expected[i].rect) << i;
        float f = 0.0f;
        EXPECT_TRUE(p->GetPropFloat(f, P_ID_FONT_POINTSIZE));
        EXPECT_FLOAT_EQ(f, expected[i].size) << i;
        int nWeight = 0;
        p->GetPropInt(nWeight, P_ID_FONT_WEIGHT);
        // A weight of 0 in the table means not bold. The stored number may then be anything but
        // 700.
        if (expected[i].weight != 0) {
            EXPECT_EQ(nWeight, expected[i].weight) << i;
        } else {
            EXPECT_NE(nWeight, 700) << i;
        }
        COLORREF cr = 0;
        p->GetPropColor(cr, P_ID_FONT_COLOR);
        EXPECT_EQ(cr, expected[i].color) << i;
    }
    // The pattern stays as it was.
    EXPECT_EQ(m_pattern->GetBoundRect(), CRect(10, 100, 210, 130));
}

TEST_F(LinkTextTest, CopiesGoWithTheRecord)
{
    ASSERT_EQ(m_page->ExpandLinkTextShape(0, m_pattern), 4);
    m_page->RemoveLinkTextCopies();
    EXPECT_EQ(m_page->GetShapeCount(), 1);
    // No article, no record: nothing is added.
    EXPECT_EQ(m_page->ExpandLinkTextShape(1, m_pattern), 0);
    EXPECT_EQ(m_page->ExpandLinkTextShape(-1, m_pattern), 0);
    ASSERT_EQ(m_page->ExpandLinkTextShape(0, m_pattern), 4);
    // Resetting the filled state drops the copies too, without a call to RemoveLinkTextCopies.
    m_page->ResetFilledState(0);
    EXPECT_EQ(m_page->GetShapeCount(), 1);
}

// The program's own link-text shape through the page's hook.
class LinkTextShapeTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        // Comes before CreateShapeByType, which is expected to make a CPXLinkTextShape for type
        // 640; the cast below stops the test if it makes another class.
        FORegisterVdpShapes();
        WriteFile("data/art.xml",
                  "<Article><Journal_article><body><sec><title>Intro</title><p>Hello world</p>"
                  "<sec><title>Part</title><img src=\"pic.png\"/></sec></sec></body></Journal_article></Article>");
        QImage picture(300, 150, QImage::Format_ARGB32);
        picture.fill(qRgb(0, 128, 0));
        // Qt stores the resolution in dots per metre: 150 / 0.0254 is about 5905.5, rounded to
        // 5906. The 150 rows are then one inch high.
        picture.setDotsPerMeterX(qRound(150 / 0.0254));
        picture.setDotsPerMeterY(qRound(150 / 0.0254));
        ASSERT_TRUE(picture.save(QString::fromStdString(m_root + "/data/pic.png"), "PNG"));
        const std::string csv = WriteFile("data/main.csv", "Name,Article\nA,art.xml\nB,none.xml\n");
        m_template = std::make_unique<CExtTabModelManager>();
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
        ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(U(csv.c_str())), 1);
        m_pattern = m_page->CreateShapeByType(640, CRect(10, 100, 210, 130));
        ASSERT_NE(dynamic_cast<CPXLinkTextShape*>(m_pattern), nullptr);
        m_page->GetShapeList()->AddRefAppend(m_pattern);
        m_pattern->Release();
        m_pattern->SetPropFloat(P_ID_FONT_POINTSIZE, 10.0f);
    }
    void TearDown() override
    {
        m_template.reset();
        DataRootTest::TearDown();
    }

    std::unique_ptr<CExtTabModelManager> m_template;
    CExtTabModel* m_page = nullptr;
    CFODrawShape* m_pattern = nullptr;
};

TEST_F(LinkTextShapeTest, CopiesShowTheirItemsForTheRecordOnly)
{
    // The copies are made by the page's ordinary record update, not by a direct call of
    // ExpandLinkTextShape as in the fixture above.
    m_page->UpdateDataShapesForRecord(0, 0);
    ASSERT_EQ(m_page->GetShapeCount(), 5);
    auto* pHeading = dynamic_cast<CPXLinkTextShape*>(m_page->GetShapeAt(1));
    auto* pPicture = dynamic_cast<CPXLinkTextShape*>(m_page->GetShapeAt(4));
    ASSERT_NE(pHeading, nullptr);
    ASSERT_NE(pPicture, nullptr);
    EXPECT_EQ(pHeading->GetImageInfo().m_nLevel, 0);
    // 150 picture pixels at 150 dpi are 96 on the screen, and 10 more.
    ASSERT_NE(pPicture->GetPicture(), nullptr);
    EXPECT_EQ(pPicture->GetBoundRect().Height(), 106);
    EXPECT_EQ(pPicture->GetBoundRect().top, m_page->GetShapeAt(3)->GetBoundRect().bottom + 5);

    // The heading is drawn 12 points bold where the pattern has 10.
    CRecordingDC dc(400, 400);
    // The pattern is set to 12 points for a moment to learn the font height this DC gives that
    // size, then put back to 10. Comparing the two heights avoids a fixed pixel number that would
    // depend on the DC's resolution.
    m_pattern->SetPropFloat(P_ID_FONT_POINTSIZE, 12.0f);
    LOGFONT lfTwelve{};
    m_pattern->GetDrawFont(&dc)->GetLogFont(&lfTwelve);
    m_pattern->SetPropFloat(P_ID_FONT_POINTSIZE, 10.0f);
    LOGFONT lfHeading{};
    pHeading->GetDrawFont(&dc)->GetLogFont(&lfHeading);
    EXPECT_EQ(lfHeading.lfHeight, lfTwelve.lfHeight);
    EXPECT_EQ(lfHeading.lfWeight, 700);
    // Switched on before OnDraw, because the recorded calls are searched for the heading's text
    // afterwards.
    dc.SetLogTextState(TRUE);
    pHeading->OnDraw(&dc);
    bool bIntro = false;
    for (const CString& call : dc.GetCalls())
        bIntro = bIntro || call.Find(u"Intro") >= 0;
    EXPECT_TRUE(bIntro);

    // The next record has no article: only the pattern is left.
    m_page->UpdateDataShapesForRecord(1, 0);
    EXPECT_EQ(m_page->GetShapeCount(), 1);
    // Returning to the first record builds the four copies again beside the one pattern.
    m_page->UpdateDataShapesForRecord(0, 0);
    EXPECT_EQ(m_page->GetShapeCount(), 5);
}

}  // namespace
