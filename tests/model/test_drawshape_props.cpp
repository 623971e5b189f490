/*
 * Checks how a drawing shape answers, stores and shares property values that are addressed by
 * numeric id. A read asks the property objects in the shape's list first and falls back on the
 * defaults, while FindPropValue and FindPropertyHolding look at the list alone. Setting an id to
 * its default stores nothing; another value gets an object in the list, and shapes with equal
 * settings point to the same object. Many tests build on the two objects that a fresh shape holds,
 * so their expected counts start at 2. The default style, its on/off switch and the message hook
 * are global state, and the tests that change the first style put it back.
 */
#include "coll.h"
#include "drawshape_fakes.h"
#include "property/fodefstyle.h"
#include "property/fopropids.h"
#include "property/foregistry.h"
#include "property/fostdprops.h"

#include "../support/scoped_restore.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace {

using ShapeProps = DrawShapeTest;

// A property object that answers one property id, with the given value.
CFOBaseProperties* NewUser(int nPropId, int nValue)
{
    FOPPropertyValue v;
    v.SetInt(nValue);
    return new CFOUserProperties(nPropId, v);
}

TEST_F(ShapeProps, FreshShapeHoldsNameAndCaption)
{
    CFODrawShape shape;
    // ASSERT stops the test here on a wrong count, because the two index reads below need both
    // entries.
    ASSERT_EQ(shape.GetPropertyCount(), 2);
    EXPECT_EQ(shape.GetPropertyAt(0)->GetObjectId(), FO_OBJID_NAME);
    EXPECT_EQ(shape.GetPropertyAt(1)->GetObjectId(), FO_OBJID_CAPTION);
    EXPECT_EQ(shape.GetMatrix(), nullptr);
}

