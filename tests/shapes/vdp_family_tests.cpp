// The variable-data shape family: made by type id, kept in a template, alone in a file.
#include "../support/tempfolder.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "vdp/pxvdpsupport.h"
#include "vdp/pxwatermaskshape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct FamilyRow {
    int nType;
    const char* pszClass;
    const char* pszName;  // the default name of a new shape
    const char* pszCaption;  // its caption property
    unsigned nSchema = VERSIONABLE_SCHEMA | 1u;
    CRect rcMade = CRect(10, 20, 210, 80);  // the bounds of a shape made in (10, 20, 210, 80)
};

// One row per class built so far.
const FamilyRow kFamily[] = {
    {624, "CPXTextGradualShape", "GRADUAL COLOR TEXT", "Gradual Color Text"},
    {612, "CFOPBarcodeShape", "BARCODE FIELD", "123456789012"},
    {626, "CPXWaterMaskShape", "WATER MASK TEXT", "Water Mask Text"},
    {644, "CPXTextMirrorShape", "MIRROR TEXT", "Mirror Text"},
    {613, "CPXCapitalShape", "CAPITALIZATION FIELD", "Capitalization"},
    {614, "CPXCurrencyControl", "CURRENCY FIELD", "Currency"},
    {621, "CPXTextJustifyShape", "JUSTIFY", "Justify Text"},
    {625, "CPXTextStretchShape", "STRETCH SPACE TEXT", "Stretch Space Text"},
    {622, "CPXAutoBoxShape", "AUTOBOX", "Auto Box", 0},
    {630, "CPXYouZhenControl", "YOU ZHEN", "You Zhen"},
    {632, "CPXColorBlockShape", "COLORBLOCK", "Color Block"},
    {641, "CPXColorStrokeShape", "COLORSTROKE", "Color Stroke"},
    {631, "CPXTextCaptchaShape", "THE CAPTCHA ", "The CAPTCHA"},
    {615, "CPXImageControl", "IMAGE FIELD", "Image", 0},
    {616, "CPXImageSpace", "IMAGE EX", "", 0},
    {627, "CZelDynamicGridShape", "DYNAMIC TABLE", "Dynamic Table", 0},
    {628, "CPXCompleteShape", "AUTO COMPLETE", "Auto Complete"},
    {633, "CPXRichStaticShape", "RICHSTATIC", "Rich Static"},
    {640, "CPXLinkTextShape", "LINKTEXT", "Link Text"},
    {642, "CPXAreaExportShape", "CROPAREA", "Crop Area"},
    {643, "CPXAreaEditionShape", "AREAEDITION", "Edition Area"},
    {617, "CPXBarcodeShapeEx", "BARCODE EXPRESS", ""},
    {620, "CPXCurrencyCnControl", "CUSTOM", "Custom"},
    // The arc is made square; the curve's bounds hold its bulge.
    {618, "CPXRoundCurved", "CURVED", "Round Curved", VERSIONABLE_SCHEMA | 1u, CRect(10, 20, 210, 220)},
    {619, "CPXBezierCurved", "BEZIER", "Bezier Curved", 0, CRect(-4, 20, 224, 80)},
};

struct VdpReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};

std::string ClassOf(CObject* p) { return p ? p->GetRuntimeClass()->m_lpszClassName : "(none)"; }

// The shape's record as its own file holds it.
std::string FileRecord(CFODrawShape* pShape, const TempFolder& dir, const std::string& name)
{
    const std::string path = dir / name;
    EXPECT_TRUE(pShape->SaveToFile(CString::FromUtf8(path.c_str())));
    return ReadText(path);
}

class VdpFamily : public ::testing::TestWithParam<FamilyRow> {
protected:
    static void SetUpTestSuite() { FORegisterVdpShapes(); }
};

TEST_P(VdpFamily, TheTypeIdMakesTheClassWithItsDefaultName)
{
    const FamilyRow& row = GetParam();
    CFODataModel page;
    std::unique_ptr<CFODrawShape, VdpReleaser> shape(page.CreateOwnShapeByType(row.nType, CRect(10, 20, 210, 80)));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(ClassOf(shape.get()), row.pszClass);
    EXPECT_EQ(shape->GetRuntimeClass()->m_wSchema, row.nSchema);
    EXPECT_EQ(shape->GetShapeType(), row.nType);
    EXPECT_EQ(shape->GetShapeName().ToUtf8(), row.pszName);
    EXPECT_EQ(shape->GetShapeName(), page.MakeUniqueShapeName(row.nType));
    CString strCaption;
    shape->CFODrawShape::GetCaption(strCaption);
    EXPECT_EQ(strCaption.ToUtf8(), row.pszCaption);
    EXPECT_EQ(shape->GetBoundRect(), row.rcMade);
    // A copy is the same class with the same record.
    std::unique_ptr<CFODrawShape, VdpReleaser> copy(shape->Copy());
    copy->AddRef();
    EXPECT_EQ(ClassOf(copy.get()), row.pszClass);
    TempFolder dir;
    EXPECT_EQ(FileRecord(copy.get(), dir, "copy"), FileRecord(shape.get(), dir, "shape"));
}

