// The check-sheet import: tables written into a new database, the engine's writes as a
// recording writer sees them, the task's paths, and import tasks over the command server.
#include "../support/event_pump.h"
#include "../support/free_port.h"
#include "checksheetimport.h"
#include "dm_test_support.h"
#include "importtask.h"
#include "mainfrm.h"
#include "netdialogs.h"
#include "netmessage.h"
#include "posixsocket.h"
#include "zelserverthread.h"
#include "serverlog.h"
#include "winapp.h"

#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <poll.h>
#include <sys/socket.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Makes the elements from nFrom to nTo, both included, with two-digit numbers in name and text:
// Fields(5, 6, "", "v") gives <f05>v05</f05><f06>v06</f06>. The check sheet uses it for captions
// and the data files for values.
std::string Fields(int nFrom, int nTo, const char* pszTag, const char* pszText)
{
    std::string s;
    for (int i = nFrom; i <= nTo; ++i) {
        char name[16], text[32];
        std::snprintf(name, sizeof name, "f%02d", i);
        std::snprintf(text, sizeof text, "%s%02d", pszText, i);
        s += std::string("<") + name + ">" + text + "</" + name + ">";
    }
    (void)pszTag;
    return s;
}

// 25 main fields (CISNO, acct, f03..f25), statistics, and a section of two tabs.
std::string CheckSheetXml()
{
    // The XML comments lie between fields and inside a section, where the import must pass over
    // them without taking them for columns. The section's tabs are 1 and 7 so that they fall under
    // different summary columns, 01-05 and 06-10.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><caca><checksheets><checksheet>"
           "<CISNO>客户号</CISNO><acct>账号(帐户号)</acct><f03>字段(03</f03><f04>金额（元）</f04>" +
           Fields(5, 25, "", "字段") +
           "<!-- 注释 --><busi-tongji><tab1/></busi-tongji>"
           "<busi-cunkuan1><!-- 存款 -->"
           "<tab1><lists><list><no>序号</no><a>名称</a><b>余额</b><c>参考市值</c><d>列d</d><e>列e</e><f>列f</f>"
           "<g>列g</g></list></lists></tab1>"
           "<tab7><lists><list><a>项目</a></list></lists></tab7>"
           "</busi-cunkuan1>"
           "</checksheet></checksheets></caca>";
}

// Fills three of the eight columns that the check sheet gives tab 1; the other five stay empty in
// the table.
std::string Row(const std::string& no, const std::string& a, const std::string& b)
{
    return "<list><no>" + no + "</no><a>" + a + "</a><b>" + b + "</b></list>";
}

// Two customers: C001 with the 25 fields, a tab with rows, total and head, statistics and a
// comment; C002 with two fields and tab 7 only.
std::string DataXml()
{
    // The statistics rows differ on purpose. Tab 7 has two asset rows and tab 11 three liability
    // rows, so the last joined row has an empty asset side. The liability row with only two cells,
    // 9 and 10, has no name: its values go to the two balance columns and the name column stays
    // empty.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><caca><checksheets>"
           "<checksheet><CISNO>C001</CISNO><acct>6222</acct><f03>v03</f03><f04>v04</f04>" +
           Fields(5, 25, "", "v") +
           "<!-- 备注 -->"
           "<busi-cunkuan1><tab1><lists>" +
           Row("1", "甲", "10") + Row("2", "乙", "20") +
           "<ltotal><sum1>100</sum1><sum2></sum2></ltotal></lists>"
           "<head><m>1</m><n>2</n><o>3</o><p>4</p></head></tab1></busi-cunkuan1>"
           "<busi-tongji>"
           "<tab1><lists><list><a>现金</a><b>1</b><c>2</c></list></lists></tab1>"
           "<tab7><lists><list><a>活期</a><b>3</b><c>4</c></list><list><a>定期</a><b>5</b><c>6</c></list></lists></tab7>"
           "<tab11><lists><list><a>贷款</a><b>7</b><c>8</c></list><list><a>9</a><b>10</b></list>"
           "<list><a>透支</a><b>11</b><c>12</c></list></lists></tab11>"
           "</busi-tongji>"
           "</checksheet>"
           "<checksheet><CISNO>C002</CISNO><acct>6333</acct>"
           "<busi-cunkuan1><tab7><lists><list><a>x</a></list></lists></tab7></busi-cunkuan1></checksheet>"
           "</checksheets></caca>";
}

// sqlite3's CSV with its quoting undone: fields joined by ',' and rows ended by '\n'.
std::string Unquoted(const std::string& csv)
{
    std::string out;
    bool bQuoted = false;
    for (size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (bQuoted) {
            // A doubled quote inside a quoted field stands for one quote, and the extra step of i
            // skips its second half. For example "x ""y""",z becomes x "y",z.
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"')
                out += csv[++i];
            else if (c == '"')
                bQuoted = false;
            else
                out += c;
        } else if (c == '"') {
            bQuoted = true;
        } else if (c != '\r') {
            // Carriage returns are dropped only out here, where they belong to the row ends;
            // inside quotes they are data and are kept.
            out += c;
        }
    }
    return out;
}

// Reads the database with the sqlite3 program and not with the code under test. The first line
// holds the column names, but a query without rows prints nothing at all, not even that line.
std::string Dump(const std::string& db, const std::string& sql)
{
    const std::string out = db + ".csv";
    RunProgram({"sqlite3", "-csv", "-header", db, sql}, {}, 20000, out);
    const std::string text = Unquoted(ReadText(out));
    // The output lies beside the database, in the test's folder, and is removed once read.
    fs::remove(out);
    return text;
}

