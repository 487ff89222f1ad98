#pragma once
// The scratch folder of a harness that imports files: made once per run
// under the system's temporary folder, holding the log, and removed when
// the run ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/AppLog.h"

inline std::filesystem::path& ImportFuzzFolder() {
  static std::filesystem::path folder;
  return folder;
}

inline void MakeImportFuzzFolder(const std::string& harness) {
  namespace fs = std::filesystem;
  ImportFuzzFolder() = fs::temp_directory_path() / ("zev-" + harness + "-fuzz-" + std::to_string(getpid()));
  fs::create_directories(ImportFuzzFolder());
  AppLog().FileName = (ImportFuzzFolder() / "debug.log").string();
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(ImportFuzzFolder(), ignored);
  });
}
