// How each element writes and reads its geometry block, attribute block and
// field-value lines.
#include <algorithm>

#include "core/Format.h"
#include "io/DigitalMapElements.h"
#include "io/StyleClauses.h"

namespace DigitalMapElements {

namespace {

bool SamePlace(const TPoint3D& A, const TPoint3D& B) { return A.X == B.X && A.Y == B.Y; }

int ClauseLine(const TAttributeBlock& Block, size_t Index) { return Block.Line + 1 + static_cast<int>(Index); }

std::string_view KeywordOf(const TdgtObject& Element) { return ElementKeyword(Element.GetObjType()); }

void AppendBlock(TLines& Lines, int32_t ID, std::string_view Name, const std::vector<TPoint3D>& Points) {
  Lines.push_back(FormatGeometryHeader(ID, Name, static_cast<int32_t>(Points.size())));
  for (const TPoint3D& P : Points) Lines.push_back(FormatCoordinate(P));
}

}  // namespace

// Writing.

bool TdgtObject::WriteGeometry(TLines& Lines) const {
  if (!KeywordOf(*this).empty()) AppendBlock(Lines, ID, GeometryBlockName(), GeometryPoints());
  return true;
}

bool TdgtObject::WriteAttributes(TLines& Lines) const {
  const std::string_view Keyword = KeywordOf(*this);
  if (Keyword.empty()) return true;
  TLines Clauses = AttributeClauses();
  Lines.push_back(FormatAttributeHeader(ID, Keyword, !HasStyle, static_cast<int32_t>(Clauses.size())));
  Lines.insert(Lines.end(), std::make_move_iterator(Clauses.begin()), std::make_move_iterator(Clauses.end()));
  return true;
}

int TdgtObject::WriteFieldValues(TLines& Lines) const {
  const std::string Line = Fields.Groups.empty() ? std::string() : FieldValueLine(Fields.Groups.front());
  const int Count = FieldValueLineCount();
  Lines.insert(Lines.end(), static_cast<size_t>(Count), Line);
  return Count;
}

bool TdgtText::WriteGeometry(TLines& Lines) const {
  Lines.push_back(EscapeLineText(Text));
  Lines.push_back(FormatCoordinate(Position));
  return true;
}

bool TdgtText::WritePositionBlock(TLines& Lines) const { return TdgtObject::WriteGeometry(Lines); }

int TdgtPartsElement::FieldValueLineCount() const {
  return static_cast<int>(std::count_if(Parts.begin(), Parts.end(), [](const auto& Part) { return Part != nullptr; }));
}

std::vector<TPoint3D> TdgtBoxElement::Ring() const {
  return {{Corner1.X, Corner1.Y, 0},
          {Corner2.X, Corner1.Y, 0},
          {Corner2.X, Corner2.Y, 0},
          {Corner1.X, Corner2.Y, 0},
          {Corner1.X, Corner1.Y, 0}};
}

std::vector<TPoint3D> TdgtPartsElement::GeometryPoints() const {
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
  std::vector<int32_t> Counts;
  for (const auto& Part : Parts)
    if (Part) Counts.push_back(Part->PointCount());
  return FormatPartCounts(Counts);
}

TLines TdgtSymbols::SymbolClauses() const {
  TLines Clauses;
  if (Symbol1.Size > 0) Clauses.push_back(FormatSymbol1Clause(Symbol1));
  if (Symbol2.Size > 0) Clauses.push_back(FormatSymbol2Clause(Symbol2));
  if (Symbol3.Size > 0) Clauses.push_back(FormatSymbol3Clause(Symbol3));
  return Clauses;
}

TLines TdgtLine::AttributeClauses() const { return {FormatPenClause(Pen)}; }

TLines TdgtRectangle::AttributeClauses() const { return {FormatPenClause(Pen), FormatBrushClause(Brush)}; }

TLines TdgtEllipse::AttributeClauses() const { return {FormatPenClause(Pen), FormatBrushClause(Brush)}; }

TLines TdgtRoundRect::AttributeClauses() const {
  return {FormatRoundCorner(Radius, Angle), FormatPenClause(Pen), FormatBrushClause(Brush)};
}

TLines TdgtArc::AttributeClauses() const {
  TLines Clauses = {FormatArcLine(Radius, StartAngle, EndAngle), FormatPenClause(Pen)};
  if (Filled) Clauses.push_back(FormatBrushClause(Brush));
  return Clauses;
}

TLines TdgtPolyLine::AttributeClauses() const {
  TLines Clauses = {FormatPenClause(Pen)};
  if (Closed) Clauses.push_back(FormatBrushClause(Brush));
  return Clauses;
}

TLines TdgtPolygon::AttributeClauses() const { return {FormatPenClause(Pen), FormatBrushClause(Brush)}; }

TLines TdgtText::AttributeClauses() const { return {EscapeLineText(Text), FormatFontClause(Font)}; }

TLines TdgtRectText::AttributeClauses() const { return {EscapeLineText(Text), FormatFontClause(Font)}; }

TLines TdgtPLines::AttributeClauses() const { return {PartCountLine(), FormatPenClause(Pen)}; }

TLines TdgtRegion::AttributeClauses() const {
  return {PartCountLine(), FormatPenClause(Pen), FormatBrushClause(Brush)};
}

// Reading.

bool TdgtObject::ReadBlocks(const std::vector<TPoint3D>& Points, const TAttributeBlock& Block,
                            TFileWarnings& Warnings) {
  if (!ReadGeometry(Points, Block, Warnings)) return false;
  ReadStyle(Block, Warnings);
  return true;
}

bool TdgtObject::ReadAttributes(const TLineViews& Lines, int& Index, TFileWarnings* Warnings) {
  if (Index < 0 || static_cast<size_t>(Index) >= Lines.size()) return false;
  TFileWarnings Own;
  TFileWarnings& Sink = Warnings ? *Warnings : Own;
  const TAttributeBlock Block = ReadAttributeBlock(Lines, static_cast<size_t>(Index), Sink);
  ++Index;
  const bool Matches = Block.Code == GetObjType();
  if (Matches) {
    ReadStyle(Block, Sink);
    Index += static_cast<int>(Block.Clauses.size());
  } else {
    Sink.Add(Block.Line,
             Format("a block of \"%s\" where a %s was expected", {LineExcerpt(Block.Keyword), KeywordOf(*this)}));
  }
  Own.Log();
  return Matches;
}

bool TdgtObject::ReadGeometry(const std::vector<TPoint3D>&, const TAttributeBlock&, TFileWarnings&) { return true; }

void TdgtObject::ReadStyle(const TAttributeBlock& Block, TFileWarnings&) { HasStyle = !Block.NoStyle; }

bool TdgtObject::HasPoints(const std::vector<TPoint3D>& Points, size_t Needed, const TAttributeBlock& Block,
                           TFileWarnings& Warnings) const {
  if (Points.size() >= Needed) return true;
  Warnings.Add(Block.Line, Format("a %s needs %u points but its geometry block has %u; it is skipped",
                                  {KeywordOf(*this), Needed, Points.size()}));
  return false;
}

namespace {

// A clause that is missing or not read in full leaves the parser's defaults.
template <class TRecord>
void ReadClause(const TAttributeBlock& Block, size_t Index, std::string_view Name,
                bool (*Parse)(std::string_view, TRecord&), TRecord& Record, TFileWarnings& Warnings) {
  const std::string_view* Line = Block.Clause(Index);
  if (Parse(Line ? *Line : "", Record)) return;
  Warnings.Add(ClauseLine(Block, Index),
               Line ? Format("%s clause not read in full; defaults taken: \"%s\"", {Name, LineExcerpt(*Line)})
                    : Format("%s clause missing; defaults taken", {Name}));
}

}  // namespace

void TdgtObject::ReadPen(const TAttributeBlock& Block, size_t Index, TdgtPenAttrib& Pen, TFileWarnings& Warnings) {
  ReadClause(Block, Index, "PEN", ParsePenClause, Pen, Warnings);
}

void TdgtObject::ReadBrush(const TAttributeBlock& Block, size_t Index, TdgtBrushAttrib& Brush,
                           TFileWarnings& Warnings) {
  ReadClause(Block, Index, "BRUSH", ParseBrushClause, Brush, Warnings);
}

void TdgtObject::ReadFont(const TAttributeBlock& Block, size_t Index, TdgtFontAttrib& Font, TFileWarnings& Warnings) {
  ReadClause(Block, Index, "FONT", ParseFontClause, Font, Warnings);
}

void TdgtSymbols::ReadSymbols(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  SymbolForm = 0;
  for (size_t I = 0; I < Block.Clauses.size(); ++I) {
    const TSymbolClause Clause = ParseSymbolClause(Block.Clauses[I]);
    const int16_t Size = Clause.Form == 1   ? Clause.Symbol1.Size
                         : Clause.Form == 2 ? Clause.Symbol2.Size
                                            : Clause.Symbol3.Size;
    if (Clause.Form == 0 || Size <= 0) {
      Warnings.Add(ClauseLine(Block, I),
                   (Clause.Form == 0 ? "not a symbol clause: \"" : "a symbol of no size ignored: \"") +
                       LineExcerpt(Block.Clauses[I]) + "\"");
      continue;
    }
    if (!Clause.Clean)
      Warnings.Add(ClauseLine(Block, I),
                   "SYMBOL clause not read in full; defaults taken: \"" + LineExcerpt(Block.Clauses[I]) + "\"");
    if (Clause.Form == 1) Symbol1 = Clause.Symbol1;
    if (Clause.Form == 2) Symbol2 = Clause.Symbol2;
    if (Clause.Form == 3) Symbol3 = Clause.Symbol3;
    // Written in form order, so the first line of a written block has the lowest form.
    if (SymbolForm == 0 || Clause.Form < SymbolForm) SymbolForm = Clause.Form;
  }
}

bool TdgtPoint::ReadGeometry(const std::vector<TPoint3D>& Points, const TAttributeBlock& Block,
                             TFileWarnings& Warnings) {
  if (!HasPoints(Points, 1, Block, Warnings)) return false;
  Position = Points[0];
  return true;
}

void TdgtPoint::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadSymbols(Block, Warnings);
  HasStyle = !Block.NoStyle && SymbolForm > 1;
}