std::string Table(const std::string& db, const std::string& table)
{
    // The names contain '+' and '-', so they need the double quotes. Ordering by rowid shows the
    // rows as they were inserted.
    return Dump(db, "SELECT * FROM \"" + table + "\" ORDER BY rowid");
}

// Eighteen names in the order of the table's columns. Summary and SummaryWrite below count on that
// number and order, so a change here needs one there.
const char* const kSummaryColumns =
    "busi-cunkuan1-01-05,busi-cunkuan1-06-10,busi-credit_deposit-01-03,busi-cunkuan2-01-13,"
    "busi-credit_deposit2-01-03,busi-cunkuan3-01-05,busi-cunkuan3-06-10,busi-TouZhi-JiJin,busi-TouZhi-QiTa,"
    "busi-yinhangbaoxian-01-02,busi-cunguan-01-01,busi-daikuan1-01-01,busi-credit_loan-01-03,"
    "busi-credit_loan2-01-03,busi-daikuan2-01-01,busi-credit_detail-01-03,busi-other_detail-01-07,"
    "busi-ppjdetail-01-01";

// The first two flags are those of busi-cunkuan1 for tabs 1 to 5 and 6 to 10, the only ones the
// fixture data sets. The remaining sixteen are always "否".
std::string Summary(const std::string& first, const std::string& second)
{
    std::string s = first + "," + second;
    for (int i = 2; i < 18; ++i)
        s += ",否";
    return s;
}

// Each item brings its own comma in front, so the result can follow another field directly:
// Joined(5, 6, "v") gives ",v05,v06".
std::string Joined(int nFrom, int nTo, const char* pszText)
{
    std::string s;
    for (int i = nFrom; i <= nTo; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%02d", pszText, i);
        s += std::string(",") + text;
    }
    return s;
}

