// Large delimited files keep their records in a file (the source itself when its text needs no
// conversion, else a spool of the decoded text) and read them from there: records, filters,
// sorts, queries and linked lookups answer as from memory, and a source changed after loading
// is an error instead of other records.
#include "public/detail/loaders.h"
#include "public/detail/recordstore.h"
#include "public/detail/sqlitedb.h"
#include "vesko_fixture.h"
#include "../support/no_file_growth.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using RecordTexts = std::vector<std::vector<std::string>>;

// While it lives, every delimited text counts as large.
struct EveryTextLarge {
    EveryTextLarge() { vesko::SetRecordFileThreshold(1); }
    ~EveryTextLarge() { vesko::SetRecordFileThreshold(0); }
};

// Orders with quoted notes (separators, doubled quotes, line breaks), one note longer than a
// read block, and lines linked to them by order number.
std::string OrdersText(int n)
{
    std::string s = "OrderNo,Customer,City,Amount,Note\r\n";
    const char* cities[] = {"Oslo", "Rome", "Lima", "\xE5\x8C\x97\xE4\xBA\xAC"};
    for (int i = 0; i < n; ++i) {
        std::string note = "note " + std::to_string(i % 9);
        if (i % 50 == 7)
            note += ", with \"\"quotes\"\"\r\nand a second line";
        if (i == n / 2)
            note += std::string(20000, 'x');
        s += "A" + std::to_string(i) + ",Name " + std::to_string(i * 7 % n) + "," + cities[i % 4] + "," +
             std::to_string(i * 37 % 1000) + ".5,\"" + note + "\"\r\n";
        if (i % 100 == 3)
            s += "\r\n";  // a blank line between records
    }
    return s;
}

std::string LinesText(int n)
{
    std::string s = "Order,Item,Pos\n";
    for (int i = 0; i < 3 * n; ++i)
        s += "A" + std::to_string(i * 11 % n) + ",Item " + std::to_string(i) + "," + std::to_string(i % 5) + "\n";
    return s;
}

class RecordFileTest : public VeskoTest {
protected:
    static RecordTexts All(CLNVDPSource& s)
    {
        RecordTexts out;
        for (int r = 0; r < s.GetRecordCount(); ++r) {
            std::vector<std::string> record;
            for (int f = 0; f < s.GetFieldCount(); ++f)
                record.push_back(U8(s.GetItemRecord(r, f)));
            out.push_back(record);
        }
        return out;
    }
};

struct SourceQueryCase {
    const char* name;
    const char16_t* sql;
    const char16_t* where;
    const char16_t* order;
};

TEST_F(RecordFileTest, RecordsFiltersSortsAndQueriesAsFromMemory)
{
    const int n = 1200;
    const std::string path = Write("orders.csv", OrdersText(n));
    const SourceQueryCase cases[] = {
        {"all", u"", u"", u""},
        {"filter", u"", u"City = 'Oslo' AND Amount > 300", u""},
        {"sort", u"", u"", u"Amount DESC, OrderNo"},
        {"filter_and_sort", u"", u"Note LIKE '%quotes%'", u"Customer"},
        {"query", u"SELECT Customer, length(Note) AS Size FROM orders WHERE rowid % 7 = 3", u"", u""},
        {"grouped", u"SELECT City, count(*), max(Note) FROM orders GROUP BY City", u"", u"City"},
        {"extremes", u"SELECT max(Note), min(Customer), max(OrderNo) FROM orders", u"", u""},
    };
    for (const SourceQueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordTexts got[2];
        for (int k = 0; k < 2; ++k) {
            std::unique_ptr<EveryTextLarge> large(k == 1 ? new EveryTextLarge : nullptr);
            CLNVDPSource s;
            ASSERT_TRUE(Open(s, CString::FromUtf8(path))) << U8(s.GetLastError());
            ASSERT_EQ(s.GetRecordCount(), n);
            ASSERT_TRUE(s.SetSQLTable(c.sql)) << U8(s.GetLastError());
            ASSERT_TRUE(s.SetSQLWhere(c.where)) << U8(s.GetLastError());
            ASSERT_TRUE(s.SetSQLOrder(c.order)) << U8(s.GetLastError());
            got[k] = All(s);
            EXPECT_TRUE(s.GetLastError().IsEmpty()) << U8(s.GetLastError());
        }
        ASSERT_FALSE(got[0].empty());
        EXPECT_EQ(got[1], got[0]);
    }
}

