// How each element writes and reads its geometry block, attribute block and
// field-value lines.
#include <algorithm>

#include "core/Format.h"
#include "io/DigitalMapElements.h"
#include "io/StyleClauses.h"

namespace DigitalMapElements {

namespace {

// Compares X and Y only; Z is ignored, so a closing point that differs only in height still counts
// as the same place.
bool SamePlace(const TPoint3D& a, const TPoint3D& b) { return a.X == b.X && a.Y == b.Y; }

int ClauseLine(const TAttributeBlock& block, size_t index) { return block.Line + 1 + static_cast<int>(index); }

std::string_view KeywordOf(const TdgtObject& element) { return ElementKeyword(element.GetObjType()); }

// Writes a header that carries the point count, then one coordinate line per point, so a reader
// can tell where the block ends.
void AppendBlock(TLines& lines, int32_t id, std::string_view name, const std::vector<TPoint3D>& points) {
  lines.push_back(FormatGeometryHeader(id, name, static_cast<int32_t>(points.size())));
  for (const TPoint3D& P : points) lines.push_back(FormatCoordinate(P));
}

}  // namespace

// Writing.

bool TdgtObject::WriteGeometry(TLines& lines) const {
  // An element whose type has no keyword writes no geometry block, yet the call still reports
  // success.
  if (!KeywordOf(*this).empty()) AppendBlock(lines, ID, GeometryBlockName(), GeometryPoints());
  return true;
}

bool TdgtObject::WriteAttributes(TLines& lines) const {
  const std::string_view Keyword = KeywordOf(*this);
  // With no keyword, no attribute block is written either, and the call reports success.
  if (Keyword.empty()) return true;
  TLines Clauses = AttributeClauses();
  // The no-style flag is the inverse of HasStyle, and TdgtObject::ReadStyle turns it back. The
  // clause count is what lets ReadAttributes step over the clauses after the header.
  lines.push_back(FormatAttributeHeader(ID, Keyword, !HasStyle, static_cast<int32_t>(Clauses.size())));
  lines.insert(lines.end(), std::make_move_iterator(Clauses.begin()), std::make_move_iterator(Clauses.end()));
  return true;
}

int TdgtObject::WriteFieldValues(TLines& lines) const {
  // Every field-value line written is the same line, built from the first field group; with no
  // groups, each of the Count lines is empty.
  const std::string Line = Fields.Groups.empty() ? std::string() : FieldValueLine(Fields.Groups.front());
  const int Count = FieldValueLineCount();
  lines.insert(lines.end(), static_cast<size_t>(Count), Line);
  return Count;
}

// A text writes its escaped string and then its position as two bare lines, with no geometry
// header; WritePositionBlock writes the headed form instead.
bool TdgtText::WriteGeometry(TLines& lines) const {
  lines.push_back(EscapeLineText(Text));
  lines.push_back(FormatCoordinate(Position));
  return true;
}

bool TdgtText::WritePositionBlock(TLines& lines) const { return TdgtObject::WriteGeometry(lines); }

int TdgtPartsElement::FieldValueLineCount() const {
  // Null parts are skipped here, just as in GeometryPoints and PartCountLine, so the line count
  // matches the number of parts actually written.
  return static_cast<int>(std::count_if(Parts.begin(), Parts.end(), [](const auto& part) { return part != nullptr; }));
}

std::vector<TPoint3D> TdgtBoxElement::Ring() const {
  // The ring closes back on Corner1, so Corner2 is its third point; TdgtRectangle::ReadGeometry
  // relies on this order when it reads points 0 and 2. Z is always 0.
  return {{Corner1.X, Corner1.Y, 0},
          {Corner2.X, Corner1.Y, 0},
          {Corner2.X, Corner2.Y, 0},
          {Corner1.X, Corner2.Y, 0},
          {Corner1.X, Corner1.Y, 0}};
}

std::vector<TPoint3D> TdgtPartsElement::GeometryPoints() const {
  // The first pass sums the point counts of the non-null parts only to reserve space; the second
  // pass appends the points in part order.
  size_t Count = 0;
  for (const auto& Part : Parts)
    if (Part) Count += static_cast<size_t>(Part->PointCount());
  std::vector<TPoint3D> All;
  All.reserve(Count);
  for (const auto& Part : Parts)
    if (Part) Part->AppendCountedPoints(All);
  return All;
}

std::string TdgtPartsElement::PartCountLine() const {
  // The counts follow the same part order as GeometryPoints, so a reader can split the points
  // again: counts {4, 3} describe a 7-point block, split as points 0..3 and 4..6.
  std::vector<int32_t> Counts;
  for (const auto& Part : Parts)
    if (Part) Counts.push_back(Part->PointCount());
  return FormatPartCounts(Counts);
}

TLines TdgtSymbols::SymbolClauses() const {
  TLines Clauses;
  // Symbols of size 0 or less are left out. Forms are written in order 1, 2, 3, which ReadSymbols
  // relies on when it picks the lowest form.
  if (Symbol1.Size > 0) Clauses.push_back(FormatSymbol1Clause(Symbol1));
  if (Symbol2.Size > 0) Clauses.push_back(FormatSymbol2Clause(Symbol2));
  if (Symbol3.Size > 0) Clauses.push_back(FormatSymbol3Clause(Symbol3));
  return Clauses;
}

TLines TdgtLine::AttributeClauses() const { return {FormatPenClause(Pen)}; }

TLines TdgtRectangle::AttributeClauses() const { return {FormatPenClause(Pen), FormatBrushClause(Brush)}; }

TLines TdgtEllipse::AttributeClauses() const { return {FormatPenClause(Pen), FormatBrushClause(Brush)}; }

TLines TdgtRoundRect::AttributeClauses() const {
  // The clause positions here are the indices the readers use: round corner at 0, pen at 1, brush
  // at 2.
  return {FormatRoundCorner(Radius, Angle), FormatPenClause(Pen), FormatBrushClause(Brush)};
}

TLines TdgtArc::AttributeClauses() const {
  // The brush is written only when Filled is set; TdgtArc::ReadStyle infers Filled from having
  // more than two clauses.
  TLines Clauses = {FormatArcLine(Radius, StartAngle, EndAngle), FormatPenClause(Pen)};
  if (Filled) Clauses.push_back(FormatBrushClause(Brush));
  return Clauses;
}

TLines TdgtPolyLine::AttributeClauses() const {
  TLines Clauses = {FormatPenClause(Pen)};
  // The brush is written only when Closed is set; the reader takes a second clause to mean the
  // polyline is closed.
  if (Closed) Clauses.push_back(FormatBrushClause(Brush));
  return Clauses;
}

TLines TdgtPolygon::AttributeClauses() const { return {FormatPenClause(Pen), FormatBrushClause(Brush)}; }

// The text comes first and the font second, so the font is read from clause 1.
TLines TdgtText::AttributeClauses() const { return {EscapeLineText(Text), FormatFontClause(Font)}; }

TLines TdgtRectText::AttributeClauses() const { return {EscapeLineText(Text), FormatFontClause(Font)}; }

// The part-count line is clause 0, and TdgtPartsElement::ReadGeometry splits the points by it.
TLines TdgtPLines::AttributeClauses() const { return {PartCountLine(), FormatPenClause(Pen)}; }

TLines TdgtRegion::AttributeClauses() const {
  return {PartCountLine(), FormatPenClause(Pen), FormatBrushClause(Brush)};
}

// Reading.

bool TdgtObject::ReadBlocks(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                            TFileWarnings& warnings) {
  // Geometry is read before style. If the geometry fails, the style is not read and the element is
  // reported as not read.
  if (!ReadGeometry(points, block, warnings)) return false;
  ReadStyle(block, warnings);
  return true;
}

bool TdgtObject::ReadAttributes(const TLineViews& lines, int& index, TFileWarnings* warnings) {
  // An index that is out of range returns false and leaves index unchanged.
  if (index < 0 || static_cast<size_t>(index) >= lines.size()) return false;
  TFileWarnings Own;
  // Without a caller's sink, warnings go to Own and are logged at the end of the call. With a
  // sink, they go to the caller's sink and Own stays empty.
  TFileWarnings& Sink = warnings ? *warnings : Own;
  const TAttributeBlock Block = ReadAttributeBlock(lines, static_cast<size_t>(index), Sink);
  // The header line is consumed even when the block does not match; the clauses are skipped only
  // when it does match.
  ++index;
  const bool Matches = Block.Code == GetObjType();
  if (Matches) {
    // Only the style is read here, not the geometry. This is why TdgtPolyLine::ReadStyle sets
    // Closed itself.
    ReadStyle(Block, Sink);
    index += static_cast<int>(Block.Clauses.size());
  } else {
    Sink.Add(Block.Line,
             Format("a block of \"%s\" where a %s was expected", {LineExcerpt(Block.Keyword), KeywordOf(*this)}));
  }
  Own.Log();
  return Matches;
}

bool TdgtObject::ReadGeometry(const std::vector<TPoint3D>&, const TAttributeBlock&, TFileWarnings&) { return true; }

// The style counts as present unless the header has the no-style flag set; subclasses call this
// after reading their own clauses.
void TdgtObject::ReadStyle(const TAttributeBlock& block, TFileWarnings&) { HasStyle = !block.NoStyle; }

bool TdgtObject::HasPoints(const std::vector<TPoint3D>& points, size_t needed, const TAttributeBlock& block,
                           TFileWarnings& warnings) const {
  // Returning false here makes ReadBlocks skip the element; the warning names both the needed and
  // the actual point count.
  if (points.size() >= needed) return true;
  warnings.Add(block.Line, Format("a %s needs %u points but its geometry block has %u; it is skipped",
                                  {KeywordOf(*this), needed, points.size()}));
  return false;
}

namespace {

// A clause that is missing or not read in full leaves the parser's defaults.
template <class TRecord>
void ReadClause(const TAttributeBlock& block, size_t index, std::string_view name,
                bool (*parse)(std::string_view, TRecord&), TRecord& record, TFileWarnings& warnings) {
  const std::string_view* Line = block.Clause(index);
  // A missing clause is parsed as an empty string, so the parser's defaults apply. The warning
  // then says whether the clause was missing or only read in part.
  if (parse(Line ? *Line : "", record)) return;
  warnings.Add(ClauseLine(block, index),
               Line ? Format("%s clause not read in full; defaults taken: \"%s\"", {name, LineExcerpt(*Line)})
                    : Format("%s clause missing; defaults taken", {name}));
}

}  // namespace

void TdgtObject::ReadPen(const TAttributeBlock& block, size_t index, TdgtPenAttrib& pen, TFileWarnings& warnings) {
  ReadClause(block, index, "PEN", ParsePenClause, pen, warnings);
}

void TdgtObject::ReadBrush(const TAttributeBlock& block, size_t index, TdgtBrushAttrib& brush,
                           TFileWarnings& warnings) {
  ReadClause(block, index, "BRUSH", ParseBrushClause, brush, warnings);
}

void TdgtObject::ReadFont(const TAttributeBlock& block, size_t index, TdgtFontAttrib& font, TFileWarnings& warnings) {
  ReadClause(block, index, "FONT", ParseFontClause, font, warnings);
}

void TdgtSymbols::ReadSymbols(const TAttributeBlock& block, TFileWarnings& warnings) {
  SymbolForm = 0;
  // Each clause is parsed on its own. Form 0 means the line is not a symbol clause, and the size
  // that is checked belongs to the symbol of the clause's own form.
  for (size_t I = 0; I < block.Clauses.size(); ++I) {
    const TSymbolClause Clause = ParseSymbolClause(block.Clauses[I]);
    const int16_t Size = Clause.Form == 1   ? Clause.Symbol1.Size
                         : Clause.Form == 2 ? Clause.Symbol2.Size
                                            : Clause.Symbol3.Size;
    if (Clause.Form == 0 || Size <= 0) {
      warnings.Add(ClauseLine(block, I),
                   (Clause.Form == 0 ? "not a symbol clause: \"" : "a symbol of no size ignored: \"") +
                       LineExcerpt(block.Clauses[I]) + "\"");
      continue;
    }
    // A clause that was read only in part is still stored, with a warning. A later clause of the
    // same form overwrites an earlier one.
    if (!Clause.Clean)
      warnings.Add(ClauseLine(block, I),
                   "SYMBOL clause not read in full; defaults taken: \"" + LineExcerpt(block.Clauses[I]) + "\"");
    if (Clause.Form == 1) Symbol1 = Clause.Symbol1;
    if (Clause.Form == 2) Symbol2 = Clause.Symbol2;
    if (Clause.Form == 3) Symbol3 = Clause.Symbol3;
    // Written in form order, so the first line of a written block has the lowest form.
    if (SymbolForm == 0 || Clause.Form < SymbolForm) SymbolForm = Clause.Form;
  }
}

bool TdgtPoint::ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                             TFileWarnings& warnings) {
  if (!HasPoints(points, 1, block, warnings)) return false;
  Position = points[0];
  return true;
}

