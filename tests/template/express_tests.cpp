// Data expressions: the resolver's order, system variables, the formatted value and the
// stored expression map.
#include "express/postscriptsnippets.h"
#include "../support/u8text.h"
#include "express/pxexpressbase.h"
#include "express/pxexpressmanager.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "public/vdpsource.h"

#include "archive.h"
#include "file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// An expression whose value is its text with "#R" replaced by the record, or, when it names
// another variable, that variable's value in parentheses.
class CTestExpress : public CPXExpressBase {
    // The SERIAL macros register the class under its name, so an archive that reads a stored map
    // can create the object itself; this needs the constructor without arguments.
    DECLARE_SERIAL(CTestExpress)
public:
    CTestExpress() { m_nKind = kindConstant; }
    // m_strRef wins over m_strValue when both are set. Each reference wraps its result in one pair
    // of parentheses, so the parentheses in a result count the levels passed through. The
    // reference is looked up through the owner; an expression that belongs to no template gives an
    // empty text for it.
    CString Compute(int nRecord) override
    {
        if (!m_strRef.IsEmpty())
            return m_pOwner ? u"(" + m_pOwner->GetVariableValue(nRecord, m_strRef) + u")" : CString();
        CString str = m_strValue;
        CString strRecord;
        strRecord.Format(u"%d", nRecord);
        str.Replace(u"#R", strRecord);
        return str;
    }
    // Counted so that the map tests can tell how many resets have reached the object.
    void Reset() override { ++m_nResets; }
    // The base part comes first and the kind's own text after it, in the same order for both
    // directions. m_strRef and m_nResets are not stored, so an expression read back refers to
    // nothing and has a count of zero.
    void Serialize(CArchive& ar) override
    {
        CPXExpressBase::Serialize(ar);
        if (ar.IsStoring())
            ar << m_strValue;
        else
            ar >> m_strValue;
    }

    CString m_strValue;
    CString m_strRef;
    int m_nResets = 0;
};
IMPLEMENT_SERIAL(CTestExpress, CPXExpressBase, 1)

namespace {

CString S(const char* utf8) { return CString::FromUtf8(utf8); }

// Runs fn on a storing archive and returns the bytes. The inner block ends the archive before the
// bytes are taken, because it buffers what is written and the file is complete only after Close.
std::vector<BYTE> Write(const std::function<void(CArchive&)>& fn)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    return file.GetBytes();
}

// Exceptions from fn are not caught here: the tests of bad input rely on them reaching the caller.
// Bytes that fn leaves unread are not noticed, so a test that cares about the end of a record must
// read a marker after it.
void Read(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& fn)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    fn(ar);
}

// The caller gets a bare pointer and hands it to SetExpression; no test deletes it afterwards.
CTestExpress* NewExpress(const char* value, const char* ref = "")
{
    auto* p = new CTestExpress;
    p->m_strValue = S(value);
    p->m_strRef = S(ref);
    return p;
}

class ExpressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // string of its own.
        std::string tmpl = (std::filesystem::temp_directory_path() / "express-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        // The folder lies inside the test's own directory, so TearDown removes whatever is written
        // there as well.
        VDPSetUserDataFolder(CString::FromUtf8(m_dir + "/userdata"));
    }
    void TearDown() override
    {
        VDPSetUserDataFolder(CString());
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, so a failed
        // clean-up does not fail the test.
        std::filesystem::remove_all(m_dir, ec);
    }

    // Records count from 0 after the header row: 0 is Ann, 1 Bob, 2 Cid, 3 Dan and 4 Eve. The
    // expected field values in ResolverOrder follow from this.
    void OpenPeople()
    {
        const std::string path = m_dir + "/people.csv";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the source manager opens it.
        std::ofstream(path, std::ios::binary) << "Name,City\nAnn,Oslo\nBob,Rome\nCid,Kyiv\nDan,Lima\nEve,Nice\n";
        ASSERT_EQ(m_template.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(path)), 1)
            << U8(m_template.GetSourceManager().GetLastError());
    }

    void Add(const char* name, CTestExpress* p) { m_template.GetExpressManager().SetExpression(S(name), p); }
    void Share(const char* name, const char* value) { m_template.GetShareValues().SetAt(S(name), S(value)); }
    // Asks the expression manager directly and so passes by the template's GetVariableValue, which
    // treats a negative record in its own way.
    std::string Resolve(int record, const char* name)
    {
        return U8(m_template.GetExpressManager().ResolveVariable(record, S(name)));
    }

    std::string m_dir;
    CExtTabModelManager m_template;
    CExtTabModel m_page;
};

