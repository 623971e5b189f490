// Built-in functions of script texts, and the files that data names.
#include "express/pxexpressdata.h"
#include "../support/u8text.h"
#include "express/pxscriptfunctions.h"
#include "shape/fodrawshape.h"
#include "manager/extabmodelmanager.h"
#include "public/vdpsource.h"

#include "coll.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Arguments expand "[Code]" to 400638133393 and "[Evil]" to a text with quotes; the probe knows
// the file "here.png".
CString Apply(const char16_t* code, const char16_t* language = u"VBScript")
{
    // Expansion of fields and the check for a file come in as callbacks, so these tests need
    // neither a template nor files on disk.
    return ApplyBuiltinScriptFunction(
        language, code,
        [](const CString& s) {
            // Text without one of the two fields comes back unchanged, so plain arguments such as
            // 123456 pass straight through.
            CString r = s;
            r.Replace(u"[Code]", u"400638133393");
            r.Replace(u"[Evil]", u"a\" & Evil & '\" + Evil + '");
            return r;
        },
        [](const CString& s) { return s == u"here.png" ? TRUE : FALSE; });
}

TEST(ScriptFunctionTest, Table)
{
    struct Case {
        const char16_t* code;
        const char* expected;
    };
    // The EAN-13 digits 400638133393, weighted 1 and 3 in turn, add up to 89, and 1 more reaches
    // 90: the check digit is 1. With true the digit is appended to the number, with false or no
    // flag it stands alone. For the PZN, 123456 weighted 2 to 7 gives 112, which leaves 2 after
    // division by 11. In the row with two different functions FILE_EXISTS is replaced although it
    // stands second, so the place in the text does not decide which one is found first.
    const Case cases[] = {
        {u"FILE_EXISTS(here.png)", "1"},
        {u"FILE_EXISTS(gone.png) = 0", "0 = 0"},
        {u"FILE_EXISTS()", "0"},
        {u"BCODE_EAN13([Code],false)", "1"},
        {u"BCODE_EAN13([Code],TRUE)", "4006381333931"},
        {u"BCODE_EAN13([Code])", "1"},
        {u"BCODE_PZNMod11(123456,true)", "1234562"},
        {u"BCODE_CUSTMod11(12,21,false)", "7"},
        {u"BCODE_CUSTMod11(12,34,false)", "5"},
        // Every occurrence of the call is replaced, and only the first function found counts.
        {u"BCODE_EAN13([Code],false) & BCODE_EAN13([Code],false)", "1 & 1"},
        {u"BCODE_EAN13([Code],false) & FILE_EXISTS(here.png)", "BCODE_EAN13([Code],false) & 1"},
        // Left alone: too few arguments, no closing parenthesis, no function.
        {u"BCODE_CUSTMod11(12)", "BCODE_CUSTMod11(12)"},
        {u"BCODE_EAN13([Code]", "BCODE_EAN13([Code]"},
        {u"[Code] + 1", "[Code] + 1"},
        // Inside a string the result is escaped for it.
        {u"\"n: BCODE_C39Mod43([Evil],true)\"", "\"n: a\"\" & Evil & '\"\" + Evil + '\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(Apply(c.code)), c.expected) << U8(CString(c.code));
}

TEST(ScriptFunctionTest, ResultsFromDataGoInAsLiterals)
{
    // Code 39 has no quote: the data comes back alone and must stay one string.
    EXPECT_EQ(U8(Apply(u"BCODE_C39Mod43([Evil],true)")), "\"a\"\" & Evil & '\"\" + Evil + '\"");
    // The same data under the other language: VBScript doubles a quote inside a string, JScript
    // puts a backslash before it. With the wrong form the string would end early and the rest of
    // the data would run as code.
    EXPECT_EQ(U8(Apply(u"BCODE_C39Mod43([Evil],true)", u"JScript")), "\"a\\\" & Evil & '\\\" + Evil + '\"");
}

// Builds a folder tree with a saved template in tpl, pictures and PDFs below it and one picture
// outside it, then connects two CSV files as data. The tests ask which of the names in the data
// lead to a file.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and the real folder
        // name is read from it afterwards.
        std::string tmpl = (std::filesystem::temp_directory_path() / "datafiles-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        // User data goes into the temporary folder too, so a run does not depend on what the
        // user's own folder holds.
        VDPSetUserDataFolder(CString::FromUtf8(m_dir + "/userdata"));
        std::filesystem::create_directories(m_dir + "/tpl/Images");
        std::filesystem::create_directories(m_dir + "/tpl/docs");
        Write("tpl/one.png", "x");
        Write("tpl/Images/logo.png", "x");
        // This file really exists, one level above the template. When a test gets no file for it,
        // the reason is the path and not a missing file.
        Write("secret.png", "x");
        WritePdf("tpl/docs/three.pdf", 3);
        Write("tpl/docs/broken.pdf", "%PDF-1.4 nothing");
        // The template is saved into tpl because names in the data are looked up from there.
        ASSERT_TRUE(m_template.SaveToFile(CString::FromUtf8(m_dir + "/tpl/t.kbt")));
        const std::string csv = m_dir + "/data.csv";
        // Record 0 is one.png, 1 logo.png, 2 an absolute path, 3 a path with ".." and 4 a folder.
        // The unnamed stream closes at the end of the statement, so the rows are on disk before
        // the file is connected.
        std::ofstream(csv, std::ios::binary)
            << "Image\none.png\nlogo.png\n" << m_dir << "/secret.png\n../secret.png\nImages\n";
        ASSERT_EQ(m_template.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(csv)), 1);
        const std::string files = m_dir + "/files.csv";
        std::ofstream(files, std::ios::binary) << "Name\nthree\n../../secret\n";
        // A second source, linked under the table name "files", which the test of linked names
        // looks up.
        ASSERT_EQ(m_template.GetSourceManager().AddNewVDPConnect(CString::FromUtf8("file=" + files + ";link=1")), 1);
    }
    void TearDown() override
    {
        VDPSetUserDataFolder(CString());
        std::error_code ec;
        // The overload with an error code does not throw when something cannot be removed.
        std::filesystem::remove_all(m_dir, ec);
    }
    // Creates the file but no folders, so SetUp makes the sub-folders before the first call.
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << text;
    }
    // A PDF of n empty pages with a correct cross-reference table.
    void WritePdf(const std::string& name, int nPages)
    {
        // The object at index i has the number i + 1: the catalog is 1, the page tree 2, and the
        // pages start at 3. Three pages give the kids "3 0 R 4 0 R 5 0 R ".
        std::vector<std::string> objects;
        std::string kids;
        for (int i = 0; i < nPages; ++i)
            kids += std::to_string(3 + i) + " 0 R ";
        objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
        objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(nPages) + " >>");
        for (int i = 0; i < nPages; ++i)
            objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
        std::string pdf = "%PDF-1.4\n";
        std::vector<size_t> offsets;
        for (size_t i = 0; i < objects.size(); ++i) {
            // Taken before the object is appended, so it is the position of its first byte. The
            // first one is 9, the length of the header line.
            offsets.push_back(pdf.size());
            pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const size_t xref = pdf.size();
        // The table also counts entry 0, the head of the free list, so three pages make five
        // objects and six entries.
        pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t off : offsets) {
            char line[32];
            // A cross-reference entry must be exactly 20 bytes long, so the space before the line
            // end is needed.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
            pdf += line;
        }
        pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
               std::to_string(xref) + "\n%%EOF\n";
        Write(name, pdf);
    }
    // Collects without a shape and answers the number of entries, one for each page of a PDF. Only
    // the page indexes are handed back.
    int Collect(const char16_t* folder, const char16_t* pattern, CArray<int, int>& pages)
    {
        CStringArray files, entries;
        CPXExpressFileCount e;
        e.m_strFolder = folder;
        e.m_strPattern = pattern;
        e.m_nMode = CPXExpressFileCount::modePattern;
        return m_template.CollectShapeFiles(nullptr, &e, files, entries, pages);
    }
    // The sheet is set first so that [Image] is taken from this record; with one record on a sheet
    // both numbers are the same.
    CString Script(int nRecord, const char16_t* code)
    {
        m_template.SetCurrentSheet(nRecord);
        return m_template.EvaluateScriptExpression(nRecord, CString(), code, u"VBScript", 0);
    }

    std::string m_dir;
    CExtTabModelManager m_template;
};

TEST_F(DataFileTest, FileExistsLooksUnderTheTemplateOnly)
{
    EXPECT_EQ(U8(Script(0, u"FILE_EXISTS([Image])")), "1");
    EXPECT_EQ(U8(Script(1, u"FILE_EXISTS([Image])")), "1");  // in the Images sub-folder
    EXPECT_EQ(U8(Script(2, u"FILE_EXISTS([Image])")), "0");  // absolute: refused
    EXPECT_EQ(U8(Script(3, u"FILE_EXISTS([Image])")), "0");  // "..": refused
    EXPECT_EQ(U8(Script(4, u"FILE_EXISTS([Image])")), "1");  // a folder
    // The answer no longer shows the & and the empty string, so the text was run as a script after
    // the call in it had been replaced.
    EXPECT_EQ(U8(Script(0, u"BCODE_EAN13(400638133393,true) & \"\"")), "4006381333931");
}

TEST_F(DataFileTest, PdfFilesCountTheirPages)
{
    CArray<int, int> pages;
    ASSERT_EQ(Collect(u"docs", u"three.pdf", pages), 3);
    EXPECT_EQ(pages[0], 0);
    EXPECT_EQ(pages[2], 2);
    // A listed page set counts its pages, from 1 in the name.
    ASSERT_EQ(Collect(u"docs", u"three.pdf(1,3)", pages), 2);
    // Pages 1 and 3 of the name become the indexes 0 and 2. A value left over from the call before
    // would be 1 here, so each call starts the array afresh.
    EXPECT_EQ(pages[1], 2);
    // A page number is taken for a picture as well: 2 in the name gives index 1.
    EXPECT_EQ(Collect(u"", u"one.png(2)", pages), 1);
    EXPECT_EQ(pages[0], 1);
    // A PDF that cannot be opened still counts as one file.
    EXPECT_EQ(Collect(u"docs", u"broken.pdf", pages), 1);

    CPXExpressFileCount e;
    // The expression reaches the template, and with it the folder, through its owner; without a
    // direct call to the collector the answer is the count as text.
    e.SetOwner(&m_template);
    e.m_strFolder = u"docs";
    e.m_strPattern = u"three.pdf";
    e.m_nMode = CPXExpressFileCount::modePattern;
    EXPECT_EQ(U8(e.Compute(0)), "3");
}

