/*
 * Draws height, clutter and building grid maps. Each layer takes the extent, geometry, contents
 * cell and coordinate parameters of its owning map when it is constructed. Each time a renderer is
 * made, the layer queries the map's contents for the grid. It then hands the renderer that grid
 * and a colour function holding its own pointer to the layer's colour table. The height layer
 * picks a renderer by draw mode and keeps tables indexed by every 16-bit height, so colouring a
 * cell is one table read. Clutter colours are indexed by class code, and building colours come
 * from class ranges.
 */
#include "display/MapGridLayers.h"

#include <algorithm>
#include <utility>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "display/ContourLines.h"
#include "display/ViewPortUnit.h"
#include "document/GeoSetManager.h"
#include "document/TerrainManager.h"
#include "document/zirORIDataBase.h"
#include "maps/GridMaps.h"
#include "options/DisplayColorTables.h"
#include "options/DisplayOptions.h"

ZEV_DEFINE_CLASS(TdgtGridLayer, TdgtLayerPixel, TLayerClass, TLayerClass)
ZEV_DEFINE_CLASS(TdgtHeightLyr, TdgtGridLayer, TLayerClass, TLayerClassOf<TdgtHeightLyr>)
ZEV_DEFINE_CLASS(TdgtClutterLyr, TdgtGridLayer, TLayerClass, TLayerClassOf<TdgtClutterLyr>)
ZEV_DEFINE_CLASS(TdgtBuildingLyr, TdgtGridLayer, TLayerClass, TLayerClassOf<TdgtBuildingLyr>)

// ---- grid layer -------------------------------------------------------------

TdgtGridLayer::TdgtGridLayer(TObject* owner) : TdgtLayerPixel(owner) {
  // Without a grid map owner, the layer keeps an empty extent and default geometry, with no
  // contents cell. LoadedGrid then finds nothing, and no renderer is ever made.
  if (const auto* Map = dynamic_cast<const TdgtGridMap*>(owner)) {
    FMapExtent = Map->Extent();
    FGeometry = Map->Geometry();
    FContents = Map->ContentsCell();
    // One placement per layer, shared with every renderer it makes, so the transformation into the
    // view's system is cached across draws.
    FPlacement = std::make_shared<TMapPlacement>(Map->CoordBlock().Params);
  }
}

void TdgtGridLayer::ComputeExtent() { SetExtent(FPlacement->ExtentIn(FMapExtent, Viewport())); }

std::shared_ptr<const TGrid> TdgtGridLayer::LoadedGrid() const {
  // Collects the grid the contents hand back through Cells; if Cells is never called, Grid stays
  // null.
  struct TGridAnswer : TMapAnswer {
    void Cells(const std::shared_ptr<const TGrid>& found) override { Grid = found; }
    std::shared_ptr<const TGrid> Grid;
  } Answer;
  // The cell is the map's: opening or closing the map changes what is seen.
  if (FContents && FContents->Contents) FContents->Contents->Query({FMapExtent, 0}, Answer);
  return Answer.Grid;
}

// The state carries the layer's placement pointer, not a new placement, so the renderer and the
// layer share one transformation cache.
TGridDrawState TdgtGridLayer::DrawState() const {
  TGridDrawState State{Caption(), LoadedGrid(), FGeometry, FPlacement, Alpha(), UseAlpha()};
  if (!State.Grid) return State;
  // The counts are clamped to the loaded grid's, so a renderer never reads past the grid. For
  // example, geometry of 1000 columns over an 800-column grid draws 800.
  State.Geometry.ColumnCount = std::min(State.Geometry.ColumnCount, State.Grid->ColumnCount());
  State.Geometry.RowCount = std::min(State.Geometry.RowCount, State.Grid->RowCount());
  return State;
}

std::unique_ptr<TLayerRenderer> TdgtGridLayer::DoCreateRenderer() {
  TGridDrawState State = DrawState();
  // No renderer while the map is closed; otherwise the subclass picks one from its settings.
  return State.Grid ? MakeRenderer(std::move(State)) : nullptr;
}

std::unique_ptr<TLayerRenderer> TdgtGridLayer::MakeRenderer(TGridDrawState state) {
  // The default is a cell renderer that colours each cell through the subclass's CellColours.
  return std::make_unique<TGridCellsRenderer>(std::move(state), CellColours());
}

