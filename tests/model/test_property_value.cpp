/*
 * Checks FOPPropertyValue, which has one member per kind and a kind number that selects the member
 * in use. Comparing, copying and Serialize all follow that number and ignore the other members,
 * which may hold leftovers. SerializeAllFields handles the older archive form instead, with every
 * member present and the kind at the end.
 */
#include "property/fopropvalue.h"
#include "property_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sets the kind without going through a setter, so the members keep their defaults. It is also the
// way to get kinds with no member of their own, such as 9 and 12.
FOPPropertyValue Make(int kind)
{
    FOPPropertyValue v;
    v.m_nKind = kind;
    return v;
}

TEST(PropertyValue, DefaultIsTrueFlagAndDefaultsCompareEqual)
{
    FOPPropertyValue a;
    FOPPropertyValue b;
    // The date-times now differ, but both values are flags, so the difference must not count.
    b.m_dtValue = COleDateTime(2001, 2, 3, 4, 5, 6);
    EXPECT_EQ(a.m_nKind, FOP_KIND_BOOL);
    EXPECT_EQ(a.m_bValue, TRUE);
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_EQ(a.EqualsValue(b), 1);
}

// Copies carry only the member of their kind, so each pair is compared where it is made.
struct EqualCase {
    const char* name;
    // The result of IsEqual taken when the row is added; a and b are overwritten for the next row,
    // so it could not be computed later.
    bool got;
    bool equal;
};

std::vector<EqualCase> EqualCases()
{
    std::vector<EqualCase> cases;
    auto add = [&](const char* name, const FOPPropertyValue& a, const FOPPropertyValue& b, bool eq) {
        cases.push_back({name, static_cast<bool>(a.IsEqual(b)), eq});
    };
    FOPPropertyValue a, b;
    a.SetBool(1);
    b.SetBool(2);
    add("flags compare as numbers", a, b, false);
    a.SetInt(5);
    b = Make(FOP_KIND_BOOL);
    // a is an int and b is a flag, yet both hold 5 in m_nValue. The kind of the left value picks
    // that member, and b's kind is not consulted.
    b.m_nValue = 5;
    add("only this value's kind decides", a, b, true);
    a.SetString(u"Abc");
    b.SetString(u"abc");
    add("texts are case-sensitive", a, b, false);
    a.SetFloat(0.0f);
    // The two zeros differ in their sign bit but are equal as numbers, so a bytewise comparison
    // would fail this row.
    b.SetFloat(-0.0f);
    add("float zero and minus zero", a, b, true);
    a.SetFloat(NAN);
    b.SetFloat(NAN);
    add("float NaN is never equal", a, b, false);
    a.SetDouble(1.5);
    b.SetDouble(1.5);
    add("doubles", a, b, true);
    a.SetDWord(0xFFFFFFFF);
    // The numbers differ in the lowest bit only; compared as floats, both would round to
    // 4294967296 and look equal.
    b.SetDWord(0xFFFFFFFE);
    add("numbers", a, b, false);
    a.SetDateTime(COleDateTime(2020, 1, 1, 0, 0, 0));
    b.SetDateTime(COleDateTime(2020, 1, 1, 0, 0, 0));
    b.m_dtValue.SetStatus(COleDateTime::null);
    add("date-times with different status", a, b, false);
    a.SetColor(RGB(1, 2, 3));
    b.SetColor(RGB(1, 2, 3));
    add("colours", a, b, true);
    // Both still hold the same colour from the row above, so a false result shows that an unknown
    // kind matches nothing, not even identical content.
    a.m_nKind = 9;
    b.m_nKind = 9;
    add("kind outside the table", a, b, false);
    return cases;
}

TEST(PropertyValue, IsEqualTable)
{
    for (const EqualCase& c : EqualCases())
        EXPECT_EQ(c.got, c.equal) << c.name;
}

TEST(PropertyValue, CopyTakesKindAndOnlyThatMember)
{
    FOPPropertyValue target;
    target.SetInt(42);
    FOPPropertyValue source;
    source.SetString(u"text");
    // A leftover in a member the string kind does not use. If the copy took it along, the target's
    // 42 would become 7.
    source.m_nValue = 7;
    target.CopyFrom(source);
    EXPECT_EQ(target.m_nKind, FOP_KIND_STRING);
    EXPECT_EQ(target.m_strValue, CString(u"text"));
    EXPECT_EQ(target.m_nValue, 42);

    FOPPropertyValue odd = Make(12);
    odd.m_nValue = 99;
    // An unknown kind is copied as a number, but no member goes with it, so 99 does not arrive.
    target.CopyFrom(odd);
    EXPECT_EQ(target.m_nKind, 12);
    EXPECT_EQ(target.m_nValue, 42);
}

