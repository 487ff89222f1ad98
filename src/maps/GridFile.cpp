#include "maps/GridFile.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/Stream.h"

namespace {

// Large enough that a read costs little more than the copy, small enough
// that the swap after it finds the bytes still in the cache.
constexpr int64_t BlockBytes = int64_t{1} << 18;

// Big-endian file order to machine order and back (the same swap).
void SwapBytes(int16_t* values, int64_t count) {
  if constexpr (std::endian::native == std::endian::little)
    for (int64_t i = 0; i < count; ++i)
      values[i] = std::bit_cast<int16_t>(__builtin_bswap16(std::bit_cast<uint16_t>(values[i])));
}

}  // namespace

TGrid::TGrid(int32_t columnCount, int32_t rowCount, int32_t rowsRead, std::unique_ptr<int16_t[]> values)
    : FColumnCount(columnCount), FRowCount(rowCount), FRowsRead(rowsRead), FValues(std::move(values)) {}

std::span<const int16_t> TGrid::Row(int32_t row) const {
  if (row < 0 || row >= FRowsRead || FColumnCount <= 0) return {};
  return {FValues.get() + int64_t{row} * FColumnCount, static_cast<size_t>(FColumnCount)};
}

int32_t TGrid::ValueAt(const TGridGeometry& geometry, double x, double y) const {
  int32_t column = 0, row = 0;
  if (!geometry.CellOf(x, y, column, row)) return NoGridValue;
  return Value(column, row);
}

std::vector<int32_t> TGrid::Sample(const TGridSampling& sampling) const {
  std::vector<int32_t> values(sampling.Columns.size() * sampling.Rows.size(), NoGridValue);
  auto out = values.begin();
  for (const int32_t row : sampling.Rows) {
    const std::span<const int16_t> cells = Row(row);
    for (const int32_t column : sampling.Columns) {
      if (column >= 0 && static_cast<size_t>(column) < cells.size()) *out = cells[column];
      ++out;
    }
  }
  return values;
}

void TGrid::Gather(std::span<const int32_t> columns, std::span<const int32_t> rows, std::span<int32_t> out) const {
  const size_t count = std::min({columns.size(), rows.size(), out.size()});
  for (size_t i = 0; i < count; ++i) out[i] = Value(columns[i], rows[i]);
}

TGridLoad ReadGrid(TStream& stream, int32_t columnCount, int32_t rowCount, std::string_view name) {
  CheckGridSize(columnCount, rowCount);
  if (columnCount == 0) return {std::make_shared<const TGrid>(0, rowCount, rowCount, nullptr), {}};
  const int64_t rowBytes = 2 * int64_t{columnCount};
  const int64_t remaining = std::max<int64_t>(0, stream.Size() - stream.Position());
  // Sized by what is there: a damaged record must not reserve gigabytes.
  const int64_t present = std::min<int64_t>(rowCount, remaining / rowBytes);
  auto values = std::make_unique_for_overwrite<int16_t[]>(present * columnCount);
  const int64_t rowsPerBlock = std::max<int64_t>(1, BlockBytes / rowBytes);
  int64_t rowsRead = 0;
  std::string failure;
  try {
    while (rowsRead < present) {
      const int64_t rows = std::min(rowsPerBlock, present - rowsRead);
      int16_t* block = values.get() + rowsRead * columnCount;
      const int64_t whole = stream.Read(block, rows * rowBytes) / rowBytes;
      SwapBytes(block, whole * columnCount);
      rowsRead += whole;
      if (whole < rows) break;
    }
  } catch (const Exception& e) {
    failure = e.Message();
  }
  TGridLoad load{std::make_shared<const TGrid>(columnCount, rowCount, static_cast<int32_t>(rowsRead), std::move(values)),
                 {}};
  if (rowsRead < rowCount)
    load.Warning = Format("Grid %s holds %d of its %d rows; the others have no value",
                          {name, static_cast<int32_t>(rowsRead), rowCount});
  if (!failure.empty()) load.Warning += " (" + failure + ")";
  return load;
}

TGridLoad LoadGridFile(const std::filesystem::path& file, int32_t columnCount, int32_t rowCount) {
  CheckGridSize(columnCount, rowCount);
  std::unique_ptr<TFileStream> stream;
  try {
    stream = std::make_unique<TFileStream>(file, TFileMode::OpenRead);
  } catch (const Exception& e) {
    return {std::make_shared<const TGrid>(columnCount, rowCount, 0, nullptr), e.Message()};
  }
  return ReadGrid(*stream, columnCount, rowCount, file.string());
}

void WriteGrid(TStream& stream, std::span<const int16_t> values) {
  std::vector<int16_t> block;
  constexpr size_t BlockValues = BlockBytes / 2;
  for (size_t start = 0; start < values.size(); start += BlockValues) {
    const std::span<const int16_t> part = values.subspan(start, std::min(BlockValues, values.size() - start));
    block.assign(part.begin(), part.end());
    SwapBytes(block.data(), static_cast<int64_t>(block.size()));
    stream.WriteBuffer(block.data(), static_cast<int64_t>(block.size() * 2));
  }
}
