// Expression kinds bound to data, input, scripts and shared values.
#include "express/pxexpressdata.h"
#include "../support/u8text.h"
#include "express_test_support.h"
#include "express/pxexpresskinds.h"
#include "express/pxexpressmanager.h"
#include "manager/extabmodelmanager.h"
#include "public/vdpsource.h"

#include "archive.h"
#include "coll.h"
#include "file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks what the expression kinds compute from data, typed input, scripts and shared values, and
// how their settings are stored and loaded. Open connects a file to the fixture's template, Add
// puts an expression into it under a name, and Compute is then called with a record number, where
// -1 asks for the design view. Stored forms are tested by writing to a memory file and reading it
// back, for older layouts with fields written by hand. FileCountTest builds on this fixture with a
// saved template and picture files beside it.
class ExprDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "exprdata-XXXXXX").string();
        // mkdtemp replaces the six X in place and creates the folder, so it needs a writable
        // buffer and tmpl holds the real name only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        VDPSetUserDataFolder(CString::FromUtf8(m_dir + "/userdata"));
    }
    void TearDown() override
    {
        // The user data folder is set by a free function and not on m_template, so it is set again
        // here rather than left pointing into the folder that is about to go.
        VDPSetUserDataFolder(CString());
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // Each call writes the same data.csv, so it is meant to be called once in a test. A failed
    // connect shows the source manager's last error text.
    void Open(const std::string& csv)
    {
        const std::string path = m_dir + "/data.csv";
        std::ofstream(path, std::ios::binary) << csv;
        ASSERT_EQ(m_template.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(path)), 1)
            << U8(m_template.GetSourceManager().GetLastError());
    }
    template <class T>
    T* Add(const char16_t* name)
    {
        // The expression is handed to the template's manager under the same name it carries
        // itself. The returned pointer is for changing settings, and callers don't delete it.
        auto* p = new T;
        p->SetName(name);
        m_template.GetExpressManager().SetExpression(name, p);
        return p;
    }

    std::string m_dir;
    // Held by value, so it is destroyed after TearDown, when the folder with its data files is
    // already gone.
    CExtTabModelManager m_template;
};

template <class T>
std::unique_ptr<T> RoundTrip(T& src)
{
    // Stores src into memory and loads a fresh object from it. T needs a default constructor, and
    // the comparison is left to the caller.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        src.Serialize(ar);
        // Close writes out what the archive still buffers. It has to come before the file is read.
        ar.Close();
    }
    // The position is at the end after writing, so loading without this would find nothing.
    file.SeekToBegin();
    auto p = std::make_unique<T>();
    CArchive ar(&file, CArchive::load);
    p->Serialize(ar);
    return p;
}

