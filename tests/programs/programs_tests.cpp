// The programs on files that are no template or archive and on a full disk, run as child
// processes: each case ends within the time limit with a message naming the file, a non-zero
// exit and nothing written left behind. The main job prints the sample through the private
// CUPS server.
#include "express/pxexpressbase.h"
#include "express/pxexpressmanager.h"
#include "manager/extabmodelmanager.h"
#include "manager/mbfileobj.h"
#include "page/extabmodel.h"
#include "page/foprintsetup.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

#include <QImage>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kSample = std::string(QV_SOURCE_DIR) + "/examples/sample.kbt";
const std::string kSampleData = std::string(QV_SOURCE_DIR) + "/examples/sample.csv";
// Far longer than any case takes, on two busy cores too; a program that waits on a pipe is
// stopped here.
constexpr auto kTimeLimit = std::chrono::seconds(180);

struct Result {
    bool bTimedOut = false;
    int nExit = -1;  // the exit status, or 128 + the signal
    std::string strOut;
    std::string strErr;
};

// Runs the program with the arguments, reading what it prints, and stops it at the time limit;
// killWhen, when given, is asked about the running program every millisecond and kills it
// (kill -9) once it answers true.
Result RunProgram(const std::string& strProgram, const std::vector<std::string>& args, const std::string& strLeakRules,
                  const std::function<bool(pid_t)>& killWhen = {})
{
    Result result;
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> env;
    for (char** p = environ; *p; ++p)
        if (std::strncmp(*p, "LSAN_OPTIONS=", 13) != 0 && std::strncmp(*p, "QT_QPA_PLATFORM=", 16) != 0)
            env.emplace_back(*p);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    // Leaks inside the font and Qt libraries are theirs, not the program's.
    env.push_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" + strLeakRules);
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{strProgram};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int nSpawn = posix_spawn(&pid, strProgram.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (nSpawn != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        ADD_FAILURE() << "cannot start " << strProgram << ": " << std::strerror(nSpawn);
        return result;
    }

    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.strOut, &result.strErr};
    int nOpen = 2;
    while (nOpen > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.bTimedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        if (killWhen && killWhen(pid)) {
            ::kill(pid, SIGKILL);
            break;
        }
        const int nWait = killWhen ? std::min<int>(1, static_cast<int>(left.count())) : static_cast<int>(left.count());
        if (::poll(fds, 2, nWait) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof(buffer));
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --nOpen;
            }
        }
    }
    for (const pollfd& f : fds)
        if (f.fd >= 0)
            ::close(f.fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.nExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

void WriteFile(const std::string& strPath, const std::string& strBytes)
{
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << strBytes;
}

// The thumbnail a template file starts with (what the template library shows): a BMP file
// image, its size at bytes 2 to 5; empty when the file does not start with one.
std::string ThumbnailOf(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint32_t n = 0;
    if (bytes.size() < 6 || bytes.compare(0, 2, "BM") != 0)
        return std::string();
    std::memcpy(&n, bytes.data() + 2, 4);
    return n <= bytes.size() ? bytes.substr(0, n) : std::string();
}

// The paper a library template's pages keep, a line each: the device mode's orientation and
// custom size (tenths of a millimetre), the page setup's unit, paper size and margins.
std::vector<std::string> PaperOf(const std::string& strPath)
{
    CExtTabModelManager tmpl;
    CMBFileObj file;
    file.SetModel(&tmpl);
    if (!file.LoadFile(CString::FromUtf8(strPath)))
        return {};
    std::vector<std::string> pages;
    for (int i = 0; i < tmpl.GetPageCount(); ++i) {
        CExtTabModel* pPage = tmpl.GetTemplatePage(i);
        if (!pPage)
            continue;
        FOPageSetupRecord setup;
        pPage->GetPrintSettings(setup);
        const FODevMode dm(setup.hDevMode);
        const RECT& m = setup.rtMargin;
        std::ostringstream line;
        line << "orientation " << dm.GetOrientation() << " custom " << dm.GetPaperWidth() << " x " << dm.GetPaperLength()
             << " unit " << (setup.Flags & (FO_PSD_INTHOUSANDTHSOFINCHES | FO_PSD_INHUNDREDTHSOFMILLIMETERS)) << " paper "
             << setup.ptPaperSize.x << " x " << setup.ptPaperSize.y << " margins " << m.left << ' ' << m.top << ' '
             << m.right << ' ' << m.bottom;
        pages.push_back(line.str());
        FOFreePrinterBlock(setup.hDevMode);
        FOFreePrinterBlock(setup.hDevNames);
    }
    return pages;
}

// A folder for one case and the leak rules for the programs it runs.
class ProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "programs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_strLeakRules = m_dir + "/leaks.supp";
        WriteFile(m_strLeakRules, "leak:libfontconfig\nleak:libfreetype\nleak:libQt6Gui\nleak:libQt6Core\n");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // The program ended in time with a failure and a message that names the file.
    void ExpectRefused(const std::string& strProgram, const std::vector<std::string>& args,
                       const std::string& strFile) const
    {
        const Result r = RunProgram(strProgram, args, m_strLeakRules);
        ASSERT_FALSE(r.bTimedOut) << strProgram << " still ran after the time limit";
        EXPECT_NE(r.nExit, 0) << r.strOut;
        // One message, not a sanitizer report or an abort.
        EXPECT_LT(r.nExit, 128) << r.strErr;
        EXPECT_EQ(r.strErr.find("Sanitizer"), std::string::npos) << r.strErr;
        EXPECT_NE(r.strErr.find(strFile), std::string::npos) << "no message names " << strFile << ":\n" << r.strErr;
        EXPECT_EQ(r.strOut.find("(null)"), std::string::npos) << r.strOut;
    }

    std::string m_dir;
    std::string m_strLeakRules;
};

// --- Files that are no template or no archive

enum class Program { kRenderSample, kArchiveDump };

