// Damaged settings and data files through CNQXml: every truncation, fixed-seed byte flips, bad
// encodings and NUL bytes load completely or not at all, and what loads reads without trouble.
#include "nqxml.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

// Every load in a test goes through the same in.xml and out.xml of its folder.
class XmlDamage : public ::testing::Test {
protected:
    // Loads the bytes; a loaded document is walked through every node and value.
    BOOL Load(const std::string& bytes, CString* pValue = nullptr)
    {
        WriteText(m_folder / "in.xml", bytes);
        CNQXml xml;
        const BOOL ok = xml.Load(CString::FromUtf8(m_folder / "in.xml"));
        if (!ok) {
            EXPECT_EQ(xml.SelectNodes(u"//*").GetNodeCount(), 0);
            return ok;
        }
        CNQXmlNode all = xml.SelectNodes(u"//*");
        EXPECT_GT(all.GetNodeCount(), 0);
        // The values are thrown away; the walk has to get through every element and its children
        // without a crash. An empty path reads the node itself.
        for (int i = 0; i < all.GetNodeCount(); ++i) {
            CNQXmlNode n = all.GetItemNode(i);
            n.GetNodeName();
            n.GetNodeText();
            n.GetNodeInt(u"", 0);
            n.GetNodeBool(u"", FALSE);
            CNQXmlNode kids = n.GetChildNodes();
            for (int k = 0; k < kids.GetNodeCount(); ++k)
                kids.GetItemNode(k).GetNodeName();
        }
        if (pValue)
            *pValue = xml.GetNodeString(u"Settings/Job/Name", u"-");
        // What was loaded saves to a file that loads again.
        EXPECT_TRUE(xml.SaveXml(CString::FromUtf8(m_folder / "out.xml")));
        CNQXml again;
        EXPECT_TRUE(again.Load(CString::FromUtf8(m_folder / "out.xml")));
        return ok;
    }

    TempFolder m_folder;
};

const std::string kSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Settings xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "  <Job id=\"7\"><Name>\xE5\x8C\x97\xE4\xBA\xAC &amp; Co</Name><Copies>12</Copies>"
    "<Note><![CDATA[a<b]]></Note><!-- c --></Job>\n"
    "</Settings>\n";

