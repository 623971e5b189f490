// The task file written and read back, checked with xmllint: order, escaping, the Enable
// element of disabled tasks, the defaults of missing elements and ISO dates.
#include "schedulerqueue.h"

#include "../support/tempfolder.h"

#include "nqxml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Returns what xmllint prints for the expression. The expression stands in single quotes for the
// shell and so must not contain one itself. An unreadable file or a path without a match gives no
// output and thus an empty string.
std::string TfXPath(const std::string& file, const std::string& xpath)
{
    const std::string command = "xmllint --xpath '" + xpath + "' '" + file + "' 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    // xmllint ends its output with a line feed, which would spoil exact comparisons; line feeds at
    // the end of the value itself go with it.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

std::unique_ptr<CSchedulerTask> TfTask(const char16_t* name, BOOL bDisabled)
{
    auto t = std::make_unique<CSchedulerTask>();
    t->m_strName = name;
    t->m_bDisabled = bDisabled;
    return t;
}

TEST(TaskFileTest, RoundTripKeepsOrderEscapesMarkupAndTheDisabledFlag)
{
    TempFolder dir;
    const std::string file = dir / "WorkFlowTask.xml";
    CSchedulerQueueList queues;
    // The comma makes both steps one loop body: the queue is added first, then named through
    // back().
    for (const char16_t* name : {u"Second <b> & \"c\"", u"First", u"Empty"})
        queues.push_back(std::make_unique<CSchedulerQueue>()), queues.back()->m_strQueueName = name;
    queues[0]->m_strMonitorFolder = u"/data/in & out";
    queues[0]->m_bAllOldFile = TRUE;
    queues[0]->AddTask(TfTask(u"t<2>", TRUE));
    queues[0]->AddTask(TfTask(u"t1", FALSE));
    // Taken after both tasks were added, and refers to "t<2>", the first one: tasks keep the order
    // in which they were added.
    CSchedulerTask& t = *queues[0]->m_tasks[0];
    t.m_strIncludeTrigger = u"*.txt;*.csv";
    t.m_nSplitUsed = 1;
    t.m_nSplitSize = 250;
    t.m_nTime = 1766000000;
    t.m_date = COleDateTime(2026, 12, 17, 15, 20, 5);
    queues[1]->AddTask(TfTask(u"only", FALSE));
    ASSERT_TRUE(SaveSchedulerTaskFile(CString::FromUtf8(file), queues));
    ASSERT_EQ(queues.size(), 3u);  // saving keeps the list

    // xmllint resolves the escapes, so getting the name back with <, & and quotes intact shows
    // that they were written as valid XML.
    EXPECT_EQ(TfXPath(file, "string(/Scheduler/Queues/Queue[1]/QueueName)"), "Second <b> & \"c\"");
    EXPECT_EQ(TfXPath(file, "string(/Scheduler/Queues/Queue[2]/QueueName)"), "First");
    EXPECT_EQ(TfXPath(file, "count(/Scheduler/Queues/Queue[3]/*)"), "7");  // no Task element
    // The element holds the disabled flag despite its name: the task made with TRUE has 1, the
    // other has 0.
    EXPECT_EQ(TfXPath(file, "string(/Scheduler/Queues/Queue[1]/Task[1]/Enable)"), "1");
    EXPECT_EQ(TfXPath(file, "string(/Scheduler/Queues/Queue[1]/Task[2]/Enable)"), "0");
    EXPECT_EQ(TfXPath(file, "string(/Scheduler/Queues/Queue[1]/Task[1]/Date)"), "2026-12-17T15:20:05");
    EXPECT_EQ(TfXPath(file, "string(/Scheduler/Queues/Queue[1]/Task[1]/Time)"), "1766000000");
    // Asks for the children by position, which XPath counts from 1, so a missing, additional or
    // swapped element among the first 16 changes the joined text.
    std::string names;
    for (int i = 1; i <= 16; ++i)
        names += TfXPath(file, "name(/Scheduler/Queues/Queue[1]/Task[1]/*[" + std::to_string(i) + "])") + " ";
    EXPECT_EQ(names, "Type Name Enable Comment Client TaskFile Argument IncludeTrigger ExcludeTrigger Priority Date "
                     "Time EndDate Frequency SplitUsed SplitSize ");
    EXPECT_NE(ReadText(file).find("xmlns:xsi="), std::string::npos);

    // Loaded into a new list and compared with the original, so both directions are covered:
    // xmllint has judged the written file, this judges the reader.
    CSchedulerQueueList back;
    ASSERT_TRUE(LoadSchedulerTaskFile(CString::FromUtf8(file), back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0]->m_strQueueName, queues[0]->m_strQueueName);
    EXPECT_EQ(back[1]->m_strQueueName, CString(u"First"));
    EXPECT_EQ(back[0]->m_strMonitorFolder, CString(u"/data/in & out"));
    EXPECT_TRUE(back[0]->m_bAllOldFile);
    EXPECT_EQ(back[0]->m_nState, 0);
    ASSERT_EQ(back[0]->m_tasks.size(), 2u);
    const CSchedulerTask& r = *back[0]->m_tasks[0];
    EXPECT_EQ(r.m_strName, CString(u"t<2>"));
    EXPECT_TRUE(r.m_bDisabled);
    EXPECT_FALSE(back[0]->m_tasks[1]->m_bDisabled);
    EXPECT_EQ(r.m_strIncludeTrigger, CString(u"*.txt;*.csv"));
    EXPECT_EQ(r.m_nSplitUsed, 1);
    EXPECT_EQ(r.m_nSplitSize, 250);
    EXPECT_EQ(r.m_nTime, 1766000000);
    EXPECT_TRUE(r.m_date == COleDateTime(2026, 12, 17, 15, 20, 5));
    EXPECT_EQ(r.GetFilter(), nullptr);  // loaded queues are stopped
    EXPECT_TRUE(back[2]->m_tasks.empty());
}

TEST(TaskFileTest, MissingElementsReadTheirDefaults)
{
    TempFolder dir;
    const std::string file = dir / "WorkFlowTask.xml";
    // The task lacks most elements, and three of those present test the reader: a date in regional
    // form, an end date that is no date and a priority that is no number.
    WriteText(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Scheduler><Queues><Queue><QueueName>Q</QueueName>"
                    "<Task><Name>bare</Name><Date>12/17/2026 3:20:05 PM</Date><EndDate>no date</EndDate>"
                    "<Priority>x</Priority></Task></Queue></Queues></Scheduler>");
    CSchedulerQueueList queues;
    ASSERT_TRUE(LoadSchedulerTaskFile(CString::FromUtf8(file), queues));
    ASSERT_EQ(queues.size(), 1u);
    EXPECT_TRUE(queues[0]->m_bAllOldFile);  // missing: 1
    ASSERT_EQ(queues[0]->m_tasks.size(), 1u);
    const CSchedulerTask& t = *queues[0]->m_tasks[0];
    EXPECT_EQ(t.m_nSplitSize, 1000);
    // Text that is not a number reads as 0 and does not make the load fail.
    EXPECT_EQ(t.m_nPriority, 0);
    EXPECT_FALSE(t.m_bDisabled);
    EXPECT_EQ(t.m_nSplitUsed, 0);
    EXPECT_TRUE(t.m_date == COleDateTime(2026, 12, 17, 15, 20, 5));  // the regional form still reads
    // Unreadable text leaves the date without a valid status; it does not become some default day.
    EXPECT_NE(t.m_endDate.GetStatus(), COleDateTime::valid);

    CSchedulerQueueList none;
    // A file that does not exist and one whose elements are not closed both return false, and the
    // list passed in stays empty.
    EXPECT_FALSE(LoadSchedulerTaskFile(CString::FromUtf8(dir / "missing.xml"), none));
    WriteText(dir / "bad.xml", "<Scheduler><Queues>");
    EXPECT_FALSE(LoadSchedulerTaskFile(CString::FromUtf8(dir / "bad.xml"), none));
    EXPECT_TRUE(none.empty());
}

// Every task date of a table of calendar days is written and read back as the same day and
// second; a day no calendar has reads as no date.
TEST(TaskFileTest, TaskDatesOfEveryCalendarDayComeBackUnchanged)
{
    struct Day {
        int y, m, d, h, mi, s;
        const char* text;
    };
    // The days sit where date arithmetic tends to slip. 1600, 2000 and 2400 are leap years, 1900
    // and 2100 are not. 1899-12-30 is day zero of an OLE date and the evening before it is
    // negative: 18:00 on 1899-12-29 is -1.75. The two 02:30 times in 2026 fall in the hour that
    // Central European clocks skip in March and repeat in October.
    const Day days[] = {
        {1900, 2, 28, 0, 0, 0, "1900-02-28T00:00:00"},    {1900, 3, 1, 23, 59, 59, "1900-03-01T23:59:59"},
        {1999, 12, 31, 23, 59, 59, "1999-12-31T23:59:59"}, {2000, 1, 1, 0, 0, 0, "2000-01-01T00:00:00"},
        {2000, 2, 29, 12, 0, 0, "2000-02-29T12:00:00"},    {2023, 2, 28, 6, 7, 8, "2023-02-28T06:07:08"},
        {2024, 2, 29, 0, 0, 1, "2024-02-29T00:00:01"},     {2024, 12, 31, 0, 0, 0, "2024-12-31T00:00:00"},
        {2026, 3, 29, 2, 30, 0, "2026-03-29T02:30:00"},    {2026, 10, 25, 2, 30, 0, "2026-10-25T02:30:00"},
        {2026, 4, 30, 9, 0, 0, "2026-04-30T09:00:00"},     {2026, 12, 31, 23, 59, 59, "2026-12-31T23:59:59"},
        {2027, 1, 1, 0, 0, 0, "2027-01-01T00:00:00"},      {2100, 2, 28, 0, 0, 0, "2100-02-28T00:00:00"},
        {2100, 3, 1, 0, 0, 0, "2100-03-01T00:00:00"},      {2400, 2, 29, 0, 0, 0, "2400-02-29T00:00:00"},
        {1600, 2, 29, 0, 0, 0, "1600-02-29T00:00:00"},     {1899, 12, 30, 0, 0, 0, "1899-12-30T00:00:00"},
        {1899, 12, 29, 18, 0, 0, "1899-12-29T18:00:00"},   {9999, 12, 31, 23, 59, 59, "9999-12-31T23:59:59"},
    };
    TempFolder dir;
    const std::string file = dir / "WorkFlowTask.xml";
    CSchedulerQueueList queues;
    queues.push_back(std::make_unique<CSchedulerQueue>());
    for (const Day& d : days) {
        auto t = TfTask(u"t", FALSE);
        t->m_date = COleDateTime(d.y, d.m, d.d, d.h, d.mi, d.s);
        // The end date gets the same value, so both date elements are tested with the whole table.
        t->m_endDate = t->m_date;
        // Checked before saving, so a day that COleDateTime itself refuses is not mistaken for an
        // error of the file.
        ASSERT_EQ(t->m_date.GetStatus(), COleDateTime::valid) << d.text;
        queues[0]->AddTask(std::move(t));
    }
    ASSERT_TRUE(SaveSchedulerTaskFile(CString::FromUtf8(file), queues));
    CSchedulerQueueList back;
    ASSERT_TRUE(LoadSchedulerTaskFile(CString::FromUtf8(file), back));
    ASSERT_EQ(back.size(), 1u);
    // An ASSERT, since the loop below uses the index of days for the loaded tasks as well.
    ASSERT_EQ(back[0]->m_tasks.size(), std::size(days));
    for (std::size_t i = 0; i < std::size(days); ++i) {
        const Day& d = days[i];
        SCOPED_TRACE(d.text);
        // XPath counts from 1 and the table from 0, so task i is Task[i + 1].
        const std::string path = "string(/Scheduler/Queues/Queue[1]/Task[" + std::to_string(i + 1) + "]/";
        // The text in the file is compared too: an error that writing and reading made in opposite
        // directions would cancel out in the values alone.
        EXPECT_EQ(TfXPath(file, path + "Date)"), d.text);
        for (const COleDateTime* p : {&back[0]->m_tasks[i]->m_date, &back[0]->m_tasks[i]->m_endDate}) {
            ASSERT_EQ(p->GetStatus(), COleDateTime::valid);
            EXPECT_EQ((std::vector<int>{p->GetYear(), p->GetMonth(), p->GetDay(), p->GetHour(), p->GetMinute(),
                                        p->GetSecond()}),
                      (std::vector<int>{d.y, d.m, d.d, d.h, d.mi, d.s}));
        }
    }
    // In turn: 29 February in three years that are not leap years, 31 April, month 13 and hour 24.
    // They must be refused, not carried over into the next day, month or year.
    for (const char* text : {"1900-02-29T00:00:00", "2100-02-29T00:00:00", "2023-02-29T00:00:00",
                             "2026-04-31T00:00:00", "2026-13-01T00:00:00", "2026-12-31T24:00:00"}) {
        EXPECT_NE(ParseSchedulerDate(CString::FromUtf8(text)).GetStatus(), COleDateTime::valid) << text;
    }
}

}  // namespace
