/*
 * Reads the ASCII form of a USGS DEM held wholly in memory. ReadHeader takes the A record's fixed
 * fields through TFieldReader. GridOf derives the grid's edges, cell sizes and counts from the
 * corners and resolutions. TProfileReader walks the B records in 1024-byte blocks, one profile per
 * grid column, and gives each profile's elevations a starting grid row. Bad fields, short profiles
 * and elevations outside the grid produce warnings. Only a too-short file, resolutions not above 0
 * or an empty grid raise EUSGSFile_Read_Error.
 */
#include "io/UsgsDemRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ByteStream.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringUtils.h"
#include "io/FileWarnings.h"

namespace {

constexpr size_t ProfileHeaderSize = 144;
constexpr size_t ElevationWidth = 6;
// A field of the A record's later part, which reaches past byte 864.
constexpr size_t HorizontalDatumAt = 890;

// A view without copying; it is valid only while the bytes behind it live.
std::string_view TextOf(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Reads the fixed fields of one record; a blank field is 0, anything else
// that is no number is 0 with a warning.
class TFieldReader {
public:
  TFieldReader(std::string_view record, TFileWarnings& warnings) : FRecord(record), FWarnings(warnings) {}

  int Integer(size_t at, std::string_view what, size_t width = ElevationWidth) const {
    const std::string_view field = Field(at, width);
    int32_t value = 0;
    if (IsBlank(field) || TryTextToInt(field, value)) return value;
    Refuse(field, what);
    return 0;
  }
  double Real(size_t at, size_t width, std::string_view what) const {
    const std::string_view field = Field(at, width);
    double value = 0;
    if (IsBlank(field) || TryFortranReal(field, value)) return value;
    Refuse(field, what);
    return 0;
  }

private:
  std::string_view Field(size_t at, size_t width) const {
    // A field starting at or past the record's end is empty, and substr clips a field that runs
    // over the end.
    return at < FRecord.size() ? FRecord.substr(at, width) : std::string_view();
  }
  void Refuse(std::string_view field, std::string_view what) const {
    FWarnings.Add(0, Format("%s \"%s\" is no number, read as 0", {std::string(what), std::string(TrimView(field))}));
  }

  std::string_view FRecord;
  TFileWarnings& FWarnings;
};

TUsgsDemHeader ReadHeader(std::string_view text, TFileWarnings& warnings) {
  const TFieldReader a(text, warnings);
  TUsgsDemHeader h;
  // The title is the first 144 characters, where the level code begins.
  h.Title = TrimView(text.substr(0, ProfileHeaderSize));
  h.LevelCode = a.Integer(144, "level code");
  h.Pattern = a.Integer(150, "elevation pattern");
  h.PlanimetricSystem = a.Integer(156, "planimetric system");
  h.Zone = a.Integer(162, "zone");
  for (size_t i = 0; i < h.ProjectionParams.size(); ++i)
    h.ProjectionParams[i] = a.Real(168 + 24 * i, 24, "projection parameter");
  h.GroundUnits = a.Integer(528, "ground units");
  h.ElevationUnits = a.Integer(534, "elevation units");
  for (size_t i = 0; i < h.Corners.size(); ++i) {
    // Each corner is an X and Y pair of 24 characters, 48 apart; the last Y ends at 738, where the
    // minimum elevation begins.
    h.Corners[i].X = a.Real(546 + 48 * i, 24, "corner x");
    h.Corners[i].Y = a.Real(570 + 48 * i, 24, "corner y");
  }
  h.MinElevation = a.Real(738, 24, "minimum elevation");
  h.MaxElevation = a.Real(762, 24, "maximum elevation");
  h.Angle = a.Real(786, 24, "angle");
  h.AccuracyCode = a.Integer(810, "accuracy code");
  h.ResolutionX = a.Real(816, 12, "x resolution");
  h.ResolutionY = a.Real(828, 12, "y resolution");
  h.ResolutionZ = a.Real(840, 12, "z resolution");
  h.ProfileRows = a.Integer(852, "rows of profiles");
  h.ProfileColumns = a.Integer(858, "columns of profiles");
  return h;
}

// Cells between two edges a whole number of cell sizes apart; computed in
// reals, so cell sizes below one ground unit (arc-second grids) count right.
int CellsBetween(double low, double high, double cellSize) {
  // The negated test also rejects NaN edges.
  if (!(low <= high)) return 0;
  // For example, edges 0 and 3600 with cell size 30 give 120 steps plus one edge, so 121 cells.
  const double cells = std::round((high - low) / cellSize) + 1;
  if (!std::isfinite(cells) || cells < 1) return 0;
  // Counts are capped at 65535.
  return static_cast<int>(std::min(cells, double(std::numeric_limits<uint16_t>::max())));
}

TUsgsDemGrid GridOf(const TUsgsDemHeader& h, std::string_view source) {
  const auto& c = h.Corners;  // south-west, north-west, north-east, south-east
  TUsgsDemGrid g;
  g.Left = std::min(c[0].X, c[1].X);
  g.Right = std::max(c[2].X, c[3].X);
  g.Top = std::max(c[1].Y, c[2].Y);
  g.Bottom = std::min(c[3].Y, c[0].Y);
  g.CellSizeX = h.ResolutionX;
  g.CellSizeY = h.ResolutionY;
  // Written negated so that NaN resolutions are also rejected.
  if (!(g.CellSizeX > 0) || !(g.CellSizeY > 0))
    throw EUSGSFile_Read_Error(Format("%s: the DEM's x and y resolutions must be above 0", {std::string(source)}));
  g.ColumnCount = CellsBetween(g.Left, g.Right, g.CellSizeX);
  // The declared profile column count can only lower the count taken from the corners.
  if (h.ProfileColumns > 0) g.ColumnCount = std::min(g.ColumnCount, h.ProfileColumns);
  g.RowCount = CellsBetween(g.Bottom, g.Top, g.CellSizeY);
  if (g.ColumnCount == 0 || g.RowCount == 0)
    throw EUSGSFile_Read_Error(Format("%s: the DEM's corners enclose no grid cell", {std::string(source)}));
  return g;
}

class TProfileReader {
public:
  TProfileReader(std::string_view text, const TUsgsDemGrid& grid, TFileWarnings& warnings)
      : FText(text), FGrid(grid), FWarnings(warnings) {}

  // True once less than a profile header's 144 characters remains.
  bool AtEnd() const { return FPos + ProfileHeaderSize > FText.size(); }
  // Blocks count from the first profile on.
  void Start(size_t pos) { FPos = FBase = pos; }

  TUsgsDemProfile Read() {
    const TFieldReader b(FText.substr(FPos, ProfileHeaderSize), FWarnings);
    TUsgsDemProfile p;
    p.Row = b.Integer(0, "profile row");
    p.Column = b.Integer(6, "profile column");
    p.DeclaredCount = b.Integer(12, "profile elevation count");
    p.First = {b.Real(24, 24, "profile x"), b.Real(48, 24, "profile y")};
    p.DatumElevation = b.Real(72, 24, "datum elevation");
    p.MinElevation = b.Real(96, 24, "profile minimum");
    p.MaxElevation = b.Real(120, 24, "profile maximum");
    FPos += ProfileHeaderSize;
    ReadElevations(p);
    PlaceInGrid(p);
    // Every profile starts on a fresh block, whatever its elevations left over.
    FPos = NextBlock(FPos);
    return p;
  }

private:
  size_t NextBlock(size_t pos) const {
    // Rounds up to the next multiple of 1024 from FBase, and a position already on a boundary
    // stays. With FBase 1024, position 1228 moves to 2048.
    return FBase + (pos - FBase + UsgsDemBlockSize - 1) / UsgsDemBlockSize * UsgsDemBlockSize;
  }

  // Values never straddle a block: fewer than 7 characters left move on.
  void ReadElevations(TUsgsDemProfile& p) {
    const int wanted = std::max(p.DeclaredCount, 0);
    // The reservation is bounded by the text left, so a huge declared count allocates no more than
    // the data can fill.
    p.Elevations.reserve(std::min<size_t>(wanted, (FText.size() - FPos) / ElevationWidth));
    int notNumbers = 0;
    while (static_cast<int>(p.Elevations.size()) < wanted) {
      // After the 144-character profile header, 146 values end at 1020; the 4 characters left
      // cannot hold a value, so reading jumps to the next block.
      if (UsgsDemBlockSize - (FPos - FBase) % UsgsDemBlockSize <= ElevationWidth) FPos = NextBlock(FPos);
      // Text that ends mid-profile stops the loop, and the shortfall is warned below.
      if (FPos + ElevationWidth > FText.size()) break;
      const std::string_view field = FText.substr(FPos, ElevationWidth);
      int32_t value = 0;
      // Fields that are no numbers are only counted here, so one warning covers them all.
      if (!TryTextToInt(field, value)) ++notNumbers;
      p.Elevations.push_back(value);
      FPos += ElevationWidth;
    }
    if (p.DeclaredCount < 0) Warn(p, Format("announces %d elevations", {p.DeclaredCount}));
    if (static_cast<int>(p.Elevations.size()) < wanted)
      Warn(p, Format("announces %d elevations, the file holds %d", {wanted, static_cast<int>(p.Elevations.size())}));
    if (notNumbers > 0) Warn(p, Format("has %d elevations that are no numbers, read as 0", {notNumbers}));
  }

  void PlaceInGrid(TUsgsDemProfile& p) {
    // For example, Bottom 1000, cell size 30 and a first Y of 1090 give row 3.
    const double start = std::round((p.First.Y - FGrid.Bottom) / FGrid.CellSizeY);
    const double rows = FGrid.RowCount;
    // A negative start drops that many leading elevations, at most all of them; a start of -2
    // drops two. A non-finite start drops every elevation.
    if (!std::isfinite(start) || start < 0) {
      const size_t below = std::isfinite(start) ? static_cast<size_t>(std::min(-start, double(p.Elevations.size())))
                                                : p.Elevations.size();
      Warn(p, Format("starts below the grid: %d elevations dropped", {static_cast<int>(below)}));
      p.Elevations.erase(p.Elevations.begin(), p.Elevations.begin() + static_cast<ptrdiff_t>(below));
      p.StartRow = 0;
    } else {
      // Clamped to RowCount, which keeps StartRow within 0..RowCount.
      p.StartRow = static_cast<int>(std::min(start, rows));
    }
    // Elevations above the top row are kept; they are only reported.
    const int64_t beyond = p.StartRow + static_cast<int64_t>(p.Elevations.size()) - FGrid.RowCount;
    if (beyond > 0) Warn(p, Format("has %d elevations above the grid's top row", {static_cast<int>(beyond)}));
  }

  void Warn(const TUsgsDemProfile& p, const std::string& text) {
    FWarnings.Add(0, Format("profile %d,%d ", {p.Row, p.Column}) + text);
  }

  std::string_view FText;
  // A reference: the grid must outlive the reader, as dem.Grid does in ReadUsgsDem.
  const TUsgsDemGrid& FGrid;
  TFileWarnings& FWarnings;
  size_t FBase = 0;
  size_t FPos = 0;
};

// Profiles start on the block after the A record; a file of one profile
// may hold it right after the A record's fields instead.
size_t FirstProfileAt(const TUsgsDemHeader& h, std::string_view text) {
  // Files of more than one profile always start at the second block.
  if (h.ProfileRows != 1 || h.ProfileColumns != 1) return UsgsDemBlockSize;
  int32_t row = 0;
  // A single profile is taken from block 1024 only when that block's row field reads 1; otherwise
  // it sits at 864, right after the A record's fields.
  if (text.size() >= UsgsDemBlockSize + ProfileHeaderSize && TryTextToInt(text.substr(UsgsDemBlockSize, 6), row) &&
      row == 1)
    return UsgsDemBlockSize;
  return UsgsDemHeaderSize;
}

}  // namespace

bool TryFortranReal(std::string_view field, double& value) {
  field = TrimView(field);
  // Longer fields would not fit the stack buffer and are refused.
  if (field.empty() || field.size() > 64) return false;
  char text[64];
  std::copy(field.begin(), field.end(), text);
  // A Fortran D exponent becomes E, so "0.12D+03" converts to 120.
  std::replace_if(
      text, text + field.size(), [](char c) { return c == 'D' || c == 'd'; }, 'E');
  return TryTextToFloat(std::string_view(text, field.size()), value);
}

bool IsUsgsDemFile(std::string_view fileName, std::span<const uint8_t> head) {
  if (!SameText(std::filesystem::path(fileName).extension().string(), ".dem") || head.size() < UsgsDemHeaderSize)
    return false;
  const std::string_view text = TextOf(head);
  int32_t level = 0, units = 0, columns = 0;
  double resolution = 0;
  // Checks a level of 1 to 4, ground units 0 to 3, an x resolution above 0 and a positive count of
  // profile columns.
  return TryTextToInt(text.substr(144, 6), level) && level >= 1 && level <= 4 &&
         TryTextToInt(text.substr(528, 6), units) && units >= 0 && units <= 3 &&
         TryFortranReal(text.substr(816, 12), resolution) && resolution > 0 &&
         TryTextToInt(text.substr(858, 6), columns) && columns > 0;
}

TUsgsDemFile ReadUsgsDem(std::span<const uint8_t> bytes, std::string_view source, const TUsgsDemReadOptions& options) {
  const std::string_view text = TextOf(bytes);
  if (text.size() < UsgsDemHeaderSize)
    throw EUSGSFile_Read_Error(
        Format("%s: %d bytes are too short for a DEM header of %d",
               {std::string(source), static_cast<int>(text.size()), static_cast<int>(UsgsDemHeaderSize)}));
  TFileWarnings warnings;
  warnings.SetSource(std::string(source));
  TUsgsDemFile dem;
  dem.Header = ReadHeader(text, warnings);
  dem.Grid = GridOf(dem.Header, source);

  const size_t firstProfile = FirstProfileAt(dem.Header, text);
  // The datum field at 890 lies past 864, so it is read only when profiles start at block 1024;
  // otherwise those bytes belong to the profile.
  if (firstProfile >= UsgsDemBlockSize)
    dem.Header.HorizontalDatum = TFieldReader(text, warnings).Integer(HorizontalDatumAt, "horizontal datum", 2);
  TProfileReader reader(text, dem.Grid, warnings);
  reader.Start(firstProfile);
  // Bounded by the number of blocks, so a header announcing many columns does not force a large
  // allocation.
  dem.Profiles.reserve(std::min<size_t>(dem.Grid.ColumnCount, text.size() / UsgsDemBlockSize + 1));
  int reported = -1;
  // Stops at ColumnCount profiles or when no further profile header fits.
  while (static_cast<int>(dem.Profiles.size()) < dem.Grid.ColumnCount && !reader.AtEnd()) {
    dem.Profiles.push_back(reader.Read());
    // GridOf guarantees ColumnCount is at least 1, so the division is defined.
    const int percent = static_cast<int>(100 * dem.Profiles.size() / dem.Grid.ColumnCount);
    if (options.OnProgress && percent != reported) options.OnProgress(reported = percent);
  }
  // A file that ends early keeps the profiles read so far.
  if (static_cast<int>(dem.Profiles.size()) < dem.Grid.ColumnCount)
    warnings.Add(0, Format("the grid has %d columns, the file holds %d profiles",
                           {dem.Grid.ColumnCount, static_cast<int>(dem.Profiles.size())}));
  warnings.Log();
  dem.Warnings = warnings.Items();
  return dem;
}

TUsgsDemFile ReadUsgsDemFile(const std::filesystem::path& file, const TUsgsDemReadOptions& options) {
  TFileStream stream(file, TFileMode::OpenRead);
  const std::vector<uint8_t> bytes = TByteReader(stream).ReadBytes(stream.Size(), "DEM file");
  return ReadUsgsDem(bytes, file.string(), options);
}
