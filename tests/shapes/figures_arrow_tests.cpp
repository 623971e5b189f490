// Arrow-end objects: the stored record against hand-made bytes, the outlines of the styles,
// the style factory and the owner protocol on a small line owner, and the looks of all 39
// styles against a reference image made by this code (QV_UPDATE_REFERENCES=1 writes it anew).
#include "archive_bytes.h"
#include "dc.h"
#include "exception.h"
#include "figures/foarrowends.h"
#include "figures/foarrowstyles.h"
#include "geometry/foarea.h"
#include "property/fogdiobjects.h"
#include "property/fopropids.h"
#include "proxy/gdiplusproxy.h"
#include "shape/fodrawshape.h"
#include "../support/scoped_proxy.h"
#include "../support/archive_damage.h"
#include "../support/reference_image.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A two-point line that owns arrow ends the way every line-like shape does.
class FigArrowOwner : public CFODrawShape {
public:
    // The first point is the start end and the second the end end, so by default the start arrow
    // sits at (0, 50), the end arrow at (100, 50), and the line runs along +x.
    explicit FigArrowOwner(const CPoint& ptFrom = CPoint(0, 50), const CPoint& ptTo = CPoint(100, 50))
    {
        FOPPointList points;
        points.Add(ptFrom);
        points.Add(ptTo);
        CreateFromPoints(points);
    }
    // The member arrows is deliberately not copied from other: it starts out default-built, and
    // Recreate then makes new heads from what the copied base already holds. Two owners must not
    // share a head, because drawing one owner writes tip and base into its heads.
    FigArrowOwner(const FigArrowOwner& other) : CFODrawShape(other) { arrows.Recreate(*this); }
    CFODrawShape* Copy() const override { return new FigArrowOwner(*this); }
    void SetStartArrowType(int nType) override { arrows.SetType(*this, FOArrowEnds::kStart, nType); }
    void SetEndArrowType(int nType) override { arrows.SetType(*this, FOArrowEnds::kEnd, nType); }
    void UpdateCursor() override
    {
        // Refresh carries the owner's line width, line colour and transparency over to the heads,
        // so the tests call UpdateCursor after changing these and before looking at a head.
        CFODrawShape::UpdateCursor();
        arrows.Refresh(*this);
    }

    // One slot for each end. A slot is null while its type names no style, so Get must be checked
    // before use.
    FOArrowEnds arrows;
};

namespace {

using ArrowPtr = std::unique_ptr<CFOBaseEndObject>;

// Indexed by style number. Styles start at 1, so slot 0 is a filler. The order has to follow the
// factory's numbering, and the spellings, CFORounTriCrossArrowObject among them, have to stay as
// they are: they are compared with the runtime class names, which are also what an archive stores.
const char* const kArrowClassNames[kFOArrowStyleCount + 1] = {
    "",
    "CFONormalArrowObject",        "CFOEmptyArrowObject",         "CFOSolidArrowObject",
    "CFOEmptyTriArrowObject",      "CFOSolidTriArrowObject",      "CFOEmptyRTriArrowObject",
    "CFOSolidRTriArrowObject",     "CFOEmptyRectArrowObject",     "CFOSolidRectArrowObject",
    "CFOEmptyRoundArrowObject",    "CFOSolidRoundArrowObject",    "CFOEmptyFlagArrowObject",
    "CFOSolidFlagArrowObject",     "CFOCrossArrowObject",         "CFOXArrowObject",
    "CFOBiCrossArrowObject",       "CFOTriCrossArrowObject",      "CFOAntennaArrowObject",
    "CFOXAntennaArrowObject",      "CFOAntennaRoundArrowObject",  "CFOTRoundArrowObject",
    "CFORoundCrossArrowObject",    "CFORoundBiCrossArrowObject",  "CFORounTriCrossArrowObject",
    "CFORoundFlagArrowObject",     "CFOSRoundCrossObject",        "CFOSRoundBiCrossArrowObject",
    "CFOSRoundTriCrossObject",     "CFOSRoundFlagArrowObject",    "CFOBiTriArrowObject",
    "CFOSBiTriArrowObject",        "CFONormalCrossArrowObject",   "CFOBiNormalCrossArrowObject",
    "CFORounTriArrowObject",       "CFOSRoundTriArrowObject",     "CFORoundRTriArrowObject",
    "CFOSRoundRTriArrowObject",    "CFOEArrowObject",             "CFOTArrowObject",
};

// Low byte first, whatever the host's byte order: 0x1234 becomes 34 12.
void PutWord(std::vector<BYTE>& bytes, WORD w)
{
    bytes.push_back(static_cast<BYTE>(w));
    bytes.push_back(static_cast<BYTE>(w >> 8));
}

// Low byte first as well. The cast to DWORD comes before the shift so that negative values are
// shifted as plain bits: -1 gives FF FF FF FF, and 0xC0C0C0 gives C0 C0 C0 00.
void PutLong(std::vector<BYTE>& bytes, LONG n)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i)));
}

