/*
 * Writes a made-up survey area to disk, one folder per data kind named by the prefix and the kind,
 * each holding projection.txt, index.txt and its data files. The terrain is defined by plain
 * functions of local metres: a sine-shaped river, a round bay, and hills flattened near water.
 * Clutter classes come from the height and an elliptical town, and Hash01 adds noise that is the
 * same on every run. From these come grids of heights and clutter, a scanned sheet image, and
 * vector files of roads and place names. The town's buildings are made once in WriteSampleArea and
 * passed to both the building-height grid and the outline writer, so the two agree.
 */
#include "samplegen/SampleArea.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "core/StringList.h"
#include "io/VectorFileSet.h"
#include "maps/ElementMaps.h"
#include "maps/GridFile.h"
#include "maps/IndexFile.h"
#include "projection/CoordSysText.h"
#include "samplegen/SampleNetwork.h"

namespace fs = std::filesystem;
namespace dme = DigitalMapElements;
using namespace SampleArea;

namespace {

// --- The landscape ---------------------------------------------------------------
// Local coordinates: metres east (u) and north (v) of the area's lower-left
// corner.

constexpr uint32_t Seed = 20261213;

// A fixed pseudo-random value in [0, 1) for a cell, the same on every run
// and every platform.
double Hash01(int32_t a, int32_t b, uint32_t salt) {
  // The cell coordinates and the salt are each multiplied by a constant and xored together, then
  // mixed by alternating shifts and multiplies in 32-bit unsigned arithmetic, which wraps the same
  // way on every platform.
  uint32_t h = static_cast<uint32_t>(a) * 0x9E3779B1u ^ static_cast<uint32_t>(b) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Dividing by 2^32 maps the full 32-bit range into [0, 1), since even the largest value, 2^32 -
  // 1, stays below 1.
  return h / 4294967296.0;
}

// The river runs west to east, swinging 150 m either side of v = 1200.
double RiverCentre(double u) { return 1200 + 150 * std::sin(u / 600); }
// The river is 60 m wide, 30 m either side of its centre line.
constexpr double RiverHalfWidth = 30;
// A bay of the sea in the south-east corner.
constexpr double BayRadius = 650;

// Negative inside the river and zero on its banks; at u = 0 the centre is v = 1200, so v = 1210
// gives 10 - 30 = -20.
double DistanceToRiver(double u, double v) { return std::abs(v - RiverCentre(u)) - RiverHalfWidth; }
// The bay is a disc of radius 650 around local (4000, 0), and the distance is negative inside it.
double DistanceToBay(double u, double v) { return std::hypot(u - 4000, v) - BayRadius; }

// Water is wherever either distance is negative, so the river and the bay may overlap.
bool IsWater(double u, double v) { return DistanceToRiver(u, v) < 0 || DistanceToBay(u, v) < 0; }

// Gives 0 for t ≤ 0, 1 for t ≥ 1 and a smooth curve between; for example, t = 0.5 gives 0.25 × 2 =
// 0.5.
double SmoothStep(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Rolling hills, flattened towards the river valley and the shore; whole
// metres, 0 on water only.
int16_t HeightAt(double u, double v, int32_t column, int32_t row) {
  // Water returns 0 before any other step, and ClutterAt later relies on that 0 to find water.
  if (IsWater(u, v)) return 0;
  // The three sine terms give 190 ± 110 ± 70, so hills range from 10 to 370 m before flattening.
  const double hills = 190 + 110 * std::sin(u / 650 + 0.4) * std::cos(v / 520) + 70 * std::sin((u + 2 * v) / 1100);
  // Each factor is 0 at its shore and rises to 1 at 700 m from the river or 500 m from the bay;
  // their product flattens the land near either.
  const double lowland = SmoothStep(DistanceToRiver(u, v) / 700) * SmoothStep(DistanceToBay(u, v) / 500);
  // Noise in [-3, 3) depends on the grid cell rather than the exact point, which is why callers
  // pass the cell's column and row.
  const double noise = 6 * (Hash01(column, row, Seed) - 0.5);
  // The clamp keeps land at 1 or more, so 0 stays reserved for water; right at a shore, 2 + 0 +
  // noise can round to -1, which becomes 1.
  return static_cast<int16_t>(std::clamp(std::lround(2 + hills * lowland + noise), 1L, 400L));
}

// The town: an urban core inside a suburban ring, centred north of the river.
double TownDistance(double u, double v, double radiusU, double radiusV) {
  // Scaled distance from the town centre at local (2000, 1900); a value below 1 means the point is
  // inside the ellipse with the given half-axes.
  return std::hypot((u - 2000) / radiusU, (v - 1900) / radiusV);
}

// The tests run in order, so water wins over town, and the urban ellipse (550 by 450) wins over
// the larger suburban one (900 by 650).
int16_t ClutterAt(double u, double v, int16_t height) {
  if (height == 0) return ccWater;
  if (TownDistance(u, v, 550, 450) < 1) return ccUrban;
  if (TownDistance(u, v, 900, 650) < 1) return ccSuburban;
  // Ground above 200 m is forest only where the product of two sine waves is above -0.3, which
  // gives patches instead of solid cover.
  if (height > 200 && std::sin(u / 230) * std::sin(v / 310) > -0.3) return ccForest;
  return ccOpenLand;
}

// --- Buildings --------------------------------------------------------------------

struct TBox {
  // Containment is tested with strict inequalities, so a point on an edge lies outside the box.
  double Left, Bottom, Right, Top;  // world metres
};

// A building: its boxes (the outline is their union) and its outline, which
// starts at the lower-left corner and runs anticlockwise.
struct TBuilding {
  // WriteBuildingHeights rasterizes the boxes and WriteBuildingOutlines writes the outline, and
  // both describe the same shape.
  std::vector<TBox> Boxes;
  std::vector<TPoint2D> Outline;
  // Metres, at least 6.
  int32_t Height;
};

// 6 x 5 blocks of 100 m x 90 m between streets 150 m and 140 m apart; the
// block at column 2, row 2 is the town square. Every third block is L-shaped.
constexpr int BlockColumns = 6;
constexpr int BlockRows = 5;
// Blocks are 100 m wide on a 150 m pitch and 90 m deep on a 140 m pitch, leaving 50 m gaps between
// them.
constexpr double BlockPitchU = 150, BlockPitchV = 140, BlockWidth = 100, BlockDepth = 90;
constexpr double FirstBlockU = 1550, FirstBlockV = 1550;
constexpr int SquareColumn = 2, SquareRow = 2;

std::vector<TBuilding> TownBuildings() {
  std::vector<TBuilding> buildings;
  for (int row = 0; row < BlockRows; ++row)
    for (int column = 0; column < BlockColumns; ++column) {
      if (column == SquareColumn && row == SquareRow) continue;
      // Left and Bottom turn the local offsets into world metres; for example, column 5 spans
      // local u 2300 to 2400.
      const double x = Left + FirstBlockU + column * BlockPitchU, y = Bottom + FirstBlockV + row * BlockPitchV;
      const double x2 = x + BlockWidth, y2 = y + BlockDepth, xm = x + BlockWidth / 2, ym = y + BlockDepth / 2;
      TBuilding building;
      // This picks blocks such as (0, 0), (1, 2) and (3, 0), each made of its lower half at full
      // width plus its upper-left quarter.
      if ((column + row) % 3 == 0) {
        building.Boxes = {{x, y, x2, ym}, {x, ym, xm, y2}};
        // Six corners, running anticlockwise around the L from the lower-left.
        building.Outline = {{x, y}, {x2, y}, {x2, ym}, {xm, ym}, {xm, y2}, {x, y2}};
      } else {
        building.Boxes = {{x, y, x2, y2}};
        building.Outline = {{x, y}, {x2, y}, {x2, y2}, {x, y2}};
      }
      // Taller towards the square.
      const double rings = std::hypot(column - SquareColumn, row - SquareRow);
      // Height falls 12 m per block of distance from the square, plus up to 10 m of noise; a
      // neighbour (rings 1) gets 48 to 58 m, and the far corner block (5, 4) about 17 to 27 m.
      building.Height = static_cast<int32_t>(std::lround(60 - 12 * rings + 10 * Hash01(column, row, Seed + 1)));
      building.Height = std::max(building.Height, 6);
      buildings.push_back(std::move(building));
    }
  return buildings;
}

// --- Files --------------------------------------------------------------------------

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  TStringList list;
  for (const std::string& line : lines) list.Add(line);
  list.SaveToFile(file);
}

fs::path MakeKindFolder(const fs::path& folder, const std::string& name) {
  const fs::path kindFolder = folder / name;
  // Anything already in the folder is deleted first, so a rerun leaves no files from an earlier
  // run.
  fs::remove_all(kindFolder);
  fs::create_directories(kindFolder);
  WriteLines(kindFolder / "projection.txt", {ProjectionText});
  return kindFolder;
}

TIndexLine AreaLine(std::string fileName, const TRect2D& extent, std::string description) {
  // The index line takes the extent as left, right, bottom, top, unlike TRect2D's order of left,
  // top, right, bottom.
  return {std::move(fileName), {}, extent.Left, extent.Right, extent.Bottom, extent.Top, std::move(description)};
}

void WriteIndex(const fs::path& kindFolder, const TIndexLine& line, bool withCompanion = false) {
  // The index holds a single line and replaces any earlier index in the folder.
  WriteLines(kindFolder / "index.txt", {FormatIndexLine(line, withCompanion)});
}

// TRect2D takes its values as left, top, right, bottom.
const TRect2D AreaExtent{Left, Top, Right, Bottom};
const TRect2D TownExtent{TownLeft, TownTop, TownRight, TownBottom};

// A grid over `extent`, each cell the value of `cell` at its centre.
void WriteGridMap(const fs::path& kindFolder, const std::string& fileName, const TRect2D& extent, int cellSize,
                  const std::function<int16_t(double x, double y, int32_t column, int32_t row)>& cell) {
  // The cell count is rounded, so an extent that is not a whole number of cells still gets a grid;
  // 1010 m with 20 m cells gives lround(50.5) = 51 columns.
  const auto columns = static_cast<int32_t>(std::lround((extent.Right - extent.Left) / cellSize));
  const auto rows = static_cast<int32_t>(std::lround((extent.Top - extent.Bottom) / cellSize));
  std::vector<int16_t> values;
  values.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  // Rows run from the top (north) down and columns from west to east, each sampled at its cell's
  // centre, so cell (0, 0) is sampled at (Left + c/2, Top - c/2) for cell size c.
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t column = 0; column < columns; ++column)
      values.push_back(cell(extent.Left + (column + 0.5) * cellSize, extent.Top - (row + 0.5) * cellSize, column, row));
  TFileStream stream(kindFolder / fileName, TFileMode::Create);
  WriteGrid(stream, values);
  // The index describes the grid by its cell size.
  WriteIndex(kindFolder, AreaLine(fileName, extent, std::to_string(cellSize)));
}

