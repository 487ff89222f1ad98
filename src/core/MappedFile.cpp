/*
 * Maps a whole regular file read-only and privately for sequential reading, and lets the reader
 * hand back pages it has passed through Release. The constructor opens, checks and maps the file
 * and raises EInOutError on any failure. It closes the descriptor it opened on every exit.
 */
#include "core/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/Exceptions.h"

namespace {

[[noreturn]] void Fail(const char* action, const std::filesystem::path& fileName, const std::string& reason) {
  throw EInOutError(std::string(action) + " \"" + fileName.string() + "\": " + reason);
}

// Closes the descriptor when the constructor is done with it; the mapping
// does not need it.
struct TDescriptor {
  int Handle;
  ~TDescriptor() {
    if (Handle >= 0) close(Handle);
  }
};

}  // namespace

TMappedFile::TMappedFile(const std::filesystem::path& fileName) {
  const TDescriptor File{open(fileName.c_str(), O_RDONLY | O_CLOEXEC)};
  if (File.Handle < 0) Fail("Cannot open file", fileName, std::strerror(errno));
  struct stat Info {};
  if (fstat(File.Handle, &Info) != 0) Fail("Cannot open file", fileName, std::strerror(errno));
  if (S_ISDIR(Info.st_mode)) Fail("Cannot open file", fileName, "it is a folder");
  if (!S_ISREG(Info.st_mode)) Fail("Cannot open file", fileName, "it is not a regular file");
  FSize = static_cast<size_t>(Info.st_size);
  // An empty file stays unmapped with FData null, since mmap refuses a length of 0.
  if (FSize == 0) return;
  void* Data = mmap(nullptr, FSize, PROT_READ, MAP_PRIVATE, File.Handle, 0);
  if (Data == MAP_FAILED) Fail("Cannot map file", fileName, std::strerror(errno));
  // Only a hint: read ahead, and drop what lies behind.
  madvise(Data, FSize, MADV_SEQUENTIAL);
  FData = static_cast<const char*>(Data);
}

TMappedFile::~TMappedFile() {
  if (FData) munmap(const_cast<char*>(FData), FSize);
}

void TMappedFile::Release(const char* position) {
  static const auto PageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  if (!FData || position < FData || position > FData + FSize) return;
  // Rounds down to a page start. With 4096-byte pages, offset 10000 gives 8192, so a page that has
  // only partly been read is kept.
  const size_t End = static_cast<size_t>(position - FData) / PageSize * PageSize;
  if (End <= FReleased) return;
  // FReleased only grows, so each range is advised once.
  madvise(const_cast<char*>(FData) + FReleased, End - FReleased, MADV_DONTNEED);
  FReleased = End;
}
