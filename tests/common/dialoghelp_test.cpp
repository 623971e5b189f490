/*
 * Checks how a dialog number is turned into a help request by way of XML map files in the document
 * folder. The fixture points the module folder at a temporary directory and replaces the shell
 * opener with a recorder, so nothing is launched and the tests compare (file, parameters) pairs.
 * Most tests write one or two maps, ask for help on a number and look at the recorded requests.
 * The later ones cover which links and files may be opened, through a map as well as directly.
 */
#include "dialoghelp.h"
#include "programfolders.h"
#include "proxy/zelproxy.h"
#include "shellopen.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class DialogHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        // The module folder has to be set before the document path is asked for, because m_docs is
        // expected to lie inside the temporary directory.
        SetModuleFolder(CString::FromUtf8(m_dir.path()));
        m_docs = GetDocumentFilePath(u"").ToUtf8();
        // The handler captures this and answers TRUE, as if the file had been opened. It must not
        // outlive the fixture, which is why TearDown removes it.
        SetShellOpenHandler([this](const CString& strFile, const CString& strParameters) {
            m_requests.emplace_back(strFile.ToUtf8(), strParameters.ToUtf8());
            return TRUE;
        });
    }
    void TearDown() override
    {
        SetShellOpenHandler(nullptr);
        SetModuleFolder(CString());
    }

    // A help map with the (id, link) entries in order.
    void WriteMap(const std::string& name, const std::vector<std::pair<int, std::string>>& maps,
                  const std::string& helpFile = "Guide.chm") const
    {
        // Values go into the XML unescaped, so names and links passed here must not contain
        // characters such as "&" or "<".
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Help><FileName>" + helpFile +
                           "</FileName><TitleName>Guide</TitleName><Dialog>";
        for (const auto& [id, link] : maps)
            text += "<Map><ID>" + std::to_string(id) + "</ID><Link>" + link + "</Link></Map>";
        WriteText(m_docs + name, text + "</Dialog></Help>");
    }
    // A topic is shown by the viewer program, with the help file and topic joined in one
    // parameter: "::/print.htm" becomes "mk:@MSITStore:" + folder + "Guide.chm::/print.htm".
    std::pair<std::string, std::string> HelpTopic(const std::string& topic) const
    {
        return {"hh.exe", "mk:@MSITStore:" + m_docs + "Guide.chm" + topic};
    }

    TempFolder m_dir;
    std::string m_docs;
    std::vector<std::pair<std::string, std::string>> m_requests;
};

TEST_F(DialogHelpTest, TopicLinkReachesTheHelpViewerThroughTheProxyHook)
{
    WriteMap("ProcessorConfig.xml", {{3001, "::/print.htm"}});
    InstallDialogHelp();
    ASSERT_NE(FOGetProgramShellHooks().pfnOpenDialogHelp, nullptr);
    FOGetProgramShellHooks().pfnOpenDialogHelp(3001);
    // The hook table is shared by the whole process, so the entry is cleared for the tests that
    // follow.
    FOGetProgramShellHooks().pfnOpenDialogHelp = nullptr;
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0], HelpTopic("::/print.htm"));
}

TEST_F(DialogHelpTest, OnlyTheFirstMapFileIsRead)
{
    // Number 5 is in both maps with different links, so the recorded topic tells which file was
    // used.
    WriteMap("ProcessorConfig.xml", {{5, "::/processor.htm"}});
    WriteMap("DesignerConfig.xml", {{5, "::/designer.htm"}, {6, "::/six.htm"}});
    OpenDialogHelp(5);
    OpenDialogHelp(6);
    ASSERT_EQ(m_requests.size(), 2u);
    EXPECT_EQ(m_requests[0], HelpTopic("::/processor.htm"));
    // 6 is only in the second file: the help file opens at its start.
    EXPECT_EQ(m_requests[1], std::make_pair(m_docs + "Guide.chm", std::string()));
}

TEST_F(DialogHelpTest, SecondMapFileServesWhenTheFirstIsMissing)
{
    WriteMap("DesignerConfig.xml", {{5, "::/designer.htm"}});
    OpenDialogHelp(5);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0], HelpTopic("::/designer.htm"));
}

TEST_F(DialogHelpTest, FirstMapOfAnIdWins)
{
    WriteMap("ProcessorConfig.xml", {{7, "::/first.htm"}, {7, "::/second.htm"}});
    OpenDialogHelp(7);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0], HelpTopic("::/first.htm"));
}

TEST_F(DialogHelpTest, LinkToAnotherFileOpensThatFile)
{
    // A link without the "::" topic form names a file in the document folder and is opened
    // directly, with empty parameters. The file is not created here: the request is expected all
    // the same.
    WriteMap("ProcessorConfig.xml", {{8, "setup.pdf"}});
    OpenDialogHelp(8);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0], std::make_pair(m_docs + "setup.pdf", std::string()));
}

TEST_F(DialogHelpTest, UnreadableMapOpensTheDefaultHelpFile)
{
    // The elements are not closed, so the XML cannot be parsed. The file exists, though, and that
    // is enough for the default help file to open; with no map file at all nothing opens.
    WriteText(m_docs + "ProcessorConfig.xml", "<Help><Dialog><Map>");
    OpenDialogHelp(8);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0], std::make_pair(m_docs + "Help.chm", std::string()));
}