TEST_F(RecordFileTest, LinkedLookupsAsFromMemory)
{
    const int n = 900;
    Write("orders.csv", OrdersText(n));
    Write("lines.csv", LinesText(n));
    const CString link = CString::FromUtf8("file=" + Path("lines.csv") + ";link=1");
    CLNVDPSourceMgr inMemory, fromFile;
    ASSERT_EQ(inMemory.AddNewVDPConnect(CPath("orders.csv")), 1);
    ASSERT_EQ(inMemory.AddNewVDPConnect(link), 1);
    {
        EveryTextLarge large;
        ASSERT_EQ(fromFile.AddNewVDPConnect(CPath("orders.csv")), 1) << U8(fromFile.GetLastError());
        ASSERT_EQ(fromFile.AddNewVDPConnect(link), 1) << U8(fromFile.GetLastError());
    }
    for (int record = 0; record < n; record += 37) {
        SCOPED_TRACE(record);
        for (const char16_t* order : {u"Pos", u"Item DESC"}) {
            CStringArray want, got;
            ASSERT_EQ(inMemory.GetVDPTableRecordDatas(record, u"lines", u"Item", u"Order", u"OrderNo", order, want), 3);
            ASSERT_EQ(fromFile.GetVDPTableRecordDatas(record, u"lines", u"Item", u"Order", u"OrderNo", order, got), 3);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(U8(got[i]), U8(want[i]));
        }
        EXPECT_EQ(U8(fromFile.GetVDPRecordFieldValue(record, u"Note")),
                  U8(inMemory.GetVDPRecordFieldValue(record, u"Note")));
    }
}

struct SourceChangeCase {
    const char* name;
    void (*change)(const std::string& path);
    bool error;  // else the records loaded are read on
};

void AppendRecord(const std::string& path)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << "Z9,late,Oslo,1,x\n";
}

void TruncateFile(const std::string& path) { std::filesystem::resize_file(path, 40); }

// The same size, written later: only the time tells.
void RewriteSameSize(const std::string& path)
{
    const auto when = std::filesystem::last_write_time(path);
    std::string bytes = OrdersText(40);
    bytes[bytes.find("Name")] = 'K';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::last_write_time(path, when + std::chrono::seconds(2));
}

// The same size, written within the same second: only the nanoseconds tell.
void RewriteSameSecond(const std::string& path)
{
    const auto when = std::filesystem::last_write_time(path);
    const auto second = std::chrono::floor<std::chrono::seconds>(when);
    std::string bytes = OrdersText(40);
    bytes[bytes.find("Name")] = 'K';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::last_write_time(path, when - second >= std::chrono::milliseconds(500) ? when - std::chrono::nanoseconds(1)
                                                                                            : when + std::chrono::nanoseconds(1));
}

// A new file in its place: the one loaded stays open and unchanged.
void ReplaceFile(const std::string& path)
{
    std::ofstream(path + ".new", std::ios::binary) << "OrderNo\nB1\n";
    std::filesystem::rename(path + ".new", path);
}

TEST_F(RecordFileTest, SourceChangedAfterLoadingIsAnError)
{
    const SourceChangeCase cases[] = {
        {"appended", &AppendRecord, true},
        {"truncated", &TruncateFile, true},
        {"rewritten_at_the_same_size", &RewriteSameSize, true},
        {"rewritten_within_the_same_second", &RewriteSameSecond, true},
        {"replaced", &ReplaceFile, false},
    };
    for (const SourceChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("orders.csv", OrdersText(40));
        CLNVDPSource s;
        {
            EveryTextLarge large;
            ASSERT_TRUE(Open(s, CString::FromUtf8(path))) << U8(s.GetLastError());
        }
        c.change(path);
        const std::string value = U8(s.GetItemRecord(5, 1));
        const std::string err = U8(s.GetLastError());
        if (!c.error) {
            EXPECT_EQ(value, "Name 35");
            EXPECT_EQ(err, "");
            continue;
        }
        EXPECT_EQ(value, "");
        EXPECT_NE(err.find("\"" + path + "\" has changed since its records were loaded"), std::string::npos) << err;
        // Queries over the records fail alike.
        EXPECT_FALSE(s.SetSQLWhere(u"City = 'Oslo'"));
        EXPECT_NE(U8(s.GetLastError()).find("has changed since"), std::string::npos) << U8(s.GetLastError());
    }
}