bool TdgtLine::ReadGeometry(const std::vector<TPoint3D>& Points, const TAttributeBlock& Block,
                            TFileWarnings& Warnings) {
  if (!HasPoints(Points, 2, Block, Warnings)) return false;
  StartPoint = Points[0];
  EndPoint = Points[1];
  return true;
}

void TdgtLine::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadPen(Block, 0, Pen, Warnings);
  TdgtObject::ReadStyle(Block, Warnings);
}

void TdgtBoxElement::ReadPenAndBrush(const TAttributeBlock& Block, size_t PenIndex, TFileWarnings& Warnings) {
  ReadPen(Block, PenIndex, Pen, Warnings);
  ReadBrush(Block, PenIndex + 1, Brush, Warnings);
  TdgtObject::ReadStyle(Block, Warnings);
}

// The ring's first and third points are the corners.
bool TdgtRectangle::ReadGeometry(const std::vector<TPoint3D>& Points, const TAttributeBlock& Block,
                                 TFileWarnings& Warnings) {
  if (!HasPoints(Points, 3, Block, Warnings)) return false;
  Corner1 = Points[0];
  Corner2 = Points[2];
  return true;
}

void TdgtRectangle::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadPenAndBrush(Block, 0, Warnings);
}

bool TdgtRoundRect::ReadGeometry(const std::vector<TPoint3D>& Points, const TAttributeBlock& Block,
                                 TFileWarnings& Warnings) {
  if (!HasPoints(Points, 3, Block, Warnings)) return false;
  Corner1 = Points[0];
  Corner2 = Points[2];
  const std::string_view* Line = Block.Clause(0);
  if (!Line || !ParseRoundCorner(*Line, Radius, Angle))
    Warnings.Add(ClauseLine(Block, 0), "no round-corner line; the corners stay square");
  return true;
}

