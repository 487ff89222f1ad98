/*
 * Mounts a tmpfs capped at the given bytes on a fresh temporary folder, and no failure throws. A
 * failed mkdtemp leaves the path empty, which the destructor checks before it removes anything.
 */
#include "support/SmallFileSystem.h"

#include <sys/mount.h>

#include <cstdlib>
#include <string>

TSmallFileSystem::TSmallFileSystem(size_t bytes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zev-disk-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return;
  FPath = pattern;
  const std::string options = "size=" + std::to_string(bytes);
  FMounted = mount("tmpfs", FPath.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TSmallFileSystem::~TSmallFileSystem() {
  if (FMounted) umount(FPath.c_str());
  std::error_code ignored;
  if (!FPath.empty()) std::filesystem::remove_all(FPath, ignored);
}
