// The template's source manager: linked queries, tables and charts from data, form commands and
// the template file's part.
#include "vesko_fixture.h"

#include "archive.h"
#include "exception.h"
#include "file.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives CLNVDPSourceMgr from connecting sources to the values a template prints. The first
// connection becomes the main source, and further ones with link=1 are queried by a key taken from
// one of its records, filling string arrays, paged tables or charts. Filter, order, query and
// paths belong to the main source and must survive closing, moving and a round trip through an
// archive. DatabaseTest repeats the access on an SQLite database, where form commands may also
// write, and ScriptedUi stands in for the dialogs. SetUp writes the data files, so it has to run
// before OpenBoth.
class ManagerTest : public VeskoTest {
protected:
    void SetUp() override
    {
        VeskoTest::SetUp();
        Write("orders.csv",
              "OrderNo,Customer,Total\n"
              "A1,Ann,10\n"
              "A2,Bob,20\n"
              "A3,Zed,0\n");
        // Within A1 the file order is Pen, Pad, Cap while Pos gives Pad, Pen, Cap, so a lost sort
        // shows up. A3 has no lines at all, which covers the empty result.
        Write("lines.csv",
              "Order,Item,Qty,Pos\n"
              "A1,Pen,2,2\n"
              "A2,Ink,1,1\n"
              "A1,Pad,5,1\n"
              "A1,Cap,7,3\n"
              "A2,Nib,4,2\n");
    }

    // Orders must be connected first, since the main source is the one that comes first. A failed
    // ASSERT in here leaves just this helper, and the calling test goes on.
    void OpenBoth()
    {
        ASSERT_EQ(m_mgr.AddNewVDPConnect(CPath("orders.csv")), 1) << U8(m_mgr.GetLastError());
        ASSERT_EQ(m_mgr.AddNewVDPConnect(CString::FromUtf8("file=" + Path("lines.csv") + ";link=1")), 1)
            << U8(m_mgr.GetLastError());
    }

    static std::string Join(const CStringArray& a)
    {
        std::string out;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            out += (i ? "," : "") + U8(a[i]);
        return out;
    }

    // The test framework builds a new fixture object for each test, so every test starts with a
    // manager without sources.
    CLNVDPSourceMgr m_mgr;
};

TEST_F(ManagerTest, MainSourceAndRecordAccess)
{
    OpenBoth();
    EXPECT_EQ(m_mgr.IsVDPMainOpen(), 1);
    EXPECT_EQ(U8(m_mgr.GetMainSourceName()), Path("orders.csv"));
    // A text file is one table, named after the file without its extension.
    EXPECT_EQ(U8(m_mgr.GetMainTableName()), "orders");
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 3);
    EXPECT_EQ(m_mgr.GetVDPFieldCount(), 3);
    EXPECT_EQ(U8(m_mgr.GetVDPFieldItemName(1)), "Customer");
    EXPECT_EQ(U8(m_mgr.GetVDPRecordFieldValue(1, u"Customer")), "Bob");
    // Records and fields count from zero: record 2, field 2 is Zed's Total.
    EXPECT_EQ(U8(m_mgr.GetVDPRecordItemValue(2, 2)), "0");
    CStringArray names;
    EXPECT_EQ(m_mgr.GetVDPAllFieldsName(names), 3);
    EXPECT_EQ(Join(names), "OrderNo,Customer,Total");
    // Table names are found without regard to case, and the array is replaced rather than added
    // to.
    ASSERT_TRUE(m_mgr.GetVDPTableFieldsName(u"LINES", names));
    EXPECT_EQ(Join(names), "Order,Item,Qty,Pos");
    EXPECT_FALSE(m_mgr.GetVDPTableFieldsName(u"nothing", names));
    // The linked source is reached by its file name too.
    EXPECT_TRUE(m_mgr.IsVDPOpen(CPath("lines.csv")));
}

