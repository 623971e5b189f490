/*
 * Checks how property values convert between kinds, how a page reads, sets and undoes its form
 * properties and those of its shapes, and how tab-order numbers react to protection. Conversions
 * run as one table of cases, while the page tests share a fixture whose page records the
 * property-changed calls it gets. Two ways of writing are kept apart: the direct setters tell the
 * hook and leave the modified flag alone, while the undoable ones mark the page modified and put a
 * step in its history.
 */
#include "action/foactionhooks.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page_test_support.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/fodrawshape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// ---- Reading a value as another kind

// The out value every reader starts from, so that an untouched one shows.
constexpr int kUntouched = 12345;

// One row of the table: make fills the value and reader picks the getter to call. A double can
// hold every 32-bit integer exactly, so one expected field serves the int, DWORD and colour
// readers too. It is ignored when bFound is false.
struct Conversion {
    const char* name;
    std::function<void(FOPPropertyValue&)> make;
    // Which reader, and what it should give: found flag and the result as a double (strings
    // compare by their text).
    enum Reader { kBool, kInt, kDWord, kColor, kFloat, kDouble, kDate, kString } reader;
    bool bFound;
    double dExpected;
    // When this is null, a string reader must leave the text at "untouched".
    const char16_t* pszExpected = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Conversion; failures then show the row's name instead of raw bytes.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class ValueConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(ValueConversion, ConvertsOrRefusesWithTheOutValueUntouched)
{
    const Conversion& c = GetParam();
    FOPPropertyValue v;
    c.make(v);
    BOOL bFound = FALSE;
    // Starts at the sentinel because the double reader writes here directly; the other numeric
    // readers use a local variable of their own type and copy it over.
    double dResult = kUntouched;
    CString strResult = u"untouched";
    switch (c.reader) {
    case Conversion::kBool: {
        // BOOL is an int, so 12345 survives in it and cannot be mistaken for TRUE, which is 1.
        BOOL b = kUntouched;
        bFound = v.GetAsBool(b);
        dResult = b;
        break;
    }
    case Conversion::kInt: {
        int n = kUntouched;
        bFound = v.GetAsInt(n);
        dResult = n;
        break;
    }
    case Conversion::kDWord: {
        DWORD dw = kUntouched;
        bFound = v.GetAsDWord(dw);
        dResult = dw;
        break;
    }
    case Conversion::kColor: {
        COLORREF cr = kUntouched;
        bFound = v.GetAsColor(cr);
        dResult = cr;
        break;
    }
    case Conversion::kFloat: {
        float f = kUntouched;
        bFound = v.GetAsFloat(f);
        dResult = f;
        break;
    }
    case Conversion::kDouble: bFound = v.GetAsDouble(dResult); break;
    case Conversion::kDate: {
        COleDateTime dt(static_cast<DATE>(kUntouched));
        bFound = v.GetAsDateTime(dt);
        dResult = dt.m_dt;
        break;
    }
    case Conversion::kString: bFound = v.GetAsString(strResult); break;
    }
    EXPECT_EQ(bFound != FALSE, c.bFound);
    if (c.reader == Conversion::kString)
        EXPECT_EQ(strResult, CString(c.pszExpected ? c.pszExpected : u"untouched"));
    else
        EXPECT_DOUBLE_EQ(dResult, c.bFound ? c.dExpected : kUntouched);
}

// Between integer kinds the bits are kept: int -1 becomes DWORD 4294967295. From floating kinds
// the value must fit: -2.9 truncates to -2, 3e9 is above the int limit of 2147483647 but fits a
// DWORD, while 1e20 or NaN as int and -1.0 as DWORD are refused. A date-time reads as a double but
// not as an int, and text is refused by the int, colour and date readers, even "12".
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueConversion,
    ::testing::Values(
        Conversion{"int as colour keeps the number", [](FOPPropertyValue& v) { v.SetInt(0x123456); },
                   Conversion::kColor, true, 0x123456},
        Conversion{"int -1 as DWORD keeps its bits", [](FOPPropertyValue& v) { v.SetInt(-1); }, Conversion::kDWord,
                   true, 4294967295.0},
        Conversion{"colour as int keeps its bits", [](FOPPropertyValue& v) { v.SetColor(0xFFFFFFFF); },
                   Conversion::kInt, true, -1},
        Conversion{"double truncates toward zero", [](FOPPropertyValue& v) { v.SetDouble(-2.9); }, Conversion::kInt,
                   true, -2},
        Conversion{"double too big for int", [](FOPPropertyValue& v) { v.SetDouble(1e20); }, Conversion::kInt, false,
                   0},
        Conversion{"NaN is no int", [](FOPPropertyValue& v) { v.SetDouble(std::nan("")); }, Conversion::kInt, false,
                   0},
        Conversion{"negative double is no DWORD", [](FOPPropertyValue& v) { v.SetDouble(-1.0); },
                   Conversion::kDWord, false, 0},
        Conversion{"double above 2^31 as DWORD", [](FOPPropertyValue& v) { v.SetDouble(3e9); }, Conversion::kDWord,
                   true, 3e9},
        Conversion{"double too big for float", [](FOPPropertyValue& v) { v.SetDouble(1e300); }, Conversion::kFloat,
                   false, 0},
        Conversion{"float as double", [](FOPPropertyValue& v) { v.SetFloat(1.5f); }, Conversion::kDouble, true, 1.5},
        Conversion{"number 0 reads as FALSE", [](FOPPropertyValue& v) { v.SetInt(0); }, Conversion::kBool, true, 0},
        Conversion{"a fraction reads as TRUE", [](FOPPropertyValue& v) { v.SetDouble(0.25); }, Conversion::kBool,
                   true, 1},
        Conversion{"BOOL as double", [](FOPPropertyValue& v) { v.SetBool(TRUE); }, Conversion::kDouble, true, 1},
        Conversion{"string is no int", [](FOPPropertyValue& v) { v.SetString(u"12"); }, Conversion::kInt, false, 0},
        Conversion{"string is no colour", [](FOPPropertyValue& v) { v.SetString(u"red"); }, Conversion::kColor, false,
                   0},
        Conversion{"int is no string", [](FOPPropertyValue& v) { v.SetInt(12); }, Conversion::kString, false, 0},
        Conversion{"string as string", [](FOPPropertyValue& v) { v.SetString(u"abc"); }, Conversion::kString, true, 0,
                   u"abc"},
        Conversion{"date-time as double", [](FOPPropertyValue& v) { v.SetDateTime(COleDateTime(45000.5)); },
                   Conversion::kDouble, true, 45000.5},
        Conversion{"date-time is no int", [](FOPPropertyValue& v) { v.SetDateTime(COleDateTime(45000.5)); },
                   Conversion::kInt, false, 0},
        Conversion{"double as date-time", [](FOPPropertyValue& v) { v.SetDouble(45000.25); }, Conversion::kDate, true,
                   45000.25},
        Conversion{"string is no date-time", [](FOPPropertyValue& v) { v.SetString(u"today"); }, Conversion::kDate,
                   false, 0}));

