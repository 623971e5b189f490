/*
 * Drives the property objects that carry a shape's settings: the base class, the user property
 * that holds one value under one id, and the standard classes such as fill, line and font. Many
 * tests are tables: a row makes an object, a value goes in through SetPropValue or an archive, and
 * the result is read with GetPropValue or from the members. StoreBytes and LoadBytes run Serialize
 * against bytes written out by hand, so a change of the archive form shows. Raw pointers from
 * Clone, CreateObject and the brush and font makers go into Own.
 */
#include "coll.h"
#include "dc.h"
#include "gdiobj.h"
#include "property/fostdprops.h"
#include "property_test_support.h"
#include "support/foglobals.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Takes ownership of a raw pointer so that it is deleted even when an ASSERT returns early. It
// deletes directly and leaves the reference count alone, which suits objects with the one
// reference they start with.
template <class T>
std::unique_ptr<T> Own(T* p)
{
    return std::unique_ptr<T>(p);
}

std::vector<int> Ids(const CFOBaseProperties& p)
{
    FOPIdArray ids;
    p.CollectPropIds(ids);
    std::vector<int> v;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        v.push_back(ids[i]);
    return v;
}

FOPPropertyValue ObjIntValue(int n)
{
    FOPPropertyValue v;
    v.SetInt(n);
    return v;
}

TEST(PropertyObjects, NewObjectsHoldTheirCreatorsReference)
{
    CFOBaseProperties base(5002);
    EXPECT_EQ(base.GetRefCount(), 1);
    EXPECT_EQ(base.GetVersion(), 0);
    // The runtime class builds an object with no arguments, so the id falls back to FO_OBJID_FILL.
    auto created = Own(static_cast<CFOBaseProperties*>(RUNTIME_CLASS(CFOBaseProperties)->CreateObject()));
    EXPECT_EQ(created->GetObjectId(), FO_OBJID_FILL);
    auto clone = Own(base.Clone());
    // A clone starts with one reference, held by whoever called Clone.
    EXPECT_EQ(clone->GetRefCount(), 1);
    EXPECT_TRUE(base.IsEqual(clone.get()));
    EXPECT_FALSE(base.IsEqual(nullptr));
}

TEST(PropertyObjects, StoringSetsVersionEightAndNeverWritesTheName)
{
    CFOCaptionProperties caption;
    caption.SetName(u"Display");
    // The bytes are the id 5000, the version 8 and the caption text, which is empty here. The name
    // is nowhere in them, so it is lost when the object is loaded again.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { caption.Serialize(ar); }), Bytes().i32(5000).i32(8).str(u"").v);
    EXPECT_EQ(caption.GetVersion(), 8);
}

TEST(UserProperties, AnswerOnlyTheirOwnId)
{
    FOPPropertyValue v;
    v.SetColor(RGB(1, 2, 3));
    CFOUserProperties user(P_ID_BK_COLOR, v);
    FOPPropertyValue out;
    EXPECT_TRUE(user.GetPropValue(out, P_ID_BK_COLOR));
    EXPECT_EQ(out.m_crValue, RGB(1, 2, 3));
    EXPECT_FALSE(user.GetPropValue(out, P_ID_PATTERNCOLOR));
    EXPECT_FALSE(user.SetPropValue(P_ID_PATTERNCOLOR, v));
    EXPECT_EQ(Ids(user), std::vector<int>{P_ID_BK_COLOR});

    CFOUserProperties unset;  // as an archive makes it
    // The id -1 is listed by CollectPropIds but cannot be used as a key: asking for it by that
    // number still fails.
    EXPECT_FALSE(unset.GetPropValue(out, -1));
    EXPECT_FALSE(unset.SetPropValue(-1, v));
    EXPECT_EQ(Ids(unset), std::vector<int>{-1});
}

TEST(UserProperties, EqualityComparesKindAndValue)
{
    // Both values are of kind int with 5; the differing strings lie in a member that this kind
    // does not use.
    FOPPropertyValue a;
    a.SetInt(5);
    a.m_strValue = u"left";
    FOPPropertyValue b;
    b.SetInt(5);
    b.m_strValue = u"right";
    CFOUserProperties p1(1701, a), p2(1701, b);
    EXPECT_TRUE(p1.IsEqual(&p2));  // only the member of the kind counts

    // Equal bits under another kind are another value: a BOOL TRUE is not the colour 1.
    FOPPropertyValue flag;
    // The members are filled crosswise so that both objects hold TRUE and the colour 1, leaving
    // the kind as the difference that matters; the ids are the same.
    flag.SetBool(TRUE);
    flag.m_crValue = 1;
    FOPPropertyValue colour;
    colour.SetColor(1);
    colour.m_bValue = TRUE;
    CFOUserProperties asFlag(1712, flag), asColour(1712, colour);
    EXPECT_FALSE(asFlag.IsEqual(&asColour));
    EXPECT_FALSE(asColour.IsEqual(&asFlag));

    CFOUserProperties otherId(1702, a);
    EXPECT_FALSE(p1.IsEqual(&otherId));
    EXPECT_FALSE(p1.IsEqual(nullptr));
}

