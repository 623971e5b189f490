// The wait cursor shows while an object is saved to or loaded from its own file, and is put
// back on every way out, a failing transfer included.
#include "archive.h"
#include "exception.h"
#include "shape/founknown.h"
#include "support/foglobals.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Each begin must be matched by an end, so 0 means the cursor is back and 1 means it is showing.
int g_nWaitDepth = 0;
// Counts upwards only. A depth of 0 would also hold if the hooks had not been called at all, so
// the tests check this too.
int g_nWaitBegins = 0;

void WcBegin()
{
    ++g_nWaitDepth;
    ++g_nWaitBegins;
}
void WcEnd() { --g_nWaitDepth; }

// Notes the wait cursor's state while it is archived; throws when asked to.
class WcObject : public FOIUnknown {
public:
    void Serialize(CArchive& ar) override
    {
        // Noted before the throw, so that a failing transfer still tells whether the cursor was
        // showing.
        nDepthInside = g_nWaitDepth;
        if (bThrow)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        if (ar.IsStoring())
            ar << nValue;
        else
            ar >> nValue;
    }
    int nValue = 7;
    // The hooks do not lead to -1, so a value left there means Serialize did not run.
    int nDepthInside = -1;
    bool bThrow = false;
};

class WaitCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both counters are globals and would carry over from the test before.
        g_nWaitDepth = g_nWaitBegins = 0;
        FOGetWindowServiceHooks().pfnBeginWaitCursor = &WcBegin;
        FOGetWindowServiceHooks().pfnEndWaitCursor = &WcEnd;
    }
    void TearDown() override
    {
        FOGetWindowServiceHooks().pfnBeginWaitCursor = nullptr;
        FOGetWindowServiceHooks().pfnEndWaitCursor = nullptr;
    }
    TempFolder folder;
};

TEST_F(WaitCursor, ShowsDuringSaveAndLoadAndEndsAfter)
{
    const CString strPath = CString::FromUtf8(folder / "object.bin");
    WcObject saved;
    ASSERT_TRUE(saved.SaveToFile(strPath));
    EXPECT_EQ(saved.nDepthInside, 1);
    EXPECT_EQ(g_nWaitDepth, 0);

    WcObject loaded;
    // The default is already 7; without this the check below would pass with nothing loaded.
    loaded.nValue = 0;
    ASSERT_TRUE(loaded.LoadFromFile(strPath));
    EXPECT_EQ(loaded.nValue, 7);
    EXPECT_EQ(g_nWaitDepth, 0);
    EXPECT_EQ(g_nWaitBegins, 2);
}

TEST_F(WaitCursor, EndsWhenTheTransferThrows)
{
    const CString strPath = CString::FromUtf8(folder / "object.bin");
    WcObject failing;
    failing.bThrow = true;
    EXPECT_FALSE(failing.SaveToFile(strPath));
    EXPECT_EQ(failing.nDepthInside, 1);
    EXPECT_EQ(g_nWaitDepth, 0);

    // Serialize throws before it reads, so these two bytes are not looked at there.
    std::ofstream(folder / "bad.bin") << "xy";
    WcObject reading;
    reading.bThrow = true;
    EXPECT_FALSE(reading.LoadFromFile(CString::FromUtf8(folder / "bad.bin")));
    EXPECT_EQ(g_nWaitDepth, 0);
    // One begin from the failed save and one from the failed load.
    EXPECT_EQ(g_nWaitBegins, 2);
}

}  // namespace
