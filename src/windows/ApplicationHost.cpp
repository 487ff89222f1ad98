#include "windows/ApplicationHost.h"

#include <QApplication>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QApplication>& OwnApplication() {
  static std::unique_ptr<QApplication> application;
  return application;
}

bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

// An application made by the library goes before Qt's own libraries unload.
__attribute__((destructor)) void ReleaseOwnApplication() { OwnApplication().reset(); }

}  // namespace

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  if (!HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "zevAveveve";
  static char* argv[] = {name, nullptr};
  OwnApplication() = std::make_unique<QApplication>(argc, argv);
}