// The shape's typed getters read stored values through the same rules.
TEST(ShapeTypedGetters, ConvertOrRefuseWhenTheStoredKindDiffers)
{
    CFODrawShape shape;
    MakeRect(shape, CRect(0, 0, 10, 10));
    ASSERT_TRUE(shape.SetPropInt(P_ID_LINE_WIDTH, 3));
    ASSERT_TRUE(shape.SetPropColor(P_ID_BK_COLOR, RGB(1, 2, 3)));
    ASSERT_TRUE(shape.SetPropFloat(P_ID_FONT_POINTSIZE, 10.5f));

    COLORREF cr = 0;
    EXPECT_TRUE(shape.GetPropColor(cr, P_ID_LINE_WIDTH));
    EXPECT_EQ(cr, 3u) << "an int read as a colour gives its number, not 0";

    int n = -7;
    EXPECT_TRUE(shape.GetPropInt(n, P_ID_FONT_POINTSIZE));
    EXPECT_EQ(n, 10);
    EXPECT_TRUE(shape.GetPropInt(n, P_ID_BK_COLOR));
    // RGB puts red in the lowest byte, so the number is 1 + 2 * 256 + 3 * 65536 = 197121.
    EXPECT_EQ(n, static_cast<int>(RGB(1, 2, 3)));

    CString str = u"keep";
    EXPECT_FALSE(shape.GetPropString(str, P_ID_LINE_WIDTH));
    EXPECT_EQ(str, CString(u"keep"));

    n = -7;
    EXPECT_FALSE(shape.GetPropInt(n, P_ID_NAME)) << "a name is text";
    EXPECT_EQ(n, -7);

    double d = 0;
    EXPECT_TRUE(shape.GetPropDouble(d, P_ID_LINE_WIDTH));
    EXPECT_EQ(d, 3.0);
}