TEST(JoinLinkedValuesTest, Modes)
{
    CStringArray v;
    for (const char16_t* s : {u"b", u"", u"ccc", u"a"})
        v.Add(s);
    struct Case {
        int mode;
        const char* expected;
    };
    // The values are b, an empty one, ccc and a. Modes 0 to 2 and 5 to 7 pick the first, second or
    // third value, 8 counts all four, 9 counts the three that are not empty, and 10 lists those
    // three under their count. Modes from 20 pick by position, so 24 asks for a fifth value that
    // isn't there and gives an empty text.
    const Case cases[] = {{0, "b"},   {1, ""},   {2, "ccc"}, {5, "b"},  {6, ""},  {7, "ccc"},
                          {8, "4"},   {9, "3"},  {10, "3:\r\nb\r\nccc\r\na"}, {11, ""}, {19, ""},
                          {20, "b"},  {22, "ccc"}, {24, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(U8(JoinLinkedValues(c.mode, v)), c.expected) << c.mode;

    CStringArray nums;
    nums.Add(u"1");
    nums.Add(u"2");
    // Mode 3 is the average and mode 4 the sum, both with six decimals: (1 + 2) / 2 is 1.500000.
    // With no values at all both give a plain 0 without decimals.
    EXPECT_EQ(U8(JoinLinkedValues(3, nums)), "1.500000");
    EXPECT_EQ(U8(JoinLinkedValues(4, nums)), "3.000000");
    CStringArray none;
    EXPECT_EQ(U8(JoinLinkedValues(3, none)), "0");
    EXPECT_EQ(U8(JoinLinkedValues(4, none)), "0");
    EXPECT_EQ(U8(JoinLinkedValues(0, none)), "");
}

TEST_F(ExprDataTest, DatabaseFieldAndPlaceholders)
{
    auto* p = Add<CPXExpressDB>(u"P");
    p->m_strField = u"Price";
    EXPECT_EQ(U8(p->Compute(0)), "[Price]");  // no open source
    Open("Price,Qty\n10,1\n20,2\n");
    // Record -1 shows the field name in brackets even though a source is now open.
    EXPECT_EQ(U8(p->Compute(-1)), "[Price]");
    EXPECT_EQ(U8(p->Compute(1)), "20");
    // The number after .# chooses the record: Compute is asked for record 0, yet 20 is the price
    // of record 1.
    p->m_strField = u"Price.#1";
    EXPECT_EQ(U8(p->Compute(0)), "20");
    p->m_strField = u"Missing";
    EXPECT_EQ(U8(p->Compute(0)), "[Missing]");
    // Once the link is on, the placeholder names the linked value field and no longer m_strField.
    p->m_nLink = 1;
    p->m_strLinkValueField = u"Qty";
    EXPECT_EQ(U8(p->Compute(-1)), "[Qty]");

    // An expression that was never put into a template gives an empty text instead of a
    // placeholder.
    CPXExpressDB lone;
    lone.m_strField = u"Price";
    EXPECT_EQ(U8(lone.Compute(0)), "");
}

// Values of a linked table for the record, reduced by the aggregate mode.
TEST_F(ExprDataTest, DatabaseLinkedValues)
{
    Open("No,Name\n1,a\n2,b\n3,c\n");
    const std::string lines = m_dir + "/lines.csv";
    // Order 1 sorted by Pos has Pad 3, Pen 2 and an empty item with 4. That empty item is what
    // separates counting all rows from counting filled ones.
    std::ofstream(lines, std::ios::binary) << "Ord,Item,Qty,Pos\n1,Pen,2,2\n1,Pad,3,1\n1,,4,3\n2,Cap,5,1\n";
    ASSERT_EQ(m_template.GetSourceManager().AddNewVDPConnect(CString::FromUtf8("file=" + lines + ";link=1")), 1)
        << U8(m_template.GetSourceManager().GetLastError());
    auto* p = Add<CPXExpressDB>(u"L");
    p->m_nLink = 1;
    p->m_strLinkTable = u"lines";
    // Ord is the column of the linked table that is matched against No of the current record, and
    // Pos is the column that sorts the matches.
    p->m_strQuery3 = u"Ord";
    p->m_strQuery4 = u"No";
    p->m_strQuery5 = u"Pos";
    struct Case {
        const char16_t* field;
        int mode;
        int record;
        const char* expected;
    };
    // For record 0 the Qty values 3, 2 and 4 give the sum 9 and the average 3. Mode 10 lists two
    // items, since the third is empty, and mode 23 asks for a fourth row that doesn't exist.
    // Record 2 has No 3, which no line refers to, so its count and average are 0.
    const Case cases[] = {
        {u"Item", 0, 0, "Pad"},  // ordered by Pos
        {u"Item", 10, 0, "2:\r\nPad\r\nPen"},
        {u"Item", 21, 0, "Pen"},
        {u"Item", 23, 0, ""},
        {u"Item", 8, 1, "1"},
        {u"Item", 8, 2, "0"},  // no linked rows
        {u"Qty", 4, 0, "9.000000"},
        {u"Qty", 3, 0, "3.000000"},
        {u"Qty", 3, 2, "0"},
        {u"Qty", 0, -1, "[Qty]"},
    };
    for (const Case& c : cases) {
        p->m_strLinkValueField = c.field;
        p->m_nAggregate = c.mode;
        EXPECT_EQ(U8(p->Compute(c.record)), c.expected) << U8(CString(c.field)) << " mode " << c.mode << " record "
                                                         << c.record;
    }
}

TEST_F(ExprDataTest, DatabaseRecordLayouts)
{
    // Each text gets its own value, so two fields that change places between storing and loading
    // would show up in the comparison.
    CPXExpressDB d;
    d.m_strField = u"F";
    d.m_nLink = 1;
    d.m_strQuery3 = u"q3";
    d.m_strLinkValueField = u"V";
    d.m_strLinkTable = u"T";
    d.m_nAggregate = 10;
    d.m_strQuery4 = u"q4";
    d.m_strQuery5 = u"q5";
    auto r = RoundTrip(d);
    EXPECT_TRUE(r->IsEqualSettings(&d));
    EXPECT_EQ(r->IsMultiLine(), TRUE);

    // A record of layout 11: the fourth text copies the third, the fifth stays empty.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The record is written by hand in the order in which Serialize reads it: the base
        // properties, the common head with the layout number as its second number, the value
        // format and then the fields of this kind.
        d.CFOBaseProperties::Serialize(ar);
        ar << LONG(1) << LONG(11) << CString(u"N") << LONG(0) << CString() << CString();
        d.GetValueFormat().Serialize(ar);
        ar << CString(u"F") << LONG(1) << CString(u"q3") << CString(u"V") << CString(u"T") << LONG(2) << LONG(0);
        ar.Close();
    }
    file.SeekToBegin();
    CPXExpressDB old;
    {
        CArchive ar(&file, CArchive::load);
        old.Serialize(ar);
    }
    EXPECT_EQ(U8(old.m_strQuery4), "q3");
    EXPECT_EQ(U8(old.m_strQuery5), "");
    // The 2 is the aggregate, and the 0 written after it is the reserved number. Mode 2 gives a
    // single value, so the expression is not multi-line, unlike mode 10 above.
    EXPECT_EQ(old.m_nAggregate, 2);
    EXPECT_EQ(old.IsMultiLine(), FALSE);

    // Layout 9: fields 2-6 without the reserved number that follows them from layout 10.
    auto p9 = LoadLayout<CPXExpressDB>(9, [](CArchive& ar) {
        ar << CString(u"F") << LONG(1) << CString(u"q3") << CString(u"V") << CString(u"T") << LONG(10);
    });
    EXPECT_EQ(U8(p9->m_strField), "F");
    EXPECT_EQ(p9->m_nLink, 1);
    EXPECT_EQ(U8(p9->m_strLinkValueField), "V");
    EXPECT_EQ(U8(p9->m_strLinkTable), "T");
    // Here too the fourth text is filled from the third, as the record has none of its own.
    EXPECT_EQ(U8(p9->m_strQuery4), "q3");
    EXPECT_EQ(p9->IsMultiLine(), TRUE);
    // Layout 4: after the field name an old block of numbers and texts, read and dropped.
    auto p4 = LoadLayout<CPXExpressDB>(4, [](CArchive& ar) {
        ar << CString(u"H") << LONG(1) << LONG(2) << LONG(3) << LONG(4) << LONG(5) << CString(u"x") << CString(u"y")
           << LONG(6) << CString(u"a") << CString(u"b") << CString(u"c") << LONG(7) << LONG(8) << LONG(9);
    });
    // Only the field name survives from such a record. The link stays off although the old block
    // begins with a 1.
    EXPECT_EQ(U8(p4->m_strField), "H");
    EXPECT_EQ(p4->m_nLink, 0);
    EXPECT_EQ(U8(p4->m_strLinkTable), "");
}

TEST_F(ExprDataTest, FieldPosition)
{
    Open("K\na\nb\nb\nb\nc\nc\n");
    auto* p = Add<CPXExpressFieldPos>(u"Pos");
    struct Case {
        int sheet;
        const char* expected;
    };
    // The result is the place within a run of equal values and the length of that run. Sheet 2 is
    // the second of three b, hence 000002-000003. Compute gets 99, which is no record, so the
    // results show that the current sheet decides and not the argument.
    for (const Case& c : {Case{0, "000001-000001"}, Case{1, "000001-000003"}, Case{2, "000002-000003"},
                          Case{3, "000003-000003"}, Case{5, "000002-000002"}}) {
        m_template.SetCurrentSheet(c.sheet);
        p->m_strField = u"K";
        EXPECT_EQ(U8(p->Compute(99)), c.expected) << c.sheet;
    }
    // Without a field there is no run, and both numbers are 0.
    p->m_strField.Empty();
    EXPECT_EQ(U8(p->Compute(0)), "000000-000000");
}

// A run found for one record is not taken for another once the data moved under it.
TEST_F(ExprDataTest, FieldPositionFollowsChangedData)
{
    Open("K\na\nb\nb\nb\nc\nc\n");
    auto* p = Add<CPXExpressFieldPos>(u"Pos");
    p->m_strField = u"K";
    m_template.SetCurrentSheet(2);
    EXPECT_EQ(U8(p->Compute(2)), "000002-000003");
    // Same records, same count, other order: c c b b b a.
    ASSERT_TRUE(m_template.GetSourceManager().ChangeVDPSQLOrder(u"K DESC"));
    // Record 3 is now the second b, while before the sort it was the third. Record 1 is the second
    // of two c, where it used to be the first b, so a remembered run would give a wrong answer.
    m_template.SetCurrentSheet(3);
    EXPECT_EQ(U8(p->Compute(3)), "000002-000003");
    m_template.SetCurrentSheet(1);
    EXPECT_EQ(U8(p->Compute(1)), "000002-000002");
    // Fewer records, the order kept: c c b b b.
    ASSERT_TRUE(m_template.GetSourceManager().ChangeVDPSQLWhere(u"K <> 'a'"));
    // Record 2 is the first of the three b that follow the two c.
    m_template.SetCurrentSheet(2);
    EXPECT_EQ(U8(p->Compute(2)), "000001-000003");
}

TEST_F(ExprDataTest, InputValue)
{
    auto* p = Add<CPXExpressScreen>(u"In");
    // In the design view one question mark stands for each place, but no more than 32 are shown,
    // which is why a length of 40 gives 32.
    p->m_nMaxLength = 4;
    EXPECT_EQ(U8(p->Compute(-1)), "????");
    p->m_nMaxLength = 40;
    EXPECT_EQ(p->Compute(-1).GetLength(), 32);
    p->m_nMaxLength = 5;
    p->m_strInput = u"abcdefgh";
    EXPECT_EQ(U8(p->Compute(0)), "abcde");
    p->m_strInput = u"42";
    p->m_strPrefix = u"No.";
    EXPECT_EQ(U8(p->Compute(0)), "No.42");
    p->m_strPrefix.Empty();
    // In number mode the rounding changes the value even when the input has few decimals: 12.3
    // becomes 12.31 with rounding 0 and 13 with rounding 5.
    p->m_nMode = CPXExpressScreen::modeNumber;
    p->m_strInput = u"12.3";
    p->m_nRounding = 0;
    EXPECT_EQ(U8(p->Compute(0)), "12.31");
    p->m_nRounding = 5;
    EXPECT_EQ(U8(p->Compute(0)), "13");
    // Text that doesn't begin with a number counts as 0, and the unknown rounding 99 adds nothing
    // to it.
    p->m_strInput = u"x";
    p->m_nRounding = 99;
    EXPECT_EQ(U8(p->Compute(0)), "0");
    p->m_strInput = u"12abc";  // the number it begins with
    EXPECT_EQ(U8(p->Compute(0)), "12");
    // Each rounding adds its addend and keeps its count of decimals.
    struct Rounding {
        const char16_t* input;
        double dMultiplier;
        int nRounding;
        const char* expected;
    } roundings[] = {
        {u"2.111", 1.0, 1, "2.14"}, {u"2.11", 1.0, 2, "2.2"}, {u"2.11", 1.0, 3, "2.2"}, {u"2.11", 1.0, 4, "2.4"},
        {u"2.11", 1.0, 6, "5"},     {u"2.11", 1.0, 7, "52"},  {u"1.2", 2.0, 5, "3"},
    };
    // The multiplier is applied before the rounding: 1.2 times 2.0 is 2.4, which rounding 5 turns
    // into 3. Rounded first, 1.2 would become 2 and the result 4.
    for (const Rounding& r : roundings) {
        p->m_strInput = r.input;
        p->m_dMultiplier = r.dMultiplier;
        p->m_nRounding = r.nRounding;
        EXPECT_EQ(U8(p->Compute(0)), r.expected) << U8(CString(r.input)) << " rounding " << r.nRounding;
    }
    // Set back because the same expression is used for the checks that follow.
    p->m_dMultiplier = 1.0;
    // Trimmed before the prefix and suffix go round it; an unknown mode keeps only those.
    p->m_nMode = CPXExpressScreen::modeText;
    p->m_nMaxLength = 10;
    p->m_strInput = u"  7 ";
    p->m_strPrefix = u"No.";
    p->m_strSuffix = u"kg";
    EXPECT_EQ(U8(p->Compute(0)), "No.7kg");
    p->m_nMode = 4;
    EXPECT_EQ(U8(p->Compute(0)), "No.kg");
    p->m_strPrefix.Empty();
    p->m_strSuffix.Empty();
    p->m_nMode = CPXExpressScreen::modeNumber;
    p->m_nRounding = 0;
    p->m_nMode = CPXExpressScreen::modeDigits;
    p->m_nMaxLength = 4;
    p->m_strInput = u"12";
    EXPECT_EQ(U8(p->Compute(0)), "12");
    p->m_strInput = u"1a23456";
    const std::string digits = U8(p->Compute(0));
    // Pins only the length limit and that the letter is dropped, not which digits remain.
    EXPECT_LE(digits.size(), 4u);
    EXPECT_EQ(digits.find('a'), std::string::npos);
    // The letters mode takes digits as well: with 4 places ab12cd gives ab12.
    p->m_nMode = CPXExpressScreen::modeLetters;
    p->m_strInput = u"ab12cd";
    EXPECT_EQ(U8(p->Compute(0)), "ab12");
    // A mask is at most 30 places long.
    p->m_nMode = CPXExpressScreen::modeDigits;
    p->m_nMaxLength = 40;
    p->m_strInput = u"1234567890123456789012345678901234567890";
    EXPECT_EQ(U8(p->Compute(0)), "123456789012345678901234567890");
    p->m_nMaxLength = 0;
    EXPECT_EQ(U8(p->Compute(0)), "");
    // Without a template there is no value, not even the design placeholder.
    CPXExpressScreen lone;
    lone.m_strInput = u"a";
    EXPECT_EQ(U8(lone.Compute(0)), "");
    EXPECT_EQ(U8(lone.Compute(-1)), "");
    // Input must not be empty, but a single blank is accepted, so this check does not trim.
    EXPECT_FALSE(p->ValidateInput(CString()));
    EXPECT_TRUE(p->ValidateInput(CString(u" ")));

    p->m_strInput = u"kept out";
    auto r = RoundTrip(*p);
    // The typed text is not stored. The loaded copy has an empty m_strInput and still counts as
    // equal, because the comparison leaves that field out too.
    EXPECT_TRUE(r->IsEqualSettings(p));
    EXPECT_EQ(U8(r->m_strInput), "");

    // The stored fields in their order.
    CPXExpressScreen s;
    // The values differ from field to field, so a changed order in the stored record can't go
    // unnoticed.
    s.m_strPrompt = u"P";
    s.m_nMode = 2;
    s.m_nMaxLength = 7;
    s.m_dMultiplier = 2.5;
    s.m_nRounding = 4;
    s.m_strPrefix = u"a";
    s.m_strSuffix = u"b";
    s.m_nStage = 3;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        s.Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        CPXExpressScreen head;
        // Reads only the common part through the base class. That leaves the archive at the first
        // field of this kind, and the head now holds the layout number that was stored, 15.
        head.CPXExpressBase::Serialize(ar);
        EXPECT_EQ(head.GetFormatLayout(), 15);
        CString strPrompt, strPrefix, strSuffix;
        LONG nMode = 0, nLength = 0, nRounding = 0, nStage = 0;
        double dMultiplier = 0;
        ar >> strPrompt >> nMode >> nLength >> dMultiplier >> nRounding >> strPrefix >> strSuffix >> nStage;
        EXPECT_EQ(U8(strPrompt + strPrefix + strSuffix), "Pab");
        EXPECT_EQ(nMode, 2);
        EXPECT_EQ(nLength, 7);
        EXPECT_EQ(dMultiplier, 2.5);
        EXPECT_EQ(nRounding, 4);
        EXPECT_EQ(nStage, 3);
    }
    // Before layout 14 there is no stage.
    auto p13 = LoadLayout<CPXExpressScreen>(13, [](CArchive& ar) {
        // The record ends after the suffix. Reading a stage from it would run past the end of the
        // data, so the loader has to go by the layout number, and the stage keeps its 0.
        ar << CString(u"Q") << LONG(3) << LONG(7) << 2.0 << LONG(5) << CString(u"p") << CString(u"s");
    });
    EXPECT_EQ(U8(p13->m_strSuffix), "s");
    EXPECT_EQ(p13->m_nStage, 0);

    // Settings compare the stored fields, not the typed value.
    CPXExpressScreen a, b;
    b.m_strInput = u"typed";
    EXPECT_TRUE(a.IsEqualSettings(&b));
    b.m_nStage = 1;
    EXPECT_FALSE(a.IsEqualSettings(&b));
    b.m_nStage = 0;
    b.m_dMultiplier = 2.0;
    EXPECT_FALSE(a.IsEqualSettings(&b));
}

