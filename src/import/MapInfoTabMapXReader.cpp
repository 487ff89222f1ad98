#include "import/MapInfoTabMapXReader.h"

#include <algorithm>
#include <vector>

#include "core/Exceptions.h"
#include "import/MapInfoDatums.h"
#include "import/ScratchFolder.h"
#include "io/RasterTabRecords.h"
#include "io/TabMapHeader.h"
#include "maps/MapFolder.h"
#include "maps/RasterMap.h"

namespace fs = std::filesystem;
using namespace MapInfoMif;

TMapInfoTabMapXReader::TMapInfoTabMapXReader(TdgtGeoSet& geoSet, bool initializeNow, const fs::path& table)
    : TMapinfoMifReader(geoSet, table), FTable(table) {
  if (initializeNow) Initialize();
}

void TMapInfoTabMapXReader::Initialize() {
  // A folder of its own, so that no file of the target folder (a MIF of the
  // table's name) is replaced; it goes once the converted pair is read.
  const TScratchFolder Folder(TargetDir(), ".tab-conversion-",
                              "Cannot make a folder for the table's conversion in " + TargetDir().string());
  FConvertedMif = Folder.Path() / (FTable.stem().string() + ".mif");
  const TTabConversion Conversion = ConvertTabToMif(FTable, FConvertedMif);
  for (const std::string& Message : Conversion.Messages) Warn(Message);
  FTableKind = Conversion.Kind;
  FInitialized = true;
  LoadSource();
}

void TMapInfoTabMapXReader::LoadSource() {
  if (FTableKind == TTableKind::Other) {
    LoadRasterTable();
    return;
  }
  // The ".MAP" beside the table keeps its system as numbers; the converted
  // clause may have lost the datum or misread a false origin in feet.
  const fs::path Map = TFolderNames().ResolveFile(FTable.parent_path(), FTable.stem().string() + ".map");
  if (!Map.empty()) FTableCoordSys = MapInfoTab::ReadTabMapCoordSysFile(Map);
  // The outputs take the MIF's name, which is the table's.
  SetSourceFile(FConvertedMif);
  Parse();
}

bool TMapInfoTabMapXReader::Import() {
  if (!FInitialized) Initialize();
  if (FTableKind == TTableKind::Vector) return TMapinfoMifReader::Import();
  return true;
}

void TMapInfoTabMapXReader::LoadRasterTable() {
  const MapInfoTab::TRasterTab Table = MapInfoTab::ReadRasterTabFile(FTable);
  TakeReaderWarnings(Table.Warnings);
  const fs::path Image = FindImage(Table.ImageFile);
  TakeRasterCoordSys(Table.CoordSys);
  // The map covers what its control points cover, in metres unless in degrees.
  const double Metres = CoordParams.CoordType == ctLongLat ? 1 : MetresPerDistanceUnit(CoordParams.UnitIndex);
  std::vector<TControlPointRec> Points;
  for (const MapInfoTab::TTabControlPoint& Point : Table.ControlPoints) {
    const TPoint2D At{Point.X * Metres, Point.Y * Metres};
    Points.push_back({Point.Column, Point.Row, At.X, At.Y});
    ExpandBounds(At);
  }
  if (Points.empty()) Warn(FTable.string() + ": the table places its picture by no control point");
  AddMap(TdgtRasterMap::ClassMapKind(), Image, {}, Points, Bounds(), {});
}

// Where the table says (relative to its folder), then by the picture's name
// beside the table (a table moved with its picture keeps a path of the old
// place), then in TargetDir.
fs::path TMapInfoTabMapXReader::FindImage(const std::string& written) const {
  std::string Portable = written;
  std::replace(Portable.begin(), Portable.end(), '\\', '/');
  const fs::path Path(Portable);
  const fs::path Folder = FTable.parent_path();
  if (!Path.filename().empty())
    for (const fs::path& Candidate : {Folder / Path, Folder / Path.filename(), TargetDir() / Path.filename()}) {
      std::error_code Error;
      if (fs::is_regular_file(Candidate, Error)) return Candidate;
    }
  throw EDPSFile("Cannot find image file that table defined");
}

// A projected, longitude/latitude or plane table takes its system (a plane
// its unit); without a clause (or with type 0) the picture lies in a plane
// of metres.
void TMapInfoTabMapXReader::TakeRasterCoordSys(const std::optional<TMifCoordSys>& coordSys) {
  const bool Usable = coordSys && (!coordSys->Earth || coordSys->ProjectionType >= 1);
  std::vector<std::string> Warnings;
  CoordParams = MifCoordParams(Usable ? *coordSys : TMifCoordSys{}, Warnings);
  for (const std::string& Warning : Warnings) Warn(Warning);
  CoordKind = CoordParams.CoordType;
}