TEST(UserProperties, CloneKeepsIdAndValueButNotName)
{
    CFOUserProperties user(1317, ObjIntValue(3));
    user.SetName(u"Shown");
    auto clone = Own(static_cast<CFOUserProperties*>(user.Clone()));
    EXPECT_EQ(clone->GetObjectId(), 1317);
    EXPECT_EQ(clone->GetValue().m_nValue, 3);
    // The name does not travel with a clone, so code that needs it must set it again.
    EXPECT_TRUE(clone->GetName().IsEmpty());
    EXPECT_EQ(clone->GetVersion(), 0);
}

// A shape's SetProperty clones its own object and has it take the given one's values.
TEST(UserProperties, CopyIdAndNameTakesTheValueOnly)
{
    CFOUserProperties given(1500, ObjIntValue(5));
    given.SetName(u"Given");
    CFOUserProperties own(1600, ObjIntValue(9));
    own.SetName(u"Own");
    // The user property does not do what the method's name says: it takes over the value and keeps
    // its own id and name.
    own.CopyIdAndName(&given);
    EXPECT_EQ(own.GetValue().m_nValue, 5);
    EXPECT_EQ(own.GetObjectId(), 1600);
    EXPECT_EQ(own.GetName(), CString(u"Own"));

    // The base copies the id and the name, not the version.
    CFOBaseProperties base(5003);
    base.SetName(u"Base");
    // Storing lifts the version of base to 8, so the 0 found in the copy shows that the version is
    // left out.
    StoreBytes([&](CArchive& ar) { base.Serialize(ar); });
    CFOBaseProperties other(5009);
    other.CopyIdAndName(&base);
    EXPECT_EQ(other.GetObjectId(), 5003);
    EXPECT_EQ(other.GetName(), CString(u"Base"));
    EXPECT_EQ(other.GetVersion(), 0);
}

TEST(UserProperties, ArchiveFormsCurrentAndOld)
{
    CFOUserProperties user(1105);
    FOPPropertyValue d;
    d.SetDouble(2.5);
    user.SetPropValue(1105, d);
    // The current form has the id, the version 8, the kind and then the one member that belongs to
    // the kind.
    const std::vector<BYTE> current = Bytes().i32(1105).i32(8).i32(FOP_KIND_DOUBLE).f64(2.5).v;
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { user.Serialize(ar); }), current);

    CFOUserProperties back;
    LoadBytes(current, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetObjectId(), 1105);
    EXPECT_EQ(back.GetValue().m_dValue, 2.5);

    // Version 1 carries every member of the value, the kind last.
    COleDateTime dt(2010, 5, 6, 7, 8, 9);
    // The kind comes after the members, so the loader has to read them before it knows which one
    // counts. Kind 2 is int here, which selects 44; the text x is kept as well.
    const std::vector<BYTE> old =
        Bytes().i32(1109).i32(1).i32(0).str(u"x").i32(44).f32(0).f64(0).i32(0).i32(0).f64(dt.m_dt).i32(0).i32(2).v;
    CFOUserProperties oldBack;
    LoadBytes(old, [&](CArchive& ar) { oldBack.Serialize(ar); });
    EXPECT_EQ(oldBack.GetObjectId(), 1109);
    EXPECT_EQ(oldBack.GetValue().m_nKind, FOP_KIND_INT);
    EXPECT_EQ(oldBack.GetValue().m_nValue, 44);
    EXPECT_EQ(oldBack.GetValue().m_strValue, CString(u"x"));
}

