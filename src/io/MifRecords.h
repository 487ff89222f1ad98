#pragma once
// The raw records of a MapInfo interchange pair: the MIF text (header,
// column definitions, graphic objects with their style clauses) and the MID
// text (one attribute row per object). Values stay in the source's units:
// coordinates as written, angles in degrees, colours already turned into
// Windows colour values. Nothing here touches maps or projections.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Geometry2D.h"
#include "io/ElementStyles.h"
#include "io/StyleClauses.h"

namespace MapInfoMif {

using DigitalMapElements::TdgtBrushAttrib;
using DigitalMapElements::TdgtFontAttrib;
using DigitalMapElements::TdgtPenAttrib;
using DigitalMapElements::TSymbolClause;

// The words of a CoordSys clause, before any conversion.
struct TMifCoordSys {
  bool Earth = false;
  int ProjectionType = 0;
  int Datum = 0;
  // Only for datums 999 and 9999, which name their ellipsoid and shifts.
  int Ellipsoid = 0;
  std::vector<double> DatumParams;  // 999: three shifts; 9999: up to eight
  std::string Unit;                 // without quotes; empty when not given
  std::vector<double> Params;       // projection parameters in order, up to eight
  std::optional<TRect2D> Bounds;    // Left, Top, Right, Bottom of the two corners
};

// "CoordSys Earth Projection ..." or "CoordSys NonEarth Units ..."; the text
// from "CoordSys" on. Words that fit nowhere are reported in Warnings.
TMifCoordSys ParseCoordSys(std::string_view clause, std::vector<std::string>& warnings);

// Entry type numbers of the columns.
enum TMifColumnType : int {
  mctUnsupported = -1,
  mctText = 0,
  mctInteger = 1,
  mctFloat = 4,
  mctLogical = 6,
};

struct TMifColumn {
  std::string Name;
  std::string TypeText;  // as written, e.g. "Char(20)", "Decimal(10,2)"
  int Type = mctUnsupported;
};

enum class TMifObjectKind { None, Point, Line, PLine, Region, Arc, Text, Rect, RoundRect, Ellipse };

struct TMifObject {
  TMifObjectKind Kind = TMifObjectKind::None;
  // 1-based over all objects of the file, NONE objects included: the MID row.
  int Number = 0;
  int LineNumber = 0;  // 1-based line of the object's first line in the MIF
  // PLine: one part per section; Region: one part per polygon.
  std::vector<std::vector<TPoint2D>> Parts;
  // Point: P1; Line: P1 to P2; Rect, RoundRect, Ellipse, Arc, Text: the
  // corners of the box as written.
  TPoint2D P1{0, 0};
  TPoint2D P2{0, 0};
  double Corner = 0;      // RoundRect: the corner value
  double FirstAngle = 0;  // Arc: the two angles as written (degrees)
  double SecondAngle = 0;
  std::string Text;  // Text: without quotes, "\n" turned into CR LF
  // Style clauses that followed the object (each a copy of the current
  // record after the clause was read).
  std::optional<TdgtPenAttrib> Pen;
  std::optional<TdgtBrushAttrib> Brush;
  TSymbolClause Symbol;                // Form 0: no symbol clause
  std::optional<TdgtFontAttrib> Font;  // Angle from a following "Angle" line
  // One value per column, trimmed, quotes removed; empty when the object
  // has no MID row.
  std::vector<std::string> Values;

  bool HasStyle() const { return Pen || Brush || Symbol.Form != 0 || Font; }
};

struct TMifFile;

struct TMifReadOptions {
  // Percent 0..100, a few dozen calls per file at most.
  std::function<void(int percent)> OnProgress;
  // When set, each object read goes here at once, with the file's header
  // read so far, and TMifFile::Objects stays empty: a large file's objects
  // then never exist all at once.
  std::function<void(const TMifFile& header, TMifObject&& object)> OnObject;
};

struct TMifFile {
  int Version = 300;
  std::string Charset;
  char Delimiter = '\t';
  std::optional<TMifCoordSys> CoordSys;
  // Read only when a MID is given (without one there are no attributes).
  std::vector<TMifColumn> Columns;
  bool HasMid = false;
  // Every object but NONE, in file order; a skipped object leaves a gap in
  // the numbers.
  std::vector<TMifObject> Objects;
  int ObjectCount = 0;  // NONE and skipped objects included
  int NoneCount = 0;
  std::vector<std::string> Warnings;
};

// Reads a MIF text and, when given, its MID text, both in the code page
// of the header's Charset; texts and values come out as UTF-8. Raises EDPSFile "The file
// have no data!" without a "Data" line or without objects.
TMifFile ReadMif(std::string_view mifText, const std::string_view* midText, const TMifReadOptions& options = {});
// Reads the file and the ".mid" beside it (any case of the extension), when
// there is one. Warnings name the file.
TMifFile ReadMifFile(const std::filesystem::path& mifPath, const TMifReadOptions& options = {});

// Takes one MID row off the front of Rest: up to the line end that no
// quoted value spans. Closed is false when a quote runs to the end.
std::string_view TakeMidRecord(std::string_view& rest, char delimiter, bool& closed);

// Splits one MID row at the delimiter, leaving delimiters inside double
// quotes alone; quoted values lose their quotes (a doubled quote is one,
// line breaks become CR LF), every value is trimmed.
std::vector<std::string> SplitMidRow(std::string_view row, char delimiter);

// Whether a file looks like a MIF: `Head` (its first bytes) starts with a
// header word; without a head, the extension ".mif" decides.
bool IsMifFile(const std::filesystem::path& path, std::string_view head);

// Style clauses. Colours are turned from 0xRRGGBB into Windows colours.
// Pen: false (and Pen unchanged) when the clause does not read whole.
bool ParseMifPen(std::string_view line, TdgtPenAttrib& pen);
// A clause that does not read whole gives pattern 0 and colours 0.
void ParseMifBrush(std::string_view line, TdgtBrushAttrib& brush);
// Form 0 when the line is no symbol clause of a known form.
TSymbolClause ParseMifSymbol(std::string_view line);
// Without values: size 8, no back colour (-1), the rest zero.
TdgtFontAttrib ParseMifFont(std::string_view line);

// MapInfo pen width to a width in pixels.
int MifPenWidth(int width);
// MapInfo fill pattern to a brush style of the drawing primitives.
int MifBrushStyle(int pattern);
int32_t MifColorToWin(int32_t color);

// The meridian (degrees) a longitude/latitude table takes from the middle
// of its bounds: a multiple of 15, the same distance east or west.
double LongLatCentralMeridian(double midLongitude);

}  // namespace MapInfoMif
