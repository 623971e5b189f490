/*
 * Tests how program and data folders are found, how path texts are cut, how files are deleted and
 * moved, and how linked files and help documents are located. The functions under test read two
 * process-wide roots, so the fixture points both at temporary folders before a test and resets
 * them afterwards. A derived fixture adds a template folder and a list of folder names for the
 * linked file search. The path text tests need neither fixture nor disk. Shell opening is watched
 * through an installed handler in one test and through scripts on the PATH in another.
 */
#include "coll.h"
#include "datetime.h"
#include "programfolders.h"
#include "shellopen.h"
#include "../support/scoped_env.h"
#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Expected paths are built as UTF-8 std::string, the functions answer CString; this bridges the
// two for comparison.
CString U(const std::string& s)
{
    return CString::FromUtf8(s);
}

// GoogleTest constructs a new fixture object for every test, but the roots and the shell handler
// are globals and outlive it, so whatever a test sets must be undone in TearDown.
class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No error if the folder is there already. Some tests write straight into it without
        // creating it first.
        fs::create_directories(m_install.path());
        SetDataRoot(U(m_data.path()));
        SetModuleFolder(U(m_install.path()));
    }
    void TearDown() override
    {
        // An empty string removes the override. One test below relies on the same call to get at
        // the folder used when nothing is set.
        SetDataRoot(CString());
        SetModuleFolder(CString());
        // The help test installs a handler that holds a reference to its local vector. Left
        // installed, it would refer to a destroyed object in the next test.
        SetShellOpenHandler(nullptr);
    }
    // Ends in a separator so that a subfolder name can be appended directly. The two levels are
    // those that GetProgramDataFolder adds to the data root.
    std::string DataFolder() const { return m_data / "Corvane Software/Pellarion/"; }

    TempFolder m_data;
    TempFolder m_install;
};

// Asking for a path has a side effect: the folder is created. The is_directory checks therefore
// have to come after the call that names the folder.
TEST_F(FoldersTest, DataFoldersEndInASeparatorAndExistAfterwards)
{
    EXPECT_EQ(GetProgramDataFolder(), U(DataFolder()));
    EXPECT_EQ(GetPresetDataFolder(), U(DataFolder() + "PresetData/"));
    EXPECT_TRUE(fs::is_directory(DataFolder() + "PresetData"));
    // For a file path, it is the folder holding the file that gets created, here Config.
    EXPECT_EQ(GetConfigFilePath(u"WorkFlowTask.xml"), U(DataFolder() + "Config/WorkFlowTask.xml"));
    EXPECT_TRUE(fs::is_directory(DataFolder() + "Config"));
    EXPECT_EQ(GetHistoryFilePath(u"Summary.txt"), U(DataFolder() + "History/Summary.txt"));
    EXPECT_EQ(GetSamplesFolder(), U(DataFolder() + "Samples/"));
    EXPECT_EQ(GetDataSubFolder(u"Random"), U(DataFolder() + "Random/"));
    EXPECT_TRUE(fs::is_directory(DataFolder() + "Random"));
}

TEST_F(FoldersTest, InstallationFoldersHangBelowTheModuleFolder)
{
    // The module folder comes back without a trailing separator, unlike the subfolders below it,
    // so code that appends a name must add one.
    const CString module = GetModuleFolder();
    EXPECT_EQ(module, U(m_install.path()));
    EXPECT_NE(module.Right(1), CString(u"/"));
    EXPECT_EQ(GetInstallSubFolder(u"Config"), U(m_install / "Config/"));
    EXPECT_TRUE(fs::is_directory(m_install / "Config"));
    EXPECT_EQ(GetDocumentFilePath(u"ProcessorConfig.xml"), U(m_install / "Document/ProcessorConfig.xml"));
    EXPECT_EQ(GetInstallConfigFilePath(u"SystemConfig.xml"), U(m_install / "Config/SystemConfig.xml"));

    // With the override gone the function finds a folder by itself. The test cannot know which
    // one, so it checks only that it is not empty, exists and has the same form without a
    // separator.
    SetModuleFolder(CString());
    const CString real = GetModuleFolder();
    EXPECT_FALSE(real.IsEmpty());
    EXPECT_TRUE(fs::is_directory(real.ToUtf8()));
    EXPECT_NE(real.Right(1), CString(u"/"));
}