// A reporter that keeps each report as a line.
class RecordingReporter : public CImportTaskReporter {
public:
    BOOL SendTaskBegin(int, const CString& strTask, const CString& strDataFile, int nCount) override
    {
        // The leading 3 marks a task's begin and the 4 below a progress report. The lines have the
        // same layout as those the tests over the command server expect from the client.
        Add("3|" + strTask.ToUtf8() + "|" + strDataFile.ToUtf8() + "|" + std::to_string(nCount));
        return TRUE;
    }
    BOOL SendRunningInfo(int, const CString& strTask, const CString& strText, int nStatus, int nSubStatus, int nDone,
                         int nTotal) override
    {
        Add("4|" + std::to_string(nStatus) + "|" + std::to_string(nSubStatus) + "|" + strTask.ToUtf8() + "|" +
            std::to_string(nDone) + "|" + std::to_string(nTotal) + "|" + strText.ToUtf8());
        return TRUE;
    }
    std::vector<std::string> Lines()
    {
        // Returns a copy made under the lock, because an import may be adding reports on another
        // thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

TEST(CheckSheetImport, WritesEveryTableOfTheFixture)
{
    TempFolder dir;
    WriteText(dir / "checksheet.xml", CheckSheetXml());
    WriteText(dir / "a.xml", DataXml());
    RecordingReporter reporter;
    CCheckSheetImportTask task(&reporter);
    CString strMessage;
    // PrepareTask sets the paths that RunImport works with, so it has to come first and succeed.
    ASSERT_TRUE(task.PrepareTask(7, u"T", CString::FromUtf8(dir / "a.xml"), strMessage)) << strMessage;
    ASSERT_TRUE(task.RunImport(strMessage)) << strMessage;
    const std::string db = dir / "a.mdb";

    // In rowid order the table names appear as they were created: the main table, the three
    // statistics tables, then one for each tab of the section.
    EXPECT_EQ(Dump(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"),
              "name\n基本信息区\n统计-财务状况表1\n统计-财务状况表2\n统计-财务状况表3\n"
              "busi-cunkuan1+tab1\nbusi-cunkuan1+tab7\n");
    // Captions lose "(...)" only when closed; full-width parentheses stay.
    std::string header = "客户号,账号,字段(03,金额（元）" + Joined(5, 25, "字段") + "," + kSummaryColumns + "\n";
    // C001 has rows in tab 1 and C002 in tab 7, hence the opposite flags. C002 leaves the 23
    // fields f03 to f25 empty, which takes 24 commas after 6333: three in the literal and 21
    // added.
    EXPECT_EQ(Table(db, "基本信息区"), header + "C001,6222,v03,v04" + Joined(5, 25, "v") + "," + Summary("是", "否") +
                                            "\n" + "C002,6333,,," + std::string(21, ',') + Summary("否", "是") + "\n");
    // The total and the head follow the two data rows and continue their numbers. The total puts
    // sum1 under the balance and leaves the cell of the empty sum2 blank. The head becomes label
    // and value pairs, its four values filling the eight columns after the two keys.
    EXPECT_EQ(Table(db, "busi-cunkuan1+tab1"),
              "客户信息号,QRTM排序,序号,名称,余额,参考市值,列d,列e,列f,列g\n"
              "C001,0000,1,甲,10,,,,,\n"
              "C001,0001,2,乙,20,,,,,\n"
              "C001,0002,,合计,100,,,,,\n"
              "C001,0003,新增综合贡献积分,1,新增特定活动2积分,2,新增特定活动5积分,3,新增联名积分,4\n");
    EXPECT_EQ(Table(db, "busi-cunkuan1+tab7"), "客户信息号,QRTM排序,项目\nC002,0000,x\n");
    const std::string statHeader = "客户信息号,QRTM排序,资产名称,上期资产余额,本期资产余额,负债名称,上期负债余额,本期负债余额\n";
    // This table's only row is numbered 0001, because the label before it was dropped but had
    // already taken 0000.
    EXPECT_EQ(Table(db, "统计-财务状况表1"), statHeader + "C001,0001,现金,1,2,,,\n");
    // The section label goes before the first row it heads; labels no row follows are dropped
    // yet use up their number.
    EXPECT_EQ(Table(db, "统计-财务状况表2"), statHeader +
                                                 "C001,0002,（1）储蓄存款资产：,,,,,\n"
                                                 "C001,0003,活期,3,4,贷款,7,8\n"
                                                 "C001,0004,定期,5,6,,9,10\n"
                                                 "C001,0005,,,,透支,11,12\n");
    // A table without rows dumps as empty text, so its columns are read from the schema in the
    // next check.
    EXPECT_EQ(Table(db, "统计-财务状况表3"), "");
    EXPECT_EQ(Dump(db, "SELECT group_concat(name, ',') AS c FROM pragma_table_info('统计-财务状况表3')"),
              "c\n" + statHeader);
}

// Remembers the writes of every table instead of writing them.
class RecordingImport : public CheckSheetImport {
public:
    // Lines of the form "Add table: column=value column=value", in the order the engine asked for
    // the writes.
    std::vector<std::string> m_writes;

protected:
    class Table : public CFoTabelInfo {
    public:
        // Keeps a reference to the engine's list, so the writes of all tables end up in one
        // sequence.
        Table(const CString& strName, std::vector<std::string>& writes) : CFoTabelInfo(strName), m_writes(writes) {}
        // Every call reports success, so the engine goes through its whole course without a
        // database.
        bool CreateTable() override { return true; }
        bool AddColume(const CString&) override { return true; }
        bool AddRecord(const CFoRecordInfo& record) override { return Note("Add", record); }
        bool UpdateRecord(const CFoRecordInfo& record) override { return Note("Update", record); }

    private:
        bool Note(const char* pszWhat, const CFoRecordInfo& record)
        {
            std::string s = std::string(pszWhat) + " " + GetName().ToUtf8() + ":";
            // Columns and values are paired by index, so a record needs a value for each column
            // the table lists at that moment. The expected lines show that these are the columns
            // of the one write, not all those of the table.
            for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i)
                s += " " + m_arrColumns[i].ToUtf8() + "=" + record.m_arrValues[i].ToUtf8();
            m_writes.push_back(s);
            return true;
        }
        std::vector<std::string>& m_writes;
    };
    std::unique_ptr<CFoTabelInfo> MakeTable(const CString& strName) override
    {
        // The engine gets its tables from this function, which makes it the one place where the
        // recording tables are put in.
        return std::make_unique<Table>(strName, m_writes);
    }
};

// Builds the expected line for the main fields nFrom to nTo, counted from 1. The first four have
// captions and values of their own; the others follow the number, as in 字段05=v05. MainWrite("Add",
// 1, 2) gives "Add 基本信息区: 客户号=K 账号=A".
std::string MainWrite(const char* pszWhat, int nFrom, int nTo)
{
    std::string s = std::string(pszWhat) + " 基本信息区:";
    for (int i = nFrom; i <= nTo; ++i) {
        if (i == 1)
            s += " 客户号=K";
        else if (i == 2)
            s += " 账号=A";
        else if (i == 3)
            s += " 字段(03=v03";
        else if (i == 4)
            s += " 金额（元）=v04";
        else
            s += " 字段" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=v" + (i < 10 ? "0" : "") +
                 std::to_string(i);
    }
    return s;
}

std::string SummaryWrite()
{
    std::string s = "Update 基本信息区:";
    std::string names = kSummaryColumns;
    size_t pos = 0;
    for (int i = 0; i < 18; ++i) {
        // For the last name find gives npos, and substr then takes the rest of the text. The
        // position wraps to 0 after that, but the loop has reached its eighteenth and last turn.
        const size_t end = names.find(',', pos);
        s += " " + names.substr(pos, end - pos) + "=否";
        pos = end + 1;
    }
    return s;
}

// The 25 fields go out in groups of eleven: the first as an added row, then 12 to 22 and 23 to 25
// as updates of it. The summary flags follow as a write of their own.
TEST(CheckSheetImport, WritesTheMainRowElevenChildrenAtATime)
{
    CNQXml sheet, data;
    TempFolder dir;
    WriteText(dir / "s.xml", CheckSheetXml());
    WriteText(dir / "d.xml", "<caca><checksheets><checksheet><CISNO>K</CISNO><acct>A</acct><f03>v03</f03>"
                             "<f04>v04</f04>" + Fields(5, 25, "", "v") + "</checksheet>"
                             // An undefined field answered No: the customer is still completed.
                             "<checksheet><CISNO>K</CISNO><zz>1</zz></checksheet></checksheets></caca>");
    ASSERT_TRUE(sheet.Load(CString::FromUtf8(dir / "s.xml")));
    ASSERT_TRUE(data.Load(CString::FromUtf8(dir / "d.xml")));
    RecordingImport engine;
    std::vector<CString> questions;
    // Keeps each question and answers No, which makes ReadRecord return -1 for the customer with
    // the undefined field.
    engine.m_fnAsk = [&](const CString& q) {
        questions.push_back(q);
        return IDNO;
    };
    ASSERT_TRUE(engine.CreateTables(sheet.SelectSingleNode(u"caca/checksheets/checksheet")));
    CNQXmlNode customers = data.SelectNodes(u"caca/checksheets/checksheet");
    // Only the writes made by ReadRecord are to be compared.
    engine.m_writes.clear();
    EXPECT_EQ(engine.ReadRecord(customers.GetItemNode(0)), 1);
    EXPECT_EQ(engine.m_writes, (std::vector<std::string>{MainWrite("Add", 1, 11), MainWrite("Update", 12, 22),
                                                        MainWrite("Update", 23, 25), SummaryWrite()}));
    engine.m_writes.clear();
    EXPECT_EQ(engine.ReadRecord(customers.GetItemNode(1)), -1);
    // The refused field is missing, but the customer's row and its summary flags are still
    // written.
    EXPECT_EQ(engine.m_writes, (std::vector<std::string>{"Add 基本信息区: 客户号=K", SummaryWrite()}));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], u"Main:Field [zz] Undefined\r\nCheck Sheet XML [checksheet] Node.\r\nContinue, Yes/NO?");
}

