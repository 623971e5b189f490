/*
 * Checks that CNQXml builds, saves, loads and queries XML documents, and that field names survive
 * the trip through element names. A document is built from the root downwards: a new element
 * becomes the current one, text nodes go under it, and ReturnToParent steps back. Several saved
 * files are read with pugixml too, so that an error made alike in writing and reading still shows.
 * The XmlTest fixture gives its tests a folder and collects trace messages through
 * SetXmlTraceHook; the last two tests do without it.
 */
#include "nqxml.h"
#include "../support/joint_check.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

CString U(const std::string& s)
{
    return CString::FromUtf8(s);
}

// xmllint's verdict on a file, when it is installed.
bool XmllintAccepts(const std::string& path)
{
    // Single quotes let the path hold spaces, but it must not hold a single quote. The exit status
    // is 0 only for a well-formed file.
    const std::string cmd = "xmllint --noout '" + path + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

bool HaveXmllint()
{
    return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

class XmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook holds this, so TearDown has to empty it before the fixture goes; googletest
        // calls TearDown after a failed ASSERT as well.
        SetXmlTraceHook([this](const CString& text) { m_traces.push_back(text); });
    }
    void TearDown() override { SetXmlTraceHook(nullptr); }

    CString Path(const std::string& name) const { return U(m_folder / name); }
    // Loads text written to a file of the folder.
    BOOL LoadText(CNQXml& xml, const std::string& text)
    {
        WriteText(m_folder / "in.xml", text);
        return xml.Load(Path("in.xml"));
    }

    TempFolder m_folder;
    std::vector<CString> m_traces;
};

TEST_F(XmlTest, SavedFileHasTheDeclarationTheNamespaceAndTheValue)
{
    CNQXml xml;
    ASSERT_TRUE(xml.CreateRoot(u"Config"));
    ASSERT_TRUE(xml.AddChildTextNode(u"PDFResolution", u"144"));
    ASSERT_TRUE(xml.SaveXml(Path("SystemConfig.xml")));

    const std::string bytes = ReadText(m_folder / "SystemConfig.xml");
    // rfind at position 0 looks only at the start of the text, so the declaration must be the very
    // first bytes, with no byte order mark before it.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << bytes;

    pugi::xml_document doc;
    // parse_default drops the declaration; without the extra flag first_child would be the root
    // element.
    ASSERT_TRUE(doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration));
    const pugi::xml_node decl = doc.first_child();
    ASSERT_EQ(decl.type(), pugi::node_declaration);
    EXPECT_STREQ(decl.first_attribute().name(), "version");
    EXPECT_STREQ(decl.first_attribute().next_attribute().name(), "encoding");
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "Config");
    EXPECT_STREQ(root.attribute("xmlns:xsi").value(), "http://www.w3.org/2001/XMLSchema-instance");
    EXPECT_FALSE(root.first_attribute().next_attribute());
    ASSERT_TRUE(root.child("PDFResolution"));
    EXPECT_STREQ(root.child("PDFResolution").text().get(), "144");
    EXPECT_FALSE(root.child("PDFResolution").next_sibling());
    if (HaveXmllint()) {
        EXPECT_TRUE(XmllintAccepts(m_folder / "SystemConfig.xml"));
    }
}