// ---- height layer -----------------------------------------------------------

namespace {

// The full 16-bit range, so tables of HighestHeight - LowestHeight + 1 = 65536 entries cover every
// grid value.
constexpr int32_t LowestHeight = -32768;
constexpr int32_t HighestHeight = 32767;
// Cells at this height are skipped when finding the height range and when colouring buildings.
// They also get VoidHeightColor in the elevation table.
constexpr int32_t VoidHeight = -9999;
constexpr uint32_t VoidHeightColor = 0xFF0000;
// Sea level has a colour of its own in "Normal" mode.
constexpr uint32_t SeaLevelColor = 0x8787D3;

// Byte index of a packed colour: index 0 is the low byte, 2 the third.
uint32_t Channel(uint32_t colour, int index) { return (colour >> (8 * index)) & 0xFF; }

// The colour of a height in a table of every 16-bit height.
uint32_t TabledColour(const std::vector<uint32_t>& table, int32_t height) {
  // Heights outside 16 bits are clamped to the ends, so any int32 is a valid index. For example,
  // 40000 reads the entry for 32767, and -5 reads index 32763.
  return table[size_t(std::clamp(height, LowestHeight, HighestHeight) - LowestHeight)];
}

// The "Normal" mode colour of a height in a table of elevation colours.
uint32_t NormalColour(const std::vector<uint32_t>& elevations, int32_t height) {
  // Height 0 skips the table and takes the sea-level colour.
  return height == 0 ? SeaLevelColor : TabledColour(elevations, height);
}

}  // namespace

// Without a height map owner, the layer keeps its field defaults and DefaultHeightColors.
TdgtHeightLyr::TdgtHeightLyr(TObject* owner) : TdgtGridLayer(owner) {
  SetLayerCode(ClassLayerType());
  std::vector<THeightColorRec> Steps = DefaultHeightColors();
  if (const auto* Map = dynamic_cast<const TdgtHeightMap*>(owner)) {
    DrawMode = Map->DrawMode;
    ColorStep = Map->ColorStep;
    StepBeginColor = Map->StepBeginColor;
    StepWaterColor = Map->StepWaterColor;
    AlphaBeginColor = Map->AlphaBeginColor;
    AlphaWaterColor = Map->AlphaWaterColor;
    ReliefShade = Map->ReliefShade;
    ContourColors = Map->ContourColors;
    Steps = Map->HeightColors;
  }
  // Building the table here means FElevationTable is set from construction on; the colour
  // functions dereference it with no null check.
  SetHeightColors(std::move(Steps));
}

void TdgtHeightLyr::SetHeightColors(std::vector<THeightColorRec> steps) {
  FHeightColors = std::move(steps);
  auto Table = std::make_shared<std::vector<uint32_t>>(size_t(HighestHeight - LowestHeight + 1), 0);
  const uint32_t Lowest = FHeightColors.empty() ? 0 : FHeightColors.front().Color;
  // Heights at or below -10000 take the first step's colour (0 with no steps) instead of
  // HeightStepColor. The void height's entry is written after the loop, so it overrides the loop's
  // value.
  for (int32_t Height = LowestHeight; Height <= HighestHeight; ++Height)
    (*Table)[size_t(Height - LowestHeight)] = Height <= -10000 ? Lowest : HeightStepColor(FHeightColors, Height);
  (*Table)[size_t(VoidHeight - LowestHeight)] = VoidHeightColor;
  // A new table each time, so renderers made earlier keep drawing with the table they captured.
  FElevationTable = std::move(Table);
}

uint32_t TdgtHeightLyr::ElevationColor(int32_t height) const { return TabledColour(*FElevationTable, height); }