TEST_F(ManagerTest, LinkedTableQuery)
{
    OpenBoth();
    CStringArray values;
    // Rows of lines whose Order equals the record's OrderNo, ordered by Pos.
    EXPECT_EQ(m_mgr.GetVDPTableRecordDatas(0, u"lines", u"Item", u"Order", u"OrderNo", u"Pos", values), 3);
    // The A1 rows have Pos 2 for Pen, 1 for Pad and 3 for Cap.
    EXPECT_EQ(Join(values), "Pad,Pen,Cap");
    EXPECT_EQ(m_mgr.GetVDPTableRecordDatas(0, u"lines", u"Item", u"Order", u"OrderNo", u"Pos DESC", values), 3);
    EXPECT_EQ(Join(values), "Cap,Pen,Pad");
    // With no order text the rows come in file order: Ink with 1, then Nib with 4.
    EXPECT_EQ(m_mgr.GetVDPTableRecordDatas(1, u"lines", u"Qty", u"Order", u"OrderNo", CString(), values), 2);
    EXPECT_EQ(Join(values), "1,4");
    // No linked rows, a record outside, unknown names: nothing.
    EXPECT_EQ(m_mgr.GetVDPTableRecordDatas(2, u"lines", u"Item", u"Order", u"OrderNo", CString(), values), 0);
    // Index 3 is one past the last of three records; it gives no values.
    EXPECT_EQ(m_mgr.GetVDPTableRecordDatas(3, u"lines", u"Item", u"Order", u"OrderNo", CString(), values), 0);
    EXPECT_EQ(m_mgr.GetVDPTableRecordDatas(0, u"lines", u"Item", u"Order", u"NoField", CString(), values), 0);
    // Field names can't be bound as SQL values, so they are checked against the table's fields.
    // This text is reported as an unknown field and doesn't reach the query.
    EXPECT_EQ(m_mgr.GetVDPTableRecordDatas(0, u"lines", u"Item\" FROM lines --", u"Order", u"OrderNo", CString(), values), 0);
    EXPECT_NE(U8(m_mgr.GetLastError()).find("no field"), std::string::npos);
    // Without a key field every row counts.
    EXPECT_EQ(m_mgr.GetVDPTableRecordDatas(0, u"lines", u"Item", CString(), CString(), CString(), values), 5);
}

TEST_F(ManagerTest, KeyValuesAreBoundNotSpliced)
{
    Write("evil.csv", "Key\nx' OR '1'='1\n");
    Write("detail.csv", "Key,V\nx,1\ny,2\nx' OR '1'='1,3\n");
    ASSERT_EQ(m_mgr.AddNewVDPConnect(CPath("evil.csv")), 1);
    ASSERT_EQ(m_mgr.AddNewVDPConnect(CString::FromUtf8("link=1;file=" + Path("detail.csv"))), 1);
    CStringArray values;
    // The main field is left empty, and the key value still comes from the main record's Key.
    // Compared as a bound value, it equals the third row alone; pasted into the SQL text, its OR
    // part would be true for all three rows and give 3 values.
    EXPECT_EQ(m_mgr.GetVDPTableRecordDatas(0, u"detail", u"V", u"Key", CString(), CString(), values), 1);
    EXPECT_EQ(Join(values), "3");
}