void TdgtRoundRect::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadPenAndBrush(Block, 1, Warnings);
}

bool TdgtEllipse::ReadGeometry(const std::vector<TPoint3D>& Points, const TAttributeBlock& Block,
                               TFileWarnings& Warnings) {
  if (!HasPoints(Points, 2, Block, Warnings)) return false;
  Corner1 = Points[0];
  Corner2 = Points[1];
  return true;
}

void TdgtEllipse::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadPenAndBrush(Block, 0, Warnings);
}

bool TdgtArc::ReadGeometry(const std::vector<TPoint3D>& Points, const TAttributeBlock& Block, TFileWarnings& Warnings) {
  if (!HasPoints(Points, 1, Block, Warnings)) return false;
  Center = Points[0];
  const std::string_view* Line = Block.Clause(0);
  if (!Line || !ParseArcLine(*Line, Radius, StartAngle, EndAngle))
    Warnings.Add(ClauseLine(Block, 0), "no arc line; radius and angles stay 0");
  return true;
}

void TdgtArc::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadPen(Block, 1, Pen, Warnings);
  Filled = Block.Clauses.size() > 2;
  if (Filled) ReadBrush(Block, 2, Brush, Warnings);
  TdgtObject::ReadStyle(Block, Warnings);
}

bool TdgtPolyLine::ReadGeometry(const std::vector<TPoint3D>& Read, const TAttributeBlock& Block, TFileWarnings&) {
  Points = Read;
  Closed = Block.Clauses.size() > 1;
  if (Closed && Points.size() > 1 && SamePlace(Points.front(), Points.back())) Points.pop_back();
  return true;
}

