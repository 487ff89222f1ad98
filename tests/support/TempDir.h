#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
#include <filesystem>
#include <string_view>

class TTempDir {
public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  // Writes `contents` to Path()/name and returns the full path.
  std::filesystem::path WriteFile(std::string_view name, std::string_view contents) const;

private:
  std::filesystem::path FPath;
};