TEST_P(VdpFamily, ATemplateReadsBackTheSameClassAndRecord)
{
    const FamilyRow& row = GetParam();
    TempFolder dir;
    CFOTabModelManager doc;
    CFOTabPageModel* pPage = doc.NewPage(u"One");
    CFODrawShape* pShape = pPage->CreateOwnShapeByType(row.nType, CRect(0, 0, 150, 40));
    ASSERT_NE(pShape, nullptr);
    // Form shapes show their value text; the caption property is what every class stores.
    pShape->CFODrawShape::SetCaption(u"stored [name]");
    pPage->AddShape(pShape);
    pShape->Release();
    const CString path = CString::FromUtf8((dir / "doc.bin").c_str());
    ASSERT_TRUE(doc.SaveToFile(path));

    CFOTabModelManager back;
    ASSERT_TRUE(back.LoadFromFile(path));
    ASSERT_EQ(back.GetPageCount(), 1);
    ASSERT_EQ(back.GetPageAt(0)->GetShapeCount(), 1);
    CFODrawShape* pRead = back.GetPageAt(0)->GetShapeAt(0);
    EXPECT_EQ(ClassOf(pRead), row.pszClass);
    EXPECT_EQ(pRead->GetShapeType(), row.nType);
    EXPECT_EQ(pRead->GetCaptionText(), CString(u"stored [name]"));
    EXPECT_EQ(FileRecord(pRead, dir, "read"), FileRecord(doc.GetPageAt(0)->GetShapeAt(0), dir, "saved"));
}

INSTANTIATE_TEST_SUITE_P(Classes, VdpFamily, ::testing::ValuesIn(kFamily),
                         [](const auto& info) { return std::to_string(info.param.nType); });

// A file read whole replaces the shape; an empty one changes nothing; a missing or cut one
// fails and leaves the shape as it was.
TEST(VdpShapeFile, LoadsWholeRecordsOnly)
{
    FORegisterVdpShapes();
    TempFolder dir;
    CPXWaterMaskShape saved;
    saved.Create(CRect(5, 5, 305, 105), u"saved text");
    saved.SetAlpha(77);
    const std::string record = FileRecord(&saved, dir, "whole");

    CPXWaterMaskShape kept;
    kept.Create(CRect(1, 2, 41, 22), u"kept text");
    const std::string before = FileRecord(&kept, dir, "before");

    WriteText(dir / "empty", "");
    EXPECT_TRUE(kept.LoadFromFile(CString::FromUtf8((dir / "empty").c_str())));
    EXPECT_EQ(FileRecord(&kept, dir, "after-empty"), before);
    EXPECT_FALSE(kept.LoadFromFile(CString::FromUtf8((dir / "missing").c_str())));
    EXPECT_EQ(FileRecord(&kept, dir, "after-missing"), before);

    // Cut inside the base part, and cut only by the last field of the watermark's own part.
    for (const std::size_t cut : {record.size() / 2, record.size() - 4, record.size() - 1}) {
        WriteText(dir / "cut", record.substr(0, cut));
        EXPECT_FALSE(kept.LoadFromFile(CString::FromUtf8((dir / "cut").c_str()))) << cut;
        EXPECT_EQ(FileRecord(&kept, dir, "after-cut"), before) << cut;
        EXPECT_EQ(kept.GetCaptionText(), CString(u"kept text")) << cut;
        EXPECT_EQ(kept.GetAlpha(), 123) << cut;
    }

    ASSERT_TRUE(kept.LoadFromFile(CString::FromUtf8((dir / "whole").c_str())));
    EXPECT_EQ(kept.GetAlpha(), 77);
    EXPECT_EQ(kept.GetCaptionText(), CString(u"saved text"));
    EXPECT_EQ(FileRecord(&kept, dir, "after-whole"), record);
}

}  // namespace
