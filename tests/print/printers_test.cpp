/*
 * Checks the printer functions against a live CUPS server by comparing their answers with what the
 * lpstat and lpoptions commands print, and with fixed values expected of the queues qv-trays and
 * qv-pdf. Small helpers turn command output and MFC-style arrays into standard vectors, so that
 * one EXPECT_EQ covers length, order and content. Tests on the fixture need the environment of a
 * private server and are skipped without it. The last test stands outside the fixture and points
 * CUPS at a dead port instead, so it runs in either case.
 */
#include "../support/free_port.h"
#include "printercaps.h"
#include "spoolerprinter.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

std::string RunCommand(const std::string& command)
{
    // Stays empty if popen fails. The exit status is dropped and stderr is not captured, so a
    // failed command shows up only through its missing output.
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        // A line longer than the buffer arrives in several pieces, which the appending joins
        // again.
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text)
{
    // Blank lines are dropped, so a command that prints nothing yields an empty vector rather than
    // one empty name.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::vector<std::string> Names(const CStringArray& ar)
{
    std::vector<std::string> v;
    for (INT_PTR i = 0; i < ar.GetSize(); ++i)
        v.push_back(ar[i].ToUtf8());
    return v;
}

std::vector<int> Ids(const CArray<int, int>& ar)
{
    std::vector<int> v;
    for (INT_PTR i = 0; i < ar.GetSize(); ++i)
        v.push_back(ar[i]);
    return v;
}

std::vector<int> BinsOf(const CString& strPrinter)
{
    CArray<int, int> bins;
    GetPrinterBins(strPrinter, bins);
    return Ids(bins);
}

// The choices of the InputSlot line of lpoptions -l.
std::vector<std::string> InputSlotChoices(const std::string& queue)
{
    for (const std::string& line : Lines(RunCommand("lpoptions -p " + queue + " -l"))) {
        // rfind with position 0 tests only the start of the line, making this a prefix check.
        if (line.rfind("InputSlot/", 0) != 0)
            continue;
        std::vector<std::string> choices;
        // The choices follow the colon, separated by blanks, with a star on the current one:
        // "InputSlot/Tray: *Upper Lower" gives Upper and Lower.
        std::istringstream in(line.substr(line.find(':') + 1));
        for (std::string w; in >> w;)
            choices.push_back(w[0] == '*' ? w.substr(1) : w);
        return choices;
    }
    return {};
}

class PrintersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the bodies may use
        // getenv("QV_CUPS_DIR") without a null check.
        if (!std::getenv("CUPS_SERVER") || !std::getenv("QV_CUPS_DIR"))
            GTEST_SKIP() << "no private CUPS server (CUPS_SERVER, QV_CUPS_DIR)";
    }
};

TEST_F(PrintersTest, PrinterNamesAndDefaultAreTheSpoolersOnes)
{
    CStringArray names;
    EXPECT_TRUE(EnumPrinterNames(names));
    EXPECT_EQ(Names(names), Lines(RunCommand("lpstat -e")));

    CString strDefault;
    EXPECT_TRUE(GetDefaultPrinterName(strDefault));
    const std::string line = RunCommand("lpstat -d");
    const std::size_t colon = line.find(": ");
    // Must stop the test here: with npos, colon + 2 would wrap round to 1 and cut a meaningless
    // name out of the line.
    ASSERT_NE(colon, std::string::npos) << line;
    EXPECT_EQ(strDefault.ToUtf8(), Lines(line.substr(colon + 2)).at(0));
}

TEST_F(PrintersTest, PortIsTheDeviceAndDriverTheModel)
{
    CString strPort, strDriver;
    EXPECT_TRUE(GetPrinterPortAndDriver(u"qv-trays", strPort, strDriver));
    EXPECT_EQ(strPort.ToUtf8(), "file://" + std::string(std::getenv("QV_CUPS_DIR")) + "/out/qv-trays.out");
    EXPECT_EQ(strDriver, CString(u"QV tray printer"));
    // Reuses the strings filled by the successful call, so the next check proves that a failed
    // lookup clears the old port.
    EXPECT_FALSE(GetPrinterPortAndDriver(u"no-such-queue", strPort, strDriver));
    EXPECT_TRUE(strPort.IsEmpty());
}

