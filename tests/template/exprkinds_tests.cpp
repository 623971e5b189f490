// Expression kinds that make their own value: constants, dates, times, serials, random texts.
#include "express/pxexpresskinds.h"
#include "../support/u8text.h"
#include "express_test_support.h"
#include "express/pxexpresssources.h"
#include "manager/extabmodelmanager.h"

#include "archive.h"
#include "datetime.h"
#include "file.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A fixed clock and a scripted random source for the duration of a test.
class ExprKindsTest : public ::testing::Test {
protected:
    // The clock keeps its own copy of the moment, so it stands still until the next call. A test
    // that gives only a date runs at 10:00:00, far from midnight.
    void SetNow(int y, int m, int d, int h = 10, int mi = 0, int s = 0)
    {
        const COleDateTime now(y, m, d, h, mi, s);
        PXSetExpressClock([now] { return now; });
    }
    // Replaces the script and starts it from its first value, also in the middle of a test. The
    // list must hold at least one value, because the index is taken modulo its size: after the
    // last value the script begins again.
    void SetRandom(std::vector<int> values)
    {
        m_values = std::move(values);
        m_next = 0;
        // The source reads the members through this fixture and does not copy them, so it must not
        // outlive the test object.
        PXSetExpressRandom([this] {
            const int v = m_values[m_next % m_values.size()];
            ++m_next;
            return v;
        });
    }
    void TearDown() override
    {
        // Both sources are global to the expressions. The random one points into this fixture, so
        // it has to be taken out before the fixture is destroyed, or a later draw would read freed
        // members.
        PXSetExpressClock({});
        PXSetExpressRandom({});
    }
    std::vector<int> m_values;
    size_t m_next = 0;
};

// Stores the object into memory and loads the bytes into a new one of the same type. The caller
// owns the result, which the tests put into a unique_ptr. T needs a default constructor, and its
// defaults show through wherever a field is not stored.
template <class T>
T* RoundTripKind(T& src)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        src.Serialize(ar);
        // Closing hands the archive's buffered bytes to the file. This must come before the seek
        // to the beginning and the load below.
        ar.Close();
    }
    file.SeekToBegin();
    auto* p = new T;
    CArchive ar(&file, CArchive::load);
    p->Serialize(ar);
    return p;
}

// One row: the settings of a serial, the record asked for and the text wanted. Direction 1 counts
// up and 0 counts down. Fill 0 pads with zeros, 1 with spaces, and 2 leaves the number bare.
// Start, limit and restart are texts because the expression holds them as texts.
struct SerialCase {
    const char* start;
    int direction;
    int repeat;
    int step;
    const char* limit;
    const char* restart;
    int fill;
    int record;
    const char* expected;
};

// The number is start plus or minus step times the index, where the index is record / repeat in
// whole numbers. Start 100, down, step 5, record 2 gives 100 - 2 * 5 = 90; repeat 3 gives records
// 3 to 5 the index 1, so they share the number 2.
TEST_F(ExprKindsTest, SerialTable)
{
    // With step 1 the wrapped rows fit restart plus index modulo limit: limit 10, restart 5 and
    // index 11 give 5 + 1 = 6. With the largest limit, index 1 and restart 0 give 0 + 1 = 1.
    // Padding goes in front of the sign, so 1 - 5 = -4 filled to eight places reads 000000-4.
    const SerialCase cases[] = {
        {"1", 1, 1, 1, "2147483647", "0", 0, 0, "00000001"},
        {"1", 1, 1, 1, "2147483647", "0", 0, 41, "00000042"},
        {"100", 0, 1, 5, "2147483647", "0", 0, 2, "00000090"},
        {"100", 0, 1, 5, "2147483647", "0", 2, 2, "90"},
        {"100", 0, 1, 5, "2147483647", "0", 1, 2, "      90"},
        {"1", 1, 3, 1, "2147483647", "0", 2, 2, "1"},
        {"1", 1, 3, 1, "2147483647", "0", 2, 3, "2"},
        {"1", 1, 3, 1, "2147483647", "0", 2, 5, "2"},
        {"1", 1, 1, 1, "10", "1", 2, 9, "10"},
        {"1", 1, 1, 1, "10", "1", 2, 10, "1"},
        {"1", 1, 1, 1, "10", "1", 2, 11, "2"},
        {"1", 1, 1, 1, "10", "1", 2, 20, "1"},
        // Past the limit the count goes on from the restart value, not from the start.
        {"1", 1, 1, 1, "10", "5", 2, 10, "5"},
        {"1", 1, 1, 1, "10", "5", 2, 11, "6"},
        {"1", 0, 1, 1, "2147483647", "0", 0, 5, "000000-4"},
        // The wrap counts the numbers given, not the records: two records to a number.
        {"1", 1, 2, 1, "3", "1", 2, 5, "3"},
        {"1", 1, 2, 1, "3", "1", 2, 6, "1"},
        {"1", 1, 2, 1, "3", "1", 2, 9, "2"},
        // Counting down from above the limit wraps downwards from the restart value.
        {"20", 0, 1, 2, "10", "50", 2, 3, "44"},
        // One past the largest number wraps instead of turning negative.
        {"2147483647", 1, 1, 1, "2147483647", "0", 2, 1, "1"},
        // A limit of 0 or less is no limit.
        {"1", 1, 1, 1, "0", "5", 2, 7, "8"},
        {"1", 1, 1, 1, "-3", "5", 2, 7, "8"},
        // Texts read as integers: sign and digits only.
        {"+7x", 1, 1, 1, "2147483647", "0", 2, 0, "7"},
        {"abc", 1, 1, 1, "2147483647", "0", 2, 0, "0"},
        {"1e3", 1, 1, 1, "2147483647", "0", 2, 0, "1"},
    };
    for (const auto& c : cases) {
        // A new object for each row, since Compute may write a corrected setting back into the
        // object.
        CPXExpressSerial s;
        s.m_strStart = CString::FromUtf8(c.start);
        s.m_nDirection = c.direction;
        s.m_nRepeat = c.repeat;
        s.m_nStep = c.step;
        s.m_strLimit = CString::FromUtf8(c.limit);
        s.m_strRestart = CString::FromUtf8(c.restart);
        s.m_nFill = c.fill;
        EXPECT_EQ(U8(s.Compute(c.record)), c.expected) << c.start << " record " << c.record;
    }
}

