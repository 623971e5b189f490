/*
 * Tests the store for typed settings in its two forms: sections kept as separate files below a
 * settings root, and a single INI file chosen by path. In the first form the place of a section
 * follows from three process-wide values, the root, the registry key and the application name,
 * which the fixture sets before a test and clears after it. Some tests change these values midway
 * to reach another profile or to cut the store off. Where it matters that a value reached the
 * disk, it is read back through a second store. The INI tests compare the text of the file as
 * well.
 */
#include "profilekeys.h"
#include "profilestore.h"
#include "registry.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path of a section is built from these three, so all must be set before a store reads
        // or writes.
        SetSettingsRoot(CString::FromUtf8(m_root.path()));
        SetProfileRegistryKey(u"Corvane Software");
        SetProfileAppName(u"PellarionP");
    }
    void TearDown() override
    {
        SetSettingsRoot(CString());
        SetProfileRegistryKey(CString());
        SetProfileAppName(CString());
    }
    // Spells out the layout the store must use: root, registry key, application name, then one
    // .ini file for each section.
    std::string SectionFile(const std::string& profile = "PellarionP", const std::string& section = "Setting") const
    {
        return m_root / ("Corvane Software/" + profile + "/" + section + ".ini");
    }

    TempFolder m_root;
};

TEST_F(SettingsTest, WithoutRegistryKeyReadsGiveDefaultsAndWritesTouchNothing)
{
    // Only the key is cleared, the root stays set. A write that went ahead regardless would
    // therefore leave something in m_root, which the last check would find.
    SetProfileRegistryKey(CString());
    CProfileStore store;
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, ProfileKeys::ShowWellcome, 1), 1);
    EXPECT_EQ(store.GetProfileString(ProfileKeys::Setting, ProfileKeys::PreDirFile, u"x"), CString(u"x"));
    const BYTE bytes[4] = {1, 2, 3, 4};
    EXPECT_FALSE(store.WriteProfileInt(ProfileKeys::Setting, ProfileKeys::ShowWellcome, 0));
    EXPECT_FALSE(store.WriteProfileString(ProfileKeys::Setting, ProfileKeys::PreDirFile, u"/tmp/"));
    EXPECT_FALSE(store.WriteProfileBinary(ProfileKeys::Setting, u"DbServerIP", bytes));
    EXPECT_TRUE(fs::is_empty(m_root.path()));
}

TEST_F(SettingsTest, TypedValuesRoundTripThroughAFreshStore)
{
    // Holds characters that have a meaning in a settings file, a line break and text outside
    // ASCII. They all must come back unchanged.
    const CString text(u"C:\\Templates\\a=b [x];\r\n\u4e2d\u6587");
    // Low byte first, these bytes are 0x1493, which is 5267. The same block is read back as an
    // integer at the end.
    const BYTE port[4] = {0x93, 0x14, 0x00, 0x00};
    {
        CProfileStore store;
        EXPECT_TRUE(store.WriteProfileInt(ProfileKeys::Setting, ProfileKeys::ShowWellcome, 0));
        EXPECT_TRUE(store.WriteProfileInt(ProfileKeys::Setting, u"ServerPort", -5267));
        EXPECT_TRUE(store.WriteProfileString(ProfileKeys::Setting, ProfileKeys::LastDocName, text));
        // The brackets and the equals sign belong to the value's name and must not be taken for a
        // section header or a separator.
        EXPECT_TRUE(store.WriteProfileString(ProfileKeys::Setting, u"[odd=name]", u"v"));
        EXPECT_TRUE(store.WriteProfileBinary(ProfileKeys::Setting, u"DbServerPort", port));
    }
    ASSERT_TRUE(fs::is_regular_file(SectionFile()));

    // A new store object, so the values come from what the first one left behind.
    CProfileStore store;
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, ProfileKeys::ShowWellcome, 1), 0);
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, u"ServerPort", 0), -5267);
    EXPECT_EQ(store.GetProfileString(ProfileKeys::Setting, ProfileKeys::LastDocName), text);
    EXPECT_EQ(store.GetProfileString(ProfileKeys::Setting, u"[odd=name]"), CString(u"v"));
    // value names are found without regard to case
    EXPECT_EQ(store.GetProfileInt(u"Setting", u"showwellcome", 1), 0);
    BYTE back[4] = {};
    EXPECT_TRUE(store.GetProfileBinary(ProfileKeys::Setting, u"DbServerPort", back));
    EXPECT_EQ(std::memcmp(back, port, 4), 0);
    // a 4-byte block is a 32-bit value
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, u"DbServerPort", 0), 5267);
}

