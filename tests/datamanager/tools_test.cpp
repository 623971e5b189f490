// The data manager's tools: the text splitter and the random code generator.
#include "codepage.h"
#include "dm_test_support.h"
#include "programfolders.h"
#include "randomdatadlg.h"
#include "splittextdlg.h"
#include "uiscript.h"
#include "wnd_p.h"

#include "../support/tempfolder.h"
#include "datetime.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <set>

namespace {

// The output of a shell command line.
std::string ShellOutput(const std::string& command, const TempFolder& folder)
{
    const std::string out = folder / "shell.out";
    EXPECT_EQ(RunProgram({"/bin/sh", "-c", command}, {}, 60000, out), 0) << command;
    return ReadText(out);
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

std::vector<std::string> Utf8(const std::vector<CString>& texts)
{
    std::vector<std::string> out;
    for (const CString& s : texts)
        out.push_back(s.ToUtf8());
    return out;
}

RandomOptions MakeSet(int nTotal, int nPerBatch, int nLength, const char16_t* pszChars)
{
    RandomOptions set;
    set.nTotal = nTotal;
    set.nPerBatch = nPerBatch;
    set.nLength = nLength;
    set.strChars = pszChars;
    return set;
}

class ToolScript : public CUiScript {
public:
    ToolScript() : CUiScript([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); }) {}
    ~ToolScript() { EXPECT_EQ(Pending(), 0u) << "answers left over"; }
};

TEST(SplitText, LinesAreCutAndFormatted)
{
    struct Case {
        const char16_t* pszDelimiter;
        int nLength;
        const char16_t* pszFormat;
        const char16_t* pszLine;
        BOOL bKeepEmpty;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {u"{COMMA}", 2, u"[1]-[2]", u"a,b,c,d,e\r\n", FALSE, {"a-b", "c-d", "e-[2]"}},
        {u"{SEMICOLON}", 1, u"[1]", u"x;y,z", FALSE, {"x", "y,z"}},
        {u",", 1, u"[1]", u"a,,b", FALSE, {"a", "b"}},
        {u"", 3, u"[1]", u"abcdefg\r\n", FALSE, {"abc", "def", "g"}},
        {u",", 1, u"Encode([1])", u"abc", FALSE, {"YWJj"}},
        {u",", 1, u"Decode([1])", u"YWJj", FALSE, {"abc"}},
        {u",", 1, u"Encode(abc)", u"x", FALSE, {"YWJj"}},
        {u",", 1, u"[1]:Decode(YWJ)", u"x", FALSE, {"x:"}},
        // Only the first call of each function is replaced.
        {u",", 1, u"Encode([1])Encode([1])", u"a", FALSE, {"YQ==Encode(a)"}},
        {u"{TAB}", 2, u"[2]|[1]", u"a\tb\tc", FALSE, {"b|a", "[2]|c"}},
        {u"{SPACE}", 1, u"<[1]>", u"a b\rc\nd", FALSE, {"<a>", "<b>", "<c>", "<d>"}},
        // A line that begins with the delimiter: the test shows the empty piece, the split not.
        {u",", 1, u"[1];[2]", u",a", TRUE, {"[1];[2]", "a;[2]"}},
        {u",", 1, u"[1];[2]", u",a", FALSE, {"a;[2]"}},
    };
    for (const Case& c : cases) {
        std::vector<CString> pieces;
        CSplitTextDlg::CutLine(c.pszLine, CSplitTextDlg::DelimiterOf(c.pszDelimiter), c.nLength, c.pszFormat,
                               c.bKeepEmpty, pieces);
        EXPECT_EQ(Utf8(pieces), c.pieces) << CString(c.pszLine).ToUtf8();
    }
}

TEST(SplitText, Base64AgreesWithTheBase64Tool)
{
    TempFolder folder;
    for (const std::string text : {"abc", "Hello, world", "中文 text"}) {
        WriteText(folder / "in.txt", text);
        std::string encoded = ShellOutput("base64 -w0 " + Quoted(folder / "in.txt"), folder);
        EXPECT_EQ(CSplitTextDlg::EncodeBase64(CString::FromUtf8(text)).ToUtf8(), encoded) << text;
    }
    EXPECT_EQ(CSplitTextDlg::DecodeBase64(u"5Lit5paH").ToUtf8(), "中文");
    for (const char16_t* pszBad : {u"", u"YWJ", u"YW!j"})
        EXPECT_TRUE(CSplitTextDlg::DecodeBase64(pszBad).IsEmpty()) << CString(pszBad).ToUtf8();
}

TEST(SplitText, OutputNamesKeepTheExtensionAndAreSafe)
{
    const COleDateTime when(2026, 12, 18, 6, 9, 0);
    for (const char* pszSource : {"/d/x.txt", "/d/x.csv", "/d.v/x"}) {
        const std::string source = pszSource;
        const std::string base = CSplitTextDlg::OutputBasePath(CString::FromUtf8(source), when).ToUtf8();
        const std::size_t nDot = source.rfind('.');
        const bool bExt = nDot != std::string::npos && nDot > source.rfind('/');
        const std::string stem = bExt ? source.substr(0, nDot) : source;
        const std::string ext = bExt ? source.substr(nDot) : "";
        ASSERT_EQ(base.rfind(stem + "-S-T-", 0), 0u) << base;
        ASSERT_GE(base.size(), ext.size());
        EXPECT_EQ(base.substr(base.size() - ext.size()), ext) << base;
        const std::string stamp = base.substr(stem.size(), base.size() - stem.size() - ext.size());
        EXPECT_EQ(stamp.find_first_of("/\\:*?\"<>|"), std::string::npos) << stamp;
        const std::string first = CSplitTextDlg::OutputFilePath(CString::FromUtf8(base), 0).ToUtf8();
        EXPECT_EQ(first, stem + stamp + "_00" + ext);
        EXPECT_EQ(CSplitTextDlg::OutputFilePath(CString::FromUtf8(base), 12).ToUtf8(), stem + stamp + "_12" + ext);
    }
}

TEST(SplitText, LargeSplitsRollOverEvery250000Records)
{
    TempFolder folder;
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "a,b,c,d,e,f\r\n";
    WriteText(folder / "src.csv", text);
    CSplitTextDlg::SplitJob job;
    job.strSource = CString::FromUtf8(folder / "src.csv");
    job.strOutputBase = CString::FromUtf8(folder / "out.csv");
    job.strDelimiter = u",";
    job.nLength = 1;
    job.strFormat = u"[1]";
    std::atomic<bool> bStop{false};
    long long nLastProgress = 0;
    EXPECT_EQ(CSplitTextDlg::RunSplit(job, bStop, [&](long long n) { nLastProgress = n; }), 600000);
    EXPECT_EQ(nLastProgress, 600000);
    EXPECT_EQ(ShellOutput("cd " + Quoted(folder.path()) + " && wc -l out_00.csv out_01.csv out_02.csv | head -3 | "
                          "awk '{print $1}' && ls out*",
                          folder),
              "250000\n250000\n100000\nout_00.csv\nout_01.csv\nout_02.csv\n");
    EXPECT_EQ(ReadText(folder / "out_02.csv").substr(0, 9), "c\r\nd\r\ne\r\n");
    // A stop before the first line writes nothing.
    bStop = true;
    job.strOutputBase = CString::FromUtf8(folder / "stopped.txt");
    EXPECT_EQ(CSplitTextDlg::RunSplit(job, bStop, {}), 0);
    EXPECT_EQ(ReadText(folder / "stopped_00.txt"), "");
    // A source that cannot be read.
    job.strSource = CString::FromUtf8(folder / "missing.txt");
    EXPECT_EQ(CSplitTextDlg::RunSplit(job, bStop, {}), -1);
    // A source whose reading fails (the kernel fails every read of this file at offset 0).
    bStop = false;
    std::filesystem::create_symlink("/proc/self/mem", folder / "failing.txt");
    job.strSource = CString::FromUtf8(folder / "failing.txt");
    job.strOutputBase = CString::FromUtf8(folder / "short.txt");
    EXPECT_EQ(CSplitTextDlg::RunSplit(job, bStop, {}), -1);
}

TEST(SplitText, AnOutputThatCannotBeWrittenFailsTheSplit)
{
    TempFolder folder;
    WriteText(folder / "src.txt", "a,b\r\nc,d\r\n");
    CSplitTextDlg::SplitJob job;
    job.strSource = CString::FromUtf8(folder / "src.txt");
    job.strDelimiter = u",";
    job.nLength = 1;
    job.strFormat = u"[1]";
    std::atomic<bool> bStop{false};
    // A full disk takes nothing that is written.
    std::filesystem::create_symlink("/dev/full", folder / "full_00.txt");
    job.strOutputBase = CString::FromUtf8(folder / "full.txt");
    EXPECT_EQ(CSplitTextDlg::RunSplit(job, bStop, {}), -1);
    // A name too long for the file system.
    job.strOutputBase = CString::FromUtf8(folder / (std::string(300, 'n') + ".txt"));
    EXPECT_EQ(CSplitTextDlg::RunSplit(job, bStop, {}), -1);
}

TEST(SplitText, ACodePageSourceIsWrittenInTheOutputCodePage)
{
    TempFolder folder;
    const std::string utf8 = "中文,数据\r\n第二行\r\n";
    std::string gbk;
    ASSERT_TRUE(WideToMultiByteString(936, CString::FromUtf8(utf8), gbk));
    WriteText(folder / "gbk.txt", gbk);
    CSplitTextDlg::SplitJob job;
    job.strSource = CString::FromUtf8(folder / "gbk.txt");
    job.strOutputBase = CString::FromUtf8(folder / "utf8.txt");
    job.nLength = 100;
    job.nSourceCodePage = 936;
    job.nOutputCodePage = CP_UTF8;
    std::atomic<bool> bStop{false};
    EXPECT_EQ(CSplitTextDlg::RunSplit(job, bStop, {}), 2);
    EXPECT_EQ(ReadText(folder / "utf8_00.txt"), utf8);
    EXPECT_EQ(ShellOutput("iconv -f UTF-8 -t GBK " + Quoted(folder / "utf8_00.txt"), folder), gbk);
}

// The dialog with the application's windows offscreen.
class SplitTextDialog : public testing::Test {
protected:
    void SetUp() override { ui::EnsureApplication(); }
    static void PumpUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 3000 && !done(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        QCoreApplication::processEvents();
    }
    static bool Shown(CDialog& d, UINT nID) { return d.GetDlgItem(nID) && d.GetDlgItem(nID)->IsWindowVisible(); }