// ---- The page's properties

// A page that counts what its property-changed hook is told.
class CountingPage : public CFODataModel {
public:
    // A null id is recorded as -1, so a call without an id still counts.
    void OnFormPropertyChanged(const int* pnPropId, CFOBaseProperties* pOwner) override
    {
        changed.push_back(pnPropId ? *pnPropId : -1);
        owners.push_back(pOwner);
    }
    std::vector<int> changed;
    std::vector<CFOBaseProperties*> owners;
};

class PageProps : public ::testing::Test {
protected:
    // Each test starts from an unmodified page with no recorded ids, so the counts show only its
    // own changes.
    PageProps()
    {
        page.SetModifiedFlag(FALSE);
        page.changed.clear();
    }
    // Gives the form object itself. Writing a member through it skips the hook, the modified flag
    // and the history, which is how the tests set a starting value or look at what was stored.
    CFOFormProperties& Form() { return *page.GetFormProperties(); }

    ShapeJournal journal;  // declared before the page: the page releases its shapes first
    CountingPage page;
};

TEST_F(PageProps, TypedGettersConvertOrLeaveTheOutValue)
{
    Form().m_nGridLineType = 3;
    COLORREF cr = 99;
    EXPECT_TRUE(page.GetModelPropColor(cr, P_ID_FORM_GRID_LINE_TYPE));
    EXPECT_EQ(cr, 3u) << "the int's value, not a fresh colour member";

    Form().m_strCaption = u"Order form";
    int n = 42;
    EXPECT_FALSE(page.GetModelPropInt(n, P_ID_FORM_CAPTION));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(page.GetModelPropInt(n, 99999)) << "unknown id";
    EXPECT_EQ(n, 42);

    CString str;
    EXPECT_TRUE(page.GetModelPropString(str, P_ID_FORM_CAPTION));
    EXPECT_EQ(str, CString(u"Order form"));
}

TEST_F(PageProps, DirectSettersTellTheHookAndLeaveTheModifiedFlag)
{
    // Direct setters take the id first and the value second, the reverse of the undoable ones;
    // with two ints the compiler does not notice a swap.
    EXPECT_TRUE(page.SetModelPropIntDirect(P_ID_FORM_MARGIN_START_X, 30));
    EXPECT_EQ(Form().m_nMarginStartX, 30);
    ASSERT_EQ(page.changed.size(), 1u);
    EXPECT_EQ(page.changed[0], P_ID_FORM_MARGIN_START_X);
    EXPECT_EQ(page.owners[0], &Form());
    EXPECT_FALSE(page.IsModified());

    EXPECT_FALSE(page.SetModelPropIntDirect(99999, 1));
    EXPECT_EQ(page.changed.size(), 1u) << "no object took the unknown id";

    EXPECT_TRUE(page.SetModelPropColorDirect(P_ID_FORM_BK_COLOR, RGB(10, 20, 30)));
    EXPECT_EQ(Form().m_crBackColor, RGB(10, 20, 30));
}

TEST_F(PageProps, DirectSettersStoreTheValueInTheirOwnKind)
{
    constexpr int kId = 7001;
    // The user object keeps a value of whatever kind is stored last, so one id can run through all
    // eight kinds.
    CFOUserProperties user(kId);
    ASSERT_TRUE(page.AddPropertyObject(&user));
    const struct {
        const char* name;
        std::function<BOOL()> set;
        int nKind;
    } cases[] = {
        {"bool", [&] { return page.SetModelPropBoolDirect(kId, FALSE); }, FOP_KIND_BOOL},
        {"string", [&] { return page.SetModelPropStringDirect(kId, u"x"); }, FOP_KIND_STRING},
        {"int", [&] { return page.SetModelPropIntDirect(kId, 3); }, FOP_KIND_INT},
        {"float", [&] { return page.SetModelPropFloatDirect(kId, 2.5f); }, FOP_KIND_FLOAT},
        {"double", [&] { return page.SetModelPropDoubleDirect(kId, 2.5); }, FOP_KIND_DOUBLE},
        {"date", [&] { return page.SetModelPropDateDirect(kId, 45356.25); }, FOP_KIND_DATETIME},
        {"colour", [&] { return page.SetModelPropColorDirect(kId, RGB(1, 2, 3)); }, FOP_KIND_COLOR},
        {"dword", [&] { return page.SetModelPropDWordDirect(kId, 7u); }, FOP_KIND_DWORD},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.set()) << c.name;
        FOPPropertyValue v;
        ASSERT_TRUE(page.GetModelPropValue(v, kId));
        EXPECT_EQ(v.m_nKind, c.nKind) << c.name;
    }
    double d = 0;
    // The loop ended on a DWORD, so the date is stored again before it is read. 45356.25 is a day
    // count plus a quarter day, 06:00, and exact in binary, so plain equality works.
    ASSERT_TRUE(page.SetModelPropDateDirect(kId, 45356.25));
    ASSERT_TRUE(page.GetModelPropDate(d, kId));
    EXPECT_EQ(d, 45356.25);
}

