/*
 * Checks a form's page settings from three sides: access by property id, storage in archive
 * records, and the brushes, pens and fonts derived from them. Values go in through SetPropValue or
 * the setters, which check ranges and drop the drawing objects that depend on them; the next Get
 * call makes those again. Record builds the bytes of a chosen version by hand, and LoadBytes and
 * StoreBytes carry bytes to and from Serialize. Equal settings share brushes and fonts across
 * objects, and the font sharing option is global, so a test that turns it off has to turn it on
 * again.
 */
#include "coll.h"
#include "dc.h"
#include "exception.h"
#include "gdiobj.h"
#include "page/foformprops.h"
#include "property/fogdiobjects.h"
#include "property_test_support.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The setter fixes the kind of the value along with its content, so each of these helpers yields a
// value of one definite kind.
FOPPropertyValue FloatValue(float f)
{
    FOPPropertyValue v;
    v.SetFloat(f);
    return v;
}

FOPPropertyValue IntValue(int n)
{
    FOPPropertyValue v;
    v.SetInt(n);
    return v;
}

FOPPropertyValue ColorValue(COLORREF cr)
{
    FOPPropertyValue v;
    v.SetColor(cr);
    return v;
}

// The ids come back in the order in which they were collected, with the 7 put in beforehand still
// at the front.
std::vector<int> Ids(const CFOFormProperties& p)
{
    FOPIdArray ids;
    ids.Add(7);  // the list is appended to, not emptied
    p.CollectPropIds(ids);
    std::vector<int> v;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        v.push_back(ids[i]);
    return v;
}

// The pixels an 8 x 8 area gets from a brush.
std::vector<COLORREF> Paint(CBrush* pBrush)
{
    // The pixels are returned row by row, so two brushes compare equal only when all 64 agree.
    CImageDC dc(8, 8);
    const CRect rc(0, 0, 8, 8);
    dc.FillRect(&rc, pBrush);
    std::vector<COLORREF> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            px.push_back(dc.GetPixel(x, y));
    return px;
}

TEST(FormProperties, NewObjectDefaults)
{
    CFOFormProperties form;
    EXPECT_EQ(form.GetObjectId(), 5020);
    EXPECT_EQ(form.GetFontFaceName(), CString(u"Times New Roman"));
    EXPECT_EQ(form.m_fFontPointSize, 10.0f);
    EXPECT_EQ(form.m_nFontHeight, 13);  // 10 points at 96 dpi
    EXPECT_EQ(form.m_nFontWeight, 400);
    // The default font colour comes from the global resources, so it is compared with them and not
    // with a fixed number.
    EXPECT_EQ(form.m_crFontColor, FOGetGlobalResources().m_crInactiveCaptionText);
    EXPECT_EQ(form.m_dGridX, 0.1);
    EXPECT_EQ(form.m_dGridY, 0.1);
    EXPECT_EQ(form.m_nMarginStartX, 14);
    EXPECT_EQ(form.m_nMarginEndY, 14);
    EXPECT_EQ(form.m_nBrushType, 1);
    EXPECT_EQ(form.m_crBackColor, 0xFFFFFFu);
    EXPECT_EQ(form.m_crPageBackColor, 0xD6D1CDu);
    EXPECT_EQ(form.m_nFormType, 102);
    EXPECT_TRUE(form.m_bDesignMode);
    EXPECT_TRUE(form.m_bWithGrid);
    EXPECT_TRUE(form.m_bSnapToGrid);
    EXPECT_FALSE(form.m_bTitleBar);
    EXPECT_EQ(form.m_nGridLineType, 1);
    EXPECT_EQ(form.m_crGridColor, 0xC0C0C0u);

    // Creation by runtime class has to give the same object id as the plain constructor.
    auto created = std::unique_ptr<CObject>(RUNTIME_CLASS(CFOFormProperties)->CreateObject());
    EXPECT_EQ(static_cast<CFOFormProperties*>(created.get())->GetObjectId(), 5020);
}

TEST(FormProperties, PropertyIdsInTheirOrder)
{
    std::vector<int> expected{7};
    // The ids form three blocks of 24, 8 and 6, which makes 38. The gaps between them are not ids
    // of this object, and the order is part of what is compared.
    for (int n = 2001; n <= 2024; ++n)
        expected.push_back(n);
    for (int n = 2033; n <= 2040; ++n)
        expected.push_back(n);
    for (int n = 2050; n <= 2055; ++n)
        expected.push_back(n);
    CFOFormProperties form;
    EXPECT_EQ(Ids(form), expected);
}