TEST_F(ManagerTest, TableFilledPageByPage)
{
    OpenBoth();
    CLNVDPTable t;
    t.m_strTableName = u"lines";
    t.m_strKeyField = u"Order";
    t.m_strMainField = u"OrderNo";
    t.m_strOrderField = u"Pos";
    t.m_nRecordsPerRow = 1;
    // With one record to a row and two rows to a page, the three A1 lines need two pages: Pad and
    // Pen, then Cap.
    t.m_nPageRowLimit = 2;
    t.m_arrFields.Add(u"Item");
    t.m_arrFields.Add(u"[Item] x [Qty]");  // not a field: an empty column
    // Field names match without regard to case, so this is the Qty column.
    t.m_arrFields.Add(u"qty");
    EXPECT_EQ(m_mgr.GetVDPDetailPageCount(0, t), 2);
    ASSERT_TRUE(m_mgr.GetVDPTableData(0, t, 0));
    EXPECT_EQ(t.m_nPageCount, 2);
    EXPECT_EQ(t.m_nCurPage, 0);
    ASSERT_EQ(t.GetRecordCount(), 2);
    EXPECT_EQ(U8(t.GetItemRecord(0, 0)), "Pad");
    EXPECT_EQ(U8(t.GetItemRecord(0, 1)), "");
    EXPECT_EQ(U8(t.GetItemRecord(0, 2)), "5");
    // Page numbers count from zero, so with two pages the request for 7 ends at 1, and the table
    // is told which page it really holds.
    ASSERT_TRUE(m_mgr.GetVDPTableData(0, t, 7));  // past the last page: the last page
    EXPECT_EQ(t.m_nCurPage, 1);
    ASSERT_EQ(t.GetRecordCount(), 1);
    CStringArray rec;
    ASSERT_TRUE(t.GetItemRecord(0, rec));
    // The field that doesn't exist keeps its place as an empty text, so the columns after it don't
    // shift.
    EXPECT_EQ(Join(rec), "Cap,,7");
    // Without a page limit everything is one page.
    t.m_nPageRowLimit = 0;
    EXPECT_EQ(m_mgr.GetVDPDetailPageCount(0, t), 1);
    ASSERT_TRUE(m_mgr.GetVDPTableData(0, t, 0));
    EXPECT_EQ(t.GetRecordCount(), 3);
    // No record: nothing to fill.
    EXPECT_FALSE(m_mgr.GetVDPTableData(-1, t, 0));
    // A failed fill empties the table; the three rows of the previous call don't linger.
    EXPECT_EQ(t.GetRecordCount(), 0);
}

TEST_F(ManagerTest, ChartFilledFromLinkedRows)
{
    OpenBoth();
    CLNVDPChart c;
    c.m_strTableName = u"lines";
    c.m_strKeyField = u"Order";
    c.m_strMainField = u"OrderNo";
    c.m_strOrderField = u"Pos";
    c.m_arrFields.Add(u"Qty");
    c.m_arrFields.Add(u"Pos");
    // Record 1 is order A2, whose lines by Pos are Ink (Qty 1, Pos 1) and Nib (Qty 4, Pos 2).
    ASSERT_TRUE(m_mgr.GetVDPChartData(1, c));
    ASSERT_EQ(c.GetRecordCount(), 2);
    EXPECT_EQ(U8(c.GetItemRecord(0, 0)), "1");
    EXPECT_EQ(U8(c.GetItemRecord(1, 0)), "4");
    EXPECT_EQ(U8(c.GetItemRecord(1, 1)), "2");
    // A row past the end reads as empty text.
    EXPECT_EQ(U8(c.GetItemRecord(2, 0)), "");
}

TEST_F(ManagerTest, RefusedConnectionChangesNothing)
{
    OpenBoth();
    Write("ragged.csv", "A,B\n1,2,3\n");
    EXPECT_EQ(m_mgr.AddNewVDPConnect(CPath("ragged.csv")), 0);
    EXPECT_NE(U8(m_mgr.GetLastError()).find("line 2"), std::string::npos);
    EXPECT_EQ(m_mgr.AddNewVDPConnect(CString()), 0);  // no chooser without a user interface
    EXPECT_EQ(m_mgr.AddNewVDPConnect(u"file=x.csv;colour=red"), 0);
    EXPECT_EQ(U8(m_mgr.GetMainSourceName()), Path("orders.csv"));
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 3);
    // The failed connections leave no half-made source behind in the list.
    EXPECT_EQ(m_mgr.GetVDPSourceCount(), 2);
}

TEST_F(ManagerTest, CloseAndReopenMain)
{
    OpenBoth();
    // Closing drops the records but keeps the description of the source, so it can be connected
    // again without being given a path.
    m_mgr.CloseMainDB();
    EXPECT_EQ(m_mgr.IsVDPMainOpen(), 0);
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 0);
    // Reconnecting and loading are two steps, and GetMainAllData needs the connection made here.
    ASSERT_EQ(m_mgr.VDPConnectMainDB(), 1);
    ASSERT_EQ(m_mgr.GetMainAllData(), 1);
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 3);
    ASSERT_TRUE(m_mgr.ChangeVDPSQLWhere(u"Total > 5"));
    // Totals 10 and 20 pass, 0 doesn't.
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 2);
}