// A new-class record (schema 1) and then the fields.
std::vector<BYTE> ArrowRecord(const char* pszClass, const std::vector<LONG>& fields)
{
    // The archive's form for a class met for the first time: the tag 0xFFFF, the schema, the
    // length of the name, then the name without a closing zero. For CFOSolidTriArrowObject that is
    // 6 + 22 = 28 bytes ahead of the fields.
    std::vector<BYTE> bytes;
    PutWord(bytes, 0xFFFF);
    PutWord(bytes, 1);
    PutWord(bytes, static_cast<WORD>(std::strlen(pszClass)));
    bytes.insert(bytes.end(), pszClass, pszClass + std::strlen(pszClass));
    for (LONG n : fields)
        PutLong(bytes, n);
    return bytes;
}

// Length 12, width 7, tip (100, 50), base (40, 50), back 0x00C0C0C0, transparent back, pen
// width 2, line 0x000000FF, no null pen, pen style 2, fill style 3, reserved 3, fill
// 0x0000FF00; then the outline count and points.
std::vector<LONG> ArrowFields(const std::vector<POINT>& outline)
{
    // Fifteen fixed values come first, so the outline count is at index 15 and the points start at
    // index 16. The bad-count test overwrites index 15 and depends on this layout.
    std::vector<LONG> fields = {12, 7, 100, 50, 40, 50, 0xC0C0C0, 1, 2, 0xFF, 0, 2, 3, 3, 0xFF00,
                                static_cast<LONG>(outline.size())};
    for (const POINT& pt : outline) {
        fields.push_back(pt.x);
        fields.push_back(pt.y);
    }
    return fields;
}

// The archive creates the object from the class name in the record, so the caller gets the stored
// class behind a base pointer and owns it. Exceptions from the load pass through to the test.
ArrowPtr ReadArrow(const std::vector<BYTE>& bytes)
{
    CFOBaseEndObject* pArrow = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> pArrow; });
    return ArrowPtr(pArrow);
}

// Returns a copy, so a test can keep an outline and compare it after the arrow has been changed. A
// null buffer, which is what an arrow without points has, becomes an empty vector.
std::vector<POINT> OutlineOf(CFOBaseEndObject& arrow)
{
    const POINT* p = arrow.GetOutlineBuffer();
    return p ? std::vector<POINT>(p, p + arrow.GetOutlineCount()) : std::vector<POINT>();
}

// Comparing outlines as text makes a failed EXPECT_EQ print the coordinates of both sides, and a
// difference in the number of points shows up as well.
std::string Describe(const std::vector<POINT>& points)
{
    std::string s;
    for (const POINT& pt : points)
        s += "(" + std::to_string(pt.x) + "," + std::to_string(pt.y) + ") ";
    return s;
}

}  // namespace

// --- Storage

TEST(FigureArrowRecord, HandMadeRecordReadsBackAndWritesByteIdentical)
{
    // The points fit the other fields: with length 12 and width 7 the back lies at 100 - 12 = 88
    // and the sides at 50 + 7 = 57 and 50 - 7 = 43.
    const std::vector<POINT> outline = {{100, 50}, {88, 57}, {88, 43}};
    const std::vector<LONG> fields = ArrowFields(outline);
    const std::vector<BYTE> bytes = ArrowRecord("CFOSolidTriArrowObject", fields);
    // The head is three words and the name. What follows must be 16 values of 4 bytes, 64 in all,
    // plus 3 points of 8 bytes, 24 in all, which makes 88.
    const std::size_t nHead = 6 + std::strlen("CFOSolidTriArrowObject");
    ASSERT_EQ(bytes.size() - nHead, 88u);

    ArrowPtr pArrow = ReadArrow(bytes);
    ASSERT_TRUE(pArrow);
    ASSERT_STREQ(pArrow->GetRuntimeClass()->m_lpszClassName, "CFOSolidTriArrowObject");
    EXPECT_EQ(pArrow->m_nLength, 12);
    EXPECT_EQ(pArrow->m_nWidth, 7);
    EXPECT_EQ(pArrow->m_ptTip, CPoint(100, 50));
    EXPECT_EQ(pArrow->m_ptBase, CPoint(40, 50));
    EXPECT_EQ(pArrow->m_crBack, COLORREF(0xC0C0C0));
    EXPECT_TRUE(pArrow->m_bTransparentBack);
    EXPECT_EQ(pArrow->m_nPenWidth, 2);
    EXPECT_EQ(pArrow->m_crLine, COLORREF(0xFF));
    EXPECT_FALSE(pArrow->m_bNullPen);
    EXPECT_EQ(pArrow->m_nPenStyle, 2);
    EXPECT_EQ(pArrow->m_nFillStyle, 3);
    EXPECT_EQ(pArrow->m_nReserved, 3);
    EXPECT_EQ(pArrow->m_crFill, COLORREF(0xFF00));
    EXPECT_EQ(pArrow->m_nTransparency, 255);  // never stored
    EXPECT_EQ(Describe(OutlineOf(*pArrow)), Describe(outline));
    EXPECT_EQ(pArrow->GetDrawFillColor(), COLORREF(0xFF00));  // fill style 3 takes the fill colour

    // WriteObject puts the class record in front of the fields, so this compares the head as well
    // as the body.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(pArrow.get()); }), bytes);
}