// A half-width pair and what it encloses are removed, as often as a pair closes. In "a(b)c(d" the
// first pair goes and the open rest stays, which gives "ac(d".
TEST(CheckSheetImport, CaptionCleaning)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"账号(帐户号)", u"账号"},     {u"a(b)c(d)e", u"ace"},     {u"余额（元）", u"余额（元）"},
        {u"a(b", u"a(b"},                {u"a(b)c(d", u"ac(d"},      {u"x)y", u"x)y"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CheckSheetImport::CleanCaption(in), out) << CString(in);
}

// The task's paths: an older database moves aside, a missing check sheet or a data file that
// is no ".xml" file is refused and nothing is moved or deleted.
TEST(CheckSheetImportTask, PreparesPathsBesideTheDataFile)
{
    // Only the ending counts: ".xml" inside a folder name is left alone, and "a.xml.dat" gives no
    // database path at all.
    EXPECT_EQ(CCheckSheetImportTask::DatabasePathOf(u"/in/x.xml.d/a.xml"), u"/in/x.xml.d/a.mdb");
    EXPECT_EQ(CCheckSheetImportTask::DatabasePathOf(u"/in/a.xml.dat"), u"");
    TempFolder dir;
    RecordingReporter reporter;
    CCheckSheetImportTask task(&reporter);
    CString strMessage;

    WriteText(dir / "a.xml", "<caca/>");
    WriteText(dir / "a.mdb", "new");
    WriteText(dir / "a_old.mdb", "older");
    // The check sheet is still missing, so this call must refuse before it touches the old
    // database.
    EXPECT_FALSE(task.PrepareTask(1, u"T", CString::FromUtf8(dir / "a.xml"), strMessage));
    EXPECT_EQ(strMessage, CString(u"Can't Find the File Name:[") + CString::FromUtf8(dir / "checksheet.xml") + u"].");
    EXPECT_EQ(ReadText(dir / "a.mdb"), "new");

    WriteText(dir / "checksheet.xml", "<caca/>");
    EXPECT_TRUE(task.PrepareTask(1, u"T", CString::FromUtf8(dir / "a.xml"), strMessage));
    EXPECT_FALSE(fs::exists(dir / "a.mdb"));
    // The database moved aside takes the place of the earlier a_old.mdb, whose "older" content is
    // gone. Only one former database is kept.
    EXPECT_EQ(ReadText(dir / "a_old.mdb"), "new");
    EXPECT_EQ(task.GetDatabasePath(), CString::FromUtf8(dir / "a.mdb"));
    // PrepareTask also sets the task name of the whole process, the one a task-list request is
    // answered with.
    EXPECT_EQ(GetCurrentTaskName(), u"T");

    WriteText(dir / "a.dat", "<caca/>");
    // The file exists and a check sheet lies beside it, so its ending alone is the reason for the
    // refusal.
    EXPECT_FALSE(task.PrepareTask(1, u"T", CString::FromUtf8(dir / "a.dat"), strMessage));
    EXPECT_TRUE(fs::exists(dir / "a.dat"));
    EXPECT_FALSE(task.PrepareTask(1, u"T", CString::FromUtf8(dir / "none.xml"), strMessage));
    EXPECT_EQ(strMessage, CString(u"Can't Find the File Name:[") + CString::FromUtf8(dir / "none.xml") + u"].");
}