TEST_F(ManagerTest, MainSourceGivenAnotherPathKeepsItsFilterAndOrder)
{
    OpenBoth();
    ASSERT_TRUE(m_mgr.ChangeVDPSQLWhere(u"Total > 5"));
    ASSERT_TRUE(m_mgr.ChangeVDPSQLOrder(u"Customer DESC"));
    ASSERT_TRUE(std::filesystem::create_directory(Path("moved")));
    Write("moved/orders.csv", "OrderNo,Customer,Total\nB1,Cat,30\nB2,Dan,1\nB3,Eve,9\n");
    // The new name shows at once; the records follow with the connect and load below.
    m_mgr.SetMainSourcePath(CPath("moved/orders.csv"));
    EXPECT_EQ(U8(m_mgr.GetMainSourceName()), Path("moved/orders.csv"));
    ASSERT_EQ(m_mgr.VDPConnectMainDB(), 1) << U8(m_mgr.GetLastError());
    ASSERT_EQ(m_mgr.GetMainAllData(), 1) << U8(m_mgr.GetLastError());
    // Reads the manager at the time of the call, so the same lambda serves before and after the
    // empty path.
    auto customers = [this] {
        std::string out;
        for (int r = 0; r < m_mgr.GetVDPRecordCount(); ++r)
            out += (r ? "," : "") + U8(m_mgr.GetVDPRecordFieldValue(r, u"Customer"));
        return out;
    };
    // Cat has 30 and Eve 9, while Dan's 1 fails the filter; descending by Customer puts Eve first.
    // Both settings were made on the old file and apply to the new one.
    EXPECT_EQ(customers(), "Eve,Cat");
    // An empty path changes nothing; without sources there is nothing to move.
    m_mgr.SetMainSourcePath(CString());
    EXPECT_EQ(U8(m_mgr.GetMainSourceName()), Path("moved/orders.csv"));
    EXPECT_EQ(customers(), "Eve,Cat");
    CLNVDPSourceMgr none;
    none.SetMainSourcePath(CPath("moved/orders.csv"));
    EXPECT_EQ(none.IsVDPMainOpen(), 0);
}

TEST_F(ManagerTest, TemplatePartRoundTrip)
{
    OpenBoth();
    ASSERT_TRUE(m_mgr.ChangeVDPSQLWhere(u"Total > 5"));
    ASSERT_TRUE(m_mgr.ChangeVDPSQLOrder(u"Customer DESC"));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m_mgr.Serialize(ar);
        // The archive buffers its output, so it is closed before the bytes are taken from the
        // memory file.
        ar.Close();
    }
    std::vector<BYTE> bytes = file.Detach();

    // The template and its data moved to another folder.
    std::string moved = Path("moved");
    ASSERT_TRUE(std::filesystem::create_directory(moved));
    // Renaming leaves nothing at the old paths, so a source can't be reopened from where it was
    // when the template was stored.
    std::filesystem::rename(Path("orders.csv"), moved + "/orders.csv");
    std::filesystem::rename(Path("lines.csv"), moved + "/lines.csv");

    CLNVDPSourceMgr back;
    {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        // The version is given to the manager before it reads, as the archive is loaded under it.
        back.SetVDPVersion(26.0f);
        back.Serialize(ar);
    }
    // Loading restores what the sources are but opens none of them; the main table's name is known
    // already.
    EXPECT_EQ(back.IsVDPMainOpen(), 0);
    EXPECT_EQ(U8(back.GetMainTableName()), "orders");
    // No template file is written by this test. The path serves to tell in which folder to look
    // for data that is no longer at its stored place.
    ASSERT_TRUE(back.ConnectVDPSaveDB(CString::FromUtf8(moved + "/template.kbt"))) << U8(back.GetLastError());
    EXPECT_EQ(U8(back.GetMainSourceName()), moved + "/orders.csv");
    ASSERT_EQ(back.GetVDPRecordCount(), 2);
    // The filter keeps Ann and Bob, and the descending order puts Bob first.
    EXPECT_EQ(U8(back.GetVDPRecordFieldValue(0, u"Customer")), "Bob");
    EXPECT_EQ(U8(back.GetMainVDPSource()->GetSQLWhere()), "Total > 5");
    CStringArray values;
    // Record 1 is Ann's order A1 after sorting, with three lines. This also shows that the linked
    // source was found in the new folder.
    EXPECT_EQ(back.GetVDPTableRecordDatas(1, u"lines", u"Item", u"Order", u"OrderNo", u"Pos", values), 3);
}

