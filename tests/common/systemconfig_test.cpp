/*
 * Checks how CSystemConfig loads SystemConfig.xml into its integer fields and writes them back.
 * The fixture makes a temporary folder the module folder, so the path resolved there is the one
 * that Load and Save use. Tests put XML in that file by hand or through Save, then call Load on an
 * object that may already hold values. The saved file is also read with xmllint, so element names
 * and order are checked by something other than Load.
 */
#include "programfolders.h"
#include "systemconfig.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

class SystemConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running with an empty module folder.
        ASSERT_FALSE(m_dir.path().empty());
        SetModuleFolder(CString::FromUtf8(m_dir.path()));
        // Resolved after SetModuleFolder, because the path depends on the folder set there.
        m_file = GetInstallConfigFilePath(u"SystemConfig.xml").ToUtf8();
    }
    // The module folder outlives the fixture, so it is cleared for the tests that follow.
    void TearDown() override { SetModuleFolder(CString()); }

    void WriteConfig(const std::string& children) const
    {
        WriteText(m_file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Config>" + children + "</Config>");
    }

    TempFolder m_dir;
    std::string m_file;
};

std::array<int, 8> Values(const CSystemConfig& c)
{
    return {c.m_nSecondPrint, c.m_nHigntData,  c.m_nHeaderFooter,   c.m_nMultiDbSupport,
            c.m_nNeedUserMGR, c.m_nNotNeedPWD, c.m_nPDFResolution, c.m_nUseMatchTray};
}

std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

TEST_F(SystemConfigTest, NoFileGivesTheDefaultsAndKeepsHeldValues)
{
    CSystemConfig config;
    config.Load();
    EXPECT_EQ(Values(config), (std::array<int, 8>{0, 0, 0, 0, 0, 0, 144, 0}));

    config.m_nUseMatchTray = 1;
    // Without a file, Load leaves the held 1 alone; a file that merely lacks the element resets it
    // to 0.
    config.Load();
    EXPECT_EQ(config.m_nUseMatchTray, 1);
}

TEST_F(SystemConfigTest, MissingElementLoadsItsDefaultOverAHeldValue)
{
    WriteConfig("<NeedUserMGR>1</NeedUserMGR>");
    CSystemConfig config;
    config.m_nUseMatchTray = 1;
    config.m_nPDFResolution = 600;
    config.Load();
    EXPECT_EQ(config.m_nUseMatchTray, 0);
    EXPECT_EQ(config.m_nPDFResolution, 144);
    EXPECT_EQ(config.m_nNeedUserMGR, 1);
}

TEST_F(SystemConfigTest, TextReadsItsLeadingDigits)
{
    const struct {
        const char* text;
        // Text without leading digits gives 0, not the default of 144 that a missing element
        // gives.
        int expected;
    } cases[] = {{"12ab", 12}, {"abc", 0}, {"", 0}, {"-3", -3}};
    for (const auto& c : cases) {
        WriteConfig(std::string("<PDFResolution>") + c.text + "</PDFResolution>");
        CSystemConfig config;
        config.Load();
        EXPECT_EQ(config.m_nPDFResolution, c.expected) << '"' << c.text << '"';
    }
}

TEST_F(SystemConfigTest, MalformedFileKeepsHeldValues)
{
    // The text breaks off inside the closing tag, so the 1 already read before it must not reach
    // the field.
    WriteText(m_file, "<Config><UseMatchTray>1</UseMatch");
    CSystemConfig config;
    config.m_nNeedUserMGR = 1;
    config.Load();
    EXPECT_EQ(config.m_nNeedUserMGR, 1);
    EXPECT_EQ(config.m_nUseMatchTray, 0);
}

TEST_F(SystemConfigTest, SavedFileHoldsTheFieldsInOrderAndLoadsBack)
{
    // m_nPDFResolution is left unset, so the file must hold its default, 144.
    CSystemConfig saved;
    saved.m_nSecondPrint = 1;
    saved.m_nHigntData = 7;
    saved.m_nHeaderFooter = 1;
    saved.m_nMultiDbSupport = 1;
    saved.m_nNeedUserMGR = 1;
    saved.m_nNotNeedPWD = 1;
    saved.m_nUseMatchTray = 1;
    saved.Save();

    CSystemConfig loaded;
    loaded.Load();
    EXPECT_EQ(Values(loaded), Values(saved));

    if (RunCommand("command -v xmllint").empty())
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(RunCommand("xmllint --xpath 'string(/Config/PDFResolution)' '" + m_file + "'"), "144");
    EXPECT_EQ(RunCommand("xmllint --xpath 'name(/Config/*[8])' '" + m_file + "'"), "UseMatchTray");
    EXPECT_EQ(RunCommand("xmllint --xpath 'name(/Config/*[1])' '" + m_file + "'"), "SecondPrint");
    EXPECT_EQ(RunCommand("xmllint --xpath 'count(/Config/*)' '" + m_file + "'"), "8");
}

}  // namespace