// The record is divided by the repeat, so 0 cannot be used as it stands. Compute raises it to 1 in
// the object itself, and record 4 then gives 1 + 4 = 5.
TEST_F(ExprKindsTest, SerialRepeatBelowOneIsRaisedAndStored)
{
    CPXExpressSerial s;
    s.m_nRepeat = 0;
    EXPECT_EQ(U8(s.Compute(4)), "00000005");
    EXPECT_EQ(s.m_nRepeat, 1);
    std::unique_ptr<CPXExpressSerial> p(RoundTripKind(s));
    // Asked separately because IsEqualSettings does not look at the repeat and would hold even if
    // the wrong number had been stored.
    EXPECT_EQ(p->m_nRepeat, 1);
    EXPECT_TRUE(p->IsEqualSettings(&s));
}

// A stored width of two thousand million fills to a bounded length and keeps its value; the
// record still stores the width it was given.
TEST_F(ExprKindsTest, SerialWidthFromAStoredRecordIsBounded)
{
    CPXExpressSerial s;
    s.m_nWidth = 2000000000;
    s.m_nFill = 1;
    const std::string v = U8(s.Compute(41));
    // The text is cut to 65536 places in all: 65534 spaces and then the two digits of 1 + 41 = 42.
    // The padding is bounded, never the number.
    EXPECT_EQ(v.size(), 65536u);
    EXPECT_EQ(v.substr(v.size() - 3), " 42");
    std::unique_ptr<CPXExpressSerial> p(RoundTripKind(s));
    // Unlike the repeat, the width is not corrected in the object, so computing a value before
    // saving does not change what the template stores.
    EXPECT_EQ(p->m_nWidth, 2000000000);
}

// Two serials that differ only in their repeat count as equal, while a different limit makes them
// unequal. Code that uses this comparison to detect changes will not notice a new repeat.
TEST_F(ExprKindsTest, SerialEqualityIgnoresRepeat)
{
    CPXExpressSerial a, b;
    b.m_nRepeat = 4;
    EXPECT_TRUE(a.IsEqualSettings(&b));
    b.m_strLimit = u"9";
    EXPECT_FALSE(a.IsEqualSettings(&b));
    // An expression of another kind is an allowed argument and simply compares as unequal.
    CPXExpressDate d;
    EXPECT_FALSE(a.IsEqualSettings(&d));
}

// One row: today's date, the step along the records, the fixed offset, the record and the text
// wanted. Units are 0 for days, 1 for months and 2 for years. Step direction 0 goes forward and 1
// back; offset mode 0 means none, 1 forward and 2 back.
struct DateCase {
    int y, m, d;
    int perStep, stepDir, stepAmount, stepUnit;
    int offMode, offAmount, offUnit;
    int record;
    const char* expected;
};