// A main source that takes another path (given it, or its template opened from the folder the
// data moved to) keeps its query, with the filter and order over the query's records.
TEST_F(ManagerTest, AMovedMainSourceKeepsItsQueryFilterAndOrder)
{
    ASSERT_TRUE(std::filesystem::create_directory(Path("moved")));
    Write("moved/orders.csv", "OrderNo,Customer,Total\nB1,Cat,30\nB2,Dan,10\nB3,Eve,9\nB4,Fay,1\n");
    // Writes each record as name=value pairs joined by bars, so a wrong column set fails the
    // comparison as well as a wrong value.
    const auto records = [](CLNVDPSourceMgr& mgr) {
        std::vector<std::string> out;
        for (int r = 0; r < mgr.GetVDPRecordCount(); ++r) {
            std::string record;
            for (int f = 0; f < mgr.GetVDPFieldCount(); ++f) {
                const CString name = mgr.GetVDPFieldItemName(f);
                record += (f ? "|" : "") + U8(name) + "=" + U8(mgr.GetVDPRecordFieldValue(r, name));
            }
            out.push_back(record);
        }
        return out;
    };
    // The template's part of mgr read into moved, its sources connected from the template's path.
    const auto reopen = [](CLNVDPSourceMgr& mgr, CLNVDPSourceMgr& moved, const std::string& templatePath) {
        // The memory file and the archives live just for this call; moved keeps what it has read.
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            mgr.Serialize(ar);
            ar.Close();
        }
        std::vector<BYTE> bytes = file.Detach();
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        moved.SetVDPVersion(26.0f);
        moved.Serialize(ar);
        ASSERT_TRUE(moved.ConnectVDPSaveDB(CString::FromUtf8(templatePath))) << U8(moved.GetLastError());
    };
    // Each row moves the source in its own way. The first changes mgr in place, the others load
    // moved from mgr's stored part.
    const struct {
        const char* what;
        std::function<void(CLNVDPSourceMgr& mgr, CLNVDPSourceMgr& moved)> move;
    } rows[] = {
        {"given another path",
         [this](CLNVDPSourceMgr& mgr, CLNVDPSourceMgr&) {
             mgr.SetMainSourcePath(CPath("moved/orders.csv"));
             ASSERT_EQ(mgr.VDPConnectMainDB(), 1) << U8(mgr.GetLastError());
             ASSERT_EQ(mgr.GetMainAllData(), 1) << U8(mgr.GetLastError());
         }},
        {"its template opened beside the data",
         [&](CLNVDPSourceMgr& mgr, CLNVDPSourceMgr& moved) {
             // Without the old file, the one beside the template is the one left to find.
             std::filesystem::remove(Path("orders.csv"));
             reopen(mgr, moved, Path("moved/template.kbt"));
         }},
        {"its template naming the data relative to it",
         [&](CLNVDPSourceMgr& mgr, CLNVDPSourceMgr& moved) {
             // Sets just the name, with no reconnect, so the relative path is what gets stored. It
             // is then resolved from the template's folder, while the old orders.csv still exists
             // and must not be picked.
             mgr.SetMainSourceName(u"moved/orders.csv");
             reopen(mgr, moved, Path("template.kbt"));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Written anew for each row, since one of them deletes the file.
        Write("orders.csv", "OrderNo,Customer,Total\nA1,Ann,10\nA2,Bob,20\nA3,Zed,0\n");
        CLNVDPSourceMgr mgr, moved;
        ASSERT_EQ(mgr.AddNewVDPConnect(CPath("orders.csv")), 1) << U8(mgr.GetLastError());
        // The filter below uses Twice, a column that exists only in this query's result. It can
        // therefore work only when applied over the query's records and not over the table.
        ASSERT_TRUE(mgr.ChangeVDPSQLTable(u"SELECT Customer, Total * 2 AS Twice FROM orders WHERE Customer <> 'Dan'"))
            << U8(mgr.GetLastError());
        ASSERT_TRUE(mgr.ChangeVDPSQLWhere(u"Twice > 5")) << U8(mgr.GetLastError());
        ASSERT_TRUE(mgr.ChangeVDPSQLOrder(u"Customer DESC")) << U8(mgr.GetLastError());
        row.move(mgr, moved);
        // The manager to check is the one that ended up open: moved when a template was loaded
        // into it, otherwise mgr.
        CLNVDPSourceMgr& loaded = moved.IsVDPMainOpen() ? moved : mgr;
        EXPECT_EQ(U8(loaded.GetMainSourceName()), Path("moved/orders.csv"));
        // Twice is 60 for Cat, 18 for Eve and 2 for Fay. The query drops Dan, the filter drops
        // Fay, and descending order puts Eve first.
        EXPECT_EQ(records(loaded), (std::vector<std::string>{"Customer=Eve|Twice=18", "Customer=Cat|Twice=60"}));
    }
}

TEST_F(ManagerTest, DamagedTemplatePartThrowsArchiveException)
{
    OpenBoth();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m_mgr.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes = file.Detach();
    // Cut short, a count beyond the bytes, a foreign part.
    std::vector<std::vector<BYTE>> damaged;
    // Half of a valid part: it begins correctly and ends in the middle.
    damaged.emplace_back(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    {
        // A source count beyond the bytes that follow.
        CMemFile big;
        CArchive ar(&big, CArchive::store);
        ar << CString(u"VDPSources") << static_cast<LONG>(1);
        // Announces 900 sources where a single short text follows, so the reader must not rely on
        // the count alone.
        ar.WriteCount(900);
        ar << CString(u"x");
        ar.Close();
        damaged.push_back(big.Detach());
    }
    // Starts with another name than the VDPSources a stored part carries.
    damaged.push_back({0x03, 'a', 'b', 'c', 0, 0, 0, 0});
    for (const auto& d : damaged) {
        CLNVDPSourceMgr back;
        CMemFile in(d.data(), static_cast<UINT>(d.size()));
        CArchive ar(&in, CArchive::load);
        EXPECT_THROW(back.Serialize(ar), CArchiveException);
        // A failed load leaves the manager without sources, not with those read before the damage.
        EXPECT_EQ(back.GetVDPSourceCount(), 0);
    }
}

// Gives each test an SQLite database with two tables and a view, with customers as the manager's
// main table. The setup connection is closed before the manager opens the file.
class DatabaseTest : public VeskoTest {
protected:
    void SetUp() override
    {
        VeskoTest::SetUp();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path("shop.db").c_str(), &db), SQLITE_OK);
        // The doubled quotes create a table whose name is odd"name, with one quote in it.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, city TEXT);"
                               "INSERT INTO customers (name, city) VALUES ('Ann','Oslo'),('Bob','Rome');"
                               "CREATE TABLE \"odd\"\"name\" (a TEXT);"
                               "INSERT INTO \"odd\"\"name\" VALUES ('q');"
                               "CREATE VIEW oslo AS SELECT * FROM customers WHERE city='Oslo';",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        // A database holds several tables, so the connection text names the one to use as main.
        ASSERT_EQ(m_mgr.AddNewVDPConnect(CString::FromUtf8("file=" + Path("shop.db") + ";table=customers")), 1)
            << U8(m_mgr.GetLastError());
    }

    CLNVDPSourceMgr m_mgr;
};