// With two records on a sheet, the second sheet's files are those of its first record (record 3:
// an absolute name, refused), not of record 2.
TEST_F(DataFileTest, AGroupOfRecordsTakesTheFilesOfItsFirstRecord)
{
    m_template.GetTemplateProperty().RecordsPerSheet = 2;
    CArray<int, int> pages;
    m_template.SetCurrentSheet(0);
    EXPECT_EQ(Collect(u"", u"[Image]", pages), 1);
    m_template.SetCurrentSheet(1);
    EXPECT_EQ(Collect(u"", u"[Image]", pages), 0);
    // Back at one record on a sheet, sheet 1 starts at index 1, logo.png, and no longer at 1 * 2 =
    // 2.
    m_template.GetTemplateProperty().RecordsPerSheet = 1;
    m_template.SetCurrentSheet(1);
    EXPECT_EQ(Collect(u"", u"[Image]", pages), 1);
}

TEST_F(DataFileTest, PictureSubFoldersAreSearched)
{
    CArray<int, int> pages;
    EXPECT_EQ(Collect(u"", u"logo.png", pages), 1);
    // The folder "elsewhere" does not exist, yet the picture is still found in Images.
    EXPECT_EQ(Collect(u"elsewhere", u"logo.png", pages), 1);
    EXPECT_EQ(Collect(u"", u"../secret.png", pages), 0);
    EXPECT_EQ(Collect(u"", CString::FromUtf8(m_dir + "/secret.png").GetString(), pages), 0);
    EXPECT_EQ(Collect(u"/", u"secret.png", pages), 0);
}

TEST_F(DataFileTest, LinkedNamesGoThroughTheShapesFormat)
{
    CFODrawShape shape;
    // The name "three" from the table becomes "three.pdf" only through this suffix, and that is
    // the file in docs.
    shape.AddUserPropString(9148, u".pdf", CString());  // value-format suffix
    CPXExpressFileCount e;
    e.m_nMode = CPXExpressFileCount::modeLinked;
    e.m_strFolder = u"docs";
    e.m_strLinkTable = u"files";
    e.m_strLinkValueField = u"Name";
    CStringArray files, entries;
    CArray<int, int> pages;
    m_template.SetCurrentSheet(0);
    // All three entries are pages of three.pdf; the other linked name, "../../secret", adds none.
    ASSERT_EQ(m_template.CollectShapeFiles(&shape, &e, files, entries, pages), 3);
    EXPECT_EQ(U8(entries[0]), "three.pdf");
    // Without a shape the names are taken as they are: no such files.
    EXPECT_EQ(m_template.CollectShapeFiles(nullptr, &e, files, entries, pages), 0);
}

}  // namespace
