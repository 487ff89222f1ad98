/*
 * Writes height grids into ".HTS" files row by row through a row source supplied by the caller,
 * reporting progress and stopping on abort. An incomplete file is deleted; otherwise the index
 * line is appended and a height map is queued on the reader.
 */
#include "import/HeightGridOutput.h"

#include <vector>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "import/ImportMapBase.h"
#include "maps/GridFile.h"
#include "maps/GridMaps.h"

namespace fs = std::filesystem;

std::string HeightCellSizeText(double cellSize) {
  // "%f" keeps six decimals. A cell size of 25 reads back as 25, so "25.000000" is used, while
  // 1/1200 does not survive "%f" and goes through FloatToStr.
  const std::string fixed = Format("%f", {cellSize});
  double back = 0;
  return TryTextToFloat(fixed, back) && back == cellSize ? fixed : FloatToStr(cellSize);
}

fs::path HeightGridTarget(const TMapFileReader& reader, const fs::path& name) {
  // The extension is compared without regard to case.
  if (SameText(name.extension().string(), ".HTS")) return name;
  return reader.TargetDir() / (name.stem().string() + ".HTS");
}

bool WriteHeightGrid(TMapFileReader& reader, const fs::path& file, const THeightGridShape& shape,
                     const THeightRowSource& rows) {
  bool written = true;
  {
    // The stream is closed at the end of this block, before the file may be removed.
    TFileStream stream(file, TFileMode::Create);
    std::vector<int16_t> row(static_cast<size_t>(shape.ColumnCount));
    int reported = -1;
    try {
      for (int r = 0; r < shape.RowCount && written; ++r) {
        rows(r, row);
        WriteGrid(stream, row);
        // Progress goes out only when the whole percent changes, and with no rows the loop never
        // divides.
        const int percent = 100 * (r + 1) / shape.RowCount;
        if (percent != reported) reader.DoProgress(reported = percent, reader.Aborted);
        // An abort set through the progress callback ends the loop after this row.
        written = !reader.Aborted;
      }
      stream.Flush();
    } catch (const EInOutError& error) {
      reader.Warn(error.Message());
      written = false;
    }
  }
  if (!written) {
    std::error_code ignored;
    fs::remove(file, ignored);
    return false;
  }
  // The index line records the cell size through FloatToStr, while the map description uses
  // HeightCellSizeText.
  return reader.FinishOutputFile(file, FloatToStr(shape.CellSize));
}

bool ImportHeightGrid(TMapFileReader& reader, const fs::path& file, const THeightGridShape& shape,
                      const THeightRowSource& rows) {
  if (!WriteHeightGrid(reader, file, shape, rows)) return false;
  reader.AddMap(TdgtHeightMap::ClassMapKind(), file, HeightCellSizeText(shape.CellSize), {}, reader.Bounds(), {});
  return true;
}