TEST_F(ShapeProps, DefaultsAnswerWithoutHolder)
{
    CFODrawShape shape;
    struct Case {
        int nId;
        int nKind;
        int nInt;          // bool, int and colour members
        const char16_t* s; // string member
    } cases[] = {
        {P_ID_VISIBLE, FOP_KIND_BOOL, TRUE, nullptr},
        {P_ID_LOCK, FOP_KIND_BOOL, FALSE, nullptr},
        {P_ID_LABEL_POSITION, FOP_KIND_INT, 2, nullptr},
        {P_ID_STARTARROWWIDTH, FOP_KIND_INT, 5, nullptr},
        {P_ID_ENDARROWLENGTH, FOP_KIND_INT, 6, nullptr},
        {P_ID_TRANSPARENTVALUE, FOP_KIND_INT, 255, nullptr},
        {P_ID_GRADIENT_BORDER, FOP_KIND_INT, 20, nullptr},
        {P_ID_GAUGE_INDICATOR_ORIGIN, FOP_KIND_INT, -1, nullptr},
        {P_ID_BLINK_COLOR, FOP_KIND_COLOR, 255, nullptr},
        {P_ID_BK_COLOR, FOP_KIND_COLOR, 0xFFFFFF, nullptr},
        {P_ID_BURSHTYPE, FOP_KIND_INT, 1, nullptr},
        {P_ID_LINE_WIDTH, FOP_KIND_INT, 1, nullptr},
        {P_ID_FONT_WEIGHT, FOP_KIND_INT, 400, nullptr},
        {P_ID_SHADOW_BRUSHTYPE, FOP_KIND_INT, 1, nullptr},
        {P_ID_FONT_FACENAME, FOP_KIND_STRING, 0, u"Times New Roman"},
        {P_ID_STATE_VALUE, FOP_KIND_STRING, 0, u""},
        {9210, FOP_KIND_STRING, 0, u""},
        {9130, FOP_KIND_INT, -1, nullptr},
        {9140, FOP_KIND_BOOL, FALSE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        FOPPropertyValue v;
        ASSERT_TRUE(shape.GetPropValue(v, c.nId));
        // FindPropValue asks only the property objects, so FALSE shows that the value came from
        // the defaults and that reading it did not add an object to the list.
        EXPECT_FALSE(shape.FindPropValue(v, c.nId));
        // The failed lookup was handed the same v, so the value is read again before it is
        // compared.
        shape.GetPropValue(v, c.nId);
        EXPECT_EQ(v.m_nKind, c.nKind);
        if (c.nKind == FOP_KIND_STRING)
            EXPECT_EQ(v.m_strValue, CString(c.s));
        else if (c.nKind == FOP_KIND_BOOL)
            EXPECT_EQ(v.m_bValue, c.nInt);
        else if (c.nKind == FOP_KIND_COLOR)
            EXPECT_EQ(v.m_crValue, static_cast<COLORREF>(c.nInt));
        else
            EXPECT_EQ(v.m_nValue, c.nInt);
    }
    // These three are checked outside the table: the first two need a double and a float member,
    // which Case lacks, and the shadow colour comes from the global resources and not from a
    // constant.
    FOPPropertyValue v;
    ASSERT_TRUE(shape.GetPropValue(v, P_ID_EXT_MAXVALUE));
    EXPECT_EQ(v.m_nKind, FOP_KIND_DOUBLE);
    EXPECT_DOUBLE_EQ(v.m_dValue, 100.0);
    ASSERT_TRUE(shape.GetPropValue(v, P_ID_FONT_POINTSIZE));
    EXPECT_FLOAT_EQ(v.m_fValue, 9.0f);
    ASSERT_TRUE(shape.GetPropValue(v, P_ID_SHADOW_COLOR));
    EXPECT_EQ(v.m_crValue, FOGetGlobalResources().m_crBtnShadow);
}

// Every id of the built-in table, by groups of one kind and value (style defaults off).
TEST_F(ShapeProps, EveryTableIdAnswersItsDefault)
{
    // Some defaults are read from the global resources, so the expected values for id 1308, the
    // tool tip and the font height are taken from there too.
    const FOGlobalResources& g = FOGetGlobalResources();
    struct Group {
        std::vector<int> ids;
        int nKind;
        int nValue;  // bool, int and colour members
        double dValue;
    } groups[] = {
        {{1002, 1003, 1004, 1110, 1350, 1351, 1352, 1535, 1541, 1544, 1902, 1904, 1925, 1926, 1933}, FOP_KIND_STRING, 0, 0},
        {{1105}, FOP_KIND_DOUBLE, 0, 0.0},
        {{1106}, FOP_KIND_DOUBLE, 0, 100.0},
        {{1532}, FOP_KIND_DOUBLE, 0, 1.0},
        {{1109, 1318, 1400, 1401, 1513, 1703, 1718, 1720, 1721, 1723, 1724, 1900, 1901, 1936, 1937}, FOP_KIND_INT, 0, 0},
        {{1300, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1310, 1312, 1313, 1314, 1315, 1316, 1509, 1510, 1511, 1514,
          1531, 1534, 1540, 1543, 1700, 1704, 1711, 1733},
         FOP_KIND_BOOL, FALSE, 0},
        {{1308}, FOP_KIND_BOOL, g.m_bExpandEditCenter ? TRUE : FALSE, 0},
        {{1309, 1311, 1317, 1331, 1503, 1539, 1609, 1714, 1719, 1734}, FOP_KIND_BOOL, TRUE, 0},
        {{1332}, FOP_KIND_INT, 2, 0},
        {{1402, 1403}, FOP_KIND_INT, 5, 0},
        {{1404, 1405}, FOP_KIND_INT, 6, 0},
        {{1501, 1502, 1701, 1709, 1715}, FOP_KIND_INT, 1, 0},
        {{1707, 1708}, FOP_KIND_INT, 4, 0},
        {{1710, 1716}, FOP_KIND_INT, 3, 0},
        {{1717}, FOP_KIND_INT, 255, 0},
        {{1722}, FOP_KIND_INT, 20, 0},
        {{1935}, FOP_KIND_INT, -1, 0},
        {{1508}, FOP_KIND_INT, 400, 0},
        {{1507, 1512, 1702, 1706, 1713}, FOP_KIND_COLOR, 0, 0},
        {{1542}, FOP_KIND_COLOR, 255, 0},
        {{1712}, FOP_KIND_COLOR, 0xFFFFFF, 0},
        {{9130, 9131}, FOP_KIND_INT, -1, 0},
        {{9210}, FOP_KIND_STRING, 0, 0},
        {{9120, 9125, 9140}, FOP_KIND_BOOL, FALSE, 0},
    };
    CFODrawShape shape;
    for (const Group& group : groups) {
        for (int nId : group.ids) {
            SCOPED_TRACE(nId);
            FOPPropertyValue v;
            ASSERT_TRUE(shape.GetPropValue(v, nId));
            EXPECT_EQ(v.m_nKind, group.nKind);
            switch (group.nKind) {
            // Group has no string member: each string id listed here must answer the empty string.
            // The tool tip has its own default text and is therefore checked after the loop.
            case FOP_KIND_STRING: EXPECT_EQ(v.m_strValue, CString()); break;
            case FOP_KIND_DOUBLE: EXPECT_EQ(v.m_dValue, group.dValue); break;
            // Any nonzero BOOL counts as true, so the value is reduced to TRUE or FALSE before it
            // is compared.
            case FOP_KIND_BOOL: EXPECT_EQ(v.m_bValue ? TRUE : FALSE, group.nValue); break;
            case FOP_KIND_COLOR: EXPECT_EQ(v.m_crValue, static_cast<COLORREF>(group.nValue)); break;
            default: EXPECT_EQ(v.m_nValue, group.nValue); break;
            }
        }
    }
    FOPPropertyValue v;
    ASSERT_TRUE(shape.GetPropValue(v, P_ID_TOOPTIP));
    EXPECT_EQ(v.m_strValue, g.m_strToolTipDefault);
    ASSERT_TRUE(shape.GetPropValue(v, P_ID_FONT_HEIGHT));
    EXPECT_EQ(v.m_nKind, FOP_KIND_INT);
    // The default height is not a constant of its own but is converted from the default point
    // size, so the test runs the same conversion to get its expected number.
    EXPECT_EQ(v.m_nValue, shape.GetFontPointSize(g.m_fDefaultFontPointSize, nullptr, TRUE));
}

TEST_F(ShapeProps, UnknownIdsAnswerFalseAndLeaveTypedOutputs)
{
    CFODrawShape shape;
    FOPPropertyValue v;
    EXPECT_FALSE(shape.GetPropValue(v, 1111));
    EXPECT_FALSE(shape.GetPropValue(v, 2500));
    // The typed getters write their output only on success. A caller can therefore preset a
    // fallback value, here 77, and ignore the result.
    int n = 77;
    EXPECT_FALSE(shape.GetPropInt(n, 2500));
    EXPECT_EQ(n, 77);
    CString s(u"kept");
    EXPECT_FALSE(shape.GetPropString(s, 1111));
    EXPECT_EQ(s, CString(u"kept"));
}

TEST_F(ShapeProps, HolderAnswersBeforeDefaultsInListOrder)
{
    CFODrawShape shape;
    // The shape takes over the new object, so the test must not delete it.
    ASSERT_TRUE(shape.AddPropertyTake(NewUser(P_ID_LINE_WIDTH, 7)));
    int n = 0;
    ASSERT_TRUE(shape.GetPropInt(n, P_ID_LINE_WIDTH));
    EXPECT_EQ(n, 7);
    FOPPropertyValue v;
    EXPECT_TRUE(shape.FindPropValue(v, P_ID_LINE_WIDTH));
    // The first holder in list order wins.
    auto* pLine = new CFOLineProperties;
    // This object answers the line width as well. It was added later than the user property but
    // the read below gives 3 and not 7, because SetOrAddProperty puts a new object ahead of it in
    // the list.
    pLine->m_nLineWidth = 3;
    EXPECT_TRUE(shape.SetOrAddProperty(pLine));
    // SetOrAddProperty leaves its argument with the caller. The width can still be read after this
    // delete, so the list does not depend on pLine.
    delete pLine;
    ASSERT_TRUE(shape.GetPropInt(n, P_ID_LINE_WIDTH));
    EXPECT_EQ(n, 3);
}

TEST_F(ShapeProps, StyleDefaultsFollowTheDefaultStyle)
{
    const BOOL bOn = TRUE;
    FOSetUseStyleDefaults(&bOn);
    // This is a reference into the global style data, so the assignments below change the defaults
    // of every shape that reads this style. The copy in saved is needed to undo them.
    CFOPShapeDefaultStyle& style = FOGetDefStyleData().m_style1;
    const CFOPShapeDefaultStyle saved(style);
    style.m_nClosedLineWidth = 0;
    style.m_bShadow = TRUE;
    style.m_crFillColor = RGB(1, 2, 3);
    CFODrawShape shape;
    BOOL b = FALSE;
    int n = -1;
    COLORREF cr = 0;
    EXPECT_TRUE(shape.GetPropInt(n, P_ID_LINE_WIDTH));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(shape.GetPropBool(b, P_ID_NULL_PEN));
    // The null pen has no member of its own among those set here; it follows from the line width.
    // Width 0 gives TRUE, and in the next test width 4 gives FALSE.
    EXPECT_TRUE(b);
    EXPECT_TRUE(shape.GetPropInt(n, P_ID_SHADOW_BRUSHTYPE));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(shape.GetPropColor(cr, P_ID_SHADOW_COLOR));
    EXPECT_EQ(cr, 0xF7F2EEu);
    EXPECT_EQ(shape.GetBkColor(), RGB(1, 2, 3));
    // The checks above are all EXPECT, which carry on after a failure, so this line is reached. A
    // failing ASSERT would return early and leave the changed style to later tests.
    style = saved;
}

// An open shape (a line) for the defaults that differ between open and closed shapes.
class OpenShape : public CFODrawShape {
public:
    // The answer decides which pair of style members gives the line width and colour: the closed
    // pair for TRUE, the open pair for FALSE.
    BOOL IsClosed() override { return FALSE; }
};

TEST_F(ShapeProps, StyleLineDefaultsDependOnOpenOrClosed)
{
    const BOOL bOn = TRUE;
    FOSetUseStyleDefaults(&bOn);
    CFOPShapeDefaultStyle& style = FOGetDefStyleData().m_style1;
    const CFOPShapeDefaultStyle saved(style);
    style.m_nClosedLineWidth = 4;
    style.m_crClosedLineColor = RGB(1, 1, 1);
    style.m_nOpenLineWidth = 0;
    style.m_crOpenLineColor = RGB(2, 2, 2);
    CFODrawShape closed;
    OpenShape open;
    const struct {
        CFODrawShape* pShape;
        int width;
        BOOL nullPen;
        COLORREF colour;
    } cases[] = {{&closed, 4, FALSE, RGB(1, 1, 1)}, {&open, 0, TRUE, RGB(2, 2, 2)}};
    for (const auto& c : cases) {
        int n = -1;
        // Starts as the opposite of the expected value, so a getter that returned TRUE without
        // writing its output would fail the check below.
        BOOL b = !c.nullPen;
        COLORREF cr = 0;
        EXPECT_TRUE(c.pShape->GetPropInt(n, P_ID_LINE_WIDTH));
        EXPECT_EQ(n, c.width);
        EXPECT_TRUE(c.pShape->GetPropBool(b, P_ID_NULL_PEN));
        EXPECT_EQ(b, c.nullPen);
        EXPECT_TRUE(c.pShape->GetPropColor(cr, P_ID_LINE_COLOR));
        EXPECT_EQ(cr, c.colour);
    }
    style = saved;
}

// With the style defaults off, as the programs run, the first style of the table gives no
// default: a changed style leaves every default it could give as it was.
TEST_F(ShapeProps, WithoutStyleDefaultsTheStyleGivesNothing)
{
    const int ids[] = {P_ID_FONT_FACENAME, P_ID_FONT_VERTICAL, P_ID_FONT_POINTSIZE, P_ID_FONT_HEIGHT,
                       P_ID_FONT_WEIGHT,   P_ID_FONT_ITALIC,   P_ID_LINE_WIDTH,     P_ID_LINE_COLOR,
                       P_ID_NULL_PEN,      P_ID_BK_COLOR,      P_ID_BURSHTYPE,      P_ID_PATTERNCOLOR,
                       P_ID_SHADOW,        P_ID_SHADOW_BRUSHTYPE, P_ID_SHADOW_COLOR};
    CFODrawShape closed;
    OpenShape open;
    std::vector<FOPPropertyValue> before;
    // The casts give both list entries one pointer type; without them the compiler cannot deduce
    // the type of the braced list. The order, closed shape before open shape, fixes the layout of
    // the saved values.
    for (CFODrawShape* pShape : {static_cast<CFODrawShape*>(&closed), static_cast<CFODrawShape*>(&open)})
        for (const int nId : ids) {
            FOPPropertyValue value;
            // GetDefaultPropValue leaves out the shape's own objects, so only the defaults are
            // compared.
            EXPECT_TRUE(pShape->GetDefaultPropValue(value, nId)) << nId;
            before.push_back(value);
        }
    CFOPShapeDefaultStyle changed;
    changed.m_strFaceName = u"Courier New";
    changed.m_bVertical = TRUE;
    changed.m_nPointSize = 30;
    changed.m_nWeight = 700;
    changed.m_bItalic = TRUE;
    changed.m_nClosedLineWidth = 0;
    changed.m_crClosedLineColor = RGB(1, 1, 1);
    changed.m_crFillColor = RGB(2, 2, 2);
    changed.m_nBrushType = 3;
    changed.m_crPatternColor = RGB(3, 3, 3);
    changed.m_bShadow = TRUE;
    changed.m_crShadowColor = RGB(4, 4, 4);
    changed.m_crOpenLineColor = RGB(5, 5, 5);
    changed.m_nOpenLineWidth = 0;
    // A named object is needed: it lives until the end of the test, whereas a temporary would be
    // destroyed at the end of this statement, before the loop reads the defaults again.
    const ScopedRestore<CFOPShapeDefaultStyle> style(FOGetDefStyleData().m_style1, changed);
    std::size_t i = 0;
    for (CFODrawShape* pShape : {static_cast<CFODrawShape*>(&closed), static_cast<CFODrawShape*>(&open)})
        for (const int nId : ids) {
            FOPPropertyValue value;
            EXPECT_TRUE(pShape->GetDefaultPropValue(value, nId)) << nId;
            // The index runs on across both shapes and relies on the same nesting as the first
            // loop. With 15 ids, entries 0 to 14 belong to the closed shape and 15 to 29 to the
            // open one.
            EXPECT_TRUE(value.IsEqual(before[i++])) << (pShape == &open ? "open shape, id " : "closed shape, id ") << nId;
        }
}

TEST_F(ShapeProps, SettingTheDefaultOnAFreshShapeAddsNothing)
{
    CFODrawShape shape;
    BOOL bVisible = FALSE;
    EXPECT_TRUE(shape.GetPropBool(bVisible, P_ID_VISIBLE));
    EXPECT_TRUE(bVisible);
    // FALSE means that nothing changed, not that the id is unknown. TRUE is already the default,
    // so the count stays at 2; the differing value below adds an object and makes it 3.
    EXPECT_FALSE(shape.SetPropBool(P_ID_VISIBLE, TRUE));
    EXPECT_EQ(shape.GetPropertyCount(), 2);
    EXPECT_TRUE(shape.SetPropBool(P_ID_VISIBLE, FALSE));
    EXPECT_EQ(shape.GetPropertyCount(), 3);
    EXPECT_FALSE(shape.IsVisible());
    EXPECT_TRUE(shape.SetPropBool(P_ID_WITH_TEXT_ROTATE, FALSE));
    EXPECT_NE(shape.FindPropertyHolding(P_ID_WITH_TEXT_ROTATE), nullptr);
}

// Ids that only the standard property objects answer: setting them on a fresh shape makes
// that object.
TEST_F(ShapeProps, StandardObjectIdsAreCreatedOnFirstSet)
{
    struct Case {
        int nPropId;
        int nObjectId;
    } cases[] = {
        {P_ID_FLAT, FO_OBJID_FLAT},
        {P_ID_TRANSPARENTVALUE, FO_OBJID_TRANSPARENT},
        {P_ID_CURSOR_TYPE, FO_OBJID_CURSOR},
        {P_ID_TOOPTIP, FO_OBJID_TOOLTIP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPropId);
        CFODrawShape shape;
        FOPPropertyValue v;
        // Each value has to differ from the default of its id, or the set would store nothing and
        // FindProperty would return null. For the transparent value, 3 differs from its default of
        // 255.
        switch (c.nPropId) {
        case P_ID_FLAT: v.SetBool(TRUE); break;
        case P_ID_TOOPTIP: v.SetString(u"Tip"); break;
        default: v.SetInt(3); break;
        }
        ASSERT_TRUE(shape.SetPropValue(c.nPropId, v));
        CFOBaseProperties* p = shape.FindProperty(c.nObjectId);
        ASSERT_NE(p, nullptr);
        FOPPropertyValue got;
        ASSERT_TRUE(shape.FindPropValue(got, c.nPropId));
        EXPECT_TRUE(got.IsEqual(v));
    }
}

// Every id of the catalogue, set to a value other than its default on a fresh shape, lands
// in the holder the catalogue names: a user property object of the id's stored kind, the
// standard object of its object id, or, for the ids that other shape classes answer (and the
// image and fontwork objects that their shapes make), nothing.
TEST_F(ShapeProps, CatalogueIdsLandInTheirHolders)
{
    // Picks a value that cannot equal the default, since setting the default creates no holder. An
    // integer default of 3 gives 4 and any other gives 3; a true bool gives FALSE. For an id
    // without a default, def is as constructed and the result is still a value of the wanted kind.
    const auto other = [](int nKind, const FOPPropertyValue& def) {
        FOPPropertyValue v;
        switch (nKind) {
        case FOP_KIND_BOOL: v.SetBool(def.m_nKind == FOP_KIND_BOOL && def.m_bValue ? FALSE : TRUE); break;
        case FOP_KIND_STRING: v.SetString(u"other"); break;
        case FOP_KIND_INT: v.SetInt(def.m_nValue == 3 ? 4 : 3); break;
        case FOP_KIND_FLOAT: v.SetFloat(def.m_fValue == 3.5f ? 4.5f : 3.5f); break;
        case FOP_KIND_DOUBLE: v.SetDouble(def.m_dValue == 3.25 ? 4.25 : 3.25); break;
        default: v.SetColor(def.m_crValue == 0x123456 ? 0x654321 : 0x123456); break;
        }
        return v;
    };
    int n = 0;
    // The call stores the number of entries in n, which the pointer alone does not tell.
    const FOPPropIdInfo* all = FOGetPropIdCatalogue(n);
    ASSERT_GT(n, 0);
    // The vector turns pointer and count into a range for the loop. It is a temporary, but a
    // range-based for keeps it alive until the loop ends.
    for (const FOPPropIdInfo& e : std::vector<FOPPropIdInfo>(all, all + n)) {
        SCOPED_TRACE(e.lpszName);
        CFODrawShape shape;
        FOPPropertyValue def;
        // Not every id needs a default, so the kind is compared only where one is given.
        const BOOL bDefault = shape.GetDefaultPropValue(def, e.nId);
        if (bDefault)
            EXPECT_EQ(def.m_nKind, e.nKind) << "the default's kind";
        const FOPPropertyValue v = other(e.nKind, def);
        const BOOL bSet = shape.SetPropValue(e.nId, v);
        CFOBaseProperties* pHolder = shape.FindPropertyHolding(e.nId);
        // nHeldBy is either one of the two FOP_HELD_BY markers or the object id of a standard
        // property object. These three cases must be refused, and the refused set must leave no
        // object behind.
        if (e.nHeldBy == FOP_HELD_BY_SHAPE_CLASS || e.nHeldBy == FO_OBJID_IMAGEEXT || e.nHeldBy == FO_OBJID_FONTWORK) {
            EXPECT_FALSE(bSet);
            EXPECT_EQ(pHolder, nullptr);
            continue;
        }
        EXPECT_TRUE(bSet);
        ASSERT_NE(pHolder, nullptr);
        if (e.nHeldBy == FOP_HELD_BY_USER) {
            auto* pUser = dynamic_cast<CFOUserProperties*>(pHolder);
            ASSERT_NE(pUser, nullptr);
            // A user property object has no object id of its own kind: it uses the property id it
            // answers.
            EXPECT_EQ(pUser->GetObjectId(), e.nId);
            EXPECT_EQ(pUser->GetValue().m_nKind, e.nKind);
        } else {
            EXPECT_EQ(pHolder->GetObjectId(), e.nHeldBy);
        }
        FOPPropertyValue got;
        // Reads through the list only, so the default cannot stand in for a value that failed to
        // reach its holder.
        ASSERT_TRUE(shape.FindPropValue(got, e.nId));
        EXPECT_TRUE(got.IsEqual(v));
    }
}

TEST_F(ShapeProps, EqualSettingsShareOneInternedObject)
{
    CFODrawShape a, b;
    a.SetLineColor(RGB(10, 20, 30));
    b.SetLineColor(RGB(10, 20, 30));
    CFOBaseProperties* pa = a.FindPropertyHolding(P_ID_LINE_COLOR);
    ASSERT_NE(pa, nullptr);
    // Compares pointers, not values: both shapes must hold the very same object.
    EXPECT_EQ(pa, b.FindPropertyHolding(P_ID_LINE_COLOR));
    EXPECT_EQ(a.GetPropertyAt(1), b.GetPropertyAt(1));
    // A change never edits the shared object in place.
    b.SetLineColor(RGB(1, 1, 1));
    EXPECT_EQ(a.GetLineColor(), RGB(10, 20, 30));
    // Shape a still holds the object pa points to, so the pointer is valid here and the comparison
    // shows that b moved to a different object.
    EXPECT_NE(pa, b.FindPropertyHolding(P_ID_LINE_COLOR));
}

TEST_F(ShapeProps, DuplicateUserPropertyShowsTheMessage)
{
    // The vector is static so that the lambda can use it without a capture. It outlives the test,
    // hence the clear, which matters when the test is run more than once in one process.
    static std::vector<CString> messages;
    messages.clear();
    FOGetShapeUIHooks().pfnMessageBox = [](const CString& s, UINT) {
        messages.push_back(s);
        return 1;
    };
    CFODrawShape shape;
    EXPECT_TRUE(shape.AddUserPropInt(9300, 5, u"Count"));
    int n = 0;
    ASSERT_TRUE(shape.GetPropInt(n, 9300));
    EXPECT_EQ(n, 5);
    // The id alone decides: a string property is refused although the existing one under 9300 is
    // an integer.
    EXPECT_FALSE(shape.AddUserPropString(9300, u"x", u"Again"));
    // Also when an ordinary property object answers the id.
    EXPECT_FALSE(shape.AddUserPropString(P_ID_CAPTION, u"x", u"Caption"));
    // Two refused calls, two messages. ASSERT guards the read of messages[0].
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0],
              CString(u"This property ID is already used, please choose a different one and try again."));
    // A default alone does not count as an answer.
    EXPECT_TRUE(shape.AddUserPropBool(P_ID_VISIBLE, TRUE, u"Shown"));
    EXPECT_EQ(messages.size(), 2u);
}