// The step is the amount times record / perStep: with two records to a step, record 3 gives 3 / 2
// = 1 day, hence 11 March. A month or year shift keeps the day number, and if the target month
// lacks that day the text is empty: 31 January plus one month would be 31 February.
TEST_F(ExprKindsTest, DateTable)
{
    // In the row that has both shifts, record 3 first moves 10 March to 13 March, and the offset
    // of one year then makes it 13 March 2027. The row with amount -1 and two records to a step
    // takes record 5 itself as the shift and gives 15 March.
    const DateCase cases[] = {
        {2026, 3, 10, 1, 0, 0, 0, 0, 0, 0, 0, "2026-03-10"},
        {2026, 3, 10, 1, 0, 0, 0, 0, 0, 0, 7, "2026-03-10"},
        {2026, 3, 10, 2, 0, 1, 0, 0, 0, 0, 1, "2026-03-10"},
        {2026, 3, 10, 2, 0, 1, 0, 0, 0, 0, 2, "2026-03-11"},
        {2026, 3, 10, 2, 0, 1, 0, 0, 0, 0, 3, "2026-03-11"},
        {2026, 3, 10, 2, 1, 1, 0, 0, 0, 0, 4, "2026-03-08"},
        // A negative step amount: the shift is the record index.
        {2026, 3, 10, 2, 0, -1, 0, 0, 0, 0, 5, "2026-03-15"},
        {2026, 1, 31, 1, 0, 0, 0, 1, 1, 1, 0, ""},
        {2026, 3, 31, 1, 0, 0, 0, 2, 1, 1, 0, ""},
        {2026, 3, 15, 1, 0, 0, 0, 2, 3, 1, 0, "2025-12-15"},
        {2026, 11, 15, 1, 0, 0, 0, 1, 1, 1, 0, "2026-12-15"},
        {2026, 12, 15, 1, 0, 0, 0, 1, 1, 1, 0, "2027-01-15"},
        {2026, 1, 15, 1, 0, 0, 0, 2, 14, 1, 0, "2024-11-15"},
        {2026, 1, 15, 1, 0, 0, 0, 1, 25, 1, 0, "2028-02-15"},
        {2024, 2, 29, 1, 0, 0, 0, 1, 1, 2, 0, ""},
        {2024, 2, 29, 1, 0, 0, 0, 1, 4, 2, 0, "2028-02-29"},
        {2026, 3, 10, 1, 0, 1, 1, 0, 0, 0, 2, "2026-05-10"},
        // December and whole years of months: the calendar, not a year too far.
        {2026, 12, 15, 1, 0, 0, 0, 2, 12, 1, 0, "2025-12-15"},
        {2026, 12, 15, 1, 0, 0, 0, 2, 24, 1, 0, "2024-12-15"},
        {2026, 12, 15, 1, 0, 0, 0, 2, 0, 1, 0, "2026-12-15"},
        {2026, 12, 15, 1, 0, 0, 0, 1, 0, 1, 0, "2026-12-15"},
        {2026, 12, 15, 1, 0, 0, 0, 1, 12, 1, 0, "2027-12-15"},
        {2026, 1, 15, 1, 0, 0, 0, 2, 1, 1, 0, "2025-12-15"},
        {2026, 1, 15, 1, 0, 0, 0, 2, 13, 1, 0, "2024-12-15"},
        // A monthly step down the records from December.
        {2026, 12, 15, 1, 1, 1, 1, 0, 0, 0, 11, "2026-01-15"},
        {2026, 12, 15, 1, 1, 1, 1, 0, 0, 0, 12, "2025-12-15"},
        {2026, 12, 15, 1, 1, 1, 1, 0, 0, 0, 13, "2025-11-15"},
        // Per-record step, then the fixed offset.
        {2026, 3, 10, 1, 0, 1, 0, 1, 1, 2, 3, "2027-03-13"},
        // An unknown unit leaves the date alone.
        {2026, 3, 10, 1, 0, 1, 7, 0, 0, 0, 3, "2026-03-10"},
    };
    for (const auto& c : cases) {
        // The expression starts from the clock's date, so the clock has to be set before Compute.
        // The picture is left at its default, which writes year-month-day.
        SetNow(c.y, c.m, c.d);
        CPXExpressDate e;
        e.m_nRecordsPerStep = c.perStep;
        e.m_nStepDirection = c.stepDir;
        e.m_nStepAmount = c.stepAmount;
        e.m_nStepUnit = c.stepUnit;
        e.m_nOffsetMode = c.offMode;
        e.m_nOffsetAmount = c.offAmount;
        e.m_nOffsetUnit = c.offUnit;
        EXPECT_EQ(U8(e.Compute(c.record)), c.expected)
            << c.y << "-" << c.m << "-" << c.d << " record " << c.record;
    }
}

TEST_F(ExprKindsTest, DateUpperCase)
{
    SetNow(2026, 3, 10);
    CPXExpressDate e;
    e.m_strPicture = u"dd MMM yyyy";
    e.m_nUpperCase = 1;
    // The upper case applies to the finished text: the picture makes "Mar", the switch turns it
    // into "MAR", and digits are unaffected.
    EXPECT_EQ(U8(e.Compute(0)), "10 MAR 2026");
}