// Gives several names to more than one kind of variable, so that each answer shows which kind
// wins: expression, then system variable, then shared value, then field. A name that none of them
// knows comes back in brackets.
TEST_F(ExpressTest, ResolverOrder)
{
    OpenPeople();
    Add("PAGE_NR", NewExpress("expr@#R"));
    Add("Amount", NewExpress("amt@#R"));
    Add("v1.2", NewExpress("ver@#R"));
    Add("Share1", NewExpress("expr-share"));
    Share("Share1", "hidden");
    Share("Share2", "s2");
    Share("PAGE_COUNT", "hidden");
    Share("page_nr", "lower-shared");
    Share("City", "shared-city");
    // Without a current page PAGE_COUNT would read as its own name, and the case that expects
    // "120" would fail.
    m_template.m_pCurrentPrintPage = &m_page;
    m_template.m_nPageCount = 120;
    m_template.m_nPageNumber = 7;

    // The number after ".#" is added to the current record, here 1: "Amount.#2" gives record 3 and
    // "Name.#-1" gives record 0, Ann. A missing number counts as 0, and reading stops at the first
    // character that is not a digit, so "2x" counts as 2.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"PAGE_NR", "expr@1"},                          // an expression hides the system variable
        {"PAGE_NR.#1", "expr@2"},                       // and takes the record offset
        {"PAGE_COUNT", "120"},                          // a system variable hides a shared value
        {"PAGE_COUNT.#1", "[PAGE_COUNT.#1]"},           // with a suffix it is no system variable
        {"page_nr", "lower-shared"},                    // names are case-sensitive
        {"Amount.#2", "amt@3"},
        {"Amount.#", "amt@1"},
        {"Amount.#-1", "amt@0"},
        {"Amount#2.", "[Amount#2.]"},                   // no suffix: looked up whole
        {"Amount.#2x", "amt@3"},
        {"v1.2.#1", "ver@2"},                           // the suffix starts at the last "."
        {"", ""},                                       // the shared-value step answers it
        {"Share1", "expr-share"},
        {"Share2", "s2"},
        {"City", "shared-city"},                        // a shared value hides a field
        {"Name", "Bob"},
        {"Name.#2", "Dan"},
        {"Name.#-1", "Ann"},
        {"name", "[name]"},
        {"Missing", "[Missing]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(1, c.name), c.expected) << c.name;
}

// Record -1 stands for the design view: the name comes back in brackets even though an expression
// of that name exists. From record 0 on the expression is computed.
TEST_F(ExpressTest, VariableValueInDesignViewAndWithoutSource)
{
    Add("Amount", NewExpress("amt@#R"));
    EXPECT_EQ(U8(m_template.GetVariableValue(-1, S("Amount"))), "[Amount]");
    EXPECT_EQ(U8(m_template.GetVariableText(S("Amount"))), "[Amount]");
    EXPECT_EQ(U8(m_template.GetVariableValue(0, S("Amount"))), "amt@0");
    // No source open: a field name stays in brackets.
    EXPECT_EQ(Resolve(0, "Name"), "[Name]");
    EXPECT_EQ(U8(m_template.GetFieldValue(-1, S("Name"))), "[Name]");
}

// Sets the sheet number directly. SetCurrentSheet would do more than that, since a negative sheet
// there also resets the expressions.
class SheetTemplate : public CExtTabModelManager {
public:
    void SetSheet(int nSheet) { m_nCurrentSheet = nSheet; }
};

// The record is the sheet number times the records per sheet: sheet 5 with 1 gives record 5, sheet
// 2 with 3 gives record 6.
TEST(ExpressSheet, VariableTextUsesTheSheetsFirstRecord)
{
    SheetTemplate t;
    t.GetExpressManager().SetExpression(S("Amount"), NewExpress("amt@#R"));
    t.SetSheet(5);
    // Zero records per sheet is raised to 1, and the property itself is changed by the call, as
    // the check after it shows.
    t.GetTemplateProperty().RecordsPerSheet = 0;
    EXPECT_EQ(U8(t.GetVariableText(S("Amount"))), "amt@5");
    EXPECT_EQ(t.GetTemplateProperty().RecordsPerSheet, 1);
    t.SetSheet(2);
    t.GetTemplateProperty().RecordsPerSheet = 3;
    EXPECT_EQ(U8(t.GetVariableText(S("Amount"))), "amt@6");
}

// The counters hold different numbers, so a name tied to the wrong one shows up. A running number
// is padded to the width of its total: 3 of 12 reads "03", 7 of 120 "007" and 9 of 1250 "0009".
TEST_F(ExpressTest, SystemVariables)
{
    m_template.m_pCurrentPrintPage = &m_page;
    m_template.m_nLayoutCount = 12;
    m_template.m_nLayoutNumber = 3;
    m_template.m_nPageCount = 120;
    m_template.m_nPageNumber = 7;
    m_template.m_nRecordCount = 1250;
    m_template.m_nRecordNumber = 9;
    // Kept from zero but shown from one, so 4 reads as "5".
    m_template.m_nPrintIndex = 4;
    m_template.m_nDynamicPageCounter = 5;
    m_template.m_nRepeatCounter = 6;
    m_page.m_nPageIndex = 31;
    m_page.m_nPrevPageIndex = 30;
    m_page.m_strPageName = S("Back");
    m_page.m_strPrevPageName = S("Front");
    m_page.m_nPagesPerSubRecord = 2;
    m_page.m_nPageSubCounter = 1;
    m_page.m_nPageArrayIndex = 8;

    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"LAYOUT_COUNT", "12"},         {"LAYOUT_NR", "03"},
        {"PAGE_COUNT", "120"},          {"PAGE_NR", "007"},
        {"RECORD_COUNT", "1250"},       {"RECORD_NR", "0009"},
        {"SYS.PagesPerRecord", "12"},   {"SYS.PageCounter", "03"},
        {"SYS.GlobalPageCount", "120"}, {"SYS.GlobalPageCounter", "007"},
        {"SYS.RecordCount", "1250"},    {"SYS.RecordIndex", "0009"},
        {"SYS.PrintingFace", "1"},      {"SYS.PageIndex", "31"},
        {"SYS.PreviousPageIndex", "30"}, {"SYS.PageName", "Back"},
        {"SYS.PreviousPageName", "Front"}, {"SYS.PagesPerSubRecord", "2"},
        {"SYS.PageSubCounter", "1"},    {"SYS.PageArrayIndex", "8"},
        {"SYS.OpmitiCounter", "5"},     {"SYS.RepeatCounter", "6"},
        {"SYS.PrintIndex", "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(0, c.name), c.expected) << c.name;

    // The printing face follows the page number: 1 for an odd page such as 7, 0 for an even one
    // such as 8.
    m_template.m_nPageNumber = 8;
    EXPECT_EQ(Resolve(0, "SYS.PrintingFace"), "0");
    // A total of zero gives no width, so the number 9 loses its padding.
    m_template.m_nRecordCount = 0;
    EXPECT_EQ(Resolve(0, "RECORD_NR"), "9");

    // Without a page being printed every system variable reads as its own name.
    m_template.m_pCurrentPrintPage = nullptr;
    EXPECT_EQ(Resolve(0, "PAGE_NR"), "PAGE_NR");
    EXPECT_EQ(Resolve(0, "SYS.PageName"), "SYS.PageName");
}

// The width is the number of digits in the total: 9 gives one, 10 gives two, 120 gives three. A
// total of zero or less gives the plain "%d".
TEST(ExpressCatalog, CounterFormatsAndCatalogues)
{
    const struct {
        int total;
        const char* format;
    } formats[] = {{120, "%03d"}, {1250, "%04d"}, {9, "%01d"}, {10, "%02d"}, {1, "%01d"}, {0, "%d"}, {-5, "%d"}};
    for (const auto& f : formats)
        EXPECT_EQ(U8(CounterFormatFor(f.total)), f.format) << f.total;

    EXPECT_EQ(U8(CPXExpressManager::GetSystemVariableName(0)), "LAYOUT_COUNT");
    EXPECT_EQ(U8(CPXExpressManager::GetSystemVariableName(21)), "SYS.RepeatCounter");
    EXPECT_EQ(U8(CPXExpressManager::GetSystemVariableName(22)), "SYS.PrintIndex");
    // The last two entries carry each other's number, so a position in the catalogue must not be
    // taken for an nIndex.
    EXPECT_EQ(SystemVariableCatalog[21].nIndex, 22);
    EXPECT_EQ(SystemVariableCatalog[22].nIndex, 21);
    EXPECT_EQ(U8(CPXExpressManager::GetSystemVariableDescription(3)), "Returns the page number at printing. ");
    // Valid positions run from 0 to 22 for the system variables and from 0 to 7 for the functions;
    // a position outside gives an empty text, not an error.
    EXPECT_EQ(U8(CPXExpressManager::GetSystemVariableName(23)), "");
    EXPECT_EQ(U8(CPXExpressManager::GetSystemVariableDescription(-1)), "");
    EXPECT_EQ(U8(CPXExpressManager::GetFunctionSignature(0)), "FILE_EXISTS([Image])");
    EXPECT_EQ(U8(CPXExpressManager::GetFunctionSignature(7)), "BCODE_EAN13([String],[AppendString])");
    EXPECT_EQ(U8(CPXExpressManager::GetFunctionDescription(1)),
              "Returns the contents of the TXT or RTF file <Filename>");
    EXPECT_EQ(U8(CPXExpressManager::GetFunctionSignature(8)), "");
    EXPECT_EQ(U8(CPXExpressManager::GetFunctionDescription(-1)), "");
}

// With record -1 the text is still computed, but prefix and suffix are left off. The last value is
// kept in its formatted form.
TEST(ExpressValue, FormatRunsOnlyWhileARecordIsCurrent)
{
    CTestExpress e;
    e.m_strValue = S("v@#R");
    e.GetValueFormat().m_strPrefix = S("<");
    e.GetValueFormat().m_strSuffix = S(">");
    EXPECT_EQ(U8(e.GetValue(-1)), "v@-1");
    EXPECT_EQ(e.GetLastRecord(), -1);
    EXPECT_EQ(U8(e.GetValue(4)), "<v@4>");
    EXPECT_EQ(e.GetLastRecord(), 4);
    EXPECT_EQ(U8(e.GetLastValue()), "<v@4>");
}

// A multi-line value opens with a line count and ":", and the format is applied to each following
// line, not to the text as a whole. The count also limits the output: "1:" drops the second line,
// while "5:" with two lines gives just those two. A negative or unreadable count keeps the head
// and drops the lines.
TEST(ExpressValue, MultiLineValues)
{
    const struct {
        const char* computed;
        const char* expected;
    } cases[] = {
        {"2:\r\na\r\nb", "2:\r\n<a>\r\n<b>"},
        {"1:\r\na\r\nb", "1:\r\n<a>"},
        {"5:\r\na\r\nb", "5:\r\n<a>\r\n<b>"},  // only the lines that exist
        {"-1:\r\na", "-1:"},
        {"x:\r\na", "x:"},
        {"[Name]", ":"},                      // no ":": an empty count
        {"2:", "2:"},
    };
    for (const auto& c : cases) {
        CTestExpress e;
        e.SetMultiLine(1);
        e.m_strValue = S(c.computed);
        e.GetValueFormat().m_strPrefix = S("<");
        e.GetValueFormat().m_strSuffix = S(">");
        EXPECT_EQ(U8(e.GetValue(0)), c.expected) << c.computed;
        // With no current record the computed text comes back untouched, count and surplus lines
        // included.
        EXPECT_EQ(U8(e.GetValue(-1)), c.computed);
    }
}

// A and B refer to each other, and Self to itself. Each level adds a pair of parentheses until the
// limit, where the name is answered in brackets. With a limit of 2, A asks B, B asks A, and the
// result is "(([A]))". The innermost name is A only for an even limit; an odd one would end in
// "[B]".
TEST_F(ExpressTest, ExpressionCyclesStopAtTheDepthLimit)
{
    Add("A", NewExpress("", "B"));
    Add("B", NewExpress("", "A"));
    Add("Self", NewExpress("", "Self"));
    const int depth = CPXExpressManager::nMaxResolveDepth;
    EXPECT_EQ(Resolve(0, "A"), std::string(depth, '(') + "[A]" + std::string(depth, ')'));
    EXPECT_EQ(Resolve(0, "Self"), std::string(depth, '(') + "[Self]" + std::string(depth, ')'));
    // The depth is given back: an ordinary name resolves as before.
    Share("After", "fine");
    EXPECT_EQ(Resolve(0, "After"), "fine");
}

// Equality takes in the name, with its case, and the kind. Clone gives a new object of the same
// class with an empty name and a default format, so it does not carry the settings over.
TEST(ExpressBase, CloneAndEquality)
{
    CTestExpress a, b;
    a.SetName(S("Total"));
    b.SetName(S("Total"));
    a.m_strValue = S("x");
    b.m_strValue = S("y");
    EXPECT_TRUE(a.IsEqual(&b));  // the kind's own settings are not compared
    b.SetName(S("total"));
    EXPECT_FALSE(a.IsEqual(&b));
    b.SetName(S("Total"));
    b.SetKind(CPXExpressBase::kindDate);
    EXPECT_FALSE(a.IsEqual(&b));

    CPXExpressBase bare;
    bare.SetName(S("Bare"));
    bare.GetValueFormat().m_strPrefix = S("p");
    CFOBaseProperties* pClone = bare.Clone();
    auto* pCopy = dynamic_cast<CPXExpressBase*>(pClone);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetObjectId(), CPXExpressBase::nObjectId);
    EXPECT_EQ(U8(pCopy->GetName()), "");
    EXPECT_EQ(pCopy->GetKind(), CPXExpressBase::kindBare);
    EXPECT_EQ(U8(pCopy->GetValueFormat().m_strPrefix), "");
    EXPECT_EQ(pCopy->GetOwner(), nullptr);
    // The clone belongs to the caller, who gives it up with Release.
    pClone->Release();
}