// A source that changes while it is read (a record appended after its first block, the file
// cut short and written again in place, another file moved over it) is read again into a
// spool: the records loaded are those of the second reading, and a change after loading leaves
// them as they are.
TEST_F(RecordFileTest, ASourceChangedWhileItIsReadIsReadAgainIntoASpool)
{
    const std::string small = "OrderNo,Customer,City,Amount,Note\r\nA1,new,Rome,2,y\r\nA2,newer,Lima,3,z\r\n";
    struct Row {
        const char* what;
        std::function<void(const std::string&)> change;
        int nRecords;
        const char* fifth;  // customer of record 5, else of the last
        const char* last;
    };
    const Row rows[] = {
        {"a record appended", [](const std::string& path) { AppendRecord(path); }, 4001, "Name 35", "late"},
        {"cut short and written again in place",
         [&small](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::trunc) << small; }, 2,
         nullptr, "newer"},
        {"another file moved over it",
         [&small, this](const std::string& path) {
             Write("other.csv", small);
             std::filesystem::rename(Path("other.csv"), path);
         },
         2, nullptr, "newer"},
    };
    struct Reading {
        explicit Reading(std::function<void()> f)
        {
            vesko::SetDelimitedBlockSize(512);
            vesko::SetDelimitedBlockRead(std::move(f));
        }
        ~Reading()
        {
            vesko::SetDelimitedBlockRead(nullptr);
            vesko::SetDelimitedBlockSize(0);
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = Write("orders.csv", OrdersText(4000));
        int nBlocks = 0;
        CLNVDPSource s;
        {
            EveryTextLarge large;
            const Reading reading([&] {
                if (++nBlocks == 1)
                    row.change(path);
            });
            ASSERT_TRUE(Open(s, CString::FromUtf8(path))) << U8(s.GetLastError());
        }
        AppendRecord(path);
        EXPECT_EQ(s.GetRecordCount(), row.nRecords);
        if (row.fifth)
            EXPECT_EQ(U8(s.GetItemRecord(5, 1)), row.fifth);
        EXPECT_EQ(U8(s.GetItemRecord(row.nRecords - 1, 1)), row.last);
        EXPECT_TRUE(s.GetLastError().IsEmpty()) << U8(s.GetLastError());
    }
}

// A small text that grows while it is read (a character cut by the end of the first block) is
// loaded as it was when the reading began: what is appended after is not read.
TEST_F(RecordFileTest, ASmallTextThatGrowsWhileItIsReadIsLoadedAsItWas)
{
    const std::string path = Write("grows.csv", "A\nx\xC3\xA9\n");
    struct Reading {
        explicit Reading(std::function<void()> f)
        {
            vesko::SetDelimitedBlockSize(4);
            vesko::SetDelimitedBlockRead(std::move(f));
        }
        ~Reading()
        {
            vesko::SetDelimitedBlockRead(nullptr);
            vesko::SetDelimitedBlockSize(0);
        }
    };
    int nBlocks = 0;
    CLNVDPSource s;
    {
        const Reading reading([&] {
            if (++nBlocks == 1)
                std::ofstream(path, std::ios::binary | std::ios::app) << "B\n";
        });
        ASSERT_TRUE(Open(s, CString::FromUtf8(path))) << U8(s.GetLastError());
    }
    EXPECT_EQ(All(s), (RecordTexts{{"x\xC3\xA9"}}));
}

TEST_F(RecordFileTest, CodePageTextIsReadFromItsSpool)
{
    // Name,City / Li,北京 / Wu,中文 in code page 936; the source is changed after loading.
    const std::string path = Write("gbk.csv", "Name,City\r\nLi,\xB1\xB1\xBE\xA9\r\nWu,\xD6\xD0\xCE\xC4\r\n");
    CLNVDPSource s;
    {
        EveryTextLarge large;
        ASSERT_TRUE(Open(s, CString::FromUtf8("file=" + path + ";codepage=936"))) << U8(s.GetLastError());
    }
    Write("gbk.csv", "other");
    EXPECT_EQ(All(s), (RecordTexts{{"Li", "\xE5\x8C\x97\xE4\xBA\xAC"}, {"Wu", "\xE4\xB8\xAD\xE6\x96\x87"}}));
    ASSERT_TRUE(s.SetSQLWhere(u"City = '\u4E2D\u6587'")) << U8(s.GetLastError());
    EXPECT_EQ(All(s), (RecordTexts{{"Wu", "\xE4\xB8\xAD\xE6\x96\x87"}}));
}

