#pragma once
// Element type codes and the keywords that name them in attribute files.
#include <string_view>

namespace DigitalMapElements {

enum TdgtObjType : int {
  otNone = 0,
  otPoint = 1,
  otLine = 2,
  otRectangle = 3,
  otArc = 4,
  otPolyLine = 8,
  otPolygon = 9,
  otBSPline = 10,  // a keyword without a class: its blocks are skipped
  otRoundRect = 11,
  otText = 12,
  otEllipse = 13,
  otRectText = 17,
  otMultiPoints = 19,
  otPLines = 20,
  otRegion = 21,
};

// Builds the keyword table; the library's start-up calls it. Lookups build
// it on first use as well, so calling it is not a precondition.
void InitElementKeywords();
// The code of a keyword, compared without regard to case; -1 when unknown.
int ElementTypeOfKeyword(std::string_view keyword);
// The keyword of a code; empty for a code without one.
std::string_view ElementKeyword(int code);

}  // namespace DigitalMapElements