TEST_F(FoldersTest, NamesThatLeaveTheirFolderAreRefused)
{
    // Refusal is an empty string. The names cover a parent step, an absolute path, a drive path
    // and a backslash parent step. In "a/../../escape.xml" the depth goes 1, 0, -1, so it leaves
    // the folder although it starts inside.
    for (const char16_t* name : {u"../escape.xml", u"a/../../escape.xml", u"/etc/passwd", u"C:\\x.xml", u"..\\escape.xml"}) {
        EXPECT_EQ(GetConfigFilePath(name), CString()) << CString(name);
        EXPECT_EQ(GetDocumentFilePath(name), CString()) << CString(name);
        EXPECT_EQ(GetDataSubFolder(name), CString()) << CString(name);
    }
    // parts that stay inside are fine, written with either separator
    EXPECT_EQ(GetConfigFilePath(u"a\\..\\user.xml"), U(DataFolder() + "Config/user.xml"));
    // "../escape.xml" taken from Config would land here.
    EXPECT_FALSE(fs::exists(m_data / "Corvane Software/Pellarion/escape.xml"));
}

TEST_F(FoldersTest, LanguageLibraryIsLookedUpInTheLanguagesFolder)
{
    EXPECT_EQ(GetLanguageLibraryPath(1252, u"PellarionPRes.so"), CString());
    // The file is missing, so the answer is empty, but the lookup still leaves the 2052 folder
    // behind, as the next check shows.
    EXPECT_EQ(GetLanguageLibraryPath(2052, u"PellarionPRes.so"), CString());
    EXPECT_TRUE(fs::is_directory(m_install / "2052"));
    WriteText(m_install / "2052/PellarionPRes.so", "x");
    fs::create_directories(m_install / "1040");
    WriteText(m_install / "1040/PellarionPRes.so", "x");
    EXPECT_EQ(GetLanguageLibraryPath(2052, u"PellarionPRes.so"), U(m_install / "2052/PellarionPRes.so"));
    EXPECT_EQ(GetLanguageLibraryPath(0x0C04, u"PellarionPRes.so"), CString());  // 3076: 1028 folder, no file yet
    fs::create_directories(m_install / "1028");
    WriteText(m_install / "1028/PellarionPRes.so", "x");
    EXPECT_EQ(GetLanguageLibraryPath(1028, u"PellarionPRes.so"), U(m_install / "1028/PellarionPRes.so"));
    EXPECT_EQ(GetLanguageLibraryPath(1040, u"PellarionPRes.so"), U(m_install / "1040/PellarionPRes.so"));
    // This name leads back to a file that exists. It is refused all the same, because its first
    // step leaves the language folder.
    EXPECT_EQ(GetLanguageLibraryPath(2052, u"../2052/PellarionPRes.so"), CString());
}

TEST(PathText, FolderFromPath)
{
    // The result keeps everything up to the last separator of either kind. Doubled separators
    // become single, mixed ones stay as they were, and a bare name gives an empty folder. The
    // first row's text holds doubled backslashes, which C++ escaping shows as four.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"C:\\\\Data\\\\in\\\\a.txt", u"C:\\Data\\in\\"},
        {u"/home//u/a.txt", u"/home/u/"},
        {u"C:\\Data/mixed\\a.txt", u"C:\\Data/mixed\\"},
        {u"/data/folder/", u"/data/folder/"},
        {u"name.txt", u""},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(GetFolderFromPath(path), CString(folder)) << CString(path);
}

TEST(PathText, FileNameAndExtension)
{
    EXPECT_EQ(GetFileNameFromPath(u"C:\\Data\\a.txt"), CString(u"a.txt"));
    EXPECT_EQ(GetFileNameFromPath(u"/data/in/b.csv"), CString(u"b.csv"));
    EXPECT_EQ(GetFileNameFromPath(u"plain"), CString(u"plain"));
    // A path that ends in a separator names a folder, so there is no file name to return.
    EXPECT_EQ(GetFileNameFromPath(u"/data/"), CString());
    EXPECT_EQ(GetFileExtension(u"help.CHM"), CString(u".CHM"));
    EXPECT_EQ(GetFileExtension(u"a.tar.gz"), CString(u".gz"));
    // Without a dot the whole name comes back, so an empty result cannot be used to detect a
    // missing extension.
    EXPECT_EQ(GetFileExtension(u"README"), CString(u"README"));
    // Each of the nine characters is replaced by one dash, so the length stays the same.
    EXPECT_EQ(MakeSafeFileName(u"a\\b/c:d*e?f\"g<h>i|j"), CString(u"a-b-c-d-e-f-g-h-i-j"));
}

