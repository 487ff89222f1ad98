#pragma once
// The text of a MapInfo raster table (".TAB"): the picture it places, its
// layer type, its coordinate system and its control points, as written.
// Nothing here looks for the picture or touches maps.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/MifRecords.h"

namespace MapInfoTab {

// A pixel of the picture and the world coordinate it shows.
struct TTabControlPoint {
  double X = 0;
  double Y = 0;
  int32_t Column = 0;
  int32_t Row = 0;
  bool operator==(const TTabControlPoint&) const = default;
};

struct TRasterTab {
  // As written (relative to the table's folder, or absolute).
  std::string ImageFile;
  // "RASTER", in the case written.
  std::string LayerType;
  std::optional<MapInfoMif::TMifCoordSys> CoordSys;
  std::vector<TTabControlPoint> ControlPoints;
  // Lines with two opening parentheses that are no control point.
  std::vector<std::string> Warnings;
};

// Raises EDPSFile with the table's own texts:
// - "Cannot load Mapinfo Table File!": no lines;
// - "Table File Content Error!": no line contains "File";
// - "Table File Format Error!": no double quote in that line;
// - "Layer Type Format Error!": no line after it, or no quote in it;
// - "Table Type Cannot support": a layer type other than RASTER, or a
//   ".MIG" picture;
// - "CoordSys syntax error": a CoordSys clause (from the fifth line on)
//   that does not read whole.
// Warnings are logged and kept, each naming `Source`.
TRasterTab ReadRasterTab(std::string_view text, const std::string& source = "table");
// The file's text; "Cannot load Mapinfo Table File!" also when it cannot
// be read.
TRasterTab ReadRasterTabFile(const std::filesystem::path& tab);

}  // namespace MapInfoTab