// A task whose data file or check sheet cannot be read, whose data file has no customers or
// whose check sheet has no definition fails with its message; only the last has made its database.
TEST(CheckSheetImportTask, UnreadableInputFailsWithItsMessage)
{
    const struct {
        std::string data, sheet;
        const char* pszFile;  // the file the message names
        const char* pszText;
    } rows[] = {
        {"<caca><checksheets>", CheckSheetXml(), "a.xml", "Open File Failed. File Name:["},
        {"<caca><checksheets></checksheets></caca>", CheckSheetXml(), "a.xml", "No Data In the File. File Name["},
        {DataXml(), "<caca><checksheets>", "checksheet.xml", "Open File Failed. File Name:["},
        {DataXml(), "<caca><other/></caca>", nullptr, "失败: 分析格式文件，建立数据库中的表格等相关信息..."},
    };
    int nRow = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(nRow++);
        TempFolder dir;
        WriteText(dir / "checksheet.xml", r.sheet);
        WriteText(dir / "a.xml", r.data);
        RecordingReporter reporter;
        CCheckSheetImportTask task(&reporter);
        CString strMessage;
        ASSERT_TRUE(task.PrepareTask(1, u"T", CString::FromUtf8(dir / "a.xml"), strMessage));
        EXPECT_FALSE(task.RunImport(strMessage));
        EXPECT_EQ(strMessage.ToUtf8(), r.pszText + (r.pszFile ? (dir / r.pszFile) + "]." : std::string()));
        // The null file name marks the one row that gets as far as creating the database. The
        // other rows fail while reading their input, before that.
        EXPECT_EQ(fs::exists(dir / "a.mdb"), r.pszFile == nullptr);
        // A failed run must give the gate back too, or the next import would wait for it.
        EXPECT_FALSE(CheckSheetImportGate().IsBusy());
    }
}

// While another import holds the process's database, a task waits for it.
TEST(CheckSheetImportTask, WaitsWhileAnotherImportRuns)
{
    TempFolder dir;
    WriteText(dir / "checksheet.xml", CheckSheetXml());
    WriteText(dir / "a.xml", DataXml());
    RecordingReporter reporter;
    CCheckSheetImportTask task(&reporter);
    CString strMessage;
    ASSERT_TRUE(task.PrepareTask(1, u"T", CString::FromUtf8(dir / "a.xml"), strMessage));
    // The test itself plays the other import by holding the gate.
    ASSERT_TRUE(CheckSheetImportGate().TryEnter());
    // Set on the import's thread and read on this one, hence atomic.
    std::atomic<bool> bDone{false};
    std::thread run([&] {
        CString strRunMessage;
        EXPECT_TRUE(task.RunImport(strRunMessage));
        bDone = true;
    });
    // Gives the thread time to create the database if it did not wait. Too short a pause could
    // only hide such a mistake, not make a correct run fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(bDone);
    EXPECT_FALSE(fs::exists(dir / "a.mdb"));
    // Must come before join, since the thread cannot finish while the gate is held.
    CheckSheetImportGate().Leave();
    run.join();
    EXPECT_TRUE(bDone);
    EXPECT_TRUE(fs::exists(dir / "a.mdb"));
}

// The pairs lie on both sides of each limit: up to 10 customers the step is 3, up to 50 it is 4,
// up to 100 it is 10, up to 1000 it is 20, up to 10000 it is 100, and beyond that 200.
TEST(CheckSheetImportTask, ReportStepsFollowTheCount)
{
    const std::pair<int, int> cases[] = {{1, 3}, {10, 3}, {11, 4}, {50, 4}, {51, 10}, {100, 10}, {101, 20},
                                         {1000, 20}, {1001, 100}, {10000, 100}, {10001, 200}};
    for (const auto& [n, step] : cases)
        EXPECT_EQ(CCheckSheetImportTask::ReportStep(n), step) << n;
}

TEST(CheckSheetImportTask, PathsOutsideTheImportRootAreRefused)
{
    TempFolder root, other;
    fs::create_directories(root / "in");
    // A link inside the root that leads out of it; a comparison of the path's text alone would
    // accept what lies behind it.
    fs::create_symlink(other.path(), root / "link");
    const std::string r = root.path();
    // Neither this file nor the "done" folder below exists, so a path can be resolved before
    // anything is made there.
    EXPECT_EQ(CImportTaskWorker::ResolveUnderRoot(CString::FromUtf8(r), CString::FromUtf8(r + "/in/a.xml")),
              CString::FromUtf8(r + "/in/a.xml"));
    EXPECT_EQ(CImportTaskWorker::ResolveUnderRoot(CString::FromUtf8(r), CString::FromUtf8(r + "/done")),
              CString::FromUtf8(r + "/done"));
    // Backslashes count as separators, and one at the end is removed.
    EXPECT_EQ(CImportTaskWorker::ResolveUnderRoot(CString::FromUtf8(r), CString::FromUtf8(r + "\\in\\")),
              CString::FromUtf8(r + "/in"));
    // Parent steps, another folder, the link, a relative path, and a folder whose name merely
    // begins with the root's. The last one shows that the root must be followed by a separator.
    for (const std::string& bad : {r + "/../x.xml", r + "/in/../../x.xml", other.path() + "/a.xml",
                                   r + "/link/a.xml", std::string("in/a.xml"), r + "x/a.xml"})
        EXPECT_EQ(CImportTaskWorker::ResolveUnderRoot(CString::FromUtf8(r), CString::FromUtf8(bad)), u"") << bad;
}

// ---------------------------------------------------------------------------------------
// Over the command server