// Units here are 0 for seconds, 1 for minutes and 2 for hours. The start is 22:15:30, and a shift
// may cross midnight either way: 30 hours on gives 04:15:30, 23 hours back gives 23:15:30, and
// three steps of 10 seconds give 22:16:00.
TEST_F(ExprKindsTest, TimeTable)
{
    struct TimeCase {
        int offMode, offAmount, offUnit;
        int stepAmount, stepUnit, record;
        const char* picture;
        const char* expected;
    };
    // In the last two rows the step is 2000000000 * 2000000000 = 4 * 10^18 hours or minutes.
    // Counted in seconds that is beyond even a 64-bit integer, so the shift must be bounded before
    // it is converted. The result is an empty text, not a wrong time.
    const TimeCase cases[] = {
        {0, 0, 0, 0, 0, 0, "HH:mm:ss", "22:15:30"},
        {1, 90, 1, 0, 0, 0, "HH:mm:ss", "23:45:30"},
        {1, 30, 2, 0, 0, 0, "HH:mm:ss", "04:15:30"},
        {2, 23, 2, 0, 0, 0, "HH:mm:ss", "23:15:30"},
        {0, 0, 0, 10, 0, 3, "HH:mm:ss", "22:16:00"},
        {0, 0, 0, 1, 2, 2, "HH:mm:ss", "00:15:30"},
        // A step of a stored record far past what the calendar holds makes no time.
        {0, 0, 0, 2000000000, 2, 2000000000, "HH:mm:ss", ""},
        {0, 0, 0, 2000000000, 1, 2000000000, "HH:mm:ss", ""},
    };
    for (const auto& c : cases) {
        SetNow(2026, 3, 10, 22, 15, 30);
        CPXExpressTime t;
        t.m_nOffsetMode = c.offMode;
        t.m_nOffsetAmount = c.offAmount;
        t.m_nOffsetUnit = c.offUnit;
        t.m_nStepAmount = c.stepAmount;
        t.m_nStepUnit = c.stepUnit;
        t.m_strPicture = CString::FromUtf8(c.picture);
        EXPECT_EQ(U8(t.Compute(c.record)), c.expected) << c.offAmount << " " << c.stepAmount;
    }
}

// Sets most fields away from plain zeros and ones, so that a field lost on storing or cloning
// would show up in the comparison with the source.
TEST_F(ExprKindsTest, DateRecordKeepsEveryFieldAndOldLayoutKeepsStepDefaults)
{
    CPXExpressTime t;
    t.SetName(u"When");
    t.m_nOption1 = 5;
    t.m_nOffsetMode = 2;
    t.m_nOffsetAmount = 3;
    t.m_nOffsetUnit = 1;
    t.m_nUpperCase = 1;
    t.m_strPicture = u"hh tt";
    t.m_nRecordsPerStep = 4;
    t.m_nStepDirection = 1;
    t.m_nStepAmount = 6;
    t.m_nStepUnit = 2;
    std::unique_ptr<CPXExpressTime> p(RoundTripKind(t));
    EXPECT_TRUE(p->IsEqualSettings(&t));
    // Compared separately from the settings; the equality of two constants further down shows that
    // there a name makes no difference.
    EXPECT_EQ(U8(p->GetName()), "When");
    std::unique_ptr<CPXExpressTime> c(static_cast<CPXExpressTime*>(t.Clone()));
    EXPECT_TRUE(c->IsEqualSettings(&t));
    // The clone has its own fields: the change reaches only the copy, and this option does count
    // in the comparison.
    c->m_nOption2 = 1;
    EXPECT_FALSE(c->IsEqualSettings(&t));
    CPXExpressDate d;
    EXPECT_FALSE(d.IsEqualSettings(&t));
}

