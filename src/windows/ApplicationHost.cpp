#include "windows/ApplicationHost.h"

#include <QApplication>
#include <cstdlib>

namespace {

// A plain pointer: it must not be destroyed by exit handlers in an order
// that Qt does not expect.
QApplication* OwnApplication = nullptr;

bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

}  // namespace

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  if (!HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "zevAveveve";
  static char* argv[] = {name, nullptr};
  OwnApplication = new QApplication(argc, argv);
}

void ReleaseOwnApplication() {
  delete OwnApplication;
  OwnApplication = nullptr;
}
