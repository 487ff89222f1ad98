// The raster table reader over any text. It raises only EDPSFile with the
// table's own texts, "Cannot load Mapinfo Table File!" exactly for a text
// without lines; a table it reads names a RASTER layer and no ".MIG"
// picture, its control points are finite and no more than the lines that
// hold them; the picture, type and control points written back as a table
// read again the same.
//
// Input: the table's text.
#include <charconv>
#include <cmath>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "core/StringUtils.h"
#include "io/RasterTabRecords.h"

using namespace MapInfoTab;

namespace {

const std::set<std::string> TableTexts = {"Cannot load Mapinfo Table File!", "Table File Content Error!",
                                          "Table File Format Error!",        "Layer Type Format Error!",
                                          "Table Type Cannot support",       "CoordSys syntax error"};

// Shortest text that reads back as the same double.
std::string Exact(double value) {
  char Text[32];
  const auto End = std::to_chars(Text, Text + sizeof(Text), value).ptr;
  return std::string(Text, End);
}

std::string Rebuilt(const TRasterTab& table) {
  std::string Text = "File \"" + table.ImageFile + "\"\nType \"" + table.LayerType + "\"\n";
  for (const TTabControlPoint& P : table.ControlPoints)
    Text +=
        "(" + Exact(P.X) + "," + Exact(P.Y) + ") (" + std::to_string(P.Column) + "," + std::to_string(P.Row) + ")\n";
  return Text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view Text(reinterpret_cast<const char*>(data), size);
  TRasterTab Table;
  const bool Read = Succeeds<EDPSFile>([&] {
    try {
      Table = ReadRasterTab(Text, "fuzz.tab");
    } catch (const EDPSFile& Error) {
      FUZZ_CHECK(TableTexts.count(Error.Message()) == 1);
      FUZZ_CHECK((Error.Message() == "Cannot load Mapinfo Table File!") == SplitLines(Text).empty());
      throw;
    }
  });
  if (!Read) return 0;

  FUZZ_CHECK(SameText(Table.LayerType, "RASTER"));
  const size_t Dot = Table.ImageFile.find_last_of('.');
  FUZZ_CHECK(Dot == std::string::npos || !SameText(Table.ImageFile.substr(Dot), ".MIG"));
  FUZZ_CHECK(Text.find(Table.ImageFile) != std::string_view::npos);
  FUZZ_CHECK(Table.ControlPoints.size() + Table.Warnings.size() <= SplitLines(Text).size());
  for (const TTabControlPoint& P : Table.ControlPoints) FUZZ_CHECK(std::isfinite(P.X) && std::isfinite(P.Y));

  const TRasterTab Again = ReadRasterTab(Rebuilt(Table), "rebuilt.tab");
  FUZZ_CHECK(Again.ImageFile == Table.ImageFile);
  FUZZ_CHECK(Again.LayerType == Table.LayerType);
  FUZZ_CHECK(Again.ControlPoints == Table.ControlPoints);
  FUZZ_CHECK(Again.Warnings.empty());
  return 0;
}