    TempFolder m_folder;
};

TEST_F(SplitTextDialog, TestAndSplitRunsWithTheirButtonsAndChecks)
{
    WriteText(m_folder / "in.txt", ",a,b\r\nc,d\r\n");
    ToolScript script;
    std::string preview, test;
    bool bAfterSplit[3] = {};
    CString strBarText;
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CSplitTextDlg&>(d);
        EXPECT_TRUE(Shown(d, CSplitTextDlg::IDC_SPLIT_START));
        EXPECT_FALSE(Shown(d, CSplitTextDlg::IDC_SPLIT_STOP));
        EXPECT_FALSE(Shown(d, CSplitTextDlg::IDC_SPLIT_VIEW));
        EXPECT_EQ(dlg.GetProgress().GetBarText(), CSplitTextDlg::kBrowseNote);
        // The code-page lists: the four fixed entries first, then names without their numbers.
        auto* pOut = dynamic_cast<CComboBox*>(d.GetDlgItem(CSplitTextDlg::IDC_SPLIT_OUT_CODEPAGE));
        CString strFirst, strUtf8;
        pOut->GetLBText(0, strFirst);
        EXPECT_EQ(strFirst, u"(CP_ACP)");
        for (int i = 0; i < pOut->GetCount(); ++i)
            if (pOut->GetItemData(i) == CP_UTF8)
                pOut->GetLBText(i, strUtf8);
        EXPECT_EQ(strUtf8, u"(Unicode (UTF-8))");
        // Without a source, and without length and delimiter, the two messages.
        dlg.OnTestSplit();
        dlg.TakeSourceFile(CString::FromUtf8(m_folder / "in.txt"));
        preview = d.GetDlgItemText(CSplitTextDlg::IDC_SPLIT_RESULT).ToUtf8();
        d.SetDlgItemText(CSplitTextDlg::IDC_SPLIT_LENGTH, u"0");
        d.GetDlgItem(CSplitTextDlg::IDC_SPLIT_DELIMITER)->SetWindowText(u"");
        dlg.OnStartSplit();
        // Length 2 builds its format.
        d.GetDlgItem(CSplitTextDlg::IDC_SPLIT_DELIMITER)->SetWindowText(u"{COMMA}");
        d.SetDlgItemText(CSplitTextDlg::IDC_SPLIT_LENGTH, u"2");
        dlg.BuildFormat();
        EXPECT_EQ(dlg.m_strFormat, u"[1];[2]");
        dlg.OnTestSplit();
        test = d.GetDlgItemText(CSplitTextDlg::IDC_SPLIT_RESULT).ToUtf8();
        dlg.OnStartSplit();
        PumpUntil([&] { return !dlg.IsSplitting() && Shown(d, CSplitTextDlg::IDC_SPLIT_VIEW); });
        bAfterSplit[0] = Shown(d, CSplitTextDlg::IDC_SPLIT_START);
        bAfterSplit[1] = Shown(d, CSplitTextDlg::IDC_SPLIT_STOP);
        bAfterSplit[2] = Shown(d, CSplitTextDlg::IDC_SPLIT_VIEW);
        strBarText = dlg.GetProgress().GetBarText();
        EXPECT_EQ(dlg.GetProgress().GetPos(), 100);
        d.OnOK();
    });
    script.AnswerMessageBox(IDOK);
    script.AnswerMessageBox(IDOK);
    CSplitTextDlg dlg;
    dlg.DoModal();
    ASSERT_EQ(script.m_messages.size(), 2u);
    EXPECT_EQ(script.m_messages[0], u"The source text path name can not be empty!");
    EXPECT_EQ(script.m_messages[1], u"The length sequence and the delimiter can not be both empty!");
    EXPECT_EQ(preview, ",a,b\r\nc,d\r\n");
    EXPECT_EQ(test, ";a\r\nb;[2]\r\nc;d\r\n");
    EXPECT_TRUE(bAfterSplit[0]);
    EXPECT_FALSE(bAfterSplit[1]);
    EXPECT_TRUE(bAfterSplit[2]);
    EXPECT_EQ(strBarText, CSplitTextDlg::kViewNote);
    const std::string out = CSplitTextDlg::OutputFilePath(dlg.m_strOutputBase, 0).ToUtf8();
    EXPECT_EQ(ReadText(out), ";a\r\nb;[2]\r\nc;d\r\n") << out;
}