TEST_F(SettingsTest, MissingValuesGiveTheDefaults)
{
    CProfileStore store;
    // Writing one value makes the section exist, so the next read meets a missing value in a
    // present section and the one after it a missing section.
    EXPECT_TRUE(store.WriteProfileInt(ProfileKeys::Setting, ProfileKeys::HelpPanel, 0));
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, ProfileKeys::DataPanel, 1), 1);
    EXPECT_EQ(store.GetProfileInt(u"Recent File List", u"File1", 7), 7);
    EXPECT_EQ(store.GetProfileString(ProfileKeys::Setting, ProfileKeys::PreDirFile), CString());
    EXPECT_EQ(store.GetProfileString(ProfileKeys::Setting, ProfileKeys::PreDirFile, u"/samples/"), CString(u"/samples/"));
    BYTE dest[4] = {9, 9, 9, 9};
    EXPECT_FALSE(store.GetProfileBinary(ProfileKeys::Setting, u"DbServerIP", dest));
    // A failed read leaves the caller's buffer untouched, so a default placed there beforehand
    // survives.
    EXPECT_EQ(dest[0], 9);
    EXPECT_EQ(dest[3], 9);
    // reading creates nothing
    EXPECT_FALSE(fs::exists(SectionFile("PellarionP", "Recent File List")));
}

TEST_F(SettingsTest, NullEntryDeletesTheSectionAndNullValueOnlyTheValue)
{
    CProfileStore store;
    ASSERT_TRUE(store.WriteProfileInt(ProfileKeys::Setting, u"AutoStart", 1));
    ASSERT_TRUE(store.WriteProfileInt(ProfileKeys::Setting, u"ServerPort", 5267));
    ASSERT_TRUE(store.WriteProfileInt(u"Other", u"Kept", 3));

    // A null value with a name deletes that one value; its neighbour ServerPort stays.
    EXPECT_TRUE(store.WriteProfileString(ProfileKeys::Setting, u"AutoStart", nullptr));
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, u"AutoStart", -1), -1);
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, u"ServerPort", 0), 5267);
    // nothing left to delete
    EXPECT_FALSE(store.WriteProfileString(ProfileKeys::Setting, u"AutoStart", nullptr));

    // A null name deletes the whole section and its file, while other sections are kept.
    EXPECT_TRUE(store.WriteProfileString(ProfileKeys::Setting, nullptr, nullptr));
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, u"ServerPort", 0), 0);
    EXPECT_FALSE(fs::exists(SectionFile()));
    EXPECT_EQ(store.GetProfileInt(u"Other", u"Kept", 0), 3);
}

TEST_F(SettingsTest, StringLongerThanFourBytesUnderAnIntegerKeyGivesTheDefault)
{
    CProfileStore store;
    // Four characters take at least eight bytes in UTF-16, more than the four of an integer, so
    // the text is not parsed as a number. The default 5276 differs from the stored 5267, which
    // tells the two outcomes apart.
    ASSERT_TRUE(store.WriteProfileString(ProfileKeys::Setting, u"ServerPort", u"5267"));
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, u"ServerPort", 5276), 5276);
}

TEST_F(SettingsTest, FamilyProfileKeepsTheLanguageApartFromTheProgramsProfile)
{
    SetProfileAppName(u"Pellarion");
    EXPECT_TRUE(CProfileStore().WriteProfileInt(ProfileKeys::Setting, u"Language", 2052));
    SetProfileAppName(u"PellarionP");
    CProfileStore store;
    // Reading under the second name must not fall through to the first profile, nor create a file
    // of its own.
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, u"Language", 0), 0);
    EXPECT_TRUE(fs::exists(SectionFile("Pellarion")));
    EXPECT_FALSE(fs::exists(SectionFile("PellarionP")));
    // The store object already exists and now reads the other profile: the name is looked up at
    // each call, not fixed at construction.
    SetProfileAppName(u"Pellarion");
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, u"Language", 0), 2052);
}

TEST_F(SettingsTest, BrokenSettingsFileReadsAsDefaultsAndCanBeWrittenAgain)
{
    fs::create_directories(m_root / "Corvane Software/PellarionP");
    // Mixes stray bytes, a number that is not hexadecimal, one good entry and a line with an empty
    // name.
    WriteText(SectionFile(), std::string("\x01\xff garbage\nShowWellcome=dword:zz\nStatusBar=dword:00000000\n=\n\x00", 60));
    CProfileStore store;
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, ProfileKeys::ShowWellcome, 1), 1);
    // The good entry is still read although broken ones stand before it; the default of 1 would
    // show if it were lost.
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, ProfileKeys::StatusBar, 1), 0);
    EXPECT_TRUE(store.WriteProfileInt(ProfileKeys::Setting, ProfileKeys::ShowWellcome, 0));
    EXPECT_EQ(store.GetProfileInt(ProfileKeys::Setting, ProfileKeys::ShowWellcome, 1), 0);
}

