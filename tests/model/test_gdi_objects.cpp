/*
 * Checks the objects that turn a pen, brush or font description into a GDI object, and the caches
 * that let equal descriptions share one. The tests set a description, ask for the GDI object and
 * read its properties back. The order matters, since a pen is made on the first request and keeps
 * its identity afterwards. Wide pens also depend on the global end cap and join settings, which
 * the fixture saves and restores. The cache tests follow reference counts: an entry stays while
 * someone besides the cache holds it, and otherwise goes at the next purge.
 */
#include "dc.h"
#include "gdiobj.h"
#include "property/fogdiobjects.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The pen end setting as the application leaves it, restored after each test.
class PenObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_nSavedCap = FOGetGlobalResources().m_nPenEndCap;
        m_nSavedJoin = FOGetGlobalResources().m_nPenJoin;
    }
    void TearDown() override
    {
        FOGetGlobalResources().m_nPenEndCap = m_nSavedCap;
        FOGetGlobalResources().m_nPenJoin = m_nSavedJoin;
    }
    int m_nSavedCap = 0;
    int m_nSavedJoin = 2;
};

// Common form for plain and extended pens; a plain pen leaves the dashes empty.
struct PenInfo {
    bool extended;
    UINT style;  // the whole style word
    int width;
    std::vector<DWORD> dashes;
    COLORREF color;
};

PenInfo Describe(CPen* pPen)
{
    PenInfo info{};
    EXTLOGPEN probe{};
    // Without a buffer GetObject answers the size it needs, which grows with the dash entries at
    // the end of EXTLOGPEN. The buffer is never smaller than the struct itself, so reading the
    // fixed fields stays inside it.
    const int n = pPen->GetObject(0, nullptr);
    std::vector<BYTE> buf(static_cast<std::size_t>(std::max(n, static_cast<int>(sizeof(EXTLOGPEN)))));
    if (pPen->GetObjectType() == OBJ_EXTPEN && pPen->GetObject(n, buf.data()) > 0) {
        auto* p = reinterpret_cast<EXTLOGPEN*>(buf.data());
        info.extended = true;
        info.style = p->elpPenStyle;
        info.width = static_cast<int>(p->elpWidth);
        info.dashes.assign(p->elpStyleEntry, p->elpStyleEntry + p->elpNumEntries);
        info.color = p->elpColor;
        (void)probe;
        return info;
    }
    LOGPEN lp{};
    pPen->GetLogPen(&lp);
    info.style = lp.lopnStyle;
    info.width = lp.lopnWidth.x;
    info.color = lp.lopnColor;
    return info;
}

TEST_F(PenObjects, DescriptionTable)
{
    // Width -1 becomes 1, and a dashed style at width 0 or 1 becomes a plain pen of width 0. The
    // wide pens carry their own dashes, scaled by the width: style 1 at width 3 gives 2*3 and 4*3,
    // {6, 12}, and style 2 at width 5 gives a dot of 1 and a gap of 3*5, {1, 15}. The join is not
    // set here, so the mitre in these rows relies on the setting the application starts with.
    struct Case {
        int nStyle, nWidth, nEndCap;
        bool extended;
        UINT style;
        int width;
        std::vector<DWORD> dashes;
    } cases[] = {
        {5, 3, 2, false, PS_NULL, 3, {}},
        {5, -1, 2, false, PS_NULL, 1, {}},
        {0, 1, 2, false, PS_SOLID, 1, {}},
        {0, -1, 2, false, PS_SOLID, 1, {}},
        {0, 0, 2, false, PS_SOLID, 0, {}},
        {0, 4, 2, true, PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, 4, {10, 0}},
        {0, 4, 0, true, PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_ROUND | PS_JOIN_MITER, 4, {10, 0}},
        {1, 1, 2, false, PS_DASH, 0, {}},
        {3, 0, 2, false, PS_DASHDOT, 0, {}},
        {1, 3, 2, true, PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3, {6, 12}},
        {2, 5, 1, true, PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 5, {1, 15}},
        {4, 3, 2, true, PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3, {6, 9, 1, 9, 1, 9}},
    };
    for (const Case& c : cases) {
        // Set before the pen is made, as a finished pen does not pick up a later change. The
        // values 0, 1 and 2 stand for round, square and flat.
        FOGetGlobalResources().m_nPenEndCap = c.nEndCap;
        CFOPenObject pen;
        pen.SetDesc(FOPPenDesc{c.nStyle, c.nWidth, RGB(1, 2, 3)});
        const PenInfo info = Describe(pen.GetPen());
        const std::string name = std::to_string(c.nStyle) + "/" + std::to_string(c.nWidth);
        EXPECT_EQ(info.extended, c.extended) << name;
        EXPECT_EQ(info.style, c.style) << name;
        EXPECT_EQ(info.width, c.width) << name;
        EXPECT_EQ(info.dashes, c.dashes) << name;
        EXPECT_EQ(info.color, RGB(1, 2, 3)) << name;
    }
}