TEST_F(SplitTextDialog, ASplitWhoseFileCannotBeWrittenSaysSoOnItsBar)
{
    // The split files are named after the source with a stamp: past the longest name a file
    // can have.
    const std::string source = m_folder / (std::string(245, 's') + ".txt");
    WriteText(source, "a,b\r\n");
    ToolScript script;
    CString strBarText;
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CSplitTextDlg&>(d);
        dlg.TakeSourceFile(CString::FromUtf8(source));
        d.GetDlgItem(CSplitTextDlg::IDC_SPLIT_DELIMITER)->SetWindowText(u",");
        d.SetDlgItemText(CSplitTextDlg::IDC_SPLIT_LENGTH, u"1");
        dlg.OnStartSplit();
        PumpUntil([&] { return !dlg.IsSplitting() && Shown(d, CSplitTextDlg::IDC_SPLIT_START); });
        strBarText = dlg.GetProgress().GetBarText();
        d.OnOK();
    });
    CSplitTextDlg dlg;
    dlg.DoModal();
    EXPECT_EQ(strBarText, CSplitTextDlg::kFailedNote);
}

TEST_F(SplitTextDialog, ClosingStopsARunningSplitAndWaitsForIt)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "a,b,c,d\r\n";
    WriteText(m_folder / "big.txt", text);
    ToolScript script;
    bool bRunning = false;
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CSplitTextDlg&>(d);
        dlg.TakeSourceFile(CString::FromUtf8(m_folder / "big.txt"));
        d.GetDlgItem(CSplitTextDlg::IDC_SPLIT_DELIMITER)->SetWindowText(u",");
        d.SetDlgItemText(CSplitTextDlg::IDC_SPLIT_LENGTH, u"1");
        dlg.OnStartSplit();
        bRunning = dlg.IsSplitting();
        d.OnCancel();
        EXPECT_FALSE(dlg.IsSplitting());
    });
    CSplitTextDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bRunning);
}