// Values the file cannot hold as text or a number are kept as their bytes and read back whole,
// by the registry calls and by the profile's text reads.
TEST_F(SettingsTest, ValuesWithoutATextFormRoundTripAsTheirBytes)
{
    // Each row defeats the plain forms in its own way: a block of a length other than four, text
    // that does not fill whole UTF-16 units, or a type without a form of its own.
    struct Row {
        const char* what;
        DWORD dwType;
        std::vector<BYTE> bytes;
    } const rows[] = {
        {"binary of five bytes", REG_BINARY, {0x00, 0xff, 0x10, 0xab, 0x7f}},
        {"one byte", REG_BINARY, {0x5a}},
        {"text of an odd byte count", REG_SZ, {0x41, 0x00, 0x42}},
        {"a type of two digits", 0x1f, {0xc3, 0x01}},
    };
    {
        CProfileStore store;
        HKEY hSection = store.GetSectionKey(u"Blocks");
        ASSERT_NE(hSection, nullptr);
        for (const Row& row : rows)
            EXPECT_EQ(RegistrySetValue(hSection, CString::FromUtf8(row.what), row.dwType, row.bytes.data(),
                                       static_cast<DWORD>(row.bytes.size())),
                      ERROR_SUCCESS);
        // The handle from GetSectionKey belongs to the caller, who has to close it.
        RegCloseKey(hSection);
    }
    CProfileStore store;
    HKEY hSection = store.GetSectionKey(u"Blocks");
    ASSERT_NE(hSection, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts as a type that no row uses, so a call that left it unset would be noticed.
        DWORD dwType = REG_NONE;
        std::vector<BYTE> data;
        EXPECT_EQ(RegistryQueryValue(hSection, CString::FromUtf8(row.what), dwType, data), ERROR_SUCCESS);
        EXPECT_EQ(dwType, row.dwType);
        EXPECT_EQ(data, row.bytes);
    }
    RegCloseKey(hSection);

    // A lone surrogate has no UTF-8 form: the name is kept as its code units.
    const CString strLone(std::u16string{u'a', char16_t(0xd800), u'b'});
    ASSERT_TRUE(store.WriteProfileString(ProfileKeys::Setting, ProfileKeys::LastDocName, strLone));
    // Read through a new store, so the odd name has to survive the way through the file.
    EXPECT_EQ(CProfileStore().GetProfileString(ProfileKeys::Setting, ProfileKeys::LastDocName), strLone);
}

TEST_F(SettingsTest, SectionAndProfileNamesThatLeaveTheirFolderAreRefused)
{
    CProfileStore store;
    // A section becomes a file name, so a climbing path, a subfolder, a bare parent step and an
    // empty name are all refused. Writes answer FALSE and reads give the default.
    for (const char16_t* section : {u"../../escape", u"a/b", u"..", u""}) {
        EXPECT_FALSE(store.WriteProfileInt(section, u"x", 1)) << CString(section);
        EXPECT_EQ(store.GetProfileInt(section, u"x", 5), 5);
    }
    // The application name becomes a folder and is held to the same rule, even when the section is
    // a valid one.
    SetProfileAppName(u"../PellarionP");
    EXPECT_FALSE(store.WriteProfileInt(ProfileKeys::Setting, u"x", 1));
    // Two levels up from the profile's folder is the root itself, where "../../escape" would have
    // landed.
    EXPECT_FALSE(fs::exists(m_root / "escape.ini"));
    EXPECT_FALSE(fs::exists(m_root / "Corvane Software/escape.ini"));
    EXPECT_FALSE(fs::exists(m_root / "Corvane Software/Setting.ini"));
    EXPECT_FALSE(fs::exists(m_root / "Corvane Software/PellarionP/Setting.ini"));
}

class IniStoreTest : public ::testing::Test {
protected:
    // Giving the store a path switches it to the single file, so none of the process-wide values
    // are needed here.
    void SetUp() override { m_store.SetIniFilePath(CString::FromUtf8(m_file)); }

    TempFolder m_folder;
    // Initialised from m_folder, so it must stay declared after it.
    std::string m_file = m_folder / "style.ini";
    CProfileStore m_store;
};