TEST(FigureArrowRecord, CountZeroReadsNoPointsAndBadCountsThrow)
{
    ArrowPtr pEmpty = ReadArrow(ArrowRecord("CFOSolidTriArrowObject", ArrowFields({})));
    ASSERT_TRUE(pEmpty);
    EXPECT_EQ(pEmpty->GetOutlineCount(), 0);
    EXPECT_EQ(pEmpty->GetOutlineBuffer(), nullptr);

    struct Case {
        LONG nCount;
        const char* what;
    };
    // The record really holds three points, 24 bytes. A count of 4 would need 32, one point more
    // than there is, and 0x7FFFFFFF points of 8 bytes would not even have a size that fits in 32
    // bits. The exception type is part of the rule: running out of memory instead of raising
    // CArchiveException would fail here too.
    for (const Case c : {Case{-1, "negative"}, Case{4, "past the bytes left"}, Case{0x7FFFFFFF, "huge"}}) {
        std::vector<LONG> fields = ArrowFields({{1, 2}, {3, 4}, {5, 6}});
        fields[15] = c.nCount;
        EXPECT_THROW(ReadArrow(ArrowRecord("CFOSolidTriArrowObject", fields)), CArchiveException) << c.what;
    }
}

// The parameter picks the sort of damage, so each sort runs and reports as a test of its own.
class FigureArrowDamage : public testing::TestWithParam<damage::Kind> {};

TEST_P(FigureArrowDamage, DamagedRecordsReadOrThrow)
{
    // The class is style 33, whose nine points are the longest outline in the point count table
    // below, which gives the sweep a long body to damage.
    const std::vector<BYTE> good =
        ArrowRecord("CFOBiNormalCrossArrowObject",
                    ArrowFields({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}, {17, 18}}));
    // The reader tells the sweep whether an object came back. It lets exceptions out, since for a
    // damaged record a throw is as good an answer as an object.
    damage::Sweep(
        [](const std::vector<BYTE>& bytes) -> BOOL {
            ArrowPtr pArrow = ReadArrow(bytes);
            return pArrow != nullptr;
        },
        good, GetParam(), 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FigureArrowDamage,
                         testing::Values(damage::Kind::kCuts, damage::Kind::kFlips, damage::Kind::kHeadWords,
                                         damage::Kind::kBodyWords));

