#include "ui_test_util.h"

#include <gtest/gtest.h>

namespace {
// The windows need the widget application before anything else makes a plain one.
class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new UiEnvironment);
}  // namespace

void PumpEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
}

bool RealDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") && qgetenv("QT_QPA_PLATFORM") == "xcb";
}