TEST(RandomCodes, TheDefaultSeriesFirstBatch)
{
    CRandomCodes codes;
    ASSERT_EQ(codes.Generate(RandomOptions(), 0), CString());
    std::set<long long> numbers(codes.m_numbers.begin(), codes.m_numbers.end());
    std::set<long long> want;
    for (long long v = 100; v <= 1090; v += 10)
        want.insert(v);
    EXPECT_EQ(numbers, want);
    EXPECT_EQ(codes.GetCount(), 100);
    EXPECT_EQ(codes.m_nWidth, 4);
    EXPECT_EQ(codes.m_nSuffix, 4);
    EXPECT_EQ(codes.m_nArrangements, 5040u);
    EXPECT_EQ(codes.m_nSelections, 210u);
    EXPECT_FALSE(codes.m_bArrange);
    ASSERT_EQ(codes.m_suffixes.size(), 100u);
    EXPECT_EQ(Utf8({codes.m_suffixes.begin(), codes.m_suffixes.begin() + 6}),
              (std::vector<std::string>{"0123", "0124", "0134", "0234", "1234", "0125"}));
    // Row i: the number part, then suffix i.
    const CString strCode = codes.CodeOf(1, u"P-", u"-S");
    EXPECT_EQ(strCode, u"P-" + codes.NumberPart(codes.m_numbers[1]) + u"0124-S");
}

