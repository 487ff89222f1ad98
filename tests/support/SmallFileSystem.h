#pragma once
// A small memory file system (tmpfs) mounted on a fresh folder, for tests of
// full disks; unmounted and removed when the object goes. Mounting needs
// the right to mount (root): without it Mounted() is false and the test
// should skip.
#include <cstddef>
#include <filesystem>

class TSmallFileSystem {
public:
  explicit TSmallFileSystem(size_t bytes);
  ~TSmallFileSystem();
  TSmallFileSystem(const TSmallFileSystem&) = delete;
  TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;

  bool Mounted() const { return FMounted; }
  const std::filesystem::path& Path() const { return FPath; }

private:
  std::filesystem::path FPath;
  bool FMounted = false;
};
