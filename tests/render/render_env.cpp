#include "dc.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

namespace {
// Qt needs its application object for fonts and images.
class RenderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        GdiEnsureApplication();
        // The colour depth of the screen stand-in; the environment may have read another DC's.
        CImageDC screen(1, 1);
        FOGetGlobalResources().m_nBitsPerPixel = screen.GetDeviceCaps(BITSPIXEL);
    }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new RenderEnvironment);
}  // namespace
