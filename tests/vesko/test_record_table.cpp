// Record tables answer SQL as an ordinary table of the same values would, with and without
// the index that key lookups make, in memory and read from a file.
#include "public/detail/loaders.h"
#include "public/detail/recordstore.h"
#include "public/detail/sqlitedb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The last value repeats the first, so rows 1 and 15 share the key "5" and an equality lookup must
// find both, with the index as without it. "5", "05", " 5", "5.0" and "+5" differ as text but are
// close as numbers, which is where a wrong key comparison shows.
const std::vector<std::string>& KeyValues()
{
    static const std::vector<std::string> values = {
        "5", "05", " 5", "5.0", "5.5", "+5", "1e1", "10", "abc", "ABC", "", "-0", "-5", "12345678901234567890", "5",
    };
    return values;
}

// `where` is pasted into the SQL as it stands; `texts[i]` is bound to the parameter numbered i +
// 1.
struct QueryCase {
    const char* name;
    std::string where;              // over the column K
    std::vector<std::string> texts; // bound as the loaders bind values
};

// The same comparison comes in several forms because a bound value, a literal, a CAST and a
// collation each bring their own type or comparison rules. The "null" case must match nothing,
// since `K = NULL` is not true for any row.
const std::vector<QueryCase>& QueryCases()
{
    static const std::vector<QueryCase> cases = {
        {"bound_integer", "K = ?1", {"5"}},
        {"bound_real", "K = ?1", {"5.5"}},
        {"bound_text", "K = ?1", {"abc"}},
        {"bound_text_like_a_number", "K = ?1", {"05"}},
        {"bound_empty", "K = ?1", {""}},
        {"bound_long_digits", "K = ?1", {"12345678901234567890"}},
        {"literal_whole_real", "K = 5.0", {}},
        {"literal_text", "K = '5'", {}},
        {"cast_to_integer", "K = CAST('05' AS INTEGER)", {}},
        {"cast_to_real", "K = CAST('10' AS REAL)", {}},
        {"cast_to_text", "K = CAST(5 AS TEXT)", {}},
        {"no_case", "K = 'abc' COLLATE NOCASE", {}},
        {"null", "K = NULL", {}},
        {"is", "K IS 5", {}},
        {"in_list", "K IN (5, 'abc', 10)", {}},
        {"range", "K > 4 AND K < 6", {}},
        {"rowid", "rowid = ?1", {"3"}},
        {"rowid_as_text", "rowid = '2'", {}},
        {"rowid_outside", "rowid = 99 OR rowid = 0 OR rowid = -1", {}},
    };
    return cases;
}

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class RecordTableQuery : public ::testing::TestWithParam<QueryCase> {
protected:
    // Fills the record table `t` through the sink and the ordinary table `r` through INSERT, in
    // one loop. Equal order gives equal rowids in both, which the tests rely on because rowid is
    // part of the compared rows.
    void SetUp() override
    {
        m_db.Open(":memory:", true);
        vesko::TableSink sink(m_db, "t");
        sink.Begin({"K", "V"});
        m_db.Exec("CREATE TABLE r (K, V)");
        vesko::SqlStmt insert = m_db.Prepare("INSERT INTO r VALUES (?1, ?2)");
        int i = 0;
        for (const std::string& k : KeyValues()) {
            const std::string v = "v" + std::to_string(++i);
            const std::string_view row[] = {k, v};
            sink.Row(row);
            insert.BindValue(1, k);
            insert.BindValue(2, v);
            insert.Step();
            // SQLite refuses new bindings on a statement that has been stepped until it is reset.
            insert.Reset();
        }
    }

    // Runs the current case on one table and gives each row as rowid:K:V, so K = 'abc' gives
    // "9:abc:v9". Sorting by rowid keeps the comparison free of the scan order, which an index may
    // change.
    std::vector<std::string> Rows(const std::string& table)
    {
        const QueryCase& c = GetParam();
        vesko::SqlStmt st = m_db.Prepare("SELECT rowid, K, V FROM " + table + " WHERE " + c.where + " ORDER BY rowid");
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            st.BindValue(static_cast<int>(i + 1), c.texts[i]);
        std::vector<std::string> out;
        while (st.Step())
            out.push_back(std::string(st.Text(0)) + ":" + std::string(st.Text(1)) + ":" + std::string(st.Text(2)));
        return out;
    }

    vesko::SqlDb m_db;
};

