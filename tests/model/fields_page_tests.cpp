/*
 * Checks how a page expands the & codes in its texts and how it keeps the description of its label
 * font. The field tests replace the page's clock with a fixed moment, so dates and times can be
 * compared as plain text. The font tests set a size, height, weight or face, then read back the
 * values and the font made from them.
 */
#include "datetime.h"
#include "gdiobj.h"
#include "gditypes.h"
#include "page/fodatamodel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A page whose field clock stands still at a chosen moment.
class ClockPage : public CFODataModel {
public:
    COleDateTime GetFieldClock() const override { return m_now; }
    // Month, day, hour, minute and second all have one digit, so an added leading zero would show.
    COleDateTime m_now{2024, 4, 3, 9, 5, 7};
};

std::u16string Expand(ClockPage& page, const char16_t* psz)
{
    return std::u16string(page.ExpandPageFields(CString(psz)).GetString());
}

struct FieldCase {
    const char16_t* text;
    int page;
    int total;
    const char16_t* expected;
};

TEST(PageFields, ExpandsCodesAsTheTableSays)
{
    // A doubled & gives one & and leaves the next letter as plain text. An unknown code loses its
    // & but keeps its letter, and an & at the very end disappears.
    const FieldCase cases[] = {
        {u"Page &p of &P", 3, 5, u"Page 3 of Total 5"},
        {u"&n", 2, 1, u"Page 2"},
        {u"&&p", 1, 1, u"&p"},
        {u"&x1y", 1, 1, u"x1y"},
        {u"end&", 1, 1, u"end"},
        {u"&", 1, 1, u""},
        {u"&t", 1, 1, u"9:5:7"},
        {u"&d|&D", 1, 1, u"2024/4/3|2024/4/3"},
        {u"&f &e", 1, 1, u"File File Extension"},
        {u"&N&T", 1, 1, u"NT"},  // codes are case-sensitive
    };
    for (const FieldCase& c : cases) {
        ClockPage page;
        // Option D supplies the number for &p and option C the one for &P, as the first row shows
        // with 3 and 5.
        page.SetOptionD(c.page);
        page.SetOptionC(c.total);
        EXPECT_EQ(Expand(page, c.text), std::u16string(c.expected)) << std::string(CString(c.text).ToUtf8());
    }
}

TEST(PageFields, ClockFieldsHaveNoLeadingZeros)
{
    ClockPage page;
    page.m_now = COleDateTime(1999, 12, 31, 23, 59, 0);
    EXPECT_EQ(std::u16string(page.FormatTime().GetString()), u"23:59:0");
    EXPECT_EQ(std::u16string(page.FormatShortDate().GetString()), u"1999/12/31");
    EXPECT_EQ(std::u16string(page.FormatFieldText().GetString()), u"File and Ext");
}

// A page of a program that names its own pages and files.
class NamingPage : public ClockPage {
public:
    CString FormatPageNumber() override { return CString(u"iv"); }
    CString FormatFileName() override { return CString(u"order.kbt"); }
};

TEST(PageFields, CodesTakeThePagesOwnTexts)
{
    NamingPage page;
    // The page number and file name come from the overridden functions, while &e still gives the
    // base text because NamingPage does not replace it.
    EXPECT_EQ(std::u16string(page.ExpandPageFields(CString(u"&p / &f (&e)")).GetString()),
              u"iv / order.kbt (File Extension)");
}

TEST(PageLabelFont, EndsOfTheRangesAreTaken)
{
    struct SizeCase {
        float size;
        int height;  // at 96 dpi
    };
    // Height is points * 96 / 72: 1 point gives 1.33, kept as 1, and 1638 points give exactly
    // 2184.
    for (const SizeCase& c : {SizeCase{1.0f, 1}, SizeCase{1638.0f, 2184}}) {
        CFODataModel page;
        page.SetLabelFontPointSize(c.size, nullptr);
        EXPECT_FLOAT_EQ(page.GetLabelFontPointSize(), c.size);
        EXPECT_EQ(page.GetLabelFontHeight(), c.height) << c.size;
    }
    for (int nWeight : {0, 1000}) {
        CFODataModel page;
        page.SetLabelFontWeight(nWeight);
        EXPECT_EQ(page.GetLabelFontWeight(), nWeight);
    }
}

