#include "maps/BuildingOutlineFile.h"

#include <fstream>
#include <limits>
#include <string_view>

#include "core/Exceptions.h"
#include "core/MathUtils.h"
#include "core/StringUtils.h"

namespace {

std::string LastToken(std::string_view line) {
  const std::string trimmed = Trim(line);
  const size_t space = trimmed.rfind(' ');
  return space == std::string::npos ? trimmed : trimmed.substr(space + 1);
}

bool ReadHeader(std::string_view line, int32_t& count) { return TryTextToInt(LastToken(line), count) && count >= 1; }

bool ReadPoint(std::string_view line, TPoint2D& point) {
  const std::string trimmed = Trim(line);
  const size_t split = trimmed.find_first_of("\t ,");
  if (split == std::string::npos) return false;
  return TryTextToFloat(std::string_view(trimmed).substr(0, split), point.X) &&
         TryTextToFloat(std::string_view(trimmed).substr(split + 1), point.Y);
}

int32_t HeightOf(std::string_view line) {
  double value = 0;
  if (!TryTextToFloat(LastToken(line), value)) return 0;
  if (!(value > std::numeric_limits<int32_t>::min() - 0.5 && value < std::numeric_limits<int32_t>::max() + 0.5))
    return 0;
  return static_cast<int32_t>(Round(value));
}

// Takes the points of one outline; stops at the first line that is no point
// and leaves it in `line` for the caller (true then).
bool ReadPoints(std::istream& in, int32_t count, std::string& line, TBuildingOutlines& result,
                TBuildingOutline& outline) {
  for (int32_t i = 0; i < count && ReadNextLine(in, line); ++i) {
    TPoint2D point{};
    if (!ReadPoint(line, point)) return true;
    // The first point replaces the empty extent outright: growing the
    // sentinel would keep its edges for coordinates beyond them.
    if (RectangleValid2(result.Extent))
      Encompass2(result.Extent, point);
    else
      result.Extent = TRect2D{point.X, point.Y, point.X, point.Y};
    outline.Points.push_back(point);
  }
  return false;
}

}  // namespace

TBuildingOutlines ReadBuildingOutlines(std::istream& outlines, std::istream& heights) {
  TBuildingOutlines result;
  std::string line, heightLine;
  bool pending = false;  // `line` already holds the next header to look at
  while (pending || ReadNextLine(outlines, line)) {
    int32_t count = 0;
    pending = false;
    if (!ReadHeader(line, count)) continue;
    TBuildingOutline outline;
    if (ReadNextLine(heights, heightLine))
      outline.Height = HeightOf(heightLine);
    else if (result.Warning.empty())
      result.Warning = "The building height file has fewer lines than there are outlines; the rest have height 0";
    pending = ReadPoints(outlines, count, line, result, outline);
    if (!outline.Points.empty()) result.Outlines.push_back(std::move(outline));
  }
  return result;
}

TBuildingOutlines LoadBuildingOutlineFiles(const std::filesystem::path& outlineFile,
                                           const std::filesystem::path& heightFile) {
  std::error_code error;
  if (!std::filesystem::exists(outlineFile, error))
    throw EDPSFileNotExists("File \"" + outlineFile.string() + "\" does not exist");
  std::ifstream outlines(outlineFile, std::ios::binary);
  if (!outlines) throw EInOutError("Cannot open file \"" + outlineFile.string() + "\"");
  std::ifstream heights(heightFile, std::ios::binary);
  TBuildingOutlines result = ReadBuildingOutlines(outlines, heights);
  if (!heights.is_open())
    result.Warning = "Cannot open the building height file \"" + heightFile.string() + "\"; every height is 0";
  return result;
}
