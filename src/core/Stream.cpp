#include "core/Stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "core/Exceptions.h"

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (Write(buffer, count) != count) throw EInOutError("Stream write error");
}

void TStream::CopyFrom(TStream& source) {
  std::vector<char> Block(size_t{1} << 20);
  for (int64_t Read; (Read = source.Read(Block.data(), static_cast<int64_t>(Block.size()))) > 0;)
    WriteBuffer(Block.data(), Read);
}

namespace {

constexpr int64_t MaxPosition = std::numeric_limits<int64_t>::max();

}  // namespace

int64_t TStream::SeekTarget(int64_t offset, TSeekOrigin origin) const {
  int64_t Base = 0;
  if (origin == TSeekOrigin::Current) Base = Position();
  if (origin == TSeekOrigin::End) Base = Size();
  // Base is never negative, so only a positive offset can overflow.
  if (offset > 0 && Base > MaxPosition - offset)
    throw EInOutError("Seek beyond the largest stream position (" + std::to_string(Base) + " + " +
                      std::to_string(offset) + ")");
  const int64_t Target = Base + offset;
  if (Target < 0) throw EInOutError("Seek before the start of the stream (position " + std::to_string(Target) + ")");
  return Target;
}

int64_t TStream::WriteEnd(int64_t count) const {
  if (count > MaxPosition - Position())
    throw EInOutError("Write beyond the largest stream position (" + std::to_string(Position()) + " + " +
                      std::to_string(count) + ")");
  return Position() + count;
}

// ---------------------------------------------------------------------------

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || FPosition >= Size()) return 0;
  const int64_t N = std::min(count, Size() - FPosition);
  std::memcpy(buffer, FBytes.data() + FPosition, static_cast<size_t>(N));
  FPosition += N;
  return N;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const int64_t End = WriteEnd(count);
  if (End > Size()) Resize(End);
  std::memcpy(FBytes.data() + FPosition, buffer, static_cast<size_t>(count));
  FPosition += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  FPosition = SeekTarget(offset, origin);
  return FPosition;
}

void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0) throw EInOutError("Invalid stream size " + std::to_string(newSize));
  Resize(newSize);
  FPosition = std::min(FPosition, newSize);
}

void TMemoryStream::Resize(int64_t newSize) {
  if (newSize > MaxSize)
    throw EInOutError("A memory stream cannot grow to " + std::to_string(newSize) + " bytes (at most " +
                      std::to_string(MaxSize) + ")");
  try {
    FBytes.resize(static_cast<size_t>(newSize));
  } catch (const std::bad_alloc&) {
    throw EInOutError("Out of memory growing a memory stream to " + std::to_string(newSize) + " bytes");
  }
}

void TMemoryStream::Clear() {
  FBytes.clear();
  FPosition = 0;
}

// ---------------------------------------------------------------------------

namespace {

const char* ModeText(TFileMode mode) {
  switch (mode) {
    case TFileMode::Create:
      return "wb+";
    case TFileMode::OpenRead:
      return "rb";
    case TFileMode::OpenReadWrite:
      return "rb+";
  }
  return "rb";
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

bool RegularFileExists(const std::filesystem::path& fileName) {
  std::error_code Error;
  const std::filesystem::file_status Status = std::filesystem::status(fileName, Error);
  if (Status.type() == std::filesystem::file_type::regular) return true;
  if (!std::filesystem::exists(Status)) return false;
  if (Status.type() == std::filesystem::file_type::directory)
    throw EDPSFile("File " + Quoted(fileName) + " is a folder");
  throw EDPSFile("File " + Quoted(fileName) + " is not a regular file");
}

TFileStream::TFileStream(const std::filesystem::path& fileName, TFileMode mode)
    : FFileName(fileName), FWritable(mode != TFileMode::OpenRead) {
  const char* Action = mode == TFileMode::Create ? "Cannot create file " : "Cannot open file ";
  std::error_code Error;
  if (mode != TFileMode::Create && !std::filesystem::exists(fileName, Error))
    throw EDPSFileNotExists("File " + Quoted(fileName) + " does not exist");
  // A folder opens fine with stdio on Linux and only fails at the first read.
  if (std::filesystem::is_directory(fileName, Error)) throw EInOutError(Action + Quoted(fileName) + ": it is a folder");
  FFile = std::fopen(fileName.c_str(), ModeText(mode));
  if (!FFile) throw EInOutError(Action + Quoted(fileName) + ": " + std::strerror(errno));
  struct stat Info {};
  if (fstat(fileno(FFile), &Info) != 0) {
    const int Reason = errno;
    std::fclose(FFile);
    throw EInOutError(Action + Quoted(fileName) + ": " + std::strerror(Reason));
  }
  FSize = Info.st_size;
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

void TFileStream::Fail(const char* action) const {
  throw EInOutError(std::string(action) + " " + Quoted(FFileName) + ": " + std::strerror(errno));
}

std::FILE* TFileStream::File() const {
  if (!FFile) throw EInOutError("File " + Quoted(FFileName) + " is closed");
  return FFile;
}

// stdio needs a positioning call between reading and writing.
void TFileStream::SwitchTo(TLastOp op) {
  if (FLastOp != TLastOp::None && FLastOp != op) fseeko(File(), 0, SEEK_CUR);
  FLastOp = op;
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  SwitchTo(TLastOp::Read);
  const size_t N = std::fread(buffer, 1, static_cast<size_t>(count), File());
  if (N < static_cast<size_t>(count) && std::ferror(FFile)) Fail("Cannot read file");
  FPosition += static_cast<int64_t>(N);
  return static_cast<int64_t>(N);
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  if (!FWritable) throw EInOutError("File " + Quoted(FFileName) + " is open for reading only");
  WriteEnd(count);
  SwitchTo(TLastOp::Write);
  const auto N = static_cast<int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), File()));
  if (N < count) Fail("Cannot write file");
  FPosition += N;
  FSize = std::max(FSize, FPosition);
  return N;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t Target = SeekTarget(offset, origin);
  if (fseeko(File(), Target, SEEK_SET) != 0) Fail("Cannot seek in file");
  FLastOp = TLastOp::None;
  FPosition = Target;
  return Target;
}

void TFileStream::SetSize(int64_t newSize) {
  if (!FWritable) throw EInOutError("File " + Quoted(FFileName) + " is open for reading only");
  if (newSize < 0) throw EInOutError("Invalid stream size " + std::to_string(newSize));
  Flush();
  if (ftruncate(fileno(File()), newSize) != 0) Fail("Cannot resize file");
  FSize = newSize;
  Seek(std::min(FPosition, newSize), TSeekOrigin::Beginning);
}

void TFileStream::Flush() {
  if (std::fflush(File()) != 0) Fail("Cannot write file");
}

void TFileStream::Sync() {
  Flush();
  if (fsync(fileno(FFile)) != 0) Fail("Cannot write file");
}

void TFileStream::Close() {
  std::FILE* Closing = File();
  FFile = nullptr;
  if (std::fclose(Closing) != 0) Fail("Cannot close file");
}
