#pragma once
// Import of a MapInfo table (".TAB"). A vector table is converted into a
// MIF with its MID in the target folder and imported as one, in the system
// that the header of its ".MAP" file records (the converted CoordSys clause
// when there is none that reads); a raster table becomes a raster map of
// its picture, placed by its control points.
#include <filesystem>
#include <optional>
#include <string>

#include "import/MapinfoMifReader.h"
#include "import/TabToMif.h"

class TMapInfoTabMapXReader : public TMapinfoMifReader {
public:
  // With InitializeNow the table is converted at once, into the table's
  // own folder; otherwise set TargetDir first.
  TMapInfoTabMapXReader(TdgtGeoSet& geoSet, bool initializeNow, const std::filesystem::path& table);

  bool IsValidFormat() override { return true; }
  // Converts the table into a scratch folder in TargetDir as <table
  // name>.mif, then LoadSource; the folder goes again afterwards.
  void Initialize() override;
  // A vector table: its converted MIF is parsed. A raster table:
  // its text is read and its raster map held back; raises
  // "Cannot find image file that table defined" when the picture is
  // neither where the table says, nor beside the table, nor in TargetDir.
  void LoadSource() override;
  // Initialize, when it has not run; a vector table then writes its maps
  // as a MIF import does.
  bool Import() override;

  TTableKind TableKind() const { return FTableKind; }
  const std::filesystem::path& TableFile() const { return FTable; }

private:
  void LoadRasterTable();
  std::filesystem::path FindImage(const std::string& written) const;
  void TakeRasterCoordSys(const std::optional<MapInfoMif::TMifCoordSys>& coordSys);

  std::filesystem::path FTable;
  std::filesystem::path FConvertedMif;
  TTableKind FTableKind = TTableKind::Other;
  bool FInitialized = false;
};