std::vector<std::string> ClientLines(const std::vector<std::string>& args)
{
    // Runs the client script as a program of its own and returns its output line by line. A
    // nonzero exit is recorded as a failure together with the output, and the lines are still
    // returned.
    TempFolder out;
    std::vector<std::string> command = {"python3", std::string(QV_SOURCE_DIR) + "/tests/datamanager/dm_client.py"};
    command.insert(command.end(), args.begin(), args.end());
    EXPECT_EQ(RunProgram(command, {}, 60000, out / "out.txt"), 0) << ReadText(out / "out.txt");
    std::vector<std::string> lines;
    std::string text = ReadText(out / "out.txt"), line;
    for (char c : text) {
        // Only '\n' ends a line. A '\r' before it stays in the text, and a last piece without a
        // line end is dropped.
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

// Both fields are defined in the check sheet, so these customers raise no question. They are
// numbered from 0.
std::string Customers(int n)
{
    std::string s = "<caca><checksheets>";
    for (int i = 0; i < n; ++i)
        s += "<checksheet><CISNO>C" + std::to_string(i) + "</CISNO><acct>" + std::to_string(i) + "</acct></checksheet>";
    return s + "</checksheets></caca>";
}

class CommandServer : public testing::Test {
protected:
    void SetUp() override
    {
        // The task name belongs to the process and earlier tests change it, so it is set to the
        // one the task-list tests expect.
        SetCurrentTaskName(u"Dremvo Task");
        fs::create_directories(m_root / "in");
        WriteText(m_root / "in/checksheet.xml", CheckSheetXml());
        // The root and the clock are set before the server starts, so that no request can meet
        // other values.
        m_frame.SetImportRoot(CString::FromUtf8(m_root.path()));
        // A fixed time makes the names of moved files predictable: a.xml becomes
        // a-(2016-05-03-14-05-09).xml.
        m_frame.SetImportClock([] { return COleDateTime(2016, 5, 3, 14, 5, 9); });
        m_nPort = FreePort();
        ASSERT_TRUE(m_frame.StartCommandServer(m_nPort));
    }
    std::vector<std::string> RunTask(const std::string& name, const std::string& data)
    {
        // The folders for finished and failed files do not exist yet; a test can tell from their
        // presence whether a task moved anything.
        return ClientLines({"task", std::to_string(m_nPort), name, data, m_root / "done", m_root / "failed"});
    }

    // Declared before the frame and so destroyed after it: the folder is still there while the
    // frame shuts down.
    TempFolder m_root;
    CMainFrame m_frame;
    int m_nPort = 0;
};

// The import root that clients' files must lie under exists once the server runs, and the log
// names it.
TEST(CommandServerImportRoot, IsMadeAndLoggedWhenTheServerStarts)
{
    TempFolder dir;
    CServerLogFile log(CString::FromUtf8(dir / "log"));
    // Neither "new" nor "Import" exists, so the server has to make both levels.
    const std::string root = dir / "new/Import";
    {
        // Installs the log for this block and puts back the one before it at the end. The frame is
        // declared later and so is gone before that happens.
        ScopedRestore<CServerLogFile*> installed(&InstallServerLog, &log);
        CMainFrame frame;
        frame.SetImportRoot(CString::FromUtf8(root));
        ASSERT_TRUE(frame.StartCommandServer(FreePort()));
        EXPECT_TRUE(fs::is_directory(root));
        frame.StopCommandServer();
    }
    // The log is UTF-16: its line read without the high bytes.
    std::string text;
    // Dropping the zero bytes turns the ASCII characters of the UTF-16 text into plain bytes,
    // which is enough to find the line.
    for (char c : ReadText(log.GetFilePath().ToUtf8()))
        if (c != 0)
            text += c;
    EXPECT_NE(text.find("Process: Import root[-" + root + "-]."), std::string::npos) << text;
}

TEST_F(CommandServer, TaskListAndImportTaskWithItsReports)
{
    // The answer gives the message kind, the program's name and the current task's name.
    EXPECT_EQ(ClientLines({"tasklist", std::to_string(m_nPort)}), std::vector<std::string>{"1|Tabrovane|Dremvo Task"});
    const std::string data = m_root / "in/a.xml";
    WriteText(data, Customers(5));
    const std::vector<std::string> lines = RunTask("T1", data);
    const std::string db = m_root / "in/a.mdb";
    // Five customers give a report step of 3, applied to the index from 0. Index 3 is reported as
    // 4 imported, or 80%, and index 4 because it is the last. Index 0 gets no report. The closing
    // task list still names T1.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "4|2|3|T1|0|0|New Task has been added. Task[T1]-Data[" + data + "].",
                         "4|2|3|T1|0|0|提示: 开始数据导入...",
                         "3|T1|" + data + "|5",
                         "4|2|3|T1|3|3|提示: 已经导入[4]条数据, 百分比为[80.0000%], 成功[4]失败[0]...",
                         "4|2|3|T1|4|4|提示: 已经导入[5]条数据, 百分比为[100.0000%], 成功[5]失败[0]...",
                         "4|2|3|T1|0|0|成功: 完成数据导入...",
                         "4|3|3|T1|0|0|成功: 任务完成--已经将数据文件[" + data + "]中的数据导入[" + db + "]中...",
                         "1|Tabrovane|T1",
                     }));
    // The file may be moved only after the last report has gone out, so the test waits for it.
    EXPECT_TRUE(WaitFor([&] { return fs::exists(m_root / "done/a-(2016-05-03-14-05-09).xml"); }, 10000));
    EXPECT_FALSE(fs::exists(data));
    EXPECT_EQ(Dump(db, "SELECT COUNT(*) FROM \"基本信息区\""), "COUNT(*)\n5\n");
}

