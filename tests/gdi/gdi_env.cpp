#include "gdiobj.h"

#include <gtest/gtest.h>

namespace {
// Qt needs its application object for fonts and images.
class GdiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GdiEnsureApplication(); }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new GdiEnvironment);
}  // namespace

// Fontconfig keeps one-time allocations for the life of the process; CTest may run this
// program without the suppressions file, so the leak checker learns them here as well.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libdbus\n";
}