TEST_F(XmlTest, GroupsAndValuesReadBackInTheOrderWritten)
{
    const CString odd(u"A & B <\"tray\"> \u4e2d\u6587 \U0001F600");
    {
        CNQXml xml;
        ASSERT_TRUE(xml.CreateRoot(u"Printers"));
        for (int i = 0; i < 3; ++i) {
            // Printer becomes the current element, then Bins inside it, so two ReturnToParent
            // calls are needed to get back to Printers for the next round.
            ASSERT_TRUE(xml.AddChildElement(u"Printer"));
            CString name;
            name.Format(u"P%d", i);
            xml.AddChildTextNode(u"Name", name);
            xml.AddChildTextNode(u"Tray", i == 1 ? odd : CString(u"7"));
            ASSERT_TRUE(xml.AddChildElement(u"Bins"));
            xml.AddChildTextNode(u"Bin", u"1");
            xml.AddChildTextNode(u"Bin", u"2");
            ASSERT_TRUE(xml.ReturnToParent());
            ASSERT_TRUE(xml.ReturnToParent());
        }
        ASSERT_TRUE(xml.SaveXml(Path("trays.xml")));
    }

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((m_folder / "trays.xml").c_str()));
    EXPECT_EQ(doc.select_nodes("/Printers/Printer").size(), 3u);
    EXPECT_EQ(CString::FromUtf8(doc.select_node("/Printers/Printer[2]/Tray").node().text().get()), odd);
    EXPECT_EQ(doc.select_nodes("/Printers/Printer/Bins/Bin").size(), 6u);

    CNQXml xml;
    ASSERT_TRUE(xml.Load(Path("trays.xml")));
    CNQXmlNode printers = xml.SelectNodes(u"Printers/Printer");
    ASSERT_EQ(printers.GetNodeCount(), 3);
    std::vector<CString> names;
    // Reads are relative to the list's current node, which is the first one until MoveNext;
    // GetNodeCount stays 3 throughout.
    for (int i = 0; i < printers.GetNodeCount(); ++i) {
        names.push_back(printers.GetNodeString(u"Name", u"?"));
        if (i == 1) {
            EXPECT_EQ(printers.GetNodeString(u"Tray", u""), odd);
        } else {
            EXPECT_EQ(printers.GetNodeInt(u"Tray", 0), 7);
        }
        CNQXmlNode bins = printers.SelectChildNodes(u"Bins/Bin");
        EXPECT_EQ(bins.GetNodeCount(), 2);
        // An empty path reads the current node itself, here the first Bin.
        EXPECT_EQ(bins.GetNodeInt(u"", 0), 1);
        printers.MoveNext();
    }
    EXPECT_EQ(names, (std::vector<CString>{u"P0", u"P1", u"P2"}));
    EXPECT_EQ(xml.GetNodeString(u"Printers/Printer/Name", u"?"), CString(u"P0"));
    // The text of an element joins that of its children: 1 and 2 give 12.
    EXPECT_EQ(xml.GetNodeString(u"Printers/Printer[3]/Bins", u"?"), CString(u"12"));
}

TEST_F(XmlTest, NothingIsBuiltBeforeTheRoot)
{
    CNQXml xml;
    EXPECT_FALSE(xml.AddChildTextNode(u"PDFResolution", u"144"));
    EXPECT_FALSE(xml.AddChildElement(u"Group"));
    EXPECT_FALSE(xml.ReturnToParent());
    EXPECT_FALSE(xml.SaveXml(Path("none.xml")));
    EXPECT_TRUE(xml.SelectNodes(u"Config").IsEmpty());
    CString value;
    EXPECT_FALSE(xml.GetNodeVal(u"Config", value));
    ASSERT_FALSE(m_traces.empty());
    EXPECT_EQ(m_traces.back(), CString(u"CNQXml::GetNodeVal.Init XMLDOM First."));
    EXPECT_FALSE(fs::exists(m_folder / "none.xml"));
}

TEST_F(XmlTest, ReturnToParentAtTheRootKeepsTheRootCurrent)
{
    CNQXml xml;
    ASSERT_TRUE(xml.CreateRoot(u"Config"));
    // The refused step must leave Config current, or A below would not end up at Config/A.
    EXPECT_FALSE(xml.ReturnToParent());
    ASSERT_TRUE(xml.AddChildTextNode(u"A", u"1"));
    EXPECT_EQ(xml.GetNodeString(u"Config/A", u"?"), CString(u"1"));
}