int16_t HeightAtWorld(double x, double y, int32_t column, int32_t row) {
  // Converts world metres back to local ones, passing the column and row through for the noise.
  return HeightAt(x - Left, y - Bottom, column, row);
}

void WriteHeights(const fs::path& kindFolder) {
  WriteGridMap(kindFolder, "lanshui.HTS", AreaExtent, HeightCellSize, HeightAtWorld);
}

// Clutter cells match the height cells, so water lies where the height is 0.
// The town centre is left unclassified (code 0): its building data tells
// more, and a report shows it through the clutter.
void WriteClutter(const fs::path& kindFolder) {
  WriteGridMap(kindFolder, "lanshui.CLU", AreaExtent, ClutterCellSize, [](double x, double y, int32_t c, int32_t r) {
    // Cells whose centre lies strictly inside the town rectangle get code 0.
    if (x > TownLeft && x < TownRight && y > TownBottom && y < TownTop) return int16_t{0};
    // The height is recomputed with the clutter grid's own column and row, so its noise matches
    // the height file only while the two cell sizes are equal.
    return ClutterAt(x - Left, y - Bottom, HeightAtWorld(x, y, c, r));
  });
  // One line per class, giving its code and then its name.
  WriteLines(kindFolder / "menu.txt", {Format("%d Water", {int{ccWater}}), Format("%d Open land", {int{ccOpenLand}}),
                                       Format("%d Forest", {int{ccForest}}), Format("%d Suburban", {int{ccSuburban}}),
                                       Format("%d Urban", {int{ccUrban}})});
}