TEST_F(CommandServer, ProgressStepsOfTwentyFiveCustomersAndUndefinedFieldsAnsweredYes)
{
    std::string data = Customers(25);
    // Customer 0 holds a field the check sheet does not define: answered Yes, the import goes on.
    data.replace(data.find("</checksheet>"), 0, "<zz>1</zz>");
    WriteText(m_root / "in/b.xml", data);
    std::vector<int> reported;
    bool bQuestion = false;
    for (const std::string& line : RunTask("T2", m_root / "in/b.xml")) {
        // The number after the task name is the index of the customer reported; stoi stops at the
        // '|' that follows it.
        if (line.find("已经导入[") != std::string::npos)
            reported.push_back(std::stoi(line.substr(std::string("4|2|3|T2|").size())));
        // The question has several lines separated by "\r\n", so the client's output is split
        // inside it and the first piece ends in '\r'.
        bQuestion = bQuestion || line == "4|2|3|T2|0|0|Main:Field [zz] Undefined\r";
        if (line.rfind("4|3|3|T2|", 0) == 0) {
            EXPECT_EQ(line.find("失败"), std::string::npos);
        }
    }
    // 25 customers give a step of 4. Index 24 is both a multiple of 4 and the last one, yet it is
    // reported once.
    EXPECT_EQ(reported, (std::vector<int>{4, 8, 12, 16, 20, 24}));
    EXPECT_TRUE(bQuestion);
    EXPECT_TRUE(WaitFor([&] { return fs::exists(m_root / "done/b-(2016-05-03-14-05-09).xml"); }, 10000));
}

TEST_F(CommandServer, RefusedTasksMoveNothing)
{
    TempFolder outside;
    WriteText(outside / "a.xml", Customers(1));
    WriteText(m_root / "in/c.dat", Customers(1));
    // The '/' of the path binds tighter than '+', so each text is put together around the complete
    // path.
    const std::pair<std::string, std::string> cases[] = {
        {outside / "a.xml", "Refused: the path is not under the import folder:[" + outside / "a.xml" + "]."},
        {m_root / "in/c.dat", "Refused: the data file is not an .xml file:[" + m_root / "in/c.dat" + "]."},
        {m_root / "in/none.xml", "Can't Find the File Name:[" + m_root / "in/none.xml" + "]."},
    };
    for (const auto& [path, text] : cases) {
        const std::vector<std::string> lines = RunTask("T3", path);
        ASSERT_FALSE(lines.empty());
        // Refusal is the very first report. Its second status number is 2, where a completed task
        // has 3.
        EXPECT_EQ(lines[0], "4|3|2|T3|0|0|" + text);
    }
    EXPECT_TRUE(fs::exists(outside / "a.xml"));
    EXPECT_TRUE(fs::exists(m_root / "in/c.dat"));
    // Not even the target folders are made for a refused task.
    EXPECT_FALSE(fs::exists(m_root / "done"));
    EXPECT_FALSE(fs::exists(m_root / "failed"));
}

// Atomic, so that a box raised on another thread would be counted as well.
std::atomic<int> g_nBoxes{0};

// Answers OK at once in place of a box, so an unexpected one shows up in the count and does not
// block the test.
int CountedBox(LPCTSTR, UINT)
{
    ++g_nBoxes;
    return IDOK;
}

// Counts the message boxes for a scope; the hook before it comes back on every way out.
class ScopedBoxCounter {
public:
    ScopedBoxCounter()
    {
        // The count is cleared before the hook goes in, so each scope counts from 0.
        g_nBoxes = 0;
        AfxSetMessageBoxHook(CountedBox);
    }
    ~ScopedBoxCounter() { AfxSetMessageBoxHook(nullptr); }
    ScopedBoxCounter(const ScopedBoxCounter&) = delete;
    ScopedBoxCounter& operator=(const ScopedBoxCounter&) = delete;
};

// A client's database command is answered at once; its text is a line of the status bar, never
// a box: any number of them at once are one line with their number, and the program serves on.
TEST_F(CommandServer, DatabaseCommandTextsAreOneLineNeverABox)
{
    // One command shows the plain line; ten thousand at once show how they are gathered into one.
    struct Case {
        int nCount;
    } const cases[] = {{1}, {10000}};
    // The frame lives through both cases and its count goes on, so the expected number is summed:
    // 1, then 10001.
    int nPosted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCount);
        ScopedBoxCounter boxes;
        const std::vector<std::string> lines =
            ClientLines({"dbflood", std::to_string(m_nPort), std::to_string(c.nCount), "select "});
        // The line begins with the number of answers, followed by the answer itself, of kind 6;
        // each command got the same one.
        EXPECT_EQ(lines, std::vector<std::string>{std::to_string(c.nCount) + " 6|Database command out.|Return Result"});
        nPosted += c.nCount;
        ASSERT_NE(m_frame.GetDbNotice(), nullptr);
        EXPECT_EQ(m_frame.GetDbNotice()->GetPostedCount(), nPosted);
        const std::string last = "select " + std::to_string(c.nCount);
        // The shown line changes through events on this thread, so they are pumped until it begins
        // with the last command's text or five seconds have passed.
        qv_test::PumpEventsUntil(
            [&] { return m_frame.GetDbNotice()->GetShownLine().ToUtf8().compare(0, last.size(), last) == 0; }, 5000);
        const std::string shown = m_frame.GetDbNotice()->GetShownLine().ToUtf8();
        // The start is limited to the length of the line, because substr throws when it lies
        // beyond the end.
        const std::string rest = shown.substr(std::min(shown.size(), last.size()));
        EXPECT_EQ(shown.compare(0, last.size(), last), 0) << shown;
        if (c.nCount == 1) {
            EXPECT_EQ(rest, "");
        } else {
            // The latest text with the number of those that came since the line was last shown.
            int nSince = 0;
            char tail = 0;
            // The result 2 means that the number and the character after it were both read, as
            // from " (37 messages)".
            EXPECT_EQ(std::sscanf(rest.c_str(), " (%d messages%c", &nSince, &tail), 2) << shown;
            EXPECT_EQ(tail, ')');
            // A suffix stands for at least two texts. How many depends on when the line was last
            // drawn, so only the limits are checked.
            EXPECT_GE(nSince, 2);
            EXPECT_LE(nSince, c.nCount);
        }
        EXPECT_EQ(m_frame.GetMessageText(), m_frame.GetDbNotice()->GetShownLine());
        EXPECT_EQ(g_nBoxes.load(), 0);
        // Still serving.
        EXPECT_EQ(ClientLines({"tasklist", std::to_string(m_nPort)}),
                  std::vector<std::string>{"1|Tabrovane|Dremvo Task"});
    }
}

