// The window tests share the library's own application object and free it
// at the end, as a host's last FreeOverlay does.
#include <gtest/gtest.h>

#include "windows/ApplicationHost.h"

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
  void SetUp() override { EnsureApplication(); }
  void TearDown() override { ReleaseOwnApplication(); }
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace
