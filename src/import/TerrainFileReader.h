#pragma once
// Import of a terrain tile (".TMD", ".TMB") as a height map: the heights,
// stored column by column from the bottom up, become a height grid file in
// the target folder. Tiles are in longitude/latitude on WGS 84, and so is
// the map; a tile whose extent cannot be in degrees gets no coordinate
// system (non-earth), with a warning.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "import/ImportMapBase.h"
#include "io/TerrainRecords.h"

class TTerrainFileReader : public TMapFileReader {
public:
  // Reads FileSize; with InitializeNow also runs Initialize (the preview).
  TTerrainFileReader(TdgtGeoSet& geoSet, bool initializeNow, const std::filesystem::path& fileName);

  // Reads the tile under the first header layout that fits; raises
  // EUSGSFile_Read_Error "Not a valid Map file" when none does.
  void ReadHeader() override;
  // True once a header layout was found.
  bool IsValidFormat() override;
  // Builds Preview (reads the tile first when needed).
  void LoadSource() override;
  std::string GetDescription() const override { return "Terrain"; }
  // Writes name.HTS into TargetDir and holds back its height map.
  bool Import() override;
  // Writes the grid into TargetFile (see HeightGridTarget) with its index
  // line; no map.
  bool ConvertFile(const std::filesystem::path& targetFile) override;

  uint16_t ColumnCount = 0;
  uint16_t RowCount = 0;
  double CellSizeX = 0;
  double CellSizeY = 0;
  uint64_t FileSize = 0;
  int Variant = -1;
  std::vector<uint8_t> RawHeader;
  // ColumnCount x RowCount pixel values, top row first: a height of 0 gives
  // 34695, no data 0, any other 255 + half the height read as unsigned.
  std::vector<uint16_t> Preview;
  const TTerrainFile& Tile() const { return FTile; }

private:
  void TakeCoordSys(const TTerrainHeader& h);
  bool WriteGrid(const std::filesystem::path& file, bool asMap);

  TTerrainFile FTile;
};
