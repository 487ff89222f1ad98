#pragma once
// The raw records of a USGS Digital Elevation Model: the A record (grid
// header) and the B records (one elevation profile per column), read from
// the ASCII form in 1024-byte blocks with Fortran-style fixed fields. Values
// stay in the file's own units; turning them into a height grid is left to
// the importer.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Exceptions.h"

// A source file that cannot be read as an elevation grid.
ZEV_DECLARE_EXCEPTION(EUSGSFile_Read_Error, EDPSInvalid);

struct TUsgsDemPoint {
  double X = 0;
  double Y = 0;
};

struct TUsgsDemHeader {
  std::string Title;  // name and free text of the first 144 characters, trimmed
  int LevelCode = 0;
  int Pattern = 0;
  int PlanimetricSystem = 0;  // 0 geographic, 1 UTM, 2 state plane
  int Zone = 0;               // UTM: negative in the southern hemisphere; state plane: FIPS code
  std::array<double, 15> ProjectionParams{};
  int GroundUnits = 0;     // 0 radians, 1 feet, 2 meters, 3 arc-seconds
  int ElevationUnits = 0;  // 1 feet, 2 meters
  // South-west, north-west, north-east, south-east, in ground units.
  std::array<TUsgsDemPoint, 4> Corners{};
  double MinElevation = 0;
  double MaxElevation = 0;
  double Angle = 0;
  int AccuracyCode = 0;
  double ResolutionX = 0;
  double ResolutionY = 0;
  double ResolutionZ = 0;
  int ProfileRows = 0;
  int ProfileColumns = 0;
  // 1 NAD 27, 2 WGS 72, 3 WGS 84, 4 NAD 83, 5 Old Hawaiian, 6 Puerto Rico;
  // 0 when the record leaves it blank or has no such field (records that
  // end at byte 864, or a single profile right after them).
  int HorizontalDatum = 0;
};

// The grid the profiles fill, in ground units: edges through the outermost
// corner points, ColumnCount profiles of RowCount cells each.
struct TUsgsDemGrid {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  int ColumnCount = 0;
  int RowCount = 0;
  double CellSizeX = 0;
  double CellSizeY = 0;
};

struct TUsgsDemProfile {
  int Row = 0;  // identifiers as written
  int Column = 0;
  int DeclaredCount = 0;  // elevations the record announces
  TUsgsDemPoint First;    // ground position of the first elevation
  double DatumElevation = 0;
  double MinElevation = 0;
  double MaxElevation = 0;
  // Grid row (0 = bottom) of Elevations[0]; always within 0..RowCount.
  // Elevations below the grid have been dropped.
  int StartRow = 0;
  // Raw elevation counts upward, scaled by ResolutionZ to elevation units;
  // some may lie beyond the grid's top row.
  std::vector<int32_t> Elevations;
};

struct TUsgsDemFile {
  TUsgsDemHeader Header;
  TUsgsDemGrid Grid;
  std::vector<TUsgsDemProfile> Profiles;  // column order, at most ColumnCount
  std::vector<std::string> Warnings;
};

struct TUsgsDemReadOptions {
  // Percent 0..100, called when it changes.
  std::function<void(int)> OnProgress;
};

// Size of the A record's fields read; shorter files are no DEM.
inline constexpr size_t UsgsDemHeaderSize = 864;
inline constexpr size_t UsgsDemBlockSize = 1024;

// A ".dem" name whose first bytes hold a plausible A record.
bool IsUsgsDemFile(std::string_view fileName, std::span<const uint8_t> head);

// Reads the records of a DEM held in `bytes`; `source` names it in warnings
// and messages. A header promising more profiles or elevations than the file
// holds is read as far as the file goes, with a warning.
TUsgsDemFile ReadUsgsDem(std::span<const uint8_t> bytes, std::string_view source = {},
                         const TUsgsDemReadOptions& options = {});
TUsgsDemFile ReadUsgsDemFile(const std::filesystem::path& file, const TUsgsDemReadOptions& options = {});

// A Fortran real field: plain, or with an "E" or "D" exponent, blanks
// around it. False when the field holds something else.
bool TryFortranReal(std::string_view field, double& value);