void TdgtPoint::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  ReadSymbols(block, warnings);
  // SymbolForm above 1 means at least one valid symbol clause was read and none of them was of
  // form 1; only then does a point have a style.
  HasStyle = !block.NoStyle && SymbolForm > 1;
}

bool TdgtLine::ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                            TFileWarnings& warnings) {
  if (!HasPoints(points, 2, block, warnings)) return false;
  StartPoint = points[0];
  EndPoint = points[1];
  return true;
}

void TdgtLine::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  ReadPen(block, 0, Pen, warnings);
  TdgtObject::ReadStyle(block, warnings);
}

void TdgtBoxElement::ReadPenAndBrush(const TAttributeBlock& block, size_t penIndex, TFileWarnings& warnings) {
  ReadPen(block, penIndex, Pen, warnings);
  ReadBrush(block, penIndex + 1, Brush, warnings);
  TdgtObject::ReadStyle(block, warnings);
}

// The ring's first and third points are the corners.
bool TdgtRectangle::ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                                 TFileWarnings& warnings) {
  // At least three points are needed because the corners are the ring's first and third points.
  if (!HasPoints(points, 3, block, warnings)) return false;
  Corner1 = points[0];
  Corner2 = points[2];
  return true;
}

void TdgtRectangle::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  ReadPenAndBrush(block, 0, warnings);
}

