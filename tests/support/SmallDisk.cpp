/*
 * Creates a temporary folder and mounts on it a tmpfs capped at the requested number of bytes. A
 * refused mount does not throw; the error text is stored for a skip message instead. Fill uses up
 * the space, and the destructor detaches the mount and removes the folder.
 */
#include "support/SmallDisk.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

TSmallDisk::TSmallDisk(size_t bytes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zev-disk-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  FPath = pattern;
  const std::string options = "size=" + std::to_string(bytes);
  FMounted = mount("tmpfs", FPath.c_str(), "tmpfs", 0, options.c_str()) == 0;
  if (!FMounted) FReason = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
}

TSmallDisk::~TSmallDisk() {
  // Detached even while a failed test still holds a file open there.
  if (FMounted) umount2(FPath.c_str(), MNT_DETACH);
  std::error_code ec;
  // The error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(FPath, ec);
}

void TSmallDisk::Fill() const {
  std::FILE* f = std::fopen((FPath / "filler").c_str(), "wb");
  if (!f) throw std::runtime_error("cannot create the filler file");
  const std::vector<char> block(4096, 'x');
  // Unbuffered, so the last partial block is written as far as it goes.
  std::setvbuf(f, nullptr, _IONBF, 0);
  // Writes 4096-byte blocks until one comes short; only ENOSPC as the cause counts as a full disk.
  while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
  }
  const bool full = errno == ENOSPC;
  std::fclose(f);
  if (!full) throw std::runtime_error("the small disk did not fill up");
}
