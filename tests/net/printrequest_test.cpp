// The print-request worker's steps around the program's document work: the template named
// after the data file, and where the data file ends for each outcome.
#include "printrequestworker.h"

#include "nettest_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(PrintRequestWorkerTest, TemplateNamedAfterTheDataFile)
{
    struct Case {
        const char16_t* data;
        const char16_t* tmpl;
    } const cases[] = {
        {u"/in/orders.txt", u"/in/orders.kbt"},
        {u"/in/x.txt.d/orders", u"/in/x.txt.d/orders.kbt"},
        {u"/in/a.b.csv", u"/in/a.b.kbt"},
        {u"/in/noext", u"/in/noext.kbt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplatePathForDataFile(c.data), CString(c.tmpl)) << CString(c.data).ToUtf8();
}

struct PrtHost : CPrintRequestHost {
    int nResult = resultPrinted;
    CString strTemplate;
    int PrintWithData(const CPrintItem&, const CString& strTmpl) override
    {
        strTemplate = strTmpl;
        return nResult;
    }
};

TEST(PrintRequestWorkerTest, EveryOutcomeEndsInArchiveOrError)
{
    ScopedTestLog log;
    PrtHost host;
    SetPrintRequestHost(&host);
    struct Case {
        int nResult;
        int nMove;
        const char* folder;  // where the file ends: "archive", "error" or "in"
        const char* logged;  // part of the log line, "" for none
    } const cases[] = {
        {CPrintRequestHost::resultPrinted, 1, "archive", ""},
        {CPrintRequestHost::resultTemplateNotOpen, 1, "error", "Failing: Print request: the template ["},
        {CPrintRequestHost::resultSwitchFailed, 1, "error", "could not be switched"},
        {CPrintRequestHost::resultPrintFailed, 1, "error", "failed."},
        {CPrintRequestHost::resultOwnData, 1, "in", "is the template's own data"},
        {CPrintRequestHost::resultPrinted, 0, "in", ""},
        {CPrintRequestHost::resultPrintFailed, 0, "in", "failed."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        TempFolder dir;
        std::filesystem::create_directories(dir / "in");
        const std::string data = dir / "in/jobs.csv";
        WriteText(data, "Name\nA\n");
        CPrintItem item;
        item.strDataFile = CString::FromUtf8(data);
        item.strArchiveFolder = CString::FromUtf8(dir / "archive/");
        item.strErrorFolder = CString::FromUtf8(dir / "error/");
        item.nMoveProcessedFile = c.nMove;
        host.nResult = c.nResult;
        const std::string before = log.Text();
        EXPECT_EQ(CPrintRequestWorker::ProcessRequest(item), 100);
        EXPECT_EQ(host.strTemplate.ToUtf8(), dir / "in/jobs.kbt");
        int nFiles = 0;
        for (const char* f : {"archive", "error", "in"}) {
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(dir / f, ec)) {
                ++nFiles;
                EXPECT_EQ(std::string(f), c.folder) << e.path();
                if (std::string(f) != "in") {
                    EXPECT_TRUE(e.path().filename().string().starts_with("jobs-(")) << e.path();
                }
            }
        }
        EXPECT_EQ(nFiles, 1);
        const std::string added = log.Text().substr(before.size());
        if (*c.logged)
            EXPECT_NE(added.find(c.logged), std::string::npos) << added;
        else
            EXPECT_EQ(added.find("Failing"), std::string::npos) << added;
        ++n;
    }
    SetPrintRequestHost(nullptr);
}

}  // namespace