bool TdgtRoundRect::ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                                 TFileWarnings& warnings) {
  if (!HasPoints(points, 3, block, warnings)) return false;
  Corner1 = points[0];
  Corner2 = points[2];
  const std::string_view* Line = block.Clause(0);
  // A missing or unreadable round-corner line gives only a warning; the rectangle itself is still
  // read.
  if (!Line || !ParseRoundCorner(*Line, Radius, Angle))
    warnings.Add(ClauseLine(block, 0), "no round-corner line; the corners stay square");
  return true;
}

void TdgtRoundRect::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  // The pen starts at clause 1 because clause 0 holds the round-corner values.
  ReadPenAndBrush(block, 1, warnings);
}

bool TdgtEllipse::ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                               TFileWarnings& warnings) {
  if (!HasPoints(points, 2, block, warnings)) return false;
  Corner1 = points[0];
  Corner2 = points[1];
  return true;
}

void TdgtEllipse::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  ReadPenAndBrush(block, 0, warnings);
}

bool TdgtArc::ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block, TFileWarnings& warnings) {
  if (!HasPoints(points, 1, block, warnings)) return false;
  Center = points[0];
  const std::string_view* Line = block.Clause(0);
  // If the arc line is missing or does not parse, the arc is kept with a warning and ReadGeometry
  // still returns true.
  if (!Line || !ParseArcLine(*Line, Radius, StartAngle, EndAngle))
    warnings.Add(ClauseLine(block, 0), "no arc line; radius and angles stay 0");
  return true;
}