// Each kind's part of the stored record, field by field after the common head, as the
// program that wrote older templates reads it.
TEST_F(ExprKindsTest, StoredRecordsHoldTheKindsFieldsInTheirOrder)
{
    // Works on the common base, so date and time records get the same values. Each number gives
    // its place, counted from 11, and the text stands at place 17, so two swapped fields would
    // change the order of the string below.
    const auto date = [](CPXExpressDateBase& e) {
        e.m_nOption1 = 11, e.m_nOption2 = 12, e.m_nOffsetMode = 13, e.m_nOffsetAmount = 14, e.m_nOffsetUnit = 15;
        e.m_nUpperCase = 16, e.m_strPicture = u"p", e.m_nRecordsPerStep = 18, e.m_nStepDirection = 19;
        e.m_nStepAmount = 20, e.m_nStepUnit = 21;
    };
    // The letters in fields drive the reading loop, one archive read per letter. They must match
    // the stored types exactly, since the archive carries no marks between fields and one wrong
    // letter shifts everything behind it.
    struct Case {
        const char* kind;
        std::function<CPXExpressBase*()> make;
        const char* fields;  // "i" an int, "t" a text
        const char* values;
    };
    // The constant is stored with its token unexpanded. In the serial and random rows the numbers
    // skip the places held by texts: 11 s 13 14 15 l r 18 19.
    const Case cases[] = {
        {"constant", [] { auto* p = new CPXExpressConstant; p->m_strText = u"x[A]"; return p; }, "t", "x[A]"},
        {"date", [&] { auto* p = new CPXExpressDate; date(*p); return p; }, "iiiiiitiiii",
         "11 12 13 14 15 16 p 18 19 20 21"},
        {"time", [&] { auto* p = new CPXExpressTime; date(*p); return p; }, "iiiiiitiiii",
         "11 12 13 14 15 16 p 18 19 20 21"},
        {"serial",
         [] {
             auto* p = new CPXExpressSerial;
             p->m_nOption1 = 11, p->m_strStart = u"s", p->m_nDirection = 13, p->m_nRepeat = 14, p->m_nStep = 15;
             p->m_strLimit = u"l", p->m_strRestart = u"r", p->m_nWidth = 18, p->m_nFill = 19;
             return p;
         },
         "itiiittii", "11 s 13 14 15 l r 18 19"},
        {"random",
         [] {
             auto* p = new CPXExpressRandom;
             p->m_nOption1 = 11, p->m_nOption2 = 12, p->m_nOption3 = 13, p->m_nLength = 14, p->m_nOption5 = 15;
             p->m_nUseDigits = 16, p->m_nUseLower = 17, p->m_nUseUpper = 18, p->m_nUseOwn = 19, p->m_strOwnChars = u"o";
             return p;
         },
         "iiiiiiiiit", "11 12 13 14 15 16 17 18 19 o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CPXExpressBase* pExpress = c.make();
        pExpress->SetName(u"N");
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            pExpress->Serialize(ar);
            ar << LONG(0x5EC0);  // what follows the record in the file
            ar.Close();
        }
        // Taken before Release, after which the object may be gone.
        const int nKind = pExpress->GetKind();
        pExpress->Release();
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        LONG nId = 0, nPropVersion = 0, nVersion = 0, nLayout = 0, nStoredKind = 0;
        CString strName, strReserved1, strReserved2;
        // Reads the common head by hand and in stored order, not through Serialize, so the test
        // pins the layout of the bytes and not merely that the writer and reader agree with each
        // other.
        ar >> nId >> nPropVersion >> nVersion >> nLayout >> strName >> nStoredKind >> strReserved1 >> strReserved2;
        EXPECT_EQ(nLayout, 15);
        EXPECT_EQ(nStoredKind, nKind);
        CPXValueFormat format;
        // The value format lies between the head and the kind's own fields. It has to be read here
        // so that the archive stands at the first of them.
        format.Serialize(ar);
        std::string values;
        for (const char* f = c.fields; *f; ++f) {
            if (!values.empty())
                values += ' ';
            if (*f == 'i') {
                LONG n = 0;
                ar >> n;
                values += std::to_string(n);
            } else {
                CString str;
                ar >> str;
                values += U8(str);
            }
        }
        EXPECT_EQ(values, c.values);
        LONG nNext = 0;
        ar >> nNext;
        // The number written behind the record must come next. If the kind stored one field more
        // than the row lists, that field would be read here instead.
        EXPECT_EQ(nNext, 0x5EC0) << "fields left over";
    }
}

// Records of older layouts lack the fields that came later: those keep their defaults.
TEST_F(ExprKindsTest, OlderLayoutsLeaveTheLaterFieldsAtTheirDefaults)
{
    // The numbers lie on both sides of each change: the step fields of a date come with layout 2,
    // the character pool of a random text with layout 3, and the repeat of a serial with layout
    // 11. Layout 15 is the one written now.
    for (int nLayout : {1, 2, 3, 10, 11, 15}) {
        SCOPED_TRACE(nLayout);
        // The callback writes only the fields that this layout has. The loader has to make the
        // same choice from the layout number, or it would read past the end or leave fields
        // unread.
        auto pDate = LoadLayout<CPXExpressDate>(nLayout, [&](CArchive& ar) {
            ar << LONG(1) << LONG(0) << LONG(1) << LONG(2) << LONG(0) << LONG(0) << CString(u"dd");
            if (nLayout >= 2)
                ar << LONG(3) << LONG(1) << LONG(4) << LONG(1);
        });
        EXPECT_EQ(pDate->m_nOffsetAmount, 2);
        EXPECT_EQ(U8(pDate->m_strPicture), "dd");
        EXPECT_EQ(pDate->m_nRecordsPerStep, nLayout >= 2 ? 3 : 1);
        EXPECT_EQ(pDate->m_nStepUnit, nLayout >= 2 ? 1 : 0);

        // The repeat sits in the middle of the record, between direction and step. A loader that
        // expected it in layout 10 would take the step 2 as the repeat and misread all that
        // follows, which is why the step, restart and fill are checked as well.
        auto pSerial = LoadLayout<CPXExpressSerial>(nLayout, [&](CArchive& ar) {
            ar << LONG(0) << CString(u"5") << LONG(1);
            if (nLayout > 10)
                ar << LONG(3);
            ar << LONG(2) << CString(u"99") << CString(u"7") << LONG(4) << LONG(1);
        });
        EXPECT_EQ(pSerial->m_nRepeat, nLayout > 10 ? 3 : 1);
        EXPECT_EQ(pSerial->m_nStep, 2);
        EXPECT_EQ(U8(pSerial->m_strRestart), "7");
        EXPECT_EQ(pSerial->m_nFill, 1);

        // Without the pool fields a random text uses digits only, as the defaults say. From layout
        // 3 on, the stored values switch digits off and the other characters on, the reverse of
        // the defaults, so both cases can be told apart.
        auto pRandom = LoadLayout<CPXExpressRandom>(nLayout, [&](CArchive& ar) {
            ar << LONG(0) << LONG(0) << LONG(100) << LONG(6) << LONG(0);
            if (nLayout >= 3)
                ar << LONG(0) << LONG(1) << LONG(1) << LONG(1) << CString(u"#");
        });
        EXPECT_EQ(pRandom->m_nLength, 6);
        EXPECT_EQ(pRandom->m_nUseDigits, nLayout >= 3 ? 0 : 1);
        EXPECT_EQ(pRandom->m_nUseUpper, nLayout >= 3 ? 1 : 0);
        EXPECT_EQ(U8(pRandom->m_strOwnChars), nLayout >= 3 ? "#" : "");
    }
}

