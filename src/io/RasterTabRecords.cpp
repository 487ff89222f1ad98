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
std::optional<std::string> QuotedValue(std::string_view Line) {
  Line = TrimView(Line);
  const size_t Quote = Line.find('"');
  if (Quote == std::string_view::npos) return std::nullopt;
  std::string_view Value = Line.substr(Quote + 1);
  if (!Value.empty()) Value.remove_suffix(1);
  return std::string(Value);
}

bool StartsWithWord(std::string_view Line, std::string_view Word) {
  std::string Rest(TrimView(Line));
  return SameText(TakeToken(Rest), Word);
}

bool PictureExtensionSupported(std::string_view Image) {
  const size_t Dot = Image.find_last_of('.');
  return Dot == std::string_view::npos || !SameText(Image.substr(Dot), ".MIG");
}

// "a, b" inside the parentheses that open at or after From; From moves past
// the closing one.
bool TakePair(std::string_view Line, size_t& From, std::string_view& A, std::string_view& B) {
  const size_t Open = Line.find('(', From);
  if (Open == std::string_view::npos) return false;
  const size_t Close = Line.find(')', Open + 1);
  if (Close == std::string_view::npos) return false;
  const std::string_view Inside = Line.substr(Open + 1, Close - Open - 1);
  const size_t Comma = Inside.find(',');
  if (Comma == std::string_view::npos) return false;
  A = Inside.substr(0, Comma);
  B = Inside.substr(Comma + 1);
  From = Close + 1;
  return true;
}

// "(x, y) (column, row)" and whatever follows.
std::optional<TTabControlPoint> ControlPointOf(std::string_view Line) {
  size_t At = 0;
  std::string_view X, Y, Column, Row;
  if (!TakePair(Line, At, X, Y) || !TakePair(Line, At, Column, Row)) return std::nullopt;
  TTabControlPoint Point;
  if (!TryTextToFloat(X, Point.X) || !TryTextToFloat(Y, Point.Y) || !std::isfinite(Point.X) ||
      !std::isfinite(Point.Y) || !TryTextToInt(TrimView(Column), Point.Column) ||
      !TryTextToInt(TrimView(Row), Point.Row))
    return std::nullopt;
  return Point;
}

void ReadCoordSys(const std::vector<std::string>& Lines, TRasterTab& Table) {
  for (size_t I = FirstCoordSysLine; I < Lines.size(); ++I) {
    if (!StartsWithWord(Lines[I], "CoordSys")) continue;
    std::vector<std::string> Problems;
    Table.CoordSys = MapInfoMif::ParseCoordSys(TrimView(Lines[I]), Problems);
    if (!Problems.empty()) throw EDPSFile("CoordSys syntax error");
    return;
  }
}

// Lines with two opening parentheses from the second line after the File
// line on; a CoordSys clause with its bounds is none.
void ReadControlPoints(const std::vector<std::string>& Lines, size_t FileLine, TRasterTab& Table,
                       TFileWarnings& Warnings) {
  for (size_t I = FileLine + 2; I < Lines.size(); ++I) {
    if (CountChar(Lines[I], '(') < 2 || StartsWithWord(Lines[I], "CoordSys")) continue;
    if (const auto Point = ControlPointOf(Lines[I]))
      Table.ControlPoints.push_back(*Point);
    else
      Warnings.Add(static_cast<int>(I + 1), "control point not read");
  }
}

}  // namespace

TRasterTab ReadRasterTab(std::string_view Text, const std::string& Source) {
  const std::vector<std::string> Lines = SplitLines(Text);
  if (Lines.empty()) throw EDPSFile("Cannot load Mapinfo Table File!");
  size_t FileLine = 0;
  while (FileLine < Lines.size() && Lines[FileLine].find("File") == std::string::npos) ++FileLine;
  if (FileLine == Lines.size()) throw EDPSFile("Table File Content Error!");

  TRasterTab Table;
  const std::optional<std::string> Image = QuotedValue(Lines[FileLine]);
  if (!Image) throw EDPSFile("Table File Format Error!");
  Table.ImageFile = *Image;
  const std::optional<std::string> Type = FileLine + 1 < Lines.size() ? QuotedValue(Lines[FileLine + 1]) : std::nullopt;
  if (!Type) throw EDPSFile("Layer Type Format Error!");
  Table.LayerType = *Type;
  if (!SameText(Table.LayerType, "RASTER") || !PictureExtensionSupported(Table.ImageFile))
    throw EDPSFile("Table Type Cannot support");

  ReadCoordSys(Lines, Table);
  TFileWarnings Warnings;
  Warnings.SetSource(Source);
  ReadControlPoints(Lines, FileLine, Table, Warnings);
  Warnings.Log();
  Table.Warnings = Warnings.Items();
  return Table;
}

TRasterTab ReadRasterTabFile(const std::filesystem::path& Tab) {
  std::ifstream In(Tab, std::ios::binary);
  if (!In) throw EDPSFile("Cannot load Mapinfo Table File!");
  const std::string Text{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  if (In.bad()) throw EDPSFile("Cannot load Mapinfo Table File!");
  return ReadRasterTab(Text, Tab.string());
}

}  // namespace MapInfoTab
