// The bundled sample template rendered per record: one PNG per record whose text differs
// between records, and the record's values reaching the drawing calls.
#include "page_test_support.h"

#include "dc.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"
#include "page/extabmodel.h"

#include <QImage>

#include <filesystem>

namespace {

class SampleRenderTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        // The sample as committed, moved away from its data: the data file is found beside it.
        for (const char* name : {"sample.kbt", "sample.csv"})
            std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_root + "/" + name);
        m_template = std::make_unique<CExtTabModelManager>();
        ASSERT_TRUE(m_template->LoadFromFile(U((m_root + "/sample.kbt").c_str())));
        ASSERT_TRUE(m_template->IsMainSourceOpen());
    }
    void TearDown() override
    {
        m_template.reset();
        DataRootTest::TearDown();
    }

    std::unique_ptr<CExtTabModelManager> m_template;
};

// The rows of the image that hold anything but white.
int InkedRows(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                ++n;
                break;
            }
    return n;
}

TEST_F(SampleRenderTest, OnePngPerRecordWithTextThatDiffers)
{
    CRecordPageRenderer renderer(*m_template);
    ASSERT_TRUE(renderer.IsValid());
    const int nSheets = renderer.GetSheetCount();
    ASSERT_EQ(nSheets, m_template->GetRecordCount());
    ASSERT_GE(nSheets, 2);
    for (int s = 0; s < nSheets; ++s)
        ASSERT_TRUE(renderer.SaveSheetPng(s, U((m_root + "/out-" + std::to_string(s) + ".png").c_str())));
    QImage first(QString::fromStdString(m_root + "/out-0.png"));
    QImage second(QString::fromStdString(m_root + "/out-1.png"));
    ASSERT_FALSE(first.isNull());
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(first.width(), renderer.GetPageSize().cx);
    EXPECT_GT(InkedRows(first), first.height() / 10);
    // The name line differs between the records; a blank band below the text does not.
    const int nNameRow = 40;
    bool bDiffers = false;
    for (int x = 0; x < first.width() && !bDiffers; ++x)
        for (int y = nNameRow - 16; y < nNameRow + 16 && !bDiffers; ++y)
            bDiffers = first.pixel(x, y) != second.pixel(x, y);
    EXPECT_TRUE(bDiffers);
    EXPECT_FALSE(renderer.SetSheet(nSheets));
}

TEST_F(SampleRenderTest, RecordValuesReachTheDrawingCalls)
{
    CRecordPageRenderer renderer(*m_template);
    const CSize size = renderer.GetPageSize();
    const auto texts = [&](int nSheet) {
        CRecordingDC dc(size.cx, size.cy);
        EXPECT_TRUE(renderer.SetSheet(nSheet));
        renderer.Draw(&dc);
        CString all;
        for (const CString& call : dc.GetCalls())
            if (call.Find(u"TextOut") >= 0)
                all += call + u"\n";
        return U8(all);
    };
    const std::string second = texts(1);
    EXPECT_NE(second.find("Bruno Conti"), std::string::npos) << second;
    EXPECT_NE(second.find("A-1002"), std::string::npos);
    EXPECT_NE(second.find("Thank you for your order."), std::string::npos);
    EXPECT_NE(second.find("Record 02 of 10"), std::string::npos);
    EXPECT_EQ(second.find("Ann Berg"), std::string::npos);
    EXPECT_NE(texts(0).find("Ann Berg"), std::string::npos);
    const std::string design = texts(-1);
    EXPECT_NE(design.find("[Name]"), std::string::npos);
}

TEST_F(SampleRenderTest, EveryRecordRendersWhateverSelectionTheTemplateKeeps)
{
    // A template that prints only its first three groups still renders every record here.
    CPXTemplateProperty& prop = m_template->GetTemplateProperty();
    prop.SelectionMode = CPXTemplateProperty::kSelectPageCount;
    prop.PageCount = 3;
    CRecordPageRenderer renderer(*m_template);
    ASSERT_EQ(renderer.GetSheetCount(), 10);
    CRecordingDC dc(renderer.GetPageSize().cx, renderer.GetPageSize().cy);
    ASSERT_TRUE(renderer.SetSheet(5));
    renderer.Draw(&dc);
    CString all;
    for (const CString& call : dc.GetCalls())
        all += call + u"\n";
    EXPECT_NE(U8(all).find("Record 06 of 10"), std::string::npos) << U8(all);
}

TEST_F(SampleRenderTest, PdfHasOnePagePerRecord)
{
    CRecordPageRenderer renderer(*m_template);
    const std::string path = m_root + "/all.pdf";
    EXPECT_EQ(renderer.SaveSheetsPdf(U(path.c_str()), 0, 100), renderer.GetSheetCount());
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    EXPECT_EQ(renderer.SaveSheetsPdf(U(path.c_str()), 8, 5), renderer.GetSheetCount() - 8);
}

}  // namespace
