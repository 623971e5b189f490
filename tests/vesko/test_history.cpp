// Print history, the user data folder, the table writer and text lines.
#include "vesko_fixture.h"

#include "connecter/fodbapi.h"

#include <sqlite3.h>

#include <cstdlib>

namespace {

// Runs print history, the user data folder, the table writer and the line reader against real
// files in the test's own directory. Path and CPath give a file's full name there as std::string
// and CString, and U8 turns a CString into UTF-8 for comparing. History goes through a
// CLNVDPSource that must be opened first, while the table writer works on one shared current
// database that lasts from OpenDataBase to CloseDataBase. Results are read back through a second
// source or plain sqlite3 calls, so a check doesn't rest on what the writing object still holds in
// memory.
TEST_F(VeskoTest, PrintHistoryWrittenAndReadBack)
{
    CLNHistoryTable table;
    EXPECT_EQ(U8(table.GetTableName()), "WenselPrintLog");
    CLNVDPSource history;
    // With no path given, the history goes into PrintHistory.db inside the user data folder, here
    // the test's userdata directory.
    ASSERT_TRUE(history.CreateAndOpen()) << U8(history.GetLastError());
    EXPECT_TRUE(std::filesystem::exists(Path("userdata/PrintHistory.db")));

    CLNHistoryInfo job;
    job.ResetIndentify();
    ASSERT_FALSE(job.m_strIndentify.IsEmpty());
    EXPECT_EQ(job.m_strIndentify.FindOneOf(u"/\\:*?\"<>| "), -1);  // usable as a file name
    CLNHistoryInfo other;
    // Two identifiers made right after each other must differ, so the time in the first 14
    // characters can't be the whole identifier.
    other.ResetIndentify();
    EXPECT_NE(job.m_strIndentify, other.m_strIndentify);
    job.m_strDetailIndentify = job.m_strIndentify;
    ASSERT_TRUE(history.CreateHistoryRecord(job));

    CLNHistoryDetail detail;
    detail.SetName(job.m_strIndentify);
    detail.AddColumn(u"Counter");
    detail.AddColumn(u"Name");
    // Two columns were added and five are expected, so a detail starts out with three of its own.
    ASSERT_EQ(detail.GetColumnList().size(), 5u);
    for (int r = 1; r <= 3; ++r) {
        CLNHistoryRecordInfo rec;
        rec.m_strIndentify = job.m_strIndentify;
        rec.m_nRecord = r;
        // Record 1 covers pages 1 to 2 and record 3 covers pages 5 to 6, which is why the job ends
        // on page 6 below.
        rec.m_nFirstPage = r * 2 - 1;
        rec.m_nLastPage = r * 2;
        // The semicolon and the quote would break a value that was joined with separators or
        // pasted into SQL; both must come back unchanged.
        rec.m_values = {CString::FromUtf8(std::to_string(r)), CString(u"a;b'c")};
        ASSERT_TRUE(history.SaveHistoryRecord(rec));
    }
    job.m_strUserName = u"admin";
    job.m_dtEnd = COleDateTime(2024, 5, 6, 7, 8, 9);
    job.m_nRecordCount = 3;
    job.m_nCurrentRecord = 3;
    job.m_nCurrentPage = 6;
    job.m_strDocumentName = u"Job 1";
    job.m_strSourceName = u"/data/x.csv";
    // Saves under the identifier that CreateHistoryRecord already stored. The list read below
    // holds one job, so this completes the existing row and adds no second one.
    ASSERT_TRUE(history.SavePrintHistory(job));
    // Closing first makes the second source read what reached the file.
    history.Close();

    CLNVDPSource again;
    ASSERT_TRUE(again.CreateAndOpen());
    std::vector<CLNHistoryInfo> jobs;
    ASSERT_TRUE(table.GetList(again, jobs));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].m_strIndentify, job.m_strIndentify);
    EXPECT_EQ(U8(jobs[0].m_strUserName), "admin");
    EXPECT_EQ(U8(jobs[0].m_dtEnd.Format(u"%Y-%m-%d %H:%M:%S")), "2024-05-06 07:08:09");
    // The identifier begins with the start time as year, month, day, hour, minute and second, 14
    // digits in all, and the stored start time must agree with it.
    EXPECT_EQ(U8(jobs[0].m_dtStart.Format(u"%Y%m%d%H%M%S")), U8(job.m_strIndentify.Left(14)));
    EXPECT_EQ(jobs[0].m_nCurrentPage, 6);
    EXPECT_EQ(U8(jobs[0].m_strDocumentName), "Job 1");
    std::vector<CLNHistoryRecordInfo> records;
    ASSERT_TRUE(again.GetHistoryRecords(job.m_strIndentify, records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].m_nRecord, 3);
    EXPECT_EQ(records[2].m_nLastPage, 6);
    ASSERT_EQ(records[2].m_values.size(), 2u);
    EXPECT_EQ(U8(records[2].m_values[1]), "a;b'c");
    // The history tables are a table of the source like any other.
    ASSERT_TRUE(again.GetAllData());
    // Counts the one job; the three page records saved for it are not among the source's main
    // records.
    EXPECT_EQ(again.GetRecordCount(), 1);
}