std::unique_ptr<TLayerRenderer> TdgtHeightLyr::MakeRenderer(TGridDrawState state) {
  // The "Step" and "Alpha" tables must be prepared before the base MakeRenderer calls CellColours.
  // That call captures the table pointer as it stands at that moment.
  switch (DrawMode) {
    case TdgtHeightMap::dmNormal:
      return TdgtGridLayer::MakeRenderer(std::move(state));
    case TdgtHeightMap::dmStep:
      // Skipping this before the first "Step" draw would leave StepColours capturing a null table.
      PrepareStepTable();
      return TdgtGridLayer::MakeRenderer(std::move(state));
    case TdgtHeightMap::dmAlpha:
      // The ramp spans this grid's lowest to highest height, so it depends on the grid as well as
      // on AlphaBeginColor.
      PrepareAlphaTable(state.Grid);
      return TdgtGridLayer::MakeRenderer(std::move(state));
    case TdgtHeightMap::dmShading:
      // Relief uses the "Normal" colours, sea level included, darkened according to ReliefShade.
      return std::make_unique<TReliefRenderer>(std::move(state), NormalColours(), ReliefParamsOf(ReliefShade));
    case TdgtHeightMap::dmContour: {
      // The range is only scanned when no levels are given. Otherwise ContourLevels gets whatever
      // FLowest and FHighest last held (0 and -1 before any scan).
      if (ContourColors.empty()) PrepareHeightRange(state.Grid);
      std::vector<int32_t> Levels = ContourLevels(ContourColors, FLowest, FHighest);
      return std::make_unique<TContourRenderer>(std::move(state), std::move(Levels), ElevationColours());
    }
    default:
      // Any other mode draws nothing: DoCreateRenderer then returns null.
      return nullptr;
  }
}

TValueColourFunc TdgtHeightLyr::CellColours() const {
  if (DrawMode == TdgtHeightMap::dmStep) return StepColours();
  if (DrawMode == TdgtHeightMap::dmAlpha) return AlphaColours();
  // Captures the shared table rather than this, so the function stays usable after the layer
  // replaces its table.
  return [Table = FElevationTable](int32_t value, uint32_t& colour) {
    colour = NormalColour(*Table, value);
    return true;
  };
}

THeightColourFunc TdgtHeightLyr::NormalColours() const {
  return [Table = FElevationTable](int32_t value) { return NormalColour(*Table, value); };
}

THeightColourFunc TdgtHeightLyr::ElevationColours() const {
  // Unlike NormalColours, height 0 takes its table entry here, not the sea-level colour.
  return [Table = FElevationTable](int32_t height) { return TabledColour(*Table, height); };
}

void TdgtHeightLyr::BuildLegend() {
  ClearLegends();
  // The legend lists the elevation steps, which only "Normal" mode draws with, so other modes get
  // an empty legend.
  if (DrawMode != TdgtHeightMap::dmNormal) return;
  TdgtBaseLegends& Legends = AddLegends("Heights");
  for (const THeightColorRec& Step : FHeightColors) Legends.AddLegend(Format("%-5dm", {Step.Height}), Step.Color);
}

void TdgtHeightLyr::PrepareStepTable() {
  // Cached on the two settings it reads; a change in either rebuilds all 65536 entries.
  if (FStepTable && FStepTableStep == ColorStep && FStepTableBegin == StepBeginColor) return;
  FStepTableStep = ColorStep;
  FStepTableBegin = StepBeginColor;
  auto Table = std::make_shared<std::vector<uint32_t>>(size_t(HighestHeight - LowestHeight + 1));
  for (int32_t Height = LowestHeight; Height <= HighestHeight; ++Height)
    (*Table)[size_t(Height - LowestHeight)] = HeightStepModeColor(ColorStep, StepBeginColor, Height);
  FStepTable = std::move(Table);
}

// Heights come from 16-bit grids: every one is in the table.
TValueColourFunc TdgtHeightLyr::StepColours() const {
  // Height 0 takes the water colour; every other height, void included, takes its step table
  // entry.
  return [Table = FStepTable, Water = StepWaterColor](int32_t value, uint32_t& colour) {
    colour = value == 0 ? Water : TabledColour(*Table, value);
    return true;
  };
}