TEST_P(RecordTableQuery, SameRowsAsAnOrdinaryTable)
{
    const std::vector<std::string> want = Rows("r");
    EXPECT_EQ(Rows("t"), want) << "without an index";
    // A null here would mean `t` is not a record table, and the comparison would prove nothing
    // about one.
    vesko::RecordStore* store = vesko::FindRecordTable(m_db, "t");
    ASSERT_NE(store, nullptr);
    store->MakeIndex(0);
    m_db.ClearCache();
    EXPECT_EQ(Rows("t"), want) << "with the index";
}

TEST_P(RecordTableQuery, SameRowsFromAFile)
{
    // The same values as delimited text, large enough to stay in a (spool) file.
    std::string text = "K,V\n";
    int i = 0;
    // The values go in unquoted, which works because none holds a comma, a quote or a line break.
    // The empty one gives the line ",v11".
    for (const std::string& k : KeyValues())
        text += k + ",v" + std::to_string(++i) + "\n";
    {
        // Lowers the threshold to 1 for this block only. The destructor sets it to 0 on every way
        // out, an exception included; `sink`, declared later, is destroyed before that.
        struct EveryTextLarge {
            EveryTextLarge() { vesko::SetRecordFileThreshold(1); }
            ~EveryTextLarge() { vesko::SetRecordFileThreshold(0); }
        } large;
        vesko::LoadOptions opt;
        opt.fileName = "keys.csv";
        opt.separator = ',';
        vesko::TableSink sink(m_db, "f");
        vesko::LoadDelimited(text, opt, sink);
    }
    vesko::RecordStore* store = vesko::FindRecordTable(m_db, "f");
    ASSERT_NE(store, nullptr);
    // Shows that the lowered threshold took effect; otherwise this test would repeat the one in
    // memory.
    EXPECT_FALSE(store->InMemory());
    const std::vector<std::string> want = Rows("r");
    EXPECT_EQ(Rows("f"), want) << "without an index";
    store->MakeIndex(0);
    m_db.ClearCache();
    EXPECT_EQ(Rows("f"), want) << "with the index";
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RecordTableQuery, ::testing::ValuesIn(QueryCases()),
                         [](const ::testing::TestParamInfo<QueryCase>& i) { return std::string(i.param.name); });

TEST(RecordTable, RecordsPastSixtyFourKilobytesKeepEarlierValues)
{
    vesko::SqlDb db;
    db.Open(":memory:", true);
    vesko::TableSink sink(db, "t");
    sink.Begin({"A", "B"});
    const std::string big(70000, 'x');
    // 70000 exceeds 65535, the largest 16-bit length. The long value stands once in each column,
    // with short records before and after, so a wrong offset or a moved buffer would spoil a
    // neighbour.
    const std::vector<std::vector<std::string>> rows = {{"a", "b"}, {big, "c"}, {"d", big + "y"}, {"", ""}};
    for (const auto& r : rows) {
        const std::string_view v[] = {r[0], r[1]};
        sink.Row(v);
    }
    vesko::SqlStmt st = db.Prepare("SELECT A, B FROM t ORDER BY rowid");
    for (const auto& r : rows) {
        ASSERT_TRUE(st.Step());
        EXPECT_EQ(st.Text(0), r[0]);
        EXPECT_EQ(st.Text(1), r[1]);
    }
    EXPECT_FALSE(st.Step());
    // The maxima are kept per column: 70000 from A in the second record, 70001 from B in the
    // third.
    EXPECT_EQ(sink.MaxLengths(), (std::vector<int>{70000, 70001}));
}

}  // namespace
