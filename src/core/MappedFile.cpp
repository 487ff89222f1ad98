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

[[noreturn]] void Fail(const char* Action, const std::filesystem::path& FileName, const std::string& Reason) {
  throw EInOutError(std::string(Action) + " \"" + FileName.string() + "\": " + Reason);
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

TMappedFile::TMappedFile(const std::filesystem::path& FileName) {
  const TDescriptor File{open(FileName.c_str(), O_RDONLY | O_CLOEXEC)};
  if (File.Handle < 0) Fail("Cannot open file", FileName, std::strerror(errno));
  struct stat Info {};
  if (fstat(File.Handle, &Info) != 0) Fail("Cannot open file", FileName, std::strerror(errno));
  if (S_ISDIR(Info.st_mode)) Fail("Cannot open file", FileName, "it is a folder");
  if (!S_ISREG(Info.st_mode)) Fail("Cannot open file", FileName, "it is not a regular file");
  FSize = static_cast<size_t>(Info.st_size);
  if (FSize == 0) return;
  void* Data = mmap(nullptr, FSize, PROT_READ, MAP_PRIVATE, File.Handle, 0);
  if (Data == MAP_FAILED) Fail("Cannot map file", FileName, std::strerror(errno));
  // Only a hint: read ahead, and drop what lies behind.
  madvise(Data, FSize, MADV_SEQUENTIAL);
  FData = static_cast<const char*>(Data);
}

TMappedFile::~TMappedFile() {
  if (FData) munmap(const_cast<char*>(FData), FSize);
}

void TMappedFile::Release(const char* Position) {
  static const auto PageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  if (!FData || Position < FData || Position > FData + FSize) return;
  const size_t End = static_cast<size_t>(Position - FData) / PageSize * PageSize;
  if (End <= FReleased) return;
  madvise(const_cast<char*>(FData) + FReleased, End - FReleased, MADV_DONTNEED);
  FReleased = End;
}