// The display name of a user property stays with the caller: the interned copy carries the id
// and the value, so two shapes with equal values share it whatever their names.
TEST_F(ShapeProps, UserPropertiesShareTheirObjectWithoutTheirNames)
{
    CFODrawShape a, b;
    EXPECT_TRUE(a.AddUserPropInt(9300, 5, u"Count"));
    EXPECT_TRUE(b.AddUserPropInt(9300, 5, u"Other"));
    EXPECT_EQ(a.FindPropertyHolding(9300), b.FindPropertyHolding(9300));
    // The starting text shows that GetPropName empties its output when the property has no name,
    // where the typed getters would leave it alone.
    CString strName = u"x";
    a.GetPropName(9300, strName);
    EXPECT_EQ(strName, CString());
}

TEST_F(ShapeProps, ExtraMarginIsTheWidestOfLineAndShadowOffsets)
{
    const struct {
        // The margin is the largest of the line width and the absolute offsets. For width 1 and
        // offsets -12 and 4 that is max(1, 12, 4) = 12.
        int nWidth, nOffsetX, nOffsetY, nMargin;
    } cases[] = {{1, 4, 4, 4}, {9, 4, 4, 9}, {1, -12, 4, 12}, {1, 4, -7, 7}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        CFODrawShape shape;
        shape.SetLineWidth(c.nWidth);
        // The result is not checked, because setting an offset to its default would return FALSE
        // without being an error.
        shape.SetPropInt(P_ID_SHADOW_OFFSETX, c.nOffsetX);
        shape.SetPropInt(P_ID_SHADOW_OFFSETY, c.nOffsetY);
        EXPECT_EQ(shape.GetExtraMargin(), c.nMargin) << c.nWidth << " " << c.nOffsetX << " " << c.nOffsetY;
    }
}

