/*
 * Tests what the shared proxy puts into words and small pictures: menu texts and icons, the
 * catalogue of property descriptions, formatted values, dates and units, and short text drawings.
 * The calls go through FOGetVisualProxy, so the tests share one proxy as well as the process-wide
 * string table and resource lists, and a test that changes such a table has to put it back.
 * Drawings are checked in two ways: icons by the pixels of an image, texts by the list of calls a
 * recording device context keeps. The icon sheet is compared with a stored picture, which the same
 * test can write.
 */
#include "dc.h"
#include "picture/fomenuicons.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Returns the menu text of a command. The string starts with a marker, so a command for which the
// proxy wrote nothing would come back as that marker and fail the comparison.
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
    // Two commands may share a text and an icon, as 30999 and 31016 do. The last two rows are
    // commands without an entry: 0, and 31017, which lies between known numbers. Both get the
    // general text and icon 29200, so an unknown command is neither an error nor an empty item.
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
    // Both commands below must show the new text, so they read the same string and read it when
    // asked instead of keeping an earlier copy.
    AfxSetStringResource(28518, u"&Schluesselwerte...");
    // EXPECT is used and not ASSERT, because a failed ASSERT would return before the string is
    // restored.
    EXPECT_EQ(MenuText(31016), u"&Schluesselwerte...");
    EXPECT_EQ(MenuText(30999), u"&Schluesselwerte...");
    // The string table outlives this test, and the table test above expects the original text for
    // the same two commands.
    AfxSetStringResource(28518, u"&Key Values...");
}