TEST(FormProperties, EveryIdReadsWithTheKindOfItsTable)
{
    struct Case {
        int nId;
        int nKind;
        const char16_t* pszName;
    } cases[] = {{2001, FOP_KIND_BOOL, u"3D Border"},        {2009, FOP_KIND_DOUBLE, u"Grid X Value"},
                 {2011, FOP_KIND_COLOR, u"With Grid Color"}, {2014, FOP_KIND_INT, u"Grid Line Type"},
                 {2019, FOP_KIND_STRING, u"Name"},           {2021, FOP_KIND_INT, u"Type"},
                 {2034, FOP_KIND_FLOAT, u"Font point size"}, {2035, FOP_KIND_INT, u"Font Height"},
                 {2051, FOP_KIND_COLOR, u"Page back color"}, {2055, FOP_KIND_FLOAT, u"Printing y scale value"},
                 {2002, FOP_KIND_BOOL, u"With Close Button"}, {2003, FOP_KIND_BOOL, u"With Min Button"},
                 {2004, FOP_KIND_BOOL, u"With Max Button"},  {2005, FOP_KIND_BOOL, u"With Help Button"},
                 {2006, FOP_KIND_BOOL, u"With Icon"},        {2007, FOP_KIND_BOOL, u"With Titlebar"},
                 {2008, FOP_KIND_BOOL, u"With Margin"},      {2010, FOP_KIND_DOUBLE, u"Grid Y Value"},
                 {2012, FOP_KIND_BOOL, u"With Grid"},        {2013, FOP_KIND_BOOL, u"With Snap To Grid"},
                 {2015, FOP_KIND_INT, u"Margin Start X Value"}, {2016, FOP_KIND_INT, u"Margin Start Y Value"},
                 {2017, FOP_KIND_INT, u"Margin End X Value"}, {2018, FOP_KIND_INT, u"Margin End Y Value"},
                 {2020, FOP_KIND_STRING, u"Caption"},        {2022, FOP_KIND_BOOL, u"Design Mode"},
                 {2023, FOP_KIND_BOOL, u"With Lock Mode"},   {2024, FOP_KIND_BOOL, u"With Allow Hole"},
                 {2033, FOP_KIND_STRING, u"Font face name"}, {2036, FOP_KIND_COLOR, u"Font Color"},
                 {2037, FOP_KIND_INT, u"Font Weight"},       {2038, FOP_KIND_BOOL, u"Font Italic"},
                 {2039, FOP_KIND_BOOL, u"Font Underline"},   {2050, FOP_KIND_COLOR, u"Back color"},
                 {2052, FOP_KIND_INT, u"Brush type"},        {2053, FOP_KIND_COLOR, u"Pattern Color"},
                 {2054, FOP_KIND_FLOAT, u"Printing x scale value"}};
    CFOFormProperties form;
    for (const Case& c : cases) {
        FOPPropertyValue v;
        ASSERT_TRUE(form.GetPropValue(v, c.nId)) << c.nId;
        EXPECT_EQ(v.m_nKind, c.nKind) << c.nId;
        CString strName;
        form.GetPropName(c.nId, strName);
        EXPECT_EQ(strName, CString(c.pszName)) << c.nId;
        // GetName returns the Name setting, which is empty in a new object. Asking for a
        // property's display name must not write into it.
        EXPECT_EQ(form.GetName(), CString()) << "the Name setting is not the display name";
    }
    // The table above has no row for 2040. This pass goes over every collected id, so that one too
    // must have a name.
    FOPIdArray ids;
    form.CollectPropIds(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CString strName;
        form.GetPropName(ids[i], strName);
        EXPECT_FALSE(strName.IsEmpty()) << ids[i];
    }
}

