#pragma once
// The sample area: a made-up river town of 4 km x 3 km in UTM zone 50 north,
// written as the map folders a planning tool carries: terrain heights,
// clutter classes, building heights and outlines, roads, place names and a
// scanned sheet. Everything is computed from fixed formulas and a fixed hash,
// so every run writes the same bytes.
#include <filesystem>
#include <string>
#include <string_view>

namespace SampleArea {

// The area's extent in metres (easting, northing).
inline constexpr double Left = 440000;
inline constexpr double Right = 444000;
inline constexpr double Bottom = 3420000;
inline constexpr double Top = 3423000;

// The town centre, where the building-height grid lies.
inline constexpr double TownLeft = 441500;
inline constexpr double TownRight = 442500;
inline constexpr double TownBottom = 3421500;
inline constexpr double TownTop = 3422300;

inline constexpr int HeightCellSize = 20;
inline constexpr int ClutterCellSize = 20;
inline constexpr int BuildingCellSize = 5;
inline constexpr double ScanPixelSize = 10;
// The scanned sheet covers the area from Left to here.
inline constexpr double SheetRight = Left + 1000;

// Clutter class codes, as the folder's class list names them.
enum TClutterClass : int { ccWater = 1, ccOpenLand = 2, ccForest = 3, ccSuburban = 4, ccUrban = 5 };

inline constexpr const char* ProjectionText = "+proj=utm +zone=50 +datum=WGS84 +units=m +no_defs";

}  // namespace SampleArea

// Writes the kind folders "<folder>/<prefix>heights", "<prefix>clutter",
// "<prefix>buildings", "<prefix>buildvec", "<prefix>raster", "<prefix>text"
// and "<prefix>vectors", each with "index.txt" and "projection.txt",
// replacing what they held, and the network files of SampleNetwork.h. Answers the prefix to load them by
// (TdgtMapManager::LoadMapFolder). Raises the stream's errors when a file
// cannot be written.
std::string WriteSampleArea(const std::filesystem::path& folder, std::string_view prefix = "sample_");