void TdgtArc::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  ReadPen(block, 1, Pen, warnings);
  // More than two clauses means that a brush follows the arc line and the pen, which matches what
  // TdgtArc::AttributeClauses writes.
  Filled = block.Clauses.size() > 2;
  if (Filled) ReadBrush(block, 2, Brush, warnings);
  TdgtObject::ReadStyle(block, warnings);
}

bool TdgtPolyLine::ReadGeometry(const std::vector<TPoint3D>& read, const TAttributeBlock& block, TFileWarnings&) {
  Points = read;
  // A brush clause after the pen marks the polyline as closed. A closing point that repeats the
  // first point in X and Y is then dropped, so A, B, C, A becomes A, B, C.
  Closed = block.Clauses.size() > 1;
  if (Closed && Points.size() > 1 && SamePlace(Points.front(), Points.back())) Points.pop_back();
  return true;
}

void TdgtPolyLine::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  ReadPen(block, 0, Pen, warnings);
  // Closed is set here as well, because ReadAttributes calls ReadStyle without ReadGeometry.
  if (block.Clauses.size() > 1) {
    Closed = true;
    ReadBrush(block, 1, Brush, warnings);
  }
  TdgtObject::ReadStyle(block, warnings);
}

bool TdgtPolygon::ReadGeometry(const std::vector<TPoint3D>& read, const TAttributeBlock&, TFileWarnings&) {
  // Unlike TdgtPolyLine, a polygon keeps every point, including a repeated closing point.
  Points = read;
  return true;
}

