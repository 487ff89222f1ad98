#pragma once
// The blocks of the vector file set as plain records, read from the lines of
// one file. These readers know the line forms only: what an element makes of
// a block is ElementTranslation's business. Counts read from a file are
// checked against the lines that remain before anything is taken, and every
// line they cannot use is reported to the warnings.
//
// The readers take one block at a time from a line cursor, into a record
// that the caller keeps from block to block, so that a file of millions of
// blocks is read without a list of its lines or of its blocks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Geometry2D.h"
#include "io/FileWarnings.h"
#include "io/VectorFileSyntax.h"

class TMappedFile;

namespace DigitalMapElements {

// The lines of a text, taken one at a time as TakeLine splits them, or of
// lines already split. A copy stands at the same place and walks on alone,
// so a reader can look ahead and come back.
class TLineCursor {
public:
  explicit TLineCursor(std::string_view text) : FRest(text) {}
  // The text of a mapped file; its pages are let go of behind the cursor
  // as it walks on.
  explicit TLineCursor(TMappedFile& file);
  // Lines from First on, numbered as in Lines.
  explicit TLineCursor(const TLineViews& lines, size_t first = 0);

  bool AtEnd() const { return FLines ? FNext == FLines->size() : FRest.empty(); }
  // The next line; AtEnd() must be false.
  std::string_view Take();
  // The number of the last line taken, counted from 1 (0 before the first).
  int LineNumber() const;
  // How many lines are left, counting no further than Limit.
  size_t LinesLeft(size_t limit) const;

private:
  void ReleaseBehind();

  std::string_view FRest;
  const TLineViews* FLines = nullptr;
  size_t FNext = 0;  // in FLines, or the lines taken from FRest
  TMappedFile* FFile = nullptr;
  const char* FReleaseAt = nullptr;
};

// Header and coordinate lines of the main file of a vector map.
struct TGeometryBlock {
  int Line = 0;  // of the header, counted from 1
  int32_t ID = 0;
  std::string Name;
  std::vector<TPoint3D> Points;
  // A coordinate line did not convert or the file ended inside the block;
  // Points is then empty.
  bool Damaged = false;
};

// Header and clause lines of the attribute file.
struct TAttributeBlock {
  int Line = 0;  // of the header, counted from 1
  int32_t ID = -1;
  std::string Keyword;
  int Code = -1;  // of the keyword; -1 when unknown
  bool NoStyle = false;
  // Views into the lines read, valid while they are.
  TLineViews Clauses;

  // The clause line at Index, or null when the block has fewer.
  const std::string_view* Clause(size_t index) const { return index < Clauses.size() ? &Clauses[index] : nullptr; }
};

// Text line and coordinate line of the main file of a text map.
struct TLabelBlock {
  int Line = 0;  // of the text line, counted from 1
  std::string Text;
  alignas(8) TPoint3D Position{};
};

// Blocks one after another: each header's count says how many coordinate
// lines follow (a count that is not a number counts 0). A bad coordinate
// line damages its block but the next block still starts after the counted
// lines, so the pairing with the attribute file holds. False at the end of
// the lines.
bool ReadGeometryBlock(TLineCursor& lines, TGeometryBlock& block, TFileWarnings& warnings);
std::vector<TGeometryBlock> ReadGeometryBlocks(const TLineViews& lines, TFileWarnings& warnings);
// For a main file without its attribute file: a line whose last word is a
// whole number n > 0 starts a block of up to n coordinate lines; a line that
// does not convert ends the block and is looked at again as a header. Lines
// that belong to no block are skipped with a warning. False at the end of
// the lines.
bool ScanGeometryBlock(TLineCursor& lines, TGeometryBlock& block, TFileWarnings& warnings);

// The block whose header is the next line; it ends after Clauses.size()
// clause lines. False at the end of the lines.
bool ReadAttributeBlock(TLineCursor& lines, TAttributeBlock& block, TFileWarnings& warnings);
// The block whose header is Lines[Index]. Index must be within Lines.
TAttributeBlock ReadAttributeBlock(const TLineViews& lines, size_t index, TFileWarnings& warnings);
std::vector<TAttributeBlock> ReadAttributeBlocks(const TLineViews& lines, TFileWarnings& warnings);

// The next pair of lines; a pair whose coordinate line does not convert is
// skipped. False at the end of the lines.
bool ReadLabelBlock(TLineCursor& lines, TLabelBlock& block, TFileWarnings& warnings);

// The start of a line for a warning about it.
std::string LineExcerpt(std::string_view line);

}  // namespace DigitalMapElements