// Pixels of the square at (x0, y0) that are no longer white.
int CountChanged(const QImage& img, int x0, int y0, int nSide)
{
    // The square must lie wholly inside the image, as each of its pixels is read without a bounds
    // check. The loops leave out the far edges, so a side of 16 reads exactly 16 by 16 pixels.
    int n = 0;
    for (int y = y0; y < y0 + nSide; ++y)
        for (int x = x0; x < x0 + nSide; ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

TEST(ProxyMenuCommands, IconsDrawAtTheirSize)
{
    CImageDC dc(64, 64);
    // CountChanged takes white as untouched, so the whole area has to be white before the icons
    // are drawn.
    dc.FillSolidRect(0, 0, 64, 64, RGB(255, 255, 255));
    // The commands are variables because DrawMenuItemImage takes a pointer; the null pointer
    // further down is a case of its own.
    const UINT fill = 31001, state = 800, bogus = 99999;
    // The four positions are 26 pixels apart. An icon of 16 that starts at 4 ends before 20, so
    // none reaches the square of its neighbour at 30.
    FOGetVisualProxy()->DrawMenuItemImage(&dc, POINT{4, 4}, &fill);
    FOGetVisualProxy()->DrawMenuItemImage(&dc, POINT{30, 4}, &state);
    FOGetVisualProxy()->DrawMenuItemImage(&dc, POINT{4, 30}, &bogus);
    FOGetVisualProxy()->DrawMenuItemImage(&dc, POINT{30, 30}, nullptr);
    const QImage img = dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    // The fill icon: a solid square in its middle.
    EXPECT_EQ(img.pixel(4 + 7, 4 + 7), qRgb(40, 110, 220));
    // Command 800 draws 12 x 12: nothing beyond that.
    EXPECT_GT(CountChanged(img, 30, 4, 12), 0);
    // The 12 by 12 square is part of the 16 by 16 one with the same corner, so the difference
    // counts only the pixels in the strip between them. Zero means that nothing was drawn there.
    EXPECT_EQ(CountChanged(img, 30, 4, 16) - CountChanged(img, 30, 4, 12), 0);
    // Unknown commands show the general icon; a null command draws nothing.
    EXPECT_GT(CountChanged(img, 4, 30, 16), 0);
    // The square of the null command must still be entirely white, unlike that of the unknown
    // command beside it.
    EXPECT_EQ(CountChanged(img, 30, 30, 16), 0);
}

// Every command icon the program registers, in the order of their ids, each 16 pixels over a
// menu's face: pixel for pixel as the reference, reviewed once (set QV_UPDATE_REFERENCES=1 to
// write it anew). They are drawn without smoothing, so no pixel may differ.
TEST(ProxyMenuCommands, EachRegisteredIconLooksAsItsReference)
{
    // The icons have to be registered before the loop below asks for them. Without this the
    // outcome would depend on which tests ran earlier.
    FORegisterMenuIcons();
    constexpr int n = 16;
    constexpr COLORREF kFace = RGB(212, 208, 200);
    std::vector<UINT> ids;
    // The two id ranges hold 400 and 100 candidates. Many need not exist, as the drawing call
    // itself tells which ones do.
    for (UINT id = 3400; id < 3800; ++id)
        ids.push_back(id);
    for (UINT id = 29200; id < 29300; ++id)
        ids.push_back(id);
    // The image is made wide enough for all 500 candidates, 500 * 16 = 8000 pixels, since the
    // number of icons is known only after drawing.
    CImageDC dc(n * int(ids.size()), n);
    dc.FillSolidRect(0, 0, n * int(ids.size()), n, kFace);
    std::vector<UINT> drawn;
    // The next free place follows from the number of icons drawn so far. An id without an icon
    // returns false and takes no place, so the sheet has no gaps and drawn[i] names the icon in
    // column i.
    for (const UINT id : ids)
        if (FODrawIconResource(&dc, POINT{n * int(drawn.size()), 0}, id, n))
            drawn.push_back(id);
    dc.Flush();
    // The unused right part is cut off, and both sheets are brought to the same pixel format so
    // that their values can be compared directly.
    const QImage sheet = dc.GetImage()->copy(0, 0, n * int(drawn.size()), n).convertToFormat(QImage::Format_RGB32);
    const QString path = QString(QV_TEST_DATA_DIR) + "/render/menu_icons.png";
    // Only the presence of the variable counts, so a value of 0 also writes the picture. The test
    // then ends without comparing anything.
    if (std::getenv("QV_UPDATE_REFERENCES")) {
        ASSERT_TRUE(sheet.save(path, "PNG"));
        return;
    }
    const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
    // A picture that cannot be read stays null after the conversion, and this reports it before
    // its size and pixels are used.
    ASSERT_FALSE(expected.isNull()) << "missing reference menu_icons.png";
    // Adding or removing an icon changes the width by 16 and is caught here. It has to stop the
    // test, because the loops below read both sheets at the same coordinates.
    ASSERT_EQ(sheet.size(), expected.size()) << drawn.size() << " icons";
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // The differing pixels are collected as text, so one failure message shows where an icon
        // has changed, instead of one message for each pixel.
        std::string apart;
        // Icon i covers the columns from i * 16 up to, but not including, (i + 1) * 16. For i = 2
        // that is 32 to 47, and a difference at column 35 is reported as 3 within the icon.
        for (int y = 0; y < n; ++y)
            for (int x = int(i) * n; x < int(i + 1) * n; ++x)
                if (sheet.pixel(x, y) != expected.pixel(x, y))
                    apart += " " + std::to_string(x % n) + "," + std::to_string(y);
        EXPECT_EQ(apart, "") << "icon " << drawn[i];
    }
}

TEST(PropertyIdCatalogue, EntriesInOrderWithTheirKinds)
{
    std::vector<FOIdText> list;
    // An entry placed in the list beforehand shows that the proxy appends to it and neither clears
    // nor overwrites it.
    list.push_back(FOIdText{1, u"kept"});
    FOGetVisualProxy()->DescribePropertyIds(list);
    // One entry from the test and 192 from the catalogue. The size is asserted because the code
    // below reads the list by index.
    ASSERT_EQ(list.size(), 193u);
    EXPECT_EQ(list[0].nId, 1);

    // The whole order, by id and the name each text starts with.
    const std::pair<int, const char*> kOrder[] = {
        {1000, "P_ID_NAME"}, {1001, "P_ID_CAPTION"}, {1002, "P_ID_ID1"}, {1003, "P_ID_ID2"}, {1004, "P_ID_ID3"},
        {1005, "P_ID_HOTSPOT"}, {1006, "P_ID_ALLOW_HIT_CHILD"}, {1118, "P_ID_PIN_HORZ"}, {1119, "P_ID_PIN_LABEL"},
        {1120, "P_ID_PIN_INVERT"}, {1121, "P_ID_LINE_SHOW"}, {1100, "P_ID_EXT_CHOICELIST"},
        {1101, "P_ID_EXT_LEFTBORDER"}, {1102, "P_ID_EXT_TOPBORDER"}, {1103, "P_ID_EXT_RIGHTBORDER"},
        {1104, "P_ID_EXT_BOTTOMBORDER"}, {1105, "P_ID_EXT_MINVALUE"}, {1106, "P_ID_EXT_MAXVALUE"},
        {1108, "P_ID_EXT_PRINTWITHBORDER"}, {1109, "P_ID_EXT_BIND_DATA"}, {1110, "P_ID_EXT_DBNAME"},
        {1112, "P_ID_CHECKBOX_BUTTONRIGHT"}, {1113, "P_ID_CHECKBOX_SIZE"}, {1114, "P_ID_CHECKBOX_STYLE"},
        {1115, "P_ID_COMPOSITE_ALLOWLABEL_SELECT"}, {1116, "P_ID_COMPOSITE_HITLABEL_VISIBLE"},
        {1117, "P_ID_CORNER_LINK_CORNER_SIZE"}, {1200, "P_ID_PORTWIDTH"}, {1201, "P_ID_PORTHEIGHT"},
        {1202, "P_ID_PORTTYPE"}, {1203, "P_ID_PORTSIDE"}, {1300, "P_ID_RESIZEPROTECT"}, {1301, "P_ID_SELECTPROTECT"},
        {1302, "P_ID_MOVEPROTECT"}, {1303, "P_ID_ROTATEPROTECT"}, {1304, "P_ID_PRINTPROTECT"},
        {1305, "P_ID_COPYPROTECT"}, {1306, "P_ID_DELETEPROTECT"}, {1307, "P_ID_ASPECTRATIO"},
        {1308, "P_ID_EXPANDEDITCENTER"}, {1309, "P_ID_VISIBLE"}, {1310, "P_ID_LOCK"}, {1311, "P_ID_TABORDERPROTECT"},
        {1312, "P_ID_XPOSPROTECT"}, {1313, "P_ID_YPOSPROTECT"}, {1314, "P_ID_WIDTHPROTECT"},
        {1315, "P_ID_HEIGHTPROTECT"}, {1316, "P_ID_AUTO_RESIZE"}, {1317, "P_ID_WITH_TEXT_ROTATE"},
        {1318, "P_ID_FONT_INT_ROTATE_ANGLE"}, {1319, "P_ID_PATHSHAPE_SMOOTHEDIT"},
        {1320, "P_ID_SUBGRAPH_CONSIDER_CHILD"}, {1321, "P_ID_SUBGRAPH_SCALEALL"}, {1322, "P_ID_SHOW_CENTERLINE"},
        {1323, "P_ID_DIM_SHOW_INSIDE"}, {1324, "P_ID_LINE_UPRIGHT_MODE"}, {1325, "P_ID_LINK_LOCK_START"},
        {1326, "P_ID_LINK_LOCK_END"}, {1327, "P_ID_LINK_WITH_LABEL_BORDER"}, {1328, "P_ID_LINK_WITH_BRIDGE"},
        {1329, "P_ID_RADIO_HORIZ_SHOW"}, {1330, "P_ID_RADIO_BUTTON_RIGHT"}, {1331, "P_ID_LABEL_EDITING"},
        {1332, "P_ID_LABEL_POSITION"}, {1350, "P_ID_CLICK_SCRIPT"}, {1351, "P_ID_LD_SCRIPT"},
        {1352, "P_ID_LU_SCRIPT"}, {1353, "P_ID_WITH_TWO_STATUS"}, {1354, "P_ID_HIGH_SHAPE_STYLE"},
        {1400, "P_ID_STARTARROW"}, {1401, "P_ID_ENDARROW"}, {1402, "P_ID_STARTARROWWIDTH"},
        {1403, "P_ID_ENDARROWWIDTH"}, {1404, "P_ID_STARTARROWLENGTH"}, {1405, "P_ID_ENDARROWLENGTH"},
        {1501, "P_ID_TEXT_HORZ"}, {1502, "P_ID_TEXT_VERT"}, {1503, "P_ID_TEXT_MULTILINE"},
        {1504, "P_ID_FONT_FACENAME"}, {1514, "P_ID_FONT_VERTICAL"}, {1505, "P_ID_FONT_POINTSIZE"},
        {1506, "P_ID_FONT_HEIGHT"}, {1507, "P_ID_FONT_COLOR"}, {1508, "P_ID_FONT_WEIGHT"}, {1509, "P_ID_FONT_ITALIC"},
        {1510, "P_ID_FONT_UNDERLINE"}, {1511, "P_ID_FONT_STRIKEOUT"}, {1512, "P_ID_BULLET_COLOR"},
        {1513, "P_ID_BULLET_TYPE"}, {1530, "P_ID_WITH_TWO_BUTTONCLICK"}, {1533, "P_ID_WITH_CYCLE_ANIMATE"},
        {1531, "P_ID_ENABLE_GAUGE_STEP"}, {1532, "P_ID_GAUGE_STEP_VALUE"}, {1600, "ID_FOP_PROP_BLUE"},
        {1601, "ID_FOP_PROP_RED"}, {1602, "ID_FOP_PROP_GREEN"}, {1603, "ID_FOP_PROP_BRIGHT"},
        {1604, "ID_FOP_PROP_CONT"}, {1605, "ID_FOP_PROP_GAMMA"}, {1606, "P_ID_PIPE_LINE_WIDTH"},
        {1607, "FO_PIPE_OPEN_END"}, {1608, "FO_PIPE_COLOR"}, {1609, "FO_WITH_ANIMATE"}, {1700, "P_ID_FLAT"},
        {1701, "P_ID_LINE_WIDTH"}, {1702, "P_ID_LINE_COLOR"}, {1703, "P_ID_PEN_STYLE"}, {1704, "P_ID_NULL_PEN"},
        {1705, "P_ID_SHADOW_COLOR"}, {1706, "P_ID_SHADOW_PATTERN_COLOR"}, {1707, "P_ID_SHADOW_OFFSETX"},
        {1708, "P_ID_SHADOW_OFFSETY"}, {1709, "P_ID_SHADOW_BRUSHTYPE"}, {1710, "P_ID_SHADOW_BRUSHHATCH"},
        {1711, "P_ID_SHADOW"}, {1712, "P_ID_BK_COLOR"}, {1713, "P_ID_PATTERNCOLOR"}, {1714, "P_ID_TRANSPARENT"},
        {1715, "P_ID_BURSHTYPE"}, {1716, "P_ID_BRUSHHATCH"}, {1717, "P_ID_TRANSPARENTVALUE"}, {1718, "P_ID_LAYER_ID"},
        {1719, "P_ID_LABEL_SHOW"}, {1720, "P_ID_GRADIENT_TYPE"}, {1721, "P_ID_GRADIENT_ANGLE"},
        {1722, "P_ID_GRADIENT_BORDER"}, {1723, "P_ID_GRADIENT_CENTERX"}, {1724, "P_ID_GRADIENT_CENTERY"},
        {1730, "P_ID_SHOW_UPRIGHTLINK_CENTER_ARROW"}, {1731, "P_ID_SHOW_UPRIGHTLINK_CORNER_DOT"},
        {1732, "P_ID_BORDER_TYPE"}, {1733, "P_ID_DISABLED"}, {1734, "P_ID_PAN_SHOW"}, {1800, "P_ID_LABEL"},
        {1801, "P_ID_FACENAME"}, {1802, "P_ID_FONTSIZE"}, {1803, "P_ID_BOLD"}, {1804, "P_ID_ITALIC"},
        {1900, "P_ID_EVENT_TYPE"}, {1901, "P_ID_CURSOR_TYPE"}, {1902, "P_ID_EVENT_STRING"}, {1903, "P_ID_TOOPTIP"},
        {1904, "P_ID_VALUECHANGE_SCRIPT"}, {1535, "P_ID_VISIBLE_CONDITION"}, {1534, "P_ID_WITH_VISIBLE_SET"},
        {1541, "P_ID_BLINK_CONDITION"}, {1540, "P_ID_WITH_BLINK_SET"}, {1543, "P_ID_WITH_VALUE_SET"},
        {1542, "P_ID_BLINK_COLOR"}, {1544, "P_ID_VALUE_CONDITION"}, {1539, "P_ID_ENABLE_DRAG"},
        {1537, "P_ID_SCALE_TYPE"}, {1538, "P_ID_SCALE_ORIGIN"}, {1908, "P_ID_GAUGE_MAJOR_TICK_WIDTH"},
        {1909, "P_ID_GAUGE_TICK_WIDTH"}, {1910, "P_ID_GAUGE_SIMPLE_TEXT"}, {1911, "P_ID_GAUGE_LABEL_STYLE"},
        {1912, "P_ID_GAUGE_MAJOR_MARK_STYLE"}, {1913, "P_ID_GAUGE_MARK_STYLE"}, {1914, "P_ID_GAUGE_MAJOR_TICK_COLOR"},
        {1915, "P_ID_GAUGE_TICK_COLOR"}, {1916, "P_ID_GAUGE_NEEDLE_COLOR"}, {1917, "P_ID_GAUGE_NEEDLE_TYPE"},
        {1918, "P_ID_GAUGE_ARCLINE_SHOW"}, {1919, "P_ID_GAUGE_BORDER_SHOW"}, {1920, "P_ID_GAUGE_START_ANGLE"},
        {1921, "P_ID_GAUGE_SWEEP_ANGLE"}, {1927, "P_ID_GAUGE_INDICATOR_LEN"}, {1924, "P_ID_GAUGE_AUTO_START"},
        {1931, "P_ID_GAUGE_SCALE_BORDER_COLOR1"}, {1934, "P_ID_GAUGE_TICK_UNIT"},
        {1935, "P_ID_GAUGE_INDICATOR_ORIGIN"}, {1936, "P_ID_GAUGE_METER_POSITION"}, {1937, "P_ID_GAUGE_DRAW_TYPE"},
        {1932, "P_ID_GAUGE_SCALE_BORDER_COLOR2"}, {1925, "P_ID_STATE_VALUE"}, {1926, "P_ID_STATE_STRING"},
        {1933, "P_ID_LINK_MOVE_PATH_SHAPE"}, {1928, "P_ID_PORT_CONNECT_TYPE"}, {1929, "P_ID_SIGN_LINK_MARK_TYPE"},
        {1930, "P_ID_PORT_CONNECT_NUMBER"}, {1940, "ID_FOP_DOTS"}, {1941, "ID_FOP_DOTLENGTH"},
        {1942, "ID_FOP_DASHES"}, {1943, "ID_FOP_DASHLENGTH"}, {1944, "ID_FOP_DISTANCE"},
        {1945, "ID_PROP_NNEWLINEWIDTH"}, {1946, "ID_PROP_DROPARROW_SHOW"}, {1947, "ID_PROP_DROPMENU_SHOW"},
        {1948, "ID_TABLE_BORDER_LINE_WIDTH"}, {1949, "ID_TABLE_BORDER_LINE_COLOR"}, {1950, "ID_IMAGE_RESIZE_TYPE"},
    };
    // The table above and the catalogue must have the same length, or the loop would read past the
    // list or leave entries unchecked.
    ASSERT_EQ(list.size(), std::size(kOrder) + 1);
    for (std::size_t i = 0; i < std::size(kOrder); ++i) {
        // The index is shifted by one to pass over the entry that the test itself put in front.
        EXPECT_EQ(list[i + 1].nId, kOrder[i].first) << i;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. The colon and the space belong to it, which keeps a longer name from passing
        // for a shorter one.
        EXPECT_EQ(list[i + 1].strText.ToUtf8().rfind(std::string(kOrder[i].second) + ": ", 0), 0u) << i;
    }

    // Each text starts with its name and a colon and ends in one of six kinds.
    std::map<std::u16string, int> kinds;
    std::map<int, int> seen;
    for (std::size_t i = 1; i < list.size(); ++i) {
        const std::u16string text(list[i].strText.GetString());
        // The name is looked up in a second table by id, so this also checks that the two tables
        // agree and that no id of the catalogue is missing from the other.
        const FOPPropIdInfo* pInfo = FOFindPropIdInfo(list[i].nId);
        ASSERT_NE(pInfo, nullptr) << list[i].nId;
        const std::string name(pInfo->lpszName);
        EXPECT_EQ(CString(text.c_str()).Left(int(name.size()) + 1).ToUtf8(), name + ":");
        // The kind follows the last colon, since the description before it is separated from the
        // name by a colon of its own. In "P_ID_NAME: Shape Name : CString" the search stops at the
        // second one.
        const auto colon = text.rfind(u':');
        ASSERT_NE(colon, std::u16string::npos);
        // Two characters are skipped, the colon and the space after it, which leaves "CString" in
        // the example. A text has to go on after its last colon, because substr throws when it
        // starts beyond the end.
        ++kinds[text.substr(colon + 2)];
        ++seen[list[i].nId];
    }
    // The map has one key for each different id, so 192 keys for 192 entries leave no room for a
    // repeated one.
    EXPECT_EQ(seen.size(), 192u);  // no id twice
    // The counts add up to the whole catalogue: 77 + 76 + 22 + 15 + 1 + 1 = 192. A kind spelled in
    // another way would appear as an extra key and make the maps differ, so a new property needs
    // its kind counted here.
    const std::map<std::u16string, int> expected = {{u"INT", 77},     {u"BOOL", 76}, {u"CString", 22},
                                                    {u"Color", 15},   {u"FLOAT", 1}, {u"Double", 1}};
    EXPECT_EQ(kinds, expected);
}

TEST(PropertyIdCatalogue, QuotedTextsExactly)
{
    std::vector<FOIdText> list;
    FOGetVisualProxy()->DescribePropertyIds(list);
    // The texts are gathered by id, so the cases below can be listed in any order.
    std::map<int, std::u16string> byId;
    for (const FOIdText& e : list)
        byId[e.nId] = e.strText.GetString();
    // The comparison is exact, down to tabs and to the space that some texts have before the last
    // colon and others do not. A change of wording in the catalogue has to be repeated here.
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
        {P_ID_LABEL_POSITION, u"P_ID_LABEL_POSITION: default label position, from 0 - 4, center, top, bottom, left, "
            u"right : INT"},
        {P_ID_BURSHTYPE, u"P_ID_BURSHTYPE: fill brush type, 0 -- Null.1 -- fill color. 2 -- fill pattern color. "
            u"3-41 -- hatch pattern. 42 - 61 gradient. 62- 91 bitmap: INT"},
        {P_ID_SHADOW_BRUSHTYPE, u"P_ID_SHADOW_BRUSHTYPE: shadow fill style, 0 -- Null.1 -- fill color. 2 -- fill "
            u"pattern color. 3-41 -- hatch pattern. 42 - 61 gradient. 62- 91 bitmap: INT"},
        {P_ID_GAUGE_NEEDLE_TYPE, u"P_ID_GAUGE_NEEDLE_TYPE: gauge's needle style, from 0 - 7, fpLine 0, fpKite, "
            u"fpBar, fpCoolLine, fpLargeCircle, fpUserStyle1, fpUserStyle2, fpUserStyle3: INT"},
        {P_ID_SIGN_LINK_MARK_TYPE, u"P_ID_SIGN_LINK_MARK_TYPE: Sign style link line mark type, Pin from 0 - 5, "
            u"center arrow link 0 -2, SignLink 0 - 10: INT"},
        {P_ID_GAUGE_DRAW_TYPE, u"P_ID_GAUGE_DRAW_TYPE: gauge's back drawing type, 0 -- ellipse, 1 -- rect, 2 -- "
            u"none drawing: INT"},
        {P_ID_PORTSIDE, u"P_ID_PORTSIDE: port connect side, FOPCenter = 1,\tFOPTopSide,\tFOPRightSide,\t"
                        u"FOPBottomSide,\tFOPLeftSide: INT"},
    };
    // Indexing the map with an id it lacks gives an empty string, so a missing property shows up
    // as a wrong text and does not stop the loop.
    for (const auto& [id, text] : cases)
        EXPECT_EQ(byId[id], std::u16string(text)) << id;
}