TEST_F(PageProps, AnIdTwoObjectsKnowIsReadAndWrittenInTheEarlierOne)
{
    // The form object comes first on the page and the added one later. Both know the caption id,
    // and both reading and writing stop at the first object that does, so the added one keeps its
    // text.
    FOPPropertyValue later;
    later.SetString(u"later object");
    CFOUserProperties caption(P_ID_FORM_CAPTION, later);
    ASSERT_TRUE(page.AddPropertyObject(&caption));
    Form().m_strCaption = u"form";
    CString str;
    ASSERT_TRUE(page.GetModelPropString(str, P_ID_FORM_CAPTION));
    EXPECT_EQ(str, CString(u"form"));
    ASSERT_TRUE(page.SetModelPropStringDirect(P_ID_FORM_CAPTION, u"set"));
    EXPECT_EQ(Form().m_strCaption, CString(u"set"));
    ASSERT_EQ(page.owners.size(), 1u);
    EXPECT_EQ(page.owners[0], &Form());
    // The lookup by id gives the added object here, not the form that answered the getter:
    // FindPropertyObject and the typed getters do not pick the same object for this id.
    const auto* pLater = dynamic_cast<CFOUserProperties*>(page.FindPropertyObject(P_ID_FORM_CAPTION));
    ASSERT_NE(pLater, nullptr);
    EXPECT_EQ(pLater->GetValue().m_strValue, CString(u"later object"));
}

TEST_F(PageProps, PropertyIdsAndNamesComeFromTheObjectsInOrder)
{
    FOPIdArray ids;
    ids.Add(-5);
    page.GetPropIds(ids);
    ASSERT_GT(ids.GetSize(), 0);
    EXPECT_NE(ids[0], -5) << "the array is emptied first";
    bool bHasCaption = false;
    for (int i = 0; i < ids.GetSize(); ++i)
        bHasCaption = bHasCaption || ids[i] == P_ID_FORM_CAPTION;
    EXPECT_TRUE(bHasCaption);

    CString strName = u"stale";
    EXPECT_FALSE(page.GetPropName(P_ID_FORM_CAPTION, strName).IsEmpty());
    EXPECT_TRUE(page.GetPropName(99999, strName).IsEmpty());
}

TEST_F(PageProps, UndoableSetIsOneStepThatUndoesAndRedoes)
{
    // Written past the history, so 14 is the old value the step must record.
    Form().m_nMarginEndY = 14;
    ASSERT_NE(page.SetModelPropLong(20, P_ID_FORM_MARGIN_END_Y), nullptr);
    FOPPropertyValue v;
    ASSERT_TRUE(page.GetModelPropValue(v, P_ID_FORM_MARGIN_END_Y));
    EXPECT_EQ(v.m_nKind, FOP_KIND_INT) << "the long form stores an int";
    EXPECT_EQ(v.m_nValue, 20);
    EXPECT_TRUE(page.IsModified());
    EXPECT_TRUE(page.GetHistory().CanUndo());

    // One set is one step: 14 to 20, undone to 14, redone to 20, then 30, and undone to 20 rather
    // than to 14.
    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(Form().m_nMarginEndY, 14);
    ASSERT_NE(page.GetHistory().RedoAction(), nullptr);
    EXPECT_EQ(Form().m_nMarginEndY, 20);

    ASSERT_NE(page.SetModelPropInt(30, P_ID_FORM_MARGIN_END_Y), nullptr);
    EXPECT_EQ(Form().m_nMarginEndY, 30);
    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(Form().m_nMarginEndY, 20);
}

