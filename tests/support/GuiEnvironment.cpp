/*
 * Sets the Qt platform to offscreen unless one is already set, then creates the application.
 */
#include "support/GuiEnvironment.h"

#include <cstdlib>

void TGuiEnvironment::SetUp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  FApp = std::make_unique<QGuiApplication>(FArgc, FArgv);
}

void TGuiEnvironment::TearDown() { FApp.reset(); }