void WriteBuildingHeights(const fs::path& kindFolder, const std::vector<TBuilding>& buildings) {
  // Covers the town extent only; each cell takes the height of the first building box holding its
  // centre, and 0 on streets and the square.
  WriteGridMap(kindFolder, "centre.BLD", TownExtent, BuildingCellSize, [&](double x, double y, int32_t, int32_t) {
    for (const TBuilding& building : buildings)
      for (const TBox& box : building.Boxes)
        if (x > box.Left && x < box.Right && y > box.Bottom && y < box.Top)
          return static_cast<int16_t>(building.Height);
    return int16_t{0};
  });
}

// Grows the extent by min and max over every outline corner.
TRect2D OutlineExtent(const std::vector<TBuilding>& buildings) {
  TRect2D extent = EmptyRect2D;
  for (const TBuilding& building : buildings)
    for (const TPoint2D& p : building.Outline) {
      extent.Left = std::min(extent.Left, p.X);
      extent.Right = std::max(extent.Right, p.X);
      extent.Bottom = std::min(extent.Bottom, p.Y);
      extent.Top = std::max(extent.Top, p.Y);
    }
  return extent;
}

void WriteBuildingOutlines(const fs::path& kindFolder, const std::vector<TBuilding>& buildings) {
  std::vector<std::string> outlines, heights;
  for (size_t i = 0; i < buildings.size(); ++i) {
    // Names run block1, block2 and on, in the order TownBuildings made the buildings, and the same
    // name keys both the outline and its height.
    const std::string name = Format("block%d", {static_cast<int>(i + 1)});
    // Each outline is a header line with the name and corner count, then one line per corner with
    // one decimal place.
    outlines.push_back(Format("%s %d", {name, static_cast<int>(buildings[i].Outline.size())}));
    for (const TPoint2D& p : buildings[i].Outline) outlines.push_back(Format("%.1f %.1f", {p.X, p.Y}));
    heights.push_back(Format("%s %d", {name, buildings[i].Height}));
  }
  WriteLines(kindFolder / "centre.BVC", outlines);
  WriteLines(kindFolder / "heights.txt", heights);
  TIndexLine line = AreaLine("centre.BVC", OutlineExtent(buildings), "Town centre blocks");
  // The heights file is named in the index as a companion, which is written only when the flag is
  // set.
  line.CompanionName = "heights.txt";
  WriteIndex(kindFolder, line, true);
}