TEST(PageLabelFont, PointSizeOutsideRangeChangesNothing)
{
    CFODataModel page;
    EXPECT_EQ(page.GetLabelFontHeight(), 13);  // 10 points at 96 dpi
    // The font is made on the first request and kept, so an unchanged pointer shows that a refused
    // size did not discard it.
    CFont* pBefore = page.GetLabelFont(nullptr);
    for (float f : {0.5f, 2000.0f}) {
        page.SetLabelFontPointSize(f, nullptr);
        EXPECT_FLOAT_EQ(page.GetLabelFontPointSize(), 10.0f);
        EXPECT_EQ(page.GetLabelFontHeight(), 13);
        EXPECT_EQ(page.GetLabelFont(nullptr), pBefore);  // the kept font survives
    }
    page.SetLabelFontPointSize(20.0f, nullptr);
    // 20 * 96 / 72 is 26.67, so the fraction is cut off and not rounded.
    EXPECT_EQ(page.GetLabelFontHeight(), 26);
}

// A height sets the point size back at 96 dpi, its fraction kept.
TEST(PageLabelFont, HeightGivesThePointSizeWithItsFraction)
{
    struct HeightCase {
        int height;
        float size;
    };
    // Size is height * 72 / 96: 39 gives 29.25. A height of 0 is taken too, although the point
    // size setter would refuse anything that small.
    for (const HeightCase& c : {HeightCase{39, 29.25f}, HeightCase{13, 9.75f}, HeightCase{96, 72.0f}, HeightCase{0, 0.0f}}) {
        CFODataModel page;
        page.SetLabelFontHeight(c.height, nullptr);
        EXPECT_EQ(page.GetLabelFontHeight(), c.height);
        EXPECT_FLOAT_EQ(page.GetLabelFontPointSize(), c.size) << c.height;
    }
}

TEST(PageLabelFont, WeightRangeAndNullFace)
{
    CFODataModel page;
    page.SetLabelFontWeight(1001);
    page.SetLabelFontWeight(-1);
    // Both values lie just outside 0 to 1000, so the default weight stays.
    EXPECT_EQ(page.GetLabelFontWeight(), 400);
    page.SetLabelFontWeight(700);
    EXPECT_EQ(page.GetLabelFontWeight(), 700);
    // A null face is ignored and the default name stays.
    page.SetLabelFontFace(nullptr);
    EXPECT_EQ(std::u16string(page.GetLabelFontFace().GetString()), u"Times New Roman");
}

TEST(PageLabelFont, FontCarriesTheDescriptionAndIsRemadeAfterAChange)
{
    CFODataModel page;
    page.SetLabelFontFace(u"A face name that is longer than thirty-one characters");
    page.SetLabelFontWeight(700);
    CFont* pFirst = page.GetLabelFont(nullptr);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(page.GetLabelFont(nullptr), pFirst);
    LOGFONT lf{};
    ASSERT_NE(pFirst->GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    // LOGFONT has room for 32 characters including the terminator, so the name is cut after 31,
    // which is where "than" ends.
    EXPECT_EQ(std::u16string(lf.lfFaceName), std::u16string(u"A face name that is longer than"));

    // pFirst is not used after this, since a change may replace the kept font. LOGFONT has no
    // colour, so the new font must still carry the weight of 700.
    page.SetLabelFontColor(RGB(255, 0, 0));
    CFont* pSecond = page.GetLabelFont(nullptr);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_NE(pSecond->GetLogFont(&lf), 0);
    EXPECT_EQ(page.GetLabelFontColor(), RGB(255, 0, 0));
    EXPECT_EQ(lf.lfWeight, 700);
}

}  // namespace