// Puts the FF FE byte order mark first and a zero byte after each character, which is right for
// ASCII only: <a> becomes 2 + 3 * 2 = 8 bytes. A piece appended to another drops its own mark with
// substr(2).
std::string Utf16Le(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace

TEST_F(XmlDamage, EveryTruncationLoadsWholeOrNotAtAll)
{
    // The offset just past the root's end tag, which is 11 characters long. Only a newline
    // follows, so exactly two cuts load: the one at end and the whole text.
    const std::size_t end = kSettings.find("</Settings>") + 11;
    for (std::size_t cut = 0; cut <= kSettings.size(); ++cut) {
        CString name;
        const BOOL ok = Load(kSettings.substr(0, cut), &name);
        EXPECT_EQ(ok, cut >= end ? TRUE : FALSE) << "cut " << cut;
        if (ok) {
            EXPECT_EQ(name.ToUtf8(), "\xE5\x8C\x97\xE4\xBA\xAC & Co");
        }
    }
    const std::string wide = Utf16Le("<Settings><Job><Name>x</Name></Job></Settings>");
    for (std::size_t cut = 0; cut <= wide.size(); ++cut) {
        const BOOL ok = Load(wide.substr(0, cut));
        // Here nothing follows the root, so even one byte less splits the last > and leaves the
        // root open.
        EXPECT_EQ(ok, cut == wide.size() ? TRUE : FALSE) << "cut " << cut;
    }
}

TEST_F(XmlDamage, FlippedBytesNeverCrash)
{
    // The fixed seed yields the same damage in each run, so a failure can be repeated.
    std::mt19937 gen(2026u);
    int loaded = 0;
    for (const std::string& base : {kSettings, Utf16Le("<Settings><Job><Name>x</Name></Job></Settings>")}) {
        for (int i = 0; i < 200; ++i) {
            std::string v = base;
            const int n = 1 + static_cast<int>(gen() % 3);
            // A drawn byte may equal the old one or hit the same place twice, so a copy can come
            // through unchanged and load.
            for (int k = 0; k < n; ++k)
                v[gen() % v.size()] = static_cast<char>(gen() & 0xFF);
            loaded += Load(v) ? 1 : 0;
        }
    }
    EXPECT_GT(loaded, 0);
}

TEST_F(XmlDamage, BadEncodingsAndNulBytes)
{
    struct Case {
        const char* name;
        std::string bytes;
        BOOL ok;
        const char* value;  // Settings/Job/Name when loaded
    };
    // Texts with a NUL inside are given with their length, as a plain literal would end at the
    // NUL: 10 + 5 + 1 + 6 + 11 = 33. The literals broken before b keep that letter out of the hex
    // escape. Malformed UTF-8 turns into U+FFFD (EF BF BD): two for C0 AF, one for the cut E5 8C.
    const std::vector<Case> cases = {
        {"invalid_utf8_value", "<Settings><Job><Name>a\xC0\xAF" "b</Name></Job></Settings>", TRUE,
         "a\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
        {"cut_utf8_value", "<Settings><Job><Name>a\xE5\x8C</Name></Job></Settings>", TRUE, "a\xEF\xBF\xBD"},
        {"utf16_lone_surrogate", Utf16Le("<Settings><Job><Name>a") + std::string("\x00\xD8", 2) +
                                     Utf16Le("</Name></Job></Settings>").substr(2), TRUE, nullptr},
        // a lone last byte is no unit
        {"utf16_odd_byte_count", Utf16Le("<Settings/>") + "x", TRUE, nullptr},
        {"nul_inside_root", std::string("<Settings><Job>\0</Job></Settings>", 33), FALSE, nullptr},
        {"nul_after_root", std::string("<Settings/>\0<Other/>", 20), FALSE, nullptr},
        {"bom_only", "\xEF\xBB\xBF", FALSE, nullptr},
        {"utf16_bom_only", "\xFF\xFE", FALSE, nullptr},
        {"cr_only_line_ends", "<Settings>\r<Job>\r<Name>x</Name>\r</Job>\r</Settings>\r", TRUE, "x"},
        // an unknown entity stays as written
        {"entity_not_declared", "<Settings><Job><Name>&bogus;</Name></Job></Settings>", TRUE, "&bogus;"},
        {"nul_unit_utf16", Utf16Le("<Settings><Job><Name>a") + std::string("\0\0", 2) +
                               Utf16Le("</Name></Job></Settings>").substr(2), FALSE, nullptr},
    };
    for (const Case& c : cases) {
        CString value;
        EXPECT_EQ(Load(c.bytes, &value), c.ok) << c.name;
        if (c.ok && c.value) {
            EXPECT_EQ(value.ToUtf8(), c.value) << c.name;
        }
    }
}

TEST_F(XmlDamage, HugeValuesAndManyAttributes)
{
    // 3 * 1048576 = 3145728 characters in one text; the length check shows that none is cut off.
    const std::string big(3u << 20, 'v');
    CString value;
    ASSERT_TRUE(Load("<Settings><Job><Name>" + big + "</Name></Job></Settings>", &value));
    EXPECT_EQ(value.GetLength(), static_cast<int>(big.size()));

    std::string attrs = "<Settings><Job";
    // The names a0 to a19999 differ, since XML allows an attribute name once per element.
    for (int i = 0; i < 20000; ++i)
        attrs += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    attrs += "><Name>n</Name></Job></Settings>";
    ASSERT_TRUE(Load(attrs, &value));
    EXPECT_EQ(value, CString(u"n"));
}

// Opening a pipe for reading normally blocks until a writer comes, and none does here, so a Load
// that waited would hang the test instead of failing it.
TEST_F(XmlDamage, PipeIsRefusedWithoutWaiting)
{
    const std::string path = m_folder / "pipe.xml";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    CNQXml xml;
    EXPECT_FALSE(xml.Load(CString::FromUtf8(path)));
}
