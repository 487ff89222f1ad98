/*
 * Reads the text of a MapInfo raster table into a TRasterTab, raising EDPSFile on structural
 * errors. ReadRasterTab finds the first line containing "File", takes the picture name from its
 * quotes and the layer type from the next line, then passes all lines to ReadCoordSys and
 * ReadControlPoints. Unreadable control-point lines become warnings that name the source; they are
 * logged and copied into the result. ReadRasterTabFile only loads the bytes and delegates.
 */
#include "io/RasterTabRecords.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "core/Exceptions.h"
#include "core/StringUtils.h"
#include "io/FileWarnings.h"

namespace MapInfoTab {

namespace {

// The CoordSys clause is looked for from the fifth line on.
constexpr size_t FirstCoordSysLine = 4;

// The text after the line's first double quote without its last character
// (the closing quote); nothing when the line has no quote.
std::optional<std::string> QuotedValue(std::string_view line) {
  // Trimming first means that, for a line ending in a quote, the dropped last character is that
  // quote: File "map.tif" gives map.tif.
  line = TrimView(line);
  const size_t Quote = line.find('"');
  if (Quote == std::string_view::npos) return std::nullopt;
  std::string_view Value = line.substr(Quote + 1);
  if (!Value.empty()) Value.remove_suffix(1);
  return std::string(Value);
}

bool StartsWithWord(std::string_view line, std::string_view word) {
  std::string Rest(TrimView(line));
  return SameText(TakeToken(Rest), word);
}

bool PictureExtensionSupported(std::string_view image) {
  // The extension runs from the last dot, so "photo.mig" is rejected whatever its case, while a
  // name with no dot passes.
  const size_t Dot = image.find_last_of('.');
  return Dot == std::string_view::npos || !SameText(image.substr(Dot), ".MIG");
}

// "a, b" inside the parentheses that open at or after From; From moves past
// the closing one.
bool TakePair(std::string_view line, size_t& from, std::string_view& a, std::string_view& b) {
  // Example: in "(100.5, 200) (10, 20)" with from 0, the first call yields "100.5" and " 200" and
  // moves from to 12, where the second call finds "(10, 20)".
  const size_t Open = line.find('(', from);
  if (Open == std::string_view::npos) return false;
  const size_t Close = line.find(')', Open + 1);
  if (Close == std::string_view::npos) return false;
  const std::string_view Inside = line.substr(Open + 1, Close - Open - 1);
  const size_t Comma = Inside.find(',');
  if (Comma == std::string_view::npos) return false;
  a = Inside.substr(0, Comma);
  b = Inside.substr(Comma + 1);
  from = Close + 1;
  return true;
}

// "(x, y) (column, row)" and whatever follows.
std::optional<TTabControlPoint> ControlPointOf(std::string_view line) {
  size_t At = 0;
  std::string_view X, Y, Column, Row;
  if (!TakePair(line, At, X, Y) || !TakePair(line, At, Column, Row)) return std::nullopt;
  TTabControlPoint Point;
  // Both coordinates must convert and be finite. Column and row are trimmed before integer
  // conversion, and anything after the second pair, such as a label, is ignored.
  if (!TryTextToFloat(X, Point.X) || !TryTextToFloat(Y, Point.Y) || !std::isfinite(Point.X) ||
      !std::isfinite(Point.Y) || !TryTextToInt(TrimView(Column), Point.Column) ||
      !TryTextToInt(TrimView(Row), Point.Row))
    return std::nullopt;
  return Point;
}

void ReadCoordSys(const std::vector<std::string>& lines, TRasterTab& table) {
  // Only the first line from index 4 on whose first word is CoordSys is parsed. Without such a
  // line, CoordSys stays empty.
  for (size_t I = FirstCoordSysLine; I < lines.size(); ++I) {
    if (!StartsWithWord(lines[I], "CoordSys")) continue;
    std::vector<std::string> Problems;
    table.CoordSys = MapInfoMif::ParseCoordSys(TrimView(lines[I]), Problems);
    if (!Problems.empty()) throw EDPSFile("CoordSys syntax error");
    return;
  }
}

// Lines with two opening parentheses from the second line after the File
// line on; a CoordSys clause with its bounds is none.
void ReadControlPoints(const std::vector<std::string>& lines, size_t fileLine, TRasterTab& table,
                       TFileWarnings& warnings) {
  for (size_t I = fileLine + 2; I < lines.size(); ++I) {
    // CoordSys lines are skipped because a clause with bounds holds two parenthesised pairs and
    // would otherwise be taken for a control point.
    if (CountChar(lines[I], '(') < 2 || StartsWithWord(lines[I], "CoordSys")) continue;
    if (const auto Point = ControlPointOf(lines[I]))
      table.ControlPoints.push_back(*Point);
    else
      warnings.Add(static_cast<int>(I + 1), "control point not read");
  }
}

}  // namespace

TRasterTab ReadRasterTab(std::string_view text, const std::string& source) {
  const std::vector<std::string> Lines = SplitLines(text);
  if (Lines.empty()) throw EDPSFile("Cannot load Mapinfo Table File!");
  size_t FileLine = 0;
  while (FileLine < Lines.size() && Lines[FileLine].find("File") == std::string::npos) ++FileLine;
  // The match is a case-sensitive substring test, so the first line containing "File" anywhere
  // becomes the picture line.
  if (FileLine == Lines.size()) throw EDPSFile("Table File Content Error!");

  TRasterTab Table;
  const std::optional<std::string> Image = QuotedValue(Lines[FileLine]);
  if (!Image) throw EDPSFile("Table File Format Error!");
  Table.ImageFile = *Image;
  // The layer type must sit on the line directly after the picture line.
  const std::optional<std::string> Type = FileLine + 1 < Lines.size() ? QuotedValue(Lines[FileLine + 1]) : std::nullopt;
  if (!Type) throw EDPSFile("Layer Type Format Error!");
  Table.LayerType = *Type;
  if (!SameText(Table.LayerType, "RASTER") || !PictureExtensionSupported(Table.ImageFile))
    throw EDPSFile("Table Type Cannot support");

  ReadCoordSys(Lines, Table);
  TFileWarnings Warnings;
  Warnings.SetSource(source);
  ReadControlPoints(Lines, FileLine, Table, Warnings);
  Warnings.Log();
  Table.Warnings = Warnings.Items();
  return Table;
}

TRasterTab ReadRasterTabFile(const std::filesystem::path& tab) {
  std::ifstream In(tab, std::ios::binary);
  if (!In) throw EDPSFile("Cannot load Mapinfo Table File!");
  const std::string Text{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  if (In.bad()) throw EDPSFile("Cannot load Mapinfo Table File!");
  return ReadRasterTab(Text, tab.string());
}

}  // namespace MapInfoTab
