// The preview's printer list over the spooler: a queue made for the test is listed with its
// device URI; a server that cannot be reached lists nothing.
#include "../support/free_port.h"
#include "support/fopreviewpagelist.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string PpU8(const CString& s) { return s.ToUtf8(); }

// The first match wins; -1 means the name is not listed.
int PpIndexOf(const CStringArray& names, const char* pszName)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (PpU8(names[i]) == pszName)
            return static_cast<int>(i);
    return -1;
}

TEST(PreviewPrinters, AQueueIsListedWithItsDeviceUri)
{
    const char* pszServer = std::getenv("CUPS_SERVER");
    // Both variables are needed before lpadmin runs, so without a private server the test adds no
    // queue anywhere.
    if (!pszServer || !std::getenv("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    const std::string server = pszServer;
    // The -v URI and the -L text are what FillPrinters should return as port and location.
    const std::string add = "lpadmin -h '" + server + "' -p peritest -v file:///dev/null -L 'Room 4' -E";
    ASSERT_EQ(std::system(add.c_str()), 0);

    FOPreviewPageList list;
    const int nCount = list.FillPrinters();
    // The queue is removed before the checks, because a failing ASSERT would return early and
    // leave it on the server.
    const std::string remove = "lpadmin -h '" + server + "' -x peritest";
    std::system(remove.c_str());

    EXPECT_EQ(nCount, list.m_nPrinterCount);
    EXPECT_EQ(list.m_arPrinterNames.GetSize(), nCount);
    EXPECT_EQ(list.m_arShareNames.GetSize(), nCount);
    EXPECT_EQ(list.m_arLocations.GetSize(), nCount);
    // The index found in the names is used on the other lists, so their lengths have to match.
    ASSERT_EQ(list.m_arPorts.GetSize(), nCount);
    const int i = PpIndexOf(list.m_arPrinterNames, "peritest");
    ASSERT_GE(i, 0);
    EXPECT_EQ(PpU8(list.m_arPorts[i]), "file:///dev/null");
    EXPECT_EQ(PpU8(list.m_arLocations[i]), "Room 4");

    // The queue is gone once removed.
    FOPreviewPageList again;
    again.FillPrinters();
    EXPECT_EQ(PpIndexOf(again.m_arPrinterNames, "peritest"), -1);
}

TEST(PreviewPrinters, NoServerGivesEmptyLists)
{
    // A port just found free has no listener, so the connection is refused.
    const int nPort = FreePort();
    ASSERT_GT(nPort, 0);
    const std::string server = "127.0.0.1:" + std::to_string(nPort);
    cupsSetServer(server.c_str());
    FOPreviewPageList list;
    const int nCount = list.FillPrinters();
    // The server setting outlives this call, so it goes back to the default before a check can
    // fail.
    cupsSetServer(nullptr);
    EXPECT_EQ(nCount, 0);
    EXPECT_EQ(list.m_nPrinterCount, 0);
    EXPECT_EQ(list.m_arPrinterNames.GetSize(), 0);
    EXPECT_EQ(list.m_arPorts.GetSize(), 0);
}

}  // namespace
