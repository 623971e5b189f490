#include "dc.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <string>
#include <vector>

namespace {

std::u16string MenuText(UINT nCommand)
{
    CString str(u"unchanged");
    FOGetVisualProxy()->GetMenuItemText(str, nCommand);
    return std::u16string(str.GetString());
}

TEST(ProxyMenuCommands, TextsAndIconsOfTheTable)
{
    struct Case {
        UINT command;
        const char16_t* text;
        UINT icon;
    };
    const Case cases[] = {
        {800, u"&State...", 29203},
        {30999, u"&Key Values...", 29200},
        {31001, u"&Fill...", 29201},
        {31004, u"Po&rt...", 29200},
        {31007, u"Insert colume &before", 29275},
        {31012, u"&Split c&ell", 29270},
        {31014, u"&Font setting...", 29204},
        {31016, u"&Key Values...", 29200},
        {31020, u"Cell bor&der style...", 29200},
        {31017, u"&Other...", 29200},
        {0, u"&Other...", 29200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuText(c.command), std::u16string(c.text)) << c.command;
        EXPECT_EQ(FOGetMenuItemIconId(c.command), c.icon) << c.command;
    }
}

TEST(ProxyMenuCommands, TextComesFromTheStringTable)
{
    AfxSetStringResource(28518, u"&Schluesselwerte...");
    EXPECT_EQ(MenuText(31016), u"&Schluesselwerte...");
    EXPECT_EQ(MenuText(30999), u"&Schluesselwerte...");
    AfxSetStringResource(28518, u"&Key Values...");
}

// Pixels of the square at (x0, y0) that are no longer white.
int CountChanged(const QImage& img, int x0, int y0, int nSide)
{
    int n = 0;
    for (int y = y0; y < y0 + nSide; ++y)
        for (int x = x0; x < x0 + nSide; ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

TEST(ProxyMenuCommands, IconsDrawAtTheirSize)
{
    CImageDC dc(64, 64);
    dc.FillSolidRect(0, 0, 64, 64, RGB(255, 255, 255));
    const UINT fill = 31001, state = 800, bogus = 99999;
    FOGetVisualProxy()->DrawMenuItemImage(&dc, POINT{4, 4}, &fill);
    FOGetVisualProxy()->DrawMenuItemImage(&dc, POINT{30, 4}, &state);
    FOGetVisualProxy()->DrawMenuItemImage(&dc, POINT{4, 30}, &bogus);
    FOGetVisualProxy()->DrawMenuItemImage(&dc, POINT{30, 30}, nullptr);
    const QImage img = dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    // The fill icon: a solid square in its middle.
    EXPECT_EQ(img.pixel(4 + 7, 4 + 7), qRgb(40, 110, 220));
    // Command 800 draws 12 x 12: nothing beyond that.
    EXPECT_GT(CountChanged(img, 30, 4, 12), 0);
    EXPECT_EQ(CountChanged(img, 30, 4, 16) - CountChanged(img, 30, 4, 12), 0);
    // Unknown commands show the general icon; a null command draws nothing.
    EXPECT_GT(CountChanged(img, 4, 30, 16), 0);
    EXPECT_EQ(CountChanged(img, 30, 30, 16), 0);
}

TEST(PropertyIdCatalogue, EntriesInOrderWithTheirKinds)
{
    std::vector<FOIdText> list;
    list.push_back(FOIdText{1, u"kept"});
    FOGetVisualProxy()->DescribePropertyIds(list);
    ASSERT_EQ(list.size(), 193u);
    EXPECT_EQ(list[0].nId, 1);

    const int kFirst[] = {P_ID_NAME, P_ID_CAPTION, P_ID_ID1, P_ID_ID2, P_ID_ID3, P_ID_HOTSPOT,
                          P_ID_ALLOW_HIT_CHILD, P_ID_PIN_HORZ};
    for (std::size_t i = 0; i < std::size(kFirst); ++i)
        EXPECT_EQ(list[i + 1].nId, kFirst[i]) << i;
    EXPECT_EQ(list.back().nId, ID_IMAGE_RESIZE_TYPE);

    // Each text starts with its name and a colon and ends in one of six kinds.
    std::map<std::u16string, int> kinds;
    std::map<int, int> seen;
    for (std::size_t i = 1; i < list.size(); ++i) {
        const std::u16string text(list[i].strText.GetString());
        const FOPPropIdInfo* pInfo = FOFindPropIdInfo(list[i].nId);
        ASSERT_NE(pInfo, nullptr) << list[i].nId;
        const std::string name(pInfo->lpszName);
        EXPECT_EQ(CString(text.c_str()).Left(int(name.size()) + 1).ToUtf8(), name + ":");
        const auto colon = text.rfind(u':');
        ASSERT_NE(colon, std::u16string::npos);
        ++kinds[text.substr(colon + 2)];
        ++seen[list[i].nId];
    }
    EXPECT_EQ(seen.size(), 192u);  // no id twice
    const std::map<std::u16string, int> expected = {{u"INT", 77},     {u"BOOL", 76}, {u"CString", 22},
                                                    {u"Color", 15},   {u"FLOAT", 1}, {u"Double", 1}};
    EXPECT_EQ(kinds, expected);
}

TEST(PropertyIdCatalogue, QuotedTextsExactly)
{
    std::vector<FOIdText> list;
    FOGetVisualProxy()->DescribePropertyIds(list);
    std::map<int, std::u16string> byId;
    for (const FOIdText& e : list)
        byId[e.nId] = e.strText.GetString();
    const std::pair<int, const char16_t*> cases[] = {
        {P_ID_NAME, u"P_ID_NAME: Shape Name : CString"},
        {P_ID_HOTSPOT, u"P_ID_HOTSPOT: With HotSpot style or not : BOOL"},
        {P_ID_LINE_WIDTH, u"P_ID_LINE_WIDTH: line width : INT"},
        {P_ID_LINE_COLOR, u"P_ID_LINE_COLOR: line color : Color"},
        {P_ID_PEN_STYLE, u"P_ID_PEN_STYLE: line style, PS_SOLID,PS_DOT...etc: INT"},
        {P_ID_FONT_POINTSIZE, u"P_ID_FONT_POINTSIZE: font point size : FLOAT"},
        {P_ID_GAUGE_STEP_VALUE, u"P_ID_GAUGE_STEP_VALUE: guage shape step values : Double"},
        {P_ID_PORTTYPE, u"P_ID_PORTTYPE: port style, it is from -1 to 9, -1 not show, 0 rect, 1 ellipse,etc: INT"},
        {P_ID_SCALE_TYPE, u"P_ID_SCALE_TYPE: INT Scale vertical or horizontal or all, 0 -- scale with height, 1 -- "
                          u"scale with width, 2 -- scale both width and height. : INT"},
        {ID_IMAGE_RESIZE_TYPE,
         u"ID_IMAGE_RESIZE_TYPE: Image resize type, 0 -- no resize, 1 - resize freely, 2 resize ratio: INT"},
        {P_ID_PORTSIDE, u"P_ID_PORTSIDE: port connect side, FOPCenter = 1,\tFOPTopSide,\tFOPRightSide,\t"
                        u"FOPBottomSide,\tFOPLeftSide: INT"},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(byId[id], std::u16string(text)) << id;
}

TEST(PropertyIdCatalogue, EnvironmentFillsItsListFromTheProxy)
{
    FOBuildPropertyDescriptions();
    const std::vector<FOIdText>& list = FOGetGlobalResources().m_propDescriptions;
    ASSERT_EQ(list.size(), 192u);
    EXPECT_EQ(list.front().nId, P_ID_NAME);
    FOBuildPropertyDescriptions();
    EXPECT_EQ(FOGetGlobalResources().m_propDescriptions.size(), 192u);
}

}  // namespace