// Each setting set by its id lands in its own field alone, and is stored, copied and compared.
TEST(FormProperties, EverySettingOnItsOwnIsStoredCopiedAndCompared)
{
    // This untouched object supplies both the starting values and the yardstick for fields that
    // must not change.
    CFOFormProperties defaults;
    FOPIdArray ids;
    defaults.CollectPropIds(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int nId = ids[i];
        SCOPED_TRACE(nId);
        FOPPropertyValue value;
        ASSERT_TRUE(defaults.GetPropValue(value, nId));
        // The new value must differ from the default and still be accepted. Most ints become the
        // id less 1990, so 2015 gets 25, but height and weight get 24 and 700 to stay sensible.
        // Colours carry the id in their low bytes, so a value that lands in the wrong field is
        // recognisable.
        switch (value.m_nKind) {
        case FOP_KIND_BOOL: value.SetBool(!value.m_bValue); break;
        case FOP_KIND_STRING: value.SetString(CString(u"Text ") + CString(std::to_string(nId).c_str())); break;
        case FOP_KIND_INT: value.SetInt(nId == 2035 ? 24 : nId == 2037 ? 700 : nId - 1990); break;
        case FOP_KIND_FLOAT: value.SetFloat(nId == 2034 ? 12.0f : 0.5f); break;
        case FOP_KIND_DOUBLE: value.SetDouble(0.25 + nId - 2009); break;
        case FOP_KIND_COLOR: value.SetColor(static_cast<COLORREF>(0x010000 + nId)); break;
        default: FAIL() << "kind " << value.m_nKind;
        }
        CFOFormProperties form;
        ASSERT_TRUE(form.SetPropValue(nId, value));
        FOPPropertyValue back;
        ASSERT_TRUE(form.GetPropValue(back, nId));
        EXPECT_TRUE(back.IsEqual(value));
        for (INT_PTR k = 0; k < ids.GetSize(); ++k) {
            const int nOther = ids[k];
            // Setting 12 points moves the height to 16, and setting the height to 24 moves the
            // points to 18, so this pair cannot be checked for independence.
            if (nOther == nId || (nId == 2034 && nOther == 2035) || (nId == 2035 && nOther == 2034))
                continue;  // point size and height follow each other
            FOPPropertyValue mine, untouched;
            form.GetPropValue(mine, nOther);
            defaults.GetPropValue(untouched, nOther);
            EXPECT_TRUE(mine.IsEqual(untouched)) << "changed " << nOther;
        }
        // The comparison is made both ways, so a field looked at from one side only would show up.
        EXPECT_FALSE(form.EqualValues(defaults));
        EXPECT_FALSE(defaults.EqualValues(form));

        CFOFormProperties stored;
        // The settings go through an archive into a fresh object, so a field missing from either
        // half of Serialize keeps its default and fails here.
        LoadBytes(StoreBytes([&](CArchive& ar) { form.Serialize(ar); }), [&](CArchive& ar) { stored.Serialize(ar); });
        FOPPropertyValue read;
        stored.GetPropValue(read, nId);
        EXPECT_TRUE(read.IsEqual(value)) << "stored";
        EXPECT_TRUE(stored.EqualValues(form));
        CFOFormProperties copied;
        copied.CopyValues(form);
        EXPECT_TRUE(copied.EqualValues(form)) << "CopyValues";
        EXPECT_TRUE(CFOFormProperties(form).EqualValues(form)) << "copy constructor";
    }
}

TEST(FormProperties, IdsOutsideTheTable)
{
    CFOFormProperties form;
    for (int nId : {2000, 2025, 2030, 2041, 2049, 2056, 1001}) {
        FOPPropertyValue v;
        // The value is filled first to show that a failed read leaves kind and content alone.
        v.SetInt(77);
        EXPECT_FALSE(form.GetPropValue(v, nId)) << nId;
        EXPECT_EQ(v.m_nKind, FOP_KIND_INT);
        EXPECT_EQ(v.m_nValue, 77);
        EXPECT_FALSE(form.SetPropValue(nId, IntValue(1))) << nId;
        // The name starts as text because GetPropName empties it for an unknown id, unlike
        // GetPropValue, which leaves its argument as it was.
        CString strName = u"x";
        form.GetPropName(nId, strName);
        EXPECT_TRUE(strName.IsEmpty()) << nId;
    }
}

TEST(FormProperties, RangeHandlingOfSettings)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // The conversions drop the fraction: 10 points are 13.3 and give 13, while height 13 is 9.75
    // points and gives 9. Point size and height therefore do not survive a trip there and back.
    // Weights from 0 to 1000 are taken, both ends included, and a refused size or weight leaves
    // the old value.
    struct Case {
        int nId;
        FOPPropertyValue value;
        float fPoints;  // point size afterwards
        int nHeight;    // height afterwards
        int nWeight;
        float fScaleX;
    } cases[] = {
        {2034, FloatValue(0.5f), 10.0f, 13, 400, 1.0f},     {2034, FloatValue(2000.0f), 10.0f, 13, 400, 1.0f},
        {2034, FloatValue(fNaN), 10.0f, 13, 400, 1.0f},     {2034, FloatValue(12.0f), 12.0f, 16, 400, 1.0f},
        {2034, FloatValue(1638.0f), 1638.0f, 2184, 400, 1.0f}, {2035, IntValue(24), 18.0f, 24, 400, 1.0f},
        {2037, IntValue(-1), 10.0f, 13, 400, 1.0f},         {2037, IntValue(1001), 10.0f, 13, 400, 1.0f},
        {2037, IntValue(1000), 10.0f, 13, 1000, 1.0f},      {2037, IntValue(0), 10.0f, 13, 0, 1.0f},
        {2034, FloatValue(1.0f), 1.0f, 1, 400, 1.0f},       {2035, IntValue(13), 9.0f, 13, 400, 1.0f},
        {2054, FloatValue(0.0f), 10.0f, 13, 400, 1.0f},
        {2054, FloatValue(fNaN), 10.0f, 13, 400, 1.0f},     {2054, FloatValue(0.5f), 10.0f, 13, 400, 0.5f},
    };
    for (const Case& c : cases) {
        CFOFormProperties form;
        // A start value of 3 shows that a bad scale is replaced by 1 and not merely ignored.
        form.m_fPrintXScale = 3.0f;
        // The result is TRUE even when the value is refused. It says that the id is known, not
        // that the setting changed.
        EXPECT_TRUE(form.SetPropValue(c.nId, c.value)) << c.nId;
        EXPECT_EQ(form.m_fFontPointSize, c.fPoints) << c.nId << " " << c.value.m_fValue;
        EXPECT_EQ(form.m_nFontHeight, c.nHeight) << c.nId;
        EXPECT_EQ(form.m_nFontWeight, c.nWeight) << c.nId;
        // In the other rows the scale stays at the 3 set above, so fScaleX counts only for 2054.
        if (c.nId == 2054) {
            EXPECT_EQ(form.m_fPrintXScale, c.fScaleX) << c.value.m_fValue;
        }
    }
    CFOFormProperties form;
    form.SetPropValue(2055, FloatValue(0.0f));
    EXPECT_EQ(form.m_fPrintYScale, 1.0f);
}