TEST_F(ShapeProps, FontHeightAndPointSizeFollowEachOther)
{
    CFODrawShape shape;
    EXPECT_TRUE(shape.SetPropFloat(P_ID_FONT_POINTSIZE, 18.0f));
    int nHeight = 0;
    ASSERT_TRUE(shape.GetPropInt(nHeight, P_ID_FONT_HEIGHT));
    // One point is 4/3 of a height unit: 18 * 4 / 3 = 24. Setting the height goes the other way,
    // 48 * 3 / 4 = 36, and replaces the earlier 18 points.
    EXPECT_EQ(nHeight, 24);
    EXPECT_TRUE(shape.SetPropInt(P_ID_FONT_HEIGHT, 48));
    EXPECT_FLOAT_EQ(shape.GetPropFontPointSize(), 36.0f);
}

TEST_F(ShapeProps, SetPropertyTakesItsArgument)
{
    CFODrawShape shape;
    auto* pCaption = new CFOCaptionProperties;
    pCaption->m_strCaption = u"New";
    // SetProperty replaces the values of the object with the same object id and takes over its
    // argument, so pCaption must not be used or deleted after this call.
    EXPECT_TRUE(shape.SetProperty(pCaption));
    EXPECT_EQ(shape.GetCaptionText(), CString(u"New"));
    // No object of that id: the argument is deleted and nothing changes.
    EXPECT_FALSE(shape.SetProperty(new CFOFlatProperties));
    EXPECT_EQ(shape.GetPropertyCount(), 2);
    EXPECT_TRUE(shape.RemovePropertyById(FO_OBJID_CAPTION));
    EXPECT_FALSE(shape.RemovePropertyById(FO_OBJID_CAPTION));
    // With the caption object gone, the text reads as empty and the call does not fail.
    EXPECT_EQ(shape.GetCaptionText(), CString());
    auto* pFlat = new CFOFlatProperties;
    EXPECT_TRUE(shape.SetOrAddProperty(pFlat));
    // The new object goes to the front of the list. The shape now holds two objects again, this
    // one and the name.
    EXPECT_EQ(shape.GetPropertyAt(0)->GetObjectId(), FO_OBJID_FLAT);
    // AddProperty refuses a second object with the same object id and does not take its argument,
    // so pFlat still has to be deleted here.
    EXPECT_FALSE(shape.AddProperty(pFlat));
    delete pFlat;
    // Objects the list does not hold are neither removed nor set; the caller keeps them.
    CFOTransparentProperties loose;
    EXPECT_FALSE(shape.RemoveProperty(nullptr));
    EXPECT_FALSE(shape.RemoveProperty(&loose));
    EXPECT_FALSE(shape.SetPropertyValues(&loose));
    // AddPropertyTake deletes its argument also when an object of its id is present.
    EXPECT_FALSE(shape.AddPropertyTake(new CFOFlatProperties));
    // SetPropertyValues takes the values in place, and the caller keeps the object.
    CFOFlatProperties flat;
    FOPPropertyValue on;
    on.SetBool(TRUE);
    flat.SetPropValue(P_ID_FLAT, on);
    EXPECT_TRUE(shape.SetPropertyValues(&flat));
    EXPECT_TRUE(shape.GetPropFlat());
    EXPECT_EQ(shape.GetPropertyAt(0)->GetObjectId(), FO_OBJID_FLAT);
    // Still two, the flat object and the name: the new value went into the flat object that was
    // already present.
    EXPECT_EQ(shape.GetPropertyCount(), 2);
}