// An integer is brought into its property's range however it comes: given to the constructor,
// set, or loaded in either archive form; a property without a range keeps what it was given.
TEST(UserProperties, IntegersAreClampedToTheirPropertysRangeHoweverTheyCome)
{
    struct Row {
        int nId, nStored, nLoaded;
    };
    // Line width is held between 0 and its maximum, arrow sizes between their own two limits: 5000
    // becomes kFOMaxLineWidth, -3 becomes 0. Id 1105 has no range, so 5000 stays.
    const Row rows[] = {
        {P_ID_LINE_WIDTH, 5000, kFOMaxLineWidth},
        {P_ID_LINE_WIDTH, -3, 0},
        {P_ID_ENDARROWLENGTH, 0, kFOMinArrowSize},
        {P_ID_STARTARROWWIDTH, 500, kFOMaxArrowSize},
        {1105, 5000, 5000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.nId) + " " + std::to_string(row.nStored));
        FOPPropertyValue given;
        given.SetInt(row.nStored);
        const CFOUserProperties made(row.nId, given);
        EXPECT_EQ(made.GetValue().m_nValue, row.nLoaded);
        CFOUserProperties set(row.nId);
        ASSERT_TRUE(set.SetPropValue(row.nId, given));
        EXPECT_EQ(set.GetValue().m_nKind, FOP_KIND_INT);
        EXPECT_EQ(set.GetValue().m_nValue, row.nLoaded);
        // Loading is tested on an object without an id, so the range has to be looked up by the id
        // read from the archive.
        CFOUserProperties current;
        LoadBytes(Bytes().i32(row.nId).i32(8).i32(FOP_KIND_INT).i32(row.nStored).v,
                  [&](CArchive& ar) { current.Serialize(ar); });
        EXPECT_EQ(current.GetValue().m_nKind, FOP_KIND_INT);
        EXPECT_EQ(current.GetValue().m_nValue, row.nLoaded);
        CFOUserProperties old;
        LoadBytes(Bytes().i32(row.nId).i32(1).i32(0).str(u"").i32(row.nStored).f32(0).f64(0).i32(0).i32(0).f64(0).i32(0)
                      .i32(FOP_KIND_INT)
                      .v,
                  [&](CArchive& ar) { old.Serialize(ar); });
        EXPECT_EQ(old.GetValue().m_nValue, row.nLoaded);
    }
}

// --- standard objects: archive forms

struct FormCase {
    const char* name;
    // Returns a new object that the caller owns; the table holds makers rather than objects so
    // that a row can be built afresh.
    std::function<CFOBaseProperties*()> make;
    // What the object must store: its id, version 8, then its members in archive order.
    std::vector<BYTE> bytes;
};

TEST(StandardProperties, ArchiveFormsAndRoundTrips)
{
    // Two defaults come from the global resources, so the expected bytes read them there instead
    // of fixing a colour.
    const COLORREF face = FOGetGlobalResources().m_crBtnFace;
    const COLORREF shadow = FOGetGlobalResources().m_crBtnShadow;
    std::vector<FormCase> cases = {
        {"fill", [] { return new CFOFillProperties; },
         Bytes().i32(5001).i32(8).i32(static_cast<int>(face)).i32(1).i32(0).i32(1).i32(3).v},
        {"shadow", [] { return new CFOShadowProperties; },
         Bytes().i32(5011).i32(8).i32(static_cast<int>(shadow)).i32(0).i32(1).i32(3).v},
        {"line",
         [] {
             // Members get values that differ from one another, so two fields swapped in the
             // archive would change the bytes.
             auto* p = new CFOLineProperties;
             p->m_nLineWidth = 3;
             p->m_crLineColor = 0x0000FF;
             p->m_bNullPen = TRUE;
             p->m_nPenStyle = 2;
             return p;
         },
         Bytes().i32(5012).i32(8).i32(3).i32(0xFF).i32(1).i32(2).v},
        {"font",
         [] {
             // The vertical flag is set because it comes last in the bytes; the size is a float of
             // 9 points and the height stays at its default of 12.
             auto* p = new CFOFontProperties;
             p->m_strFaceName = u"Arial";
             p->m_bVertical = TRUE;
             p->m_nWeight = 700;
             return p;
         },
         Bytes().i32(5008).i32(8).str(u"Arial").f32(9.0f).i32(0).i32(12).i32(700).i32(0).i32(0).i32(0).i32(1).v},
        {"event",
         [] {
             auto* p = new CFOEventProperties;
             p->m_nEventType = 4;
             p->m_strEvent = u"go";
             return p;
         },
         Bytes().i32(5009).i32(8).i32(4).str(u"go").v},
        {"image",
         [] {
             // Red is the second number written, so the 9 follows one 0.
             auto* p = new CFOImageExtProp;
             p->m_nRed = 9;
             return p;
         },
         Bytes().i32(5003).i32(8).i32(0).i32(9).i32(0).i32(0).i32(0).f32(10.0f).v},
        {"fontwork",
         [] {
             auto* p = new CFOFontworkExtProp;
             p->m_strLabel = u"L";
             p->m_nSize = 20;
             return p;
         },
         Bytes().i32(5004).i32(8).str(u"L").str(u"").i32(20).i32(1).i32(1).v},
        {"caption",
         [] {
             auto* p = new CFOCaptionProperties;
             p->m_strCaption = u"Cap";
             return p;
         },
         Bytes().i32(5000).i32(8).str(u"Cap").v},
        {"name",
         [] {
             auto* p = new CFONameProperties;
             p->m_strObjectName = u"N";
             return p;
         },
         Bytes().i32(5014).i32(8).str(u"N").v},
        {"flat", [] { return new CFOFlatProperties; }, Bytes().i32(5013).i32(8).i32(0).v},
        {"transparent",
         [] {
             // The transparency is stored as a single byte, not as a four-byte integer.
             auto* p = new CFOTransparentProperties;
             p->m_nTransparent = 0x80;
             return p;
         },
         Bytes().i32(5015).i32(8).u8(0x80).v},
        {"tooltip", [] { return new CFOToolTipProperties; },
         Bytes().i32(5016).i32(8).str(u"There is nothing for showing").v},
        {"cursor",
         [] {
             auto* p = new CFOCursorProperties;
             p->m_nCursorType = 3;
             return p;
         },
         Bytes().i32(5017).i32(8).i32(3).v},
    };
    for (FormCase& c : cases) {
        auto stored = Own(c.make());
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { stored->Serialize(ar); }), c.bytes) << c.name;
        // An object made by the runtime class stands in for one that an archive creates: it has
        // the right id by default, and its values have to come from the load.
        auto created = Own(static_cast<CFOBaseProperties*>(stored->GetRuntimeClass()->CreateObject()));
        EXPECT_EQ(created->GetObjectId(), stored->GetObjectId()) << c.name;
        LoadBytes(c.bytes, [&](CArchive& ar) { created->Serialize(ar); });
        // IsEqual leaves the font's vertical flag out, so for that member the byte comparison
        // above is the check that counts.
        EXPECT_TRUE(created->IsEqual(stored.get())) << c.name;
        EXPECT_EQ(created->GetVersion(), 8) << c.name;
    }
}