void TdgtPolyLine::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadPen(Block, 0, Pen, Warnings);
  if (Block.Clauses.size() > 1) {
    Closed = true;
    ReadBrush(Block, 1, Brush, Warnings);
  }
  TdgtObject::ReadStyle(Block, Warnings);
}

bool TdgtPolygon::ReadGeometry(const std::vector<TPoint3D>& Read, const TAttributeBlock&, TFileWarnings&) {
  Points = Read;
  return true;
}

void TdgtPolygon::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadPen(Block, 0, Pen, Warnings);
  ReadBrush(Block, 1, Brush, Warnings);
  TdgtObject::ReadStyle(Block, Warnings);
}

namespace {

std::string TextOfBlock(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  const std::string_view* Line = Block.Clause(0);
  if (!Line) {
    Warnings.Add(Block.Line, "the block has no text line; the text stays empty");
    return {};
  }
  return UnescapeLineText(*Line);
}

}  // namespace

bool TdgtText::ReadGeometry(const std::vector<TPoint3D>& Points, const TAttributeBlock& Block,
                            TFileWarnings& Warnings) {
  if (!HasPoints(Points, 1, Block, Warnings)) return false;
  Position = Points[0];
  Text = TextOfBlock(Block, Warnings);
  return true;
}

void TdgtText::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadFont(Block, 1, Font, Warnings);
  TdgtObject::ReadStyle(Block, Warnings);
}

bool TdgtRectText::ReadGeometry(const std::vector<TPoint3D>& Points, const TAttributeBlock& Block,
                                TFileWarnings& Warnings) {
  if (!HasPoints(Points, 2, Block, Warnings)) return false;
  Corner1 = Points[0];
  Corner2 = Points[1];
  Text = TextOfBlock(Block, Warnings);
  return true;
}

void TdgtRectText::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadFont(Block, 1, Font, Warnings);
  TdgtObject::ReadStyle(Block, Warnings);
}

bool TdgtMultiPoints::ReadGeometry(const std::vector<TPoint3D>& Read, const TAttributeBlock&, TFileWarnings&) {
  Points = Read;
  return true;
}

void TdgtMultiPoints::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadSymbols(Block, Warnings);
  HasStyle = !Block.NoStyle && SymbolForm > 1;
}

bool TdgtPartsElement::ReadGeometry(const std::vector<TPoint3D>& Points, const TAttributeBlock& Block,
                                    TFileWarnings& Warnings) {
  thread_local std::vector<int32_t> Counts;
  Counts.clear();
  const std::string_view* Line = Block.Clause(0);
  if (!Line || !ParsePartCounts(*Line, Counts))
    Warnings.Add(ClauseLine(Block, 0), Format("the part-count line ends early; %u parts read", {Counts.size()}));
  Parts.clear();
  size_t Used = 0;
  for (const int32_t Count : Counts) {
    const size_t Size = static_cast<size_t>(Count);
    if (Size > Points.size() - Used) {
      Warnings.Add(ClauseLine(Block, 0), Format("part %u claims %d points but only %u remain; the parts end there",
                                                {Parts.size() + 1, Count, Points.size() - Used}));
      break;
    }
    AddPart({Points.begin() + static_cast<ptrdiff_t>(Used), Points.begin() + static_cast<ptrdiff_t>(Used + Size)});
    Used += Size;
  }
  if (Used < Points.size())
    Warnings.Add(Block.Line, Format("%u points of the geometry block belong to no part", {Points.size() - Used}));
  return true;
}

void TdgtPLines::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadPen(Block, 1, Pen, Warnings);
  TdgtObject::ReadStyle(Block, Warnings);
}

void TdgtRegion::ReadStyle(const TAttributeBlock& Block, TFileWarnings& Warnings) {
  ReadPen(Block, 1, Pen, Warnings);
  ReadBrush(Block, 2, Brush, Warnings);
  TdgtObject::ReadStyle(Block, Warnings);
}

}  // namespace DigitalMapElements
