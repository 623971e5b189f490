// Security colours: entries, per-character colours and the stored records.
#include "security/pxsecuritycolor.h"

#include "archive.h"
#include "file.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/fodrawshape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

std::vector<BYTE> Store(const std::function<void(CArchive&)>& fn)
{
    // The archive buffers what it is given, so it is closed, and its scope left, before the bytes
    // are taken from the file.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    return file.GetBytes();
}

// The archive is destroyed before the memory file it reads from, as it is declared after it.
// Exceptions pass through to the caller, which the tests of damaged records rely on.
void Load(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& fn)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    fn(ar);
}

// The list holds plain pointers to entries made with new, so the old ones are deleted through
// DeleteColorEntries before new ones go in. Colours are given as ARGB, and the position is 0 for
// each.
void SetEntries(CObList& list, const std::vector<std::pair<DWORD, const char16_t*>>& entries)
{
    DeleteColorEntries(list);
    for (const auto& [color, key] : entries) {
        auto* p = new CharColorEntry(0.0f, color);
        p->SetText(key);
        list.AddTail(p);
    }
}

// Asking for more characters than there are entries shows how the colours repeat.
std::vector<COLORREF> Colors(const CPXSecurityColor& c, int n)
{
    std::vector<COLORREF> v;
    for (int i = 0; i < n; ++i)
        v.push_back(c.GetCharColor(i));
    return v;
}

// Gives the shape a font colour that differs from the entries used, so a fallback to it can be
// told from a list colour.
class SecurityColorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FOPPropertyValue v;
        v.SetColor(RGB(1, 2, 3));
        m_shape.SetPropValue(P_ID_FONT_COLOR, v);
        // Read back from the shape, so the tests compare with what the shape really answers.
        FOPPropertyValue got;
        m_fontColor = m_shape.GetPropValue(got, P_ID_FONT_COLOR) ? got.m_crValue : 0;
    }
    CFODrawShape m_shape;
    COLORREF m_fontColor = 0;
};

TEST_F(SecurityColorTest, DefaultEntriesCycleAfterTheFirst)
{
    CPXSecurityColor c;
    c.m_nMode = 1;
    c.PrepareForShape(&m_shape);
    // In list mode entry 0 is skipped, and character i takes entry 1 + i % (count - 1). The four
    // colours after the head therefore come round again at character 4.
    EXPECT_EQ(Colors(c, 6), (std::vector<COLORREF>{RGB(0, 0, 0), RGB(0xC4, 0, 0), RGB(0, 0, 0xFF), RGB(0xFF, 0, 0),
                                                    RGB(0, 0, 0), RGB(0xC4, 0, 0)}));
}

TEST_F(SecurityColorTest, ModeZeroAndShortListsGiveTheFontColour)
{
    EXPECT_EQ(m_fontColor, RGB(1, 2, 3));
    CPXSecurityColor c;
    c.PrepareForShape(&m_shape);
    EXPECT_EQ(Colors(c, 3), std::vector<COLORREF>(3, m_fontColor));

    c.m_nMode = 1;
    // A single entry is only the head, which leaves nothing to cycle through, so the font colour
    // is used just as for an empty list.
    SetEntries(c.m_entries, {{0xFF112233u, u""}});
    // Colours come from what was prepared, so each change of the mode or the entries needs another
    // call before the colours are read.
    c.PrepareForShape(&m_shape);
    EXPECT_EQ(Colors(c, 3), std::vector<COLORREF>(3, m_fontColor));

    DeleteColorEntries(c.m_entries);
    c.PrepareForShape(&m_shape);
    EXPECT_EQ(c.GetCharColor(0), m_fontColor);
}

