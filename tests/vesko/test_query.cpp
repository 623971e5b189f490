// Filters, sorting and queries on a loaded source; record and field access.
#include "vesko_fixture.h"

namespace {

// Each test starts from the same four records, Ann, Bob, Cid and Dee, written to a fresh
// people.csv and loaded into m_src. The tests then change the filter, sort or query of m_src and
// compare the records it holds afterwards, mostly through Column, which joins one field of the
// current records. Records and fields are counted from 0 and the header line is not a record, so
// Ann is record 0 although her Id is 1.
class QueryTest : public VeskoTest {
protected:
    void SetUp() override
    {
        VeskoTest::SetUp();
        Write("people.csv",
              "Id,Name,City,Age\n"
              "1,Ann,Oslo,34\n"
              "2,Bob,Rome,27\n"
              "3,Cid,Oslo,41\n"
              "4,Dee,Lima,19\n");
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on an
        // open source.
        ASSERT_TRUE(Open(m_src, CPath("people.csv"))) << U8(m_src.GetLastError());
    }

    // Follows the current filter, sort and query, not the file. A field that is not found reads as
    // empty in each record, so four records would give ",,,", while no records give an empty
    // string.
    std::string Column(const char* field)
    {
        std::string out;
        for (int r = 0; r < m_src.GetRecordCount(); ++r)
            out += (r ? "," : "") + U8(m_src.GetItemRecord(r, CString(field)));
        return out;
    }

