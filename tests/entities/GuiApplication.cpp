// Text and fonts need a QGuiApplication; these tests share one, headless.
#include "support/GuiEnvironment.h"

namespace {
const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TGuiEnvironment);
}