TEST_F(DatabaseTest, TablesViewsAndTypes)
{
    CLNVDPSource* s = m_mgr.GetMainVDPSource();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetDbAutoType(), VDP_AUTO_DATABASE);
    // Two tables and the view oslo.
    ASSERT_EQ(s->GetTables().size(), 3u);
    bool sawView = false;
    for (const CLNVDPTableInfo& t : s->GetTables())
        sawView = sawView || (U8(t.strName) == "oslo" && t.bView);
    EXPECT_TRUE(sawView);
    EXPECT_EQ(s->GetFieldType(0), VDP_FIELD_INTEGER);
    EXPECT_EQ(s->GetFieldType(1), VDP_FIELD_TEXT);
    // A table whose name holds a quote is reached through its quoted name.
    CStringArray fields;
    ASSERT_TRUE(m_mgr.GetVDPTableFieldsName(u"odd\"name", fields));
    CStringArray values;
    // No key field is given, so the table's one row is returned whatever the main record is.
    EXPECT_EQ(m_mgr.GetVDPTableRecordDatas(0, u"odd\"name", u"a", CString(), CString(), CString(), values), 1);
    // A view is a table too.
    m_mgr.SetMainTableName(u"oslo");
    // Choosing another main table loads its records without a further call; the view keeps just
    // Ann from Oslo.
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 1);
}

