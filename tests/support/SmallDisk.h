#pragma once
// A small file system of its own (tmpfs) mounted on a fresh temporary
// folder, for saves that must meet a full disk. Mounting needs root; where
// it is refused, Mounted() is false and Reason() says why, for GTEST_SKIP.
#include <cstddef>
#include <filesystem>
#include <string>

class TSmallDisk {
public:
  explicit TSmallDisk(size_t bytes);
  ~TSmallDisk();
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  bool Mounted() const { return FMounted; }
  const std::string& Reason() const { return FReason; }
  const std::filesystem::path& Path() const { return FPath; }
  // Takes every byte left with one more file, so the next write fails with
  // "No space left on device".
  void Fill() const;

private:
  std::filesystem::path FPath;
  bool FMounted = false;
  std::string FReason;
};