struct BadFile {
    const char* name;
    // Makes the file in the folder and answers its path.
    std::function<std::string(const std::string& dir)> make;
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

const BadFile kBadFiles[] = {
    {"Empty",
     [](const std::string& dir) {
         WriteFile(dir + "/empty.kbt", "");
         return dir + "/empty.kbt";
     }},
    {"DevZero", [](const std::string&) { return std::string("/dev/zero"); }},
    {"Fifo",
     [](const std::string& dir) {
         EXPECT_EQ(::mkfifo((dir + "/pipe.kbt").c_str(), 0600), 0);
         return dir + "/pipe.kbt";
     }},
    {"Zeros",
     [](const std::string& dir) {
         WriteFile(dir + "/zeros.kbt", std::string(4096, '\0'));
         return dir + "/zeros.kbt";
     }},
};

class BadFileTest : public ProgramsTest, public ::testing::WithParamInterface<std::tuple<BadFile, Program>> {};

TEST_P(BadFileTest, IsRefusedNamingTheFile)
{
    const auto& [file, program] = GetParam();
    const std::string strFile = file.make(m_dir);
    if (program == Program::kArchiveDump) {
        ExpectRefused(QV_ARCHIVE_DUMP, {strFile}, strFile);
        return;
    }
    const std::string strOut = m_dir + "/out";
    ExpectRefused(QV_RENDER_SAMPLE, {strFile, strOut}, strFile);
    EXPECT_FALSE(fs::exists(strOut));
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest,
                         ::testing::Combine(::testing::ValuesIn(kBadFiles),
                                            ::testing::Values(Program::kRenderSample, Program::kArchiveDump)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Program::kRenderSample ? "RenderSample" : "ArchiveDump");
                         });

TEST_F(ProgramsTest, DataWithoutRecordsIsAnError)
{
    const std::string strData = m_dir + "/none.csv";
    WriteFile(strData, "Name,Order,Amount,City,Country\n");
    const std::string strOut = m_dir + "/out";
    ExpectRefused(QV_RENDER_SAMPLE, {kSample, strOut, "--data", strData}, strData);
    EXPECT_FALSE(fs::exists(strOut));
}

// --- What archive_dump prints

// Each line of the expected dump is printed whole: the sample template's settings, its page and
// every shape with its class, rectangle, caption or symbology and binding.
TEST_F(ProgramsTest, ArchiveDumpPrintsTheSampleTemplate)
{
    const Result r = RunProgram(QV_ARCHIVE_DUMP, {kSample}, m_strLeakRules);
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    const char* const kLines[] = {
        "title \"Order confirmation\"\n",
        "pages [1]\n",
        "  page \"Confirmation\" canvas (0, 0, 768, 1060) [8]\n",
        "    CFOTypedShape \"STATIC\" (32, 24, 608, 60) caption \"Dear [Name],\"\n",
        "    CFOTypedShape \"STATIC\" (32, 152, 608, 188) caption \"Delivery to [City], [Country]\"\n",
        "    CPXBarcodeShapeEx \"BARCODE EXPRESS\" (32, 312, 352, 432) caption \"Text\" symbology 32 \"Code 128 (ISO 15417)\" bound to field Order\n",
        "    CPXBarcodeShapeEx \"BARCODE EXPRESS\" (448, 304, 592, 448) caption \"Text\" symbology 77 \"QR Code (ISO 18004)\" bound to field Name\n",
        "    CFOPTableShape \"\" (354, 190, 614, 268)\n",
    };
    for (const char* pszLine : kLines)
        EXPECT_NE(r.strOut.find(pszLine), std::string::npos) << "missing: " << pszLine << "in:\n" << r.strOut;
    // The template names its data file as it was connected.
    const std::size_t nData = r.strOut.find("\ndata ");
    ASSERT_NE(nData, std::string::npos) << r.strOut;
    EXPECT_EQ(r.strOut.substr(r.strOut.find('\n', nData + 1) - 19, 19), "examples/sample.csv") << r.strOut;
}

// An unbound barcode shows the value it prints.
TEST_F(ProgramsTest, ArchiveDumpPrintsAFixedBarcodeValue)
{
    const Result r = RunProgram(QV_ARCHIVE_DUMP, {QV_SOURCE_DIR "/examples/library/Labels/Product label EAN-13.kbt"}, m_strLeakRules);
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_NE(r.strOut.find(" symbology 20 \"Ean-13\" value \"400638133393\"\n"), std::string::npos) << r.strOut;
}

// An archive of objects that is no template is still printed object by object.
TEST_F(ProgramsTest, ArchiveDumpPrintsAnArchiveOfObjects)
{
    const std::string strFile = m_dir + "/objects.bin";
    ASSERT_EQ(RunProgram(QV_ARCHIVE_DUMP, {"--write-sample", strFile}, m_strLeakRules).nExit, 0);
    const Result r = RunProgram(QV_ARCHIVE_DUMP, {strFile}, m_strLeakRules);
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    for (const char* pszLine : {"CObArray [3]\n", "  CStringArray [2]\n", "    \"Remittance slip\"\n",
                                "    PrinterName = Office laser\n", "  CDWordArray [2]: 1 15\n", "1 object(s) read"})
        EXPECT_NE(r.strOut.find(pszLine), std::string::npos) << "missing: " << pszLine << "in:\n" << r.strOut;
}

// --- The main job through the private CUPS server

// The sample's records: name and order number.
std::vector<std::pair<std::string, std::string>> SampleRecords()
{
    std::vector<std::pair<std::string, std::string>> records;
    std::ifstream in(kSampleData);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const std::size_t a = line.find(','), b = line.find(',', a + 1);
        if (a != std::string::npos && b != std::string::npos)
            records.emplace_back(line.substr(0, a), line.substr(a + 1, b - a - 1));
    }
    return records;
}

std::vector<std::pair<ZXing::BarcodeFormat, std::string>> SymbolsInImage(QImage page);

// The symbols zxing finds on a page of the PDF at 300 dpi, as format and text.
std::vector<std::pair<ZXing::BarcodeFormat, std::string>> SymbolsOnPage(const std::string& strPdf, int nPage,
                                                                          const std::string& strStem)
{
    std::vector<std::pair<ZXing::BarcodeFormat, std::string>> found;
    const std::string cmd = "pdftoppm -r 300 -gray -singlefile -f " + std::to_string(nPage) + " -l " +
                            std::to_string(nPage) + " '" + strPdf + "' '" + strStem + "'";
    if (std::system(cmd.c_str()) != 0)
        return found;
    QImage page(QString::fromStdString(strStem + ".pgm"));
    fs::remove(strStem + ".pgm");
    return SymbolsInImage(page);
}

// The symbols zxing finds in the image, as format and text.
std::vector<std::pair<ZXing::BarcodeFormat, std::string>> SymbolsInImage(QImage page)
{
    std::vector<std::pair<ZXing::BarcodeFormat, std::string>> found;
    page = page.convertToFormat(QImage::Format_Grayscale8);
    // One format at a time: the reader looks for one symbol of it.
    for (ZXing::BarcodeFormat f : {ZXing::BarcodeFormat::Code128, ZXing::BarcodeFormat::QRCode, ZXing::BarcodeFormat::EAN13}) {
        ZXing::DecodeHints hints;
        hints.setTryHarder(true);
        hints.setFormats(f);
        const ZXing::Result r =
            ZXing::ReadBarcode(ZXing::ImageView(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum,
                                                static_cast<int>(page.bytesPerLine())),
                               hints);
        if (r.isValid())
            found.emplace_back(r.format(), ZXing::TextUtfEncoding::ToUtf8(r.text()));
    }
    return found;
}

