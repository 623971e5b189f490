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