// Reads the fields one by one, not through Serialize, so a change that writing and reading make
// together is still caught. Files already stored depend on this order.
TEST(ExpressRecord, HeadOfTheStoredRecord)
{
    CTestExpress e;
    e.SetName(S("Total"));
    e.m_strValue = S("own");
    const auto bytes = Write([&](CArchive& ar) { e.Serialize(ar); });
    Read(bytes, [](CArchive& ar) {
        LONG id = 0, propVersion = 0, version = 0, layout = 0, kind = 0;
        CString name, r1, r2;
        ar >> id >> propVersion >> version >> layout >> name >> kind >> r1 >> r2;
        EXPECT_EQ(id, 15010);
        EXPECT_EQ(propVersion, 8);
        EXPECT_EQ(version, 1);
        EXPECT_EQ(layout, 15);
        EXPECT_EQ(U8(name), "Total");
        EXPECT_EQ(kind, CPXExpressBase::kindConstant);
        EXPECT_TRUE(r1.IsEmpty());
        EXPECT_TRUE(r2.IsEmpty());
        // The value format lies between the head and the kind's own fields, so it has to be read
        // to reach them.
        CPXValueFormat format;
        format.Serialize(ar);
        CString own;
        ar >> own;
        EXPECT_EQ(U8(own), "own");
    });
}