TEST_F(ExprDataTest, CalculationAndScript)
{
    // Record 0 gives 5 for the sum and record 1 gives 0, which is the value the empty-when-zero
    // flag is about.
    Open("A,B\n2,3\n0,0\n");
    auto* c = Add<CPXExpressCalculate>(u"Calc");
    c->m_strFormula = u"[A] + [B]";
    EXPECT_EQ(U8(c->Compute(0)), "5");
    // The flag is on for a new calculation, so 0 + 0 comes out empty. With the flag cleared just
    // below, the same record gives 0.
    EXPECT_EQ(U8(c->Compute(1)), "");
    c->m_nEmptyWhenZero = 0;
    EXPECT_EQ(U8(c->Compute(1)), "0");
    // With the flag a result that reads as no number or as 0 is empty.
    struct Result {
        const char16_t* formula;
        int flag;
        const char* expected;
    };
    // The text "0.0" is empty under the flag although it is not spelled 0, because it is read as a
    // number. A result that is not zero passes unchanged: 2 times 1.25 is 2.5.
    for (const Result& r : {Result{u"\"abc\"", 1, ""}, Result{u"\"abc\"", 0, "abc"}, Result{u"\"0.0\"", 1, ""},
                            Result{u"[A] * 1.25", 1, "2.5"}}) {
        c->m_strFormula = r.formula;
        c->m_nEmptyWhenZero = r.flag;
        EXPECT_EQ(U8(c->Compute(0)), r.expected) << U8(CString(r.formula)) << " flag " << r.flag;
    }

    auto* s = Add<CPXExpressScript>(u"Scr");
    s->m_strLanguage = u"JScript";
    s->m_strCode = u"[A] * 10";
    EXPECT_EQ(U8(s->Compute(0)), "20");
    // A value goes in as a literal, not as code.
    m_template.GetShareValues().SetAt(u"Evil", u"\"); x = (\"");
    s->m_strCode = u"'v:' + [Evil]";
    EXPECT_EQ(U8(s->Compute(0)), "v:\"); x = (\"");
    s->m_strCode = u"syntax error (";
    // Looks only at the beginning of the text. What the script engine says after Error: is not
    // fixed by the test.
    EXPECT_EQ(U8(s->Compute(0)).rfind("Error:", 0), 0u);
    // Run mode: the code's first procedure runs, without arguments.
    s->m_nRunMode = 1;
    s->m_strCode = u"function g() { return [A] * 3; }";
    EXPECT_EQ(U8(s->Compute(0)), "6");
    s->m_strLanguage = u"VBScript";
    // VBScript returns a value by assigning to the function's name, and & joins as text, so 3 and
    // the mark give 3!.
    s->m_strCode = u"Function F()\r\nF = [B] & \"!\"\r\nEnd Function";
    EXPECT_EQ(U8(s->Compute(0)), "3!");
    s->m_nRunMode = 0;

    CPXExpressScript def;
    EXPECT_EQ(U8(def.m_strCode), "\"Value\"=\"[Field]\"");
    // The run mode is not a setting that two scripts are compared by.
    CPXExpressScript other;
    other.m_nRunMode = 1;
    EXPECT_TRUE(def.IsEqualSettings(&other));
    other.m_strLanguage = u"JScript";
    EXPECT_FALSE(def.IsEqualSettings(&other));
    // Before layout 15 a calculation has no flag of its own and keeps empty-when-zero.
    auto c14 = LoadLayout<CPXExpressCalculate>(14, [](CArchive& ar) { ar << CString(u"1+1"); });
    EXPECT_EQ(U8(c14->m_strFormula), "1+1");
    EXPECT_EQ(c14->m_nEmptyWhenZero, 1);
}

