/*
 * Reads a terrain tile through ReadTerrainFile and copies its grid size, cell sizes, extent and
 * coordinate system into the reader's fields. It then builds a preview or writes the heights as a
 * height grid. Variant stays -1 until a header is taken, and LoadSource, Import and ConvertFile
 * call Open while it is still negative. WriteGrid feeds rows from FTile to the shared height-grid
 * writers, either as a map for Import or as a plain file for ConvertFile.
 */
#include "import/TerrainFileReader.h"

#include <cmath>

#include "core/Format.h"
#include "import/HeightGridOutput.h"
#include "projection/CoordSysLibrary.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t SeaLevelPixel = 34695;

// 0 and TerrainNoData are caught before the formula. A height of 100 gives 255 + 50 = 305.
uint16_t PreviewPixel(int16_t height) {
  if (height == 0) return SeaLevelPixel;
  if (height == TerrainNoData) return 0;
  return static_cast<uint16_t>(255 + static_cast<uint16_t>(height) / 2);
}

}  // namespace

TTerrainFileReader::TTerrainFileReader(TdgtGeoSet& geoSet, bool initializeNow, const fs::path& fileName)
    : TMapFileReader(geoSet, fileName) {
  std::error_code error;
  const auto size = fs::file_size(fileName, error);
  // A size that cannot be read leaves FileSize at 0 instead of raising.
  FileSize = error ? 0 : size;
  if (initializeNow) Initialize();
}

void TTerrainFileReader::ReadHeader() {
  TTerrainReadOptions options;
  options.OnProgress = [this](int percent) { DoProgressChange(percent); };
  DoStatus("Reading " + SourceFile().filename().string());
  FTile = ReadTerrainFile(SourceFile(), options);
  TakeReaderWarnings(FTile.Warnings);
  const TTerrainHeader& h = FTile.Header;
  Variant = h.Variant;
  RawHeader = h.Raw;
  ColumnCount = static_cast<uint16_t>(h.ColumnCount);
  RowCount = static_cast<uint16_t>(h.RowCount);
  CellSizeX = h.CellSizeX;
  CellSizeY = h.CellSizeY;
  TakeCoordSys(h);
  // Both opposite corners go into the bounds, so the bounds cover the tile's whole extent.
  ExpandBounds({h.Left, h.Bottom});
  ExpandBounds({h.Right, h.Top});
}

// Tiles are laid out in degrees of longitude and latitude on WGS 84; one
// whose extent cannot be degrees is left in a plane rather than misplaced.
void TTerrainFileReader::TakeCoordSys(const TTerrainHeader& h) {
  // An extent of 7 to 8 by 47 to 48 passes. A Left of 500000 fails, and the tile gets no earth
  // coordinate system.
  const bool degrees =
      std::fabs(h.Left) <= 360 && std::fabs(h.Right) <= 360 && std::fabs(h.Top) <= 90 && std::fabs(h.Bottom) <= 90;
  TCoordSys system;
  if (degrees) {
    FillDefaultCoordSys(system);
  } else {
    FillNoneEarthCoord(system);
    Warn(Format(
        "%s: the tile's extent (%s, %s to %s, %s) is no longitude and latitude; it is imported without a "
        "coordinate system",
        {SourceFile().string(), FloatToStr(h.Left), FloatToStr(h.Bottom), FloatToStr(h.Right), FloatToStr(h.Top)}));
  }
  CoordParams = system.Params;
  CoordKind = CoordParams.CoordType;
}

bool TTerrainFileReader::IsValidFormat() { return Variant >= 0 && TMapFileReader::IsValidFormat(); }

void TTerrainFileReader::LoadSource() {
  if (Variant < 0) Open();
  Preview.resize(static_cast<size_t>(ColumnCount) * RowCount);
  for (int r = 0; r < RowCount; ++r)
    for (int c = 0; c < ColumnCount; ++c)
      Preview[static_cast<size_t>(r) * ColumnCount + c] = PreviewPixel(FTile.HeightAt(c, r));
}

bool TTerrainFileReader::Import() {
  if (Variant < 0) Open();
  return WriteGrid(TargetDir() / (SourceFile().stem().string() + ".HTS"), true);
}

bool TTerrainFileReader::ConvertFile(const fs::path& targetFile) {
  if (Variant < 0) Open();
  return WriteGrid(HeightGridTarget(*this, targetFile), false);
}

bool TTerrainFileReader::WriteGrid(const fs::path& file, bool asMap) {
  DoStatus("Writing " + file.filename().string());
  const THeightGridShape shape{ColumnCount, RowCount, CellSizeX};
  // Each row is filled by asking FTile for every column at the writer's row index, counted from
  // the top.
  const THeightRowSource rows = [this](int rowFromTop, std::span<int16_t> row) {
    for (size_t c = 0; c < row.size(); ++c) row[c] = FTile.HeightAt(static_cast<int>(c), rowFromTop);
  };
  return asMap ? ImportHeightGrid(*this, file, shape, rows) : WriteHeightGrid(*this, file, shape, rows);
}