// What lies between the head and the kind's own text depends on the layout: nothing for 2 and 4,
// two numbers and two strings for 5, three separate formats for 6, and one value format above 6.
// Reading a part too much or too little would shift everything that follows.
TEST(ExpressRecord, OlderLayoutsSkipTheirOwnParts)
{
    for (int layout : {2, 4, 5, 6, 7, 15}) {
        const auto bytes = Write([&](CArchive& ar) {
            ar << static_cast<LONG>(15010) << static_cast<LONG>(8) << static_cast<LONG>(1)
               << static_cast<LONG>(layout) << S("Old") << static_cast<LONG>(4) << S("r1") << S("r2");
            if (layout == 6) {
                CPXTextCutFormat cut;
                CPXTextMaxFormat length;
                CPXTextMaskFormat mask;
                mask.m_strMask = S("###");
                cut.Serialize(ar);
                length.Serialize(ar);
                mask.Serialize(ar);
            } else if (layout == 5) {
                ar << static_cast<LONG>(1) << static_cast<LONG>(2) << S("a") << S("b");
            } else if (layout > 6) {
                CPXValueFormat format;
                format.m_strPrefix = S("P");
                format.Serialize(ar);
            }
            // The marker directly after the record shows that reading stopped exactly at its end.
            ar << S("own") << static_cast<LONG>(0x5EED);
        });
        CTestExpress e;
        Read(bytes, [&](CArchive& ar) {
            e.Serialize(ar);
            LONG marker = 0;
            ar >> marker;
            EXPECT_EQ(marker, 0x5EED) << layout;
        });
        EXPECT_EQ(e.GetFormatLayout(), layout);
        EXPECT_EQ(U8(e.GetName()), "Old");
        EXPECT_EQ(U8(e.m_strValue), "own") << layout;
        EXPECT_EQ(U8(e.GetValueFormat().m_strPrefix), layout > 6 ? "P" : "") << layout;
        // Writing always uses the newest layout.
        Write([&](CArchive& ar) { e.Serialize(ar); });
        // Storing changes the object too: the layout it was read with is replaced by 15.
        EXPECT_EQ(e.GetFormatLayout(), 15);
    }
}