TEST(PathText, TimeStampGoesBeforeTheLastDot)
{
    const COleDateTime when(2024, 3, 3, 14, 5, 9);
    // Every field is padded with zeros, which gives all stamps the same width: 3 March, 14:05:09
    // becomes 03-03-14-05-09.
    EXPECT_EQ(InsertTimeStamp(u"data.txt", when), CString(u"data-(2024-03-03-14-05-09).txt"));
    EXPECT_EQ(InsertTimeStamp(u"a.b.xml", when), CString(u"a.b-(2024-03-03-14-05-09).xml"));
    // With no dot to stand before, the stamp goes in front of the whole name.
    EXPECT_EQ(InsertTimeStamp(u"data", when), CString(u"-(2024-03-03-14-05-09)data"));
    // Called without a time, the stamp differs from run to run. Only its length is fixed, so only
    // that is compared.
    EXPECT_EQ(InsertTimeStamp(u"x.txt").GetLength(), CString(u"x-(2024-03-03-14-05-09).txt").GetLength());
}

TEST_F(FoldersTest, FileChores)
{
    EXPECT_FALSE(FileExists(u""));
    // A folder counts as existing too, not just a regular file.
    EXPECT_TRUE(FileExists(U(m_data.path())));
    EXPECT_FALSE(EnsureFolderExists(u""));
    EXPECT_TRUE(EnsureFolderExists(U(m_data / "one/")));
    EXPECT_TRUE(fs::is_directory(m_data / "one"));
    // one level only
    EXPECT_FALSE(EnsureFolderExists(U(m_data / "two/three")));

    const std::string file = m_data / "one/f.txt";
    WriteText(file, "x");
    EXPECT_TRUE(DeleteFileIfExists(U(file)));
    EXPECT_FALSE(fs::exists(file));
    // A file that is already gone counts as deleted, so the call can be repeated.
    EXPECT_TRUE(DeleteFileIfExists(U(file)));
    // A folder is refused and stays, even though this one is empty by now.
    EXPECT_FALSE(DeleteFileIfExists(U(m_data / "one")));
    EXPECT_TRUE(fs::is_directory(m_data / "one"));
}

TEST_F(FoldersTest, DeleteFolderTreeRemovesEverythingButFollowsNoLink)
{
    fs::create_directories(m_data / "tree/a/b");
    WriteText(m_data / "tree/top.txt", "1");
    WriteText(m_data / "tree/a/b/deep.txt", "2");
    fs::create_directories(m_data / "outside");
    WriteText(m_data / "outside/keep.txt", "3");
    // The link sits inside the tree but leads to a folder outside it. A delete that walked through
    // it would take keep.txt along.
    fs::create_directory_symlink(m_data / "outside", m_data / "tree/a/link");

    EXPECT_TRUE(DeleteFolderTree(U(m_data / "tree")));
    EXPECT_FALSE(fs::exists(m_data / "tree"));
    EXPECT_TRUE(fs::exists(m_data / "outside/keep.txt"));
    // An empty path counts as done here, whereas EnsureFolderExists answers FALSE for one.
    EXPECT_TRUE(DeleteFolderTree(u""));
}

// The number picks the destination: 1 moves to the archive folder, 0 to the error folder. Neither
// folder is created by the test, so a successful move also shows that the call makes it.
TEST_F(FoldersTest, MoveProcessedFileStampsAndMovesIntoTheChosenFolder)
{
    const std::string hot = m_data / "hot";
    fs::create_directories(hot);
    const std::string file = hot + "/orders.csv";
    WriteText(file, "a,b");

    // an empty error folder refuses even an archive move
    EXPECT_FALSE(MoveProcessedFile(U(file), 1, U(hot + "/Archive"), CString()));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(MoveProcessedFile(U(hot + "/missing.csv"), 1, U(hot + "/Archive"), U(hot + "/Error")));

    // The archive folder is accepted with a trailing separator here and without one further down.
    EXPECT_TRUE(MoveProcessedFile(U(file), 1, U(hot + "/Archive/"), U(hot + "/Error")));
    EXPECT_FALSE(fs::exists(file));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(hot + "/Archive"))
        names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    // The time of the move is not known exactly, so the name is checked from both ends around the
    // stamp.
    EXPECT_EQ(names[0].rfind("orders-(", 0), 0u);
    EXPECT_EQ(names[0].substr(names[0].size() - 5), ").csv");
    EXPECT_EQ(ReadText(hot + "/Archive/" + names[0]), "a,b");

    // The first move took the source away, so it is written again for the error case.
    WriteText(file, "c");
    EXPECT_TRUE(MoveProcessedFile(U(file), 0, U(hot + "/Archive"), U(hot + "/Error")));
    EXPECT_FALSE(fs::is_empty(hot + "/Error"));
}