// Both calls must return FALSE on a source that was never opened, rather than fail in some harder
// way.
TEST_F(VeskoTest, HistoryNeedsAnOpenHistorySource)
{
    CLNVDPSource s;
    CLNHistoryInfo job;
    EXPECT_FALSE(s.CreateHistoryRecord(job));
    EXPECT_FALSE(s.SavePrintHistory(job));
}

TEST_F(VeskoTest, LockedHistoryDatabaseIsAClearError)
{
    CLNVDPSource history;
    ASSERT_TRUE(history.CreateAndOpen(CPath("h.db")));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path("h.db").c_str(), &other), SQLITE_OK);
    // An exclusive transaction takes SQLite's lock at once, without waiting for a first write, so
    // the insert below runs into it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    CLNHistoryInfo job;
    EXPECT_FALSE(history.CreateHistoryRecord(job));
    EXPECT_NE(U8(history.GetLastError()).find("locked"), std::string::npos) << U8(history.GetLastError());
    // The error text has to name the file as well as the reason, so that a user can tell which
    // database is in use elsewhere.
    EXPECT_NE(U8(history.GetLastError()).find(Path("h.db")), std::string::npos);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same source works again once the lock is gone, with no need to reopen it.
    EXPECT_TRUE(history.CreateHistoryRecord(job));
}

TEST_F(VeskoTest, UserDataFolderFollowsXdg)
{
    // An explicitly set folder would hide the environment, so it is cleared before the lookup is
    // tested.
    VDPSetUserDataFolder(CString());
    VDPSetProgramName(u"processor");
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The text is copied because a later setenv may invalidate what getenv returned; the pointer
    // itself is used afterwards just to tell unset from set.
    std::string keep = saved ? saved : "";
    const char* home = std::getenv("HOME");
    std::string keepHome = home ? home : "";
    ::setenv("XDG_DATA_HOME", m_dir.c_str(), 1);
    EXPECT_EQ(U8(VDPGetUserDataFolder()), m_dir + "/Corvane Software/processor");
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);  // not absolute: ignored
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(U8(VDPGetUserDataFolder()), "/home/someone/.local/share/Corvane Software/processor");
    // A variable that was unset must be removed again: an empty value is not the same as none.
    if (home)
        ::setenv("HOME", keepHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    if (saved)
        ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    VDPSetProgramName(CString());
    // Later history tests in this process may rely on the userdata folder, so it is set again.
    VDPSetUserDataFolder(CPath("userdata"));
    EXPECT_EQ(U8(VDPGetUserDataFolder()), Path("userdata"));
}

TEST_F(VeskoTest, TableWriterOnTheCurrentDatabase)
{
    stcZelDBSource d;
    d.strDbPath = CPath("import.db");
    d.nSourceKind = ZELDB_DATABASE;
    // SQLite accepts a file of zero length as a database without tables.
    Write("import.db", "");  // a new, empty database file
    ASSERT_TRUE(OpenDataBase(d, CString()));
    CFoTabelInfo t(u"基本信息区");
    ASSERT_TRUE(t.CreateTable());
    ASSERT_TRUE(t.AddColume(u"Name"));
    ASSERT_TRUE(t.AddColume(u"Note \"x\""));
    // SQLite compares column names without regard to case. The call succeeds but adds nothing, so
    // the note is still column 1 when read back below.
    ASSERT_TRUE(t.AddColume(u"name"));  // already there
    CFoRecordInfo r;
    // The table's m_arrColumns and the record's m_arrValues are matched by position, so the two
    // arrays are filled and emptied together.
    t.m_arrColumns.Add(u"Name");
    r.m_arrValues.Add(u"O'Brien");
    ASSERT_TRUE(t.AddRecord(r));
    t.m_arrColumns.RemoveAll();
    r.m_arrValues.RemoveAll();
    t.m_arrColumns.Add(u"Note \"x\"");
    r.m_arrValues.Add(u"later");
    // Changes the row added above and leaves its Name alone: the read at the end finds both
    // O'Brien and the note in one record.
    ASSERT_TRUE(t.UpdateRecord(r));
    t.m_arrColumns.Add(u"Missing");
    // The second column name isn't in the table and has no value either. The insert is refused as
    // a whole, and the table keeps its one row.
    EXPECT_FALSE(t.AddRecord(r));
    CStringArray names;
    ASSERT_EQ(CFoTabelInfo::GetTableName(names), 1);
    EXPECT_EQ(names[0], CString(u"基本信息区"));
    CloseDataBase();
    // The writer holds no connection of its own, so it fails once the current database is closed.
    EXPECT_FALSE(t.AddRecord(r));

    CLNVDPSource s;
    ASSERT_TRUE(Open(s, CPath("import.db")));
    ASSERT_EQ(s.GetRecordCount(), 1);
    EXPECT_EQ(U8(s.GetItemRecord(0, 0)), "O'Brien");
    EXPECT_EQ(U8(s.GetItemRecord(0, 1)), "later");
}