// GetValue keeps one text per record, so drawing a page again shows the same texts. Reset drops
// them except for the last value handed out.
TEST_F(ExprKindsTest, RandomIsFixedPerRecordUntilReset)
{
    SetRandom({1234, 5678, 9012, 3456, 7890, 2345, 6789});
    CPXExpressRandom r;
    const CString a = r.GetValue(0);
    EXPECT_EQ(a.GetLength(), 10);
    const CString b = r.GetValue(1);
    EXPECT_NE(U8(a), U8(b));
    EXPECT_EQ(U8(r.GetValue(0)), U8(a));
    EXPECT_EQ(U8(r.GetValue(1)), U8(b));
    r.Reset();
    // The record computed last keeps its value; another one draws anew.
    EXPECT_EQ(U8(r.GetValue(1)), U8(b));
    // Record 0 was forgotten by the reset and draws again. It is compared with b, the last value,
    // since a new text must differ from the one before it; it is not compared with its own earlier
    // text.
    const CString c = r.GetValue(0);
    EXPECT_NE(U8(c), U8(b));
    EXPECT_EQ(U8(r.GetValue(0)), U8(c));
    // A value taken from the records' values becomes the last one, kept over a reset.
    const CString d = r.GetValue(1);
    EXPECT_NE(U8(d), U8(c));
    EXPECT_EQ(U8(r.GetValue(0)), U8(c));
    // Record 1 drew last, but record 0 was read after it. The reset therefore keeps record 0,
    // which shows that reading counts as much as drawing.
    r.Reset();
    EXPECT_EQ(U8(r.GetValue(0)), U8(c));
}

TEST_F(ExprKindsTest, RandomDrawsFromThePoolAsDigitsOfTheGeneratorValue)
{
    SetRandom({1234});
    CPXExpressRandom r;
    r.m_nLength = 4;
    // 1234 in base 10, lowest digit first.
    EXPECT_EQ(U8(r.Compute(0)), "4321");
    // With digits off and own characters on, the pool is just "ab", and the generator value is
    // read in base 2.
    r.m_nUseDigits = 0;
    r.m_nUseOwn = 1;
    r.m_strOwnChars = u"ab";
    // 1234 = 0b10011010010: a b a a b ...; the next draw must differ from the last value.
    SetRandom({1234, 1234, 1235});
    // The lowest four bits of 1234 are 0, 1, 0, 0, where 0 stands for a and 1 for b.
    EXPECT_EQ(U8(r.Compute(1)), "abaa");
    // The second 1234 would give "abaa" again and is passed over. The third value, 1235, has the
    // lowest bits 1, 1, 0, 0 and gives "bbaa".
    EXPECT_EQ(U8(r.Compute(2)), "bbaa");
}

// A length outside 1 to 40 is brought to the nearer end, and the corrected length is written back
// into the object, as with the repeat of a serial.
TEST_F(ExprKindsTest, RandomLengthClampedAndEmptyAlphabet)
{
    SetRandom({77, 1234, 4321, 999, 32767});
    CPXExpressRandom r;
    r.m_nLength = 0;
    EXPECT_EQ(r.Compute(0).GetLength(), 1);
    EXPECT_EQ(r.m_nLength, 1);
    r.m_nLength = 50;
    EXPECT_EQ(r.Compute(1).GetLength(), 40);
    EXPECT_EQ(r.m_nLength, 40);

    CPXExpressRandom none;
    // No characters are left to choose from. The result is empty, and the second call, whose text
    // equals the last one, must still return and not go on looking for a different text.
    none.m_nUseDigits = 0;
    EXPECT_EQ(U8(none.Compute(0)), "");
    EXPECT_EQ(U8(none.Compute(0)), "");
}

// A new text should differ from the last one, but here no other text can come up. The redrawing
// has to give up after a while and accept the repetition, or these calls would never return.
TEST_F(ExprKindsTest, RandomEndsWithOneCandidateAndAStuckSource)
{
    SetRandom({5});
    CPXExpressRandom one;
    one.m_nUseDigits = 0;
    one.m_nUseOwn = 1;
    // The same character twice: two entries in the pool, but only one possible text of length 3.
    one.m_strOwnChars = u"zz";
    one.m_nLength = 3;
    EXPECT_EQ(U8(one.GetValue(0)), "zzz");
    EXPECT_EQ(U8(one.GetValue(1)), "zzz");

    CPXExpressRandom stuck;  // the source always gives the same value
    stuck.m_nLength = 2;
    // In base 10 the value 5 has a single digit. The second place is 5 again and is not filled
    // with a zero.
    EXPECT_EQ(U8(stuck.GetValue(0)), "55");
    EXPECT_EQ(U8(stuck.GetValue(1)), "55");
}

