#include "io/ElementKeywords.h"

#include <array>
#include <utility>

#include "core/StringUtils.h"

namespace DigitalMapElements {

namespace {

using TKeywordTable = std::array<std::pair<std::string_view, int>, 14>;

// In the order the table has always had; lookups take the first match.
const TKeywordTable& KeywordTable() {
  static const TKeywordTable Table = {{
      {"Arc", otArc},
      {"Point", otPoint},
      {"Line", otLine},
      {"Polyline", otPolyLine},
      {"Polygon", otPolygon},
      {"Ellipse", otEllipse},
      {"Text", otText},
      {"Rectangle", otRectangle},
      {"RoundRect", otRoundRect},
      {"BSPline", otBSPline},
      {"MPoints", otMultiPoints},
      {"RectText", otRectText},
      {"PLines", otPLines},
      {"Region", otRegion},
  }};
  return Table;
}

}  // namespace

void InitElementKeywords() { KeywordTable(); }

int ElementTypeOfKeyword(std::string_view keyword) {
  for (const auto& [Name, Code] : KeywordTable())
    if (SameText(Name, keyword)) return Code;
  return -1;
}

std::string_view ElementKeyword(int code) {
  for (const auto& [Name, Entry] : KeywordTable())
    if (Entry == code) return Name;
  return {};
}

}  // namespace DigitalMapElements
