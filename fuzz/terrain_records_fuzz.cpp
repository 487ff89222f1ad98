// The terrain tile reader over any bytes. Only EUSGSFile_Read_Error is
// raised: exactly when no header layout fits or the heights run past the
// end. A file that is read keeps the layout the identify function names, its
// header bytes, and every height as the little-endian value at its place.
//
// Input: the file's bytes.
#include <algorithm>

#include "FuzzSupport.h"
#include "core/ByteStream.h"
#include "io/TerrainRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const int variant = TerrainVariantOf(bytes, size);
  FUZZ_CHECK(IsTerrainFile("fuzz.tmb", bytes, size) == (variant >= 0));
  TTerrainFile file;
  const bool read = Succeeds<EUSGSFile_Read_Error>([&] { file = ReadTerrain(bytes, "fuzz.tmb"); });
  if (variant < 0) FUZZ_CHECK(!read);
  if (!read) return 0;

  const TTerrainHeader& h = file.Header;
  FUZZ_CHECK(h.Variant == variant);
  FUZZ_CHECK(h.ColumnCount > 0 && h.RowCount > 0);
  FUZZ_CHECK(h.Raw.size() <= size && std::equal(h.Raw.begin(), h.Raw.end(), data));
  const size_t cells = static_cast<size_t>(h.ColumnCount) * h.RowCount;
  FUZZ_CHECK(file.Heights.size() == cells);
  FUZZ_CHECK(h.DataOffset + 2 * cells <= size);
  for (size_t i = 0; i < cells; ++i) FUZZ_CHECK(file.Heights[i] == GetLE<int16_t>(data + h.DataOffset + 2 * i));
  // The top row of the first column is its last value.
  FUZZ_CHECK(file.HeightAt(0, 0) == file.Heights[h.RowCount - 1]);
  return 0;
}