TEST_F(XmlTest, EleventhNestedElementIsEnteredButItsParentIsNotRemembered)
{
    CNQXml xml;
    ASSERT_TRUE(xml.CreateRoot(u"R"));
    // Ten parents are remembered: R for E1, E1 for E2, up to E9 for E10. E11 is entered, but its
    // parent E10 is not added to them.
    for (int i = 1; i <= 11; ++i) {
        CString name;
        name.Format(u"E%d", i);
        ASSERT_TRUE(xml.AddChildElement(name));
    }
    ASSERT_TRUE(xml.AddChildTextNode(u"In11", u"x"));
    ASSERT_TRUE(xml.ReturnToParent());
    // back at E9: the parent E10 of E11 was not kept
    ASSERT_TRUE(xml.AddChildTextNode(u"Back", u"y"));
    // Nine steps lead from E9 over E8 to E1 and on to R; the tenth fails because R has no parent
    // to return to.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(xml.ReturnToParent());
    EXPECT_FALSE(xml.ReturnToParent());
    EXPECT_EQ(xml.GetNodeString(u"//E11/In11", u"?"), CString(u"x"));
    EXPECT_EQ(xml.GetNodeString(u"//E9/Back", u"?"), CString(u"y"));
    EXPECT_EQ(xml.GetNodeString(u"//E10/Back", u"none"), CString(u"none"));
}

TEST_F(XmlTest, ValuesReadAsTextIntegersAndBooleans)
{
    CNQXml xml;
    ASSERT_TRUE(LoadText(xml, "<?xml version=\"1.0\"?>\n<Task>\n  <Count>12abc</Count>\n  <Empty></Empty>\n"
                              "  <Neg> -7</Neg>\n  <Flag>true</Flag><Zero>0</Zero><Two>2.5</Two><Word>maybe</Word>"
                              "<Off>FALSE</Off>\n</Task>\n"));
    CNQXmlNode task = xml.SelectNodes(u"Task");
    // Leading digits count and the rest is ignored. An element that exists but is empty gives 0,
    // while a missing one gives the default of -1.
    EXPECT_EQ(task.GetNodeInt(u"Count", -1), 12);
    EXPECT_EQ(task.GetNodeInt(u"Empty", -1), 0);
    EXPECT_EQ(task.GetNodeInt(u"Missing", -1), -1);
    EXPECT_EQ(task.GetNodeInt(u"Neg", 0), -7);
    EXPECT_EQ(task.GetNodeString(u"Empty", u"default"), CString());
    EXPECT_EQ(task.GetNodeString(u"Missing", u"default"), CString(u"default"));
    EXPECT_EQ(task.GetNodeString(u"Missing"), CString());
    // Where the text decides, the default passed is the opposite of the expected result, so a
    // fallback cannot pass for a reading. An unknown word, a missing element and a malformed path
    // are expected to give the default.
    EXPECT_TRUE(task.GetNodeBool(u"Flag", FALSE));
    EXPECT_FALSE(task.GetNodeBool(u"Zero", TRUE));
    EXPECT_TRUE(task.GetNodeBool(u"Two", FALSE));
    EXPECT_FALSE(task.GetNodeBool(u"Off", TRUE));
    EXPECT_TRUE(task.GetNodeBool(u"Word", TRUE));
    EXPECT_FALSE(task.GetNodeBool(u"Missing", FALSE));
    EXPECT_FALSE(task.GetNodeBool(u"bad[", FALSE));
}

TEST_F(XmlTest, PathThatMatchesNothingGivesAnEmptyResult)
{
    CNQXml xml;
    ASSERT_TRUE(LoadText(xml, "<Printers><Printer><Name>a</Name></Printer></Printers>"));
    // No match, a malformed path and an empty path give the same empty result, on which the reads
    // below return their defaults instead of failing.
    for (const char16_t* path : {u"Printers/None", u"Printers[", u""}) {
        CNQXmlNode none = xml.SelectNodes(path);
        EXPECT_TRUE(none.IsEmpty());
        EXPECT_EQ(none.GetNodeCount(), 0);
        EXPECT_FALSE(none.MoveNext());
        EXPECT_EQ(none.GetNodeString(u"Name", u"d"), CString(u"d"));
        EXPECT_EQ(none.GetNodeInt(u"Name", 5), 5);
        EXPECT_EQ(none.GetNodeName(), CString());
        EXPECT_TRUE(none.GetChildNodes().IsEmpty());
    }
    EXPECT_EQ(xml.GetNodeString(u"Printers[", u"d"), CString(u"d"));
    EXPECT_TRUE(xml.SelectSingleNode(u"Nothing").IsEmpty());
}