// Heights are in the device context's logical units: an inch is 100 units in MM_LOENGLISH.
TEST(FormProperties, HeightsFollowTheMappingModeOfTheDeviceContext)
{
    CFOFormProperties form;
    CImageDC dc(100, 100);
    dc.SetMapMode(MM_LOENGLISH);
    for (BOOL bVertical : {TRUE, FALSE}) {
        // 72 points are one inch, so the height is 100 units, and 100 units lead back to 72.
        EXPECT_EQ(form.PointSizeToHeight(72.0f, &dc, bVertical), 100) << bVertical;
        EXPECT_EQ(form.HeightToPointSize(100, &dc, bVertical), 72) << bVertical;
        // A height given as a negative number (a character height) is the same size.
        EXPECT_EQ(form.HeightToPointSize(-100, &dc, bVertical), 72) << bVertical;
    }
    // Sizes are lengths: the origins of the mapping do not count.
    dc.SetViewportOrg(40, 30);
    dc.SetWindowOrg(-7, 9);
    for (BOOL bVertical : {TRUE, FALSE}) {
        EXPECT_EQ(form.PointSizeToHeight(72.0f, &dc, bVertical), 100) << bVertical;
        EXPECT_EQ(form.HeightToPointSize(100, &dc, bVertical), 72) << bVertical;
    }
    dc.SetViewportOrg(0, 0);
    dc.SetWindowOrg(0, 0);
    form.SetFontPointSize(36.0f, &dc);
    EXPECT_EQ(form.m_nFontHeight, 50);
    // SetFontHeight returns the point size it worked out: 25 x 72 / 100 = 18.
    EXPECT_EQ(form.SetFontHeight(25, &dc), 18);
    EXPECT_EQ(form.m_fFontPointSize, 18.0f);
}

// --- records

struct RecordValues {
    int nVersion;
};

// A settings record as a given version of the writer laid it out, with distinct values.
std::vector<BYTE> Record(int nVersion, float fPointSize = 11.5f, int nHeight = 15, double dGridX = 0.25,
                         double dGridY = 0.5)
{
    Bytes b;
    // Object id and version are the first eight bytes. The test for unknown versions relies on
    // that when it overwrites them.
    b.i32(5020).i32(nVersion);
    b.str(u"Form").str(u"Cap").i32(7).i32(0).i32(1).i32(0x112233).i32(0x445566).str(u"Arial");
    // From version 8 on the point size is a float. Older records hold an int, so the 11.5 passed
    // in cannot be expressed and 11 is written.
    if (nVersion >= 8)
        b.f32(fPointSize);
    else
        b.i32(11);
    b.i32(0x0000FF).i32(nHeight).i32(700).i32(1).i32(0).i32(1);
    // Grid spacings are doubles from version 4 on. The older layout has two ints here, and the
    // reader is expected to give 0.125 for both, although they are 3 and 4.
    if (nVersion >= 4)
        b.f64(dGridX).f64(dGridY);
    else
        b.i32(3).i32(4);
    b.i32(0x808080).i32(1).i32(2).i32(3).i32(4).i32(0).i32(0);
    // Version 5 alone lacks these seven ints. A reader that expected them would take every later
    // field from the wrong place.
    if (nVersion != 5)
        b.i32(1).i32(1).i32(1).i32(1).i32(1).i32(1).i32(1);
    b.i32(5).i32(0x00FF00).i32(0).i32(0).i32(3);
    // The two print scales came with version 5, and the vertical-font flag below with version 7.
    if (nVersion >= 5)
        b.f32(2.0f).f32(0.75f);
    if (nVersion >= 7)
        b.i32(1);
    return b.v;
}

