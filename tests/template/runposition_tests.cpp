// The position of a record within its run of equal values follows the main source's records
// when they change under a run it remembers.
#include "express/pxexpressdata.h"
#include "../support/u8text.h"
#include "manager/extabmodelmanager.h"
#include "public/vdpsource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

struct RunCase {
    const char* name;
    const char* data;                             // K,V records
    const char* filter;                           // before the run is found; "" none
    const char* before;                           // the position of record 2 then
    // Returns true when the change took effect. The test stops there otherwise, because an
    // unchanged source would make the second position meaningless.
    std::function<bool(CLNVDPSourceMgr&, const std::string& dir)> change;
    const char* after;                            // the position of record 2 after the change
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RunPosition : public ::testing::TestWithParam<RunCase> {
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "runpos-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder, so it needs the
        // writable buffer of tmpl, and the name is copied only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        VDPSetUserDataFolder(CString::FromUtf8(m_dir + "/userdata"));
    }
    void TearDown() override
    {
        // The user data folder is reset before the directory it pointed into is removed.
        VDPSetUserDataFolder(CString());
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string m_dir;
};

void WriteData(const std::string& path, const char* records)
{
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // source opens it.
    std::ofstream(path, std::ios::binary) << "K,V\n" << records;
}

TEST_P(RunPosition, IsFoundAgainAfterTheRecordsChange)
{
    const RunCase& c = GetParam();
    WriteData(m_dir + "/data.csv", c.data);
    CExtTabModelManager tmpl;
    CLNVDPSourceMgr& sources = tmpl.GetSourceManager();
    ASSERT_EQ(sources.AddNewVDPConnect(CString::FromUtf8(m_dir + "/data.csv")), 1) << U8(sources.GetLastError());
    if (*c.filter) {
        ASSERT_TRUE(sources.ChangeVDPSQLWhere(CString::FromUtf8(c.filter))) << U8(sources.GetLastError());
    }
    auto* pos = new CPXExpressFieldPos;
    pos->SetName(u"Pos");
    pos->m_strField = u"K";
    // The manager is given the expression, and pos stays in use only while tmpl lives.
    tmpl.GetExpressManager().SetExpression(u"Pos", pos);

    tmpl.SetCurrentSheet(2);
    // Records count from 0, so 2 is the third. This first call also makes the expression find a
    // run, which the change below then makes outdated.
    EXPECT_EQ(U8(pos->Compute(2)), c.before);
    ASSERT_TRUE(c.change(sources, m_dir)) << U8(sources.GetLastError());
    tmpl.SetCurrentSheet(2);
    EXPECT_EQ(U8(pos->Compute(2)), c.after);
}

// Record 2 is A,5, the last of three equal K values, hence 000003-000003. Ordered by V, the
// records become those of kInterleaved, where A,5 is last and record 2 is A,3, a run of one.
const char* const kRuns = "A,1\nA,3\nA,5\nB,2\nB,4\n";
const char* const kInterleaved = "A,1\nB,2\nA,3\nB,4\nA,5\n";

// In the filter case, V <> 3 leaves A1 A2 A4 C5 and V <> 2 leaves A1 B3 A4 C5. Record 2 is A4 both
// times, but its run shrinks from three records to one.
INSTANTIATE_TEST_SUITE_P(
    Changes, RunPosition,
    ::testing::Values(
        RunCase{"sort", kRuns, "", "000003-000003",
                [](CLNVDPSourceMgr& m, const std::string&) { return m.ChangeVDPSQLOrder(u"V") != FALSE; },
                "000001-000001"},
        // The same number of records, record 2 and the ends of its old run alike.
        RunCase{"filter", "A,1\nA,2\nB,3\nA,4\nC,5\n", "V <> 3", "000003-000003",
                [](CLNVDPSourceMgr& m, const std::string&) { return m.ChangeVDPSQLWhere(u"V <> 2") != FALSE; },
                "000001-000001"},
        RunCase{"query", kRuns, "", "000003-000003",
                [](CLNVDPSourceMgr& m, const std::string&) {
                    return m.ChangeVDPSQLTable(u"SELECT * FROM data ORDER BY V") != FALSE;
                },
                "000001-000001"},
        RunCase{"file_read_again", kRuns, "", "000003-000003",
                [](CLNVDPSourceMgr& m, const std::string& dir) {
                    // The same path gets new contents, so the source has to connect and read again
                    // before the change can show.
                    WriteData(dir + "/data.csv", kInterleaved);
                    return m.VDPConnectMainDB() == 1 && m.GetMainAllData() == 1;
                },
                "000001-000001"},
        RunCase{"another_main_source", kRuns, "", "000003-000003",
                [](CLNVDPSourceMgr& m, const std::string& dir) {
                    WriteData(dir + "/other.csv", kInterleaved);
                    return m.AddNewVDPConnect(CString::FromUtf8(dir + "/other.csv")) == 1;
                },
                "000001-000001"},
        RunCase{"nothing_changed", kRuns, "", "000003-000003",
                [](CLNVDPSourceMgr&, const std::string&) { return true; }, "000003-000003"}),
    [](const ::testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

}  // namespace