TEST_F(XmlTest, ListCursorAdvancesOnFirstReadAndIsSharedByCopies)
{
    CNQXml xml;
    ASSERT_TRUE(LoadText(xml, "<R><I><N>0</N></I><I><N>1</N></I><I><N>2</N></I></R>"));
    CNQXmlNode items = xml.SelectNodes(u"R/I");
    EXPECT_FALSE(items.IsEmpty());
    EXPECT_EQ(items.GetNodeName(), CString(u"I"));
    EXPECT_EQ(items.GetNodeInt(u"N", -1), 0);  // the first node stayed current
    // GetItemNode reaches a node by index without moving the list, and an index past the end gives
    // an empty node.
    EXPECT_EQ(items.GetItemNode(2).GetNodeInt(u"N", -1), 2);
    EXPECT_TRUE(items.GetItemNode(3).IsEmpty());
    EXPECT_EQ(items.GetItemNode(1).GetNodeCount(), 1);

    // Copies share the cursor but each keeps its own current node: copy moves to node 1 while
    // items stays at 0, and the next move of items lands on 2.
    CNQXmlNode copy = items;
    EXPECT_TRUE(copy.MoveNext());
    EXPECT_EQ(copy.GetNodeInt(u"N", -1), 1);
    EXPECT_EQ(items.GetNodeInt(u"N", -1), 0);
    EXPECT_TRUE(items.MoveNext());  // the shared cursor is already past node 1
    EXPECT_EQ(items.GetNodeInt(u"N", -1), 2);
    EXPECT_FALSE(items.MoveNext());
    // After a refused move there is no current node, so reads give the default, while the count
    // stays 3.
    EXPECT_EQ(items.GetNodeInt(u"N", -1), -1);
    EXPECT_EQ(items.GetNodeCount(), 3);

    CNQXmlNode single = xml.SelectSingleNode(u"R/I[2]");
    EXPECT_EQ(single.GetNodeCount(), 1);
    EXPECT_EQ(single.GetNodeText(), CString(u"1"));
    EXPECT_EQ(single.SelectSingleChildNode(u"N").GetNodeText(), CString(u"1"));
    EXPECT_FALSE(single.MoveNext());
}

TEST_F(XmlTest, ChildNodesIncludeTextAndComments)
{
    CNQXml xml;
    ASSERT_TRUE(LoadText(xml, "<PresetData><Record><!-- fields --><Name>Ann</Name>loose<City>Rome</City>"
                              "<![CDATA[raw]]></Record></PresetData>"));
    CNQXmlNode record = xml.SelectNodes(u"PresetData/Record");
    std::vector<CString> byList;
    CNQXmlNode children = record.GetChildNodes();
    // Comment, Name, loose text, City and the CDATA section make five; the three walks below, by
    // index, by sibling and by MoveNext, must agree on them and on their order.
    ASSERT_EQ(children.GetNodeCount(), 5);
    for (int i = 0; i < children.GetNodeCount(); ++i)
        byList.push_back(children.GetItemNode(i).GetNodeName());
    EXPECT_EQ(byList, (std::vector<CString>{u"#comment", u"Name", u"#text", u"City", u"#cdata-section"}));

    std::vector<CString> bySibling;
    for (CNQXmlNode n = record.GetChildNodes(); !n.IsEmpty(); n = n.GetNextSibling())
        bySibling.push_back(n.GetNodeName());
    EXPECT_EQ(bySibling, byList);

    std::vector<CString> byMove;
    CNQXmlNode walk = record.GetChildNodes();
    // The first child is already current, so its name is read before the first move; a while loop
    // on MoveNext would skip the comment.
    do {
        byMove.push_back(walk.GetNodeName());
    } while (walk.MoveNext());
    EXPECT_EQ(byMove, byList);

    // The element's text takes in CDATA but leaves out comments, though a comment read by itself
    // gives its text with the spaces kept.
    EXPECT_EQ(record.GetNodeText(), CString(u"AnnlooseRomeraw"));
    EXPECT_EQ(children.GetItemNode(0).GetNodeText(), CString(u" fields "));
    EXPECT_TRUE(record.SelectSingleChildNode(u"Name").GetChildNodes().GetNextSibling().IsEmpty());
}

