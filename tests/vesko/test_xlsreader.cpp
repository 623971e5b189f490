// Excel 97-2003 workbooks are read by a program of their own in a child process: damaged files,
// and readers that crash, hang or answer nonsense, end as errors naming the file.
#include "vesko_fixture.h"

#include "public/detail/loaders.h"
#include "xls_book.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

class XlsReaderTest : public VeskoTest {
protected:
    void TearDown() override
    {
        vesko::SetXlsReader(std::string(), 0);
        VeskoTest::TearDown();
    }

    // A header and two records; 34 and 27.5 cover a whole number and a fraction.
    static std::string SmallBook()
    {
        XlsBook b;
        b.Sheet("People");
        b.Text(0, 0, "Name");
        b.Text(0, 1, "Age");
        b.Text(1, 0, "Ann");
        b.Number(1, 1, 34);
        b.Text(2, 0, "Bob");
        b.Number(2, 1, 27.5);
        return b.File();
    }

    // Connecting fails with an error that names the file and holds the part.
    void ExpectRefused(const std::string& name, const std::string& part)
    {
        // Only Connect is called, so the error has to come up there and not when records are
        // loaded.
        CLNVDPSource s;
        ASSERT_TRUE(s.SetConnectString(CPath(name)));
        EXPECT_FALSE(s.Connect(true)) << name;
        const std::string err = U8(s.GetLastError());
        EXPECT_NE(err.find(Path(name)), std::string::npos) << err;
        EXPECT_NE(err.find(part), std::string::npos) << err;
    }
};

TEST_F(XlsReaderTest, ASmallWorkbookLoads)
{
    Write("small.xls", SmallBook());
    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CPath("small.xls"))) << U8(s.GetLastError());
    EXPECT_EQ(U8(s.GetTableName()), "People");
    ASSERT_EQ(s.GetRecordCount(), 2);
    EXPECT_EQ(U8(s.GetItemRecord(1, 0)), "Bob");
    EXPECT_EQ(U8(s.GetItemRecord(1, 1)), "27.5");
}

// Copies in the machine's byte order, which fits the file's low-byte-first numbers on a
// little-endian machine. `at` + 4 must lie within the string.
void Put32(std::string& s, std::size_t at, std::uint32_t v) { std::memcpy(&s[at], &v, 4); }

TEST_F(XlsReaderTest, DamagedWorkbooksAreRefused)
{
    // Directory entries take 128 bytes and "Workbook" is the second, so its fields are patched
    // from `dir` + 128 on: the first sector at 116, the size at 120.
    const std::string good = SmallBook();
    // The header, one sector of the allocation table, one of the directory, then the stream.
    const std::size_t dir = 1024, stream = 1536;
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"cut_in_the_header", good.substr(0, 100)});
    cases.push_back({"cut_before_the_directory", good.substr(0, dir)});
    cases.push_back({"cut_in_the_stream", good.substr(0, stream + 200)});
    std::string v = good;
    Put32(v, dir + 128 + 120, 0);  // the stream's size
    cases.push_back({"empty_stream", v});
    v = good;
    Put32(v, 48, 0x00FFFFFF);  // the directory's sector
    cases.push_back({"directory_past_the_end", v});
    v = good;
    // The header stores the sector size as a power of two: 9 means 512 bytes, and 0x20 means 2 to
    // the 32nd.
    v[30] = 0x20;  // sectors of 4 GB
    cases.push_back({"huge_sectors", v});
    v = good;
    Put32(v, dir + 128 + 116, 0x00FFFFFF);  // the stream's first sector
    cases.push_back({"stream_past_the_end", v});
    v = good;
    v[dir + 128 + 2] = 'x';  // "Wxrkbook"
    cases.push_back({"no_workbook_stream", v});
    v = good;
    std::memset(&v[stream], 0xFF, 512);
    cases.push_back({"stream_of_garbage", v});
    v = good;
    // The first record takes 20 bytes, 4 of type and length and 16 of body. It stays whole, and
    // the next one claims 0x7F7F bytes, 32639, far more than the stream holds.
    std::memset(&v[stream + 20], 0x7F, 40);
    cases.push_back({"records_of_garbage", v});
    cases.push_back({"signature_then_garbage", good.substr(0, 8) + std::string(4096, '\x5A')});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".xls";
        Write(name, c.bytes);
        // Beyond the file's name only a quotation mark is asked for, so these cases fix the
        // refusal and not its wording.
        ExpectRefused(name, "\"");
    }
    // This process goes on reading workbooks.
    Write("small.xls", good);
    // Loading the undamaged book last shows that the failures left nothing behind in this process.
    CLNVDPSource s;
    EXPECT_TRUE(Open(s, CPath("small.xls"))) << U8(s.GetLastError());
}

