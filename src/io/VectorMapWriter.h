#pragma once
// Writes elements as the lines of a vector file set: one geometry block (or,
// in a text map, one label block) and one attribute block per element, in
// list order, so that the files stay paired.
#include "io/DigitalMapElements.h"
#include "io/FileWarnings.h"

namespace DigitalMapElements {

enum class TVectorMapKind { Vector, Text };

struct TVectorMapLines {
  TLines Main;        // geometry blocks, or label blocks of a text map
  TLines Attributes;  // attribute blocks
};

// A text map holds texts only: other elements are left out with a warning.
// An element whose write fails is left out of both files, with a warning.
TVectorMapLines WriteVectorMapLines(const TElementList& elements, TVectorMapKind kind, TFileWarnings& warnings);
// The field-value lines of the elements (multi-part ones once per part).
TLines WriteFieldValueLines(const TElementList& elements);

}  // namespace DigitalMapElements