TEST(FormProperties, RecordsOfEveryVersion)
{
    for (int nVersion : {3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(nVersion);
        CFOFormProperties form;
        // The fields start with values opposite to those in the record, so that a field that was
        // read can be told from one that was kept.
        form.m_bCloseButton = 0;
        form.m_fPrintXScale = 1.0f;
        form.m_bVerticalFont = 1;
        LoadBytes(Record(nVersion), [&](CArchive& ar) { form.Serialize(ar); });
        EXPECT_EQ(form.GetVersion(), nVersion);
        EXPECT_EQ(form.GetName(), CString(u"Form"));
        EXPECT_EQ(form.GetCaption(), CString(u"Cap"));
        EXPECT_EQ(form.m_nFormType, 7);
        EXPECT_EQ(form.m_crBackColor, 0x112233u);
        EXPECT_EQ(form.m_crPageBackColor, 0x445566u);
        EXPECT_EQ(form.GetFontFaceName(), CString(u"Arial"));
        EXPECT_EQ(form.m_fFontPointSize, nVersion >= 8 ? 11.5f : 11.0f);
        EXPECT_EQ(form.m_crFontColor, 0x0000FFu);
        EXPECT_EQ(form.m_nFontHeight, 15);  // read as stored, no setter runs
        EXPECT_EQ(form.m_nFontWeight, 700);
        EXPECT_EQ(form.m_dGridX, nVersion >= 4 ? 0.25 : 0.125);
        EXPECT_EQ(form.m_dGridY, nVersion >= 4 ? 0.5 : 0.125);
        EXPECT_EQ(form.m_crGridColor, 0x808080u);
        EXPECT_EQ(form.m_nMarginStartX, 1);
        EXPECT_EQ(form.m_nMarginEndY, 4);
        EXPECT_EQ(form.m_bCloseButton, nVersion == 5 ? 0 : 1) << "a version-5 record keeps the decorations";
        EXPECT_EQ(form.m_b3DBorder, nVersion == 5 ? 0 : 1);
        EXPECT_EQ(form.m_nBrushType, 5);
        EXPECT_EQ(form.m_crPatternColor, 0x00FF00u);
        EXPECT_EQ(form.m_nGridLineType, 3);
        // Records before version 5 have no scales, so both end up at 1.
        EXPECT_EQ(form.m_fPrintXScale, nVersion >= 5 ? 2.0f : 1.0f);
        EXPECT_EQ(form.m_fPrintYScale, nVersion >= 5 ? 0.75f : 1.0f);
        // A record older than version 7 clears the flag that was set above, where the missing
        // decorations of version 5 keep what the object had.
        EXPECT_EQ(form.m_bVerticalFont, nVersion >= 7 ? 1 : 0);
    }
}

// The grid dialog refuses a spacing that is no number; one in a file keeps the page's own.
TEST(FormProperties, StoredGridSpacingThatIsNoNumber)
{
    const double dNan = std::numeric_limits<double>::quiet_NaN(), dInf = std::numeric_limits<double>::infinity();
    struct Case {
        double dX, dY, dWantX, dWantY;
    } cases[] = {{dNan, 0.5, 0.1, 0.5}, {0.25, -dInf, 0.25, 0.1}, {dInf, dNan, 0.1, 0.1}, {0.25, 0.5, 0.25, 0.5}};
    // Each axis is judged on its own: a bad X falls back to the default 0.1 while a good Y is
    // still taken, and the other way round.
    for (const Case& c : cases) {
        CFOFormProperties form;
        LoadBytes(Record(8, 11.5f, 15, c.dX, c.dY), [&](CArchive& ar) { form.Serialize(ar); });
        EXPECT_EQ(form.m_dGridX, c.dWantX) << c.dX;
        EXPECT_EQ(form.m_dGridY, c.dWantY) << c.dY;
        EXPECT_EQ(form.m_crGridColor, 0x808080u) << "the fields after it are read in their places";
    }
}

// A stored record may hold no height and a point size beyond the int range, or no number:
// the page font's height saturates (the background band selects that font on every page).
TEST(FormProperties, StoredPointSizeBeyondTheIntRange)
{
    // With a stored height of 0 the font height comes from the point size, and 12 points give 12 x
    // 96 / 72 = 16, negated. A negative size counts by its magnitude, so -1e30 also ends at
    // -INT_MAX. NaN gives 0.
    const float fHuge = 1e30f, fInf = std::numeric_limits<float>::infinity();
    struct Case {
        float fPoints;
        LONG lfHeight;
    } cases[] = {{fHuge, -INT_MAX}, {-fHuge, -INT_MAX}, {fInf, -INT_MAX},
                 {std::numeric_limits<float>::quiet_NaN(), 0}, {12.0f, -16}};
    for (const Case& c : cases) {
        CFOFormProperties form;
        LoadBytes(Record(8, c.fPoints, 0), [&](CArchive& ar) { form.Serialize(ar); });
        // CreateFont hands over a font that the caller deletes, while GetFont below returns one
        // the caller only borrows. Both must come to the same height.
        std::unique_ptr<CFont> pOwn(form.CreateFont(nullptr));
        LOGFONT lf{};
        pOwn->GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight, c.lfHeight) << c.fPoints;
        LOGFONT shared{};
        form.GetFont(nullptr)->GetLogFont(&shared);
        EXPECT_EQ(shared.lfHeight, c.lfHeight) << c.fPoints;
    }
    // Back from a height at the end of the range: |height| x 72 / 96 without overflow.
    CFOFormProperties form;
    // The magnitude of INT_MIN is 2147483648, one more than an int can hold, and three quarters of
    // it is 1610612736, which fits again.
    EXPECT_EQ(form.SetFontHeight(INT_MIN, nullptr), 1610612736);
}

