#include "support/ExternalTool.h"

#include <gtest/gtest.h>

// The helper the import tests start GDAL's tools with: arguments reach the
// tool unchanged (no shell splits them), output and exit code come back.
TEST(ExternalTool, PassesArgumentsUnchangedAndReturnsOutputAndExitCode) {
  const TToolRun Run = RunExternalTool({"sh", "-c", "printf '%s|' \"$0\" \"$1\"; exit 3", "a b", "c;d"});
  EXPECT_EQ(Run.ExitCode, 3);
  EXPECT_EQ(Run.Output, "a b|c;d|");
  EXPECT_EQ(RunExternalTool({"zev-no-such-tool-here"}).ExitCode, -1);
}