TEST(RandomCodes, NumberPartsSuffixesAndCapacity)
{
    CRandomCodes codes;
    RandomOptions set;
    set.strChars = u"ABCDEFGHIJ";
    ASSERT_EQ(codes.Generate(set, 0), CString());
    codes.m_nWidth = 3;
    EXPECT_EQ(codes.NumberPart(108), u"BAI");
    EXPECT_EQ(codes.NumberPart(7), u"AAH");
    EXPECT_EQ(Utf8(CRandomCodes::EnumerateSuffixes(u"ABC", 2, true, 100)),
              (std::vector<std::string>{"AB", "BA", "AC", "CA", "BC", "CB"}));
    // The marks of four characters, two at a time.
    EXPECT_EQ(Utf8(CRandomCodes::EnumerateSuffixes(u"abcd", 2, false, 100)),
              (std::vector<std::string>{"ab", "ac", "bc", "ad", "bd", "cd"}));
    EXPECT_EQ(CRandomCodes::EnumerateSuffixes(u"abcd", 2, false, 4).size(), 4u);
    EXPECT_EQ(CRandomCodes::CapacityText(10, 8), u"10000  万");
    EXPECT_EQ(CRandomCodes::CapacityText(36, 8), u"27216  万万");
    EXPECT_EQ(CRandomCodes::CapacityText(2, 8), u"256  ");
}

TEST(RandomCodes, EveryCodeOfASeriesIsDistinct)
{
    struct Case {
        int nTotal, nPerBatch, nLength;
        const char16_t* pszChars;
    };
    for (const Case& c : {Case{1000, 100, 8, u"0123456789"}, Case{100, 100, 6, u"0123456789"},
                          Case{200, 10, 6, u"ABC"}}) {
        RandomOptions set = MakeSet(c.nTotal, c.nPerBatch, c.nLength, c.pszChars);
        std::set<std::u16string> codes;
        std::set<long long> numbers;
        for (int p = 0; p < c.nTotal / c.nPerBatch; ++p) {
            CRandomCodes batch;
            ASSERT_EQ(batch.Generate(set, p), CString()) << c.nTotal << " " << p;
            for (int i = 0; i < batch.GetCount(); ++i) {
                codes.insert(batch.CodeOf(i, u"", u"").str());
                numbers.insert(batch.m_numbers[static_cast<std::size_t>(i)]);
                EXPECT_EQ(batch.CodeOf(i, u"", u"").GetLength(), c.nLength);
            }
        }
        EXPECT_EQ(numbers.size(), static_cast<std::size_t>(c.nTotal)) << c.nTotal << "/" << c.nPerBatch;
        EXPECT_EQ(codes.size(), static_cast<std::size_t>(c.nTotal)) << c.nTotal << "/" << c.nPerBatch;
    }
}

TEST(RandomCodes, TheShuffleIsAPermutationDrawnFromThePicker)
{
    // A picker that always answers 0 swaps each place with the first, from the end; the batch
    // then reads the list backwards.
    CRandomCodes codes;
    RandomOptions set;
    set.nTotal = 30;
    set.nPerBatch = 10;
    set.nLength = 4;
    ASSERT_EQ(codes.Generate(set, 2, [](std::uint64_t) { return std::uint64_t{0}; }), CString());
    EXPECT_EQ(codes.m_numbers, (std::vector<long long>{12, 39, 36, 33, 30, 27, 24, 21, 18, 15}));
}