// Stand-ins for the reader: a shell script in place of the program.
TEST_F(XlsReaderTest, ReadersThatFailAreErrorsNamingTheFile)
{
    Write("book.xls", SmallBook());
    struct Case {
        const char* name;
        std::string script;
        const char* errorPart;
    };
    // The doubled backslashes reach the shell as \r\n, and its printf turns them into the two
    // bytes that end the signature.
    const std::string magic = "printf 'QVXLS1\\r\\n'; ";
    // After the signature an answer is a row of records: a letter, a four-byte length with the low
    // byte first, then the body. In "row_past_the_last" the row is 65536, one past the last that
    // .xls can hold counting from 0. In "reported_failure" the row is octal 11, which is 9
    // counting from 0 and so row 10 in the message. "cut_answer" holds a complete record but no
    // closing E. `exec` makes sleep take the place of the shell, so stopping the child stops the
    // sleep too.
    const std::vector<Case> cases = {
        {"crash", "kill -SEGV $$", "signal 11 (SIGSEGV)"},
        {"hang", "exec sleep 30", "longer than 2 seconds"},
        {"hang_with_its_answer_written", magic + "exec sleep 30", "longer than 2 seconds"},
        {"garbage", "echo hello", "cannot be used"},
        {"nothing", "exit 0", "cannot be used"},
        {"cut_answer", magic + "printf 'S\\004\\000\\000\\000Data'", "cannot be used"},
        {"length_past_the_answer", magic + "printf 'S\\377\\377\\000\\000x'", "cannot be used"},
        {"cell_before_a_sheet", magic + "printf 'C\\017\\000\\000\\000\\000\\000\\000\\000\\000\\000I12345678'",
         "cannot be used"},
        {"row_past_the_last", magic + "printf 'S\\001\\000\\000\\000AC\\010\\000\\000\\000\\000\\000\\001\\000\\000\\000Tx'",
         "cannot be used"},
        {"unknown_failure", magic + "printf 'X\\005\\000\\000\\000\\177\\000\\000\\000\\000'; exit 1", "cannot be used"},
        {"reported_failure", magic + "printf 'X\\005\\000\\000\\000\\005\\011\\000\\000\\000'; exit 1", "damaged at row 10"},
        {"failing_without_a_word", "exit 3", "exit status 3"},
        {"end_then_more", magic + "printf 'E\\004\\000\\000\\000\\000\\000\\000\\000E'", "cannot be used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = Write(std::string(c.name) + ".sh", "#!/bin/sh\n" + c.script + "\n");
        // Write() makes an ordinary file; without the execute permission the script could not be
        // started.
        ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
        vesko::SetXlsReader(program, 2);
        ExpectRefused("book.xls", c.errorPart);
    }
    vesko::SetXlsReader(Path("no-such-reader"), 2);
    ExpectRefused("book.xls", "not installed");
}

// The limits the reader runs under, as the reader itself sees them (a sheet name of its answer).
TEST_F(XlsReaderTest, TheReaderRunsUnderMemoryAndTimeLimits)
{
    Write("book.xls", SmallBook());
    // The name's length is computed in the script, since it depends on the limits: "2097152 60"
    // has 10 characters, printed in octal as 12 and sent as the low byte of the length. The two
    // cells that follow are "x" in row 0, which becomes the header, and "y" in row 1, the single
    // record.
    const std::string program = Write("limits.sh",
                                      "#!/bin/sh\n"
                                      "name=\"$(ulimit -v) $(ulimit -t)\"\n"
                                      "printf 'QVXLS1\\r\\nS'\n"
                                      "printf \"\\\\$(printf %o ${#name})\\\\000\\\\000\\\\000%s\" \"$name\"\n"
                                      "printf 'C\\010\\000\\000\\000\\000\\000\\000\\000\\000\\000Tx'\n"
                                      "printf 'C\\010\\000\\000\\000\\001\\000\\000\\000\\000\\000Ty'\n"
                                      "printf 'E\\004\\000\\000\\000\\001\\000\\000\\000'\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    // These 10 seconds limit the elapsed time; the 60 seconds that the script reports are
    // processor time, a separate limit.
    vesko::SetXlsReader(program, 10);
    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CPath("book.xls"))) << U8(s.GetLastError());
    EXPECT_EQ(U8(s.GetTableName()), "2097152 60");  // KiB of address space, seconds of processor time
    ASSERT_EQ(s.GetRecordCount(), 1);
    EXPECT_EQ(U8(s.GetItemRecord(0, 0)), "y");
}

}  // namespace