TEST_F(ExprDataTest, ShareUserInfoAndPresetKinds)
{
    // Shared values are looked up by name in the template. A name that was never set gives an
    // empty text, not an error.
    m_template.GetShareValues().SetAt(u"Total", u"99");
    auto* s = Add<CPXExpressShare>(u"S");
    s->m_strShareName = u"Total";
    EXPECT_EQ(U8(s->Compute(0)), "99");
    s->m_strShareName = u"None";
    EXPECT_EQ(U8(s->Compute(0)), "");

    auto* u = Add<CPXExpressUserInfo>(u"U");
    // Neither 17 nor -1 may fail: both give an empty text.
    u->m_nIndex = 17;
    EXPECT_EQ(U8(u->Compute(0)), "");
    u->m_nIndex = -1;
    EXPECT_EQ(U8(u->Compute(0)), "");

    auto* p = Add<CPXExpressSystem>(u"Sys");
    // A table that does not exist gives an empty text, without a placeholder like the one a
    // database field shows.
    p->m_strTable = u"NoSuchTable";
    p->m_strField = u"F";
    EXPECT_EQ(U8(p->Compute(0)), "");

    CPXExpressSystem a, b;
    a.m_strTable = u"T";
    EXPECT_FALSE(a.IsEqualSettings(&b));
    b.m_strTable = u"T";
    EXPECT_TRUE(a.IsEqualSettings(&b));
    // Comparing with another kind of expression gives false and must not read the other object as
    // if it were of this kind.
    EXPECT_FALSE(a.IsEqualSettings(s));
}

}  // namespace