// Two expressions go through a stored map into a template's manager. Reading must also set the
// owner, since an expression reaches other variables through it.
TEST(ExpressMap, StoredAndReadWithOwner)
{
    CPXExpressManager source;
    source.SetExpression(S("A"), NewExpress("a"));
    source.SetExpression(S("B"), NewExpress("b"));
    const auto bytes = Write([&](CArchive& ar) { source.Serialize(ar); });

    // One class record, then a reference to it.
    const std::string raw(bytes.begin(), bytes.end());
    EXPECT_EQ(raw.find("CTestExpress"), raw.rfind("CTestExpress"));
    ASSERT_NE(raw.find("CTestExpress"), std::string::npos);

    CExtTabModelManager t;
    Read(bytes, [&](CArchive& ar) { t.GetExpressManager().Serialize(ar); });
    CStringArray names;
    t.GetExpressManager().GetExpressionNames(names);
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(U8(names[0]), "A");
    EXPECT_EQ(U8(names[1]), "B");
    auto* pB = dynamic_cast<CTestExpress*>(t.GetExpressManager().FindExpression(S("B")));
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(U8(pB->m_strValue), "b");
    EXPECT_EQ(pB->GetOwner(), &t);
    EXPECT_EQ(U8(t.GetVariableValue(0, S("A"))), "a");
    // An empty name, or one that differs in case, finds nothing and gives null.
    EXPECT_EQ(t.GetExpressManager().FindExpression(S("")), nullptr);
    EXPECT_EQ(t.GetExpressManager().FindExpression(S("b")), nullptr);

    t.GetExpressManager().ResetAll();
    t.GetExpressManager().ResetAll();
    // ResetAll does not remember an earlier call: two calls in a row reset each expression twice.
    EXPECT_EQ(pB->m_nResets, 2);
    // Leaving the sheets (a negative sheet) starts a new run; a sheet of records does not.
    t.SetCurrentSheet(0);
    EXPECT_EQ(pB->m_nResets, 2);
    t.SetCurrentSheet(-1);
    EXPECT_EQ(pB->m_nResets, 3);
}