// The spool cannot be made (its folder is missing) or cannot grow (the system refuses each write
// as a full disk would): the converted text is kept in memory.
TEST_F(RecordFileTest, ConvertedTextWithoutRoomForASpoolIsKeptInMemory)
{
    // A temporary folder that does not exist: no spool file can be made.
    struct NoSpoolFolder {
        explicit NoSpoolFolder(const std::string& missing)
        {
            if (const char* dir = std::getenv("TMPDIR"))
                old = dir;
            ::setenv("TMPDIR", missing.c_str(), 1);
        }
        ~NoSpoolFolder()
        {
            if (old.empty())
                ::unsetenv("TMPDIR");
            else
                ::setenv("TMPDIR", old.c_str(), 1);
        }
        std::string old;
    };
    for (const bool bMissingFolder : {true, false}) {
        SCOPED_TRACE(bMissingFolder ? "no folder for the spool" : "a spool that cannot grow");
        const std::string path = Write("gbk.csv", "Name,City\r\nLi,\xB1\xB1\xBE\xA9\r\nWu,\xD6\xD0\xCE\xC4\r\n");
        CLNVDPSource s;
        {
            std::optional<NoSpoolFolder> noSpool;
            std::optional<NoFileGrowth> noGrowth;
            if (bMissingFolder)
                noSpool.emplace(Path("missing"));
            else
                noGrowth.emplace();
            EveryTextLarge large;
            ASSERT_TRUE(Open(s, CString::FromUtf8("file=" + path + ";codepage=936"))) << U8(s.GetLastError());
        }
        Write("gbk.csv", "other");
        EXPECT_EQ(All(s), (RecordTexts{{"Li", "\xE5\x8C\x97\xE4\xBA\xAC"}, {"Wu", "\xE4\xB8\xAD\xE6\x96\x87"}}));
        EXPECT_TRUE(s.GetLastError().IsEmpty()) << U8(s.GetLastError());
    }
}

TEST(RecordStoreFile, LargeTextStaysInAFileSmallTextInMemory)
{
    // Text without a known source is spooled; converted text too.
    const struct {
        const char* name;
        std::string bytes;
        int codePage;
        bool large;
    } cases[] = {
        {"small", "A,B\n1,2\n3,\"x,y\"\n", -1, false},
        {"utf8", "\xEF\xBB\xBF" "A,B\n1,2\n3,\"x,y\"\n", -1, true},
        {"windows_1252", "A,B\n1,2\n3,\"x,y\"\n", 1252, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EveryTextLarge> large(c.large ? new EveryTextLarge : nullptr);
        vesko::SqlDb db;
        db.Open(":memory:", true);
        {
            vesko::LoadOptions opt;
            opt.fileName = "data.csv";
            opt.codePage = c.codePage;
            vesko::TableSink sink(db, "t");
            vesko::LoadDelimited(c.bytes, opt, sink);
        }
        vesko::RecordStore* store = vesko::FindRecordTable(db, "t");
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->InMemory(), !c.large);
        vesko::SqlStmt st = db.Prepare("SELECT A || '|' || B FROM t ORDER BY B DESC");
        std::vector<std::string> rows;
        while (st.Step())
            rows.emplace_back(st.Text(0));
        EXPECT_EQ(rows, (std::vector<std::string>{"3|x,y", "1|2"}));
    }
}

// Read from a file: a large text stays in a file (the source, or the spool of converted text),
// a small one in memory.
TEST_F(RecordFileTest, AFileReadKeepsLargeTextInAFileSmallTextInMemory)
{
    const struct {
        const char* name;
        std::string bytes;
        int codePage;
        bool large;
    } cases[] = {
        {"small", "A,B\n1,2\n3,\"x,y\"\n", -1, false},
        {"utf8", "\xEF\xBB\xBF" "A,B\n1,2\n3,\"x,y\"\n", -1, true},
        {"windows_1252", "A,B\n1,2\n3,\"x,y\"\n", 1252, true},
        {"gbk", "A,B\n1,2\n3,\"x,y\"\n", 936, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EveryTextLarge> large(c.large ? new EveryTextLarge : nullptr);
        vesko::LoadOptions opt;
        opt.fileName = "data.csv";
        opt.codePage = c.codePage;
        vesko::DelimitedText text = vesko::ReadDelimitedText(Write("data.csv", c.bytes), opt);
        EXPECT_EQ(text.file != nullptr, c.large);
        EXPECT_EQ(text.bytes.empty(), c.large);
        vesko::SqlDb db;
        db.Open(":memory:", true);
        {
            vesko::TableSink sink(db, "t");
            vesko::LoadDelimited(std::move(text), opt, sink);
        }
        vesko::RecordStore* store = vesko::FindRecordTable(db, "t");
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->InMemory(), !c.large);
        vesko::SqlStmt st = db.Prepare("SELECT A || '|' || B FROM t ORDER BY B DESC");
        std::vector<std::string> rows;
        while (st.Step())
            rows.emplace_back(st.Text(0));
        EXPECT_EQ(rows, (std::vector<std::string>{"3|x,y", "1|2"}));
    }
}