namespace {

class FileCountTest : public ExprDataTest {
protected:
    void SetUp() override
    {
        // The base has to run first because it creates m_dir, in which all the files below are
        // made. Its TearDown, which is inherited, removes them again.
        ExprDataTest::SetUp();
        std::filesystem::create_directories(m_dir + "/tpl/pics");
        // Number 03 is left out on purpose, to make the gap at which counting should stop.
        for (const char* n : {"img01.png", "img02.png", "img04.png"})
            std::ofstream(m_dir + "/tpl/pics/" + n) << "x";
        std::ofstream(m_dir + "/tpl/one.png") << "x";
        // Lies one folder above the template, so a count that finds it has left the template
        // folder.
        std::ofstream(m_dir + "/secret.png") << "x";
        // Saving gives the template its place on disk, and relative folders and names are resolved
        // from there.
        ASSERT_TRUE(m_template.SaveToFile(CString::FromUtf8(m_dir + "/tpl/t.tpl")));
    }
    int Count(const char16_t* folder, const char16_t* pattern, int mode = CPXExpressFileCount::modePattern)
    {
        CPXExpressFileCount e;
        // The expression is a local that only knows its owner and is never added to the manager,
        // so it ends with this call. The result is text, and atoi turns one that holds no number
        // into 0.
        e.SetOwner(&m_template);
        e.m_strFolder = folder;
        e.m_strPattern = pattern;
        e.m_nMode = mode;
        return std::atoi(U8(e.Compute(0)).c_str());
    }
};

TEST_F(FileCountTest, NumberedPatternStopsAtTheFirstGap)
{
    // Two marks stand for two digits: img01 and img02 exist and img03 doesn't, so the count is 2
    // and img04 is never reached. With a single mark the first name would be img1.png, which is
    // missing, hence 0.
    EXPECT_EQ(Count(u"pics", u"img##.png"), 2);
    EXPECT_EQ(Count(u"pics", u"img#.png"), 0);
    EXPECT_EQ(Count(u"", u"one.png"), 1);
    // There is no one.png in pics, only in the template folder itself, so a name not found in the
    // given folder is looked for there as well.
    EXPECT_EQ(Count(u"pics", u"one.png"), 1);
    EXPECT_EQ(Count(u"pics", u"none.png"), 0);
    EXPECT_EQ(Count(u"pics", u"img##.png", CPXExpressFileCount::modeNone), 1);

    CStringArray files, entries;
    CArray<int, int> pages;
    CPXExpressFileCount e;
    e.m_strFolder = u"pics";
    e.m_strPattern = u"img##.png";
    e.m_nMode = 1;
    // Collects the same files without a shape. The entries hold the bare names and files holds the
    // paths, at the same index.
    ASSERT_EQ(m_template.CollectShapeFiles(nullptr, &e, files, entries, pages), 2);
    EXPECT_EQ(U8(entries[1]), "img02.png");
    EXPECT_NE(U8(files[1]).find("/tpl/pics/img02.png"), std::string::npos);
}

TEST_F(FileCountTest, NamesFromDataStayInsideTheTemplateFolder)
{
    const std::string secret = m_dir + "/secret.png";
    // Makes sure that the file is there, so that a count of 0 below comes from the folder limit
    // and not from a missing file.
    ASSERT_TRUE(std::filesystem::exists(secret));
    EXPECT_EQ(Count(u"", CString::FromUtf8(secret).GetString()), 0);
    EXPECT_EQ(Count(u"", u"../secret.png"), 0);
    // This path would end up inside the template folder again, at a picture that exists. It still
    // gives 0, so any step upwards is refused, wherever it leads.
    EXPECT_EQ(Count(u"pics/../pics", u"img01.png"), 0);
    EXPECT_EQ(Count(u"..", u"secret.png"), 0);
    EXPECT_EQ(Count(u"", u"pics\\..\\..\\secret.png"), 0);
    // The link itself lies inside the template folder but points to its parent, so names have to
    // be judged by where they really lead. TearDown's remove_all deletes the link and doesn't
    // follow it.
    std::filesystem::create_directory_symlink(m_dir, m_dir + "/tpl/up");
    EXPECT_EQ(Count(u"up", u"secret.png"), 0);
    EXPECT_EQ(U8(m_template.ResolveTemplateRelativePath(u"C:/x.png")), "");

    // A template that was never saved has no folder to resolve names from, so nothing can be
    // counted.
    CExtTabModelManager unsaved;
    CPXExpressFileCount e;
    e.SetOwner(&unsaved);
    e.m_strPattern = u"one.png";
    e.m_nMode = 1;
    EXPECT_EQ(U8(e.Compute(0)), "0");
}

}  // namespace