TEST(RandomCodes, UnusableSetsAreRefused)
{
    struct Case {
        int nTotal, nPerBatch, nLength;
        const char16_t* pszChars;
    };
    for (const Case& c : {Case{1000, 0, 8, u"0123456789"}, Case{20, 10, 8, u"AB"}, Case{1000, 100, 3, u"0123456789"},
                          Case{100, 10, 8, u"A"}}) {
        RandomOptions set = MakeSet(c.nTotal, c.nPerBatch, c.nLength, c.pszChars);
        CRandomCodes codes;
        EXPECT_FALSE(codes.Generate(set, 0).IsEmpty()) << c.nPerBatch << " " << c.nLength;
        EXPECT_EQ(codes.GetCount(), 0);
    }
}

TEST(RandomOptionsCheck, ChecksInOrderWithFocusOrMessage)
{
    struct Case {
        const char16_t* pszName;
        int nTotal, nPerBatch, nLength;
        const char16_t* pszChars;
        BOOL bOk;
        UINT nFocus;
        const char16_t* pszMessage;
    };
    using O = CRandomOptionsDlg;
    const Case cases[] = {
        {u"Set", 1000, 100, 8, u"0123456789", TRUE, 0, u""},
        {u"", 1000, 100, 8, u"0123456789", FALSE, O::IDC_RO_NAME, u""},
        {u"Old", 1000, 100, 8, u"0123456789", FALSE, O::IDC_RO_NAME, u""},
        {u"Set", 1000, 9, 8, u"0123456789", FALSE, O::IDC_RO_PERBATCH, u""},
        {u"Set", 100000001, 100, 8, u"0123456789", FALSE, O::IDC_RO_TOTAL, u""},
        {u"Set", 1000, 100, 8, u"", FALSE, O::IDC_RO_CHARS, u""},
        {u"Set", 1000, 100, 8, u"01", FALSE, 0, O::kTooFewText},
        {u"Set", 1000, 300, 8, u"0123456789", FALSE, O::IDC_RO_TOTAL, O::kNotMultipleText},
    };
    for (const Case& c : cases) {
        RandomOptions set = MakeSet(c.nTotal, c.nPerBatch, c.nLength, c.pszChars);
        set.strName = c.pszName;
        UINT nFocus = 99;
        CString strMessage;
        EXPECT_EQ(O::Validate(set, {u"Old"}, nFocus, strMessage), c.bOk) << c.nTotal << " " << c.nPerBatch;
        EXPECT_EQ(nFocus, c.nFocus) << c.nTotal << " " << c.nPerBatch;
        EXPECT_EQ(strMessage, c.pszMessage) << c.nTotal << " " << c.nPerBatch;
    }
}

TEST(RandomLog, ALongLogKeepsItsLast512Characters)
{
    EXPECT_EQ(CRandomDataDlg::AppendLogText(u"", u"one"), u" one");
    EXPECT_EQ(CRandomDataDlg::AppendLogText(u" one", u"two"), u" one\r\n two");
    CString strLong;
    for (int i = 0; i < 1100; ++i)
        strLong += static_cast<char16_t>(u'a' + i % 26);
    EXPECT_EQ(CRandomDataDlg::AppendLogText(strLong, u"new"), strLong.Right(512) + u"\r\n new");
    const CString strEdge = strLong.Left(1024);
    EXPECT_EQ(CRandomDataDlg::AppendLogText(strEdge, u"new"), strEdge + u"\r\n new");
}

// The generator's dialog with its option files in the test's data folder.
class RandomDialog : public testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        SetDataRoot(CString::FromUtf8(m_folder / "data"));
    }
    void TearDown() override { SetDataRoot(CString()); }

    TempFolder m_folder;
};