// While it lives, the process has no standard input (descriptor 0 is free).
struct NoStandardInput {
    NoStandardInput() : saved(::dup(0)) { ::close(0); }
    ~NoStandardInput()
    {
        ::dup2(saved, 0);
        ::close(saved);
    }
    int saved;
};

std::vector<std::string> OpenDescriptors()
{
    std::vector<std::string> fds;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        fds.push_back(e.path().filename().string());
    std::sort(fds.begin(), fds.end());
    return fds;
}

// Descriptor 0 is a file like any other: a process started without standard input still
// keeps a large text in its spool.
TEST(RecordStoreFile, ASpoolOnDescriptorZeroIsASpool)
{
    // Closed until the records are gone: the spool is descriptor 0 while they are read.
    const NoStandardInput closed;
    ASSERT_GE(closed.saved, 0);
    EveryTextLarge large;
    vesko::SqlDb db;
    db.Open(":memory:", true);
    {
        vesko::LoadOptions opt;
        opt.fileName = "data.csv";
        vesko::TableSink sink(db, "t");
        vesko::LoadDelimited(std::string("A,B\n1,2\n3,4\n"), opt, sink);
    }
    vesko::RecordStore* store = vesko::FindRecordTable(db, "t");
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->InMemory());
    vesko::SqlStmt st = db.Prepare("SELECT A || B FROM t ORDER BY A");
    std::vector<std::string> rows;
    while (st.Step())
        rows.emplace_back(st.Text(0));
    EXPECT_EQ(rows, (std::vector<std::string>{"12", "34"}));
}

// A source gone, every descriptor its loading opened is closed, whichever way its records were
// kept: in memory, in the source, in a spool (on descriptor 0 too), read again after a change.
TEST_F(RecordFileTest, ASourceGoneLeavesNoDescriptorOpen)
{
    const std::string utf8 = Write("orders.csv", OrdersText(200));
    const std::string gbk = Write("gbk.csv", "Name,City\r\nLi,\xB1\xB1\xBE\xA9\r\nWu,\xD6\xD0\xCE\xC4\r\n");
    struct Reading {
        explicit Reading(std::function<void()> f)
        {
            vesko::SetDelimitedBlockSize(512);
            vesko::SetDelimitedBlockRead(std::move(f));
        }
        ~Reading()
        {
            vesko::SetDelimitedBlockRead(nullptr);
            vesko::SetDelimitedBlockSize(0);
        }
    };
    // A source of the connection, its records read; the text changed after its first block.
    const auto source = [](const std::string& connection, bool bLarge, std::function<void()> change) {
        return [=] {
            CLNVDPSource s;
            {
                std::unique_ptr<EveryTextLarge> large(bLarge ? new EveryTextLarge : nullptr);
                int nBlocks = 0;
                const Reading reading([&] {
                    if (change && ++nBlocks == 1)
                        change();
                });
                ASSERT_TRUE(Open(s, CString::FromUtf8(connection))) << U8(s.GetLastError());
            }
            EXPECT_FALSE(All(s).empty());
            EXPECT_TRUE(s.GetLastError().IsEmpty()) << U8(s.GetLastError());
        };
    };
    // Text without a file, spooled.
    const auto text = [] {
        EveryTextLarge large;
        vesko::SqlDb db;
        db.Open(":memory:", true);
        {
            vesko::LoadOptions opt;
            opt.fileName = "data.csv";
            vesko::TableSink sink(db, "t");
            vesko::LoadDelimited(std::string("A,B\n1,2\n"), opt, sink);
        }
        vesko::RecordStore* store = vesko::FindRecordTable(db, "t");
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->InMemory());
    };
    const struct {
        const char* what;
        bool bNoInput;
        std::function<void()> load;
    } rows[] = {
        {"small, in memory", false, source(utf8, false, nullptr)},
        {"large, in its source", false, source(utf8, true, nullptr)},
        {"code page, in a spool", false, source("file=" + gbk + ";codepage=936", true, nullptr)},
        {"changed while read, in a spool", false, source(utf8, true, [utf8] { AppendRecord(utf8); })},
        {"text, in a spool", false, text},
        {"text, in a spool on descriptor 0", true, text},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::optional<NoStandardInput> closed;
        if (row.bNoInput)
            closed.emplace();
        const std::vector<std::string> before = OpenDescriptors();
        row.load();
        EXPECT_EQ(OpenDescriptors(), before);
    }
}

}  // namespace