TEST_F(XmlTest, NodesStayReadableAfterTheDocumentObjectIsGone)
{
    CNQXmlNode kept;
    {
        // The inner scope destroys xml while kept still refers to its User node, so the node has
        // to keep its tree alive by itself.
        CNQXml xml;
        ASSERT_TRUE(xml.CreateRoot(u"Information"));
        xml.AddChildElement(u"User");
        xml.AddChildTextNode(u"Name", u"Ann");
        kept = xml.SelectNodes(u"Information/User");
        // a new root does not take the old nodes away either
        ASSERT_TRUE(xml.CreateRoot(u"Other"));
        EXPECT_TRUE(xml.SelectNodes(u"Information/User").IsEmpty());
    }
    EXPECT_EQ(kept.GetNodeString(u"Name", u"?"), CString(u"Ann"));
}

TEST_F(XmlTest, BrokenFilesFailToLoad)
{
    // Covers empty input, open or mismatched tags, an unquoted attribute, two roots, and text or
    // CDATA outside the root, where a comment is allowed. The PNG header is given its length of 16
    // because it holds NUL bytes.
    const std::string cases[] = {
        "",
        "   \n",
        "<Config><A>1</A>",
        "<Config><A>1</B></Config>",
        "<Config a=1/>",
        "<A/><B/>",
        "just text",
        "text<Config/>",
        "<Config/>trailing",
        "<Config/><!-- fine --><![CDATA[x]]>",
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        "<?xml version=\"1.0\"?><!-- only a comment -->",
    };
    for (const std::string& text : cases) {
        CNQXml xml;
        // Without this the message of the round before could satisfy the check below.
        m_traces.clear();
        EXPECT_FALSE(LoadText(xml, text)) << text;
        ASSERT_FALSE(m_traces.empty());
        EXPECT_EQ(m_traces.back(), CString(u"Load.load"));
        EXPECT_TRUE(xml.SelectNodes(u"Config").IsEmpty());
        EXPECT_EQ(xml.GetNodeString(u"Config/A", u"d"), CString(u"d"));
    }
    CNQXml xml;
    EXPECT_FALSE(xml.Load(Path("missing.xml")));
    EXPECT_FALSE(xml.Load(U(m_folder.path())));
    EXPECT_FALSE(xml.Load(u""));
}

TEST_F(XmlTest, FailedLoadLeavesNoOldContentBehind)
{
    CNQXml xml;
    ASSERT_TRUE(LoadText(xml, "<Config><A>1</A></Config>"));
    EXPECT_EQ(xml.GetNodeString(u"Config/A", u"d"), CString(u"1"));
    // The root is not closed, so neither the old 1 nor the half-read 2 may be found afterwards.
    EXPECT_FALSE(LoadText(xml, "<Config><A>2</A>"));
    EXPECT_EQ(xml.GetNodeString(u"Config/A", u"d"), CString(u"d"));
    // a loaded document has no current element to build under
    ASSERT_TRUE(LoadText(xml, "<Config/>"));
    EXPECT_FALSE(xml.AddChildTextNode(u"A", u"1"));
}

