#include "maps/GridFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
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

// Cell places in fixed point, FixedBits bits after the point. Places
// FixedLimit cells or more away from the grid's corner lie off any grid.
constexpr int FixedBits = 32;
constexpr double FixedOne = double(int64_t{1} << FixedBits);
constexpr double FixedLimit = double(int64_t{1} << 30);
// How far ahead GatherLine asks for cells: found by measuring pictures of a
// grid turned by a few degrees.
constexpr int64_t PrefetchRows = 2, PrefetchCells = 128;
bool Fixable(double cells) { return cells > -FixedLimit && cells < FixedLimit; }
int64_t ToFixed(double cells) { return static_cast<int64_t>(std::floor(cells * FixedOne)); }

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

void TGrid::GatherLine(double column, double row, double columnStep, double rowStep, std::span<int32_t> out) const {
  if (out.empty()) return;
  const int64_t last = static_cast<int64_t>(out.size()) - 1;
  if (!(Fixable(column) && Fixable(row) && Fixable(columnStep) && Fixable(rowStep) &&
        Fixable(column + columnStep * double(last)) && Fixable(row + rowStep * double(last)))) {
    // Steps far beyond the grid's size: place by place.
    for (size_t k = 0; k < out.size(); ++k) {
      const double c = column + columnStep * double(k), r = row + rowStep * double(k);
      out[k] = c >= 0 && r >= 0 && c < FColumnCount && r < FRowsRead ? Value(int32_t(c), int32_t(r)) : NoGridValue;
    }
    return;
  }
  int64_t c = ToFixed(column), r = ToFixed(row);
  const int64_t dc = ToFixed(columnStep), dr = ToFixed(rowStep);
  const auto held = [this](int64_t c, int64_t r) {
    return c >= 0 && r >= 0 && (c >> FixedBits) < FColumnCount && (r >> FixedBits) < FRowsRead;
  };
  // The places step evenly, so the places between two held ends are held too.
  if (held(c, r) && held(c + dc * last, r + dr * last)) {
    const int16_t* values = FValues.get();
    const size_t stride = static_cast<size_t>(FColumnCount), size = stride * static_cast<size_t>(FRowsRead);
    // Lines read one after another (a picture's rows) run side by side: the
    // cells a few rows on and a little ahead of each place are asked for
    // while it is read, so that the next lines find them in the cache.
    const size_t ahead =
        size_t((dr >= 0 ? 1 : -1) * PrefetchRows * int64_t(stride) + (dc >= 0 ? 1 : -1) * PrefetchCells);
    for (int32_t& value : out) {
      const size_t cell = size_t(r >> FixedBits) * stride + size_t(c >> FixedBits);
      value = values[cell];
      if (cell + ahead < size) __builtin_prefetch(values + cell + ahead);
      c += dc;
      r += dr;
    }
    return;
  }
  for (int32_t& value : out) {
    value = held(c, r) ? Value(int32_t(c >> FixedBits), int32_t(r >> FixedBits)) : NoGridValue;
    c += dc;
    r += dr;
  }
}

const TGrid& TGrid::Overview(int32_t factor) const {
  if (factor <= 1) return *this;
  const std::lock_guard lock(FOverviewsLock);
  std::unique_ptr<const TGrid>& overview = FOverviews[factor];
  if (overview) return *overview;
  const auto taken = [factor](int32_t cell, int32_t count) { return std::min(cell * factor + factor / 2, count - 1); };
  const int32_t columns = (FColumnCount + factor - 1) / factor, rows = (FRowCount + factor - 1) / factor;
  int32_t rowsRead = 0;
  while (rowsRead < rows && taken(rowsRead, FRowCount) < FRowsRead) ++rowsRead;
  auto values = std::make_unique_for_overwrite<int16_t[]>(size_t(rowsRead) * size_t(columns));
  for (int32_t r = 0; r < rowsRead; ++r) {
    const int16_t* from = FValues.get() + size_t(taken(r, FRowCount)) * size_t(FColumnCount);
    int16_t* to = values.get() + size_t(r) * size_t(columns);
    for (int32_t c = 0; c < columns; ++c) to[c] = from[taken(c, FColumnCount)];
  }
  overview = std::make_unique<const TGrid>(columns, rows, rowsRead, std::move(values));
  return *overview;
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
  TGridLoad load{
      std::make_shared<const TGrid>(columnCount, rowCount, static_cast<int32_t>(rowsRead), std::move(values)), {}};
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