TEST_F(ExprKindsTest, RandomRecordAndEquality)
{
    CPXExpressRandom r;
    r.m_nOption3 = 7;
    r.m_nUseUpper = 1;
    r.m_nUseOwn = 1;
    r.m_strOwnChars = u"#$";
    std::unique_ptr<CPXExpressRandom> p(RoundTripKind(r));
    EXPECT_TRUE(p->IsEqualSettings(&r));
    std::unique_ptr<CPXExpressRandom> c(static_cast<CPXExpressRandom*>(r.Clone()));
    EXPECT_TRUE(c->IsEqualSettings(&r));
    c->m_strOwnChars = u"#";
    EXPECT_FALSE(c->IsEqualSettings(&r));
}

TEST_F(ExprKindsTest, ConstantExpandsTokensButNotItsOwnName)
{
    CPXExpressConstant lone;
    // Without a manager there is nothing to look a name up in, and the whole text is given up, the
    // plain x included.
    lone.m_strText = u"x[A]";
    EXPECT_EQ(U8(lone.Compute(0)), "");

    CExtTabModelManager manager;
    auto* pOther = new CPXExpressConstant;
    pOther->m_strText = u"other";
    manager.GetExpressManager().SetExpression(u"Other", pOther);
    auto* pMe = new CPXExpressConstant;
    pMe->m_strText = u"<[Other]|[Me]|[Other]>";
    manager.GetExpressManager().SetExpression(u"Me", pMe);
    pMe->SetName(u"Me");
    // [Other] is replaced at both places, while the constant's own token stays as written, so it
    // does not call itself.
    EXPECT_EQ(U8(pMe->Compute(0)), "<other|[Me]|other>");
    // A negative record asks for the text itself, with no token replaced.
    EXPECT_EQ(U8(pMe->Compute(-1)), "<[Other]|[Me]|[Other]>");

    CPXExpressConstant copy;
    copy.m_strText = pMe->m_strText;
    // The copy has no name and belongs to no manager, yet it is equal: only the text counts.
    EXPECT_TRUE(copy.IsEqualSettings(pMe));
    std::unique_ptr<CPXExpressConstant> p(RoundTripKind(*pMe));
    EXPECT_EQ(U8(p->m_strText), U8(pMe->m_strText));
}


// Constants of a stored template that name each other twice: the value is made within a budget,
// its unreached names staying "[name]" tokens; a chain of constants afterwards expands in full.
TEST_F(ExprKindsTest, ConstantsThatNameEachOtherEndWithinABudget)
{
    CExtTabModelManager manager;
    // Enters a constant under a name and gives the object the same name, by which it can tell its
    // own token from the others.
    const auto add = [&](const char16_t* pszName, const char16_t* pszText) {
        auto* p = new CPXExpressConstant;
        p->m_strText = pszText;
        manager.GetExpressManager().SetExpression(pszName, p);
        p->SetName(pszName);
        return p;
    };
    // Each of the three constants opens the other two, so the number of tokens doubles with each
    // level. Leaving out a constant's own name is not enough to end this, hence the budget.
    CPXExpressConstant* pA = add(u"A", u"[B][C]");
    add(u"B", u"[C][A]");
    add(u"C", u"[A][B]");
    CPXExpressConstant* pChain = add(u"Chain", u"<[Link]>");
    add(u"Link", u"[End]!");
    add(u"End", u"end");
    // The second round shows that the budget starts afresh with each Compute: what the first round
    // used up must not shorten the values of the next.
    for (int nRound = 0; nRound < 2; ++nRound) {
        SCOPED_TRACE(nRound);
        CString v = pA->Compute(0);
        EXPECT_GT(v.GetLength(), 0);
        // 1 << 17 is 131072, twice the budget of 65536, so the check leaves room for the tokens
        // left standing.
        EXPECT_LT(v.GetLength(), 1 << 17);
        for (const char16_t* pszToken : {u"[A]", u"[B]", u"[C]"})
            v.Replace(pszToken, u"");
        EXPECT_EQ(U8(v), "");
        // <[Link]> becomes <[End]!> and then <end!>, three constants deep and well within the
        // budget.
        EXPECT_EQ(U8(pChain->Compute(0)), "<end!>");
    }
}

