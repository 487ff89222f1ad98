#pragma once
// Turns the block records of a vector file set into elements: the paired
// load of a vector map, the load of a main file without its attribute file,
// and the labels of a text map. Each element is made as soon as its blocks
// are read, so a file's blocks are never all held at once.
#include <vector>

#include "io/DigitalMapElements.h"
#include "io/FileWarnings.h"
#include "io/VectorFileRecords.h"

namespace DigitalMapElements {

// Takes the elements of a paired load one by one, with the blocks they were
// read from (all valid during the call alone), instead of a list. The calls
// come in file order from a thread of the load's own while the files are
// read on the caller's: a sink touches only what is its own until the load
// returns.
class TElementSink {
public:
  virtual ~TElementSink() = default;
  virtual void Take(const TdgtObject& element, const TGeometryBlock& geometry, const TAttributeBlock& block) = 0;
};

struct TVectorMapContents {
  TElementList Elements;
  // The union of the elements' extents; EmptyRect2D without elements.
  TRect2D Bounds = EmptyRect2D;
  // When set, the paired load hands its elements here, and Elements and
  // Bounds stay empty: the sink sees every element itself.
  TElementSink* Sink = nullptr;
};

// The warnings of a paired load, kept apart by what they are about, so that
// they can be listed in that order: lines of the main file, lines of the
// attribute file, then the pairs.
struct TPairWarnings {
  TFileWarnings Main;
  TFileWarnings Attributes;
  TFileWarnings Pairs;
};

// The n-th attribute block names the class, number and style of the element
// made from the n-th geometry block, whose header gives its name. A pair
// that makes no element (an unknown keyword, "BSPline", a damaged geometry
// block, too few points) is skipped with a warning and the next pair is
// read as usual; blocks of either file without a partner are reported.
TVectorMapContents ElementsFromLines(TLineCursor& main, TLineCursor& attributes, TPairWarnings& warnings,
                                     TElementSink* sink = nullptr);
// The same over blocks already read.
TVectorMapContents ElementsFromBlocks(const std::vector<TGeometryBlock>& geometry,
                                      const std::vector<TAttributeBlock>& attributes, TFileWarnings& warnings);
// Every block of the main file an open polyline, whatever element wrote it
// (ScanGeometryBlock).
TVectorMapContents PolyLinesFromLines(TLineCursor& main, TFileWarnings& warnings);
// One text per label of a text map's main file, unstyled.
TVectorMapContents TextsFromLabelLines(TLineCursor& main, TFileWarnings& warnings);
// Each text in turn reads the next attribute block (ReadAttributes), from
// line 0 on; a block of another class is skipped with a warning.
void ReadTextAttributes(TVectorMapContents& contents, const TLineViews& attributes, TFileWarnings& warnings);

}  // namespace DigitalMapElements