TEST_F(PenObjects, JoinFollowsTheSetting)
{
    FOGetGlobalResources().m_nPenJoin = 1;
    CFOPenObject pen;
    // Width 6 gives an extended pen; a plain one of width 1 has no join in its style.
    pen.SetDesc(FOPPenDesc{0, 6, 0});
    EXPECT_EQ(Describe(pen.GetPen()).style & PS_JOIN_MASK, PS_JOIN_BEVEL);
}

TEST_F(PenObjects, PenIsMadeOnceAndDescriptionSetLaterIsIgnored)
{
    CFOPenObject pen;
    CPen* p = pen.GetPen();
    pen.SetDesc(FOPPenDesc{1, 9, 0});
    EXPECT_EQ(pen.GetPen(), p);
}

TEST(BrushObjects, ByType)
{
    // The stock flag tells two null brushes apart: type 0 creates one, while -1, 42 and 50,
    // outside the pattern types, get the stock object.
    struct Case {
        int nType;
        UINT style;
        bool stock;
    } cases[] = {{0, BS_NULL, false}, {1, BS_SOLID, false}, {2, BS_SOLID, false}, {3, BS_PATTERN, false},
                 {41, BS_PATTERN, false}, {42, BS_NULL, true}, {50, BS_NULL, true}, {-1, BS_NULL, true}};
    for (const Case& c : cases) {
        CFOBrushObject brush;
        brush.SetDesc(FOPBrushDesc{c.nType, RGB(9, 8, 7)});
        LOGBRUSH lb{};
        brush.GetBrush()->GetLogBrush(&lb);
        EXPECT_EQ(lb.lbStyle, c.style) << c.nType;
        EXPECT_EQ(static_cast<bool>(brush.GetBrush()->IsStockObject()), c.stock) << c.nType;
    }
}

TEST(FontObjects, VerticalFaceAndHeight)
{
    CFOFontObject font;
    FOPFontDesc desc;
    EXPECT_EQ(desc.m_nHeight, 13);  // 10 points at 96 dpi
    desc.m_strFaceName = u"Arial";
    desc.m_bVertical = 1;
    // With height 0 the point size decides: 12 points at 96 dpi are 12 * 96 / 72 = 16, stored as
    // -16 because a negative lfHeight means character height.
    desc.m_nHeight = 0;
    desc.m_fPointSize = 12.0f;
    font.SetDesc(desc);
    LOGFONT lf{};
    font.GetFont(nullptr)->GetLogFont(&lf);
    EXPECT_EQ(CString(lf.lfFaceName), CString(u"@Arial"));
    EXPECT_EQ(lf.lfHeight, -16);

    CFOFontObject other;
    FOPFontDesc d2 = desc;
    d2.m_bVertical = 2;  // not exactly 1: no at sign, and not equal
    other.SetDesc(d2);
    other.GetFont(nullptr)->GetLogFont(&lf);
    EXPECT_EQ(CString(lf.lfFaceName), CString(u"Arial"));
    EXPECT_FALSE(font.IsEqual(&other));
}