TEST_F(PrintersTest, TraysOfAQueueWithInputSlots)
{
    CStringArray names;
    EXPECT_TRUE(GetPrinterBinNames(u"qv-trays", names));
    EXPECT_EQ(Names(names), (std::vector<std::string>{"System Default", "Upper tray", "Lower tray",
                                                       "Manual feed slot with a "}));
    // One entry is taken off for "System Default", which is not a choice of the queue: 4 names
    // against 3 slots.
    EXPECT_EQ(names.GetSize() - 1, static_cast<INT_PTR>(InputSlotChoices("qv-trays").size()));

    const std::vector<int> bins = BinsOf(u"qv-trays");
    // Names and ids are parallel lists. The sizes have to match before bins[0] is read.
    ASSERT_EQ(bins.size(), static_cast<std::size_t>(names.GetSize()));
    EXPECT_EQ(bins[0], -1);
    EXPECT_EQ(bins, BinsOf(u"qv-trays"));
    // Compares each id with those before it, including the -1 of the default entry, so no tray may
    // share an id with another or with the default.
    for (std::size_t i = 1; i < bins.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(bins[i], bins[j]);
}

TEST_F(PrintersTest, TrayIdsSurviveAServerRestart)
{
    const std::vector<int> before = BinsOf(u"qv-trays");
    // Without this, two empty or default-only lists would compare equal after the restart and
    // prove nothing.
    ASSERT_EQ(before.size(), 4u);
    const std::string script = std::string(QV_SOURCE_DIR) + "/scripts/cups-test.sh";
    ASSERT_EQ(std::system((script + " restart '" + std::getenv("QV_CUPS_DIR") + "'").c_str()), 0);
    EXPECT_EQ(BinsOf(u"qv-trays"), before);
}

// The return value tells a known queue from an unknown one, while the lists are the same for both:
// the default entry alone, with id -1.
TEST_F(PrintersTest, QueueWithoutTraysAndUnknownQueueListOnlyTheDefault)
{
    const struct {
        const char16_t* printer;
        BOOL bFound;
    } cases[] = {{u"qv-pdf", TRUE}, {u"no-such-queue", FALSE}};
    for (const auto& c : cases) {
        CStringArray names;
        EXPECT_EQ(GetPrinterBinNames(c.printer, names), c.bFound) << CString(c.printer);
        EXPECT_EQ(Names(names), (std::vector<std::string>{"System Default"})) << CString(c.printer);
        EXPECT_EQ(BinsOf(c.printer), (std::vector<int>{-1})) << CString(c.printer);
    }
}

TEST_F(PrintersTest, AppPrinterTakesTheDefaultQueueAndItsPrintableArea)
{
    CSpoolerAppPrinter printer;
    FOPrinterBlock* pNames = nullptr;
    FOPrinterBlock* pMode = nullptr;
    ASSERT_TRUE(printer.GetPrinterDeviceDefaults(pNames, pMode));
    CString strDefault;
    GetDefaultPrinterName(strDefault);
    // Index 1 is the queue name, the second argument of FODevNames::Create.
    EXPECT_EQ(FODevNames(pNames).GetName(1), strDefault);
    EXPECT_EQ(FODevMode(pMode).GetPaperSize(), 9);  // the queues' A4
    FOFreePrinterBlock(pNames);
    FOFreePrinterBlock(pMode);

    // qv-trays: A4 (595 x 842 points) printable from (18, 36) to (577, 806), 600 dpi.
    FOPrinterBlock* pTrays = FODevNames::Create(u"CUPS", u"qv-trays", u"");
    FOPrinterBlock* pA4 = FODevMode::Create(u"qv-trays");
    FODevMode(pA4).SetPaperSize(9);
    FOPrinterCaps caps;
    ASSERT_TRUE(printer.GetPrinterCaps(pTrays, pA4, caps));
    EXPECT_EQ(caps.nLogPixelsX, 600);
    EXPECT_EQ(caps.nLogPixelsY, 600);
    // Points become pixels by 600 / 72, rounded to nearest: 595 gives 4958.3, so 4958, and 842
    // gives 7016.7, so 7017.
    EXPECT_EQ(caps.nPhysicalWidth, 4958);
    EXPECT_EQ(caps.nPhysicalHeight, 7017);
    EXPECT_EQ(caps.nPhysicalOffsetX, 150);
    // Measured from the top edge, whereas the points count from the bottom: 842 - 806 = 36 points,
    // or 300 pixels.
    EXPECT_EQ(caps.nPhysicalOffsetY, 300);
    // The printable size is rounded from its own length in points: 577 - 18 = 559 gives 4658, and
    // 806 - 36 = 770 gives 6417.
    EXPECT_EQ(caps.nHorzRes, 4658);
    EXPECT_EQ(caps.nVertRes, 6417);

    // Letter turned: the sheet's lower edge (36 points) becomes the left one.
    FODevMode(pA4).SetPaperSize(1);
    FODevMode(pA4).SetOrientation(FO_DMORIENT_LANDSCAPE);
    ASSERT_TRUE(printer.GetPrinterCaps(pTrays, pA4, caps));
    // Letter is 612 x 792 points; turned, its width is 792 * 600 / 72 = 6600 and its height 5100.
    EXPECT_EQ(caps.nPhysicalWidth, 6600);
    EXPECT_EQ(caps.nPhysicalHeight, 5100);
    EXPECT_EQ(caps.nPhysicalOffsetX, 300);
    EXPECT_EQ(caps.nPhysicalOffsetY, 150);

    FOPrinterBlock* pUnknown = FODevNames::Create(u"CUPS", u"no-such-queue", u"");
    EXPECT_FALSE(printer.GetPrinterCaps(pUnknown, nullptr, caps));
    FOFreePrinterBlock(pUnknown);
    FOFreePrinterBlock(pTrays);
    FOFreePrinterBlock(pA4);
}

TEST(PrintersWithoutServer, EveryListIsEmptySoon)
{
    // A loopback port nobody listens on.
    const int nPort = FreePort();
    ASSERT_GT(nPort, 0);
    const std::string server = "127.0.0.1:" + std::to_string(nPort);
    cupsSetServer(server.c_str());

    const auto start = std::chrono::steady_clock::now();
    CStringArray names;
    EXPECT_FALSE(EnumPrinterNames(names));
    // Starts non-empty so that the later IsEmpty check shows the call cleared it.
    CString strDefault(u"x");
    GetDefaultPrinterName(strDefault);
    CStringArray bins;
    EXPECT_FALSE(GetPrinterBinNames(u"qv-trays", bins));
    const std::vector<int> ids = BinsOf(u"qv-trays");
    CSpoolerAppPrinter printer;
    FOPrinterBlock* pNames = nullptr;
    FOPrinterBlock* pMode = nullptr;
    EXPECT_FALSE(printer.GetPrinterDeviceDefaults(pNames, pMode));
    // Taken before the checks, so the two-second limit covers all the calls above together and not
    // the time spent reporting.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Null returns CUPS to its default server, so the dead port does not leak into tests that run
    // later in this process.
    cupsSetServer(nullptr);

    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_TRUE(strDefault.IsEmpty());
    EXPECT_EQ(Names(bins), (std::vector<std::string>{"System Default"}));
    EXPECT_EQ(ids, (std::vector<int>{-1}));
    // The failed call must leave the pointers null, since nothing here frees them.
    EXPECT_EQ(pNames, nullptr);
    EXPECT_LT(elapsed, std::chrono::seconds(2));
}

}  // namespace