TEST_F(IniStoreTest, BinaryBlockIsWrittenAsLettersAndReadBack)
{
    const BYTE port[4] = {0x93, 0x14, 0x00, 0x00};
    ASSERT_TRUE(m_store.WriteProfileBinary(u"Setting", u"DbServerPort", port));
    // Each byte becomes two letters counted from A, the low half first: 0x93 gives 3 and 9, so D
    // and J; 0x14 gives 4 and 1, so E and B.
    EXPECT_NE(ReadText(m_file).find("DbServerPort=DJEBAAAA"), std::string::npos);
    BYTE back[4] = {};
    EXPECT_TRUE(m_store.GetProfileBinary(u"Setting", u"DbServerPort", back));
    EXPECT_EQ(std::memcmp(back, port, 4), 0);

    // An empty text holds no block. Reading it as binary fails just as for a missing name and
    // leaves the buffer as it was.
    ASSERT_TRUE(m_store.WriteProfileString(u"Setting", u"DbServerIP", u""));
    BYTE dest[4] = {7, 7, 7, 7};
    EXPECT_FALSE(m_store.GetProfileBinary(u"Setting", u"DbServerIP", dest));
    EXPECT_FALSE(m_store.GetProfileBinary(u"Setting", u"Missing", dest));
    EXPECT_EQ(dest[0], 7);
}

TEST_F(IniStoreTest, IntegersAreDecimalText)
{
    ASSERT_TRUE(m_store.WriteProfileInt(u"Setting", u"ServerPort", -12));
    EXPECT_NE(ReadText(m_file).find("ServerPort=-12"), std::string::npos);
    EXPECT_EQ(m_store.GetProfileInt(u"Setting", u"ServerPort", 0), -12);
    EXPECT_EQ(m_store.GetProfileInt(u"Setting", u"Missing", 44), 44);
}

TEST_F(IniStoreTest, ExistingFileKeepsItsOtherLinesAndIsReadAsTheProfileFunctionsRead)
{
    WriteText(m_file,
              "; style file\r\n"
              "[Colors]\r\n"
              "  Back = \"0x00FF00\" \r\n"
              "Count=12abc\r\n"
              "Word=abc\r\n"
              "\r\n"
              "[Other]\r\n"
              "Count=3\r\n");
    // Section and value names are matched without regard to case, and the blanks and quotes around
    // the value are taken off.
    EXPECT_EQ(m_store.GetProfileString(u"colors", u"BACK"), CString(u"0x00FF00"));
    // Digits are read up to the first other character, so "12abc" gives 12.
    EXPECT_EQ(m_store.GetProfileInt(u"Colors", u"Count", -1), 12);
    // The value exists but has no digits, so the answer is 0; the default is for missing values
    // only.
    EXPECT_EQ(m_store.GetProfileInt(u"Colors", u"Word", -1), 0);
    EXPECT_EQ(m_store.GetProfileInt(u"Other", u"Count", -1), 3);

    ASSERT_TRUE(m_store.WriteProfileString(u"Colors", u"Count", u"13"));
    ASSERT_TRUE(m_store.WriteProfileString(u"Colors", u"New", u"1"));
    ASSERT_TRUE(m_store.WriteProfileString(u"Colors", u"Word", nullptr));
    // A changed value stays on its line, a new one goes after the section's last entry and before
    // the blank line, and the file's CRLF endings are kept for it.
    EXPECT_EQ(ReadText(m_file),
              "; style file\r\n"
              "[Colors]\r\n"
              "  Back = \"0x00FF00\" \r\n"
              "Count=13\r\n"
              "New=1\r\n"
              "\r\n"
              "[Other]\r\n"
              "Count=3\r\n");
    // The section's trailing blank line goes with it, while the comment above its header stays.
    ASSERT_TRUE(m_store.WriteProfileString(u"Colors", nullptr, nullptr));
    EXPECT_EQ(ReadText(m_file), "; style file\r\n[Other]\r\nCount=3\r\n");
}

TEST_F(IniStoreTest, TextsThatWouldBreakTheFileAreRefused)
{
    ASSERT_TRUE(m_store.WriteProfileString(u"Setting", u"A", u"1"));
    // Written as it is, this value would start a second section header. The equals sign and the
    // closing bracket in the next two calls would likewise be read back as another name.
    EXPECT_FALSE(m_store.WriteProfileString(u"Setting", u"B", u"line\r\n[Setting]"));
    EXPECT_FALSE(m_store.WriteProfileString(u"Setting", u"B=C", u"1"));
    EXPECT_FALSE(m_store.WriteProfileString(u"Set]ting", u"B", u"1"));
    // The refused writes left the file alone. A file the store makes itself uses plain line feeds.
    EXPECT_EQ(ReadText(m_file), "[Setting]\nA=1\n");
}

TEST_F(IniStoreTest, LongValuesAreCutAsA4096CharacterBufferCutsThem)
{
    const CString longText(u'x', 5000);
    ASSERT_TRUE(m_store.WriteProfileString(u"Setting", u"Long", longText));
    // One of the 4096 places is for the terminator, so 4095 characters of the 5000 come back.
    EXPECT_EQ(m_store.GetProfileString(u"Setting", u"Long").GetLength(), 4095);
}

}  // namespace