TEST_F(XmlTest, NamesXmlCannotCarryAreRefusedAndTheFileStaysWellFormed)
{
    CNQXml xml;
    EXPECT_FALSE(xml.CreateRoot(u"1Config"));
    ASSERT_TRUE(xml.CreateRoot(u"PresetData"));
    ASSERT_TRUE(xml.AddChildElement(u"Record"));
    // A refused name adds nothing and leaves Record current; the count of 2 further down shows it.
    EXPECT_FALSE(xml.AddChildTextNode(u"My Field", u"x"));
    EXPECT_FALSE(xml.AddChildTextNode(u"", u"x"));
    EXPECT_FALSE(xml.AddChildElement(u"a<b"));
    EXPECT_TRUE(xml.AddChildTextNode(u"\u59d3\u540d", u"\u5f20\u4e09"));
    // U+0001 and U+FFFF are not allowed in XML 1.0 text and are dropped, while the tab stays, so
    // the value is saved as ab, tab, c.
    EXPECT_TRUE(xml.AddChildTextNode(u"Ctl", CString(u"a") + char16_t(1) + u"b\tc" + char16_t(0xFFFF)));
    EXPECT_TRUE(xml.ReturnToParent());
    ASSERT_TRUE(xml.SaveXml(Path("preset.xml")));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((m_folder / "preset.xml").c_str()));
    const pugi::xml_node record = doc.child("PresetData").child("Record");
    EXPECT_EQ(std::distance(record.begin(), record.end()), 2);
    EXPECT_STREQ(record.child("Ctl").text().get(), "ab\tc");
    if (HaveXmllint()) {
        EXPECT_TRUE(XmllintAccepts(m_folder / "preset.xml"));
    }
}

TEST_F(XmlTest, SaveReplacesTheFileAndLeavesNoTemporaryBehind)
{
    WriteText(m_folder / "WorkFlowTask.xml", "<Scheduler><Old/></Scheduler>");
    CNQXml xml;
    ASSERT_TRUE(xml.CreateRoot(u"Scheduler"));
    xml.AddChildTextNode(u"New", u"1");
    ASSERT_TRUE(xml.SaveXml(Path("WorkFlowTask.xml")));
    // The whole folder is listed, so a helper file left over from saving would show as a second
    // name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"WorkFlowTask.xml"});
    CNQXml back;
    ASSERT_TRUE(back.Load(Path("WorkFlowTask.xml")));
    EXPECT_TRUE(back.SelectNodes(u"Scheduler/Old").IsEmpty());
    EXPECT_EQ(back.GetNodeString(u"Scheduler/New", u"?"), CString(u"1"));

    m_traces.clear();
    EXPECT_FALSE(xml.SaveXml(Path("missing/WorkFlowTask.xml")));
    ASSERT_FALSE(m_traces.empty());
    EXPECT_EQ(m_traces.back(), CString(u"CNQXml.SaveXml.Save XML File Failed."));
    fs::create_directories(m_folder / "dir.xml");
    EXPECT_FALSE(xml.SaveXml(Path("dir.xml")));
    EXPECT_TRUE(fs::is_directory(m_folder / "dir.xml"));

    // a document that was loaded saves as it was read
    ASSERT_TRUE(back.SaveXml(Path("copy.xml")));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((m_folder / "copy.xml").c_str()));
    EXPECT_STREQ(doc.child("Scheduler").child("New").text().get(), "1");
}

TEST_F(XmlTest, DeeplyNestedFileLoadsAndReadsWithoutRecursion)
{
    const int depth = 100000;
    std::string text;
    text.reserve(static_cast<std::size_t>(depth) * 8 + 32);
    for (int i = 0; i < depth; ++i)
        text += "<d>";
    text += "<leaf>x</leaf>";
    for (int i = 0; i < depth; ++i)
        text += "</d>";
    CNQXml xml;
    // Code that called itself once per level would need 100000 nested calls here and could run out
    // of stack.
    ASSERT_TRUE(LoadText(xml, text));
    CNQXmlNode root = xml.SelectSingleNode(u"d");
    EXPECT_EQ(root.GetNodeText(), CString(u"x"));
    ASSERT_TRUE(xml.SaveXml(Path("deep.xml")));
    // Only the declaration of 21 characters is added: 700014 become 700035, so no indentation or
    // line ends are put into a loaded document.
    EXPECT_EQ(ReadText(m_folder / "deep.xml").size(), text.size() + std::string("<?xml version=\"1.0\"?>").size());
}