TEST(FigureArrowRecord, FileRoundTripAndFailedLoadLeavesTheObject)
{
    TempFolder folder;
    const std::string path = folder / "arrow.bin";
    const CString strPath = CString::FromUtf8(path);
    ArrowPtr pArrow(FONewArrowObject(33));
    pArrow->m_nFillStyle = 2;
    pArrow->SetDirectionPointsXY(100, 50, 0, 50);
    ASSERT_TRUE(pArrow->SaveToFile(strPath));

    ArrowPtr pBack(FONewArrowObject(33));
    // The value differs from the default 255 on purpose. Transparency is not in the record, so a
    // load has to leave it at 100 rather than reset it.
    pBack->m_nTransparency = 100;
    ASSERT_TRUE(pBack->LoadFromFile(strPath));
    EXPECT_EQ(pBack->m_nFillStyle, 2);
    EXPECT_EQ(Describe(OutlineOf(*pBack)), Describe(OutlineOf(*pArrow)));
    EXPECT_EQ(pBack->m_nTransparency, 100);

    // Cut short: FALSE, the object as it was.
    QFile file(QString::fromStdString(path));
    // ReadWrite without Truncate keeps the contents, so the resize leaves the first 30 bytes of a
    // real record. The file is closed again before the load, so that the load sees the shortened
    // file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(30));
    file.close();
    // A different style with its own outline and the default length 8, so any field taken over
    // from the broken file would show. The load has to succeed as a whole or change nothing.
    ArrowPtr pKept(FONewArrowObject(5));
    pKept->SetDirectionPointsXY(10, 10, 0, 10);
    const std::string before = Describe(OutlineOf(*pKept));
    EXPECT_FALSE(pKept->LoadFromFile(strPath));
    EXPECT_EQ(Describe(OutlineOf(*pKept)), before);
    EXPECT_EQ(pKept->m_nLength, 8);
    EXPECT_FALSE(pKept->LoadFromFile(CString::FromUtf8(folder / "missing.bin")));

    // An empty file reads nothing.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    file.close();
    // TRUE here means that nothing went wrong, not that something was read: a caller cannot tell
    // an empty file from a full load by the result.
    EXPECT_TRUE(pKept->LoadFromFile(strPath));
    EXPECT_EQ(Describe(OutlineOf(*pKept)), before);
}

// --- Outlines

TEST(FigureArrowOutline, StylesBuildTheirPointsFromTipBaseLengthAndWidth)
{
    struct Case {
        int nStyle;
        CPoint tip, base;
        std::vector<POINT> expected;
    };
    // Most cases point along +x with length 8 and width 4. Style 1 then has its tip at 100, its
    // back at 100 - 8 = 92, its sides at 50 + 4 and 50 - 4, and the middle of the back as its last
    // point. Styles 2 and 3 sweep their sides back two lengths, to 84, with the notch at 92.
    const CPoint left(0, 50), tip(100, 50);
    // Point order counts, not just position. For a direction (dx, dy) the first side is offset by
    // (-dy, dx) times the width: +y when pointing along +x, -x when pointing along +y, -y when
    // pointing along -x. In the last case the distance is 2^31, one more than an int holds, so it
    // must not be taken in int. Floats just below 2^30 are 64 apart, so 2^30 - 16 rounds back to
    // 2^30.
    const Case cases[] = {
        {1, tip, left, {{100, 50}, {92, 54}, {92, 46}, {92, 50}}},
        {2, tip, left, {{100, 50}, {84, 54}, {92, 50}, {84, 46}}},
        {3, tip, left, {{100, 50}, {84, 54}, {92, 50}, {84, 46}}},
        {1, CPoint(50, 100), CPoint(50, 0), {{50, 100}, {46, 92}, {54, 92}, {50, 92}}},
        {3, CPoint(50, 100), CPoint(50, 0), {{50, 100}, {46, 84}, {50, 92}, {54, 84}}},
        {4, tip, left, {{100, 50}, {92, 54}, {92, 46}}},
        {6, tip, left, {{92, 50}, {100, 54}, {100, 46}}},
        {8, tip, left, {{92, 54}, {92, 46}, {100, 46}, {100, 54}}},
        {10, tip, left, {{100, 50}}},
        {12, tip, left, {{100, 50}, {96, 54}, {92, 50}, {96, 46}}},
        {17, tip, left, {{97, 54}, {97, 46}, {95, 54}, {95, 46}, {92, 54}, {92, 46}, {92, 50}}},
        {20, tip, left, {{92, 50}, {100, 54}, {100, 46}, {88, 50}}},
        {33, tip, left, {{100, 50}, {92, 54}, {92, 46}, {94, 50}, {88, 54}, {88, 46}, {86, 53}, {86, 47}, {92, 50}}},
        // Tip on the base: atan2(0, 0) is 0, so the arrow points along +x.
        {1, tip, tip, {{100, 50}, {92, 54}, {92, 46}, {92, 50}}},
        // From the right: mirrored.
        {1, CPoint(0, 50), CPoint(100, 50), {{0, 50}, {8, 46}, {8, 54}, {8, 50}}},
        // Tip and base further apart than an int spans: still along +x (the x values collapse to
        // 2^30 in single precision; the sides show the direction).
        {3, CPoint(0x40000000, 50), CPoint(-0x40000000, 50),
         {{0x40000000, 50}, {0x40000000, 54}, {0x40000000, 50}, {0x40000000, 46}}},
    };
    for (const Case& c : cases) {
        ArrowPtr pArrow(FONewArrowObject(c.nStyle));
        ASSERT_TRUE(pArrow);
        // These are the factory's own sizes. An arrow held by an owner gets others from Refresh,
        // for example width 6 for a line of width 1, so the expected points hold for free-standing
        // arrows.
        EXPECT_EQ(pArrow->m_nLength, 8);
        EXPECT_EQ(pArrow->m_nWidth, 4);
        pArrow->SetDirectionPoints(c.tip, c.base);
        EXPECT_EQ(Describe(OutlineOf(*pArrow)), Describe(c.expected)) << "style " << c.nStyle;
    }
}

