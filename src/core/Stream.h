#pragma once
// Byte streams: an abstract stream with a memory and a file implementation.
// Reading past the end reads fewer bytes (possibly none); what those bytes
// mean is the business of TByteReader (ByteStream.h).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

enum class TSeekOrigin { Beginning, Current, End };

class TStream {
public:
  virtual ~TStream() = default;

  // Copies up to Count bytes from the position on and answers how many.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Writes Count bytes at the position (growing the stream) and answers how
  // many were written.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Moves the position and answers it; a position before the start, or
  // beyond the largest 64-bit one, raises EInOutError. One past the end is
  // allowed (a later write fills the gap with zeros).
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t Position() const = 0;
  virtual int64_t Size() const = 0;
  // Cuts or extends (with zeros) the stream; the position stays unless it
  // lay beyond the new end, in which case it moves to the end.
  virtual void SetSize(int64_t newSize) = 0;

  void SetPosition(int64_t newPosition) { Seek(newPosition, TSeekOrigin::Beginning); }
  // Write that raises EInOutError unless every byte was written.
  void WriteBuffer(const void* buffer, int64_t count);
  // Writes what Source holds from its position to its end, in blocks.
  void CopyFrom(TStream& source);

protected:
  // Position that a seek would reach; raises EInOutError before the start
  // or when the sum leaves the 64-bit range.
  int64_t SeekTarget(int64_t offset, TSeekOrigin origin) const;
  // Position after writing Count bytes here; raises EInOutError when that
  // leaves the 64-bit range.
  int64_t WriteEnd(int64_t count) const;
};

class TMemoryStream : public TStream {
public:
  // The largest size a memory stream grows to. Item blocks and records count
  // their bytes in 32 bits, so a write beyond this comes from a damaged
  // offset; it raises EInOutError instead of asking for the memory.
  static constexpr int64_t MaxSize = int64_t{1} << 32;

  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : FBytes(std::move(bytes)) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Position() const override { return FPosition; }
  int64_t Size() const override { return static_cast<int64_t>(FBytes.size()); }
  void SetSize(int64_t newSize) override;

  const std::vector<uint8_t>& Bytes() const { return FBytes; }
  void Clear();

private:
  void Resize(int64_t newSize);

  std::vector<uint8_t> FBytes;
  int64_t FPosition = 0;
};

enum class TFileMode {
  Create,        // create, or truncate an existing file; read and write
  OpenRead,      // existing file, read only
  OpenReadWrite  // existing file, read and write, kept as it is
};

// Whether a regular file (a link to one included) stands at FileName: false
// when nothing does; something else, a folder or a device, raises EDPSFile
// that says what it is ("is a folder", "is not a regular file").
bool RegularFileExists(const std::filesystem::path& fileName);

// A buffered file. Opening a missing file raises EDPSFileNotExists; any
// other failure to open raises EInOutError naming the file and the reason,
// as does a read or write that the system refuses (a full disk: "No space
// left on device"). The position and size are kept here rather than asked of the system, since
// record readers ask for both before every field they check.
class TFileStream : public TStream {
public:
  TFileStream(const std::filesystem::path& fileName, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Position() const override { return FPosition; }
  int64_t Size() const override { return FSize; }
  void SetSize(int64_t newSize) override;

  // Hands buffered bytes to the system; raises EInOutError when that fails
  // (a full disk shows here rather than silently at closing).
  void Flush();
  // Flush, then waits until the system has the bytes on the disk.
  void Sync();
  // Closes the file, raising EInOutError when the system reports a failure
  // (some file systems report a write error only here). Any later use of
  // the stream raises EInOutError; the destructor closes unchecked.
  void Close();
  const std::filesystem::path& FileName() const { return FFileName; }

private:
  enum class TLastOp { None, Read, Write };
  void SwitchTo(TLastOp op);
  [[noreturn]] void Fail(const char* action) const;
  std::FILE* File() const;

  std::filesystem::path FFileName;
  std::FILE* FFile = nullptr;
  bool FWritable = false;
  TLastOp FLastOp = TLastOp::None;
  int64_t FPosition = 0;
  int64_t FSize = 0;
};
