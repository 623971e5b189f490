// Text files read by their byte-order mark and written in a code page.
#include "text/textfilereader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class TextReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("textreader_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path WriteBytes(const std::string& name, const std::string& bytes)
    {
        const fs::path p = m_dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // The UTF-8 text converted by iconv into the encoding, with the mark in front.
    fs::path WriteWithIconv(const std::string& name, const std::string& utf8, const char* encoding,
                            const std::string& mark)
    {
        const fs::path src = WriteBytes(name + ".src", utf8);
        const fs::path body = m_dir / (name + ".body");
        const std::string cmd = std::string("iconv -f UTF-8 -t ") + encoding + " '" + src.string() + "' > '" +
                                body.string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(body, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return WriteBytes(name, mark + bytes);
    }
    static std::vector<std::string> ReadAll(const fs::path& p, int nCodePage, int* pEncoding = nullptr)
    {
        CTextFileReader reader(nCodePage);
        std::vector<std::string> lines;
        if (!reader.Open(CString::FromUtf8(p.string()), CFile::modeRead | CFile::typeBinary))
            return lines;
        if (pEncoding)
            *pEncoding = reader.GetEncoding();
        CString line;
        for (int guard = 0; guard < 100000 && reader.ReadString(line); ++guard)
            lines.push_back(line.ToUtf8());
        return lines;
    }
    fs::path m_dir;
};

TEST_F(TextReaderTest, ByteOrderMarksChooseTheEncodingAndAreSkipped)
{
    struct Case {
        const char* encoding;
        std::string mark;
        int expected;
    };
    const Case cases[] = {
        {"UTF-16LE", "\xFF\xFE", CTextFileReader::encodingUtf16LE},
        {"UTF-16BE", "\xFE\xFF", CTextFileReader::encodingUtf16BE},
        {"UTF-8", "\xEF\xBB\xBF", CTextFileReader::encodingUtf8},
    };
    const std::string text = "Grüße 中文 😀\r\nzwei\nlast";
    for (const auto& c : cases) {
        const fs::path p = WriteWithIconv(std::string("bom_") + c.encoding, text, c.encoding, c.mark);
        int nEncoding = 0;
        const auto lines = ReadAll(p, 1252, &nEncoding);
        EXPECT_EQ(nEncoding, c.expected) << c.encoding;
        ASSERT_EQ(lines.size(), 3u) << c.encoding;
        EXPECT_EQ(lines[0], "Grüße 中文 😀\r\n") << c.encoding;
        EXPECT_EQ(lines[1], "zwei\r\n") << c.encoding;
        EXPECT_EQ(lines[2], "last") << c.encoding;
    }
}

TEST_F(TextReaderTest, AnsiLinesEndInCrLf)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ab\ncd\n", {"ab\r\n", "cd\r\n"}},
        {"a\nbc\nd", {"a\r\n", "bc\r\n", "d"}},
        {"ab\r\ncd\r\n", {"ab\r\n", "cd\r\n"}},
        {"\n\n", {"\r\n", "\r\n"}},
        {"x", {"x"}},
        {"", {}},
        // A NUL stays inside the line.
        {std::string("a\0b\n", 4), {std::string("a\0b\r\n", 5)}},
        // A lone CR is no line end.
        {"a\rb\n", {"a\rb\r\n"}},
    };
    for (const auto& c : cases) {
        const fs::path p = WriteBytes("ansi.txt", c.bytes);
        EXPECT_EQ(ReadAll(p, 1252), c.lines);
    }
}

TEST_F(TextReaderTest, AnsiUsesTheCodePage)
{
    const fs::path p1252 = WriteWithIconv("cp1252.txt", "café\n", "CP1252", "");
    EXPECT_EQ(ReadAll(p1252, 1252), std::vector<std::string>{"café\r\n"});
    const fs::path p936 = WriteWithIconv("cp936.txt", "中文\r\n", "CP936", "");
    EXPECT_EQ(ReadAll(p936, 936), std::vector<std::string>{"中文\r\n"});
}

TEST_F(TextReaderTest, EveryEncodingEndsLinesAtLf)
{
    for (const char* enc : {"UTF-8", "UTF-16LE", "UTF-16BE"}) {
        const std::string mark = std::string(enc) == "UTF-8" ? "\xEF\xBB\xBF"
                                 : std::string(enc) == "UTF-16LE" ? "\xFF\xFE"
                                                                  : "\xFE\xFF";
        const fs::path p = WriteWithIconv(std::string("lf_") + enc, "one\ntwo\n", enc, mark);
        EXPECT_EQ(ReadAll(p, 1252), (std::vector<std::string>{"one\r\n", "two\r\n"})) << enc;
    }
}