TEST(FigureArrowOutline, EveryStyleHasItsFixedPointCount)
{
    // Indexed by style, with a filler at 0. Styles 10 and 11 have a single point because their
    // circle is not part of the outline.
    const int counts[kFOArrowStyleCount + 1] = {0, 4, 4, 4, 3, 3, 3, 3, 4, 4, 1, 1, 4, 4, 3, 3, 5, 7, 3, 5, 4,
                                                4, 3, 5, 7, 5, 3, 5, 7, 5, 6, 6, 6, 9, 4, 4, 4, 4, 5, 3};
    for (int nStyle = 1; nStyle <= kFOArrowStyleCount; ++nStyle) {
        ArrowPtr pArrow(FONewArrowObject(nStyle));
        pArrow->SetDirectionPointsXY(30, 40, 10, 20);
        EXPECT_EQ(pArrow->GetOutlineCount(), counts[nStyle]) << "style " << nStyle;
    }
}

TEST(FigureArrowOutline, RoundCoordRoundsItsSinglePrecisionValueHalfAway)
{
    struct Case {
        double d;
        int n;
    };
    // 0.49999999999 shows the step through single precision: the nearest float is exactly 0.5,
    // which then rounds up to 1, whereas rounding the double itself would give 0. -2.5 gives -3
    // because halves move away from zero, not upwards.
    for (const Case c : {Case{2.5, 3}, Case{-2.5, -3}, Case{2.4, 2}, Case{-2.6, -3}, Case{0.49999999999, 1},
                         Case{7.0, 7}}) {
        EXPECT_EQ(CFOBaseEndObject::RoundCoord(c.d), c.n) << c.d;
    }
}

TEST(FigureArrowOutline, CloneIsAPlainObjectWhoseOutlineStays)
{
    ArrowPtr pArrow(FONewArrowObject(5));
    pArrow->SetDirectionPointsXY(100, 50, 0, 50);
    ArrowPtr pClone(pArrow->Clone());
    ASSERT_TRUE(pClone);
    EXPECT_STREQ(pClone->GetRuntimeClass()->m_lpszClassName, "CFOBaseEndObject");
    const std::string before = Describe(OutlineOf(*pArrow));
    EXPECT_EQ(Describe(OutlineOf(*pClone)), before);
    // The clone has lost its style's class, and with it the code that builds points. New direction
    // points therefore move its tip and base, while the copied outline stays where it was.
    pClone->SetDirectionPointsXY(0, 0, 50, 50);
    EXPECT_EQ(Describe(OutlineOf(*pClone)), before);
    EXPECT_EQ(pClone->m_ptTip, CPoint(0, 0));

    // A one-point outline: the circle is no part of the hit area.
    ArrowPtr pRound(FONewArrowObject(11));
    pRound->SetDirectionPointsXY(100, 50, 0, 50);
    CFOArea area;
    pRound->AppendOutline(&area);
    EXPECT_EQ(pRound->GetOutlineCount(), 1);
    EXPECT_FALSE(area.HitTest(95, 50, 1));
}

// --- The factory and the owner

TEST(FigureArrowFactory, StylesMakeExactlyTheirClasses)
{
    FigArrowOwner owner;
    for (int nStyle = 1; nStyle <= kFOArrowStyleCount; ++nStyle) {
        owner.SetEndArrowType(nStyle);
        CFOBaseEndObject* pArrow = owner.arrows.Get(FOArrowEnds::kEnd);
        ASSERT_TRUE(pArrow) << nStyle;
        EXPECT_STREQ(pArrow->GetRuntimeClass()->m_lpszClassName, kArrowClassNames[nStyle]);
        EXPECT_TRUE(pArrow->IsKindOf(RUNTIME_CLASS(CFOBaseEndObject)));
        // The flag lives in the runtime class. The schema is written to the archive as a word,
        // which drops the flag and leaves the 1 that ArrowRecord writes.
        EXPECT_EQ(pArrow->GetRuntimeClass()->m_wSchema, 1u | VERSIONABLE_SCHEMA);
        // -5 is no value these tests set, so a call that reports success without filling in the
        // number is noticed.
        int nStored = -5;
        ASSERT_TRUE(owner.GetPropInt(nStored, P_ID_ENDARROW));
        EXPECT_EQ(nStored, nStyle);
    }
    // 0 and -1 lie below the first style and 40 lies just past the last. Each round first sets
    // style 7, so the null afterwards shows that the old head was removed and not that there never
    // was one. The property keeps the number as given, without clamping it.
    for (int nStyle : {0, -1, 40}) {
        owner.SetStartArrowType(7);
        ASSERT_TRUE(owner.arrows.Get(FOArrowEnds::kStart));
        owner.SetStartArrowType(nStyle);
        EXPECT_EQ(owner.arrows.Get(FOArrowEnds::kStart), nullptr) << nStyle;
        int nStored = -5;
        ASSERT_TRUE(owner.GetPropInt(nStored, P_ID_STARTARROW));
        EXPECT_EQ(nStored, nStyle);
    }
}