// The vector file set of `elements`, with the area's coordinate block.
void WriteElementMap(const fs::path& kindFolder, const std::string& fileName, dme::TElementList elements,
                     dme::TVectorMapKind kind, const std::string& description) {
  TRect2D bounds = EmptyRect2D;
  int32_t id = 0;
  for (const auto& element : elements) {
    // IDs are numbered from 1 in list order, and the bounds grow over every element.
    element->ID = ++id;
    element->ExpandBounds(bounds);
  }
  TMapCoordBlock block;
  // The coordinate block is built from the same projection text that is written to projection.txt.
  block.Params = CoordSysFromText(ProjectionText).Params;
  block.CoordType = block.Params.CoordType;
  block.Extent = bounds;
  const fs::path main = kindFolder / fileName;
  // The main file and its two companion files share a stem and differ only by the .VAF and .CSF
  // extensions.
  const TFileWarnings warnings =
      dme::SaveVectorMap({main, fs::path(main).replace_extension(".VAF"), fs::path(main).replace_extension(".CSF")},
                         elements, kind, block);
  // Every element here is one the files can hold; a warning is a fault.
  if (!warnings.Empty())
    throw EDPSInvalid("The sample map " + fileName + " was not written whole: " + warnings.Items().front());
  // The index extent is the elements' own bounds, not the whole area.
  WriteIndex(kindFolder, AreaLine(fileName, bounds, description));
}

