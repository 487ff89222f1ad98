#pragma once
// The raw records of a terrain tile file (".TMD", ".TMB"): one of three
// little-endian header layouts, then the heights column by column, each
// column from the bottom row up. Values stay in the file's units.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/UsgsDemRecords.h"

inline constexpr int16_t TerrainNoData = -9999;

struct TTerrainHeader {
  int Variant = 0;           // 0, 1 or 2: the first layout whose own check passes
  std::vector<uint8_t> Raw;  // the variant's header bytes
  uint32_t DataOffset = 0;
  int ColumnCount = 0;
  int RowCount = 0;
  double CellSizeX = 0;
  double CellSizeY = 0;
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
};

struct TTerrainFile {
  TTerrainHeader Header;
  uint64_t FileSize = 0;
  // ColumnCount columns of RowCount heights, each from the bottom row up;
  // TerrainNoData marks a cell without data.
  std::vector<int16_t> Heights;
  std::vector<std::string> Warnings;

  // Height of `column` at `rowFromTop` (0 = top row).
  int16_t HeightAt(int column, int rowFromTop) const {
    return Heights[static_cast<size_t>(column) * Header.RowCount + (Header.RowCount - 1 - rowFromTop)];
  }
};

struct TTerrainReadOptions {
  // Percent 0..100, called when it changes.
  std::function<void(int)> OnProgress;
};

// The header layout that fits the first bytes of a file of `fileSize`
// bytes, or -1 when none does.
int TerrainVariantOf(std::span<const uint8_t> head, uint64_t fileSize);

// A ".tmd" or ".tmb" name whose first bytes fit one of the header layouts.
bool IsTerrainFile(std::string_view fileName, std::span<const uint8_t> head, uint64_t fileSize);

// Raises EUSGSFile_Read_Error "Not a valid Map file" when no layout fits, and
// another EUSGSFile_Read_Error when the heights run past the end of the file.
TTerrainFile ReadTerrain(std::span<const uint8_t> bytes, std::string_view source = {},
                         const TTerrainReadOptions& options = {});
TTerrainFile ReadTerrainFile(const std::filesystem::path& file, const TTerrainReadOptions& options = {});
