// Text drawing and timers need a QGuiApplication; the tests of this folder
// share one, headless.
#include "support/GuiEnvironment.h"

namespace {
const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TGuiEnvironment);
}