TEST_F(VeskoTest, CreateAccessDBMakesAnEmptyDatabaseAndLeavesFilesAlone)
{
    ASSERT_TRUE(CFoDbApi::CreateAccessDB(CPath("new.mdb")));
    sqlite3* db = nullptr;
    // A read-only open never creates a file, so success here means CreateAccessDB made it.
    ASSERT_EQ(sqlite3_open_v2(Path("new.mdb").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // No entry in sqlite_master means no tables, indexes or views.
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    // A real database file, opened as one.
    stcZelDBSource d;
    d.strDbPath = CPath("new.mdb");
    d.nSourceKind = ZELDB_DATABASE;
    EXPECT_TRUE(OpenDataBase(d, CString()));
    CloseDataBase();

    Write("taken.mdb", "keep");
    // An existing file is refused, even one that is no database, and its bytes stay as they were.
    EXPECT_FALSE(CFoDbApi::CreateAccessDB(CPath("taken.mdb")));
    std::ifstream in(Path("taken.mdb"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "keep");
    // The parent folder doesn't exist, and it isn't created on the way.
    EXPECT_FALSE(CFoDbApi::CreateAccessDB(CPath("missing/x.mdb")));
    EXPECT_FALSE(CFoDbApi::CreateAccessDB(CString()));
}

TEST_F(VeskoTest, TableWriterKeepsNamesLiteralAndTakesTheLastOfARepeatedColumn)
{
    ASSERT_TRUE(CFoDbApi::CreateAccessDB(CPath("names.mdb")));
    stcZelDBSource d;
    d.strDbPath = CPath("names.mdb");
    d.nSourceKind = ZELDB_DATABASE;
    ASSERT_TRUE(OpenDataBase(d, CString()));
    // Each name holds a character that would end or alter a quoted name or a statement if it were
    // pasted in unescaped.
    const CString names[] = {u"a\"b", u"c]d", u"e;f", u"g'h", u"x\"; DROP TABLE t; --"};
    CFoTabelInfo t(u"t\"]';");
    ASSERT_TRUE(t.CreateTable());
    CFoRecordInfo r;
    for (const CString& n : names) {
        ASSERT_TRUE(t.AddColume(n)) << t.GetLastError();
        t.m_arrColumns.Add(n);
        r.m_arrValues.Add(n + u"=v");
    }
    // The first column is now listed twice, giving six values for five columns. The later value
    // must win: "last" and not the name with "=v".
    t.m_arrColumns.Add(names[0]);
    r.m_arrValues.Add(u"last");
    ASSERT_TRUE(t.AddRecord(r)) << t.GetLastError();
    CloseDataBase();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Path("names.mdb").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Inside a quoted SQL name a double quote is written twice, so this reaches the table created
    // above.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT * FROM \"t\"\"]';\"", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    ASSERT_EQ(sqlite3_column_count(st), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(CString::FromUtf8(sqlite3_column_name(st, i)), names[i]);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        EXPECT_EQ(CString::FromUtf8(text ? text : ""), i == 0 ? CString(u"last") : names[i] + u"=v");
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(VeskoTest, TextLinesInACodePage)
{
    // The text ends its lines in three ways, CR LF, CR alone and LF alone, and each counts as one
    // line end, giving four lines.
    Write("t.txt", "\xB1\xB1\xBE\xA9\r\nline two\rthree\nfour");
    CStringArray lines;
    ASSERT_TRUE(CLNLinesData::GetText2Array(936, CPath("t.txt"), lines, 3));
    ASSERT_EQ(lines.GetSize(), 3);
    EXPECT_EQ(U8(lines[0]), "\xE5\x8C\x97\xE4\xBA\xAC");
    EXPECT_EQ(U8(lines[2]), "three");
    // A limit of -1 reads every line. The result is 4 and not 7, so the array is emptied before it
    // is filled again.
    ASSERT_TRUE(CLNLinesData::GetText2Array(936, CPath("t.txt"), lines, -1));
    EXPECT_EQ(lines.GetSize(), 4);
    EXPECT_FALSE(CLNLinesData::GetText2Array(936, CPath("none.txt"), lines, 3));
}

}  // namespace
