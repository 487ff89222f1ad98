#pragma once
// The height grid files (".HTS") that the elevation importers write into
// their target folder, with the index line and the map that go with each.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

class TMapFileReader;

// Fills `Row` (one value per column) with the heights of grid row
// `RowFromTop` (0 is the top row).
using THeightRowSource = std::function<void(int rowFromTop, std::span<int16_t> row)>;

struct THeightGridShape {
  int ColumnCount = 0;
  int RowCount = 0;
  double CellSize = 0;
};

// The map description of a height grid: "%f" of the cell size, or all the
// digits it needs when "%f" would change it, so that the cells of a
// geographic grid (a fraction of a degree) keep their size.
std::string HeightCellSizeText(double cellSize);

// Where ConvertFile writes: the name itself when it ends in ".HTS", else the
// name's stem with ".HTS" in the reader's target folder.
std::filesystem::path HeightGridTarget(const TMapFileReader& reader, const std::filesystem::path& name);

// Writes the grid, one write per row from the top row down, then appends
// its index line. A write that falls short, or an abort through the
// reader's progress, removes the file and answers false: nothing is left to
// register. A file that cannot be created raises.
bool WriteHeightGrid(TMapFileReader& reader, const std::filesystem::path& file, const THeightGridShape& shape,
                     const THeightRowSource& rows);

// Writes `File` like WriteHeightGrid and holds back its height map; false,
// with nothing held, when the grid was not written whole.
bool ImportHeightGrid(TMapFileReader& reader, const std::filesystem::path& file, const THeightGridShape& shape,
                      const THeightRowSource& rows);