// Lengths between logical units and points go by the scale of each axis alone: a moved window
// or viewport origin changes none of them.
TEST(FontObjects, LengthsInPointsFollowTheScaleOfTheAxisNotTheOrigin)
{
    CRecordingDC dc(200, 200, 96);
    // The mode comes first, because the extents set below take effect only in a scalable mapping
    // mode.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 300);  // two device units to the logical one across, three down
    dc.SetWindowOrg(-30, 50);
    dc.SetViewportOrg(18, 24);  // whole logical units on either axis
    CFODrawShape shape;
    std::vector<double> got;
    for (const BOOL bVertical : {FALSE, TRUE}) {
        int nLength = 96;
        got.push_back(FOHeightToPointSize(96, &dc, bVertical));
        // Whole points are cut, not rounded: 97 units are 194 pixels across, or 145.5 points,
        // giving 145; down they are 291 pixels, or 218.25 points, giving 218.
        got.push_back(FOHeightToWholePoints(97, &dc, bVertical));
        got.push_back(FOPointSizeToHeight(72.0f, &dc, bVertical));
        // Despite their names, LogicalToDevice answers points here (144 across) and
        // GetFontPointSize answers a logical height (48 across). The ten results must be pushed in
        // the order of the expected list.
        got.push_back(shape.LogicalToDevice(nLength, &dc, bVertical));
        got.push_back(shape.GetFontPointSize(72.0, &dc, bVertical));
    }
    // 96 logical units are 192 device pixels across (144 points), 288 down (216 points); an inch
    // of 96 pixels is 48 logical units across, 32 down.
    const std::vector<double> expected = {144, 145, 48, 144, 48, 216, 218, 32, 216, 32};
    EXPECT_EQ(got, expected);
}

TEST(FontObjects, LogicalFontFieldsAndEquality)
{
    FOPFontDesc desc;
    desc.m_strFaceName = u"Arial";
    desc.m_nHeight = 20;
    desc.m_nWeight = 700;
    desc.m_bItalic = 0x101;  // the low byte of each flag
    desc.m_bUnderline = 1;
    desc.m_bStrikeOut = 0x100;
    CFOFontObject font;
    font.SetDesc(desc);
    LOGFONT lf{};
    font.GetFont(nullptr)->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);

    // Each entry changes one field, and each must make the fonts unequal. Equality goes by the
    // description, not by the resulting LOGFONT: the face name is compared with case, and a
    // strike-out of 0x100 differs from 0 although both end up as lfStrikeOut 0.
    void (*changes[])(FOPFontDesc&) = {
        [](FOPFontDesc& d) { d.m_strFaceName = u"arial"; }, [](FOPFontDesc& d) { d.m_bVertical = 1; },
        [](FOPFontDesc& d) { d.m_crColor = 1; },           [](FOPFontDesc& d) { d.m_nHeight = 21; },
        [](FOPFontDesc& d) { d.m_nWeight = 400; },         [](FOPFontDesc& d) { d.m_bItalic = 0; },
        [](FOPFontDesc& d) { d.m_bUnderline = 0; },        [](FOPFontDesc& d) { d.m_bStrikeOut = 0; },
        [](FOPFontDesc& d) { d.m_fPointSize = 10.5f; },
    };
    CFOFontObject same;
    same.SetDesc(desc);
    EXPECT_TRUE(font.IsEqual(&same));
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        FOPFontDesc other = desc;
        changes[i](other);
        CFOFontObject changed;
        changed.SetDesc(other);
        EXPECT_FALSE(font.IsEqual(&changed)) << i;
    }
}

TEST(FontObjects, LongFaceNamesAreCut)
{
    FOPFontDesc desc;
    // lfFaceName has 32 characters including the terminator, so 31 of the 40 remain.
    desc.m_strFaceName = CString(u'x', 40);
    CFOFontObject font;
    font.SetDesc(desc);
    LOGFONT lf{};
    font.GetFont(nullptr)->GetLogFont(&lf);
    EXPECT_EQ(CString(lf.lfFaceName).GetLength(), 31);
}