TEST(StandardProperties, OlderFontFormsStillRead)
{
    // Version 7: the point size is a whole number; version 6 has no vertical flag either.
    const std::vector<BYTE> v7 =
        Bytes().i32(5008).i32(7).str(u"Arial").i32(14).i32(0xFF).i32(19).i32(400).i32(1).i32(0).i32(0).i32(1).v;
    CFOFontProperties f7;
    LoadBytes(v7, [&](CArchive& ar) { f7.Serialize(ar); });
    // The whole-number size 14 is widened to a float; the height 19 is read as stored.
    EXPECT_EQ(f7.m_fPointSize, 14.0f);
    EXPECT_EQ(f7.m_nHeight, 19);
    EXPECT_EQ(f7.m_bVertical, TRUE);
    EXPECT_EQ(f7.m_bItalic, TRUE);

    const std::vector<BYTE> v6 =
        Bytes().i32(5008).i32(6).str(u"Arial").i32(11).i32(0).i32(15).i32(700).i32(0).i32(1).i32(0).v;
    CFOFontProperties f6;
    // Set beforehand, so that FALSE afterwards proves that loading clears a flag the version 6
    // form does not carry.
    f6.m_bVertical = TRUE;
    LoadBytes(v6, [&](CArchive& ar) { f6.Serialize(ar); });
    EXPECT_EQ(f6.m_fPointSize, 11.0f);
    EXPECT_EQ(f6.m_bVertical, FALSE);
    EXPECT_EQ(f6.m_nWeight, 700);
    EXPECT_EQ(f6.m_bUnderline, TRUE);
}

TEST(StandardProperties, IdsInTheirOrder)
{
    // The order is compared too, and it is not numeric: in a fill 1713 comes last, and in a font
    // 1514 comes second.
    EXPECT_EQ(Ids(CFOFillProperties()), (std::vector<int>{1712, 1714, 1715, 1716, 1713}));
    EXPECT_EQ(Ids(CFOShadowProperties()), (std::vector<int>{1705, 1706, 1709, 1710}));
    EXPECT_EQ(Ids(CFOLineProperties()), (std::vector<int>{1701, 1702, 1703, 1704}));
    EXPECT_EQ(Ids(CFOFontProperties()), (std::vector<int>{1504, 1514, 1505, 1506, 1507, 1508, 1509, 1510, 1511}));
    EXPECT_EQ(Ids(CFOEventProperties()), (std::vector<int>{1900, 1902}));
    EXPECT_EQ(Ids(CFOImageExtProp()), (std::vector<int>{1600, 1601, 1602, 1603, 1604, 1605}));
    EXPECT_EQ(Ids(CFOFontworkExtProp()), (std::vector<int>{1800, 1801, 1802, 1803, 1804}));
    EXPECT_EQ(Ids(CFOTransparentProperties()), std::vector<int>{1717});
}