TEST_F(DatabaseTest, FormCommandsUseBoundValues)
{
    // One command object serves the whole test. RemoveAll clears its data and conditions but keeps
    // the command type, as the second query below runs without setting it again.
    CLNEformCmdInfo cmd;
    cmd.m_nCmdType = CLNEformCmdInfo::cmdInsert;
    cmd.AddData(u"name", u"Robert'); DROP TABLE customers; --");
    cmd.AddData(u"city", u"Lima");
    ASSERT_EQ(m_mgr.ExecuteEFormCmd(cmd), 1) << U8(m_mgr.GetLastError());
    // The insert reloads the main source, so the new record is there at once as the third.
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 3);
    // The value is stored letter for letter; as a bound value it can't end the statement.
    EXPECT_EQ(U8(m_mgr.GetVDPRecordFieldValue(2, u"name")), "Robert'); DROP TABLE customers; --");

    cmd.RemoveAll();
    cmd.m_nCmdType = CLNEformCmdInfo::cmdQuery;
    cmd.AddWhere(u"city", u"Oslo' OR '1'='1");
    ASSERT_EQ(m_mgr.ExecuteEFormCmd(cmd), 1);
    // No city has this literal text, so nothing matches. Pasted into the SQL it would match every
    // customer. The command itself still succeeds.
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 0);
    cmd.RemoveAll();
    cmd.AddWhere(u"city", u"Rome");
    ASSERT_EQ(m_mgr.ExecuteEFormCmd(cmd), 1);
    ASSERT_EQ(m_mgr.GetVDPRecordCount(), 1);
    EXPECT_EQ(U8(m_mgr.GetVDPRecordFieldValue(0, u"name")), "Bob");

    cmd.RemoveAll();
    cmd.m_nCmdType = CLNEformCmdInfo::cmdUpdate;
    cmd.AddWhere(u"name", u"Bob");
    cmd.AddData(u"city", u"Pisa");
    ASSERT_EQ(m_mgr.ExecuteEFormCmd(cmd), 1);
    // The last query left the source limited to Rome, so the conditions are cleared and a query
    // without any is run to see all three records.
    cmd.RemoveAll();
    cmd.m_nCmdType = CLNEformCmdInfo::cmdQuery;
    ASSERT_EQ(m_mgr.ExecuteEFormCmd(cmd), 1);  // no condition: every record again
    ASSERT_EQ(m_mgr.GetVDPRecordCount(), 3);
    EXPECT_EQ(U8(m_mgr.GetVDPRecordFieldValue(1, u"city")), "Pisa");

    // Names are checked; changes without a condition are refused.
    cmd.RemoveAll();
    cmd.m_nCmdType = CLNEformCmdInfo::cmdDelete;
    // A delete without a condition would empty the table, so it fails with 0.
    EXPECT_EQ(m_mgr.ExecuteEFormCmd(cmd), 0);
    // The column name of a condition is held against the table's fields; an expression in its
    // place is refused and deletes nothing.
    cmd.AddWhere(u"name = name OR 1", u"x");
    EXPECT_EQ(m_mgr.ExecuteEFormCmd(cmd), 0);
    cmd.RemoveAll();
    cmd.AddWhere(u"name", u"Ann");
    ASSERT_EQ(m_mgr.ExecuteEFormCmd(cmd), 1);
    // Bob and the inserted customer remain after Ann is deleted.
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 2);
}

