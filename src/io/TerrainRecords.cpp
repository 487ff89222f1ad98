/*
 * Recognises terrain tiles with three header layouts of 68, 98 and 136 bytes and reads their
 * heights. TerrainVariantOf tries the layouts in order, each with its own consistency check, and
 * the first that passes wins. HeaderOf then takes the data offset, grid size, cell sizes and edges
 * from that layout's fixed offsets. ReadTerrain checks that the heights fit in the bytes, then
 * copies them column by column as 16-bit little-endian values. Warnings gathered on the way are
 * logged and returned with the file.
 */
#include "io/TerrainRecords.h"

#include <cmath>
#include <limits>

#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "io/FileWarnings.h"

namespace {

// Indexed by variant number; only the header size differs between layouts.
struct TLayout {
  size_t HeaderSize;
};
constexpr TLayout Layouts[] = {{68}, {98}, {136}};

template <class T>
T At(std::span<const uint8_t> bytes, size_t offset) {
  return GetLE<T>(bytes.data() + offset);
}

// The side of a square tile of 16-bit heights behind a 98-byte header, or 0.
uint32_t SquareTileSide(uint64_t fileSize) {
  // For example, 2884900 bytes leave 2884802 after the header, which is 1442401 cells and a side
  // of 1201. An odd remainder, or a count that is no perfect square, gives 0.
  if (fileSize <= Layouts[1].HeaderSize || (fileSize - Layouts[1].HeaderSize) % 2 != 0) return 0;
  const uint64_t cells = (fileSize - Layouts[1].HeaderSize) / 2;
  // The rounded root is squared again so that counts near a square but not equal to one are
  // rejected; sides above 65535 are refused.
  const auto side = static_cast<uint64_t>(std::llround(std::sqrt(static_cast<double>(cells))));
  return side * side == cells && side <= std::numeric_limits<uint16_t>::max() ? static_cast<uint32_t>(side) : 0;
}

bool FitsVariant(int variant, std::span<const uint8_t> head, uint64_t fileSize) {
  if (head.size() < Layouts[variant].HeaderSize || fileSize < Layouts[variant].HeaderSize) return false;
  switch (variant) {
    case 0: {
      const uint64_t cells = uint64_t{At<uint16_t>(head, 20)} * At<uint16_t>(head, 22);
      // Columns times rows times the bytes per height at 66 must equal the 32-bit value at 4; a
      // 100 by 200 grid of 2-byte heights needs 40000. Because variant 0 is tried first, it wins
      // even when the file size would also fit variant 1.
      return cells > 0 && cells * At<uint16_t>(head, 66) == At<uint32_t>(head, 4);
    }
    case 1:
      // Only the file size decides this layout; the header bytes are not checked.
      return SquareTileSide(fileSize) > 0;
    default: {
      const uint64_t cells = uint64_t{At<uint16_t>(head, 22)} * At<uint16_t>(head, 24);
      // Same check as variant 0, with the bytes per height at byte 31 and the total at 8.
      return cells > 0 && cells * head[31] == At<uint32_t>(head, 8);
    }
  }
}

// A whole degree written as text in the 4 characters at `offset`.
int DegreeText(std::span<const uint8_t> head, size_t offset, std::string_view what, TFileWarnings& warnings) {
  // The whole header is already known to be present, so both 4-character fields at 70 and 76 lie
  // inside it.
  const std::string_view field(reinterpret_cast<const char*>(head.data()) + offset, 4);
  int32_t value = 0;
  if (!TryTextToInt(field, value)) warnings.Add(0, Format("the %s \"%s\" is no number, read as 0", {what, field}));
  return value;
}

TTerrainHeader HeaderOf(int variant, std::span<const uint8_t> bytes, TFileWarnings& warnings) {
  TTerrainHeader h;
  h.Variant = variant;
  h.Raw.assign(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(Layouts[variant].HeaderSize));
  switch (variant) {
    case 0:
      // Only the low 16 bits of the 32-bit value at 0 give the offset.
      h.DataOffset = At<uint32_t>(bytes, 0) & 0xFFFF;
      h.ColumnCount = At<uint16_t>(bytes, 20);
      h.RowCount = At<uint16_t>(bytes, 22);
      h.CellSizeX = At<float>(bytes, 12);
      h.CellSizeY = At<float>(bytes, 16);
      h.Left = At<float>(bytes, 36);
      h.Top = At<float>(bytes, 32);
      h.Right = At<float>(bytes, 44);
      h.Bottom = At<float>(bytes, 40);
      if (At<uint16_t>(bytes, 66) != 2)
        warnings.Add(0, Format("the header gives %d bytes per height; read as 2", {int{At<uint16_t>(bytes, 66)}}));
      break;
    case 1: {
      const uint32_t side = SquareTileSide(bytes.size());
      h.DataOffset = static_cast<uint32_t>(Layouts[1].HeaderSize);
      h.ColumnCount = h.RowCount = static_cast<int>(side);
      // The tile spans one degree, so 1201 cells give a cell size of 1/1201 degree; edges follow
      // from the whole degrees in the text.
      h.CellSizeX = h.CellSizeY = 1.0 / side;
      h.Left = DegreeText(bytes, 76, "longitude", warnings);
      h.Top = DegreeText(bytes, 70, "latitude", warnings);
      h.Right = h.Left + 1;
      h.Bottom = h.Top - 1;
      break;
    }
    default:
      h.DataOffset = At<uint16_t>(bytes, 4);
      h.ColumnCount = At<uint16_t>(bytes, 22);
      h.RowCount = At<uint16_t>(bytes, 24);
      // Cell sizes here are signed 16-bit integers, unlike the floats of layout 0.
      h.CellSizeX = At<int16_t>(bytes, 18);
      h.CellSizeY = At<int16_t>(bytes, 20);
      h.Left = At<float>(bytes, 84);
      h.Top = At<float>(bytes, 80);
      h.Right = At<float>(bytes, 92);
      h.Bottom = At<float>(bytes, 88);
      if (bytes[31] != 2) warnings.Add(0, Format("the header gives %d bytes per height; read as 2", {int{bytes[31]}}));
      break;
  }
  return h;
}

}  // namespace

