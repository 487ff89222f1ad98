#pragma once
// Import of a USGS Digital Elevation Model (".DEM") as a height map: the
// profiles, one per grid column, become a height grid file in the target
// folder. The map takes the DEM's own coordinate system (UsgsDemSystem.h),
// in degrees or metres; a DEM whose cells are not square is refused, since
// a height map has one cell size.
#include <cstdint>
#include <filesystem>

#include "import/ImportMapBase.h"
#include "io/UsgsDemRecords.h"

class TUSGSFileReader : public TMapFileReader {
public:
  // Reads FileSize; with InitializeNow also runs Initialize.
  TUSGSFileReader(TdgtGeoSet& geoSet, bool initializeNow, const std::filesystem::path& fileName);

  // Reads the A record and the profiles and takes the DEM's coordinate
  // system; raises EUSGSFile_Read_Error when the file is no DEM, its system
  // cannot be mapped or its cells are not square.
  void ReadHeader() override;
  // True once a header was read.
  bool IsValidFormat() override;
  std::string GetDescription() const override { return "USGS DEM"; }
  // Writes name.HTS into TargetDir and holds back its height map. Raises
  // EUSGSFile_Read_Error for a file that ends before its last elevation.
  bool Import() override;
  // Writes the grid into TargetFile (see HeightGridTarget) with its index
  // line; no map.
  bool ConvertFile(const std::filesystem::path& targetFile) override;

  uint16_t ColumnCount = 0;
  uint16_t RowCount = 0;
  // In map units: degrees or metres.
  double CellSizeX = 0;
  double CellSizeY = 0;
  uint64_t FileSize = 0;
  const TUsgsDemFile& Dem() const { return FDem; }

private:
  bool WriteGrid(const std::filesystem::path& file, bool asMap);
  void CheckComplete() const;
  // Whole metres of elevation count `Raw` of a profile.
  int16_t HeightOf(const TUsgsDemProfile& profile, int32_t raw) const;

  TUsgsDemFile FDem;
  bool FHeaderRead = false;
};