// The budget counts each constant's text and one more: the constant that reaches it exactly still
// expands, the one a character past it stays its token.
TEST_F(ExprKindsTest, ConstantsExpandUpToTheirBudgetExactly)
{
    // "[Big][Tail]" takes 12, Big its length and one, Tail 2 of the 65536.
    for (const auto& [nBig, strTail] : {std::pair<int, std::string>{65521, "t"}, {65522, "[Tail]"}}) {
        SCOPED_TRACE(nBig);
        CExtTabModelManager manager;
        const auto add = [&](const char16_t* pszName, const CString& strText) {
            auto* p = new CPXExpressConstant;
            p->m_strText = strText;
            manager.GetExpressManager().SetExpression(pszName, p);
            p->SetName(pszName);
            return p;
        };
        // The top text has 11 characters, which makes 12 with the one added. A Big of 65521 counts
        // 65522 and Tail counts 2, together 65536, which is allowed. One more x makes 65537, and
        // [Tail] stays.
        CPXExpressConstant* pTop = add(u"Top", u"[Big][Tail]");
        add(u"Big", CString::FromUtf8(std::string(static_cast<std::size_t>(nBig), 'x')));
        add(u"Tail", u"t");
        const std::string v = U8(pTop->Compute(0));
        // Has to stop the test on failure, because substr below throws when its start lies past
        // the end of the text.
        ASSERT_GE(v.size(), static_cast<std::size_t>(nBig));
        EXPECT_EQ(v.find_first_not_of('x'), static_cast<std::size_t>(nBig));
        EXPECT_EQ(v.substr(static_cast<std::size_t>(nBig)), strTail);
    }
}

}  // namespace

// Every date rule of the expressions over month ends, 29 February, December and January and year
// multiples, against the calendar as Qt keeps it.
TEST_F(ExprKindsTest, DateRulesFollowTheCalendar)
{
    // The years 1900 and 2100 have no 29 February, while 2000 has one. The shift of 100 years back
    // takes 29 February 2000 to 1900, where the wanted text is empty.
    const QDate days[] = {{2024, 2, 29}, {2023, 2, 28}, {2024, 1, 31}, {2026, 12, 31}, {2026, 12, 15},
                          {2027, 1, 1},  {2000, 2, 29}, {1900, 2, 28}, {2100, 2, 28}, {2026, 3, 31},
                          {2026, 4, 30}, {2026, 1, 15}, {1999, 12, 31}};
    // A shift to a day the target month lacks makes no date, as the expression does.
    auto monthsLater = [](QDate d, int k) {
        // Qt's addMonths moves a missing day to the end of the month, so 31 January would become
        // 28 February. Going from the first of the month avoids that; the day is put back
        // afterwards and the result is checked for validity.
        const QDate first = QDate(d.year(), d.month(), 1).addMonths(k);
        const QDate r(first.year(), first.month(), d.day());
        return r.isValid() ? r.toString("yyyy-MM-dd") : QString();
    };
    struct Shift {
        int mode, amount, unit;
    };
    const Shift shifts[] = {{1, 1, 0},  {2, 1, 0},  {1, 31, 0}, {2, 366, 0}, {1, 1, 1}, {2, 1, 1},
                            {1, 12, 1}, {2, 12, 1}, {2, 24, 1}, {1, 13, 1},  {2, 13, 1}, {1, 1, 2},
                            {2, 1, 2},  {1, 4, 2},  {2, 100, 2}};
    for (const QDate& day : days) {
        for (const Shift& s : shifts) {
            SetNow(day.year(), day.month(), day.day());
            CPXExpressDate e;
            e.m_nOffsetMode = s.mode;
            e.m_nOffsetAmount = s.amount;
            e.m_nOffsetUnit = s.unit;
            // Mode 1 goes forward and mode 2 back. Years are then taken as 12 months each, which
            // applies the same rule for missing days.
            const int k = s.mode == 1 ? s.amount : -s.amount;
            QString want;
            if (s.unit == 0)
                want = day.addDays(k).toString("yyyy-MM-dd");
            else if (s.unit == 1)
                want = monthsLater(day, k);
            else
                want = monthsLater(day, 12 * k);
            EXPECT_EQ(U8(e.Compute(0)), want.toStdString())
                << day.toString("yyyy-MM-dd").toStdString() << " shift " << k << " unit " << s.unit;
            // The same shift taken as a per-record step reaches the same day.
            CPXExpressDate step;
            step.m_nStepDirection = s.mode == 1 ? 0 : 1;
            // With an amount of 1 and one record to a step, the record index is the shift itself,
            // so record 31 moves by 31 days, months or years.
            step.m_nStepAmount = 1;
            step.m_nStepUnit = s.unit;
            EXPECT_EQ(U8(step.Compute(s.amount)), want.toStdString())
                << day.toString("yyyy-MM-dd").toStdString() << " step " << k << " unit " << s.unit;
        }
        // Names of the day and month, two-digit years.
        SetNow(day.year(), day.month(), day.day());
        CPXExpressDate named;
        named.m_strPicture = u"dddd ddd d MMMM MMM M yy yyyy";
        // The names are wanted in English whatever the language of the machine, so the comparison
        // names its locale and does not use the default one.
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        EXPECT_EQ(U8(named.Compute(0)), us.toString(day, "dddd ddd d MMMM MMM M yy yyyy").toStdString());
    }
}