// Files of one name moved within the same second: the stamped names of this second and the
// next ones are taken already, so each move must find a free counted name.
TEST_F(FoldersTest, MoveProcessedFileKeepsFilesOfTheSameStampedName)
{
    const std::string hot = m_data / "hot";
    const std::string archive = hot + "/Archive";
    fs::create_directories(archive);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // Stamps for this second and the two after it are taken in advance, so the moves still meet an
    // existing name if the clock ticks on meanwhile.
    for (int s = 0; s < 3; ++s)
        WriteText(archive + "/" + InsertTimeStamp(u"orders.csv", now + COleDateTimeSpan(0, 0, 0, s)).ToUtf8(), "taken");

    for (const char* content : {"first", "second"}) {
        WriteText(hot + "/orders.csv", content);
        ASSERT_TRUE(MoveProcessedFile(U(hot + "/orders.csv"), 1, U(archive), U(hot + "/Error")));
    }
    std::vector<std::string> counted;
    int nTaken = 0;
    for (const auto& entry : fs::directory_iterator(archive)) {
        const std::string name = entry.path().filename().string();
        const std::string text = ReadText(entry.path().string());
        if (text == "taken") {
            ++nTaken;
            continue;
        }
        counted.push_back(text);
        // the counter stands before the extension: "orders-(...)-(01).csv"
        EXPECT_EQ(name.substr(name.size() - 5), ").csv") << name;
        // ")-(" occurs only when a second bracketed group follows the stamp.
        EXPECT_NE(name.find(")-("), std::string::npos) << name;
    }
    // All three earlier files still hold their text, so no move overwrote one.
    EXPECT_EQ(nTaken, 3);
    // Directory iteration has no defined order.
    std::sort(counted.begin(), counted.end());
    EXPECT_EQ(counted, (std::vector<std::string>{"first", "second"}));
}

class LinkedFileTest : public FoldersTest {
protected:
    void SetUp() override
    {
        // The base must run first: the searches also look below the data root that it sets.
        FoldersTest::SetUp();
        fs::create_directories(m_tpl / "sub");
        // The template file itself is not written by these tests; its path tells the search which
        // folder to start from.
        m_template = U(m_tpl / "card.kbt");
        m_folders.Add(u"Images");
        // A name outside ASCII, so the search also has to convert folder names to UTF-8 correctly.
        m_folders.Add(u"\u56fe\u7247");
    }
    CString Resolve(const CString& stored, const CString& extra = CString())
    {
        return ResolveLinkedFilePath(m_template, m_folders, stored, extra);
    }

    TempFolder m_tpl;
    CString m_template;
    CStringArray m_folders;
};

TEST_F(LinkedFileTest, StoredPathRelativeToTheTemplate)
{
    // The stored path is tried with a leading dot, with backslashes and bare; each must give the
    // same clean path.
    WriteText(m_tpl / "sub/logo.png", "p");
    EXPECT_EQ(Resolve(u"./sub/logo.png"), U(m_tpl / "sub/logo.png"));
    EXPECT_EQ(Resolve(u".\\sub\\logo.png"), U(m_tpl / "sub/logo.png"));
    EXPECT_EQ(Resolve(u"sub/logo.png"), U(m_tpl / "sub/logo.png"));
    // an absolute path that exists stays as it is
    EXPECT_EQ(Resolve(U(m_tpl / "sub/logo.png")), U(m_tpl / "sub/logo.png"));
}

TEST_F(LinkedFileTest, FileNameIsSearchedInTheFoldersInOrder)
{
    EXPECT_EQ(Resolve(u""), CString());
    EXPECT_EQ(Resolve(u"nodot"), CString());
    // The drive path does not exist, so only its file name, logo.png, can be searched for, and so
    // far no folder holds it.
    EXPECT_EQ(Resolve(u"D:\\Pictures\\logo.png"), CString());

    // From here files are added from the weakest place to the strongest: data subfolder, template
    // subfolder, template folder, extra folder. Each new one must win over those already there, so
    // the order of these steps matters.
    fs::create_directories(DataFolder() + "\u56fe\u7247");
    WriteText(DataFolder() + "\u56fe\u7247/logo.png", "d");
    EXPECT_EQ(Resolve(u"D:\\Pictures\\logo.png"), U(DataFolder() + "\u56fe\u7247/logo.png"));
    fs::create_directories(m_tpl / "Images");
    WriteText(m_tpl / "Images/logo.png", "i");
    EXPECT_EQ(Resolve(u"D:\\Pictures\\logo.png"), U(m_tpl / "Images/logo.png"));
    WriteText(m_tpl / "logo.png", "t");
    EXPECT_EQ(Resolve(u"D:\\Pictures\\logo.png"), U(m_tpl / "logo.png"));
    const CString graphics = GetGraphicsFolder();
    WriteText(graphics.ToUtf8() + "logo.png", "g");
    EXPECT_EQ(Resolve(u"D:\\Pictures\\logo.png", graphics), U(DataFolder() + "Graphics/logo.png"));

    // without a template the stored path is all there is
    EXPECT_EQ(ResolveLinkedFilePath(CString(), m_folders, u"pics/x.png", CString()), CString(u"pics/x.png"));
}