void TdgtHeightLyr::PrepareHeightRange(const std::shared_ptr<const TGrid>& grid) {
  // Cached per grid through a weak pointer: the same loaded grid is not scanned again, and a new
  // grid never matches the lock of a released one.
  if (FRangeGrid.lock() == grid) return;
  // Starts inverted, so a grid holding only sea-level and void cells leaves Lowest at 32767 and
  // Highest at -32768. The alpha ramp is then empty.
  int32_t Lowest = HighestHeight, Highest = LowestHeight;
  // Only the rows read so far are scanned.
  for (int32_t Row = 0; Row < grid->RowsRead(); ++Row)
    for (const int16_t Value : grid->Row(Row))
      if (Value != 0 && Value != VoidHeight) {
        Lowest = std::min<int32_t>(Lowest, Value);
        Highest = std::max<int32_t>(Highest, Value);
      }
  FRangeGrid = grid;
  FLowest = Lowest;
  FHighest = Highest;
  // Forces the alpha table to be rebuilt for the new range, even if AlphaBeginColor has not
  // changed.
  FAlphaTable.reset();
}

void TdgtHeightLyr::PrepareAlphaTable(const std::shared_ptr<const TGrid>& grid) {
  PrepareHeightRange(grid);
  if (FAlphaTable && FAlphaTableBegin == AlphaBeginColor) return;
  FAlphaTableBegin = AlphaBeginColor;
  auto Table = std::make_shared<std::vector<uint32_t>>();
  // A ramp from white towards the begin colour, starting again every 256 m.
  for (int64_t K = 0; K <= int64_t(FHighest) - FLowest; ++K) {
    uint32_t Colour = 0;
    for (int C = 0; C < 3; ++C) {
      // Each channel starts at 255 at the lowest height and shifts by K times the channel over
      // 256, less K. The double modulo keeps it within 0..255 when Level is negative. For example,
      // K = 256 with a channel of 128 gives 255 - 256 + 128 = 127.
      const int64_t Level = (255 - K) + K * Channel(AlphaBeginColor, C) / 256;
      Colour |= uint32_t(((Level % 256) + 256) % 256) << (8 * C);
    }
    // Entry K belongs to height FLowest + K.
    Table->push_back(Colour);
  }
  FAlphaTable = std::move(Table);
}

TValueColourFunc TdgtHeightLyr::AlphaColours() const {
  // Void cells take 0 and sea level the water colour. Heights outside the ramp, such as those of a
  // grid other than the one scanned, also take 0. Every cell is drawn, since the function always
  // returns true.
  return [Table = FAlphaTable, Lowest = FLowest, Water = AlphaWaterColor](int32_t value, uint32_t& colour) {
    const int64_t K = int64_t(value) - Lowest;
    if (value == VoidHeight)
      colour = 0;
    else if (value == 0)
      colour = Water;
    else
      colour = K >= 0 && K < int64_t(Table->size()) ? (*Table)[size_t(K)] : 0;
    return true;
  };
}

uint32_t HeightStepModeColor(uint8_t colorStep, uint32_t beginColor, int32_t value) {
  // The product is masked to 24 bits in two's complement, so negative heights work too. For
  // example, step 8 at height -1 gives 0xFFFFF8.
  const uint32_t Product = uint32_t(int64_t(colorStep) * value) & 0xFFFFFF;
  uint32_t Spread[3] = {0, 0, 0};  // red, green, blue
  // For example, step 8 at height 1 gives product 8, bit 3, which is group 6 and channel 2.
  // Spread[2] becomes 2, so begin colour 0x008000 turns into 0x028000.
  for (int Group = 0; Group < 8; ++Group)
    for (int C = 0; C < 3; ++C)
      if (Product & (1u << (23 - 3 * Group - C))) Spread[C] |= 1u << (7 - Group);
  uint32_t Colour = 0;
  for (int C = 0; C < 3; ++C) Colour |= ((Channel(beginColor, C) + Spread[C]) & 0xFF) << (8 * C);
  return Colour;
}

// ---- clutter layer ----------------------------------------------------------

namespace {

// Follows map, root geo set, terrain manager, then the group of kind 0. Any missing link gives
// null, and the layer starts with no classes.
const TdgtTerrains* ClutterGroupOf(TObject* owner) {
  auto* Map = dynamic_cast<TdgtMap*>(owner);
  auto* GeoSet = Map ? dynamic_cast<TdgtGeoSet*>(Map->GetRoot()) : nullptr;
  auto* Terrains =
      GeoSet ? dynamic_cast<TdgtTerrainManager*>(GeoSet->ManagerByCode(TdgtTerrainManager::Code)) : nullptr;
  return Terrains ? Terrains->GroupOfKind(0) : nullptr;
}

}  // namespace