int TerrainVariantOf(std::span<const uint8_t> head, uint64_t fileSize) {
  for (int variant = 0; variant < 3; ++variant)
    if (FitsVariant(variant, head, fileSize)) return variant;
  return -1;
}

bool IsTerrainFile(std::string_view fileName, std::span<const uint8_t> head, uint64_t fileSize) {
  const std::string ext = std::filesystem::path(fileName).extension().string();
  return (SameText(ext, ".tmd") || SameText(ext, ".tmb")) && TerrainVariantOf(head, fileSize) >= 0;
}

TTerrainFile ReadTerrain(std::span<const uint8_t> bytes, std::string_view source, const TTerrainReadOptions& options) {
  const int variant = TerrainVariantOf(bytes, bytes.size());
  if (variant < 0) throw EUSGSFile_Read_Error("Not a valid Map file");
  TFileWarnings warnings;
  warnings.SetSource(std::string(source));
  TTerrainFile file;
  file.FileSize = bytes.size();
  file.Header = HeaderOf(variant, bytes, warnings);
  const TTerrainHeader& h = file.Header;

  // 64-bit arithmetic keeps columns times rows times 2 from overflowing for 16-bit dimensions.
  const uint64_t columnBytes = 2 * uint64_t(h.RowCount);
  const uint64_t needed = columnBytes * h.ColumnCount;
  // The offset is checked first so that the subtraction cannot wrap.
  if (h.DataOffset > bytes.size() || needed > bytes.size() - h.DataOffset)
    throw EUSGSFile_Read_Error(Format(
        "%s: the header promises %d x %d heights from byte %d, the file has %d bytes",
        {std::string(source), h.ColumnCount, h.RowCount, h.DataOffset, static_cast<unsigned long long>(bytes.size())}));
  // Column-major, like the file: column c occupies indices c*RowCount to c*RowCount+RowCount-1.
  file.Heights.resize(static_cast<size_t>(h.ColumnCount) * h.RowCount);
  const uint8_t* data = bytes.data() + h.DataOffset;
  int reported = -1;
  for (int c = 0; c < h.ColumnCount; ++c) {
    const size_t first = static_cast<size_t>(c) * h.RowCount;
    for (size_t r = 0; r < static_cast<size_t>(h.RowCount); ++r)
      file.Heights[first + r] = GetLE<int16_t>(data + 2 * (first + r));
    // Every layout's check guarantees at least one column, so the division is defined. With 3
    // columns, the reports are 33, 66 and 100.
    const int percent = 100 * (c + 1) / h.ColumnCount;
    if (options.OnProgress && percent != reported) options.OnProgress(reported = percent);
  }
  warnings.Log();
  file.Warnings = warnings.Items();
  return file;
}

TTerrainFile ReadTerrainFile(const std::filesystem::path& file, const TTerrainReadOptions& options) {
  TFileStream stream(file, TFileMode::OpenRead);
  // The whole file is read into memory before parsing.
  const std::vector<uint8_t> bytes = TByteReader(stream).ReadBytes(stream.Size(), "terrain file");
  return ReadTerrain(bytes, file.string(), options);
}