TEST_F(LinkedFileTest, StoredPathLeavingTheTemplateFolderIsNotTaken)
{
    WriteText(m_tpl / "secret.png", "s");
    // The template lies in sub and the picture one level above, so "../secret.png" would reach a
    // file that exists. The search by file name does not find it either, as it looks in none of
    // the parent folders.
    const CString outside = U(m_tpl / "sub/card.kbt");
    EXPECT_EQ(ResolveLinkedFilePath(outside, m_folders, u"../secret.png", CString()), CString());
    EXPECT_EQ(ResolveLinkedFilePath(outside, m_folders, u"./../secret.png", CString()), CString());
}

TEST_F(FoldersTest, HelpOpensThroughTheDesktop)
{
    std::vector<std::pair<CString, CString>> calls;
    SetShellOpenHandler([&calls](const CString& file, const CString& params) {
        calls.emplace_back(file, params);
        return TRUE;
    });
    const CString doc = U(m_install / "Document/");

    // Five calls are made and four are recorded: the last topic climbs out of the Document folder
    // and opens nothing.
    OpenHelp(u"help.chm", u"Pellarion Help", u"::/intro.htm");
    OpenHelp(u"manual.pdf", u"Pellarion Help", u"ignored.htm");
    OpenHelp(u"help.CHM", u"Pellarion Help", u"pages/p1.htm");
    OpenHelp(u"help.chm", u"Pellarion Help", CString());
    OpenHelp(u"help.chm", u"Pellarion Help", u"../../outside.htm");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].first, CString(u"hh.exe"));
    // A topic starting with "::" is joined to the full path of the help file and handed to the
    // viewer as one parameter.
    EXPECT_EQ(calls[0].second, u"mk:@MSITStore:" + doc + u"help.chm::/intro.htm");
    EXPECT_EQ(calls[1].first, doc + u"manual.pdf");
    // For a document that is not compiled help the topic is dropped.
    EXPECT_EQ(calls[1].second, CString());
    EXPECT_EQ(calls[2].first, doc + u"pages/p1.htm");
    EXPECT_EQ(calls[3].first, doc + u"help.chm");

    // A help file that is not there is replaced by help.chm in the same folder.
    EXPECT_EQ(GetHelpFilePath(u"missing.chm"), doc + u"help.chm");
    WriteText(m_install / "Document/guide.chm", "h");
    EXPECT_EQ(GetHelpFilePath(u"guide.chm"), doc + u"guide.chm");
}

std::vector<CString> g_told;  // the failures ShellOpen reported

// Without a handler a document goes to the desktop's opener and a program runs with its
// parameters: each one started is done; one that cannot start is not, and is told.
TEST_F(FoldersTest, TheDesktopOpensADocumentAndRunsAProgram)
{
    // An opener and a program of the test's own, alone on the PATH.
    for (const char* name : {"xdg-open", "tool"}) {
        // The scripts only have to start and succeed. Their interpreter has an absolute path, so
        // it is found although the PATH is replaced.
        WriteText(m_install / name, "#!/bin/sh\nexit 0\n");
        fs::permissions(m_install / name, fs::perms::owner_all);
    }
    // With this folder alone on the PATH, the machine's own opener cannot be started by the test.
    ScopedEnv path("PATH", m_install.path());
    g_told.clear();
    ScopedRestore<ShellOpenFailureReport> report(&SetShellOpenFailureReport,
                                                 [](const CString& s) { g_told.push_back(s); }, nullptr);
    // An empty parameter string makes the file a document for the opener; with parameters it is
    // run as a program.
    const struct {
        const char* name;
        CString strFile, strParameters;
        BOOL bDone;
    } rows[] = {
        {"a document", U(m_data / "letter.pdf"), CString(), TRUE},
        {"a program with its parameters", U(m_install / "tool"), u"--go", TRUE},
        {"a program that is not there", U(m_install / "missing"), u"--go", FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g_told.clear();
        EXPECT_EQ(ShellOpen(row.strFile, row.strParameters), row.bDone);
        // A failure is reported exactly once, and a success not at all.
        EXPECT_EQ(g_told.size(), row.bDone ? 0u : 1u);
    }
}

}  // namespace