TEST(FormProperties, WritesTheCurrentVersionField1By1)
{
    CFOFormProperties form;
    LoadBytes(Record(8), [&](CArchive& ar) { form.Serialize(ar); });
    // Comparing the bytes with the hand-built record fixes order and width of every field, which a
    // mere round trip would not do.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { form.Serialize(ar); }), Record(8));

    CFOFormProperties old;
    LoadBytes(Record(3), [&](CArchive& ar) { old.Serialize(ar); });
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { old.Serialize(ar); });
    // Storing raises the object to version 8, whatever version it was loaded from. That is why
    // this is checked after the write.
    EXPECT_EQ(old.GetVersion(), 8);
    CFOFormProperties back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back.EqualValues(old));
    // The flag needs its own check because EqualValues does not look at it.
    EXPECT_EQ(back.m_bVerticalFont, old.m_bVerticalFont);
}

TEST(FormProperties, TruncatedRecordIsAnArchiveError)
{
    const std::vector<BYTE> full = Record(8);
    // The cuts fall just after the header, in the middle, and one byte before the end. Even the
    // last one must throw and not pass for a shorter, older layout.
    for (std::size_t n : {std::size_t(10), full.size() / 2, full.size() - 1}) {
        std::vector<BYTE> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        CFOFormProperties form;
        EXPECT_THROW(LoadBytes(cut, [&](CArchive& ar) { form.Serialize(ar); }), CArchiveException) << n;
    }
}

TEST(FormProperties, RecordOfAnUnknownVersionIsRefused)
{
    for (int nVersion : {9, 100, -1}) {
        std::vector<BYTE> bytes = Record(8);
        // Only the id and version are replaced. The rest stays a valid version-8 record, so the
        // refusal can only come from the version number.
        const std::vector<BYTE> head = Bytes().i32(5020).i32(nVersion).v;
        std::copy(head.begin(), head.end(), bytes.begin());
        CFOFormProperties form;
        try {
            LoadBytes(bytes, [&](CArchive& ar) { form.Serialize(ar); });
            ADD_FAILURE() << "version " << nVersion << " was read";
        } catch (const CArchiveException& e) {
            // The cause matters: badSchema tells an unknown version from a record that merely
            // ended too early.
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema) << nVersion;
        }
    }
}

// --- copies and comparison

TEST(FormProperties, CopiesAndComparison)
{
    CFOFormProperties source;
    source.m_strCaption = u"Invoice";
    source.m_nMarginEndX = 99;
    source.m_bVerticalFont = 1;
    source.m_crGridColor = 0x123456;
    source.m_fPrintYScale = 0.5f;

    // Clone returns a new object through the base pointer, and the caller owns it. The cast below
    // proves that the copy has the full type and not just the base part.
    std::unique_ptr<CFOBaseProperties> clone(source.Clone());
    auto* pClone = dynamic_cast<CFOFormProperties*>(clone.get());
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->GetObjectId(), 5020);
    EXPECT_TRUE(pClone->EqualValues(source));
    EXPECT_EQ(pClone->m_bVerticalFont, 1) << "the copy constructor takes the vertical-font flag";
    EXPECT_TRUE(source.IsEqual(pClone));

    CFOFormProperties copy;
    copy.CopyValues(source);
    EXPECT_TRUE(copy.EqualValues(source));
    EXPECT_EQ(copy.m_bVerticalFont, 0) << "CopyValues leaves the vertical-font flag";
    EXPECT_TRUE(copy.IsEqual(&source)) << "the flag is not compared";

    // An object made with another id takes over all the values and is still unequal, since IsEqual
    // also compares the id.
    CFOFormProperties other(5021);
    other.CopyValues(source);
    EXPECT_FALSE(other.IsEqual(&source)) << "object ids differ";
    EXPECT_EQ(other.GetObjectId(), 5021) << "the object id stays";

    // The two were equal until here, so upper and lower case in the face name is the only
    // difference left.
    copy.m_strFontFaceName = u"arial";
    source.m_strFontFaceName = u"Arial";
    EXPECT_FALSE(copy.EqualValues(source)) << "texts compare exactly";
}