TEST_F(ShapeProps, PropertyChangesNotifyTheCanvas)
{
    // Declared before the shape so that it is destroyed after it, because the shape is given a
    // pointer to the canvas.
    FakeCanvas canvas;
    CFODrawShape shape;
    shape.SetView(&canvas);
    shape.SetBkColor(RGB(9, 9, 9));
    shape.SetPropString(P_ID_STATE_VALUE, u"On");
    ASSERT_FALSE(canvas.m_changedIds.empty());
    EXPECT_EQ(canvas.m_changedIds.back(), P_ID_STATE_VALUE);
    // Two properties were changed but only one text arrived: the state value is passed on as text,
    // the background colour is not.
    ASSERT_EQ(canvas.m_texts.size(), 1u);
    EXPECT_EQ(canvas.m_texts[0], CString(u"On"));
}

TEST_F(ShapeProps, ShapeKeyIsAFreshUuidPerList)
{
    CFODrawShape a;
    const CString strKey = a.GetPropShapeKey();
    // Accepts only lower-case hex digits in groups of 8-4-4-4-12. The version digits are not
    // checked.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(strKey.ToUtf8(), uuid)) << strKey;
    // The key is made once per shape and then kept, so repeated reads agree.
    EXPECT_EQ(a.GetPropShapeKey(), strKey);
    CFODrawShape b;
    EXPECT_NE(b.GetPropShapeKey(), strKey);
    b = a;
    // Assignment does not carry the custom values over. They are set up again when first needed,
    // so b gets a new key and not the one of a.
    EXPECT_FALSE(b.IsCustomValuesInitialised());
    EXPECT_NE(b.GetPropShapeKey(), strKey);
    // Setting the default itself changes nothing; another key becomes a user property that
    // travels with the shape.
    EXPECT_FALSE(a.SetPropString(9132, strKey));
    EXPECT_TRUE(a.SetPropString(9132, u"fixed-key"));
    // The copy has the key because it is now an object in the property list, which is copied, and
    // no longer a generated default.
    CFODrawShape c(a);
    EXPECT_EQ(c.GetPropShapeKey(), CString(u"fixed-key"));
}