TdgtClutterLyr::TdgtClutterLyr(TObject* owner) : TdgtGridLayer(owner) {
  SetLayerCode(ClassLayerType());
  if (const TdgtTerrains* Group = ClutterGroupOf(owner)) TakeClassesFrom(*Group);
}

void TdgtClutterLyr::SetClasses(const std::vector<TClutterClassColor>& classes) {
  FClasses = classes;
  // Largest starts at 0, so negative codes never size the table. For example, codes 1, 4 and a
  // hidden 7 give 8 entries, with only 1 and 4 coloured.
  int32_t Largest = 0;
  for (const auto& Class : classes) Largest = std::max(Largest, Class.Code);
  auto Colors = std::make_shared<std::vector<uint32_t>>(size_t(Largest) + 1, NoClassColor);
  for (const auto& Class : classes)
    if (Class.Code > 0 && !Class.Hidden) (*Colors)[size_t(Class.Code)] = Class.Color;
  // A new table per call, so existing renderers keep the classes they were made with.
  FColors = std::move(Colors);
}

void TdgtClutterLyr::TakeClassesFrom(const TdgtTerrains& group) {
  std::vector<TClutterClassColor> Classes;
  for (int I = 0; I < group.Count(); ++I) {
    const TdgtTerrain& Class = group.Classes(I);
    // Hidden is the inverse of the class's visibility.
    Classes.push_back({Class.ClassCode(), Class.FeatureColor(), !Class.Visible(), Class.Name()});
  }
  SetClasses(Classes);
}

void TdgtClutterLyr::BuildLegend() {
  ClearLegends();
  TdgtBaseLegends& Legends = AddLegends("Clutters");
  for (const TClutterClassColor& Class : FClasses)
    if (!Class.Hidden) Legends.AddLegend(Class.Name, Class.Color);
}

TValueColourFunc TdgtClutterLyr::CellColours() const {
  return [Colors = FColors](int32_t value, uint32_t& colour) {
    // Values of 0 or below, codes past the table and hidden classes return false and leave the
    // cell undrawn.
    if (value <= 0 || size_t(value) >= Colors->size()) return false;
    colour = (*Colors)[size_t(value)];
    return colour != NoClassColor;
  };
}

// ---- building layer ---------------------------------------------------------

TdgtBuildingLyr::TdgtBuildingLyr(TObject* owner) : TdgtGridLayer(owner) {
  SetLayerCode(ClassLayerType());
  if (const auto* Map = dynamic_cast<const TdgtBuildingMap*>(owner))
    BuildColors = Map->BuildColors;
  else
    BuildColors = DefaultBuildColors();
}

void TdgtBuildingLyr::TakeBuildColors(const std::vector<TBuildColorRec>& classes) {
  // Equal lists return early, with no legend rebuild and no DoChange.
  if (classes == BuildColors) return;
  BuildColors = classes;
  BuildLegend();
  DoChange();
}

void TdgtBuildingLyr::BuildLegend() {
  ClearLegends();
  TdgtBaseLegends& Legends = AddLegends("Building High");
  // Swatches take the colour the cells are drawn in: exchanging red and blue
  // here would show classes in colours the map does not use.
  for (const TBuildColorRec& Class : BuildColors) Legends.AddLegend(BuildingClassLegendText(Class), Class.Color);
}

TValueColourFunc TdgtBuildingLyr::CellColours() const {
  return [Classes = BuildColors](int32_t value, uint32_t& colour) {
    // Zero and void values are not drawn. A value in no class (index below 0) is still drawn, with
    // colour 0.
    if (value == 0 || value == VoidHeight) return false;
    const int Class = BuildingClassIndex(Classes, value);
    colour = Class < 0 ? 0 : Classes[size_t(Class)].Color;
    return true;
  };
}

// ---- registration -----------------------------------------------------------

void RegisterGridLayerKinds() {
  RegisterLayerIfFree<TdgtHeightLyr>();
  RegisterLayerIfFree<TdgtBuildingLyr>();
  RegisterLayerIfFree<TdgtClutterLyr>();
}