namespace {

TEST(ExpressionMapTest, EveryKindTravelsThroughTheTemplateMap)
{
    // Four different kinds go into one map, so loading has to create the right class for each
    // entry and not just fill in fields.
    CPXExpressManager from;
    auto* pSerial = new CPXExpressSerial;
    pSerial->m_strStart = u"7";
    from.SetExpression(u"S", pSerial);
    auto* pCalc = new CPXExpressCalculate;
    pCalc->m_strFormula = u"1+1";
    from.SetExpression(u"C", pCalc);
    auto* pFiles = new CPXExpressFileCount;
    pFiles->m_strPattern = u"a##.png";
    from.SetExpression(u"F", pFiles);
    from.SetExpression(u"R", new CPXExpressRandom);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        from.Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    CPXExpressManager to;
    CArchive ar(&file, CArchive::load);
    to.Serialize(ar);
    ASSERT_EQ(to.GetCount(), 4);
    // The originals are compared through the pointers kept above. They belong to the map they were
    // put into, so from has to live until the end of the test.
    EXPECT_TRUE(to.FindExpression(u"S")->IsEqualSettings(pSerial));
    EXPECT_TRUE(to.FindExpression(u"C")->IsEqualSettings(pCalc));
    EXPECT_TRUE(to.FindExpression(u"F")->IsEqualSettings(pFiles));
    // The random expression has no settings to compare here, so its class is checked instead.
    EXPECT_NE(dynamic_cast<CPXExpressRandom*>(to.FindExpression(u"R")), nullptr);
    EXPECT_FALSE(to.FindExpression(u"S")->IsEqualSettings(pCalc));
}

}  // namespace