    CLNVDPSource m_src;
};

TEST_F(QueryTest, RecordsAndFieldsByIndexAndName)
{
    EXPECT_EQ(m_src.GetDbAutoType(), VDP_AUTO_FILE);
    EXPECT_EQ(U8(m_src.GetTableName()), "people");
    ASSERT_EQ(m_src.GetFieldCount(), 4);
    EXPECT_EQ(m_src.GetFieldIndex(u"City"), 2);
    EXPECT_EQ(m_src.GetFieldIndex(u"city"), 2);  // without regard to case when no exact match
    EXPECT_EQ(m_src.GetFieldIndex(u"Zip"), -1);
    EXPECT_EQ(U8(m_src.GetItemRecord(2, 1)), "Cid");
    EXPECT_EQ(U8(m_src.GetItemRecord(2, CString(u"Age"))), "41");
    // Outside the records or fields: empty.
    EXPECT_EQ(U8(m_src.GetItemRecord(4, 0)), "");
    EXPECT_EQ(U8(m_src.GetItemRecord(-1, 0)), "");
    EXPECT_EQ(U8(m_src.GetItemRecord(0, 4)), "");
    EXPECT_EQ(U8(m_src.GetItemRecord(0, CString(u"Zip"))), "");
}

TEST_F(QueryTest, FilterSortAndQueryAreSql)
{
    ASSERT_TRUE(m_src.ChangeSQLWhere(u"City = 'Oslo'"));
    EXPECT_EQ(Column("Name"), "Ann,Cid");

    // The filter set before stays in force: the sort reorders Ann and Cid and does not bring Bob
    // and Dee back.
    ASSERT_TRUE(m_src.ChangeSQLOrder(u"Name DESC"));
    EXPECT_EQ(Column("Name"), "Cid,Ann");
    EXPECT_EQ(U8(m_src.GetFirstSortFieldName()), "Name");

    // An empty text clears the filter here, while ChangeSQLWhere refuses one.
    ASSERT_TRUE(m_src.SetSQLWhere(CString()));
    // "age" still finds the field Age, and true sorts downwards.
    ASSERT_TRUE(m_src.ChangeSQLOrder(CString(u"age"), true));  // a checked field, quoted
    EXPECT_EQ(Column("Name"), "Cid,Ann,Bob,Dee");  // text order of "41","34","27","19"

    // The query's result takes the place of the table, so the fields are now City and N, and the
    // sort by Age set above does not disturb the query's own order.
    ASSERT_TRUE(m_src.ChangeSQLTable(u"SELECT City, count(*) AS N FROM people GROUP BY City ORDER BY City"));
    ASSERT_EQ(m_src.GetFieldCount(), 2);
    EXPECT_EQ(Column("City"), "Lima,Oslo,Rome");
    EXPECT_EQ(Column("N"), "1,2,1");
}

TEST_F(QueryTest, RefusedTextsKeepThePreviousQuery)
{
    // Two of four records pass (34 and 41), so a refusal that dropped the filter or the records
    // would show in the count.
    ASSERT_TRUE(m_src.ChangeSQLWhere(u"Age > 30"));
    ASSERT_EQ(m_src.GetRecordCount(), 2);
    const char16_t* refused[] = {
        u"1); DROP TABLE people; --",  // a second statement
        u"NoSuchField = 1",            // not valid SQL for the table
    };
    for (const char16_t* text : refused) {
        EXPECT_FALSE(m_src.ChangeSQLWhere(text)) << CString(text);
        EXPECT_FALSE(m_src.GetLastError().IsEmpty());
        EXPECT_EQ(U8(m_src.GetSQLWhere()), "Age > 30");
        EXPECT_EQ(m_src.GetRecordCount(), 2);
    }
    EXPECT_FALSE(m_src.ChangeCustSQL(u"DELETE FROM people"));
    EXPECT_FALSE(m_src.ChangeCustSQL(u"SELECT 1; SELECT 2"));
    EXPECT_FALSE(m_src.ChangeSQLOrder(CString(u"Nope"), false));
    // One count covers the three refusals above: none of them replaced the filtered records.
    EXPECT_EQ(m_src.GetRecordCount(), 2);
    // The table is still whole.
    ASSERT_TRUE(m_src.SetSQLWhere(CString()));
    // The filter has to be cleared first, since a count of 2 could not show whether Bob and Dee
    // are still in the table.
    EXPECT_EQ(m_src.GetRecordCount(), 4);
}

TEST_F(QueryTest, EmptyTextWithoutUserInterfaceChangesNothing)
{
    EXPECT_FALSE(m_src.ChangeSQLWhere(CString()));
    EXPECT_FALSE(m_src.ChangeSQLOrder(CString()));
    EXPECT_FALSE(m_src.ChangeSQLTable(CString()));
    EXPECT_EQ(m_src.GetRecordCount(), 4);
}

TEST_F(QueryTest, PartOfTheRecordsAndTheSqlText)
{
    // Records 1 and 2, counted from 0, are those with Id 2 and 3.
    ASSERT_TRUE(m_src.GetAllData(1, 2));
    EXPECT_EQ(Column("Id"), "2,3");
    EXPECT_NE(U8(m_src.GetSQL()).find("FROM \"people\""), std::string::npos);
    ASSERT_TRUE(m_src.GetAllData());
    EXPECT_EQ(m_src.GetRecordCount(), 4);
}

TEST_F(QueryTest, ClosingDropsTheRecords)
{
    m_src.Close();
    EXPECT_FALSE(m_src.IsOpen());
    EXPECT_EQ(m_src.GetRecordCount(), 0);
    EXPECT_EQ(m_src.GetFieldCount(), 0);
    EXPECT_FALSE(m_src.GetAllData());
    // After Close, GetAllData fails until Connect has opened the source again; no path is given a
    // second time.
    ASSERT_TRUE(m_src.Connect(true));
    ASSERT_TRUE(m_src.GetAllData());
    EXPECT_EQ(m_src.GetRecordCount(), 4);
}

TEST_F(QueryTest, ExportedTextAndWorkbookReadBack)
{
    // Leaves Ann, Cid and Dee, so three records read back show that the exports follow the filter.
    ASSERT_TRUE(m_src.ChangeSQLWhere(u"City <> 'Rome'"));
    ASSERT_TRUE(m_src.ExportData2Text(CPath("out.csv"))) << U8(m_src.GetLastError());
    ASSERT_TRUE(m_src.ExportData2Excel(CPath("out.xlsx"))) << U8(m_src.GetLastError());
    EXPECT_FALSE(m_src.ExportData2Excel(CPath("out.xls")));
    for (const char* name : {"out.csv", "out.xlsx"}) {
        CLNVDPSource back;
        ASSERT_TRUE(Open(back, CPath(name))) << U8(back.GetLastError());
        ASSERT_EQ(back.GetRecordCount(), 3) << name;
        EXPECT_EQ(U8(back.GetItemRecord(2, CString(u"Name"))), "Dee") << name;
        EXPECT_EQ(U8(back.GetItemRecord(1, CString(u"Age"))), "41") << name;
    }
}

// Query texts a user types: those read back their records, the others are refused with the
// reason, and the records before stay.
TEST_F(QueryTest, QueryTextsReadTheirRecordsOrSayWhyNot)
{
    const std::string notQuery = ": only one SELECT statement that reads records can be used here.";
    struct Case {
        const char16_t* text;
        const char* values;  // of the first field, when the text is taken
        std::string error;   // else the reason given
    };
    // Blanks and comments before the first word are skipped, and its case does not matter. A
    // comment that never ends leaves no first word, so that error names none. WITH may begin a
    // query, so the DELETE behind it is refused with a different reason.
    const Case cases[] = {
        {u"-- the older\nSELECT Name FROM people WHERE Age > 30", "Ann,Cid", ""},
        {u"/* Oslo */ select Name FROM people WHERE City = 'Oslo'", "Ann,Cid", ""},
        {u"  WITH r AS (SELECT Name FROM people WHERE City = 'Rome') SELECT Name FROM r", "Bob", ""},
        {u"VALUES ('x'), ('y')", "x,y", ""},
        {u"DELETE FROM people", nullptr, "The text is not a query (it starts with DELETE)" + notQuery},
        {u"/* no end SELECT Name FROM people", nullptr, "The text is not a query" + notQuery},
        {u"PRAGMA table_info(people)", nullptr, "The text is not a query (it starts with PRAGMA)" + notQuery},
        {u"WITH r AS (SELECT 1) DELETE FROM people", nullptr, "table people may not be modified"},
        {u"SELECT Name FROM people; SELECT 2", nullptr, "Only one SQL statement may be given."},
        {u"SELECT Nope FROM people", nullptr, "no such column: Nope"},
    };
    for (const Case& c : cases) {
        const bool taken = m_src.ChangeCustSQL(c.text);
        if (c.values) {
            ASSERT_TRUE(taken) << CString(c.text) << ": " << U8(m_src.GetLastError());
            std::string values;
            for (int r = 0; r < m_src.GetRecordCount(); ++r)
                values += (r ? "," : "") + U8(m_src.GetItemRecord(r, 0));
            EXPECT_EQ(values, c.values) << CString(c.text);
        } else {
            EXPECT_FALSE(taken) << CString(c.text);
            EXPECT_EQ(U8(m_src.GetLastError()), "The query on \"" + Path("people.csv") + "\" failed: " + c.error)
                << CString(c.text);
        }
        // Unlike the filter, sort and table calls, this one accepts an empty text and returns to
        // the whole table, so each case starts from the same four records.
        ASSERT_TRUE(m_src.ChangeCustSQL(CString()));
        EXPECT_EQ(m_src.GetRecordCount(), 4);
    }
}

}  // namespace