// --- caches

CFOPenObject* Intern(FOPenCache& cache, const FOPPenDesc& desc)
{
    // Returns the shared object with one reference that the caller must release. A new object goes
    // from 0 to 1 here, to 2 when the cache adds it and to 3 for the caller, then back to 2. If an
    // equal entry exists, that one is returned and the final Release drops the only reference to
    // p.
    auto* p = new CFOPenObject;
    p->SetDesc(desc);
    p->AddRef();
    CFOPenObject* r = cache.FindOrAdd(p);
    r->AddRef();
    p->Release();
    return r;
}

TEST(SharedCaches, EqualDescriptionsShareOneObjectAndOnePen)
{
    FOPenCache cache;
    CFOPenObject* a = Intern(cache, FOPPenDesc{0, 1, 0});
    CFOPenObject* b = Intern(cache, FOPPenDesc{0, 1, 0});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetPen(), b->GetPen());
    CFOPenObject* c = Intern(cache, FOPPenDesc{0, -1, 0});  // same pen, another entry
    EXPECT_NE(c, a);
    EXPECT_EQ(cache.GetCount(), 2);
    a->Release();
    b->Release();
    c->Release();
}

TEST(SharedCaches, AddingPurgesEntriesNobodyHolds)
{
    FOPenCache cache;
    CFOPenObject* held = Intern(cache, FOPPenDesc{0, 1, 1});
    CFOPenObject* dropped = Intern(cache, FOPPenDesc{0, 1, 2});
    dropped->Release();  // only the cache holds it now
    // Releasing does not remove the entry by itself; the count falls only when the next addition
    // or Purge finds it unheld.
    EXPECT_EQ(cache.GetCount(), 2);
    CFOPenObject* third = Intern(cache, FOPPenDesc{0, 1, 3});
    ASSERT_EQ(cache.GetCount(), 2);
    EXPECT_EQ(cache.GetAt(0), held);
    EXPECT_EQ(cache.GetAt(1), third);
    held->Release();
    cache.Purge();
    EXPECT_EQ(cache.GetCount(), 1);
    third->Release();
    cache.Purge();
    EXPECT_EQ(cache.GetCount(), 0);
}

TEST(SharedCaches, AnObjectNobodyReferencedSurvivesItsOwnAddition)
{
    FOBrushCache cache;
    auto* p = new CFOBrushObject;  // count 0: the caller took no reference
    CFOBrushObject* r = cache.FindOrAdd(p);
    EXPECT_EQ(r, p);
    // The single reference is the cache's own, so the purge that comes with adding must not take
    // the new entry.
    EXPECT_EQ(r->GetRefCount(), 1);
    EXPECT_EQ(cache.GetCount(), 1);
}

TEST(SharedCaches, ReleaseSharedObjectsKeepsWhatShapesHold)
{
    CFOPenObject* held = Intern(*FOGetPenCache(), FOPPenDesc{3, 7, RGB(7, 7, 7)});
    CFOPenObject* loose = Intern(*FOGetPenCache(), FOPPenDesc{3, 8, RGB(7, 7, 7)});
    loose->Release();
    FOReleaseSharedObjects();
    bool bHeld = false, bLoose = false;
    for (int i = 0; i < FOGetPenCache()->GetCount(); ++i) {
        bHeld |= FOGetPenCache()->GetAt(i) == held;
        // The loose object may be gone by now, so it is looked for by its width instead of its
        // pointer. The cache is shared by the whole process, so the test looks for its own entries
        // and does not rely on the count.
        bLoose |= FOGetPenCache()->GetAt(i)->GetDesc().m_nWidth == 8;
    }
    EXPECT_TRUE(bHeld);
    EXPECT_FALSE(bLoose);
    held->Release();
}

}  // namespace