TEST(FormProperties, CopyValuesPassesFontSettingsThroughTheirSetters)
{
    CFOFormProperties source;
    // Writing the field directly goes round the range check, which is how the source comes to hold
    // a weight the setter would refuse.
    source.m_nFontWeight = 2000;  // out of range: not copied
    source.m_nFontHeight = 24;
    // The height setter would derive 18 points from 24. Copying the point size after the height
    // keeps the 17; the reverse order would lose it.
    source.m_fFontPointSize = 17.0f;  // copied unchanged after the height
    CFOFormProperties copy;
    copy.CopyValues(source);
    EXPECT_EQ(copy.m_nFontWeight, 400);
    EXPECT_EQ(copy.m_nFontHeight, 24);
    EXPECT_EQ(copy.m_fFontPointSize, 17.0f);
    EXPECT_FALSE(copy.EqualValues(source));
}

// --- drawing objects

TEST(FormProperties, BackBrushByType)
{
    // Type 0 gives an empty brush, 1 a solid one in the back colour, 2 a solid one in the pattern
    // colour, and 3 to 41 a pattern. Numbers beyond either end fall back to the stock null brush.
    struct Case {
        int nType;
        UINT style;
        bool stock;
        COLORREF colour;
    } cases[] = {{0, BS_NULL, false, RGB(1, 2, 3)},     {1, BS_SOLID, false, RGB(1, 2, 3)},
                 {2, BS_SOLID, false, RGB(4, 5, 6)},    {3, BS_PATTERN, false, 0},
                 {41, BS_PATTERN, false, 0},            {42, BS_NULL, true, 0},
                 {-1, BS_NULL, true, 0}};
    for (const Case& c : cases) {
        CFOFormProperties form;
        form.m_crBackColor = RGB(1, 2, 3);
        form.m_crPatternColor = RGB(4, 5, 6);
        form.SetBrushType(c.nType);
        std::unique_ptr<CBrush> brush(form.CreateBackBrush(nullptr));
        LOGBRUSH lb{};
        brush->GetLogBrush(&lb);
        EXPECT_EQ(lb.lbStyle, c.style) << c.nType;
        EXPECT_EQ(static_cast<bool>(brush->IsStockObject()), c.stock) << c.nType;
        // The colour of a LOGBRUSH is checked for solid brushes only, since a null or bitmap brush
        // does not paint with it.
        if (c.style == BS_SOLID) {
            EXPECT_EQ(lb.lbColor, c.colour) << c.nType;
        }
        // The shared brush matches the one made directly.
        LOGBRUSH shared{};
        form.GetBackBrush(nullptr)->GetLogBrush(&shared);
        EXPECT_EQ(shared.lbStyle, lb.lbStyle) << c.nType;
    }
}

TEST(FormProperties, PatternBrushesUseTheSharedPatternOfTheirNumber)
{
    CFOFormProperties form;
    form.SetBrushType(3);
    std::unique_ptr<CBrush> brush(form.CreateBackBrush(nullptr));
    // Shared patterns count from 0 and brush types for patterns from 3, so type 3 must match
    // pattern 0.
    CBrush first(FOGetSharedPatternBitmap(0));
    CBrush second(FOGetSharedPatternBitmap(1));
    EXPECT_EQ(Paint(brush.get()), Paint(&first));
    // The second comparison shows that the patterns differ at all; without it the first would
    // prove little.
    EXPECT_NE(Paint(brush.get()), Paint(&second));
}