TEST(PropertyIdCatalogue, EnvironmentFillsItsListFromTheProxy)
{
    FOBuildPropertyDescriptions();
    const std::vector<FOIdText>& list = FOGetGlobalResources().m_propDescriptions;
    ASSERT_EQ(list.size(), 192u);
    EXPECT_EQ(list.front().nId, P_ID_NAME);
    // The second call must rebuild the list and not add to it; appending would give 384 entries.
    FOBuildPropertyDescriptions();
    EXPECT_EQ(FOGetGlobalResources().m_propDescriptions.size(), 192u);
}

TEST(ProxyTexts, ValueTextWithSymbolSeparatorsAndPercent)
{
    struct Case {
        // A single space or an empty string stands for no symbol, and neither leaves a blank in
        // the result.
        const char16_t* symbol;
        const char16_t* text;
        BOOL thousands;
        BOOL percent;
        const char16_t* expected;
    };
    // The sign comes first, then the symbol, then the digits in groups of three: "-1234567.5" with
    // "$" becomes "-$1,234,567.5". The sign does not count as a digit, so "-123" gets no comma. In
    // percent form the value is multiplied by 100 and shown with two decimals without a symbol, so
    // 0.125 gives "12.50%". Text that is no number counts as 0, and leading blanks are skipped.
    const Case cases[] = {
        {u"$", u"-1234567.5", 1, 0, u"-$1,234,567.5"},
        {u" ", u"123", 1, 0, u"123"},
        {u" ", u"1234", 1, 0, u"1,234"},
        {u" ", u"-123", 1, 0, u"-123"},
        {u" ", u"-1234", 1, 0, u"-1,234"},
        {u" ", u"123456", 1, 0, u"123,456"},
        {u" ", u"1234567", 0, 0, u"1234567"},
        {u"", u"1234", 1, 0, u"1,234"},
        {u"EUR", u"12.5", 0, 0, u"EUR12.5"},
        {u"$", u"0.125", 1, 1, u"12.50%"},
        {u" ", u"abc", 0, 1, u"0.00%"},
        {u" ", u"12.5", 0, 1, u"1250.00%"},
        {u" ", u"  -0.25", 0, 1, u"-25.00%"},
        {u" ", u"", 1, 0, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(FOGetVisualProxy()->FormatValueText(c.symbol, c.text, c.thousands, c.percent)
                                     .GetString()),
                  std::u16string(c.expected))
            << CString(c.text).ToUtf8();
}

TEST(ProxyTexts, DateTextsAndMask)
{
    struct Case {
        COleDateTime date;
        const char16_t* expected;
    };
    COleDateTime invalid(2024, 3, 7, 0, 0, 0);
    // The date itself is a real one and only the status is set to invalid, so the status alone
    // must decide the outcome.
    invalid.SetStatus(COleDateTime::invalid);
    // Month and day are padded to two digits, and the time is dropped without rounding, so one
    // minute to midnight stays on the same day. The last two rows differ on purpose: a zero date
    // empties the text, while an invalid one leaves it as it was.
    const Case cases[] = {
        {COleDateTime(2024, 3, 7, 0, 0, 0), u"2024/03/07"},
        {COleDateTime(1999, 12, 31, 23, 59, 0), u"1999/12/31"},
        {COleDateTime(DATE(0.0)), u""},
        {invalid, u"kept"},
    };
    for (const Case& c : cases) {
        // The text starts with a marker, which makes it possible to tell a cleared string from one
        // that was not written to.
        CString text(u"kept");
        FOGetVisualProxy()->FormatDateText(text, c.date);
        EXPECT_EQ(std::u16string(text.GetString()), std::u16string(c.expected)) << CString(c.expected).ToUtf8();
    }
    CString mask;
    FOGetVisualProxy()->GetDateMask(mask);
    EXPECT_EQ(mask, CString(u"####/##/##"));
}

TEST(ProxyTexts, UnitNamesAndSignedNumbers)
{
    // The position in this array is the unit number passed to the proxy. The last row, 11, lies
    // past the named units and must give an empty name.
    const char16_t* const units[] = {u"in", u"ft", u"mm", u"cm", u"m", u"km",
                                     u"yd", u"mile(s)", u"pt", u"twip", u"pixel", u""};
    for (int n = 0; n < int(std::size(units)); ++n) {
        // Both strings start filled, so for the unit without a name the proxy has to write the
        // empty text; leaving the string alone would fail.
        CString name(u"x"), label(u"x");
        FOGetVisualProxy()->GetUnitName(n, name);
        FOGetVisualProxy()->GetUnitLabel(n, label);
        EXPECT_EQ(std::u16string(name.GetString()), std::u16string(units[n])) << n;
        EXPECT_EQ(label, name) << n;
    }
    CString none(u"x");
    // A negative number is outside the units as well and clears the name in the same way.
    FOGetVisualProxy()->GetUnitName(-1, none);
    EXPECT_TRUE(none.IsEmpty());

    // INT_MIN is included because its positive counterpart, 2147483648, does not fit in an int. A
    // conversion that negates the value as an int before printing the digits would overflow.
    const std::pair<int, const char16_t*> numbers[] = {
        {0, u"0"}, {42, u"42"}, {-42, u"-42"}, {INT_MIN, u"-2147483648"}};
    for (const auto& [n, expected] : numbers) {
        CString text;
        FOGetVisualProxy()->FormatSignedNumber(n, text);
        EXPECT_EQ(std::u16string(text.GetString()), std::u16string(expected)) << n;
    }
}

TEST(ProxyTexts, SmallTextDrawings)
{
    CRecordingDC dc(64, 64);
    // With this switched on, the recorded text calls also carry the state of the device context,
    // which the colour check below depends on.
    dc.SetLogTextState(TRUE);
    dc.SetTextColor(RGB(0, 0, 255));
    FOGetVisualProxy()->DrawNumberLabel(&dc, POINT{3, 4}, 17, 0, 0);
    // The caller's text colour must still be set after the label has been drawn.
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 255));
    // The last argument limits the text to its first 3 characters, so "abcdef" is recorded as
    // "abc".
    FOGetVisualProxy()->DrawTextAt(&dc, POINT{5, 6}, CString(u"abcdef"), 3);
    std::vector<std::string> outs;
    // Only calls that begin with TextOut are kept, so the order of the two texts can be checked
    // without listing whatever else was recorded.
    for (const CString& call : dc.GetCalls())
        if (call.Find(u"TextOut(") == 0)
            outs.push_back(call.ToUtf8());
    // Asserted because the entries are read by index afterwards.
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_EQ(outs[0].rfind("TextOut(3,4,\"17\")", 0), 0u) << outs[0];
    // A COLORREF holds blue in its high byte, so RGB(0, 0, 255) is written as FF0000. The label
    // thus uses the colour already set in the device context.
    EXPECT_NE(outs[0].find("color=FF0000"), std::string::npos) << outs[0];
    EXPECT_EQ(outs[1].rfind("TextOut(5,6,\"abc\")", 0), 0u) << outs[1];

    // The earlier calls have to go, since the checks below count on the first entry being the
    // first call of the label box.
    dc.ClearCalls();
    const COLORREF crFill = RGB(10, 20, 30);
    // The fill colour is passed by address, so it needs a variable of its own.
    FOGetVisualProxy()->DrawLabelBox(&dc, RECT{2, 3, 40, 20}, &crFill, CString(u"Hi"));
    std::vector<std::string> calls;
    for (const CString& call : dc.GetCalls())
        calls.push_back(call.ToUtf8());
    CString fill, text;
    // The expected text is formatted in the way the recording writes it: RGB(10, 20, 30) is
    // 1E140A, with blue first.
    fill.Format(u"FillSolidRect(2,3,40,20,%06X)", unsigned(crFill));
    // The three flags together are 1 + 4 + 20 in hexadecimal, so the recorded value is 25.
    text.Format(u"DrawText(\"Hi\",2,3,40,20,%X)", unsigned(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    // Later calls are allowed, but the first two are fixed: the box is filled before the text is
    // drawn, as the other way round the fill would cover it.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], fill.ToUtf8());
    EXPECT_EQ(calls[1], text.ToUtf8());
}

}  // namespace