TEST_F(SecurityColorTest, KeyModePicksEntriesByCharacter)
{
    CPXSecurityColor c;
    c.m_nMode = 1;
    c.m_nKeyMode = 1;
    SetEntries(c.m_entries, {{0xFF000011u, u""}, {0xFF000022u, u"a"}, {0xFF000033u, u"b"}});
    c.m_strKeyTemplate = u"ab";
    c.PrepareForShape(&m_shape);
    // Character i looks at letter i % 2 of the template and takes the entry with that key text: a,
    // b, a, b.
    EXPECT_EQ(Colors(c, 4), (std::vector<COLORREF>{RGB(0, 0, 0x22), RGB(0, 0, 0x33), RGB(0, 0, 0x22), RGB(0, 0, 0x33)}));

    c.m_strKeyTemplate = u"ac";
    c.PrepareForShape(&m_shape);
    // No entry has the key "c", so the second character gets the head entry, which list mode
    // leaves out.
    EXPECT_EQ(Colors(c, 2), (std::vector<COLORREF>{RGB(0, 0, 0x22), RGB(0, 0, 0x11)}));

    // An empty template behaves as list mode.
    c.m_strKeyTemplate.Empty();
    c.PrepareForShape(&m_shape);
    EXPECT_EQ(Colors(c, 2), (std::vector<COLORREF>{RGB(0, 0, 0x22), RGB(0, 0, 0x33)}));
}

TEST_F(SecurityColorTest, RandomOrderKeepsTheHeadAndStaysUntilAskedAgain)
{
    CPXSecurityColor c;
    c.m_nMode = 1;
    c.m_nRandomOrder = 1;
    SetEntries(c.m_entries, {{0xFF000001u, u""}, {0xFF000002u, u""}, {0xFF000003u, u""}, {0xFF000004u, u""},
                             {0xFF000005u, u""}});
    // The request for a new order sits on the shape and not on the colour object, and has to be
    // set before preparing.
    m_shape.SetNeedsNewRandomOrder(1);
    c.PrepareForShape(&m_shape);
    ASSERT_EQ(c.m_prepared.GetCount(), 5);
    EXPECT_EQ(GetColorEntry(c.m_prepared, 0)->m_dwColor, 0xFF000001u);
    std::vector<DWORD> rest;
    for (int i = 1; i < 5; ++i)
        rest.push_back(GetColorEntry(c.m_prepared, i)->m_dwColor);
    // A shuffle may by chance give any order, even the old one, so only the set of the four
    // colours after the head is compared.
    std::vector<DWORD> sorted = rest;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<DWORD>{0xFF000002u, 0xFF000003u, 0xFF000004u, 0xFF000005u}));
    // Eight characters cover the four shuffled entries twice, so both the order and its repetition
    // are compared below.
    const auto first = Colors(c, 8);

    m_shape.SetNeedsNewRandomOrder(0);
    // Prepared again without the request, the object has to keep the order it already drew.
    c.PrepareForShape(&m_shape);
    EXPECT_EQ(Colors(c, 8), first);
}

TEST_F(SecurityColorTest, RecordAndCopy)
{
    CPXSecurityColor c;
    c.m_nMode = 1;
    c.m_nKeyMode = 1;
    c.m_nRandomOrder = 1;
    c.m_strKeyTemplate = u"[Code]";
    SetEntries(c.m_entries, {{0x80102030u, u""}, {0xFF405060u, u"x"}});
    // Prepared before storing, so the record can be seen to hold the two entries of the list and
    // nothing of the prepared ones.
    c.PrepareForShape(&m_shape);
    const auto bytes = Store([&](CArchive& ar) { c.Serialize(ar); });

    CPXSecurityColor r;
    Load(bytes, [&](CArchive& ar) { r.Serialize(ar); });
    EXPECT_EQ(r.m_nMode, 1);
    EXPECT_EQ(r.m_nKeyMode, 1);
    EXPECT_EQ(r.m_nRandomOrder, 1);
    // The template is stored with its field name, not with the value that the field would expand
    // to.
    EXPECT_EQ(r.m_strKeyTemplate.ToUtf8(), "[Code]");
    ASSERT_EQ(r.m_entries.GetCount(), 2);
    // The alpha of 0x80 comes back too: the record holds the whole ARGB value, although the colour
    // of a character has no alpha.
    EXPECT_EQ(GetColorEntry(r.m_entries, 0)->m_dwColor, 0x80102030u);
    EXPECT_EQ(GetColorEntry(r.m_entries, 1)->GetText().ToUtf8(), "x");

    CPXSecurityColor copy;
    copy.Copy(c);
    EXPECT_EQ(copy.m_entries.GetCount(), 2);
    // The copy must have entries of its own; with shared pointers, deleting one list would leave
    // the other pointing to freed memory.
    EXPECT_NE(GetColorEntry(copy.m_entries, 0), GetColorEntry(c.m_entries, 0));
    EXPECT_EQ(copy.m_prepared.GetCount(), 0);

    // A truncated record is an archive error, not a crash.
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + 14);
    // The first 12 bytes are three numbers, the last of them the entry count, so 14 bytes end
    // inside the position of the first entry.
    CPXSecurityColor bad;
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { bad.Serialize(ar); }), CArchiveException);
}

