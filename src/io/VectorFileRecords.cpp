/*
 * Reads the blocks of the vector file set one at a time from a TLineCursor. The cursor walks
 * either a mapped text, letting go of its pages every ReleaseStep behind it, or a list of line
 * views. Each block reader first tries a fast pass on a copy of the cursor that takes all the
 * counted lines at once. Only when that pass fails does it fall back to CheckedCount and a
 * line-by-line reading that reports every bad line. The list readers reuse one record per block
 * and copy it out, and all warnings go to the TFileWarnings the caller passes in.
 */
#include "io/VectorFileRecords.h"

#include <algorithm>

#include "core/Format.h"
#include "core/MappedFile.h"
#include "core/StringUtils.h"
#include "io/ElementKeywords.h"

namespace DigitalMapElements {

namespace {

// The longest excerpt quoted in a warning; Utf8PrefixLength decides where the cut falls within
// this limit.
constexpr size_t ExcerptLength = 40;
// How far a cursor over a mapped file walks before it lets go of the pages
// behind it.
constexpr size_t ReleaseStep = size_t{16} << 20;

// A header's count, checked: missing, negative or beyond the lines left
// are reported; the answer never exceeds the lines left.
size_t CheckedCount(std::optional<int32_t> count, const TLineCursor& lines, std::string_view what, int line,
                    TFileWarnings& warnings) {
  if (!count) {
    warnings.Add(line, Format("the header gives no number of %s; taken as 0", {what}));
    return 0;
  }
  if (*count < 0) {
    warnings.Add(line, Format("the header gives %d %s; taken as 0", {*count, what}));
    return 0;
  }
  // LinesLeft stops counting at the header's count, so a huge count costs no more than the lines
  // actually left. Example: a count of 5 with 3 lines left warns and answers 3.
  const size_t Left = lines.LinesLeft(static_cast<size_t>(*count));
  if (static_cast<size_t>(*count) > Left) {
    warnings.Add(line, Format("the header gives %d %s but only %u lines follow", {*count, what, Left}));
    return Left;
  }
  return static_cast<size_t>(*count);
}

void WarnBadCoordinate(std::string_view line, int number, TFileWarnings& warnings) {
  warnings.Add(number, "not a coordinate line: \"" + LineExcerpt(line) + "\"");
}

// Takes a coordinate line when the next one is one.
bool TakeCoordinate(TLineCursor& lines, TPoint3D& point) {
  // Looking ahead on a copy leaves Lines where it was when the next line is not a coordinate, so
  // ScanGeometryBlock can read that line again as a header.
  TLineCursor Ahead = lines;
  if (Ahead.AtEnd() || !ParseCoordinate(Ahead.Take(), point)) return false;
  lines = Ahead;
  return true;
}

// A sound block's lines, taken in one pass: all Count coordinate lines
// there and converted. False, with Lines and Points as they were, for any
// other block, which the careful reading below then reports on.
bool TakeSoundCoordinates(TLineCursor& lines, size_t count, std::vector<TPoint3D>& points) {
  // Works on a copy so that a failure leaves the caller's cursor unmoved; Points is cleared on
  // failure, so it must come in empty for the promise above to hold, as ReadGeometryBlock ensures.
  TLineCursor Ahead = lines;
  for (size_t I = 0; I < count; ++I) {
    TPoint3D Point{};
    if (Ahead.AtEnd() || !ParseCoordinate(Ahead.Take(), Point)) {
      points.clear();
      return false;
    }
    points.push_back(Point);
  }
  lines = Ahead;
  return true;
}

// The same pattern as TakeSoundCoordinates, for clause lines, which are kept raw: only running out
// of lines makes this fast pass fail.
bool TakeSoundClauses(TLineCursor& lines, size_t count, TLineViews& clauses) {
  TLineCursor Ahead = lines;
  for (size_t I = 0; I < count; ++I) {
    if (Ahead.AtEnd()) {
      clauses.clear();
      return false;
    }
    clauses.push_back(Ahead.Take());
  }
  lines = Ahead;
  return true;
}

// A count that is present and not negative; only then may the fast passes use it as a size.
bool CountGiven(const std::optional<int32_t>& count) { return count && *count >= 0; }

}  // namespace

TLineCursor::TLineCursor(TMappedFile& file) : FRest(file.Text()), FFile(&file) {
  // The first release point lies ReleaseStep into the text, or at its end for a smaller file.
  FReleaseAt = FRest.data() + std::min(ReleaseStep, FRest.size());
}

TLineCursor::TLineCursor(const TLineViews& lines, size_t first) : FLines(&lines), FNext(first) {}

std::string_view TLineCursor::Take() {
  // FNext counts the lines taken in either mode, so LineNumber works for both; in list mode it is
  // also the index of the next line.
  ++FNext;
  if (FLines) return (*FLines)[FNext - 1];
  const std::string_view Line = TakeLine(FRest);
  // Pages are released only once the cursor has passed the release point, which ReleaseBehind then
  // moves on by another ReleaseStep.
  if (FFile && FRest.data() > FReleaseAt) ReleaseBehind();
  return Line;
}

void TLineCursor::ReleaseBehind() {
  // The line just taken may still be read.
  FFile->Release(FReleaseAt);
  FReleaseAt += ReleaseStep;
}

// Clamped so that a text of more than INT32_MAX lines still gives a valid int.
int TLineCursor::LineNumber() const { return static_cast<int>(std::min<size_t>(FNext, INT32_MAX)); }

size_t TLineCursor::LinesLeft(size_t limit) const {
  if (FLines) return std::min(FLines->size() - FNext, limit);
  std::string_view Rest = FRest;
  size_t Left = 0;
  // Walks a copy of the remaining text, so the cost grows with Limit, not with the size of the
  // file.
  for (; Left < limit && !Rest.empty(); ++Left) TakeLine(Rest);
  return Left;
}

std::string LineExcerpt(std::string_view line) {
  const size_t Length = Utf8PrefixLength(line, ExcerptLength);
  // The ellipsis marks a line that was cut; escaping shows control bytes as visible text.
  return EscapeLineText(line.substr(0, Length)) + (Length < line.size() ? "..." : "");
}

bool ReadGeometryBlock(TLineCursor& lines, TGeometryBlock& block, TFileWarnings& warnings) {
  if (lines.AtEnd()) return false;
  // The header is taken before LineNumber is read, so Line is the header's own number.
  TGeometryHeader Header = ParseGeometryHeader(lines.Take());
  block.Line = lines.LineNumber();
  block.ID = Header.ID;
  block.Name = std::move(Header.Name);
  block.Points.clear();
  block.Damaged = false;
  // Fast path: the count is used as given and all its lines convert; the careful reading below
  // runs only for damaged or short blocks.
  if (CountGiven(Header.Count) && TakeSoundCoordinates(lines, size_t(*Header.Count), block.Points)) return true;
  const size_t Count = CheckedCount(Header.Count, lines, "coordinate lines", block.Line, warnings);
  // Damaged when the file ends before the counted lines. Example: a count of 4 with 2 lines left
  // takes 2 lines and marks the block damaged; a missing or negative count takes no lines and does
  // not damage it.
  block.Damaged = Header.Count && *Header.Count > 0 && Count < static_cast<size_t>(*Header.Count);
  block.Points.reserve(Count);
  // Every counted line is taken, even after a bad one, so the next header is looked for where the
  // count says it is.
  for (size_t I = 0; I < Count; ++I) {
    const std::string_view Line = lines.Take();
    TPoint3D Point{};
    if (ParseCoordinate(Line, Point)) {
      block.Points.push_back(Point);
    } else {
      WarnBadCoordinate(Line, lines.LineNumber(), warnings);
      block.Damaged = true;
    }
  }
  // A damaged block keeps no partial geometry.
  if (block.Damaged) block.Points.clear();
  return true;
}

std::vector<TGeometryBlock> ReadGeometryBlocks(const TLineViews& lines, TFileWarnings& warnings) {
  std::vector<TGeometryBlock> Blocks;
  TLineCursor Cursor(lines);
  // One record is reused; ReadGeometryBlock clears its Points before each block, and push_back
  // copies it into the list.
  for (TGeometryBlock Block; ReadGeometryBlock(Cursor, Block, warnings);) Blocks.push_back(Block);
  return Blocks;
}

bool ScanGeometryBlock(TLineCursor& lines, TGeometryBlock& block, TFileWarnings& warnings) {
  TGeometryHeader Header;
  while (true) {
    if (lines.AtEnd()) return false;
    const std::string_view Line = lines.Take();
    Header = ParseGeometryHeader(Line);
    // Only a positive count starts a block; a line whose last word is zero, negative or not a
    // number is skipped with a warning.
    if (Header.Count && *Header.Count > 0) break;
    warnings.Add(lines.LineNumber(), "neither a block header nor in a block: \"" + LineExcerpt(Line) + "\"");
  }
  block.Line = lines.LineNumber();
  block.ID = Header.ID;
  block.Name = std::move(Header.Name);
  block.Damaged = false;
  block.Points.clear();
  const size_t Count = static_cast<size_t>(*Header.Count);
  TPoint3D Point{};
  while (block.Points.size() < Count && TakeCoordinate(lines, Point)) block.Points.push_back(Point);
  // A short block is still returned, with the points it found.
  if (block.Points.size() < Count)
    warnings.Add(block.Line,
                 Format("the block ends after %u of its %u coordinate lines", {block.Points.size(), Count}));
  return true;
}

bool ReadAttributeBlock(TLineCursor& lines, TAttributeBlock& block, TFileWarnings& warnings) {
  if (lines.AtEnd()) return false;
  TAttributeHeader Header = ParseAttributeHeader(lines.Take());
  block.Line = lines.LineNumber();
  // A header without an ID gives -1, with a warning.
  block.ID = -1;
  if (Header.ID)
    block.ID = *Header.ID;
  else
    warnings.Add(block.Line, "the header gives no element number; taken as -1");
  block.Keyword = std::move(Header.Keyword);
  block.Code = ElementTypeOfKeyword(block.Keyword);
  block.NoStyle = false;
  // Each flag is compared with NoStyleFlag by SameText; any other word between the keyword and the
  // count is reported and dropped.
  for (const std::string& Flag : Header.Flags) {
    if (SameText(Flag, NoStyleFlag))
      block.NoStyle = true;
    else
      warnings.Add(block.Line, "unknown flag \"" + LineExcerpt(Flag) + "\" ignored");
  }
  block.Clauses.clear();
  if (CountGiven(Header.Count) && TakeSoundClauses(lines, size_t(*Header.Count), block.Clauses)) return true;
  const size_t Count = CheckedCount(Header.Count, lines, "clause lines", block.Line, warnings);
  // Clause lines are kept as views; the careful path takes only as many as remain.
  for (size_t I = 0; I < Count; ++I) block.Clauses.push_back(lines.Take());
  return true;
}

TAttributeBlock ReadAttributeBlock(const TLineViews& lines, size_t index, TFileWarnings& warnings) {
  // Starting the cursor at Index makes LineNumber give Index + 1 for the header.
  TLineCursor Cursor(lines, index);
  TAttributeBlock Block;
  ReadAttributeBlock(Cursor, Block, warnings);
  return Block;
}

std::vector<TAttributeBlock> ReadAttributeBlocks(const TLineViews& lines, TFileWarnings& warnings) {
  std::vector<TAttributeBlock> Blocks;
  TLineCursor Cursor(lines);
  for (TAttributeBlock Block; ReadAttributeBlock(Cursor, Block, warnings);) Blocks.push_back(Block);
  return Blocks;
}

bool ReadLabelBlock(TLineCursor& lines, TLabelBlock& block, TFileWarnings& warnings) {
  // Lines come in pairs, text then coordinate; a pair whose coordinate line fails is reported, and
  // the loop moves on to the next pair.
  while (!lines.AtEnd()) {
    const std::string_view Text = lines.Take();
    block.Line = lines.LineNumber();
    // A text line that is the last line has no coordinate line to pair with.
    if (lines.AtEnd()) {
      warnings.Add(block.Line, "a label without its coordinate line is skipped");
      return false;
    }
    const std::string_view Coordinate = lines.Take();
    if (ParseCoordinate(Coordinate, block.Position)) {
      // Text is unescaped only once the pair is accepted, so a skipped pair leaves block.Text as
      // it was.
      block.Text = UnescapeLineText(Text);
      return true;
    }
    WarnBadCoordinate(Coordinate, lines.LineNumber(), warnings);
  }
  return false;
}

}  // namespace DigitalMapElements
