#include "document/TestLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "core/AppLog.h"
#include "support/TempDir.h"

namespace {

std::unique_ptr<TTempDir> LogDir;

class LogEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    LogDir = std::make_unique<TTempDir>();
    AppLog().FileName = TestLogFile().string();
  }
  void TearDown() override { LogDir.reset(); }
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new LogEnvironment);

}  // namespace

std::filesystem::path TestLogFile() { return LogDir->Path() / "debug.log"; }

std::string TestLogContents() {
  std::ifstream in(TestLogFile(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