// The record as a template holds it: every field in its place, the key texts cut to 255 and
// the entries of the last drawing dropped.
TEST_F(SecurityColorTest, RecordFieldsInTheirOrder)
{
    // Written field by field instead of through Serialize. A round trip alone would still pass if
    // writer and reader changed their order together, while stored templates could no longer be
    // read.
    const auto bytes = Store([](CArchive& ar) {
        ar << LONG(1) << LONG(1) << LONG(2) << 0.25f << LONG(0xFF000011) << CString(u"a") << 0.5f << LONG(0xFF000022)
           << CString(u'k', 300) << LONG(1) << LONG(0) << CString(u"[Code]");
    });
    CPXSecurityColor c;
    // The object is prepared before it loads, so there are entries of an earlier drawing for the
    // load to drop.
    c.m_nMode = 1;
    c.PrepareForShape(&m_shape);
    ASSERT_GT(c.m_prepared.GetCount(), 0);
    Load(bytes, [&](CArchive& ar) { c.Serialize(ar); });
    EXPECT_EQ(c.m_nMode, 1);
    // The second number is 1 and the one just before the template is 0, so a reader that mixed up
    // the random flag and the key mode would fail here.
    EXPECT_EQ(c.m_nRandomOrder, 1);
    EXPECT_EQ(c.m_nKeyMode, 0);
    EXPECT_EQ(c.m_strKeyTemplate.ToUtf8(), "[Code]");
    ASSERT_EQ(c.m_entries.GetCount(), 2);
    EXPECT_FLOAT_EQ(GetColorEntry(c.m_entries, 0)->m_fPosition, 0.25f);
    EXPECT_EQ(GetColorEntry(c.m_entries, 0)->m_dwColor, 0xFF000011u);
    EXPECT_EQ(GetColorEntry(c.m_entries, 0)->GetText().ToUtf8(), "a");
    // The whole text of 300 has to be read from the archive even though 255 characters are kept;
    // otherwise the fields after it would be read from the wrong place.
    EXPECT_EQ(GetColorEntry(c.m_entries, 1)->GetText(), CString(u'k', 255));
    EXPECT_EQ(c.m_prepared.GetCount(), 0);
    // Written back, the record is the same but for the cut key text.
    const auto back = Store([&](CArchive& ar) { c.Serialize(ar); });
    const auto want = Store([](CArchive& ar) {
        ar << LONG(1) << LONG(1) << LONG(2) << 0.25f << LONG(0xFF000011) << CString(u"a") << 0.5f << LONG(0xFF000022)
           << CString(u'k', 255) << LONG(1) << LONG(0) << CString(u"[Code]");
    });
    EXPECT_EQ(back, want);
}

TEST(CharColorEntryTest, KeyTextIsCutAt255)
{
    CharColorEntry e;
    EXPECT_EQ(e.m_dwColor, 0xFFFFFFFFu);
    e.SetText(CString(u'k', 300));
    EXPECT_EQ(e.GetText().GetLength(), 255);
    // Clone hands over a new entry that the caller must delete, hence the unique_ptr.
    std::unique_ptr<CharColorEntry> p(e.Clone());
    EXPECT_EQ(p->GetText().GetLength(), 255);
    // The alpha is dropped and the bytes change places: ARGB has red above blue, a COLORREF has
    // red in its lowest byte.
    EXPECT_EQ(ArgbToColorRef(0x80112233u), RGB(0x11, 0x22, 0x33));
}

TEST(SecuritySettingTest, StoresVersionThreeAndReadsOlderVersions)
{
    // Nearly every field gets a value of its own before the round trip. The block counts 4 and 5
    // differ from the 2 that the older records below leave behind.
    CPXSecuritySetting s;
    s.m_nFillMode = 2;
    s.m_nAlpha = 100;
    s.m_nDirection = 0;
    s.m_nRandomListOrder = 1;
    s.m_nKeyMode = 1;
    s.m_strKeyTemplate = u"k";
    s.m_nBlockCountA = 4;
    s.m_nBlockCountB = 5;
    s.m_nGradientMode = 3;
    s.m_nRandomGradient = 1;
    // Changes the key text of a default entry and leaves its colour, so the check after loading
    // covers both parts of that entry.
    GetColorEntry(s.m_colorList, 1)->SetText(u"q");
    const auto bytes = Store([&](CArchive& ar) { s.Serialize(ar); });
    CPXSecuritySetting r;
    Load(bytes, [&](CArchive& ar) { r.Serialize(ar); });
    EXPECT_EQ(r.m_nVersion, 3);
    EXPECT_EQ(r.m_nFillMode, 2);
    EXPECT_EQ(r.m_nAlpha, 100);
    EXPECT_EQ(r.m_nDirection, 0);
    EXPECT_EQ(r.m_nRandomListOrder, 1);
    EXPECT_EQ(r.m_nKeyMode, 1);
    EXPECT_EQ(r.m_strKeyTemplate.ToUtf8(), "k");
    EXPECT_EQ(r.m_nBlockCountA, 4);
    EXPECT_EQ(r.m_nBlockCountB, 5);
    EXPECT_EQ(r.m_nGradientMode, 3);
    EXPECT_EQ(r.m_nRandomGradient, 1);
    // The five entries were not added by this test; they are the ones that a new setting starts
    // with.
    ASSERT_EQ(r.m_colorList.GetCount(), 5);
    EXPECT_EQ(GetColorEntry(r.m_colorList, 1)->m_dwColor, 0xFF007B7Bu);
    EXPECT_EQ(GetColorEntry(r.m_colorList, 1)->GetText().ToUtf8(), "q");
    ASSERT_EQ(r.m_gradientStops.GetCount(), 5);
    EXPECT_EQ(GetColorEntry(r.m_gradientStops, 2)->m_dwColor, 0xFF007B7Bu);
    // Five stops spread over 0 to 1 have four gaps, so the one at index 3 stands at 3 / 4 = 0.75.
    EXPECT_FLOAT_EQ(GetColorEntry(r.m_gradientStops, 3)->m_fPosition, 0.75f);

    CPXSecuritySetting copy;
    copy.Copy(s);
    EXPECT_EQ(copy.m_nBlockCountB, 5);
    EXPECT_EQ(GetColorEntry(copy.m_colorList, 1)->GetText().ToUtf8(), "q");

    // Version 1: no key texts, key mode, template or block counts.
    const auto v1 = Store([](CArchive& ar) {
        // Version, fill mode, alpha, direction and random list order, then the counted colours,
        // the gradient mode with its random flag, and the counted stops.
        ar << LONG(1) << LONG(1) << LONG(200) << LONG(1) << LONG(1);
        ar << LONG(1) << 0.5f << LONG(0xFF010203);
        ar << LONG(2) << LONG(0);
        ar << LONG(1) << 1.0f << LONG(0xFF040506);
    });
    CPXSecuritySetting o;
    // The record has no key mode, so the field is set beforehand to a known value, which the load
    // must leave at 0.
    o.m_nKeyMode = 0;
    Load(v1, [&](CArchive& ar) { o.Serialize(ar); });
    EXPECT_EQ(o.m_nVersion, 1);
    EXPECT_EQ(o.m_nAlpha, 200);
    ASSERT_EQ(o.m_colorList.GetCount(), 1);
    EXPECT_EQ(GetColorEntry(o.m_colorList, 0)->m_dwColor, 0xFF010203u);
    ASSERT_EQ(o.m_gradientStops.GetCount(), 1);
    EXPECT_EQ(o.m_nKeyMode, 0);
    // Fields that the record does not hold still need a usable value: both block counts are 2 for
    // the older versions.
    EXPECT_EQ(o.m_nBlockCountA, 2);

    // Version 2: key texts and template, no block counts.
    const auto v2 = Store([](CArchive& ar) {
        ar << LONG(2) << LONG(1) << LONG(255) << LONG(1) << LONG(0);
        // From this version on a key text follows each colour. A reader that skipped it would take
        // its bytes for the gradient mode.
        ar << LONG(1) << 0.0f << LONG(0xFF010203) << CString(u"z");
        ar << LONG(0) << LONG(0);
        ar << LONG(0);
        // The key mode and the template come after the stops, at the very end of the record, where
        // version 3 then adds the block counts.
        ar << LONG(1) << CString(u"tmpl");
    });
    CPXSecuritySetting t;
    Load(v2, [&](CArchive& ar) { t.Serialize(ar); });
    EXPECT_EQ(GetColorEntry(t.m_colorList, 0)->GetText().ToUtf8(), "z");
    EXPECT_EQ(t.m_gradientStops.GetCount(), 0);
    EXPECT_EQ(t.m_strKeyTemplate.ToUtf8(), "tmpl");
    EXPECT_EQ(t.m_nBlockCountB, 2);

    // Version 0: no random flags either.
    const auto v0 = Store([](CArchive& ar) {
        // The entry count follows the direction at once, and further down the stop count follows
        // the gradient mode, as neither random flag is there.
        ar << LONG(0) << LONG(2) << LONG(9) << LONG(1);
        ar << LONG(1) << 0.5f << LONG(0xFF010203);
        ar << LONG(3);
        ar << LONG(1) << 1.0f << LONG(0xFF040506);
    });
    CPXSecuritySetting z;
    Load(v0, [&](CArchive& ar) { z.Serialize(ar); });
    EXPECT_EQ(z.m_nVersion, 0);
    EXPECT_EQ(z.m_nAlpha, 9);
    // With no flag in the record, both random settings have to end up off.
    EXPECT_EQ(z.m_nRandomListOrder, 0);
    EXPECT_EQ(z.m_nGradientMode, 3);
    EXPECT_EQ(z.m_nRandomGradient, 0);
    ASSERT_EQ(z.m_gradientStops.GetCount(), 1);
    EXPECT_EQ(GetColorEntry(z.m_gradientStops, 0)->m_dwColor, 0xFF040506u);

    // A negative count is refused.
    const auto bad = Store([](CArchive& ar) { ar << LONG(3) << LONG(1) << LONG(255) << LONG(1) << LONG(0) << LONG(-1); });
    CPXSecuritySetting b;
    // The count is the sixth number, right after the random list order. It has to be checked
    // before it is used, since -1 taken as unsigned would ask for billions of entries.
    EXPECT_THROW(Load(bad, [&](CArchive& ar) { b.Serialize(ar); }), CArchiveException);
}

// The record as a template holds it: every field in its place, the key texts of the gradient
// stops not written.
TEST(SecuritySettingTest, RecordFieldsInTheirOrder)
{
    CPXSecuritySetting s;
    s.m_nFillMode = 1;
    s.m_nAlpha = 7;
    s.m_nDirection = 0;
    s.m_nRandomListOrder = 1;
    // The default colours and stops are removed first, so the expected record below needs just one
    // entry in each list.
    DeleteColorEntries(s.m_colorList);
    auto* pEntry = new CharColorEntry(0.5f, 0xFF010203u);
    pEntry->SetText(u"k");
    s.m_colorList.AddTail(pEntry);
    DeleteColorEntries(s.m_gradientStops);
    auto* pStop = new CharColorEntry(1.0f, 0xFF040506u);
    // Given a text on purpose: the expected bytes have none after the colour of the stop, so the
    // comparison fails if it is ever written.
    pStop->SetText(u"zz");
    s.m_gradientStops.AddTail(pStop);
    s.m_nGradientMode = 2;
    s.m_nRandomGradient = 1;
    s.m_nKeyMode = 1;
    s.m_strKeyTemplate = u"[a]";
    s.m_nBlockCountA = 3;
    s.m_nBlockCountB = 4;
    // The order that stored templates rely on. New fields can only follow under a higher version
    // number, or records of version 3 would be misread.
    const auto want = Store([](CArchive& ar) {
        ar << LONG(3) << LONG(1) << LONG(7) << LONG(0) << LONG(1) << LONG(1) << 0.5f << LONG(0xFF010203) << CString(u"k")
           << LONG(2) << LONG(1) << LONG(1) << 1.0f << LONG(0xFF040506) << LONG(1) << CString(u"[a]") << LONG(3)
           << LONG(4);
    });
    // The bytes are compared whole, so a field that is missing, extra or out of place shows even
    // when a load would accept it.
    EXPECT_EQ(Store([&](CArchive& ar) { s.Serialize(ar); }), want);
    EXPECT_EQ(s.m_nVersion, 3);
}

}  // namespace