// Of four entries two remain: the second "A" replaces the first, and "C" has no object and is left
// out. The first object loses its place under "A" before "B" refers to it, so it must stay alive
// until the map has been read.
TEST(ExpressMap, RepeatedNamesAndSharedObjects)
{
    CTestExpress first, second;
    first.m_strValue = S("first");
    second.m_strValue = S("second");
    // "A" twice, the first object again by reference under "B", and once more under "A".
    const auto bytes = Write([&](CArchive& ar) {
        // The map opens with a version and the number of entries; each entry is a name followed by
        // its object.
        ar << static_cast<LONG>(1) << static_cast<LONG>(4);
        ar << S("A");
        ar.WriteObject(&first);
        ar << S("A");
        ar.WriteObject(&second);
        ar << S("B");
        ar.WriteObject(&first);
        ar << S("C");
        ar.WriteObject(nullptr);
    });
    CPXExpressManager m;
    Read(bytes, [&](CArchive& ar) { m.Serialize(ar); });
    EXPECT_EQ(m.GetCount(), 2);
    EXPECT_EQ(U8(static_cast<CTestExpress*>(m.FindExpression(S("A")))->m_strValue), "second");
    EXPECT_EQ(U8(static_cast<CTestExpress*>(m.FindExpression(S("B")))->m_strValue), "first");
    EXPECT_EQ(m.FindExpression(S("C")), nullptr);
}