void TdgtPolygon::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  ReadPen(block, 0, Pen, warnings);
  ReadBrush(block, 1, Brush, warnings);
  TdgtObject::ReadStyle(block, warnings);
}

namespace {

std::string TextOfBlock(const TAttributeBlock& block, TFileWarnings& warnings) {
  // The text is clause 0. Its absence is reported at the block's header line, not at a clause
  // line.
  const std::string_view* Line = block.Clause(0);
  if (!Line) {
    warnings.Add(block.Line, "the block has no text line; the text stays empty");
    return {};
  }
  return UnescapeLineText(*Line);
}

}  // namespace

bool TdgtText::ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                            TFileWarnings& warnings) {
  if (!HasPoints(points, 1, block, warnings)) return false;
  Position = points[0];
  Text = TextOfBlock(block, warnings);
  return true;
}

void TdgtText::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  // The font is clause 1, after the text.
  ReadFont(block, 1, Font, warnings);
  TdgtObject::ReadStyle(block, warnings);
}

bool TdgtRectText::ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                                TFileWarnings& warnings) {
  if (!HasPoints(points, 2, block, warnings)) return false;
  Corner1 = points[0];
  Corner2 = points[1];
  Text = TextOfBlock(block, warnings);
  return true;
}

void TdgtRectText::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  ReadFont(block, 1, Font, warnings);
  TdgtObject::ReadStyle(block, warnings);
}

bool TdgtMultiPoints::ReadGeometry(const std::vector<TPoint3D>& read, const TAttributeBlock&, TFileWarnings&) {
  Points = read;
  return true;
}

// A style is present only when the lowest valid symbol form is above 1, the same rule as for
// TdgtPoint.
void TdgtMultiPoints::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  ReadSymbols(block, warnings);
  HasStyle = !block.NoStyle && SymbolForm > 1;
}

bool TdgtPartsElement::ReadGeometry(const std::vector<TPoint3D>& points, const TAttributeBlock& block,
                                    TFileWarnings& warnings) {
  // The buffer is reused across calls, one per thread, and cleared each time. A part-count line
  // that fails to parse may still leave the counts read before the failure, and those are used.
  thread_local std::vector<int32_t> Counts;
  Counts.clear();
  const std::string_view* Line = block.Clause(0);
  if (!Line || !ParsePartCounts(*Line, Counts))
    warnings.Add(ClauseLine(block, 0), Format("the part-count line ends early; %u parts read", {Counts.size()}));
  Parts.clear();
  size_t Used = 0;
  for (const int32_t Count : Counts) {
    const size_t Size = static_cast<size_t>(Count);
    // The claim is compared with the points that remain, which never underflows because Used stays
    // within points.size(). A negative count cast to size_t becomes huge and also stops here. With
    // 7 points and counts {4, 5}, part 2 claims 5 when only 3 remain.
    if (Size > points.size() - Used) {
      warnings.Add(ClauseLine(block, 0), Format("part %u claims %d points but only %u remain; the parts end there",
                                                {Parts.size() + 1, Count, points.size() - Used}));
      break;
    }
    AddPart({points.begin() + static_cast<ptrdiff_t>(Used), points.begin() + static_cast<ptrdiff_t>(Used + Size)});
    Used += Size;
  }
  // Points left over after the parts are only warned about; ReadGeometry still returns true.
  if (Used < points.size())
    warnings.Add(block.Line, Format("%u points of the geometry block belong to no part", {points.size() - Used}));
  return true;
}

void TdgtPLines::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  // The pen is clause 1 because the part-count line comes first.
  ReadPen(block, 1, Pen, warnings);
  TdgtObject::ReadStyle(block, warnings);
}

void TdgtRegion::ReadStyle(const TAttributeBlock& block, TFileWarnings& warnings) {
  ReadPen(block, 1, Pen, warnings);
  // The brush follows the pen at clause 2, after the part-count line and the pen.
  ReadBrush(block, 2, Brush, warnings);
  TdgtObject::ReadStyle(block, warnings);
}

}  // namespace DigitalMapElements
