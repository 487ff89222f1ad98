#pragma once
// Runs another tool of the field (ogr2ogr, gdal_translate, ...) the way a
// test needs it: arguments passed as they are, without a shell, output
// kept for the failure message.
#include <sys/resource.h>

#include <string>
#include <vector>

struct TToolRun {
  int ExitCode = -1;
  // Standard output and error together.
  std::string Output;
  // What the tool's process used: times, and its peak resident size in
  // kilobytes (ru_maxrss).
  rusage Usage{};
};

// Args[0] is looked up on PATH. ExitCode is -1 when the tool could not be
// started at all.
TToolRun RunExternalTool(const std::vector<std::string>& args);
