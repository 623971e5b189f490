/*
 * Checks text conversion into code page bytes, a fixed-size PostScript block, and a link item
 * written to an archive and read back. The results are compared as raw bytes, terminators and
 * count bytes included. The CP_ACP conversions and the PostScript block depend on the ANSI code
 * page set for the process, so a test that changes it has to put 1252 back for the others.
 */
#include "archive.h"
#include "codepage.h"
#include "file.h"
#include "linktextitem.h"
#include "postscriptescape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(const char* buf, std::size_t n)
{
    return std::string(buf, n);
}

TEST(CodePage, TextWithItsTerminatorInTheCodePage)
{
    char buf[16];
    ASSERT_TRUE(WideToMultiByte(936, u"\u4e2d\u6587", buf, sizeof buf));
    // Two characters of two bytes each and the terminator make 5; the explicit length keeps the
    // final zero in the comparison.
    EXPECT_EQ(Bytes(buf, 5), std::string("\xD6\xD0\xCE\xC4\0", 5));
    ASSERT_TRUE(WideToMultiByte(CP_UTF8, u"\u00e9", buf, sizeof buf));
    EXPECT_EQ(Bytes(buf, 3), std::string("\xC3\xA9\0", 3));
    ASSERT_TRUE(WideToMultiByte(CP_ACP, u"caf\u00e9 \u4e2d", buf, sizeof buf));
    EXPECT_EQ(Bytes(buf, 7), std::string("caf\xE9 ?\0", 7));
}

TEST(CodePage, BufferMustHoldTheTerminatorAndTheCodePageMustBeKnown)
{
    char buf[4];
    // Three letters and the terminator fill the 4 bytes exactly; a fourth letter would need 5.
    EXPECT_TRUE(WideToMultiByte(1252, u"abc", buf, 4));
    EXPECT_FALSE(WideToMultiByte(1252, u"abcd", buf, 4));
    EXPECT_FALSE(WideToMultiByte(1252, u"a", buf, 0));
    EXPECT_FALSE(WideToMultiByte(99999, u"a", buf, 4));
}

TEST(CodePage, AnsiCodePageFollowsTheSetting)
{
    std::string out;
    SetAnsiCodePage(936);
    EXPECT_TRUE(WideToMultiByteString(CP_ACP, u"\u4e2d", out));
    SetAnsiCodePage(1252);
    EXPECT_EQ(out, "\xD6\xD0");
    // half a surrogate pair is one unknown character
    EXPECT_TRUE(WideToMultiByteString(CP_UTF8, CString(u"a") + char16_t(0xD800) + u"b", out));
    EXPECT_EQ(out, "a?b");
}

TEST(PostScript, PassThroughBlockHoldsTheCountAndTheAnsiText)
{
    std::vector<BYTE> block;
    EXPECT_FALSE(PackPostScriptPassThrough(CString(), block));
    ASSERT_TRUE(PackPostScriptPassThrough(u"1 setlinewidth \u00e9", block));
    ASSERT_EQ(block.size(), 4096u);
    EXPECT_EQ(block[0], 16);
    EXPECT_EQ(block[1], 0);
    EXPECT_EQ(std::string(block.begin() + 2, block.begin() + 18), "1 setlinewidth \xE9");
    EXPECT_EQ(block[18], 0);
    EXPECT_FALSE(PackPostScriptPassThrough(CString(u'x', 4095), block));
    EXPECT_TRUE(PackPostScriptPassThrough(CString(u'x', 4094), block));
    // The count is stored low byte first. With its 2 bytes, 4094 bytes of text fill the 4096 byte
    // block to the end, so one character more is refused.
    EXPECT_EQ(block[0] | (block[1] << 8), 4094);
}

TEST(LinkText, ArchiveFormRoundTripsAndSkipsTheVersion)
{
    LinkTextItem item;
    item.m_strText = u"Chapter \u4e00";
    item.m_nFirst = -3;
    item.m_nSecond = 7;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        item.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes = file.GetBytes();
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    bytes[0] = 9;  // any version reads the same

    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    LinkTextItem back;
    back.Serialize(ar);
    EXPECT_EQ(back.m_strText, item.m_strText);
    EXPECT_EQ(back.m_nFirst, -3);
    EXPECT_EQ(back.m_nSecond, 7);

    LinkTextItem copy;
    copy.Copy(back);
    EXPECT_EQ(copy.m_strText, item.m_strText);
    EXPECT_EQ(copy.m_nSecond, 7);
}

TEST(LinkText, TruncatedArchiveThrowsAnArchiveException)
{
    // The four version bytes are whole, but the data ends one byte after them.
    const BYTE bytes[] = {1, 0, 0, 0, 3};
    CMemFile in(bytes, sizeof bytes);
    CArchive ar(&in, CArchive::load);
    LinkTextItem item;
    EXPECT_THROW(item.Serialize(ar), CArchiveException);
}

}  // namespace