TEST_F(PageProps, SettingTheHeldValueChangesNothingOnUndo)
{
    // With the history emptied, the undo below can only reach the step made here. The setter still
    // returns an action, marks the page modified and leaves an undoable step when the value is
    // unchanged.
    page.GetHistory().ClearActionHistory();
    Form().m_strCaption = u"Same";
    ASSERT_NE(page.SetModelPropString(u"Same", P_ID_FORM_CAPTION), nullptr) << "the step holds no change";
    EXPECT_TRUE(page.IsModified());
    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(Form().m_strCaption, CString(u"Same"));
}

TEST_F(PageProps, ShapesGetAPropertyInOneUndoableStep)
{
    auto* a = new CountedShape(journal, "a", CRect(0, 0, 10, 10));
    auto* b = new CountedShape(journal, "b", CRect(20, 0, 30, 10));
    page.AddShape(a);
    page.AddShape(b);
    // The starting colours differ, so that one undo has to give each shape its own old value back
    // rather than one shared value.
    ASSERT_TRUE(a->SetPropColor(P_ID_BK_COLOR, RGB(1, 1, 1)));
    ASSERT_TRUE(b->SetPropColor(P_ID_BK_COLOR, RGB(2, 2, 2)));
    page.GetHistory().ClearActionHistory();

    CFOCompList list;
    list.AddTail(a);
    list.AddTail(b);
    ASSERT_NE(page.SetShapesPropColor2(&list, RGB(9, 9, 9), P_ID_BK_COLOR), nullptr);
    COLORREF cr = 0;
    ASSERT_TRUE(a->GetPropColor(cr, P_ID_BK_COLOR));
    EXPECT_EQ(cr, RGB(9, 9, 9));

    ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
    ASSERT_TRUE(a->GetPropColor(cr, P_ID_BK_COLOR));
    EXPECT_EQ(cr, RGB(1, 1, 1));
    ASSERT_TRUE(b->GetPropColor(cr, P_ID_BK_COLOR));
    EXPECT_EQ(cr, RGB(2, 2, 2));
    ASSERT_NE(page.GetHistory().RedoAction(), nullptr);
    ASSERT_TRUE(b->GetPropColor(cr, P_ID_BK_COLOR));
    EXPECT_EQ(cr, RGB(9, 9, 9));

    // The container form does the same.
    ASSERT_NE(page.SetShapesPropInt(page.GetShapeList(), 4, P_ID_LINE_WIDTH), nullptr);
    int n = 0;
    ASSERT_TRUE(b->GetPropInt(n, P_ID_LINE_WIDTH));
    EXPECT_EQ(n, 4);
}

TEST_F(PageProps, ShapePropValueIsFreshWithoutAShape)
{
    // Without a shape the result is a fresh value, kind BOOL and TRUE, and not an error. A caller
    // that needs to tell "no shape" apart has to check the pointer first.
    const FOPPropertyValue none = page.GetShapePropValue(nullptr, P_ID_LINE_WIDTH);
    EXPECT_EQ(none.m_nKind, FOP_KIND_BOOL);
    EXPECT_TRUE(none.m_bValue);

    CFODrawShape shape;
    MakeRect(shape, CRect(0, 0, 10, 10));
    ASSERT_TRUE(shape.SetPropInt(P_ID_LINE_WIDTH, 6));
    const FOPPropertyValue v = page.GetShapePropValue(&shape, P_ID_LINE_WIDTH);
    EXPECT_EQ(v.m_nKind, FOP_KIND_INT);
    EXPECT_EQ(v.m_nValue, 6);
}

// ---- Tab order

class TabOrder : public PageProps {
protected:
    // Five shapes in the tab order, numbered 1 to 5.
    void SetUp() override
    {
        // Writing FALSE makes the protection property present, which is what puts a shape into the
        // tab order. Numbers are given after adding, so they run 1 to 5 in page order.
        for (int i = 0; i < 5; ++i) {
            auto* p = new CountedShape(journal, std::string(1, static_cast<char>('a' + i)));
            p->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
            page.AddShape(p);
            p->SetTabOrder(i + 1);
        }
        page.SetModifiedFlag(FALSE);
    }
    // One digit per shape in page order, readable only while every number stays below 10.
    std::string Numbers()
    {
        std::string s;
        for (int i = 0; i < page.GetShapeCount(); ++i)
            s += std::to_string(page.GetShapeAt(i)->GetTabOrder());
        return s;
    }
    FOPPropertyValue Bool(BOOL b)
    {
        FOPPropertyValue v;
        v.SetBool(b);
        return v;
    }
};