TEST(FigureArrowFactory, RefreshSizesTheArrowsFromTheLineWidth)
{
    struct Case {
        int nLineWidth;
        int nLength, nWidth;
    };
    for (const Case c : {Case{1, 8, 6}, Case{3, 12, 8}}) {
        FigArrowOwner owner;
        // The owner is set up before the arrows exist, so the values checked below have to reach
        // the heads through the type setters or the refresh.
        owner.SetLineWidth(c.nLineWidth);
        owner.SetLineColor(0x0000FF);
        owner.SetPropInt(P_ID_TRANSPARENTVALUE, 90);
        owner.SetStartArrowType(3);
        owner.SetEndArrowType(1);
        owner.UpdateCursor();
        for (FOArrowEnds::End end : {FOArrowEnds::kStart, FOArrowEnds::kEnd}) {
            CFOBaseEndObject* pArrow = owner.arrows.Get(end);
            ASSERT_TRUE(pArrow);
            EXPECT_EQ(pArrow->m_nLength, c.nLength) << c.nLineWidth;
            EXPECT_EQ(pArrow->m_nWidth, c.nWidth) << c.nLineWidth;
            EXPECT_EQ(pArrow->m_nPenWidth, c.nLineWidth);
            EXPECT_EQ(pArrow->m_crLine, COLORREF(0x0000FF));
            EXPECT_EQ(pArrow->m_nTransparency, 90);
            EXPECT_EQ(pArrow->m_crBack, COLORREF(0xFFFFFF));
        }
        // The line stops short of each arrow by its length.
        POINT points[2] = {{0, 50}, {100, 50}};
        // ShortenEnds changes the array in place. With line width 1 the ends move from 0 to 8 and
        // from 100 to 92, with width 3 to 12 and 88. A caller that still needs the true ends has
        // to keep a copy.
        owner.arrows.ShortenEnds(owner, points, 2);
        EXPECT_EQ(points[0].x, c.nLength);
        EXPECT_EQ(points[1].x, 100 - c.nLength);
    }
}

