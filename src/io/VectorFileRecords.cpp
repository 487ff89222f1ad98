#include "io/VectorFileRecords.h"

#include <algorithm>

#include "core/Format.h"
#include "core/MappedFile.h"
#include "core/StringUtils.h"
#include "io/ElementKeywords.h"

namespace DigitalMapElements {

namespace {

constexpr size_t ExcerptLength = 40;
// How far a cursor over a mapped file walks before it lets go of the pages
// behind it.
constexpr size_t ReleaseStep = size_t{16} << 20;

// A header's count, checked: missing, negative or beyond the lines left
// are reported; the answer never exceeds the lines left.
size_t CheckedCount(std::optional<int32_t> Count, const TLineCursor& Lines, std::string_view What, int Line,
                    TFileWarnings& Warnings) {
  if (!Count) {
    Warnings.Add(Line, Format("the header gives no number of %s; taken as 0", {What}));
    return 0;
  }
  if (*Count < 0) {
    Warnings.Add(Line, Format("the header gives %d %s; taken as 0", {*Count, What}));
    return 0;
  }
  const size_t Left = Lines.LinesLeft(static_cast<size_t>(*Count));
  if (static_cast<size_t>(*Count) > Left) {
    Warnings.Add(Line, Format("the header gives %d %s but only %u lines follow", {*Count, What, Left}));
    return Left;
  }
  return static_cast<size_t>(*Count);
}

void WarnBadCoordinate(std::string_view Line, int Number, TFileWarnings& Warnings) {
  Warnings.Add(Number, "not a coordinate line: \"" + LineExcerpt(Line) + "\"");
}

// Takes a coordinate line when the next one is one.
bool TakeCoordinate(TLineCursor& Lines, TPoint3D& Point) {
  TLineCursor Ahead = Lines;
  if (Ahead.AtEnd() || !ParseCoordinate(Ahead.Take(), Point)) return false;
  Lines = Ahead;
  return true;
}

// A sound block's lines, taken in one pass: all Count coordinate lines
// there and converted. False, with Lines and Points as they were, for any
// other block, which the careful reading below then reports on.
bool TakeSoundCoordinates(TLineCursor& Lines, size_t Count, std::vector<TPoint3D>& Points) {
  TLineCursor Ahead = Lines;
  for (size_t I = 0; I < Count; ++I) {
    TPoint3D Point{};
    if (Ahead.AtEnd() || !ParseCoordinate(Ahead.Take(), Point)) {
      Points.clear();
      return false;
    }
    Points.push_back(Point);
  }
  Lines = Ahead;
  return true;
}

bool TakeSoundClauses(TLineCursor& Lines, size_t Count, TLineViews& Clauses) {
  TLineCursor Ahead = Lines;
  for (size_t I = 0; I < Count; ++I) {
    if (Ahead.AtEnd()) {
      Clauses.clear();
      return false;
    }
    Clauses.push_back(Ahead.Take());
  }
  Lines = Ahead;
  return true;
}

bool CountGiven(const std::optional<int32_t>& Count) { return Count && *Count >= 0; }

}  // namespace

TLineCursor::TLineCursor(TMappedFile& File) : FRest(File.Text()), FFile(&File) {
  FReleaseAt = FRest.data() + std::min(ReleaseStep, FRest.size());
}

TLineCursor::TLineCursor(const TLineViews& Lines, size_t First) : FLines(&Lines), FNext(First) {}

std::string_view TLineCursor::Take() {
  ++FNext;
  if (FLines) return (*FLines)[FNext - 1];
  const std::string_view Line = TakeLine(FRest);
  if (FFile && FRest.data() > FReleaseAt) ReleaseBehind();
  return Line;
}

void TLineCursor::ReleaseBehind() {
  // The line just taken may still be read.
  FFile->Release(FReleaseAt);
  FReleaseAt += ReleaseStep;
}

int TLineCursor::LineNumber() const { return static_cast<int>(std::min<size_t>(FNext, INT32_MAX)); }

size_t TLineCursor::LinesLeft(size_t Limit) const {
  if (FLines) return std::min(FLines->size() - FNext, Limit);
  std::string_view Rest = FRest;
  size_t Left = 0;
  for (; Left < Limit && !Rest.empty(); ++Left) TakeLine(Rest);
  return Left;
}

std::string LineExcerpt(std::string_view Line) {
  const size_t Length = Utf8PrefixLength(Line, ExcerptLength);
  return EscapeLineText(Line.substr(0, Length)) + (Length < Line.size() ? "..." : "");
}

bool ReadGeometryBlock(TLineCursor& Lines, TGeometryBlock& Block, TFileWarnings& Warnings) {
  if (Lines.AtEnd()) return false;
  TGeometryHeader Header = ParseGeometryHeader(Lines.Take());
  Block.Line = Lines.LineNumber();
  Block.ID = Header.ID;
  Block.Name = std::move(Header.Name);
  Block.Points.clear();
  Block.Damaged = false;
  if (CountGiven(Header.Count) && TakeSoundCoordinates(Lines, size_t(*Header.Count), Block.Points)) return true;
  const size_t Count = CheckedCount(Header.Count, Lines, "coordinate lines", Block.Line, Warnings);
  Block.Damaged = Header.Count && *Header.Count > 0 && Count < static_cast<size_t>(*Header.Count);
  Block.Points.reserve(Count);
  for (size_t I = 0; I < Count; ++I) {
    const std::string_view Line = Lines.Take();
    TPoint3D Point{};
    if (ParseCoordinate(Line, Point)) {
      Block.Points.push_back(Point);
    } else {
      WarnBadCoordinate(Line, Lines.LineNumber(), Warnings);
      Block.Damaged = true;
    }
  }
  if (Block.Damaged) Block.Points.clear();
  return true;
}

std::vector<TGeometryBlock> ReadGeometryBlocks(const TLineViews& Lines, TFileWarnings& Warnings) {
  std::vector<TGeometryBlock> Blocks;
  TLineCursor Cursor(Lines);
  for (TGeometryBlock Block; ReadGeometryBlock(Cursor, Block, Warnings);) Blocks.push_back(Block);
  return Blocks;
}

bool ScanGeometryBlock(TLineCursor& Lines, TGeometryBlock& Block, TFileWarnings& Warnings) {
  TGeometryHeader Header;
  while (true) {
    if (Lines.AtEnd()) return false;
    const std::string_view Line = Lines.Take();
    Header = ParseGeometryHeader(Line);
    if (Header.Count && *Header.Count > 0) break;
    Warnings.Add(Lines.LineNumber(), "neither a block header nor in a block: \"" + LineExcerpt(Line) + "\"");
  }
  Block.Line = Lines.LineNumber();
  Block.ID = Header.ID;
  Block.Name = std::move(Header.Name);
  Block.Damaged = false;
  Block.Points.clear();
  const size_t Count = static_cast<size_t>(*Header.Count);
  TPoint3D Point{};
  while (Block.Points.size() < Count && TakeCoordinate(Lines, Point)) Block.Points.push_back(Point);
  if (Block.Points.size() < Count)
    Warnings.Add(Block.Line,
                 Format("the block ends after %u of its %u coordinate lines", {Block.Points.size(), Count}));
  return true;
}

bool ReadAttributeBlock(TLineCursor& Lines, TAttributeBlock& Block, TFileWarnings& Warnings) {
  if (Lines.AtEnd()) return false;
  TAttributeHeader Header = ParseAttributeHeader(Lines.Take());
  Block.Line = Lines.LineNumber();
  Block.ID = -1;
  if (Header.ID)
    Block.ID = *Header.ID;
  else
    Warnings.Add(Block.Line, "the header gives no element number; taken as -1");
  Block.Keyword = std::move(Header.Keyword);
  Block.Code = ElementTypeOfKeyword(Block.Keyword);
  Block.NoStyle = false;
  for (const std::string& Flag : Header.Flags) {
    if (SameText(Flag, NoStyleFlag))
      Block.NoStyle = true;
    else
      Warnings.Add(Block.Line, "unknown flag \"" + LineExcerpt(Flag) + "\" ignored");
  }
  Block.Clauses.clear();
  if (CountGiven(Header.Count) && TakeSoundClauses(Lines, size_t(*Header.Count), Block.Clauses)) return true;
  const size_t Count = CheckedCount(Header.Count, Lines, "clause lines", Block.Line, Warnings);
  for (size_t I = 0; I < Count; ++I) Block.Clauses.push_back(Lines.Take());
  return true;
}

TAttributeBlock ReadAttributeBlock(const TLineViews& Lines, size_t Index, TFileWarnings& Warnings) {
  TLineCursor Cursor(Lines, Index);
  TAttributeBlock Block;
  ReadAttributeBlock(Cursor, Block, Warnings);
  return Block;
}

std::vector<TAttributeBlock> ReadAttributeBlocks(const TLineViews& Lines, TFileWarnings& Warnings) {
  std::vector<TAttributeBlock> Blocks;
  TLineCursor Cursor(Lines);
  for (TAttributeBlock Block; ReadAttributeBlock(Cursor, Block, Warnings);) Blocks.push_back(Block);
  return Blocks;
}

bool ReadLabelBlock(TLineCursor& Lines, TLabelBlock& Block, TFileWarnings& Warnings) {
  while (!Lines.AtEnd()) {
    const std::string_view Text = Lines.Take();
    Block.Line = Lines.LineNumber();
    if (Lines.AtEnd()) {
      Warnings.Add(Block.Line, "a label without its coordinate line is skipped");
      return false;
    }
    const std::string_view Coordinate = Lines.Take();
    if (ParseCoordinate(Coordinate, Block.Position)) {
      Block.Text = UnescapeLineText(Text);
      return true;
    }
    WarnBadCoordinate(Coordinate, Lines.LineNumber(), Warnings);
  }
  return false;
}

}  // namespace DigitalMapElements