// The README's main job: the sample printed to the PDF queue, its job waited for, its whole
// output copied; every page carries its record's Code 128 and QR Code.
TEST_F(ProgramsTest, PrintSampleCarriesEveryRecordsBarcodes)
{
    if (!std::getenv("CUPS_SERVER") || !std::getenv("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    const std::string strPdf = m_dir + "/sample.pdf";
    const Result r = RunProgram(QV_PRINT_SAMPLE, {kSample, strPdf}, m_strLeakRules);
    ASSERT_FALSE(r.bTimedOut);
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    const auto records = SampleRecords();
    ASSERT_EQ(records.size(), 10u);
    EXPECT_NE(r.strOut.find("Printed 10 pages of examples/sample.kbt on QV-PDF: "), std::string::npos) << r.strOut;
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const auto symbols = SymbolsOnPage(strPdf, static_cast<int>(i + 1), m_dir + "/page");
        const auto has = [&](ZXing::BarcodeFormat f, const std::string& text) {
            for (const auto& s : symbols)
                if (s.first == f && s.second == text)
                    return true;
            return false;
        };
        EXPECT_TRUE(has(ZXing::BarcodeFormat::Code128, records[i].second)) << records[i].second;
        EXPECT_TRUE(has(ZXing::BarcodeFormat::QRCode, records[i].first)) << records[i].first;
    }
}

// A record whose values its barcodes cannot hold, and one without the value: the page images are
// written, the empty value's image shows the reason where a sample symbol would stand, and the run
// names each such barcode with its record; the print of that template names them too.
TEST_F(ProgramsTest, BarcodesThatCannotHoldTheirRecordAreNamed)
{
    const std::string strData = m_dir + "/bad.csv";
    WriteFile(strData, "Name,Order,Amount,City,Country\nAnn Berg,A-1001,1.00,Oslo,Norway\n"
                       "Bruno Conti,\xce\xa9-1002,2.00,Rome,Italy\nChloe Martin,A-1003,3.00,Lyon,France\n"
                       "Dana Roy,,4.00,Nice,France\n");
    const std::string strTemplate = m_dir + "/bad.kbt";
    ASSERT_EQ(RunProgram(QV_RENDER_SAMPLE, {"--make-sample", strTemplate, strData}, m_strLeakRules).nExit, 0);
    const Result r = RunProgram(QV_RENDER_SAMPLE, {strTemplate, m_dir + "/out"}, m_strLeakRules);
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_NE(r.strOut.find("4 page image(s)"), std::string::npos) << r.strOut;
    EXPECT_NE(r.strErr.find(", record 2: Error: the character \"\xce\xa9\" of the data is not in code page 1252"),
              std::string::npos)
        << r.strErr;
    EXPECT_NE(r.strErr.find(", record 4: No value\n"), std::string::npos) << r.strErr;
    EXPECT_EQ(r.strErr.find(", record 1:"), std::string::npos) << r.strErr;
    EXPECT_EQ(r.strErr.find(", record 3:"), std::string::npos) << r.strErr;
    EXPECT_NE(r.strErr.find("2 barcode(s) could not be drawn"), std::string::npos) << r.strErr;
    using Symbols = std::vector<std::pair<ZXing::BarcodeFormat, std::string>>;
    const QImage first(QString::fromStdString(m_dir + "/out/record-0001.png"));
    EXPECT_EQ(SymbolsInImage(first),
              (Symbols{{ZXing::BarcodeFormat::Code128, "A-1001"}, {ZXing::BarcodeFormat::QRCode, "Ann Berg"}}));
    const QImage empty(QString::fromStdString(m_dir + "/out/record-0004.png"));
    EXPECT_EQ(SymbolsInImage(empty), (Symbols{{ZXing::BarcodeFormat::QRCode, "Dana Roy"}}));
    if (!std::getenv("CUPS_SERVER") || !std::getenv("QV_CUPS_DIR"))
        return;
    const Result printed = RunProgram(QV_PRINT_SAMPLE, {strTemplate, m_dir + "/bad.pdf"}, m_strLeakRules);
    ASSERT_EQ(printed.nExit, 0) << printed.strErr;
    EXPECT_NE(printed.strOut.find("Printed 4 pages"), std::string::npos) << printed.strOut;
    EXPECT_NE(printed.strErr.find("2 barcode(s) could not be printed:"), std::string::npos) << printed.strErr;
    EXPECT_NE(printed.strErr.find(", record 2: Error: the character"), std::string::npos) << printed.strErr;
    EXPECT_NE(printed.strErr.find(", record 4: No value"), std::string::npos) << printed.strErr;
}

// --- The stock templates of the template library

struct StockTemplate {
    const char* pszFile;  // under examples/library
    int nPages;           // of the sample's ten records (a label sheet's page is one label)
    double dWidth, dHeight;  // the printed sheet in points
    int nPrinted;            // sheets printed
    // The symbols each page carries for the record's name and order number.
    std::function<std::vector<std::pair<ZXing::BarcodeFormat, std::string>>(const std::string& strName,
                                                                             const std::string& strOrder)>
        symbols;
};

void PrintTo(const StockTemplate& c, std::ostream* os) { *os << c.pszFile; }

using Symbols = std::vector<std::pair<ZXing::BarcodeFormat, std::string>>;

const StockTemplate kStockTemplates[] = {
    {"Labels/Address labels 2 x 7 A4.kbt", 10, 595.3, 841.9, 1, [](const std::string&, const std::string&) { return Symbols{}; }},
    {"Labels/Address labels 3 x 10 Letter.kbt", 10, 612, 792, 1, [](const std::string&, const std::string&) { return Symbols{}; }},
    {"Labels/Product label EAN-13.kbt", 10, 283.5, 141.7, 10,
     [](const std::string&, const std::string&) { return Symbols{{ZXing::BarcodeFormat::EAN13, "4006381333931"}}; }},
    {"Shipping/Shipping label 4 x 6 in.kbt", 10, 288, 432, 10,
     [](const std::string& strName, const std::string& strOrder) {
         return Symbols{{ZXing::BarcodeFormat::Code128, strOrder}, {ZXing::BarcodeFormat::QRCode, strName}};
     }},
    {"Badges/Name badge.kbt", 10, 288, 216, 10,
     [](const std::string& strName, const std::string&) { return Symbols{{ZXing::BarcodeFormat::QRCode, strName}}; }},
    {"Letters/Letter A4 with QR Code.kbt", 10, 595.3, 841.9, 10,
     [](const std::string&, const std::string& strOrder) { return Symbols{{ZXing::BarcodeFormat::QRCode, strOrder}}; }},
};

class StockTemplateTest : public ProgramsTest, public ::testing::WithParamInterface<StockTemplate> {};

// Each stock template, copied with the library into a folder of its own and the sample data into
// the installation's Samples folder beside it (the checkout out of reach), finds its data by the
// path it names, renders its pages and prints them on its own paper, the right way round; every
// page's barcodes read back as its record's values.
TEST_P(StockTemplateTest, RendersAndPrintsTheSampleDataWithReadableBarcodes)
{
    const std::string strTemplate = m_dir + "/Template/" + GetParam().pszFile;
    std::error_code ec;
    fs::create_directories(m_dir + "/Samples", ec);
    fs::copy(std::string(QV_SOURCE_DIR) + "/examples/library", m_dir + "/Template", fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    fs::copy_file(kSampleData, m_dir + "/Samples/sample.csv", ec);
    ASSERT_FALSE(ec) << ec.message();
    // The data is named where the copy finds it, not where the template was made.
    const Result dump = RunProgram(QV_ARCHIVE_DUMP, {strTemplate}, m_strLeakRules);
    ASSERT_EQ(dump.nExit, 0) << dump.strErr;
    const std::size_t nData = dump.strOut.find("\ndata ");
    ASSERT_NE(nData, std::string::npos) << dump.strOut;
    const std::string strData = dump.strOut.substr(nData + 6, dump.strOut.find('\n', nData + 1) - nData - 6);
    EXPECT_TRUE(strData == "../../Samples/sample.csv" ||
                strData == m_dir + "/Template/" + fs::path(GetParam().pszFile).parent_path().string() + "/../../Samples/sample.csv")
        << strData;
    const std::string strOut = m_dir + "/out";
    const Result r = RunProgram(QV_RENDER_SAMPLE, {strTemplate, strOut}, m_strLeakRules);
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_NE(r.strOut.find(std::to_string(GetParam().nPages) + " page image(s)"), std::string::npos) << r.strOut;
    EXPECT_EQ(r.strErr.find("could not be drawn"), std::string::npos) << r.strErr;
    const auto records = SampleRecords();
    ASSERT_EQ(records.size(), 10u);
    for (int nPage = 1; nPage <= GetParam().nPages; ++nPage) {
        char name[32];
        std::snprintf(name, sizeof(name), "/record-%04d.png", nPage);
        const QImage image(QString::fromStdString(strOut + name));
        ASSERT_FALSE(image.isNull()) << name;
        const auto& [strName, strOrder] = records[static_cast<std::size_t>(nPage - 1)];
        EXPECT_EQ(SymbolsInImage(image), GetParam().symbols(strName, strOrder)) << name;
    }
    if (!std::getenv("CUPS_SERVER") || !std::getenv("QV_CUPS_DIR"))
        return;
    // Printed: the sheets of the template's paper (a label sheet takes all ten records), the whole
    // label on each (a label wider than high is turned on the sheet, as a landscape job prints);
    // the first and last sheet read back.
    const std::string strPdf = m_dir + "/printed.pdf";
    const Result printed = RunProgram(QV_PRINT_SAMPLE, {strTemplate, strPdf}, m_strLeakRules);
    ASSERT_EQ(printed.nExit, 0) << printed.strErr;
    EXPECT_NE(printed.strOut.find("Printed " + std::to_string(GetParam().nPrinted) + " pages"), std::string::npos)
        << printed.strOut;
    const std::string strInfo = m_dir + "/info.txt";
    ASSERT_EQ(std::system(("pdfinfo '" + strPdf + "' > '" + strInfo + "'").c_str()), 0);
    std::ifstream info(strInfo);
    std::string line;
    double w = 0, h = 0;
    while (std::getline(info, line))
        if (line.rfind("Page size:", 0) == 0)
            std::sscanf(line.c_str(), "Page size: %lf x %lf", &w, &h);
    EXPECT_NEAR(std::min(w, h), std::min(GetParam().dWidth, GetParam().dHeight), 1.0);
    EXPECT_NEAR(std::max(w, h), std::max(GetParam().dWidth, GetParam().dHeight), 1.0);
    for (int nPage : {1, GetParam().nPrinted}) {
        const auto& [strName, strOrder] = records[static_cast<std::size_t>(nPage - 1)];
        EXPECT_EQ(SymbolsOnPage(strPdf, nPage, m_dir + "/page"), GetParam().symbols(strName, strOrder)) << "printed page " << nPage;
    }
}

INSTANTIATE_TEST_SUITE_P(Library, StockTemplateTest, ::testing::ValuesIn(kStockTemplates), [](const auto& info) {
    std::string strName;
    for (const char* p = info.param.pszFile; *p && *p != '.'; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            strName += *p;
    return strName;
});

// The generator writes every stock template, each one the dump reads as a template of one page,
// and each draws its first record, prints its first sheet and has the thumbnail of the library as
// the one that ships does.
TEST_F(ProgramsTest, MakeLibraryWritesEveryStockTemplate)
{
    const std::string strFolder = m_dir + "/library";
    const Result r = RunProgram(QV_RENDER_SAMPLE, {"--make-library", strFolder, kSampleData}, m_strLeakRules);
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    std::ifstream sample(kSampleData);
    std::string strHeader, strFirst, strSecond;
    std::getline(sample, strHeader);
    std::getline(sample, strFirst);
    std::getline(sample, strSecond);
    const std::string strOne = m_dir + "/one.csv";
    WriteFile(strOne, strHeader + "\n" + strFirst + "\n");
    auto firstPage = [&](const std::string& strTemplate, const std::string& strOut) {
        const Result drawn = RunProgram(QV_RENDER_SAMPLE, {strTemplate, strOut, "--data", strOne}, m_strLeakRules);
        EXPECT_EQ(drawn.nExit, 0) << strTemplate << ": " << drawn.strErr;
        std::ifstream in(strOut + "/record-0001.png", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const StockTemplate& c : kStockTemplates) {
        SCOPED_TRACE(c.pszFile);
        const Result dump = RunProgram(QV_ARCHIVE_DUMP, {strFolder + "/" + c.pszFile}, m_strLeakRules);
        ASSERT_EQ(dump.nExit, 0) << c.pszFile << ": " << dump.strErr;
        EXPECT_NE(dump.strOut.find("pages [1]\n"), std::string::npos) << dump.strOut;
        const std::string strShipped = firstPage(std::string(QV_SOURCE_DIR) + "/examples/library/" + c.pszFile, m_dir + "/shipped");
        const std::string strMade = firstPage(strFolder + "/" + c.pszFile, m_dir + "/made");
        ASSERT_FALSE(strShipped.empty());
        EXPECT_TRUE(strMade == strShipped) << "the generator no longer makes the stock template that ships";
        const std::string strShippedThumbnail = ThumbnailOf(std::string(QV_SOURCE_DIR) + "/examples/library/" + c.pszFile);
        ASSERT_FALSE(strShippedThumbnail.empty());
        EXPECT_TRUE(ThumbnailOf(strFolder + "/" + c.pszFile) == strShippedThumbnail)
            << "the generator no longer makes the thumbnail that ships";
        // The paper as the page setup shows it and the print engine sizes the sheet from.
        const std::vector<std::string> shippedPaper = PaperOf(std::string(QV_SOURCE_DIR) + "/examples/library/" + c.pszFile);
        ASSERT_EQ(shippedPaper.size(), 1u);
        EXPECT_EQ(PaperOf(strFolder + "/" + c.pszFile), shippedPaper);
    }
    if (!std::getenv("CUPS_SERVER") || !std::getenv("QV_CUPS_DIR"))
        return;
    // Printed with the first two records, the data where both name it (two folders up, "Samples"):
    // on a sheet of labels the second label stands beside the first, one gap away.
    std::error_code ec;
    fs::create_directories(m_dir + "/Samples", ec);
    WriteFile(m_dir + "/Samples/sample.csv", strHeader + "\n" + strFirst + "\n" + strSecond + "\n");
    fs::copy(std::string(QV_SOURCE_DIR) + "/examples/library", m_dir + "/Template", fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    auto firstSheet = [&](const std::string& strTemplate) {
        const std::string strPdf = m_dir + "/sheet.pdf", strStem = m_dir + "/sheet";
        const Result printed = RunProgram(QV_PRINT_SAMPLE, {strTemplate, strPdf}, m_strLeakRules);
        EXPECT_EQ(printed.nExit, 0) << strTemplate << ": " << printed.strErr;
        const std::string cmd = "pdftoppm -r 72 -gray -singlefile -f 1 -l 1 '" + strPdf + "' '" + strStem + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << strTemplate;
        std::ifstream in(strStem + ".pgm", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(strStem + ".pgm", ec);
        fs::remove(strPdf, ec);
        return bytes;
    };
    for (const StockTemplate& c : kStockTemplates) {
        SCOPED_TRACE(c.pszFile);
        const std::string strShipped = firstSheet(m_dir + "/Template/" + c.pszFile);
        ASSERT_FALSE(strShipped.empty());
        EXPECT_TRUE(firstSheet(strFolder + "/" + c.pszFile) == strShipped)
            << "the generator no longer makes the template that ships: its first sheet prints otherwise";
    }
}

// A job that cannot be printed ends with the reason, not with a copy of whatever is there.
TEST_F(ProgramsTest, PrintSampleSaysWhyAJobFailed)
{
    if (!std::getenv("CUPS_SERVER") || !std::getenv("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    const std::string strPdf = m_dir + "/sample.pdf";
    const Result r = RunProgram(QV_PRINT_SAMPLE, {kSample, strPdf, "--queue", "qv-none"}, m_strLeakRules);
    ASSERT_FALSE(r.bTimedOut);
    EXPECT_EQ(r.nExit, 1);
    EXPECT_NE(r.strErr.find("Unknown printer queue \"qv-none\""), std::string::npos) << r.strErr;
    EXPECT_FALSE(fs::exists(strPdf));
}

// A queue whose backend fails: the server aborts the job, and the wait for it ends there with the
// reason instead of waiting on (the time limit of the run stops a wait that would not end).
TEST_F(ProgramsTest, PrintSampleEndsWithTheJobTheServerAborted)
{
    if (!std::getenv("CUPS_SERVER") || !std::getenv("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    const std::string strPdf = m_dir + "/sample.pdf";
    const Result r = RunProgram(QV_PRINT_SAMPLE, {kSample, strPdf, "--queue", "qv-fail"}, m_strLeakRules);
    ASSERT_FALSE(r.bTimedOut) << r.strErr;
    EXPECT_EQ(r.nExit, 1);
    EXPECT_NE(r.strErr.find("was aborted: "), std::string::npos) << r.strErr;
    EXPECT_FALSE(fs::exists(strPdf));
}

// --- The tools' jobs against every way a job fails

// The sample's data without the columns Order and Country (the sample binds Order).
std::string DataWithoutOrder()
{
    std::ifstream in(kSampleData);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cols;
        std::size_t nStart = 0;
        for (std::size_t n; (n = line.find(',', nStart)) != std::string::npos; nStart = n + 1)
            cols.push_back(line.substr(nStart, n - nStart));
        cols.push_back(line.substr(nStart));
        if (cols.size() == 5)
            out += cols[0] + "," + cols[2] + "," + cols[3] + "\n";
    }
    return out;
}

bool HasCups() { return std::getenv("CUPS_SERVER") && std::getenv("QV_CUPS_DIR"); }

std::string ShellText(const std::string& command)
{
    std::string text;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            text.append(buf, n);
        ::pclose(p);
    }
    return text;
}

struct ToolCase {
    const char* name;
    const char* program;
    bool bPrints;  // needs the private CUPS server
    // Makes the case in the folder: the arguments, the text the message must hold and the file
    // the run must not leave behind.
    std::function<std::tuple<std::vector<std::string>, std::string, std::string>(const std::string& dir,
                                                                                const std::string& rules)>
        make;
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

// The cells of the tools that are elsewhere or cannot happen, by name: render_sample prints
// nothing (no queue to disable or delete); a full disk is FullDiskCaseTest's; a changed data
// file DataChangeTest's; a stopped script the tools' script cases; render_sample killed mid-run
// RenderSampleKilledMidRun (print_sample keeps no file of its own: its job streams to CUPS).
// The queue deleted while print_sample's job runs is the print loop's, the processor's failure
// table's row.
const ToolCase kToolCases[] = {
    {"RenderSampleBoundFieldMissing", QV_RENDER_SAMPLE, false,
     [](const std::string& dir, const std::string&) {
         WriteFile(dir + "/data.csv", DataWithoutOrder());
         return std::make_tuple(std::vector<std::string>{kSample, dir + "/pages", "--data", dir + "/data.csv"},
                                std::string("[Order]"), dir + "/pages/record-0001.png");
     }},
    {"PrintSampleBoundFieldMissing", QV_PRINT_SAMPLE, true,
     [](const std::string& dir, const std::string& rules) {
         WriteFile(dir + "/data.csv", DataWithoutOrder());
         const Result made = RunProgram(QV_RENDER_SAMPLE, {"--make-sample", dir + "/t.kbt", dir + "/data.csv"}, rules);
         EXPECT_EQ(made.nExit, 0) << made.strErr;
         return std::make_tuple(std::vector<std::string>{dir + "/t.kbt", dir + "/out.pdf", "--queue", "qv-pdf"},
                                std::string("[Order]"), dir + "/out.pdf");
     }},
    {"PrintSampleQueueDisabled", QV_PRINT_SAMPLE, true,
     [](const std::string& dir, const std::string&) {
         const std::string cups = std::getenv("QV_CUPS_DIR");
         ShellText("lpadmin -h \"$CUPS_SERVER\" -p ft-off -E -v file://" + cups + "/out/ft-off.out -P " + cups +
                   "/qv-pdf.ppd && cupsdisable -h \"$CUPS_SERVER\" ft-off && cupsreject -h \"$CUPS_SERVER\" ft-off");
         return std::make_tuple(std::vector<std::string>{kSample, dir + "/out.pdf", "--queue", "ft-off"},
                                std::string("not accepting jobs"), dir + "/out.pdf");
     }},
    {"PrintSampleTemplateUnreadable", QV_PRINT_SAMPLE, true,
     [](const std::string& dir, const std::string&) {
         WriteFile(dir + "/bad.kbt", "not a template at all\n");
         return std::make_tuple(std::vector<std::string>{dir + "/bad.kbt", dir + "/out.pdf", "--queue", "qv-pdf"},
                                dir + "/bad.kbt", dir + "/out.pdf");
     }},
};

class ToolCaseTest : public ProgramsTest, public ::testing::WithParamInterface<ToolCase> {
protected:
    void TearDown() override
    {
        if (HasCups())
            ShellText("lpadmin -h \"$CUPS_SERVER\" -x ft-off 2>/dev/null");
        ProgramsTest::TearDown();
    }
};

TEST_P(ToolCaseTest, FailsWithTheReasonAndLeavesNothing)
{
    const ToolCase& c = GetParam();
    if (c.bPrints && !HasCups())
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    const auto [args, reason, left] = c.make(m_dir, m_strLeakRules);
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const std::string& arg : args)
        if (fs::is_regular_file(arg))
            inputs.emplace_back(arg, ShellText("cat '" + arg + "'"));
    ExpectRefused(c.program, args, reason);
    EXPECT_FALSE(fs::exists(left)) << left;
    for (const auto& [file, bytes] : inputs)
        EXPECT_EQ(ShellText("cat '" + file + "'"), bytes) << file << " changed";
    if (c.bPrints) {
        EXPECT_EQ(ShellText("lpstat -h \"$CUPS_SERVER\" -o 2>/dev/null"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ToolCaseTest, ::testing::ValuesIn(kToolCases),
                         [](const auto& info) { return std::string(info.param.name); });

// render_sample killed (kill -9) in the middle of writing a page: the pages there are whole
// images, the page being written is a temporary beside its file, the inputs are as they were,
// and the next run writes every page and leaves no temporary.
TEST_F(ProgramsTest, RenderSampleKilledMidRunLeavesWholePagesThatTheNextRunCompletes)
{
    std::ifstream sample(kSampleData);
    std::string header, line, data;
    std::getline(sample, header);
    std::getline(sample, line);
    data = header + "\n";
    constexpr int kRecords = 24;
    for (int i = 0; i < kRecords; ++i)
        data += "Rec " + std::to_string(i) + line.substr(line.find(',')) + "\n";
    const std::string strData = m_dir + "/data.csv";
    WriteFile(strData, data);
    const std::string strPages = m_dir + "/pages";
    const std::vector<std::string> args{kSample, strPages, "--data", strData};
    const std::string strTemplate = ShellText("cat '" + kSample + "'");

    // Stopped once a page is seen being written; killed if it still is.
    const auto writing = [&] {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(strPages, ec))
            if (e.path().filename().string().find(".png.tmp-") != std::string::npos)
                return true;
        return false;
    };
    const Result killed = RunProgram(QV_RENDER_SAMPLE, args, m_strLeakRules, [&](pid_t pid) {
        if (!fs::exists(strPages + "/record-0002.png") || !writing())
            return false;
        ::kill(pid, SIGSTOP);
        ::usleep(20000);
        if (writing())
            return true;
        ::kill(pid, SIGCONT);
        return false;
    });
    ASSERT_EQ(killed.nExit, 128 + SIGKILL) << "not caught writing a page\n" << killed.strErr;
    int nPages = 0, nWriting = 0;
    for (const auto& e : fs::directory_iterator(strPages)) {
        const std::string name = e.path().filename().string();
        if (name.find(".png.tmp-") != std::string::npos) {
            ++nWriting;
            continue;
        }
        ASSERT_TRUE(name.starts_with("record-") && name.ends_with(".png")) << name;
        const QImage page(QString::fromStdString(e.path().string()));
        EXPECT_FALSE(page.isNull()) << name << " is not a whole image";
        ++nPages;
    }
    EXPECT_EQ(nWriting, 1);
    EXPECT_GE(nPages, 2);
    EXPECT_LT(nPages, kRecords);
    EXPECT_EQ(ShellText("cat '" + strData + "'"), data);
    EXPECT_EQ(ShellText("cat '" + kSample + "'"), strTemplate);

    const Result again = RunProgram(QV_RENDER_SAMPLE, args, m_strLeakRules);
    ASSERT_EQ(again.nExit, 0) << again.strErr;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(strPages))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kRecords));
    for (int i = 0; i < kRecords; ++i) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "record-%04d.png", i + 1);
        EXPECT_EQ(names[static_cast<std::size_t>(i)], expected);
    }
}

// --- A full disk

// A small file system of its own, filled up; only for root, where it can be mounted.
class FullDiskTest : public ProgramsTest {
protected:
    void SetUp() override
    {
        ProgramsTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "a full disk needs root to mount it";
        m_disk = m_dir + "/disk";
        fs::create_directory(m_disk);
        if (::mount("tmpfs", m_disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small file system: " << std::strerror(errno);
        m_bMounted = true;
        std::ofstream fill(m_disk + "/fill", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
        }
    }
    void TearDown() override
    {
        if (m_bMounted)
            ::umount2(m_disk.c_str(), MNT_DETACH);
        ProgramsTest::TearDown();
    }

    // Nothing but the filling is on the disk (an empty folder the case made beforehand aside).
    void ExpectNothingLeft() const
    {
        for (const auto& entry : fs::recursive_directory_iterator(m_disk))
            if (entry.path().filename() != "fill" && !entry.is_directory())
                ADD_FAILURE() << "left behind: " << entry.path();
    }

    std::string m_disk;
    bool m_bMounted = false;
};

struct FullDiskCase {
    const char* name;
    const char* program;
    // The arguments for a disk; the file the message must name is the first of the pair.
    std::function<std::pair<std::string, std::vector<std::string>>(const std::string& disk)> args;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class FullDiskCaseTest : public FullDiskTest, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDiskCaseTest, FailsAndLeavesNothing)
{
    const auto [strFile, args] = GetParam().args(m_disk);
    ExpectRefused(GetParam().program, args, strFile);
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Writes, FullDiskCaseTest,
    ::testing::Values(
        FullDiskCase{"PageImages", QV_RENDER_SAMPLE,
                     [](const std::string& disk) {
                         const std::string strOut = disk + "/out";
                         return std::make_pair(strOut + "/record-0001.png", std::vector<std::string>{kSample, strOut});
                     }},
        FullDiskCase{"SampleTemplate", QV_RENDER_SAMPLE,
                     [](const std::string& disk) {
                         return std::make_pair(disk + "/t.kbt",
                                               std::vector<std::string>{"--make-sample", disk + "/t.kbt", kSampleData});
                     }},
        FullDiskCase{"SampleArchive", QV_ARCHIVE_DUMP,
                     [](const std::string& disk) {
                         return std::make_pair(disk + "/s.bin", std::vector<std::string>{"--write-sample", disk + "/s.bin"});
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A data file that changes during a run

// The sample's fields and a long one the template does not show, so that four records make a
// file over the size whose records are read again from the file when drawn.
std::string LargeSampleData()
{
    std::string text = "Name,Order,Amount,City,Country,Pad\n";
    const char* names[] = {"Ann Berg", "Bruno Conti", "Cara Diaz", "Dan Ek"};
    for (int i = 0; i < 4; ++i)
        text += std::string(names[i]) + ",A-100" + std::to_string(i) + ",1" + std::to_string(i) + ".50,Oslo,Norway," +
                std::string(300000, static_cast<char>('a' + i)) + "\n";
    return text;
}

struct DataChange {
    const char* name;
    void (*change)(const std::string& strFile);
};

void PrintTo(const DataChange& c, std::ostream* os) { *os << c.name; }

void OverwriteInPlace(const std::string& strFile, const std::string& strBytes, off_t nAt)
{
    const int fd = ::open(strFile.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, strBytes.data(), strBytes.size(), nAt), static_cast<ssize_t>(strBytes.size()));
    ::close(fd);
}

const DataChange kDataChanges[] = {
    {"TruncatedToHalf", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
    {"TruncatedToNothing", [](const std::string& f) { fs::resize_file(f, 0); }},
    {"Appended", [](const std::string& f) { std::ofstream(f, std::ios::app) << "Eve Fox,A-1009,9.00,Bern,Swiss,x\n"; }},
    {"RewrittenInPlace",
     [](const std::string& f) {
         const std::string text = LargeSampleData();
         OverwriteInPlace(f, "Zora", static_cast<off_t>(text.find("Cara")));
     }},
    {"SameBytesRewritten", [](const std::string& f) { OverwriteInPlace(f, LargeSampleData(), 0); }},
    {"OtherFileOfTheSameSize",
     [](const std::string& f) {
         std::string other = LargeSampleData();
         std::replace(other.begin() + 40, other.end(), 'c', 'd');
         WriteFile(f + ".new", other);
         fs::rename(f + ".new", f);
     }},
};

class DataChangeTest : public ProgramsTest, public ::testing::WithParamInterface<DataChange> {};

// The page images of a finished run, by name.
std::vector<std::pair<std::string, QImage>> PageImages(const std::string& strFolder)
{
    std::vector<std::pair<std::string, QImage>> pages;
    if (fs::is_directory(strFolder))
        for (const auto& entry : fs::directory_iterator(strFolder))
            pages.emplace_back(entry.path().filename().string(), QImage(QString::fromStdString(entry.path().string())));
    std::sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return pages;
}

// The run fails naming the data file and keeps no page, or every page is as loaded.
TEST_P(DataChangeTest, FailsNamingTheFileOrDrawsEveryPageAsLoaded)
{
    const std::string strData = m_dir + "/data.csv";
    WriteFile(strData, LargeSampleData());
    ASSERT_GT(fs::file_size(strData), 1u << 20);
    const Result reference = RunProgram(QV_RENDER_SAMPLE, {kSample, m_dir + "/reference", "--data", strData}, m_strLeakRules);
    ASSERT_EQ(reference.nExit, 0) << reference.strErr;
    const auto expected = PageImages(m_dir + "/reference");
    ASSERT_EQ(expected.size(), 4u);

    // The program waits between its first and second page on the pipe; the file changes then.
    const std::string strPipe = m_dir + "/pause";
    ASSERT_EQ(::mkfifo(strPipe.c_str(), 0600), 0);
    ::setenv("QV_RENDER_SAMPLE_PAUSE", strPipe.c_str(), 1);
    struct Unset {
        ~Unset() { ::unsetenv("QV_RENDER_SAMPLE_PAUSE"); }
    } unset;
    std::atomic<bool> bDone{false};
    std::atomic<bool> bChanged{false};
    std::thread changer([&] {
        int fd = -1;
        while (!bDone && (fd = ::open(strPipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
            ::usleep(2000);
        if (fd < 0)
            return;
        GetParam().change(strData);
        bChanged = true;
        ::close(fd);
    });
    const std::string strOut = m_dir + "/out";
    const Result r = RunProgram(QV_RENDER_SAMPLE, {kSample, strOut, "--data", strData}, m_strLeakRules);
    bDone = true;
    changer.join();
    ASSERT_TRUE(bChanged) << "the run never reached its second page: " << r.strErr;
    ASSERT_FALSE(r.bTimedOut);
    if (r.nExit != 0) {
        EXPECT_LT(r.nExit, 128) << r.strErr;
        EXPECT_NE(r.strErr.find(strData), std::string::npos) << r.strErr;
        EXPECT_TRUE(PageImages(strOut).empty()) << "a failed run left page images";
        return;
    }
    const auto pages = PageImages(strOut);
    ASSERT_EQ(pages.size(), expected.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].first, expected[i].first);
        EXPECT_TRUE(pages[i].second == expected[i].second) << pages[i].first << " differs from the page as loaded";
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, DataChangeTest, ::testing::ValuesIn(kDataChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Fields too big

// A record whose name is 100 KB or 10 MB long renders its page in the time of any other: the
// text shows the lines its box holds, the barcodes that cannot hold it show their error.
// A value format whose script never ends: every record's script is stopped at its limit, and
// after the third the run ends with the reason, non-zero, and keeps no page.
TEST_F(ProgramsTest, RenderSampleEndsWhenItsScriptsKeepBeingStopped)
{
    std::string csv = "Name\n";
    for (int i = 1; i <= 10; ++i)
        csv += "N" + std::to_string(i) + "\n";
    const std::string strData = m_dir + "/names.csv";
    WriteFile(strData, csv);
    const std::string strTemplate = m_dir + "/loop.kbt";
    {
        CExtTabModelManager tmpl;
        ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(strData)), 1);
        auto* pLoop = new CPXExpressBase;
        pLoop->SetName(u"Loop");
        pLoop->GetValueFormat().m_nKind = CPXValueFormat::kindScript;
        pLoop->GetValueFormat().m_script.m_strLanguage = u"JScript";
        pLoop->GetValueFormat().m_script.m_strScript = u"for (;;) {}";
        tmpl.GetExpressManager().SetExpression(u"Loop", pLoop);
        auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Page"));
        pPage->SetCanvasSize(CRect(0, 0, 320, 120));
        CFODrawShape* pShape = pPage->AddNewShape(2, CRect(10, 10, 300, 50));
        ASSERT_NE(pShape, nullptr);
        pShape->SetCaption(u"[Name]: [Loop]");
        pShape->SetWithLabel(1);
        ASSERT_TRUE(tmpl.SaveToFile(CString::FromUtf8(strTemplate))) << tmpl.GetFileError().ToUtf8();
    }
    struct Env {
        Env() { ::setenv("QV_RENDER_SAMPLE_SCRIPT_LIMIT", "200", 1); }
        ~Env() { ::unsetenv("QV_RENDER_SAMPLE_SCRIPT_LIMIT"); }
    } env;
    const std::string strOut = m_dir + "/out";
    const Result r = RunProgram(QV_RENDER_SAMPLE, {strTemplate, strOut}, m_strLeakRules);
    ASSERT_FALSE(r.bTimedOut) << "still rendering after the time limit";
    EXPECT_EQ(r.nExit, 1) << r.strErr;
    EXPECT_NE(r.strErr.find("3 scripts of the template were stopped: Script stopped: it ran longer than 200 ms"),
              std::string::npos)
        << r.strErr;
    EXPECT_NE(r.strErr.find("nothing was kept"), std::string::npos) << r.strErr;
    // It stopped at the page of the third stopped script, not after every record.
    const std::size_t at = r.strErr.find("render_sample: page ");
    ASSERT_NE(at, std::string::npos) << r.strErr;
    EXPECT_LE(std::stoi(r.strErr.substr(at + 20)), 3) << r.strErr;
    EXPECT_FALSE(fs::exists(strOut + "/record-0001.png"));
    EXPECT_EQ(r.strOut.find("page image(s)"), std::string::npos) << r.strOut;
}

// The pages are drawn as the processor shows them, in run mode, whatever mode the template was
// stored in: a hot-spot rectangle draws no body.
TEST_F(ProgramsTest, RenderSampleDrawsAHotSpotAsThePrintShowsIt)
{
    const std::string strData = m_dir + "/names.csv";
    WriteFile(strData, "Name\nAnn\n");
    const std::string strTemplate = m_dir + "/hotspot.kbt";
    {
        CExtTabModelManager tmpl;
        ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(strData)), 1);
        auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Page"));
        pPage->SetCanvasSize(CRect(0, 0, 320, 120));
        for (const bool bHotSpot : {true, false}) {
            CFODrawShape* pShape = pPage->AddNewShape(30, bHotSpot ? CRect(20, 20, 80, 80) : CRect(200, 20, 260, 80));
            ASSERT_NE(pShape, nullptr);
            pShape->SetBrushType(1);
            pShape->SetBkColor(RGB(0, 0, 0));
            pShape->SetPropBool(P_ID_HOTSPOT, bHotSpot);
            BOOL bSet = !bHotSpot;
            ASSERT_TRUE(pShape->GetPropBool(bSet, P_ID_HOTSPOT));
            ASSERT_EQ(bSet != FALSE, bHotSpot);
        }
        tmpl.SetDesignMode(TRUE, FALSE);
        ASSERT_TRUE(tmpl.SaveToFile(CString::FromUtf8(strTemplate))) << tmpl.GetFileError().ToUtf8();
    }
    const std::string strOut = m_dir + "/out";
    const Result r = RunProgram(QV_RENDER_SAMPLE, {strTemplate, strOut}, m_strLeakRules);
    ASSERT_FALSE(r.bTimedOut) << "still rendering after the time limit";
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    const QImage page(QString::fromStdString(strOut + "/record-0001.png"));
    ASSERT_FALSE(page.isNull());
    const auto at = [&](int x, int y) { return page.pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(50, 50), 0xFFFFFFu) << "the hot spot's body";
    EXPECT_EQ(at(230, 50), 0x000000u) << "the plain rectangle's body";
}

TEST_F(ProgramsTest, AHugeFieldRendersItsPage)
{
    const struct {
        std::size_t nSize;
        const char* pszPiece;
    } cases[] = {
        {std::size_t(100) * 1024, "Longname Verylong "},
        {std::size_t(10) * 1024 * 1024, "Longname Verylong "},
        {std::size_t(100) * 1024, "LongnameVerylong"},  // one word, cut over the lines
    };
    for (const auto& c : cases) {
        const std::size_t nSize = c.nSize;
        SCOPED_TRACE(std::to_string(nSize) + " of " + c.pszPiece);
        const std::string strData = m_dir + "/huge.csv";
        std::string name;
        while (name.size() < nSize)
            name += c.pszPiece;
        WriteFile(strData, "Name,Order,Amount,City,Country\n" + name + ",A-1,1.00,Oslo,Norway\nAnn,A-2,2.00,Rome,Italy\n");
        const std::string strOut = m_dir + "/out" + std::to_string(&c - cases);
        const Result r = RunProgram(QV_RENDER_SAMPLE, {kSample, strOut, "--data", strData}, m_strLeakRules);
        ASSERT_FALSE(r.bTimedOut) << "still rendering after the time limit";
        EXPECT_EQ(r.nExit, 0) << r.strErr;
        EXPECT_TRUE(fs::exists(strOut + "/record-0001.png"));
        EXPECT_TRUE(fs::exists(strOut + "/record-0002.png"));
    }
}

}  // namespace