TEST_F(ShapeProps, CustomIdsAreCreatedFromTheirRecords)
{
    CFODrawShape shape;
    // TRUE differs from the FALSE that 9140 answers by default, so the set has something to store
    // and succeeds.
    EXPECT_TRUE(shape.SetPropBool(9140, TRUE));
    BOOL b = FALSE;
    EXPECT_TRUE(shape.GetPropBool(b, 9140));
    EXPECT_TRUE(b);
    // An id that neither the table nor the custom values know cannot be set.
    EXPECT_FALSE(shape.SetPropInt(2500, 1));
}

TEST_F(ShapeProps, NamesAndIdsOfTheObjects)
{
    CFODrawShape shape;
    shape.SetLineWidth(4);
    FOPIdArray ids;
    ids.Add(7);  // emptied first
    // The return value is the number of ids collected: name, caption and the line width that was
    // just set.
    EXPECT_EQ(shape.CollectPropIds(ids), 3);
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(ids[0], P_ID_NAME);
    EXPECT_EQ(ids[1], P_ID_CAPTION);
    EXPECT_EQ(ids[2], P_ID_LINE_WIDTH);
    shape.SetPropertyName(P_ID_LINE_WIDTH, u"Line width");
    CString strName;
    // A name given through SetPropertyName can be read back, unlike the one passed to
    // AddUserPropInt, which the shape does not keep.
    shape.GetPropName(P_ID_LINE_WIDTH, strName);
    EXPECT_EQ(strName, CString(u"Line width"));
}

}  // namespace