// A task-list request waits for no other call of the frame: it is answered while another thread
// holds the server's lock, with the task's name of the moment. Any other request waits for the
// lock.
TEST_F(CommandServer, TaskListIsAnsweredWhileTheServersLockIsHeldElsewhere)
{
    CZelServerThread* pServer = m_frame.GetCommandServer();
    ASSERT_NE(pServer, nullptr);
    const SOCKET s = posixsock::CreateStreamSocket();
    ASSERT_EQ(posixsock::ConnectSocket(s, posixsock::kLoopback, m_nPort, 2000), 0);
    // Waits until the server knows this client, so that accepting the connection is over before
    // the lock is taken.
    ASSERT_TRUE(WaitFor([&] { return pServer->GetClientIds().size() == 1; }, 10000));
    // Builds the bytes of a command message of the given kind. The part's text goes into the task
    // list, the database command and the result alike, so one helper serves kinds 1, 5 and 6. A
    // null task adds no name to the list.
    auto frame = [](int nKind, const char16_t* pszText, const char16_t* pszPart, const char16_t* pszTask) {
        CNetMessage message;
        message.m_nKind = CNetMessage::kindCommand;
        message.m_command.m_nKind = nKind;
        message.m_command.m_strText = pszText;
        message.m_command.m_taskList.m_strProgramName = pszPart;
        message.m_command.m_dbCommand.m_strText = pszPart;
        message.m_command.m_dbResult.m_strText = pszPart;
        if (pszTask)
            message.m_command.m_taskList.m_arNames = {CString(pszTask)};
        CNetPacket packet;
        EXPECT_TRUE(message.WriteToPacket(&packet));
        return std::string(reinterpret_cast<const char*>(packet.GetData()), packet.GetLength());
    };
    const std::string request = frame(1, u"Get all Task List.", u"", nullptr);
    // Sends the bytes, then reads one whole frame back (its length first).
    auto ask = [&](const std::string& bytes) {
        std::string got;
        // Empty bytes mean that nothing is sent and only the next answer is read.
        if (!bytes.empty() && posixsock::SendAll(s, bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
            return got;
        auto whole = [&] {
            // The first four bytes hold the length of the whole frame, themselves included. Until
            // they have arrived the frame counts as incomplete.
            std::uint32_t nLength = 0;
            if (got.size() >= 4)
                std::memcpy(&nLength, got.data(), 4);
            return got.size() >= 4 && got.size() >= nLength;
        };
        // If no answer comes, the loop gives back what it has after ten seconds, and the
        // comparison fails without hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!whole() && std::chrono::steady_clock::now() < deadline) {
            pollfd p{s, POLLIN, 0};
            char buf[4096];
            // -1 stands for nothing to read yet and leads to another turn; 0 means that the server
            // closed the connection.
            const long n = ::poll(&p, 1, 100) > 0 ? ::recv(s, buf, sizeof(buf), 0) : -1;
            if (n == 0)
                break;
            if (n > 0)
                got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    };
    const std::string command = frame(5, u"Database command In.", u"Return IN", nullptr);
    {
        pServer->GetLock().Lock();
        CLockGuard held(&pServer->GetLock());
        EXPECT_EQ(ask(request), frame(1, u"Get all Task List.", u"Tabrovane", u"Dremvo Task"));
        // Changed while the lock is held, to show that the answer takes the name at the time of
        // the request.
        SetCurrentTaskName(u"Other Task");
        EXPECT_EQ(ask(request), frame(1, u"Get all Task List.", u"Tabrovane", u"Other Task"));
        // No task: the answer names none, not the task before.
        SetCurrentTaskName(u"");
        EXPECT_EQ(ask(request), frame(1, u"Get all Task List.", u"Tabrovane", u""));
        ASSERT_EQ(posixsock::SendAll(s, command.data(), command.size()), static_cast<long>(command.size()));
        pollfd p{s, POLLIN, 0};
        // Zero means that the 300 milliseconds passed without a byte to read. The command has been
        // sent but stays unanswered.
        EXPECT_EQ(::poll(&p, 1, 300), 0) << "a database command answered while the lock is held";
    }
    // The block's end has released the lock, so the answer to the command sent inside it can now
    // arrive. Nothing is sent again.
    EXPECT_EQ(ask(std::string()), frame(6, u"Database command out.", u"Return Result", nullptr));
    posixsock::CloseSocket(s);
}

}  // namespace