TEST_F(RandomDialog, OptionSetsAreWrittenOnceAndShownReadOnly)
{
    // A new set through the dialog; a name that exists is refused.
    {
        ToolScript script;
        script.RunDialog([](CDialog& d) {
            d.GetDlgItem(CRandomOptionsDlg::IDC_RO_NAME)->SetWindowText(u"Lotto");
            d.SetDlgItemText(CRandomOptionsDlg::IDC_RO_CHARS, u"ABCDEFGHIJ");
            static_cast<CRandomOptionsDlg&>(d).UpdateCapacityText();
            EXPECT_EQ(d.GetDlgItemText(CRandomOptionsDlg::IDC_RO_CAPACITY), u"10000  万");
            d.OnOK();
        });
        CRandomOptionsDlg dlg{CString()};
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(ListRandomOptionSets(), std::vector<CString>{u"Lotto"});
    const std::string xml = ReadText(GetRandomOptionsFolder().ToUtf8() + "Lotto.xml");
    const std::size_t nTitle = xml.find("<Title>Lotto</Title>");
    const std::size_t nTotal = xml.find("<Totle>1000</Totle>");
    const std::size_t nOnce = xml.find("<Once>100</Once>");
    const std::size_t nLength = xml.find("<Length>8</Length>");
    const std::size_t nChars = xml.find("<Chars>ABCDEFGHIJ</Chars>");
    EXPECT_TRUE(xml.find("<Random") < nTitle && nTitle < nTotal && nTotal < nOnce && nOnce < nLength &&
                nLength < nChars && nChars != std::string::npos)
        << xml;
    RandomOptions read;
    ASSERT_TRUE(LoadRandomOptions(u"Lotto", read));
    EXPECT_EQ(read.strName, u"Lotto");
    EXPECT_EQ(read.strChars, u"ABCDEFGHIJ");
    EXPECT_EQ(read.nTotal, 1000);
    EXPECT_FALSE(LoadRandomOptions(u"Missing", read));
    EXPECT_EQ(read.strName, u"Lotto");
    {
        ToolScript script;
        script.RunDialog([](CDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(CRandomOptionsDlg::IDC_RO_TOTAL)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowVisible());
            EXPECT_EQ(d.GetDlgItemText(CRandomOptionsDlg::IDC_RO_CHARS), u"ABCDEFGHIJ");
            d.OnCancel();
        });
        CRandomOptionsDlg dlg(u"Lotto");
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST_F(RandomDialog, GenerateSaveAndClose)
{
    RandomOptions set;
    set.strName = u"Defaults";
    ASSERT_TRUE(SaveRandomOptions(set));
    RandomOptions damaged = set;
    damaged.strName = u"Damaged";
    damaged.nPerBatch = 0;
    ASSERT_TRUE(SaveRandomOptions(damaged));
    const std::string saved = m_folder / "codes.txt";
    ToolScript script;
    std::vector<CString> batches;
    CString strFirstCode, strFirstIndex;
    CString strLog;
    int nRowsBefore = -1;
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CRandomDataDlg&>(d);
        auto* pProgram = dynamic_cast<CComboBox*>(d.GetDlgItem(CRandomDataDlg::IDC_RD_PROGRAM));
        auto* pBatch = dynamic_cast<CComboBox*>(d.GetDlgItem(CRandomDataDlg::IDC_RD_BATCH));
        // Without a selection nothing is made, and the log says what is missing.
        dlg.OnGenerate();
        nRowsBefore = dlg.GetGrid().GetRowCount();
        EXPECT_EQ(pProgram->GetCurSel(), -1);
        EXPECT_NE(d.GetDlgItemText(CRandomDataDlg::IDC_RD_LOG).Find(u"Choose a program first."), -1)
            << d.GetDlgItemText(CRandomDataDlg::IDC_RD_LOG).ToUtf8();
        // A damaged set is refused when picked: it offers no batch.
        pProgram->SetCurSel(pProgram->FindStringExact(-1, u"Damaged"));
        dlg.OnProgramChanged();
        EXPECT_EQ(pBatch->GetCount(), 0);
        pProgram->SetCurSel(pProgram->FindStringExact(-1, u"Defaults"));
        dlg.OnProgramChanged();
        for (int i = 0; i < pBatch->GetCount(); ++i) {
            CString s;
            pBatch->GetLBText(i, s);
            batches.push_back(s);
        }
        pBatch->SetCurSel(0);
        d.SetDlgItemText(CRandomDataDlg::IDC_RD_PREFIX, u"No.");
        dlg.OnGenerate();
        strFirstIndex = dlg.GetCellText(0, 0);
        strFirstCode = dlg.GetCellText(0, 1);
        EXPECT_EQ(dlg.GetGrid().GetRowCount(), 100);
        // Closing asks; Yes, then cancelling the file dialog keeps the dialog open.
        d.OnOK();
        EXPECT_TRUE(d.IsWindowVisible());
        dlg.SaveCodes();
        EXPECT_FALSE(dlg.m_bUnsaved);
        strLog = d.GetDlgItemText(CRandomDataDlg::IDC_RD_LOG);
        dlg.OnCheckData();
    });
    script.AnswerMessageBox(IDOK);
    script.AnswerMessageBox(IDYES);
    script.AnswerFileDialog(CString());
    script.AnswerFileDialog(CString::FromUtf8(saved));
    CRandomDataDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDYES);
    EXPECT_EQ(nRowsBefore, 0);
    ASSERT_EQ(script.m_messages.size(), 2u);
    // No language chosen: the question in both languages.
    EXPECT_EQ(script.m_messages[1], u"提示: 你需要保持生产好的随机数吗?\r\nSave the random numbers generated?");
    ASSERT_EQ(batches.size(), 10u);
    EXPECT_EQ(batches[0], u"第 01 批次");
    EXPECT_EQ(batches[9], u"第 10 批次");
    EXPECT_EQ(strFirstIndex, u"1");
    EXPECT_EQ(strFirstCode.Left(3), u"No.");
    EXPECT_EQ(strFirstCode.GetLength(), 11);
    EXPECT_EQ(dlg.m_strSavedPath, CString::FromUtf8(saved));
    const std::string text = ReadText(saved);
    ASSERT_EQ(text.rfind("The-01-Batch\r\n", 0), 0u);
    EXPECT_EQ(text.substr(14, 13), strFirstCode.ToUtf8() + "\r\n");
    std::size_t nLines = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ++nLines;
            EXPECT_EQ(text[i - 1], '\r');
        }
    EXPECT_EQ(nLines, 101u);
    EXPECT_NE(strLog.Find(u"数据保存完毕"), -1);
}