TEST(FormProperties, SharedBrushIsDroppedByTheSettingsItDependsOn)
{
    CFOFormProperties a, b;
    CBrush* pBrush = a.GetBackBrush(nullptr);
    EXPECT_EQ(a.GetBackBrush(nullptr), pBrush) << "kept";
    EXPECT_EQ(b.GetBackBrush(nullptr), pBrush) << "equal settings share one brush object";
    ASSERT_NE(a.m_pBrushObject, nullptr);
    EXPECT_EQ(a.m_pBrushObject, b.m_pBrushObject);
    // a, b, the cache and whatever else in the process holds the same brush.
    const int shared = a.m_pBrushObject->GetRefCount();
    // The count is a lower bound because other tests in the same process may still hold an equal
    // brush. The exact figure is kept and only the change is checked at the end.
    EXPECT_GE(shared, 3);

    a.SetPropValue(2051, ColorValue(RGB(9, 9, 9)));  // page back colour: not a brush setting
    EXPECT_EQ(a.GetBackBrush(nullptr), pBrush);
    a.SetPropValue(2050, ColorValue(RGB(9, 9, 9)));
    // The setter only lets go of the brush. The new one is made by the next GetBackBrush.
    EXPECT_EQ(a.m_pBrushObject, nullptr);
    LOGBRUSH lb{};
    a.GetBackBrush(nullptr)->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(9, 9, 9));
    EXPECT_EQ(b.m_pBrushObject->GetRefCount(), shared - 1);  // a let go of it
}

TEST(FormProperties, GridPenFollowsTheGridColour)
{
    CFOFormProperties form;
    // The pen is made on the first call and kept, so the pointer stays the same until the grid
    // colour changes.
    CPen* pPen = form.GetGridPen(nullptr);
    EXPECT_EQ(form.GetGridPen(nullptr), pPen);
    LOGPEN lp{};
    pPen->GetLogPen(&lp);
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_SOLID));
    // A width of 0 is the GDI pen that stays one pixel wide at any zoom.
    EXPECT_EQ(lp.lopnWidth.x, 0);
    EXPECT_EQ(lp.lopnColor, 0xC0C0C0u);
    form.SetPropValue(2011, ColorValue(RGB(0, 0, 255)));
    EXPECT_EQ(form.m_pGridPen, nullptr);
    form.GetGridPen(nullptr)->GetLogPen(&lp);
    EXPECT_EQ(lp.lopnColor, RGB(0, 0, 255));
}

TEST(FormProperties, FontFromTheSettings)
{
    CFOFormProperties form;
    form.SetFontFaceName(u"Arial");
    form.SetFontFaceName(nullptr);  // ignored
    form.SetFontPointSize(12.0f, nullptr);
    // A value as constructed, without any setter, reads as TRUE when used for a switch.
    form.SetPropValue(2038, FOPPropertyValue());  // italic on
    form.m_bVerticalFont = 1;
    std::unique_ptr<CFont> font(form.CreateFont(nullptr));
    LOGFONT lf{};
    font->GetLogFont(&lf);
    // The vertical-font flag appears in the font as an @ before the face name. The stored name
    // stays without it.
    EXPECT_EQ(CString(lf.lfFaceName), CString(u"@Arial"));
    // A negative lfHeight asks for a character height and leaves out the internal leading: 12 x 96
    // / 72 = 16.
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);

    form.m_nFontHeight = 0;  // not positive: the height comes from the point size
    std::unique_ptr<CFont> byPoints(form.CreateFont(nullptr));
    byPoints->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -16);
}

TEST(FormProperties, SharedAndOwnFonts)
{
    CFOFormProperties a, b;
    CFont* pFont = a.GetFont(nullptr);
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(a.GetFont(nullptr), pFont);
    EXPECT_EQ(b.GetFont(nullptr), pFont) << "equal settings share one font object";
    // A shared font is held through m_pFontObject. m_pFont is for a font of the object's own and
    // stays null while sharing is on.
    EXPECT_EQ(a.m_pFont, nullptr);

    a.SetPropValue(2039, FOPPropertyValue());  // underline drops the font
    EXPECT_EQ(a.m_pFontObject, nullptr);
    LOGFONT lf{};
    a.GetFont(nullptr)->GetLogFont(&lf);
    EXPECT_EQ(lf.lfUnderline, 1);

    // The option is global and is read when a font is made, so it is switched before the new
    // object asks for one.
    FOSetShareFontOption(FALSE);
    CFOFormProperties own;
    CFont* pOwn = own.GetFont(nullptr);
    EXPECT_EQ(own.m_pFontObject, nullptr);
    EXPECT_EQ(own.m_pFont, pOwn);
    // A LOGFONT has no colour, yet changing the font colour drops the font as well.
    own.SetFontColor(RGB(1, 1, 1));
    EXPECT_EQ(own.m_pFont, nullptr);
    own.GetFont(nullptr);
    // The option is set back because later tests expect equal settings to share a font. The object
    // still holds an own font here, so it is also destroyed with sharing on.
    FOSetShareFontOption(TRUE);
}

}  // namespace