// A map without a help file takes "Help.chm"; a Map without "ID" is dialog 0; a Map without
// "Link" opens the help file at its start.
TEST_F(DialogHelpTest, MissingValuesOfTheMapTakeTheirDefaults)
{
    WriteText(m_docs + "ProcessorConfig.xml",
              "<?xml version=\"1.0\"?><Help><Dialog><Map><Link>::/zero.htm</Link></Map>"
              "<Map><ID>12</ID></Map><Map><ID>12</ID><Link>::/later.htm</Link></Map></Dialog></Help>");
    // Number 12 appears twice and its first entry has no link. The first entry still wins, so
    // "::/later.htm" is not used.
    OpenDialogHelp(0);
    OpenDialogHelp(12);
    const std::string chm = m_docs + "Help.chm";
    EXPECT_EQ(m_requests, (std::vector<std::pair<std::string, std::string>>{
                              {"hh.exe", "mk:@MSITStore:" + chm + "::/zero.htm"}, {chm, ""}}));
}

TEST_F(DialogHelpTest, NoMapFileOpensNothing)
{
    OpenDialogHelp(5);
    EXPECT_TRUE(m_requests.empty());
}

}  // namespace

namespace {

TEST_F(DialogHelpTest, TheProgramsOwnMapFileComesFirst)
{
    WriteMap("DatabaseConfig.xml", {{9, "::/database.htm"}});
    WriteMap("DesignerConfig.xml", {{9, "::/designer.htm"}, {10, "::/ten.htm"}});
    // The name given as second argument is tried before the usual maps. Once that file is found
    // the search ends, so number 10, present only in the designer map, opens the help file at its
    // start.
    OpenDialogHelp(9, u"DatabaseConfig.xml");
    OpenDialogHelp(10, u"DatabaseConfig.xml");
    ASSERT_EQ(m_requests.size(), 2u);
    EXPECT_EQ(m_requests[0], HelpTopic("::/database.htm"));
    EXPECT_EQ(m_requests[1], std::make_pair(m_docs + "Guide.chm", std::string()));
}

// Map entries and help files that would run something or leave the "Document" folder open nothing.
TEST_F(DialogHelpTest, OnlyAddressesAndDocumentsOfTheFolderOpen)
{
    WriteText(m_docs + "setup.pdf", "%PDF");
    struct Case {
        const char* pszLink;
        const char* pszHelpFile;
        // An empty list means that no request may reach the shell.
        std::vector<std::pair<std::string, std::string>> opened;
    };
    const Case cases[] = {
        {"https://example.org/help", "Guide.chm", {{"https://example.org/help", ""}}},
        {"setup.pdf", "Guide.chm", {{m_docs + "setup.pdf", ""}}},
        {"install.sh", "Guide.chm", {}},
        {"../outside.pdf", "Guide.chm", {}},
        {"/etc/passwd", "Guide.chm", {}},
        {"", "tool.sh", {}},
        {"", "../Guide.pdf", {}},
        {"", "Guide.pdf", {{m_docs + "Guide.pdf", ""}}},
    };
    for (const Case& c : cases) {
        m_requests.clear();
        // The same map file is overwritten on each round, so the expected results depend on it
        // being read again at every call. The rows with an empty link test the help file name
        // instead.
        WriteMap("DatabaseConfig.xml", {{3, c.pszLink}}, c.pszHelpFile);
        OpenDialogHelp(3, u"DatabaseConfig.xml");
        EXPECT_EQ(m_requests, c.opened) << c.pszLink << " " << c.pszHelpFile;
    }
}

TEST_F(DialogHelpTest, DocumentLinksStayInsideTheDocumentFolder)
{
    // The refused files run.sh and outside.pdf exist on disk, so their refusal comes from type or
    // place and not from a missing file.
    WriteText(m_docs + "Help.chm", "x");
    WriteText(m_docs + "run.sh", "#!/bin/sh\n");
    WriteText(m_dir.path() + "/outside.pdf", "x");
    // The link lies inside the folder with an accepted extension, but its target is outside. It is
    // refused, so the resolved location counts and not the written one.
    std::filesystem::create_symlink(m_dir.path() + "/outside.pdf", m_docs + "link.pdf");
    struct Case {
        std::string link;
        std::string opened;  // empty: refused
    };
    const Case cases[] = {
        {"http://example.org", "http://example.org"},
        {"mailto:a@b.c", "mailto:a@b.c"},
        {"Help.chm", m_docs + "Help.chm"},
        {m_docs + "Help.chm", m_docs + "Help.chm"},
        {"missing.pdf", ""},
        {"run.sh", ""},
        {"link.pdf", ""},
        {m_dir.path() + "/outside.pdf", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
    };
    for (const Case& c : cases) {
        m_requests.clear();
        // The return value and the recorded request must agree. Web and mail addresses pass
        // unchanged, while the plain name "Help.chm" becomes its full path in the document folder.
        EXPECT_EQ(OpenDocumentLink(CString::FromUtf8(c.link)), !c.opened.empty()) << c.link;
        const std::vector<std::pair<std::string, std::string>> want =
            c.opened.empty() ? std::vector<std::pair<std::string, std::string>>{}
                             : std::vector<std::pair<std::string, std::string>>{{c.opened, ""}};
        EXPECT_EQ(m_requests, want) << c.link;
    }
}

}  // namespace