// The question on closing is the program's Chinese one; other languages read it in English too.
TEST(RandomQuestion, TheClosingQuestionFollowsTheLanguage)
{
    const CString strChinese = u"提示: 你需要保持生产好的随机数吗?";
    const CString strBoth = strChinese + u"\r\nSave the random numbers generated?";
    for (const auto& [nLanguage, strWant] : {std::pair{2052, strChinese}, std::pair{1252, strBoth}, std::pair{0, strBoth},
                                             std::pair{1049, strBoth}})
        EXPECT_EQ(CRandomDataDlg::KeepCodesQuestion(nLanguage), strWant) << nLanguage;
}

// With no program at all, Data says how to make one.
TEST_F(RandomDialog, DataWithoutAnyProgramSaysHowToMakeOne)
{
    ToolScript script;
    CString strLog;
    script.RunDialog([&](CDialog& d) {
        static_cast<CRandomDataDlg&>(d).OnGenerate();
        strLog = d.GetDlgItemText(CRandomDataDlg::IDC_RD_LOG);
        d.OnCancel();
    });
    CRandomDataDlg dlg;
    dlg.DoModal();
    EXPECT_NE(strLog.Find(u"There is no program yet: make one with New."), -1) << strLog.ToUtf8();
    EXPECT_TRUE(script.m_messages.empty());
}

TEST_F(RandomDialog, AFailedSaveSaysSoAndKeepsTheCodes)
{
    RandomOptions set;
    set.strName = u"Defaults";
    ASSERT_TRUE(SaveRandomOptions(set));
    ToolScript script;
    BOOL bSaved = TRUE;
    BOOL bUnsaved = FALSE;
    CString strLog;
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CRandomDataDlg&>(d);
        dynamic_cast<CComboBox*>(d.GetDlgItem(CRandomDataDlg::IDC_RD_PROGRAM))->SetCurSel(0);
        dlg.OnProgramChanged();
        dynamic_cast<CComboBox*>(d.GetDlgItem(CRandomDataDlg::IDC_RD_BATCH))->SetCurSel(3);
        dlg.OnGenerate();
        bSaved = dlg.SaveCodes();
        bUnsaved = dlg.m_bUnsaved;
        strLog = d.GetDlgItemText(CRandomDataDlg::IDC_RD_LOG);
        d.OnCancel();
    });
    script.AnswerFileDialog(CString::FromUtf8(m_folder / "no/such/folder/codes.txt"));
    script.AnswerMessageBox(IDOK);
    CRandomDataDlg dlg;
    dlg.DoModal();
    EXPECT_FALSE(bSaved);
    EXPECT_TRUE(bUnsaved);
    EXPECT_EQ(strLog.Find(u"数据保存完毕"), -1);
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_NE(script.m_messages[0].Find(u"could not be saved"), -1);
}

}  // namespace