// Four ways to break a map: an object that is no expression, a count far beyond the data, a
// negative count, and a second entry that ends after its name. Callers need to catch just one
// exception type for them.
TEST(ExpressMap, BadMapsFailAsArchiveErrors)
{
    const auto wrongClass = Write([](CArchive& ar) {
        CPXValueFormat format;
        ar << static_cast<LONG>(1) << static_cast<LONG>(1) << S("X");
        ar.WriteObject(&format);
    });
    const auto hugeCount = Write([](CArchive& ar) { ar << static_cast<LONG>(1) << static_cast<LONG>(0x7FFFFFFF); });
    const auto negativeCount = Write([](CArchive& ar) { ar << static_cast<LONG>(1) << static_cast<LONG>(-3); });
    const auto truncated = Write([](CArchive& ar) {
        CTestExpress e;
        ar << static_cast<LONG>(1) << static_cast<LONG>(2) << S("A");
        ar.WriteObject(&e);
        ar << S("B");
    });
    for (const auto* bytes : {&wrongClass, &hugeCount, &negativeCount, &truncated}) {
        // A fresh manager for each map keeps entries read before a failure out of the next case.
        CPXExpressManager m;
        EXPECT_THROW(Read(*bytes, [&](CArchive& ar) { m.Serialize(ar); }), CArchiveException);
    }
    CPXExpressManager m;
    // EXPECT_THROW checks just the type, so the cause needs a catch of its own. If nothing were
    // thrown this block would pass; the loop above covers that.
    try {
        Read(wrongClass, [&](CArchive& ar) { m.Serialize(ar); });
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
}

TEST(ExpressSnippets, BuiltInSetsAndStoredUserSets)
{
    PostScriptSnippetList list;
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(U8(list.GetAt(0)->m_strName), "Embed nothing");
    EXPECT_EQ(U8(list.GetAt(3)->m_strName), "Oc\xc3\xa9 PRISMAsync subset finishing");
    // The last two built-in sets share one description, so it cannot be used to tell them apart.
    EXPECT_EQ(list.GetAt(4)->m_strDescription, list.GetAt(3)->m_strDescription);
    EXPECT_EQ(U8(list.GetAt(4)->m_strJobText), "userdict /XJXStartSet known { XJXStartSet } if");
    // Greater than 0, not just found: the text has to stand after the start of the set text.
    EXPECT_TRUE(list.GetAt(1)->m_strSetText.Find(u"\t    << /Staple 0 /Collate false >> setpagedevice\r\n") > 0);
    EXPECT_EQ(list.GetAt(5), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);

    // Only the sets after the five built-in ones are stored.
    const auto empty = Write([&](CArchive& ar) { list.Serialize(ar); });
    // Two little-endian numbers of four bytes: version 1 and a count of 0, because the built-in
    // sets are not counted.
    EXPECT_EQ(empty, (std::vector<BYTE>{1, 0, 0, 0, 0, 0, 0, 0}));

    list.Add(new PostScriptSnippet(S("Mine"), S("desc"), S("page"), S("job"), S("set")));
    const auto bytes = Write([&](CArchive& ar) { list.Serialize(ar); });
    PostScriptSnippetList read;
    // Reading replaces the user sets and keeps the built-in ones: five plus "Mine" makes 6. Had
    // "Stale" been kept, there would be 7.
    read.Add(new PostScriptSnippet(S("Stale"), S(""), S(""), S(""), S("")));
    Read(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_EQ(read.GetCount(), 6);
    EXPECT_EQ(U8(read.GetAt(4)->m_strName), "EFI subset finishing");
    EXPECT_EQ(U8(read.GetAt(5)->m_strName), "Mine");
    EXPECT_EQ(U8(read.GetAt(5)->m_strSetText), "set");

    // The count promises entries that the data does not hold; this too has to end in an archive
    // error.
    const auto huge = Write([](CArchive& ar) { ar << static_cast<LONG>(1) << static_cast<LONG>(100000000); });
    EXPECT_THROW(Read(huge, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException);
}

}  // namespace
