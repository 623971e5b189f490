// Type names and default names of shapes, and the tab-order numbers a page hands out.
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page_test_support.h"
#include "property/fopropids.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the two texts a page keeps for each type id, a name and a stem, and the tab-order numbers
// it gives out. The default names made for new shapes are these same texts, with no number added.
// They pass through virtual methods and the string table, so a derived page or a replaced table
// entry changes them. The tab-order half fills the shape list directly and asks for the smallest
// free number.
TEST(ShapeTypeNames, NamesAndStemsByTypeId)
{
    // Several ids may share a text, as 5 and 265 do. The stem can't be derived from the name by
    // changing case: 7 has a stem of four lines, 612 a shorter one, and the name of 631 ends in a
    // space.
    const struct { int type; const char16_t* name; const char16_t* stem; } cases[] = {
        {0, u"CUSTOM", u"Custom"},
        {500, u"CUSTOM", u"Custom"},
        {620, u"CUSTOM", u"Custom"},
        {1, u"STATICRECT", u"StaticRect"},
        {5, u"BUTTON", u"Button"},
        {265, u"BUTTON", u"Button"},
        {7, u"RADIOBOX", u"Radio0\r\nRadio1\r\nRadio2\r\nRadio3"},
        {26, u"POLY LINE", u"Poly Line"},
        {34, u"COMPOSITE SHAPE", u"Composite Shape"},
        {202, u"DIMENSION LINE", u"Dimension Line"},
        {86, u"CAPTION", u"Caption"},
        {260, u"BEZIER LINK", u"Bezier Link"},
        {332, u"CORNER LINK", u"Corner Link"},
        {220, u"SUB PROCESS", u"Sub Process"},
        {244, u"CHART", u"Chart"},
        {612, u"BARCODE FIELD", u"Barcode"},
        {631, u"THE CAPTCHA ", u"The CAPTCHA"},
        {644, u"MIRROR TEXT", u"Mirror Text"},
    };
    CFODataModel page;
    for (const auto& c : cases) {
        EXPECT_EQ(page.GetShapeTypeName(c.type), CString(c.name)) << c.type;
        EXPECT_EQ(page.GetShapeTypeStem(c.type), CString(c.stem)) << c.type;
        EXPECT_EQ(page.MakeUniqueShapeName(c.type), CString(c.name)) << c.type;
        EXPECT_EQ(page.MakeUniqueStemName(c.type), CString(c.stem)) << c.type;
    }
}

// A program page that names a kind of its own.
class ProgramPage : public CFODataModel {
public:
    CString GetShapeTypeName(int nType) const override
    {
        // Only the name of 611 is replaced; every other id, and every stem, still comes from the
        // base class.
        return nType == 611 ? CString(u"PDF FILE") : CFODataModel::GetShapeTypeName(nType);
    }
};

TEST(ShapeTypeNames, DefaultNamesGoThroughTheOverridesAndRepeat)
{
    ShapeJournal journal;
    ProgramPage page;
    EXPECT_EQ(page.MakeUniqueShapeName(611), CString(u"PDF FILE"));
    EXPECT_EQ(page.MakeUniqueShapeName(23), CString(u"ELLIPSE"));
    // The page's shapes are not consulted: a second ellipse gets the same names.
    auto* pFirst = new CountedShape(journal, "e");
    pFirst->SetCaption(page.MakeUniqueStemName(23));
    page.AddShape(pFirst);
    EXPECT_EQ(page.MakeUniqueStemName(23), CString(u"Ellipse"));
    EXPECT_EQ(page.MakeUniqueShapeName(23), CString(u"ELLIPSE"));
}

TEST(ShapeTypeNames, TextsOfTheStringTableReplaceTheBuiltInOnes)
{
    CFODataModel page;
    CString strOld;
    // The table entry outlives this test, so the old text is kept here and put back at the end, or
    // "Button%u" if there was none.
    const BOOL bHadOld = AfxLookupStringResource(28098, strOld);
    AfxSetStringResource(28098, u"Knopf%u");
    // Ids 5 and 264 both read entry 28098. The name is the upper-case form, the stem keeps its
    // case, and neither shows the "%u".
    EXPECT_EQ(page.GetShapeTypeName(5), CString(u"KNOPF"));
    EXPECT_EQ(page.GetShapeTypeStem(264), CString(u"Knopf"));
    // A text without a number field loses its last character all the same.
    AfxSetStringResource(28098, u"Taste");
    EXPECT_EQ(page.GetShapeTypeStem(5), CString(u"Tast"));
    AfxSetStringResource(28098, bHadOld ? strOld : CString(u"Button%u"));
    EXPECT_EQ(page.GetShapeTypeStem(5), CString(u"Button"));
}

class TabOrderNumbers : public ::testing::Test {
protected:
    CountedShape* AddFormShape(int nNumber, bool bProtected = false)
    {
        auto* p = new CountedShape(journal, "s");
        if (!bProtected)
            p->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
        p->SetTabOrder(nNumber);
        page.GetShapeList()->AddRefAppend(p);
        return p;
    }
    ShapeJournal journal;
    CFODataModel page;
};

TEST_F(TabOrderNumbers, SmallestFreeNumber)
{
    // The search starts at 1 and ignores list order, duplicates and numbers below 1: {0, -4, 1}
    // gives 2, and {2, 2, 1} gives 3.
    const struct { std::vector<int> numbers; int next; } cases[] = {
        {{}, 1}, {{2, 3}, 1}, {{1, 3}, 2}, {{3, 1, 2}, 4}, {{0, -4, 1}, 2}, {{2, 2, 1}, 3},
    };
    for (const auto& c : cases) {
        // All rows share the fixture's page, so numbers of the previous row must go first.
        page.ResetContent();
        for (int n : c.numbers)
            AddFormShape(n);
        EXPECT_EQ(page.NextTabOrderNumber(), c.next) << c.numbers.size();
    }
}

TEST_F(TabOrderNumbers, ProtectedShapesDoNotCount)
{
    AddFormShape(1, true);
    AddFormShape(2);
    // The 1 sits on a protected shape and so is still free.
    EXPECT_EQ(page.NextTabOrderNumber(), 1);
    CFOCompList list;
    // The return value can't be used as the size of the list: here it is 2, while only the
    // unprotected shape was collected.
    EXPECT_EQ(page.CollectTabOrderShapes(&list), 2) << "answers the number of shapes on the page";
    EXPECT_EQ(list.GetCount(), 1);
}

}  // namespace