TEST_F(TabOrder, LeavingTheTabOrderClosesTheGap)
{
    // The shape that leaves keeps its old 3, and the next one moves down to 3 as well. A repeated
    // number therefore does not mean that two shapes share a place: one of them is protected.
    CFODrawShape* c = page.GetShapeAt(2);
    page.OnShapePropertyChanged(c, P_ID_TABORDERPROTECT, Bool(TRUE));
    EXPECT_EQ(Numbers(), "12334") << "the shapes numbered 4 and 5 become 3 and 4";
    BOOL bProtect = FALSE;
    ASSERT_TRUE(c->GetPropBool(bProtect, P_ID_TABORDERPROTECT));
    EXPECT_TRUE(bProtect);
    // Protected once more, or a shape in the order told it takes part: no number moves.
    page.OnShapePropertyChanged(c, P_ID_TABORDERPROTECT, Bool(TRUE));
    EXPECT_EQ(Numbers(), "12334");
    page.OnShapePropertyChanged(page.GetShapeAt(1), P_ID_TABORDERPROTECT, Bool(FALSE));
    EXPECT_EQ(Numbers(), "12334");

    // Joining again takes the next free number.
    page.OnShapePropertyChanged(c, P_ID_TABORDERPROTECT, Bool(FALSE));
    // Four shapes are left in the order with 1 to 4, so the next free number is 5; the shape does
    // not get its former 3 back.
    EXPECT_EQ(c->GetTabOrder(), 5);
}

TEST_F(TabOrder, SwapGivesBothShapesTheOtherNumber)
{
    CFODrawShape* a = page.GetShapeAt(0);
    CFODrawShape* d = page.GetShapeAt(3);
    // The first argument is the wanted number, not an index: the shape holding 4 is found and
    // returned, a takes 4 and d takes the 1 that a had.
    EXPECT_EQ(page.SwapShapeTabOrder(4, a), d);
    EXPECT_EQ(Numbers(), "42315");
    EXPECT_TRUE(page.IsModified()) << "the swapped numbers are to be saved";

    page.SetModifiedFlag(FALSE);
    EXPECT_EQ(page.SwapShapeTabOrder(9, a), nullptr);
    EXPECT_EQ(Numbers(), "42315");
    EXPECT_TRUE(page.IsModified()) << "no shape holds 9: the page is marked modified";
}

TEST_F(PageProps, DesignModeAndFormColours)
{
    page.SetDesignMode(FALSE);
    EXPECT_FALSE(page.IsDesignMode());
    page.SetDesignMode(TRUE);
    EXPECT_TRUE(page.IsDesignMode());

    // The background colour comes first and the font colour second. Unlike the direct colour
    // setter, this marks the page modified.
    EXPECT_TRUE(page.SetFormColors(RGB(200, 0, 0), RGB(0, 0, 200)));
    EXPECT_EQ(Form().m_crBackColor, RGB(200, 0, 0));
    EXPECT_EQ(Form().m_crFontColor, RGB(0, 0, 200));
    EXPECT_TRUE(page.IsModified());
}

// The page core wires the order batch of the action macros to the real page.
TEST_F(PageProps, OrderBatchServicesReachTheRealPage)
{
    FOActionPageServices* pServices = FOGetActionPageServices();
    ASSERT_NE(pServices, nullptr);
    for (const char* tag : {"a", "b", "c"})
        page.AddShape(new CountedShape(journal, tag));
    // The order list is cleared before the move and applied after it; the shapes are looked at
    // only once the rebuild is done.
    pServices->ClearOrderList(&page);
    // The shape at index 0 goes to index 2 and the others close up: a b c becomes b c a.
    page.MoveShapeOrder(0, 2);
    pServices->RebuildFromOrderList(&page);
    std::string order;
    for (int i = 0; i < page.GetShapeCount(); ++i)
        order += TagOf(page.GetShapeAt(i));
    EXPECT_EQ(order, "bca");
}

}  // namespace