// The arrow keeps its GDI pen and brush between draws: a new line colour or width, or a hollow
// fill style read from a file, shows at the next draw.
TEST(FigureArrowFactory, TheHeadRedrawsInTheOwnersNewColourAndWidth)
{
    // The proxy is global state. Installing it here keeps the result independent of whichever test
    // ran before.
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    // A pen may be a plain or an extended one. GetLogPen answers for the plain kind; when it
    // returns 0, the width is taken from the extended record.
    const auto penWidth = [](CPen* pPen) -> int {
        LOGPEN lp{};
        if (pPen->GetLogPen(&lp))
            return lp.lopnWidth.x;
        EXTLOGPEN ext{};
        pPen->GetExtLogPen(&ext);
        return static_cast<int>(ext.elpWidth);
    };
    struct Case {
        const char* what;
        COLORREF crLine;
        int nLineWidth;
        int nFillStyle;
        COLORREF crInside;
    };
    // Colours are COLORREF values with red in the low byte, so 0x0000FF is red. Fill style 0 fills
    // the head with the line colour; fill style 1 leaves it hollow, so the white background is
    // expected inside.
    const Case cases[] = {
        {"new colour", 0x0000FF, 1, 0, 0x0000FF},
        {"new width", 0x000000, 4, 0, 0x000000},
        {"new colour and width", 0x00FF00, 3, 0, 0x00FF00},
        {"hollow fill style", 0x0000FF, 1, 1, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        FigArrowOwner owner;
        owner.SetEndArrowType(3);
        owner.UpdateCursor();
        CImageDC dc(120, 100);
        POINT points[2] = {{0, 50}, {100, 50}};
        owner.arrows.Draw(&dc, points, 2);  // pen and brush now cached in black, width 1
        CFOBaseEndObject* pArrow = owner.arrows.Get(FOArrowEnds::kEnd);
        ASSERT_TRUE(pArrow);
        // Set on the arrow directly, as a load from a file would do it, so no setter gets a chance
        // to drop the cached brush.
        pArrow->m_nFillStyle = c.nFillStyle;
        owner.SetLineColor(c.crLine);
        owner.SetLineWidth(c.nLineWidth);
        owner.UpdateCursor();
        // It has to be the same object as before. A replaced arrow would start without a cached
        // pen and brush, and the checks below would pass without testing anything.
        ASSERT_EQ(owner.arrows.Get(FOArrowEnds::kEnd), pArrow) << c.what;
        // Wipes the first, black drawing, which would otherwise show through the hollow head.
        dc.FillSolidRect(0, 0, 120, 100, 0xFFFFFF);
        owner.arrows.Draw(&dc, points, 2);
        dc.Flush();
        // The pixel lies on the axis of the head, 4 behind the tip at 100 and in front of the
        // notch, which is at 92 for line width 1. It shows the fill and not the outline.
        const QRgb px = dc.GetImage()->pixel(96, 50);
        EXPECT_EQ(RGB(qRed(px), qGreen(px), qBlue(px)), c.crInside) << c.what;
        EXPECT_EQ(penWidth(pArrow->GetPen(&dc)), c.nLineWidth) << c.what;
        LOGPEN lp{};
        EXTLOGPEN ext{};
        // The comma makes GetExtLogPen fill ext before elpColor is read.
        const COLORREF crPen = pArrow->GetPen(&dc)->GetLogPen(&lp) ? lp.lopnColor
                               : (pArrow->GetPen(&dc)->GetExtLogPen(&ext), ext.elpColor);
        EXPECT_EQ(crPen, c.crLine) << c.what;
    }
}

TEST(FigureArrowFactory, CopiedOwnerHoldsNewArrowsThatFollowItsEnds)
{
    FigArrowOwner owner;
    owner.SetStartArrowType(5);
    owner.SetEndArrowType(24);
    owner.UpdateCursor();
    std::unique_ptr<FigArrowOwner> pCopy(static_cast<FigArrowOwner*>(owner.Copy()));
    for (FOArrowEnds::End end : {FOArrowEnds::kStart, FOArrowEnds::kEnd}) {
        ASSERT_TRUE(pCopy->arrows.Get(end));
        // Besides being distinct, the copy's heads already have their class and size, although
        // UpdateCursor was not called on the copy.
        EXPECT_NE(pCopy->arrows.Get(end), owner.arrows.Get(end));
        EXPECT_EQ(pCopy->arrows.Get(end)->GetRuntimeClass(), owner.arrows.Get(end)->GetRuntimeClass());
        EXPECT_EQ(pCopy->arrows.Get(end)->m_nLength, 8);
    }
    const POINT moved[2] = {{0, 200}, {100, 300}};
    CImageDC dc(20, 20);
    // Draw takes the ends from the array passed in, not from the owner's own points, and sets tip
    // and base from it. The owner is drawn second and the checks come after both draws, so a
    // shared head would show the owner's points in the copy. For the end arrow the tip is the
    // second point and the base the first.
    pCopy->arrows.Draw(&dc, moved, 2);
    owner.arrows.Draw(&dc, owner.GetPointArray(), 2);
    EXPECT_EQ(pCopy->arrows.Get(FOArrowEnds::kStart)->m_ptTip, CPoint(0, 200));
    EXPECT_EQ(pCopy->arrows.Get(FOArrowEnds::kEnd)->m_ptTip, CPoint(100, 300));
    EXPECT_EQ(pCopy->arrows.Get(FOArrowEnds::kEnd)->m_ptBase, CPoint(0, 200));
    EXPECT_EQ(owner.arrows.Get(FOArrowEnds::kEnd)->m_ptTip, CPoint(100, 50));

    // The hit area takes in the arrow heads; storage keeps the classes.
    CFOArea area;
    // The start triangle has its tip at (0, 50) and its back at x = 8 with sides 6 away from the
    // axis. At x = 3 it reaches 3 / 8 * 6 = 2.25 to each side, so y = 51 is inside.
    owner.arrows.AppendHitArea(area, owner.GetPointArray(), 2);
    EXPECT_TRUE(area.HitTest(3, 51, 0));  // inside the start triangle
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { owner.arrows.Serialize(ar); });
    // This owner never had a type set, so its heads can come from nowhere but the archive.
    FigArrowOwner back;
    LoadBytes(bytes, [&](CArchive& ar) { back.arrows.Serialize(ar); });
    ASSERT_TRUE(back.arrows.Get(FOArrowEnds::kStart) && back.arrows.Get(FOArrowEnds::kEnd));
    EXPECT_STREQ(back.arrows.Get(FOArrowEnds::kStart)->GetRuntimeClass()->m_lpszClassName, "CFOSolidTriArrowObject");
    EXPECT_STREQ(back.arrows.Get(FOArrowEnds::kEnd)->GetRuntimeClass()->m_lpszClassName, "CFORounTriCrossArrowObject");
}