std::unique_ptr<dme::TdgtPolyLine> Road(std::string name, std::vector<TPoint2D> localPoints, int16_t width,
                                        int32_t color) {
  auto road = std::make_unique<dme::TdgtPolyLine>();
  road->Name = std::move(name);
  // Points are local offsets moved into world metres, with zero height.
  for (const TPoint2D& p : localPoints) road->Points.push_back({Left + p.X, Bottom + p.Y, 0});
  road->Pen = {color, width, 1};
  road->HasStyle = true;
  return road;
}

// A highway from the south-west to the north-east, crossing the river; a
// road from it into town over a bridge; the streets between the blocks.
void WriteRoads(const fs::path& kindFolder) {
  dme::TElementList roads;
  roads.push_back(
      Road("G205 Highway", {{0, 350}, {800, 520}, {1500, 760}, {2600, 1000}, {3300, 1500}, {4000, 2100}}, 4, 0x0000C0));
  // At u = 2000 the river centre is about v = 1171, so this road from v = 869 to v = 1525 crosses
  // the river and ends on the lowest town street.
  roads.push_back(Road("Bridge Road", {{2000, 869}, {2000, 1525}}, 2, 0x0080FF));
  // Streets lie 25 m, half a gap, outside the first block, so each one runs down the middle of a
  // gap.
  const double streetsLeft = FirstBlockU - 25, streetsBottom = FirstBlockV - 25;
  const double streetsRight = streetsLeft + BlockColumns * BlockPitchU;
  const double streetsTop = streetsBottom + BlockRows * BlockPitchV;
  // One more street than there are blocks closes the grid: 7 north streets at u = 1525 to 2425 and
  // 6 east streets at v = 1525 to 2225.
  for (int i = 0; i <= BlockColumns; ++i) {
    const double u = streetsLeft + i * BlockPitchU;
    roads.push_back(Road(Format("North Street %d", {i + 1}), {{u, streetsBottom}, {u, streetsTop}}, 1, 0x404040));
  }
  for (int j = 0; j <= BlockRows; ++j) {
    const double v = streetsBottom + j * BlockPitchV;
    roads.push_back(Road(Format("East Street %d", {j + 1}), {{streetsLeft, v}, {streetsRight, v}}, 1, 0x404040));
  }
  WriteElementMap(kindFolder, "roads.VEC", std::move(roads), dme::TVectorMapKind::Vector, "Roads");
}

void WritePlaceNames(const fs::path& kindFolder) {
  const struct {
    const char* Text;
    double U, V;
    int16_t Size;
  } places[] = {
      {"Lanshui", 1900, 1875, 14},    {"Lanshui River", 600, 1320, 10}, {"Dongwan Bay", 3700, 250, 12},
      {"Baiyun Hill", 950, 2600, 10}, {"Nanqiao", 2000, 700, 10},       {"Xishan Forest", 300, 2200, 9},
  };
  dme::TElementList labels;
  for (const auto& place : places) {
    auto label = std::make_unique<dme::TdgtText>();
    label->Text = place.Text;
    // Positions are local offsets moved into world metres.
    label->Position = {Left + place.U, Bottom + place.V, 0};
    label->Font.Name = "Arial";
    label->Font.Size = place.Size;
    label->HasStyle = true;
    labels.push_back(std::move(label));
  }
  WriteElementMap(kindFolder, "places.LBL", std::move(labels), dme::TVectorMapKind::Text, "Place names");
}