TEST_F(TextReaderTest, EmptyAndMarkOnlyFilesGiveNoLine)
{
    EXPECT_TRUE(ReadAll(WriteBytes("empty.txt", ""), 1252).empty());
    EXPECT_TRUE(ReadAll(WriteBytes("mark8.txt", "\xEF\xBB\xBF"), 1252).empty());
    EXPECT_TRUE(ReadAll(WriteBytes("mark16.txt", "\xFF\xFE"), 1252).empty());
    // A UTF-16 file with an odd last byte: the byte is no unit.
    EXPECT_EQ(ReadAll(WriteBytes("odd16.txt", std::string("\xFF\xFE" "a\0b", 5)), 1252),
              std::vector<std::string>{"a"});
}

TEST_F(TextReaderTest, LongLinesComeInPiecesThatKeepCharactersWhole)
{
    const size_t limit = CTextFileReader::nPieceLimit;
    {
        // "é" is two bytes in UTF-8: one byte of padding puts a sequence across the boundary.
        std::string body = "x";
        while (body.size() < limit + 100)
            body += "é";
        const fs::path p = WriteWithIconv("long8.txt", body + "\n", "UTF-8", "\xEF\xBB\xBF");
        const auto lines = ReadAll(p, 1252);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].size(), limit - 1);
        EXPECT_EQ(lines[0] + lines[1], body + "\r\n");
    }
    {
        std::string body = "x";
        for (size_t bytes = 1; bytes < limit + 100; bytes += 2)
            body += "中";
        const fs::path p = WriteWithIconv("long936.txt", body + "\n", "CP936", "");
        const auto lines = ReadAll(p, 936);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0] + lines[1], body + "\r\n");
    }
    {
        // A surrogate pair across the unit boundary of a UTF-16 piece.
        std::string body = "x";
        for (size_t units = 1; units < limit + 100; units += 2)
            body += "😀";
        const fs::path p = WriteWithIconv("long16.txt", body + "\n", "UTF-16LE", "\xFF\xFE");
        const auto lines = ReadAll(p, 1252);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0] + lines[1], body + "\r\n");
    }
    {
        // A CR LF across the boundary stays one line end.
        const std::string body(limit - 1, 'a');
        const auto lines = ReadAll(WriteBytes("crlf.txt", body + "\r\nb"), 1252);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], body);
        EXPECT_EQ(lines[1], "\r\n");
        EXPECT_EQ(lines[2], "b");
    }
}

TEST_F(TextReaderTest, WritesInTheCodePageWithoutTerminator)
{
    const fs::path p = m_dir / "out.txt";
    {
        CTextFileReader writer(1252);
        ASSERT_TRUE(writer.Open(CString::FromUtf8(p.string()), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        EXPECT_TRUE(writer.WriteString(CString(u"abc")));
        EXPECT_TRUE(writer.WriteString(CString()));
        EXPECT_TRUE(writer.WriteString(CString(u"\u00e9\r\n")));
    }
    std::ifstream in(p, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "abc\xE9\r\n");

    CTextFileReader bad(99999);
    ASSERT_TRUE(bad.Open(CString::FromUtf8((m_dir / "bad.txt").string()),
                         CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    EXPECT_FALSE(bad.WriteString(CString(u"abc")));
}

TEST_F(TextReaderTest, MissingFileFailsToOpen)
{
    CTextFileReader reader(1252);
    EXPECT_FALSE(reader.Open(CString::FromUtf8((m_dir / "none.txt").string()), CFile::modeRead | CFile::typeBinary));
    EXPECT_EQ(reader.GetEncoding(), CTextFileReader::encodingAnsi);
    CString line;
    EXPECT_FALSE(reader.ReadString(line));
}

TEST_F(TextReaderTest, AClosedFileGivesNoMoreLines)
{
    CTextFileReader reader(1252);
    ASSERT_TRUE(reader.Open(CString::FromUtf8(WriteBytes("two.txt", "x\ny").string()), CFile::modeRead | CFile::typeBinary));
    CString line;
    ASSERT_TRUE(reader.ReadString(line));
    reader.Close();
    EXPECT_FALSE(reader.ReadString(line)) << line.ToUtf8();
}

// The kernel answers every read of a process's own memory file at offset 0 with an I/O error.
TEST_F(TextReaderTest, AReadErrorIsToldApartFromTheEndOfTheData)
{
    const fs::path link = m_dir / "failing.txt";
    fs::create_symlink("/proc/self/mem", link);
    CTextFileReader reader(1252);
    ASSERT_TRUE(reader.Open(CString::FromUtf8(link.string()), CFile::modeRead | CFile::typeBinary));
    CString line;
    EXPECT_FALSE(reader.ReadString(line));
    EXPECT_TRUE(reader.HasReadError());
    EXPECT_EQ(reader.GetReadErrorText().ToUtf8(), "Error: When read data from " + link.string() + "!");

    CTextFileReader whole(1252);
    ASSERT_TRUE(whole.Open(CString::FromUtf8(WriteBytes("ok.txt", "a\nb").string()), CFile::modeRead | CFile::typeBinary));
    while (whole.ReadString(line)) {
    }
    EXPECT_FALSE(whole.HasReadError());
    EXPECT_TRUE(whole.GetReadErrorText().IsEmpty());
}

}  // namespace
