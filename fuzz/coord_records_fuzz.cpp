// The coordinate records: parameters, system and map coordinate block, read
// from their bytes and from a coordinate file, which may hold text instead.
// Every byte has a field, so a record read and written again gives the same
// bytes; a record is read
// exactly when its bytes are all there; a refused coordinate file leaves
// the caller's system as it was.
//
// Input: one byte choosing the record, then its bytes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "core/ByteStream.h"
#include "projection/CoordRecords.h"
#include "projection/CoordSysLibrary.h"
#include "projection/CoordSysText.h"

namespace {

using TBytes = std::vector<uint8_t>;

std::filesystem::path ScratchFile;

template <class TRecord>
void CheckRecord(const TBytes& data) {
  // From exactly its bytes.
  TRecord record;
  const bool made = Succeeds<EReadError>([&] { record = TRecord::FromBytes(data); });
  FUZZ_CHECK(made == (static_cast<int64_t>(data.size()) == TRecord::Size));
  if (made) FUZZ_CHECK(record.ToBytes() == data);

  // From the front of a longer stream.
  TMemoryStream stream(data);
  TByteReader reader(stream);
  TRecord read;
  const bool done = Succeeds<EReadError>([&] { read.Read(reader); });
  FUZZ_CHECK(done == (static_cast<int64_t>(data.size()) >= TRecord::Size));
  if (done) {
    FUZZ_CHECK(stream.Position() == TRecord::Size);
    FUZZ_CHECK(read.ToBytes() == TBytes(data.begin(), data.begin() + TRecord::Size));
  }
}

// A coordinate file of any size: what the text reader makes of a projection
// text, else the system of a full record, the parameters of a map
// coordinate block or of bare parameters, else a refusal.
void CheckFile(const TBytes& data) {
  {
    std::ofstream file(ScratchFile, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  TCoordSys system;
  FillDefaultCoordSys(system);
  const TBytes before = system.ToBytes();
  const bool read = Succeeds([&] { ReadCoordSys(ScratchFile, system); });
  const std::string text = TextOf(data);
  if (IsCoordSysText(text)) {
    TCoordSys fromText;
    const bool parsed = Succeeds<EDPSInvalid>([&] { fromText = CoordSysFromText(text); });
    FUZZ_CHECK(read == parsed);
    FUZZ_CHECK(system.ToBytes() == (read ? fromText.ToBytes() : before));
    return;
  }
  const int64_t size = static_cast<int64_t>(data.size());
  FUZZ_CHECK(read == (size == TCoordSys::Size || size == TMapCoordBlock::Size || size == TCoordParams::Size));
  if (!read) {
    FUZZ_CHECK(system.ToBytes() == before);
    return;
  }
  TBytes expected(TCoordSys::Size, 0);
  const size_t paramsAt = size == TMapCoordBlock::Size ? TMapCoordBlock::Size - TCoordParams::Size : 0;
  std::copy(data.begin() + paramsAt,
            size == TCoordSys::Size ? data.end() : data.begin() + paramsAt + TCoordParams::Size, expected.begin());
  FUZZ_CHECK(system.ToBytes() == expected);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchFile = std::filesystem::temp_directory_path() / ("zev-coord-fuzz-" + std::to_string(getpid()) + ".csf");
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove(ScratchFile, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const uint8_t choice = in.Byte();
  const TBytes bytes = in.Rest();
  switch (choice % 4) {
    case 0:
      CheckRecord<TCoordParams>(bytes);
      break;
    case 1:
      CheckRecord<TCoordSys>(bytes);
      break;
    case 2:
      CheckRecord<TMapCoordBlock>(bytes);
      break;
    default:
      CheckFile(bytes);
      break;
  }
  return 0;
}