// --- range rules

struct RangeCase {
    const char* name;
    std::function<CFOBaseProperties*()> make;
    int nPropId;
    FOPPropertyValue value;
    int expected;  // the int (or whole float) read back
};

TEST(StandardProperties, RangeRules)
{
    auto f = [](float x) {
        FOPPropertyValue v;
        v.SetFloat(x);
        return v;
    };
    // A refused value leaves the default in place: hatch 3, weight 400, size 9. Hatch 5 and size
    // 1638 are still accepted. Transparency is cut instead of refused: 300 is 0x12C, whose low
    // byte 0x2C is 44, and -1 gives 255.
    std::vector<RangeCase> cases = {
        {"hatch 6 refused", [] { return new CFOFillProperties; }, 1716, ObjIntValue(6), 3},
        {"hatch -1 refused", [] { return new CFOFillProperties; }, 1716, ObjIntValue(-1), 3},
        {"hatch 5 taken", [] { return new CFOFillProperties; }, 1716, ObjIntValue(5), 5},
        {"shadow hatch 9 refused", [] { return new CFOShadowProperties; }, 1710, ObjIntValue(9), 3},
        {"weight 1001 refused", [] { return new CFOFontProperties; }, 1508, ObjIntValue(1001), 400},
        {"weight 0 taken", [] { return new CFOFontProperties; }, 1508, ObjIntValue(0), 0},
        {"point size 0.5 refused", [] { return new CFOFontProperties; }, 1505, f(0.5f), 9},
        {"point size 2000 refused", [] { return new CFOFontProperties; }, 1505, f(2000.0f), 9},
        {"point size 1638 taken", [] { return new CFOFontProperties; }, 1505, f(1638.0f), 1638},
        {"transparency keeps the low byte", [] { return new CFOTransparentProperties; }, 1717, ObjIntValue(300), 44},
        {"transparency of -1", [] { return new CFOTransparentProperties; }, 1717, ObjIntValue(-1), 255},
    };
    for (RangeCase& c : cases) {
        auto p = Own(c.make());
        // SetPropValue answers TRUE even when it refuses the number: the result tells that the id
        // is known, not that the value was taken.
        EXPECT_TRUE(p->SetPropValue(c.nPropId, c.value)) << c.name;
        FOPPropertyValue out;
        ASSERT_TRUE(p->GetPropValue(out, c.nPropId)) << c.name;
        const int got = out.m_nKind == FOP_KIND_FLOAT ? static_cast<int>(out.m_fValue) : out.m_nValue;
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(StandardProperties, SettersTakeTheListedMemberNotTheKind)
{
    CFOLineProperties line;
    FOPPropertyValue v;
    // The kind says BOOL, but a line width is read from m_nValue, so 7 is taken and comes back as
    // an int.
    v.SetBool(TRUE);
    v.m_nValue = 7;
    EXPECT_TRUE(line.SetPropValue(P_ID_LINE_WIDTH, v));
    FOPPropertyValue out;
    line.GetPropValue(out, P_ID_LINE_WIDTH);
    EXPECT_EQ(out.m_nKind, FOP_KIND_INT);
    EXPECT_EQ(out.m_nValue, 7);
    EXPECT_FALSE(line.SetPropValue(P_ID_BK_COLOR, v));
    EXPECT_FALSE(line.GetPropValue(out, P_ID_BK_COLOR));
}

TEST(StandardProperties, FontSizeAndHeightFollowEachOther)
{
    CFOFontProperties font;
    EXPECT_EQ(font.m_nHeight, 12);  // 9 points at 96 dpi
    FOPPropertyValue v;
    v.SetFloat(18.0f);
    // 18 points at 96 dpi are 18 * 96 / 72 = 24 pixels.
    font.SetPropValue(P_ID_FONT_POINTSIZE, v);
    EXPECT_EQ(font.m_nHeight, 24);
    v.SetInt(30);
    // Backwards, 30 * 72 / 96 is 22.5, and the fraction is dropped.
    font.SetPropValue(P_ID_FONT_HEIGHT, v);
    EXPECT_EQ(font.m_fPointSize, 22.0f);  // a whole number of points
}

TEST(StandardProperties, FontVerticalIsNeitherComparedNorCopied)
{
    CFOFontProperties a, b;
    b.m_bVertical = TRUE;
    // Fonts that differ in the vertical flag alone count as equal, so code that looks for a change
    // with IsEqual does not see it.
    EXPECT_TRUE(a.IsEqual(&b));
    b.m_strFaceName = u"Arial";
    b.m_fPointSize = 11.5f;
    a.CopyValues(&b);
    EXPECT_EQ(a.m_bVertical, FALSE);
    EXPECT_EQ(a.m_strFaceName, CString(u"Arial"));
    EXPECT_EQ(a.m_fPointSize, 11.5f);
    // After the copy the two fonts agree except for the flag; the height alone then makes them
    // differ.
    b.m_nHeight = 99;
    EXPECT_FALSE(a.IsEqual(&b));
}

TEST(StandardProperties, NamesAndTheObjectsOwnName)
{
    CString text;
    CFONameProperties name;
    name.SetName(u"own");
    name.GetPropName(P_ID_NAME, text);
    EXPECT_EQ(text, CString(u"Object Name"));
    EXPECT_EQ(name.GetName(), CString(u"own"));

    CFOCaptionProperties caption;
    caption.GetPropName(P_ID_CAPTION, text);
    EXPECT_EQ(text, CString(u"Object Caption"));
    // GetPropName has a side effect: the text it returns also becomes the caption object's own
    // name.
    EXPECT_EQ(caption.GetName(), CString(u"Object Caption"));
    // An id the caption does not know clears the text, and the object's own name with it.
    caption.GetPropName(P_ID_NAME, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(caption.GetName().IsEmpty());

    CFOImageExtProp image;
    image.GetPropName(ID_FOP_PROP_CONT, text);
    EXPECT_EQ(text, CString(u"Constrast Value"));
}

// Every id of every class: the kind and default it reads back, its name text (which all but the
// name object also take as their own name), and a value taken from the listed member whatever
// the value's kind.
TEST(StandardProperties, EveryIdAnswersItsKindDefaultAndName)
{
    // Turns kind and value into one text, so that a single comparison covers both. A kind outside
    // the list, such as double, becomes its number and matches no row.
    const auto shown = [](const FOPPropertyValue& v) -> std::string {
        switch (v.m_nKind) {
        case FOP_KIND_BOOL: return "bool " + std::to_string(v.m_bValue);
        case FOP_KIND_INT: return "int " + std::to_string(v.m_nValue);
        case FOP_KIND_FLOAT: return "float " + std::to_string(v.m_fValue);
        case FOP_KIND_COLOR: return "colour " + std::to_string(v.m_crValue);
        case FOP_KIND_STRING: return "string " + v.m_strValue.ToUtf8();
        default: return "kind " + std::to_string(v.m_nKind);
        }
    };
    const std::string face = "colour " + std::to_string(FOGetGlobalResources().m_crBtnFace);
    const std::string shadow = "colour " + std::to_string(FOGetGlobalResources().m_crBtnShadow);
    const auto fill = [] { return new CFOFillProperties; };
    const auto shade = [] { return new CFOShadowProperties; };
    const auto line = [] { return new CFOLineProperties; };
    const auto font = [] { return new CFOFontProperties; };
    const auto event = [] { return new CFOEventProperties; };
    const auto image = [] { return new CFOImageExtProp; };
    const auto work = [] { return new CFOFontworkExtProp; };
    const struct {
        std::function<CFOBaseProperties*()> make;
        int nPropId;
        std::string def;  // kind and default
        const char16_t* name;
        std::string set;  // after a value whose members are bool 1, int 2, float 3, colour 0x123456, "txt"
    } cases[] = {
        {fill, 1712, face, u"Background Color", "colour 1193046"},
        {fill, 1714, "bool 1", u"Transparent", "bool 1"},
        {fill, 1715, "int 1", u"Brush Type", "int 2"},
        {fill, 1716, "int 3", u"Brush Hatch", "int 2"},
        {fill, 1713, "colour 0", u"Pattern Color", "colour 1193046"},
        {shade, 1705, shadow, u"Shadow Color", "colour 1193046"},
        {shade, 1706, "colour 0", u"Shadow Pattern Color", "colour 1193046"},
        {shade, 1709, "int 1", u"Shadow Brush Type", "int 2"},
        {shade, 1710, "int 3", u"Shadow Brush Hatch", "int 2"},
        {line, 1701, "int 1", u"Line Width", "int 2"},
        {line, 1702, "colour 0", u"Line Color", "colour 1193046"},
        {line, 1703, "int 0", u"Pen Style", "int 2"},
        {line, 1704, "bool 0", u"Null Pen", "bool 1"},
        {font, 1504, "string Times New Roman", u"Font Face Name", "string txt"},
        {font, 1514, "bool 0", u"Vertical Direction", "bool 1"},
        {font, 1505, "float 9.000000", u"Font Point Size", "float 3.000000"},
        {font, 1506, "int 12", u"Font Height", "int 2"},
        {font, 1507, "colour 0", u"Font Color", "colour 1193046"},
        {font, 1508, "int 400", u"Font Weight", "int 2"},
        {font, 1509, "bool 0", u"Font Italic", "bool 1"},
        {font, 1510, "bool 0", u"Font Underline", "bool 1"},
        {font, 1511, "bool 0", u"Font Strikout", "bool 1"},
        {event, 1900, "int 0", u"Event Type", "int 2"},
        {event, 1902, "string ", u"Event String", "string txt"},
        {image, 1600, "int 0", u"Blue Color Value", "int 2"},
        {image, 1601, "int 0", u"Red Color Value", "int 2"},
        {image, 1602, "int 0", u"Green Color Value", "int 2"},
        {image, 1603, "int 0", u"Bright Value", "int 2"},
        {image, 1604, "int 0", u"Constrast Value", "int 2"},
        {image, 1605, "float 10.000000", u"Gamma Value", "float 3.000000"},
        {work, 1800, "string ", u"Label", "string txt"},
        {work, 1801, "string ", u"Fontwork Font Face Name", "string txt"},
        {work, 1802, "int 0", u"Fontwork Font Size", "int 2"},
        {work, 1803, "bool 1", u"Fontwork Font Bold", "bool 1"},
        {work, 1804, "bool 1", u"Fontwork Font Italic", "bool 1"},
        {[] { return new CFOCaptionProperties; }, 1001, "string ", u"Object Caption", "string txt"},
        {[] { return new CFONameProperties; }, 1000, "string ", u"Object Name", "string txt"},
        {[] { return new CFOFlatProperties; }, 1700, "bool 0", u"Flat", "bool 1"},
        {[] { return new CFOTransparentProperties; }, 1717, "int 255", u"Transparent value", "int 2"},
        {[] { return new CFOToolTipProperties; }, 1903, "string There is nothing for showing", u"Showing ToolTip",
         "string txt"},
        {[] { return new CFOCursorProperties; }, 1901, "int 0", u"Cursor Type", "int 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPropId);
        auto p = Own(c.make());
        FOPPropertyValue v;
        // A double is put in first, so a getter that wrote the value but not the kind would show
        // up as another kind.
        v.SetDouble(1.5);
        ASSERT_TRUE(p->GetPropValue(v, c.nPropId));
        EXPECT_EQ(shown(v), c.def);

        // Set before GetPropName so that the test can see whether the call replaces it.
        p->SetName(u"own");
        CString text;
        p->GetPropName(c.nPropId, text);
        EXPECT_EQ(text, CString(c.name));
        EXPECT_EQ(p->GetName(), CString(c.nPropId == P_ID_NAME ? u"own" : c.name));

        FOPPropertyValue in;
        // The kind is double, which none of the rows uses, while the members the rows read are
        // filled. 0x123456 shows up in the table as 1193046.
        in.m_nKind = FOP_KIND_DOUBLE;
        in.m_bValue = TRUE;
        in.m_nValue = 2;
        in.m_fValue = 3.0f;
        in.m_crValue = 0x123456;
        in.m_strValue = u"txt";
        EXPECT_TRUE(p->SetPropValue(c.nPropId, in));
        p->GetPropValue(v, c.nPropId);
        EXPECT_EQ(shown(v), c.set);

        // An id of another class.
        EXPECT_FALSE(p->SetPropValue(4242, in));
        EXPECT_FALSE(p->GetPropValue(v, 4242));
    }
}

TEST(StandardProperties, CloneKeepsValuesCopyIdAndNameCopiesValuesOnly)
{
    CFOFillProperties fill;
    fill.m_nBrushType = 7;
    fill.SetName(u"f");
    auto clone = Own(static_cast<CFOFillProperties*>(fill.Clone()));
    EXPECT_EQ(clone->m_nBrushType, 7);
    EXPECT_TRUE(clone->GetName().IsEmpty());

    CFOFillProperties other(4711);
    // The base version, which copies id and name, is not in force for a fill: 4711 stays and the
    // brush type arrives.
    other.CopyIdAndName(&fill);
    EXPECT_EQ(other.GetObjectId(), 4711);
    EXPECT_EQ(other.m_nBrushType, 7);
    EXPECT_FALSE(other.IsEqual(&fill));  // another object id
}

// --- brushes and fonts made from the objects

UINT BrushStyle(CBrush* p)
{
    LOGBRUSH lb{};
    p->GetLogBrush(&lb);
    return lb.lbStyle;
}

TEST(StandardProperties, FillBrushesByType)
{
    // 0x0000FF is the background and 0x00FF00 the pattern colour. Types 1 and 92 are solid in the
    // first, type 2 is solid in the second, 3 and 41 are patterns. 50 and -1 match no brush type
    // and end as a stock null brush.
    struct Case {
        int nType;
        UINT style;
        COLORREF colour;
    } cases[] = {{0, BS_NULL, 0x0000FF}, {1, BS_SOLID, 0x0000FF}, {2, BS_SOLID, 0x00FF00},
                 {3, BS_PATTERN, 0x00FF00}, {41, BS_PATTERN, 0x00FF00}, {92, BS_SOLID, 0x0000FF},
                 {50, BS_NULL, 0}, {-1, BS_NULL, 0}};
    for (const Case& c : cases) {
        CFOFillProperties fill;
        fill.m_crBkColor = 0x0000FF;
        fill.m_crPatternColor = 0x00FF00;
        fill.m_nBrushType = c.nType;
        auto brush = Own(fill.CreateBrush(nullptr));
        EXPECT_EQ(BrushStyle(brush.get()), c.style) << c.nType;
        if (c.nType == 50 || c.nType == -1) {
            EXPECT_TRUE(brush->IsStockObject()) << c.nType;
        } else if (c.style == BS_SOLID) {
            // A pattern brush has no single colour to compare, so the colour is checked for solid
            // brushes.
            LOGBRUSH lb{};
            brush->GetLogBrush(&lb);
            EXPECT_EQ(lb.lbColor, c.colour) << c.nType;
        }
    }
    CFOShadowProperties shadow;
    // The same type number differs by class: 92 is a solid brush for a fill but a stock brush for
    // a shadow.
    shadow.m_nShadowBrushType = 92;
    auto brush = Own(shadow.CreateBrush());
    EXPECT_TRUE(brush->IsStockObject());
}

TEST(StandardProperties, FontOfAVerticalFace)
{
    CFOFontProperties font;
    font.m_strFaceName = u"Arial";
    // The vertical flag shows in the font as an @ before the face name, the Windows mark for a
    // vertical face.
    font.m_bVertical = 1;
    // Height 0 must not reach the font: it gets 12 pixels, which is what the default 9 points come
    // to, and the minus sign means character height rather than cell height.
    font.m_nHeight = 0;
    auto pFont = Own(font.CreateFont(nullptr));
    LOGFONT lf{};
    pFont->GetLogFont(&lf);
    EXPECT_EQ(CString(lf.lfFaceName), CString(u"@Arial"));
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
}

// --- single-object files

TEST(PropertyObjects, SaveAndLoadFiles)
{
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string dir = folder.path();
    const CString path = CString(dir) + u"/one.bin";
    CFOCaptionProperties caption;
    caption.m_strCaption = u"saved";
    ASSERT_TRUE(caption.SaveToFile(path));
    CFOCaptionProperties back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.m_strCaption, CString(u"saved"));

    const CString empty = CString(dir) + u"/empty.bin";
    // Opening for writing and closing at once leaves a file of length 0.
    std::fclose(std::fopen((dir + "/empty.bin").c_str(), "wb"));
    CFOCaptionProperties untouched;
    untouched.m_strCaption = u"keep";
    // An empty file counts as loaded, so TRUE does not prove that anything was read; the object
    // keeps its values.
    EXPECT_TRUE(untouched.LoadFromFile(empty));
    EXPECT_EQ(untouched.m_strCaption, CString(u"keep"));

    // Missing folders are not created: the save fails.
    EXPECT_FALSE(caption.SaveToFile(CString(dir) + u"/missing/dir/file.bin"));
    EXPECT_FALSE(back.LoadFromFile(CString(dir) + u"/none.bin"));

    // A truncated file is an archive error inside, FALSE outside.
    std::FILE* fp = std::fopen((dir + "/short.bin").c_str(), "wb");
    // One byte cannot hold the id and version that an object stores, so the read runs out of data.
    std::fputc(0x88, fp);
    std::fclose(fp);
    EXPECT_FALSE(back.LoadFromFile(CString(dir) + u"/short.bin"));
}

}  // namespace
