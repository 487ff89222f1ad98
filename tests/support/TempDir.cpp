/*
 * Creates a unique folder through mkdtemp, which replaces the XXXXXX with unique characters. On
 * destruction the folder is removed with everything in it, and errors are swallowed through the
 * error code.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zev-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  FPath = pattern;
}

TTempDir::~TTempDir() {
  std::error_code ec;
  std::filesystem::remove_all(FPath, ec);
}

std::filesystem::path TTempDir::WriteFile(std::string_view name, std::string_view contents) const {
  const std::filesystem::path file = FPath / name;
  std::ofstream out(file, std::ios::binary);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // Checked after the write, so a failure either to open or to write throws.
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}