// Field names become element names: what a name cannot hold is written as "_xHHHH_" of each code
// unit (an escape already in the name too), and the element name reads back as the field name.
TEST(XmlElementNames, EscapedByCodeUnitAndReadBackAsTheyWere)
{
    // Both are UTF-16 strings, as one row holds lone surrogates, which UTF-8 cannot carry.
    struct Case {
        std::u16string field;
        std::u16string element;
    };
    // A digit or dash is escaped only at the start: 1st gives _x0031_st, but a1-b.c stays. The
    // colon is escaped although XML allows it. The first underscore of _x0041_ becomes _x005F_, or
    // the name would read back as A; _x00zz_ is no escape and stays. U+1F600 may stand in a name,
    // but U+F0000 may not and is written as its two units DB80 and DC00.
    const Case kCases[] = {
        {u"Name", u"Name"},
        {u"First Name", u"First_x0020_Name"},
        {u"1st", u"_x0031_st"},
        {u"-a.b", u"_x002D_a.b"},
        {u"a1-b.c\u00b7", u"a1-b.c\u00b7"},
        {u"a:b", u"a_x003A_b"},
        {u"a\u00d7b<", u"a_x00D7_b_x003C_"},
        {u"\u59d3\u540d", u"\u59d3\u540d"},
        {u"_x0041_", u"_x005F_x0041_"},
        {u"_x00zz_", u"_x00zz_"},
        {u"\U0001F600a", u"\U0001F600a"},
        {u"a\U000F0000", u"a_xDB80__xDC00_"},
        {std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDFFF), u"a_xD800_b_xDFFF_"},
        {u"", u""},
    };
    for (const Case& c : kCases) {
        const CString field(c.field.c_str());
        const CString element = NQEncodeElementName(field);
        EXPECT_EQ(element, CString(c.element.c_str())) << field.ToUtf8();
        EXPECT_EQ(NQDecodeElementName(element), field) << field.ToUtf8();
        // An empty field stays an empty name, which AddChildTextNode refuses, so it is only
        // encoded and decoded.
        if (!c.field.empty()) {
            CNQXml xml;
            ASSERT_TRUE(xml.CreateRoot(u"PresetData"));
            EXPECT_TRUE(xml.AddChildTextNode(element, u"v")) << field.ToUtf8();
        }
    }
    // Escapes in either case of hex digit read back; a broken one stays as it is.
    EXPECT_EQ(NQDecodeElementName(u"_x00e9__x00E9_"), CString(u"\u00e9\u00e9"));
    EXPECT_EQ(NQDecodeElementName(u"a_x0020b_x002"), CString(u"a_x0020b_x002"));
}

// The trace hook is a joint: at its default until a program fills it in, and again once emptied.
TEST(XmlTraceJoint, AtItsDefaultUntilFilled)
{
    const AFX_JOINT_ENTRY* pJoint = JointNamed("SetXmlTraceHook");
    ASSERT_NE(pJoint, nullptr);
    EXPECT_TRUE(pJoint->strFault.empty()) << pJoint->strFault;
    EXPECT_TRUE(pJoint->fnAtDefault());
    SetXmlTraceHook([](const CString&) {});
    // The state is read while the hook is filled, and the hook is emptied before the checks so
    // that it does not stay set for later tests.
    const bool bFilledAtDefault = pJoint->fnAtDefault();
    SetXmlTraceHook(nullptr);
    EXPECT_FALSE(bFilledAtDefault);
    EXPECT_TRUE(pJoint->fnAtDefault());
}

}  // namespace