struct ValueFormCase {
    const char* name;
    FOPPropertyValue value;
    std::vector<BYTE> bytes;
};

TEST(PropertyValue, CurrentFormBytesForEachKind)
{
    COleDateTime dt(2024, 3, 1, 12, 0, 0);
    std::vector<ValueFormCase> cases;
    // One value is reused for all rows and gathers leftovers, so the expected bytes also show that
    // just the current kind's member is written.
    FOPPropertyValue v;
    v.SetBool(0);
    cases.push_back({"bool", v, Bytes().i32(0).i32(0).v});
    v.SetString(u"Hi");
    cases.push_back({"string", v, Bytes().i32(1).str(u"Hi").v});
    v.SetInt(-2);
    cases.push_back({"int", v, Bytes().i32(2).i32(-2).v});
    v.SetFloat(1.25f);
    cases.push_back({"float", v, Bytes().i32(3).f32(1.25f).v});
    v.SetDouble(-3.5);
    cases.push_back({"double", v, Bytes().i32(4).f64(-3.5).v});
    v.SetDWord(0x80000001u);
    cases.push_back({"dword", v, Bytes().i32(5).i32(static_cast<int>(0x80000001u)).v});
    v.SetDateTime(dt);
    // A date-time takes two fields: its status, 0 for valid, and then the day number as a double.
    cases.push_back({"date-time", v, Bytes().i32(6).i32(0).f64(dt.m_dt).v});
    v.SetColor(RGB(0x11, 0x22, 0x33));
    // RGB puts red in the lowest byte, so 0x11, 0x22, 0x33 is stored as 0x332211.
    cases.push_back({"colour", v, Bytes().i32(7).i32(0x332211).v});
    v = Make(9);
    cases.push_back({"unknown kind", v, Bytes().i32(9).v});

    for (ValueFormCase& c : cases) {
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { c.value.Serialize(ar); }), c.bytes) << c.name;
        FOPPropertyValue back;
        // A marker that survives the load unless m_nValue is read; it proves that kind 9 consumes
        // nothing beyond the kind number.
        back.m_nValue = 1234;
        LoadBytes(c.bytes, [&](CArchive& ar) { back.Serialize(ar); });
        EXPECT_EQ(back.m_nKind, c.value.m_nKind) << c.name;
        // IsEqual is false for kinds above the last known one, so those rows check the marker
        // instead.
        if (c.value.m_nKind <= FOP_KIND_COLOR)
            EXPECT_TRUE(back.IsEqual(c.value)) << c.name;
        else
            EXPECT_EQ(back.m_nValue, 1234) << c.name;  // no member was read
    }
}

TEST(PropertyValue, OldFormRestoresEveryMember)
{
    COleDateTime dt(1999, 12, 31, 23, 59, 58);
    // The members come in kind order from flag to colour, and the kind itself is last. The closing
    // 2 makes this an int, yet the other members must be restored too.
    std::vector<BYTE> bytes =
        Bytes().i32(1).str(u"old").i32(17).f32(2.5f).f64(6.25).i32(99).i32(0).f64(dt.m_dt).i32(0xABCDEF).i32(2).v;
    FOPPropertyValue v;
    LoadBytes(bytes, [&](CArchive& ar) { v.SerializeAllFields(ar); });
    EXPECT_EQ(v.m_nKind, FOP_KIND_INT);
    EXPECT_EQ(v.m_nValue, 17);
    EXPECT_EQ(v.m_bValue, 1);
    EXPECT_EQ(v.m_strValue, CString(u"old"));
    EXPECT_EQ(v.m_fValue, 2.5f);
    EXPECT_EQ(v.m_dValue, 6.25);
    EXPECT_EQ(v.m_dwValue, 99u);
    EXPECT_EQ(v.m_dtValue.m_dt, dt.m_dt);
    EXPECT_EQ(v.m_crValue, 0xABCDEFu);
    // Writing the value back must give the same bytes, which holds only if reading and writing use
    // the same order and lose no member.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { v.SerializeAllFields(ar); }), bytes);
}

TEST(PropertyValue, TruncatedArchiveThrows)
{
    // Kind 4 announces a double, but four bytes follow instead of eight, so the load must end in
    // an exception and not in a half-read number.
    std::vector<BYTE> bytes = Bytes().i32(4).i32(0).v;  // a double needs eight bytes
    FOPPropertyValue v;
    EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { v.Serialize(ar); }), CArchiveException);
}

}  // namespace
