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

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Write(Buffer, Count) != Count) throw EInOutError("Stream write error");
}

void TStream::CopyFrom(TStream& Source) {
  std::vector<char> Block(size_t{1} << 20);
  for (int64_t Read; (Read = Source.Read(Block.data(), static_cast<int64_t>(Block.size()))) > 0;)
    WriteBuffer(Block.data(), Read);
}

namespace {

constexpr int64_t MaxPosition = std::numeric_limits<int64_t>::max();

}  // namespace

int64_t TStream::SeekTarget(int64_t Offset, TSeekOrigin Origin) const {
  int64_t Base = 0;
  if (Origin == TSeekOrigin::Current) Base = Position();
  if (Origin == TSeekOrigin::End) Base = Size();
  // Base is never negative, so only a positive offset can overflow.
  if (Offset > 0 && Base > MaxPosition - Offset)
    throw EInOutError("Seek beyond the largest stream position (" + std::to_string(Base) + " + " +
                      std::to_string(Offset) + ")");
  const int64_t Target = Base + Offset;
  if (Target < 0) throw EInOutError("Seek before the start of the stream (position " + std::to_string(Target) + ")");
  return Target;
}

int64_t TStream::WriteEnd(int64_t Count) const {
  if (Count > MaxPosition - Position())
    throw EInOutError("Write beyond the largest stream position (" + std::to_string(Position()) + " + " +
                      std::to_string(Count) + ")");
  return Position() + Count;
}

// ---------------------------------------------------------------------------

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0 || FPosition >= Size()) return 0;
  const int64_t N = std::min(Count, Size() - FPosition);
  std::memcpy(Buffer, FBytes.data() + FPosition, static_cast<size_t>(N));
  FPosition += N;
  return N;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  const int64_t End = WriteEnd(Count);
  if (End > Size()) Resize(End);
  std::memcpy(FBytes.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition += Count;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  FPosition = SeekTarget(Offset, Origin);
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) throw EInOutError("Invalid stream size " + std::to_string(NewSize));
  Resize(NewSize);
  FPosition = std::min(FPosition, NewSize);
}

void TMemoryStream::Resize(int64_t NewSize) {
  if (NewSize > MaxSize)
    throw EInOutError("A memory stream cannot grow to " + std::to_string(NewSize) + " bytes (at most " +
                      std::to_string(MaxSize) + ")");
  try {
    FBytes.resize(static_cast<size_t>(NewSize));
  } catch (const std::bad_alloc&) {
    throw EInOutError("Out of memory growing a memory stream to " + std::to_string(NewSize) + " bytes");
  }
}

void TMemoryStream::Clear() {
  FBytes.clear();
  FPosition = 0;
}

// ---------------------------------------------------------------------------

namespace {

const char* ModeText(TFileMode Mode) {
  switch (Mode) {
    case TFileMode::Create:
      return "wb+";
    case TFileMode::OpenRead:
      return "rb";
    case TFileMode::OpenReadWrite:
      return "rb+";
  }
  return "rb";
}

std::string Quoted(const std::filesystem::path& Path) { return "\"" + Path.string() + "\""; }

}  // namespace

bool RegularFileExists(const std::filesystem::path& FileName) {
  std::error_code Error;
  const std::filesystem::file_status Status = std::filesystem::status(FileName, Error);
  if (Status.type() == std::filesystem::file_type::regular) return true;
  if (!std::filesystem::exists(Status)) return false;
  if (Status.type() == std::filesystem::file_type::directory)
    throw EDPSFile("File " + Quoted(FileName) + " is a folder");
  throw EDPSFile("File " + Quoted(FileName) + " is not a regular file");
}

TFileStream::TFileStream(const std::filesystem::path& FileName, TFileMode Mode)
    : FFileName(FileName), FWritable(Mode != TFileMode::OpenRead) {
  const char* Action = Mode == TFileMode::Create ? "Cannot create file " : "Cannot open file ";
  std::error_code Error;
  if (Mode != TFileMode::Create && !std::filesystem::exists(FileName, Error))
    throw EDPSFileNotExists("File " + Quoted(FileName) + " does not exist");
  // A folder opens fine with stdio on Linux and only fails at the first read.
  if (std::filesystem::is_directory(FileName, Error)) throw EInOutError(Action + Quoted(FileName) + ": it is a folder");
  FFile = std::fopen(FileName.c_str(), ModeText(Mode));
  if (!FFile) throw EInOutError(Action + Quoted(FileName) + ": " + std::strerror(errno));
  struct stat Info {};
  if (fstat(fileno(FFile), &Info) != 0) {
    const int Reason = errno;
    std::fclose(FFile);
    throw EInOutError(Action + Quoted(FileName) + ": " + std::strerror(Reason));
  }
  FSize = Info.st_size;
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

void TFileStream::Fail(const char* Action) const {
  throw EInOutError(std::string(Action) + " " + Quoted(FFileName) + ": " + std::strerror(errno));
}

std::FILE* TFileStream::File() const {
  if (!FFile) throw EInOutError("File " + Quoted(FFileName) + " is closed");
  return FFile;
}

// stdio needs a positioning call between reading and writing.
void TFileStream::SwitchTo(TLastOp Op) {
  if (FLastOp != TLastOp::None && FLastOp != Op) fseeko(File(), 0, SEEK_CUR);
  FLastOp = Op;
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  SwitchTo(TLastOp::Read);
  const size_t N = std::fread(Buffer, 1, static_cast<size_t>(Count), File());
  if (N < static_cast<size_t>(Count) && std::ferror(FFile)) Fail("Cannot read file");
  FPosition += static_cast<int64_t>(N);
  return static_cast<int64_t>(N);
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  if (!FWritable) throw EInOutError("File " + Quoted(FFileName) + " is open for reading only");
  WriteEnd(Count);
  SwitchTo(TLastOp::Write);
  const auto N = static_cast<int64_t>(std::fwrite(Buffer, 1, static_cast<size_t>(Count), File()));
  if (N < Count) Fail("Cannot write file");
  FPosition += N;
  FSize = std::max(FSize, FPosition);
  return N;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int64_t Target = SeekTarget(Offset, Origin);
  if (fseeko(File(), Target, SEEK_SET) != 0) Fail("Cannot seek in file");
  FLastOp = TLastOp::None;
  FPosition = Target;
  return Target;
}

void TFileStream::SetSize(int64_t NewSize) {
  if (!FWritable) throw EInOutError("File " + Quoted(FFileName) + " is open for reading only");
  if (NewSize < 0) throw EInOutError("Invalid stream size " + std::to_string(NewSize));
  Flush();
  if (ftruncate(fileno(File()), NewSize) != 0) Fail("Cannot resize file");
  FSize = NewSize;
  Seek(std::min(FPosition, NewSize), TSeekOrigin::Beginning);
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