// A scanned sheet of the western kilometre: tinted paper with grain, water
// in pale blue, brown contours every 50 m and a dark kilometre grid.
const TRect2D SheetExtent{Left, Top, SheetRight, Bottom};

QImage ScannedSheet() {
  // The width covers only Left to SheetRight, while the height covers the whole area.
  const int width = static_cast<int>((SheetRight - Left) / ScanPixelSize);
  const int height = static_cast<int>((Top - Bottom) / ScanPixelSize);
  QImage image(width, height, QImage::Format_RGB888);
  // Column and row 0 give a fixed noise value, so band edges follow the smooth terrain instead of
  // cell noise.
  const auto contourBand = [](double u, double v) { return HeightAt(u, v, 0, 0) / 50; };
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      // Pixel centres in local metres, with v counting down from the top so that row 0 is the
      // north edge.
      const double u = (px + 0.5) * ScanPixelSize, v = (Top - Bottom) - (py + 0.5) * ScanPixelSize;
      // Grain lies in [-10, 10) and forms the same pixel pattern on each run.
      const int grain = static_cast<int>(20 * Hash01(px, py, Seed + 2)) - 10;
      // Yellowing grows from 0 at the west edge towards 12 at the east and takes twice as much
      // from blue as from green.
      const int yellowing = static_cast<int>(12.0 * px / width);
      int r = 236 + grain, g = 226 + grain - yellowing, b = 196 + grain - 2 * yellowing;
      // Water overrides the paper tint; otherwise a pixel becomes contour when its 50 m band
      // differs from the pixel's east or south neighbour, as heights 149 and 151 give bands 2 and
      // 3.
      if (IsWater(u, v)) {
        r = 170 + grain, g = 200 + grain, b = 222 + grain;
      } else if (contourBand(u, v) != contourBand(u + ScanPixelSize, v) ||
                 contourBand(u, v) != contourBand(u, v - ScanPixelSize)) {
        r = 150 + grain, g = 100 + grain, b = 60 + grain;
      }
      // Grid lines on every 100th row and column are drawn last, over water and contours.
      if (px % 100 == 0 || py % 100 == 0) r = g = b = 70 + grain;
      // Channels are clamped because grain can push them outside 0 to 255.
      image.setPixel(px, py, qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)));
    }
  return image;
}

void WriteScan(const fs::path& kindFolder) {
  const fs::path file = kindFolder / "sheet.png";
  // The image is built in memory and then saved as PNG; a failed save raises EInOutError.
  if (!ScannedSheet().save(QString::fromStdString(file.string()), "PNG"))
    throw EInOutError("Cannot write the image file \"" + file.string() + "\"");
  WriteIndex(kindFolder, AreaLine("sheet.png", SheetExtent, "Scanned sheet, 10 m per pixel"));
}

}  // namespace

std::string WriteSampleArea(const fs::path& folder, std::string_view prefix) {
  const std::string head(prefix);
  // Built once and shared, so the building grid and the outlines describe the same buildings.
  const std::vector<TBuilding> buildings = TownBuildings();
  // Each kind's folder is cleared and recreated just before its files are written, in this order.
  WriteHeights(MakeKindFolder(folder, head + "heights"));
  WriteClutter(MakeKindFolder(folder, head + "clutter"));
  WriteBuildingHeights(MakeKindFolder(folder, head + "buildings"), buildings);
  WriteBuildingOutlines(MakeKindFolder(folder, head + "buildvec"), buildings);
  WriteScan(MakeKindFolder(folder, head + "raster"));
  WritePlaceNames(MakeKindFolder(folder, head + "text"));
  WriteRoads(MakeKindFolder(folder, head + "vectors"));
  // The network writer gets the same folder and prefix.
  WriteSampleNetwork(folder, head);
  // The result is the folder joined with the prefix, not one of the kind folders.
  return (folder / head).string();
}
