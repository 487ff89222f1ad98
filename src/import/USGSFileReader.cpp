/*
 * Reads a USGS DEM through ReadUsgsDemFile and takes its coordinate system and ground-to-map scale
 * from UsgsDemSystem. It then writes the elevation profiles, one per grid column, as a
 * square-celled height grid. Import and ConvertFile call Open while FHeaderRead is false, then
 * CheckComplete, so a profile exists for every column before rows are read. HeightOf turns each
 * raw value into whole metres for the writers.
 */
#include "import/USGSFileReader.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "import/HeightGridOutput.h"
#include "import/UsgsDemSystem.h"

namespace fs = std::filesystem;

namespace {

constexpr double MetersPerFoot = 0.3048;
constexpr int ElevationInFeet = 1;
// What the DEM writers put in a cell without an elevation.
constexpr int32_t NoElevation = -32767;

// Elevations the profile holds below its first point that the grid dropped.
int64_t DroppedBelow(const TUsgsDemProfile& profile, const TUsgsDemGrid& grid) {
  const double start = std::round((profile.First.Y - grid.Bottom) / grid.CellSizeY);
  // A first point two cells below Bottom gives a start of -2, which means two dropped elevations.
  // The min caps huge values before the cast.
  return start < 0 ? static_cast<int64_t>(std::min(-start, 1e18)) : 0;
}

}  // namespace

TUSGSFileReader::TUSGSFileReader(TdgtGeoSet& geoSet, bool initializeNow, const fs::path& fileName)
    : TMapFileReader(geoSet, fileName) {
  std::error_code error;
  const auto size = fs::file_size(fileName, error);
  FileSize = error ? 0 : size;
  if (initializeNow) Initialize();
}

void TUSGSFileReader::ReadHeader() {
  TUsgsDemReadOptions options;
  options.OnProgress = [this](int percent) { DoProgressChange(percent); };
  DoStatus("Reading " + SourceFile().filename().string());
  FDem = ReadUsgsDemFile(SourceFile(), options);
  TakeReaderWarnings(FDem.Warnings);
  std::vector<std::string> warnings;
  const TUsgsDemSystem system = UsgsDemSystem(FDem.Header, SourceFile().string(), warnings);
  for (const std::string& warning : warnings) Warn(warning);
  const TUsgsDemGrid& grid = FDem.Grid;
  const double scale = system.GroundToMap;
  // The reader keeps both counts within 16 bits.
  ColumnCount = static_cast<uint16_t>(grid.ColumnCount);
  RowCount = static_cast<uint16_t>(grid.RowCount);
  // Both sizes are scaled into map units before the check below. 30 by 30 ground units pass, 30 by
  // 10 raise, and the 1e-9 relative tolerance absorbs rounding.
  CellSizeX = grid.CellSizeX * scale;
  CellSizeY = grid.CellSizeY * scale;
  // A height map has one cell size for both directions.
  if (std::fabs(CellSizeX - CellSizeY) > 1e-9 * CellSizeX)
    throw EUSGSFile_Read_Error(
        Format("%s: the DEM's cells are %s by %s ground units; height maps hold square cells only",
               {SourceFile().string(), FloatToStr(grid.CellSizeX), FloatToStr(grid.CellSizeY)}));
  CoordParams = system.Params;
  CoordKind = CoordParams.CoordType;
  // The header's corners are cell centres; the map spans the cells' edges so
  // that its extent holds ColumnCount x RowCount cells.
  ExpandBounds({grid.Left * scale - CellSizeX / 2, grid.Bottom * scale - CellSizeY / 2});
  // With a scale of 1, centres from 0 to 300 with 30-unit cells give edges from -15 to 315, a span
  // of 11 cells.
  ExpandBounds({grid.Right * scale + CellSizeX / 2, grid.Top * scale + CellSizeY / 2});
  FHeaderRead = true;
}

bool TUSGSFileReader::IsValidFormat() { return FHeaderRead && TMapFileReader::IsValidFormat(); }

bool TUSGSFileReader::Import() {
  if (!FHeaderRead) Open();
  CheckComplete();
  return WriteGrid(TargetDir() / (SourceFile().stem().string() + ".HTS"), true);
}

bool TUSGSFileReader::ConvertFile(const fs::path& targetFile) {
  if (!FHeaderRead) Open();
  CheckComplete();
  return WriteGrid(HeightGridTarget(*this, targetFile), false);
}

void TUSGSFileReader::CheckComplete() const {
  const int held = static_cast<int>(FDem.Profiles.size());
  // Every column needs a profile. For the last profile, the elevations held plus those dropped
  // below the grid must reach the count its header declared, otherwise the file ended early.
  bool complete = held == FDem.Grid.ColumnCount;
  if (complete && held > 0) {
    const TUsgsDemProfile& last = FDem.Profiles.back();
    complete = static_cast<int64_t>(last.Elevations.size()) + DroppedBelow(last, FDem.Grid) >= last.DeclaredCount;
  }
  if (!complete)
    throw EUSGSFile_Read_Error(Format("%s ends before its last elevation (%d of %d profiles read)",
                                      {SourceFile().string(), held, FDem.Grid.ColumnCount}));
}

int16_t TUSGSFileReader::HeightOf(const TUsgsDemProfile& profile, int32_t raw) const {
  // The no-data marker passes through unscaled.
  if (raw == NoElevation) return static_cast<int16_t>(NoElevation);
  // A non-positive vertical resolution counts as 1. With datum 100, raw 250 and step 0.5 the
  // height is 225; in feet that becomes 68.58, which rounds to 69.
  const double step = FDem.Header.ResolutionZ > 0 ? FDem.Header.ResolutionZ : 1;
  double height = profile.DatumElevation + raw * step;
  if (FDem.Header.ElevationUnits == ElevationInFeet) height *= MetersPerFoot;
  if (std::isnan(height)) return 0;
  return static_cast<int16_t>(std::clamp(std::round(height), double{INT16_MIN}, double{INT16_MAX}));
}

bool TUSGSFileReader::WriteGrid(const fs::path& file, bool asMap) {
  DoStatus("Writing " + file.filename().string());
  const THeightGridShape shape{ColumnCount, RowCount, CellSizeX};
  // Cells below a profile's first point and above its last elevation are 0.
  const THeightRowSource rows = [this](int rowFromTop, std::span<int16_t> row) {
    const int fromBottom = RowCount - 1 - rowFromTop;
    for (size_t c = 0; c < row.size(); ++c) {
      const TUsgsDemProfile& p = FDem.Profiles[c];
      // fromBottom 9, which is rowFromTop 90 with RowCount 100, and StartRow 5 give index 4 into
      // the profile's elevations.
      const int at = fromBottom - p.StartRow;
      row[c] = at >= 0 && at < static_cast<int>(p.Elevations.size()) ? HeightOf(p, p.Elevations[at]) : 0;
    }
  };
  return asMap ? ImportHeightGrid(*this, file, shape, rows) : WriteHeightGrid(*this, file, shape, rows);
}
