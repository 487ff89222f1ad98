// The streams: a program of writes, reads, seeks and resizes runs on a
// memory stream and on a file stream, each beside a plain model of what the
// stream promises. A refused operation must raise the stream error and
// change nothing.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "core/Stream.h"

namespace {

constexpr int64_t MaxPosition = std::numeric_limits<int64_t>::max();
// Writes that would really need more memory or disk than this are not run:
// they are valid, only too large for a fuzzing run.
constexpr int64_t AffordableEnd = int64_t{1} << 20;

struct TModel {
  std::vector<uint8_t> Bytes;
  int64_t Position = 0;
  int64_t Size() const { return static_cast<int64_t>(Bytes.size()); }
};

// Offsets near the interesting limits, chosen by the program.
int64_t Offset(TFuzzInput& in) {
  static constexpr int64_t Specials[] = {0,
                                         1,
                                         -1,
                                         MaxPosition,
                                         MaxPosition - 1,
                                         std::numeric_limits<int64_t>::min(),
                                         TMemoryStream::MaxSize,
                                         TMemoryStream::MaxSize - 1,
                                         int64_t{1} << 40,
                                         -(int64_t{1} << 40),
                                         AffordableEnd};
  const uint8_t kind = in.Byte();
  // Near a special value, wrapping around at the 64-bit ends.
  if (kind < 16)
    return static_cast<int64_t>(static_cast<uint64_t>(Specials[kind % std::size(Specials)]) +
                                static_cast<uint64_t>(static_cast<int8_t>(in.Byte())));
  if (kind < 32) return static_cast<int64_t>(in.Bits(8));
  return static_cast<int8_t>(in.Byte()) * 16 + static_cast<int8_t>(kind);
}

// The position a seek reaches, or -1 when it must be refused.
int64_t SeekTarget(const TModel& m, int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == TSeekOrigin::Beginning ? 0 : origin == TSeekOrigin::Current ? m.Position : m.Size();
  if (offset > 0 && base > MaxPosition - offset) return -1;
  return base + offset < 0 ? -1 : base + offset;
}

void CheckSame(TStream& s, const TModel& m) {
  FUZZ_CHECK(s.Position() == m.Position);
  FUZZ_CHECK(s.Size() == m.Size());
}

// Runs the program on `s`. A file stream refuses positions the file system
// cannot hold, so for it only seeks within the affordable range are run,
// besides those that overflow, which no stream may accept.
void Run(TFuzzInput in, TStream& s, bool isFile) {
  TModel m;
  for (int step = 0; step < 64 && !in.Empty(); ++step) {
    switch (in.Byte() % 5) {
      case 0: {  // write
        const std::vector<uint8_t> bytes = in.Bytes(in.Byte());
        const int64_t count = static_cast<int64_t>(bytes.size());
        if (count == 0) break;
        const bool overflows = m.Position > MaxPosition - count;
        const int64_t end = overflows ? -1 : m.Position + count;
        if (!overflows && end > AffordableEnd && !(end > TMemoryStream::MaxSize && !isFile)) break;
        const bool written = Succeeds<EInOutError>([&] { s.WriteBuffer(bytes.data(), count); });
        FUZZ_CHECK(written == (!overflows && (isFile || end <= TMemoryStream::MaxSize)));
        if (written) {
          if (end > m.Size()) m.Bytes.resize(static_cast<size_t>(end));
          std::memcpy(m.Bytes.data() + m.Position, bytes.data(), bytes.size());
          m.Position = end;
        }
        break;
      }
      case 1: {  // read
        const int64_t count = in.Byte();
        std::vector<uint8_t> buffer(static_cast<size_t>(count));
        const int64_t got = s.Read(buffer.data(), count);
        const int64_t expected = m.Position >= m.Size() ? 0 : std::min(count, m.Size() - m.Position);
        FUZZ_CHECK(got == expected);
        if (got > 0) FUZZ_CHECK(std::memcmp(buffer.data(), m.Bytes.data() + m.Position, got) == 0);
        m.Position += got;
        break;
      }
      case 2: {  // seek
        const auto origin = static_cast<TSeekOrigin>(in.Byte() % 3);
        const int64_t offset = Offset(in);
        const int64_t target = SeekTarget(m, offset, origin);
        if (isFile && target > AffordableEnd) break;
        int64_t reached = -1;
        const bool moved = Succeeds<EInOutError>([&] { reached = s.Seek(offset, origin); });
        FUZZ_CHECK(moved == (target >= 0));
        if (moved) {
          FUZZ_CHECK(reached == target);
          m.Position = target;
        }
        break;
      }
      case 3: {  // resize
        int64_t size = Offset(in);
        if (size > AffordableEnd && size <= TMemoryStream::MaxSize) size %= AffordableEnd;
        if (isFile && size > AffordableEnd) break;
        const bool resized = Succeeds<EInOutError>([&] { s.SetSize(size); });
        FUZZ_CHECK(resized == (size >= 0 && (isFile || size <= TMemoryStream::MaxSize)));
        if (resized) {
          m.Bytes.resize(static_cast<size_t>(size));
          m.Position = std::min(m.Position, size);
        }
        break;
      }
      default: {  // the whole contents
        const int64_t at = m.Position;
        s.SetPosition(0);
        std::vector<uint8_t> all(m.Bytes.size());
        FUZZ_CHECK(s.Read(all.data(), m.Size()) == m.Size());
        FUZZ_CHECK(all == m.Bytes);
        s.SetPosition(at);
        break;
      }
    }
    CheckSame(s, m);
  }
}

std::filesystem::path ScratchFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchFile = std::filesystem::temp_directory_path() / ("zev-stream-fuzz-" + std::to_string(getpid()) + ".bin");
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove(ScratchFile, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream memory;
  Run(TFuzzInput(data, size), memory, false);
  TFileStream file(ScratchFile, TFileMode::Create);
  Run(TFuzzInput(data, size), file, true);
  return 0;
}