// --- Pixels

TEST(FigureArrowPixels, TheThirtyNineStylesMatchTheirReference)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    constexpr int kCell = 48;
    // Eight columns and five rows give 40 cells for 39 styles; the last one stays white.
    CImageDC dc(8 * kCell, 5 * kCell);
    dc.FillSolidRect(0, 0, 8 * kCell, 5 * kCell, 0xFFFFFF);
    FigArrowOwner owner;
    owner.SetLineColor(0x804000);
    for (int nStyle = 1; nStyle <= kFOArrowStyleCount; ++nStyle) {
        // Style 10, for instance, has index 9 and lands in column 1, row 1, at (48, 48).
        const int x = (nStyle - 1) % 8 * kCell, y = (nStyle - 1) / 8 * kCell;
        owner.SetEndArrowType(nStyle);
        owner.UpdateCursor();
        // A slanted line, from the lower left of the cell up to the right, so that the rotation of
        // the outlines is part of the picture.
        POINT points[2] = {{x + 4, y + kCell - 6}, {x + kCell - 12, y + 14}};
        CFOBaseEndObject* pArrow = owner.arrows.Get(FOArrowEnds::kEnd);
        ASSERT_TRUE(pArrow);
        // Set after the type, because choosing a type puts a new arrow into the slot. Every third
        // style uses fill style 2 with its own fill colour, the others fill style 0.
        pArrow->m_nFillStyle = nStyle % 3 == 0 ? 2 : 0;
        pArrow->m_crFill = 0x40C0FF;
        // ShortenEnds works on this copy, which is used for the line. The heads need the full
        // ends, or their tips would sit one length too far back.
        POINT line[2] = {points[0], points[1]};
        owner.arrows.ShortenEnds(owner, line, 2);
        dc.MoveTo(line[0]);
        dc.LineTo(line[1]);
        owner.arrows.Draw(&dc, points, 2);
    }
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + "/tests/data/shapes/figures",
                                     "arrow_styles.png");
}

TEST(FigureArrowPixels, UnderTheGdiPlusProxyAlphaReturnsTo255)
{
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CFOPGDIPlusProxy));
    ASSERT_TRUE(proxy.Installed());
    auto* pProxy = dynamic_cast<CFOPGDIPlusProxy*>(FOGetVisualProxy());
    ASSERT_TRUE(pProxy);
    CImageDC dc(60, 60);
    dc.FillSolidRect(0, 0, 60, 60, 0xFFFFFF);
    for (int nStyle = 1; nStyle <= kFOArrowStyleCount; ++nStyle) {
        ArrowPtr pArrow(FONewArrowObject(nStyle));
        pArrow->m_nTransparency = 128;
        pArrow->SetDirectionPointsXY(40, 30, 0, 30);
        pArrow->Draw(&dc);
        // Alpha belongs to the shared proxy, not to the arrow. Left at 128, it would make whatever
        // is drawn next half transparent as well, so every style has to put it back.
        EXPECT_EQ(pProxy->GetDrawAlpha(), 255) << "style " << nStyle;
    }
    // A half-transparent black segment over white leaves grey.
    ArrowPtr pArrow(FONewArrowObject(39));
    pArrow->m_nTransparency = 128;
    // A new image, because the first one already carries 39 arrows on top of each other at this
    // spot.
    CImageDC fresh(60, 60);
    fresh.FillSolidRect(0, 0, 60, 60, 0xFFFFFF);
    pArrow->SetDirectionPointsXY(40, 30, 0, 30);
    pArrow->Draw(&fresh);
    fresh.Flush();
    const QRgb c = fresh.GetImage()->pixel(40, 30);
    // Black at 128 of 255 over white gives about 127. The bounds are wide because smoothing at the
    // edge can lighten the pixel, yet they still rule out both solid black and untouched white.
    EXPECT_GT(qRed(c), 60);
    EXPECT_LT(qRed(c), 200);
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
}