TEST_F(ManagerTest, FormWritesToAFileSourceAreRefused)
{
    OpenBoth();
    CLNEformCmdInfo cmd;
    cmd.m_nCmdType = CLNEformCmdInfo::cmdInsert;
    cmd.AddData(u"Customer", u"New");
    EXPECT_EQ(m_mgr.ExecuteEFormCmd(cmd), 0);
    // A text file can be read but not written through form commands, and the refused insert leaves
    // the loaded records as they were.
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 3);
}

}  // namespace

namespace {

// The dialogs of the library, answered by the test.
class ScriptedUi : public CLNVDPUserInterface {
public:
    // An empty m_connection plays a user who cancels the dialog.
    BOOL ChooseConnection(CWnd*, CString& connection) override
    {
        connection = m_connection;
        return !m_connection.IsEmpty();
    }
    BOOL EditFilter(CWnd*, CLNVDPSource& source, CString& where) override
    {
        // Keeps the filter the library passed in before the answer overwrites it, so a test can
        // check what the dialog would have shown.
        m_seenFilter = where;
        where = m_filter;
        return source.IsOpen();
    }
    // FALSE stands for a cancelled dialog.
    BOOL EditSort(CWnd*, CLNVDPSource&, CString&) override { return FALSE; }
    BOOL EditQuery(CWnd*, CLNVDPSource&, CString&) override { return FALSE; }
    BOOL ChooseExchangeFile(CWnd*, CLNVDPSource&, CString& path) override
    {
        path = m_connection;
        return TRUE;
    }
    void ShowDataConsole(CWnd*, CLNVDPSource&) override {}
    void ShowDataCenter(CWnd*, CLNVDPSourceMgr&, const CString& name) override { m_dataCenter = name; }
    // Errors are collected instead of shown, so a test can check both their number and their text.
    void ShowError(CWnd*, const CString& text) override { m_errors.push_back(text); }

    // A test sets m_connection and m_filter as answers; the other two record what the library
    // passed in.
    CString m_connection, m_filter, m_seenFilter, m_dataCenter;
    std::vector<CString> m_errors;
};

TEST_F(ManagerTest, EmptyTextsOpenTheLibrarysDialogs)
{
    ScriptedUi ui;
    // From here an empty text opens a dialog; without a user interface the same call simply fails.
    VDPSetUserInterface(&ui);
    ui.m_connection = CPath("orders.csv");
    EXPECT_EQ(m_mgr.AddNewVDPConnect(CString()), 1);
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 3);

    ASSERT_TRUE(m_mgr.ChangeVDPSQLWhere(u"Total > 15"));
    ui.m_filter = u"Customer <> 'Bob'";
    ASSERT_TRUE(m_mgr.ChangeVDPSQLWhere(CString()));
    EXPECT_EQ(U8(ui.m_seenFilter), "Total > 15");  // the dialog starts from the current filter
    // The answer replaces the old filter. Customer <> 'Bob' alone keeps Ann and Zed; joined with
    // Total > 15 it would keep no one.
    EXPECT_EQ(m_mgr.GetVDPRecordCount(), 2);
    EXPECT_FALSE(m_mgr.ChangeVDPSQLOrder(CString()));  // cancelled
    EXPECT_EQ(U8(m_mgr.GetMainVDPSource()->GetExchangeFile()), Path("orders.csv"));
    m_mgr.ShowVDPDataCenter(u"x");
    EXPECT_EQ(U8(ui.m_dataCenter), "x");

    ui.m_connection = CPath("missing.csv");
    EXPECT_EQ(m_mgr.AddNewVDPConnect(CString()), 0);
    // The failed connection is reported once, and the cancelled sort dialog above added no error
    // of its own.
    ASSERT_EQ(ui.m_errors.size(), 1u);
    EXPECT_NE(U8(ui.m_errors[0]).find("missing.csv"), std::string::npos);
    // The library holds a pointer to ui, a local object, so it is taken back before ui goes out of
    // scope.
    VDPSetUserInterface(nullptr);
}

}  // namespace
