// The window tests need widgets: they make a QApplication of their own, off
// screen, as a host with windows does; the library then uses it.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    static char name[] = "window-tests";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    static int argc = 3;
    FApplication = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { FApplication.reset(); }

private:
  std::unique_ptr<QApplication> FApplication;
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace
